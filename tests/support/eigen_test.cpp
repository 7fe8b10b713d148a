// Eigen decompositions, metric intersection, the dsyev wrappers and the skyline Cholesky:
// hand-computed cases, and residual checks (M v = lambda v, orthonormality) on random matrices.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/support.h"

namespace {

// Component of a unit vector lying on a diagonal, about 0.7071, shared by the expected
// eigenvectors below.
const double r2 = 1 / std::sqrt(2.0);

// The length of want decides how many entries of got are read, so got must hold at least that
// many. A tol of 0 demands exact equality, which several tests use to show that a value was set or
// left alone rather than computed approximately.
void ExpectNear(const double *got, std::initializer_list<double> want, double tol,
                const std::string &what) {
  int k = 0;
  for (double w : want) {
    EXPECT_NEAR(got[k], w, tol) << what << " [" << k << "]";
    k++;
  }
}

// M v for a stored symmetric 3x3 matrix.
void Apply3(const double m[6], const double v[3], double out[3]) {
  // Storage is the upper triangle row by row: m00, m01, m02, m11, m12, m22. Entries below the
  // diagonal are read from their mirror image, so {4, 1, 0.5, 3, 0.2, 2} has the last row 0.5,
  // 0.2, 2.
  out[0] = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
  out[1] = m[1] * v[0] + m[3] * v[1] + m[4] * v[2];
  out[2] = m[2] * v[0] + m[4] * v[1] + m[5] * v[2];
}

// Rows of vec are orthonormal unit eigenvectors of m for the eigenvalues val.
void ExpectEigenDecomposition(const double m[6], const double val[3], const double vec[9],
                              double tol, const std::string &what) {
  double scale = 0;
  // The residual grows with the matrix entries, so its tolerance is taken relative to the largest
  // one. The dot products below compare unit vectors and use tol as it is. The order of the
  // eigenvalues is not checked, which lets solvers with different orders share this helper.
  for (int i = 0; i < 6; i++) scale = std::max(scale, std::fabs(m[i]));
  for (int k = 0; k < 3; k++) {
    double mv[3];
    Apply3(m, vec + 3 * k, mv);
    for (int a = 0; a < 3; a++)
      EXPECT_NEAR(mv[a], val[k] * vec[3 * k + a], tol * scale) << what << " row " << k;
    // Running l over all rows covers unit length (k == l) as well as orthogonality.
    for (int l = 0; l < 3; l++) {
      double dot = 0;
      for (int a = 0; a < 3; a++) dot += vec[3 * k + a] * vec[3 * l + a];
      EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, tol) << what << " rows " << k << "," << l;
    }
  }
}

// Equal seeds repeat the same sequence, so a failing matrix can be reproduced by running the test
// again.
std::vector<std::array<double, 6>> RandomSymmetric(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> e(-20, 20);
  std::vector<std::array<double, 6>> out;
  for (int i = 0; i < n; i++) {
    double s = std::ldexp(1.0, e(rng));  // magnitudes from 1e-6 to 1e6
    // One factor s scales all six entries: the size varies widely between matrices, not inside
    // one. The braces also fix the draws in left-to-right order.
    out.push_back({s * u(rng), s * u(rng), s * u(rng), s * u(rng), s * u(rng), s * u(rng)});
  }
  return out;
}

}  // namespace

// ---- 2x2 --------------------------------------------------------------------------------------

