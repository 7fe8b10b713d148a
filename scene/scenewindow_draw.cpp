// Drawing one object with its placement uniforms, and the scene's own placement: its box,
// centre and scale, the centre of rotation and the centre of the cut plane.
#include <QOpenGLFunctions_4_0_Core>
#include <cmath>
#include <iostream>

#include "scene/zubscenewindow.h"

namespace {

// Centre and scale of a box: midpoints; the largest extent, extents that are not numbers
// passed over, a size not above 0 counting as 1.
void boxScaling(const double* b, double* c, double* s) {
  double size = 0;
  bool any = false;
  for (int k = 0; k < 3; k++) {
    c[k] = 0.5 * (b[2 * k] + b[2 * k + 1]);
    const double e = std::fabs(b[2 * k + 1] - b[2 * k]);
    if (std::isnan(e)) continue;
    if (!any || e > size) size = e;
    any = true;
  }
  if (!(size > 0)) size = 1;
  *s = 1.0 / size;
}

void warnNoBuffer(ZubDrawObject* obj) {
  std::cout << " warning : no attachData to object of type " << ZubDrawTyp2Str(obj->getTyp())
            << " with ref " << obj->getRef() << std::endl;
}

}  // namespace

void ZubSceneWindow::setUniformAndDrawObject(ZubDrawObject* obj, GLSLProgram& prog,
                                             bool tessellated) {
  if (!obj) return;
  auto it = objectBuffers.constFind(obj);
  if (it == objectBuffers.constEnd()) {
    warnNoBuffer(obj);
    return;
  }
  if (!it.value() || it.value()->getNbrEnt() <= 0) return;
  prog.use();
  setUniformVariables(prog);
  setUniformVariables(prog, obj);
  if (tessellated) prog.setUniform("tess_level", (int)ren.TessLevel);
  drawObject(obj, prog);
}

void ZubSceneWindow::setUniformVariables(GLSLProgram& prog) { setUniformVariables(ren, prog); }

void ZubSceneWindow::setUniformVariables(GLSLProgram& prog, ZubDrawObject* obj) {
  // The face and edge stages paint a highlighted object before they look at the identifier
  // switch: in the identifier render it would write cyan, not its identifiers, and a
  // highlighted object could never be picked again (to toggle its highlight off).
  prog.setUniform("HighLightAll", obj->getHighLight() && !pickingOn);
  prog.setUniform("VolSurf", obj->getVolSurf());
}

int ZubSceneWindow::drawObject(ZubDrawObject* obj, GLSLProgram& prog) {
  if (!obj) return 0;
  auto it = objectBuffers.constFind(obj);
  if (it == objectBuffers.constEnd()) {
    warnNoBuffer(obj);
    return 0;
  }
  ZubBufferObject* buf = it.value();
  if (!buf) return 0;
  updateContext();
  if (!glFunc) return 0;
  const int kind = obj->getTyp();
  if (kind != 33) setUniformScaling(prog, buf->box);
  switch (kind) {
    case 30:
    case 31:
    case 33:
    case 0:
    case 1:
    case 10:
    case 68:
      return buf->render(obj, glFunc, prog);
    default:
      return buf->render(obj, glFunc, prog, pickArray, basePicking, ren);
  }
}

void ZubSceneWindow::setUniformScaling(GLSLProgram& prog, const double* box) {
  double b[3], sb;
  boxScaling(box, b, &sb);
  const double s = scaling[3];
  prog.setUniform("scaling", (float)(s / sb));
  prog.setUniform("trans", (float)(s * (b[0] - scaling[0])), (float)(s * (b[1] - scaling[1])),
                  (float)(s * (b[2] - scaling[2])));
  prog.setUniform("scenescaling", (float)scaling[0], (float)scaling[1], (float)scaling[2],
                  (float)s);
}

void ZubSceneWindow::updateScaling(const double* box) {
  if (box != bbox)
    for (int i = 0; i < 6; i++) bbox[i] = box[i];
  double s;
  boxScaling(bbox, scaling, &s);
  scaling[3] = s;
  boxSize = 1.0 / s;
  center(sceneCenter);
}

void ZubSceneWindow::updateScaling(bool recompute) {
  if (!recompute) return;
  bool first = true;
  for (auto it = objectBuffers.constBegin(); it != objectBuffers.constEnd(); ++it) {
    ZubDrawObject* o = it.key();
    ZubBufferObject* buf = it.value();
    if (!buf || o->getTyp() == 10 || !o->getVisibility()) continue;
    if (first) {
      for (int i = 0; i < 6; i++) bbox[i] = buf->box[i];
      first = false;
    }
    for (int k = 0; k < 3; k++) {
      double& lo = bbox[2 * k];
      double& hi = bbox[2 * k + 1];
      lo = std::isnan(lo) ? buf->box[2 * k] : std::fmin(lo, buf->box[2 * k]);
      hi = std::isnan(hi) ? buf->box[2 * k + 1] : std::fmax(hi, buf->box[2 * k + 1]);
    }
  }
  double s;
  boxScaling(bbox, scaling, &s);
  scaling[3] = s;
  boxSize = 1.0 / s;
  center(sceneCenter);
  centerPlane(planeCenter);
}

void ZubSceneWindow::center(const double* c) {
  // A centre that is not a number (a pick on a projection of zero area) keeps the last one.
  if (c != sceneCenter && std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]))
    for (int k = 0; k < 3; k++) sceneCenter[k] = c[k];
  const double s = scaling[3];
  trackBall.setCenter(QVector3D((float)(s * (sceneCenter[0] - scaling[0])),
                                (float)(s * (sceneCenter[1] - scaling[1])),
                                (float)(s * (sceneCenter[2] - scaling[2]))));
}

void ZubSceneWindow::centerPlane(const double* c) {
  if (c != planeCenter)
    for (int k = 0; k < 3; k++) planeCenter[k] = c[k];
}

void ZubSceneWindow::setbbox(const double* b) {
  for (int i = 0; i < 6; i++) bbox[i] = b[i];
}
