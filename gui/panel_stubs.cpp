// Placeholder builders of the tool windows: each only titles its window. The builder files
// (panel_*.cpp) replace them one by one; remove a builder here when its file defines it.
#include "gui/main_window.h"

// Sets the titles of the tool windows and puts nothing inside them. Each method works through one
// window pointer of the widget without testing it for null, so that window must exist before the
// method runs. All but the preferences title start with the shared windowIndex in brackets. No
// method calls another, so they can run in any order, and a second run just sets the title again.
void ZubMeshViewerWidget::preferences() { prefWindow->setWindowTitle("Preferences"); }
void ZubMeshViewerWidget::cutplane()
{
  // arg puts windowIndex in place of %1, so an index of 2 gives "[2] Cut Plane Visualization".
  cutPlaneWindow->setWindowTitle(QString("[%1] Cut Plane Visualization").arg(windowIndex));
}
void ZubMeshViewerWidget::stateWidget()
{
  stateWindow->setWindowTitle(QString("[%1] Options State Manager").arg(windowIndex));
}
void ZubMeshViewerWidget::meshWidget()
{
  meshWindow->setWindowTitle(QString("[%1] Mesh Visualization").arg(windowIndex));
}
void ZubMeshViewerWidget::viewWidget()
{
  viewWindow->setWindowTitle(QString("[%1] Modify View").arg(windowIndex));
}
void ZubMeshViewerWidget::solWidget()
{
  solWindow->setWindowTitle(QString("[%1] Solution Visualization").arg(windowIndex));
}
void ZubMeshViewerWidget::qalWidget()
{
  qalWindow->setWindowTitle(QString("[%1] Quality").arg(windowIndex));
}
void ZubMeshViewerWidget::jacWidget()
{
  jacWindow->setWindowTitle(QString("[%1] Jacobian").arg(windowIndex));
}
void ZubMeshViewerWidget::specWidget()
{
  specWindow->setWindowTitle(QString("[%1] Specific Parameters").arg(windowIndex));
}
void ZubMeshViewerWidget::modifMeshWidget()
{
  modifMeshWindow->setWindowTitle(QString("[%1] Mesh Modifications").arg(windowIndex));
}
void ZubMeshViewerWidget::modifSolWidget()
{
  modifSolWindow->setWindowTitle(QString("[%1] Solution Modifications").arg(windowIndex));
}
void ZubMeshViewerWidget::solFilWidget()
{
  // This title is the bare word Solution, while solWindow has "Solution Visualization". They are
  // separate windows, so a lookup by title has to compare the whole text.
  solFilWindow->setWindowTitle(QString("[%1] Solution").arg(windowIndex));
}
void ZubMeshViewerWidget::plotLineWidget()
{
  plotLineWindow->setWindowTitle(QString("[%1] Plot Over Line").arg(windowIndex));
}
void ZubMeshViewerWidget::helpStateWidget()
{
  helpStateWindow->setWindowTitle(QString("[%1] Help Keywords State Manager").arg(windowIndex));
}
void ZubMeshViewerWidget::helpshortcutsWidget()
{
  helpShortcutsWindow->setWindowTitle(QString("[%1] Shortcuts List").arg(windowIndex));
}
void ZubMeshViewerWidget::allSolsWidgets()
{
  allSolsWindow->setWindowTitle(QString("[%1] Non stationary solutions").arg(windowIndex));
}
void ZubMeshViewerWidget::cadWidget()
{
  cadWindow->setWindowTitle(QString("[%1] Modify CAD").arg(windowIndex));
}
