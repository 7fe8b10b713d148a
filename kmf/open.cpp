// Opening a file (header checks and the scan that registers every keyword), starting a keyword
// in a file being written, and closing.
#include "kmf/state.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kmf {

// Reads the same line that KmfGetLin would read and throws it away (lines.cpp).
void SkipLine(FileState& st, int code);

namespace {

// The form follows from the file's own name, the last component of its path: a file out.solb
// in a folder x.mesh.d/ is binary.
int FormOfName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  if (std::strstr(name, ".meshb")) return FormBinary;
  if (std::strstr(name, ".mesh")) return FormText;
  if (std::strstr(name, ".solb")) return FormBinary;
  if (std::strstr(name, ".sol")) return FormText;
  return 0;
}

void FillKindSizes(FileState& st) {
  const int d = st.dimension;
  st.kindSizes[1] = 1;
  st.kindSizes[2] = d;
  st.kindSizes[3] = d * (d + 1) / 2;
  st.kindSizes[4] = d * d;
}

int64_t GetFileSize(FileState& st) {
  const int64_t here = TellFile(st);
  if (fseeko(st.file, 0, SEEK_END) != 0) Fail(ErrSeekEnd);
  const int64_t size = (int64_t)ftello(st.file);
  // The input buffer is emptied so that the stream position and the buffer agree again.
  st.in.start = here;
  st.in.pos = st.in.len = 0;
  st.in.eof = false;
  if (size < 0 || fseeko(st.file, (off_t)here, SEEK_SET) != 0) Fail(ErrSeekBack);
  return size;
}

int32_t ReadHeaderInt(FileState& st) {
  if (st.form == FormBinary) {
    int32_t v;
    ReadWord32(st, &v);
    return v;
  }
  int64_t v;
  if (!ReadTextInt(st, &v)) FailTextNumber(st, false);
  if (v < INT32_MIN || v > INT32_MAX) Fail(ErrHeaderRange);
  return (int32_t)v;
}

void ReadKeywordHeader(FileState& st, int code, int64_t next) {
  KeywordRecord& kw = st.keywords[code];
  const int kind = KeywordKind(code);
  const bool again = kw.seen;
  kw.seen = true;
  if (again) {
    // A keyword met again adds a block to its lines when they form a list. One that carries no
    // data ("End") changes nothing; any other would stand for two values of one thing (two
    // dimensions, two sets of vertices, two headers of one field), of which none can be chosen.
    if (KmfKwdFmt[code][2][0] == '\0') return;
    if (!JoinsBlocks(code)) Fail(ErrRepeatedKeyword);
  }
  int64_t count = 1;
  if (kind != KmfKwdInfo) {
    if (st.form == FormBinary) {
      if (st.version == 4) {
        ReadWord64(st, &count);
      } else {
        int32_t c;
        ReadWord32(st, &c);
        count = c;
      }
    } else if (!ReadTextInt(st, &count)) {
      FailTextNumber(st, false);
    }
  }
  if (count < 0) Fail(ErrCountRange);

  if (!again) {
    kw.types.clear();
    kw.typeCount = 0;
    kw.degree = 0;
    kw.nodeCount = 0;
    if (IsSolutionFormat(code)) {
      const int typeCount = ReadHeaderInt(st);
      if (typeCount < 0 || typeCount > KmfMaxTypes) Fail(ErrHeaderRange);
      kw.typeCount = typeCount;
      kw.types.resize((size_t)typeCount);
      for (int i = 0; i < typeCount; i++) kw.types[(size_t)i] = ReadHeaderInt(st);
      if (IsHighOrderFormat(code)) {
        kw.degree = ReadHeaderInt(st);
        kw.nodeCount = ReadHeaderInt(st);
        if (kw.nodeCount < 0) Fail(ErrHeaderRange);
      } else {
        kw.nodeCount = 1;
      }
    }
    ExpandKeywordFormat(st, code);
  }
  DataBlock block;
  block.lineCount = count;
  block.dataPosition = TellFile(st);

  // No count may promise more data than the file still holds: callers size their arrays by it.
  const int64_t left = st.fileSize - block.dataPosition;
  if (st.form == FormBinary) {
    // The data end before the next keyword when there is one (at once for a block without
    // data), else before the end of the file.
    const int64_t room = (next >= block.dataPosition) ? next - block.dataPosition : left;
    block.dataEnd = block.dataPosition + room;
    // Reals are counted at 32 bits: a "FloatingPointPrecision" keyword may narrow them, and the
    // reader decides whether to apply it only after opening.
    int64_t lineBytes = 0;
    for (char c : kw.fields) lineBytes += (c == 'c') ? 256 : (c == 'i' && st.version == 4) ? 8 : (c == 'n') ? 0 : 4;
    if (lineBytes > 0 && count > room / lineBytes) Fail(ErrCountRange);
  } else {
    int64_t valueFields = 0;  // each of them takes at least one character
    for (char c : kw.fields) valueFields += (c != 'n');
    if (valueFields > 0 && count > left / valueFields) Fail(ErrCountRange);
  }
  // A block without lines is read by no call: what stands in the place of its data is checked
  // here, as the reads check the end of the others.
  if (count == 0) {
    if (st.form == FormBinary) CheckBinaryBlockEnd(st, code, block, 1);
    else CheckTextBlockEnd(st, code);
  }
  // Each block holds at most the file's size in lines, so their sum cannot overflow.
  kw.lineCount += count;
  kw.blocks.push_back(block);
}

