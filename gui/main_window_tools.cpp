// The seventeen tool windows of a main window: made hidden and wired at construction
// (createWidgets), forgotten and closed with the window (clearWidgets, closeWidgets), deleted
// with it, and brought to the front by their openers, some of which refresh the window's lists
// first.
#include <QWidget>
#include <cstdio>

#include "gui/bottom_bar.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

const ZubMeshViewerWidget::ToolWindow ZubMeshViewerWidget::kToolWindows[kToolWindowCount] = {
    {&ZubMeshViewerWidget::prefWindow, &ZubMeshViewerWidget::preferences},
    {&ZubMeshViewerWidget::cutPlaneWindow, &ZubMeshViewerWidget::cutplane},
    {&ZubMeshViewerWidget::stateWindow, &ZubMeshViewerWidget::stateWidget},
    {&ZubMeshViewerWidget::meshWindow, &ZubMeshViewerWidget::meshWidget},
    {&ZubMeshViewerWidget::viewWindow, &ZubMeshViewerWidget::viewWidget},
    {&ZubMeshViewerWidget::solWindow, &ZubMeshViewerWidget::solWidget},
    {&ZubMeshViewerWidget::qalWindow, &ZubMeshViewerWidget::qalWidget},
    {&ZubMeshViewerWidget::jacWindow, &ZubMeshViewerWidget::jacWidget},
    {&ZubMeshViewerWidget::specWindow, &ZubMeshViewerWidget::specWidget},
    {&ZubMeshViewerWidget::modifMeshWindow, &ZubMeshViewerWidget::modifMeshWidget},
    {&ZubMeshViewerWidget::modifSolWindow, &ZubMeshViewerWidget::modifSolWidget},
    {&ZubMeshViewerWidget::solFilWindow, &ZubMeshViewerWidget::solFilWidget},
    {&ZubMeshViewerWidget::plotLineWindow, &ZubMeshViewerWidget::plotLineWidget},
    {&ZubMeshViewerWidget::helpStateWindow, &ZubMeshViewerWidget::helpStateWidget},
    {&ZubMeshViewerWidget::helpShortcutsWindow, &ZubMeshViewerWidget::helpshortcutsWidget},
    {&ZubMeshViewerWidget::allSolsWindow, &ZubMeshViewerWidget::allSolsWidgets},
    {&ZubMeshViewerWidget::cadWindow, &ZubMeshViewerWidget::cadWidget},
};

void ZubMeshViewerWidget::createWidgets()
{
  for (const ToolWindow& t : kToolWindows) {
    this->*t.window = new QWidget(nullptr);
    (this->*t.build)();
  }
  disconnectButton();
  connectButton();
}

ZubMeshViewerWidget::~ZubMeshViewerWidget()
{
  // A tool window that goes while one of its edits holds the focus ends that editing, and the
  // edit's slot would run on a window half gone (a render refreshing panels already deleted):
  // the controls are unwired first.
  disconnectButton();
  // The panel controls die with their windows: forget them first, so that a render of the
  // scene window while it goes (a refresh of the panels) finds none.
  clearWidgets();
  for (const ToolWindow& t : kToolWindows) {
    delete (this->*t.window);
    this->*t.window = nullptr;
  }
}

void ZubMeshViewerWidget::clearWidgets()
{
  clearPanelControls();
  nbrRefMeshKind = 0;
  lstRefMeshKind = nullptr;
  eltchgRefTyp = -1;
  idschgRefTyp = -1;
}

void ZubMeshViewerWidget::closeWidgets()
{
  for (const ToolWindow& t : kToolWindows)
    if (QWidget* w = this->*t.window) w->close();
}

bool ZubMeshViewerWidget::showTool(QWidget* window, const char* warningName)
{
  if (!window) {
    std::printf("%%Warning Widget %s does not exist \n", warningName);
    std::fflush(stdout);
    return false;
  }
  return true;
}

namespace {
void bringToFront(QWidget* w)
{
  w->showNormal();
  w->setVisible(true);
  w->raise();
  w->setFocus();
}
}  // namespace

// Openers: the window's warning name, the refreshes before showing, the show, the refreshes
// after showing.
void ZubMeshViewerWidget::openMenuPreferences()
{
  if (showTool(prefWindow, "Pref")) bringToFront(prefWindow);
}

void ZubMeshViewerWidget::openMenuCutplane()
{
  if (showTool(cutPlaneWindow, "Cut Plane")) bringToFront(cutPlaneWindow);
}

void ZubMeshViewerWidget::openMenuView()
{
  if (showTool(viewWindow, "View")) bringToFront(viewWindow);
}

void ZubMeshViewerWidget::openMenuMesh()
{
  if (!showTool(meshWindow, "Mesh")) return;
  bringToFront(meshWindow);
  setmeshSrfTypBox(meshObject());
  setmeshEdgTypBox(meshObject());
}

void ZubMeshViewerWidget::openMenuSol()
{
  if (!showTool(solWindow, "Sol")) return;
  setcurSolVisuBox();
  setithSolVisuBox();
  setcompVecBox();
  getWindow()->renderNow();
  bringToFront(solWindow);
}

void ZubMeshViewerWidget::openMenuModifMesh()
{
  if (!showTool(modifMeshWindow, "Mesh Modifications")) return;
  setwarpithSolBox();
  getWindow()->renderNow();
  bringToFront(modifMeshWindow);
  setchgRefTypBox(meshObject());
}

void ZubMeshViewerWidget::openMenuModifSol()
{
  if (!showTool(modifSolWindow, "Solution Modifications")) return;
  setcurSolModifSolBox();
  setithSolModifSolBox();
  getWindow()->renderNow();
  bringToFront(modifSolWindow);
}

void ZubMeshViewerWidget::openMenuSpecial()
{
  if (showTool(specWindow, "Specific")) bringToFront(specWindow);
}

void ZubMeshViewerWidget::openMenuPlotLine()
{
  if (showTool(plotLineWindow, "Plotline")) bringToFront(plotLineWindow);
}

void ZubMeshViewerWidget::openMenuHelpShortcuts()
{
  if (showTool(helpShortcutsWindow, "Help shortcuts")) bringToFront(helpShortcutsWindow);
}

void ZubMeshViewerWidget::openMenuHelpState()
{
  if (showTool(helpStateWindow, "Help State")) bringToFront(helpStateWindow);
}

void ZubMeshViewerWidget::openMenuAllSolutions()
{
  if (!showTool(allSolsWindow, "All Solutions")) return;
  setithAllSolBox();
  bringToFront(allSolsWindow);
}

void ZubMeshViewerWidget::openMenuQal()
{
  if (!showTool(qalWindow, "Quality")) return;
  getWindow()->renderNow();
  bringToFront(qalWindow);
}

void ZubMeshViewerWidget::openMenuJac()
{
  if (!showTool(jacWindow, "Jacobian")) return;
  getWindow()->renderNow();
  bringToFront(jacWindow);
}

void ZubMeshViewerWidget::openMenuFilSol()
{
  if (!showTool(solFilWindow, "Filter Sol")) return;
  getWindow()->renderNow();
  bringToFront(solFilWindow);
}

void ZubMeshViewerWidget::openMenu(int menu)
{
  switch (menu) {
    case 1: openMenuCutplane(); break;
    case 2: openMenuView(); break;
    case 3: openMenuMesh(); break;
    case 4: openMenuSol(); break;
    case 5: openMenuModifMesh(); break;
    case 6: openMenuModifSol(); break;
    default:
      std::printf("%%%% Warning: Unknown menu to open \n");
      std::fflush(stdout);
      break;
  }
  bottomBar.resetSelMenu();
}
