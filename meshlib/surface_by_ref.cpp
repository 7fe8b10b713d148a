// Boundary faces of each reference region of one volume type, and the links of the existing
// surface faces to the volume faces they lie on. Each reference has a face table of its own,
// so a face between two regions is a boundary face of both; within a region the elements of
// every kind of the degree count, so a face between two kinds is not.
#include "meshlib/meshlib.h"
#include "meshlib/surface_links.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

int clampSize(long long n) { return n > INT_MAX / 2 ? INT_MAX / 2 : n < 1 ? 1 : int(n); }

// What both entry points share: the surface types of the degree, and the valid elements of
// the type grouped by reference.
struct Groups {
  int deg = 0, srfTyp[2] = {0, 0};
  int nbrVer = 0, nbrElt = 0, nbrRef = 0;
  int *refs = nullptr;
  zub_RefList *list = nullptr;
  ~Groups() { release(); }
  void release() {
    zub_FreeRefList(list);
    free(refs);
    list = nullptr, refs = nullptr, nbrRef = 0;
  }
};

// 1 when there is work, 0 when there is none, 2 for a null argument.
int group(zub_object *obj, int typ, Groups &g, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  g.deg = zub_MshTyp2Deg(typ);
  if (g.deg < 1 || g.deg > 4) return 0;
  g.srfTyp[0] = zubSurfaceTypesOfDegree[g.deg][0];
  g.srfTyp[1] = zubSurfaceTypesOfDegree[g.deg][1];
  int nbrNod = 0;
  zub_GetNumberOfVertices(obj, &g.nbrVer, status);
  const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, typ, &g.nbrElt, &nbrNod, status));
  const int *ref = zub_GetReferenceArray(obj, typ, status);
  if (g.nbrVer <= 0 || g.nbrElt <= 0 || !idx || !ref) return 0;
  g.list = zub_GetListOfReferences(typ, g.nbrVer, g.nbrElt, idx + nbrNod, idx + g.nbrElt * nbrNod, ref + 1,
                                   ref + g.nbrElt, &g.nbrRef, &g.refs, status);
  return g.list ? 1 : 0;
}

// Faces of element e; a failure ends the program, as the surface reconstruction cannot go on
// with a type whose faces the tables do not know.
int facesOrDie(zub_object *obj, int e, int typ, int nbrValid, int *nbrNodFac, int (*lst)[25],
               ZubInt_Status *status) {
  int nbrFac = 0;
  if (zub_GetEntityFaces(obj, e, typ, &nbrFac, nbrNodFac, lst, status)) {
    printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", e, nbrValid - 1, nbrFac);
    exit(1);
  }
  return nbrFac;
}

uti_HybridHashTable *newTable(int nbrValid) {
  return uti_NewHybridHashTable(clampSize(6LL * nbrValid), clampSize(4LL * nbrValid));
}

// The other volume kinds of a type's degree, grouped by reference as the type is. A region may
// mix kinds (a hexahedron against a prism, a pyramid against a tetrahedron): the faces of its
// elements of the other kinds count in its table too, so that a face shared by two kinds is
// inside the region, as a face shared by two elements of one kind is.
struct OtherKinds {
  Groups g[4];
  int typ[4] = {0, 0, 0, 0};
  int n = 0;
  void gather(zub_object *obj, int own, int deg, ZubInt_Status *status) {
    for (int k = 0; k < 4; k++) {
      const int t = zubVolumeTypesOfDegree[deg][k];
      if (t == own) continue;
      if (group(obj, t, g[n], status) != 1) {
        g[n].release();
        continue;
      }
      typ[n++] = t;
    }
  }
  // The record of reference value ref among the groups of kind i, or null.
  const zub_RefList *region(int i, int ref) const {
    const int *begin = g[i].refs, *end = begin + g[i].nbrRef;
    const int *at = std::lower_bound(begin, end, ref);
    return at != end && *at == ref ? &g[i].list[at - begin] : nullptr;
  }
  int validIn(int ref) const {
    int sum = 0;
    for (int i = 0; i < n; i++)
      if (const zub_RefList *rec = region(i, ref)) sum += rec->nbrValid;
    return sum;
  }
};

// Counts in table the faces of the valid elements of rec, of type typ.
void countFaces(zub_object *obj, int typ, const zub_RefList &rec, uti_HybridHashTable *table,
                ZubInt_Status *status) {
  int lst[6][25], nbrNodFac[6];
  for (int v = 0; v < rec.nbrValid; v++) {
    const int e = rec.valid[v];
    const int nbrFac = facesOrDie(obj, e, typ, rec.nbrValid, nbrNodFac, lst, status);
    for (int f = 0; f < nbrFac; f++) {
      const int c = zubFaceCorners(nbrNodFac[f]);
      if (!c) continue;
      int entry[9] = {0};
      for (int k = 0; k < c; k++) entry[k] = lst[f][k];
      zubSortCorners(c, entry);
      zubCountFace(table, c, entry, c + 5);
    }
  }
}

}  // namespace

int zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(zub_object *obj, int typ, int *nbrRef, int *nbrInvalid, int **refs,
                                                int **nbrTri, int ***triNod, int ***triPar, int (*tri2Vol)[6],
                                                int *triSiz, int **nbrQua, int ***quaNod, int ***quaPar,
                                                int (*qua2Vol)[6], int *quaSiz, ZubInt_Status *status) {
  if (nbrTri) *nbrTri = nullptr;
  if (nbrQua) *nbrQua = nullptr;
  if (nbrRef) *nbrRef = 0;
  Groups g;
  const int rc = group(obj, typ, g, status);
  if (rc != 1) return rc;
  *nbrInvalid = 0;
  for (int r = 0; r < g.nbrRef; r++) *nbrInvalid += g.list[r].nbrInvalid;

  // Entry: sorted corners, counter, the four corners of the matching surface face.
  uti_HybridHashTable **tables = static_cast<uti_HybridHashTable **>(calloc(size_t(g.nbrRef), sizeof(void *)));
  if (!tables) {
    setStatusMessage(status, "Cannot allocate the face tables of %d references\n", g.nbrRef);
    return 2;
  }
  OtherKinds others;
  others.gather(obj, typ, g.deg, status);
  for (int r = 0; r < g.nbrRef; r++) {
    const zub_RefList &rec = g.list[r];
    if (rec.nbrValid <= 0) continue;
    tables[r] = newTable(rec.nbrValid + others.validIn(g.refs[r]));
    if (!tables[r]) continue;
    countFaces(obj, typ, rec, tables[r], status);
    for (int i = 0; i < others.n; i++)
      if (const zub_RefList *other = others.region(i, g.refs[r]))
        countFaces(obj, others.typ[i], *other, tables[r], status);
  }
  int lst[6][25], nbrNodFac[6];

  // Existing surface faces of the degree.
  for (int s = 0; s < 2; s++) {
    const int w = s == 0 ? 3 : 4;
    int nbrSrf = 0, nbrNod = 0;
    const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, g.srfTyp[s], &nbrSrf, &nbrNod, status));
    if (!idx) continue;
    for (int j = 1; j <= nbrSrf; j++) {
      int key[4];
      for (int k = 0; k < w; k++) key[k] = idx[j * nbrNod + k];
      zubSortCorners(w, key);
      for (int r = 0; r < g.nbrRef; r++)
        if (uti_HybridHashNode *node = uti_HybridHashTabFind(tables[r], 0, w, key)) {
          node->key[w] = -j;
          for (int k = 0; k < w; k++) node->key[w + 1 + k] = idx[j * nbrNod + k];
        }
    }
  }

  *nbrRef = g.nbrRef;
  *refs = g.refs;
  g.refs = nullptr;
  *nbrTri = static_cast<int *>(calloc(size_t(g.nbrRef), sizeof(int)));
  *nbrQua = static_cast<int *>(calloc(size_t(g.nbrRef), sizeof(int)));
  *triNod = static_cast<int **>(calloc(size_t(g.nbrRef), sizeof(int *)));
  *triPar = static_cast<int **>(calloc(size_t(g.nbrRef), sizeof(int *)));
  *quaNod = static_cast<int **>(calloc(size_t(g.nbrRef), sizeof(int *)));
  *quaPar = static_cast<int **>(calloc(size_t(g.nbrRef), sizeof(int *)));
  if (!*nbrTri || !*nbrQua || !*triNod || !*triPar || !*quaNod || !*quaPar) {
    free(*nbrTri), free(*nbrQua), free(*triNod), free(*triPar), free(*quaNod), free(*quaPar);
    *nbrTri = *nbrQua = nullptr;
    *triNod = *triPar = *quaNod = *quaPar = nullptr;
    for (int r = 0; r < g.nbrRef; r++) uti_FreeHybridHashTable(tables[r]);
    free(tables);
    setStatusMessage(status, "Cannot allocate the per-reference outputs\n");
    return 2;
  }

  for (int r = 0; r < g.nbrRef; r++) {
    const zub_RefList &rec = g.list[r];
    uti_Tuple *nod[2] = {nullptr, nullptr}, *par[2] = {nullptr, nullptr};
    int count[2] = {0, 0};
    for (int v = 0; tables[r] && v < rec.nbrValid; v++) {
      const int e = rec.valid[v];
      const int nbrFac = facesOrDie(obj, e, typ, rec.nbrValid, nbrNodFac, lst, status);
      for (int f = 0; f < nbrFac; f++) {
        const int c = zubFaceCorners(nbrNodFac[f]);
        if (!c) continue;
        const int s = c == 3 ? 0 : 1;
        int key[4];
        for (int k = 0; k < c; k++) key[k] = lst[f][k];
        zubSortCorners(c, key);
        const uti_HybridHashNode *node = uti_HybridHashTabFind(tables[r], 0, c, key);
        if (!node) continue;
        const int counter = node->key[c];
        if (counter == 1) {
          count[s]++;
          for (int k = 0; k < nbrNodFac[f]; k++) nod[s] = uti_AddTuple(lst[f][k], nod[s]);
          par[s] = uti_AddTuple(f, uti_AddTuple(e, uti_AddTuple(typ, par[s])));
        } else if (counter < 0) {
          int(*rows)[6] = s == 0 ? tri2Vol : qua2Vol;
          if (!rows) continue;
          int *row = rows[-counter];
          row[0] = typ, row[1] = e, row[2] = f;
          if (s == 0)
            zubTriangleLink(row, lst[f], node->key + c + 1);
          else
            zubQuadrilateralLink(row, lst[f], node->key + c + 1);
        }
      }
    }
    int len = 0, parLen = 0;
    (*nbrTri)[r] = count[0];
    (*triNod)[r] = uti_GetTupleArray(nod[0], &len);
    (*triPar)[r] = uti_GetTupleArray(par[0], &parLen);
    *triSiz = count[0] ? len / count[0] : 0;
    if (parLen != 3 * count[0]) printf("error with triangular faces link array\n");
    (*nbrQua)[r] = count[1];
    (*quaNod)[r] = uti_GetTupleArray(nod[1], &len);
    (*quaPar)[r] = uti_GetTupleArray(par[1], &parLen);
    *quaSiz = count[1] ? len / count[1] : 0;
    if (parLen != 3 * count[1]) printf("error with quadrilateral faces link array\n");
    for (int s = 0; s < 2; s++) uti_FreeTuple(nod[s]), uti_FreeTuple(par[s]);
    tables[r] = uti_FreeHybridHashTable(tables[r]);
  }
  free(tables);
  return 0;
}

