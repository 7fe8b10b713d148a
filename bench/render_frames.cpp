// Frames per second and upload time of a curved surface: m x m squares, each split into two
// degree-2 triangles with their mid-side nodes on a wavy surface, carrying a degree-2 field,
// drawn through the tessellation program into a 1024 x 768 framebuffer.
//   bench_render_frames [triangles ...]      (default 100000 1000000; run under xvfb-run)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "render/render.h"

namespace {

const int kWidth = 1024, kHeight = 768;

struct Surface {
  int nodes = 0;
  std::vector<double> xyz;    // rows of 3
  std::vector<int> tris;      // 6 node numbers (1-based) per triangle
  std::vector<double> field;  // one value per node
};

// Node grid at half steps: (2m + 1)^2 nodes, vertices at even (i, j), mid-side nodes between.
Surface makeSurface(int m) {
  Surface s;
  const int n = 2 * m + 1;
  s.nodes = n * n;
  s.xyz.resize(3 * (size_t)s.nodes);
  s.field.resize((size_t)s.nodes);
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const double x = (double)i / (n - 1), y = (double)j / (n - 1);
      const size_t k = (size_t)j * n + i;
      s.xyz[3 * k] = x;
      s.xyz[3 * k + 1] = y;
      s.xyz[3 * k + 2] = 0.05 * std::sin(12 * x) * std::cos(9 * y);
      s.field[k] = std::sin(7 * x + 3 * y);
    }
  auto id = [n](int i, int j) { return j * n + i + 1; };
  for (int b = 0; b < m; b++)
    for (int a = 0; a < m; a++) {
      const int i = 2 * a, j = 2 * b;
      // Lower triangle (i,j), (i+2,j), (i,j+2); upper (i+2,j+2), (i,j+2), (i+2,j).
      const int lower[6] = {id(i, j), id(i + 2, j), id(i, j + 2),
                            id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
      const int upper[6] = {id(i + 2, j + 2), id(i, j + 2), id(i + 2, j),
                            id(i + 1, j + 2), id(i + 1, j + 1), id(i + 2, j + 1)};
      s.tris.insert(s.tris.end(), lower, lower + 6);
      s.tris.insert(s.tris.end(), upper, upper + 6);
    }
  return s;
}

// Degree-2 Lagrange to Bezier on one element, in place: each side value becomes
// 2 m - (a + b) / 2 with a and b the values at its ends (sides 0-1, 1-2, 2-0).
template <typename T>
void p2ToBezier(T* v, int stride) {
  const int ends[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  for (int s = 0; s < 3; s++)
    for (int c = 0; c < stride; c++)
      v[(3 + s) * stride + c] =
          2 * v[(3 + s) * stride + c] - (v[ends[s][0] * stride + c] + v[ends[s][1] * stride + c]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  QGuiApplication app(argc, argv);
  zubInitRenderResources();
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  if (!context.create() || !context.makeCurrent(&surface)) {
    std::fprintf(stderr, "no OpenGL context\n");
    return 1;
  }
  auto* gl = context.versionFunctions<QOpenGLFunctions_4_0_Core>();
  gl->initializeOpenGLFunctions();
  std::printf("renderer: %s\n", (const char*)gl->glGetString(GL_RENDERER));
  GLuint fbo, rb[2];
  gl->glGenFramebuffers(1, &fbo);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  gl->glGenRenderbuffers(2, rb);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  gl->glViewport(0, 0, kWidth, kHeight);
  gl->glEnable(GL_DEPTH_TEST);

  GLSLProgram program;
  program.setGLfunc(gl);
  ZubCompilationOption window = program.getOptions();
  window.sol = 1;
  window.deg = 2;
  zubCompileShaderProgram(program, *zubFindShaderProgram("P2TriSha"), window);
  program.setsolexist(true);

  std::vector<long> sizes;
  for (int i = 1; i < argc; i++) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};
  for (long wanted : sizes) {
    const int m = (int)std::ceil(std::sqrt(wanted / 2.0));
    Surface s = makeSurface(m);
    const int nt = (int)(s.tris.size() / 6);

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<ZubDrawObject> obj(CreateZubDrawObjectPtrFromTyp(8, 1));
    obj->setNbrEnt(nt);
    std::unique_ptr<ZubBufferObject> buffer(ZubBufferObject::clone(obj.get()));
    buffer->updateBoundingBox(s.nodes, (const double(*)[3])s.xyz.data());
    double scaling[4];
    ZubBufferObject::boundingBox2Scaling(buffer->box, scaling);
    std::unique_ptr<OpenGL_array> a(ZubBufferObject::toOpenGL_array(
        scaling, s.nodes, (const double(*)[3])s.xyz.data(), nt, s.tris.data(), 6));
    // Control points: shared side nodes convert the same way in both neighbours.
    std::vector<float> xyz(a->xyz, a->xyz + 3 * (size_t)a->nbrVer);
    std::vector<char> done((size_t)a->nbrVer, 0);
    for (int e = 0; e < nt; e++) {
      float local[18];
      for (int j = 0; j < 6; j++)
        for (int c = 0; c < 3; c++) local[3 * j + c] = a->xyz[3 * (size_t)a->idx[6 * e + j] + c];
      p2ToBezier(local, 3);
      for (int j = 3; j < 6; j++) {
        const int v = a->idx[6 * e + j];
        if (done[(size_t)v]) continue;
        done[(size_t)v] = 1;
        for (int c = 0; c < 3; c++) xyz[3 * (size_t)v + c] = local[3 * j + c];
      }
    }
    buffer->updateVao(gl, a->nbrVer, xyz.data(), nt, a->idx);
    // Field values gathered per element from the nodes' values.
    std::vector<int> pos(s.tris.size());
    for (size_t i = 0; i < pos.size(); i++) pos[i] = s.tris[i] - 1;
    std::unique_ptr<OpenGL_field_array> f(
        ZubBufferObject::toOpenGL_array(s.field.data(), nt, pos.data(), 6));
    for (int e = 0; e < nt; e++) p2ToBezier(f->val + 6 * e, 1);
    float* levels = ZubDrawObject::createPaletteArray(f->nbrVal, f->val);
    ZubDrawPalette palette(levels, viridis, 9, false);
    std::free(levels);
    buffer->setPal(&palette);
    buffer->setSolDeg(2);
    buffer->updateTexture(gl, f->nbrVal, f->val, 0, nullptr, 0, nullptr);
    gl->glFinish();
    const double upload = timer.elapsed() / 1000.0;

    program.use();
    QMatrix4x4 mvp;
    mvp.perspective(40.f, (float)kWidth / kHeight, 0.1f, 10.f);
    mvp.translate(0, 0, -1.6f);
    mvp.rotate(-30, 1, 0, 0);
    program.setUniform("MVP", mvp);
    program.setUniform("ModelViewMatrix", QMatrix4x4());
    program.setUniform("NormalMatrix", QMatrix4x4().normalMatrix());
    program.setUniform("scaling", 1.0f);
    program.setUniform("trans", 0.f, 0.f, 0.f);
    program.setUniform("scenescaling", 0.f, 0.f, 0.f, 1.f);
    program.setUniform("CutPlane", 0.f, 0.f, 0.f, -1.f);
    program.setUniform("tess_level", 4);
    program.setUniform("SolOn", 1);
    program.setUniform("LineOn", true);
    program.setUniform("LineSurfOn", true);
    program.setUniform("Line.Width", 1.f);
    program.setUniform("Line.Color", 0.f, 0.f, 0.f, 1.f);
    ZubRenderOption opt;
    opt.Opacity = 1.f;
    QVector<QPair<int, ZubDrawObject*>> picking;
    int frames = 0;
    timer.restart();
    while (frames < 3 || (timer.elapsed() < 3000 && frames < 50)) {
      gl->glClearColor(1, 1, 1, 1);
      gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      picking.clear();
      int base = 1;
      buffer->render(obj.get(), gl, program, picking, base, opt);
      gl->glFinish();
      frames++;
    }
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("%8d curved P2 triangles, P2 field, 1024x768: upload %6.2f s, %6.2f frames/s (%d frames)\n",
                nt, upload, frames / seconds, frames);
    std::fflush(stdout);
    buffer->releaseAllBuffers(gl);
  }
  program.reset();
  return 0;
}
