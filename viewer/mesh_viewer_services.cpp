// Operations of the viewer that its other parts fill in: the parameter file, the state files
// and the export of visible elements. Until those parts are built, each body here is the
// least one its callers rely on: the parameter file sets nothing, a state file is only checked
// for reading, the visible-element export writes the whole mesh.
#include <cstdio>

#include "viewer/zubmeshviewer.h"

void ZubMeshViewer::ReadParameterFile(char*, int* palFlag, float*, int* jacPalFlag, float*,
                                      ZubRenderOption&, bool) {
  if (palFlag) *palFlag = 0;
  if (jacPalFlag) *jacPalFlag = 0;
}

void ZubMeshViewer::loadState(const char* name, bool verbose) {
  if (verbose) std::printf("  Opening %s \n", name);
  std::FILE* f = std::fopen(name, "r");
  if (!f) {
    std::printf("error while loading %s \n", name);
    std::fflush(stdout);
    return;
  }
  std::fclose(f);
  std::fflush(stdout);
}

int ZubMeshViewer::zub_WriteVisibleElements(const char* name, ZubInt_Status* status) {
  return zub_WriteMesh(obj, name, status);
}

int ZubMeshViewer::zub_WriteVisibleElementsClean(const char* name, ZubInt_Status* status) {
  return zub_WriteMesh(obj, name, status);
}
