// The solution reader: fields of every kind and degree in both forms, checks against the
// mesh, names, and refusal of damaged files.
#include <gtest/gtest.h>

#include <tuple>

#include "meshio_allsolutions.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

#define REPEAT_CAUSE(kwd) \
  "the keyword stands more than once and its blocks cannot be read as one (keyword " kwd ")\n"

struct MeshHolder {
  zub_object *obj = nullptr;
  TempDir dir;
  MeshHolder() {
    zub_NewInterface(&obj);
    writeFile(dir.file("all.meshb"), allKindsBinary(3));
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenMeshLibKmf(obj, dir.file("all.meshb").c_str(), &st), 0) << st.msg;
  }
  ~MeshHolder() { zub_FreeInterface(&obj); }
  std::string file(const char *name) const { return dir.file(name); }
};

TEST(SolutionReader, ReadsEveryKindAndDegreeFromText) {
  MeshHolder m;
  writeFile(m.file("f.sol"), allSolutionsText());
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("f.sol").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(std::string(st.fileName), m.file("f.sol"));
  expectAllSolutions(m.obj);
}

TEST(SolutionReader, ReadsEveryKindAndDegreeFromBinaryVersions) {
  for (int version : {1, 2, 3, 4}) {
    SCOPED_TRACE(version);
    MeshHolder m;
    writeFile(m.file("f.solb"), allSolutionsBinary(version));
    ZubInt_Status st{};
    ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("f.solb").c_str(), &st), 0) << st.msg;
    expectAllSolutions(m.obj);
  }
}

TEST(SolutionReader, FindsFieldFileFromMeshName) {
  struct Case {
    std::vector<const char *> present;
    const char *given;
    const char *opened;
  };
  const Case cases[] = {
      {{"case.solb", "case.sol"}, "case.mesh", "case.solb"},
      {{"case.sol"}, "case.meshb", "case.sol"},
      {{"case.sol"}, "case", "case.sol"},
  };
  for (const Case &c : cases) {
    MeshHolder m;
    for (const char *f : c.present)
      writeFile(m.file(f), strstr(f, ".solb") ? allSolutionsBinary(2) : allSolutionsText());
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file(c.given).c_str(), &st), 0) << c.given;
    EXPECT_EQ(std::string(st.fileName), m.file(c.opened));
  }
  MeshHolder m;
  ZubInt_Status st{};
  EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("case.sol").c_str(), &st), 2);
  EXPECT_EQ(std::string(st.msg), "Cannot open solution file " + m.file("case.sol") +
                                     "\nthe file cannot be opened: No such file or directory\n");
}

std::string solHead(int dim = 3) {
  return "MeshVersionFormatted 2\nDimension " + std::to_string(dim) + "\n";
}

std::string lines(int n, const std::string &line) {
  std::string s;
  for (int i = 0; i < n; i++) s += line + "\n";
  return s;
}

TEST(SolutionReader, PlainKeywordTypeListGivesOneRecordPerEntry) {
  MeshHolder m;
  writeFile(m.file("t.sol"), solHead() + "SolAtTriangles\n2\n2 1 2\n" + lines(2, "1 2 3 4"));
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("t.sol").c_str(), &st), 0) << st.msg;
  zub_solution *s = m.obj->triSol;
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->next, nullptr);
  EXPECT_EQ(s->kind, 1);
  EXPECT_EQ(s->next->kind, 2);
  EXPECT_EQ(s->deg, 0);
  EXPECT_EQ(s->nbrNod, 1);
  EXPECT_EQ(s->sol[2], 1.0);
  EXPECT_EQ(s->next->sol[6], 2.0);
  EXPECT_EQ(s->next->sol[8], 4.0);
  EXPECT_EQ(m.obj->time, 0.0);  // no Time keyword
}

