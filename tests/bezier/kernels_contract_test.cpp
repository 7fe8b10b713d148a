// The calling contract shared by every single-precision one-element kernel: component passes that
// never mix, nothing touched for ncomp <= 0, vertex values copied as bit patterns, no reading of
// stale output, and constant fields reproduced.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/bezier/kernels_support.h"

namespace {

class KernelContract : public ::testing::TestWithParam<kt::KernelCase> {};

std::vector<float> randomValues(size_t n, uint64_t seed)
{
  kt::Lcg rng(seed);
  std::vector<float> v(n);
  for (float &x : v) x = (float)(rng.next() * 3.0);
  return v;
}

TEST_P(KernelContract, ThreeComponentsEqualThreeSingleComponentCallsBitForBit)
{
  const kt::KernelCase &k = GetParam();
  const size_t n = k.nodes;
  const auto in3 = randomValues(3 * n, 77);
  std::vector<float> out3(3 * n);
  k.fn(3, in3.data(), out3.data());
  for (int c = 0; c < 3; c++) {
    std::vector<float> in1(n), out1(n);
    for (size_t j = 0; j < n; j++) in1[j] = in3[j * 3 + c];
    k.fn(1, in1.data(), out1.data());
    for (size_t j = 0; j < n; j++)
      ASSERT_EQ(kt::bits(out1[j]), kt::bits(out3[j * 3 + c])) << k.name << " node " << j << " comp " << c;
  }
}

TEST_P(KernelContract, NonPositiveComponentCountTouchesNothing)
{
  const kt::KernelCase &k = GetParam();
  const size_t n = k.nodes;
  const auto in = randomValues(n, 5);
  for (int ncomp : {0, -1, std::numeric_limits<int>::min()}) {
    std::vector<float> out(n, 123.0f);
    k.fn(ncomp, in.data(), out.data());
    for (float v : out) ASSERT_EQ(v, 123.0f) << k.name << " ncomp " << ncomp;
    k.fn(ncomp, nullptr, nullptr);  // neither array is read or written
  }
}

TEST_P(KernelContract, CopiesVertexBitPatternsAndIgnoresStaleOutput)
{
  const kt::KernelCase &k = GetParam();
  const size_t n = k.nodes;
  auto in = randomValues(n, 9);
  const uint32_t patterns[] = {0x7fc01234u, 0x80000000u, 0x00000001u, 0xff800000u,
                               0x7f800000u, 0x3f800000u, 0x7fa00001u, 0x80000000u};
  for (int v = 0; v < k.vertices; v++) std::memcpy(&in[v], &patterns[v], sizeof(float));
  const auto before = in;
  std::vector<float> zeros(n, 0.0f), nans(n, std::numeric_limits<float>::quiet_NaN());
  k.fn(1, in.data(), zeros.data());
  k.fn(1, in.data(), nans.data());
  for (int v = 0; v < k.vertices; v++) EXPECT_EQ(kt::bits(zeros[v]), patterns[v]) << k.name << " vertex " << v;
  for (size_t j = 0; j < n; j++) {
    ASSERT_EQ(kt::bits(zeros[j]), kt::bits(nans[j])) << k.name << " node " << j;
    ASSERT_EQ(kt::bits(in[j]), kt::bits(before[j])) << k.name << " input changed at " << j;
  }
}

// A constant field has all its control values equal to the constant. The 12-digit constants of
// a row sum to 1 only within about 1e-10, so the double sum may land beside the constant by far
// less than a float ulp; only the degree-6 hexahedron interior (up to 151 terms) and the deep
// rows of the largest kernels may then round to a neighbouring float.
TEST_P(KernelContract, ReproducesConstantFields)
{
  const kt::KernelCase &k = GetParam();
  const size_t n = k.nodes;
  for (float value : {0.0f, 1.0f, -2.5f, 0.1f, 1e30f, -1e-30f}) {
    std::vector<float> in(n, value), out(n);
    k.fn(1, in.data(), out.data());
    for (size_t j = 0; j < n; j++) {
      if (value == 0.0f) {
        ASSERT_EQ(kt::bits(out[j]), 0u) << k.name << " node " << j;  // +0, never -0
      } else {
        const float up = std::nextafter(value, 2 * value), down = std::nextafter(value, 0.0f);
        ASSERT_TRUE(out[j] == value || out[j] == up || out[j] == down) << k.name << " node " << j << " " << out[j];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllKernels, KernelContract, ::testing::ValuesIn(kt::allKernels()),
                         [](const ::testing::TestParamInfo<kt::KernelCase> &info) {
                           return std::string(info.param.name);
                         });

// Tetrahedra, prisms and hexahedra up to degree 5 and the edges, triangles and quadrilaterals of
// degrees 7 to 10 return a constant field exactly, at every node.
TEST(KernelConstantFields, ExactWhereTheRowsSumToOneClosely)
{
  for (const kt::KernelCase &k : kt::allKernels()) {
    const std::string kind = k.kind;
    if (kind == "pyramid" || (k.degree == 6 && kind != "tetrahedron")) continue;
    for (float value : {1.0f, -2.5f, 0.1f, 3.4028235e38f, 1.4e-45f}) {
      std::vector<float> in(k.nodes, value), out(k.nodes);
      k.fn(1, in.data(), out.data());
      for (int j = 0; j < k.nodes; j++) ASSERT_EQ(out[j], value) << k.name << " node " << j;
    }
  }
}

}  // namespace
