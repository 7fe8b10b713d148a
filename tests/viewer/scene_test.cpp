// The viewer object and scene building through displayMesh: what construction prints, the
// tessellation rule of a load, the correction of a displayed field beyond the file's fields,
// the fall-backs of a mesh without surfaces, a load that keeps the view.
#include <QQuaternion>

#include "viewer_fixture.h"

namespace {

TEST_F(ViewerTest, OnlyAViewerOfItsOwnShowsItselfAndTellsItsSetUpTime) {
  struct Case {
    bool embedded;
    bool shown;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    TestViewer v(QSurfaceFormat::defaultFormat(), c.embedded);
    const std::string out = maskTimes(testing::internal::GetCapturedStdout());
    EXPECT_EQ(v.isVisible(), c.shown);
    EXPECT_EQ(v.width(), 800);
    EXPECT_EQ(v.height(), 600);
    if (c.embedded)
      EXPECT_EQ(out, "");
    else
      EXPECT_TRUE(inOrder(out, {"  CAD Kernel         : ", "\n  Setting up the window scene T s \n"})) << out;
    EXPECT_EQ(v.getObj(), nullptr);
    EXPECT_EQ(v.getPickId(), 0);
  }
}

// n P2 triangles (copies of one) need tessellation: below 100 in a program of one window the
// level becomes 125, otherwise it stays.
std::string p2Triangles(int n) {
  std::string text = "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n"
                     "0 0 0\n1 0 0\n0 1 0\n0.5 0 0\n0.5 0.5 0\n0 0.5 0\nTrianglesP2\n" +
                     std::to_string(n) + "\n";
  for (int i = 0; i < n; i++) text += "1 2 3 4 5 6 1\n";
  return text + "End\n";
}

TEST_F(ViewerTest, FewCurvedElementsInOneWindowRaiseTheTessellationLevel) {
  struct Case {
    int elements, windows, level;
  } cases[] = {{99, 1, 125}, {100, 1, 7}, {99, 2, 7}};
  for (const Case& c : cases) {
    viewer->ren.TessLevel = 7;
    viewer->setWindowCount(c.windows);
    load(write("p2.mesh", p2Triangles(c.elements)), "");
    EXPECT_EQ(viewer->ren.TessLevel, c.level) << c.elements << " elements, " << c.windows << " windows";
  }
}

// The raised level belongs to the small mesh: a larger one loaded next gets the level the raise
// replaced, unless the user has set another level in between.
TEST_F(ViewerTest, TheRaisedTessellationLevelGoesWithTheSmallMesh) {
  struct Case {
    std::vector<int> loads;  // element counts, one load each
    int userLevel;           // set before the last load when not 0
    int level;
  } cases[] = {
      {{99, 100}, 0, 7},       {{99, 99, 100}, 0, 7}, {{99, 100, 100}, 0, 7},
      {{99, 100, 99}, 0, 125}, {{99, 100}, 50, 50},   {{100, 99}, 0, 125},
  };
  for (const Case& c : cases) {
    viewer->ren.TessLevel = 7;
    viewer->setWindowCount(1);
    // A load that gives no raise first, so that no raise of an earlier case is pending.
    load(write("p2.mesh", p2Triangles(100)), "");
    for (size_t i = 0; i < c.loads.size(); i++) {
      if (i + 1 == c.loads.size() && c.userLevel) viewer->ren.TessLevel = c.userLevel;
      load(write("p2.mesh", p2Triangles(c.loads[i])), "");
    }
    std::string name;
    for (int n : c.loads) name += std::to_string(n) + " ";
    EXPECT_EQ(viewer->ren.TessLevel, c.level) << name << "user " << c.userLevel;
  }
}

TEST_F(ViewerTest, DisplayedFieldBeyondTheFileIsBroughtBackToTheFirst) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  const std::string warning =
      "  Solution at vertices: \n"
      "  Warning: wrong displayfield given (larger than the number of fields) \n"
      "  Display Solution Field 1 instead\n"
      "  Note that the first field is displayed with displayfield equal to 1\n";
  struct Case {
    std::string sol;
    int before, after;
    bool warned;
  } cases[] = {{write("three.sol", "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n6\n3 1 1 1\n"
                                   "0 1 2\n0 1 2\n0 1 2\n1 1 2\n1 1 2\n1 1 2\nEnd\n"),
                5, 1, true},
               {write("one.sol", kP2BubbleField), 1, 1, false},
               {"", 5, 5, false}};  // no field at all: nothing to correct
  for (const Case& c : cases) {
    viewer->ithVerSol = c.before;
    const std::string out = load(mesh, c.sol);
    EXPECT_EQ(viewer->ithVerSol, c.after) << c.sol;
    EXPECT_EQ(out.find(warning) != std::string::npos, c.warned) << out;
  }
}

// Six tetrahedra and no boundary triangle: nothing but edges could show the mesh.
const char* const kBareTetrahedra =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n1 1 1 0\n"
    "Tetrahedra\n2\n1 2 3 4 1\n2 3 4 5 2\nEnd\n";

TEST_F(ViewerTest, AMeshWithoutSurfacesSwitchesEdgesOnAndSaysSo) {
  struct Case {
    const char* mesh;
    bool edges;
  } cases[] = {{kP2TriangleMesh, false}, {kBareTetrahedra, true}};
  for (const Case& c : cases) {
    viewer->setRenEdgeOn(false);
    const std::string out = load(write("m.mesh", c.mesh), "");
    EXPECT_EQ(viewer->ren.EdgeOn, c.edges);
    EXPECT_EQ(out.find("  % No surface entities found !\n") != std::string::npos, c.edges) << out;
    EXPECT_NE(viewer->getSceneObject(kDrawVertex, 0), nullptr);
  }
}

// Scene building puts the cut plane through the box centre in any case; the view reset is what
// a load may leave out.
TEST_F(ViewerTest, ALoadWithoutViewResetKeepsRotationAndTranslation) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  load(mesh, "");
  const QQuaternion turned = QQuaternion::fromEulerAngles(10.f, 20.f, 30.f);
  const QVector3D moved(0.25f, -0.5f, 0.f);
  viewer->trackBallRef().setRotation(turned);
  viewer->trackBallRef().setTranslation(moved);
  testing::internal::CaptureStdout();
  ASSERT_NE(viewer->displayMesh(mesh.c_str(), "", false), nullptr);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(qFuzzyCompare(viewer->gettrackBall().getRotation(), turned));
  EXPECT_EQ(viewer->gettrackBall().getTranslation(), moved);
  load(mesh, "");  // with the reset
  EXPECT_TRUE(qFuzzyCompare(viewer->gettrackBall().getRotation(), QQuaternion()));
  EXPECT_EQ(viewer->gettrackBall().getTranslation(), QVector3D(0.f, 0.f, 0.f));
}

TEST_F(ViewerTest, AMeshWithoutVerticesEndsTheLoadButKeepsAnEmptyMeshObject) {
  zub_object* o = nullptr;
  const std::string out =
      maskTimes(load(write("empty.mesh", "MeshVersionFormatted 2\nDimension 3\nEnd\n"), "", &o));
  EXPECT_TRUE(inOrder(out, {" displayMesh : Mesh with no vertices\n", "  Total time to render T s \n"})) << out;
  EXPECT_EQ(out.find("Open solution"), std::string::npos);
  ASSERT_NE(viewer->getObj(), nullptr);
  EXPECT_EQ(viewer->getObj()->nbrVer, 0);
  EXPECT_EQ(viewer->registeredCount(), 0);
}

}  // namespace
