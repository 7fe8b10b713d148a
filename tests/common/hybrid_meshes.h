// Small meshes of several degree-1 volume kinds that meet along a plane or a cylinder, for the
// tests of the sections that cut them: a tetrahedron under a prism, a grid of tetrahedra under
// prisms, a hexahedron over a pyramid, all four kinds meeting on one plane, prisms over half
// of a block of tetrahedra, and a pipe of tetrahedra inside prisms; and a box of one kind. Quadrilateral faces are cut
// from their lowest-numbered vertex, as the library splits pyramids, prisms and hexahedra, so
// the meshes are conforming for it. Vertices and rows are 0-based here; text() writes them as a
// mesh file (references 1, boundary faces 9).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

struct HybridMesh {
  using P = std::array<double, 3>;
  std::vector<P> pts;
  std::map<int, std::vector<std::vector<int>>> elements;  // type code (5, 7, 8-11) -> rows

  int point(const P &p) {
    pts.push_back(p);
    return (int)pts.size() - 1;
  }
  // A tetrahedron, turned to a positive volume.
  void tet(int a, int b, int c, int d) {
    const P &p = pts[a], &q = pts[b], &r = pts[c], &s = pts[d];
    const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]},
                 w[3] = {s[0] - p[0], s[1] - p[1], s[2] - p[2]};
    const double det = u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                       u[2] * (v[0] * w[1] - v[1] * w[0]);
    elements[8].push_back(det > 0 ? std::vector<int>{a, b, c, d} : std::vector<int>{b, a, c, d});
  }
  // The three tetrahedra of the prism bottom (a, b, c), top (A, B, C), each quadrilateral face cut
  // from its lowest vertex.
  void prismAsTets(std::array<int, 3> bot, std::array<int, 3> top) {
    const int m = std::min({bot[0], bot[1], bot[2], top[0], top[1], top[2]});
    if (std::find(top.begin(), top.end(), m) != top.end()) std::swap(bot, top);
    while (bot[0] != m) {
      std::rotate(bot.begin(), bot.begin() + 1, bot.end());
      std::rotate(top.begin(), top.begin() + 1, top.end());
    }
    const int a = bot[0], b = bot[1], c = bot[2], A = top[0], B = top[1], C = top[2];
    tet(a, B, C, A);
    if (std::min({b, c, B, C}) == b || std::min({b, c, B, C}) == C) {
      tet(a, b, c, C);
      tet(a, b, C, B);
    } else {
      tet(a, b, c, B);
      tet(a, c, C, B);
    }
  }
  // The two triangles of the quadrilateral q (cyclic order), cut from its lowest vertex.
  static std::array<std::array<int, 3>, 2> quadTriangles(std::array<int, 4> q) {
    while (q[0] != *std::min_element(q.begin(), q.end())) std::rotate(q.begin(), q.begin() + 1, q.end());
    return {{{q[0], q[1], q[2]}, {q[0], q[2], q[3]}}};
  }

  // The faces of the volume elements no other element shares, as triangles (5) and
  // quadrilaterals (7).
  void addBoundary() {
    static const std::vector<std::vector<int>> kFaces[4] = {
        {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}},
        {{0, 3, 2, 1}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}},
        {{0, 2, 1}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}},
        {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}}};
    std::map<std::vector<int>, std::pair<int, std::vector<int>>> faces;
    for (int typ = 8; typ <= 11; typ++)
      for (const auto &row : elements[typ])
        for (const auto &f : kFaces[typ - 8]) {
          std::vector<int> face;
          for (int k : f) face.push_back(row[k]);
          std::vector<int> key = face;
          std::sort(key.begin(), key.end());
          faces[key].first++;
          faces[key].second = face;
        }
    for (const auto &f : faces)
      if (f.second.first == 1) elements[f.second.second.size() == 3 ? 5 : 7].push_back(f.second.second);
  }

  std::string text() const {
    std::ostringstream out;
    out.precision(17);
    out << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << pts.size() << "\n";
    for (const P &p : pts) out << p[0] << " " << p[1] << " " << p[2] << " 0\n";
    static const std::map<int, const char *> kKeyword = {{5, "Triangles"}, {7, "Quadrilaterals"},
                                                         {8, "Tetrahedra"}, {9, "Pyramids"},
                                                         {10, "Prisms"},    {11, "Hexahedra"}};
    for (const auto &kind : elements) {
      if (kind.second.empty()) continue;
      out << kKeyword.at(kind.first) << "\n" << kind.second.size() << "\n";
      for (const auto &row : kind.second) {
        for (int v : row) out << v + 1 << " ";
        out << (kind.first <= 7 ? 9 : 1) << "\n";
      }
    }
    out << "End\n";
    return out.str();
  }
};

