// The demonstration scenes built in this process on the test's display: what each holds, the
// box and centre of its view (computed by hand from the scene's nodes), the palette the fields
// leave alone, the polygon drawn where its vertices are, and the field quadrilateral coloured by
// its field in a frame that rebuilds the reference colours as well as in a steady one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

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

// The frame drawn now, read back before any swap. With rebuild, every object makes its
// reference-colour texture anew in this frame, as in the first frame of a scene or after a
// geometry upload.
QImage frame(ZubMeshViewer *v, const QString &name, bool rebuild) {
  if (rebuild) v->releaseRefVao();
  v->renderNowNoSwap();
  if (!v->screenShot(name.toUtf8().constData())) return QImage();
  return QImage(name);
}

// Convex hull (counter-clockwise, no collinear points) of pixel positions.
std::vector<QPointF> hull(std::vector<QPointF> p) {
  std::sort(p.begin(), p.end(), [](const QPointF &a, const QPointF &b) {
    return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
  });
  auto cross = [](const QPointF &o, const QPointF &a, const QPointF &b) {
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
  };
  std::vector<QPointF> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); i++) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) k--;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; i--) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) k--;
    h[k++] = p[i - 1];
  }
  h.resize(k > 0 ? k - 1 : 0);
  return h;
}

// The corners of a convex quadrilateral drawn as a pixel region: the four hull points that span
// the largest area, in order around it.
std::array<QPointF, 4> quadCorners(const std::vector<QPointF> &region) {
  const std::vector<QPointF> h = hull(region);
  const size_t n = h.size();
  auto area = [&](size_t a, size_t b, size_t c, size_t d) {
    const QPointF q[4] = {h[a], h[b], h[c], h[d]};
    double s = 0;
    for (int i = 0; i < 4; i++)
      s += q[i].x() * q[(i + 1) % 4].y() - q[(i + 1) % 4].x() * q[i].y();
    return std::fabs(s);
  };
  std::array<size_t, 4> best = {0, 0, 0, 0};
  double most = -1;
  for (size_t a = 0; a < n; a++)
    for (size_t b = a + 1; b < n; b++)
      for (size_t c = b + 1; c < n; c++)
        for (size_t d = c + 1; d < n; d++)
          if (area(a, b, c, d) > most) {
            most = area(a, b, c, d);
            best = {a, b, c, d};
          }
  return {h[best[0]], h[best[1]], h[best[2]], h[best[3]]};
}

// The field value a pixel shows: the demonstration palette maps -1, -0.5, 0, 0.5, 1 to blue,
// cyan, green, yellow, red, and lighting scales the three channels alike, so the colour divided
// by its largest channel gives the place t (0 to 4) on the colormap and the value -1 + t / 2.
double valueOf(QRgb c) {
  const double m = std::max({qRed(c), qGreen(c), qBlue(c), 1});
  const double r = qRed(c) / m, g = qGreen(c) / m, b = qBlue(c) / m;
  double t;
  if (b >= g && b >= r)
    t = g;
  else if (g >= r)
    t = b > r ? 2 - b : 2 + r;
  else
    t = 4 - g;
  return -1 + t / 2;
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

// The quadrilateral at (5,0,1) (4,0,1) (4,1,1) (5,1,1) carries the degree-1 field with the
// values cos(pi r) at its corners, r the distance to the first corner: 1, -1, cos(pi sqrt 2), -1,
// interpolated bilinearly. A tenth of the way from each corner to the middle it is 0.63 at the
// first corner, -0.75 at the second and the fourth and -0.39 at the third; a field read as zeros
// is green (0) everywhere. The element is found on the picture as the pixels that change when it
// is hidden, its corners as those of that region; the first corner is the one with the highest
// value.
TEST(DemoScenes, FieldQuadrilateralShowsItsFieldInEveryFrame) {
  std::unique_ptr<ZubMeshViewer> v(windowDemo(false));
  ASSERT_TRUE(v->isOpenGLinitialised());
  ASSERT_TRUE(v->isExposed());
  ZubDrawObject *quad = nullptr;
  for (ZubDrawObject *o : v->getDrawObjects().value(kDrawQuadrilateral))
    if (o->getRef() == -1 && v->getSolutionObjects().contains(o)) quad = o;
  ASSERT_NE(quad, nullptr);
  QTemporaryDir dir;
  const QImage steady = frame(v.get(), dir.filePath("steady.png"), false);
  const QImage rebuilt = frame(v.get(), dir.filePath("rebuilt.png"), true);
  quad->getObjectsList()[0]->setVisible(false);
  const QImage hidden = frame(v.get(), dir.filePath("hidden.png"), true);
  ASSERT_FALSE(steady.isNull() || rebuilt.isNull() || hidden.isNull());
  ASSERT_EQ(rebuilt.size(), hidden.size());

  std::vector<QPointF> region;
  for (int y = 0; y < rebuilt.height(); y++)
    for (int x = 0; x < rebuilt.width(); x++)
      if (rebuilt.pixel(x, y) != hidden.pixel(x, y)) region.emplace_back(x, y);
  ASSERT_GT(region.size(), 400u) << "the quadrilateral covers a visible area";
  const std::array<QPointF, 4> corner = quadCorners(region);
  const QPointF middle = (corner[0] + corner[1] + corner[2] + corner[3]) / 4;
  const double pi = 3.141592653589793, far = std::cos(pi * std::sqrt(2.0));
  auto field = [&](double u, double w) {
    return (1 - u) * (1 - w) - u * (1 - w) + u * w * far - (1 - u) * w;
  };
  const double expected[4] = {field(0.1, 0.1), field(0.9, 0.1), field(0.9, 0.9), field(0.1, 0.9)};
  for (const QImage *picture : {&rebuilt, &steady}) {
    const char *which = picture == &rebuilt ? "frame that rebuilds the colours" : "steady frame";
    double value[4];
    for (int i = 0; i < 4; i++) {
      const QPointF p = corner[i] + 0.1 * (middle - corner[i]);
      value[i] = valueOf(picture->pixel((int)std::lround(p.x()), (int)std::lround(p.y())));
    }
    const int first = (int)(std::max_element(value, value + 4) - value);
    // The second and fourth corners have one value: the way round the region does not matter.
    for (int k = 0; k < 4; k++)
      EXPECT_NEAR(value[(first + k) % 4], expected[k], 0.25) << which << ", corner " << k + 1;
  }
  // Making the reference colours changes nothing else on the picture either (the straight
  // triangles' normals among them).
  quad->getObjectsList()[0]->setVisible(true);
  const QImage again = frame(v.get(), dir.filePath("again.png"), true);
  int differ = 0;
  for (int y = 0; y < again.height(); y++)
    for (int x = 0; x < again.width(); x++) differ += again.pixel(x, y) != steady.pixel(x, y);
  EXPECT_EQ(differ, 0);
}

}  // namespace
