// Picking on a real window: a scene of two triangles, two edges and three vertices drawn by
// the render loop, picked through the identifier framebuffer at window positions computed by
// hand from the default view (see scenefixture.h). Mesh box (-1, 1, -1, 1, 0, 0): scene
// coordinates are half the mesh's.
//
// Draw order of the loop: vertices, then edges, then faces; every object's identifiers start
// where the previous object's end, from 1. So the vertices own 1-3, the edges 4-5 and the
// triangles 6-7.
#include <QDebug>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "scenefixture.h"

namespace {

const double kBox[6] = {-1, 1, -1, 1, 0, 0};

// Records which overlay hooks ran while the identifier render was in progress, and counts the
// metric rebuilds.
class PickScene : public TestScene {
 public:
  using TestScene::TestScene;
  void displayVerticesMetrix(GLSLProgram) override { note(); }
  void displayVertexPicked(GLSLProgram) override { note(); }
  void displayAxis(GLSLProgram) override { note(); }
  void displayNormals(GLSLProgram) override { note(); }
  void showBoxCAD(GLSLProgram) override { note(); }
  void displayVecArrows(GLSLProgram) override { note(); }
  void updateMetrix() override { metrixUpdates++; }
  void note() {
    if (getPickingOn()) overlaysInPicking++;
  }
  int overlaysInPicking = 0;
  int metrixUpdates = 0;
};

class Picking : public SceneTest {
 protected:
  TestScene* makeScene() override { return new PickScene(); }
  PickScene* pickScene() { return static_cast<PickScene*>(scene.get()); }

  void SetUp() override {
    SceneTest::SetUp();
    scene->setbbox(kBox);
    scene->setRenSha(3);
    scene->setRenLineOn(false);
    scene->setHighlightPickedEntity(true);
    scene->setDisPnt(true);
    scene->setRenEdgeOn(true);
    // Two triangles filling the strip -1 <= y <= 0: T0 below the diagonal, T1 above.
    faces = add(7, {-1, -1, 0, 1, -1, 0, -1, 0, 0, 1, 0, 0}, {1, 2, 3, 2, 4, 3});
    // Two edges on y = 0.5, apart at x = 0.
    edges = add(3, {-1, 0.5, 0, -0.1, 0.5, 0, 0.1, 0.5, 0, 1, 0.5, 0}, {1, 2, 3, 4});
    // Three vertices on y = 0.8.
    vertices = add(0, {-0.8, 0.8, 0, 0, 0.8, 0, 0.8, 0.8, 0}, {1, 2, 3});
  }
  ZubDrawObject* add(int kind, const std::vector<double>& xyz, const std::vector<int>& idx,
                     int ref = 1) {
    objects.emplace_back(CreateZubDrawObjectPtrFromTyp(kind, ref));
    ZubDrawObject* o = objects.back().get();
    scene->addObject(o);
    scene->addDrawObject(o);
    const int npe = ZubDrawTyp2Siz(kind);
    scene->attachData(o, (int)xyz.size() / 3, (const double(*)[3])xyz.data(),
                      (int)idx.size() / npe, idx.data(), nullptr, kBox);
    return o;
  }
  // Window position (logical pixels, origin top left) of mesh point (x, y).
  static QPoint window(double x, double y) {
    return QPoint(px(0.5 * x), kSize - 1 - px(0.5 * y));
  }
  int pickAt(double x, double y, int mode = 1) {
    const QPoint w = window(x, y);
    int id = -1;
    scene->setPickMode(mode);
    scene->performPicking(w.x(), w.y(), id, mode);
    return id;
  }
  // Base identifier of an object in the last render, -1 when it has no range.
  int baseOf(ZubDrawObject* o) const {
    for (const auto& e : scene->getPickArray())
      if (e.second == o) return e.first;
    return -1;
  }

