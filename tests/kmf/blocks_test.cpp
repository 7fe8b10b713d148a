// Block access: ranges, 10,000-line blocks and their callbacks, strides, renumbering, type
// conversions, field groups, and node reordering of high-order elements.
#include "kmf_test_util.h"

#include <utility>

namespace {

// Checks block reads and writes through real files: a test lays down a mesh as text, as a binary
// image built by hand, or with the library's own writer, then reads it back on a fresh handle and
// compares numbers, callback ranges or the file itself. A block call names the first and last line
// and, per field group, the addresses of those two lines' values, from which the spacing of the
// lines in memory follows. Many arrays leave entry 0 unused so that index and line number agree.
// Several tests keep using one handle after a refused call, so a refusal must leave the handle
// usable.
class KmfBlocks : public KmfTest {};

using Calls = std::vector<std::pair<int64_t, int64_t>>;
// The untyped argument is cast straight to Calls, so each call that passes Record must also pass
// the address of a Calls vector. Ranges are appended in the order reported, which lets a test
// compare order and number as well as bounds.
void Record(int64_t first, int64_t last, void* arg) { static_cast<Calls*>(arg)->push_back({first, last}); }

// A binary file holding CORNERS lines of "Corners", line i holding 3 i + 1.
std::string CornerFile(const std::string& path, int version, int lines) {
  BinaryFile f(version, 3);
  // The count goes before the values and must equal the number of integers that follow. As 3 i + 1
  // differs for each line (4, 7, 10, ...), a value landing one row off shows up.
  f.Kwd(KmfCorners).Count(lines);
  for (int i = 1; i <= lines; i++) f.Int(3 * i + 1);
  WriteAll(path, f.End());
  return path;
}

// The callback ranges are compared as a whole list, so a missing, extra or reordered call fails
// just like a wrong bound. In the empty block first is last + 1, so a callback computing last -
// first + 1 gets 0 and must cope with it.
TEST_F(KmfBlocks, ReadsLongKeywordsIn10000LineBlocks) {
  struct Case {
    int lines;
    Calls calls;
  };
  const Case cases[] = {
      {25000, {{1, 10000}, {10001, 20000}, {20001, 25000}}},
      {20000, {{1, 10000}, {10001, 20000}, {20001, 20000}}},  // ends with an empty block
      {1, {{1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    const std::string path = CornerFile(Path("c.meshb"), 3, c.lines);
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(h, 0);
    std::vector<int> corners((size_t)c.lines + 1, 0);
    Calls calls;
    // The last address belongs to line c.lines, not one past it. For the one-line case both
    // addresses are &corners[1] and no spacing can be derived from them.
    ASSERT_EQ(KmfGetBlock(h, KmfCorners, 1, c.lines, 0, nullptr, Record, &calls, KmfInt, &corners[1],
                          &corners[(size_t)c.lines]), 1);
    EXPECT_EQ(calls, c.calls);
    for (int i = 1; i <= c.lines; i++) ASSERT_EQ(corners[(size_t)i], 3 * i + 1) << i;
    KmfCloseMesh(h);
  }
}

TEST_F(KmfBlocks, RefusesRangesOutsideTheKeyword) {
  const std::string path = CornerFile(Path("c.meshb"), 2, 10);
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  int out[12];
  const std::pair<int64_t, int64_t> ranges[] = {{0, 5}, {6, 5}, {1, 11}, {-1, 3}};
  for (auto [first, last] : ranges) {
    // The marker is put back before each call, so a refused call that had already stored a value
    // would be noticed at out[1].
    std::fill(out, out + 12, -9);
    EXPECT_EQ(KmfGetBlock(h, KmfCorners, first, last, 0, nullptr, nullptr, KmfInt, &out[1], &out[2]), 0);
    EXPECT_EQ(out[1], -9);
  }
  // The file holds Corners alone, so this asks for a keyword it lacks; the null destinations mean
  // that nothing may be stored on the way to the refusal.
  EXPECT_EQ(KmfGetBlock(h, KmfTime, 1, 1, 0, nullptr, nullptr, KmfDouble, (double*)nullptr, (double*)nullptr), 0);
  EXPECT_EQ(KmfGetBlock(h, 228, 1, 1, 0, nullptr, nullptr, KmfInt, &out[1], &out[1]), 0);
  // A sub-range lands from the first address on.
  ASSERT_EQ(KmfGetBlock(h, KmfCorners, 4, 6, 0, nullptr, nullptr, KmfInt, &out[0], &out[2]), 1);
  EXPECT_EQ(out[0], 13);
  EXPECT_EQ(out[2], 19);
  KmfCloseMesh(h);
}

TEST_F(KmfBlocks, TextReadsFromTheFirstLineAndReportsEveryLine) {
  const std::string path = Path("c.mesh");
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nCorners\n4\n10\n20\n30\n40\n");
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  int64_t out[3] = {0, 0, 0};
  Calls calls;
  ASSERT_EQ(KmfGetBlock(h, KmfCorners, 2, 3, 0, nullptr, Record, &calls, KmfLong, &out[0], &out[1]), 1);
  EXPECT_EQ(out[0], 20);
  EXPECT_EQ(out[1], 30);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(calls, (Calls{{1, 4}, {1, 4}, {1, 4}}));
  KmfCloseMesh(h);
}

TEST_F(KmfBlocks, ConvertsBetweenFileAndCallerWidths) {
  // Vertices as (x, y, z) doubles and an int reference, from every version: version 1 floats
  // are widened, version 4 references narrowed.
  for (int version = 1; version <= 4; version++) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(testing::Message() << version << (reversed ? " reversed" : ""));
      BinaryFile f(version, 3, reversed);
      f.Kwd(KmfVertices).Count(2);
      // These reals are exact in single precision, so the version 1 file holds them unrounded and
      // the comparisons below can ask for equality in each version.
      f.Real(0.5).Real(-1.25).Real(3).Int(7);
      f.Real(2).Real(4).Real(8).Int(-3);
      f.Kwd(KmfTriangles).Count(1).Int(1).Int(2).Int(2).Int(5);
      const std::string path = Path("v.meshb");
      WriteAll(path, f.End());
      int v, d;
      const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      ASSERT_NE(h, 0);
      double crd[3][3];
      int ref[3];
      ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 2, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0], &crd[2][0],
                            KmfInt, &ref[1], &ref[2]), 1);
      EXPECT_EQ(crd[1][1], -1.25);
      EXPECT_EQ(crd[2][2], 8.0);
      EXPECT_EQ(ref[1], 7);
      EXPECT_EQ(ref[2], -3);
      // Integer fields into float and double arrays receive the numbers themselves.
      float nodes[3];
      double tref;
      // A one-line range takes the same address twice for each group. The three nodes still go to
      // consecutive floats, since the vector count and not the address pair spaces the fields
      // within a line.
      ASSERT_EQ(KmfGetBlock(h, KmfTriangles, 1, 1, 0, nullptr, nullptr, KmfFloatVec, 3, &nodes[0], &nodes[0],
                            KmfDouble, &tref, &tref), 1);
      EXPECT_EQ(nodes[0], 1.0f);
      EXPECT_EQ(nodes[2], 2.0f);
      EXPECT_EQ(tref, 5.0);
      // Real fields into integer arrays are truncated toward zero.
      int64_t icrd[3];
      int64_t iref;
      ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 1, 0, nullptr, nullptr, KmfLongVec, 3, &icrd[0], &icrd[0], KmfLong,
                            &iref, &iref), 1);
      // 0.5 becomes 0 and -1.25 becomes -1; rounding down would give -2, so the negative value is
      // the one that tells truncation from floor.
      EXPECT_EQ(icrd[0], 0);
      EXPECT_EQ(icrd[1], -1);
      EXPECT_EQ(icrd[2], 3);
      KmfCloseMesh(h);
    }
  }
}

