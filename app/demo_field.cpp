// The analytic field of the demonstration scenes: cos(pi r), r the planar distance from the
// element's first corner, at the high-order nodes of a straight-sided triangle or
// quadrilateral, in the program's node numbering.
#include <cmath>
#include <cstdlib>

#include "app/app.h"

double *solDemo(const double (*corners)[3], int kind, int deg) {
  if (kind != 3 && kind != 4) std::exit(1);
  const int lattice = kind == 3 ? ZUB_LAT_TRI : ZUB_LAT_QUA;
  const int *rows = zub_LatticeRows(lattice, deg);
  const int n = zub_LatticeSize(lattice, deg);
  double *values = (double *)std::malloc(sizeof(double) * (size_t)(n > 0 ? n : 1));
  if (!values || !rows) {
    std::free(values);
    return nullptr;
  }
  const double step = 1.0 / deg;
  const double pi = 3.141592653589793;
  for (int i = 0; i < n; i++) {
    double p[3];
    if (kind == 3) {
      const int *w = rows + 3 * i;
      for (int k = 0; k < 3; k++)
        p[k] = w[0] * step * corners[0][k] + w[1] * step * corners[1][k] + w[2] * step * corners[2][k];
    } else {
      const double u = rows[2 * i] * step, v = rows[2 * i + 1] * step;
      for (int k = 0; k < 3; k++)
        p[k] = (1 - u) * (1 - v) * corners[0][k] + u * (1 - v) * corners[1][k] + u * v * corners[2][k] +
               (1 - u) * v * corners[3][k];
    }
    const double dx = p[0] - corners[0][0], dy = p[1] - corners[0][1];
    values[i] = std::cos(pi * std::sqrt(dx * dx + dy * dy));
  }
  return values;
}
