// Golden values of the edge, triangle and quadrilateral kernels of degrees 7 to 10: unit inputs
// whose outputs are single coefficients of the rule (worked out by hand as fractions), fields
// that come back unchanged, and the symmetry of the triangle's boundary rows.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/bezier/kernels_support.h"

namespace {

// One expected output: the control value the kernel must write at this node for the case's unit
// input.
struct Value {
  int node;
  double value;
};

// A unit input, 1 at unitNode and 0 elsewhere, makes the output one column of the conversion
// matrix, so each listed value is a single coefficient of the kernel's rule.
struct UnitCase {
  const char *name;
  kt::Kernel fn;
  int nodes, unitNode;
  std::vector<Value> exact;  // float(value) bit for bit
  // For the interior cases this is the number of vertex and edge nodes, which are numbered first:
  // 3 * 7 = 21 for the P7 triangle, 4 * 8 = 32 for the Q8 quadrilateral. The vertex cases have 0,
  // since a vertex value also reaches its edges and the zero check would not hold.
  int boundary;              // nodes 0..boundary-1 must be exactly 0 (unless listed)
};

TEST(SurfaceKernelGoldenValues, UnitInputsGiveTheirCoefficients)
{
  const UnitCase cases[] = {
      {"P7 triangle, interior node 21", P7TriangleLagrangeToBezier, 36, 21,
       {{21, 24.5}, {22, 49.0 / 30}, {23, 49.0 / 30}}, 21},
      {"P8 triangle, interior node 24", P8TriangleLagrangeToBezier, 45, 24, {{24, 32}}, 24},
      {"P10 triangle, interior node 30", P10TriangleLagrangeToBezier, 66, 30, {{30, 50}}, 30},
      {"P9 triangle, last interior node", P9TriangleLagrangeToBezier, 55, 54,
       {{54, 221535.0 / 448}, {27, 10.5}, {28, 10.5}, {29, 10.5}}, 27},
      {"Q7 quadrilateral, node 28 at (1,1)", Q7QuadrilateralLagrangeToBezier, 64, 28,
       {{28, 49}, {29, -49.0 / 6}, {30, 49.0 / 36}, {32, -5047.0 / 60}}, 28},
      {"Q8 quadrilateral, node 32 at (1,1)", Q8QuadrilateralLagrangeToBezier, 81, 32,
       {{32, 64}, {33, 64.0 / 7}, {34, 64.0 / 49}, {36, -30208.0 / 245}}, 32},
      {"Q8 quadrilateral, centre node 80", Q8QuadrilateralLagrangeToBezier, 81, 80,
       {{32, 306.25}, {33, 306.25}, {34, 306.25}, {35, 306.25}, {69, -8052.77783203125},
        {71, -8052.77783203125}, {70, 10124.7060546875}, {72, 15974.1513671875},
        {73, 15974.1513671875}, {74, 15974.1513671875}, {75, 15974.1513671875},
        {76, -20084.197265625}, {77, -20084.197265625}, {78, -20084.197265625},
        {79, -20084.197265625}, {80, 25251.732421875}},
       32},
      {"Q7 quadrilateral, vertex 0", Q7QuadrilateralLagrangeToBezier, 64, 0,
       {{0, 1}, {30, 0.020408164709806442}}, 0},
      {"Q8 quadrilateral, vertex 0", Q8QuadrilateralLagrangeToBezier, 81, 0,
       {{4, -1.7178571428571429}, {10, -0.125}, {56, 5.110572338104248}}, 0},
  };
  for (const UnitCase &u : cases) {
    // The -99 fill makes a checked node that the kernel never writes fail, where a fill of 0 would
    // pass the boundary check.
    std::vector<float> in(u.nodes, 0.0f), out(u.nodes, -99.0f);
    in[u.unitNode] = 1.0f;
    u.fn(1, in.data(), out.data());
    std::vector<bool> listed(u.nodes, false);
    for (const Value &v : u.exact) {
      listed[v.node] = true;
      // Comparing bits admits no rounding difference at all; the expected fraction is evaluated in
      // double and rounded to float once.
      EXPECT_EQ(kt::bits(out[v.node]), kt::bits((float)v.value))
          << u.name << ": node " << v.node << " = " << out[v.node] << ", expected " << (float)v.value;
    }
    // The control values on the boundary depend on the boundary's nodal values alone, so an
    // interior unit input must leave them at zero.
    for (int j = 0; j < u.boundary; j++) {
      if (!listed[j] && j != u.unitNode) {
        // Zero bits mean +0 exactly; a -0 has its sign bit set and fails.
        EXPECT_EQ(kt::bits(out[j]), 0u) << u.name << ": boundary node " << j;
      }
    }
  }
}

// Counts the non-zero outputs of a unit input, which catches a coefficient dropped from a row or
// one added where none belongs. For vertex 0 of the P9 triangle that is itself, the 2 * 8 inner
// nodes of its two edges and the 55 - 27 = 28 interior nodes, 45 in all; an edge node gives 8 + 28
// = 36.
TEST(SurfaceKernelGoldenValues, UnitInputReachesItsEntityAndTheInterior)
{
  struct Reach {
    const char *name;
    kt::Kernel fn;
    int nodes, unitNode, nonZero;
  };
  const Reach cases[] = {
      {"P9 triangle vertex 0", P9TriangleLagrangeToBezier, 55, 0, 45},
      {"P9 triangle edge node 3", P9TriangleLagrangeToBezier, 55, 3, 36},
      {"P9 triangle interior node 54", P9TriangleLagrangeToBezier, 55, 54, 28},
      {"Q10 quadrilateral vertex 0", Q10QuadrilateralLagrangeToBezier, 121, 0, 1 + 18 + 81},
      {"Q10 quadrilateral edge node 4", Q10QuadrilateralLagrangeToBezier, 121, 4, 9 + 81},
      {"Q10 quadrilateral interior node 40", Q10QuadrilateralLagrangeToBezier, 121, 40, 81},
      {"P8 edge inner node 2", P8EdgeLagrangeToBezier, 9, 2, 7},
  };
  for (const Reach &r : cases) {
    std::vector<float> in(r.nodes, 0.0f), out(r.nodes);
    in[r.unitNode] = 1.0f;
    r.fn(1, in.data(), out.data());
    int nz = 0;
    for (float v : out) nz += v != 0.0f;
    EXPECT_EQ(nz, r.nonZero) << r.name;
  }
}

// Fields that the conversion leaves unchanged, bit for bit: linear fields on the edges, the
// barycentric indices on the degree-9 triangle, bilinear fields on the quadrilaterals.
TEST(SurfaceKernelGoldenValues, AffineAndBilinearIntegerFieldsComeBackUnchanged)
{
  // Indexed by d - 7 below, so the order must stay by ascending degree.
  const kt::Kernel edges[] = {P7EdgeLagrangeToBezier, P8EdgeLagrangeToBezier, P9EdgeLagrangeToBezier,
                              P10EdgeLagrangeToBezier};
  for (int d = 7; d <= 10; d++) {
    const auto pts = kt::lattice("edge", d);
    std::vector<float> in(d + 1), out(d + 1);
    for (int j = 0; j <= d; j++) in[j] = (float)pts[j][1];  // n t at the node
    edges[d - 7](1, in.data(), out.data());
    // This is a float comparison, so unlike the checks through kt::bits it takes -0 and +0 as
    // equal.
    for (int j = 0; j <= d; j++) EXPECT_EQ(out[j], in[j]) << "edge degree " << d << " node " << j;
  }
  {
    const auto pts = kt::lattice("triangle", 9);
    // Each barycentric index is a linear field, whose control value at a lattice point equals the
    // field's value there.
    for (int axis = 0; axis < 3; axis++) {
      std::vector<float> in(55), out(55);
      for (int j = 0; j < 55; j++) in[j] = (float)pts[j][axis];
      P9TriangleLagrangeToBezier(1, in.data(), out.data());
      for (int j = 0; j < 55; j++) EXPECT_EQ(out[j], in[j]) << "triangle axis " << axis << " node " << j;
    }
  }
  const struct {
    kt::Kernel fn;
    int d;
  } quads[] = {{Q7QuadrilateralLagrangeToBezier, 7}, {Q8QuadrilateralLagrangeToBezier, 8},
               {Q10QuadrilateralLagrangeToBezier, 10}};
  for (const auto &q : quads) {
    const auto pts = kt::lattice("quadrilateral", q.d);
    const int n = (int)pts.size();
    for (int field = 0; field < 4; field++) {
      std::vector<float> in(n), out(n);
      for (int j = 0; j < n; j++) {
        const int i = pts[j][0], k = pts[j][1];
        // Integers small enough for float to hold exactly: the largest is 1 + 20 + 30 + 400 = 451,
        // from the first field at i = k = 10.
        const int v[4] = {1 + 2 * i + 3 * k + 4 * i * k, i * k, 1 + i + k, 100 - i + k};
        in[j] = (float)v[field];
      }
      q.fn(1, in.data(), out.data());
      for (int j = 0; j < n; j++) EXPECT_EQ(out[j], in[j]) << "Q" << q.d << " field " << field << " node " << j;
    }
  }
}

// Degree-8 edge: the values t^8 give the Bernstein coefficients of t^8, 1 at node 1 only.
TEST(SurfaceKernelGoldenValues, EdgePowerGivesItsSingleControlValue)
{
  const auto pts = kt::lattice("edge", 8);
  std::vector<float> in(9), out(9);
  // The inputs carry no rounding error: with t = m / 8, t^8 is m^8 / 2^24, and m^8 is at most
  // 2^24, so it fits a float's 24-bit significand.
  for (int j = 0; j < 9; j++) in[j] = (float)std::pow(pts[j][1] / 8.0, 8);
  P8EdgeLagrangeToBezier(1, in.data(), out.data());
  EXPECT_EQ(out[1], 1.0f);
  for (int j = 0; j < 9; j++) {
    if (j != 1) {
      // The other coefficients are zero in exact arithmetic; the bound leaves room for rounding in
      // the kernel's sums, yet lies far below the smallest non-zero input, 2^-24 or about 6e-8.
      EXPECT_LT(std::fabs(out[j]), 1e-11) << j;
    }
  }
}

// Rotating the triangle's vertices (0 -> 1 -> 2 -> 0) rotates the boundary outputs bit for bit:
// every edge is converted by the same rows in its own direction.
TEST(SurfaceKernelGoldenValues, RotatingATriangleRotatesItsBoundaryBitForBit)
{
  const kt::Kernel fns[] = {P7TriangleLagrangeToBezier, P8TriangleLagrangeToBezier,
                            P9TriangleLagrangeToBezier, P10TriangleLagrangeToBezier};
  for (int d = 7; d <= 10; d++) {
    const auto pts = kt::lattice("triangle", d);
    const int n = (int)pts.size();
    // The result is used as an index without a check for -1, so the lattice must hold the cyclic
    // shift of each of its points.
    auto indexOf = [&](const std::vector<int> &p) {
      for (int j = 0; j < n; j++)
        if (pts[j] == p) return j;
      return -1;
    };
    std::vector<int> rot(n);  // node holding the rotated lattice point (i,j,k) -> (k,i,j)
    // For degree 7 the point (7,0,0) goes to (0,7,0), the next vertex.
    for (int j = 0; j < n; j++) rot[j] = indexOf({pts[j][2], pts[j][0], pts[j][1]});
    const auto in = [&] {
      // Seeded by the degree, so a failure repeats with the same values.
      kt::Lcg rng(d);
      std::vector<float> v(n);
      for (float &x : v) x = (float)rng.next();
      return v;
    }();
    std::vector<float> inRot(n), out(n), outRot(n);
    for (int j = 0; j < n; j++) inRot[rot[j]] = in[j];
    fns[d - 7](1, in.data(), out.data());
    fns[d - 7](1, inRot.data(), outRot.data());
    // Three vertices and 3 * (d - 1) inner edge nodes. A rotation keeps a zero index zero, so rot
    // maps these nodes among themselves; interior nodes are not compared.
    const int boundary = 3 * d;
    for (int j = 0; j < boundary; j++)
      EXPECT_EQ(kt::bits(outRot[rot[j]]), kt::bits(out[j])) << "degree " << d << " node " << j;
  }
}

}  // namespace
