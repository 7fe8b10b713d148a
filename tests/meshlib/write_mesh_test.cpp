// The mesh writer: exact text output, ordering keywords, write -> read -> write identity in
// both forms, and failures that report and keep an existing file.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstring>

#include "kmf/kmf.h"
#include "meshio_allkinds.h"
#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"
#include "tests/common/polygon_mesh.h"

using namespace meshio_test;

namespace {

struct ObjectHolder {
  zub_object *obj = nullptr;
  ObjectHolder() { zub_NewInterface(&obj); }
  ~ObjectHolder() { zub_FreeInterface(&obj); }
};

template <typename T>
T *filled(std::initializer_list<T> values) {
  T *p = (T *)malloc(sizeof(T) * values.size());
  std::copy(values.begin(), values.end(), p);
  return p;
}

// Three vertices and one degree-1 triangle, built by hand.
void oneTriangle(zub_object *o, int dim) {
  o->dim = dim;
  o->nbrVer = 3;
  o->verCrd = filled<double>({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0});
  o->verRef = filled<int>({0, 1, 2, 3});
  o->nbrTri = 1;
  o->triIdx = filled<int>({0, 0, 0, 1, 2, 3});
  o->triRef = filled<int>({0, 7});
}

int count(const std::string &text, const std::string &word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

// Degree-1 keywords carry no ordering: their nodes are the element's vertices in the format's
// order, and readers of the text form such as meshio refuse the ordering keywords.
TEST(MeshWriter, WritesDegreeOneTrianglesWithoutOrderingExactly) {
  TempDir dir;
  ObjectHolder h;
  oneTriangle(h.obj, 3);
  ZubInt_Status st{};
  std::string name = dir.file("tri.mesh");
  ASSERT_EQ(zub_WriteMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  EXPECT_EQ(std::string(st.fileName), name);
  EXPECT_EQ(readFile(name),
            "MeshVersionFormatted 2\n\nDimension 3\n\nVertices\n3\n0 0 0 1\n1 0 0 2\n0 1 0 3\n"
            "\nTriangles\n1\n1 2 3 7\n\nEnd\n");
}

// In both forms: no ordering after a degree-1 keyword, the program's rows after every
// high-order one, each once.
TEST(MeshWriter, OrderingsFollowTheHighOrderKeywordsOnly) {
  TempDir dir;
  writeFile(dir.file("in.meshb"), allKindsBinary(2));
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, dir.file("in.meshb").c_str(), &st), 0) << st.msg;
  for (const char *out : {"a.mesh", "a.meshb"}) {
    SCOPED_TRACE(out);
    const std::string name = dir.file(out);
    ASSERT_EQ(zub_WriteMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
    int version, dim;
    const KmfHandle f = KmfOpenMesh(name.c_str(), KmfRead, &version, &dim);
    ASSERT_NE(f, 0) << KmfErrorText();
    for (int code = KmfEdgesP2Ordering; code <= KmfHexahedraQ4Ordering; code++) {
      const std::string kwd = KmfKwdFmt[code][0];
      const bool degreeOne = kwd.find("P1Ordering") != std::string::npos || kwd.find("Q1Ordering") != std::string::npos;
      EXPECT_EQ(KmfStatKwd(f, code) == 0, degreeOne) << kwd;
    }
    KmfCloseMesh(f);
    if (name.back() == 'h') {
      const std::string text = readFile(name);
      EXPECT_EQ(count(text, "1Ordering"), 0);
      EXPECT_NE(text.find("\nTrianglesP2\n2\n"), std::string::npos);
      EXPECT_EQ(count(text, "\nTrianglesP2Ordering\n6\n"), 1);
    }
  }
}

// Normal-at-vertex links without edges, then with one: no ordering keyword in either file.
TEST(MeshWriter, EdgesAreWrittenWithoutOrdering) {
  TempDir dir;
  ObjectHolder h;
  oneTriangle(h.obj, 3);
  h.obj->nbrNorAtVer = 1;
  h.obj->norAtVer = filled<int>({0, 0, 1, 1});
  h.obj->nbrNor = 1;
  h.obj->norCrd = filled<double>({0, 0, 0, 0, 0, 1});
  ZubInt_Status st{};
  std::string name = dir.file("links.mesh");
  ASSERT_EQ(zub_WriteMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  EXPECT_EQ(count(readFile(name), "Ordering"), 0);
  h.obj->nbrEdg = 1;
  h.obj->edgIdx = filled<int>({0, 0, 1, 2});
  h.obj->edgRef = filled<int>({0, 4});
  ASSERT_EQ(zub_WriteMeshLibKmf(h.obj, name.c_str(), &st), 0) << st.msg;
  std::string text = readFile(name);
  EXPECT_EQ(count(text, "Ordering"), 0);
  EXPECT_NE(text.find("\nEdges\n1\n1 2 4\n\nNormals\n"), std::string::npos);
}

class RoundTrip : public ::testing::TestWithParam<const char *> {};

// Every kind and degree: the file written reads back to the same mesh and writes again to
// the same bytes.
TEST_P(RoundTrip, WriteReadWriteIsByteIdentical) {
  TempDir dir;
  writeFile(dir.file("in.meshb"), allKindsBinary(2));
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmf(h.obj, dir.file("in.meshb").c_str(), &st), 0) << st.msg;
  std::string a = dir.file(std::string("a") + GetParam());
  std::string b = dir.file(std::string("b") + GetParam());
  ASSERT_EQ(zub_WriteMeshLibKmf(h.obj, a.c_str(), &st), 0) << st.msg;
  ObjectHolder back;
  ASSERT_EQ(zub_OpenMeshLibKmf(back.obj, a.c_str(), &st), 0) << st.msg;
  expectAllKinds(back.obj);
  ASSERT_EQ(zub_WriteMeshLibKmf(back.obj, b.c_str(), &st), 0) << st.msg;
  EXPECT_EQ(readFile(a), readFile(b));
  if (std::string(GetParam()) == ".mesh") {
    std::string text = readFile(a);
    for (const KindSpec &k : allKinds())
      EXPECT_EQ(count(text, std::string("\n") + k.name + "\n2\n"), 1) << k.name;
    EXPECT_NE(text.find("\nHexahedraQ2Ordering\n27\n0 0 0\n2 0 0\n2 2 0\n"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, RoundTrip, ::testing::Values(".mesh", ".meshb"));

// A file that cannot be opened for writing is named with the cause on the next line, and
// nothing is left where it would have been.
TEST(MeshWriterFailure, OpenFailuresNameTheFileAndTheirCause) {
  TempDir dir;
  struct Case {
    std::string name;
    int dim;
    const char *cause;
  } cases[] = {
      {dir.file("empty.mesh"), 0, "the dimension asked for is neither 2 nor 3"},
      {"/nonexistent-dir/x.mesh", 3, "the file cannot be created: No such file or directory"},
  };
  for (const Case &c : cases) {
    ObjectHolder h;
    if (c.dim) oneTriangle(h.obj, c.dim);
    ZubInt_Status st{};
    EXPECT_EQ(zub_WriteMeshLibKmf(h.obj, c.name.c_str(), &st), 2) << c.cause;
    EXPECT_EQ(std::string(st.msg), "Cannot open mesh file " + c.name + "\n" + c.cause + "\n");
    EXPECT_FALSE(fileExists(c.name)) << c.cause;
  }
  DIR *d = opendir(dir.file("").c_str());
  ASSERT_NE(d, nullptr);
  int entries = 0;
  while (dirent *e = readdir(d)) entries += e->d_name[0] != '.';
  closedir(d);
  EXPECT_EQ(entries, 0) << "a temporary was left behind";
}

// A write that fails part-way (here: the file-size limit of the process) returns 2 and leaves
// the existing file as it was, with no temporary left behind.
TEST(MeshWriterFailure, FailedWriteKeepsExistingFile) {
  TempDir dir;
  std::string name = dir.file("keep.meshb");
  writeFile(name, "previous content");
  writeFile(dir.file("in.meshb"), allKindsBinary(3));
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    ZubInt_Status st{};
    if (zub_OpenMeshLibKmf(o, dir.file("in.meshb").c_str(), &st) != 0) _exit(10);
    int rc = zub_WriteMeshLibKmf(o, name.c_str(), &st);
    bool named = strstr(st.msg, "keep.meshb") != nullptr;
    _exit(rc == 2 && named ? 0 : 20 + rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readFile(name), "previous content");
  int files = 0;
  DIR *d = opendir(dir.path().c_str());
  while (dirent *e = readdir(d))
    if (e->d_name[0] != '.') files++;
  closedir(d);
  EXPECT_EQ(files, 2);  // in.meshb and keep.meshb only
}

TEST(MeshWriter, IndependentTetrahedraAsText) {
  TempDir dir;
  std::string name = dir.file("tets.mesh");
  double pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0.5}};
  double(*crd)[3] = pts;
  int n = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_WriteMeshLibKmf3DOfDeg1FromCrd(name.c_str(), &n, &crd), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "write mesh: " + name + "\n");
  EXPECT_EQ(readFile(name),
            "MeshVersionFormatted 2\n  \nDimension\n3\n\nVertices \n4 \n0 0 0 1 \n1 0 0 1 \n"
            "0 1 0 1 \n0 0 0.5 1 \n\nTetrahedra \n1 \n1 2 3 4 1  \n\nEnd \n\n");
}


// The polygons, the polyhedra and the lists beside the elements, read from each version and
// form, written in either form and read again: every number, reference and value back.
TEST(MeshWriter, PolygonsAndTheListsBesideTheElementsComeBackFromEveryForm) {
  const polytest::PolyMesh cubes = polytest::twoCubes();
  const std::string expected = polytest::describe(cubes);
  for (int version = 2; version <= 4; version++)
    for (bool binaryIn : {false, true})
      for (const char *out : {"out.mesh", "out.meshb"}) {
        SCOPED_TRACE("version " + std::to_string(version) + (binaryIn ? " binary to " : " text to ") + out);
        TempDir dir;
        polytest::writeFiles(dir.file("in"), cubes, version, binaryIn);
        ObjectHolder h;
        ZubInt_Status st{};
        ASSERT_EQ(zub_OpenMesh(h.obj, dir.file(binaryIn ? "in.meshb" : "in.mesh").c_str(), &st), 0) << st.msg;
        ASSERT_EQ(zub_OpenSolution(h.obj, dir.file(binaryIn ? "in.solb" : "in.sol").c_str(), &st), 0) << st.msg;
        EXPECT_EQ(polytest::describe(polytest::fromObject(h.obj)), expected);
        const bool binaryOut = std::string(out).find(".meshb") != std::string::npos;
        const std::string mesh = dir.file(out), fields = dir.file(binaryOut ? "out.solb" : "out.sol");
        ASSERT_EQ(zub_WriteMesh(h.obj, mesh.c_str(), &st), 0) << st.msg;
        ASSERT_EQ(zub_WriteSolution(h.obj, fields.c_str(), -1, &st), 0) << st.msg;
        EXPECT_EQ(polytest::describe(polytest::readBack(mesh, fields)), expected);
        // Text outputs are headed 2, which every reader of the text form takes; binary ones
        // keep version 3 (its code word 1, then 3).
        for (const std::string &file : {mesh, fields}) {
          const std::string bytes = readFile(file);
          if (binaryOut) {
            ASSERT_GE(bytes.size(), 8u);
            int32_t words[2];
            std::memcpy(words, bytes.data(), sizeof words);
            EXPECT_EQ(words[0], 1) << file;
            EXPECT_EQ(words[1], 3) << file;
          } else {
            EXPECT_EQ(bytes.compare(0, 24, "MeshVersionFormatted 2\n\n"), 0) << file << "\n" << bytes.substr(0, 40);
          }
        }
      }
}

// The keywords of the lists in the text form, as the format's table gives their lines: one
// number, a pair, or dimension reals; a header a first position and a reference.
TEST(MeshWriter, WritesTheListsUnderTheirKeywords) {
  TempDir dir;
  polytest::PolyMesh cubes = polytest::twoCubes();
  polytest::writeFiles(dir.file("in"), cubes, 2, false, false);
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMesh(h.obj, dir.file("in.mesh").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(zub_WriteMesh(h.obj, dir.file("out.mesh").c_str(), &st), 0) << st.msg;
  const std::string text = readFile(dir.file("out.mesh"));
  for (const char *block : {"\nRequiredVertices\n3\n1\n12\n6\n", "\nRequiredEdges\n2\n1\n3\n",
                            "\nTangents\n3\n1 0 0\n0 0.5 0\n0 0 -1\n", "\nTangentAtVertices\n3\n2 1\n6 2\n6 3\n",
                            "\nBoundaryPolygonHeaders\n10\n1 1\n5 2\n", "\nInnerPolygonHeaders\n11\n1 101\n5 102\n",
                            "\nPolyhedraHeaders\n2\n1 7\n7 8\n", "\nPolyhedraFaces\n12\n1\n2\n3\n4\n5\n6\n-2\n7\n"})
    EXPECT_NE(text.find(block), std::string::npos) << block << "\n" << text;
  EXPECT_EQ(count(text, "\nBoundaryPolygonVertices\n40\n"), 1);
  EXPECT_EQ(count(text, "\nInnerPolygonVertices\n44\n"), 1);
}

}  // namespace
