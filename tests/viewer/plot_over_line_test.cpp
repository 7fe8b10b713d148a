// The plot over a line against a brute-force crossing. In 3-D every face of every tetrahedron
// is crossed with the segment on its own (a crossing point, or the stretch of the segment
// inside the face when the segment lies in its plane); in 2-D every edge, in the x-y plane.
// Points within the tolerance of each other are one, and a stretch between two of them is
// inside the mesh when its middle lies in some element. The fields are linear, so their values
// are known wherever a row lies. Segments from wall to wall, along edges, in boundary faces,
// through vertices, from inside to inside and across a cavity, on the unit cube of 4 x 4 x 4
// cells of six tetrahedra (and the unit square of 4 x 4 cells of triangles or quadrilaterals)
// with their inner vertex layers exact, moved by rounding-sized offsets (below the tolerance,
// where the segment runs along the edges) and by offsets far above it (where it crosses the
// faces around them), and bent so that no wall is plane.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/tet_grid.h"
#include "meshlib/meshlib.h"
#include "tests/common/scratch_dir.h"
#include "tests/common/line_rows.h"
#include "viewer/viewer_tools.h"

namespace {

struct P3 {
  double x, y, z;
};
P3 operator-(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(double s, P3 a) { return {s * a.x, s * a.y, s * a.z}; }
double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
P3 unit(P3 a) { return (1 / std::sqrt(dot(a, a))) * a; }

double field(P3 p) { return p.x + 2 * p.y + 3 * p.z; }

// How the cube's vertices are placed.
struct Shape {
  const char* name;
  double offset;  // inner layer i of each axis moved by +offset (i odd) or -offset (i even)
  bool bent;      // then every vertex moved by a smooth bend that keeps the corners
  bool cavity;    // the six tetrahedra of the cell [0.25, 0.5]^3 left out
  double scale = 1;  // last, every coordinate multiplied by it
};

// The cube [0, 1]^3 of 4 x 4 x 4 cells in obj, with the field x + 2 y + 3 z read from solName.
void buildCube(zub_object* obj, const Shape& shape, const std::string& solName) {
  const int n = 4;
  zubBenchTetGrid(obj, n, n, n, 6 * n * n * n);
  auto layer = [&](double c) {
    const int i = (int)std::lround(c);
    double x = c / n;
    if (i > 0 && i < n) x += (i % 2 ? 1 : -1) * shape.offset;
    return x;
  };
  for (int v = 1; v <= obj->nbrVer; v++) {
    double* x = obj->verCrd + 3 * v;
    P3 p = {layer(x[0]), layer(x[1]), layer(x[2])};
    if (shape.bent) {
      const double pi = std::acos(-1.0);
      p = {p.x + 0.08 * std::sin(pi * p.y) * std::sin(pi * p.z), p.y + 0.06 * std::sin(pi * p.x) * p.z,
           p.z + 0.05 * std::sin(pi * p.x) * std::sin(pi * p.y)};
    }
    p = shape.scale * p;
    x[0] = p.x, x[1] = p.y, x[2] = p.z;
  }
  if (shape.cavity) {
    // Cell (1, 1, 1): its six tetrahedra move to the end of the list and are cut off.
    const int cell = 1 + n * (1 + n * 1);
    int kept = 0;
    for (int e = 1; e <= obj->nbrTet; e++) {
      if ((e - 1) / 6 == cell) continue;
      kept++;
      for (int q = 0; q < 4; q++) obj->tetIdx[4 * kept + q] = obj->tetIdx[4 * e + q];
    }
    obj->nbrTet = kept;
  }
  std::ostringstream s;
  s << std::setprecision(17) << "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" << obj->nbrVer << "\n1 1\n";
  for (int v = 1; v <= obj->nbrVer; v++)
    s << field({obj->verCrd[3 * v], obj->verCrd[3 * v + 1], obj->verCrd[3 * v + 2]}) << "\n";
  s << "End\n";
  FILE* f = std::fopen(solName.c_str(), "w");
  std::fputs(s.str().c_str(), f);
  std::fclose(f);
  ZubInt_Status st = {};
  ASSERT_EQ(zub_OpenSolution(obj, solName.c_str(), &st), 0) << st.msg;
}

P3 vertexOf(const zub_object* obj, int v) { return {obj->verCrd[3 * v], obj->verCrd[3 * v + 1], obj->verCrd[3 * v + 2]}; }

// The parameters t in [0, 1] where p1 + t (p2 - p1) meets the closed triangle a b c, within tau.
void crossTriangle(P3 a, P3 b, P3 c, P3 p1, P3 p2, double tau, std::vector<double>& ts) {
  const P3 n = unit(cross(b - a, c - a));
  const double s1 = dot(n, p1 - a), s2 = dot(n, p2 - a);
  const double len = std::sqrt(dot(p2 - p1, p2 - p1));
  const P3 corners[3] = {a, b, c};
  // Distance of x, in the plane, from the side of corner k to k + 1, positive inside.
  auto inward = [&](int k, P3 x) {
    const P3 p = corners[k], q = corners[(k + 1) % 3], r = corners[(k + 2) % 3];
    P3 m = unit(cross(n, q - p));
    if (dot(m, r - p) < 0) m = -1 * m;
    return dot(m, x - p);
  };
  if (std::fabs(s1) <= tau && std::fabs(s2) <= tau) {
    double lo = 0, hi = 1;
    for (int k = 0; k < 3; k++) {
      const double u1 = inward(k, p1), u2 = inward(k, p2);
      if (u1 < -tau && u2 < -tau) return;
      if ((u1 < -tau) != (u2 < -tau)) {
        const double t = u1 / (u1 - u2);
        if (u1 < -tau) lo = std::max(lo, t);
        else hi = std::min(hi, t);
      }
    }
    if ((lo - hi) * len > tau) return;
    ts.push_back(std::max(0.0, lo));
    ts.push_back(std::min(1.0, hi));
    return;
  }
  if ((s1 > tau && s2 > tau) || (s1 < -tau && s2 < -tau)) return;
  const double t = std::min(1.0, std::max(0.0, s1 / (s1 - s2)));
  const P3 x = p1 + t * (p2 - p1);
  for (int k = 0; k < 3; k++)
    if (inward(k, x) < -tau) return;
  ts.push_back(t);
}

// The point x lies in a tetrahedron of obj, within tau.
bool insideMesh(const zub_object* obj, P3 x, double tau) {
  for (int e = 1; e <= obj->nbrTet; e++) {
    const int* t = obj->tetIdx + 4 * e;
    bool in = true;
    for (int f = 0; f < 4 && in; f++) {
      const P3 a = vertexOf(obj, t[(f + 1) % 4]), b = vertexOf(obj, t[(f + 2) % 4]), c = vertexOf(obj, t[(f + 3) % 4]);
      const P3 o = vertexOf(obj, t[f]);
      P3 n = unit(cross(b - a, c - a));
      if (dot(n, o - a) < 0) n = -1 * n;
      in = dot(n, x - a) >= -tau;
    }
    if (in) return true;
  }
  return false;
}

// The rows of line.dat that the segment gives on obj: distance, x, y, z, field; an empty row
// for a separator.
std::vector<std::vector<double>> bruteForceRows(const zub_object* obj, P3 p1, P3 p2, double tau) {
  std::set<std::array<int, 3>> faces;
  for (int e = 1; e <= obj->nbrTet; e++)
    for (int f = 0; f < 4; f++) {
      std::array<int, 3> k = {obj->tetIdx[4 * e + (f + 1) % 4], obj->tetIdx[4 * e + (f + 2) % 4],
                              obj->tetIdx[4 * e + (f + 3) % 4]};
      std::sort(k.begin(), k.end());
      faces.insert(k);
    }
  std::vector<double> ts;
  for (const auto& f : faces) crossTriangle(vertexOf(obj, f[0]), vertexOf(obj, f[1]), vertexOf(obj, f[2]), p1, p2, tau, ts);
  std::sort(ts.begin(), ts.end());
  const double len = std::sqrt(dot(p2 - p1, p2 - p1));
  // A run of crossings each within tau of the next is one point.
  std::vector<double> kept;
  for (size_t i = 0; i < ts.size(); i++)
    if (i == 0 || (ts[i] - ts[i - 1]) * len > tau) kept.push_back(ts[i]);
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i < kept.size(); i++) {
    if (i > 0 && !insideMesh(obj, p1 + (0.5 * (kept[i - 1] + kept[i])) * (p2 - p1), tau)) rows.emplace_back();
    const P3 x = p1 + kept[i] * (p2 - p1);
    rows.push_back({kept[i] * len, x.x, x.y, x.z, field(x)});
  }
  return rows;
}

// The rows the tool writes for the segment p1-p2 on obj (its console in *out); line.dat and
// edges.mesh are removed after.
std::vector<std::vector<double>> plotRows(zub_object* obj, P3 a, P3 b, std::string* out) {
  const double p1[3] = {a.x, a.y, a.z}, p2[3] = {b.x, b.y, b.z};
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zubPlotOverLine(obj, p1, p2, nullptr), 0);
  std::fflush(stdout);
  *out = testing::internal::GetCapturedStdout();
  std::string text;
  EXPECT_TRUE(zubReadTextFile("line.dat", text));
  std::remove("line.dat");
  std::remove("edges.mesh");
  return lineRows(text);
}

