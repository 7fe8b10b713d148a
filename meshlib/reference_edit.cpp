// References of single entities, and new references for listed elements or listed references.
#include <cstdio>
#include <cstdlib>

#include "meshlib/meshlib.h"

namespace {

// Kinds with a reference array reachable here: vertices, edges and elements of degrees 1 to 4.
bool handled(int typ) { return typ == 1 || typ == 3 || (typ >= 5 && typ <= 32 && typ != 6); }

}  // namespace

// Reads and overwrites references held in an object's 1-based arrays, where entity i sits at
// refs[i]. Both bulk setters write through the single-entity setter, which checks kind and range
// first: a refused entity is reported, yields 2 and leaves the array as it was. The setter that
// selects by reference value has zub_GetListOfReferences group the elements before it edits any of
// them.
int zub_ModifyObjOneRef(zub_object *obj, int typ, int i, int ref) {
  if (!obj || typ == -1) return 2;
  ZubInt_Status local{};
  int *refs = handled(typ) ? zub_GetReferenceArray(obj, typ, &local) : NULL;
  if (!refs) {
    printf("zub_modifyObjRef: case not considered type = %d \n", typ);
    return 2;
  }
  int n = 0;
  zub_GetNumberOfEntities(obj, typ, &n, &local);
  if (i < 1 || i > n) {
    printf("zub_ModifyObjOneRef: Value %d out of bound\n", i);
    return 2;
  }
  refs[i] = ref;
  return 0;
}

// Gives 2 for a null object or kind -1, and -1 for an unhandled kind or a number outside 1..n.
int zub_GetObjOneRef(zub_object *obj, int typ, int i) {
  if (!obj || typ == -1) return 2;
  ZubInt_Status local{};
  int *refs = handled(typ) ? zub_GetReferenceArray(obj, typ, &local) : NULL;
  if (!refs) {
    printf("zub_modifyObjRef: case not considered type = %d \n", typ);
    return -1;
  }
  int n = 0;
  zub_GetNumberOfEntities(obj, typ, &n, &local);
  if (i < 1 || i > n) {
    // Reported and refused instead of ending the program: a library must not exit under its caller.
    printf("zub_GetObjOneRef: Type %d Value %d out of bound %d\n", typ, i, n);
    return -1;
  }
  return refs[i];
}

int zub_ModifyObjRefs(zub_object *obj, int typ, int n, const int *ids, int ref) {
  if (!obj || typ == -1) return 2;
  // A refused number does not stop the loop or change the result, which stays 0.
  for (int k = 0; k < n; k++) zub_ModifyObjOneRef(obj, typ, ids[k], ref);
  return 0;
}

int zub_ModifyObjIdsRefs(zub_object *obj, int typ, int n, const int *refs, int ref) {
  if (!obj || typ == -1) return 2;
  ZubInt_Status local{};
  int nbrVer = 0, nbrElt = 0, nbrNod = 0;
  zub_GetNumberOfEntities(obj, 1, &nbrVer, &local);
  int *idx = (int *)zub_GetIndicesArray(obj, typ, &nbrElt, &nbrNod, &local);
  int *eltRef = zub_GetReferenceArray(obj, typ, &local);
  if (!idx || !eltRef || nbrElt <= 0) return 0;
  int nRef = 0;
  int *values = NULL;
  // Row 0 is skipped: 10 elements of 3 nodes pass &idx[3] and &idx[30]. The groups are complete
  // before the first write, so replacing 3 and 5 by 5 cannot regroup anything midway.
  zub_RefList *list = zub_GetListOfReferences(typ, nbrVer, nbrElt, &idx[nbrNod], &idx[(size_t)nbrElt * nbrNod],
                                              &eltRef[1], &eltRef[nbrElt], &nRef, &values, &local);
  int total = 0;
  for (int r = 0; list && r < nRef; r++) {
    bool listed = false;
    for (int k = 0; k < n && !listed; k++) listed = refs[k] == list[r].ref;
    if (!listed) continue;
    // Elements grouped as invalid keep their old reference. The listed numbers start at 1, as the
    // setter expects.
    for (int e = 0; e < list[r].nbrValid; e++) zub_ModifyObjOneRef(obj, typ, list[r].valid[e], ref);
    total += list[r].nbrValid;
  }
  if (total > 0) printf("  Modify %d elements of type %s in reference %d", total, zub_GetTypeString(typ), ref);
  free(values);
  zub_FreeRefList(list);
  return 0;
}
