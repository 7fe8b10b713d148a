// Kmf: reading and writing the mesh-file format (text .mesh/.sol, binary .meshb/.solb,
// versions 1 to 4), keyword by keyword, line by line or by blocks of lines.
//
// Every routine returns 1, a handle, a count or a pointer on success and 0 or null on failure;
// nothing throws out of the library. A handle is used by one thread at a time.
//
// Width rule: the caller's storage width is always the width of the caller's own type, never the
// file's. The line and block entry points are variadic templates that record the type of every
// argument, so an int* receives a 32-bit int and an int64_t* a 64-bit integer whatever the
// version of the file, a float* a float and a double* a double whatever the file's real width.
// Values are converted between the file's width and the caller's on the way; a file integer
// that the caller's 32-bit int cannot hold fails the call instead of being narrowed.
#ifndef KMF_KMF_H
#define KMF_KMF_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// Opaque handle of an open file; 0 means "could not be opened".
typedef int64_t KmfHandle;

// Keyword codes: the row of each keyword in the keyword table (1 to 227 are usable in files).
enum KmfKeywordCodes {
#define KMF_KWD(code, name, count, format, ref) Kmf##name = code,
#define KMF_RESERVED(code)
#include "kmf/keywords.def"
#undef KMF_KWD
#undef KMF_RESERVED
  KmfMaxKwd = 227
};

// Kinds of keyword (derived from the table row).
enum { KmfKwdInfo = 1, KmfKwdRegular = 2, KmfKwdSolution = 3 };

// Solution kinds of a solution keyword's type list.
enum KmfSolutionKind { KmfSca = 1, KmfVec = 2, KmfSymMat = 3, KmfMat = 4 };

// Field types with which a caller describes its arrays to KmfGetBlock and KmfSetBlock.
// 1 to 4: that many reals of the solution kind (1, dim, dim*(dim+1)/2, dim*dim), stored as
// floats when the caller passes float pointers, as doubles when it passes double pointers, and
// as doubles through argument tables or untyped pointers; never after the file's version.
// 12 to 15: vectors of 8 to 11 with a caller-given count. 100: the groups come as four tables.
enum KmfFieldType {
  KmfFieldSca = 1, KmfFieldVec = 2, KmfFieldSymMat = 3, KmfFieldMat = 4,
  KmfFloat = 8, KmfDouble = 9, KmfInt = 10, KmfLong = 11,
  KmfFloatVec = 12, KmfDoubleVec = 13, KmfIntVec = 14, KmfLongVec = 15,
  KmfArgTab = 100
};

enum { KmfRead = 1, KmfWrite = 2, KmfWriteInPlace = 3 };
enum { KmfMaxTypes = 1000, KmfMaxFields = 9000, KmfMaxPolygonSize = 257 };

// The keyword table: name, count marker ("i" or empty), field format. Row = code.
extern const char* const KmfKwdFmt[228][3];
// 1 for the keywords whose last integer field is the entity's reference.
extern const unsigned char KmfKwdRefFlag[228];

// ---------------------------------------------------------------------------------------------
// Open, close, start a keyword.

// Opens NAME for reading (mode KmfRead): receives the file's version and dimension. Only a
// regular file is opened (a FIFO, a device or a directory is refused at once).
// The form (text or binary) follows from the name (".meshb", ".mesh", ".solb", ".sol", tested
// in this order anywhere in the file's own name, the part after the last '/': the folders do
// not count). Every keyword of the file is registered on opening. A
// keyword may stand more than once (one block per cell set, as meshio writes): the lines of an
// element or list keyword are then those of all its blocks in file order, and its line count
// their sum; any other keyword met twice (the vertices, the dimension, a field's header, an
// info keyword, an ordering, the polygon headers and lists) fails the open, naming it.
KmfHandle KmfOpenMesh(const char* name, int mode, int* version, int* dimension);
// Creates NAME for writing (mode KmfWrite) with a version 1-4 and a dimension 2 or 3. The file
// is written under a temporary name in the same directory and replaces NAME only when
// KmfCloseMesh succeeds, so a failed write never destroys an existing file.
// Mode KmfWriteInPlace writes NAME itself, with no temporary of the library's own: for a
// caller that already writes under a temporary name it made and puts in place (a file it
// removes when the write fails).
KmfHandle KmfOpenMesh(const char* name, int mode, int version, int dimension);
// 1 when NAME gives the text form (".mesh" or ".sol" without a "b", by the rule above), 0 for
// the binary form or a name of neither.
int KmfIsTextName(const char* name);

