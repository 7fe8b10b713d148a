// The mesh object: creation, clearing, release, and the two node-list checks.
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

#include <cstdlib>
#include <cstring>

int zub_NewInterface(zub_object **obj) {
  if (!obj) return 2;
  zub_object *o = static_cast<zub_object *>(malloc(sizeof(zub_object)));
  if (!o) return 2;
  initMeshObject(o);
  *obj = o;
  return 0;
}

int initMeshObject(zub_object *obj) {
  if (!obj) return 1;
  // Every field is an int, a double or a pointer: all-zero bytes are 0, 0.0 and null on every
  // platform this builds for.
  memset(obj, 0, sizeof *obj);
  return 0;
}

namespace {

template <class T>
void release(T *&p) {
  free(p);
  p = nullptr;
}

void releaseList(zub_solution *&head) {
  zub_freesol(head);
  head = nullptr;
}

}  // namespace

int freeMeshObject(zub_object *obj) {
  if (!obj) return 1;
  obj->dim = 0;
  release(obj->verCrdFlt);
  release(obj->norCrdFlt);
  release(obj->verCrd);
  release(obj->verRef);
  releaseList(obj->verSol);
  release(obj->norCrd);
  release(obj->norAtVer);
  release(obj->reqVer);
  release(obj->reqEdg);
  release(obj->tanCrd);
  release(obj->tanAtVer);
  for (const ZubKind &k : zubKinds) {
    release(obj->*k.idx);
    release(obj->*k.ref);
    if (k.sol) releaseList(obj->*k.sol);
    if (k.jac) releaseList(obj->*k.jac);
  }
  for (const ZubKind &k : zubKinds)
    if (k.val) release(obj->*k.val);
  release(obj->warpCrd);
  releaseList(obj->bndPolSol);
  releaseList(obj->polyhSol);
  obj->refHash = uti_FreeHybridHashTable(obj->refHash);
  zub_ReleasePolygons(obj);
  release(obj->srfVer);
  release(obj->miniMeshLayer);
  // No count may be left over a released array: a caller that reads a count after this call
  // must find nothing to index. iter, time and the read options stay.
  obj->nbrVer = obj->maxVer = 0;
  obj->nbrNor = obj->maxNor = obj->nbrNorAtVer = 0;
  obj->nbrReqVer = obj->nbrReqEdg = obj->nbrTan = obj->nbrTanAtVer = 0;
  obj->nbrSrfVer = obj->nbrMiniMeshLayers = 0;
  for (const ZubKind &k : zubKinds) obj->*k.nbr = obj->*k.max = 0;
  return 0;
}

int zub_FreeInterface(zub_object **obj) {
  if (!obj || !*obj) return 2;
  freeMeshObject(*obj);
  free((*obj)->optIO);
  free(*obj);
  *obj = nullptr;
  return 0;
}

void *freeAndMalloc(size_t size, void *old) {
  free(old);
  return malloc(size);
}

int checkValidity(int n, int max, const int *nodes) {
  for (int i = 0; i < n; i++)
    if (nodes[i] < 1 || nodes[i] > max) return -1;
  return 1;
}

int checkDuplicationValidity(int n, int max, const int *nodes) {
  for (int i = 0; i < n; i++) {
    if (nodes[i] < 1 || nodes[i] > max) return -1;
    for (int j = i + 1; j < n; j++)
      if (nodes[j] == nodes[i]) return -1;
  }
  return 1;
}
