// Conformal capping meshes and conformal radial surfaces.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "tests/meshlib/capping_fixture.h"

namespace {

// One conformal build, its output object and parent arrays owned by the test.
struct Conformal {
  zub_object *out = nullptr;
  int *triPar = nullptr, *quaPar = nullptr;
  int rc = -1;
  std::string log;
  Conformal() { zub_NewInterface(&out); }
  ~Conformal() {
    zub_FreeInterface(&out);
    free(triPar);
    free(quaPar);
  }
  void plane(CapMesh &m, std::vector<double> p, int typ, std::vector<int> lst) {
    log = capCaptured([&] {
      rc = zub_GetSurfMeshCappingConformalByTyp(m.obj, p.data(), typ, (int)lst.size(), lst.data(), out, &triPar,
                                                &quaPar, &m.status);
    });
  }
  void radial(CapMesh &m, Pt A, Pt C, double R, int typ, std::vector<int> lst) {
    log = capCaptured([&] {
      rc = zub_GetSurfMeshRadialConformalByTyp(m.obj, A.data(), C.data(), R, typ, (int)lst.size(), lst.data(), out,
                                               &triPar, &quaPar, &m.status);
    });
  }
  Pt point(int p) const { return at(out->verCrd, p); }
  Pt normal(int t) const {
    const int *q = out->triIdx + 3 * t;
    return cross(sub(point(q[1]), point(q[0])), sub(point(q[2]), point(q[0])));
  }
  double area() const {
    double a = 0;
    for (int t = 1; t <= out->nbrTri; t++) {
      Pt n = normal(t);
      a += std::sqrt(dot(n, n)) / 2;
    }
    return a;
  }
};

// Midpoint of the segment between two vertices.
Pt mid(const CapMesh &m, int a, int b) {
  Pt x = m.vertex(a), y = m.vertex(b);
  return {(x[0] + y[0]) / 2, (x[1] + y[1]) / 2, (x[2] + y[2]) / 2};
}

}  // namespace

TEST(ConformalCapping, OneTetrahedronGivesItsTriangleOrQuadrilateral) {
  struct Case { std::vector<double> plane; int points, triangles; };
  const Case cases[] = {{{0, 0, 1, -0.5}, 3, 1}, {{0, 0, -1, 0.5}, 3, 1}, {{1, 0, 1, -0.5}, 4, 2}};
  for (const Case &c : cases) {
    CapMesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    m.elements(8, {{1, 2, 3, 4}}, {5});
    Conformal k;
    k.plane(m, c.plane, 8, {1});
    ASSERT_EQ(k.rc, 0);
    EXPECT_EQ(k.out->dim, 3);
    EXPECT_EQ(k.out->nbrVer, c.points);
    EXPECT_EQ(k.out->nbrTri, c.triangles);
    EXPECT_EQ(k.out->nbrQua, 0);
    for (int p = 1; p <= k.out->nbrVer; p++) {
      EXPECT_EQ(k.out->verRef[p], 0);
      EXPECT_NEAR(dot(k.point(p), {c.plane[0], c.plane[1], c.plane[2]}) + c.plane[3], 0, 1e-15);
    }
    for (int t = 1; t <= k.out->nbrTri; t++) {
      EXPECT_GT(dot(k.normal(t), {c.plane[0], c.plane[1], c.plane[2]}), 0);
      EXPECT_EQ(k.out->triRef[t], 5);
      EXPECT_EQ(k.triPar[3 * t], 8);
      EXPECT_EQ(k.triPar[3 * t + 1], 1);
      EXPECT_EQ(k.triPar[3 * t + 2], 5);
    }
    if (c.triangles == 2) {  // (q0, q1, q2) then (q0, q2, q3)
      EXPECT_EQ(k.out->triIdx[3], k.out->triIdx[6]);
      EXPECT_EQ(k.out->triIdx[5], k.out->triIdx[7]);
    }
  }
}

TEST(ConformalCapping, NeighboursShareThePointsOfTheirCutEdges) {
  CapMesh m;
  m.cube({1, 2, 3, 4, 5, 6, 7, 8});
  m.elements(8, {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 6, 2, 7}, {1, 5, 6, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}});
  Conformal k;
  k.plane(m, {0, 0, 1, -0.5}, 8, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(k.rc, 0);
  // Cut edges: the edges of the six tetrahedra whose ends lie on both sides of z = 0.5.
  std::set<std::pair<int, int>> cut;
  for (auto &t : std::vector<std::vector<int>>{{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 6, 2, 7}, {1, 5, 6, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}})
    for (int a = 0; a < 4; a++)
      for (int b = a + 1; b < 4; b++)
        if ((m.vertex(t[a])[2] > 0.5) != (m.vertex(t[b])[2] > 0.5))
          cut.insert({std::min(t[a], t[b]), std::max(t[a], t[b])});
  EXPECT_EQ(k.out->nbrVer, (int)cut.size());
  std::set<Pt> mids, got;
  for (auto &e : cut) mids.insert(mid(m, e.first, e.second));
  for (int p = 1; p <= k.out->nbrVer; p++) got.insert(k.point(p));
  EXPECT_EQ(got, mids);
  EXPECT_NEAR(k.area(), 1.0, 1e-12);
  for (int t = 1; t <= k.out->nbrTri; t++) EXPECT_GT(k.normal(t)[2], 0);
}

