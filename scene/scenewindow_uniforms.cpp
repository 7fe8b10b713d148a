// Display options: the view matrices computed before every frame, the setters with side
// effects, and the uniform setters that send a display-option record to a shader program.
#include <QOpenGLFunctions_4_0_Core>

#include "scene/zubscenewindow.h"

namespace {

// Light, material and line colour are the same for every program that takes them.
void setMaterialAndLight(GLSLProgram& p) {
  // The same six values are written out again in setUniformVariables and setEdgesUniformVariables,
  // so a change made here alone reaches only the programs set up by setPatchUniformVariables.
  p.setUniform("Material.Kd", 0.1f, 0.4f, 0.9f);
  p.setUniform("Material.Ka", 0.2f, 0.2f, 0.2f);
  p.setUniform("Material.Ks", 0.4f, 0.4f, 0.4f);
  p.setUniform("Light.Position", 0.f, 0.f, 0.f, 0.f);
  p.setUniform("Light.Intensity", 0.8f, 0.8f, 0.8f);
  p.setUniform("Material.Shininess", 80.f);
}

}  // namespace

double ZubSceneWindow::pixelRatio() const { return devicePixelRatio(); }

// With clipping off the plane has a zero normal and constant -1, so its equation gives -1 at every
// point with w = 1, wherever the point lies.
QVector4D ZubSceneWindow::cutPlaneUniform() const {
  return clipActive ? trackBall.getCutPlane() : QVector4D(0.f, 0.f, 0.f, -1.f);
}

void ZubSceneWindow::setClip(bool on) {
  clipActive = on;
  // The flag is stored before this test, so cutPlaneUniform follows the new state even when there
  // are no GL functions to switch the clip distance with.
  if (!glFunc) return;
  if (on)
    glFunc->glEnable(GL_CLIP_DISTANCE0);
  else
    glFunc->glDisable(GL_CLIP_DISTANCE0);
}

// The projection, model view and viewport matrices are rebuilt from scratch, so nothing of the
// previous frame remains in them. The cut plane differs: it is updated from its own stored value.
void ZubSceneWindow::setMatrices() {
  const int width = this->width(), height = this->height();
  QMatrix4x4& P = ren.ProjectionMatrix;
  P.setToIdentity();
  // A window of no height yet (minimised, being laid out) gets aspect 1, not an infinite one.
  const double aspect = height > 0 ? (double)width / (double)height : 1.0;
  P.perspective((float)fov, (float)aspect, (float)nearPlane, (float)farPlane);
  // Multiplied in on the right, the shift acts before the perspective and moves the scene one unit
  // further from the eye along the view axis.
  P.translate(0.f, 0.f, -1.f);

  QMatrix4x4& M = ren.ModelViewMatrix;
  M.setToIdentity();
  M.lookAt(camera.eye, camera.center, camera.up);
  const QVector3D t = trackBall.getTranslation();
  // A point passes these factors from the last to the first: it is taken relative to the trackball
  // centre, turned, shifted in x and y, then seen by the camera. So the scene turns about that
  // centre, and the shift keeps its screen direction whatever the rotation.
  M.translate(t.x(), t.y(), 0.f);
  M.rotate(trackBall.getRotation());
  M.translate(-trackBall.getCenter());

  const float w = (float)(width / 2), h = (float)(height / 2), h20 = (float)(height / 20);
  ren.ViewportMatrix = QMatrix4x4(w, 0, 0, 0, 0, h, 0, 0, 0, 0, 1, 0, w, h20, 0, 1);

  // The plane's centre is built from planeCenter plus the translation, not from the last centre,
  // so this step adds no drift from frame to frame.
  const QVector3D pt = trackBall.getPlanTranslation();
  trackBall.setPlanCenter(QVector3D((float)(planeCenter[0] + (double)pt.x()),
                                    (float)(planeCenter[1] + (double)pt.y()),
                                    (float)(planeCenter[2] + (double)pt.z())));
  if (useCutPlane && (trackBall.mode == 2 || !cutReady)) {
    const QVector4D p = trackBall.getCutPlane();
    QMatrix4x4& C = ren.CutPlaneMatrix;
    C.setToIdentity();
    C.rotate(trackBall.getPlanRotation());
    C.translate(trackBall.getPlanCenter());
    float n[4];
    // The plane is a row vector multiplied by C, which turns its normal by the inverse of the
    // plane rotation. C(3, j) is zero for these columns, so the old offset p[3] has no influence.
    for (int j = 0; j < 3; j++)
      n[j] = p[0] * C(0, j) + p[1] * C(1, j) + p[2] * C(2, j) + p[3] * C(3, j);
    // The offset makes the plane pass through the point in the last column of C. Without rotation,
    // normal (0, 0, 1) and centre (0, 0, 0.5) give n[3] = -0.5, the plane z = 0.5.
    n[3] = -(n[0] * C(0, 3) + n[1] * C(1, 3) + n[2] * C(2, 3));
    trackBall.setCutPlane(QVector4D(n[0], n[1], n[2], n[3]));
    const QVector3D pc = trackBall.getPlanCenter();
    double centre[3] = {pc.x(), pc.y(), pc.z()};
    centerPlaneObj(centre, nullptr);
    // The rotation is now part of the stored plane; left in place, it would be applied again at
    // the next update.
    trackBall.setPlanRotation(QQuaternion(1.f, 0.f, 0.f, 0.f));
  }
}