  std::vector<std::unique_ptr<ZubDrawObject>> objects;
  ZubDrawObject* faces = nullptr;
  ZubDrawObject* edges = nullptr;
  ZubDrawObject* vertices = nullptr;
};

TEST_F(Picking, EveryEntityHasItsOwnIdentifierAndTheBackgroundNone) {
  struct Case {
    const char* what;
    double x, y;
    int id;
  } cases[] = {
      {"vertex 0", -0.8, 0.8, 1},  {"vertex 1", 0, 0.8, 2},     {"vertex 2", 0.8, 0.8, 3},
      {"edge 0", -0.5, 0.5, 4},    {"edge 1", 0.5, 0.5, 5},     {"triangle 0", -0.5, -0.7, 6},
      {"triangle 1", 0.5, -0.3, 7}, {"background", 0.6, 0.65, 0}, {"between edges", 0, 0.5, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(pickAt(c.x, c.y), c.id) << c.what;
  EXPECT_EQ(baseOf(vertices), 1);
  EXPECT_EQ(baseOf(edges), 4);
  EXPECT_EQ(baseOf(faces), 6);
}

TEST_F(Picking, PickReadsTheClickedRow) {
  // The faces end at y = 0, on the line between GL rows 99 and 100: window row 100 (GL row
  // 99) is the face's top row, window row 99 (GL row 100) the background above it.
  ASSERT_EQ(px(0.0), 100);
  const int x = px(-0.25);
  struct Case {
    int row, id;
  } cases[] = {{100, 7}, {99, 0}, {kSize - 1, 0}, {0, 0}};
  for (const Case& c : cases) {
    int id = -1;
    scene->performPicking(x, c.row, id, 1);
    EXPECT_EQ(id, c.id) << "window row " << c.row;
  }
}

TEST_F(Picking, PositionsOutsideTheWindowAndAHiddenWindowHitNothing) {
  // Triangle 0 lies under the middle column at mesh y = -0.8; outside the window nothing is
  // read.
  const int row = kSize - 1 - px(-0.4), column = px(0.0);
  int id = -1;
  scene->performPicking(column, row, id, 1);
  EXPECT_EQ(id, 6);
  for (const QPoint& p : {QPoint(-1, row), QPoint(kSize, row), QPoint(5, -1), QPoint(5, kSize)}) {
    id = -1;
    scene->performPicking(p.x(), p.y(), id, 1);
    EXPECT_EQ(id, 0) << p.x() << ", " << p.y();
  }
  scene->hide();
  QTRY_VERIFY(!scene->isExposed());
  const int frames = scene->getFrameCount();
  id = -1;
  scene->performPicking(column, row, id, 1);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(scene->getFrameCount(), frames);
}

TEST_F(Picking, IsolineAndUnknownModesReadNothing) {
  const QPoint on = window(-0.5, -0.7);
  struct Case {
    int mode;
    const char* out;
  } cases[] = {{2, "performpicking isoline\n"}, {5, ""}, {0, ""}};
  for (const Case& c : cases) {
    const int frames = scene->getFrameCount();
    int id = -1;
    testing::internal::CaptureStdout();
    scene->performPicking(on.x(), on.y(), id, c.mode);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << "mode " << c.mode;
    EXPECT_EQ(id, 0) << "mode " << c.mode;
    EXPECT_EQ(scene->getFrameCount(), frames) << "mode " << c.mode;
  }
}

TEST_F(Picking, EntityPickRecordsTogglesAndUnpicksTheOthers) {
  // Vertex 0 carries identifier 1: a pick on it is a hit, not the background.
  int id = pickAt(-0.8, 0.8);
  QPoint w = window(-0.8, 0.8);
  EXPECT_EQ(scene->setPickedItem(w.x(), w.y(), id), vertices);
  EXPECT_TRUE(vertices->isPicked(0));
  EXPECT_EQ(vertices->idPicked(), 0);
  EXPECT_EQ(vertices->xWinPicked(), w.x());
  EXPECT_EQ(vertices->yWinPicked(), w.y());
  ASSERT_EQ(scene->getPickedStack().size(), 1);
  EXPECT_EQ(scene->getPickedStack().top(), vertices);

  // Another object: the vertex loses its pick, the stack holds only the triangle object. A
  // highlighted object is picked by its identifiers like any other.
  faces->setHighLight(true);
  vertices->setHighLight(true);
  id = pickAt(0.5, -0.3);
  w = window(0.5, -0.3);
  EXPECT_EQ(scene->setPickedItem(w.x(), w.y(), id), faces);
  EXPECT_TRUE(faces->isPicked(1));
  EXPECT_TRUE(faces->getHighLight());  // the hit object's highlight is not touched
  EXPECT_TRUE(vertices->getPickedIds().empty());
  EXPECT_FALSE(vertices->getHighLight());
  ASSERT_EQ(scene->getPickedStack().size(), 1);
  EXPECT_EQ(scene->getPickedStack().top(), faces);

  // The same entity again: unpicked, popped, no object.
  id = pickAt(0.5, -0.3);
  EXPECT_EQ(scene->setPickedItem(w.x(), w.y(), id), nullptr);
  EXPECT_TRUE(faces->getPickedIds().empty());
  EXPECT_TRUE(scene->getPickedStack().isEmpty());

  // Background: nothing picked anywhere.
  id = pickAt(0.6, 0.65);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(scene->setPickedItem(0, 0, id), nullptr);
  for (ZubDrawObject* o : {faces, edges, vertices}) {
    EXPECT_TRUE(o->getPickedIds().empty());
    EXPECT_FALSE(o->getHighLight());
  }

  // Without entity highlighting the pick is recorded and stacked, but nothing turns cyan.
  scene->setHighlightPickedEntity(false);
  id = pickAt(-0.5, 0.5);
  EXPECT_EQ(scene->setPickedItem(1, 2, id), edges);
  EXPECT_TRUE(edges->getPickedIds().empty());
  EXPECT_EQ(edges->idPicked(), 0);
  EXPECT_EQ(scene->getPickedStack().size(), 1);
}

TEST_F(Picking, ClicksReportThePickedObjectByItsSignal) {
  QList<ZubDrawObject*> reported;
  QObject::connect(scene.get(), &ZubSceneWindow::pickingDone,
                   [&](ZubDrawObject* o) { reported.append(o); });
  struct Case {
    const char* what;
    double x, y;
    Qt::KeyboardModifiers mods;
    ZubDrawObject* object;  // null: nothing reported
    int local;
  } cases[] = {
      {"vertex 0", -0.8, 0.8, Qt::ShiftModifier, vertices, 0},
      {"edge 1", 0.5, 0.5, Qt::ShiftModifier, edges, 1},
      {"triangle 0", -0.5, -0.7, Qt::ShiftModifier, faces, 0},
      {"background", 0.6, 0.65, Qt::ShiftModifier, nullptr, -1},
      {"edge 0 by edge picking", -0.5, 0.5, Qt::AltModifier, edges, 0},
      {"vertex 2 into a selection", 0.8, 0.8, Qt::ControlModifier, vertices, 2},
  };
  for (const Case& c : cases) {
    reported.clear();
    const QPoint w = window(c.x, c.y);
    QTest::mouseClick(scene.get(), Qt::LeftButton, c.mods, w);
    if (!c.object) {
      EXPECT_TRUE(reported.isEmpty()) << c.what;
      continue;
    }
    ZubDrawObject* o = c.object;
    ASSERT_EQ(reported.size(), 1) << c.what;
    EXPECT_EQ(reported[0], o) << c.what;
    EXPECT_EQ(o->idPicked(), c.local) << c.what;
    EXPECT_EQ(o->xWinPicked(), w.x()) << c.what;
    EXPECT_EQ(o->yWinPicked(), w.y()) << c.what;
  }
}

TEST_F(Picking, PicksAreRecordedWithTheirCentreOutOfDate) {
  for (ZubDrawObject* o : {faces, edges, vertices}) o->hasPickedCrd = true;
  int id = pickAt(-0.5, -0.7);
  scene->setPickedItem(3, 4, id);
  EXPECT_FALSE(faces->hasPickedCrd);
  id = pickAt(0, 0.8);
  scene->setMultiPickedItem(3, 4, id);
  EXPECT_FALSE(vertices->hasPickedCrd);
  id = pickAt(-0.5, 0.5);
  scene->setEltPickedItem(3, 4, id);
  EXPECT_FALSE(edges->hasPickedCrd);
}

TEST_F(Picking, MultiPickAddsAndRemovesEntitiesOfOneObject) {
  const QPoint w0 = window(-0.5, -0.7), w1 = window(0.5, -0.3);
  int id = pickAt(-0.5, -0.7);
  EXPECT_EQ(scene->setMultiPickedItem(w0.x(), w0.y(), id), faces);
  id = pickAt(0.5, -0.3);
  EXPECT_EQ(scene->setMultiPickedItem(w1.x(), w1.y(), id), faces);
  id = pickAt(0, 0.8);
  EXPECT_EQ(scene->setMultiPickedItem(1, 1, id), vertices);
  EXPECT_EQ(faces->getPickedIds(), (std::vector<int>{0, 1}));
  EXPECT_EQ(faces->getMultiPicked(), (std::vector<int>{0, 1}));
  EXPECT_EQ(faces->xWinPicked(), w1.x());
  EXPECT_EQ(scene->getPickedStack().size(), 3);

  // Triangle 0 again: out of both lists at its position; one stacked object of its kind goes.
  id = pickAt(-0.5, -0.7);
  EXPECT_EQ(scene->setMultiPickedItem(w0.x(), w0.y(), id), nullptr);
  EXPECT_EQ(faces->getPickedIds(), (std::vector<int>{1}));
  EXPECT_EQ(faces->getMultiPicked(), (std::vector<int>{1}));
  ASSERT_EQ(scene->getPickedStack().size(), 2);
  EXPECT_EQ(scene->getPickedStack()[0], faces);
  EXPECT_EQ(scene->getPickedStack()[1], vertices);

  // Vertex 1 again: the stacked vertex object goes, the triangle object stays.
  id = pickAt(0, 0.8);
  EXPECT_EQ(scene->setMultiPickedItem(1, 1, id), nullptr);
  ASSERT_EQ(scene->getPickedStack().size(), 1);
  EXPECT_EQ(scene->getPickedStack()[0], faces);
  // The background touches nobody.
  EXPECT_EQ(scene->setMultiPickedItem(0, 0, 0), nullptr);
  EXPECT_EQ(faces->getPickedIds(), (std::vector<int>{1}));

  // Without highlighting nothing is ever found selected: a repeated pick records again.
  scene->setHighlightPickedEntity(false);
  id = pickAt(0.5, 0.5);
  EXPECT_EQ(scene->setMultiPickedItem(2, 2, id), edges);
  id = pickAt(0.5, 0.5);
  EXPECT_EQ(scene->setMultiPickedItem(2, 2, id), edges);
  EXPECT_EQ(edges->getMultiPicked(), (std::vector<int>{1, 1}));
  EXPECT_TRUE(edges->getPickedIds().empty());
}

TEST_F(Picking, EdgePickOnAnEdgePicksItWithoutAsking) {
  int asked = 0;
  QObject::connect(scene.get(), &ZubSceneWindow::edgpickingDone, [&](ZubDrawObject*) { asked++; });
  faces->addPicked(0);
  const int id = pickAt(0.5, 0.5, 3);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(scene->setEdgesPickedItem(7, 8, id), edges);
  EXPECT_TRUE(edges->isPicked(1));
  EXPECT_TRUE(faces->getPickedIds().empty());
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(scene->getPickedStack().size(), 1);
  // Again: toggled off.
  EXPECT_EQ(scene->setEdgesPickedItem(7, 8, pickAt(0.5, 0.5, 3)), nullptr);
  EXPECT_TRUE(edges->getPickedIds().empty());
  EXPECT_TRUE(scene->getPickedStack().isEmpty());
}

TEST_F(Picking, EdgePickOnAFaceAsksForTheNearestEdgeAndPicksTheCustomEdge) {
  // The answer to edgpickingDone adds a custom edge and draws the scene, as the viewer does.
  std::unique_ptr<ZubDrawObject> custom(CreateZubDrawObjectPtrFromTyp(77, 1));
  QList<ZubDrawObject*> asked;
  const QPoint w = window(-0.5, -0.7);
  QObject::connect(scene.get(), &ZubSceneWindow::edgpickingDone, [&](ZubDrawObject* o) {
    asked.append(o);
    EXPECT_EQ(o->idPicked(), 0);
    EXPECT_EQ(o->xWinPicked(), w.x());
    const double xyz[6] = {-1, -1, 0, 1, -1, 0};
    const int idx[2] = {1, 2};
    scene->addObject(custom.get());
    scene->addDrawObject(custom.get());
    scene->attachData(custom.get(), 2, (const double(*)[3])xyz, 1, idx, nullptr, kBox);
    scene->addCustomDrawEdge(1, 0, 0, custom.get());
    renderFrame();
  });
  faces->setHighLight(true);
  const int id = pickAt(-0.5, -0.7, 3);
  EXPECT_EQ(id, 6);
  EXPECT_EQ(scene->setEdgesPickedItem(w.x(), w.y(), id), custom.get());
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], faces);
  EXPECT_TRUE(custom->isPicked(0));
  EXPECT_TRUE(custom->hasPickedCrd);
  EXPECT_EQ(custom->xWinPicked(), w.x());
  EXPECT_TRUE(faces->getPickedIds().empty());
  EXPECT_FALSE(faces->getHighLight());
  ASSERT_EQ(scene->getPickedStack().size(), 1);
  EXPECT_EQ(scene->getPickedStack().top(), custom.get());

  // The next pick hides the custom edges before its identifier render.
  EXPECT_TRUE(custom->getVisibility());
  pickAt(0.6, 0.65);
  EXPECT_FALSE(custom->getVisibility());
  scene->removeObject(custom.get());
}

TEST_F(Picking, EdgePickOnAFaceWithoutAnswerPicksNothing) {
  QList<ZubDrawObject*> asked;
  QObject::connect(scene.get(), &ZubSceneWindow::edgpickingDone,
                   [&](ZubDrawObject* o) { asked.append(o); });
  const int id = pickAt(0.5, -0.3, 3);
  EXPECT_EQ(scene->setEdgesPickedItem(1, 1, id), nullptr);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], faces);
  EXPECT_EQ(faces->idPicked(), 1);
  EXPECT_TRUE(faces->getPickedIds().empty());
  EXPECT_TRUE(scene->getPickedStack().isEmpty());
  // The background asks nothing.
  EXPECT_EQ(scene->setEdgesPickedItem(1, 1, 0), nullptr);
  EXPECT_EQ(asked.size(), 1);
}

