// Isosurfaces of a vertex field in degree-1 volume elements: the capping machinery with the
// plane's value replaced by (vertex value - isovalue), the field taken as linear inside each
// tetrahedron of the split. Unlike the capping, faces keep the order of the marching cases:
// an isosurface has no preferred side.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/cut_select.h"
#include "meshlib/meshlib.h"

int zub_Isosurfacetet(zub_object *obj, const double crd[4][3], const double val[4], const double wgt[4][4],
                      int *nbrTri, double **triCrd, double isoValue, double **triWgt, int *nbrQua,
                      double **quaCrd, double **quaWgt, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status) return 2;
  *nbrTri = 0;
  *nbrQua = 0;
  double f[4], pts[4][3], w[4][4];
  for (int k = 0; k < 4; k++) f[k] = val[k] - isoValue;
  int n = zub_MarchTetrahedron(f, crd, wgt, pts, w);
  if (n == 0) return 0;
  double *c = (double *)malloc(n * 3 * sizeof(double));
  double *g = (double *)malloc(n * 4 * sizeof(double));
  if (!c || !g) {
    free(c);
    free(g);
    return 2;
  }
  memcpy(c, pts, n * 3 * sizeof(double));
  memcpy(g, w, n * 4 * sizeof(double));
  if (n == 3) {
    *nbrTri = 1;
    *triCrd = c;
    *triWgt = g;
  } else {
    *nbrQua = 1;
    *quaCrd = c;
    *quaWgt = g;
  }
  return 0;
}

int zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(zub_object *obj, int iSol, int typ, int nbrCutEnt,
                                                 const int *lstCutEnt, int *nbrCutTriFac, double isoValue,
                                                 double **crdCutTriFac, double **wgtCutTriFac,
                                                 int **parCutTriFac, ZubInt_Status *status) {
  *nbrCutTriFac = 0;
  if (zub_CheckCutListInput(obj, nbrCutEnt, lstCutEnt, status)) return 2;
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrVer == 0) return 0;

  int nbrEnt = 0, kind = 0, width = 0, deg = 0, nbrNod = 0;
  double tim = 0;
  double *sol = zub_GetSolutionsArray(obj, 100, iSol, &nbrEnt, &kind, &width, &tim, &deg, &nbrNod, status);
  if (!sol) return 2;
  if (nbrEnt != nbrVer) {
    // Without one value per vertex there is nothing to cut: no faces rather than reads past
    // the field's end.
    printf("error invalid number of solution: %d != %d \n", nbrEnt, nbrVer);
    setStatusMessage(status, "error invalid number of solution: %d != %d \n", nbrEnt, nbrVer);
    return 2;
  }
  if (nbrNod < 1) nbrNod = 1;
  double *derived = nullptr;
  if (kind == 2)
    derived = zub_GetSolutionsNormArray(obj, 0, sol, nbrEnt, nbrNod);
  else if (kind == 3 || kind == 4)
    derived = zub_GetSolutionsDetArray(obj, sol, nbrEnt, nbrNod, kind);
  const double *val = derived ? derived : sol;
  if (kind < 1 || kind > 4 || (kind >= 2 && !derived) || (kind == 1 && nbrNod != 1)) {
    free(derived);
    setStatusMessage(status, "No scalar value per vertex for the isosurface of field %d\n", iSol);
    return 2;
  }

  int rc = zub_CappingByLevel(obj, typ, nbrCutEnt, lstCutEnt, nullptr, val, isoValue, nbrCutTriFac,
                              crdCutTriFac, wgtCutTriFac, parCutTriFac, status);
  free(derived);
  return rc;
}
