// A fixture with a current OpenGL 4.5 core context on an off-screen surface and a
// single-sample RGBA8 framebuffer of kSize x kSize pixels, plus small helpers to put vertex
// arrays and texture buffers on the GPU for the shaders under test.
#pragma once

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <array>
#include <memory>
#include <vector>

#include "render/render.h"
#include "tests/common/offscreen_target.h"

class GLTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 200;
  void SetUp() override;
  void TearDown() override;

  // Vertex array with float attributes at consecutive locations; `sizes` gives the number
  // of components of each attribute, interleaved per vertex.
  GLuint makeVertexArray(const std::vector<float>& data, const std::vector<int>& sizes);
  // A GL_R32F texture buffer bound to `unit`, its sampler uniform `name` set on `program`.
  void bindFloatTexture(GLSLProgram& program, const char* name, int unit,
                        const std::vector<float>& values);
  // Reference colours: `count` entries of the colour (r, g, b, a).
  void bindRefColors(GLSLProgram& program, int unit, int count, float r, float g, float b,
                     float a);
  void bindColormap(GLSLProgram& program, int unit, int map);
  // Identity transforms: buffer, scene and mesh coordinates coincide with clip coordinates
  // in x and y; the cut plane removes nothing.
  void setIdentityView(GLSLProgram& program);
  void clear(float r, float g, float b);
  std::array<int, 4> pixel(int x, int y);
  // Writes the framebuffer to a PNG file (for looking at a failing case).
  void saveImage(const char* path);
  // Pixel centre of clip-space position (x, y) in [-1, 1].
  static int px(double x) { return (int)((x + 1.0) * 0.5 * kSize); }

  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLContext> context;
  QOpenGLFunctions_4_0_Core* gl = nullptr;
  OffscreenTarget target;
  std::vector<GLuint> buffers, textures, arrays;
};
