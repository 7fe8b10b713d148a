// The resolved-table accumulation and the table-driven reductions against the straightforward
// procedures they replace, bit for bit, on random elements and points of every family and
// degree the jacobian code uses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bezier/bezier.h"
#include "meshlib/jacobian_tables.h"
#include "meshlib/meshlib.h"

namespace {

// Comparing bytes is stricter than ==: 0.0 and -0.0 differ, and equal NaN patterns match. A faster
// routine passes only if it rounds as the plain one does, so reordering a sum or replacing a
// division by a multiplication can fail these tests.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The common signature of the five table-walking routines, which lets the families below be run by
// one loop.
typedef void (*Accumulate)(int, double *, const double *, const signed char *, const int *, int, const int *,
                           const double *, const int *);

TEST(JacobianTables, ResolvedAccumulationMatchesTheTableWalkBitForBit) {
  // first is the lowest degree tested, and lattice names the node set whose size gives the number
  // of control points.
  struct Family {
    int family, lattice, first;
    Accumulate fn;
    // Number of Bezier coefficients of the Jacobian of a degree p element. For p = 2 a triangle
    // has 3 * 4 / 2 = 6 and a tetrahedron 4 * 5 * 6 / 6 = 20. A prism of degree 1 has 3 * 3 * 2 /
    // 2 = 9, three layers of three.
    int coefficients(int p) const {
      switch (family) {
        case ZUB_JAC_TRI: return (2 * p - 1) * (2 * p) / 2;
        case ZUB_JAC_QUA: return (2 * p) * (2 * p);
        case ZUB_JAC_TET: return (3 * p - 2) * (3 * p - 1) * (3 * p) / 6;
        case ZUB_JAC_PRI: return (3 * p) * (3 * p) * (3 * p - 1) / 2;
        default: return (3 * p) * (3 * p) * (3 * p);
      }
    }
  };
  // Triangles and tetrahedra start at degree 2: at degree 1 their Jacobian is constant and the
  // formulas above give a single coefficient.
  const Family families[] = {
      {ZUB_JAC_TRI, ZUB_LAT_TRI, 2, zub_ComputeTriangleControlCoefficients},
      {ZUB_JAC_QUA, ZUB_LAT_QUA, 1, zub_ComputeQuadControlCoefficients},
      {ZUB_JAC_TET, ZUB_LAT_TET, 2, zub_ComputeTetraControlCoefficients},
      {ZUB_JAC_PRI, ZUB_LAT_PRI, 1, zub_ComputePrismControlCoefficients},
      {ZUB_JAC_HEX, ZUB_LAT_HEX, 1, zub_ComputeHexaControlCoefficients},
  };
  std::mt19937 rng(28);
  std::uniform_real_distribution<double> coord(-1.0, 2.0);
  for (const Family &f : families)
    for (int p = f.first; p <= 4; p++)
      for (int trial = 0; trial < 3; trial++) {
        SCOPED_TRACE(testing::Message() << "family " << f.family << " degree " << p << " trial " << trial);
        const JacobianTermTable *tab = zub_GetJacobianTermTable(f.family, p);
        ASSERT_NE(tab, nullptr);
        std::vector<double> ctrl(3 * (size_t)zub_LatticeSize(f.lattice, p));
        // Control points are unrelated random numbers, so the elements may be folded and the
        // coefficients may have either sign. Only agreement between the two routes matters here.
        for (double &c : ctrl) c = coord(rng);
        const int n = f.coefficients(p);
        // Both outputs are sized by coefficients(p) and begin at zero, so the two routes start
        // their sums from the same state.
        std::vector<double> walked(n, 0.0), resolved(n, 0.0);
        // The walk receives the raw arrays of tab and the other routine receives tab itself, so
        // both take their terms from one table and what is compared is the arithmetic.
        f.fn(p, walked.data(), ctrl.data(), tab->diffPairs, tab->pairCombos, tab->termCount, tab->terms,
             tab->weights, tab->nodeMap);
        zub_AccumulateJacobianCoefficients(tab, ctrl.data(), resolved.data());
        for (int i = 0; i < n; i++) ASSERT_TRUE(sameBits(walked[i], resolved[i])) << "coefficient " << i;
      }
}

// The reductions as written from the position rules, level by level.
double triangleByRule(std::vector<double> c, int n, double u, double v, double w) {
  // De Casteljau reduction: each pass lowers the degree by one until one value is left. With n = 0
  // the loop does not run and the single coefficient is returned.
  for (int q = n - 1; q >= 0; q--) {
    // A fresh array is needed because posTri depends on the degree: writing level q over level q +
    // 1 could destroy values still to be read. It keeps the full size, though fewer entries are
    // used at each level.
    std::vector<double> next(c.size());
    for (int i = 0; i <= q; i++)
      for (int j = 0; j <= q - i; j++) {
        const int k = q - i - j;
        // The terms are added in the order u, v, w. Another order could change the last bit and so
        // the outcome of the comparison.
        next[posTri(q, i, j, k)] = u * c[posTri(q + 1, i + 1, j, k)] + v * c[posTri(q + 1, i, j + 1, k)] +
                                   w * c[posTri(q + 1, i, j, k + 1)];
      }
    c = next;
  }
  return c[0];
}
double tetrahedronByRule(std::vector<double> c, int n, double u, double v, double w, double t) {
  // Same scheme as the triangle with a fourth coordinate: each value at level q combines the four
  // neighbours at level q + 1 that have one index raised by one.
  for (int q = n - 1; q >= 0; q--) {
    std::vector<double> next(c.size());
    for (int i = 0; i <= q; i++)
      for (int j = 0; j <= q - i; j++)
        for (int k = 0; k <= q - i - j; k++) {
          // The fourth index is fixed by the other three, since the four always sum to the level's
          // degree q.
          const int l = q - i - j - k;
          next[posTet(q, i, j, k, l)] = u * c[posTet(q + 1, i + 1, j, k, l)] + v * c[posTet(q + 1, i, j + 1, k, l)] +
                                        w * c[posTet(q + 1, i, j, k + 1, l)] + t * c[posTet(q + 1, i, j, k, l + 1)];
        }
    c = next;
  }
  return c[0];
}
double prismByRule(const std::vector<double> &coef, int n, double u1, double u2, double u3, double t) {
  // The prism is reduced in two stages: each of the n + 1 layers becomes one value by the triangle
  // rule, then those values are reduced along t.
  std::vector<double> layerValues(n + 1);
  for (int l = 0; l <= n; l++) {
    std::vector<double> tri((n + 1) * (n + 2) / 2);
    for (int i = 0; i <= n; i++)
      for (int j = 0; j <= n - i; j++) tri[posTri(n, i, j, n - i - j)] = coef[posPri(n, i, j, n - i - j, l)];
    layerValues[l] = triangleByRule(tri, n, u1, u2, u3);
  }
  for (int r = 1; r <= n; r++)
    for (int f = 0; f <= n - r; f++) layerValues[f] = (1 - t) * layerValues[f] + t * layerValues[f + 1];
  return layerValues[0];
}

// Each reduction gets the very same coefficients and coordinates as its plain counterpart, so a
// difference can come only from the way the result is computed.
TEST(JacobianTables, TableReductionsMatchThePositionRulesBitForBit) {
  std::mt19937 rng(2028);
  std::uniform_real_distribution<double> value(-3.0, 3.0), unit(0.0, 1.0);
  // Degrees of every jacobian (up to 11), and beyond the tables' range (17).
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 17})
    for (int trial = 0; trial < 4; trial++) {
      SCOPED_TRACE(testing::Message() << "degree " << n << " trial " << trial);
      double lam[4], s = 0;
      // Four random numbers are divided by their sum to give barycentric coordinates. The triangle
      // uses the first two, the tetrahedron the first three, and the prism takes lam[3] as its
      // position along t.
      for (double &x : lam) s += (x = unit(rng));
      for (double &x : lam) x /= s;
      // The last coordinate is found by subtraction, so t4 may differ from lam[3] in its last
      // bits. That is harmless, as both sides are given the same t4.
      const double u3 = 1 - lam[0] - lam[1], t4 = 1 - lam[0] - lam[1] - lam[2];
      // tri must be declared before pri, whose size is taken from it: degree 2 gives 6 * 3 = 18
      // prism coefficients.
      std::vector<double> tri((n + 1) * (n + 2) / 2), tet((n + 1) * (n + 2) * (n + 3) / 6),
          pri(tri.size() * (n + 1));
      for (double &c : tri) c = value(rng);
      for (double &c : tet) c = value(rng);
      for (double &c : pri) c = value(rng);
      EXPECT_TRUE(sameBits(zub_EvaluateJacOnTriangle(tri.data(), n, lam[0], lam[1], u3),
                           triangleByRule(tri, n, lam[0], lam[1], u3)));
      EXPECT_TRUE(sameBits(zub_EvaluateJacOnTetrahedron(tet.data(), n, lam[0], lam[1], lam[2], t4),
                           tetrahedronByRule(tet, n, lam[0], lam[1], lam[2], t4)));
      EXPECT_TRUE(sameBits(zub_EvaluateJacOnPrism(pri.data(), n, lam[0], lam[1], u3, lam[3]),
                           prismByRule(pri, n, lam[0], lam[1], u3, lam[3])));
    }
}

