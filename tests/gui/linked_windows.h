// Three main windows A, B and C linked in a row (A <-> B <-> C), as the panel-action tests drive
// them: each test file derives its friend fixture `ZubMainWindowTest` from this base and adds the
// accessors to private members it needs.
#pragma once

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QSurfaceFormat>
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
