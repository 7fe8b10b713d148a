// Curved capping of degree-2 tetrahedra: the corners are the crossings of the plane with the
// curved edges (by bisection of the Bezier edge curves), and each mid-side node is the crossing
// of the plane with a curve drawn on the curved face between the face's two corner crossings.
//
// Neighbouring elements must give their common sides the same numbers to the last bit, or the
// cap cracks between them; two computations of one crossing in two edge directions, or of one
// face's curve from its two sides, differ by rounding, and near a vertex by far more (the
// bisection stops on a polygon estimate and the face curve's parameter ratio loses its digits
// there). So nothing is computed per element: the crossing of a mesh edge is found once, from
// its lower-numbered end, and kept for every element around the edge; the cut curve of a face
// is built in the order of its vertices' numbers, so both elements on it build the same one;
// and the faces' curves are chained into the element's section by the identity of their end
// points (the edge, or the vertex on the plane, that gives them), never by their distance,
// which cannot tell the corners of a section smaller than its tolerance apart.
//
// A corner vertex on the plane is the crossing of its cut edges itself, the same point for
// every element around it: bisection would put a crossing a rounding error away on each edge
// and leave slivers and folded faces there. "On the plane" is wider here than in the sections
// written to files (see zub_WindowCappingOnLevelOfBox): this cap is only drawn, in single
// precision.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "meshlib/cut_select.h"
#include "meshlib/meshlib.h"

