// Geometry of the overlays, without OpenGL: angle tables, metric glyphs and crosses, matrix
// crosses, arrow heads and colormap colours, against numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/zubtables.h"
#include "viewer/overlays.h"

namespace {

const double kIdentityScaling[4] = {0, 0, 0, 1};
const double kR = 1.0 / std::sqrt(2.0);

void expectPoint(const double* p, double x, double y, double z, const char* what) {
  EXPECT_NEAR(p[0], x, 1e-15) << what;
  EXPECT_NEAR(p[1], y, 1e-15) << what;
  EXPECT_NEAR(p[2], z, 1e-15) << what;
}

double distance(const float* p, const double* c) {
  return std::sqrt((p[0] - c[0]) * (p[0] - c[0]) + (p[1] - c[1]) * (p[1] - c[1]) +
                   (p[2] - c[2]) * (p[2] - c[2]));
}

}  // namespace

TEST(OverlayGeometry, AngleTablesCloseTheirRing) {
  double *s = nullptr, *c = nullptr;
  sinCosTable(&s, &c, -30);  // clockwise ring of 30 segments
  ASSERT_NE(s, nullptr);
  EXPECT_DOUBLE_EQ(s[1], std::sin(-2 * M_PI / 30));
  EXPECT_DOUBLE_EQ(c[15], -1.0);
  EXPECT_EQ(s[30], s[0]);
  EXPECT_EQ(c[30], c[0]);
  std::free(s);
  std::free(c);
  sinCosTable(&s, &c, 0);  // taken as one sample
  EXPECT_EQ(c[0], 1.0);
  EXPECT_EQ(c[1], 1.0);
  std::free(s);
  std::free(c);
}

// The arrow-head side vector: perpendicular to d, of its length.
TEST(OverlayGeometry, ArrowSideVectors) {
  struct Case {
    double d[3];
    double s[3];
  } cases[] = {{{0, 0, 1}, {-kR, kR, 0}},       // p = (1, 1, 0)
               {{1, 0, 0}, {0, -kR, kR}},       // p = (0, 1, 1)
               {{0, 2, 0}, {2 * kR, 0, -2 * kR}}};  // p = (1, 0, 1), length kept
  for (const Case& c : cases) {
    double s[3];
    ASSERT_TRUE(arrowSideVector(c.d, s));
    expectPoint(s, c.s[0], c.s[1], c.s[2], "side");
  }
  const double zero[3] = {0, 0, 0};
  double s[3];
  EXPECT_FALSE(arrowSideVector(zero, s));
  // A zero vector gives an arrow collapsed on its base.
  std::vector<double> v;
  const double P[3] = {1, 2, 3};
  zubNormalArrowVertices(P, zero, 0.25, v);
  ASSERT_EQ(v.size(), 18u);
  for (int i = 0; i < 6; i++) expectPoint(&v[3 * i], 1, 2, 3, "collapsed");
}

// A unit normal drawn with x = 0.25: shaft to 0.25, notch at 0.23, barb ends at
// 0.25 - 0.025 cos 12 deg = 0.22554630998165487 along d and 0.025 sin 12 deg
// = 0.005197792270443984 along the side vector.
TEST(OverlayGeometry, NormalArrow) {
  const double P[3] = {0, 0, 0}, d[3] = {0, 0, 1};
  std::vector<double> v;
  zubNormalArrowVertices(P, d, 0.25, v);
  ASSERT_EQ(v.size(), 18u);
  const double b = 0.005197792270443984, h = 0.22554630998165487;
  expectPoint(&v[0], 0, 0, 0, "base");
  expectPoint(&v[3], 0, 0, 0.23, "notch");
  expectPoint(&v[6], -b * kR, b * kR, h, "barb +");
  expectPoint(&v[9], 0, 0, 0.25, "tip");
  expectPoint(&v[12], b * kR, -b * kR, h, "barb -");
  expectPoint(&v[15], 0, 0, 0.23, "notch again");
}

// Vector arrows: barbs one eighth of the arrow, 25 degrees off in 2-D (in the x-y plane of the
// three-dimensional side vector), 12 degrees and in two planes in 3-D.
TEST(OverlayGeometry, VectorArrows) {
  const double P[3] = {0, 0, 0};
  const double w2[3] = {1, 0, 0};
  std::vector<double> v;
  zubVecArrowVertices(P, 2, w2, 1.0, v);
  ASSERT_EQ(v.size(), 18u);
  expectPoint(&v[3], 1, 0, 0, "tip");
  expectPoint(&v[6], 0.8867115266204187, -0.03735452984126498, 0, "barb 1");
  expectPoint(&v[12], 0.8867115266204187, 0.03735452984126498, 0, "barb 2");
  for (int i : {1, 3, 5}) expectPoint(&v[3 * i], 1, 0, 0, "shaft and barbs end at the tip");

  const double w3[3] = {0, 0, 1};
  v.clear();
  zubVecArrowVertices(P, 3, w3, 1.0, v);
  ASSERT_EQ(v.size(), 30u);
  const double z = 0.8777315499082743, o = 0.018376970808149807;
  expectPoint(&v[6], -o, o, z, "barb 1");
  expectPoint(&v[12], o, -o, z, "barb 2");
  expectPoint(&v[18], -o, -o, z, "barb 3");
  expectPoint(&v[24], o, o, z, "barb 4");
}

