// Octree construction, box queries and nearest-item queries: brute force on random meshes,
// and small exact cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "support/okt_internal.h"
#include "support/support.h"

using namespace okt;

namespace {

struct V3 {
  double x, y, z;
};

// Vertices (and optionally edges, triangles, tetrahedra) in the caller's arrays.
struct Mesh {
  std::vector<V3> ver;
  std::vector<std::array<int, 2>> edg;
  std::vector<std::array<int, 3>> tri;
  std::vector<std::array<int, 4>> qad;
  std::vector<std::array<int, 4>> tet;
  int base = 1;

  // Builds with the given index base; the arrays hold item 'base' at position 0.
  OktHandle Build(int threads = 1) const {
    auto first = [](const auto &v) { return v.size() ? v[0].data() : nullptr; };
    auto second = [](const auto &v) { return v.size() > 1 ? v[1].data() : nullptr; };
    const double *v0 = ver.size() ? &ver[0].x : nullptr;
    const double *v1 = ver.size() > 1 ? &ver[1].x : v0 + 3;
    return OktNewOctree(int(ver.size()), v0, v1, int(edg.size()), first(edg), second(edg),
                        int(tri.size()), first(tri), second(tri), int(qad.size()), first(qad),
                        second(qad), int(tet.size()), first(tet), second(tet), 0, nullptr,
                        nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, base, threads);
  }
  const double *P(int number) const { return &ver[number - base].x; }
};

double Dist2(const double *a, const double *b) {
  double s = 0;
  for (int k = 0; k < 3; k++) s += (a[k] - b[k]) * (a[k] - b[k]);
  return s;
}

// Independent closest point on a segment and on a triangle (region classification by
// barycentric tests).
double SegDist2(const double *p, const double *a, const double *b) {
  double ab[3], ap[3];
  for (int k = 0; k < 3; k++) {
    ab[k] = b[k] - a[k];
    ap[k] = p[k] - a[k];
  }
  double t = (ab[0] * ap[0] + ab[1] * ap[1] + ab[2] * ap[2]) /
             (ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2]);
  t = std::max(0.0, std::min(1.0, t));
  double q[3] = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
  return Dist2(p, q);
}

double TriDist2(const double *p, const double *a, const double *b, const double *c) {
  double ab[3], ac[3], n[3];
  for (int k = 0; k < 3; k++) {
    ab[k] = b[k] - a[k];
    ac[k] = c[k] - a[k];
  }
  n[0] = ab[1] * ac[2] - ab[2] * ac[1];
  n[1] = ab[2] * ac[0] - ab[0] * ac[2];
  n[2] = ab[0] * ac[1] - ab[1] * ac[0];
  double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  double h = (ap[0] * n[0] + ap[1] * n[1] + ap[2] * n[2]) / nn;
  double q[3] = {p[0] - h * n[0], p[1] - h * n[1], p[2] - h * n[2]};
  // Barycentric coordinates of q.
  auto sub = [&](const double *u, const double *v, const double *w) {
    double e1[3], e2[3], x[3];
    for (int k = 0; k < 3; k++) {
      e1[k] = v[k] - u[k];
      e2[k] = w[k] - u[k];
    }
    x[0] = e1[1] * e2[2] - e1[2] * e2[1];
    x[1] = e1[2] * e2[0] - e1[0] * e2[2];
    x[2] = e1[0] * e2[1] - e1[1] * e2[0];
    return (x[0] * n[0] + x[1] * n[1] + x[2] * n[2]) / nn;
  };
  double l0 = sub(q, b, c), l1 = sub(a, q, c), l2 = sub(a, b, q);
  if (l0 >= 0 && l1 >= 0 && l2 >= 0) return Dist2(p, q);
  return std::min({SegDist2(p, a, b), SegDist2(p, b, c), SegDist2(p, c, a)});
}

Mesh RandomVertices(int n, unsigned seed, int base = 1) {
  Mesh m;
  m.base = base;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 3.0);
  for (int i = 0; i < n; i++) m.ver.push_back({u(rng), u(rng) * 0.5, u(rng) * 0.25});
  return m;
}

// A wavy triangulated sheet of (n+1)^2 vertices and 2n^2 triangles, plus its edges.
Mesh Sheet(int n, int base = 1) {
  Mesh m;
  m.base = base;
  for (int i = 0; i <= n; i++)
    for (int j = 0; j <= n; j++) {
      double x = double(i) / n, y = double(j) / n;
      m.ver.push_back({x, y, 0.2 * std::sin(6 * x) * std::cos(5 * y)});
    }
  auto id = [&](int i, int j) { return i * (n + 1) + j + base; };
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      m.tri.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
      m.tri.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
      m.edg.push_back({id(i, j), id(i + 1, j)});
      m.edg.push_back({id(i, j), id(i, j + 1)});
    }
  return m;
}