// A 64-bit node number that an int cannot hold is refused, never narrowed (2^32 + 1 would
// read as node 1 and pass every range check): in version 4 and in text, by blocks and lines.
TEST_F(KmfBlocks, NodeNumbersBeyondIntsAreRefusedNotNarrowed) {
  // The low 32 bits of the first two are 1 and 2, which look like valid nodes once narrowed. The
  // last two lie just outside each end of the int range and catch a limit that is off by one.
  const int64_t cases[] = {((int64_t)1 << 32) + 1, -((int64_t)1 << 32) + 2, (int64_t)INT32_MAX + 1,
                           (int64_t)INT32_MIN - 1};
  for (int64_t big : cases) {
    for (bool text : {false, true}) {
      SCOPED_TRACE(testing::Message() << big << (text ? " text" : " binary"));
      std::string path;
      if (text) {
        path = Path("e.mesh");
        // The number stands on the fifth line of this text, which is the line the expected message
        // names; adding or removing a line before it changes that message.
        WriteText(path, "MeshVersionFormatted 4\nDimension 3\nEdges\n1\n" + std::to_string(big) + " 6 1\nEnd\n");
      } else {
        BinaryFile f(4, 3);
        f.Kwd(KmfEdges).Count(1).Int(big).Int(6).Int(1);
        path = Path("e.meshb");
        WriteAll(path, f.End());
      }
      int v, d;
      const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      ASSERT_NE(h, 0);
      int e[3] = {0, 0, 0};
      int64_t wide[3];
      EXPECT_EQ(KmfGetBlock(h, KmfEdges, 1, 1, 0, nullptr, nullptr, KmfIntVec, 3, &e[0], &e[0]), 0);
      EXPECT_STREQ(KmfErrorText(), text ? "a value does not fit its integer width at line 5 (keyword Edges)"
                                        : "a value does not fit its integer width (keyword Edges)");
      EXPECT_EQ(kmf::LastFailure(), kmf::ErrValueTooWide);
      // Reading line by line needs the file placed at the keyword first, whereas block calls are
      // given the keyword and range and need no such step.
      ASSERT_EQ(KmfGotoKwd(h, KmfEdges), 1);
      int a = 0, b = 0, r = 0;
      EXPECT_EQ(KmfGetLin(h, KmfEdges, &a, &b, &r), 0);
      // The same handle and line now go into 64-bit integers. Success shows that the refusals came
      // from the destination's width and not from the file, and that they do not stick to the
      // handle; it also clears the error text.
      ASSERT_EQ(KmfGetBlock(h, KmfEdges, 1, 1, 0, nullptr, nullptr, KmfLongVec, 3, &wide[0], &wide[0]), 1);
      EXPECT_EQ(wide[0], big);
      EXPECT_STREQ(KmfErrorText(), "");
      KmfCloseMesh(h);
    }
  }
}

