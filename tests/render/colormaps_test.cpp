/*
 * Checks the colormap tables, which are flat float arrays of red, green, blue triples: entry i of
 * a table starts at float 3 * i. The size test pins the number of triples of each map, and the
 * range check takes its loop bounds from the same counts. Spot entries, exact fractions and a
 * mirror relation between two maps cover the contents.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/render.h"

namespace {

// One expected colour. The index counts triples, not floats, so {jet, 4, ...} is compared with
// floats 12, 13 and 14 of the jet table.
struct Entry {
  int map;
  int index;
  double r, g, b;
};

const double k255 = 255.0;

// Entries given with the colormaps (published tables to six decimals, formulas, fractions).
const Entry kEntries[] = {
    {rainbow, 2, 0, 1, 0},
    {grayscale, 0, 1, 1, 1},
    {grayscale, 1, 0, 0, 0},
    {jet, 4, 0.5, 1, 0.5},
    {jet, 8, 0.5, 0, 0},
    {rainbowdesaturated, 0, 71 / k255, 71 / k255, 219 / k255},
    {rainbowdesaturated, 5, 1, 97 / k255, 0},
    {cfmap_tecplot, 3, 1, 0, 64 / k255},
    {nato1, 6, 1, 124 / k255, 0},
    {nato2, 4, 1, 1, 1},
    {murelwhite, 5, 124 / k255, 0, 0},
    {coolwarm, 0, 0.229806, 0.298718, 0.753683},
    {coolwarm, 64, 0.552953, 0.688929, 0.995376},
    {coolwarm, 128, 0.865395, 0.865410, 0.865396},
    {coolwarm, 192, 0.958003, 0.602842, 0.481776},
    {coolwarm, 256, 0.705673, 0.015556, 0.150233},
    {magma, 0, 0.001462, 0.000466, 0.013866},
    {magma, 128, 0.716387, 0.214982, 0.475290},
    {magma, 255, 0.987053, 0.991438, 0.749504},
    {inferno, 0, 0.001462, 0.000466, 0.013866},
    {inferno, 128, 0.735683, 0.215906, 0.330245},
    {inferno, 255, 0.988362, 0.998364, 0.644924},
    {plasma, 0, 0.050383, 0.029803, 0.527975},
    {plasma, 128, 0.798216, 0.280197, 0.469538},
    {plasma, 255, 0.940015, 0.975158, 0.131326},
    {viridis, 0, 0.267004, 0.004874, 0.329415},
    {viridis, 128, 0.127568, 0.566949, 0.550556},
    {viridis, 255, 0.993248, 0.906157, 0.143936},
    {cubehelixblue, 0, 0, 0, 0},
    {cubehelixblue, 1, 0.003, 0.012, 0.017},
    {cubehelixblue, 50, 0.322, 0.560, 0.665},
    {cubehelixblue, 99, 0.983, 0.992, 0.997},
    {cubehelixblue, 100, 1, 1, 1},
    {cubehelixbluerev, 50, 0.322, 0.560, 0.665},
    {cubehelixbluerev, 0, 1, 1, 1},
    {cubehelixbluerev, 100, 0, 0, 0},
};

TEST(Colormaps, SizesFollowTheEnumeration) {
  // Listed in enumeration order. The loop below indexes this list up to kZubColormapCount, so a
  // new map needs its size added here at the same position.
  const int sizes[15] = {5, 2, 257, 256, 256, 256, 256, 9, 101, 101, 8, 5, 9, 9, 6};
  for (int c = 0; c < kZubColormapCount; c++) EXPECT_EQ(colormapSizes[c], sizes[c]) << c;
}

TEST(Colormaps, EntriesMatchThePublishedValues) {
  for (const Entry& e : kEntries) {
    const float* rgb = colormapTables[e.map] + 3 * e.index;
    // Six decimals for the published tables; the fractions are exact to float rounding.
    EXPECT_NEAR(rgb[0], e.r, 6e-7) << e.map << ":" << e.index;
    EXPECT_NEAR(rgb[1], e.g, 6e-7) << e.map << ":" << e.index;
    EXPECT_NEAR(rgb[2], e.b, 6e-7) << e.map << ":" << e.index;
  }
}

// Exact equality is stricter than the tolerance used above: 124/255 is 0.4862745..., and the
// decimal 0.486275 is about 5e-7 away, which passes 6e-7 but is not the same float.
TEST(Colormaps, FractionsAreTheNearestFloat) {
  // 124/255 must be the float nearest the fraction, not a truncated decimal.
  EXPECT_EQ(colormapTables[nato1][3 * 2 + 1], (float)(124.0 / 255.0));
  EXPECT_EQ(colormapTables[rainbowdesaturated][3 * 3 + 1], (float)(128.0 / 255.0));
}

TEST(Colormaps, CubehelixReverseMirrorsForward) {
  // The bound is inclusive to cover 101 entries: entry 0 is compared with entry 100 of the forward
  // map. The component c is not reversed, so whole colours swap places while red, green and blue
  // keep their order.
  for (int i = 0; i <= 100; i++)
    for (int c = 0; c < 3; c++)
      EXPECT_EQ(colormapTables[cubehelixbluerev][3 * i + c],
                colormapTables[cubehelixblue][3 * (100 - i) + c]);
}

TEST(Colormaps, EveryComponentLiesInTheUnitInterval) {
  for (int m = 0; m < kZubColormapCount; m++)
    for (int i = 0; i < 3 * colormapSizes[m]; i++) {
      EXPECT_GE(colormapTables[m][i], 0.f) << m;
      EXPECT_LE(colormapTables[m][i], 1.f) << m;
    }
}

}  // namespace
