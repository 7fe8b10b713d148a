// The file dispatch: every read and write of a mesh or solution file by name. CGNS names go
// to the CGNS readers unguarded; mesh-file-format reads run under the read-crash guard. The
// rule that tells a CGNS name looks at the file's own name, never at its folders.
#include "meshlib/meshlib.h"

#include <cstring>

const char *zub_OwnFileName(const char *path) {
  if (!path) return nullptr;
  const char *slash = strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// A case-sensitive substring test in the file's own name: a .meshb file inside a folder named
// run.cgns.d/ is a file of the mesh-file format.
int zub_IsCgnsName(const char *name) {
  const char *own = zub_OwnFileName(name);
  return own && (strstr(own, ".cgns") || strstr(own, ".hdf")) ? 1 : 0;
}

int zub_FieldFilesOfMesh(const char *mesh, char names[2][1024]) {
  if (!mesh) return 0;
  const char *own = zub_OwnFileName(mesh);
  const char *cut = strstr(own, ".mesh");
  const size_t base = cut ? (size_t)(cut - mesh) : strlen(mesh);
  // Room for the longer extension and the terminating byte.
  if (base + sizeof ".solb" > 1024) return 0;
  memcpy(names[0], mesh, base);
  names[0][base] = '\0';
  // A name of the field-file form opens alone: the reader tries no extension after it.
  if (strstr(zub_OwnFileName(names[0]), ".sol")) return 1;
  memcpy(names[1], names[0], base);
  memcpy(names[1] + base, ".sol", sizeof ".sol");
  memcpy(names[0] + base, ".solb", sizeof ".solb");
  return 2;
}

namespace {

void (*const meshHandlers[5])(int) = {sigILLErr, sigFPEErr, sigBUSErr, sigSEGVErr, sigQUITErr};
void (*const solHandlers[5])(int) = {readSolErr, readSolErr, readSolErr, readSolErr, readSolErr};

}  // namespace

int zub_OpenMesh(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  if (zub_IsCgnsName(MshFile)) return zub_OpenMeshCGNS(obj, MshFile, status);
  zub_InstallReadGuard(meshHandlers);
  int result = zub_OpenMeshLibKmf(obj, MshFile, status);
  zub_RemoveReadGuard();
  return result;
}

int zub_OpenSolution(zub_object *obj, const char *SolFile, ZubInt_Status *status) {
  if (!SolFile) {
    setStatusMessage(status, "NULL (Solution Name) parameter on input\n");
    return 2;
  }
  if (zub_IsCgnsName(SolFile)) return zub_OpenSolutionCGNS(obj, SolFile, status);
  zub_InstallReadGuard(solHandlers);
  int result = zub_OpenSolutionLibKmf(obj, SolFile, status);
  zub_RemoveReadGuard();
  return result;
}

int zub_WriteMesh(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  return zub_WriteMeshLibKmf(obj, MshFile, status);
}

int zub_WriteSolution(zub_object *obj, const char *SolFile, int solDeg, ZubInt_Status *status) {
  return zub_WriteSolutionLibKmf(obj, SolFile, solDeg, status);
}

int zub_WriteSolutionFromArray(const char *SolFile, int dim, int typeCount, int *types,
                               int keyword, int lineCount, int headerSelector, int degree,
                               int nodes, double *values, ZubInt_Status *status) {
  return zub_WriteSolutionLibKmfFromArray(SolFile, dim, typeCount, types, keyword, lineCount,
                                          headerSelector, degree, nodes, values, status);
}
