// Surfaces of degree 2 to 4 with a vertex field of their own degree: one straight element of
// each kind, its nodes placed by the node numbering of the mesh library, the field
// f = ((x + 1) / 2)^d, which the element's degree-d field represents exactly. Pixels at
// places computed from the view show the grey 255 (1 - f) of a palette forced to [0, 1].
#include <cmath>

#include "meshlib/meshlib.h"
#include "viewer_fixture.h"

namespace {

struct Element {
  const char* keyword;
  int lattice, degree;
};

// The triangle (-1,-1) (1,-1) (-1,1) or the square [-1, 1]^2, with the field at its nodes.
void writeElement(const Element& e, std::string* mesh, std::string* field) {
  const int n = zub_LatticeSize(e.lattice, e.degree), w = zub_LatticeWidth(e.lattice);
  const int* rows = zub_LatticeRows(e.lattice, e.degree);
  const double d = e.degree;
  std::string vertices, values, nodes;
  for (int i = 0; i < n; i++) {
    const int* r = rows + (size_t)w * i;
    double x, y;
    if (e.lattice == ZUB_LAT_TRI) {  // weights of the corners (-1,-1), (1,-1), (-1,1)
      x = (-r[0] + r[1] - r[2]) / d;
      y = (-r[0] - r[1] + r[2]) / d;
    } else {  // steps along x and y from (-1,-1)
      x = -1 + 2 * r[0] / d;
      y = -1 + 2 * r[1] / d;
    }
    char line[128];
    std::snprintf(line, sizeof line, "%.17g %.17g 0\n", x, y);
    vertices += line;
    std::snprintf(line, sizeof line, "%.17g\n", std::pow((x + 1) / 2, d));
    values += line;
    nodes += std::to_string(i + 1) + " ";
  }
  const std::string head = "MeshVersionFormatted 2\nDimension 2\n";
  *mesh = head + "Vertices\n" + std::to_string(n) + "\n" + vertices + e.keyword + "\n1\n" + nodes +
          "1\nEnd\n";
  *field = head + "SolAtVertices\n" + std::to_string(n) + "\n1 1\n" + values + "End\n";
}

TEST_F(ViewerTest, CurvedFieldsOfDegreesTwoToFourOnTrianglesAndQuadrilaterals) {
  const Element elements[] = {{"TrianglesP2", ZUB_LAT_TRI, 2},      {"TrianglesP3", ZUB_LAT_TRI, 3},
                              {"TrianglesP4", ZUB_LAT_TRI, 4},      {"QuadrilateralsQ2", ZUB_LAT_QUA, 2},
                              {"QuadrilateralsQ3", ZUB_LAT_QUA, 3}, {"QuadrilateralsQ4", ZUB_LAT_QUA, 4}};
  const double box[4] = {-1, 1, -1, 1};
  struct Point {
    double x, y;
  };
  const Point inTriangle[] = {{-0.5, -0.5}, {0.1, -0.7}, {-0.8, 0.5}, {-0.2, 0.0}};
  const Point inSquare[] = {{0.5, 0.5}, {-0.5, 0.1}, {0.8, -0.8}, {0.3, 0.9}};
  for (const Element& e : elements) {
    std::string mesh, field;
    writeElement(e, &mesh, &field);
    load(write("e.mesh", mesh), write("e.sol", field));
    greyField(0.f, 1.f);
    renderFrame();
    const bool triangle = e.lattice == ZUB_LAT_TRI;
    for (const Point& p : triangle ? inTriangle : inSquare) {
      const int grey = (int)std::lround(255 * (1 - std::pow((p.x + 1) / 2, e.degree)));
      const auto px = at(p.x, p.y, box);
      for (int k = 0; k < 3; k++) EXPECT_NEAR(px[k], grey, 5) << e.keyword << " at " << p.x << ", " << p.y;
    }
    if (triangle) {
      EXPECT_EQ(at(0.5, 0.5, box)[0], 255) << e.keyword << ": beyond the hypotenuse";
    }
  }
}

}  // namespace
