// Overlays drawn by the viewer, one picture each, with pixels checked where the overlay's
// geometry puts them, and element and edge picking through the window projection.
//
// The mesh: the square [0, 4] x [0, 4] cut into four triangles around its centre, vertex 5 at
// (2, 2). Its box has side L = 4 centred on (2, 2), so mesh point (x, y) is drawn at column
// ((x - 2) / 4 / (3 tan 15 deg) + 1) / 2 x 200 (rows likewise from the bottom), about 31.1
// pixels per mesh unit. Lines of the overlays are one pixel wide: each is looked for within a
// pixel of where it passes.
#include <QOpenGLFunctions_4_0_Core>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "render/zubtables.h"
#include "viewer/viewer_shell.h"
#include "viewer_fixture.h"

namespace {

const char* const kSquare =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n5\n"
    "0 0 1\n4 0 1\n4 4 1\n0 4 1\n2 2 1\n"
    "Triangles\n4\n1 2 5 1\n2 3 5 1\n3 4 5 1\n4 1 5 1\nEnd\n";
const double kBox[4] = {0, 4, 0, 4};
constexpr int kFace = 217;

// The same square with the normal (1, 0) stored at vertex 5, and a second normal that no pair
// ties to a vertex.
const char* const kSquareNormal =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n5\n"
    "0 0 1\n4 0 1\n4 4 1\n0 4 1\n2 2 1\n"
    "Triangles\n4\n1 2 5 1\n2 3 5 1\n3 4 5 1\n4 1 5 1\n"
    "Normals\n2\n1 0\n0 1\nNormalAtVertices\n1\n5 1\nEnd\n";

// Vertex field of `width` values, the same at every vertex.
std::string field(int kind, const std::string& values) {
  return "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n5\n1 " + std::to_string(kind) +
         "\n" + values + "\n" + values + "\n" + values + "\n" + values + "\n" + values + "\nEnd\n";
}

class OverlayTest : public ViewerTest {
 protected:
  // Plain grey faces, no mesh lines, no field colours, no palette bar.
  void plain() {
    viewer->setRenSha(3);
    viewer->setRenLineOn(false);
    viewer->setRenSolOn(0);
    viewer->setRenPalOn(false);
  }
  // Window pixel of mesh point (x, y), columns and rows from the bottom left.
  static int column(double v) {
    const double ndc = 1.0 / (3.0 * std::tan(15.0 * M_PI / 180.0));
    return (int)std::floor(((v - 2.0) / 4.0 * ndc + 1.0) * 0.5 * kSize);
  }
  // True when a pixel within `r` of mesh point (x, y) passes `test`.
  bool near(double x, double y, const std::function<bool(const std::array<int, 4>&)>& test,
            int r = 1) {
    for (int dx = -r; dx <= r; dx++)
      for (int dy = -r; dy <= r; dy++)
        if (test(pixel(column(x) + dx, column(y) + dy))) return true;
    return false;
  }
  void shot(const char* name) {
    if (std::getenv("ZUB_VIEWER_SHOTS"))
      saveImage((std::string(std::getenv("ZUB_VIEWER_SHOTS")) + "/" + name).c_str());
  }
  std::string frame(const char* name) {
    testing::internal::CaptureStdout();
    renderFrame();
    shot(name);
    return testing::internal::GetCapturedStdout();
  }
};

bool dark(const std::array<int, 4>& p) { return p[0] < 60 && p[1] < 60 && p[2] < 60; }
bool face(const std::array<int, 4>& p) { return std::abs(p[0] - kFace) <= 2 && p[1] == p[0]; }
// The metric program's colour (120, 40, 40).
bool metricRed(const std::array<int, 4>& p) {
  return std::abs(p[0] - 120) <= 12 && std::abs(p[1] - 40) <= 12 && std::abs(p[2] - 40) <= 12;
}

}  // namespace

