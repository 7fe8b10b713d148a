// Node positions of high-order fields: values given at the file's positions become the values
// of the same polynomial at the program's uniform nodes. Expected values are the polynomial
// evaluated by hand at those nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kmf/kmf.h"
#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

// Opens a text solution file holding one node-positions keyword with the given lines.
struct PositionsFile {
  TempDir dir;
  KmfHandle h = 0;
  // Writes each position as one line of coordinates after the keyword and the row count. The
  // keyword's code is not in the text, so callers pass a matching one to the conversion, as 164
  // with HOSolAtEdgesP2NodesPositions.
  PositionsFile(const char *keyword, const std::vector<std::vector<double>> &rows) {
    std::ostringstream s;
    // Seventeen significant digits carry a double through text unchanged. With the default six,
    // 1.0000005 would be written as 1 and the tolerance test would no longer test a tolerance.
    s.precision(17);
    s << "MeshVersionFormatted 2\nDimension 3\n" << keyword << "\n" << rows.size() << "\n";
    for (const auto &r : rows) {
      for (double v : r) s << v << " ";
      s << "\n";
    }
    init(s.str());
  }
  explicit PositionsFile(const std::string &text) { init(text); }
  void init(const std::string &text) {
    writeFile(dir.file("p.sol"), text);
    int version = 0, dim = 0;
    h = KmfOpenMesh(dir.file("p.sol").c_str(), 1, &version, &dim);
    EXPECT_NE(h, 0);
  }
  // The destructor body runs before the members are destroyed, so the handle is closed while the
  // file still exists; dir removes the directory afterwards.
  ~PositionsFile() { KmfCloseMesh(h); }
};

// One scalar field of `nodes` nodes on one element with the given values.
struct Field {
  zub_solution *s;
  // The node count comes from the number of values, not from deg, so a test can pair a degree
  // outside the supported range with a short list.
  Field(int deg, std::vector<double> values) {
    s = zub_allocsol();
    // Hands the array allocated below to zub_freesol, which releases it together with the record.
    s->own = 1;
    s->dim = 3;
    s->kind = 1;
    s->nbrEnt = 1;
    s->deg = deg;
    s->nbrNod = (int)values.size();
    // Entities count from 1, so the array has room for two: slot 0 stays zero and element 1 starts
    // at index nbrNod. With three values, node 2 is sol[5].
    s->sol = (double *)calloc(2 * values.size(), sizeof(double));
    for (size_t i = 0; i < values.size(); i++) s->sol[values.size() + i] = values[i];
  }
  ~Field() { zub_freesol(s); }
  double at(int node) const { return s->sol[s->nbrNod + node]; }
};

// Runs the conversion on f in place and returns what it printed to stdout. The file is opened
// before the capture starts, so the text holds the messages of the conversion alone; an empty
// string means it had no complaint.
std::string convert(const char *kwd, int code, const std::vector<std::vector<double>> &rows,
                    Field &f) {
  PositionsFile file(kwd, rows);
  testing::internal::CaptureStdout();
  zub_ConvertHOSolutionInZubelBasis(file.h, code, f.s);
  return testing::internal::GetCapturedStdout();
}

TEST(NodePositions, EdgePositionsOfTheProgramChangeNothing) {
  Field f(2, {3, 5, 7});
  EXPECT_EQ(convert("HOSolAtEdgesP2NodesPositions", 164, {{1, 0}, {0, 1}, {0.5, 0.5}}, f), "");
  EXPECT_NEAR(f.at(0), 3, 1e-12);
  EXPECT_NEAR(f.at(1), 5, 1e-12);
  EXPECT_NEAR(f.at(2), 7, 1e-12);
}