TEST_F(Picking, ElementPickRecordsTheElementAndTouchesNothingElse) {
  edges->addPicked(1);
  edges->setHighLight(true);
  scene->getPickedStack().push(edges);
  const int id = pickAt(0.5, -0.3);
  EXPECT_EQ(scene->setEltPickedItem(5, 6, id), faces);
  EXPECT_EQ(faces->idPicked(), 1);
  EXPECT_EQ(faces->xWinPicked(), 5);
  EXPECT_EQ(faces->yWinPicked(), 6);
  EXPECT_TRUE(faces->getPickedIds().empty());
  EXPECT_TRUE(scene->getPickedStack().isEmpty());
  EXPECT_TRUE(edges->isPicked(1));
  EXPECT_TRUE(edges->getHighLight());
  EXPECT_EQ(scene->setEltPickedItem(5, 6, 0), nullptr);
}

TEST_F(Picking, ARemovedObjectLeavesNoRangeBehind) {
  const int id = pickAt(0.5, 0.5);
  ASSERT_EQ(id, 5);
  scene->getPickedStack().push(edges);
  scene->removeObject(edges);
  EXPECT_EQ(baseOf(edges), -1);
  EXPECT_TRUE(scene->getPickedStack().isEmpty());
  EXPECT_EQ(scene->setPickedItem(1, 1, id), nullptr);
  EXPECT_EQ(scene->setEdgesPickedItem(1, 1, id), nullptr);
  // Later identifiers follow on: the triangles now start right after the vertices.
  EXPECT_EQ(pickAt(-0.5, -0.7), 4);
}