int zub_SetSurface2VolumeByTypAndRef(zub_object *obj, int typ, int (*tri2Vol)[6], int (*qua2Vol)[6],
                                     ZubInt_Status *status) {
  Groups g;
  const int rc = group(obj, typ, g, status);
  if (rc != 1) return rc;
  uti_HybridHashTable **tables = static_cast<uti_HybridHashTable **>(calloc(size_t(g.nbrRef), sizeof(void *)));
  if (!tables) {
    setStatusMessage(status, "Cannot allocate the face tables of %d references\n", g.nbrRef);
    return 2;
  }
  // Entry: sorted corners, counter, then type, element and local face of the inserting element.
  int lst[6][25], nbrNodFac[6];
  for (int r = 0; r < g.nbrRef; r++) {
    const zub_RefList &rec = g.list[r];
    if (rec.nbrValid <= 0 || !(tables[r] = newTable(rec.nbrValid))) continue;
    for (int v = 0; v < rec.nbrValid; v++) {
      const int e = rec.valid[v];
      const int nbrFac = facesOrDie(obj, e, typ, rec.nbrValid, nbrNodFac, lst, status);
      for (int f = 0; f < nbrFac; f++) {
        const int c = zubFaceCorners(nbrNodFac[f]);
        if (!c) {
          printf("error: zub_SetSurface2VolumeByTypAndRef unknown face size %d \n", nbrNodFac[f]);
          continue;
        }
        int entry[8];
        for (int k = 0; k < c; k++) entry[k] = lst[f][k];
        zubSortCorners(c, entry);
        if (uti_HybridHashNode *node = uti_HybridHashTabFind(tables[r], 0, c, entry)) {
          node->key[c]++;
        } else {
          entry[c] = 1, entry[c + 1] = typ, entry[c + 2] = e, entry[c + 3] = f;
          uti_AddHybridHashTab(tables[r], 0, c + 4, c, entry);
        }
      }
    }
  }

  for (int s = 0; s < 2; s++) {
    const int w = s == 0 ? 3 : 4;
    int(*rows)[6] = s == 0 ? tri2Vol : qua2Vol;
    int nbrSrf = 0, nbrNod = 0;
    const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, g.srfTyp[s], &nbrSrf, &nbrNod, status));
    if (!idx || !rows) continue;
    for (int j = 1; j <= nbrSrf; j++) {
      const int *srf = idx + j * nbrNod;
      int key[4];
      for (int k = 0; k < w; k++) key[k] = srf[k];
      zubSortCorners(w, key);
      for (int r = 0; r < g.nbrRef; r++) {
        uti_HybridHashNode *node = uti_HybridHashTabFind(tables[r], 0, w, key);
        if (!node) continue;
        node->key[w] = -j;
        const int T = node->key[w + 1], e = node->key[w + 2], f = node->key[w + 3];
        const int nbrFac = facesOrDie(obj, e, T, g.list[r].nbrValid, nbrNodFac, lst, status);
        if (f >= nbrFac) continue;
        int *row = rows[j];
        row[0] = T, row[1] = e, row[2] = f;
        if (s == 0)
          zubTriangleLink(row, lst[f], srf);
        else
          zubQuadrilateralLink(row, lst[f], srf);
      }
    }
  }
  for (int r = 0; r < g.nbrRef; r++) uti_FreeHybridHashTable(tables[r]);
  free(tables);
  return 0;
}
