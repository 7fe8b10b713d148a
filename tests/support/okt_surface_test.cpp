// Octree queries over triangulated surfaces: nearest line crossing, crossing counts, point
// projection onto one item, and the triangle self-intersection check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "support/okt_internal.h"
#include "support/support.h"

using namespace okt;

namespace {

struct V3 {
  double x, y, z;
};

struct Surface {
  std::vector<V3> ver;  // vertex i at ver[i - 1]
  std::vector<std::array<int, 3>> tri;
  std::vector<std::array<int, 2>> edg;
  std::vector<std::array<int, 4>> qad;

  int AddVertex(double x, double y, double z) {
    ver.push_back({x, y, z});
    return int(ver.size());
  }
  void AddTriangle(V3 a, V3 b, V3 c) {
    int i = AddVertex(a.x, a.y, a.z), j = AddVertex(b.x, b.y, b.z), k = AddVertex(c.x, c.y, c.z);
    tri.push_back({i, j, k});
  }
  OktHandle Build(int threads = 1) const {
    auto first = [](const auto &v) { return v.size() ? v[0].data() : nullptr; };
    auto second = [](const auto &v) { return v.size() > 1 ? v[1].data() : v.size() ? v[0].data() : nullptr; };
    return OktNewOctree(int(ver.size()), &ver[0].x, ver.size() > 1 ? &ver[1].x : &ver[0].x + 3,
                        int(edg.size()), first(edg), second(edg), int(tri.size()), first(tri),
                        second(tri), int(qad.size()), first(qad), second(qad), 0, nullptr,
                        nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 1,
                        threads);
  }
};

// The closed surface of the box [0, 1]^3: 8 corners, 12 triangles.
Surface CubeSurface() {
  Surface s;
  for (int c = 0; c < 8; c++) s.AddVertex(c & 1, (c >> 1) & 1, (c >> 2) & 1);
  const int quads[6][4] = {{1, 3, 7, 5}, {2, 6, 8, 4}, {1, 5, 6, 2},
                           {3, 4, 8, 7}, {1, 2, 4, 3}, {5, 7, 8, 6}};
  for (auto &q : quads) {
    s.tri.push_back({q[0], q[1], q[2]});
    s.tri.push_back({q[0], q[2], q[3]});
  }
  return s;
}

}  // namespace

