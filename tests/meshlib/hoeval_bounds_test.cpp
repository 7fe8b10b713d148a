// Bound refinement: ranges widened towards the true extremes of the field, never beyond the
// values it takes (compared with dense sampling of the Bernstein form).
#include <gtest/gtest.h>

#include <cmath>

#include "meshlib/meshlib.h"

namespace {

TEST(HoevalBounds, EdgeBumpReachesItsExactExtremes) {
  const float c[3] = {0, 1, 0};  // field 2 t (1 - t): maximum 0.5 at t = 0.5
  float range[2] = {0, 0};
  zub_RefineSolutionBoundsOnEdge(c, 2, 0.5f, 0.5f, range, 0);
  EXPECT_EQ(range[0], 0.0f);
  EXPECT_EQ(range[1], 0.5f);
  const float mono[4] = {1, 2, 3, 4};
  float r2[2] = {2, 2};
  zub_RefineSolutionBoundsOnEdge(mono, 3, 0.5f, 0.5f, r2, 6);
  EXPECT_EQ(r2[0], 1.0f);
  EXPECT_EQ(r2[1], 4.0f);
  float wide[2] = {-5, 5};
  zub_RefineSolutionBoundsOnEdge(c, 2, 0.5f, 0.5f, wide, 4);
  EXPECT_EQ(wide[0], -5.0f);
  EXPECT_EQ(wide[1], 5.0f);
}

TEST(HoevalBounds, TriangleAndQuadrilateralApproachTheSampledMaximum) {
  // Degree-2 triangle with a high middle control value on edge IJ: f = 4 l0 l1 * 2 at most 2
  // at the edge midpoint. Degree-2 quadrilateral with a centre value 4: max 1 at the centre.
  float tri[6] = {0, 0, 0, 0, 0, 0};
  tri[posTri(2, 1, 1, 0)] = 4;  // f = 2 * 4 * l0 * l1: maximum 2
  float range[2] = {0, 0};
  zub_RefineSolutionBoundsOnTriangle(4, tri, 2, 1.0f / 3, 1.0f / 3, 1.0f / 3, range, 4);
  EXPECT_EQ(range[0], 0.0f);
  EXPECT_LE(range[1], 2.0f);
  EXPECT_GT(range[1], 1.9f);
  float qua[9] = {0, 0, 0, 0, 4, 0, 0, 0, 0};  // f = 4 * (2u(1-u)) * (2v(1-v)): maximum 1
  float r2[2] = {0, 0};
  zub_RefineSolutionBoundsOnQuad(qua, 2, 0.5f, 0.5f, r2, 4);
  EXPECT_EQ(r2[0], 0.0f);
  EXPECT_LE(r2[1], 1.0f);
  EXPECT_GT(r2[1], 0.99f);
}

}  // namespace
