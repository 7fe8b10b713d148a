// The single-precision variant of the mesh reader and the sub-mesh reader.
#include <gtest/gtest.h>
#include <signal.h>

#include "kmf/kmf.h"
#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

// Frees its object in the destructor, so a test that an ASSERT ends early still releases it.
struct ObjectHolder {
  zub_object *obj = nullptr;
  ObjectHolder() { zub_NewInterface(&obj); }
  ~ObjectHolder() { zub_FreeInterface(&obj); }
};

std::string data(const char *name) { return std::string(ZUB_TEST_DATA) + "/meshlib/" + name; }

// Four vertices, one normal per vertex, a triangle, and keywords the variant leaves out.
std::string tetFile(int version, int normals = 4) {
  // The normals argument changes the Normals block alone; the vertex count stays 4, so any other
  // value gives a file whose two counts disagree.
  std::ostringstream s;
  s << "MeshVersionFormatted " << version << "\nDimension 3\nVertices\n4\n"
    << "0 0 0 1\n1 0 0 2\n0 1 0 3\n0 0 1.5 4\nNormals\n" << normals << "\n";
  // Normal i is (0, 0, i), so a value read back tells which line it came from.
  for (int i = 1; i <= normals; i++) s << "0 0 " << i << "\n";
  s << "Triangles\n1\n1 2 3 8\nCorners\n1\n1\nRidges\n1\n1\nEdges\n1\n1 2 3\n"
    << "NormalAtVertices\n1\n1 1\nBoundaryPolygonHeaders\n1\n1 0\nBoundaryPolygonVertices\n3\n"
    << "1 2 3\n";
  return s.str();
}

