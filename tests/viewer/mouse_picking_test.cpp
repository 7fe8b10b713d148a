// Picking curved entities with the mouse in a mesh scene: real Shift and Control clicks at the
// window position of an entity's curved centre turn that entity cyan in the next frame, and
// nothing else; a second click releases it.
//
// Positions come from the default view, computed here: no rotation, the camera 2 from the
// box centre c with a 30 degree field, the box's largest side L scaled to 2/3. A mesh point p
// lies at s = (p - c) (2/3) / L in the scene and lands at target column
// (s.x / ((2 - s.z) tan 15 deg) + 1) / 2 * kSize (rows from the bottom alike). The identifier
// render reads window row (height - y), so a click at y = kSize - row reads that row.
//
// The curved centre of a degree-2 triangle with corners a, b, c and mid-side nodes m is its
// image at barycentric (1/3, 1/3, 1/3): -(a + b + c) / 9 + 4 (m_ab + m_bc + m_ca) / 9. That of
// a Q2 quadrilateral is its centre node; that of a degree-2 edge its mid node.
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <QQuaternion>
#include <QTest>
#include <cmath>

#include "viewer_fixture.h"

namespace {

struct Point {
  double x, y, z;
};

// Two P2 triangles of one reference: T1 (0,0) (2,0) (0,2) with its bottom side bulging to
// (1, -0.5), T2 (2,0) (2,2) (0,2) straight. T1's curved centre is (2/3, 4/9); (1, -0.3) lies
// in T1's bulge, below the chord of its bottom side.
const char* const kP2Triangles =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n9\n"
    "0 0 0 0\n2 0 0 0\n0 2 0 0\n2 2 0 0\n1 -0.5 0 0\n1 1 0 0\n0 1 0 0\n2 1 0 0\n1 2 0 0\n"
    "TrianglesP2\n2\n1 2 3 5 6 7 1\n2 4 3 8 9 6 1\nEnd\n";

// Two Q2 quadrilaterals of one reference: Q1 [0,1]^2 with its bottom side bulging to
// (0.5, -0.25) and its centre node at (0.5, 0.4), Q2 [1,2] x [0,1] straight. (0.5, -0.15)
// lies in Q1's bulge.
const char* const kQ2Quadrilaterals =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n15\n"
    "0 0 0 0\n1 0 0 0\n1 1 0 0\n0 1 0 0\n2 0 0 0\n2 1 0 0\n"
    "0.5 -0.25 0 0\n1 0.5 0 0\n0.5 1 0 0\n0 0.5 0 0\n0.5 0.4 0 0\n"
    "1.5 0 0 0\n2 0.5 0 0\n1.5 1 0 0\n1.5 0.5 0 0\n"
    "QuadrilateralsQ2\n2\n1 2 3 4 7 8 9 10 11 1\n2 5 6 3 12 13 14 8 15 1\nEnd\n";

// Two P2 tetrahedra of one reference, the unit corner tetrahedron and its copy moved by 2
// along x; the first one's edge (1,0,0)-(0,1,0) bulges to (0.6, 0.6, 0). Seen along -z, each
// shows its face x + y + z = 1 (resp. x - 2 + y + z = 1). The first one's curved face centre:
// corners summing to (1, 1, 1), mid-side nodes (0.6, 0.6, 0), (0, 0.5, 0.5), (0.5, 0, 0.5)
// summing to (1.1, 1.1, 1): (3.4/9, 3.4/9, 3/9).
const char* const kP2Tetrahedra =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n20\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
    "0.5 0 0 0\n0.6 0.6 0 0\n0 0.5 0 0\n0 0 0.5 0\n0.5 0 0.5 0\n0 0.5 0.5 0\n"
    "2 0 0 0\n3 0 0 0\n2 1 0 0\n2 0 1 0\n"
    "2.5 0 0 0\n2.5 0.5 0 0\n2 0.5 0 0\n2 0 0.5 0\n2.5 0 0.5 0\n2 0.5 0.5 0\n"
    "TetrahedraP2\n2\n1 2 3 4 5 6 7 8 9 10 1\n11 12 13 14 15 16 17 18 19 20 1\nEnd\n";

// Two P2 edges of one reference: (0,0)-(2,0) bowed up through (1, 0.5), and (0,2)-(2,2).
const char* const kP2Edges =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
    "0 0 0 0\n2 0 0 0\n1 0.5 0 0\n0 2 0 0\n2 2 0 0\n1 2 0 0\n"
    "EdgesP2\n2\n1 2 3 1\n4 5 6 1\nEnd\n";

struct Case {
  const char* what;
  const char* mesh;
  double box[6];  // xmin, xmax, ymin, ymax, zmin, zmax of the vertices
  Point centre;   // curved centre of the entity clicked
  Point inside;   // another point of the same entity (its bulge), or the centre again
  Point other;    // a point of the other entity of the same object
  bool edges;     // edges shown (edge display on)
  bool volumes;   // faces of the volume elements shown (key F12)
};

const Case kCases[] = {
    {"P2 triangle", kP2Triangles, {0, 2, -0.5, 2, 0, 0}, {2.0 / 3, 4.0 / 9, 0}, {1, -0.3, 0},
     {4.0 / 3, 4.0 / 3, 0}, false, false},
    {"Q2 quadrilateral", kQ2Quadrilaterals, {0, 2, -0.25, 1, 0, 0}, {0.5, 0.4, 0},
     {0.5, -0.15, 0}, {1.5, 0.5, 0}, false, false},
    {"face of a P2 tetrahedron", kP2Tetrahedra, {0, 3, 0, 1, 0, 1}, {3.4 / 9, 3.4 / 9, 3.0 / 9},
     {3.4 / 9, 3.4 / 9, 3.0 / 9}, {2 + 1.0 / 3, 1.0 / 3, 1.0 / 3}, false, true},
    {"P2 edge", kP2Edges, {0, 2, 0, 2, 0, 0}, {1, 0.5, 0}, {1, 0.5, 0}, {1, 2, 0}, true, false},
};

class MousePicking : public ViewerTest {
 protected:
  void open(const Case& c) {
    load(write("m.mesh", c.mesh), "");
    viewer->trackBallRef().setRotation(QQuaternion());
    viewer->setRenSha(3);  // plain colours: grey 217, picked cyan
    viewer->setRenLineOn(false);
    if (c.edges) {
      viewer->setRenEdgeOn(true);
      viewer->setWireSiz(3.f);  // lines some pixels wide, so that a click lands on one
    }
    if (c.volumes) {
      testing::internal::CaptureStdout();
      QTest::keyClick(viewer.get(), Qt::Key_F12);
      testing::internal::GetCapturedStdout();
    }
    box = c.box;
    renderFrame();
  }
  // Target column and row (from the bottom) of mesh point p.
  std::array<int, 2> place(const Point& p) const {
    const double L = std::fmax(std::fmax(box[1] - box[0], box[3] - box[2]), box[5] - box[4]);
    const double s[3] = {(p.x - 0.5 * (box[0] + box[1])) * (2.0 / 3) / L,
                         (p.y - 0.5 * (box[2] + box[3])) * (2.0 / 3) / L,
                         (p.z - 0.5 * (box[4] + box[5])) * (2.0 / 3) / L};
    const double f = 1.0 / ((2.0 - s[2]) * std::tan(15.0 * M_PI / 180.0));
    auto px = [&](double v) { return (int)std::floor((v * f + 1.0) * 0.5 * kSize); };
    return {px(s[0]), px(s[1])};
  }
  void click(const Point& p, Qt::KeyboardModifier mods) {
    const std::array<int, 2> at = place(p);
    testing::internal::CaptureStdout();  // the picking report
    QTest::mouseClick(viewer.get(), Qt::LeftButton, mods, QPoint(at[0], kSize - at[1]));
    testing::internal::GetCapturedStdout();
    renderFrame();
  }
  // Cyan at p in the last frame; an edge, a few pixels wide, may sit one pixel off the point.
  bool cyan(const Point& p, bool nearby = false) {
    const std::array<int, 2> at = place(p);
    const int r = nearby ? 1 : 0;
    for (int dx = -r; dx <= r; dx++)
      for (int dy = -r; dy <= r; dy++) {
        const std::array<int, 4> c = pixel(at[0] + dx, at[1] + dy);
        if (c[0] < 40 && c[1] > 200 && c[2] > 200) return true;
      }
    return false;
  }
  // Something other than the background is drawn at p (or next to it).
  bool drawn(const Point& p, bool nearby = false) {
    const std::array<int, 2> at = place(p);
    const std::array<int, 4> background = pixel(1, 1);
    const int r = nearby ? 1 : 0;
    for (int dx = -r; dx <= r; dx++)
      for (int dy = -r; dy <= r; dy++)
        if (pixel(at[0] + dx, at[1] + dy) != background) return true;
    return false;
  }

