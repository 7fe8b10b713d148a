// Operations of the viewer that its other parts fill in: the parameter file, the state files,
// the export of visible elements and the visible-surface vertex cache. Until those parts are
// built, each body here is the least one its callers rely on: the parameter file sets
// nothing, a state file is only checked for reading, the visible-element export writes the
// whole mesh.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "viewer/zubmeshviewer.h"

void ZubMeshViewer::ReadParameterFile(char*, int* palFlag, float*, int* jacPalFlag, float*,
                                      ZubRenderOption&, bool) {
  if (palFlag) *palFlag = 0;
  if (jacPalFlag) *jacPalFlag = 0;
}

void ZubMeshViewer::resetVerticesOnSurf() {
  if (!obj) return;
  obj->nbrSrfVer = 0;
  std::free(obj->srfVer);
  obj->srfVer = nullptr;
  vecArrowsReady = false;
  metrixReady = false;
  normalsArrowsReady = false;
  verNormalsArrowsReady = false;
}

int ZubMeshViewer::zub_GetListOfVerticesSurf(int* count, int** list) {
  *count = 0;
  *list = nullptr;
  if (!obj) return 0;
  int nbrVer = 0;
  ZubInt_Status status = {};
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  std::vector<bool> met((size_t)nbrVer + 1, false);
  std::vector<int> seen;
  // npe: nodes per entity of the group's index array (the triangles of a tessellated polygon
  // have three).
  auto collect = [&](ZubDrawObject* group, int npe) {
    if (!group) return;
    ZubDrawObject** refs = group->getObjectsList();
    for (int r = 0; refs && npe > 0 && r < group->getNbrObjects(); r++) {
      ZubDrawObject* o = refs[r];
      if (!o || !o->getVisibility() || !o->getIdxEnt()) continue;
      const int* idx = o->getIdxEnt() + (size_t)npe * o->getOffset();
      for (size_t i = 0; i < (size_t)npe * o->getNbrEnt(); i++) {
        const int v = idx[i];
        if (v >= 1 && v <= nbrVer && !met[v]) {
          met[v] = true;
          seen.push_back(v);
        }
      }
    }
  };
  for (ZubDrawObject* g : surfaceObjects) collect(g, ZubDrawTyp2Siz(g ? g->getTyp() : -1));
  if (obj->polStr)
    for (ZubDrawObject* g : polygonObjects) collect(g, 3);
  for (ZubDrawObject* g : edgeObjects) collect(g, ZubDrawTyp2Siz(g ? g->getTyp() : -1));
  resetVerticesOnSurf();
  if (seen.empty()) return 0;
  const size_t bytes = seen.size() * sizeof(int);
  *list = (int*)std::malloc(bytes);
  obj->srfVer = (int*)std::malloc(bytes);
  if (!*list || !obj->srfVer) {
    std::free(*list);
    *list = nullptr;
    resetVerticesOnSurf();
    return 0;
  }
  for (size_t i = 0; i < seen.size(); i++) (*list)[i] = obj->srfVer[i] = seen[i];
  *count = obj->nbrSrfVer = (int)seen.size();
  return 0;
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