TEST(Eigen2, SymmetricCases) {
  // m holds {m00, m01, m11}, and vec holds one eigenvector per row. For {2, 1, 2}, the row (r2,
  // -r2) maps to (r2, -r2), hence the value 1, and (-r2, -r2) maps to three times itself. Values
  // come in order of magnitude, so {1, 0, -2} gives 1 then -2; for 1 and -1 the positive one is
  // first. Status 2 marks a null matrix, which includes entries near 1e-301, and a multiple of the
  // identity returns the identity as vectors.
  struct Case {
    double m[3];
    int status;
    double val[2], vec[4];
  } cases[] = {
      {{0, 0, 0}, 2, {0, 0}, {1, 0, 0, 1}},
      {{1e-301, -1e-302, 5e-301}, 2, {0, 0}, {1, 0, 0, 1}},
      {{3, 0, 3}, 1, {3, 3}, {1, 0, 0, 1}},
      {{-5, 0, -5}, 1, {-5, -5}, {1, 0, 0, 1}},
      {{2, 1, 2}, 1, {1, 3}, {r2, -r2, -r2, -r2}},
      {{2, 0, 1}, 1, {1, 2}, {0, 1, 1, 0}},
      {{1, 0, -2}, 1, {1, -2}, {1, 0, 0, -1}},
      {{0, 1, 0}, 1, {1, -1}, {-r2, -r2, r2, -r2}},
  };
  for (const Case &c : cases) {
    double val[2], vec[4];
    std::string what = std::to_string(c.m[0]) + "," + std::to_string(c.m[1]) + "," + std::to_string(c.m[2]);
    EXPECT_EQ(mtxEigen2(c.m, val, vec), c.status) << what;
    ExpectNear(val, {c.val[0], c.val[1]}, 1e-14, what);
    // Signs are compared too, so an eigenvector returned with the opposite sign fails here even
    // though it is mathematically valid.
    ExpectNear(vec, {c.vec[0], c.vec[1], c.vec[2], c.vec[3]}, 1e-14, what);
  }
}

TEST(Eigen2, PositiveDefiniteMetricsGiveSymmetricVectorArray) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1, 1), pos(0.01, 1);
  for (int i = 0; i < 200; i++) {
    // M = R diag(l1, l2) R^T with a rotation R.
    double th = u(rng) * 3.14159, c = std::cos(th), s = std::sin(th), l1 = pos(rng), l2 = pos(rng) * 100;
    // l1 is drawn from 0.01 to 1 and l2 from 1 to 100, which keeps the eigenvalues apart. This
    // matters because a multiple of the identity returns vectors {1, 0, 0, 1}, for which vec[0] ==
    // -vec[3] does not hold.
    double m[3] = {c * c * l1 + s * s * l2, c * s * (l1 - l2), s * s * l1 + c * c * l2};
    double val[2], vec[4];
    ASSERT_EQ(mtxEigen2(m, val, vec), 1);
    EXPECT_LE(std::fabs(val[0]), std::fabs(val[1]));
    // Exact comparison is intended: with this layout the array reads the same by rows and by
    // columns.
    EXPECT_EQ(vec[1], vec[2]);  // (-y, x) then (x, y)
    EXPECT_EQ(vec[0], -vec[3]);
    for (int k = 0; k < 2; k++) {
      double x = vec[2 * k], y = vec[2 * k + 1];
      // The tolerance follows l2, the larger eigenvalue, since rounding errors scale with it.
      EXPECT_NEAR(m[0] * x + m[1] * y, val[k] * x, 1e-12 * l2);
      EXPECT_NEAR(m[1] * x + m[2] * y, val[k] * y, 1e-12 * l2);
    }
    EXPECT_NEAR(std::min(val[0], val[1]), std::min(l1, l2), 1e-12 * l2);
  }
}

TEST(Eigen2, GeneralMatrixCases) {
  // Here n lists all four entries, and the status differs from mtxEigen2: 0 means two distinct
  // eigenvalues, 1 a double one, 2 a null matrix. The same matrix [[2, 1], [1, 2]] gives status 1
  // there and 0 here, with the first vector's sign reversed. For {1, 1, 0, 1} the identity is
  // returned although only one eigenvector direction exists, so status 1 does not promise
  // eigenvectors.
  struct Case {
    double n[4];
    int status;
    double val[2], vec[4];
  } cases[] = {
      {{4, 0, 0, 0.25}, 0, {0.25, 4}, {0, 1, 1, 0}},
      {{2, 1, 1, 2}, 0, {1, 3}, {-r2, r2, r2, r2}},
      {{1, 1, 0, 1}, 1, {1, 1}, {1, 0, 0, 1}},  // not diagonalisable
      {{0, 0, 0, 0}, 2, {0, 0}, {1, 0, 0, 1}},
  };
  for (const Case &c : cases) {
    double val[2], vec[4];
    EXPECT_EQ(mtxEigenMat2(c.n, val, vec), c.status);
    ExpectNear(val, {c.val[0], c.val[1]}, 1e-14, "values");
    ExpectNear(vec, {c.vec[0], c.vec[1], c.vec[2], c.vec[3]}, 1e-14, "vectors");
  }
}