// One KmfFieldSymMat group stands for a whole matrix, so no count is passed: it covers 3 values in
// 2D and 6 in 3D. The caller's array must be laid out for the file's dimension.
TEST_F(KmfBlocks, SolutionKindGroupsFollowTheDimension) {
  for (int dim : {2, 3}) {
    SCOPED_TRACE(dim);
    const int sym = dim == 2 ? 3 : 6;
    const int types[1] = {3};
    const std::string path = Path("m.solb");
    std::vector<double> in((size_t)(3 * sym));
    for (size_t k = 0; k < in.size(); k++) in[k] = 0.5 * (double)k;
    KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, dim);
    ASSERT_EQ(KmfSetKwd(h, KmfSolAtVertices, 3, 1, types), 1);
    ASSERT_EQ(KmfSetBlock(h, KmfSolAtVertices, 1, 3, 0, nullptr, nullptr, KmfFieldSymMat, &in[0], &in[(size_t)(2 * sym)]), 1);
    ASSERT_EQ(KmfCloseMesh(h), 1);
    // The values take 3 lines * sym * 8 bytes, 72 in 2D and 144 in 3D, and make the total 120 or
    // 192 bytes. The file therefore stores doubles here, although the read below asks for floats.
    EXPECT_EQ(ReadAll(path).size(), (size_t)(20 + 12 + 8 + 3 * sym * 8 + 8));
    int v, d;
    h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    std::vector<float> out((size_t)(3 * sym));
    ASSERT_EQ(KmfGetBlock(h, KmfSolAtVertices, 1, 3, 0, nullptr, nullptr, KmfFieldSymMat, &out[0], &out[(size_t)(2 * sym)]), 1);
    for (size_t k = 0; k < out.size(); k++) EXPECT_EQ(out[k], (float)in[k]);
    KmfCloseMesh(h);
  }
}

