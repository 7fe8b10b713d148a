#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "render/render.h"

namespace {

struct Levels {
  float v[5];
};

void expectLevels(float* got, const Levels& want, const char* what) {
  ASSERT_NE(got, nullptr) << what;
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(got[i], want.v[i]) << what << " level " << i;
  std::free(got);
}

TEST(PaletteArrays, CreatedFromValuesWithInnerLevelsAtTheQuarters) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float three[] = {3.f};
  const float zeroFour[] = {0.f, 4.f};
  const float withNan[] = {nan, 1.f, 2.f};
  expectLevels(ZubDrawObject::createPaletteArray(1, three), {{3, 3, 3, 3, 3}}, "single value");
  expectLevels(ZubDrawObject::createPaletteArray(2, zeroFour), {{0, 1, 2, 3, 4}}, "0 and 4");
  expectLevels(ZubDrawObject::createPaletteArray(3, withNan), {{1, 1.25f, 1.5f, 1.75f, 2}}, "NaN");
  const double doubles[] = {-2.0, 6.0, 1.0};
  expectLevels(ZubDrawObject::createPaletteArray(3, doubles), {{-2, 0, 2, 4, 6}}, "doubles");
  EXPECT_EQ(ZubDrawObject::createPaletteArray(0, three), nullptr);
  EXPECT_EQ(ZubDrawObject::createPaletteArray(3, (const float*)nullptr), nullptr);
}

TEST(PaletteArrays, MixingTakesTheUnionOfTheRanges) {
  const float inf = std::numeric_limits<float>::infinity();
  const float a[] = {0, 9, 9, 9, 1}, b[] = {-1, 9, 9, 9, 0.5f};
  const float empty[] = {inf, 0, 0, 0, -inf}, c[] = {2, 0, 0, 0, 6};
  expectLevels(ZubDrawObject::mixPaletteArrays(a, b), {{-1, -0.5f, 0, 0.5f, 1}}, "overlap");
  expectLevels(ZubDrawObject::mixPaletteArrays(empty, c), {{2, 3, 4, 5, 6}}, "empty range");
}

TEST(PaletteArrays, DegenerateRangesAreSpread) {
  const struct {
    Levels in, out;
  } cases[] = {
      {{{0, 0, 0, 0, 0}}, {{-1e-15f, 0, 0, 0, 1e-15f}}},
      {{{1, 1, 1, 1, 1}}, {{0.999f, 0.9995f, 1.f, 1.0005f, 1.001f}}},
      {{{-1, -1, -1, -1, -1}}, {{-1.001f, -1.0005f, -1.f, -0.9995f, -0.999f}}},
      {{{0, 1, 2, 3, 4}}, {{0, 1, 2, 3, 4}}},
  };
  for (const auto& c : cases) {
    Levels a = c.in;
    ZubDrawObject::correctDegeneratePalette(a.v);
    for (int i = 0; i < 5; i++) EXPECT_NEAR(a.v[i], c.out.v[i], 1e-6) << i;
  }
}

TEST(Palette, StartsUnsetWithCoolwarmAndNineIsolines) {
  ZubDrawPalette p;
  EXPECT_EQ(p.getTyp(), 33);
  EXPECT_EQ(p.getRef(), 0);
  EXPECT_FALSE(p.getIsSet());
  EXPECT_EQ(p.getColormap(), coolwarm);
  EXPECT_EQ(p.getNbrIso(), 9);
  EXPECT_EQ(p.getNbrUsrIso(), 0);
  EXPECT_EQ(p.getPalSrf()[0], std::numeric_limits<float>::infinity());
  EXPECT_EQ(p.getPalSrf()[4], -std::numeric_limits<float>::infinity());
}

TEST(Palette, ForcedLevelsSurviveReset) {
  const float levels[] = {0, 1, 1, 2, 3};  // equal neighbours are accepted
  ZubDrawPalette forced(levels, viridis, 5, true);
  forced.resetPalette();
  EXPECT_TRUE(forced.getIsSet());
  EXPECT_EQ(forced.getPal()[4], 3.f);
  ZubDrawPalette plain(levels, viridis, 5, false);
  plain.updatePalSrf();
  EXPECT_EQ(plain.getPalSrf()[4], 3.f);
  plain.resetPalette();
  EXPECT_FALSE(plain.getIsSet());
  EXPECT_EQ(plain.getPal()[4], 0.f);
  EXPECT_EQ(plain.getPalSrf()[0], std::numeric_limits<float>::infinity());
}

TEST(Palette, UserIsoValuesAreBoundedByTheShaderArray) {
  std::vector<float> iso(150);
  for (int i = 0; i < 150; i++) iso[i] = (float)i;
  testing::internal::CaptureStdout();
  ZubDrawPalette p(magma, 150, iso.data());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(p.getNbrUsrIso(), 100);
  EXPECT_EQ(p.getUsrIso()[99], 99.f);
  ZubDrawPalette q(magma, 3, iso.data());
  EXPECT_EQ(q.getNbrUsrIso(), 3);
  EXPECT_EQ(q.getUsrIso()[2], 2.f);
}

TEST(PaletteDeathTest, NullOrDecreasingLevelsEndTheProgram) {
  const float decreasing[] = {0, 2, 1, 3, 4};
  EXPECT_EXIT(ZubDrawPalette().setPaletteFromArray(decreasing), testing::ExitedWithCode(1),
              " Please provide a correct palette");
  EXPECT_EXIT(ZubDrawPalette().forcePaletteFromArray(nullptr), testing::ExitedWithCode(1),
              " Please provide a palette");
}

}  // namespace
