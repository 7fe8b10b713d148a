// Capping of degree-1 elements by marching tetrahedra.
#include <cstring>
#include <memory>

#include "tests/meshlib/capping_fixture.h"

namespace {

const double kTet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const double kBary[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

struct TetCut {
  int nbrTri = 0, nbrQua = 0;
  std::vector<Pt> pts;
  std::vector<std::array<double, 4>> wgt;
};

TetCut capTet(const double (*crd)[3], const std::vector<double> &plane) {
  CapMesh m;
  TetCut r;
  double *tc = nullptr, *tw = nullptr, *qc = nullptr, *qw = nullptr;
  EXPECT_EQ(zub_Cappingtet(m.obj, plane.data(), crd, kBary, &r.nbrTri, &tc, &tw, &r.nbrQua, &qc, &qw, &m.status), 0);
  int n = r.nbrTri ? 3 : (r.nbrQua ? 4 : 0);
  const double *c = r.nbrTri ? tc : qc, *w = r.nbrTri ? tw : qw;
  for (int k = 0; k < n; k++) {
    r.pts.push_back({c[3 * k], c[3 * k + 1], c[3 * k + 2]});
    r.wgt.push_back({w[4 * k], w[4 * k + 1], w[4 * k + 2], w[4 * k + 3]});
  }
  free(tc); free(tw); free(qc); free(qw);
  return r;
}

// The capping of a mesh, with its outputs released at the end of the test.
struct Capping {
  int rc = -1, nbrTri = -1, nbrQua = -1;
  double *crd = nullptr, *wgt = nullptr, *crdQ = nullptr, *wgtQ = nullptr;
  int *par = nullptr, *parQ = nullptr;
  std::string out;
  Capping(CapMesh &m, std::vector<double> plane, int typ, std::vector<int> lst) {
    out = capCaptured([&] {
      rc = zub_GetSurfaceMeshFromCappingVolumeByTyp(m.obj, plane.data(), typ, (int)lst.size(), lst.data(), &nbrTri,
                                                    &crd, &wgt, &par, &nbrQua, &crdQ, &wgtQ, &parQ, &m.status);
    });
  }
  ~Capping() { free(crd); free(wgt); free(crdQ); free(wgtQ); free(par); free(parQ); }
  Pt point(int t, int k) const { return at(crd, 3 * (size_t)t + k); }
  const double *weights(int t, int k) const { return wgt + (3 * (size_t)t + k) * 4; }
  Pt normal(int t) const { return cross(sub(point(t, 1), point(t, 0)), sub(point(t, 2), point(t, 0))); }
  double area() const {
    double a = 0;
    for (int t = 1; t <= nbrTri; t++) {
      Pt n = normal(t);
      a += std::sqrt(dot(n, n)) / 2;
    }
    return a;
  }
};

}  // namespace

TEST(CappingTetrahedron, CutsByTheWorkedCases) {
  struct Case {
    const char *what;
    std::vector<Pt> tet;
    std::vector<double> plane;
    int nbrTri, nbrQua;
    std::vector<Pt> pts;
    std::vector<std::array<double, 4>> wgt;
  };
  const std::vector<Pt> unit = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const double f3 = (double)(float)(1.0 / 3);  // the parameter is held in single precision
  const Case cases[] = {
      {"one positive vertex", unit, {0, 0, 1, -0.5}, 1, 0,
       {{0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5}},
       {{0.5, 0, 0, 0.5}, {0, 0.5, 0, 0.5}, {0, 0, 0.5, 0.5}}},
      {"one negative vertex: turned", unit, {0, 0, -1, 0.5}, 1, 0,
       {{0, 0, 0.5}, {0, 0.5, 0.5}, {0.5, 0, 0.5}},
       {{0.5, 0, 0, 0.5}, {0, 0, 0.5, 0.5}, {0, 0.5, 0, 0.5}}},
      {"single-precision parameter", unit, {0, 0, 1, -1.0 / 3}, 1, 0,
       {{0, 0, f3}, {1 - f3, 0, f3}, {0, 1 - f3, f3}},
       {{1 - f3, 0, 0, f3}, {0, 1 - f3, 0, f3}, {0, 0, 1 - f3, f3}}},
      {"vertex on the plane counts negative", unit, {-1, -1, -1, 0}, 0, 0, {}, {}},
      {"vertex on the plane, three positive", unit, {1, 1, 1, 0}, 1, 0,
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
       {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}},
      {"two on the plane, two positive: collapsed", unit, {0, 1, 1, 0}, 0, 0, {}, {}},
      {"one on, one below, two above", {{0, 0, 0}, {-1, 0, 0}, {1, 1, 0}, {1, 0, 1}}, {1, 0, 0, 0}, 1, 0,
       {{0, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}},
       {{1, 0, 0, 0}, {0, 0.5, 0.5, 0}, {0, 0.5, 0, 0.5}}},
      {"three on the plane, one positive", unit, {1, 0, 0, 0}, 1, 0,
       {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
       {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
      {"three on the plane, one negative", unit, {-1, 0, 0, 0}, 0, 0, {}, {}},
      {"two and two", unit, {1, 1, 0, -0.5}, 0, 1,
       {{0.5, 0, 0}, {0.5, 0, 0}, {0.5, 0, 0}, {0.5, 0, 0}}, {}},
  };
  for (const Case &c : cases) {
    double crd[4][3];
    for (int k = 0; k < 4; k++)
      for (int j = 0; j < 3; j++) crd[k][j] = c.tet[k][j];
    TetCut r = capTet(crd, c.plane);
    EXPECT_EQ(r.nbrTri, c.nbrTri) << c.what;
    EXPECT_EQ(r.nbrQua, c.nbrQua) << c.what;
    if (c.nbrQua) continue;  // checked below
    ASSERT_EQ(r.pts.size(), c.pts.size()) << c.what;
    for (size_t k = 0; k < c.pts.size(); k++)
      for (int j = 0; j < 3; j++) EXPECT_DOUBLE_EQ(r.pts[k][j], c.pts[k][j]) << c.what << " point " << k;
    for (size_t k = 0; k < c.wgt.size(); k++)
      for (int j = 0; j < 4; j++) EXPECT_DOUBLE_EQ(r.wgt[k][j], c.wgt[k][j]) << c.what << " weight " << k;
  }
}

TEST(CappingTetrahedron, TwoAndTwoGivesAQuadrilateralFacingThePositiveSide) {
  // x + z = 0.5 puts vertices 1 and 3 on the positive side.
  TetCut r = capTet(kTet, {1, 0, 1, -0.5});
  ASSERT_EQ(r.nbrQua, 1);
  // Points on edges (0,1), (0,3), (2,3), (2,1): at x + z = 0.5, in a cycle.
  const std::vector<Pt> expected = {{0.5, 0, 0}, {0, 0, 0.5}, {0, 0.5, 0.5}, {0.5, 0.5, 0}};
  std::vector<Pt> got = r.pts;
  for (const Pt &p : got) EXPECT_NEAR(p[0] + p[2], 0.5, 1e-15);
  Pt n = cross(sub(got[1], got[0]), sub(got[2], got[0]));
  EXPECT_GT(dot(n, {1, 0, 1}), 0);
  std::sort(got.begin(), got.end());
  std::vector<Pt> want = expected;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  // Consecutive points share a face of the tetrahedron: the quadrilateral is not self-crossing.
  for (int k = 0; k < 4; k++) {
    Pt d = sub(r.pts[(k + 2) % 4], r.pts[k]);
    EXPECT_NEAR(std::sqrt(dot(d, d)), std::sqrt(0.5 * 0.5 * 3), 1e-12);  // diagonals of the rhombus
  }
}

TEST(CappingTetrahedron, NearlyEqualValuesPutThePointOnThePositiveVertex) {
  const double crd[4][3] = {{0, 0, 0}, {1e-14, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  // f = x - 0.5e-14: vertex 1 positive by 0.5e-14, vertex 0 negative by 0.5e-14.
  TetCut r = capTet(crd, {1, 0, 0, -0.5e-14});
  ASSERT_EQ(r.nbrTri + r.nbrQua, 1);
  // Edge (0, 1) has |f1 - f0| = 1e-14 <= 1e-13: t = 1, the point sits on vertex 1.
  bool onVertex1 = false;
  for (const Pt &p : r.pts) onVertex1 |= (p == Pt{1e-14, 0, 0});
  EXPECT_TRUE(onVertex1);
}

TEST(CappingTetrahedron, RefusesANullObject) {
  ZubInt_Status st{};
  int nt = -1, nq = -1;
  double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  const double plane[4] = {0, 0, 1, -0.5};
  EXPECT_EQ(zub_Cappingtet(nullptr, plane, kTet, kBary, &nt, &a, &b, &nq, &c, &d, &st), 2);
}

TEST(CappingSurface, UnitCubeAsSixTetrahedraHasAreaOneFacingUp) {
  CapMesh m;
  m.cube({1, 2, 3, 4, 5, 6, 7, 8});
  // The Kuhn split around the diagonal 1-7 (local 0-6), every tetrahedron positive.
  m.elements(8, {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 6, 2, 7}, {1, 5, 6, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}},
             {11, 12, 13, 14, 15, 16});
  for (auto &t : std::vector<std::vector<int>>{{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 6, 2, 7}, {1, 5, 6, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}})
    ASSERT_GT(tetVolume(m.vertex(t[0]), m.vertex(t[1]), m.vertex(t[2]), m.vertex(t[3])), 0);
  Capping c(m, {0, 0, 1, -0.5}, 8, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(c.rc, 0);
  EXPECT_EQ(c.nbrQua, 0);
  EXPECT_NEAR(c.area(), 1.0, 1e-12);
  for (int t = 1; t <= c.nbrTri; t++) {
    Pt n = c.normal(t);
    EXPECT_GT(n[2], 0) << t;
    EXPECT_NEAR(n[0], 0, 1e-15);
    int e = c.par[3 * t + 1];
    EXPECT_EQ(c.par[3 * t], 8);
    EXPECT_EQ(c.par[3 * t + 2], 10 + e);
    // Barycentric weights give back the point through the parent's vertices.
    for (int k = 0; k < 3; k++) {
      Pt p = c.point(t, k), q{0, 0, 0};
      EXPECT_NEAR(p[2], 0.5, 1e-15);
      for (int v = 0; v < 4; v++) {
        Pt x = m.vertex(m.obj->tetIdx[4 * e + v]);
        for (int j = 0; j < 3; j++) q[j] += c.weights(t, k)[v] * x[j];
      }
      for (int j = 0; j < 3; j++) EXPECT_NEAR(q[j], p[j], 1e-15);
    }
  }
}

TEST(CappingSurface, UnitCubeAsOneHexahedronGivesEightTrianglesOfAreaOne) {
  CapMesh m;
  m.cube({1, 2, 3, 4, 5, 6, 7, 8});
  m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}}, {42});
  Capping c(m, {0, 0, 1, -0.5}, 11, {1});
  ASSERT_EQ(c.rc, 0);
  EXPECT_EQ(c.nbrTri, 8);  // four tetrahedra give a triangle, two a quadrilateral
  EXPECT_EQ(c.nbrQua, 0);
  EXPECT_NEAR(c.area(), 1.0, 1e-12);
  for (int t = 1; t <= c.nbrTri; t++) {
    EXPECT_GT(c.normal(t)[2], 0);
    EXPECT_EQ(c.par[3 * t], 11);
    EXPECT_EQ(c.par[3 * t + 1], 1);
    EXPECT_EQ(c.par[3 * t + 2], 42);
    for (int k = 0; k < 3; k++) {
      // In the unit cube the reference coordinates are the coordinates.
      Pt p = c.point(t, k);
      const double *w = c.weights(t, k);
      EXPECT_DOUBLE_EQ(w[0], p[0]);
      EXPECT_DOUBLE_EQ(w[1], p[1]);
      EXPECT_DOUBLE_EQ(w[2], 0.5);
      EXPECT_EQ(w[3], 0);
    }
  }
  // The quadrilateral outputs hold only their empty row.
  ASSERT_NE(c.crdQ, nullptr);
  ASSERT_NE(c.parQ, nullptr);
}

TEST(CappingSurface, OtherKindsAndPlanesGiveTheSectionArea) {
  struct Case { const char *what; int typ; std::vector<Pt> pts; std::vector<int> nodes; std::vector<double> plane; double area; };
  const double s2 = std::sqrt(2.0);
  const Case cases[] = {
      {"prism at mid height", 10, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}},
       {4, 6, 1, 2, 5, 3}, {0, 0, 1, -0.5}, 0.5},
      {"pyramid at mid height", 9, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
       {3, 4, 1, 2, 5}, {0, 0, 1, -0.5}, 0.25},
      {"hexahedron along a diagonal plane", 11,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       {5, 3, 8, 1, 7, 2, 4, 6}, {1, 1, 0, -1}, s2},
      {"hexahedron by a slanted plane", 11,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
       {1, 3, 4, 5, 6, 7, 2, 8}, {1, 1, 0.5, -1.1}, 1.245},  // projected area 0.415, |n|/n_z = 3
  };
  for (const Case &k : cases) {
    CapMesh m;
    // Local corner j of the element at point j, under the vertex number nodes[j].
    std::vector<Pt> p(k.pts.size());
    for (size_t j = 0; j < k.pts.size(); j++) p[k.nodes[j] - 1] = k.pts[j];
    m.vertices(p);
    m.elements(k.typ, {k.nodes});
    Capping c(m, k.plane, k.typ, {1});
    ASSERT_EQ(c.rc, 0) << k.what;
    EXPECT_NEAR(c.area(), k.area, 1e-7) << k.what;  // parameters held as floats
    Pt n{k.plane[0], k.plane[1], k.plane[2]};
    for (int t = 1; t <= c.nbrTri; t++) {
      EXPECT_GE(dot(c.normal(t), n), 0) << k.what;
      for (int j = 0; j < 3; j++) EXPECT_NEAR(dot(c.point(t, j), n) + k.plane[3], 0, 1e-7) << k.what;
    }
  }
}

TEST(CappingSurface, ParentRecordsCarryTheReferenceOfTheirOwnElement) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}});
  m.elements(8, {{1, 3, 2, 5}, {1, 2, 3, 4}}, {7, 9});
  Capping c(m, {0, 0, 1, -0.25}, 8, {2});
  ASSERT_EQ(c.nbrTri, 1);
  EXPECT_EQ(c.par[3], 8);
  EXPECT_EQ(c.par[4], 2);
  EXPECT_EQ(c.par[5], 9);
}

