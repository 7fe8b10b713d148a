// Curved capping of degree-2 tetrahedra: the corners are the crossings of the plane with the
// curved edges (by bisection of the Bezier edge curves), and each mid-side node is the crossing
// of the plane with a curve drawn on the curved face between the face's two corner crossings.
// A corner vertex on the plane (within the sections' on-level tolerance) is the crossing of
// its cut edges itself, the same point for every element around it: bisection would put a
// crossing a rounding error away on each edge and leave slivers and folded faces there.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/cut_select.h"
#include "meshlib/meshlib.h"

namespace {

// Element edge opposite the face's e-th vertex, for the faces of zub_GetEntityFaces.
const int kFaceEdge[4][3] = {{5, 4, 1}, {2, 3, 5}, {0, 4, 3}, {2, 1, 0}};

double dist2(const double *p, const double *q) {
  double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  return dx * dx + dy * dy + dz * dz;
}

// Control points of a degree-2 edge in edge node order (end a, end b, middle): the middle one
// makes the curve pass through the middle node at parameter 1/2.
void edgeControls(const zub_object *obj, const int *row, double ctrl[3][3]) {
  double xa[3], xb[3], xm[3];
  zub_CapVertex(obj, row[0], xa);
  zub_CapVertex(obj, row[1], xb);
  zub_CapVertex(obj, row[2], xm);
  for (int c = 0; c < 3; c++) {
    ctrl[0][c] = xa[c];
    ctrl[1][c] = xb[c];
    ctrl[2][c] = (4 * xm[c] - xa[c] - xb[c]) / 2;
  }
}

struct FaceCut {
  int cut;
  double A[3], B[3], P[3];
};

// The crossings of one element's edges with the plane.
struct EdgeCutter {
  zub_object *obj;
  const double *plane;
  ZubInt_Status *status;
  double onLevel;   // |value| up to this: the vertex lies on the plane
  int corner[4];    // the element's vertices
  int side[4];      // 1 above the plane, 0 on it, -1 below (a value that is not a number too)
  // The side on-plane corners take: below, as the selection takes a value of exactly 0; above
  // when three corners lie on the plane all above 0. A face on the plane then comes from the
  // element below it, as the selection leaves the element above out when it is cut nowhere
  // else: one of the two elements on either side of such a face always gives it.
  int onSide;

