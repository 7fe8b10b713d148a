// Display switches, rendering modes and cut-off values of the Mesh, Solution and State Manager
// panels. Every slot changes its own scene window, renders it and then, when its gate allows,
// repeats the change in the linked windows (previous chain first, then next chain, nearest
// window first) in one of three forms:
// - switch: the same check box of each linked window is set, so that window's own slot runs;
// - direct: the same setter is called on each linked window, which is then rendered;
// - value: the setter is called on each linked window and its same spin box is set.
// The cascade ends because a control set to the state or value it shows emits nothing.
// A check state other than 0 and 2 prints its warning and passes nothing on (the linked
// windows are left as they are, like the own window).
#include <QString>
#include <cstdio>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

int zubCheckFlag(int state, const char* warning)
{
  if (state == Qt::Checked) return 1;
  if (state == Qt::Unchecked) return 0;
  std::printf(warning, state);
  std::fflush(stdout);
  return -1;
}

namespace {

using Controls = ZubPanelControls;
using Box = QZubCheckBox* Controls::*;

enum class Gate { Keys, Sol, None };

// The warnings of the check-box slots; the panels word them apart.
const char* const kWarnMenu2 = "%%Warning:  Menu: unknown check box status: %d \n";
const char* const kWarnMenu1 = "%%Warning: Menu: unknown check box status: %d \n";
const char* const kWarnState = "%%Warning: State Menu: unknown check box status: %d \n";

// One check box of the switch form: the control (propagated to the same member of the linked
// windows), the setter of the scene window, the gate and the warning.
struct SwitchRow {
  Box box;
  void (ZubSceneWindow::*set)(bool);
  Gate gate;
  const char* warning;
};

// setusePalette is a scene-window member taking the flag like the others.
const SwitchRow kLineOn{&Controls::LineOnBox, &ZubSceneWindow::setRenLineOn, Gate::Keys,
                        kWarnMenu2};
const SwitchRow kLineOnState{&Controls::LineOnStateBox, &ZubSceneWindow::setRenLineOn,
                             Gate::Keys, kWarnState};
const SwitchRow kEdgeOn{&Controls::EdgeOnBox, &ZubSceneWindow::setRenEdgeOn, Gate::Keys,
                        kWarnMenu1};
const SwitchRow kEdgeOnState{&Controls::EdgeOnStateBox, &ZubSceneWindow::setRenEdgeOn,
                             Gate::Keys, kWarnState};
const SwitchRow kTessOn{&Controls::TessOnBox, &ZubSceneWindow::setRenTessOn, Gate::Keys,
                        kWarnMenu2};
const SwitchRow kTessOnState{&Controls::TessOnStateBox, &ZubSceneWindow::setRenTessOn,
                             Gate::Keys, kWarnState};
const SwitchRow kLineSurfOn{&Controls::LineSurfOnBox, &ZubSceneWindow::setRenLineSurfOn,
                            Gate::Keys, kWarnMenu2};
const SwitchRow kLineSurfOnState{&Controls::LineSurfOnStateBox,
                                 &ZubSceneWindow::setRenLineSurfOn, Gate::Keys, kWarnState};
const SwitchRow kHideSurfOn{&Controls::HideSurfOnBox, &ZubSceneWindow::setRenHideSurfOn,
                            Gate::Keys, kWarnMenu2};
const SwitchRow kHideSurfOnState{&Controls::HideSurfOnStateBox,
                                 &ZubSceneWindow::setRenHideSurfOn, Gate::Keys, kWarnState};
const SwitchRow kTransOn{&Controls::TransOnBox, &ZubSceneWindow::setRenTransOn, Gate::Keys,
                         kWarnMenu2};
const SwitchRow kTransOnState{&Controls::TransOnStateBox, &ZubSceneWindow::setRenTransOn,
                              Gate::Keys, kWarnState};
const SwitchRow kCutoffBelowOn{&Controls::CutoffBelowOnBox,
                               &ZubSceneWindow::setRenCutoffBelowOn, Gate::Keys, kWarnMenu2};
const SwitchRow kCutoffBelowOnState{&Controls::CutoffBelowOnStateBox,
                                    &ZubSceneWindow::setRenCutoffBelowOn, Gate::Keys,
                                    kWarnState};
const SwitchRow kCutoffAboveOn{&Controls::CutoffAboveOnBox,
                               &ZubSceneWindow::setRenCutoffAboveOn, Gate::Keys, kWarnMenu2};
const SwitchRow kCutoffAboveOnState{&Controls::CutoffAboveOnStateBox,
                                    &ZubSceneWindow::setRenCutoffAboveOn, Gate::Keys,
                                    kWarnState};
// Both twins of the hidden-solution switches print the Menu text, not the State Menu one.
const SwitchRow kHideSolSurfOn{&Controls::HideSolSurfOnBox, &ZubSceneWindow::setHideSolSurfOn,
                               Gate::Keys, kWarnMenu2};
const SwitchRow kHideSolSurfOnState{&Controls::HideSolSurfOnStateBox,
                                    &ZubSceneWindow::setHideSolSurfOn, Gate::Keys, kWarnMenu2};
const SwitchRow kHideSolVolOn{&Controls::HideSolVolOnBox, &ZubSceneWindow::setHideSolVolOn,
                              Gate::Keys, kWarnMenu2};
const SwitchRow kHideSolVolOnState{&Controls::HideSolVolOnStateBox,
                                   &ZubSceneWindow::setHideSolVolOn, Gate::Keys, kWarnMenu2};
// The palette flag of the Solution panel follows the solution gate, its State Manager twin
// the display gate.
const SwitchRow kUsePalette{&Controls::UsePalBox, &ZubSceneWindow::setusePalette, Gate::Sol,
                            kWarnMenu2};
const SwitchRow kUseStatePalette{&Controls::UsePalStateBox, &ZubSceneWindow::setusePalette,
                                 Gate::Keys, kWarnState};
const SwitchRow kCornerOn{&Controls::CornerOnBox, &ZubSceneWindow::setRenCornerOn, Gate::Keys,
                          kWarnMenu1};
const SwitchRow kHideVolOn{&Controls::HideVolOnBox, &ZubSceneWindow::setRenHideVolOn,
                           Gate::Keys, kWarnMenu2};
const SwitchRow kAxisOn{&Controls::AxisOnBox, &ZubSceneWindow::setRenAxisOn, Gate::Keys,
                        kWarnMenu2};
const SwitchRow kBboxOn{&Controls::BboxOnBox, &ZubSceneWindow::setShowBbox, Gate::Keys,
                        kWarnMenu2};
const SwitchRow kDisPnt{&Controls::DisPntBox, &ZubSceneWindow::setDisPnt, Gate::Keys,
                        kWarnMenu2};
const SwitchRow kNumPnt{&Controls::NumPntBox, &ZubSceneWindow::setNumPnt, Gate::Keys,
                        kWarnMenu2};
const SwitchRow kTransDepthOn{&Controls::TransDepthBox, &ZubSceneWindow::setRenTransDepthOn,
                              Gate::Keys, kWarnMenu2};
const SwitchRow kMetOn{&Controls::MetOnBox, &ZubSceneWindow::setRenMetOn, Gate::Keys,
                       kWarnMenu2};
const SwitchRow kShowCut{&Controls::ShowCutBox, &ZubSceneWindow::setRenCutOn, Gate::Keys,
                         kWarnState};
const SwitchRow kTextOn{&Controls::TextOnBox, &ZubSceneWindow::setRenTextOn, Gate::Keys,
                        kWarnState};
const SwitchRow kUseCutPlane{&Controls::UseCutPlaneBox, &ZubSceneWindow::setuseCutPlane,
                             Gate::None, kWarnState};

bool gateOpen(const ZubSceneWindow* w, Gate g)
{
  switch (g) {
    case Gate::Keys:
      return w->getPropKeys() != 0;
    case Gate::Sol:
      return w->getPropSol() != 0;
    case Gate::None:
      break;
  }
  return true;
}

// The rendering-mode combos: row 0 is a title row with its own value, the others map by an
// offset (row - 1, or the row itself for the edge modes).
struct ModeRow {
  void (ZubSceneWindow::*set)(int);
  Gate gate;
  int titleValue;
  int offset;
  bool refColours;  // the reference-colour buffers depend on the mode
};
const ModeRow kShaMode{&ZubSceneWindow::setRenSha, Gate::Keys, 0, 1, false};
const ModeRow kFaceMode{&ZubSceneWindow::setFaceRendering, Gate::Keys, 3, 1, true};
const ModeRow kEdgeMode{&ZubSceneWindow::setEdgeRendering, Gate::Keys, 3, 0, true};
const ModeRow kSolMode{&ZubSceneWindow::setRenSolOn, Gate::Sol, 0, 1, false};
const ModeRow kIsoMode{&ZubSceneWindow::setRenIsoOn, Gate::Sol, 0, 1, false};


}  // namespace

