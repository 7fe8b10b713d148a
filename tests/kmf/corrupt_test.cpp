// Damaged and hostile files: each is refused when opened, with the cause that names it, and
// nothing stays open (the sanitizer build checks for leaks).
#include <sys/stat.h>
#include <unistd.h>

#include "kmf_test_util.h"

namespace {

struct Corrupt {
  const char* what;
  const char* name;
  ByteVec bytes;
  int failure;
};

ByteVec Text(const std::string& s) { return ByteVec(s.begin(), s.end()); }

ByteVec Patched(ByteVec b, size_t at, int64_t v, int size) {
  Bytes w;
  w.b = std::move(b);
  w.Patch(at, v, size);
  return w.b;
}

std::vector<Corrupt> CorruptFiles() {
  std::vector<Corrupt> c;
  const ByteVec v2 = TriangleFile(2);  // Vertices at 20, its position word at 24, count at 28
  const ByteVec v3 = TriangleFile(3);  // Vertices at 24, position word at 28, count at 36
  c.push_back({"empty binary file", "a.meshb", {}, kmf::ErrCodeWord});
  c.push_back({"code word 2", "a.meshb", Patched(v2, 0, 2, 4), kmf::ErrBadCodeWord});
  c.push_back({"version 5", "a.meshb", Patched(v2, 4, 5, 4), kmf::ErrBinaryVersion});
  c.push_back({"version 0", "a.meshb", Patched(v2, 4, 0, 4), kmf::ErrBinaryVersion});
  c.push_back({"first keyword not Dimension", "a.meshb", Patched(v2, 8, 4, 4), kmf::ErrFirstNotDimension});
  c.push_back({"dimension 4", "a.meshb", Patched(v2, 16, 4, 4), kmf::ErrDimension});
  c.push_back({"next position beyond the end", "a.meshb", Patched(v2, 24, (int64_t)v2.size() + 1, 4),
               kmf::ErrPositionBeyondEnd});
  c.push_back({"negative next position", "a.meshb", Patched(v2, 24, -8, 4), kmf::ErrPositionBeyondEnd});
  {
    // Triangles (after 3 vertex lines of 28 bytes) pointing back at Vertices.
    const size_t tri = 20 + 12 + 3 * 28;
    c.push_back({"next position not increasing", "a.meshb", Patched(v2, tri + 4, 20, 4),
                 kmf::ErrPositionNotIncreasing});
  }
  c.push_back({"truncated in a keyword header", "a.meshb", ByteVec(v3.begin(), v3.begin() + 30), kmf::ErrShortRead64});
  c.push_back({"truncated version", "a.meshb", ByteVec(v2.begin(), v2.begin() + 6), kmf::ErrShortRead32});
  // Counts are checked at the smallest line a later "FloatingPointPrecision" could make (reals
  // of 4 bytes: 16 bytes a vertex); 84 bytes lie before Triangles, 120 before the end.
  c.push_back({"line count reaching into the next keyword", "a.meshb", Patched(v2, 28, 6, 4), kmf::ErrCountRange});
  c.push_back({"line count far beyond the data", "a.meshb", Patched(v2, 28, 1000, 4), kmf::ErrCountRange});
  c.push_back({"negative line count", "a.meshb", Patched(v2, 28, -1, 4), kmf::ErrCountRange});
  c.push_back({"huge version-3 count", "a.meshb", Patched(v3, 36, INT32_MAX, 4), kmf::ErrCountRange});
  {
    BinaryFile f(4, 3);
    f.Kwd(KmfVertices).Count(INT64_MAX / 2);
    c.push_back({"huge version-4 count", "a.meshb", f.End(), kmf::ErrCountRange});
  }
  {
    BinaryFile f(2, 3);
    f.Kwd(KmfSolAtVertices).Count(0).I32(1001);
    for (int k = 0; k < 1001; k++) f.I32(1);
    c.push_back({"1,001 solution kinds", "a.solb", f.End(), kmf::ErrHeaderRange});
  }
  {
    BinaryFile f(2, 3);
    f.Kwd(KmfSolAtVertices).Count(0).I32(-3);
    c.push_back({"negative type count", "a.solb", f.End(), kmf::ErrHeaderRange});
  }
  {
    BinaryFile f(2, 3);
    f.Kwd(KmfHOSolAtEdgesP1).Count(0).I32(1).I32(4).I32(1).I32(1001);
    c.push_back({"9,000 fields exceeded by the node count", "a.solb", f.End(), kmf::ErrHeaderRange});
  }
  {
    BinaryFile f(2, 3);
    f.Kwd(KmfHOSolAtEdgesP1).Count(0).I32(1).I32(1).I32(1).I32(-2);
    c.push_back({"negative node count", "a.solb", f.End(), kmf::ErrHeaderRange});
  }
  c.push_back({"no MeshVersionFormatted", "a.mesh", Text("Dimension 3\nVertices\n0\n"), kmf::ErrNoVersionKwd});
  c.push_back({"text version 5", "a.mesh", Text("MeshVersionFormatted 5\nDimension 3\n"), kmf::ErrTextVersion});
  c.push_back({"text version not a number", "a.mesh", Text("MeshVersionFormatted two\nDimension 3\n"), kmf::ErrTextNumber});
  c.push_back({"no Dimension", "a.mesh", Text("MeshVersionFormatted 2\nVertices\n0\n"), kmf::ErrNoDimensionKwd});
  c.push_back({"dimension 1", "a.mesh", Text("MeshVersionFormatted 2\nDimension 1\n"), kmf::ErrDimension});
  c.push_back({"line count not a number", "a.mesh", Text("MeshVersionFormatted 2\nDimension 3\nCorners\nx\n"), kmf::ErrTextNumber});
  c.push_back({"line count beyond the text", "a.mesh", Text("MeshVersionFormatted 2\nDimension 3\nCorners\n9\n1 2 3\n"), kmf::ErrCountRange});
  c.push_back({"negative text count", "a.mesh", Text("MeshVersionFormatted 2\nDimension 3\nCorners\n-2\n"), kmf::ErrCountRange});
  c.push_back({"count beyond 64 bits", "a.mesh", Text("MeshVersionFormatted 2\nDimension 3\nCorners\n99999999999999999999\n"), kmf::ErrValueTooWide});
  c.push_back({"text kinds beyond 1,000", "a.sol", Text("MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n0\n1001\n"), kmf::ErrHeaderRange});
  c.push_back({"missing solution kinds", "a.sol", Text("MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n1\n2 1\n"), kmf::ErrTextNumber});
  // A count is a whole integer token: "8.5" read as 8 would leave ".5" as the first value.
  c.push_back({"fractional text count", "a.mesh", Text("MeshVersionFormatted 2\nDimension 3\nCorners\n2.5\n1 2 3\n"), kmf::ErrNotWhole});
  c.push_back({"count glued to a word", "a.mesh", Text("MeshVersionFormatted 2\nDimension 3\nCorners\n2x\n1 2\n"), kmf::ErrTextNumber});
  c.push_back({"fractional type count", "a.sol", Text("MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n1\n1.5 1\n1\n"), kmf::ErrNotWhole});
  c.push_back({"type count beyond int", "a.sol", Text("MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n0\n4294967297 1\n"), kmf::ErrHeaderRange});
  return c;
}

class KmfCorruptFiles : public KmfTest {};

TEST_F(KmfCorruptFiles, AreRefusedWithTheirCause) {
  for (const Corrupt& c : CorruptFiles()) {
    SCOPED_TRACE(c.what);
    const std::string path = Path(c.name);
    WriteAll(path, c.bytes);
    int version = 0, dim = 0;
    EXPECT_EQ(KmfOpenMesh(path.c_str(), KmfRead, &version, &dim), 0);
    EXPECT_EQ(kmf::LastFailure(), c.failure);
  }
}

TEST_F(KmfCorruptFiles, MissingFilesAndBadModesAreRefused) {
  int v, d;
  EXPECT_EQ(KmfOpenMesh(Path("none.meshb").c_str(), KmfRead, &v, &d), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrOpenBinary);
  EXPECT_EQ(KmfOpenMesh(Path("none.mesh").c_str(), KmfRead, &v, &d), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrOpenText);
  EXPECT_EQ(KmfOpenMesh(Path("a.mesh").c_str(), 3, &v, &d), 0);
  EXPECT_EQ(KmfOpenMesh(Path("a.mesh").c_str(), KmfWrite, 0, 3), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrNewVersion);
  EXPECT_EQ(KmfOpenMesh(Path("a.mesh").c_str(), KmfWrite, 5, 3), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrNewVersion);
  EXPECT_EQ(KmfOpenMesh(Path("a.meshb").c_str(), KmfWrite, 2, 1), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrNewDimension);
  EXPECT_EQ(KmfOpenMesh(Path("no/such/dir/a.meshb").c_str(), KmfWrite, 2, 3), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrCreateBinary);
  EXPECT_EQ(KmfOpenMesh(Path("no/such/dir/a.mesh").c_str(), KmfWrite, 2, 3), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrCreateText);
  EXPECT_EQ(KmfOpenMesh(nullptr, KmfRead, &v, &d), 0);
  // No half-written file is left behind by the refused writes.
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

// The cause of a refusal in words, with the keyword when one was being scanned and the
// system's reason when the file could not be opened.
TEST_F(KmfCorruptFiles, RefusalsAreExplainedInWords) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    const char* cause;
  };
  const Case cases[] = {
      {"none.mesh", "", "the file cannot be opened: No such file or directory"},
      {"a.mesh", "MeshVersionFormatted 2\nDimension 3\nCorners\n8.5\n1 2 3 4 5 6 7 8 9\n",
       "a real that is not a whole number stands at line 4 where an integer belongs (keyword Corners)"},
      {"b.mesh", "MeshVersionFormatted 2\nDimension 3\nTriangles\n2000\n1 2 3 4\n",
       "a line count is negative or larger than the data the file holds (keyword Triangles)"},
      {"c.mesh", "MeshVersionFormatted 2\nDimension 4\n", "the dimension is neither 2 nor 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path(c.name);
    if (!c.text.empty()) WriteText(path, c.text);
    int v, d;
    EXPECT_EQ(KmfOpenMesh(path.c_str(), KmfRead, &v, &d), 0);
    EXPECT_STREQ(KmfErrorText(), c.cause);
  }
  const std::string good = Path("good.mesh");
  WriteText(good, "MeshVersionFormatted 2\nDimension 3\nCorners\n1\n1\n");
  int v, d;
  const KmfHandle h = KmfOpenMesh(good.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  EXPECT_STREQ(KmfErrorText(), "");
  KmfCloseMesh(h);
}

// Only regular files are opened: a FIFO would block the open until a writer came, and a
// device or a directory would feed the scan without end or fail in odd ways.
TEST_F(KmfCorruptFiles, NamesThatAreNoRegularFileAreRefusedAtOnce) {
  const std::string fifo = Path("x.meshb"), fifoText = Path("y.mesh"), folder = Path("d.mesh");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(fifoText.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // Devices are reached through links whose names carry the suffixes.
  const std::string zero = Path("z.mesh"), random = Path("r.sol"), zeroBin = Path("z.meshb");
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  ASSERT_EQ(symlink("/dev/urandom", random.c_str()), 0);
  ASSERT_EQ(symlink("/dev/zero", zeroBin.c_str()), 0);
  for (const std::string& name : {fifo, fifoText, folder, zero, random, zeroBin}) {
    SCOPED_TRACE(name);
    int v, d;
    EXPECT_EQ(KmfOpenMesh(name.c_str(), KmfRead, &v, &d), 0);
    EXPECT_EQ(kmf::LastFailure(), kmf::ErrNotRegular);
    EXPECT_STREQ(KmfErrorText(), "not a regular file");
  }
}

// The scan checks binary counts at 32-bit reals (a "FloatingPointPrecision" keyword may narrow
// them); reads check them again at the width they use, so lines are never decoded from the
// keywords that follow.
TEST_F(KmfCorruptFiles, LinesBeyondTheKeywordsDataAreRefusedAtTheirWidth) {
  for (int version : {2, 3, 4}) {
    SCOPED_TRACE(version);
    // 8 vertices of 3 reals and a reference, announced as 12, then triangles and corners.
    BinaryFile f(version, 3);
    f.Kwd(KmfVertices).Count(12);
    for (int i = 0; i < 8; i++) f.Real(i).Real(0).Real(0).Int(0);
    f.Kwd(KmfTriangles).Count(2).Int(1).Int(2).Int(3).Int(0).Int(4).Int(5).Int(6).Int(0);
    f.Kwd(KmfCorners).Count(8);
    for (int i = 1; i <= 8; i++) f.Int(i);
    const std::string path = Path("v.meshb");
    WriteAll(path, f.End());
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(h, 0);  // 12 lines of 16 bytes fit the room of 8 lines of 28 or 32
    std::vector<double> c(4 * 13);
    std::vector<int> ref(13);
    EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 12, 0, nullptr, nullptr, KmfDouble, &c[4], &c[48], KmfDouble, &c[5],
                          &c[49], KmfDouble, &c[6], &c[50], KmfInt, &ref[1], &ref[12]),
              0);
    EXPECT_STREQ(KmfErrorText(),
                 "a line count is negative or larger than the data the file holds (keyword Vertices)");
    // The eight lines that are there still read, by block and line by line; the ninth not.
    EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 8, 0, nullptr, nullptr, KmfDouble, &c[4], &c[32], KmfDouble, &c[5],
                          &c[33], KmfDouble, &c[6], &c[34], KmfInt, &ref[1], &ref[8]),
              1);
    EXPECT_EQ(c[32], 7.0);
    ASSERT_EQ(KmfGotoKwd(h, KmfVertices), 1);
    double x, y, z;
    int r;
    for (int i = 0; i < 8; i++) ASSERT_EQ(KmfGetLin(h, KmfVertices, &x, &y, &z, &r), 1);
    EXPECT_EQ(KmfGetLin(h, KmfVertices, &x, &y, &z, &r), 0);
    KmfCloseMesh(h);
  }
}