TEST(Eigen2, ComplexEigenvaluesAreAnErrorNotAnExit) {
  // A quarter turn has trace 0 and determinant 1, so its characteristic polynomial x^2 + 1 has no
  // real root. The outputs start at 7 to reveal any write, and the message is expected on stdout,
  // unlike the stderr messages tested further down.
  const double rotation[4] = {0, -1, 1, 0};
  double val[2] = {7, 7}, vec[4] = {7, 7, 7, 7};
  testing::internal::CaptureStdout();
  int status = mtxEigenMat2(rotation, val, vec);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, -1);
  EXPECT_NE(out.find("  ## ERROR: N is always diag in IR => dd = "), std::string::npos);
  EXPECT_NE(out.find("  For matrix = ["), std::string::npos);
  EXPECT_EQ(val[0], 7);  // nothing written
}

// ---- 3x3 ---------------------------------------------------------------------------------------

TEST(Eigen3, QLOnDiagonalMatricesKeepsTheOrder) {
  // The QL solver does not sort: diag(2, 1, 1) keeps the order 2, 1, 1, while the analytic solver
  // returns 1, 1, 2 for the same matrix. Callers that need an order must sort, moving the rows of
  // vec along with the values.
  struct Case {
    double m[6], val[3];
  } cases[] = {{{1, 0, 0, 2, 0, 3}, {1, 2, 3}}, {{2, 0, 0, 1, 0, 1}, {2, 1, 1}}};
  for (const Case &c : cases) {
    double val[3], vec[9];
    EXPECT_EQ(mtxQLEigen3(c.m, val, vec), 1);
    ExpectNear(val, {c.val[0], c.val[1], c.val[2]}, 0, "values");
    ExpectNear(vec, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, "vectors");
  }
}

TEST(Eigen3, TridiagonalisationIsASimilarity) {
  // Q^T T Q = M with Q the reflection and T tridiagonal (d on the diagonal, e beside it).
  for (const auto &m : RandomSymmetric(50, 9)) {
    double Q[9], d[3], e[2];
    mtxTridiagonalize3(m.data(), Q, d, e);
    // The two zero corners are the point of the reduction: the product below can only restore M if
    // the m02 term was really moved into Q, d and e.
    const double T[9] = {d[0], e[0], 0, e[0], d[1], e[1], 0, e[1], d[2]};
    const double M[9] = {m[0], m[1], m[2], m[1], m[3], m[4], m[2], m[4], m[5]};
    double scale = 0;
    for (double x : m) scale = std::max(scale, std::fabs(x));
    for (int i = 0; i < 3; i++)
      for (int j = 0; j < 3; j++) {
        // Entry (i, j) of Q^T T Q, with Q stored by rows; the first factor is indexed [k][i]
        // because of the transpose.
        double s = 0;
        for (int k = 0; k < 3; k++)
          for (int l = 0; l < 3; l++) s += Q[k * 3 + i] * T[k * 3 + l] * Q[l * 3 + j];
        EXPECT_NEAR(s, M[i * 3 + j], 1e-13 * scale);
      }
  }
}

// All three solvers must return 1 and pass the same residual check. The analytic one is held to
// 1e-6 instead of 1e-12, so code that depends on tight residuals should not be switched to it on
// the strength of this test.
TEST(Eigen3, SolversDecomposeRandomSymmetricMatrices) {
  for (const auto &m : RandomSymmetric(300, 1)) {
    double val[3], vec[9];
    ASSERT_EQ(mtxQLEigen3(m.data(), val, vec), 1);
    ExpectEigenDecomposition(m.data(), val, vec, 1e-12, "QL");
    ASSERT_EQ(mtxEigen3(m.data(), val, vec), 1);
    ExpectEigenDecomposition(m.data(), val, vec, 1e-12, "entry point");
    ASSERT_EQ(mtxNORAXEigen3(m.data(), val, vec), 1);
    ExpectEigenDecomposition(m.data(), val, vec, 1e-6, "analytic");
  }
}

