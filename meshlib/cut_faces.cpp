// Faces of a list of volume elements: those no two listed elements share (the skin of the
// set), or all of them; triangles and quadrilaterals apart, each with its whole node list and
// its parent (type, element, local face). Also the compare-exchange sorts of face keys.
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"
#include "meshlib/surface_links.h"

// Each listed element's faces are turned into keys of sorted corner numbers, so two neighbours
// that list one face in different orders produce the same key. When only the skin is wanted,
// listedFaces goes through the list twice: the first pass counts every key in a hash table, the
// second emits the faces whose count stayed at one. The first pass must be complete before
// anything is emitted, since a match may come from the last element. FaceOutput gathers the
// emitted faces and turns them into the caller's arrays at the end.
void sortThree(int *a, int *b, int *c) {
  sortTwo(a, b);
  sortTwo(b, c);
  // The second exchange may have moved the third value into the middle, so the first pair has to
  // be compared once more.
  sortTwo(a, b);
}

void sortFour(int *a, int *b, int *c, int *d) {
  sortTwo(a, b);
  sortTwo(c, d);
  sortTwo(a, c);
  sortTwo(b, d);
  // The four exchanges before this one settle both extremes at a and d; only the middle pair can
  // still be out of order.
  sortTwo(b, c);
}

namespace {

// The sorted corners of a face, followed by one free slot for the occurrence counter.
int makeKey(const int *nodes, int nbrNod, int key[5]) {
  // The key length: the face's corner count (0 for a list of no face).
  const int len = zubFaceCorners(nbrNod);
  // Only the leading corner entries identify a face; further nodes of the list stay out of the
  // key.
  for (int k = 0; k < len; k++) key[k] = nodes[k];
  if (len == 3) sortThree(&key[0], &key[1], &key[2]);
  if (len == 4) sortFour(&key[0], &key[1], &key[2], &key[3]);
  // The counter starts at 1, so storing a new key already records its first sighting. Four corners
  // and the counter fill key[5] exactly.
  key[len] = 1;
  return len;
}

// Index 0 is triangles and 1 quadrilaterals in all three arrays. The tuple lists belong to this
// struct until hand() frees them.
struct FaceOutput {
  int count[2] = {0, 0};  // triangles, quadrilaterals
  uti_Tuple *nodes[2] = {nullptr, nullptr};
  uti_Tuple *parents[2] = {nullptr, nullptr};

  // uti_AddTuple returns the list to go on with, so its result must be stored each time. The
  // parent triple is always written as type, element, local face.
  void add(int typ, int elt, int face, const int *nod, int nbrNod) {
    const int kind = zubFaceCorners(nbrNod) == 3 ? 0 : 1;
    count[kind]++;
    for (int k = 0; k < nbrNod; k++) nodes[kind] = uti_AddTuple(nod[k], nodes[kind]);
    parents[kind] = uti_AddTuple(typ, parents[kind]);
    parents[kind] = uti_AddTuple(elt, parents[kind]);
    parents[kind] = uti_AddTuple(face, parents[kind]);
  }

