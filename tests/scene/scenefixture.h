// A scene window on the screen with an off-screen single-sample RGBA8 target of kSize x kSize
// pixels bound while it renders, so that pixels can be read back exactly. The view is the
// window's own: camera at (0, 0, 2) looking at the origin, 30 degrees of field, near 1 and far
// 5, the projection moved by -1 in z; a scene point (x, y, 0) therefore lands at
// x_ndc = x / (3 tan 15 deg) (aspect 1), the figure the tests use to place their pixels.
#pragma once

#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_0_Core>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scene/zubscenewindow.h"
#include "tests/common/offscreen_target.h"

// Exposes the window state the tests look at and records the hook calls they check.
class TestScene : public ZubSceneWindow {
 public:
  using ZubSceneWindow::ZubSceneWindow;
  using ZubSceneWindow::basePicking;
  using ZubSceneWindow::pickArray;
  using ZubSceneWindow::planeCenter;
  using ZubSceneWindow::ren;
  using ZubSceneWindow::trackBall;
  void centerPlaneObj(double* c, double*) override {
    planeObjCalls++;
    for (int k = 0; k < 3; k++) planeObj[k] = c[k];
  }
  int planeObjCalls = 0;
  double planeObj[3] = {0, 0, 0};
};

class SceneTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 200;
  // 1 / (3 tan 15 deg): scene units to normalised device units in the default view.
  static double ndcPerScene() { return 1.0 / (3.0 * std::tan(15.0 * M_PI / 180.0)); }
  void SetUp() override;
  // The window under test; a fixture that records more hooks returns its own subclass.
  virtual TestScene* makeScene() { return new TestScene(); }
  void TearDown() override;
  // Renders one frame of the window into the off-screen target.
  void renderFrame();
  std::array<int, 4> pixel(int x, int y);
  // Pixel column (or row from the bottom) of scene coordinate v.
  static int px(double v) { return (int)std::floor((v * ndcPerScene() + 1.0) * 0.5 * kSize); }
  void saveImage(const char* path);

  std::unique_ptr<TestScene> scene;
  QOpenGLFunctions_4_0_Core* gl = nullptr;
  OffscreenTarget target;
};
