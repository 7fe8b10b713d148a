// Walk order of the vertices of polylines, from the end nearest to a point.
#include <cstdlib>
#include <string>

#include "tests/meshlib/edit_fixture.h"

namespace {

// Results of one ordering call, copied out of its C arrays. Vertices and edges count from 0 here:
// ball holds two edge numbers per vertex, -1 for an empty slot; order gives the vertex at each
// position and positions the reverse; ends holds two integers per end, the vertex number first.
struct Walk {
  std::vector<int> ball, order, positions, ends;
  // Stays -1 when the call returns without counting ends.
  int nbrEnd = -1;
  std::string out;
};

// Runs the ordering on vertices (from 0) and edges given with vertices from 1.
Walk walk(const std::vector<std::vector<double>> &pts, const std::vector<std::vector<int>> &edg,
          std::vector<double> point) {
  // Coordinates are packed from vertex 0, without the zero row that EditMesh puts in front of its
  // arrays.
  std::vector<double> crd;
  for (const auto &p : pts) crd.insert(crd.end(), p.begin(), p.end());
  std::vector<int> e;
  // Each edge takes three integers: its two vertices, still numbered from 1, and a zero.
  for (const auto &x : edg) e.insert(e.end(), {x[0], x[1], 0});
  // Null at the start, so that a call which allocates nothing can be told apart below.
  int *ball = nullptr, *order = nullptr, *pos = nullptr, *ends = nullptr;
  Walk w;
  const int n = (int)pts.size();
  w.out = captured([&] {
    EXPECT_EQ(0, zub_RenumberListVerticesEdgesFromPoint(point.data(), n, crd.data(), (int)edg.size(), e.data(),
                                                        &ball, &order, &pos, &w.nbrEnd, &ends));
  });
  if (!ball) return w;
  // Order and positions have one entry more than there are vertices: -1 after an open walk, while
  // a closed loop uses the extra entry of order to repeat its start.
  w.ball.assign(ball, ball + 2 * n);
  w.order.assign(order, order + n + 1);
  w.positions.assign(pos, pos + n + 1);
  w.ends.assign(ends, ends + 2 * w.nbrEnd);
  // The call allocates the four arrays and leaves them to its caller to free.
  free(ball), free(order), free(pos), free(ends);
  return w;
}

// In the second case the walk from x = 0 stops at x = 2; the other polyline's ends lie at 5 and 3,
// so it is entered at vertex 4 (x = 3) and left at vertex 3. In the equal-distance case the tie
// occurs twice: vertices 0 and 2 are equally far from the point, then 3 and 4 from vertex 2, and
// the lower number wins both times.
TEST(EditEdgeChain, WalksFromNearestEndAndJumpsToNearestPolyline) {
  struct Case {
    const char *what;
    std::vector<std::vector<double>> pts;
    std::vector<std::vector<int>> edges;
    std::vector<double> point;
    std::vector<int> order, positions, ends;
    const char *out;
  } cases[] = {
      {"one polyline walked from its far end",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}},
       {{2, 3}, {1, 2}, {3, 4}},
       {3.1, 0, 0},
       {3, 2, 1, 0, -1},
       {3, 2, 1, 0, -1},
       {0, 1, 3, 1},
       "  2 vertices belong to less than 2 edges\n"},
      {"second polyline entered at its end nearest to the first one's last vertex",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}, {3, 0, 0}},
       {{1, 2}, {2, 3}, {4, 5}},
       {-1, 0, 0},
       {0, 1, 2, 4, 3, -1},
       {0, 1, 2, 4, 3, -1},
       {0, 1, 2, 1, 3, 1, 4, 1},
       "  4 vertices belong to less than 2 edges\n"},
      {"ends at equal distance: the first in vertex order",
       {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {5, 1, 0}, {5, -1, 0}},
       {{1, 2}, {2, 3}, {4, 5}},
       {0, 5, 0},
       {0, 1, 2, 3, 4, -1},
       {0, 1, 2, 3, 4, -1},
       {0, 1, 2, 1, 3, 1, 4, 1},
       "  4 vertices belong to less than 2 edges\n"},
      // Only closed loops: the walk starts at vertex 0 and comes back to it at position 3.
      {"closed triangle",
       {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
       {{1, 2}, {2, 3}, {3, 1}},
       {9, 9, 9},
       {0, 1, 2, 0},
       {3, 1, 2, -1},
       {},
       "  0 vertices belong to less than 2 edges\n"},
      // A vertex on no edge is the nearest end: it is placed on its own and the walk goes on
      // from it, instead of following an edge numbered -1.
      {"isolated vertex nearest to the point",
       {{0, 0, 0}, {5, 0, 0}, {6, 0, 0}},
       {{2, 3}},
       {0, 0, 0},
       {0, 1, 2, -1},
       {0, 1, 2, -1},
       {0, 1, 1, 1, 2, 1},
       "  3 vertices belong to less than 2 edges\n"},
      {"edge naming a missing vertex",
       {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}},
       {{1, 2}, {2, 7}},
       {0, 0, 0},
       {0, 1, 2, -1},
       {0, 1, 2, -1},
       {0, 1, 2, 1},
       "WARNING: edge 1 names vertex 7, outside 1 to 3: ignored \n"
       "  2 vertices belong to less than 2 edges\n"},
  };
  for (const Case &c : cases) {
    Walk w = walk(c.pts, c.edges, c.point);
    EXPECT_EQ(c.out, w.out) << c.what;
    EXPECT_EQ(c.order, w.order) << c.what;
    EXPECT_EQ(c.positions, w.positions) << c.what;
    // Two integers per end, hence the half.
    EXPECT_EQ((int)c.ends.size() / 2, w.nbrEnd) << c.what;
    EXPECT_EQ(c.ends, w.ends) << c.what;
  }
}