void ZubMeshViewerWidget::forEachLinked(const std::function<void(ZubMeshViewerWidget*)>& f)
{
  for (ZubMeshViewerWidget* p = prevWidget; p; p = p->prevWidget) f(p);
  for (ZubMeshViewerWidget* n = nextWidget; n; n = n->nextWidget) f(n);
}

void ZubMeshViewerWidget::runSwitch(const void* rowPtr, void (*extra)(ZubMeshViewerWidget*),
                                    int state)
{
  const SwitchRow& row = *static_cast<const SwitchRow*>(rowPtr);
  const int flag = zubCheckFlag(state, row.warning);
  if (flag >= 0) (meshViewer->*row.set)(flag == 1);
  if (extra) extra(this);
  meshViewer->renderNow();
  if (flag < 0 || !gateOpen(meshViewer, row.gate)) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    QZubCheckBox* box = static_cast<Controls&>(*w).*row.box;
    if (box) box->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
  });
}

#define ZUB_SWITCH_SLOT(slot, row) \
  void ZubMeshViewerWidget::slot(int state) { runSwitch(&row, nullptr, state); }

ZUB_SWITCH_SLOT(setLineOn, kLineOn)
ZUB_SWITCH_SLOT(setLineOnState, kLineOnState)
ZUB_SWITCH_SLOT(setEdgeOn, kEdgeOn)
ZUB_SWITCH_SLOT(setEdgeOnState, kEdgeOnState)
ZUB_SWITCH_SLOT(setTessOn, kTessOn)
ZUB_SWITCH_SLOT(setTessOnState, kTessOnState)
ZUB_SWITCH_SLOT(setLineSurfOn, kLineSurfOn)
ZUB_SWITCH_SLOT(setLineSurfOnState, kLineSurfOnState)
ZUB_SWITCH_SLOT(setHideSurfOn, kHideSurfOn)
ZUB_SWITCH_SLOT(setHideSurfOnState, kHideSurfOnState)
ZUB_SWITCH_SLOT(setTransOn, kTransOn)
ZUB_SWITCH_SLOT(setTransOnState, kTransOnState)
ZUB_SWITCH_SLOT(setCutoffBelowOn, kCutoffBelowOn)
ZUB_SWITCH_SLOT(setCutoffStateBelowOn, kCutoffBelowOnState)
ZUB_SWITCH_SLOT(setCutoffAboveOn, kCutoffAboveOn)
ZUB_SWITCH_SLOT(setCutoffStateAboveOn, kCutoffAboveOnState)
ZUB_SWITCH_SLOT(setHideSolSurfOn, kHideSolSurfOn)
ZUB_SWITCH_SLOT(setHideSolSurfStateOn, kHideSolSurfOnState)
ZUB_SWITCH_SLOT(setHideSolVolOn, kHideSolVolOn)
ZUB_SWITCH_SLOT(setHideSolVolStateOn, kHideSolVolOnState)
ZUB_SWITCH_SLOT(setUsePalette, kUsePalette)
ZUB_SWITCH_SLOT(setUseStatePalette, kUseStatePalette)
ZUB_SWITCH_SLOT(setCornerOn, kCornerOn)
ZUB_SWITCH_SLOT(setHideVolOn, kHideVolOn)
ZUB_SWITCH_SLOT(setAxisOn, kAxisOn)
ZUB_SWITCH_SLOT(setBboxOn, kBboxOn)
ZUB_SWITCH_SLOT(setDisPntOn, kDisPnt)
ZUB_SWITCH_SLOT(setNumPntOn, kNumPnt)
ZUB_SWITCH_SLOT(setMetOn, kMetOn)
ZUB_SWITCH_SLOT(setShowCut, kShowCut)
ZUB_SWITCH_SLOT(setTextOn, kTextOn)

