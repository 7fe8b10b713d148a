// The lattices that the kernels were generated for, at nodes listed by hand: edge directions,
// face rings, the prism's interior layer order, the pyramid's interior pyramid and the
// hexahedron's shells. Every lattice point must occur exactly once.
#include <gtest/gtest.h>

#include <set>

#include "tests/bezier/kernels_support.h"

namespace {

struct NodeAt {
  const char *kind;
  int degree, node;
  std::vector<int> point;
};

TEST(KernelLattices, NamedNodesSitAtTheirLatticePoints)
{
  const NodeAt cases[] = {
      {"tetrahedron", 4, 10, {1, 0, 3, 0}},  // edge (2,0) starts next to vertex 2
      {"tetrahedron", 3, 19, {1, 0, 1, 1}},
      {"tetrahedron", 5, 46, {1, 0, 3, 1}},
      {"tetrahedron", 5, 51, {1, 0, 2, 2}},
      {"tetrahedron", 6, 53, {2, 2, 0, 2}},
      {"tetrahedron", 6, 64, {1, 0, 4, 1}},
      {"tetrahedron", 6, 83, {1, 1, 2, 2}},
      {"prism", 4, 21, {1, 0, 3, 4}},
      {"prism", 4, 24, {4, 0, 0, 1}},
      {"prism", 4, 43, {2, 2, 0, 1}},
      {"prism", 4, 47, {2, 2, 0, 2}},
      {"prism", 4, 69, {2, 1, 1, 3}},  // interior layers 1, 3, 2
      {"prism", 4, 72, {2, 1, 1, 2}},
      {"prism", 5, 60, {1, 4, 0, 2}},
      {"prism", 5, 108, {3, 1, 1, 4}},
      {"prism", 5, 125, {2, 1, 2, 3}},
      {"prism", 6, 16, {1, 0, 5, 0}},
      {"prism", 6, 61, {4, 1, 1, 6}},
      {"prism", 6, 81, {2, 4, 0, 5}},  // the third side of a face ring runs backwards
      {"prism", 6, 86, {5, 1, 0, 2}},
      {"prism", 6, 121, {1, 0, 5, 1}},
      {"prism", 6, 156, {4, 1, 1, 5}},
      {"prism", 6, 195, {2, 2, 2, 3}},
      {"pyramid", 4, 23, {3, 3, 1}},
      {"pyramid", 4, 41, {3, 1, 1}},
      {"pyramid", 5, 61, {2, 1, 3}},
      {"pyramid", 5, 78, {3, 1, 1}},  // the interior pyramid's vertex next to vertex 1
      {"pyramid", 5, 90, {2, 2, 1}},
      {"pyramid", 6, 35, {5, 5, 1}},
      {"pyramid", 6, 88, {4, 1, 2}},
      {"pyramid", 6, 139, {2, 2, 2}},
      {"hexahedron", 3, 42, {2, 0, 2}},
      {"hexahedron", 5, 88, {1, 0, 1}},
      {"hexahedron", 6, 168, {5, 6, 1}},
      {"hexahedron", 6, 262, {2, 2, 1}},
      {"hexahedron", 6, 298, {4, 5, 2}},
      {"hexahedron", 6, 306, {3, 5, 3}},
      {"hexahedron", 6, 335, {2, 4, 3}},
      {"hexahedron", 6, 342, {3, 3, 3}},
  };
  for (const NodeAt &c : cases) {
    const auto pts = kt::lattice(c.kind, c.degree);
    ASSERT_GT((int)pts.size(), c.node) << c.kind << c.degree;
    EXPECT_EQ(pts[c.node], c.point) << c.kind << " degree " << c.degree << " node " << c.node;
  }
}

TEST(KernelLattices, EveryLatticePointOccursOnce)
{
  for (const ZubGeneratedLattice &t : zubGeneratedLattices) {
    const auto pts = kt::lattice(t.kind, t.degree);
    std::set<std::vector<int>> seen(pts.begin(), pts.end());
    EXPECT_EQ(seen.size(), pts.size()) << t.kind << " " << t.degree;
  }
  const struct {
    const char *kind;
    int degree, nodes;
  } counts[] = {{"tetrahedron", 10, 286}, {"prism", 10, 726}, {"prism", 6, 196},
                {"pyramid", 6, 140}, {"hexahedron", 6, 343}, {"triangle", 10, 66},
                {"quadrilateral", 10, 121}, {"edge", 10, 11}};
  for (const auto &c : counts) EXPECT_EQ((int)kt::lattice(c.kind, c.degree).size(), c.nodes) << c.kind;
}

}  // namespace
