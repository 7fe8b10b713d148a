// Frames per second and upload time of a curved surface: m x m squares, each split into two
// degree-2 triangles with their mid-side nodes on a wavy surface, carrying the degree-2 field
// f = x, put on the screen through the scene window (attachData, then its render loop) at
// 1024 x 768, tessellation on, unlit, without mesh lines. The last frame is read back once: along rows across the
// surface its colours must run through the colormap in order, or the figures are not printed
// and the program ends with status 1 (a fast picture of the wrong field is no figure).
// Beside it, in the same run and window, a minimal tessellation pipeline draws the same patches
// from the same expanded buffer: pass-through control stage at a fixed level, quadratic
// evaluation, pass-through geometry stage, one colour. Its level is the one the scene's control
// stage gives these nearly flat patches (1), checked by counting the primitives both generate.
// Rounds of scene and minimal frames alternate; each round gives a ratio, the medians are printed.
//   bench_render_frames [triangles ...]      (default 100000 1000000; run under xvfb-run)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/curved_surface.h"
#include "bench/gl_format.h"
#include "scene/zubscenewindow.h"

namespace {

const int kWidth = 1024, kHeight = 768;

// The frame in the back buffer: on rows across the middle of the surface the colour must be a
// colormap entry and never step back along x by more than rounding. Prints what fails.
bool frameFollowsField(QOpenGLFunctions_4_0_Core* gl, int width, int height) {
  std::vector<unsigned char> pixels(4 * (size_t)width * height);
  gl->glReadBuffer(GL_BACK);
  gl->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const float* table = colormapTables[viridis];
  const int n = colormapSizes[viridis];
  bool ok = true;
  // The unit square fills the middle 60 % of the height: sample inside its middle half.
  for (int k = 0; k < 8; k++) {
    const int y = height / 2 - height / 6 + k * (height / 3) / 7;
    int last = -1, seen = 0, backwards = 0, first = -1;
    for (int x = width / 2 - height / 6; x <= width / 2 + height / 6; x++) {
      const int e = nearestEntry(table, n, &pixels[4 * ((size_t)y * width + x)]);
      if (e < 0) {
        ok = false;
        const unsigned char* q = &pixels[4 * ((size_t)y * width + x)];
        std::printf("frame check: pixel (%d, %d) = %d %d %d is no colour of the map\n", x, y, q[0], q[1], q[2]);
        break;
      }
      if (first < 0) first = e;
      if (e + 2 < last) backwards++;
      last = std::max(last, e);
      seen++;
    }
    if (backwards > 0 || last - first < n / 4) {
      ok = false;
      std::printf("frame check: row %d runs from entry %d to %d with %d steps back\n", y, first,
                  last, backwards);
    }
  }
  return ok;
}

// The reference pipeline. Control points in mesh coordinates, mapped by MVP onto the part of
// the screen the scene's view gives the surface.
const char* const kMinimalVs = R"(#version 410
layout(location = 0) in vec3 P;
void main() { gl_Position = vec4(P, 1.0); }
)";
const char* const kMinimalTcs = R"(#version 410
layout(vertices = 6) out;
uniform float level;
void main() {
  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
  if (gl_InvocationID == 0) {
    gl_TessLevelOuter[0] = level;
    gl_TessLevelOuter[1] = level;
    gl_TessLevelOuter[2] = level;
    gl_TessLevelInner[0] = level;
  }
}
)";
const char* const kMinimalTes = R"(#version 410
layout(triangles, equal_spacing, ccw) in;
uniform mat4 MVP;
void main() {
  float u = gl_TessCoord.x, v = gl_TessCoord.y, w = 1.0 - u - v;
  vec3 p = u * u * gl_in[0].gl_Position.xyz + v * v * gl_in[1].gl_Position.xyz
         + w * w * gl_in[2].gl_Position.xyz + 2.0 * u * v * gl_in[3].gl_Position.xyz
         + 2.0 * v * w * gl_in[4].gl_Position.xyz + 2.0 * u * w * gl_in[5].gl_Position.xyz;
  gl_Position = MVP * vec4(p, 1.0);
}
)";
const char* const kMinimalGs = R"(#version 410
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
void main() {
  for (int i = 0; i < 3; i++) {
    gl_Position = gl_in[i].gl_Position;
    EmitVertex();
  }
  EndPrimitive();
}
)";
const char* const kMinimalFs = R"(#version 410
out vec4 FragColor;
void main() { FragColor = vec4(0.2, 0.6, 0.4, 1.0); }
)";

