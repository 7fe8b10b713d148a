// Conformal sections of meshes of several element kinds by the library's one call for them
// (zub_GetSurfMeshConformalOfKinds, which the batch modes make: every kind's elements selected
// first, one share, one piece per kind), and of meshes and planes at the ends of their scales,
// of graded meshes whose cells span eleven orders of size, of pipes far along their axis and of
// faces on a cylinder. The pieces are read by the coordinates of their points
// (tests/common/section_count.h): a face given twice, a crack or an edge traced twice shows
// there whatever numbers the builder chose.
#include <functional>
#include <set>

#include "tests/common/hybrid_meshes.h"
#include "tests/common/section_count.h"
#include "tests/meshlib/capping_fixture.h"

namespace {

// The section of every degree-1 volume kind of m by level, as the triangles' and the boundary
// edges' corners and the triangles' parents (type, element, reference); rc the call's status,
// log the console.
struct Section {
  std::vector<Pt> tri, edg;
  std::vector<std::array<int, 3>> parents;
  int rc = 0;
  std::string log;
};

Section sectionOfKinds(CapMesh &m, const ZubConformalLevel &level, int connected = 0) {
  Section s;
  s.log = capCaptured([&] {
    zub_object *out = nullptr;
    zub_NewInterface(&out);
    int *triPar = nullptr;
    s.rc = zub_GetSurfMeshConformalOfKinds(m.obj, &level, connected, out, &triPar, &m.status);
    for (int t = 1; t <= out->nbrTri; t++) {
      for (int c = 0; c < 3; c++) s.tri.push_back(at(out->verCrd, out->triIdx[3 * t + c]));
      s.parents.push_back({triPar[3 * t], triPar[3 * t + 1], triPar[3 * t + 2]});
    }
    for (int e = 1; e <= out->nbrEdg; e++)
      for (int c = 0; c < 2; c++) s.edg.push_back(at(out->verCrd, out->edgIdx[2 * e + c]));
    zub_FreeInterface(&out);
    free(triPar);
  });
  return s;
}

void fill(CapMesh &m, const HybridMesh &h) {
  m.vertices(h.pts);
  for (const auto &kind : h.elements) {
    std::vector<std::vector<int>> rows;
    for (const auto &row : kind.second) {
      rows.push_back(row);
      for (int &v : rows.back()) v++;
    }
    if (!rows.empty()) m.elements(kind.first, rows, std::vector<int>(rows.size(), kind.first <= 7 ? 9 : 1));
  }
}

ZubConformalLevel planeLevel(double a, double b, double c, double d) {
  ZubConformalLevel l{};
  l.plane[0] = a, l.plane[1] = b, l.plane[2] = c, l.plane[3] = d;
  return l;
}

// The cylinder of radius R about the z axis.
ZubConformalLevel zCylinder(double R) {
  ZubConformalLevel l{};
  l.radial = 1;
  l.A[2] = 1;
  l.R = R;
  return l;
}

// True when the centroid of triangle t of s lies in the box of the vertices of its parent
// element (widened by a rounding) and the parent's reference is the element's.
bool parentHolds(const CapMesh &m, const Section &s, size_t t) {
  const std::array<int, 3> &par = s.parents[t];
  const ZubKind *k = zubKindOf(par[0]);
  if (!k || par[0] < 8 || par[0] > 11 || par[1] < 1 || par[1] > m.obj->*(k->nbr)) return false;
  const int *nodes = (m.obj->*(k->idx)) + (size_t)k->nbrNod * par[1];
  if ((m.obj->*(k->ref))[par[1]] != par[2]) return false;
  for (int c = 0; c < 3; c++) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int j = 0; j < k->nbrNod; j++) {
      lo = std::min(lo, m.vertex(nodes[j])[c]);
      hi = std::max(hi, m.vertex(nodes[j])[c]);
    }
    const double g = (s.tri[3 * t][c] + s.tri[3 * t + 1][c] + s.tri[3 * t + 2][c]) / 3, slack = 1e-12 * (hi - lo + 1);
    if (g < lo - slack || g > hi + slack) return false;
  }
  return true;
}

}  // namespace

TEST(ConformalCappingOfKinds, AFaceBetweenTwoKindsOnThePlaneIsGivenOnce) {
  // Each mesh cut along the plane z = 0 between its kinds, written either way round and moved
  // by up to 1e-11 (a tenth of the on-level tolerance of these meshes): the cap is the square
  // (or triangle) the kinds share, each of its triangles once, its outline traced by boundary
  // edges once each and no crack inside. Hand values: the tetrahedron under the prism gives the
  // prism's triangle of area 1/2 and its three sides; the grid of 4 x 4 squares 32 triangles of
  // area 1 in all and 16 sides; the hexahedron over the pyramid the two triangles of its
  // square; the four kinds 32 triangles; prisms over half the grid the same 32 triangles, the
  // boundary also traced where the prisms' wall x = 1/2 stands on the plane (4 edges inside).
  struct Case {
    const char *what;
    HybridMesh mesh;
    int triangles, open, inside;
    double area;
  };
  const Case cases[] = {{"tetrahedron under a prism", hybrid::tetUnderPrism(), 1, 3, 0, 0.5},
                        {"tetrahedra under prisms", hybrid::tetsUnderPrisms(4), 32, 16, 0, 1},
                        {"hexahedron over a pyramid", hybrid::hexOverPyramid(), 2, 4, 0, 1},
                        {"four kinds", hybrid::fourKinds(4), 32, 16, 0, 1},
                        {"prisms over half the tetrahedra", hybrid::prismsOverHalf(4), 32, 16, 4, 1}};
  for (const Case &c : cases)
    for (double sign : {1.0, -1.0})
      for (double shift : {0.0, 1e-13, -1e-13, 1e-11, -1e-11}) {
        char what[128];
        snprintf(what, sizeof what, "%s, %s, moved by %g", c.what, sign > 0 ? "as written" : "negated", shift);
        SCOPED_TRACE(what);
        CapMesh m;
        fill(m, c.mesh);
        const Section s = sectionOfKinds(m, planeLevel(0, 0, sign, -sign * shift));
        ASSERT_EQ(s.rc, 0) << m.status.msg;
        // (A boundary face of one kind whose other cut side belongs to another kind is named by
        // the "only one edge" warning, as it always was.)
        EXPECT_EQ(s.log.find("more than 2"), std::string::npos) << s.log;
        const SectionCount k = countSection(s.tri, s.edg);
        EXPECT_EQ(k.triangles, c.triangles);
        EXPECT_EQ(k.repeated, 0);
        EXPECT_EQ(k.openSides, c.open);
        EXPECT_EQ(k.untraced, 0);
        EXPECT_EQ(k.tracedTwice, 0);
        EXPECT_EQ(k.tracedInside, c.inside);
        EXPECT_EQ(k.tracedAlone, 0);
        EXPECT_NEAR(k.area, c.area, 1e-12);
        for (const Pt &p : s.tri) EXPECT_EQ(p[2], 0);
        ASSERT_EQ(s.parents.size(), s.tri.size() / 3);
        for (size_t t = 0; t < s.parents.size(); t++) EXPECT_TRUE(parentHolds(m, s, t)) << "triangle " << t;
      }
}

