// Pieces shared by the meshlib benchmarks: a wall clock, a run with stdout silenced and large
// generated volume meshes.
#ifndef ZUB_BENCH_TET_GRID_H
#define ZUB_BENCH_TET_GRID_H

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"

inline double zubBenchSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs f with stdout sent to /dev/null (steps that print their counts or every merged vertex).
template <class F>
void zubBenchQuietly(F f) {
  fflush(stdout);
  const int saved = dup(1);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);
  close(null);
  f();
  fflush(stdout);
  dup2(saved, 1);
  close(saved);
}

// The points of the grid of vx x vy x vz points `step` apart, moved by x0 along x, numbered after
// the vertices obj already holds (none in a new object): point (i, j, k) is vertex
// first + 1 + i + vx (j + vy k), first the former vertex count.
inline void zubBenchGridVertices(zub_object *obj, int vx, int vy, int vz, double step, double x0 = 0) {
  const int first = obj->nbrVer, nbrVer = first + vx * vy * vz;
  obj->dim = 3;
  obj->verCrd = (double *)realloc(obj->verCrd, 3 * (size_t)(nbrVer + 1) * sizeof(double));
  obj->verRef = (int *)realloc(obj->verRef, ((size_t)nbrVer + 1) * sizeof(int));
  if (first == 0) obj->verCrd[0] = obj->verCrd[1] = obj->verCrd[2] = 0, obj->verRef[0] = 0;
  for (int k = 0; k < vz; k++)
    for (int j = 0; j < vy; j++)
      for (int i = 0; i < vx; i++) {
        const size_t v = (size_t)first + 1 + i + (size_t)vx * (j + (size_t)vy * k);
        obj->verCrd[3 * v] = x0 + step * i;
        obj->verCrd[3 * v + 1] = step * j;
        obj->verCrd[3 * v + 2] = step * k;
        obj->verRef[v] = 0;
      }
  obj->nbrVer = obj->maxVer = nbrVer;
}

