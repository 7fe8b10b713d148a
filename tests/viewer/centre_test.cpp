// Centring on picked entities, the markers, and the palettes made from parameter-file levels.
#include "viewer_fixture.h"

namespace {

const char* const kCentreMesh =
    "MeshVersionFormatted 2\nDimension 2\n"
    "Vertices\n6\n0 0 0\n2 0 0\n0 2 0\n1 0 0\n1 1 0\n0 1 0\n"
    "TrianglesP2\n1\n1 2 3 4 5 6 1\n"
    "Edges\n2\n1 2 1\n2 3 1\n"
    "Corners\n1\n3\n"
    "Ridges\n1\n2\n"
    "End\n";

TEST_F(ViewerTest, CentresOfPickedCornersRidgesAndElements) {
  load(write("c.mesh", kCentreMesh), "");
  struct Case {
    int kind, id;
    double c[3];
  } cases[] = {{kDrawCorner, 1, {0, 2, 0}},          // corner 1 is vertex 3
               {kDrawRidge, 1, {1, 1, 0}},           // ridge 1 names edge 2: vertices 2 and 3
               {kDrawEdge, 1, {1, 0, 0}},            // edge 1: vertices 1 and 2
               {kDrawP2Triangle, 1, {2.0 / 3, 2.0 / 3, 0}}};  // mean of its six nodes
  for (const Case& c : cases) {
    ZubDrawObject* o = viewer->getDrawObjects().value(c.kind).value(-1, nullptr);
    ASSERT_NE(o, nullptr) << c.kind;
    viewer->setPickId(c.id);
    viewer->pickKind = c.kind;
    viewer->centerScene(o);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(viewer->getSceneCenter()[k], c.c[k], 1e-12) << c.kind;
    EXPECT_TRUE(o->hasPickedCrd);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(o->pickedCrd[k], c.c[k], 1e-12) << c.kind;
  }
  // A pick beyond the entities of its kind changes nothing.
  ZubDrawObject* any = viewer->getDrawObjects().value(kDrawEdge).value(-1, nullptr);
  any->hasPickedCrd = false;
  viewer->setPickId(5);
  viewer->pickKind = kDrawEdge;
  viewer->centerScene(any);
  EXPECT_NEAR(viewer->getSceneCenter()[0], 2.0 / 3, 1e-12);
  EXPECT_FALSE(any->hasPickedCrd);
}

TEST_F(ViewerTest, DecreasingPaletteLevelsAreRefusedWithAWarning) {
  struct Case {
    float levels[5];
    bool forced;
    const char* out;
  } cases[] = {{{0, 1, 2, 3, 4}, true, ""},
               {{0, 1, 1, 1, 4}, true, ""},
               {{0, 2, 1, 3, 4}, false, "  %% Warning: palette levels 0 2 1 3 4 do not increase, ignored\n"}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    std::unique_ptr<ZubDrawPalette> p(viewer->makePalette(1, c.levels, 0, nullptr, 9, "palette"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getIsForced(), c.forced);
  }
}

TEST_F(ViewerTest, MarkersFollowTheCentreAndToggle) {
  load(write("c.mesh", kCentreMesh), "");
  double p[3] = {0.5, 0.25, 0};
  const int frames = viewer->getFrameCount();
  viewer->updateCenterScene(p);
  EXPECT_EQ(viewer->getFrameCount(), frames) << "moving the centres renders nothing";
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(viewer->getSceneCenter()[k], p[k]);
    EXPECT_EQ(viewer->getPlaneCenter()[k], p[k]);
  }
  ASSERT_NE(viewer->getSceneCenterObj(), nullptr);
  EXPECT_FALSE(viewer->getSceneCenterObj()->getVisibility());
  viewer->performShowCenter();
  EXPECT_TRUE(viewer->getSceneCenterObj()->getVisibility());
  viewer->performShowCenter();
  EXPECT_FALSE(viewer->getSceneCenterObj()->getVisibility());
}

// Reference 1: two triangles covering the unit square; reference 2: a triangle in [2, 3] x
// [0, 1]. The box follows the visible surface; the cached vertices are reused until reset.
const char* const kTwoReferences =
    "MeshVersionFormatted 2\nDimension 2\n"
    "Vertices\n7\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n2 0 0\n3 0 0\n2 1 0\n"
    "Triangles\n3\n1 2 3 1\n2 4 3 1\n5 6 7 2\nEnd\n";

TEST_F(ViewerTest, BoundingBoxFollowsTheVisibleSurface) {
  load(write("two.mesh", kTwoReferences), "");
  ZubDrawObject* group = viewer->surfaceObjects.value(85 + 5 - 340, nullptr);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->getNbrObjects(), 2);
  ZubDrawObject* ref1 = group->getObjectsList()[0];
  ZubDrawObject* ref2 = group->getObjectsList()[1];
  const std::string unitSquare = "  New bounding box:\n  x:[0 1] y:[0 1] z:[0 0]\n";
  struct Case {
    bool show1, show2, resetCache;
    std::string out;
    double box[6];
    int renders;
  } cases[] = {{true, false, true, unitSquare, {0, 1, 0, 1, 0, 0}, 1},
               // the cache of the first call is used unchanged
               {false, true, false, unitSquare, {0, 1, 0, 1, 0, 0}, 1},
               {true, true, true, "  New bounding box:\n  x:[0 3] y:[0 1] z:[0 0]\n", {0, 3, 0, 1, 0, 0}, 1},
               {false, false, true,
                "\n  No visible surface or edge element found, can't update bouding box \n",
                {0, 3, 0, 1, 0, 0}, 0}};
  for (const Case& c : cases) {
    ref1->setVisible(c.show1);
    ref2->setVisible(c.show2);
    if (c.resetCache) viewer->resetVerticesOnSurf();
    const int frames = viewer->getFrameCount();
    testing::internal::CaptureStdout();
    viewer->setBBoxFromVisible();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(viewer->getFrameCount() - frames, c.renders);
    double box[6];
    viewer->getBoundingBox(box);
    for (int k = 0; k < 6; k++) EXPECT_EQ(box[k], c.box[k]) << k;
    // Centres at the middle of the box, the cut plane through it.
    const double mid[3] = {0.5 * (c.box[0] + c.box[1]), 0.5, 0};
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(viewer->getSceneCenter()[k], mid[k]) << k;
      EXPECT_EQ(viewer->getPlaneCenter()[k], mid[k]) << k;
    }
    double plane[4];
    viewer->getClipPlane(plane);
    EXPECT_EQ(plane[0], 1);
    EXPECT_EQ(plane[3], -mid[0]);
  }
}

