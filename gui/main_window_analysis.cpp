// The analysis commands of the Quality, Jacobian and Solution filter panels: each runs one
// analysis of this window's viewer (tetrahedron quality, minimal or exact normalized jacobian,
// extrema of the displayed field), switches its display on, writes the extrema the viewer
// kept into the panel's min/max fields (from which the element filters take their range) and
// renders. The commands act on their own window only; the two display check boxes compute
// what is missing and are copied to the same box of the linked windows under the
// propagate-buttons flag.
//
// Every number reaches the panel through "%1" with QString::arg's defaults (six significant
// digits; inf, -inf and nan as such). The jacobian commands recompute only when the stored
// jacobian is of another mode: a 3-D jacobian takes long.
#include <QLabel>
#include <QSignalBlocker>
#include <QString>
#include <cstdio>
#include <limits>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Controls = ZubPanelControls;

const char* const kWarnState = "%%Warning: State Menu: unknown check box status: %d \n";

QString number(double v) { return ZubMeshViewerWidget::tr("%1").arg(v); }

void setNumber(QZubLineEdit* edit, double v)
{
  if (!edit) return;
  edit->setEnabled(true);
  edit->setText(number(v));
}

void enable(QZubLineEdit* edit)
{
  if (edit) edit->setEnabled(true);
}

// The min/max and count fields of a panel as they are built: nothing computed yet. The count
// keeps what the user typed.
void resetFields(QZubLineEdit* min, QZubLineEdit* max, QZubLineEdit* count)
{
  for (QZubLineEdit* e : {min, max}) {
    if (!e) continue;
    e->setText(QStringLiteral("0"));
    e->setEnabled(false);
  }
  if (count) count->setEnabled(false);
}

// One display check box: its render switch, the test for nothing computed, the computation it
// then runs, the extrema it writes and where, and the box copied to the linked windows.
struct DisplayRow {
  void (*setSwitch)(ZubMeshViewer*, bool);
  bool (*switchOn)(const ZubRenderOption&);
  bool (*nothingComputed)(const ZubMeshViewer*);
  void (ZubMeshViewer::*compute)();
  double (ZubMeshViewer::*min)() const;
  double (ZubMeshViewer::*max)() const;
  QZubLineEdit* Controls::*minEdit;
  QZubLineEdit* Controls::*maxEdit;
  QZubLineEdit* Controls::*countEdit;
  QZubCheckBox* Controls::*box;
  // The result label that says nothing was computed yet (none for the quality panel, whose
  // label says which button to press), and what it says once the values exist.
  QLabel* Controls::*resultLabel;
  const char* computedText;
};

const char* const kJacobianNotComputed = "Jacobian has not been computed yet";
const char* const kJacobianComputed = "Press button Filter Jacobian";

void setLabel(QLabel* label, const char* text)
{
  if (label) label->setText(ZubMeshViewerWidget::tr(text));
}

const DisplayRow kQualityDisplay{
    [](ZubMeshViewer* v, bool on) { v->setRenValOn(on); },
    [](const ZubRenderOption& r) { return (bool)r.ValOn; },
    [](const ZubMeshViewer* v) { return v->getValMode() == 0; },
    &ZubMeshViewer::performQuality,
    &ZubMeshViewer::getQualMin,
    &ZubMeshViewer::getQualMax,
    &Controls::qal1Min,
    &Controls::qal1Max,
    &Controls::qal1n,
    &Controls::displayqal1Box,
    nullptr,
    nullptr};

const DisplayRow kJacobianDisplay{
    [](ZubMeshViewer* v, bool on) { v->setRenJacOn(on ? 1 : 0); },
    [](const ZubRenderOption& r) { return (bool)r.JacOn; },
    [](const ZubMeshViewer* v) { return v->getJacMode() == 0; },
    &ZubMeshViewer::performJacobianMinMax,
    &ZubMeshViewer::getJacMin,
    &ZubMeshViewer::getJacMax,
    &Controls::jac1Min,
    &Controls::jac1Max,
    &Controls::jacn,
    &Controls::displayJacBox,
    &Controls::jacFilLabel,
    kJacobianComputed};

}  // namespace

void ZubMeshViewerWidget::showQualityExtrema()
{
  const double lo = meshViewer->getQualMin(), hi = meshViewer->getQualMax(),
               mean = meshViewer->getQualMean();
  if (qal1MinMaxLabel)
    qal1MinMaxLabel->setText(tr("Quality 1:   Min = %1,   Max = %2,   Mean = %3")
                                 .arg(lo)
                                 .arg(hi)
                                 .arg(mean));
  std::printf("  Quality:    Min = %.17g,    Max = %.17g,    Mean = %.17g\n", lo, hi, mean);
  std::fflush(stdout);
  setNumber(qal1Min, lo);
  setNumber(qal1Max, hi);
  enable(qal1n);
}

