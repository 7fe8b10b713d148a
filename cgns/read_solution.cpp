#include "cgns/cgns.h"

int zub_OpenSolutionCGNS(zub_object *obj, const char *SolFile, ZubInt_Status *status) {
  (void)obj;
  (void)SolFile;
  setStatusMessage(status, "  unable to open CGNS solution file");
  return 2;
}
