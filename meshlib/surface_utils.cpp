// Small surface and volume utilities: the distinct edges of the degree-1 volume elements, the
// installation of a surface into a mesh object, and a face walk.
#include "meshlib/meshlib.h"

#include <cstdlib>
#include <cstring>

namespace {

// Counts distinct edges through a hash table, installs caller-supplied surface arrays into a mesh
// object, and visits the faces of volume elements. The functions share no state beyond the object
// passed in, and they return 0 on success and 2 on failure. Element numbers start at 1, so
// installed arrays carry an extra leading row for index 0.
const char kNullObject[] = "NULL (ZubObject) parameter on input\n";
const int kVolumeTypes[4] = {8, 9, 10, 11};

template <class T>
T *copyOf(const T *src, size_t n) {
  // At least one element is requested because malloc(0) may return null, which the callers would
  // take for a failed allocation.
  T *dst = static_cast<T *>(malloc(sizeof(T) * (n ? n : 1)));
  if (dst) memcpy(dst, src, sizeof(T) * n);
  return dst;
}

}  // namespace

int zub_GetNumberOfVolumeEdges(zub_object *obj, int *nbrEdg, ZubInt_Status *status) {
  // Cleared before the checks, so an early return leaves a count of 0.
  if (nbrEdg) *nbrEdg = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status || !nbrEdg) return 2;
  int n = 0;
  for (int typ : kVolumeTypes) {
    int c = 0;
    zub_GetNumberOfEntities(obj, typ, &c, status);
    n += c;
  }
  if (n <= 0) return 0;
  uti_HybridHashTable *table = uti_NewHybridHashTable(n, n);
  if (!table) {
    setStatusMessage(status, "Cannot allocate the edge table of %d elements\n", n);
    return 2;
  }
  int lst[12][5];
  for (int typ : kVolumeTypes) {
    int c = 0;
    zub_GetNumberOfEntities(obj, typ, &c, status);
    for (int e = 1; e <= c; e++) {
      int nbr = 0;
      if (zub_GetEntityEdges(obj, e, typ, &nbr, lst, status)) continue;
      for (int k = 0; k < nbr; k++) {
        // Neighbouring elements may list an edge in opposite directions; sorting turns both (7, 3)
        // and (3, 7) into the key (3, 7). Two tetrahedra sharing a face visit 12 edges, find 3
        // already entered and count 9.
        sortTwo(&lst[k][0], &lst[k][1]);
        if (uti_HybridHashTabFind(table, 0, 2, lst[k])) continue;
        if (uti_AddHybridHashTab(table, 0, 2, 2, lst[k])) (*nbrEdg)++;
      }
    }
  }
  uti_FreeHybridHashTable(table);
  return 0;
}

// The object owns every array it points to and releases it with the object, so the given
// arrays are copied (the caller keeps and releases its own); the arrays a group replaces, and
// the fields of that group, are released.
int zub_SetSurfaceMeshPointers(zub_object *obj, int nbrVer, int nbrTri, int nbrQua, const double *verCrd,
                               const int *triIdx, const int *triRef, const int *quaIdx, const int *quaRef,
                               ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  if (nbrVer > 0 && verCrd) {
    // Row 0 is copied too, so verCrd must hold 3 * (nbrVer + 1) doubles: 15 for 4 vertices.
    double *crd = copyOf(verCrd, 3 * (size_t(nbrVer) + 1));
    if (!crd) {
      setStatusMessage(status, "Allocation failed for %d vertices\n", nbrVer);
      return 2;
    }
    free(obj->verCrd);
    free(obj->verRef);
    zub_freesol(obj->verSol);
    obj->verCrd = crd;
    // The old references and solution belonged to the replaced vertices, so none remain after the
    // exchange.
    obj->verRef = nullptr;
    obj->verSol = nullptr;
    obj->nbrVer = obj->maxVer = nbrVer;
  }
  // Member pointers let one loop serve triangles and quadrilaterals.
  struct Group {
    int n, nbrNod;
    const int *idx, *ref;
    int zub_object::*nbr, zub_object::*max;
    int *zub_object::*objIdx;
    int *zub_object::*objRef;
    zub_solution *zub_object::*sol;
  } groups[2] = {
      {nbrTri, 3, triIdx, triRef, &zub_object::nbrTri, &zub_object::maxTri, &zub_object::triIdx, &zub_object::triRef,
       &zub_object::triSol},
      {nbrQua, 4, quaIdx, quaRef, &zub_object::nbrQua, &zub_object::maxQua, &zub_object::quaIdx, &zub_object::quaRef,
       &zub_object::quaSol},
  };
  for (const Group &g : groups) {
    // A skipped group keeps its present arrays and count; passing 0 does not empty it.
    if (g.n <= 0 || !g.idx || !g.ref) continue;
    int *idx = copyOf(g.idx, size_t(g.nbrNod) * (size_t(g.n) + 1));
    int *ref = copyOf(g.ref, size_t(g.n) + 1);
    // Both copies must exist before anything is released, so a failure leaves this group intact,
    // though groups installed earlier stay replaced.
    if (!idx || !ref) {
      free(idx), free(ref);
      setStatusMessage(status, "Allocation failed for %d surface elements\n", g.n);
      return 2;
    }
    free(obj->*g.objIdx);
    free(obj->*g.objRef);
    zub_freesol(obj->*g.sol);
    obj->*g.objIdx = idx;
    obj->*g.objRef = ref;
    obj->*g.sol = nullptr;
    obj->*g.nbr = obj->*g.max = g.n;
  }
  return 0;
}

int zub_GetSurfaceFromVolume(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  int nbrFac = 0, nbrNod[6], lst[6][25];
  for (int typ : kVolumeTypes) {
    int c = 0;
    zub_GetNumberOfEntities(obj, typ, &c, status);
    for (int e = 1; e <= c; e++) zub_GetEntityFaces(obj, e, typ, &nbrFac, nbrNod, lst, status);
  }
  return 0;
}
