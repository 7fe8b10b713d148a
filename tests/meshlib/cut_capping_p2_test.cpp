// Curved capping of degree-2 tetrahedra.
#include <map>
#include <set>

#include "tests/meshlib/capping_fixture.h"

namespace {

// Vertices 1..4 at the unit tetrahedron, 5..10 at its edge midpoints in the element's
// mid-edge order (0,1) (1,2) (2,0) (0,3) (1,3) (2,3); one element numbered 1..10.
void straightP2(CapMesh &m) {
  const std::vector<Pt> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const int e[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  std::vector<Pt> p = v;
  for (auto &k : e) p.push_back({(v[k[0]][0] + v[k[1]][0]) / 2, (v[k[0]][1] + v[k[1]][1]) / 2, (v[k[0]][2] + v[k[1]][2]) / 2});
  m.vertices(p);
  m.elements(15, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {4});
}

struct P2Capping {
  int rc = -1, nbrTri = -1, nbrQua = -1;
  double *crd = nullptr, *wgt = nullptr, *crdQ = nullptr, *wgtQ = nullptr;
  int *par = nullptr, *parQ = nullptr;
  std::string out;
  P2Capping(CapMesh &m, std::vector<double> plane, int typ, std::vector<int> lst) {
    out = capCaptured([&] {
      rc = zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(m.obj, plane.data(), typ, (int)lst.size(), lst.data(),
                                                           &nbrTri, &crd, &wgt, &par, &nbrQua, &crdQ, &wgtQ, &parQ,
                                                           &m.status);
    });
  }
  ~P2Capping() { free(crd); free(wgt); free(crdQ); free(wgtQ); free(par); free(parQ); }
};

Pt midpoint(const Pt &a, const Pt &b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }
void expectNear(const Pt &a, const Pt &b, double tol, const char *what) {
  for (int c = 0; c < 3; c++) EXPECT_NEAR(a[c], b[c], tol) << what << " component " << c;
}

}  // namespace

TEST(CappingDegree2, StraightElementCutOffAtOneVertexGivesASixNodeTriangle) {
  CapMesh m;
  straightP2(m);
  P2Capping c(m, {0, 0, 1, -0.5}, 15, {1});
  ASSERT_EQ(c.rc, 0);
  ASSERT_EQ(c.nbrTri, 1);
  EXPECT_EQ(c.nbrQua, 0);
  std::vector<Pt> n;
  for (int k = 0; k < 6; k++) n.push_back(at(c.crd, 6 + k));
  std::set<Pt> corners(n.begin(), n.begin() + 3);
  EXPECT_EQ(corners, (std::set<Pt>{{0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5}}));
  expectNear(n[3], midpoint(n[0], n[1]), 1e-12, "side 01");
  expectNear(n[4], midpoint(n[1], n[2]), 1e-12, "side 12");
  expectNear(n[5], midpoint(n[2], n[0]), 1e-12, "side 20");
  EXPECT_EQ(c.par[3], 15);
  EXPECT_EQ(c.par[4], 1);
}

TEST(CappingDegree2, TwoAgainstTwoGivesANineNodeQuadrilateral) {
  CapMesh m;
  straightP2(m);
  P2Capping c(m, {1, 1, 0, -0.5}, 15, {1});
  ASSERT_EQ(c.rc, 0);
  EXPECT_EQ(c.nbrTri, 0);
  ASSERT_EQ(c.nbrQua, 1);
  std::vector<Pt> n;
  for (int k = 0; k < 9; k++) n.push_back(at(c.crdQ, 9 + k));
  std::set<Pt> corners(n.begin(), n.begin() + 4);
  EXPECT_EQ(corners, (std::set<Pt>{{0.5, 0, 0}, {0, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}}));
  for (int k = 0; k < 4; k++) expectNear(n[4 + k], midpoint(n[k], n[(k + 1) % 4]), 1e-12, "side");
  Pt mean{0, 0, 0};
  for (int k = 0; k < 8; k++)
    for (int j = 0; j < 3; j++) mean[j] += n[k][j] / 8;
  expectNear(n[8], mean, 1e-15, "centre");
  // The section is a rectangle with sides sqrt(0.5) and 0.5: consecutive corners are joined
  // by sides, never by a diagonal.
  for (int k = 0; k < 4; k++) {
    Pt d = sub(n[(k + 1) % 4], n[k]);
    double len = std::sqrt(dot(d, d));
    EXPECT_TRUE(std::fabs(len - 0.5) < 1e-12 || std::fabs(len - std::sqrt(0.5)) < 1e-12) << len;
  }
}

TEST(CappingDegree2, CurvedEdgesPutTheCornersOnTheCurves) {
  CapMesh m;
  straightP2(m);
  // Middle node of edge (0,3) moved off the chord: the edge curve crosses z = 0.5 at that node.
  m.obj->verCrd[3 * 8 + 0] = 0.1;
  m.obj->verCrd[3 * 8 + 1] = 0.1;
  P2Capping c(m, {0, 0, 1, -0.5}, 15, {1});
  ASSERT_EQ(c.rc, 0);
  ASSERT_EQ(c.nbrTri, 1);
  bool nearNode = false;
  for (int k = 0; k < 6; k++) {
    Pt p = at(c.crd, 6 + k);
    EXPECT_NEAR(p[2], 0.5, 1e-12) << k;  // every node in the plane
    if (k < 3) {
      Pt d = sub(p, {0.1, 0.1, 0.5});
      nearNode |= std::sqrt(dot(d, d)) < 0.05;
    }
  }
  EXPECT_TRUE(nearNode);  // not the chord's crossing (0, 0, 0.5)
}

TEST(CappingDegree2, APlaneThroughAVertexCountsItsCrossingOnce) {
  CapMesh m;
  straightP2(m);
  P2Capping c(m, {1, -1, -1, 0}, 15, {1});  // vertex 0 on it, 1 above, 2 and 3 below
  ASSERT_EQ(c.rc, 0);
  EXPECT_EQ(c.nbrTri, 1);
  EXPECT_EQ(c.nbrQua, 0);
}

TEST(CappingDegree2, RefusesMissingArgumentsAndOtherKinds) {
  CapMesh m;
  straightP2(m);
  int one = 1, nt = -1, nq = -1;
  double plane[4] = {0, 0, 1, -0.5};
  double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  int *p = nullptr, *q = nullptr;
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(m.obj, plane, 15, 0, &one, &nt, &a, &b, &p, &nq, &c, &d,
                                                            &q, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (nbrCutEnt)    parameter on input\n");
  EXPECT_EQ(nt, 0);
  EXPECT_EQ(nq, 0);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(m.obj, plane, 15, 1, nullptr, &nt, &a, &b, &p, &nq, &c,
                                                            &d, &q, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (lstCutEnt)    parameter on input\n");
  // The face construction knows the 10-node tetrahedron only.
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(m.obj, plane, 8, 1, &one, &nt, &a, &b, &p, &nq, &c, &d,
                                                            &q, &m.status), 2);
  EXPECT_EQ(a, nullptr);
  CapMesh empty;
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(empty.obj, plane, 15, 1, &one, &nt, &a, &b, &p, &nq, &c,
                                                            &d, &q, &empty.status), 0);
  EXPECT_EQ(a, nullptr);
  // A vertex number beyond the mesh: the element gives no face.
  m.obj->p2TetIdx[10 + 9] = 99;
  P2Capping bad(m, {0, 0, 1, -0.5}, 15, {1});
  EXPECT_EQ(bad.rc, 0);
  EXPECT_EQ(bad.nbrTri + bad.nbrQua, 0);
}

TEST(CappingCurve, FindsTheCrossingParameterFromTheFirstEnd) {
  CapMesh m;
  const double plane[4] = {1, 0, 0, -0.25};
  // A straight degree-2 edge from (0,0,0) to (1,0,0) (middle control at the middle).
  const double ctrl[9] = {0, 0, 0, 1, 0, 0, 0.5, 0, 0};
  int count = -1;
  double pt[3] = {-1, -1, -1}, t = -1;
  EXPECT_EQ(zub_Cappingcurve(m.obj, plane, 2, ctrl, &count, pt, &t, &m.status), 0);
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(pt[0], 0.25, 1e-12);
  EXPECT_NEAR(t, 0.25, 1e-12);
  const double far[4] = {1, 0, 0, -5};
  EXPECT_EQ(zub_Cappingcurve(m.obj, far, 2, ctrl, &count, pt, &t, &m.status), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(zub_Cappingcurve(nullptr, plane, 2, ctrl, &count, pt, &t, &m.status), 2);
  // A degree the bisection has no lattice for is refused, and the program goes on.
  count = -1;
  EXPECT_EQ(zub_Cappingcurve(m.obj, plane, 11, ctrl, &count, pt, &t, &m.status), 2);
  EXPECT_EQ(count, 0);
}

namespace {

// t (1 - t) (2 - t): zero, exactly, at 0, 1 and 2.
double bump(double t) { return t * (1 - t) * (2 - t); }

// Moves every node of the grid [0, 2]^3 by a smooth map that keeps the cube's faces and its
// layers x, y or z = 0, 1, 2 on their planes but bends the edges inside them (the mid-edge
// nodes leave the chords): curved P2 tetrahedra whose sections along z are all the square
// [0, 2]^2.
void bend(CapMesh &m) {
  for (int v = 1; v <= m.obj->nbrVer; v++) {
    double *x = m.obj->verCrd + 3 * v;
    const Pt p = {x[0], x[1], x[2]};
    x[0] = p[0] + 0.15 * bump(p[0]) * std::cos(p[1]);
    x[1] = p[1] + 0.15 * bump(p[1]) * std::cos(p[2]);
    x[2] = p[2] + 0.15 * bump(p[2]) * std::cos(p[0]);
  }
}

// Signed area of the triangle (a, b, c) seen along n (of length len).
double area(const Pt &a, const Pt &b, const Pt &c, const Pt &n, double len) {
  return dot(cross(sub(b, a), sub(c, a)), n) / len / 2;
}

// Lagrange basis of degree 2 on [0, 1] (nodes 0, 1/2, 1) and its derivative.
double lagrange2(int i, double t) { return i == 0 ? (1 - t) * (1 - 2 * t) : i == 1 ? 4 * t * (1 - t) : t * (2 * t - 1); }
double lagrange2d(int i, double t) { return i == 0 ? 4 * t - 3 : i == 1 ? 4 - 8 * t : 4 * t - 1; }

// Smallest and largest jacobian, along n, of a curved face on a lattice of 12 steps a side
// (its boundary included): the 6-node triangle (corners, then the sides 01, 12, 20) or the
// 9-node quadrilateral (corners, sides 01, 12, 23, 30, centre) the nodes p interpolate.
std::pair<double, double> jacobianRange(const std::vector<Pt> &p, const Pt &n) {
  // Quadrilateral node k at lattice point (i, j) of {0, 1/2, 1}^2.
  static const int kQuad[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}};
  const int steps = 12;
  double lo = INFINITY, hi = -INFINITY;
  for (int a = 0; a <= steps; a++)
    for (int b = 0; b <= steps; b++) {
      const double u = (double)a / steps, v = (double)b / steps;
      double du[9], dv[9];
      if (p.size() == 9) {
        for (int k = 0; k < 9; k++) {
          du[k] = lagrange2d(kQuad[k][0], u) * lagrange2(kQuad[k][1], v);
          dv[k] = lagrange2(kQuad[k][0], u) * lagrange2d(kQuad[k][1], v);
        }
      } else {
        if (a + b > steps) continue;
        const double l0 = 1 - u - v, l1 = u, l2 = v;
        const double tu[6] = {-(4 * l0 - 1), 4 * l1 - 1, 0, 4 * (l0 - l1), 4 * l2, -4 * l2};
        const double tv[6] = {-(4 * l0 - 1), 0, 4 * l2 - 1, -4 * l1, 4 * l1, 4 * (l0 - l2)};
        for (int k = 0; k < 6; k++) du[k] = tu[k], dv[k] = tv[k];
      }
      Pt xu = {0, 0, 0}, xv = {0, 0, 0};
      for (size_t k = 0; k < p.size(); k++)
        for (int c = 0; c < 3; c++) xu[c] += du[k] * p[k][c], xv[c] += dv[k] * p[k][c];
      const double j = dot(cross(xu, xv), n);
      lo = std::min(lo, j);
      hi = std::max(hi, j);
    }
  return {lo, hi};
}

// What a curved cap of P2 tetrahedra is checked for.
struct SectionFaults {
  double area = 0;    // of the curved faces, each counted positive
  int folds = 0;      // sides whose mid node lies far off the chord's middle
  int flipped = 0;    // faces whose jacobian takes both signs
  int offPlane = 0;   // nodes off the plane
  int offMiddle = 0;  // straight elements: mid nodes off the side's middle
  int open = 0;       // sides inside the mesh met by other than two faces, on its boundary by other than one
  size_t sides = 0;
  double outline = 0;  // length of the sides met by one face
};

// Length of the parabola from a through mid (at parameter 1/2) to b (Simpson, 64 steps).
double sideLength(const Pt &a, const Pt &mid, const Pt &b) {
  const int steps = 64;
  double sum = 0;
  for (int i = 0; i <= steps; i++) {
    const double t = (double)i / steps;
    Pt d;
    for (int c = 0; c < 3; c++) d[c] = lagrange2d(0, t) * a[c] + lagrange2d(1, t) * mid[c] + lagrange2d(2, t) * b[c];
    sum += (i == 0 || i == steps ? 1 : i % 2 ? 4 : 2) * std::sqrt(dot(d, d));
  }
  return sum / (3 * steps);
}

// The curved cap of the P2 tetrahedra of m by `plane`: the elements the selection gives,
// capped, the faces checked. meets(side) tells by its nodes how many faces a side must belong
// to: 1 on the mesh's boundary, 2 inside it, 0 either (near a curved wall, where the test cannot
// tell: the outline's length checks those).
template <class Meets>
SectionFaults cappedSection(CapMesh &m, const std::vector<double> &plane, bool straight, Meets meets) {
  SectionFaults r;
  std::vector<double> pl = plane;
  int nbrCut = 0, *cut = nullptr;
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, pl.data(), 15, &nbrCut, &cut, &m.status), 0);
  std::vector<int> lst(cut, cut + nbrCut);
  free(cut);
  P2Capping cap(m, pl, 15, lst);
  EXPECT_EQ(cap.rc, 0);
  EXPECT_EQ(cap.out.find("should"), std::string::npos) << cap.out;
  const Pt n = {plane[0], plane[1], plane[2]};
  const double len = std::sqrt(dot(n, n));
  // Sides by their nodes (corner, mid node, corner), the corners in ascending order.
  std::map<std::array<Pt, 3>, int> sides;
  auto face = [&](const double *crd, int nodes, int corners) {
    std::vector<Pt> p;
    for (int k = 0; k < nodes; k++) p.push_back(at(crd, k));
    // In the plane, up to the vertices taken as on it: those within a millionth of the
    // mesh's extent (2 here), which the window cannot tell from the plane.
    for (const Pt &x : p) r.offPlane += std::fabs((dot(x, n) + plane[3]) / len) > 2e-6;
    // Green: the corners' polygon, plus 4/3 of the triangle (a, mid node, b) per side (the
    // area between a parabola and its chord). Faces come in either turn: each adds its own.
    double own = 0;
    for (int k = 1; k + 1 < corners; k++) own += area(p[0], p[k], p[k + 1], n, len);
    for (int k = 0; k < corners; k++) {
      const Pt &a = p[k], &b = p[(k + 1) % corners], &mid = p[corners + k];
      own += 4.0 / 3.0 * area(a, mid, b, n, len);
      // A mid node far from the chord's middle folds the side.
      const Pt h = sub(mid, midpoint(a, b)), d = sub(b, a);
      r.folds += dot(h, h) > 0.0625 * dot(d, d) + 1e-2;
      // Straight elements: the middle of the side, up to rounding.
      r.offMiddle += straight && dot(h, h) > 1e-24 + 1e-20 * dot(d, d);
      sides[{std::min(a, b), mid, std::max(a, b)}]++;
    }
    r.area += std::fabs(own);
    // One sign of the jacobian over the face: a node placed outside a thin curved face turns
    // part of it over, which the window shades as the back of the cap (dark).
    const auto j = jacobianRange(p, n);
    r.flipped += j.first < 0 && j.second > 0;
  };
  for (int f = 1; f <= cap.nbrTri; f++) face(cap.crd + 18 * f, 6, 3);
  for (int f = 1; f <= cap.nbrQua; f++) face(cap.crdQ + 27 * f, 9, 4);
  for (auto &s : sides) {
    const int want = meets(s.first);
    r.open += want ? s.second != want : s.second > 2;
    if (s.second == 1) r.outline += sideLength(s.first[0], s.first[1], s.first[2]);
  }
  r.sides = sides.size();
  return r;
}

}  // namespace