TEST_F(Picking, MarkersCornersAndOverlaysStayOutOfTheIdentifierRender) {
  // A scene-centre marker and a corner drawn over triangle 0, and every overlay switched on.
  std::unique_ptr<ZubDrawObject> marker(CreateZubDrawObjectPtrFromTyp(10, 1));
  std::unique_ptr<ZubDrawObject> corner(CreateZubDrawObjectPtrFromTyp(1, 1));
  double p[3] = {-0.5, -0.7, 0};
  double box[6] = {-1, 1, -1, 1, 0, 0};
  const int one[1] = {1};
  scene->addObject(marker.get());
  scene->attachData(marker.get(), p, box);
  scene->addObject(corner.get());
  scene->attachData(corner.get(), 1, (const double(*)[3])p, 1, one, nullptr, kBox);
  scene->setRenCornerOn(true);
  scene->setRenAxisOn(true);
  scene->setCADBox(true);
  scene->setDrawAllNormalsOn(true);
  scene->ren.MetOn = true;
  renderFrame();
  const QPoint w = window(-0.5, -0.7);
  // Drawn in the picture: the marker (black) covers the face there.
  const auto seen = pixel(w.x(), kSize - 1 - w.y());
  EXPECT_LT(seen[0], 100);
  EXPECT_EQ(pickAt(-0.5, -0.7), 6);
  EXPECT_EQ(pickScene()->overlaysInPicking, 0);
  EXPECT_EQ(baseOf(marker.get()), -1);
  EXPECT_EQ(baseOf(corner.get()), -1);
  scene->removeObject(marker.get());
  scene->removeObject(corner.get());
}

