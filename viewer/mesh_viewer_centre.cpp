// The scene centre, the cut-plane centre and their three point markers; the bounding-box and
// cut-plane frames; centring the view or the cut plane on a picked entity; the bounding box
// shrunk to the visible elements.
#include <QVector3D>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kmf/kmf.h"
#include "viewer/zubmeshviewer.h"

// Keeps three point markers, the view and the cut plane in step with a chosen centre. The markers
// start hidden, and the functions that move or toggle them test the pointer first, so a marker
// that is still null is left out. A picked entity goes through pickedCentre, which turns pickId
// and pickKind into a point; centerScene then moves the view there, and computeCenterPlanePicked
// the cut plane. Both can store the point on the picked object, where a later centerScene finds
// it. setBBoxFromVisible feeds the same markers from a recomputed box.
void ZubMeshViewer::createCenterScene() {
  ZubDrawSceneCenter** markers[3] = {&sceneCenterObj, &planeCenterObj, &planeObjCenterObj};
  for (ZubDrawSceneCenter** m : markers) {
    *m = static_cast<ZubDrawSceneCenter*>(makeObject(kDrawSceneCenter, 1));
    addObject(*m);
    (*m)->setVisible(false);
  }
}

void ZubMeshViewer::CreateCutBBox() {
  addObject(makeObject(kDrawBoundingBox, 0));
  addObject(makeObject(kDrawCutPlane, 0));
}

void ZubMeshViewer::updateCenterScene(double* p) {
  centerPlane(p);
  centerScene(p, bbox);
  centerPlaneObj(p, bbox);
  centerwPlaneObj(p, bbox);
}

void ZubMeshViewer::centerScene(double* p, double* box) {
  // Without its marker the view is not recentred either: center and the translation reset are
  // skipped too.
  if (!sceneCenterObj) return;
  updateContext();
  attachData(sceneCenterObj, p, box);
  center(p);
  trackBall.setTranslation(QVector3D(0, 0, 0));
}

void ZubMeshViewer::centerPlaneObj(double* p, double* box) {
  updateContext();
  if (planeCenterObj) attachData(planeCenterObj, p, box);
}

void ZubMeshViewer::centerwPlaneObj(double* p, double* box) {
  updateContext();
  if (planeObjCenterObj) attachData(planeObjCenterObj, p, box);
}

void ZubMeshViewer::setCenterPlanePicked(double* p) {
  centerPlane(p);
  trackBall.setPlanCenter(QVector3D((float)p[0], (float)p[1], (float)p[2]));
  trackBall.setPlanTranslation(QVector3D(0, 0, 0));
}

