// Boundary surface of the volume elements of one degree, by toggling face keys: a corner set
// met an odd number of times is a boundary face. New faces come out in the bucket order of the
// face table (bucket 0 upwards, newest entry first in a bucket), which the hash rule fixes, so
// the same mesh always gives the same surface file.
#include "meshlib/meshlib.h"
#include "meshlib/surface_links.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

const int zubVolumeTypesOfDegree[5][4] = {
    {0, 0, 0, 0}, {8, 9, 10, 11}, {15, 17, 18, 16}, {22, 24, 25, 23}, {29, 31, 32, 30}};
const int zubSurfaceTypesOfDegree[5][2] = {{0, 0}, {5, 7}, {13, 14}, {20, 21}, {27, 28}};

namespace {

const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

// Boundary-table entry: corner count, element, local face, flag, type index, sorted corners.
enum { kC = 0, kElt = 1, kFac = 2, kFlag = 3, kTypIdx = 4, kKey = 5 };

int clampSize(long long n) { return n > INT_MAX / 2 ? INT_MAX / 2 : int(n); }

struct Lists {
  uti_Tuple *triNod = nullptr, *quaNod = nullptr, *triPar = nullptr, *quaPar = nullptr;
  int nbrTri = 0, nbrQua = 0;
};

// Fills the all-faces table: sorted corners, then element, local face, type index of the
// first element met with that face.
void buildAllFaces(zub_object *obj, const int *typ, uti_HybridHashTable *all, ZubInt_Status *status) {
  int lst[6][4], nbrNodFac[6];
  for (int t = 0; t < 4; t++) {
    int nbrElt = 0;
    zub_GetNumberOfEntities(obj, typ[t], &nbrElt, status);
    for (int e = 1; e <= nbrElt; e++) {
      int nbrFac = 0;
      if (zub_GetP1EntityFaces(obj, e, typ[t], &nbrFac, nbrNodFac, lst, status)) continue;
      for (int f = 0; f < nbrFac; f++) {
        const int c = nbrNodFac[f];
        if (c != 3 && c != 4) continue;
        int entry[7];
        for (int k = 0; k < c; k++) entry[k] = lst[f][k];
        zubSortCorners(c, entry);
        if (uti_HybridHashTabFind(all, 0, c, entry)) continue;
        entry[c] = e, entry[c + 1] = f, entry[c + 2] = t;
        uti_AddHybridHashTab(all, 0, c + 3, c, entry);
      }
    }
  }
}

}  // namespace

