// Large meshes: a driver cuts a draw of many patches into pieces (llvmpipe restarts the
// primitive number in each one), and every per-element datum must still follow its element:
// field values, reference colours and opacity, the picked element, picking identifiers.
//
// The meshes are grids of unit squares numbered row after row. They are normalised by a box
// of kView squares, so that about 16 squares fill the window, and the view is panned over the
// grid: pixels are computed from grid coordinates through the fixture's view (scenefixture.h).
// Field colours are read back from a floating-point target through the grey scale (white at
// the lowest level, black at the highest), which gives the shown value to far better than one
// element number.
#include <QOpenGLFunctions_4_0_Core>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scenefixture.h"

namespace {

const double kView = 12.0;  // squares across the box that normalises the grid

struct Grid {
  int kind = 0;
  int m = 0;  // squares per side
  int npe = 0;
  int count = 0;
  std::vector<double> xyz;
  std::vector<int> idx;  // 1-based
  // Elements of square (i, j): triangles 2 (j m + i) (lower left) and that + 1 (upper right);
  // the quadrilateral j m + i.
  int perSquare() const { return kind == 12 ? 1 : 2; }
};

// Nodes at half steps, (2m + 1)^2 of them: node (a, b) lies at (a / 2, b / 2). Squares whose row
// is listed in `bulged` have their middle row of nodes lifted out of the plane by 0.006: their
// vertical sides deviate from their chords by 0.012, which tessellation level 1 leaves whole
// and level 125 cuts into 1 + int(5 * 125 * 0.012) = 8.
Grid makeGrid(int kind, int m, const std::vector<int>& bulged) {
  Grid g;
  g.kind = kind;
  g.m = m;
  g.npe = kind == 12 ? 9 : 6;
  const int n = 2 * m + 1;
  g.xyz.resize(3 * (size_t)n * n);
  for (int b = 0; b < n; b++)
    for (int a = 0; a < n; a++) {
      const size_t k = (size_t)b * n + a;
      g.xyz[3 * k] = 0.5 * a;
      g.xyz[3 * k + 1] = 0.5 * b;
      bool lift = a % 2 == 1 || b % 2 == 1;
      bool inRow = false;
      for (int r : bulged) inRow = inRow || (b >= 2 * r && b <= 2 * r + 2);
      g.xyz[3 * k + 2] = lift && inRow && b % 2 == 1 ? 0.006 : 0.0;
    }
  auto id = [n](int a, int b) { return b * n + a + 1; };
  for (int j = 0; j < m; j++)
    for (int i = 0; i < m; i++) {
      const int a = 2 * i, b = 2 * j;
      if (kind == 12) {
        const int q[9] = {id(a, b),         id(a + 2, b),     id(a + 2, b + 2),
                          id(a, b + 2),     id(a + 1, b),     id(a + 2, b + 1),
                          id(a + 1, b + 2), id(a, b + 1),     id(a + 1, b + 1)};
        g.idx.insert(g.idx.end(), q, q + 9);
      } else {
        const int lower[6] = {id(a, b),         id(a + 2, b),     id(a, b + 2),
                              id(a + 1, b),     id(a + 1, b + 1), id(a, b + 1)};
        const int upper[6] = {id(a + 2, b + 2), id(a, b + 2),     id(a + 2, b),
                              id(a + 1, b + 2), id(a + 1, b + 1), id(a + 2, b + 1)};
        g.idx.insert(g.idx.end(), lower, lower + 6);
        g.idx.insert(g.idx.end(), upper, upper + 6);
      }
    }
  g.count = (int)g.idx.size() / g.npe;
  return g;
}

// A sample point inside element e of the grid, far from its sides.
void elementCentre(const Grid& g, int e, double& x, double& y) {
  const int square = e / g.perSquare(), i = square % g.m, j = square / g.m;
  double f = 0.5;
  if (g.kind != 12) f = e % 2 == 0 ? 1.0 / 3 : 2.0 / 3;
  x = i + f;
  y = j + f;
}

class LargeMesh : public SceneTest {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer every reallocation copies, and the driver grows its vertex
    // stores by reallocation: one frame of these meshes takes minutes. The uploads they go
    // through are checked under the sanitizer by the small-mesh tests.
    GTEST_SKIP() << "draws of 100,000 patches are run without the address sanitizer";
#endif
    SceneTest::SetUp();
    if (HasFatalFailure()) return;
    scene->setRenSha(3);
    scene->setRenLineOn(false);
    // A floating-point colour target next to the fixture's RGBA8 one.
    gl->glGenFramebuffers(1, &floatFbo);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, floatFbo);
    gl->glGenRenderbuffers(2, floatBuffers);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, floatBuffers[0]);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, kSize, kSize);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  floatBuffers[0]);
    gl->glBindRenderbuffer(GL_RENDERBUFFER, floatBuffers[1]);
    gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
    gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  floatBuffers[1]);
    ASSERT_EQ(gl->glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  void TearDown() override {
    if (gl && scene) {
      scene->updateContext();
      gl->glDeleteRenderbuffers(2, floatBuffers);
      gl->glDeleteFramebuffers(1, &floatFbo);
    }
    for (auto& o : objects) {
      if (scene) scene->removeObject(o.get());
      o->setObjectsList(0, nullptr);
    }
    SceneTest::TearDown();
  }

  // Registers the grid's elements, normalised by a box of kView squares at the grid's centre.
  ZubDrawObject* add(const Grid& g) {
    return addElements(g.kind, g.xyz, g.count, g.idx, g.m);
  }
  ZubDrawObject* addElements(int kind, const std::vector<double>& xyz, int count,
                             const std::vector<int>& idx, int m) {
    const double c = 0.5 * m;
    box[0] = box[2] = c - 0.5 * kView;
    box[1] = box[3] = c + 0.5 * kView;
    box[4] = box[5] = 0;
    scene->setbbox(box);
    const double middle[3] = {c, c, 0};
    scene->center(middle);  // the view turns about the grid's centre
    objects.emplace_back(CreateZubDrawObjectPtrFromTyp(kind, 1));
    ZubDrawObject* o = objects.back().get();
    scene->addObject(o);
    scene->addDrawObject(o);
    scene->attachData(o, (int)xyz.size() / 3, (const double(*)[3])xyz.data(), count, idx.data(),
                      nullptr, box);
    centre = c;
    // The window's first frame, before any field: a field attached earlier shows zeros in
    // that frame (apart from what is tested here).
    renderFrame();
    return o;
  }
  // Pans the view so that grid point (x, y) is at the middle of the window.
  void look(double x, double y) {
    viewX = x;
    viewY = y;
    scene->trackBall.setTranslation(
        QVector3D((float)((centre - x) / kView), (float)((centre - y) / kView), 0.f));
  }
  // Pixel column and row (from the bottom) of grid point (x, y) in the current view.
  int col(double x) const { return px((x - viewX) / kView); }
  int row(double y) const { return px((y - viewY) / kView); }
  // Grid coordinate of the centre of pixel column c (inverse of col).
  double gridX(int c) const {
    return viewX + kView * ((2.0 * (c + 0.5) / kSize - 1.0) / ndcPerScene());
  }

  void renderFloat() {
    scene->updateContext();
    gl->glBindFramebuffer(GL_FRAMEBUFFER, floatFbo);
    scene->render();
    gl->glFinish();
    image.assign(4 * (size_t)kSize * kSize, 0.f);
    gl->glBindFramebuffer(GL_FRAMEBUFFER, floatFbo);
    gl->glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_FLOAT, image.data());
  }
  const float* at(int c, int r) const { return &image[4 * ((size_t)r * kSize + c)]; }
  // The value shown at a pixel through the grey scale over [lo, hi]; NaN off the grey scale.
  double shown(int c, int r, double lo, double hi) const {
    const float* p = at(c, r);
    if (std::fabs(p[0] - p[1]) > 1e-5f || std::fabs(p[0] - p[2]) > 1e-5f) return NAN;
    return lo + (1.0 - p[0]) * (hi - lo);
  }

  // Forces the palette to [lo, hi] in quarters, grey scale.
  static void greyLevels(ZubDrawPalette* pal, double lo, double hi) {
    const float levels[5] = {(float)lo, (float)(lo + 0.25 * (hi - lo)),
                             (float)(lo + 0.5 * (hi - lo)), (float)(lo + 0.75 * (hi - lo)),
                             (float)hi};
    pal->forcePaletteFromArray(levels);
    pal->setColormap(grayscale);
  }
  // A solution field on the object, npe values per element, shown over [lo, hi].
  ZubDrawPalette* showField(ZubDrawObject* o, const std::vector<double>& values, int npe,
                            double lo, double hi) {
    palettes.emplace_back(new ZubDrawPalette());
    ZubDrawPalette* pal = palettes.back().get();
    greyLevels(pal, lo, hi);
    fields.emplace_back(new ZubDrawSolution(1));
    scene->setSolLocation(1);
    scene->setRenSolOn(1);
    scene->attachData(fields.back().get(), o, pal, values.data(), o->getNbrEnt(), npe, true);
    return pal;
  }
  // Splits o into sub-objects of `size` entities (the last may be shorter), in order.
  std::vector<ZubDrawObject*> splitIntoBlocks(ZubDrawObject* o, int size) {
    std::vector<ZubDrawObject*> list;
    for (int first = 0; first < o->getNbrEnt(); first += size) {
      blocks.emplace_back(CreateZubDrawObjectPtrFromTyp(o->getTyp(), (int)list.size() + 1));
      blocks.back()->setNbrEnt(std::min(size, o->getNbrEnt() - first));
      list.push_back(blocks.back().get());
    }
    blockList = list;
    o->setObjectsList((int)blockList.size(), blockList.data());
    return list;
  }
  // Checks that the identifier render names entity `local` of sub-object `block` at window
  // pixel (c, r) counted from the bottom, or nothing when `hidden`.
  void expectIdentifier(int c, int r, int mode, bool hidden, int block, int local,
                        const std::string& what) {
    int id = -1;
    scene->performPicking(c, kSize - 1 - r, id, mode);  // window rows count from the top
    if (hidden) {
      EXPECT_EQ(id, 0) << what;
      return;
    }
    const auto ranges = scene->getPickArray();
    ASSERT_GT(ranges.size(), block) << what;
    EXPECT_EQ(ranges[block].second, blockList[(size_t)block]) << what;
    EXPECT_EQ(id - ranges[block].first, local) << what;
  }

  GLuint floatFbo = 0, floatBuffers[2] = {0, 0};
  std::vector<float> image;
  double box[6];
  double centre = 0, viewX = 0, viewY = 0;
  std::vector<std::unique_ptr<ZubDrawObject>> objects;
  std::vector<std::unique_ptr<ZubDrawPalette>> palettes;
  std::vector<std::unique_ptr<ZubDrawSolution>> fields;
  std::vector<std::unique_ptr<ZubDrawObject>> blocks;
  std::vector<ZubDrawObject*> blockList;
};

