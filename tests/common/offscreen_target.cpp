/*
 * Backs a framebuffer object with two renderbuffers and reads results back through glReadPixels.
 * The other methods call through the function table that create stores, so create comes first;
 * pixel and save bind the target themselves and leave it bound.
 */
#include "offscreen_target.h"

#include <QImage>

bool OffscreenTarget::create(QOpenGLFunctions_4_0_Core* functions, int side) {
  gl = functions;
  size = side;
  gl->glGenFramebuffers(1, &fbo);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl->glGenRenderbuffers(1, &colorBuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
  gl->glGenRenderbuffers(1, &depthBuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
  // gl stays set even when this is false, so destroy still frees the three objects.
  const bool complete = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void OffscreenTarget::destroy() {
  // gl is null before create and after a destroy, so a repeated call does nothing.
  if (!gl) return;
  gl->glDeleteRenderbuffers(1, &colorBuffer);
  gl->glDeleteRenderbuffers(1, &depthBuffer);
  gl->glDeleteFramebuffers(1, &fbo);
  gl = nullptr;
}

void OffscreenTarget::bind() const { gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo); }

std::array<int, 4> OffscreenTarget::pixel(int x, int y) const {
  unsigned char rgba[4] = {0, 0, 0, 0};
  bind();
  gl->glFinish();
  gl->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void OffscreenTarget::save(const char* path) const {
  // Four bytes a pixel make rows of 4 * size bytes, which fit OpenGL's default pack alignment of 4
  // without padding.
  QImage image(size, size, QImage::Format_RGBA8888);
  bind();
  gl->glFinish();
  gl->glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  // glReadPixels fills from the bottom row, while QImage's row 0 is the top.
  image.mirrored().save(path);
}
