// Jacobian term tables, control coefficients, evaluation and conversions, checked against a
// brute-force determinant of the element map (finite differences of the Bernstein map) and
// against direct Bernstein sums.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

// Doubles hold these factorials exactly for the small degrees used here, and 0 and 1 both give 1.
double fact(int n) { return n <= 1 ? 1.0 : n * fact(n - 1); }
// Needs 0 <= r <= n. Outside that range fact returns 1 for a negative argument, so the result
// would not be the zero one might expect: binom(2, 3) gives 1/3.
double binom(int n, int r) { return fact(n) / (fact(r) * fact(n - r)); }
// std::pow(0, 0) is 1, so the end points x = 0 and x = 1 need no special case.
double bern(int n, int i, double x) { return binom(n, i) * std::pow(x, i) * std::pow(1 - x, n - i); }
// Triangle (3 weights) or tetrahedron (4 weights) Bernstein polynomial.
double bernSimplex(const int *m, const double *lam, int c) {
  // The degree is not passed in; it is the sum of the multi-index. For (1, 1, 0) that is n = 2,
  // and the result is 2!/(1! 1! 0!) = 2 times lam[0] lam[1].
  int n = 0;
  double v = 1, den = 1;
  for (int i = 0; i < c; i++) n += m[i], v *= std::pow(lam[i], m[i]), den *= fact(m[i]);
  return fact(n) / den * v;
}

// Indexed by the ZUB_JAC_ family value, so the order of the entries must follow the numbering of
// those constants.
const int kLat[5] = {ZUB_LAT_TRI, ZUB_LAT_QUA, ZUB_LAT_TET, ZUB_LAT_PRI, ZUB_LAT_HEX};

// Basis of an element lattice row m of degree p at reference point x (u, v, w).
double elementBasis(int fam, int p, const int *m, const double *x) {
  (void)p;
  // The first barycentric weight is the dependent one, 1 minus the others. referenceElement and
  // coefficientSum rely on the same convention, so all three must change together.
  switch (fam) {
    case ZUB_JAC_TRI: {
      const double lam[3] = {1 - x[0] - x[1], x[0], x[1]};
      return bernSimplex(m, lam, 3);
    }
    case ZUB_JAC_QUA: return bern(p, m[0], x[0]) * bern(p, m[1], x[1]);
    case ZUB_JAC_TET: {
      const double lam[4] = {1 - x[0] - x[1] - x[2], x[0], x[1], x[2]};
      return bernSimplex(m, lam, 4);
    }
    // A prism row has four entries: three for the triangle and then the layer index m[3], which
    // uses x[2].
    case ZUB_JAC_PRI: {
      const double lam[3] = {1 - x[0] - x[1], x[0], x[1]};
      return bernSimplex(m, lam, 3) * bern(p, m[3], x[2]);
    }
    default: return bern(p, m[0], x[0]) * bern(p, m[1], x[1]) * bern(p, m[2], x[2]);
  }
}

// Point of the Bezier map of an element (control points in node order).
void mapPoint(int fam, int p, const std::vector<double> &ctrl, const double *x, double *out) {
  // Row k of the lattice is the multi-index of node k, so it pairs directly with the control point
  // at ctrl[3 * k] without a node map.
  const int lat = kLat[fam], w = zub_LatticeWidth(lat), n = zub_LatticeSize(lat, p);
  const int *rows = zub_LatticeRows(lat, p);
  out[0] = out[1] = out[2] = 0;
  for (int k = 0; k < n; k++) {
    const double b = elementBasis(fam, p, rows + k * w, x);
    for (int c = 0; c < 3; c++) out[c] += b * ctrl[3 * k + c];
  }
}

