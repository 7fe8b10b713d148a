// What the viewer hands to its bottom bar and main window: the field lists' indices, the
// window size, the panel refresh, the context menu, the new mesh object after a build. The
// calls are recorded through the shell table the gui library fills in a real program; the bar
// is a plain widget standing in for the gui library's, which the viewer never looks into.
#include <QContextMenuEvent>
#include <QWidget>

#include "viewer/viewer_shell.h"
#include "viewer_fixture.h"

namespace {

struct Call {
  std::string what;
  int a = 0, b = 0;
  bool operator==(const Call& o) const { return what == o.what && a == o.a && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.what << "(" << c.a << ", " << c.b << ")";
}

std::vector<Call> calls;
std::string recentFile;

class MainStandIn : public QWidget {
 public:
  int menus = 0;
  QContextMenuEvent::Reason reason = QContextMenuEvent::Other;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    menus++;
    reason = e->reason();
  }
};

// The viewer holds the bar by pointer only; the main-window entry below turns it back into the
// widget it is.
ZubBottom* asBar(QWidget* w) { return reinterpret_cast<ZubBottom*>(w); }
QWidget* widgetOf(ZubBottom* b) { return reinterpret_cast<QWidget*>(b); }

class ForwardingTest : public ViewerTest {
 protected:
  void SetUp() override {
    ViewerTest::SetUp();
    calls.clear();
    saved = zubViewerShell();
    ZubViewerShell shell;
    shell.mainWindowOf = [](ZubBottom* b) { return widgetOf(b)->parentWidget(); };
    shell.connectButton = [](ZubBottom*) { calls.push_back({"connectButton"}); };
    shell.setSceneAndBoxes = [](ZubBottom*, zub_object* o) {
      calls.push_back({"setSceneAndBoxes", o ? o->nbrVer : -1});
    };
    shell.setFieldIndex = [](ZubBottom*, int location, int index) {
      calls.push_back({"setFieldIndex", location, index});
    };
    shell.setSize = [](QWidget*, int w, int h) { calls.push_back({"setSize", w, h}); };
    shell.updateMenus = [](QWidget*) { calls.push_back({"updateMenus"}); };
    shell.deleteContextMenu = [](QWidget*) { calls.push_back({"deleteContextMenu"}); };
    shell.addRecentFile = [](QWidget*, const char* path) {
      calls.push_back({"addRecentFile"});
      recentFile = path;
    };
    shell.setwarpVec = [](QWidget*) { calls.push_back({"setwarpVec"}); };
    zubSetViewerShell(shell);
  }
  void TearDown() override {
    viewer->setBottom(nullptr);
    zubSetViewerShell(saved);
    ViewerTest::TearDown();
  }
  ZubViewerShell saved;  // the table in force before, put back afterwards
};

// The lists name the field the view draws: the current one of the displayed location while
// field colours or isolines are on, the scene holds a field and the mesh has that field;
// "none" (row 0) otherwise.
TEST_F(ForwardingTest, BottomBarListsShowTheDisplayedField) {
  QWidget bar;
  struct Case {
    int solOn, isoOn, location, ithVer, ithElt;
    bool solExist;
    int nbrVer, nbrElt;
    int verIndex, eltIndex;
  } cases[] = {{0, 0, 1, 3, 2, true, 3, 2, 0, 0},  // nothing shown: both lists on "none"
               {1, 0, 1, 3, 2, true, 3, 2, 3, 0}, {2, 0, 2, 3, 2, true, 3, 2, 0, 2},
               {0, 1, 1, 3, 2, true, 3, 2, 3, 0}, {0, 1, 2, 3, 2, true, 3, 2, 0, 2},
               {1, 1, 0, 3, 2, true, 3, 2, 0, 0},
               // Switched on over a scene without a field: nothing is drawn, nothing named.
               {1, 1, 1, 1, 1, false, 0, 0, 0, 0},
               // A current field past those of the mesh is not drawn either.
               {1, 0, 1, 3, 2, true, 2, 2, 0, 0}, {1, 0, 2, 3, 2, true, 3, 1, 0, 0}};
  for (const Case& c : cases) {
    viewer->setBottom(asBar(&bar));
    viewer->setRenSolOn(c.solOn);
    viewer->setRenIsoOn(c.isoOn);
    viewer->solLocation = c.location;
    viewer->ithVerSol = c.ithVer;
    viewer->ithEltSol = c.ithElt;
    viewer->solExist = c.solExist;
    viewer->nbrVerSol = c.nbrVer;
    viewer->nbrEltSol = c.nbrElt;
    calls.clear();
    viewer->updateBottom();
    EXPECT_EQ(calls, (std::vector<Call>{{"setFieldIndex", 1, c.verIndex}, {"setFieldIndex", 2, c.eltIndex}}))
        << c.solOn << c.isoOn << c.location << c.solExist << c.nbrVer << c.nbrElt;
    // Without a bottom bar nothing is asked.
    viewer->setBottom(nullptr);
    calls.clear();
    viewer->updateBottom();
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(ForwardingTest, ABuildHandsTheNewMeshObjectToTheBottomBar) {
  QWidget bar;
  viewer->setBottom(asBar(&bar));
  load(write("tri.mesh", kP2TriangleMesh), write("tri.sol", kP2BubbleField));
  // At once when the object is replaced, again once its scene is built; the render then sets
  // both lists to the field drawn (none yet).
  EXPECT_EQ(calls, (std::vector<Call>{{"setSceneAndBoxes", 6},
                                      {"connectButton"},
                                      {"setSceneAndBoxes", 6},
                                      {"setFieldIndex", 1, 0},
                                      {"setFieldIndex", 2, 0}}));
  // A field change with the field shown sets both lists.
  viewer->setRenSolOn(1);
  calls.clear();
  viewer->updateSolution(0);
  EXPECT_EQ(calls, (std::vector<Call>{{"setFieldIndex", 1, 1}, {"setFieldIndex", 2, 0}}));
}

TEST_F(ForwardingTest, WindowCallsGoToTheMainWindowWhenThereIsOne) {
  MainStandIn main;
  QWidget bar;
  bar.setParent(&main);
  // On its own the viewer resizes itself and asks nobody.
  viewer->resizeWindow(120, 90);
  viewer->updateMenuWidgets();
  viewer->deleteContextMenu();
  viewer->showContextMenu();
  EXPECT_EQ(viewer->width(), 120);
  EXPECT_EQ(viewer->height(), 90);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(main.menus, 0);
  // Inside a main window (the bottom bar's parent) the main window is asked instead.
  viewer->setBottom(asBar(&bar));
  viewer->resizeWindow(300, 250);
  viewer->updateMenuWidgets();
  viewer->deleteContextMenu();
  viewer->showContextMenu();
  // The refresh of the panels brings the bar's field lists in line too.
  EXPECT_EQ(calls, (std::vector<Call>{{"setSize", 300, 250},
                                      {"updateMenus"},
                                      {"setFieldIndex", 1, 0},
                                      {"setFieldIndex", 2, 0},
                                      {"deleteContextMenu"}}));
  EXPECT_EQ(viewer->width(), 120) << "the main window sizes the viewer";
  EXPECT_EQ(main.menus, 1);
  EXPECT_EQ(main.reason, QContextMenuEvent::Mouse);
  bar.setParent(nullptr);
}

// A load inside a main window records the file as recent when it opens, hands the bottom bar
// the new mesh object (as soon as it replaces the old one, and again with its scene), asks
// for the warp when a warp field is chosen and not yet applied, and ends in the refresh of the
// panels and of the bar's field lists.
TEST_F(ForwardingTest, LoadsTellTheMainWindow) {
  MainStandIn main;
  QWidget bar;
  bar.setParent(&main);
  viewer->setBottom(asBar(&bar));
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  const std::string missing = dir.path().toStdString() + "/missing.mesh";
  // A file that cannot be opened is no recent file and leaves the scene, and so the bar, as
  // they were: the window only renders again.
  struct Case {
    std::string path;
    int warpField;
    std::vector<Call> calls;
  } cases[] = {
      {mesh, 0,
       {{"setSceneAndBoxes", 6}, {"addRecentFile"}, {"connectButton"}, {"setSceneAndBoxes", 6},
        {"updateMenus"}, {"setFieldIndex", 1, 0}, {"setFieldIndex", 2, 0}}},
      {mesh, 1,
       {{"setSceneAndBoxes", 6}, {"addRecentFile"}, {"connectButton"}, {"setSceneAndBoxes", 6},
        {"setwarpVec"}, {"updateMenus"}, {"setFieldIndex", 1, 0}, {"setFieldIndex", 2, 0}}},
      {missing, 1, {{"updateMenus"}, {"setFieldIndex", 1, 0}, {"setFieldIndex", 2, 0}}}};
  for (const Case& c : cases) {
    viewer->setWarpField(c.warpField);
    calls.clear();
    load(c.path, "");
    EXPECT_EQ(calls, c.calls) << c.path << " " << c.warpField;
    EXPECT_EQ(recentFile, mesh);
  }
  viewer->setBottom(nullptr);
  bar.setParent(nullptr);
}

}  // namespace