TEST(ConformalCappingOfKinds, AWallBetweenTwoKindsOnTheCylinderIsGivenOnce) {
  // The pipe's inner hexagon, its vertices a rounding off radius 1 in and out by turns, between
  // tetrahedra inside and prisms outside, and the same tetrahedra alone (the hexagon their
  // wall): the cylinder of radius 1, or a hair off it either way, gives the six sides of the
  // hexagon over the height 1 once, 12 triangles of area 6 in all, its two rims open (the radial
  // surface traces no edges).
  for (bool outer : {true, false})
    for (double R : {1.0, 1 + 1e-13, 1 - 1e-13}) {
      char what[96];
      snprintf(what, sizeof what, "%s, R = 1 %+g", outer ? "tetrahedra inside prisms" : "tetrahedra alone", R - 1);
      SCOPED_TRACE(what);
      CapMesh m;
      fill(m, hybrid::pipe(outer));
      ZubConformalLevel level = zCylinder(R);
      const Section s = sectionOfKinds(m, level);
      ASSERT_EQ(s.rc, 0) << m.status.msg;
      const SectionCount k = countSection(s.tri, s.edg);
      EXPECT_EQ(k.triangles, 12);
      EXPECT_EQ(k.repeated, 0);
      EXPECT_EQ(k.openSides, 12);
      EXPECT_NEAR(k.area, 6, 1e-12);
    }
}

TEST(ConformalCappingOfKinds, ACapIsTheSameAtEveryScaleOfTheMeshAndOfThePlane) {
  // The cube [-s, s]^3 of 4 x 4 x 4 cells of tetrahedra or hexahedra with its boundary faces,
  // its middle layer of vertices at x = 0, cut by x = f s (f a part of the mesh's extent 2 s,
  // either side of the on-level tolerance of 1e-10 of it) with the plane's coefficients
  // multiplied by k, for s from 1e-8 to 1e6 and k from 1e-300 to 1e300, either sign. The cap is
  // conforming (no repeated triangle, every open side traced once, no edge elsewhere), covers the
  // square of side 2 s, and lies on the plane; within the tolerance it is the layer's 16 squares,
  // 32 triangles for the tetrahedra and 32 for the hexahedra's splits, on x = 0. (Off the layer
  // a hexahedron's boundary face whose split diagonal the plane cuts has its edge drawn straight
  // across, not through the diagonal's point as the triangles meet it: its open sides are traced
  // by one edge each, not counted here.)
  const double fractions[] = {0, 1e-12, -4e-11, 2.5e-9, -1e-6, 1e-3, -0.3};
  for (int typ : {8, 11})
    for (double s : {1e-8, 1e-5, 1.0, 1e3, 1e6}) {
      CapMesh m;
      fill(m, hybrid::box(4, s, typ == 11));
      for (double f : fractions)
        for (double k : {1e-300, 1e-170, 1.0, 1e100, 1e200, 1e300})
          for (double sign : {1.0, -1.0}) {
            char what[128];
            snprintf(what, sizeof what, "%s, s = %g, x = %g s, plane times %g", typ == 8 ? "tetrahedra" : "hexahedra", s,
                     f, sign * k);
            SCOPED_TRACE(what);
            const double x = f * s;
            const Section c = sectionOfKinds(m, planeLevel(sign * k, 0, 0, -sign * k * x));
            ASSERT_EQ(c.rc, 0) << m.status.msg;
            const SectionCount n = countSection(c.tri, c.edg);
            ASSERT_GT(n.triangles, 0);
            const bool onLayer = std::fabs(f) < 1e-10;
            EXPECT_EQ(n.repeated, 0);
            EXPECT_EQ(n.tracedTwice, 0);
            EXPECT_EQ(n.tracedInside, 0);
            if (typ == 8 || onLayer) {
              EXPECT_EQ(n.untraced, 0);
              EXPECT_EQ(n.tracedAlone, 0);
            }
            EXPECT_NEAR(n.area, 4 * s * s, 1e-9 * s * s);
            if (onLayer) {
              EXPECT_EQ(n.triangles, 32);
            }
            // The plane as written is rounded to double when multiplied by k: its x is
            // -(k x) / k, within a few roundings of x.
            const double level = onLayer ? 0 : x;
            for (const Pt &p : c.tri) ASSERT_NEAR(p[0], level, 1e-12 * s) << p[1] << " " << p[2];
          }
    }
}

namespace {

// The square [0, w]^2 of 2 x 2 cells over the vertex layers z (ascending), with its boundary
// faces: hexahedra, or prisms (each square's two triangles) in the cell layers below layer
// `split` and tetrahedra above it (each prism cut into three), the two kinds meeting on it.
HybridMesh graded(double w, const std::vector<double> &z, size_t split, bool hexahedra) {
  HybridMesh m;
  auto id = [&](int i, int j, size_t k) { return i + 3 * (j + 3 * (int)k); };
  for (double zk : z)
    for (int j = 0; j <= 2; j++)
      for (int i = 0; i <= 2; i++) m.point({w * i / 2, w * j / 2, zk});
  for (size_t k = 0; k + 1 < z.size(); k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) {
        const int sq[4] = {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k)};
        const int up = 9;  // the same vertex one layer up
        if (hexahedra) {
          m.elements[11].push_back({sq[0], sq[1], sq[2], sq[3], sq[0] + up, sq[1] + up, sq[2] + up, sq[3] + up});
          continue;
        }
        for (const auto &t : HybridMesh::quadTriangles({sq[0], sq[1], sq[2], sq[3]})) {
          if (k < split)
            m.elements[10].push_back({t[0], t[1], t[2], t[0] + up, t[1] + up, t[2] + up});
          else
            m.prismAsTets({t[0], t[1], t[2]}, {t[0] + up, t[1] + up, t[2] + up});
        }
      }
  m.addBoundary();
  return m;
}

}  // namespace

