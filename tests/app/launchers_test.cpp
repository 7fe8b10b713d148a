// The launchers that work on a window's viewer: the vertex merge, and the movie frames run from
// the main window's command, which may ask its user (in a message box) for a missing list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/windows.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/terminal.h"
#include "viewer/zubmeshviewer.h"
#include "tests/app/in_temporary_dir.h"

namespace {

void writeFile(const std::string &name, const char *text) {
  FILE *f = std::fopen(name.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(text, f);
  std::fclose(f);
}

// Two triangles whose shared side is stored twice: vertices 3 and 5, 2 and 4 coincide.
const char *kDuplicates =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n1 0 0 0\n0 1 0 0\n1 1 0 0\n"
    "Triangles\n2\n1 2 3 1\n4 6 5 1\nEnd\n";

bool exists(const char *name) {
  FILE *f = std::fopen(name, "r");
  if (f) std::fclose(f);
  return f != nullptr;
}

TEST(MergeLauncher, MergesTheViewersMeshAndKeepsItsScene) {
  InTemporaryDir here;
  writeFile("dup.mesh", kDuplicates);
  std::unique_ptr<ZubMeshViewer> v(new ZubMeshViewer(zubSurfaceFormat(), false));
  ASSERT_TRUE(v->displayMesh("dup.mesh", "dup.mesh", true));
  launchMergeVertices(v.get(), nullptr);
  zub_object *obj = v->getObj();
  ASSERT_EQ(obj->nbrVer, 4);
  // Both triangles now use the four distinct points.
  for (int i = 1; i <= 2; i++)
    for (int k = 0; k < 3; k++) EXPECT_LE(obj->triIdx[3 * i + k], 4) << i << " " << k;
  EXPECT_FALSE(exists("dup.merge.meshb"));
  launchMergeVertices(nullptr, "never.meshb");
  EXPECT_FALSE(exists("never.meshb"));
}

TEST(MergeLauncher, WritesTheMergedMeshWhenNamed) {
  InTemporaryDir here;
  writeFile("dup.mesh", kDuplicates);
  std::unique_ptr<ZubMeshViewer> v(new ZubMeshViewer(zubSurfaceFormat(), false));
  ASSERT_TRUE(v->displayMesh("dup.mesh", "dup.mesh", true));
  launchMergeVertices(v.get(), "merged.meshb");
  ASSERT_TRUE(exists("merged.meshb"));
  zub_object *back = nullptr;
  ZubInt_Status st{};
  zub_NewInterface(&back);
  ASSERT_EQ(zub_OpenMesh(back, "merged.meshb", &st), 0);
  EXPECT_EQ(back->nbrVer, 4);
  EXPECT_EQ(back->nbrTri, 2);
  zub_FreeInterface(&back);
}

// The mesh modification panel's Merge Duplicate Vertices button merges the window's mesh.
TEST(MergeLauncher, RunsFromTheMainWindowsButton) {
  InTemporaryDir here;
  writeFile("dup.mesh", kDuplicates);
  std::unique_ptr<ZubMeshViewerWidget> w(new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1));
  ASSERT_TRUE(w->openGLReady());
  w->openMeshFile("dup.mesh");
  ASSERT_EQ(w->getWindow()->getObj()->nbrVer, 6);
  QPushButton *merge = nullptr;
  for (QWidget *top : QApplication::topLevelWidgets())
    if (!merge) merge = top->findChild<QPushButton *>("mergeVerticesBox:1");
  ASSERT_TRUE(merge);
  merge->click();
  EXPECT_EQ(w->getWindow()->getObj()->nbrVer, 4);
}

// The main window's surface reconstruction is the command line's, installed by the program
// before its first window: the four faces of a lone tetrahedron join the window's mesh (the
// gui library alone only says the mode is not available).
TEST(CheckSurfLauncher, RunsFromTheMainWindowsCommand) {
  InTemporaryDir here;
  writeFile("tet.mesh",
            "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
            "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\nTetrahedra\n1\n1 2 3 4 1\nEnd\n");
  std::unique_ptr<ZubMeshViewerWidget> w(new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1));
  ASSERT_TRUE(w->openGLReady());
  w->openMeshFile("tet.mesh");
  ASSERT_EQ(w->getWindow()->getObj()->nbrTri, 0);
  w->checkSurf();
  EXPECT_EQ(w->getWindow()->getObj()->nbrTri, 4);
}

// The main window's Movie command runs the list with the window's own viewer; a missing list
// is told in a message box (printed here, where no user answers).
TEST(MovieCommand, RunsTheListInTheWindowOrAsksForIt) {
  InTemporaryDir here;
  writeFile("dup.mesh", kDuplicates);
  ZubMessage::setNoUser(true);
  std::unique_ptr<ZubMeshViewerWidget> w(new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1));
  ASSERT_TRUE(w->openGLReady());
  const int boxes = ZubMessage::shownCount();
  w->movie();
  EXPECT_EQ(ZubMessage::shownCount(), boxes + 1);
  writeFile("zubel.movie", "dup.mesh dup.mesh frame.png\n");
  w->movie();
  EXPECT_EQ(ZubMessage::shownCount(), boxes + 1);
  EXPECT_TRUE(exists("frame.png"));
  // The window keeps the list's last mesh.
  ASSERT_TRUE(w->getWindow()->getObj());
  EXPECT_EQ(w->getWindow()->getObj()->nbrTri, 2);
}

// Without arguments the program opens one main window that asks for a file in its terminal,
// and ends with 0 when the user closes it.
TEST(StartEmpty, OneWindowAskingForAFileUntilItIsClosed) {
  const std::string ask = "Please use File > Open to open a mesh / solution";
  int windows = 0, asked = 0;
  QTimer poll;
  // The window shows itself while it is being built: it is closed once its terminal asks.
  QObject::connect(&poll, &QTimer::timeout, [&]() {
    std::vector<ZubMeshViewerWidget *> ready;
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *main = qobject_cast<ZubMeshViewerWidget *>(w)) {
        count++;
        if (main->isVisible() && main->getTerm()->toPlainText().toStdString().find(ask) != std::string::npos)
          ready.push_back(main);
      }
    windows = std::max(windows, count);
    for (ZubMeshViewerWidget *main : ready) {
      asked++;
      main->close();
    }
  });
  poll.start(50);
  EXPECT_EQ(zubStartEmpty(zubSurfaceFormat()), 0);
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(asked, 1);
}

}  // namespace