// Why the last call of this thread failed, as one line without a line break: the cause, the
// system's reason when a system call failed, and the keyword when one was being read, e.g.
// "a line count is negative or larger than the data the file holds (keyword Triangles)".
// "" after a call that succeeded. The text stays valid until the next call of the thread.
const char* KmfErrorText();
// The errno of the system call behind the last failure of this thread (a write refused for a
// file-size limit gives EFBIG, a full disk ENOSPC); 0 after a success or a failure of no call.
int KmfErrorNumber();

// Ends the file (writes "End" when writing) and releases the handle in any case.
// 1 on success, 0 when the file could not be completed, closed or renamed into place.
int KmfCloseMesh(KmfHandle handle);

// Starts keyword CODE with LINECOUNT lines in a file being written. A solution keyword takes
// its type count and kinds, an "hr" keyword also its degree and node count. Info keywords
// always get one line. 0 when the code lies outside 1-227, a value does not fit the version
// (line count above 2^31-1 in versions 1-3) or writing fails.
int KmfSetKwd(KmfHandle handle, int code, int64_t lineCount, int typeCount = 0,
              const int* types = nullptr, int degree = 0, int nodeCount = 0);

// ---------------------------------------------------------------------------------------------
// Keywords and lines.

// Line count of keyword CODE, all its blocks together (0 when absent or outside 1-227; nothing
// written then). For a
// solution keyword the type count, the field count of a line (all nodes together) and the kinds
// (room for KmfMaxTypes ints); for an "hr" keyword also degree and node count. Null pointers
// are skipped.
int64_t KmfStatKwd(KmfHandle handle, int code, int* typeCount = nullptr, int* fieldCount = nullptr,
                   int* types = nullptr, int* degree = nullptr, int* nodeCount = nullptr);

// 1 when the file holds keyword CODE, also with a line count of 0 (a field keyword of no line,
// which KmfStatKwd cannot tell from an absent one); 0 otherwise.
int KmfHasKwd(KmfHandle handle, int code);

// Text files: the line of the file (from 1) on which line ENTRY (from 1, across the blocks) of
// keyword CODE begins, for messages that name a line of the file; the lines before it are read
// again. 0 for a binary file, an entry the keyword does not hold or lines that cannot be read.
// The lines of KmfGetLin do not go on from here: KmfGotoKwd starts them again.
int64_t KmfLineOfEntry(KmfHandle handle, int code, int64_t entry);

// Positions the file at the first line of keyword CODE. 1, or 0 when absent or the seek fails.
// The KmfGetLin calls of the keyword that follow go on from one of its blocks to the next.
int KmfGotoKwd(KmfHandle handle, int code);

// Type-carrying argument of the line and block routines (built by the templates below).
struct KmfArg {
  enum Kind {
    None, Int, Real, Str,                    // values (KmfSetLin)
    PInt32, PInt64, PFloat, PDouble, PChar,  // typed pointers
    PAny                                     // pointer of another or unknown type
  };
  int kind;
  int64_t i;
  double r;
  const void* p;
  size_t size;  // capacity in bytes of a character array, 0 when unknown
};

namespace kmf_detail {
template <typename E>
constexpr int PointerKind() {
  if constexpr (std::is_same_v<E, char>) return KmfArg::PChar;
  else if constexpr (std::is_same_v<E, float>) return KmfArg::PFloat;
  else if constexpr (std::is_same_v<E, double>) return KmfArg::PDouble;
  else if constexpr (std::is_integral_v<E>)
    return sizeof(E) == 4 ? KmfArg::PInt32 : sizeof(E) == 8 ? KmfArg::PInt64 : KmfArg::PAny;
  else return KmfArg::PAny;
}

template <typename T>
KmfArg MakeArg(T&& value) {
  using U = std::remove_cv_t<std::remove_reference_t<T>>;
  KmfArg a{KmfArg::None, 0, 0.0, nullptr, 0};
  if constexpr (std::is_array_v<U>) {
    using E = std::remove_cv_t<std::remove_extent_t<U>>;
    a.p = &value[0];
    if constexpr (std::is_same_v<E, char>) {
      a.kind = KmfArg::PChar;
      a.size = sizeof(U);
    } else {
      a.kind = PointerKind<E>();
    }
  } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
    a.kind = KmfArg::PAny;
  } else if constexpr (std::is_pointer_v<U>) {
    using E = std::remove_cv_t<std::remove_pointer_t<U>>;
    a.p = (const void*)value;
    a.kind = PointerKind<E>();
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    a.kind = KmfArg::Int;
    a.i = (int64_t)value;
  } else if constexpr (std::is_floating_point_v<U>) {
    a.kind = KmfArg::Real;
    a.r = (double)value;
  } else {
    static_assert(std::is_pointer_v<U>, "unsupported argument type for a Kmf line or block call");
  }
  return a;
}
}  // namespace kmf_detail

