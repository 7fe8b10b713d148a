// Seconds and frames per image of the list-file screenshot modes on a curved surface: the wavy
// surface of degree-2 triangles of the frame benchmark with its vertex field f = x, written as
// mesh and field files and read by the viewer as a user's files are.
//   - The movie mode's first picture: a main window is made (the scene set-up of a run), then
//     a one-line "zubel.movie" under a state file: read, build, frame, PNG.
//   - The sequence mode's image loop in the same window: a list of state files, each a view
//     turned a few degrees further about the vertical, one PNG per line.
// Frames are the scene window's drawn frames (its render loop runs) counted around each mode.
// Before any figure is printed, the first picture is read back from its file: along its middle
// row the colours must be entries of the colormap running up with x, and the centre (x = 0.5,
// the middle of the field's range) must be near the middle of the map; otherwise the program
// ends with status 1 (a fast picture of the wrong thing is no figure).
//   bench_batch_images [triangles [lines]]   (default 200000 11; run under xvfb-run)
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/windows.h"
#include "bench/curved_surface.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

namespace {

const double kPi = 3.14159265358979323846;

bool writeText(const std::string &name, const std::string &text) {
  FILE *f = std::fopen(name.c_str(), "w");
  if (!f) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

// The surface as mesh and field files in the text format, as a user's files are read.
bool writeSurface(const Surface &s, const std::string &mesh, const std::string &sol) {
  std::string v, f, t;
  v.reserve((size_t)s.nodes * 64);
  f.reserve((size_t)s.nodes * 24);
  t.reserve(s.tris.size() * 8);
  char line[128];
  for (int k = 0; k < s.nodes; k++) {
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g 0\n", s.xyz[3 * (size_t)k],
                  s.xyz[3 * (size_t)k + 1], s.xyz[3 * (size_t)k + 2]);
    v += line;
    std::snprintf(line, sizeof line, "%.17g\n", s.field[(size_t)k]);
    f += line;
  }
  for (size_t e = 0; e < s.tris.size(); e += 6) {
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d 1\n", s.tris[e], s.tris[e + 1],
                  s.tris[e + 2], s.tris[e + 3], s.tris[e + 4], s.tris[e + 5]);
    t += line;
  }
  const std::string head = "MeshVersionFormatted 2\nDimension 3\n";
  return writeText(mesh, head + "Vertices\n" + std::to_string(s.nodes) + "\n" + v + "TrianglesP2\n" +
                             std::to_string(s.tris.size() / 6) + "\n" + t + "End\n") &&
         writeText(sol, head + "SolAtVertices\n" + std::to_string(s.nodes) + "\n1 1\n" + f + "End\n");
}

// A view of the surface from above, turned by `degrees` about the vertical through its centre;
// the field shown, unlit, without mesh lines, colormap viridis.
std::string stateText(double degrees) {
  const double h = 0.5 * degrees * kPi / 180.0;
  char text[512];
  std::snprintf(text, sizeof text,
                "WindowSize\n1024 768\nRotation\n%f 0 0 %f\nLineOn\n0\nSolOn\n1\nShaMod\n3\n"
                "Colormap\nviridis\nTextOn\n0\nPalOn\n0\n",
                std::cos(h), std::sin(h));
  return text;
}

// The picture of the unturned view: along the middle row, inside the middle half of the
// surface, colormap entries that never step back along x, and at the centre of the picture
// the middle of the map within an eighth of it.
// Colormap entry of a pixel, -1 for no colour of the map.
int entryAt(const QImage &im, int x, int y) {
  const QRgb c = im.pixel(x, y);
  const unsigned char rgb[3] = {(unsigned char)qRed(c), (unsigned char)qGreen(c), (unsigned char)qBlue(c)};
  return nearestEntry(colormapTables[viridis], colormapSizes[viridis], rgb);
}

