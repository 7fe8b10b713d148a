// Actions and menus of the main window: the forty-two named actions as one table walked by
// createActions() and createMenus(), the thirty recent-file entries, the context menu built
// anew for every request with its enabled rules, and the Help command.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSettings>

#include "gui/main_window.h"
#include "gui/message_box.h"
#include "viewer/zubmeshviewer.h"

// Looked up by showhelp() through a default-constructed QSettings, so it is read from the store Qt
// picks by the application's organization and application names. The default address applies only
// when the key is absent; a key stored with an empty value gives an empty link.
const char* ZubMeshViewerWidget::kDocumentationKey = "Documentation address";
// The build's one web address (ZUB_WEB_SITE of the top CMakeLists.txt), also the banner's.
const char* ZubMeshViewerWidget::kDocumentationDefault = ZUB_WEB_SITE;

namespace {
// The order matters: File (0) to Help (6) index the menus and titles arrays of createMenus().
// Context (7) has no entry there and must stay last, after the menus of the bar.
enum MenuId { File, Cad, Tools, State, Utilities, Filters, Help, Context };
// AltF1 to AltF6 must stay consecutive and in order, because createActions() computes the function
// key from the distance to AltF1.
enum ShortcutKind { NoKey, OpenKey, SaveKey, AltF1, AltF2, AltF3, AltF4, AltF5, AltF6 };
}  // namespace

// One named action: its text, member, slot, shortcut, menu, and its enabled state at creation.
struct ZubMeshViewerWidget::ActionRow {
  const char* text;
  // A pointer to member rather than an action, so that one table serves every window: each window
  // fills and reads its own member through it.
  QAction* ZubMeshViewerWidget::*member;
  // The slot's signature as the SLOT macro would spell it, without the code character that the
  // macro puts in front.
  const char* slot;
  int shortcut;
  int menu;
  // Read for the Context rows only.
  bool enabled;
};

namespace {
using W = ZubMeshViewerWidget;
}