namespace {

// The degree-2 tetrahedron: edge k joins local vertices kEdgeEnds[k] through node 4 + k; face f
// has the vertices kFaceVertex[f] (as zub_GetEntityFaces gives them), and its e-th edge
// kFaceEdge[f][e] is the element edge opposite its e-th vertex.
const int kEdgeEnds[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
const int kFaceVertex[4][3] = {{1, 2, 3}, {3, 2, 0}, {3, 0, 1}, {1, 0, 2}};
const int kFaceEdge[4][3] = {{5, 4, 1}, {2, 3, 5}, {0, 4, 3}, {2, 1, 0}};

// Control points of the degree-2 edge from vertex a to vertex b through node m (end a, end b,
// middle): the middle one makes the curve pass through m at parameter 1/2.
void edgeControls(const zub_object *obj, int a, int b, int m, double ctrl[3][3]) {
  double xa[3], xb[3], xm[3];
  zub_CapVertex(obj, a, xa);
  zub_CapVertex(obj, b, xb);
  zub_CapVertex(obj, m, xm);
  for (int c = 0; c < 3; c++) {
    ctrl[0][c] = xa[c];
    ctrl[1][c] = xb[c];
    ctrl[2][c] = (4 * xm[c] - xa[c] - xb[c]) / 2;
  }
}

// The crossing of one mesh edge with the plane, found from its lower-numbered end.
struct EdgeCut {
  int count;     // as zub_Cappingcurve counts them; 1: the edge is cut
  double pt[3];  // the crossing when cut
  double t;      // its parameter from the lower-numbered end
};

// One edge of an element as the element sees it.
struct Crossing {
  int lo, hi, mid;   // end vertices, lo < hi (by number), and middle node
  int count;         // 1 when cut
  int id;            // the corner it gives: k + 1 for the crossing of edge record k, -v for vertex v
  double t;          // its parameter from lo
};

struct FaceCut {
  int cut;
  int idA, idB;  // the corners at its ends
  double A[3], B[3], P[3];
};

struct Capper {
  zub_object *obj;
  const double *plane;
  ZubInt_Status *status;
  double onLevel;  // |value| up to this: the vertex lies on the plane
  uti_HybridHashTable *table;
  std::vector<EdgeCut> cuts;  // by record number, in the order the edges are met

  // Per element: its vertices and their sides, 1 above the plane, 0 on it, -1 below (a value
  // that is not a number too), and its nodes' coordinates.
  int corner[4];
  int side[4];
  double vertex[4][3];
  // The side on-plane corners take: below, as the selection takes a value of exactly 0; above
  // when three corners lie on the plane all above 0. A face on the plane then comes from the
  // element below it, as the selection leaves the element above out when it is cut nowhere
  // else: one of the two elements on either side of such a face always gives it.
  int onSide;
  Crossing edge[6];

  void setElement(const int *nodes) {
    int nOn = 0, above = 0;
    for (int k = 0; k < 4; k++) {
      corner[k] = nodes[k];
      zub_CapVertex(obj, corner[k], vertex[k]);
      const double f = zub_CutPlaneValue(plane, vertex[k]);
      side[k] = f > onLevel ? 1 : (f >= -onLevel ? 0 : -1);
      if (side[k] == 0) {
        nOn++;
        above += f > 0;
      }
    }
    onSide = nOn == 3 && above == 3 ? 1 : -1;
    for (int k = 0; k < 6; k++) setEdge(kEdgeEnds[k][0], kEdgeEnds[k][1], nodes[4 + k], &edge[k]);
  }

  // The crossing of the edge between local vertices i and j through node m. An end on the
  // plane is the crossing when the other end lies on the other side of it, and the edge has no
  // other; an edge with both ends off the plane takes its shared crossing.
  void setEdge(int i, int j, int m, Crossing *x) {
    if (corner[j] < corner[i]) {
      const int s = i;
      i = j;
      j = s;
    }
    x->lo = corner[i];
    x->hi = corner[j];
    x->mid = m;
    if (side[i] != 0 && side[j] != 0) {
      const int r = record(x->lo, x->hi, m);
      if (r < 0) {
        x->count = 0;
        return;
      }
      const EdgeCut &c = cuts[r];
      x->count = c.count;
      x->id = r + 1;
      x->t = c.t;
      return;
    }
    const int si = side[i] == 0 ? onSide : side[i], sj = side[j] == 0 ? onSide : side[j];
    x->count = si == sj ? 0 : 1;
    const int on = side[i] == 0 ? i : j;
    x->id = -corner[on];
    x->t = on == i ? 0 : 1;
  }

  // Coordinates of the corner an edge gives (records are looked up at use: the record list
  // grows, and moves, while elements are classified).
  const double *pointOf(const Crossing &x) const {
    if (x.id > 0) return cuts[x.id - 1].pt;
    int k = 0;
    while (k < 3 && corner[k] != -x.id) k++;
    return vertex[k];
  }

  // The record of edge (lo, hi) through m, its crossing found when the edge is new; -1 when
  // there is no memory for it.
  int record(int lo, int hi, int m) {
    int key[4] = {lo, hi, m, 0};
    if (uti_HybridHashNode *node = uti_HybridHashTabFind(table, 0, 3, key)) return node->key[3];
    EdgeCut c = {0, {0, 0, 0}, 0};
    double ctrl[3][3];
    edgeControls(obj, lo, hi, m, ctrl);
    zub_Cappingcurve(obj, plane, 2, &ctrl[0][0], &c.count, c.pt, &c.t, status);
    key[3] = (int)cuts.size();
    try {
      cuts.push_back(c);
    } catch (const std::bad_alloc &) {
      return -1;
    }
    uti_AddHybridHashTab(table, 0, 4, 3, key);
    return key[3];
  }

  bool onPlane(const Crossing &x) const {
    int n = 0;
    for (int k = 0; k < 4; k++) n += side[k] == 0 && (corner[k] == x.lo || corner[k] == x.hi);
    return n == 2;
  }

  void cutFace(int f, FaceCut *out) const;
};

// Crossings of the plane with one curved face of the element: its two end points and its mid
// point. Everything is taken in the order of the face's vertex numbers, so that the element on
// the other side of the face, which numbers its corners and edges otherwise, computes the same.
void Capper::cutFace(int f, FaceCut *out) const {
  out->cut = 0;
  // The face's vertex V shared by its two cut edges, opposite its one uncut edge.
  int nCut = 0, uncut = -1;
  for (int e = 0; e < 3; e++) {
    const int count = edge[kFaceEdge[f][e]].count;
    if (count == 1)
      nCut++;
    else if (count == 0 || count == 2)
      uncut = e;
    else
      printf("What should we do in this case ? \n");
  }
  if (nCut != 2 || uncut < 0) return;
  const int V = corner[kFaceVertex[f][uncut]];
  // The cut edges to the face's two other vertices, a to the lower-numbered one.
  const Crossing *cutEdge[2];
  {
    const int j = (uncut + 1) % 3, k = (uncut + 2) % 3;
    // The edge opposite the face's j-th vertex joins V and its k-th vertex.
    const Crossing *toK = &edge[kFaceEdge[f][j]], *toJ = &edge[kFaceEdge[f][k]];
    const bool kFirst = corner[kFaceVertex[f][k]] < corner[kFaceVertex[f][j]];
    cutEdge[0] = kFirst ? toK : toJ;
    cutEdge[1] = kFirst ? toJ : toK;
  }
  const Crossing &a = *cutEdge[0], &b = *cutEdge[1], &c = edge[kFaceEdge[f][uncut]];
  // A face touched at one point only counts as uncut.
  if (a.id == b.id) return;
  out->cut = 1;
  out->idA = a.id;
  out->idB = b.id;
  memcpy(out->A, pointOf(a), sizeof out->A);
  memcpy(out->B, pointOf(b), sizeof out->B);
  // The cut edges from V: far ends F_a and F_b, middle controls M_a and M_b, parameters from
  // V; the uncut edge from F_a to F_b (its lower end first), middle control M_c.
  double ca[3][3], cb[3][3], cc[3][3];
  edgeControls(obj, a.lo, a.hi, a.mid, ca);
  edgeControls(obj, b.lo, b.hi, b.mid, cb);
  edgeControls(obj, c.lo, c.hi, c.mid, cc);
  const double *Fa = ca[a.lo == V ? 1 : 0], *Fb = cb[b.lo == V ? 1 : 0];
  const double ta = a.lo == V ? a.t : 1 - a.t, tb = b.lo == V ? b.t : 1 - b.t;
  const double *Ma = ca[2], *Mb = cb[2], *Mc = cc[2];
  double Vx[3];
  zub_CapVertex(obj, V, Vx);
  // The image on the face of the parameter segment from V through the midpoint of the chord
  // A-B: a quadratic curve from the opposite side (end 0) to V (end 1).
  const double w = tb / ta;
  int count = 0;
  if (std::isfinite(w)) {
    double mid[3][3];
    for (int k = 0; k < 3; k++) {
      mid[0][k] = (Fa[k] + w * w * Fb[k] + 2 * w * Mc[k]) / ((1 + w) * (1 + w));
      mid[1][k] = Vx[k];
      mid[2][k] = (Ma[k] + w * Mb[k]) / (1 + w);
    }
    double t = 0;
    if (onPlane(c)) {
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
    for (int k = 0; k < 3; k++) out->P[k] = 0.5 * (out->A[k] + out->B[k]);
}

}  // namespace

// |value| up to which a vertex lies on the plane of normal length `scale`: a millionth of the
// mesh's extent, far wider than the rule of the sections written to files
// (zub_CutOnLevelTolerance). The window draws this cap in single precision, centred on the mesh
// and divided by its extent, so a millionth of the extent is some sixteen steps of its rounding.
// A vertex that near the plane but taken off it leaves section sides a few such steps long:
// along them the curved faces' tangents vanish in rounding, their normals with them, and the cap
// shows dark slivers along every such layer of vertices. Users meet it without typing a number:
// the window keeps its plane in single precision, and its preset planes through the middle of
// the mesh's box lie a mesher's rounding off the symmetry layer there. On the plane, the vertex
// moves the cap by less than a thousandth of a pixel at any window size.
double zub_WindowCappingOnLevelOfBox(const double box[6], double scale) {
  const double extent = std::max({box[1] - box[0], box[3] - box[2], box[5] - box[4], 0.0});
  const double tol = 1e-6 * extent * scale;
  return std::isfinite(tol) ? tol : 0;
}

double zub_WindowCappingOnLevel(zub_object *obj, double scale) {
  ZubInt_Status local{};
  double box[6] = {0, 0, 0, 0, 0, 0};
  if (!obj || zub_ComputeMeshBoundingBoxVertices(obj, box, &local) != 0) return 0;
  return zub_WindowCappingOnLevelOfBox(box, scale);
}

int zub_GetCappingFacesDegree2ByTyp(zub_object *obj, const double *plane, int typ, int nbrFac, const int *lstElt,
                                    const int *lstFac, int *nbrTri, double **crdTri, double **wgtTri,
                                    int **parTri, ZubInt_Status *status) {
  if (zub_CapFacesCheckArguments("zub_GetCappingFacesDegree2ByTyp", obj, plane, nbrFac, lstElt, lstFac, nbrTri,
                                 crdTri, wgtTri, parTri, status))
    return 2;
  if (typ != 15) {
    setStatusMessage(status, "Curved capping is defined for degree-2 tetrahedra only, not type %d\n", typ);
    return 2;
  }
  int nbrVer = 0, nbrEnt = 0, npe = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  const int *idx = (const int *)zub_GetIndicesArray(obj, typ, &nbrEnt, &npe, status);
  const int *refs = zub_GetReferenceArray(obj, typ, status);
  double *crd = nullptr, *wgt = nullptr;
  int *par = nullptr;
  if (!zub_CapRowsAlloc((size_t)nbrFac, 6, nbrFac, &crd, &wgt, &par, status)) return 2;
  double scaled[4];
  zub_ScalePlane(plane, scaled);
  int t = 0;
  for (int i = 0; i < nbrFac; i++) {
    const int e = lstElt[i];
    if (!idx || npe < 10 || e < 1 || e > nbrEnt || checkValidity(10, nbrVer, idx + (size_t)npe * e) != 1) continue;
    // The face as a 6-node triangle: its corners, then the nodes of its sides 01, 12, 20.
    int list[121], n = 0;
    ZubInt_Status local{};
    if (zub_GetIthEntityTypLocalId(typ, lstFac[i], &n, list, &local) != 0 || n != 6) continue;
    const int *ver = idx + (size_t)npe * e;
    double x[6][3];
    for (int k = 0; k < 6; k++) zub_CapVertex(obj, ver[list[k]], x[k]);
    // Turned towards the positive side of the plane, as the flat caps are.
    const double s = zub_CapTurn(x[0], x[1], x[2], scaled);
    static const int kAlong[6] = {0, 1, 2, 3, 4, 5}, kAgainst[6] = {0, 2, 1, 5, 4, 3};
    t++;
    for (int k = 0; k < 6; k++) memcpy(crd + 18 * (size_t)t + 3 * k, x[(s < 0 ? kAgainst : kAlong)[k]], 3 * sizeof(double));
    par[3 * (size_t)t] = typ;
    par[3 * (size_t)t + 1] = e;
    par[3 * (size_t)t + 2] = refs ? refs[e] : 0;
  }
  *nbrTri = t;
  *crdTri = crd;
  *wgtTri = wgt;
  *parTri = par;
  return 0;
}

int zub_Cappingcurve(zub_object *obj, const double *plane, int d, const double *ctrl, int *count, double *point,
                     double *param, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, "NULL (ZubObject)    parameter on input\n");
    return 2;
  }
  if (!status || !plane || !ctrl) return 2;
  if (d < 1 || d > 10) {
    // A library call never ends the program: the viewer holding the mesh may have edits to save.
    printf(" ERROR : in zub_EvaluateInterEdge case %d not considered \n", d);
    setStatusMessage(status, "zub_Cappingcurve: degree %d not considered\n", d);
    if (count) *count = 0;
    return 2;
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
  return zub_GetSurfaceMeshFromCappingDegree2VolumeOnLevel(obj, plane, typ, nbrCutEnt, lstCutEnt, nbrCutTriFac,
                                                           crdCutTriFac, wgtCutTriFac, parCutTriFac, nbrCutQuaFac,
                                                           crdCutQuaFac, wgtCutQuaFac, parCutQuaFac, status, -1);
}

int zub_GetSurfaceMeshFromCappingDegree2VolumeOnLevel(zub_object *obj, const double *plane, int typ, int nbrCutEnt,
                                                      const int *lstCutEnt, int *nbrCutTriFac, double **crdCutTriFac,
                                                      double **wgtCutTriFac, int **parCutTriFac, int *nbrCutQuaFac,
                                                      double **crdCutQuaFac, double **wgtCutQuaFac,
                                                      int **parCutQuaFac, ZubInt_Status *status, double onLevel) {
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
  if (!idx || npe < 10) return 0;
  // An element number or a node outside the mesh gives no face (the selections never list one).
  auto nodesOf = [&](int e) -> const int * {
    if (e < 1 || e > nbrEnt) return nullptr;
    const int *nodes = idx + (size_t)npe * e;
    return checkValidity(10, nbrVer, nodes) == 1 ? nodes : nullptr;
  };

  Capper cap;
  // Scaled by a power of two: the crossings keep their digits, and the normal's length, which
  // the tolerance takes, neither overflows nor vanishes whatever the coefficients.
  double scaled[4];
  zub_ScalePlane(plane, scaled);
  cap.obj = obj;
  cap.plane = scaled;
  cap.status = status;
  cap.onLevel = onLevel >= 0 ? onLevel
                             : zub_WindowCappingOnLevel(
                                   obj, sqrt(scaled[0] * scaled[0] + scaled[1] * scaled[1] + scaled[2] * scaled[2]));
  // Each cut element brings about one new edge in a tetrahedral mesh; the table grows past its
  // first pool on its own.
  cap.table = uti_NewHybridHashTable(2 * nbrCutEnt + 16, nbrCutEnt + 1000);
  int *kept = (int *)calloc(nbrCutEnt > 0 ? nbrCutEnt : 1, sizeof(int));
  if (!kept || !cap.table) {
    free(kept);
    uti_FreeHybridHashTable(cap.table);
    setStatusMessage(status, "Not enough memory for %d cut elements\n", nbrCutEnt);
    return 2;
  }

  // Classification: how many distinct corners (cut edges, or vertices on the plane) each
  // element has.
  int nTri = 0, nQua = 0;
  for (int i = 0; i < nbrCutEnt; i++) {
    const int *nodes = nodesOf(lstCutEnt[i]);
    if (!nodes) continue;
    cap.setElement(nodes);
    int ids[6], n = 0;
    for (const Crossing &x : cap.edge) {
      if (x.count != 1) continue;
      int seen = 0;
      for (int j = 0; j < n; j++) seen |= ids[j] == x.id;
      if (!seen) ids[n++] = x.id;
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
    uti_FreeHybridHashTable(cap.table);
    setStatusMessage(status, "Not enough memory for the curved capping\n");
    return 2;
  }

  int rowTri = 0, rowQua = 0;
  for (int i = 0; i < nbrCutEnt; i++) {
    if (kept[i] != 3 && kept[i] != 4) continue;
    const int e = lstCutEnt[i];
    cap.setElement(nodesOf(e));
    FaceCut fc[4];
    for (int f = 0; f < 4; f++) cap.cutFace(f, &fc[f]);

    // The section: from the first cut face on, each next face is the one (other than the last)
    // that starts or ends at the current corner.
    const int nCorner = kept[i];
    double nodes[9][3];
    int start = 0;
    while (start < 3 && !fc[start].cut) start++;
    memcpy(nodes[0], fc[start].A, sizeof nodes[0]);
    memcpy(nodes[1], fc[start].B, sizeof nodes[1]);
    memcpy(nodes[nCorner], fc[start].P, sizeof nodes[0]);
    int found = fc[start].cut ? 2 : 0, last = start, steps = 0, cur = fc[start].idB;
    for (int step = 0; step < nCorner - 1 && found; step++) {
      int g = -1, otherIsB = 0;
      for (int h = 0; h < 4 && g < 0; h++) {
        if (h == last || !fc[h].cut) continue;
        if (fc[h].idA == cur) {
          g = h;
          otherIsB = 1;
        } else if (fc[h].idB == cur) {
          g = h;
        }
      }
      if (g < 0) break;
      memcpy(nodes[nCorner + step + 1], fc[g].P, sizeof nodes[0]);
      cur = otherIsB ? fc[g].idB : fc[g].idA;
      if (step < nCorner - 2) memcpy(nodes[found++], otherIsB ? fc[g].B : fc[g].A, sizeof nodes[0]);
      last = g;
      steps++;
    }
    if (found != nCorner || steps != nCorner - 1) {
      // A section whose faces do not close is left out of the cap rather than ending the
      // program (and losing what the window holds).
      printf("nFac = %d should be equal to %d !\n", found, nCorner);
      continue;
    }
    int ref = refs ? refs[e] : 0;
    if (nCorner == 3) {
      rowTri++;
      memcpy(crdTri + 18 * (size_t)rowTri, nodes, 18 * sizeof(double));
      parTri[3 * rowTri] = typ;
      parTri[3 * rowTri + 1] = e;
      parTri[3 * rowTri + 2] = ref;
    } else {
      // The centre node where the serendipity quadrilateral of the eight others puts its
      // middle: half the mid-side nodes less a quarter of the corners. Along a curved wall, a
      // plane just off a layer of vertices cuts thin strips that bend by more than their
      // width; the plain mean of the eight nodes lies between the strip and its chords, off
      // the strip, and turns part of the quadrilateral over (drawn dark, as the cap's back).
      // This point lies midway across the strip for any bend; on a straight section it is
      // the mean all the same.
      for (int c = 0; c < 3; c++) {
        double corners = 0, sides = 0;
        for (int k = 0; k < 4; k++) corners += nodes[k][c], sides += nodes[4 + k][c];
        nodes[8][c] = 0.5 * sides - 0.25 * corners;
      }
      rowQua++;
      memcpy(crdQua + 27 * (size_t)rowQua, nodes, 27 * sizeof(double));
      parQua[3 * rowQua] = typ;
      parQua[3 * rowQua + 1] = e;
      parQua[3 * rowQua + 2] = ref;
    }
  }
  free(kept);
  uti_FreeHybridHashTable(cap.table);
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
