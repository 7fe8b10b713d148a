// Plane-cut selection of a generated mesh of 5,000,000 tetrahedra (a structured grid of
// cubes, six tetrahedra each): the serial way (1 thread) and the pool of one thread per core,
// in elements per second. Usage: bench_meshlib_cut_select [elements] [repeats]
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "meshlib/meshlib.h"
#include "support/support.h"
#include "bench/tet_grid.h"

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
    double best = 1e30;
    int nbr = 0;
    for (int r = 0; r < repeats; r++) {
      int *lst = nullptr;
      const double t0 = zubBenchSeconds();
      zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, 8, threads, &nbr, &lst, &status);
      const double t = zubBenchSeconds() - t0;
      free(lst);
      if (t < best) best = t;
    }
    printf("  %2d thread%s: %8.4f s  %10.3e elements/s  (%d cut)\n", threads, threads > 1 ? "s" : " ", best,
           obj->nbrTet / best, nbr);
  }
  zub_FreeInterface(&obj);
  return 0;
}
