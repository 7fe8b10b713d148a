// The decimal-number grammar: what people write as a number is one, what only strtod takes is not.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <string>
#include <cmath>
#include <limits>

#include "support/support.h"

namespace {

// One text with its expected verdict; value is compared only when number is true, so the refused
// rows just carry 0.
struct Case {
  const char *text;
  bool number;
  double value;
};

TEST(DecimalNumbers, TakeDecimalTextsOnly) {
  // Overflow is no grammar error: 1e400 is accepted as infinity and 1e-400 as 0.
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
    // A marker that no row has as its value, so a refused text that still wrote its output would
    // be noticed.
    double v = 12345;
    EXPECT_EQ(zub_ReadDecimal(c.text, &v), c.number) << '"' << c.text << '"';
    if (c.number) {
      EXPECT_EQ(v, c.value) << c.text;
      // -0.0 == 0.0 holds, so the comparison above cannot tell whether the sign of "-0" was kept.
      EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    } else {
      EXPECT_EQ(v, 12345) << "a refused text leaves the value: " << c.text;
    }
  }
  EXPECT_FALSE(zub_ReadDecimal(nullptr, nullptr));
  // The output pointer is optional, which lets a caller ask only whether the text is a number.
  EXPECT_TRUE(zub_ReadDecimal("3", nullptr));
}

TEST(DecimalNumbers, NamedNonFiniteNumbersAreNumbersForTheCallerToRefuse) {
  for (const char *t : {"nan", "NaN", "-nan", "inf", "-Inf", "+INFINITY", "infinity"}) {
    double v = 0;
    ASSERT_TRUE(zub_ReadDecimal(t, &v)) << t;
    EXPECT_FALSE(std::isfinite(v)) << t;
  }
  // The names must be complete and stand alone; nan(1), which strtod accepts, is refused here.
  for (const char *t : {"nanx", "in", "infinit", "nan(1)"}) EXPECT_FALSE(zub_ReadDecimal(t, nullptr)) << t;
}

TEST(DecimalNumbers, ReadWithAPointWhateverTheLocale) {
  // A locale whose separator is a comma must not change the grammar or the value.
  const char *was = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string before = was ? was : "C";
  // The second locale is tried only if the first is missing. A failed setlocale changes nothing,
  // so the skip has nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  double v = 0;
  EXPECT_TRUE(zub_ReadDecimal("2.5", &v));
  EXPECT_EQ(v, 2.5);
  EXPECT_FALSE(zub_ReadDecimal("2,5", &v));
  // The locale belongs to the whole process and would reach later tests. The checks above are
  // EXPECT, not ASSERT, so a failure still gets to this line.
  std::setlocale(LC_NUMERIC, before.c_str());
}

// Whole numbers read exactly, never through a double: the one reader of every place that takes
// a whole number from people.
TEST(DecimalNumbers, WholeNumbersAreReadExactly) {
  struct W {
    const char *text;
    int outcome;  // 0 no whole number, 1 below 2^64 in size, 2 beyond
    bool negative;
    unsigned long long magnitude;
  };
  // The exponent moves the decimal point through the digits: 500e-2 is 5 and whole, while 1.5
  // keeps a fraction and is refused. Exponents too long for any integer type must work as well:
  // with zero digits the result is 0, with a nonzero digit it is beyond the range.
  const W cases[] = {
      {"1", 1, false, 1},
      {"1.", 1, false, 1},
      {"1.0", 1, false, 1},
      {"1e0", 1, false, 1},
      {"10e-1", 1, false, 1},
      {"0.5e1", 1, false, 5},
      {"500e-2", 1, false, 5},
      {"2e9", 1, false, 2000000000},
      {"-0", 1, false, 0},
      {"-0.0e-7", 1, false, 0},
      {"0e-99999999999999999999", 1, false, 0},
      {"+3", 1, false, 3},
      {"-12", 1, true, 12},
      {"007", 1, false, 7},
      {"9007199254740993", 1, false, 9007199254740993ULL},  // 2^53 + 1: no double holds it
      {"9223372036854775807", 1, false, 9223372036854775807ULL},
      {"9223372036854775808", 1, false, 9223372036854775808ULL},
      {"-9223372036854775808", 1, true, 9223372036854775808ULL},
      {"18446744073709551615", 1, false, 18446744073709551615ULL},
      {"1.8446744073709551615e19", 1, false, 18446744073709551615ULL},
      {"18446744073709551616", 2, false, 0},
      {"-18446744073709551616", 2, true, 0},
      {"1e20", 2, false, 0},
      {"1e400", 2, false, 0},
      {"1e99999999999999999999", 2, false, 0},
      {"1e-400", 0, false, 0},  // below the doubles, so read as 0 by strtod: no whole number
      {"1.5", 0, false, 0},
      {"1.0000000000000000001", 0, false, 0},  // 1 as a double
      {"0x10", 0, false, 0},
      {"1,5", 0, false, 0},
      {"", 0, false, 0},
      {" ", 0, false, 0},
      {" 1", 0, false, 0},
      {"inf", 0, false, 0},
      {"-infinity", 0, false, 0},
      {"nan", 0, false, 0},
      {"\xe2\x88\x92" "3", 0, false, 0},  // the Unicode minus
  };
  for (const W &c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    // Starts as the opposite of the expected sign, so the check fails if the reader never writes
    // it. For "-0" the expected sign is false: zero is never negative.
    bool negative = !c.negative;
    unsigned long long m = 424242;
    EXPECT_EQ(zub_ReadWholeNumber(c.text, &negative, &m), c.outcome);
    if (c.outcome != 0) {
      EXPECT_EQ(negative, c.negative);
    }
    // The magnitude is written only for outcome 1; when the number is too large the sign is still
    // reported, but the marker 424242 stays.
    EXPECT_EQ(m, c.outcome == 1 ? c.magnitude : 424242);
  }
  // A null text is no whole number, and both outputs may be null.
  EXPECT_EQ(zub_ReadWholeNumber(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(zub_ReadWholeNumber("5", nullptr, nullptr), 1);
}

// As an int: within its range, or beyond it (the nearest bound given), or no whole number.
TEST(DecimalNumbers, WholeIntsAreWithinTheIntRange) {
  // Outcomes are numbered as in the test above, but here outcome 2 also writes a value, the bound
  // on the side of the sign.
  struct W {
    const char *text;
    int outcome;
    int value;
  };
  // The range is not symmetric: 2147483648 fits with a minus sign, as INT_MIN, and is beyond the
  // range without one.
  const W cases[] = {
      {"12", 1, 12},          {"-7", 1, -7},         {"1e3", 1, 1000},       {"2.0", 1, 2},
      {"-0", 1, 0},           {"10e-1", 1, 1},       {"2147483647", 1, INT_MAX}, {"-2147483648", 1, INT_MIN},
      {"2147483648", 2, INT_MAX}, {"-2147483649", 2, INT_MIN}, {"1e400", 2, INT_MAX}, {"-1e19", 2, INT_MIN},
      {"2.5", 0, 99},         {"0x10", 0, 99},       {"nan", 0, 99},         {"inf", 0, 99},
      {"1e-400", 0, 99},      {"", 0, 99},           {" 3", 0, 99},
  };
  for (const W &c : cases) {
    // The rows with outcome 0 list this same 99 as their value, which checks that a refused text
    // leaves the output untouched.
    int v = 99;
    EXPECT_EQ(zub_ReadWholeInt(c.text, &v), c.outcome) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  EXPECT_EQ(zub_ReadWholeInt("4", nullptr), 1);
}

}  // namespace
