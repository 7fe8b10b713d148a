#include <gtest/gtest.h>

#include <string>

#include "render/render.h"

namespace {

struct KindCase {
  int code;
  const char* name;
  int nodes;
};

// Rows copied from the draw-kind table, with the oddities that state files depend on.
const KindCase kKinds[] = {
    {0, "Vertex ", 1},           {1, "Corner ", 1},
    {3, "Edge ", 2},             {36, "EdgeP4 ", 5},
    {7, "Triangle ", 3},         {9, "TriangleP3 ", 10},
    {37, "TriangleP4 ", 15},     {13, "QuadrilateralQ3 ", 16},
    {38, "QuadrilateralQ4 ", 25}, {10, "SceneCenter ", 0},
    {14, "Tetrahedron ", 4},     {15, "TetrahedronP2 ", 0},
    {18, "Hexahedron ", 8},      {22, "Prism ", 6},
    {26, "Pyramid ", 5},         {33, "Palette ", 4},
    {34, "Patch ", 3},           {47, "CutQuadrilateralQ4 ", 25},
    {56, "UsrCutQuadrilateralQ4 ", 25}, {60, "SrfTriangleP4 ", 15},
    {68, "CustomVertex ", 1},    {69, "CustomTriangle ", 3},
    {73, "CustomQuadrilaterals ", 4}, {80, "CustomEdgesP4 ", 5},
};

TEST(DrawKinds, NamesAndNodeCountsFollowTheTable) {
  for (const KindCase& c : kKinds) {
    EXPECT_STREQ(ZubDrawTyp2Str(c.code), c.name) << c.code;
    EXPECT_EQ(ZubDrawTyp2Siz(c.code), c.nodes) << c.code;
  }
}

TEST(DrawKinds, CodesWithoutEntryAreUnknownAndHaveNoNodes) {
  for (int code : {-1, 85, 35, 39, 48, 66, 67, 82, -2147483647 - 1, 2147483647}) {
    EXPECT_STREQ(ZubDrawTyp2Str(code), "Unknown ") << code;
    EXPECT_EQ(ZubDrawTyp2Siz(code), 0) << code;
  }
}

TEST(DrawKinds, PolygonKindsWarnAndReturnMinusOne) {
  const struct {
    int code;
    const char* name;
  } cases[] = {{81, "CustomPolygon "}, {83, "Polygon "}, {84, "Polyghedron "}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZubDrawTyp2Siz(c.code), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Warning ZubDrawTyp2Siz case not defined for type ") + c.name + " \n");
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZubDrawTyp2Siz(15), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Node counts of the element kinds follow the element rule: d+1 on edges, (d+1)(d+2)/2 on
// triangles, (d+1)^2 on quadrilaterals, for every family that carries them.
TEST(DrawKinds, ElementNodeCountsFollowTheDegree) {
  const int edges[] = {3, 4, 5, 36};
  const int triangleFamilies[][4] = {{7, 8, 9, 37}, {40, 41, 42, 43}, {49, 50, 51, 52},
                                     {57, 58, 59, 60}, {69, 70, 71, 72}};
  const int quadFamilies[][4] = {{11, 12, 13, 38}, {44, 45, 46, 47}, {53, 54, 55, 56},
                                 {61, 62, 63, 64}, {73, 74, 75, 76}};
  const int customEdges[] = {77, 78, 79, 80};
  for (int d = 1; d <= 4; d++) {
    EXPECT_EQ(ZubDrawTyp2Siz(edges[d - 1]), d + 1);
    EXPECT_EQ(ZubDrawTyp2Siz(customEdges[d - 1]), d + 1);
    for (const auto& family : triangleFamilies)
      EXPECT_EQ(ZubDrawTyp2Siz(family[d - 1]), (d + 1) * (d + 2) / 2) << family[d - 1];
    for (const auto& family : quadFamilies)
      EXPECT_EQ(ZubDrawTyp2Siz(family[d - 1]), (d + 1) * (d + 1)) << family[d - 1];
  }
}

}  // namespace
