// Shared pieces of the main-window tests: a small mesh written to a temporary folder (five
// vertices, one edge, three triangles of references 7, 8, 7 around vertex 3, two vertex
// fields and one triangle field) and the capture of standard output around a call.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSurfaceFormat>
#include <QSettings>
#include <QUrl>
#include <memory>

#include "dialog_driver.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"
#include <QFileDialog>

// Vertices 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1), 5 (1.5,0.5); triangles T1 = 1 2 3 (ref 7),
// T2 = 1 3 4 (ref 8), T3 = 2 5 3 (ref 7); edge 1 2 (ref 5). Vertex 3 lies in all three.
inline const char* smallMeshText()
{
  return "MeshVersionFormatted 2\n\nDimension 3\n\nVertices\n5\n"
         "0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n1.5 0.5 0 5\n\n"
         "Edges\n1\n1 2 5\n\n"
         "Triangles\n3\n1 2 3 7\n1 3 4 8\n2 5 3 7\n\nEnd\n";
}

// One P2 tetrahedron (0,0,0) (1,0,0) (0,1,0) (0,0,1) of reference 3 whose edge 1-2 bulges to
// (0.5, -0.4, 0) through its mid-side node 5; the mean of its ten nodes is (0.25, 0.21, 0.25).
inline const char* p2TetrahedronText()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n10\n"
         "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
         "0.5 -0.4 0 0\n0.5 0.5 0 0\n0 0.5 0 0\n0 0 0.5 0\n0.5 0 0.5 0\n0 0.5 0.5 0\n"
         "TetrahedraP2\n1\n1 2 3 4 5 6 7 8 9 10 3\nEnd\n";
}

// One Q2 hexahedron of reference 1 filling [0,1]^3, its 27 nodes on the lattice of step 0.5
// (vertex 1 + i + 3j + 9k at (i, j, k) / 2); corners first, then the edge, face and interior
// nodes. The mean of its nodes is the centre (0.5, 0.5, 0.5).
inline std::string q2HexahedronText()
{
  std::string mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n27\n";
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++)
        mesh += std::to_string(0.5 * i) + " " + std::to_string(0.5 * j) + " " +
                std::to_string(0.5 * k) + " 0\n";
  auto v = [](int i, int j, int k) { return 1 + i + 3 * j + 9 * k; };
  const int nodes[27] = {v(0, 0, 0), v(2, 0, 0), v(2, 2, 0), v(0, 2, 0), v(0, 0, 2), v(2, 0, 2),
                         v(2, 2, 2), v(0, 2, 2), v(1, 0, 0), v(2, 1, 0), v(1, 2, 0), v(0, 1, 0),
                         v(1, 0, 2), v(2, 1, 2), v(1, 2, 2), v(0, 1, 2), v(0, 0, 1), v(2, 0, 1),
                         v(2, 2, 1), v(0, 2, 1), v(1, 1, 0), v(1, 1, 2), v(1, 0, 1), v(2, 1, 1),
                         v(1, 2, 1), v(0, 1, 1), v(1, 1, 1)};
  mesh += "HexahedraQ2\n1\n";
  for (int n : nodes) mesh += std::to_string(n) + " ";
  return mesh + "1\nEnd\n";
}

// The unit cube of six tetrahedra around the diagonal 1-7 with its twelve boundary triangles,
// one reference per side (1 at z = 0, 2 at z = 1, 3 at y = 0, 4 at y = 1, 5 at x = 0, 6 at
// x = 1): every turn of the view shows.
inline const char* unitCubeText()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n"
         "0 0 0 1\n1 0 0 1\n1 1 0 1\n0 1 0 1\n0 0 1 1\n1 0 1 1\n1 1 1 1\n0 1 1 1\n"
         "Triangles\n12\n1 3 2 1\n1 4 3 1\n5 6 7 2\n5 7 8 2\n1 2 6 3\n1 6 5 3\n"
         "4 7 3 4\n4 8 7 4\n1 8 4 5\n1 5 8 5\n2 3 7 6\n2 7 6 6\n"
         "Tetrahedra\n6\n1 2 3 7 1\n1 3 4 7 1\n1 4 8 7 1\n1 8 5 7 1\n1 5 6 7 1\n1 6 2 7 1\nEnd\n";
}

// One tetrahedron (0,0,0) (1,0,0) (0,1,0) (0,0,1) of reference 2 without faces, with a vertex
// field equal to x.
inline const char* tetrahedronText()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
         "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\nTetrahedra\n1\n1 2 3 4 2\nEnd\n";
}
inline const char* tetrahedronSolText()
{
  return "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n4\n1 1\n0\n1\n0\n0\nEnd\n";
}

