// Smallest-vertex comparisons and the split of pyramids, prisms and hexahedra into tetrahedra.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "tests/meshlib/capping_fixture.h"

TEST(SmallestVertex, IndexOfSmallestTakesTheFirstOfEqualMinima) {
  struct Case { std::vector<int> v; int n; int expected; };
  const Case cases[] = {
      {{5, 3, 3, 7}, 4, 1}, {{4, 9}, 1, 0}, {{4, 9}, 0, 0}, {{9, 4}, -3, 0},
      {{8, 7, 6, 5, 4, 3, 2, 1}, 8, 7}, {{2, 1, 2, 1}, 4, 1}, {{-1, 0, -5, -5}, 4, 2},
  };
  for (const Case &c : cases) EXPECT_EQ(indexOfSmallest(c.n, c.v.data()), c.expected) << c.n;
}

TEST(SmallestVertex, MinOfTwoReturnsTheSecondOnTiesAndFailedComparisons) {
  const double nan = std::nan("");
  EXPECT_EQ(minOfTwo(1, 3), 1);
  EXPECT_EQ(minOfTwo(3, 1), 1);
  EXPECT_TRUE(std::isnan(minOfTwo(2, nan)));
  EXPECT_EQ(minOfTwo(nan, 2), 2);
  // On a tie the second argument comes back: tell them apart by the sign of zero.
  EXPECT_TRUE(std::signbit(minOfTwo(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(minOfTwo(-0.0, 0.0)));
}

namespace {

using Tets = std::vector<std::array<int, 4>>;

Tets split(int typ, const std::vector<int> &ver) {
  int t[6][4];
  int n = zub_SplitElementIntoTetrahedra(typ, ver.data(), t);
  Tets out;
  for (int i = 0; i < n; i++) out.push_back({t[i][0], t[i][1], t[i][2], t[i][3]});
  return out;
}

// Reference shapes, positively oriented in the frame numbering.
const Pt kPyr[5] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}};
const Pt kPri[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
const Pt kHex[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const std::vector<std::vector<int>> kPyrQuads = {{0, 1, 2, 3}};
const std::vector<std::vector<int>> kPriQuads = {{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}};
const std::vector<std::vector<int>> kHexQuads = {{0, 1, 2, 3}, {0, 1, 5, 4}, {0, 3, 7, 4},
                                                 {1, 2, 6, 5}, {2, 3, 7, 6}, {4, 5, 6, 7}};

// For every numbering of the element's vertices by a permutation of 1..n: each tetrahedron has
// positive volume, the volumes sum to the element's, and each quadrilateral face is cut along
// the diagonal through its smallest number (what makes neighbours agree on shared faces).
void checkEveryNumbering(int typ, const Pt *shape, int n, double volume,
                         const std::vector<std::vector<int>> &quads, size_t expectedCount) {
  std::vector<int> num(n);
  for (int k = 0; k < n; k++) num[k] = k + 1;
  size_t seen = 0;
  do {
    seen++;
    std::vector<Pt> where(n + 1);
    for (int k = 0; k < n; k++) where[num[k]] = shape[k];
    Tets tets = split(typ, num);
    ASSERT_FALSE(tets.empty());
    double sum = 0;
    std::set<std::pair<int, int>> edges;
    for (const auto &t : tets) {
      double v = tetVolume(where[t[0]], where[t[1]], where[t[2]], where[t[3]]);
      ASSERT_GT(v, 1e-12) << "numbering starting " << num[0] << num[1] << num[2];
      sum += v;
      for (int a = 0; a < 4; a++)
        for (int b = a + 1; b < 4; b++) edges.insert({std::min(t[a], t[b]), std::max(t[a], t[b])});
    }
    ASSERT_NEAR(sum, volume, 1e-12);
    for (const auto &q : quads) {
      int g[4] = {num[q[0]], num[q[1]], num[q[2]], num[q[3]]};
      int m = std::min_element(g, g + 4) - g;
      int across = g[(m + 2) % 4], other1 = g[(m + 1) % 4], other2 = g[(m + 3) % 4];
      EXPECT_TRUE(edges.count({std::min(g[m], across), std::max(g[m], across)}));
      EXPECT_FALSE(edges.count({std::min(other1, other2), std::max(other1, other2)}));
    }
  } while (std::next_permutation(num.begin(), num.end()));
  EXPECT_EQ(seen, expectedCount);
}

}  // namespace

TEST(ElementSplit, EveryPyramidNumberingGivesPositiveTetrahedraAlongTheSmallestDiagonal) {
  checkEveryNumbering(9, kPyr, 5, 1.0 / 3, kPyrQuads, 120);
}
TEST(ElementSplit, EveryPrismNumberingGivesPositiveTetrahedraAlongTheSmallestDiagonals) {
  checkEveryNumbering(10, kPri, 6, 0.5, kPriQuads, 720);
}
TEST(ElementSplit, EveryHexahedronNumberingGivesPositiveTetrahedraAlongTheSmallestDiagonals) {
  checkEveryNumbering(11, kHex, 8, 1.0, kHexQuads, 40320);
}

TEST(ElementSplit, WorkedExamplesGiveTheListedTetrahedra) {
  struct Case { int typ; std::vector<int> ver; Tets expected; };
  const Case cases[] = {
      {11, {1, 2, 3, 4, 5, 6, 7, 8},
       {{1, 2, 3, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}, {1, 4, 8, 3}, {1, 5, 7, 8}, {1, 7, 3, 8}}},
      {11, {8, 7, 6, 5, 4, 3, 2, 1},
       {{1, 2, 3, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}, {1, 4, 8, 3}, {1, 5, 7, 8}, {1, 7, 3, 8}}},
      {9, {5, 4, 3, 2, 1}, {{2, 5, 4, 1}, {2, 4, 3, 1}}},
      {10, {6, 5, 4, 3, 2, 1}, {{1, 2, 3, 6}, {1, 2, 6, 5}, {1, 5, 6, 4}}},
      {8, {4, 2, 9, 7}, {{4, 2, 9, 7}}},
      {5, {1, 2, 3}, {}},
  };
  for (const Case &c : cases) EXPECT_EQ(split(c.typ, c.ver), c.expected) << "type " << c.typ;
}

TEST(ElementSplit, CaseRoutinesFollowTheirTieRules) {
  // Pyramid: the smallest base number twice (positions 0 and 1) selects case 1.
  int pyr[5];
  reorderPyramid(std::vector<int>{1, 1, 2, 3, 9}.data(), pyr);
  EXPECT_EQ(pyramidSplitCase(pyr), 1);
  reorderPyramid(std::vector<int>{3, 1, 2, 4, 9}.data(), pyr);
  EXPECT_EQ(std::vector<int>(pyr, pyr + 5), (std::vector<int>{1, 2, 4, 3, 9}));
  EXPECT_EQ(pyramidSplitCase(pyr), 0);
  // Prism: equal minima on the diagonals of face (1, 2, 5, 4) select case 1.
  EXPECT_EQ(prismSplitCase(std::vector<int>{1, 4, 4, 9, 9, 9}.data()), 1);
  EXPECT_EQ(prismSplitCase(std::vector<int>{1, 2, 3, 4, 5, 6}.data()), 0);
  // Hexahedron: the number of opposite faces whose diagonal passes through vertex 6 picks the
  // cases; ties count as not passing.
  struct Case { std::vector<int> v; std::vector<int> cases; };
  const Case cases[] = {
      {{1, 3, 4, 5, 6, 7, 2, 8}, {5, 6, 7}},  // vertex 6 the second smallest: n = 3
      {{1, 2, 3, 4, 5, 6, 7, 8}, {3, 4}},     // flags (1, 0, 1)
      {{1, 5, 2, 6, 7, 3, 8, 4}, {0}},        // no diagonal through 6
      {{1, 5, 2, 6, 3, 4, 8, 7}, {1, 2}},     // one: face (4, 5, 6, 7)
      {{1, 9, 9, 9, 9, 9, 9, 9}, {0}},        // all ties
  };
  for (const Case &c : cases) {
    std::vector<int> v = c.v;
    int count = 0, list[3] = {-1, -1, -1};
    hexahedronSplitCase(v.data(), &count, list);
    EXPECT_EQ(std::vector<int>(list, list + count), c.cases) << c.v[1] << c.v[2];
  }
}

TEST(ElementSplit, NeighbouringHexahedraSplitTheirSharedFaceAlike) {
  // Two cubes side by side sharing the face x = 1 (vertices 2, 3, 6, 7 of the left cube), each
  // listed from a different corner; the triangles of both on that face must coincide.
  const std::vector<int> left = {1, 2, 3, 4, 5, 6, 7, 8};        // x in [0, 1]
  const std::vector<int> right = {3, 2, 9, 10, 7, 6, 11, 12};    // x in [1, 2], listed from 3
  const std::set<int> shared = {2, 3, 6, 7};
  auto faceTriangles = [&](const Tets &tets) {
    std::set<std::vector<int>> tris;
    for (const auto &t : tets)
      for (int skip = 0; skip < 4; skip++) {
        std::vector<int> tri;
        for (int k = 0; k < 4; k++)
          if (k != skip) tri.push_back(t[k]);
        if (std::all_of(tri.begin(), tri.end(), [&](int v) { return shared.count(v); })) {
          std::sort(tri.begin(), tri.end());
          tris.insert(tri);
        }
      }
    return tris;
  };
  auto l = faceTriangles(split(11, left)), r = faceTriangles(split(11, right));
  EXPECT_EQ(l.size(), 2u);
  EXPECT_EQ(l, r);
}
