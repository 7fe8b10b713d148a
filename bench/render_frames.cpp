// Frames per second and upload time of a curved surface: m x m squares, each split into two
// degree-2 triangles with their mid-side nodes on a wavy surface, carrying the degree-2 field
// f = x, put on the screen through the scene window (attachData, then its render loop) at
// 1024 x 768, tessellation on, unlit, without mesh lines. The last frame is read back once: along rows across the
// surface its colours must run through the colormap in order, or the figures are not printed
// and the program ends with status 1 (a fast picture of the wrong field is no figure).
//   bench_render_frames [triangles ...]      (default 100000 1000000; run under xvfb-run)
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMatrix4x4>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "scene/zubscenewindow.h"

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
      s.field[k] = x;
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

// Position in the colormap (0 .. n - 1) of the entry nearest to an 8-bit colour, or -1 for a
// colour farther than a few levels from every entry (background, lines, another colormap).
int nearestEntry(const float* table, int n, const unsigned char* rgb) {
  int best = -1;
  double bestDistance = 1e30;
  for (int i = 0; i < n; i++) {
    double d = 0;
    for (int c = 0; c < 3; c++) {
      const double diff = table[3 * i + c] * 255.0 - rgb[c];
      d += diff * diff;
    }
    if (d < bestDistance) bestDistance = d, best = i;
  }
  return bestDistance <= 3 * 4.0 * 4.0 ? best : -1;
}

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

}  // namespace

int main(int argc, char** argv) {
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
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
    int frames = 0;
    timer.restart();
    while (frames < 3 || (timer.elapsed() < 3000 && frames < 50)) {
      window.renderNow();  // the render loop ends with glFinish
      frames++;
    }
    const double seconds = timer.elapsed() / 1000.0;
    window.renderNowNoSwap();
    if (!frameFollowsField(gl, (int)(kWidth * window.devicePixelRatio()),
                           (int)(kHeight * window.devicePixelRatio()))) {
      std::printf("%8d curved P2 triangles: the frame does not show the field; no figures\n", nt);
      return 1;
    }
    std::printf("%8d curved P2 triangles, P2 field, 1024x768: upload %6.2f s, %6.2f frames/s (%d frames)\n",
                nt, upload, frames / seconds, frames);
    std::fflush(stdout);
    window.removeObject(obj.get());
  }
  return 0;
}