TEST(CappingSurface, RefusesMissingArgumentsAndSkipsBadElements) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}, {1, 2, 3, 9}});
  double plane[4] = {0, 0, 1, -0.5};
  int one = 1, nt = -1, nq = -1;
  double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  int *p = nullptr, *q = nullptr;
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingVolumeByTyp(m.obj, plane, 8, 0, &one, &nt, &a, &b, &p, &nq, &c, &d, &q,
                                                     &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (nbrCutEnt)    parameter on input\n");
  EXPECT_EQ(nt, 0);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingVolumeByTyp(m.obj, plane, 8, 1, nullptr, &nt, &a, &b, &p, &nq, &c, &d, &q,
                                                     &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (lstCutEnt)    parameter on input\n");
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingVolumeByTyp(nullptr, plane, 8, 1, &one, &nt, &a, &b, &p, &nq, &c, &d, &q,
                                                     &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject)    parameter on input\n");
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(zub_GetSurfaceMeshFromCappingVolumeByTyp(m.obj, nullptr, 8, 1, &one, &nt, &a, &b, &p, &nq, &c, &d, &q,
                                                     &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (plane)        parameter on input\n");
  EXPECT_EQ(a, nullptr);

  // Element 3 does not exist; element 2 names vertex 9 of a 4-vertex mesh (its coordinates
  // would be read past the array): both add nothing and are reported.
  Capping cap(m, {0, 0, 1, -0.5}, 8, {3, 2, 1});
  EXPECT_EQ(cap.rc, 0);
  EXPECT_EQ(cap.nbrTri, 1);
  EXPECT_EQ(cap.par[4], 1);
  EXPECT_NE(cap.out.find("  .... problem id entity 3 iEnt 0 [0-2] nbrFac 0 \n"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("problem id entity 2 iEnt 1 [0-2]"), std::string::npos) << cap.out;

  // A kind that is not capped: a message per element and pass, no triangle, arrays given.
  CapMesh p2;
  p2.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {.5, 0, 0}, {.5, .5, 0}, {0, .5, 0}, {0, 0, .5},
               {.5, 0, .5}, {0, .5, .5}});
  p2.elements(15, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  Capping none(p2, {0, 0, 1, -0.25}, 15, {1});
  EXPECT_EQ(none.rc, 0);
  EXPECT_EQ(none.nbrTri, 0);
  EXPECT_NE(none.crd, nullptr);
  EXPECT_EQ(none.out, " zub_capping undefined for type 15 \n zub_capping undefined for type 15 \n");

  // A mesh without vertices: status 0, nothing allocated.
  CapMesh empty;
  Capping nothing(empty, {0, 0, 1, 0}, 8, {1});
  EXPECT_EQ(nothing.rc, 0);
  EXPECT_EQ(nothing.nbrTri, 0);
  EXPECT_EQ(nothing.crd, nullptr);
}

TEST(CappingSurface, AScaledMeshByAScaledPlaneGivesTheScaledSection) {
  // The grid [-s, s]^3 of 4 x 4 x 4 cells of tetrahedra, its layer of vertices at x = 0, cut by
  // x = f s, the plane's coefficients times k: the same faces as for s = 1 and k = 1, their
  // points scaled by s. Near the layer (f = 2.5e-9: a box of side 2e-5 cut 5e-14 off it) the
  // faces are thin, their sides a part of the mesh's size that no fixed length can tell from a
  // point; planes of coefficients 1e-170 or 1e200 have values whose differences and squares
  // leave double precision unless the plane is scaled.
  auto build = [](double s) {
    auto m = std::make_unique<CapMesh>();
    m->grid(4, 8);
    for (int v = 1; v <= m->obj->nbrVer; v++)
      for (int c = 0; c < 3; c++) m->obj->verCrd[3 * v + c] = (m->obj->verCrd[3 * v + c] - 2) / 2 * s;
    return m;
  };
  auto section = [](CapMesh &m, const std::vector<double> &plane) {
    int n = 0, *lst = nullptr;
    EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, const_cast<double *>(plane.data()), 8, &n, &lst, &m.status), 0);
    std::vector<int> cut(lst, lst + n);
    free(lst);
    return std::make_unique<Capping>(m, plane, 8, cut);
  };
  auto reference = build(1);
  for (double f : {0.3, 1e-3, 2.5e-9, -2.5e-9, 1e-12}) {
    const auto ref = section(*reference, {1, 0, 0, -f});
    ASSERT_GT(ref->nbrTri, 0);
    for (double s : {1e-8, 1e-5, 1e3, 1e6}) {
      auto m = build(s);
      for (double k : {1e-300, 1e-170, 1.0, 1e200, 1e300}) {
        char what[96];
        snprintf(what, sizeof what, "x = %g s, s = %g, plane times %g", f, s, k);
        SCOPED_TRACE(what);
        const auto cap = section(*m, {k, 0, 0, -k * f * s});
        ASSERT_EQ(cap->nbrTri, ref->nbrTri);
        for (int t = 1; t <= cap->nbrTri; t++)
          for (int p = 0; p < 3; p++)
            for (int c = 0; c < 3; c++)
              ASSERT_NEAR(cap->point(t, p)[c] / s, ref->point(t, p)[c], 1e-12) << t << " " << p << " " << c;
        // (The marching keeps its parameters in single precision.)
        EXPECT_NEAR(cap->area(), 4 * s * s, 1e-6 * s * s);
      }
    }
  }
}

// The faces an element gives whole where the element beyond them gives no cap: each face of the
// unit element of every degree-1 kind, as its corners in triangles (a quadrilateral as two),
// turned towards the positive side of either plane, their areas the element's surface (by
// hand), each corner with its reference coordinates in the element: those of the point itself
// for the hexahedron and the pyramid of apex (0, 0, 1) at the origin, barycentric for the
// tetrahedron, barycentric and height for the prism.
TEST(CappingFaces, EveryFaceOfEachKindIsGivenWholeWithItsCornersWeights) {
  struct Kind {
    const char *name;
    int typ;
    std::vector<Pt> corners;
    double area;
    std::array<double, 4> (*weights)(const Pt &);
  };
  const Kind kinds[] = {
      {"tetrahedron", 8, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1.5 + std::sqrt(3.0) / 2,
       [](const Pt &p) { return std::array<double, 4>{1 - p[0] - p[1] - p[2], p[0], p[1], p[2]}; }},
      {"pyramid", 9, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}}, 2 + std::sqrt(2.0),
       [](const Pt &p) { return std::array<double, 4>{p[0], p[1], p[2], 0}; }},
      {"prism", 10, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 3 + std::sqrt(2.0),
       [](const Pt &p) { return std::array<double, 4>{1 - p[0] - p[1], p[0], p[1], p[2]}; }},
      {"hexahedron", 11,
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 6,
       [](const Pt &p) { return std::array<double, 4>{p[0], p[1], p[2], 0}; }},
  };
  for (const Kind &k : kinds)
    for (double sign : {1.0, -1.0}) {
      SCOPED_TRACE(std::string(k.name) + (sign > 0 ? ", plane z = 0.3" : ", plane -z = -0.3"));
      CapMesh m;
      m.vertices(k.corners);
      std::vector<int> row;
      for (size_t i = 0; i < k.corners.size(); i++) row.push_back((int)i + 1);
      m.elements(k.typ, {row}, {7});
      const int faces = (int)k.corners.size() == 5 ? 5 : (int)k.corners.size() == 4 ? 4 : k.typ == 10 ? 5 : 6;
      std::vector<int> elements((size_t)faces, 1), locals;
      for (int f = 0; f < faces; f++) locals.push_back(f);
      const double plane[4] = {0, 0, sign, -0.3 * sign};
      int n = -1, *par = nullptr;
      double *crd = nullptr, *wgt = nullptr;
      ASSERT_EQ(zub_GetCappingFacesByTyp(m.obj, plane, k.typ, faces, elements.data(), locals.data(), &n, &crd, &wgt,
                                         &par, &m.status), 0);
      double area = 0;
      for (int t = 1; t <= n; t++) {
        const Pt a = at(crd, 3 * (size_t)t), b = at(crd, 3 * (size_t)t + 1), c = at(crd, 3 * (size_t)t + 2);
        const Pt normal = cross(sub(b, a), sub(c, a));
        area += std::sqrt(dot(normal, normal)) / 2;
        EXPECT_GE(sign * normal[2], 0) << "triangle " << t;
        for (int q = 0; q < 3; q++) {
          const Pt p = at(crd, 3 * (size_t)t + q);
          const std::array<double, 4> w = k.weights(p);
          for (int i = 0; i < 4; i++) EXPECT_DOUBLE_EQ(wgt[(3 * (size_t)t + q) * 4 + i], w[i]) << t << " " << q;
        }
        EXPECT_EQ(par[3 * t], k.typ);
        EXPECT_EQ(par[3 * t + 1], 1);
        EXPECT_EQ(par[3 * t + 2], 7);
      }
      EXPECT_NEAR(area, k.area, 1e-14);
      free(crd), free(wgt), free(par);
    }
}

