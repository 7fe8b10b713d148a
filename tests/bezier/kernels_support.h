// Test helpers for the single-precision one-element kernels: the kernel table, the lattice of
// each kernel (as the generator emitted it; the numbering tests check those lattices against
// the mesh library and the hand-listed nodes), and an independent long-double evaluator of the
// Bernstein bases with a dense solver for the exact conversion of given nodal values.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bezier/bezier.h"
#include "bezier/generated/lattices.inc"

namespace kt {

using Kernel = void (*)(int, const float *, float *);

struct KernelCase {
  const char *name;
  Kernel fn;
  const char *kind;
  int degree;
  int nodes;
  int vertices;
};

inline const std::vector<KernelCase> &volumeKernels()
{
  static const std::vector<KernelCase> cases = {
      {"P1Tetrahedron", P1TetrahedronLagrangeToBezier, "tetrahedron", 1, 4, 4},
      {"P2Tetrahedron", P2TetrahedronLagrangeToBezier, "tetrahedron", 2, 10, 4},
      {"P3Tetrahedron", P3TetrahedronLagrangeToBezier, "tetrahedron", 3, 20, 4},
      {"P4Tetrahedron", P4TetrahedronLagrangeToBezier, "tetrahedron", 4, 35, 4},
      {"P5Tetrahedron", P5TetrahedronLagrangeToBezier, "tetrahedron", 5, 56, 4},
      {"P6Tetrahedron", P6TetrahedronLagrangeToBezier, "tetrahedron", 6, 84, 4},
      {"P2Pyramid", P2PyramidLagrangeToBezier, "pyramid", 2, 14, 5},
      {"P3Pyramid", P3PyramidLagrangeToBezier, "pyramid", 3, 30, 5},
      {"P4Pyramid", P4PyramidLagrangeToBezier, "pyramid", 4, 55, 5},
      {"P5Pyramid", P5PyramidLagrangeToBezier, "pyramid", 5, 91, 5},
      {"P6Pyramid", P6PyramidLagrangeToBezier, "pyramid", 6, 140, 5},
      {"P2Prism", P2PrismLagrangeToBezier, "prism", 2, 18, 6},
      {"P3Prism", P3PrismLagrangeToBezier, "prism", 3, 40, 6},
      {"P4Prism", P4PrismLagrangeToBezier, "prism", 4, 75, 6},
      {"P5Prism", P5PrismLagrangeToBezier, "prism", 5, 126, 6},
      {"P6Prism", P6PrismLagrangeToBezier, "prism", 6, 196, 6},
      {"Q1Hexahedron", Q1HexahedronLagrangeToBezier, "hexahedron", 1, 8, 8},
      {"Q2Hexahedron", Q2HexahedronLagrangeToBezier, "hexahedron", 2, 27, 8},
      {"Q3Hexahedron", Q3HexahedronLagrangeToBezier, "hexahedron", 3, 64, 8},
      {"Q4Hexahedron", Q4HexahedronLagrangeToBezier, "hexahedron", 4, 125, 8},
      {"Q5Hexahedron", Q5HexahedronLagrangeToBezier, "hexahedron", 5, 216, 8},
      {"Q6Hexahedron", Q6HexahedronLagrangeToBezier, "hexahedron", 6, 343, 8},
  };
  return cases;
}

// The edge, triangle and quadrilateral kernels of degrees 7 to 10.
inline const std::vector<KernelCase> &surfaceKernels()
{
  static const std::vector<KernelCase> cases = {
      {"P7Edge", P7EdgeLagrangeToBezier, "edge", 7, 8, 2},
      {"P8Edge", P8EdgeLagrangeToBezier, "edge", 8, 9, 2},
      {"P9Edge", P9EdgeLagrangeToBezier, "edge", 9, 10, 2},
      {"P10Edge", P10EdgeLagrangeToBezier, "edge", 10, 11, 2},
      {"P7Triangle", P7TriangleLagrangeToBezier, "triangle", 7, 36, 3},
      {"P8Triangle", P8TriangleLagrangeToBezier, "triangle", 8, 45, 3},
      {"P9Triangle", P9TriangleLagrangeToBezier, "triangle", 9, 55, 3},
      {"P10Triangle", P10TriangleLagrangeToBezier, "triangle", 10, 66, 3},
      {"Q7Quadrilateral", Q7QuadrilateralLagrangeToBezier, "quadrilateral", 7, 64, 4},
      {"Q8Quadrilateral", Q8QuadrilateralLagrangeToBezier, "quadrilateral", 8, 81, 4},
      {"Q9Quadrilateral", Q9QuadrilateralLagrangeToBezier, "quadrilateral", 9, 100, 4},
      {"Q10Quadrilateral", Q10QuadrilateralLagrangeToBezier, "quadrilateral", 10, 121, 4},
  };
  return cases;
}

inline std::vector<KernelCase> allKernels()
{
  std::vector<KernelCase> all = volumeKernels();
  all.insert(all.end(), surfaceKernels().begin(), surfaceKernels().end());
  return all;
}

// Lattice points of a kind and degree, one std::vector<int> per node, in node order.
inline std::vector<std::vector<int>> lattice(const std::string &kind, int degree)
{
  for (const ZubGeneratedLattice &t : zubGeneratedLattices) {
    if (kind == t.kind && t.degree == degree) {
      std::vector<std::vector<int>> pts(t.nodes);
      for (int n = 0; n < t.nodes; n++) pts[n].assign(t.coords + n * t.width, t.coords + (n + 1) * t.width);
      return pts;
    }
  }
  return {};
}

inline long double binom(int n, int k)
{
  long double r = 1;
  for (int i = 1; i <= k; i++) r = r * (n - k + i) / i;
  return r;
}

inline long double bern(int n, int i, long double t)
{
  return binom(n, i) * std::pow(t, (long double)i) * std::pow(1.0L - t, (long double)(n - i));
}

// Value of the basis function of lattice point q at the node of lattice point p.
inline long double phi(const std::string &kind, int d, const std::vector<int> &q, const std::vector<int> &p)
{
  if (kind == "tetrahedron" || kind == "triangle" || kind == "edge") {
    long double v = 1;
    int rest = d;
    for (size_t k = 0; k < q.size(); k++) {
      v *= binom(rest, q[k]) * std::pow((long double)p[k] / d, (long double)q[k]);
      rest -= q[k];
    }
    return v;
  }
  if (kind == "hexahedron" || kind == "quadrilateral") {
    long double v = 1;
    for (size_t k = 0; k < q.size(); k++) v *= bern(d, q[k], (long double)p[k] / d);
    return v;
  }
  if (kind == "prism") {
    long double v = binom(d, q[0]) * binom(d - q[0], q[1]);
    for (int k = 0; k < 3; k++) v *= std::pow((long double)p[k] / d, (long double)q[k]);
    return v * bern(d, q[3], (long double)p[3] / d);
  }
  // pyramid: the rational collapsed basis; at the apex only the apex function is 1
  const int i = q[0], j = q[1], k = q[2];
  if (p[2] == d) return k == d ? 1.0L : 0.0L;
  const long double xi = (long double)p[0] / (d - p[2]), eta = (long double)p[1] / (d - p[2]);
  return bern(d - k, i, xi) * bern(d - k, j, eta) * bern(d, k, (long double)p[2] / d);
}

// Collocation matrix A[a][b] = phi(point b) at node a, row-major.
inline std::vector<long double> collocation(const std::string &kind, int d)
{
  const auto pts = lattice(kind, d);
  const size_t n = pts.size();
  std::vector<long double> a(n * n);
  for (size_t r = 0; r < n; r++)
    for (size_t c = 0; c < n; c++) a[r * n + c] = phi(kind, d, pts[c], pts[r]);
  return a;
}

// Solves A x = b in long double (Gaussian elimination, partial pivoting).
inline std::vector<long double> solveDense(std::vector<long double> a, std::vector<long double> b)
{
  const size_t n = b.size();
  for (size_t col = 0; col < n; col++) {
    size_t piv = col;
    for (size_t r = col + 1; r < n; r++)
      if (std::fabs(a[r * n + col]) > std::fabs(a[piv * n + col])) piv = r;
    if (piv != col) {
      for (size_t c = 0; c < n; c++) std::swap(a[col * n + c], a[piv * n + c]);
      std::swap(b[col], b[piv]);
    }
    for (size_t r = col + 1; r < n; r++) {
      const long double f = a[r * n + col] / a[col * n + col];
      if (f == 0) continue;
      for (size_t c = col; c < n; c++) a[r * n + c] -= f * a[col * n + c];
      b[r] -= f * b[col];
    }
  }
  std::vector<long double> x(n);
  for (size_t r = n; r-- > 0;) {
    long double s = b[r];
    for (size_t c = r + 1; c < n; c++) s -= a[r * n + c] * x[c];
    x[r] = s / a[r * n + r];
  }
  return x;
}

inline uint32_t bits(float f)
{
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Deterministic values in [-1, 1) (a small linear congruential generator).
struct Lcg {
  uint64_t s;
  explicit Lcg(uint64_t seed) : s(seed) {}
  double next()
  {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return (double)(s >> 11) / (double)(1ULL << 53) * 2.0 - 1.0;
  }
};

}  // namespace kt