// Vectors (1, 1) of norm sqrt 2, scaled by norm with the length slider at 100 and the palette
// maximum 2: sqrt 2 x 100 / (1000 x 2) scene units, 4 times that in mesh units, so each arrow
// ends 0.2 along x and y from its vertex. Coloured by the grey-scale map at
// sqrt 2 / 2: grey 255 (1 - 0.7071) = 75.
TEST_F(OverlayTest, VectorArrowsAtEveryVertex) {
  load(write("sq.mesh", kSquare), write("v.sol", field(2, "1 1")));
  plain();
  const float levels[5] = {0, 0.5f, 1, 1.5f, 2};
  viewer->getpal()->forcePaletteFromArray(levels);
  viewer->setcm(grayscale);
  viewer->setShowVecArrows(true);
  viewer->setModeVecArrow(1);
  viewer->setVecArrowsSli(100);
  const std::string out = frame("arrows.png");
  EXPECT_NE(out.find("  5 arrow vertices to display \n"), std::string::npos) << out;
  for (double v : {0.0, 2.0}) EXPECT_TRUE(near(v + 0.1, v + 0.1, dark)) << "shaft from " << v;
  EXPECT_TRUE(near(2.35, 2.35, face)) << "beyond the tip";
  EXPECT_TRUE(near(2.1, 1.9, face)) << "beside the shaft";

  viewer->setColorVecArrows(true);
  viewer->resetVecArrowShaUpdate();
  frame("arrows_colour.png");
  EXPECT_TRUE(near(2.1, 2.1, [](const std::array<int, 4>& p) {
    return std::abs(p[0] - 75) <= 12 && p[1] == p[0];
  })) << "grey of the norm";

  // Uncoloured arrows stay black on the black background (they do not follow the triad): the
  // shaft from the centre is dark over the grey face, and the arrow of vertex 3 (4, 4), which
  // runs over the background beyond the square, leaves no light pixel there.
  viewer->setColorVecArrows(false);
  viewer->setBlackBackgroundOn(true);
  viewer->toggleBackgroundColor();
  frame("arrows_black.png");
  EXPECT_TRUE(near(2.1, 2.1, dark)) << "shaft over the face";
  EXPECT_FALSE(near(4.1, 4.1, [](const std::array<int, 4>& p) { return p[0] > 60; }))
      << "shaft over the background";
}

// The isotropic metric (4, 0, 4): circles of radius 1/2 around each vertex, or crosses with
// arms of 1/2 along the axes.
TEST_F(OverlayTest, MetricEllipsesAndCrosses) {
  load(write("sq.mesh", kSquare), write("m.sol", field(3, "4 0 4")));
  plain();
  viewer->setRenMetOn(true);
  viewer->setEllipsoidsMetrixOn(true);
  const std::string out = frame("metric.png");
  EXPECT_NE(out.find("  5 metrix vertices to display \n"), std::string::npos) << out;
  const double d = 0.5 / std::sqrt(2.0);
  EXPECT_TRUE(near(2 + d, 2 + d, metricRed)) << "on the circle";
  EXPECT_TRUE(near(2 - 0.5, 2, metricRed)) << "on the circle";
  EXPECT_TRUE(near(2.25, 2.1, face)) << "inside the circle";

  viewer->setEllipsoidsMetrixOn(false);
  viewer->resetMetrixShaUpdate();
  frame("metric_cross.png");
  EXPECT_TRUE(near(2, 2.25, metricRed)) << "vertical arm";
  EXPECT_TRUE(near(2 + d, 2 + d, face)) << "no circle any more";
  EXPECT_TRUE(near(2.1, 2.7, face)) << "beyond the arm";
}

// A metric with a zero eigenvalue has no glyph: it is skipped with a message.
TEST_F(OverlayTest, DegenerateMetricIsSkipped) {
  load(write("sq.mesh", kSquare), write("m.sol", field(3, "4 0 0")));
  plain();
  viewer->setRenMetOn(true);
  viewer->setEllipsoidsMetrixOn(true);
  const std::string out = frame("metric_degenerate.png");
  EXPECT_NE(out.find("5 metrics with a zero or negative eigenvalue are not drawn"),
            std::string::npos)
      << out;
  EXPECT_TRUE(near(2.5, 2, face));
}

// The identity matrix: crosses of arms 1 along the axes, drawn every frame.
TEST_F(OverlayTest, MatrixCrosses) {
  load(write("sq.mesh", kSquare), write("i.sol", field(4, "1 0 0 1")));
  plain();
  viewer->setRenMetOn(true);
  frame("matrix.png");
  EXPECT_TRUE(near(2.7, 2, metricRed)) << "horizontal arm";
  EXPECT_TRUE(near(2, 1.3, metricRed)) << "vertical arm";
  EXPECT_TRUE(near(2.5, 2.5, face)) << "between the arms";
  viewer->setLenMatrix(2);  // arms of 1/2
  frame("matrix_half.png");
  EXPECT_TRUE(near(2.7, 2, face)) << "beyond the shortened arm";
}

// The triad's origin at (0.9, -0.85) in normalised device coordinates: pixel (190, 15); its x
// arrow 0.05 long to the right (5 pixels), its y arrow up, black on white.
TEST_F(OverlayTest, AxisTriad) {
  load(write("sq.mesh", kSquare), "");
  plain();
  viewer->setRenAxisOn(true);
  frame("axis.png");
  auto darkAround = [&](int x, int y) {
    for (int dx = -1; dx <= 1; dx++)
      for (int dy = -1; dy <= 1; dy++)
        if (dark(pixel(x + dx, y + dy))) return true;
    return false;
  };
  EXPECT_TRUE(darkAround(192, 15)) << "x shaft";
  EXPECT_TRUE(darkAround(190, 17)) << "y shaft";
  EXPECT_FALSE(darkAround(185, 25)) << "off the triad";
  viewer->setBlackBackgroundOn(true);
  viewer->toggleBackgroundColor();
  frame("axis_black.png");
  auto whiteAround = [&](int x, int y) {
    for (int dy = -1; dy <= 1; dy++)
      if (pixel(x, y + dy)[0] > 200) return true;
    return false;
  };
  EXPECT_TRUE(whiteAround(193, 15)) << "white on black";
  EXPECT_FALSE(whiteAround(185, 25)) << "black background";
}

