// Surfaces derived from the volume elements: isosurfaces, user capping planes and their keys,
// the surface reconstruction, the all-faces view, shown element subsets, the mini-mesh, the
// shrink rebuild, edge visibility, and the polyhedra the cut plane crosses.
#include <QImage>
#include <QQuaternion>
#include <set>

#include "kmf/kmf.h"
#include "tests/common/polyhedral_cube.h"

#include "viewer_fixture.h"

namespace {

int refOne(int, int, int, int) { return 1; }
int refByParity(int, int, int, int e) { return 1 + e % 2; }
int refByCellX(int i, int, int, int) { return 1 + i; }
double fieldX(double x, double, double) { return x; }
double fieldZ(double, double, double z) { return z; }

// Group object (list group -1 - slot) of a user-cut list, degree 1, volume position 0.
ZubDrawObject* userGroup(const QMap<int, ZubDrawObject*>& table, int slot) {
  return table.value((-1 - slot) * 16 + 4 + 0, nullptr);
}

std::vector<int> refsOf(ZubDrawObject* group) {
  std::vector<int> r;
  for (int j = 0; group && j < group->getNbrObjects(); j++)
    r.push_back(group->getObjectsList()[j]->getRef());
  return r;
}

// Faces of the per-reference objects of a group; their ranges follow each other.
int rangesOf(ZubDrawObject* group) {
  int offset = 0;
  for (int j = 0; group && j < group->getNbrObjects(); j++) {
    ZubDrawObject* o = group->getObjectsList()[j];
    EXPECT_EQ(o->getOffset(), offset) << j;
    offset += o->getNbrEnt();
  }
  return offset;
}

const char* const kTwoTetrahedra =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n1 1 1 0\n"
    "Tetrahedra\n2\n1 2 3 4 1\n2 3 4 5 2\nEnd\n";

}  // namespace

