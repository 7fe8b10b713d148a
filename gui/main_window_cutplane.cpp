// The cut plane a x + b y + c z + d = 0 of a main window, as the Cut Plane panel and the State
// Manager set it: the coefficient edits read into planeParam and handed to the scene window,
// the three ways of applying them (recentred, kept centre, from the State Manager), the preset
// planes through the centre of the box, reset, inversion, the plane moved through the picked
// entity, capping in every linked window, the display switches that always propagate, the
// panel refresh run at the start of every render, and the plane through three points.
//
// The refresh writes the scene's plane into the edits with six significant digits and reads
// them back, so after any render the plane in use is the plane the edits show, rounded so.
#include <QLabel>
#include <QStack>
#include <QVector3D>
#include <QString>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Controls = ZubPanelControls;
using Edit = QZubLineEdit* Controls::*;

const char* const kWarnCut = "%%Warning: Cut Plane Menu: unknown check box status: %d \n";

const Edit kPlaneEdits[4] = {&Controls::aEdi, &Controls::bEdi, &Controls::cEdi, &Controls::dEdi};
const Edit kStatePlaneEdits[4] = {&Controls::aStateEdi, &Controls::bStateEdi,
                                  &Controls::cStateEdi, &Controls::dStateEdi};

// The nine coordinate edits of the three points, P1 x, y, z, then P2, then P3.
const Edit kPointEdits[9] = {&Controls::defPlaneP1XEdi, &Controls::defPlaneP1YEdi,
                             &Controls::defPlaneP1ZEdi, &Controls::defPlaneP2XEdi,
                             &Controls::defPlaneP2YEdi, &Controls::defPlaneP2ZEdi,
                             &Controls::defPlaneP3XEdi, &Controls::defPlaneP3YEdi,
                             &Controls::defPlaneP3ZEdi};
const char* const kPointNames[9] = {"P1 X", "P1 Y", "P1 Z", "P2 X", "P2 Y",
                                    "P2 Z", "P3 X", "P3 Y", "P3 Z"};
const char* const kCoefficientNames[4] = {"Cut plane a", "Cut plane b", "Cut plane c",
                                          "Cut plane d"};

// A coefficient as the edits show it: 'g' with six significant digits, C locale.
QString coefficient(double v) { return QString("%1").arg(v); }

void setText(Controls& c, Edit e, const QString& text)
{
  if (c.*e) (c.*e)->setText(text);
}

// The three ways of applying the plane: which edits are read, whether the plane centre moves
// to the centre of the plane's section of the box, whether the marker follows the centre, and
// the propagation that ends them.
struct ApplyRow {
  const Edit* edits;
  bool recentre;
  bool moveMarker;
  void (ZubSceneWindow::*propagate)();
};
const ApplyRow kApplyUpdate{kPlaneEdits, true, true, &ZubSceneWindow::propagateClipPlane};
const ApplyRow kApplyKeepCentre{kPlaneEdits, false, true,
                                &ZubSceneWindow::propagateClipPlaneWithoutModify};
const ApplyRow kApplyState{kStatePlaneEdits, true, false, &ZubSceneWindow::propagateClipPlane};

// The display switches of the Cut Plane panel: no gate, each linked window rendered after its
// box is set.
struct ClipDisplayRow {
  QZubCheckBox* Controls::*box;
  void (ZubSceneWindow::*set)(bool);
};
const ClipDisplayRow kDisplayBox{&Controls::disbBox, &ZubSceneWindow::setShowBbox};
const ClipDisplayRow kDisplayPlane{&Controls::dispBox, &ZubSceneWindow::setRenCutOn};
const ClipDisplayRow kDisplayText{&Controls::distBox, &ZubSceneWindow::setRenTextOn};

