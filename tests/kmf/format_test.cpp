// The keyword table, the expansion of field formats, file kinds by name, and reading files
// written by hand in both forms and all versions.
#include "kmf_test_util.h"

namespace {

// The table is indexed by keyword code, and each row holds three C strings: the name, the count
// format and the line format. They are compared as text, so an empty string stands for a part the
// keyword lacks: "Dimension" has a line format "i" but no count.
TEST(KmfKeywordTable, HoldsTheNamedRowsExactly) {
  struct Row {
    int code;
    const char *name, *count, *format;
  };
  const Row rows[] = {
      {0, "Reserved", "", ""},
      {1, "MeshVersionFormatted", "", "i"},
      {3, "Dimension", "", "i"},
      {4, "Vertices", "i", "dri"},
      {33, "HexahedraQ2", "i", "iiiiiiiiiiiiiiiiiiiiiiiiiiii"},
      {34, "ExtraVerticesAtEdges", "i", "in"},
      {47, "Polygons", "", "iiiiiiiii"},
      {50, "BoundingBox", "", "drdr"},
      {51, "Reserved", "", ""},
      {54, "End", "", ""},
      {62, "SolAtVertices", "i", "sr"},
      {104, "HOSolAtEdgesP1", "i", "hr"},
      {126, "ByteFlow", "i", "i"},
      {155, "FloatingPointPrecision", "", "i"},
      {199, "ReferenceStrings", "i", "iic"},
      {221, "VertexOnGeometryEdge", "i", "iiiiirdrii"},
      {226, "QuadrialteralOnGeometryFace", "i", "iiiiiii"},
      {227, "MeshOnGeometry", "i", "iiiiiidrdrii"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    EXPECT_STREQ(KmfKwdFmt[r.code][0], r.name);
    EXPECT_STREQ(KmfKwdFmt[r.code][1], r.count);
    EXPECT_STREQ(KmfKwdFmt[r.code][2], r.format);
  }
  // The element keywords' formats hold one integer per node plus the reference.
  EXPECT_EQ(std::strlen(KmfKwdFmt[KmfHexahedraQ4][2]), 126u);
  // A degree-4 prism has 15 nodes in each of 5 layers, 75 in all, and its reference makes 76. The
  // hexahedron above has 5 * 5 * 5 = 125 nodes and a reference, hence 126.
  EXPECT_EQ(std::strlen(KmfKwdFmt[KmfPrismsP4][2]), 76u);
  // The codes are spelled out as numbers because binary files store them: an enumerator that
  // shifted by one would still compile, but files written before would be read under other
  // keywords.
  EXPECT_EQ(KmfVertices, 4);
  EXPECT_EQ(KmfPyramids, 49);
  EXPECT_EQ(KmfReferenceStrings, 199);
  EXPECT_EQ(KmfBoundaryPolygonHeaders, 203);
  EXPECT_EQ(KmfQuadrialteralOnGeometryFace, 226);
}

// The flags are gathered into a list and compared whole, so a flag that is missing fails the test
// just as one too many does.
TEST(KmfKeywordTable, FlagsExactlyTheReferenceCarryingKeywords) {
  std::vector<int> flagged;
  for (int k = 0; k < 228; k++)
    if (KmfKwdRefFlag[k]) flagged.push_back(k);
  std::vector<int> expected = {4, 5, 6, 7, 8, 9, 10, 24, 25, 27, 30, 33, 46, 47, 49};
  // The ranges are appended in rising order because the loop above collects codes that way and
  // vector equality depends on order. Codes 94 and 95 lie between the two ranges and must stay
  // unflagged.
  for (int k = 86; k <= 93; k++) expected.push_back(k);
  for (int k = 96; k <= 103; k++) expected.push_back(k);
  EXPECT_EQ(flagged, expected);
}

// Expanded field list and binary line size for one keyword of a file.
struct Expansion {
  const char* what;
  int version, dim, code;
  // The solution kinds of a line, in order. A kind may repeat or be unknown; together with the
  // node count they decide how many reals "sr" and "hr" expand to.
  std::vector<int> types;
  int nodes;
  const char* fields;  // nullptr: only the count is checked
  // The line size is counted in 32-bit words, not bytes: a 3D vertex in version 2 has three reals
  // of 2 words and an integer of 1, so 4 fields but 7 words, or 28 bytes.
  int fieldCount, words;
};

// Runs the expansion on a file state filled by hand, with no file behind it, so that each case
// fixes exactly the version, dimension, kinds and node count that the result depends on.
TEST(KmfFormatExpansion, ExpandsEveryLetterAtTheFilesWidths) {
  const std::string r40(40, 'r');
  // Some sizes worked out: kinds 1, 2 and 3 in 3D give 1 + 3 + 6 = 10 reals, 20 words at 64 bits.
  // Kinds 1 and 2 at ten nodes give (1 + 3) * 10 = 40 reals. "iic" takes 1 + 1 + 64 words, the
  // string being 256 bytes. The "n" of "in" counts as a field but adds no words. "iiiiirdrii" in
  // 3D becomes 5 integers, 1 + 3 reals and 2 integers, 11 fields of 2 words each in version 4.
  const Expansion cases[] = {
      {"vertices 3D v2", 2, 3, KmfVertices, {}, 0, "rrri", 4, 7},
      {"vertices 3D v1: 16 bytes", 1, 3, KmfVertices, {}, 0, "rrri", 4, 4},
      {"vertices 3D v4: 32 bytes", 4, 3, KmfVertices, {}, 0, "rrri", 4, 8},
      {"vertices 2D v3", 3, 2, KmfVertices, {}, 0, "rri", 3, 5},
      {"tetrahedra v2", 2, 3, KmfTetrahedra, {}, 0, "iiiii", 5, 5},
      {"tetrahedra v4", 4, 3, KmfTetrahedra, {}, 0, "iiiii", 5, 10},
      {"sol 1,2,3 3D", 2, 3, KmfSolAtVertices, {1, 2, 3}, 1, "rrrrrrrrrr", 10, 20},
      {"sym matrix 2D", 2, 2, KmfSolAtVertices, {3}, 1, "rrr", 3, 6},
      {"full matrix 2D", 2, 2, KmfSolAtVertices, {4}, 1, "rrrr", 4, 8},
      {"full matrix 3D v1", 1, 3, KmfSolAtVertices, {4}, 1, "rrrrrrrrr", 9, 9},
      {"unknown kind adds nothing", 2, 3, KmfSolAtVertices, {7, 1}, 1, "r", 1, 2},
      {"hr one node", 2, 3, KmfHOSolAtTrianglesP2, {1, 2}, 1, "rrrr", 4, 8},
      {"hr six nodes", 2, 3, KmfHOSolAtTrianglesP2, {1}, 6, "rrrrrr", 6, 12},
      {"hr ten nodes, types 1 and 2", 2, 3, KmfHOSolAtTetrahedraP2, {1, 2}, 10, r40.c_str(), 40, 80},
      {"hr without values, any node count", 2, 3, KmfHOSolAtTetrahedraP2, {}, 2000000000, "", 0, 0},
      {"extra vertices", 3, 3, KmfExtraVerticesAtEdges, {}, 0, "in", 2, 1},
      {"string field", 2, 3, KmfReferenceStrings, {}, 0, "iic", 3, 66},
      {"bounding box 2D", 2, 2, KmfBoundingBox, {}, 0, "rrrr", 4, 8},
      {"geometry edge 3D v4", 4, 3, KmfVertexOnGeometryEdge, {}, 0, "iiiiirrrrii", 11, 22},
  };
  for (const Expansion& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh state for each case keeps the kinds and the expanded fields of one keyword from
    // leaking into the next case.
    kmf::FileState st;
    st.version = c.version;
    st.dimension = c.dim;
    // The width is in bits. Version 1 stores 32-bit reals, which is why its 3D vertex takes 4
    // words where version 2 needs 7.
    st.realWidth = c.version == 1 ? 32 : 64;
    // The sizes are indexed by kind: how many reals one value of that kind takes. Kind 7 gets no
    // size here, and its case expects it to add neither fields nor words.
    st.kindSizes[1] = 1;
    st.kindSizes[2] = c.dim;
    // A symmetric matrix stores one triangle: 2 * 3 / 2 = 3 reals in 2D and 3 * 4 / 2 = 6 in 3D,
    // against 4 and 9 for the full matrix of kind 4.
    st.kindSizes[3] = c.dim * (c.dim + 1) / 2;
    st.kindSizes[4] = c.dim * c.dim;
    st.keywords[c.code].types = c.types;
    st.keywords[c.code].nodeCount = c.nodes;
    // The version, dimension, real width, kind sizes, types and node count must all be set before
    // this call, since the expansion derives the fields and the line size from them.
    kmf::ExpandKeywordFormat(st, c.code);
    EXPECT_EQ(st.keywords[c.code].fields, c.fields);
    EXPECT_EQ(st.keywords[c.code].fieldCount, c.fieldCount);
    EXPECT_EQ(st.keywords[c.code].lineSize, c.words);
  }
}

// The bound applies to the expanded fields, not to the node count itself: one scalar at 9,000
// nodes gives 9,000 fields and passes, one node more throws. A keyword without kinds expands to
// nothing and so accepts 2,000,000,000 nodes in the cases above.
TEST(KmfFormatExpansion, RefusesFieldListsBeyondTheirBound) {
  kmf::FileState st;
  st.version = 2;
  st.dimension = 3;
  st.realWidth = 64;
  st.kindSizes[1] = 1;
  st.keywords[KmfHOSolAtTrianglesP1].types = {1};
  st.keywords[KmfHOSolAtTrianglesP1].nodeCount = 9000;
  EXPECT_NO_THROW(kmf::ExpandKeywordFormat(st, KmfHOSolAtTrianglesP1));
  st.keywords[KmfHOSolAtTrianglesP1].nodeCount = 9001;
  EXPECT_THROW(kmf::ExpandKeywordFormat(st, KmfHOSolAtTrianglesP1), kmf::Failure);
}

class KmfFileKind : public KmfTest {};

// The suffix need not end the name: "a.solb.tmp" is binary. Where two occur the earlier one
// decides, so "a.mesh.solb" is written as text although it ends in ".solb".
TEST_F(KmfFileKind, FollowsTheFirstSuffixFoundInTheName) {
  struct Case {
    const char* name;
    bool binary;
  };
  // Each file is written by the library and told apart by its first bytes.
  const Case cases[] = {{"a.meshb", true},      {"a.mesh", false},   {"a.solb", true},
                        {"a.sol", false},       {"x.meshb.sol", true}, {"case.mesh.sol", false},
                        {"a.mesh.solb", false}, {"a.solb.tmp", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KmfHandle h = KmfOpenMesh(Path(c.name).c_str(), KmfWrite, 2, 3);
    ASSERT_NE(h, 0);
    ASSERT_EQ(KmfCloseMesh(h), 1);
    const ByteVec bytes = ReadAll(Path(c.name));
    ASSERT_GE(bytes.size(), 4u);
    // A binary file opens with the code word 1 as a 4-byte integer, low byte first, so its first
    // two bytes are 1 and 0. The text form starts with readable characters and cannot match.
    EXPECT_EQ(bytes[0] == 1 && bytes[1] == 0, c.binary);
  }
  // "mesh.txt" contains the letters of a suffix but not the dot before them, so no file kind can
  // be chosen and the open is refused.
  EXPECT_EQ(KmfOpenMesh(Path("mesh.txt").c_str(), KmfWrite, 2, 3), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrNameSuffix);
}

TEST_F(KmfFileKind, AcceptsNamesUpTo1016Characters) {
  // A path of exactly 1,016 characters needs nested directories (a name part has at most 255).
  std::string path = dir_;
  // Grows the path to 996 characters, one directory per pass because create_directory makes only
  // the last part. From a 30-character dir_ the lengths run 231, 432, 633, 834, and the last pass
  // adds a slash and 161 letters to reach 996. The 20 characters kept back leave room for the
  // slash and the file name.
  while (path.size() < 1016 - 20) {
    path += "/" + std::string(std::min<size_t>(200, 1016 - 20 - path.size() - 1), 'd');
    std::filesystem::create_directory(path);
  }
  const std::string stem = path + "/";
  // With a stem of 997 characters this gives 14 letters and ".mesh", 1,016 in all; the refused
  // name below has 15 letters. Both stay far under the limit for one name part, so only the total
  // length differs.
  const std::string ok = stem + std::string(1016 - stem.size() - 5, 'f') + ".mesh";
  ASSERT_EQ(ok.size(), 1016u);
  const KmfHandle h = KmfOpenMesh(ok.c_str(), KmfWrite, 2, 3);
  ASSERT_NE(h, 0);
  EXPECT_EQ(KmfCloseMesh(h), 1);
  int v, d;
  const KmfHandle r = KmfOpenMesh(ok.c_str(), KmfRead, &v, &d);
  EXPECT_NE(r, 0);
  KmfCloseMesh(r);

  const std::string tooLong = stem + std::string(1017 - stem.size() - 5, 'f') + ".mesh";
  ASSERT_EQ(tooLong.size(), 1017u);
  EXPECT_EQ(KmfOpenMesh(tooLong.c_str(), KmfWrite, 2, 3), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrNameLength);
  // No file of this name exists, yet the cause is the length and not a failed open: the name is
  // checked before the file system is asked.
  EXPECT_EQ(KmfOpenMesh(tooLong.c_str(), KmfRead, &v, &d), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrNameLength);
}

// Reads the triangle mesh through blocks and lines and checks every value.
void ExpectTriangleMesh(const std::string& path, int version) {
  int v = 0, d = 0;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  // A failed ASSERT returns from this helper only, which is why it returns void; the calling test
  // goes on with its next version or byte order.
  ASSERT_NE(h, 0);
  EXPECT_EQ(v, version);
  EXPECT_EQ(d, 3);
  ASSERT_EQ(KmfStatKwd(h, KmfVertices), 3);
  ASSERT_EQ(KmfStatKwd(h, KmfTriangles), 1);
  // A keyword that the file does not hold reports 0 lines.
  EXPECT_EQ(KmfStatKwd(h, KmfEdges), 0);
  // Lines are numbered from 1, so row 0 of these arrays stays unused and row i holds line i.
  double crd[4][3] = {};
  int ref[4] = {};
  // The addresses of the first and the last line's values tell the reader the spacing: 6 doubles
  // over 2 steps is one row of 3. The references follow as a second pair with a spacing of their
  // own.
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0],
                        &crd[3][0], KmfInt, &ref[1], &ref[3]), 1);
  const double expected[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (int i = 1; i <= 3; i++) {
    for (int k = 0; k < 3; k++) EXPECT_EQ(crd[i][k], expected[i][k]);
    EXPECT_EQ(ref[i], 1);
  }
  // The integers are received as 64 bits whatever the file stores, 4 bytes in versions 1 to 3 and
  // 8 in version 4, so the same helper serves all versions.
  int64_t tri[4] = {};
  // Line-by-line reading continues from the current place, so the keyword's first line has to be
  // sought before KmfGetLin.
  ASSERT_EQ(KmfGotoKwd(h, KmfTriangles), 1);
  ASSERT_EQ(KmfGetLin(h, KmfTriangles, &tri[0], &tri[1], &tri[2], &tri[3]), 1);
  EXPECT_EQ(tri[0], 1);
  EXPECT_EQ(tri[1], 2);
  EXPECT_EQ(tri[2], 3);
  EXPECT_EQ(tri[3], 7);
  EXPECT_EQ(KmfCloseMesh(h), 1);
}

class KmfGoldenFiles : public KmfTest {};

TEST_F(KmfGoldenFiles, ReadsHandBuiltBinaryFilesOfEveryVersionAndByteOrder) {
  for (int version = 1; version <= 4; version++) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << "version " << version << (reversed ? " reversed" : ""));
      const std::string path = Path("tri.meshb");
      WriteAll(path, TriangleFile(version, reversed));
      ExpectTriangleMesh(path, version);
    }
  }
}

