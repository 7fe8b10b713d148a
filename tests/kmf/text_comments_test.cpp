// Comments of the text form: a token that begins with "#" runs to the end of its line, wherever
// a token may stand (after a keyword, a count, a header value, a value inside a line, the last
// line of a block), and the values read are those of the same file without its comments.
// Refusals of a token that is no number name its line.
#include "kmf_test_util.h"

#include <algorithm>

namespace {

class KmfTextComments : public KmfTest {};

// '@' marks each place a comment may take; the comment runs to the end of the line, so the
// rest of a line after a mid-line place moves to the next line, which means nothing between
// numbers (a string field is a physical line: the one after its count's stays where it is).
const char kMesh[] =
    "MeshVersionFormatted@ 2@\nDimension@ 3@\nVertices@\n3@\n0 0 0 1@\n1.5 0@ 0 1\n0 1 -2.25 1@\n@"
    "Corners@\n2\n1@ 3\nTriangles\n1\n1 2 3 7@\n@Comments\n1@\nthe text\nEnd@";
const char kField[] = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices@\n3@\n2@ 1@ 2@\n0.5 1 2 3@\n-1.25@ 4 5 6\n"
                      "2e3 7 8 9@\nEnd\n";

// The text with the comment COMMENT at the places ON (every place when ON is -1).
std::string WithComments(const char* base, int on, const std::string& comment) {
  std::string out;
  int place = 0;
  for (const char* p = base; *p; p++) {
    if (*p != '@') {
      out += *p;
      continue;
    }
    // At a line's end the line's own break ends the comment.
    if (on < 0 || on == place) out += " " + comment + (p[1] == '\n' ? "" : "\n");
    place++;
  }
  return out;
}

int Places(const char* base) { return (int)std::count(base, base + std::strlen(base), '@'); }

// The values of kMesh, read by blocks (doubles and floats, the general and the inline readers)
// and by lines.
void ExpectMesh(const std::string& path) {
  int v = 0, d = 0;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0) << KmfErrorText();
  EXPECT_EQ(v, 2);
  EXPECT_EQ(d, 3);
  const double want[3][3] = {{0, 0, 0}, {1.5, 0, 0}, {0, 1, -2.25}};
  ASSERT_EQ(KmfStatKwd(h, KmfVertices), 3);
  double c[3][3];
  float f[3][3];
  int r[3];
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 3, &c[0][0], &c[2][0], KmfInt, &r[0],
                        &r[2]), 1) << KmfErrorText();
  ASSERT_EQ(KmfGetBlock(h, KmfVertices, 1, 3, 0, nullptr, nullptr, KmfFloatVec, 3, &f[0][0], &f[2][0], KmfInt, &r[0],
                        &r[2]), 1) << KmfErrorText();
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(c[i][k], want[i][k]);
      EXPECT_EQ(f[i][k], (float)want[i][k]);
    }
  ASSERT_EQ(KmfGotoKwd(h, KmfVertices), 1);
  for (int i = 0; i < 3; i++) {
    double x, y, z;
    int ref = 0;
    ASSERT_EQ(KmfGetLin(h, KmfVertices, &x, &y, &z, &ref), 1) << KmfErrorText();
    EXPECT_EQ(z, want[i][2]);
    EXPECT_EQ(ref, 1);
  }
  int corners[2] = {0, 0};
  ASSERT_EQ(KmfGetBlock(h, KmfCorners, 1, 2, 0, nullptr, nullptr, KmfInt, &corners[0], &corners[1]), 1)
      << KmfErrorText();
  EXPECT_EQ(corners[0], 1);
  EXPECT_EQ(corners[1], 3);
  int t[4] = {0, 0, 0, 0};
  ASSERT_EQ(KmfGetBlock(h, KmfTriangles, 1, 1, 0, nullptr, nullptr, KmfIntVec, 4, &t[0], &t[0]), 1) << KmfErrorText();
  EXPECT_EQ(t[3], 7);
  // A string field is the physical line after its count's line, the comment there passed over.
  char text[64] = "";
  ASSERT_EQ(KmfGotoKwd(h, KmfComments), 1);
  ASSERT_EQ(KmfGetLin(h, KmfComments, text), 1) << KmfErrorText();
  EXPECT_STREQ(text, "the text\n");
  KmfCloseMesh(h);
}