// nx x ny x nz unit cubes of six tetrahedra each (Kuhn split: the six monotone paths from
// corner 0 to corner 7), the first n kept. Vertex (i, j, k) is 1 + i + (nx + 1)(j + (ny + 1) k).
// Element e gets reference 1 + e % refCycle (1 throughout when refCycle <= 1).
inline void zubBenchTetGrid(zub_object *obj, int nx, int ny, int nz, int n, int refCycle = 1) {
  const int vx = nx + 1, vy = ny + 1;
  zubBenchGridVertices(obj, vx, vy, nz + 1, 1);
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

// The same cubes as degree-2 tetrahedra with straight edges: the nodes are the points of the
// half-step grid, node (i, j, k) at (i, j, k) / 2 numbered 1 + i + (2nx + 1)(j + (2ny + 1) k);
// each element lists the corners of the tetrahedron of zubBenchTetGrid, then its mid-edge nodes
// in the order (0,1) (1,2) (2,0) (0,3) (1,3) (2,3). Reference 1.
inline void zubBenchP2TetGrid(zub_object *obj, int nx, int ny, int nz) {
  zub_object *cubes = nullptr;
  zub_NewInterface(&cubes);
  zubBenchTetGrid(cubes, nx, ny, nz, 6 * nx * ny * nz);
  const int vx = 2 * nx + 1, vy = 2 * ny + 1;
  zubBenchGridVertices(obj, vx, vy, 2 * nz + 1, 0.5);
  static const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  const size_t all = (size_t)cubes->nbrTet;
  obj->p2TetIdx = (int *)calloc(10 * (all + 1), sizeof(int));
  obj->p2TetRef = (int *)calloc(all + 1, sizeof(int));
  for (size_t e = 1; e <= all; e++) {
    // Corner q on the half-step grid, from its vertex number on the unit one.
    int g[4][3];
    for (int q = 0; q < 4; q++) {
      const int v = cubes->tetIdx[4 * e + q] - 1;
      g[q][0] = 2 * (v % (nx + 1));
      g[q][1] = 2 * (v / (nx + 1) % (ny + 1));
      g[q][2] = 2 * (v / ((nx + 1) * (ny + 1)));
    }
    auto id = [&](int x, int y, int z) { return 1 + x + vx * (y + vy * z); };
    for (int q = 0; q < 4; q++) obj->p2TetIdx[10 * e + q] = id(g[q][0], g[q][1], g[q][2]);
    for (int q = 0; q < 6; q++) {
      const int *a = g[edge[q][0]], *b = g[edge[q][1]];
      obj->p2TetIdx[10 * e + 4 + q] = id((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2);
    }
    obj->p2TetRef[e] = 1;
  }
  obj->nbrP2Tet = obj->maxP2Tet = (int)all;
  zub_FreeInterface(&cubes);
}

// nx x ny x nz unit cubes as hexahedra of reference 1, moved by x0 along x, their vertices
// numbered after obj's own (which keep their numbers): a block beside what obj already holds.
inline void zubBenchHexGrid(zub_object *obj, int nx, int ny, int nz, double x0) {
  const int vx = nx + 1, vy = ny + 1, first = obj->nbrVer;
  zubBenchGridVertices(obj, vx, vy, nz + 1, 1, x0);
  const int c[8] = {0, 1, vx + 1, vx, vx * vy, vx * vy + 1, vx * vy + vx + 1, vx * vy + vx};
  const size_t all = (size_t)nx * ny * nz;
  obj->hexIdx = (int *)calloc(8 * (all + 1), sizeof(int));
  obj->hexRef = (int *)calloc(all + 1, sizeof(int));
  size_t e = 1;
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++, e++) {
        const int base = first + 1 + i + vx * (j + vy * k);
        for (int q = 0; q < 8; q++) obj->hexIdx[8 * e + q] = base + c[q];
        obj->hexRef[e] = 1;
      }
  obj->nbrHex = obj->maxHex = (int)all;
}

// A ball of tetrahedra that all share its centre: the sphere of radius 1 cut into nlat bands of
// nlon cells (the polar bands triangles, the others quadrilaterals halved), each triangle coned
// to the centre, 2 nlon (nlat - 1) tetrahedra of positive volume and reference 1, no surface
// face. The centre is vertex 1, below all its neighbours, so it is the smallest corner of the
// 3 faces of every tetrahedron that hold it; then the north pole, the rings from north to south
// (nlon points each, longitude growing) and the south pole.
inline void zubBenchStarBall(zub_object *obj, int nlat, int nlon) {
  const double pi = 3.14159265358979323846;
  const int nbrVer = 3 + (nlat - 1) * nlon;
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = nbrVer;
  obj->verCrd = (double *)calloc(3 * (size_t)(nbrVer + 1), sizeof(double));
  obj->verRef = (int *)calloc((size_t)nbrVer + 1, sizeof(int));
  double *c = obj->verCrd;
  c[3 * 2 + 2] = 1, c[3 * nbrVer + 2] = -1;
  for (int i = 1; i < nlat; i++)
    for (int j = 0; j < nlon; j++) {
      const double t = pi * i / nlat, p = 2 * pi * j / nlon;
      double *v = c + 3 * (3 + (i - 1) * nlon + j);
      v[0] = sin(t) * cos(p), v[1] = sin(t) * sin(p), v[2] = cos(t);
    }
  const size_t all = 2 * (size_t)nlon * (nlat - 1);
  obj->tetIdx = (int *)calloc(4 * (all + 1), sizeof(int));
  obj->tetRef = (int *)calloc(all + 1, sizeof(int));
  size_t e = 1;
  // Vertex of ring i (1..nlat-1), longitude j (wrapping); ring 0 is the north pole, nlat the south.
  auto at = [&](int i, int j) { return i == 0 ? 2 : i == nlat ? nbrVer : 3 + (i - 1) * nlon + j % nlon; };
  auto cone = [&](int a, int b, int d) {
    const double *pa = c + 3 * a, *pb = c + 3 * b, *pd = c + 3 * d;
    const double det = pa[0] * (pb[1] * pd[2] - pb[2] * pd[1]) - pa[1] * (pb[0] * pd[2] - pb[2] * pd[0]) +
                       pa[2] * (pb[0] * pd[1] - pb[1] * pd[0]);
    int *t = obj->tetIdx + 4 * e;
    t[0] = 1, t[1] = a, t[2] = det > 0 ? b : d, t[3] = det > 0 ? d : b;
    obj->tetRef[e++] = 1;
  };
  for (int j = 0; j < nlon; j++) {
    cone(at(0, j), at(1, j), at(1, j + 1));
    for (int i = 1; i + 1 < nlat; i++) {
      cone(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      cone(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
    cone(at(nlat - 1, j), at(nlat, j), at(nlat - 1, j + 1));
  }
  obj->nbrTet = obj->maxTet = (int)all;
}

// Elements all around one edge, the axis from vertex 1 at the origin to vertex 2 at (0, 0, 1):
// the unit disk at z = 0 cut into nbrPri + nbrTet sectors by the points of its rim (vertices
// 3, 4, ..., angle growing), the first nbrPri sectors prisms up to z = 1 (their corners above
// the rim numbered after it), the others tetrahedra with the apex 2 (a cone); positive volumes,
// reference 1, no surface face. Each sector's faces through the axis join it to its neighbours,
// but where a prism meets a tetrahedron (a quadrilateral against a triangle); all other faces
// are the boundary: a triangle at each end of a prism and its outer side, a triangle on the base
// and one on the side of the cone for each tetrahedron.
inline void zubBenchAxisFan(zub_object *obj, int nbrTet, int nbrPri) {
  const double pi = 3.14159265358979323846;
  const int m = nbrTet + nbrPri, nbrTop = nbrPri == 0 ? 0 : nbrTet == 0 ? m : nbrPri + 1;
  const int nbrVer = 2 + m + nbrTop;
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = nbrVer;
  obj->verCrd = (double *)calloc(3 * (size_t)(nbrVer + 1), sizeof(double));
  obj->verRef = (int *)calloc((size_t)nbrVer + 1, sizeof(int));
  obj->verCrd[3 * 2 + 2] = 1;
  auto rim = [&](int i) { return 3 + i % m; };
  auto top = [&](int i) { return 3 + m + i % m; };
  for (int i = 0; i < m; i++) {
    double *v = obj->verCrd + 3 * (size_t)rim(i);
    v[0] = cos(2 * pi * i / m), v[1] = sin(2 * pi * i / m);
  }
  for (int i = 0; i < nbrTop; i++) {
    double *v = obj->verCrd + 3 * (size_t)top(i);
    v[0] = cos(2 * pi * i / m), v[1] = sin(2 * pi * i / m), v[2] = 1;
  }
  obj->priIdx = (int *)calloc(6 * ((size_t)nbrPri + 1), sizeof(int));
  obj->priRef = (int *)calloc((size_t)nbrPri + 1, sizeof(int));
  for (int i = 0; i < nbrPri; i++) {
    // The bottom triangle counterclockwise seen from above, then the one over it.
    int *p = obj->priIdx + 6 * (size_t)(i + 1);
    p[0] = 1, p[1] = rim(i), p[2] = rim(i + 1), p[3] = 2, p[4] = top(i), p[5] = top(i + 1);
    obj->priRef[i + 1] = 1;
  }
  obj->nbrPri = obj->maxPri = nbrPri;
  obj->tetIdx = (int *)calloc(4 * ((size_t)nbrTet + 1), sizeof(int));
  obj->tetRef = (int *)calloc((size_t)nbrTet + 1, sizeof(int));
  for (int i = 0; i < nbrTet; i++) {
    int *t = obj->tetIdx + 4 * (size_t)(i + 1);
    t[0] = 1, t[1] = rim(nbrPri + i), t[2] = rim(nbrPri + i + 1), t[3] = 2;
    obj->tetRef[i + 1] = 1;
  }
  obj->nbrTet = obj->maxTet = nbrTet;
}

// Renumbers the vertices first, first + 1, ... of obj among themselves by a fixed
// pseudo-random permutation (the same for a seed on every machine), in the elements of every
// kind: a mesh numbered as a mesher leaves it, where the neighbours of a vertex are anywhere in
// the numbering. The vertices below first keep their numbers.
inline void zubBenchShuffleVertices(zub_object *obj, int first, unsigned long long seed) {
  const int n = obj->nbrVer;
  int *to = (int *)malloc(((size_t)n + 1) * sizeof(int));
  for (int v = 0; v <= n; v++) to[v] = v;
  for (int v = n; v > first; v--) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const int w = first + (int)((seed >> 33) % (unsigned long long)(v - first + 1));
    const int s = to[v];
    to[v] = to[w], to[w] = s;
  }
  double *crd = (double *)malloc(3 * ((size_t)n + 1) * sizeof(double));
  int *ref = (int *)malloc(((size_t)n + 1) * sizeof(int));
  for (int v = 0; v <= n; v++) {
    for (int c = 0; c < 3; c++) crd[3 * (size_t)to[v] + c] = obj->verCrd[3 * (size_t)v + c];
    ref[to[v]] = obj->verRef[v];
  }
  free(obj->verCrd), free(obj->verRef);
  obj->verCrd = crd, obj->verRef = ref;
  const struct {
    int *idx, nbr, nodes;
  } kinds[] = {{obj->tetIdx, obj->nbrTet, 4}, {obj->pyrIdx, obj->nbrPyr, 5}, {obj->priIdx, obj->nbrPri, 6},
               {obj->hexIdx, obj->nbrHex, 8}, {obj->triIdx, obj->nbrTri, 3}, {obj->quaIdx, obj->nbrQua, 4},
               {obj->edgIdx, obj->nbrEdg, 2}};
  for (const auto &k : kinds)
    for (size_t i = (size_t)k.nodes; k.idx && i < (size_t)k.nodes * ((size_t)k.nbr + 1); i++) k.idx[i] = to[k.idx[i]];
  free(to);
}

#endif
