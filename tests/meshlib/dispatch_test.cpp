// The file dispatch: CGNS names by a substring of the file's own name, everything else to the
// mesh-file readers; results and messages are the callee's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "meshio_allkinds.h"
#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

struct ObjectHolder {
  zub_object *obj = nullptr;
  ObjectHolder() { zub_NewInterface(&obj); }
  ~ObjectHolder() { zub_FreeInterface(&obj); }
};

TEST(Dispatch, MeshNamesGoToTheirReader) {
  TempDir dir;
  mkdir(dir.file("run.cgns").c_str(), 0700);
  writeFile(dir.file("run.cgns/a.meshb"), allKindsBinary(3));
  writeFile(dir.file("a.meshb"), allKindsBinary(3));
  mkdir(dir.file("run.meshes").c_str(), 0700);
  writeFile(dir.file("run.meshes/b.meshb"), allKindsBinary(3));
  struct Case {
    std::string name;
    int rc;
    std::string message;  // empty: not checked; else the message's first line(s): a CGNS
                          // reader gives its cause on the next line
    std::string opened = "";  // the file read, for rc 0
  };
  const Case cases[] = {
      // The test looks at the file's own name: a folder named run.cgns holds mesh files.
      {dir.file("run.cgns/a.meshb"), 0, "", dir.file("run.cgns/a.meshb")},
      {dir.file("x.hdf5"), 2, "Cannot open mesh file " + dir.file("x.hdf5") + "\n"},
      {dir.file("x.cgns"), 2, "Cannot open mesh file " + dir.file("x.cgns") + "\n"},
      // Capitals are not CGNS: the mesh-file reader tries its extensions.
      {dir.file("x.CGNS"), 2,
       "Cannot open mesh file " + dir.file("x.CGNS") + ", " + dir.file("x.CGNS") + ".meshb or " +
           dir.file("x.CGNS") + ".mesh\nthe file cannot be opened: No such file or directory\n"},
      {dir.file("a"), 0, "", dir.file("a.meshb")},
      // Nor does a folder named run.meshes keep a name from being tried with the extensions.
      {dir.file("run.meshes/b"), 0, "", dir.file("run.meshes/b.meshb")},
  };
  for (const Case &c : cases) {
    ObjectHolder h;
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenMesh(h.obj, c.name.c_str(), &st), c.rc) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(std::string(st.msg).substr(0, c.message.size()), c.message);
    }
    if (c.rc == 0) {
      EXPECT_EQ(std::string(st.fileName), c.opened);
    }
  }
}

TEST(Dispatch, SolutionNamesGoToTheirReader) {
  ObjectHolder h;
  h.obj->dim = 3;
  ZubInt_Status st{};
  EXPECT_EQ(zub_OpenSolution(h.obj, "/nonexistent/f.cgns", &st), 2);
  EXPECT_EQ(std::string(st.msg).substr(0, 35), "  unable to open CGNS solution file");
  EXPECT_EQ(zub_OpenSolution(h.obj, "/nonexistent/f.sol", &st), 2);
  EXPECT_STREQ(st.msg, "Cannot open solution file /nonexistent/f.sol\n"
                       "the file cannot be opened: No such file or directory\n");
}

// The field file of a mesh is found from the mesh's own name, in its own folder: a field file
// of four values one folder up, named from the folder, is never taken for it.
TEST(Dispatch, FieldsAreFoundFromTheMeshsOwnName) {
  TempDir dir;
  mkdir(dir.file("case.meshes").c_str(), 0700);
  const char *tetrahedron =
      "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 1\n1 0 0 1\n0 1 0 1\n0 0 1 1\n"
      "Tetrahedra\n1\n1 2 3 4 1\nEnd\n";
  auto field = [](int first) {
    std::string text = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n4\n1 1\n";
    for (int v = 0; v < 4; v++) text += std::to_string(first + v) + "\n";
    return text + "End\n";
  };
  writeFile(dir.file("case.meshes/wing.mesh"), tetrahedron);
  writeFile(dir.file("case.meshes/wing.sol"), field(1));
  writeFile(dir.file("case.sol"), field(100));
  for (const std::string name : {"case.meshes/wing.mesh", "case.meshes/wing.sol", "case.meshes/wing"}) {
    SCOPED_TRACE(name);
    ObjectHolder h;
    ZubInt_Status st{};
    ASSERT_EQ(zub_OpenMesh(h.obj, dir.file("case.meshes/wing.mesh").c_str(), &st), 0) << st.msg;
    ASSERT_EQ(zub_OpenSolution(h.obj, dir.file(name).c_str(), &st), 0) << st.msg;
    EXPECT_EQ(std::string(st.fileName), dir.file("case.meshes/wing.sol"));
    ASSERT_NE(h.obj->verSol, nullptr);
    EXPECT_EQ(h.obj->verSol->sol[1], 1.0);
  }
}

// The form of a file follows from its own name: a field file out.solb written in a folder
// x.mesh.d is binary, and out.sol in x.meshb.d is text; both read back.
TEST(Dispatch, TheFormFollowsTheFilesOwnName) {
  TempDir dir;
  int types[] = {1};
  double values[] = {0, 4.5};
  for (const std::string name : {"x.mesh.d/out.solb", "x.meshb.d/out.sol"}) {
    SCOPED_TRACE(name);
    mkdir(dir.file(name.substr(0, name.find('/'))).c_str(), 0700);
    ZubInt_Status st{};
    ASSERT_EQ(zub_WriteSolutionFromArray(dir.file(name).c_str(), 3, 1, types, 62, 1, 0, 0, 1, values + 1, &st), 0)
        << st.msg;
    const bool text = readFile(dir.file(name)).rfind("MeshVersionFormatted", 0) == 0;
    EXPECT_EQ(text, name.back() == 'l');
    ObjectHolder h;
    h.obj->dim = 3;
    h.obj->nbrVer = 1;
    ASSERT_EQ(zub_OpenSolution(h.obj, dir.file(name).c_str(), &st), 0) << st.msg;
    ASSERT_NE(h.obj->verSol, nullptr);
    EXPECT_EQ(h.obj->verSol->sol[1], 4.5);
  }
}

TEST(Dispatch, WritersReturnTheirCalleesResult) {
  TempDir dir;
  ObjectHolder h;
  ZubInt_Status st{};
  std::string name = dir.file("w.mesh");
  EXPECT_EQ(zub_WriteMesh(h.obj, name.c_str(), &st), 2);  // dimension 0
  EXPECT_EQ(std::string(st.msg), "Cannot open mesh file " + name +
                                     "\nthe dimension asked for is neither 2 nor 3\n");
  h.obj->dim = 3;
  EXPECT_EQ(zub_WriteMesh(h.obj, name.c_str(), &st), 0);
  EXPECT_EQ(zub_WriteSolution(h.obj, dir.file("w.sol").c_str(), -3, &st), 2);
  EXPECT_STREQ(st.msg, "Wrong SolDeg     parameter on input\n");
  int types[] = {1};
  double values[] = {4.5};
  EXPECT_EQ(zub_WriteSolutionFromArray(dir.file("w.sol").c_str(), 3, 1, types, 62, 1, 0, 0, 1,
                                       values, &st),
            0);
  EXPECT_EQ(readFile(dir.file("w.sol")),
            "MeshVersionFormatted 2\n\nDimension 3\n\nSolAtVertices\n1\n1 1 \n4.5 \n\nEnd\n");
}

}  // namespace