// The second position is the midpoint, so the value 5 belongs there and 7 to the second vertex.
// Values follow their positions: node 1 ends with 7 and node 2 with 5.
TEST(NodePositions, SwappedEdgeNodesAreSwappedBack) {
  Field f(2, {3, 5, 7});
  convert("HOSolAtEdgesP2NodesPositions", 164, {{1, 0}, {0.5, 0.5}, {0, 1}}, f);
  EXPECT_NEAR(f.at(0), 3, 1e-12);
  EXPECT_NEAR(f.at(1), 7, 1e-12);
  EXPECT_NEAR(f.at(2), 5, 1e-12);
}

TEST(NodePositions, EdgeQuadraticIsResampledAtUniformNodes) {
  // t^2 at t = 0, 1, 0.75 becomes t^2 at t = 0, 1, 0.5.
  Field f(2, {0, 1, 0.5625});
  // The second coordinate is t. Reordering the values could never give 0.25, since the input holds
  // 0, 1 and 0.5625; the polynomial has to be evaluated at the midpoint.
  convert("HOSolAtEdgesP2NodesPositions", 164, {{1, 0}, {0, 1}, {0.25, 0.75}}, f);
  EXPECT_NEAR(f.at(0), 0, 1e-12);
  EXPECT_NEAR(f.at(1), 1, 1e-12);
  EXPECT_NEAR(f.at(2), 0.25, 1e-12);
}

TEST(NodePositions, TriangleQuadraticFromScatteredPositions) {
  // The first coordinate is left out because it equals 1 - b - c. The function is quadratic, so
  // six suitable nodes determine it exactly and no approximation error enters the comparison. At
  // (0, 0.5, 0.5) it is 0.25 + 1.5 - 0.25 = 1.5.
  auto g = [](double, double b, double c) { return b * b + 3 * c - b * c; };
  // The three vertices, then one point on each edge away from its midpoint, so the last three
  // values must change.
  std::vector<std::vector<double>> pos = {{1, 0, 0},   {0, 1, 0},     {0, 0, 1},
                                          {0.6, 0.4, 0}, {0, 0.3, 0.7}, {0.2, 0, 0.8}};
  std::vector<double> vals;
  for (auto &p : pos) vals.push_back(g(p[0], p[1], p[2]));
  Field f(2, vals);
  EXPECT_EQ(convert("HOSolAtTrianglesP2NodesPositions", 168, pos, f), "");
  // Program nodes of a P2 triangle: vertices, then the midpoints of (0,1), (1,2), (2,0).
  const double uni[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {.5, .5, 0}, {0, .5, .5}, {.5, 0, .5}};
  for (int c = 0; c < 6; c++) EXPECT_NEAR(f.at(c), g(uni[c][0], uni[c][1], uni[c][2]), 1e-12) << c;
}

TEST(NodePositions, QuadrilateralTensorFieldFromScatteredPositions) {
  // The term u * u * v has total degree 3 but degree at most 2 in each variable. It lies in the
  // tensor space Q2 and not among the P2 polynomials, so a triangle basis would fail here.
  auto g = [](double u, double v) { return u * u * v + 2 * v * v - u; };
  std::vector<std::vector<double>> pos;
  // Three distinct u times three distinct v fix a Q2 polynomial. Starting v at 1 also makes the
  // file's order differ from the program's.
  for (double u : {0.0, 0.3, 1.0})
    for (double v : {1.0, 0.0, 0.6}) pos.push_back({u, v});
  std::vector<double> vals;
  for (auto &p : pos) vals.push_back(g(p[0], p[1]));
  Field f(2, vals);
  convert("HOSolAtQuadrilateralsQ2NodesPositions", 172, pos, f);
  // Program nodes of a Q2 quadrilateral, lattice rows divided by 2.
  const int rows[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}};
  // Node 5 has row (2, 1), hence u = 1 and v = 0.5, where the field is 0.5 + 0.5 - 1 = 0.
  for (int c = 0; c < 9; c++) EXPECT_NEAR(f.at(c), g(rows[c][0] / 2.0, rows[c][1] / 2.0), 1e-12);
}

