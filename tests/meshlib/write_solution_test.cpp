// The solution writer: exact text of small cases, grouping by degree, names, maxima, the
// round trip of fields of every kind and degree, and failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "meshio_allsolutions.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

// Ties one interface object to the scope of a test, so an early return cannot skip
// zub_FreeInterface. The dimension is set by hand because the tests that use this holder load no
// mesh, and it is the number the writer prints after Dimension.
struct ObjectHolder {
  zub_object *obj = nullptr;
  ObjectHolder(int dim = 3) {
    zub_NewInterface(&obj);
    obj->dim = dim;
  }
  ~ObjectHolder() { zub_FreeInterface(&obj); }
};

// A record owning a copy of `values` (entity 0 included).
zub_solution *record(zub_solution *prev, int kind, int nbrEnt, int deg, int nodes,
                     std::initializer_list<double> values, const char *name = "", int ite = 0,
                     double tim = 0) {
  // nullptr starts a new list and an earlier record extends its list. Callers therefore store the
  // first result in the object and can ignore the later ones.
  zub_solution *s = zub_addsol(prev);
  s->own = 1;
  s->dim = 3;
  s->kind = kind;
  s->nbrEnt = nbrEnt;
  s->deg = deg;
  s->nbrNod = nodes;
  s->ite = ite;
  s->tim = tim;
  snprintf(s->name, sizeof s->name, "%s", name);
  // Nothing compares the list length with the counts, so the caller must supply (nbrEnt + 1) *
  // nodes * components values. Two 3D vectors at one node take 9: three fillers for entity 0, then
  // three for each entity.
  s->sol = (double *)malloc(sizeof(double) * values.size());
  std::copy(values.begin(), values.end(), s->sol);
  return s;
}

std::string written(zub_object *o, int solDeg, const char *ext = ".sol", int *rc = nullptr,
                    std::string *msg = nullptr) {
  TempDir dir;
  std::string name = dir.file(std::string("out") + ext);
  // Zeroed so that msg reads as an empty string when the call leaves it alone.
  ZubInt_Status st{};
  int r = zub_WriteSolutionLibKmf(o, name.c_str(), solDeg, &st);
  if (rc) *rc = r;
  if (msg) *msg = st.msg;
  // The returned string is built before dir goes out of scope, so the text outlives the temporary
  // directory.
  return readFile(name);
}

const std::string kHead = "MeshVersionFormatted 2\n\nDimension 3\n";

// The line "2 1 2" announces two fields of kinds 1 and 2. Each entity line then joins its values
// in list order: entity 1 has scalar 1 and vector 10 11 12, giving "1 10 11 12". The leading
// values of entity 0 never reach the file.
TEST(SolutionWriter, GroupsTheFieldsOfAListIntoOneKeyword) {
  ObjectHolder h;
  h.obj->triSol = record(nullptr, 1, 2, 0, 1, {0, 1, 2});
  record(h.obj->triSol, 2, 2, 0, 1, {0, 0, 0, 10, 11, 12, 20, 21, 22});
  EXPECT_EQ(written(h.obj, -1),
            kHead + "\nSolAtTriangles\n2\n2 1 2 \n1 10 11 12 \n2 20 21 22 \n\nEnd\n");
}