TEST(ConformalCappingOfKinds, ACapInAGradedMeshStaysOnItsOwnLayer) {
  // Vertex layers at 0, 1e-11, 2e-11, 1e-9, 1e-7, 1e-6, 1e-3, 0.1 and 1 of the width w (the
  // first cells of a boundary layer under a far field), prisms up to 1e-7 and tetrahedra above,
  // or hexahedra throughout, at widths 1e-8 to 1e6, each cut by horizontal planes written
  // either way round: in the middle of every cell layer; on every vertex layer and 1e-13 of its
  // thinner cell layer off it, either way; and off it by parts 1e-12, 1e-9, 1e-6 and 1e-1 of the
  // cell layer the plane moves into. A vertex layer is the cap when the plane lies within 1e-8
  // of the cells at it (and within 1e-10 of w): on it or 1e-13 off, every cap point has its z,
  // and from 1e-6 of the layer the plane moves into on, every cap point lies on the plane.
  // Whatever the part, a cap point lies on the plane or on the layer next to it, never on
  // another one, the cap is conforming and covers the square. (Off a vertex layer, a boundary quadrilateral whose
  // split diagonal the plane cuts has its edge drawn straight across: its open sides are not
  // counted there.)
  const std::vector<double> layers = {0, 1e-11, 2e-11, 1e-9, 1e-7, 1e-6, 1e-3, 0.1, 1};
  const size_t split = 4;
  const double parts[] = {1e-12, 1e-9, 1e-6, 1e-1};
  for (bool hexahedra : {false, true})
    for (double w : {1e-8, 1e-3, 1e3, 1e6}) {
      std::vector<double> z;
      for (double f : layers) z.push_back(f * w);
      CapMesh m;
      fill(m, graded(w, z, split, hexahedra));
      // Planes z = level: (the level, the vertex layer it is near, -1 for none; how the cap lies:
      // 1 on that layer, 2 on the plane, 0 either).
      struct Plane {
        double level;
        int layer, lies;
      };
      std::vector<Plane> planes;
      const int n = (int)z.size();
      for (int k = 0; k < n; k++) {
        const double below = k > 0 ? z[k] - z[k - 1] : HUGE_VAL, above = k + 1 < n ? z[k + 1] - z[k] : HUGE_VAL;
        const double thinner = std::min(below, above);
        if (k + 1 < n) planes.push_back({(z[k] + z[k + 1]) / 2, -1, 2});
        for (double d : {0.0, 1e-13, -1e-13}) planes.push_back({z[k] + d * thinner, k, 1});
        for (double f : parts)
          for (double dir : {1.0, -1.0}) {
            const double into = dir > 0 ? above : below;
            if (into == HUGE_VAL) continue;
            planes.push_back({z[k] + dir * f * into, k, f >= 1e-6 ? 2 : 0});
          }
      }
      for (const Plane &p : planes)
        for (double sign : {1.0, -1.0}) {
          char what[160];
          snprintf(what, sizeof what, "%s, w = %g, plane z = %.17g (%g w), %s",
                   hexahedra ? "hexahedra" : "prisms and tetrahedra", w, p.level, p.level / w,
                   sign > 0 ? "as written" : "negated");
          SCOPED_TRACE(what);
          const Section s = sectionOfKinds(m, planeLevel(0, 0, sign, -sign * p.level));
          ASSERT_EQ(s.rc, 0) << m.status.msg;
          const SectionCount c = countSection(s.tri, s.edg);
          ASSERT_GT(c.triangles, 0);
          EXPECT_EQ(c.repeated, 0);
          EXPECT_EQ(c.tracedTwice, 0);
          EXPECT_EQ(c.tracedInside, 0);
          EXPECT_NEAR(c.area, w * w, 1e-12 * w * w);
          // The cells the plane lies in, or moves into from its layer.
          const int k = p.layer;
          const bool inTetrahedra = !hexahedra && (k < 0 ? p.level > z[split] : (p.level >= z[k] ? k >= (int)split
                                                                                                  : k > (int)split));
          if (p.lies == 1 || inTetrahedra) {
            EXPECT_EQ(c.untraced, 0);
            EXPECT_EQ(c.tracedAlone, 0);
          }
          if (p.lies == 1) {
            EXPECT_EQ(c.triangles, 8);
          }
          const double d = k < 0 ? 0 : std::fabs(p.level - z[k]);
          const double into = k < 0 ? 0 : (p.level > z[k] ? z[k + 1] - z[k] : z[k] - z[k - (k > 0)]);
          const double rounding = 1e-15 * (std::fabs(p.level) + into + 1e-300);
          for (const Pt &q : s.tri) {
            const bool onPlane = std::fabs(q[2] - p.level) <= rounding, onLayer = k >= 0 && q[2] == z[k];
            if (p.lies == 1) {
              ASSERT_TRUE(onLayer) << q[2];
            } else if (p.lies == 2) {
              ASSERT_TRUE(onPlane) << q[2];
            } else {
              ASSERT_TRUE(onPlane || (onLayer && d <= std::min(1e-8 * into, 1e-10 * w))) << q[2];
            }
          }
        }
    }
}

TEST(ConformalCappingOfKinds, APipeIsCutAlikeWhereverAlongItsAxisItOrTheCentreLies) {
  // The pipe of tetrahedra inside prisms (radius 1 and 2, height 1) scaled by s, cut by the
  // cylinders of radius 0.5 s (through the tetrahedra) and 1.5 s (through the prisms) around
  // its axis, z or (turned a quarter about x) y: moved along the axis by up to 1e8, or the
  // centre given up to 1e12 along it, the section has the faces of the section at the origin
  // and its area, within the rounding of the moved coordinates (a step of 1e8 is 1.5e-8).
  struct Move {
    double mesh, centre;  // along the axis
  };
  const Move moves[] = {{1e3, 0}, {1e8, 0}, {-1e8, 0}, {0, 1e8}, {0, -1e8}, {0, 1e9}, {0, 1e12}, {1e8, 1e8}};
  for (int axis : {2, 1})
    for (double s : {1.0, 1e-5})
      for (double r : {0.5, 1.5}) {
        auto section = [&](const Move &mv) {
          HybridMesh h = hybrid::pipe(true);
          for (auto &p : h.pts) {
            for (double &c : p) c *= s;
            if (axis == 1) p = {p[0], p[2], -p[1]};  // a quarter turn about x: exact
            p[axis] += mv.mesh;
          }
          CapMesh m;
          fill(m, h);
          ZubConformalLevel level{};
          level.radial = 1;
          level.A[axis] = 1;
          level.C[axis] = mv.centre;
          level.R = r * s;
          return sectionOfKinds(m, level);
        };
        const Section origin = section({0, 0});
        ASSERT_EQ(origin.rc, 0);
        const SectionCount o = countSection(origin.tri, origin.edg);
        ASSERT_GT(o.triangles, 0);
        EXPECT_EQ(o.repeated, 0);
        // A piecewise-linear circle of twelve chords of the prisms' (or six of the tetrahedra's
        // hexagon) times the height: from 0.9 to 1 of the cylinder's wall.
        EXPECT_GT(o.area, 0.9 * 2 * M_PI * r * s * s);
        EXPECT_LT(o.area, 2 * M_PI * r * s * s);
        for (const Move &mv : moves) {
          // The mesh moved by 1e8 of a pipe 1e-5 wide holds its height to 1.5e-3 only: not the
          // same mesh.
          if (s < 1 && std::fabs(mv.mesh) > 1e3) continue;
          char what[128];
          snprintf(what, sizeof what, "axis %c, scale %g, radius %g s, mesh at %g, centre at %g", "xyz"[axis], s, r,
                   mv.mesh, mv.centre);
          SCOPED_TRACE(what);
          const Section c = section(mv);
          ASSERT_EQ(c.rc, 0);
          const SectionCount k = countSection(c.tri, c.edg);
          EXPECT_EQ(k.triangles, o.triangles);
          EXPECT_EQ(k.repeated, 0);
          EXPECT_EQ(k.openSides, o.openSides);
          EXPECT_NEAR(k.area, o.area, 4e-16 * (std::fabs(mv.mesh) / s + 1) * o.area);
          for (const Pt &p : c.tri) {
            const double across = std::hypot(p[0], p[axis == 2 ? 1 : 2]);
            EXPECT_LE(across, r * s * (1 + 1e-14));
            EXPECT_GE(across, r * s * std::cos(M_PI / 6) * (1 - 1e-14));
          }
        }
      }
}

