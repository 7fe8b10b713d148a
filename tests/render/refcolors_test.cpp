/*
 * Checks how zubcolor_diffuseMaterial turns a surface reference number into an RGB colour in 0..1.
 * The options choose the source: a count of 0 with a null pointer selects the built-in table,
 * otherwise the caller's triples of 0..255 are used. Each case table pairs a reference and a blend
 * factor with the colour expected back.
 */
#include <gtest/gtest.h>

#include <climits>

#include "render/render.h"

namespace {

struct RefCase {
  int ref;
  float factor;
  float r, g, b;
};

// The entry is the absolute reference modulo 39, so -9 and 9 share one. The factor weighs the
// entry against white: red at 0.5 gives 1 * 0.5 + 0.5 = 1 and 0 * 0.5 + 0.5 = 0.5.
TEST(ReferenceColours, BuiltinTableRepeatsEvery39AndBlendsTowardWhite) {
  const ZubRefColorOptions builtin = {0, nullptr};
  const RefCase cases[] = {
      {0, 1.f, 40 / 255.f, 160 / 255.f, 120 / 255.f},
      {39, 1.f, 40 / 255.f, 160 / 255.f, 120 / 255.f},
      {-39, 1.f, 40 / 255.f, 160 / 255.f, 120 / 255.f},
      {9, 1.f, 1.f, 0.f, 0.f},
      {9, 0.5f, 1.f, 0.5f, 0.5f},
      {-9, 1.f, 1.f, 0.f, 0.f},
      {38, 1.f, 210 / 255.f, 105 / 255.f, 30 / 255.f},
      {18 + 39 * 1000, 1.f, 0.f, 0.f, 1.f},
      {INT_MAX, 1.f, 1.f, 0.f, 1.f},  // 2147483647 mod 39 = 10
      {5, 0.f, 1.f, 1.f, 1.f},
      {26, 0.f, 1.f, 1.f, 1.f},
  };
  for (const RefCase& c : cases) {
    // No expected channel is -1, so one left unwritten fails the comparison.
    float rgb[3] = {-1, -1, -1};
    zubcolor_diffuseMaterial(c.ref, rgb, c.factor, builtin);
    EXPECT_FLOAT_EQ(rgb[0], c.r) << c.ref;
    EXPECT_FLOAT_EQ(rgb[1], c.g) << c.ref;
    EXPECT_FLOAT_EQ(rgb[2], c.b) << c.ref;
  }
}

// With two triples the parity of the reference picks the entry: -3 takes the second, whose green
// is 51 / 255 = 0.2, even at factor 0.
TEST(ReferenceColours, UserTableIsUsedUnblended) {
  const int triples[6] = {255, 0, 0, 0, 51, 255};
  const ZubRefColorOptions user = {2, triples};
  const RefCase cases[] = {
      {4, 1.f, 1.f, 0.f, 0.f},
      {-3, 1.f, 0.f, 0.2f, 1.f},
      {-3, 0.f, 0.f, 0.2f, 1.f},
      {INT_MIN, 1.f, 1.f, 0.f, 0.f},  // |INT_MIN| = 2^31 is even
  };
  for (const RefCase& c : cases) {
    float rgb[3];
    zubcolor_diffuseMaterial(c.ref, rgb, c.factor, user);
    EXPECT_FLOAT_EQ(rgb[0], c.r) << c.ref;
    EXPECT_FLOAT_EQ(rgb[1], c.g) << c.ref;
    EXPECT_FLOAT_EQ(rgb[2], c.b) << c.ref;
  }
}

TEST(ReferenceColours, MostNegativeReferenceWarnsAndUsesFallback) {
  float rgb[3];
  testing::internal::CaptureStderr();
  zubcolor_diffuseMaterial(INT_MIN, rgb, 1.f, ZubRefColorOptions{0, nullptr});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), " ###WARNING COLOR FOR REF -2147483648\n");
  // The fallback differs from built-in entry 0 only in green, 80 against 160.
  EXPECT_FLOAT_EQ(rgb[0], 40 / 255.f);
  EXPECT_FLOAT_EQ(rgb[1], 80 / 255.f);
  EXPECT_FLOAT_EQ(rgb[2], 120 / 255.f);
}

}  // namespace
