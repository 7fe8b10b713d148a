#include <gtest/gtest.h>
#include <unistd.h>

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

// One high-order field, its nodal palette and the range its Bezier form really takes. The
// exact extremes are worked out by hand from the Bernstein form:
//  - P2 edge, control values (0, 0 | 1) at (t=0, t=1 | middle): 2t(1-t), max 1/2 at t = 1/2;
//  - P2 edge, middle control -2: min -1/2;
//  - P3 edge, inner controls 1, 1: 3t(1-t), max 3/4 at t = 1/2;
//  - P2 edge, controls 0 | 1 | 1/2 (t=0 | middle | t=1): 2t - 3t^2/2, max 2/3 at t = 2/3,
//    a point no halving reaches, so the refinement approaches it from below;
//  - P2 triangle, 0 at the vertices and 1 at the mid-edge nodes (Lagrange), so Bezier edge
//    controls 2: 4(l0 l1 + l1 l2 + l2 l0), max 4/3 at the centroid;
//  - P2 triangle, one edge control c = 2: 2 c l0 l1, max c/2 = 1 at that edge's middle;
//  - P3 triangle, interior control 9/2: 6 (9/2) l0 l1 l2, max 1 at the centroid;
//  - Q2 quadrilateral, centre control 4: 4 B1(u) B1(v), max 1 at the centre;
//  - Q2 quadrilateral, an edge control 2 (node 5, edge 1-2): max 1 at that edge's middle.
// The nodal range never shows these overshoots; the control values overshoot the true range.
struct RefineCase {
  const char* name;
  int deg;
  int npe;
  std::vector<float> bez;  // control values, indexed by idx
  std::vector<int> idx;    // npe node numbers per element, 0-based into bez
  Levels nodal;            // the array built from the nodal values
  float lo, hi;            // exact range of the field
  float below;             // how far under the exact extreme the refinement may stop
};

TEST(PaletteArrays, RefinementWidensToTheValuesTheFieldTakesBetweenItsNodes) {
  const RefineCase cases[] = {
      {"P2 edge bump", 2, 3, {0, 0, 1}, {0, 1, 2}, {{0, 0, 0, 0, 0}}, 0.f, 0.5f, 0.f},
      // Same field with the nodes stored out of order: the node numbers decide, not storage.
      {"P2 edge bump, permuted storage", 2, 3, {1, 0, 0}, {1, 2, 0}, {{0, 0, 0, 0, 0}}, 0.f,
       0.5f, 0.f},
      {"P2 edge dip", 2, 3, {0, 0, -2}, {0, 1, 2}, {{-1, 0, 0, 0, 0}}, -1.f, 0.f, 0.f},
      {"P3 edge", 3, 4, {0, 0, 1, 1}, {0, 1, 2, 3}, {{0, 0, 0, 0, 2.f / 3}}, 0.f, 0.75f, 0.f},
      {"P2 edge, maximum off the halving points", 2, 3, {0, 0.5f, 1}, {0, 1, 2},
       {{0, 0, 0, 0, 0.5f}}, 0.f, 2.f / 3, 1e-3f},
      {"P2 triangle, mid-edge ones", 2, 6, {0, 0, 0, 2, 2, 2}, {0, 1, 2, 3, 4, 5},
       {{0, 0, 0, 0, 1}}, 0.f, 4.f / 3, 1e-2f},
      {"P2 triangle, one edge control", 2, 6, {0, 0, 0, 0, 2, 0}, {0, 1, 2, 3, 4, 5},
       {{0, 0, 0, 0, 0}}, 0.f, 1.f, 0.f},
      {"P3 triangle, interior control", 3, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4.5f},
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {{0, 0, 0, 0, 0}}, 0.f, 1.f, 1e-2f},
      {"Q2 quadrilateral, centre control", 2, 9, {0, 0, 0, 0, 0, 0, 0, 0, 4},
       {0, 1, 2, 3, 4, 5, 6, 7, 8}, {{0, 0, 0, 0, 0}}, 0.f, 1.f, 0.f},
      {"Q2 quadrilateral, edge control", 2, 9, {0, 0, 0, 0, 0, 2, 0, 0, 0},
       {0, 1, 2, 3, 4, 5, 6, 7, 8}, {{0, 0, 0, 0, 0}}, 0.f, 1.f, 0.f},
      // Two P2 edges sharing a vertex: one bump up, one dip down; the range is their union.
      {"two P2 edges", 2, 3, {0, 0, 1, 0, -2}, {0, 1, 2, 1, 3, 4}, {{0, 0, 0, 0, 0}}, -1.f,
       0.5f, 0.f},
      // A range that already holds every control value is left as it is.
      {"range already wide", 2, 6, {0, 0, 0, 2, 2, 2}, {0, 1, 2, 3, 4, 5}, {{-5, 0, 0, 0, 5}},
       -5.f, 5.f, 0.f},
  };
  for (const RefineCase& c : cases) {
    const int nbrEnt = (int)c.idx.size() / c.npe;
    float* r = ZubDrawObject::refinePaletteArray(c.nodal.v, c.deg, c.bez.data(), nbrEnt,
                                                 c.idx.data(), c.npe);
    ASSERT_NE(r, nullptr) << c.name;
    // Every value the range gains is a value of the field: never beyond the exact extremes.
    EXPECT_GE(r[0], c.lo - 1e-6f) << c.name;
    EXPECT_LE(r[0], c.lo + c.below) << c.name;
    EXPECT_LE(r[4], c.hi + 1e-6f) << c.name;
    EXPECT_GE(r[4], c.hi - c.below) << c.name;
    for (int i = 1; i <= 3; i++)
      EXPECT_NEAR(r[i], r[0] + i / 4.0 * (r[4] - r[0]), 1e-6) << c.name << " level " << i;
    std::free(r);
  }
}

