// Removal of entities that name a missing vertex or the same vertex twice, with compaction of
// their references and element fields.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/meshlib.h"

namespace {

// Corners and edges first, then per degree: triangle, tetrahedron, quadrilateral, pyramid,
// prism, hexahedron (surface 1, volume 1, surface 2, volumes 2 to 4 of the degree's rows).
const int kSurfaceKinds[5][2] = {{0, 0}, {5, 7}, {13, 14}, {20, 21}, {27, 28}};
const int kVolumeKinds[5][4] = {{0, 0, 0, 0}, {8, 9, 10, 11}, {15, 17, 18, 16}, {22, 24, 25, 23},
                                {29, 31, 32, 30}};
const int kLineKinds[] = {2, 3, 12, 19, 26};

int componentsOf(int kind, int dim) {
  static const int byKind2[] = {0, 1, 2, 3, 4};
  static const int byKind3[] = {0, 1, 3, 6, 9};
  if (kind < 1 || kind > 4) return 0;
  return dim == 2 ? byKind2[kind] : byKind3[kind];
}

// Keeps the entries of a 1-based list whose number is renumbered to a non-zero one, in order;
// refs (may be null) follow.
void followList(int *list, int *refs, int *count, const int *newNumber, int bound) {
  int kept = 0;
  for (int r = 1; list && r <= *count; r++) {
    const int e = list[r];
    if (e < 1 || e > bound || newNumber[e] == 0) continue;
    kept++;
    list[kept] = newNumber[e];
    if (refs) refs[kept] = refs[r];
  }
  *count = kept;
}

}  // namespace

void zub_FollowEdges(zub_object *obj, const int *newNumber, int nbrEdg) {
  if (!obj || !newNumber) return;
  followList(obj->ridIdx, obj->ridRef, &obj->nbrRid, newNumber, nbrEdg);
  followList(obj->reqEdg, nullptr, &obj->nbrReqEdg, newNumber, nbrEdg);
}

int zub_RemoveInvalidElementsByTyp(zub_object *obj, int typ, int msg, ZubInt_Status *status) {
  if (!obj) return 0;
  ZubInt_Status local;
  memset(&local, 0, sizeof local);
  if (!status) status = &local;  // the accessors answer nothing without a record
  int n = 0, k = 0;
  int *idx = (int *)zub_GetIndicesArray(obj, typ, &n, &k, status);
  if (!idx || n <= 0 || k <= 0) return 0;
  int *ref = zub_GetReferenceArray(obj, typ, status);
  int *nodes = (int *)malloc(sizeof(int) * (size_t)(n + 1) * k);
  int *refs = (int *)calloc((size_t)(n + 1), sizeof(int));
  if (!nodes || !refs) {
    free(nodes), free(refs);
    printf(" Fail to remove invalid entities: not enough memory \n");
    return 0;
  }
  memcpy(nodes, idx, sizeof(int) * (size_t)(n + 1) * k);
  if (ref) memcpy(refs, ref, sizeof(int) * (size_t)(n + 1));

  int solTyp = zub_EntTyp2SolTyp(typ, status);
  int nf = solTyp ? zub_GetNumberOfFields(obj, solTyp) : 0;
  int dim = obj->dim;
  for (zub_solution *sol = nf ? zub_GetSolutionByTyp(obj, solTyp) : NULL; sol; sol = sol->next)
    if (componentsOf(sol->kind, dim) == 0)
      printf("Warning: the following solution type is unknown   %d \n", sol->kind);

  // Ridges and required edges name degree-1 edges by number: they follow their edge, or go
  // with it.
  int *edgeMap = NULL;
  if (typ == 3 && ((obj->nbrRid > 0 && obj->ridIdx) || (obj->nbrReqEdg > 0 && obj->reqEdg)))
    edgeMap = (int *)calloc((size_t)(n + 1), sizeof(int));

  int m = 0, removed = 0;
  for (int e = 1; e <= n; e++) {
    const int *row = &nodes[(size_t)e * k];
    if (checkDuplicationValidity(k, obj->nbrVer, row) == 1) {
      m++;
      if (edgeMap) edgeMap[e] = m;
      memcpy(&idx[(size_t)m * k], row, sizeof(int) * k);
      if (ref) ref[m] = refs[e];
      for (zub_solution *sol = nf ? zub_GetSolutionByTyp(obj, solTyp) : NULL; sol; sol = sol->next) {
        int w = componentsOf(sol->kind, dim);
        if (w == 0 || !sol->sol) continue;  // unknown layout: its values cannot be moved
        size_t width = (size_t)(sol->nbrNod > 0 ? sol->nbrNod : 1) * w;
        memmove(&sol->sol[m * width], &sol->sol[e * width], sizeof(double) * width);
      }
      continue;
    }
    removed++;
    if (!msg) continue;
    if (removed <= 10) {
      printf("  %s %9d : [%9d", zub_GetTypeString(typ), e, row[0]);
      for (int j = 1; j < k; j++) printf(" %9d", row[j]);
      printf("] is invalid and removed\n");
    } else if (removed == 11) {
      printf(" ... \n");
    }
  }
  if (zub_SetNumberOfEntities(obj, typ, m, status) != 0) printf(" Fail to update number of entities \n");
  // Each field keeps its own node count and components: resize them one by one.
  for (zub_solution *sol = nf ? zub_GetSolutionByTyp(obj, solTyp) : NULL; sol; sol = sol->next) {
    int w = componentsOf(sol->kind, dim);
    if (w == 0) continue;
    sol->nbrEnt = m;
    size_t width = (size_t)(sol->nbrNod > 0 ? sol->nbrNod : 1) * w;
    if (!sol->sol || !sol->own) continue;  // a borrowed array keeps its size
    double *grown = (double *)realloc(sol->sol, sizeof(double) * (size_t)(m + 1) * width);
    if (grown) sol->sol = grown;
  }
  if (edgeMap) {
    zub_FollowEdges(obj, edgeMap, n);
    free(edgeMap);
  }
  free(nodes);
  free(refs);
  return removed;
}

int zub_RemoveInvalidElements(zub_object *obj, int msg, ZubInt_Status *status) {
  if (!obj) return 0;
  int total = 0;
  for (int typ : kLineKinds) total += zub_RemoveInvalidElementsByTyp(obj, typ, msg, status);
  for (int deg = 1; deg <= 4; deg++) {
    const int order[6] = {kSurfaceKinds[deg][0], kVolumeKinds[deg][0], kSurfaceKinds[deg][1],
                          kVolumeKinds[deg][1],  kVolumeKinds[deg][2], kVolumeKinds[deg][3]};
    for (int typ : order) total += zub_RemoveInvalidElementsByTyp(obj, typ, msg, status);
  }
  return total;
}