TEST_F(Picking, MetricOverlayIsRebuiltOnceAfterEachReset) {
  PickScene* s = pickScene();
  struct Step {
    bool reset, metOn;
    int updates;
  } steps[] = {
      {false, false, 0}, {false, true, 1}, {false, true, 1}, {true, false, 1},
      {false, false, 1}, {false, true, 2}, {true, true, 3},  {false, true, 3},
  };
  int i = 0;
  for (const Step& st : steps) {
    if (st.reset) s->resetMetrixShaUpdate();
    s->ren.MetOn = st.metOn;
    renderFrame();
    EXPECT_EQ(s->metrixUpdates, st.updates) << "step " << i++;
  }
}

// Window position of scene point (sx, sy, 0) and back, as continuous coordinates: x to the
// right, y down from the top; model coordinates are twice the scene's.
double modelX(double wx) { return 2.0 * (wx / 100.0 - 1.0) / (1.0 / (3.0 * std::tan(M_PI / 12))); }
double modelY(double wy) { return modelX(200.0 - wy); }

TEST_F(Picking, PointOfATriangleUnderTheClickIsThePlanePointThere) {
  renderFrame();
  // A triangle of the plane z = 0 whose corners project to (90, 110), (150, 110), (90, 50).
  const QVector3D p0(modelX(90), modelY(110), 0), p1(modelX(150), modelY(110), 0),
      p2(modelX(90), modelY(50), 0);
  struct Case {
    int x, y;
  } cases[] = {{90, 110}, {150, 110}, {90, 50}, {110, 90}, {120, 100}, {60, 170}, {180, 20}};
  for (const Case& c : cases) {
    const QVector3D q = scene->picked3Dcoordinates(c.x, c.y, p0, p1, p2);
    EXPECT_NEAR(q.x(), modelX(c.x), 2e-5) << c.x << ", " << c.y;
    EXPECT_NEAR(q.y(), modelY(c.y), 2e-5) << c.x << ", " << c.y;
    EXPECT_NEAR(q.z(), 0.0, 1e-6);
  }
  // The projected centroid gives the centroid.
  const QVector3D g = scene->picked3Dcoordinates(110, 90, p0, p1, p2);
  const QVector3D centroid = (p0 + p1 + p2) / 3.f;
  EXPECT_NEAR((g - centroid).length(), 0.0, 2e-5);
  // No area on the screen: no finite point.
  const QVector3D flat = scene->picked3Dcoordinates(100, 100, p0, p1, p0);
  EXPECT_FALSE(std::isfinite(flat.x()));
}