TEST(CappingFaces, RefusesMissingArgumentsAndOtherKindsAndSkipsFacesTheMeshHasNot) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}, {1, 2, 3, 9}});
  const double plane[4] = {0, 0, 1, 0};
  int n = -1, *par = nullptr;
  double *crd = nullptr, *wgt = nullptr;
  const int one = 1, face = 0;
  EXPECT_EQ(zub_GetCappingFacesByTyp(nullptr, plane, 8, 1, &one, &face, &n, &crd, &wgt, &par, &m.status), 2);
  EXPECT_EQ(zub_GetCappingFacesByTyp(m.obj, nullptr, 8, 1, &one, &face, &n, &crd, &wgt, &par, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL parameter on input of zub_GetCappingFacesByTyp\n");
  EXPECT_EQ(zub_GetCappingFacesByTyp(m.obj, plane, 8, 1, nullptr, &face, &n, &crd, &wgt, &par, &m.status), 2);
  EXPECT_EQ(zub_GetCappingFacesByTyp(m.obj, plane, 15, 1, &one, &face, &n, &crd, &wgt, &par, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "Capping faces are defined for degree-1 volume elements only, not type 15\n");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(crd, nullptr);
  // Element 3 does not exist, element 2 names vertex 9 of four, face 7 of a tetrahedron neither:
  // only face 0 of element 1 is given.
  const int elements[4] = {3, 2, 1, 1}, locals[4] = {0, 0, 7, 0};
  ASSERT_EQ(zub_GetCappingFacesByTyp(m.obj, plane, 8, 4, elements, locals, &n, &crd, &wgt, &par, &m.status), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(par[4], 1);
  free(crd), free(wgt), free(par);
}
