// Numbers of the text form read whole: an integer written as a real is read as that integer
// when it is whole and refused when it is not, no token is split between two values, and a
// number after a keyword's last line (lines holding more values than the keyword takes) is
// refused with its line.
#include "kmf_test_util.h"

#include <algorithm>

namespace {

class KmfTextNumbers : public KmfTest {};

// The header in front of a keyword's count: its value is on line 5 ("Corners", "1", token).
const char kHead[] = "MeshVersionFormatted 2\nDimension 3\nCorners\n1\n";
// Enough characters behind a token for the inline readers, which need 32 and 128 ahead.
const std::string kTail = "\nRidges\n1\n5\n# " + std::string(200, '-') + "\n";

struct IntCase {
  const char* token;
  int failure;  // 0: read as VALUE
  int64_t value;
};

const IntCase kIntCases[] = {
    {"7", 0, 7},
    {"1.0", 0, 1},
    {"1.000000000000000000e+00", 0, 1},
    {"-2.0", 0, -2},
    {"+4.0", 0, 4},
    {"3.", 0, 3},
    {".0", 0, 0},
    {"-0.0", 0, 0},
    {"1e3", 0, 1000},
    {"0.1E+01", 0, 1},
    {"9.007199254740992e15", 0, 9007199254740992},
    {"1.5", kmf::ErrNotWhole, 0},
    {"-2.25", kmf::ErrNotWhole, 0},
    {"1e-3", kmf::ErrNotWhole, 0},
    {"1e-400", kmf::ErrNotWhole, 0},
    {"inf", kmf::ErrNotWhole, 0},
    {"-nan", kmf::ErrNotWhole, 0},
    {"1e30", kmf::ErrValueTooWide, 0},
    {"-1e19", kmf::ErrValueTooWide, 0},
    {"1e400", kmf::ErrValueTooWide, 0},
    {"-1e400", kmf::ErrValueTooWide, 0},
    {"99999999999999999999", kmf::ErrValueTooWide, 0},
    {"-9223372036854775809", kmf::ErrValueTooWide, 0},
    {"-9223372036854775808", 0, INT64_MIN},
    // Tokens that are no number, rather than a number and the start of the next value.
    {"12abc", kmf::ErrTextNumber, 0},
    {"1.0.0", kmf::ErrTextNumber, 0},
    {"12345:", kmf::ErrTextNumber, 0},  // ':' and '/' stand just above and below the digits
    {"4/", kmf::ErrTextNumber, 0},
    {"1.0e", kmf::ErrTextNumber, 0},
    {"0x10", kmf::ErrTextNumber, 0},
    {"1,5", kmf::ErrTextNumber, 0},
    {"1.0D+00", kmf::ErrTextNumber, 0},  // Fortran's double-precision exponent
    {"5#", kmf::ErrTextNumber, 0},       // a "#" inside a token begins no comment
};

std::string CauseOf(const IntCase& c) {
  if (c.failure == kmf::ErrNotWhole)
    return "a real that is not a whole number stands at line 5 where an integer belongs (keyword Corners)";
  if (c.failure == kmf::ErrValueTooWide) return "a value does not fit its integer width at line 5 (keyword Corners)";
  return "\"" + std::string(c.token) + "\" stands at line 5 where a number belongs (keyword Corners)";
}

// Each token as the one integer of "Corners", in the middle of a file and as its last token,
// read by a block into an int and a 64-bit integer, and by a line.
TEST_F(KmfTextNumbers, IntegersWrittenAsRealsAreReadWholeOrRefused) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.token);
    for (bool atEnd : {false, true}) {
      SCOPED_TRACE(atEnd ? "last token" : "mid-file");
      const std::string path = Path("n.mesh");
      WriteText(path, std::string(kHead) + c.token + (atEnd ? "" : kTail));
      int v, d;
      const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      ASSERT_NE(h, 0) << KmfErrorText();
      int32_t narrow = -99;
      int64_t wide = -99;
      const bool fits = c.failure == 0 && c.value >= INT32_MIN && c.value <= INT32_MAX;
      EXPECT_EQ(KmfGetBlock(h, KmfCorners, 1, 1, 0, nullptr, nullptr, KmfInt, &narrow, &narrow), fits ? 1 : 0);
      if (fits) {
        EXPECT_EQ(narrow, c.value);
      }
      EXPECT_EQ(KmfGetBlock(h, KmfCorners, 1, 1, 0, nullptr, nullptr, KmfLong, &wide, &wide), c.failure ? 0 : 1);
      if (!c.failure) {
        EXPECT_EQ(wide, c.value);
      } else {
        EXPECT_EQ(kmf::LastFailure(), c.failure);
        EXPECT_EQ(std::string(KmfErrorText()), CauseOf(c));
      }
      wide = -99;
      ASSERT_EQ(KmfGotoKwd(h, KmfCorners), 1);
      EXPECT_EQ(KmfGetLin(h, KmfCorners, &wide), c.failure ? 0 : 1);
      if (!c.failure) {
        EXPECT_EQ(wide, c.value);
      } else {
        EXPECT_EQ(kmf::LastFailure(), c.failure);
      }
      // The next keyword is still where it was: nothing of the token was left to it.
      if (!atEnd) {
        int ridge = 0;
        EXPECT_EQ(KmfGetBlock(h, KmfRidges, 1, 1, 0, nullptr, nullptr, KmfInt, &ridge, &ridge), 1);
        EXPECT_EQ(ridge, 5);
      }
      KmfCloseMesh(h);
    }
  }
}

