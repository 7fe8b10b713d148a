// The option scan shared by every mode: exact names found anywhere on the line (the last
// occurrence wins, a value is the next argument), the tests that tell a value from an option
// name, number reading in the C locale and the cut of a name before an extension.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"

namespace {
const char kArgumentMissing[] = "Argument missing, please check your command \n";
}

int isFileArgument(const char *arg) { return arg && arg[0] != '-' ? 1 : 0; }

int isValueArgument(const char *arg) {
  if (!arg) return 0;
  if (arg[0] != '-') return 1;
  // An argument that begins with '-' is a value only when all of it is a number.
  char *end = nullptr;
  std::strtod(arg, &end);
  return end != arg && *end == '\0' ? 1 : 0;
}

int zubOptionIndex(int argc, char **argv, const char *name) {
  int at = 0;
  for (int i = 1; i < argc; i++)
    if (argv[i] && std::strcmp(argv[i], name) == 0) at = i + 1;
  return at;
}

int zubReadNumbers(int argc, char **argv, int at, int count, double *out) {
  for (int k = 0; k < count; k++) {
    if (at + k >= argc || !isValueArgument(argv[at + k])) {
      std::printf("%s", kArgumentMissing);
      std::fflush(stdout);
      return kExitUsage;
    }
    out[k] = std::strtod(argv[at + k], nullptr);
  }
  return 0;
}

int zubCheckFileValue(int argc, char **argv, int at) {
  if (at == 0) return 0;
  if (at < argc && isFileArgument(argv[at])) return 0;
  std::printf("%s", kArgumentMissing);
  std::fflush(stdout);
  return kExitUsage;
}

std::string zubCutBefore(const std::string &name, const char *cut) {
  const size_t at = name.find(cut);
  return at == std::string::npos ? name : name.substr(0, at);
}