// In 3D the third and fourth stored components trade places, so 1 2 3 4 5 6 is written as 1 2 4 3
// 5 6. A 2D matrix has three components and keeps its order.
TEST(SolutionWriter, SymmetricMatrixGoesOutInFileOrder) {
  ObjectHolder h;
  h.obj->verSol = record(nullptr, 3, 1, 0, 1, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(written(h.obj, -1), kHead + "\nSolAtVertices\n1\n1 3 \n1 2 4 3 5 6 \n\nEnd\n");
  ObjectHolder flat(2);
  flat.obj->verSol = record(nullptr, 3, 1, 0, 1, {0, 0, 0, 1, 2, 3});
  // record() sets dim to 3, so the 2D case has to override it on the record as well as on the
  // object.
  flat.obj->verSol->dim = 2;
  EXPECT_EQ(written(flat.obj, -1),
            "MeshVersionFormatted 2\n\nDimension 2\n\nSolAtVertices\n1\n1 3 \n1 2 3 \n\nEnd\n");
}

TEST(SolutionWriter, WritesMaximaAndNamesAfterTheFields) {
  ObjectHolder h;
  h.obj->verSol = record(nullptr, 1, 1, 0, 1, {0, 1}, "", 3, 0.25);
  record(h.obj->verSol, 1, 1, 0, 1, {0, 2}, "b", 7, 0.5);
  h.obj->triSol = record(nullptr, 1, 1, 0, 1, {0, 3}, "t");
  EXPECT_EQ(written(h.obj, -1),
            kHead + "\nSolAtTriangles\n1\n1 1 \n3 \n\nSolAtVertices\n1\n2 1 1 \n1 2 \n"
                    "\nIterations\n7 \n\nTime\n0.5 \n\nReferenceStrings\n2\n62 2 b\n107 1 t\n"
                    "\nEnd\n");
}

// Selector -2 leaves just the plain vertex field, 2 picks the degree 2 field, and -1 takes the
// three of them. Fields of one list with different degrees cannot share a keyword, because the
// "degree nodes" line ("0 1" or "2 6") applies to the whole block.
TEST(SolutionWriter, DegreeSelectorChoosesTheFields) {
  ObjectHolder h;
  h.obj->verSol = record(nullptr, 1, 1, 0, 1, {0, 1});
  h.obj->p2TriSol = record(nullptr, 1, 1, 0, 1, {0, 5});
  record(h.obj->p2TriSol, 1, 1, 2, 6, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(written(h.obj, -2), kHead + "\nSolAtVertices\n1\n1 1 \n1 \n\nEnd\n");
  EXPECT_EQ(written(h.obj, 2),
            kHead + "\nHOSolAtTrianglesP2\n1\n1 1 \n2 6\n1 2 3 4 5 6 \n\nEnd\n");
  EXPECT_EQ(written(h.obj, -1), kHead + "\nSolAtVertices\n1\n1 1 \n1 \n"
                                        "\nHOSolAtTrianglesP2\n1\n1 1 \n0 1\n5 \n"
                                        "\nHOSolAtTrianglesP2\n1\n1 1 \n2 6\n1 2 3 4 5 6 \n\nEnd\n");
  // Starts at a value other than the expected 2, so the check proves that the call set it.
  int rc = 0;
  std::string msg;
  EXPECT_EQ(written(h.obj, -3, ".sol", &rc, &msg), "");
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(msg, "Wrong SolDeg     parameter on input\n");
}

// Two degree 2 fields with 6 and 10 nodes cannot share one "degree nodes" line. The group is
// dropped, but the call still returns 0 and finishes the frame, so the message is the sole sign of
// the omission. An unknown kind under a plain keyword returns 2 instead.
TEST(SolutionWriter, GroupWithDifferentNodeCountsIsNotWritten) {
  ObjectHolder h;
  h.obj->p2TriSol = record(nullptr, 1, 1, 2, 6, {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6});
  record(h.obj->p2TriSol, 1, 1, 2, 10, std::initializer_list<double>(
                                            {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  int rc = -1;
  std::string msg;
  EXPECT_EQ(written(h.obj, -1, ".sol", &rc, &msg), kHead + "\nEnd\n");
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(msg,
            "ERROR : Different number of nodes for solutions of same degree at the same element\n");
}

// A kind the format does not know would be announced as a scalar whose values are missing
// from every line; such a group is refused instead.
TEST(SolutionWriter, UnknownKindIsNotWritten) {
  ObjectHolder h;
  h.obj->triSol = record(nullptr, 7, 1, 0, 1, {0, 1});
  int rc = 0;
  std::string msg;
  EXPECT_EQ(written(h.obj, -1, ".sol", &rc, &msg), "");  // a refused plain keyword ends the call
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(msg, "Invalid solution kind 7 for keyword SolAtTriangles\n");
}

TEST(SolutionWriter, EmptyObjectGivesOnlyTheFrame) {
  ObjectHolder h;
  EXPECT_EQ(written(h.obj, -1), kHead + "\nEnd\n");
}

class SolutionRoundTrip : public ::testing::TestWithParam<const char *> {};

// Reads a solution, writes it, reads that into a second object and writes again. The parameter is
// the extension, which selects the text or the binary form. Both objects load the same mesh before
// their solutions.
TEST_P(SolutionRoundTrip, EveryKindAndDegreeWithNames) {
  TempDir dir;
  writeFile(dir.file("all.meshb"), allKindsBinary(3));
  writeFile(dir.file("in.sol"), allSolutionsText());
  zub_object *o = nullptr, *back = nullptr;
  zub_NewInterface(&o);
  zub_NewInterface(&back);
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(o, dir.file("all.meshb").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(zub_OpenMeshLibKmf(back, dir.file("all.meshb").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(zub_OpenSolutionLibKmf(o, dir.file("in.sol").c_str(), &st), 0) << st.msg;
  std::string a = dir.file(std::string("a") + GetParam());
  std::string b = dir.file(std::string("b") + GetParam());
  ASSERT_EQ(zub_WriteSolutionLibKmf(o, a.c_str(), -1, &st), 0) << st.msg;
  ASSERT_EQ(zub_OpenSolutionLibKmf(back, a.c_str(), &st), 0) << st.msg;
  expectAllSolutions(back);  // names come back without an added blank
  ASSERT_EQ(zub_WriteSolutionLibKmf(back, b.c_str(), -1, &st), 0) << st.msg;
  // Equal bytes after the second pass show that reading and writing again changes nothing,
  // including details that expectAllSolutions does not look at.
  EXPECT_EQ(readFile(a), readFile(b));
  zub_FreeInterface(&o);
  zub_FreeInterface(&back);
}

INSTANTIATE_TEST_SUITE_P(Forms, SolutionRoundTrip, ::testing::Values(".sol", ".solb"));

// Types 1 and 2 need 1 + 3 values per line, so three entities use the 12 values. Unlike the arrays
// given to record(), this one has no filler for an entity 0: the first line starts at values[0].
TEST(SolutionWriterFromArray, WritesLinesOfTheGivenLayout) {
  TempDir dir;
  std::string name = dir.file("arr.sol");
  int types[] = {1, 2};
  double values[12];
  for (int i = 0; i < 12; i++) values[i] = i;
  ZubInt_Status st{};
  ASSERT_EQ(zub_WriteSolutionLibKmfFromArray(name.c_str(), 3, 2, types, 62, 3, 0, 0, 1, values,
                                             &st),
            0)
      << st.msg;
  EXPECT_EQ(readFile(name), kHead + "\nSolAtVertices\n3\n2 1 2 \n0 1 2 3 \n4 5 6 7 \n8 9 10 11 \n"
                                    "\nEnd\n");
  EXPECT_EQ(zub_WriteSolutionLibKmfFromArray(name.c_str(), 3, 2, nullptr, 62, 3, 0, 0, 1, values,
                                             &st),
            2);
  EXPECT_STREQ(st.msg, "NULL (SolTyp)    parameter on input\n");
}

TEST(SolutionWriterFailure, FailedWriteKeepsExistingFile) {
  TempDir dir;
  std::string name = dir.file("keep.solb");
  writeFile(name, "previous content");
  // The file size limit applies to a whole process, so it is lowered in a child and the test
  // runner keeps its own.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal kills the process when the limit is passed. Ignored, it lets the
    // write fail with an error that the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    o->dim = 3;
    zub_solution *s = zub_addsol(nullptr);
    s->own = 1;
    s->dim = 3;
    s->kind = 1;
    s->nbrEnt = 2000;
    s->nbrNod = 1;
    // 2000 scalars plus the one for entity 0. The data alone is 16000 bytes as doubles, well past
    // the 4096 byte limit.
    s->sol = (double *)calloc(2001, sizeof(double));
    o->verSol = s;
    ZubInt_Status st{};
    int rc = zub_WriteSolutionLibKmf(o, name.c_str(), -1, &st);
    // A failed expectation in the child would not reach the parent, so the result travels in the
    // exit code: 0 for the expected failure, 20 if the write succeeded, 22 if the message lacks
    // the file name. _exit also skips the exit handlers inherited from the test runner.
    _exit(rc == 2 && strstr(st.msg, "keep.solb") ? 0 : 20 + rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(name), "previous content");
}

TEST(SolutionWriterFailure, MissingDirectoryIsReported) {
  ObjectHolder h;
  ZubInt_Status st{};
  EXPECT_EQ(zub_WriteSolutionLibKmf(h.obj, "/nonexistent-dir/x.sol", -1, &st), 2);
  EXPECT_STREQ(st.msg, "Cannot open solution file /nonexistent-dir/x.sol\n"
                       "the file cannot be created: No such file or directory\n");
}

}  // namespace