TEST(NodePositions, PyramidAtItsOwnNodesKeepsValuesAndStaysFinite) {
  // The pyramid lattice holds the apex; the conversion must neither refuse it nor make NaN.
  const int rows[14][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2},
                           {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {0, 0, 1},
                           {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {1, 1, 0}};
  std::vector<std::vector<double>> pos;
  std::vector<double> vals;
  for (int c = 0; c < 14; c++) {
    pos.push_back({rows[c][0] / 2.0, rows[c][1] / 2.0, rows[c][2] / 2.0});
    // These values are all different, so a permutation shows up as well as a wrong number. A NaN
    // fails EXPECT_NEAR too, because no comparison with it holds.
    vals.push_back(c * 1.5 - 4);
  }
  Field f(2, vals);
  EXPECT_EQ(convert("HOSolAtPyramidsP2NodesPositions", 180, pos, f), "");
  for (int c = 0; c < 14; c++) EXPECT_NEAR(f.at(c), c * 1.5 - 4, 1e-9) << c;
}

TEST(NodePositions, PyramidOfDegreeFiveIsRefused) {
  // A pyramid of degree 5 has 1 + 4 + 9 + 16 + 25 + 36 = 91 nodes.
  std::vector<double> vals(91, 2.0);
  Field f(5, vals);
  // All positions coincide, which would make the matrix singular, yet the expected message is the
  // refusal. The degree in it is the field's 5, not the 2 of the keyword.
  std::vector<std::vector<double>> pos(91, {0.1, 0.1, 0.1});
  std::string out = convert("HOSolAtPyramidsP2NodesPositions", 180, pos, f);
  EXPECT_EQ(out, "HO solution Nodes positions conversion is not available for pyramids of degree "
                 "5. Display of the nodes in zubel uniform nodes distribution \n");
  EXPECT_EQ(f.at(90), 2.0);
}

// Faulty positions leave the values as read, with the messages of each fault.
TEST(NodePositions, FaultyPositionsKeepTheValues) {
  struct Case {
    const char *label;
    const char *kwd;
    int code;
    std::vector<std::vector<double>> pos;
    const char *message;
  };
  // The first two cases miss the limits by 1e-5, well above the 5e-7 accepted in
  // BoundaryTolerancesPass. Nodes in messages count from 1, so the second triangle row is node 2.
  // In the last case both rows of the matrix are equal, so it has no inverse.
  const Case cases[] = {
      {"QuadBeyondRange", "HOSolAtQuadrilateralsQ1NodesPositions", 171,
       {{0, 0}, {1.00001, 0}, {1, 1}, {0, 1}},
       "#ERROR WHEN READING HO NODES POSITIONS, PLEASE CHECK YOUR DATA\n"
       "#Value 1.000010 should be between 0 and 1\n#Classic Nodes Positions are used\n"},
      {"TriangleSum", "HOSolAtTrianglesP1NodesPositions", 167,
       {{1, 0, 0}, {0, 0.99999, 0}, {0, 0, 1}},
       "#ERROR WHEN READING HO NODES POSITIONS, PLEASE CHECK YOUR DATA\n"
       "#SUM OF BARYCENTRIC COORDINATES IS NOT EQUAL TO 1 !!\n"
       "#Node 2, Barycentric coordinates 0.000000 0.999990 0.000000, sum 0.999990 \n"
       "#Classic Nodes Positions are used\n"},
      {"SameNodeTwice", "HOSolAtEdgesP1NodesPositions", 163, {{1, 0}, {1, 0}},
       "HO solution Nodes positions conversion failed as the matrix cannot be inverted. \n"
       "Display of the nodes in zubel uniform nodes distribution. \n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<double> vals(c.pos.size());
    for (size_t i = 0; i < vals.size(); i++) vals[i] = 10.0 + i;
    Field f(1, vals);
    EXPECT_EQ(convert(c.kwd, c.code, c.pos, f), c.message);
    // Exact equality, not a tolerance: the values must be left untouched rather than recomputed to
    // nearly the same numbers.
    for (size_t i = 0; i < vals.size(); i++) EXPECT_EQ(f.at((int)i), 10.0 + i);
  }
}

// Deviations of 5e-7 pass without a message, both for a single coordinate above 1 and for a
// barycentric sum below 1.
TEST(NodePositions, BoundaryTolerancesPass) {
  Field q(1, {1, 2, 3, 4});
  EXPECT_EQ(convert("HOSolAtQuadrilateralsQ1NodesPositions", 171,
                    {{0, 0}, {1.0000005, 0}, {1, 1}, {0, 1}}, q),
            "");
  Field t(1, {1, 2, 3});
  EXPECT_EQ(convert("HOSolAtTrianglesP1NodesPositions", 167,
                    {{1, 0, 0}, {0, 0.9999995, 0}, {0, 0, 1}}, t),
            "");
  // A prism row holds three barycentric coordinates of the triangle and then the height, so the
  // sum rule concerns the first three numbers only: (0, 0, 1, 1) is valid.
  Field p(1, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(convert("HOSolAtPrismsP1NodesPositions", 183,
                    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 1},
                     {0, 0, 1, 1}},
                    p),
            "");
  EXPECT_NEAR(p.at(5), 6, 1e-12);
}

TEST(NodePositions, UnreadPositionIsReported) {
  // Uses the text constructor because a row of doubles cannot express an unreadable number. Two
  // good rows come first, so the failure occurs after part of the positions has been read.
  PositionsFile file("MeshVersionFormatted 2\nDimension 3\nHOSolAtEdgesP2NodesPositions\n3\n"
                     "1 0\n0 1\nhalf half\n");
  Field f(2, {1, 2, 3});
  testing::internal::CaptureStdout();
  zub_ConvertHOSolutionInZubelBasis(file.h, 164, f.s);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "#ERROR WHEN READING HO NODES POSITIONS, PLEASE CHECK YOUR DATA\n"
            "#Classic Nodes Positions are used\n");
  EXPECT_EQ(f.at(2), 3.0);
}