bool pictureShowsTheField(const std::string &name) {
  QImage im(QString::fromStdString(name));
  if (im.isNull()) {
    std::printf("picture check: %s cannot be read\n", name.c_str());
    return false;
  }
  const int n = colormapSizes[viridis];
  const int w = im.width(), h = im.height(), y = h / 2;
  // The unit square fills the middle 60 % of the height: a sixth of the height on each side of
  // the centre is inside its middle half.
  int first = -1, last = -1, backwards = 0;
  for (int x = w / 2 - h / 6; x <= w / 2 + h / 6; x++) {
    const int e = entryAt(im, x, y);
    if (e < 0) {
      const QRgb c = im.pixel(x, y);
      std::printf("picture check: pixel (%d, %d) = %d %d %d is no colour of the map\n", x, y,
                  qRed(c), qGreen(c), qBlue(c));
      return false;
    }
    if (first < 0) first = e;
    if (e + 2 < last) backwards++;
    last = std::max(last, e);
  }
  const int centre = entryAt(im, w / 2, y);
  if (backwards > 0 || last - first < n / 8 || std::abs(centre - n / 2) > n / 8) {
    std::printf("picture check: row %d runs from entry %d to %d with %d steps back, centre %d "
                "of %d\n",
                y, first, last, backwards, centre, n);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  QElapsedTimer run;
  run.start();
  const long wanted = argc > 1 ? std::atol(argv[1]) : 200000;
  const int lines = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  zubPrepareWindows();
  QTemporaryDir dir;
  if (!dir.isValid() || chdir(dir.path().toLocal8Bit().constData()) != 0) {
    std::fprintf(stderr, "no working directory\n");
    return 1;
  }
  const Surface surface = makeSurface((int)std::ceil(std::sqrt(wanted / 2.0)));
  const int triangles = (int)(surface.tris.size() / 6);
  if (!writeSurface(surface, "surface.mesh", "surface.sol") || !writeText("view.state", stateText(0)) ||
      !writeText("zubel.movie", "surface.mesh surface.sol first.png\n")) {
    std::fprintf(stderr, "cannot write the input files\n");
    return 1;
  }
  std::string list;
  for (int i = 0; i < lines; i++) {
    const std::string state = "view" + std::to_string(i) + ".state";
    if (!writeText(state, stateText(3.0 * i))) return 1;
    list += state + " image" + std::to_string(i) + ".png\n";
  }
  if (!writeText("views.seq", list)) return 1;
  const double written = run.elapsed() / 1000.0;

  // The first picture: the window and its scene, then the movie list of one line.
  QElapsedTimer timer;
  timer.start();
  auto *window = new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1);
  if (!window->openGLReady()) {
    std::fprintf(stderr, "no OpenGL context\n");
    return 1;
  }
  ZubMeshViewer *viewer = window->getWindow();
  const double setUp = timer.elapsed() / 1000.0;
  int frames = viewer->getFrameCount();
  timer.restart();
  if (launchMovieMode(viewer, "view.state", true, false) != 0) return 1;
  const double movie = timer.elapsed() / 1000.0;
  const int movieFrames = viewer->getFrameCount() - frames;

  // The sequence over the loaded surface.
  frames = viewer->getFrameCount();
  timer.restart();
  if (launchSeqState(viewer, "views.seq", false) != 0) return 1;
  const double seq = timer.elapsed() / 1000.0;
  const int seqFrames = viewer->getFrameCount() - frames;

  if (!pictureShowsTheField("first.png") || !pictureShowsTheField("image0.png")) {
    std::printf("the pictures do not show the field; no figures\n");
    return 1;
  }
  const QImage picture("first.png");
  double load[3] = {-1, -1, -1};
  getloadavg(load, 3);
  std::printf("\n%d curved P2 triangles, vertex field, %dx%d pictures, load %.1f (files written "
              "in %.2f s)\n",
              triangles, picture.width(), picture.height(), load[0], written);
  std::printf("  first picture (movie, one line): scene set-up %.3f s + list %.3f s = %.3f s, "
              "%d frame(s) in the list\n",
              setUp, movie, setUp + movie, movieFrames);
  std::printf("  sequence of %d images: %.3f s per image, %.2f frames per image\n", lines,
              seq / lines, (double)seqFrames / lines);
  std::fflush(stdout);
  delete window;
  return 0;
}