TEST_F(KmfGoldenFiles, BinaryLayoutHasTheDocumentedSizesAndOffsets) {
  // Vertices start right after the dimension: at offset 20 in versions 1-2, 24 in 3-4; a
  // vertex line is 16, 28, 28 and 32 bytes.
  const size_t start[5] = {0, 20, 20, 24, 24};
  // Three reals and a reference: 3 * 4 + 4 = 16 bytes in version 1, 3 * 8 + 4 = 28 in versions 2
  // and 3, and 3 * 8 + 8 = 32 in version 4, where the integer widens too.
  const size_t line[5] = {0, 16, 28, 28, 32};
  // The position word widens to 8 bytes in version 3 and the line count in version 4: 4 + 4 + 4,
  // then 4 + 8 + 4, then 4 + 8 + 8.
  const size_t head[5] = {0, 12, 12, 16, 20};  // code, position word, line count
  for (int version = 1; version <= 4; version++) {
    const ByteVec b = TriangleFile(version);
    // The triangles' code follows the last vertex line directly: at 20 + 12 + 48 = 80 in version
    // 1, then 116, 124 and 140.
    const size_t tri = start[version] + head[version] + 3 * line[version];
    // One byte is enough to compare, as the keyword codes are below 256 and the file is built low
    // byte first.
    EXPECT_EQ(b[start[version]], KmfVertices);
    EXPECT_EQ(b[tri], KmfTriangles);
  }
}

