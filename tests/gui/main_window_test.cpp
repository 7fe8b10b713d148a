// The main window as a whole: its menus and shortcuts, the context menu's enabled rules, the
// size of the 3-D view, titles, three linked windows placed, unlinked on close and saying farewell once,
// a dropped file opened, and the panel wiring.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dialog_driver.h"
#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"
#include "gui_fixture.h"
#include "view_geometry.h"
#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"

namespace {

// The entries of a menu: text, or the sub-menu's title.
QStringList entries(QMenu* menu)
{
  QStringList out;
  for (QAction* a : menu->actions()) out << a->text();
  return out;
}

}  // namespace

TEST_F(ZubMainWindowTest, MenusHoldTheirEntriesInOrder)
{
  auto w = makeWindow();
  EXPECT_EQ(w->windowTitle(), "Zubel 4");
  QStringList titles;
  std::vector<QMenu*> menus;
  for (QAction* a : menuBar(*w)->actions()) {
    titles << a->text();
    menus.push_back(a->menu());
  }
  EXPECT_EQ(titles, QStringList({"&File", "&CAD", "&Tools", "&State", "&Utilities", "&Filters",
                                 "&Help"}));
  const std::vector<QStringList> expected = {
      {"&Open Mesh File", "Recent Files...", "&Open Solution File", "&Save Image (screenshot)",
       "&Write Mesh file", "&Write Solution file", "&Write Mesh and Solution files",
       "&Open Preferences"},
      {"&Open CAD File", "&Open CAD File as Tessellation", "&CAD Manager", "&Save CAD Model"},
      {"&Set Window Size", "&Cut Plane Visualization", "&Modify View", "&Mesh Visualization",
       "&Solution Visualization", "&Mesh Modifications", "&Solution Modifications",
       "&Other Specific Parameters"},
      {"&Load State file", "&State Manager", "&Write State file"},
      {"&Launch Movie Mode", "&Launch Surface Reconstruction Mode",
       "&Launch State Sequences Mode", "&Plot Over Line Menu", "&Non Stationary Solutions Menu",
       "&Set Same Bounding Box when several views", "&Set Bounding Box to visible elements"},
      {"&Quality", "&Jacobian", "&Solution"},
      {"&Link Website", "&Shortcuts List", "&Help keywords State Manager"},
  };
  ASSERT_EQ(menus.size(), expected.size());
  for (size_t m = 0; m < menus.size(); m++) EXPECT_EQ(entries(menus[m]), expected[m]) << m;
  // Every menu-bar action is enabled, none is checkable, no menu holds a separator.
  for (QMenu* menu : menus)
    for (QAction* a : menu->actions()) {
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
      EXPECT_FALSE(a->isCheckable());
      EXPECT_FALSE(a->isSeparator());
    }
  // The recent-file sub-menu holds its thirty entries, hidden while the list is empty.
  ASSERT_EQ(recentFilesMenu(*w)->actions().size(), W::kMaxRecentFiles);
  for (QAction* a : recentFilesMenu(*w)->actions()) EXPECT_FALSE(a->isVisible());
}

TEST_F(ZubMainWindowTest, EightActionsCarryShortcuts)
{
  auto w = makeWindow();
  for (const auto& c : shortcutCases(*w))
    EXPECT_EQ(c.first->shortcuts(), c.second) << c.first->text().toStdString();
}

TEST_F(ZubMainWindowTest, ContextMenuIsBuiltPerRequestWithItsEnabledRules)
{
  auto w = makeWindow();
  const QStringList texts = {"&Mini Mesh",          "&Mesh",
                             "&Discard Unpicked",   "&Show Vertices numbers",
                             "&Update (reload) Mesh", "&Draw Normals Picked",
                             "&Save Capping Mesh"};
  // Opens the context menu, records its entries and their enabled states, dismisses it.
  auto states = [&]() {
    QStringList seenTexts;
    std::vector<bool> enabled;
    whenDialogShows([](QWidget* m) { return qobject_cast<QMenu*>(m) != nullptr; },
                    [&](QWidget* m) {
                      for (QAction* a : m->actions()) {
                        seenTexts << a->text();
                        enabled.push_back(a->isEnabled());
                      }
                      m->close();
                    });
    contextMenu(*w);
    EXPECT_EQ(seenTexts, texts);
    EXPECT_EQ(w->getContextMenu(), nullptr);
    return enabled;
  };
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true, true, true, false, false}));

  // A picked object enables the mini-mesh and the picked normals.
  ZubMeshViewer* scene = w->getWindow();
  std::unique_ptr<ZubDrawObject> picked(CreateZubDrawObjectPtrFromTyp(7, 1));
  scene->getPickedStack().push(picked.get());
  EXPECT_EQ(states(), (std::vector<bool>{true, false, true, true, true, true, false}));
  scene->getPickedStack().clear();

  // The capping entry follows the capping switch while the cut plane is in use, and keeps
  // its last state while it is not.
  scene->setuseCutPlane(true);
  scene->setCapping(true);
  EXPECT_TRUE(states()[6]);
  scene->setuseCutPlane(false);
  scene->setCapping(false);
  EXPECT_TRUE(states()[6]);
  scene->setuseCutPlane(true);
  EXPECT_FALSE(states()[6]);
  w->deletecontextMenu();
  EXPECT_EQ(w->getContextMenu(), nullptr);
}