// --- faces -----------------------------------------------------------------------------------

struct FaceCase {
  const char* what;
  int kind, m;
};

class LargeFaceGrid : public LargeMesh, public testing::WithParamInterface<FaceCase> {};

// Views: the grid's first rows (inside the driver's first piece), its middle and its last rows.
std::vector<std::pair<double, double>> views(int m) {
  return {{8.0, 6.0}, {0.5 * m + 3.0, 0.5 * m}, {m - 8.0, m - 6.0}};
}
// Rows of squares sampled in a view centred at y: below, at and above the middle.
std::vector<int> sampledRows(double y) { return {(int)y - 3, (int)y, (int)y + 2}; }

TEST_P(LargeFaceGrid, FieldsAndElementNumbersFollowTheirElementsAtEveryTessellationLevel) {
  const FaceCase& c = GetParam();
  std::vector<int> bulged;
  for (const auto& v : views(c.m))
    for (int r : sampledRows(v.second)) bulged.push_back(r);
  const Grid g = makeGrid(c.kind, c.m, bulged);
  ZubDrawObject* o = add(g);
  ASSERT_EQ(o->getNbrEnt(), g.count);

  // f = x at every node, gathered per element; the element field: the element's index.
  std::vector<double> fx(g.idx.size()), number((size_t)g.count);
  for (size_t k = 0; k < g.idx.size(); k++) fx[k] = g.xyz[3 * (size_t)(g.idx[k] - 1)];
  for (int e = 0; e < g.count; e++) number[(size_t)e] = e;

  // f = x, shown over the columns of each view.
  ZubDrawPalette* pal = showField(o, fx, g.npe, 0.0, 1.0);
  for (int level : {1, 125}) {
    scene->setRenTessel(level);
    for (const auto& v : views(c.m)) {
      look(v.first, v.second);
      const double x0 = gridX(0), x1 = gridX(kSize - 1);
      greyLevels(pal, x0, x1);
      renderFloat();
      for (int r : sampledRows(v.second)) {
        const int y = row(r + 0.45);
        double last = -1e30;
        int jumps = 0, off = 0;
        for (int cx = col(v.first - 7.5); cx <= col(v.first + 7.5); cx++) {
          const double s = shown(cx, y, x0, x1);
          if (!(s >= last - 1e-3)) jumps++;
          if (!(std::fabs(s - gridX(cx)) < 0.06)) off++;
          last = s;
        }
        EXPECT_EQ(jumps, 0) << c.what << " level " << level << " view " << v.first << ": row "
                            << r << " is not monotone";
        EXPECT_EQ(off, 0) << c.what << " level " << level << " view " << v.first << ": row "
                          << r << " shows values of other elements";
      }
    }
  }
  // The element field over all indices: the value read at an element's centre names it.
  showField(o, number, 1, 0.0, g.count - 1.0);
  for (int level : {1, 125}) {
    scene->setRenTessel(level);
    for (const auto& v : views(c.m)) {
      look(v.first, v.second);
      renderFloat();
      int wrong = 0, first = -1, got = -1;
      for (int r : sampledRows(v.second))
        for (int i = (int)v.first - 6; i <= (int)v.first + 6; i++)
          for (int k = 0; k < g.perSquare(); k++) {
            const int e = (r * g.m + i) * g.perSquare() + k;
            double x, y;
            elementCentre(g, e, x, y);
            const double s = shown(col(x), row(y), 0.0, g.count - 1.0);
            if (!(std::fabs(s - e) < 0.25) && wrong++ == 0) {
              first = e;
              got = std::isnan(s) ? -1 : (int)std::lround(s);
            }
          }
      EXPECT_EQ(wrong, 0) << c.what << " level " << level << " view " << v.first
                          << ": element " << first << " shows " << got;
    }
  }
}

