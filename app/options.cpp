// The option scan shared by every mode: exact names found anywhere on the line (the last
// occurrence wins, a value is the next argument), the tests that tell a value from an option
// name, number reading and the cut of a name before an extension.
//
// A number of the command line is the whole word, written in decimal (zub_ReadDecimal: digits,
// a point, an exponent, nothing else): "9O", "abc", "1,5", "0x10" or " 1" are refused with a
// line that names the option and the word, never read as their leading digits, as 0 or as
// strtod's hexadecimal forms. What else an option's numbers must be (finite, an integer, 0 or
// more) is its rule, checked on the value as read, before a caller narrows it.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "support/support.h"

namespace {
const char kArgumentMissing[] = "Argument missing, please check your command \n";

std::string quoted(const char *word) { return "\"" + std::string(word) + "\""; }

// How the refusal names what an option takes: "a number", "4 numbers", "finite numbers" (a
// list, count 0), "an integer", "a finite number, 0 or more"; wide, an integer says its range.
std::string describe(int count, const ZubNumberRule &rule, bool wide) {
  const std::string noun = rule.integer ? "integer" : "number";
  const std::string kind = (rule.finite && !rule.integer ? "finite " : "") + noun;
  std::string text;
  if (count == 1)
    text = (std::strchr("aeiou", kind[0]) ? "an " : "a ") + kind;
  else
    text = (count > 1 ? std::to_string(count) + " " : "") + kind + "s";
  if (rule.integer && wide)
    text += " from " + std::to_string(rule.nonNegative ? 0 : INT_MIN) + " to " + std::to_string(INT_MAX);
  else if (rule.nonNegative)
    text += ", 0 or more";
  if (rule.positive) text += " above 0";
  if (rule.nonZero) text += " other than 0";
  return text;
}
}  // namespace

bool zubNumberFits(const ZubNumberRule &rule, double v) {
  if ((rule.finite || rule.integer) && !std::isfinite(v)) return false;
  if (rule.integer && (v != std::floor(v) || v < (double)INT_MIN || v > (double)INT_MAX)) return false;
  if (rule.nonNegative && !(v >= 0)) return false;
  if (rule.positive && !(v > 0)) return false;
  if (rule.nonZero && !(v != 0)) return false;
  return true;
}

int zubRefuseNumber(const char *option, const char *word, int count, const ZubNumberRule &rule) {
  // A whole number beyond the int range is refused for its size, and the line says so.
  const bool wide = rule.integer && zub_ReadWholeInt(word, nullptr) == 2;
  std::printf("  ERROR: %s takes %s, not \"%s\"\n", option, describe(count, rule, wide).c_str(), word ? word : "");
  std::fflush(stdout);
  return kExitUsage;
}

bool zubIsNumber(const char *word, double *value) { return zub_ReadDecimal(word, value); }

int zubCheckNumber(const char *option, const char *word, int count, const ZubNumberRule &rule, double *out) {
  double v = 0;
  int whole = 0;
  if (rule.integer) {
    // Whole numbers by the one reader of them ("12", "1e3", "2.0"; not "1.5" or "1e-400").
    if (zub_ReadWholeInt(word, &whole) != 1) return zubRefuseNumber(option, word, count, rule);
    v = whole;
  }
  if ((!rule.integer && !zubIsNumber(word, &v)) || !zubNumberFits(rule, v))
    return zubRefuseNumber(option, word, count, rule);
  if (out) *out = v;
  return 0;
}

int isFileArgument(const char *arg) { return arg && arg[0] != '-' ? 1 : 0; }

int isValueArgument(const char *arg) {
  if (!arg) return 0;
  if (arg[0] != '-') return 1;
  // An argument that begins with '-' is a value when all of it is a number, or when it begins
  // as a negative number does (-0.5x, -1,5): no option name does, and such a word is refused as
  // the number it was meant to be instead of being passed over as an unknown option.
  const unsigned char next = (unsigned char)arg[1];
  const bool numberLike = std::isdigit(next) || (next == '.' && std::isdigit((unsigned char)arg[2]));
  return zubIsNumber(arg, nullptr) || numberLike ? 1 : 0;
}

int zubOptionIndex(int argc, char **argv, const char *name) {
  int at = 0;
  for (int i = 1; i < argc; i++)
    if (argv[i] && std::strcmp(argv[i], name) == 0) at = i + 1;
  return at;
}