// Each version is written twice, line by line and by blocks, and both files must equal the same
// hand-built bytes. The coordinates are 0 and 1, which 32-bit reals hold exactly, so version 1 can
// be compared like the others.
TEST_F(KmfGoldenFiles, WritesBinaryFilesByteForByteAsBuiltByHand) {
  const double crd[4][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const int ref[4] = {0, 1, 1, 1};
  for (int version = 1; version <= 4; version++) {
    SCOPED_TRACE(version);
    const std::string lines = Path("lines.meshb"), blocks = Path("blocks.meshb");
    KmfHandle h = KmfOpenMesh(lines.c_str(), KmfWrite, version, 3);
    ASSERT_NE(h, 0);
    ASSERT_EQ(KmfSetKwd(h, KmfVertices, 3), 1);
    for (int i = 1; i <= 3; i++) ASSERT_EQ(KmfSetLin(h, KmfVertices, crd[i][0], crd[i][1], crd[i][2], ref[i]), 1);
    ASSERT_EQ(KmfSetKwd(h, KmfTriangles, 1), 1);
    ASSERT_EQ(KmfSetLin(h, KmfTriangles, 1, 2, 3, 7), 1);
    // The file is compared only after it is closed, because closing completes it.
    ASSERT_EQ(KmfCloseMesh(h), 1);
    EXPECT_EQ(ReadAll(lines), TriangleFile(version));

    h = KmfOpenMesh(blocks.c_str(), KmfWrite, version, 3);
    ASSERT_NE(h, 0);
    ASSERT_EQ(KmfSetKwd(h, KmfVertices, 3), 1);
    ASSERT_EQ(KmfSetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0],
                          &crd[3][0], KmfInt, &ref[1], &ref[3]), 1);
    const int tri[5] = {1, 2, 3, 7, 0};
    ASSERT_EQ(KmfSetKwd(h, KmfTriangles, 1), 1);
    // With a single line, the first and last address are the same.
    ASSERT_EQ(KmfSetBlock(h, KmfTriangles, 1, 1, 0, nullptr, nullptr, KmfIntVec, 4, &tri[0], &tri[0]), 1);
    ASSERT_EQ(KmfCloseMesh(h), 1);
    EXPECT_EQ(ReadAll(blocks), TriangleFile(version));
  }
}

