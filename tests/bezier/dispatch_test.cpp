// LagrangeToBezier as a whole-array operation: the gather / convert / write-back protocol
// (first element wins, vertices never rewritten, gather from unconverted values), the kind
// selection with its messages and exits, the warnings of volume kinds of degrees 7 to 10, and
// the handling of ncomp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bezier/bezier.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// Degree-2 edge: the middle control value is (4 L - V0 - V1) / 2.
float EdgeP2Middle(float v0, float v1, float l) { return (float)((4.0 * l - v0 - v1) / 2.0); }

std::string Converted(int nbNodes, int degree, std::vector<float> &values, int ncomp, int nbElements,
                      const std::vector<int> &nodes, int npe) {
  testing::internal::CaptureStdout();
  LagrangeToBezier(nbNodes, degree, values.data(), ncomp, nbElements, nodes.data(), npe);
  return testing::internal::GetCapturedStdout();
}

// In a death test's child: messages go to standard output, which the matcher does not see, so the
// child sends it to standard error first. values is null: the calls below end before using it.
void CallWithStdoutOnStderr(int nbNodes, int degree, int ncomp, int nbElements, const int *nodes, int npe) {
  dup2(2, 1);
  LagrangeToBezier(nbNodes, degree, nullptr, ncomp, nbElements, nodes, npe);
}

TEST(Dispatcher, DegreeOneLeavesValuesUntouchedAndPrintsNothing) {
  for (int npe : {2, 3, 4, 8, 7, 1000}) {
    std::vector<float> values = {1.5f, -2.0f, NAN, 4.0f};
    const std::vector<float> before = values;
    std::vector<int> nodes(npe, 0);
    EXPECT_EQ("", Converted(4, 1, values, 1, 1, nodes, npe));
    for (size_t k = 0; k < values.size(); k++) EXPECT_TRUE(SameBits(before[k], values[k]));
  }
}

TEST(DispatcherDeathTest, DegreeOutsideOneToTenEndsTheProgram) {
  for (int degree : {0, 11, -3}) {
    const std::string message = "error : degree " + std::to_string(degree) + " not supported for vizualisation \n";
    EXPECT_EXIT(CallWithStdoutOnStderr(0, degree, 1, 0, nullptr, 3), testing::ExitedWithCode(1), message) << degree;
  }
}

TEST(DispatcherDeathTest, NodeCountOfNoKindEndsTheProgramNamingTheDegree) {
  const struct {
    int degree, npe;
  } cases[] = {{2, 28}, {3, 65}, {2, 2}, {4, 24}, {6, 50}, {7, 7}, {10, 1330}, {5, 0}};
  for (const auto &c : cases) {
    const std::string message = " error : no element of degree " + std::to_string(c.degree) + " with " +
                                std::to_string(c.npe) + " vertices \n";
    EXPECT_EXIT(CallWithStdoutOnStderr(0, c.degree, 1, 0, nullptr, c.npe), testing::ExitedWithCode(1), message)
        << c.degree << " " << c.npe;
  }
}

TEST(DispatcherDeathTest, ComponentTimesNodeCountBeyondIntRangeEndsTheProgram) {
  // Guarded before anything is allocated or touched: the values pointer is never read.
  const int nodes[3] = {0, 1, 2};
  EXPECT_EXIT(CallWithStdoutOnStderr(INT_MAX / 2 + 1, 2, 3, 1, nodes, 3), testing::ExitedWithCode(1),
              "exceed the int range");
}

