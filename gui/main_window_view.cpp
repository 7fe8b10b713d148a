// The Modify View panel: field of view, scene centre, rotation (as a quaternion or as three
// Euler angles), translation, the six axis views, near and far planes and the place of the
// axis triad. Each slot writes part of the view of its own scene window and renders it.
// Rotations set from the angles or the view buttons, translations and the field of view also
// go to every linked window, whatever the propagation switches say; the other controls act on
// their own window only.
//
// The panel follows the scene: the refresh that starts every render writes the view back into
// the edits and boxes. The slots read edits with decimal commas taken as points; a text that is
// no number is refused with the value in force kept. Centre, rotation and translation are kept
// in single precision, so a number beyond it is refused, and so is a translation from 2^24 on,
// which leaves the scene no shape there (zubTranslationDrawable); a typed rotation is taken by the rule
// of the state files: none of length 0, one of another length divided by it (a mouse turn
// multiplies the rotation in force, and from a zero or stretching one there is no turning back).
#include <QApplication>
#include <QString>
#include <algorithm>
#include <string>

#include "gui/euler_angles.h"
#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "gui/range_slider.h"
#include "viewer/zubmeshviewer.h"

namespace {

constexpr double kPi = 3.141592653589793;


// The degrees an axis view puts into the three angle boxes (pitch, yaw, roll).
struct AxisView {
  double pitch, yaw, roll;
};
const AxisView kViewX1{90, 90, 0};
const AxisView kViewX2{-90, -90, 0};
const AxisView kViewY1{0, 0, -90};
const AxisView kViewY2{0, -180, 90};
const AxisView kViewZ1{0, -180, 180};
const AxisView kViewZ2{0, 0, 0};

}  // namespace

// --- centre, rotation, translation, window size -----------------------------------------------

void ZubMeshViewerWidget::setWindowSizeState() { meshViewer->renderNow(); }

