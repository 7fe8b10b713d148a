// Low-level input and output of both forms: buffered reading with byte reversal, text tokens
// and numbers read the way scanf's conversions read them, binary words and the write buffer.
#include "kmf/state.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace kmf {

namespace {
thread_local int lastFailure = 0;
thread_local int lastKeyword = 0;
thread_local int lastErrno = 0;
thread_local int64_t lastLine = 0;
// Text: the token that stands where a number belongs (empty at the end of the file), and
// whether it stands among a keyword's lines rather than in its header.
thread_local std::string lastToken;
thread_local bool lastTokenInLines = false;
constexpr size_t kInputChunk = 1 << 20;
// Reads at least this large (the blocks of block reads) skip the input buffer: one copy less.
constexpr size_t kDirectRead = 1 << 16;
constexpr size_t kWriteBufferSize = 11000;
constexpr size_t kWriteBufferDue = 10000;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Keeps the invariant that the stream's own position is in.start + in.len.
void Refill(FileState& st, size_t want) {
  InputBuffer& in = st.in;
  if (!in.data) {
    // Sized to the file when it is small: opening many small files stays cheap.
    size_t size = kInputChunk;
    if (st.fileSize > 0 && st.fileSize + 256 < (int64_t)kInputChunk) size = std::max<size_t>(4096, (size_t)st.fileSize + 256);
    in.data.reset(new char[size]);
    in.capacity = size;
  }
  if (in.pos > 0) {
    std::memmove(in.data.get(), in.data.get() + in.pos, in.len - in.pos);
    in.start += (int64_t)in.pos;
    in.len -= in.pos;
    in.pos = 0;
  }
  while (!in.eof && in.len < want && in.len < in.capacity) {
    const size_t got = std::fread(in.data.get() + in.len, 1, in.capacity - in.len, st.file);
    if (got == 0) in.eof = true;
    in.len += got;
  }
}

}  // namespace

size_t Available(FileState& st, size_t want) {
  InputBuffer& in = st.in;
  if (in.len - in.pos < want && !in.eof) Refill(st, want);
  return in.len - in.pos;
}

void Fail(int code) { throw Failure{code}; }
void FailWrite(int code) {
  SetFailureErrno(errno);
  Fail(code);
}
int LastFailure() { return lastFailure; }
void SetLastFailure(int code) { lastFailure = code; }
void SetFailureKeyword(int code) { lastKeyword = code; }
void SetFailureErrno(int error) { lastErrno = error; }
void SetFailureLine(int64_t line) { lastLine = line; }
void ClearFailureContext() {
  lastKeyword = 0;
  lastErrno = 0;
  lastLine = 0;
  lastToken.clear();
  lastTokenInLines = false;
}

namespace {

const char* CauseOf(int code) {
  switch (code) {
    case ErrTextNumber: return "a number is missing or unreadable%s";
    case ErrTextString: return "a string value is cut short by the end of the file";
    case ErrCodeWord: return "the file ends inside its first word or inside a string value";
    case ErrNameLength: return "the file name is too long";
    case ErrNameSuffix: return "the file name holds none of .meshb, .mesh, .solb, .sol";
    case ErrOpenBinary: case ErrOpenText: return "the file cannot be opened";
    case ErrBadCodeWord: return "not a binary mesh file: its first word is neither 1 nor 1 byte-reversed";
    case ErrBinaryVersion: case ErrTextVersion: return "the format version is not 1 to 4";
    case ErrFirstNotDimension: return "the first keyword is not Dimension";
    case ErrNoVersionKwd: return "no MeshVersionFormatted keyword";
    case ErrNoDimensionKwd: return "no Dimension keyword";
    case ErrDimension: return "the dimension is neither 2 nor 3";
    case ErrNewVersion: return "the version asked for is not 1 to 4";
    case ErrNewDimension: return "the dimension asked for is neither 2 nor 3";
    case ErrCreateBinary: case ErrCreateText: return "the file cannot be created";
    case ErrPositionBeyondEnd: return "a keyword position lies beyond the end of the file";
    case ErrSeekNext: return "a keyword position cannot be reached";
    case ErrShortRead32: case ErrShortRead64: return "the file ends inside a value";
    case ErrWrite32: case ErrWrite64: case ErrFlush: case ErrBlockWrite: return "writing failed";
    case ErrPositionNotIncreasing: return "keyword positions do not increase";
    case ErrSeekEnd: case ErrSeekBack: return "the file size cannot be taken";
    case ErrBlockAlloc1: case ErrBlockAlloc2: case ErrBlockWriteAlloc1: case ErrBlockWriteAlloc2:
      return "out of memory";
    case ErrBlockRead: return "a block of lines cannot be read";
    case ErrCountRange: return "a line count is negative or larger than the data the file holds";
    case ErrHeaderRange: return "a solution header is out of bounds";
    case ErrValueTooWide: return "a value does not fit its integer width%s";
    case ErrArguments: return "the arguments do not match the keyword's fields";
    case ErrWrongMode: return "the file is not open in that mode";
    case ErrNotRegular: return "not a regular file";
    case ErrRepeatedKeyword: return "the keyword stands more than once and its blocks cannot be read as one";
    case ErrSurplusValues: return "a number stands%s where the next keyword belongs: the lines hold more values than the keyword takes";
    case ErrNotWhole: return "a real that is not a whole number stands%s where an integer belongs";
    case ErrSurplusData: return "the data of a block run on past its last line: the lines hold more values than the keyword takes";
    default: return "unknown failure";
  }
}

}  // namespace

}  // namespace kmf

