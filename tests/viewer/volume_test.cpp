// Volume meshes: the unit cube as six tetrahedra (Kuhn split), of degree 1 or 2, with its
// twelve boundary triangles. Degree 2 shows a quadratic vertex field on the boundary at
// pixels computed from the view; the volume objects are made once, without a field.
#include <QQuaternion>
#include <map>
#include <set>

#include "viewer_fixture.h"

namespace {

// The cube's corners c (bits x, y, z) sit on the lattice of the half-unit grid {0, 0.5, 1}^3,
// vertex 1 + i + 3 j + 9 k for lattice point (i, j, k); a mid-edge node of corners a and b is
// the lattice point halfway, so every node of the degree-2 elements is a vertex of the file.
int lattice(int i, int j, int k) { return 1 + i + 3 * j + 9 * k; }
int corner(int c) { return lattice(2 * (c & 1), 2 * ((c >> 1) & 1), 2 * ((c >> 2) & 1)); }
int middle(int a, int b) {
  return lattice((a & 1) + (b & 1), ((a >> 1) & 1) + ((b >> 1) & 1), ((a >> 2) & 1) + ((b >> 2) & 1));
}

// degree 1 or 2; fieldOf(x, y, z) gives a vertex field (none when null).
std::string cube(int degree, double (*fieldOf)(double, double, double), std::string* field) {
  const int tets[6][4] = {{0, 1, 3, 7}, {0, 2, 3, 7}, {0, 1, 5, 7},
                          {0, 4, 5, 7}, {0, 2, 6, 7}, {0, 4, 6, 7}};
  std::string text = "MeshVersionFormatted 2\nDimension 3\nVertices\n27\n";
  std::string values;
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) {
        text += std::to_string(0.5 * i) + " " + std::to_string(0.5 * j) + " " +
                std::to_string(0.5 * k) + " 0\n";
        if (fieldOf) values += std::to_string(fieldOf(0.5 * i, 0.5 * j, 0.5 * k)) + "\n";
      }
  // Faces met once are the boundary.
  std::map<std::set<int>, std::vector<int>> faces;
  std::map<std::set<int>, int> seen;
  text += degree == 1 ? "Tetrahedra\n6\n" : "TetrahedraP2\n6\n";
  for (const auto& t : tets) {
    for (int c : t) text += std::to_string(corner(c)) + " ";
    if (degree == 2)
      for (const auto& e : {std::pair<int, int>{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}})
        text += std::to_string(middle(t[e.first], t[e.second])) + " ";
    text += "1\n";
    for (int f = 0; f < 4; f++) {
      std::vector<int> tri;
      for (int v = 0; v < 4; v++)
        if (v != f) tri.push_back(t[v]);
      faces[{tri.begin(), tri.end()}] = tri;
      seen[{tri.begin(), tri.end()}]++;
    }
  }
  std::string boundary;
  int n = 0;
  for (const auto& f : faces) {
    if (seen[f.first] != 1) continue;
    const std::vector<int>& c = f.second;
    boundary += std::to_string(corner(c[0])) + " " + std::to_string(corner(c[1])) + " " +
                std::to_string(corner(c[2])) + " ";
    if (degree == 2)
      boundary += std::to_string(middle(c[0], c[1])) + " " + std::to_string(middle(c[1], c[2])) +
                  " " + std::to_string(middle(c[2], c[0])) + " ";
    boundary += "3\n";
    n++;
  }
  text += (degree == 1 ? "Triangles\n" : "TrianglesP2\n") + std::to_string(n) + "\n" + boundary + "End\n";
  if (field)
    *field = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n27\n1 1\n" + values + "End\n";
  return text;
}

double bump(double x, double, double) { return 4 * x * (1 - x); }

