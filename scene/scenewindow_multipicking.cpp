// The point of a picked triangle or edge under a window position, and the multi-picking demand
// that collects whole draw objects until the user presses Return.
#include <QDebug>
#include <QEventLoop>
#include <QRect>
#include <cstdio>

#include "scene/zubscenewindow.h"

namespace {

// z component of the cross product of the screen parts of a and b.
float crossZ(const QVector3D& a, const QVector3D& b) { return a.x() * b.y() - a.y() * b.x(); }

}  // namespace

QVector3D ZubSceneWindow::projectToWindow(const QVector3D& w) const {
  return w.project(ren.ModelViewMatrix, ren.ProjectionMatrix, QRect(0, 0, width(), height()));
}

// Screen-space barycentric weights, not corrected for perspective. A click outside the
// projected triangle gives a point of its plane outside it; a projection of zero area gives a
// point that is not finite, which the scene centre refuses.
static QVector3D barycentric(const QVector3D& q0, const QVector3D& q1, const QVector3D& q2,
                             const QVector3D& P, const QVector3D& p0, const QVector3D& p1,
                             const QVector3D& p2) {
  const float area = crossZ(q1 - q0, q2 - q0);
  const float b0 = crossZ(q1 - P, q2 - P) / area;
  const float b1 = crossZ(P - q0, q2 - q0) / area;
  const float b2 = crossZ(q1 - q0, P - q0) / area;
  return b0 * p0 + b1 * p1 + b2 * p2;
}

QVector3D ZubSceneWindow::picked3Dcoordinates(int x, int y, QVector3D p0, QVector3D p1,
                                              QVector3D p2) {
  const double s = scaling[3];
  auto scaled = [&](const QVector3D& p) {
    return QVector3D((float)(p.x() * s - s * scaling[0]), (float)(p.y() * s - s * scaling[1]),
                     (float)(p.z() * s - s * scaling[2]));
  };
  const QVector3D P((float)x, (float)(height() - y), 0.f);
  return barycentric(projectToWindow(scaled(p0)), projectToWindow(scaled(p1)),
                     projectToWindow(scaled(p2)), P, p0, p1, p2);
}

QVector3D ZubSceneWindow::picked3Dcoordinates(int x, int y, QVector3D p0, QVector3D p1) {
  const double s = scaling[3];
  auto scaled = [&](const QVector3D& p) {
    return QVector3D((float)(p.x() * s - s * scaling[0]), (float)(p.y() * s - s * scaling[1]),
                     (float)(p.z() * s - s * scaling[2]));
  };
  const QVector3D q0 = projectToWindow(scaled(p0)), q1 = projectToWindow(scaled(p1));
  const QVector3D P((float)x, (float)(height() - y), 0.f);
  // Each end weighted by the distance from the click to the other end; the ends keep their
  // window depth while the click has depth 0, so the weights need not sum to 1.
  const float L = (q1 - q0).length();
  return ((q1 - P).length() / L) * p0 + ((P - q0).length() / L) * p1;
}

QVector3D ZubSceneWindow::picked3Dcoordinates(int x, int y, ZubDrawObject* obj, QVector3D p0,
                                              QVector3D p1, QVector3D p2) {
  ZubBufferObject* buf = obj ? objectBuffers.value(obj, nullptr) : nullptr;
  if (!buf) return (p0 + p1 + p2) * 0.33333334f;
  double bs[4];
  ZubBufferObject::boundingBox2Scaling(buf->box, bs);
  const double s = scaling[3];
  // From the buffer's normalisation (p - bc) * bs to the scene's (p - c) * s.
  auto scaled = [&](const QVector3D& u) {
    QVector3D w;
    for (int k = 0; k < 3; k++) w[k] = (float)(u[k] * (s / bs[3]) + s * (bs[k] - scaling[k]));
    return w;
  };
  const QVector3D P((float)x, (float)(height() - y), 0.f);
  return barycentric(projectToWindow(scaled(p0)), projectToWindow(scaled(p1)),
                     projectToWindow(scaled(p2)), P, p0, p1, p2);
}

void ZubSceneWindow::startMultiPicking(QMap<int, bool> filter) {
  multiPicking = true;
  multiPickKinds = filter;
  multiPickedObjects.clear();
}

void ZubSceneWindow::addMultiPicking(int id, int x, int y) {
  for (const auto& entry : pickArray) {
    ZubDrawObject* o = entry.second;
    if (!o || !multiPickKinds.value(o->getTyp(), false)) continue;
    const int base = entry.first;
    if (id < base || id > base + o->getNbrEnt() - 1) continue;
    if (o->getHighLight()) {
      o->setHighLight(false);
      o->recordPicked(-1, -1, -1);
      multiPickedObjects.removeOne(o);
    } else {
      o->setHighLight(true);
      multiPickedObjects.append(o);
      o->recordPicked(x, y, id - base);
    }
  }
}

void ZubSceneWindow::stopMultiPicking() {
  multiPicking = false;
  for (ZubDrawObject* o : multiPickedObjects) o->setHighLight(false);
}

QList<int> ZubSceneWindow::getMultiPickingList() {
  QList<int> refs;
  for (ZubDrawObject* o : multiPickedObjects) {
    refs.append(o->getRef());
    o->setHighLight(false);
  }
  qDebug() << " multi-picking return list " << refs;
  return refs;
}

QList<ZubDrawObject*> ZubSceneWindow::getPickedItems(QMap<int, bool> filter) {
  startMultiPicking(filter);
  QEventLoop loop;
  connect(this, static_cast<void (OpenGLWindow::*)()>(&OpenGLWindow::multiPickingDone), &loop,
          &QEventLoop::quit);
  loop.exec();
  std::printf("  End of picking demand \n");
  std::fflush(stdout);
  return multiPickedObjects;
}
