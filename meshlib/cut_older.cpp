// Earlier serial forms of the plane-cut selection: by type (node number 0 reading the empty
// sign slot), by type and reference, and all volume kinds of one degree at once.
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

namespace {

// Plane signs of vertices 1..nbrVer, slot 0 = 0. Null when memory runs out.
signed char *planeSigns(zub_object *obj, const double *plane, int nbrVer) {
  // Every vertex gets its side of the plane once, and elements are then tested by looking up the
  // signs of their nodes. selectKinds serves both the single-type and the whole-degree selection,
  // scanning the elements once to count and once to fill arrays of exact size. The selection by
  // reference first groups the elements, then counts and fills one list per group. Result arrays
  // come from malloc or calloc and are left to the caller on success.
  signed char *signs = (signed char *)malloc((size_t)nbrVer + 1);
  if (!signs) return nullptr;
  signs[0] = 0;
  double x[3] = {0, 0, 0};
  // A vertex whose coordinates cannot be read is put on the negative side.
  for (int i = 1; i <= nbrVer; i++)
    signs[i] = zub_CutVertex(obj, i, x) ? zub_CutSign(zub_CutPlaneValue(plane, x)) : -1;
  return signs;
}

// The test of these older forms: node number 0 is read (slot 0 holds 0, a negative), numbers
// below 0 or above nbrVer skip the element.
int olderIsCut(const int *nodes, int npe, int nbrVer, const signed char *signs) {
  // An element is cut when it has nodes on both sides, and a sign of 0 counts as negative. Nodes
  // 0, 4, 5, 6 with the last three positive give pos = 3 and neg = 1, so the element is cut.
  int pos = 0, neg = 0;
  for (int k = 0; k < npe; k++) {
    const int v = nodes[k];
    if (v < 0 || v > nbrVer) return 0;
    if (signs[v] > 0)
      pos++;
    else
      neg++;
  }
  return pos && neg;
}

// Cut elements of the listed types, in that order: the numbers, and the type of each.
int selectKinds(zub_object *obj, const double *plane, const int *types, int nbrTypes, int *nbrCutEnt,
                int **lstCutEnt, int **lstCutTyp, ZubInt_Status *status) {
  int nbrVer = 0, total = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  // The total serves only to leave early when no listed type has elements; the arrays are sized by
  // the counting pass.
  for (int t = 0; t < nbrTypes; t++) {
    int n = 0;
    zub_GetNumberOfEntities(obj, types[t], &n, status);
    total += n;
  }
  if (total <= 0 || nbrVer <= 0) return 0;
  signed char *signs = planeSigns(obj, plane, nbrVer);
  if (!signs) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  int count = 0;
  // Pass 0 counts and allocates, pass 1 writes. Both must visit the same elements with the same
  // test, or k would run past the allocated size.
  for (int pass = 0; pass < 2; pass++) {
    int k = 0;
    for (int t = 0; t < nbrTypes; t++) {
      ZubInt_Status local;
      int n = 0, npe = 0;
      // A local status keeps a type without an index array from touching the caller's; a null
      // array just ends the element loop. Elements are numbered from 1, so with npe = 4 element 3
      // starts at idx[12].
      const int *idx = (const int *)zub_GetIndicesArray(obj, types[t], &n, &npe, &local);
      for (int e = 1; idx && e <= n; e++) {
        if (!olderIsCut(&idx[(size_t)npe * e], npe, nbrVer, signs)) continue;
        if (pass == 1) {
          (*lstCutEnt)[k] = e;
          if (lstCutTyp) (*lstCutTyp)[k] = types[t];
        }
        k++;
      }
    }
    if (pass == 0) {
      count = k;
      // With nothing cut, the list pointers are left as they came in and the result is a count of
      // 0.
      if (!count) break;
      *lstCutEnt = (int *)malloc(sizeof(int) * (size_t)count);
      if (lstCutTyp) *lstCutTyp = (int *)malloc(sizeof(int) * (size_t)count);
      // Either allocation may have succeeded alone, so both are released and reset.
      if (!*lstCutEnt || (lstCutTyp && !*lstCutTyp)) {
        free(*lstCutEnt);
        *lstCutEnt = nullptr;
        if (lstCutTyp) {
          free(*lstCutTyp);
          *lstCutTyp = nullptr;
        }
        free(signs);
        setStatusMessage(status, "Not enough memory for the list of cut elements\n");
        return 2;
      }
    }
  }
  *nbrCutEnt = count;
  free(signs);
  return 0;
}

int checkPlane(const double *plane, ZubInt_Status *status) {
  if (plane) return 0;
  setStatusMessage(status, "NULL (plane)        parameter on input\n");
  return 2;
}

}  // namespace

int zub_GetVolumeMeshCutEntitiesByTyp(zub_object *obj, double *plane, int typ, int *nbrCutEnt, int **lstCutEnt,
                                      ZubInt_Status *status) {
  if (zub_CutCheckArguments(obj, nbrCutEnt, lstCutEnt, status) || checkPlane(plane, status)) return 2;
  // A one-entry type list; no type array is returned, as the type is known.
  return selectKinds(obj, plane, &typ, 1, nbrCutEnt, lstCutEnt, nullptr, status);
}