// Vertices and entities are numbered from 1, so vertex v starts at crd[3 * v]. c may already be
// zeroed when the result is false, so callers must test the result before using it.
bool ZubMeshViewer::pickedCentre(ZubDrawObject* o, bool viewCentre, double* c) {
  if (!obj || !obj->verCrd) return false;
  const double* crd = obj->verCrd;
  int nbrVer = 0;
  ZubInt_Status status = {};
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  auto mean = [&](const std::vector<int>& vertices) {
    c[0] = c[1] = c[2] = 0;
    int used = 0;
    for (int v : vertices) {
      // Numbers outside 1..nbrVer are skipped and do not count in the divisor: {3, 0, 5} gives the
      // midpoint of vertices 3 and 5, with used at 2.
      if (v < 1 || v > nbrVer) continue;
      for (int k = 0; k < 3; k++) c[k] += crd[3 * (size_t)v + k];
      used++;
    }
    if (used == 0) return false;
    for (int k = 0; k < 3; k++) c[k] /= used;
    return true;
  };
  const int kind = o->getTyp();
  if (kind == kDrawPolygon || kind == kDrawPolyhedron || kind == kDrawCustomPolygon) {
    if (!obj->polStr) return false;
    int list[KmfMaxPolygonSize];
    if (kind == kDrawPolygon) {
      const int n = KmfGetBoundaryPolygon(obj->polStr, pickId, list);
      return mean(std::vector<int>(list, list + n));
    }
    // A polyhedron: its faces' vertices, each counted once, in first-seen order.
    int faces[KmfMaxPolygonSize];
    const int nbrFac = KmfGetPolyhedron(obj->polStr, pickId, faces);
    std::vector<int> seen;
    // One extra entry lets met be indexed by the vertex number itself. Faces {1, 2, 3} and {2, 3,
    // 4} leave seen as {1, 2, 3, 4}, so the shared vertices 2 and 3 do not pull the mean towards
    // them.
    std::vector<bool> met((size_t)nbrVer + 1, false);
    for (int f = 0; f < nbrFac; f++) {
      const int n = KmfGetInnerPolygon(obj->polStr, faces[f], list);
      for (int i = 0; i < n; i++)
        if (list[i] >= 1 && list[i] <= nbrVer && !met[list[i]]) {
          met[list[i]] = true;
          seen.push_back(list[i]);
        }
    }
    return mean(seen);
  }
  if (kind == kDrawVertex) {
    if (pickId < 1 || pickId > nbrVer) return false;
    for (int k = 0; k < 3; k++) c[k] = crd[3 * (size_t)pickId + k];
    return true;
  }
  // When the view is being centred, a picked patch is looked up as a triangle; the cut-plane
  // caller passes false and gets whatever type the conversion returns. A code of 0 ends the
  // search.
  int code = (viewCentre && pickKind == kDrawPatch) ? (int)EntTyp::Triangle : ZubDraw2MshType(pickKind);
  if (code == 0) return false;
  int count = 0, nbrNod = 0;
  const int* nodes = (const int*)zub_GetIndicesArray(obj, code, &count, &nbrNod, &status);
  if (!nodes || pickId < 1 || pickId > count) return false;
  // Rows hold nbrNod numbers and row 0 is skipped: with 3 nodes, entity 4 occupies entries 12 to
  // 14.
  const int* n = nodes + (size_t)nbrNod * pickId;
  if (code == EntTyp::Corner) return mean({n[0]});
  if (code == EntTyp::Ridge) {
    // A ridge names an edge: it centres on that edge's two vertices.
    int nbrEdg = 0, edgNod = 0;
    const int* edges = (const int*)zub_GetIndicesArray(obj, EntTyp::Edge, &nbrEdg, &edgNod, &status);
    if (!edges || n[0] < 1 || n[0] > nbrEdg) return false;
    return mean({edges[2 * (size_t)n[0]], edges[2 * (size_t)n[0] + 1]});
  }
  return mean(std::vector<int>(n, n + nbrNod));
}

void ZubMeshViewer::centerScene(ZubDrawObject* o, double* box) {
  // The same id and kind as the last finished centring is a repeat and changes nothing. Both are
  // compared because one id can occur in several kinds.
  if (!obj || !o || pickId < 1 || (pickId == centerPickId && pickKind == centerPickKind)) return;
  if (o->hasPickedCrd) {
    centerScene(o->pickedCrd, box);
    trackBall.setTranslation(QVector3D(0, 0, 0));
    renderNow();
    return;
  }
  auto finish = [&](double* c) {
    if (sceneCenterObj) attachData(sceneCenterObj, c, box);
    center(c);
    trackBall.setTranslation(QVector3D(0, 0, 0));
    renderNow();
    centerPickId = pickId;
    centerPickKind = pickKind;
  };
  double c[3];
  const int kind = o->getTyp();
  const bool element = kind != kDrawPolygon && kind != kDrawPolyhedron &&
                       kind != kDrawCustomPolygon && kind != kDrawVertex;
  // This call also vets what the block below reads again without tests: the index array exists,
  // pickId lies within it and a ridge names an existing edge. The choice of code below must
  // therefore match the one pickedCentre makes when viewCentre is true.
  if (!pickedCentre(o, true, c)) return;
  if (element) {
    // First the point under the cursor, from the entity's own nodes as far as they go; then,
    // outside a CAD scene, the mean of its nodes.
    const int code = pickKind == kDrawPatch ? (int)EntTyp::Triangle : ZubDraw2MshType(pickKind);
    ZubInt_Status status = {};
    int count = 0, nbrNod = 0;
    const int* nodes = (const int*)zub_GetIndicesArray(obj, code, &count, &nbrNod, &status);
    std::vector<int> ends;
    if (code == EntTyp::Ridge) {
      int nbrEdg = 0, edgNod = 0;
      const int* edges =
          (const int*)zub_GetIndicesArray(obj, EntTyp::Edge, &nbrEdg, &edgNod, &status);
      const int e = nodes[pickId];
      ends = {edges[2 * (size_t)e], edges[2 * (size_t)e + 1]};
    } else {
      // Three nodes are enough to fix a plane, so an entity with four or more contributes its
      // first three only.
      for (int k = 0; k < nbrNod && k < 3; k++) ends.push_back(nodes[(size_t)nbrNod * pickId + k]);
    }
    // A higher-order edge can list three or more nodes and would pass for a triangle by its count;
    // this flag sends it to the two-point form, with its first two nodes.
    const bool edge = pickKind == kDrawEdge || pickKind == kDrawP2Edge ||
                      pickKind == kDrawP3Edge || pickKind == kDrawP4Edge;
    auto at = [&](int v) {
      const double* p = obj->verCrd + 3 * (size_t)v;
      return QVector3D((float)p[0], (float)p[1], (float)p[2]);
    };
    QVector3D q = at(ends[0]);
    if (ends.size() >= 3 && !edge)
      q = picked3Dcoordinates(o->xWinPicked(), o->yWinPicked(), at(ends[0]), at(ends[1]),
                              at(ends[2]));
    else if (ends.size() >= 2)
      q = picked3Dcoordinates(o->xWinPicked(), o->yWinPicked(), at(ends[0]), at(ends[1]));
    double under[3] = {q.x(), q.y(), q.z()};
    finish(under);
    // A CAD scene keeps the point under the cursor. Elsewhere finish runs a second time with the
    // mean, which is also the point stored on o.
    if (cadSceneOn) return;
  }
  for (int k = 0; k < 3; k++) o->pickedCrd[k] = c[k];
  o->hasPickedCrd = true;
  finish(c);
}