void checkBox(QZubCheckBox* box, bool on)
{
  if (box) box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

bool ZubMeshViewerWidget::readPlaneEdits(const void* editsPtr)
{
  const Edit* edits = static_cast<const Edit*>(editsPtr);
  double inUse[4];
  meshViewer->getClipPlane(inUse);
  Controls& c = *this;
  // A coefficient that is no number or not finite is refused and said: the one in use stays.
  bool taken = true;
  for (int k = 0; k < 4; k++) {
    planeParam[k] = inUse[k];
    if (c.*edits[k])
      taken = typedNumber(c.*edits[k], kCoefficientNames[k], inUse[k], &planeParam[k]) && taken;
  }
  meshViewer->setClipPlane(planeParam[0], planeParam[1], planeParam[2], planeParam[3]);
  return taken;
}

// The end of an editing by a click on the panel's Update leaves the reading to Update.
void ZubMeshViewerWidget::setParameters()
{
  refusalsLeftToReader = editingEndsIn({updBox});
  readPlaneEdits(kPlaneEdits);
  refusalsLeftToReader = false;
}
void ZubMeshViewerWidget::setStateParameters()
{
  refusalsLeftToReader = editingEndsIn({updClipStateBox});
  readPlaneEdits(kStatePlaneEdits);
  refusalsLeftToReader = false;
}

void ZubMeshViewerWidget::applyPlane(const void* rowPtr)
{
  const ApplyRow& row = *static_cast<const ApplyRow*>(rowPtr);
  ZubMeshViewer* v = meshViewer;
  v->updateContext();
  readPlaneEdits(row.edits);
  const double* p = planeParam;
  if (row.recentre)
    v->updateClipPlane(p[0], p[1], p[2], p[3]);
  else
    v->setClipPlane(p[0], p[1], p[2], p[3]);
  v->setuseCutPlane(true);
  if (v->getCapping())
    v->updateCappingPlaneEntities();
  else
    v->updateCutPlaneEntities();
  if (row.moveMarker) {
    const QVector3D pc = v->gettrackBall().getPlanCenter();
    double centre[3] = {pc.x(), pc.y(), pc.z()};
    v->centerPlaneObj(centre, nullptr);
  }
  v->renderNow();
  (v->*row.propagate)();
}

// A click on Update (either panel's) with a coefficient refused applies nothing: the plane in
// use, which the edit shows again, stays as it was, in use or not. The other roads here (a
// preset plane, capping, inversion) apply the plane in use for a coefficient refused.
void ZubMeshViewerWidget::setUpdateClip()
{
  if (sender() == updBox && !readPlaneEdits(kPlaneEdits)) return;
  applyPlane(&kApplyUpdate);
}
void ZubMeshViewerWidget::UpdateClipWithoutModif() { applyPlane(&kApplyKeepCentre); }
void ZubMeshViewerWidget::setStateUpdateClip()
{
  if (sender() == updClipStateBox && !readPlaneEdits(kStatePlaneEdits)) return;
  applyPlane(&kApplyState);
}

void ZubMeshViewerWidget::setDefaultPlanes(int index)
{
  if (index < 0 || index > 3) return;
  Controls& c = *this;
  for (Edit e : kPlaneEdits) setText(c, e, "0");
  if (index == 0) {
    ZubUpdateClipMenu();
    meshViewer->setuseCutPlane(false);
    meshViewer->renderNow();
    return;
  }
  const double* box = meshViewer->getbbox();
  const int axis = index - 1;
  setText(c, kPlaneEdits[axis], "1");
  setText(c, &Controls::dEdi, coefficient(-0.5 * (box[2 * axis] + box[2 * axis + 1])));
  setUpdateClip();
}

void ZubMeshViewerWidget::resetWidgetClip()
{
  if (xyzBox) xyzBox->setCurrentIndex(0);
  double p[4];
  meshViewer->getClipPlane(p);
  Controls& c = *this;
  for (int k = 0; k < 4; k++) setText(c, kPlaneEdits[k], coefficient(p[k]));
  setParameters();
  meshViewer->setuseCutPlane(false);
  meshViewer->renderNow();
}

// Capping changes in every window, whatever the propagation switches say; each window applies
// its own edits (and propagates its own plane when its propClip is set).
void ZubMeshViewerWidget::setCapping(bool on)
{
  auto apply = [on](ZubMeshViewerWidget* w) {
    w->meshViewer->setCapping(on);
    w->setUpdateClip();
  };
  apply(this);
  forEachLinked(apply);
}

// A check state no box delivers prints the warning, leaves this window's switch and passes
// nothing on.
void ZubMeshViewerWidget::runClipDisplay(const void* rowPtr, int state)
{
  const ClipDisplayRow& row = *static_cast<const ClipDisplayRow*>(rowPtr);
  const bool valid = state == Qt::Checked || state == Qt::Unchecked;
  if (valid)
    (meshViewer->*row.set)(state == Qt::Checked);
  else {
    std::printf(kWarnCut, state);
    std::fflush(stdout);
  }
  meshViewer->renderNow();
  if (!valid) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    checkBox(static_cast<Controls&>(*w).*row.box, state == Qt::Checked);
    w->meshViewer->renderNow();
  });
}

