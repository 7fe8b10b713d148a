// Boundary edges of the degree-1 surface, ordered into chains, and corners where three or more
// surface references meet.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "meshlib/meshlib.h"

namespace {

// The degree-1 surface kinds, the only ones that take part.
const int kSurfaceKinds[2] = {5, 7};

// 0, or 2 when a named file could not be written.
int writeOrReport(zub_object *obj, char *file, ZubInt_Status *status) {
  if (!file) return 0;
  int code = zub_WriteMeshLibKmf(obj, file, status);
  if (code) {
    printf(" zub_WriteMeshLibKmf failed error %3d : %s\n", code, status->msg);
    return 2;
  }
  zub_ReportOutput("  %%%% Mesh written in %s\n", status->fileName);
  return 0;
}

// The edges and corners follow the degree-1 surface only: the sides of higher-degree elements
// are curves that a straight edge does not carry. Says how many were left out (what names
// what is added: "edges are added along", "corners are found on"), so that a mesh of them does
// not come back without edges or corners and without a word.
void reportLeftOut(zub_object *obj, const char *what) {
  const int count = zub_CountElementsOfKinds(obj, ZUB_FAMILY_SURFACES, 2, 4);
  if (count > 0)
    printf("  %d surface elements of degree 2 to 4 left out: %s degree-1 triangles and quadrilaterals only\n",
           count, what);
}

// Ridges and required edges name edges by number: once the edges are replaced those numbers
// mean nothing. They go with the edges, and a line says so.
void dropEdgeLists(zub_object *obj) {
  auto count = [](int n, const char *one, const char *many) { return std::to_string(n) + (n == 1 ? one : many); };
  std::string left;
  if (obj->nbrRid > 0) left = count(obj->nbrRid, " ridge", " ridges");
  if (obj->nbrReqEdg > 0)
    left += (left.empty() ? "" : ", ") + count(obj->nbrReqEdg, " required edge", " required edges");
  if (!left.empty()) printf("  Left out with the edges they name, which are replaced: %s\n", left.c_str());
  free(obj->ridIdx);
  free(obj->ridRef);
  obj->ridIdx = obj->ridRef = NULL;
  obj->nbrRid = obj->maxRid = 0;
  free(obj->reqEdg);
  obj->reqEdg = NULL;
  obj->nbrReqEdg = 0;
}

}  // namespace

int zub_AddEdges(zub_object *obj, char *file) {
  ZubInt_Status status;
  memset(&status, 0, sizeof status);
  int n = obj->nbrVer;
  if (n <= 0) return 0;
  uti_HybridHashTable *table = uti_NewHybridHashTable(2 * (n + 1), 2 * (n + 1));
  if (!table) return 2;

  // Counting pass, then selection pass over the same element sides in the same order.
  int bndCap = 0, bndLen = 0, nonManifold = 0;
  int (*bnd)[3] = NULL;
  for (int pass = 0; pass < 2; pass++) {
    for (int typ : kSurfaceKinds) {
      int nbrEnt = 0;
      zub_GetNumberOfEntities(obj, typ, &nbrEnt, &status);
      for (int e = 1; e <= nbrEnt; e++) {
        int nEdg = 0, edges[12][5];
        if (zub_GetEntityEdges(obj, e, typ, &nEdg, edges, &status) != 0) continue;
        for (int j = 0; j < nEdg; j++) {
          int key[3] = {edges[j][0], edges[j][1], 1};
          sortTwo(&key[0], &key[1]);
          uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 2, key);
          if (pass == 0) {
            if (node)
              node->key[2]++;
            else
              uti_AddHybridHashTab(table, 0, 3, 2, key);
            continue;
          }
          if (!node) continue;
          if (node->key[2] > 2) nonManifold++;
          if (node->key[2] != 1) continue;
          if (bndLen == bndCap) {
            bndCap = bndCap ? 2 * bndCap : 64;
            int(*grown)[3] = (int(*)[3])realloc(bnd, sizeof(int[3]) * (size_t)bndCap);
            if (!grown) {
              free(bnd);
              uti_FreeHybridHashTable(table);
              return 2;
            }
            bnd = grown;
          }
          bnd[bndLen][0] = key[0];
          bnd[bndLen][1] = key[1];
          bnd[bndLen][2] = 0;
          bndLen++;
        }
      }
    }
  }
  if (nonManifold > 0) printf(" %d non-manifold edges detected \n", nonManifold);

  int (*slot)[2] = (int(*)[2])malloc(sizeof(int[2]) * (size_t)(n + 1));
  int (*out)[3] = (int(*)[3])malloc(sizeof(int[3]) * (size_t)(bndLen + 1));
  if (!slot || !out) {
    free(slot), free(out), free(bnd);
    uti_FreeHybridHashTable(table);
    return 2;
  }
  for (int v = 0; v <= n; v++) slot[v][0] = slot[v][1] = -1;
  for (int e = 0; e < bndLen; e++) {
    for (int side = 0; side < 2; side++) {
      int v = bnd[e][side];
      if (slot[v][0] < 0)
        slot[v][0] = e;
      else if (slot[v][1] < 0)
        slot[v][1] = e;
      else
        printf("WARNING: a vertex belongs to more than 2 edges !! \nContact Hotline \n");
    }
  }

  // Walk from edge to edge through the vertex slots.
  int chain = 1, placed = 0, current = 0, opening = 1, stuckAt = -1;
  int walkFailed = 0;
  while (placed < bndLen) {
    const int ends[2] = {bnd[current][0], bnd[current][1]};
    int next = -1;
    for (int side = 0; side < 2 && next < 0; side++) {
      const int *s = slot[ends[side]];
      int cand = s[0] == current ? s[1] : s[1] == current ? s[0] : -1;
      if (cand >= 0 && bnd[cand][2] == 0) next = cand;
    }
    if (next < 0) {
      // An open chain or a vertex with more than two boundary edges: the first unplaced edge may
      // have no unplaced neighbour, and would then be found again forever.
      if (stuckAt == current) {
        walkFailed = 1;
        break;
      }
      stuckAt = current;
      chain++;
      opening = 1;
      for (int e = 0; e < bndLen; e++)
        if (bnd[e][2] == 0) {
          current = e;
          break;
        }
      continue;
    }
    stuckAt = -1;
    bnd[next][2] = chain;
    int row[3] = {bnd[next][0], bnd[next][1], chain};
    int reverse;
    if (opening)
      reverse = row[1] == ends[0] || row[1] == ends[1] || row[0] == ends[0] || row[0] == ends[1];
    else
      reverse = row[1] == out[placed - 1][1];
    if (reverse) {
      int t = row[0];
      row[0] = row[1];
      row[1] = t;
    }
    memcpy(out[placed], row, sizeof row);
    current = next;
    placed++;
    opening = 0;
  }
  free(slot);
  uti_FreeHybridHashTable(table);
  free(bnd);
  if (walkFailed) {
    printf("  Error in the number of edges %d != %d \n", placed, bndLen);
    free(out);
    return 2;
  }

  if (bndLen > 0) {
    // An edge array without edges removes nothing.
    if (obj->edgIdx && obj->nbrEdg > 0) printf(" %d existing edges will be removed \n", obj->nbrEdg);
    printf(" %d new edges will be added [%d refs]\n \n", bndLen, chain);
    int *idx = (int *)freeAndMalloc(sizeof(int) * 2 * (size_t)(bndLen + 1), obj->edgIdx);
    int *ref = (int *)freeAndMalloc(sizeof(int) * (size_t)(bndLen + 1), obj->edgRef);
    obj->edgIdx = idx;
    obj->edgRef = ref;
    if (!idx || !ref) {
      // Nothing can be kept of the former edges: leave no count over a missing array.
      free(idx), free(ref);
      obj->edgIdx = obj->edgRef = NULL;
      obj->nbrEdg = obj->maxEdg = 0;
      free(out);
      return 2;
    }
    obj->nbrEdg = obj->maxEdg = bndLen;
    idx[0] = idx[1] = ref[0] = 0;
    for (int k = 0; k < bndLen; k++) {
      idx[2 * (k + 1)] = out[k][0];
      idx[2 * (k + 1) + 1] = out[k][1];
      ref[k + 1] = out[k][2];
    }
    dropEdgeLists(obj);
  }
  free(out);
  reportLeftOut(obj, "edges are added along");
  const int written = writeOrReport(obj, file, &status);
  zub_PrintMeshInfo(obj, &status);
  return written;
}