int KmfErrorNumber() { return kmf::lastFailure != 0 ? kmf::lastErrno : 0; }

const char* KmfErrorText() {
  using namespace kmf;
  thread_local std::string text;
  text.clear();
  if (lastFailure == 0) return "";
  text = CauseOf(lastFailure);
  // The causes that stand at a place of a text file say which line it is.
  const size_t at = text.find("%s");
  if (lastFailure == ErrTextNumber && lastLine > 0) {
    // What stands where the number belongs: the end of the file, the next keyword (the lines
    // or the count hold fewer values than they promise), or a word that is no number.
    std::string line;
    AppendInt(line, lastLine);
    bool isKeyword = false;
    for (int code = 1; code <= KmfMaxKwd && !isKeyword; code++) isKeyword = lastToken == KmfKwdFmt[code][0];
    if (lastToken.empty())
      text = "the file ends at line " + line + " where a number belongs";
    else if (isKeyword)
      text = "the keyword " + lastToken + " stands at line " + line + " where a number belongs" +
             (lastTokenInLines ? ": the lines hold fewer values than the keyword takes" : "");
    else
      text = "\"" + lastToken + "\" stands at line " + line + " where a number belongs";
  } else if (at != std::string::npos) {
    std::string where;
    if (lastLine > 0) {
      where = " at line ";
      AppendInt(where, lastLine);
    }
    text.replace(at, 2, where);
  }
  if (lastErrno != 0) {
    text += ": ";
    text += std::strerror(lastErrno);
  }
  if (lastKeyword >= 1 && lastKeyword <= KmfMaxKwd) {
    text += " (keyword ";
    text += KmfKwdFmt[lastKeyword][0];
    // The likely cause of lines too long for a degree-1 element keyword; for the vertices (a
    // 2-D file with a z column) or a field it would mislead.
    const bool degreeOne = (lastKeyword >= KmfEdges && lastKeyword <= KmfHexahedra) || lastKeyword == KmfPyramids;
    if ((lastFailure == ErrSurplusValues || lastFailure == ErrSurplusData) && degreeOne)
      text += "; some writers put high-order nodes under degree-1 keywords";
    text += ")";
  }
  return text.c_str();
}