namespace {

// Two elements sharing a face whose corners lie on the cylinder x^2 + y^2 = 1 (the face in
// x + y = 1), their other vertices on either side of that face, inside the cylinder or outside
// it: tetrahedra (the face (1,0,0) (0,1,0) (1,0,1)) or pyramids (the side face (1,0,0) (1,0,1)
// (0,1,1/2), its bases beyond it). With each face's area, by hand.
struct FaceOnCylinder {
  HybridMesh mesh;
  double area;
};

FaceOnCylinder faceOnCylinder(bool pyramids, bool firstInside, bool secondInside) {
  FaceOnCylinder f;
  HybridMesh &m = f.mesh;
  // Beyond the face on the side x + y < 1 and on the side x + y > 1, inside or outside.
  const HybridMesh::P lowIn = {0.3, 0.2, 0}, lowOut = {-1, -1, 0}, highIn = {0.8, 0.5, 0}, highOut = {2, 2, 0};
  const HybridMesh::P low = firstInside ? lowIn : lowOut, high = secondInside ? highIn : highOut;
  if (!pyramids) {
    const int a = m.point({1, 0, 0}), b = m.point({0, 1, 0}), c = m.point({1, 0, 1});
    const int p = m.point({low[0], low[1], 0.5}), q = m.point({high[0], high[1], 0.5});
    m.tet(a, b, c, p);
    m.tet(a, b, c, q);
    f.area = std::sqrt(2.0) / 2;  // |(-1, 1, 0) x (0, 0, 1)| / 2
  } else {
    const int b0 = m.point({1, 0, 0}), b1 = m.point({1, 0, 1}), x = m.point({0, 1, 0.5});
    const int p0 = m.point(low), p1 = m.point({low[0], low[1], 1});
    const int q0 = m.point(high), q1 = m.point({high[0], high[1], 1});
    m.elements[9].push_back({b0, b1, p1, p0, x});
    m.elements[9].push_back({b1, b0, q0, q1, x});
    f.area = std::sqrt(2.0) / 2;  // |(0, 0, 1) x (-1, 1, 1/2)| / 2
  }
  m.addBoundary();
  return f;
}

}  // namespace

TEST(ConformalCappingOfKinds, AFaceOnTheCylinderIsGivenOnceWhicheverSidesItsElementsHold) {
  // The shared face on the cylinder of radius 1, or 1e-13 beyond its corners (R = 1 + 1e-13:
  // they lie inside by that), is the section, once, whether both elements lie inside, both
  // outside, or one each; through the one call and through the builder of one kind alone.
  for (bool pyramids : {false, true})
    for (int sides = 0; sides < 4; sides++)
      for (double R : {1.0, 1 + 1e-13}) {
        const bool first = sides & 1, second = sides & 2;
        char what[128];
        snprintf(what, sizeof what, "%s, %s and %s, R = 1 %+g", pyramids ? "pyramids" : "tetrahedra",
                 first ? "inside" : "outside", second ? "inside" : "outside", R - 1);
        SCOPED_TRACE(what);
        const FaceOnCylinder f = faceOnCylinder(pyramids, first, second);
        CapMesh m;
        fill(m, f.mesh);
        ZubConformalLevel level = zCylinder(R);
        const Section s = sectionOfKinds(m, level);
        ASSERT_EQ(s.rc, 0);
        const SectionCount c = countSection(s.tri, s.edg);
        EXPECT_EQ(c.triangles, 1);
        EXPECT_EQ(c.repeated, 0);
        EXPECT_NEAR(c.area, f.area, 1e-12);
        // The kind alone: its selection and its builder without a share.
        const int typ = pyramids ? 9 : 8;
        int n = 0, *lst = nullptr;
        std::vector<Pt> tri;
        capCaptured([&] {
          ASSERT_EQ(zub_GetVolumeMeshRadialCappingEntitiesByTyp(m.obj, level.A, level.C, typ, &n, &lst, R, &m.status),
                    0);
          ASSERT_GT(n, 0);
          zub_object *out = nullptr;
          zub_NewInterface(&out);
          int *triPar = nullptr, *quaPar = nullptr;
          EXPECT_EQ(zub_GetSurfMeshRadialConformalByTyp(m.obj, level.A, level.C, R, typ, n, lst, out, &triPar, &quaPar,
                                                        &m.status),
                    0);
          for (int t = 1; t <= out->nbrTri; t++)
            for (int k = 0; k < 3; k++) tri.push_back(at(out->verCrd, out->triIdx[3 * t + k]));
          zub_FreeInterface(&out);
          free(triPar);
          free(quaPar);
        });
        free(lst);
        const SectionCount alone = countSection(tri, {});
        EXPECT_EQ(alone.triangles, 1);
        EXPECT_EQ(alone.repeated, 0);
      }
}