// Brute-force jacobian: central differences of the map.
double bruteJacobian(int fam, int p, const std::vector<double> &ctrl, const double *x) {
  // The truncation error of a central difference falls with h squared while rounding grows as 1/h.
  // At 1e-5 both stay well below the 1e-7 tolerance of the comparison that uses this.
  const double h = 1e-5;
  // Planar families have two reference directions, and their determinant reads only the x and y
  // components of the map.
  const int dims = (fam == ZUB_JAC_TRI || fam == ZUB_JAC_QUA) ? 2 : 3;
  // J[d][c] is the derivative of component c along reference direction d.
  double J[3][3];
  for (int d = 0; d < dims; d++) {
    double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]}, a[3], b[3];
    xp[d] += h, xm[d] -= h;
    mapPoint(fam, p, ctrl, xp, a);
    mapPoint(fam, p, ctrl, xm, b);
    for (int c = 0; c < 3; c++) J[d][c] = (a[c] - b[c]) / (2 * h);
  }
  if (dims == 2) return J[0][0] * J[1][1] - J[0][1] * J[1][0];
  // Expansion along the third row. The sign matters: a mirrored element must give a negative
  // value.
  return J[2][0] * (J[0][1] * J[1][2] - J[0][2] * J[1][1]) + J[2][1] * (J[0][2] * J[1][0] - J[0][0] * J[1][2]) +
         J[2][2] * (J[0][0] * J[1][1] - J[0][1] * J[1][0]);
}

// sum c(g) B(g) at x, directly, over the coefficient lattice of the family (prism: mixed).
double coefficientSum(int fam, int p, const std::vector<double> &coef, const double *x) {
  double s = 0;
  if (fam == ZUB_JAC_TRI) {
    // Each of the two derivatives of a degree-p simplex map has degree p - 1, so their product has
    // degree 2p - 2.
    const int n = 2 * p - 2;
    const double lam[3] = {1 - x[0] - x[1], x[0], x[1]};
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n - i; j++) {
        const int g[3] = {i, j, n - i - j};
        s += coef[posTri(n, i, j, n - i - j)] * bernSimplex(g, lam, 3);
      }
  } else if (fam == ZUB_JAC_QUA) {
    // On a quadrilateral a derivative lowers the degree only in its own direction, so each
    // direction collects (p - 1) + p = 2p - 1.
    const int n = 2 * p - 1;
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n; j++) s += coef[posQua(n, i, j)] * bern(n, i, x[0]) * bern(n, j, x[1]);
  } else if (fam == ZUB_JAC_TET) {
    // Three derivatives of degree p - 1 multiply to degree 3p - 3.
    const int n = 3 * p - 3;
    const double lam[4] = {1 - x[0] - x[1] - x[2], x[0], x[1], x[2]};
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n - i; j++)
        for (int k = 0; k <= n - i - j; k++) {
          const int g[4] = {i, j, k, n - i - j - k};
          s += coef[posTet(n, g[0], g[1], g[2], g[3])] * bernSimplex(g, lam, 4);
        }
  } else if (fam == ZUB_JAC_PRI) {
    // The two in-plane derivatives lower the triangle degree and the third does not: 2(p - 1) + p
    // = 3p - 2. Along the layers only one of the three factors is lowered, giving 3p - 1. This
    // mixed degree is why prisms use posMultiDegPri.
    const int nt = 3 * p - 2, nl = 3 * p - 1;
    const double lam[3] = {1 - x[0] - x[1], x[0], x[1]};
    for (int i = 0; i <= nt; i++)
      for (int j = 0; j <= nt - i; j++)
        for (int l = 0; l <= nl; l++) {
          const int g[3] = {i, j, nt - i - j};
          s += coef[posMultiDegPri(nt, nl, i, j, g[2], l)] * bernSimplex(g, lam, 3) * bern(nl, l, x[2]);
        }
  } else {
    // In each direction one factor of the three is differentiated, so the degree is (p - 1) + p +
    // p = 3p - 1.
    const int n = 3 * p - 1;
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n; j++)
        for (int k = 0; k <= n; k++)
          s += coef[posHex(n, i, j, k)] * bern(n, i, x[0]) * bern(n, j, x[1]) * bern(n, k, x[2]);
  }
  return s;
}

// These are the lattice sizes for the degrees used in coefficientSum and must stay in step with
// them. For a prism of degree 2 the triangle has degree 4 and the layers degree 5: 15 * 6 = 90
// coefficients. The divisions are exact because they follow products of two or three consecutive
// integers.
int coefCount(int fam, int p) {
  switch (fam) {
    case ZUB_JAC_TRI: return (2 * p - 1) * (2 * p) / 2;
    case ZUB_JAC_QUA: return 4 * p * p;
    case ZUB_JAC_TET: return (3 * p - 2) * (3 * p - 1) * (3 * p) / 6;
    case ZUB_JAC_PRI: return (3 * p - 1) * (3 * p) / 2 * 3 * p;
    default: return 27 * p * p * p;
  }
}

