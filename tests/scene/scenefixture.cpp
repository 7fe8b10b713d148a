/*
 * Opens a window with an off-screen target for each test, renders into that target and releases
 * both, calling updateContext before the GL work.
 */
#include "scenefixture.h"


void SceneTest::SetUp() {
  scene.reset(makeScene());
  scene->resize(kSize, kSize);
  scene->show();
  ASSERT_TRUE(scene->waitOpenGLinit(20000));
  scene->updateContext();
  gl = scene->getGLfunc();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(target.create(gl, kSize));
}

void SceneTest::TearDown() {
  // When the wait for OpenGL fails, a first SetUp returns early with gl still null and no target
  // created.
  if (gl && scene) {
    scene->updateContext();
    // The target goes before the window, whose GL functions it was created with.
    target.destroy();
  }
  scene.reset();
}

void SceneTest::renderFrame() {
  scene->updateContext();
  target.bind();
  scene->render();
}

std::array<int, 4> SceneTest::pixel(int x, int y) { return target.pixel(x, y); }

void SceneTest::saveImage(const char* path) { target.save(path); }