TEST(ConformalCappingOfKinds, ATiltedPlaneThroughAGradedMeshIsConforming) {
  // The graded meshes above cut by planes through the middle line x = w / 2 of each inner
  // vertex layer, tilted about it to rise by 0.9 of the thinner cell layer beside it from one
  // side of the mesh to the other, either way: they cross the layer's vertices and run through
  // cells of 1e-11 of w at slopes of 1e-11. The cap is conforming, covers the tilted square and
  // lies on the plane (a vertex's point within 1e-8 of the cells at it, 1e-19 of w here, every
  // other point within a rounding).
  const std::vector<double> layers = {0, 1e-11, 2e-11, 1e-9, 1e-7, 1e-6, 1e-3, 0.1, 1};
  for (bool hexahedra : {false, true})
    for (double w : {1e-3, 1e3}) {
      std::vector<double> z;
      for (double f : layers) z.push_back(f * w);
      CapMesh m;
      fill(m, graded(w, z, 4, hexahedra));
      for (size_t k = 1; k + 1 < z.size(); k++)
        for (double dir : {1.0, -1.0}) {
          const double rise = 0.9 * std::min(z[k] - z[k - 1], z[k + 1] - z[k]), slope = dir * 2 * rise / w;
          char what[128];
          snprintf(what, sizeof what, "%s, w = %g, through layer %zu, slope %g",
                   hexahedra ? "hexahedra" : "prisms and tetrahedra", w, k, slope);
          SCOPED_TRACE(what);
          // z = z_k + slope (x - w / 2)
          const Section s = sectionOfKinds(m, planeLevel(-slope, 0, 1, slope * w / 2 - z[k]));
          ASSERT_EQ(s.rc, 0) << m.status.msg;
          const SectionCount c = countSection(s.tri, s.edg);
          ASSERT_GT(c.triangles, 0);
          EXPECT_EQ(c.repeated, 0);
          EXPECT_EQ(c.tracedTwice, 0);
          EXPECT_EQ(c.tracedInside, 0);
          EXPECT_NEAR(c.area, w * std::hypot(w, 2 * rise), 1e-12 * w * w);
          for (const Pt &p : s.tri)
            ASSERT_LE(std::fabs(p[2] - (z[k] + slope * (p[0] - w / 2))), 1e-14 * (z[k] + rise)) << p[0] << " " << p[2];
        }
    }
}

TEST(ConformalCappingOfKinds, ACapNearALayerIsTheLayerAtTheEndsOfDoublePrecision) {
  // The cube [-s, s]^3 of 4 x 4 x 4 cells of tetrahedra or hexahedra at s = 1e-200 to 1e200,
  // whose cells' squared edges (1e-400, 1e400) are beyond double precision, cut by x = f s: f
  // within 1e-8 of the cells (and 1e-10 of the extent) gives the middle layer, its 32
  // triangles on x = 0; f = 2.5e-9 a plane of its own, every point on it.
  for (int typ : {8, 11})
    for (double s : {1e-200, 1e-150, 1e150, 1e200}) {
      CapMesh m;
      fill(m, hybrid::box(4, s, typ == 11));
      for (double f : {0.0, 1e-13, -1e-13, 1e-11, -1e-11, 2.5e-9})
        for (double sign : {1.0, -1.0}) {
          char what[96];
          snprintf(what, sizeof what, "%s, s = %g, x = %g s, %s", typ == 8 ? "tetrahedra" : "hexahedra", s, f,
                   sign > 0 ? "as written" : "negated");
          SCOPED_TRACE(what);
          const Section c = sectionOfKinds(m, planeLevel(sign, 0, 0, -sign * f * s));
          ASSERT_EQ(c.rc, 0) << m.status.msg;
          const SectionCount n = countSection(c.tri, c.edg);
          EXPECT_EQ(n.repeated, 0);
          EXPECT_EQ(n.tracedTwice, 0);
          if (f < 1e-10) {
            EXPECT_EQ(n.triangles, 32);
            for (const Pt &p : c.tri) ASSERT_EQ(p[0], 0);
          } else {
            ASSERT_GT(n.triangles, 0);
            for (const Pt &p : c.tri) ASSERT_NEAR(p[0], f * s, 1e-12 * s);
          }
        }
    }
}

namespace {

// A pipe about the z axis, 16 sectors around, from z = 0 to 1, with cells between the radii r
// (ascending): hexahedra, or (centred) six pyramids on the faces of each cell around a vertex
// at its centre. With its boundary faces.
HybridMesh thinWalledPipe(const std::vector<double> &r, bool centredCells) {
  HybridMesh m;
  const int nr = (int)r.size();
  auto id = [nr](int i, int j, int k) { return i + nr * ((j % 16) + 16 * k); };
  auto at = [&](double ri, double t, double zk) { return HybridMesh::P{ri * std::cos(t), ri * std::sin(t), zk}; };
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 16; j++)
      for (int i = 0; i < nr; i++) m.point(at(r[i], 2 * M_PI * j / 16, k));
  static const int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (int j = 0; j < 16; j++)
    for (int i = 0; i + 1 < nr; i++) {
      const int c[8] = {id(i, j, 0), id(i + 1, j, 0), id(i + 1, j + 1, 0), id(i, j + 1, 0),
                        id(i, j, 1), id(i + 1, j, 1), id(i + 1, j + 1, 1), id(i, j + 1, 1)};
      if (!centredCells) {
        m.elements[11].push_back({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]});
        continue;
      }
      const int o = m.point(at((r[i] + r[i + 1]) / 2, 2 * M_PI * (j + 0.5) / 16, 0.5));
      for (const auto &f : kFaces) m.elements[9].push_back({c[f[0]], c[f[1]], c[f[2]], c[f[3]], o});
    }
  m.addBoundary();
  return m;
}

// Sides of one triangle of tri whose ends do not both lie on one face of the box [lo, hi]
// (within 1e-12 of its extent): cracks, where a reader of the section sees it open.
int openInside(const std::vector<Pt> &tri, const Pt &lo, const Pt &hi) {
  std::map<std::pair<Pt, Pt>, int> sides;
  for (size_t t = 0; 3 * t + 2 < tri.size(); t++)
    for (int s = 0; s < 3; s++) {
      const Pt &a = tri[3 * t + s], &b = tri[3 * t + (s + 1) % 3];
      sides[a < b ? std::make_pair(a, b) : std::make_pair(b, a)]++;
    }
  double extent = 0;
  for (int c = 0; c < 3; c++) extent = std::max(extent, hi[c] - lo[c]);
  const double slack = 1e-12 * extent;
  int open = 0;
  for (const auto &s : sides) {
    if (s.second != 1) continue;
    bool onFace = false;
    for (int c = 0; c < 3; c++)
      for (double f : {lo[c], hi[c]})
        onFace = onFace || (std::fabs(s.first.first[c] - f) <= slack && std::fabs(s.first.second[c] - f) <= slack);
    open += !onFace;
  }
  return open;
}

// Triangles of tri with two corners at one place.
int collapsed(const std::vector<Pt> &tri) {
  int n = 0;
  for (size_t t = 0; 3 * t + 2 < tri.size(); t++)
    n += tri[3 * t] == tri[3 * t + 1] || tri[3 * t + 1] == tri[3 * t + 2] || tri[3 * t + 2] == tri[3 * t];
  return n;
}

}  // namespace

