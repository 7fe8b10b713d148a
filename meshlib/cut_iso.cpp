// Elements of one type across which a vertex field passes an isovalue: the plane selection
// with value - iso in place of the plane, the value of a vector being its norm and that of a
// matrix its determinant.
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

// The field is reduced to one number per vertex, then to the sign of that number minus iso, and
// the elements are selected from the signs alone. The signs are computed once, before the worker
// pool starts, and shared by its threads. The serial selection runs on the same signs if the pool
// reports failure.
int zub_GetVolumeIsosurfacesByTypThreads(zub_object *obj, int iSol, int typ, int threads, int *nbrCutEnt,
                                         int **lstCutEnt, ZubInt_Status *status, double iso) {
  if (zub_CutCheckArguments(obj, nbrCutEnt, lstCutEnt, status)) return 2;
  int nbrEnt = 0, nbrVer = 0;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, status);
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrEnt <= 0 || nbrVer <= 0) return 0;

  int nbrSol = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  double *sol = zub_GetSolutionsArray(obj, 100, iSol, &nbrSol, &kind, &ite, &tim, &deg, &nbrNod, status);
  if (!sol) return 2;
  // Signs are indexed by vertex number, so the field needs exactly one entry per vertex.
  if (nbrSol != nbrVer) {
    printf("error invalid number of solution: %d != %d \n", nbrSol, nbrVer);
    setStatusMessage(status, "error invalid number of solution: %d != %d \n", nbrSol, nbrVer);
    return 2;
  }
  if (nbrNod < 1) nbrNod = 1;
  // Stays null for kind 1, where the solution array is read directly. Only this derived array is
  // freed here, never sol.
  double *made = nullptr;
  if (kind == 2)
    made = zub_GetSolutionsNormArray(obj, 0, sol, nbrSol, nbrNod);
  else if (kind == 3 || kind == 4)
    made = zub_GetSolutionsDetArray(obj, sol, nbrSol, nbrNod, kind);
  if ((kind >= 2 && kind <= 4 && !made) || kind < 1 || kind > 4) {
    setStatusMessage(status, kind < 1 || kind > 4 ? "Invalid kind %d of the isovalue field\n"
                                                  : "Not enough memory for the isovalue field (kind %d)\n",
                     kind);
    return 2;
  }
  const double *F = made ? made : sol;

  CutParallelData rec = {};
  rec.obj = obj;
  rec.typ = typ;
  rec.signs = (signed char *)malloc((size_t)nbrVer + 1);
  if (!rec.signs) {
    free(made);
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  // The first node of each vertex (vertex fields have one).
  rec.signs[0] = 0;
  // Entries are nbrNod apart and numbered from 1: with nbrNod = 3, vertex 5 reads F[15].
  for (int i = 1; i <= nbrVer; i++) rec.signs[i] = zub_CutSign(F[(size_t)i * nbrNod] - iso);
  int res = 0;
  // The error is set only when both the pool and the serial selection fail.
  if (zub_CutRunPool(&rec, nbrEnt, nbrVer, nullptr, CountAndSetLstCutPar, threads, nbrCutEnt, lstCutEnt) &&
      zub_CutSelectSerial(obj, typ, rec.signs, nbrVer, nbrCutEnt, lstCutEnt)) {
    setStatusMessage(status, "Not enough memory for the list of cut elements\n");
    res = 2;
  }
  // rec.signs is read during the selection, so it can be released only now.
  free(rec.signs);
  free(made);
  return res;
}

int zub_GetVolumeIsosurfacesByTypPar(zub_object *obj, int iSol, int typ, int *nbrCutEnt, int **lstCutEnt,
                                     ZubInt_Status *status, double iso) {
  return zub_GetVolumeIsosurfacesByTypThreads(obj, iSol, typ, zub_CutThreadsFor(obj, typ), nbrCutEnt, lstCutEnt,
                                              status, iso);
}