// The non-template forms behind the templates (also used by the Fortran-callable routines).
int KmfGetLinArgs(KmfHandle handle, int code, const KmfArg* args, int count);
int KmfSetLinArgs(KmfHandle handle, int code, const KmfArg* args, int count);

// Reads the next line of keyword CODE at the current position: one pointer per field of the
// keyword's expanded format ("i": int* or int64_t*, "r": float* or double*, "c": a character
// array, filled NUL-terminated up to its size, 256 bytes when only a char* is given; "n": no
// argument); a solution keyword takes one float* or double* to its field-count values.
// Table mode: a negative CODE takes (int* ints, double* reals, int* reference) instead.
// A keyword the file does not hold reads nothing and returns 1. In the text form an integer
// field may be written as a whole real (1.0); one that is not whole fails the call, and so does
// a number after the last line of a block (lines holding more values than the keyword takes);
// in the binary form, data that run on past the last line of a block. A block of no line with
// such data fails the open. The cause, with the line of a text file, is in KmfErrorText.
template <typename... A>
int KmfGetLin(KmfHandle handle, int code, A&&... args) {
  const KmfArg list[] = {kmf_detail::MakeArg(std::forward<A>(args))..., KmfArg{}};
  return KmfGetLinArgs(handle, code, list, (int)sizeof...(A));
}

// Writes the next line of keyword CODE: one value per field (integers of any integral type,
// reals as any floating type, strings as C strings); a solution keyword takes one float* or
// double* to its values; a negative CODE is table mode as for KmfGetLin. An integer that does
// not fit the file's integer width is refused, not written wrong.
template <typename... A>
int KmfSetLin(KmfHandle handle, int code, A&&... args) {
  const KmfArg list[] = {kmf_detail::MakeArg(std::forward<A>(args))..., KmfArg{}};
  return KmfSetLinArgs(handle, code, list, (int)sizeof...(A));
}

// Byte flows under "ByteFlow": a malloc'ed array of 32-bit words holding the bytes (freed by
// the caller) with the byte count in *byteCount; null when absent or invalid.
int* KmfReadByteFlow(KmfHandle handle, int* byteCount);
int KmfWriteByteFlow(KmfHandle handle, const char* bytes, int byteCount);

// Real width (32 or 64) after applying the file's "FloatingPointPrecision" keyword, if any.
int KmfGetFloatPrecision(KmfHandle handle);
// Writes "FloatingPointPrecision" and makes all later keywords use that real width (32 or 64;
// anything else does nothing).
void KmfSetFloatPrecision(KmfHandle handle, int width);

// ---------------------------------------------------------------------------------------------
// Blocks of lines.

// Called as lines become available (reading) or before they are taken (writing).
typedef void (*KmfUserProc)(int64_t first, int64_t last, void* userArg);

int KmfGetBlockArgs(KmfHandle handle, int code, int64_t first, int64_t last, int renType,
                    const void* renTable, KmfUserProc proc, const KmfArg* args, int count);
int KmfSetBlockArgs(KmfHandle handle, int code, int64_t first, int64_t last, int renType,
                    const void* renTable, KmfUserProc proc, const KmfArg* args, int count);

// Reads lines FIRST to LAST (1-based, inclusive) of keyword CODE, across its blocks, straight
// into the caller's arrays; the text form and the ends of binary blocks are checked as for
// KmfGetLin. RENTYPE 10 (int) or 11 (int64_t) with RENTABLE scatters file line r of the call to row
// RENTABLE[r]; PROC, when not null, is followed by its user argument. Then the field groups:
// for each, the field type, a count for types 12 to 15, the address of the group's value for
// the first line and for the last line (the stride follows from them); or KmfArgTab and four
// tables (types, counts, first addresses, last addresses). A typed pointer that contradicts its
// group's field type makes the call fail.
template <typename... A>
int KmfGetBlock(KmfHandle handle, int code, int64_t first, int64_t last, int renType,
                const void* renTable, KmfUserProc proc, A&&... args) {
  const KmfArg list[] = {kmf_detail::MakeArg(std::forward<A>(args))..., KmfArg{}};
  return KmfGetBlockArgs(handle, code, first, last, renType, renTable, proc, list,
                         (int)sizeof...(A));
}

// Writes lines 1 to the line count given to KmfSetKwd (FIRST and LAST are not used), with the
// same arguments as KmfGetBlock; a renumbering table gathers line r from row RENTABLE[r].
template <typename... A>
int KmfSetBlock(KmfHandle handle, int code, int64_t first, int64_t last, int renType,
                const void* renTable, KmfUserProc proc, A&&... args) {
  const KmfArg list[] = {kmf_detail::MakeArg(std::forward<A>(args))..., KmfArg{}};
  return KmfSetBlockArgs(handle, code, first, last, renType, renTable, proc, list,
                         (int)sizeof...(A));
}

