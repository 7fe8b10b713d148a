// Cut faces and capping triangles regrouped by the reference of their parent element, so
// that each reference is one contiguous range of faces (one draw object per reference).
#include <cstdlib>
#include <cstring>

#include "meshlib/meshlib.h"

namespace {

// Reference of the parent element of each face; 0 for a parent that names no element of
// the type (the face then still groups, under reference 0).
int parentReference(const int *refArr, int nbrEnt, int elt) {
  // Element numbers start at 1, so entry 0 is never read and nbrEnt itself is still a valid index.
  return refArr && elt >= 1 && elt <= nbrEnt ? refArr[elt] : 0;
}

}  // namespace

// Reorders facNod and facPar in place: both are copied, zub_GetListOfReferences groups the face
// numbers by parent reference, and the rows are written back group after group. Returns 0, also
// when there is nothing to sort, or 2 when memory runs out.
int zub_SortSurfaceCutByRef(zub_object *obj, int volTyp, int srfTyp, zub_RefList **refList, int **refs,
                            int nbrFac, int **facNod, int **facPar, int nbrNodFac, int *nbrRef,
                            ZubInt_Status *status) {
  *nbrRef = 0;
  *refList = nullptr;
  *refs = nullptr;
  // No faces is not an error: the caller gets 0 references and null lists.
  if (nbrFac <= 0 || nbrNodFac <= 0 || !facNod || !*facNod || !facPar || !*facPar) return 0;
  const size_t nodSize = (size_t)nbrFac * nbrNodFac;
  int *nod = (int *)malloc(sizeof(int) * nodSize);
  int *par = (int *)malloc(sizeof(int) * 3 * (size_t)nbrFac);
  int *ref = (int *)malloc(sizeof(int) * (size_t)nbrFac);
  if (!nod || !par || !ref) {
    // free accepts null, so one line covers whichever allocation failed.
    free(nod), free(par), free(ref);
    setStatusMessage(status, "Not enough memory to sort the faces by reference\n");
    return 2;
  }
  // The write-back overwrites the caller's rows in a new order, so it must read from copies.
  memcpy(nod, *facNod, sizeof(int) * nodSize);
  memcpy(par, *facPar, sizeof(int) * 3 * (size_t)nbrFac);
  int nbrVer = 0, nbrEnt = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  zub_GetNumberOfEntities(obj, volTyp, &nbrEnt, status);
  const int *refArr = zub_GetReferenceArray(obj, volTyp, status);
  // A parent row holds three ints, and the second is the number of the parent element.
  for (int f = 0; f < nbrFac; f++) ref[f] = parentReference(refArr, nbrEnt, par[3 * f + 1]);

  *refList = zub_GetListOfReferences(srfTyp, nbrVer, nbrFac, &nod[0], &nod[(size_t)(nbrFac - 1) * nbrNodFac],
                                     &ref[0], &ref[nbrFac - 1], nbrRef, refs, status);
  // Only the valid faces are written back; rows after the last one keep their content.
  int row = 0;
  // The row counter runs on across references: with 2 and then 3 valid faces, they take rows 0 to
  // 1 and 2 to 4. Without a list the caller's arrays stay as they were.
  for (int r = 0; *refList && r < *nbrRef; r++) {
    const zub_RefList &rec = (*refList)[r];
    for (int j = 0; j < rec.nbrValid; j++, row++) {
      // The list numbers faces from 1, the copies start at row 0.
      const int f = rec.valid[j] - 1;
      memcpy(&(*facNod)[(size_t)row * nbrNodFac], &nod[(size_t)f * nbrNodFac], sizeof(int) * nbrNodFac);
      memcpy(&(*facPar)[3 * (size_t)row], &par[3 * (size_t)f], sizeof(int) * 3);
    }
  }
  free(nod), free(par), free(ref);
  return 0;
}

