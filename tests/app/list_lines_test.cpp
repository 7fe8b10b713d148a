// The list files of the screenshot modes read as whole lines of names, and the field of the
// demonstration scenes at the nodes of its elements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app.h"

namespace {

using Lines = std::vector<std::vector<std::string>>;

Lines readAll(const std::string &text) {
  FILE *f = tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  Lines lines;
  std::vector<std::string> names;
  while (zubReadListLine(f, &names)) lines.push_back(names);
  std::fclose(f);
  return lines;
}

TEST(ListLines, SplitsEachLineAtWhiteSpace) {
  const std::string longName(300, 'm'), longer(700, 'x');
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a.meshb\n", {{"a.meshb"}}},
      {"a.meshb b.solb a.png\n", {{"a.meshb", "b.solb", "a.png"}}},
      {"  a.meshb\t\tb.solb  \n", {{"a.meshb", "b.solb"}}},
      // Blank lines stay lines (with no names), so a mode can skip them.
      {"\n   \na\n", {{}, {}, {"a"}}},
      // The last line needs no line feed; a carriage return is white space.
      {"a b\r\nc", {{"a", "b"}, {"c"}}},
      // Names and lines of any length stay whole (no cut at 255 or 511 characters).
      {longName + " s.solb " + longName + ".png\n", {{longName, "s.solb", longName + ".png"}}},
      {longer + "\n" + "next\n", {{longer}, {"next"}}},
  };
  for (const auto &c : cases) EXPECT_EQ(readAll(c.text), c.lines) << c.text.substr(0, 40);
}

// Node positions of the program's degree-3 triangle and quadrilateral, written out by hand in
// its numbering (corners, edge nodes along each edge, then the interior).
const int kTriangle3[10][3] = {{3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {2, 1, 0}, {1, 2, 0},
                               {0, 2, 1}, {0, 1, 2}, {1, 0, 2}, {2, 0, 1}, {1, 1, 1}};
const int kQuad3[16][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 0}, {2, 0}, {3, 1}, {3, 2},
                           {2, 3}, {1, 3}, {0, 2}, {0, 1}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
const double kPi = 3.141592653589793;

std::vector<double> field(const double (*corners)[3], int kind, int deg) {
  double *v = solDemo(corners, kind, deg);
  const int n = kind == 3 ? (deg + 1) * (deg + 2) / 2 : (deg + 1) * (deg + 1);
  std::vector<double> out(v, v + n);
  std::free(v);
  return out;
}

void expectNear(const std::vector<double> &got, const std::vector<double> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], 1e-12) << "node " << i;
}

TEST(DemoField, IsCosineOfPiTimesDistanceFromFirstCorner) {
  const double tri[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const double square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  expectNear(field(tri, 3, 1), {1, -1, -1});
  expectNear(field(square, 4, 1), {1, -1, std::cos(kPi * std::sqrt(2.0)), -1});
  expectNear(field(tri, 3, 2), {1, -1, -1, 0, std::cos(kPi * std::sqrt(2.0) / 2), 0});
  // The distance is taken in the x-y plane: the same corners higher up give the same values.
  const double raised[3][3] = {{0, 0, 5}, {1, 0, -2}, {0, 1, 7}};
  expectNear(field(raised, 3, 2), field(tri, 3, 2));
}

TEST(DemoField, FollowsTheNodeNumberingOfTheElement) {
  // Corners chosen so that no two nodes of either element lie at the same distance.
  const double tri[3][3] = {{0.1, 0.2, 0}, {1.3, 0.1, 0}, {0.4, 1.7, 0}};
  std::vector<double> want;
  for (const auto &w : kTriangle3) {
    double p[2];
    for (int k = 0; k < 2; k++) p[k] = (w[0] * tri[0][k] + w[1] * tri[1][k] + w[2] * tri[2][k]) / 3;
    want.push_back(std::cos(kPi * std::hypot(p[0] - tri[0][0], p[1] - tri[0][1])));
  }
  expectNear(field(tri, 3, 3), want);
  const double quad[4][3] = {{0, 0, 0}, {1.5, 0.1, 0}, {1.2, 1.1, 0}, {-0.2, 0.9, 0}};
  want.clear();
  for (const auto &ij : kQuad3) {
    const double u = ij[0] / 3.0, v = ij[1] / 3.0;
    double p[2];
    for (int k = 0; k < 2; k++)
      p[k] = (1 - u) * (1 - v) * quad[0][k] + u * (1 - v) * quad[1][k] + u * v * quad[2][k] + (1 - u) * v * quad[3][k];
    want.push_back(std::cos(kPi * std::hypot(p[0], p[1])));
  }
  expectNear(field(quad, 4, 3), want);
}

TEST(DemoField, HasOneValuePerNodeUpToDegreeTen) {
  const double tri[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const double square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const std::vector<double> t = field(tri, 3, 10), q = field(square, 4, 10);
  EXPECT_EQ(t.size(), 66u);
  EXPECT_EQ(q.size(), 121u);
  // Corners first in both, whatever the degree.
  expectNear({t[0], t[1], t[2]}, {1, -1, -1});
  expectNear({q[0], q[1], q[2], q[3]}, {1, -1, std::cos(kPi * std::sqrt(2.0)), -1});
}

TEST(DemoFieldDeathTest, OtherKindsEndTheProgram) {
  const double tri[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  EXPECT_EXIT(solDemo(tri, 5, 1), testing::ExitedWithCode(1), "");
}

}  // namespace
