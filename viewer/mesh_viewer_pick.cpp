// Element and edge picking. A click on an element (or polygon, polyhedron, or face of a volume
// element) becomes the pick of the element's node whose window image lies nearest to the
// mouse, handed to the bottom bar as a vertex pick; or the pick of the element's edge whose
// projected line passes nearest, reported in one line and drawn as a custom edge of its
// degree. Points behind the eye have no window image and are never chosen.
#include <QVector4D>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kmf/kmf.h"
#include "viewer/mesh_viewer_private.h"
#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Short names of the draw kinds in the edge report, one trailing blank each.
const char* ZubDrawTyp2ShortStr(int kind) {
  // The numbers must match the draw kinds. They have gaps, 10 for instance, and a kind that isn't
  // listed is reported as Unknown.
  static const struct {
    int kind;
    const char* name;
  } kNames[] = {{0, "Vertex "},   {1, "Corner "},    {2, "Ridge "},   {3, "Edge "},
                {4, "EdgeP2 "},   {5, "EdgeP3 "},    {6, "NormalAtVertex "},
                {7, "Tri "},      {8, "TriP2 "},     {9, "TriP3 "},   {11, "Quad "},
                {12, "QuadQ2 "},  {13, "QuadQ3 "},   {14, "Tetra "},  {15, "TetraP2 "},
                {16, "TetraP3 "}, {17, "TetraP4 "},  {18, "Hexa "},   {19, "HexaQ2 "},
                {20, "HexaQ3 "},  {21, "HexaQ4 "},   {22, "Prism "},  {23, "PrismP2 "},
                {24, "PrismP3 "}, {25, "PrismP4 "},  {26, "Pyra "},   {27, "PyraP2 "},
                {28, "PyraP3 "},  {29, "PyraP4 "},   {34, "Patch "},  {36, "EdgeP4 "},
                {37, "TriP4 "},   {38, "QuadrQ4 "},  {83, "Polygon "}, {84, "Polyhedron "}};
  for (const auto& n : kNames)
    if (n.kind == kind) return n.name;
  return "Unknown ";
}

}  // namespace

// Turns a pick on a drawn face into the volume element behind it. Both outputs start at -1, so a
// lookup that leaves either untouched is caught and reported. The face number is obtained too, but
// not passed on.
bool zubPickedVolumeElement(ZubDrawObject* picked, int id, int* T, int* E) {
  int f = -1;
  *T = -1;
  *E = -1;
  picked->getVolumeTypAndId(id, T, E, &f);
  if (*T == -1 || *E == -1) {
    std::printf("error with a surface element deduced from volume\n");
    return false;
  }
  return true;
}

// Searches from the last list down, so if a reference occurs twice the higher index is returned.
// Missing lists or a null object give -1.
int zubPickedRefList(const ZubDrawObject* picked, const zub_RefList* lists, int nbrRef) {
  for (int r = nbrRef - 1; lists && picked && r >= 0; r--)
    if (lists[r].ref == picked->getRef()) return r;
  return -1;
}

namespace {

// The element a pick on a per-reference object names: the id-th valid element of the picked
// object's reference list, numbered as the draw lists number them. Returns the element number
// with its index array and stride, or -1 when the pick names nothing.
int pickedListElement(zub_object* obj, ZubDrawObject* picked, int T, int id, int nbrVer,
                      const int** idxOut, int* strideOut) {
  ZubInt_Status status = {};
  int n = 0, s = 0;
  const int* idx = (const int*)zub_GetIndicesArray(obj, T, &n, &s, &status);
  const int* refs = zub_GetReferenceArray(obj, T, &status);
  if (!idx || !refs || n <= 0) return -1;
  int nbrRef = 0;
  int* refValues = nullptr;
  // Record 0 of both arrays is unused, so the first and last elements are passed as pointers: with
  // 5 elements of 3 nodes these are idx + 3 and idx + 15.
  zub_RefList* lists = zub_GetListOfReferences(T, nbrVer, n, idx + s, idx + (size_t)s * n,
                                               refs + 1, refs + n, &nbrRef, &refValues, &status);
  const int sel = zubPickedRefList(picked, lists, nbrRef);
  // The pick id is a position counted from 0 among the valid elements, while the value found there
  // is the element number counted from 1. It is copied before the lists are freed. A caller must
  // test for -1 before using the outputs, which the early return doesn't set.
  const int e = lists && sel >= 0 && id >= 0 && id < lists[sel].nbrValid ? lists[sel].valid[id] : -1;
  zub_FreeRefList(lists);
  std::free(refValues);
  *idxOut = idx;
  *strideOut = s;
  return e;
}

}  // namespace

