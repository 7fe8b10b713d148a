/*
 * Drives a TrackBall with synthetic mouse events and compares the rotation, translation and cut
 * plane it reports with values worked out by hand. The fixture swaps the ball's time source for
 * one the tests advance themselves, so throttling and idle spin come out the same on every run. A
 * typical drag presses at the window centre, lets 20 ms pass, moves to x = 150 and reads the state
 * back. The last test needs no ball and checks the default and indexed colours, camera and light.
 */
#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <cmath>

#include "scene/scene.h"

namespace {

// A clock the tests move by hand.
qint64 fakeNow = 1000;
// The ball gets the address of this function, so a later change to fakeNow shows at its next clock
// reading.
qint64 fakeClock() { return fakeNow; }

// Bit flags with the values of Qt::LeftButton and Qt::MiddleButton, so kLeft | kMiddle (5) means
// both are held.
const int kLeft = 1, kMiddle = 4;

class TrackBallTest : public testing::Test {
 protected:
  // The table-driven tests also call this by hand for each row, so it must bring back the full
  // starting state, clock included.
  void SetUp() override {
    fakeNow = 1000;
    ball.setClock(&fakeClock);
    ball.resetTrackBall();
    // With 200 x 100 the centre is (100, 50) and a pixel at x = 150 lies at 150 / 100 - 1 = 0.5 in
    // device coordinates.
    ball.resizeViewport(200, 100);
  }
  TrackBall ball;
};

void expectVector(const QVector3D& v, double x, double y, double z, const char* what) {
  EXPECT_NEAR(v.x(), x, 1e-6) << what;
  EXPECT_NEAR(v.y(), y, 1e-6) << what;
  EXPECT_NEAR(v.z(), z, 1e-6) << what;
}

TEST_F(TrackBallTest, WindowPositionsMapToDeviceCoordinates) {
  // Window y grows downwards and device y upwards, so the top edge y = 0 maps to +1 and the bottom
  // edge to -1.
  expectVector(ball.mousePosTo3D(QPointF(0, 0)), -1, 1, 0, "top left");
  expectVector(ball.mousePosTo3D(QPointF(200, 100)), 1, -1, 0, "bottom right");
  expectVector(ball.mousePosTo3D(QPointF(100, 50)), 0, 0, 0, "centre");
}

TEST_F(TrackBallTest, MovesWithinTenMillisecondsAreDropped) {
  ball.mousePress(QPointF(100, 50), false);
  fakeNow += 5;
  // Starts as true so that the check below proves a dropped move writes false, not that it leaves
  // the flag alone.
  bool changed = true;
  ball.mouseMove(QPointF(150, 50), kLeft, 30, 3, &changed);
  EXPECT_FALSE(changed);
  EXPECT_TRUE(ball.getRotation().isIdentity());
  // 11 ms after the press (the dropped move did not reset the clock): processed.
  fakeNow += 6;
  ball.mouseMove(QPointF(150, 50), kLeft, 30, 3, &changed);
  EXPECT_TRUE(changed);
  EXPECT_FALSE(ball.getRotation().isIdentity());
}

TEST_F(TrackBallTest, RotatingMoveTurnsAboutTheCrossProductByFiveTimesItsLength) {
  // Press at the centre: (0, 0, 1) on the sphere. Move to x = 0.5: (0.5, 0, sqrt(0.75)).
  ball.mousePress(QPointF(100, 50), false);
  fakeNow += 20;
  bool changed = false;
  ball.mouseMove(QPointF(150, 50), kLeft, 30, 3, &changed);
  ASSERT_TRUE(changed);
  // (0,0,1) x (0.5,0,0.866) = (0, 0.5, 0): axis +y, angle 5 * 0.5 rad = 143.24 degrees.
  expectVector(ball.getAxis(), 0, 1, 0, "axis");
  float angle = 0;
  QVector3D axis;
  ball.getRotation().getAxisAndAngle(&axis, &angle);
  EXPECT_NEAR(angle, 2.5 * 57.29577951308232, 1e-3);
  // Released: no spin, however long one waits.
  ball.mouseRelease(false);
  const QQuaternion rest = ball.getRotation();
  // getRotation depends on the clock, so any velocity left over from the drag would show as a turn
  // after these five seconds.
  fakeNow += 5000;
  EXPECT_TRUE(qFuzzyCompare(ball.getRotation(), rest));
}

TEST_F(TrackBallTest, ButtonsAndDimensionChooseRotationOrTranslation) {
  const struct {
    const char* what;
    int buttons, dim;
    bool rotates, translates;
  } cases[] = {
      {"left, 3-D", kLeft, 3, true, false},
      {"left and middle, 3-D", kLeft | kMiddle, 3, true, false},
      {"left and middle, 2-D", kLeft | kMiddle, 2, false, true},
      {"middle, 3-D", kMiddle, 3, false, true},
      {"left, 2-D", kLeft, 2, false, false},
  };
  for (const auto& c : cases) {
    // gtest runs SetUp once per test, not per row; without this call the rotation of the first row
    // would still be there in the translating rows.
    SetUp();
    ball.mousePress(QPointF(100, 50), false);
    fakeNow += 20;
    bool changed = false;
    ball.mouseMove(QPointF(150, 50), c.buttons, 30, c.dim, &changed);
    // The flag must agree with the outcome in both directions: the left button in 2-D does nothing
    // and has to report false.
    EXPECT_EQ(changed, c.rotates || c.translates) << c.what;
    EXPECT_EQ(!ball.getRotation().isIdentity(), c.rotates) << c.what;
    EXPECT_EQ(ball.getTranslation().length() > 0, c.translates) << c.what;
  }
}

TEST_F(TrackBallTest, TranslationScalesWithTheFieldOfView) {
  ball.mousePress(QPointF(100, 50), false);
  fakeNow += 20;
  bool changed = false;
  ball.mouseMove(QPointF(150, 50), kMiddle, 30, 3, &changed);
  // k = 2 tan(27 degrees); the sphere point moved from (0,0,1) to (0.5,0,sqrt(0.75)).
  const double k = 2 * std::tan(30 * 0.9 * M_PI / 180);
  // In numbers k is about 1.019, which gives a shift of about (0.5095, 0, -0.1365).
  expectVector(ball.getTranslation(), k * 0.5, 0, k * (std::sqrt(0.75) - 1), "translation");
}

TEST_F(TrackBallTest, VelocitySpinsTheIdleViewUntilThePressFoldsItIn) {
  ball.setAxis(QVector3D(0, 0, 1));
  ball.setVelocity(0.5);  // degrees per millisecond
  // 100 ms at 0.5 degrees per millisecond make the 50 degrees expected below.
  fakeNow += 100;
  float angle = 0;
  QVector3D axis;
  ball.getRotation().getAxisAndAngle(&axis, &angle);
  EXPECT_NEAR(angle, 50, 1e-3);
  ball.mousePress(QPointF(100, 50), false);
  // If the spin were still running, this second would add another 500 degrees.
  fakeNow += 1000;
  ball.getRotation().getAxisAndAngle(&axis, &angle);
  EXPECT_NEAR(angle, 50, 1e-3);  // tracking: no spin, the turned rotation was stored
}

TEST_F(TrackBallTest, AnimationTurnsOneRadianPerSecond) {
  const struct {
    double fps, degrees;
  } cases[] = {{60, 57.29577951308232 / 60}, {0.5, 0.5729577951308232}};
  for (const auto& c : cases) {
    SetUp();
    // One call makes one frame's turn: 1/60 radian, about 0.955 degrees, at 60 fps. The 0.5 fps
    // row expects 0.01 radian, the step of 100 fps, and not the 2 radians that 1 / fps would give.
    ball.animate(c.fps);
    // A turn by a about +y is the quaternion (cos a/2, 0, sin a/2, 0).
    const double half = c.degrees * M_PI / 360;
    const QQuaternion q = ball.getRotation();
    EXPECT_NEAR(q.scalar(), std::cos(half), 1e-6);
    EXPECT_NEAR(q.y(), std::sin(half), 1e-6);
    EXPECT_NEAR(q.x(), 0, 1e-7);
    EXPECT_NEAR(q.z(), 0, 1e-7);
  }
}

TEST_F(TrackBallTest, PlaneTranslationFollowsItsUnnormalisedNormal) {
  double moved[2];
  const float normals[2] = {1.f, 2.f};
  for (int i = 0; i < 2; i++) {
    SetUp();
    // Has to follow SetUp, because the reset puts mode back to 1.
    ball.mode = 2;
    ball.setCutPlane(QVector4D(normals[i], 0, 0, 0));
    ball.mousePress(QPointF(100, 50), true);
    fakeNow += 20;
    QVector3D shift;
    bool changed = false;
    // A drag to the right: on the sphere (0.5, 0, 0.866) from (0, 0, 1).
    ball.planMove(QPointF(150, 50), kMiddle, 30, 3, 2.0, &shift, &changed);
    ASSERT_TRUE(changed);
    moved[i] = ball.getPlanTranslation().x();
    // The shift is the displacement in units of the scene extent.
    EXPECT_NEAR(shift.x(), moved[i] / 2.0, 1e-6);
    EXPECT_NEAR(ball.getPlanCenter().x(), moved[i], 1e-6);
  }
  // e = s n with s = d . n: a normal of length 2 moves the plane four times as far.
  const double t = std::tan(30 * 0.9 * M_PI / 180);
  // Five times the extent 2.0 times t times the sphere displacement 0.5 is about 2.548; the normal
  // of length 2 then gives about 10.19.
  EXPECT_NEAR(moved[0], 5 * 2.0 * t * 0.5, 1e-5);
  EXPECT_NEAR(moved[1], 4 * moved[0], 1e-5);
}

TEST_F(TrackBallTest, PlaneMoveOnIdleBallChangesNothing) {
  // Both outputs start with values the call must overwrite: without a press it still has to write
  // a zero shift and false.
  QVector3D shift(9, 9, 9);
  bool changed = true;
  ball.planMove(QPointF(150, 50), kMiddle, 30, 3, 1.0, &shift, &changed);
  EXPECT_FALSE(changed);
  expectVector(shift, 0, 0, 0, "shift");
}

TEST_F(TrackBallTest, ReleaseStopsOnlyTheDraggedItem) {
  ball.mode = 2;
  ball.setVelocity(1.0);
  ball.setPlanVelocity(1.0);
  ball.setAxis(QVector3D(0, 1, 0));
  ball.mouseRelease(true);  // plane drag: the view keeps spinning
  // At 1 degree per millisecond these 10 ms turn the view by 10 degrees, which shows that the
  // release of the plane left the view's velocity alone.
  fakeNow += 10;
  float angle = 0;
  QVector3D axis;
  ball.getRotation().getAxisAndAngle(&axis, &angle);
  EXPECT_NEAR(angle, 10, 1e-3);
  ball.mouseRelease(false);
  const QQuaternion rest = ball.getRotation();
  fakeNow += 10;
  EXPECT_TRUE(qFuzzyCompare(ball.getRotation(), rest));
}

TEST_F(TrackBallTest, ResetGivesBackTheDefaults) {
  ball.mode = 2;
  ball.setCutPlane(QVector4D(0, 1, 0, 3));
  // Leaves a drag open, so the reset also has to end tracking without a release.
  ball.mousePress(QPointF(10, 10), false);
  ball.resetTrackBall();
  EXPECT_EQ(ball.mode, 1);
  EXPECT_FALSE(ball.isTracking());
  EXPECT_TRUE(ball.getRotation().isIdentity());
  EXPECT_EQ(ball.getCutPlane(), QVector4D(1, 0, 0, 0));
}

TEST(Material, ReferenceColoursRepeatEvery39) {
  // 40 is 1 + 39 and so wraps round to the colour of 1. The reference -1 must give that colour
  // too, so its sign is ignored; wrapping it would lead to 38 instead.
  const Material a(1), b(40), c(-1);
  EXPECT_EQ(a.diffuse, b.diffuse);
  EXPECT_EQ(a.diffuse, c.diffuse);
  EXPECT_FLOAT_EQ(a.diffuse.x(), 205 / 255.f);
  EXPECT_FLOAT_EQ(a.diffuse.w(), 1.f);
  EXPECT_FLOAT_EQ(Material().diffuse.x(), 0.6f);
  EXPECT_EQ(Camera().eye, QVector3D(0, 0, 2));
  EXPECT_EQ(Light().position, QVector4D(0, 0, 3, 0));
}

}  // namespace