class DerivedTest : public ViewerTest {
 protected:
  // The scene built again from the loaded mesh (after the settings of the derived surfaces
  // were given); its console output.
  std::string rebuild() {
    zub_object* obj = viewer->getObj();
    testing::internal::CaptureStdout();
    viewer->freeScene();
    viewer->displayObject(obj, false);
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(DerivedTest, IsosurfacesOfALinearFieldCutTheCubeLikePlanes) {
  // f = x on the six Kuhn tetrahedra of the unit cube: every isovalue inside (0, 1) meets
  // four tetrahedra in a triangle and two in a quadrilateral (two triangles): 8 triangles.
  const double iso[3] = {0.5, 0.25, 2.0};
  load(write("cube.mesh", cubeMesh(false, 1, 1, 1, refOne)),
       write("cube.sol", cubeVertexField(1, 1, 1, fieldX)));
  viewer->setIsosurfaces(3, iso);
  const std::string out = rebuild();
  for (int slot : {2, 3}) {
    ZubDrawObject* group = userGroup(viewer->usrCutTriObjects, slot);
    ASSERT_NE(group, nullptr) << slot;
    EXPECT_EQ(group->getTyp(), kDrawUsrCutTriangle);
    EXPECT_EQ(group->getNbrEnt(), 8);
    EXPECT_EQ(refsOf(group), std::vector<int>({1}));
    EXPECT_NE(viewer->solutionObjects.value(group, nullptr), nullptr);
  }
  EXPECT_EQ(userGroup(viewer->usrCutTriObjects, 4), nullptr);  // outside the field's range
  EXPECT_TRUE(inOrder(out, {"Isosurface   5.0000000e-01:               8 triangles \n",
                            "Isosurface   2.5000000e-01:               8 triangles \n"}));
  EXPECT_EQ(out.find("Isosurface   2.0000000e+00"), std::string::npos);
}

TEST_F(DerivedTest, UserCappingPlanesKeepTheirObjectsApartAcrossFieldChanges) {
  // Three cells along x with references 1, 2, 3. Plane z = 0.5 crosses the three cells,
  // plane x + z = 0.5 the first two: per plane index and reference, an object of its own.
  const double planes[8] = {0, 0, 1, -0.5, 1, 0, 1, -0.5};
  load(write("cells.mesh", cubeMesh(false, 3, 1, 1, refByCellX)),
       write("cells.sol", cubeVertexField(3, 1, 1, fieldZ)));
  viewer->setUserPlanes(0, nullptr, 2, planes);
  rebuild();
  auto check = [&]() {
    ZubDrawObject* a = userGroup(viewer->usrCutTriObjects, 2);
    ZubDrawObject* b = userGroup(viewer->usrCutTriObjects, 3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(refsOf(a), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(refsOf(b), std::vector<int>({1, 2}));
    // Each cell of the cube cut at z = 0.5 gives 8 triangles.
    EXPECT_EQ(rangesOf(a), 24);
    EXPECT_EQ(a->getNbrEnt(), 24);
    EXPECT_EQ(rangesOf(b), b->getNbrEnt());
    std::set<ZubDrawObject*> perRef;
    for (ZubDrawObject* g : {a, b})
      for (int j = 0; j < g->getNbrObjects(); j++) perRef.insert(g->getObjectsList()[j]);
    EXPECT_EQ(perRef.size(), 5u);
    std::set<ZubDrawObject*> filed(viewer->usrCutTriObjects.begin(),
                                   viewer->usrCutTriObjects.end());
    EXPECT_EQ(filed.size(), (size_t)viewer->usrCutTriObjects.size());
  };
  check();
  const int owned = viewer->ownedObjectCount();
  viewer->updateSolution(0);
  check();
  EXPECT_EQ(viewer->ownedObjectCount(), owned);
}

// A capping plane of the parameter file on the layer degree-1 tetrahedra share with P2 prisms
// over them, which these planes do not cap: the tetrahedra give the layer's faces, two
// triangles a cell, whichever side the normal keeps.
TEST_F(DerivedTest, UserCappingPlanesCapTheLayerWhereTheOtherKindIsNotCapped) {
  load(write("meeting.mesh", meetingKinds(2, 1, TopKind::P2Prisms, 1)), "");
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    const double plane[4] = {0, 0, sign, -sign};
    viewer->setUserPlanes(0, nullptr, 1, plane);
    rebuild();
    ZubDrawObject* cap = userGroup(viewer->usrCutTriObjects, 2);
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(refsOf(cap), std::vector<int>({1}));
    // Tetrahedra touching the layer at an edge or a vertex add faces of no area.
    EXPECT_GE(cap->getNbrEnt(), 8);
  }
}

TEST_F(DerivedTest, SurfaceReconstructionOfOneTetrahedron) {
  const char* mesh =
      "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
      "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\nTetrahedra\n1\n1 2 3 4 5\nEnd\n";
  zub_object* obj = nullptr;
  load(write("tet.mesh", mesh), "", &obj);
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(viewer->srfTriObjects.isEmpty());
  viewer->setCheckSurfOn(1);
  viewer->freeScene();
  viewer->setCheckSurfOn(1);
  testing::internal::CaptureStdout();
  viewer->displayObject(obj, false);
  testing::internal::GetCapturedStdout();
  ZubDrawObject* group = viewer->srfTriObjects.value(-16 + 4 + 0, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getTyp(), kDrawSrfTriangle);
  EXPECT_EQ(group->getNbrEnt(), 4);
  EXPECT_EQ(refsOf(group), std::vector<int>({5}));
  // Handed back: the four faces of tetrahedron 1, each three of its four vertices.
  int n = 0, *nodes = nullptr, (*parents)[3] = nullptr;
  ASSERT_EQ(viewer->getSurfaceFromVolumeData(group, &n, &nodes, &parents), 1);
  ASSERT_EQ(n, 4);
  std::set<std::set<int>> faces;
  for (int f = 0; f < n; f++) {
    EXPECT_EQ(parents[f][0], EntTyp::Tetrahedron);
    EXPECT_EQ(parents[f][1], 1);
    faces.insert({nodes[3 * f], nodes[3 * f + 1], nodes[3 * f + 2]});
  }
  EXPECT_EQ(faces, (std::set<std::set<int>>{{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}}));
  std::free(nodes);
  std::free(parents);
  int none = 0;
  EXPECT_EQ(viewer->getSurfaceFromVolumeData(viewer->getpal(), &none, &nodes, &parents), 0);

  // The repair adds the four triangles to the mesh and keeps the capping in place.
  viewer->setuseCutPlane(true);
  viewer->setCapping(true);
  viewer->setClipPlane(0, 0, 1, -0.3);
  testing::internal::CaptureStdout();
  viewer->launchSurfaceReconstruction();
  testing::internal::GetCapturedStdout();
  ZubInt_Status status = {};
  int tri = 0;
  zub_GetNumberOfEntities(viewer->getObj(), EntTyp::Triangle, &tri, &status);
  EXPECT_EQ(tri, 4);
  ZubDrawObject* cap = viewer->cutTriObjects.value(-16 + 4 + 0, nullptr);
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->getNbrEnt(), 1);
}

TEST_F(DerivedTest, AllFacesViewShowsTheSkinOfEachKindOnce) {
  struct Case {
    const char* name;
    std::string mesh;
    int faces;
  };
  const Case cases[] = {
      {"one tetrahedron",
       "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
       "Tetrahedra\n1\n1 2 3 4 1\nEnd\n",
       4},
      {"two tetrahedra sharing a face", kTwoTetrahedra, 6},
      {"cube of six tetrahedra", cubeMesh(false, 1, 1, 1, refOne), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(write("m.mesh", c.mesh), "");
    viewer->displayAllFacesVolumeObjects();
    // No user cut plane: slot 10.
    ZubDrawObject* group = viewer->usrCutTriObjects.value((-1 - 10) * 16 + 4 + 0, nullptr);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getNbrEnt(), c.faces);
    EXPECT_EQ(rangesOf(group), c.faces);
    const int owned = viewer->ownedObjectCount();
    viewer->displayAllFacesVolumeObjects();
    EXPECT_EQ(viewer->usrCutTriObjects.value((-1 - 10) * 16 + 4 + 0, nullptr), group);
    EXPECT_EQ(viewer->ownedObjectCount(), owned);
  }
}

TEST_F(DerivedTest, AllFacesViewKeepsApartFromNineIsosurfaces) {
  // Nine isovalues take slots 2 to 10, the all-faces view's usual slot: it moves past them.
  const double iso[9] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
  load(write("cube.mesh", cubeMesh(false, 1, 1, 1, refOne)),
       write("cube.sol", cubeVertexField(1, 1, 1, fieldX)));
  viewer->setIsosurfaces(9, iso);
  rebuild();
  EXPECT_EQ(viewer->allFacesSlot(), 11);
  viewer->displayAllFacesVolumeObjects();
  ZubDrawObject* last = userGroup(viewer->usrCutTriObjects, 10);
  ZubDrawObject* faces = userGroup(viewer->usrCutTriObjects, 11);
  ASSERT_NE(last, nullptr);
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(last->getNbrEnt(), 8);
  EXPECT_EQ(faces->getNbrEnt(), 12);
  for (int slot = 2; slot <= 10; slot++) {
    ZubDrawObject* g = userGroup(viewer->usrCutTriObjects, slot);
    ASSERT_NE(g, nullptr) << slot;
    EXPECT_EQ(rangesOf(g), 8) << slot;
  }
  viewer->setIsosurfaces(0, nullptr);
}

TEST_F(DerivedTest, ShownVolumeElementsAreTheHullOfTheSet) {
  struct Case {
    const char* name;
    bool missingVertex;
    std::vector<int> ids;
    int faces;
  };
  // Two tetrahedra: their shared face is left out. When the second names a vertex the mesh
  // does not have (9 of 5), the three faces naming it are dropped and the objects stand for
  // the three that remain.
  const Case cases[] = {{"pair", false, {1, 2}, 6},
                        {"one", false, {2}, 4},
                        {"listed twice", false, {1, 1}, 0},
                        {"missing vertex", true, {1, 2}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(write("m.mesh", kTwoTetrahedra), "");
    if (c.missingVertex) viewer->getObj()->tetIdx[4 * 2 + 3] = 9;
    testing::internal::CaptureStdout();
    EXPECT_EQ(viewer->showVolumeElements(EntTyp::Tetrahedron, (int)c.ids.size(), c.ids.data(), 4),
              (int)c.ids.size());
    testing::internal::GetCapturedStdout();
    ZubDrawObject* group = viewer->customTriObjects.value(4 - 16, nullptr);
    if (c.faces == 0) {
      EXPECT_EQ(group, nullptr);
      continue;
    }
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getTyp(), kDrawCustomTriangle);
    EXPECT_EQ(group->getNbrEnt(), c.faces);
    ASSERT_EQ(group->getNbrObjects(), 1);
    EXPECT_EQ(group->getObjectsList()[0]->getRef(), 4);
    EXPECT_EQ(group->getObjectsList()[0]->getNbrEnt(), c.faces);
  }
  // A second call replaces the first one's objects.
  const int first = 1, second = 2;
  viewer->showVolumeElements(EntTyp::Tetrahedron, 1, &first, 1);
  viewer->showVolumeElements(EntTyp::Tetrahedron, 1, &second, 2);
  int perRef = 0;
  for (ZubDrawObject* o : viewer->customTriObjects) perRef += o->getRef() >= 0;
  EXPECT_EQ(perRef, 1);
  EXPECT_TRUE(everyRegisteredObjectOwned());
}

TEST_F(DerivedTest, MiniMeshLayersGrowAndShrinkAndKeepEveryGroup) {
  // A strip of four unit cells, two triangles each, references alternating by cell. The
  // mini-mesh starts on vertex (0, 0): no element lies inside; each layer adds one cell, and
  // taking layers away stops at the first (the vertex alone).
  std::string strip = "MeshVersionFormatted 2\nDimension 2\nVertices\n10\n";
  for (int i = 0; i <= 4; i++) strip += std::to_string(i) + " 0 0\n" + std::to_string(i) + " 1 0\n";
  strip += "Triangles\n8\n";
  for (int i = 0; i < 4; i++) {
    const int a = 1 + 2 * i, d = 2 + 2 * i, b = 3 + 2 * i, c = 4 + 2 * i, r = 1 + i % 2;
    strip += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
             std::to_string(r) + "\n" + std::to_string(a) + " " + std::to_string(c) + " " +
             std::to_string(d) + " " + std::to_string(r) + "\n";
  }
  strip += "End\n";
  load(write("strip.mesh", strip), "");
  auto shown = [&]() {
    int n = 0;
    for (const auto& byRef : viewer->getLstObj())
      for (ZubDrawObject* o : byRef)
        if (o->getTyp() == kDrawSrfTriangle && o->getRef() >= 0) n += o->getNbrEnt();
    return n;
  };
  viewer->setMiniMeshOn(true);
  viewer->initializeMiniMesh();
  viewer->getObj()->miniMeshLayer[1] = 1;
  viewer->getObj()->nbrMiniMeshLayers = 1;
  viewer->displayElementsMiniMesh();
  EXPECT_EQ(shown(), 0);
  const struct {
    bool more;
    int triangles;
  } steps[] = {{true, 2}, {true, 4}, {true, 6}, {false, 4}, {false, 2}, {false, 0}, {false, 0}};
  for (const auto& s : steps) {
    if (s.more)
      viewer->oneMoreVisibleMiniMesh();
    else
      viewer->oneLessVisibleMiniMesh();
    EXPECT_EQ(shown(), s.triangles) << viewer->getObj()->nbrMiniMeshLayers;
  }
  // While it is shown, the cut plane and the shrink change nothing.
  const int owned = viewer->ownedObjectCount();
  viewer->updateCutPlaneEntities();
  viewer->updateShrink();
  EXPECT_EQ(viewer->ownedObjectCount(), owned);

  // Six tetrahedra of two references, every vertex in the first layer: the faces of both
  // references stay, the twelve triangles of the cube's skin.
  load(write("cube.mesh", cubeMesh(false, 1, 1, 1, refByParity)), "");
  viewer->setMiniMeshOn(true);
  viewer->initializeMiniMesh();
  for (int v = 1; v <= 8; v++) viewer->getObj()->miniMeshLayer[v] = 1;
  viewer->getObj()->nbrMiniMeshLayers = 1;
  testing::internal::CaptureStdout();
  viewer->displayElementsMiniMesh();
  testing::internal::GetCapturedStdout();
  std::set<int> refs;
  int faces = 0;
  for (const auto& byRef : viewer->getLstObj())
    for (ZubDrawObject* o : byRef)
      if (o->getTyp() == kDrawCustomTriangle && o->getRef() >= 0) {
        refs.insert(o->getRef());
        faces += o->getNbrEnt();
      }
  EXPECT_EQ(refs, (std::set<int>{1, 2}));
  EXPECT_EQ(faces, 12);
  viewer->setMiniMeshOn(false);
}

TEST_F(DerivedTest, ShrinkRebuildKeepsTheCappingAndTheHiddenObjects) {
  load(write("cube.mesh", cubeMesh(false, 1, 1, 1, refByParity)), "");
  viewer->setuseCutPlane(true);
  viewer->setCapping(true);
  viewer->setClipPlane(0, 0, 1, -0.5);
  viewer->updateCappingPlaneEntities();
  ZubDrawObject* hidden = viewer->getSceneObject(kDrawCutTriangle, 2);
  ASSERT_NE(hidden, nullptr);
  hidden->setVisible(false);
  viewer->hiddenObjects.push(hidden);
  viewer->setRenShrink(0.8f);
  testing::internal::CaptureStdout();
  viewer->updateShrink();
  testing::internal::GetCapturedStdout();
  double plane[4];
  viewer->getClipPlane(plane);
  EXPECT_FLOAT_EQ((float)plane[3], -0.5f);
  ZubDrawObject* again = viewer->getSceneObject(kDrawCutTriangle, 2);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->getVisibility());
  ASSERT_EQ(viewer->hiddenObjects.size(), 1);
  EXPECT_EQ(viewer->hiddenObjects.top(), again);
  ASSERT_NE(viewer->getSceneObject(kDrawCutTriangle, 1), nullptr);
  EXPECT_TRUE(viewer->getSceneObject(kDrawCutTriangle, 1)->getVisibility());
  EXPECT_TRUE(everyRegisteredObjectOwned());
}

TEST_F(DerivedTest, EdgeObjectsFollowTheEdgeSwitch) {
  const char* mesh =
      "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n0 0 0\n1 0 0\n0 1 0\n"
      "Triangles\n1\n1 2 3 1\nEdges\n2\n1 2 4\n2 3 5\nEnd\n";
  load(write("e.mesh", mesh), "");
  ZubDrawObject* group = viewer->edgeObjects.value(4 + EntTyp::Edge, nullptr);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->getNbrObjects(), 2);
  for (bool on : {true, false, true}) {
    viewer->setRenEdgeOn(on);
    for (int j = 0; j < 2; j++) EXPECT_EQ(group->getObjectsList()[j]->getVisibility(), on);
    EXPECT_TRUE(group->getVisibility());
  }
}

