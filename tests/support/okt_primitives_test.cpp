// Octree geometric primitives: small exact cases, and the box tests against an independent
// separating-axis test on random shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "support/okt_internal.h"

using namespace okt;

namespace {

// Item records wired on their own vertices, as the octree's per-thread scratch is.
struct Shapes {
  OktItemScratch s;
  Shapes() {
    std::memset(&s, 0, sizeof s);
    WireItemScratch(&s);
  }
  void Set(int i, double x, double y, double z) {
    s.ver[i].crd[0] = x;
    s.ver[i].crd[1] = y;
    s.ver[i].crd[2] = z;
  }
  OktEdge *Edge() {
    SetEdgeDirection(&s.edge);
    return &s.edge;
  }
  OktTriangle *Tri() {
    SetTriangleNormal(&s.tri);
    for (auto &e : s.tri.edge) SetEdgeDirection(&e);
    return &s.tri;
  }
  OktQuad *Quad() {
    for (auto &t : s.quad.tri) {
      SetTriangleNormal(&t);
      for (auto &e : t.edge) SetEdgeDirection(&e);
    }
    for (auto &e : s.quad.edge) SetEdgeDirection(&e);
    return &s.quad;
  }
  OktTet *Tet() {
    for (auto &t : s.tet.tri) {
      SetTriangleNormal(&t);
      for (auto &e : t.edge) SetEdgeDirection(&e);
    }
    for (auto &e : s.tet.edge) SetEdgeDirection(&e);
    return &s.tet;
  }
};

struct Box {
  OktVertex corner[8];
  OktBox box;
  Box(const double lo[3], const double hi[3]) {
    std::memset(corner, 0, sizeof corner);
    WireBox(&box, corner);
    SetBoxCorners(&box, lo, hi);
  }
};

OktVertex Point(double x, double y, double z) {
  OktVertex v;
  v.item = 0;
  v.crd[0] = x;
  v.crd[1] = y;
  v.crd[2] = z;
  return v;
}

}  // namespace