// The header of keyword CODE, the keyword named in the failure when it is damaged.
void ReadHeaderOf(FileState& st, int code, int64_t next) {
  try {
    ReadKeywordHeader(st, code, next);
  } catch (const Failure&) {
    SetFailureKeyword(code);
    throw;
  }
}

void ScanBinary(FileState& st) {
  int64_t previous = -1;
  for (;;) {
    int32_t code;
    ReadWord32(st, &code);
    const int64_t next = ReadPosition(st);
    // A damaged position is named after the keyword whose header holds it (a truncated file
    // fails here, on its last keyword).
    auto failAt = [&](int failure) {
      if (code >= 1 && code <= KmfMaxKwd) SetFailureKeyword(code);
      Fail(failure);
    };
    if (next > st.fileSize || next < 0) failAt(ErrPositionBeyondEnd);
    if (next != 0 && next <= previous) failAt(ErrPositionNotIncreasing);
    previous = next;
    if (code >= 1 && code <= KmfMaxKwd) ReadHeaderOf(st, code, next);
    if (next != 0 && !SeekFile(st, next)) failAt(ErrSeekNext);
    if (next == 0 || code == KmfEnd) break;
  }
}

bool HasStringField(const KeywordRecord& kw) { return kw.fields.find('c') != std::string::npos; }

// Character classes of the scan: white space, the first character of a name ("#" or a letter),
// any other.
enum ScanClass : unsigned char { ScanOther, ScanSpace, ScanName };

struct ScanClasses {
  unsigned char of[256];
  ScanClasses() : of() {
    for (int c = 0; c < 256; c++)
      of[c] = IsTextSpace((unsigned char)c) ? ScanSpace
              : (c == '#' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) ? ScanName
                                                                               : ScanOther;
  }
};
const ScanClasses kScanClasses;

