// Geometry of the overlays, without OpenGL: angle tables, metric glyphs and crosses, matrix
// crosses, the axis triad, normal and vector arrows, colormap colours. Positions are computed
// in double precision and stored as floats in scene coordinates.
#include <cmath>
#include <cstdlib>

#include "viewer/overlays.h"

// A negative n keeps the |n| steps but runs the angle backwards: n = -4 gives 0, -pi/2, -pi, -3
// pi/2, so the sines change sign against n = 4.
void sinCosTable(double** sine, double** cosine, int n) {
  if (n == 0) n = 1;
  const int m = std::abs(n);
  *sine = (double*)std::calloc((size_t)m + 1, sizeof(double));
  *cosine = (double*)std::calloc((size_t)m + 1, sizeof(double));
  if (!*sine || !*cosine) {
    // free accepts null, so whichever allocation succeeded is released here, and callers need to
    // test just one pointer of the pair.
    std::free(*sine);
    std::free(*cosine);
    *sine = *cosine = nullptr;
    return;
  }
  // Entry m is copied after the loop, not computed, because sin(2 pi) is not exactly 0 in doubles
  // and a ring would end slightly off its start.
  for (int i = 0; i < m; i++) {
    const double a = 2.0 * M_PI * i / n;
    (*sine)[i] = std::sin(a);
    (*cosine)[i] = std::cos(a);
  }
  (*sine)[m] = (*sine)[0];
  (*cosine)[m] = (*cosine)[0];
}

namespace {

// The centre is subtracted in doubles, before the narrowing: 1000000.01 with centre 1000000 and
// scale 2 gives about 0.02, a difference that floats near 1000000 are too coarse to hold.
void store(const double* p, const double* scaling, std::vector<float>& out) {
  for (int c = 0; c < 3; c++) out.push_back((float)((p[c] - scaling[c]) * scaling[3]));
}

}  // namespace

double zubMetricHalfAxis(int dim, double lambda) {
  // An eigenvalue of 4 gives 0.5 in 2-D and 0.25 in 3-D; 1e14 in 2-D gives 1e-7, which the floor
  // below raises to 1e-6.
  const double a = dim == 2 ? 1.0 / std::sqrt(std::fabs(lambda)) : 0.5 / std::sqrt(lambda);
  // max(1e-6, a) with a NaN (negative 3-D eigenvalue) giving 1e-6.
  return a > 1e-6 ? a : 1e-6;
}

bool zubMetricDrawable(int dim, const double* lambda) {
  // Written as !(x > 0) so that a NaN is rejected too; x <= 0 would let it through.
  for (int k = 0; k < (dim == 2 ? 2 : 3); k++)
    if (!(lambda[k] > 0) || !std::isfinite(lambda[k])) return false;
  return true;
}

void zubMetricGlyphPoints(int dim, int nbrSeg, int nbrLat, const double* P, const double* scaling,
                          const double* lambda, const double* V, bool meridians,
                          std::vector<float>& out) {
  double *st = nullptr, *ct = nullptr, *sp = nullptr, *cp = nullptr;
  sinCosTable(&st, &ct, -nbrSeg);
  // A full turn in 2 nbrLat steps makes entry j the angle pi j / nbrLat, so j = 0..nbrLat goes
  // from pole to pole and the second half of the table is not read.
  sinCosTable(&sp, &cp, 2 * nbrLat);
  // sinCosTable nulls its two tables together, so st and sp also answer for ct and cp. On failure
  // nothing is appended, which callers notice from the point count.
  if (st && sp) {
    double p[3];
    if (dim == 2) {
      const double a1 = zubMetricHalfAxis(2, lambda[0]), a2 = zubMetricHalfAxis(2, lambda[1]);
      for (int i = 0; i <= nbrSeg; i++) {
        // In 2-D the eigenvectors are packed two values each: V[0..1], then V[2..3]. The 3-D
        // branch steps by three.
        for (int c = 0; c < 2; c++) p[c] = P[c] + a1 * ct[i] * V[c] + a2 * st[i] * V[2 + c];
        p[2] = P[2];
        store(p, scaling, out);
      }
    } else {
      double a[3];
      for (int k = 0; k < 3; k++) a[k] = zubMetricHalfAxis(3, lambda[k]);
      auto point = [&](int i, int j) {
        for (int c = 0; c < 3; c++)
          p[c] = P[c] + a[0] * sp[j] * ct[i] * V[c] + a[1] * sp[j] * st[i] * V[3 + c] +
                 a[2] * cp[j] * V[6 + c];
        store(p, scaling, out);
      };
      // j = 0 and j = nbrLat are skipped because sin is 0 there and the ring would shrink to a
      // pole. i includes nbrSeg, so the last point of a ring repeats its first.
      for (int j = 1; j < nbrLat; j++)
        for (int i = 0; i <= nbrSeg; i++) point(i, j);
      if (meridians)
        for (int i = 0; i < nbrSeg; i++)
          for (int j = 0; j <= nbrLat; j++) point(i, j);
    }
  }
  std::free(st);
  std::free(ct);
  std::free(sp);
  std::free(cp);
}

