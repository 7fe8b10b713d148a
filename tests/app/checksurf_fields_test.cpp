// Element fields of different degrees on the faces that -checksurf and -minimesh add: every
// field of a face list takes the list's degree, the highest of the volume fields, and a field
// of lower degree is raised to it, so that every node of every added face holds the
// volume field at that node. The meshes are tetrahedra alone, or prisms under a cube of
// tetrahedra (z from 0 to 1, then 1 to 2, one reference), of degree 1 or 2 with their nodes
// at the lattice points; a field of degree 0 holds one value per element, a field of degree q
// >= 1 the polynomial of degree q below at its nodes, and the expected values come from the
// element a face bounds and from the polynomial at the face's node, placed by the lattice.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "tests/app/app_fixture.h"

using namespace apptest;

namespace {

using Point = std::array<double, 3>;

enum Kind { kTetrahedron = 0, kPrism = 1 };

struct KindText {
  const char *elements[3];  // by element degree 1, 2
  const char *degreeZero;   // a field of degree 0 on elements of degree 1
  const char *field[3];     // a field of degree >= 1, by element degree
  int lattice, corners;
};
const KindText kKinds[2] = {
    {{"", "Tetrahedra", "TetrahedraP2"}, "SolAtTetrahedra", {"", "HOSolAtTetrahedraP1", "HOSolAtTetrahedraP2"},
     ZUB_LAT_TET, 4},
    {{"", "Prisms", "PrismsP2"}, "SolAtPrisms", {"", "HOSolAtPrismsP1", "HOSolAtPrismsP2"}, ZUB_LAT_PRI, 6}};

// The field lists of the added faces by element degree: triangles, quadrilaterals.
const int kFaceFields[3][2] = {{0, 0}, {103, 104}, {110, 111}};

// The polynomial of degree q of the fields, each in the space of both kinds at degree q.
double polynomial(int q, const Point &p) {
  const double x = p[0], y = p[1], z = p[2];
  switch (q) {
    case 1: return 1 + x + 2 * y + 3 * z;
    case 2: return x * x + y * z - 0.5 * z * z + x - y;
    default: return x * x * x - x * y * z + y * y - 2 * z + 0.25 * z * z * z;
  }
}

Point combine(const std::vector<std::pair<double, Point>> &terms) {
  Point s = {0, 0, 0};
  for (const auto &t : terms)
    for (int c = 0; c < 3; c++) s[c] += t.first * t.second[c];
  return s;
}

// The point of lattice row r of degree d (>= 1) of a kind with the given corners: weights of
// the corners for the simplices, bilinear for the quadrilateral, a triangle's weights and a
// height for the prism.
Point latticePoint(int lattice, const int *r, int d, const std::vector<Point> &c) {
  switch (lattice) {
    case ZUB_LAT_TRI: return combine({{double(r[0]) / d, c[0]}, {double(r[1]) / d, c[1]}, {double(r[2]) / d, c[2]}});
    case ZUB_LAT_TET:
      return combine({{double(r[0]) / d, c[0]}, {double(r[1]) / d, c[1]}, {double(r[2]) / d, c[2]},
                      {double(r[3]) / d, c[3]}});
    case ZUB_LAT_QUA: {
      const double s = double(r[0]) / d, t = double(r[1]) / d;
      return combine({{(1 - s) * (1 - t), c[0]}, {s * (1 - t), c[1]}, {s * t, c[2]}, {(1 - s) * t, c[3]}});
    }
    default: {
      const double h = double(r[3]) / d;
      std::vector<std::pair<double, Point>> terms;
      for (int v = 0; v < 3; v++) {
        terms.push_back({(1 - h) * r[v] / d, c[size_t(v)]});
        terms.push_back({h * r[v] / d, c[size_t(v) + 3]});
      }
      return combine(terms);
    }
  }
}

std::vector<Point> latticePoints(int lattice, int d, const std::vector<Point> &corners) {
  std::vector<Point> out;
  const int *rows = zub_LatticeRows(lattice, d);
  const int w = zub_LatticeWidth(lattice);
  for (int n = 0; n < zub_LatticeSize(lattice, d); n++) out.push_back(latticePoint(lattice, rows + n * w, d, corners));
  return out;
}

struct Cell {
  Kind kind;
  std::vector<Point> corners;
};

// Two cubes of six tetrahedra along x; with prisms, two prisms filling [0,1]^3 under one cube
// of six tetrahedra filling [0,1]^2 x [1,2] (the prisms' tops split as the cube's bottom is).
std::vector<Cell> cells(bool prisms) {
  std::vector<Cell> out;
  auto cube = [&out](double x0, double z0) {
    Point c[8];
    for (int v = 0; v < 8; v++) c[v] = {x0 + (v & 1), double((v >> 1) & 1), z0 + ((v >> 2) & 1)};
    const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
    for (const auto &p : path) out.push_back({kTetrahedron, {c[0], c[p[0]], c[p[1]], c[7]}});
  };
  if (prisms) {
    out.push_back({kPrism, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}});
    out.push_back({kPrism, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 1}}});
    cube(0, 1);
  } else {
    cube(0, 0);
    cube(1, 0);
  }
  return out;
}

