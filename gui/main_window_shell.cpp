// The calls of a viewer into its main window, terminal panel and bottom bar. The viewer library
// sits below the gui library and reaches all three through its shell table; the main window
// fills the table before it makes its first viewer. Each entry receives the bar, the terminal
// or the main window the viewer found (the bar's parent widget), never null.
#include <QFont>
#include <QString>

#include "gui/bottom_bar.h"
#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "viewer/viewer_shell.h"

namespace {

ZubMeshViewerWidget* mainOf(QWidget* w) { return qobject_cast<ZubMeshViewerWidget*>(w); }

}  // namespace

void zubInstallViewerShell()
{
  static bool installed = false;
  if (installed) return;
  installed = true;
  ZubViewerShell shell;
  shell.connectButton = [](ZubBottom* b) { b->connectButton(); };
  shell.setSceneAndBoxes = [](ZubBottom* b, zub_object* obj) { b->setSceneAndBoxes(obj); };
  shell.resetBottom = [](ZubBottom* b) { b->resetBottom(); };
  // Moving the current row by code emits no `activated`: the bar's field choice stays quiet.
  // A row the list does not hold would leave the box blank: its first row is shown instead.
  shell.setFieldIndex = [](ZubBottom* b, int location, int index) {
    QZubComboBox* box = location == 1 ? b->getSolVerBox() : b->getSolEltBox();
    if (box) box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
  };
  shell.pickVertex = [](ZubBottom* b, int number) {
    b->setPickKind(0);
    b->setEntityNumber(number);
    b->findElemFromNum();
  };
  shell.mainWindowOf = [](ZubBottom* b) { return b->parentWidget(); };
  // The font is set again before each paragraph: the terminal shows every report fixed-pitch.
  shell.appendTerm = [](ZubTerm* t, const QString& text) {
    QFont font;
    font.setFixedPitch(true);
    font.setPixelSize(13);
    t->setFont(font);
    t->appendPlain(text);
  };
  shell.addRecentFile = [](QWidget* m, const char* path) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->addRecentFile(QString::fromUtf8(path));
  };
  shell.setSize = [](QWidget* m, int width, int height) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->setSize(width, height);
  };
  shell.updateMenus = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->refreshPanels();
  };
  shell.deleteContextMenu = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->deletecontextMenu();
  };
  shell.applyCrdWarp = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->applyCrdWarp();
  };
  shell.resetAndApplyWarp = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->resetAndApplyWarp();
  };
  shell.setwarpVec = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->setwarpVec();
  };
  shell.changecolormap = [](QWidget* m, int index) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->changecolormap(index);
  };
  shell.setwarpithSolBox = [](QWidget* m) {
    // A panel slot: reached through the meta-object, as its control would.
    if (ZubMeshViewerWidget* w = mainOf(m)) QMetaObject::invokeMethod(w, "setwarpithSolBox");
  };
  shell.analysisReset = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->resetAnalysisPanels();
  };
  shell.jacobianShown = [](QWidget* m) {
    if (ZubMeshViewerWidget* w = mainOf(m)) w->showJacobianExtrema();
  };
  zubSetViewerShell(shell);
}