// Window image of mesh point p: false when it lies behind the eye.
static bool windowImage(const QMatrix4x4& pmv, const double* scaling, const double* p, float W,
                        float H, double* X, double* Y) {
  const QVector4D h((float)((p[0] - scaling[0]) * scaling[3]), (float)((p[1] - scaling[1]) * scaling[3]),
                    (float)((p[2] - scaling[2]) * scaling[3]), 1.f);
  QVector4D r = pmv * h;
  // Written as a negation so that a w that is not a number is refused along with zero and negative
  // ones.
  if (!(r.w() > 0)) return false;
  // After this division x and y run from -1 to 1 across the window. X maps to 0..W and Y is
  // flipped to count from the top: in an 800 by 600 window, (0, 0.5) lands at X = 400, Y = 150.
  r /= r.w();
  *X = (double)(r.x() + 1.f) / 2 * W;
  *Y = H - (double)(r.y() + 1.f) / 2 * H;
  return std::isfinite(*X) && std::isfinite(*Y);
}

void ZubMeshViewer::setEltPicking(ZubDrawObject* picked) {
  if (!obj || !picked) return;
  ZubInt_Status status = {};
  const int k = picked->getTyp();
  const int id = picked->idPicked();
  int nbrVer = 0, nbrNod = 0;
  const double* crd = (const double*)zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  std::vector<int> candidates;
  int chosen = 0;
  KmfPolyhedralStructure* pol = obj->polStr;
  int L[KmfMaxPolygonSize], F[KmfMaxPolygonSize];
  if (ZubDrawTypIsVolumeFace(k)) {
    int T = -1, E = -1;
    if (!zubPickedVolumeElement(picked, id, &T, &E)) return;
    pickId = E;
    pickKind = ZubObjTyp2DrawTyp(T);
    int n = 0, s = 0;
    const int* idx = (const int*)zub_GetIndicesArray(obj, T, &n, &s, &status);
    if (idx && E >= 1 && E <= n) candidates.assign(idx + (size_t)s * E, idx + (size_t)s * E + s);
  } else if (k == kDrawVertex) {
    pickKind = kDrawVertex;
    // Drawn vertices are counted from 0 and mesh vertices from 1. The candidate list stays empty,
    // so the search below is skipped and this number goes directly to the bottom bar.
    chosen = id + 1;
  } else if (k == kDrawPolygon) {
    int P = 0;
    // The pick id is that of a drawn piece; this finds the polygon it belongs to, whose nodes are
    // then the candidates.
    picked->getPolygonParent(id, &P);
    pickId = P;
    const int n = KmfGetBoundaryPolygon(pol, P, L);
    candidates.assign(L, L + n);
  } else if (k == kDrawPolyhedron || k == kDrawCustomPolygon) {
    int P = 0;
    picked->getPolygonParent(id, &P);
    pickId = P;
    const int m = KmfGetPolyhedron(pol, P, F);
    for (int q = 0; q < m; q++) {
      const int nv = KmfGetInnerPolygon(pol, F[q], L);
      // Vertices shared by several faces come in more than once. That is harmless, because an
      // equal distance never replaces the vertex already chosen.
      candidates.insert(candidates.end(), L, L + nv);
    }
  } else if (k == kDrawPatch) {
    return;
  } else {
    const int* idx = nullptr;
    int s = 0;
    const int e = pickedListElement(obj, picked, ZubDraw2MshType(k), id, nbrVer, &idx, &s);
    if (e < 0) return;
    pickKind = k;
    pickId = e;
    candidates.assign(idx + (size_t)s * pickId, idx + (size_t)s * pickId + s);
  }
  if (!candidates.empty() && crd) {
    const QMatrix4x4 pmv = ren.ProjectionMatrix * ren.ModelViewMatrix;
    double best = 0;
    for (int v : candidates) {
      if (v < 1 || v > nbrVer) continue;
      double X = 0, Y = 0;
      if (!windowImage(pmv, scaling, crd + 3 * (size_t)v, (float)width(), (float)height(), &X, &Y))
        continue;
      // Images are cut to whole pixels and distances compared squared: a mouse at (100, 100) and
      // an image at (103.7, 104.2) give 3 and 4, so 25.
      const long long dx = (long long)X - picked->xWinPicked();
      const long long dy = (long long)Y - picked->yWinPicked();
      const double dist = (double)(dx * dx + dy * dy);
      // The first usable candidate is taken whatever its distance, so best needs no large starting
      // value. On a tie the earlier node wins.
      if (chosen == 0 || dist < best) {
        chosen = v;
        best = dist;
      }
    }
  }
  // Nothing is sent when no candidate had a window image, or when the bottom bar or its hook is
  // absent.
  if (chosen > 0 && bottom && zubViewerShell().pickVertex) zubViewerShell().pickVertex(bottom, chosen);
}

