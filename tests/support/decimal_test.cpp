// The decimal-number grammar: what people write as a number is one, what only strtod takes is not.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <cmath>
#include <limits>

#include "support/support.h"

namespace {

struct Case {
  const char *text;
  bool number;
  double value;
};

TEST(DecimalNumbers, TakeDecimalTextsOnly) {
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"0", true, 0},         {"-0", true, -0.0},     {"+2", true, 2},        {"1.", true, 1},
      {".5", true, 0.5},      {"-.5e-3", true, -5e-4}, {"1e3", true, 1000},   {"2.5E+2", true, 250},
      {"1e400", true, inf},   {"-1e400", true, -inf}, {"1e-400", true, 0},    {"007", true, 7},
      {"0x10", false, 0},     {"0x1p-20", false, 0},  {"0X1", false, 0},      {" 1", false, 0},
      {"1 ", false, 0},       {"", false, 0},         {"-", false, 0},        {".", false, 0},
      {"e5", false, 0},       {"1e", false, 0},       {"1e+", false, 0},      {"1,5", false, 0},
      {"1..2", false, 0},     {"1.2.3", false, 0},    {"abc", false, 0},      {"--1", false, 0},
      {"1e3.5", false, 0},    {"+-1", false, 0},      {"\t2", false, 0},      {"2\n", false, 0},
  };
  for (const Case &c : cases) {
    double v = 12345;
    EXPECT_EQ(zub_ReadDecimal(c.text, &v), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    } else {
      EXPECT_EQ(v, 12345) << "a refused text leaves the value: " << c.text;
    }
  }
  EXPECT_FALSE(zub_ReadDecimal(nullptr, nullptr));
  EXPECT_TRUE(zub_ReadDecimal("3", nullptr));
}

TEST(DecimalNumbers, NamedNonFiniteNumbersAreNumbersForTheCallerToRefuse) {
  for (const char *t : {"nan", "NaN", "-nan", "inf", "-Inf", "+INFINITY", "infinity"}) {
    double v = 0;
    ASSERT_TRUE(zub_ReadDecimal(t, &v)) << t;
    EXPECT_FALSE(std::isfinite(v)) << t;
  }
  for (const char *t : {"nanx", "in", "infinit", "nan(1)"}) EXPECT_FALSE(zub_ReadDecimal(t, nullptr)) << t;
}

TEST(DecimalNumbers, ReadWithAPointWhateverTheLocale) {
  // A locale whose separator is a comma must not change the grammar or the value.
  const char *was = std::setlocale(LC_NUMERIC, nullptr);
  const std::string before = was ? was : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  double v = 0;
  EXPECT_TRUE(zub_ReadDecimal("2.5", &v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(zub_ReadDecimal("2,5", &v));
  std::setlocale(LC_NUMERIC, before.c_str());
}

TEST(DecimalNumbers, WholeNumbersAreWholeDecimalsWithinSixtyFourBits) {
  struct W {
    const char *text;
    bool whole;
    long long value;
  };
  const W cases[] = {
      {"12", true, 12},           {"-7", true, -7},     {"1e3", true, 1000},  {"2.0", true, 2},
      {"-0", true, 0},            {"2.5", false, 0},    {"0x10", false, 0},   {"nan", false, 0},
      {"inf", false, 0},          {"1e19", false, 0},   {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},              {"", false, 0},       {" 3", false, 0},
  };
  for (const W &c : cases) {
    long long v = 99;
    EXPECT_EQ(zub_ReadWholeDecimal(c.text, &v), c.whole) << c.text;
    EXPECT_EQ(v, c.whole ? c.value : 99) << c.text;
  }
}

}  // namespace
