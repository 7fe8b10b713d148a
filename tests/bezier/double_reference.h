// Test-side reference for the conversion kernels, written apart from the generator: the node
// lattice of every element kind in the program's node numbering, built here from the rule
// (vertices, edge nodes from first to second vertex, face nodes as a lower-degree triangle or
// quadrilateral on the face, interior as a lower-degree element), the Bernstein bases in long
// double (the pyramid's rational collapsed basis included), the collocation matrix and its
// inverse by Gaussian elimination.
#pragma once

#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace reference {

enum Kind { Edge, Triangle, Quadrilateral, Tetrahedron, Pyramid, Prism, Hexahedron };

using Point = std::array<int, 4>;  // lattice multi-index; unused places stay 0

inline Point Add(Point a, Point b) {
  for (int k = 0; k < 4; k++) a[k] += b[k];
  return a;
}
inline Point Sub(Point a, Point b) {
  for (int k = 0; k < 4; k++) a[k] -= b[k];
  return a;
}
inline Point Mul(Point a, int s) {
  for (int k = 0; k < 4; k++) a[k] *= s;
  return a;
}
inline Point Div(Point a, int n) {
  for (int k = 0; k < 4; k++) a[k] /= n;
  return a;
}

// Points strictly inside the segment a-b of degree n, from a towards b.
inline std::vector<Point> Segment(Point a, Point b, int n) {
  std::vector<Point> out;
  for (int s = 1; s < n; s++) out.push_back(Div(Add(Mul(a, n - s), Mul(b, s)), n));
  return out;
}

// Triangle order of degree n in barycentric multi-indices (a, b, c).
inline std::vector<Point> TriangleOrder(int n) {
  std::vector<Point> out;
  if (n < 0) return out;
  if (n == 0) return {Point{0, 0, 0, 0}};
  const Point v[3] = {{n, 0, 0, 0}, {0, n, 0, 0}, {0, 0, n, 0}};
  for (const Point &p : v) out.push_back(p);
  for (int e = 0; e < 3; e++)
    for (const Point &p : Segment(v[e], v[(e + 1) % 3], n)) out.push_back(p);
  for (const Point &p : TriangleOrder(n - 3)) out.push_back(Add(p, Point{1, 1, 1, 0}));
  return out;
}

// Quadrilateral order of degree n in (i, j).
inline std::vector<Point> QuadrilateralOrder(int n) {
  std::vector<Point> out;
  if (n < 0) return out;
  if (n == 0) return {Point{0, 0, 0, 0}};
  const Point v[4] = {{0, 0, 0, 0}, {n, 0, 0, 0}, {n, n, 0, 0}, {0, n, 0, 0}};
  for (const Point &p : v) out.push_back(p);
  for (int e = 0; e < 4; e++)
    for (const Point &p : Segment(v[e], v[(e + 1) % 4], n)) out.push_back(p);
  for (const Point &p : QuadrilateralOrder(n - 2)) out.push_back(Add(p, Point{1, 1, 0, 0}));
  return out;
}

// Own nodes of a triangular face (P, Q, R) and of a quadrilateral face (P, Q, R, S) of degree n.
inline std::vector<Point> TriangleFace(Point P, Point Q, Point R, int n) {
  std::vector<Point> out;
  for (const Point &m : TriangleOrder(n - 3))
    out.push_back(Div(Add(Add(Mul(P, m[0] + 1), Mul(Q, m[1] + 1)), Mul(R, m[2] + 1)), n));
  return out;
}
inline std::vector<Point> QuadrilateralFace(Point P, Point Q, Point S, int n) {
  std::vector<Point> out;
  for (const Point &m : QuadrilateralOrder(n - 2))
    out.push_back(Add(P, Add(Div(Mul(Sub(Q, P), m[0] + 1), n), Div(Mul(Sub(S, P), m[1] + 1), n))));
  return out;
}

struct Topology {
  std::vector<Point> vertices;  // at degree 1
  std::vector<std::array<int, 2>> edges;
  std::vector<std::vector<int>> faces;
};

inline Topology TopologyOf(Kind kind) {
  switch (kind) {
    case Edge: return {{{1, 0, 0, 0}, {0, 1, 0, 0}}, {}, {}};
    case Triangle: return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, {{0, 1}, {1, 2}, {2, 0}}, {}};
    case Quadrilateral:
      return {{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}}, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {}};
    case Tetrahedron:
      return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
              {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}},
              {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}}};
    case Pyramid:
      return {{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
              {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 4}, {2, 4}, {3, 4}},
              {{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}}};
    case Prism:
      return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}},
              {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}, {0, 3}, {1, 4}, {2, 5}},
              {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}};
    default:
      return {{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 0}},
              {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}},
              {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};
  }
}