void ZubMeshViewerWidget::setDisplayBox(int state) { runClipDisplay(&kDisplayBox, state); }
void ZubMeshViewerWidget::setDisplayPlane(int state) { runClipDisplay(&kDisplayPlane, state); }
void ZubMeshViewerWidget::setDisplayText(int state) { runClipDisplay(&kDisplayText, state); }

// Both states invert: every change of the box turns the plane over once.
void ZubMeshViewerWidget::setInversePlane(int state)
{
  if (state == Qt::Checked || state == Qt::Unchecked) {
    Controls& c = *this;
    for (int k = 0; k < 4; k++) setText(c, kPlaneEdits[k], coefficient(-planeParam[k]));
  } else {
    std::printf(kWarnCut, state);
    std::fflush(stdout);
  }
  if (meshViewer->getuseCutPlane()) setUpdateClip();
}

// The plane keeps its normal and moves through the picked entity: its stored point, or the
// mean of its vertices. A pick the mesh does not hold gives no point and leaves the plane.
void ZubMeshViewerWidget::setCenterPickedPlane()
{
  QStack<ZubDrawObject*>& picked = meshViewer->getPickedStack();
  if (picked.isEmpty() || !picked.top()) return;
  ZubDrawObject* o = picked.top();
  double q[3];
  if (o->hasPickedCrd) {
    for (int k = 0; k < 3; k++) q[k] = o->pickedCrd[k];
    meshViewer->setCenterPlanePicked(q);
  } else if (!meshViewer->computeCenterPlanePicked(o, q)) {
    std::printf("  %%%% WARNING: the picked entity is not in the mesh, the plane is not moved \n");
    std::fflush(stdout);
    return;
  }
  const double* p = planeParam;
  if (dEdi) dEdi->setText(coefficient(-(p[0] * q[0] + p[1] * q[1] + p[2] * q[2])));
  UpdateClipWithoutModif();
}

void ZubMeshViewerWidget::ZubUpdateClipMenu()
{
  if (!cutPlaneWindow || !aEdi) return;
  meshViewer->updateContext();
  double p[4];
  meshViewer->getClipPlane(p);
  Controls& c = *this;
  for (int k = 0; k < 4; k++) setText(c, kPlaneEdits[k], coefficient(p[k]));
  setParameters();
  // The boxes run their slots when they change; the render options are read once, after
  // capping, as they stood then.
  checkBox(cutBox, meshViewer->getCapping());
  const ZubRenderOption ren = meshViewer->getRen();
  checkBox(dispBox, ren.CutOn);
  checkBox(disbBox, meshViewer->getShowBbox());
  checkBox(distBox, ren.TextOn);
  checkBox(discardUnpickedBox, ren.DiscardUnPicked);
  checkBox(polygonSmoothNorBox, ren.PolygonNormalOn);
  checkBox(ShowNumberBox, ren.ShowNumberOn);
  checkBox(displayJacBox, ren.JacOn);
  checkBox(displayqal1Box, ren.ValOn);
}

// --- the plane through three points ----------------------------------------------------------

void ZubMeshViewerWidget::validdefPlane()
{
  Controls& c = *this;
  for (Edit e : kPointEdits)
    if (c.*e) (c.*e)->setText((c.*e)->text().replace(",", "."));
}

// A vertex object on top of the picks with a vertex recorded fills row `row` (0, 1, 2): the
// label takes the vertex number, the edits its coordinates with 17 significant digits. No pick
// recorded (-1) counts as nothing picked.
void ZubMeshViewerWidget::fillPlanePoint(int row)
{
  QStack<ZubDrawObject*>& picked = meshViewer->getPickedStack();
  if (picked.isEmpty()) return;
  ZubDrawObject* o = picked.top();
  if (!o || o->getTyp() != kDrawVertex || o->idPicked() < 0) return;
  const int n = o->idPicked() + 1;
  zub_object* mesh = meshViewer->getObj();
  if (!mesh) return;
  ZubInt_Status status = {};
  int count = 0, perVertex = 0;
  const double* crd = (const double*)zub_GetIndicesArray(mesh, EntTyp::Vertex, &count,
                                                          &perVertex, &status);
  if (!crd || n > count) return;
  QLabel* const labels[3] = {defPlaneP1Label, defPlaneP2Label, defPlaneP3Label};
  if (labels[row]) labels[row]->setText(QString::number(n));
  Controls& c = *this;
  // The coordinates as the file holds them, in the shortest form that reads back.
  for (int k = 0; k < 3; k++)
    setText(c, kPointEdits[3 * row + k],
            QString::fromStdString(zubNumberText(crd[3 * (size_t)n + k])));
}