  const double* box = nullptr;
};

}  // namespace

TEST_F(MousePicking, ShiftClickPicksTheCurvedEntityAndASecondClickReleasesIt) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    open(c);
    ASSERT_TRUE(drawn(c.centre, c.edges));
    EXPECT_FALSE(cyan(c.centre, c.edges));
    click(c.centre, Qt::ShiftModifier);
    EXPECT_TRUE(cyan(c.centre, c.edges));
    EXPECT_TRUE(cyan(c.inside, c.edges));
    EXPECT_FALSE(cyan(c.other, c.edges));
    click(c.centre, Qt::ShiftModifier);
    EXPECT_FALSE(cyan(c.centre, c.edges));
    EXPECT_FALSE(cyan(c.inside, c.edges));
  }
}

// Both triangles belong to one draw object: a multiple selection keeps several of its
// entities cyan at once, and a second Control click takes one out again.
TEST_F(MousePicking, ControlClickAddsAndRemovesEntities) {
  const Case& c = kCases[0];
  open(c);
  click(c.centre, Qt::ControlModifier);
  EXPECT_TRUE(cyan(c.centre));
  EXPECT_FALSE(cyan(c.other));
  click(c.other, Qt::ControlModifier);
  EXPECT_TRUE(cyan(c.centre));
  EXPECT_TRUE(cyan(c.other));
  click(c.centre, Qt::ControlModifier);
  EXPECT_FALSE(cyan(c.centre));
  EXPECT_TRUE(cyan(c.other));
}

