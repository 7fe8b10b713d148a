// The row of linked windows: where each window of a row goes on a screen, for 2 to 6 windows on
// screens from 1280 to 2560 pixels wide, worked by hand, and the rule every row keeps; rows of
// mixed widths and heights against every placement a search finds on small areas.
#include <gtest/gtest.h>

#include <functional>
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
// the right edge before, and no two at one place. By hand: 1280 / 3 = 426.7, 1280 / 6 = 213.3.
TEST(WindowRow, WindowsWiderThanTheScreenShareItOut)
{
  const struct {
    std::vector<int> widths;
    int areaWidth;
    std::vector<int> lefts;
  } cases[] = {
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

// Rows of mixed widths and heights, by hand. A window of 800 after one of 1400 on 1280 lies
// wholly on the screen with its left at most 1280 - 800 = 480: inside the wide one's frame
// wherever it lies there. The room of the last window, shared by the steps: {1400, 800, 800}
// 480 / 2 = 240 apart. {2000, 100, 100}: 1280 / 3 = 426.7 apart, less than the last's room of
// 1180 / 2. A taller window is never within a lower one's frame: {1000, 600} spread 280 apart,
// raised to 0 + 1000 - 600 + 1 = 401 only where the second is no taller.
TEST(WindowRow, RowsOfMixedWidthsAndHeights)
{
  const struct {
    std::vector<int> widths, heights;
    int areaWidth;
    std::vector<int> lefts;
  } cases[] = {
      {{2000, 100, 100}, {}, 1280, {0, 427, 853}},
      {{2000, 100, 100}, {}, 1920, {0, 640, 1280}},
      {{1400, 800}, {}, 1280, {0, 480}},
      {{1400, 800, 800}, {}, 1280, {0, 240, 480}},
      {{1400, 800, 800, 800}, {}, 1280, {0, 160, 320, 480}},
      {{800, 2000, 800}, {}, 1280, {0, 240, 480}},
      {{1000, 600}, {}, 1280, {0, 401}},
      {{1000, 600}, {700, 700}, 1280, {0, 401}},
      {{1000, 600}, {300, 700}, 1280, {0, 280}},
      {{1000, 600}, {700, 300}, 1280, {0, 401}},
      // The second, taller than the first, keeps its place 140; the third, lower than both, goes
      // right of the first's frame: 0 + 1000 - 100 + 1.
      {{1000, 200, 100}, {800, 900, 600}, 1280, {0, 140, 901}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.widths) + " high " +
                 ::testing::PrintToString(c.heights) + " on " + std::to_string(c.areaWidth));
    EXPECT_EQ(zubRowPlaces(c.widths, 0, 0, c.areaWidth, c.heights), c.lefts);
  }
}

// Every row of two to four windows of mixed widths and heights on small areas, against a search
// of every placement with lefts on the area, each right of the one before: where some placement
// has every window that fits wholly on the area, so has the row's; where some has that and no
// frame within another's (the frames share their top), so has the row's.
TEST(WindowRow, MixedRowsKeepWhatEveryPlacementSearchedAllows)
{
  const std::vector<int> sizes = {3, 7, 11, 12, 13, 25};
  struct Row {
    std::vector<int> w, h;
    int area;
  };
  // Whether a window lies wholly on the area, where it fits there.
  auto whole = [](const Row& r, int k, int left) {
    return r.w[k] > r.area || left + r.w[k] <= r.area;
  };
  // Whether window k lies within an earlier window's frame.
  auto within = [](const Row& r, const std::vector<int>& x, int k) {
    for (int j = 0; j < k; j++)
      if (x[k] + r.w[k] <= x[j] + r.w[j] && r.h[k] <= r.h[j]) return true;
    return false;
  };
  // Some placement with every window wholly on the area (and none within another).
  auto exists = [&](const Row& r, bool apart) {
    const int n = (int)r.w.size();
    std::vector<int> x(n);
    std::function<bool(int)> place = [&](int k) {
      if (k == n) return true;
      for (x[k] = k == 0 ? 0 : x[k - 1] + 1; x[k] < r.area; x[k]++)
        if (whole(r, k, x[k]) && !(apart && within(r, x, k)) && place(k + 1)) return true;
      return false;
    };
    return place(0);
  };
  auto check = [&](const Row& r) {
    int total = 0;
    for (int v : r.w) total += v;
    if (total <= r.area) return;  // side by side: the tests above
    SCOPED_TRACE(::testing::PrintToString(r.w) + " high " + ::testing::PrintToString(r.h) +
                 " on " + std::to_string(r.area));
    const std::vector<int> x = zubRowPlaces(r.w, 0, 0, r.area, r.h);
    ASSERT_EQ(x.size(), r.w.size());
    bool allWhole = true, noneWithin = true;
    for (size_t k = 0; k < x.size(); k++) {
      ASSERT_GE(x[k], 0);
      ASSERT_LT(x[k], r.area);
      if (k > 0) {
        ASSERT_GT(x[k], x[k - 1]);
      }
      allWhole = allWhole && whole(r, (int)k, x[k]);
      noneWithin = noneWithin && !within(r, x, (int)k);
    }
    if (exists(r, false)) {
      EXPECT_TRUE(allWhole);
    }
    if (exists(r, true)) {
      EXPECT_TRUE(allWhole && noneWithin);
    }
  };
  for (int area : {12, 19})
    for (int a : sizes)
      for (int b : sizes) {
        for (int ha = 1; ha <= 2; ha++)
          for (int hb = 1; hb <= 2; hb++) {
            check({{a, b}, {ha, hb}, area});
            for (int c : sizes)
              for (int hc = 1; hc <= 2; hc++) check({{a, b, c}, {ha, hb, hc}, area});
          }
        for (int c : sizes)
          for (int d : sizes) check({{a, b, c, d}, {1, 1, 1, 1}, area});
      }
}

}  // namespace
