// The view, the cut plane and the boxes of a scene window, and what linked windows share of
// them: the initial view, the reset of the cut plane, the scene and CAD boxes, the union of
// the boxes of all linked windows, the forwarding of a cut plane, the play timer of a series
// of solution files and the spin step of the animation.
#include <algorithm>
#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>

#include "scene/zubscenewindow.h"

namespace {

void planeOf(const TrackBall& t, double* abcd) {
  const QVector4D p = t.getCutPlane();
  for (int i = 0; i < 4; i++) abcd[i] = (double)p[i];
}

}  // namespace

// A window met twice ends the walk, so a list joined into a ring by mistake cannot loop.
QList<ZubSceneWindow*> ZubSceneWindow::linkedWindows() const {
  QList<ZubSceneWindow*> out;
  for (ZubSceneWindow* v = nextWindow; v && v != this && !out.contains(v); v = v->nextWindow)
    out.append(v);
  for (ZubSceneWindow* v = prevWindow; v && v != this && !out.contains(v); v = v->prevWindow)
    out.append(v);
  return out;
}

void ZubSceneWindow::initView() {
  if (navDim == 2)
    trackBall.setRotation(QQuaternion::fromEulerAngles(0.f, 0.f, 0.f));
  else
    trackBall.setRotation(QQuaternion::fromEulerAngles(-60.f, 0.f, -120.f));
  trackBall.setTranslation(QVector3D(0.f, 0.f, 0.f));
  camera = Camera();
  const double c[3] = {0.5 * (bbox[0] + bbox[1]), 0.5 * (bbox[2] + bbox[3]),
                       0.5 * (bbox[4] + bbox[5])};
  center(c);
  fov = 30;
}

void ZubSceneWindow::initCutPlane() {
  trackBall.setCutPlane(QVector4D(1.f, 0.f, 0.f, 0.f));
  trackBall.setPlanTranslation(QVector3D(0.f, 0.f, 0.f));
  trackBall.setPlanRotation(QQuaternion());
  trackBall.setPlanVelocity(0);
  trackBall.setVelocity(0);
  trackBall.setPlanCenter(QVector3D(0.f, 0.f, 0.f));
}

void ZubSceneWindow::getClipPlane(double* abcd) const { planeOf(trackBall, abcd); }

void ZubSceneWindow::setBoundingBox(const double* box) {
  for (int i = 0; i < 6; i++) bbox[i] = box[i];
  trackBall.setCutPlane(QVector4D(1.f, 0.f, 0.f, (float)(-0.5 * (bbox[0] + bbox[1]))));
}

void ZubSceneWindow::updateBoundingBox(const double* box) {
  for (int k = 0; k < 3; k++) {
    if (box[2 * k] < bbox[2 * k]) bbox[2 * k] = box[2 * k];
    if (!(bbox[2 * k + 1] > box[2 * k + 1])) bbox[2 * k + 1] = box[2 * k + 1];
  }
  trackBall.setCutPlane(QVector4D(1.f, 0.f, 0.f, (float)(-0.5 * (bbox[0] + bbox[1]))));
}

void ZubSceneWindow::getBoundingBox(double* box) const {
  for (int i = 0; i < 6; i++) box[i] = bbox[i];
}

void ZubSceneWindow::setCADBoundingBox(const double* box) {
  for (int i = 0; i < 6; i++) cadBox[i] = box[i];
}

void ZubSceneWindow::getCADBoundingBox(double* box) const {
  for (int i = 0; i < 6; i++) box[i] = cadBox[i];
}

void ZubSceneWindow::setusePalette(bool b) {
  if (scenePalette) scenePalette->setIsForced(b);
}

void ZubSceneWindow::setpal(const float* levels) {
  if (scenePalette) std::copy(levels, levels + 5, scenePalette->getPal());
}

bool ZubSceneWindow::getusePalette() const { return scenePalette && scenePalette->getIsForced(); }

bool ZubSceneWindow::setBoxFromAllViews() {
  double b[6];
  for (int i = 0; i < 6; i++) b[i] = bbox[i];
  bool changed = false;
  const QList<ZubSceneWindow*> others = linkedWindows();
  for (ZubSceneWindow* w : others) {
    const double* v = w->getbbox();
    for (int k = 0; k < 3; k++) {
      if (v[2 * k] < b[2 * k]) {
        b[2 * k] = v[2 * k];
        changed = true;
      } else if (v[2 * k] > b[2 * k]) {
        changed = true;
      }
    }
    for (int k = 0; k < 3; k++) {
      if (v[2 * k + 1] > b[2 * k + 1]) {
        b[2 * k + 1] = v[2 * k + 1];
        changed = true;
      } else if (v[2 * k + 1] < b[2 * k + 1]) {
        changed = true;
      }
    }
  }
  updateScaling(b);
  renderNow();
  for (ZubSceneWindow* w : others) {
    w->updateScaling(b);
    w->renderNow();
  }
  return changed;
}

void ZubSceneWindow::propagateClipPlane() {
  if (!propClip) return;
  updateContext();
  double p[4];
  getClipPlane(p);
  for (ZubSceneWindow* w : linkedWindows()) {
    w->updateContext();
    w->updateClipPlane(p[0], p[1], p[2], p[3]);
    w->setuseCutPlane(true);
    if (w->getCapping())
      w->updateCappingPlaneEntities();
    else
      w->updateCutPlaneEntities();
    const QVector3D c = w->gettrackBall().getPlanCenter();
    double centre[3] = {(double)c.x(), (double)c.y(), (double)c.z()};
    w->centerPlaneObj(centre, nullptr);
    w->renderNow();
  }
}

void ZubSceneWindow::propagateClipPlaneWithoutModify() {
  if (!propClip) return;
  updateContext();
  double p[4];
  getClipPlane(p);
  const QVector3D c = trackBall.getPlanCenter();
  for (ZubSceneWindow* w : linkedWindows()) {
    double centre[3] = {(double)c.x(), (double)c.y(), (double)c.z()};
    w->updateContext();
    w->setClipPlane(p[0], p[1], p[2], p[3]);
    w->setuseCutPlane(true);
    if (w->getCapping())
      w->updateCappingPlaneEntities();
    else
      w->updateCutPlaneEntities();
    w->setCenterPlanePicked(centre);
    w->renderNow();
  }
}

void ZubSceneWindow::setIntervalAllSol(int ms) {
  intervalAllSol = ms;
  playTimer.setInterval(std::max(ms, kMinPlayStepMs));
}

void ZubSceneWindow::allSolPlayAllSignal() {
  playAllOn = !playAllOn;
  if (playAllOn) {
    connect(&playTimer, &QTimer::timeout, this, &ZubSceneWindow::animateSolPlayAll,
            Qt::UniqueConnection);
    playTimer.setInterval(std::max(getIntervalAllSol(), kMinPlayStepMs));
    playTimer.start();
  } else {
    disconnect(&playTimer, &QTimer::timeout, this, &ZubSceneWindow::animateSolPlayAll);
    // A timer left running without a receiver (interval 0 fires on every pass of the event
    // loop) would keep a core busy for nothing.
    playTimer.stop();
  }
}

void ZubSceneWindow::animate() {
  profiler.update();
  trackBall.animate(profiler.getFPS());
  renderNow();
}