// Moves the input to the next token that starts with a letter or "#"; false at the end of the
// file. Tokens are at most 100 characters, so a longer run of characters is several tokens.
// Every other token (all the numbers) is passed over in the buffer without being copied.
bool NextNameToken(FileState& st) {
  InputBuffer& in = st.in;
  const unsigned char* cls = kScanClasses.of;
  for (;;) {
    if (Available(st, 101) == 0) return false;  // refills, keeping the unread characters
    const char* base = in.data.get();
    const char* p = base + in.pos;
    const char* end = base + in.len;
    const char* safe = in.eof ? end : end - 100;  // a whole token starting before it is in the buffer
#ifdef __SSE2__
    // From a white-space character on, sixteen characters at a time: a name token starts at a
    // letter or "#" behind white space, as long as no run of non-space characters is longer
    // than a token (the loop below splits those). The vector part stops at the start of the
    // run it is in, where the loop below takes over.
    if (p < safe && cls[(unsigned char)*p] == ScanSpace) {
      const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), four = _mm_set1_epi8(4);
      const __m128i hash = _mm_set1_epi8('#'), lower = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a');
      const __m128i twentyFive = _mm_set1_epi8(25), zero = _mm_setzero_si128();
      const char* lastSpace = p;
      const char* q = p + 1;
      bool found = false;
      for (; safe - q >= 16; q += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q - 1));
        // tab to carriage return: c - '\t' at most 4 as an unsigned byte
        const __m128i spaceV = _mm_or_si128(
            _mm_cmpeq_epi8(v, blank), _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(v, tab), four), zero));
        const __m128i spaceB = _mm_or_si128(
            _mm_cmpeq_epi8(before, blank), _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(before, tab), four), zero));
        // a letter: (c | 0x20) - 'a' at most 25 as an unsigned byte
        const __m128i name = _mm_or_si128(
            _mm_cmpeq_epi8(v, hash),
            _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(_mm_or_si128(v, lower), a), twentyFive), zero));
        const unsigned starts = (unsigned)_mm_movemask_epi8(_mm_and_si128(name, spaceB));
        const unsigned spaces = (unsigned)_mm_movemask_epi8(spaceV);
        // The run going on at q ends at the chunk's first white space: it must fit in a token.
        if (q + (spaces ? __builtin_ctz(spaces) : 16) - lastSpace - 1 > 100) break;
        if (starts) {
          q += __builtin_ctz(starts);
          found = true;
          break;
        }
        if (spaces) lastSpace = q + 31 - __builtin_clz(spaces);
      }
      p = found ? q : lastSpace + 1;
      if (found) {
        in.pos = (size_t)(p - base);
        return true;
      }
    }
#endif
    while (p < safe) {
      const unsigned char c = cls[(unsigned char)*p];
      if (c == ScanSpace) {
        p++;
        continue;
      }
      if (c == ScanName) {
        in.pos = (size_t)(p - base);
        return true;
      }
      const char* stop = end - p > 100 ? p + 100 : end;
      for (p++; p < stop && cls[(unsigned char)*p] != ScanSpace;) p++;
    }
    in.pos = (size_t)(p - base);
    if (in.eof && in.pos >= in.len) return false;
  }
}

void ScanText(FileState& st) {
  std::string token;
  while (NextNameToken(st)) {
    if (st.in.data[st.in.pos] == '#') {
      SkipRestOfLine(st);
      continue;
    }
    ReadToken(st, token);
    for (int code = 1; code <= KmfMaxKwd; code++) {
      if (token != KmfKwdFmt[code][0]) continue;
      const size_t blocks = st.keywords[code].blocks.size();
      ReadHeaderOf(st, code, 0);
      const KeywordRecord& kw = st.keywords[code];
      if (HasStringField(kw) && kw.blocks.size() > blocks) {
        // Walk the lines of the block just met so that a string value that happens to be a
        // keyword name (a field called "Vertices" in "ReferenceStrings") is not taken for a
        // keyword. A damaged keyword stops the walk; reading it later reports the damage.
        try {
          for (int64_t l = 0; l < kw.blocks.back().lineCount; l++) SkipLine(st, code);
        } catch (const Failure&) {
        }
      }
      break;
    }
  }
}

void ScanKeywords(FileState& st) {
  if (st.form == FormBinary) ScanBinary(st);
  else ScanText(st);
}

void CloseStream(FileState& st) {
  if (st.file) std::fclose(st.file);
  st.file = nullptr;
  if (!st.tempName.empty()) unlink(st.tempName.c_str());
}

// Mode of a new file as open() would give it: 0666 less the process umask.
mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return (mode_t)(0666 & ~mask);
}

