// Tessellation of boundary polygons (zub_CreateTessellationPolygons, mode 1) on 1,200,000
// polygons of 4 to 8 vertices laid on a plane, a third each of squares (their fan holds), L
// shapes (one fan triangle turns back: the fan from another corner) and combs (no fan holds:
// ear clipping), at sizes 1 and 1e-6. Best of 3 runs.
//   bench_meshlib_polygons [polygons]
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "tet_grid.h"

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 1200000;
  static const double shapes[3][8][2] = {
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
      {{2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}},
      {{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}};
  static const int sizes[3] = {4, 6, 8};
  for (double scale : {1.0, 1e-6}) {
    std::vector<double> crd(3, 0.0);
    std::vector<int> hdr(2, 0), ver(1, 0);
    for (int p = 0; p < n; p++) {
      const int s = p % 3;
      const double x0 = 4.0 * (p % 1000), y0 = 4.0 * (p / 1000);
      hdr.push_back((int)ver.size());
      hdr.push_back(1 + s);
      for (int k = 0; k < sizes[s]; k++) {
        crd.insert(crd.end(), {scale * (x0 + shapes[s][k][0]), scale * (y0 + shapes[s][k][1]), 0.0});
        ver.push_back((int)crd.size() / 3 - 1);
      }
    }
    KmfPolyhedralStructure pol{};
    pol.NmbBndHdr = n;
    pol.BndHdrTab = (int(*)[2])hdr.data();
    pol.NmbBndVer = (int)ver.size() - 1;
    pol.BndVerTab = ver.data();
    double best = 1e30;
    int triangles = 0;
    for (int r = 0; r < 3; r++) {
      int nTri = 0, *triVer = nullptr, *flags = nullptr, *parents = nullptr;
      double *triCrd = nullptr, *normals = nullptr;
      const double t0 = zubBenchSeconds();
      zub_CreateTessellationPolygons(&pol, 1, crd.data(), &nTri, &triVer, &triCrd, &flags, &parents, &normals, 0,
                                     nullptr, nullptr);
      const double t = zubBenchSeconds() - t0;
      if (t < best) best = t;
      triangles = nTri;
      for (void* q : {(void*)triVer, (void*)flags, (void*)parents, (void*)triCrd, (void*)normals}) std::free(q);
    }
    std::printf("scale %g: %d polygons, %d triangles, tessellation %.4f s (%.1f M polygons/s)\n", scale, n, triangles,
                best, n / best / 1e6);
  }
  return 0;
}
