// Value of a Bernstein polynomial at one reference point by repeated linear interpolation.
// The scratch is thread-local heap storage, two levels at a time: the parallel jacobian loops
// call these from worker threads whose stacks must not hold (n+1)^5 doubles.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "meshlib/meshlib.h"

namespace {
thread_local std::vector<double> tScratchA, tScratchB;

double *scratch(std::vector<double> &v, size_t n) {
  if (v.size() < n) v.resize(n);
  return v.data();
}
int triSize(int n) { return (n + 1) * (n + 2) / 2; }
int tetSize(int n) { return (n + 1) * (n + 2) * (n + 3) / 6; }

// One direction of a tensor array reduced in place: level r keeps indices 0..n-r, ascending,
// so entry f+1 is still of the previous level when entry f reads it.
void reduceLine(double *c, int n, int stride, double u) {
  for (int r = 1; r <= n; r++)
    for (int f = 0; f <= n - r; f++) c[f * stride] = (1 - u) * c[f * stride] + u * c[(f + 1) * stride];
}
}  // namespace

double zub_EvaluateJacOnQuadrilateral(const double *coef, int n, double u, double v) {
  const int m = n + 1;
  double *c = scratch(tScratchA, (size_t)m * m);
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) c[i * m + j] = coef[posQua(n, i, j)];
  for (int j = 0; j <= n; j++) reduceLine(c + j, n, m, u);
  reduceLine(c, n, 1, v);
  return c[0];
}

double zub_EvaluateJacOnHexahedron(const double *coef, int n, double u, double v, double w) {
  const int m = n + 1;
  double *c = scratch(tScratchA, (size_t)m * m * m);
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++)
      for (int k = 0; k <= n; k++) c[(i * m + j) * m + k] = coef[posHex(n, i, j, k)];
  for (int j = 0; j <= n; j++)
    for (int k = 0; k <= n; k++) reduceLine(c + j * m + k, n, m * m, u);
  for (int k = 0; k <= n; k++) reduceLine(c + k, n, m, v);
  reduceLine(c, n, 1, w);
  return c[0];
}

double zub_EvaluateJacOnTriangle(const double *coef, int n, double u, double v, double w) {
  const double sum = u + v + w;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateJacOnTrinagle : u = %f, v = %f, w = %f \n", u, v, w);
    printf("ERROR u + v + w = %f \n", sum);
    printf("ERROR u + v + w should be equal to 1 \n");
    exit(1);
  }
  double *prev = scratch(tScratchA, (size_t)triSize(n)), *next = scratch(tScratchB, (size_t)triSize(n));
  for (int i = 0; i < triSize(n); i++) prev[i] = coef[i];
  for (int r = 1; r <= n; r++) {
    const int q = n - r;
    for (int i = 0; i <= q; i++)
      for (int j = 0; j <= q - i; j++) {
        const int k = q - i - j;
        next[posTri(q, i, j, k)] = u * prev[posTri(q + 1, i + 1, j, k)] + v * prev[posTri(q + 1, i, j + 1, k)] +
                                   w * prev[posTri(q + 1, i, j, k + 1)];
      }
    std::swap(prev, next);
  }
  return prev[0];
}

double zub_EvaluateJacOnTetrahedron(const double *coef, int n, double u, double v, double w, double t) {
  const double sum = u + v + w + t;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateJacOnTetrahedra : u = %f, v = %f, w = %f, t = %f \n", u, v, w, t);
    printf("ERROR u + v + w + t = %f \n", sum);
    printf("ERROR u + v + w + t should be equal to 1 \n");
    exit(1);
  }
  double *prev = scratch(tScratchA, (size_t)tetSize(n)), *next = scratch(tScratchB, (size_t)tetSize(n));
  for (int i = 0; i < tetSize(n); i++) prev[i] = coef[i];
  for (int r = 1; r <= n; r++) {
    const int q = n - r;
    for (int i = 0; i <= q; i++)
      for (int j = 0; j <= q - i; j++)
        for (int k = 0; k <= q - i - j; k++) {
          const int l = q - i - j - k;
          next[posTet(q, i, j, k, l)] =
              u * prev[posTet(q + 1, i + 1, j, k, l)] + v * prev[posTet(q + 1, i, j + 1, k, l)] +
              w * prev[posTet(q + 1, i, j, k + 1, l)] + t * prev[posTet(q + 1, i, j, k, l + 1)];
        }
    std::swap(prev, next);
  }
  return prev[0];
}

double zub_EvaluateJacOnPrism(const double *coef, int n, double u1, double u2, double u3, double t) {
  const double sum = u1 + u2 + u3;
  if (fabs(sum - 1) > 1e-4) {
    printf("ERROR zub_EvaluateJacOnPrism : u1 = %f, u2 = %f, u3 = %f \n", u1, u2, u3);
    printf("ERROR u1 + u2 + u3 = %f \n", sum);
    printf("ERROR u1 + u2 + u3 should be equal to 1 \n");
    exit(1);
  }
  // Layer l of each level is held at l * triSize(n); the triangle reduction runs per layer.
  const size_t layer = (size_t)triSize(n);
  double *prev = scratch(tScratchA, layer * (n + 1)), *next = scratch(tScratchB, layer * (n + 1));
  for (int l = 0; l <= n; l++)
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n - i; j++) {
        const int k = n - i - j;
        prev[l * layer + posTri(n, i, j, k)] = coef[posPri(n, i, j, k, l)];
      }
  for (int r = 1; r <= n; r++) {
    const int q = n - r;
    for (int l = 0; l <= n; l++)
      for (int i = 0; i <= q; i++)
        for (int j = 0; j <= q - i; j++) {
          const int k = q - i - j;
          const double *p = prev + l * layer;
          next[l * layer + posTri(q, i, j, k)] = u1 * p[posTri(q + 1, i + 1, j, k)] +
                                                 u2 * p[posTri(q + 1, i, j + 1, k)] +
                                                 u3 * p[posTri(q + 1, i, j, k + 1)];
        }
    std::swap(prev, next);
  }
  double *val = next;  // free buffer now
  for (int l = 0; l <= n; l++) val[l] = prev[l * layer];
  reduceLine(val, n, 1, t);
  return val[0];
}