TEST(CappingDegree2, PlanesThroughOrNearTheGridVerticesGiveAClosedSection) {
  // The grid [0, 2]^3 of P2 tetrahedra, straight or bent, cut through its vertices or a hair
  // off a layer of them (the plane moved by 1e-12 ... 1e-4 either way, or the layer's vertices
  // moved by a rounding step or 1e-13): the faces close the section, every side of a face
  // inside the cube is the side of one other face (its two corners and its mid node the same
  // numbers), the sides left over lie on the cube's faces, and the area of the curved faces is
  // the section's.
  struct Case {
    std::string what;
    bool bent;
    std::vector<double> plane;
    int nudge;  // the layer z = 1: 0 on it; 1 one step up; 2 a step up and down in turn; 3 1e-13 so
    double area;
  };
  std::vector<Case> cases = {
      {"layer z = 1", false, {0, 0, 1, -1}, 0, 4},
      {"layer an ulp above", false, {0, 0, 1, -1}, 1, 4},
      {"layer up and down in turn", false, {0, 0, 1, -1}, 2, 4},
      {"layer 1e-13 up and down in turn", false, {0, 0, 1, -1}, 3, 4},
      {"faces x = y", false, {1, -1, 0, 0}, 0, 4 * std::sqrt(2.0)},
      {"centre vertex x + y + z = 3", false, {1, 1, 1, -3}, 0, 3 * std::sqrt(3.0)},
      {"bent, layer 1e-13 up and down in turn", true, {0, 0, 1, -1}, 3, 4},
  };
  // The sweep: z = 1 + d for d = 0, +-1e-12, ..., +-1e-1, straight and bent, and +-3e-6, just
  // past the vertices taken as on the plane: the thinnest slivers.
  std::vector<double> offsets = {0, 3e-6, -3e-6};
  for (int e = -12; e <= -1; e++)
    for (double s : {-1.0, 1.0}) offsets.push_back(s * std::pow(10.0, e));
  for (bool bent : {false, true})
    for (double d : offsets) {
      char what[64];
      snprintf(what, sizeof what, "%s, plane z = 1 %+g", bent ? "bent" : "straight", d);
      cases.push_back({what, bent, {0, 0, 1, -(1 + d)}, 0, 4});
    }
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CapMesh m;
    m.grid(2, 15);
    if (c.bent) bend(m);
    for (int v = 1; v <= m.obj->nbrVer && c.nudge; v++) {
      double &z = m.obj->verCrd[3 * v + 2];
      const bool up = c.nudge == 1 || v % 2;
      if (z == 1) z = c.nudge == 3 ? (up ? 1 + 1e-13 : 1 - 1e-13) : std::nextafter(z, up ? 2.0 : 0.0);
    }
    // A side on the cube's faces: all its nodes on one of them.
    auto onCube = [](const std::array<Pt, 3> &side) {
      for (int d = 0; d < 3; d++)
        for (double wall : {0.0, 2.0}) {
          bool all = true;
          for (const Pt &x : side) all = all && std::fabs(x[d] - wall) < 1e-12;
          if (all) return true;
        }
      return false;
    };
    const SectionFaults r = cappedSection(m, c.plane, !c.bent, [&](const std::array<Pt, 3> &side) { return onCube(side) ? 1 : 2; });
    EXPECT_NEAR(r.area, c.area, 1e-9);
    EXPECT_EQ(r.folds, 0);
    EXPECT_EQ(r.flipped, 0);
    EXPECT_EQ(r.offPlane, 0);
    EXPECT_EQ(r.offMiddle, 0);
    EXPECT_EQ(r.open, 0) << "sides not closed, of " << r.sides;
  }
}

