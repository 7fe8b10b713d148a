// Boundary surface by occurrence count: a face is a boundary face only when its corner set
// occurs exactly once among the faces of the given volume elements (a face met three times is
// not). One table counts the faces; new faces come out in element order, then local face order.
#include "meshlib/meshlib.h"
#include "meshlib/surface_links.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

// Keeps a table size within 1 to INT_MAX / 2, so the narrowing to int cannot overflow and a mesh
// without faces still asks for a table of size 1.
int clampSize(long long n) { return n > INT_MAX / 2 ? INT_MAX / 2 : n < 1 ? 1 : int(n); }

// kAllTyp fills four output slots, one per type; the other two merge everything into slot 0.
// kDegree also stores no surface corners and so leaves out the orientation links.
enum Variant { kAllTyp, kOneTyp, kDegree };

// With kAllTyp the counts and array pointers are arrays of 4, otherwise single values; triSiz and
// quaSiz are always single. Rows of tri2Vol and qua2Vol are indexed by surface element number from
// 1, and either pointer may be null when no links are wanted.
struct Outputs {
  int *nbrTri, **triNod, **triPar, (*tri2Vol)[6], *triSiz;
  int *nbrQua, **quaNod, **quaPar, (*qua2Vol)[6], *quaSiz;
};

// Common walk over the types typ[0..n-1]; outputs per type index (kAllTyp) or in slot 0.
int countBoundary(Variant variant, zub_object *obj, const int *typ, int nbrTyp, const Outputs &o,
                  ZubInt_Status *status) {
  const int slots = variant == kAllTyp ? 4 : 1;
  // Cleared before any check, so the counts read 0 on every early return below.
  for (int t = 0; t < slots; t++) o.nbrTri[t] = o.nbrQua[t] = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  // The first type alone fixes the degree, and with it the surface types searched, so all types of
  // one call must share a degree.
  const int deg = zub_MshTyp2Deg(typ[0]);
  if (deg < 1 || deg > 4) return 0;
  const int srfTyp[2] = {zubSurfaceTypesOfDegree[deg][0], zubSurfaceTypesOfDegree[deg][1]};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  int counts[4] = {0, 0, 0, 0};
  long long nbrElt = 0, nbrFac = 0;
  int lst[6][25], nbrNodFac[6];
  for (int t = 0; t < nbrTyp; t++) {
    zub_GetNumberOfEntities(obj, typ[t], &counts[t], status);
    nbrElt += counts[t];
    int f = 0;
    // Element 1 stands for its whole type: its face count times the number of elements sizes the
    // table.
    if (counts[t] > 0 && !zub_GetEntityFaces(obj, 1, typ[t], &f, nbrNodFac, lst, status)) nbrFac += (long long)f * counts[t];
  }
  if (variant == kAllTyp) {
    if (nbrVer <= 0) return 0;
    if (nbrElt <= 0) {
      for (int t = 0; t < 4; t++) o.triNod[t] = o.triPar[t] = o.quaNod[t] = o.quaPar[t] = nullptr;
      *o.triSiz = *o.quaSiz = 0;
      return 0;
    }
  } else if (nbrElt <= 0) {
    return 0;
  }
  // Ten tetrahedra give 40 keys with kAllTyp, from the counted faces; the other variants take the
  // bound of 6 faces per element, hence 60 keys and a pool of 40.
  const int keys = variant == kAllTyp ? clampSize(nbrFac) : clampSize(6 * nbrElt);
  const int pool = variant == kAllTyp ? clampSize(nbrFac) : clampSize(4 * nbrElt);
  uti_HybridHashTable *table = uti_NewHybridHashTable(keys, pool);
  if (!table) {
    setStatusMessage(status, "Cannot allocate the face table of %lld faces\n", nbrFac);
    return 2;
  }
  const bool storeCorners = variant != kDegree;

  // Counting pass. Entry: sorted corners, count, [the surface element's corners].
  for (int t = 0; t < nbrTyp; t++)
    for (int e = 1; e <= counts[t]; e++) {
      int nbr = 0;
      int corners[6][4];
      int *rows[6];
      if (variant == kAllTyp) {
        if (zub_GetP1EntityFaces(obj, e, typ[t], &nbr, nbrNodFac, corners, status)) {
          printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", e, counts[t] - 1, nbr);
          continue;
        }
        for (int f = 0; f < nbr; f++) rows[f] = corners[f];
      } else {
        if (zub_GetEntityFaces(obj, e, typ[t], &nbr, nbrNodFac, lst, status)) {
          printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", e, counts[t] - 1, nbr);
          continue;
        }
        // Node counts become corner counts here, since only corners identify a face. The emission
        // pass queries the faces again and gets the full node counts back.
        for (int f = 0; f < nbr; f++) rows[f] = lst[f], nbrNodFac[f] = zubFaceCorners(nbrNodFac[f]);
      }
      for (int f = 0; f < nbr; f++) {
        const int c = nbrNodFac[f];
        if (c != 3 && c != 4) {
          if (variant == kAllTyp) printf("  .... problem size face of entity %d: %d \n", e, c);
          continue;
        }
        // Nine ints fit the largest entry, a quadrilateral: 4 sorted corners, the count, 4 surface
        // corners. A triangle uses 7, with its count at index 3.
        int entry[9] = {0};
        for (int k = 0; k < c; k++) entry[k] = rows[f][k];
        // Neighbours list a shared face from different starts and in opposite directions; sorted,
        // (7,2,5) and (5,7,2) both become (2,5,7) and meet in one entry.
        zubSortCorners(c, entry);
        zubCountFace(table, c, entry, storeCorners ? 2 * c + 1 : c + 1);
      }
    }

  // Existing surface elements of the degree.
  int srfNbr[2] = {0, 0}, srfNod[2] = {0, 0};
  // Must follow the counting pass, because a match overwrites the count.
  for (int s = 0; s < 2; s++) {
    const int w = s == 0 ? 3 : 4;
    const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, srfTyp[s], &srfNbr[s], &srfNod[s], status));
    for (int n = 1; idx && n <= srfNbr[s]; n++) {
      int key[4];
      for (int k = 0; k < w; k++) key[k] = idx[n * srfNod[s] + k];
      zubSortCorners(w, key);
      uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, w, key);
      if (!node) continue;
      // A negative value marks a face that already has a surface element and names it: triangle 12
      // turns the count into -12, so the face is not emitted again and row 12 gets its link. If
      // two elements share the corners, the later one wins.
      node->key[w] = -n;
      // Kept in the surface element's own order, unlike the sorted key, because the link functions
      // compare it with the volume face.
      if (storeCorners)
        for (int k = 0; k < w; k++) node->key[w + 1 + k] = idx[n * srfNod[s] + k];
    }
  }

  // Emission pass.
  uti_Tuple *nod[4][2] = {}, *par[4][2] = {};
  int made[4][2] = {};
  for (int t = 0; t < nbrTyp; t++)
    for (int e = 1; e <= counts[t]; e++) {
      int nbr = 0;
      if (zub_GetEntityFaces(obj, e, typ[t], &nbr, nbrNodFac, lst, status)) continue;
      const int slot = variant == kAllTyp ? t : 0;
      for (int f = 0; f < nbr; f++) {
        const int c = zubFaceCorners(nbrNodFac[f]);
        if (!c) continue;
        const int s = c == 3 ? 0 : 1;
        int key[4];
        for (int k = 0; k < c; k++) key[k] = lst[f][k];
        zubSortCorners(c, key);
        const uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, c, key);
        if (!node) continue;
        const int count = node->key[c];
        if (count == 1) {
          // All nodes of the face go out, not just the corners, so a new element keeps the degree
          // of the volume.
          for (int k = 0; k < nbrNodFac[f]; k++) nod[slot][s] = uti_AddTuple(lst[f][k], nod[slot][s]);
          // The nested calls run from the inside out: type, element, then local face, the order
          // also used in the link rows.
          par[slot][s] = uti_AddTuple(f, uti_AddTuple(e, uti_AddTuple(typ[t], par[slot][s])));
          made[slot][s]++;
        } else if (count < 0) {
          int(*rows)[6] = s == 0 ? o.tri2Vol : o.qua2Vol;
          if (!rows || -count > srfNbr[s]) continue;
          int *row = rows[-count];
          // If two volume elements share this face, the later one visited overwrites the row. With
          // kDegree only these three columns are written.
          row[0] = typ[t], row[1] = e, row[2] = f;
          if (!storeCorners) continue;
          if (s == 0)
            zubTriangleLink(row, lst[f], node->key + c + 1);
          else
            zubQuadrilateralLink(row, lst[f], node->key + c + 1);
        }
      }
    }

  int tot[2] = {0, 0}, siz[2] = {0, 0};
  for (int t = 0; t < slots; t++)
    for (int s = 0; s < 2; s++) {
      int len = 0;
      int **nodOut = s == 0 ? o.triNod : o.quaNod, **parOut = s == 0 ? o.triPar : o.quaPar;
      nodOut[t] = uti_GetTupleArray(nod[t][s], &len);
      // Nodes per face: 5 six-node triangles give a length of 30, hence 6. One value serves all
      // slots because the degree is common; it stays 0 when nothing was made.
      if (made[t][s] > 0) siz[s] = len / made[t][s];
      parOut[t] = uti_GetTupleArray(par[t][s], &len);
      (s == 0 ? o.nbrTri : o.nbrQua)[t] = made[t][s];
      tot[s] += made[t][s];
      uti_FreeTuple(nod[t][s]);
      uti_FreeTuple(par[t][s]);
    }
  *o.triSiz = siz[0];
  *o.quaSiz = siz[1];
  uti_FreeHybridHashTable(table);
  if (tot[0] > 0 || tot[1] > 0) {
    printf("  Creation of");
    if (tot[0] > 0) printf(" %d new surface triangles", tot[0]);
    if (tot[0] > 0 && tot[1] > 0) printf(" and");
    if (tot[1] > 0) printf(" %d new surface quadrilaterals", tot[1]);
    printf(" from the volume mesh\n");
    if (variant == kDegree) printf("\n");
  }
  return 0;
}

}  // namespace

