// Test helpers for the mesh and solution file tests: an independent writer of the file format
// (text and binary, byte by byte) so that golden files never come from the code under test,
// and small file utilities.
#ifndef ZUB_TESTS_MESHLIB_MESHIO_FIXTURES_H
#define ZUB_TESTS_MESHLIB_MESHIO_FIXTURES_H

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace meshio_test {

// A fresh directory under /tmp, removed with its files at the end of the test.
class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/zub_meshio_XXXXXX";
    char *d = mkdtemp(tmpl);
    path_ = d ? d : "/tmp";
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + path_ + "'";
    if (system(cmd.c_str())) {
    }
  }
  std::string file(const std::string &name) const { return path_ + "/" + name; }
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

inline std::string readFile(const std::string &name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void writeFile(const std::string &name, const std::string &bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool fileExists(const std::string &name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

// Binary form of the mesh-file format, written value by value: code word, version, Dimension,
// then keyword blocks chained by position words, then End.
class BinaryWriter {
 public:
  BinaryWriter(int version, int dim, bool swapped = false)
      : version_(version), dim_(dim), swapped_(swapped) {
    put32(1);
    put32(version);
    startKeyword(3, -1);
    put32(dim);
  }
  // Starts keyword `code`; count < 0 for info keywords (no line count).
  void startKeyword(int code, int64_t count) {
    patchPrevious();
    put32(code);
    posAt_ = bytes_.size();
    putPos(0);
    if (count >= 0) {
      if (version_ == 4)
        put64(count);
      else
        put32((int32_t)count);
    }
  }
  // Solution header after a solution keyword's line count.
  void solHeader(const std::vector<int> &types, int deg = -1, int nodes = -1) {
    put32((int32_t)types.size());
    for (int t : types) put32(t);
    if (deg >= 0) {
      put32(deg);
      put32(nodes);
    }
  }
  void putInt(int64_t v) {
    if (version_ == 4)
      put64(v);
    else
      put32((int32_t)v);
  }
  void putReal(double v) {
    if (version_ == 1) {
      float f = (float)v;
      uint32_t u;
      memcpy(&u, &f, 4);
      put32((int32_t)u);
    } else {
      uint64_t u;
      memcpy(&u, &v, 8);
      put64((int64_t)u);
    }
  }
  void putString(const std::string &s) {
    std::string b = s;
    b.resize(256, '\0');
    bytes_ += b;
  }
  std::string finish() {
    startKeyword(54, -1);
    return bytes_;
  }
  // The bytes so far, without End (for truncation tests).
  const std::string &bytes() const { return bytes_; }
  int dim() const { return dim_; }

  void put32(int32_t v) {
    unsigned char b[4];
    memcpy(b, &v, 4);
    if (swapped_) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
    bytes_.append((const char *)b, 4);
  }
  void put64(int64_t v) {
    unsigned char b[8];
    memcpy(b, &v, 8);
    if (swapped_)
      for (int i = 0; i < 4; i++) std::swap(b[i], b[7 - i]);
    bytes_.append((const char *)b, 8);
  }

 private:
  void putPos(int64_t p) {
    if (version_ <= 2)
      put32((int32_t)p);
    else
      put64(p);
  }
  void patchPrevious() {
    if (posAt_ == 0) return;
    int64_t here = (int64_t)bytes_.size();
    std::string save = bytes_;
    bytes_.resize(posAt_);
    putPos(here);
    bytes_ += save.substr(bytes_.size());
  }
  int version_;
  int dim_;
  bool swapped_;
  std::string bytes_;
  size_t posAt_ = 0;
};

}  // namespace meshio_test

#endif