TEST_F(KmfGoldenFiles, WritesTheTextExampleExactly) {
  const std::string path = Path("tri.mesh");
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
  ASSERT_NE(h, 0);
  ASSERT_EQ(KmfSetKwd(h, KmfVertices, 3), 1);
  ASSERT_EQ(KmfSetLin(h, KmfVertices, 0.0, 0.0, 0.0, 1), 1);
  ASSERT_EQ(KmfSetLin(h, KmfVertices, 1.0, 0.0, 0.0, 1), 1);
  ASSERT_EQ(KmfSetLin(h, KmfVertices, 0.0, 1.0, 0.0, 1), 1);
  ASSERT_EQ(KmfSetKwd(h, KmfTriangles, 1), 1);
  ASSERT_EQ(KmfSetLin(h, KmfTriangles, 1, 2, 3, 7), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  // The whole text is compared, so white space and the way numbers are printed count as well as
  // the values.
  EXPECT_EQ(ReadText(path), ReadText(DataPath("tri_v2.mesh")));
}

// Reads the very file that the test above compares its output with, which holds writer and reader
// to the same text.
TEST_F(KmfGoldenFiles, ReadsTheTextExample) { ExpectTriangleMesh(DataPath("tri_v2.mesh"), 2); }

TEST_F(KmfGoldenFiles, ReadsTextQuirks) {
  // Tokens before the header, comments hiding keywords, a keyword given twice (its lines are
  // those of both blocks, in file order), no End.
  int v, d;
  const KmfHandle h = KmfOpenMesh(DataPath("quirks_v1.mesh").c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(KmfStatKwd(h, KmfTriangles), 0);
  EXPECT_EQ(KmfStatKwd(h, KmfCorners), 0);
  ASSERT_EQ(KmfStatKwd(h, KmfVertices), 2);
  ASSERT_EQ(KmfStatKwd(h, KmfEdges), 3);
  float x[3][2];
  int vref[3];
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 2, 0, nullptr, nullptr, KmfFloatVec, 2, &x[1][0], &x[2][0],
                        KmfInt, &vref[1], &vref[2]), 1);
  // These values are exact in binary floating point, so they can be tested for equality even as
  // floats.
  EXPECT_EQ(x[1][0], 0.5f);
  EXPECT_EQ(x[1][1], -1.25f);
  EXPECT_EQ(vref[1], 3);
  EXPECT_EQ(x[2][0], 2000.0f);
  EXPECT_EQ(vref[2], 4);
  int e[4][3];
  ASSERT_EQ(KmfGetBlock(h, KmfEdges, 1, 3, 0, nullptr, nullptr, KmfIntVec, 3, &e[1][0], &e[3][0]), 1);
  const int want[4][3] = {{0, 0, 0}, {1, 2, 9}, {1, 2, 10}, {2, 1, 11}};
  for (int l = 1; l <= 3; l++)
    for (int k = 0; k < 3; k++) EXPECT_EQ(e[l][k], want[l][k]) << l << " " << k;
  KmfCloseMesh(h);
}