namespace hybrid {

// A tetrahedron under a prism over the triangle (0,0) (1,0) (0,1) of z = 0.
inline HybridMesh tetUnderPrism() {
  HybridMesh m;
  for (const HybridMesh::P &p : {HybridMesh::P{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1},
                                 {0.2, 0.2, -1}})
    m.point(p);
  m.tet(0, 1, 2, 6);
  m.elements[10].push_back({0, 1, 2, 3, 4, 5});
  m.addBoundary();
  return m;
}

// The unit square in n x n squares of two triangles each, z = -1/n, 0 and 1/n: vertex
// (i, j, k) is 1 + ... in this order. keep(i, j, t) says whether triangle t of square (i, j)
// carries a prism above z = 0; below it, every triangle carries a prism cut into tetrahedra.
template <class Keep>
HybridMesh prismsOverTets(int n, Keep keep) {
  HybridMesh m;
  auto id = [n](int i, int j, int k) { return i + (n + 1) * (j + (n + 1) * k); };
  for (int k = 0; k < 3; k++)
    for (int j = 0; j <= n; j++)
      for (int i = 0; i <= n; i++) m.point({(double)i / n, (double)j / n, (k - 1.0) / n});
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const int sq[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      const int tris[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (int t = 0; t < 2; t++) {
        std::array<int, 3> bot, mid, top;
        for (int c = 0; c < 3; c++) {
          const int *v = sq[tris[t][c]];
          bot[c] = id(v[0], v[1], 0), mid[c] = id(v[0], v[1], 1), top[c] = id(v[0], v[1], 2);
        }
        m.prismAsTets(bot, mid);
        if (keep(i, j, t)) m.elements[10].push_back({mid[0], mid[1], mid[2], top[0], top[1], top[2]});
      }
    }
  m.addBoundary();
  return m;
}

// Tetrahedra under prisms over the whole square, and under prisms over its half x < 1/2 (the
// other half's top is the mesh's boundary, on the plane).
inline HybridMesh tetsUnderPrisms(int n) {
  return prismsOverTets(n, [](int, int, int) { return true; });
}
inline HybridMesh prismsOverHalf(int n) {
  return prismsOverTets(n, [n](int i, int, int) { return 2 * i < n; });
}

// A hexahedron [0,1]^2 x [0,1] over a pyramid of base [0,1]^2 at z = 0 and apex (1/2, 1/2, -1).
inline HybridMesh hexOverPyramid() {
  HybridMesh m;
  for (const HybridMesh::P &p : {HybridMesh::P{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                 {1, 1, 1}, {0, 1, 1}, {0.5, 0.5, -1}})
    m.point(p);
  m.elements[9].push_back({0, 3, 2, 1, 8});
  m.elements[11].push_back({0, 1, 2, 3, 4, 5, 6, 7});
  m.addBoundary();
  return m;
}

// The four kinds on z = 0 over the square of n x n cells: for x < 1/2 prisms above and tetrahedra
// below (triangles on the plane); for x > 1/2 hexahedra above and, below, a pyramid on each cell
// with its apex at the cell's bottom centre and the tetrahedra around it (quadrilaterals on the
// plane).
inline HybridMesh fourKinds(int n) {
  HybridMesh m = prismsOverTets(n, [n](int i, int, int) { return 2 * i < n; });
  for (auto &kind : m.elements)
    if (kind.first == 5 || kind.first == 7) kind.second.clear();
  // The tetrahedra of the right half's cells go: they are remade around the pyramids.
  auto id = [n](int i, int j, int k) { return i + (n + 1) * (j + (n + 1) * k); };
  std::vector<std::vector<int>> left;
  for (const auto &t : m.elements[8]) {
    double x = 0;
    for (int v : t) x += m.pts[v][0] / 4;
    if (x < 0.5) left.push_back(t);
  }
  m.elements[8] = left;
  for (int j = 0; j < n; j++)
    for (int i = n / 2; i < n; i++) {
      const int sq[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      std::array<int, 4> bot, mid, top;
      for (int c = 0; c < 4; c++)
        bot[c] = id(sq[c][0], sq[c][1], 0), mid[c] = id(sq[c][0], sq[c][1], 1), top[c] = id(sq[c][0], sq[c][1], 2);
      m.elements[11].push_back({mid[0], mid[1], mid[2], mid[3], top[0], top[1], top[2], top[3]});
      const int apex = m.point({(i + 0.5) / n, (j + 0.5) / n, -1.0 / n});
      m.elements[9].push_back({mid[0], mid[3], mid[2], mid[1], apex});
      for (int s = 0; s < 4; s++)
        for (const auto &t : HybridMesh::quadTriangles({mid[s], mid[(s + 1) % 4], bot[(s + 1) % 4], bot[s]}))
          m.tet(t[0], t[1], t[2], apex);
      for (const auto &t : HybridMesh::quadTriangles(bot)) m.tet(t[0], t[1], t[2], apex);
    }
  m.addBoundary();
  return m;
}

// A pipe of height 1 around the z axis: six prisms cut into tetrahedra inside the regular
// hexagon of radius 1, and (outer) twelve prisms between it and the hexagon of radius 2. The
// vertices of the inner hexagon sit a rounding off radius 1, in and out by turns, as a
// mesher leaves them.
inline HybridMesh pipe(bool outer) {
  HybridMesh m;
  const int axis[2] = {m.point({0, 0, 0}), m.point({0, 0, 1})};
  int in[2][6], out[2][6];
  for (int z = 0; z < 2; z++) {
    for (int k = 0; k < 6; k++) {
      const double a = M_PI * k / 3, f = k % 2 ? 1 - std::ldexp(1.0, -53) : 1 + std::ldexp(1.0, -52) * (1 + k % 3);
      in[z][k] = m.point({f * std::cos(a), f * std::sin(a), (double)z});
    }
    for (int k = 0; k < 6; k++) {
      const double a = M_PI * k / 3;
      out[z][k] = m.point({2 * std::cos(a), 2 * std::sin(a), (double)z});
    }
  }
  for (int k = 0; k < 6; k++) {
    const int l = (k + 1) % 6;
    m.prismAsTets({axis[0], in[0][k], in[0][l]}, {axis[1], in[1][k], in[1][l]});
    if (!outer) continue;
    m.elements[10].push_back({in[0][k], out[0][k], out[0][l], in[1][k], out[1][k], out[1][l]});
    m.elements[10].push_back({in[0][k], out[0][l], in[0][l], in[1][k], out[1][l], in[1][l]});
  }
  m.addBoundary();
  return m;
}

// The cube [-s, s]^3 of n x n x n cells (n even: its middle layers of vertices at 0 exactly),
// each cell six tetrahedra (the six monotone paths from its corner (0,0,0) to (1,1,1)) or one
// hexahedron, with its boundary faces.
inline HybridMesh box(int n, double s, bool hexahedra) {
  HybridMesh m;
  auto id = [n](int i, int j, int k) { return i + (n + 1) * (j + (n + 1) * k); };
  for (int k = 0; k <= n; k++)
    for (int j = 0; j <= n; j++)
      for (int i = 0; i <= n; i++)
        m.point({(2 * i - n) * s / n, (2 * j - n) * s / n, (2 * k - n) * s / n});
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        auto corner = [&](int c) { return id(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1)); };
        if (hexahedra)
          m.elements[11].push_back({corner(0), corner(1), corner(3), corner(2), corner(4), corner(5), corner(7),
                                    corner(6)});
        else
          for (const auto &p : path) m.tet(corner(0), corner(p[0]), corner(p[1]), corner(7));
      }
  m.addBoundary();
  return m;
}

// The square [0, w]^2 of 2 x 2 cells over the vertex layers z (ascending), with its boundary
// faces: hexahedra, or (centred) six pyramids on the faces of each cell around a vertex at its
// centre, whose edges all run to the cell's corners, w / (2 sqrt 2) long and more however thin
// the layer.
inline HybridMesh layers(double w, const std::vector<double> &z, bool centred) {
  HybridMesh m;
  auto id = [&](int i, int j, size_t k) { return i + 3 * (j + 3 * (int)k); };
  for (double zk : z)
    for (int j = 0; j <= 2; j++)
      for (int i = 0; i <= 2; i++) m.point({w * i / 2, w * j / 2, zk});
  static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (size_t k = 0; k + 1 < z.size(); k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) {
        const int b = id(i, j, k), c[8] = {b, b + 1, b + 4, b + 3, b + 9, b + 10, b + 13, b + 12};
        if (!centred) {
          m.elements[11].push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
          continue;
        }
        const int o = m.point({w * (2 * i + 1) / 4, w * (2 * j + 1) / 4, (z[k] + z[k + 1]) / 2});
        for (const auto &f : kFaces) m.elements[9].push_back({c[f[0]], c[f[1]], c[f[2]], c[f[3]], o});
      }
  m.addBoundary();
  return m;
}

// A block of cells along three grid directions: i along the wall (cells of the box [0, 1] in x,
// or sectors around the z axis, closed), j across a level (its vertex layers at `across`, y or
// the radius), k away from a wall at z = 0 through the layers kWallLayers, 1e-6 thick and
// thicker, up to 1. Cells with j < 2 are of kind `below`, the others of kind `above`:
// hexahedra (11), prisms over the triangles of each cell's square at its k (10), those prisms
// cut into tetrahedra (8), or six pyramids around the cell's centre (9). With its boundary
// faces. The vertex layer j = 2 is the one a level across the wall's layers may hold.
struct AcrossLayers {
  int ni;
  bool closed;                 // i wraps around
  std::vector<double> across;  // the coordinate of the vertex layers j (y, or the radius)
  int below, above;
};

inline const std::vector<double> kWallLayers = {0, 1e-6, 2e-6, 1e-5, 1e-3, 0.1, 1};

// Vertex (i, j, k) of the grid g: its number, and its place with the layer j = 2 moved across
// by `off`.
inline int gridVertex(const AcrossLayers &g, int i, int j, int k) {
  const int ri = g.closed ? g.ni : g.ni + 1;
  return i % ri + ri * (j + (int)g.across.size() * k);
}
inline HybridMesh::P gridPlace(const AcrossLayers &g, int i, int j, int k, double off) {
  const double a = g.across[j] + (j == 2 ? off : 0.0), z = kWallLayers[k];
  if (g.closed) return {a * std::cos(2 * M_PI * i / g.ni), a * std::sin(2 * M_PI * i / g.ni), z};
  return {(double)i / g.ni, a, z};
}
// Moves the vertex layer j = 2 of m, made by acrossLayers(g), across by off(i, k).
template <class Off>
void moveLayer(HybridMesh &m, const AcrossLayers &g, Off off) {
  for (int k = 0; k < (int)kWallLayers.size(); k++)
    for (int i = 0; i < (g.closed ? g.ni : g.ni + 1); i++)
      m.pts[gridVertex(g, i, 2, k)] = gridPlace(g, i, 2, k, off(i, k));
}
// The faces of the vertex layer j = 2: its quadrilaterals (i, k), corners in cyclic order.
inline std::vector<std::array<int, 4>> layerFaces(const AcrossLayers &g) {
  std::vector<std::array<int, 4>> quads;
  for (int k = 0; k + 1 < (int)kWallLayers.size(); k++)
    for (int i = 0; i < g.ni; i++)
      quads.push_back({gridVertex(g, i, 2, k), gridVertex(g, i + 1, 2, k), gridVertex(g, i + 1, 2, k + 1),
                       gridVertex(g, i, 2, k + 1)});
  return quads;
}

inline HybridMesh acrossLayers(const AcrossLayers &g) {
  HybridMesh m;
  const int nj = (int)g.across.size(), nk = (int)kWallLayers.size(), ri = g.closed ? g.ni : g.ni + 1;
  auto id = [&](int i, int j, int k) { return gridVertex(g, i, j, k); };
  for (int k = 0; k < nk; k++)
    for (int j = 0; j < nj; j++)
      for (int i = 0; i < ri; i++) m.point(gridPlace(g, i, j, k, 0));
  static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (int k = 0; k + 1 < nk; k++)
    for (int j = 0; j + 1 < nj; j++)
      for (int i = 0; i < g.ni; i++) {
        // The hexahedron's corners: the square (i, j) .. (i + 1, j + 1) at k, then at k + 1.
        int c[8];
        for (int d = 0; d < 2; d++) {
          c[4 * d] = id(i, j, k + d), c[4 * d + 1] = id(i + 1, j, k + d);
          c[4 * d + 2] = id(i + 1, j + 1, k + d), c[4 * d + 3] = id(i, j + 1, k + d);
        }
        const int kind = j < 2 ? g.below : g.above;
        if (kind == 11) {
          m.elements[11].push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        } else if (kind == 9) {
          // The centre at the middle of the cell's coordinates (on the pipe, at its middle radius
          // and angle: a chord's middle lies nearer the axis than the cell's inner radius).
          const double a = (g.across[j] + g.across[j + 1]) / 2, t = 2 * M_PI * (i + 0.5) / g.ni;
          const double z = (kWallLayers[k] + kWallLayers[k + 1]) / 2;
          const int centre = m.point(g.closed ? HybridMesh::P{a * std::cos(t), a * std::sin(t), z}
                                              : HybridMesh::P{(i + 0.5) / g.ni, a, z});
          for (const auto &f : kFaces) m.elements[9].push_back({c[f[0]], c[f[1]], c[f[2]], c[f[3]], centre});
        } else {
          const int up = c[4] - c[0];
          for (const auto &t : HybridMesh::quadTriangles({c[0], c[1], c[2], c[3]})) {
            if (kind == 10)
              m.elements[10].push_back({t[0], t[1], t[2], t[0] + up, t[1] + up, t[2] + up});
            else
              m.prismAsTets({t[0], t[1], t[2]}, {t[0] + up, t[1] + up, t[2] + up});
          }
        }
      }
  m.addBoundary();
  return m;
}

}  // namespace hybrid
