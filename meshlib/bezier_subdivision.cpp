// Subdivision of the single-precision Bezier control values of an edge, triangle or
// quadrilateral into sub-elements of the same degree. Results are malloc'ed, sub-element after
// sub-element, each in the parent's lattice layout; the caller frees them.
#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

float *noSubdivision(float **out) {
  *out = nullptr;
  printf("no subdivision\n");
  return nullptr;
}

double binom(int n, int k) {
  double b = 1;
  for (int i = 1; i <= k; i++) b = b * (n - k + i) / i;
  return b;
}
double power(double x, int n) {
  double p = 1;
  for (int i = 0; i < n; i++) p *= x;
  return p;
}

// Blossom f(X^m0, Y^m1, Z^m2) of the triangle control values c of degree d = m0 + m1 + m2, the
// points given by their weights on the corners I, J, K: every way of spreading each point's
// multiplicity over the corners, with its multinomial weight. A sub-triangle with corners
// (X, Y, Z) has the blossom at (i, j, k) as its control value at node (i, j, k).
float blossom(const float *c, int d, const double (*pts)[3], const int *mult) {
  double sum = 0;
  for (int a0 = 0; a0 <= mult[0]; a0++)
    for (int a1 = 0; a1 <= mult[0] - a0; a1++) {
      const int a2 = mult[0] - a0 - a1;
      const double wa = binom(mult[0], a0) * binom(mult[0] - a0, a1) * power(pts[0][0], a0) *
                        power(pts[0][1], a1) * power(pts[0][2], a2);
      if (wa == 0) continue;
      for (int b0 = 0; b0 <= mult[1]; b0++)
        for (int b1 = 0; b1 <= mult[1] - b0; b1++) {
          const int b2 = mult[1] - b0 - b1;
          const double wb = wa * binom(mult[1], b0) * binom(mult[1] - b0, b1) * power(pts[1][0], b0) *
                            power(pts[1][1], b1) * power(pts[1][2], b2);
          if (wb == 0) continue;
          for (int e0 = 0; e0 <= mult[2]; e0++)
            for (int e1 = 0; e1 <= mult[2] - e0; e1++) {
              const int e2 = mult[2] - e0 - e1;
              const double we = wb * binom(mult[2], e0) * binom(mult[2] - e0, e1) * power(pts[2][0], e0) *
                                power(pts[2][1], e1) * power(pts[2][2], e2);
              if (we == 0) continue;
              sum += we * c[posTri(d, a0 + b0 + e0, a1 + b1 + e1, a2 + b2 + e2)];
            }
        }
    }
  return (float)sum;
}

// Sub-triangles with the given corners (three points each, in the slots I, J, K).
float *triangles(const float *c, int d, const double (*corners)[3][3], int count) {
  const int N = (d + 1) * (d + 2) / 2;
  float *res = (float *)malloc(sizeof(float) * (size_t)count * N);
  if (!res) return nullptr;
  for (int q = 0; q < count; q++)
    for (int i = 0; i <= d; i++)
      for (int j = 0; j <= d - i; j++) {
        const int m[3] = {i, j, d - i - j};
        res[q * N + posTri(d, m[0], m[1], m[2])] = blossom(c, d, corners[q], m);
      }
  return res;
}

}  // namespace

void zub_SubdivideEdge(const float *c, float **out, int d, float s, float t) {
  if (d <= 0) {
    noSubdivision(out);
    return;
  }
  // Sub-edge 0: the first value of each de Casteljau level; sub-edge 1: the last ones, reversed.
  float *res = (float *)malloc(sizeof(float) * 2 * (size_t)(d + 1));
  *out = res;
  if (!res) return;
  std::vector<float> b(c, c + d + 1);
  res[0] = b[0];
  res[2 * d + 1] = b[d];
  for (int r = 1; r <= d; r++) {
    for (int m = 0; m <= d - r; m++) {
      const float x = s * b[m], y = t * b[m + 1];
      b[m] = x + y;
    }
    res[r] = b[0];
    res[2 * d + 1 - r] = b[d - r];
  }
}

