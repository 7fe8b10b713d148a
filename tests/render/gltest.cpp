/*
 * Gives each test a current OpenGL context drawing into a fixed-size target, and helpers that
 * upload data, set uniforms and read pixels back. SetUp has to succeed first, since the upload and
 * clear helpers call through the gl pointer it obtains. The upload helpers record the GL names
 * they create in shared lists, which TearDown empties on the GPU while the context is still
 * current. A test sets its uniforms, clears, draws and then compares pixels.
 */
#include "gltest.h"

#include <QMatrix4x4>

void GLTest::SetUp() {
  surface.reset(new QOffscreenSurface);
  surface->setFormat(QSurfaceFormat::defaultFormat());
  surface->create();
  context.reset(new QOpenGLContext);
  context->setFormat(QSurfaceFormat::defaultFormat());
  ASSERT_TRUE(context->create());
  ASSERT_TRUE(context->makeCurrent(surface.get()));
  ASSERT_GE(context->format().majorVersion(), 4);
  gl = context->versionFunctions<QOpenGLFunctions_4_0_Core>();
  ASSERT_NE(gl, nullptr);
  ASSERT_TRUE(gl->initializeOpenGLFunctions());
  ASSERT_TRUE(target.create(gl, kSize));
  target.bind();
  gl->glViewport(0, 0, kSize, kSize);
  // With blending on, a fragment's alpha would alter the stored colour, which would break tests
  // that read exact channel values or an identifier spread over the four channels.
  gl->glDisable(GL_BLEND);
  gl->glDisable(GL_DEPTH_TEST);
}

void GLTest::TearDown() {
  // gl stays null when SetUp stops at an assertion before fetching the functions. GoogleTest still
  // runs TearDown then, and there is nothing recorded to delete.
  if (!gl) return;
  for (GLuint t : textures) gl->glDeleteTextures(1, &t);
  for (GLuint b : buffers) gl->glDeleteBuffers(1, &b);
  for (GLuint a : arrays) gl->glDeleteVertexArrays(1, &a);
  target.destroy();
  context->doneCurrent();
}

GLuint GLTest::makeVertexArray(const std::vector<float>& data, const std::vector<int>& sizes) {
  GLuint vao = 0, vbo = 0;
  gl->glGenVertexArrays(1, &vao);
  gl->glBindVertexArray(vao);
  gl->glGenBuffers(1, &vbo);
  gl->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  gl->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(data.size() * sizeof(float)), data.data(),
                   GL_STATIC_DRAW);
  // Offsets and stride are counted in floats and turned into bytes in the call. Sizes {3, 2} give
  // a stride of 5 floats (20 bytes), with attribute 0 at byte 0 and attribute 1 at byte 12.
  int stride = 0;
  for (int s : sizes) stride += s;
  int offset = 0;
  for (size_t i = 0; i < sizes.size(); i++) {
    gl->glEnableVertexAttribArray((GLuint)i);
    gl->glVertexAttribPointer((GLuint)i, sizes[i], GL_FLOAT, GL_FALSE, stride * (int)sizeof(float),
                              (const void*)(size_t)(offset * sizeof(float)));
    offset += sizes[i];
  }
  arrays.push_back(vao);
  buffers.push_back(vbo);
  return vao;
}

void GLTest::bindFloatTexture(GLSLProgram& program, const char* name, int unit,
                              const std::vector<float>& values) {
  GLuint buffer = 0, texture = 0;
  gl->glGenBuffers(1, &buffer);
  gl->glBindBuffer(GL_TEXTURE_BUFFER, buffer);
  gl->glBufferData(GL_TEXTURE_BUFFER, (GLsizeiptr)(values.size() * sizeof(float)), values.data(),
                   GL_STATIC_DRAW);
  gl->glGenTextures(1, &texture);
  gl->glActiveTexture(GL_TEXTURE0 + unit);
  gl->glBindTexture(GL_TEXTURE_BUFFER, texture);
  // One float per texel, so values[i] is read at texel i.
  gl->glTexBuffer(GL_TEXTURE_BUFFER, GL_R32F, buffer);
  program.setUniform(name, unit);
  buffers.push_back(buffer);
  textures.push_back(texture);
}

void GLTest::bindRefColors(GLSLProgram& program, int unit, int count, float r, float g, float b,
                           float a) {
  std::vector<float> values;
  // Each colour takes four consecutive texels, so entry i starts at texel 4 * i.
  for (int i = 0; i < count; i++) values.insert(values.end(), {r, g, b, a});
  bindFloatTexture(program, "texref", unit, values);
}

void GLTest::bindColormap(GLSLProgram& program, int unit, int map) {
  // The table holds three floats per colour, while colmapsiz counts colours: 2 colours make 6
  // texels.
  std::vector<float> values(colormapTables[map], colormapTables[map] + 3 * colormapSizes[map]);
  bindFloatTexture(program, "colmap", unit, values);
  program.setUniform("colmapsiz", colormapSizes[map]);
}

void GLTest::setIdentityView(GLSLProgram& program) {
  QMatrix4x4 identity;
  program.setUniform("MVP", identity);
  program.setUniform("ModelViewMatrix", identity);
  program.setUniform("NormalMatrix", identity.normalMatrix());
  program.setUniform("scaling", 1.0f);
  program.setUniform("trans", 0.0f, 0.0f, 0.0f);
  program.setUniform("scenescaling", 0.0f, 0.0f, 0.0f, 1.0f);
  program.setUniform("CutPlane", 0.0f, 0.0f, 0.0f, -1.0f);
}

void GLTest::clear(float r, float g, float b) {
  gl->glClearColor(r, g, b, 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::array<int, 4> GLTest::pixel(int x, int y) { return target.pixel(x, y); }

void GLTest::saveImage(const char* path) { target.save(path); }
