// Symmetric 3x3 eigen decomposition from the roots of the characteristic cubic. The matrix is
// scaled so that its largest entry has magnitude 1, because every threshold of the root
// finder is absolute. Double and triple roots are recognised explicitly; otherwise one root
// is polished by Newton's method from the inflection point and the cubic is deflated.
#include <cmath>
#include <cstdio>

#include "support/support.h"

namespace {

// Horner evaluation of the monic cubic x^3 + a x^2 + b x + c; the leading 1 is implied here and in
// CubicSlope.
inline double Cubic(double x, double a, double b, double c) { return ((x + a) * x + b) * x + c; }
inline double CubicSlope(double x, double a, double b) { return (3 * x + 2 * a) * x + b; }

// out must not overlap u or v, because out[0] is stored before u[0] and v[0] are read for the
// other components. Callers pass a separate array and normalise from there.
void Cross(const double u[3], const double v[3], double out[3]) {
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

double Norm2(const double v[3]) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// The length is taken before out is written, so out may be v itself. A zero vector divides 0 by 0
// and gives NaN components.
void Normalize(const double v[3], double *out) {
  double n = std::sqrt(Norm2(v));
  for (int k = 0; k < 3; k++) out[k] = v[k] / n;
}

// Rows of m - lambda I.
void ShiftedRows(const double m[6], double lambda, double r[3][3]) {
  const double row[3][3] = {{m[0] - lambda, m[1], m[2]},
                            {m[1], m[3] - lambda, m[4]},
                            {m[2], m[4], m[5] - lambda}};
  for (int i = 0; i < 3; i++)
    for (int k = 0; k < 3; k++) r[i][k] = row[i][k];
}

// The longest of the three cross products of rows of m - lambda I, as a unit vector.
void BestCross(const double m[6], double lambda, double *out) {
  // An eigenvector is orthogonal to each row of m - lambda I, so the cross product of two
  // independent rows points along it. Nearly parallel rows give a short, inaccurate product, hence
  // the choice of the longest. For a repeated eigenvalue the rows are all parallel and the
  // products vanish, so callers pass simple eigenvalues.
  double r[3][3], c13[3], c12[3], c23[3];
  ShiftedRows(m, lambda, r);
  Cross(r[0], r[2], c13);
  Cross(r[0], r[1], c12);
  Cross(r[1], r[2], c23);
  double n13 = Norm2(c13), n12 = Norm2(c12), n23 = Norm2(c23);
  const double *best;
  if (n13 > n12)
    best = n13 > n23 ? c13 : c23;
  else
    best = n12 > n23 ? c12 : c23;
  Normalize(best, out);
}

}  // namespace

// Returns 1 for three distinct roots in ascending order, 2 for a double root in slots 0 and 1 with
// the simple one in slot 2, 3 for a triple root, and 0 on failure, when roots may already be
// partly written. mtxGetEigVec3 relies on this slot layout.
int mtxCubicRoots(double roots[3], double a, double b, double c) {
  // Discriminant of P' = 3x^2 + 2ax + b. Its sign tells whether P has two critical points, and eps
  // makes the comparison relative to (2a)^2.
  const double delta = (2 * a) * (2 * a) - 4 * 3 * b;
  const double eps = (2 * a) * (2 * a) * 1e-10;
  if (delta > eps) {
    // A double root sits at a critical point of P.
    double x = (-2 * a + std::sqrt(delta)) / 6;
    bool dbl = std::fabs(Cubic(x, a, b, c)) < 1e-15;
    if (!dbl) {
      x = (-2 * a - std::sqrt(delta)) / 6;
      dbl = std::fabs(Cubic(x, a, b, c)) < 1e-15;
    }
    if (dbl) {
      // For diag(1, 1, 0.5), a = -2.5, b = 2, c = -0.5 and delta = 1. The larger critical point is
      // (5 + 1) / 6 = 1, where P is 0, so the third root is 2.5 - 2 = 0.5.
      roots[0] = roots[1] = x;
      roots[2] = -a - 2 * x;  // the three roots sum to -a
      if (std::fabs(Cubic(roots[2], a, b, c)) > 1e-12) {
        std::fprintf(stderr, "\n  ## WARNING Newton : Problem with double root !\n");
        std::fprintf(stderr, "\t X     = %12.8e(d) %12.8e\n", x, roots[2]);
        std::fprintf(stderr, "\t P'(X) = %12.8e*X^2 + %12.8e*X + %12.8e => %12.8e(d) %12.8e\n",
                     3.0, 2 * a, b, CubicSlope(x, a, b), CubicSlope(roots[2], a, b));
        std::fprintf(stderr,
                     "\t P(X)  =  X^3 + %12.8e*X^2 + %12.8e*X + %12.8e => %12.8e(d) %12.8e\n", a,
                     b, c, Cubic(x, a, b, c), Cubic(roots[2], a, b, c));
        return 0;
      }
      return 2;
    }

    // Newton's method from the inflection point, where P and P' take simple forms.
    double x0 = -a / 3;
    double p0 = (-2 * x0 * x0 + b) * x0 + c;
    // This slope equals -delta / 12, so it is nonzero in this branch and the first Newton step can
    // divide by it. With three distinct real roots the iteration from here reaches the middle one.
    double dp0 = b + a * x0;
    double best = x0, bestRes = std::fabs(p0);
    double root = 0.0;
    bool found = false;
    for (int it = 0; it < 100 && !found; it++) {
      x = x0 - p0 / dp0;
      double px = Cubic(x, a, b, c);
      if (std::fabs(px) < 1e-18) {
        root = x;
        found = true;
        break;
      }
      // Near convergence rounding can make the residual rise again, so the best iterate is kept
      // apart from the latest one.
      if (std::fabs(px) < bestRes) {
        best = x;
        bestRes = std::fabs(px);
      }
      double dpx = CubicSlope(x, a, b);
      double dist = std::fabs(x - x0) / std::fabs(x);
      if (dist < 1e-7) {
        root = best;
        if (bestRes > 1e-12) {
          std::fprintf(stderr, "\n  ## WARNING Newton : we haven't found a root !\n");
          std::fprintf(stderr, "\t Best root = %12.8e\n", best);
          std::fprintf(stderr, "\t P(X)  =  X^3 + %12.8e*X^2 + %12.8e*X + %12.8e => %12.8e\n", a,
                       b, c, bestRes);
          std::fprintf(stderr, "\t dist = %12.8e\n", dist);
          return 0;
        }
        found = true;
        break;
      }
      x0 = x;
      p0 = px;
      dp0 = dpx;
    }
    // Running out of iterations is not a failure in itself: the best iterate is still accepted if
    // its residual is at most 1e-12.
    if (!found) {
      root = best;
      if (bestRes > 1e-12) {
        std::fprintf(stderr, "\n  ## WARNING Newton : we haven't converged in 100 iterations !\n");
        std::fprintf(stderr, "\t     Best root = %12.8e\n", best);
        std::fprintf(stderr,
                     "\t     P(X)  =  X^3 + %12.8e*X^2 + %12.8e*X + %12.8e => %12.8e\n", a, b,
                     c, bestRes);
        return 0;
      }
    }
    roots[1] = root;

    // Deflation: P(X) = (X - r)(X^2 + pX + q).
    const double p = a + root, q = b + root * p;
    // For roots 0, 0.5 and 1 (a = -1.5, b = 0.5, c = 0), Newton gives 0.5, then p = -1, q = 0 and
    // delta2 = 1, so the remaining roots are 0 and 1.
    const double delta2 = p * p - 4 * q, eps2 = p * p * 1e-10;
    if (std::fabs(delta2) < eps2) {
      // The quadratic holds the double root, so the Newton root moves from slot 1 to slot 2 to
      // keep the layout of a type 2 result.
      roots[0] = roots[1] = -p / 2;
      roots[2] = root;
      return 2;
    }
    if (delta2 < 0) {
      std::fprintf(stderr, "\n  ## WARNING Newton : Only one real root !\n");
      std::fprintf(stderr, "\t Root 1   = %12.8e\n", root);
      std::fprintf(stderr, "\t P(X)\t  = X^3 + %12.8e*X^2 + %12.8e*X + %12.8e\n", a, b, c);
      std::fprintf(stderr, "\t P2(X)    = X^2 + %12.8e*X + %12.8e\n", p, q);
      std::fprintf(stderr, "\t delta P2 = %12.8e  for eps = %12.8e\n", delta2, eps2);
      return 0;
    }
    roots[0] = -(std::sqrt(delta2) + p) / 2;
    roots[2] = (std::sqrt(delta2) - p) / 2;

    // The residuals serve both the warning below, which does not stop the function, and the choice
    // of the value to keep when two roots merge.
    double res[3];
    for (int k = 0; k < 3; k++) res[k] = std::fabs(Cubic(roots[k], a, b, c));
    if (res[0] > 1e-12 || res[2] > 1e-12) {
      std::fprintf(stderr, "\n  ## WARNING Newton : Problem with obtained roots !\n");
      std::fprintf(stderr, "\t Roots   = %12.8e %12.8e %12.8e\n", roots[0], roots[1], roots[2]);
      std::fprintf(stderr, "\t P(Root) = %12.8e %12.8e %12.8e\n", res[0], res[1], res[2]);
      std::fprintf(stderr, "\t P(X)    = X^3 + %12.8e*X^2 + %12.8e*X + %12.8e\n", a, b, c);
    }

    // Two roots closer than 1e-5 relative count as one: the first such pair is merged onto the
    // value with the smaller residual and moved to slots 0 and 1.
    static const int pairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    for (int k = 0; k < 3; k++) {
      const int i = pairs[k][0], j = pairs[k][1];
      // The gap is compared with 1e-5 times the mean magnitude: 1 and 0.999995 merge, since about
      // 2e-5 exceeds 1e-5. The negated form also skips a pair containing NaN.
      if (!(1e-5 * (std::fabs(roots[i]) + std::fabs(roots[j])) > 2 * std::fabs(roots[i] - roots[j])))
        continue;
      // On equal residuals: slot 1 for the pairs (0,1) and (1,2), slot 0 for (0,2).
      int keep;
      if (res[i] < res[j])
        keep = i;
      else if (res[j] < res[i])
        keep = j;
      else
        keep = (k == 2) ? 0 : 1;
      roots[i] = roots[j] = roots[keep];
      double t;
      if (k == 1) {
        // The simple root was in slot 0; exchanging it with slot 2 puts the merged pair in slots 0
        // and 1.
        t = roots[0];
        roots[0] = roots[2];
        roots[2] = t;
      } else if (k == 2) {
        t = roots[1];
        roots[1] = roots[2];
        roots[2] = t;
      }
      return 2;
    }
    return 1;
  }
  // The two critical points coincide at the inflection point -a/3, the one place a triple root can
  // be. The identity matrix gives a = -3, b = 3, delta = 0 and x = 1.
  if (std::fabs(delta) <= eps) {
    double x = -2 * a / 6;
    roots[0] = roots[1] = roots[2] = x;
    if (std::fabs(Cubic(x, a, b, c)) > 1e-12) {
      std::fprintf(stderr, "\n  ## WARNING Newton : Problem with triple root !\n");
      std::fprintf(stderr, "\t X     = %12.8e\n", x);
      std::fprintf(stderr, "\t P'(X) = %12.8e*X^2 + %12.8e*X + %12.8e => %12.8e\n", 3.0, 2 * a, b,
                   CubicSlope(x, a, b));
      std::fprintf(stderr, "\t P(X)  =  X^3 + %12.8e*X^2 + %12.8e*X + %12.8e => %12.8e\n", a, b,
                   c, Cubic(x, a, b, c));
      return 0;
    }
    return 3;
  }
  // Reached when delta is below -eps, and also when it is NaN, because both earlier comparisons
  // are then false.
  std::fprintf(stderr, "\n  ## WARNING Newton : No real roots !\n");
  std::fprintf(stderr, "\t P'(X) = %12.8e*X^2 + %12.8e*X + %12.8e\n", 3.0, 2 * a, b);
  std::fprintf(stderr, "\t delta = %12.8e\n", delta);
  return 0;
}

int mtxGetEigVal3(const double m[6], double roots[3]) {
  const double m11 = m[0], m12 = m[1], m13 = m[2], m22 = m[3], m23 = m[4], m33 = m[5];
  // The coefficients of det(x I - m): a is minus the trace, b the sum of the principal 2x2 minors,
  // c minus the determinant. m must already be scaled, since mtxCubicRoots tests residuals against
  // absolute limits.
  double a = -m11 - m22 - m33;
  double b = m11 * m22 + m11 * m33 + m22 * m33 - m12 * m12 - m13 * m13 - m23 * m23;
  double c = m11 * (m23 * m23 - m22 * m33) + m12 * (m12 * m33 - m13 * m23) +
             m13 * (m13 * m22 - m12 * m23);
  return mtxCubicRoots(roots, a, b, c);
}

// type is the nonzero result of mtxCubicRoots for these eigenvalues. Row k of eigenvectors
// receives the unit vector for eigenvalues[k].
int mtxGetEigVec3(int type, const double m[6], const double eigenvalues[3],
                  double eigenvectors[9]) {
  double *row0 = eigenvectors, *row1 = eigenvectors + 3, *row2 = eigenvectors + 6;
  double t[3];
  switch (type) {
    case 1:
      BestCross(m, eigenvalues[0], row0);
      BestCross(m, eigenvalues[1], row1);
      // Eigenvectors of a symmetric matrix are mutually orthogonal, so the third follows from the
      // first two without using eigenvalues[2].
      Cross(row0, row1, t);
      Normalize(t, row2);
      return 1;
    case 2: {
      // The simple eigenvalue must come first, as its vector fixes the plane of the other two. For
      // diag(1, 1, 0.5) row2 is (0, 0, 1), the shifted rows are (0.5, 0, 0), (0, 0.5, 0) and zero,
      // the tie picks the second, and row0 = (0, 1, 0), row1 = (-1, 0, 0).
      BestCross(m, eigenvalues[2], row2);
      double r[3][3];
      ShiftedRows(m, eigenvalues[2], r);
      double n1 = Norm2(r[0]), n2 = Norm2(r[1]), n3 = Norm2(r[2]);
      const double *longest;
      if (n1 > n2 && n1 > n3)
        longest = r[0];
      else if (n2 > n3 && n2 >= n1)
        longest = r[1];
      else
        longest = r[2];
      Normalize(longest, row0);  // in the plane of the double eigenvalue
      Cross(row2, row0, t);
      Normalize(t, row1);
      return 1;
    }
    case 3:
      // With a triple eigenvalue every direction is an eigenvector, so the identity serves; k % 4
      // == 0 selects the diagonal entries 0, 4 and 8.
      for (int k = 0; k < 9; k++) eigenvectors[k] = (k % 4 == 0) ? 1.0 : 0.0;
      return 1;
    default:
      // A caller's error, reported and returned instead of ending the program.
      std::fprintf(stderr, "  ## ERROR: WRONG TYPE OF EIGENVALUES.\n");
      return 0;
  }
}

int mtxNORAXEigen3(const double m[6], double eigenvalues[3], double eigenvectors[9]) {
  // Starting from NaN lets the first real number seed the maximum, so mu stays NaN only if all six
  // entries are NaN.
  double mu = std::nan("");
  for (int i = 0; i < 6; i++) {
    double a = std::fabs(m[i]);
    if (std::isnan(a)) continue;
    if (std::isnan(mu) || a > mu) mu = a;
  }
  // A matrix this small is treated as zero, which also avoids dividing by zero below. A NaN mu
  // fails this test and goes on to mtxGetEigVal3, which returns 0 for it.
  if (mu < 1e-100) {
    for (int k = 0; k < 3; k++) eigenvalues[k] = 0.0;
    for (int k = 0; k < 9; k++) eigenvectors[k] = (k % 4 == 0) ? 1.0 : 0.0;
    return 1;
  }
  const double inv = 1.0 / mu;
  double scaled[6];
  for (int i = 0; i < 6; i++) scaled[i] = m[i] * inv;
  int type = mtxGetEigVal3(scaled, eigenvalues);
  // On failure eigenvectors is left untouched, and any roots already stored are those of the
  // scaled matrix.
  if (type == 0) {
    std::printf(" MET  %le %le %le %le %le %le\n", m[0], m[1], m[2], m[3], m[4], m[5]);
    std::printf(" NRM  %le\n", mu);
    std::printf(" MAT  %le %le %le %le %le %le\n", scaled[0], scaled[1], scaled[2], scaled[3],
                scaled[4], scaled[5]);
    std::fflush(stdout);
    return 0;
  }
  // Scaling does not change eigenvectors, but the matrix and eigenvalues passed here must share
  // one scale, so mu is multiplied back afterwards. For diag(4, 4, 2), mu = 4, the scaled roots
  // are 1, 1 and 0.5, and the results 4, 4 and 2.
  mtxGetEigVec3(type, scaled, eigenvalues, eigenvectors);
  for (int k = 0; k < 3; k++) eigenvalues[k] *= mu;
  return 1;
}
