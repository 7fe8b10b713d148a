// Texts and places of the window labels (frame rate, axis letters, palette ticks, title,
// cut-plane equation), the screenshot name rules and the GL error names: pure functions and
// window state, no drawing. Expected texts and pixel positions are worked out by hand.
#include <gtest/gtest.h>

#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "scene/zubscenewindow.h"

namespace {

class LabelScene : public ZubSceneWindow {
 public:
  LabelScene() { resize(800, 600); }
  using ZubSceneWindow::crdValPal;
  using ZubSceneWindow::ithEltSol;
  using ZubSceneWindow::ithVerSol;
  using ZubSceneWindow::jacMode;
  using ZubSceneWindow::ren;
  using ZubSceneWindow::sol;
  using ZubSceneWindow::solExist;
  using ZubSceneWindow::trackBall;
  using ZubSceneWindow::valMode;
};

TEST(WindowLabels, PlaneEquationText) {
  struct Case {
    float a, b, c, d;
    const char* text;
  } cases[] = {
      {1, 0, 0, -3, "Eqn:  1.00x  - 3.00  = 0"},
      {0, 0, 0, 2.5f, "Eqn: 2.50  = 0"},
      {0, 0, 0, -2.5f, "Eqn: 2.50  = 0"},
      {0, -1, 2, 0, "Eqn:  - 1.00y  + 2.00z  = 0"},
      {0.5f, 0, 1e-13f, 1, "Eqn:  0.50x  + 1.00  = 0"},
      {-2, 0, 0, 0, "Eqn:  -  2.00x  = 0"},
      {1, 1, 1, 0.25f, "Eqn:  1.00x  + 1.00y  + 1.00z  + 0.25  = 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zubPlaneEquationText(c.a, c.b, c.c, c.d), c.text) << c.text;
}

TEST(WindowLabels, PaletteTickText) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {{0.000123456f, "0.00012346"}, {1234567.f, "1.2346e+06"}, {0.5f, "0.5"},
               {-3.f, "-3"}, {12345.67f, "12346"}, {0.f, "0"}};
  for (const Case& c : cases) EXPECT_EQ(zubPaletteTickText(c.v), c.text);
}

TEST(WindowLabels, TitleLine) {
  struct Case {
    const char* what;
    bool dispTime;
    double time;
    int iteration;
    int solOn, location;
    bool jacOn, valOn;
    int jacMode, valMode;
    const char* title;
  } cases[] = {
      {"time", true, 1.5, 0, 1, 1, false, false, 0, 0, "Time: 1.500E+00"},
      {"time and iteration", true, 1.5, 12, 1, 1, false, false, 0, 0,
       "Time: 1.500E+00    Iteration: 12"},
      {"time 0 shows the name", true, 0, 3, 1, 1, false, false, 0, 0, "pressure"},
      {"second field at elements", false, 0, 0, 1, 2, false, false, 0, 0, "density"},
      {"unknown location", false, 0, 0, 1, 0, false, false, 0, 0, " "},
      {"normalized jacobian", false, 0, 0, 0, 0, true, false, 1, 0, "Normalized Jacobian"},
      {"minimal jacobian", false, 0, 0, 0, 0, true, false, 2, 0, "Minimal Jacobian"},
      {"quality", false, 0, 0, 0, 0, false, true, 0, 1, "Quality"},
      {"values", false, 0, 0, 0, 0, false, true, 0, 3, "Values"},
  };
  for (const Case& c : cases) {
    LabelScene w;
    w.resetPaletteParameters(2, 2);
    w.setVerSolName(1, "pressure");
    w.setEltSolName(2, "density");
    w.ithVerSol = 1;
    w.ithEltSol = 2;
    w.setDispTime(c.dispTime);
    w.setSolTime(c.time, c.iteration);
    w.ren.SolOn = c.solOn;
    w.solExist = c.solOn != 0;  // the field cases have their field
    w.setSolLocation(c.location);
    w.ren.JacOn = c.jacOn;
    w.ren.ValOn = c.valOn;
    w.jacMode = c.jacMode;
    w.valMode = c.valMode;
    EXPECT_EQ(w.titleText(), c.title) << c.what;
  }
  // The field display switched on over a scene without a field names the jacobian shown.
  {
    LabelScene w;
    w.ren.SolOn = 1;
    w.ren.IsoOn = 1;
    w.setSolLocation(1);
    w.ren.JacOn = true;
    w.jacMode = 2;
    EXPECT_EQ(w.titleText(), "Minimal Jacobian");
  }
  // No names yet, and a name past 511 characters is cut there.
  LabelScene w;
  w.ren.SolOn = 1;
  w.solExist = true;
  w.setSolLocation(1);
  EXPECT_EQ(w.titleText(), " ");
  w.resetPaletteParameters(1, 0);
  w.setVerSolName(1, std::string(700, 'n').c_str());
  EXPECT_EQ(w.titleText(), std::string(511, 'n'));
}

// Finds the label whose text is `text`; null when absent.
const ZubSceneWindow::WindowLabel* find(const QVector<ZubSceneWindow::WindowLabel>& l,
                                        const std::string& text) {
  for (const auto& x : l)
    if (x.text == text) return &x;
  return nullptr;
}

void expectPlace(const ZubSceneWindow::WindowLabel* l, float x, float y, float ax, float ay,
                 const char* what) {
  ASSERT_NE(l, nullptr) << what;
  EXPECT_NEAR(l->x, x, 1e-3) << what;
  EXPECT_NEAR(l->y, y, 1e-3) << what;
  EXPECT_EQ(l->anchorX, ax) << what;
  EXPECT_EQ(l->anchorY, ay) << what;
}

TEST(WindowLabels, FrameRateAxisLettersAndEquationPlaces) {
  LabelScene w;  // 800 x 600
  EXPECT_TRUE(w.windowLabels().isEmpty());
  w.setAnimateOn(true);
  w.ren.AxisOn = true;
  w.ren.ModelViewMatrix.setToIdentity();
  w.setuseCutPlane(true);
  w.trackBall.setCutPlane(QVector4D(1, 0, 0, -3));
  w.ren.TextOn = true;
  const auto labels = w.windowLabels();
  ASSERT_EQ(labels.size(), 5);
  // Fresh counter: 60 frames per second, centred on the bottom edge.
  expectPlace(find(labels, "FPS: 60.00"), 400, 594, 0.5f, 1.f, "frame rate");
  EXPECT_EQ(labels[0].font, Semibold);
  // Axis origin (0.9, -0.85), length 0.1: x at (0.97, -0.85), y at (0.9, -0.78), z on the
  // origin, in device units; pixels (nx + 1) * 400, (1 - ny) * 300.
  expectPlace(find(labels, "x"), 788, 555, 0.5f, 1.f, "x");
  expectPlace(find(labels, "y"), 760, 534, 0.5f, 1.f, "y");
  expectPlace(find(labels, "z"), 760, 555, 0.5f, 1.f, "z");
  EXPECT_EQ(find(labels, "x")->font, Regular);
  expectPlace(find(labels, "Eqn:  1.00x  - 3.00  = 0"), 792, 594, 0.f, 1.f, "equation");
  // Text off: the equation goes, the rest stays.
  w.ren.TextOn = false;
  EXPECT_EQ(w.windowLabels().size(), 4);
}

TEST(WindowLabels, PaletteTicksInARowOrAColumn) {
  LabelScene w;
  ZubDrawPalette pal;
  const float levels[5] = {-1, 0.5f, 2, 3.25f, 1234567};
  pal.setPaletteFromArray(levels);
  w.addPalette(&pal);
  w.ren.SolOn = 1;
  w.ren.PalOn = true;
  w.solExist = w.sol = true;
  w.initcrdPal();
  auto labels = w.windowLabels();
  // Default row: x -0.95, -0.5, 0, 0.5, 0.95 and y 0.775 give pixels (x/2 + 0.5) * 800 and
  // (1 - (0.3875 + 0.5)) * 600 = 67.5; anchors from 1 down to 0.
  const char* texts[5] = {"-1", "0.5", "2", "3.25", "1.2346e+06"};
  const float xs[5] = {20, 200, 400, 600, 780};
  for (int i = 0; i < 5; i++)
    expectPlace(find(labels, texts[i]), xs[i], 67.5f, (4 - i) / 4.f, 1.f, texts[i]);
  // A column on the right half: every label ends at its position.
  for (int i = 0; i < 5; i++) w.crdValPal[i][0] = 0.9f;
  labels = w.windowLabels();
  for (int i = 0; i < 5; i++) EXPECT_EQ(find(labels, texts[i])->anchorX, 0.f) << texts[i];
  // On the left half they start there.
  for (int i = 0; i < 5; i++) w.crdValPal[i][0] = -0.9f;
  labels = w.windowLabels();
  for (int i = 0; i < 5; i++) EXPECT_EQ(find(labels, texts[i])->anchorX, 1.f) << texts[i];
  // Palette bar off, or no field attached: no ticks, and no title without a field.
  w.ren.PalOn = false;
  EXPECT_EQ(find(w.windowLabels(), "2"), nullptr);
  w.ren.PalOn = true;
  w.ren.TextOn = true;
  w.solExist = w.sol = false;
  EXPECT_TRUE(w.windowLabels().isEmpty());
  w.removeObject(&pal);
}

// A row of five labels placed as in a view w x h (x at 2.5, 25, 50, 75 and 97.5 % of the
// width, baseline at 11.25 % of the height, anchors 1 to 0) beside the default bar (rows
// 2.5 % to 7.5 % of the height), fitted with the given text widths and a rise of 20 pixels.
// Expected places and scales worked out by hand from the gaps 1.5 (bar) and 6 (labels).
TEST(WindowLabels, PaletteRowKeepsClearOfItsBarAndOfItself) {
  using L = ZubSceneWindow::WindowLabel;
  struct Case {
    const char* what;
    float w, h, width;  // view, and the width of every label's text
    float scale, y;     // expected
  } cases[] = {
      // 800 x 600: 67.5 is below 45 + 1.5 + 20, and neighbours are far apart: as placed.
      {"default view", 800, 600, 50, 1.f, 67.5f},
      // 600 x 400: the baseline 45 would put the text's top into the bar (ending at 30).
      {"low view", 600, 400, 50, 1.f, 51.5f},
      // Texts 135 wide: the first two labels, 135 apart, must hold 135 + 135 / 4 = 168.75 of
      // text in 129 (135 less the gap); the middle pairs have 144 for 168.75.
      {"long texts", 600, 400, 135, 129.f / 168.75f, 30 + 1.5f + 20 * 129.f / 168.75f},
      // Texts 40 wide in a view 200 wide: pairs 45 apart hold 50 in 39.
      {"narrow view", 200, 600, 40, 39.f / 50.f, 67.5f},
  };
  for (const Case& c : cases) {
    L row[5];
    float widths[5];
    const float xs[5] = {0.025f, 0.25f, 0.5f, 0.75f, 0.975f};
    for (int i = 0; i < 5; i++) {
      row[i] = {"t", Semibold, xs[i] * c.w, 0.1125f * c.h, (4 - i) / 4.f, 1.f};
      widths[i] = c.width;
    }
    ZubSceneWindow::fitPaletteRow(row, 5, widths, 20, 0.025f * c.h, 0.075f * c.h, c.w);
    for (int i = 0; i < 5; i++) {
      EXPECT_NEAR(row[i].scale, c.scale, 1e-5) << c.what << " " << i;
      EXPECT_NEAR(row[i].y, c.y, 1e-3) << c.what << " " << i;
      EXPECT_NEAR(row[i].x, xs[i] * c.w, 1e-4) << c.what << " " << i;
    }
  }
  // A row above a bar in the lower half stands on it with the gap: 369.5 goes up to 368.5, 360
  // stays.
  for (float y : {369.5f, 360.f}) {
    L row[2] = {{"a", Semibold, 100, y, 1.f, 1.f}, {"b", Semibold, 300, y, 0.f, 1.f}};
    const float widths[2] = {20, 20};
    ZubSceneWindow::fitPaletteRow(row, 2, widths, 20, 370, 390, 400);
    EXPECT_NEAR(row[0].y, std::min(y, 368.5f), 1e-4);
    EXPECT_NEAR(row[1].y, std::min(y, 368.5f), 1e-4);
    EXPECT_EQ(row[0].scale, 1.f);
  }
  // A centred label 40 wide 10 from the left edge reaches 20 left of its place: half size.
  L one[1] = {{"c", Semibold, 10, 67.5f, 0.5f, 1.f}};
  const float width = 40;
  ZubSceneWindow::fitPaletteRow(one, 1, &width, 20, 15, 45, 800);
  EXPECT_NEAR(one[0].scale, 0.5f, 1e-6);
}

TEST(Screenshots, NameRules) {
  struct Case {
    const char* name;
    const char* path;
    ZubImageFormat format;
  } cases[] = {
      {"a.png", "a.png", ZubImageFormat::Png},
      {"a.PNG", "a.PNG", ZubImageFormat::Png},
      {"shot.Png", "shot.Png", ZubImageFormat::Png},
      {"x.BMP", "x.BMP", ZubImageFormat::Bmp},
      {"x.JPG", "x.JPG", ZubImageFormat::Jpg},
      {"x.JpEg", "x.JpEg", ZubImageFormat::Jpg},
      {"x.PNG.mesh", "x.PNG.mesh.jpg", ZubImageFormat::Jpg},
      {"frame.png.bak", "frame.png.bak.jpg", ZubImageFormat::Jpg},
      {"run.png.mesh", "run.png.mesh.jpg", ZubImageFormat::Jpg},
      {"v.png.state", "v.png.state.jpg", ZubImageFormat::Jpg},
      {"a.bmp.png", "a.bmp.png", ZubImageFormat::Png},
      {"a.jpg.bmp", "a.jpg.bmp", ZubImageFormat::Bmp},
      {"a.png.jpeg", "a.png.jpeg", ZubImageFormat::Jpg},
      {".png", ".png", ZubImageFormat::Png},
      {"png", "png.jpg", ZubImageFormat::Jpg},
      {"x.bmp", "x.bmp", ZubImageFormat::Bmp},
      {"x.jpeg", "x.jpeg", ZubImageFormat::Jpg},
      {"x.jpg", "x.jpg", ZubImageFormat::Jpg},
      {"x", "x.jpg", ZubImageFormat::Jpg},
      {"dir.bmp/x.png", "dir.bmp/x.png", ZubImageFormat::Png},
      {"dir.png/x", "dir.png/x.jpg", ZubImageFormat::Jpg},
      {nullptr, "screenshot_1700000000.jpg", ZubImageFormat::Jpg},
  };
  for (const Case& c : cases) {
    ZubImageFormat f;
    EXPECT_EQ(zubScreenshotPath(c.name, 1700000000L, &f), c.path) << c.path;
    EXPECT_EQ(f, c.format) << c.path;
  }
  // No length limit on a valid name.
  const std::string longName(3000, 'a');
  ZubImageFormat f;
  EXPECT_EQ(zubScreenshotPath(longName.c_str(), 0, &f), longName + ".jpg");
}

TEST(GLChecks, ErrorAndFramebufferStatusNames) {
  EXPECT_STREQ(zubGLErrorName(0x0500), "INVALID_ENUM");
  EXPECT_STREQ(zubGLErrorName(0x0501), "INVALID_VALUE");
  EXPECT_STREQ(zubGLErrorName(0x0502), "INVALID_OPERATION");
  EXPECT_STREQ(zubGLErrorName(0x0503), "");  // stack overflow has no name here
  EXPECT_STREQ(zubGLErrorName(0x0505), "OUT_OF_MEMORY");
  EXPECT_STREQ(zubGLErrorName(0x0506), "INVALID_FRAMEBUFFER_OPERATION");
  EXPECT_STREQ(zubFramebufferStatusName(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT),
               "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
  EXPECT_STREQ(zubFramebufferStatusName(GL_FRAMEBUFFER_UNSUPPORTED), "GL_FRAMEBUFFER_UNSUPPORTED");
  EXPECT_STREQ(zubFramebufferStatusName(GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE),
               "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE");
  EXPECT_STREQ(zubFramebufferStatusName(GL_FRAMEBUFFER_COMPLETE), "");
}

TEST(SceneGuards, NoHeightAndNoNumberCentre) {
  LabelScene w;
  w.resize(300, 0);
  w.setMatrices();
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) EXPECT_TRUE(std::isfinite(w.ren.ProjectionMatrix(r, c)));
  const double box[6] = {0, 2, 0, 2, 0, 2};
  w.updateScaling(box);
  const double good[3] = {1, 1, 1};
  w.center(good);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double bad[3] = {nan, 0.5, 0.5};
  w.center(bad);
  EXPECT_EQ(w.getSceneCenter()[0], 1.0);
  EXPECT_EQ(w.getSceneCenter()[1], 1.0);
  const QVector3D c = w.trackBall.getCenter();
  EXPECT_TRUE(std::isfinite(c.x()));
}

}  // namespace
