// The dispatcher's own conversions of edges, triangles and quadrilaterals of degrees 2 to 6, one
// element at a time through LagrangeToBezier: against the exact conversion of the float inputs
// (independent lattice and long-double inverse), and the values printed with each formula,
// including the bits that the single-precision steps of some formulas fix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bezier/bezier.h"
#include "tests/bezier/double_reference.h"

namespace {

using reference::Kind;

std::vector<float> ConvertOne(int degree, std::vector<float> values) {
  std::vector<int> identity(values.size());
  for (size_t k = 0; k < identity.size(); k++) identity[k] = (int)k;
  LagrangeToBezier((int)values.size(), degree, values.data(), 1, 1, identity.data(), (int)values.size());
  return values;
}

struct Element {
  Kind kind;
  int degree;
};
const Element kFormulaElements[] = {
    {reference::Edge, 2},          {reference::Edge, 3},          {reference::Edge, 4},
    {reference::Edge, 5},          {reference::Edge, 6},          {reference::Triangle, 2},
    {reference::Triangle, 3},      {reference::Triangle, 4},      {reference::Triangle, 5},
    {reference::Triangle, 6},      {reference::Quadrilateral, 2}, {reference::Quadrilateral, 3},
    {reference::Quadrilateral, 4}, {reference::Quadrilateral, 5}, {reference::Quadrilateral, 6},
};

// Random float Lagrange values; the exact control values of those floats (long double inverse of
// the independent collocation matrix) must be met within a few float units of the magnitude of
// the terms each control value sums (sum over j of |W_ij L_j|): the formulas round each stored
// value once, and later rows read earlier ones as floats.
TEST(DispatcherFormulas, MeetTheExactConversionOfTheFloatInputsWithinAFewUnits) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (const Element &el : kFormulaElements) {
    const reference::Matrix w = reference::Inverse(reference::Collocation(el.kind, el.degree));
    const int n = (int)w.size();
    for (int trial = 0; trial < 50; trial++) {
      std::vector<float> lagrange(n);
      for (float &x : lagrange) x = dist(rng);
      const std::vector<float> got = ConvertOne(el.degree, lagrange);
      for (int i = 0; i < n; i++) {
        long double exact = 0, magnitude = 0;
        for (int j = 0; j < n; j++) {
          exact += w[i][j] * lagrange[j];
          magnitude += std::fabs(w[i][j] * lagrange[j]);
        }
        ASSERT_NEAR(got[i], (double)exact, 8 * std::ldexp((double)magnitude, -24))
            << "kind " << el.kind << " degree " << el.degree << " node " << i;
      }
    }
  }
}

// Fields of the degree-1 element come back exactly: integer affine fields on triangles, integer
// bilinear fields on quadrilaterals, the lattice index on edges.
TEST(DispatcherFormulas, IntegerLinearFieldsComeBackExactly) {
  for (const Element &el : kFormulaElements) {
    const std::vector<reference::Point> pts = reference::Nodes(el.kind, el.degree);
    for (int field = 0; field < 4; field++) {
      std::vector<float> values(pts.size());
      for (size_t k = 0; k < pts.size(); k++) {
        const int a = pts[k][0], b = pts[k][1];
        const int bilinear = el.kind == reference::Quadrilateral ? a * b : a;
        const int f[4] = {a, b, bilinear, 2 * a + 3 * b + 7};
        values[k] = (float)f[field];
      }
      EXPECT_EQ(values, ConvertOne(el.degree, values)) << "kind " << el.kind << " degree " << el.degree << " field " << field;
    }
  }
}

struct Golden {
  int degree;
  int nodes;
  std::vector<std::pair<int, float>> input;    // all other inputs 0
  std::vector<std::pair<int, double>> output;  // expected control values
  bool exact;  // true: every node bit for bit the float nearest its value (unlisted: 0);
               // false: listed nodes within a few float units, unlisted nodes not checked
};