TEST(SolutionReader, EveryPlainElementKeywordFillsItsList) {
  struct Case {
    const char *name;
    zub_solution *zub_object::*list;
  };
  const Case cases[] = {{"SolAtEdges", &zub_object::edgSol},
                        {"SolAtTriangles", &zub_object::triSol},
                        {"SolAtQuadrilaterals", &zub_object::quaSol},
                        {"SolAtTetrahedra", &zub_object::tetSol},
                        {"SolAtPyramids", &zub_object::pyrSol},
                        {"SolAtPrisms", &zub_object::priSol},
                        {"SolAtHexahedra", &zub_object::hexSol}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    MeshHolder m;
    // A scalar and a 3-D full matrix: 10 values per element.
    writeFile(m.file("p.sol"), solHead() + c.name + "\n2\n2 1 4\n" +
                                   lines(1, "1 2 3 4 5 6 7 8 9 10") +
                                   lines(1, "11 12 13 14 15 16 17 18 19 20"));
    ZubInt_Status st{};
    ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("p.sol").c_str(), &st), 0) << st.msg;
    zub_solution *s = m.obj->*c.list;
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->next, nullptr);
    EXPECT_EQ(s->next->next, nullptr);
    EXPECT_EQ(s->sol[2], 11.0);
    EXPECT_EQ(s->next->kind, 4);
    EXPECT_EQ(s->next->sol[9], 2.0);
    EXPECT_EQ(s->next->sol[2 * 9 + 8], 20.0);
  }
}

// The plain and the high-order keyword of a degree-1 element kind fill one list: the plain
// keyword's fields, then the high-order one's, named by their place in the list; written and
// read again they come back the same, each under its own keyword.
TEST(SolutionReader, PlainAndHighOrderKeywordsOfOneKindAreBothKept) {
  struct Case {
    const char *plain, *highOrder;
    int code, nodes;  // the high-order keyword's code, which names the fields of the list
    zub_solution *zub_object::*list;
  };
  const Case cases[] = {{"SolAtEdges", "HOSolAtEdgesP1", 104, 2, &zub_object::edgSol},
                        {"SolAtTriangles", "HOSolAtTrianglesP1", 107, 3, &zub_object::triSol},
                        {"SolAtQuadrilaterals", "HOSolAtQuadrilateralsQ1", 110, 4, &zub_object::quaSol},
                        {"SolAtTetrahedra", "HOSolAtTetrahedraP1", 113, 4, &zub_object::tetSol},
                        {"SolAtPyramids", "HOSolAtPyramidsP1", 116, 5, &zub_object::pyrSol},
                        {"SolAtPrisms", "HOSolAtPrismsP1", 119, 6, &zub_object::priSol},
                        {"SolAtHexahedra", "HOSolAtHexahedraQ1", 122, 8, &zub_object::hexSol}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.plain);
    MeshHolder m;
    // Element e: 10 e at degree 0; e + 0.1 j at node j of degree 1.
    std::string nodal[2];
    for (int e = 1; e <= 2; e++)
      for (int j = 0; j < c.nodes; j++) nodal[e - 1] += std::to_string(e) + "." + std::to_string(j) + " ";
    writeFile(m.file("t.sol"), solHead() + c.plain + "\n2\n1 1\n10\n20\n" + c.highOrder + "\n2\n1 1\n1 " +
                                   std::to_string(c.nodes) + "\n" + nodal[0] + "\n" + nodal[1] +
                                   "\nReferenceStrings\n2\n" + std::to_string(c.code) + " 1 plain\n" +
                                   std::to_string(c.code) + " 2 nodal\n");
    for (const char *read : {"t.sol", "again.sol"}) {
      SCOPED_TRACE(read);
      ZubInt_Status st{};
      if (std::string(read) == "again.sol") {
        ASSERT_EQ(zub_WriteSolution(m.obj, m.file("again.sol").c_str(), -1, &st), 0) << st.msg;
        zub_FreeSolution(m.obj);
        const std::string text = readFile(m.file("again.sol"));
        EXPECT_NE(text.find(std::string("\n") + c.plain + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\n") + c.highOrder + "\n"), std::string::npos) << text;
      }
      ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file(read).c_str(), &st), 0) << st.msg;
      const zub_solution *s = m.obj->*c.list;
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->deg, 0);
      EXPECT_EQ(s->nbrNod, 1);
      EXPECT_STREQ(s->name, "plain");
      EXPECT_EQ(std::vector<double>(s->sol + 1, s->sol + 3), (std::vector<double>{10, 20}));
      s = s->next;
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->deg, 1);
      EXPECT_EQ(s->nbrNod, c.nodes);
      EXPECT_STREQ(s->name, "nodal");
      for (int e = 1; e <= 2; e++)
        for (int j = 0; j < c.nodes; j++) EXPECT_NEAR(s->sol[e * c.nodes + j], e + 0.1 * j, 1e-12) << e << " " << j;
      EXPECT_EQ(s->next, nullptr);
    }
  }
}