TEST(Eigen3, NullAndSingularMatrices) {
  for (const auto &m : {std::array<double, 6>{0, 0, 0, 0, 0, 0},
                        std::array<double, 6>{1e-101, -3e-101, 0, 2e-101, 0, 1e-105}}) {
    // The values start at 9, so exact zeros prove they were written. Entries around 1e-101 count
    // as null, and the status is still 1, whereas mtxEigen2 reports a null matrix with 2.
    double val[3] = {9, 9, 9}, vec[9];
    EXPECT_EQ(mtxEigen3(m.data(), val, vec), 1);
    ExpectNear(val, {0, 0, 0}, 0, "null values");
    ExpectNear(vec, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, "null vectors");
    EXPECT_EQ(mtxNORAXEigen3(m.data(), val, vec), 1);
    ExpectNear(vec, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0, "null vectors");
  }
  // A rank-one matrix has a zero determinant: the entry point still decomposes it.
  const double ones[6] = {1, 1, 1, 1, 1, 1};
  double val[3], vec[9];
  EXPECT_EQ(mtxEigen3(ones, val, vec), 1);
  // The eigenvalues are 3 along (1, 1, 1) and a double 0. Any orthonormal pair in the plane across
  // that direction is valid, so residuals are checked instead of fixed vectors.
  ExpectEigenDecomposition(ones, val, vec, 1e-12, "rank one");
}

TEST(Eigen3, AnalyticSolverCases) {
  const double r3 = 1 / std::sqrt(3.0), r6 = 1 / std::sqrt(6.0);
  // Values are expected in increasing order, with the signs of the vectors fixed as well. In the
  // all-ones case (r6, r6, -2 r6) sums to zero, hence the value 0, and its squared length is 1/6 +
  // 1/6 + 4/6 = 1.
  struct Case {
    double m[6], val[3], vec[9];
  } cases[] = {
      {{2, 0, 0, 2, 0, 2}, {2, 2, 2}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {{2, 0, 0, 1, 0, 1}, {1, 1, 2}, {0, 0, -1, 0, 1, 0, 1, 0, 0}},
      {{1, 1, 1, 1, 1, 1}, {0, 0, 3}, {r6, r6, -2 * r6, -r2, r2, 0, r3, r3, r3}},
      {{1, 0, 0, 2, 0, 0}, {0, 1, 2}, {0, 0, 1, -1, 0, 0, 0, -1, 0}},
  };
  for (const Case &c : cases) {
    double val[3], vec[9];
    EXPECT_EQ(mtxNORAXEigen3(c.m, val, vec), 1);
    ExpectNear(val, {c.val[0], c.val[1], c.val[2]}, 1e-14, "values");
    ExpectNear(vec, {c.vec[0], c.vec[1], c.vec[2], c.vec[3], c.vec[4], c.vec[5], c.vec[6],
                     c.vec[7], c.vec[8]},
               1e-14, "vectors");
  }
  // Three distinct eigenvalues in increasing order; the rows agree with the QL solver's up to sign.
  const double m[6] = {4, 1, 0.5, 3, 0.2, 2};
  double val[3], vec[9], qval[3], qvec[9];
  EXPECT_EQ(mtxNORAXEigen3(m, val, vec), 1);
  // A quick check of the constants: they add up to 9, the trace 4 + 3 + 2.
  ExpectNear(val, {1.8800869, 2.3983430, 4.7215701}, 1e-7, "values");
  ASSERT_EQ(mtxQLEigen3(m, qval, qvec), 1);
  for (int k = 0; k < 3; k++) {
    // The QL values may come in another order, so each row is paired with the QL row of the
    // closest eigenvalue. The pairing is unambiguous because the eigenvalues lie at least 0.5
    // apart.
    int q = int(std::min_element(qval, qval + 3, [&](double a, double b) {
                  return std::fabs(a - val[k]) < std::fabs(b - val[k]);
                }) - qval);
    double dot = 0;
    for (int a = 0; a < 3; a++) dot += vec[3 * k + a] * qvec[3 * q + a];
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-12);
  }
}

TEST(Eigen3, CubicRootCases) {
  // a, b, c are the coefficients of x^3 + a x^2 + b x + c: (x - 1)(x - 2)(x - 3) gives -6, 11, -6.
  // Type 1 means three distinct roots, 2 a double root and 3 a triple one. With type 2 the double
  // root takes the first two places even when it is the larger, as in {1, 1, 0}.
  struct Case {
    double a, b, c;
    int type;
    double roots[3];
  } cases[] = {
      {-6, 11, -6, 1, {1, 2, 3}},
      {-4, 5, -2, 2, {1, 1, 2}},
      {-2, 1, 0, 2, {1, 1, 0}},
      {-3, 3, -1, 3, {1, 1, 1}},
      {0, -1, 0, 1, {-1, 0, 1}},
  };
  for (const Case &c : cases) {
    double roots[3];
    EXPECT_EQ(mtxCubicRoots(roots, c.a, c.b, c.c), c.type) << c.a << " " << c.b << " " << c.c;
    ExpectNear(roots, {c.roots[0], c.roots[1], c.roots[2]}, 1e-9, "roots");
  }
}