void zub_SubdivideTriangle3(const float *c, float **out, int d, float u, float v, float w) {
  if (d <= 0) {
    noSubdivision(out);
    return;
  }
  const double P[3] = {u, v, w}, I[3] = {1, 0, 0}, J[3] = {0, 1, 0}, K[3] = {0, 0, 1};
  double corners[3][3][3];
  for (int k = 0; k < 3; k++) {
    corners[0][0][k] = P[k], corners[0][1][k] = J[k], corners[0][2][k] = K[k];
    corners[1][0][k] = I[k], corners[1][1][k] = P[k], corners[1][2][k] = K[k];
    corners[2][0][k] = I[k], corners[2][1][k] = J[k], corners[2][2][k] = P[k];
  }
  *out = triangles(c, d, corners, 3);
}

void zub_SubdivideTriangle4(const float *c, float **out, int d, float u, float v, float w) {
  const float g = u / (u + v), b = v / (v + w), a = u / (u + w);
  if (d <= 0) {
    noSubdivision(out);
    return;
  }
  const double Mij[3] = {g, (float)(1.0 - g), 0}, Mjk[3] = {0, b, (float)(1.0 - b)},
               Mik[3] = {a, 0, (float)(1.0 - a)};
  const double I[3] = {1, 0, 0}, J[3] = {0, 1, 0}, K[3] = {0, 0, 1};
  const double *sets[4][3] = {{I, Mij, Mik}, {Mij, J, Mjk}, {Mik, Mjk, K}, {Mjk, Mik, Mij}};
  double corners[4][3][3];
  for (int q = 0; q < 4; q++)
    for (int s = 0; s < 3; s++)
      for (int k = 0; k < 3; k++) corners[q][s][k] = sets[q][s][k];
  *out = triangles(c, d, corners, 4);
}

void zub_SubdivideTriangle(int count, const float *c, float **out, int d, float u, float v, float w) {
  for (float x : {u, v, w})
    if ((double)x < 1e-6 || (double)x > 0.999999) {
      printf(" unproper input arguments u, v, w for triangle subdivision");
      return;
    }
  if (count == 3)
    zub_SubdivideTriangle3(c, out, d, u, v, w);
  else if (count == 4)
    zub_SubdivideTriangle4(c, out, d, u, v, w);
  else
    printf(" subdvision in %d of a HO triangle not implemented\n", count);
}

void zub_SubdivideQuad(const float *c, float **out, int d, float u, float v) {
  if (d <= 0) {
    noSubdivision(out);
    return;
  }
  const int n = d + 1;
  float *res = (float *)malloc(sizeof(float) * 4 * (size_t)n * n);
  *out = res;
  if (!res) return;
  // First along the second index, then along the first.
  std::vector<float> first((size_t)n * 2 * n), line(n);
  for (int i = 0; i < n; i++) {
    float *half = nullptr;
    zub_SubdivideEdge(c + i * n, &half, d, v, 1.0f - v);
    if (!half) continue;
    for (int k = 0; k < 2 * n; k++) first[(size_t)i * 2 * n + k] = half[k];
    free(half);
  }
  for (int h = 0; h < 2; h++)
    for (int j = 0; j < n; j++) {
      for (int i = 0; i < n; i++) line[i] = first[(size_t)i * 2 * n + h * n + j];
      float *half = nullptr;
      zub_SubdivideEdge(line.data(), &half, d, u, 1.0f - u);
      if (!half) continue;
      for (int i = 0; i < n; i++) {
        res[(2 * h) * n * n + posQua(d, i, j)] = half[i];
        res[(2 * h + 1) * n * n + posQua(d, i, j)] = half[n + i];
      }
      free(half);
    }
}