// Rows in menu order; the File menu's sub-menu of recent files follows its first entry.
const ZubMeshViewerWidget::ActionRow* ZubMeshViewerWidget::actionRows(int* count)
{
  // Static, so the pointer handed out stays valid after the return. The rows hold no state of a
  // window.
  static const W::ActionRow rows[] = {
      {"&Open Mesh File", &W::openMeshAct, "openMesh()", OpenKey, File, true},
      {"&Open Solution File", &W::openSolutionAct, "openSolution()", NoKey, File, true},
      {"&Save Image (screenshot)", &W::saveImageAct, "saveImage()", SaveKey, File, true},
      {"&Write Mesh file", &W::saveMeshAct, "saveMesh()", NoKey, File, true},
      {"&Write Solution file", &W::saveSolAct, "saveSol()", NoKey, File, true},
      {"&Write Mesh and Solution files", &W::saveMeshSolAct, "saveMeshSol()", NoKey, File, true},
      {"&Open Preferences", &W::openMenuPreferencesAct, "openMenuPreferences()", NoKey, File,
       true},
      {"&Open CAD File", &W::openCADAct, "openCAD()", NoKey, Cad, true},
      {"&Open CAD File as Tessellation", &W::openCADTessAct, "openCADTess()", NoKey, Cad, true},
      {"&CAD Manager", &W::openCADManagerAct, "openCADManager()", NoKey, Cad, true},
      {"&Save CAD Model", &W::saveModelCADAct, "saveModelCAD()", NoKey, Cad, true},
      {"&Set Window Size", &W::setWindowSizeAct, "setWindowSize()", NoKey, Tools, true},
      {"&Cut Plane Visualization", &W::openMenuCutplaneAct, "openMenuCutplane()", AltF1, Tools,
       true},
      {"&Modify View", &W::openMenuViewAct, "openMenuView()", AltF2, Tools, true},
      {"&Mesh Visualization", &W::openMenuMeshAct, "openMenuMesh()", AltF3, Tools, true},
      {"&Solution Visualization", &W::openMenuSolAct, "openMenuSol()", AltF4, Tools, true},
      {"&Mesh Modifications", &W::openMenuModifMeshAct, "openMenuModifMesh()", AltF5, Tools,
       true},
      {"&Solution Modifications", &W::openMenuModifSolAct, "openMenuModifSol()", NoKey, Tools,
       true},
      {"&Other Specific Parameters", &W::openMenuSpecialAct, "openMenuSpecial()", NoKey, Tools,
       true},
      {"&Load State file", &W::loadStateAct, "loadState()", NoKey, State, true},
      {"&State Manager", &W::openMenuStateAct, "openMenuState()", AltF6, State, true},
      {"&Write State file", &W::writeStateAct, "writeState()", NoKey, State, true},
      {"&Launch Movie Mode", &W::movieAct, "movie()", NoKey, Utilities, true},
      {"&Launch Surface Reconstruction Mode", &W::checkSurfAct, "checkSurf()", NoKey, Utilities,
       true},
      {"&Launch State Sequences Mode", &W::seqStateAct, "seqState()", NoKey, Utilities, true},
      {"&Plot Over Line Menu", &W::openMenuPlotLineAct, "openMenuPlotLine()", NoKey, Utilities,
       true},
      {"&Non Stationary Solutions Menu", &W::openMenuAllSolutionsAct, "openMenuAllSolutions()",
       NoKey, Utilities, true},
      {"&Set Same Bounding Box when several views", &W::setBBAct, "setBB()", NoKey, Utilities,
       true},
      {"&Set Bounding Box to visible elements", &W::setBBVisibleAct, "setBBVisible()", NoKey,
       Utilities, true},
      {"&Quality", &W::openMenuQalAct, "openMenuQal()", NoKey, Filters, true},
      {"&Jacobian", &W::openMenuJacAct, "openMenuJac()", NoKey, Filters, true},
      {"&Solution", &W::openMenuFilSolAct, "openMenuFilSol()", NoKey, Filters, true},
      {"&Link Website", &W::showhelpAct, "showhelp()", NoKey, Help, true},
      {"&Shortcuts List", &W::openMenuHelpShortcutsAct, "openMenuHelpShortcuts()", NoKey, Help,
       true},
      {"&Help keywords State Manager", &W::openMenuHelpStateAct, "openMenuHelpState()", NoKey,
       Help, true},
      {"&Mini Mesh", &W::miniMeshAct, "miniMesh()", NoKey, Context, true},
      {"&Mesh", &W::bigMeshAct, "bigMesh()", NoKey, Context, false},
      {"&Discard Unpicked", &W::discardUnpickedAct, "discardUnpicked()", NoKey, Context, true},
      {"&Show Vertices numbers", &W::showVerticesNumbersAct, "showVerticesNumbers()", NoKey,
       Context, true},
      {"&Update (reload) Mesh", &W::updateMeshAct, "updateMesh()", NoKey, Context, true},
      {"&Draw Normals Picked", &W::drawPickedNormalsAct, "drawPickedNormals()", NoKey, Context,
       true},
      {"&Save Capping Mesh", &W::saveCappingMeshAct, "saveCappingMesh()", NoKey, Context, false},
  };
  *count = (int)(sizeof(rows) / sizeof(rows[0]));
  return rows;
}

// Must run before createMenus(), which adds the actions through the members filled here. Each
// action is a child of the window, so it outlives the menus that show it and is deleted with the
// window.
void ZubMeshViewerWidget::createActions()
{
  int count = 0;
  const ActionRow* rows = actionRows(&count);
  for (int i = 0; i < count; i++) {
    const ActionRow& row = rows[i];
    QAction* act = new QAction(tr(row.text), this);
    this->*row.member = act;
    // Open and Save take the platform's standard key sequences, which may be several per action,
    // hence setShortcuts.
    switch (row.shortcut) {
      case OpenKey: act->setShortcuts(QKeySequence::Open); break;
      case SaveKey: act->setShortcuts(QKeySequence::Save); break;
      case NoKey: break;
      // AltF3 has the value 5 and AltF1 the value 3, so Key_F1 + 2 gives Alt+F3.
      default: act->setShortcut(QKeySequence(Qt::ALT + Qt::Key_F1 + (row.shortcut - AltF1)));
    }
    // The "1" is the code the SLOT macro puts before a signature; it is added by hand because the
    // name comes from the table. Qt resolves the name at run time: a misspelt slot still compiles,
    // then the connection fails with a warning and the action does nothing. The temporary byte
    // array lives until connect returns.
    connect(act, SIGNAL(triggered()), this, QByteArray("1").append(row.slot).constData());
    if (row.menu == Context) act->setEnabled(row.enabled);
  }
  for (int i = 0; i < kMaxRecentFiles; i++) {
    recentFileActs[i] = new QAction(this);
    // The entries are a fixed pool made once; a hidden one takes no room in the menu.
    recentFileActs[i]->setVisible(false);
    connect(recentFileActs[i], SIGNAL(triggered()), this, SLOT(openRecentFile()));
  }
  updateRecentFileActions();
}

