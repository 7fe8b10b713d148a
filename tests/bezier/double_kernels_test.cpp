// The double-precision one-element kernels: every member against an independent collocation
// (own lattice and long-double basis), the hand-computed values printed with each kind, and the
// calling contract (components independent, ncomp <= 0 inert, vertices copied bit for bit).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bezier/bezier.h"
#include "tests/bezier/double_reference.h"

namespace {

using reference::Kind;
// Arguments are the component count, the nodal values read and the control values written. Both
// arrays are interleaved by node: component c of node p sits at index ncomp * p + c, so each must
// hold ncomp times the node count.
typedef void (*Kernel)(int, const double *, double *);

// Ties a kernel to the kind and degree from which the reference code builds its lattice and
// collocation matrix independently. All three must describe the same element, or the parameterized
// tests compare unrelated numbers.
struct Member {
  const char *name;
  Kernel kernel;
  Kind kind;
  int degree;
  // Sizes every buffer handed to the kernel. It follows from kind and degree: a degree-3 prism has
  // 10 triangle nodes on each of 4 layers, hence 40.
  int nodes;
};

// Order matters: DegreeTwoConstantsAreExact picks the degree-2 entries by position (0, 3, 6, 9,
// 12, 15). Inserting or reordering rows means updating those indices, because a degree-3 or 4 row
// landing there would be held to exact equality.
const Member kMembers[] = {
    {"P2Triangle", P2TriangleLagrangeToBezier_Double, reference::Triangle, 2, 6},
    {"P3Triangle", P3TriangleLagrangeToBezier_Double, reference::Triangle, 3, 10},
    {"P4Triangle", P4TriangleLagrangeToBezier_Double, reference::Triangle, 4, 15},
    {"Q2Quadrilateral", Q2QuadrilateralLagrangeToBezier_Double, reference::Quadrilateral, 2, 9},
    {"Q3Quadrilateral", Q3QuadrilateralLagrangeToBezier_Double, reference::Quadrilateral, 3, 16},
    {"Q4Quadrilateral", Q4QuadrilateralLagrangeToBezier_Double, reference::Quadrilateral, 4, 25},
    {"P2Tetrahedron", P2TetrahedronLagrangeToBezier_Double, reference::Tetrahedron, 2, 10},
    {"P3Tetrahedron", P3TetrahedronLagrangeToBezier_Double, reference::Tetrahedron, 3, 20},
    {"P4Tetrahedron", P4TetrahedronLagrangeToBezier_Double, reference::Tetrahedron, 4, 35},
    {"Q2Hexahedron", Q2HexahedronLagrangeToBezier_Double, reference::Hexahedron, 2, 27},
    {"Q3Hexahedron", Q3HexahedronLagrangeToBezier_Double, reference::Hexahedron, 3, 64},
    {"Q4Hexahedron", Q4HexahedronLagrangeToBezier_Double, reference::Hexahedron, 4, 125},
    {"P2Prism", P2PrismLagrangeToBezier_Double, reference::Prism, 2, 18},
    {"P3Prism", P3PrismLagrangeToBezier_Double, reference::Prism, 3, 40},
    {"P4Prism", P4PrismLagrangeToBezier_Double, reference::Prism, 4, 75},
    {"P2Pyramid", P2PyramidLagrangeToBezier_Double, reference::Pyramid, 2, 14},
    {"P3Pyramid", P3PyramidLagrangeToBezier_Double, reference::Pyramid, 3, 30},
    {"P4Pyramid", P4PyramidLagrangeToBezier_Double, reference::Pyramid, 4, 55},
};

// Holds no state of its own; each TEST_P body runs once per row of kMembers and fetches that row
// with GetParam().
class DoubleKernel : public ::testing::TestWithParam<Member> {};

// Turns the row's name into the test-name suffix, so names in kMembers must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
std::string MemberName(const ::testing::TestParamInfo<Member> &info) { return info.param.name; }

// Random control values c, nodal values L = A c from the independent collocation matrix: the
// kernel must give c back. This checks numbering, basis, block structure and term coverage at
// once; the tolerance covers the double rounding of L and of the kernel's sums.
TEST_P(DoubleKernel, RecoversRandomControlValuesThroughIndependentCollocation) {
  const Member &m = GetParam();
  const reference::Matrix a = reference::Collocation(m.kind, m.degree);
  // Fatal on purpose: the loops below index the matrix up to m.nodes, so a size mismatch must stop
  // the test before they read out of range.
  ASSERT_EQ((int)a.size(), m.nodes);
  // The fixed seed makes a failing trial repeatable. The generator lives outside the trial loop,
  // so the 20 trials draw different vectors.
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (int trial = 0; trial < 20; trial++) {
    std::vector<long double> c(m.nodes);
    long double cmax = 0;
    for (auto &x : c) {
      x = dist(rng);
      // The largest magnitude drawn scales the tolerance below, making the comparison relative to
      // the data. Since draws lie in [-1, 1), the bound never exceeds 1e-12.
      cmax = std::max(cmax, std::fabs(x));
    }
    std::vector<double> lagrange(m.nodes), bezier(m.nodes);
    for (int p = 0; p < m.nodes; p++) {
      // The product is accumulated in long double and rounded to double just once at the end, so
      // nearly all the error left to tolerate comes from that rounding and from the kernel itself.
      long double s = 0;
      for (int q = 0; q < m.nodes; q++) s += a[p][q] * c[q];
      lagrange[p] = (double)s;
    }
    m.kernel(1, lagrange.data(), bezier.data());
    for (int p = 0; p < m.nodes; p++)
      ASSERT_NEAR(bezier[p], (double)c[p], 1e-12 * (double)cmax) << "node " << p << " trial " << trial;
  }
}

// Bit equality is stricter than a tolerance: it fails if components leak into each other, and also
// if the arithmetic for one component is ordered differently when ncomp changes.
TEST_P(DoubleKernel, ThreeComponentsEqualThreeSingleComponentCallsBitForBit) {
  const Member &m = GetParam();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-10.0, 10.0);
  std::vector<double> l3(3 * m.nodes), b3(3 * m.nodes);
  for (auto &x : l3) x = dist(rng);
  m.kernel(3, l3.data(), b3.data());
  for (int comp = 0; comp < 3; comp++) {
    std::vector<double> l1(m.nodes), b1(m.nodes);
    // Extracts one component from the interleaved array: for comp 1, node 2 comes from index 7.
    for (int p = 0; p < m.nodes; p++) l1[p] = l3[3 * p + comp];
    m.kernel(1, l1.data(), b1.data());
    for (int p = 0; p < m.nodes; p++)
      ASSERT_EQ(0, std::memcmp(&b1[p], &b3[3 * p + comp], sizeof(double))) << "node " << p << " comp " << comp;
  }
}

