// Plane-cut selection of a generated mesh of 5,000,000 tetrahedra (a structured grid of
// cubes, six tetrahedra each): the serial way (1 thread) and the pool of one thread per core,
// in elements per second. Usage: bench_meshlib_cut_select [elements] [repeats]
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

double now() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return tv.tv_sec + 1e-6 * tv.tv_usec;
}

// nx x ny x nz cubes of six tetrahedra each, the first n kept.
void grid(zub_object *obj, int nx, int ny, int nz, int n) {
  const int vx = nx + 1, vy = ny + 1, vz = nz + 1, nbrVer = vx * vy * vz;
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = nbrVer;
  obj->verCrd = (double *)calloc(3 * (size_t)(nbrVer + 1), sizeof(double));
  obj->verRef = (int *)calloc((size_t)nbrVer + 1, sizeof(int));
  for (int k = 0; k < vz; k++)
    for (int j = 0; j < vy; j++)
      for (int i = 0; i < vx; i++) {
        const size_t v = 1 + i + (size_t)vx * (j + (size_t)vy * k);
        obj->verCrd[3 * v] = i;
        obj->verCrd[3 * v + 1] = j;
        obj->verCrd[3 * v + 2] = k;
      }
  // Kuhn split: the six monotone paths from corner 0 to corner 7.
  const int c[8] = {0, 1, vx, vx + 1, vx * vy, vx * vy + 1, vx * vy + vx, vx * vy + vx + 1};
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  const size_t all = 6 * (size_t)nx * ny * nz;
  obj->tetIdx = (int *)calloc(4 * (all + 1), sizeof(int));
  obj->tetRef = (int *)calloc(all + 1, sizeof(int));
  size_t e = 1;
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        const int base = 1 + i + vx * (j + vy * k);
        for (const auto &p : path) {
          const int r[4] = {c[0], c[p[0]], c[p[1]], c[7]};
          for (int q = 0; q < 4; q++) obj->tetIdx[4 * e + q] = base + r[q];
          obj->tetRef[e++] = 1;
        }
      }
  obj->nbrTet = obj->maxTet = n < (int)all ? n : (int)all;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 5000000;
  const int repeats = argc > 2 ? atoi(argv[2]) : 5;
  int side = 1;
  while (6.0 * side * side * side < n) side++;
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  grid(obj, side, side, side, n);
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
      const double t0 = now();
      zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, 8, threads, &nbr, &lst, &status);
      const double t = now() - t0;
      free(lst);
      if (t < best) best = t;
    }
    printf("  %2d thread%s: %8.4f s  %10.3e elements/s  (%d cut)\n", threads, threads > 1 ? "s" : " ", best,
           obj->nbrTet / best, nbr);
  }
  zub_FreeInterface(&obj);
  return 0;
}