  void setElement(const int *nodes) {
    int nOn = 0, above = 0;
    for (int k = 0; k < 4; k++) {
      corner[k] = nodes[k];
      double x[3];
      zub_CapVertex(obj, corner[k], x);
      const double f = zub_CutPlaneValue(plane, x);
      side[k] = f > onLevel ? 1 : (f >= -onLevel ? 0 : -1);
      if (side[k] == 0) {
        nOn++;
        above += f > 0;
      }
    }
    onSide = nOn == 3 && above == 3 ? 1 : -1;
  }
  int sideOf(int v) const {
    for (int k = 0; k < 4; k++)
      if (corner[k] == v) return side[k];
    return -1;
  }
  // Crossing of edge row (end a, end b, middle node) as zub_Cappingcurve gives it: count, point
  // and parameter from end a. An end on the plane is the crossing when the other end lies on
  // the other side of it, and the edge has no other.
  void cut(const int *row, const double ctrl[3][3], int *count, double *pt, double *t) const {
    const int sa = sideOf(row[0]), sb = sideOf(row[1]);
    if (sa != 0 && sb != 0) {
      zub_Cappingcurve(obj, plane, 2, &ctrl[0][0], count, pt, t, status);
      return;
    }
    *count = 0;
    if ((sa == 0 ? onSide : sa) == (sb == 0 ? onSide : sb)) return;
    *count = 1;
    zub_CapVertex(obj, sa == 0 ? row[0] : row[1], pt);
    *t = sa == 0 ? 0 : 1;
  }
  bool onPlane(const int *row) const { return sideOf(row[0]) == 0 && sideOf(row[1]) == 0; }
};

void printPoint(const char *label, const double *p) { printf("%s %.17g %.17g %.17g \n", label, p[0], p[1], p[2]); }

// Crossings of the plane with one curved face: its two end points and its mid point.
void cutFace(const EdgeCutter &cutter, const int (*edges)[5], int f, const int *faceNodes, FaceCut *out) {
  zub_object *obj = cutter.obj;
  const double *plane = cutter.plane;
  ZubInt_Status *status = cutter.status;
  out->cut = 0;
  double cutCtrl[2][3][3], cutT[2], uncut[3][3] = {}, V[3] = {};
  int nInt = 0, haveV = 0;
  bool uncutOnPlane = false;
  for (int e = 0; e < 3; e++) {
    double ctrl[3][3];
    edgeControls(obj, edges[kFaceEdge[f][e]], ctrl);
    int count = 0;
    double pt[3], t = 0;
    cutter.cut(edges[kFaceEdge[f][e]], ctrl, &count, pt, &t);
    if (count == 1) {
      if (nInt < 2) {
        memcpy(nInt == 0 ? out->A : out->B, pt, sizeof pt);
        memcpy(cutCtrl[nInt], ctrl, sizeof ctrl);
        cutT[nInt] = t;
      }
      nInt++;
    } else if (count == 0 || count == 2) {
      zub_CapVertex(obj, faceNodes[e], V);
      memcpy(uncut, ctrl, sizeof ctrl);
      uncutOnPlane = cutter.onPlane(edges[kFaceEdge[f][e]]);
      haveV = 1;
    } else {
      printf("What should we do in this case ? \n");
    }
  }
  // Two crossings, one uncut edge; a face touched at one point only counts as uncut.
  if (nInt != 2 || !haveV || dist2(out->A, out->B) < 1e-28) return;
  out->cut = 1;
  for (int k = 0; k < 2; k++) {
    if (dist2(cutCtrl[k][1], V) < 1e-10) {
      double tmp[3];
      memcpy(tmp, cutCtrl[k][0], sizeof tmp);
      memcpy(cutCtrl[k][0], cutCtrl[k][1], sizeof tmp);
      memcpy(cutCtrl[k][1], tmp, sizeof tmp);
      cutT[k] = 1 - cutT[k];
    } else if (!(dist2(cutCtrl[k][0], V) < 1e-10)) {
      printf("should have found one... \n");
      printf("nIntEnt = %d \n", nInt);
      printf("iEdg = %d \n", k);
      printf(" \n");
      printPoint("Pl[0][0]", cutCtrl[0][0]);
      printPoint("Pl[0][1]", cutCtrl[0][1]);
      printPoint("Pl[0][2]", cutCtrl[0][2]);
      printf(" \n");
      printPoint("Pl[iEdg][0]", cutCtrl[k][0]);
      printPoint("Pl[iEdg][1]", cutCtrl[k][1]);
      printPoint("N[1]", V);
      exit(1);
    }
  }
  const double *Fa = cutCtrl[0][1];
  if (dist2(uncut[1], Fa) < 1e-10) {
    double tmp[3];
    memcpy(tmp, uncut[0], sizeof tmp);
    memcpy(uncut[0], uncut[1], sizeof tmp);
    memcpy(uncut[1], tmp, sizeof tmp);
  } else if (!(dist2(uncut[0], Fa) < 1e-10)) {
    printf("inter should have found 1...\n");
    exit(1);
  }
  // The image on the face of the parameter segment from V through the midpoint of the chord
  // A-B: a quadratic curve from the opposite side (end 0) to V (end 1).
  const double *Fb = cutCtrl[1][1], *Ma = cutCtrl[0][2], *Mb = cutCtrl[1][2], *Mc = uncut[2];
  double w = cutT[1] / cutT[0];
  int count = 0;
  if (std::isfinite(w)) {
    double mid[3][3];
    for (int c = 0; c < 3; c++) {
      mid[0][c] = (Fa[c] + w * w * Fb[c] + 2 * w * Mc[c]) / ((1 + w) * (1 + w));
      mid[1][c] = V[c];
      mid[2][c] = (Ma[c] + w * Mb[c]) / (1 + w);
    }
    double t = 0;
    if (uncutOnPlane) {
      // The face meets the plane along its edge on the plane: both crossings are that edge's
      // ends (w = 1) and the mid point is the edge's middle, where the mid curve starts.
      memcpy(out->P, mid[0], sizeof out->P);
      count = 1;
    } else {
      zub_Cappingcurve(obj, plane, 2, &mid[0][0], &count, out->P, &t, status);
    }
  }
  // A crossing at V itself (t_a = 0) or a mid curve the plane misses: the chord's midpoint.
  if (count != 1)
    for (int c = 0; c < 3; c++) out->P[c] = 0.5 * (out->A[c] + out->B[c]);
}

}  // namespace

