// The file dispatch: CGNS names by substring, everything else to the mesh-file readers;
// results and messages are the callee's.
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
  struct Case {
    std::string name;
    int rc;
    std::string message;  // empty: not checked; else the message's first line(s): a CGNS
                          // reader gives its cause on the next line
  };
  const Case cases[] = {
      // The mesh file itself would read: the substring sends it to the CGNS entry.
      {dir.file("run.cgns/a.meshb"), 2, "Cannot open mesh file " + dir.file("run.cgns/a.meshb") + "\n"},
      {dir.file("x.hdf5"), 2, "Cannot open mesh file " + dir.file("x.hdf5") + "\n"},
      {dir.file("x.cgns"), 2, "Cannot open mesh file " + dir.file("x.cgns") + "\n"},
      // Capitals are not CGNS: the mesh-file reader tries its extensions.
      {dir.file("x.CGNS"), 2,
       "Cannot open mesh file " + dir.file("x.CGNS") + ", " + dir.file("x.CGNS") + ".meshb or " +
           dir.file("x.CGNS") + ".mesh\nthe file cannot be opened: No such file or directory\n"},
      {dir.file("a"), 0, ""},
  };
  for (const Case &c : cases) {
    ObjectHolder h;
    ZubInt_Status st{};
    EXPECT_EQ(zub_OpenMesh(h.obj, c.name.c_str(), &st), c.rc) << c.name;
    if (!c.message.empty()) {
      EXPECT_EQ(std::string(st.msg).substr(0, c.message.size()), c.message);
    }
    if (c.rc == 0) {
      EXPECT_EQ(std::string(st.fileName), dir.file("a.meshb"));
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
