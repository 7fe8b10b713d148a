// The demonstration scenes built in this process on the test's display: what each holds, the
// box and centre of its view (computed by hand from the scene's nodes), the palette the fields
// leave alone, and the polygon drawn where its vertices are.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/windows.h"
#include "render/render.h"
#include "render/zubdrawpalette.h"
#include "viewer/zubmeshviewer.h"

namespace {

int drawnContainers(ZubMeshViewer *v) {
  int n = 0;
  for (const auto &byRef : v->getDrawObjects())
    for (ZubDrawObject *o : byRef)
      if (o->getRef() == -1) n++;
  return n;
}

TEST(DemoScenes, GalleryBoxesCentresAndPalette) {
  const struct {
    bool full;
    int containers, maxDeg;
    double box[6], centre[3];
  } cases[] = {
      {false, 14, 1, {-1, 5, 0, 4, -1.9, 1}, {2, 2, -0.45}},
      {true, 32, 10, {-1, 5, 0, 10, -3.5, 1}, {2, 5, -1.25}},
  };
  for (const auto &c : cases) {
    std::unique_ptr<ZubMeshViewer> v(windowDemo(c.full));
    ASSERT_TRUE(v->isOpenGLinitialised());
    EXPECT_EQ(drawnContainers(v.get()), c.containers);
    EXPECT_EQ(v->getMaxDegSol(), c.maxDeg);
    for (int k = 0; k < 6; k++) EXPECT_NEAR(v->getbbox()[k], c.box[k], 1e-12) << k;
    for (int k = 0; k < 3; k++) EXPECT_NEAR(v->getSceneCenter()[k], c.centre[k], 1e-12) << k;
    // The palette is forced: fields of any degree leave its levels at -1 to 1.
    const float *pal = v->getpal()->getPal();
    const float levels[5] = {-1, -0.5f, 0, 0.5f, 1};
    for (int k = 0; k < 5; k++) EXPECT_EQ(pal[k], levels[k]) << k;
  }
}

TEST(DemoScenes, PolygonIsDrawnFromAbove) {
  std::unique_ptr<ZubMeshViewer> v(windowPolygons());
  ASSERT_TRUE(v->isOpenGLinitialised());
  EXPECT_EQ(v->getDim(), 2);
  EXPECT_EQ(drawnContainers(v.get()), 1);
  const double box[6] = {0, 1.8, 0, 1.3, 0, 0}, centre[3] = {0.9, 0.65, 0};
  for (int k = 0; k < 6; k++) EXPECT_NEAR(v->getbbox()[k], box[k], 1e-12) << k;
  for (int k = 0; k < 3; k++) EXPECT_NEAR(v->getSceneCenter()[k], centre[k], 1e-12) << k;
  QTemporaryDir dir;
  const QString name = dir.filePath("poly.png");
  ASSERT_TRUE(v->performScreenShot(name.toUtf8().constData()));
  QImage picture(name);
  ASSERT_FALSE(picture.isNull());
  // Seen from above: the picture's covered extent is the box, x 0 to 1.8 and y 0 to 1.3 (y up).
  const QRgb background = picture.pixel(2, picture.height() - 3);
  int x0 = picture.width(), x1 = -1, y0 = picture.height(), y1 = -1;
  for (int y = 0; y < picture.height(); y++)
    for (int x = 0; x < picture.width(); x++)
      if (picture.pixel(x, y) != background)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  ASSERT_GT(x1, x0);
  EXPECT_NEAR((x1 - x0) / 1.8, (y1 - y0) / 1.3, 3) << "one scale in x and y";
  auto at = [&](double x, double y) {
    return picture.pixel((int)std::lround(x0 + (x1 - x0) * x / 1.8), (int)std::lround(y1 - (y1 - y0) * y / 1.3));
  };
  // Inside each of the three triangles, and outside the pentagon below its side (1,0)-(1.8,0.4)
  // and left of its side (0,0)-(0.15,1).
  for (const auto &p : {std::make_pair(0.3, 0.3), std::make_pair(0.9, 0.9), std::make_pair(1.4, 0.5)})
    EXPECT_NE(at(p.first, p.second), background) << p.first << " " << p.second;
  EXPECT_EQ(at(1.6, 0.1), background);
  EXPECT_EQ(at(0.03, 0.9), background);
}

}  // namespace