// Seen along -z without rotation, the cube's front face z = 1 hides the rest. The view scales
// the box's largest side to 2/3 and puts the box centre at the origin, so the face lies 1/3 in
// front of it, 5/3 from the camera: mesh point (x, y) on it lands at window column
// ((x - 0.5) (2/3) / (5/3 tan 15 deg) + 1) / 2 * kSize (rows alike).
TEST_F(ViewerTest, P2TetrahedraShowAQuadraticVertexFieldOnTheirBoundary) {
  std::string field;
  const std::string mesh = write("cube2.mesh", cube(2, bump, &field));
  load(mesh, write("cube2.sol", field));
  ASSERT_EQ(viewer->getObj()->nbrTet, 0);
  int nbrP2Tet = 0, nbrP2Tri = 0;
  ZubInt_Status status = {};
  zub_GetNumberOfEntities(viewer->getObj(), EntTyp::P2Tetrahedron, &nbrP2Tet, &status);
  zub_GetNumberOfEntities(viewer->getObj(), EntTyp::P2Triangle, &nbrP2Tri, &status);
  ASSERT_EQ(nbrP2Tet, 6);
  ASSERT_EQ(nbrP2Tri, 12);
  greyField(0.f, 1.f);  // white at 0, black at 1
  viewer->trackBallRef().setRotation(QQuaternion());
  renderFrame();
  if (std::getenv("ZUB_VIEWER_SHOTS"))
    saveImage((std::string(std::getenv("ZUB_VIEWER_SHOTS")) + "/cube.png").c_str());
  auto onFace = [&](double x, double y) {
    const double s = (2.0 / 3) / (5.0 / 3 * std::tan(15.0 * M_PI / 180.0));
    auto px = [&](double v) { return (int)std::floor(((v - 0.5) * s + 1.0) * 0.5 * kSize); };
    return pixel(px(x), px(y));
  };
  // The degree-2 interpolant of 4 x (1 - x) is the function itself: grey 255 (1 - f(x)).
  struct Case {
    double x, y;
  } cases[] = {{0.5, 0.5}, {0.25, 0.6}, {0.1, 0.3}, {0.8, 0.85}, {0.6, 0.15}};
  for (const Case& c : cases) {
    const int grey = (int)std::lround(255 * (1 - bump(c.x, 0, 0)));
    const auto p = onFace(c.x, c.y);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], grey, 5) << c.x << ", " << c.y;
  }
  for (const Case& c : std::vector<Case>{{-0.05, 0.5}, {1.05, 0.5}, {0.5, 1.05}})
    EXPECT_EQ(onFace(c.x, c.y)[0], 255) << "outside the cube " << c.x << ", " << c.y;
}

TEST_F(ViewerTest, VolumeObjectsAreMadeOnceWithoutAField) {
  std::string field;
  load(write("cube1.mesh", cube(1, bump, &field)), write("cube1.sol", field));
  ASSERT_EQ(viewer->getObj()->nbrTet, 6);
  const int owned = viewer->ownedObjectCount();
  testing::internal::CaptureStdout();
  viewer->setVolumeObjects();
  viewer->setVolumeObjects();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(inOrder(out, {"setVolumeObjects \naddVolumeObjectsLst \nnbrEnt = 6 \nnbrRef = 1 \n",
                            "attachData vol \n", "addVolumeObjectsLst done\nsetVolumeObjects \n"}));
  EXPECT_EQ(out.find("addVolumeObjectsLst", out.find("done")), std::string::npos) << "built once";
  EXPECT_EQ(out.find("Invalid"), std::string::npos);
  const auto groups = viewer->getDrawObjects().value(kDrawVolTetrahedron);
  ASSERT_EQ(groups.size(), 1);
  ZubDrawObject* group = groups.value(-1, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getNbrEnt(), 6);
  ASSERT_EQ(group->getNbrObjects(), 1);
  EXPECT_EQ(group->getObjectsList()[0]->getRef(), 1);
  EXPECT_TRUE(viewer->isRegistered(group->getObjectsList()[0]));
  EXPECT_FALSE(viewer->solutionObjects.contains(group));
  EXPECT_EQ(viewer->ownedObjectCount(), owned + 2);
  EXPECT_TRUE(everyRegisteredObjectOwned());
}

}  // namespace