// Expects four types in typ and room for four entries in each count and array-pointer argument, in
// the same order.
int zub_GetSurfaceMeshFromVolumeMeshAllTypNonConformal(zub_object *obj, const int *typ, int *nbrTri, int **triNod,
                                                       int **triPar, int (*tri2Vol)[6], int *triSiz, int *nbrQua,
                                                       int **quaNod, int **quaPar, int (*qua2Vol)[6], int *quaSiz,
                                                       ZubInt_Status *status) {
  const Outputs o{nbrTri, triNod, triPar, tri2Vol, triSiz, nbrQua, quaNod, quaPar, qua2Vol, quaSiz};
  return countBoundary(kAllTyp, obj, typ, 4, o, status);
}

int zub_GetSurfaceMeshFromVolumeMeshByTypNonConformal(zub_object *obj, int typ, int *nbrTri, int **triNod,
                                                      int **triPar, int (*tri2Vol)[6], int *triSiz, int *nbrQua,
                                                      int **quaNod, int **quaPar, int (*qua2Vol)[6], int *quaSiz,
                                                      ZubInt_Status *status) {
  const Outputs o{nbrTri, triNod, triPar, tri2Vol, triSiz, nbrQua, quaNod, quaPar, qua2Vol, quaSiz};
  return countBoundary(kOneTyp, obj, &typ, 1, o, status);
}

int zub_GetSurfaceMeshFromVolumeMesh(zub_object *obj, int deg, int *nbrTri, int **triNod, int **triPar,
                                     int (*tri2Vol)[6], int *triSiz, int *nbrQua, int **quaNod, int **quaPar,
                                     int (*qua2Vol)[6], int *quaSiz, ZubInt_Status *status) {
  const Outputs o{nbrTri, triNod, triPar, tri2Vol, triSiz, nbrQua, quaNod, quaPar, qua2Vol, quaSiz};
  // Checked here because deg indexes the type table in the call below. The return codes match
  // those of countBoundary: 2 for a null object or status, 0 for an unsupported degree.
  if (deg < 1 || deg > 4) {
    *nbrTri = *nbrQua = 0;
    if (!obj) {
      setStatusMessage(status, kNullObject);
      return 2;
    }
    return status ? 0 : 2;
  }
  return countBoundary(kDegree, obj, zubVolumeTypesOfDegree[deg], 4, o, status);
}