TEST(ConformalCappingOfKinds, AVertexWhoseEdgesAreAllLongIsJudgedByTheThicknessOfItsCells) {
  // The vertex layers 0, 1e-8, 2e-8, 1e-6, 1e-3, 1 and 1000 of a boundary layer under a square
  // 1000 wide (and the same 1e-6 as large), each cell six pyramids around its centre: the centres stand
  // half a layer above its bottom, their edges w / 2.8 long and more. Horizontal planes at a
  // quarter, a half (through the centres) and three quarters of every cell layer: every cap
  // point lies on the plane (a centre a quarter layer off it, 1e-11 of its edges, is no point
  // of the cap). On every vertex layer and 1e-13 of the thinner cell layer beside it off it,
  // either way: the cap is the layer. Off it by parts 1e-12, 1e-9, 1e-6 and 1e-1 of the cell
  // layer the plane moves into: a point lies on the plane, or on the layer when the plane is
  // within 1e-8 of that cell layer (the layer's cells are no thicker across it), never
  // elsewhere; from 1e-6 on, on the plane. Each cap covers the square once and is closed inside
  // it.
  for (double w : {1e3, 1e-3}) {
    const double s = w / 1e3;
    const std::vector<double> z = {0, 1e-8 * s, 2e-8 * s, 1e-6 * s, 1e-3 * s, 1 * s, 1e3 * s};
    CapMesh m;
    fill(m, hybrid::layers(w, z, true));
    struct Plane {
      double level, layer;  // the plane's z, and the vertex layer its cap may be (NAN: none)
      bool onLayer;         // the cap is that layer
    };
    std::vector<Plane> planes;
    const size_t n = z.size();
    for (size_t k = 0; k < n; k++) {
      if (k + 1 < n)
        for (double f : {0.25, 0.5, 0.75}) planes.push_back({z[k] + f * (z[k + 1] - z[k]), NAN, false});
      const double below = k > 0 ? z[k] - z[k - 1] : HUGE_VAL, above = k + 1 < n ? z[k + 1] - z[k] : HUGE_VAL;
      for (double d : {0.0, 1e-13, -1e-13}) planes.push_back({z[k] + d * std::min(below, above), z[k], true});
      for (double f : {1e-12, 1e-9, 1e-6, 1e-1})
        for (double dir : {1.0, -1.0}) {
          const double into = dir > 0 ? above : below;
          if (into == HUGE_VAL) continue;
          planes.push_back({z[k] + dir * f * into, f < 1e-8 ? z[k] : NAN, false});
        }
    }
    for (const Plane &p : planes)
      for (double sign : {1.0, -1.0}) {
        char what[128];
        snprintf(what, sizeof what, "w = %g, plane z = %.17g, %s", w, p.level, sign > 0 ? "as written" : "negated");
        SCOPED_TRACE(what);
        const Section c = sectionOfKinds(m, planeLevel(0, 0, sign, -sign * p.level));
        ASSERT_EQ(c.rc, 0) << m.status.msg;
        const SectionCount cnt = countSection(c.tri, c.edg);
        EXPECT_EQ(cnt.repeated, 0);
        EXPECT_NEAR(cnt.area, w * w, 1e-12 * w * w);
        EXPECT_EQ(openInside(c.tri, {0, 0, 0}, {w, w, z.back()}), 0);
        const double rounding = 1e-15 * (std::fabs(p.level) + 1e-8 * s);
        for (const Pt &q : c.tri) {
          const bool onPlane = std::fabs(q[2] - p.level) <= rounding, onLayer = q[2] == p.layer;
          ASSERT_TRUE(p.onLayer ? onLayer : onPlane || onLayer) << q[0] << " " << q[1] << " " << q[2];
        }
      }
  }
}

TEST(ConformalCappingOfKinds, ATiltedPlaneThatNearlyHoldsVerticesOfAThinLayerIsClosed) {
  // The graded meshes of hexahedra, and of prisms under tetrahedra, with the boundary layers 0,
  // 1e-8, 2e-8, 1e-6, 1e-3, 1, 1000 of a width 1000 (and 1e-6 of that), cut through the middle
  // (w/2, w/2) of every cell layer by x + y + z = w + z0 and by x + 1e-7 z = w/2 + 1e-7 z0:
  // the first passes half a layer from the vertices at the middle, the second a fraction of a
  // rounding of w from the middle column's vertices of the thin layers. The points of the cut
  // edges at those vertices lie 1e-11 of the layer apart or fall at one place: the cap is closed
  // inside the box all the same, with no triangle of two corners at one place, lies on the plane
  // and has the area of the box's section (x + y + z = c w: sqrt 3 / 2 (c^2 - 3 (c - 1)^2) w^2
  // for 1 <= c <= 2; the other w^2 sqrt(1 + 1e-14)).
  for (bool hexahedra : {true, false})
    for (double w : {1e3, 1e-3}) {
      const double s = w / 1e3;
      const std::vector<double> z = {0, 1e-8 * s, 2e-8 * s, 1e-6 * s, 1e-3 * s, 1 * s, 1e3 * s};
      const HybridMesh h = graded(w, z, 3, hexahedra);
      CapMesh m;
      fill(m, h);
      for (size_t k = 0; k + 1 < z.size(); k++)
        for (int tilt = 0; tilt < 2; tilt++) {
          const double z0 = (z[k] + z[k + 1]) / 2;
          const double n[3] = {1, tilt == 0 ? 1.0 : 0.0, tilt == 0 ? 1.0 : 1e-7};
          const double d = -(n[0] * w / 2 + n[1] * w / 2 + n[2] * z0);
          const double c = (w + z0) / w;
          const double area = tilt == 0 ? std::sqrt(3.0) / 2 * (c * c - 3 * (c - 1) * (c - 1)) * w * w
                                        : w * w * std::sqrt(1 + 1e-14);
          char what[128];
          snprintf(what, sizeof what, "%s, w = %g, through z0 = %g, %s", hexahedra ? "hexahedra" : "prisms, tetrahedra",
                   w, z0, tilt == 0 ? "x + y + z" : "x + 1e-7 z");
          SCOPED_TRACE(what);
          const Section sec = sectionOfKinds(m, planeLevel(n[0], n[1], n[2], d));
          ASSERT_EQ(sec.rc, 0) << m.status.msg;
          const SectionCount cnt = countSection(sec.tri, sec.edg);
          EXPECT_EQ(cnt.repeated, 0);
          EXPECT_EQ(cnt.tracedTwice, 0);
          EXPECT_EQ(openInside(sec.tri, {0, 0, 0}, {w, w, z.back()}), 0);
          EXPECT_EQ(collapsed(sec.tri), 0);
          // (A corner of the box 1.5e-8 off the plane is on it: the section's rim moves by that.)
          EXPECT_NEAR(cnt.area, area, 1e-10 * w * w);
          // Off the plane by more than a rounding: a vertex of the mesh, within 1e-10 of the
          // extent w and within 1e-8 of the thinnest element at it measured across the plane
          // (the range of the plane's distances over its vertices, element by element here).
          const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
          auto distance = [&](const HybridMesh::P &q) { return (n[0] * q[0] + n[1] * q[1] + n[2] * q[2] + d) / len; };
          for (const Pt &q : sec.tri) {
            const double off = std::fabs(distance(q));
            if (off <= 1e-15 * w) continue;
            const int v = (int)(std::find(h.pts.begin(), h.pts.end(), q) - h.pts.begin());
            ASSERT_LT(v, (int)h.pts.size()) << q[0] << " " << q[1] << " " << q[2];
            double thinnest = HUGE_VAL;
            for (int typ = 8; typ <= 11; typ++)
              for (const auto &row : h.elements.count(typ) ? h.elements.at(typ) : std::vector<std::vector<int>>{}) {
                if (std::find(row.begin(), row.end(), v) == row.end()) continue;
                double lo = HUGE_VAL, hi = -HUGE_VAL;
                for (int u : row) lo = std::min(lo, distance(h.pts[u])), hi = std::max(hi, distance(h.pts[u]));
                thinnest = std::min(thinnest, hi - lo);
              }
            ASSERT_LE(off, std::min(1e-8 * thinnest, 1e-10 * w)) << q[0] << " " << q[1] << " " << q[2];
          }
        }
    }
}