TEST(ConformalCapping, HexahedronPointsCoverItsEdgesThenItsDiagonals) {
  CapMesh m;
  m.cube({1, 2, 3, 4, 5, 6, 7, 8});
  m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}}, {3});
  // Boundary quadrilaterals: bottom, top and the four sides, references 21..26.
  m.elements(7, {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}},
             {21, 22, 23, 24, 25, 26});
  // A linear scalar and a 3-D vector field: interpolation along straight edges is exact.
  std::vector<std::vector<double>> s, v;
  for (int i = 1; i <= 8; i++) {
    Pt x = m.vertex(i);
    s.push_back({2 * x[0] - 3 * x[1] + x[2] + 1});
    v.push_back({x[0], x[1] + 1, -x[2]});
  }
  m.vertexField(1, 1, s);
  m.vertexField(2, 3, v);
  Conformal k;
  k.plane(m, {0, 0, 1, -0.5}, 11, {1});
  ASSERT_EQ(k.rc, 0);
  // Split case 3: tetrahedra (1,2,3,7) (1,5,6,7) (1,6,2,7) (1,4,8,3) (1,5,7,8) (1,7,3,8); cut
  // edges: the vertical 1-5, 2-6, 3-7, 4-8, then the diagonals 1-6, 2-7, 1-8, 3-8 and 1-7.
  ASSERT_EQ(k.out->nbrVer, 9);
  std::set<Pt> own, diag;
  for (int p = 1; p <= 4; p++) own.insert(k.point(p));
  for (int p = 5; p <= 9; p++) diag.insert(k.point(p));
  EXPECT_EQ(own, (std::set<Pt>{mid(m, 1, 5), mid(m, 2, 6), mid(m, 3, 7), mid(m, 4, 8)}));
  EXPECT_EQ(diag, (std::set<Pt>{mid(m, 1, 6), mid(m, 2, 7), mid(m, 1, 8), mid(m, 3, 8), mid(m, 1, 7)}));
  EXPECT_EQ(k.out->nbrTri, 8);
  EXPECT_NEAR(k.area(), 1.0, 1e-12);
  // Fields: the value at each point is the field at the point.
  zub_solution *f1 = k.out->verSol;
  ASSERT_NE(f1, nullptr);
  zub_solution *f2 = f1->next;
  ASSERT_NE(f2, nullptr);
  EXPECT_EQ(f2->next, nullptr);
  EXPECT_EQ(f1->kind, 1);
  EXPECT_EQ(f2->kind, 2);
  EXPECT_EQ(f1->nbrEnt, 9);
  EXPECT_EQ(f1->own, 1);
  EXPECT_STREQ(f1->name, "");
  for (int p = 1; p <= 9; p++) {
    Pt x = k.point(p);
    EXPECT_NEAR(f1->sol[p], 2 * x[0] - 3 * x[1] + x[2] + 1, 1e-14);
    EXPECT_NEAR(f2->sol[3 * p], x[0], 1e-15);
    EXPECT_NEAR(f2->sol[3 * p + 1], x[1] + 1, 1e-15);
    EXPECT_NEAR(f2->sol[3 * p + 2], -x[2], 1e-15);
  }
  // Boundary edges: one per side face, joining the points of its two vertical sides (not the
  // diagonal's point), with the face's reference.
  ASSERT_EQ(k.out->nbrEdg, 4);
  std::map<int, std::set<Pt>> byRef;
  for (int r = 1; r <= 4; r++)
    byRef[k.out->edgRef[r]] = {k.point(k.out->edgIdx[2 * r]), k.point(k.out->edgIdx[2 * r + 1])};
  EXPECT_EQ(byRef[23], (std::set<Pt>{mid(m, 1, 5), mid(m, 2, 6)}));
  EXPECT_EQ(byRef[24], (std::set<Pt>{mid(m, 2, 6), mid(m, 3, 7)}));
  EXPECT_EQ(byRef[25], (std::set<Pt>{mid(m, 3, 7), mid(m, 4, 8)}));
  EXPECT_EQ(byRef[26], (std::set<Pt>{mid(m, 4, 8), mid(m, 1, 5)}));
}

TEST(ConformalCapping, ALoneHexahedronWithThirteenCutEdgesFits) {
  // Vertex 6 of the frame holds the second smallest number: all three faces opposite vertex 0
  // are split through it (case 5), and the plane x + y + z/2 = 1.1 then crosses 13 of the 19
  // edges of the six tetrahedra (counted by hand), one more than the hexahedron's 12 edges.
  CapMesh m;
  const std::array<int, 8> num = {1, 3, 4, 5, 6, 7, 2, 8};
  m.cube(num);
  m.elements(11, {std::vector<int>(num.begin(), num.end())});
  Conformal k;
  k.plane(m, {1, 1, 0.5, -1.1}, 11, {1});
  ASSERT_EQ(k.rc, 0);
  EXPECT_EQ(k.out->nbrVer, 13);
  for (int p = 1; p <= k.out->nbrVer; p++) {
    Pt x = k.point(p);
    EXPECT_NEAR(x[0] + x[1] + 0.5 * x[2], 1.1, 1e-12);
  }
  EXPECT_NEAR(k.area(), 1.245, 1e-12);  // projected area 0.415 times |n| / n_z = 3
}

