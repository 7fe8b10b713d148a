// A square colour and depth target that the OpenGL tests render into instead of a window, so
// what they read back does not depend on the window system.
#pragma once

#include <QOpenGLFunctions_4_0_Core>
#include <array>

class OffscreenTarget {
 public:
  // Makes the framebuffer in the current context; false when it is not complete. The default
  // framebuffer is bound again afterwards.
  bool create(QOpenGLFunctions_4_0_Core* gl, int size);
  // Deletes the framebuffer; the context that made it must be current.
  void destroy();
  void bind() const;
  // Pixel (x, y) from the bottom left, RGBA 0-255, once every command drawn has finished.
  std::array<int, 4> pixel(int x, int y) const;
  // Writes the target to a PNG file, top row first (for looking at a failing case).
  void save(const char* path) const;

 private:
  QOpenGLFunctions_4_0_Core* gl = nullptr;
  int size = 0;
  GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
};
