// Block access: KmfGetBlock and KmfSetBlock move ranges of lines of one keyword straight between
// the file and the caller's arrays, 10,000 lines per transfer in the binary form; and the node
// reordering of high-order elements (KmfSetHONodesOrdering) applied by KmfGetBlock.
#include "kmf/state.h"

#include <cerrno>
#include <cstring>
#include <type_traits>

namespace kmf {

// One synchronous transfer of a block between the file and a buffer.
struct AioRecord {
  FileState* st;
  void* buffer;
  int64_t offset;
  int64_t bytes;
  int status;
};

int my_aio_read(AioRecord& rec) {
  rec.status = -1;
  if (!SeekFile(*rec.st, rec.offset)) return rec.status;
  if ((int64_t)ReadBytes(*rec.st, rec.buffer, (size_t)rec.bytes) != rec.bytes) return rec.status;
  rec.status = 0;
  return rec.status;
}

int my_aio_write(AioRecord& rec) {
  rec.status = -1;
  if (fseeko(rec.st->file, (off_t)rec.offset, SEEK_SET) != 0) return rec.status;
  if (rec.bytes > 0 && std::fwrite(rec.buffer, 1, (size_t)rec.bytes, rec.st->file) != (size_t)rec.bytes)
    return rec.status;
  rec.status = 0;
  return rec.status;
}

int my_aio_error(const AioRecord& rec) { return rec.status; }
int64_t my_aio_return(const AioRecord& rec) { return rec.bytes; }

namespace {

constexpr int64_t kBlockLines = 10000;
// Lines of high-order solution keywords can reach tens of kilobytes; their blocks hold fewer
// lines so that one block buffer stays below this size.
constexpr int64_t kMaxBlockBytes = 64 << 20;

enum FileType { FInt32, FInt64, FFloat, FDouble };
const int kFileTypeSize[4] = {4, 8, 4, 8};
const int kCallerTypeSize[4] = {4, 8, 4, 8};  // caller types 8 float, 9 double, 10 int, 11 int64

struct Field {
  int callerType;  // 8 to 11
  char* base;      // value of the call's first line
  int64_t stride;  // bytes from one line to the next
};

struct Plan {
  int64_t lines = 0;  // N
  std::vector<Field> fields;
  std::vector<int> fileType;
  std::vector<int> fileOffset;
  std::vector<int> column;  // destination descriptor of each file field
  int lineBytes = 0;
  int renType = 0;
  const void* renTable = nullptr;
  KmfUserProc proc = nullptr;
  void* userArg = nullptr;
};

bool PointerFits(int callerType, int kind) {
  switch (kind) {
    case KmfArg::PAny: return true;
    case KmfArg::PFloat: return callerType == KmfFloat;
    case KmfArg::PDouble: return callerType == KmfDouble;
    case KmfArg::PInt32: return callerType == KmfInt;
    case KmfArg::PInt64: return callerType == KmfLong;
    default: return false;
  }
}

bool IsPointer(const KmfArg& a) { return a.kind >= KmfArg::PInt32 && a.kind <= KmfArg::PAny; }

// Decodes the field groups into one descriptor per field of the keyword.
void BuildPlan(FileState& st, const KeywordRecord& kw, Plan& plan, const KmfArg* args, int count) {
  int a = 0;
  if (plan.proc) {
    if (a >= count || !(IsPointer(args[a]) || (args[a].kind == KmfArg::Int && args[a].i == 0)))
      Fail(ErrArguments);
    plan.userArg = const_cast<void*>(args[a].p);
    a++;
  }
  if (a >= count || args[a].kind != KmfArg::Int) Fail(ErrArguments);
  const bool tables = args[a].i == KmfArgTab;
  const int* typeTab = nullptr;
  const int* countTab = nullptr;
  const void* const* firstTab = nullptr;
  const void* const* lastTab = nullptr;
  if (tables) {
    if (count - a != 5) Fail(ErrArguments);
    for (int i = 1; i <= 4; i++)
      if (!IsPointer(args[a + i])) Fail(ErrArguments);
    typeTab = (const int*)args[a + 1].p;
    countTab = (const int*)args[a + 2].p;
    firstTab = (const void* const*)args[a + 3].p;
    lastTab = (const void* const*)args[a + 4].p;
    if (!typeTab || !firstTab || !lastTab) Fail(ErrArguments);
  }

  const size_t nFields = kw.fields.size();
  plan.fields.clear();
  for (int g = 0; plan.fields.size() < nFields; g++) {
    int type, n = 1;
    const char *first, *last;
    int firstKind = KmfArg::PAny, lastKind = KmfArg::PAny;
    if (tables) {
      type = typeTab[g];
      if (type >= KmfFloatVec && type <= KmfLongVec) {
        if (!countTab) Fail(ErrArguments);
        n = countTab[g];
      }
      first = (const char*)firstTab[g];
      last = (const char*)lastTab[g];
    } else {
      if (a >= count || args[a].kind != KmfArg::Int) Fail(ErrArguments);
      type = (int)args[a++].i;
      if (type >= KmfFloatVec && type <= KmfLongVec) {
        if (a >= count || args[a].kind != KmfArg::Int) Fail(ErrArguments);
        n = (int)args[a++].i;
      }
      if (a + 1 >= count || !IsPointer(args[a]) || !IsPointer(args[a + 1])) Fail(ErrArguments);
      first = (const char*)args[a].p;
      firstKind = args[a].kind;
      last = (const char*)args[a + 1].p;
      lastKind = args[a + 1].kind;
      a += 2;
    }
    int callerType;
    if (type >= KmfFieldSca && type <= KmfFieldMat) {
      // Solution kinds take floats or doubles after the caller's pointer, never after the file.
      n = st.kindSizes[type];
      callerType = (firstKind == KmfArg::PFloat) ? KmfFloat : KmfDouble;
    } else if (type >= KmfFloatVec && type <= KmfLongVec) {
      callerType = type - 4;
    } else if (type >= KmfFloat && type <= KmfLong) {
      callerType = type;
    } else {
      Fail(ErrArguments);
    }
    if (n < 1 || !first || !last || !PointerFits(callerType, firstKind) || !PointerFits(callerType, lastKind))
      Fail(ErrArguments);
    if (plan.fields.size() + (size_t)n > nFields) Fail(ErrArguments);
    const int64_t span = (int64_t)((intptr_t)last - (intptr_t)first);
    const int64_t stride = plan.lines > 1 ? span / (plan.lines - 1) : 0;
    const int size = kCallerTypeSize[callerType - KmfFloat];
    for (int k = 0; k < n; k++) plan.fields.push_back(Field{callerType, const_cast<char*>(first) + (int64_t)k * size, stride});
  }
  if (!tables && a != count) Fail(ErrArguments);

  plan.fileType.resize(nFields);
  plan.fileOffset.resize(nFields);
  plan.lineBytes = 0;
  for (size_t j = 0; j < nFields; j++) {
    const char f = kw.fields[j];
    // Strings and the unsized lists of "ExtraVerticesAt..." have no place in a block.
    if (f == 'c' || f == 'n') Fail(ErrArguments);
    const int t = (f == 'r') ? (st.realWidth == 32 ? FFloat : FDouble) : (st.version == 4 ? FInt64 : FInt32);
    plan.fileType[j] = t;
    plan.fileOffset[j] = plan.lineBytes;
    plan.lineBytes += kFileTypeSize[t];
  }
  plan.column.resize(nFields);
  for (size_t j = 0; j < nFields; j++) plan.column[j] = (int)j;
}

int64_t RowOf(const Plan& plan, int64_t r) {
  if (plan.renType == KmfInt) return ((const int*)plan.renTable)[r];
  if (plan.renType == KmfLong) return ((const int64_t*)plan.renTable)[r];
  return r;
}

// Real to integer without the undefined behaviour of an out-of-range cast: NaN gives 0 and
// values beyond the range give its nearest end.
inline int64_t RealToInt(double d) {
  if (!(d == d)) return 0;
  if (d >= 9223372036854775807.0) return INT64_MAX;
  if (d <= -9223372036854775808.0) return INT64_MIN;
  return (int64_t)d;
}

// Stores a value in the caller's type. Every conversion is a numeric one: an integer field read
// into a float array becomes that number as a float, never 8 bytes poured into a 4-byte slot.
// memcpy: the caller's arrays need not be aligned for their type.
inline void StoreValue(char* dst, int callerType, bool real, int64_t iv, double dv) {
  switch (callerType) {
    case KmfFloat: { const float v = real ? (float)dv : (float)iv; std::memcpy(dst, &v, 4); break; }
    case KmfDouble: { const double v = real ? dv : (double)iv; std::memcpy(dst, &v, 8); break; }
    case KmfInt: {
      // A 64-bit file integer that a 32-bit int cannot hold is refused: narrowed, node
      // 4294967297 would pass every later range check as node 1.
      if (!real && (iv < INT32_MIN || iv > INT32_MAX)) Fail(ErrValueTooWide);
      const int32_t v = (int32_t)(real ? RealToInt(dv) : iv);
      std::memcpy(dst, &v, 4);
      break;
    }
    default: { const int64_t v = real ? RealToInt(dv) : iv; std::memcpy(dst, &v, 8); break; }
  }
}

inline void Decode(const unsigned char* src, int fileType, bool swap, char* dst, int callerType) {
  unsigned char raw[8];
  const int size = kFileTypeSize[fileType];
  std::memcpy(raw, src, (size_t)size);
  if (swap) SwapBytes(raw, size);
  switch (fileType) {
    case FInt32: {
      int32_t v;
      std::memcpy(&v, raw, 4);
      StoreValue(dst, callerType, false, v, 0);
      break;
    }
    case FInt64: {
      int64_t v;
      std::memcpy(&v, raw, 8);
      StoreValue(dst, callerType, false, v, 0);
      break;
    }
    case FFloat: {
      float v;
      std::memcpy(&v, raw, 4);
      StoreValue(dst, callerType, true, 0, v);
      break;
    }
    default: {
      double v;
      std::memcpy(&v, raw, 8);
      StoreValue(dst, callerType, true, 0, v);
      break;
    }
  }
}

inline void Encode(const char* src, int callerType, unsigned char* dst, int fileType) {
  int64_t iv = 0;
  double dv = 0;
  float fv = 0;
  bool real = true;
  switch (callerType) {
    case KmfFloat: std::memcpy(&fv, src, 4); dv = fv; break;
    case KmfDouble: std::memcpy(&dv, src, 8); break;
    case KmfInt: { int32_t v; std::memcpy(&v, src, 4); iv = v; real = false; break; }
    default: std::memcpy(&iv, src, 8); real = false; break;
  }
  switch (fileType) {
    case FInt32: { const int32_t v = (int32_t)(real ? RealToInt(dv) : iv); std::memcpy(dst, &v, 4); break; }
    case FInt64: { const int64_t v = real ? RealToInt(dv) : iv; std::memcpy(dst, &v, 8); break; }
    case FFloat: {
      const float v = (callerType == KmfFloat) ? fv : real ? (float)dv : (float)iv;
      std::memcpy(dst, &v, 4);
      break;
    }
    default: { const double v = real ? dv : (double)iv; std::memcpy(dst, &v, 8); break; }
  }
}

// Consecutive fields of one line that go, with one conversion, to consecutive values of one
// caller array, in the order of the file's fields: decoded together, by a plain copy when the
// types agree. Node reordering only changes which array value a file field goes to.
struct Run {
  int fileOffset;
  int count;
  int fileType;
  int callerType;
  char* base;
  int64_t stride;
};

const int kSameCallerType[4] = {KmfInt, KmfLong, KmfFloat, KmfDouble};  // by file type

std::vector<Run> MakeRuns(const Plan& plan) {
  std::vector<Run> runs;
  for (size_t j = 0; j < plan.fileType.size(); j++) {
    const Field& f = plan.fields[(size_t)plan.column[j]];
    const int ft = plan.fileType[j];
    if (!runs.empty()) {
      Run& last = runs.back();
      if (last.fileType == ft && last.callerType == f.callerType && last.stride == f.stride &&
          last.base + (int64_t)last.count * kCallerTypeSize[f.callerType - KmfFloat] == f.base &&
          last.fileOffset + last.count * kFileTypeSize[ft] == plan.fileOffset[j]) {
        last.count++;
        continue;
      }
    }
    runs.push_back(Run{plan.fileOffset[j], 1, ft, f.callerType, f.base, f.stride});
  }
  return runs;
}

// Rows of the caller (0-based) for the lines r of a call: consecutive, or from the renumbering
// table (1-based entries).
struct Consecutive {
  int64_t operator()(int64_t r) const { return r - 1; }
};
template <typename T>
struct Renumbered {
  const T* table;
  int64_t operator()(int64_t r) const { return (int64_t)table[r] - 1; }
};

// A block is decoded run by run over all its lines (a column at a time) instead of line by
// line. The two orders store the same bytes unless two runs write to the same memory, which
// callers do not ask for but may: then, and when the renumbering table lies among the values
// written, the block goes value by value in file order so that the last write still wins.
struct Extent {
  __int128 lo, hi;  // bytes [lo, hi); 128 bits: rows of a renumbering table are arbitrary
};

Extent ExtentOf(const Run& run, int64_t rowMin, int64_t rowMax) {
  const __int128 p = (__int128)(intptr_t)run.base;
  const __int128 a = (__int128)rowMin * run.stride, b = (__int128)rowMax * run.stride;
  return Extent{p + (a < b ? a : b), p + (a < b ? b : a) + run.count * kCallerTypeSize[run.callerType - KmfFloat]};
}

bool Overlap(const Extent& a, const Extent& b) { return a.lo < b.hi && b.lo < a.hi; }

bool RunsDisjoint(const Run& a, const Run& b, int64_t rowMin, int64_t rowMax) {
  const int64_t wa = a.count * kCallerTypeSize[a.callerType - KmfFloat];
  const int64_t wb = b.count * kCallerTypeSize[b.callerType - KmfFloat];
  if (a.stride == b.stride && a.stride != 0) {
    // Interleaved in one array of records: apart in every record, whatever the rows.
    const int64_t s = a.stride < 0 ? -a.stride : a.stride;
    int64_t d = (int64_t)(((intptr_t)b.base - (intptr_t)a.base) % s);
    if (d < 0) d += s;
    if (d >= wa && s - d >= wb) return true;
  }
  return !Overlap(ExtentOf(a, rowMin, rowMax), ExtentOf(b, rowMin, rowMax));
}

// Runs beyond this many are not compared pairwise: such calls go value by value.
constexpr size_t kMaxCheckedRuns = 2048;

bool ColumnsAreSafe(const Plan& plan, const std::vector<Run>& runs) {
  if (runs.size() > kMaxCheckedRuns) return false;
  int64_t rowMin = 0, rowMax = plan.lines - 1;
  Extent table{0, 0};
  if (plan.renType) {
    const size_t size = plan.renType == KmfInt ? 4 : 8;
    rowMin = INT64_MAX;
    rowMax = INT64_MIN;
    for (int64_t r = 1; r <= plan.lines; r++) {
      const int64_t row = RowOf(plan, r) - 1;
      rowMin = std::min(rowMin, row);
      rowMax = std::max(rowMax, row);
    }
    const __int128 t = (__int128)(intptr_t)plan.renTable;
    table = Extent{t + (__int128)size, t + (__int128)size * (plan.lines + 1)};
  }
  for (size_t a = 0; a < runs.size(); a++) {
    if (plan.renType && Overlap(table, ExtentOf(runs[a], rowMin, rowMax))) return false;
    for (size_t b = a + 1; b < runs.size(); b++)
      if (!RunsDisjoint(runs[a], runs[b], rowMin, rowMax)) return false;
  }
  return true;
}

template <typename F, typename C>
inline void ConvertValues(const unsigned char* src, char* dst, int n) {
  for (int k = 0; k < n; k++) {
    F v;
    std::memcpy(&v, src + k * sizeof(F), sizeof(F));
    C c;
    if constexpr (std::is_floating_point_v<F> && std::is_integral_v<C>) {
      c = (C)RealToInt((double)v);
    } else if constexpr (std::is_same_v<F, int64_t> && std::is_same_v<C, int32_t>) {
      if (v < INT32_MIN || v > INT32_MAX) Fail(ErrValueTooWide);  // as StoreValue
      c = (C)v;
    } else {
      c = (C)v;
    }
    std::memcpy(dst + k * sizeof(C), &c, sizeof(C));
  }
}

template <typename F, typename C, typename Rows>
void ConvertColumn(const unsigned char* src, int64_t L, int64_t n, const Run& run, Rows rows, int64_t r) {
  for (int64_t i = 0; i < n; i++, src += L) ConvertValues<F, C>(src, run.base + rows(r + i) * run.stride, run.count);
}

template <typename F, typename Rows>
void ConvertColumnFrom(const unsigned char* src, int64_t L, int64_t n, const Run& run, Rows rows, int64_t r) {
  switch (run.callerType) {
    case KmfFloat: ConvertColumn<F, float>(src, L, n, run, rows, r); break;
    case KmfDouble: ConvertColumn<F, double>(src, L, n, run, rows, r); break;
    case KmfInt: ConvertColumn<F, int32_t>(src, L, n, run, rows, r); break;
    default: ConvertColumn<F, int64_t>(src, L, n, run, rows, r); break;
  }
}

// Same types: the run's bytes copied as they are, with a size known to the compiler for the
// common widths (a node list, a point, a reference).
template <size_t Bytes, typename Rows>
void CopyColumn(const unsigned char* src, int64_t L, int64_t n, const Run& run, Rows rows, int64_t r) {
  for (int64_t i = 0; i < n; i++, src += L) std::memcpy(run.base + rows(r + i) * run.stride, src, Bytes);
}

template <typename Rows>
void CopyColumnAnySize(const unsigned char* src, int64_t L, int64_t n, const Run& run, size_t bytes, Rows rows,
                       int64_t r) {
  for (int64_t i = 0; i < n; i++, src += L) std::memcpy(run.base + rows(r + i) * run.stride, src, bytes);
}

// Decodes the run's values of N lines of a block, the first being the call's line R.
template <typename Rows>
void DecodeColumn(const Run& run, const unsigned char* block, int64_t L, int64_t n, Rows rows, int64_t r) {
  if (n <= 0) return;
  const unsigned char* src = block + run.fileOffset;
  if (kSameCallerType[run.fileType] != run.callerType) {
    switch (run.fileType) {
      case FInt32: ConvertColumnFrom<int32_t>(src, L, n, run, rows, r); break;
      case FInt64: ConvertColumnFrom<int64_t>(src, L, n, run, rows, r); break;
      case FFloat: ConvertColumnFrom<float>(src, L, n, run, rows, r); break;
      default: ConvertColumnFrom<double>(src, L, n, run, rows, r); break;
    }
    return;
  }
  const size_t bytes = (size_t)run.count * (size_t)kFileTypeSize[run.fileType];
  if constexpr (std::is_same_v<Rows, Consecutive>) {
    if (run.stride == L && (int64_t)bytes == L) {  // whole lines into one array: one copy
      std::memcpy(run.base + (r - 1) * L, src, (size_t)(n * L));
      return;
    }
  }
  switch (bytes) {
    case 4: CopyColumn<4>(src, L, n, run, rows, r); break;
    case 8: CopyColumn<8>(src, L, n, run, rows, r); break;
    case 12: CopyColumn<12>(src, L, n, run, rows, r); break;
    case 16: CopyColumn<16>(src, L, n, run, rows, r); break;
    case 20: CopyColumn<20>(src, L, n, run, rows, r); break;
    case 24: CopyColumn<24>(src, L, n, run, rows, r); break;
    case 32: CopyColumn<32>(src, L, n, run, rows, r); break;
    default: CopyColumnAnySize(src, L, n, run, bytes, rows, r); break;
  }
}

template <typename U>
void SwapColumn(unsigned char* p, int64_t L, int64_t n, int count) {
  for (int64_t i = 0; i < n; i++, p += L) {
    for (int k = 0; k < count; k++) {
      U v;
      std::memcpy(&v, p + k * sizeof(U), sizeof(U));
      if constexpr (sizeof(U) == 4) v = __builtin_bswap32(v);
      else v = __builtin_bswap64(v);
      std::memcpy(p + k * sizeof(U), &v, sizeof(U));
    }
  }
}

// A byte-reversed block is put in this machine's order in place, before any decoding.
void SwapBlock(const std::vector<Run>& runs, unsigned char* block, int64_t L, int64_t n) {
  for (const Run& run : runs) {
    if (kFileTypeSize[run.fileType] == 4) SwapColumn<uint32_t>(block + run.fileOffset, L, n, run.count);
    else SwapColumn<uint64_t>(block + run.fileOffset, L, n, run.count);
  }
}

char* Address(const Plan& plan, int column, int64_t row) {
  const Field& f = plan.fields[(size_t)column];
  return f.base + (row - 1) * f.stride;
}

// How one text value goes from the file to the caller: an integer field read by the integer
// rule (a real that is not whole there fails the call), a real field as a real, each converted
// to the caller's type as the binary form converts (a real read into an integer is cut to it).
enum TextOp : unsigned char { IntToInt32, IntToInt64, IntToFloat, IntToDouble, RealToFloat, RealToDouble, RealToInt32, RealToInt64 };

struct TextField {
  char* base;  // the caller's value of the call's first line
  int64_t stride;
  TextOp op;
};

TextOp TextOpOf(bool fileReal, int callerType) {
  switch (callerType) {
    case KmfFloat: return fileReal ? RealToFloat : IntToFloat;
    case KmfDouble: return fileReal ? RealToDouble : IntToDouble;
    case KmfInt: return fileReal ? RealToInt32 : IntToInt32;
    default: return fileReal ? RealToInt64 : IntToInt64;
  }
}

inline void ReadTextValue(FileState& st, char* dst, TextOp op) {
  bool ok;
  switch (op) {
    case IntToInt32: case IntToInt64: case IntToFloat: case IntToDouble: {
      int64_t v = 0;
      ok = FastTextInt(st, &v);
      if (!ok) break;
      if (op == IntToInt32) {
        if (v < INT32_MIN || v > INT32_MAX) FailAtHere(st, ErrValueTooWide);  // as StoreValue
        const int32_t w = (int32_t)v;
        std::memcpy(dst, &w, 4);
      } else if (op == IntToInt64) {
        std::memcpy(dst, &v, 8);
      } else {
        StoreValue(dst, op == IntToFloat ? KmfFloat : KmfDouble, false, v, 0);
      }
      break;
    }
    case RealToFloat: {
      float v;
      ok = FastTextFloat(st, &v);
      if (ok) std::memcpy(dst, &v, 4);
      break;
    }
    default: {
      double v;
      ok = FastTextDouble(st, &v);
      if (!ok) break;
      if (op == RealToDouble) std::memcpy(dst, &v, 8);
      else StoreValue(dst, op == RealToInt32 ? KmfInt : KmfLong, true, 0, v);
      break;
    }
  }
  if (!ok) FailTextNumber(st, true);
}

void AppendValue(std::string& out, const char* src, int callerType) {
  switch (callerType) {
    case KmfFloat: { float v; std::memcpy(&v, src, 4); AppendFloat(out, v); break; }
    case KmfDouble: { double v; std::memcpy(&v, src, 8); AppendDouble(out, v); break; }
    case KmfInt: { int32_t v; std::memcpy(&v, src, 4); AppendInt(out, v); break; }
    default: { int64_t v; std::memcpy(&v, src, 8); AppendInt(out, v); break; }
  }
}

int64_t LinesPerBlock(int lineBytes) {
  if (lineBytes <= 0) return kBlockLines;
  return std::max<int64_t>(1, std::min<int64_t>(kBlockLines, kMaxBlockBytes / lineBytes));
}

// Block buffers above this size are given back at the end of the call; smaller ones stay with
// the file for its next block call.
constexpr size_t kKeptBlockBuffer = 4 << 20;

thread_local bool valueByValue = false;

// The file's block buffer for one call, grown when needed and never zeroed: every byte decoded
// or written has been read or encoded first.
struct BlockBuffer {
  BlockBuffer(FileState& st, size_t bytes, int failure) : st(st) {
    if (st.blockCapacity < bytes) {
      st.blockBuffer.reset();
      st.blockCapacity = 0;
      st.blockBuffer.reset(new (std::nothrow) unsigned char[bytes]);
      if (!st.blockBuffer) Fail(failure);
      st.blockCapacity = bytes;
    }
    data = st.blockBuffer.get();
  }
  ~BlockBuffer() {
    if (st.blockCapacity > kKeptBlockBuffer) {
      st.blockBuffer.reset();
      st.blockCapacity = 0;
    }
  }
  BlockBuffer(const BlockBuffer&) = delete;
  BlockBuffer& operator=(const BlockBuffer&) = delete;
  FileState& st;
  unsigned char* data = nullptr;
};

void CheckRenumbering(Plan& plan, int renType, const void* renTable) {
  if (renType == KmfInt || renType == KmfLong) {
    if (!renTable) Fail(ErrArguments);
    plan.renType = renType;
    plan.renTable = renTable;
  }
}

int GetBlock(FileState& st, int code, int64_t first, int64_t last, int renType, const void* renTable,
             KmfUserProc proc, const KmfArg* args, int count) {
  if (code < 1 || code > KmfMaxKwd) return 0;
  const KeywordRecord& kw = st.keywords[code];
  if (kw.lineCount == 0 || kw.kind == KmfKwdInfo) return 0;
  if (first < 1 || first > last || last > kw.lineCount) return 0;
  if (st.mode != KmfRead) Fail(ErrWrongMode);
  SetFailureKeyword(code);
  Plan plan;
  plan.lines = last - first + 1;
  plan.proc = proc;
  CheckRenumbering(plan, renType, renTable);
  BuildPlan(st, kw, plan, args, count);
  const size_t nFields = kw.fields.size();
  if (!kw.ordering.empty()) {
    // File node j lands where the program's node ordering[j] stands; the reference stays last.
    for (size_t j = 0; j + 1 < nFields && j < kw.ordering.size(); j++)
      if (kw.ordering[j] >= 0 && (size_t)kw.ordering[j] + 1 < nFields) plan.column[j] = kw.ordering[j];
  }

  st.cursorCode = 0;  // the lines of KmfGetLin do not go on from here

  if (st.form == FormText) {
    // Block by block, each from its first line, because a text file cannot be entered in the
    // middle; blocks wholly before FIRST are not read.
    // File field j goes to the caller's value of its column.
    std::vector<TextField> fields(nFields);
    for (size_t j = 0; j < nFields; j++) {
      const Field& f = plan.fields[(size_t)plan.column[j]];
      fields[j] = TextField{f.base, f.stride, TextOpOf(plan.fileType[j] == FFloat || plan.fileType[j] == FDouble, f.callerType)};
    }
    int64_t r = 1;
    int64_t blockFirst = 1;  // line of the keyword at which the block starts
    for (const DataBlock& block : kw.blocks) {
      const int64_t blockLast = blockFirst + block.lineCount - 1;
      if (blockFirst > last) break;
      if (blockLast >= first) {
        if (!SeekFile(st, block.dataPosition)) Fail(ErrTextNumber);
        const int64_t stop = std::min(last, blockLast);
        for (int64_t line = blockFirst; line <= stop; line++) {
          if (line < first) {
            // Passed over at full width into scratch: a line not asked for cannot fail the call.
            for (size_t j = 0; j < nFields; j++) {
              char scratch[8];
              ReadTextValue(st, scratch, fields[j].op < RealToFloat ? IntToInt64 : RealToDouble);
            }
          } else {
            const int64_t row = RowOf(plan, r) - 1;
            for (const TextField& f : fields) ReadTextValue(st, f.base + row * f.stride, f.op);
          }
          if (line >= first) r++;
          if (proc) proc(1, kw.lineCount, plan.userArg);
        }
        if (stop == blockLast) CheckTextBlockEnd(st, code);
      }
      blockFirst = blockLast + 1;
    }
    return 1;
  }

  const int64_t L = plan.lineBytes;
  // The lines asked for must lie within their block's data at the width they are read with:
  // the scan could only check the count at 32-bit reals, and lines past the data would be
  // decoded from the keywords that follow.
  if (L > 0) {
    int64_t blockFirst = 1;
    for (const DataBlock& block : kw.blocks) {
      const int64_t blockLast = blockFirst + block.lineCount - 1;
      if (blockFirst > last) break;
      if (blockLast >= first && std::min(last, blockLast) - blockFirst + 1 > (block.dataEnd - block.dataPosition) / L)
        Fail(ErrCountRange);
      // A block read to its last line must end where its data end, as a text one at a keyword.
      if (blockLast >= first && blockLast <= last) CheckBinaryBlockEnd(st, code, block, L);
      blockFirst = blockLast + 1;
    }
  }
  const int64_t perBlock = LinesPerBlock(plan.lineBytes);
  BlockBuffer buffer(st, (size_t)(std::min(plan.lines, perBlock) * L) + 1, ErrBlockAlloc1);
  const bool swap = st.codeWord != 1;
  const std::vector<Run> runs = MakeRuns(plan);
  const bool byColumns = !valueByValue && ColumnsAreSafe(plan, runs);
  const int64_t blocks = plan.lines / perBlock;  // blocks 0 to B, the last one possibly empty
  // The file's block in which the next line to read lies, and the keyword's line it starts at.
  size_t fileBlock = 0;
  int64_t fileBlockFirst = 1;
  int64_t kwLine = first;  // the keyword's next line to read
  int64_t r = 1;
  for (int64_t b = 0; b <= blocks; b++) {
    const int64_t n = (b < blocks) ? perBlock : plan.lines - perBlock * blocks;
    // The block of the call may span blocks of the file: one transfer for each part.
    for (int64_t done = 0; done < n;) {
      while (kwLine >= fileBlockFirst + kw.blocks[fileBlock].lineCount) {
        fileBlockFirst += kw.blocks[fileBlock].lineCount;
        fileBlock++;
      }
      const DataBlock& block = kw.blocks[fileBlock];
      const int64_t part = std::min(n - done, fileBlockFirst + block.lineCount - kwLine);
      AioRecord rec{&st, buffer.data + done * L, block.dataPosition + (kwLine - fileBlockFirst) * L, part * L, 0};
      if (my_aio_read(rec) != 0) {
        std::printf("block      = %zd / %zd\n", (ssize_t)(b + 1), (ssize_t)(blocks + 1));
        std::printf("size       = %lld lines\n", (long long)n);
        std::printf("aio_fildes = %p\n", (void*)st.file);
        std::printf("aio_buf    = %p\n", rec.buffer);
        std::printf("aio_offset = %lld\n", (long long)rec.offset);
        std::printf("aio_nbytes = %lld\n", (long long)rec.bytes);
        std::printf("errno      = %d\n", errno);
        Fail(ErrBlockRead);
      }
      done += part;
      kwLine += part;
    }
    const int64_t blockFirst = r;
    if (byColumns) {
      if (swap) SwapBlock(runs, buffer.data, L, n);
      for (const Run& run : runs) {
        if (plan.renType == KmfInt) DecodeColumn(run, buffer.data, L, n, Renumbered<int>{(const int*)plan.renTable}, r);
        else if (plan.renType == KmfLong) DecodeColumn(run, buffer.data, L, n, Renumbered<int64_t>{(const int64_t*)plan.renTable}, r);
        else DecodeColumn(run, buffer.data, L, n, Consecutive{}, r);
      }
      r += n;
    } else {
      for (int64_t i = 0; i < n; i++, r++) {
        const unsigned char* line = buffer.data + i * L;
        const int64_t row = RowOf(plan, r);
        for (size_t j = 0; j < nFields; j++) {
          const int c = plan.column[j];
          Decode(line + plan.fileOffset[j], plan.fileType[j], swap, Address(plan, c, row),
                 plan.fields[(size_t)c].callerType);
        }
      }
    }
    if (proc) proc(blockFirst, r - 1, plan.userArg);
  }
  return 1;
}

int SetBlock(FileState& st, int code, int renType, const void* renTable, KmfUserProc proc,
             const KmfArg* args, int count) {
  if (code < 1 || code > KmfMaxKwd) return 0;
  const KeywordRecord& kw = st.keywords[code];
  if (kw.lineCount == 0 || kw.kind == KmfKwdInfo) return 0;
  if (st.mode != KmfWrite) Fail(ErrWrongMode);
  Plan plan;
  plan.lines = kw.lineCount;
  plan.proc = proc;
  CheckRenumbering(plan, renType, renTable);
  BuildPlan(st, kw, plan, args, count);
  const size_t nFields = kw.fields.size();
  FlushWriteBuffer(st, nullptr, 0);  // lines written one by one before stay in front

  if (st.form == FormText) {
    if (proc) proc(1, plan.lines, plan.userArg);
    std::string out;
    for (int64_t r = 1; r <= plan.lines; r++) {
      const int64_t row = RowOf(plan, r);
      for (size_t j = 0; j < nFields; j++) {
        AppendValue(out, Address(plan, (int)j, row), plan.fields[j].callerType);
        out += (j + 1 == nFields) ? '\n' : ' ';
      }
      if (out.size() > (1 << 20)) {
        WriteText(st, out.data(), out.size());
        out.clear();
      }
    }
    WriteText(st, out.data(), out.size());
    return 1;
  }

  const int64_t L = plan.lineBytes;
  const int64_t perBlock = LinesPerBlock(plan.lineBytes);
  BlockBuffer buffer(st, (size_t)(std::min(plan.lines, perBlock) * L) + 1, ErrBlockWriteAlloc1);
  int64_t offset = TellFile(st);
  if (offset < 0) FailWrite(ErrBlockWrite);
  const int64_t blocks = plan.lines / perBlock;
  int64_t r = 1;
  for (int64_t b = 0; b <= blocks; b++) {
    const int64_t n = (b < blocks) ? perBlock : plan.lines - perBlock * blocks;
    if (proc) proc(r, r + n - 1, plan.userArg);
    for (int64_t i = 0; i < n; i++, r++) {
      unsigned char* line = buffer.data + i * L;
      const int64_t row = RowOf(plan, r);
      for (size_t j = 0; j < nFields; j++)
        Encode(Address(plan, (int)j, row), plan.fields[j].callerType, line + plan.fileOffset[j], plan.fileType[j]);
    }
    AioRecord rec{&st, buffer.data, offset, n * L, 0};
    if (my_aio_write(rec) != 0) {
      const int error = errno;
      std::printf("aio_fildes = %p\n", (void*)st.file);
      std::printf("aio_buf    = %p\n", rec.buffer);
      std::printf("aio_offset = %lld\n", (long long)rec.offset);
      std::printf("aio_nbytes = %lld\n", (long long)rec.bytes);
      std::printf("errno      = %d\n", error);
      SetFailureErrno(error);
      Fail(ErrBlockWrite);
    }
    offset += my_aio_return(rec);
  }
  if (!SeekFile(st, offset)) FailWrite(ErrBlockWrite);
  return 1;
}

// Element keywords that carry a node ordering: coordinates per lattice node and node count.
struct OrderingRow {
  int code;
  int coordinates;
  int nodes;
};
const OrderingRow kOrderings[] = {
    {KmfEdges, 1, 2},          {KmfEdgesP2, 1, 3},          {KmfEdgesP3, 1, 4},
    {KmfEdgesP4, 1, 5},        {KmfTriangles, 3, 3},        {KmfTrianglesP2, 3, 6},
    {KmfTrianglesP3, 3, 10},   {KmfTrianglesP4, 3, 15},     {KmfQuadrilaterals, 2, 4},
    {KmfQuadrilateralsQ2, 2, 9}, {KmfQuadrilateralsQ3, 2, 16}, {KmfQuadrilateralsQ4, 2, 25},
    {KmfTetrahedra, 4, 4},     {KmfTetrahedraP2, 4, 10},    {KmfTetrahedraP3, 4, 20},
    {KmfTetrahedraP4, 4, 35},  {KmfPyramids, 3, 5},         {KmfPyramidsP2, 3, 14},
    {KmfPyramidsP3, 3, 30},    {KmfPyramidsP4, 3, 55},      {KmfPrisms, 4, 6},
    {KmfPrismsP2, 4, 18},      {KmfPrismsP3, 4, 40},        {KmfPrismsP4, 4, 75},
    {KmfHexahedra, 3, 8},      {KmfHexahedraQ2, 3, 27},     {KmfHexahedraQ3, 3, 64},
    {KmfHexahedraQ4, 3, 125},
};

}  // namespace

void SetValueByValueBlocks(bool on) { valueByValue = on; }

}  // namespace kmf