void ZubSceneWindow::setRenTransOn(bool v) {
  ren.TransOn = v;
  needUpdateRefVao();
}

void ZubSceneWindow::setRenEdgeOn(bool v) {
  ren.EdgeOn = v;
  setedgesvisible();
}

void ZubSceneWindow::setRenOpacity(double p) {
  // Takes a percentage and stores a fraction, clamped at both ends: 25 gives 0.25, -5 gives 0 and
  // 130 gives 1.
  ren.Opacity = p < 0 ? 0.f : p > 100 ? 1.f : (float)(p / 100);
  needUpdateRefVao();
}

// The options come from the record o, but picking, the cut plane and the pixel ratio come from the
// window itself.
void ZubSceneWindow::setUniformVariables(ZubRenderOption o, GLSLProgram& p) {
  const double r = pixelRatio();
  p.setUniform("ModelViewMatrix", o.ModelViewMatrix);
  p.setUniform("NormalMatrix", o.ModelViewMatrix.normalMatrix());
  p.setUniform("MVP", o.ProjectionMatrix * o.ModelViewMatrix);
  p.setUniform("ViewportMatrix", o.ViewportMatrix);
  p.setUniform("Picking", pickingOn);
  p.setUniform("BasePicking", 0);
  p.setUniform("DiscardUnPicked", o.DiscardUnPicked);
  p.setUniform("FaceOff", false);
  p.setUniform("LineOn", o.LineOn);
  p.setUniform("TransOn", o.TransOn);
  p.setUniform("TessOn", o.TessOn);
  p.setUniform("LineSurfOn", o.LineSurfOn);
  p.setUniform("HideSurfOn", o.HideSurfOn);
  p.setUniform("HideSolSurfOn", o.HideSolSurfOn);
  p.setUniform("HideSolVolOn", o.HideSolVolOn);
  p.setUniform("HideVolOn", o.HideVolOn);
  p.setUniform("CutoffBelowOn", o.CutoffBelowOn);
  p.setUniform("CutoffAboveOn", o.CutoffAboveOn);
  p.setUniform("CutoffBelowVal", (float)o.CutoffBelowVal);
  p.setUniform("CutoffAboveVal", (float)o.CutoffAboveVal);
  p.setUniform("JacOn", o.JacOn);
  p.setUniform("ValOn", o.ValOn);
  p.setUniform("JacIsoOn", o.JacIsoOn);
  p.setUniform("CheckInOut", o.CheckInOut);
  p.setUniform("UsePhong", (int)o.ShaMod);
  p.setUniform("IsoOn", o.IsoOn);
  p.setUniform("SolOn", o.SolOn);
  // Widths are scaled by the device pixel ratio: a WireSiz of 1.5 at ratio 2 is sent as 3.
  p.setUniform("Line.Width", (float)(o.WireSiz * r));
  p.setUniform("IsoSiz", (float)(o.IsoSiz * r));
  p.setUniform("Line.Color", 0.f, 0.f, 0.f, 1.f);
  p.setUniform("CutPlane", cutPlaneUniform());
  p.setUniform("Material.Kd", 0.1f, 0.4f, 0.9f);
  p.setUniform("Material.Ka", 0.2f, 0.2f, 0.2f);
  p.setUniform("Material.Ks", 0.4f, 0.4f, 0.4f);
  p.setUniform("Light.Position", 0.f, 0.f, 0.f, 0.f);
  p.setUniform("Light.Intensity", 0.8f, 0.8f, 0.8f);
  p.setUniform("Material.Shininess", 80.f);
  // The mode is held in bits 1 to 3 of RenMod, and bit 0 is ignored: 2 and 3 both give mode 1, 6
  // gives mode 3.
  const int mode = (int)((o.RenMod >> 1) & 7u);
  const float c = o.BlackBackgroundOn ? 1.f : 0.f;
  // These modes overwrite uniforms sent above, so the block has to stay after them. The line
  // colour becomes the opposite of the background, white on black, and without lines HideSurfOn is
  // forced to 1.
  if (mode == 0 || mode == 1) {
    if (mode == 0) p.setUniform("FaceOff", true);
    if (!o.LineOn) p.setUniform("HideSurfOn", 1);
    p.setUniform("Line.Color", c, c, c, 1.f);
    if (mode == 1) p.setUniform("UsePhong", 3);
  }
}

