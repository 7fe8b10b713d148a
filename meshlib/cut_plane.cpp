// Elements of one type cut by a plane: vertex signs, then the element test, on the calling
// thread below 1,000,000 elements and on a pool above; and the same for the elements the
// conformal capping needs, whose test also takes the vertices on the plane.
#include <cmath>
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

namespace {

// The element test of a selection over the vertex signs: 1 when the element is listed.
using ElementTest = int (*)(const int *nodes, int npe, int nbrVer, const signed char *signs);

// The test is a template argument, as in the pool's count: called through a pointer, it costs a
// fifth of the plain selection's time.
template <ElementTest test>
int selectSerial(zub_object *obj, int typ, const signed char *signs, int nbrVer, int *nbrCutEnt, int **lstCutEnt) {
  ZubInt_Status local;
  int nbrEnt = 0, npe = 0;
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, &local);
  *nbrCutEnt = 0;
  *lstCutEnt = nullptr;
  if (!idx || nbrEnt <= 0 || npe <= 0) return 0;
  // Count first, then fill: the list is allocated once at its exact size. The first pass keeps
  // each answer in a byte, so that the test runs once per element.
  unsigned char *listed = (unsigned char *)malloc((size_t)nbrEnt + 1);
  if (!listed) return 2;
  int count = 0;
  for (int e = 1; e <= nbrEnt; e++) {
    listed[e] = (unsigned char)test(&idx[(size_t)npe * e], npe, nbrVer, signs);
    count += listed[e];
  }
  if (!count) {
    free(listed);
    return 0;
  }
  int *lst = (int *)malloc(sizeof(int) * (size_t)count);
  if (!lst) {
    free(listed);
    return 2;
  }
  int k = 0;
  for (int e = 1; e <= nbrEnt; e++)
    if (listed[e]) lst[k++] = e;
  free(listed);
  *nbrCutEnt = count;
  *lstCutEnt = lst;
  return 0;
}

// The elements of one type listed by `test` over the sides of the vertices to a plane, which
// signProc gives (the capping's also reads onLevel), on a pool of `threads` workers through
// countProc or on the calling thread.
template <ElementTest test>
int selectByPlane(zub_object *obj, const double *plane, double onLevel, int typ, int threads,
                  ParallelLoopProcedure signProc, ParallelLoopProcedure countProc, int *nbrCutEnt, int **lstCutEnt,
                  ZubInt_Status *status, double (*highest)[7] = nullptr) {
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
  rec.onLevel = onLevel;
  rec.typ = typ;
  rec.highest = highest;
  rec.signs = (signed char *)malloc((size_t)nbrVer + 1);
  if (!rec.signs) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  rec.signs[0] = 0;
  int res = 0;
  if (zub_CutRunPool(&rec, nbrEnt, nbrVer, signProc, countProc, threads, nbrCutEnt, lstCutEnt)) {
    signProc(1, nbrVer, 0, &rec);
    if (selectSerial<test>(obj, typ, rec.signs, nbrVer, nbrCutEnt, lstCutEnt)) {
      setStatusMessage(status, "Not enough memory for the list of cut elements\n");
      res = 2;
    }
  }
  free(rec.signs);
  return res;
}

// Sides of vertices begin..end for the conformal capping's selection: 1 above the plane by more
// than rec->onLevel, -1 below it by more (a value that is not a number, or a mesh without
// coordinates, too), and for a vertex near it, which may lie on it: 2 above 0, 0 at or below 0.
void SetCappingSidesPar(int begin, int end, int, void *argument) {
  CutParallelData *rec = (CutParallelData *)argument;
  const double plane[4] = {rec->a, rec->b, rec->c, rec->d};
  double x[3] = {0, 0, 0};
  for (int i = begin; i <= end; i++) {
    const double f = zub_CutVertex(rec->obj, i, x) ? zub_CutPlaneValue(plane, x) : NAN;
    rec->signs[i] = zub_CappingSide(f, rec->onLevel);
  }
}