// The affine field works as a check because an element of any degree reproduces it with control
// values equal to its nodal values, so the input doubles as the expected output.
TEST_P(DoubleKernel, CopiesVerticesBitForBitAndKeepsConstantsAndAffineFields) {
  const Member &m = GetParam();
  const std::vector<reference::Point> pts = reference::Nodes(m.kind, m.degree);
  const int nv = reference::VertexCount(m.kind);
  // A field of the degree-1 element (affine in the lattice coordinates; for the pyramid the
  // coordinates x, y, z) comes back unchanged; the vertex values pass through untouched, the
  // NaN payload included.
  std::vector<double> lagrange(m.nodes), bezier(m.nodes);
  for (int p = 0; p < m.nodes; p++) {
    const reference::Point &q = pts[p];
    // Each product with a decimal constant is formed before the division by the degree, so the
    // quotient is a floating-point one. For degree 2 and a point with q[0] = 1 and q[1] = q[2] =
    // 0, the value is 0.7 + 0.15 = 0.85.
    lagrange[p] = 0.7 + 0.3 * q[0] / m.degree - 1.1 * q[1] / m.degree + 0.45 * q[2] / m.degree;
  }
  m.kernel(1, lagrange.data(), bezier.data());
  for (int p = 0; p < m.nodes; p++) EXPECT_NEAR(bezier[p], lagrange[p], 1e-12) << "node " << p;
  // Vertices occupy the first nv positions in the node numbering. Comparing bytes here rejects
  // even a last-digit change that the tolerance above would accept.
  for (int p = 0; p < nv; p++) EXPECT_EQ(0, std::memcmp(&bezier[p], &lagrange[p], sizeof(double)));

  // A constant field comes back as itself because the Bezier basis functions sum to 1. This
  // catches weights of a control value that do not add up to 1.
  std::vector<double> constant(m.nodes, 3.25);
  m.kernel(1, constant.data(), bezier.data());
  for (int p = 0; p < m.nodes; p++) EXPECT_NEAR(bezier[p], 3.25, 3.25e-12) << "node " << p;
}

TEST_P(DoubleKernel, NonPositiveComponentCountTouchesNothing) {
  const Member &m = GetParam();
  for (int ncomp : {0, -1, -7}) {
    // Null input: a read would crash. Output sentinel: a write would show.
    std::vector<double> bezier(m.nodes, -123.5);
    m.kernel(ncomp, nullptr, bezier.data());
    // With both pointers null, neither a read nor a write can go unnoticed, which also covers
    // writes the sentinel array would miss.
    m.kernel(ncomp, nullptr, nullptr);
    for (double x : bezier) EXPECT_EQ(-123.5, x);
  }
}

