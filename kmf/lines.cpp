// Keyword look-up and single lines: KmfStatKwd, KmfGotoKwd, KmfGetLin, KmfSetLin, and on top
// of them the byte flow and the real-width keyword.
#include "kmf/state.h"

#include <cstdlib>
#include <cstring>

namespace kmf {

namespace {

int64_t ReadFileInt(FileState& st) {
  if (st.form == FormText) {
    int64_t v;
    if (!ReadTextInt(st, &v)) FailTextNumber(st, true);
    return v;
  }
  if (st.version == 4) {
    int64_t v;
    ReadWord64(st, &v);
    return v;
  }
  int32_t v;
  ReadWord32(st, &v);
  return v;
}

// A file real at the file's width; a 32-bit one is returned exactly as the float it is.
double ReadFileReal(FileState& st) {
  if (st.form == FormText) {
    if (st.realWidth == 32) {
      float f;
      if (!ReadTextFloat(st, &f)) FailTextNumber(st, true);
      return f;
    }
    double d;
    if (!ReadTextDouble(st, &d)) FailTextNumber(st, true);
    return d;
  }
  if (st.realWidth == 32) {
    int32_t w;
    ReadWord32(st, &w);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
  }
  int64_t w;
  ReadWord64(st, &w);
  double d;
  std::memcpy(&d, &w, 8);
  return d;
}

// A line that starts with a string field starts on a new physical line: the line break that
// ends the keyword's count or the previous line is not the string's value. Only a rest of line
// made of blanks, or of blanks and a comment (a "#" after the count or a number), is passed
// over, so a string that begins with blanks keeps them.
void SkipBlankLineEnd(FileState& st) {
  // Already at the start of a line (the previous string took its line break): an empty line
  // here is an empty value, not a leftover.
  const int64_t here = TellFile(st);
  if (here == 0) return;
  if (st.in.pos > 0) {
    if (st.in.data[st.in.pos - 1] == '\n') return;
  } else {
    if (!SeekFile(st, here - 1)) Fail(ErrTextString);
    if (ReadChar(st) == '\n') return;
  }
  int c;
  int64_t n = 0;
  const int64_t start = TellFile(st);
  while ((c = PeekChar(st)) == ' ' || c == '\t' || c == '\r') {
    ReadChar(st);
    n++;
  }
  if (c == '\n') {
    ReadChar(st);
    return;
  }
  // Blanks before it: a token of its own after a number, not the rest of a string cut at its
  // 63 characters.
  if (c == '#' && n > 0) {
    SkipRestOfLine(st);
    return;
  }
  if (n > 0 && !SeekFile(st, start)) Fail(ErrTextString);
}

// A string field, always NUL-terminated within CAPACITY bytes (0: the documented minimum of the
// form, 64 for text and 256 for binary). DEST may be null to skip the field.
void ReadFileString(FileState& st, char* dest, size_t capacity, bool lineStart) {
  if (st.form == FormText) {
    if (lineStart) SkipBlankLineEnd(st);
    std::string s;
    if (!ReadTextString(st, s)) Fail(ErrTextString);
    if (!dest) return;
    if (capacity == 0) capacity = 64;
    const size_t n = std::min(s.size(), capacity - 1);
    std::memcpy(dest, s.data(), n);
    dest[n] = '\0';
    return;
  }
  char raw[256];
  if (ReadBytes(st, raw, 256) != 256) Fail(ErrCodeWord);  // strings are never byte-reversed
  if (!dest) return;
  if (capacity == 0) capacity = 256;
  const size_t n = std::min<size_t>(256, capacity - 1);
  std::memcpy(dest, raw, n);
  dest[n] = '\0';
}

// Into a 32-bit int only what it can hold (as the block reads); in a text file the refusal
// names the line of the value just read.
int32_t NarrowInt(FileState& st, int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) {
    if (st.form == FormText) FailAtHere(st, ErrValueTooWide);
    Fail(ErrValueTooWide);
  }
  return (int32_t)v;
}

void StoreInt(FileState& st, const KmfArg& a, int64_t v) {
  if (a.kind == KmfArg::PInt64) *(int64_t*)a.p = v;
  else *(int32_t*)a.p = NarrowInt(st, v);
}

void StoreReal(const KmfArg& a, double v) {
  if (a.kind == KmfArg::PFloat) *(float*)a.p = (float)v;
  else *(double*)a.p = v;
}

bool IsIntPtr(const KmfArg& a) { return (a.kind == KmfArg::PInt32 || a.kind == KmfArg::PInt64) && a.p; }
bool IsRealPtr(const KmfArg& a) { return (a.kind == KmfArg::PFloat || a.kind == KmfArg::PDouble) && a.p; }

// Table mode: integers in ints[k], reals in reals[k], the reference through ref.
struct Table {
  int* ints;
  double* reals;
  int* ref;
};

Table TableArgs(const KmfArg* args, int count) {
  if (count != 3) Fail(ErrArguments);
  auto ptr = [&](int i, int kind) -> void* {
    if (args[i].kind != kind && args[i].kind != KmfArg::PAny) Fail(ErrArguments);
    return const_cast<void*>(args[i].p);
  };
  return Table{(int*)ptr(0, KmfArg::PInt32), (double*)ptr(1, KmfArg::PDouble), (int*)ptr(2, KmfArg::PInt32)};
}

bool IsReference(int code, const KeywordRecord& kw, size_t k) {
  return KmfKwdRefFlag[code] && k + 1 == kw.fields.size();
}

void CheckIntFits(const FileState& st, int64_t v) {
  if (st.version < 4 && (v < INT32_MIN || v > INT32_MAX)) Fail(ErrValueTooWide);
}

// Packs or prints one line; one of the two outputs is used, after the file's form.
struct LineOut {
  FileState& st;
  std::string text;
  std::vector<unsigned char> bin;
  explicit LineOut(FileState& s) : st(s) {}
  void Int(int64_t v) {
    CheckIntFits(st, v);
    if (st.form == FormText) {
      AppendInt(text, v);
      text += ' ';
    } else if (st.version == 4) {
      Bytes(&v, 8);
    } else {
      const int32_t w = (int32_t)v;
      Bytes(&w, 4);
    }
  }
  void Real(double v, bool callerFloat) {
    if (st.form == FormText) {
      if (callerFloat) AppendFloat(text, (float)v);
      else AppendDouble(text, v);
      text += ' ';
    } else if (st.realWidth == 32) {
      const float f = (float)v;
      Bytes(&f, 4);
    } else {
      Bytes(&v, 8);
    }
  }
  void String(const char* s) {
    if (st.form == FormText) {
      text.append(s, strnlen(s, 64));
    } else {
      char raw[256] = {0};
      std::memcpy(raw, s, strnlen(s, 256));
      Bytes(raw, 256);
    }
  }
  void Bytes(const void* p, size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    bin.insert(bin.end(), b, b + n);
  }
  void End() {
    if (st.form == FormText) {
      text += '\n';
      WriteText(st, text.data(), text.size());
    } else {
      FlushWriteBuffer(st, bin.data(), (int64_t)(bin.size() / 4));
    }
  }
};

int ReadLine(FileState& st, int code, const KmfArg* args, int count);

// One line. After KmfGotoKwd of the keyword its lines run on from block to block; the last line
// of a block is followed by the next keyword in a text file, and ends within the block's data
// in a binary one, or its values came from the keywords that follow (a count checked at 32-bit
// reals, read at 64).
int GetLin(FileState& st, int code, const KmfArg* args, int count) {
  const int c = code < 0 ? -code : code;
  const bool cursor = c >= 1 && c <= KmfMaxKwd && st.cursorCode == c;
  const KeywordRecord* kw = cursor ? &st.keywords[c] : nullptr;
  if (cursor) {
    while (st.cursorLeft == 0 && st.cursorBlock + 1 < kw->blocks.size()) {
      st.cursorBlock++;
      st.cursorLeft = kw->blocks[st.cursorBlock].lineCount;
      if (!SeekFile(st, kw->blocks[st.cursorBlock].dataPosition)) {
        SetFailureKeyword(c);
        Fail(ErrSeekNext);
      }
    }
  }
  const int64_t start = TellFile(st);
  const int result = ReadLine(st, code, args, count);
  if (!result || c < 1 || c > KmfMaxKwd) return result;
  if (st.form == FormBinary && st.mode == KmfRead) {
    // Without KmfGotoKwd of the keyword the line belongs to the block it starts in, if any.
    const DataBlock* block = cursor ? &kw->blocks[st.cursorBlock] : nullptr;
    if (!cursor)
      for (const DataBlock& b : st.keywords[c].blocks)
        if (start >= b.dataPosition && start < b.dataEnd) block = &b;
    if (block && block->dataEnd > 0 && TellFile(st) > block->dataEnd) {
      SetFailureKeyword(c);
      Fail(ErrCountRange);
    }
  }
  if (cursor && --st.cursorLeft == 0) {
    CheckTextBlockEnd(st, c);
    if (st.form == FormBinary) CheckBinaryBlockEnd(st, c, kw->blocks[st.cursorBlock], TellFile(st) - start);
  }
  return result;
}

int ReadLine(FileState& st, int code, const KmfArg* args, int count) {
  const bool table = code < 0;
  if (table) code = -code;
  if (code < 1 || code > KmfMaxKwd) return 0;
  if (st.mode != KmfRead) Fail(ErrWrongMode);
  SetFailureKeyword(code);
  const KeywordRecord& kw = st.keywords[code];

  if (table) {
    const Table t = TableArgs(args, count);
    for (size_t k = 0; k < kw.fields.size(); k++) {
      const char f = kw.fields[k];
      if (f == 'i') {
        const int64_t v = ReadFileInt(st);
        int* dest = IsReference(code, kw, k) ? t.ref : (t.ints ? t.ints + k : nullptr);
        if (!dest) Fail(ErrArguments);
        *dest = NarrowInt(st, v);
      } else if (f == 'r') {
        const double v = ReadFileReal(st);
        if (!t.reals) Fail(ErrArguments);
        t.reals[k] = v;
      } else if (f == 'c') {
        ReadFileString(st, nullptr, 0, k == 0);  // carried by no table; consumed to stay on the line
      }
    }
    return 1;
  }
  if (kw.kind == 0) return 1;

  if (kw.kind == KmfKwdSolution) {
    if (count != 1 || !IsRealPtr(args[0])) Fail(ErrArguments);
    for (int k = 0; k < kw.fieldCount; k++) {
      const double v = ReadFileReal(st);
      if (args[0].kind == KmfArg::PFloat) ((float*)args[0].p)[k] = (float)v;
      else ((double*)args[0].p)[k] = v;
    }
    return 1;
  }

  // Every argument is checked against its field before anything is read.
  int a = 0;
  for (char f : kw.fields) {
    if (f == 'n') continue;
    if (a >= count) Fail(ErrArguments);
    const KmfArg& arg = args[a++];
    const bool ok = (f == 'i') ? IsIntPtr(arg) : (f == 'r') ? IsRealPtr(arg)
                                                            : (arg.kind == KmfArg::PChar && arg.p);
    if (!ok) Fail(ErrArguments);
  }
  if (a != count) Fail(ErrArguments);
  a = 0;
  for (size_t k = 0; k < kw.fields.size(); k++) {
    const char f = kw.fields[k];
    if (f == 'i') StoreInt(st, args[a++], ReadFileInt(st));
    else if (f == 'r') StoreReal(args[a++], ReadFileReal(st));
    else if (f == 'c') {
      ReadFileString(st, (char*)args[a].p, args[a].size, k == 0);
      a++;
    }
  }
  return 1;
}

int SetLin(FileState& st, int code, const KmfArg* args, int count) {
  const bool table = code < 0;
  if (table) code = -code;
  if (code < 1 || code > KmfMaxKwd) return 0;
  if (st.mode != KmfWrite) Fail(ErrWrongMode);
  const KeywordRecord& kw = st.keywords[code];
  LineOut out(st);

  if (table) {
    const Table t = TableArgs(args, count);
    for (size_t k = 0; k < kw.fields.size(); k++) {
      const char f = kw.fields[k];
      if (f == 'i') {
        const int* src = IsReference(code, kw, k) ? t.ref : (t.ints ? t.ints + k : nullptr);
        if (!src) Fail(ErrArguments);
        out.Int(*src);
      } else if (f == 'r') {
        if (!t.reals) Fail(ErrArguments);
        out.Real(t.reals[k], st.realWidth == 32);
      } else if (f == 'c' && st.form == FormBinary) {
        out.String("");  // keeps the binary line at its declared size
      }
    }
    out.End();
    return 1;
  }
  if (kw.kind == 0) Fail(ErrArguments);  // lines are written after their KmfSetKwd

  if (kw.kind == KmfKwdSolution) {
    if (count != 1 || !IsRealPtr(args[0])) Fail(ErrArguments);
    const bool isFloat = args[0].kind == KmfArg::PFloat;
    for (int k = 0; k < kw.fieldCount; k++)
      out.Real(isFloat ? (double)((const float*)args[0].p)[k] : ((const double*)args[0].p)[k], isFloat);
    out.End();
    return 1;
  }

  int a = 0;
  for (char f : kw.fields) {
    if (f == 'n') continue;
    if (a >= count) Fail(ErrArguments);
    const KmfArg& arg = args[a++];
    const bool ok = (f == 'i') ? arg.kind == KmfArg::Int
                    : (f == 'r') ? (arg.kind == KmfArg::Real || arg.kind == KmfArg::Int)
                                 : (arg.kind == KmfArg::PChar && arg.p);
    if (!ok) Fail(ErrArguments);
  }
  if (a != count) Fail(ErrArguments);
  a = 0;
  for (char f : kw.fields) {
    if (f == 'n') continue;
    const KmfArg& arg = args[a++];
    if (f == 'i') out.Int(arg.i);
    else if (f == 'r') out.Real(arg.kind == KmfArg::Int ? (double)arg.i : arg.r, false);
    else out.String((const char*)arg.p);
  }
  out.End();
  return 1;
}

}  // namespace