// Tools > Set Window Size, chosen and typed as a user does: the 3-D view is exactly the size
// typed, smaller or larger than before or the same again, and the window keeps what surrounds
// the view (the menu bar above, the terminal and the bottom bar below) around it.
TEST_F(ZubMainWindowTest, SetWindowSizeGivesTheViewThatSize)
{
  TempFolder folder;
  auto w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  const QString shot = folder.path("view.png");
  expectViewOfSize(*w, QSize(800, 600), shot, [](const std::function<void()>& run) { captureStdout(run); });
  const QSize around = w->size() - w->getWindow()->size();
  const QSize sizes[] = {{600, 400}, {600, 400}, {1000, 700}, {700, 450}};
  QSize before(800, 600);
  for (const QSize& size : sizes) {
    SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    QString shown;
    typeIntoNextInputDialog(QString("%1 x %2").arg(size.width()).arg(size.height()), &shown);
    ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&Tools", "&Set Window Size"));
    EXPECT_EQ(shown, QString("%1 x %2").arg(before.width()).arg(before.height()));
    expectViewOfSize(*w, size, shot, [](const std::function<void()>& run) { captureStdout(run); });
    EXPECT_EQ(w->size() - w->getWindow()->size(), around);
    before = size;
  }
}

// The viewer reaches its main window as its bottom bar's parent: a size asked of the scene is
// the window's size rule, a field step moves the bar's rows without running the bar's choice.
TEST_F(ZubMainWindowTest, ViewerReachesItsWindowAndBottomBar)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  folder.write("m.sol", smallSolText());
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(mesh); });
  ZubMeshViewer* viewer = w->getWindow();
  EXPECT_EQ(viewer->mainWindow(), w.get());
  const QSize around = w->size() - viewer->size();
  viewer->resizeWindow(500, 400);
  EXPECT_EQ(viewer->size(), QSize(500, 400));
  EXPECT_EQ(w->size(), QSize(500, 400) + around);
  QSignalSpy chosen(w->getBottom()->getSolVerBox(), SIGNAL(activated(int)));
  // The rows name the field drawn: the display is on.
  viewer->setRenSolOn(1);
  viewer->setSolLocation(1);
  captureStdout([&] { viewer->updateSolution(1); });
  EXPECT_EQ(viewer->getIthVerSol(), 2);
  EXPECT_EQ(w->getBottom()->getSolVerBox()->currentIndex(), 2);
  EXPECT_EQ(w->getBottom()->getSolEltBox()->currentIndex(), 0);
  EXPECT_EQ(chosen.count(), 0);
  // A step past the last field changes nothing.
  captureStdout([&] { viewer->updateSolution(1); });
  EXPECT_EQ(w->getBottom()->getSolVerBox()->currentIndex(), 2);
}

TEST_F(ZubMainWindowTest, TitleIsTheLastPieceOfTheFileName)
{
  auto w1 = makeWindow(1, 1);
  auto w2 = makeWindow(2, 2);
  struct Case {
    W* window;
    QString name;
    QString title;
  };
  const Case cases[] = {
      {w1.get(), "/data/wing.meshb", "[1] wing.meshb"},
      {w2.get(), "wing.meshb", "[2] wing.meshb"},
      {w1.get(), "results/", "[1] results"},
      // Nothing to show: the title stays.
      {w1.get(), "", "[1] results"},
      {w1.get(), "///", "[1] results"},
      // No length limit on a valid name.
      {w2.get(), "/d/" + QString(3000, 'n') + ".mesh", "[2] " + QString(3000, 'n') + ".mesh"},
  };
  for (const Case& c : cases) {
    c.window->setWidgetNameFromFileName(c.name);
    EXPECT_EQ(c.window->windowTitle(), c.title) << c.name.left(40).toStdString();
  }
}