// The cut-plane centre of a pick: stored in the draw object and the plane, nothing rendered; a
// pick without entity changes nothing.
TEST_F(ViewerTest, CutPlaneCentresOnPicksWithoutRendering) {
  load(write("c.mesh", kCentreMesh), "");
  struct Case {
    int object, kind, id;
    bool found;
    double c[3];
  } cases[] = {{kDrawP2Triangle, kDrawP2Triangle, 1, true, {2.0 / 3, 2.0 / 3, 0}},
               {kDrawVertex, kDrawVertex, 2, true, {2, 0, 0}},
               {kDrawRidge, kDrawRidge, 1, true, {1, 1, 0}},
               {kDrawCorner, kDrawCorner, 1, true, {0, 2, 0}},
               {kDrawP2Triangle, kDrawPatch, 1, false, {}},  // a patch has no node array
               {kDrawP2Triangle, kDrawP2Triangle, 5, false, {}}};
  for (const Case& c : cases) {
    ZubDrawObject* o = c.object == kDrawVertex ? viewer->getSceneObject(kDrawVertex, 0)
                                               : viewer->getDrawObjects().value(c.object).value(-1, nullptr);
    ASSERT_NE(o, nullptr) << c.object;
    o->hasPickedCrd = false;
    viewer->setPickId(c.id);
    viewer->pickKind = c.kind;
    double before[3] = {7, 7, 7};
    viewer->setCenterPlanePicked(before);
    viewer->trackBallRef().setPlanTranslation(QVector3D(1.f, 2.f, 3.f));
    double out[3] = {-1, -1, -1};
    const int frames = viewer->getFrameCount();
    viewer->computeCenterPlanePicked(o, out);
    EXPECT_EQ(viewer->getFrameCount(), frames) << c.kind;
    EXPECT_EQ(o->hasPickedCrd, c.found) << c.kind;
    const double* expected = c.found ? c.c : before;
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(viewer->getPlaneCenter()[k], expected[k], 1e-12) << c.kind;
      EXPECT_NEAR(viewer->gettrackBall().getPlanCenter()[k], expected[k], 1e-6) << c.kind;
      EXPECT_EQ(out[k], c.found ? c.c[k] : -1) << c.kind;
    }
    EXPECT_EQ(viewer->gettrackBall().getPlanTranslation(),
              c.found ? QVector3D(0.f, 0.f, 0.f) : QVector3D(1.f, 2.f, 3.f));
  }
}