void SkipLine(FileState& st, int code) {
  const KeywordRecord& kw = st.keywords[code];
  if (kw.kind == KmfKwdSolution) {
    for (int k = 0; k < kw.fieldCount; k++) ReadFileReal(st);
    return;
  }
  for (size_t k = 0; k < kw.fields.size(); k++) {
    const char f = kw.fields[k];
    if (f == 'i') ReadFileInt(st);
    else if (f == 'r') ReadFileReal(st);
    else if (f == 'c') ReadFileString(st, nullptr, 0, k == 0);
  }
}

}  // namespace kmf

using namespace kmf;

int64_t KmfStatKwd(KmfHandle handle, int code, int* typeCount, int* fieldCount, int* types,
                   int* degree, int* nodeCount) {
  if (!handle || code < 1 || code > KmfMaxKwd) return 0;
  const KeywordRecord& kw = StateOf(handle)->keywords[code];
  if (kw.lineCount == 0) return 0;
  if (kw.kind == KmfKwdSolution) {
    if (typeCount) *typeCount = kw.typeCount;
    if (fieldCount) *fieldCount = kw.fieldCount;
    if (types) std::copy(kw.types.begin(), kw.types.end(), types);
    if (IsHighOrderFormat(code)) {
      if (degree) *degree = kw.degree;
      if (nodeCount) *nodeCount = kw.nodeCount;
    }
  }
  return kw.lineCount;
}

