// The vertices a filter selected, drawn as one custom-point object while the display option
// VerFilSolOn is on: pixels at the vertices' places, against a render without the points.
#include <cstdlib>
#include <string>

#include "viewer_fixture.h"

namespace {

// The unit square cut into four triangles around its centre, vertex 5 (0.5, 0.5).
const char* const kSquare =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n5\n"
    "0 0 0\n1 0 0\n1 1 0\n0 1 0\n0.5 0.5 0\n"
    "Triangles\n4\n1 2 5 1\n2 3 5 1\n3 4 5 1\n4 1 5 1\nEnd\n";

TEST_F(ViewerTest, FilteredVerticesShowWhileTheirDisplayOptionIsOn) {
  load(write("square.mesh", kSquare), "");
  viewer->setRenSha(3);
  viewer->setRenLineOn(false);
  const double box[4] = {0, 1, 0, 1};
  renderFrame();
  const std::array<int, 4> plain = at(0.5, 0.5, box);
  const std::array<int, 4> aside = at(0.25, 0.5, box);

  const int ids[1] = {5};
  ZubDrawObject* points = viewer->showFilteredVertices(1, ids);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->getNbrEnt(), 1);
  // A second selection replaces the first object.
  const int again[1] = {5};
  points = viewer->showFilteredVertices(1, again);
  EXPECT_EQ(viewer->getLstObj().value(kDrawCustomVertex).size(), 1);
  EXPECT_TRUE(everyRegisteredObjectOwned());

  viewer->setRenVerFilSolOn(true);
  renderFrame();
  const std::array<int, 4> shown = at(0.5, 0.5, box);
  // The points' own colour: violet, blue above red above green.
  EXPECT_GT(shown[2], shown[0]) << shown[0] << " " << shown[1] << " " << shown[2];
  EXPECT_GT(shown[0], shown[1] + 40) << shown[0] << " " << shown[1] << " " << shown[2];
  EXPECT_EQ(at(0.25, 0.5, box), aside);
  if (const char* dir = std::getenv("ZUB_TEST_IMAGES"))
    saveImage((std::string(dir) + "/filtered_vertices.png").c_str());

  viewer->setRenVerFilSolOn(false);
  renderFrame();
  EXPECT_EQ(at(0.5, 0.5, box), plain);
}

}  // namespace
