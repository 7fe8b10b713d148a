// The tables between entity type codes and draw kinds, checked against rows written out by
// hand, and the round trips between the two numberings.
#include <gtest/gtest.h>

#include <string>

#include "render/render.h"

namespace {

// Both the forward test and the round-trip test walk these rows, so a new row has to hold in both
// directions unless its code lies in 84..91, the range the round trip treats apart.
struct ObjCase {
  int code, kind;
};
// Every listed entity type code with its draw kind.
const ObjCase kObjCases[] = {
    {1, 0},   {2, 1},   {3, 3},   {4, 2},   {5, 7},   {7, 11},  {8, 14},  {9, 26},  {10, 22},
    {11, 18}, {12, 4},  {13, 8},  {14, 12}, {15, 15}, {16, 19}, {17, 27}, {18, 23}, {19, 5},
    {20, 9},  {21, 13}, {22, 16}, {23, 20}, {24, 28}, {25, 24}, {26, 36}, {27, 37}, {28, 38},
    {29, 17}, {30, 21}, {31, 29}, {32, 25}, {76, 40}, {77, 44}, {78, 41}, {79, 45}, {80, 42},
    {81, 46}, {82, 43}, {83, 47}, {84, 49}, {85, 53}, {86, 50}, {87, 54}, {88, 51}, {89, 55},
    {90, 52}, {91, 56}, {92, 57}, {93, 61}, {94, 58}, {95, 62}, {96, 59}, {97, 63}, {98, 60},
    {99, 64}, {130, 6}, {131, 65}, {132, 66}};

TEST(DrawKindTables, EntityCodesGiveTheirDrawKinds) {
  for (const ObjCase& c : kObjCases) EXPECT_EQ(ZubObjTyp2DrawTyp(c.code), c.kind) << c.code;
}

// The codes are gaps in the table, such as 6 and 33, and values beyond its ends. 6, 133 and 134
// matter most: ZubDraw2MshType does return them, for kinds 34, 83 and 84, yet they lead to no kind
// here.
TEST(DrawKindTables, CodesWithoutDrawKindGiveMinusOneSilently) {
  // One capture spans the loop. A failed expectation inside it prints to the same stream, so it
  // also fails the silence check below, which then shows its text.
  testing::internal::CaptureStdout();
  // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
  // an int.
  for (int code : {0, 6, 33, 40, 61, 75, 100, 129, 133, 134, -1, 135, -2147483647 - 1})
    EXPECT_EQ(ZubObjTyp2DrawTyp(code), -1) << code;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(DrawKindTables, CodeToKindAndBackExceptTheUserCutFaces) {
  for (const ObjCase& c : kObjCases) {
    testing::internal::CaptureStdout();
    const int back = ZubDraw2MshType(c.kind);
    const std::string out = testing::internal::GetCapturedStdout();
    // These eight codes go one way only: 84 gives kind 49, but kind 49 gives 0 and a warning.
    if (c.code >= 84 && c.code <= 91) {
      EXPECT_EQ(back, 0) << c.code;
      // The name already ends in a blank, so two blanks stand before the line end.
      EXPECT_EQ(out, std::string("Warning: ZubDraw2MshType undefined for DrawType ") +
                         ZubDrawTyp2Str(c.kind) + " \n");
    } else {
      EXPECT_EQ(back, c.code) << c.kind;
      EXPECT_EQ(out, "");
    }
  }
}

// Several kinds can share a code, and the way back picks one of them: kinds 0 and 10 both give
// code 1, which gives kind 0. A last column of -1 marks a code that has no draw kind.
TEST(DrawKindTables, KindToCodeAndBackOddities) {
  struct Case {
    int kind, code, kindAgain;
  } cases[] = {{10, 1, 0},  {77, 3, 3},    {78, 12, 4}, {79, 19, 5},
               {80, 26, 36}, {34, 6, -1}, {83, 133, -1}, {84, 134, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZubDraw2MshType(c.kind), c.code) << c.kind;
    EXPECT_EQ(ZubObjTyp2DrawTyp(c.code), c.kindAgain) << c.kind;
  }
}

TEST(DrawKindTables, KindsWithoutCodeWarnWithTheirName) {
  struct Case {
    int kind;
    const char* line;
  } cases[] = {{30, "Warning: ZubDraw2MshType undefined for DrawType CutPlane  \n"},
               {33, "Warning: ZubDraw2MshType undefined for DrawType Palette  \n"},
               {68, "Warning: ZubDraw2MshType undefined for DrawType CustomVertex  \n"},
               {35, "Warning: ZubDraw2MshType undefined for DrawType Unknown  \n"},
               {85, "Warning: ZubDraw2MshType undefined for DrawType Unknown  \n"},
               {-1, "Warning: ZubDraw2MshType undefined for DrawType Unknown  \n"}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZubDraw2MshType(c.kind), 0) << c.kind;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
  }
}

// The count is of corners, not of nodes: kind 8, the draw kind of P2 triangles (code 13), gives 3
// like kind 7, not 6.
TEST(DrawKindTables, CornerCountsOfEveryDegree) {
  struct Case {
    int corners;
    // The list only refers to its numbers. They live as long as the array because it is an
    // aggregate filled with braces; passing them through a constructor would leave the list
    // dangling.
    std::initializer_list<int> kinds;
  } cases[] = {{1, {0, 1, 68}},
               {2, {2, 3, 4, 5, 36, 77, 78, 79, 80}},
               {3, {7, 8, 9, 37, 34, 40, 43, 49, 52, 57, 60, 65, 69, 72}},
               {4, {11, 12, 13, 38, 14, 15, 16, 17, 33, 44, 47, 53, 56, 61, 64, 73, 76}},
               {5, {26, 27, 28, 29}},
               {6, {22, 23, 24, 25}},
               {8, {18, 19, 20, 21}}};
  for (const Case& c : cases)
    for (int kind : c.kinds) EXPECT_EQ(ZubDrawTyp2SizP1(kind), c.corners) << kind;
}

// Failure has two forms: -1 with a line that ends, or 0 with text that has no line end. A caller
// checking for only one of them misses the other.
TEST(DrawKindTables, CornerCountFailuresPrintTheirWarning) {
  struct Case {
    int kind, result;
    std::string line;
  } cases[] = {{84, -1, "Warning ZubDrawTyp2SizP1 case not defined for type Polyghedron  \n"},
               {81, -1, "Warning ZubDrawTyp2SizP1 case not defined for type CustomPolygon  \n"},
               {83, -1, "Warning ZubDrawTyp2SizP1 case not defined for type Polygon  \n"},
               {-1, 0, "Warning: unknown element size for element Unknown "},
               {85, 0, "Warning: unknown element size for element Unknown "},
               {6, 0, "Warning: unknown element size for element NormalAtVertex "},
               {10, 0, "Warning: unknown element size for element SceneCenter "},
               {31, 0, "Warning: unknown element size for element BoundingBox "},
               {66, 0, "Warning: unknown element size for element Unknown "},
               {82, 0, "Warning: unknown element size for element Unknown "}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(ZubDrawTyp2SizP1(c.kind), c.result) << c.kind;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
  }
}

TEST(DrawKindTables, VolumeFaceKinds) {
  // The scan runs past both ends of the numbering, and the kinds between the ranges, 48 and 65 to
  // 68, must give false.
  for (int kind = -2; kind <= 86; kind++) {
    const bool expected = (kind >= 40 && kind <= 47) || (kind >= 49 && kind <= 64) ||
                          (kind >= 69 && kind <= 76);
    EXPECT_EQ(ZubDrawTypIsVolumeFace(kind), expected) << kind;
  }
}

TEST(DrawKindTables, NamesReadBackFromStateFiles) {
  // Every named kind comes back from its name without the blank; "Unknown" is no kind.
  int named = 0;
  for (int kind = -1; kind <= 90; kind++) {
    std::string name = ZubDrawTyp2Str(kind);
    if (name == "Unknown ") continue;
    named++;
    name.pop_back();
    // This also keeps names unique: if two kinds shared one, it could read back as only one of
    // them.
    EXPECT_EQ(ZubDrawStr2Typ(name.c_str()), kind) << name;
  }
  // A kind that lost its name would be skipped above without a failure; the total catches that,
  // and changes when a named kind is added.
  EXPECT_EQ(named, 79);
  // Two spellings lead to 84, and the one with the extra g is the one the warnings print. Matching
  // is exact in case and blanks, hence the pop_back above.
  const std::pair<const char*, int> extra[] = {{"CustomEdge", 77}, {"CustomEdgeP4", 80},
                                               {"Polygons", 83},   {"Polyhedron", 84},
                                               {"Polyghedron", 84}, {"Unknown", -1},
                                               {"triangle", -1},   {"Triangle ", -1},
                                               {"", -1}};
  for (const auto& e : extra) EXPECT_EQ(ZubDrawStr2Typ(e.first), e.second) << e.first;
  EXPECT_EQ(ZubDrawStr2Typ(nullptr), -1);
}

}  // namespace