TEST(OktIntersectSurface, NearestCrossingOnEitherSideWithBoundAndFilter) {
  Surface s;
  s.AddTriangle({-1, -1, 1}, {2, -1, 1}, {-1, 2, 1});        // 1: crossed at distance 1
  s.AddTriangle({-1, -1, -0.5}, {2, -1, -0.5}, {-1, 2, -0.5});  // 2: crossed at 0.5 behind
  s.AddTriangle({5, 5, 0}, {6, 5, 0}, {5, 6, 0});              // 3: not on the line
  OktHandle h = s.Build();
  ASSERT_NE(h, 0);
  const double P[3] = {0.2, 0.3, 0}, D[3] = {0, 0, 2};
  double d = -1;
  EXPECT_EQ(OktIntersectSurface(h, P, D, &d, nullptr, nullptr, 0, 0), 2);
  EXPECT_DOUBLE_EQ(d, 0.5);
  // With a bound of 0.4 both crossings are too far: not found, the distance is the bound.
  EXPECT_EQ(OktIntersectSurface(h, P, D, &d, nullptr, nullptr, 0.4, 0), 0);
  EXPECT_DOUBLE_EQ(d, 0.4);
  // A rejected triangle is never returned, even when nearest.
  auto notTwo = [](void *, int item) { return item != 2 ? 1 : 0; };
  EXPECT_EQ(OktIntersectSurface(h, P, D, &d, notTwo, nullptr, 0, 0), 1);
  EXPECT_DOUBLE_EQ(d, 1.0);
  // A line parallel to every triangle crosses nothing.
  const double flat[3] = {1, 0.5, 0};
  EXPECT_EQ(OktIntersectSurface(h, P, flat, &d, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(d, std::sqrt(DBL_MAX));
  EXPECT_EQ(OktIsInside(h, P, flat, 0), 0);
  // A bad thread index finds nothing and leaves the distance alone.
  d = -3;
  EXPECT_EQ(OktIntersectSurface(h, P, D, &d, nullptr, nullptr, 0, 1), 0);
  EXPECT_EQ(d, -3);
  OktFreeOctree(h);
}

TEST(OktIntersectSurface, QuadrilateralsAreNeverHit) {
  Surface s;
  for (V3 v : {V3{-1, -1, 1}, V3{1, -1, 1}, V3{1, 1, 1}, V3{-1, 1, 1}}) s.AddVertex(v.x, v.y, v.z);
  s.qad.push_back({1, 2, 3, 4});
  OktHandle h = s.Build();
  ASSERT_NE(h, 0);
  const double P[3] = {0, 0, 0}, D[3] = {0, 0, 1};
  double d;
  EXPECT_EQ(OktIntersectSurface(h, P, D, &d, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(OktIsInside(h, P, D, 0), 0);
  OktFreeOctree(h);
}

TEST(OktIntersectSurface, MatchesBruteForceOnARandomSoupOfTriangles) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> u(0, 1), small(-0.08, 0.08);
  Surface s;
  for (int t = 0; t < 3000; t++) {  // enough for a grid of 8 cells
    V3 c{u(rng), u(rng), u(rng)};
    s.AddTriangle({c.x + small(rng), c.y + small(rng), c.z + small(rng)},
                  {c.x + small(rng), c.y + small(rng), c.z + small(rng)},
                  {c.x + small(rng), c.y + small(rng), c.z + small(rng)});
  }
  OktHandle h = s.Build();
  ASSERT_NE(h, 0);
  ASSERT_EQ(FromHandle(h)->gridLevel, 1);
  for (int q = 0; q < 200; q++) {
    double P[3] = {u(rng), u(rng), u(rng)}, D[3] = {u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5};
    // Brute force: Moller-Trumbore on the whole line, nearest |t| * |D|.
    double best = DBL_MAX;
    for (const auto &t : s.tri) {
      const V3 &A = s.ver[t[0] - 1], &B = s.ver[t[1] - 1], &C = s.ver[t[2] - 1];
      double e1[3] = {B.x - A.x, B.y - A.y, B.z - A.z}, e2[3] = {C.x - A.x, C.y - A.y, C.z - A.z};
      double p[3] = {D[1] * e2[2] - D[2] * e2[1], D[2] * e2[0] - D[0] * e2[2],
                     D[0] * e2[1] - D[1] * e2[0]};
      double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
      if (std::fabs(det) < 1e-15) continue;
      double w[3] = {P[0] - A.x, P[1] - A.y, P[2] - A.z};
      double uu = (w[0] * p[0] + w[1] * p[1] + w[2] * p[2]) / det;
      double qv[3] = {w[1] * e1[2] - w[2] * e1[1], w[2] * e1[0] - w[0] * e1[2],
                      w[0] * e1[1] - w[1] * e1[0]};
      double vv = (D[0] * qv[0] + D[1] * qv[1] + D[2] * qv[2]) / det;
      if (uu < 0 || vv < 0 || uu + vv > 1) continue;
      double tt = (e2[0] * qv[0] + e2[1] * qv[1] + e2[2] * qv[2]) / det;
      best = std::min(best, std::fabs(tt) * std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]));
    }
    double d = -1;
    int found = OktIntersectSurface(h, P, D, &d, nullptr, nullptr, 0, 0);
    if (best == DBL_MAX) {
      EXPECT_EQ(found, 0);
    } else {
      EXPECT_GT(found, 0);
      EXPECT_NEAR(d, best, 1e-9) << "query " << q;
    }
  }
  OktFreeOctree(h);
}

TEST(OktIsInside, CountsCrossingsBehindThePoint) {
  Surface cube = CubeSurface();
  OktHandle h = cube.Build();
  ASSERT_NE(h, 0);
  const double D[3] = {0.31, 0.47, 0.83};  // crosses no edge of the cube from these points
  struct Case {
    double p[3];
    int parity;  // 1 inside, 0 outside
  } cases[] = {{{0.5, 0.5, 0.5}, 1}, {{0.2, 0.7, 0.4}, 1}, {{2, 2, 2}, 0}, {{-1, 0.3, 0.3}, 0},
               {{0.5, 0.5, 3}, 0}};
  for (const Case &c : cases) {
    int n = OktIsInside(h, c.p, D, 0);
    EXPECT_EQ(n % 2, c.parity) << c.p[0] << " " << c.p[1] << " " << c.p[2];
    EXPECT_LE(n, 2);
  }
  const double centre[3] = {0.5, 0.5, 0.5};
  EXPECT_EQ(OktIsInside(h, centre, D, 0), 1);
  OktFreeOctree(h);

  // 150 stacked triangles behind the point: the count stops at 100.
  Surface stack;
  for (int k = 0; k < 150; k++) {
    double z = -1 - 0.01 * k;
    stack.AddTriangle({-1, -1, z}, {2, -1, z}, {-1, 2, z});
  }
  h = stack.Build();
  ASSERT_NE(h, 0);
  const double P[3] = {0.1, 0.1, 0}, up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  EXPECT_EQ(OktIsInside(h, P, up, 0), 100);
  EXPECT_EQ(OktIsInside(h, P, down, 0), 0);  // all of them lie ahead of the point
  OktFreeOctree(h);
}

TEST(OktProjectVertex, LandsOnVertexEdgeOrFace) {
  Surface s;
  s.AddTriangle({0, 0, 0}, {2, 0, 0}, {0, 2, 0});  // vertices 1..3, triangle 1
  s.edg.push_back({1, 2});                          // edge 1 on the x axis
  for (V3 v : {V3{5, 0, 0}, V3{6, 0, 0}, V3{6, 1, 0}, V3{5, 1, 0}}) s.AddVertex(v.x, v.y, v.z);
  s.qad.push_back({4, 5, 6, 7});                    // quadrilateral 1
  OktHandle h = s.Build();
  ASSERT_NE(h, 0);
  struct Case {
    int kind, item;
    double p[3];
    int result;
    double proj[3];
  } cases[] = {
      {1, 2, {9, 9, 9}, 1, {2, 0, 0}},
      {2, 1, {0.5, 1, 1}, 2, {0.5, 0, 0}},
      {2, 1, {3, 1, 0}, 1, {2, 0, 0}},     // foot beyond the second end
      {2, 1, {-1, 1, 0}, 1, {0, 0, 0}},    // beyond the first end
      {3, 1, {0.5, 0.5, 3}, 3, {0.5, 0.5, 0}},
      {3, 1, {1, -1, 2}, 2, {1, 0, 0}},    // beside the side on the x axis
      {3, 1, {-1, -1, 1}, 1, {0, 0, 0}},   // beyond a corner
      {3, 1, {2, 2, 0}, 2, {1, 1, 0}},     // beside the hypotenuse
      {4, 1, {5.1, 0.5, 1}, 3, {5.1, 0.5, 0}},  // near the side from vertex 3 to vertex 0
      {4, 1, {7, 0.5, 0}, 2, {6, 0.5, 0}},
      {4, 1, {7, 2, 0}, 1, {6, 1, 0}},
  };
  for (const Case &c : cases) {
    double proj[3] = {-9, -9, -9};
    EXPECT_EQ(OktProjectVertex(h, c.p, c.kind, c.item, proj, 0), c.result)
        << "kind " << c.kind << " point " << c.p[0] << " " << c.p[1] << " " << c.p[2];
    for (int a = 0; a < 3; a++) EXPECT_NEAR(proj[a], c.proj[a], 1e-12);
  }
  double proj[3] = {-9, -9, -9};
  const double p[3] = {0, 0, 0};
  EXPECT_EQ(OktProjectVertex(h, p, 5, 1, proj, 0), 0);
  // Items outside their kind's numbering are refused rather than read out of bounds.
  for (auto [kind, item] : {std::pair{1, 0}, {1, 8}, {2, 2}, {3, 2}, {4, 0}, {4, 2}})
    EXPECT_EQ(OktProjectVertex(h, p, kind, item, proj, 0), 0) << kind << " " << item;
  EXPECT_EQ(proj[0], -9);
  OktFreeOctree(h);
}

TEST(OktCheckIntersections, ListsTrianglesCrossedByAnEdgeOfAnother) {
  // Triangle 1 lies in z = 0; triangle 2 stands across its interior with one edge through it;
  // triangle 3 shares vertex numbers with triangle 1 and overlaps it.
  Surface s;
  s.AddTriangle({0, 0, 0}, {4, 0, 0}, {0, 4, 0});       // 1: vertices 1, 2, 3
  s.AddTriangle({1, 1, -1}, {1, 1, 1}, {1.2, 1.1, 0});   // 2: edge (v0, v1) pierces 1
  int v = s.AddVertex(1, 3, 0);
  s.tri.push_back({1, 2, v});                            // 3: overlaps 1, shares 1 and 2
  OktHandle h = s.Build();
  ASSERT_NE(h, 0);
  int list[16];
  int n = OktCheckIntersections(h, 16, list);
  std::vector<int> got(list, list + n);
  // Triangle 3 shares no vertex with 2 and is crossed by the same edge of 2.
  std::sort(got.begin(), got.end());
  got.erase(std::unique(got.begin(), got.end()), got.end());
  EXPECT_EQ(got, (std::vector<int>{1, 3}));
  EXPECT_EQ(OktCheckIntersections(h, 0, list), 0);
  EXPECT_EQ(OktCheckIntersections(h, 1, list), 1);
  OktFreeOctree(h);

  // Two triangles linked like chain links: each is crossed by an edge of the other.
  Surface link;
  link.AddTriangle({0, 0, 0}, {2, 0, 0}, {1, 2, 0});
  link.AddTriangle({1, 1, -1}, {1, 1, 1}, {1, -1, 0});
  h = link.Build();
  ASSERT_NE(h, 0);
  n = OktCheckIntersections(h, 16, list);
  got.assign(list, list + n);
  std::sort(got.begin(), got.end());
  got.erase(std::unique(got.begin(), got.end()), got.end());
  EXPECT_EQ(got, (std::vector<int>{1, 2}));
  OktFreeOctree(h);
}

TEST(OktCheckIntersections, LeafWithMoreThan200TrianglesIsCheckedWhole) {
  // A soup of 250 thin parallel slivers in one leaf (thin triangles raise the leaf capacity to
  // 255), plus one sliver that pierces the sliver inserted first, which sits at the end of the
  // leaf's list; a tiny triangle far away spans the mesh's box.
  std::vector<double> soup;
  auto add = [&](V3 a, V3 b, V3 c) {
    for (V3 v : {a, b, c}) soup.insert(soup.end(), {v.x, v.y, v.z});
  };
  add({0.98, 0.98, 0.98}, {0.99, 0.98, 0.98}, {0.98, 0.99, 0.99});
  const double z = 0.2;
  for (int k = 0; k < 250; k++) {
    double y = 0.05 + 0.0015 * k;
    add({0.1, y, z}, {0.4, y, z}, {0.25, y + 0.001, z});
  }
  const double y0 = 0.05 + 0.0003;
  add({0.25, y0, z - 0.05}, {0.25, y0, z + 0.05}, {0.2501, y0, z});
  const int count = int(soup.size() / 9);
  OktHandle h = OktNewOctreeFromSTL(count, &soup[0], &soup[9], 1, 1);
  ASSERT_NE(h, 0);
  ASSERT_GT(FromHandle(h)->workSetSize, 200);
  std::vector<int> list(64);
  int n = OktCheckIntersections(h, 64, list.data());
  // Only sliver 0 (item 2, the first sliver) is crossed: by an edge of the last triangle.
  ASSERT_EQ(n, 1);
  EXPECT_EQ(list[0], 2);
  OktFreeOctree(h);
}

TEST(OktSoup, BoxSpansTheCornersOfOneTriangle) {
  const double tri[9] = {1, 2, 3, 4, 2, 3, 1, 6, 3};
  OktHandle h = OktNewOctreeFromSTL(1, tri, tri + 9, 0, 1);
  ASSERT_NE(h, 0);
  OktOctree *o = FromHandle(h);
  for (int c = 0; c < 3; c++)
    for (int a = 0; a < 3; a++) {
      EXPECT_GE(tri[3 * c + a], o->boxMin[a]);
      EXPECT_LE(tri[3 * c + a], o->boxMax[a]);
    }
  EXPECT_EQ(o->tolerance, std::ldexp(4.0, -23));
  double d;
  const double p[3] = {2, 3, 5};
  EXPECT_EQ(OktGetNearest(h, 3, p, &d, nullptr, nullptr, 0, 0), 0);  // item 0 of a 0-based soup
  EXPECT_DOUBLE_EQ(d, 2.0);
  OktFreeOctree(h);
}