namespace kmf {

void SwapBytes(void* data, int size) {
  unsigned char* b = static_cast<unsigned char*>(data);
  for (int i = 0, j = size - 1; i < j; i++, j--) {
    const unsigned char t = b[i];
    b[i] = b[j];
    b[j] = t;
  }
}

bool SeekFile(FileState& st, int64_t offset) {
  if (offset < 0) return false;
  if (st.mode == KmfWrite) return fseeko(st.file, (off_t)offset, SEEK_SET) == 0;
  InputBuffer& in = st.in;
  if (offset >= in.start && offset <= in.start + (int64_t)in.len) {
    in.pos = (size_t)(offset - in.start);
    return true;
  }
  if (fseeko(st.file, (off_t)offset, SEEK_SET) != 0) return false;
  in.start = offset;
  in.pos = in.len = 0;
  in.eof = false;
  return true;
}

int64_t TellFile(const FileState& st) {
  if (st.mode == KmfWrite) return (int64_t)ftello(st.file);
  return st.in.start + (int64_t)st.in.pos;
}

size_t ReadBytes(FileState& st, void* dest, size_t count) {
  InputBuffer& in = st.in;
  char* out = static_cast<char*>(dest);
  size_t done = 0;
  while (done < count) {
    if (in.pos == in.len) {
      if (in.eof) break;
      if (count - done >= kDirectRead) {
        // Large transfers go straight into the caller's memory.
        in.start += (int64_t)in.len;
        in.pos = in.len = 0;
        const size_t want = count - done;
        const size_t got = std::fread(out + done, 1, want, st.file);
        in.start += (int64_t)got;
        done += got;
        if (got < want) in.eof = true;
        break;
      }
      Refill(st, 1);
      if (in.pos == in.len) break;
    }
    const size_t n = std::min(count - done, in.len - in.pos);
    std::memcpy(out + done, in.data.get() + in.pos, n);
    in.pos += n;
    done += n;
  }
  return done;
}

int PeekChar(FileState& st) {
  if (Available(st, 1) == 0) return EOF;
  return (unsigned char)st.in.data[st.in.pos];
}

int ReadChar(FileState& st) {
  if (Available(st, 1) == 0) return EOF;
  return (unsigned char)st.in.data[st.in.pos++];
}

void ReadWord32(FileState& st, int32_t* value) {
  if (ReadBytes(st, value, 4) != 4) Fail(ErrShortRead32);
  if (st.codeWord != 1) SwapBytes(value, 4);
}

void ReadWord64(FileState& st, int64_t* value) {
  if (ReadBytes(st, value, 8) != 8) Fail(ErrShortRead64);
  if (st.codeWord != 1) SwapBytes(value, 8);
}

int64_t ReadPosition(FileState& st) {
  if (st.version >= 3) {
    int64_t p;
    ReadWord64(st, &p);
    return p;
  }
  int32_t p;
  ReadWord32(st, &p);
  return p;
}

// A comment, kept out of the loop below: the number reads ask for white space before every
// value, and comments are rare.
__attribute__((noinline, cold)) static void SkipComment(FileState& st) { SkipRestOfLine(st); }

// White space and comments up to the next token. Called between tokens only, so a "#" here
// begins a token, and so a comment, which runs to the end of its line.
static void SkipSpace(FileState& st) {
  InputBuffer& in = st.in;
  for (;;) {
    if (in.pos == in.len && Available(st, 1) == 0) return;
    const char* data = in.data.get();
    size_t p = in.pos;
    while (p < in.len && IsSpace((unsigned char)data[p])) p++;
    in.pos = p;
    if (p < in.len) {
      if (__builtin_expect(data[p] != '#', 1)) return;
      SkipComment(st);
    }
  }
}

bool ReadToken(FileState& st, std::string& token) {
  token.clear();
  SkipSpace(st);
  int c;
  while (token.size() < 100 && (c = PeekChar(st)) != EOF && !IsSpace(c)) {
    token.push_back((char)c);
    st.in.pos++;
  }
  return !token.empty();
}

void SkipRestOfLine(FileState& st) {
  InputBuffer& in = st.in;
  for (;;) {
    if (Available(st, 1) == 0) return;
    const char* start = in.data.get() + in.pos;
    const void* nl = std::memchr(start, '\n', in.len - in.pos);
    if (nl) {
      in.pos += (size_t)(static_cast<const char*>(nl) - start) + 1;
      return;
    }
    in.pos = in.len;
  }
}

// The line (from 1) on which byte OFFSET of a file being read stands. Read apart from the input
// buffer, which stays as it is; only failures ask for it.
static int64_t LineOfOffset(FileState& st, int64_t offset) {
  const int fd = fileno(st.file);
  char buf[1 << 16];
  int64_t line = 1, at = 0;
  while (at < offset) {
    const ssize_t got = pread(fd, buf, (size_t)std::min<int64_t>((int64_t)sizeof buf, offset - at), (off_t)at);
    if (got <= 0) break;
    line += std::count(buf, buf + got, '\n');
    at += got;
  }
  return line;
}

void FailAtHere(FileState& st, int code) {
  SetFailureLine(LineOfOffset(st, TellFile(st)));
  Fail(code);
}

void FailTextNumber(FileState& st, bool inLines) {
  SkipSpace(st);
  const size_t avail = Available(st, 101);
  const char* p = st.in.data.get() + st.in.pos;
  size_t n = 0;
  while (n < avail && n < 100 && !IsSpace((unsigned char)p[n])) n++;
  lastToken.assign(p, n);
  lastTokenInLines = inLines;
  FailAtHere(st, ErrTextNumber);
}

int64_t LineOfNextToken(FileState& st) {
  SkipSpace(st);
  return LineOfOffset(st, TellFile(st));
}

// An integer written as a real: the token [P, P + LENGTH) must be a whole number in the range of
// a 64-bit integer.
static bool ReadWholeReal(FileState& st, const char* p, size_t length, int64_t* value) {
  const size_t skip = (length > 0 && p[0] == '+') ? 1 : 0;
  if (skip && length > 1 && p[1] == '-') return false;
  double d = 0;
  const std::from_chars_result r = std::from_chars(p + skip, p + length, d);
  if (r.ptr == p + skip || r.ptr != p + length) return false;  // not a number, or more than one
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the doubles: too large for any integer, or below the smallest, which is no whole
    // number (it is not 0).
    char text[101];
    std::memcpy(text, p + skip, length - skip);
    text[length - skip] = '\0';
    FailAtHere(st, std::isinf(std::strtod(text, nullptr)) ? ErrValueTooWide : ErrNotWhole);
  }
  // An infinity or a NaN is no whole number.
  if (!std::isfinite(d) || !(d == std::trunc(d))) FailAtHere(st, ErrNotWhole);
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) FailAtHere(st, ErrValueTooWide);
  *value = (int64_t)d;
  st.in.pos += length;
  return true;
}

