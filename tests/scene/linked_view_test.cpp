// The view reset, the cut-plane reset, the scene box and the union of the boxes of linked
// windows, the forwarding of a cut plane along the linked windows, the play timer and the
// frame-rate counter. The windows here are never shown: what is checked is state, and the
// hooks a mesh viewer would answer are recorded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "scene/zubscenewindow.h"

namespace {

// Records the hooks the linked-window operations call, in order, as "name:window".
struct Log {
  std::vector<std::string> calls;
};

class LinkedScene : public ZubSceneWindow {
 public:
  LinkedScene(const char* n, Log* l) : tag(n), log(l) {}
  using ZubSceneWindow::navDim;
  using ZubSceneWindow::propClip;
  using ZubSceneWindow::trackBall;
  void updateClipPlane(double a, double b, double c, double d) override {
    note("update");
    plane[0] = a, plane[1] = b, plane[2] = c, plane[3] = d;
    // What the mesh viewer does: recentre the plane on this window's own box.
    trackBall.setPlanCenter(ownCentre);
  }
  void setClipPlane(double a, double b, double c, double d) override {
    note("set");
    plane[0] = a, plane[1] = b, plane[2] = c, plane[3] = d;
  }
  void updateCutPlaneEntities() override { note("cut"); }
  void updateCappingPlaneEntities() override { note("capping"); }
  void centerPlaneObj(double* c, double*) override {
    note("marker");
    for (int k = 0; k < 3; k++) marker[k] = c[k];
  }
  void setCenterPlanePicked(double* c) override {
    note("centre");
    for (int k = 0; k < 3; k++) picked[k] = c[k];
  }
  void animateSolPlayAll() override { plays++; }

  std::string tag;
  Log* log;
  double plane[4] = {0, 0, 0, 0};
  double marker[3] = {0, 0, 0};
  double picked[3] = {0, 0, 0};
  QVector3D ownCentre;
  int plays = 0;

 private:
  void note(const char* what) { log->calls.push_back(std::string(what) + ":" + tag); }
};

// Three windows linked a <-> b <-> c.
struct Chain {
  Log log;
  std::unique_ptr<LinkedScene> a{new LinkedScene("a", &log)};
  std::unique_ptr<LinkedScene> b{new LinkedScene("b", &log)};
  std::unique_ptr<LinkedScene> c{new LinkedScene("c", &log)};
  Chain() {
    a->setNextWindow(b.get());
    b->setPrevWindow(a.get());
    b->setNextWindow(c.get());
    c->setPrevWindow(b.get());
  }
};

void expectBox(const double* got, const double* want, const char* what) {
  for (int i = 0; i < 6; i++) EXPECT_EQ(got[i], want[i]) << what << " bound " << i;
}

TEST(SceneBoxes, BoundingBoxPutsThePlaneThroughItsCentreInX) {
  struct Case {
    double xmin, xmax;
    double d;  // expected, worked out by hand and rounded to single precision
  } cases[] = {
      {2, 4, -3},
      {0.1, 0.2, (double)(-0.15f)},
      {-5, 1, 2},
  };
  for (const Case& c : cases) {
    LinkedScene w("w", nullptr);
    const double box[6] = {c.xmin, c.xmax, -1, 7, 3, 9};
    w.setBoundingBox(box);
    double p[4];
    w.getClipPlane(p);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[1], 0.0);
    EXPECT_EQ(p[2], 0.0);
    EXPECT_EQ(p[3], c.d) << c.xmin << " " << c.xmax;
    double back[6];
    w.getBoundingBox(back);
    expectBox(back, box, "getBoundingBox");
  }
}

TEST(SceneBoxes, UpdateWidensAndCadBoxIsKeptApart) {
  LinkedScene w("w", nullptr);
  const double first[6] = {0, 1, 0, 1, 0, 1};
  const double more[6] = {-1, 0.5, 0.2, 3, 0, 1};
  w.setBoundingBox(first);
  w.updateBoundingBox(more);
  const double want[6] = {-1, 1, 0, 3, 0, 1};
  double got[6];
  w.getBoundingBox(got);
  expectBox(got, want, "union");
  double p[4];
  w.getClipPlane(p);
  EXPECT_EQ(p[3], 0.0);  // x from -1 to 1
  const double cad[6] = {10, 11, 12, 13, 14, 15};
  w.setCADBoundingBox(cad);
  double cadBack[6];
  w.getCADBoundingBox(cadBack);
  expectBox(cadBack, cad, "cad");
  w.getBoundingBox(got);
  expectBox(got, want, "scene box after the CAD box");
}