std::vector<std::pair<int, double>> Zeros(int first, int last) {
  std::vector<std::pair<int, double>> out;
  for (int k = first; k <= last; k++) out.push_back({k, 0.0});
  return out;
}
std::vector<std::pair<int, double>> Join(std::vector<std::pair<int, double>> a, const std::vector<std::pair<int, double>> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Values printed with the formulas (single nodal values, small fields).
TEST(DispatcherFormulas, GiveThePrintedControlValues) {
  const Golden cases[] = {
      {2, 3, {{2, 1}}, {{2, 2}}, true},
      {2, 3, {{1, 1}, {2, 0.25f}}, {{1, 1}}, true},
      {3, 4, {{2, 1}}, {{2, 3}, {3, -1.5}}, true},
      {2, 6, {{3, 1}}, {{3, 2}}, true},
      {3, 10, {{9, 1}}, {{9, 4.5}}, true},
      {3, 10, {{0, 6}}, {{0, 6}, {3, -5}, {4, 2}, {7, 2}, {8, -5}, {9, 2}}, true},
      {4, 15, {{12, 3}}, {{12, 24}, {13, -8}, {14, -8}}, true},
      {5, 21, {{20, 1}}, {{20, 425.0 / 24}, {15, -25.0 / 4}, {17, -25.0 / 4}, {16, 25.0 / 16}, {18, -25.0 / 8}, {19, -25.0 / 8}}, true},
      {6, 28, {{27, 1}}, {{18, 4.5}, {19, 4.5}, {20, 4.5}, {21, -189.0 / 20}, {22, -189.0 / 20}, {23, -189.0 / 20},
                          {24, -189.0 / 20}, {25, -189.0 / 20}, {26, -189.0 / 20}, {27, 207.0 / 5}}, true},
      {6, 28, {{18, 1}}, {{18, 18}, {21, -153.0 / 10}, {27, 48.0 / 5}}, false},
      {6, 28, {{3, 1}},
       Join({{3, 6}, {4, -222.0 / 25}, {5, 189.0 / 25}, {6, -102.0 / 25}, {7, 6.0 / 5}, {18, -111.0 / 25}, {27, -51.0 / 25}},
            Zeros(8, 17)),
       false},
      {2, 9, {{0, 1}}, {{0, 1}, {4, -0.5}, {7, -0.5}, {8, 0.25}}, true},
      {2, 9, {{8, 1}}, {{8, 4}}, true},
      {3, 16, {{15, 1}}, {{15, 9}, {12, -4.5}, {14, -4.5}, {13, 2.25}}, true},
      {4, 25, {{24, 1}}, {{24, 400.0 / 9}, {20, -20}, {21, -20}, {22, -20}, {23, -20}, {16, 9}, {17, 9}, {18, 9}, {19, 9}}, true},
      {5, 36, {{20, 1}}, Join({{20, 25}, {24, -725.0 / 24}, {31, -725.0 / 24}, {32, 21025.0 / 576}}, Zeros(4, 19)), false},
      {6, 49, {{48, 1}}, Join({{48, 900}, {44, -616}, {45, -616}, {46, -616}, {47, -616}, {40, 308.0 * 308 / 225},
                               {24, 400.0 / 9}, {25, 400.0 / 9}, {29, 200}, {38, 200}}, Zeros(4, 23)), false},
  };
  for (const Golden &g : cases) {
    std::vector<float> in(g.nodes, 0.0f);
    for (auto &p : g.input) in[p.first] = p.second;
    const std::vector<float> got = ConvertOne(g.degree, in);
    std::vector<double> want(g.nodes, 0.0);
    for (auto &p : g.output) want[p.first] = p.second;
    if (g.exact) {
      for (int k = 0; k < g.nodes; k++) EXPECT_EQ((float)want[k], got[k]) << g.degree << "/" << g.nodes << " node " << k;
    } else {
      for (auto &p : g.output)
        EXPECT_NEAR(got[p.first], p.second, 4e-6 * std::max(1.0, std::fabs(p.second))) << g.degree << "/" << g.nodes << " node " << p.first;
    }
  }
}

// The single-precision steps of the degree-3 triangle centre, the degree-4 quadrilateral and the
// degree-5 triangle show in these bits.
TEST(DispatcherFormulas, SinglePrecisionStepsGiveTheirDocumentedBits) {
  const float tenth = 0.1f;
  const float nearOne = 1.0000001f;  // float nearest 1.0000001

  std::vector<float> tri3 = ConvertOne(3, std::vector<float>(10, tenth));
  for (int k = 3; k < 9; k++) EXPECT_EQ(tenth, tri3[k]) << k;
  EXPECT_EQ(0.0999999940395355f, tri3[9]);
  EXPECT_EQ(std::nextafter(tenth, 0.0f), tri3[9]);
  EXPECT_EQ(1.00000023841858f, ConvertOne(3, std::vector<float>(10, nearOne))[9]);

  std::vector<float> quad4 = ConvertOne(4, std::vector<float>(25, tenth));
  for (int k = 4; k < 16; k++) EXPECT_EQ(tenth, quad4[k]) << k;
  for (int k = 16; k < 20; k++) EXPECT_EQ(0.0999999642f, quad4[k]) << k;
  for (int k = 20; k < 24; k++) EXPECT_EQ(0.100000031f, quad4[k]) << k;
  EXPECT_EQ(tenth, quad4[24]);
  for (float c : {1.0f, 2.0f, 5.0f}) EXPECT_EQ(std::vector<float>(25, c), ConvertOne(4, std::vector<float>(25, c)));

  // Degree-5 triangle, vertex 0 at 1: nodes 16, 17 and 19 (exactly 1/5) read the edge control
  // values as rounded floats and land one unit below the float nearest 1/5.
  std::vector<float> in(21, 0.0f);
  in[0] = 1;
  const std::vector<float> tri5 = ConvertOne(5, in);
  const struct {
    int node;
    double value;
  } rows[] = {{3, -77.0 / 60}, {14, -77.0 / 60}, {4, 269.0 / 240}, {13, 269.0 / 240}, {15, 269.0 / 240},
              {5, -77.0 / 120}, {12, -77.0 / 120}, {18, -77.0 / 120}, {20, -77.0 / 120}, {6, 0.2}, {11, 0.2},
              {7, 0}, {8, 0}, {9, 0}, {10, 0}};
  for (const auto &r : rows) EXPECT_EQ((float)r.value, tri5[r.node]) << r.node;
  for (int k : {16, 17, 19}) EXPECT_EQ(0.199999988f, tri5[k]) << k;

  // Constant fields everywhere else come back exactly.
  for (const Element &el : kFormulaElements) {
    if (el.degree == 4 && el.kind == reference::Quadrilateral) continue;
    if (el.degree == 3 && el.kind == reference::Triangle) continue;
    const int n = (int)reference::Nodes(el.kind, el.degree).size();
    for (float c : {1.0f, 2.0f, 5.0f}) EXPECT_EQ(std::vector<float>(n, c), ConvertOne(el.degree, std::vector<float>(n, c)));
  }
}

// Degree-5 and degree-6 quadrilaterals on fields that depend on the column i only: every node of
// column i takes the edge conversion of the column values.
TEST(DispatcherFormulas, ColumnFieldsOnQuadrilateralsTakeTheEdgeConversion) {
  const std::vector<reference::Point> q5 = reference::Nodes(reference::Quadrilateral, 5);
  std::vector<float> squares(36), fifth(36);
  for (int k = 0; k < 36; k++) {
    squares[k] = (float)(q5[k][0] * q5[k][0]);
    fifth[k] = (float)std::pow(q5[k][0], 5);
  }
  const std::vector<float> s5 = ConvertOne(5, squares), f5 = ConvertOne(5, fifth);
  for (int k = 0; k < 36; k++) {
    const int i = q5[k][0];
    EXPECT_NEAR(s5[k], 5.0 * i * (i - 1) / 4, i == 1 ? 1e-8 : 2e-6 * i * i) << k;
    EXPECT_NEAR(f5[k], i == 5 ? 3125.0 : 0.0, i == 5 ? 0.0 : 1e-8 * 3125) << k;
  }

  const std::vector<reference::Point> q6 = reference::Nodes(reference::Quadrilateral, 6);
  std::vector<float> sq6(49), sixths(49), products(49);
  for (int k = 0; k < 49; k++) {
    const int i = q6[k][0], j = q6[k][1];
    sq6[k] = (float)(i * i);
    sixths[k] = (float)(i / 6.0);
    products[k] = (float)(i * j / 36.0);
  }
  const std::vector<float> r2 = ConvertOne(6, sq6), r6 = ConvertOne(6, sixths), rp = ConvertOne(6, products);
  for (int k = 0; k < 49; k++) {
    const int i = q6[k][0], j = q6[k][1];
    EXPECT_NEAR(r2[k], 6.0 * i * (i - 1) / 5, 6e-7 * std::max(1, i * i)) << k;
    EXPECT_NEAR(r6[k], i / 6.0, 7.5e-7) << k;
    EXPECT_NEAR(rp[k], i * j / 36.0, 3.1e-5) << k;
  }

  // A single 1 at the centre (3,3): vertex and edge control values 0, inner node (i, j) the
  // product a(i,3) a(j,3) of the degree-6 edge weights (column 3: the weight of the middle value).
  const double a3[7] = {0, 20.0 / 3, -308.0 / 15, 30, -308.0 / 15, 20.0 / 3, 0};
  std::vector<float> centre(49, 0.0f);
  centre[48] = 1;
  const std::vector<float> rc = ConvertOne(6, centre);
  for (int k = 0; k < 49; k++) {
    const int i = q6[k][0], j = q6[k][1];
    const bool inner = i > 0 && i < 6 && j > 0 && j < 6;
    const double want = inner ? a3[i] * a3[j] : 0.0;
    EXPECT_NEAR(rc[k], want, 1e-4) << k;
  }
  EXPECT_NEAR(rc[48], 900.0, 1e-4);
}

// Degree-6 triangle: lambda0 lambda1 sampled at the nodes (a b / 36) gives a b / 30 everywhere.
TEST(DispatcherFormulas, DegreeSixTriangleOnAProductField) {
  const std::vector<reference::Point> t6 = reference::Nodes(reference::Triangle, 6);
  std::vector<float> in(28);
  for (int k = 0; k < 28; k++) in[k] = (float)(t6[k][0] * t6[k][1] / 36.0);
  const std::vector<float> got = ConvertOne(6, in);
  for (int k = 0; k < 28; k++) EXPECT_NEAR(got[k], t6[k][0] * t6[k][1] / 30.0, 2e-6) << k;
}

}  // namespace

