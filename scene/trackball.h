// TrackBall: turns mouse drags into the view's rotation and translation and into the
// rotation and translation of the cut plane, whose equation it keeps. A plain value type.
// Moves closer than 10 ms to the last accepted press or move are dropped; times come from a
// monotonic millisecond clock (replaceable for tests) instead of the time of day, so a drag
// across midnight behaves.
#pragma once

#include <QPointF>
#include <QQuaternion>
#include <QVector3D>
#include <QVector4D>

class TrackBall {
 public:
  using Clock = qint64 (*)();

  TrackBall();
  void resetTrackBall();
  void resizeViewport(int width, int height);
  QVector3D mousePosTo3D(const QPointF& p) const;
  void mousePress(const QPointF& p, bool cutPlaneInUse);
  void mouseMove(const QPointF& p, int buttons, double fov, int dim, bool* changed);
  void planMove(const QPointF& p, int buttons, double fov, int dim, double sceneExtent,
                QVector3D* shift, bool* changed);
  void mouseRelease(bool cutPlaneInUse);
  bool isTracking() const { return tracking; }
  QQuaternion getRotation() const;
  QQuaternion getPlanRotation() const;
  void animate(double fps);

  QVector3D getTranslation() const { return translation; }
  void setTranslation(const QVector3D& t) { translation = t; }
  QVector3D getCenter() const { return center; }
  void setCenter(const QVector3D& c) { center = c; }
  QVector3D getAxis() const { return axis; }
  void setAxis(const QVector3D& a) { axis = a; }
  void setRotation(const QQuaternion& q) { rotation = q; }
  void setVelocity(double v) { velocity = v; }
  QVector3D getPlanTranslation() const { return planTranslation; }
  void setPlanTranslation(const QVector3D& t) { planTranslation = t; }
  QVector3D getPlanCenter() const { return planCenter; }
  void setPlanCenter(const QVector3D& c) { planCenter = c; }
  void setPlanRotation(const QQuaternion& q) { planRotation = q; }
  void setPlanVelocity(double v) { planVelocity = v; }
  QVector4D getCutPlane() const { return cutPlane; }
  void setCutPlane(const QVector4D& p) { cutPlane = p; }

  // The clock all times are read from (milliseconds, monotonic).
  void setClock(Clock c) { clock = c; }
  static qint64 monotonicMs();

  int mode = 1;  // 1: the mouse moves the view; 2: it moves the cut plane

 private:
  static QVector3D sphere(float x, float y);
  qint64 now() const { return clock(); }

  QQuaternion rotation;
  QVector3D translation;
  QVector3D axis;
  double velocity = 0;
  QVector3D pressPos;
  QVector3D lastPos;
  QVector3D center;
  QQuaternion planRotation;
  QVector3D planTranslation;
  QVector3D planAxis;
  double planVelocity = 0;
  QVector3D planPressPos;
  QVector3D planLastPos;
  QVector3D planCenter;
  QVector4D cutPlane{1.f, 0.f, 0.f, 0.f};
  qint64 lastTime = 0;
  bool tracking = false;
  // Not set by the constructor in the original design; 1 keeps mousePosTo3D finite until the
  // render loop gives the real size.
  double viewportWidth = 1;
  double viewportHeight = 1;
  double radToDeg = 57.29577951308232;
  Clock clock = &TrackBall::monotonicMs;
};
