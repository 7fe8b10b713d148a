// Capping of degree-1 volume elements by marching tetrahedra: each cut element is split into
// tetrahedra and each tetrahedron is cut by the zero level of a linear function (a plane, or a
// vertex field minus an isovalue). Every point keeps its reference coordinates in the parent
// element so that fields of any degree can be sampled there later. Also the faces of elements
// lying on the plane, given whole where the element beyond gives none.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "meshlib/cut_select.h"
#include "meshlib/meshlib.h"

namespace {

// Reference coordinates of the element vertices, 4 values per vertex, by kind (8..11).
const double kTetRef[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
const double kPyrRef[5][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
const double kPriRef[6][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                              {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
const double kHexRef[8][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0},
                              {0, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}, {0, 1, 1, 0}};

const double (*refRows(int typ))[4] {
  switch (typ) {
    case 8: return kTetRef;
    case 9: return kPyrRef;
    case 10: return kPriRef;
    case 11: return kHexRef;
  }
  return nullptr;
}

const int kVerPerElt[12] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 8};

// Point at parameter t (narrowed to float: the capping's precision rule) from vertex i to j.
void interpolate(int i, int j, double t, const double crd[4][3], const double wgt[4][4],
                 double *pt, double *w) {
  float tf = (float)t;
  double td = tf;
  for (int c = 0; c < 3; c++) pt[c] = crd[i][c] + td * (crd[j][c] - crd[i][c]);
  for (int c = 0; c < 4; c++) w[c] = wgt[i][c] + td * (wgt[j][c] - wgt[i][c]);
}

double distance(const double *p, const double *q) {
  double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The marching of one tetrahedron (zub_MarchTetrahedron). Its two thresholds: values that differ
// by no more than valueTol put an edge's point at its positive end, and sides shorter than sideTol
// leave the quadrilateral; both 1e-13, or with `relative` 1e-13 of the range of the four values and
// of the quadrilateral's longest side (a side of length 0 then leaves it too), which a mesh and its
// plane keep at any scale and which cost a few comparisons where a mesh's extent is a pass over
// every vertex.
static int march(const double f[4], const double crd[4][3], const double wgt[4][4], double pts[4][3],
                 double w[4][4], bool relative) {
  int pos[4], neg[4], nPos = 0, nNeg = 0;
  for (int k = 0; k < 4; k++) {
    if (f[k] > 0)
      pos[nPos++] = k;
    else
      neg[nNeg++] = k;  // on the level, or not a number: negative
  }
  double valueTol = 1e-13, sideTol = 1e-13;
  if (relative) {
    const double lo = std::min({f[0], f[1], f[2], f[3]}), hi = std::max({f[0], f[1], f[2], f[3]});
    valueTol = 1e-13 * (hi - lo);
  }
  if (nPos == 2) {
    static const int kNegIdx[4] = {0, 0, 1, 1};
    static const int kPosIdx[4] = {0, 1, 1, 0};
    for (int q = 0; q < 4; q++) {
      int i = neg[kNegIdx[q]], j = pos[kPosIdx[q]];
      double t = 1;
      if (fabs(f[j] - f[i]) > valueTol) t = fabs(f[i] / (f[j] - f[i]));
      interpolate(i, j, t, crd, wgt, pts[q], w[q]);
    }
    double e[4];
    for (int q = 0; q < 4; q++) e[q] = distance(pts[(q + 1) % 4], pts[q]);
    if (relative) sideTol = 1e-13 * std::max({e[0], e[1], e[2], e[3]});
    auto isShort = [&](double side) { return relative ? side <= sideTol : side < sideTol; };
    if (isShort(e[0]) || isShort(e[1]) || isShort(e[2]) || isShort(e[3])) {
      int keep[4], n = 0;
      keep[n++] = 0;
      if (isShort(e[3])) {
        keep[n++] = 1;
        keep[n++] = 2;
      } else {
        for (int i = 0; i < 3; i++)
          if (e[i] > sideTol) keep[n++] = i + 1;
      }
      if (n != 3) return 0;
      double p[3][3], ww[3][4];
      for (int k = 0; k < 3; k++) {
        memcpy(p[k], pts[keep[k]], sizeof p[k]);
        memcpy(ww[k], w[keep[k]], sizeof ww[k]);
      }
      memcpy(pts, p, sizeof p);
      memcpy(w, ww, sizeof ww);
      return 3;
    }
    return 4;
  }
  if (nPos == 1 || nNeg == 1) {
    const int *three = nPos == 1 ? neg : pos;
    int b = nPos == 1 ? pos[0] : neg[0];
    for (int k = 0; k < 3; k++) {
      int a = three[k];
      double t = 1;
      if (fabs(f[b] - f[a]) > 0) t = fabs(f[a] / (f[b] - f[a]));
      interpolate(a, b, t, crd, wgt, pts[k], w[k]);
    }
    return 3;
  }
  return 0;
}

int zub_MarchTetrahedron(const double f[4], const double crd[4][3], const double wgt[4][4],
                         double pts[4][3], double w[4][4]) {
  return march(f, crd, wgt, pts, w, false);
}

// Copies one face out of the fixed buffers into new arrays, as the per-tetrahedron calls return
// them.
static void handOut(int n, const double pts[4][3], const double w[4][4], int *nbrTri, double **triCrd,
                    double **triWgt, int *nbrQua, double **quaCrd, double **quaWgt) {
  if (n == 0) return;
  double *c = (double *)malloc(n * 3 * sizeof(double));
  double *g = (double *)malloc(n * 4 * sizeof(double));
  if (!c || !g) {
    free(c);
    free(g);
    return;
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
}

// zub_Cappingtet, its marching thresholds fixed or relative (march).
static void capTet(const double *plane, const double crd[4][3], const double wgt[4][4], bool relative, int *nbrTri,
                   double **triCrd, double **triWgt, int *nbrQua, double **quaCrd, double **quaWgt) {
  *nbrTri = 0;
  *nbrQua = 0;
  double f[4];
  for (int k = 0; k < 4; k++)
    f[k] = plane[0] * crd[k][0] + plane[1] * crd[k][1] + plane[2] * crd[k][2] + plane[3];
  double pts[4][3], w[4][4];
  int n = march(f, crd, wgt, pts, w, relative);
  if (n >= 3) {
    // Turn the face towards the positive side of the plane.
    double u[3], v[3];
    for (int c = 0; c < 3; c++) {
      u[c] = pts[1][c] - pts[0][c];
      v[c] = pts[2][c] - pts[0][c];
    }
    double s = (u[1] * v[2] - u[2] * v[1]) * plane[0] + (u[2] * v[0] - u[0] * v[2]) * plane[1] +
               (u[0] * v[1] - u[1] * v[0]) * plane[2];
    if (s < 0) {
      int other = n == 3 ? 2 : 3;
      double tp[3], tw[4];
      memcpy(tp, pts[1], sizeof tp);
      memcpy(pts[1], pts[other], sizeof tp);
      memcpy(pts[other], tp, sizeof tp);
      memcpy(tw, w[1], sizeof tw);
      memcpy(w[1], w[other], sizeof tw);
      memcpy(w[other], tw, sizeof tw);
    }
  }
  handOut(n, pts, w, nbrTri, triCrd, triWgt, nbrQua, quaCrd, quaWgt);
}

int zub_Cappingtet(zub_object *obj, const double *plane, const double crd[4][3], const double wgt[4][4],
                   int *nbrTri, double **triCrd, double **triWgt, int *nbrQua, double **quaCrd,
                   double **quaWgt, ZubInt_Status *status) {
  if (!obj || !status || !plane) return 2;
  capTet(plane, crd, wgt, false, nbrTri, triCrd, triWgt, nbrQua, quaCrd, quaWgt);
  return 0;
}

int zub_CappingByLevel(zub_object *obj, int typ, int nbrCutEnt, const int *lstCutEnt, const double *plane,
                       const double *verVal, double isoValue, int *nbrCutTriFac, double **crdCutTriFac,
                       double **wgtCutTriFac, int **parCutTriFac, ZubInt_Status *status) {
  int *refs = zub_GetReferenceArray(obj, typ, status);
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrVer == 0) return 0;
  int nbrEnt = 0, npe = 0;
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, status);
  const double(*ref)[4] = refRows(typ);
  int nbrVerElt = (typ >= 8 && typ <= 11) ? kVerPerElt[typ] : 0;
  const char *tetName = plane ? "Capping problem in zub_Cappingtet... \n" : "problem in zub_Isosurfacetet... \n";
  // A plane is scaled by a power of two: its values then keep their digits and stay within range
  // whatever its coefficients. Its marching thresholds are relative (march).
  double scaled[4] = {0, 0, 0, 0};
  if (plane) zub_ScalePlane(plane, scaled);

  int nbrTetTot = 0, indtet = 0, indtri = 0;
  double *crdOut = nullptr, *wgtOut = nullptr;
  int *parOut = nullptr;
  for (int pass = 0; pass < 2; pass++) {
    int nbrTri = 0;
    for (int i = 0; i < nbrCutEnt; i++) {
      int e = lstCutEnt[i];
      int nbrFac = 0, nbrNodFac[8], lstNodFac[6][25];
      if (zub_GetEntityFaces(obj, e, typ, &nbrFac, nbrNodFac, lstNodFac, status) != 0) {
        if (pass == 0)
          printf("  .... problem id entity %d iEnt %d [0-%d] nbrFac %d \n", e, i, nbrCutEnt - 1, nbrFac);
        continue;
      }
      if (!ref) {
        printf(" zub_capping undefined for type %d \n", typ);
        continue;
      }
      const int *ver = idx + (size_t)npe * e;
      // Vertex numbers outside the mesh would send the reads below out of the arrays.
      if (checkValidity(nbrVerElt, nbrVer, ver) != 1) {
        if (pass == 0)
          printf("  .... problem id entity %d iEnt %d [0-%d] nbrFac %d \n", e, i, nbrCutEnt - 1, nbrFac);
        continue;
      }
      int tets[6][4];
      int nbrTet = zub_SplitElementIntoTetrahedra(typ, ver, tets);
      if (pass == 0) nbrTetTot += nbrTet;
      for (int t = 0; t < nbrTet; t++) {
        double crd[4][3], wgt[4][4], f[4];
        for (int k = 0; k < 4; k++) {
          int g = tets[t][k];
          zub_CapVertex(obj, g, crd[k]);
          int l = 0;
          while (l < nbrVerElt - 1 && ver[l] != g) l++;
          for (int c = 0; c < 4; c++) wgt[k][c] = ref[l][c];
          if (verVal) f[k] = verVal[g];
          if (pass == 1) indtet++;
        }
        int nTri = 0, nQua = 0;
        double *tc = nullptr, *tw = nullptr, *qc = nullptr, *qw = nullptr;
        int rc = 0;
        if (plane)
          capTet(scaled, crd, wgt, true, &nTri, &tc, &tw, &nQua, &qc, &qw);
        else
          rc = zub_Isosurfacetet(obj, crd, f, wgt, &nTri, &tc, isoValue, &tw, &nQua, &qc, &qw, status);
        if (rc != 0) {
          printf("%s", tetName);
          continue;
        }
        // A quadrilateral Q0..Q3 becomes (Q0, Q1, Q2) and (Q0, Q2, Q3).
        static const int kTriOfQua[2][3] = {{0, 1, 2}, {0, 2, 3}};
        int nOut = nTri ? 1 : (nQua ? 2 : 0);
        for (int s = 0; s < nOut; s++) {
          nbrTri++;
          if (pass == 0) continue;
          indtri++;
          for (int k = 0; k < 3; k++) {
            int q = nTri ? k : kTriOfQua[s][k];
            const double *pc = nTri ? tc : qc;
            const double *pw = nTri ? tw : qw;
            memcpy(crdOut + (3 * (size_t)indtri + k) * 3, pc + 3 * q, 3 * sizeof(double));
            memcpy(wgtOut + (3 * (size_t)indtri + k) * 4, pw + 4 * q, 4 * sizeof(double));
          }
          parOut[3 * (size_t)indtri] = typ;
          parOut[3 * (size_t)indtri + 1] = e;
          parOut[3 * (size_t)indtri + 2] = refs ? refs[e] : 0;
        }
        free(tc);
        free(tw);
        free(qc);
        free(qw);
      }
    }
    if (pass == 0) {
      *nbrCutTriFac = nbrTri;
      size_t rows = (size_t)nbrTri + 1;
      crdOut = (double *)calloc(rows * 9, sizeof(double));
      wgtOut = (double *)calloc(rows * 12, sizeof(double));
      parOut = (int *)calloc(rows * 3, sizeof(int));
      if (!crdOut || !wgtOut || !parOut) {
        free(crdOut);
        free(wgtOut);
        free(parOut);
        *nbrCutTriFac = 0;
        setStatusMessage(status, "Not enough memory for %d capping triangles\n", nbrTri);
        return 2;
      }
    }
  }
  *crdCutTriFac = crdOut;
  *wgtCutTriFac = wgtOut;
  *parCutTriFac = parOut;
  if (indtri != *nbrCutTriFac) {
    printf("Problem: the number of vertices are differents *nbrCutTriFac= %d, indtri=%d \n", *nbrCutTriFac, indtri);
    exit(1);
  }
  if (indtet != 4 * nbrTetTot)
    printf("Problem: the number of vertices are differents nbrTetTot * 4 = %d, indtet=%d \n", 4 * nbrTetTot, indtet);
  return 0;
}

int zub_GetSurfaceMeshFromCappingVolumeByTyp(zub_object *obj, const double *plane, int typ, int nbrCutEnt,
                                             const int *lstCutEnt, int *nbrCutTriFac, double **crdCutTriFac,
                                             double **wgtCutTriFac, int **parCutTriFac,
                                             int *nbrCutQuaFac, double **crdCutQuaFac, double **wgtCutQuaFac,
                                             int **parCutQuaFac, ZubInt_Status *status) {
  *nbrCutTriFac = 0;
  *nbrCutQuaFac = 0;
  if (zub_CheckCutListInput(obj, nbrCutEnt, lstCutEnt, status)) return 2;
  if (!plane) {
    setStatusMessage(status, "NULL (plane)        parameter on input\n");
    return 2;
  }
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrVer == 0) return 0;
  double *crdTri = nullptr, *wgtTri = nullptr;
  int *parTri = nullptr;
  int rc = zub_CappingByLevel(obj, typ, nbrCutEnt, lstCutEnt, plane, nullptr, 0.0, nbrCutTriFac, &crdTri,
                              &wgtTri, &parTri, status);
  if (rc != 0) return rc;
  // Every quadrilateral section is delivered as two triangles: the quadrilateral outputs hold
  // only the empty slot 0.
  double *crdQua = (double *)calloc(12, sizeof(double));
  double *wgtQua = (double *)calloc(16, sizeof(double));
  int *parQua = (int *)calloc(3, sizeof(int));
  if (!crdQua || !wgtQua || !parQua) {
    free(crdQua); free(wgtQua); free(parQua);
    free(crdTri); free(wgtTri); free(parTri);
    *nbrCutTriFac = 0;
    setStatusMessage(status, "Not enough memory for the capping arrays\n");
    return 2;
  }
  *crdCutTriFac = crdTri;
  *wgtCutTriFac = wgtTri;
  *parCutTriFac = parTri;
  *crdCutQuaFac = crdQua;
  *wgtCutQuaFac = wgtQua;
  *parCutQuaFac = parQua;
  return 0;
}

int zub_CapFacesCheckArguments(const char *caller, const zub_object *obj, const double *plane, int nbrFac,
                               const int *lstElt, const int *lstFac, int *nbrTri, double **crdTri, double **wgtTri,
                               int **parTri, ZubInt_Status *status) {
  if (nbrTri) *nbrTri = 0;
  if (crdTri) *crdTri = nullptr;
  if (wgtTri) *wgtTri = nullptr;
  if (parTri) *parTri = nullptr;
  if (!obj || !status || !plane || !nbrTri || !crdTri || !wgtTri || !parTri || nbrFac < 0 ||
      (nbrFac > 0 && (!lstElt || !lstFac))) {
    setStatusMessage(status, "NULL parameter on input of %s\n", caller);
    return 2;
  }
  return 0;
}

bool zub_CapRowsAlloc(size_t rows, int nodes, int faces, double **crd, double **wgt, int **par,
                      ZubInt_Status *status) {
  *crd = (double *)calloc((rows + 1) * nodes * 3, sizeof(double));
  *wgt = (double *)calloc((rows + 1) * nodes * 4, sizeof(double));
  *par = (int *)calloc((rows + 1) * 3, sizeof(int));
  if (*crd && *wgt && *par) return true;
  free(*crd), free(*wgt), free(*par);
  *crd = *wgt = nullptr;
  *par = nullptr;
  setStatusMessage(status, "Not enough memory for %d capping faces\n", faces);
  return false;
}

int zub_GetCappingFacesByTyp(zub_object *obj, const double *plane, int typ, int nbrFac, const int *lstElt,
                             const int *lstFac, int *nbrTri, double **crdTri, double **wgtTri, int **parTri,
                             ZubInt_Status *status) {
  if (zub_CapFacesCheckArguments("zub_GetCappingFacesByTyp", obj, plane, nbrFac, lstElt, lstFac, nbrTri, crdTri,
                                 wgtTri, parTri, status))
    return 2;
  const double(*ref)[4] = refRows(typ);
  if (!ref) {
    setStatusMessage(status, "Capping faces are defined for degree-1 volume elements only, not type %d\n", typ);
    return 2;
  }
  int nbrVer = 0, nbrEnt = 0, npe = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, status);
  const int *refs = zub_GetReferenceArray(obj, typ, status);
  // The corners of each listed face, or none for a face or element the mesh does not have.
  std::vector<int> corners((size_t)4 * nbrFac, 0), count((size_t)nbrFac, 0);
  int rows = 0;
  for (int i = 0; i < nbrFac; i++) {
    const int e = lstElt[i];
    if (!idx || e < 1 || e > nbrEnt || checkValidity(kVerPerElt[typ], nbrVer, idx + (size_t)npe * e) != 1) continue;
    int list[121], n = 0;
    ZubInt_Status local{};
    if (zub_GetIthEntityTypLocalId(typ, lstFac[i], &n, list, &local) != 0 || (n != 3 && n != 4)) continue;
    count[i] = n;
    std::copy(list, list + n, &corners[(size_t)4 * i]);
    rows += n - 2;
  }
  double *crd = nullptr, *wgt = nullptr;
  int *par = nullptr;
  if (!zub_CapRowsAlloc((size_t)rows, 3, nbrFac, &crd, &wgt, &par, status)) return 2;
  double scaled[4];
  zub_ScalePlane(plane, scaled);
  int t = 0;
  for (int i = 0; i < nbrFac; i++) {
    const int n = count[i];
    if (n == 0) continue;
    const int e = lstElt[i], *ver = idx + (size_t)npe * e, *local = &corners[(size_t)4 * i];
    double x[4][3];
    for (int k = 0; k < n; k++) zub_CapVertex(obj, ver[local[k]], x[k]);
    // Turned towards the positive side of the plane, as the marched faces are.
    const double s = zub_CapTurn(x[0], x[1], x[2], scaled);
    static const int kAlong[2][3] = {{0, 1, 2}, {0, 2, 3}}, kAgainst[2][3] = {{0, 2, 1}, {0, 3, 2}};
    for (int h = 0; h < n - 2; h++) {
      t++;
      for (int k = 0; k < 3; k++) {
        const int q = (s < 0 ? kAgainst : kAlong)[h][k];
        memcpy(crd + (3 * (size_t)t + k) * 3, x[q], 3 * sizeof(double));
        memcpy(wgt + (3 * (size_t)t + k) * 4, ref[local[q]], 4 * sizeof(double));
      }
      par[3 * (size_t)t] = typ;
      par[3 * (size_t)t + 1] = e;
      par[3 * (size_t)t + 2] = refs ? refs[e] : 0;
    }
  }
  *nbrTri = t;
  *crdTri = crd;
  *wgtTri = wgt;
  *parTri = par;
  return 0;
}
