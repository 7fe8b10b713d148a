// The cut plane: storing it, moving its centre to its section of the scene box, and the cut
// faces it shows (every face of every crossed volume element, per reference, with the
// displayed field); the fixed user cut planes of the parameter file (the outer skin of the
// crossed layer, filed in the user-cut lists and found again when the field changes).
//
// A cut rebuild replaces the previous cut and capping objects: they leave the scene and are
// deleted with their field carriers and their object lists, so moving the plane costs no
// memory.
#include <QVector4D>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The plane a x + b y + c z + d = 0 as the window keeps it, in single precision: as given,
// unless narrowing would lose one of its coefficients (turn it to 0, to infinity or to a
// subnormal, as 1e200 or 1e-170 do); then first scaled by the power of two that brings its
// normal's largest coefficient to about 1 (zub_ScalePlane), which is the same plane.
void scaleForSinglePrecision(double* p) {
  bool lost = false;
  for (int k = 0; k < 4; k++) lost = lost || (p[k] != 0 && !std::isnormal((float)p[k]));
  if (lost) zub_ScalePlane(p, p);
}

QVector4D keptPlane(double a, double b, double c, double d) {
  double p[4] = {a, b, c, d};
  scaleForSinglePrecision(p);
  return QVector4D((float)p[0], (float)p[1], (float)p[2], (float)p[3]);
}

}  // namespace

void ZubMeshViewer::setClipPlane(double* p, double* n) {
  trackBall.setCutPlane(keptPlane(n[0], n[1], n[2], -(n[0] * p[0] + n[1] * p[1] + n[2] * p[2])));
}

void ZubMeshViewer::setClipPlane(double a, double b, double c, double d) {
  trackBall.setCutPlane(keptPlane(a, b, c, d));
}

void ZubMeshViewer::updateClipPlane(double a, double b, double c, double d) {
  // The box crossing below works on the plane scaled as the window will keep it.
  double p[4] = {a, b, c, d};
  scaleForSinglePrecision(p);
  a = p[0], b = p[1], c = p[2], d = p[3];
  // Corners of the box and its twelve edges; a crossing is taken in single precision, as the
  // plane itself is kept.
  const double* B = bbox;
  const double corner[8][3] = {{B[1], B[3], B[5]}, {B[1], B[3], B[4]}, {B[1], B[2], B[5]},
                               {B[0], B[3], B[5]}, {B[0], B[3], B[4]}, {B[1], B[2], B[4]},
                               {B[0], B[2], B[5]}, {B[0], B[2], B[4]}};
  static const int edges[12][2] = {{0, 1}, {0, 2}, {0, 3}, {2, 5}, {2, 6}, {1, 4},
                                   {3, 4}, {3, 6}, {1, 5}, {6, 7}, {5, 7}, {4, 7}};
  double sum[3] = {0, 0, 0};
  int hits = 0;
  for (const auto& e : edges) {
    const double* pi = corner[e[0]];
    const double* pj = corner[e[1]];
    const float den = (float)(a * (pj[0] - pi[0]) + b * (pj[1] - pi[1]) + c * (pj[2] - pi[2]));
    if (!(std::fabs(den) > 1e-12)) continue;
    const float t = (float)((-d - (a * pi[0] + b * pi[1] + c * pi[2])) / (double)den);
    if (!(t >= 0 && t <= 1)) continue;
    for (int k = 0; k < 3; k++) sum[k] += pi[k] + t * (pj[k] - pi[k]);
    hits++;
  }
  if (hits > 0)
    for (int k = 0; k < 3; k++) sum[k] /= hits;
  setCenterPlanePicked(sum);
  setClipPlane(a, b, c, d);
}

int ZubMeshViewer::buildCutShape(int volTyp, int volSolTyp, int volCount, int srfTyp,
                                 bool triangle, const ZubFaceFamily& family, int nbrVer,
                                 double (*crd)[3], double* box, int nFaces, int* nodes,
                                 int* parents, int npf, bool flat, const char* what,
                                 bool totalLine, bool refresh, ZubInt_Status* status) {
  zub_RefList* list = nullptr;
  int* refs = nullptr;
  int nbrRef = 0;
  zub_SortSurfaceCutByRef(obj, volTyp, srfTyp, &list, &refs, nFaces, &nodes, &parents, npf,
                          &nbrRef, status);
  const ZubFaceRefs r = zubFaceRefs(list, refs, nbrRef);
  zub_FreeRefList(list);
  std::free(refs);
  if (nbrRef > nbrRefGroups) nbrRefGroups = nbrRef;
  const char* volName = ZubDrawTyp2Str(ZubObjTyp2DrawTyp(volTyp));
  for (int d : r.dropped)
    if (d > 0) std::printf(" %s %s: %d topologically invalid entities are filtered !\n", what,
                           volName, d);
  if (totalLine && r.kept < nFaces)
    std::printf(" %s: %d topologically invalid entities are filtered !\n", what, nFaces - r.kept);
  bool created = false;
  ZubDrawObject* group = buildFaceObjects(family, r, &created);
  if (!group) return r.kept;
  const int(*links)[3] = (const int(*)[3])parents;
  if (flat) {
    std::vector<double> records = zubFlatTriangles(crd, nodes, npf, r.kept);
    attachData(group, obj, 3 * r.kept, (double(*)[5])records.data(), links, box);
  } else {
    attachData(group, nbrVer, (const double(*)[3])(crd + 1), r.kept, nodes, links, box);
  }
  std::vector<double> values;
  int npfValues = 0;
  if (faceField(nbrVer, volSolTyp, volCount, srfTyp, triangle, family.deg, r.kept, nodes, links,
                &values, &npfValues, status))
    attachFaceField(group, values, npfValues, refresh);
  return r.kept;
}