TEST(CappingDegree2, PlanesNearALayerOfAHollowCylinderGiveFacesThatDoNotFold) {
  // A quarter of the hollow cylinder 0.5 <= r <= 1, 0 <= theta <= pi/2, -1 <= z <= 1: the grid
  // [0, 4]^3 of P2 tetrahedra with every node (the mid-edge ones too) put on the cylinder
  // through (r, theta, z) = (0.5 + x / 8, pi/8 y, z / 2 - 1), so the edges along theta are arcs
  // and the layers z = -0.5, 0, 0.5 hold vertices. Just off a layer, the elements with an arc
  // of that layer cut the plane in thin curved strips along it: their faces must not fold (a
  // centre node placed off the strip turns part of it over). The four ways of laying the grid
  // in the sector (theta and r each way up) put the arcs of the layer on both walls. For each
  // layer, plane z = layer + d for d = 0, +-1e-12 ... +-1e-1 and +-3e-6, +-3e-2.
  std::vector<double> offsets = {0, 3e-6, -3e-6, 3e-2, -3e-2};
  for (int e = -12; e <= -1; e++)
    for (double s : {-1.0, 1.0}) offsets.push_back(s * std::pow(10.0, e));
  const double exact = M_PI / 4 * (1 - 0.25);  // a quarter of the annulus
  for (int lay = 0; lay < 4; lay++)
    for (double layer : {-0.5, 0.0, 0.5})
      for (double d : offsets) {
        char what[96];
        snprintf(what, sizeof what, "theta %s, r %s, plane z = %g %+g", lay & 1 ? "down" : "up",
                 lay & 2 ? "down" : "up", layer, d);
        SCOPED_TRACE(what);
        CapMesh m;
        m.grid(4, 15);
        for (int v = 1; v <= m.obj->nbrVer; v++) {
          double *x = m.obj->verCrd + 3 * v;
          const double u = lay & 2 ? 4 - x[0] : x[0], w = lay & 1 ? 4 - x[1] : x[1];
          const double r = 0.5 + u / 8, t = M_PI / 8 * w;
          x[0] = r * std::cos(t);
          x[1] = r * std::sin(t);
          x[2] = x[2] / 2 - 1;
        }
        // A side on the planes theta = 0 and pi/2 belongs to one face. The walls r = 0.5 and
        // r = 1 are drawn by parabolas whose points lie up to some 1e-5 off the circle, and the
        // thin strips along them hold inner sides as near: a side that near a wall is taken
        // for either, and the outline's length, which an unmatched inner side would lengthen,
        // checks them.
        auto meets = [](const std::array<Pt, 3> &side) {
          bool inner = true, outer = true, x0 = true, y0 = true;
          for (const Pt &x : side) {
            const double r = std::hypot(x[0], x[1]);
            inner = inner && std::fabs(r - 0.5) < 1e-4;
            outer = outer && std::fabs(r - 1) < 1e-4;
            x0 = x0 && std::fabs(x[0]) < 1e-12;
            y0 = y0 && std::fabs(x[1]) < 1e-12;
          }
          return x0 || y0 ? 1 : inner || outer ? 0 : 2;
        };
        const SectionFaults r = cappedSection(m, {0, 0, 1, -(layer + d)}, false, meets);
        // On a layer each wall arc of pi/8 is a parabola through its ends and middle, short of
        // the circle by a segment of R^2 ((a - sin a) / 2 - 4/3 sin(a/2) (1 - cos(a/2))), 9.6e-6
        // for R = 1: four such arcs on each wall, the outer's taken off the quarter annulus, the
        // inner's added, 2.9e-5 in all. Between layers the walls' faces are parabolas of the
        // slanted edges too, which keep it below 4e-5.
        EXPECT_NEAR(r.area, exact, 4e-5);
        // The outline: the two arcs and the two radial sides of 0.5, the arcs as parabolas
        // (shorter than the circle's arcs by less than 1e-5).
        EXPECT_NEAR(r.outline, M_PI / 2 * (1 + 0.5) + 2 * 0.5, 1e-4);
        EXPECT_EQ(r.folds, 0);
        EXPECT_EQ(r.flipped, 0);
        EXPECT_EQ(r.offPlane, 0);
        EXPECT_EQ(r.open, 0) << "sides not closed, of " << r.sides;
      }
}