TEST_F(DerivedTest, PolyhedraFacesFollowTheCutPlaneWithTheirField) {
  load(write("poly.mesh", polyhedralCubesSideBySide()), "");
  ZubDrawObject* boundary = viewer->polygonObjects.value(-16 + 4 + 1, nullptr);
  ASSERT_NE(boundary, nullptr);
  EXPECT_EQ(boundary->getTyp(), kDrawPolygon);
  EXPECT_EQ(boundary->getNbrEnt(), 20);
  EXPECT_EQ(refsOf(boundary), std::vector<int>({3}));

  // One value per polyhedron at the elements; a field shorter than the polyhedra the plane
  // crosses is not read past its end.
  struct Case {
    const char* name;
    int entities;
    bool shown;
  };
  const Case cases[] = {{"two values", 2, true}, {"one value", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zub_object* obj = viewer->getObj();
    zub_FreeSolution(obj);
    obj->polyhSol = zub_allocsol();
    obj->polyhSol->own = 1;
    obj->polyhSol->dim = 3;
    obj->polyhSol->kind = 1;
    obj->polyhSol->nbrEnt = c.entities;
    obj->polyhSol->nbrNod = 1;
    obj->polyhSol->sol = (double*)std::calloc((size_t)c.entities + 1, sizeof(double));
    for (int e = 1; e <= c.entities; e++) obj->polyhSol->sol[e] = e;
    viewer->setSolLocation(2);
    viewer->setuseCutPlane(true);
    viewer->setClipPlane(0, 0, 1, -0.5);
    testing::internal::CaptureStdout();
    viewer->updateCutPlaneEntities();
    const std::string out = testing::internal::GetCapturedStdout();
    ZubDrawObject* cut = viewer->polygonObjects.value(-16 + 4 + 2, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getTyp(), kDrawPolyhedron);
    // Eleven faces: the one the two cubes share is drawn once.
    EXPECT_EQ(cut->getNbrEnt(), 22);
    EXPECT_EQ(refsOf(cut), std::vector<int>({7, 8}));
    EXPECT_EQ(viewer->solutionObjects.value(cut, nullptr) != nullptr, c.shown);
    EXPECT_EQ(out.find("error invalid number of solution") != std::string::npos, !c.shown) << out;
  }
  // Shown on request: the faces of the listed polyhedra; a polyhedron naming a vertex the
  // mesh does not have is left out.
  const int both[2] = {1, 2};
  EXPECT_EQ(viewer->showPolyhedraVolumeElements(2, both), 24);
  ZubDrawObject* shown = viewer->polygonObjects.value(-16 + 4 + 3, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getTyp(), kDrawCustomPolygon);
  EXPECT_EQ(shown->getNbrEnt(), 24);
  EXPECT_EQ(refsOf(shown), std::vector<int>({7, 8}));
  // The shared face (inner polygon 6, from list position 21) names the missing vertex.
  const int kept = viewer->getObj()->polStr->InnVerTab[21];
  viewer->getObj()->polStr->InnVerTab[21] = 99;
  EXPECT_EQ(viewer->showPolyhedraVolumeElements(2, both), 0);
  viewer->getObj()->polStr->InnVerTab[21] = kept;
  // A plane past the polyhedra takes their faces away.
  viewer->setClipPlane(0, 0, 1, -5);
  testing::internal::CaptureStdout();
  viewer->updateCutPlaneEntities();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(viewer->polygonObjects.value(-16 + 4 + 2, nullptr), nullptr);
  EXPECT_EQ(viewer->getSceneObject(kDrawPolyhedron, 7), nullptr);
  EXPECT_NE(viewer->polygonObjects.value(-16 + 4 + 1, nullptr), nullptr);
  EXPECT_TRUE(everyRegisteredObjectOwned());
}

// A step to another element field under a cut plane through both polyhedra: the boundary
// polygons take the new field's values as the crossed polyhedra do, and the palette spans both
// (polygons 0 ... 9 and polyhedra 100 and 200, then polygons 50 ... 59 and polyhedra -1 and
// -2), not the polyhedra's values alone.
TEST_F(DerivedTest, PolygonsAndCutPolyhedraTakeEachElementField) {
  const std::string sol =
      "MeshVersionFormatted 2\nDimension 3\n"
      "SolAtBoundaryPolygons\n10\n2 1 1\n50 0\n51 1\n52 2\n53 3\n54 4\n55 5\n56 6\n57 7\n58 8\n59 9\n"
      "SolAtPolyhedra\n2\n2 1 1\n-1 100\n-2 200\nEnd\n";
  load(write("poly.mesh", polyhedralCubesSideBySide()), write("poly.sol", sol));
  viewer->setSolLocation(2);
  viewer->setuseCutPlane(true);
  viewer->setClipPlane(0, 0, 1, -0.5);
  const struct {
    int step;
    float low, high;
  } steps[] = {{1, 0, 200}, {-1, -2, 59}};
  for (const auto& c : steps) {
    SCOPED_TRACE(c.step);
    testing::internal::CaptureStdout();
    viewer->updateSolution(c.step);
    testing::internal::GetCapturedStdout();
    const float* pal = viewer->getpal()->getPal();
    EXPECT_FLOAT_EQ(pal[0], c.low);
    EXPECT_FLOAT_EQ(pal[4], c.high);
    for (int slot : {1, 2})
      EXPECT_NE(viewer->solutionObjects.value(viewer->polygonObjects.value(-16 + 4 + slot, nullptr),
                                              nullptr),
                nullptr)
          << slot;
  }
}

TEST_F(DerivedTest, UserCutPlaneShowsTheSkinOfTheCrossedLayer) {
  // Both tetrahedra cross x = 0.3: the interactive plane shows their 8 faces, the shared one
  // twice; a user plane only the 6 of the layer's skin. An element field of the wrong length
  // is reported and not shown.
  const double plane[4] = {1, 0, 0, -0.3};
  load(write("m.mesh", kTwoTetrahedra), "");
  viewer->setUserPlanes(1, plane, 0, nullptr);
  rebuild();
  ZubDrawObject* user = userGroup(viewer->usrCutTriObjects, 2);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->getTyp(), kDrawUsrCutTriangle);
  EXPECT_EQ(user->getNbrEnt(), 6);
  EXPECT_EQ(refsOf(user), std::vector<int>({1, 2}));
  EXPECT_EQ(rangesOf(user), 6);

  static double values[3] = {0, 10, 20};
  struct Case {
    const char* name;
    int entities;
    bool shown;
  };
  for (const Case& c : {Case{"one value a tetrahedron", 2, true}, Case{"too short", 1, false}}) {
    SCOPED_TRACE(c.name);
    ZubInt_Status status = {};
    zub_FreeSolution(viewer->getObj());
    ASSERT_EQ(zub_AttachSolution(viewer->getObj(), EntTyp::Tetrahedron, 1, 2, 0, 1, 0, 1, 0,
                                 values, &status),
              0);
    zub_GetSolutionByTyp(viewer->getObj(), SolTyp::Tetrahedron)->nbrEnt = c.entities;
    viewer->setSolLocation(2);
    viewer->setuseCutPlane(true);
    viewer->setClipPlane(plane[0], plane[1], plane[2], plane[3]);
    testing::internal::CaptureStdout();
    viewer->updateCutPlaneEntities();
    const std::string cutOut = testing::internal::GetCapturedStdout();
    ZubDrawObject* cut = viewer->cutTriObjects.value(-16 + 4 + 0, nullptr);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getNbrEnt(), 8);
    EXPECT_EQ(viewer->solutionObjects.value(cut, nullptr) != nullptr, c.shown);
    EXPECT_EQ(cutOut.find("error\n") != std::string::npos, !c.shown) << cutOut;
  }
  zub_FreeSolution(viewer->getObj());
}