// Node positions given for the high-order keyword convert its fields only: the plain
// keyword's values in the same list stay as read.
TEST(SolutionReader, NodePositionsConvertOnlyTheirKeywordsFields) {
  MeshHolder m;
  // File node k lies at program vertex k + 1 (cyclically): values a b c are c a b.
  writeFile(m.file("t.sol"), solHead() + "SolAtTriangles\n2\n1 1\n1\n2\nHOSolAtTrianglesP1\n2\n1 1\n1 3\n" +
                                 lines(2, "1 2 3") +
                                 "HOSolAtTrianglesP1NodesPositions\n3\n0 1 0\n0 0 1\n1 0 0\n");
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("t.sol").c_str(), &st), 0) << st.msg;
  const zub_solution *s = m.obj->triSol;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::vector<double>(s->sol + 1, s->sol + 3), (std::vector<double>{1, 2}));
  ASSERT_NE(s->next, nullptr);
  for (int e = 1; e <= 2; e++)
    for (int j = 0; j < 3; j++) EXPECT_NEAR(s->next->sol[3 * e + j], (j + 2) % 3 + 1, 1e-12) << e << " " << j;
}

// The summary names each degree a list holds.
TEST(SolutionReader, SummaryGivesEachDegreeOfAList) {
  MeshHolder m;
  writeFile(m.file("t.sol"), solHead() + "SolAtTetrahedra\n2\n1 1\n1\n2\nHOSolAtTetrahedraP1\n2\n1 1\n1 4\n" +
                                 lines(2, "1 2 3 4") + "HOSolAtTetrahedraP2\n2\n1 1\n2 10\n" +
                                 lines(2, "1 2 3 4 5 6 7 8 9 10"));
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("t.sol").c_str(), &st), 0) << st.msg;
  testing::internal::CaptureStdout();
  zub_PrintSolutionInfo(m.obj, &st);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Degree of SolAtTetrahedraP1                0 \n"
            "  Degree of SolAtTetrahedraP1                1 \n"
            "  Degree of SolAtTetrahedraP2                2 \n\n");
}

TEST(SolutionReader, EmptyTypeListWarnsAndGoesOn) {
  MeshHolder m;
  writeFile(m.file("t.sol"), solHead() + "SolAtEdges\n2\n0\n\nSolAtTriangles\n2\n1 1\n" + lines(2, "5"));
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  int rc = zub_OpenSolutionLibKmf(m.obj, m.file("t.sol").c_str(), &st);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0) << st.msg;
  EXPECT_EQ(m.obj->edgSol, nullptr);
  EXPECT_EQ(out,
            "Warning: the size of the solution is invalid \nPlease check your solution file \n"
            "In particular, check that your type of each solution is good \n"
            "1 for a scalar, 2 for a vector, 3 for symmetric matrix and 4 for a full matrix \n");
  ASSERT_NE(m.obj->triSol, nullptr);
  EXPECT_EQ(m.obj->triSol->sol[1], 5.0);
}

// A field keyword of no line gives no field, in both forms: the reader says so on one line
// and reads the fields after it. An absent keyword is said nothing of.
TEST(SolutionReader, AFieldKeywordOfNoLineIsNamed) {
  BinaryWriter bin(2, 3);
  bin.startKeyword(63, 0);
  bin.solHeader({1});
  bin.startKeyword(64, 2);
  bin.solHeader({1});
  for (double v : {5.0, 5.0}) bin.putReal(v);
  const struct {
    const char *file;
    std::string bytes;
  } files[] = {{"t.sol", solHead() + "SolAtEdges\n0\n1 1\nSolAtTriangles\n2\n1 1\n" + lines(2, "5")},
               {"t.solb", bin.finish()}};
  for (const auto &f : files) {
    SCOPED_TRACE(f.file);
    MeshHolder m;
    writeFile(m.file(f.file), f.bytes);
    ZubInt_Status st{};
    testing::internal::CaptureStdout();
    const int rc = zub_OpenSolutionLibKmf(m.obj, m.file(f.file).c_str(), &st);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << st.msg;
    EXPECT_EQ(m.obj->edgSol, nullptr);
    EXPECT_EQ(out, "  Warning: keyword SolAtEdges of solution file " + m.file(f.file) +
                       " holds no line: no field is read from it\n");
    ASSERT_NE(m.obj->triSol, nullptr);
    EXPECT_EQ(m.obj->triSol->sol[1], 5.0);
  }
}