// 1 when the element's nodes, all among 1..nbrVer, may give the capping something once the
// capping has judged the near ones against the cells at them (on the plane, or off it on the
// side of their sign): a node that may lie above and another that may lie on or below, or three
// that may lie on it and another that may lie on or below. An element below that touches the
// plane at an edge or a vertex exactly gives nothing and is left out; one above that does is
// kept, as the plain selection keeps it (a vertex on the plane counting below), so that its
// points come in the same order. Every element with a near node and a node across from it is
// listed: the capping measures the edges the plane crosses at a near vertex in the listed
// elements, which then hold them all. Written as one mask of the sides met and a count of the
// near nodes: the test runs for every element of the mesh, and the plain selection's costs a
// third less than separate counts.
inline int cappingNeeds(const int *nodes, int npe, int nbrVer, const signed char *sides) {
  unsigned met = 0;  // bit 0 below, bit 1 near at or below 0, bit 2 above, bit 3 near above 0
  int near = 0;
  for (int k = 0; k < npe; k++) {
    const int v = nodes[k];
    if (v <= 0 || v > nbrVer) return 0;
    const int s = sides[v];
    met |= 1u << (s + 1);
    near += !(s & 1);
  }
  // Away from the plane (nearly every element): both sides met.
  if (near == 0) return (met & 5u) == 5u;
  const bool below = met & 1u, above = met & 4u, nearAbove = met & 8u;
  return above || (nearAbove && (below || near >= 2)) || (near >= 3 && (below || near >= 4));
}

// The pool's count of elements begin..end that `test` lists, into the thread's list.
template <ElementTest test>
void countByTest(int begin, int end, int thread, void *argument) {
  CutParallelData *rec = (CutParallelData *)argument;
  ZubInt_Status local;  // never the caller's: workers would write it at the same time
  int nbrEnt = 0, npe = 0, nbrVer = 0;
  const int *idx = (const int *)zub_GetIndicesArray(rec->obj, rec->typ, &nbrEnt, &npe, &local);
  zub_GetNumberOfVertices(rec->obj, &nbrVer, &local);
  rec->counters[thread] = 0;
  if (!idx || nbrVer == 0) return;
  int *list = rec->lists[thread], count = 0;
  for (int e = begin; e <= end; e++)
    if (test(&idx[(size_t)npe * e], npe, nbrVer, rec->signs)) list[count++] = e;
  rec->counters[thread] = count;
}

void CountAndSetCappingLstPar(int begin, int end, int thread, void *argument) {
  countByTest<cappingNeeds>(begin, end, thread, argument);
}

}  // namespace

int zub_CutSelectSerial(zub_object *obj, int typ, const signed char *signs, int nbrVer, int *nbrCutEnt,
                        int **lstCutEnt) {
  return selectSerial<zub_CutElementIsCut>(obj, typ, signs, nbrVer, nbrCutEnt, lstCutEnt);
}

int zub_CappingSelectSerial(zub_object *obj, int typ, const signed char *sides, int nbrVer, int *nbrCutEnt,
                            int **lstCutEnt) {
  return selectSerial<cappingNeeds>(obj, typ, sides, nbrVer, nbrCutEnt, lstCutEnt);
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

// The signs, and into the thread's slot the box and the largest value of the vertices signed (a
// slot taken twice, as when the pool gives the signs up to the calling thread, only takes them
// again).
void SetSignsAndHighestPar(int begin, int end, int thread, void *argument) {
  CutParallelData *rec = (CutParallelData *)argument;
  const double plane[4] = {rec->a, rec->b, rec->c, rec->d};
  double *slot = rec->highest[thread];
  double lo[3] = {slot[0], slot[1], slot[2]}, hi[3] = {slot[3], slot[4], slot[5]}, h = slot[6];
  double x[3] = {0, 0, 0};
  const bool known = rec->obj->verCrd || rec->obj->verCrdFlt;
  for (int i = begin; i <= end; i++) {
    if (!known) {
      rec->signs[i] = -1;
      continue;
    }
    zub_CapVertex(rec->obj, i, x);
    const double f = zub_CutPlaneValue(plane, x);
    rec->signs[i] = zub_CutSign(f);
    for (int c = 0; c < 3; c++) {
      lo[c] = x[c] < lo[c] ? x[c] : lo[c];
      hi[c] = x[c] > hi[c] ? x[c] : hi[c];
    }
    h = f > h ? f : h;
  }
  for (int c = 0; c < 3; c++) slot[c] = lo[c], slot[3 + c] = hi[c];
  slot[6] = h;
}

void CountAndSetLstCutPar(int begin, int end, int thread, void *argument) {
  countByTest<zub_CutElementIsCut>(begin, end, thread, argument);
}

int zub_GetVolumeMeshCutEntitiesByTypThreads(zub_object *obj, double *plane, int typ, int threads,
                                             int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status) {
  return selectByPlane<zub_CutElementIsCut>(obj, plane, 0, typ, threads, SetSignsPar, CountAndSetLstCutPar, nbrCutEnt,
                                            lstCutEnt, status);
}

int zub_GetVolumeMeshCutEntitiesByTypPar(zub_object *obj, double *plane, int typ, int *nbrCutEnt,
                                         int **lstCutEnt, ZubInt_Status *status) {
  const int threads = zub_CutThreadsFor(obj, typ);
  return zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, typ, threads, nbrCutEnt, lstCutEnt, status);
}

