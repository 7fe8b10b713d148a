// Fuzz target of the CGNS readers and writer. The input is a whole CGNS file: it is written to
// a scratch file, read as a mesh and, when that works, its fields are read from the same file
// and the mesh written back. The seeds in corpus/cgns are small files written by the CGNS
// library: make_cgns_seeds (built beside this target) writes them again. adf_huge_children.cgns
// (found by fuzzing) and adf_damaged_*.cgns are kept as they are: ADF seeds with one node count,
// table end or place changed (a child table longer than its node's entries, a child placed
// off its header, a chunk table longer than its node's chunks), which the readers refuse
// before the library reads them; mutations of them probe those checks.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "cgns/cgns.h"
#include "meshlib/meshlib.h"

namespace {

std::string scratch(const char *suffix) {
  return "/tmp/fuzz_cgns_" + std::to_string(getpid()) + suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The readers report on the console; at fuzzing speed that output only costs time.
  static FILE *quiet = freopen("/dev/null", "w", stdout);
  (void)quiet;
  static const std::string in = scratch(".cgns"), out = scratch("_out.cgns");
  FILE *f = fopen(in.c_str(), "wb");
  if (!f) return 0;
  if (size) fwrite(data, 1, size, f);
  fclose(f);

  zub_object *obj = nullptr;
  if (zub_NewInterface(&obj) != 0) return 0;
  ZubInt_Status st{};
  if (zub_OpenMeshCGNS(obj, in.c_str(), &st) == 0) {
    zub_OpenSolutionCGNS(obj, in.c_str(), &st);
    zub_WriteCGNSFileFromMeshArrays(out.c_str(), obj->nbrVer, obj->nbrTri, obj->nbrQua,
                                    obj->nbrTet, obj->nbrPyr, obj->nbrPri, obj->nbrHex,
                                    obj->verCrd, obj->quaIdx, obj->quaRef, obj->triIdx,
                                    obj->triRef, obj->tetIdx, obj->pyrIdx, obj->priIdx,
                                    obj->hexIdx, &st);
  }
  zub_FreeInterface(&obj);
  return 0;
}