TEST_F(KmfBlocks, RenumberingScattersOnReadAndGathersOnWrite) {
  // The table is a cycle of three and not a swap, because a swap is its own inverse and would hide
  // a renumbering applied the wrong way round. Applied backwards, this one would write 200, 300,
  // 100 instead of 300, 100, 200. Entry 0 is unused.
  const int table[4] = {0, 3, 1, 2};  // file line r <-> caller row table[r]
  const int rows[4] = {0, 100, 200, 300};
  for (const char* name : {"r.mesh", "r.meshb"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
    ASSERT_EQ(KmfSetKwd(h, KmfCorners, 3), 1);
    ASSERT_EQ(KmfSetBlock(h, KmfCorners, 1, 3, KmfInt, table, nullptr, KmfInt, &rows[1], &rows[3]), 1);
    ASSERT_EQ(KmfCloseMesh(h), 1);
    int v, d;
    h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    int plain[4] = {0};
    ASSERT_EQ(KmfGetBlock(h, KmfCorners, 1, 3, 0, nullptr, nullptr, KmfInt, &plain[1], &plain[3]), 1);
    EXPECT_EQ(plain[1], 300);  // line 1 was taken from row 3
    EXPECT_EQ(plain[2], 100);
    EXPECT_EQ(plain[3], 200);
    int back[4] = {0};
    const int64_t table64[4] = {0, 3, 1, 2};
    ASSERT_EQ(KmfGetBlock(h, KmfCorners, 1, 3, KmfLong, table64, nullptr, KmfInt, &back[1], &back[3]), 1);
    EXPECT_EQ(back[1], 100);
    EXPECT_EQ(back[2], 200);
    EXPECT_EQ(back[3], 300);
    KmfCloseMesh(h);
  }
}

TEST_F(KmfBlocks, SetBlockWritesEveryDeclaredLine) {
  std::vector<int> values(101);
  for (int i = 0; i <= 100; i++) values[(size_t)i] = 7 * i;
  const std::string path = Path("all.meshb");
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 2, 3);
  ASSERT_EQ(KmfSetKwd(h, KmfRidges, 100), 1);
  Calls calls;
  ASSERT_EQ(KmfSetBlock(h, KmfRidges, 5, 10, 0, nullptr, Record, &calls, KmfInt, &values[1], &values[100]), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  EXPECT_EQ(calls, (Calls{{1, 100}}));  // fewer than 10,000 lines: one block
  BinaryFile f(2, 3);
  f.Kwd(KmfRidges).Count(100);
  for (int i = 1; i <= 100; i++) f.Int(7 * i);
  EXPECT_EQ(ReadAll(path), f.End());
}

// The number of digits follows the caller's array type and not the file version: floats get up to
// 9 significant digits and doubles up to 17, enough to read back the same value. Hence 0.1f prints
// as 0.100000001 and the double 0.1 as 0.10000000000000001, while whole values stay short.
TEST_F(KmfBlocks, TextBlocksUseTheCallersNotation) {
  const std::string path = Path("t.mesh");
  const float x[2][2] = {{0.1f, 2}, {1e-7f, -3}};
  // 2^40 needs more than 32 bits, so it would come out wrong if the reference passed through an
  // int.
  const int64_t ref[2] = {(int64_t)1 << 40, -1};
  KmfHandle h = KmfOpenMesh(path.c_str(), KmfWrite, 4, 2);
  ASSERT_EQ(KmfSetKwd(h, KmfVertices, 2), 1);
  ASSERT_EQ(KmfSetBlock(h, KmfVertices, 1, 2, 0, nullptr, nullptr, KmfFloatVec, 2, &x[0][0], &x[1][0], KmfLong,
                        &ref[0], &ref[1]), 1);
  const double t = 0.1;
  ASSERT_EQ(KmfSetKwd(h, KmfNormals, 1), 1);
  const double n[2] = {t, 1.0 / 3.0};
  ASSERT_EQ(KmfSetBlock(h, KmfNormals, 1, 1, 0, nullptr, nullptr, KmfDoubleVec, 2, &n[0], &n[0]), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  EXPECT_EQ(ReadText(path),
            "MeshVersionFormatted 4\n\nDimension 2\n\nVertices\n2\n"
            "0.100000001 2 1099511627776\n1.00000001e-07 -3 -1\n"
            "\nNormals\n1\n0.10000000000000001 0.33333333333333331\n\nEnd\n");
}

TEST_F(KmfBlocks, ArgumentTablesDescribeTheGroups) {
  const std::string path = Path("v.meshb");
  WriteAll(path, TriangleFile(3));
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  double crd[4][3];
  int ref[4];
  int types[2] = {KmfDoubleVec, KmfInt};
  int counts[2] = {3, 1};
  void* firsts[2] = {&crd[1][0], &ref[1]};
  void* lasts[2] = {&crd[3][0], &ref[3]};
  // KmfArgTab replaces the list of groups by four parallel arrays: entry k of each gives the type,
  // count, first address and last address of group k. A single value such as the reference has a
  // count of 1.
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfArgTab, types, counts, firsts, lasts), 1);
  EXPECT_EQ(crd[2][0], 1.0);
  EXPECT_EQ(crd[3][1], 1.0);
  EXPECT_EQ(ref[3], 1);
  KmfCloseMesh(h);
}