// Hexahedra of every degree: the element routine, whose samples share their u reductions,
// against the plain sequence of table walk, normalisation by the mean and one full evaluation
// per sample.
TEST(JacobianTables, HexahedronSamplesMatchOneEvaluationPerSampleBitForBit) {
  typedef void (*Element)(const double *, const int *, double *);
  typedef void (*ToBezier)(int, const double *, double *);
  const struct {
    int d;
    Element element;
    // Null at degree 1, where the nodes already are the Bezier control points and no conversion is
    // needed.
    ToBezier toBezier;
  } cases[] = {{1, zub_ComputeQ1HexaNormalizedJacobian, nullptr},
               {2, zub_ComputeQ2HexaNormalizedJacobian, Q2HexahedronLagrangeToBezier_Double},
               {3, zub_ComputeQ3HexaNormalizedJacobian, Q3HexahedronLagrangeToBezier_Double},
               {4, zub_ComputeQ4HexaNormalizedJacobian, Q4HexahedronLagrangeToBezier_Double}};
  std::mt19937 rng(1728);
  std::uniform_real_distribution<double> noise(-0.08, 0.08);
  for (const auto &c : cases)
    for (int trial = 0; trial < 3; trial++) {
      SCOPED_TRACE(testing::Message() << "degree " << c.d << " trial " << trial);
      const int npe = zub_LatticeSize(ZUB_LAT_HEX, c.d);
      const int *rows = zub_LatticeRows(ZUB_LAT_HEX, c.d);
      // Node numbers start at 1, so there is room for one more point than there are nodes and the
      // first three doubles stay unused.
      std::vector<double> crd(3 * (size_t)(npe + 1));
      std::vector<int> nodes(npe);
      for (int k = 0; k < npe; k++) {
        nodes[k] = k + 1;
        // Each node is its lattice position in the unit cube moved by at most 0.08 per axis. The
        // element stays close to a cube, which keeps the mean Jacobian away from zero for the
        // check further down.
        for (int a = 0; a < 3; a++) crd[3 * (k + 1) + a] = (double)rows[3 * k + a] / c.d + noise(rng);
      }
      // j is the Jacobian's degree in each direction and s the degree of the sample lattice,
      // capped at 10. Degree 3 gives j = s = 8, degree 4 gives j = 11 but s = 10.
      const int j = 3 * c.d - 1, s = j > 10 ? 10 : j;
      const int nsamp = zub_LatticeSize(ZUB_LAT_HEX, s);
      std::vector<double> got(nsamp);
      c.element(crd.data(), nodes.data(), got.data());

      // Skipping the first three doubles drops the unused point 0, so control point k belongs to
      // lattice row k.
      std::vector<double> ctrl(crd.begin() + 3, crd.end()), bezier(ctrl.size());
      if (c.toBezier) {
        c.toBezier(3, ctrl.data(), bezier.data());
        ctrl = bezier;
      }
      const JacobianTermTable *tab = zub_GetJacobianTermTable(ZUB_JAC_HEX, c.d);
      const int ncoef = (j + 1) * (j + 1) * (j + 1);
      std::vector<double> coef(ncoef, 0.0);
      zub_ComputeHexaControlCoefficients(c.d, coef.data(), ctrl.data(), tab->diffPairs, tab->pairCombos,
                                         tab->termCount, tab->terms, tab->weights, tab->nodeMap);
      double sum = 0;
      // The sum runs in storage order, since a different order could round differently and change
      // every normalised coefficient.
      for (double v : coef) sum += v;
      const double mean = sum / ncoef;
      ASSERT_GE(std::fabs(mean), 1e-19);
      // Dividing is not the same as multiplying by 1 / mean, which rounds twice. The factor 1.0
      // leaves the mean unchanged.
      for (double &v : coef) v /= 1.0 * mean;
      const int *samples = zub_LatticeRows(ZUB_LAT_HEX, s);
      for (int k = 0; k < nsamp; k++) {
        const int *m = samples + 3 * k;
        // The cast makes this a real division; with integers every coordinate below 1 would become
        // 0.
        const double want = zub_EvaluateJacOnHexahedron(coef.data(), j, (double)m[0] / s, (double)m[1] / s,
                                                        (double)m[2] / s);
        ASSERT_TRUE(sameBits(got[k], want)) << "sample " << k << ": " << got[k] << " against " << want;
      }
    }
}

