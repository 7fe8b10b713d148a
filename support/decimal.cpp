// The decimal-number grammar shared by every reader of numbers that people write (see
// support.h). strtod alone takes too much: leading blanks, hexadecimal mantissas and
// exponents, and the locale's decimal separator.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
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

int zub_ReadWholeNumber(const char *word, bool *negative, unsigned long long *magnitude) {
  if (!word || !isDecimalText(word)) return 0;
  // The value is the digits (those of the point's both sides, as one integer) times ten to the
  // exponent less the count of digits after the point; taken exactly, never through a double.
  const char *p = word;
  const bool minus = *p == '-';
  if (*p == '+' || *p == '-') p++;
  std::string digits;
  long long afterPoint = 0;
  for (bool point = false; (*p >= '0' && *p <= '9') || (*p == '.' && !point); p++) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (!(digits.empty() && *p == '0')) digits += *p;  // leading zeros carry nothing
    if (point) afterPoint++;
  }
  long long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    p++;
    const bool down = *p == '-';
    if (*p == '+' || *p == '-') p++;
    // Held at a size beyond any word's count of digits: the outcome is then the same.
    for (; *p >= '0' && *p <= '9'; p++) exponent = std::min(10 * exponent + (*p - '0'), 1000000000000LL);
    if (down) exponent = -exponent;
  }
  exponent -= afterPoint;
  if (digits.empty()) {  // zero, whatever its exponent: whole, and not negative
    if (negative) *negative = false;
    if (magnitude) *magnitude = 0;
    return 1;
  }
  // Trailing zeros of the digits move into the exponent; what is left must not be divided.
  size_t kept = digits.size();
  while (digits[kept - 1] == '0') kept--, exponent++;
  digits.resize(kept);
  if (exponent < 0) return 0;
  if (negative) *negative = minus;
  // 2^64 has 20 digits: more cannot fit, 20 may.
  if ((long long)digits.size() + exponent > 20) return 2;
  digits.append((size_t)exponent, '0');
  unsigned long long v = 0;
  for (char c : digits) {
    const unsigned d = (unsigned)(c - '0');
    if (v > (ULLONG_MAX - d) / 10) return 2;
    v = 10 * v + d;
  }
  if (magnitude) *magnitude = v;
  return 1;
}

int zub_ReadWholeInt(const char *word, int *value) {
  bool negative = false;
  unsigned long long m = 0;
  const int read = zub_ReadWholeNumber(word, &negative, &m);
  if (read == 0) return 0;
  // INT_MIN's size is one more than INT_MAX's.
  const bool fits = read == 1 && m <= (unsigned long long)INT_MAX + (negative ? 1 : 0);
  if (value) *value = fits ? (negative ? (int)(-(long long)m) : (int)m) : (negative ? INT_MIN : INT_MAX);
  return fits ? 1 : 2;
}
