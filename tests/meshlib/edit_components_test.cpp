// References from connected components (surfaces through shared edges, edges through shared
// vertices) and the printer of grouped integers.
#include <climits>
#include <map>
#include <numeric>
#include <string>

#include "tests/meshlib/edit_fixture.h"

namespace {

std::vector<int> refsOf(const int *ref, int n) {
  return n > 0 ? std::vector<int>(ref + 1, ref + 1 + n) : std::vector<int>();
}

// Thirteen vertices are enough for every fixture below; their positions play no part.
void someVertices(EditMesh &m) {
  std::vector<std::vector<double>> p;
  for (int i = 0; i < 13; i++) p.push_back({(double)i, 0, 0});
  m.vertices(p);
}

TEST(EditComponents, SurfaceComponentsNumberedInOrderOfFirstElement) {
  struct Case {
    const char *what;
    std::vector<std::vector<int>> tri, qua;
    std::vector<int> triRefs, quaRefs;
    std::string out;
  } cases[] = {
      {"a single triangle", {{1, 2, 3}}, {}, {1}, {}, "\n  1 connected components found \n"},
      {"two neighbours and one apart", {{1, 2, 3}, {3, 2, 4}, {5, 6, 7}}, {}, {1, 1, 2}, {},
       "\n  2 connected components found \n"},
      // Triangle 1 and quadrilateral 1 share the edge 2-3: one component across the kinds.
      {"triangle and quadrilateral of the same number", {{1, 2, 3}}, {{2, 4, 5, 3}, {8, 9, 10, 11}}, {1}, {1, 2},
       "\n  2 connected components found \n"},
      // A quadrilateral touching no triangle is numbered after the triangles' components.
      {"lone quadrilateral first in its list", {{1, 2, 3}, {6, 7, 8}}, {{10, 11, 12, 13}, {2, 4, 5, 3}},
       {1, 2}, {3, 1}, "\n  3 connected components found \n"},
      // The third element on edge 1-2 is not recorded there: it sees triangle 1 across that
      // edge, but triangles 1 and 2 do not see it, so it starts a component of its own.
      {"edge in three elements", {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}}, {}, {1, 1, 2}, {},
       "Error this edge 1 2 has already been found in two elements 1 2 and now in a third element 3 \n"
       "\n  2 connected components found \n"},
  };
  for (const Case &c : cases) {
    EditMesh m;
    someVertices(m);
    if (!c.tri.empty()) m.triangles(c.tri, std::vector<int>(c.tri.size(), 77));
    if (!c.qua.empty()) m.quads(c.qua, std::vector<int>(c.qua.size(), 77));
    ZubInt_Status st{};
    std::string out = captured([&] { EXPECT_EQ(0, zub_SetRefAsConnectedComponents(m.obj, &st)); });
    EXPECT_EQ(c.out, out) << c.what;
    EXPECT_EQ(c.triRefs, refsOf(m.obj->triRef, m.obj->nbrTri)) << c.what;
    EXPECT_EQ(c.quaRefs, refsOf(m.obj->quaRef, m.obj->nbrQua)) << c.what;
  }
}

TEST(EditComponents, EachDegreeNumberedFromOne) {
  EditMesh m;
  someVertices(m);
  m.triangles({{1, 2, 3}}, {9});
  m.obj->nbrP2Tri = m.obj->maxP2Tri = 2;
  m.obj->p2TriIdx = EditMesh::rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}, 6);
  m.obj->p2TriRef = EditMesh::refs({9, 9});
  m.edges({{1, 2}}, {9});
  ZubInt_Status st{};
  std::string out = captured([&] { EXPECT_EQ(0, zub_SetRefAsConnectedComponents(m.obj, &st)); });
  EXPECT_EQ("\n  1 connected components found \n\n  2 connected components found \n", out);
  EXPECT_EQ(1, m.obj->triRef[1]);
  EXPECT_EQ((std::vector<int>{1, 2}), refsOf(m.obj->p2TriRef, 2));
  EXPECT_EQ(9, m.obj->edgRef[1]);  // other kinds untouched
}

