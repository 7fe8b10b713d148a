// Pieces shared by the cut selections (plane, isovalue, cylinder, polyhedra): the element
// test over a sign array and the pool run that joins per-thread lists.
#ifndef ZUB_MESHLIB_CUT_SELECT_H
#define ZUB_MESHLIB_CUT_SELECT_H

#include <cmath>

#include "meshlib/meshlib.h"
#include "support/support.h"

// The first checks of every builder over a list of cut elements (capping, isosurfaces,
// conformal surfaces), with their messages: 0 when the arguments are usable, else 2 to return.
// A missing status record is refused without a message, having nowhere to put one.
inline int zub_CheckCutListInput(const zub_object *obj, int nbrCutEnt, const int *lstCutEnt,
                                 ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  if (nbrCutEnt == 0) {
    setStatusMessage(status, "NULL (nbrCutEnt)    parameter on input\n");
    return 2;
  }
  if (!lstCutEnt) {
    setStatusMessage(status, "NULL (lstCutEnt)    parameter on input\n");
    return 2;
  }
  return 0;
}

// Selections of this many elements or more of one type run on a pool.
enum { ZUB_CUT_PARALLEL_THRESHOLD = 1000000 };

// The threads of a selection over nbrEnt elements: one per core from
// ZUB_CUT_PARALLEL_THRESHOLD elements on, else the calling thread alone.
inline int zub_CutThreadsForCount(int nbrEnt) {
  return nbrEnt < ZUB_CUT_PARALLEL_THRESHOLD ? 1 : GetNumberOfCores();
}
// The same for the elements of one type of obj.
inline int zub_CutThreadsFor(zub_object *obj, int typ) {
  int nbrEnt = 0;
  ZubInt_Status local;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, &local);
  return zub_CutThreadsForCount(nbrEnt);
}

// Sign of one function value: +1 above 0, -1 otherwise (0 and NaN included).
inline signed char zub_CutSign(double f) { return f > 0 ? 1 : -1; }

// Coordinates of vertex i (zub_CapVertex); false when the object holds no coordinates at all.
inline bool zub_CutVertex(const zub_object *obj, int i, double x[3]) {
  if (!obj->verCrd && !obj->verCrdFlt) return false;
  zub_CapVertex(obj, i, x);
  return true;
}

// The arguments of a call for the faces a cap gives whole (zub_GetCappingFacesByTyp and its
// degree-2 form): the outputs cleared first, then 2 with the message naming `caller` for a
// missing one, else 0.
int zub_CapFacesCheckArguments(const char *caller, const zub_object *obj, const double *plane, int nbrFac,
                               const int *lstElt, const int *lstFac, int *nbrTri, double **crdTri, double **wgtTri,
                               int **parTri, ZubInt_Status *status);

// The rows of the faces a cap gives whole, from row 1 and zeroed: `nodes` points of 3
// coordinates and 4 weights a row, and (type, element, reference). False, with a message naming
// the `faces` asked for and nothing allocated, without the memory.
bool zub_CapRowsAlloc(size_t rows, int nodes, int faces, double **crd, double **wgt, int **par,
                      ZubInt_Status *status);

// How the triangle x0 x1 x2 turns about the plane's normal n: (x1 - x0) x (x2 - x0) . n, negative
// where it turns against it.
inline double zub_CapTurn(const double *x0, const double *x1, const double *x2, const double *n) {
  double u[3], v[3];
  for (int c = 0; c < 3; c++) u[c] = x1[c] - x0[c], v[c] = x2[c] - x0[c];
  return (u[1] * v[2] - u[2] * v[1]) * n[0] + (u[2] * v[0] - u[0] * v[2]) * n[1] + (u[0] * v[1] - u[1] * v[0]) * n[2];
}

// a x + b y + c z + d in this order of operations (the selections agree to the last bit).
inline double zub_CutPlaneValue(const double *p, const double *x) {
  return ((p[0] * x[0] + p[1] * x[1]) + p[2] * x[2]) + p[3];
}

// The length of w scaled by its largest component, for the squares that would overflow or lose
// their digits (components near 1e+-150 and beyond); NaN for a NaN component.
double zub_AxisDistanceScaled(const double w[3]);