namespace {

// A float of random sign and magnitude between 2^-40 and 2^41: wide enough that double sums are
// no longer exact, so the order of additions and the precision of each step show in the bits.
float WideRandom(std::mt19937 &rng) {
  std::uniform_real_distribution<float> mantissa(1.0f, 2.0f);
  std::uniform_int_distribution<int> exponent(-40, 40), sign(0, 1);
  return (sign(rng) ? -1.0f : 1.0f) * std::ldexp(mantissa(rng), exponent(rng));
}

std::vector<float> WideRandomElement(std::mt19937 &rng, int n) {
  std::vector<float> v(n);
  for (float &x : v) x = WideRandom(rng);
  return v;
}

double D(float x) { return (double)x; }

}  // namespace

// The formulas of degrees 2 to 4 as written with their definitions, term order and precision of
// every step included, evaluated here on inputs of wide dynamic range: the conversion must give
// the same bits. Edge values come from the same written forms; inner rows read them as floats.
TEST(DispatcherFormulas, DegreesTwoToFourFollowTheirWrittenFormBitForBit) {
  std::mt19937 rng(99);
  for (int trial = 0; trial < 2000; trial++) {
    {  // triangle of degree 2: edge 2 subtracts vertex 0 first
      const std::vector<float> L = WideRandomElement(rng, 6);
      const std::vector<float> P = ConvertOne(2, L);
      ASSERT_EQ((float)((4 * D(L[3]) - D(L[0]) - D(L[1])) / 2), P[3]);
      ASSERT_EQ((float)((4 * D(L[4]) - D(L[1]) - D(L[2])) / 2), P[4]);
      ASSERT_EQ((float)((4 * D(L[5]) - D(L[0]) - D(L[2])) / 2), P[5]);
    }
    {  // triangle of degree 3: edges, then the centre from two single-precision sums
      const std::vector<float> L = WideRandomElement(rng, 10);
      const std::vector<float> P = ConvertOne(3, L);
      const int edges[3][4] = {{0, 1, 3, 4}, {1, 2, 5, 6}, {2, 0, 7, 8}};
      for (const auto &e : edges) {
        ASSERT_EQ((float)((18 * D(L[e[2]]) - 9 * D(L[e[3]]) - 5 * D(L[e[0]]) + 2 * D(L[e[1]])) / 6), P[e[2]]);
        ASSERT_EQ((float)((18 * D(L[e[3]]) - 9 * D(L[e[2]]) - 5 * D(L[e[1]]) + 2 * D(L[e[0]])) / 6), P[e[3]]);
      }
      const float sv = (L[0] + L[1]) + L[2];
      const float se = ((((P[3] + P[4]) + P[8]) + P[7]) + P[5]) + P[6];
      ASSERT_EQ((float)((4.5 * D(L[9]) - 0.16666666666666666 * D(sv)) - 0.5 * D(se)), P[9]) << trial;
    }
    {  // triangle of degree 4, inner node 12: 8 L12 in single precision
      const std::vector<float> L = WideRandomElement(rng, 15);
      const std::vector<float> P = ConvertOne(4, L);
      ASSERT_EQ((float)((-13 * D(L[2]) - 3 * D(L[0]) + 48 * D(L[9]) - 36 * D(L[10]) + 16 * D(L[11])) / 12), P[9]);
      const double p12 = D(8.0f * L[12]) - 8.0 / 3 * D(L[13]) - 8.0 / 3 * D(L[14]) - 23.0 / 48 * D(L[0]) +
                         7.0 / 48 * D(L[1]) + 7.0 / 48 * D(L[2]) - 7.0 / 8 * D(P[3]) - 7.0 / 16 * D(P[4]) +
                         1.0 / 8 * D(P[5]) - 7.0 / 8 * D(P[11]) - 7.0 / 16 * D(P[10]) + 1.0 / 8 * D(P[9]) +
                         7.0 / 24 * D(P[6]) + 5.0 / 16 * D(P[7]) + 7.0 / 24 * D(P[8]);
      ASSERT_EQ((float)p12, P[12]) << trial;
      const double p14 = D(8.0f * L[14]) - 8.0 / 3 * D(L[12]) - 8.0 / 3 * D(L[13]) - 23.0 / 48 * D(L[2]) +
                         7.0 / 48 * D(L[0]) + 7.0 / 48 * D(L[1]) - 7.0 / 8 * D(P[8]) - 7.0 / 16 * D(P[7]) +
                         1.0 / 8 * D(P[6]) - 7.0 / 8 * D(P[9]) - 7.0 / 16 * D(P[10]) + 1.0 / 8 * D(P[11]) +
                         7.0 / 24 * D(P[3]) + 5.0 / 16 * D(P[4]) + 7.0 / 24 * D(P[5]);
      ASSERT_EQ((float)p14, P[14]) << trial;
    }
    {  // quadrilateral of degree 2: centre from single-precision sums, then double steps
      const std::vector<float> L = WideRandomElement(rng, 9);
      const std::vector<float> P = ConvertOne(2, L);
      ASSERT_EQ((float)((4 * D(L[7]) - D(L[3]) - D(L[0])) / 2), P[7]);
      const float sv = ((L[0] + L[2]) + L[1]) + L[3];
      const float se = ((P[4] + P[5]) + P[6]) + P[7];
      ASSERT_EQ((float)(4 * D(L[8]) - (D(sv) + 2 * D(se)) / 4), P[8]) << trial;
    }
    {  // quadrilateral of degree 3: nodes 12 and 13 as written, pairs in single precision
      const std::vector<float> L = WideRandomElement(rng, 16);
      const std::vector<float> P = ConvertOne(3, L);
      ASSERT_EQ((float)((18 * D(L[10]) - 9 * D(L[11]) - 5 * D(L[3]) + 2 * D(L[0])) / 6), P[10]);
      const double p12 = 9 * D(L[12]) - 9.0 / 2 * D(L[13] + L[15]) + 9.0 / 4 * D(L[14]) - 1.0 / 9 * D(L[2]) -
                         25.0 / 36 * D(L[0]) + 5.0 / 18 * D(L[3] + L[1]) - 5.0 / 6 * D(P[11] + P[4]) +
                         1.0 / 3 * D(P[6] + P[9]);
      const double p13 = 9 * D(L[13]) - 9.0 / 2 * D(L[14] + L[12]) + 9.0 / 4 * D(L[15]) - 1.0 / 9 * D(L[3]) -
                         25.0 / 36 * D(L[1]) + 5.0 / 18 * D(L[0] + L[2]) - 5.0 / 6 * D(P[5] + P[6]) +
                         1.0 / 3 * D(P[8] + P[11]);
      ASSERT_EQ((float)p12, P[12]) << trial;
      ASSERT_EQ((float)p13, P[13]) << trial;
    }
    {  // quadrilateral of degree 4: corner nodes 16 and 18 (its groups in the other order), side
       // node 20, centre 24; single-precision pairs, groups and products as written
      const std::vector<float> L = WideRandomElement(rng, 25);
      const std::vector<float> P = ConvertOne(4, L);
      ASSERT_EQ((float)((-13 * D(L[3]) - 3 * D(L[0]) + 48 * D(L[13]) - 36 * D(L[14]) + 16 * D(L[15])) / 12), P[13]);
      const double p16 = -13.0 / 48 * D(L[1] + L[3]) - 169.0 / 144 * D(L[0]) - 1.0 / 16 * D(L[2]) +
                         D(16.0f * L[16]) + 16.0 / 9 * D(L[18]) + 16.0 / 3 * D(L[19] + L[17]) + D(9.0f * L[24]) -
                         D(12.0f * (L[20] + L[23])) - D(4.0f * (L[21] + L[22])) - 13.0 / 12 * D(P[15] + P[4]) -
                         1.0 / 4 * D(P[7] + P[12]);
      const double p18 = -13.0 / 48 * D(L[3] + L[1]) - 169.0 / 144 * D(L[2]) - 1.0 / 16 * D(L[0]) +
                         D(16.0f * L[18]) + 16.0 / 9 * D(L[16]) + 16.0 / 3 * D(L[17] + L[19]) + D(9.0f * L[24]) -
                         D(4.0f * (L[20] + L[23])) - D(12.0f * (L[21] + L[22])) - 13.0 / 12 * D(P[9] + P[10]) -
                         1.0 / 4 * D(P[13] + P[6]);
      const double p20 = 169.0 / 216 * D(L[1] + L[0]) + 13.0 / 72 * D(L[2] + L[3]) + 80.0 / 3 * D(L[20]) +
                         80.0 / 9 * D(L[22]) + 32.0 / 3 * D(L[23] + L[21]) - D(20.0f * L[24]) -
                         128.0 / 9 * D(L[16] + L[17]) - 128.0 / 27 * D(L[19] + L[18]) - 13.0 / 12 * D(P[5]) +
                         13.0 / 18 * D(P[15] + P[7]) - 1.0 / 4 * D(P[11]);
      const double p24 = -169.0 / 324 * D(((L[0] + L[1]) + L[2]) + L[3]) + 400.0 / 9 * D(L[24]) -
                         640.0 / 27 * D(((L[20] + L[23]) + L[22]) + L[21]) +
                         1024.0 / 81 * D(((L[19] + L[18]) + L[16]) + L[17]) +
                         13.0 / 18 * D(((P[5] + P[14]) + P[8]) + P[11]);
      ASSERT_EQ((float)p16, P[16]) << trial;
      ASSERT_EQ((float)p18, P[18]) << trial;
      ASSERT_EQ((float)p20, P[20]) << trial;
      ASSERT_EQ((float)p24, P[24]) << trial;
    }
  }
}

