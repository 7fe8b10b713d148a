// The slots of the Preferences panel: each choice is kept under its key in the settings store
// for the next start and set in the scene window. The options and the text size act on this
// window alone; the seven propagation switches are written at once into this window and every
// linked scene window (previous chain, then next chain, nearest first), each rendered, without
// running the other windows' slots. The int switches keep the check state itself (0 or 2; 1
// when read from the store): every reader takes non-zero as on.
#include <QVariant>
#include <cstdio>

#include "gui/main_window.h"
#include "gui/panel_builder.h"
#include "viewer/zubmeshviewer.h"

namespace {

const char* const kWarnPref = "%%Warning: Pref Menu: unknown check box status: %d \n";

// Writes the key of a preference box from its check state: 1 checked, 0 unchecked; any other
// state is reported and leaves the key.
void storeCheck(QSettings& settings, ZubPreference pref, int state)
{
  if (state == Qt::Checked || state == Qt::Unchecked)
    settings.setValue(kPreferenceKeys[pref].key, state == Qt::Checked ? 1 : 0);
  else {
    std::printf(kWarnPref, state);
    std::fflush(stdout);
  }
}

struct PropagationRow {
  ZubPreference pref;
  void (ZubSceneWindow::*set)(int);
};
const PropagationRow kPropKeys{kPrefPropKeys, &ZubSceneWindow::setPropKeys};
const PropagationRow kPropSol{kPrefPropSol, &ZubSceneWindow::setPropSol};
const PropagationRow kPropViews{kPrefPropViews, &ZubSceneWindow::setPropViews};
const PropagationRow kPropClip{kPrefPropClip, &ZubSceneWindow::setPropClip};
const PropagationRow kPropPick{kPrefPropPick, &ZubSceneWindow::setPropPick};
const PropagationRow kPropCent{kPrefPropCent, &ZubSceneWindow::setPropCent};
const PropagationRow kPropBb{kPrefPropBb, &ZubSceneWindow::setPropBb};

// The report switches of the picking report: each takes the check state itself, whatever it
// is (every reader tests for non-zero).
struct ReportRow {
  ZubPreference pref;
  void (ZubMeshViewer::*set)(int);
};
const ReportRow kSolPref{kPrefSol, &ZubMeshViewer::setSolPref};
const ReportRow kAngPref{kPrefAng, &ZubMeshViewer::setAngPref};
const ReportRow kMetPref{kPrefMet, &ZubMeshViewer::setMetPref};
const ReportRow kVerEltPref{kPrefVerElt, &ZubMeshViewer::setVerEltPref};

// The switches of the bool options: state 2 on, 0 off, any other left as it was.
void setFromCheck(ZubSceneWindow* w, void (ZubSceneWindow::*set)(bool), int state)
{
  if (state == Qt::Checked || state == Qt::Unchecked) (w->*set)(state == Qt::Checked);
}

}  // namespace

void ZubMeshViewerWidget::runPropagationSwitch(const void* rowPtr, int state)
{
  const PropagationRow& row = *static_cast<const PropagationRow*>(rowPtr);
  storeCheck(settings, row.pref, state);
  (meshViewer->*row.set)(state);
  meshViewer->renderNow();
  for (ZubSceneWindow* w = meshViewer->getPrevWindow(); w; w = w->getPrevWindow()) {
    (w->*row.set)(state);
    w->renderNow();
  }
  for (ZubSceneWindow* w = meshViewer->getNextWindow(); w; w = w->getNextWindow()) {
    (w->*row.set)(state);
    w->renderNow();
  }
}

void ZubMeshViewerWidget::setPropKeysButton(int state) { runPropagationSwitch(&kPropKeys, state); }
void ZubMeshViewerWidget::setPropSolButton(int state) { runPropagationSwitch(&kPropSol, state); }
void ZubMeshViewerWidget::setPropViewsButton(int state)
{
  runPropagationSwitch(&kPropViews, state);
}
void ZubMeshViewerWidget::setPropClipButton(int state) { runPropagationSwitch(&kPropClip, state); }
void ZubMeshViewerWidget::setPropPickButton(int state) { runPropagationSwitch(&kPropPick, state); }
void ZubMeshViewerWidget::setPropCentButton(int state) { runPropagationSwitch(&kPropCent, state); }
void ZubMeshViewerWidget::setPropBbButton(int state) { runPropagationSwitch(&kPropBb, state); }

void ZubMeshViewerWidget::runReportPreference(const void* rowPtr, int state)
{
  const ReportRow& row = *static_cast<const ReportRow*>(rowPtr);
  storeCheck(settings, row.pref, state);
  (meshViewer->*row.set)(state);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setSolButton(int state) { runReportPreference(&kSolPref, state); }
void ZubMeshViewerWidget::setAngButton(int state) { runReportPreference(&kAngPref, state); }
void ZubMeshViewerWidget::setMetButton(int state) { runReportPreference(&kMetPref, state); }
void ZubMeshViewerWidget::setVerEltButton(int state) { runReportPreference(&kVerEltPref, state); }

// The wheel works for every state but unchecked.
void ZubMeshViewerWidget::setScrollButton(int state)
{
  storeCheck(settings, kPrefScroll, state);
  meshViewer->setScrolling(state != Qt::Unchecked);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setAxisButton(int state)
{
  storeCheck(settings, kPrefAxis, state);
  setFromCheck(meshViewer, &ZubSceneWindow::setRenAxisOn, state);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setrenumButton(int state)
{
  storeCheck(settings, kPrefRenumInfo, state);
  setFromCheck(meshViewer, &ZubSceneWindow::setRenumInfo, state);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setDisplayTime(int state)
{
  storeCheck(settings, kPrefDispTime, state);
  setFromCheck(meshViewer, &ZubSceneWindow::setDispTime, state);
  meshViewer->renderNow();
}

// Both Ellipsoids boxes: the key, the metric overlay out of date, then the option with the
// Mesh panel's own warning for a state no box delivers.
void ZubMeshViewerWidget::setellipsMetButton(int state)
{
  storeCheck(settings, kPrefEllipsMet, state);
  meshViewer->resetMetrixShaUpdate();
  if (state == Qt::Checked || state == Qt::Unchecked)
    meshViewer->setEllipsoidsMetrixOn(state == Qt::Checked);
  else {
    std::printf("%%Warning: Menu: unknown check box status: %d \n", state);
    std::fflush(stdout);
  }
  meshViewer->renderNow();
}

// Rows 1 to 9 give 16 to 48 pixels. The heading row gives the default 24 and stops there: the
// panel, which calls this once when it is built, rebuilds the text program itself.
void ZubMeshViewerWidget::setSizeText(const int index)
{
  settings.setValue(kPreferenceKeys[kPrefSizeText].key, index);
  if (index == 0) {
    meshViewer->setTextSize(24);
    return;
  }
  if (index >= 1 && index <= 9)
    meshViewer->setTextSize(12 + 4 * index);
  else {
    std::printf("unkwown setting size text \n");
    std::fflush(stdout);
  }
  meshViewer->resetTextShaderCompilation();
  meshViewer->renderNow();
}