int KmfHasKwd(KmfHandle handle, int code) {
  if (!handle || code < 1 || code > KmfMaxKwd) return 0;
  return StateOf(handle)->keywords[code].blocks.empty() ? 0 : 1;
}

int64_t KmfLineOfEntry(KmfHandle handle, int code, int64_t entry) {
  if (!handle || code < 1 || code > KmfMaxKwd) return 0;
  FileState& st = *StateOf(handle);
  if (st.form != FormText || st.mode != KmfRead) return 0;
  st.cursorCode = 0;
  return Guard<int64_t>(0, [&]() -> int64_t {
    int64_t blockFirst = 1;
    for (const DataBlock& block : st.keywords[code].blocks) {
      if (entry >= blockFirst && entry < blockFirst + block.lineCount) {
        if (!SeekFile(st, block.dataPosition)) return 0;
        for (int64_t k = blockFirst; k < entry; k++) SkipLine(st, code);
        return LineOfNextToken(st);
      }
      blockFirst += block.lineCount;
    }
    return 0;
  });
}

int KmfGotoKwd(KmfHandle handle, int code) {
  if (!handle || code < 1 || code > KmfMaxKwd) return 0;
  FileState& st = *StateOf(handle);
  const KeywordRecord& kw = st.keywords[code];
  st.cursorCode = 0;
  if (kw.lineCount == 0 || kw.blocks.empty()) return 0;
  if (!SeekFile(st, kw.blocks[0].dataPosition)) return 0;
  if (st.mode == KmfRead) {
    st.cursorCode = code;
    st.cursorBlock = 0;
    st.cursorLeft = kw.blocks[0].lineCount;
  }
  return 1;
}