void zubMetricCrossPoints(int dim, const double* P, const double* scaling, const double* lambda,
                          const double* V, std::vector<float>& out) {
  const int n = dim == 2 ? 2 : 3;
  for (int k = 0; k < n; k++) {
    const double a = zubMetricHalfAxis(dim, lambda[k]);
    // The minus end comes first, so each consecutive pair of points is one segment through P,
    // ready for GL_LINES.
    for (int sign = -1; sign <= 1; sign += 2) {
      double p[3] = {P[0], P[1], P[2]};
      for (int c = 0; c < n; c++) p[c] += sign * a * V[n * k + c];
      store(p, scaling, out);
    }
  }
}

void zubMatrixCrossPoints(int dim, const double* P, const double* scaling, const double* m,
                          std::vector<float>& out) {
  const int n = dim == 2 ? 2 : 3;
  for (int k = 0; k < n; k++)
    for (int sign = -1; sign <= 1; sign += 2) {
      double p[3] = {P[0], P[1], P[2]};
      // The rows are used at their own length, without the floor that metric half-axes get, so a
      // zero row gives two points at P.
      for (int c = 0; c < n; c++) p[c] += sign * m[n * k + c];
      store(p, scaling, out);
    }
}

// Six vertices an axis, x then y then z, in the order zubNormalArrowVertices uses: base, notch,
// barb, tip, barb, notch.
const float kZubAxisVertices[18][3] = {
    {0, 0, 0},    {0.9f, 0, 0},    {0.9f, 0.1f, 0}, {1, 0, 0},       {0.9f, -0.1f, 0}, {0.9f, 0, 0},
    {0, 0, 0},    {0, 0.9f, 0},    {0.1f, 0.9f, 0}, {0, 1, 0},       {-0.1f, 0.9f, 0}, {0, 0.9f, 0},
    {0, 0, 0},    {0, 0, 0.9f},    {0.1f, 0, 0.9f}, {0, 0, 1},       {-0.1f, 0, 0.9f}, {0, 0, 0.9f}};

bool arrowSideVector(const double* d, double* s) {
  const double dx = d[0], dy = d[1], dz = d[2];
  double p[3];
  // p is made perpendicular to d by choosing two components as 1 and solving d.p = 0 for the
  // third. The division needs a component clear of zero, hence the tests at 1e-6 first and the
  // smaller limits after.
  if (std::fabs(dx) > 1e-6) {
    p[0] = -(dy + dz) / dx, p[1] = 1, p[2] = 1;
  } else if (std::fabs(dy) > 1e-6) {
    p[0] = 1, p[1] = -(dx + dz) / dy, p[2] = 1;
  } else if (std::fabs(dz) > 1e-6) {
    p[0] = 1, p[1] = 1, p[2] = -(dx + dy) / dz;
  } else if (std::fabs(dx) > 1e-12) {
    p[0] = -(dy + dz) / dx, p[1] = 1, p[2] = 1;
  } else if (std::fabs(dz) > 1e-12) {
    p[0] = 1, p[1] = 1, p[2] = -(dx + dy) / dz;
  } else {
    if (dy == 0) {
      s[0] = s[1] = s[2] = 0;
      return false;
    }
    p[0] = 1, p[1] = -(dx + dz) / dy, p[2] = 1;
  }
  const double l = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  for (double& c : p) c /= l;
  // s = d x p with p of unit length and perpendicular to d, so |s| = |d|. For d = (0, 0, 2), p is
  // (0.707, 0.707, 0) and s is (-1.414, 1.414, 0).
  s[0] = dy * p[2] - dz * p[1];
  s[1] = dz * p[0] - dx * p[2];
  s[2] = dx * p[1] - p[0] * dy;
  return true;
}