TEST_F(Picking, PointOfAnEdgeWeighsEachEndByTheDistanceToTheOther) {
  renderFrame();
  // Window depth of the plane z = 0, read from the depth buffer under a face.
  float depth = 0;
  const QPoint w = window(-0.5, -0.7);
  target.bind();
  gl->glReadPixels(w.x(), kSize - 1 - w.y(), 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
  ASSERT_GT(depth, 0.f);
  ASSERT_LT(depth, 1.f);
  // Ends projecting to (60, 100) and (140, 100): 80 pixels apart at the same depth.
  const QVector3D p0(modelX(60), modelY(100), 0), p1(modelX(140), modelY(100), 0);
  const double D = 80, d = depth;
  struct Case {
    int x;
    double w0, w1;
  } cases[] = {
      {60, std::hypot(D, d) / D, d / D},
      {140, d / D, std::hypot(D, d) / D},
      {100, std::hypot(40, d) / D, std::hypot(40, d) / D},
  };
  for (const Case& c : cases) {
    const QVector3D q = scene->picked3Dcoordinates(c.x, 100, p0, p1);
    const QVector3D expected = (float)c.w0 * p0 + (float)c.w1 * p1;
    EXPECT_NEAR(q.x(), expected.x(), 1e-4) << c.x;
    EXPECT_NEAR(q.y(), expected.y(), 1e-4) << c.x;
  }
}

TEST_F(Picking, PointOfATriangleInAnObjectsOwnNormalisation) {
  // An object uploaded with its own box: its coordinates are (p - centre) / largest extent.
  const double box[6] = {0, 4, -1, 1, 0, 0};
  const double bc[3] = {2, 0, 0}, bs = 0.25;
  std::unique_ptr<ZubDrawObject> o(CreateZubDrawObjectPtrFromTyp(7, 2));
  scene->addObject(o.get());
  const double xyz[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const int idx[3] = {1, 2, 3};
  scene->attachData(o.get(), 3, (const double(*)[3])xyz, 1, idx, nullptr, box);
  renderFrame();
  auto normalised = [&](double x, double y) {
    return QVector3D((float)((x - bc[0]) * bs), (float)((y - bc[1]) * bs), 0.f);
  };
  const QVector3D u0 = normalised(modelX(90), modelY(110)), u1 = normalised(modelX(150), modelY(110)),
                  u2 = normalised(modelX(90), modelY(50));
  const QVector3D q = scene->picked3Dcoordinates(120, 100, o.get(), u0, u1, u2);
  const QVector3D expected = normalised(modelX(120), modelY(100));
  EXPECT_NEAR(q.x(), expected.x(), 1e-5);
  EXPECT_NEAR(q.y(), expected.y(), 1e-5);
  // Without a buffer: the centroid of the points given.
  std::unique_ptr<ZubDrawObject> loose(CreateZubDrawObjectPtrFromTyp(7, 3));
  const QVector3D c = scene->picked3Dcoordinates(120, 100, loose.get(), QVector3D(3, 0, 0),
                                                 QVector3D(0, 3, 0), QVector3D(0, 0, 3));
  EXPECT_NEAR(c.x(), 1.0, 1e-6);
  EXPECT_NEAR(c.z(), 1.0, 1e-6);
  scene->removeObject(o.get());
}

TEST_F(Picking, MultiPickingDemandTogglesWholeObjectsOfTheAllowedKinds) {
  renderFrame();  // identifier ranges of the scene: vertices 1-3, edges 4-5, faces 6-7
  scene->startMultiPicking({{7, true}, {3, false}});
  EXPECT_TRUE(scene->getMultiPickingOn());
  scene->addMultiPicking(7, 11, 12);  // triangle 1
  scene->addMultiPicking(4, 1, 1);    // an edge: its kind is refused
  scene->addMultiPicking(2, 1, 1);    // a vertex: its kind is not in the filter
  scene->addMultiPicking(0, 1, 1);    // nothing
  EXPECT_TRUE(faces->getHighLight());
  EXPECT_EQ(faces->idPicked(), 1);
  EXPECT_EQ(faces->xWinPicked(), 11);
  EXPECT_FALSE(edges->getHighLight());
  EXPECT_FALSE(vertices->getHighLight());
  EXPECT_EQ(scene->getMultiPickedList(), QList<ZubDrawObject*>{faces});
  // Again on the same object: toggled back.
  scene->addMultiPicking(6, 1, 1);
  EXPECT_FALSE(faces->getHighLight());
  EXPECT_EQ(faces->idPicked(), -1);
  EXPECT_EQ(faces->xWinPicked(), -1);
  EXPECT_TRUE(scene->getMultiPickedList().isEmpty());
}

QStringList debugLines;
void keepDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtDebugMsg) debugLines.append(text);
}

