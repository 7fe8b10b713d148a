// The file dispatch: every read and write of a mesh or solution file by name. CGNS names go
// to the CGNS readers unguarded; mesh-file-format reads run under the read-crash guard.
#include "meshlib/meshlib.h"

#include <cstring>

namespace {

// A plain, case-sensitive substring test anywhere in the name: a .meshb file inside a
// directory named run.cgns/ goes to the CGNS reader too.
bool isCgnsName(const char *name) { return strstr(name, ".cgns") || strstr(name, ".hdf"); }

void (*const meshHandlers[5])(int) = {sigILLErr, sigFPEErr, sigBUSErr, sigSEGVErr, sigQUITErr};
void (*const solHandlers[5])(int) = {readSolErr, readSolErr, readSolErr, readSolErr, readSolErr};

}  // namespace

int zub_OpenMesh(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  if (isCgnsName(MshFile)) return zub_OpenMeshCGNS(obj, MshFile, status);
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
  if (isCgnsName(SolFile)) return zub_OpenSolutionCGNS(obj, SolFile, status);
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
