// Bezier subdivision: every sub-element, evaluated at a point, equals the parent evaluated at
// the image of that point (direct Bernstein sums in double precision).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

// The reference side of both tests is built from closed formulas, with no recursion to share
// errors with the code under test. tgamma(n + 1) is n!, so binom(4, 2) is 24 / (2 * 2) = 6; bern,
// edgeValue and quaValue rest on it.
double binom(int n, int k) { return std::tgamma(n + 1.0) / (std::tgamma(k + 1.0) * std::tgamma(n - k + 1.0)); }
// std::pow(0, 0) is 1, so x = 0 and x = 1 give exactly the first and last coefficient and the end
// points need no special case.
double bern(int n, int i, double x) { return binom(n, i) * std::pow(x, i) * std::pow(1 - x, n - i); }
double edgeValue(const float *c, int d, double x) {
  double s = 0;
  for (int m = 0; m <= d; m++) s += c[m] * bern(d, m, x);
  return s;
}
// Weights are d! / (i! j! k!) times the powers of l. l must sum to 1 for the result to be a point
// of the element, and posTri decides where coefficient (i, j, k) is stored.
double triValue(const float *c, int d, const double *l) {
  double s = 0;
  for (int i = 0; i <= d; i++)
    for (int j = 0; j <= d - i; j++) {
      const int k = d - i - j;
      s += c[posTri(d, i, j, k)] * std::tgamma(d + 1.0) / (std::tgamma(i + 1.0) * std::tgamma(j + 1.0) * std::tgamma(k + 1.0)) *
           std::pow(l[0], i) * std::pow(l[1], j) * std::pow(l[2], k);
    }
  return s;
}
double quaValue(const float *c, int d, double x, double y) {
  double s = 0;
  for (int i = 0; i <= d; i++)
    for (int j = 0; j <= d; j++) s += c[posQua(d, i, j)] * bern(d, i, x) * bern(d, j, y);
  return s;
}
std::vector<float> randomValues(int n, std::mt19937 &rng) {
  std::uniform_real_distribution<float> v(-1, 1);
  std::vector<float> c(n);
  for (float &x : c) x = v(rng);
  return c;
}

TEST(HoevalSubdivision, SubEdgesAndSubQuadrilateralsEqualTheParentAtMappedPoints) {
  std::mt19937 rng(5);
  for (int d = 1; d <= 6; d++) {
    std::vector<float> c = randomValues(d + 1, rng);
    const float t = 0.3f;
    float *sub = nullptr;
    // The weights belong to the two ends in order: at degree 1 the split value is 0.7 * c[0] + 0.3
    // * c[1], which is the parent at 0.3. The first d + 1 results therefore cover [0, t] and the
    // next d + 1 cover [t, 1].
    zub_SubdivideEdge(c.data(), &sub, d, 1 - t, t);
    ASSERT_NE(sub, nullptr);
    for (double x : {0.0, 0.37, 1.0}) {
      EXPECT_NEAR(edgeValue(sub, d, x), edgeValue(c.data(), d, x * t), 1e-5) << d;
      EXPECT_NEAR(edgeValue(sub + d + 1, d, x), edgeValue(c.data(), d, t + x * (1 - t)), 1e-5) << d;
    }
    free(sub);
    std::vector<float> q = randomValues((d + 1) * (d + 1), rng);
    const float u = 0.6f, v = 0.25f;  // first index split at 1 - u, second at 1 - v
    zub_SubdivideQuad(q.data(), &sub, d, u, v);
    ASSERT_NE(sub, nullptr);
    const int n = (d + 1) * (d + 1);
    for (int a = 0; a < 2; a++)
      for (int b = 0; b < 2; b++) {
        const double x = 0.4, y = 0.7;
        // b selects the half in the first index and a the half in the second, so the pieces lie in
        // the order 2 * a + b. For a = 1, b = 0 the point (0.4, 0.7) maps to (0.16, 0.925).
        const double px = b == 0 ? x * (1 - u) : (1 - u) + x * u;
        const double py = a == 0 ? y * (1 - v) : (1 - v) + y * v;
        EXPECT_NEAR(quaValue(sub + (2 * a + b) * n, d, x, y), quaValue(q.data(), d, px, py), 1e-5) << d;
      }
    free(sub);
  }
  float *sub = nullptr;
  const float lin[2] = {1, 3};
  // The weights sum to 1.1 and the split value is 2.3: nothing is normalised. It is stored twice,
  // as the end of the first piece and the start of the second.
  zub_SubdivideEdge(lin, &sub, 1, 0.5f, 0.6f);  // weights used unchanged
  EXPECT_FLOAT_EQ(sub[1], 0.5f * 1 + 0.6f * 3);
  EXPECT_FLOAT_EQ(sub[2], sub[1]);
  free(sub);
}