TEST(PaletteArrays, RefinementOfDegreeZeroOrOneOnlyRecomputesTheInnerLevels) {
  const float a[] = {0, 9, 9, 9, 4};
  const float bez[] = {100, -100};  // never read
  const int idx[] = {0, 1};
  expectLevels(ZubDrawObject::refinePaletteArray(a, 1, bez, 1, idx, 2), {{0, 1, 2, 3, 4}}, "P1");
  expectLevels(ZubDrawObject::refinePaletteArray(a, 0, bez, 2, idx, 1), {{0, 1, 2, 3, 4}}, "P0");
}

TEST(PaletteArrays, RefinementRefusesDegreesOutsideZeroToTen) {
  const float a[] = {0, 1, 2, 3, 4};
  const float bez[12] = {0};
  int idx[12];
  for (int i = 0; i < 12; i++) idx[i] = i;
  for (int deg : {11, -1}) {
    testing::internal::CaptureStdout();
    float* r = ZubDrawObject::refinePaletteArray(a, deg, bez, 1, idx, deg + 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " wrong prescribed degree\n") << deg;
    EXPECT_EQ(r, nullptr) << deg;
  }
  // Degree 10 is the highest the shaders evaluate: a quadrilateral of 121 nodes, all zero.
  int idx121[121];
  float bez121[121] = {0};
  for (int i = 0; i < 121; i++) idx121[i] = i;
  expectLevels(ZubDrawObject::refinePaletteArray(a, 10, bez121, 1, idx121, 121),
               {{0, 1, 2, 3, 4}}, "Q10 inside the range");
}

TEST(PaletteArraysDeathTest, RefinementEndsTheProgramOnANodeCountOfNoShape) {
  const float a[] = {0, 0, 0, 0, 0};
  const float bez[4] = {0};
  const int idx[4] = {0, 1, 2, 3};
  // The message goes to standard output: the dying child sends it to the error stream, where
  // the death test reads it.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        ZubDrawObject::refinePaletteArray(a, 2, bez, 1, idx, 4);
      },
      testing::ExitedWithCode(1),
      "refinePaletteArray: error :no element of degree 2 with 4 vertices\n");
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
