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
  // The sweep: z = 1 + d for d = 0, +-1e-12, ..., +-1e-4, straight and bent, and +-3e-6, just
  // past the vertices taken as on the plane: the thinnest slivers.
  std::vector<double> offsets = {0, 3e-6, -3e-6};
  for (int e = -12; e <= -4; e++)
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
    std::vector<double> plane = c.plane;
    int nbrCut = 0, *cut = nullptr;
    ASSERT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane.data(), 15, &nbrCut, &cut, &m.status), 0);
    std::vector<int> lst(cut, cut + nbrCut);
    free(cut);
    P2Capping cap(m, plane, 15, lst);
    ASSERT_EQ(cap.rc, 0);
    EXPECT_EQ(cap.out.find("should"), std::string::npos) << cap.out;
    const Pt n = {plane[0], plane[1], plane[2]};
    const double len = std::sqrt(dot(n, n));
    // Sides by their nodes (corner, mid node, corner), the corners in ascending order.
    std::map<std::array<Pt, 3>, int> sides;
    double total = 0;
    int folds = 0, offPlane = 0, offMiddle = 0;
    auto face = [&](const double *crd, int corners) {
      std::vector<Pt> p;
      for (int k = 0; k < 2 * corners; k++) p.push_back(at(crd, k));
      // In the plane, up to the vertices taken as on it: those within a millionth of the
      // cube's extent, which the window cannot tell from the plane.
      for (const Pt &x : p) offPlane += std::fabs((dot(x, n) + plane[3]) / len) > 2e-6;
      // Green: the corners' polygon, plus 4/3 of the triangle (a, mid node, b) per side (the
      // area between a parabola and its chord).
      // Faces come in either turn: each adds its own area.
      double own = 0;
      for (int k = 1; k + 1 < corners; k++) own += area(p[0], p[k], p[k + 1], n, len);
      for (int k = 0; k < corners; k++) {
        const Pt &a = p[k], &b = p[(k + 1) % corners], &mid = p[corners + k];
        own += 4.0 / 3.0 * area(a, mid, b, n, len);
        // A mid node far from the chord's middle folds the side.
        const Pt h = sub(mid, midpoint(a, b)), d = sub(b, a);
        folds += dot(h, h) > 0.0625 * dot(d, d) + 1e-2;
        // Straight elements: the middle of the side, up to rounding.
        const Pt e = sub(mid, midpoint(a, b));
        offMiddle += !c.bent && dot(e, e) > 1e-24 + 1e-20 * dot(d, d);
        sides[{std::min(a, b), mid, std::max(a, b)}]++;
      }
      total += std::fabs(own);
    };
    for (int f = 1; f <= cap.nbrTri; f++) face(cap.crd + 18 * f, 3);
    for (int f = 1; f <= cap.nbrQua; f++) face(cap.crdQ + 27 * f, 4);
    EXPECT_NEAR(total, c.area, 1e-9);
    EXPECT_EQ(folds, 0);
    EXPECT_EQ(offPlane, 0);
    EXPECT_EQ(offMiddle, 0);
    int open = 0;
    for (auto &s : sides) {
      bool boundary = false;
      for (int d = 0; d < 3; d++)
        for (double side : {0.0, 2.0}) {
          bool all = true;
          for (const Pt &x : s.first) all = all && std::fabs(x[d] - side) < 1e-12;
          boundary = boundary || all;
        }
      open += s.second != (boundary ? 1 : 2);
    }
    EXPECT_EQ(open, 0) << "sides not closed, of " << sides.size();
  }
}