struct Minimal {
  GLuint program = 0, vao = 0, vbo = 0;
  int vertices = 0;
};

GLuint compileStage(QOpenGLFunctions_4_0_Core* gl, GLenum type, const char* source) {
  const GLuint sh = gl->glCreateShader(type);
  gl->glShaderSource(sh, 1, &source, nullptr);
  gl->glCompileShader(sh);
  GLint ok = 0;
  gl->glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = "";
    gl->glGetShaderInfoLog(sh, sizeof log, nullptr, log);
    std::fprintf(stderr, "minimal pipeline: stage does not compile: %s\n", log);
    std::exit(1);
  }
  return sh;
}

Minimal makeMinimal(QOpenGLFunctions_4_0_Core* gl, const Surface& s, int width, int height) {
  Minimal m;
  const GLenum types[5] = {GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
                           GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER};
  const char* sources[5] = {kMinimalVs, kMinimalTcs, kMinimalTes, kMinimalGs, kMinimalFs};
  m.program = gl->glCreateProgram();
  for (int i = 0; i < 5; i++) {
    const GLuint sh = compileStage(gl, types[i], sources[i]);
    gl->glAttachShader(m.program, sh);
    gl->glDeleteShader(sh);
  }
  gl->glLinkProgram(m.program);
  GLint ok = 0;
  gl->glGetProgramiv(m.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "minimal pipeline: program does not link\n");
    std::exit(1);
  }
  // The same layout as the scene's patch buffer: six control points per element, element after
  // element, three floats each.
  std::vector<float> expanded;
  expanded.reserve(3 * s.tris.size());
  for (int v : s.tris)
    for (int c = 0; c < 3; c++) expanded.push_back((float)s.xyz[3 * (size_t)(v - 1) + c]);
  m.vertices = (int)s.tris.size();
  gl->glGenVertexArrays(1, &m.vao);
  gl->glBindVertexArray(m.vao);
  gl->glGenBuffers(1, &m.vbo);
  gl->glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(4 * expanded.size()), expanded.data(), GL_STATIC_DRAW);
  gl->glEnableVertexAttribArray(0);
  gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  gl->glBindVertexArray(0);
  gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
  // [0,1]^2 onto the middle 60 % of the height, centred, as the scene's view puts it.
  const float sx = 1.2f * (float)height / (float)width, sy = 1.2f;
  const float mvp[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -0.5f * sx, -0.5f * sy, 0, 1};
  gl->glUseProgram(m.program);
  gl->glUniformMatrix4fv(gl->glGetUniformLocation(m.program, "MVP"), 1, GL_FALSE, mvp);
  gl->glUniform1f(gl->glGetUniformLocation(m.program, "level"), 1.0f);
  gl->glUseProgram(0);
  return m;
}

void renderMinimal(QOpenGLFunctions_4_0_Core* gl, const Minimal& m) {
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl->glUseProgram(m.program);
  gl->glBindVertexArray(m.vao);
  gl->glPatchParameteri(GL_PATCH_VERTICES, 6);
  gl->glDrawArrays(GL_PATCHES, 0, m.vertices);
  gl->glBindVertexArray(0);
  gl->glUseProgram(0);
  gl->glFinish();
}

void releaseMinimal(QOpenGLFunctions_4_0_Core* gl, Minimal& m) {
  gl->glDeleteBuffers(1, &m.vbo);
  gl->glDeleteVertexArrays(1, &m.vao);
  gl->glDeleteProgram(m.program);
  m = Minimal();
}

// Primitives that reach the rasteriser in one call of f.
template <class F>
long long primitivesOf(QOpenGLFunctions_4_0_Core* gl, F f) {
  GLuint query = 0;
  gl->glGenQueries(1, &query);
  gl->glBeginQuery(GL_PRIMITIVES_GENERATED, query);
  f();
  gl->glEndQuery(GL_PRIMITIVES_GENERATED);
  GLuint count = 0;
  gl->glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
  gl->glDeleteQueries(1, &query);
  return count;
}