TEST(ConformalCapping, VerticesOnThePlaneAreSectionPointsOfTheirOwn) {
  // A vertex on the plane is one point, whatever number of its edges the plane cuts; a
  // tetrahedron that only touches the plane gives no triangle, and a vertex or an edge where the
  // plane only touches the mesh gives no point. The points written are those the triangles
  // use, numbered in the order their edges are met, and they carry their own field values.
  const std::vector<Pt> unit = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  struct Case {
    const char *what;
    std::vector<Pt> pts;
    std::vector<std::vector<int>> tets;
    std::vector<double> plane;
    int points, triangles;
  };
  const Case cases[] = {
      {"lone vertex on the plane, three below", unit, {{1, 2, 3, 4}}, {-1, -1, -1, 0}, 0, 0},
      {"one on, three above", unit, {{1, 2, 3, 4}}, {1, 1, 1, 0}, 0, 0},
      {"one on, one below, two above", {{0, 0, 0}, {-1, 0, 0}, {1, 1, 0}, {1, 0, 1}}, {{1, 2, 3, 4}}, {1, 0, 0, 0}, 3, 1},
      {"two on, two above", unit, {{1, 2, 3, 4}}, {0, 1, 1, 0}, 0, 0},
      {"three on, one above: the face", unit, {{1, 2, 3, 4}}, {0, 0, 1, 0}, 3, 1},
      // No tetrahedron lies above the face: it is the mesh's boundary on the plane.
      {"three on, one below: the face", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {{1, 2, 3, 4}}, {0, 0, 1, 0}, 3, 1},
      // The unit tetrahedron touches x + y + z = 0 at the origin; the one in the cube x 2..3,
      // y 0..1, z -3..-2 is cut after it, its vertex 5 alone below: the origin is met first
      // and left out.
      {"a vertex touched before a cut",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, -3}, {3, 1, -3}, {2, 1, -2}, {3, 0, -2}},
       {{1, 2, 3, 4}, {5, 6, 7, 8}},
       {1, 1, 1, 0},
       3,
       1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CapMesh m;
    m.vertices(c.pts);
    m.elements(8, c.tets);
    // The field x - 2y at every vertex: linear, so exact at every point of a straight edge.
    std::vector<std::vector<double>> f;
    for (const Pt &x : c.pts) f.push_back({x[0] - 2 * x[1]});
    m.vertexField(1, 1, f);
    std::vector<int> lst;
    for (size_t e = 1; e <= c.tets.size(); e++) lst.push_back((int)e);
    Conformal k;
    k.plane(m, c.plane, 8, lst);
    ASSERT_EQ(k.rc, 0);
    EXPECT_EQ(k.out->nbrVer, c.points);
    EXPECT_EQ(k.out->nbrTri, c.triangles);
    std::set<int> used;
    for (int t = 1; t <= k.out->nbrTri; t++)
      for (int s = 0; s < 3; s++) used.insert(k.out->triIdx[3 * t + s]);
    EXPECT_EQ((int)used.size(), k.out->nbrVer);
    ASSERT_TRUE(k.out->verSol);
    for (int p = 1; p <= k.out->nbrVer; p++) {
      const Pt x = k.point(p);
      EXPECT_NEAR(dot(x, {c.plane[0], c.plane[1], c.plane[2]}) + c.plane[3], 0, 1e-15) << p;
      EXPECT_NEAR(k.out->verSol->sol[p], x[0] - 2 * x[1], 1e-15) << p;
    }
  }
}

TEST(ConformalCapping, BoundaryFacesWithOtherThanTwoCutEdgesAreReported) {
  CapMesh m;
  // A warped quadrilateral whose four sides are all crossed by z = 0.5 (corners alternately
  // low and high), and a triangle with a single edge among the cut ones.
  m.vertices({{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}, {0.5, 0.5, -1}, {2, 2, 2}});
  m.elements(8, {{1, 2, 3, 5}, {1, 3, 4, 5}});
  m.elements(7, {{1, 2, 3, 4}}, {9});
  m.elements(5, {{2, 5, 6}}, {8});  // only its side 2-5 belongs to the cut tetrahedra
  Conformal k;
  k.plane(m, {0, 0, 1, -0.5}, 8, {1, 2});
  ASSERT_EQ(k.rc, 0);
  EXPECT_EQ(k.out->nbrEdg, 0);
  EXPECT_NE(k.log.find(" Warning: found more than 2 edges cut by plane: 4 \n"), std::string::npos) << k.log;
  EXPECT_NE(k.log.find(" Warning: found only one edge cut by plane \n"), std::string::npos) << k.log;
}

