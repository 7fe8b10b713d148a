// Symmetric 3x3 eigen decomposition by one Householder reduction to tridiagonal form and QL
// iteration with implicit shifts, and the entry point mtxEigen3 that picks a solver.
#include <cmath>

#include "support/support.h"

namespace {

// 1-based access to the row-major 3x3 array.
inline double &At(double *q, int i, int j) { return q[(i - 1) * 3 + (j - 1)]; }

}  // namespace

void mtxTridiagonalize3(const double m[6], double Q[9], double d[3], double e[2]) {
  const double m11 = m[0], m12 = m[1], m13 = m[2], m22 = m[3], m23 = m[4], m33 = m[5];
  for (int k = 0; k < 9; k++) Q[k] = (k % 4 == 0) ? 1.0 : 0.0;
  double h = m12 * m12 + m13 * m13;
  double g = m12 > 0 ? -std::sqrt(h) : std::sqrt(h);
  e[0] = g;
  double f = g * m12;
  double u[4] = {0.0, 0.0, m12 - g, m13};  // u[1..3]
  double omega = h - f;
  if (omega > 0.0) {
    omega = 1.0 / omega;
    double K = 0.0;
    f = m22 * u[2] + m23 * u[3];
    double p2 = omega * f;
    K += u[2] * f;
    f = m23 * u[2] + m33 * u[3];
    double p3 = omega * f;
    K += u[3] * f;
    K = 0.5 * omega * omega * K;
    p2 = p2 - K * u[2];
    p3 = p3 - K * u[3];
    d[0] = m11;
    d[1] = m22 - 2.0 * p2 * u[2];
    d[2] = m33 - 2.0 * p3 * u[3];
    for (int i = 2; i <= 3; i++)
      for (int j = 2; j <= 3; j++) At(Q, i, j) = At(Q, i, j) - omega * u[i] * u[j];
    e[1] = m23 - p2 * u[3] - u[2] * p3;
  } else {
    d[0] = m11;
    d[1] = m22;
    d[2] = m33;
    e[0] = 0.0;
    e[1] = m23;
  }
}

int mtxQLEigen3(const double m[6], double eigenvalues[3], double eigenvectors[9]) {
  double *Q = eigenvectors;
  double dd[3], ee[2];
  mtxTridiagonalize3(m, Q, dd, ee);
  // 1-based d[1..3], e[1..3]; e[3] is scratch.
  double d[4] = {0.0, dd[0], dd[1], dd[2]};
  double e[4] = {0.0, ee[0], ee[1], 0.0};
  int status = 1;
  for (int l = 1; l <= 2 && status == 1; l++) {
    int sweeps = 0;
    for (;;) {
      int mm;
      for (mm = l; mm <= 2; mm++) {
        double g = std::fabs(d[mm]) + std::fabs(d[mm + 1]);
        if (std::fabs(e[mm]) + g == g) break;  // exact test: e is negligible beside g
      }
      if (mm == l) break;
      if (sweeps >= 30) {
        status = -1;
        break;
      }
      sweeps++;
      double g = (d[l + 1] - d[l]) / (e[l] + e[l]);
      double r = std::sqrt(g * g + 1.0);
      if (g > 0)
        g = d[mm] - d[l] + e[l] / (g + r);
      else
        g = d[mm] - d[l] + e[l] / (g - r);
      double s = 1.0, c = 1.0, p = 0.0;
      for (int i = mm - 1; i >= l; i--) {
        double f = s * e[i], b = c * e[i];
        if (std::fabs(f) > std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          e[i + 1] = f * r;
          s = 1.0 / r;
          c = c * s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          e[i + 1] = g * r;
          c = 1.0 / r;
          s = s * c;
        }
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        for (int k = 1; k <= 3; k++) {
          double t = At(Q, i + 1, k);
          At(Q, i + 1, k) = s * At(Q, i, k) + c * t;
          At(Q, i, k) = c * At(Q, i, k) - s * t;
        }
      }
      d[l] = d[l] - p;
      e[l] = g;
      e[mm] = 0.0;
    }
  }
  eigenvalues[0] = d[1];
  eigenvalues[1] = d[2];
  eigenvalues[2] = d[3];
  return status;
}

int mtxEigen3(const double m[6], double eigenvalues[3], double eigenvectors[9]) {
  double mu = std::nan("");
  for (int i = 0; i < 6; i++) {
    double a = std::fabs(m[i]);
    if (std::isnan(a)) continue;
    if (std::isnan(mu) || a > mu) mu = a;
  }
  if (mu < 1e-100) {  // false when every value is NaN: the solver then reports it
    for (int k = 0; k < 3; k++) eigenvalues[k] = 0.0;
    for (int k = 0; k < 9; k++) eigenvectors[k] = (k % 4 == 0) ? 1.0 : 0.0;
    return 1;
  }
  // The QL iteration is the robust choice for every regular matrix; the analytic solver
  // takes the singular ones (an exact zero root) and those whose determinant is not a
  // number, where its explicit handling of double roots and its scaling serve better.
  const double m11 = m[0], m12 = m[1], m13 = m[2], m22 = m[3], m23 = m[4], m33 = m[5];
  double det = m11 * (m22 * m33 - m23 * m23) + m12 * (m13 * m23 - m12 * m33) +
               m13 * (m12 * m23 - m13 * m22);
  if (0.001 * std::fabs(det) > 0.0) return mtxQLEigen3(m, eigenvalues, eigenvectors);
  return mtxNORAXEigen3(m, eigenvalues, eigenvectors);
}