std::vector<double> coefficients(int fam, int p, const std::vector<double> &ctrl) {
  // The table pointer is used unchecked, so p must be a degree that has a table: triangles and
  // tetrahedra start at 2.
  const JacobianTermTable *t = zub_GetJacobianTermTable(fam, p);
  std::vector<double> c(coefCount(fam, p), 0.0);
  // The five functions take the same argument list, so one generic lambda passes the table to
  // whichever is chosen.
  auto call = [&](auto fn) {
    fn(p, c.data(), ctrl.data(), t->diffPairs, t->pairCombos, t->termCount, t->terms, t->weights, t->nodeMap);
  };
  switch (fam) {
    case ZUB_JAC_TRI: call(zub_ComputeTriangleControlCoefficients); break;
    case ZUB_JAC_QUA: call(zub_ComputeQuadControlCoefficients); break;
    case ZUB_JAC_TET: call(zub_ComputeTetraControlCoefficients); break;
    case ZUB_JAC_PRI: call(zub_ComputePrismControlCoefficients); break;
    default: call(zub_ComputeHexaControlCoefficients); break;
  }
  return c;
}

// Control points of the undistorted reference element: lattice row m of degree p at m/p,
// x along the first reference direction (simplices: barycentric component 2).
std::vector<double> referenceElement(int fam, int p) {
  const int lat = kLat[fam], w = zub_LatticeWidth(lat), n = zub_LatticeSize(lat, p);
  const int *rows = zub_LatticeRows(lat, p);
  std::vector<double> ctrl(3 * n, 0.0);
  for (int k = 0; k < n; k++) {
    const int *m = rows + k * w;
    // Barycentric component 0 belongs to the corner at the origin, so the coordinates of a simplex
    // start at component 1. A degree-2 triangle row (0, 1, 1) lands at (0.5, 0.5).
    const int off = (fam == ZUB_JAC_TRI || fam == ZUB_JAC_TET) ? 1 : 0;
    const int dims = (fam == ZUB_JAC_TRI || fam == ZUB_JAC_QUA) ? 2 : 3;
    // For planar families the z coordinate keeps its initial zero.
    for (int c = 0; c < dims; c++) ctrl[3 * k + c] = (double)m[c + off] / p;
    // The prism mixes both conventions, so this overwrites what the loop above stored: components
    // 1 and 2 give x and y, and the layer index gives z.
    if (fam == ZUB_JAC_PRI) ctrl[3 * k] = (double)m[1] / p, ctrl[3 * k + 1] = (double)m[2] / p, ctrl[3 * k + 2] = (double)m[3] / p;
  }
  return ctrl;
}

struct FamDeg {
  int fam, p;
};
// Lists the 18 tables the tests run over: three families at degrees 1 to 4 and two simplices at
// degrees 2 to 4.
std::vector<FamDeg> allTables() {
  std::vector<FamDeg> v;
  for (int fam = 0; fam < 5; fam++)
    for (int p = (fam == ZUB_JAC_TRI || fam == ZUB_JAC_TET) ? 2 : 1; p <= 4; p++) v.push_back({fam, p});
  return v;
}

