// Private to the kmf library (and its tests): the per-file state behind a KmfHandle, the
// failure codes and the low-level word input and output shared by the library's sources.
#ifndef KMF_STATE_H
#define KMF_STATE_H

#include "kmf/kmf.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace kmf {

// Failure codes; they name the cause and never reach the caller (public calls return 0).
enum FailCode {
  ErrTextNumber = -1, ErrTextString = -2, ErrCodeWord = -3, ErrNameLength = -4, ErrNameSuffix = -5,
  ErrOpenBinary = -8, ErrBadCodeWord = -9, ErrBinaryVersion = -10, ErrFirstNotDimension = -12,
  ErrOpenText = -13, ErrNoVersionKwd = -14, ErrTextVersion = -15, ErrNoDimensionKwd = -16,
  ErrDimension = -17, ErrNewVersion = -18, ErrNewDimension = -20, ErrCreateBinary = -22,
  ErrCreateText = -23, ErrPositionBeyondEnd = -24, ErrSeekNext = -25, ErrShortRead32 = -26,
  ErrShortRead64 = -27, ErrWrite32 = -28, ErrWrite64 = -29, ErrPositionNotIncreasing = -30,
  ErrFlush = -31, ErrSeekEnd = -32, ErrSeekBack = -33, ErrBlockAlloc1 = -37, ErrBlockAlloc2 = -38,
  ErrBlockRead = -41, ErrBlockWriteAlloc1 = -43, ErrBlockWriteAlloc2 = -44, ErrBlockWrite = -45,
  // Causes found by the checks of values read from files or passed by callers.
  ErrCountRange = -46,    // a line count negative or larger than the data left in the file
  ErrHeaderRange = -47,   // type count, node count or expanded field list out of bounds
  ErrValueTooWide = -48,  // a position, count or integer that the version's width cannot hold
  ErrArguments = -49,     // arguments that do not match the keyword's fields
  ErrWrongMode = -50,     // reading a file being written, or writing a file being read
  ErrNotRegular = -51,    // the name is not a regular file (a directory, FIFO or device)
  ErrRepeatedKeyword = -52,  // a keyword whose blocks cannot be joined stands more than once
  ErrSurplusValues = -53,    // text: a number stands after a keyword's last line
  ErrNotWhole = -54,         // text: a real that is not a whole number where an integer belongs
  ErrSurplusData = -55       // binary: a block's data run on past its last line
};

// Thrown by a failing step and caught at the public entry in progress.
struct Failure {
  int code;
};
[[noreturn]] void Fail(int code);
// Fail after a system write that failed, keeping its errno for KmfErrorText.
[[noreturn]] void FailWrite(int code);

// Code of the last failure on this thread (0 after a success); a diagnostic for tests only.
int LastFailure();
void SetLastFailure(int code);
// Context of the failure in progress for KmfErrorText: the keyword being scanned or read, and
// the errno of a failed system call (0: none). Cleared at every public entry.
void SetFailureKeyword(int code);
void SetFailureErrno(int error);
// The line (from 1) of a text file on which the failure stands; 0: none named.
void SetFailureLine(int64_t line);
void ClearFailureContext();

// One block of a keyword: the keyword's name (text) or code (binary) and its lines. A keyword
// may stand more than once in a file (meshio writes one block per cell set); its lines are
// those of all its blocks, in file order.
struct DataBlock {
  int64_t lineCount = 0;
  int64_t dataPosition = 0;  // file offset of the block's first line
  // Binary files being read: the offset where the block's data end (the next keyword or the
  // end of the file). The scan checks counts at 32-bit reals; reads check at the real width.
  int64_t dataEnd = 0;
};

struct KeywordRecord {
  int kind = 0;  // 0 absent, 1 info, 2 regular, 3 solution
  int degree = 0;
  int nodeCount = 0;
  int fieldCount = 0;
  int lineSize = 0;  // 32-bit words per binary line
  int typeCount = 0;
  std::vector<int> types;
  std::vector<int> ordering;  // node renumbering set by KmfSetHONodesOrdering, empty if none
  int64_t lineCount = 0;      // the lines of all blocks
  std::vector<DataBlock> blocks;  // in file order; writing: the one started last
  bool seen = false;  // reading: met by the scan, or read as part of the file's header
  std::string fields;  // expanded field format, one letter per field
};

// Input buffered by the library itself: the text scan and text lines read character by
// character, which stdio's locked getc makes several times slower.
struct InputBuffer {
  std::unique_ptr<char[]> data;  // not zeroed: a small file does not pay for the whole chunk
  size_t capacity = 0;
  size_t pos = 0;
  size_t len = 0;
  int64_t start = 0;  // file offset of data[0]
  bool eof = false;
};

