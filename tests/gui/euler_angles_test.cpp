// Quaternions from yaw, pitch and roll and back: hand-computed values, the rotation order
// checked by turning vectors, the bounded pitch of quaternions that are not of unit length.
#include <gtest/gtest.h>

#include <QQuaternion>
#include <QVector3D>
#include <cmath>

#include "gui/euler_angles.h"

namespace {

const double kPi = 3.141592653589793;
const double kH = std::sqrt(0.5);

// The Hamilton product a b, written out independently of the code under test.
Quaternion product(Quaternion a, Quaternion b)
{
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
          a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// Rotation by angle t about a coordinate axis (0 x, 1 y, 2 z).
Quaternion about(int axis, double t)
{
  Quaternion q{std::cos(t / 2), 0, 0, 0};
  const double s = std::sin(t / 2);
  (axis == 0 ? q.x : axis == 1 ? q.y : q.z) = s;
  return q;
}

void expectQuaternion(Quaternion q, Quaternion e, double tol)
{
  EXPECT_NEAR(q.w, e.w, tol);
  EXPECT_NEAR(q.x, e.x, tol);
  EXPECT_NEAR(q.y, e.y, tol);
  EXPECT_NEAR(q.z, e.z, tol);
}

}  // namespace

TEST(EulerAngles, QuaternionsOfSimpleRotations)
{
  struct Case {
    double yaw, pitch, roll;
    Quaternion q;
  } cases[] = {
      {0, 0, 0, {1, 0, 0, 0}},
      {kPi / 2, 0, 0, {kH, 0, 0, kH}},
      {0, kPi / 2, 0, {kH, 0, kH, 0}},
      {0, 0, kPi / 2, {kH, kH, 0, 0}},
      {kPi / 2, kPi / 2, 0, {0.5, -0.5, 0.5, 0.5}},
      {kPi, 0, 0, {0, 0, 0, 1}},
      {0, 0, -kPi / 2, {kH, -kH, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.yaw << " " << c.pitch << " " << c.roll);
    expectQuaternion(ToQuaternion(c.yaw, c.pitch, c.roll), c.q, 1e-15);
  }
}

// Any three angles give the product qz(yaw) qy(pitch) qx(roll).
TEST(EulerAngles, QuaternionIsTheProductOfTheThreeAxisRotations)
{
  const double angles[] = {-2.9, -1.2, -0.3, 0, 0.7, 1.5, 3.1};
  for (double yaw : angles)
    for (double pitch : angles)
      for (double roll : angles) {
        SCOPED_TRACE(testing::Message() << yaw << " " << pitch << " " << roll);
        const Quaternion e = product(product(about(2, yaw), about(1, pitch)), about(0, roll));
        expectQuaternion(ToQuaternion(yaw, pitch, roll), e, 1e-15);
      }
}

// Roll acts first, yaw last: a quarter roll and a quarter yaw take y to z (roll takes y to
// z, which yaw keeps); the other order (and Qt's own Euler convention) would not.
TEST(EulerAngles, RollTurnsFirstAndYawLast)
{
  struct Case {
    double yaw, pitch, roll;
    QVector3D in, out;
  } cases[] = {
      {kPi / 2, 0, kPi / 2, {0, 1, 0}, {0, 0, 1}},
      {kPi / 2, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
      {0, kPi / 2, kPi / 2, {0, 1, 0}, {1, 0, 0}},
      {kPi / 2, kPi / 2, 0, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    const Quaternion q = ToQuaternion(c.yaw, c.pitch, c.roll);
    const QVector3D v = QQuaternion((float)q.w, (float)q.x, (float)q.y, (float)q.z)
                            .rotatedVector(c.in);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(v[k], c.out[k], 1e-6) << k;
  }
}

TEST(EulerAngles, AnglesOfQuaternions)
{
  const double nan = std::nan("");
  struct Case {
    Quaternion q;
    double roll, pitch, yaw;
  } cases[] = {
      {{1, 0, 0, 0}, 0, 0, 0},
      {{kH, 0, 0, kH}, 0, 0, kPi / 2},
      {{kH, kH, 0, 0}, kPi / 2, 0, 0},
      // Gimbal lock: the sine of the pitch is exactly 1 and both atan2 get (0, 0).
      {{0.5, -0.5, 0.5, 0.5}, 0, kPi / 2, 0},
      {{0.5, -0.5, -0.5, -0.5}, 0, -kPi / 2, 0},
      // Not of unit length: the zero quaternion, a stretched identity, a sine of 2 bounded to
      // pi/2 (roll and yaw then atan2(0, -1)).
      {{0, 0, 0, 0}, 0, 0, 0},
      {{2, 0, 0, 0}, 0, 0, 0},
      {{1, 0, 1, 0}, kPi, kPi / 2, kPi},
      {{1, 0, -1, 0}, kPi, -kPi / 2, kPi},
      {{nan, 0, 0, 0}, nan, nan, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.q.w << " " << c.q.x << " " << c.q.y << " " << c.q.z);
    const RollPitchYaw a = ToEulerAngles(c.q);
    const double got[3] = {a.roll, a.pitch, a.yaw}, want[3] = {c.roll, c.pitch, c.yaw};
    for (int k = 0; k < 3; k++) {
      if (std::isnan(want[k]))
        EXPECT_TRUE(std::isnan(got[k])) << k;
      else
        EXPECT_NEAR(got[k], want[k], 1e-15) << k;
    }
  }
  // The rounded terms of a computed gimbal-lock quaternion are tiny but not zero, and the
  // yaw comes out as pi/2.
  const RollPitchYaw a = ToEulerAngles(ToQuaternion(kPi / 2, kPi / 2, 0));
  EXPECT_NEAR(a.roll, 0, 1e-15);
  EXPECT_EQ(a.pitch, kPi / 2);
  EXPECT_NEAR(a.yaw, kPi / 2, 1e-15);
}

TEST(EulerAngles, AnglesComeBackThroughAQuaternion)
{
  const double pitches[] = {-1.5, -0.8, 0, 0.4, 1.2, 1.57};
  const double others[] = {-3.1, -1.6, -0.2, 0, 0.9, 2.5, kPi};
  for (double pitch : pitches)
    for (double roll : others)
      for (double yaw : others) {
        SCOPED_TRACE(testing::Message() << yaw << " " << pitch << " " << roll);
        const RollPitchYaw a = ToEulerAngles(ToQuaternion(yaw, pitch, roll));
        // Angles compared round the circle: pi may come back as -pi after rounding.
        EXPECT_NEAR(std::remainder(a.roll - roll, 2 * kPi), 0, 1e-9);
        EXPECT_NEAR(a.pitch, pitch, 1e-9);
        EXPECT_NEAR(std::remainder(a.yaw - yaw, 2 * kPi), 0, 1e-9);
      }
}