TEST_F(ZubMainWindowTest, ThreeLinkedWindowsArePlacedAndUnlinkedWithOneFarewell)
{
  std::unique_ptr<W> w[3];
  const std::string start = captureStdout([&] {
    for (int k = 0; k < 3; k++) w[k].reset(new W(QSurfaceFormat::defaultFormat(), k + 1, 3));
  });
  EXPECT_EQ(countOf(start, "  CAD Kernel         : EGADS LIBRARY "), 1);
  EXPECT_EQ(countOf(start, "\n  Setting up the scene "), 3);
  // At x = 0, 400 and 800 where each fits on the screen; one that would reach past its right
  // edge (on a screen narrower than 1600) ends at that edge instead.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int places[3] = {0, 400, 800};
  for (int k = 0; k < 3; k++) {
    const QRect frame = w[k]->frameGeometry();
    EXPECT_EQ(frame.left(), std::min(places[k], screen.right() + 1 - frame.width())) << k;
    EXPECT_TRUE(screen.contains(frame)) << k;
  }
  w[0]->LinkMeshViewerWidget(w[1].get());
  w[1]->LinkMeshViewerWidget(w[2].get());
  EXPECT_EQ(w[0]->getWindow()->getNextWindow(), w[1]->getWindow());
  EXPECT_EQ(w[2]->getWindow()->getPrevWindow(), w[1]->getWindow());

  const std::string farewell = "\n  Thank you for using Zubel 4\n";
  EXPECT_EQ(countOf(captureStdout([&] { w[1]->close(); }), farewell), 0);
  EXPECT_EQ(w[0]->getNextWidget(), w[2].get());
  EXPECT_EQ(w[2]->getPrevWidget(), w[0].get());
  EXPECT_EQ(w[0]->getWindow()->getNextWindow(), w[2]->getWindow());
  EXPECT_EQ(w[2]->getWindow()->getPrevWindow(), w[0]->getWindow());
  EXPECT_FALSE(w[1]->getWindow()->isVisible());
  EXPECT_EQ(countOf(captureStdout([&] { w[0]->close(); }), farewell), 0);
  EXPECT_EQ(w[2]->getPrevWidget(), nullptr);
  EXPECT_EQ(w[2]->getWindow()->getPrevWindow(), nullptr);
  const std::string end = captureStdout([&] {
    w[2]->close();
    // A window closed again (close() on a hidden window still delivers the event) says
    // nothing more.
    w[2]->close();
    w[0]->close();
  });
  EXPECT_EQ(countOf(end, farewell), 1);
}

// The tool windows are top-level windows without a parent: deleting the main window deletes
// them, open or closed, and the scene window's last render finds no panel to refresh.
TEST_F(ZubMainWindowTest, ToolWindowsGoWithTheirMainWindow)
{
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    auto w = makeWindow();
    std::vector<QPointer<QWidget>> tools;
    for (QWidget* t : toolWindows(*w)) {
      ASSERT_NE(t, nullptr);
      tools.emplace_back(t);
    }
    EXPECT_EQ(tools.size(), 17u);
    if (opened) {
      captureStdout([&] {
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "openMenuState"));
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "openMenuSol"));
      });
      EXPECT_TRUE(tools[2]->isVisible());
    }
    captureStdout([&] { w.reset(); });
    for (size_t k = 0; k < tools.size(); k++) EXPECT_TRUE(tools[k].isNull()) << k;
  }
}

