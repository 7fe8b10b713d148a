// States that cut the bar with a plane and give a bounding box of their own, loaded through
// State > Load State file as a user does: what the X server holds of the 3-D view's window
// shows the bar cut where the state's plane lies, in the state's box, whichever of the two
// keys comes first; a state written by State > Write State file from such a view brings the
// plane back to the same place; a linked window that takes the state places it the same way.
#include <QTest>
#include <memory>

#include "gui_fixture.h"
#include "tests/common/boxed_plane.h"
#include "viewer/zubmeshviewer.h"

namespace {

class StatePlaneTest : public ZubMainWindowTest {
 protected:
  // A main window on the screen, its view exposed.
  std::unique_ptr<W> shownWindow(int index = 1, int count = 1)
  {
    auto w = makeWindow(index, count);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    return w;
  }
};

// The X server gets the frame when the driver hands it over: what it holds is waited for.
void expectEnds(ZubMeshViewer* view, const boxedplane::Case& c)
{
  std::string wrong;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return (wrong = boxedplane::wrongEnds(shownOnScreen(view), c, c.box)).empty(); }, 10000))
      << wrong;
}

class Bar {
 public:
  Bar() { folder.write("bar.mesh", boxedplane::meshText().c_str()); }
  // The bar opened anew: the box before a state is its own.
  void open(W& w) const
  {
    captureStdout([&] { w.openMeshFile(folder.path("bar.mesh")); });
  }
  QString state(const QString& name, const boxedplane::Case& c, bool planeFirst) const
  {
    return folder.write(name, boxedplane::stateText(c, planeFirst).c_str());
  }
  QString path(const QString& name) const { return folder.path(name); }

 private:
  TempFolder folder;
};

void loadFromMenu(QMenuBar* bar, const QString& state)
{
  answerFileDialog({state});
  captureStdout([&] { ASSERT_TRUE(chooseMenuItem(bar, "&State", "&Load State file")); });
}

TEST_F(StatePlaneTest, StateLoadedFromTheMenuCutsWhereItsPlaneLiesInItsBox)
{
  Bar bar;
  auto w = shownWindow();
  int n = 0;
  for (const boxedplane::Case& c : boxedplane::cases())
    for (bool planeFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (planeFirst ? ", plane before box" : ", box before plane"));
      bar.open(*w);
      loadFromMenu(menuBar(*w), bar.state(QString("s%1.state").arg(n++), c, planeFirst));
      expectEnds(w->getWindow(), c);
    }
}

// Written from the view the state gave, read back into the bar opened anew.
TEST_F(StatePlaneTest, WrittenStateBringsThePlaneBackToItsPlace)
{
  Bar bar;
  auto w = shownWindow();
  int n = 0;
  for (const boxedplane::Case& c : boxedplane::cases()) {
    SCOPED_TRACE(c.name);
    const QString written = bar.path(QString("written%1.state").arg(n));
    bar.open(*w);
    loadFromMenu(menuBar(*w), bar.state(QString("given%1.state").arg(n++), c, true));
    answerFileDialog({written});
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&State", "&Write State file")); });
    ASSERT_TRUE(QFile::exists(written));
    bar.open(*w);
    loadFromMenu(menuBar(*w), written);
    expectEnds(w->getWindow(), c);
  }
}

// A state loaded from the menu of one window reaches the window linked to it under Propagate
// Buttons; each places the plane in the state's box, the bar opened anew in both.
TEST_F(StatePlaneTest, LinkedWindowTakesThePlaneOfTheState)
{
  Bar bar;
  auto first = shownWindow(1, 2), second = shownWindow(2, 2);
  first->LinkMeshViewerWidget(second.get());
  for (W* w : {first.get(), second.get()}) w->getWindow()->setPropKeys(1);
  int n = 0;
  for (const boxedplane::Case& c : boxedplane::cases()) {
    SCOPED_TRACE(c.name);
    bar.open(*first);
    bar.open(*second);
    loadFromMenu(menuBar(*first), bar.state(QString("linked%1.state").arg(n++), c, true));
    for (W* w : {first.get(), second.get()}) {
      SCOPED_TRACE(w == first.get() ? "the window whose menu loaded it" : "the linked window");
      // The windows may lie over one another: the one looked at is brought up.
      w->raise();
      expectEnds(w->getWindow(), c);
    }
  }
}

}  // namespace