void ZubMeshViewer::setEdgPicking(ZubDrawObject* picked) {
  if (!obj || !picked) return;
  ZubInt_Status status = {};
  const int k = picked->getTyp();
  const int id = picked->idPicked();
  int nbrVer = 0, nbrNod = 0;
  double(*crd)[3] = (double(*)[3])zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  if (!crd) return;
  const int deg = ZubDrawTyp2Deg(k);
  const int n = deg + 1;
  KmfPolyhedralStructure* pol = obj->polStr;
  int L[KmfMaxPolygonSize], F[KmfMaxPolygonSize];
  // Candidate edges: node lists of n numbers (two for polygon sides).
  std::vector<std::vector<int>> edges;
  auto sides = [&](const int* v, int nv) {
    // The modulo closes the outline: nodes 5, 6, 7 give the sides 5-6, 6-7 and 7-5.
    for (int j = 0; j < nv; j++) edges.push_back({v[j], v[(j + 1) % nv]});
  };
  int elementType = 0;
  if (ZubDrawTypIsVolumeFace(k)) {
    int T = -1, E = -1;
    if (!zubPickedVolumeElement(picked, id, &T, &E)) return;
    pickId = E;
    pickKind = ZubObjTyp2DrawTyp(T);
    elementType = T;
  } else if (k == kDrawPolygon) {
    int P = 0;
    picked->getPolygonParent(id, &P);
    pickKind = kDrawPolygon;
    pickId = P;
    // L is filled while the second argument is evaluated, before the body of sides reads it
    // through the pointer.
    sides(L, KmfGetBoundaryPolygon(pol, P, L));
  } else if (k == kDrawPolyhedron || k == kDrawCustomPolygon) {
    int P = 0;
    picked->getPolygonParent(id, &P);
    pickKind = k;
    pickId = P;
    const int m = KmfGetPolyhedron(pol, P, F);
    for (int q = 0; q < m; q++) sides(L, KmfGetInnerPolygon(pol, F[q], L));
  } else if (k == kDrawPatch) {
    return;
  } else if (k == kDrawVertex || k == kDrawCorner || k == kDrawRidge) {
    // Entities without edges: the edge listing below refuses them.
    pickKind = k;
    elementType = ZubDraw2MshType(k);
  } else {
    const int T = ZubDraw2MshType(k);
    const int* idx = nullptr;
    int s = 0;
    const int e = pickedListElement(obj, picked, T, id, nbrVer, &idx, &s);
    if (e < 0) return;
    pickKind = k;
    pickId = e;
    elementType = T;
  }
  if (elementType != 0) {
    int nbrEdg = 0, list[12][5];
    if (zub_GetEntityEdges(obj, pickId, elementType, &nbrEdg, list, &status) != 0) {
      std::printf("Error in zub_GetEntityEdges %s \n", status.msg);
      return;
    }
    // Each listed edge has room for 5 numbers, enough for degree 4, so no more than 5 are copied.
    for (int e = 0; e < nbrEdg; e++) edges.emplace_back(list[e], list[e] + (n < 5 ? n : 5));
  }
  if (edges.empty()) return;

  const QMatrix4x4 pmv = ren.ProjectionMatrix * ren.ModelViewMatrix;
  const float W = (float)width(), H = (float)height();
  const double mx = picked->xWinPicked(), my = picked->yWinPicked();
  double best = 1e9;
  size_t chosen = 0;
  for (size_t e = 0; e < edges.size(); e++) {
    const int a = edges[e][0], b = edges[e][1];
    if (a < 1 || a > nbrVer || b < 1 || b > nbrVer) continue;
    double ax, ay, bx, by;
    if (!windowImage(pmv, scaling, crd[a], W, H, &ax, &ay) ||
        !windowImage(pmv, scaling, crd[b], W, H, &bx, &by))
      continue;
    const double len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    // An edge seen end-on projects to a single point and has no line to measure from; skipping it
    // also avoids dividing by zero.
    if (!(len > 0)) continue;
    // This is the distance to the endless line through both ends, not to the segment between them.
    // For ends (0, 0) and (10, 0) and the mouse at (4, 3) it is |4 * 0 - 3 * 10| / 10 = 3.
    const double dist = std::fabs((mx - ax) * (by - ay) - (my - ay) * (bx - ax)) / len;
    if (dist < best) {
      best = dist;
      chosen = e;
    }
  }
  const std::vector<int>& nodes = edges[chosen];
  // The search checked only the two ends, so the remaining nodes of a curved edge are verified
  // here before their coordinates are read.
  for (int v : nodes)
    if (v < 1 || v > nbrVer) return;
  double centroid[3] = {0, 0, 0};
  for (int v : nodes)
    for (int c = 0; c < 3; c++) centroid[c] += crd[v][c] / nodes.size();
  double cx = 0, cy = 0;
  windowImage(pmv, scaling, centroid, W, H, &cx, &cy);
  double length = 0;
  // Only a degree 1 edge is measured, in mesh units and not in scaled ones; for other degrees the
  // report shows 0.
  if (deg == 1) {
    const double* a = crd[nodes[0]];
    const double* b = crd[nodes[1]];
    length = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                       (b[2] - a[2]) * (b[2] - a[2]));
  }
  std::string text;
  // The report has to come before displayCustomEdges, which overwrites pickKind with the custom
  // edge kind; afterwards the element's own kind would be gone.
  zubAppendf(text, " Edge on %-8s %9d", ZubDrawTyp2ShortStr(pickKind), pickId);
  zubAppendf(text, " : [%9d", nodes[0]);
  for (size_t q = 1; q < nodes.size(); q++) zubAppendf(text, " %9d", nodes[q]);
  text += "]";
  zubAppendf(text, "   Ref %d", picked->getRef());
  zubAppendf(text, "     Length %.17g", length);
  text += "\n";
  std::fputs(text.c_str(), stdout);
  printTerm(text.c_str());

  std::vector<int> edgNodes(nodes);
  // The degree is taken from the number of nodes and not from the picked kind, so a polygon side
  // with its two nodes is drawn as a degree 1 edge.
  const int edgDeg = (int)nodes.size() - 1;
  displayCustomEdges(picked, crd, nbrVer, edgDeg, 1, 1, edgNodes.data());
  const int customKind = kDrawCustomEdge + edgDeg - 1;
  ZubDrawObject* holder = nullptr;
  // displayCustomEdges has just given the holder this reference, so the search must follow it.
  // With several matches the last one is kept.
  for (const auto& range : pickArray)
    if (range.second && range.second->getTyp() == customKind &&
        range.second->getRef() == picked->getRef())
      holder = range.second;
  if (holder) {
    // The custom object holds a single edge, so the picked id is 0. The centroid is recorded both
    // as a window position and as mesh coordinates.
    holder->addPicked(0);
    pickedStack.push(holder);
    holder->recordPicked((int)cx, (int)cy, 0);
    holder->hasPickedCrd = true;
    for (int c = 0; c < 3; c++) holder->pickedCrd[c] = centroid[c];
  }
}