int zub_GetSurfaceMeshFromVolumeMeshAllTyp(zub_object *obj, const int *typ, int *nbrTri, int **triNod,
                                           int **triPar, int (*tri2Vol)[6], int *triSiz, int *nbrQua,
                                           int **quaNod, int **quaPar, int (*qua2Vol)[6], int *quaSiz,
                                           ZubInt_Status *status) {
  for (int t = 0; t < 4; t++) nbrTri[t] = nbrQua[t] = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  const int deg = zub_MshTyp2Deg(typ[0]);
  if (deg < 1 || deg > 4) return 0;
  const int srfTyp[2] = {zubSurfaceTypesOfDegree[deg][0], zubSurfaceTypesOfDegree[deg][1]};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrVer <= 0) return 0;

  // Toggled faces leave the table as their second element comes, so it holds a front of the
  // mesh, not all its faces: its pools start small and grow (doubling) only as the front does,
  // instead of linking nodes for every face up front. Node addresses play no part in the order.
  uti_HybridHashTable *bnd =
      uti_NewHybridHashTable(clampSize(6LL * nbrVer), clampSize(std::min(4LL * nbrVer, 1LL << 16)));
  if (!bnd) {
    setStatusMessage(status, "Cannot allocate the face table of %d vertices\n", nbrVer);
    return 2;
  }
  uti_HybridHashTable *all = nullptr;  // built when a surface element lies on no boundary face

  // Parity pass.
  int lst[6][4], nbrNodFac[6];
  for (int t = 0; t < 4; t++) {
    int nbrElt = 0;
    zub_GetNumberOfEntities(obj, typ[t], &nbrElt, status);
    for (int e = 1; e <= nbrElt; e++) {
      int nbrFac = 0;
      if (zub_GetP1EntityFaces(obj, e, typ[t], &nbrFac, nbrNodFac, lst, status)) {
        printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", e, nbrElt - 1, nbrFac);
        continue;
      }
      for (int f = 0; f < nbrFac; f++) {
        const int c = nbrNodFac[f];
        if (c != 3 && c != 4) {
          printf("  .... problem size face of entity %d: %d \n", e, c);
          continue;
        }
        int entry[kKey + 4] = {c, e, f, 1, t};
        for (int k = 0; k < c; k++) entry[kKey + k] = lst[f][k];
        zubSortCorners(c, entry + kKey);
        uti_HybridHashTabFindAddRemove(bnd, 0, kKey + c, c, kKey, entry);
      }
    }
  }

  // Existing surface elements of the degree.
  int onShared = 0;
  for (int s = 0; s < 2; s++) {
    const int w = s == 0 ? 3 : 4;
    int nbrSrf = 0, nbrNod = 0;
    const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, srfTyp[s], &nbrSrf, &nbrNod, status));
    if (!idx || nbrSrf <= 0) continue;
    for (int n = 1; n <= nbrSrf; n++) {
      int key[4];
      for (int k = 0; k < w; k++) key[k] = idx[n * nbrNod + k];
      zubSortCorners(w, key);
      if (uti_HybridHashNode *node = uti_HybridHashTabFindStart(bnd, 0, w, kKey, key)) {
        node->key[kFlag] = -n;
        continue;
      }
      if (!all) {
        all = uti_NewHybridHashTable(clampSize(6LL * nbrVer), clampSize(4LL * nbrVer));
        if (!all) continue;
        buildAllFaces(obj, typ, all, status);
      }
      const uti_HybridHashNode *hit = uti_HybridHashTabFind(all, 0, w, key);
      if (!hit) continue;
      onShared++;
      int entry[kKey + 4] = {w, hit->key[w], hit->key[w + 1], -n, hit->key[w + 2]};
      for (int k = 0; k < w; k++) entry[kKey + k] = key[k];
      uti_HybridHashTabFindAddRemove(bnd, 0, kKey + w, w, kKey, entry);
    }
  }
  if (onShared > 0) printf("%%%% Warning: %d surface elements belong to more than 1 volume element\n", onShared);

  // Bucket walk.
  Lists lists[4];
  int srfNbr[2] = {0, 0}, srfNod[2] = {0, 0};
  const int *srfIdx[2];
  for (int s = 0; s < 2; s++)
    srfIdx[s] = static_cast<const int *>(zub_GetIndicesArray(obj, srfTyp[s], &srfNbr[s], &srfNod[s], status));
  int full[6][25], fullNbr[6];
  for (int b = 0; b < bnd->size; b++)
    for (const uti_HybridHashNode *node = bnd->buckets[b]; node; node = node->next) {
      const int *en = node->key;
      const int c = en[kC], e = en[kElt], f = en[kFac], flag = en[kFlag], t = en[kTypIdx];
      const int T = typ[t];
      int nbrFac = 0;
      if (zub_GetEntityFaces(obj, e, T, &nbrFac, fullNbr, full, status) || f >= nbrFac) continue;
      const int *face = full[f];
      if (flag > 0) {
        int nbrElt = 0, nbrNodElt = 0;
        const int *eltIdx = static_cast<const int *>(zub_GetIndicesArray(obj, T, &nbrElt, &nbrNodElt, status));
        if (checkValidity(nbrNodElt, nbrVer, eltIdx + e * nbrNodElt) != 1) continue;
        Lists &l = lists[t];
        uti_Tuple *&nod = c == 3 ? l.triNod : l.quaNod;
        uti_Tuple *&par = c == 3 ? l.triPar : l.quaPar;
        for (int k = 0; k < fullNbr[f]; k++) nod = uti_AddTuple(face[k], nod);
        par = uti_AddTuple(f, uti_AddTuple(e, uti_AddTuple(T, par)));
        (c == 3 ? l.nbrTri : l.nbrQua)++;
        continue;
      }
      const int n = -flag;
      const int s = c == 3 ? 0 : 1;
      int(*rows)[6] = s == 0 ? tri2Vol : qua2Vol;
      if (!rows || !srfIdx[s] || n > srfNbr[s]) continue;
      int *row = rows[n];
      const int *srf = srfIdx[s] + n * srfNod[s];
      row[0] = T, row[1] = e, row[2] = f;
      if (s == 1) {
        zubQuadrilateralLink(row, face, srf);
      } else if (!zubTriangleLink(row, face, srf)) {
        // The corner lists of the two face services disagree: the tables are corrupt.
        printf("Warning: ordering of the face not found \n");
        exit(-1);
      }
    }

  int totTri = 0, totQua = 0;
  for (int t = 0; t < 4; t++) {
    Lists &l = lists[t];
    int len = 0;
    if (l.nbrTri > 0) {
      triNod[t] = uti_GetTupleArray(l.triNod, &len);
      *triSiz = len / l.nbrTri;
    }
    triPar[t] = uti_GetTupleArray(l.triPar, &len);
    if (l.nbrQua > 0) {
      quaNod[t] = uti_GetTupleArray(l.quaNod, &len);
      *quaSiz = len / l.nbrQua;
    }
    quaPar[t] = uti_GetTupleArray(l.quaPar, &len);
    nbrTri[t] = l.nbrTri, nbrQua[t] = l.nbrQua;
    totTri += l.nbrTri, totQua += l.nbrQua;
    uti_FreeTuple(l.triNod), uti_FreeTuple(l.quaNod), uti_FreeTuple(l.triPar), uti_FreeTuple(l.quaPar);
  }
  uti_FreeHybridHashTable(bnd);
  uti_FreeHybridHashTable(all);
  if (totTri > 0 || totQua > 0) {
    printf("  Creation of");
    if (totTri > 0) printf(" %d new surface triangles", totTri);
    if (totTri > 0 && totQua > 0) printf(" and");
    if (totQua > 0) printf(" %d new surface quadrilaterals", totQua);
    printf(" from the volume mesh\n");
  }
  return 0;
}
