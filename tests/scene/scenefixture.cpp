#include "scenefixture.h"

#include <QImage>

void SceneTest::SetUp() {
  scene.reset(makeScene());
  scene->resize(kSize, kSize);
  scene->show();
  ASSERT_TRUE(scene->waitOpenGLinit(20000));
  scene->updateContext();
  gl = scene->getGLfunc();
  ASSERT_NE(gl, nullptr);
  gl->glGenFramebuffers(1, &fbo);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl->glGenRenderbuffers(1, &colorBuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  gl->glGenRenderbuffers(1, &depthBuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTest::TearDown() {
  if (gl && scene) {
    scene->updateContext();
    gl->glDeleteRenderbuffers(1, &colorBuffer);
    gl->glDeleteRenderbuffers(1, &depthBuffer);
    gl->glDeleteFramebuffers(1, &fbo);
  }
  scene.reset();
}

void SceneTest::renderFrame() {
  scene->updateContext();
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  scene->render();
}

std::array<int, 4> SceneTest::pixel(int x, int y) {
  unsigned char rgba[4] = {0, 0, 0, 0};
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void SceneTest::saveImage(const char* path) {
  QImage image(kSize, kSize, QImage::Format_RGBA8888);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  image.mirrored().save(path);
}