TEST_F(KmfBlocks, RefusesGroupsThatDoNotFitTheKeyword) {
  const std::string path = Path("v.meshb");
  WriteAll(path, TriangleFile(3));
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  double crd[4][4];
  int ref[4];
  float f[4][3];
  // A float array announced as doubles; too many fields; too few; an unknown field type.
  EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 3, &f[1][0], &f[3][0], KmfInt, &ref[1], &ref[3]), 0);
  // Had the call been accepted, each line would take 24 bytes in rows of 12, and the last one
  // would run past the end of f.
  EXPECT_EQ(kmf::LastFailure(), kmf::ErrArguments);
  EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 4, &crd[1][0], &crd[3][0], KmfInt, &ref[1], &ref[3]), 0);
  EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0], &crd[3][0]), 0);
  EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, 7, &crd[1][0], &crd[3][0], KmfInt, &ref[1], &ref[3]), 0);
  // The groups here fill the keyword's four fields exactly, and the stray argument after them is
  // enough to have the call refused.
  EXPECT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0], &crd[3][0], KmfInt, &ref[1], &ref[3], 5), 0);
  KmfCloseMesh(h);
}

// The six nodes of a degree-2 triangle as integer barycentric coordinates (times 2).
const int kP2Lattice[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};

TEST_F(KmfBlocks, NodeOrderingPutsFileNodesInTheProgramsOrder) {
  const std::string path = Path("p2.meshb");
  BinaryFile f(3, 3);
  f.Kwd(KmfTrianglesP2).Count(2);
  for (int l = 0; l < 2; l++) {
    // Nodes 40, 50 and 60 tell the mid-edge positions apart and the added l tells the lines apart,
    // so a misplaced value shows where it came from. The closing 9 is the reference, which
    // reordering must leave in place.
    f.Int(1).Int(2).Int(3).Int(40 + l).Int(50 + l).Int(60 + l).Int(9);
  }
  WriteAll(path, f.End());
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);

  // Same order: identity.
  EXPECT_EQ(KmfSetHONodesOrdering(h, KmfTrianglesP2, &kP2Lattice[0][0], &kP2Lattice[0][0]), 1);
  int tri[3][6], ref[3];
  ASSERT_EQ(KmfGetBlock(h, KmfTrianglesP2, 1, 2, 0, nullptr, nullptr, KmfIntVec, 6, &tri[1][0], &tri[2][0], KmfInt,
                        &ref[1], &ref[2]), 1);
  EXPECT_EQ(tri[1][3], 40);
  EXPECT_EQ(tri[1][5], 60);

  // The file lists the mid-edge nodes (1,0,1), (1,1,0), (0,1,1): its node 3 is the program's
  // node 5, its node 4 the program's 3, its node 5 the program's 4.
  const int fileOrder[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}};
  // The program's node list comes first and the file's second; exchanging them would give the
  // inverse permutation. The new ordering replaces the identity set above and applies to later
  // reads on this handle.
  EXPECT_EQ(KmfSetHONodesOrdering(h, KmfTrianglesP2, &kP2Lattice[0][0], &fileOrder[0][0]), 1);
  ASSERT_EQ(KmfGetBlock(h, KmfTrianglesP2, 1, 2, 0, nullptr, nullptr, KmfIntVec, 6, &tri[1][0], &tri[2][0], KmfInt,
                        &ref[1], &ref[2]), 1);
  // File nodes 3, 4, 5 hold 40, 50, 60 and go to places 5, 3, 4, so places 3 to 5 read 50, 60, 40.
  const int expected[6] = {1, 2, 3, 50, 60, 40};
  for (int k = 0; k < 6; k++) EXPECT_EQ(tri[1][k], expected[k]) << k;
  EXPECT_EQ(tri[2][3], 51);
  EXPECT_EQ(ref[1], 9);
  EXPECT_EQ(ref[2], 9);

  // A file node that is no program node: identity and 0.
  const int foreign[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {0, 1, 1}, {2, 2, 2}};
  EXPECT_EQ(KmfSetHONodesOrdering(h, KmfTrianglesP2, &kP2Lattice[0][0], &foreign[0][0]), 0);
  ASSERT_EQ(KmfGetBlock(h, KmfTrianglesP2, 1, 1, 0, nullptr, nullptr, KmfIntVec, 6, &tri[1][0], &tri[1][0], KmfInt,
                        &ref[1], &ref[1]), 1);
  // The failed call also drops the ordering set before it: had that stayed in force, place 3 would
  // hold 50.
  EXPECT_EQ(tri[1][3], 40);
  EXPECT_EQ(tri[1][5], 60);

  // Both lists are the same here, so the refusal is due to the keyword and not to nodes that fail
  // to match.
  EXPECT_EQ(KmfSetHONodesOrdering(h, KmfVertices, &kP2Lattice[0][0], &kP2Lattice[0][0]), 0);
  EXPECT_EQ(KmfSetHONodesOrdering(h, KmfHOSolAtTrianglesP2, &kP2Lattice[0][0], &kP2Lattice[0][0]), 0);
  KmfCloseMesh(h);
}

