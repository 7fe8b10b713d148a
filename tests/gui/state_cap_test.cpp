// A state that caps a volume mesh, loaded through State > Load State file as a user does, over
// tetrahedra with and without boundary faces: what the X server holds of the 3-D view's window
// shows the field the state names on the cap. The program has an X screen of its own, so that
// no other test's window lies over the view.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "gui_fixture.h"
#include "tests/common/capped_cube.h"
#include "viewer/zubmeshviewer.h"

namespace {

using StateCapTest = ZubMainWindowTest;

// The view's pixels as its X window holds them.
QImage onScreen(ZubMeshViewer* view)
{
  QScreen* screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
  return screen->grabWindow(view->winId()).toImage();
}

TEST_F(StateCapTest, StateLoadedFromTheMenuColoursItsCap)
{
  TempFolder folder;
  for (const char* mesh : {"faces", "bare"}) {
    folder.write(QString(mesh) + ".mesh", cappedcube::meshText(std::string(mesh) == "faces").c_str());
    folder.write(QString(mesh) + ".sol", cappedcube::fieldText().c_str());
  }
  const QString states[3] = {QString(), folder.write("vertex.state", cappedcube::stateText(1).c_str()),
                             folder.write("element.state", cappedcube::stateText(2).c_str())};
  auto w = makeWindow();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  const struct {
    const char* mesh;  // opened before the state, none: the mesh of the step before
    int curSol;
  } steps[] = {{"bare", 1}, {nullptr, 2}, {"faces", 1}, {nullptr, 2}, {"bare", 2}, {nullptr, 1}};
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.mesh ? s.mesh : "the same mesh") + ", field " + std::to_string(s.curSol));
    if (s.mesh) captureStdout([&] { w->openMeshFile(folder.path(QString(s.mesh) + ".mesh")); });
    answerFileDialog({states[s.curSol]});
    const std::string out = captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&State", "&Load State file")); });
    EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
    // The X server gets the frame when the driver hands it over: what it holds is waited for.
    std::string wrong;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return (wrong = cappedcube::wrongSamples(onScreen(w->getWindow()), s.curSol)).empty(); }, 10000))
        << wrong;
  }
}

}  // namespace