void ZubMeshViewer::updateCutPlaneEntities() {
  if (!obj || miniMeshOn) return;
  if (!cutReady) setMatrices();
  cutReady = true;
  updateContext();
  discardObjects([](ZubDrawObject* o) { return o->getTyp() >= 39 && o->getTyp() <= 48; });
  removeAllCutObjects();
  double plane[4];
  getClipPlane(plane);
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  ZubInt_Status status = {};
  for (int d = 1; d <= 4 && crd; d++) {
    const ZubDegreeTables& t = kZubDegreeTables[d - 1];
    for (int k = 0; k < 4; k++) {
      int count = 0;
      zub_GetNumberOfEntities(obj, t.volTypes[k], &count, &status);
      if (count <= 0) continue;
      int nCut = 0;
      int* lst = nullptr;
      zub_GetVolumeMeshCutEntitiesByTypPar(obj, plane, t.volTypes[k], &nCut, &lst, &status);
      int nT = 0, nQ = 0, npfT = 0, npfQ = 0;
      int *triNod = nullptr, *triPar = nullptr, *quaNod = nullptr, *quaPar = nullptr;
      if (nCut > 0)
        zub_GetAllSurfaceFacesFromVolumeByTyp(obj, t.volTypes[k], nCut, lst, &nT, &triNod,
                                              &triPar, &npfT, &nQ, &quaNod, &quaPar, &npfQ,
                                              &status);
      for (int shape = 0; shape < 2; shape++) {
        const int n = shape == 0 ? nT : nQ;
        if (n <= 0) continue;
        ZubFaceFamily f;
        f.kind = kZubCutKinds[d - 1][shape];
        f.deg = d;
        f.k = k;
        f.table = shape == 0 ? &cutTriObjects : &cutQuaObjects;
        f.file = shape == 0 ? &ZubSceneWindow::addCutDrawTriangle : &ZubSceneWindow::addCutDrawQuad;
        f.refC = [](int j) { return j; };
        buildCutShape(t.volTypes[k], t.volSolTypes[k], count, t.srfTypes[shape], shape == 0, f,
                      nbrVer, crd, bbox, n, shape == 0 ? triNod : quaNod,
                      shape == 0 ? triPar : quaPar, shape == 0 ? npfT : npfQ,
                      shape == 0 && d == 1, "Clipping", true, false, &status);
      }
      std::free(triNod);
      std::free(triPar);
      std::free(quaNod);
      std::free(quaPar);
      std::free(lst);
    }
  }
  if (obj->polStr) updatePolygonCutPlaneEntities();
  if (jacDim == 3) updateVolumeJacobian();
  needUpdateRefVao();
}

int ZubMeshViewer::updateCutPlaneObjects(int nbrVer, double (*crd)[3], double* box, double* plane,
                                         int slot, int deg, int* volCounts, int* volTypes,
                                         int* volSolTypes, int* usrCutTypes, int* srfTypes,
                                         ZubInt_Status* status) {
  if (!obj || !crd) return 0;
  int found = 0;
  for (int k = 0; k < 4; k++) {
    if (volCounts[k] <= 0) continue;
    int nCut = 0;
    int* lst = nullptr;
    zub_GetVolumeMeshCutEntitiesByTypPar(obj, plane, volTypes[k], &nCut, &lst, status);
    int nT = 0, nQ = 0, npfT = 0, npfQ = 0;
    int *triNod = nullptr, *triPar = nullptr, *quaNod = nullptr, *quaPar = nullptr;
    if (nCut > 0)
      zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(obj, volTypes[k], nCut, lst, &nT, &triNod, &triPar,
                                                &npfT, &nQ, &quaNod, &quaPar, &npfQ, status);
    found += nT + nQ;
    for (int shape = 0; shape < 2; shape++) {
      const int n = shape == 0 ? nT : nQ;
      if (n <= 0) continue;
      ZubFaceFamily f;
      f.kind = ZubObjTyp2DrawTyp(usrCutTypes[shape]);
      f.deg = deg;
      f.k = k;
      f.table = shape == 0 ? &usrCutTriObjects : &usrCutQuaObjects;
      f.file = shape == 0 ? &ZubSceneWindow::addUsrCutDrawTriangle
                          : &ZubSceneWindow::addUsrCutDrawQuad;
      f.groupC = -1 - slot;
      f.refC = [this, slot](int j) { return userListGroup(slot, j); };
      f.reuse = true;
      buildCutShape(volTypes[k], volSolTypes[k], volCounts[k], srfTypes[shape], shape == 0, f,
                    nbrVer, crd, box, n, shape == 0 ? triNod : quaNod,
                    shape == 0 ? triPar : quaPar, shape == 0 ? npfT : npfQ, false, "UserPlane",
                    false, true, status);
    }
    std::free(triNod);
    std::free(triPar);
    std::free(quaNod);
    std::free(quaPar);
    std::free(lst);
  }
  return found;
}