TEST_F(KmfBlocks, RoundTripsEveryVersionThroughTextAndBinary) {
  // text -> binary -> text with the same caller arrays; both text files must be equal and the
  // values unchanged.
  const int nv = 4;
  double crd[nv + 1][3];
  int vref[nv + 1];
  for (int i = 1; i <= nv; i++) {
    crd[i][0] = i / 3.0;
    crd[i][1] = -i * 1e10;
    crd[i][2] = i * 0.1;
    vref[i] = i % 2;
  }
  const int tet[2][5] = {{1, 2, 3, 4, 8}, {4, 3, 2, 1, 9}};
  // Version 1 is left out because it stores reals as floats, and i / 3.0 would not come back
  // unchanged.
  for (int version = 2; version <= 4; version++) {
    SCOPED_TRACE(version);
    const std::string names[3] = {Path("a.mesh"), Path("b.meshb"), Path("c.mesh")};
    for (int step = 0; step < 3; step++) {
      // Each step writes the vertices the previous step read back, so the third file holds
      // coordinates that have been through text and binary. A loss in either form carries on to
      // the final comparison.
      KmfHandle h = KmfOpenMesh(names[step].c_str(), KmfWrite, version, 3);
      ASSERT_EQ(KmfSetKwd(h, KmfVertices, nv), 1);
      ASSERT_EQ(KmfSetBlock(h, KmfVertices, 1, nv, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0], &crd[nv][0],
                            KmfInt, &vref[1], &vref[nv]), 1);
      ASSERT_EQ(KmfSetKwd(h, KmfTetrahedra, 2), 1);
      ASSERT_EQ(KmfSetBlock(h, KmfTetrahedra, 1, 2, 0, nullptr, nullptr, KmfIntVec, 5, &tet[0][0], &tet[1][0]), 1);
      ASSERT_EQ(KmfCloseMesh(h), 1);
      int v, d;
      h = KmfOpenMesh(names[step].c_str(), KmfRead, &v, &d);
      ASSERT_NE(h, 0);
      // Clearing the coordinates after the write makes sure that the checks below see values from
      // the file and not those left in memory.
      std::fill(&crd[0][0], &crd[0][0] + 3 * (nv + 1), 0.0);
      ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, nv, 0, nullptr, nullptr, KmfDoubleVec, 3, &crd[1][0], &crd[nv][0],
                            KmfInt, &vref[1], &vref[nv]), 1);
      for (int i = 1; i <= nv; i++) {
        EXPECT_EQ(crd[i][0], i / 3.0);
        EXPECT_EQ(crd[i][1], -i * 1e10);
        EXPECT_EQ(vref[i], i % 2);
      }
      int t[2][5];
      ASSERT_EQ(KmfGetBlock(h, KmfTetrahedra, 1, 2, 0, nullptr, nullptr, KmfIntVec, 5, &t[0][0], &t[1][0]), 1);
      EXPECT_EQ(t[1][0], 4);
      EXPECT_EQ(t[1][4], 9);
      KmfCloseMesh(h);
    }
    // This covers the z coordinates too, which the loop above does not compare.
    EXPECT_EQ(ReadText(names[0]), ReadText(names[2]));
  }
}

}  // namespace