std::vector<std::array<double, 3>> RandomPoints(int n, unsigned seed, double lo, double hi) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(lo, hi);
  std::vector<std::array<double, 3>> p(n);
  for (auto &q : p) q = {u(rng), u(rng), u(rng)};
  return p;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------

TEST(OktBuild, RefusesInvalidArguments) {
  double v[6] = {0, 0, 0, 1, 1, 1};
  int badEdge[4] = {1, 3, 1, 2};  // vertex 3 does not exist
  auto build = [&](int nv, const double *a, const double *b, int ne, const int *e, int base) {
    return OktNewOctree(nv, a, b, ne, e, e + 2, 0, nullptr, nullptr, 0, nullptr, nullptr, 0,
                        nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr,
                        nullptr, base, 1);
  };
  EXPECT_EQ(build(0, v, v + 3, 0, badEdge, 1), 0);
  EXPECT_EQ(build(2, v, nullptr, 0, badEdge, 1), 0);
  EXPECT_EQ(build(2, nullptr, v + 3, 0, badEdge, 1), 0);
  EXPECT_EQ(build(2, v, v + 3, 0, badEdge, 2), 0);
  EXPECT_EQ(build(2, v, v + 3, 2, badEdge, 1), 0);   // element names a missing vertex
  EXPECT_EQ(build(2, v, v + 3, -1, badEdge, 1), 0);  // negative element count
  EXPECT_EQ(build(-1, v, v + 3, 1, badEdge, 1), 0);  // a soup with other elements
  int goodEdges[4] = {1, 2, 2, 1};
  EXPECT_EQ(OktNewOctree(2, v, v + 3, 2, goodEdges, nullptr, 0, nullptr, nullptr, 0, nullptr,
                         nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, 0,
                         nullptr, nullptr, 1, 1),
            0);  // two edges and no stride
  EXPECT_EQ(OktNewOctreeFromSTL(0, v, v + 3, 1, 1), 0);
  const int zero = 0, one = 1;
  EXPECT_EQ(oktnewoctree_(&zero, v, v + 3, &zero, nullptr, nullptr, &zero, nullptr, nullptr, &zero,
                          nullptr, nullptr, &zero, nullptr, nullptr, &zero, nullptr, nullptr, &zero,
                          nullptr, nullptr, &zero, nullptr, nullptr, &one, &one),
            0);
  EXPECT_EQ(OktFreeOctree(0), 0);
}

TEST(OktBuild, ClampsThreadCountAndSizesGridByTotalItemCount) {
  struct Case {
    int vertices, pyramids, threads;
    int level, threadCount;
  } cases[] = {
      {2399, 0, 0, 0, 1},  {2400, 0, 1000, 1, 256}, {1, 299, 4, 0, 4},
      {1, 2399, 1, 1, 1},  {19200, 0, 1, 2, 1},
  };
  for (const Case &c : cases) {
    Mesh m = RandomVertices(c.vertices, 7);
    std::vector<std::array<int, 5>> pyr(c.pyramids, {1, 1, 1, 1, 1});
    const int *p0 = pyr.empty() ? nullptr : pyr[0].data();
    const int *p1 = pyr.size() > 1 ? pyr[1].data() : p0;
    const double *v1 = m.ver.size() > 1 ? &m.ver[1].x : &m.ver[0].x + 3;
    OktHandle h = OktNewOctree(int(m.ver.size()), &m.ver[0].x, v1, 0, nullptr, nullptr, 0,
                               nullptr, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr,
                               c.pyramids, p0, p1, 0, nullptr, nullptr, 0, nullptr, nullptr, 1,
                               c.threads);
    ASSERT_NE(h, 0);
    EXPECT_EQ(FromHandle(h)->gridLevel, c.level) << c.vertices << " + " << c.pyramids;
    EXPECT_EQ(FromHandle(h)->gridSize, 1 << c.level);
    EXPECT_EQ(FromHandle(h)->threadCount, c.threadCount);
    OktFreeOctree(h);
  }
}

TEST(OktBuild, RootCubeAndToleranceFollowTheExtent) {
  Mesh m;
  m.ver = std::vector<V3>{{0, 0, 0}, {4, 1, 2}, {2, -1, 1}};
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  OktOctree *o = FromHandle(h);
  const double E = 4, shift = std::ldexp(4.0, -23);
  EXPECT_EQ(o->tolerance, shift);
  const double centre[3] = {2 + shift, 0 + shift, 1 + shift};
  for (int a = 0; a < 3; a++) {
    EXPECT_DOUBLE_EQ(o->boxMin[a], centre[a] - 1.02 * E / 2);
    EXPECT_DOUBLE_EQ(o->boxMax[a], centre[a] + 1.02 * E / 2);
  }
  OktFreeOctree(h);
}