inline const char* smallSolText()
{
  return "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n2 1 2\n"
         "1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n5 1 1 0\n"
         "SolAtTriangles\n3\n1 1\n10\n20\n30\nEnd\n";
}

// A folder of its own per test, removed afterwards; the working directory moves into it so
// that the commands' default start directory and relative names stay inside.
class TempFolder {
 public:
  TempFolder() : old(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
  ~TempFolder() { QDir::setCurrent(old); }
  QString path(const QString& name) const { return dir.path() + "/" + name; }
  QString write(const QString& name, const char* text) const
  {
    QFile f(path(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path(name);
  }

 private:
  QTemporaryDir dir;
  QString old;
};

// Standard output written while `run` runs.
inline std::string captureStdout(const std::function<void()>& run)
{
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  run();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// A window's pixels as the X server shows them (the events waiting handled first): what the
// screen holds, not the framebuffer read back.
inline QImage shownOnScreen(QWindow* window)
{
  QCoreApplication::processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
}

// The view's frame as the screen shows it once drawn again: the picture of the scene's state
// as it stands, never a frame still on its way to the screen.
inline QImage shownFrame(ZubMeshViewer* view)
{
  captureStdout([&] { view->renderNow(); });
  return shownOnScreen(view);
}

inline int countOf(const std::string& text, const std::string& word)
{
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

using W = ZubMeshViewerWidget;

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public ::testing::Test {
 protected:
  // Each test process has a settings store of its own (gui_main.cpp); several cases run in
  // one process still start from an empty recent-file list.
  void SetUp() override { QSettings().remove("recentFileList"); }

  static QMenuBar* menuBar(W& w) { return w.menuBar; }
  // The controls of the window's tool windows.
  static ZubPanelControls& controls(W& w) { return w; }
  static QMenu* recentFilesMenu(W& w) { return w.recentFilesMenu; }
  // The actions with shortcuts, and three without, with the keys they should carry.
  static std::vector<std::pair<QAction*, QList<QKeySequence>>> shortcutCases(W& w)
  {
    return {
        {w.openMeshAct, QKeySequence::keyBindings(QKeySequence::Open)},
        {w.saveImageAct, QKeySequence::keyBindings(QKeySequence::Save)},
        {w.openMenuCutplaneAct, {QKeySequence("Alt+F1")}},
        {w.openMenuViewAct, {QKeySequence("Alt+F2")}},
        {w.openMenuMeshAct, {QKeySequence("Alt+F3")}},
        {w.openMenuSolAct, {QKeySequence("Alt+F4")}},
        {w.openMenuModifMeshAct, {QKeySequence("Alt+F5")}},
        {w.openMenuStateAct, {QKeySequence("Alt+F6")}},
        {w.openMenuModifSolAct, {}},
        {w.openMenuSpecialAct, {}},
        {w.openSolutionAct, {}},
    };
  }
  static void contextMenu(W& w)
  {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
    w.contextMenuEvent(&event);
  }
  static std::vector<ZubPanelConnection> rows(W& w) { return w.panelConnections(); }
  static void dropFiles(W& w, const QList<QUrl>& urls, const QString& text = QString())
  {
    QMimeData data;
    if (!urls.isEmpty()) data.setUrls(urls);
    if (!text.isEmpty()) data.setText(text);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    w.dropEvent(&event);
  }

  // The CAD panel's values as last read, and its tool window.
  static double cadScaling(W& w) { return w.cadScaling; }
  static const double* cadBox(W& w) { return w.cadBox; }
  static QWidget*& cadWindow(W& w) { return w.cadWindow; }
  // Every tool window of a main window.
  static std::vector<QWidget*> toolWindows(W& w)
  {
    std::vector<QWidget*> out;
    for (const auto& t : W::kToolWindows) out.push_back(w.*t.window);
    return out;
  }

  static QAction* const* recentFileActs(W& w) { return w.recentFileActs; }
  static QAction* bigMeshAct(W& w) { return w.bigMeshAct; }
  static void openRecent(W& w, int i) { w.recentFileActs[i]->trigger(); }

  std::unique_ptr<W> makeWindow(int index = 1, int count = 1)
  {
    std::unique_ptr<W> w;
    captureStdout([&] { w.reset(new W(QSurfaceFormat::defaultFormat(), index, count)); });
    return w;
  }
};


// Answers the next file dialog with `names` (several names for a multiple selection), or
// cancels it when names is empty; records its title.
inline void answerFileDialog(const QStringList& names, QString* title = nullptr)
{
  whenDialogShows([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                  [=](QWidget* w) {
                    QFileDialog* d = qobject_cast<QFileDialog*>(w);
                    if (title) *title = d->windowTitle();
                    chooseFilesInDialog(d, names);
                  });
}

