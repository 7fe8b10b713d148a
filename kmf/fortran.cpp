// Routines callable from Fortran: every argument by reference, the handle as a 64-bit integer,
// forwarded to the library's own entry points.
#include "kmf/state.h"

#include <cstring>
#include <vector>

namespace {

// Codes run from 1 to KmfMaxKwd inclusive. Callers here test this before the code indexes the
// keywords table or KmfKwdRefFlag, and a null pointer fails the same test.
bool ValidCode(const int* code) { return code && *code >= 1 && *code <= KmfMaxKwd; }

// Field k of the keyword goes to int begin + k, real begin + k or the reference arrays.
int BlockF77(bool get, int64_t* handle, int* code, int64_t* first, int64_t* last, int* renType,
             void* renTable, int* intBegin, int* intEnd, double* realBegin, double* realEnd,
             int* refBegin, int* refEnd) {
  // The handle value is tested as well as its address, because StateOf's result is dereferenced
  // straight away. The data pointers are not tested here, and a null one is passed on as null.
  if (!handle || !*handle || !ValidCode(code) || !first || !last || !renType) return 0;
  const kmf::KeywordRecord& kw = kmf::StateOf(*handle)->keywords[*code];
  const size_t n = kw.fields.size();
  // A keyword without fields has nothing to transfer. The upper limit accepts at most 999 fields.
  if (n == 0 || n >= 1000) return 0;
  // Each field is described separately as one value, hence the count of 1 throughout.
  std::vector<int> types(n), counts(n, 1);
  std::vector<const void*> firsts(n), lasts(n);
  // The offset is the field's position in the keyword, not its rank among fields of its type. With
  // fields i, r and no reference flag, the integer uses intBegin + 0 and the real uses realBegin +
  // 1, so realBegin[0] is left unused.
  for (size_t k = 0; k < n; k++) {
    if (kw.fields[k] == 'r') {
      types[k] = KmfDouble;
      // Null is kept as null, since adding k to it would not give a valid address.
      firsts[k] = realBegin ? realBegin + k : nullptr;
      lasts[k] = realEnd ? realEnd + k : nullptr;
    } else if (KmfKwdRefFlag[*code] && k + 1 == n) {
      // The last field of a flagged keyword is the reference. It has its own variable, so no
      // offset is added. For r, r, r, i with the flag set, fields 0 to 2 use the real arrays and
      // field 3 uses refBegin and refEnd.
      types[k] = KmfInt;
      firsts[k] = refBegin;
      lasts[k] = refEnd;
    } else {
      types[k] = KmfInt;
      firsts[k] = intBegin ? intBegin + k : nullptr;
      lasts[k] = intEnd ? intEnd + k : nullptr;
    }
  }
  // KmfArgTab comes first, then the types, counts, first addresses and last addresses, which makes
  // the 5 passed below. The entries point into the local vectors, so these must stay alive and
  // unresized until the call returns.
  const KmfArg args[] = {kmf_detail::MakeArg((int)KmfArgTab), kmf_detail::MakeArg(types.data()),
                         kmf_detail::MakeArg(counts.data()), kmf_detail::MakeArg((const void*)firsts.data()),
                         kmf_detail::MakeArg((const void*)lasts.data())};
  // Only KmfInt and KmfLong pass through as a renumbering type; every other value becomes 0.
  const int64_t renNumbered = (*renType == KmfInt || *renType == KmfLong) ? *renType : 0;
  return get ? KmfGetBlockArgs(*handle, *code, *first, *last, (int)renNumbered, renTable, nullptr, args, 5)
             : KmfSetBlockArgs(*handle, *code, *first, *last, (int)renNumbered, renTable, nullptr, args, 5);
}

}  // namespace

