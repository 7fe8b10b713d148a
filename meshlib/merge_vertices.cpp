// Merging of coincident (or nearby) vertices and the renumbering of the object that follows.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

// The smallest positive normal float: a tolerance at most this asks for identical coordinates.
const double kExactTolerance = 1.1754943508222875e-38;

// Element kinds renumbered by a merge, degree by degree.
const int kMergedKinds[] = {3,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 16,
                            19, 20, 21, 22, 24, 25, 23, 26, 27, 28, 29, 31, 32, 30};

int componentsOf(int kind, int dim) {
  static const int byKind2[] = {0, 1, 2, 3, 4};
  static const int byKind3[] = {0, 1, 3, 6, 9};
  if (kind < 1 || kind > 4) return 0;
  return dim == 2 ? byKind2[kind] : byKind3[kind];
}

}  // namespace

int zub_ModifyObjectMergeVertices(zub_object *obj, int nbrNew, const double *savedCrd,
                                  const int *oldToNew, const int *newToOld, const int *savedRef) {
  if (!obj) return 2;
  if (obj->verCrd) {
    double *crd = (double *)freeAndMalloc(sizeof(double) * 3 * (size_t)(nbrNew + 1), obj->verCrd);
    int *ref = (int *)freeAndMalloc(sizeof(int) * (size_t)(nbrNew + 1), obj->verRef);
    obj->verCrd = crd;
    obj->verRef = ref;
    if (!crd || !ref) {
      obj->nbrVer = obj->maxVer = 0;
      return 2;
    }
    obj->nbrVer = obj->maxVer = nbrNew;
    memset(crd, 0, sizeof(double) * 3);
    ref[0] = 0;
    for (int k = 1; k <= nbrNew; k++) {
      int old = newToOld[k];
      memcpy(&crd[3 * k], &savedCrd[3 * old], sizeof(double) * 3);
      ref[k] = savedRef[old];
    }
  }
  for (int c = 1; obj->corIdx && c <= obj->nbrCor; c++) obj->corIdx[c] = oldToNew[obj->corIdx[c]];
  ZubInt_Status status;
  memset(&status, 0, sizeof status);
  for (int typ : kMergedKinds) {
    int nbrEnt = 0, nbrNod = 0;
    int *idx = (int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &nbrNod, &status);
    if (!idx) continue;
    for (long i = nbrNod; i < (long)(nbrEnt + 1) * nbrNod; i++) idx[i] = oldToNew[idx[i]];
  }
  int dim = obj->dim;
  for (zub_solution *sol = obj->verSol; sol; sol = sol->next) {
    int w = componentsOf(sol->kind, dim);
    if (w == 0) {
      printf("Warning: the following solution type is unknown   %d \n", sol->kind);
      continue;  // values of an unknown layout cannot be moved: the field is left as it was
    }
    int nod = sol->nbrNod > 0 ? sol->nbrNod : 1;
    size_t row = (size_t)nod * w;
    sol->nbrEnt = nbrNew;
    if (!sol->sol) continue;
    // newToOld[k] >= k, so moving in increasing k never overwrites a row still to be read.
    for (int k = 1; k <= nbrNew; k++)
      memmove(&sol->sol[k * row], &sol->sol[newToOld[k] * row], sizeof(double) * row);
  }
  return 0;
}

int zub_MergeVertices(zub_object *obj, char *file, double tol) {
  int n = obj->nbrVer;
  if (n <= 0 || !obj->verCrd) {
    printf(" cpu time to get nearest %lg (s) \n", 0.0);
    printf("  Merge vertices: No vertex removed \n");
    return 0;
  }
  OktHandle octree = OktNewOctree(n, &obj->verCrd[3], &obj->verCrd[6], 0, NULL, NULL, 0, NULL, NULL, 0,
                                  NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, 0, NULL, NULL,
                                  1, 1);
  double *savedCrd = (double *)calloc((size_t)(n + 1) * 3, sizeof(double));
  int *savedRef = (int *)calloc((size_t)(n + 1), sizeof(int));
  int *oldToNew = (int *)calloc((size_t)(n + 1), sizeof(int));
  int *newToOld = (int *)calloc((size_t)(n + 1), sizeof(int));
  double start = GetWallClock();
  // New number given to each old vertex, 0 while it has none. A later assignment replaces an
  // earlier one: a vertex listed again in the box of a later vertex takes that vertex's number.
  int *table = (int *)calloc((size_t)(n + 1), sizeof(int));
  if (!octree || !savedCrd || !savedRef || !oldToNew || !newToOld || !table) {
    printf("  Merge vertices: not enough memory, no vertex removed \n");
    free(table);
    OktFreeOctree(octree);
    free(savedCrd), free(savedRef), free(oldToNew), free(newToOld);
    return 0;
  }
  int kept = 0;
  int box[10];
  for (int i = 1; i <= n; i++) {
    const double *p = &obj->verCrd[3 * i];
    memcpy(&savedCrd[3 * i], p, sizeof(double) * 3);
    savedRef[i] = obj->verRef ? obj->verRef[i] : 0;
    if (tol <= kExactTolerance) {
      double dist = 0.0;
      int r = OktGetNearest(octree, 1, p, &dist, NULL, NULL, kExactTolerance, 0);
      if (r < 1) r = i;  // not found (coordinates that are not numbers): the vertex stands alone
      int known = table[r];
      if (!known) {
        table[r] = ++kept;
        oldToNew[i] = kept;
        newToOld[kept] = i;
      } else {
        oldToNew[i] = known;
      }
      continue;
    }
    double lo[3] = {p[0] - tol, p[1] - tol, p[2] - tol};
    double hi[3] = {p[0] + tol, p[1] + tol, p[2] + tol};
    int c = OktGetBoundingBox(octree, 1, 10, box, lo, hi, 0);
    int known = table[i];
    if (c <= 1) {  // an empty box only happens for coordinates that are not numbers
      if (!known) {
        table[i] = ++kept;
        oldToNew[i] = kept;
        newToOld[kept] = i;
      } else {
        oldToNew[i] = known;
      }
      continue;
    }
    if (known) {
      oldToNew[i] = known;
      continue;
    }
    table[i] = ++kept;
    oldToNew[i] = kept;
    newToOld[kept] = i;
    printf(" %d points in box around vertex %d \n", c - 1, i);
    for (int j = 0; j < c; j++) {
      if (box[j] == i) continue;
      printf("  Merge vertex %d into %d (old numbering) -> %d (new index) \n", box[j], i, kept);
      oldToNew[box[j]] = kept;
      table[box[j]] = kept;
    }
  }
  int removed = n - kept;
  int result = 0;
  printf(" cpu time to get nearest %lg (s) \n", GetWallClock() - start);
  if (removed == 0) {
    printf("  Merge vertices: No vertex removed \n");
  } else {
    printf("  Merge vertices: %d vertices are removed \n \n", removed);
    zub_ModifyObjectMergeVertices(obj, kept, savedCrd, oldToNew, newToOld, savedRef);
    ZubInt_Status status;
    memset(&status, 0, sizeof status);
    if (file) {
      int code = zub_WriteMeshLibKmf(obj, file, &status);
      if (code) {
        printf(" zub_WriteMeshLibKmf failed error %3d : %s\n", code, status.msg);
        result = 2;
      } else
        printf("  %%%% Mesh written in %s\n", status.fileName);
    }
    zub_PrintMeshInfo(obj, &status);
  }
  free(table);
  OktFreeOctree(octree);
  free(savedCrd), free(savedRef), free(oldToNew), free(newToOld);
  return result;
}
