/*
 * Turns mouse drags into rotations and translations of the view or of the cut plane. A press
 * stores a start point and time, each accepted move is measured against the last stored point, and
 * a release ends the drag and clears the speed of its target. Press and release choose the plane
 * only in mode 2 with the cut plane in use; the caller picks the matching move method. Outside a
 * drag, a non-zero speed makes the rotation getters add a turn for the elapsed time without
 * storing it.
 */
#include "scene/trackball.h"

#include <QElapsedTimer>
#include <QMatrix4x4>
#include <cmath>

namespace {
const int kLeftButton = 1, kMiddleButton = 4;
const double kPi = 3.14159265358979323846;
}  // namespace

qint64 TrackBall::monotonicMs() {
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return timer.elapsed();
}

TrackBall::TrackBall() { lastTime = now(); }

void TrackBall::resetTrackBall() {
  // The assignment below would bring back the default clock and a 1 by 1 viewport, so both are
  // saved. lastTime is read again afterwards because the temporary took it from the default clock.
  const Clock keep = clock;
  const double w = viewportWidth, h = viewportHeight;
  *this = TrackBall();
  clock = keep;
  lastTime = now();
  viewportWidth = w;
  viewportHeight = h;
}

void TrackBall::resizeViewport(int width, int height) {
  viewportWidth = width;
  viewportHeight = height;
}

QVector3D TrackBall::mousePosTo3D(const QPointF& p) const {
  const double w = viewportWidth > 0 ? viewportWidth : 1, h = viewportHeight > 0 ? viewportHeight : 1;
  return QVector3D((float)(2.0 * p.x() / w - 1.0), (float)(1.0 - 2.0 * p.y() / h), 0.f);
}

QVector3D TrackBall::sphere(float x, float y) {
  QVector3D v(x, y, 0.f);
  // Points inside the unit circle are lifted onto the sphere, so (0.6, 0) gets z 0.8; points
  // outside are pulled back to its rim.
  const double r2 = (double)(x * x + y * y);
  if (r2 >= 1.0)
    v.normalize();
  else
    v.setZ((float)std::sqrt(1.0 - r2));
  return v;
}

void TrackBall::mousePress(const QPointF& p, bool cutPlaneInUse) {
  if (mode == 2 && cutPlaneInUse) {
    planRotation = getPlanRotation();
    lastTime = now();
    planPressPos = mousePosTo3D(p);
    planLastPos = sphere(planPressPos.x(), planPressPos.y());
    planVelocity = 0;
  } else {
    // Stores the rotation reached by a running spin. This must come before lastTime, velocity and
    // tracking change, since getRotation computes the spin from them.
    rotation = getRotation();
    lastTime = now();
    pressPos = mousePosTo3D(p);
    lastPos = sphere(pressPos.x(), pressPos.y());
    velocity = 0;
  }
  tracking = true;
}

void TrackBall::mouseMove(const QPointF& p, int buttons, double fov, int dim, bool* changed) {
  if (changed) *changed = false;
  if (!tracking) return;
  const qint64 t = now();
  const qint64 ms = t - lastTime;
  // lastTime and the last point stay untouched here, so a dropped move is not lost but counted in
  // the next accepted one. The test also keeps ms above zero for the division below.
  if (ms <= 10) return;
  const QVector3D q = mousePosTo3D(p);
  const QVector3D v = sphere(q.x(), q.y());
  if ((buttons & kLeftButton) && dim == 3) {
    axis = QVector3D::crossProduct(lastPos, v);
    // For unit vectors the length is the sine of the angle between them, and must be read before
    // normalize(). A step of 0.01 gives about 2.9 degrees.
    const double angle = (radToDeg * 5) * (double)axis.length();
    velocity = angle / (double)ms;
    axis.normalize();
    rotation = QQuaternion::fromAxisAndAngle(axis, (float)angle) * rotation;
    lastPos = v;
    if (changed) *changed = true;
  } else if (buttons & kMiddleButton) {
    const float k = (float)(2.0 * std::tan(fov * 0.9 * kPi / 180.0));
    translation += k * (v - lastPos);
    velocity = 0;
    lastPos = v;
    if (changed) *changed = true;
  }
  lastTime = t;
}