extern "C" {

// The length is the one argument taken by value: Fortran compilers append it themselves for a
// character argument.
int64_t kmfopenmeshf77_(const char* name, int* mode, int* version, int* dimension, size_t length) {
  if (!name || !mode || !version || !dimension) return 0;
  // Fortran pads names with blanks: trailing white space is not part of the name.
  int64_t n = (int64_t)length;
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\t' || name[n - 1] == '\0')) n--;
  // The limit of 1023 leaves one byte of path for the terminator, which a Fortran string lacks. An
  // all-blank name ends up with n at 0 and is refused.
  if (n <= 0 || n > 1023) return 0;
  char path[1024];
  std::memcpy(path, name, (size_t)n);
  path[n] = '\0';
  // Reading passes the addresses of version and dimension, while writing passes their values. Any
  // mode other than KmfRead takes the write path.
  if (*mode == KmfRead) return KmfOpenMesh(path, KmfRead, version, dimension);
  return KmfOpenMesh(path, KmfWrite, *version, *dimension);
}

int kmfclosemeshf77_(int64_t* handle) { return handle ? KmfCloseMesh(*handle) : 0; }

int kmfgotokwdf77_(int64_t* handle, int* code) { return handle && code ? KmfGotoKwd(*handle, *code) : 0; }

int64_t kmfstatkwdf77_(int64_t* handle, int* code, int* typeCount, int* fieldCount, int* types,
                       int* degree, int* nodeCount) {
  if (!handle || !ValidCode(code)) return 0;
  // The high-order test comes first, so a code that meets both tests also gets degree and
  // nodeCount passed on.
  if (kmf::IsHighOrderFormat(*code))
    return KmfStatKwd(*handle, *code, typeCount, fieldCount, types, degree, nodeCount);
  if (kmf::IsSolutionFormat(*code)) return KmfStatKwd(*handle, *code, typeCount, fieldCount, types);
  // Other keywords have no type table to report, so the remaining arguments are not passed on and
  // this wrapper leaves them unchanged.
  return KmfStatKwd(*handle, *code);
}

int kmfsetkwdf77_(int64_t* handle, int* code, int64_t* lineCount, int* typeCount, int* types,
                  int* degree, int* nodeCount) {
  if (!handle || !ValidCode(code) || !lineCount) return 0;
  if (kmf::IsSolutionFormat(*code) && !typeCount) return 0;
  if (kmf::IsHighOrderFormat(*code)) {
    // Degree and node count are inputs here, passed by value, so they must exist before they are
    // dereferenced.
    if (!degree || !nodeCount) return 0;
    return KmfSetKwd(*handle, *code, *lineCount, *typeCount, types, *degree, *nodeCount);
  }
  if (kmf::IsSolutionFormat(*code)) return KmfSetKwd(*handle, *code, *lineCount, *typeCount, types);
  return KmfSetKwd(*handle, *code, *lineCount);
}

int kmfsethonodesorderingf77_(int64_t* handle, int* code, int* base, int* file) {
  return handle && code ? KmfSetHONodesOrdering(*handle, *code, base, file) : 0;
}

int kmfgetlinef77_(int64_t* handle, int* code, int* ints, double* reals, int* reference) {
  // The code is passed on negated: a caller's 4 reaches KmfGetLin as -4. Fortran callers give the
  // positive code, and kmfsetlinef77_ follows the same convention.
  return handle && code ? KmfGetLin(*handle, -*code, ints, reals, reference) : 0;
}

int kmfsetlinef77_(int64_t* handle, int* code, int* ints, double* reals, int* reference) {
  return handle && code ? KmfSetLin(*handle, -*code, ints, reals, reference) : 0;
}

int kmfgetblockf77_(int64_t* handle, int* code, int64_t* first, int64_t* last, int* renType,
                    void* renTable, int* intBegin, int* intEnd, double* realBegin, double* realEnd,
                    int* refBegin, int* refEnd) {
  // Reading and writing share BlockF77, so a change to its field layout affects both directions.
  return BlockF77(true, handle, code, first, last, renType, renTable, intBegin, intEnd, realBegin,
                  realEnd, refBegin, refEnd);
}

int kmfsetblockf77_(int64_t* handle, int* code, int64_t* first, int64_t* last, int* renType,
                    void* renTable, int* intBegin, int* intEnd, double* realBegin, double* realEnd,
                    int* refBegin, int* refEnd) {
  return BlockF77(false, handle, code, first, last, renType, renTable, intBegin, intEnd, realBegin,
                  realEnd, refBegin, refEnd);
}
}
