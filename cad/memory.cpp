// The memory a tessellation may still take: what the system, the address-space limit and a
// memory cgroup leave this process, read when a tessellation starts. A tessellation that would
// not fit is refused before it is made, rather than ending the process when an allocation
// fails (or, past the system's overcommit, when the kernel kills it).
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

#include "cad/cad_internal.h"
#include "support/support.h"

namespace {

constexpr size_t kUnknown = SIZE_MAX;

// A whole decimal number of bytes, else kUnknown ("max" in a cgroup file, an empty or
// malformed environment value).
size_t wholeBytes(const std::string& text) {
  if (text.empty() || text.size() > 19) return kUnknown;
  size_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return kUnknown;
    value = 10 * value + static_cast<size_t>(c - '0');
  }
  return value;
}

// The value of ZUB_CAD_MEMORY: a whole number of bytes, written with digits only or as a
// decimal number that is whole (2e9, 2.5e9, 1048576.0: zub_ReadDecimal, so no hexadecimal form
// and no blank); kUnknown otherwise, after one line (once for each value) saying it is not taken.
size_t environmentBytes(const char* text) {
  const size_t digits = wholeBytes(text);
  if (digits != kUnknown) return digits;
  double v = 0;
  const bool number = zub_ReadDecimal(text, &v);
  // 2^64 and beyond do not fit a size_t; every double below it that is whole does.
  if (number && std::isfinite(v) && v >= 0 && v == std::floor(v) && v < 18446744073709551616.0)
    return static_cast<size_t>(v);
  // Tessellations may start on several threads: the value last named is shared.
  static std::mutex lock;
  static std::string refused;
  std::lock_guard<std::mutex> hold(lock);
  if (refused != text) {
    refused = text;
    std::printf("  ZUB_CAD_MEMORY=%s is not taken: it is no whole number of bytes (such as 2000000000 or 2e9)\n",
                text);
    std::fflush(stdout);
  }
  return kUnknown;
}

std::string firstWord(const char* file) {
  std::ifstream in(file);
  std::string word;
  in >> word;
  return word;
}

// MemAvailable of /proc/meminfo: what can be allocated without swapping, page cache included.
size_t systemAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string key, unit;
  size_t kilobytes = 0;
  while (in >> key >> kilobytes >> unit)
    if (key == "MemAvailable:") return kilobytes * 1024;
  return kUnknown;
}

// The address-space limit (ulimit -v) less the address space the process already holds.
size_t addressSpaceLeft() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnknown;
  std::ifstream in("/proc/self/statm");
  size_t pages = 0;
  if (!(in >> pages)) return kUnknown;
  const size_t held = pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return held >= limit.rlim_cur ? 0 : static_cast<size_t>(limit.rlim_cur) - held;
}

// A memory cgroup's limit (version 2) less its use, for the cgroup the process runs in.
size_t cgroupLeft() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("0::", 0) != 0) continue;
    const std::string folder = "/sys/fs/cgroup" + line.substr(3);
    const size_t max = wholeBytes(firstWord((folder + "/memory.max").c_str()));
    const size_t current = wholeBytes(firstWord((folder + "/memory.current").c_str()));
    if (max == kUnknown || current == kUnknown) return kUnknown;
    return current >= max ? 0 : max - current;
  }
  return kUnknown;
}

}  // namespace

size_t zubCadMemoryLeft() {
  size_t left = kUnknown;
  for (size_t bound : {systemAvailable(), addressSpaceLeft(), cgroupLeft()})
    if (bound < left) left = bound;
  if (const char* set = std::getenv("ZUB_CAD_MEMORY")) {
    const size_t bound = environmentBytes(set);
    if (bound < left) left = bound;
  }
  return left;
}