void OpenForReading(FileState& st, int* version, int* dimension) {
  // Only regular files are read: a FIFO would block the open (hence O_NONBLOCK) and a device
  // such as /dev/zero would feed the scan without end.
  const int openFailure = st.form == FormBinary ? ErrOpenBinary : ErrOpenText;
  const int fd = open(st.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetFailureErrno(errno);
    Fail(openFailure);
  }
  struct stat sb;
  if (fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    close(fd);
    Fail(ErrNotRegular);
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  st.file = fdopen(fd, "rb");
  if (!st.file) {
    SetFailureErrno(errno);
    close(fd);
    Fail(openFailure);
  }
  std::setvbuf(st.file, nullptr, _IONBF, 0);  // the library buffers input itself
  st.fileSize = (int64_t)sb.st_size;  // sizes the input buffer
  if (st.form == FormBinary) {
    int32_t word;
    if (ReadBytes(st, &word, 4) != 4) Fail(ErrCodeWord);
    st.codeWord = word;
    int32_t swapped = word;
    SwapBytes(&swapped, 4);
    if (word != 1 && swapped != 1) Fail(ErrBadCodeWord);
    int32_t v;
    ReadWord32(st, &v);
    if (v < 1 || v > 4) Fail(ErrBinaryVersion);
    st.version = v;
    int32_t code;
    ReadWord32(st, &code);
    if (code != KmfDimension) Fail(ErrFirstNotDimension);
    ReadPosition(st);  // not followed: the first keyword starts right after the dimension
    int32_t d;
    ReadWord32(st, &d);
    st.dimension = d;
  } else {
    std::string token;
    do {
      if (!ReadToken(st, token)) Fail(ErrNoVersionKwd);
    } while (token != "MeshVersionFormatted");
    int64_t v;
    if (!ReadTextInt(st, &v)) FailTextNumber(st, false);
    if (v < 1 || v > 4) Fail(ErrTextVersion);
    st.version = (int)v;
    do {
      if (!ReadToken(st, token)) Fail(ErrNoDimensionKwd);
    } while (token != "Dimension");
    int64_t d;
    if (!ReadTextInt(st, &d)) FailTextNumber(st, false);
    st.dimension = (d == 2 || d == 3) ? (int)d : 0;
  }
  if (st.dimension != 2 && st.dimension != 3) Fail(ErrDimension);
  // The header's keywords are met: the scan refuses them a second time. A binary file states
  // its version in a plain word, not under the keyword.
  st.keywords[KmfDimension].seen = true;
  if (st.form == FormText) st.keywords[KmfMeshVersionFormatted].seen = true;
  if (version) *version = st.version;
  if (dimension) *dimension = st.dimension;
  st.realWidth = (st.version == 1) ? 32 : 64;
  FillKindSizes(st);
  st.fileSize = GetFileSize(st);
  ScanKeywords(st);
}

int SetKwdImpl(FileState& st, int code, int64_t lineCount, int typeCount, const int* types,
               int degree, int nodeCount);

void OpenForWriting(FileState& st, int version, int dimension, bool inPlace) {
  st.codeWord = 1;
  if (version < 1 || version > 4) Fail(ErrNewVersion);
  if (dimension != 2 && dimension != 3) Fail(ErrNewDimension);
  st.version = version;
  st.dimension = dimension;
  st.realWidth = (version == 1) ? 32 : 64;
  FillKindSizes(st);

  // Written under a temporary name beside the target, renamed over it by a successful close;
  // or the caller's own temporary, written as it is.
  const int createFailure = (st.form == FormBinary) ? ErrCreateBinary : ErrCreateText;
  if (inPlace) {
    st.file = std::fopen(st.name.c_str(), "wb");
    if (!st.file) {
      SetFailureErrno(errno);
      Fail(createFailure);
    }
  } else {
    std::string pattern = st.name + ".XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      SetFailureErrno(errno);
      Fail(createFailure);
    }
    st.tempName = pattern;
    fchmod(fd, NewFileMode());
    st.file = fdopen(fd, "wb");
    if (!st.file) {
      close(fd);
      Fail(createFailure);
    }
  }
  std::setvbuf(st.file, nullptr, _IOFBF, 1 << 20);
  st.writeBuffer.reserve(11000);
  if (st.form == FormText) {
    std::string head = "MeshVersionFormatted ";
    AppendInt(head, version);
    head += "\n\nDimension ";
    AppendInt(head, dimension);
    head += "\n";
    WriteText(st, head.data(), head.size());
  } else {
    const int32_t one = 1, v = version, d = dimension;
    WriteWord32(st, &one);
    WriteWord32(st, &v);
    SetKwdImpl(st, KmfDimension, 1, 0, nullptr, 0, 0);
    WriteWord32(st, &d);
  }
}