TEST_F(DerivedTest, FieldChangesReachTheSurfacesTakenFromTheVolume) {
  // Two vertex fields on the cube, f1 = x and f2 = 1 - x; on a grey palette from 0 (white) to
  // 1 (black) a point left of the middle is light under f1 and as dark under f2.
  std::string sol = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n2 1 1\n";
  for (int v = 0; v < 8; v++) sol += std::to_string(v & 1) + " " + std::to_string(1 - (v & 1)) + "\n";
  sol += "End\n";
  const std::string mesh = write("cube.mesh", cubeMesh(false, 1, 1, 1, refOne));
  const std::string field = write("cube.sol", sol);
  for (bool allFaces : {false, true}) {
    SCOPED_TRACE(allFaces ? "all faces" : "surface reconstruction");
    zub_object* obj = nullptr;
    viewer->ithVerSol = 1;
    load(mesh, field, &obj);
    testing::internal::CaptureStdout();
    if (allFaces) {
      viewer->displayAllFacesVolumeObjects();
    } else {
      viewer->freeScene();
      viewer->setCheckSurfOn(1);
      viewer->displayObject(obj, false);
    }
    testing::internal::GetCapturedStdout();
    greyField(0, 1);
    viewer->trackBallRef().setRotation(QQuaternion());
    renderFrame();
    const double box[4] = {0, 1, 0, 1};
    const auto first = at(0.3, 0.5, box);
    viewer->updateSolution(1);
    renderFrame();
    const auto second = at(0.3, 0.5, box);
    EXPECT_GT(first[0], 150);
    EXPECT_NEAR(first[0] + second[0], 255, 4);
  }
}