// Vertex 0 is shared by three edges, named first in each edge and then second; the warning text
// differs between the two.
TEST(EditEdgeChain, ThirdEdgeAtVertexIsLeftOutOfItsBall) {
  const std::vector<std::vector<double>> pts = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Walk first = walk(pts, {{1, 2}, {1, 3}, {1, 4}}, {1, 0, 0});
  EXPECT_EQ(0u, first.out.find("WARNING: a vertex belongs to more than 2 edges !! \nContact Hotline \n"));
  // Vertex 0 keeps edges 0 and 1. Edge 2 is missing from its pair but still recorded at vertex 3.
  EXPECT_EQ((std::vector<int>{0, 1, 0, -1, 1, -1, 2, -1}), first.ball);
  Walk second = walk(pts, {{2, 1}, {3, 1}, {4, 1}}, {1, 0, 0});
  EXPECT_EQ(0u, second.out.find("WARNING2: a vertex belongs to more than 2 edges !! \nContact Hotline \n"));
  EXPECT_EQ(0, second.ball[0]);
  EXPECT_EQ(1, second.ball[1]);
}

TEST(EditEdgeChain, NothingToWalkAllocatesNothing) {
  double point[3] = {0, 0, 0}, crd[3] = {0, 0, 0};
  int edges[3] = {1, 1, 0};
  // The -5 is a marker that must survive the call, showing that the count is not written either.
  int *ball = nullptr, *order = nullptr, *pos = nullptr, *ends = nullptr, nbrEnd = -5;
  for (int nv : {0, 1}) {
    // Either one edge without vertices or one vertex without edges.
    const int ne = nv ? 0 : 1;
    std::string out = captured([&] {
      EXPECT_EQ(0, zub_RenumberListVerticesEdgesFromPoint(point, nv, crd, ne, edges, &ball, &order, &pos, &nbrEnd,
                                                          &ends));
    });
    EXPECT_EQ("", out);
    EXPECT_EQ(nullptr, ball);
    EXPECT_EQ(nullptr, ends);
    EXPECT_EQ(-5, nbrEnd);
  }
}

}  // namespace
