// Conformal radial surface: the conformal capping engine with the plane's value replaced by
// the distance to an axis minus a radius. The axis direction orients the triangles in place of
// the plane normal, and no boundary edges are traced.
#include "meshlib/meshlib.h"

int zub_GetSurfMeshRadialConformalByTyp(zub_object *src, const double *A, const double *C, double R, int typ,
                                        int nbrCutEnt, const int *lstCutEnt, zub_object *out, int **triPar,
                                        int **quaPar, ZubInt_Status *status) {
  ZubConformalLevel level{};
  level.radial = 1;
  if (src && status && nbrCutEnt != 0 && lstCutEnt && (!A || !C)) {
    setStatusMessage(status, "NULL (axis)         parameter on input\n");
    return 2;
  }
  for (int c = 0; c < 3 && A && C; c++) {
    level.A[c] = A[c];
    level.C[c] = C[c];
  }
  level.R = R;
  return zub_GetSurfMeshConformalByLevel(src, &level, nullptr, typ, nbrCutEnt, lstCutEnt, out, triPar, quaPar,
                                         status);
}