TEST(ConformalCappingOfKinds, KindsMeetingAlongTheLevelOnTheBoundaryWarnOfNoLoneSide) {
  // The four kinds of fourKinds meet on z = 0, the prisms beside the hexahedra along x = 1/2:
  // a boundary face of one kind's cells at that line brings one point to the other kind's
  // piece, which is no fault of the section. The cap is whole, its rim traced once, and the
  // console holds no warning of a face with one cut side.
  for (int n : {2, 4}) {
    CapMesh m;
    fill(m, hybrid::fourKinds(n));
    for (double sign : {1.0, -1.0}) {
      const Section c = sectionOfKinds(m, planeLevel(0, 0, sign, 0));
      ASSERT_EQ(c.rc, 0) << m.status.msg;
      const SectionCount cnt = countSection(c.tri, c.edg);
      EXPECT_NEAR(cnt.area, 1, 1e-12);
      EXPECT_EQ(cnt.repeated, 0);
      EXPECT_EQ(cnt.untraced, 0);
      EXPECT_EQ(cnt.tracedTwice, 0);
      EXPECT_EQ(c.log.find("found only one edge"), std::string::npos) << c.log;
    }
  }
}

TEST(ConformalCappingOfKinds, ACylinderNearTheLayersOfAThinPipeWallIsClosedAndOnItsRadius) {
  // A pipe wall from radius 0.5 to 1.5 with layers 3e-11 thick (1e-11 of its extent) on either
  // side of radius 1, of hexahedra or of centred pyramids (the centres half a layer from the
  // layers, their edges all 0.2 and more), cut by cylinders of radius 1 and a quarter and three
  // quarters of a layer off it, and the radii of the layers beside it 1e-13 of a layer off
  // them. Each point of the section lies on an edge the cylinder crosses, at the distance 1
  // interpolated along it: between R cos(pi / 16) (a chord between two sectors) and R, never
  // at a vertex off the cylinder; the section is closed but for its two rims.
  const double h = 3e-11;
  const std::vector<double> r = {0.5, 1 - h, 1, 1 + h, 1.5};
  for (bool centredCells : {false, true}) {
    CapMesh m;
    fill(m, thinWalledPipe(r, centredCells));
    for (double R : {1 - 0.75 * h, 1 - 0.25 * h, 1.0, 1 + 0.25 * h, 1 + 0.75 * h, 1 + h * (1 + 1e-13),
                     1 - h * (1 + 1e-13)}) {
      char what[96];
      snprintf(what, sizeof what, "%s, R = 1 %+.3g h", centredCells ? "centred pyramids" : "hexahedra", (R - 1) / h);
      SCOPED_TRACE(what);
      ZubConformalLevel level = zCylinder(R);
      const Section c = sectionOfKinds(m, level);
      ASSERT_EQ(c.rc, 0) << m.status.msg;
      ASSERT_FALSE(c.tri.empty());
      const SectionCount cnt = countSection(c.tri, {});
      EXPECT_EQ(cnt.repeated, 0);
      EXPECT_EQ(openInside(c.tri, {-2, -2, 0}, {2, 2, 1}), 0);
      EXPECT_EQ(collapsed(c.tri), 0);
      for (const Pt &q : c.tri) {
        const double d = std::hypot(q[0], q[1]);
        ASSERT_LE(d, R + 1e-15) << q[0] << " " << q[1] << " " << q[2];
        ASSERT_GE(d, R * std::cos(M_PI / 16) - 1e-15) << q[0] << " " << q[1] << " " << q[2];
      }
    }
  }
}

namespace {

const char *kindName(int typ) {
  switch (typ) {
    case 8: return "tetrahedra";
    case 9: return "pyramids";
    case 10: return "prisms";
    case 11: return "hexahedra";
  }
  return "?";
}

}  // namespace