int zub_AddCorners(zub_object *obj, char *file) {
  ZubInt_Status status;
  memset(&status, 0, sizeof status);
  int n = obj->nbrVer;
  if (n <= 0) return 0;
  uti_HybridHashTable *table = uti_NewHybridHashTable(n + 1, n + 1);
  if (!table) return 2;
  for (int typ : kSurfaceKinds) {
    int nbrEnt = 0, nbrNod = 0;
    int *idx = (int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &nbrNod, &status);
    int *refs = zub_GetReferenceArray(obj, typ, &status);
    for (int e = 1; idx && e <= nbrEnt; e++) {
      int r = refs ? refs[e] : 0;
      for (int j = 0; j < nbrNod; j++) {
        int rec[5] = {idx[e * nbrNod + j], 1, r, 0, 0};
        uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 1, rec);
        if (!node) {
          uti_AddHybridHashTab(table, 0, 5, 1, rec);
          continue;
        }
        int *k = node->key;
        int seen = 0;
        for (int q = 0; q < k[1]; q++) seen |= k[2 + q] == r;
        if (!seen && k[1] < 3) k[2 + k[1]++] = r;
      }
    }
  }
  int count = 0;
  for (int b = 0; b < table->size; b++)
    for (uti_HybridHashNode *node = table->buckets[b]; node; node = node->next) count += node->key[1] == 3;
  if (obj->nbrCor > 0) printf("  %d existing corners are removed \n", obj->nbrCor);
  int *cor = (int *)freeAndMalloc(sizeof(int) * (size_t)(count + 1), obj->corIdx);
  int *ref = (int *)freeAndMalloc(sizeof(int) * (size_t)(count + 1), obj->corRef);
  obj->corIdx = cor;
  obj->corRef = ref;
  if (!cor || !ref) {
    free(cor), free(ref);
    obj->corIdx = obj->corRef = NULL;
    obj->nbrCor = obj->maxCor = 0;
    uti_FreeHybridHashTable(table);
    return 2;
  }
  obj->nbrCor = obj->maxCor = count;
  cor[0] = ref[0] = 0;
  int c = 0;
  for (int b = 0; b < table->size; b++)
    for (uti_HybridHashNode *node = table->buckets[b]; node; node = node->next)
      if (node->key[1] == 3) {
        c++;
        cor[c] = node->key[0];
        ref[c] = 0;
      }
  reportLeftOut(obj, "corners are found on");
  int written = 0;
  if (file)
    written = writeOrReport(obj, file, &status);
  else
    printf("  %d corners added \n", count);
  zub_PrintMeshInfo(obj, &status);
  uti_FreeHybridHashTable(table);
  return written;
}