void ZubMeshViewerWidget::createMenus()
{
  // Created without a parent, so no parent deletes it unless it is given one later.
  menuBar = new QMenuBar(nullptr);
  // Same order as MenuId, and as the titles below: a row's menu value is used directly as the
  // index.
  QMenu* ZubMeshViewerWidget::*const menus[] = {
      &W::fileMenu, &W::cadMenu, &W::toolsMenu, &W::stateMenu,
      &W::utilitiesMenu, &W::filtersMenu, &W::helpMenu};
  const char* const titles[] = {"&File",      "&CAD",     "&Tools", "&State",
                                "&Utilities", "&Filters", "&Help"};
  for (int m = 0; m < 7; m++) this->*menus[m] = menuBar->addMenu(tr(titles[m]));
  int count = 0;
  const ActionRow* rows = actionRows(&count);
  for (int i = 0; i < count; i++) {
    // Context is 7, one past the last index of menus, so these rows must be skipped before the
    // lookup.
    if (rows[i].menu == Context) continue;
    QMenu* menu = this->*menus[rows[i].menu];
    menu->addAction(this->*rows[i].member);
    // Tested on the member, not on the row's position, so the sub-menu follows Open Mesh File
    // wherever that row stands.
    if (rows[i].member == &W::openMeshAct) {
      recentFilesMenu = fileMenu->addMenu("Recent Files...");
      // The menu shares these action objects, so a later change of their text or visibility shows
      // without rebuilding it.
      for (QAction* act : recentFileActs) recentFilesMenu->addAction(act);
    }
  }
}

// Harmless when no menu exists, since the pointer is cleared after each deletion. Deleting the
// menu leaves its actions alive, because the window is their parent.
void ZubMeshViewerWidget::deletecontextMenu()
{
  if (!contextMenu) return;
  delete contextMenu;
  contextMenu = nullptr;
}

void ZubMeshViewerWidget::contextMenuEvent(QContextMenuEvent* event)
{
  deletecontextMenu();
  contextMenu = new QMenu(this);
  // One test of the pick stack decides both entries that need a pick: Mini Mesh and Draw Normals
  // Picked.
  const bool picked = !meshViewer->getPickedStack().isEmpty();
  miniMeshAct->setEnabled(picked);
  contextMenu->addAction(miniMeshAct);
  // Its state is not touched here: it starts disabled from the table and changes only where other
  // code sets it.
  contextMenu->addAction(bigMeshAct);
  discardUnpickedAct->setEnabled(true);
  contextMenu->addAction(discardUnpickedAct);
  showVerticesNumbersAct->setEnabled(true);
  contextMenu->addAction(showVerticesNumbersAct);
  updateMeshAct->setEnabled(true);
  contextMenu->addAction(updateMeshAct);
  drawPickedNormalsAct->setEnabled(picked);
  contextMenu->addAction(drawPickedNormalsAct);
  // Outside the cut plane the entry keeps the state the previous menu gave it.
  if (meshViewer->getuseCutPlane()) saveCappingMeshAct->setEnabled(meshViewer->getCapping());
  contextMenu->addAction(saveCappingMeshAct);
  // Blocks in its own event loop until the menu closes, so the menu can be deleted right after.
  contextMenu->exec(event->globalPos());
  deletecontextMenu();
}

void ZubMeshViewerWidget::showhelp()
{
  QPixmap pixmap(":/images/smallzubel4.ico");
  // The address is a setting (key kDocumentationKey), so a site can point its users at its
  // own copy of the documentation.
  const QString address =
      QSettings().value(kDocumentationKey, kDocumentationDefault).toString().toHtmlEscaped();
  // A single arg call replaces both %1 markers, the link's target and its visible text.
  const QString text = QString("Documentation available at :<br/> <a href=\"%1\">%1</a>").arg(address);
  ZubMessage box(text, pixmap, Qt::RichText);
}