TEST(OktBuild, FreeReportsTheSameByteCountForTheSameMesh) {
  Mesh m = RandomVertices(500, 3);
  const int count = 500, zero = 0, one = 1;
  OktHandle a = m.Build();
  OktHandle b = oktnewoctree_(&count, &m.ver[0].x, &m.ver[1].x, &zero, nullptr, nullptr, &zero,
                              nullptr, nullptr, &zero, nullptr, nullptr, &zero, nullptr, nullptr,
                              &zero, nullptr, nullptr, &zero, nullptr, nullptr, &zero, nullptr,
                              nullptr, &one, &one);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  int64_t ba = OktFreeOctree(a), bb = oktfreeoctree_(&b);
  EXPECT_GT(ba, 0);
  EXPECT_EQ(ba, bb);
}

TEST(OktBuild, SingleVertexAndCoincidentVerticesStayQueryable) {
  // One vertex: extent 0; it lies in all eight children of the root.
  Mesh one;
  one.ver = std::vector<V3>{{1, 2, 3}};
  OktHandle h = one.Build();
  ASSERT_NE(h, 0);
  EXPECT_EQ(FromHandle(h)->tolerance, 0.0);
  const double p[3] = {5, 5, 5};
  double d = -1;
  EXPECT_EQ(OktGetNearest(h, 1, p, &d, nullptr, nullptr, 0, 0), 1);
  EXPECT_DOUBLE_EQ(d, std::sqrt(4.0 * 4 + 3 * 3 + 2 * 2));
  OktFreeOctree(h);

  // Many copies of one point and nothing else: a mesh of zero extent. The tree must stay small
  // (a split of a box of zero size separates nothing) and every copy must be found.
  Mesh same;
  for (int i = 0; i < 200; i++) same.ver.push_back({0.5, 0.5, 0.5});
  h = same.Build();
  ASSERT_NE(h, 0);
  std::vector<int> list(400);
  const double lo[3] = {0.499, 0.499, 0.499}, hi[3] = {0.501, 0.501, 0.501};
  EXPECT_EQ(OktGetBoundingBox(h, 1, 400, list.data(), lo, hi, 0), 200);
  OktFreeOctree(h);

  // Copies beside other vertices: the copies' leaf deepens, never past level 255.
  Mesh copies = RandomVertices(100, 5);
  for (int i = 0; i < 600; i++) copies.ver.push_back({0.3, 0.2, 0.1});
  h = copies.Build();
  ASSERT_NE(h, 0);
  const double q[3] = {0.3, 0.2, 0.1};
  EXPECT_GT(OktGetNearest(h, 1, q, &d, nullptr, nullptr, 0, 0), 100);
  EXPECT_EQ(d, 0.0);
  const double qlo[3] = {0.29, 0.19, 0.09}, qhi[3] = {0.31, 0.21, 0.11};
  std::vector<int> all(1000);
  int n = OktGetBoundingBox(h, 1, 1000, all.data(), qlo, qhi, 0);
  int expected = 0;
  for (int i = 1; i <= int(copies.ver.size()); i++)
    expected += PointInsideBox(copies.P(i), qlo, qhi);
  EXPECT_EQ(n, expected);
  OktFreeOctree(h);
}

TEST(OktBuild, ThousandsOfCoincidentVerticesShareOneLeaf) {
  // An unmerged mesh: 20,000 copies of one point between two others. No split can separate
  // them, so they end in one leaf, every one of them listed by a box query around the point.
  Mesh m;
  m.ver.push_back({0, 0, 0});
  m.ver.push_back({1, 1, 1});
  for (int i = 0; i < 20000; i++) m.ver.push_back({0.25, 0.25, 0.25});
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  std::vector<int> list(m.ver.size());
  const double lo[3] = {0.24, 0.24, 0.24}, hi[3] = {0.26, 0.26, 0.26};
  int n = OktGetBoundingBox(h, 1, int(list.size()), list.data(), lo, hi, 0);
  EXPECT_EQ(n, 20000);
  std::sort(list.begin(), list.begin() + n);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[n - 1], 20002);
  OktFreeOctree(h);
}