TEST(Eigen3, CubicRootFailuresWarnAndReturnTypeZero) {
  // Each cubic has a single real root: x(x^2 + 1), (x - 0.5)(x^2 + x + 0.5) and (x - 3)(x^2 +
  // 0.01). The three take different failure paths, told apart only by the warning, since the type
  // is 0 for each.
  struct Case {
    double a, b, c;
    const char *warning;
  } cases[] = {
      {0, 1, 0, "\n  ## WARNING Newton : No real roots !\n"},
      {0.5, 0, -0.25, "\n  ## WARNING Newton : Only one real root !\n"},
      {-3, 0.01, -0.03, "\n  ## WARNING Newton : we haven't converged in 100 iterations !\n"},
  };
  for (const Case &c : cases) {
    double roots[3];
    testing::internal::CaptureStderr();
    int type = mtxCubicRoots(roots, c.a, c.b, c.c);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(type, 0);
    // rfind with position 0 tests for a prefix, so text after the warning is accepted.
    EXPECT_EQ(err.rfind(c.warning, 0), 0u) << err;
  }
}

TEST(Eigen3, WrongRootTypeIsReportedNotFatal) {
  // Type 4 lies outside the types 1 to 3 that mtxCubicRoots returns above. The call must come back
  // with 0 and leave vec at its initial 5s.
  const double m[6] = {1, 0, 0, 1, 0, 1}, val[3] = {1, 1, 1};
  double vec[9] = {5, 5, 5, 5, 5, 5, 5, 5, 5};
  testing::internal::CaptureStderr();
  EXPECT_EQ(mtxGetEigVec3(4, m, val, vec), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "  ## ERROR: WRONG TYPE OF EIGENVALUES.\n");
  EXPECT_EQ(vec[0], 5);
}

// ---- metric intersection ---------------------------------------------------------------------

TEST(MetricIntersection, BothFormsOnHandComputedCases) {
  // Status 1 means the first metric is the result, 2 the second, and 3 a newly combined one; the
  // old form returns 1 for each of these. For {1, 0, 1} and {4, 0, 0.25} the axes are shared and
  // the larger value wins on each: max(1, 4) = 4 and max(1, 0.25) = 1. The last case returns
  // status 3 although the result equals the first metric, so 3 does not imply that the result
  // differs from both inputs.
  struct Case {
    double m1[3], m2[3];
    int status, oldStatus;
    double result[3];
  } cases[] = {
      {{1, 0, 1}, {4, 0, 0.25}, 3, 1, {4, 0, 1}},
      {{1, 0, 1}, {2, 0, 2}, 2, 1, {2, 0, 2}},
      {{2, 0, 2}, {1, 0, 1}, 1, 1, {2, 0, 2}},
      {{1, 0, 1}, {1, 0, 1}, 1, 1, {1, 0, 1}},
      {{2, 1, 2}, {1, 0, 3}, 3, 1, {2.0669467, 0.6889822, 3.4449112}},
      {{1, 0, 1}, {1, 0, -1}, 3, 1, {1, 0, 1}},
  };
  for (const Case &c : cases) {
    double r[3], o[3];
    EXPECT_EQ(mtxMetIntersection2(c.m1, c.m2, r), c.status);
    EXPECT_EQ(metIntersectionOld(c.m1, c.m2, o), c.oldStatus);
    ExpectNear(r, {c.result[0], c.result[1], c.result[2]}, 1e-7, "new form");
    ExpectNear(o, {c.result[0], c.result[1], c.result[2]}, 1e-7, "old form");
  }
  // The result may be one of the inputs.
  double m1[3] = {1, 0, 1};
  const double m2[3] = {4, 0, 0.25};
  // Passing m1 as input and output requires the function to finish reading an input before it
  // overwrites it.
  EXPECT_EQ(mtxMetIntersection2(m1, m2, m1), 3);
  ExpectNear(m1, {4, 0, 1}, 1e-14, "in place");
}