// A double click without modifier picks as a Shift click does.
TEST_F(MousePicking, DoubleClickPicksTheEntity) {
  const Case& c = kCases[0];
  open(c);
  const std::array<int, 2> at = place(c.centre);
  testing::internal::CaptureStdout();
  QTest::mouseDClick(viewer.get(), Qt::LeftButton, Qt::NoModifier, QPoint(at[0], kSize - at[1]));
  testing::internal::GetCapturedStdout();
  renderFrame();
  EXPECT_TRUE(cyan(c.centre));
  EXPECT_FALSE(cyan(c.other));
}

// The report of a real pick gives a 3-D metric at an element in the order of the field file
// (m11 m12 m22 m13 m23 m33), here six different values per triangle.
TEST_F(MousePicking, ReportGivesAMetricInTheFilesOrder) {
  const char* mesh =
      "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
      "0 0 0 0\n2 0 0 0\n0 2 0 0\n2 2 0 0\nTriangles\n2\n1 2 3 1\n2 4 3 1\nEnd\n";
  const char* sol =
      "MeshVersionFormatted 2\nDimension 3\nSolAtTriangles\n2\n1 3\n"
      "1 2 3 4 5 6\n11 12 13 14 15 16\nEnd\n";
  load(write("m.mesh", mesh), write("m.sol", sol));
  viewer->trackBallRef().setRotation(QQuaternion());
  viewer->setPreferences(1, 0, 0, 0);
  static const double kBox[6] = {0, 2, 0, 2, 0, 0};
  box = kBox;
  renderFrame();
  const struct {
    Point at;
    const char* line;
  } cases[] = {{{2.0 / 3, 2.0 / 3, 0}, " Solution 1 (Metric):   1   2   3   4   5   6\n"},
               {{4.0 / 3, 4.0 / 3, 0}, " Solution 1 (Metric):   11   12   13   14   15   16\n"}};
  for (const auto& c : cases) {
    const std::array<int, 2> at = place(c.at);
    testing::internal::CaptureStdout();
    QTest::mouseClick(viewer.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(at[0], kSize - at[1]));
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_NE(report.find(c.line), std::string::npos) << report;
    renderFrame();
    ASSERT_TRUE(cyan(c.at));
    click(c.at, Qt::ShiftModifier);  // released
  }
}

// A CAD model in the fast display mode: a click toggles the highlight of the whole face under
// the cursor, every triangle of it, instead of marking one triangle. A highlighted patch is
// its colour mixed 60 % with red. The 10 x 40 x 5 box seen along -z shows its top face z = 5.
TEST_F(MousePicking, FastModeCadClickTogglesAWholeFace) {
  const std::string file = dir.path().toStdString() + "/box.brep";
  BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 40, 5).Shape(), file.c_str());
  std::string words[3] = {"zubel4", "-cad", file};
  char* argv[3] = {&words[0][0], &words[1][0], &words[2][0]};
  testing::internal::CaptureStdout();
  viewer->freeScene();
  viewer->displayFileCAD(3, argv, 1, true);
  testing::internal::GetCapturedStdout();
  viewer->trackBallRef().setRotation(QQuaternion());
  viewer->setRenSha(3);
  viewer->setRenLineOn(false);
  static const double kBox[6] = {0, 10, 0, 40, 0, 5};
  box = kBox;
  renderFrame();
  // Far apart on the face, so on different triangles of it.
  const Point top[3] = {{5, 20, 5}, {2, 4, 5}, {8, 36, 5}};
  std::array<int, 4> before[3];
  for (int i = 0; i < 3; i++) {
    ASSERT_TRUE(drawn(top[i]));
    const std::array<int, 2> at = place(top[i]);
    before[i] = pixel(at[0], at[1]);
  }
  auto expectColours = [&](bool highlighted) {
    for (int i = 0; i < 3; i++) {
      const std::array<int, 2> at = place(top[i]);
      const std::array<int, 4> now = pixel(at[0], at[1]);
      for (int k = 0; k < 3; k++) {
        const double red = k == 0 ? 255 : 0;
        const double expected = highlighted ? 0.4 * before[i][k] + 0.6 * red : before[i][k];
        EXPECT_NEAR(now[k], expected, 3) << "point " << i << " channel " << k;
      }
    }
  };
  click(top[0], Qt::ShiftModifier);
  expectColours(true);
  click(top[0], Qt::ShiftModifier);
  expectColours(false);
}