int KmfGetLinArgs(KmfHandle handle, int code, const KmfArg* args, int count) {
  if (!handle) return 0;
  return Guard(0, [&] { return GetLin(*StateOf(handle), code, args, count); });
}

int KmfSetLinArgs(KmfHandle handle, int code, const KmfArg* args, int count) {
  if (!handle) return 0;
  return Guard(0, [&] { return SetLin(*StateOf(handle), code, args, count); });
}

int* KmfReadByteFlow(KmfHandle handle, int* byteCount) {
  if (!handle || !byteCount) return nullptr;
  FileState& st = *StateOf(handle);
  const int64_t n = KmfStatKwd(handle, KmfByteFlow);
  if (n <= 0 || n > INT32_MAX / 4) return nullptr;
  int* words = (int*)std::malloc((size_t)n * sizeof(int));
  if (!words) return nullptr;
  // The flow is read without byte reversal, its byte count included, as it was written.
  const int savedCodeWord = st.codeWord;
  st.codeWord = 1;
  int count = 0;
  bool ok = KmfGotoKwd(handle, KmfByteFlow) && KmfGetLin(handle, KmfByteFlow, &count);
  for (int64_t i = 0; ok && i < n; i++) ok = KmfGetLin(handle, KmfByteFlow, &words[i]);
  st.codeWord = savedCodeWord;
  // The count must describe the words that follow it: callers index the bytes by it.
  if (!ok || count < 0 || (int64_t)count > 4 * n || (int64_t)count <= 4 * (n - 1)) {
    std::free(words);
    return nullptr;
  }
  *byteCount = count;
  return words;
}