TEST_F(Picking, MultiPickingDemandRunsUntilReturnAndGivesTheSelection) {
  renderFrame();
  ZubDrawObject* second = add(7, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 2, 3}, 9);
  renderFrame();
  const int secondBase = baseOf(second), facesBase = baseOf(faces);
  ASSERT_GT(secondBase, 0);
  ASSERT_GT(facesBase, 0);
  // The user's clicks and the Return key, as events of the demand's own loop.
  QTimer::singleShot(0, [&] {
    scene->addMultiPicking(secondBase, 1, 1);
    scene->addMultiPicking(facesBase, 1, 1);
    EXPECT_TRUE(second->getHighLight());
    scene->stopMultiPicking();
    EXPECT_FALSE(scene->getMultiPickingOn());
    EXPECT_FALSE(second->getHighLight());
    debugLines.clear();
    QtMessageHandler old = qInstallMessageHandler(keepDebug);
    EXPECT_EQ(scene->getMultiPickingList(), (QList<int>{9, 1}));
    qInstallMessageHandler(old);
    emit static_cast<OpenGLWindow*>(scene.get())->multiPickingDone();
  });
  testing::internal::CaptureStdout();
  const QList<ZubDrawObject*> got = scene->getPickedItems({{7, true}});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(got, (QList<ZubDrawObject*>{second, faces}));
  EXPECT_NE(out.find("  End of picking demand \n"), std::string::npos);
  ASSERT_EQ(debugLines.size(), 1);
  EXPECT_EQ(debugLines[0], QString(" multi-picking return list  (9, 1)"));
  EXPECT_FALSE(faces->getHighLight());
}