void ZubMeshViewer::displayCustomEdges(ZubDrawObject* o, double (*xyz)[3], int nVer, int deg,
                                       int nbrEnt, int nEdg, int* edgNodes) {
  if (deg < 1 || deg > 4) {
    std::printf("CustomSrf not defined for degree %d \n", deg);
    return;
  }
  const int kind = kDrawCustomEdge + deg - 1;
  const int ref = o ? o->getRef() : 0;
  // The holder sits at key 4 * deg and the object that draws it at 4 * deg - 16, so degree 1 uses
  // 4 and -12 and degree 4 uses 16 and 0. The two ranges never meet, and one pair per degree is
  // reused from pick to pick.
  ZubDrawObject* holder = customEdgObjects.value(4 * deg, nullptr);
  if (!holder) {
    holder = makeObject(kind, ref);
    if (!holder) return;
    addObject(holder);
    addCustomDrawEdge(deg, 0, 0, holder);
  }
  // These are set on every call because a reused holder still carries the reference and count of
  // the edge drawn before.
  holder->setRef(ref);
  holder->setOffset(0);
  holder->setNbrEnt(nbrEnt);
  holder->setVisible(true);
  ZubDrawObject* drawable = customEdgObjects.value(4 * deg - 16, nullptr);
  if (!drawable) {
    drawable = makeObject(kind, -1);
    if (!drawable) return;
    addObject(drawable);
    addDrawObject(drawable);
    addCustomDrawEdge(deg, 0, -1, drawable);
  }
  ZubDrawObject** list = ownObjectList(1);
  list[0] = holder;
  drawable->setObjectsList(1, list);
  drawable->setVisible(true);
  drawable->setVolSurf(true);
  // The caller's coordinates have an unused entry 0, so the array passed starts at vertex 1.
  attachData(drawable, nVer, (const double(*)[3])(xyz + 1), nEdg, edgNodes, nullptr, bbox);
  pickKind = kind;
  renderNow();
}