// A file that does not fit the mesh, or that is damaged, ends the call with 2.
#define COUNT_CAUSE \
  "a line count is negative or larger than the data the file holds (keyword SolAtVertices)\n"

TEST(SolutionReaderRefuses, FilesThatDoNotFitOrAreDamaged) {
  BinaryWriter shortBin(2, 3);
  shortBin.startKeyword(62, kVer);
  shortBin.solHeader({1});
  for (int k = 0; k < 10; k++) shortBin.putReal(k);  // 125 announced, 10 given, no End
  // A whole file cut inside its values: the field's position of the next keyword (End) now
  // lies beyond the end of the file.
  BinaryWriter whole(2, 3);
  whole.startKeyword(62, kVer);
  whole.solHeader({1});
  for (int k = 0; k < kVer; k++) whole.putReal(k);
  std::string cut = whole.finish();
  cut.resize(cut.size() - 100);
  const std::string verField = "SolAtVertices\n125\n1 1\n" + lines(125, "7");
  BinaryWriter twiceBin(3, 3);
  for (int block = 0; block < 2; block++) {
    twiceBin.startKeyword(62, kVer);
    twiceBin.solHeader({1});
    for (int k = 0; k < kVer; k++) twiceBin.putReal(k);
  }
  BinaryWriter unknownTypeBin(2, 3);
  unknownTypeBin.startKeyword(62, kVer);
  unknownTypeBin.solHeader({5});
  for (int k = 0; k < kVer; k++) unknownTypeBin.putReal(k);
  struct Case {
    const char *label;
    const char *file;
    std::string bytes;
    const char *message;  // %s: the file name
  };
  const Case cases[] = {
      {"Dimension", "d.sol", solHead(2), "Invalid solution dimension 2 should be 3 \nin solution file %s\n"},
      {"VertexCount", "v.sol", solHead() + "SolAtVertices\n10\n1 1\n" + lines(10, "1"),
       "Invalid number of solution  10 should be 125 for SolAtVertices \nin solution file %s\n"},
      {"EdgeCount", "e.sol", solHead() + "SolAtEdges\n1\n1 1\n1\n",
       "Invalid number of solution  1 should be 2 for SolAtEdges \nin solution file %s\n"},
      {"NodeCountOfDegree", "h.sol",
       solHead() + "HOSolAtTrianglesP2\n2\n1 1\n2 5\n" + lines(2, "1 2 3 4 5"),
       "Invalid degree 2 or number of nodes 5 for HOSolAtTrianglesP2 in solution file %s\n"},
      {"DegreeBeyondTen", "h.sol",
       solHead() + "HOSolAtEdgesP1\n2\n1 1\n11 12\n" + lines(2, "1 2 3 4 5 6 7 8 9 10 11 12"),
       "Invalid degree 11 or number of nodes 12 for HOSolAtEdgesP1 in solution file %s\n"},
      {"PositionCount", "p.sol",
       solHead() + "HOSolAtEdgesP2\n2\n1 1\n2 3\n" + lines(2, "1 2 3") +
           "HOSolAtEdgesP2NodesPositions\n2\n1 0\n0 1\n",
       "Invalid number of solution reference nodes  2 should be 3 for "
       "HOSolAtEdgesP2NodesPositions \nin solution file %s\n"},
      {"TruncatedText", "t.sol", solHead() + "SolAtVertices\n125\n1 1\n" + lines(50, "1"),
       "Cannot open solution file %s\n" COUNT_CAUSE},
      {"TruncatedBinary", "t.solb", shortBin.bytes(), "Cannot open solution file %s\n" COUNT_CAUSE},
      {"CutBinary", "c.solb", cut,
       "Cannot open solution file %s\n"
       "a keyword position lies beyond the end of the file (keyword SolAtVertices)\n"},
      {"NotANumber", "t.sol", solHead() + "SolAtVertices\n125\n1 1\n" + lines(124, "1") + "x\n",
       "Cannot read keyword SolAtVertices in solution file %s\n"
       "\"x\" stands at line 130 where a number belongs (keyword SolAtVertices)\n"},
      // A type code outside 1-4, alone, after a known one, in a high-order keyword and in the
      // binary form.
      {"UnknownType", "u.sol", solHead() + "SolAtVertices\n125\n1 7\n" + lines(125, "1"),
       "Invalid type 7 of field 1 for SolAtVertices (1 scalar, 2 vector, 3 symmetric matrix, 4 matrix)\n"
       "in solution file %s\n"},
      {"UnknownSecondType", "u.sol", solHead() + "SolAtTriangles\n2\n2 1 7\n" + lines(2, "5"),
       "Invalid type 7 of field 2 for SolAtTriangles (1 scalar, 2 vector, 3 symmetric matrix, 4 matrix)\n"
       "in solution file %s\n"},
      {"UnknownHighOrderType", "u.sol", solHead() + "HOSolAtEdgesP1\n2\n1 0\n1 2\n" + lines(2, "1 2"),
       "Invalid type 0 of field 1 for HOSolAtEdgesP1 (1 scalar, 2 vector, 3 symmetric matrix, 4 matrix)\n"
       "in solution file %s\n"},
      {"UnknownTypeBinary", "u.solb", unknownTypeBin.finish(),
       "Invalid type 5 of field 1 for SolAtVertices (1 scalar, 2 vector, 3 symmetric matrix, 4 matrix)\n"
       "in solution file %s\n"},
      // A field's header and one line of time stand for one thing each: a second block is
      // refused in both forms.
      {"FieldTwice", "f.sol", solHead() + verField + verField,
       "Cannot open solution file %s\n" REPEAT_CAUSE("SolAtVertices")},
      {"FieldTwiceBinary", "f.solb", twiceBin.finish(), "Cannot open solution file %s\n" REPEAT_CAUSE("SolAtVertices")},
      {"TimeTwice", "f.sol", solHead() + "Time\n0.5\n" + verField + "Time\n0.75\n",
       "Cannot open solution file %s\n" REPEAT_CAUSE("Time")},
      // Two values a line for a scalar: the 126th value, on line 68, stands where End belongs.
      {"MoreValuesThanTheHeaderTakes", "s.sol", solHead() + "SolAtVertices\n125\n1 1\n" + lines(125, "1 2") + "End\n",
       "Cannot read keyword SolAtVertices in solution file %s\n"
       "a number stands at line 68 where the next keyword belongs: the lines hold more values than the keyword "
       "takes (keyword SolAtVertices)\n"},
      {"TypeWrittenAsAFraction", "s.sol", solHead() + "SolAtVertices\n125\n1 1.5\n" + lines(125, "1"),
       "Cannot open solution file %s\n"
       "a real that is not a whole number stands at line 5 where an integer belongs (keyword SolAtVertices)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    MeshHolder m;
    std::string name = m.file(c.file);
    writeFile(name, c.bytes);
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, name.c_str(), &st), 2);
    char expected[512];
    snprintf(expected, sizeof expected, c.message, name.c_str());
    EXPECT_STREQ(st.msg, expected);
  }
}