TEST(HoevalJacobianTables, SizesFollowTheLoopRule) {
  // family, p, diffPairs, pairCombos, terms
  const int sizes[18][5] = {
      {ZUB_JAC_QUA, 1, 4, 4, 4},          {ZUB_JAC_QUA, 2, 12, 36, 36},        {ZUB_JAC_QUA, 3, 24, 144, 144},
      {ZUB_JAC_QUA, 4, 40, 400, 400},     {ZUB_JAC_TRI, 2, 12, 9, 9},          {ZUB_JAC_TRI, 3, 42, 36, 36},
      {ZUB_JAC_TRI, 4, 110, 100, 100},    {ZUB_JAC_TET, 2, 84, 16, 64},        {ZUB_JAC_TET, 3, 1110, 100, 1000},
      {ZUB_JAC_TET, 4, 8420, 400, 8000},  {ZUB_JAC_PRI, 1, 18, 4, 12},         {ZUB_JAC_PRI, 2, 1062, 81, 972},
      {ZUB_JAC_PRI, 3, 17880, 576, 17280}, {ZUB_JAC_PRI, 4, 152550, 2500, 150000}, {ZUB_JAC_HEX, 1, 12, 16, 64},
      {ZUB_JAC_HEX, 2, 54, 324, 5832},    {ZUB_JAC_HEX, 3, 144, 2304, 110592}, {ZUB_JAC_HEX, 4, 300, 10000, 1000000},
  };
  // The counts are linked. For a degree-2 tetrahedron there are 4 first, 4 * 4 second and 64 third
  // rows, 84 in all, with 16 pair combinations and 64 terms. The hexahedron stores its three
  // directions once each, 3 * 4 = 12 rows at degree 1, and combines them into 4 * 4 pairs and 4 *
  // 4 * 4 terms.
  for (const auto &s : sizes) {
    const JacobianTermTable *t = zub_GetJacobianTermTable(s[0], s[1]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->diffPairCount, s[2]) << s[0] << " " << s[1];
    EXPECT_EQ(t->pairComboCount, s[3]) << s[0] << " " << s[1];
    EXPECT_EQ(t->termCount, s[4]) << s[0] << " " << s[1];
  }
  // A degree without a table is answered with null, not by ending the program.
  EXPECT_EQ(zub_GetJacobianTermTable(ZUB_JAC_TRI, 1), nullptr);
  EXPECT_EQ(zub_GetJacobianTermTable(ZUB_JAC_TET, 1), nullptr);
  EXPECT_EQ(zub_GetJacobianTermTable(ZUB_JAC_HEX, 5), nullptr);
}

TEST(HoevalJacobianTables, DegreeTwoTriangleTableIsTheDocumentedOne) {
  const JacobianTermTable *t = zub_GetJacobianTermTable(ZUB_JAC_TRI, 2);
  // Each row holds two multi-indices of degree 2 that differ by moving one unit, here from
  // component 1 or 2 to component 0. Row 0 is (0,1,1) and (1,0,1). The rows come in groups of
  // four: one first difference followed by the three second differences it is combined with, which
  // explains the repeats.
  const int pairs[12][6] = {{0, 1, 1, 1, 0, 1}, {0, 0, 2, 1, 0, 1}, {0, 1, 1, 1, 1, 0}, {1, 0, 1, 2, 0, 0},
                            {0, 2, 0, 1, 1, 0}, {0, 0, 2, 1, 0, 1}, {0, 1, 1, 1, 1, 0}, {1, 0, 1, 2, 0, 0},
                            {1, 1, 0, 2, 0, 0}, {0, 0, 2, 1, 0, 1}, {0, 1, 1, 1, 1, 0}, {1, 0, 1, 2, 0, 0}};
  for (int r = 0; r < 12; r++)
    for (int c = 0; c < 6; c++) EXPECT_EQ(t->diffPairs[6 * r + c], pairs[r][c]) << r;
  // Columns are the two difference rows, the target multi-index and the weight. The factor p * p =
  // 4 is kept whole when both factors are the same weight, as in (0,0,2). Two different weights
  // multiply to half a degree-2 Bernstein polynomial, which leaves 2.
  const int terms[9][6] = {{0, 1, 0, 0, 2, 4}, {0, 2, 0, 1, 1, 2}, {0, 3, 1, 0, 1, 2},
                           {4, 5, 0, 1, 1, 2}, {4, 6, 0, 2, 0, 4}, {4, 7, 1, 1, 0, 2},
                           {8, 9, 1, 0, 1, 2}, {8, 10, 1, 1, 0, 2}, {8, 11, 2, 0, 0, 4}};
  for (int r = 0; r < 9; r++) {
    // A term row has four integers: its pair combination, then the three components of the target.
    EXPECT_EQ(t->terms[4 * r], r);
    EXPECT_EQ(t->pairCombos[2 * r], terms[r][0]);
    EXPECT_EQ(t->pairCombos[2 * r + 1], terms[r][1]);
    for (int c = 0; c < 3; c++) EXPECT_EQ(t->terms[4 * r + 1 + c], terms[r][2 + c]);
    EXPECT_EQ(t->weights[r], terms[r][5]);
  }
  // First tetrahedron terms: weights 8, 8/3, 8/3, 8/3 on the third rows 2 to 5.
  const JacobianTermTable *tet = zub_GetJacobianTermTable(ZUB_JAC_TET, 2);
  // The factor is now 2 * 2 * 2 = 8. A cube of one weight is itself a degree-3 Bernstein
  // polynomial, while a square times another weight is a third of one.
  const double w[4] = {8, 8.0 / 3, 8.0 / 3, 8.0 / 3};
  for (int r = 0; r < 4; r++) {
    EXPECT_EQ(tet->terms[6 * r + 1], 2 + r);
    EXPECT_EQ(tet->weights[r], w[r]);
  }
  const JacobianTermTable *hex = zub_GetJacobianTermTable(ZUB_JAC_HEX, 1);
  // With p = 1 the outer factor is 1. Multiplying two different linear Bernstein polynomials gives
  // half a degree-2 one, and when that happens in two directions the halves multiply to 0.25.
  const double hw[4] = {1, 0.5, 0.5, 0.25};
  for (int r = 0; r < 4; r++) EXPECT_EQ(hex->weights[r], hw[r]);
}

