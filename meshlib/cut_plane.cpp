// Elements of one type cut by a plane: vertex signs, then the element test, on the calling
// thread below 1,000,000 elements and on a pool above.
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

int zub_CutCheckArguments(zub_object *obj, int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status) {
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
  *nbrCutEnt = 0;
  *lstCutEnt = nullptr;
  return 0;
}

int zub_CutSelectSerial(zub_object *obj, int typ, const signed char *signs, int nbrVer, int *nbrCutEnt,
                        int **lstCutEnt) {
  ZubInt_Status local;
  int nbrEnt = 0, npe = 0;
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, &local);
  *nbrCutEnt = 0;
  *lstCutEnt = nullptr;
  if (!idx || nbrEnt <= 0 || npe <= 0) return 0;
  // Count first, then fill: the list is allocated once at its exact size.
  int count = 0;
  for (int e = 1; e <= nbrEnt; e++) count += zub_CutElementIsCut(&idx[(size_t)npe * e], npe, nbrVer, signs);
  if (!count) return 0;
  int *lst = (int *)malloc(sizeof(int) * (size_t)count);
  if (!lst) return 2;
  int k = 0;
  for (int e = 1; e <= nbrEnt; e++)
    if (zub_CutElementIsCut(&idx[(size_t)npe * e], npe, nbrVer, signs)) lst[k++] = e;
  *nbrCutEnt = count;
  *lstCutEnt = lst;
  return 0;
}

void SetSignsPar(int begin, int end, int, void *argument) {
  CutParallelData *rec = (CutParallelData *)argument;
  const double plane[4] = {rec->a, rec->b, rec->c, rec->d};
  double x[3] = {0, 0, 0};
  for (int i = begin; i <= end; i++) {
    const bool known = zub_CutVertex(rec->obj, i, x);
    rec->signs[i] = known ? zub_CutSign(zub_CutPlaneValue(plane, x)) : -1;
  }
}

void CountAndSetLstCutPar(int begin, int end, int thread, void *argument) {
  CutParallelData *rec = (CutParallelData *)argument;
  ZubInt_Status local;  // never the caller's: workers would write it at the same time
  int nbrEnt = 0, npe = 0, nbrVer = 0;
  const int *idx = (const int *)zub_GetIndicesArray(rec->obj, rec->typ, &nbrEnt, &npe, &local);
  zub_GetNumberOfVertices(rec->obj, &nbrVer, &local);
  if (nbrVer == 0) return;
  rec->counters[thread] = 0;
  if (!idx) return;
  int *list = rec->lists[thread];
  int count = 0;
  for (int e = begin; e <= end; e++)
    if (zub_CutElementIsCut(&idx[(size_t)npe * e], npe, nbrVer, rec->signs)) list[count++] = e;
  rec->counters[thread] = count;
}

int zub_GetVolumeMeshCutEntitiesByTypThreads(zub_object *obj, double *plane, int typ, int threads,
                                             int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status) {
  if (zub_CutCheckArguments(obj, nbrCutEnt, lstCutEnt, status)) return 2;
  if (!plane) {
    setStatusMessage(status, "NULL (plane)        parameter on input\n");
    return 2;
  }
  int nbrEnt = 0, nbrVer = 0;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, status);
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrEnt <= 0 || nbrVer <= 0) return 0;

  CutParallelData rec = {};
  rec.obj = obj;
  rec.a = plane[0];
  rec.b = plane[1];
  rec.c = plane[2];
  rec.d = plane[3];
  rec.typ = typ;
  rec.signs = (signed char *)malloc((size_t)nbrVer + 1);
  if (!rec.signs) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  rec.signs[0] = 0;
  int res = 0;
  if (zub_CutRunPool(&rec, nbrEnt, nbrVer, SetSignsPar, CountAndSetLstCutPar, threads, nbrCutEnt, lstCutEnt)) {
    SetSignsPar(1, nbrVer, 0, &rec);
    if (zub_CutSelectSerial(obj, typ, rec.signs, nbrVer, nbrCutEnt, lstCutEnt)) {
      setStatusMessage(status, "Not enough memory for the list of cut elements\n");
      res = 2;
    }
  }
  free(rec.signs);
  return res;
}

int zub_GetVolumeMeshCutEntitiesByTypPar(zub_object *obj, double *plane, int typ, int *nbrCutEnt,
                                         int **lstCutEnt, ZubInt_Status *status) {
  int nbrEnt = 0;
  ZubInt_Status local;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, &local);
  const int threads = nbrEnt < ZUB_CUT_PARALLEL_THRESHOLD ? 1 : GetNumberOfCores();
  return zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, typ, threads, nbrCutEnt, lstCutEnt, status);
}
