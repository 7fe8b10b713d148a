// Mouse and wheel on a real scene window (drags by button and dimension, picks by modifier,
// double clicks, the wheel with pixel and angle deltas), and two or three linked windows in one
// process following the forwarding rules of presses, releases, drags, cut-plane drags and keys.
// Drags run on a hand-moved trackball clock, so that no step depends on how fast events come.
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <limits>

#include "inputscene.h"

namespace {

// Bounds in the order xmin, xmax, ymin, ymax, zmin, zmax: a flat square of side 2 around the
// origin.
const double kBox[6] = {-1, 1, -1, 1, 0, 0};
// The long side runs along x + y = 0. The tests aim at the centroid (-1/3, -1/3) for a hit and at
// (0.9, 0.9), inside the box but past the long side, for a miss.
const std::vector<double> kTriangle = {-1, -1, 0, 1, -1, 0, -1, 1, 0};

// Window position (logical pixels, rows from the top) of mesh point (x, y) in a window of
// `size` pixels with the default view and the box above.
QPoint windowAt(double x, double y, int size) {
  // Lengths are halved and seen from distance 3 under half of the 30 degree field of view. For v =
  // -1/3 and size 120: 0.5 * v / 0.8038 = -0.207, plus 1 is 0.793, times 60 is 47.6, so pixel 47.
  // A change of the default view or field of view breaks these positions.
  auto p = [size](double v) {
    return (int)std::floor((0.5 * v / (3.0 * std::tan(15.0 * M_PI / 180.0)) + 1.0) * 0.5 * size);
  };
  // Mesh y grows upwards and window rows grow downwards. With size 120, pixel 47 from the bottom
  // is row 119 - 47 = 72.
  return QPoint(p(x), size - 1 - p(y));
}

// A triangle object registered in a window; removed from it by the owner.
ZubDrawObject* addTriangle(ZubSceneWindow* w, std::vector<std::unique_ptr<ZubDrawObject>>& keep) {
  // keep owns the object. The raw pointer returned stays valid when the vector grows, because only
  // the unique_ptr moves, not the object.
  keep.emplace_back(CreateZubDrawObjectPtrFromTyp(7, 1));
  ZubDrawObject* o = keep.back().get();
  w->updateContext();
  w->addObject(o);
  w->addDrawObject(o);
  // Point numbers of the connectivity start at 1, not 0.
  const int idx[3] = {1, 2, 3};
  w->attachData(o, 3, (const double(*)[3])kTriangle.data(), 1, idx, nullptr, kBox);
  return o;
}

// Press, one accepted move, release: the trackball clock moves 20 ms before the move.
void drag(QWindow* w, Qt::MouseButton b, QPoint from, QPoint to,
          Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QTest::mousePress(w, b, mods, from);
  // The trackball drops a move that comes less than 10 ms after its last step. Without the advance
  // the drag would end with the view unchanged.
  InputScene::clockMs += 20;
  QTest::mouseMove(w, to);
  QTest::mouseRelease(w, b, mods, to);
}

class SceneInput : public SceneTest {
 protected:
  TestScene* makeScene() override { return new InputScene(); }
  // The cast holds because makeScene creates the scene as an InputScene.
  InputScene& w() { return *static_cast<InputScene*>(scene.get()); }
  void SetUp() override {
    // The base class comes first, as the lines below already use the scene it sets up.
    SceneTest::SetUp();
    scene->setbbox(kBox);
    w().useHandClock();
    // The clock is shared by all windows and outlives a test, so each test puts it back to the
    // same start.
    InputScene::clockMs = 1000;
  }
  void TearDown() override {
    // The window must let go of the objects while it still exists. They are destroyed later,
    // together with the fixture.
    for (auto& o : objects) scene->removeObject(o.get());
    SceneTest::TearDown();
  }
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
};

TEST_F(SceneInput, DragTurnsOrMovesTheViewByButtonAndDimension) {
  // In 2-D the left button still starts a drag, yet its moves leave the view alone; the middle
  // button shifts the view in both dimensions. A null hook means that the press runs neither menu
  // hook.
  const struct {
    const char* name;
    int dim;
    Qt::MouseButton button;
    bool turns, moves;
    const char* hook;  // context-menu hook the press runs
  } cases[] = {
      {"left in 3-D", 3, Qt::LeftButton, true, false, "nomenu"},
      {"left in 2-D", 2, Qt::LeftButton, false, false, "nomenu"},
      {"middle in 3-D", 3, Qt::MiddleButton, false, true, nullptr},
      {"middle in 2-D", 2, Qt::MiddleButton, false, true, nullptr},
      {"right opens the menu and drags nothing", 3, Qt::RightButton, false, false, "menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputScene& s = w();
    s.navDim = c.dim;
    s.calls.clear();
    // The view is put back for each case, since the checks below compare with the identity and
    // with zero, and an earlier drag would otherwise count as a turn or a move.
    s.trackBall.setRotation(QQuaternion());
    s.trackBall.setTranslation(QVector3D(0, 0, 0));
    QTest::mousePress(scene.get(), c.button, Qt::NoModifier, QPoint(100, 100));
    EXPECT_TRUE(s.trackBall.isTracking()) << "a press without modifier always starts a drag";
    InputScene::clockMs += 20;
    QTest::mouseMove(scene.get(), QPoint(130, 80));
    QTest::mouseRelease(scene.get(), c.button, Qt::NoModifier, QPoint(130, 80));
    EXPECT_FALSE(s.trackBall.isTracking());
    EXPECT_EQ(s.trackBall.getRotation() != QQuaternion(), c.turns);
    EXPECT_EQ(s.trackBall.getTranslation() != QVector3D(0, 0, 0), c.moves);
    if (c.hook) {
      EXPECT_EQ(s.count(c.hook), 1);
    }
    // The sum rules out that the other hook ran as well: a left press must give one "nomenu" and
    // no "menu".
    EXPECT_EQ(s.count("menu") + s.count("nomenu"), c.hook ? 1 : 0);
  }
}

TEST_F(SceneInput, MoveWithin10msOfTheLastStepIsDropped) {
  InputScene& s = w();
  QTest::mousePress(scene.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  // 5 ms is under the limit of 10 ms, so the rotation stays the identity although the pointer went
  // 30 pixels right and 20 up.
  InputScene::clockMs += 5;
  QTest::mouseMove(scene.get(), QPoint(130, 80));
  EXPECT_EQ(s.trackBall.getRotation(), QQuaternion());
  QTest::mouseRelease(scene.get(), Qt::LeftButton, Qt::NoModifier, QPoint(130, 80));
}

TEST_F(SceneInput, ModifiersChooseWhatAPressPicks) {
  ZubDrawObject* tri = addTriangle(scene.get(), objects);
  const QPoint on = windowAt(-1.0 / 3, -1.0 / 3, kSize);
  const struct {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    int pickMode;  // after the press (starts at 2, a value no press sets)
    // The number of picks expected from each hook; -1 leaves the count open, as for the edge picks
    // with Alt.
    int picked, elementPicked;
    bool menu;
  } cases[] = {
      {"Shift left: the entity", Qt::LeftButton, Qt::ShiftModifier, 1, 1, 0, false},
      {"Shift wins over Control", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 1, 1,
       0, false},
      {"Alt left: an edge", Qt::LeftButton, Qt::AltModifier, 3, -1, 0, false},
      {"Alt wins over Meta", Qt::LeftButton, Qt::AltModifier | Qt::MetaModifier, 3, -1, 0, false},
      {"Shift middle: the element", Qt::MiddleButton, Qt::ShiftModifier, 1, 0, 1, false},
      {"Alt middle: the element", Qt::MiddleButton, Qt::AltModifier, 1, 0, 1, false},
      {"Shift right: nothing", Qt::RightButton, Qt::ShiftModifier, 2, 0, 0, false},
      {"Meta: the menu", Qt::LeftButton, Qt::MetaModifier | Qt::ControlModifier, 2, 0, 0, true},
      {"Control: several items", Qt::LeftButton, Qt::ControlModifier, 1, 1, 0, false},
      {"keypad only: nothing", Qt::LeftButton, Qt::KeypadModifier, 2, 0, 0, false},
  };
  // The rows also fix the order in which modifiers are tested: Shift before Control, Alt before
  // Meta, and Meta before Control, which is why Meta with Control opens the menu and picks
  // nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputScene& s = w();
    s.calls.clear();
    // Back to 2 before each press. A press that picks nothing must leave it there, so a mode left
    // over from the last case cannot hide a failure.
    s.setPickMode(2);
    s.picked.clear();
    s.elementPicked.clear();
    QTest::mousePress(scene.get(), c.button, c.mods, on);
    EXPECT_FALSE(s.trackBall.isTracking()) << "a press with a modifier never drags";
    EXPECT_EQ(s.getPickMode(), c.pickMode);
    if (c.picked >= 0) {
      EXPECT_EQ((int)s.picked.size(), c.picked);
    }
    if (c.picked > 0) {
      EXPECT_EQ(s.picked[0], tri);
    }
    EXPECT_EQ((int)s.elementPicked.size(), c.elementPicked);
    EXPECT_EQ(s.count("menu"), c.menu ? 1 : 0);
    QTest::mouseRelease(scene.get(), c.button, c.mods, on);
    // A second pick of the same entity would release it, so each case starts with the triangle
    // unpicked.
    tri->unPicked();
  }
}

TEST_F(SceneInput, EntityPickAfterAnEdgePickStartsAFreshStack) {
  addTriangle(scene.get(), objects);
  ZubDrawObject earlier(3, 1);
  // A click on empty background adds no object of its own, so the stack shows only whether the
  // earlier entry was kept.
  const QPoint background = windowAt(0.9, 0.9, kSize);
  const struct {
    int modeBefore;
    // After an edge pick (mode 3) the stack is emptied before entities are collected; after an
    // entity pick (mode 1) it goes on growing.
    bool kept;
  } cases[] = {{3, false}, {1, true}};
  for (const auto& c : cases) {
    w().pickedStack.clear();
    w().pickedStack.push(&earlier);
    w().setPickMode(c.modeBefore);
    QTest::mouseClick(scene.get(), Qt::LeftButton, Qt::ShiftModifier, background);
    EXPECT_EQ(w().pickedStack.contains(&earlier), c.kept) << "pick mode " << c.modeBefore;
  }
  // The stack holds a plain pointer to a local object that is destroyed at the end of this test,
  // while the window lives on until TearDown.
  w().pickedStack.clear();
}

TEST_F(SceneInput, PickTogglesTheHighlightOfTheWholeObjectWhereAsked) {
  ZubDrawObject* tri = addTriangle(scene.get(), objects);
  const QPoint on = windowAt(-1.0 / 3, -1.0 / 3, kSize);
  // The toggle goes with the display of whole faces, where single entities are not
  // highlighted: each click picks the object again instead of releasing its entity.
  w().setHighlightPickedEntity(false);
  // With the toggle off a pick must leave the highlight alone. The two clicks after it is switched
  // on must then give true and false, on the same object and without unPicked between them.
  w().setPickToggleHighLight(false);
  QTest::mouseClick(scene.get(), Qt::LeftButton, Qt::ShiftModifier, on);
  EXPECT_FALSE(tri->getHighLight());
  w().setPickToggleHighLight(true);
  QTest::mouseClick(scene.get(), Qt::LeftButton, Qt::ShiftModifier, on);
  EXPECT_TRUE(tri->getHighLight());
  QTest::mouseClick(scene.get(), Qt::LeftButton, Qt::ShiftModifier, on);
  EXPECT_FALSE(tri->getHighLight());
}

TEST_F(SceneInput, DoubleClickPicksWithAnyButton) {
  ZubDrawObject* tri = addTriangle(scene.get(), objects);
  const QPoint on = windowAt(-1.0 / 3, -1.0 / 3, kSize);
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton}) {
    // Starts at the edge mode, so the 1 checked below shows that the double click itself chose
    // entity picking.
    w().setPickMode(3);
    w().picked.clear();
    // Picked again, the triangle would be released: each button starts from no pick.
    tri->unPicked();
    // Plain presses pick nothing, so the single pick expected comes from the double-click event
    // and not from the presses sent along with it.
    QTest::mouseDClick(scene.get(), b, Qt::NoModifier, on);
    ASSERT_EQ(w().picked.size(), 1u) << "button " << b;
    EXPECT_EQ(w().picked[0], tri);
    EXPECT_EQ(w().getPickMode(), 1);
  }
}