void TrackBall::planMove(const QPointF& p, int buttons, double fov, int dim, double sceneExtent,
                         QVector3D* shift, bool* changed) {
  if (changed) *changed = false;
  if (shift) *shift = QVector3D(0, 0, 0);
  if (!tracking) return;
  const qint64 t = now();
  const qint64 ms = t - lastTime;
  if (ms <= 10) return;
  const QVector3D q = mousePosTo3D(p);
  const QVector3D v = sphere(q.x(), q.y());
  if ((buttons & kLeftButton) && dim == 3) {
    planAxis = QVector3D::crossProduct(v, planLastPos);
    const double angle = (2 * radToDeg) * (double)(v - planLastPos).length();
    planVelocity = angle / (double)ms;
    planAxis.normalize();
    // Brings the axis from view to scene coordinates. The rotation set next is this step's turn
    // alone, not a running sum.
    planAxis = rotation.inverted().rotatedVector(planAxis);
    planRotation = QQuaternion::fromAxisAndAngle(planAxis, (float)angle);
    planLastPos = v;
    if (changed) *changed = true;
  } else if (buttons & kMiddleButton) {
    const double tn = std::tan(fov * 0.9 * kPi / 180.0);
    QMatrix4x4 R;
    R.rotate(getRotation());
    double d[3], e[3];
    for (int i = 0; i < 3; i++) d[i] = (-5 * sceneExtent * tn) * (double)(v[i] - planLastPos[i]);
    // Multiplying by the transpose of R undoes the view rotation; then only the part along the
    // plane's normal is kept, so the plane slides along its normal.
    for (int j = 0; j < 3; j++) e[j] = d[0] * R(0, j) + d[1] * R(1, j) + d[2] * R(2, j);
    const double s = e[0] * cutPlane.x() + e[1] * cutPlane.y() + e[2] * cutPlane.z();
    for (int j = 0; j < 3; j++) e[j] = s * (double)cutPlane[j];
    for (int i = 0; i < 3; i++) {
      planTranslation[i] = (float)(planTranslation[i] - e[i]);
      planCenter[i] = (float)(planCenter[i] - e[i]);
      if (shift) (*shift)[i] = (float)(-e[i] / sceneExtent);
    }
    planRotation = QQuaternion();
    planVelocity = 0;
    planLastPos = v;
    if (changed) *changed = true;
  }
  lastTime = t;
}

void TrackBall::mouseRelease(bool cutPlaneInUse) {
  tracking = false;
  if (mode == 2 && cutPlaneInUse)
    planVelocity = 0;
  else
    velocity = 0;
}

QQuaternion TrackBall::getRotation() const {
  // Without a spin the rotation is the one stored, to the last bit: the product with a turn
  // by nothing is rounded in single precision, and a rotation read back and set again (the
  // View panel's edits) would move.
  if (tracking || velocity == 0) return rotation;
  const double ms = (double)(now() - lastTime);
  return QQuaternion::fromAxisAndAngle(axis, (float)(velocity * ms)) * rotation;
}

QQuaternion TrackBall::getPlanRotation() const {
  if (tracking || planVelocity == 0) return planRotation;
  const double ms = (double)(now() - lastTime);
  return QQuaternion::fromAxisAndAngle(planAxis, (float)(planVelocity * ms)) * planRotation;
}

void TrackBall::animate(double fps) {
  // At 60 frames per second a step is about 0.95 degrees, one radian a second. Rates below 1, zero
  // included, use a fixed step instead of the division.
  const double angle = fps >= 1 ? radToDeg / fps : 0.01 * radToDeg;
  rotation = QQuaternion::fromAxisAndAngle(QVector3D(0, 1, 0), (float)angle) * rotation;
}