TEST(ConformalCapping, RefusesMissingArgumentsAndLeavesTheOutputAlone) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}, {1, 2, 3, 7}});
  Conformal k;
  k.out->nbrVer = 77;  // a marker: refused calls must not empty the output
  int one = 1;
  double plane[4] = {0, 0, 1, -0.5};
  EXPECT_EQ(zub_GetSurfMeshCappingConformalByTyp(m.obj, plane, 8, 0, &one, k.out, &k.triPar, &k.quaPar, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (nbrCutEnt)    parameter on input\n");
  EXPECT_EQ(zub_GetSurfMeshCappingConformalByTyp(m.obj, plane, 8, 1, nullptr, k.out, &k.triPar, &k.quaPar, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (lstCutEnt)    parameter on input\n");
  EXPECT_EQ(zub_GetSurfMeshCappingConformalByTyp(nullptr, plane, 8, 1, &one, k.out, &k.triPar, &k.quaPar, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject)    parameter on input\n");
  EXPECT_EQ(zub_GetSurfMeshCappingConformalByTyp(m.obj, plane, 8, 1, &one, k.out, &k.triPar, &k.quaPar, nullptr), 2);
  EXPECT_EQ(zub_GetSurfMeshCappingConformalByTyp(m.obj, nullptr, 8, 1, &one, k.out, &k.triPar, &k.quaPar, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (plane)        parameter on input\n");
  double axis[3] = {0, 0, 1};
  EXPECT_EQ(zub_GetSurfMeshRadialConformalByTyp(m.obj, axis, nullptr, 1.0, 8, 1, &one, k.out, &k.triPar, &k.quaPar,
                                                &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (axis)         parameter on input\n");
  EXPECT_EQ(zub_GetSurfMeshRadialConformalByTyp(m.obj, axis, axis, 1.0, 8, 0, &one, k.out, &k.triPar, &k.quaPar,
                                                &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (nbrCutEnt)    parameter on input\n");
  EXPECT_EQ(k.out->nbrVer, 77);
  EXPECT_EQ(k.triPar, nullptr);
  k.out->nbrVer = 0;
  // Element 3 does not exist and element 2 names a vertex the mesh lacks: both reported, no points.
  k.plane(m, {0, 0, 1, -0.5}, 8, {3, 2});
  EXPECT_EQ(k.rc, 0);
  EXPECT_EQ(k.out->nbrVer, 0);
  EXPECT_EQ(k.out->nbrTri, 0);
  EXPECT_NE(k.log.find("  .... problem id entity 3 iEnt 0 [0-1] nbrFac 0 \n"), std::string::npos) << k.log;
  EXPECT_NE(k.log.find("  .... problem id entity 2 iEnt 1 [0-1] nbrFac 0 \n"), std::string::npos) << k.log;
}

TEST(ConformalRadial, PointsComeFromTheDistanceAlongStraightEdges) {
  CapMesh m;
  // Distances to the z axis minus 1: -0.5, 0.5, sqrt(2.5) - 1, -0.5.
  m.vertices({{0.5, 0, 0}, {1.5, 0, 0}, {0.5, 1.5, 0}, {0.5, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}}, {6});
  m.elements(5, {{1, 2, 3}}, {1});  // a boundary triangle: the radial surface traces no edges
  m.vertexField(1, 1, {{0}, {1}, {2}, {3}});
  Conformal k;
  k.radial(m, {0, 0, 1}, {0, 0, 0}, 1.0, 8, {1});
  ASSERT_EQ(k.rc, 0);
  EXPECT_EQ(k.out->nbrVer, 4);
  EXPECT_EQ(k.out->nbrTri, 2);
  EXPECT_EQ(k.out->nbrEdg, 0);
  const double t13 = 0.5 / (std::sqrt(2.5) - 1 + 0.5);
  std::map<Pt, double> value;
  for (int p = 1; p <= 4; p++) value[k.point(p)] = k.out->verSol->sol[p];
  ASSERT_TRUE(value.count({1.0, 0.0, 0.0}));  // on edge 1-2, t = 0.5, on the cylinder
  EXPECT_DOUBLE_EQ((value[{1.0, 0.0, 0.0}]), 0.5);
  bool found = false;
  for (int p = 1; p <= 4; p++) {
    Pt x = k.point(p);
    if (x[2] == 0 && x[0] == 0.5 && std::fabs(x[1] - 1.5 * t13) < 1e-15) {
      found = true;
      EXPECT_NEAR(k.out->verSol->sol[p], 2 * t13, 1e-15);
      EXPECT_NEAR(std::hypot(x[0], x[1]), 0.855, 1e-3);  // inside the cylinder
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(k.out->triRef[1], 6);
  EXPECT_EQ(k.triPar[3 * 2 + 2], 6);
  // Triangles turned so that their normal has a non-negative product with the axis.
  for (int t = 1; t <= k.out->nbrTri; t++) EXPECT_GE(dot(k.normal(t), {0, 0, 1}), 0);
}

TEST(ConformalRadial, AZeroAxisCutsASphereAndKeepsTheMarchingOrder) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}});
  m.elements(8, {{1, 2, 3, 4}});
  Conformal k;
  k.radial(m, {0, 0, 0}, {0, 0, 0}, 1.0, 8, {1});
  ASSERT_EQ(k.rc, 0);
  ASSERT_EQ(k.out->nbrVer, 3);
  for (int p = 1; p <= 3; p++) {
    Pt x = k.point(p);
    EXPECT_NEAR(std::sqrt(dot(x, x)), 1.0, 1e-15);  // the edges from the centre, at distance 1
  }
}

TEST(ConformalCapping, HexahedraNumberedAtRandomGiveAWatertightSection) {
  // A 3 x 3 x 3 grid of hexahedra with shuffled vertex numbers: neighbours list their shared
  // faces in unrelated orders, so the section is conformal only if both split every shared
  // face along the same diagonal. Then every edge of the capping triangles is used twice,
  // except on the grid's boundary, where it is used once.
  const int n = 3, vn = n + 1, nbrVer = vn * vn * vn;
  std::vector<int> num(nbrVer);
  for (int i = 0; i < nbrVer; i++) num[i] = i + 1;
  unsigned seed = 12345;
  for (int i = nbrVer - 1; i > 0; i--) {
    seed = seed * 1103515245u + 12345u;
    std::swap(num[i], num[(seed >> 8) % (i + 1)]);
  }
  std::vector<Pt> pts(nbrVer);
  auto id = [&](int i, int j, int k) { return num[i + vn * (j + vn * k)]; };
  for (int k = 0; k < vn; k++)
    for (int j = 0; j < vn; j++)
      for (int i = 0; i < vn; i++) pts[id(i, j, k) - 1] = {(double)i, (double)j, (double)k};
  CapMesh m;
  m.vertices(pts);
  std::vector<std::vector<int>> hexes;
  std::vector<int> lst;
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        hexes.push_back({id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                         id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)});
        lst.push_back((int)hexes.size());
      }
  m.elements(11, hexes);
  const std::vector<double> plane = {1, 2, 3, -8.3};
  Conformal k;
  k.plane(m, plane, 11, lst);
  ASSERT_EQ(k.rc, 0);
  ASSERT_GT(k.out->nbrTri, 0);
  std::map<std::pair<int, int>, int> uses;
  for (int t = 1; t <= k.out->nbrTri; t++) {
    const int *q = k.out->triIdx + 3 * t;
    for (int s = 0; s < 3; s++) uses[{std::min(q[s], q[(s + 1) % 3]), std::max(q[s], q[(s + 1) % 3])}]++;
    EXPECT_GT(dot(k.normal(t), {1, 2, 3}), 0);
  }
  auto onBoundary = [&](const Pt &a, const Pt &b) {
    for (int c = 0; c < 3; c++)
      for (double side : {0.0, (double)n})
        if (std::fabs(a[c] - side) < 1e-12 && std::fabs(b[c] - side) < 1e-12) return true;
    return false;
  };
  for (auto &u : uses) {
    bool boundary = onBoundary(k.point(u.first.first), k.point(u.first.second));
    EXPECT_EQ(u.second, boundary ? 1 : 2) << u.first.first << "-" << u.first.second;
  }
  // Section area: the projection on z = 0 of {x + 2y + 3z = 8.3} inside [0,3]^3, times |n|/n_z.
  double projected = 0;
  const int steps = 3000;
  for (int a = 0; a < steps; a++) {
    double x = 3.0 * (a + 0.5) / steps;
    // The y range where z = (8.3 - x - 2y) / 3 lies in [0, 3] (linear in x: midpoint rule exact
    // except at the kinks).
    double ylo = std::max(0.0, (8.3 - x - 9) / 2), yhi = std::min(3.0, (8.3 - x) / 2);
    if (yhi > ylo) projected += (yhi - ylo) * 3.0 / steps;
  }
  EXPECT_NEAR(k.area(), projected * std::sqrt(14.0) / 3, 1e-4);
}

TEST(ConformalCapping, EveryFieldKindCarriesItsComponentsInBothDimensions) {
  // Component c of every field at vertex v is (c + 1) x_v + c: linear, so each interpolated
  // component is checkable at the point; a wrong component count shifts the values.
  struct Case { int dim; std::vector<std::pair<int, int>> kinds; };  // (kind, components)
  const Case cases[] = {{3, {{1, 1}, {2, 3}, {3, 6}, {4, 9}}}, {2, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}}};
  for (const Case &c : cases) {
    CapMesh m;
    m.obj->dim = c.dim;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    m.elements(8, {{1, 2, 3, 4}});
    for (auto &k : c.kinds) {
      std::vector<std::vector<double>> rows;
      for (int v = 1; v <= 4; v++) {
        std::vector<double> r;
        for (int j = 0; j < k.second; j++) r.push_back((j + 1) * m.vertex(v)[0] + j);
        rows.push_back(r);
      }
      m.vertexField(k.first, k.second, rows);
    }
    Conformal out;
    out.plane(m, {1, 0, 0, -0.25}, 8, {1});
    ASSERT_EQ(out.rc, 0);
    ASSERT_EQ(out.out->nbrVer, 3);
    zub_solution *f = out.out->verSol;
    for (auto &k : c.kinds) {
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->kind, k.first);
      EXPECT_EQ(f->dim, c.dim);
      for (int p = 1; p <= 3; p++)
        for (int j = 0; j < k.second; j++)
          EXPECT_NEAR(f->sol[k.second * p + j], (j + 1) * 0.25 + j, 1e-15) << "kind " << k.first << " dim " << c.dim;
      f = f->next;
    }
    EXPECT_EQ(f, nullptr);
  }
  // Without vertex fields the output has none.
  CapMesh bare;
  bare.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  bare.elements(8, {{1, 2, 3, 4}});
  Conformal out;
  out.plane(bare, {1, 0, 0, -0.25}, 8, {1});
  EXPECT_EQ(out.out->verSol, nullptr);
}

TEST(ConformalCapping, ManySeparateHexahedraOutgrowTheFirstTablePool) {
  // 300 unit cubes apart from one another, numbered 1..8 each in frame order (split case 3):
  // 9 cut edges each at z = 0.5, 2,700 points in all, more than the cut-edge table's first pool.
  const int cubes = 300;
  std::vector<Pt> pts;
  std::vector<std::vector<int>> hexes;
  std::vector<int> lst;
  static const Pt corner[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int h = 0; h < cubes; h++) {
    std::vector<int> row;
    for (int k = 0; k < 8; k++) {
      pts.push_back({corner[k][0] + 2 * h, corner[k][1], corner[k][2]});
      row.push_back((int)pts.size());
    }
    hexes.push_back(row);
    lst.push_back(h + 1);
  }
  CapMesh m;
  m.vertices(pts);
  m.elements(11, hexes);
  Conformal k;
  k.plane(m, {0, 0, 1, -0.5}, 11, lst);
  ASSERT_EQ(k.rc, 0);
  EXPECT_EQ(k.out->nbrVer, 9 * cubes);
  EXPECT_EQ(k.out->nbrTri, 8 * cubes);
  std::set<Pt> distinct;
  for (int p = 1; p <= k.out->nbrVer; p++) {
    EXPECT_EQ(k.point(p)[2], 0.5);
    distinct.insert(k.point(p));
  }
  EXPECT_EQ((int)distinct.size(), 9 * cubes);
  EXPECT_NEAR(k.area(), cubes, 1e-9);
}

namespace {

// The faces of the grid's elements used once: its boundary, as triangles (5) or
// quadrilaterals (7) with reference 9.
void addBoundaryFaces(CapMesh &m, int typ) {
  static const int kTetFaces[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
  static const int kHexFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                      {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  const int nod = typ == 8 ? 4 : 8, nf = typ == 8 ? 4 : 6, c = typ == 8 ? 3 : 4;
  const int count = typ == 8 ? m.obj->nbrTet : m.obj->nbrHex;
  const int *idx = typ == 8 ? m.obj->tetIdx : m.obj->hexIdx;
  std::map<std::vector<int>, std::pair<int, std::vector<int>>> faces;
  for (int e = 1; e <= count; e++)
    for (int f = 0; f < nf; f++) {
      std::vector<int> face;
      for (int k = 0; k < c; k++) face.push_back(idx[nod * e + (typ == 8 ? kTetFaces[f][k] : kHexFaces[f][k])]);
      std::vector<int> key = face;
      std::sort(key.begin(), key.end());
      faces[key].first++;
      faces[key].second = face;
    }
  std::vector<std::vector<int>> rows;
  for (auto &f : faces)
    if (f.second.first == 1) rows.push_back(f.second.second);
  m.elements(typ == 8 ? 5 : 7, rows, std::vector<int>(rows.size(), 9));
}

// The last step of z towards `to` for the vertices with z = level, or `to` itself when it lies
// within 1e-11 of the level: what meshers leave of a symmetry plane after rounding.
void nudgeLayer(CapMesh &m, double level, std::function<double(int)> to) {
  for (int v = 1; v <= m.obj->nbrVer; v++) {
    double &z = m.obj->verCrd[3 * v + 2];
    if (z == level && to(v) != level) z = std::fabs(to(v) - level) < 1e-11 ? to(v) : std::nextafter(z, to(v));
  }
}

}  // namespace

TEST(ConformalCapping, PlanesThroughTheGridVerticesGiveAConformingCap) {
  // The grid [0, 2]^3 cut through its vertices: along a layer of them (also moved off it by
  // one rounding step, up, down or in turn), along the faces x = y of the Kuhn tetrahedra,
  // along their diagonal edges (x + y = 2z) and through the centre vertex alone. The cap is
  // conforming: no two points in one place, every side shared by two triangles except on the
  // cube's faces, where the boundary edges trace it; its area is the section's.
  const double up = 10, down = -10;
  struct Case {
    const char *what;
    int typ;
    std::vector<double> plane;
    // Where each vertex of the layer z = 1 goes: the last step of z towards the value, or the
    // value itself when it is within 1e-11 of 1.
    std::function<double(int)> nudge;
    double area;
  };
  const Case cases[] = {
      {"tetrahedra, layer z = 1", 8, {0, 0, 1, -1}, nullptr, 4},
      {"tetrahedra, layer an ulp above", 8, {0, 0, 1, -1}, [&](int) { return up; }, 4},
      {"tetrahedra, layer an ulp below", 8, {0, 0, 1, -1}, [&](int) { return down; }, 4},
      {"tetrahedra, layer up and down in turn", 8, {0, 0, 1, -1}, [&](int v) { return v % 2 ? up : down; }, 4},
      {"tetrahedra, layer up, down or on", 8, {0, 0, -1, 1}, [&](int v) { return v % 3 ? (v % 3 == 1 ? up : down) : 1.0; }, 4},
      // A mesher's rounding of the layer: Gmsh writes the middle layer of [-1, 1]^3 at
      // -2.75e-12, and the grid's side is the same, 2.
      {"tetrahedra, layer 2.75e-12 below", 8, {0, 0, 1, -1}, [&](int) { return 1 - 2.75e-12; }, 4},
      {"tetrahedra, layer 2.75e-12 up and down in turn", 8, {0, 0, 1, -1},
       [&](int v) { return v % 2 ? 1 + 2.75e-12 : 1 - 2.75e-12; }, 4},
      {"tetrahedra, faces x = y", 8, {1, -1, 0, 0}, nullptr, 4 * std::sqrt(2.0)},
      {"tetrahedra, diagonal edges x + y = 2z", 8, {1, 1, -2, 0}, nullptr, 2 * std::sqrt(6.0)},
      {"tetrahedra, centre vertex x + y + z = 3", 8, {1, 1, 1, -3}, nullptr, 3 * std::sqrt(3.0)},
      {"hexahedra, layer z = 1", 11, {0, 0, 1, -1}, nullptr, 4},
      {"hexahedra, layer up and down in turn", 11, {0, 0, 1, -1}, [&](int v) { return v % 2 ? up : down; }, 4},
      {"hexahedra, diagonal x = y", 11, {1, -1, 0, 0}, nullptr, 4 * std::sqrt(2.0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    CapMesh m;
    m.grid(2, c.typ);
    addBoundaryFaces(m, c.typ);
    if (c.nudge) nudgeLayer(m, 1, c.nudge);
    // A linear field, exact at every point, and the vertex values by position.
    std::vector<std::vector<double>> g;
    std::map<Pt, double> atVertex;
    for (int v = 1; v <= m.obj->nbrVer; v++) {
      Pt x = m.vertex(v);
      g.push_back({2 * x[0] - 3 * x[1] + x[2] + 1});
      atVertex[x] = g.back()[0];
    }
    m.vertexField(1, 1, g);
    int nbrCut = 0, *cut = nullptr;
    std::vector<double> plane = c.plane;
    ASSERT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane.data(), c.typ, &nbrCut, &cut, &m.status), 0);
    std::vector<int> lst(cut, cut + nbrCut);
    free(cut);
    Conformal k;
    k.plane(m, plane, c.typ, lst);
    ASSERT_EQ(k.rc, 0);
    EXPECT_EQ(k.log.find("Warning"), std::string::npos) << k.log;
    ASSERT_GT(k.out->nbrTri, 0);

    // No two points in one place, nor a rounding of the layer apart (a grid's points are at
    // least half a cell apart).
    int stacked = 0;
    for (int p = 1; p <= k.out->nbrVer; p++)
      for (int q = p + 1; q <= k.out->nbrVer; q++) {
        const Pt d = sub(k.point(p), k.point(q));
        stacked += dot(d, d) < 1e-18;
      }
    EXPECT_EQ(stacked, 0) << "pairs of points within 1e-9";
    for (int p = 1; p <= k.out->nbrVer; p++) {
      const Pt x = k.point(p);
      const double value = k.out->verSol->sol[p];
      if (atVertex.count(x)) {
        EXPECT_EQ(value, atVertex[x]);  // a vertex's point carries the vertex's values
      } else {
        EXPECT_NEAR(value, 2 * x[0] - 3 * x[1] + x[2] + 1, 1e-12);
      }
    }
    std::map<std::pair<int, int>, int> uses;
    std::set<int> used;
    const Pt n = {plane[0], plane[1], plane[2]};
    for (int t = 1; t <= k.out->nbrTri; t++) {
      const int *q = k.out->triIdx + 3 * t;
      ASSERT_TRUE(q[0] != q[1] && q[1] != q[2] && q[2] != q[0]) << "triangle " << t;
      // Facing the positive side, with an area no rounding makes (the grid's section faces
      // are an eighth of a square at least).
      EXPECT_GT(dot(k.normal(t), n), 1e-9) << "triangle " << t;
      for (int s = 0; s < 3; s++) uses[{std::min(q[s], q[(s + 1) % 3]), std::max(q[s], q[(s + 1) % 3])}]++;
      used.insert(q, q + 3);
    }
    EXPECT_EQ((int)used.size(), k.out->nbrVer) << "points no triangle uses";
    // A side lies on the cube's boundary when both ends share a coordinate 0 or 2 (within the
    // nudge).
    auto onBoundary = [&](int a, int b) {
      const Pt x = k.point(a), y = k.point(b);
      for (int d = 0; d < 3; d++)
        for (double side : {0.0, 2.0})
          if (std::fabs(x[d] - side) < 1e-12 && std::fabs(y[d] - side) < 1e-12) return true;
      return false;
    };
    std::set<std::pair<int, int>> free;
    for (auto &u : uses) {
      EXPECT_EQ(u.second, onBoundary(u.first.first, u.first.second) ? 1 : 2)
          << "side " << u.first.first << "-" << u.first.second;
      if (u.second == 1) free.insert(u.first);
    }
    std::set<std::pair<int, int>> traced;
    for (int r = 1; r <= k.out->nbrEdg; r++) {
      const int a = k.out->edgIdx[2 * r], b = k.out->edgIdx[2 * r + 1];
      EXPECT_TRUE(traced.insert({std::min(a, b), std::max(a, b)}).second) << "edge traced twice";
    }
    EXPECT_EQ(traced, free);
    EXPECT_NEAR(k.area(), c.area, 1e-12);
  }
}

TEST(ConformalRadial, ACylinderThroughGridVerticesIsConforming) {
  // The cylinder x^2 + y^2 = 1 around the z axis passes through the grid vertices (1, 0, k)
  // and (0, 1, k): they are points of their own, and every side inside [0, 2]^3 is shared.
  CapMesh m;
  m.grid(2, 8);
  int nbrCut = 0, *cut = nullptr;
  double A[3] = {0, 0, 1}, C[3] = {0, 0, 0};
  ASSERT_EQ(zub_GetVolumeMeshRadialEntitiesByTyp(m.obj, A, C, 8, &nbrCut, &cut, 1.0, &m.status), 0);
  std::vector<int> lst(cut, cut + nbrCut);
  free(cut);
  Conformal k;
  k.radial(m, {0, 0, 1}, {0, 0, 0}, 1.0, 8, lst);
  ASSERT_EQ(k.rc, 0);
  std::set<Pt> distinct;
  for (int p = 1; p <= k.out->nbrVer; p++) {
    const Pt x = k.point(p);
    EXPECT_TRUE(distinct.insert(x).second);
  }
  for (int z = 0; z <= 2; z++) {
    EXPECT_TRUE(distinct.count({1.0, 0.0, (double)z}));
    EXPECT_TRUE(distinct.count({0.0, 1.0, (double)z}));
  }
  std::map<std::pair<int, int>, int> uses;
  for (int t = 1; t <= k.out->nbrTri; t++) {
    const int *q = k.out->triIdx + 3 * t;
    ASSERT_TRUE(q[0] != q[1] && q[1] != q[2] && q[2] != q[0]);
    for (int s = 0; s < 3; s++) uses[{std::min(q[s], q[(s + 1) % 3]), std::max(q[s], q[(s + 1) % 3])}]++;
  }
  for (auto &u : uses) {
    const Pt x = k.point(u.first.first), y = k.point(u.first.second);
    bool boundary = false;
    for (int d = 0; d < 3; d++)
      for (double side : {0.0, 2.0}) boundary = boundary || (x[d] == side && y[d] == side);
    EXPECT_EQ(u.second, boundary ? 1 : 2);
  }
}

TEST(ConformalCapping, APlaneGivesOneCapWhateverItsSignAndShiftsWithinTheTolerance) {
  // The grid [0, 2]^3 of tetrahedra or hexahedra with its boundary faces, cut along a boundary
  // face or an inner layer of vertices, the plane written either way round and moved by up to
  // 1e-10 (half the on-level tolerance of this mesh, 1e-10 of its extent) either way: the cap is
  // the 2 x 2 square of the face or layer, its 9 vertices, 8 triangles of area 1/2 and the 8
  // boundary edges of length 1 around it, each once, the triangles facing the side the equation
  // gives as positive. The elements and boundary faces take references by the side of the
  // layer they lie on (1 and 10 below it, 2 and 11 above, along the plane's axis): the cap's
  // triangles and edges come from the side of increasing coordinate, or from the only side a
  // boundary face has, whichever way the plane is written.
  struct Plane {
    const char *what;
    int axis;      // the normal
    double level;  // the plane: x[axis] = level
  };
  const Plane planes[] = {{"face z = 0", 2, 0},   {"face z = 2", 2, 2}, {"face x = 0", 0, 0},
                          {"face y = 2", 1, 2},   {"layer z = 1", 2, 1}, {"layer x = 1", 0, 1}};
  for (int typ : {8, 11})
    for (const Plane &p : planes)
      for (double sign : {1.0, -1.0})
        for (double shift : {0.0, 1e-13, -1e-13, 1e-12, -1e-12, 1e-11, -1e-11, 1e-10, -1e-10}) {
          char what[96];
          snprintf(what, sizeof what, "%s, %s, %s, moved by %g", typ == 8 ? "tetrahedra" : "hexahedra", p.what,
                   sign > 0 ? "as written" : "negated", shift);
          SCOPED_TRACE(what);
          CapMesh m;
          m.grid(2, typ);
          addBoundaryFaces(m, typ);
          // References by the side of the layer x[axis] = 1 the centroid lies on.
          auto side = [&](const int *nodes, int n) {
            double c = 0;
            for (int k = 0; k < n; k++) c += m.vertex(nodes[k])[p.axis] / n;
            return c > 1 ? 1 : 0;
          };
          const int nod = typ == 8 ? 4 : 8, faceNod = typ == 8 ? 3 : 4, faceTyp = typ == 8 ? 5 : 7;
          int *refs = zub_GetReferenceArray(m.obj, typ, &m.status), *faceRefs = zub_GetReferenceArray(m.obj, faceTyp, &m.status);
          const int *idx = typ == 8 ? m.obj->tetIdx : m.obj->hexIdx, *faceIdx = typ == 8 ? m.obj->triIdx : m.obj->quaIdx;
          int count = 0, faces = 0;
          zub_GetNumberOfEntities(m.obj, typ, &count, &m.status);
          zub_GetNumberOfEntities(m.obj, faceTyp, &faces, &m.status);
          for (int e = 1; e <= count; e++) refs[e] = 1 + side(idx + nod * e, nod);
          for (int f = 1; f <= faces; f++) faceRefs[f] = 10 + side(faceIdx + faceNod * f, faceNod);
          const int above = p.level > 0;  // the side the cap comes from
          std::vector<double> plane = {0, 0, 0, -sign * (p.level + shift)};
          plane[p.axis] = sign;
          int nbrCut = 0, *cut = nullptr;
          ASSERT_EQ(zub_GetVolumeMeshCappingEntitiesByTyp(m.obj, plane.data(), typ, &nbrCut, &cut, &m.status), 0);
          std::vector<int> lst(cut, cut + nbrCut);
          free(cut);
          ASSERT_FALSE(lst.empty());
          Conformal k;
          k.plane(m, plane, typ, lst);
          ASSERT_EQ(k.rc, 0);
          EXPECT_EQ(k.log.find("Warning"), std::string::npos) << k.log;
          EXPECT_EQ(k.out->nbrVer, 9);
          ASSERT_EQ(k.out->nbrTri, 8);
          const Pt n = {plane[0], plane[1], plane[2]};
          for (int t = 1; t <= 8; t++) {
            EXPECT_NEAR(dot(k.normal(t), n), 1, 1e-12) << "triangle " << t;  // twice its area, 1/2
            EXPECT_EQ(k.out->triRef[t], 1 + above) << "triangle " << t;
          }
          for (int v = 1; v <= 9; v++) EXPECT_EQ(k.point(v)[p.axis], p.level) << v;
          std::set<std::pair<int, int>> edges;
          double length = 0;
          for (int r = 1; r <= k.out->nbrEdg; r++) {
            const int a = k.out->edgIdx[2 * r], b = k.out->edgIdx[2 * r + 1];
            EXPECT_TRUE(edges.insert({std::min(a, b), std::max(a, b)}).second) << "edge traced twice";
            const Pt d = sub(k.point(a), k.point(b));
            length += std::sqrt(dot(d, d));
            EXPECT_EQ(k.out->edgRef[r], 10 + above) << "edge " << r;
          }
          EXPECT_EQ(k.out->nbrEdg, 8);
          EXPECT_NEAR(length, 8, 1e-12);
        }
}

TEST(ConformalCapping, PlanesNearALayerOfCurvedMeshesGiveAConformingCap) {
  // Two grids of 4^3 cubes of tetrahedra bent off the straight: a quarter of the hollow
  // cylinder 0.5 <= r <= 1, 0 <= theta <= pi/2, -1 <= z <= 1 (r = 0.5 + x / 8, theta = pi/8 y,
  // z / 2 - 1), and the ball the cube [-1, 1]^3 gives when each point is drawn in towards the
  // centre to the length of its largest coordinate. Each is cut by planes z = layer + d, the
  // layer one of vertices that stays plane (z = -0.5, 0, 0.5 of the cylinder, z = 0 of the
  // ball), d = 0, +-1e-12 ... +-1e-1, either side of the on-level tolerance: the cap is
  // conforming (each side of a triangle shared by two of them, or by one and traced by a
  // boundary edge), faces the positive side, and lies on the plane. The cylinder's section
  // is the same polygon at every height: four chords of pi/8 on each wall.
  std::vector<double> offsets = {0};
  for (int e = -12; e <= -1; e++)
    for (double s : {-1.0, 1.0}) offsets.push_back(s * std::pow(10.0, e));
  struct Shape {
    const char *what;
    bool ball;
    std::vector<double> layers;
  };
  const Shape shapes[] = {{"hollow cylinder", false, {-0.5, 0.0, 0.5}}, {"ball", true, {0.0}}};
  const double annulus = 4 * 0.5 * std::sin(M_PI / 8) * (1 - 0.25);
  for (const Shape &s : shapes)
    for (double layer : s.layers)
      for (double d : offsets)
        for (double sign : {1.0, -1.0}) {
          char what[96];
          snprintf(what, sizeof what, "%s, plane z = %g %+g, %s", s.what, layer, d, sign > 0 ? "as written" : "negated");
          SCOPED_TRACE(what);
          CapMesh m;
          m.grid(4, 8);
          for (int v = 1; v <= m.obj->nbrVer; v++) {
            double *x = m.obj->verCrd + 3 * v;
            if (s.ball) {
              const double c[3] = {x[0] / 2 - 1, x[1] / 2 - 1, x[2] / 2 - 1};
              const double inf = std::max({std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2])});
              const double two = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
              for (int k = 0; k < 3; k++) x[k] = two > 0 ? c[k] * inf / two : 0;
            } else {
              const double r = 0.5 + x[0] / 8, t = M_PI / 8 * x[1];
              x[0] = r * std::cos(t);
              x[1] = r * std::sin(t);
              x[2] = x[2] / 2 - 1;
            }
          }
          addBoundaryFaces(m, 8);
          const std::vector<double> plane = {0, 0, sign, -sign * (layer + d)};
          int nbrCut = 0, *cut = nullptr;
          ASSERT_EQ(zub_GetVolumeMeshCappingEntitiesByTyp(m.obj, plane.data(), 8, &nbrCut, &cut, &m.status), 0);
          std::vector<int> lst(cut, cut + nbrCut);
          free(cut);
          Conformal k;
          k.plane(m, plane, 8, lst);
          ASSERT_EQ(k.rc, 0);
          EXPECT_EQ(k.log.find("Warning"), std::string::npos) << k.log;
          ASSERT_GT(k.out->nbrTri, 0);
          // Its points on the plane: the section points of the edges, or a vertex within the
          // tolerance (1e-10 of the extent, 2).
          for (int p = 1; p <= k.out->nbrVer; p++) EXPECT_NEAR(k.point(p)[2], layer + d, 2.1e-10) << p;
          std::map<std::pair<int, int>, int> uses;
          for (int t = 1; t <= k.out->nbrTri; t++) {
            const int *q = k.out->triIdx + 3 * t;
            EXPECT_GT(sign * k.normal(t)[2], 0) << "triangle " << t;
            for (int j = 0; j < 3; j++) uses[{std::min(q[j], q[(j + 1) % 3]), std::max(q[j], q[(j + 1) % 3])}]++;
          }
          std::set<std::pair<int, int>> once, traced;
          for (auto &u : uses) {
            EXPECT_LE(u.second, 2) << "side " << u.first.first << "-" << u.first.second;
            if (u.second == 1) once.insert(u.first);
          }
          for (int r = 1; r <= k.out->nbrEdg; r++) {
            const int a = k.out->edgIdx[2 * r], b = k.out->edgIdx[2 * r + 1];
            EXPECT_TRUE(traced.insert({std::min(a, b), std::max(a, b)}).second) << "edge traced twice";
          }
          EXPECT_EQ(traced, once);
          if (!s.ball) {
            EXPECT_NEAR(k.area(), annulus, 1e-12);
          }
        }
}