// Counts and solution headers are integers too.
TEST_F(KmfTextNumbers, CountsAndHeadersWrittenAsReals) {
  const std::string path = Path("h.sol");
  WriteText(path, "MeshVersionFormatted 2.0\nDimension 3.0\nSolAtVertices\n2.0\n1.0 2.000e+00\n1 2 3\n4 5 6\nEnd\n");
  int v = 0, d = 0;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0) << KmfErrorText();
  EXPECT_EQ(v, 2);
  EXPECT_EQ(d, 3);
  int nt = 0, nf = 0, types[KmfMaxTypes];
  ASSERT_EQ(KmfStatKwd(h, KmfSolAtVertices, &nt, &nf, types), 2);
  EXPECT_EQ(nt, 1);
  EXPECT_EQ(types[0], 2);
  double s[2][3];
  ASSERT_EQ(KmfGetBlock(h, KmfSolAtVertices, 1, 2, 0, nullptr, nullptr, KmfDoubleVec, 3, &s[0][0], &s[1][0]), 1);
  EXPECT_EQ(s[1][2], 6.0);
  KmfCloseMesh(h);
}

// A vertex reference written as a real leaves every coordinate in its place, read by blocks
// into doubles and floats and by lines; a real field is never split either.
TEST_F(KmfTextNumbers, RealValuedReferencesKeepTheVerticesInPlace) {
  const std::string path = Path("v.mesh");
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
                  "0 0 0 1.0\n1 0 0 1.000000000000000000e+00\n0 1 0 2.\n0 0 1 3.0e0\n"
                  "Tetrahedra\n1\n1 2 3 4 1.0\nEnd\n");
  const double want[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const int refs[4] = {1, 1, 2, 3};
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0) << KmfErrorText();
  double c[4][3];
  float f[4][3];
  int r[4], rf[4];
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 4, 0, nullptr, nullptr, KmfDoubleVec, 3, &c[0][0], &c[3][0], KmfInt,
                        &r[0], &r[3]), 1) << KmfErrorText();
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 4, 0, nullptr, nullptr, KmfFloatVec, 3, &f[0][0], &f[3][0], KmfInt,
                        &rf[0], &rf[3]), 1) << KmfErrorText();
  ASSERT_EQ(KmfGotoKwd(h, KmfVertices), 1);
  for (int i = 0; i < 4; i++) {
    double x, y, z;
    int ref;
    ASSERT_EQ(KmfGetLin(h, KmfVertices, &x, &y, &z, &ref), 1);
    EXPECT_EQ(x, want[i][0]);
    EXPECT_EQ(y, want[i][1]);
    EXPECT_EQ(z, want[i][2]);
    EXPECT_EQ(ref, refs[i]);
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(c[i][k], want[i][k]);
      EXPECT_EQ(f[i][k], (float)want[i][k]);
    }
    EXPECT_EQ(r[i], refs[i]);
    EXPECT_EQ(rf[i], refs[i]);
  }
  int tet[5];
  ASSERT_EQ(KmfGetBlock(h, KmfTetrahedra, 1, 1, 0, nullptr, nullptr, KmfIntVec, 5, &tet[0], &tet[0]), 1);
  EXPECT_EQ(tet[4], 1);
  KmfCloseMesh(h);

  for (const char* bad : {"0.5x", "1.5.3", "1e5e5", "--1"}) {
    SCOPED_TRACE(bad);
    WriteText(path, std::string("MeshVersionFormatted 2\nDimension 3\nVertices\n1\n0 ") + bad + " 0 1\n" + kTail);
    const KmfHandle g = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(g, 0);
    double x[3];
    int ref;
    EXPECT_EQ(KmfGetBlock(g, KmfVertices, 1, 1, 0, nullptr, nullptr, KmfDoubleVec, 3, &x[0], &x[0], KmfInt, &ref,
                          &ref), 0);
    EXPECT_EQ(kmf::LastFailure(), kmf::ErrTextNumber);
    ASSERT_EQ(KmfGotoKwd(g, KmfVertices), 1);
    EXPECT_EQ(KmfGetLin(g, KmfVertices, &x[0], &x[1], &x[2], &ref), 0);
    KmfCloseMesh(g);
  }
}