void ZubMeshViewerWidget::launchQuality()
{
  meshViewer->setRenValOn(true);
  meshViewer->resetValues(meshViewer->getObj());
  meshViewer->performQuality();
  showQualityExtrema();
  meshViewer->renderNow();
}

// The values are computed and kept, not drawn: the display switch and the quality-computed
// flag stay as they were.
void ZubMeshViewerWidget::launchQualityMinMax()
{
  meshViewer->resetValues(meshViewer->getObj());
  meshViewer->performQualityMinMax();
  showQualityExtrema();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::runJacobianCommand(int mode)
{
  meshViewer->setRenJacOn(1);
  if (meshViewer->getJacMode() != mode) {
    meshViewer->resetJacobian(meshViewer->getObj());
    // The palette's range came from the values just dropped: kept, it would span both kinds.
    if (ZubDrawPalette* pal = meshViewer->getJacPal()) pal->resetPalette();
    if (mode == 2)
      meshViewer->performJacobianMinMax();
    else
      meshViewer->performJacobianComputation();
    std::fflush(stdout);
    showJacobianExtrema();
  }
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::showJacobianExtrema()
{
  setNumber(jac1Min, meshViewer->getJacMin());
  setNumber(jac1Max, meshViewer->getJacMax());
  enable(jacn);
  setLabel(jacFilLabel, kJacobianComputed);
}

void ZubMeshViewerWidget::launchJacMinMax() { runJacobianCommand(2); }

void ZubMeshViewerWidget::launchJacobianFull() { runJacobianCommand(1); }

void ZubMeshViewerWidget::launchSolMinMax()
{
  meshViewer->setRenSolOn(1);
  meshViewer->setSolMinMax(std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity());
  meshViewer->performSolutionMinMax();
  std::fflush(stdout);
  setNumber(solMin, meshViewer->getSolMin());
  setNumber(solMax, meshViewer->getSolMax());
  enable(soln);
  enable(solnver);
  meshViewer->renderNow();
}

// A state other than 0 and 2 leaves the switch as it was and counts as unchecked for the
// linked windows. No reset comes before the computation.
void ZubMeshViewerWidget::runAnalysisDisplay(const void* rowPtr, int state)
{
  const DisplayRow& row = *static_cast<const DisplayRow*>(rowPtr);
  bool on = false;
  if (state == Qt::Checked || state == Qt::Unchecked) {
    on = state == Qt::Checked;
    row.setSwitch(meshViewer, on);
  } else {
    std::printf(kWarnState, state);
    std::fflush(stdout);
  }
  if (row.switchOn(meshViewer->getRen()) && row.nothingComputed(meshViewer)) {
    (meshViewer->*row.compute)();
    std::fflush(stdout);
    if (row.resultLabel) setLabel(static_cast<Controls&>(*this).*row.resultLabel, row.computedText);
  }
  setNumber(static_cast<Controls&>(*this).*row.minEdit, (meshViewer->*row.min)());
  setNumber(static_cast<Controls&>(*this).*row.maxEdit, (meshViewer->*row.max)());
  enable(static_cast<Controls&>(*this).*row.countEdit);
  meshViewer->renderNow();
  if (!meshViewer->getPropKeys()) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    QZubCheckBox* box = static_cast<Controls&>(*w).*row.box;
    if (box) box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  });
}

void ZubMeshViewerWidget::setdisplayQal1(int state) { runAnalysisDisplay(&kQualityDisplay, state); }

void ZubMeshViewerWidget::setdisplayJac(int state) { runAnalysisDisplay(&kJacobianDisplay, state); }

// The display boxes follow the switches the viewer turned off without running their slots: a
// freed scene is this window's own affair, not a change to hand on to the linked windows.
void ZubMeshViewerWidget::resetAnalysisPanels()
{
  resetFields(qal1Min, qal1Max, qal1n);
  if (qal1MinMaxLabel) qal1MinMaxLabel->setText(tr("Press button Compute Quality 1"));
  resetFields(jac1Min, jac1Max, jacn);
  setLabel(jacFilLabel, kJacobianNotComputed);
  for (QZubCheckBox* box : {displayqal1Box, displayJacBox}) {
    if (!box) continue;
    const QSignalBlocker quiet(box);
    box->setCheckState(Qt::Unchecked);
  }
}