TEST(OverlayGeometry, ColormapColours) {
  struct Case {
    colormap map;
    float t;
    double rgb[3];
  } cases[] = {{grayscale, 0.25f, {0.75, 0.75, 0.75}}, {grayscale, 1.f, {0, 0, 0}},
               {grayscale, 0.f, {1, 1, 1}},           {rainbow, 0.5f, {0, 1, 0}},
               {rainbow, 1.f, {1, 0, 0}}};
  for (const Case& c : cases) {
    double rgb[3];
    zubColormapColor(colormapTables[c.map], colormapSizes[c.map], c.t, rgb);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(rgb[k], c.rgb[k], 1e-6) << c.map << " " << c.t;
  }
}

// An isotropic metric h^-2 I draws a circle of radius h in 2-D and a sphere of radius h / 2 in
// 3-D; crosses have arms of the half-axes; lenMatrix divides the metric, so doubling it
// enlarges by sqrt 2.
TEST(OverlayGeometry, MetricGlyphs) {
  const double h = 0.5, P[3] = {1, 2, 3};
  const double lambda[3] = {1 / (h * h), 1 / (h * h), 1 / (h * h)};
  const double V[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const double V2[4] = {1, 0, 0, 1};
  std::vector<float> pts;
  zubMetricGlyphPoints(2, 30, 30, P, kIdentityScaling, lambda, V2, true, pts);
  ASSERT_EQ(pts.size(), 3u * 31);
  for (size_t i = 0; i < 31; i++) EXPECT_NEAR(distance(&pts[3 * i], P), h, 1e-6) << i;
  EXPECT_NEAR(pts[0], 1.5, 1e-6);
  EXPECT_NEAR(pts[3 * 30], pts[0], 1e-6) << "closed";
  EXPECT_LT(pts[3 * 1 + 1], 2.f) << "clockwise: the second point below the first";

  pts.clear();
  zubMetricGlyphPoints(3, 30, 30, P, kIdentityScaling, lambda, V, false, pts);
  ASSERT_EQ(pts.size(), 3u * 29 * 31) << "29 latitude rings, no meridians";
  for (size_t i = 0; i < pts.size() / 3; i++) EXPECT_NEAR(distance(&pts[3 * i], P), h / 2, 1e-6);
  pts.clear();
  zubMetricGlyphPoints(3, 30, 30, P, kIdentityScaling, lambda, V, true, pts);
  EXPECT_EQ(pts.size(), 3u * (29 * 31 + 30 * 31)) << "and 30 meridians";

  // Scene coordinates: (p - c) s.
  const double scaling[4] = {1, 2, 3, 2};
  const double axes[3] = {0.25, 1.0 / 9, 0};  // half-axes 2 and 3
  pts.clear();
  zubMetricCrossPoints(2, P, scaling, axes, V2, pts);
  const float cross[12] = {-4, 0, 0, 4, 0, 0, 0, -6, 0, 0, 6, 0};
  ASSERT_EQ(pts.size(), 12u);
  for (int i = 0; i < 12; i++) EXPECT_NEAR(pts[i], cross[i], 1e-6) << i;

  EXPECT_NEAR(zubMetricHalfAxis(2, 2.0), std::sqrt(2.0) * zubMetricHalfAxis(2, 4.0), 1e-15);
  EXPECT_EQ(zubMetricHalfAxis(3, -1.0), 1e-6);
}

// Zero and negative eigenvalues are no metric: no glyph.
TEST(OverlayGeometry, DegenerateMetricsHaveNoGlyph) {
  struct Case {
    int dim;
    double lambda[3];
    bool drawable;
  } cases[] = {{2, {1, 4, 0}, true},  {2, {0, 4, 0}, false},      {2, {-1, 4, 0}, false},
               {3, {1, 4, 9}, true},  {3, {1, 0, 9}, false},      {3, {1, 4, -9}, false},
               {3, {1, INFINITY, 9}, false}};
  for (const Case& c : cases) EXPECT_EQ(zubMetricDrawable(c.dim, c.lambda), c.drawable);
}

TEST(OverlayGeometry, MatrixCrosses) {
  const double P[3] = {1, 1, 1};
  const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<float> pts;
  zubMatrixCrossPoints(3, P, kIdentityScaling, I, pts);
  const float expected[18] = {0, 1, 1, 2, 1, 1, 1, 0, 1, 1, 2, 1, 1, 1, 0, 1, 1, 2};
  ASSERT_EQ(pts.size(), 18u);
  for (int i = 0; i < 18; i++) EXPECT_EQ(pts[i], expected[i]) << i;
  pts.clear();
  const double M2[4] = {0.5, 0, 0, 2};  // rows u1 = (0.5, 0), u2 = (0, 2); z kept
  zubMatrixCrossPoints(2, P, kIdentityScaling, M2, pts);
  const float expected2[12] = {0.5f, 1, 1, 1.5f, 1, 1, 1, -1, 1, 1, 3, 1};
  ASSERT_EQ(pts.size(), 12u);
  for (int i = 0; i < 12; i++) EXPECT_EQ(pts[i], expected2[i]) << i;
}
