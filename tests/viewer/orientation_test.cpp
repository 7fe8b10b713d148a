// The in/out orientation check (key N) on two unit squares side by side, seen from above: the
// left one turns counter-clockwise (seen from its front), the right one clockwise (seen from
// its back). Only the right one takes the tint, 70 % of red for triangles and of blue for
// quadrilaterals; the expected colour is worked from the untinted one by that rule.
#include <QTest>
#include <array>

#include "viewer_fixture.h"

namespace {

// Left square: vertices 1 (0,0) 2 (1,0) 3 (1,1) 4 (0,1); right square: 5 (2,0) 6 (3,0) 7 (3,1)
// 8 (2,1), its elements listed clockwise. One reference for all.
const char* const kSquareVertices =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n8\n"
    "0 0 1\n1 0 1\n1 1 1\n0 1 1\n2 0 1\n3 0 1\n3 1 1\n2 1 1\n";
const double kSquaresBox[4] = {0, 3, 0, 1};

struct OrientationCase {
  const char* what;
  const char* elements;
  std::array<int, 3> tint;
};

const OrientationCase kOrientationCases[] = {
    {"triangles", "Triangles\n4\n1 2 3 1\n1 3 4 1\n5 7 6 1\n5 8 7 1\nEnd\n", {255, 0, 0}},
    {"quadrilaterals", "Quadrilaterals\n2\n1 2 3 4 1\n5 8 7 6 1\nEnd\n", {0, 0, 255}},
};

TEST_F(ViewerTest, OrientationCheckTintsOnlyTheFacesSeenFromTheirBack) {
  for (const OrientationCase& c : kOrientationCases) {
    SCOPED_TRACE(c.what);
    load(write("squares.mesh", std::string(kSquareVertices) + c.elements), "");
    viewer->setRenSha(3);
    viewer->setRenLineOn(false);
    auto press = [&] {
      testing::internal::CaptureStdout();
      QTest::keyClick(viewer.get(), 'N');
      testing::internal::GetCapturedStdout();
    };
    // Away from the triangles' diagonals.
    auto left = [&] { return at(0.3, 0.6, kSquaresBox); };
    auto right = [&] { return at(2.3, 0.6, kSquaresBox); };
    renderFrame();
    const std::array<int, 4> plain = left();
    ASSERT_EQ(right(), plain) << "both sides look alike without the check";

    press();
    ASSERT_TRUE(viewer->getRen().CheckInOut);
    renderFrame();
    EXPECT_EQ(left(), plain);
    const std::array<int, 4> tinted = right();
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(tinted[k], 0.3 * plain[k] + 0.7 * c.tint[k], 1.5) << "channel " << k;

    press();
    renderFrame();
    EXPECT_EQ(right(), plain);
  }
}

}  // namespace