// Two polyhedral cubes side by side, a field of 0.5 on the boundary polygons and 1 on the
// polyhedra, the plane x = 1.5 through the second: the crossed polyhedron is drawn whole in its
// own value over the polygons it lies on, as in the picture of the same mesh without the
// second cube's boundary polygons, pixel for pixel, at every scale and seen from two sides.
TEST_F(DerivedTest, CrossedPolyhedronIsDrawnOverTheBoundaryPolygonsItLiesOn) {
  auto field = [](int polygons) {
    std::string s = "MeshVersionFormatted 2\nDimension 3\nSolAtBoundaryPolygons\n" + std::to_string(polygons) + "\n1 1\n";
    for (int p = 0; p < polygons; p++) s += "0.5\n";
    return s + "SolAtPolyhedra\n2\n1 1\n1\n1\nEnd\n";
  };
  const QQuaternion views[] = {QQuaternion(0.9f, 0.3f, 0.3f, 0.1f).normalized(),
                               QQuaternion(0.3f, -0.8f, 0.2f, 0.4f).normalized()};
  for (double scale : {1e-8, 1.0, 1e6})
    for (const QQuaternion& view : views) {
      SCOPED_TRACE("scale " + std::to_string(scale) + ", view " + std::to_string(view.scalar()));
      QImage pictures[2];
      for (int whole : {1, 0}) {
        load(write("p.mesh", polyhedralCubesSideBySide(whole == 1, scale)), write("p.sol", field(whole ? 10 : 5)));
        greyField(0, 1);
        viewer->setSolLocation(2);
        viewer->setuseCutPlane(true);
        viewer->setClipPlane(1, 0, 0, -1.5 * scale);
        testing::internal::CaptureStdout();
        viewer->updateSolution(0);
        viewer->updateCutPlaneEntities();
        testing::internal::GetCapturedStdout();
        viewer->trackBallRef().setRotation(view);
        pictures[whole] = picture("cut.png");
        ASSERT_FALSE(pictures[whole].isNull());
      }
      int black = 0;
      for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) black += qRed(pictures[1].pixel(x, y)) < 30;
      EXPECT_EQ(differingPixels(pictures[1], pictures[0]), 0);
      EXPECT_GT(black, 1000);  // the crossed polyhedron is seen
    }
}