int zubReadNumbers(int argc, char **argv, int at, int count, double *out, const ZubNumberRule &rule) {
  for (int k = 0; k < count; k++) {
    if (at + k >= argc || !isValueArgument(argv[at + k])) {
      // What is missing, and what stands in its place.
      const std::string number = "number " + std::to_string(k + 1);
      std::string where;
      if (count == 1)
        where = at < argc ? quoted(argv[at]) + " stands there" : "the line ends there";
      else
        where = at + k < argc ? quoted(argv[at + k]) + " stands where " + number + " goes"
                              : "the line ends before " + number;
      std::printf("%s  ERROR: %s takes %s, and %s\n", kArgumentMissing, argv[at - 1],
                  describe(count, rule, false).c_str(), where.c_str());
      std::fflush(stdout);
      return kExitUsage;
    }
  }
  // The option name stands right before its first value.
  for (int k = 0; k < count; k++)
    if (zubCheckNumber(argv[at - 1], argv[at + k], count, rule, &out[k]) != 0) return kExitUsage;
  return 0;
}

namespace {
// The refusal of a value that is missing or is an option name: what the option takes, and what
// stands in its place.
int refuseValue(int argc, char **argv, int at, const char *what) {
  const std::string where = at < argc ? quoted(argv[at]) + " stands there" : "the line ends there";
  std::printf("%s  ERROR: %s takes %s right after it, and %s\n", kArgumentMissing, argv[at - 1], what,
              where.c_str());
  std::fflush(stdout);
  return kExitUsage;
}
}  // namespace

int zubCheckFileValue(int argc, char **argv, int at) {
  if (at == 0 || (at < argc && isFileArgument(argv[at]))) return 0;
  return refuseValue(argc, argv, at, "a file name");
}

int zubCheckWordValue(int argc, char **argv, int at, const char *what) {
  if (at == 0 || (at < argc && isValueArgument(argv[at]))) return 0;
  return refuseValue(argc, argv, at, what);
}

bool zubNamesFile(const std::string &name) {
  // The file's own name: what follows its last '/'. An empty one, "." or ".." name a folder,
  // and an output would be written as a hidden file of extensions alone in it (".meshb").
  const size_t slash = name.rfind('/');
  const std::string own = slash == std::string::npos ? name : name.substr(slash + 1);
  return !own.empty() && own != "." && own != "..";
}

int zubCheckOutputValue(int argc, char **argv, int at) {
  if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (at == 0 || zubNamesFile(argv[at])) return 0;
  std::printf("  ERROR: %s takes a file name, not \"%s\" (a name whose last part is empty, \".\" or \"..\" "
              "names a folder)\n",
              argv[at - 1], argv[at]);
  std::fflush(stdout);
  return kExitUsage;
}

int zubCheckWords(int argc, char **argv, const std::vector<ZubOptionWords> &options, int leading, bool looseFiles) {
  auto optionOf = [&](const char *word) -> const ZubOptionWords * {
    for (const ZubOptionWords &o : options)
      if (std::strcmp(o.name, word) == 0) return &o;
    return nullptr;
  };
  // group: the first word of what the next word follows (the mode, the leading words, an
  // option with its values, a loose file).
  int at = 1, group = 1;
  if (argc > 1 && !optionOf(argv[1])) {
    at = 2 + leading;
    if (leading > 0) group = 2;
  }
  while (at < argc) {
    const char *word = argv[at];
    if (const ZubOptionWords *o = optionOf(word)) {
      group = at++;
      for (int taken = 0; at < argc && (o->values < 0 || taken < o->values) && !optionOf(argv[at]); taken++, at++)
        if (o->values == kFileList ? !isFileArgument(argv[at]) : !isValueArgument(argv[at])) break;
      continue;
    }
    if (looseFiles && isFileArgument(word)) {
      group = at++;
      continue;
    }
    if (!isValueArgument(word)) {
      std::printf("  ERROR: %s has no option %s\n", argv[1], word);
    } else {
      std::string before;
      for (int k = group; k < at && k < argc; k++) before += (k > group ? " " : "") + std::string(argv[k]);
      std::printf("  ERROR: %s takes no word \"%s\" after %s\n", argv[1], word, before.c_str());
    }
    std::fflush(stdout);
    return kExitUsage;
  }
  return 0;
}

std::string zubCutBefore(const std::string &name, const char *cut) {
  // The file's own name is cut, never a folder: run.meshes/wing.mesh gives run.meshes/wing.
  const size_t own = name.size() - std::strlen(zub_OwnFileName(name.c_str()));
  const size_t at = name.find(cut, own);
  return at == std::string::npos ? name : name.substr(0, at);
}
