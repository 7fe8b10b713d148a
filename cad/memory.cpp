// The memory a tessellation may still take: what the system, the address-space limit and a
// memory cgroup leave this process, read when a tessellation starts. A tessellation that would
// not fit is refused before it is made, rather than ending the process when an allocation
// fails (or, past the system's overcommit, when the kernel kills it).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <mutex>
#include <sstream>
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

// The value of ZUB_CAD_MEMORY: a whole number of bytes by the reader of every whole number people
// write (zub_ReadWholeNumber: 2000000000, 2e9, 2.5e9, 1048576.0, 18446744073709551615; no
// hexadecimal form, no blank, not 1e-3 or 1e-400); kUnknown otherwise, after one line (once for
// each value) saying it is not taken and why.
size_t environmentBytes(const char* text) {
  bool negative = false;
  unsigned long long bytes = 0;
  const int read = zub_ReadWholeNumber(text, &negative, &bytes);
  if (read == 1 && !negative) return static_cast<size_t>(std::min<unsigned long long>(bytes, SIZE_MAX));
  // Tessellations may start on several threads: the value last named is shared.
  static std::mutex lock;
  static std::string refused;
  std::lock_guard<std::mutex> hold(lock);
  if (refused != text) {
    refused = text;
    if (read == 0)
      std::printf("  ZUB_CAD_MEMORY=%s is not taken: it is no whole number of bytes (such as 2000000000 or 2e9)\n",
                  text);
    else
      std::printf("  ZUB_CAD_MEMORY=%s is not taken: it is outside 0 ... 18446744073709551615 bytes\n", text);
    std::fflush(stdout);
  }
  return kUnknown;
}

// The text of a small kernel table, read to its end: a regular file of at most kTableBytes.
// Anything else gives false, as a missing file does: a FIFO (opened without waiting for a
// writer), a device such as /dev/zero that never ends, a file past the bound.
constexpr size_t kTableBytes = 1 << 20;
bool readTable(const std::string& name, std::string* text) {
  text->clear();
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool whole = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[4096];
  while (whole) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    if (text->size() + static_cast<size_t>(n) > kTableBytes) {
      whole = false;
      break;
    }
    text->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (!whole) text->clear();
  return whole;
}

std::string firstWord(const std::string& file) {
  std::string text;
  readTable(file, &text);
  std::istringstream in(text);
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

// The cgroup the process runs in, of one hierarchy: the path of the /proc/self/cgroup line
// whose controllers are `controller` ("" for the unified hierarchy of version 2, whose line is
// "0::<path>"); empty when there is none.
std::string cgroupPath(const std::string& proc, const std::string& controller) {
  std::string text;
  readTable(proc + "/self/cgroup", &text);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    bool named = controllers == controller;
    for (size_t at = 0; !named && !controller.empty() && at <= controllers.size();) {
      const size_t comma = std::min(controllers.find(',', at), controllers.size());
      named = controllers.compare(at, comma - at, controller) == 0;
      at = comma + 1;
    }
    if (named) return line.substr(second + 1);
  }
  return std::string();
}

// The folder of cgroup `path` in the hierarchy mounted with file system `type` ("cgroup2", or
// "cgroup" with the option `option`), from /proc/self/mountinfo: the mount point, and the part
// of the path below the mount's own root; `fallback` when no such mount is listed.
std::string cgroupFolder(const std::string& proc, const std::string& root, const std::string& path,
                         const char* type, const char* option, const std::string& fallback) {
  std::string text;
  readTable(proc + "/self/mountinfo", &text);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string id, parent, device, mountRoot, point, word;
    if (!(words >> id >> parent >> device >> mountRoot >> point)) continue;
    while (words >> word && word != "-") {
    }
    std::string fstype, source, options;
    if (!(words >> fstype >> source >> options) || fstype != type) continue;
    if (*option && ("," + options + ",").find(std::string(",") + option + ",") == std::string::npos) continue;
    // The mount's root is the path or a folder above it: /docker/ab holds no /docker/abc.
    if (path.compare(0, mountRoot.size(), mountRoot) != 0) continue;
    if (mountRoot != "/" && path.size() > mountRoot.size() && path[mountRoot.size()] != '/') continue;
    std::string below = path.substr(mountRoot == "/" ? 0 : mountRoot.size());
    return root + point + below;
  }
  return fallback.empty() ? fallback : root + fallback + path;
}

size_t leftOf(const std::string& limitFile, const std::string& useFile) {
  const size_t limit = wholeBytes(firstWord(limitFile));
  const size_t use = wholeBytes(firstWord(useFile));
  if (limit == kUnknown || use == kUnknown) return kUnknown;
  return use >= limit ? 0 : limit - use;
}

}  // namespace

size_t zubCadCgroupLeft(const std::string& proc, const std::string& root) {
  // Version 2: memory.max ("max" without a limit) less memory.current.
  const std::string unified = cgroupPath(proc, "");
  if (!unified.empty()) {
    const std::string folder = cgroupFolder(proc, root, unified, "cgroup2", "", "/sys/fs/cgroup");
    const size_t left = leftOf(folder + "/memory.max", folder + "/memory.current");
    if (left != kUnknown) return left;
  }
  // Version 1 (a host of version 1 or a hybrid one lists both): memory.limit_in_bytes, a huge
  // number without a limit, less memory.usage_in_bytes.
  const std::string memory = cgroupPath(proc, "memory");
  if (memory.empty()) return kUnknown;
  const std::string folder = cgroupFolder(proc, root, memory, "cgroup", "memory", "/sys/fs/cgroup/memory");
  return leftOf(folder + "/memory.limit_in_bytes", folder + "/memory.usage_in_bytes");
}

size_t zubCadMemoryLeft() {
  size_t left = kUnknown;
  for (size_t bound : {systemAvailable(), addressSpaceLeft(), zubCadCgroupLeft("/proc", "")})
    if (bound < left) left = bound;
  if (const char* set = std::getenv("ZUB_CAD_MEMORY")) {
    const size_t bound = environmentBytes(set);
    if (bound < left) left = bound;
  }
  return left;
}
