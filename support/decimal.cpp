// The decimal-number grammar shared by every reader of numbers that people write (see
// support.h). strtod alone takes too much: leading blanks, hexadecimal mantissas and
// exponents, and the locale's decimal separator.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <strings.h>

#include "support/support.h"

namespace {

// "nan", "inf", "infinity", after an optional sign, in any case.
bool isNamedNumber(const char *p) {
  if (*p == '+' || *p == '-') p++;
  return strcasecmp(p, "nan") == 0 || strcasecmp(p, "inf") == 0 || strcasecmp(p, "infinity") == 0;
}

bool isDecimalText(const char *p) {
  if (*p == '+' || *p == '-') p++;
  int digits = 0;
  while (*p >= '0' && *p <= '9') p++, digits++;
  if (*p == '.') {
    p++;
    while (*p >= '0' && *p <= '9') p++, digits++;
  }
  if (digits == 0) return false;
  if (*p == 'e' || *p == 'E') {
    p++;
    if (*p == '+' || *p == '-') p++;
    if (!(*p >= '0' && *p <= '9')) return false;
    while (*p >= '0' && *p <= '9') p++;
  }
  return *p == '\0';
}

// strtod in the C locale, whatever locale the process runs under.
double readInCLocale(const char *word) {
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", nullptr);
  if (!c) return std::strtod(word, nullptr);
  const locale_t before = uselocale(c);
  const double v = std::strtod(word, nullptr);
  uselocale(before);
  return v;
}

}  // namespace

bool zub_ReadDecimal(const char *word, double *value) {
  if (!word || !(isDecimalText(word) || isNamedNumber(word))) return false;
  const double v = readInCLocale(word);
  if (value) *value = v;
  return true;
}

bool zub_ReadWholeDecimal(const char *word, long long *value) {
  double v = 0;
  // 2^63 is the first double beyond INT64_MAX; -2^63 is INT64_MIN itself.
  if (!zub_ReadDecimal(word, &v) || !std::isfinite(v) || v != std::floor(v) || v < -9223372036854775808.0 ||
      v >= 9223372036854775808.0)
    return false;
  if (value) *value = (long long)v;
  return true;
}