TEST(EditComponents, ArgumentsAndEmptyDegrees) {
  EditMesh m;
  someVertices(m);
  ZubInt_Status st{};
  std::string out = captured([&] { EXPECT_EQ(0, zub_SetRefAsConnectedComponents(m.obj, &st)); });
  EXPECT_EQ("", out);
  EXPECT_EQ(2, zub_SetRefAsConnectedComponents(nullptr, &st));
  EXPECT_STREQ("NULL (ZubObject)    parameter on input\n", st.msg);
  EXPECT_EQ(2, zub_SetRefAsConnectedComponents2D(m.obj, 1, nullptr));
  EXPECT_EQ(2, zub_SetRefAsConnectedComponents1D(nullptr, 1, &st));
}

// A strip of triangles with holes punched in it: the components found must be exactly the
// classes of a union-find over shared edges, numbered in the order of their first triangle.
TEST(EditComponents, MatchesUnionFindOnPunchedStrip) {
  const int cols = 60;
  EditMesh m;
  std::vector<std::vector<double>> p;
  for (int j = 0; j < 2; j++)
    for (int i = 0; i <= cols; i++) p.push_back({(double)i, (double)j, 0});
  m.vertices(p);
  std::vector<std::vector<int>> tri;
  for (int i = 0; i < cols; i++) {
    const int a = i + 1, b = i + 2, c = cols + 1 + i + 1, d = cols + 1 + i + 2;
    if (i % 7 == 3) continue;             // a gap cuts the strip
    if (i % 5 != 1) tri.push_back({a, b, d});
    tri.push_back({a, d, c});
  }
  const int n = (int)tri.size();
  m.triangles(tri, std::vector<int>(n, 0));

  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  std::map<std::pair<int, int>, int> owner;
  for (int e = 0; e < n; e++)
    for (int k = 0; k < 3; k++) {
      int u = tri[e][k], v = tri[e][(k + 1) % 3];
      if (u > v) std::swap(u, v);
      auto it = owner.find({u, v});
      if (it == owner.end())
        owner[{u, v}] = e;
      else
        parent[find(e)] = find(it->second);
    }
  std::map<int, int> number;  // root -> component number in order of first triangle
  std::vector<int> expected;
  for (int e = 0; e < n; e++) {
    const int r = find(e);
    if (!number.count(r)) {
      const int next = (int)number.size() + 1;
      number[r] = next;
    }
    expected.push_back(number[r]);
  }
  ZubInt_Status st{};
  std::string out = captured([&] { zub_SetRefAsConnectedComponents2D(m.obj, 1, &st); });
  EXPECT_EQ("\n  " + std::to_string(number.size()) + " connected components found \n", out);
  EXPECT_EQ(expected, refsOf(m.obj->triRef, n));
}

TEST(EditComponents, EdgesJoinThroughSharedVertices) {
  EditMesh m;
  someVertices(m);
  // 1-2-3 a chain, 5-6 apart, then an edge naming vertex 99 (reference 0: its own component)
  // and one naming vertex 4 twice (reference 9: kept, not numbered).
  m.edges({{5, 6}, {2, 3}, {1, 2}, {4, 99}, {4, 4}}, {7, 7, 7, 0, 9});
  ZubInt_Status st{};
  std::string out = captured([&] { EXPECT_EQ(0, zub_SetRefAsConnectedComponents1D(m.obj, 1, &st)); });
  EXPECT_EQ("\n  3 connected components found \n", out);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 3, 9}), refsOf(m.obj->edgRef, 5));

  EditMesh y;
  someVertices(y);
  y.edges({{1, 2}, {1, 3}, {1, 4}}, {0, 0, 0});
  out = captured([&] { zub_SetRefAsConnectedComponents1D(y.obj, 1, &st); });
  EXPECT_EQ("More than 2 edges belong to that vertex, Ver 1, Edg 1, Edg 2 and now Edg 3\n"
            "\n  2 connected components found \n",
            out);
  EXPECT_EQ((std::vector<int>{1, 1, 2}), refsOf(y.obj->edgRef, 3));
}

TEST(EditComponents, PrintfCommaGroupsThousands) {
  struct Case {
    int n;
    const char *text;
  } cases[] = {
      {0, "0"},           {999, "999"},         {1000, "1,000"},      {1005, "1,005"},
      {-1005, "-1,005"},  {1234567, "1,234,567"}, {1000000, "1,000,000"}, {-7, "-7"},
      {INT_MAX, "2,147,483,647"}, {INT_MIN, "-2,147,483,648"},
  };
  for (const Case &c : cases) EXPECT_EQ(c.text, captured([&] { printfcomma(c.n); })) << c.n;
  EXPECT_EQ("12,000,001", captured([] { printfcomma2(12000001); }));
}

}  // namespace