std::string describe(const std::vector<std::vector<double>>& rows) {
  std::ostringstream s;
  s << std::setprecision(17);
  for (const auto& r : rows) {
    if (r.empty()) s << "  NaN";
    for (double x : r) s << " " << x;
    s << "\n";
  }
  return s.str();
}

// Rows within `scale` of each other along the segment as one (the first), with no separator
// between them: the tool and the brute force decide at the tolerance whether a segment grazing
// a face there meets it, and may split such a place in two rows a tolerance apart.
std::vector<std::vector<double>> merged(const std::vector<std::vector<double>>& rows, double scale) {
  std::vector<std::vector<double>> out;
  for (const auto& r : rows) {
    if (!r.empty()) {
      size_t last = out.size();
      while (last > 0 && out[last - 1].empty()) last--;
      if (last > 0 && std::fabs(r[0] - out[last - 1][0]) <= scale) {
        out.resize(last);
        continue;
      }
    }
    out.push_back(r);
  }
  return out;
}

::testing::AssertionResult sameRows(const std::vector<std::vector<double>>& got,
                                    const std::vector<std::vector<double>>& want, double tol) {
  bool same = got.size() == want.size();
  for (size_t i = 0; same && i < got.size(); i++) {
    same = got[i].size() == want[i].size();
    for (size_t k = 0; same && k < got[i].size(); k++) same = std::fabs(got[i][k] - want[i][k]) <= tol;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rows written:\n" << describe(got) << "rows expected:\n" << describe(want);
}

class PlotOverLine : public ScratchDirTest {};

// A segment of the tables below.
struct Segment {
  const char* name;
  P3 p1, p2;
};

TEST_F(PlotOverLine, In3DRowsAreTheBruteForceCrossings) {
  const Segment segments[] = {
      {"wall to wall, across faces", {0, 0.3, 0.45}, {1, 0.62, 0.8}},
      {"wall to wall, in the faces x = y", {0.3, 0.3, 0}, {0.3, 0.3, 1}},
      {"wall to wall, across faces from outside", {0.3, 0.4, -0.5}, {0.3, 0.4, 1.5}},
      {"the central axis, along edges", {0.5, 0.5, 0}, {0.5, 0.5, 1}},
      {"the central axis, from outside to outside", {0.5, 0.5, -1}, {0.5, 0.5, 2}},
      {"an inner edge line", {-0.5, 0.5, 0.5}, {1.5, 0.5, 0.5}},
      {"a line of vertices in a boundary face", {0, 0.25, 0}, {1, 0.25, 0}},
      {"a line inside a boundary face", {0.1, 0.2, 0}, {0.9, 0.7, 0}},
      {"a boundary edge", {0, 0, -0.5}, {0, 0, 1.5}},
      {"through vertices, in at a corner", {-0.2, -0.1, -0.3}, {0.8, 0.4, 1.2}},
      {"the diagonal, along edges", {0, 0, 0}, {1, 1, 1}},
      {"inside to inside", {0.3, 0.35, 0.4}, {0.7, 0.6, 0.55}},
      {"through the middle layer of cells", {-0.1, 0.35, 0.4}, {1.1, 0.35, 0.4}},
  };
  const Shape shapes[] = {
      {"exact", 0, false, false},          {"layers rounded by 1e-12", 1e-12, false, false},
      {"layers off by 1e-11", 1e-11, false, false}, {"layers off by 1e-8", 1e-8, false, false},
      {"layers off by 1e-6", 1e-6, false, false},   {"layers off by 1e-4", 1e-4, false, false},
      {"layers off by 1e-1", 1e-1, false, false},   {"bent", 0, true, false},
      {"bent, layers rounded by 1e-12", 1e-12, true, false}, {"bent, layers off by 1e-1", 1e-1, true, false},
      {"with a cavity", 0, false, true},   {"with a cavity, layers rounded by 1e-12", 1e-12, false, true},
      // Nothing of the tool's depends on the units of the mesh.
      {"scaled by 1e-8", 0, false, false, 1e-8}, {"scaled by 1e-8, layers off by 1e-4", 1e-4, false, false, 1e-8},
      {"scaled by 1e6, bent", 0, true, false, 1e6},
      {"scaled by 1e-300", 0, false, false, 1e-300}, {"scaled by 1e300, bent", 0, true, false, 1e300},
  };
  for (const Shape& shape : shapes) {
    // The library's on-plane tolerance for a mesh of extent `scale` (the bent cube stays within
    // [0, 1]^3 at its corners before it is scaled, so its extent is the scale too).
    const double tau = 1e-10 * shape.scale;
    zub_object* obj = nullptr;
    ASSERT_EQ(zub_NewInterface(&obj), 0);
    buildCube(obj, shape, "cube.sol");
    // The brute force's products of coordinates overflow or underflow at 1e+-300: there it
    // crosses the same cube built at scale 1, and its rows are scaled (every column is linear
    // in the scale, the field too).
    const bool extreme = shape.scale < 1e-100 || shape.scale > 1e100;
    zub_object* twin = nullptr;
    ASSERT_EQ(zub_NewInterface(&twin), 0);
    Shape unit = shape;
    unit.scale = 1;
    if (extreme) buildCube(twin, unit, "twin.sol");
    for (const auto& s : segments) {
      SCOPED_TRACE(std::string(shape.name) + ": " + s.name);
      std::string out;
      const P3 p1 = shape.scale * s.p1, p2 = shape.scale * s.p2;
      const auto got = plotRows(obj, p1, p2, &out);
      auto want = extreme ? bruteForceRows(twin, s.p1, s.p2, 1e-10) : bruteForceRows(obj, p1, p2, tau);
      if (extreme)
        for (auto& r : want)
          for (double& x : r) x *= shape.scale;
      EXPECT_TRUE(sameRows(merged(got, 10 * tau), merged(want, 10 * tau), 10 * tau));
      size_t points = 0;
      for (const auto& r : got) points += !r.empty();
      EXPECT_NE(out.find("  Number of intersected vertices " + std::to_string(points) + " \n"), std::string::npos)
          << out;
    }
    zub_FreeInterface(&obj);
    zub_FreeInterface(&twin);
  }
}

// ---- 2-D: the same comparison on a square of triangles and one of quadrilaterals ----------

// The square [0, 1]^2 of n x n cells, split into two triangles each by the diagonal from
// (i, j) to (i + 1, j + 1) (or kept as quadrilaterals), with the layers of the 3-D cube and
// the field x + 2 y; a 2-D mesh object.
void buildSquare(zub_object* obj, const Shape& shape, bool quads, const std::string& dir, int n) {
  auto layer = [&](int i) { return (double)i / n + (i > 0 && i < n ? (i % 2 ? 1 : -1) * shape.offset : 0); };
  std::ostringstream m, f;
  m << std::setprecision(17) << "MeshVersionFormatted 2\nDimension 2\nVertices\n" << (n + 1) * (n + 1) << "\n";
  f << std::setprecision(17) << "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n" << (n + 1) * (n + 1) << "\n1 1\n";
  for (int j = 0; j <= n; j++)
    for (int i = 0; i <= n; i++) {
      double x = layer(i), y = layer(j);
      if (shape.bent) {
        const double pi = std::acos(-1.0), bx = 0.08 * std::sin(pi * y) * x, by = 0.06 * std::sin(pi * x);
        x += bx, y += by * y * (1 - y);
      }
      x *= shape.scale, y *= shape.scale;
      m << x << " " << y << " 0\n";
      f << x + 2 * y << "\n";
    }
  std::vector<std::array<int, 4>> cells;
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      if (shape.cavity && i == n / 4 && j == n / 4) continue;
      const int a = 1 + i + (n + 1) * j;
      cells.push_back({a, a + 1, a + n + 2, a + n + 1});
    }
  if (quads) {
    m << "Quadrilaterals\n" << cells.size() << "\n";
    for (const auto& c : cells) m << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " 1\n";
  } else {
    m << "Triangles\n" << 2 * cells.size() << "\n";
    for (const auto& c : cells) m << c[0] << " " << c[1] << " " << c[2] << " 1\n" << c[0] << " " << c[2] << " " << c[3] << " 1\n";
  }
  m << "End\n";
  f << "End\n";
  for (const auto& file : {std::make_pair(dir + "/sq.mesh", m.str()), std::make_pair(dir + "/sq.sol", f.str())}) {
    FILE* out = std::fopen(file.first.c_str(), "w");
    std::fputs(file.second.c_str(), out);
    std::fclose(out);
  }
  ZubInt_Status st = {};
  ASSERT_EQ(zub_OpenMesh(obj, (dir + "/sq.mesh").c_str(), &st), 0) << st.msg;
  ASSERT_EQ(zub_OpenSolution(obj, (dir + "/sq.sol").c_str(), &st), 0) << st.msg;
}