// Two polyhedra on the faces of one cube (the second with them reversed), both crossed by the
// plane x = 0.5: each face is drawn once, with the first polyhedron, as in the picture of the
// same cube holding the first polyhedron alone, pixel for pixel, coloured by a field and by
// references.
TEST_F(DerivedTest, FacesTwoCrossedPolyhedraShareAreDrawnOnce) {
  std::string alone = twoPolyhedralCubes();
  const std::string two = "PolyhedraHeaders\n2\n1 7\n7 8\nPolyhedraFaces\n12\n1 2 3 4 5 6\n-1 -2 -3 -4 -5 -6\n";
  ASSERT_NE(alone.find(two), std::string::npos);
  alone.replace(alone.find(two), two.size(), "PolyhedraHeaders\n1\n1 7\nPolyhedraFaces\n6\n1 2 3 4 5 6\n");
  const std::string polygons = "SolAtBoundaryPolygons\n6\n1 1\n0.5\n0.5\n0.5\n0.5\n0.5\n0.5\n";
  const std::string fields[2] = {"MeshVersionFormatted 2\nDimension 3\n" + polygons + "SolAtPolyhedra\n1\n1 1\n1\nEnd\n",
                                 "MeshVersionFormatted 2\nDimension 3\n" + polygons +
                                     "SolAtPolyhedra\n2\n1 1\n1\n0.25\nEnd\n"};
  for (bool referenceColours : {false, true}) {
    SCOPED_TRACE(referenceColours ? "reference colours" : "field");
    QImage pictures[2];
    for (int both : {0, 1}) {
      load(write("p.mesh", both ? twoPolyhedralCubes() : alone), write("p.sol", fields[both]));
      greyField(0, 1);
      if (referenceColours) {
        viewer->setRenSolOn(0);
        viewer->ren.setFaceRendering(2);
      }
      viewer->setSolLocation(2);
      viewer->setuseCutPlane(true);
      viewer->setClipPlane(1, 0, 0, -0.5);
      testing::internal::CaptureStdout();
      viewer->updateSolution(0);
      viewer->updateCutPlaneEntities();
      testing::internal::GetCapturedStdout();
      viewer->trackBallRef().setRotation(QQuaternion(0.9f, 0.3f, 0.3f, 0.1f).normalized());
      pictures[both] = picture("two.png");
      ASSERT_FALSE(pictures[both].isNull());
    }
    int white = 0;
    for (int y = 0; y < kSize; y++)
      for (int x = 0; x < kSize; x++) white += pictures[1].pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_EQ(differingPixels(pictures[1], pictures[0]), 0);
    EXPECT_LT(white, kSize * kSize - 4000);  // the cube is seen
  }
}
