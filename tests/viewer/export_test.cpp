// The mesh of the visible elements, written plain and clean and read back; the values of cut
// volume elements on the cut-face objects.
#include "viewer_fixture.h"

namespace {

// Vertices 1..9 of a 3 x 3 grid with references 10 + i; triangles (7, 2, 9) ref 2, (1, 2, 4)
// ref 1, (5, 6, 8) ref 3; one edge (1, 3) ref 5; one corner at vertex 5.
const char* const kGrid =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n9\n"
    "0 0 11\n1 0 12\n2 0 13\n0 1 14\n1 1 15\n2 1 16\n0 2 17\n1 2 18\n2 2 19\n"
    "Triangles\n3\n7 2 9 2\n1 2 4 1\n5 6 8 3\nEdges\n1\n1 3 5\nCorners\n1\n5\nEnd\n";

struct Written {
  int nbrVer = 0, nbrTri = 0, nbrEdg = 0, nbrCor = 0;
  std::vector<int> tri, triRef, edg, cor, verRef;
  std::vector<double> crd;
};

Written readBack(const std::string& path) {
  Written w;
  zub_object* o = nullptr;
  zub_NewInterface(&o);
  ZubInt_Status st = {};
  testing::internal::CaptureStdout();
  const int r = zub_OpenMesh(o, path.c_str(), &st);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(r, 0) << st.msg;
  int npe = 0;
  auto grab = [&](int typ, int& n, std::vector<int>& nodes, std::vector<int>* refs) {
    int* a = (int*)zub_GetIndicesArray(o, typ, &n, &npe, &st);
    if (a) nodes.assign(a + npe, a + npe * (n + 1));
    int* rf = zub_GetReferenceArray(o, typ, &st);
    if (refs && rf) refs->assign(rf + 1, rf + n + 1);
  };
  grab(5, w.nbrTri, w.tri, &w.triRef);
  grab(3, w.nbrEdg, w.edg, nullptr);
  grab(2, w.nbrCor, w.cor, nullptr);
  zub_GetNumberOfVertices(o, &w.nbrVer, &st);
  w.verRef.assign(o->verRef + 1, o->verRef + w.nbrVer + 1);
  w.crd.assign(o->verCrd + 3, o->verCrd + 3 * (w.nbrVer + 1));
  zub_FreeInterface(&o);
  return w;
}

TEST_F(ViewerTest, VisibleElementsPlainAndClean) {
  const std::string mesh = write("grid.mesh", kGrid);
  load(mesh, "");
  ZubDrawObject* ref1 = viewer->getSceneObject(kDrawTriangle, 1);
  ZubDrawObject* edges = viewer->getSceneObject(kDrawEdge, 5);
  ASSERT_TRUE(ref1 && edges);
  ref1->setVisible(false);
  // Edge groups are shown with the edge display; only the visible flags count.
  edges->setVisible(true);
  ZubInt_Status st = {};
  const std::string plain = dir.path().toStdString() + "/plain.mesh";
  const std::string clean = dir.path().toStdString() + "/clean.mesh";
  testing::internal::CaptureStdout();
  EXPECT_EQ(viewer->zub_WriteVisibleElements(plain.c_str(), &st), 0) << st.msg;
  EXPECT_EQ(viewer->zub_WriteVisibleElementsClean(clean.c_str(), &st), 0) << st.msg;
  testing::internal::GetCapturedStdout();

  // Plain: the groups in reference order, the hidden one left out, vertices unchanged.
  const Written p = readBack(plain);
  EXPECT_EQ(p.nbrVer, 9);
  EXPECT_EQ(p.tri, (std::vector<int>{7, 2, 9, 5, 6, 8}));
  EXPECT_EQ(p.triRef, (std::vector<int>{2, 3}));
  EXPECT_EQ(p.edg, (std::vector<int>{1, 3}));
  EXPECT_EQ(p.cor, (std::vector<int>{5}));

  // Clean: new numbers in order of first use, the corner's vertex renumbered with the rest;
  // vertex 4 (only in the hidden triangle) is gone.
  const Written c = readBack(clean);
  ASSERT_EQ(c.nbrVer, 8);
  EXPECT_EQ(c.tri, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(c.triRef, (std::vector<int>{2, 3}));
  EXPECT_EQ(c.edg, (std::vector<int>{7, 8}));
  EXPECT_EQ(c.cor, (std::vector<int>{4}));
  EXPECT_EQ(c.verRef, (std::vector<int>{17, 12, 19, 15, 16, 18, 11, 13}));
  EXPECT_EQ(c.crd[0], 0.0);
  EXPECT_EQ(c.crd[1], 2.0);
  EXPECT_EQ(c.crd[3 * 6], 0.0);
  EXPECT_EQ(c.crd[3 * 7], 2.0);

  // The viewer's own mesh is untouched.
  int n = 0;
  zub_GetNumberOfEntities(viewer->getObj(), 5, &n, &st);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(ref1->getVisibility());
}

TEST_F(ViewerTest, HiddenEdgeGroupWritesNoEdges) {
  const std::string mesh = write("grid.mesh", kGrid);
  load(mesh, "");
  ZubDrawObject* edges = viewer->getSceneObject(kDrawEdge, 5);
  ASSERT_NE(edges, nullptr);
  edges->setVisible(false);
  viewer->ren.EdgeOn = true;
  ZubInt_Status st = {};
  const std::string out = dir.path().toStdString() + "/noedges.mesh";
  testing::internal::CaptureStdout();
  EXPECT_EQ(viewer->zub_WriteVisibleElements(out.c_str(), &st), 0) << st.msg;
  testing::internal::GetCapturedStdout();
  const Written w = readBack(out);
  EXPECT_EQ(w.nbrEdg, 0);
  EXPECT_EQ(w.nbrTri, 3);
}

TEST_F(ViewerTest, CutTetrahedronValuesOnItsFaces) {
  const std::string mesh = write("tet.mesh",
                                 "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n0 0 0 0\n1 0 0 0\n"
                                 "0 1 0 0\n0 0 1 0\n1 1 1 0\nTetrahedra\n2\n1 2 3 4 7\n2 3 4 5 8\nEnd\n");
  load(mesh, "");
  ZubInt_Status st = {};
  double* q = (double*)std::malloc(3 * sizeof(double));
  q[0] = 0, q[1] = 0.25, q[2] = 0.75;
  zub_SetValues(viewer->getObj(), 8, q, &st);
  // A cut-face object for the degree-1 tetrahedra as the cut display files it (group -1): the
  // plane x + y + z = 0.5 cuts the first tetrahedron only, whose four faces get its value.
  viewer->trackBallRef().setCutPlane(QVector4D(1, 1, 1, -0.5f));
  ZubDrawObject* faces = viewer->makeObject(kDrawCutTriangle, -1);
  ASSERT_NE(faces, nullptr);
  faces->setNbrEnt(4);
  viewer->addObject(faces);
  viewer->addCutDrawTriangle(1, 0, -1, faces);
  testing::internal::CaptureStdout();
  viewer->updateVolumeValues();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("Invalid"), std::string::npos) << out;
  ASSERT_TRUE(viewer->getValueObjects().contains(faces));
  // A plane through both: eight faces for an object of four are refused with both counts.
  viewer->trackBallRef().setCutPlane(QVector4D(1, 0, 0, -0.5f));
  testing::internal::CaptureStdout();
  viewer->updateVolumeValues();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("8 != 4"), std::string::npos);
}

}  // namespace
