// Where a curved (Bezier) edge crosses a plane: split the curve at its middle, find the half
// whose control polygon changes side, estimate the crossing on that polygon and go on with the
// half until the estimate meets the split point.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "meshlib/meshlib.h"

int zub_EvaluateInterEdge(const double *ctrl, int d, const double *plane, int *count, double **point,
                          double *param) {
  if (d < 1) return 0;
  // de Casteljau at 1/2: left half = first point of each level, right half = last, reversed.
  std::vector<double> level(ctrl, ctrl + 3 * (d + 1)), left(3 * (d + 1)), right(3 * (d + 1));
  for (int c = 0; c < 3; c++) left[c] = level[c], right[3 * d + c] = level[3 * d + c];
  for (int k = 1; k <= d; k++) {
    for (int l = 0; l <= d - k; l++)
      for (int c = 0; c < 3; c++) {
        const double a = 0.5 * level[3 * l + c], b = 0.5 * level[3 * (l + 1) + c];
        level[3 * l + c] = a + b;
      }
    for (int c = 0; c < 3; c++) left[3 * k + c] = level[c], right[3 * (d - k) + c] = level[3 * (d - k) + c];
  }
  const double M[3] = {level[0], level[1], level[2]};
  auto dist = [&](const double *p) { return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3]; };
  auto sign = [](double v) { return v < 0 ? -1 : 1; };  // 0 and NaN count as +1
  std::vector<double> dl(d + 1), dr(d + 1);
  int nl = 0, nr = 0;
  for (int n = 0; n <= d; n++) dl[n] = dist(&left[3 * n]), dr[n] = dist(&right[3 * n]);
  for (int n = 0; n < d; n++) {
    if (sign(dl[n]) * sign(dl[n + 1]) < 0) nl++;
    if (sign(dr[n]) * sign(dr[n + 1]) < 0) nr++;
  }
  if (nl == 0 && nr == 0) {
    *count = 0;
    return 0;
  }
  if (nl > 0 && nr > 0) return 2;
  const bool onLeft = nl > 0;
  const std::vector<double> &Q = onLeft ? left : right;
  const std::vector<double> &D = onLeft ? dl : dr;
  if (!*point) {
    *point = (double *)malloc(3 * sizeof(double));
    if (!*point) return 2;
  }
  double *P = *point;
  for (int n = 0; n < d; n++) {
    if (sign(D[n]) * sign(D[n + 1]) >= 0) continue;
    double r = 1;
    if (fabs(D[n + 1] - D[n]) > 1e-10)
      r = fabs(D[n] / (D[n + 1] - D[n]));
    else if (onLeft)
      printf("zub_EvaluateInterEdge : fabs(dl[i] / (dl[i + 1] - dl[i])) almost equal to zero \n");
    else
      printf("zub_EvaluateInterEdge : fabs(dr[i] / (dr[i + 1] - dr[i])) almost equal to zero \n");
    double a = 0, b = 0;
    for (int c = 0; c < 3; c++) {
      P[c] = Q[3 * n + c] + r * (Q[3 * (n + 1) + c] - Q[3 * n + c]);
      a += (P[c] - Q[3 * n + c]) * (P[c] - Q[3 * n + c]);
      b += (Q[3 * (n + 1) + c] - Q[3 * n + c]) * (Q[3 * (n + 1) + c] - Q[3 * n + c]);
    }
    param[2] = 0.5 * n + 0.5 * (sqrt(a) / sqrt(b));
  }
  double delta = 0;
  for (int c = 0; c < 3; c++) delta += (P[c] - M[c]) * (P[c] - M[c]);
  *count = nl + nr;
  if (onLeft)
    param[1] = 0.5 * (param[0] + param[1]);
  else
    param[0] = 0.5 * (param[0] + param[1]);
  if (delta > 0.001) {
    int deeper = 0;
    zub_EvaluateInterEdge(Q.data(), d, plane, &deeper, point, param);
  }
  return 0;
}
