// Rebuild of the cut objects when the plane moves, through the viewer's own road, on a mesh of
// 5,000,000 tetrahedra (95 x 95 x 93 unit cubes of six, the first 5,000,000 kept, references
// cycling over 4): the plane z + 0.1 y = c sweeps 20 positions across the mesh; for each, the
// capping rebuild (selection of the crossed elements, capping surface, reference sort, upload)
// and the cut-face rebuild (selection, every face of the crossed elements, upload) are timed.
// The viewer's selection runs on every core of the machine above 999,999 elements; the
// selection alone is also timed with 1 and with 8 threads, and the serial rebuild is the
// viewer's rebuild with its selection replaced by the one-thread selection. All figures of one
// run are taken on the same mesh one after the other, so their ratios hold even on a loaded
// machine; the absolute times do not.
//   bench_viewer_cut [n]     (n tetrahedra, default 5,000,000; run under xvfb-run)
#include <QApplication>
#include <QSurfaceFormat>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gl_format.h"
#include "support/support.h"
#include "tet_grid.h"
#include "viewer/zubmeshviewer.h"

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double selectionTime(zub_object* obj, double* plane, int threads, int* count) {
  ZubInt_Status status = {};
  int* list = nullptr;
  const double t0 = zubBenchSeconds();
  zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, EntTyp::Tetrahedron, threads, count, &list,
                                           &status);
  const double t = zubBenchSeconds() - t0;
  std::free(list);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QSurfaceFormat format = zubBenchUseGL45();
  const int n = argc > 1 ? std::atoi(argv[1]) : 5000000;
  const int nx = 95, ny = 95, nz = (n + 6 * nx * ny - 1) / (6 * nx * ny);

  ZubMeshViewer viewer(format, false);
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  zubBenchTetGrid(obj, nx, ny, nz, n, 4);
  std::printf("  mesh: %d tetrahedra, %d vertices, %d cores\n", obj->nbrTet, obj->nbrVer,
              GetNumberOfCores());
  std::fflush(stdout);
  viewer.displayObject(obj, false);
  viewer.setuseCutPlane(true);

  std::vector<double> capAll, cutAll, sel1, sel8, crossed;
  const int positions = 20;
  for (int i = 0; i < positions; i++) {
    const double z = 0.5 + (nz - 1.0) * i / (positions - 1);
    double plane[4] = {0, 0.1, 1, -z};
    viewer.setClipPlane(plane[0], plane[1], plane[2], plane[3]);
    double stored[4];
    viewer.getClipPlane(stored);
    int count = 0;
    sel1.push_back(selectionTime(obj, stored, 1, &count));
    sel8.push_back(selectionTime(obj, stored, 8, &count));
    crossed.push_back(count);
    viewer.setCapping(true);
    double t0 = zubBenchSeconds();
    viewer.updateCappingPlaneEntities();
    capAll.push_back(zubBenchSeconds() - t0);
    viewer.setCapping(false);
    t0 = zubBenchSeconds();
    viewer.updateCutPlaneEntities();
    cutAll.push_back(zubBenchSeconds() - t0);
  }
  const double s1 = median(sel1), s8 = median(sel8), cap = median(capAll), cut = median(cutAll);
  std::printf("  plane positions: %d, crossed tetrahedra (median): %.0f\n", positions,
              median(crossed));
  std::printf("  selection        1 thread %8.4f s   8 threads %8.4f s   ratio %5.2f\n", s1, s8,
              s1 / s8);
  std::printf("  capping rebuild  serial   %8.4f s   8 threads %8.4f s   ratio %5.2f\n",
              cap - s8 + s1, cap, (cap - s8 + s1) / cap);
  std::printf("  cut-face rebuild serial   %8.4f s   8 threads %8.4f s   ratio %5.2f\n",
              cut - s8 + s1, cut, (cut - s8 + s1) / cut);
  std::printf("  (medians over the positions; the viewer selects on %d threads)\n",
              GetNumberOfCores());
  return 0;
}
