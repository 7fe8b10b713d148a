// Evaluation of a Bezier field in an element: the documented inverse tables, vertex values,
// a hand-computed quadrilateral, constants, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "meshlib/meshlib.h"

namespace {

// Entry p of a table is the node number stored at lattice position p. Nodes are numbered vertices
// first, so on a degree-4 edge the positions 0 to 4 hold nodes 0, 2, 3, 4, 1: the far vertex is
// node 1 although it comes last along the edge.
TEST(HoevalEvaluate, LatticeToNodeTablesAreTheDocumentedOnes) {
  struct Case {
    int kind, d;
    std::vector<int> want;
  } cases[] = {
      {ZUB_LAT_EDG, 4, {0, 2, 3, 4, 1}},
      {ZUB_LAT_QUA, 2, {0, 7, 3, 4, 8, 6, 1, 5, 2}},
      {ZUB_LAT_HEX, 1, {0, 4, 3, 7, 1, 5, 2, 6}},
      {ZUB_LAT_TET, 1, {1, 3, 2, 0}},
      {ZUB_LAT_TET, 2, {1, 8, 5, 3, 9, 2, 4, 7, 6, 0}},
      {ZUB_LAT_PRI, 1, {1, 2, 0, 4, 5, 3}},
      {ZUB_LAT_PYR, 1, {2, 1, 3, 0, 4}},
      {ZUB_LAT_PYR, 2, {2, 6, 1, 7, 13, 5, 3, 8, 0, 11, 10, 12, 9, 4}},
  };
  for (const Case &c : cases) {
    const int *t = zubLatticeToNode(c.kind, c.d);
    ASSERT_NE(t, nullptr);
    for (size_t p = 0; p < c.want.size(); p++) EXPECT_EQ(t[p], c.want[p]) << c.kind << " " << c.d << " " << p;
  }
}

// The values 1, 1.5, 2 and so on are distinct and exact in float, so a wrong node shows up as a
// wrong value. Vertices keep the same numbers at every degree, which lets one expectation serve
// degrees 1 to 4.
TEST(HoevalEvaluate, VertexValuesConstantsAndAHandComputedQuadrilateral) {
  std::vector<float> v(300);
  for (size_t i = 0; i < v.size(); i++) v[i] = (float)(i * 0.5 + 1);
  for (int d = 1; d <= 4; d++) {
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnTetrahedra(v.data(), d, 0, 0, 1, 0), v[2]) << d;
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnHexahedra(v.data(), d, 1, 1, 1), v[6]) << d;
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnPrism(v.data(), d, 0, 1, 0, 1), v[4]) << d;
    // At height 1 the pyramid has shrunk to its apex, so the other two coordinates must not
    // matter.
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnPyramid(v.data(), d, 0.3, 0.2, 1), v[4]) << d;
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnPyramid(v.data(), d, 1, 1, 0), v[2]) << d;
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnEdge(v.data(), d, 1), v[1]) << d;
    EXPECT_DOUBLE_EQ(zub_EvaluateValueOnQuadrilateral(v.data(), d, 0, 1), v[3]) << d;
  }
  // Bernstein weights sum to one, so a constant field comes back unchanged, even at the prism's
  // layer coordinate 1.5, outside 0..1.
  std::vector<float> k(300, 2.5f);
  EXPECT_NEAR(zub_EvaluateValueOnPyramid(k.data(), 3, 0.2, 0.1, 0.4), 2.5, 1e-12);
  EXPECT_NEAR(zub_EvaluateValueOnPrism(k.data(), 3, 0.2, 0.3, 0.5, 1.5), 2.5, 1e-12);
  EXPECT_NEAR(zub_EvaluateValueOnTetrahedra(k.data(), 5, 0.1, 0.2, 0.3, 0.4), 2.5, 1e-12);
  // Degree 0 has a single value, so coordinates as far out as 7 and 2 have no effect.
  EXPECT_EQ(zub_EvaluateValueOnHexahedra(v.data(), 0, 0.3, 7, 2), v[0]);
  // At the centre the degree-2 weights per direction are 1/4, 1/2, 1/4. Their products give 1/16
  // at corners, 1/8 on edges and 1/4 in the middle, here 0.4375 + 1.875 + 1.25 = 3.5625.
  const double q = zub_EvaluateValueOnQuadrilateral(v.data(), 2, 0.5, 0.5);
  EXPECT_NEAR(q, (v[0] + v[1] + v[2] + v[3]) / 16.0 + (v[4] + v[5] + v[6] + v[7]) / 8.0 + v[8] / 4.0, 1e-12);
  testing::internal::CaptureStdout();
  EXPECT_DOUBLE_EQ(zub_EvaluateValueOnTriangle(v.data(), 1, 0.2, 0.3, 0.5), 0.2 * v[0] + 0.3 * v[1] + 0.5 * v[2]);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Init de zub_EvaluateValueOnTriangle \ncoord bary : u = 0.200000, v = 0.300000, w = 0.500000 \n"
            "Init de zub_EvaluateValueOnTriangle OK \n");
}

TEST(HoevalEvaluateDeathTest, BadDegreeOrWeightsEndTheProgram) {
  std::vector<float> v(2000, 1.0f);
  EXPECT_EXIT(zub_EvaluateValueOnEdge(v.data(), 11, 0.5), testing::ExitedWithCode(1), "");
  // These weights do sum to one; it is degree 2 that the triangle refuses, while degree 1 is
  // accepted above.
  EXPECT_EXIT(zub_EvaluateValueOnTriangle(v.data(), 2, 0.2, 0.3, 0.5), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(zub_EvaluateValueOnTetrahedra(v.data(), 2, 0.3, 0.3, 0.3, 0.3), testing::ExitedWithCode(1), "");
  // Only the first three weights must sum to one, and here they give 1.1; the last argument is the
  // layer coordinate.
  EXPECT_EXIT(zub_EvaluateValueOnPrism(v.data(), 2, 0.5, 0.3, 0.3, 0.3), testing::ExitedWithCode(1), "");
}

}  // namespace