TEST_F(Picking, CustomFacesLightUpWhileALinkedObjectIsPickedExceptInMiniMeshMode) {
  std::unique_ptr<ZubDrawObject> customTri(CreateZubDrawObjectPtrFromTyp(69, 1));
  std::unique_ptr<ZubDrawObject> customQua(CreateZubDrawObjectPtrFromTyp(73, 1));
  ZubDrawObject* linked[1] = {faces};
  customQua->setObjectsList(1, linked);
  scene->addObject(customTri.get());
  scene->addObject(customQua.get());
  struct Step {
    bool picked, miniMesh, highlight;
  } steps[] = {
      {false, false, false}, {true, false, true}, {false, true, true},
      {false, false, false}, {true, true, false},
  };
  int i = 0;
  for (const Step& st : steps) {
    if (st.picked)
      faces->addPicked(0);
    else
      faces->unPicked();
    scene->setMiniMeshOn(st.miniMesh);
    scene->setHighLightAllCustom();
    EXPECT_EQ(customTri->getHighLight(), st.highlight) << "step " << i;
    EXPECT_EQ(customQua->getHighLight(), st.highlight) << "step " << i++;
  }
  scene->removeObject(customTri.get());
  scene->removeObject(customQua.get());
}

TEST(PickingMessages, IncompleteFramebufferIsNamedOnStandardError) {
  struct Case {
    unsigned status;
    const char* line;
  } cases[] = {
      {GL_FRAMEBUFFER_UNDEFINED, "GL_FRAMEBUFFER_UNDEFINED\n"},
      {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT\n"},
      {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT,
       "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT\n"},
      {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER, "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER\n"},
      {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER, "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER\n"},
      {GL_FRAMEBUFFER_UNSUPPORTED, "GL_FRAMEBUFFER_UNSUPPORTED\n"},
      {GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE\n"},
      {GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS, "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS\n"},
      {0x1234, "unspecified error\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    zubReportIncompleteFramebuffer(c.status);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("ERROR: incomplete framebuffer\n") + c.line);
  }
}

}  // namespace