bool ReadTextInt(FileState& st, int64_t* value) {
  SkipSpace(st);
  const size_t avail = Available(st, 128);
  const char* p = st.in.data.get() + st.in.pos;
  size_t i = 0;
  bool negative = false;
  if (i < avail && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
  const size_t digits = i;
  uint64_t v = 0;
  bool overflow = false;
  while (i < avail && p[i] >= '0' && p[i] <= '9') {
    if (v > (UINT64_MAX - 9) / 10) overflow = true;  // far beyond any 64-bit count
    else v = v * 10 + (uint64_t)(p[i] - '0');
    i++;
  }
  if (i < avail && !IsSpace((unsigned char)p[i])) {
    // The token goes on: a real (or no number at all), read whole so that no part of it is left
    // for the next value. Tokens are at most 100 characters.
    size_t end = i;
    while (end < avail && end <= 100 && !IsSpace((unsigned char)p[end])) end++;
    if (end > 100) return false;
    return ReadWholeReal(st, p, end, value);
  }
  if (i == digits) return false;
  if (overflow || v > (uint64_t)INT64_MAX + (negative ? 1 : 0)) FailAtHere(st, ErrValueTooWide);
  *value = negative ? (int64_t)(0 - v) : (int64_t)v;
  st.in.pos += i;
  return true;
}

template <typename T>
static bool ReadTextReal(FileState& st, T* value) {
  SkipSpace(st);
  const size_t avail = Available(st, 128);
  const char* p = st.in.data.get() + st.in.pos;
  size_t end = 0;
  while (end < avail && end < 100 && !IsSpace((unsigned char)p[end])) end++;
  // The number must be the whole token: "1.5.3" is no number, rather than 1.5 and then .3.
  if (end == 100 && end < avail && !IsSpace((unsigned char)p[end])) return false;
  size_t skip = (end > 0 && p[0] == '+') ? 1 : 0;
  if (skip && end > 1 && p[1] == '-') return false;
  const std::from_chars_result r = std::from_chars(p + skip, p + end, *value);
  if (r.ptr == p + skip || r.ptr != p + end) return false;
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow and overflow read as scanf reads them: the nearest representable value.
    char text[101];
    const size_t n = (size_t)(r.ptr - p);
    std::memcpy(text, p, n);
    text[n] = '\0';
    *value = (T)std::strtod(text, nullptr);
  }
  st.in.pos += (size_t)(r.ptr - p);
  return true;
}

bool ReadTextFloat(FileState& st, float* value) { return ReadTextReal(st, value); }
bool ReadTextDouble(FileState& st, double* value) { return ReadTextReal(st, value); }

