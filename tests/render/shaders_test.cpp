// The embedded shader programs on a real OpenGL 4.5 core context: every catalogue program
// builds, and pixels at places computed by hand show what the stages must draw.
#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "gltest.h"

namespace {

ZubCompilationOption windowOptions(int sol = 0, int deg = 0, bool apple = false) {
  GLSLProgram blank;
  ZubCompilationOption o = blank.getOptions();
  o.sol = sol;
  o.deg = deg;
  o.appleRenderer = apple;
  return o;
}

class ShaderTest : public GLTest {
 protected:
  GLSLProgram build(const char* name, const ZubCompilationOption& window) {
    GLSLProgram program;
    program.setGLfunc(gl);
    const ZubShaderProgramDesc* desc = zubFindShaderProgram(name);
    EXPECT_NE(desc, nullptr) << name;
    if (desc) {
      EXPECT_TRUE(zubCompileShaderProgram(program, *desc, window)) << name;
    }
    program.use();
    setIdentityView(program);
    return program;
  }
  // The gray level 0..255 at pixel (x, y); a pixel that is not gray (the background) fails.
  int gray(int x, int y) {
    const auto p = pixel(x, y);
    EXPECT_EQ(p[0], p[2]) << "not gray at " << x << "," << y;
    return p[0];
  }
};

// --- every program of the catalogue ---------------------------------------------------------

struct OptionSet {
  const char* what;
  int sol, jac, val, deg, jacDeg;
  bool apple;
};

class CatalogueTest : public GLTest, public testing::WithParamInterface<OptionSet> {};

TEST_P(CatalogueTest, EveryProgramCompilesAndLinks) {
  const OptionSet& set = GetParam();
  ZubCompilationOption window = windowOptions(set.sol, set.deg, set.apple);
  window.jac = set.jac;
  window.val = set.val;
  window.jacDeg = set.jacDeg;
  for (int i = 0; i < zubShaderProgramCount(); i++) {
    const ZubShaderProgramDesc& desc = zubShaderProgram(i);
    GLSLProgram program;
    program.setGLfunc(gl);
    ASSERT_TRUE(zubCompileShaderProgram(program, desc, window)) << desc.name;
    EXPECT_TRUE(program.isLinked()) << desc.name;
    GLint stages = 0;
    gl->glGetProgramiv((GLuint)program.getHandle(), GL_ATTACHED_SHADERS, &stages);
    int expected = 2 + (desc.tcs ? 2 : 0) + (desc.gs ? 1 : 0);
    if (set.apple && desc.appleTes) expected -= 1;  // no geometry stage
    EXPECT_EQ(stages, expected) << desc.name;
    program.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(
    OptionSets, CatalogueTest,
    testing::Values(OptionSet{"plain", 0, 0, 0, 0, 0, false},
                    OptionSet{"all fields degree 10", 1, 1, 1, 10, 10, false},
                    OptionSet{"apple plain", 0, 0, 0, 0, 0, true},
                    OptionSet{"apple all fields degree 6", 1, 1, 1, 6, 3, true}),
    [](const testing::TestParamInfo<OptionSet>& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// --- straight triangles ---------------------------------------------------------------------

// Expanded layout: position and the corner's (u, v) = (1,0), (0,1), (0,0).
std::vector<float> expandedTriangle(double ax, double ay, double bx, double by, double cx,
                                    double cy) {
  return {(float)ax, (float)ay, 0.f, 1.f, 0.f, (float)bx, (float)by, 0.f, 0.f, 1.f,
          (float)cx, (float)cy, 0.f, 0.f, 0.f};
}

TEST_F(ShaderTest, StraightTriangleShowsItsReferenceColourInsideAndBackgroundOutside) {
  GLSLProgram program = build("P1TriSha", windowOptions());
  makeVertexArray(expandedTriangle(-0.8, -0.8, 0.8, -0.8, 0.0, 0.8), {3, 2});
  bindRefColors(program, 0, 1, 1.0f, 0.5f, 0.25f, 1.0f);
  bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
  program.setUniform("UsePhong", 3);  // unlit
  clear(0.f, 0.f, 0.f);
  gl->glDrawArrays(GL_TRIANGLES, 0, 3);
  const int cy = px(-0.8 / 3.0);  // centroid (0, -0.2667)
  auto inside = pixel(px(0.0), cy);
  EXPECT_EQ(inside[0], 255);
  EXPECT_NEAR(inside[1], 128, 1);
  EXPECT_NEAR(inside[2], 64, 1);
  for (auto p : {pixel(px(-0.9), px(0.5)), pixel(px(0.6), px(0.6)), pixel(px(0.0), px(-0.9))}) {
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
  }
}

TEST_F(ShaderTest, UsualShadingHalvesAColourLitFromTheSide) {
  // Light at the eye (origin); the triangle lies in the plane z = 0 with normal +z, so the
  // light direction is perpendicular to the normal and the usual model gives K * 0.5.
  GLSLProgram program = build("P1TriSha", windowOptions());
  program.setUniform("Light.Position", 0.f, 0.f, 0.f, 0.f);
  makeVertexArray(expandedTriangle(-0.8, -0.8, 0.8, -0.8, 0.0, 0.8), {3, 2});
  bindRefColors(program, 0, 1, 1.0f, 1.0f, 1.0f, 1.0f);
  bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
  program.setUniform("UsePhong", 0);
  clear(0.f, 0.f, 0.f);
  gl->glDrawArrays(GL_TRIANGLES, 0, 3);
  EXPECT_NEAR(gray(px(0.0), px(-0.27)), 128, 1);
}

TEST_F(ShaderTest, PickingPassWritesBasePlusElementAsColour) {
  GLSLProgram program = build("P1TriSha", windowOptions());
  // Two triangles: element 1 on the right.
  std::vector<float> data = expandedTriangle(-0.9, -0.5, -0.1, -0.5, -0.5, 0.5);
  std::vector<float> right = expandedTriangle(0.1, -0.5, 0.9, -0.5, 0.5, 0.5);
  data.insert(data.end(), right.begin(), right.end());
  makeVertexArray(data, {3, 2});
  bindRefColors(program, 0, 2, 0.3f, 0.3f, 0.3f, 1.0f);
  bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f, 0.f, 0.f, 1.f});
  program.setUniform("Picking", true);
  const int base = 70000;  // 1 * 65536 + 17 * 256 + 112
  program.setUniform("BasePicking", base);
  clear(0.f, 0.f, 0.f);
  gl->glDrawArrays(GL_TRIANGLES, 0, 6);
  auto decode = [](std::array<int, 4> p) {
    return (unsigned)p[2] + 256u * (unsigned)p[1] + 65536u * (unsigned)p[0] +
           16777216u * (unsigned)p[3];
  };
  auto left = pixel(px(-0.5), px(-0.2));
  EXPECT_EQ(left[0], 1);
  EXPECT_EQ(left[1], 17);
  EXPECT_EQ(left[2], 112);
  EXPECT_EQ(left[3], 0);
  EXPECT_EQ(decode(left), 70000u);
  EXPECT_EQ(decode(pixel(px(0.5), px(-0.2))), 70001u);
}

TEST_F(ShaderTest, HiddenElementIsNeitherDrawnNorPickable) {
  GLSLProgram program = build("P1TriSha", windowOptions());
  makeVertexArray(expandedTriangle(-0.8, -0.8, 0.8, -0.8, 0.0, 0.8), {3, 2});
  bindRefColors(program, 0, 1, 1.0f, 1.0f, 1.0f, 0.0f);
  bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
  for (bool picking : {false, true}) {
    program.setUniform("Picking", picking);
    program.setUniform("BasePicking", 5);
    clear(0.f, 0.f, 0.f);
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
    auto p = pixel(px(0.0), px(-0.27));
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << picking;
  }
}

// A degree-2 field that is 0 at the vertices and 1 at the mid-edge nodes is
// f = 4 (uv + vw + wu): 4/3 at the centroid, where linear interpolation of the nodal values
// would give 2/3. Its Bezier control values are 0 at the vertices and 2 on the edges.
// Palette levels 0, 1/3, 2/3, 1, 4/3 with grayscale map f to the gray level 1 - 3f/4.
TEST_F(ShaderTest, QuadraticFieldOnStraightTriangleIsDarkestAtCentroid) {
  GLSLProgram program = build("P1TriSha", windowOptions(1, 2));
  const double A[2] = {-0.9, -0.9}, B[2] = {0.9, -0.9}, C[2] = {0.0, 0.9};
  makeVertexArray(expandedTriangle(A[0], A[1], B[0], B[1], C[0], C[1]), {3, 2});
  bindRefColors(program, 0, 1, 1.f, 1.f, 1.f, 1.f);
  bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
  bindFloatTexture(program, "tex", 2, {0.f, 0.f, 0.f, 2.f, 2.f, 2.f});
  bindColormap(program, 3, grayscale);
  float palette[5] = {0.f, 1.f / 3.f, 2.f / 3.f, 1.f, 4.f / 3.f};
  program.setUniform("Palette", 5, palette);
  program.setUniform("solDeg", 2);
  program.setUniform("SolOn", 1);
  program.setUniform("UsePhong", 3);
  clear(1.f, 0.f, 0.f);
  gl->glDrawArrays(GL_TRIANGLES, 0, 3);

  // Pixel centres inside the triangle, with barycentric coordinates computed here.
  const double det = (B[0] - A[0]) * (C[1] - A[1]) - (C[0] - A[0]) * (B[1] - A[1]);
  int checked = 0;
  for (int y = 20; y < kSize; y += 17)
    for (int x = 20; x < kSize; x += 17) {
      const double X = (x + 0.5) / kSize * 2 - 1, Y = (y + 0.5) / kSize * 2 - 1;
      const double v = ((X - A[0]) * (C[1] - A[1]) - (C[0] - A[0]) * (Y - A[1])) / det;  // weight of B
      const double w = ((B[0] - A[0]) * (Y - A[1]) - (X - A[0]) * (B[1] - A[1])) / det;  // of C
      const double u = 1 - v - w;
      if (u < 0.02 || v < 0.02 || w < 0.02) continue;
      const double f = 4 * (u * v + v * w + w * u);
      EXPECT_NEAR(gray(x, y), 255 * (1 - 0.75 * f), 2.0) << x << "," << y;
      checked++;
    }
  EXPECT_GT(checked, 20);
  // Near the centroid the field reaches 4/3, the end of the palette: black.
  EXPECT_LE(gray(px(0.0), px(-0.3)), 2);
}

TEST_F(ShaderTest, FieldDegreeAboveTheCompiledOnesEvaluatesToZero) {
  // Compiled for degree 2 at most: a degree-5 field has no evaluator and shows the colour
  // of 0, white in grayscale.
  GLSLProgram program = build("P1TriSha", windowOptions(1, 2));
  makeVertexArray(expandedTriangle(-0.8, -0.8, 0.8, -0.8, 0.0, 0.8), {3, 2});
  bindRefColors(program, 0, 1, 1.f, 1.f, 1.f, 1.f);
  bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
  bindFloatTexture(program, "tex", 2, std::vector<float>(21, 1.0f));
  bindColormap(program, 3, grayscale);
  float palette[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
  program.setUniform("Palette", 5, palette);
  program.setUniform("solDeg", 5);
  program.setUniform("SolOn", 1);
  program.setUniform("UsePhong", 3);
  clear(1.f, 0.f, 0.f);
  gl->glDrawArrays(GL_TRIANGLES, 0, 3);
  EXPECT_EQ(gray(px(0.0), px(-0.27)), 255);
  EXPECT_EQ(pixel(px(0.0), px(-0.27))[1], 255);
}

// --- curved triangles through the tessellation stages --------------------------------------

// Patch of a degree-2 triangle: V0, V1, V2, then the Bezier control points of sides 0-1, 1-2,
// 2-0.
std::vector<float> p2Patch(const double v[6][2]) {
  std::vector<float> out;
  for (int i = 0; i < 6; i++) out.insert(out.end(), {(float)v[i][0], (float)v[i][1], 0.f});
  return out;
}

TEST_F(ShaderTest, BulgedQuadraticTriangleCoversPixelsOutsideItsChord) {
  // Side 0-1 from (-0.6, -0.6) to (0.6, -0.6) with its mid-edge node at (0, -0.9): the Bezier
  // control point is 2 * (0, -0.9) - (0, -0.6) = (0, -1.2), the curve passes through
  // (0, -0.9). The pixel at (0, -0.75) lies outside the straight triangle and inside the
  // curved one.
  const double flat[6][2] = {{-0.6, -0.6}, {0.6, -0.6}, {0.0, 0.6},
                             {0.0, -0.6},  {0.3, 0.0},  {-0.3, 0.0}};
  const double bulged[6][2] = {{-0.6, -0.6}, {0.6, -0.6}, {0.0, 0.6},
                               {0.0, -1.2},  {0.3, 0.0},  {-0.3, 0.0}};
  for (int curved = 0; curved < 2; curved++) {
    GLSLProgram program = build("P2TriSha", windowOptions());
    program.setUniform("tess_level", 4);
    program.setUniform("UsePhong", 3);
    makeVertexArray(p2Patch(curved ? bulged : flat), {3});
    bindRefColors(program, 0, 1, 0.f, 1.f, 0.f, 1.f);
    gl->glPatchParameteri(GL_PATCH_VERTICES, 6);
    clear(0.f, 0.f, 0.f);
    gl->glDrawArrays(GL_PATCHES, 0, 6);
    const auto outside = pixel(px(0.0), px(-0.75));
    EXPECT_EQ(outside[1], curved ? 255 : 0) << curved;
    EXPECT_EQ(pixel(px(0.0), px(0.0))[1], 255) << curved;     // inside both
    EXPECT_EQ(pixel(px(0.0), px(-0.95))[1], 0) << curved;     // beyond the curve
    program.reset();
  }
}

struct TessCase {
  const char* what;
  double v[6][2];
  int level;
  long expected;  // triangles generated, counted by hand from the level rules
};

TEST_F(ShaderTest, TessellationLevelsFollowTheDeviationOfTheControlPoints) {
  // Uniform level n on a triangle: rings of 3 (m + m - 2) triangles for m = n, n - 2, ...,
  // and one centre triangle for odd n. Levels (1, 1, 11) with inner 11: the outer ring has
  // (1 + 9) + (1 + 9) + (11 + 9) = 40 triangles, the inner triangle of 9 segments
  // 48 + 36 + 24 + 12 + 1 = 121: 161.
  const TessCase cases[] = {
      {"straight sides", {{0, 0}, {1, 0}, {0, 1}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}, 4, 1},
      {"level 0", {{0, 0}, {1, 0}, {0, 1}, {0.5, -0.52}, {0.5, 0.5}, {0, 0.5}}, 0, 1},
      {"one side off by 0.52", {{0, 0}, {1, 0}, {0, 1}, {0.5, -0.52}, {0.5, 0.5}, {0, 0.5}}, 4,
       161},
      {"every side clamped to 32",
       {{0, 0}, {1, 0}, {0, 1}, {0.5, -1.7}, {2.2, 2.2}, {-1.7, 0.5}}, 4, 1536},
      // Side 1-2 off by 1.53 times its length: level 1 + int(30.6) = 31, the others 32.
      // Outer ring (31 + 30) + 2 (32 + 30) = 185 instead of 186.
      {"one side at 31", {{0, 0}, {1, 0}, {0, 1}, {0.5, -1.7}, {2.03, 2.03}, {-1.7, 0.5}}, 4, 1535},
  };
  GLSLProgram program = build("P2TriSha", windowOptions());
  GLuint query = 0;
  gl->glGenQueries(1, &query);
  for (const TessCase& c : cases) {
    program.setUniform("tess_level", c.level);
    makeVertexArray(p2Patch(c.v), {3});
    gl->glPatchParameteri(GL_PATCH_VERTICES, 6);
    gl->glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    gl->glDrawArrays(GL_PATCHES, 0, 6);
    gl->glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    gl->glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    EXPECT_EQ((long)count, c.expected) << c.what;
  }
  gl->glDeleteQueries(1, &query);
}

// --- quadrilaterals ---------------------------------------------------------------------------

// A straight square drawn as a bilinear patch with a degree-2 field whose only non-zero
// control value is the centre's: f = 4 u(1-u) v(1-v), 1/4 at the centre. Palette levels
// 0, 1/16, 1/8, 3/16, 1/4 with grayscale give the gray level 1 - 4f.
TEST_F(ShaderTest, StraightQuadrilateralShowsCurvedTensorProductField) {
  GLSLProgram program = build("Q1QuaSha", windowOptions(1, 2));
  program.setUniform("tess_level", 4);
  program.setUniform("SolOn", 1);
  program.setUniform("UsePhong", 3);
  makeVertexArray({-0.8f, -0.8f, 0.f, 0.8f, -0.8f, 0.f, 0.8f, 0.8f, 0.f, -0.8f, 0.8f, 0.f}, {3});
  bindRefColors(program, 0, 1, 1.f, 1.f, 1.f, 1.f);
  std::vector<float> control(9, 0.f);
  control[8] = 1.f;  // node (1, 1), the last of the degree-2 order
  bindFloatTexture(program, "tex", 1, control);
  bindColormap(program, 2, grayscale);
  float palette[5] = {0.f, 0.0625f, 0.125f, 0.1875f, 0.25f};
  program.setUniform("Palette", 5, palette);
  program.setUniform("solDeg", 2);
  gl->glPatchParameteri(GL_PATCH_VERTICES, 4);
  clear(1.f, 0.f, 0.f);
  gl->glDrawArrays(GL_PATCHES, 0, 4);
  int checked = 0;
  for (int y = 25; y < kSize - 20; y += 15)
    for (int x = 25; x < kSize - 20; x += 15) {
      const double u = ((x + 0.5) / kSize * 2 - 1 + 0.8) / 1.6;
      const double v = ((y + 0.5) / kSize * 2 - 1 + 0.8) / 1.6;
      const double f = 4 * u * (1 - u) * v * (1 - v);
      EXPECT_NEAR(gray(x, y), 255 * (1 - 4 * f), 2.0) << x << "," << y;
      checked++;
    }
  EXPECT_GT(checked, 50);
}

// --- edges and points -----------------------------------------------------------------------

void setLineView(GLSLProgram& program, int size) {
  QMatrix4x4 viewport;
  viewport.scale(size / 2.f, size / 2.f, 1.f);
  program.setUniform("ViewportMatrix", viewport);
  program.setUniform("WIN_SCALE", QVector2D(size / 2.f, size / 2.f));
  program.setUniform("THICKNESS", 2.0f);
}

TEST_F(ShaderTest, CurvedEdgeIsDrawnAlongItsCurveNotItsChord) {
  // A = (-0.8, 0), B = (0.8, 0), control point C = (0, 0.8): the curve's middle is
  // (A + B) / 4 + C / 2 = (0, 0.4).
  GLSLProgram program = build("P2EdgSha", windowOptions());
  setLineView(program, kSize);
  program.setUniform("tess_level", 4);
  makeVertexArray({-0.8f, 0.f, 0.f, 0.8f, 0.f, 0.f, 0.f, 0.8f, 0.f}, {3});
  bindRefColors(program, 0, 1, 1.f, 1.f, 0.f, 1.f);
  gl->glPatchParameteri(GL_PATCH_VERTICES, 3);
  clear(0.f, 0.f, 0.f);
  gl->glDrawArrays(GL_PATCHES, 0, 3);
  EXPECT_EQ(pixel(px(0.0), px(0.4))[0], 255);
  EXPECT_EQ(pixel(px(0.0), px(0.0))[0], 0);
  // The quarter point: u = 3/4 gives 9/16 A + 6/16 C + 1/16 B = (-0.4, 0.3).
  EXPECT_EQ(pixel(px(-0.4), px(0.3))[0], 255);
}

TEST_F(ShaderTest, HighlightedStraightEdgeIsFiveTimesWider) {
  GLSLProgram program = build("EdgSha", windowOptions());
  setLineView(program, kSize);
  // Two horizontal edges: segment 0 at y = -0.5, segment 1 at y = 0.5.
  makeVertexArray({-0.8f, -0.5f, 0.f, 0.8f, -0.5f, 0.f, -0.8f, 0.5f, 0.f, 0.8f, 0.5f, 0.f}, {3});
  bindRefColors(program, 0, 2, 1.f, 1.f, 1.f, 1.f);
  program.setUniform("NbrHighLight", 1);
  program.setUniform("IdHighlight", 1, std::vector<int>{1});
  clear(0.f, 0.f, 0.f);
  gl->glDrawArrays(GL_LINES, 0, 4);
  // Half width 2 pixels normally, 10 pixels when highlighted (in cyan).
  const int y0 = px(-0.5), y1 = px(0.5), x = px(0.0);
  EXPECT_EQ(pixel(x, y0 + 6)[0], 0);
  EXPECT_EQ(pixel(x, y0)[0], 255);
  const auto wide = pixel(x, y1 + 6);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[1], 255);
  EXPECT_EQ(wide[2], 255);
}

TEST_F(ShaderTest, PointsAreSquaresAndDiscsWithSphereOption) {
  for (const char* name : {"PntSha", "ScnSha"}) {
    GLSLProgram program = build(name, windowOptions());
    gl->glEnable(GL_PROGRAM_POINT_SIZE);
    program.setUniform("PointSize", 8.0f);
    program.setUniform("Material.Kd", 1.f, 1.f, 1.f);
    // The point sits on a pixel corner so that its 8x8 square covers whole pixels.
    const float c = (float)(2.0 * 100 / kSize - 1.0);
    makeVertexArray({c, c, 0.f}, {3});
    clear(0.f, 0.f, 0.f);
    gl->glDrawArrays(GL_POINTS, 0, 1);
    int lit = 0;
    for (int y = 90; y < 110; y++)
      for (int x = 90; x < 110; x++) lit += pixel(x, y)[0] > 0;
    const bool disc = std::string(name) == "ScnSha";
    if (disc) {
      EXPECT_LT(lit, 64) << name;
      EXPECT_EQ(pixel(96, 96)[0], 0) << name;  // a corner of the square
      EXPECT_EQ(pixel(100, 100)[0], 255) << name;
    } else {
      EXPECT_EQ(lit, 64) << name;
    }
    program.reset();
  }
}

}  // namespace

namespace {

// Two patches with different reference colours: every fragment must read the colour of its
// own patch, in the geometry variant and in the variant without geometry stage.
TEST_F(ShaderTest, EachCurvedPatchReadsItsOwnElementData) {
  for (bool apple : {false, true}) {
    GLSLProgram program = build("P2TriSha", windowOptions(0, 0, apple));
    program.setUniform("tess_level", 4);
    program.setUniform("UsePhong", 3);
    // Left and right triangles, each with a bulged first side so that it is subdivided.
    std::vector<float> data;
    for (double dx : {-0.5, 0.5}) {
      const double v[6][2] = {{dx - 0.4, -0.4}, {dx + 0.4, -0.4}, {dx, 0.4},
                              {dx, -0.8},       {dx + 0.2, 0.0},  {dx - 0.2, 0.0}};
      std::vector<float> patch = p2Patch(v);
      data.insert(data.end(), patch.begin(), patch.end());
    }
    makeVertexArray(data, {3});
    bindFloatTexture(program, "texref", 0, {1.f, 0.f, 0.f, 1.f, 0.f, 0.f, 1.f, 1.f});
    gl->glPatchParameteri(GL_PATCH_VERTICES, 6);
    clear(0.f, 0.f, 0.f);
    gl->glDrawArrays(GL_PATCHES, 0, 12);
    const auto left = pixel(px(-0.5), px(-0.2)), right = pixel(px(0.5), px(-0.2));
    EXPECT_EQ(left[0], 255) << apple;
    EXPECT_EQ(left[2], 0) << apple;
    EXPECT_EQ(right[0], 0) << apple;
    EXPECT_EQ(right[2], 255) << apple;
    program.reset();
  }
}

}  // namespace

namespace {

// The display switches of the face stage on one right triangle, V0 (-0.8, -0.8),
// V1 (0.8, -0.8), V2 (-0.8, 0.8), white reference colour, unlit, with the linear field
// x = u (the weight of V0) shown in grayscale over the levels 0, 1/4, 1/2, 3/4, 1: the gray
// level of a value x is 1 - x. Probes sit on the row Y = -0.5 at X = -0.8 + 1.6 v, far from
// isolines unless the case aims at one.
class FaceSwitchTest : public ShaderTest {
 protected:
  void SetUp() override {
    ShaderTest::SetUp();
    program = build("P1TriSha", windowOptions(1, 1));
    makeVertexArray(expandedTriangle(-0.8, -0.8, 0.8, -0.8, -0.8, 0.8), {3, 2});
    bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
    bindFloatTexture(program, "tex", 2, {1.f, 0.f, 0.f});
    bindColormap(program, 3, grayscale);
    float palette[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
    program.setUniform("Palette", 5, palette);
    program.setUniform("solDeg", 1);
    program.setUniform("nbrIso", 1);
    program.setUniform("UsePhong", 3);
    program.setUniform("Line.Width", 1.5f);
    program.setUniform("Line.Color", 0.f, 0.f, 0.f, 1.f);
  }
  void TearDown() override {
    program.reset();
    ShaderTest::TearDown();
  }
  void draw(float refR, float refG, float refB, float refA) {
    bindRefColors(program, 0, 1, refR, refG, refB, refA);
    clear(1.f, 0.f, 1.f);  // magenta: a discarded fragment shows it
    gl->glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  // Pixel whose centre has field value u on the row Y = -0.5 (w = 0.1875).
  std::array<int, 4> atValue(double u) {
    const double v = 1 - 0.1875 - u;
    return pixel(px(-0.8 + 1.6 * v), px(-0.5));
  }
  static bool isBackground(const std::array<int, 4>& p) {
    return p[0] == 255 && p[1] == 0 && p[2] == 255;
  }
  GLSLProgram program;
};

TEST_F(FaceSwitchTest, FieldColoursFollowTheLinearPaletteMapping) {
  program.setUniform("SolOn", 1);
  draw(1, 1, 1, 1);
  for (double u : {0.1, 0.3, 0.55, 0.7}) EXPECT_NEAR(atValue(u)[0], 255 * (1 - u), 2.5) << u;
}

TEST_F(FaceSwitchTest, FilledBandsTakeTheColourOfTheNearestLevel) {
  program.setUniform("SolOn", 2);
  draw(1, 1, 1, 1);
  // Levels every 1/4 (one isoline per interval): 0.3 and 0.36 are nearest to 0.25, 0.4 to 0.5.
  EXPECT_NEAR(atValue(0.3)[0], 255 * 0.75, 1.5);
  EXPECT_NEAR(atValue(0.36)[0], 255 * 0.75, 1.5);
  EXPECT_NEAR(atValue(0.4)[0], 255 * 0.5, 1.5);
}

TEST_F(FaceSwitchTest, RegularIsolinesLieHalfwayBetweenTheLevels) {
  // Regular isolines mark where the filled bands change colour: halfway between two levels
  // (0.375 between 0.25 and 0.5 with one isoline per interval), not on the levels.
  program.setUniform("SolOn", 1);
  program.setUniform("IsoOn", 2);
  program.setUniform("IsoSiz", 1.0f);
  draw(1, 1, 1, 1);
  // The field changes by 1/80 per pixel: the line value lies at most half a pixel from some
  // pixel centre, where the weight of the field colour is at most smoothstep(0, 2, 0.5).
  const int x0 = px(-0.8 + 1.6 * (1 - 0.1875 - 0.375));
  int darkest = 255;
  for (int x = x0 - 1; x <= x0 + 1; x++) darkest = std::min(darkest, pixel(x, px(-0.5))[0]);
  EXPECT_LT(darkest, 40);
  EXPECT_NEAR(atValue(0.5)[0], 255 * 0.5, 2.5);  // on a level: the field colour
}

TEST_F(FaceSwitchTest, UserIsolinesReplaceTheRegularOnes) {
  program.setUniform("SolOn", 1);
  program.setUniform("IsoOn", 2);
  program.setUniform("IsoSiz", 1.0f);
  float iso[2] = {0.6f, 0.05f};
  program.setUniform("NbrUsrIso", 2);
  program.setUniform("UsrIso", 2, iso);
  draw(1, 1, 1, 1);
  EXPECT_NEAR(atValue(0.5)[0], 255 * 0.5, 2.5);  // a regular level, no line any more
  int darkest = 255;
  const int x0 = px(-0.8 + 1.6 * (1 - 0.1875 - 0.6));
  for (int x = x0 - 1; x <= x0 + 1; x++) darkest = std::min(darkest, pixel(x, px(-0.5))[0]);
  EXPECT_LT(darkest, 40);
}

TEST_F(FaceSwitchTest, CutOffBelowDiscardsLowValuesOnVolumeFacesOnly) {
  program.setUniform("SolOn", 1);
  program.setUniform("CutoffBelowOn", true);
  program.setUniform("CutoffBelowVal", 0.5f);
  program.setUniform("VolSurf", true);
  draw(1, 1, 1, 1);
  EXPECT_TRUE(isBackground(atValue(0.3)));
  EXPECT_NEAR(atValue(0.7)[0], 255 * 0.3, 2.5);
  program.setUniform("VolSurf", false);
  draw(1, 1, 1, 1);
  EXPECT_NEAR(atValue(0.3)[0], 255 * 0.7, 2.5);
}

struct SwitchCase {
  const char* what;
  std::vector<const char*> on;  // bool switches turned on
  float ref[4];                 // reference colour and opacity of the element
  bool discarded;
  int rgba[4];                  // expected at the probe when drawn
};

TEST_F(FaceSwitchTest, SwitchesDecideDiscardHighlightTintAndOpacity) {
  const SwitchCase cases[] = {
      {"plain", {}, {1, 1, 1, 1}, false, {255, 255, 255, 255}},
      {"hidden element", {}, {1, 1, 1, 0}, true, {}},
      {"hide surfaces", {"HideSurfOn"}, {1, 1, 1, 1}, true, {}},
      {"hide volumes, surface object", {"HideVolOn"}, {1, 1, 1, 1}, false, {255, 255, 255, 255}},
      {"hide volumes, volume object", {"HideVolOn", "VolSurf"}, {1, 1, 1, 1}, true, {}},
      {"only picked, not picked", {"DiscardUnPicked"}, {1, 1, 1, 1}, true, {}},
      {"only picked, picked", {"DiscardUnPicked"}, {0, 1, 1, 1}, false, {0, 255, 255, 255}},
      {"highlight", {"HighLightAll"}, {1, 1, 1, 1}, false, {0, 255, 255, 255}},
      {"orientation check, face seen from its front", {"CheckInOut"}, {1, 1, 1, 1}, false,
       {255, 255, 255, 255}},
      {"transparency", {"TransOn"}, {1, 1, 1, 0.4f}, false, {255, 255, 255, 102}},
      {"picked stays opaque", {"TransOn"}, {0, 1, 1, 0.4f}, false, {0, 255, 255, 255}},
  };
  const char* all[] = {"HideSurfOn", "HideVolOn", "VolSurf", "DiscardUnPicked", "HighLightAll",
                       "CheckInOut", "TransOn"};
  for (const SwitchCase& c : cases) {
    for (const char* name : all) program.setUniform(name, false);
    for (const char* name : c.on) program.setUniform(name, true);
    draw(c.ref[0], c.ref[1], c.ref[2], c.ref[3]);
    const auto p = atValue(0.4);
    if (c.discarded) {
      EXPECT_TRUE(isBackground(p)) << c.what;
      continue;
    }
    for (int k = 0; k < 4; k++) EXPECT_NEAR(p[k], c.rgba[k], 1) << c.what << " channel " << k;
  }
}

// The triangle turns counter-clockwise on screen: seen from its front it keeps its colour
// under the orientation check; with clockwise declared the front, the same triangle is seen
// from its back and takes 70 % red.
TEST_F(FaceSwitchTest, OrientationCheckTintsOnlyFacesSeenFromTheirBack) {
  program.setUniform("CheckInOut", true);
  const struct {
    GLenum front;
    int rgb[3];
  } cases[] = {{GL_CCW, {255, 255, 255}}, {GL_CW, {255, 77, 77}}};
  for (const auto& c : cases) {
    gl->glFrontFace(c.front);
    draw(1, 1, 1, 1);
    const auto p = atValue(0.4);
    for (int k = 0; k < 3; k++)
      EXPECT_NEAR(p[k], c.rgb[k], 1) << (c.front == GL_CW ? "back" : "front");
  }
  gl->glFrontFace(GL_CCW);
}

TEST_F(FaceSwitchTest, WireframeDrawsTheElementEdgesOnly) {
  program.setUniform("LineOn", true);
  program.setUniform("LineSurfOn", true);
  draw(1, 1, 1, 1);
  // The bottom edge Y = -0.8 is the lower border of pixel row 20: its centre lies half a
  // pixel from the edge (line colour), row 26 six and a half pixels away (face colour).
  EXPECT_LT(pixel(px(0.0), 20)[0], 60);
  EXPECT_EQ(pixel(px(0.0), 26)[0], 255);
  // Lines on surface faces need LineSurfOn.
  program.setUniform("LineSurfOn", false);
  draw(1, 1, 1, 1);
  EXPECT_EQ(pixel(px(0.0), 20)[0], 255);
}

}  // namespace

namespace {

// A degree-1 quadrilateral (0,0,0), (1,0,0), (1,1,h), (0,1,0): twist h / sqrt(2 + h^2), warp h.
// With h = 0.32 and level 4: lev(twist 0.2207) = 1 + int(4.41) = 5, lev(warp 0.32) =
// 1 + int(6.4) = 7 (values kept clear of the integer steps of the level function).
// Outer 1 and inner 5: a 3 x 3 inner grid (18 triangles) and a ring of 4 (1 + 3) = 16: 34.
// All levels 7 once a field is shown: a 7 x 7 grid of 98 triangles.
TEST_F(ShaderTest, BilinearPatchLevelsFollowTwistAndWarp) {
  const struct {
    const char* what;
    float h;
    int solOn;
    GLuint expected;
  } cases[] = {
      {"flat square", 0.f, 0, 2},
      {"flat square with field", 0.f, 1, 2},
      {"non-planar", 0.32f, 0, 34},
      {"non-planar with field", 0.32f, 1, 98},
  };
  GLSLProgram program = build("Q1QuaSha", windowOptions());
  program.setUniform("tess_level", 4);
  GLuint query = 0;
  gl->glGenQueries(1, &query);
  for (const auto& c : cases) {
    program.setUniform("SolOn", c.solOn);
    makeVertexArray({0, 0, 0, 1, 0, 0, 1, 1, c.h, 0, 1, 0}, {3});
    gl->glPatchParameteri(GL_PATCH_VERTICES, 4);
    gl->glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    gl->glDrawArrays(GL_PATCHES, 0, 4);
    gl->glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    gl->glGetQueryObjectuiv(query, GL_QUERY_RESULT, &count);
    EXPECT_EQ(count, c.expected) << c.what;
  }
  gl->glDeleteQueries(1, &query);
  program.reset();
}

// Quadrilateral faces: tinted blue by the orientation check when seen from their back (the
// counter-clockwise quadrilateral with clockwise declared the front), not from their front;
// and a highlighted object shows every element even when only picked ones are to be drawn.
TEST_F(ShaderTest, QuadrilateralSwitchesDifferFromTriangles) {
  GLSLProgram program = build("Q1QuaSha", windowOptions());
  program.setUniform("tess_level", 4);
  program.setUniform("UsePhong", 3);
  makeVertexArray({-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, 0.8f, 0.8f, 0, -0.8f, 0.8f, 0}, {3});
  bindRefColors(program, 0, 1, 1.f, 1.f, 1.f, 1.f);
  gl->glPatchParameteri(GL_PATCH_VERTICES, 4);
  const struct {
    const char* what;
    bool check, back, highlight, onlyPicked;
    int rgb[3];  // -1: discarded (background)
  } cases[] = {
      {"orientation check, back", true, true, false, false, {77, 77, 255}},
      {"orientation check, front", true, false, false, false, {255, 255, 255}},
      {"only picked", false, false, false, true, {-1, -1, -1}},
      {"highlight keeps unpicked", false, false, true, true, {0, 255, 255}},
  };
  for (const auto& c : cases) {
    gl->glFrontFace(c.back ? GL_CW : GL_CCW);
    program.setUniform("CheckInOut", c.check);
    program.setUniform("HighLightAll", c.highlight);
    program.setUniform("DiscardUnPicked", c.onlyPicked);
    clear(0.f, 0.f, 0.f);
    gl->glDrawArrays(GL_PATCHES, 0, 4);
    const auto p = pixel(px(0.1), px(0.2));
    for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], c.rgb[k] < 0 ? 0 : c.rgb[k], 1) << c.what;
  }
  gl->glFrontFace(GL_CCW);
  program.reset();
}

}  // namespace

namespace {

// Node lattice of a degree-d triangle in the program's node order, rebuilt here from the rule
// (vertices, side nodes in the direction of each side, then the interior recursively).
std::vector<std::array<int, 3>> triangleNodes(int d) {
  if (d < 0) return {};
  if (d == 0) return {{0, 0, 0}};
  std::vector<std::array<int, 3>> n = {{d, 0, 0}, {0, d, 0}, {0, 0, d}};
  for (int m = 1; m < d; m++) n.push_back({d - m, m, 0});
  for (int m = 1; m < d; m++) n.push_back({0, d - m, m});
  for (int m = 1; m < d; m++) n.push_back({m, 0, d - m});
  for (auto in : triangleNodes(d - 3)) n.push_back({in[0] + 1, in[1] + 1, in[2] + 1});
  return n;
}

std::vector<std::array<int, 2>> quadNodes(int d) {
  if (d < 0) return {};
  if (d == 0) return {{0, 0}};
  std::vector<std::array<int, 2>> n = {{0, 0}, {d, 0}, {d, d}, {0, d}};
  for (int m = 1; m < d; m++) n.push_back({m, 0});
  for (int m = 1; m < d; m++) n.push_back({d, m});
  for (int m = 1; m < d; m++) n.push_back({d - m, d});
  for (int m = 1; m < d; m++) n.push_back({0, d - m});
  for (auto in : quadNodes(d - 2)) n.push_back({in[0] + 1, in[1] + 1});
  return n;
}

// A linear function raised to degree d has the control values of its lattice positions:
// (u + 2 v) / 3 (u, v the weights of vertices 0 and 1) has c(i, j, k) = (i + 2 j) / (3 d) on
// triangles, and on quadrilaterals (u + 2 v) / 3 has c(i, j) = (i + 2 j) / (3 d). Drawn in grayscale over the levels
// 0, 1/4, 1/2, 3/4, 1, the gray level is 1 minus the value: any node out of order or any
// wrong coefficient shows.
TEST_F(ShaderTest, HighDegreeFieldsReproduceLinearFunctions) {
  float palette[5] = {0.f, 0.25f, 0.5f, 0.75f, 1.f};
  {
    GLSLProgram program = build("P1TriSha", windowOptions(1, 10));
    makeVertexArray(expandedTriangle(-0.8, -0.8, 0.8, -0.8, -0.8, 0.8), {3, 2});
    bindRefColors(program, 0, 1, 1.f, 1.f, 1.f, 1.f);
    bindFloatTexture(program, "normal", 1, {0.f, 0.f, 1.f});
    bindColormap(program, 3, grayscale);
    program.setUniform("Palette", 5, palette);
    program.setUniform("SolOn", 1);
    program.setUniform("UsePhong", 3);
    for (int d = 3; d <= 10; d++) {
      std::vector<float> control;
      for (auto n : triangleNodes(d)) control.push_back((float)(n[0] + 2 * n[1]) / (float)(3 * d));
      bindFloatTexture(program, "tex", 2, control);
      program.setUniform("solDeg", d);
      clear(1.f, 0.f, 0.f);
      gl->glDrawArrays(GL_TRIANGLES, 0, 3);
      for (double X : {-0.6, -0.2, 0.3})
        for (double Y : {-0.7, -0.3}) {
          const int x = px(X), y = px(Y);
          const double v = ((x + 0.5) / kSize * 2 - 1 + 0.8) / 1.6;  // weight of V1
          const double w = ((y + 0.5) / kSize * 2 - 1 + 0.8) / 1.6;  // weight of V2
          if (v + w > 0.97) continue;
          EXPECT_NEAR(gray(x, y), 255 * (1 - (1 - v - w + 2 * v) / 3), 2.5) << "triangle degree " << d;
        }
    }
    program.reset();
  }
  {
    GLSLProgram program = build("Q1QuaSha", windowOptions(1, 10));
    program.setUniform("tess_level", 4);
    makeVertexArray({-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, 0.8f, 0.8f, 0, -0.8f, 0.8f, 0}, {3});
    bindRefColors(program, 0, 1, 1.f, 1.f, 1.f, 1.f);
    bindColormap(program, 2, grayscale);
    program.setUniform("Palette", 5, palette);
    program.setUniform("SolOn", 1);
    program.setUniform("UsePhong", 3);
    gl->glPatchParameteri(GL_PATCH_VERTICES, 4);
    for (int d = 3; d <= 10; d++) {
      std::vector<float> control;
      for (auto n : quadNodes(d)) control.push_back((float)(n[0] + 2 * n[1]) / (float)(3 * d));
      bindFloatTexture(program, "tex", 1, control);
      program.setUniform("solDeg", d);
      clear(1.f, 0.f, 0.f);
      gl->glDrawArrays(GL_PATCHES, 0, 4);
      for (double X : {-0.6, 0.0, 0.5})
        for (double Y : {-0.5, 0.1, 0.6}) {
          const int x = px(X), y = px(Y);
          const double u = ((x + 0.5) / kSize * 2 - 1 + 0.8) / 1.6;
          const double v = ((y + 0.5) / kSize * 2 - 1 + 0.8) / 1.6;
          EXPECT_NEAR(gray(x, y), 255 * (1 - (u + 2 * v) / 3), 2.5) << "quadrilateral degree " << d;
        }
    }
    program.reset();
  }
}

}  // namespace
