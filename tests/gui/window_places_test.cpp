// The row of linked windows: where each window of a row goes on a screen, for 2 to 6 windows on
// screens from 1280 to 2560 pixels wide, worked by hand, and the rule every row keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/main_window.h"

namespace {

// Every window on the screen; side by side when the widths fit, else no window wholly over
// another (its left and right edges inside another's) nor at another's place.
void expectRow(const std::vector<int>& w, const std::vector<int>& x, int areaLeft, int areaWidth)
{
  ASSERT_EQ(x.size(), w.size());
  int total = 0;
  for (int v : w) total += v;
  for (size_t k = 0; k < x.size(); k++) {
    SCOPED_TRACE("window " + std::to_string(k + 1));
    EXPECT_GE(x[k], areaLeft);
    EXPECT_LE(x[k] + w[k], areaLeft + areaWidth);
    if (k > 0 && total <= areaWidth) {
      EXPECT_EQ(x[k], x[k - 1] + w[k - 1]);
    }
    for (size_t j = 0; j < x.size(); j++)
      if (j != k) {
        EXPECT_NE(x[j], x[k]);
        EXPECT_FALSE(x[j] <= x[k] && x[j] + w[j] >= x[k] + w[k]) << "under window " << j + 1;
      }
  }
}

// Windows that cannot all lie wholly on the area: each left on it and right of the one before,
// each right edge right of the one before (no window's span within another's).
void expectLeftsOnTheArea(const std::vector<int>& w, const std::vector<int>& x, int areaLeft,
                          int areaWidth)
{
  ASSERT_EQ(x.size(), w.size());
  for (size_t k = 0; k < x.size(); k++) {
    SCOPED_TRACE("window " + std::to_string(k + 1));
    EXPECT_GE(x[k], areaLeft);
    EXPECT_LT(x[k], areaLeft + areaWidth);
    if (k > 0) {
      EXPECT_GT(x[k], x[k - 1]);
      EXPECT_GT(x[k] + w[k], x[k - 1] + w[k - 1]);
    }
  }
}

TEST(WindowRow, WindowsLieSideBySideWhereTheyFitAndSpreadWhereTheyDoNot)
{
  const struct {
    std::vector<int> widths;
    int firstLeft, areaLeft, areaWidth;
    std::vector<int> lefts;  // by hand
  } cases[] = {
      // Side by side from the first window's place, or from the left edge.
      {{640, 640}, 0, 0, 1280, {0, 640}},
      {{500, 500}, 100, 0, 1280, {100, 600}},
      {{500, 500}, 500, 0, 1280, {0, 500}},
      {{800, 800, 800}, 0, 0, 2560, {0, 800, 1600}},
      {{800, 800}, 0, 0, 1600, {0, 800}},
      // Spread: the last reaches the right edge, the steps are (width - 800) / (n - 1).
      {{800, 800}, 0, 0, 1280, {0, 480}},
      {{800, 800, 800}, 0, 0, 1600, {0, 400, 800}},
      {{800, 800, 800}, 0, 0, 1920, {0, 560, 1120}},
      {{800, 800, 800, 800}, 0, 0, 1920, {0, 373, 747, 1120}},
      {{800, 800, 800, 800, 800, 800}, 0, 0, 1280, {0, 96, 192, 288, 384, 480}},
      {{800, 800, 800, 800, 800, 800}, 0, 0, 2560, {0, 352, 704, 1056, 1408, 1760}},
      {{640, 640, 640}, 0, 0, 1280, {0, 320, 640}},
      // An area that does not start at 0 (a panel at the left).
      {{800, 800, 800}, 40, 40, 1600, {40, 440, 840}},
      // A narrower window after a wider one keeps its right edge right of the wider one's.
      {{1000, 600}, 0, 0, 1280, {0, 401}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.widths.size()) + " windows on " + std::to_string(c.areaWidth));
    const std::vector<int> x = zubRowPlaces(c.widths, c.firstLeft, c.areaLeft, c.areaWidth);
    EXPECT_EQ(x, c.lefts);
    expectRow(c.widths, x, c.areaLeft, c.areaWidth);
  }
}

// Every count from 2 to 6 of equal windows (800 wide, and 806 with a window manager's borders)
// on every screen width from 1280 to 2560 keeps the rule.
TEST(WindowRow, EveryRowOfTwoToSixWindowsKeepsTheRule)
{
  for (int width : {800, 806, 640})
    for (int n = 2; n <= 6; n++)
      for (int area = 1280; area <= 2560; area += 80) {
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(width) + " on " + std::to_string(area));
        const std::vector<int> w(n, width);
        expectRow(w, zubRowPlaces(w, 0, 0, area), 0, area);
      }
}

// Windows wider than the screen cannot lie on it, nor can windows so near its width that their
// lefts could not all differ with each wholly on it: each keeps its left on it, right of the
// left of the window before (the area's width shared out by the count), its right edge right of
// the right edge before, and no two at one place. By hand: 1280 / 3 = 426.7, 1280 / 6 = 213.3;
// {1400, 800, 800}: 427 raised to 0 + 1400 - 800 + 1 = 601 for the second.
TEST(WindowRow, WindowsWiderThanTheScreenShareItOut)
{
  const struct {
    std::vector<int> widths;
    int areaWidth;
    std::vector<int> lefts;
  } cases[] = {
      {{1400, 800}, 1280, {0, 640}},
      {{1400, 800, 800}, 1280, {0, 601, 853}},
      {{1400, 1400}, 1280, {0, 640}},
      {{1400, 1400, 1400}, 1280, {0, 427, 853}},
      {{1400, 1400, 1400, 1400, 1400, 1400}, 1280, {0, 213, 427, 640, 853, 1067}},
      {{2000, 2000}, 1920, {0, 960}},
      {{800, 1400}, 1280, {0, 640}},
      // As wide as the screen, or a few pixels less than the count needs.
      {{1280, 1280}, 1280, {0, 640}},
      {{1276, 1276, 1276, 1276, 1276, 1276}, 1280, {0, 213, 427, 640, 853, 1067}},
      {{1920, 1920, 1920}, 1920, {0, 640, 1280}},
      // Just narrow enough that six differ by a pixel each, all wholly on the screen.
      {{1275, 1275, 1275, 1275, 1275, 1275}, 1280, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.widths.size()) + " windows on " + std::to_string(c.areaWidth));
    const std::vector<int> x = zubRowPlaces(c.widths, 0, 0, c.areaWidth);
    EXPECT_EQ(x, c.lefts);
    expectLeftsOnTheArea(c.widths, x, 0, c.areaWidth);
  }
}

// Every count from 2 to 6 of equal windows as wide as the screen, a little narrower or wider,
// on every screen width from 1280 to 2560: each left on the screen and right of the one before.
TEST(WindowRow, EveryRowOfWindowsAboutTheScreensWidthKeepsItsLeftsApart)
{
  for (int n = 2; n <= 6; n++)
    for (int area = 1280; area <= 2560; area += 80)
      for (int width : {area - n, area - n + 1, area - 1, area, area + 1, area + 120, 2 * area}) {
        SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(width) + " on " + std::to_string(area));
        const std::vector<int> w(n, width);
        const std::vector<int> x = zubRowPlaces(w, 0, 0, area);
        expectLeftsOnTheArea(w, x, 0, area);
        // Windows that can each lie wholly on the screen with their lefts apart do.
        if (width <= area - (n - 1)) expectRow(w, x, 0, area);
      }
}

}  // namespace