TEST(HoevalSubdivision, SubTrianglesEqualTheParentAtMappedPoints) {
  std::mt19937 rng(9);
  const double I[3] = {1, 0, 0}, J[3] = {0, 1, 0}, K[3] = {0, 0, 1};
  for (int d = 1; d <= 6; d++) {
    std::vector<float> c = randomValues((d + 1) * (d + 2) / 2, rng);
    const float u = 0.2f, v = 0.5f, w = 0.3f;
    for (int count : {3, 4}) {
      float *sub = nullptr;
      zub_SubdivideTriangle(count, c.data(), &sub, d, u, v, w);
      ASSERT_NE(sub, nullptr);
      const double P[3] = {u, v, w};
      // Each edge point uses only the two weights of its edge, rescaled to sum to 1. The quotients
      // are formed from float operands before they are widened.
      const double g = (double)(u / (u + v)), b = (double)(v / (v + w)), a = (double)(u / (u + w));
      const double Mij[3] = {g, 1 - g, 0}, Mjk[3] = {0, b, 1 - b}, Mik[3] = {a, 0, 1 - a};
      // Sub-triangle q keeps the parent's corners except corner q, which becomes P.
      const double *three[3][3] = {{P, J, K}, {I, P, K}, {I, J, P}};
      // Three corner triangles come first, then the middle one, whose corners each lie opposite I,
      // J and K. The corner order matters, because l is applied to the corners in turn.
      const double *four[4][3] = {{I, Mij, Mik}, {Mij, J, Mjk}, {Mik, Mjk, K}, {Mjk, Mik, Mij}};
      const int N = (d + 1) * (d + 2) / 2;
      for (int q = 0; q < count; q++) {
        const double *const *corner = count == 3 ? three[q] : four[q];
        const double l[3] = {0.2, 0.45, 0.35};
        double x[3];
        // For count 3 and q = 0, l maps to 0.2 * P + 0.45 * J + 0.35 * K = (0.04, 0.55, 0.41).
        for (int k = 0; k < 3; k++) x[k] = l[0] * corner[0][k] + l[1] * corner[1][k] + l[2] * corner[2][k];
        EXPECT_NEAR(triValue(sub + q * N, d, l), triValue(c.data(), d, x), 2e-5) << count << " " << q << " " << d;
      }
      free(sub);
    }
  }
}

TEST(HoevalSubdivision, RefusalsAreReported) {
  const float c[3] = {1, 2, 3};
  // sub starts out pointing at c so that a change is visible: the refused edge call resets it to
  // null, while the two refused triangle calls leave it as it was.
  float *sub = (float *)c;
  testing::internal::CaptureStdout();
  zub_SubdivideEdge(c, &sub, 0, 0.5f, 0.5f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "no subdivision\n");
  EXPECT_EQ(sub, nullptr);
  sub = (float *)c;
  testing::internal::CaptureStdout();
  zub_SubdivideTriangle(4, c, &sub, 1, 1e-6f, 0.5f, 0.5f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " unproper input arguments u, v, w for triangle subdivision");
  EXPECT_EQ(sub, c);
  testing::internal::CaptureStdout();
  zub_SubdivideTriangle(5, c, &sub, 1, 0.3f, 0.3f, 0.4f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " subdvision in 5 of a HO triangle not implemented\n");
  EXPECT_EQ(sub, c);
}

}  // namespace
