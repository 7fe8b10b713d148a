// Binary block reads decode a block a column at a time (byte-reversed blocks swapped in bulk,
// same-type values copied as they are) unless the caller's destinations overlap, when they go
// value by value in file order. Every case here is read both ways and checked against an image
// of the caller's memory built by the test itself from the file's numbers and the address rule
// (first address + (row - 1) * stride, node reordering, renumbering, last write wins).
#include "kmf_test_util.h"

#include <algorithm>
#include <random>

namespace {

// Long keywords fill a 10,000-line block and a partial one; short ones try every layout with
// every version and byte order.
constexpr int64_t kLongLines = 10007;
constexpr int64_t kShortLines = 37;

// The number stored in field J of line L of each keyword; reals are exact in floats so that a
// version-1 file holds them unrounded.
struct FileValue {
  bool real;
  int64_t i;
  double r;
};

FileValue ValueOf(int code, int version, int64_t l, int j) {
  switch (code) {
    case KmfVertices: {
      if (j == 3) return {false, l % 7 - 3, 0};
      const double xyz[3] = {(double)l + 0.25, -2.5 * (double)l, (double)l / 8.0};
      return {true, 0, xyz[j]};
    }
    case KmfTetrahedra:
      // Version 4 integers carry high bits: a call that reads them into ints is refused.
      return {false, 4 * l + j - 2 + (version == 4 ? (int64_t)(j + 1) << 33 : 0), 0};
    case KmfTrianglesP2:
      return {false, j == 6 ? l % 5 : 6 * l + j, 0};
    default:  // SolAtVertices, kinds 1, 2 and 3 in 3D: ten reals
      return {true, 0, (double)(10 * l + j) + 0.5};
  }
}

const int kSolTypes[3] = {KmfSca, KmfVec, KmfSymMat};
int FieldCount(int code) {
  return code == KmfVertices ? 4 : code == KmfTetrahedra ? 5 : code == KmfTrianglesP2 ? 7 : 10;
}

ByteVec MakeFile(int version, bool reversed, int64_t lines) {
  BinaryFile f(version, 3, reversed);
  for (int code : {KmfVertices, KmfTetrahedra, KmfTrianglesP2, KmfSolAtVertices}) {
    f.Kwd(code).Count(lines);
    if (code == KmfSolAtVertices) {
      f.I32(3);
      for (int t : kSolTypes) f.I32(t);
    }
    for (int64_t l = 1; l <= lines; l++) {
      for (int j = 0; j < FieldCount(code); j++) {
        const FileValue v = ValueOf(code, version, l, j);
        if (v.real) f.Real(v.r);
        else f.Int(v.i);
      }
    }
  }
  return f.End();
}

int SizeOf(int callerType) { return callerType == KmfFloat || callerType == KmfInt ? 4 : 8; }

// A group of the caller: field type (and count for types 12 to 15), the memory region it lives
// in, its byte offset in a record of that region and the record stride (negative: the last line
// comes first in memory; 0: every line on the same values).
struct Group {
  int type;
  int count;
  int region;
  int offset;
  int stride;
};

struct Layout {
  const char* name;
  int code;
  std::vector<Group> groups;
  bool reorder = false;  // TrianglesP2 with the file's mid-edge nodes in another order
};

// The mid-edge nodes of a degree-2 triangle listed by the file as (1,0,1), (1,1,0), (0,1,1):
// file node 3 is the program's node 5, 4 is 3 and 5 is 4.
const int kP2Lattice[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
const int kP2File[6][3] = {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {1, 0, 1}, {1, 1, 0}, {0, 1, 1}};
const int kP2Column[7] = {0, 1, 2, 5, 3, 4, 6};

const Layout kLayouts[] = {
    {"vertices as the mesh reader asks", KmfVertices,
     {{KmfDouble, 1, 0, 0, 24}, {KmfDouble, 1, 0, 8, 24}, {KmfDouble, 1, 0, 16, 24}, {KmfInt, 1, 1, 0, 4}}},
    {"vertices in one array of records", KmfVertices, {{KmfDoubleVec, 3, 0, 0, 32}, {KmfInt, 1, 0, 24, 32}}},
    {"vertices into floats and 64-bit references", KmfVertices, {{KmfFloatVec, 3, 0, 0, 12}, {KmfLong, 1, 1, 0, 8}}},
    {"vertex reals into integers, reference into a double", KmfVertices,
     {{KmfIntVec, 2, 0, 0, 8}, {KmfLong, 1, 1, 0, 8}, {KmfDouble, 1, 2, 0, 8}}},
    {"vertices stored backwards", KmfVertices, {{KmfDoubleVec, 3, 0, 0, -24}, {KmfInt, 1, 1, 0, -4}}},
    // Destinations shared between lines, where file order decides which value stays: line
    // l + 1's x on line l's z in records of one stride (z as an integer, so that the values
    // differ by type too), every reference on one int; and x in an array of half the stride
    // of (y, z), so that line 2 l's x lands on line l's z.
    {"vertices with the next line's x on this line's z", KmfVertices,
     {{KmfDouble, 1, 0, 0, 16}, {KmfLongVec, 2, 0, 8, 16}, {KmfInt, 1, 1, 0, 0}}},
    {"vertices with x at half the stride of y and z", KmfVertices,
     {{KmfDouble, 1, 0, 0, 8}, {KmfDoubleVec, 2, 0, 0, 16}, {KmfInt, 1, 1, 0, 4}}},
    {"vertex records overlapping the next record", KmfVertices, {{KmfDoubleVec, 3, 0, 0, 16}, {KmfInt, 1, 1, 0, 4}}},
    {"tetrahedra as the mesh reader asks", KmfTetrahedra, {{KmfIntVec, 4, 0, 0, 16}, {KmfInt, 1, 1, 0, 4}}},
    {"tetrahedra as whole int lines", KmfTetrahedra, {{KmfIntVec, 5, 0, 0, 20}}},
    {"tetrahedra as whole 64-bit lines", KmfTetrahedra, {{KmfLongVec, 5, 0, 0, 40}}},
    {"tetrahedra into doubles and a float", KmfTetrahedra, {{KmfDoubleVec, 4, 0, 0, 32}, {KmfFloat, 1, 1, 0, 4}}},
    {"tetrahedra in padded records", KmfTetrahedra, {{KmfIntVec, 4, 0, 0, 24}, {KmfInt, 1, 0, 16, 24}}},
    {"tetrahedra node by node in separate arrays", KmfTetrahedra,
     {{KmfInt, 1, 0, 0, 4}, {KmfInt, 1, 1, 0, 4}, {KmfLong, 1, 2, 0, 8}, {KmfInt, 1, 3, 0, 4}, {KmfInt, 1, 4, 0, 4}}},
    {"solutions as whole double lines", KmfSolAtVertices, {{KmfDoubleVec, 10, 0, 0, 80}}},
    {"solutions into floats", KmfSolAtVertices, {{KmfFloatVec, 10, 0, 0, 40}}},
    {"solutions by kind, one array each", KmfSolAtVertices,
     {{KmfFieldSca, 1, 0, 0, 8}, {KmfFieldVec, 1, 1, 0, 24}, {KmfFieldSymMat, 1, 2, 0, 48}}},
    {"second-order triangles in file order", KmfTrianglesP2, {{KmfIntVec, 6, 0, 0, 24}, {KmfInt, 1, 1, 0, 4}}},
    {"second-order triangles reordered", KmfTrianglesP2, {{KmfIntVec, 6, 0, 0, 24}, {KmfInt, 1, 1, 0, 4}}, true},
    {"second-order triangles reordered into 64-bit records", KmfTrianglesP2, {{KmfLongVec, 7, 0, 0, 56}}, true},
    {"second-order triangles reordered across arrays of two widths", KmfTrianglesP2,
     {{KmfLongVec, 4, 0, 0, 32}, {KmfIntVec, 2, 1, 0, 8}, {KmfInt, 1, 2, 0, 4}}, true},
};

// One field of the call as the caller described it.
struct Descriptor {
  int callerType;
  int64_t first;  // byte offset in the arena of the value of the call's first line
  int64_t stride;
};

struct Call {
  int64_t first, last;
  int renType;  // 0, KmfInt or KmfLong
  std::vector<int64_t> rows;  // renumbering table (entry 0 unused), empty for none
};

// Lays the regions of a layout out in one arena for ROWS rows and returns the descriptors.
std::vector<Descriptor> Describe(const Layout& layout, int64_t rows, size_t* arenaSize) {
  int64_t regionSize[8] = {0};
  for (const Group& g : layout.groups) {
    const int callerType = g.type >= KmfFloatVec ? g.type - 4 : g.type < KmfFloat ? KmfDouble : g.type;
    const int count = g.type >= KmfFloatVec ? g.count : g.type == KmfFieldVec ? 3 : g.type == KmfFieldSymMat ? 6 : 1;
    const int64_t span = rows * std::abs(g.stride) + g.offset + count * SizeOf(callerType) + 64;
    regionSize[g.region] = std::max(regionSize[g.region], span);
  }
  int64_t base[8], end = 8;
  for (int r = 0; r < 8; r++) {
    base[r] = end;
    end += (regionSize[r] + 7) / 8 * 8;
  }
  *arenaSize = (size_t)end;
  std::vector<Descriptor> d;
  for (const Group& g : layout.groups) {
    const int callerType = g.type >= KmfFloatVec ? g.type - 4 : g.type < KmfFloat ? KmfDouble : g.type;
    const int count = g.type >= KmfFloatVec ? g.count : g.type == KmfFieldVec ? 3 : g.type == KmfFieldSymMat ? 6 : 1;
    const int64_t first = base[g.region] + g.offset + (g.stride < 0 ? (rows - 1) * -(int64_t)g.stride : 0);
    for (int k = 0; k < count; k++) d.push_back({callerType, first + k * SizeOf(callerType), g.stride});
  }
  return d;
}

// The value converted to the caller's type as the C conversions do it; reals to integers are
// truncated toward zero (every real here is far inside the range).
void Store(unsigned char* at, int callerType, const FileValue& v) {
  switch (callerType) {
    case KmfFloat: { const float x = v.real ? (float)v.r : (float)v.i; std::memcpy(at, &x, 4); break; }
    case KmfDouble: { const double x = v.real ? v.r : (double)v.i; std::memcpy(at, &x, 8); break; }
    case KmfInt: { const int32_t x = v.real ? (int32_t)v.r : (int32_t)(uint32_t)(uint64_t)v.i; std::memcpy(at, &x, 4); break; }
    default: { const int64_t x = v.real ? (int64_t)v.r : v.i; std::memcpy(at, &x, 8); break; }
  }
}

constexpr unsigned char kFill = 0xA5;

// The caller's memory after the call, written line by line and field by field in file order.
// REFUSED (when given) tells whether a value of the call does not fit the int it goes to.
std::vector<unsigned char> Expected(const Layout& layout, int version, const Call& call, int64_t rows,
                                    bool* refused = nullptr) {
  if (refused) *refused = false;
  size_t size;
  const std::vector<Descriptor> d = Describe(layout, rows, &size);
  std::vector<unsigned char> arena(size, kFill);
  const int64_t n = call.last - call.first + 1;
  for (int64_t r = 1; r <= n; r++) {
    const int64_t row = call.rows.empty() ? r : call.rows[(size_t)r];
    for (int j = 0; j < FieldCount(layout.code); j++) {
      const Descriptor& c = d[(size_t)(layout.reorder ? kP2Column[j] : j)];
      const int64_t stride = n > 1 ? c.stride : 0;
      const FileValue v = ValueOf(layout.code, version, call.first + r - 1, j);
      if (refused && c.callerType == KmfInt && !v.real && (v.i < INT32_MIN || v.i > INT32_MAX)) *refused = true;
      Store(&arena[(size_t)(c.first + (row - 1) * stride)], c.callerType, v);
    }
  }
  return arena;
}

std::vector<unsigned char> Read(KmfHandle h, const Layout& layout, const Call& call, int64_t rows, bool valueByValue,
                                int wantOk = 1) {
  size_t size;
  const std::vector<Descriptor> d = Describe(layout, rows, &size);
  std::vector<unsigned char> arena(size, kFill);
  const int64_t n = call.last - call.first + 1;
  std::vector<KmfArg> args;
  auto push = [&](int kind, int64_t i, const void* p) { args.push_back(KmfArg{kind, i, 0.0, p, 0}); };
  size_t field = 0;
  for (const Group& g : layout.groups) {
    push(KmfArg::Int, g.type, nullptr);
    if (g.type >= KmfFloatVec) push(KmfArg::Int, g.count, nullptr);
    const int64_t first = d[field].first;
    push(KmfArg::PAny, 0, &arena[(size_t)first]);
    push(KmfArg::PAny, 0, &arena[(size_t)(first + (n - 1) * g.stride)]);
    field += g.type >= KmfFloatVec ? (size_t)g.count : g.type == KmfFieldVec ? 3 : g.type == KmfFieldSymMat ? 6 : 1;
  }
  std::vector<int> rows32(call.rows.begin(), call.rows.end());
  const void* table = call.renType == KmfInt ? (const void*)rows32.data() : (const void*)call.rows.data();
  kmf::SetValueByValueBlocks(valueByValue);
  const int ok = KmfGetBlockArgs(h, layout.code, call.first, call.last, call.renType, call.renType ? table : nullptr,
                                 nullptr, args.data(), (int)args.size());
  kmf::SetValueByValueBlocks(false);
  EXPECT_EQ(ok, wantOk);
  return arena;
}

std::string FirstDifference(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want) {
  if (got.size() != want.size()) return "sizes differ";
  for (size_t k = 0; k < got.size(); k++)
    if (got[k] != want[k]) return "first difference at byte " + std::to_string(k);
  return "";
}

// Whole keyword, a range inside it, its last line alone (stride 0), and from line 2 on with
// renumbering: a shuffle of the rows as int and as 64-bit table, and a table that sends two
// lines to every row (the later line wins).
std::vector<Call> Calls(int64_t lines) {
  const int64_t n = lines - 2;
  std::vector<int64_t> shuffle((size_t)n + 1);
  for (int64_t r = 0; r <= n; r++) shuffle[(size_t)r] = r;
  std::mt19937 random(12345);
  std::shuffle(shuffle.begin() + 1, shuffle.end(), random);
  std::vector<int64_t> pairs((size_t)n + 1, 0);
  for (int64_t r = 1; r <= n; r++) pairs[(size_t)r] = (r + 1) / 2;
  return {{1, lines, 0, {}},           {3, lines - 2, 0, {}},           {lines, lines, 0, {}},
          {2, lines - 1, KmfInt, shuffle}, {2, lines - 1, KmfLong, shuffle}, {2, lines - 1, KmfInt, pairs}};
}

class KmfBlockDecoding : public KmfTest {};

void CheckLayouts(const std::string& path, int version, bool reversed, int64_t lines, const std::vector<Call>& calls,
                  const std::vector<Layout>& layouts) {
  WriteAll(path, MakeFile(version, reversed, lines));
  for (const Layout& layout : layouts) {
    int v, dim;
    const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &dim);
    ASSERT_NE(h, 0);
    if (layout.reorder) {
      ASSERT_EQ(KmfSetHONodesOrdering(h, KmfTrianglesP2, &kP2Lattice[0][0], &kP2File[0][0]), 1);
    }
    for (const Call& call : calls) {
      SCOPED_TRACE(testing::Message() << "version " << version << (reversed ? " reversed, " : ", ") << layout.name
                                      << ", lines " << call.first << " to " << call.last << ", renumbering "
                                      << call.renType);
      const int64_t rows = call.last - call.first + 1;
      bool refused = false;
      const std::vector<unsigned char> want = Expected(layout, version, call, rows, &refused);
      if (refused) {  // both paths refuse the call
        Read(h, layout, call, rows, false, 0);
        Read(h, layout, call, rows, true, 0);
        continue;
      }
      EXPECT_EQ(FirstDifference(Read(h, layout, call, rows, false), want), "");
      EXPECT_EQ(FirstDifference(Read(h, layout, call, rows, true), want), "");
    }
    KmfCloseMesh(h);
  }
}

TEST_F(KmfBlockDecoding, FastAndValueByValuePathsStoreTheSameBytes) {
  for (int version : {1, 2, 4})
    for (bool reversed : {false, true})
      CheckLayouts(Path("short.meshb"), version, reversed, kShortLines, Calls(kShortLines),
                   std::vector<Layout>(std::begin(kLayouts), std::end(kLayouts)));
}

TEST_F(KmfBlockDecoding, FullAndPartialBlocksOfLongKeywords) {
  // Two blocks of the call: 10,000 lines and 3; renumbered across both. One layout of each
  // decoding: converted, copied by runs, whole lines copied, reordered.
  const std::vector<Call> all = Calls(kLongLines);
  const std::vector<Call> calls = {all[1], all[4]};
  const std::vector<Layout> layouts = {kLayouts[0], kLayouts[9], kLayouts[10], kLayouts[15], kLayouts[18]};
  CheckLayouts(Path("long.meshb"), 1, true, kLongLines, calls, layouts);
  CheckLayouts(Path("long.meshb"), 4, false, kLongLines, calls, layouts);
}

// The block buffer stays with the file between calls: a long line after short ones, and the
// other way round, must not read stale or foreign bytes.
TEST_F(KmfBlockDecoding, SuccessiveCallsOfOtherLineSizesReuseTheBuffer) {
  const std::string path = Path("all.meshb");
  WriteAll(path, MakeFile(2, false, kLongLines));
  int v, dim;
  const KmfHandle h = KmfOpenMesh(path.c_str(), KmfRead, &v, &dim);
  ASSERT_NE(h, 0);
  const Call small{5, 9, 0, {}}, whole{1, kLongLines, 0, {}};
  for (const Call& call : {small, whole, small, whole}) {
    for (const Layout& layout : {kLayouts[14], kLayouts[9], kLayouts[0]}) {
      SCOPED_TRACE(testing::Message() << layout.name << ", lines " << call.first << " to " << call.last);
      const int64_t rows = call.last - call.first + 1;
      EXPECT_EQ(FirstDifference(Read(h, layout, call, rows, false), Expected(layout, 2, call, rows)), "");
    }
  }
  KmfCloseMesh(h);
}

}  // namespace