TEST(OktBuild, CoincidentClustersOnSplittingPlanesKeepTheTreeSmall) {
  // 5,000 vertices on the 64 points of {0, 0.5, 1, 1.5}^3: about 78 copies of each, many on
  // splitting planes. Deep splits used to land the rounded midpoint on such a cluster again
  // and again, copying it into every child at every level until memory ran out.
  Mesh m;
  for (int i = 0; i < 5000; i++)
    m.ver.push_back({0.5 * (i % 4), 0.5 * ((i / 4) % 4), 0.5 * ((i / 16) % 4)});
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  std::vector<int> list(m.ver.size());
  for (int p = 0; p < 64; p++) {
    const double c[3] = {0.5 * (p % 4), 0.5 * ((p / 4) % 4), 0.5 * (p / 16)};
    double d = -1;
    int nearest = OktGetNearest(h, 1, c, &d, nullptr, nullptr, 0, 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ((nearest - 1) % 64, p);
    const double lo[3] = {c[0] - 0.1, c[1] - 0.1, c[2] - 0.1};
    const double hi[3] = {c[0] + 0.1, c[1] + 0.1, c[2] + 0.1};
    int expected = 0;
    for (int i = 0; i < 5000; i++) expected += i % 64 == p;
    EXPECT_EQ(OktGetBoundingBox(h, 1, int(list.size()), list.data(), lo, hi, 0), expected);
  }
  EXPECT_LT(OktFreeOctree(h), int64_t(256) << 20);
}

// ---- nearest queries ---------------------------------------------------------------------

TEST(OktNearest, VerticesMatchBruteForce) {
  for (int base : {0, 1}) {
    Mesh m = RandomVertices(3000, 11 + base, base);  // grid of 8 cells
    OktHandle h = m.Build();
    ASSERT_NE(h, 0);
    ASSERT_EQ(FromHandle(h)->gridLevel, 1);
    for (const auto &p : RandomPoints(500, 99, -2, 4)) {  // inside and outside the cube
      double best = DBL_MAX;
      for (int i = 0; i < int(m.ver.size()); i++) best = std::min(best, Dist2(p.data(), &m.ver[i].x));
      double d = -1;
      int found = OktGetNearest(h, 1, p.data(), &d, nullptr, nullptr, 0, 0);
      ASSERT_GE(found, base);
      EXPECT_EQ(Dist2(p.data(), m.P(found)), best);
      EXPECT_DOUBLE_EQ(d, std::sqrt(best));
    }
    OktFreeOctree(h);
  }
}

TEST(OktNearest, EdgesAndTrianglesMatchBruteForce) {
  Mesh m = Sheet(40);  // 3200 triangles: grid of 8 cells
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  for (const auto &p : RandomPoints(300, 5, -0.3, 1.3)) {
    double bestTri = DBL_MAX, bestEdge = DBL_MAX;
    for (const auto &t : m.tri)
      bestTri = std::min(bestTri, TriDist2(p.data(), m.P(t[0]), m.P(t[1]), m.P(t[2])));
    for (const auto &e : m.edg) bestEdge = std::min(bestEdge, SegDist2(p.data(), m.P(e[0]), m.P(e[1])));
    double d = -1;
    int t = OktGetNearest(h, 3, p.data(), &d, nullptr, nullptr, 0, 0);
    ASSERT_GE(t, 1);
    EXPECT_NEAR(d * d, bestTri, 1e-9 * (1 + bestTri));
    const auto &tt = m.tri[t - 1];
    EXPECT_NEAR(TriDist2(p.data(), m.P(tt[0]), m.P(tt[1]), m.P(tt[2])), bestTri, 1e-9);
    int e = OktGetNearest(h, 2, p.data(), &d, nullptr, nullptr, 0, 0);
    ASSERT_GE(e, 1);
    EXPECT_NEAR(d * d, bestEdge, 1e-9 * (1 + bestEdge));
  }
  OktFreeOctree(h);
}

// The search order written out plainly over the built tree: cells breadth first from the
// point's cell (neighbours -x, +x, -y, +y, -z, +z; a cell not strictly nearer than the best is
// not queued), octants depth first over children 0 to 7 (entered when not farther than the
// best), leaf links in list order; only a strictly nearer vertex replaces the best, so of
// equidistant vertices the first met wins.
struct ReferenceWalk {
  const OktOctree *oct;
  const double *p;
  double best;
  int found;
  static double BoxDist2(const double *p, const double lo[3], const double hi[3]) {
    double s = 0;
    for (int a = 0; a < 3; a++) {
      double q = std::min(std::max(p[a], lo[a]), hi[a]);
      s += (q - p[a]) * (q - p[a]);
    }
    return s;
  }
  void Octant(const OktOctant *o, const double lo[3], const double hi[3]) {
    if (o->isSubdivided) {
      for (int c = 0; c < 8; c++) {
        double clo[3], chi[3];
        for (int a = 0; a < 3; a++) {
          double m = 0.5 * lo[a] + 0.5 * hi[a];
          clo[a] = (c >> a & 1) ? m : lo[a];
          chi[a] = (c >> a & 1) ? hi[a] : m;
        }
        if (BoxDist2(p, clo, chi) <= best) Octant(&o->children[c], clo, chi);
      }
      return;
    }
    for (const OktLink *l = o->items; l; l = l->next) {
      if (l->kind != 1) continue;
      double d = Dist2(p, reinterpret_cast<const double *>(GetItemAddress(oct->mesh, 1, l->item)));
      if (d < best) best = d, found = l->item;
    }
  }
  int Run(double maxDistance) {
    best = maxDistance > 0 ? maxDistance * maxDistance : DBL_MAX;
    found = 0;
    const int n = oct->gridSize;
    auto box = [&](const int c[3], double lo[3], double hi[3]) {
      for (int a = 0; a < 3; a++) {
        lo[a] = oct->boxMin[a] + c[a] * oct->cellSize;
        hi[a] = oct->boxMin[a] + (c[a] + 1) * oct->cellSize;
      }
    };
    int start[3];
    for (int a = 0; a < 3; a++) {
      double x = (p[a] - oct->boxMin[a]) / oct->cellSize;
      start[a] = x < 0 ? 0 : x >= n ? n - 1 : int(x);
    }
    std::vector<std::array<int, 3>> queue{{start[0], start[1], start[2]}};
    std::set<std::array<int, 3>> queued{queue[0]};
    for (size_t h = 0; h < queue.size(); h++) {
      const std::array<int, 3> c = queue[h];
      double lo[3], hi[3];
      box(c.data(), lo, hi);
      Octant(oct->grid[(c[0] * n + c[1]) * n + c[2]].octant, lo, hi);
      for (int dir = 0; dir < 6; dir++) {
        std::array<int, 3> nb = c;
        nb[dir / 2] += dir % 2 ? 1 : -1;
        if (nb[dir / 2] < 0 || nb[dir / 2] >= n || queued.count(nb)) continue;
        box(nb.data(), lo, hi);
        if (BoxDist2(p, lo, hi) < best) queue.push_back(nb), queued.insert(nb);
      }
    }
    return found;
  }
};

// Vertices on an integer lattice, several of them repeated, asked from lattice points and from
// half-integer points where up to eight vertices tie: the octree answers exactly the vertex the
// plain walk meets first, bounded and unbounded, and the box query lists, in order, the first
// vertices met depth first.
TEST(OktNearest, TiesOnALatticeGoToTheFirstVertexInSearchOrder) {
  {
    // The root splits at once; vertices 1 to 3 share a point and so one leaf of the root's
    // child 0, vertex 4 lies in child 7. Each insertion goes to the head of its leaf's list,
    // which thus reads 3, 2, 1: of the three vertices at distance 0 the last inserted is met
    // first, and the box lists them in that order.
    Mesh one;
    one.ver = std::vector<V3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {10, 10, 10}};
    OktHandle h = one.Build();
    ASSERT_NE(h, 0);
    const double origin[3] = {1, 1, 1}, lo[3] = {0, 0, 0}, hi[3] = {2, 2, 2};
    double d = -1;
    EXPECT_EQ(OktGetNearest(h, 1, origin, &d, nullptr, nullptr, 0, 0), 3);
    EXPECT_EQ(d, 0.0);
    int list[3] = {0, 0, 0};
    ASSERT_EQ(OktGetBoundingBox(h, 1, 3, list, lo, hi, 0), 3);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[2], 1);
    OktFreeOctree(h);
  }
  Mesh m;
  std::mt19937 rng(8);
  for (int i = 0; i < 6000; i++)
    m.ver.push_back({double(rng() % 24), double(rng() % 24), double(rng() % 24)});
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  const OktOctree *oct = FromHandle(h);
  ASSERT_GE(oct->gridLevel, 1);
  std::vector<int> list(16);
  for (int q = 0; q < 600; q++) {
    double p[3];
    for (int a = 0; a < 3; a++) p[a] = 0.5 * double(rng() % 52) - 1.5;
    for (double maxDistance : {0.0, 1.1754943508222875e-38, 0.75}) {
      ReferenceWalk w{oct, p, 0, 0};
      int expected = w.Run(maxDistance);
      double d = -1;
      ASSERT_EQ(OktGetNearest(h, 1, p, &d, nullptr, nullptr, maxDistance, 0), expected)
          << p[0] << " " << p[1] << " " << p[2] << " max " << maxDistance;
      EXPECT_EQ(d, std::sqrt(w.best));
    }
    // Box query order: children 0 to 7 depth first (halves at (lo + hi) / 2), links in order.
    const double half = q % 2 ? 0.5 : 1.0;
    const double lo[3] = {p[0] - half, p[1] - half, p[2] - half};
    const double hi[3] = {p[0] + half, p[1] + half, p[2] + half};
    std::vector<int> order;
    std::set<int> seen;
    const double query[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    std::function<void(const OktOctant *, const double *, const double *)> walk =
        [&](const OktOctant *o, const double *olo, const double *ohi) {
          if (o->isSubdivided) {
            for (int c = 0; c < 8; c++) {
              double child[6];
              for (int a = 0; a < 3; a++) {
                double mid = (olo[a] + ohi[a]) / 2;
                child[a] = (c >> a & 1) ? mid : olo[a];
                child[a + 3] = (c >> a & 1) ? ohi[a] : mid;
              }
              if (BoxesOverlap(query, child, oct->tolerance)) walk(&o->children[c], child, child + 3);
            }
            return;
          }
          for (const OktLink *l = o->items; l; l = l->next) {
            const double *v = m.P(l->item);
            bool in = true;
            for (int a = 0; a < 3; a++) in = in && v[a] >= lo[a] && v[a] <= hi[a];
            if (in && seen.insert(l->item).second) order.push_back(l->item);
          }
        };
    walk(&oct->root, oct->boxMin, oct->boxMax);
    if (order.size() > list.size()) order.resize(list.size());
    int c = OktGetBoundingBox(h, 1, int(list.size()), list.data(), lo, hi, 0);
    ASSERT_EQ(std::vector<int>(list.begin(), list.begin() + c), order);
  }
  OktFreeOctree(h);
}

