// Isosurfaces of vertex fields by marching tetrahedra.
#include "tests/meshlib/capping_fixture.h"

namespace {

const double kBary[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
const double kTet[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

struct Iso {
  int rc = -1, nbrTri = -1;
  double *crd = nullptr, *wgt = nullptr;
  int *par = nullptr;
  std::string out;
  Iso(CapMesh &m, int iSol, int typ, std::vector<int> lst, double iso) {
    out = capCaptured([&] {
      rc = zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(m.obj, iSol, typ, (int)lst.size(), lst.data(), &nbrTri, iso,
                                                        &crd, &wgt, &par, &m.status);
    });
  }
  ~Iso() { free(crd); free(wgt); free(par); }
  Pt point(int t, int k) const { return at(crd, 3 * (size_t)t + k); }
};

}  // namespace

TEST(IsosurfaceTetrahedron, KeepsTheMarchingOrderOnBothSides) {
  CapMesh m;
  const std::vector<Pt> expected = {{0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
  const double expectedW[3][4] = {{0.5, 0, 0, 0.5}, {0, 0.5, 0, 0.5}, {0, 0, 0.5, 0.5}};
  struct Case { double val[4]; double iso; };
  const Case cases[] = {{{0, 0, 0, 1}, 0.5}, {{0, 0, 0, -1}, -0.5}};  // the capping would turn the second
  for (const Case &c : cases) {
    int nt = -1, nq = -1;
    double *tc = nullptr, *tw = nullptr, *qc = nullptr, *qw = nullptr;
    ASSERT_EQ(zub_Isosurfacetet(m.obj, kTet, c.val, kBary, &nt, &tc, c.iso, &tw, &nq, &qc, &qw, &m.status), 0);
    ASSERT_EQ(nt, 1);
    EXPECT_EQ(nq, 0);
    for (int k = 0; k < 3; k++) {
      for (int j = 0; j < 3; j++) EXPECT_DOUBLE_EQ(tc[3 * k + j], expected[k][j]) << c.iso;
      for (int j = 0; j < 4; j++) EXPECT_DOUBLE_EQ(tw[4 * k + j], expectedW[k][j]) << c.iso;
    }
    free(tc); free(tw);
  }
  // A value equal to the isovalue counts as below it: the triangle shrinks to that vertex.
  const double val[4] = {2, 3, 3, 3};
  int nt = -1, nq = -1;
  double *tc = nullptr, *tw = nullptr, *qc = nullptr, *qw = nullptr;
  ASSERT_EQ(zub_Isosurfacetet(m.obj, kTet, val, kBary, &nt, &tc, 2.0, &tw, &nq, &qc, &qw, &m.status), 0);
  ASSERT_EQ(nt, 1);
  for (int k = 0; k < 9; k++) EXPECT_EQ(tc[k], 0);
  free(tc); free(tw);
  EXPECT_EQ(zub_Isosurfacetet(nullptr, kTet, val, kBary, &nt, &tc, 2.0, &tw, &nq, &qc, &qw, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject)    parameter on input\n");
}

TEST(Isosurface, LinearFieldGivesPointsOnItsLevelPlane) {
  // f = x + 2y + 3z on the unit cube as one hexahedron and as a prism pair: every point of the
  // isosurface f = 2.2 satisfies the plane equation (the field is linear on every tetrahedron).
  struct Case { int typ; std::vector<std::vector<int>> rows; };
  const Case cases[] = {
      {11, {{1, 2, 3, 4, 5, 6, 7, 8}}},
      {10, {{1, 2, 3, 5, 6, 7}, {1, 3, 4, 5, 7, 8}}},
      {9, {{1, 2, 3, 4, 7}, {1, 5, 6, 2, 7}, {1, 4, 8, 5, 7}}},  // three pyramids with apex 7
  };
  for (const Case &c : cases) {
    CapMesh m;
    m.cube({1, 2, 3, 4, 5, 6, 7, 8});
    m.elements(c.typ, c.rows);
    std::vector<std::vector<double>> f;
    for (int v = 1; v <= 8; v++) {
      Pt x = m.vertex(v);
      f.push_back({x[0] + 2 * x[1] + 3 * x[2]});
    }
    m.vertexField(1, 1, f);
    std::vector<int> lst;
    for (size_t e = 1; e <= c.rows.size(); e++) lst.push_back((int)e);
    Iso s(m, 1, c.typ, lst, 2.2);
    ASSERT_EQ(s.rc, 0) << c.typ;
    ASSERT_GT(s.nbrTri, 0) << c.typ;
    double area = 0;
    for (int t = 1; t <= s.nbrTri; t++) {
      EXPECT_EQ(s.par[3 * t], c.typ);
      for (int k = 0; k < 3; k++) {
        Pt p = s.point(t, k);
        EXPECT_NEAR(p[0] + 2 * p[1] + 3 * p[2], 2.2, 1e-6) << c.typ;
      }
      Pt n = cross(sub(s.point(t, 1), s.point(t, 0)), sub(s.point(t, 2), s.point(t, 0)));
      area += std::sqrt(dot(n, n)) / 2;
    }
    // Section of the cube by x + 2y + 3z = 2.2: its projection on z = 0 is the part of the
    // unit square where x + 2y lies in [2.2 - 3, 2.2], integrated numerically; the section is
    // that area times |n| / n_z.
    auto below = [](double s) {  // area of {x + 2y <= s} in the unit square
      double a = 0;
      const int n = 2000;
      for (int i = 0; i < n; i++) {
        double x = (i + 0.5) / n, y = (s - x) / 2;
        a += std::min(1.0, std::max(0.0, y)) / n;
      }
      return a;
    };
    double projected = below(2.2) - below(-0.8);
    EXPECT_NEAR(area, projected * std::sqrt(14.0) / 3, 1e-5) << c.typ;
  }
}

TEST(Isosurface, VectorFieldsAreCutOnTheirNormAndMatricesOnTheirDeterminant) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}});
  m.elements(8, {{1, 2, 3, 4}});
  // Norms 0, 5, 0, 0: the isovalue 2.5 crosses the three edges from vertex 2 at their middle.
  m.vertexField(2, 3, {{0, 0, 0}, {3, 4, 0}, {0, 0, 0}, {0, 0, 0}});
  // Determinants of diagonal symmetric matrices: 1, 1, 8, 1 (rows a11 a12 a13 a22 a23 a33).
  m.vertexField(3, 6, {{1, 0, 0, 1, 0, 1}, {1, 0, 0, 1, 0, 1}, {2, 0, 0, 2, 0, 2}, {1, 0, 0, 1, 0, 1}});
  Iso byNorm(m, 1, 8, {1}, 2.5);
  ASSERT_EQ(byNorm.nbrTri, 1);
  std::vector<Pt> got = {byNorm.point(1, 0), byNorm.point(1, 1), byNorm.point(1, 2)};
  std::sort(got.begin(), got.end());
  std::vector<Pt> want = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  Iso byDet(m, 2, 8, {1}, 4.5);  // determinant 8 at vertex 3, 1 elsewhere: t = 0.5 on its edges
  ASSERT_EQ(byDet.nbrTri, 1);
  got = {byDet.point(1, 0), byDet.point(1, 1), byDet.point(1, 2)};
  std::sort(got.begin(), got.end());
  want = {{0, 1, 0}, {1, 1, 0}, {0, 1, 1}};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
}

TEST(Isosurface, RefusesMissingFieldsAndArguments) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}});
  {
    Iso none(m, 1, 8, {1}, 0.5);  // no field at all
    EXPECT_EQ(none.rc, 2);
    EXPECT_EQ(none.crd, nullptr);
  }
  m.vertexField(1, 1, {{0}, {1}, {2}});  // three values for four vertices
  {
    Iso shortField(m, 1, 8, {1}, 0.5);
    EXPECT_EQ(shortField.rc, 2);
    EXPECT_EQ(shortField.nbrTri, 0);
    EXPECT_EQ(shortField.crd, nullptr);
    EXPECT_EQ(shortField.out, "error invalid number of solution: 3 != 4 \n");
  }
  int nt = -1;
  double *a = nullptr, *b = nullptr;
  int *p = nullptr, one = 1;
  EXPECT_EQ(zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(m.obj, 1, 8, 0, &one, &nt, 0.5, &a, &b, &p, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (nbrCutEnt)    parameter on input\n");
  EXPECT_EQ(nt, 0);
  EXPECT_EQ(zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(m.obj, 1, 8, 1, nullptr, &nt, 0.5, &a, &b, &p, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (lstCutEnt)    parameter on input\n");
}