// A binary block whose data run on past its count's lines (Gmsh's degree-2 triangles, six nodes
// and a reference a line, written under "Triangles") is refused when read to its last line, by
// blocks and line by line, in every version and byte order, as the text form refuses the
// numbers after the last line; data under a count of 0, which no read reaches, when the file is
// opened. A block that its lines fill, one without lines and data, and a part that stops before
// the block's end read as before.
TEST_F(KmfCorruptFiles, BinaryDataPastTheLastLineAreRefused) {
  const struct {
    const char* label;
    int64_t count;  // of the triangles' first block
    int ints;       // integers written in it
    bool refused;
  } cases[] = {
      {"lines that fill the block", 2, 8, false},
      {"no line and no data", 0, 0, false},
      {"degree-2 lines under the degree-1 keyword", 2, 14, true},
      {"one integer more", 2, 9, true},
      {"data under a count of 0", 0, 4, true},
  };
  for (const auto& c : cases)
    for (int version : {1, 2, 3, 4})
      for (bool reversed : {false, true}) {
        SCOPED_TRACE(std::string(c.label) + " v" + std::to_string(version) + (reversed ? " reversed" : ""));
        BinaryFile f(version, 3, reversed);
        f.Kwd(KmfVertices).Count(4);
        for (int i = 0; i < 4; i++) f.Real(i).Real(0).Real(0).Int(0);
        f.Kwd(KmfTriangles).Count(c.count);
        for (int i = 0; i < c.ints; i++) f.Int(1 + i % 4);
        // A second block that its lines fill: the first block's fault is found whichever is read.
        f.Kwd(KmfTriangles).Count(1).Int(4).Int(3).Int(2).Int(9);
        const std::string path = Path("t.meshb");
        WriteAll(path, f.End());
        int v, d;
        const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
        if (c.refused && c.count == 0) {
          EXPECT_EQ(h, 0);
          EXPECT_EQ(kmf::LastFailure(), kmf::ErrSurplusData);
          continue;
        }
        ASSERT_NE(h, 0) << KmfErrorText();
        const int64_t n = KmfStatKwd(h, KmfTriangles);
        ASSERT_EQ(n, c.count + 1);
        std::vector<int> t((size_t)(4 * n));
        EXPECT_EQ(KmfGetBlock(h, KmfTriangles, 1, n, 0, nullptr, nullptr, KmfIntVec, 4, &t[0], &t[4 * (n - 1)]),
                  c.refused ? 0 : 1);
        if (c.refused) {
          EXPECT_EQ(kmf::LastFailure(), kmf::ErrSurplusData);
          EXPECT_STREQ(KmfErrorText(),
                       "the data of a block run on past its last line: the lines hold more values than the keyword "
                       "takes (keyword Triangles; some writers put high-order nodes under degree-1 keywords)");
        } else {
          EXPECT_EQ(std::vector<int>(t.end() - 4, t.end()), (std::vector<int>{4, 3, 2, 9}));
        }
        // The second block alone reads: it ends where its data end.
        EXPECT_EQ(KmfGetBlock(h, KmfTriangles, n, n, 0, nullptr, nullptr, KmfIntVec, 4, &t[0], &t[0]), 1);
        EXPECT_EQ(t[3], 9);
        // A part that stops before the first block's end is read as it is.
        if (c.count == 2) {
          EXPECT_EQ(KmfGetBlock(h, KmfTriangles, 1, 1, 0, nullptr, nullptr, KmfIntVec, 4, &t[0], &t[0]), 1);
          EXPECT_EQ(t[0], 1);
        }
        ASSERT_EQ(KmfGotoKwd(h, KmfTriangles), 1);
        int a, b, e, ref;
        bool ok = true;
        for (int64_t i = 0; i < n && ok; i++) ok = KmfGetLin(h, KmfTriangles, &a, &b, &e, &ref) == 1;
        EXPECT_EQ(ok, !c.refused);
        if (c.refused) {
          EXPECT_EQ(kmf::LastFailure(), kmf::ErrSurplusData);
        }
        KmfCloseMesh(h);
      }
}