TEST(OktNearest, BoundsFiltersThreadIndexAndKinds) {
  Mesh m;
  m.ver = std::vector<V3>{{0, 0, 0}, {3, 0, 0}, {10, 10, 10}};
  OktHandle h = m.Build(2);
  ASSERT_NE(h, 0);
  const double p[3] = {0, 0, 0};
  double d = -1;
  // The vertex at the origin is in the tree (item 1 at distance 0).
  EXPECT_EQ(OktGetNearest(h, 1, p, &d, nullptr, nullptr, 0, 0), 1);
  EXPECT_EQ(d, 0.0);
  const double q[3] = {6, 0, 0};
  // Nearest at distance 3 with a bound of 2: not found, the distance is the bound.
  EXPECT_EQ(OktGetNearest(h, 1, q, &d, nullptr, nullptr, 2.0, 0), 0);
  EXPECT_EQ(d, 2.0);
  EXPECT_EQ(OktGetNearest(h, 1, q, &d, nullptr, nullptr, 3.5, 1), 2);
  EXPECT_EQ(d, 3.0);
  // A filter that rejects everything, and one that rejects the nearest.
  auto none = [](void *, int) { return 0; };
  auto notTwo = [](void *, int item) { return item != 2 ? 1 : 0; };
  EXPECT_EQ(OktGetNearest(h, 1, q, &d, none, nullptr, 0, 0), 0);
  EXPECT_EQ(d, std::sqrt(DBL_MAX));
  EXPECT_EQ(OktGetNearest(h, 1, q, &d, notTwo, nullptr, 0, 0), 1);
  // Bad thread index: not found and the distance untouched.
  for (int t : {-1, 2}) {
    d = -7;
    EXPECT_EQ(OktGetNearest(h, 1, q, &d, nullptr, nullptr, 0, t), 0);
    EXPECT_EQ(d, -7);
  }
  // Kinds that are never inserted.
  int list[4];
  const double lo[3] = {-100, -100, -100}, hi[3] = {100, 100, 100};
  for (int kind : {0, 6, 7, 8, 9}) {
    EXPECT_EQ(OktGetNearest(h, kind, q, &d, nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(OktGetBoundingBox(h, kind, 4, list, lo, hi, 0), 0);
  }
  // A point far outside the root cube starts from the border cell.
  const double far[3] = {1e6, -1e6, 3e5};
  EXPECT_EQ(OktGetNearest(h, 1, far, &d, nullptr, nullptr, 0, 0), 2);
  OktFreeOctree(h);
}

TEST(OktNearest, ItemZeroIsDistinctFromNotFound) {
  Mesh m;
  m.base = 0;
  m.ver = std::vector<V3>{{0, 0, 0}, {1, 1, 1}};
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  const double p[3] = {0.1, 0, 0}, q[3] = {5, 5, 5};
  double d = -1;
  EXPECT_EQ(OktGetNearest(h, 1, p, &d, nullptr, nullptr, 0, 0), 0);
  EXPECT_DOUBLE_EQ(d, 0.1);
  EXPECT_EQ(OktGetNearest(h, 1, q, &d, nullptr, nullptr, 1.0, 0), OktNotFound(0));
  EXPECT_EQ(OktNotFound(0), -1);
  int64_t hv = h;
  int kind = 1, thread = 0;
  double maxd = 0;
  EXPECT_EQ(oktgetnearest_(&hv, &kind, p, &d, &maxd, nullptr, nullptr, &thread), 0);
  OktFreeOctree(h);
}

TEST(OktNearest, TetrahedronDistanceIsZeroInsideElseToNearestVertex) {
  Mesh m;
  // A positive tetrahedron at the origin and a negative one away from it.
  m.ver = std::vector<V3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                          {4, 4, 4}, {4, 5, 4}, {5, 4, 4}, {4, 4, 5}};
  m.tet = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  struct Case {
    double p[3];
    int item;
    double d2;
  } cases[] = {
      {{0.1, 0.1, 0.1}, 1, 0.0},
      {{2, 0, 0}, 1, 1.0},               // nearest vertex (1, 0, 0)
      {{0.5, 0.5, -1e-9}, 1, 0.0},       // within the tolerance of a face
      {{4.25, 4.25, 4.25}, 2, 0.1875},   // inside the negative one: to its vertex (4, 4, 4)
  };
  for (const Case &c : cases) {
    double d = -1;
    EXPECT_EQ(OktGetNearest(h, 5, c.p, &d, nullptr, nullptr, 0, 0), c.item);
    EXPECT_NEAR(d * d, c.d2, 1e-15);
  }
  OktFreeOctree(h);
}

TEST(OktNearest, WrappedStampClearsOldTags) {
  // After 2^32 queries on one thread the stamp comes back to 0, the value of tags never set.
  Mesh m = Sheet(40);
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  OktOctree *o = FromHandle(h);
  const double p[3] = {0.5, 0.5, 0.3};
  double d1 = -1, d2 = -1;
  int t1 = OktGetNearest(h, 3, p, &d1, nullptr, nullptr, 0, 0);
  int v1 = OktGetNearest(h, 1, p, &d1, nullptr, nullptr, 0, 0);
  OktGetNearest(h, 3, p, &d1, nullptr, nullptr, 0, 0);
  for (int kind : {3, 1}) {
    o->boxScratch[0]->stamp = UINT32_MAX;
    o->mesh->itemScratch[0]->stamp = UINT32_MAX;
    int t = OktGetNearest(h, kind, p, &d2, nullptr, nullptr, 0, 0);
    EXPECT_EQ(t, kind == 3 ? t1 : v1);
    EXPECT_EQ(o->boxScratch[0]->stamp, 1u);
  }
  OktGetNearest(h, 3, p, &d2, nullptr, nullptr, 0, 0);
  EXPECT_EQ(d1, d2);
  OktFreeOctree(h);
}

TEST(OktNearest, ConcurrentQueriesWithDistinctThreadIndices) {
  Mesh m = Sheet(40);
  OktHandle h = m.Build(4);
  ASSERT_NE(h, 0);
  auto pts = RandomPoints(400, 17, -0.2, 1.2);
  std::vector<int> serial(pts.size());
  for (size_t i = 0; i < pts.size(); i++) {
    double d;
    serial[i] = OktGetNearest(h, 3, pts[i].data(), &d, nullptr, nullptr, 0, 0);
  }
  std::vector<int> parallel(pts.size());
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; t++)
    workers.emplace_back([&, t] {
      for (size_t i = t; i < pts.size(); i += 4) {
        double d;
        parallel[i] = OktGetNearest(h, 3, pts[i].data(), &d, nullptr, nullptr, 0, t);
      }
    });
  for (auto &w : workers) w.join();
  EXPECT_EQ(serial, parallel);
  OktFreeOctree(h);
}

