// Intersection of two metrics of the plane by simultaneous reduction: the eigenvectors of
// N = M1^-1 M2 diagonalise both metrics, and the intersection takes on each of them the
// larger of the two diagonal values (the smaller of the two sizes).
#include <cmath>
#include <cstdio>

#include "support/support.h"

namespace {

// N = M1^-1 M2 row by row, each entry the bracket times 1/det(M1).
void ReductionMatrix(const double m1[3], const double m2[3], double det, double n[4]) {
  const double a = m1[0], b = m1[1], c = m1[2], p = m2[0], q = m2[1], r = m2[2];
  const double inv = 1.0 / det;
  n[0] = (c * p - b * q) * inv;
  n[1] = (c * q - b * r) * inv;
  n[2] = (a * q - b * p) * inv;
  n[3] = (a * r - b * q) * inv;
}

double Form(const double m[3], double x, double y) {
  return m[0] * x * x + 2 * m[1] * x * y + m[2] * y * y;
}

// The larger of two values, passing over one that is not a number.
double Larger(double u, double v) {
  if (std::isnan(u)) return v;
  if (std::isnan(v)) return u;
  return u > v ? u : v;
}

// P^-T diag(mu1, mu2) P^-1 with P = [e1 e2] (columns).
void Assemble(const double m1[3], const double m2[3], const double e1[2], const double e2[2],
              double result[3]) {
  const double mu1 = Larger(Form(m1, e1[0], e1[1]), Form(m2, e1[0], e1[1]));
  const double mu2 = Larger(Form(m1, e2[0], e2[1]), Form(m2, e2[0], e2[1]));
  const double x1 = e1[0], y1 = e1[1], x2 = e2[0], y2 = e2[1];
  const double invD = 1.0 / (x1 * y2 - y1 * x2);
  const double s = y2 * invD, t = -x2 * invD, u = -y1 * invD, w = x1 * invD;
  result[0] = mu1 * s * s + mu2 * u * u;
  result[1] = mu1 * s * t + mu2 * u * w;
  result[2] = mu1 * t * t + mu2 * w * w;
}

void Copy(const double src[3], double dst[3]) {
  double a = src[0], b = src[1], c = src[2];
  dst[0] = a;
  dst[1] = b;
  dst[2] = c;
}

void PrintMetric(const double m[3], double det) {
  std::fprintf(stderr, "\t M = [%12.8e %12.8e %12.8e] with det = %12.8e\n", m[0], m[1], m[2], det);
}

}  // namespace

double mtxDet2(const double m[3]) { return m[0] * m[2] - m[1] * m[1]; }

int mtxMetIntersection2(const double m1[3], const double m2[3], double result[3]) {
  const double det = mtxDet2(m1);
  if (!(det >= 1e-100)) {
    // No simultaneous reduction exists through M1^-1: reported as a failure, result untouched
    // (returning the status of a new metric here would announce a result never written).
    std::fprintf(stderr, "\n  ## WARNING simReduction : A huge metric is treated !\n");
    PrintMetric(m1, det);
    return 0;
  }
  double n[4], lambda[2], vec[4];
  ReductionMatrix(m1, m2, det, n);
  const int status = mtxEigenMat2(n, lambda, vec);
  if (status < 0) return 0;  // complex eigenvalues: no real reduction
  if (status == 2) {
    // N vanishes beside M1: M2 is negligible and the intersection is M1 (the axis vectors of
    // the null decomposition would drop M1's off-diagonal term).
    Copy(m1, result);
    return 1;
  }
  if (status == 1) {  // N = lambda I, so M2 = lambda M1
    if (lambda[0] <= 1.0) {
      Copy(m1, result);
      return 1;
    }
    Copy(m2, result);
    return 2;
  }
  const double in1[3] = {m1[0], m1[1], m1[2]}, in2[3] = {m2[0], m2[1], m2[2]};
  Assemble(in1, in2, vec, vec + 2, result);
  return 3;
}

int metIntersectionOld(const double m1[3], const double m2[3], double result[3]) {
  const double det = mtxDet2(m1);
  if (det < 1e-18) {
    std::fprintf(stderr, "\n  ## ERROR simReduction : A non positive metric is treated !\n");
    PrintMetric(m1, det);
    return 0;
  }
  double n[4];
  ReductionMatrix(m1, m2, det, n);
  const double r = std::sqrt(std::fabs((n[0] - n[3]) * (n[0] - n[3]) + 4 * n[1] * n[2]));
  const double lmax = 0.5 * (n[0] + n[3] + r);
  if (r / lmax < 1e-6) {
    if (lmax <= 1.0) {
      Copy(m1, result);
    } else {
      Copy(m2, result);
    }
    return 1;
  }
  const double lmin = 0.5 * (n[0] + n[3] - r);
  const double lambda[2] = {lmax, lmin};
  double e[2][2];
  for (int k = 0; k < 2; k++) {
    double x = -n[1], y = n[0] - lambda[k];
    if (x * x + y * y < 1e-12) {
      x = lambda[k] - n[3];
      y = n[2];
    }
    double len = std::sqrt(x * x + y * y);
    e[k][0] = x / len;
    e[k][1] = y / len;
  }
  const double in1[3] = {m1[0], m1[1], m1[2]}, in2[3] = {m2[0], m2[1], m2[2]};
  Assemble(in1, in2, e[0], e[1], result);
  return 1;
}