#undef ZUB_SWITCH_SLOT

// The depth test follows the transparency depth switch, whatever state arrived.
void ZubMeshViewerWidget::setTransDepthOn(int state)
{
  runSwitch(
      &kTransDepthOn, [](ZubMeshViewerWidget* w) { w->meshViewer->needUpdateRefVao(); }, state);
}

// The cut plane always propagates. Its entities are built at the first use after a scene
// build, and again when the displayed field changed while the plane was off.
void ZubMeshViewerWidget::setUseCutPlane(int state)
{
  runSwitch(&kUseCutPlane,
            [](ZubMeshViewerWidget* w) {
               ZubMeshViewer* v = w->meshViewer;
               if (!v->getuseCutPlane()) return;
               const bool missing = !v->getCutReady();
               if (!missing && !v->getCutStale()) return;
               if (v->getCapping())
                 v->updateCappingPlaneEntities();
               else
                 v->updateCutPlaneEntities();
               if (missing)
                 v->setCutReady(true);
               else
                 v->setCutStale(false);
            },
            state);
}

// The palette display of both panels: direct propagation, the boxes follow through the
// windows' own renders.
void ZubMeshViewerWidget::setPalOn(int state)
{
  const int flag = zubCheckFlag(state, kWarnMenu2);
  if (flag >= 0) meshViewer->setRenPalOn(flag == 1);
  meshViewer->renderNow();
  if (!gateOpen(meshViewer, Gate::Keys)) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    if (flag >= 0) w->meshViewer->setRenPalOn(flag == 1);
    w->meshViewer->renderNow();
  });
}