// Gives element keyword CODE a node renumbering built from the program's node lattice BASE and
// the file's ordering-keyword lines FILE (rows of coordinates per node). KmfGetBlock then puts
// the file's node j where the program's node of equal coordinates stands. 1 when the tables
// describe the same nodes; 0 otherwise (the identity is then stored) or for a keyword without
// node ordering (nothing stored).
int KmfSetHONodesOrdering(KmfHandle handle, int code, const int* base, const int* file);

// ---------------------------------------------------------------------------------------------
// Polygons and polyhedra.

struct KmfPolyhedralStructure {
  KmfHandle handle;   // the file the structure was sized from
  int NmbBndHdr;      // boundary polygons ("BoundaryPolygonHeaders")
  int (*BndHdrTab)[2];  // 1-based: first position in BndVerTab, reference
  int NmbBndVer;      // "BoundaryPolygonVertices"
  int* BndVerTab;     // 1-based vertex numbers
  int NmbInnHdr;      // inner polygons ("InnerPolygonHeaders")
  int (*InnHdrTab)[2];
  int NmbInnVer;      // "InnerPolygonVertices"
  int* InnVerTab;
  int NmbVolHdr;      // polyhedra ("PolyhedraHeaders")
  int (*VolHdrTab)[2];  // 1-based: first position in VolFacTab, reference
  int NmbVolFac;      // "PolyhedraFaces"
  int* VolFacTab;     // inner polygon numbers, negative = reversed
};

// New structure sized from an open file; null when the file holds neither both boundary
// keywords nor all four inner-polygon and polyhedron keywords, or an allocation fails.
KmfPolyhedralStructure* KmfAllocatePolyhedralStructure(KmfHandle handle);
void KmfFreePolyghedralStructure(KmfPolyhedralStructure* structure);
int KmfReadBoundaryPolygons(KmfPolyhedralStructure* structure);
int KmfReadPolyhedra(KmfPolyhedralStructure* structure);
// Copy at most KmfMaxPolygonSize (257) numbers into LIST and return their count (0 when out of
// range). A negative inner polygon index gives its vertices in reverse order.
int KmfGetBoundaryPolygon(const KmfPolyhedralStructure* structure, int index, int* list);
int KmfGetInnerPolygon(const KmfPolyhedralStructure* structure, int index, int* list);
int KmfGetPolyhedron(const KmfPolyhedralStructure* structure, int index, int* list);
// Fan triangulation of boundary (mode 1) or inner (mode 2) polygon INDEX: triangles and the
// flags of their sides that lie on the polygon (room for 255 rows each); returns the count.
int KmfTessellatePolygon(const KmfPolyhedralStructure* structure, int mode, int index,
                         int (*triangles)[3], int (*edgeFlags)[3]);
// Share (0 to 100) of node references found in a 256-entry direct-mapped cache while walking
// the element lines from FIRSTLINE to LASTLINE.
float KmfEvaluateNumbering(int lineCount, int valuesPerLine, const int* firstLine,
                           const int* lastLine);

// ---------------------------------------------------------------------------------------------
// Fortran-callable routines: every argument by reference, the handle as a 64-bit integer.
extern "C" {
int64_t kmfopenmeshf77_(const char* name, int* mode, int* version, int* dimension, size_t length);
int kmfclosemeshf77_(int64_t* handle);
int kmfgotokwdf77_(int64_t* handle, int* code);
int64_t kmfstatkwdf77_(int64_t* handle, int* code, int* typeCount, int* fieldCount, int* types,
                       int* degree, int* nodeCount);
int kmfsetkwdf77_(int64_t* handle, int* code, int64_t* lineCount, int* typeCount, int* types,
                  int* degree, int* nodeCount);
int kmfsethonodesorderingf77_(int64_t* handle, int* code, int* base, int* file);
int kmfgetlinef77_(int64_t* handle, int* code, int* ints, double* reals, int* reference);
int kmfsetlinef77_(int64_t* handle, int* code, int* ints, double* reals, int* reference);
int kmfgetblockf77_(int64_t* handle, int* code, int64_t* first, int64_t* last, int* renType,
                    void* renTable, int* intBegin, int* intEnd, double* realBegin,
                    double* realEnd, int* refBegin, int* refEnd);
int kmfsetblockf77_(int64_t* handle, int* code, int64_t* first, int64_t* last, int* renType,
                    void* renTable, int* intBegin, int* intEnd, double* realBegin,
                    double* realEnd, int* refBegin, int* refEnd);
}

#endif