TEST_F(ZubMainWindowTest, DroppedFileOpensAndOnlyTheFirst)
{
  TempFolder folder;
  const QString mesh = folder.write("drop.mesh", smallMeshText());
  const QString other = folder.write("other.mesh", smallMeshText());
  auto w = makeWindow();
  // Plain text without URLs changes nothing.
  const std::string none = captureStdout([&] { dropFiles(*w, {}, "drop.mesh"); });
  EXPECT_EQ(none, "");
  EXPECT_EQ(w->windowTitle(), "Zubel 4");
  const std::string out = captureStdout(
      [&] { dropFiles(*w, {QUrl::fromLocalFile(mesh), QUrl::fromLocalFile(other)}); });
  EXPECT_NE(out.find("\n  Loading mesh file " + mesh.toStdString() + "\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(w->windowTitle(), "[1] drop.mesh");
  zub_object* obj = w->getWindow()->getObj();
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->nbrVer, 5);
  EXPECT_EQ(obj->nbrTri, 3);
  EXPECT_EQ(QSettings().value("recentFileList").toStringList(), QStringList({mesh}));
}

// A file dragged from a file manager and let go over the window: the drag's entry, a move and
// the drop, as the window system delivers them to what lies under the pointer. Over the 3-D
// view that is the scene's own window (directly, or through the container widget that holds
// it); over the terminal it is the terminal's viewport. Each opens the mesh with its field
// file as File > Open does. Returns whether the entry and the drop were accepted.
bool dragAndDrop(QObject* target, const QString& file)
{
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  const QPoint at(40, 30);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at + QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return enter.isAccepted() && drop.isAccepted();
}

TEST_F(ZubMainWindowTest, FileDroppedOnTheViewOrTheTerminalOpens)
{
  TempFolder folder;
  const QString mesh = folder.write("drop.mesh", smallMeshText());
  folder.write("drop.sol", smallSolText());
  struct Case {
    const char* where;
    std::function<QObject*(W&)> target;
  };
  const Case cases[] = {
      {"scene window", [](W& w) -> QObject* { return w.getWindow(); }},
      {"scene container",
       [](W& w) -> QObject* {
         for (QWidget* c : w.findChildren<QWidget*>())
           if (c->inherits("QWindowContainer")) return c;
         return nullptr;
       }},
      {"terminal", [](W& w) -> QObject* { return w.getTerm()->viewport(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto w = makeWindow();
    QObject* target = c.target(*w);
    ASSERT_NE(target, nullptr);
    bool accepted = false;
    const std::string out = captureStdout([&] { accepted = dragAndDrop(target, mesh); });
    EXPECT_TRUE(accepted);
    EXPECT_NE(out.find("\n  Loading mesh file " + mesh.toStdString() + "\n"), std::string::npos)
        << out;
    EXPECT_EQ(w->windowTitle(), "[1] drop.mesh");
    const zub_object* obj = w->getWindow()->getObj();
    EXPECT_EQ(obj ? obj->nbrVer : 0, 5);
    EXPECT_EQ(obj ? obj->nbrTri : 0, 3);
    EXPECT_EQ(w->getWindow()->getNbrVerSol(), 2);
  }
}

// Files dropped on the view that give no mesh: the terminal says why in the words that fit the
// file (a file that exists but is no mesh is not called missing), the console names it, and
// the window keeps the mesh it showed, its title too.
TEST_F(ZubMainWindowTest, DroppedFileThatIsNoMeshIsNamedForWhatItIs)
{
  TempFolder folder;
  const QString mesh = folder.write("shown.mesh", smallMeshText());
  const struct {
    const char *name, *text;  // text null: no such file
    const char* why;          // the reason the terminal gives
    const char* notWhy;       // a reason it must not give, or null
  } cases[] = {
      {"notes.txt", "shopping: bread, milk\n",
       "the file exists but is not a mesh: the file name holds none of .meshb, .mesh, .solb, .sol",
       "No such file or directory"},
      {"empty.txt", "", "the file exists but is not a mesh", "No such file or directory"},
      {"gone.txt", nullptr, "the file cannot be opened: No such file or directory", "not a mesh"},
      // A mesh of that name beside it that cannot be read says more than the name.
      {"twin", "not a mesh either\n", "no MeshVersionFormatted keyword", "not a mesh:"},
  };
  folder.write("twin.mesh", "Dimension 3\nEnd\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = makeWindow();
    captureStdout([&] { dragAndDrop(w->getWindow(), mesh); });
    ASSERT_EQ(w->windowTitle(), "[1] shown.mesh");
    const QString file = c.text ? folder.write(c.name, c.text) : folder.path(c.name);
    w->getTerm()->clear();
    const std::string out = captureStdout([&] { dragAndDrop(w->getWindow(), file); });
    const QString said = w->getTerm()->toPlainText();
    EXPECT_TRUE(said.contains("Mesh File " + file + " NOT OPENED")) << said.toStdString();
    EXPECT_TRUE(said.contains(c.why)) << said.toStdString();
    if (c.notWhy) {
      EXPECT_FALSE(said.contains(c.notWhy)) << said.toStdString();
    }
    EXPECT_NE(out.find(c.why), std::string::npos) << out;
    EXPECT_EQ(w->windowTitle(), "[1] shown.mesh");
    const zub_object* obj = w->getWindow()->getObj();
    EXPECT_EQ(obj ? obj->nbrVer : 0, 5);
  }
}

// With the cut plane on (F1), the frame rate (A) is written on a line of its own above the
// plane's equation: the rows of the equation hold the same pixels whether the frame rate shows
// or not, and the frame rate's pixels lie above them. The widest view (Z, repeated) makes the
// mesh a dot in the middle, so that only the two texts reach the bottom of the view.
TEST_F(ZubMainWindowTest, FrameRateAndPlaneEquationHaveALineEach)
{
  TempFolder folder;
  auto w = makeWindow();
  ZubMeshViewer* v = w->getWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
  captureStdout([&] { w->openMeshFile(folder.write("t.mesh", tetrahedronText())); });
  captureStdout([&] {
    QTest::keyClick(v, Qt::Key_F1);
    for (int k = 0; k < 20; k++) QTest::keyClick(v, 'Z');
  });
  ASSERT_TRUE(v->getuseCutPlane());
  auto picture = [&](const char* name) {
    const QString file = folder.path(name);
    captureStdout([&] { v->performScreenShot(file.toUtf8().constData()); });
    return QImage(file);
  };
  const QImage plain = picture("equation.png");
  captureStdout([&] { QTest::keyClick(v, 'A'); });
  const QImage both = picture("both.png");
  captureStdout([&] { QTest::keyClick(v, 'A'); });
  if (const char* keep = std::getenv("ZUB_TEST_IMAGES"))
    both.save(QString(keep) + "/frame_rate_lines.png");
  ASSERT_FALSE(plain.isNull());
  ASSERT_EQ(plain.size(), both.size());
  const QRgb background = plain.pixel(0, 0);
  // Rows of the bottom fifth that hold a pixel other than the background.
  auto textRows = [&](const QImage& im) {
    std::vector<int> rows;
    for (int y = im.height() * 4 / 5; y < im.height(); y++)
      for (int x = 0; x < im.width(); x++)
        if (im.pixel(x, y) != background) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  const std::vector<int> equation = textRows(plain);
  ASSERT_FALSE(equation.empty());
  for (int y = equation.front(); y <= equation.back(); y++)
    for (int x = 0; x < plain.width(); x++)
      ASSERT_EQ(both.pixel(x, y), plain.pixel(x, y)) << "pixel " << x << " " << y;
  int above = 0;
  for (int y : textRows(both)) above += y < equation.front() ? 1 : 0;
  EXPECT_GT(above, 5) << "the frame rate is drawn above the equation";
}

TEST_F(ZubMainWindowTest, EveryWiringRowConnectsOnce)
{
  std::vector<QString> warnings;
  static std::vector<QString>* sink = nullptr;
  sink = &warnings;
  QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { sink->push_back(m); });
  auto w = makeWindow();
  qInstallMessageHandler(previous);
  for (const QString& m : warnings) EXPECT_FALSE(m.contains("connect")) << m.toStdString();
  const std::vector<ZubPanelConnection> wiring = rows(*w);
  EXPECT_EQ(wiring.size(), 265u);
  // Each row's connection exists: disconnecting it succeeds, once.
  for (const ZubPanelConnection& row : wiring) {
    ASSERT_NE(row.sender, nullptr) << row.control;
    const QByteArray signal = QByteArray("2") + row.signal;
    const QByteArray slot = QByteArray("1") + row.slot;
    EXPECT_TRUE(QObject::disconnect(row.sender, signal.constData(), w.get(), slot.constData()))
        << row.control << " " << row.signal;
  }
}

TEST_F(ZubMainWindowTest, KeysTypedInTheWindowActOnTheSceneAndItsLinks)
{
  auto w1 = makeWindow(1, 2);
  auto w2 = makeWindow(2, 2);
  w1->LinkMeshViewerWidget(w2.get());
  ZubMeshViewer* s1 = w1->getWindow();
  ZubMeshViewer* s2 = w2->getWindow();
  const bool axis1 = s1->getRen().AxisOn, axis2 = s2->getRen().AxisOn;
  // "a" switches the axis; a linked window whose keys propagation is on follows.
  s1->setPropKeys(true);
  s2->setPropKeys(true);
  captureStdout([&] { QTest::keyClick(w1.get(), Qt::Key_A); });
  EXPECT_NE(s1->getRen().AxisOn, axis1);
  EXPECT_NE(s2->getRen().AxisOn, axis2);
  s1->setPropKeys(false);
  s2->setPropKeys(false);
  captureStdout([&] { QTest::keyClick(w1.get(), Qt::Key_A); });
  EXPECT_EQ(s1->getRen().AxisOn, axis1);
  EXPECT_NE(s2->getRen().AxisOn, axis2);
}