// The reference element maps to itself, so its jacobian is the constant 1, and a constant has all
// its Bernstein coefficients equal to it. Doubling the control points multiplies an area by 4 and
// a volume by 8.
TEST(HoevalJacobianCoefficients, UndistortedElementGivesOnesAndScalingMultiplies) {
  for (const FamDeg &fd : allTables()) {
    std::vector<double> ctrl = referenceElement(fd.fam, fd.p);
    std::vector<double> c = coefficients(fd.fam, fd.p, ctrl);
    for (double v : c) ASSERT_NEAR(v, 1.0, 1e-12) << fd.fam << " " << fd.p;
    for (double &x : ctrl) x *= 2;
    std::vector<double> c2 = coefficients(fd.fam, fd.p, ctrl);
    const double f = (fd.fam == ZUB_JAC_TRI || fd.fam == ZUB_JAC_QUA) ? 4 : 8;
    for (double v : c2) ASSERT_NEAR(v, f, 1e-11) << fd.fam << " " << fd.p;
  }
}

TEST(HoevalJacobianCoefficients, MatchABruteForceDeterminantAtRandomPoints) {
  std::mt19937 rng(12345);
  // Three coordinates of at most 0.3 sum to at most 0.9, so the points and their difference steps
  // lie inside simplices too.
  std::uniform_real_distribution<double> jitter(-0.06, 0.06), unit(0.05, 0.3);
  for (const FamDeg &fd : allTables()) {
    std::vector<double> ctrl = referenceElement(fd.fam, fd.p);
    // The jitter also moves z on planar elements. bruteJacobian ignores it there, so the planar
    // coefficient functions must ignore it as well.
    for (double &x : ctrl) x += jitter(rng);
    std::vector<double> c = coefficients(fd.fam, fd.p, ctrl);
    for (int trial = 0; trial < 3; trial++) {
      const double x[3] = {unit(rng), unit(rng), unit(rng)};
      EXPECT_NEAR(coefficientSum(fd.fam, fd.p, c, x), bruteJacobian(fd.fam, fd.p, ctrl, x), 1e-7)
          << "family " << fd.fam << " degree " << fd.p;
    }
  }
}

TEST(HoevalJacobianCoefficients, BoxHexahedronAndItsMirror) {
  // The map from the unit cube to the box is linear in each direction, so the coefficients all
  // equal the volume 2 * 3 * 0.5 = 3.
  const double a = 2, b = 3, c = 0.5;
  std::vector<double> ctrl = {0, 0, 0, a, 0, 0, a, b, 0, 0, b, 0, 0, 0, c, a, 0, c, a, b, c, 0, b, c};
  for (double v : coefficients(ZUB_JAC_HEX, 1, ctrl)) EXPECT_NEAR(v, a * b * c, 1e-14);
  // Swapping nodes 1 with 3 and 5 with 7 reverses the orientation without moving the box, so the
  // sign flips and the size stays.
  for (int k = 0; k < 3; k++) std::swap(ctrl[3 + k], ctrl[9 + k]), std::swap(ctrl[15 + k], ctrl[21 + k]);
  for (double v : coefficients(ZUB_JAC_HEX, 1, ctrl)) EXPECT_NEAR(v, -a * b * c, 1e-14);
}

