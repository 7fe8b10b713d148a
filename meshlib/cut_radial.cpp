// Elements of one type cut by the cylinder of radius R around an axis, on the calling thread.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

double zub_AxisDistanceScaled(const double w[3]) {
  const double m = std::max({fabs(w[0]), fabs(w[1]), fabs(w[2])});
  const double s = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
  if (!(m > 0) || !std::isfinite(m)) return s == s ? m : s;
  const double v[3] = {w[0] / m, w[1] / m, w[2] / m};
  return m * sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double zub_ComputeRadialDistance(zub_object *obj, int i, double *A, double *C) {
  double x[3];
  if (!obj || !A || !C || i < 1 || i > obj->nbrVer || !zub_CutVertex(obj, i, x)) {
    printf("zub_ComputeRadialDistance invalid index of vertex %d \n", i);
    return 0;
  }
  return zub_AxisDistance(x, A, C);
}

namespace {

// The radial selection over vertex signs (onLevel < 0: +1 outside, -1 otherwise) or sides
// (onLevel >= 0: zub_CappingSide of the distance less R, and the capping test).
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
  // The distance of each vertex as zub_ComputeRadialDistance gives it, its checks made once and
  // the double coordinates read in place.
  double x[3];
  for (int i = 1; i <= nbrVer; i++) {
    double f;
    if (obj->verCrd) {
      f = zub_AxisDistance(obj->verCrd + 3 * (size_t)i, A, C) - R;
    } else if (obj->verCrdFlt) {
      zub_CapVertex(obj, i, x);
      f = zub_AxisDistance(x, A, C) - R;
    } else {
      f = zub_ComputeRadialDistance(obj, i, A, C) - R;
    }
    signs[i] = onLevel < 0 ? zub_CutSign(f) : zub_CappingSide(f, onLevel);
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

int zub_CappingSelectByCylinder(zub_object *obj, double *A, double *C, double R, double unit, int typ,
                                int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status) {
  // The bound of the conformal surface's on-level tolerance (radial values are distances).
  if (unit < 0) unit = obj ? zub_CutOnLevelTolerance(obj, 1) : 0;
  return selectRadial(obj, A, C, typ, nbrCutEnt, lstCutEnt, R, unit, status);
}

int zub_GetVolumeMeshRadialCappingEntitiesByTyp(zub_object *obj, double *A, double *C, int typ, int *nbrCutEnt,
                                                int **lstCutEnt, double R, ZubInt_Status *status) {
  return zub_CappingSelectByCylinder(obj, A, C, R, -1, typ, nbrCutEnt, lstCutEnt, status);
}