TEST(VariantReader, VersionOneKeepsOneNormalPerVertexInSinglePrecision) {
  TempDir dir;
  writeFile(dir.file("t.mesh"), tetFile(1));
  ObjectHolder h;
  ZubInt_Status st{};
  // The name is given without its extension; the next check shows that the reader found t.mesh and
  // reported that name.
  ASSERT_EQ(zub_OpenMeshLibKmfKavra(h.obj, dir.file("t").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(std::string(st.fileName), dir.file("t.mesh"));
  const zub_object *o = h.obj;
  EXPECT_EQ(o->verCrd, nullptr);
  ASSERT_EQ(o->nbrVer, 4);
  // Entities count from 1 with three floats each, so vertex 4 has its z at 3 * 4 + 2 = 14. The
  // value 1.5 is exact in single precision, which allows EXPECT_EQ.
  EXPECT_EQ(o->verCrdFlt[3 * 4 + 2], 1.5f);
  EXPECT_EQ(o->verRef[4], 4);
  EXPECT_EQ(o->norCrd, nullptr);
  ASSERT_EQ(o->nbrNor, 4);
  EXPECT_EQ(o->maxNor, 0);
  EXPECT_EQ(o->norCrdFlt[3 * 3 + 2], 3.0f);
  EXPECT_EQ(o->nbrTri, 1);
  EXPECT_EQ(o->triRef[1], 8);
  EXPECT_EQ(o->nbrEdg, 1);
  // The file does hold Corners, Ridges, NormalAtVertices and polygon keywords, so these zeros and
  // the null polStr show that the reader passes over them.
  EXPECT_EQ(o->nbrCor, 0);
  EXPECT_EQ(o->nbrRid, 0);
  EXPECT_EQ(o->nbrNorAtVer, 0);
  EXPECT_EQ(o->polStr, nullptr);
}

TEST(VariantReader, LaterVersionsAndTwoDimensionsHaveNoNormals) {
  TempDir dir;
  // Apart from the version the file equals that of the previous test, with four normals for four
  // vertices, so the version alone makes the normals drop out.
  writeFile(dir.file("t.mesh"), tetFile(2));
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshLibKmfKavra(h.obj, dir.file("t.mesh").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(h.obj->nbrNor, 0);
  EXPECT_EQ(h.obj->norCrdFlt, nullptr);
  // Reads into the object that still holds the first mesh, with no release between the calls.
  ASSERT_EQ(zub_OpenMeshLibKmfKavra(h.obj, data("square_2d.mesh").c_str(), &st), 0) << st.msg;
  EXPECT_EQ(h.obj->dim, 2);
  EXPECT_EQ(h.obj->verCrdFlt[3 * 3 + 1], 1.0f);
  // A two-dimensional vertex still takes three floats, and its z is set to 0.
  EXPECT_EQ(h.obj->verCrdFlt[3 * 3 + 2], 0.0f);
  EXPECT_EQ(h.obj->nbrNor, 0);
}

TEST(VariantReader, NormalsNotMatchingTheVerticesAreLeftOut) {
  TempDir dir;
  writeFile(dir.file("t.mesh"), tetFile(1, 3));
  ObjectHolder h;
  ZubInt_Status st{};
  testing::internal::CaptureStdout();
  ASSERT_EQ(zub_OpenMeshLibKmfKavra(h.obj, dir.file("t.mesh").c_str(), &st), 0) << st.msg;
  // The whole output is compared, so any further line printed by the reader fails the test.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Warning: 3 normals for 4 vertices are ignored\n");
  EXPECT_EQ(h.obj->nbrNor, 0);
  EXPECT_EQ(h.obj->norCrdFlt, nullptr);
}

TEST(VariantReader, HighOrderNodesInProgramOrderAndBadNodesRefused) {
  ObjectHolder h;
  ZubInt_Status st{};
  ASSERT_EQ(zub_OpenMeshKavra(h.obj, data("p2_triangle_permuted.mesh").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(h.obj->nbrP2Tri, 1);
  const int want[6] = {12, 13, 11, 15, 16, 14};
  // Six nodes per triangle put element 1 at slots 6 to 11.
  for (int j = 0; j < 6; j++) EXPECT_EQ(h.obj->p2TriIdx[6 + j], want[j]);
  TempDir dir;
  writeFile(dir.file("bad.mesh"), "MeshVersionFormatted 2\nDimension 3\nVertices\n1\n0 0 0 0\n"
                                  "Edges\n1\n1 2 0\n");
  EXPECT_EQ(zub_OpenMeshKavra(h.obj, dir.file("bad.mesh").c_str(), &st), 2);
  EXPECT_EQ(std::string(st.msg),
            "Keyword Edges, element 1: vertex 2 is not in [1 1] in mesh file " + dir.file("bad.mesh") + "\n");
  // The refused read leaves no vertices, neither its own nor those of the mesh read before it.
  EXPECT_EQ(h.obj->nbrVer, 0);
}

// The x and reference of vertex i and the y of normal i all equal i, which makes renumbering
// visible. For the range 101 to 200, triangle 1 lies outside, triangle 2 inside, and triangle 3
// has only its first node outside.
std::string pieceFile() {
  std::ostringstream s;
  s << "MeshVersionFormatted 2\nDimension 3\nVertices\n200\n";
  for (int i = 1; i <= 200; i++) s << i << " 0 0 " << i << "\n";
  s << "Normals\n200\n";
  for (int i = 1; i <= 200; i++) s << "0 " << i << " 0\n";
  s << "Triangles\n3\n1 2 3 1\n101 150 200 2\n1 150 200 3\n";
  return s.str();
}

TEST(SubMeshReader, RenumbersTrianglesOntoTheVertexRange) {
  TempDir dir;
  writeFile(dir.file("piece.mesh"), pieceFile());
  int version = 0, dim = 0;
  KmfHandle h = KmfOpenMesh(dir.file("piece.mesh").c_str(), 1, &version, &dim);
  ASSERT_NE(h, 0);
  ObjectHolder o;
  ZubInt_Status st{};
  // Each pair is a first and last line, both included: 101 to 200 gives 100 vertices, and 2 to 2
  // gives one triangle.
  int ver[2] = {101, 200}, tri[2] = {2, 2}, nor[2] = {101, 200};
  ASSERT_EQ(zub_OpenSubMeshLibKmfV1(o.obj, h, ver, tri, nor, &st), 0) << st.msg;
  EXPECT_EQ(o.obj->nbrVer, 100);
  EXPECT_EQ(o.obj->verCrdFlt[3], 101.0f);
  EXPECT_EQ(o.obj->verRef[100], 200);
  ASSERT_EQ(o.obj->nbrTri, 1);
  // File vertex v becomes v - 100, so 101, 150 and 200 turn into 1, 50 and 100.
  EXPECT_EQ(o.obj->triIdx[3], 1);
  EXPECT_EQ(o.obj->triIdx[4], 50);
  EXPECT_EQ(o.obj->triIdx[5], 100);
  EXPECT_EQ(o.obj->triRef[1], 2);
  EXPECT_EQ(o.obj->nbrNor, 100);
  EXPECT_EQ(o.obj->norCrdFlt[3 * 100 + 1], 200.0f);
  // A triangle with a node outside the vertex range is refused.
  int outside[2] = {3, 3};
  // The message uses numbers of the piece: file triangle 3 is its element 1, and file vertex 1
  // becomes 1 - 100 = -99.
  EXPECT_EQ(zub_OpenSubMeshLibKmfV1(o.obj, h, ver, outside, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "Keyword Triangles, element 1: vertex -99 is not in [1 100]\n");
  EXPECT_EQ(o.obj->nbrTri, 0);
  // Lines beyond the keyword are not read as success.
  int beyond[2] = {4, 5};
  EXPECT_EQ(zub_OpenSubMeshLibKmfV1(o.obj, h, ver, beyond, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "Cannot read keyword Triangles in lines 4 to 5\n");
  if (zub_ReadGuardActive()) {
    struct sigaction cur;
    // A null new action only queries: the default handler must be in place again after the calls,
    // the refused ones included.
    sigaction(SIGSEGV, nullptr, &cur);
    EXPECT_EQ(cur.sa_handler, SIG_DFL);
  }
  KmfCloseMesh(h);
}

}  // namespace