TEST(HoevalJacobianEvaluation, DeCasteljauEqualsTheBernsteinSum) {
  std::mt19937 rng(7);
  // Both sides are polynomials, so they must agree outside the element as well. That is why the
  // coordinates reach -0.2 and 1.2, where some weights turn negative.
  std::uniform_real_distribution<double> val(-1, 1), pt(-0.2, 1.2);
  for (int n = 0; n <= 6; n++) {
    const int fams[] = {ZUB_JAC_QUA, ZUB_JAC_HEX, ZUB_JAC_TRI, ZUB_JAC_TET};
    for (int fam : fams) {
      // coefficientSum reads the lattice of degree 2p-1 / 3p-1 / 2p-2 / 3p-3; pick p for n.
      std::vector<double> coef(2000);
      for (double &v : coef) v = val(rng);
      const double x[3] = {pt(rng), pt(rng), pt(rng)};
      double direct = 0, eval = 0;
      if (fam == ZUB_JAC_QUA) {
        // The sums run over n directly, as coefficientSum is tied to p and would reach only odd
        // degrees for a quadrilateral.
        for (int i = 0; i <= n; i++)
          for (int j = 0; j <= n; j++) direct += coef[posQua(n, i, j)] * bern(n, i, x[0]) * bern(n, j, x[1]);
        eval = zub_EvaluateJacOnQuadrilateral(coef.data(), n, x[0], x[1]);
      } else if (fam == ZUB_JAC_HEX) {
        for (int i = 0; i <= n; i++)
          for (int j = 0; j <= n; j++)
            for (int k = 0; k <= n; k++)
              direct += coef[posHex(n, i, j, k)] * bern(n, i, x[0]) * bern(n, j, x[1]) * bern(n, k, x[2]);
        eval = zub_EvaluateJacOnHexahedron(coef.data(), n, x[0], x[1], x[2]);
      } else if (fam == ZUB_JAC_TRI) {
        const double lam[3] = {1 - x[0] - x[1], x[0], x[1]};
        for (int i = 0; i <= n; i++)
          for (int j = 0; j <= n - i; j++) {
            const int g[3] = {i, j, n - i - j};
            direct += coef[posTri(n, g[0], g[1], g[2])] * bernSimplex(g, lam, 3);
          }
        // The first weight is derived from the others because the evaluators end the program when
        // the weights do not sum to one.
        eval = zub_EvaluateJacOnTriangle(coef.data(), n, lam[0], lam[1], lam[2]);
      } else {
        const double lam[4] = {1 - x[0] - x[1] - x[2], x[0], x[1], x[2]};
        for (int i = 0; i <= n; i++)
          for (int j = 0; j <= n - i; j++)
            for (int k = 0; k <= n - i - j; k++) {
              const int g[4] = {i, j, k, n - i - j - k};
              direct += coef[posTet(n, g[0], g[1], g[2], g[3])] * bernSimplex(g, lam, 4);
            }
        eval = zub_EvaluateJacOnTetrahedron(coef.data(), n, lam[0], lam[1], lam[2], lam[3]);
      }
      EXPECT_NEAR(eval, direct, 1e-10) << fam << " degree " << n;
    }
  }
}

TEST(HoevalJacobianEvaluation, PrismRaisingKeepsThePolynomial) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> val(-1, 1), pt(0.05, 0.45);
  for (int p = 1; p <= 4; p++) {
    // Only the triangle degree rises, from 3p - 2 to 3p - 1, so that one degree serves both
    // directions. For p = 1 the 9 values become 18. The filler -99 makes an entry left unwritten
    // spoil the sum.
    std::vector<double> in(coefCount(ZUB_JAC_PRI, p)), out((3 * p) * (3 * p) * (3 * p + 1) / 2, -99.0);
    for (double &v : in) v = val(rng);
    zub_JacPriDegUniformization(p, in.data(), out.data());
    const double x[3] = {pt(rng), pt(rng), pt(rng) * 2};
    EXPECT_NEAR(zub_EvaluateJacOnPrism(out.data(), 3 * p - 1, 1 - x[0] - x[1], x[0], x[1], x[2]),
                coefficientSum(ZUB_JAC_PRI, p, in, x), 1e-11)
        << p;
  }
  // Degree raising takes weighted averages, so equal inputs must come out equal.
  std::vector<double> ones(9, 2.5), raised(18);
  zub_JacPriDegUniformization(1, ones.data(), raised.data());
  for (double v : raised) EXPECT_NEAR(v, 2.5, 1e-15);
}