int SetKwdImpl(FileState& st, int code, int64_t lineCount, int typeCount, const int* types,
               int degree, int nodeCount) {
  FlushWriteBuffer(st, nullptr, 0);
  if (code < 1 || code > KmfMaxKwd) return 0;
  if (st.mode != KmfWrite) Fail(ErrWrongMode);
  KeywordRecord& kw = st.keywords[code];
  const int kind = KeywordKind(code);
  if (kind != KmfKwdInfo) {
    if (lineCount < 0) Fail(ErrCountRange);
    if (st.version < 4 && lineCount > INT32_MAX) Fail(ErrValueTooWide);
  }
  kw.types.clear();
  kw.typeCount = 0;
  kw.degree = 0;
  kw.nodeCount = 0;
  if (IsSolutionFormat(code)) {
    if (typeCount < 0 || typeCount > KmfMaxTypes) Fail(ErrHeaderRange);
    if (typeCount > 0 && !types) Fail(ErrArguments);
    kw.typeCount = typeCount;
    kw.types.assign(types, types + typeCount);
    if (IsHighOrderFormat(code)) {
      if (nodeCount < 0) Fail(ErrHeaderRange);
      kw.degree = degree;
      kw.nodeCount = nodeCount;
    } else {
      kw.nodeCount = 1;
    }
  }
  ExpandKeywordFormat(st, code);
  kw.lineCount = (kind == KmfKwdInfo) ? 1 : lineCount;

  if (st.form == FormBinary && st.lastPositionWord != 0) {
    // Back-patch: the previous keyword's position word points at the one starting here.
    const int64_t here = TellFile(st);
    // A seek flushes what stdio holds: a write refused there (a full disk, a file-size limit)
    // fails the keyword with the system's reason.
    if (here < 0 || !SeekFile(st, st.lastPositionWord)) FailWrite(ErrFlush);
    WritePosition(st, here);
    if (!SeekFile(st, here)) FailWrite(ErrFlush);
  }

  if (st.form == FormText) {
    std::string head = "\n";
    head += KmfKwdFmt[code][0];
    head += "\n";
    if (kind != KmfKwdInfo) {
      AppendInt(head, kw.lineCount);
      head += "\n";
    }
    if (kind == KmfKwdSolution) {
      AppendInt(head, kw.typeCount);
      head += " ";
      for (int t : kw.types) {
        AppendInt(head, (t >= 1 && t <= 4) ? t : 1);
        head += " ";
      }
      head += "\n";
      if (IsHighOrderFormat(code)) {
        AppendInt(head, kw.degree);
        head += " ";
        AppendInt(head, kw.nodeCount);
        head += "\n";
      }
    }
    WriteText(st, head.data(), head.size());
  } else {
    const int32_t c = code;
    WriteWord32(st, &c);
    st.lastPositionWord = TellFile(st);
    WritePosition(st, 0);
    if (kind != KmfKwdInfo) {
      if (st.version == 4) {
        WriteWord64(st, &kw.lineCount);
      } else {
        const int32_t n = (int32_t)kw.lineCount;
        WriteWord32(st, &n);
      }
    }
    if (kind == KmfKwdSolution) {
      const int32_t n = kw.typeCount;
      WriteWord32(st, &n);
      for (int t : kw.types) {
        const int32_t k = (t >= 1 && t <= 4) ? t : 1;
        WriteWord32(st, &k);
      }
      if (IsHighOrderFormat(code)) {
        const int32_t d = kw.degree, n2 = kw.nodeCount;
        WriteWord32(st, &d);
        WriteWord32(st, &n2);
      }
    }
  }
  kw.blocks.assign(1, DataBlock{kw.lineCount, TellFile(st), 0});
  return 1;
}