TEST(MetricIntersection, IsTheLargerMetricInEveryDirection) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(-1, 1), pos(0.1, 10);
  // Builds a rotated metric with eigenvalues between 0.1 and 10. The generator is captured by
  // reference, so successive calls give different metrics.
  auto metric = [&](double out[3]) {
    double th = u(rng) * 3.2, c = std::cos(th), s = std::sin(th), l1 = pos(rng), l2 = pos(rng);
    out[0] = c * c * l1 + s * s * l2;
    out[1] = c * s * (l1 - l2);
    out[2] = s * s * l1 + c * c * l2;
  };
  auto form = [](const double m[3], double x, double y) {
    // The off-diagonal term is stored once but occurs twice in the quadratic form, hence the
    // factor 2.
    return m[0] * x * x + 2 * m[1] * x * y + m[2] * y * y;
  };
  for (int i = 0; i < 200; i++) {
    double a[3], b[3], r[3];
    metric(a);
    metric(b);
    // Statuses 1, 2 and 3 are all successes; 0 is the refusal.
    ASSERT_GE(mtxMetIntersection2(a, b, r), 1);
    // It contains both ellipses: its form is at least both forms in every direction.
    for (int k = 0; k < 64; k++) {
      // 64 steps of 0.0981748 radians make one full turn.
      double x = std::cos(k * 0.0981748), y = std::sin(k * 0.0981748);
      double f = form(r, x, y);
      // The result can equal an input's form in some directions, so a small relative slack absorbs
      // rounding.
      EXPECT_GE(f, form(a, x, y) * (1 - 1e-9));
      EXPECT_GE(f, form(b, x, y) * (1 - 1e-9));
    }
    double o[3];
    ASSERT_EQ(metIntersectionOld(a, b, o), 1);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(o[k], r[k], 1e-8 * (1 + std::fabs(r[k])));
  }
}

TEST(MetricIntersection, DegenerateFirstMetricIsRefusedWithItsMessage) {
  // Only the first metric is tiny, and both forms refuse it with status 0, leaving r at 7. Their
  // messages differ in wording and severity, so they are matched separately, up to the point where
  // the matrix values begin.
  const double m1[3] = {1e-60, 0, 1e-60}, m2[3] = {1, 0, 1};
  double r[3] = {7, 7, 7};
  testing::internal::CaptureStderr();
  EXPECT_EQ(mtxMetIntersection2(m1, m2, r), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("\n  ## WARNING simReduction : A huge metric is treated !\n\t M = [", 0), 0u);
  EXPECT_EQ(r[0], 7);
  testing::internal::CaptureStderr();
  EXPECT_EQ(metIntersectionOld(m1, m2, r), 0);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("\n  ## ERROR simReduction : A non positive metric is treated !\n\t M = [", 0),
            0u);
  EXPECT_EQ(r[0], 7);
  // A vanishing second metric leaves the first one whole, its off-diagonal term included.
  const double a[3] = {2, 1, 2}, tiny[3] = {1e-305, 0, 1e-305};
  // Position matters: a vanishing second metric is no error but returns the first one exactly,
  // with status 1.
  EXPECT_EQ(mtxMetIntersection2(a, tiny, r), 1);
  ExpectNear(r, {2, 1, 2}, 0, "vanishing m2");
}

// ---- dsyev wrappers ----------------------------------------------------------------------------

