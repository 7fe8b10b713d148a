// Golden values of the single-precision volume kernels: outputs for a unit Lagrange value at one
// node (and a few other worked inputs), worked out by hand from the conversion rule. "exact"
// entries must match the float bit for bit: they include the effects of reading back stored
// floats (P4 tetrahedron face nodes 0.722222328 where exact arithmetic would give 0.722222209)
// and of the 12-digit constants; "near" entries are compared within the stated tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/bezier/kernels_support.h"

namespace {

// One expected output. The value stays a double so that a near entry such as -275.0 / 72 is
// compared without first being rounded to float; exact entries are narrowed by f() at the moment
// of comparison.
struct Expect {
  int node;
  double value;
};

// One kernel call with a single component: input 1 at unitNode and 0 at the other nodes, so the
// output is the column of the conversion matrix that belongs to that node. Node numbers follow the
// program's node order, and a change in that order invalidates the indices here as well as the
// values.
struct UnitCase {
  const char *name;
  kt::Kernel fn;
  int nodes;
  int unitNode;
  std::vector<Expect> exact;  // float(value) bit for bit
  std::vector<Expect> near;   // within tolerance * max(1, |value|)
  // Read only while walking near, so rows with an empty near list carry 0 here without demanding
  // exactness of anything.
  double tolerance;
  // Set this only when exact and near together name every node the input reaches. P5TetVertex
  // lists 6 of the 35 nodes that its vertex reaches, so it has to be false there.
  bool restZero;  // every node not listed comes out exactly +0
};

// Rounds a worked decimal to the nearest float, which lets the table hold shortened decimals:
// 10.6666666667 becomes the same float as 32/3. A decimal needs enough digits to select the right
// float, since the result is compared bit for bit.
float f(double v) { return (float)v; }

// The table is built on the first call and shared afterwards, so callers get a const reference and
// must not expect a fresh copy.
const std::vector<UnitCase> &unitCases()
{
  // How a row comes about, for P3TetEdge: a unit value at node 4, the first inner node of edge
  // (0,1), gives the edge control values 3 and -1.5. At the centre of an adjoining face each of
  // them has Bernstein weight 1/9, the face's own function 2/9. The sampled value there is 0, so
  // the face control value is 4.5 * (0 - (3 - 1.5) / 9) = -0.75, at nodes 16 and 17.
  static const std::vector<UnitCase> cases = {
      {"P2TetVertex", P2TetrahedronLagrangeToBezier, 10, 0,
       {{0, 1}, {4, -0.5}, {6, -0.5}, {7, -0.5}}, {}, 0, true},
      {"P2TetEdge", P2TetrahedronLagrangeToBezier, 10, 5, {{5, 2}}, {}, 0, true},
      {"P3TetFace", P3TetrahedronLagrangeToBezier, 20, 16, {{16, 4.5}}, {}, 0, true},
      {"P3TetEdge", P3TetrahedronLagrangeToBezier, 20, 4,
       {{4, 3}, {5, -1.5}, {16, -0.75}, {17, -0.75}}, {}, 0, true},
      {"P4TetFace", P4TetrahedronLagrangeToBezier, 35, 22,
       {{22, 8}, {23, -2.66666675}, {24, -2.66666675}, {34, -1.33333325}}, {}, 0, true},
      {"P4TetVertex", P4TetrahedronLagrangeToBezier, 35, 0,
       {{0, 1}, {4, -1.08333337}, {5, 0.722222209}, {6, -0.25}, {13, -1.08333337},
        {14, 0.722222209}, {15, -0.25}, {10, -0.25}, {11, 0.722222209}, {12, -1.08333337},
        {22, 0.722222328}, {25, 0.722222328}, {32, 0.722222328}, {23, -0.25000003},
        {24, -0.25000003}, {26, -0.25000003}, {27, -0.25000003}, {31, -0.25000003},
        {33, -0.25000003}, {34, -0.25000003}},
       {}, 0, true},
      {"P4TetEdgeMidpoint", P4TetrahedronLagrangeToBezier, 35, 5,
       {{4, -3}, {5, 6.66666651}, {6, -3}, {22, -0.666666627}, {23, -0.666666627},
        {25, -0.666666627}, {26, -0.666666627}, {24, 0.333333284}, {27, 0.333333284},
        {34, 0.333333343}},
       {}, 0, true},
      {"P4TetInterior", P4TetrahedronLagrangeToBezier, 35, 34, {{34, 10.6666666667}}, {}, 0, true},
      {"P5TetInterior", P5TetrahedronLagrangeToBezier, 56, 52,
       {{52, 20.833334}, {53, -5.2083335}, {54, -5.2083335}, {55, -5.2083335}}, {}, 0, true},
      {"P5TetFace", P5TetrahedronLagrangeToBezier, 56, 28,
       {{28, 12.5}, {29, 2.08333333333}, {30, 2.08333333333}, {31, -7.63888888889},
        {32, 2.77777777778}, {33, -7.63888888889}},
       {{52, -275.0 / 72}, {53, 25.0 / 18}, {54, 25.0 / 18}, {55, 25.0 / 36}}, 1e-6, true},
      {"P5TetVertex", P5TetrahedronLagrangeToBezier, 56, 0,
       {{4, -1.28333333333}, {5, 1.12083333333}, {6, -0.641666666667}, {7, 0.2},
        {29, 0.199999988}, {52, -0.641666532}},
       {}, 0, false},
      {"P6TetFaceCentre", P6TetrahedronLagrangeToBezier, 84, 43,
       {{34, 4.5}, {35, 4.5}, {36, 4.5}, {37, -9.45}, {38, -9.45}, {39, -9.45}, {40, -9.45}, {41, -9.45}, {42, -9.45}, {43, 41.4}, {77, -0.225000501},
        {74, 2.02499986}, {75, 2.02499986}, {76, 2.02499986}, {78, -2.700001}, {79, -2.700001},
        {80, -2.700001}, {81, 0.450000614}, {82, 0.450000614}, {83, 0.450000614}},
       {}, 0, true},
      {"P6TetInteriorCorner", P6TetrahedronLagrangeToBezier, 84, 74,
       {{74, 36}, {75, 3.6}, {76, 3.6}, {77, 3.6}, {78, -16.8}, {80, -16.8}, {81, -16.8},
        {79, 4.8}, {82, 4.8}, {83, 4.8}},
       {}, 0, true},
      {"P6TetInteriorEdge", P6TetrahedronLagrangeToBezier, 84, 78,
       {{74, -13.5}, {75, -13.5}, {76, 2.7}, {77, 2.7}, {78, 46.8}, {79, -7.2}, {80, -7.2},
        {81, -7.2}, {82, -7.2}, {83, 3.6}},
       {}, 0, true},
      {"P6TetFaceCorner", P6TetrahedronLagrangeToBezier, 84, 34, {},
       {{34, 18}, {35, -1.8}, {36, -1.8}, {37, -15.3}, {38, 7.2}, {39, -2.7}, {40, -2.7},
        {41, 7.2}, {42, -15.3}, {43, 9.6}, {74, -7.65}, {75, -1.35}, {76, -1.35}, {77, -0.45},
        {78, 4.8}, {79, -1.8}, {80, 4.8}, {81, 2.4}, {82, -0.9}, {83, -0.9}},
       2.4e-7, true},
      {"P3PrismQuadFace", P3PrismLagrangeToBezier, 40, 26,
       {{26, 9}, {27, -4.5}, {28, 2.25}, {29, -4.5}, {38, -2.25}, {39, 1.125}}, {}, 0, true},
      {"P3PrismVerticalEdge", P3PrismLagrangeToBezier, 40, 18,
       {{18, 3}, {19, -1.5}, {26, -2.5}, {27, 1}, {28, -0.5}, {29, 1.25}, {34, 1}, {35, -2.5},
        {36, 1.25}, {37, -0.5}, {38, 1}, {39, -0.5}},
       {}, 0, true},
      {"P4PrismQuadCentre", P4PrismLagrangeToBezier, 75, 47,
       {{39, 9}, {40, 9}, {41, 9}, {42, 9}, {43, -20}, {44, -20}, {45, -20}, {46, -20},
        {47, 44.4444444444}, {66, 2}, {67, 2}, {69, 2}, {70, 2}, {68, -1}, {71, -1}},
       {{72, -40.0 / 9}, {73, -40.0 / 9}, {74, 20.0 / 9}}, 1e-6, true},
      {"P4PrismInteriorMiddle", P4PrismLagrangeToBezier, 75, 72,
       {{66, -24}, {69, -24}, {67, 8}, {68, 8}, {70, 8}, {71, 8}, {72, 53.3333333333},
        {73, -17.7777777778}, {74, -17.7777777778}},
       {}, 0, true},
      {"P4PrismEndFace", P4PrismLagrangeToBezier, 75, 33,
       {{33, 8}, {34, -2.66666666667}, {35, -2.66666666667}}, {}, 0, false},
      {"P5PrismInterior", P5PrismLagrangeToBezier, 126, 102,
       {{102, 62.5}, {105, -38.1944444444}, {114, -75.5208333333}, {117, 46.1516203704},
        {108, -15.625}, {120, 48.1770833333}},
       {}, 0, false},
      {"P5PrismInteriorLargest", P5PrismLagrangeToBezier, 126, 117, {{117, 217.664930556}}, {}, 0, false},
      {"P6PrismInteriorCorner", P6PrismLagrangeToBezier, 196, 146, {{195, 72.576}}, {}, 0, false},
      {"P6PrismInteriorLayer2", P6PrismLagrangeToBezier, 196, 166, {{195, -200.88}}, {}, 0, false},
      {"P6PrismCentre", P6PrismLagrangeToBezier, 196, 195, {{195, 1242}}, {}, 0, false},
      {"P2PyramidBase", P2PyramidLagrangeToBezier, 14, 13, {{13, 4}}, {}, 0, true},
      {"P3PyramidInterior", P3PyramidLagrangeToBezier, 30, 29, {{29, 9}}, {}, 0, true},
      {"P4PyramidBaseCentre", P4PyramidLagrangeToBezier, 55, 37, {{37, 400.0 / 9}}, {}, 0, false},
      {"P4PyramidInterior", P4PyramidLagrangeToBezier, 55, 50, {{54, -3}}, {}, 0, false},
      {"P6PyramidBaseCentre", P6PyramidLagrangeToBezier, 140, 69, {{69, 900}}, {}, 0, false},
      {"P6PyramidCentre", P6PyramidLagrangeToBezier, 140, 139, {{139, 3428.0 / 15}}, {}, 0, false},
      {"Q2HexCentre", Q2HexahedronLagrangeToBezier, 27, 26, {{26, 8}}, {}, 0, true},
      {"Q2HexEdge", Q2HexahedronLagrangeToBezier, 27, 8,
       {{8, 2}, {20, -1}, {22, -1}, {26, 0.5}}, {}, 0, true},
      {"Q2HexVertex", Q2HexahedronLagrangeToBezier, 27, 0,
       {{0, 1}, {8, -0.5}, {11, -0.5}, {16, -0.5}, {20, 0.25}, {22, 0.25}, {25, 0.25}, {26, -0.125}},
       {}, 0, true},
      {"Q3HexInterior", Q3HexahedronLagrangeToBezier, 64, 56, {{56, 27}, {57, -13.5}, {62, -3.375}}, {}, 0, false},
      {"Q5HexFace", Q5HexahedronLagrangeToBezier, 216, 88, {{88, 25}}, {}, 0, false},
      {"Q6HexCentre", Q6HexahedronLagrangeToBezier, 343, 342, {{342, 27000}}, {}, 0, false},
      {"Q6HexInteriorCorner", Q6HexahedronLagrangeToBezier, 343, 218, {{218, 216}}, {}, 0, false},
  };
  return cases;
}

TEST(KernelGoldenValues, UnitInputsGiveTheWorkedOutputs)
{
  for (const UnitCase &u : unitCases()) {
    // The output starts at -99 so that a node the kernel leaves unwritten cannot pass for a zero.
    std::vector<float> in(u.nodes, 0.0f), out(u.nodes, -99.0f);
    in[u.unitNode] = 1.0f;
    u.fn(1, in.data(), out.data());
    // Marks nodes named in either list; the zero sweep at the end skips them.
    std::vector<bool> listed(u.nodes, false);
    for (const Expect &e : u.exact) {
      listed[e.node] = true;
      // Comparing bits instead of values leaves no room for a neighbouring float, and a failure
      // prints both numbers in readable form.
      EXPECT_EQ(kt::bits(out[e.node]), kt::bits(f(e.value)))
          << u.name << " node " << e.node << ": " << out[e.node] << " expected " << f(e.value);
    }
    // The tolerance is relative above magnitude 1 and absolute below it. In P5TetFace, node 52
    // (-3.82) may be off by about 3.8e-6, while node 55 (0.69) gets the plain 1e-6.
    for (const Expect &e : u.near) {
      listed[e.node] = true;
      EXPECT_NEAR(out[e.node], e.value, u.tolerance * std::fmax(1.0, std::fabs(e.value)))
          << u.name << " node " << e.node;
    }
    // A partial listing says nothing about the other nodes, so the sweep runs only for complete
    // ones.
    if (!u.restZero) continue;
    for (int j = 0; j < u.nodes; j++) {
      if (!listed[j]) {
        // Zero bits mean +0. A plain comparison with 0.0f would also accept -0.
        EXPECT_EQ(kt::bits(out[j]), 0u) << u.name << " node " << j << " = " << out[j];
      }
    }
  }
}

// The number of outputs a single non-zero input reaches: the node's own entity and every entity
// whose closure holds it, nothing else.
TEST(KernelGoldenValues, UnitInputReachesExactlyTheEntitiesThatContainIt)
{
  // nonZero is the expected count for both runs below, the NaN one and the unit one.
  struct Reach {
    const char *name;
    kt::Kernel fn;
    int nodes, unitNode, nonZero;
  };
  // The counts add up inner nodes per entity. Vertex 0 of the degree-5 tetrahedron: itself, 3
  // edges of 4, 3 faces of 6 and 4 interior nodes, 1 + 12 + 18 + 4 = 35. For prisms the triangle's
  // count multiplies the vertical one: vertex 0 gives (1 + 8 + 6) * 5 = 75.
  const Reach cases[] = {
      {"P5Tet vertex 0", P5TetrahedronLagrangeToBezier, 56, 0, 35},
      {"P5Tet edge node 5", P5TetrahedronLagrangeToBezier, 56, 5, 20},
      {"P5Tet face node 28", P5TetrahedronLagrangeToBezier, 56, 28, 10},
      {"P5Prism vertex 0", P5PrismLagrangeToBezier, 126, 0, 75},
      {"P5Prism edge node 6", P5PrismLagrangeToBezier, 126, 6, 50},
      {"P5Prism vertical edge node 30", P5PrismLagrangeToBezier, 126, 30, 60},
      {"P5Prism end face node 42", P5PrismLagrangeToBezier, 126, 42, 30},
      {"P5Prism quad face node 54", P5PrismLagrangeToBezier, 126, 54, 40},
      {"P4Prism edge node 7", P4PrismLagrangeToBezier, 75, 7, 24},
      {"Q6Hex vertex 0", Q6HexahedronLagrangeToBezier, 343, 0, 216},
      {"Q6Hex edge node 8", Q6HexahedronLagrangeToBezier, 343, 8, 180},
      {"Q6Hex face node 68", Q6HexahedronLagrangeToBezier, 343, 68, 150},
      {"Q6Hex interior node 218", Q6HexahedronLagrangeToBezier, 343, 218, 125},
  };
  for (const Reach &r : cases) {
    std::vector<float> in(r.nodes, 0.0f), out(r.nodes);
    // NaN survives multiplication by any coefficient and any cancellation, so it marks each output
    // that depends on this node, whether directly or through an output computed earlier.
    in[r.unitNode] = std::numeric_limits<float>::quiet_NaN();
    r.fn(1, in.data(), out.data());
    int nan = 0;
    for (float v : out) nan += std::isnan(v);
    EXPECT_EQ(nan, r.nonZero) << r.name << " (NaN spread)";
    // The second run reuses out, still holding the NaNs. A leftover NaN compares unequal to 0 and
    // would be counted, so stale values cannot lower the count. Together the two runs show that
    // the dependent outputs are also the ones with a non-zero weight.
    in[r.unitNode] = 1.0f;
    r.fn(1, in.data(), out.data());
    int nz = 0;
    for (float v : out) nz += v != 0.0f;
    EXPECT_EQ(nz, r.nonZero) << r.name;
  }
}

// Worked non-unit inputs.
TEST(KernelGoldenValues, WorkedFieldsGiveTheirKnownControlValues)
{
  // Degree-2 tetrahedron: rounding of a nearly affine edge.
  {
    // Input 1 is one float step (2^-12) above 2048. The edge rule 2 * mid - (end0 + end1) / 2
    // gives 4096 - 2048.0001220703125 = 2047.9998779296875, which is itself a float, the one just
    // below 2048.
    std::vector<float> in(10, 2048.0f), out(10);
    in[1] = 2048.000244140625f;
    P2TetrahedronLagrangeToBezier(1, in.data(), out.data());
    EXPECT_EQ(out[4], 2047.9998779296875f);
  }
  // Degree-6 tetrahedron: lambda_1 = i1/6 rounded to float; node 6, the middle of edge (0,1).
  {
    const auto pts = kt::lattice("tetrahedron", 6);
    std::vector<float> in(84), out(84);
    // A linear field has its nodal values as control values, so exact arithmetic would give 0.5 at
    // node 6. Sixths such as 1/6 have no exact float, and the conversion's weights of mixed sign
    // enlarge that input rounding into the expected 0.49999925.
    for (int j = 0; j < 84; j++) in[j] = (float)(pts[j][1] / 6.0);
    P6TetrahedronLagrangeToBezier(1, in.data(), out.data());
    EXPECT_EQ(out[6], 0.49999925f);
  }
  // Degree-2 prism: samples of 4 lambda0 lambda1 on the face (0,1,4,3).
  {
    std::vector<float> in(18, 0.0f), out(18);
    // The middles of edges (0,1) and (3,4) and the centre of the face between them, where 4
    // lambda0 lambda1 is 1. The field equals twice the Bernstein function 2 lambda0 lambda1 and
    // does not vary with height, hence 2 at all three nodes and 0 elsewhere.
    in[6] = in[9] = in[15] = 1.0f;
    P2PrismLagrangeToBezier(1, in.data(), out.data());
    for (int j = 0; j < 18; j++) EXPECT_EQ(out[j], (j == 6 || j == 9 || j == 15) ? 2.0f : 0.0f) << j;
  }
  // Degree-3 prism: layer values 0, 1, 0, 0 give 0, 3, -1.5, 0 exactly.
  {
    const auto pts = kt::lattice("prism", 3);
    const float layer[4] = {0, 1, 0, 0}, want[4] = {0, 3, -1.5f, 0};
    std::vector<float> in(40), out(40);
    // The fourth index is the layer. The field is constant across each triangle, so only the
    // one-dimensional cubic conversion acts, and its column for the second node is 0, 3, -1.5, 0.
    for (int j = 0; j < 40; j++) in[j] = layer[pts[j][3]];
    P3PrismLagrangeToBezier(1, in.data(), out.data());
    for (int j = 0; j < 40; j++) EXPECT_EQ(out[j], want[pts[j][3]]) << j;
  }
  // Hexahedra: inputs (-1)^(i+j+k) give control values up to the cube of the largest row sum
  // of the one-dimensional inverse: 3, 17/3, 137/9, 503/15.
  {
    const kt::Kernel fns[] = {Q2HexahedronLagrangeToBezier, Q3HexahedronLagrangeToBezier,
                              Q4HexahedronLagrangeToBezier, Q5HexahedronLagrangeToBezier};
    // Degree 3 as an example: the inverse has the row (-5, 18, -9, 2) / 6, whose absolute values
    // sum to 34/6 = 17/3.
    const double peak[] = {3.0, 17.0 / 3, 137.0 / 9, 503.0 / 15};
    for (int d = 2; d <= 5; d++) {
      const auto pts = kt::lattice("hexahedron", d);
      const int n = (int)pts.size();
      std::vector<float> in(n), out(n);
      // The sign flips from each node to the next in every direction, matching the alternating
      // signs in the inverse's rows, so all terms of the largest row add up instead of cancelling.
      for (int j = 0; j < n; j++) in[j] = ((pts[j][0] + pts[j][1] + pts[j][2]) % 2) ? -1.0f : 1.0f;
      fns[d - 2](1, in.data(), out.data());
      double big = 0;
      for (float v : out) big = std::fmax(big, std::fabs(v));
      // The three directions multiply, so degree 2 must peak at 3 * 3 * 3 = 27.
      const double want = peak[d - 2] * peak[d - 2] * peak[d - 2];
      EXPECT_NEAR(big, want, want * 1e-5) << "degree " << d;
    }
  }
  // Affine integer fields come back exactly wherever the value is non-zero.
  {
    const auto pts = kt::lattice("tetrahedron", 6);
    std::vector<float> in(84), out(84);
    // The values are integers of magnitude at most 999 * 6 = 5994, which float holds exactly.
    // Unlike the sixths above, the input brings no rounding of its own.
    for (int j = 0; j < 84; j++) in[j] = (float)(3 * pts[j][0] - 700 * pts[j][1] + 11 * pts[j][2] + 999 * pts[j][3]);
    P6TetrahedronLagrangeToBezier(1, in.data(), out.data());
    for (int j = 0; j < 84; j++) {
      if (in[j] != 0.0f) {
        EXPECT_EQ(out[j], in[j]) << j;
      } else {
        EXPECT_LT(std::fabs(out[j]), 1e-10 * 999 * 6) << j;
      }
    }
  }
}

}  // namespace
