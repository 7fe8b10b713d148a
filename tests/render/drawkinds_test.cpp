/*
 * Checks three lookups keyed by an integer draw kind: its name, its node count and its mesh entity
 * type. Table rows pin names and counts, a degree formula then confirms the counts family by
 * family, and the last test pins the entity codes. Codes without an entry get a fallback value
 * instead of an error. Where a lookup warns, stdout is captured and the whole message, which
 * contains the kind's name, is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/render.h"

namespace {

// One row of the table. The name includes its trailing blank, which EXPECT_STREQ compares too. A
// node count of 0 is a valid row, as for kinds 10 and 15, so it does not show that a code is
// unknown.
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
  // Mixes codes below and above the range, gaps inside it and both ends of int, which would expose
  // a table index taken without a bounds check. The smallest int is written as a difference
  // because 2147483648 does not fit an int literal.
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
  // Kind 15 has no node count to give either, but it answers 0 silently: the warning goes with the
  // result -1, not with 0.
  testing::internal::CaptureStdout();
  EXPECT_EQ(ZubDrawTyp2Siz(15), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Node counts of the element kinds follow the element rule: d+1 on edges, (d+1)(d+2)/2 on
// triangles, (d+1)^2 on quadrilaterals, for every family that carries them.
TEST(DrawKinds, ElementNodeCountsFollowTheDegree) {
  // Columns are indexed by d - 1, so every row must stay in degree order. For d = 3 the first
  // triangle row gives kind 9 and expects 4 * 5 / 2 = 10 nodes; the first quadrilateral row gives
  // kind 13 and expects 16.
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

// Entity types of the draw kinds, as the mesh object numbers them: degree-1 kinds to their own
// codes, degree 2-4 to 12-32 in the order edge, triangle, quadrilateral, tetrahedron,
// hexahedron, pyramid, prism.
TEST(DrawKinds, EntityTypeOfEachKind) {
  // Pairs of draw kind and entity type. Different kinds can share a type, for example 3 and 77
  // both give 3, so the mapping cannot be inverted.
  const int cases[][2] = {{0, 1},   {1, 2},   {2, 4},   {3, 3},   {77, 3},  {4, 12},  {78, 12},
                          {5, 19},  {36, 26}, {80, 26}, {6, 130}, {7, 5},   {8, 13},  {9, 20},
                          {37, 27}, {10, 1},  {11, 7},  {12, 14}, {38, 28}, {14, 8},  {15, 15},
                          {17, 29}, {18, 11}, {19, 16}, {21, 30}, {22, 10}, {23, 18}, {25, 32},
                          {26, 9},  {27, 17}, {29, 31}, {34, 6},  {40, 76}, {43, 82}, {44, 77},
                          {47, 83}, {57, 92}, {60, 98}, {61, 93}, {64, 99}, {65, 131},
                          {66, 132}, {83, 133}, {84, 134}};
  for (const auto& c : cases) EXPECT_EQ(ZubDraw2MshType(c[0]), c[1]) << c[0];
  // Kind 69 has a name and nodes but no entity type, so the result 0 means no type, not an unknown
  // kind. The name brings its own trailing blank, hence two blanks before the newline in the
  // message.
  for (int kind : {-1, 30, 33, 48, 69, 85}) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZubDraw2MshType(kind), 0) << kind;
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Warning: ZubDraw2MshType undefined for DrawType ") +
                  ZubDrawTyp2Str(kind) + " \n");
  }
}

}  // namespace