// ---- box queries -----------------------------------------------------------------------------

TEST(OktBoundingBox, VerticesMatchBruteForceAndFlagsAreReset) {
  Mesh m = RandomVertices(3000, 21);
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-1.2, 3.2), w(0.0, 0.8);
  std::vector<int> list(m.ver.size());
  for (int trial = 0; trial < 200; trial++) {
    double lo[3], hi[3];
    for (int a = 0; a < 3; a++) {
      lo[a] = u(rng) * (a == 0 ? 1 : a == 1 ? 0.5 : 0.25);
      hi[a] = lo[a] + w(rng);
    }
    // Make one vertex lie exactly on a face of the box: bounds are included.
    lo[0] = m.ver[trial].x;
    std::set<int> expected;
    for (int i = 1; i <= int(m.ver.size()); i++)
      if (PointInsideBox(m.P(i), lo, hi)) expected.insert(i);
    int n = OktGetBoundingBox(h, 1, int(list.size()), list.data(), lo, hi, 0);
    std::set<int> got(list.begin(), list.begin() + n);
    EXPECT_EQ(int(got.size()), n);  // each item once
    EXPECT_EQ(got, expected);
  }
  const uint8_t *flags = FromHandle(h)->mesh->itemScratch[0]->flags;
  EXPECT_TRUE(std::all_of(flags, flags + m.ver.size() + 1, [](uint8_t f) { return f == 0; }));
  // Limits: nothing for a maximum of 0 or less; the first ones met when the list is full.
  const double all0[3] = {-10, -10, -10}, all1[3] = {10, 10, 10};
  EXPECT_EQ(OktGetBoundingBox(h, 1, 0, list.data(), all0, all1, 0), 0);
  EXPECT_EQ(OktGetBoundingBox(h, 1, -3, list.data(), all0, all1, 0), 0);
  EXPECT_EQ(OktGetBoundingBox(h, 1, 10, list.data(), all0, all1, 0), 10);
  EXPECT_EQ(OktGetBoundingBox(h, 1, 5000, list.data(), all0, all1, 0), 3000);
  int64_t hv = h;
  int kind = 1, maxc = 5000, thread = 0;
  EXPECT_EQ(oktgetboundingbox_(&hv, &kind, &maxc, list.data(), all0, all1, &thread), 3000);
  OktFreeOctree(h);
}