// The names of a file's fields may come in several blocks of "ReferenceStrings": all of them
// are taken, in both forms; a field's type written as a whole real is read as that type.
TEST(SolutionReaderNames, NamesOfEveryBlockAreTaken) {
  BinaryWriter bin(2, 3);
  bin.startKeyword(64, 2);
  bin.solHeader({1, 1});
  for (double v : {1.0, 2.0, 3.0, 4.0}) bin.putReal(v);
  for (const auto &[kwd, index, name] : {std::tuple<int, int, const char *>{64, 1, "first"}, {64, 2, "second"}}) {
    bin.startKeyword(199, 1);
    bin.putInt(kwd);
    bin.putInt(index);
    bin.putString(name);
  }
  const struct {
    const char *file;
    std::string bytes;
  } cases[] = {
      {"n.sol", solHead() + "ReferenceStrings\n1\n64 1 first\nSolAtTriangles\n2\n2.0 1 1.000e+00\n" +
                    lines(2, "1 2") + "ReferenceStrings\n1\n64 2 second\nEnd\n"},
      {"n.solb", bin.finish()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    MeshHolder m;
    writeFile(m.file(c.file), c.bytes);
    ZubInt_Status st{};
    ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file(c.file).c_str(), &st), 0) << st.msg;
    ASSERT_NE(m.obj->triSol, nullptr);
    ASSERT_NE(m.obj->triSol->next, nullptr);
    EXPECT_STREQ(m.obj->triSol->name, "first");
    EXPECT_STREQ(m.obj->triSol->next->name, "second");
  }
}