// One field of a kind: its degree and its components (1 scalar, 3 vector).
struct Field {
  int degree, comps;
};

struct Case {
  const char *name;
  int elementDegree;
  bool prisms;
  std::vector<Field> fields[2];  // by kind, in the order of the kind's list (degree 0 first)
};

// Value of component c of a field at a point of element e (1-based in its kind).
double value(const Field &f, Kind k, int e, int c, const Point &p) {
  const double v = f.degree == 0 ? 100 + 20 * k + e : polynomial(f.degree, p);
  return v * (c + 1) + c;
}

struct Files {
  std::string mesh, fields;
};

// The mesh and field files of a case; node and vertex numbers from the points, so the mesh is
// conforming.
Files write(const Case &c, const std::vector<Cell> &all) {
  std::map<Point, int> ids;
  std::vector<Point> points;
  auto id = [&](const Point &p) {
    auto at = ids.find(p);
    if (at != ids.end()) return at->second;
    points.push_back(p);
    return ids[p] = int(points.size());
  };
  std::string elements, fields;
  for (int k = 0; k < 2; k++) {
    std::vector<const Cell *> mine;
    for (const Cell &cell : all)
      if (cell.kind == k) mine.push_back(&cell);
    if (mine.empty()) continue;
    const KindText &t = kKinds[k];
    elements += std::string(t.elements[c.elementDegree]) + "\n" + std::to_string(mine.size()) + "\n";
    for (const Cell *cell : mine) {
      for (const Point &p : latticePoints(t.lattice, c.elementDegree, cell->corners))
        elements += std::to_string(id(p)) + " ";
      elements += "1\n";
    }
    for (const Field &f : c.fields[k]) {
      const std::string word = f.degree == 0 ? t.degreeZero : t.field[c.elementDegree];
      fields += word + "\n" + std::to_string(mine.size()) + "\n1 " + (f.comps == 1 ? "1" : "2") + "\n";
      if (f.degree > 0)
        fields += std::to_string(f.degree) + " " + std::to_string(zub_LatticeSize(t.lattice, f.degree)) + "\n";
      for (size_t e = 0; e < mine.size(); e++) {
        const std::vector<Point> at =
            f.degree == 0 ? std::vector<Point>(1) : latticePoints(t.lattice, f.degree, mine[e]->corners);
        char text[64];
        for (const Point &p : at)
          for (int comp = 0; comp < f.comps; comp++) {
            snprintf(text, sizeof text, "%.17g ", value(f, Kind(k), int(e) + 1, comp, p));
            fields += text;
          }
        fields += "\n";
      }
    }
  }
  Files out;
  out.mesh = "MeshVersionFormatted 2\nDimension 3\nVertices\n" + std::to_string(points.size()) + "\n";
  char text[128];
  for (const Point &p : points) {
    snprintf(text, sizeof text, "%.17g %.17g %.17g 0\n", p[0], p[1], p[2]);
    out.mesh += text;
  }
  out.mesh += elements + "End\n";
  out.fields = "MeshVersionFormatted 2\nDimension 3\n" + fields + "End\n";
  return out;
}