// Reference data and picking on the same grids: one block of rows hidden through its
// sub-object (opacity 0), one element picked (cyan), and the identifier render naming the
// element under computed pixels, far from the first piece of the draw included.
TEST_P(LargeFaceGrid, HiddenBlocksPickedElementAndIdentifiersFollowTheirElements) {
  const FaceCase& c = GetParam();
  const Grid g = makeGrid(c.kind, c.m, {});
  ZubDrawObject* o = add(g);
  // Sub-objects of 8 rows each; the last but one (rows m - 16 .. m - 9) is hidden.
  const int perBlock = 8 * g.m * g.perSquare();
  const std::vector<ZubDrawObject*> list = splitIntoBlocks(o, perBlock);
  const int hiddenBlock = (int)list.size() - 2;
  list[(size_t)hiddenBlock]->setVisible(false);
  // The picked element: in the last view, two rows above the hidden block.
  const int lastRow = c.m - 6;
  const int pickedSquare = lastRow * g.m + (c.m - 8);
  const int picked = pickedSquare * g.perSquare();
  const int pickedBlock = picked / perBlock;
  list[(size_t)pickedBlock]->addPicked(picked - pickedBlock * perBlock);
  scene->needUpdateRefVao();

  const auto blockOf = [&](int e) { return e / perBlock; };
  for (const auto& v : views(c.m)) {
    look(v.first, v.second);
    renderFrame();
    int checked = 0;
    for (int r = (int)v.second - 4; r <= (int)v.second + 4; r++)
      for (int i = (int)v.first - 6; i <= (int)v.first + 6; i++)
        for (int k = 0; k < g.perSquare(); k++) {
          const int e = (r * g.m + i) * g.perSquare() + k;
          double x, y;
          elementCentre(g, e, x, y);
          const auto p = pixel(col(x), row(y));
          const bool hidden = blockOf(e) == hiddenBlock;
          const bool cyan = p[0] == 0 && p[1] == 255 && p[2] == 255;
          const bool background = p[0] == 255 && p[1] == 255 && p[2] == 255;
          EXPECT_EQ(background, hidden) << c.what << " element " << e;
          EXPECT_EQ(cyan, e == picked) << c.what << " element " << e;
          checked++;
        }
    EXPECT_GT(checked, 100);

    for (int r : {(int)v.second - 3, (int)v.second + 1})
      for (int i : {(int)v.first - 5, (int)v.first, (int)v.first + 4}) {
        const int e = (r * g.m + i) * g.perSquare() + g.perSquare() - 1;
        double x, y;
        elementCentre(g, e, x, y);
        expectIdentifier(col(x), row(y), 1, blockOf(e) == hiddenBlock, blockOf(e),
                         e % perBlock, std::string(c.what) + " element " + std::to_string(e));
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, LargeFaceGrid,
                         testing::Values(FaceCase{"P2Triangles100352", 8, 224},
                                         FaceCase{"Q2Quadrilaterals50176", 12, 224}),
                         [](const testing::TestParamInfo<FaceCase>& info) {
                           return std::string(info.param.what);
                         });

// --- edges -----------------------------------------------------------------------------------

// Horizontal edges along the grid lines y = 0 .. m - 1: edge j m + i runs from (i, j) to
// (i + 1, j). Curved ones get their middle node lifted by 0.006 on every seventh row: the highest
// tessellation level cuts those into 8 segments.
struct EdgeCase {
  const char* what;
  int kind;
};

class LargeEdgeSet : public LargeMesh, public testing::WithParamInterface<EdgeCase> {};

TEST_P(LargeEdgeSet, HighlightOpacityAndIdentifiersFollowTheirEdges) {
  const EdgeCase& c = GetParam();
  const int m = 320;  // 102,400 edges
  const bool curved = c.kind == 4;
  std::vector<double> xyz;
  std::vector<int> idx;
  // Vertices (i, j) first, then the middle nodes (i + 1/2, j).
  for (int j = 0; j < m; j++)
    for (int i = 0; i <= m; i++) xyz.insert(xyz.end(), {(double)i, (double)j, 0.0});
  const int nv = (int)xyz.size() / 3;
  for (int j = 0; j < m; j++)
    for (int i = 0; i < m; i++) {
      const int a = j * (m + 1) + i + 1;
      idx.push_back(a);
      idx.push_back(a + 1);
      if (curved) {
        idx.push_back(nv + j * m + i + 1);
        xyz.insert(xyz.end(), {i + 0.5, (double)j, j % 7 == 0 ? 0.006 : 0.0});
      }
    }
  scene->setRenTessel(125);
  scene->setRenEdgeOn(true);
  ZubDrawObject* o = addElements(c.kind, xyz, m * m, idx, m);
  ASSERT_EQ(o->getNbrEnt(), m * m);
  // Sub-objects of 4 rows; the third from the end (rows m - 12 .. m - 9) is hidden.
  const int perBlock = 4 * m;
  const std::vector<ZubDrawObject*> list = splitIntoBlocks(o, perBlock);
  const int hiddenBlock = (int)list.size() - 3;
  list[(size_t)hiddenBlock]->setVisible(false);
  const int picked = (m - 6) * m + (m - 9);
  list[(size_t)(picked / perBlock)]->addPicked(picked % perBlock);
  scene->needUpdateRefVao();

  const std::vector<std::pair<double, double>> edgeViews = {
      {8.0, 6.5}, {0.5 * m, 0.5 * m + 0.5}, {m - 8.0, m - 6.5}};
  for (const auto& v : edgeViews) {
    look(v.first, v.second);
    renderFrame();
    for (int j = (int)v.second - 4; j <= (int)v.second + 4; j++)
      for (int i = (int)v.first - 6; i <= (int)v.first + 6; i++) {
        const int e = j * m + i;
        const auto p = pixel(col(i + 0.5), row(j));
        const bool hidden = e / perBlock == hiddenBlock;
        const bool cyan = p[0] == 0 && p[1] == 255 && p[2] == 255;
        const bool background = p[0] == 255 && p[1] == 255 && p[2] == 255;
        EXPECT_EQ(background, hidden) << c.what << " edge " << e;
        EXPECT_EQ(cyan, e == picked) << c.what << " edge " << e;
      }
    for (int j : {(int)v.second - 3, (int)v.second + 2})
      for (int i : {(int)v.first - 5, (int)v.first + 3}) {
        const int e = j * m + i;
        expectIdentifier(col(i + 0.5), row(j), 3, e / perBlock == hiddenBlock, e / perBlock,
                         e % perBlock, std::string(c.what) + " edge " + std::to_string(e));
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, LargeEdgeSet,
                         testing::Values(EdgeCase{"StraightEdges", 3}, EdgeCase{"P2Edges", 4}),
                         [](const testing::TestParamInfo<EdgeCase>& info) {
                           return std::string(info.param.what);
                         });

}  // namespace
