// Elements of one type cut by the cylinder of radius R around an axis, on the calling thread.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

double zub_ComputeRadialDistance(zub_object *obj, int i, double *A, double *C) {
  double x[3];
  if (!obj || !A || !C || i < 1 || i > obj->nbrVer || !zub_CutVertex(obj, i, x)) {
    printf("zub_ComputeRadialDistance invalid index of vertex %d \n", i);
    return 0;
  }
  const double u[3] = {x[0] - C[0], x[1] - C[1], x[2] - C[2]};
  double p = 0, s = 0;
  for (int c = 0; c < 3; c++) p += A[c] * u[c];
  for (int c = 0; c < 3; c++) s += pow(u[c], 2);
  // On the axis, rounding can leave s - p^2 slightly negative: NaN, which the sign rule
  // counts as inside.
  return sqrt(s - p * p);
}

namespace {

// The radial selection over vertex signs (onLevel < 0: +1 outside, -1 otherwise) or sides
// (onLevel >= 0: 1 outside, 0 on the cylinder within onLevel, -1 inside, and the capping test).
int selectRadial(zub_object *obj, double *A, double *C, int typ, int *nbrCutEnt, int **lstCutEnt, double R,
                 double onLevel, ZubInt_Status *status) {
  if (zub_CutCheckArguments(obj, nbrCutEnt, lstCutEnt, status)) return 2;
  if (!A || !C) {
    setStatusMessage(status, "NULL (axis)         parameter on input\n");
    return 2;
  }
  int nbrEnt = 0, nbrVer = 0;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, status);
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrEnt <= 0 || nbrVer <= 0) return 0;
  signed char *signs = (signed char *)malloc((size_t)nbrVer + 1);
  if (!signs) {
    setStatusMessage(status, "Not enough memory for the vertex signs of the cut\n");
    return 2;
  }
  signs[0] = 0;
  for (int i = 1; i <= nbrVer; i++) {
    const double f = zub_ComputeRadialDistance(obj, i, A, C) - R;
    signs[i] = onLevel < 0 ? zub_CutSign(f) : (f > onLevel ? 1 : (f >= -onLevel ? 0 : -1));
  }
  const int res = onLevel < 0 ? zub_CutSelectSerial(obj, typ, signs, nbrVer, nbrCutEnt, lstCutEnt)
                              : zub_CappingSelectSerial(obj, typ, signs, nbrVer, nbrCutEnt, lstCutEnt);
  free(signs);
  if (res) {
    setStatusMessage(status, "Not enough memory for the list of cut elements\n");
    return 2;
  }
  if (*nbrCutEnt > 0) printf("  Number of volume elements cut by the radial distance = %d \n", *nbrCutEnt);
  return 0;
}

}  // namespace

int zub_GetVolumeMeshRadialEntitiesByTyp(zub_object *obj, double *A, double *C, int typ, int *nbrCutEnt,
                                         int **lstCutEnt, double R, ZubInt_Status *status) {
  return selectRadial(obj, A, C, typ, nbrCutEnt, lstCutEnt, R, -1, status);
}

int zub_GetVolumeMeshRadialCappingEntitiesByTyp(zub_object *obj, double *A, double *C, int typ, int *nbrCutEnt,
                                                int **lstCutEnt, double R, ZubInt_Status *status) {
  // The conformal surface's own tolerance (radial values are distances).
  const double onLevel = obj ? zub_CutOnLevelTolerance(obj, 1) : 0;
  return selectRadial(obj, A, C, typ, nbrCutEnt, lstCutEnt, R, onLevel, status);
}