// A wheel event as X11 (angle only) or a touch pad (pixels) sends it.
bool turnWheel(ZubSceneWindow* w, QPoint pixels, QPoint angle) {
  QWheelEvent e(QPointF(50, 50), QPointF(50, 50), pixels, angle, Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  // Qt creates wheel events as accepted. Ignoring it first means that the check below passes only
  // if the window accepts it, which it must do even when nothing changes.
  e.ignore();
  // sendEvent returns after the handler has run, so a different frame count means that the wheel
  // event itself caused a redraw.
  const int before = w->getFrameCount();
  QCoreApplication::sendEvent(w, &e);
  EXPECT_TRUE(e.isAccepted());
  return w->getFrameCount() != before;
}

TEST_F(SceneInput, WheelChangesTheFieldOfViewWithPixelOrAngleDeltas) {
  // Each event changes the angle by a tenth of its value, whatever the size of the delta: 30
  // becomes 27 or 33. From 170 it would reach 187 and is cut to 179. Angle deltas count only if
  // the pixel delta is zero.
  const struct {
    const char* name;
    QPoint pixels, angle;
    bool scrolling;
    double from, to;
  } cases[] = {
      {"pixels up narrow", {0, 5}, {0, 0}, true, 30, 27},
      {"pixels sideways widen", {3, 0}, {0, 0}, true, 30, 33},
      {"pixels down widen", {0, -5}, {0, 0}, true, 30, 33},
      {"angle up narrows (X11 wheel)", {0, 0}, {0, 120}, true, 30, 27},
      {"angle down widens", {0, 0}, {0, -120}, true, 30, 33},
      {"pixels take precedence", {0, -5}, {0, 120}, true, 30, 33},
      {"no delta", {0, 0}, {0, 0}, true, 30, 30},
      {"scrolling off", {0, 5}, {0, 120}, false, 30, 30},
      {"widening stops at 179", {0, -5}, {0, 0}, true, 170, 179},
      {"at 179", {0, -5}, {0, 0}, true, 179, 179},
      {"narrowing stops at 1e-9", {0, 5}, {0, 0}, true, 1e-9, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene->setScrolling(c.scrolling);
    scene->setfov(c.from);
    // A redraw is expected exactly when the angle changes, so events at either limit, with no
    // delta or with scrolling off must draw nothing.
    EXPECT_EQ(turnWheel(scene.get(), c.pixels, c.angle), c.from != c.to);
    // Compares with a tolerance of a few units in the last place, as a tenth has no exact binary
    // value.
    EXPECT_DOUBLE_EQ(scene->getfov(), c.to);
  }
}

TEST(SceneMatrices, WindowWithoutHeightKeepsAFiniteProjection) {
  ZubSceneWindow w;
  // A height of 0 would make the aspect ratio 120 / 0, and infinities or NaN would spread into the
  // projection. The window is never shown, so the matrices are worked out without a drawn frame.
  w.resize(120, 0);
  ASSERT_EQ(w.height(), 0);
  w.setMatrices();
  const QMatrix4x4 p = w.getRen().ProjectionMatrix;
  for (int i = 0; i < 16; i++) EXPECT_TRUE(std::isfinite(p.constData()[i])) << "entry " << i;
}

TEST(SceneMatrices, CentreThatIsNotANumberKeepsTheLastOne) {
  ZubSceneWindow w;
  const double first[3] = {1, 2, 3};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // One bad coordinate must reject the whole point: y and z are valid here, yet the centre keeps 2
  // and 3 instead of taking the zeros.
  const double bad[3] = {nan, 0, 0};
  w.center(first);
  w.center(bad);
  EXPECT_EQ(w.getSceneCenter()[0], 1);
  EXPECT_EQ(w.getSceneCenter()[1], 2);
  EXPECT_EQ(w.getSceneCenter()[2], 3);
  // The trackball keeps a centre of its own, so it has to be protected as well as the one of the
  // scene.
  EXPECT_TRUE(std::isfinite(w.gettrackBall().getCenter().x()));
}

// --- linked windows ------------------------------------------------------------------------------

// Three windows on the screen, linked a <-> b <-> c, each with one triangle.
class LinkedInput : public ::testing::Test {
 protected:
  // All windows have the same size and view, so one pixel position hits the same mesh point in
  // each of them.
  static constexpr int kSize = 120;
  void SetUp() override {
    for (auto& w : win) {
      w.reset(new InputScene());
      w->resize(kSize, kSize);
      w->show();
      // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
      // TearDown, with only some of the windows and triangles made.
      ASSERT_TRUE(w->waitOpenGLinit(20000));
      w->setbbox(kBox);
      w->useHandClock();
      tri.push_back(addTriangle(w.get(), objects));
    }
    InputScene::clockMs = 1000;
    // Each link is set from both sides, because an event that starts in b has to reach a through
    // the previous window and c through the next one.
    a().setNextWindow(&b());
    b().setPrevWindow(&a());
    b().setNextWindow(&c());
    c().setPrevWindow(&b());
  }
  void TearDown() override {
    // Runs over tri and not over win: tri[i] belongs to win[i], and tri is shorter if SetUp
    // stopped early. The triangles leave their windows before these are destroyed.
    for (size_t i = 0; i < tri.size(); i++) win[i]->removeObject(tri[i]);
    for (auto& w : win) w.reset();
  }
  InputScene& a() { return *win[0]; }
  InputScene& b() { return *win[1]; }
  InputScene& c() { return *win[2]; }
  void key(InputScene& w, const QKeyEvent& e) {
    // sendEvent needs an event it may change, such as its accepted flag, so a copy is sent. It
    // goes straight to the window, which needs no keyboard focus.
    QKeyEvent copy(e);
    QCoreApplication::sendEvent(&w, &copy);
  }
  static QKeyEvent text(char ch) {
    // Qt's key codes for letters are those of the capitals, so 's' and 'S' give the same code here
    // and differ only in the text. Commands that depend on the case must be told apart by that
    // text.
    return QKeyEvent(QEvent::KeyPress, std::toupper((unsigned char)ch), Qt::NoModifier,
                     QString(QChar(ch)));
  }
  static QKeyEvent code(Qt::Key k) { return QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier); }
  std::unique_ptr<InputScene> win[3];
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
  std::vector<ZubDrawObject*> tri;
};

TEST_F(LinkedInput, ForwardedPressIsEndedByTheRelease) {
  // The middle case turns the switch off between press and release. The release must still reach
  // the windows that got the press, or their trackballs would go on tracking.
  const struct {
    bool propPick, offBeforeRelease, tracked;
  } cases[] = {{true, false, true}, {true, true, true}, {false, false, false}};
  for (const auto& k : cases) {
    b().setPropPick(k.propPick);
    QTest::mousePress(&b(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(a().trackBall.isTracking(), k.tracked);
    EXPECT_EQ(c().trackBall.isTracking(), k.tracked);
    if (k.offBeforeRelease) b().setPropPick(0);
    QTest::mouseRelease(&b(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    // b is included, as the window that received the events must end its own drag too.
    for (InputScene* w : {&a(), &b(), &c()})
      EXPECT_FALSE(w->trackBall.isTracking()) << "a drag that no release ends";
  }
}

TEST_F(LinkedInput, PickPressesAndDoubleClicksReachLinkedWindowsWithPropPick) {
  const QPoint on = windowAt(-1.0 / 3, -1.0 / 3, kSize);
  for (int prop : {0, 1}) {
    SCOPED_TRACE(prop ? "propPick on" : "propPick off");
    b().setPropPick(prop);
    a().picked.clear();
    c().picked.clear();
    QTest::mouseClick(&b(), Qt::LeftButton, Qt::ShiftModifier, on);
    // prop serves as the expected count: 0 with the switch off, 1 with it on.
    EXPECT_EQ((int)a().picked.size(), prop);
    EXPECT_EQ((int)c().picked.size(), prop);
    if (prop) {
      EXPECT_EQ(c().picked[0], tri[2]) << "c's own triangle";
    }
    // Picked again, a triangle would be released: the double click starts from no pick.
    for (ZubDrawObject* t : tri) t->unPicked();
    QTest::mouseDClick(&b(), Qt::LeftButton, Qt::NoModifier, on);
    // The lists are not cleared after the click, so with propPick on they hold one pick from the
    // click and one from the double click.
    EXPECT_EQ((int)a().picked.size(), 2 * prop);
    EXPECT_EQ((int)c().picked.size(), 2 * prop);
  }
}

TEST_F(LinkedInput, ViewDragStepsReachLinkedWindowsWithPropViews) {
  for (int prop : {0, 1}) {
    SCOPED_TRACE(prop ? "propViews on" : "propViews off");
    for (InputScene* w : {&a(), &b(), &c()}) {
      // All views start equal in each pass. Otherwise the turn shared with the switch on would
      // still be there, and the comparison with it off would tell nothing.
      w->trackBall.setRotation(QQuaternion());
      w->trackBall.setTranslation(QVector3D(0, 0, 0));
    }
    b().setPropViews(prop);
    drag(&b(), Qt::LeftButton, QPoint(60, 60), QPoint(80, 50));
    drag(&b(), Qt::MiddleButton, QPoint(60, 60), QPoint(70, 70));
    const QQuaternion r = b().trackBall.getRotation();
    const QVector3D t = b().trackBall.getTranslation();
    // Guards the checks below: if b had not turned or moved, all windows would agree for the wrong
    // reason.
    ASSERT_NE(r, QQuaternion());
    ASSERT_NE(t, QVector3D(0, 0, 0));
    for (InputScene* w : {&a(), &c()}) {
      // With the switch off the views must differ, with it on they must be exactly equal.
      EXPECT_EQ(w->trackBall.getRotation() == r, prop != 0);
      EXPECT_EQ(w->trackBall.getTranslation() == t, prop != 0);
      EXPECT_EQ(w->getfov(), 30) << "the field of view is not shared";
    }
  }
}

TEST_F(LinkedInput, PlaneDragMovesLinkedPlanesByTheirOwnSceneSize) {
  // b's box is 2 wide, a's 4: a's plane moves twice as far.
  const double wide[6] = {-2, 2, -2, 2, 0, 0};
  a().setbbox(wide);
  a().setuseCutPlane(true);
  b().setuseCutPlane(true);
  // In this mode drags act on the cut plane instead of the view.
  b().trackBall.mode = 2;
  b().setPropClip(1);
  a().renderNow();
  b().renderNow();
  // The factor of 2 expected for the plane's shift rests on this ratio of the box sizes.
  ASSERT_DOUBLE_EQ(a().boxSize, 2 * b().boxSize);
  // Turn the view so that a screen drag has a component along the plane's normal (x).
  b().trackBall.setRotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 60));
  const QVector3D b0 = b().trackBall.getPlanTranslation(), a0 = a().trackBall.getPlanTranslation();
  drag(&b(), Qt::MiddleButton, QPoint(60, 60), QPoint(90, 60));
  const QVector3D db = b().trackBall.getPlanTranslation() - b0;
  const QVector3D da = a().trackBall.getPlanTranslation() - a0;
  // Without a real shift in b the comparison 0 = 2 * 0 would pass. Seen face on, the drag would
  // run along the view's own axes, hence the turn by 60 degrees above.
  ASSERT_GT(db.length(), 1e-3f);
  for (int k = 0; k < 3; k++) EXPECT_NEAR(da[k], 2 * db[k], 1e-5) << "axis " << k;
  double eq[4];
  b().getClipPlane(eq);
  EXPECT_EQ(a().count("plane"), 1);
  // Exact equality: the equation is handed over as it is, unlike the translation, which is scaled
  // to the receiver's box.
  for (int k = 0; k < 4; k++) EXPECT_EQ(a().plane[k], eq[k]) << "coefficient " << k;
  // c gets the equation too, although its cut plane was not switched on here.
  EXPECT_EQ(c().count("plane"), 1);

  // A turn of the plane hands over the equation only.
  const QVector3D a1 = a().trackBall.getPlanTranslation();
  drag(&b(), Qt::LeftButton, QPoint(60, 60), QPoint(80, 40));
  // One call per drag step, so the second drag brings the count to 2. It must stay at 2 once
  // propClip is off.
  EXPECT_EQ(a().count("plane"), 2);
  EXPECT_EQ(a().trackBall.getPlanTranslation(), a1);

  b().setPropClip(0);
  drag(&b(), Qt::MiddleButton, QPoint(60, 60), QPoint(90, 60));
  EXPECT_EQ(a().count("plane"), 2);
}

TEST_F(LinkedInput, DisplayOptionsFollowTheReceivingWindowsPropKeys) {
  a().setPropKeys(1);
  a().ren.TessLevel = 4;
  // Chosen to tell a copy from a command: had b run 't' itself it would have 9 + 1 = 10, whereas
  // the copy from a gives 5.
  b().ren.TessLevel = 9;
  c().ren.AxisOn = true;
  key(a(), text('t'));  // a command of the receiving window only...
  EXPECT_EQ(a().ren.TessLevel, 5);
  EXPECT_EQ(b().ren.TessLevel, 5) << "...whose options are copied whole";
  EXPECT_EQ(c().ren.TessLevel, 5);
  EXPECT_FALSE(c().ren.AxisOn);
  c().ren.AxisOn = true;
  key(a(), code(Qt::Key_F11));  // no command at all: copied all the same
  EXPECT_FALSE(c().ren.AxisOn);
}

TEST_F(LinkedInput, LinkedWindowRunsKeysOfItsOwnSwitches) {
  a().setPropKeys(0);
  // Only b's switch is on, so b alone runs the key, although it was a that received it. With a's
  // switch on, a would copy its options over b's instead.
  b().setPropKeys(1);
  a().ren.AxisOn = false;
  b().ren.AxisOn = true;
  c().ren.AxisOn = false;
  key(a(), text('a'));
  EXPECT_TRUE(a().ren.AxisOn);
  EXPECT_FALSE(b().ren.AxisOn) << "b flips its own value";
  EXPECT_FALSE(c().ren.AxisOn) << "c's propKeys is off";
  key(a(), text('z'));
  EXPECT_DOUBLE_EQ(a().getfov(), 27);
  EXPECT_EQ(b().getfov(), 30) << "zoom is the receiving window's own";

  // Arrows with each window's own propViews and field of view.
  a().setfov(30);
  // An arrow step is proportional to the field of view, a thousandth of it here: 30 degrees give
  // 0.03 and 10 degrees give 0.01. The windows therefore move by different amounts for the same
  // key.
  b().setfov(10);
  b().setPropViews(1);
  c().setPropViews(0);
  key(a(), code(Qt::Key_Left));
  EXPECT_EQ(a().trackBall.getTranslation(), QVector3D(0.03f, 0, 0));
  EXPECT_EQ(b().trackBall.getTranslation(), QVector3D(0.01f, 0, 0));
  EXPECT_EQ(c().trackBall.getTranslation(), QVector3D(0, 0, 0));

  // F3 in the windows whose propClip is on, each through the middle of its own box.
  const double shifted[6] = {0, 2, -1, 1, 0, 0};
  b().setbbox(shifted);
  for (InputScene* w : {&a(), &b(), &c()}) {
    w->setuseCutPlane(true);
    w->setCutReady(true);  // as the viewer leaves it once the cut elements are built
    // A start plane that F3 never gives, so a window left out is recognised by its unchanged
    // plane.
    w->trackBall.setCutPlane(QVector4D(0, 0, 1, 5));
  }
  b().setPropClip(1);
  c().setPropClip(0);
  key(a(), code(Qt::Key_F3));
  EXPECT_EQ(a().trackBall.getCutPlane(), QVector4D(1, 0, 0, 0));
  // b's box runs from x = 0 to 2 with its middle at 1, so the plane is 1 * x - 1 = 0. The box of a
  // is centred at 0, which gives 0 as last coefficient.
  EXPECT_EQ(b().trackBall.getCutPlane(), QVector4D(1, 0, 0, -1));
  EXPECT_EQ(c().trackBall.getCutPlane(), QVector4D(0, 0, 1, 5));
}

TEST_F(LinkedInput, PlayKeyActsInEveryWindow) {
  for (InputScene* w : {&a(), &b(), &c()}) w->setIntervalAllSol(1000);
  // No switch is set in this test: the key goes from b to both sides regardless of them.
  key(b(), code(Qt::Key_F8));
  for (InputScene* w : {&a(), &b(), &c()}) EXPECT_TRUE(w->getPlayAllOn());
  // Pressed in another window than before, and from the end of the chain, so the stop has to pass
  // through b to reach c.
  key(a(), code(Qt::Key_F8));
  for (InputScene* w : {&a(), &b(), &c()}) EXPECT_FALSE(w->getPlayAllOn());
}

TEST_F(LinkedInput, ReturnEndsTheDemandOfEveryWindowThatRunsOne) {
  a().startMultiPicking({{7, true}});
  b().startMultiPicking({{7, true}});
  // The spies must exist before the key is sent, as they count only signals emitted after their
  // creation.
  QSignalSpy doneA(&a(), SIGNAL(multiPickingDone())), doneB(&b(), SIGNAL(multiPickingDone())),
      doneC(&c(), SIGNAL(multiPickingDone()));
  key(c(), code(Qt::Key_Return));  // c runs none; the switches play no part
  EXPECT_FALSE(a().getMultiPickingOn());
  EXPECT_FALSE(b().getMultiPickingOn());
  EXPECT_EQ(doneA.count(), 1);
  EXPECT_EQ(doneB.count(), 1);
  // A window without a running demand must not report one as done.
  EXPECT_EQ(doneC.count(), 0);
}

TEST_F(LinkedInput, HidingRunsOnEachWindowsOwnPicksWithPropPick) {
  b().setPropPick(1);
  c().setPropPick(0);
  // Only the stacks decide what is hidden. a's is empty, so its triangle stays visible although
  // the key was pressed there, and c's pick is spared by its propPick being off.
  b().pickedStack.push(tri[1]);
  c().pickedStack.push(tri[2]);
  key(a(), text('s'));  // a has nothing picked
  EXPECT_TRUE(tri[0]->getVisibility());
  EXPECT_FALSE(tri[1]->getVisibility());
  EXPECT_TRUE(tri[2]->getVisibility());
  key(a(), text('S'));
  EXPECT_TRUE(tri[1]->getVisibility());
  // c did not run the command, so its pick is still on the stack and is taken off by hand.
  c().pickedStack.clear();
}

TEST_F(LinkedInput, CentreOnThePickReachesWindowsWithPropCent) {
  ZubDrawObject* p = tri[0];
  // The viewer's answer: the centre of the picked entity, stored in the object.
  QObject::connect(&a(), &ZubSceneWindow::doCenterScene, [](ZubDrawObject* o) {
    // The connection is direct within one thread, so these coordinates are in the object before
    // the key handler goes on and passes the centre to the other windows.
    o->pickedCrd[0] = 1, o->pickedCrd[1] = 2, o->pickedCrd[2] = 3;
  });
  a().pickedStack.push(p);
  for (int prop : {0, 1}) {
    a().setPropCent(prop);
    // Cleared in each pass, so the count is 0 or 1 for that pass alone and can be compared with
    // prop.
    b().calls.clear();
    c().calls.clear();
    key(a(), text('V'));
    EXPECT_EQ(b().count("centre"), prop);
    EXPECT_EQ(c().count("centre"), prop);
  }
  // Values left by the last pass, with propCent on: they must be those the slot stored in a's
  // object.
  EXPECT_EQ(b().centre[0], 1);
  EXPECT_EQ(b().centre[1], 2);
  EXPECT_EQ(c().centre[2], 3);
  a().pickedStack.clear();
}

TEST_F(LinkedInput, TwoLinkedWindowsShareOptionsThroughPropKeys) {
  // Only a and b linked.
  b().setNextWindow(nullptr);
  // Both ends of the link are cut, so neither b nor c still points to the other.
  c().setPrevWindow(nullptr);
  b().setPropKeys(1);
  a().ren.BlackBackgroundOn = false;
  b().ren.BlackBackgroundOn = false;
  c().ren.BlackBackgroundOn = false;
  key(b(), text('b'));
  // The key went to b, so this value travelled backwards along the link to the previous window.
  EXPECT_TRUE(a().ren.BlackBackgroundOn);
  EXPECT_TRUE(b().ren.BlackBackgroundOn);
  EXPECT_FALSE(c().ren.BlackBackgroundOn) << "not linked";
}

}  // namespace