TEST(SolutionReaderNames, MissingRecordsAndForeignKeywordsAreReported) {
  MeshHolder m;
  writeFile(m.file("n.sol"),
            solHead() + "SolAtTriangles\n2\n2 1 1\n" + lines(2, "1 2") +
                "ReferenceStrings\n4\n64 2 second\n4 1 skipped\n64 0 zero\n64 5 five\n");
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("n.sol").c_str(), &st), 0) << st.msg;
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_STREQ(m.obj->triSol->name, "");
  EXPECT_STREQ(m.obj->triSol->next->name, "second");
  EXPECT_EQ(out,
            " ERROR: Solution # 0 corresponding to keyword SolAtTriangles (= 64) does not exists\n"
            " ERROR: Solution # 5 corresponding to keyword SolAtTriangles (= 64) does not exists\n");
  EXPECT_EQ(zub_AttachSolutionName(m.obj, 4, 1, "x"), 2);
  EXPECT_EQ(zub_AttachSolutionName(m.obj, 218, 1, "x"), 2);  // no polygon structure
}

// A read that fails part-way leaves the object as it was before the call: no field of the
// failed file stays, the fields read earlier stay as they were, and so do time and iteration.
TEST(SolutionReaderRefuses, AFailedReadLeavesTheObjectAsItWas) {
  const std::string verField = "SolAtVertices\n125\n1 1\n" + lines(125, "7");
  const std::string good = solHead() + "Time\n2.5\n" + verField;
  const std::string damaged[] = {
      // vertex fields, then a triangle keyword with the wrong line count
      solHead() + "Time\n9\nIterations\n4\n" + verField + "SolAtTriangles\n3\n1 1\n" + lines(3, "1"),
      // vertex fields, then an edge field whose values are damaged
      solHead() + verField + "SolAtEdges\n2\n1 1\n1\nx\n",
      // a high-order field, then its node positions of the wrong count
      solHead() + verField + "HOSolAtEdgesP2\n2\n1 1\n2 3\n" + lines(2, "1 2 3") +
          "HOSolAtEdgesP2NodesPositions\n2\n1 0\n0 1\n",
  };
  for (const std::string &bytes : damaged) {
    MeshHolder m;
    writeFile(m.file("g.sol"), good);
    writeFile(m.file("d.sol"), bytes);
    ZubInt_Status st{};
    // Into an object without fields: it stays without.
    EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("d.sol").c_str(), &st), 2);
    EXPECT_EQ(m.obj->verSol, nullptr);
    EXPECT_EQ(m.obj->edgSol, nullptr);
    // Into an object with fields: they stay, unchanged.
    ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("g.sol").c_str(), &st), 0) << st.msg;
    const zub_solution *before = m.obj->verSol;
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("d.sol").c_str(), &st), 2);
    EXPECT_EQ(m.obj->verSol, before);
    EXPECT_EQ(m.obj->verSol->next, nullptr);
    EXPECT_EQ(m.obj->verSol->sol[125], 7.0);
    EXPECT_EQ(m.obj->verSol->tim, 2.5);
    EXPECT_EQ(m.obj->time, 2.5);
    EXPECT_EQ(m.obj->iter, 0);
    EXPECT_EQ(m.obj->triSol, nullptr);
    EXPECT_EQ(m.obj->edgSol, nullptr);
  }
}

TEST(SolutionReader, RereadReplacesFieldsOfTheSameLists) {
  MeshHolder m;
  writeFile(m.file("f.sol"), allSolutionsText());
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("f.sol").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(zub_OpenSolutionLibKmf(m.obj, m.file("f.sol").c_str(), &st), 0) << st.msg;
  expectAllSolutions(m.obj);  // lists hold one file's records, the old ones are released
}

TEST(SolutionReaderArguments, NullsAreRefusedInOrder) {
  MeshHolder m;
  ZubInt_Status st{};
  EXPECT_EQ(zub_OpenSolutionLibKmf(nullptr, "x.sol", &st), 2);
  EXPECT_STREQ(st.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (Solution Name) parameter on input\n");
  EXPECT_EQ(zub_OpenSolutionLibKmf(m.obj, "x.sol", nullptr), 2);
}

}  // namespace