TEST(NodePositions, DegreesOutsideOneToTenAreLeftAlone) {
  for (int deg : {0, 11}) {
    Field f(deg, {1, 2});
    // The rows name the two ends in swapped order, so a conversion that ran would put 2 at node 0.
    // Finding 1 there proves that the degree check stopped it.
    EXPECT_EQ(convert("HOSolAtEdgesP1NodesPositions", 163, {{0, 1}, {1, 0}}, f), "");
    EXPECT_EQ(f.at(0), 1.0);
  }
}

TEST(NodePositions, Helpers) {
  EXPECT_EQ(factorial(0), 1);
  EXPECT_EQ(factorial(5), 120);
  testing::internal::CaptureStderr();
  EXPECT_EQ(factorial(-1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "No negative factorial !\n");
  EXPECT_EQ(coordinatesPerNode(163), 2);
  EXPECT_EQ(coordinatesPerNode(178), 4);
  EXPECT_EQ(coordinatesPerNode(190), 3);
  // The code just below 163, the P1 edge positions, has no coordinates and is answered with 0.
  EXPECT_EQ(coordinatesPerNode(162), 0);
  // The caller owns the returned array and releases it with free. It holds three nodes of two
  // barycentric coordinates each, the vertices before the midpoint.
  double *u = uniformNodesPositions(164, 2);
  ASSERT_NE(u, nullptr);
  const double edge[6] = {1, 0, 0, 1, 0.5, 0.5};
  for (int i = 0; i < 6; i++) EXPECT_EQ(u[i], edge[i]);
  free(u);
  EXPECT_EQ(uniformNodesPositions(164, 5), nullptr);
  double x[3] = {0.2, 0.3, 0.5};
  // Vertex function of a P1 triangle is its barycentric coordinate.
  EXPECT_NEAR(zub_UniformShapeFunctionEvaluation(167, 1, 1, x), 0.3, 1e-15);
  // A code without shape functions evaluates to 0 instead of failing.
  EXPECT_EQ(zub_UniformShapeFunctionEvaluation(100, 1, 0, x), 0.0);
}

}  // namespace