// Without this the TEST_P bodies above have no parameters to run with. A new kernel needs only a
// row in kMembers to get all four tests.
INSTANTIATE_TEST_SUITE_P(AllMembers, DoubleKernel, ::testing::ValuesIn(kMembers), MemberName);

// Single nodal value 1 at one node: the control values printed with each kind (the column of
// the inverse collocation matrix). Every node not listed must be 0.
struct Impulse {
  Kernel kernel;
  int nodes;
  // Index of the node whose nodal value is 1; all others are 0.
  int at;
  // Pairs of node index and control value, in no particular order.
  std::vector<std::pair<int, double>> expected;
};

TEST(DoubleKernelGolden, UnitNodalValueGivesPrintedControlValues) {
  // First row traced: a degree-2 middle control value is (4 L - V0 - V1) / 2, so a 1 at vertex 0
  // gives -0.5 at middle nodes 3 and 5, whose edges touch it, and 0 at node 4. The face node of
  // the degree-3 quadrilateral shows the tensor product of edge weights 3 and -1.5: 3 * 3 = 9, 3 *
  // -1.5 = -4.5, and 1.5 * 1.5 = 2.25 at the diagonal node.
  const Impulse cases[] = {
      {P2TriangleLagrangeToBezier_Double, 6, 0, {{0, 1}, {3, -0.5}, {5, -0.5}}},
      {P2TriangleLagrangeToBezier_Double, 6, 3, {{3, 2}}},
      {P3TriangleLagrangeToBezier_Double, 10, 9, {{9, 4.5}}},
      {P3TriangleLagrangeToBezier_Double, 10, 0, {{0, 1}, {3, -5.0 / 6}, {4, 1.0 / 3}, {7, 1.0 / 3}, {8, -5.0 / 6}, {9, 1.0 / 3}}},
      {P4TriangleLagrangeToBezier_Double, 15, 12, {{12, 8}, {13, -8.0 / 3}, {14, -8.0 / 3}}},
      {Q2QuadrilateralLagrangeToBezier_Double, 9, 8, {{8, 4}}},
      {Q3QuadrilateralLagrangeToBezier_Double, 16, 15, {{15, 9}, {12, -4.5}, {14, -4.5}, {13, 2.25}}},
      {P2TetrahedronLagrangeToBezier_Double, 10, 0, {{0, 1}, {4, -0.5}, {6, -0.5}, {7, -0.5}}},
      {P3TetrahedronLagrangeToBezier_Double, 20, 4, {{4, 3}, {5, -1.5}, {16, -0.75}, {17, -0.75}}},
      {P3TetrahedronLagrangeToBezier_Double, 20, 16, {{16, 4.5}}},
      {P3TetrahedronLagrangeToBezier_Double, 20, 0,
       {{0, 1}, {4, -5.0 / 6}, {9, -5.0 / 6}, {10, -5.0 / 6}, {5, 1.0 / 3}, {8, 1.0 / 3}, {11, 1.0 / 3},
        {16, 1.0 / 3}, {17, 1.0 / 3}, {19, 1.0 / 3}}},
      {P4TetrahedronLagrangeToBezier_Double, 35, 22, {{22, 8}, {23, -8.0 / 3}, {24, -8.0 / 3}, {34, -4.0 / 3}}},
      {P4TetrahedronLagrangeToBezier_Double, 35, 34, {{34, 32.0 / 3}}},
      {P4PyramidLagrangeToBezier_Double, 55, 50, {{50, 22}, {51, -10}, {52, 6}, {53, -10}, {54, -3}}},
  };
  for (const Impulse &t : cases) {
    std::vector<double> lagrange(t.nodes, 0.0), bezier(t.nodes);
    lagrange[t.at] = 1;
    t.kernel(1, lagrange.data(), bezier.data());
    // Starting from zeros turns every unlisted node into a check that nothing leaks there.
    std::vector<double> want(t.nodes, 0.0);
    for (auto &e : t.expected) want[e.first] = e.second;
    for (int p = 0; p < t.nodes; p++)
      EXPECT_NEAR(bezier[p], want[p], 1e-13 * std::max(1.0, std::fabs(want[p])))
          << t.nodes << " nodes, input node " << t.at << ", node " << p;
  }
}