struct FileState {
  int dimension = 0;
  int version = 0;
  int mode = 0;
  int form = 0;  // 1 text, 2 binary
  int codeWord = 0;
  int realWidth = 0;
  int kindSizes[5] = {0, 0, 0, 0, 0};  // values of solution kinds 1 to 4
  int64_t lastPositionWord = 0;
  int64_t fileSize = 0;  // reading: size taken at open time
  KeywordRecord keywords[228];
  FILE* file = nullptr;
  InputBuffer in;
  std::vector<unsigned char> writeBuffer;  // binary lines of KmfSetLin not yet written
  std::unique_ptr<unsigned char[]> blockBuffer;  // binary blocks, kept between block calls
  size_t blockCapacity = 0;
  // Reading: the keyword whose lines KmfGetLin reads since its KmfGotoKwd (0: none), the block
  // those lines come from and how many of its lines are left. KmfGetLin goes on to the next
  // block when one is used up.
  int cursorCode = 0;
  size_t cursorBlock = 0;
  int64_t cursorLeft = 0;
  std::string name;      // the file name asked for
  std::string tempName;  // writing: the temporary file that replaces name on close; empty
                         // when name itself is written (KmfWriteInPlace)
};

enum { FormText = 1, FormBinary = 2 };

inline FileState* StateOf(KmfHandle handle) { return reinterpret_cast<FileState*>(handle); }

// Format expansion of keyword CODE from its row, type list and node count (keywords.cpp).
void ExpandKeywordFormat(FileState& st, int code);
int KeywordKind(int code);
bool IsSolutionFormat(int code);
bool IsHighOrderFormat(int code);
// True for the keywords whose blocks are read as one list when the keyword stands more than
// once: the elements and the lists of plain entries (keywords.cpp).
bool JoinsBlocks(int code);

// Tests only: with ON, binary block reads of this thread decode every value on its own, line by
// line in the file's order: the general path that the faster ones must match.
void SetValueByValueBlocks(bool on);

// Reading (read mode, both forms).
void SwapBytes(void* data, int size);
bool SeekFile(FileState& st, int64_t offset);
int64_t TellFile(const FileState& st);
size_t ReadBytes(FileState& st, void* dest, size_t count);
int ReadChar(FileState& st);  // next character or EOF
// Makes at least WANT characters available from the read position on, unless the file ends
// first; returns how many are.
size_t Available(FileState& st, size_t want);
int PeekChar(FileState& st);
void ReadWord32(FileState& st, int32_t* value);
void ReadWord64(FileState& st, int64_t* value);
int64_t ReadPosition(FileState& st);
// Text: the next white-space delimited token of at most 100 characters; false at end of file.
// Comments (a token that begins with "#" and the rest of its line) are passed over here and
// by every number read below.
bool ReadToken(FileState& st, std::string& token);
// Text numbers: leading white space skipped, then one whole token, which must be a number.
// False when it is not (nothing of it is taken for the next value). An integer may be written
// as a real ("1.0", "1.000000000000000000e+00", as scripts that write every column in one real
// format give it): a whole-number real is read as that integer; one that is not whole fails
// the call (ErrNotWhole), one beyond 64 bits too (ErrValueTooWide).
bool ReadTextInt(FileState& st, int64_t* value);
bool ReadTextFloat(FileState& st, float* value);
bool ReadTextDouble(FileState& st, double* value);
void SkipRestOfLine(FileState& st);
// Text: fails with CODE, naming the line of the read position.
[[noreturn]] void FailAtHere(FileState& st, int code);
// Text: fails with ErrTextNumber, naming the line and what stands where the number belongs
// (the next token, or the end of the file); IN_LINES when it stands among a keyword's lines.
[[noreturn]] void FailTextNumber(FileState& st, bool inLines);
// Text: the line (from 1) of the next token, white space and comments passed over.
int64_t LineOfNextToken(FileState& st);
// Text: after the last line of a block of keyword CODE, the next token must start a keyword or
// a comment, or the file must end. A number there means that the lines hold more values than
// the keyword takes (some writers put the high-order nodes of an element under the degree-1
// keyword): read on, they would be taken for other data, so the call fails (ErrSurplusValues,
// naming the line). Keywords with string or unsized fields, and "ByteFlow" (whose data hold one
// line more than its count), are not checked.
void CheckTextBlockEnd(FileState& st, int code);
// Binary: the lines of a block of keyword CODE, of lineBytes bytes each, must fill its data up
// to the next keyword (or the end of the file): bytes left over are lines its count does not
// say, which the text form refuses as numbers after the last line (ErrSurplusData). The same
// keywords are left unchecked. Both checks run at the scan for a block of no line.
void CheckBinaryBlockEnd(FileState& st, int code, const DataBlock& block, int64_t lineBytes);

// The same conversions on the hot path of text blocks: inline while the buffer holds enough
// characters ahead, the general routines above near the end of the buffer. Always inlined into
// the one loop of text block reads that calls them: a call per value costs a few percent of
// the whole read.
// Blank, tab, line feed, vertical tab, form feed, carriage return: bits 32 and 9 to 13 of one
// word, so that the test takes no branch (the hot paths ask it after every number).
inline bool IsTextSpace(unsigned char c) { return (c <= ' ') & (int)((0x100003E00ull >> (c & 63)) & 1); }

