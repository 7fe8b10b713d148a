// Shape quality of degree-1 tetrahedra, Euclidean or in a metric field: 1 for the regular
// tetrahedron, growing as the shape degrades; 0 for a volume term at or below an absolute
// threshold (flat, inverted or tiny elements).
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"

namespace {
// Scores a tetrahedron by c0 * S^1.5 / D, where S is the sum of its six squared edge lengths and D
// is six times its signed volume. The constant makes a regular element 1: with edge 1, S = 6 and D
// = 0.7071, and 6 * 2.4495 / 20.785 / 0.7071 = 1. The metric form measures S and D in the mean of
// the four vertex metrics. zub_ComputeQualityTet picks one form for the whole mesh, hands the
// scores to zub_SetValues and prints the edge extremes.
double c0() { return 1.0 / (6.0 * sqrt(12.0)); }

void edges(const double *crd, double *a, double *b, double *c) {
  for (int i = 0; i < 3; i++) a[i] = crd[3 + i] - crd[i], b[i] = crd[6 + i] - crd[i], c[i] = crd[9 + i] - crd[i];
}
// Triple product c . (a x b), negative when the element is inverted. The unit corner tetrahedron
// gives 1, for a volume of 1/6.
double sixVolume(const double *a, const double *b, const double *c) {
  return c[0] * (a[1] * b[2] - a[2] * b[1]) + c[1] * (a[2] * b[0] - a[0] * b[2]) + c[2] * (a[0] * b[1] - a[1] * b[0]);
}
void sub(const double *x, const double *y, double *r) {
  for (int i = 0; i < 3; i++) r[i] = x[i] - y[i];
}
double dot(const double *x) { return x[0] * x[0] + x[1] * x[1] + x[2] * x[2]; }
// Squared length of e, with no root taken. m holds the upper triangle by rows, xx xy xz yy yz zz,
// so m[3] is yy and m[2] is xz.
double metricLength(const double *m, const double *e) {
  return m[0] * e[0] * e[0] + 2 * m[1] * e[0] * e[1] + m[3] * e[1] * e[1] + 2 * m[2] * e[0] * e[2] +
         2 * m[4] * e[1] * e[2] + m[5] * e[2] * e[2];
}
}  // namespace

double zub_ComputeQualityTet_1(const double *crd) {
  double a[3], b[3], c[3], ba[3], ca[3], cb[3];
  edges(crd, a, b, c);
  const double D = sixVolume(a, b, c);
  sub(b, a, ba), sub(c, a, ca), sub(c, b, cb);
  const double S = dot(a) + dot(b) + dot(ba) + dot(c) + dot(ca) + dot(cb);
  // A NaN volume also fails this test and gives 0. The bound ignores scale: a regular element of
  // edge 1e-4 has D = 7.07e-13 and gets 0.
  if (D > 1e-12) return (c0() * S) * sqrt(S) / D;
  printf("volume almost zero, need to set a quality \n");
  return 0;
}

double zub_ComputeQualityTet_met(const double *crd, const double *met) {
  double m[6];
  for (int i = 0; i < 6; i++) {
    m[i] = 0;
    for (int v = 0; v < 4; v++) m[i] += met[6 * v + i] / 4;
  }
  const double det = m[0] * (m[3] * m[5] - m[4] * m[4]) - m[1] * (m[1] * m[5] - m[2] * m[4]) +
                     m[2] * (m[1] * m[4] - m[2] * m[3]);
  double a[3], b[3], c[3], ba[3], ca[3], cb[3];
  edges(crd, a, b, c);
  // The absolute value covers the determinant alone, so an inverted element keeps its negative
  // sign and falls to 0 below.
  const double V = sqrt(fabs(det)) * sixVolume(a, b, c);
  sub(b, a, ba), sub(c, a, ca), sub(c, b, cb);
  const double S = metricLength(m, a) + metricLength(m, b) + metricLength(m, ba) + metricLength(m, c) +
                   metricLength(m, ca) + metricLength(m, cb);
  if (V > 1e-12) return (c0() * S) * sqrt(fabs(S)) / V;
  printf("volume almost zero, need to set a quality \n");
  return 0;
}

void zub_ComputeQualityTet(zub_object *obj, double **quality) {
  ZubInt_Status status;
  int n = 0;
  // Cleared first, so that an early return leaves the caller a null.
  if (quality) *quality = nullptr;
  if (!obj || !quality) return;
  zub_GetNumberOfEntities(obj, 8, &n, &status);
  // Slot 0 stays unset, since elements count from 1. The array is not freed here: the caller gets
  // it through *quality.
  double *q = (double *)malloc(sizeof(double) * ((size_t)n + 1));
  if (!q) return;
  *quality = q;
  // Only a per-vertex metric is used: a metric stored per tetrahedron has no vertex values to
  // average, so the tetrahedra are then measured in the Euclidean metric.
  const double *met = nullptr;
  int nbrEnt, kind, ite, deg, nbrNod;
  double tim;
  const double *vs = zub_GetSolutionsArray(obj, 100, 1, &nbrEnt, &kind, &ite, &tim, &deg, &nbrNod, &status);
  // In 2-D a kind 3 field has three values per vertex, while the loop below reads six.
  if (vs && kind == 3 && obj->dim != 2) met = vs;
  printf("\n Computation of quality of tetrahedra \n");
  if (met)
    printf("  The metric is used to compute the quality \n");
  else
    printf("  There is no metric. Lengths, areas and volumes are used to compute the quality\n");
  double minLen = INFINITY, maxLen = -INFINITY;
  int minVer[2] = {0, 0}, maxVer[2] = {0, 0};
  static const int kEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  for (int i = 1; i <= n; i++) {
    const int *v = obj->tetIdx + 4 * (size_t)i;
    double crd[12], m[24];
    for (int k = 0; k < 4; k++)
      for (int c = 0; c < 3; c++) crd[3 * k + c] = obj->verCrd[3 * (size_t)v[k] + c];
    if (met) {
      for (int k = 0; k < 4; k++)
        for (int c = 0; c < 6; c++) m[6 * k + c] = met[6 * (size_t)v[k] + c];
      q[i] = zub_ComputeQualityTet_met(crd, m);
    } else {
      q[i] = zub_ComputeQualityTet_1(crd);
    }
    // Lengths here are Euclidean even when the metric is in use. The strict comparisons keep the
    // first edge found among equal ones.
    for (const auto &e : kEdges) {
      double d[3];
      sub(crd + 3 * e[1], crd + 3 * e[0], d);
      const double len = sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      if (len < minLen) minLen = len, minVer[0] = v[e[0]], minVer[1] = v[e[1]];
      if (len > maxLen) maxLen = len, maxVer[0] = v[e[0]], maxVer[1] = v[e[1]];
    }
  }
  zub_SetValues(obj, 8, q, &status);
  printf("  Length minimal edge %15.7e [%12d %12d] \n", minLen, minVer[0], minVer[1]);
  printf("  Length maximal edge %15.7e [%12d %12d] \n", maxLen, maxVer[0], maxVer[1]);
}