// Same grouping for capping faces of c points each. Parents and weights are permuted in place; the
// point indices and draw parents are new malloc arrays that pass to the caller.
int zub_SortSurfaceCappingByRef(zub_object *obj, int volTyp, int srfTyp, zub_RefList **refList, int **refs,
                                int nbrFac, int **pointIdx, int **drawPar, int **parCutTriFac,
                                double **wgtCutTriFac, int c, int *nbrRef, ZubInt_Status *status) {
  *nbrRef = 0;
  *refList = nullptr;
  *refs = nullptr;
  // This return and the one on failed memory leave *pointIdx and *drawPar unwritten.
  if (nbrFac <= 0 || c <= 0 || !pointIdx || !drawPar || !parCutTriFac || !*parCutTriFac || !wgtCutTriFac ||
      !*wgtCutTriFac)
    return 0;
  // Row 0 of the parents and the first c weight rows belong to no face, hence nbrFac + 1.
  const size_t nbrPts = (size_t)(nbrFac + 1) * c;
  int *par = (int *)malloc(sizeof(int) * 3 * (size_t)(nbrFac + 1));
  double *wgt = (double *)malloc(sizeof(double) * 4 * nbrPts);
  int *ref = (int *)malloc(sizeof(int) * (size_t)(nbrFac + 1));
  int *idx = (int *)malloc(sizeof(int) * (size_t)nbrFac * c);
  int *draw = (int *)malloc(sizeof(int) * 3 * (size_t)nbrFac);
  if (!par || !wgt || !ref || !idx || !draw) {
    free(par), free(wgt), free(ref), free(idx), free(draw);
    setStatusMessage(status, "Not enough memory to sort the capping faces by reference\n");
    return 2;
  }
  memcpy(par, *parCutTriFac, sizeof(int) * 3 * (size_t)(nbrFac + 1));
  memcpy(wgt, *wgtCutTriFac, sizeof(double) * 4 * nbrPts);
  int nbrEnt = 0;
  zub_GetNumberOfEntities(obj, volTyp, &nbrEnt, status);
  const int *refArr = zub_GetReferenceArray(obj, volTyp, status);
  ref[0] = 0;
  for (int f = 1; f <= nbrFac; f++) ref[f] = parentReference(refArr, nbrEnt, par[3 * f + 1]);
  // No point is shared between faces: with c = 3, face 2 has points 4, 5, 6. The array serves as
  // node list for the grouping and is then refilled as the result.
  for (int i = 0; i < nbrFac * c; i++) idx[i] = i + 1;

  // Every point number lies in 1..nbrFac*c, so every face is valid.
  *refList = zub_GetListOfReferences(srfTyp, nbrFac * c, nbrFac, &idx[0], &idx[(size_t)(nbrFac - 1) * c], &ref[1],
                                     &ref[nbrFac], nbrRef, refs, status);
  int i = 0, k = 0;
  for (int r = 0; *refList && r < *nbrRef; r++) {
    const zub_RefList &rec = (*refList)[r];
    for (int j = 0; j < rec.nbrValid; j++, k++) {
      const int f = rec.valid[j];
      for (int l = 0; l < c; l++, i++) {
        // Old position of the point, from 0. With c = 3 and face 2 sorted first, entries 0 to 2
        // become 3, 4, 5 and weight rows 6 to 8 move to rows 3 to 5.
        idx[i] = (f - 1) * c + l;
        memcpy(&(*wgtCutTriFac)[4 * ((size_t)c + i)], &wgt[4 * ((size_t)c + idx[i])], sizeof(double) * 4);
      }
      draw[3 * k] = par[3 * f];
      draw[3 * k + 1] = par[3 * f + 1];
      draw[3 * k + 2] = 1000;
      // Parent rows start at 1, while the draw rows above start at 0.
      memcpy(&(*parCutTriFac)[3 * ((size_t)k + 1)], &par[3 * (size_t)f], sizeof(int) * 3);
    }
  }
  *pointIdx = idx;
  *drawPar = draw;
  // The idx and draw arrays are not freed here because the caller now holds them.
  free(par), free(wgt), free(ref);
  return 0;
}