// |u - (u.A) A|, u = x - C: the distance of x to the axis through C along A when |A| = 1 (to C
// when A = 0), the part of u across the axis taken apart before its length: |u|^2 - (u.A)^2
// cancels every digit of the distance far along the axis (a pipe 1e8 from the centre, where
// both squares are 1e16 and their step is 2), and goes below zero on the axis.
inline double zub_AxisDistance(const double x[3], const double *A, const double *C) {
  const double u[3] = {x[0] - C[0], x[1] - C[1], x[2] - C[2]};
  const double p = (A[0] * u[0] + A[1] * u[1]) + A[2] * u[2];
  const double w[3] = {u[0] - p * A[0], u[1] - p * A[1], u[2] - p * A[2]};
  const double s = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  return __builtin_expect(s > 1e-290 && s < 1e290, 1) ? sqrt(s) : zub_AxisDistanceScaled(w);
}

// True when the first non-zero coefficient of the plane's normal is negative: the capping then
// takes the plane turned over, so that a plane and its negative make every choice alike.
inline bool zub_CutPlaneTurnsOver(const double *p) {
  for (int c = 0; c < 3; c++)
    if (p[c] != 0) return p[c] < 0;
  return false;
}

// Side of a vertex value for the capping selections: 1 above bound, -1 below -bound (a value
// that is not a number too), and for a value within the bound, which the capping judges
// against the cells at the vertex: 2 above 0, 0 at or below 0.
inline signed char zub_CappingSide(double f, double bound) {
  // The far sides first: nearly every vertex lies beyond the bound.
  return f > bound ? 1 : (f >= -bound ? (f > 0 ? 2 : 0) : -1);
}

// 1 when the npe nodes name vertices of 1..nbrVer carrying both signs; 0 otherwise.
inline int zub_CutElementIsCut(const int *nodes, int npe, int nbrVer, const signed char *signs) {
  int pos = 0, neg = 0;
  for (int k = 0; k < npe; k++) {
    const int v = nodes[k];
    if (v <= 0 || v > nbrVer) return 0;
    if (signs[v] > 0)
      pos++;
    else
      neg++;
  }
  return pos && neg;
}

// Checks object, status, count and list addresses in this order (messages in the status, 2),
// then empties the outputs (0).
int zub_CutCheckArguments(zub_object *obj, int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status);

// The serial way over a filled sign array: count, then an exact-size list (null when none).
// 2 when the list cannot be allocated.
int zub_CutSelectSerial(zub_object *obj, int typ, const signed char *signs, int nbrVer, int *nbrCutEnt,
                        int **lstCutEnt);
// The same with the capping selection's test over vertex sides (zub_CappingSide).
int zub_CappingSelectSerial(zub_object *obj, int typ, const signed char *sides, int nbrVer, int *nbrCutEnt,
                            int **lstCutEnt);

// Runs countProc statically over 1..n on a pool of `threads` workers and joins the per-thread
// lists in thread order into an exact-size *lstCutEnt. When signProc is given it first fills
// the signs of 1..nbrVer on the pool (on the calling thread when the pool refuses that range).
// Returns 0 when done, 1 when the pool could not be set up (nothing written: the caller takes
// its serial way). A launch that fails once the pool stands ends the program.
int zub_CutRunPool(CutParallelData *rec, int n, int nbrVer, ParallelLoopProcedure signProc,
                   ParallelLoopProcedure countProc, int threads, int *nbrCutEnt, int **lstCutEnt);

// For a caller that makes several sections' steps by one level (zub_GetSurfMeshConformalOfKinds):
// the capping selections and the share with the unit of their on-level bound given, unit =
// zub_CutOnLevelTolerance(obj, 1) computed once, where the public calls each take it from a pass
// over every vertex. Arguments, results and messages otherwise as the public calls'.
int zub_CappingSelectByPlane(zub_object *obj, const double *plane, double unit, int typ, int threads,
                             int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status);
int zub_CappingSelectByCylinder(zub_object *obj, double *A, double *C, double R, double unit, int typ,
                                int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status);
int zub_NewConformalShareWithUnit(zub_object *src, const ZubConformalLevel *level, double unit, int nbrKinds,
                                  const int *typs, const int *nbrCutEnt, const int *const *lstCutEnt,
                                  ZubConformalShare **share, ZubInt_Status *status);

#endif  // ZUB_MESHLIB_CUT_SELECT_H