TEST(SceneViewReset, InitViewByDimension) {
  // Roll about z first, then pitch about x: the product of two axis rotations, built apart.
  const QQuaternion spatial =
      QQuaternion::fromAxisAndAngle(1, 0, 0, -60) * QQuaternion::fromAxisAndAngle(0, 0, 1, -120);
  struct Case {
    int dim;
    QQuaternion rotation;
  } cases[] = {{2, QQuaternion()}, {3, spatial}};
  for (const Case& c : cases) {
    LinkedScene w("w", nullptr);
    w.navDim = c.dim;
    const double box[6] = {0, 2, -4, 0, 1, 2};
    w.updateScaling(box);
    w.trackBall.setTranslation(QVector3D(1, 2, 3));
    w.setfov(55);
    w.getCamera().eye = QVector3D(5, 5, 5);
    w.initView();
    const QQuaternion q = w.trackBall.getRotation();
    // q and -q are one rotation.
    const float dot = QQuaternion::dotProduct(q, c.rotation);
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-5) << "dim " << c.dim;
    EXPECT_EQ(w.trackBall.getTranslation(), QVector3D(0, 0, 0));
    EXPECT_EQ(w.getfov(), 30.0);
    EXPECT_EQ(w.getCamera().eye, QVector3D(0, 0, 2));
    const double* sc = w.getSceneCenter();
    EXPECT_EQ(sc[0], 1.0);
    EXPECT_EQ(sc[1], -2.0);
    EXPECT_EQ(sc[2], 1.5);
    // The box centre is the scaling centre, so the centre of rotation is the view origin.
    EXPECT_EQ(w.trackBall.getCenter(), QVector3D(0, 0, 0));
  }
}

TEST(SceneViewReset, InitCutPlaneUndoesAPlaneDrag) {
  LinkedScene w("w", nullptr);
  w.trackBall.setCutPlane(QVector4D(0, 1, 0, 4));
  w.trackBall.setPlanTranslation(QVector3D(1, 1, 1));
  w.trackBall.setPlanRotation(QQuaternion::fromAxisAndAngle(0, 1, 0, 40));
  w.trackBall.setPlanCenter(QVector3D(3, 2, 1));
  w.trackBall.setPlanVelocity(0.5);
  w.trackBall.setVelocity(0.5);
  w.setuseCutPlane(true);
  w.setCapping(true);
  w.initCutPlane();
  EXPECT_EQ(w.trackBall.getCutPlane(), QVector4D(1, 0, 0, 0));
  EXPECT_EQ(w.trackBall.getPlanTranslation(), QVector3D(0, 0, 0));
  EXPECT_EQ(w.trackBall.getPlanCenter(), QVector3D(0, 0, 0));
  // With both velocities 0 no time can add a pending turn.
  EXPECT_EQ(w.trackBall.getPlanRotation(), QQuaternion());
  EXPECT_TRUE(w.getuseCutPlane());
  EXPECT_TRUE(w.getCapping());
}

TEST(SceneLinked, BoxUnionOverLinkedWindows) {
  const double inf = std::numeric_limits<double>::infinity();
  const double empty[6] = {inf, -inf, inf, -inf, inf, -inf};
  const double wide[6] = {0, 2, 0, 1, 0, 1};
  const double narrow[6] = {0, 1, 0, 1, 0, 1};
  struct Case {
    const char* what;
    const double* mine;
    const double* other;
    bool linked, expected;
    const double* union_;
  } cases[] = {
      {"alone", narrow, nullptr, false, false, narrow},
      {"equal boxes", wide, wide, true, false, wide},
      {"called on the wider", wide, narrow, true, true, wide},
      {"called on the narrower", narrow, wide, true, true, wide},
      {"other still empty", narrow, empty, true, true, narrow},
  };
  for (const Case& c : cases) {
    Log log;
    LinkedScene a("a", &log), b("b", &log);
    a.setBoundingBox(c.mine);
    if (c.linked) {
      b.setBoundingBox(c.other);
      a.setPrevWindow(&b);
      b.setNextWindow(&a);
    }
    EXPECT_EQ(a.setBoxFromAllViews(), c.expected) << c.what;
    expectBox(a.getbbox(), c.union_, c.what);
    if (c.linked) expectBox(b.getbbox(), c.union_, c.what);
  }
}

TEST(SceneLinked, ClipPlanePropagationFollowsTheCallersSwitch) {
  Chain ch;
  ch.b->trackBall.setCutPlane(QVector4D(0, 0, 1, -2));
  ch.b->propClip = 0;
  ch.b->propagateClipPlane();
  ch.b->propagateClipPlaneWithoutModify();
  EXPECT_TRUE(ch.log.calls.empty());
  EXPECT_FALSE(ch.a->getuseCutPlane());
  EXPECT_FALSE(ch.c->getuseCutPlane());
}