// What follows the last line of a keyword: the next keyword, a comment or the end of the file
// is well; a number means that the lines hold more values than the keyword takes (Gmsh's
// high-order files put 6 node numbers under "Triangles"), refused with the line it stands on.
TEST_F(KmfTextNumbers, ANumberAfterTheLastLineIsRefusedWithItsLine) {
  const struct {
    const char* after;
    bool refused;
  } cases[] = {
      {"\nEnd\n", false}, {"\n# 7 8 comment\n", false}, {"", false}, {"\nCorners 1 1\n", false},
      {"\nnan\n", false},  {"\n7 8\n", true},            {" -1", true}, {"\n\n .5", true},
      {" +3", true},       {" -.5", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    const std::string path = Path("t.mesh");
    // Line 6 holds the last line of the triangles; the text after it starts on line 6 or 7.
    const std::string text = "MeshVersionFormatted 2\nDimension 3\nTriangles\n2\n1 2 3 7\n2 3 4 8" +
                             std::string(c.after);
    WriteText(path, text);
    size_t at = text.find_first_not_of(" \n", text.find("2 3 4 8") + 7);
    const int64_t line = 1 + std::count(text.begin(), text.begin() + (at == std::string::npos ? 0 : (long)at), '\n');
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    ASSERT_NE(h, 0) << KmfErrorText();
    int t[2][4] = {};
    EXPECT_EQ(KmfGetBlock(h, KmfTriangles, 1, 2, 0, nullptr, nullptr, KmfIntVec, 4, &t[0][0], &t[1][0]),
              c.refused ? 0 : 1);
    // A part of the lines stops before the end: nothing is known of what follows.
    EXPECT_EQ(KmfGetBlock(h, KmfTriangles, 1, 1, 0, nullptr, nullptr, KmfIntVec, 4, &t[0][0], &t[0][0]), 1);
    ASSERT_EQ(KmfGotoKwd(h, KmfTriangles), 1);
    int a, b, e, ref;
    EXPECT_EQ(KmfGetLin(h, KmfTriangles, &a, &b, &e, &ref), 1);
    EXPECT_EQ(KmfGetLin(h, KmfTriangles, &a, &b, &e, &ref), c.refused ? 0 : 1);
    if (c.refused) {
      EXPECT_EQ(kmf::LastFailure(), kmf::ErrSurplusValues);
      EXPECT_EQ(std::string(KmfErrorText()),
                "a number stands at line " + std::to_string(line) +
                    " where the next keyword belongs: the lines hold more values than the keyword takes (keyword "
                    "Triangles; some writers put high-order nodes under degree-1 keywords)");
    }
    KmfCloseMesh(h);
  }
}

// A block of no line is read by no call: a number in the place of its data (a count of 0 over
// lines that the file holds all the same) is refused when the file is opened, with its line, in
// a mesh and in a field file, first or second block; a keyword, a comment or the end of the file
// there opens as before.
TEST_F(KmfTextNumbers, ABlockOfNoLineIsFollowedByAKeyword) {
  const struct {
    const char* name;
    const char* text;
    int64_t line;  // of the number refused, 0: the file opens
  } cases[] = {
      {"t.mesh", "MeshVersionFormatted 2\nDimension 3\nTriangles\n0\n1 2 3 7\nEnd\n", 5},
      {"t.mesh", "MeshVersionFormatted 2\nDimension 3\nTriangles\n1\n1 2 3 7\nTriangles 0 4 3 2 1\nEnd\n", 6},
      {"t.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n0\n1 1\n2.5\nEnd\n", 6},
      {"t.mesh", "MeshVersionFormatted 2\nDimension 3\nTriangles\n0\nCorners 1 1\nEnd\n", 0},
      {"t.mesh", "MeshVersionFormatted 2\nDimension 3\nTriangles\n0\n# 1 2 3 7\n", 0},
      {"t.mesh", "MeshVersionFormatted 2\nDimension 3\nTriangles\n0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string path = Path(c.name);
    WriteText(path, c.text);
    int v, d;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    if (c.line == 0) {
      EXPECT_NE(h, 0) << KmfErrorText();
      if (h) KmfCloseMesh(h);
      continue;
    }
    EXPECT_EQ(h, 0);
    EXPECT_EQ(kmf::LastFailure(), kmf::ErrSurplusValues);
    EXPECT_EQ(std::string(KmfErrorText()).substr(0, 24 + std::to_string(c.line).size()),
              "a number stands at line " + std::to_string(c.line));
  }
}

// The same for the lines of a field, and for each block of a keyword that stands twice; the
// byte flow, whose data hold its byte count in front of its words, is read whole.
TEST_F(KmfTextNumbers, EveryBlockAndFieldEndsAtAKeyword) {
  const std::string sol = Path("s.sol");
  WriteText(sol, "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n2\n1 1\n0.5\n1.5\n2.5\nEnd\n");
  int v, d;
  KmfHandle h = KmfOpenMesh(sol.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  double s[2];
  EXPECT_EQ(KmfGetBlock(h, KmfSolAtVertices, 1, 2, 0, nullptr, nullptr, KmfDoubleVec, 1, &s[0], &s[1]), 0);
  // Not told of high-order nodes, which no field keyword holds.
  EXPECT_STREQ(KmfErrorText(),
               "a number stands at line 8 where the next keyword belongs: the lines hold more values than the keyword "
               "takes (keyword SolAtVertices)");
  KmfCloseMesh(h);

  const std::string twice = Path("twice.mesh");
  WriteText(twice, "MeshVersionFormatted 2\nDimension 3\nEdges\n1\n1 2 3 4\nEdges\n1\n5 6 7\nEnd\n");
  h = KmfOpenMesh(twice.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  int e[2][3];
  EXPECT_EQ(KmfGetBlock(h, KmfEdges, 1, 2, 0, nullptr, nullptr, KmfIntVec, 3, &e[0][0], &e[1][0]), 0);
  EXPECT_EQ(std::string(KmfErrorText()).substr(0, 26), "a number stands at line 5 ");
  KmfCloseMesh(h);

  const std::string flow = Path("f.mesh");
  const char bytes[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  h = KmfOpenMesh(flow.c_str(), KmfWrite, 2, 3);
  ASSERT_EQ(KmfWriteByteFlow(h, bytes, 6), 1);
  ASSERT_EQ(KmfCloseMesh(h), 1);
  h = KmfOpenMesh(flow.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0);
  int n = 0;
  int* words = KmfReadByteFlow(h, &n);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(n, 6);
  EXPECT_EQ(std::memcmp(words, bytes, 6), 0);
  std::free(words);
  KmfCloseMesh(h);
}

}  // namespace