TEST_F(KmfGoldenFiles, ReadsTextSolutionHeaders) {
  int v, d;
  const KmfHandle h = KmfOpenMesh(DataPath("sol_v3.sol").c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  EXPECT_EQ(d, 2);
  // The array has room for the largest number of kinds, since one entry is filled per kind. The
  // degree and node count start at -1 so that a call leaving them untouched would show.
  int nt = 0, nf = 0, types[KmfMaxTypes] = {}, deg = -1, nodes = -1;
  ASSERT_EQ(KmfStatKwd(h, KmfSolAtVertices, &nt, &nf, types), 2);
  EXPECT_EQ(nt, 2);
  // The count is of reals, not kinds: a scalar and a vector in 2D give 1 + 2 = 3. For the
  // high-order keyword below, one scalar at 3 nodes also gives 3.
  EXPECT_EQ(nf, 3);
  EXPECT_EQ(types[0], 1);
  EXPECT_EQ(types[1], 2);
  double sol[3][3];
  ASSERT_EQ(KmfGetBlock(h, KmfSolAtVertices, 1, 2, 0, nullptr, nullptr, KmfDoubleVec, 3, &sol[1][0], &sol[2][0]), 1);
  EXPECT_EQ(sol[1][0], 1.5);
  EXPECT_EQ(sol[2][2], 40.0);
  ASSERT_EQ(KmfStatKwd(h, KmfHOSolAtTrianglesP1, &nt, &nf, types, &deg, &nodes), 1);
  EXPECT_EQ(nt, 1);
  EXPECT_EQ(nf, 3);
  EXPECT_EQ(deg, 1);
  EXPECT_EQ(nodes, 3);
  double ho[3];
  ASSERT_EQ(KmfGotoKwd(h, KmfHOSolAtTrianglesP1), 1);
  // A solution line is delivered into one array that receives all its reals, unlike a triangle
  // line, which takes one pointer per field.
  ASSERT_EQ(KmfGetLin(h, KmfHOSolAtTrianglesP1, ho), 1);
  EXPECT_EQ(ho[0], 0.25);
  EXPECT_EQ(ho[2], 0.75);
  int it = 0;
  double t = 0;
  ASSERT_EQ(KmfGotoKwd(h, KmfIterations), 1);
  ASSERT_EQ(KmfGetLin(h, KmfIterations, &it), 1);
  ASSERT_EQ(KmfGotoKwd(h, KmfTime), 1);
  ASSERT_EQ(KmfGetLin(h, KmfTime, &t), 1);
  EXPECT_EQ(it, 12);
  EXPECT_EQ(t, 0.5);
  KmfCloseMesh(h);
}

TEST_F(KmfGoldenFiles, ReadsBinarySolutionHeadersOfEveryVersion) {
  for (int version = 1; version <= 4; version++) {
    for (bool reversed : {false, true}) {
      BinaryFile f(version, 3, reversed);
      // After the line count come the number of kinds, the kinds 1 and 3, the degree 2 and the
      // node count 3, each as 32 bits in every version. In 3D a line then holds (1 + 6) * 3 = 21
      // reals.
      f.Kwd(KmfHOSolAtEdgesP2).Count(2).I32(2).I32(1).I32(3).I32(2).I32(3);  // scalar, sym. matrix
      // Each value encodes its place, 100 times the line plus the field, so a read from the wrong
      // line or field shows: field 5 of the second line must be 105.
      for (int l = 0; l < 2; l++)
        for (int k = 0; k < 21; k++) f.Real(100 * l + k);
      const std::string path = Path("ho.solb");
      WriteAll(path, f.End());
      int v, d;
      const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      ASSERT_NE(h, 0);
      int nt, nf, types[KmfMaxTypes], deg, nodes;
      ASSERT_EQ(KmfStatKwd(h, KmfHOSolAtEdgesP2, &nt, &nf, types, &deg, &nodes), 2);
      EXPECT_EQ(nt, 2);
      EXPECT_EQ(types[1], 3);
      EXPECT_EQ(deg, 2);
      EXPECT_EQ(nodes, 3);
      EXPECT_EQ(nf, 21);
      std::vector<float> vals(3 * 21);
      ASSERT_EQ(KmfGetBlock(h, KmfHOSolAtEdgesP2, 1, 2, 0, nullptr, nullptr, KmfFloatVec, 21, &vals[21], &vals[42]), 1);
      EXPECT_EQ(vals[21 + 20], 20.0f);
      EXPECT_EQ(vals[42 + 5], 105.0f);
      KmfCloseMesh(h);
    }
  }
}

TEST_F(KmfGoldenFiles, SkipsUnknownBinaryCodesAndStopsAtAZeroPosition) {
  BinaryFile f(3, 3);
  // Code 300 lies beyond the keyword table. The scan passes over it, and over code 0 after it, by
  // their position words, and still finds Corners.
  f.Kwd(300).I32(123);  // an unknown code: followed by its position, never read
  f.Kwd(0);
  f.Kwd(KmfCorners).Count(1).Int(5);
  const std::string path = Path("codes.meshb");
  WriteAll(path, f.End());
  int v, d;
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  EXPECT_EQ(KmfStatKwd(h, KmfCorners), 1);
  KmfCloseMesh(h);

  // The first keyword after the header has position 0: it is the only one registered.
  BinaryFile g(2, 3);
  g.Kwd(KmfCorners).Count(1).Int(5);
  // The bytes are taken without calling End(), so the position word of Corners is still 0 and the
  // scan has nowhere to go on to.
  ByteVec b = g.w.b;
  Bytes more;
  more.I32(KmfRidges).I32((int32_t)(b.size() + 12)).I32(1).I32(1).I32(KmfEnd).I32(0);
  b.insert(b.end(), more.b.begin(), more.b.end());
  WriteAll(path, b);
  h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  EXPECT_EQ(KmfStatKwd(h, KmfCorners), 1);
  // The Ridges block does stand in the file, but the scan follows positions and not adjacency, so
  // it is not found behind a position of 0.
  EXPECT_EQ(KmfStatKwd(h, KmfRidges), 0);
  KmfCloseMesh(h);
}

TEST_F(KmfGoldenFiles, AStringValueNamedLikeAKeywordIsNotAKeyword) {
  int v, d;
  const KmfHandle h = KmfOpenMesh(DataPath("refstrings_v2.mesh").c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  // The scan has to read the strings as fields of their lines; if it looked for names in them, the
  // first string would register Vertices.
  EXPECT_EQ(KmfStatKwd(h, KmfVertices), 0);
  ASSERT_EQ(KmfStatKwd(h, KmfReferenceStrings), 2);
  ASSERT_EQ(KmfStatKwd(h, KmfCorners), 1);
  int kwd, idx;
  char name[64];
  ASSERT_EQ(KmfGotoKwd(h, KmfReferenceStrings), 1);
  ASSERT_EQ(KmfGetLin(h, KmfReferenceStrings, &kwd, &idx, name), 1);
  EXPECT_EQ(kwd, 62);
  EXPECT_EQ(idx, 1);
  // The string keeps the blank after the last number and the newline that ends its line.
  EXPECT_STREQ(name, " Vertices\n");
  ASSERT_EQ(KmfGetLin(h, KmfReferenceStrings, &kwd, &idx, name), 1);
  EXPECT_STREQ(name, " # not a comment\n");
  int corner = 0;
  ASSERT_EQ(KmfGotoKwd(h, KmfCorners), 1);
  ASSERT_EQ(KmfGetLin(h, KmfCorners, &corner), 1);
  EXPECT_EQ(corner, 5);
  KmfCloseMesh(h);
}

TEST_F(KmfGoldenFiles, TextScanSplitsRunsOfCharactersEvery100) {
  // Tokens are at most 100 characters: a keyword name glued behind a run of 100 or 200 digits
  // starts a token of its own, behind 99 or 101 it does not.
  const struct {
    size_t digits;
    int64_t corners;
  } cases[] = {{100, 1}, {200, 1}, {99, 0}, {101, 0}};
  // After 100 digits the token is full and "Corners" starts the next one. After 99 the token also
  // takes the "C", leaving "orners"; after 101 the second token is "1Corners". Neither is a
  // keyword, so the count stays 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    const std::string path = Path("glued.mesh");
    WriteText(path, "MeshVersionFormatted 2\nDimension 3\n" + std::string(c.digits, '1') + "Corners\n1\n7\nEnd\n");
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(h, 0);
    EXPECT_EQ(KmfStatKwd(h, KmfCorners), c.corners);
    KmfCloseMesh(h);
  }
}

TEST_F(KmfGoldenFiles, TextScanFindsNamesBehindEveryKindOfWhiteSpaceAtEveryOffset) {
  // The scan looks at many characters at once: a keyword name behind each kind of white space,
  // shifted over the offsets of a chunk by the numbers and blanks before it, is found right
  // behind white space or behind a run of 100 or 200 characters, never behind a shorter or
  // longer run, and "nan" or the letters inside numbers start nothing. Blanks at the end keep
  // the place looked at well before the end of what is read.
  const char* const spaces[] = {" ", "\t", "\r\n", "\v", "\f", "\n  \n"};
  const struct {
    size_t digits;
    int64_t corners;
  } runs[] = {{0, 1}, {1, 0}, {15, 0}, {16, 0}, {17, 0}, {99, 0}, {100, 1}, {101, 0}, {200, 1}};
  const std::string path = Path("shifted.mesh");
  // The 18 pads, 6 kinds of white space and 9 run lengths make 972 files, each rewritten under the
  // same name. The pad moves the keyword one byte at a time; run lengths of 15 to 17 and 99 to 101
  // test both sides of a boundary.
  for (int pad = 0; pad < 18; pad++)
    for (const char* space : spaces)
      for (const auto& run : runs) {
        // The "42" ends the padding with a number, so the white space under test always follows a
        // token. With 0 digits the name stands right behind that white space and must be found.
        const std::string text = "MeshVersionFormatted 2\nDimension 3\n1.5e3 -7 nan 0.25E-3\t" +
                                 std::string((size_t)pad, ' ') + "42" + space + std::string(run.digits, '9') +
                                 "Corners\n1\n7\n" + std::string(300, ' ') + "\nEnd\n";
        WriteText(path, text);
        int v, d;
        const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
        ASSERT_NE(h, 0);
        // White space would be invisible in a failure message, so the code of its first character
        // is printed, such as 9 for a tab.
        EXPECT_EQ(KmfStatKwd(h, KmfCorners), run.corners) << "pad " << pad << " digits " << run.digits
                                                          << " space " << (int)space[0];
        KmfCloseMesh(h);
      }
}

}  // namespace
