// Earlier capping of degree-1 elements: per cut element one polygon through the crossings of
// the plane with its edges, the polygons sorted by their number of points (3 to 6).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "meshlib/cut_select.h"

namespace {

// Every kind is read as an eight-corner element (a tetrahedron with four): a prism repeats
// its vertices 2 and 5, a pyramid its apex. Rows: tetrahedron, prism, pyramid, hexahedron.
struct CapKind {
  int typ;
  int corners;
  int vertexOfCorner[8];
};
const CapKind kCapKinds[4] = {
    {8, 4, {0, 1, 2, 3, 0, 0, 0, 0}},
    {10, 8, {0, 1, 2, 2, 3, 4, 5, 5}},
    {9, 8, {0, 1, 2, 3, 4, 4, 4, 4}},
    {11, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
};
const int kTetEdges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const int kHexEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

struct Crossing {
  double x[3];
  double angle;
};

}  // namespace

int zub_CappingByTyp(zub_object *obj, double *plane, int typ, int *nbrPoint, double **CrdInt, int **nbrCapElt,
                     int ***lstCapElt, ZubInt_Status *status) {
  if (!status) return 2;
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!CrdInt) {
    setStatusMessage(status, "NULL (CrdInt)       parameter on input\n");
    return 2;
  }
  if (!nbrCapElt) {
    setStatusMessage(status, "NULL (nbrCapElt)    parameter on input\n");
    return 2;
  }
  if (!lstCapElt) {
    setStatusMessage(status, "NULL (lstCapElt)    parameter on input\n");
    return 2;
  }
  if (!plane || !nbrPoint) {
    setStatusMessage(status, "NULL (plane)        parameter on input\n");
    return 2;
  }
  for (int k = 0; k < 4; k++)
    if (!nbrCapElt[k] || !lstCapElt[k]) {
      setStatusMessage(status, "NULL (nbrCapElt)    parameter on input\n");
      return 2;
    }
  if (zub_MshTyp2Deg(typ) != 1) {
    printf("capping only done for degree 1 elements\n");
    return 0;
  }
  const CapKind *kind = nullptr;
  for (const CapKind &k : kCapKinds)
    if (k.typ == typ) kind = &k;
  if (!kind) {
    setStatusMessage(status, "error with input Typ for capping\n");
    return 2;
  }
  *nbrPoint = 0;
  *CrdInt = nullptr;
  for (int k = 0; k < 4; k++) {
    *nbrCapElt[k] = 0;
    *lstCapElt[k] = nullptr;
  }
  int nbrEnt = 0, nbrVer = 0, npe = 0;
  zub_GetNumberOfEntities(obj, typ, &nbrEnt, status);
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  if (nbrEnt <= 0 || nbrVer <= 0) return 0;
  ZubInt_Status local;
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, &local);
  double *F = (double *)malloc(sizeof(double) * ((size_t)nbrVer + 1));
  if (!idx || !F) {
    free(F);
    if (idx) setStatusMessage(status, "Not enough memory for the plane values of the capping\n");
    return idx ? 2 : 0;
  }
  F[0] = 0;
  double x[3] = {0, 0, 0};
  for (int i = 1; i <= nbrVer; i++) F[i] = zub_CutVertex(obj, i, x) ? zub_CutPlaneValue(plane, x) : 0;

  // Class of element e: k = (corners on the smaller side) - 1, -1 when not cut or skipped.
  auto classOf = [&](int e) {
    const int *nod = &idx[(size_t)npe * e];
    for (int m = 0; m < npe; m++)
      if (nod[m] < 0 || nod[m] > nbrVer) return -1;
    int pos = 0, neg = 0;
    for (int m = 0; m < kind->corners; m++) (F[nod[kind->vertexOfCorner[m]]] > 0 ? pos : neg)++;
    if (!pos || !neg) return -1;
    int k = std::min(pos, neg) - 1;
    // A prism whose vertices 2 and 5 lie apart has each of them counted twice.
    if (typ == 10 && F[nod[2]] * F[nod[5]] < 0) k = std::min(pos, neg) - 2;
    return k >= 0 && k <= 3 ? k : -1;
  };

  int points = 0;
  for (int e = 1; e <= nbrEnt; e++) {
    const int k = classOf(e);
    if (k < 0) continue;
    (*nbrCapElt[k])++;
    points += k + 3;
  }
  if (!points) {
    free(F);
    return 0;
  }
  printf("Need to check malloc lstCapElt \n");
  bool ok = true;
  for (int k = 0; k < 4; k++) {
    *lstCapElt[k] = (int *)malloc(sizeof(int) * (size_t)(*nbrCapElt[k] > 0 ? *nbrCapElt[k] * (k + 3) : 1));
    ok = ok && *lstCapElt[k];
  }
  *CrdInt = (double *)malloc(sizeof(double) * 3 * (size_t)points);
  if (!ok || !*CrdInt) {
    for (int k = 0; k < 4; k++) {
      free(*lstCapElt[k]);
      *lstCapElt[k] = nullptr;
      *nbrCapElt[k] = 0;
    }
    free(*CrdInt);
    *CrdInt = nullptr;
    free(F);
    setStatusMessage(status, "Not enough memory for the capping polygons\n");
    return 2;
  }

  // A frame (u, v) of the plane, to order the crossings of one element by angle round their
  // centre: the section of a convex element is convex, so the angle order goes round it.
  const double n[3] = {plane[0], plane[1], plane[2]};
  int a = 0;
  for (int c = 1; c < 3; c++)
    if (std::fabs(n[c]) < std::fabs(n[a])) a = c;
  double w[3] = {0, 0, 0};
  w[a] = 1;
  const double u[3] = {n[1] * w[2] - n[2] * w[1], n[2] * w[0] - n[0] * w[2], n[0] * w[1] - n[1] * w[0]};
  const double v[3] = {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};

  int filled[4] = {0, 0, 0, 0};
  for (int e = 1; e <= nbrEnt; e++) {
    const int k = classOf(e);
    if (k < 0) continue;
    const int *nod = &idx[(size_t)npe * e];
    const int nbrEdg = kind->corners == 4 ? 6 : 12;
    const int(*edges)[2] = kind->corners == 4 ? kTetEdges : kHexEdges;
    // One crossing per distinct cut edge of the real element (repeated corners give edges of
    // zero length or the same edge twice).
    Crossing cross[12];
    int pairs[12][2];
    int m = 0, seen = 0;
    for (int j = 0; j < nbrEdg; j++) {
      const int va = nod[kind->vertexOfCorner[edges[j][0]]], vb = nod[kind->vertexOfCorner[edges[j][1]]];
      if (!(F[va] * F[vb] < 0)) continue;
      bool dup = false;
      for (int q = 0; q < seen; q++)
        dup = dup || (pairs[q][0] == std::min(va, vb) && pairs[q][1] == std::max(va, vb));
      if (dup) continue;
      pairs[seen][0] = std::min(va, vb);
      pairs[seen][1] = std::max(va, vb);
      seen++;
      const double diff = F[vb] - F[va];
      const float t = std::fabs(diff) > 0 ? (float)std::fabs(F[va] / diff) : 0.0f;
      double xa[3] = {0, 0, 0}, xb[3] = {0, 0, 0};
      zub_CutVertex(obj, va, xa);
      zub_CutVertex(obj, vb, xb);
      for (int c = 0; c < 3; c++) cross[m].x[c] = xa[c] + (double)t * (xb[c] - xa[c]);
      m++;
    }
    double g[3] = {0, 0, 0};
    for (int q = 0; q < m; q++)
      for (int c = 0; c < 3; c++) g[c] += cross[q].x[c] / m;
    for (int q = 0; q < m; q++) {
      double du = 0, dv = 0;
      for (int c = 0; c < 3; c++) {
        du += (cross[q].x[c] - g[c]) * u[c];
        dv += (cross[q].x[c] - g[c]) * v[c];
      }
      cross[q].angle = std::atan2(dv, du);
    }
    std::stable_sort(cross, cross + m, [](const Crossing &p, const Crossing &q) { return p.angle < q.angle; });
    // The class fixes k + 3 points. Sections with other counts (two opposite corners of a
    // hexahedron, a pyramid cut at its apex, a hexahedron cut between parallel faces) keep
    // their first k + 3 crossings or repeat the last one.
    int *poly = &(*lstCapElt[k])[(size_t)filled[k] * (k + 3)];
    for (int q = 0; q < k + 3; q++) {
      const Crossing &p = cross[q < m ? q : (m > 0 ? m - 1 : 0)];
      for (int c = 0; c < 3; c++) (*CrdInt)[3 * (size_t)*nbrPoint + c] = m > 0 ? p.x[c] : 0;
      poly[q] = (*nbrPoint)++;
      printf("Need to check lstCapElt \n");
    }
    filled[k]++;
  }
  free(F);
  return 0;
}