TEST(Dispatcher, VolumeKindsOfDegreesSevenToTenWarnOncePerCallAndConvertNothing) {
  const struct {
    const char *name;
    int (*count)(int);
  } kinds[] = {
      {"TetraP", [](int d) { return (d + 1) * (d + 2) * (d + 3) / 6; }},
      {"PyramidP", [](int d) { return (d + 1) * (d + 2) * (2 * d + 3) / 6; }},
      {"PrismP", [](int d) { return (d + 1) * (d + 1) * (d + 2) / 2; }},
      {"HexaQ", [](int d) { return (d + 1) * (d + 1) * (d + 1); }},
  };
  for (const auto &kind : kinds) {
    for (int d = 7; d <= 10; d++) {
      const int npe = kind.count(d);
      const int nbElements = 10;
      std::vector<int> nodes(nbElements * npe);
      std::vector<float> values(nodes.size());
      for (size_t k = 0; k < nodes.size(); k++) {
        nodes[k] = (int)k;
        values[k] = (float)(k % 17) - 3.5f;
      }
      const std::vector<float> before = values;
      const std::string out = Converted((int)values.size(), d, values, 1, nbElements, nodes, npe);
      EXPECT_EQ("warning: conversion LagrangeToBezier not done for " + std::string(kind.name) + std::to_string(d) +
                    ", solution capping possibly not accurate \n",
                out);
      EXPECT_EQ(before, values);
      // The warning does not depend on the element count.
      EXPECT_NE("", Converted((int)values.size(), d, values, 1, 0, nodes, npe));
    }
  }
}

TEST(Dispatcher, NoElementsOrNoComponentsTouchNothing) {
  const int nodes[3] = {0, 1, 2};
  std::vector<float> values = {1.0f, 2.0f, 7.0f};
  for (int nbElements : {0, -1}) {
    EXPECT_EQ("", Converted(3, 2, values, 1, nbElements, std::vector<int>(nodes, nodes + 3), 3));
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 7.0f}), values);
  }
  for (int ncomp : {0, -2}) {
    testing::internal::CaptureStdout();
    LagrangeToBezier(3, 2, nullptr, ncomp, 1, nodes, 3);  // a read or write would crash
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
  }
}

// Two degree-2 edges hold node 4 as their middle node but have different vertices, so they give
// it different control values: the first element in element order keeps it.
TEST(Dispatcher, SharedNodeTakesTheFirstElementsControlValue) {
  const std::vector<float> input = {0.0f, 2.0f, 10.0f, -6.0f, 3.0f};
  const float fromFirst = EdgeP2Middle(0.0f, 2.0f, 3.0f);
  const float fromSecond = EdgeP2Middle(10.0f, -6.0f, 3.0f);
  ASSERT_NE(fromFirst, fromSecond);
  for (bool swapped : {false, true}) {
    std::vector<int> nodes = {0, 1, 4, 2, 3, 4};
    if (swapped) nodes = {2, 3, 4, 0, 1, 4};
    std::vector<float> values = input;
    Converted(5, 2, values, 1, 2, nodes, 3);
    EXPECT_EQ(swapped ? fromSecond : fromFirst, values[4]);
    for (int v = 0; v < 4; v++) EXPECT_EQ(input[v], values[v]);
  }
}

// Two degree-2 triangles whose shared middle node is local node 3 of one and local node 5 of the
// other; their vertices differ, so the two control values differ and the order decides.
TEST(Dispatcher, SharedTriangleEdgeNodeTakesTheFirstElementsControlValue) {
  // nodes 0-2 vertices of A, 3-5 vertices of B, 6 shared, 7-10 the other middle nodes
  std::vector<float> input = {1, 2, 3, -4, 5, 8, 0.5f, 1, 1, 1, 1};
  const std::vector<int> a = {0, 1, 2, 6, 7, 8};   // shared node at local 3: edge 0-1 of A
  const std::vector<int> b = {3, 4, 5, 9, 10, 6};  // shared node at local 5: edge 2-0 of B
  const float fromA = (float)((4.0 * 0.5 - 1.0 - 2.0) / 2.0);
  const float fromB = (float)((4.0 * 0.5 - (-4.0) - 8.0) / 2.0);
  ASSERT_NE(fromA, fromB);
  for (bool aFirst : {true, false}) {
    std::vector<int> nodes = aFirst ? a : b;
    nodes.insert(nodes.end(), (aFirst ? b : a).begin(), (aFirst ? b : a).end());
    std::vector<float> values = input;
    Converted(11, 2, values, 1, 2, nodes, 6);
    EXPECT_EQ(aFirst ? fromA : fromB, values[6]);
  }
}