// The boundary faces of the cells by brute force, as sets of corners, with the element (kind,
// number in its kind) each bounds.
std::map<std::set<Point>, std::pair<Kind, int>> boundary(const std::vector<Cell> &all) {
  static const std::vector<std::vector<int>> faces[2] = {
      {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}, {{0, 1, 2}, {3, 4, 5}, {0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}};
  std::map<std::set<Point>, std::vector<std::pair<Kind, int>>> seen;
  int number[2] = {0, 0};
  for (const Cell &cell : all) {
    const int e = ++number[cell.kind];
    for (const auto &f : faces[cell.kind]) {
      std::set<Point> s;
      for (int v : f) s.insert(cell.corners[size_t(v)]);
      seen[s].push_back({cell.kind, e});
    }
  }
  std::map<std::set<Point>, std::pair<Kind, int>> out;
  for (const auto &s : seen)
    if (s.second.size() == 1) out[s.first] = s.second[0];
  return out;
}

// Checks every face of the written mesh and its fields against the volume fields: a face
// list's degree is the highest of the volume fields.
void checkFaces(const Case &c, const std::vector<Cell> &all, const std::string &meshPath, const std::string &solPath) {
  Mesh m(meshPath);
  ASSERT_EQ(m.rc, 0) << m.st.msg;
  ASSERT_EQ(zub_OpenSolution(m.obj, solPath.c_str(), &m.st), 0) << m.st.msg;
  const auto bounds = boundary(all);
  const int g = c.elementDegree;
  const int faceTypes[3][2] = {{0, 0}, {5, 7}, {13, 14}};
  int faces = 0;
  for (int side = 0; side < 2; side++) {
    const int lattice = side == 0 ? ZUB_LAT_TRI : ZUB_LAT_QUA, nbrCorners = side == 0 ? 3 : 4;
    int n = 0, nodes = 0;
    const int *idx = static_cast<const int *>(zub_GetIndicesArray(m.obj, faceTypes[g][side], &n, &nodes, &m.st));
    faces += n;
    int D = 0;
    for (int k = 0; k < 2; k++)
      for (const Field &f : c.fields[k]) D = std::max(D, f.degree);
    for (size_t i = 0; i < std::max(c.fields[0].size(), c.fields[1].size()); i++) {
      int nbrEnt = 0, kind = 0, ite = 0, deg = -1, nbrNod = 0;
      double tim = 0;
      if (n == 0) continue;
      const double *val = zub_GetSolutionsArray(m.obj, kFaceFields[g][side], int(i) + 1, &nbrEnt, &kind, &ite, &tim,
                                                &deg, &nbrNod, &m.st);
      SCOPED_TRACE((side == 0 ? "triangles, field " : "quadrilaterals, field ") + std::to_string(i + 1));
      ASSERT_NE(val, nullptr);
      ASSERT_EQ(nbrEnt, n);
      ASSERT_EQ(deg, D);
      ASSERT_EQ(nbrNod, zub_LatticeSize(lattice, D));
      const int comps = kind == 2 ? 3 : 1;
      for (int t = 1; t <= n; t++) {
        std::vector<Point> corners;
        for (int v = 0; v < nbrCorners; v++) {
          const double *p = m.obj->verCrd + 3 * idx[t * nodes + v];
          corners.push_back({p[0], p[1], p[2]});
        }
        const auto owner = bounds.find(std::set<Point>(corners.begin(), corners.end()));
        ASSERT_NE(owner, bounds.end()) << "face " << t << " is no boundary face";
        const Kind k = owner->second.first;
        if (i >= c.fields[k].size()) continue;  // its kind has no such field: the values are not defined
        const Field &f = c.fields[k][i];
        ASSERT_EQ(comps, f.comps);
        const std::vector<Point> at =
            D == 0 ? std::vector<Point>(1) : latticePoints(lattice, D, corners);
        for (int node = 0; node < nbrNod; node++)
          for (int comp = 0; comp < comps; comp++) {
            const double want = value(f, k, owner->second.second, comp, at[size_t(node)]);
            EXPECT_NEAR(val[(size_t(t) * nbrNod + node) * comps + comp], want, 1e-12 * (1 + std::fabs(want)))
                << "face " << t << ", node " << node << ", component " << comp;
          }
      }
    }
  }
  EXPECT_EQ(faces, int(bounds.size()));
}

const Case kCases[] = {
    {"degree 0 and 1 on tetrahedra", 1, false, {{{0, 1}, {1, 1}}, {}}},
    {"a vector of degree 0 and a scalar of degree 2 on tetrahedra", 1, false, {{{0, 3}, {2, 1}}, {}}},
    {"tetrahedra of degree 0, prisms of degree 1", 1, true, {{{0, 1}}, {{1, 1}}}},
    {"tetrahedra of degree 1, prisms of degree 0", 1, true, {{{1, 1}}, {{0, 1}}}},
    {"tetrahedra of degree 3, prisms of degree 2", 1, true, {{{3, 1}}, {{2, 1}}}},
    {"tetrahedra and prisms of degree 1", 1, true, {{{1, 1}}, {{1, 1}}}},
    {"P2 tetrahedra of degree 1, P2 prisms of degree 2", 2, true, {{{1, 1}}, {{2, 1}}}},
    {"P2 tetrahedra of degree 2, P2 prisms of degree 1", 2, true, {{{2, 1}}, {{1, 1}}}},
};

TEST(SurfaceFieldsOfMixedDegrees, EveryAddedFaceHoldsTheVolumeFieldAtItsNodes) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<Cell> all = cells(c.prisms);
    const Files files = write(c, all);
    WorkDir dir;
    dir.write("k.mesh", files.mesh);
    dir.write("k.sol", files.fields);
    Outcome r = zubel4(dir.path, {"-checksurf", "-in", "k.mesh", "-sol", "k.sol", "-ascii"});
    ASSERT_EQ(r.status, 0) << r.out;
    {
      SCOPED_TRACE("-checksurf");
      checkFaces(c, all, dir.at("k.surfOK.mesh"), dir.at("k.surfOK.sol"));
    }
    // Layers enough to keep every element: the same faces are added, with the same values.
    const char *seed = c.elementDegree == 1 ? "Tet" : "TetP2";
    r = zubel4(dir.path, {"-minimesh", "k.mesh", "-sol", "k.sol", "-typ", seed, "-num", "1", "-lvl", "5", "-ascii"});
    ASSERT_EQ(r.status, 0) << r.out;
    {
      SCOPED_TRACE("-minimesh");
      Mesh kept(dir.at("k.o.mesh"));
      ASSERT_EQ(kept.rc, 0) << kept.st.msg;
      const int volumeTypes[3][2] = {{0, 0}, {8, 10}, {15, 18}};
      int volumes = 0;
      for (int typ : volumeTypes[c.elementDegree]) volumes += std::max(0, kept.count(typ));
      ASSERT_EQ(volumes, int(all.size()));
      checkFaces(c, all, dir.at("k.o.mesh"), dir.at("k.o.sol"));
    }
  }
}

}  // namespace