void ZubMeshViewerWidget::setCenter()
{
  QZubLineEdit* const edits[3] = {Center1Edi, Center2Edi, Center3Edi};
  static const char* const names[3] = {"Center 1", "Center 2", "Center 3"};
  // A refused number keeps the centre in force, which the edits show.
  double inForce[3];
  meshViewer->getwSceneCenter(inForce);
  for (int i = 0; i < 3; i++)
    typedNumber(edits[i], names[i], inForce[i], &centerVal[i], NumberRange::FiniteSingle);
  meshViewer->settrackBallCenter(centerVal);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setRot()
{
  QZubLineEdit* const edits[4] = {Rot1Edi, Rot2Edi, Rot3Edi, Rot4Edi};
  // The four edits hold one value: while the focus goes from one of them to another, the user
  // is still typing it, and a part of it (0 0 0 0 on the way from 1 0 0 0 to 0 0 0 1) would be
  // refused or divided. Return, or the focus leaving the four, takes it.
  const QWidget* focus = QApplication::focusWidget();
  for (const QZubLineEdit* e : edits)
    if (e && e == focus && e != sender()) return;
  static const char* const names[4] = {"Rotation 1", "Rotation 2", "Rotation 3", "Rotation 4"};
  const QQuaternion q = meshViewer->gettrackBall().getRotation();
  const double inForce[4] = {q.scalar(), q.x(), q.y(), q.z()};
  // A quaternion is one value: a component refused keeps the whole rotation in force, which
  // the render's refresh shows in the four edits again.
  const char* const kept = "the rotation is kept";
  bool taken = true;
  for (int i = 0; i < 4; i++)
    taken = typedNumber(edits[i], names[i], kept, &rotVal[i], NumberRange::FiniteSingle) && taken;
  std::string line;
  if (taken) taken = zubRotationIntoRange(rotVal, kept, &line);
  if (!line.empty()) meshViewer->say(line);
  // Kept, the rotation is not set again: read back through the trackball, it would be set
  // off by the last bit of a float.
  if (taken)
    meshViewer->settrackBallRotation(rotVal);
  else
    std::copy(inForce, inForce + 4, rotVal);
  // Read: the refresh of the render shows the rotation in force in the four edits.
  for (QZubLineEdit* e : edits)
    if (e) e->setModified(false);
  meshViewer->renderNow();
}

// The linked windows take this window's translation; their own transVal stays.
void ZubMeshViewerWidget::setTrans()
{
  QZubLineEdit* const edits[3] = {Trans1Edi, Trans2Edi, Trans3Edi};
  static const char* const names[3] = {"Translation 1", "Translation 2", "Translation 3"};
  const QVector3D t = meshViewer->gettrackBall().getTranslation();
  const double inForce[3] = {t.x(), t.y(), t.z()};
  for (int i = 0; i < 3; i++)
    typedNumber(edits[i], names[i], inForce[i], &transVal[i], NumberRange::Translation);
  meshViewer->settrackBallTranslation(transVal);
  meshViewer->renderNow();
  forEachLinked([&](ZubMeshViewerWidget* w) {
    w->meshViewer->settrackBallTranslation(transVal);
    w->meshViewer->renderNow();
  });
}

// A zero translation everywhere, then the centre the edits show applied again (the render of
// setTrans has refreshed them), then the scene-centre marker moved there.
void ZubMeshViewerWidget::resetTrans()
{
  for (QZubLineEdit* e : {Trans1Edi, Trans2Edi, Trans3Edi})
    if (e) e->setText("0.");
  setTrans();
  setCenter();
  meshViewer->centerScene(centerVal, nullptr);
}

// --- angles and axis views -------------------------------------------------------------------

// The angle boxes are an editing area: a change writes the three boxes back (through single
// precision) and leaves the view alone.
void ZubMeshViewerWidget::showAngles(int which, double value)
{
  QZubDoubleSpinBox* const boxes[3] = {Ang1Edi, Ang2Edi, Ang3Edi};
  double v[3];
  for (int i = 0; i < 3; i++) v[i] = boxes[i] ? boxes[i]->value() : 0;
  v[which] = value;
  for (int i = 0; i < 3; i++)
    if (boxes[i]) boxes[i]->setValue((double)(float)v[i]);
}

void ZubMeshViewerWidget::setAng1(double v) { showAngles(0, v); }
void ZubMeshViewerWidget::setAng2(double v) { showAngles(1, v); }
void ZubMeshViewerWidget::setAng3(double v) { showAngles(2, v); }

// Degrees (pitch, yaw, roll) to the rotation of this window and of every linked window.
void ZubMeshViewerWidget::rotateFromAngles(double pitch, double yaw, double roll)
{
  auto radians = [](double degrees) { return (double)(float)degrees * kPi / 180; };
  viewQuat = ToQuaternion(radians(yaw), radians(pitch), radians(roll));
  const QQuaternion q((float)viewQuat.w, (float)viewQuat.x, (float)viewQuat.y,
                      (float)viewQuat.z);
  meshViewer->settrackBallRotation(q);
  meshViewer->renderNow();
  propagateViewxyz(q);
}

void ZubMeshViewerWidget::setUpdateAnglesView()
{
  rotateFromAngles(Ang1Edi ? Ang1Edi->value() : 0, Ang2Edi ? Ang2Edi->value() : 0,
                   Ang3Edi ? Ang3Edi->value() : 0);
}

// The boxes show the view's angles (their slots run and change nothing); the rotation comes
// from the constants, not from the boxes read back.
void ZubMeshViewerWidget::setAxisView(const void* viewPtr)
{
  const AxisView& view = *static_cast<const AxisView*>(viewPtr);
  if (Ang1Edi) Ang1Edi->setValue(view.pitch);
  if (Ang2Edi) Ang2Edi->setValue(view.yaw);
  if (Ang3Edi) Ang3Edi->setValue(view.roll);
  rotateFromAngles(view.pitch, view.yaw, view.roll);
}

void ZubMeshViewerWidget::setviewx1() { setAxisView(&kViewX1); }
void ZubMeshViewerWidget::setviewx2() { setAxisView(&kViewX2); }
void ZubMeshViewerWidget::setviewy1() { setAxisView(&kViewY1); }
void ZubMeshViewerWidget::setviewy2() { setAxisView(&kViewY2); }
void ZubMeshViewerWidget::setviewz1() { setAxisView(&kViewZ1); }
void ZubMeshViewerWidget::setviewz2() { setAxisView(&kViewZ2); }

// The linked windows' viewQuat is not written; their boxes follow through their refresh.
void ZubMeshViewerWidget::propagateViewxyz(QQuaternion q)
{
  forEachLinked([&](ZubMeshViewerWidget* w) {
    w->meshViewer->settrackBallRotation(q);
    w->meshViewer->renderNow();
  });
}

// --- field of view, near and far planes, axis triad --------------------------------------------

// A linked box that changes runs that window's own setFovy, which propagates in turn; a box
// that already shows the value emits nothing, so each window's slot runs once.
void ZubMeshViewerWidget::setFovy(double v)
{
  meshViewer->setfov(v);
  if (FovyBox) FovyBox->setSingleStep(0.1 * meshViewer->getfov());
  meshViewer->renderNow();
  forEachLinked([&](ZubMeshViewerWidget* w) {
    ZubMeshViewer* s = w->meshViewer;
    s->setfov(v);
    if (w->FovyBox) {
      w->FovyBox->setValue(s->getfov());
      w->FovyBox->setSingleStep(0.1 * s->getfov());
    }
    s->renderNow();
  });
}

// The slider works on square roots of the distances.
void ZubMeshViewerWidget::setnearPlane(double v)
{
  meshViewer->setnearPlane(v * v);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setfarPlane(double v)
{
  meshViewer->setfarPlane(v * v);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setuAxis(double v)
{
  meshViewer->setuAxis((float)v);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setvAxis(double v)
{
  meshViewer->setvAxis((float)v);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setlengthAxis(double v)
{
  meshViewer->setlengthAxis((float)v);
  meshViewer->renderNow();
}