// Frames per second of f over about `ms` milliseconds, at least 3 frames.
template <class F>
double framesPerSecond(F f, int ms, int* count) {
  QElapsedTimer timer;
  timer.start();
  int frames = 0;
  while (frames < 3 || (timer.elapsed() < ms && frames < 50)) {
    f();
    frames++;
  }
  *count = frames;
  return frames / (timer.elapsed() / 1000.0);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const QSurfaceFormat format = zubBenchUseGL45();
  QGuiApplication app(argc, argv);
  zubInitRenderResources();

  std::vector<long> sizes;
  for (int i = 1; i < argc; i++) sizes.push_back(std::atol(argv[i]));
  if (sizes.empty()) sizes = {100000, 1000000};
  for (long wanted : sizes) {
    const int m = (int)std::ceil(std::sqrt(wanted / 2.0));
    Surface s = makeSurface(m);
    const int nt = (int)(s.tris.size() / 6);

    ZubSceneWindow window(format);
    window.resize(kWidth, kHeight);
    window.show();
    if (!window.waitOpenGLinit(30000) || !window.getGLfunc()) {
      std::fprintf(stderr, "no OpenGL context\n");
      return 1;
    }
    window.updateContext();
    QOpenGLFunctions_4_0_Core* gl = window.getGLfunc();
    static bool printed = false;
    if (!printed) std::printf("renderer: %s\n", (const char*)gl->glGetString(GL_RENDERER));
    printed = true;
    window.setRenTessel(4);
    window.setRenSha(3);
    window.setRenLineOn(false);
    window.setRenSolOn(1);
    window.setSolLocation(1);
    window.setMaxDegSol(2);
    double box[6] = {0, 1, 0, 1, -0.05, 0.05};
    window.setbbox(box);
    const double middle[3] = {0.5, 0.5, 0.0};
    window.center(middle);  // the view turns about the surface's centre

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<ZubDrawObject> obj(CreateZubDrawObjectPtrFromTyp(8, 1));
    window.addObject(obj.get());
    window.addDrawObject(obj.get());
    window.attachData(obj.get(), s.nodes, (const double(*)[3])s.xyz.data(), nt, s.tris.data(),
                      nullptr, box);
    // Field values gathered per element from the nodes' values, as the mesh viewer passes them.
    std::vector<double> values(s.tris.size());
    for (size_t i = 0; i < values.size(); i++) values[i] = s.field[(size_t)s.tris[i] - 1];
    ZubDrawSolution field(1);
    ZubDrawPalette palette;
    palette.setColormap(viridis);
    window.attachData(&field, obj.get(), &palette, values.data(), nt, 6, true);
    gl->glFinish();
    const double upload = timer.elapsed() / 1000.0;

    // The first frame compiles the programs it needs: not part of the frame rate.
    window.renderNow();
    const int pw = (int)(kWidth * window.devicePixelRatio()), ph = (int)(kHeight * window.devicePixelRatio());
    window.renderNowNoSwap();
    if (!frameFollowsField(gl, pw, ph)) {
      std::printf("%8d curved P2 triangles: the frame does not show the field; no figures\n", nt);
      return 1;
    }
    Minimal minimal = makeMinimal(gl, s, pw, ph);
    QOpenGLContext* context = window.getOpenGLContext();
    auto minimalFrame = [&] {
      renderMinimal(gl, minimal);
      context->swapBuffers(&window);
    };
    minimalFrame();
    const long long scenePrimitives = primitivesOf(gl, [&] { window.renderNowNoSwap(); });
    const long long minimalPrimitives = primitivesOf(gl, [&] { renderMinimal(gl, minimal); });
    double load[3] = {-1, -1, -1};
    getloadavg(load, 3);
    std::vector<double> sceneRates, minimalRates, ratios;
    const int rounds = 3;
    for (int r = 0; r < rounds; r++) {
      int a = 0, b = 0;
      sceneRates.push_back(framesPerSecond([&] { window.renderNow(); }, 3000, &a));
      minimalRates.push_back(framesPerSecond(minimalFrame, 3000, &b));
      ratios.push_back(sceneRates.back() / minimalRates.back());
      std::printf("  round %d: scene %6.2f frames/s (%d), minimal pipeline %6.2f frames/s (%d), ratio %.2f\n", r + 1,
                  sceneRates.back(), a, minimalRates.back(), b, ratios.back());
    }
    releaseMinimal(gl, minimal);
    std::printf("%8d curved P2 triangles, P2 field, 1024x768: upload %6.2f s, %6.2f frames/s; minimal pipeline "
                "%6.2f frames/s; scene / minimal %.2f (goal >= 0.9); medians of %d rounds, load %.1f\n",
                nt, upload, median(sceneRates), median(minimalRates), median(ratios), rounds, load[0]);
    std::printf("%8s primitives per frame: scene %lld, minimal pipeline %lld\n", "", scenePrimitives,
                minimalPrimitives);
    std::fflush(stdout);
    window.removeObject(obj.get());
  }
  return 0;
}