namespace {

void push(std::vector<double>& out, const double* p) { out.insert(out.end(), p, p + 3); }

// T - h cosA d + sign h sinA s.
void barb(const double* T, const double* d, const double* s, double h, double cosA, double sinA,
          int sign, double* out) {
  for (int c = 0; c < 3; c++) out[c] = T[c] - h * cosA * d[c] + sign * h * sinA * s[c];
}

}  // namespace

void zubNormalArrowVertices(const double* P, const double* d, double x, std::vector<double>& out) {
  double s[3];
  if (!arrowSideVector(d, s)) {
    // Six copies of P keep the vertex count fixed, as the callers' offsets 6 j rely on it.
    for (int v = 0; v < 6; v++) push(out, P);
    return;
  }
  const double cosA = 0.9781476007338057, sinA = 0.2079116908177593, h = x / 10;
  double T[3], notch[3], b1[3], b2[3];
  for (int c = 0; c < 3; c++) {
    T[c] = P[c] + x * d[c];
    notch[c] = P[c] + 0.92 * x * d[c];
  }
  barb(T, d, s, h, cosA, sinA, +1, b1);
  barb(T, d, s, h, cosA, sinA, -1, b2);
  // Drawn as a loop, this runs up the shaft, round the head and back from the notch to P. With x =
  // 10 and d = (0, 0, 1) from the origin, the notch is at z = 9.2, the tip at 10 and the barbs at
  // about 9.02.
  push(out, P);
  push(out, notch);
  push(out, b1);
  push(out, T);
  push(out, b2);
  push(out, notch);
}

void zubVecArrowVertices(const double* P, int dim, const double* w, double x,
                         std::vector<double>& out) {
  const int V = dim == 2 ? 6 : 10;
  double s1[3];
  if (!arrowSideVector(w, s1)) {
    for (int v = 0; v < V; v++) push(out, P);
    return;
  }
  const double cosA = dim == 2 ? 0.9063077870366499 : 0.9781476007338057;
  const double sinA = dim == 2 ? 0.42261826174069944 : 0.2079116908177593;
  const double h = x / 8;
  double T[3], b[3];
  for (int c = 0; c < 3; c++) T[c] = P[c] + x * w[c];
  push(out, P);
  push(out, T);
  for (int sign = 1; sign >= -1; sign -= 2) {
    barb(T, w, s1, h, cosA, sinA, sign, b);
    // The side vector can have a z component even for a planar w, so the barb is put back at the
    // height of the tip.
    if (dim == 2) b[2] = T[2];
    push(out, b);
    push(out, T);
  }
  if (dim != 2) {
    const double l = std::sqrt(s1[0] * s1[0] + s1[1] * s1[1] + s1[2] * s1[2]);
    // s1 is normalised first so that s2 = w x u has the length of w, like s1; the second pair of
    // barbs then matches the first, a quarter turn round the shaft.
    const double u[3] = {s1[0] / l, s1[1] / l, s1[2] / l};
    const double s2[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2],
                          w[0] * u[1] - w[1] * u[0]};
    for (int sign = 1; sign >= -1; sign -= 2) {
      barb(T, w, s2, h, cosA, sinA, sign, b);
      push(out, b);
      push(out, T);
    }
  }
}

void zubColormapColor(const float* table, int n, float t, double* rgb) {
  if (n < 2) {
    for (int c = 0; c < 3; c++) rgb[c] = n == 1 ? table[c] : 0.0;
    return;
  }
  const float f = t * (float)(n - 1);
  int i0 = (int)std::floor(f);
  // At t = 1 with n = 5, f is 4 and i0 is pulled back to 3; the weight a is then 1 and the result
  // is exactly the last entry.
  if (i0 > n - 2) i0 = n - 2;
  if (i0 < 0) i0 = 0;
  const int i1 = i0 + 1 < n - 1 ? i0 + 1 : n - 1;
  const double a = std::fabs(f - (float)i0);
  for (int c = 0; c < 3; c++) rgb[c] = table[3 * i0 + c] * (1 - a) + table[3 * i1 + c] * a;
}