void ZubMeshViewerWidget::runMode(const void* rowPtr, int index)
{
  const ModeRow& row = *static_cast<const ModeRow*>(rowPtr);
  const int value = index == 0 ? row.titleValue : index - row.offset;
  auto apply = [&](ZubMeshViewer* v) {
    (v->*row.set)(value);
    if (row.refColours) v->needUpdateRefVao();
    v->renderNow();
  };
  apply(meshViewer);
  if (!gateOpen(meshViewer, row.gate)) return;
  forEachLinked([&](ZubMeshViewerWidget* w) { apply(w->meshViewer); });
}

void ZubMeshViewerWidget::setShaMod(const int index) { runMode(&kShaMode, index); }
void ZubMeshViewerWidget::setRenMod(const int index) { runMode(&kFaceMode, index); }
void ZubMeshViewerWidget::setRenEdgMod(const int index) { runMode(&kEdgeMode, index); }
void ZubMeshViewerWidget::setSolOn(int index) { runMode(&kSolMode, index); }
void ZubMeshViewerWidget::setIsoOn(int index) { runMode(&kIsoMode, index); }

// Value propagation of the tessellation level: the linked boxes receive the level as the
// options store it.
void ZubMeshViewerWidget::runTessLevel(QZubSpinBox* ZubPanelControls::*box, int level)
{
  meshViewer->setRenTessel(level);
  meshViewer->renderNow();
  if (!gateOpen(meshViewer, Gate::Keys)) return;
  const int stored = meshViewer->getRen().TessLevel;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    w->meshViewer->setRenTessel(level);
    QZubSpinBox* b = static_cast<Controls&>(*w).*box;
    if (b) b->setValue(stored);
  });
}

void ZubMeshViewerWidget::setTesselOn(int level) { runTessLevel(&Controls::TessLevelBox, level); }
void ZubMeshViewerWidget::setTesselOnState(int level)
{
  runTessLevel(&Controls::TessLevelStateBox, level);
}

void ZubMeshViewerWidget::setOpacityValueOn(int percent)
{
  meshViewer->setRenOpacity(percent);
  meshViewer->renderNow();
  if (!gateOpen(meshViewer, Gate::Keys)) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    w->meshViewer->setRenOpacity(percent);
    if (w->OpacityValueBox) w->OpacityValueBox->setValue(percent);
  });
}

// A cut-off read from its edit (decimal commas read as points): either infinity is a cut-off
// that cuts nothing off; nan, a word or an empty field is refused and the value before kept.
bool ZubMeshViewerWidget::readCutoffs(QZubLineEdit* below, QZubLineEdit* above)
{
  QZubLineEdit* const edits[2] = {below, above};
  static const char* const names[2] = {"CutoffBelow", "CutoffAbove"};
  bool taken = true;
  for (int k = 0; k < 2; k++) {
    double v = 0;
    taken = typedNumber(edits[k], names[k], (double)cutoffVal[k], &v, NumberRange::NotNaN) && taken;
    cutoffVal[k] = (float)v;
  }
  return taken;
}