TEST(DenseEigen, LapackWrappersGiveAscendingValuesAndUnitColumns) {
  // These wrappers return 0 on success, where the solvers above return 1. The vectors are stored
  // column after column, so for the 2x2 case v[1] is the second component of the first vector.
  // Magnitudes are compared because the sign of an eigenvector is arbitrary.
  const double sym2[3] = {4, 0, 1};
  double w[3], v[9];
  ASSERT_EQ(eigen2(sym2, w, v), 0);
  ExpectNear(w, {1, 4}, 1e-14, "eigen2 values");
  EXPECT_NEAR(std::fabs(v[1]), 1.0, 1e-14);  // column 1 along the second axis
  EXPECT_NEAR(std::fabs(v[2]), 1.0, 1e-14);  // column 2 along the first axis

  const double identity[6] = {1, 0, 0, 1, 0, 1};
  ASSERT_EQ(eigen3(identity, w, v), 0);
  // Any orthonormal basis fits the identity, so only the values are checked.
  ExpectNear(w, {1, 1, 1}, 1e-14, "eigen3 identity");

  for (const auto &m : RandomSymmetric(50, 4)) {
    ASSERT_EQ(eigen3(m.data(), w, v), 0);
    EXPECT_LE(w[0], w[1]);
    EXPECT_LE(w[1], w[2]);
    // Column k starts at v[3k], exactly where row k starts in a row-wise array, so the copy keeps
    // every index and only the reading changes.
    double rows[9];  // columns of v as rows
    for (int k = 0; k < 3; k++)
      for (int a = 0; a < 3; a++) rows[3 * k + a] = v[3 * k + a];
    ExpectEigenDecomposition(m.data(), w, rows, 1e-12, "eigen3");
  }
}

// ---- skyline Cholesky ---------------------------------------------------------------------------

TEST(Skyline, FactorsAndSolvesTheTwoByTwoCase) {
  // iprof[j] counts the stored entries of column j, ending at the diagonal, and a holds these
  // columns one after another. So {4, 2, 5} is [[4, 2], [2, 5]], with U11 = 2, U12 = 2/2 = 1 and
  // U22 = sqrt(5 - 1) = 2. For b = (6, 7), forward substitution gives (3, 2) and back substitution
  // gives (1, 1). The factorisation overwrites a, and dpstrs expects that factor.
  const int n = 2, m = 1, iprof[2] = {1, 2}, nrhs = 1, ldb = 2;
  double a[3] = {4, 2, 5}, b[2] = {6, 7};
  int info = -9;
  dpstrf(&n, &m, iprof, a, &info);
  EXPECT_EQ(info, 0);
  ExpectNear(a, {2, 1, 2}, 0, "factor");
  dpstrs(&n, &m, iprof, &nrhs, a, b, &ldb, &info);
  EXPECT_EQ(info, 0);
  ExpectNear(b, {1, 1}, 0, "solution");
}

TEST(Skyline, DiagonalProfileTakesSquareRootsAndStopsAtNonPositivePivot) {
  const int n = 4, m = 1, iprof[4] = {1, 1, 1, 1};
  double a[4] = {4, 9, 16, 25};
  int info;
  dpstrf(&n, &m, iprof, a, &info);
  EXPECT_EQ(info, 0);
  ExpectNear(a, {2, 3, 4, 5}, 0, "roots");
  double bad[4] = {4, 9, -1, 25};
  dpstrf(&n, &m, iprof, bad, &info);
  // A positive info is the failing row counted from 1. Earlier pivots already hold their roots,
  // while the failing one and those after it keep their values. A zero pivot is refused like a
  // negative one.
  EXPECT_EQ(info, 3);
  ExpectNear(bad, {2, 3, -1, 25}, 0, "stopped at row 3");
  double zero[4] = {0, 9, 1, 1};
  dpstrf(&n, &m, iprof, zero, &info);
  EXPECT_EQ(info, 1);
  EXPECT_EQ(zero[0], 0);
}

TEST(Skyline, FailureLeavesEarlierRowsCompleteAndLaterEntriesUntouched) {
  // Full profile A = [[4,2,2,1],[2,5,3,1],[2,3,2,1],[1,1,1,9]]: by hand U11 = 2, U12 = 1,
  // U13 = 1, U14 = 0.5, U22 = 2, U23 = 1, U24 = 0.25; pivot 3 is 2 - 1 - 1 = 0.
  const int n = 4, m = 1, iprof[4] = {1, 2, 3, 4};
  // The last column shows that work proceeds by rows: its first two entries have become U14 = 0.5
  // and U24 = (1 - 0.5)/2 = 0.25 before row 3 fails, while its 1 and 9 are untouched. The failing
  // pivot holds its reduced value 0, not the original 2.
  double a[10] = {4, 2, 5, 2, 3, 2, 1, 1, 1, 9};
  int info;
  dpstrf(&n, &m, iprof, a, &info);
  EXPECT_EQ(info, 3);
  ExpectNear(a, {2, 1, 2, 1, 1, 0, 0.5, 0.25, 1, 9}, 1e-15, "partial factor");
}

