// Helpers of the kmf tests: a scratch directory per test, whole-file access, and an independent
// little-endian/big-endian byte writer used to build binary files value by value.
#ifndef TESTS_KMF_TEST_UTIL_H
#define TESTS_KMF_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kmf/kmf.h"
#include "kmf/state.h"

using ByteVec = std::vector<unsigned char>;

class KmfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kmf_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string dir_;
};

inline std::string DataPath(const std::string& name) { return std::string(ZUB_TEST_DATA) + "/kmf/" + name; }

inline ByteVec ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteVec(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const std::string& path) {
  const ByteVec b = ReadAll(path);
  return std::string(b.begin(), b.end());
}

inline void WriteAll(const std::string& path, const ByteVec& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteAll(path, ByteVec(text.begin(), text.end()));
}

// Appends values byte by byte, least significant byte first (this machine's order) or, with
// reversed set, most significant first: a file written on a machine of the other byte order.
struct Bytes {
  explicit Bytes(bool reversed = false) : reversed(reversed) {}
  bool reversed;
  ByteVec b;

  void Raw(uint64_t bits, int size) {
    for (int k = 0; k < size; k++) {
      const int shift = 8 * (reversed ? size - 1 - k : k);
      b.push_back((unsigned char)(bits >> shift));
    }
  }
  Bytes& I32(int32_t v) { Raw((uint32_t)v, 4); return *this; }
  Bytes& I64(int64_t v) { Raw((uint64_t)v, 8); return *this; }
  Bytes& F32(float v) { uint32_t u; std::memcpy(&u, &v, 4); Raw(u, 4); return *this; }
  Bytes& F64(double v) { uint64_t u; std::memcpy(&u, &v, 8); Raw(u, 8); return *this; }
  Bytes& Str(const std::string& s) {
    for (size_t k = 0; k < 256; k++) b.push_back(k < s.size() ? (unsigned char)s[k] : 0);
    return *this;
  }
  size_t Size() const { return b.size(); }
  // Overwrites SIZE bytes at AT with V in this writer's order.
  void Patch(size_t at, int64_t v, int size) {
    Bytes t(reversed);
    t.Raw((uint64_t)v, size);
    std::memcpy(b.data() + at, t.b.data(), (size_t)size);
  }
};

// A binary file of the given version, built field by field: position words, counts, integers
// and reals at the widths of that version. Keywords are started with Kwd and ended by the next
// Kwd or by End, which fills in every position word.
struct BinaryFile {
  BinaryFile(int version, int dim, bool reversed = false) : w(reversed), version(version) {
    w.I32(1).I32(version).I32(3);
    last = w.Size();
    Pos(0);
    w.I32(dim);
  }
  Bytes w;
  int version;
  size_t last = 0;

  void Pos(int64_t v) { w.Raw((uint64_t)v, version >= 3 ? 8 : 4); }
  BinaryFile& Kwd(int code) {
    w.Patch(last, (int64_t)w.Size(), version >= 3 ? 8 : 4);
    w.I32(code);
    last = w.Size();
    Pos(0);
    return *this;
  }
  BinaryFile& Count(int64_t n) { w.Raw((uint64_t)n, version == 4 ? 8 : 4); return *this; }
  BinaryFile& Int(int64_t v) { w.Raw((uint64_t)v, version == 4 ? 8 : 4); return *this; }
  BinaryFile& Real(double v) {
    if (version == 1) w.F32((float)v);
    else w.F64(v);
    return *this;
  }
  BinaryFile& I32(int32_t v) { w.I32(v); return *this; }
  BinaryFile& Str(const std::string& s) { w.Str(s); return *this; }
  ByteVec End() {
    Kwd(KmfEnd);
    return w.b;
  }
};

// The mesh of one triangle: vertices (0,0,0), (1,0,0), (0,1,0) of reference 1, triangle 1 2 3
// of reference 7.
inline ByteVec TriangleFile(int version, bool reversed = false) {
  BinaryFile f(version, 3, reversed);
  f.Kwd(KmfVertices).Count(3);
  const double crd[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  for (const auto& p : crd) f.Real(p[0]).Real(p[1]).Real(p[2]).Int(1);
  f.Kwd(KmfTriangles).Count(1).Int(1).Int(2).Int(3).Int(7);
  return f.End();
}

// A file described keyword by keyword, written in either form from the one description: the
// keyword's code, its line count (none for info keywords), the integers of a solution header
// and the values of its lines, each an integer or a real of the file's width.
struct Value {
  bool real;
  double v;
};
inline Value I(int64_t v) { return Value{false, (double)v}; }
inline Value R(double v) { return Value{true, v}; }

struct KeywordBlock {
  int code;
  int64_t count;  // -1: an info keyword, which stores none
  std::vector<int> header;
  std::vector<Value> values;
};

inline std::string TextOf(int version, int dim, const std::vector<KeywordBlock>& blocks) {
  std::string s = "MeshVersionFormatted " + std::to_string(version) + "\n\nDimension " + std::to_string(dim) + "\n";
  char number[64];
  for (const KeywordBlock& b : blocks) {
    s += std::string("\n") + KmfKwdFmt[b.code][0] + "\n";
    if (b.count >= 0) s += std::to_string(b.count) + "\n";
    for (int h : b.header) s += std::to_string(h) + " ";
    if (!b.header.empty()) s += "\n";
    for (const Value& v : b.values) {
      if (v.real) std::snprintf(number, sizeof number, "%.17g ", v.v);
      else std::snprintf(number, sizeof number, "%lld ", (long long)v.v);
      s += number;
    }
    s += "\n";
  }
  return s + "\nEnd\n";
}

inline ByteVec BinaryOf(int version, int dim, const std::vector<KeywordBlock>& blocks, bool reversed = false) {
  BinaryFile f(version, dim, reversed);
  for (const KeywordBlock& b : blocks) {
    f.Kwd(b.code);
    if (b.count >= 0) f.Count(b.count);
    for (int h : b.header) f.I32(h);
    for (const Value& v : b.values) {
      if (v.real) f.Real(v.v);
      else f.Int((int64_t)v.v);
    }
  }
  return f.End();
}

#endif
