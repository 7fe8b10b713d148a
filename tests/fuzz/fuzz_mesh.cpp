// Fuzz target of the mesh and solution readers. Input: one flag byte (bit 0: binary mesh,
// bit 1: binary solution), a 16-bit little-endian length L, L bytes of mesh file, and the rest
// as the solution file. Both are written to scratch files and read through the dispatch; a
// mesh that loads is written back in both forms, with its fields.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"

namespace {

std::string scratch(const char *suffix) {
  return "/tmp/fuzz_mesh_" + std::to_string(getpid()) + suffix;
}

void put(const std::string &name, const uint8_t *data, size_t size) {
  FILE *f = fopen(name.c_str(), "wb");
  if (!f) return;
  if (size) fwrite(data, 1, size, f);
  fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The readers report on the console; at fuzzing speed that output only costs time.
  static FILE *quiet = freopen("/dev/null", "w", stdout);
  (void)quiet;
  if (size < 3) return 0;
  int flags = data[0];
  size_t meshSize = (size_t)data[1] | ((size_t)data[2] << 8);
  data += 3;
  size -= 3;
  if (meshSize > size) meshSize = size;
  static const std::string meshText = scratch(".mesh"), meshBin = scratch(".meshb");
  static const std::string solText = scratch(".sol"), solBin = scratch(".solb");
  static const std::string outMesh = scratch("_out.meshb"), outSol = scratch("_out.sol");
  const std::string &mesh = (flags & 1) ? meshBin : meshText;
  const std::string &sol = (flags & 2) ? solBin : solText;
  put(mesh, data, meshSize);
  put(sol, data + meshSize, size - meshSize);

  zub_object *obj = nullptr;
  if (zub_NewInterface(&obj) != 0) return 0;
  ZubInt_Status st{};
  if (zub_OpenMesh(obj, mesh.c_str(), &st) == 0) {
    zub_OpenSolution(obj, sol.c_str(), &st);
    zub_WriteMesh(obj, outMesh.c_str(), &st);
    zub_WriteSolution(obj, outSol.c_str(), -1, &st);
  }
  zub_FreeInterface(&obj);
  return 0;
}