// Tetrahedra: the element routine, whose samples are reduced together, against the table walk,
// normalisation by the mean and one full evaluation per sample, on many random curved P2, P3
// and P4 elements; and the batch reduction itself against one evaluation per point, on
// coefficients of mixed signs and magnitudes with signed zeros, at lattice points (many
// barycentric zeros) and random ones.
TEST(JacobianTables, TetrahedronSamplesMatchOneEvaluationPerSampleBitForBit) {
  typedef void (*Element)(const double *, const int *, double *);
  typedef void (*ToBezier)(int, const double *, double *);
  const struct {
    // The number of trials falls as the degree, and with it the work per element, rises.
    int d, trials;
    Element element;
    ToBezier toBezier;
  } cases[] = {{2, 3000, zub_ComputeP2TetraNormalizedJacobian, P2TetrahedronLagrangeToBezier_Double},
               {3, 300, zub_ComputeP3TetraNormalizedJacobian, P3TetrahedronLagrangeToBezier_Double},
               {4, 100, zub_ComputeP4TetraNormalizedJacobian, P4TetrahedronLagrangeToBezier_Double}};
  std::mt19937 rng(112);
  std::uniform_real_distribution<double> noise(-0.1, 0.1), scale(-6.0, 6.0);
  for (const auto &c : cases)
    for (int trial = 0; trial < c.trials; trial++) {
      SCOPED_TRACE(testing::Message() << "degree " << c.d << " trial " << trial);
      // A tetrahedron row is w integers wide. The first three serve as the node's position, and
      // the fourth is read only as the last barycentric coordinate of a sample.
      const int npe = zub_LatticeSize(ZUB_LAT_TET, c.d), w = zub_LatticeWidth(ZUB_LAT_TET);
      const int *rows = zub_LatticeRows(ZUB_LAT_TET, c.d);
      // Sizes run from 1e-6 to 1e6. A Jacobian scales with the cube of the size, so the smallest
      // elements shrink it by 1e-18 and some may fall under the limit tested below.
      const double size = std::pow(10.0, scale(rng));
      std::vector<double> crd(3 * (size_t)(npe + 1));
      std::vector<int> nodes(npe);
      for (int k = 0; k < npe; k++) {
        nodes[k] = k + 1;
        for (int a = 0; a < 3; a++) crd[3 * (k + 1) + a] = size * ((double)rows[w * k + a] / c.d + noise(rng));
      }
      // The Jacobian degrees are 3, 6 and 9 for d = 2, 3 and 4, so the cap of 10 is not reached
      // here.
      const int j = 3 * c.d - 3, s = j > 10 ? 10 : j;
      const int nsamp = zub_LatticeSize(ZUB_LAT_TET, s);
      std::vector<double> got(nsamp);
      c.element(crd.data(), nodes.data(), got.data());

      std::vector<double> ctrl(crd.begin() + 3, crd.end()), bezier(ctrl.size());
      c.toBezier(3, ctrl.data(), bezier.data());
      const JacobianTermTable *tab = zub_GetJacobianTermTable(ZUB_JAC_TET, c.d);
      const int ncoef = (j + 1) * (j + 2) * (j + 3) / 6;
      std::vector<double> coef(ncoef, 0.0);
      // The resolved accumulation stands in for the table walk, which the first test holds to the
      // same bits.
      zub_AccumulateJacobianCoefficients(tab, bezier.data(), coef.data());
      double sum = 0;
      for (double v : coef) sum += v;
      const double mean = sum / ncoef;
      if (std::fabs(mean) < 1e-19) continue;  // tiny elements take the other normalisation
      for (double &v : coef) v /= 1.0 * mean;
      const int *samples = zub_LatticeRows(ZUB_LAT_TET, s);
      for (int k = 0; k < nsamp; k++) {
        const int *m = samples + w * k;
        const double want = zub_EvaluateJacOnTetrahedron(coef.data(), j, (double)m[0] / s, (double)m[1] / s,
                                                         (double)m[2] / s, (double)m[3] / s);
        ASSERT_TRUE(sameBits(got[k], want)) << "sample " << k << ": " << got[k] << " against " << want;
      }
    }

  std::uniform_real_distribution<double> unit(0.0, 1.0), exponent(-300.0, 300.0);
  for (int n = 1; n <= 16; n++)
    for (int trial = 0; trial < 20; trial++) {
      SCOPED_TRACE(testing::Message() << "points, degree " << n << " trial " << trial);
      std::vector<double> coef((n + 1) * (n + 2) * (n + 3) / 6);
      for (double &v : coef) {
        const int pick = (int)(rng() % 8);
        // Of eight equally likely picks, one gives 0.0, one -0.0 and one a magnitude scaled by a
        // power of ten between -300 and 300. For the other five the exponent is multiplied by 0,
        // so the factor is 1 and the value lies between -0.5 and 0.5.
        v = pick == 0 ? 0.0 : pick == 1 ? -0.0 : (unit(rng) - 0.5) * std::pow(10.0, exponent(rng) * (pick == 2));
      }
      const int s = n > 10 ? 10 : n;
      const int nlat = zub_LatticeSize(ZUB_LAT_TET, s), w = zub_LatticeWidth(ZUB_LAT_TET);
      const int *rows = zub_LatticeRows(ZUB_LAT_TET, s);
      // One array per coordinate, as the batch routine takes its points; entry k of all four makes
      // up point k.
      std::vector<double> x[4];
      // The lattice points come first and 37 random points follow, so one batch mixes coordinates
      // that are exactly zero with ordinary ones.
      for (int k = 0; k < nlat + 37; k++) {
        double lam[4];
        if (k < nlat) {
          for (int c = 0; c < 4; c++) lam[c] = (double)rows[w * k + c] / s;
        } else {
          double t = 0;
          for (double &l : lam) t += (l = unit(rng));
          for (double &l : lam) l /= t;
        }
        for (int c = 0; c < 4; c++) x[c].push_back(lam[c]);
      }
      const int count = (int)x[0].size();
      std::vector<double> got(count);
      zubEvaluateTetrahedronPoints(coef.data(), n, count, x[0].data(), x[1].data(), x[2].data(), x[3].data(),
                                   got.data());
      for (int k = 0; k < count; k++) {
        // The coordinates are read back from the arrays given to the batch, so both evaluations
        // see identical inputs.
        const double want = zub_EvaluateJacOnTetrahedron(coef.data(), n, x[0][k], x[1][k], x[2][k], x[3][k]);
        ASSERT_TRUE(sameBits(got[k], want)) << "point " << k << ": " << got[k] << " against " << want;
      }
    }
}

}  // namespace