TEST(OktBoundingBox, TrianglesAndEdgesMatchClippingEachListedOnce) {
  Mesh m = Sheet(40);
  OktHandle h = m.Build();
  ASSERT_NE(h, 0);
  std::mt19937 rng(8);
  std::uniform_real_distribution<double> u(-0.1, 1.0), w(0.01, 0.3);
  std::vector<int> list(m.tri.size());
  for (int trial = 0; trial < 60; trial++) {
    double lo[3], hi[3];
    for (int a = 0; a < 3; a++) {
      lo[a] = a == 2 ? u(rng) * 0.4 - 0.2 : u(rng);
      hi[a] = lo[a] + w(rng);
    }
    // Brute force: a triangle meets the box when clipping it by the box leaves something.
    std::set<int> expected;
    for (int t = 0; t < int(m.tri.size()); t++) {
      // Sutherland-Hodgman clipping of the triangle by the six half-spaces of the box.
      std::vector<std::array<double, 3>> poly = {
          {m.P(m.tri[t][0])[0], m.P(m.tri[t][0])[1], m.P(m.tri[t][0])[2]},
          {m.P(m.tri[t][1])[0], m.P(m.tri[t][1])[1], m.P(m.tri[t][1])[2]},
          {m.P(m.tri[t][2])[0], m.P(m.tri[t][2])[1], m.P(m.tri[t][2])[2]}};
      for (int a = 0; a < 3 && !poly.empty(); a++)
        for (int side = 0; side < 2 && !poly.empty(); side++) {
          auto inside = [&](const std::array<double, 3> &p) {
            return side == 0 ? p[a] >= lo[a] : p[a] <= hi[a];
          };
          std::vector<std::array<double, 3>> out;
          for (size_t i = 0; i < poly.size(); i++) {
            const auto &P = poly[i], &Q = poly[(i + 1) % poly.size()];
            bool pin = inside(P), qin = inside(Q);
            if (pin) out.push_back(P);
            if (pin != qin) {
              double bound = side == 0 ? lo[a] : hi[a];
              double s = (bound - P[a]) / (Q[a] - P[a]);
              out.push_back({P[0] + s * (Q[0] - P[0]), P[1] + s * (Q[1] - P[1]),
                             P[2] + s * (Q[2] - P[2])});
            }
          }
          poly = out;
        }
      if (!poly.empty()) expected.insert(t + 1);
    }
    int n = OktGetBoundingBox(h, 3, int(list.size()), list.data(), lo, hi, 0);
    std::set<int> got(list.begin(), list.begin() + n);
    EXPECT_EQ(int(got.size()), n);
    EXPECT_EQ(got, expected) << "trial " << trial;

    // Edges: clip the parameter interval of the segment by the three slabs.
    std::set<int> expectedEdges;
    for (int e = 0; e < int(m.edg.size()); e++) {
      const double *A = m.P(m.edg[e][0]), *B = m.P(m.edg[e][1]);
      double t0 = 0, t1 = 1;
      for (int a = 0; a < 3; a++) {
        double dA = B[a] - A[a];
        if (dA == 0) {
          if (A[a] < lo[a] || A[a] > hi[a]) t0 = 2;
          continue;
        }
        double s0 = (lo[a] - A[a]) / dA, s1 = (hi[a] - A[a]) / dA;
        t0 = std::max(t0, std::min(s0, s1));
        t1 = std::min(t1, std::max(s0, s1));
      }
      if (t0 <= t1) expectedEdges.insert(e + 1);
    }
    n = OktGetBoundingBox(h, 2, int(list.size()), list.data(), lo, hi, 0);
    std::set<int> gotEdges(list.begin(), list.begin() + n);
    EXPECT_EQ(int(gotEdges.size()), n);
    EXPECT_EQ(gotEdges, expectedEdges) << "trial " << trial;
  }
  OktFreeOctree(h);
}