// V on a fresh pick of an element renders on the point under the cursor, then on its node
// mean; V again on the same pick does nothing. A centre stored by the cut-plane panel is taken
// as it stands, with one render.
TEST_F(ViewerTest, ViewCentringRendersOncePerStepAndNotForARepeat) {
  load(write("c.mesh", kCentreMesh), "");
  ZubDrawObject* tri = viewer->getDrawObjects().value(kDrawP2Triangle).value(-1, nullptr);
  ZubDrawObject* edge = viewer->getDrawObjects().value(kDrawEdge).value(-1, nullptr);
  ASSERT_NE(tri, nullptr);
  ASSERT_NE(edge, nullptr);
  viewer->setPickId(1);
  viewer->pickKind = kDrawP2Triangle;
  int frames = viewer->getFrameCount();
  viewer->centerScene(tri);
  EXPECT_EQ(viewer->getFrameCount() - frames, 2);
  frames = viewer->getFrameCount();
  viewer->centerScene(tri);
  EXPECT_EQ(viewer->getFrameCount() - frames, 0) << "the same pick again";
  // The edge's centre stored beforehand is used without computing.
  viewer->pickKind = kDrawEdge;
  edge->hasPickedCrd = true;
  edge->pickedCrd[0] = 0.25;
  edge->pickedCrd[1] = 0.5;
  edge->pickedCrd[2] = 0;
  frames = viewer->getFrameCount();
  viewer->centerScene(edge);
  EXPECT_EQ(viewer->getFrameCount() - frames, 1);
  EXPECT_EQ(viewer->getSceneCenter()[0], 0.25);
  EXPECT_EQ(viewer->getSceneCenter()[1], 0.5);
  // No pick: nothing.
  viewer->setPickId(0);
  frames = viewer->getFrameCount();
  viewer->centerScene(edge);
  EXPECT_EQ(viewer->getFrameCount(), frames);
  // In a CAD scene the view stays on the point under the cursor: one render, nothing stored,
  // and that point lies in the triangle's plane, not at its node mean.
  viewer->cadSceneOn = true;
  edge->hasPickedCrd = false;
  viewer->setPickId(1);
  viewer->pickKind = kDrawEdge;
  viewer->centerScene(edge);  // another pick first, so the triangle counts as new
  tri->hasPickedCrd = false;
  viewer->pickKind = kDrawP2Triangle;
  frames = viewer->getFrameCount();
  viewer->centerScene(tri);
  EXPECT_EQ(viewer->getFrameCount() - frames, 1);
  EXPECT_FALSE(tri->hasPickedCrd);
  EXPECT_EQ(viewer->getSceneCenter()[2], 0);
  EXPECT_FALSE(viewer->getSceneCenter()[0] == 2.0 / 3 && viewer->getSceneCenter()[1] == 2.0 / 3);
}