void ExpectField(const std::string& path) {
  int v = 0, d = 0;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0) << KmfErrorText();
  int nt = 0, nf = 0, types[KmfMaxTypes];
  ASSERT_EQ(KmfStatKwd(h, KmfSolAtVertices, &nt, &nf, types), 3);
  ASSERT_EQ(nt, 2);
  EXPECT_EQ(types[0], 1);
  EXPECT_EQ(types[1], 2);
  ASSERT_EQ(nf, 4);
  const double want[3][4] = {{0.5, 1, 2, 3}, {-1.25, 4, 5, 6}, {2e3, 7, 8, 9}};
  double s[3][4];
  ASSERT_EQ(KmfGetBlock(h, KmfSolAtVertices, 1, 3, 0, nullptr, nullptr, KmfDoubleVec, 4, &s[0][0], &s[2][0]), 1)
      << KmfErrorText();
  ASSERT_EQ(KmfGotoKwd(h, KmfSolAtVertices), 1);
  for (int i = 0; i < 3; i++) {
    double line[4];
    ASSERT_EQ(KmfGetLin(h, KmfSolAtVertices, line), 1) << KmfErrorText();
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(s[i][k], want[i][k]);
      EXPECT_EQ(line[k], want[i][k]);
    }
  }
  KmfCloseMesh(h);
}

// Each place alone and all at once, with comments that hold numbers, keyword names and nothing
// but "#"; each file also with a long comment behind it, so that the values are read by the
// inline readers (which need 32 or 128 characters ahead) as well as near the end of the file.
TEST_F(KmfTextComments, AreSkippedWhereverATokenMayStand) {
  const std::string comments[] = {"#", "# the points", "#7 8 9", "# Triangles 5 1 2 3 End", "##Vertices"};
  const std::string tail = "\n# " + std::string(300, '-') + "\n";
  const struct {
    const char* base;
    const char* name;
    void (*expect)(const std::string&);
  } files[] = {{kMesh, "c.mesh", ExpectMesh}, {kField, "c.sol", ExpectField}};
  for (const auto& file : files) {
    for (int on = -1; on < Places(file.base); on++) {
      for (const std::string& comment : comments) {
        for (bool padded : {false, true}) {
          const std::string text = WithComments(file.base, on, comment) + (padded ? tail : "");
          SCOPED_TRACE(text);
          const std::string path = Path(file.name);
          WriteText(path, text);
          file.expect(path);
        }
      }
    }
  }
}

// After a block's last line a comment does not hide a number that follows it: the lines hold
// more values than the keyword takes, and the number is named on its own line.
TEST_F(KmfTextComments, HideNoNumberAfterTheLastLine) {
  const std::string path = Path("s.mesh");
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nTriangles\n1\n1 2 3 7 # the only one\n# more\n5\nEnd\n");
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0) << KmfErrorText();
  int t[4];
  EXPECT_EQ(KmfGetBlock(h, KmfTriangles, 1, 1, 0, nullptr, nullptr, KmfIntVec, 4, &t[0], &t[0]), 0);
  EXPECT_EQ(std::string(KmfErrorText()),
            "a number stands at line 7 where the next keyword belongs: the lines hold more values than the keyword "
            "takes (keyword Triangles; some writers put high-order nodes under degree-1 keywords)");
  KmfCloseMesh(h);
}