// Lattice multi-indices of the element of kind and degree n, in the program's node order.
inline std::vector<Point> Nodes(Kind kind, int n) {
  if (kind == Triangle) return TriangleOrder(n);
  if (kind == Quadrilateral) return QuadrilateralOrder(n);
  std::vector<Point> out;
  if (n < 0) return out;
  if (n == 0) return {Point{0, 0, 0, 0}};
  const Topology t = TopologyOf(kind);
  std::vector<Point> v;
  for (const Point &p : t.vertices) v.push_back(Mul(p, n));
  out = v;
  if (kind == Edge) {
    for (const Point &p : Segment(v[0], v[1], n)) out.push_back(p);
    return out;
  }
  for (auto e : t.edges)
    for (const Point &p : Segment(v[e[0]], v[e[1]], n)) out.push_back(p);
  for (const auto &f : t.faces) {
    const std::vector<Point> own = f.size() == 3 ? TriangleFace(v[f[0]], v[f[1]], v[f[2]], n)
                                                 : QuadrilateralFace(v[f[0]], v[f[1]], v[f[3]], n);
    for (const Point &p : own) out.push_back(p);
  }
  if (kind == Tetrahedron)
    for (const Point &p : Nodes(Tetrahedron, n - 4)) out.push_back(Add(p, Point{1, 1, 1, 1}));
  if (kind == Hexahedron)
    for (const Point &p : Nodes(Hexahedron, n - 2)) out.push_back(Add(p, Point{1, 1, 1, 0}));
  if (kind == Pyramid)
    for (const Point &p : Nodes(Pyramid, n - 3)) out.push_back(Add(p, Point{1, 1, 1, 0}));
  if (kind == Prism && n >= 3) {
    // Inner layers from the outside in, the lower before the upper: 1, n - 1, 2, n - 2, ...;
    // each in the triangle's own order.
    std::vector<int> layers;
    for (int lo = 1, hi = n - 1; lo <= hi; lo++, hi--) {
      layers.push_back(lo);
      if (hi != lo) layers.push_back(hi);
    }
    for (int l : layers)
      for (const Point &p : TriangleOrder(n - 3)) out.push_back(Point{p[0] + 1, p[1] + 1, p[2] + 1, l});
  }
  return out;
}

inline int VertexCount(Kind kind) { return (int)TopologyOf(kind).vertices.size(); }

inline long double Binomial(int n, int k) {
  long double r = 1;
  for (int i = 1; i <= k; i++) r = r * (n - k + i) / i;
  return r;
}
inline long double Bernstein(int n, int i, long double t) {
  return Binomial(n, i) * std::pow(t, (long double)i) * std::pow(1 - t, (long double)(n - i));
}
inline long double Factorial(int n) { return n <= 1 ? 1 : n * Factorial(n - 1); }

// Value of the basis function of multi-index m at the node of multi-index p (degree n).
inline long double Basis(Kind kind, int n, const Point &m, const Point &p) {
  auto simplex = [&](int places) {
    long double v = Factorial(n);
    for (int k = 0; k < places; k++) v = v / Factorial(m[k]) * std::pow((long double)p[k] / n, (long double)m[k]);
    return v;
  };
  switch (kind) {
    case Edge: return simplex(2);
    case Triangle: return simplex(3);
    case Tetrahedron: return simplex(4);
    case Quadrilateral: return Bernstein(n, m[0], (long double)p[0] / n) * Bernstein(n, m[1], (long double)p[1] / n);
    case Hexahedron:
      return Bernstein(n, m[0], (long double)p[0] / n) * Bernstein(n, m[1], (long double)p[1] / n) *
             Bernstein(n, m[2], (long double)p[2] / n);
    case Prism: return simplex(3) * Bernstein(n, m[3], (long double)p[3] / n);
    case Pyramid: {
      if (p[2] == n) return m[2] == n ? 1 : 0;  // apex: only the apex's function lives there
      const long double u = (long double)p[0] / (n - p[2]), v = (long double)p[1] / (n - p[2]);
      const long double w = (long double)p[2] / n;
      return Bernstein(n - m[2], m[0], u) * Bernstein(n - m[2], m[1], v) * Bernstein(n, m[2], w);
    }
  }
  return 0;
}

using Matrix = std::vector<std::vector<long double>>;

// Collocation matrix A[p][m]: basis function of node m at node p.
inline Matrix Collocation(Kind kind, int n) {
  const std::vector<Point> pts = Nodes(kind, n);
  Matrix a(pts.size(), std::vector<long double>(pts.size()));
  for (size_t p = 0; p < pts.size(); p++)
    for (size_t m = 0; m < pts.size(); m++) a[p][m] = Basis(kind, n, pts[m], pts[p]);
  return a;
}

// Inverse by Gauss-Jordan elimination with partial pivoting, in long double.
inline Matrix Inverse(Matrix a) {
  const size_t n = a.size();
  Matrix inv(n, std::vector<long double>(n, 0));
  for (size_t i = 0; i < n; i++) inv[i][i] = 1;
  for (size_t col = 0; col < n; col++) {
    size_t piv = col;
    for (size_t r = col + 1; r < n; r++)
      if (std::fabs(a[r][col]) > std::fabs(a[piv][col])) piv = r;
    std::swap(a[col], a[piv]);
    std::swap(inv[col], inv[piv]);
    const long double d = a[col][col];
    for (size_t k = 0; k < n; k++) {
      a[col][k] /= d;
      inv[col][k] /= d;
    }
    for (size_t r = 0; r < n; r++) {
      if (r == col || a[r][col] == 0) continue;
      const long double f = a[r][col];
      for (size_t k = 0; k < n; k++) {
        a[r][k] -= f * a[col][k];
        inv[r][k] -= f * inv[col][k];
      }
    }
  }
  return inv;
}

}  // namespace reference