TEST(HoevalJacobianEvaluation, CollapsedHexahedronEqualsThePyramidLayers) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> val(-1, 1), pt(0.05, 0.9);
  for (int p = 1; p <= 4; p++) {
    const int npyr = zub_LatticeSize(ZUB_LAT_PYR, p);
    // Layer k of the pyramid is a square grid of degree p - k, and the conversion raises each
    // layer to degree p to fill the cube. The filler again exposes unwritten entries.
    std::vector<double> pyr(npyr), hex((p + 1) * (p + 1) * (p + 1), -99.0);
    for (double &v : pyr) v = val(rng);
    const int *pmap = zub_GetPyramidNodeMap(p);
    const int *hmap = zub_GetJacobianTermTable(ZUB_JAC_HEX, p)->nodeMap;
    zub_Pyr2Hex(p, 1, pyr.data(), pmap, hex.data(), hmap);
    const double s = pt(rng), t = pt(rng), w = pt(rng);
    double layers = 0, cube = 0;
    // Both sums use the same s, t and w: here each layer has its own degree p - k, below the full
    // degree p is used throughout.
    for (int k = 0; k <= p; k++)
      for (int i = 0; i <= p - k; i++)
        for (int j = 0; j <= p - k; j++)
          layers += bern(p, k, w) * bern(p - k, i, s) * bern(p - k, j, t) * pyr[pmap[posPyr(p, i, j, k)]];
    for (int i = 0; i <= p; i++)
      for (int j = 0; j <= p; j++)
        for (int k = 0; k <= p; k++)
          cube += bern(p, i, s) * bern(p, j, t) * bern(p, k, w) * hex[hmap[posHex(p, i, j, k)]];
    EXPECT_NEAR(cube, layers, 1e-12) << p;
  }
  // Degree 2, middle layer a b c d: bilinear raise.
  const int p = 2;
  // The 14 pyramid values are layers of 9, 4 and 1.
  std::vector<double> pyr(14, 0.0), hex(27);
  const int *pmap = zub_GetPyramidNodeMap(p);
  const int *hmap = zub_GetJacobianTermTable(ZUB_JAC_HEX, p)->nodeMap;
  pyr[pmap[posPyr(2, 0, 0, 1)]] = 1, pyr[pmap[posPyr(2, 1, 0, 1)]] = 2;
  pyr[pmap[posPyr(2, 0, 1, 1)]] = 4, pyr[pmap[posPyr(2, 1, 1, 1)]] = 8;
  zub_Pyr2Hex(p, 1, pyr.data(), pmap, hex.data(), hmap);
  // Raising degree 1 to 2 keeps the end values and puts their mean between them: 1 and 2 give 1.5
  // along i, 1 and 4 give 2.5 along j. The centre is the mean of all four, 15 / 4 = 3.75.
  const double want[3][3] = {{1, 2.5, 4}, {1.5, 3.75, 6}, {2, 5, 8}};  // [i][j]
  for (int i = 0; i <= 2; i++)
    for (int j = 0; j <= 2; j++) EXPECT_DOUBLE_EQ(hex[hmap[posHex(2, i, j, 1)]], want[i][j]) << i << j;
}

TEST(HoevalJacobianEvaluationDeathTest, SimplexWeightsMustSumToOne) {
  const double c[1] = {3};
  // A sum off by 0.00005 is tolerated and one off by 0.0002 is not. The value comes back as
  // exactly 3, so the accepted excess is not multiplied in at degree 0.
  EXPECT_EQ(zub_EvaluateJacOnTriangle(c, 0, 1.00005, 0, 0), 3);
  // The layer coordinate 1.5 is not part of the sum and is not limited to 0..1.
  EXPECT_EQ(zub_EvaluateJacOnPrism(c, 0, 1, 0, 0, 1.5), 3);
  EXPECT_EXIT(zub_EvaluateJacOnTriangle(c, 0, 1.0002, 0, 0), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(zub_EvaluateJacOnTetrahedron(c, 0, 0.5, 0.5, 0.5, 0), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(zub_EvaluateJacOnPrism(c, 0, 0.5, 0.6, 0, 0), testing::ExitedWithCode(1), "");
}

}  // namespace