TEST(OktPrimitives, BoxesOverlapIsStrictWithoutMargin) {
  const double unit[6] = {0, 0, 0, 1, 1, 1};
  const double faceNeighbour[6] = {1, 0, 0, 2, 1, 1};
  const double inner[6] = {0.25, 0.25, 0.25, 0.75, 0.75, 0.75};
  const double apart[6] = {1.5, 0, 0, 2, 1, 1};
  struct Case {
    const double *a, *b;
    double e;
    int expected;
  } cases[] = {
      {unit, unit, 0.0, 0},          {unit, faceNeighbour, 0.0, 0}, {unit, unit, 1e-9, 1},
      {unit, faceNeighbour, 1e-9, 1}, {unit, inner, 0.0, 1},         {inner, unit, 0.0, 1},
      {unit, apart, 0.1, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(BoxesOverlap(c.a, c.b, c.e), c.expected);
}

TEST(OktPrimitives, PointInBoxIncludesBoundsAndWidenedBoxAddsMargin) {
  const double lo[3] = {0, 0, 0}, hi[3] = {1, 2, 3};
  Box b(lo, hi);
  struct Case {
    double p[3];
    int inside;
    double widened;  // with d = 0.5
  } cases[] = {
      {{0.5, 1, 1.5}, 1, 1.0}, {{0, 1, 1}, 1, 1.0},   {{1, 2, 1}, 1, 1.0},     {{1, 2, 3}, 1, 1.0},
      {{0, 0, 0}, 1, 1.0},     {{-0.4, 1, 1}, 0, 1.0}, {{1, 2.5, 3}, 0, 1.0}, {{0.5, 1, 3.6}, 0, 0.0},
      {{-0.51, 0, 0}, 0, 0.0},
  };
  for (const Case &c : cases) {
    OktVertex v = Point(c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(PointInsideBox(c.p, lo, hi), c.inside);
    EXPECT_EQ(VertexInsideBox(&v, &b.box), c.inside);
    EXPECT_EQ(PointInsideWidenedBox(c.p, lo, hi, 0.5), c.widened);
  }
}

TEST(OktPrimitives, SplitBoxTilesTheParentAndIgnoresBadChildIndex) {
  const double lo[3] = {-1, 0, 2}, hi[3] = {3, 1, 4};
  double volume = 0;
  for (int c = 0; c < 8; c++) {
    double clo[3], chi[3];
    SplitBox(c, clo, chi, lo, hi);
    double v = 1;
    for (int a = 0; a < 3; a++) {
      // Child c takes the upper half of axis a when bit a is set.
      double mid = 0.5 * lo[a] + 0.5 * hi[a];
      EXPECT_EQ(clo[a], (c >> a & 1) ? mid : lo[a]);
      EXPECT_EQ(chi[a], (c >> a & 1) ? hi[a] : mid);
      v *= chi[a] - clo[a];
    }
    volume += v;
  }
  EXPECT_DOUBLE_EQ(volume, 4.0 * 1.0 * 2.0);
  for (int c : {8, -1}) {
    double clo[3] = {7, 7, 7}, chi[3] = {9, 9, 9};
    SplitBox(c, clo, chi, lo, hi);
    EXPECT_EQ(clo[0], 7);
    EXPECT_EQ(chi[2], 9);
  }
}

TEST(OktPrimitives, BoxCornersFollowTheFixedNumbering) {
  const double lo[3] = {0, 10, 20}, hi[3] = {1, 11, 21};
  Box b(lo, hi);
  EXPECT_EQ(b.box.v[3]->crd[0], 0);
  EXPECT_EQ(b.box.v[3]->crd[1], 10);
  EXPECT_EQ(b.box.v[3]->crd[2], 20);
  EXPECT_EQ(b.box.v[5]->crd[0], 1);
  EXPECT_EQ(b.box.v[5]->crd[1], 11);
  EXPECT_EQ(b.box.v[5]->crd[2], 21);
  // Every edge runs along its fixed direction, and every face normal points into the box.
  for (int i = 0; i < 12; i++) {
    double d[3];
    SubtractVectors(b.box.edge[i].v[1]->crd, b.box.edge[i].v[0]->crd, d);
    EXPECT_EQ(DotProduct(d, b.box.edge[i].dir), 1.0) << "edge " << i;
  }
  const double centre[3] = {0.5, 10.5, 20.5};
  for (int f = 0; f < 6; f++) {
    EXPECT_GT(SignedPlaneDistance(centre, b.box.face[f].v[0]->crd, b.box.face[f].normal), 0)
        << "face " << f;
    for (int j = 0; j < 4; j++)
      EXPECT_EQ(SignedPlaneDistance(b.box.face[f].v[j]->crd, b.box.face[f].v[0]->crd,
                                    b.box.face[f].normal),
                0.0);
  }
}

TEST(OktPrimitives, ItemAddressFollowsBaseAndStride) {
  // Index base 1, coordinates inside records of x, y, z and a reference (32 bytes).
  struct Rec {
    double x, y, z;
    long ref;
  } recs[3] = {{1, 2, 3, 7}, {4, 5, 6, 8}, {7, 8, 9, 9}};
  OktMesh mesh;
  std::memset(&mesh, 0, sizeof mesh);
  mesh.indexBase = 1;
  mesh.first[1] = reinterpret_cast<const char *>(&recs[0]);
  mesh.stride[1] = reinterpret_cast<const char *>(&recs[1]) - reinterpret_cast<const char *>(&recs[0]);
  EXPECT_EQ(mesh.stride[1], 32);
  EXPECT_EQ(reinterpret_cast<const double *>(GetItemAddress(&mesh, 1, 3))[0], 7.0);
  EXPECT_EQ(reinterpret_cast<const double *>(GetItemAddress(&mesh, 1, 1))[2], 3.0);
}

TEST(OktPrimitives, VertexTouchesEdgeInACylinderWithFlatEnds) {
  Shapes sh;
  sh.Set(0, 0, 0, 0);
  sh.Set(1, 1, 0, 0);
  OktEdge *e = sh.Edge();
  struct Case {
    double p[3], d;
    int expected;
  } cases[] = {
      {{1.09, 0.09, 0}, 0.1, 1},  // 0.127 from the end, but the projection is 0.09 from it
      {{1.11, 0, 0}, 0.1, 0},
      {{0.5, 0.5, 0}, 0.5, 1},    // squared distance equals d*d: not greater
      {{0.5, 0.51, 0}, 0.5, 0},
      {{-0.05, 0, 0.05}, 0.1, 1},
      {{0.5, 0, 0}, 0.0, 1},
  };
  for (const Case &c : cases) {
    OktVertex v = Point(c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(VertexTouchesEdge(e, &v, c.d), c.expected) << c.p[0] << " " << c.p[1];
  }
}

TEST(OktPrimitives, VertexTouchesTriangleInsideOnSidesAndCorners) {
  Shapes sh;
  sh.Set(0, 0, 0, 0);
  sh.Set(1, 1, 0, 0);
  sh.Set(2, 0, 1, 0);
  OktTriangle *t = sh.Tri();
  struct Case {
    double p[3], d;
    int expected;
  } cases[] = {
      {{0.25, 0.25, 0}, 0.0, 1},    // strictly inside
      {{0.25, 0.25, 0.2}, 0.1, 0},  // too far above
      {{0.25, 0.25, 0.05}, 0.1, 1},
      {{0.5, 0, 0}, 0.0, 1},        // on a side, between its ends
      {{0, 0, 0}, 0.0, 0},          // a corner does not touch with d = 0
      {{0, 0, 0}, 1e-9, 1},
      {{0.6, 0.6, 0}, 0.1, 0},
      {{0.52, 0.52, 0}, 0.1, 1},    // beside the hypotenuse
  };
  for (const Case &c : cases) {
    OktVertex v = Point(c.p[0], c.p[1], c.p[2]);
    EXPECT_EQ(VertexTouchesTriangle(t, &v, c.d), c.expected)
        << c.p[0] << " " << c.p[1] << " " << c.p[2] << " d " << c.d;
  }
}

TEST(OktPrimitives, VertexTouchesTetOnlyThroughFacesWhenNegative) {
  const double corners[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int orient = 0; orient < 2; orient++) {
    Shapes sh;
    for (int i = 0; i < 4; i++) sh.Set(i, corners[i][0], corners[i][1], corners[i][2]);
    if (orient == 1) {  // swap two vertices: negative determinant
      sh.Set(1, 0, 1, 0);
      sh.Set(2, 1, 0, 0);
    }
    OktTet *k = sh.Tet();
    double det = GetTetDeterminant(k->v[0], k->v[1], k->v[2], k->v[3]);
    EXPECT_EQ(det, orient == 0 ? 1.0 : -1.0);
    OktVertex inside = Point(0.1, 0.1, 0.1), nearFace = Point(0.2, 0.2, 1e-3),
              outside = Point(1, 1, 1);
    EXPECT_EQ(VertexTouchesTet(&inside, k, 0.01), orient == 0 ? 1 : 0);
    EXPECT_EQ(VertexTouchesTet(&nearFace, k, 0.01), 1);
    EXPECT_EQ(VertexTouchesTet(&outside, k, 0.01), 0);
  }
}

TEST(OktPrimitives, EdgeAgainstTriangleAndEdge) {
  Shapes tri;
  tri.Set(0, 0, 0, 0);
  tri.Set(1, 2, 0, 0);
  tri.Set(2, 0, 2, 0);
  OktTriangle *t = tri.Tri();
  Shapes e;
  OktVertex contact = Point(0, 0, 0);
  // Piercing the interior: the contact is the piercing point.
  e.Set(0, 0.5, 0.25, -1);
  e.Set(1, 0.5, 0.25, 3);
  EXPECT_EQ(EdgeTouchesTriangle(t, e.Edge(), &contact, 1e-6), 1);
  EXPECT_NEAR(contact.crd[0], 0.5, 1e-12);
  EXPECT_NEAR(contact.crd[1], 0.25, 1e-12);
  EXPECT_NEAR(contact.crd[2], 0.0, 1e-12);
  // Lying in the plane strictly inside, away from the sides: not reported.
  e.Set(0, 0.3, 0.3, 0);
  e.Set(1, 0.6, 0.5, 0);
  EXPECT_EQ(EdgeTouchesTriangle(t, e.Edge(), &contact, 1e-6), 0);
  // In the plane and crossing a side: reported.
  e.Set(0, 0.3, 0.3, 0);
  e.Set(1, 3, 0.3, 0);
  EXPECT_EQ(EdgeTouchesTriangle(t, e.Edge(), &contact, 1e-6), 1);
  // One end within d of the plane and outside the triangle: the edge is judged by that end
  // alone, whatever the rest of it does.
  e.Set(0, 3, 3, 1e-9);
  e.Set(1, 0.5, 0.5, 1);
  EXPECT_EQ(EdgeTouchesTriangle(t, e.Edge(), &contact, 1e-6), 0);

  // Two overlapping edges along x with d = 0: no end is near, the balance point is undefined.
  Shapes a, b;
  a.Set(0, 0, 0, 0);
  a.Set(1, 2, 0, 0);
  b.Set(0, 1, 0, 0);
  b.Set(1, 3, 0, 0);
  EXPECT_EQ(EdgeTouchesEdge(a.Edge(), b.Edge(), &contact, 0.0), 0);
  EXPECT_EQ(EdgeTouchesEdge(a.Edge(), b.Edge(), &contact, 1e-6), 1);
  // Crossing edges: the contact is the crossing point.
  b.Set(0, 1, -1, 0);
  b.Set(1, 1, 3, 0);
  EXPECT_EQ(EdgeTouchesEdge(a.Edge(), b.Edge(), &contact, 1e-6), 1);
  EXPECT_NEAR(contact.crd[0], 1.0, 1e-12);
  EXPECT_NEAR(contact.crd[1], 0.0, 1e-12);
}

TEST(OktPrimitives, QuadTrianglesCoverTheWholeQuad) {
  Shapes sh;
  sh.Set(0, 0, 0, 0);
  sh.Set(1, 1, 0, 0);
  sh.Set(2, 1, 1, 0);
  sh.Set(3, 0, 1, 0);
  OktQuad *q = sh.Quad();
  OktVertex nearSide30 = Point(0.01, 0.5, 0);
  EXPECT_EQ(VertexTouchesTriangle(&q->tri[1], &nearSide30, 0.0), 1);
  EXPECT_EQ(VertexTouchesTriangle(&q->tri[0], &nearSide30, 0.0), 0);
  const double lo[3] = {0.2, 0.6, -0.1}, hi[3] = {0.3, 0.7, 0.1};
  Box b(lo, hi);
  EXPECT_EQ(QuadTouchesBox(q, &b.box, 1e-9), 1);
}

TEST(OktPrimitives, TriangleSpanningTheBoxTouchesItThroughBoxEdges) {
  Shapes sh;  // a large triangle in the plane z = 0.5, no vertex inside the unit box
  sh.Set(0, -5, -5, 0.5);
  sh.Set(1, 10, -5, 0.5);
  sh.Set(2, -5, 10, 0.5);
  const double lo[3] = {0, 0, 0}, hi[3] = {1, 1, 1};
  Box b(lo, hi);
  EXPECT_EQ(TriangleTouchesBox(sh.Tri(), &b.box, 1e-9), 1);
  sh.Set(0, -5, -5, 1.5);
  sh.Set(1, 10, -5, 1.5);
  sh.Set(2, -5, 10, 1.5);
  EXPECT_EQ(TriangleTouchesBox(sh.Tri(), &b.box, 1e-9), 0);
}

// ---- independent separating-axis tests ---------------------------------------------------

namespace {

// True when the projections of the points and of the box on the axis overlap.
bool Overlap(const double axis[3], const double (*pts)[3], int n, const double lo[3],
             const double hi[3]) {
  double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  if (len < 1e-14) return true;  // degenerate axis separates nothing
  double pmin = 1e300, pmax = -1e300, bmin = 1e300, bmax = -1e300;
  for (int i = 0; i < n; i++) {
    double s = axis[0] * pts[i][0] + axis[1] * pts[i][1] + axis[2] * pts[i][2];
    pmin = std::min(pmin, s);
    pmax = std::max(pmax, s);
  }
  for (int c = 0; c < 8; c++) {
    double p[3] = {(c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1], (c & 4) ? hi[2] : lo[2]};
    double s = axis[0] * p[0] + axis[1] * p[1] + axis[2] * p[2];
    bmin = std::min(bmin, s);
    bmax = std::max(bmax, s);
  }
  return pmax >= bmin && bmax >= pmin;
}

void Cross(const double u[3], const double v[3], double o[3]) {
  o[0] = u[1] * v[2] - u[2] * v[1];
  o[1] = u[2] * v[0] - u[0] * v[2];
  o[2] = u[0] * v[1] - u[1] * v[0];
}

// Convex hull of n points (segment, triangle or tetrahedron) against the box: separating
// axes are the box axes, the face normals and the cross products of edges with box axes.
bool SatIntersects(const double (*pts)[3], int n, const double lo[3], const double hi[3]) {
  static const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (auto &a : axes)
    if (!Overlap(a, pts, n, lo, hi)) return false;
  double edges[6][3];
  int ne = 0;
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++, ne++)
      for (int k = 0; k < 3; k++) edges[ne][k] = pts[j][k] - pts[i][k];
  for (int i = 0; i < ne; i++)
    for (int j = i + 1; j < ne; j++) {
      double nrm[3];
      Cross(edges[i], edges[j], nrm);
      if (!Overlap(nrm, pts, n, lo, hi)) return false;
    }
  for (int i = 0; i < ne; i++)
    for (auto &a : axes) {
      double c[3];
      Cross(edges[i], a, c);
      if (!Overlap(c, pts, n, lo, hi)) return false;
    }
  return true;
}

}  // namespace

TEST(OktPrimitives, BoxTestsAgreeWithSeparatingAxesOnRandomShapes) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> u(-1.0, 2.0), size(0.05, 1.0);
  int hits[4] = {0, 0, 0, 0}, total = 0;
  for (int trial = 0; trial < 4000; trial++) {
    double lo[3], hi[3];
    for (int a = 0; a < 3; a++) {
      lo[a] = u(rng) * 0.5;
      hi[a] = lo[a] + size(rng);
    }
    Box b(lo, hi);
    double pts[4][3];
    for (auto &p : pts)
      for (double &x : p) x = u(rng);
    Shapes sh;
    for (int i = 0; i < 4; i++) sh.Set(i, pts[i][0], pts[i][1], pts[i][2]);
    const double d = 1e-10;
    int edge = EdgeTouchesBox(sh.Edge(), &b.box, d);
    int tri = TriangleTouchesBox(sh.Tri(), &b.box, d);
    int quadTri = QuadTouchesBox(sh.Quad(), &b.box, d);
    int tet = TetTouchesBox(sh.Tet(), &b.box, d);
    EXPECT_EQ(edge, SatIntersects(pts, 2, lo, hi) ? 1 : 0) << "edge, trial " << trial;
    EXPECT_EQ(tri, SatIntersects(pts, 3, lo, hi) ? 1 : 0) << "triangle, trial " << trial;
    const double t1[3][3] = {{pts[0][0], pts[0][1], pts[0][2]},
                             {pts[2][0], pts[2][1], pts[2][2]},
                             {pts[3][0], pts[3][1], pts[3][2]}};
    bool quadSat = SatIntersects(pts, 3, lo, hi) || SatIntersects(t1, 3, lo, hi);
    EXPECT_EQ(quadTri, quadSat ? 1 : 0) << "quadrilateral, trial " << trial;
    // The tetrahedron test is orientation-free only through its faces; use positive ones.
    if (GetTetDeterminant(sh.s.tet.v[0], sh.s.tet.v[1], sh.s.tet.v[2], sh.s.tet.v[3]) > 0) {
      EXPECT_EQ(tet, SatIntersects(pts, 4, lo, hi) ? 1 : 0) << "tetrahedron, trial " << trial;
      hits[3] += tet;
    }
    hits[0] += edge;
    hits[1] += tri;
    hits[2] += quadTri;
    total++;
  }
  // The sample must exercise both answers of every test.
  for (int k = 0; k < 4; k++) {
    EXPECT_GT(hits[k], 100) << k;
    EXPECT_LT(hits[k], total - 100) << k;
  }
}