__attribute__((always_inline)) inline bool FastTextInt(FileState& st, int64_t* value) {
  InputBuffer& in = st.in;
  const char* p = in.data.get() + in.pos;
  const char* end = in.data.get() + in.len;
  while (p < end && IsTextSpace((unsigned char)*p)) p++;
  if (end - p < 32) {
    in.pos = (size_t)(p - in.data.get());
    return ReadTextInt(st, value);
  }
  const char* start = p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  const char* digits = p;
  uint64_t v = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  {
    // Up to eight digits at once (at least 31 characters follow p): the eight bytes as one
    // word, the first character in its lowest byte.
    uint64_t w;
    std::memcpy(&w, p, 8);
    // A byte is a digit when its high nibble is 3 and stays 3 after adding 6. Carries out of
    // a byte only start at a non-digit and reach later bytes, which are not used.
    const uint64_t high = 0xF0F0F0F0F0F0F0F0ull, threes = 0x3030303030303030ull, low7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t other = ((w & high) ^ threes) | (((w + 0x0606060606060606ull) & high) ^ threes);
    const uint64_t digitBytes = ~(((other & low7) + low7) | other | low7);  // 0x80 in each digit byte
    const int count = digitBytes == 0x8080808080808080ull ? 8 : __builtin_ctzll(~digitBytes & 0x8080808080808080ull) / 8;
    if (count > 0) {
      // The digits moved to the top bytes (leading zeros below), then combined pairwise.
      uint64_t d = (w - threes) << (8 * (8 - count));
      d = d * 10 + (d >> 8);
      d = (((d & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
           (((d >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
      v = d;
      p += count;
    }
  }
#endif
  while ((unsigned)(*p - '0') <= 9 && p - digits < 18) v = v * 10 + (uint64_t)(*p++ - '0');
  // No digit, or a token that goes on: more digits than this path takes, a real, or no number
  // (a digit is no white space).
  if (p == digits || !IsTextSpace((unsigned char)*p)) {
    in.pos = (size_t)(start - in.data.get());
    return ReadTextInt(st, value);
  }
  *value = negative ? -(int64_t)v : (int64_t)v;
  in.pos = (size_t)(p - in.data.get());
  return true;
}

// A real read into a double or a float (each rounded once from the text, as the general
// routine rounds it).
template <typename T>
__attribute__((always_inline)) inline bool FastTextReal(FileState& st, T* value) {
  InputBuffer& in = st.in;
  const char* p = in.data.get() + in.pos;
  const char* end = in.data.get() + in.len;
  while (p < end && IsTextSpace((unsigned char)*p)) p++;
  in.pos = (size_t)(p - in.data.get());
  auto general = [&] {
    if constexpr (std::is_same_v<T, float>) return ReadTextFloat(st, value);
    else return ReadTextDouble(st, value);
  };
  if (end - p < 128 || *p == '+') return general();
  // At most the 100 characters of a token; white space ends the number before that anyway.
  const std::from_chars_result r = std::from_chars(p, p + 100, *value);
  // The number must be the whole token; the general routine names what else it is (a comment
  // among them).
  if (r.ptr == p || r.ec != std::errc() || !IsTextSpace((unsigned char)*r.ptr)) return general();
  in.pos = (size_t)(r.ptr - in.data.get());
  return true;
}
__attribute__((always_inline)) inline bool FastTextDouble(FileState& st, double* value) {
  return FastTextReal(st, value);
}
__attribute__((always_inline)) inline bool FastTextFloat(FileState& st, float* value) {
  return FastTextReal(st, value);
}
// Text string field: the rest of the physical line, at most 63 characters, the line break
// included when it fits. False at end of file.
bool ReadTextString(FileState& st, std::string& value);

// Writing.
void WriteWord32(FileState& st, const void* value);
void WriteWord64(FileState& st, const void* value);
void WritePosition(FileState& st, int64_t position);
void FlushWriteBuffer(FileState& st, const void* words, int64_t count);
void WriteText(FileState& st, const char* text, size_t length);
void WriteTextString(FileState& st, const char* text);
// Appends one number in the text form's notation ("%d"/"%lld", "%.9g", "%.17g").
void AppendInt(std::string& out, int64_t value);
void AppendFloat(std::string& out, float value);
void AppendDouble(std::string& out, double value);

// The public entries' common frame: runs BODY, turning a Failure into FAILED.
template <typename R, typename F>
R Guard(R failed, F&& body) {
  ClearFailureContext();
  try {
    R result = body();
    SetLastFailure(0);
    return result;
  } catch (const Failure& f) {
    SetLastFailure(f.code);
    return failed;
  } catch (const std::bad_alloc&) {
    SetLastFailure(ErrBlockAlloc1);
    return failed;
  }
}

}  // namespace kmf

#endif