// What stands where a number belongs is named with its line, by blocks and by lines, in the
// short and the long file: a word that is no number (Fortran's D exponent, a hexadecimal or a
// comma-decimal number, an infinity as a node number), the next keyword (a Vertices block
// written without its reference column), the end of the file.
TEST_F(KmfTextComments, TokensThatAreNoNumberAreNamedWithTheirLine) {
  const std::string head = "MeshVersionFormatted 2\nDimension 3\n";
  const struct {
    std::string lines;  // from line 3 on
    int code;
    std::string text;
  } cases[] = {
      {"Vertices\n2\n0 0 0 1\n1.0D+00 0 0 1\n", KmfVertices,
       "\"1.0D+00\" stands at line 6 where a number belongs (keyword Vertices)"},
      {"Vertices\n2\n0 0 0 1\n0x1 0 0 1\n", KmfVertices,
       "\"0x1\" stands at line 6 where a number belongs (keyword Vertices)"},
      {"Vertices\n2\n0 0 0 1\n# a comment\n1 1,0 0 1\n", KmfVertices,
       "\"1,0\" stands at line 7 where a number belongs (keyword Vertices)"},
      {"Triangles\n1\n1 2 inf 0\n", KmfTriangles,
       "a real that is not a whole number stands at line 5 where an integer belongs (keyword Triangles)"},
      {"Vertices\n3\n0 0 0\n1 0 0\n0 1 0\nTriangles\n1\n1 2 3 0\n", KmfVertices,
       "the keyword Triangles stands at line 8 where a number belongs: the lines hold fewer values than the "
       "keyword takes (keyword Vertices)"},
      {"Vertices\n2\n0 0 0 1\n1 0 0", KmfVertices, "the file ends at line 6 where a number belongs (keyword Vertices)"},
  };
  const std::string tail = "\n# " + std::string(300, '-') + "\n";
  for (const auto& c : cases) {
    for (bool padded : {false, true}) {
      // The end of the file cannot have anything behind it.
      if (padded && c.text.find("file ends") != std::string::npos) continue;
      SCOPED_TRACE(c.lines + (padded ? " (padded)" : ""));
      const std::string path = Path("b.mesh");
      WriteText(path, head + c.lines + (padded ? tail : ""));
      int v, d;
      const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
      ASSERT_NE(h, 0) << KmfErrorText();
      const int64_t n = KmfStatKwd(h, c.code);
      std::vector<double> reals(4 * (size_t)n);
      std::vector<int> ints(4 * (size_t)n);
      if (c.code == KmfVertices)
        EXPECT_EQ(KmfGetBlock(h, c.code, 1, n, 0, nullptr, nullptr, KmfDoubleVec, 3, &reals[0], &reals[4 * (n - 1)],
                              KmfInt, &ints[0], &ints[4 * (n - 1)]), 0);
      else
        EXPECT_EQ(KmfGetBlock(h, c.code, 1, n, 0, nullptr, nullptr, KmfIntVec, 4, &ints[0], &ints[4 * (n - 1)]), 0);
      EXPECT_EQ(std::string(KmfErrorText()), c.text);
      ASSERT_EQ(KmfGotoKwd(h, c.code), 1);
      int ok = 1;
      for (int64_t i = 0; i < n && ok; i++) {
        double x, y, z;
        int a, b, e, ref;
        ok = c.code == KmfVertices ? KmfGetLin(h, c.code, &x, &y, &z, &ref) : KmfGetLin(h, c.code, &a, &b, &e, &ref);
      }
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(std::string(KmfErrorText()), c.text);
      KmfCloseMesh(h);
    }
  }
  // In a header: the count, read when the file opens.
  const std::string path = Path("h.mesh");
  WriteText(path, head + "Vertices # the count follows\n3,0\n");
  int v, d;
  EXPECT_EQ(KmfOpenMesh(path.c_str(), KmfRead, &v, &d), 0);
  EXPECT_EQ(std::string(KmfErrorText()), "\"3,0\" stands at line 4 where a number belongs (keyword Vertices)");
  WriteText(path, head + "Vertices\nTriangles\n1\n1 2 3 0\n");
  EXPECT_EQ(KmfOpenMesh(path.c_str(), KmfRead, &v, &d), 0);
  EXPECT_EQ(std::string(KmfErrorText()), "the keyword Triangles stands at line 4 where a number belongs (keyword Vertices)");
}

// The line of the file on which an entry of a keyword begins, across blocks and comments, for a
// message that names it; 0 in a binary file and for an entry the keyword does not hold.
TEST_F(KmfTextComments, TheLineOfAnEntryCountsCommentsAndBlocks) {
  const std::string path = Path("e.mesh");
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nCorners\n2\n# first\n4\n5 # second\nRidges 1 1\n"
                  "Corners 2\n6\n\n\n7\nEnd\n");
  int v, d;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
  ASSERT_NE(h, 0) << KmfErrorText();
  const int64_t want[] = {0, 6, 7, 10, 13, 0};
  for (int64_t entry = 0; entry <= 5; entry++) EXPECT_EQ(KmfLineOfEntry(h, KmfCorners, entry), want[entry]) << entry;
  EXPECT_EQ(KmfHasKwd(h, KmfCorners), 1);
  EXPECT_EQ(KmfHasKwd(h, KmfTriangles), 0);
  // The lines read after it start again at KmfGotoKwd.
  ASSERT_EQ(KmfGotoKwd(h, KmfCorners), 1);
  int c = 0;
  ASSERT_EQ(KmfGetLin(h, KmfCorners, &c), 1);
  EXPECT_EQ(c, 4);
  KmfCloseMesh(h);

  const std::string bin = Path("e.meshb");
  BinaryFile f(2, 3);
  f.Kwd(KmfCorners).Count(1).Int(4);
  f.Kwd(KmfTriangles).Count(0);
  WriteAll(bin, f.End());
  const KmfHandle b = KmfOpenMesh(bin.c_str(), KmfRead, &v, &d);
  ASSERT_NE(b, 0) << KmfErrorText();
  EXPECT_EQ(KmfLineOfEntry(b, KmfCorners, 1), 0);
  // A keyword of no line is held all the same.
  EXPECT_EQ(KmfHasKwd(b, KmfTriangles), 1);
  EXPECT_EQ(KmfStatKwd(b, KmfTriangles), 0);
  KmfCloseMesh(b);
}

}  // namespace