  void hand(int *nbrTri, int **triNod, int **triPar, int *nbrNodTri, int *nbrQua, int **quaNod, int **quaPar,
            int *nbrNodQua) {
    int *const counts[2] = {nbrTri, nbrQua};
    int **const nod[2] = {triNod, quaNod};
    int **const par[2] = {triPar, quaPar};
    int *const per[2] = {nbrNodTri, nbrNodQua};
    static const char *const linkError[2] = {"error with triangular faces link array\n",
                                             "error with quadrilateral faces link array\n"};
    for (int kind = 0; kind < 2; kind++) {
      // The nodes per face come from a division, which holds only if all faces of a kind have
      // equally many nodes: two triangles of 6 nodes give size 12 and 12 / 2 = 6.
      int size = 0, parSize = 0;
      *nod[kind] = uti_GetTupleArray(nodes[kind], &size);
      *par[kind] = uti_GetTupleArray(parents[kind], &parSize);
      *counts[kind] = count[kind];
      *per[kind] = count[kind] ? size / count[kind] : 0;
      // A mismatch is only printed; the arrays are handed over all the same.
      if (parSize != 3 * count[kind]) printf("%s", linkError[kind]);
      nodes[kind] = uti_FreeTuple(nodes[kind]);
      parents[kind] = uti_FreeTuple(parents[kind]);
    }
  }
};

// Shared body of the three variants. types: the type of each entry, or null for one type typ;
// shared: drop the faces met more than once among the listed elements.
int listedFaces(zub_object *obj, int typ, const int *types, int nbrCutEnt, const int *lstCutEnt, bool shared,
                int *nbrTri, int **triNod, int **triPar, int *nbrNodTri, int *nbrQua, int **quaNod,
                int **quaPar, int *nbrNodQua, ZubInt_Status *status) {
  // The counts are cleared before any check, so an early return leaves them at zero. The array
  // pointers are not written on those paths.
  if (nbrTri) *nbrTri = 0;
  if (nbrQua) *nbrQua = 0;
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject) parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  // An empty list is a success, decided before the remaining output pointers are looked at.
  if (nbrCutEnt <= 0) return 0;
  if (!lstCutEnt || !nbrTri || !triNod || !triPar || !nbrNodTri || !nbrQua || !quaNod ||
      !quaPar || !nbrNodQua) {
    setStatusMessage(status, "NULL (output)       parameter on input\n");
    return 2;
  }
  int nbrFac = 0, nbrNodFac[8];
  int lstNodFac[6][25];
  uti_HybridHashTable *table = nullptr;
  if (shared) {
    // Six faces per element at most; keys are never removed.
    const int estimate = nbrCutEnt > 357913941 ? 2147483646 : 6 * nbrCutEnt;
    // The cap keeps the product within int: 357913942 * 6 would be 2147483652, above the largest
    // value 2147483647.
    table = uti_NewHybridHashTable(estimate, estimate);
    if (!table) {
      setStatusMessage(status, "Not enough memory for the face table\n");
      return 2;
    }
    for (int i = 0; i < nbrCutEnt; i++) {
      const int t = types ? types[i] : typ;
      // An element whose faces cannot be read is reported here and skipped in both passes. It adds
      // no counts, so a face it shares with one listed neighbour is emitted as skin.
      if (zub_GetEntityFaces(obj, lstCutEnt[i], t, &nbrFac, nbrNodFac, lstNodFac, status) != 0) {
        printf("  .... problem id entity %d iEnt %d [0-%d] nbrFac %d \n", lstCutEnt[i], i, nbrCutEnt - 1, nbrFac);
        continue;
      }
      for (int f = 0; f < nbrFac; f++) {
        int key[5];
        const int len = makeKey(lstNodFac[f], nbrNodFac[f], key);
        if (!len) continue;
        // The entry is stored with len + 1 ints but looked up by len, so the counter travels with
        // the key without taking part in the match. Two tetrahedra sharing a face give 8 sightings
        // and 7 keys, one of them at 2, hence 6 skin faces. An element listed twice cancels all
        // its own faces.
        uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, len, key);
        if (node)
          node->key[len]++;
        else
          uti_AddHybridHashTab(table, 0, len + 1, len, key);
      }
    }
  }
  FaceOutput out;
  for (int i = 0; i < nbrCutEnt; i++) {
    const int t = types ? types[i] : typ;
    nbrFac = 0;
    if (zub_GetEntityFaces(obj, lstCutEnt[i], t, &nbrFac, nbrNodFac, lstNodFac, status) != 0) continue;
    for (int f = 0; f < nbrFac; f++) {
      int key[5];
      const int len = makeKey(lstNodFac[f], nbrNodFac[f], key);
      if (!len) continue;
      if (shared) {
        // The count that decides is the one in the table; the local key holds a fresh 1.
        const uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, len, key);
        if (!node || node->key[len] != 1) continue;
      }
      // The face's own node list is passed on, not the sorted key, so its node order is kept.
      out.add(t, lstCutEnt[i], f, lstNodFac[f], nbrNodFac[f]);
    }
  }
  out.hand(nbrTri, triNod, triPar, nbrNodTri, nbrQua, quaNod, quaPar, nbrNodQua);
  uti_FreeHybridHashTable(table);
  return 0;
}

}  // namespace

int zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(zub_object *obj, int typ, int nbrCutEnt, const int *lstCutEnt,
                                              int *nbrTri, int **triNod, int **triPar, int *nbrNodTri,
                                              int *nbrQua, int **quaNod, int **quaPar, int *nbrNodQua,
                                              ZubInt_Status *status) {
  return listedFaces(obj, typ, nullptr, nbrCutEnt, lstCutEnt, true, nbrTri, triNod, triPar, nbrNodTri, nbrQua,
                     quaNod, quaPar, nbrNodQua, status);
}

int zub_GetAllSurfaceFacesFromVolumeByTyp(zub_object *obj, int typ, int nbrCutEnt, const int *lstCutEnt,
                                          int *nbrTri, int **triNod, int **triPar, int *nbrNodTri,
                                          int *nbrQua, int **quaNod, int **quaPar, int *nbrNodQua,
                                          ZubInt_Status *status) {
  // Without the sharing test a face between two listed elements comes out twice, once for each
  // parent.
  return listedFaces(obj, typ, nullptr, nbrCutEnt, lstCutEnt, false, nbrTri, triNod, triPar, nbrNodTri, nbrQua,
                     quaNod, quaPar, nbrNodQua, status);
}

int zub_GetSurfaceMeshFromCutPlaneVolume(zub_object *obj, int nbrCutEnt, const int *lstCutEnt,
                                         const int *lstCutTyp, int *nbrTri, int **triNod, int **triPar,
                                         int *nbrNodTri, int *nbrQua, int **quaNod, int **quaPar,
                                         int *nbrNodQua, ZubInt_Status *status) {
  // listedFaces reads a null type list as one type for all entries, here 0, so it must be stopped
  // first. Null obj, null status and an empty list are left to the checks there.
  if (obj && status && nbrCutEnt > 0 && !lstCutTyp) {
    if (nbrTri) *nbrTri = 0;
    if (nbrQua) *nbrQua = 0;
    setStatusMessage(status, "NULL (lstCutTyp)    parameter on input\n");
    return 2;
  }
  return listedFaces(obj, 0, lstCutTyp, nbrCutEnt, lstCutEnt, true, nbrTri, triNod, triPar, nbrNodTri, nbrQua,
                     quaNod, quaPar, nbrNodQua, status);
}
