// Eigen decompositions of 2x2 matrices: symmetric (metrics) and general (the simultaneous
// reduction of two metrics). Both scale the matrix by its first entry of largest magnitude,
// so that their absolute thresholds apply to a matrix whose largest entry is exactly 1.
#include <cmath>
#include <cstdio>

#include "support/support.h"

namespace {

// The first entry of largest magnitude, with its sign (+1 for zero and negative zero).
double ScaleEntry(const double *v, int n, double *magnitude) {
  int best = 0;
  for (int i = 1; i < n; i++)
    if (std::fabs(v[i]) > std::fabs(v[best])) best = i;
  *magnitude = std::fabs(v[best]);
  double sign = v[best] >= 0.0 ? 1.0 : -1.0;
  return sign * *magnitude;
}

void NullResult(double eigenvalues[2], double eigenvectors[4]) {
  eigenvalues[0] = eigenvalues[1] = 0.0;
  eigenvectors[0] = 1.0;
  eigenvectors[1] = 0.0;
  eigenvectors[2] = 0.0;
  eigenvectors[3] = 1.0;
}

// Unit vector along (x, y).
void Unit(double x, double y, double out[2]) {
  double n = std::sqrt(x * x + y * y);
  out[0] = x / n;
  out[1] = y / n;
}

}  // namespace

int mtxEigen2(const double m[3], double eigenvalues[2], double eigenvectors[4]) {
  double magnitude;
  double s = ScaleEntry(m, 3, &magnitude);
  if (magnitude < 1e-300) {
    NullResult(eigenvalues, eigenvectors);
    return 2;
  }
  double a = m[0] / s, b = m[1] / s, c = m[2] / s;
  double dd = (a - c) * (a - c) + 4 * b * b;
  if (std::fabs(dd) < 1e-24) {
    NullResult(eigenvalues, eigenvectors);
    eigenvalues[0] = eigenvalues[1] = s;
    return 1;
  }
  double r = std::sqrt(dd);
  double lmin = 0.5 * (a + c - r), lmax = 0.5 * (a + c + r);
  double cx = -b, cy = a - lmax;  // from the first row
  if (cx * cx + cy * cy < 1e-30) {
    cx = lmax - c;                // from the second row
    cy = b;
  }
  double u[2];
  Unit(cx, cy, u);
  const double x = u[0], y = u[1];
  if (std::fabs(lmax) > std::fabs(lmin)) {
    eigenvalues[0] = lmin * s;
    eigenvalues[1] = lmax * s;
    eigenvectors[0] = -y;
    eigenvectors[1] = x;
    eigenvectors[2] = x;
    eigenvectors[3] = y;
  } else {
    eigenvalues[0] = lmax * s;
    eigenvalues[1] = lmin * s;
    eigenvectors[0] = x;
    eigenvectors[1] = y;
    eigenvectors[2] = -y;
    eigenvectors[3] = x;
  }
  return 1;
}

int mtxEigenMat2(const double n[4], double eigenvalues[2], double eigenvectors[4]) {
  double magnitude;
  double s = ScaleEntry(n, 4, &magnitude);
  if (magnitude < 1e-300) {
    NullResult(eigenvalues, eigenvectors);
    return 2;
  }
  double a = n[0] / s, b = n[1] / s, c = n[2] / s, d = n[3] / s;
  double dd = (a - d) * (a - d) + 4 * b * c;
  if (std::fabs(dd) < 1e-12) {
    NullResult(eigenvalues, eigenvectors);
    eigenvalues[0] = eigenvalues[1] = s;
    return 1;
  }
  if (dd < 0.0) {
    // Complex eigenvalues: reported, and returned as a failure the caller can act on rather
    // than ending the program.
    std::printf("  ## ERROR: N is always diag in IR => dd = %le must be > 0", dd);
    std::printf("  For matrix = [%le %le %le %le]  nromalized to [%le %le %le %le]\n", n[0], n[1],
                n[2], n[3], a, b, c, d);
    std::fflush(stdout);
    return -1;
  }
  double r = std::sqrt(dd);
  double lambda[2] = {0.5 * (a + d - r), 0.5 * (a + d + r)};
  double vec[2][2];
  for (int k = 0; k < 2; k++) {
    double ax = -b, ay = a - lambda[k];  // first row
    double bx = lambda[k] - d, by = c;   // second row
    if (ax * ax + ay * ay > bx * bx + by * by)
      Unit(ax, ay, vec[k]);
    else
      Unit(bx, by, vec[k]);
  }
  int first = std::fabs(lambda[0]) > std::fabs(lambda[1]) ? 1 : 0;
  for (int k = 0; k < 2; k++) {
    int src = k ^ first;
    eigenvalues[k] = lambda[src] * s;
    eigenvectors[2 * k] = vec[src][0];
    eigenvectors[2 * k + 1] = vec[src][1];
  }
  return 0;
}
