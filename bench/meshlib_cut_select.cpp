// Plane-cut selection of a generated mesh of 5,000,000 tetrahedra (a structured grid of
// cubes, six tetrahedra each): the serial way (1 thread) and the pool of one thread per core,
// in elements per second; then the radial selection near and far along its axis, and the
// capping selection. Usage: bench_meshlib_cut_select [elements] [repeats]
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "meshlib/meshlib.h"
#include "support/support.h"
#include "bench/tet_grid.h"

namespace {

// The best time of `repeats` runs of select(&nbr, &lst), the list freed after each.
template <class F>
double bestSelection(int repeats, int *nbr, F select) {
  double best = 1e30;
  for (int r = 0; r < repeats; r++) {
    int *lst = nullptr;
    const double t0 = zubBenchSeconds();
    select(nbr, &lst);
    const double t = zubBenchSeconds() - t0;
    free(lst);
    if (t < best) best = t;
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 5000000;
  const int repeats = argc > 2 ? atoi(argv[2]) : 5;
  int side = 1;
  while (6.0 * side * side * side < n) side++;
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  zubBenchTetGrid(obj, side, side, side, n);
  ZubInt_Status status;
  // An oblique plane through the middle of the grid.
  double plane[4] = {1, 2, 3, -3.0 * side - 0.37};
  const int cores = GetNumberOfCores();
  printf("plane-cut selection, %d tetrahedra, %d vertices, %d cores\n", obj->nbrTet, obj->nbrVer, cores);
  for (int threads : {1, cores}) {
    int nbr = 0;
    const double best = bestSelection(repeats, &nbr, [&](int *count, int **lst) {
      zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, 8, threads, count, lst, &status);
    });
    printf("  %2d thread%s: %8.4f s  %10.3e elements/s  (%d cut)\n", threads, threads > 1 ? "s" : " ", best,
           obj->nbrTet / best, nbr);
  }
  // The radial selection (serial) by the cylinder of radius side / 4 + 0.37 around the grid's
  // vertical middle line, and far along it (the centre 1e8 below), and the capping selections
  // by it and by the plane on the pool (each vertex's distance computed once).
  double A[3] = {0, 0, 1}, C[3] = {side / 2.0, side / 2.0, 0}, far[3] = {side / 2.0, side / 2.0, -1e8};
  const double R = side / 4 + 0.37;
  for (double *c : {C, far}) {
    int nbr = 0;
    double best = 0;
    zubBenchQuietly([&] {
      best = bestSelection(repeats, &nbr, [&](int *count, int **lst) {
        zub_GetVolumeMeshRadialEntitiesByTyp(obj, A, c, 8, count, lst, R, &status);
      });
    });
    printf("  radial, centre %s: %8.4f s  %10.3e elements/s  (%d cut)\n", c == C ? "at z = 0  " : "at z = -1e8", best,
           obj->nbrTet / best, nbr);
  }
  for (int threads : {1, cores}) {
    int nbr = 0;
    const double best = bestSelection(repeats, &nbr, [&](int *count, int **lst) {
      zub_GetVolumeMeshCappingEntitiesByTypThreads(obj, plane, 8, threads, count, lst, &status);
    });
    printf("  capping, %2d thread%s: %8.4f s  %10.3e elements/s  (%d listed)\n", threads, threads > 1 ? "s" : " ", best,
           obj->nbrTet / best, nbr);
  }
  zub_FreeInterface(&obj);
  return 0;
}