// Node 2 is the middle node of the first edge and a vertex of the second. The second edge is
// converted from node 2's Lagrange value, not from the control value just computed for it, and
// a vertex position neither writes nor blocks: node 2 keeps the first edge's control value
// whichever element comes first.
TEST(Dispatcher, GatherReadsUnconvertedValuesAndVertexPositionsNeverWrite) {
  const std::vector<float> input = {1.0f, 3.0f, 5.0f, 7.0f, 2.5f};
  const float middleOfFirst = EdgeP2Middle(1.0f, 3.0f, 5.0f);
  const float middleOfSecond = EdgeP2Middle(5.0f, 7.0f, 2.5f);  // vertex value 5, unconverted
  for (bool reversed : {false, true}) {
    std::vector<int> nodes = {0, 1, 2, 2, 3, 4};
    if (reversed) nodes = {2, 3, 4, 0, 1, 2};
    std::vector<float> values = input;
    Converted(5, 2, values, 1, 2, nodes, 3);
    EXPECT_EQ(middleOfFirst, values[2]);
    EXPECT_EQ(middleOfSecond, values[4]);
    EXPECT_EQ(input[0], values[0]);
    EXPECT_EQ(input[1], values[1]);
    EXPECT_EQ(input[3], values[3]);
  }
}

TEST(Dispatcher, NodesListedOnlyAtVertexPositionsOrNotAtAllKeepTheirBits) {
  // Degree-3 edges: nodes 0, 1 vertices; 2, 3 inner; node 4 (NaN with a payload) and node 5
  // (negative zero) are listed by no element.
  float payloadNan;
  const unsigned bits = 0x7fc01234u;
  std::memcpy(&payloadNan, &bits, sizeof bits);
  std::vector<float> values = {-0.0f, payloadNan, 1.0f, 2.0f, payloadNan, -0.0f};
  const std::vector<float> before = values;
  Converted(6, 3, values, 1, 1, {1, 0, 2, 3}, 4);
  for (int k : {0, 1, 4, 5}) EXPECT_TRUE(SameBits(before[k], values[k])) << k;
  EXPECT_TRUE(std::isnan(values[2]));  // NaN propagates into the control values that use it
}

// Field uploads pass the identity node list: every element converts alone, so the result is the
// conversion of each element on its own.
TEST(Dispatcher, IdentityNodeListConvertsEveryElementOnItsOwn) {
  const int npe = 10, nbElements = 5;  // degree-3 triangles
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-5.0f, 5.0f);
  std::vector<float> values(npe * nbElements);
  for (float &x : values) x = dist(rng);
  std::vector<int> identity(values.size());
  for (size_t k = 0; k < identity.size(); k++) identity[k] = (int)k;
  std::vector<float> whole = values;
  Converted((int)whole.size(), 3, whole, 1, nbElements, identity, npe);
  for (int e = 0; e < nbElements; e++) {
    std::vector<float> one(values.begin() + e * npe, values.begin() + (e + 1) * npe);
    std::vector<int> local(identity.begin(), identity.begin() + npe);
    Converted(npe, 3, one, 1, 1, local, npe);
    for (int j = 0; j < npe; j++) EXPECT_TRUE(SameBits(one[j], whole[e * npe + j])) << e << " " << j;
  }
}