// The elements of a 2-D object as corner lists (triangles, then quadrilaterals).
std::vector<std::vector<int>> elements2D(const zub_object* obj) {
  std::vector<std::vector<int>> els;
  for (int e = 1; e <= obj->nbrTri; e++) els.push_back({obj->triIdx[3 * e], obj->triIdx[3 * e + 1], obj->triIdx[3 * e + 2]});
  for (int e = 1; e <= obj->nbrQua; e++)
    els.push_back({obj->quaIdx[4 * e], obj->quaIdx[4 * e + 1], obj->quaIdx[4 * e + 2], obj->quaIdx[4 * e + 3]});
  return els;
}

// Distance of x from the line of a-b in the x-y plane, positive on the side of r. The
// direction is made a unit first, so that no product of two coordinates is formed (a mesh at
// 1e-300 or 1e300 would underflow or overflow it).
double sideDistance(P3 a, P3 b, P3 r, P3 x) {
  const double l = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
  auto left = [&](P3 p) { return ux * (p.y - a.y) - uy * (p.x - a.x); };
  return (left(r) >= 0 ? 1 : -1) * left(x);
}

// The rows of the 2-D plot by brute force: every edge crossed on its own in the x-y plane
// (the overlap when the segment runs along it); distances and coordinates in 3-D (z runs with
// the segment), the field x + 2 y.
std::vector<std::vector<double>> bruteForceRows2D(const zub_object* obj, P3 p1, P3 p2, double tau) {
  const auto els = elements2D(obj);
  std::set<std::pair<int, int>> edges;
  for (const auto& e : els)
    for (size_t k = 0; k < e.size(); k++) edges.insert({std::min(e[k], e[(k + 1) % e.size()]), std::max(e[k], e[(k + 1) % e.size()])});
  const double len2 = std::hypot(p2.x - p1.x, p2.y - p1.y);
  std::vector<double> ts;
  for (const auto& ed : edges) {
    const P3 a = vertexOf(obj, ed.first), b = vertexOf(obj, ed.second);
    const double l = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
    const double s1 = ux * (p1.y - a.y) - uy * (p1.x - a.x), s2 = ux * (p2.y - a.y) - uy * (p2.x - a.x);
    // Position along the edge from a, over its length.
    auto along = [&](P3 x) { return (ux * (x.x - a.x) + uy * (x.y - a.y)) / l; };
    if (std::fabs(s1) <= tau && std::fabs(s2) <= tau) {
      const double u1 = along(p1), u2 = along(p2), eps = tau / l;
      double lo = 0, hi = 1;
      for (const double bound : {0.0, 1.0}) {
        // u(t) >= 0 and u(t) <= 1, within eps.
        const double g1 = bound == 0 ? u1 + eps : 1 + eps - u1, g2 = bound == 0 ? u2 + eps : 1 + eps - u2;
        if (g1 < 0 && g2 < 0) lo = 2;
        if ((g1 < 0) != (g2 < 0)) {
          const double t = g1 / (g1 - g2);
          if (g1 < 0) lo = std::max(lo, t);
          else hi = std::min(hi, t);
        }
      }
      if ((lo - hi) * len2 > tau) continue;
      ts.push_back(lo);
      ts.push_back(hi);
      continue;
    }
    if ((s1 > tau && s2 > tau) || (s1 < -tau && s2 < -tau)) continue;
    const double t = std::min(1.0, std::max(0.0, s1 / (s1 - s2)));
    const double u = along(p1 + t * (p2 - p1));
    if (u * l >= -tau && (1 - u) * l >= -tau) ts.push_back(t);
  }
  std::sort(ts.begin(), ts.end());
  std::vector<double> kept;
  for (size_t i = 0; i < ts.size(); i++)
    if (i == 0 || (ts[i] - ts[i - 1]) * len2 > tau) kept.push_back(ts[i]);
  auto inside = [&](P3 x) {
    for (const auto& e : els) {
      bool in = true;
      for (size_t k = 0; k < e.size() && in; k++)
        in = sideDistance(vertexOf(obj, e[k]), vertexOf(obj, e[(k + 1) % e.size()]), vertexOf(obj, e[(k + 2) % e.size()]), x) >= -tau;
      if (in) return true;
    }
    return false;
  };
  const double len = std::hypot(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
  std::vector<std::vector<double>> rows;
  for (size_t i = 0; i < kept.size(); i++) {
    if (i > 0 && !inside(p1 + (0.5 * (kept[i - 1] + kept[i])) * (p2 - p1))) rows.emplace_back();
    const P3 x = p1 + kept[i] * (p2 - p1);
    rows.push_back({kept[i] * len, x.x, x.y, x.z, x.x + 2 * x.y});
  }
  return rows;
}

// Every row of the 2-D plot against the brute force, on the square of 2 x 2 cells (eight
// triangles, or four quadrilaterals) and on that of 4 x 4, with segments through an inner
// vertex, across one edge from inside to inside, along inner edges, touching a corner, ending
// on an inner edge or at an inner vertex, and the runs from wall to wall and from outside to
// outside; the layers swept from rounding (1e-12) across the tolerance (1e-10 of the extent)
// to far above it (1e-1), and the square scaled from 1e-300 to 1e300.
TEST_F(PlotOverLine, In2DRowsAreTheBruteForceCrossings) {
  const Segment segments[] = {
      {"wall to wall, across edges", {0, 0.3, 0}, {1, 0.62, 0}},
      {"from outside to outside", {-0.5, 0.3, 0}, {1.5, 0.45, 2}},
      {"along an inner grid line", {-0.5, 0.5, 0}, {1.5, 0.5, 0}},
      {"along a grid line, wall to wall", {0.25, 0, 0}, {0.25, 1, 0}},
      {"along the boundary", {-0.5, 0, 0}, {1.5, 0, 0}},
      {"through vertices", {-0.25, 1.25, 0}, {1.25, -0.25, 0}},
      {"along the diagonals", {0, 0, 0}, {1, 1, 0}},
      {"inside to inside", {0.3, 0.35, 0}, {0.7, 0.6, 0}},
      {"through the second row of cells", {-0.1, 0.35, 0}, {1.1, 0.35, 0}},
      {"through the inner vertex, inside to inside", {0.3, 0.6, 0}, {0.7, 0.4, 0}},
      {"across one diagonal, inside to inside", {0.1, 0.2, 0}, {0.2, 0.1, 0}},
      {"across one inner edge, inside to inside", {0.4, 0.2, 0}, {0.6, 0.3, 0}},
      {"along inner edges, inside to inside", {0.5, 0.1, 0}, {0.5, 0.9, 0}},
      {"touching a corner from outside", {0.9, 1.1, 0}, {1.1, 0.9, 0}},
      {"touching a side from outside", {1, 0.3, 0}, {1.5, 0.2, 0}},
      {"from an inner edge to the right wall", {0.5, 0.3, 0}, {1.2, 0.3, 0}},
      {"from an inner edge to the left wall", {0.5, 0.3, 0}, {-0.2, 0.3, 0}},
      {"from outside to an inner edge", {1.2, 0.3, 0}, {0.5, 0.3, 0}},
      {"from the inner vertex out", {0.5, 0.5, 0}, {1.3, 0.9, 0}},
      {"from outside to inside", {-0.2, 0.3, 0}, {0.2, 0.35, 0}},
      {"along a boundary edge, ends on it", {0.1, 0, 0}, {0.4, 0, 0}},
  };
  const Shape shapes[] = {
      {"exact", 0, false, false},          {"layers rounded by 1e-12", 1e-12, false, false},
      {"layers off by 1e-11", 1e-11, false, false}, {"layers off by 3e-10", 3e-10, false, false},
      {"layers off by 3e-9", 3e-9, false, false},   {"layers off by 1e-8", 1e-8, false, false},
      {"layers off by 1e-7", 1e-7, false, false},   {"layers off by 1e-6", 1e-6, false, false},
      {"layers off by 1e-4", 1e-4, false, false},   {"layers off by 1e-1", 1e-1, false, false},
      {"bent", 0, true, false},            {"bent, layers rounded by 1e-12", 1e-12, true, false},
      {"with a hole", 0, false, true},     {"with a hole, layers rounded by 1e-12", 1e-12, false, true},
      // Nothing of the tool's depends on the units of the mesh.
      {"scaled by 1e-300", 0, false, false, 1e-300}, {"scaled by 1e-8", 0, false, false, 1e-8},
      {"scaled by 1e-8, layers off by 1e-4", 1e-4, false, false, 1e-8},
      {"scaled by 1e-8, layers off by 3e-9", 3e-9, false, false, 1e-8},
      {"scaled by 1e6, bent", 0, true, false, 1e6},   {"scaled by 1e300", 0, false, false, 1e300},
  };
  for (const int n : {2, 4})
    for (const bool quads : {false, true})
      for (const Shape& shape : shapes) {
        const double tau = 1e-10 * shape.scale;
        zub_object* obj = nullptr;
        ASSERT_EQ(zub_NewInterface(&obj), 0);
        buildSquare(obj, shape, quads, dir, n);
        for (const auto& s : segments) {
          const std::string grid = std::to_string(n) + "x" + std::to_string(n) + (quads ? " quadrilaterals, " : " triangles, ");
          SCOPED_TRACE("case: " + grid + shape.name + ": " + s.name);
          std::string out;
          const P3 p1 = shape.scale * s.p1, p2 = shape.scale * s.p2;
          const auto got = plotRows(obj, p1, p2, &out);
          EXPECT_TRUE(sameRows(merged(got, 10 * tau), merged(bruteForceRows2D(obj, p1, p2, tau), 10 * tau), 10 * tau));
        }
        zub_FreeInterface(&obj);
      }
}

}  // namespace