// Sends no cut plane, viewport matrix or cutoff values, unlike setUniformVariables.
void ZubSceneWindow::setPatchUniformVariables(ZubRenderOption o, GLSLProgram& p) {
  const double r = pixelRatio();
  p.setUniform("ModelViewMatrix", o.ModelViewMatrix);
  p.setUniform("NormalMatrix", o.ModelViewMatrix.normalMatrix());
  p.setUniform("MVP", o.ProjectionMatrix * o.ModelViewMatrix);
  p.setUniform("Picking", pickingOn);
  p.setUniform("BasePicking", 0);
  p.setUniform("UsePhong", (int)o.ShaMod);
  p.setUniform("IsoOn", o.IsoOn);
  p.setUniform("SolOn", o.SolOn);
  p.setUniform("IsoSiz", (float)(o.IsoSiz * r));
  p.setUniform("Line.Width", (float)(o.WireSiz * r));
  p.setUniform("Line.Color", 0.f, 0.f, 0.f, 1.f);
  setMaterialAndLight(p);
}

void ZubSceneWindow::setEdgesUniformVariables(ZubRenderOption o, GLSLProgram& p,
                                              bool withTessLevel, bool apple) {
  const double r = pixelRatio();
  p.setUniform("MVP", o.ProjectionMatrix * o.ModelViewMatrix);
  p.setUniform("ModelViewMatrix", o.ModelViewMatrix);
  p.setUniform("NormalMatrix", o.ModelViewMatrix.normalMatrix());
  p.setUniform("ViewportMatrix", o.ViewportMatrix);
  p.setUniform("Picking", pickingOn);
  p.setUniform("DiscardUnPicked", o.DiscardUnPicked);
  p.setUniform("Line.Width", (float)(o.WireSiz * r));
  p.setUniform("Line.Color", 0.f, 0.f, 0.f, 1.f);
  p.setUniform("Material.Kd", 0.1f, 0.4f, 0.9f);
  p.setUniform("Material.Ka", 0.2f, 0.2f, 0.2f);
  p.setUniform("Material.Ks", 0.4f, 0.4f, 0.4f);
  p.setUniform("Material.Shininess", 80.f);
  p.setUniform("Light.Position", 0.f, 0.f, 0.f, 0.f);
  p.setUniform("Light.Intensity", 0.8f, 0.8f, 0.8f);
  // Ratio 1 is divided by 2 and other ratios by themselves, so a window 1000 wide gives 500 at
  // ratio 1 and at ratio 2.
  const float s = r == 1.0 ? 2.f : (float)r;
  p.setUniform("WIN_SCALE", QVector2D((float)width() / s, (float)height() / s));
  p.setUniform("THICKNESS", (float)((double)(ren.WireSiz * 3.f) * r));
  p.setUniform("CutPlane", cutPlaneUniform());
  p.setUniform("PickingEdge", pickMode == 3 ? 1 : 0);
  // Sent on request, so that a caller whose program has no such uniform can leave it out.
  if (withTessLevel) p.setUniform("tess_level", (int)o.TessLevel);
  p.setUniform("appleRenderer", apple);
}

void ZubSceneWindow::setRidgesUniformVariables(ZubRenderOption o, GLSLProgram& p) {
  p.setUniform("MVP", o.ProjectionMatrix * o.ModelViewMatrix);
  p.setUniform("ModelViewMatrix", o.ModelViewMatrix);
  p.setUniform("rgb", 1.0f, 0.64f, 0.0f);
}

void ZubSceneWindow::setPointsUniformVariables(ZubRenderOption o, GLSLProgram& p) {
  p.setUniform("MVP", o.ProjectionMatrix * o.ModelViewMatrix);
  p.setUniform("CutPlane", cutPlaneUniform());
  p.setUniform("Picking", pickingOn);
  p.setUniform("BasePicking", 0);
}