TEST(Skyline, SolvesRandomBandedSystems) {
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> h(1, 6);
  // ldb is larger than n, so code that steps between right-hand sides by n instead of ldb gives
  // wrong answers.
  const int n = 40, m = 1, nrhs = 2, ldb = 45;
  std::vector<int> iprof(n);
  // Capping at j + 1 keeps a column from reaching above the first row.
  for (int j = 0; j < n; j++) iprof[j] = std::min(j + 1, h(rng));
  // Dense symmetric A, diagonally dominant within the profile.
  std::vector<double> A(n * n, 0.0);
  for (int j = 0; j < n; j++)
    for (int r = j - iprof[j] + 1; r < j; r++) A[r * n + j] = A[j * n + r] = u(rng);
  for (int j = 0; j < n; j++) {
    // The diagonal is still zero here, so s sums only the off-diagonal magnitudes. Setting it to s
    // + 1 makes A strictly dominant with a positive diagonal, hence positive definite, and no
    // pivot can fail.
    double s = 0;
    for (int k = 0; k < n; k++) s += std::fabs(A[j * n + k]);
    A[j * n + j] = s + 1;
  }
  // Packs each column from its first stored row down to the diagonal, the order the skyline
  // routines read.
  std::vector<double> a;
  for (int j = 0; j < n; j++)
    for (int r = j - iprof[j] + 1; r <= j; r++) a.push_back(A[r * n + j]);
  // x is the known solution. b is formed from the dense A, so the check does not depend on the
  // skyline storage, and dpstrs then replaces b with the computed solution.
  std::vector<double> x(ldb * nrhs, 0.0), b(ldb * nrhs, 0.0);
  for (int k = 0; k < nrhs; k++)
    for (int i = 0; i < n; i++) x[k * ldb + i] = u(rng);
  for (int k = 0; k < nrhs; k++)
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++) b[k * ldb + i] += A[i * n + j] * x[k * ldb + j];
  int info;
  dpstrf(&n, &m, iprof.data(), a.data(), &info);
  ASSERT_EQ(info, 0);
  dpstrs(&n, &m, iprof.data(), &nrhs, a.data(), b.data(), &ldb, &info);
  ASSERT_EQ(info, 0);
  for (int k = 0; k < nrhs; k++)
    for (int i = 0; i < n; i++) EXPECT_NEAR(b[k * ldb + i], x[k * ldb + i], 1e-13);
}

TEST(Skyline, ArgumentChecks) {
  const int iprof[2] = {1, 2};
  const double a[3] = {4, 2, 5};
  // strf and strs are the expected info of the two routines. A negative code gives the position of
  // the refused argument: -4 is nrhs and -7 is ldb in the dpstrs call. ldb must be at least 1 even
  // when n is 0, so {0, 1, 1, 0} is refused and {0, 1, 1, 1} is accepted. A zero n, m or nrhs is
  // otherwise a successful no-op.
  struct Case {
    int n, m, nrhs, ldb, strf, strs;
  } cases[] = {
      {-1, 1, 1, 2, -1, -1}, {2, -1, 1, 2, -2, -2}, {2, 1, -1, 2, 0, -4},
      {2, 1, 1, 1, 0, -7},   {0, 1, 1, 0, 0, -7},   {0, 1, 1, 1, 0, 0},
      {2, 0, 1, 2, 0, 0},    {2, 1, 0, 2, 0, 0},
  };
  for (const Case &c : cases) {
    double aa[3] = {4, 2, 5}, bb[2] = {6, 7};
    // Starting from 99 shows that info is written even when the call has nothing to do.
    int info = 99;
    // Skip the factorisation for cases that would change a (checked only for no-ops).
    if (c.strf != 0 || c.n == 0 || c.m == 0) {
      dpstrf(&c.n, &c.m, iprof, aa, &info);
      EXPECT_EQ(info, c.strf);
      ExpectNear(aa, {4, 2, 5}, 0, "a unchanged");
    }
    info = 99;
    dpstrs(&c.n, &c.m, iprof, &c.nrhs, a, bb, &c.ldb, &info);
    EXPECT_EQ(info, c.strs) << c.n << " " << c.m << " " << c.nrhs << " " << c.ldb;
    ExpectNear(bb, {6, 7}, 0, "b unchanged");
  }
}
