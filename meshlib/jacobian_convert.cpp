// Pyramids as hexahedra collapsed onto their apex, and the degree raising of the triangle part
// of prism jacobian coefficients.
#include <cstdio>
#include <vector>

#include "meshlib/meshlib.h"

// Takes the (p-k+1)^2 Bezier coefficients of each pyramid layer k and degree-raises them in both
// directions until the layer has the (p+1)^2 a hexahedron needs. The ncomp components are
// interleaved per node in both arrays.
void zub_Pyr2Hex(int p, int ncomp, const double *pyr, const int *pyrNodeMap, double *hex, const int *hexNodeMap) {
  if (!pyr || !hex) {
    fprintf(stderr, "#ERROR Pyr2Hex : please provide already allocated arrays\n");
    return;
  }
  // One layer at a time, raised out of place in two grids of (p+1)^2 values per component.
  thread_local std::vector<double> q, r;  // per thread: called once per element by the loops
  q.resize((size_t)(p + 1) * (p + 1) * ncomp);
  r.resize(q.size());
  const int m1 = p + 1;
  for (int k = p; k >= 0; k--) {
    // With p = 2, layer 0 already has degree 2 and is copied unraised, while apex layer 2 holds
    // one value that two raises spread over all 9 nodes.
    int m = p - k;
    for (int i = 0; i <= m; i++)
      for (int j = 0; j <= m; j++)
        for (int c = 0; c < ncomp; c++)
          q[((size_t)i * m1 + j) * ncomp + c] = pyr[(size_t)pyrNodeMap[posPyr(p, i, j, k)] * ncomp + c];
    for (; m < p; m++) {
      const int cc = m + 1;
      for (int a = 0; a <= cc; a++)
        for (int b = 0; b <= cc; b++) {
          const double al = (double)a / cc, be = (double)b / cc;
          for (int c = 0; c < ncomp; c++) {
            double s = 0;
            auto at = [&](int x, int y) { return q[((size_t)x * m1 + y) * ncomp + c]; };
            // The four weights sum to 1, and the guards keep reads inside the old grid: from
            // degree 1 to 2, a = 1 averages rows 0 and 1.
            if (a >= 1 && b >= 1) s += al * be * at(a - 1, b - 1);
            if (a <= m && b >= 1) s += (1 - al) * be * at(a, b - 1);
            if (a >= 1 && b <= m) s += al * (1 - be) * at(a - 1, b);
            if (a <= m && b <= m) s += (1 - al) * (1 - be) * at(a, b);
            r[((size_t)a * m1 + b) * ncomp + c] = s;
          }
        }
      q.swap(r);
    }
    for (int i = 0; i <= p; i++)
      for (int j = 0; j <= p; j++)
        for (int c = 0; c < ncomp; c++)
          hex[(size_t)hexNodeMap[posHex(p, i, j, k)] * ncomp + c] = q[((size_t)i * m1 + j) * ncomp + c];
  }
}

// The arrays must not overlap, since out is cleared before in is read.
void zub_JacPriDegUniformization(int p, const double *in, double *out) {
  const int n = 3 * p - 1, nt = 3 * p - 2;
  // Triangle nodes times layers: p = 1 gives n = 2 and 6 * 3 = 18.
  const int size = (n + 1) * (n + 1) * (n + 2) / 2;
  for (int i = 0; i < size; i++) out[i] = 0;
  for (int l = 0; l <= n; l++)
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n - i; j++) {
        const int k = n - i - j;
        double &o = out[posPri(n, i, j, k, l)];
        // A skipped term would have weight zero and index -1.
        if (i > 0) o += ((double)i / n) * in[posMultiDegPri(nt, n, i - 1, j, k, l)];
        if (j > 0) o += ((double)j / n) * in[posMultiDegPri(nt, n, i, j - 1, k, l)];
        if (k > 0) o += ((double)k / n) * in[posMultiDegPri(nt, n, i, j, k - 1, l)];
      }
}