TEST(SceneLinked, ClipPlaneReachesEveryLinkedWindowOnce) {
  Chain ch;
  ch.b->propClip = 1;
  ch.a->propClip = 0;  // the visited windows' own switches are not consulted
  ch.b->trackBall.setCutPlane(QVector4D(0, 0, 1, -2));
  ch.b->trackBall.setPlanCenter(QVector3D(7, 8, 9));
  ch.a->setCapping(true);
  ch.a->ownCentre = QVector3D(1, 1, 1);
  ch.c->ownCentre = QVector3D(2, 2, 2);
  ch.b->propagateClipPlane();
  // Next chain first (c), then previous chain (a); the caller is not visited.
  const std::vector<std::string> want = {"update:c", "cut:c",     "marker:c",
                                         "update:a", "capping:a", "marker:a"};
  EXPECT_EQ(ch.log.calls, want);
  for (LinkedScene* w : {ch.a.get(), ch.c.get()}) {
    EXPECT_TRUE(w->getuseCutPlane()) << w->tag;
    EXPECT_EQ(w->plane[2], 1.0);
    EXPECT_EQ(w->plane[3], -2.0);
    // Each window's marker goes to the centre it computed itself.
    EXPECT_EQ(w->marker[0], (double)w->ownCentre.x()) << w->tag;
  }
  EXPECT_FALSE(ch.b->getuseCutPlane());

  ch.log.calls.clear();
  ch.b->propagateClipPlaneWithoutModify();
  const std::vector<std::string> want2 = {"set:c", "cut:c", "centre:c",
                                          "set:a", "capping:a", "centre:a"};
  EXPECT_EQ(ch.log.calls, want2);
  for (LinkedScene* w : {ch.a.get(), ch.c.get()}) {
    // The caller's plane centre, not the window's own.
    EXPECT_EQ(w->picked[0], 7.0) << w->tag;
    EXPECT_EQ(w->picked[1], 8.0) << w->tag;
    EXPECT_EQ(w->picked[2], 9.0) << w->tag;
  }
}

TEST(SceneLinked, AccessorsForTheMainWindow) {
  Log log;
  LinkedScene w("w", &log);
  EXPECT_EQ(w.parentWidget(), nullptr);
  w.setWindowCount(3);
  EXPECT_EQ(w.getWindowCount(), 3);
  // No solution palette: storing the forced flag does nothing instead of crashing.
  w.setusePalette(true);
  ZubDrawPalette pal(rainbow, 9);
  w.addPalette(&pal);
  w.setusePalette(true);
  EXPECT_TRUE(pal.getIsForced());
  w.setusePalette(false);
  EXPECT_FALSE(pal.getIsForced());
  const QElapsedTimer t = w.getmyTimer();
  EXPECT_TRUE(t.isValid());
}

TEST(ScenePlay, PlayTimerStartsAndStops) {
  Log log;
  LinkedScene w("w", &log);
  w.setIntervalAllSol(0);
  w.allSolPlayAllSignal();
  EXPECT_TRUE(w.getPlayAllOn());
  EXPECT_EQ(w.getIntervalAllSol(), 0);
  EXPECT_GT(w.getPlayTimer().interval(), 0) << "a 0 ms timer spins on every event-loop pass";
  // Interval 0: the series advances as fast as the timer's floor lets it.
  QTRY_VERIFY_WITH_TIMEOUT(w.plays >= 2, 10000);
  w.allSolPlayAllSignal();
  EXPECT_FALSE(w.getPlayAllOn());
  EXPECT_FALSE(w.getPlayTimer().isActive());
  const int stopped = w.plays;
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(w.plays, stopped);
  // A second start keeps a single connection: one timeout, one call.
  w.setIntervalAllSol(60000);
  w.allSolPlayAllSignal();
  w.allSolPlayAllSignal();
  w.allSolPlayAllSignal();
  EXPECT_EQ(w.getPlayTimer().interval(), 60000);
  const int before = w.plays;
  QMetaObject::invokeMethod(const_cast<QTimer*>(&w.getPlayTimer()), "timeout");
  EXPECT_EQ(w.plays, before + 1);
  w.allSolPlayAllSignal();
}

// A clock the tests move by hand.
double fakeNow = 0;
double fakeClock() { return fakeNow; }

TEST(SceneProfiler, FrameRateOverHalfSecondWindows) {
  ZubProfiler p;
  p.setClock(&fakeClock);
  EXPECT_EQ(p.getFPS(), 60.0);
  fakeNow = 100.0;
  p.update();
  EXPECT_EQ(p.getFPS(), 0.0);
  struct Step {
    double t, fps;
  } steps[] = {{100.1, 0}, {100.2, 0}, {100.3, 0}, {100.4, 0}, {100.5, 10}, {100.75, 10}, {101.0, 4}};
  for (const Step& s : steps) {
    fakeNow = s.t;
    p.update();
    EXPECT_NEAR(p.getFPS(), s.fps, 1e-9) << "at " << s.t;
  }
  EXPECT_NEAR(p.totalTime, 1.0, 1e-9);
  // Stopped with exactly -1: the next update restarts; the total is kept.
  p.setlastTime(-1);
  fakeNow = 200;
  p.update();
  EXPECT_EQ(p.getFPS(), 0.0);
  EXPECT_NEAR(p.totalTime, 1.0, 1e-9);
  // Any other value is a time: a frame of 0.25 s from 199.75.
  p.setlastTime(199.75);
  p.update();
  EXPECT_NEAR(p.frameTime, 0.25, 1e-9);
  p.enabled = false;
  fakeNow = 300;
  p.update();
  EXPECT_EQ(p.lastTime, 200.0);
}

}  // namespace