// Fields of higher degree change in ways printed with each kind: the value at every node as a
// function of its lattice multi-index.
TEST(DoubleKernelGolden, QuadraticFieldsGivePrintedControlValues) {
  // The lambdas below capture nothing, which is what lets them convert to these plain function
  // pointers.
  struct Case {
    const char *what;
    Kernel kernel;
    Kind kind;
    // Must be the degree of the kernel: it sets the lattice, and with it the buffer sizes, as well
    // as the scaling inside both formulas.
    int n;
    double (*field)(const reference::Point &, int n);  // nodal value
    double (*control)(const reference::Point &, int n);  // expected control value
  };
  // A square x^2 has control values i(i-1)/(n(n-1)): for n = 3 and i = 2 the nodal value 4/9
  // becomes 2/6 = 1/3. A product of two different prism triangle coordinates loses no 1, giving
  // ij/(n(n-1)). The literal 12 and 6 are n(n-1) for n = 4 and n = 3. The field u^4 v^4 is itself
  // the last degree-4 basis function, so a single control value is 1.
  const Case cases[] = {
      {"quadrilateral x^2", Q3QuadrilateralLagrangeToBezier_Double, reference::Quadrilateral, 3,
       [](const reference::Point &p, int n) { return double(p[0] * p[0]) / (n * n); },
       [](const reference::Point &p, int n) { return double(p[0] * (p[0] - 1)) / (n * (n - 1)); }},
      {"hexahedron x^2", Q4HexahedronLagrangeToBezier_Double, reference::Hexahedron, 4,
       [](const reference::Point &p, int n) { return double(p[0] * p[0]) / (n * n); },
       [](const reference::Point &p, int) { return double(p[0] * (p[0] - 1)) / 12; }},
      {"prism t*t", P4PrismLagrangeToBezier_Double, reference::Prism, 4,
       [](const reference::Point &p, int n) { return double(p[3] * p[3]) / (n * n); },
       [](const reference::Point &p, int) { return double(p[3] * (p[3] - 1)) / 12; }},
      {"prism l1*l2", P3PrismLagrangeToBezier_Double, reference::Prism, 3,
       [](const reference::Point &p, int n) { return double(p[1] * p[2]) / (n * n); },
       [](const reference::Point &p, int n) { return double(p[1] * p[2]) / (n * (n - 1)); }},
      {"pyramid x*z", P4PyramidLagrangeToBezier_Double, reference::Pyramid, 4,
       [](const reference::Point &p, int n) { return double(p[0] * p[2]) / (n * n); },
       [](const reference::Point &p, int) { return double(p[0] * p[2]) / 12; }},
      {"pyramid z*z", P3PyramidLagrangeToBezier_Double, reference::Pyramid, 3,
       [](const reference::Point &p, int n) { return double(p[2] * p[2]) / (n * n); },
       [](const reference::Point &p, int) { return double(p[2] * (p[2] - 1)) / 6; }},
      {"pyramid x*y", P4PyramidLagrangeToBezier_Double, reference::Pyramid, 4,
       [](const reference::Point &p, int n) { return double(p[0] * p[1]) / (n * n); },
       [](const reference::Point &p, int) {
         // The apex, at level 4, is handled apart because 4 - p[2] is zero there. At base corner
         // (4, 4, 0) the formula gives 16 * 3 / (12 * 4) = 1, equal to the nodal value, as a
         // vertex requires. At level 3 the factor 3 - p[2] makes every control value 0.
         return p[2] == 4 ? 0.0 : double(p[0] * p[1] * (3 - p[2])) / (12 * (4 - p[2]));
       }},
      {"quadrilateral u^4 v^4", Q4QuadrilateralLagrangeToBezier_Double, reference::Quadrilateral, 4,
       [](const reference::Point &p, int n) { return std::pow(double(p[0]) / n, 4) * std::pow(double(p[1]) / n, 4); },
       [](const reference::Point &p, int) { return p[0] == 4 && p[1] == 4 ? 1.0 : 0.0; }},
  };
  for (const Case &t : cases) {
    const std::vector<reference::Point> pts = reference::Nodes(t.kind, t.n);
    std::vector<double> lagrange(pts.size()), bezier(pts.size());
    for (size_t p = 0; p < pts.size(); p++) lagrange[p] = t.field(pts[p], t.n);
    t.kernel(1, lagrange.data(), bezier.data());
    for (size_t p = 0; p < pts.size(); p++)
      EXPECT_NEAR(bezier[p], t.control(pts[p], t.n), 1e-13) << t.what << ", node " << p;
  }
}

TEST(DoubleKernelGolden, DegreeTwoConstantsAreExact) {
  // Degree 2: every constant is a power-of-two fraction, so the constant 1 comes back exactly.
  const Member *degreeTwo[] = {&kMembers[0], &kMembers[3], &kMembers[6], &kMembers[9], &kMembers[12], &kMembers[15]};
  // Exact equality holds only for this degree; degree 3 already uses weights such as 1/3 and 5/6,
  // which binary doubles cannot represent, so the general constant-field test needs a tolerance.
  for (const Member *m : degreeTwo) {
    std::vector<double> ones(m->nodes, 1.0), bezier(m->nodes);
    m->kernel(1, ones.data(), bezier.data());
    for (int p = 0; p < m->nodes; p++) EXPECT_EQ(1.0, bezier[p]) << m->name << " node " << p;
  }
}

}  // namespace