int zub_GetVolumeMeshCutEntities(zub_object *obj, double *plane, int deg, int *nbrCutEnt, int **lstCutEnt,
                                 int **lstCutTyp, ZubInt_Status *status) {
  // Tetrahedra, pyramids, prisms, hexahedra of each degree.
  static const int kinds[4][4] = {{8, 9, 10, 11}, {15, 17, 18, 16}, {22, 24, 25, 23}, {29, 31, 32, 30}};
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  if (!nbrCutEnt || !lstCutEnt || !lstCutTyp) {
    setStatusMessage(status, !nbrCutEnt   ? "NULL (nbrCutEnt)    parameter on input\n"
                             : !lstCutEnt ? "NULL (lstCutEnt)    parameter on input\n"
                                          : "NULL (lstCutTyp)    parameter on input\n");
    return 2;
  }
  if (checkPlane(plane, status)) return 2;
  // Another degree returns success before any output is written.
  if (deg < 1 || deg > 4) return 0;
  *nbrCutEnt = 0;
  *lstCutEnt = nullptr;
  // Results follow the row of the table: for degree 2 all cut elements of type 15 come first, then
  // 17, 18 and 16.
  return selectKinds(obj, plane, kinds[deg - 1], 4, nbrCutEnt, lstCutEnt, lstCutTyp, status);
}

int zub_GetVolumeMeshCutEntitiesByTypAndRef(zub_object *obj, double *plane, int typ, int *nbrRef, int **refs,
                                            int **nbrCutEnt, int ***lstCutEnt, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  if (!nbrCutEnt) {
    setStatusMessage(status, "NULL (nbrCutEnt)    parameter on input\n");
    return 2;
  }
  if (!lstCutEnt) {
    setStatusMessage(status, "NULL (lstCutEnt)    parameter on input\n");
    return 2;
  }
  if (!nbrRef || !refs) {
    setStatusMessage(status, "NULL (nbrRef)       parameter on input\n");
    return 2;
  }
  if (checkPlane(plane, status)) return 2;
  *nbrCutEnt = nullptr;
  *lstCutEnt = nullptr;
  *nbrRef = 0;
  *refs = nullptr;
  int nbrEnt = 0, nbrVer = 0, npe = 0;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, status);
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrEnt <= 0 || nbrVer <= 0) return 0;
  ZubInt_Status local;
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, &local);
  const int *ref = zub_GetReferenceArray(obj, typ, &local);
  // A type without index or reference array yields zero references, not an error.
  if (!idx || !ref) return 0;
  signed char *signs = planeSigns(obj, plane, nbrVer);
  if (!signs) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  // Groups hold only the elements whose nodes all lie in 1..nbrVer.
  zub_RefList *groups = zub_GetListOfReferences(typ, nbrVer, nbrEnt, &idx[npe], &idx[(size_t)npe * nbrEnt], &ref[1],
                                                &ref[nbrEnt], nbrRef, refs, status);
  // At least one slot is requested, so a null result means failure even with no references. The
  // zeroed list pointers let the cleanup free lists that were never allocated.
  int *counts = (int *)calloc((size_t)(*nbrRef > 0 ? *nbrRef : 1), sizeof(int));
  int **lists = (int **)calloc((size_t)(*nbrRef > 0 ? *nbrRef : 1), sizeof(int *));
  bool ok = groups && counts && lists;
  for (int r = 0; ok && r < *nbrRef; r++) {
    // Each group is scanned twice with the same test, first for the size of its list, then to fill
    // it.
    const zub_RefList &g = groups[r];
    for (int j = 0; j < g.nbrValid; j++)
      counts[r] += zub_CutElementIsCut(&idx[(size_t)npe * g.valid[j]], npe, nbrVer, signs);
    // An allocation of zero ints for a reference with nothing cut: every list is non-null.
    lists[r] = (int *)malloc(sizeof(int) * (size_t)(counts[r] > 0 ? counts[r] : 1));
    // A failed allocation skips the fill and ends the outer loop.
    ok = lists[r] != nullptr;
    int k = 0;
    for (int j = 0; ok && j < g.nbrValid; j++)
      if (zub_CutElementIsCut(&idx[(size_t)npe * g.valid[j]], npe, nbrVer, signs)) lists[r][k++] = g.valid[j];
  }
  free(signs);
  // The element numbers have been copied into the lists, so the groups are no longer needed on
  // either path.
  zub_FreeRefList(groups);
  if (!ok) {
    // This loop needs *nbrRef, so the count is reset only after the lists are freed.
    for (int r = 0; lists && r < *nbrRef; r++) free(lists[r]);
    free(lists);
    free(counts);
    free(*refs);
    *refs = nullptr;
    *nbrRef = 0;
    setStatusMessage(status, "Not enough memory for the lists of cut elements\n");
    return 2;
  }
  *nbrCutEnt = counts;
  *lstCutEnt = lists;
  return 0;
}