// The next token starts as a number does: a digit, or a sign or point before a digit or point.
static bool NumberFollows(FileState& st) {
  SkipSpace(st);
  const size_t avail = Available(st, 3);
  if (avail == 0) return false;
  const char* p = st.in.data.get() + st.in.pos;
  size_t i = 0;
  if (p[i] == '+' || p[i] == '-') i++;
  if (i < avail && p[i] == '.') i++;
  return i < avail && p[i] >= '0' && p[i] <= '9';
}

// Keywords whose blocks are checked for lines their count does not say.
static bool EndIsChecked(const FileState& st, int code) {
  return code != KmfByteFlow && st.keywords[code].fields.find_first_of("cn") == std::string::npos;
}

void CheckTextBlockEnd(FileState& st, int code) {
  if (st.form != FormText || !EndIsChecked(st, code)) return;
  if (!NumberFollows(st)) return;
  SetFailureKeyword(code);
  FailAtHere(st, ErrSurplusValues);
}

void CheckBinaryBlockEnd(FileState& st, int code, const DataBlock& block, int64_t lineBytes) {
  if (st.form != FormBinary || !EndIsChecked(st, code) || lineBytes <= 0) return;
  if (block.lineCount * lineBytes >= block.dataEnd - block.dataPosition) return;
  SetFailureKeyword(code);
  Fail(ErrSurplusData);
}

bool ReadTextString(FileState& st, std::string& value) {
  value.clear();
  int c;
  while (value.size() < 63 && (c = ReadChar(st)) != EOF) {
    value.push_back((char)c);
    if (c == '\n') break;
  }
  return !value.empty();
}

// ---------------------------------------------------------------------------------------------
// Writing.

void WriteWord32(FileState& st, const void* value) {
  if (std::fwrite(value, 4, 1, st.file) != 1) FailWrite(ErrWrite32);
}

void WriteWord64(FileState& st, const void* value) {
  if (std::fwrite(value, 8, 1, st.file) != 1) FailWrite(ErrWrite64);
}

void WritePosition(FileState& st, int64_t position) {
  if (st.version >= 3) {
    WriteWord64(st, &position);
    return;
  }
  // A 32-bit position word cannot reach beyond 2 GiB; a truncated one would corrupt the chain.
  if (position > INT32_MAX || position < 0) Fail(ErrValueTooWide);
  const int32_t p = (int32_t)position;
  WriteWord32(st, &p);
}

static void WriteOut(FileState& st, const void* data, size_t bytes) {
  if (bytes && std::fwrite(data, 1, bytes, st.file) != bytes) FailWrite(ErrFlush);
}

void FlushWriteBuffer(FileState& st, const void* words, int64_t count) {
  std::vector<unsigned char>& buf = st.writeBuffer;
  if (count > 0) {
    const size_t bytes = (size_t)count * 4;
    if (buf.size() + bytes > kWriteBufferSize) {
      // A line that does not fit behind the waiting bytes: those go first, and a line larger
      // than the whole buffer goes straight to the file.
      WriteOut(st, buf.data(), buf.size());
      buf.clear();
    }
    if (bytes > kWriteBufferSize) {
      WriteOut(st, words, bytes);
      return;
    }
    const unsigned char* w = static_cast<const unsigned char*>(words);
    buf.insert(buf.end(), w, w + bytes);
  }
  if (buf.size() > kWriteBufferDue || (count == 0 && !buf.empty())) {
    WriteOut(st, buf.data(), buf.size());
    buf.clear();
  }
}

void WriteText(FileState& st, const char* text, size_t length) {
  if (length && std::fwrite(text, 1, length, st.file) != length) FailWrite(ErrFlush);
}

void WriteTextString(FileState& st, const char* text) { WriteText(st, text, std::strlen(text)); }

void AppendInt(std::string& out, int64_t value) {
  char buf[24];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

// to_chars with a precision in the general format writes what printf's "%.Ng" writes, in the
// C locale whatever the process locale is.
void AppendFloat(std::string& out, float value) {
  char buf[48];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, (double)value, std::chars_format::general, 9);
  out.append(buf, r.ptr);
}

void AppendDouble(std::string& out, double value) {
  char buf[48];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
  out.append(buf, r.ptr);
}

}  // namespace kmf
