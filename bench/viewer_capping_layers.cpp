// The window's capping rebuild (updateCappingPlaneEntities: selection, caps, the faces of the
// mesh on the plane, reference sort, upload) on planes along a layer of the mesh's vertices,
// where every element touching the layer is looked at, and beside it:
//   P2    1,000,000 straight P2 tetrahedra (55^3 cubes of six): z = 27 (a layer of corners),
//         z = 27.5 (a layer of mid-edge nodes only), z = 27.37 (no layer), both signs
//   P1    5,000,000 tetrahedra (95 x 95 x 93 cubes of six, the first 5,000,000): z = 40, 40.37
//   star  19,800 tetrahedra sharing one vertex (the ball of zubBenchStarBall, 100 bands of
//         100 cells): z = 0 through the shared vertex and the equator, z = 0.37
//   p2k   101,400 P2 tetrahedra (26 x 26 x 25 cubes of six): z = 25 on the top of the block
//         (its boundary faces, the mesh kept with sign +1), z = 12 (a layer of corners), 12.37
//   p1k   the same cubes as 101,400 tetrahedra: z = 25, 12, 12.37
//   fan   10,000 tetrahedra and 10,000 prisms around one edge (zubBenchAxisFan): z = 0 on their
//         bases (boundary faces, the mesh kept with sign -1), the shared vertex among them, z = 1
//         through the other end of the edge and the prisms' tops, z = 0.37
// Median of 5 rebuilds of each plane.
//   bench_viewer_capping_layers [p2|p1|star ...]   (default all; run under xvfb-run)
#include <QApplication>
#include <QSurfaceFormat>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gl_format.h"
#include "tet_grid.h"
#include "viewer/zubmeshviewer.h"

namespace {

void run(const char* name, zub_object* obj, const std::vector<double>& levels) {
  ZubMeshViewer viewer(QSurfaceFormat::defaultFormat(), false);
  viewer.resize(800, 600);
  viewer.updateContext();
  std::fflush(stdout);
  viewer.displayObject(obj, false);
  viewer.setuseCutPlane(true);
  viewer.setCapping(true);
  std::printf("\n%s: %d tetrahedra, %d P2 tetrahedra, %d vertices\n", name, obj->nbrTet, obj->nbrP2Tet,
              obj->nbrVer);
  for (double z : levels)
    for (double sign : {1.0, -1.0}) {
      viewer.setClipPlane(0, 0, sign, -sign * z);
      std::vector<double> times;
      for (int r = 0; r < 5; r++) {
        const double t0 = zubBenchSeconds();
        viewer.updateCappingPlaneEntities();
        times.push_back(zubBenchSeconds() - t0);
      }
      std::sort(times.begin(), times.end());
      std::printf("  plane %+.0f z = %-8g capping rebuild %8.4f s\n", sign, sign * z, times[2]);
    }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  zubBenchUseGL45();
  QApplication app(argc, argv);
  std::vector<std::string> cases;
  for (int i = 1; i < argc; i++) cases.push_back(argv[i]);
  if (cases.empty()) cases = {"p2", "p1", "star", "p2k", "p1k", "fan"};
  for (const std::string& c : cases) {
    zub_object* obj = nullptr;
    zub_NewInterface(&obj);
    if (c == "p2") {
      zubBenchP2TetGrid(obj, 55, 55, 55);
      run("P2", obj, {27, 27.5, 27.37});
    } else if (c == "p1") {
      zubBenchTetGrid(obj, 95, 95, 93, 5000000);
      run("P1", obj, {40, 40.37});
    } else if (c == "star") {
      zubBenchStarBall(obj, 100, 100);
      run("star", obj, {0, 0.37});
    } else if (c == "p2k") {
      zubBenchP2TetGrid(obj, 26, 26, 25);
      run("P2 100k", obj, {25, 12, 12.37});
    } else if (c == "p1k") {
      zubBenchTetGrid(obj, 26, 26, 25, 6 * 26 * 26 * 25);
      run("P1 100k", obj, {25, 12, 12.37});
    } else if (c == "fan") {
      zubBenchAxisFan(obj, 10000, 10000);
      run("fan", obj, {0, 1, 0.37});
    }
  }
  return 0;
}
