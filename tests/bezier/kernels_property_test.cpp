// Every single-precision kernel against an independent conversion: random control
// values c, nodal values L = A c (long double, rounded to float), the exact conversion c' of the
// float inputs solved densely in long double; the kernel must return c' within a few float ulps
// of the element's largest control value, the amplified rounding of the values it stores and
// reads back being the only difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/bezier/kernels_support.h"

namespace {

class KernelConversion : public ::testing::TestWithParam<kt::KernelCase> {};

TEST_P(KernelConversion, ReturnsExactConversionOfItsFloatInputs)
{
  const kt::KernelCase &k = GetParam();
  const auto pts = kt::lattice(k.kind, k.degree);
  ASSERT_EQ((int)pts.size(), k.nodes);
  const auto a = kt::collocation(k.kind, k.degree);
  const size_t n = pts.size();
  kt::Lcg rng(1000 + k.degree);
  double worst = 0;
  for (int trial = 0; trial < 3; trial++) {
    std::vector<long double> c(n), l(n, 0.0L);
    for (size_t j = 0; j < n; j++) c[j] = rng.next();
    for (size_t r = 0; r < n; r++)
      for (size_t j = 0; j < n; j++) l[r] += a[r * n + j] * c[j];
    std::vector<float> in(n), out(n, -7.0f);
    std::vector<long double> lf(n);
    for (size_t j = 0; j < n; j++) lf[j] = in[j] = (float)l[j];
    const auto exact = kt::solveDense(a, lf);
    k.fn(1, in.data(), out.data());
    long double scale = 0;
    for (long double v : exact) scale = std::max(scale, std::fabs(v));
    const double ulp = std::ldexp(1.0, std::ilogb((double)scale) - 23);
    for (size_t j = 0; j < n; j++) {
      const double err = std::fabs((double)(out[j] - exact[j])) / ulp;
      worst = std::max(worst, err);
      ASSERT_LE(err, 8.0) << k.name << " node " << j << " trial " << trial;
    }
  }
  std::printf("%s: largest difference %.2f ulp\n", k.name, worst);
}

INSTANTIATE_TEST_SUITE_P(AllKernels, KernelConversion, ::testing::ValuesIn(kt::allKernels()),
                         [](const ::testing::TestParamInfo<kt::KernelCase> &info) {
                           return std::string(info.param.name);
                         });

}  // namespace