TEST_F(ViewerTest, PlaneMarkersToggleTogether) {
  load(write("c.mesh", kCentreMesh), "");
  ASSERT_NE(viewer->getPlaneCenterObj(), nullptr);
  ASSERT_NE(viewer->getPlaneObjCenterObj(), nullptr);
  for (bool shown : {true, false}) {
    const int frames = viewer->getFrameCount();
    viewer->performShowPlaneCenter();
    EXPECT_EQ(viewer->getPlaneCenterObj()->getVisibility(), shown);
    EXPECT_EQ(viewer->getPlaneObjCenterObj()->getVisibility(), shown);
    EXPECT_EQ(viewer->getFrameCount() - frames, 2);
  }
}

// A boundary polygon listing vertex 2 twice, and a polyhedron of two faces sharing vertices 1
// and 2: the polygon's centre weighs vertex 2 twice, the polyhedron's counts each vertex once.
const char* const kPolygons =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n4 0 0 0\n0 4 0 0\n0 0 4 0\n"
    "BoundaryPolygonHeaders\n1\n1 10\nBoundaryPolygonVertices\n4\n1 2 3 2\n"
    "InnerPolygonHeaders\n2\n1 1\n4 2\nInnerPolygonVertices\n6\n1 2 3\n1 2 4\n"
    "PolyhedraHeaders\n1\n1 5\nPolyhedraFaces\n2\n1 -2\nEnd\n";

TEST_F(ViewerTest, PolygonAndPolyhedronCentres) {
  load(write("poly.mesh", kPolygons), "");
  ASSERT_NE(viewer->getObj()->polStr, nullptr);
  struct Case {
    int kind, id;
    bool found;
    double c[3];
  } cases[] = {{kDrawPolygon, 1, true, {2, 1, 0}},
               {kDrawPolyhedron, 1, true, {1, 1, 1}},
               {kDrawCustomPolygon, 1, true, {1, 1, 1}},  // chosen polyhedra
               {kDrawPolygon, 2, false, {}},
               {kDrawPolyhedron, 2, false, {}}};
  for (const Case& c : cases) {
    std::unique_ptr<ZubDrawObject> o(CreateZubDrawObjectPtrFromTyp(c.kind, -1));
    ASSERT_NE(o, nullptr);
    viewer->setPickId(c.id);
    viewer->pickKind = c.kind;
    double out[3] = {-1, -1, -1};
    viewer->computeCenterPlanePicked(o.get(), out);
    EXPECT_EQ(o->hasPickedCrd, c.found) << c.kind << " " << c.id;
    for (int k = 0; k < 3; k++) EXPECT_NEAR(out[k], c.found ? c.c[k] : -1, 1e-12) << c.kind << " " << c.id;
  }
}

// The scene window's key signals reach the viewer's centring slots.
TEST_F(ViewerTest, KeySignalsReachTheCentringSlots) {
  load(write("c.mesh", kCentreMesh), "");
  emit viewer->showSceneCenter();
  EXPECT_TRUE(viewer->getSceneCenterObj()->getVisibility());
  emit viewer->showPlaneCenter();
  EXPECT_TRUE(viewer->getPlaneCenterObj()->getVisibility());
  EXPECT_TRUE(viewer->getPlaneObjCenterObj()->getVisibility());
  ZubDrawObject* edge = viewer->getDrawObjects().value(kDrawEdge).value(-1, nullptr);
  ASSERT_NE(edge, nullptr);
  viewer->setPickId(2);
  viewer->pickKind = kDrawEdge;
  emit viewer->doCenterScene(edge);
  EXPECT_EQ(viewer->getSceneCenter()[0], 1);  // edge 2: vertices 2 (2, 0) and 3 (0, 2)
  EXPECT_EQ(viewer->getSceneCenter()[1], 1);
}

// The boundary polygon (vertices 1, 2, 3) is the only visible surface: the box follows it and
// leaves out vertex 4, which only the polyhedron holds.
TEST_F(ViewerTest, BoundingBoxFollowsVisiblePolygons) {
  load(write("poly.mesh", kPolygons), "");
  testing::internal::CaptureStdout();
  viewer->setBBoxFromVisible();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  New bounding box:\n  x:[0 4] y:[0 4] z:[0 0]\n");
}

}  // namespace