using namespace kmf;

int KmfGetBlockArgs(KmfHandle handle, int code, int64_t first, int64_t last, int renType,
                    const void* renTable, KmfUserProc proc, const KmfArg* args, int count) {
  if (!handle) return 0;
  return Guard(0, [&] { return GetBlock(*StateOf(handle), code, first, last, renType, renTable, proc, args, count); });
}

int KmfSetBlockArgs(KmfHandle handle, int code, int64_t, int64_t, int renType, const void* renTable,
                    KmfUserProc proc, const KmfArg* args, int count) {
  if (!handle) return 0;
  return Guard(0, [&] { return SetBlock(*StateOf(handle), code, renType, renTable, proc, args, count); });
}

int KmfSetHONodesOrdering(KmfHandle handle, int code, const int* base, const int* file) {
  if (!handle) return 0;
  const OrderingRow* row = nullptr;
  for (const OrderingRow& o : kOrderings)
    if (o.code == code) row = &o;
  if (!row) return 0;
  KeywordRecord& kw = StateOf(handle)->keywords[code];
  kw.ordering.clear();
  try {
    kw.ordering.assign((size_t)row->nodes, -1);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int n = row->nodes, c = row->coordinates;
  if (base && file) {
    for (int i = 0; i < n; i++)
      for (int j = 0; j < n; j++)
        if (std::memcmp(base + i * c, file + j * c, sizeof(int) * (size_t)c) == 0) kw.ordering[(size_t)j] = i;
  }
  std::vector<char> seen((size_t)n, 0);
  for (int j = 0; j < n; j++)
    if (kw.ordering[(size_t)j] >= 0) seen[(size_t)kw.ordering[(size_t)j]] = 1;
  for (int i = 0; i < n; i++) {
    if (!seen[(size_t)i]) {
      for (int k = 0; k < n; k++) kw.ordering[(size_t)k] = k;
      return 0;
    }
  }
  return 1;
}