namespace {

// Text integers of every length up to 19 digits, with signs, leading zeros and every kind of
// white space after them, read into ints and 64-bit integers; strtoll gives the expected values.
TEST_F(KmfBlocks, ReadsTextIntegersOfEveryLength) {
  std::vector<std::string> tokens;
  std::string digits;
  for (int n = 1; n <= 19; n++) {
    // The digits build up as 7, 74, 741 and so on. The longest, 7418529630741852963, stays below
    // the 64-bit maximum, so strtoll never clamps an expected value. From ten digits on the
    // numbers no longer fit an int.
    digits += (char)('0' + (n * 7) % 10);
    if (digits[0] == '0') digits[0] = '9';
    tokens.push_back(digits);
    tokens.push_back("-" + digits);
  }
  // These add signed zero, an explicit plus, leading zeros that must not count towards overflow,
  // both ends of the 64-bit range, and values around eight digits.
  for (const char* t : {"0", "-0", "+42", "000123", "00000000000000000007", "99999999", "100000000",
                        "9223372036854775807", "-9223372036854775808", "12345678"})
    tokens.push_back(t);

  const char* separators[] = {" ", "\n", "\t", "\r\n", "   \n  "};
  std::string text = "MeshVersionFormatted 2\nDimension 3\nCorners\n" + std::to_string(tokens.size()) + "\n";
  // Tokens alternate in sign and the separators repeat every five, so positive and negative
  // numbers each meet every separator. A value need not start a new text line to count as the next
  // line of the keyword.
  for (size_t k = 0; k < tokens.size(); k++) text += tokens[k] + separators[k % 5];
  text += "\nRidges\n1\n5\n# trailing characters, so that every number above has plenty after it\n";
  const std::string path = Path("ints.mesh");
  WriteText(path, text);
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  const int64_t n = (int64_t)tokens.size();
  std::vector<int64_t> wide((size_t)n);
  std::vector<int> narrow((size_t)n);
  ASSERT_EQ(KmfGetBlock(h, KmfCorners, 1, n, 0, nullptr, nullptr, KmfLong, &wide[0], &wide[(size_t)n - 1]), 1);
  for (size_t k = 0; k < tokens.size(); k++) {
    const long long want = std::strtoll(tokens[k].c_str(), nullptr, 10);
    EXPECT_EQ(wide[k], want) << tokens[k];
    // Into an int, line by line: the numbers an int holds, the others refused.
    const int64_t line = (int64_t)k + 1;
    const bool fits = want >= INT32_MIN && want <= INT32_MAX;
    // Each number is read as a range of one line, so a refusal concerns that number alone and the
    // next read must still find its own line on the same handle.
    EXPECT_EQ(KmfGetBlock(h, KmfCorners, line, line, 0, nullptr, nullptr, KmfInt, &narrow[k], &narrow[k]), fits ? 1 : 0)
        << tokens[k];
    if (fits) {
      EXPECT_EQ(narrow[k], want) << tokens[k];
    }
  }
  KmfCloseMesh(h);
}

}  // namespace