int zub_GetVolumeMeshCutEntitiesAndHighestByTyp(zub_object *obj, double *plane, int typ, int threads,
                                                int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status,
                                                double box[6], double *highest) {
  for (int k = 0; box && k < 6; k++) box[k] = NAN;
  if (highest) *highest = -INFINITY;
  if (!box || !highest) {
    setStatusMessage(status, "NULL (box or highest) parameter on input\n");
    return 2;
  }
  if (threads <= 0) threads = zub_CutThreadsFor(obj, typ);
  // A slot for each worker the pool may start (it starts no more than asked).
  const int slots = threads > 1 ? threads : 1;
  double(*parts)[7] = (double(*)[7])malloc(sizeof(double[7]) * (size_t)slots);
  if (!parts) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  for (int t = 0; t < slots; t++) {
    for (int c = 0; c < 3; c++) parts[t][c] = INFINITY, parts[t][3 + c] = -INFINITY;
    parts[t][6] = -INFINITY;
  }
  const int rc = selectByPlane<zub_CutElementIsCut>(obj, plane, 0, typ, threads, SetSignsAndHighestPar,
                                                    CountAndSetLstCutPar, nbrCutEnt, lstCutEnt, status, parts);
  double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY}, h = -INFINITY;
  for (int t = 0; t < slots; t++) {
    for (int c = 0; c < 3; c++) {
      lo[c] = parts[t][c] < lo[c] ? parts[t][c] : lo[c];
      hi[c] = parts[t][3 + c] > hi[c] ? parts[t][3 + c] : hi[c];
    }
    h = parts[t][6] > h ? parts[t][6] : h;
  }
  free(parts);
  for (int c = 0; c < 3; c++)
    if (lo[c] <= hi[c]) box[2 * c] = lo[c], box[2 * c + 1] = hi[c];
  *highest = h;
  return rc;
}

int zub_CappingSelectByPlane(zub_object *obj, const double *plane, double unit, int typ, int threads,
                             int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status) {
  // Missing arguments: the common checks and their messages.
  if (!obj || !plane) return selectByPlane<cappingNeeds>(obj, plane, 0, typ, threads, SetCappingSidesPar,
                                                         CountAndSetCappingLstPar, nbrCutEnt, lstCutEnt, status);
  // The plane scaled and turned as the capping takes it: its sides are then the capping's to the
  // last bit.
  double turned[4];
  zub_ScalePlane(plane, turned);
  const double sign = zub_CutPlaneTurnsOver(turned) ? -1 : 1;
  for (double &c : turned) c *= sign;
  if (unit < 0) unit = zub_CutOnLevelTolerance(obj, 1);
  const double onLevel = unit * sqrt(turned[0] * turned[0] + turned[1] * turned[1] + turned[2] * turned[2]);
  return selectByPlane<cappingNeeds>(obj, turned, std::isfinite(onLevel) ? onLevel : 0, typ, threads,
                                     SetCappingSidesPar, CountAndSetCappingLstPar, nbrCutEnt, lstCutEnt, status);
}

int zub_GetVolumeMeshCappingEntitiesByTypThreads(zub_object *obj, const double *plane, int typ, int threads,
                                                 int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status) {
  return zub_CappingSelectByPlane(obj, plane, -1, typ, threads, nbrCutEnt, lstCutEnt, status);
}

int zub_GetVolumeMeshCappingEntitiesByTyp(zub_object *obj, const double *plane, int typ, int *nbrCutEnt,
                                          int **lstCutEnt, ZubInt_Status *status) {
  const int threads = zub_CutThreadsFor(obj, typ);
  return zub_GetVolumeMeshCappingEntitiesByTypThreads(obj, plane, typ, threads, nbrCutEnt, lstCutEnt, status);
}