// The stored normal (1, 0) at vertex 5 with the element-size mode: vertex 5's size is the
// length of the last surface edge through it, 2 sqrt 2; the arrow is half of it long,
// sqrt 2 mesh units, dark green, along x from (2, 2).
TEST_F(OverlayTest, VertexNormalArrow) {
  load(write("sqn.mesh", kSquareNormal), "");
  plain();
  viewer->setDrawVerNormalsOn(true);
  EXPECT_NE(frame("normals.png").find("  %% Warning: 1 normals have no valid vertex and are not drawn\n"),
            std::string::npos);
  auto green = [](const std::array<int, 4>& p) { return p[0] < 40 && p[1] > 100 && p[2] < 40; };
  EXPECT_TRUE(near(2.7, 2, green)) << "shaft";
  EXPECT_TRUE(near(2.7, 2.4, face)) << "off the shaft";
  EXPECT_TRUE(near(3.7, 2, face)) << "beyond the tip at 3.41";
}

// Vertex numbers in red just right of and above each vertex; the picked vertex as a dot of
// the colour of reference 1.
TEST_F(OverlayTest, VertexNumbersAndPickedVertex) {
  load(write("sq.mesh", kSquare), "");
  plain();
  viewer->setShowNumberOn(true);
  viewer->setNumPnt(true);
  const std::string out = frame("numbers.png");
  EXPECT_NE(out.find("  5 number vertices to display \n"), std::string::npos) << out;
  auto red = [](const std::array<int, 4>& p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; };
  EXPECT_TRUE(near(2.15, 2.2, red, 4)) << "the number of vertex 5";
  EXPECT_FALSE(near(1.7, 1.7, red, 2)) << "below left of it";

  viewer->setNumPnt(false);
  ZubDrawObject* vertices = viewer->getSceneObject(kDrawVertex, 0);
  ASSERT_NE(vertices, nullptr);
  vertices->addPicked(4);
  viewer->pickedStack.push(vertices);
  viewer->setPickId(5);
  viewer->pickKind = kDrawVertex;
  frame("picked.png");
  float rgb[3];
  zubcolor_diffuseMaterial(1, rgb, 1.f, ZubRefColorOptions{0, nullptr});
  const auto p = at(2, 2, kBox);
  for (int c = 0; c < 3; c++) EXPECT_NEAR(p[c], 255 * rgb[c], 8) << c;
  EXPECT_TRUE(near(2.4, 2, face, 0)) << "a dot of 8 pixels, not more";
}

// Element and edge picking on triangle 1 (vertices 1, 2, 5) clicked at mesh point (2.2, 0.3):
// vertex 1 (0, 0) lies 69 pixels away, vertex 2 (4, 0) 57, vertex 5 (2, 2) 53, so vertex 5 is
// picked; the nearest edge line is the side 1-2 (y = 0, 9 pixels away; 2-5 is 33 away).
TEST_F(OverlayTest, ElementAndEdgePicking) {
  load(write("sq.mesh", kSquare), "");
  plain();
  renderFrame();
  ZubDrawObject* tri = viewer->getSceneObject(kDrawTriangle, 1);
  ASSERT_NE(tri, nullptr);
  const int x = column(2.2), y = kSize - column(0.3);
  tri->recordPicked(x, y, 0);

  static int handed = 0;
  ZubViewerShell shell = zubViewerShell();
  const ZubViewerShell saved = shell;
  shell.pickVertex = [](ZubBottom*, int v) { handed = v; };
  zubSetViewerShell(shell);
  int token = 0;
  viewer->setBottom(reinterpret_cast<ZubBottom*>(&token));  // handed over, never read
  viewer->setEltPicking(tri);
  viewer->setBottom(nullptr);
  zubSetViewerShell(saved);
  EXPECT_EQ(handed, 5);
  EXPECT_EQ(viewer->getPickKind(), kDrawTriangle);
  EXPECT_EQ(viewer->getPickId(), 1);

  testing::internal::CaptureStdout();
  viewer->setEdgPicking(tri);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" Edge on Tri              1 : [        1         2]   Ref 1     Length 4\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(viewer->getPickKind(), kDrawCustomEdge);
  ZubDrawObject* drawn = viewer->getCustomEdgObjects().value(4 - 16, nullptr);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->getNbrEnt(), 1);
  // A vertex has no edges.
  ZubDrawObject* vertices = viewer->getSceneObject(kDrawVertex, 0);
  vertices->recordPicked(x, y, 0);
  testing::internal::CaptureStdout();
  viewer->setEdgPicking(vertices);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in zub_GetEntityEdges Type 1 is not handled in zub_GetEntityEdges ! \n \n");
}