void ZubMeshViewerWidget::defPlaneP1FillPicked() { fillPlanePoint(0); }
void ZubMeshViewerWidget::defPlaneP2FillPicked() { fillPlanePoint(1); }
void ZubMeshViewerWidget::defPlaneP3FillPicked() { fillPlanePoint(2); }

// The normal follows P1 -> P2 -> P3 counter-clockwise. Points that span no plane are refused
// with a line, on the console and in the terminal panel: the plane in use stays as it was. They
// span none when their triangle is flatter than 1e-10 of its longest side (twice its area, the
// length of the cross product, at most 1e-10 of the side squared), or than the rounding of
// their coordinates allows to tell (the cross product within 16 roundings of the largest
// coordinate times the longest side): the same points at any spacing and any distance from the
// origin, judged by their own lengths (a bound of 1e-10 on the cross product itself refused
// points 1e-6 apart and took any three points 1e6 apart).
void ZubMeshViewerWidget::defPlaneGenerate()
{
  Controls& c = *this;
  double x[9];
  // An empty field is said on the console as the panel always said it, whichever field it is,
  // then named, there and in the terminal panel, as every refused field is.
  for (int k = 0; k < 9; k++)
    if (!(c.*kPointEdits[k]) || (c.*kPointEdits[k])->text().isEmpty()) {
      std::printf("  %%%% WARNING: one field (P1 or P2 or P3) is empty \n");
      std::fflush(stdout);
      if (c.*kPointEdits[k])
        typedNumber(c.*kPointEdits[k], kPointNames[k], "the plane is left as it is", &x[k]);
      return;
    }
  // Commas are not read here (validdefPlane turns them into points): "1,5" is no number.
  for (int k = 0; k < 9; k++)
    if (!typedNumber(c.*kPointEdits[k], kPointNames[k], "the plane is left as it is", &x[k],
                     NumberRange::Finite, false))
      return;
  const double u[3] = {x[3] - x[0], x[4] - x[1], x[5] - x[2]};
  const double v[3] = {x[6] - x[0], x[7] - x[1], x[8] - x[2]};
  const double w[3] = {x[6] - x[3], x[7] - x[4], x[8] - x[5]};
  // Lengths by their largest component first: the squares of sides of 1e200 or 1e-200 neither
  // overflow nor vanish.
  auto length = [](const double* a) {
    const double m = std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
    if (!(m > 0) || !std::isfinite(m)) return m;
    return m * std::sqrt((a[0] / m) * (a[0] / m) + (a[1] / m) * (a[1] / m) + (a[2] / m) * (a[2] / m));
  };
  const double side = std::max({length(u), length(v), length(w)});
  double largest = 0;
  for (double e : x) largest = std::max(largest, std::fabs(e));
  // The cross product of u and v scaled by the longest side (a power of two would do as well).
  double n[3] = {0, 0, 0};
  bool spans = side > 0 && std::isfinite(side);
  if (spans) {
    const double a[3] = {u[0] / side, u[1] / side, u[2] / side}, b[3] = {v[0] / side, v[1] / side, v[2] / side};
    n[0] = a[1] * b[2] - a[2] * b[1], n[1] = a[2] * b[0] - a[0] * b[2], n[2] = a[0] * b[1] - a[1] * b[0];
    const double area = length(n);  // twice the area over the side squared
    spans = area > 1e-10 && area > 16 * DBL_EPSILON * largest / side;
  }
  if (!spans) {
    meshViewer->say("Def plane from 3 pts: the three points (P1, P2, P3) define no plane: the plane is left as "
                    "it is");
    return;
  }
  const double norm = length(n);
  for (double& e : n) e /= norm;
  const double d = -(n[0] * x[0] + n[1] * x[1] + n[2] * x[2]);
  meshViewer->updateClipPlane(n[0], n[1], n[2], d);
  meshViewer->setuseCutPlane(true);
  if (meshViewer->getCapping())
    meshViewer->updateCappingPlaneEntities();
  else
    meshViewer->updateCutPlaneEntities();
  meshViewer->renderNow();
}