TEST(ConformalCappingOfKinds, ALevelAcrossABoundaryLayerIsItsVertexLayerWithinARoundingOfIt) {
  // The box [0, 1] x [-1, 1] x [0, 1] over a wall at z = 0 whose first cells are 1e-6 thick,
  // cut by the plane y = 0 across them, and the pipe of radii 0.5 to 1.5 about the z axis (8
  // sectors) over the same layers cut by the cylinder of radius 1: the vertex layer at the
  // level, between cells c = 0.01 thick across it (0.5, for the pipe 0.25, for hexahedra too),
  // moved off it by f c for f from 1e-12 to 1e-1, all one way, all the other way, or each way by
  // turns. Where f c is within 1e-8 of c and 1e-10 of the extent (2 for the box, 3 for the
  // pipe), by a margin of two, the cap is that layer's own faces: each face's quadrilateral as
  // two triangles of its corners (to the bit), nothing else, their area the faces' (the box's
  // section 1; the pipe's 8 chords times the height 1, 16 sin(pi / 8)). Beyond it by that
  // margin, the cap is the level's section: every point on an edge of one element between
  // vertices either side of the level, the plane's at y = 0, the cylinder's between its chords
  // and its radius, of the box's area or the chords' within 2 f (its points move by up to f c
  // in cells c / 2 deep and more). Either way the cap is closed but on the mesh's boundary, with
  // no triangle of two corners at one place. Kinds alone, and two kinds meeting on the layer.
  const int pairs[][2] = {{11, 11}, {10, 10}, {8, 8}, {9, 9}, {11, 8}, {9, 10}};
  const double parts[] = {1e-12, 1e-11, 1e-10, 1e-9, 1e-7, 1e-6, 1e-3, 1e-1};
  for (bool pipe : {false, true})
    for (size_t pair = 0; pair < sizeof pairs / sizeof pairs[0]; pair++)
      for (double c : {0.01, pipe ? 0.25 : 0.5}) {
        // Cells thick enough across the level that the extent bounds the rounding: hexahedra.
        if (c > 0.01 && pair > 0) continue;
        const int *kinds = pairs[pair];
        hybrid::AcrossLayers g{pipe ? 8 : 3, pipe, {}, kinds[0], kinds[1]};
        g.across = pipe ? std::vector<double>{0.5, 1 - c, 1, 1 + c, 1.5} : std::vector<double>{-1, -c, 0, c, 1};
        const double level = g.across[2], extent = pipe ? 3 : 2;
        const double onBelow = std::min(1e-8 * c, 1e-10 * extent) / 2, offAbove = 4 * onBelow;
        const HybridMesh mesh = hybrid::acrossLayers(g);
        for (double f : parts)
          for (int turn : {1, -1, 0}) {
            auto off = [&](int i, int k) { return f * c * (turn ? turn : (i + k) % 2 ? 1 : -1); };
            char what[160];
            snprintf(what, sizeof what, "%s, %s below and %s above, c = %g, moved by %g c %s", pipe ? "pipe" : "box",
                     kindName(kinds[0]), kindName(kinds[1]), c, f,
                     turn > 0 ? "outward" : turn < 0 ? "inward" : "each way by turns");
            SCOPED_TRACE(what);
            HybridMesh h = mesh;
            hybrid::moveLayer(h, g, off);
            CapMesh m;
            fill(m, h);
            const Section s = sectionOfKinds(m, pipe ? zCylinder(level) : planeLevel(0, 1, 0, 0));
            ASSERT_EQ(s.rc, 0) << m.status.msg;
            ASSERT_FALSE(s.tri.empty());
            const SectionCount n = countSection(s.tri, s.edg);
            EXPECT_EQ(n.repeated, 0);
            EXPECT_EQ(collapsed(s.tri), 0);
            EXPECT_EQ(openInside(s.tri, {pipe ? -2.0 : 0.0, -2, 0}, {pipe ? 2.0 : 1.0, 2, 1}), 0);
            const double area = pipe ? 16 * std::sin(M_PI / 8) : 1;
            EXPECT_NEAR(n.area, area, (1e-12 + (pipe ? 2 * f : 0)) * area);
            const double moved = f * c;
            if (moved <= onBelow) {
              // The layer's faces: the quadrilaterals (i, k) of the vertex layer j = 2.
              const std::vector<std::array<int, 4>> quads = hybrid::layerFaces(g);
              EXPECT_EQ(n.triangles, 2 * (int)quads.size());
              size_t outside = 0;
              for (size_t t = 0; 3 * t + 2 < s.tri.size(); t++) {
                bool inOne = false;
                for (const auto &q : quads) {
                  int corners = 0;
                  for (int k = 0; k < 3; k++)
                    for (int v : q) corners += s.tri[3 * t + k] == h.pts[v];
                  inOne = inOne || corners == 3;
                }
                outside += !inOne;
              }
              EXPECT_EQ(outside, 0u) << "triangles not made of one face's corners";
            } else if (moved >= offAbove) {
              // Brute force: a point on a segment between two vertices of one element on either
              // side of the level.
              auto value = [&](const Pt &p) { return pipe ? std::hypot(p[0], p[1]) - level : p[1]; };
              std::set<std::pair<int, int>> crossing;
              for (const auto &kind : h.elements)
                for (const auto &row : kind.first >= 8 ? kind.second : std::vector<std::vector<int>>{})
                  for (size_t a = 0; a < row.size(); a++)
                    for (size_t b = a + 1; b < row.size(); b++)
                      if ((value(h.pts[row[a]]) > 0) != (value(h.pts[row[b]]) > 0))
                        crossing.insert(std::minmax(row[a], row[b]));
              // The segments by the buckets of x (48 over [-1.5, 1.5]) and of the wall layers
              // their boxes (widened by a rounding) meet, so a point is looked for among few.
              auto xBucket = [](double x) { return std::min(47, std::max(0, (int)std::floor((x + 1.5) / 3 * 48))); };
              auto zBucket = [](double z) {
                const std::vector<double> &l = hybrid::kWallLayers;
                return std::min(5, std::max(0, (int)(std::upper_bound(l.begin(), l.end(), z) - l.begin()) - 1));
              };
              std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> buckets;
              for (const auto &e : crossing) {
                const Pt &u = h.pts[e.first], &v = h.pts[e.second];
                const double slack = 1e-12;
                for (int bx = xBucket(std::min(u[0], v[0]) - slack); bx <= xBucket(std::max(u[0], v[0]) + slack); bx++)
                  for (int bz = zBucket(std::min(u[2], v[2]) - slack); bz <= zBucket(std::max(u[2], v[2]) + slack);
                       bz++)
                    buckets[{bx, bz}].push_back(e);
              }
              size_t stray = 0;
              for (const Pt &p : s.tri) {
                if (pipe) {
                  const double r = std::hypot(p[0], p[1]);
                  EXPECT_LE(r, level * (1 + 1e-15));
                  EXPECT_GE(r, (level - moved) * std::cos(M_PI / 8) * (1 - 1e-15));
                } else {
                  EXPECT_LE(std::fabs(p[1]), 1e-15 * c);
                }
                bool onEdge = false;
                for (const auto &e : buckets[{xBucket(p[0]), zBucket(p[2])}]) {
                  const double *u = h.pts[e.first].data(), *v = h.pts[e.second].data();
                  double uv[3], up[3], uu = 0, pu = 0;
                  for (int d = 0; d < 3; d++) {
                    uv[d] = v[d] - u[d], up[d] = p[d] - u[d];
                    uu += uv[d] * uv[d], pu += up[d] * uv[d];
                  }
                  const double t = pu / uu;
                  if (!(t >= -1e-12 && t <= 1 + 1e-12)) continue;
                  double dd = 0;
                  for (int d = 0; d < 3; d++) dd += (up[d] - t * uv[d]) * (up[d] - t * uv[d]);
                  onEdge = dd <= 1e-28;
                  if (onEdge) break;
                }
                stray += !onEdge;
              }
              EXPECT_EQ(stray, 0u) << "points on no cut edge";
            }
          }
      }
}