// Every kind and degree the dispatcher converts: a call with three components gives, component
// by component, the bits of three single-component calls, on a small mesh with shared nodes.
TEST(Dispatcher, ThreeComponentsEqualThreeSingleComponentCallsBitForBit) {
  const struct {
    int degree, npe;
  } entries[] = {{2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {2, 6}, {3, 10}, {4, 15}, {5, 21}, {6, 28},
                 {2, 9}, {3, 16}, {4, 25}, {5, 36}, {6, 49}, {2, 10}, {4, 35}, {6, 84}, {2, 14},
                 {5, 91}, {3, 40}, {6, 196}, {2, 27}, {4, 125}, {6, 343}, {7, 8}, {10, 66}, {9, 100}};
  std::mt19937 rng(11);
  for (const auto &entry : entries) {
    const int npe = entry.npe, nbElements = 4, nbNodes = 3 * npe;
    std::uniform_int_distribution<int> pick(0, nbNodes - 1);
    std::vector<int> nodes(npe * nbElements);
    for (int &n : nodes) n = pick(rng);
    std::uniform_real_distribution<float> dist(-3.0f, 3.0f);
    std::vector<float> xyz(3 * nbNodes);
    for (float &x : xyz) x = dist(rng);
    std::vector<float> converted = xyz;
    Converted(nbNodes, entry.degree, converted, 3, nbElements, nodes, npe);
    for (int c = 0; c < 3; c++) {
      std::vector<float> one(nbNodes);
      for (int n = 0; n < nbNodes; n++) one[n] = xyz[3 * n + c];
      Converted(nbNodes, entry.degree, one, 1, nbElements, nodes, npe);
      for (int n = 0; n < nbNodes; n++)
        ASSERT_TRUE(SameBits(one[n], converted[3 * n + c]))
            << "degree " << entry.degree << " npe " << npe << " node " << n << " comp " << c;
    }
  }
}

// Degree-2 tetrahedra with three components (curved-mesh coordinates) against the one-element
// kernel applied element by element with the first element keeping each node: random meshes of
// 1 to 9 elements and one of 2,000 over few nodes, so that nodes are shared, met at vertex and
// edge positions, and whole elements find all their edge nodes taken; values with NaN payloads,
// signed zeros, infinities, subnormals and magnitudes whose control values overflow.
TEST(Dispatcher, DegreeTwoTetrahedraOfThreeComponentsMatchTheKernelElementByElement) {
  float payloadNan;
  const unsigned bits = 0x7fc05678u;
  std::memcpy(&payloadNan, &bits, sizeof bits);
  const float specials[] = {payloadNan, -0.0f, 0.0f, INFINITY, -INFINITY, 1e-40f, -3e38f, 3e38f, 1.5f};
  std::mt19937 rng(28);
  for (int nbElements : {1, 2, 3, 4, 5, 6, 7, 8, 9, 2000}) {
    const int nbNodes = nbElements < 10 ? 3 * nbElements + 4 : 3000;
    std::uniform_int_distribution<int> pick(0, nbNodes - 1), special(0, 40);
    std::uniform_real_distribution<float> dist(-4.0f, 4.0f);
    std::vector<int> nodes(10 * nbElements);
    for (int &n : nodes) n = pick(rng);
    std::vector<float> xyz(3 * nbNodes);
    for (float &x : xyz) {
      const int s = special(rng);
      x = s < 9 ? specials[s] : dist(rng);
    }
    std::vector<float> expected = xyz;
    std::vector<bool> taken(nbNodes, false);
    for (int e = 0; e < nbElements; e++) {
      float in[30], out[30];
      for (int j = 0; j < 10; j++)
        for (int c = 0; c < 3; c++) in[3 * j + c] = xyz[3 * nodes[10 * e + j] + c];
      P2TetrahedronLagrangeToBezier(3, in, out);
      for (int j = 4; j < 10; j++) {
        const int n = nodes[10 * e + j];
        if (taken[n]) continue;
        taken[n] = true;
        for (int c = 0; c < 3; c++) expected[3 * n + c] = out[3 * j + c];
      }
    }
    std::vector<float> converted = xyz;
    EXPECT_EQ("", Converted(nbNodes, 2, converted, 3, nbElements, nodes, 10));
    for (int k = 0; k < 3 * nbNodes; k++)
      ASSERT_TRUE(SameBits(expected[k], converted[k]))
          << nbElements << " elements, value " << k << ": " << expected[k] << " expected, " << converted[k];
  }
}

// Tetrahedra, pyramids, prisms and hexahedra of degrees 2 to 6, and edges, triangles and
// quadrilaterals of degrees 7 to 10, go through their one-element kernels: one element with the
// identity list gives the kernel's non-vertex control values bit for bit, and the vertex values
// untouched.
TEST(Dispatcher, KernelEntriesGoThroughTheirOneElementKernels) {
  typedef void (*Kernel)(int, const float *, float *);
  const struct {
    int degree, npe, nv;
    Kernel kernel;
  } entries[] = {
      {2, 10, 4, P2TetrahedronLagrangeToBezier},  {3, 20, 4, P3TetrahedronLagrangeToBezier},
      {4, 35, 4, P4TetrahedronLagrangeToBezier},  {5, 56, 4, P5TetrahedronLagrangeToBezier},
      {6, 84, 4, P6TetrahedronLagrangeToBezier},  {2, 14, 5, P2PyramidLagrangeToBezier},
      {3, 30, 5, P3PyramidLagrangeToBezier},      {4, 55, 5, P4PyramidLagrangeToBezier},
      {5, 91, 5, P5PyramidLagrangeToBezier},      {6, 140, 5, P6PyramidLagrangeToBezier},
      {2, 18, 6, P2PrismLagrangeToBezier},        {3, 40, 6, P3PrismLagrangeToBezier},
      {4, 75, 6, P4PrismLagrangeToBezier},        {5, 126, 6, P5PrismLagrangeToBezier},
      {6, 196, 6, P6PrismLagrangeToBezier},       {2, 27, 8, Q2HexahedronLagrangeToBezier},
      {3, 64, 8, Q3HexahedronLagrangeToBezier},   {4, 125, 8, Q4HexahedronLagrangeToBezier},
      {5, 216, 8, Q5HexahedronLagrangeToBezier},  {6, 343, 8, Q6HexahedronLagrangeToBezier},
      {7, 8, 2, P7EdgeLagrangeToBezier},          {8, 9, 2, P8EdgeLagrangeToBezier},
      {9, 10, 2, P9EdgeLagrangeToBezier},         {10, 11, 2, P10EdgeLagrangeToBezier},
      {7, 36, 3, P7TriangleLagrangeToBezier},     {8, 45, 3, P8TriangleLagrangeToBezier},
      {9, 55, 3, P9TriangleLagrangeToBezier},     {10, 66, 3, P10TriangleLagrangeToBezier},
      {7, 64, 4, Q7QuadrilateralLagrangeToBezier},  {8, 81, 4, Q8QuadrilateralLagrangeToBezier},
      {9, 100, 4, Q9QuadrilateralLagrangeToBezier}, {10, 121, 4, Q10QuadrilateralLagrangeToBezier},
  };
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
  for (const auto &entry : entries) {
    std::vector<float> values(entry.npe);
    for (float &x : values) x = dist(rng);
    std::vector<float> direct(entry.npe);
    entry.kernel(1, values.data(), direct.data());
    std::vector<int> identity(entry.npe);
    for (int k = 0; k < entry.npe; k++) identity[k] = k;
    std::vector<float> converted = values;
    EXPECT_EQ("", Converted(entry.npe, entry.degree, converted, 1, 1, identity, entry.npe));
    for (int k = 0; k < entry.npe; k++)
      ASSERT_TRUE(SameBits(k < entry.nv ? values[k] : direct[k], converted[k]))
          << "degree " << entry.degree << " npe " << entry.npe << " node " << k;
  }
}

}  // namespace
