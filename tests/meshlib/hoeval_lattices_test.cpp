// Reference coordinates of the nodes and the degree-1 basis functions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "meshlib/meshlib.h"

namespace {

// The returned array holds w coordinates per node and belongs to the caller, who frees it. The
// width is an output, so the odd starting values of w must be overwritten.
TEST(HoevalLattices, NodeCoordinatesAreTheLatticeScaledByTheReciprocal) {
  int w = -7;
  double *c = GetCrdNodByTyp(5, 3, &w);
  ASSERT_EQ(w, 3);
  // Exact comparison fixes the arithmetic as index times reciprocal. Node 9 is the last of the 10
  // nodes of degree 3 and sits at the centre.
  for (int k = 0; k < 3; k++) EXPECT_EQ(c[9 * 3 + k], 1.0 * (1.0 / 3.0));
  EXPECT_EQ(c[0], 1.0);  // vertex 0 at (1, 0, 0)
  free(c);
  c = GetCrdNodByTyp(11, 2, &w);
  ASSERT_EQ(w, 3);
  for (int k = 0; k < 3; k++) EXPECT_EQ(c[26 * 3 + k], 0.5);
  free(c);
  w = 99;
  c = GetCrdNodByTyp(7, 4, &w);
  EXPECT_EQ(w, 2);
  // Node 16 of the degree-4 quadrilateral is (1,1)/4.
  EXPECT_EQ(c[32], 0.25);
  EXPECT_EQ(c[33], 0.25);
  free(c);
  c = GetCrdNodByTyp(8, 0, &w);
  EXPECT_EQ(w, 4);
  // Degree 0 cannot be scaled by 1/d; the single node is placed at the centroid.
  for (int k = 0; k < 4; k++) EXPECT_EQ(c[k], 0.25);
  free(c);
}

TEST(HoevalLattices, BasisFunctionsAtKnownPoints) {
  struct Case {
    int typ;
    double x[4];
    int n;
    double phi[8];
  } cases[] = {
      {9, {0, 0, 1}, 5, {0, 0, 0, 0, 1}},
      {9, {0.5, 0.5, 0.5}, 5, {0, 0, 0.5, 0, 0.5}},
      {10, {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.5}, 6, {1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6}},
      {7, {0.25, 0.5}, 4, {0.375, 0.125, 0.125, 0.375}},
      {8, {0.1, 0.2, 0.3, 0.4}, 4, {0.1, 0.2, 0.3, 0.4}},
      {11, {1, 1, 1}, 8, {0, 0, 0, 0, 0, 0, 1, 0}},
  };
  for (const Case &c : cases) {
    int n = 0;
    double *phi = GetBasisFunctionsFromCrdNod(c.typ, c.x, &n);
    // The count is asserted first, since the loop below reads n entries of both arrays.
    ASSERT_EQ(n, c.n);
    for (int i = 0; i < n; i++) EXPECT_NEAR(phi[i], c.phi[i], 1e-15) << c.typ << " " << i;
    free(phi);
  }
}

TEST(HoevalLatticesDeathTest, BadKindOrDegreeEndsTheProgram) {
  int w;
  EXPECT_EXIT(GetCrdNodByTyp(6, 2, &w), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(GetCrdNodByTyp(13, 2, &w), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(GetCrdNodByTyp(8, 11, &w), testing::ExitedWithCode(1), "");
  const double x[3] = {0.3, 0.3, 0.3};
  // Kind 5 is accepted by GetCrdNodByTyp above but has no basis functions here.
  EXPECT_EXIT(GetBasisFunctionsFromCrdNod(5, x, &w), testing::ExitedWithCode(1), "");
}

}  // namespace