int zub_Cappingcurve(zub_object *obj, const double *plane, int d, const double *ctrl, int *count, double *point,
                     double *param, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status || !plane || !ctrl) return 2;
  if (d < 1 || d > 10) {
    printf(" ERROR : in zub_EvaluateInterEdge case %d not considered \n", d);
    exit(1);
  }
  // Edge node order (end a, end b, inner nodes from a) to lattice order from a to b.
  double lat[33];
  for (int i = 0; i <= d; i++) {
    int p = posEdg(d, i);
    int node = p == 0 ? 0 : (p == d ? 1 : p + 1);
    for (int c = 0; c < 3; c++) lat[3 * i + c] = ctrl[3 * node + c];
  }
  *count = 0;
  double *pt = nullptr;
  double prm[3] = {0, 1, 0};
  int rc = zub_EvaluateInterEdge(lat, d, plane, count, &pt, prm);
  if (*count > 0 && pt)
    for (int c = 0; c < 3; c++) point[c] = pt[c];
  free(pt);
  *param = prm[0] + prm[2] * (prm[1] - prm[0]);
  return rc;
}

int zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(zub_object *obj, const double *plane, int typ, int nbrCutEnt,
                                                    const int *lstCutEnt, int *nbrCutTriFac, double **crdCutTriFac,
                                                    double **wgtCutTriFac, int **parCutTriFac, int *nbrCutQuaFac,
                                                    double **crdCutQuaFac, double **wgtCutQuaFac,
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
  // The face construction knows the 10-node tetrahedron only.
  if (typ != 15) {
    setStatusMessage(status, "Curved capping is defined for degree-2 tetrahedra only, not type %d\n", typ);
    return 2;
  }
  int nbrEnt = 0, npe = 0;
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, status);
  int *refs = zub_GetReferenceArray(obj, typ, status);
  EdgeCutter cutter = {obj, plane, status, 0, {}, {}, -1};
  cutter.onLevel = zub_CutOnLevelTolerance(obj, sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]));

  // Classification: how many distinct edge crossings each element has.
  int *kept = (int *)calloc(nbrCutEnt > 0 ? nbrCutEnt : 1, sizeof(int));
  if (!kept) {
    setStatusMessage(status, "Not enough memory for %d cut elements\n", nbrCutEnt);
    return 2;
  }
  int nTri = 0, nQua = 0;
  for (int i = 0; i < nbrCutEnt; i++) {
    int e = lstCutEnt[i], nbrEdg = 0, edges[12][5];
    if (zub_GetEntityEdges(obj, e, typ, &nbrEdg, edges, status) != 0) continue;
    if (checkValidity(npe, nbrVer, idx + (size_t)npe * e) != 1) continue;  // reads would leave the mesh
    cutter.setElement(idx + (size_t)npe * e);
    double pts[6][3];
    int n = 0;
    for (int k = 0; k < nbrEdg; k++) {
      double ctrl[3][3], pt[3], t;
      int count = 0;
      edgeControls(obj, edges[k], ctrl);
      cutter.cut(edges[k], ctrl, &count, pt, &t);
      if (count != 1) continue;
      int seen = 0;
      for (int j = 0; j < n; j++)
        if (dist2(pts[j], pt) < 1e-28) seen = 1;
      if (!seen) memcpy(pts[n++], pt, sizeof pt);
    }
    kept[i] = n;
    if (n == 3) nTri++;
    if (n == 4) nQua++;
  }

  double *crdTri = (double *)calloc(((size_t)nTri + 1) * 6 * 3, sizeof(double));
  double *wgtTri = (double *)calloc(((size_t)nTri + 1) * 6 * 4, sizeof(double));
  int *parTri = (int *)calloc(((size_t)nTri + 1) * 3, sizeof(int));
  double *crdQua = (double *)calloc(((size_t)nQua + 1) * 9 * 3, sizeof(double));
  double *wgtQua = (double *)calloc(((size_t)nQua + 1) * 9 * 4, sizeof(double));
  int *parQua = (int *)calloc(((size_t)nQua + 1) * 3, sizeof(int));
  if (!crdTri || !wgtTri || !parTri || !crdQua || !wgtQua || !parQua) {
    free(crdTri); free(wgtTri); free(parTri); free(crdQua); free(wgtQua); free(parQua); free(kept);
    setStatusMessage(status, "Not enough memory for the curved capping\n");
    return 2;
  }

  int rowTri = 0, rowQua = 0;
  for (int i = 0; i < nbrCutEnt; i++) {
    if (kept[i] != 3 && kept[i] != 4) continue;
    int e = lstCutEnt[i], nbrEdg = 0, edges[12][5], nbrFac = 0, nbrNodFac[8], faces[6][25];
    zub_GetEntityEdges(obj, e, typ, &nbrEdg, edges, status);
    zub_GetEntityFaces(obj, e, typ, &nbrFac, nbrNodFac, faces, status);
    cutter.setElement(idx + (size_t)npe * e);
    FaceCut fc[4];
    for (int f = 0; f < 4; f++) cutFace(cutter, edges, f, faces[f], &fc[f]);

    int nCorner = kept[i];
    double nodes[9][3];
    int start = (nCorner == 3 && !fc[0].cut) ? 1 : 0;
    memcpy(nodes[0], fc[start].A, sizeof nodes[0]);
    memcpy(nodes[1], fc[start].B, sizeof nodes[1]);
    memcpy(nodes[nCorner], fc[start].P, sizeof nodes[0]);
    int found = fc[start].cut ? 2 : 0, last = start, steps = 0;
    for (int step = 0; step < nCorner - 1 && found; step++) {
      const double *cur = nodes[found - 1];
      int g = -1, otherIsB = 0;
      for (int h = 0; h < 4 && g < 0; h++) {
        if (h == last || !fc[h].cut) continue;
        if (dist2(fc[h].A, cur) < 1e-10) {
          g = h;
          otherIsB = 1;
        } else if (dist2(fc[h].B, cur) < 1e-10) {
          g = h;
        }
      }
      if (g < 0) break;
      memcpy(nodes[nCorner + step + 1], fc[g].P, sizeof nodes[0]);
      if (step < nCorner - 2) memcpy(nodes[found++], otherIsB ? fc[g].B : fc[g].A, sizeof nodes[0]);
      last = g;
      steps++;
    }
    if (found != nCorner || steps != nCorner - 1) {
      printf("nFac = %d should be equal to %d !\n", found, nCorner);
      exit(1);
    }
    int ref = refs ? refs[e] : 0;
    if (nCorner == 3) {
      rowTri++;
      memcpy(crdTri + 18 * (size_t)rowTri, nodes, 18 * sizeof(double));
      parTri[3 * rowTri] = typ;
      parTri[3 * rowTri + 1] = e;
      parTri[3 * rowTri + 2] = ref;
    } else {
      for (int c = 0; c < 3; c++) {
        double s = 0;
        for (int k = 0; k < 8; k++) s += nodes[k][c];
        nodes[8][c] = 0.125 * s;
      }
      rowQua++;
      memcpy(crdQua + 27 * (size_t)rowQua, nodes, 27 * sizeof(double));
      parQua[3 * rowQua] = typ;
      parQua[3 * rowQua + 1] = e;
      parQua[3 * rowQua + 2] = ref;
    }
  }
  free(kept);
  *nbrCutTriFac = rowTri;
  *nbrCutQuaFac = rowQua;
  *crdCutTriFac = crdTri;
  *wgtCutTriFac = wgtTri;
  *parCutTriFac = parTri;
  *crdCutQuaFac = crdQua;
  *wgtCutQuaFac = wgtQua;
  *parCutQuaFac = parQua;
  return 0;
}
