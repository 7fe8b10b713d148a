// Three main windows A, B and C linked in a row (A <-> B <-> C), as the panel-action tests drive
// them: each test file derives its friend fixture `ZubMainWindowTest` from this base and adds the
// accessors to private members it needs.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QString>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

// Standard output written while `run` runs.
inline std::string captureLinkedStdout(const std::function<void()>& run)
{
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  run();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

class LinkedWindowsTest : public ::testing::Test {
 protected:
  using W = ZubMeshViewerWidget;

  void SetUp() override
  {
    captureLinkedStdout([&] {
      for (int k = 0; k < 3; k++) w[k].reset(new W(QSurfaceFormat::defaultFormat(), k + 1, 3));
    });
    w[0]->LinkMeshViewerWidget(w[1].get());
    w[1]->LinkMeshViewerWidget(w[2].get());
  }
  void TearDown() override
  {
    captureLinkedStdout([&] {
      for (auto& x : w) x->close();
    });
  }

  ZubMeshViewer* scene(int k) { return w[k]->getWindow(); }
  // Opens or shuts the display and solution gates of all three windows.
  void setGates(int keys, int sol)
  {
    for (auto& x : w) {
      x->getWindow()->setPropKeys(keys);
      x->getWindow()->setPropSol(sol);
    }
  }
  // A slot run by name, as a signal of its control would run it.
  static void call(W& x, const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(&x, slot)); }
  static void call(W& x, const char* slot, int v)
  {
    ASSERT_TRUE(QMetaObject::invokeMethod(&x, slot, Q_ARG(int, v)));
  }

  std::unique_ptr<W> w[3];
};

// The same windows run in a temporary working directory, with files written into it and
// meshes loaded from it.
class LinkedWindowsInDirTest : public LinkedWindowsTest {
 protected:
  void SetUp() override
  {
    LinkedWindowsTest::SetUp();
    old = QDir::currentPath();
    QDir::setCurrent(dir.path());
  }
  void TearDown() override
  {
    QDir::setCurrent(old);
    LinkedWindowsTest::TearDown();
  }

  QString write(const QString& name, const char* text)
  {
    QFile f(dir.path() + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
  }
  // Loads a mesh (and the field file of the same name) into window k and renders it.
  void load(int k, const QString& mesh)
  {
    captureLinkedStdout([&] {
      w[k]->openMeshFile(mesh);
      scene(k)->renderNow();
    });
  }
  std::string render(int k)
  {
    return captureLinkedStdout([&] { scene(k)->renderNow(); });
  }

  QTemporaryDir dir;
  QString old;
};

// The unit square of two triangles 1 2 3 (ref 1) and 1 3 4 (ref 2), with the field x + 2y.
inline const char* const kUnitSquare =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n"
    "0 0 0\n1 0 0\n1 1 0\n0 1 0\nTriangles\n2\n1 2 3 1\n1 3 4 2\nEnd\n";
inline const char* const kUnitSquareSol =
    "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n1 1\n0\n1\n3\n2\nEnd\n";