TEST(CappingDegree2, APlaneWrittenAtAnyScaleGivesTheSameFaces) {
  // The grid [0, 2]^3 of straight P2 tetrahedra cut by z = 1 + d, the plane's coefficients times
  // k from 1e-300 to 1e300: the faces of k = 1, point for point. Within a millionth of the
  // extent of the layer z = 1 (d = 1e-9) its vertices are the corners, so the cap is the layer's
  // 4 squares of 2 triangles; a normal whose length overflows or vanishes would take them off
  // it and give thin slivers instead.
  auto faces = [](CapMesh &m, const std::vector<double> &plane) {
    int n = 0, *lst = nullptr;
    EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, const_cast<double *>(plane.data()), 15, &n, &lst, &m.status), 0);
    std::vector<int> cut(lst, lst + n);
    free(lst);
    P2Capping cap(m, plane, 15, cut);
    EXPECT_EQ(cap.rc, 0);
    std::vector<double> points(cap.crd + 18, cap.crd + 18 * (cap.nbrTri + 1));
    points.insert(points.end(), cap.crdQ + 27, cap.crdQ + 27 * (cap.nbrQua + 1));
    return std::make_pair(cap.nbrTri * 100 + cap.nbrQua, points);
  };
  CapMesh m;
  m.grid(2, 15);
  for (double d : {0.0, 1e-9, -1e-9, 0.3}) {
    const auto ref = faces(m, {0, 0, 1, -(1 + d)});
    if (d != 0.3) {
      EXPECT_EQ(ref.first, 8 * 100);
    }
    for (double k : {1e-300, 1e-170, 1e200, 1e300, -1e200}) {
      char what[64];
      snprintf(what, sizeof what, "z = 1 %+g, plane times %g", d, k);
      SCOPED_TRACE(what);
      // k (1 + d) rounds: the plane is the same to a few units of its last place.
      const auto cap = faces(m, {0, 0, k, -k * (1 + d)});
      EXPECT_EQ(cap.first, ref.first);
      ASSERT_EQ(cap.second.size(), ref.second.size());
      for (size_t i = 0; i < cap.second.size(); i++) ASSERT_NEAR(cap.second[i], ref.second[i], 1e-12) << i;
    }
  }
}