bool ZubMeshViewer::computeCenterPlanePicked(ZubDrawObject* o, double* out) {
  double c[3];
  // Working in a local c leaves out and the object's stored point untouched when the pick yields
  // nothing.
  if (!o || !pickedCentre(o, false, c)) return false;
  for (int k = 0; k < 3; k++) out[k] = o->pickedCrd[k] = c[k];
  o->hasPickedCrd = true;
  setCenterPlanePicked(out);
  return true;
}

void ZubMeshViewer::performShowCenter() {
  if (!sceneCenterObj) return;
  sceneCenterObj->setVisible(!sceneCenterObj->getVisibility());
  renderNow();
}

void ZubMeshViewer::performShowPlaneCenter() {
  // The marker is placed before its visibility flips, so it appears at the current plane centre.
  const QVector3D pc = trackBall.getPlanCenter();
  double p[3] = {pc.x(), pc.y(), pc.z()};
  centerPlaneObj(p, nullptr);
  if (planeCenterObj) {
    planeCenterObj->setVisible(!planeCenterObj->getVisibility());
    renderNow();
  }
  centerwPlaneObj(planeCenter, nullptr);
  if (planeObjCenterObj) {
    planeObjCenterObj->setVisible(!planeObjCenterObj->getVisibility());
    renderNow();
  }
}

void ZubMeshViewer::setBBoxFromVisible() {
  if (!obj || !obj->verCrd) return;
  // The call is made for its effect on obj->nbrSrfVer, which is tested again below; the returned
  // list is not needed and is freed.
  if (obj->nbrSrfVer <= 0) {
    int n = 0;
    int* list = nullptr;
    zub_GetListOfVerticesSurf(&n, &list);
    std::free(list);
  }
  if (obj->nbrSrfVer <= 0) {
    std::printf("\n  No visible surface or edge element found, can't update bouding box \n");
    return;
  }
  // Minimum and maximum alternate per axis. The inverted infinities let the first vertex set both:
  // x values 2 then -1 give [2 2], then [-1 2]. fmin and fmax pass over a NaN coordinate.
  double box[6] = {INFINITY, -INFINITY, INFINITY, -INFINITY, INFINITY, -INFINITY};
  for (int i = 0; i < obj->nbrSrfVer; i++) {
    const double* p = obj->verCrd + 3 * (size_t)obj->srfVer[i];
    for (int k = 0; k < 3; k++) {
      box[2 * k] = std::fmin(box[2 * k], p[k]);
      box[2 * k + 1] = std::fmax(box[2 * k + 1], p[k]);
    }
  }
  std::printf("  New bounding box:\n");
  std::printf("  x:[%lg %lg] y:[%lg %lg] z:[%lg %lg]\n", box[0], box[1], box[2], box[3], box[4],
              box[5]);
  // updateCenterScene hands the member bbox to the markers, not this local box, so setBoundingBox
  // has to come first.
  setBoundingBox(box);
  initView();
  double c[3] = {0.5 * (box[0] + box[1]), 0.5 * (box[2] + box[3]), 0.5 * (box[4] + box[5])};
  updateCenterScene(c);
  renderNow();
}