KmfHandle Open(const char* name, int mode, int* versionOut, int* dimensionOut, int version,
               int dimension) {
  if (!name || (mode != KmfRead && mode != KmfWrite && mode != KmfWriteInPlace)) return 0;
  ClearFailureContext();
  FileState* st = new (std::nothrow) FileState();
  if (!st) return 0;
  try {
    if (std::strlen(name) + 7 >= 1024) Fail(ErrNameLength);
    st->name = name;
    st->mode = mode == KmfWriteInPlace ? KmfWrite : mode;
    st->form = FormOfName(name);
    if (!st->form) Fail(ErrNameSuffix);
    if (mode == KmfRead) OpenForReading(*st, versionOut, dimensionOut);
    else OpenForWriting(*st, version, dimension, mode == KmfWriteInPlace);
    SetLastFailure(0);
    return reinterpret_cast<KmfHandle>(st);
  } catch (const Failure& f) {
    SetLastFailure(f.code);
  } catch (const std::bad_alloc&) {
    SetLastFailure(ErrBlockAlloc1);
  }
  CloseStream(*st);
  delete st;
  return 0;
}

}  // namespace

}  // namespace kmf

using namespace kmf;

KmfHandle KmfOpenMesh(const char* name, int mode, int* version, int* dimension) {
  if (mode != KmfRead) return 0;
  return Open(name, mode, version, dimension, 0, 0);
}

int KmfIsTextName(const char* name) { return name && kmf::FormOfName(name) == kmf::FormText ? 1 : 0; }

KmfHandle KmfOpenMesh(const char* name, int mode, int version, int dimension) {
  if (mode != KmfWrite && mode != KmfWriteInPlace) return 0;
  return Open(name, mode, nullptr, nullptr, version, dimension);
}

int KmfSetKwd(KmfHandle handle, int code, int64_t lineCount, int typeCount, const int* types,
              int degree, int nodeCount) {
  if (!handle) return 0;
  FileState& st = *StateOf(handle);
  return Guard(0, [&] { return SetKwdImpl(st, code, lineCount, typeCount, types, degree, nodeCount); });
}

int KmfCloseMesh(KmfHandle handle) {
  if (!handle) return 0;
  FileState* st = StateOf(handle);
  int ok = 1;
  if (st->mode == KmfWrite) {
    ok = Guard(0, [&] {
      FlushWriteBuffer(*st, nullptr, 0);
      if (st->form == FormText) {
        WriteTextString(*st, "\nEnd\n");
        return 1;
      }
      return SetKwdImpl(*st, KmfEnd, 0, 0, nullptr, 0, 0);
    });
    // Both forms are checked: a full disk often shows only when the last bytes are flushed.
    const int failure = LastFailure();
    int error = 0;
    if (std::fflush(st->file) != 0 || std::ferror(st->file)) ok = 0, error = errno;
    if (std::fclose(st->file) != 0) ok = 0, error = error ? error : errno;
    st->file = nullptr;
    if (ok && !st->tempName.empty() && std::rename(st->tempName.c_str(), st->name.c_str()) != 0)
      ok = 0, error = errno;
    if (!ok) {
      SetLastFailure(failure ? failure : ErrFlush);
      if (error) SetFailureErrno(error);
    }
    if (!ok && !st->tempName.empty()) unlink(st->tempName.c_str());
    st->tempName.clear();
  } else {
    std::fclose(st->file);
    st->file = nullptr;
  }
  delete st;
  return ok;
}