// 8 L in single precision: an own Lagrange value above 2^125 overflows to infinity at the
// degree-4 triangle's inner node even where the double sum would come back in range.
TEST(DispatcherFormulas, DegreeFourTriangleOwnProductOverflowsInSinglePrecision) {
  std::vector<float> in(15, 0.0f);
  in[12] = 1e38f;
  in[13] = 3e38f;  // -8/3 L13 cancels 8 L12 in double
  const std::vector<float> out = ConvertOne(4, in);
  EXPECT_TRUE(std::isinf(out[12]) && out[12] > 0);
}

// Inputs built so that one rounding decides the result (values worked out by hand): the order of
// two subtractions, or a product rounded to float before a tie is broken.
TEST(DispatcherFormulas, CraftedInputsExposeTheOrderAndPrecisionOfSingleSteps) {
  {  // degree-2 triangle, node 5: (4 L5 - V0) - V2 = (2^52 - 2^52) - 0.75, exact; subtracting
     // V2 first would round 2^52 - 0.75 to even before the cancellation
    std::vector<float> in(6, 0.0f);
    in[5] = std::ldexp(1.0f, 50);
    in[0] = std::ldexp(1.0f, 52);
    in[2] = 0.75f;
    EXPECT_EQ(-0.375f, ConvertOne(2, in)[5]);
  }
  {  // degree-4 quadrilateral, node 18: 16 L18 = 3 2^52, then - 4 (L20 + L23) = -1 rounds half
     // to even back to 3 2^52, then - 12 (L21 + L22) = -3 2^52 gives 0 (the other order: -1)
    std::vector<float> in(25, 0.0f);
    in[18] = 3 * std::ldexp(1.0f, 48);
    in[21] = std::ldexp(1.0f, 50);
    in[20] = 0.25f;
    EXPECT_EQ(0.0f, ConvertOne(4, in)[18]);
  }
  {  // degree-4 quadrilateral, node 20: 20 L24 with L24 = 1 + 2^-22 is a float tie, rounded to
     // even (20 + 2^-18) before the tiny negative 80/3 L20 is added: -(20 + 2^-18); a double
     // product would tip the tie the other way
    std::vector<float> in(25, 0.0f);
    in[24] = 1.0f + std::ldexp(1.0f, -22);
    in[20] = -std::ldexp(1.0f, -40);
    EXPECT_EQ(-(20.0f + std::ldexp(1.0f, -18)), ConvertOne(4, in)[20]);
  }
}
