// Speed of an editing operation on large objects: connected components of a triangulated grid
// of about T triangles cut into strips (the vertex merge has bench_meshlib_merge). The figures
// are printed on stderr.
//   bench_meshlib_edit [triangles, default 5000000]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/tet_grid.h"
#include "meshlib/meshlib.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A grid of m x m squares, two triangles each; every 100th row of squares is left out, so the
// surface falls into strips.
int buildStrips(zub_object *o, int m) {
  o->dim = 3;
  const int nv = (m + 1) * (m + 1);
  o->nbrVer = o->maxVer = nv;
  o->verCrd = (double *)malloc(sizeof(double) * 3 * ((size_t)nv + 1));
  o->verRef = (int *)calloc((size_t)nv + 1, sizeof(int));
  for (int j = 0; j <= m; j++)
    for (int i = 0; i <= m; i++) {
      double *p = &o->verCrd[3 * (1 + i + (m + 1) * j)];
      p[0] = i, p[1] = j, p[2] = 0;
    }
  o->triIdx = (int *)malloc(sizeof(int) * 3 * (2 * (size_t)m * m + 1));
  int nt = 0;
  for (int j = 0; j < m; j++) {
    if (j % 100 == 99) continue;
    for (int i = 0; i < m; i++) {
      const int a = 1 + i + (m + 1) * j, b = a + 1, c = a + m + 1, d = c + 1;
      int *t = &o->triIdx[3 * ++nt];
      t[0] = a, t[1] = b, t[2] = d;
      t = &o->triIdx[3 * ++nt];
      t[0] = a, t[1] = d, t[2] = c;
    }
  }
  o->nbrTri = o->maxTri = nt;
  o->triRef = (int *)calloc((size_t)nt + 1, sizeof(int));
  return nt;
}

}  // namespace

int main(int argc, char **argv) {
  const int nTri = argc > 1 ? atoi(argv[1]) : 5000000;

  zub_object *o = nullptr;
  zub_NewInterface(&o);
  const int m = (int)std::sqrt(nTri / 2.0);
  const int nt = buildStrips(o, m);
  ZubInt_Status st{};
  double t0 = now();
  zubBenchQuietly([&] { zub_SetRefAsConnectedComponents2D(o, 1, &st); });
  const double dt = now() - t0;
  int maxRef = 0;
  for (int e = 1; e <= nt; e++)
    if (o->triRef[e] > maxRef) maxRef = o->triRef[e];
  fprintf(stderr, "components %d triangles -> %d components in %.2f s: %.2f million triangles/s\n", nt, maxRef, dt,
          nt / dt / 1e6);
  zub_FreeInterface(&o);
  return 0;
}
