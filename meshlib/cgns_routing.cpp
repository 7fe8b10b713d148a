// Entry points of the CGNS readers as the file dispatch sees them. This build carries no CGNS
// reader: both calls refuse the file with the messages of a file that cannot be opened and the
// reason, so a CGNS name never reaches the mesh-file reader and never loads as success.
#include "meshlib/meshlib.h"

int zub_OpenMeshCGNS(zub_object *obj, const char *MshFile, ZubInt_Status *status) {
  (void)obj;
  if (!MshFile) {
    setStatusMessage(status, "NULL (MshFile)   parameter on input\n");
    return 2;
  }
  setStatusMessage(status, "Cannot open mesh file %s\nthis build reads no CGNS file\n", MshFile);
  return 2;
}

int zub_OpenSolutionCGNS(zub_object *obj, const char *SolFile, ZubInt_Status *status) {
  (void)obj;
  (void)SolFile;
  setStatusMessage(status, "  unable to open CGNS solution file\nthis build reads no CGNS file\n");
  return 2;
}
