// Pieces shared by the meshlib benchmarks: a wall clock and a large generated volume mesh.
#ifndef ZUB_BENCH_TET_GRID_H
#define ZUB_BENCH_TET_GRID_H

#include <chrono>
#include <cstdlib>

#include "meshlib/meshlib.h"

inline double zubBenchSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// nx x ny x nz unit cubes of six tetrahedra each (Kuhn split: the six monotone paths from
// corner 0 to corner 7), the first n kept. Vertex (i, j, k) is 1 + i + (nx + 1)(j + (ny + 1) k).
// Element e gets reference 1 + e % refCycle (1 throughout when refCycle <= 1).
inline void zubBenchTetGrid(zub_object *obj, int nx, int ny, int nz, int n, int refCycle = 1) {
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
          obj->tetRef[e] = refCycle > 1 ? 1 + (int)(e % refCycle) : 1;
          e++;
        }
      }
  obj->nbrTet = obj->maxTet = n < (int)all ? n : (int)all;
}

#endif