int KmfWriteByteFlow(KmfHandle handle, const char* bytes, int byteCount) {
  if (!handle || byteCount < 0 || (byteCount > 0 && !bytes)) return 0;
  const int words = byteCount / 4;
  const int rest = byteCount - 4 * words;
  if (!KmfSetKwd(handle, KmfByteFlow, words + (rest > 0 ? 1 : 0))) return 0;
  if (!KmfSetLin(handle, KmfByteFlow, byteCount)) return 0;
  for (int i = 0; i < words; i++) {
    int32_t w;
    std::memcpy(&w, bytes + 4 * i, 4);
    if (!KmfSetLin(handle, KmfByteFlow, w)) return 0;
  }
  if (rest > 0) {
    uint32_t w = 0;
    for (int j = 0; j < rest; j++) w |= (uint32_t)(unsigned char)bytes[4 * words + j] << (8 * j);
    if (!KmfSetLin(handle, KmfByteFlow, (int32_t)w)) return 0;
  }
  return 1;
}

int KmfGetFloatPrecision(KmfHandle handle) {
  if (!handle) return 0;
  FileState& st = *StateOf(handle);
  if (st.mode == KmfRead && KmfStatKwd(handle, KmfFloatingPointPrecision) &&
      KmfGotoKwd(handle, KmfFloatingPointPrecision)) {
    int width = 0;
    if (KmfGetLin(handle, KmfFloatingPointPrecision, &width) && (width == 32 || width == 64))
      st.realWidth = width;
  }
  return st.realWidth;
}

void KmfSetFloatPrecision(KmfHandle handle, int width) {
  if (!handle || (width != 32 && width != 64)) return;
  FileState& st = *StateOf(handle);
  if (st.mode != KmfWrite) return;
  st.realWidth = width;
  if (KmfSetKwd(handle, KmfFloatingPointPrecision, 1)) KmfSetLin(handle, KmfFloatingPointPrecision, width);
}