TEST_F(KmfCorruptFiles, DamagedDataFailsTheReadNotTheOpen) {
  // Counts fit the file but the values are damaged: opening works, reading reports the damage
  // and the handle stays usable for the other keywords.
  const std::string path = Path("bad.mesh");
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nCorners\n3\n1 x 3\nRidges\n1\n4\n");
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  int c[4] = {};
  EXPECT_EQ(KmfGetBlock(h, KmfCorners, 1, 3, 0, nullptr, nullptr, KmfInt, &c[1], &c[3]), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrTextNumber);
  EXPECT_EQ(c[1], 1);  // lines decoded before the failure stay
  int r = 0;
  ASSERT_EQ(KmfGotoKwd(h, KmfRidges), 1);
  EXPECT_EQ(KmfGetLin(h, KmfRidges, &r), 1);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(KmfCloseMesh(h), 1);
}

TEST_F(KmfCorruptFiles, ATruncatedBinaryStringIsRefused) {
  BinaryFile f(2, 3);
  f.Kwd(KmfComments).Count(1);
  ByteVec b = f.End();
  // Cut the file inside the 256-byte string of the only line (the count check at opening looks
  // at the file size, so the End block must go too).
  b.resize(b.size() - 12);
  b.resize(b.size() + 100, 'a');
  const std::string path = Path("c.meshb");
  WriteAll(path, b);
  int v, d;
  EXPECT_EQ(KmfOpenMesh(path.c_str(), KmfRead, &v, &d), 0);
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrCountRange);
}

}  // namespace