// The faces a P2 tetrahedron gives whole where the element beyond them gives no cap: each face
// as its 6-node triangle, its three corners, then the midpoints of its sides 01, 12, 20 (the
// mid-edge nodes of the straight element), turned towards the positive side of either plane.
TEST(CappingFacesP2, EveryFaceIsGivenAsItsSixNodeTriangle) {
  for (double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    CapMesh m;
    straightP2(m);
    const double plane[4] = {sign, 2 * sign, 3 * sign, -sign};
    const int elements[4] = {1, 1, 1, 1}, locals[4] = {0, 1, 2, 3};
    int n = -1, *par = nullptr;
    double *crd = nullptr, *wgt = nullptr;
    ASSERT_EQ(zub_GetCappingFacesDegree2ByTyp(m.obj, plane, 15, 4, elements, locals, &n, &crd, &wgt, &par, &m.status),
              0);
    ASSERT_EQ(n, 4);
    std::set<std::set<int>> corners;  // the faces' corners, as vertex numbers 1 to 4
    for (int t = 1; t <= n; t++) {
      Pt p[6];
      for (int q = 0; q < 6; q++) p[q] = at(crd, 6 * (size_t)t + q);
      std::set<int> face;
      for (int q = 0; q < 3; q++)
        for (int v = 1; v <= 4; v++)
          if (p[q] == m.vertex(v)) face.insert(v);
      corners.insert(face);
      expectNear(p[3], midpoint(p[0], p[1]), 0, "side 01");
      expectNear(p[4], midpoint(p[1], p[2]), 0, "side 12");
      expectNear(p[5], midpoint(p[2], p[0]), 0, "side 20");
      const Pt normal = cross(sub(p[1], p[0]), sub(p[2], p[0]));
      EXPECT_GE(sign * (normal[0] + 2 * normal[1] + 3 * normal[2]), 0) << "face " << t;
      EXPECT_EQ(par[3 * t], 15);
      EXPECT_EQ(par[3 * t + 1], 1);
      EXPECT_EQ(par[3 * t + 2], 4);
      for (int i = 0; i < 24; i++) EXPECT_EQ(wgt[24 * t + i], 0);
    }
    EXPECT_EQ(corners, (std::set<std::set<int>>{{2, 3, 4}, {1, 3, 4}, {1, 2, 4}, {1, 2, 3}}));
    free(crd), free(wgt), free(par);
  }
  CapMesh m;
  straightP2(m);
  const double plane[4] = {0, 0, 1, 0};
  const int one = 1, face = 0;
  int n = -1, *par = nullptr;
  double *crd = nullptr, *wgt = nullptr;
  EXPECT_EQ(zub_GetCappingFacesDegree2ByTyp(m.obj, plane, 8, 1, &one, &face, &n, &crd, &wgt, &par, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Curved capping is defined for degree-2 tetrahedra only, not type 8\n");
  EXPECT_EQ(crd, nullptr);
  EXPECT_EQ(zub_GetCappingFacesDegree2ByTyp(m.obj, nullptr, 15, 1, &one, &face, &n, &crd, &wgt, &par, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL parameter on input of zub_GetCappingFacesDegree2ByTyp\n");
}

// The selection's pass over the vertices, which the window's capping takes along a plane: the
// tolerance of its box is the curved cap's own (zub_WindowCappingOnLevel, whose box leaves out
// coordinates that are not numbers), and the largest plane value is the largest over the
// vertices by brute force, a value that is not a number left out; double and single-precision
// coordinates, scales 1e-8 to 1e6.
TEST(WindowCappingTolerance, TheSelectionsBoxGivesTheCurvedCapsToleranceAndItsLargestValueTheBruteForceOne) {
  const double nan = std::nan("");
  struct Case {
    const char *name;
    std::vector<Pt> pts;
  };
  std::vector<Case> cases;
  for (double s : {1e-8, 1.0, 1e6}) {
    std::vector<Pt> block;
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 3; j++)
        for (int i = 0; i < 2; i++) block.push_back({s * i, s * 0.5 * j, s * k});
    cases.push_back({"block", block});
    std::vector<Pt> first = block;
    first.insert(first.begin(), Pt{nan, nan, nan});
    cases.push_back({"a first vertex that is not a number", first});
    std::vector<Pt> middle = block;
    middle[3][2] = nan;
    cases.push_back({"a z that is not a number", middle});
    std::vector<Pt> noX = block;
    for (Pt &p : noX) p[0] = nan;
    cases.push_back({"no x a number", noX});
  }
  const std::vector<std::vector<double>> planes = {{0, 0, 1, -1}, {0, 0, -2, 0}, {0.5, 1, 0.25, -3}};
  for (const Case &c : cases)
    for (const auto &plane : planes)
      for (bool single : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (single ? ", single precision" : ""));
        CapMesh m;
        m.vertices(c.pts);
        m.elements(8, {{1, 2, 3, 4}});
        if (single) {
          const int n = (int)c.pts.size();
          m.obj->verCrdFlt = (float *)calloc(3 * (size_t)(n + 1), sizeof(float));
          for (int i = 3; i < 3 * (n + 1); i++) m.obj->verCrdFlt[i] = (float)m.obj->verCrd[i];
          free(m.obj->verCrd);
          m.obj->verCrd = nullptr;
        }
        double highest = -INFINITY;
        for (int v = 1; v <= (int)c.pts.size(); v++) {
          double x[3];
          zub_CapVertex(m.obj, v, x);
          const double f = ((plane[0] * x[0] + plane[1] * x[1]) + plane[2] * x[2]) + plane[3];
          if (f > highest) highest = f;
        }
        double box[6], high = 0;
        int nCut = -1, *lst = nullptr;
        std::vector<double> q = plane;
        ASSERT_EQ(zub_GetVolumeMeshCutEntitiesAndHighestByTyp(m.obj, q.data(), 8, 1, &nCut, &lst, &m.status, box,
                                                              &high),
                  0);
        free(lst);
        EXPECT_EQ(high, highest);
        const double scale = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        EXPECT_EQ(zub_WindowCappingOnLevelOfBox(box, scale), zub_WindowCappingOnLevel(m.obj, scale));
      }
  CapMesh empty;
  double plane[4] = {0, 0, 1, 0}, box[6], high = 0;
  int nCut = -1, *lst = nullptr;
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesAndHighestByTyp(empty.obj, plane, 8, 1, &nCut, &lst, &empty.status, box,
                                                        &high),
            0);
  EXPECT_EQ(high, -INFINITY);
  EXPECT_EQ(zub_WindowCappingOnLevelOfBox(box, 1), 0);
}
