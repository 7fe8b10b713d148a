// Plane crossing of a curved edge: the hand-followed halvings of a straight degree-2 edge, a
// parabola with a known crossing, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "meshlib/meshlib.h"

namespace {

TEST(HoevalEdgePlane, StraightEdgeCrossingsFollowTheHalvings) {
  const double edge[9] = {0, 0, 0, 0.5, 0, 0, 1, 0, 0};
  struct Case {
    double x;     // plane x - x0 = 0
    double p0, p1, p2;
  } cases[] = {
      {0.25, 0, 0.25, 1.0},
      {0.5, 0, 0.5, 1.0},
      {0.3, 0.25, 0.3125, 0.8},
  };
  for (const Case &c : cases) {
    const double plane[4] = {1, 0, 0, -c.x};
    double param[3] = {0, 1, -1};
    double *pt = nullptr;
    int count = -1;
    EXPECT_EQ(zub_EvaluateInterEdge(edge, 2, plane, &count, &pt, param), 0);
    EXPECT_EQ(count, 1);
    ASSERT_NE(pt, nullptr);
    EXPECT_NEAR(pt[0], c.x, 1e-12);
    EXPECT_DOUBLE_EQ(param[0], c.p0) << c.x;
    EXPECT_DOUBLE_EQ(param[1], c.p1) << c.x;
    EXPECT_NEAR(param[2], c.p2, 1e-9) << c.x;
    EXPECT_NEAR(param[0] + param[2] * (param[1] - param[0]), c.x, 1e-9);
    free(pt);
  }
}

TEST(HoevalEdgePlane, ParabolaCrossingIsNearTheCurvePoint) {
  // Curve x = t, y = 2 t (1 - t) (control points (0,0), (0.5,1), (1,0)) and the plane y = 0.3:
  // crossings at t = (1 -+ sqrt(0.4)) / 2, one in each half -> status 2; plane x = 0.8 -> t = 0.8.
  const double edge[9] = {0, 0, 0, 0.5, 1, 0, 1, 0, 0};
  const double both[4] = {0, 1, 0, -0.3};
  double param[3] = {0, 1, -1};
  double *pt = nullptr;
  int count = -1;
  EXPECT_EQ(zub_EvaluateInterEdge(edge, 2, both, &count, &pt, param), 2);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(pt, nullptr);
  const double vertical[4] = {1, 0, 0, -0.8};
  EXPECT_EQ(zub_EvaluateInterEdge(edge, 2, vertical, &count, &pt, param), 0);
  ASSERT_NE(pt, nullptr);
  const double t = param[0] + param[2] * (param[1] - param[0]);
  EXPECT_NEAR(t, 0.8, 0.02);
  EXPECT_NEAR(pt[1], 2 * 0.8 * 0.2, 0.03);
  free(pt);
  const double missed[4] = {1, 0, 0, -2};
  double untouched[3] = {0, 1, 7};
  pt = nullptr;
  EXPECT_EQ(zub_EvaluateInterEdge(edge, 2, missed, &count, &pt, untouched), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pt, nullptr);
  EXPECT_EQ(untouched[2], 7);
}

}  // namespace
