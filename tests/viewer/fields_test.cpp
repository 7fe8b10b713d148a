// Fields in the scene: pixels of a curved P2 element and of a P2 field at places computed by
// hand, colours cleared when a new file has nothing to show, the vector-field lists.
#include <cstdlib>

#include "viewer_fixture.h"

namespace {

// Face grey of the plain shading (0.85 of full intensity) and the background.
constexpr int kFace = 217;
constexpr int kBackground = 255;

void expectGrey(const std::array<int, 4>& p, int v, int tol, const char* what) {
  for (int c = 0; c < 3; c++) EXPECT_NEAR(p[c], v, tol) << what << " channel " << c;
}

// The centroid of the parameter triangle lands, through the P2 map, at
// x = -1/9 (-1 + 1 - 1) + 4/9 (0 + 0 - 1) = -1/3 and y = -1/9 (-1 - 1 + 1) + 4/9 (-1.25) = -4/9;
// the bubble field (0 at the corners, 1 at the mid-side nodes) is 4 (1/9 + 1/9 + 1/9) = 4/3
// there. Mesh point (0, -1.1) lies between the chord y = -1 and the curved side, (0, -1.4)
// below the curve.
TEST_F(ViewerTest, CurvedP2ElementWithAndWithoutItsField) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  const std::string sol = write("tri.sol", kP2BubbleField);
  struct Case {
    std::string sol;
    int centroid;  // grey at (-1/3, -4/9)
    bool field;
  } cases[] = {{"", kFace, false}, {sol, 85, true}};
  for (const Case& c : cases) {
    load(mesh, c.sol);
    greyField(0.f, 2.f);
    renderFrame();
    if (std::getenv("ZUB_VIEWER_SHOTS"))
      saveImage((std::string(std::getenv("ZUB_VIEWER_SHOTS")) + (c.field ? "/field.png" : "/plain.png")).c_str());
    expectGrey(at(-1.0 / 3, -4.0 / 9, kP2TriangleBox), c.centroid, 4, "centroid");
    const auto bulge = at(0.0, -1.1, kP2TriangleBox);
    EXPECT_LT(bulge[0], 235) << "inside the curved side";
    expectGrey(at(0.0, -1.4, kP2TriangleBox), kBackground, 0, "below the curve");
    expectGrey(at(0.5, 0.5, kP2TriangleBox), kBackground, 0, "beyond the hypotenuse");
  }
}

// Two vertex fields: the bubble, then 1 everywhere (grey 128 with the palette [0, 2]).
const char* const kTwoFields =
    "MeshVersionFormatted 2\nDimension 2\n"
    "SolAtVertices\n6\n2 1 1\n0 1\n0 1\n0 1\n1 1\n1 1\n1 1\nEnd\n";

// A field file with fewer fields than the index shown leaves nothing to show: the colours of the
// previous file go. One that cannot be read leaves the fields and their colours as they were.
TEST_F(ViewerTest, FileWithFewerFieldsClearsThePreviousColoursAFailedOneKeepsThem) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  const std::string two = write("two.sol", kTwoFields);
  const std::string one = write("one.sol", kP2BubbleField);
  const std::string shortFile = write(
      "short.sol", "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n5\n1 1\n0\n0\n0\n1\n1\nEnd\n");
  struct Case {
    std::string next;
    const char* what;
    int grey;  // at the centroid afterwards
    bool read;
  } cases[] = {{one, "fewer fields", kFace, true},
               {dir.path().toStdString() + "/missing.sol", "missing file", 128, false},
               {shortFile, "wrong count", 128, false}};
  for (const Case& c : cases) {
    load(mesh, two);
    greyField(0.f, 2.f);
    viewer->updateSolution(+1);
    EXPECT_EQ(viewer->ithVerSol, 2);
    renderFrame();
    expectGrey(at(-1.0 / 3, -4.0 / 9, kP2TriangleBox), 128, 4, "second field");
    testing::internal::CaptureStdout();
    EXPECT_EQ(viewer->addSolution(c.next.c_str()), c.read) << c.what;
    testing::internal::GetCapturedStdout();
    renderFrame();
    expectGrey(at(-1.0 / 3, -4.0 / 9, kP2TriangleBox), c.grey, 2, c.what);
    EXPECT_EQ(zub_GetVerSolutionFieldMax(viewer->getObj()), c.read ? 1 : 2) << c.what;
  }
}

TEST_F(ViewerTest, FieldStepsStayInRange) {
  load(write("tri.mesh", kP2TriangleMesh), write("two.sol", kTwoFields));
  struct Case {
    int step, field;
  } cases[] = {{-1, 1}, {+1, 2}, {+1, 2}, {-1, 1}, {+5, 1}};
  for (const Case& c : cases) {
    viewer->updateSolution(c.step);
    EXPECT_EQ(viewer->ithVerSol, c.field) << c.step;
  }
}

// Two triangles of one reference.
const char* const kTwoTriangles =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
    "Triangles\n2\n1 2 3 1\n2 4 3 1\nEnd\n";

TEST_F(ViewerTest, VectorListsRegisterNothingForScalarOrMatrixFields) {
  const std::string mesh = write("two.mesh", kTwoTriangles);
  struct Case {
    const char* field;
    const char* line;
  } cases[] = {{"SolAtVertices\n4\n1 1\n0\n1\n2\n3\n", "scalar solution, skip \n"},
               {"SolAtVertices\n4\n1 3\n1 0 1\n1 0 1\n1 0 1\n1 0 1\n", "matrix solution, skip \n"}};
  for (const Case& c : cases) {
    const std::string sol = write("f.sol", std::string("MeshVersionFormatted 2\nDimension 2\n") + c.field + "End\n");
    load(mesh, sol);
    const int owned = viewer->ownedObjectCount(), registered = viewer->registeredCount();
    for (int i = 0; i < 2; i++) {
      testing::internal::CaptureStdout();
      viewer->setVectorSolution();
      EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
      EXPECT_EQ(viewer->ownedObjectCount(), owned);
      EXPECT_EQ(viewer->registeredCount(), registered);
    }
  }
  // A vector field makes the vector triangles once; they take the degree-1 triangles' place.
  const std::string sol = write("v.sol", "MeshVersionFormatted 2\nDimension 2\n"
                                         "SolAtVertices\n4\n1 2\n1 0\n1 0\n0 1\n0 1\nEnd\n");
  load(mesh, sol);
  testing::internal::CaptureStdout();
  viewer->setVectorSolution();
  viewer->setVectorSolution();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "vector solution, use all the vector \n");
  ZubDrawObject* group = viewer->surfaceObjects.value(85 + 5 - 340);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getTyp(), kDrawVecTriangle);
  EXPECT_EQ(group->getNbrEnt(), 2);
  EXPECT_TRUE(viewer->solutionObjects.contains(group));
}

}  // namespace