// The end of an editing by a click on the panel's Update Cut-off leaves the reading to it.
void ZubMeshViewerWidget::setCutoffVal()
{
  refusalsLeftToReader = editingEndsIn({updCutOffBox});
  readCutoffs(CutoffBelowEdi, CutoffAboveEdi);
  refusalsLeftToReader = false;
}
void ZubMeshViewerWidget::setCutoffStateVal()
{
  refusalsLeftToReader = editingEndsIn({updCutOffStateBox});
  readCutoffs(CutoffBelowStateEdi, CutoffAboveStateEdi);
  refusalsLeftToReader = false;
}

void ZubMeshViewerWidget::releaseTypedCutoffs()
{
  for (QZubLineEdit* e :
       {CutoffBelowEdi, CutoffAboveEdi, CutoffBelowStateEdi, CutoffAboveStateEdi})
    if (e) e->setModified(false);
}

void ZubMeshViewerWidget::applyCutoff()
{
  // The values applied are what both panels show from the next refresh on.
  releaseTypedCutoffs();
  auto apply = [&](ZubMeshViewer* v) {
    v->setRenCutoffBelowVal(cutoffVal[0]);
    v->setRenCutoffAboveVal(cutoffVal[1]);
    v->renderNow();
  };
  apply(meshViewer);
  if (!gateOpen(meshViewer, Gate::Sol)) return;
  forEachLinked([&](ZubMeshViewerWidget* w) { apply(w->meshViewer); });
}

// A cut-off refused applies nothing, here or in the linked windows.
void ZubMeshViewerWidget::setUpdateCutOff()
{
  if (readCutoffs(CutoffBelowEdi, CutoffAboveEdi)) applyCutoff();
}

void ZubMeshViewerWidget::setUpdateStateCutOff()
{
  if (readCutoffs(CutoffBelowStateEdi, CutoffAboveStateEdi)) applyCutoff();
}

// Line and isoline widths and the shrink factor: value propagation under propKeys with the
// value as the options store it (single precision). The line width is also set directly in
// the linked windows; the isoline width and the shrink factor only through their boxes, whose
// slots set, rebuild and render those windows.
void ZubMeshViewerWidget::runSize(int which, QZubDoubleSpinBox* ZubPanelControls::*box,
                                  double value)
{
  switch (which) {
    case 0:
      meshViewer->setWireSiz((float)value);
      break;
    case 1:
      meshViewer->setIsoSiz((float)value);
      break;
    default:
      meshViewer->updateContext();
      meshViewer->setRenShrink((float)value);
      meshViewer->updateShrink();
      break;
  }
  meshViewer->renderNow();
  if (!gateOpen(meshViewer, Gate::Keys)) return;
  const ZubRenderOption r = meshViewer->getRen();
  const double stored = which == 0 ? r.WireSiz : which == 1 ? r.IsoSiz : r.Shrink;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    if (which == 0) w->meshViewer->setWireSiz((float)value);
    QZubDoubleSpinBox* b = static_cast<Controls&>(*w).*box;
    if (b) b->setValue(stored);
    if (which == 1) w->meshViewer->renderNow();
  });
}

void ZubMeshViewerWidget::setWireSiz(double v) { runSize(0, &Controls::WireSizBox, v); }
void ZubMeshViewerWidget::setWireSizState(double v) { runSize(0, &Controls::WireSizStateBox, v); }
void ZubMeshViewerWidget::setIsoSiz(double v) { runSize(1, &Controls::IsoSizBox, v); }
void ZubMeshViewerWidget::setIsoSizState(double v) { runSize(1, &Controls::IsoSizStateBox, v); }
void ZubMeshViewerWidget::setShrinkSiz(double v) { runSize(2, &Controls::ShrinkSizBox, v); }

// Rows 1 to 3 give the modes 0 to 2; the heading (and no row) rebuild with the mode as it
// was. The linked windows receive this window's shrink factor, not its mode.
void ZubMeshViewerWidget::setShrinkMod(const int index)
{
  if (index < -1 || index > 3) return;
  meshViewer->updateContext();
  meshViewer->setRenShrinkMod(index - 1);
  meshViewer->updateShrink();
  meshViewer->renderNow();
  if (!gateOpen(meshViewer, Gate::Keys)) return;
  const double shrink = meshViewer->getRen().Shrink;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    if (w->ShrinkSizBox) w->ShrinkSizBox->setValue(shrink);
  });
}

// "Set Uniform Arrows": the viewer's uniform-arrow operation, which changes nothing; no render.
void ZubMeshViewerWidget::setUnifVec() { meshViewer->updateUniformVecArrows(); }
