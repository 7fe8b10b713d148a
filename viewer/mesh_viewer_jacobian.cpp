// The normalized jacobian display: when the jacobian fields are computed (full, at the nodes
// of each element's jacobian degree, or minimal, one value per element), and how their values
// reach the draw objects: the triangles and quadrilaterals of a 2-D scene, the surface
// elements and boundary faces of a 3-D scene through the volume elements under them, and the
// faces the cut plane crosses. The extrema are kept and printed; the palette takes its range
// from the uploads. Nothing here renders: the callers do.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/mesh_viewer_private.h"
#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The values of the valid entities of a grouping, record after record (the entity order of
// the group object built from the same grouping), n values each from the 1-based rows of
// `values`; rows are taken by the records' 1-based numbers.
std::vector<double> gatherByReference(const zub_RefList* list, int nbrRef, const double* values,
                                      int n, int nbrRows) {
  std::vector<double> out;
  for (int r = 0; r < nbrRef; r++)
    for (int i = 0; i < list[r].nbrValid; i++) {
      const int e = list[r].valid[i];
      if (e < 1 || e > nbrRows) continue;
      out.insert(out.end(), values + (size_t)n * e, values + (size_t)n * e + n);
    }
  return out;
}

// The surface kinds of one degree: triangle, then quadrilateral.
const int kFaceTypes[4][2] = {{EntTyp::Triangle, EntTyp::Quadrilateral},
                              {EntTyp::P2Triangle, EntTyp::Q2Quadrilateral},
                              {EntTyp::P3Triangle, EntTyp::Q3Quadrilateral},
                              {EntTyp::P4Triangle, EntTyp::Q4Quadrilateral}};

bool hasVolumeElements(zub_object* obj) {
  ZubInt_Status status = {};
  for (const ZubDegreeTables& tab : kZubDegreeTables)
    for (int t : tab.volTypes) {
      int n = 0;
      zub_GetNumberOfEntities(obj, t, &n, &status);
      if (n > 0) return true;
    }
  return false;
}

}  // namespace

void ZubMeshViewer::performJacobianComputation() { runJacobian(false); }

void ZubMeshViewer::performJacobianMinMax() { runJacobian(true); }

// A key asks for one kind while the other is shown: its fields are dropped first, since a
// computation skips the types that still hold a field and would leave the other kind on view,
// and so is the palette's range, which would otherwise be widened over both kinds' values.
void ZubMeshViewer::keyJacobian(bool minimal) {
  if (jacMode == (minimal ? 1 : 2)) {
    dropJacobian(obj);
    if (ZubDrawPalette* pal = getJacPal()) pal->resetPalette();
  }
  runJacobian(minimal);
  if (jacDim == -1) {
    // Nothing to show (the run said why): the display goes off again, so the panel's display
    // box, which follows it, does not run the computation a second time.
    ren.JacOn = false;
    return;
  }
  // The panel's fields show the kind the key asked for, not the one shown before it.
  QWidget* main = mainWindow();
  if (main && zubViewerShell().jacobianShown) zubViewerShell().jacobianShown(main);
}
void ZubMeshViewer::keyJacobianFull() { keyJacobian(false); }
void ZubMeshViewer::keyJacobianMinimal() { keyJacobian(true); }

int ZubMeshViewer::jacobianDimension() const {
  const int s = getDim();
  // The batch tools that work in the plane take the same meshes as planar.
  if (s != 3 || !obj) return s;
  return zub_WorkingDimension(obj) == 2 ? 2 : 3;
}

void ZubMeshViewer::runJacobian(bool minimal) {
  if (!obj) return;
  const int s = jacobianDimension();
  if (s == 3 && !hasVolumeElements(obj)) {
    const char* line = "The jacobian of a 3-D mesh is computed on volume elements: this mesh has none";
    std::printf("  %%%% %s\n", line);
    printTerm(line);
    return;
  }
  int e = 0;
  auto raiseDegree = [&]() {
    if (e > getMaxDegJac()) {
      setMaxDegJac(e);
      resetShaderCompilation();
    }
  };
  auto failed = [](int m) {
    if (m < 0) std::printf("  ## ERROR: the jacobian could not be computed\n");
  };
  if (s == 2 && (jacDim == -1 || jacDim == 2)) {
    const int m = minimal ? zub_ComputeJacobian2DMinMax(obj, &e) : zub_ComputeJacobian2D(obj, &e);
    failed(m);
    if (m > 0) {
      jacDim = 2;
      jacMode = minimal ? 2 : 1;
      add2DJacobian();
      raiseDegree();
    }
  } else if (s == 3 && (jacDim == -1 || jacDim == 3)) {
    if (jacDim == -1)
      std::printf("  Computation Jacobian of the elements. This may take a while in 3D ....\n");
    const double t0 = getmyTimer().elapsed() / 1000.0;
    const int m = minimal ? zub_ComputeJacobian3DMinMax(obj, &e) : zub_ComputeJacobian3D(obj, &e);
    failed(m);
    if (m > 0) {
      const double t1 = getmyTimer().elapsed() / 1000.0;
      std::printf("  Computation Jacobian done in %5.2f s \n", t1 - t0);
      add3DSurfaceJacobian();
      jacDim = 3;
      jacMode = minimal ? 2 : 1;
      raiseDegree();
    }
    if (jacDim == 3 && cutReady) updateVolumeJacobian();
  }
  if (jacDim != -1 && jacDim != s)
    std::printf(
        "WARNING in normalized jacobian display\nIncompatiblity between the view dimension and "
        "object dimension\nSwitch to %dD view by pressing 'k'\n",
        jacDim);
}

void ZubMeshViewer::add2DJacobian() {
  if (!obj) return;
  ZubInt_Status status = {};
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &status);
  int minTyp = -1, minElt = -1;
  for (int d = 1; d <= 4; d++)
    for (int t : kFaceTypes[d - 1]) {
      int N = 0;
      zub_GetNumberOfEntities(obj, t, &N, &status);
      if (N <= 0) continue;
      ZubDrawObject* o = surfaceObjects.value(85 * d + t - 340, nullptr);
      if (!o) {
        std::printf("Warning:add2DJacobian ZubDrawObject should exist ? \n");
        o = makeObject(ZubObjTyp2DrawTyp(t), -1);
        addObject(o);
        addDrawObject(o);
        addDrawSurface(d, t, -1, o);
      }
      int cnt = 0, kind = 0, ite = 0, deg = 0, n = 0;
      double tim = 0;
      const double* F =
          zub_GetJacobiansArray(obj, t, 1, &cnt, &kind, &ite, &tim, &deg, &n, &status);
      if (!F) continue;
      if (cnt != N || kind != 1 || n <= 0) {
        std::printf("error\n");
        continue;
      }
      ZubRefGrouping g = zubGroupByReference(obj, t, nbrVer, &status);
      for (int i = 1; i <= N && g.nodes; i++) {
        if (checkValidity(g.stride, nbrVer, g.nodes + (size_t)g.stride * i) != 1) continue;
        for (int q = 0; q < n; q++) {
          const double v = F[(size_t)n * i + q];
          if (v < jacMin) {
            jacMin = v;
            minTyp = t;
            minElt = i;
          }
          if (v > jacMax) jacMax = v;
        }
      }
      const std::vector<double> values = gatherByReference(g.list, g.nbrRef, F, n, N);
      ZubDrawJacobian* record = new ZubDrawJacobian(0);
      ownedObjects.emplace_back(record);
      attachData(record, o, getJacPal(), values.data(), (int)(values.size() / n), n);
      zub_FreeRefList(g.list);
      std::free(g.refs);
    }
  std::printf("  Jacobian extrema: [%15.7e %15.7e] \n", jacMin, jacMax);
  std::printf("  Jacobian minimal computed on %s: %d \n", ZubDrawTyp2Str(ZubObjTyp2DrawTyp(minTyp)),
              minElt);
}

void ZubMeshViewer::add3DSurfaceJacobian() {
  if (!obj) return;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrNod = 0;
  double(*crd)[3] = (double(*)[3])zub_GetIndicesArray(obj, EntTyp::Vertex, &nbrVer, &nbrNod, &status);
  if (!checkSurfOn) {
    setSurfaceFromVolume(nbrVer, crd, &status);
    updateContext();
    updateSolution(0);
    checkSurfOn = 1;
  }
  int minTyp = -1, minElt = -1;
  for (int d = 1; d <= 4; d++) {
    const ZubDegreeTables& tab = kZubDegreeTables[d - 1];
    int triDeg = 0, quaDeg = 0, found = 0;
    double* F[4] = {nullptr, nullptr, nullptr, nullptr};
    int degs[4] = {-1, -1, -1, -1}, counts[4] = {0, 0, 0, 0};
    int solTypes[4], volTypes[4];
    for (int k = 0; k < 4; k++) {
      solTypes[k] = tab.volSolTypes[k];
      volTypes[k] = tab.volTypes[k];
      zub_GetNumberOfEntities(obj, volTypes[k], &counts[k], &status);
      int cnt = 0, kind = 0, ite = 0, deg = 0, n = 0;
      double tim = 0;
      double* f =
          zub_GetJacobiansArray(obj, volTypes[k], 1, &cnt, &kind, &ite, &tim, &deg, &n, &status);
      if (!f) continue;
      if (cnt != counts[k] || n <= 0) {
        std::printf("error\n");
        continue;
      }
      F[k] = f;
      degs[k] = deg;
      found++;
      if (k <= 2 && deg > triDeg) triDeg = deg;
      if (k >= 1 && deg > quaDeg) quaDeg = deg;
      int stride = 0, nbrElt = 0;
      const int* nodes = (const int*)zub_GetIndicesArray(obj, volTypes[k], &nbrElt, &stride, &status);
      for (int i = 1; i <= cnt && nodes; i++) {
        if (checkValidity(stride, nbrVer, nodes + (size_t)stride * i) != 1) continue;
        for (int q = 0; q < n; q++) {
          const double v = f[(size_t)n * i + q];
          if (v < jacMin) {
            jacMin = v;
            minTyp = volTypes[k];
            minElt = i;
          }
          if (v > jacMax) jacMax = v;
        }
      }
    }
    // Surface elements, through the volume element under each.
    for (int face = 0; face < 2; face++) {
      const int t = kFaceTypes[d - 1][face];
      int N = 0;
      zub_GetNumberOfEntities(obj, t, &N, &status);
      if (N <= 0) continue;
      ZubDrawObject* o = surfaceObjects.value(85 * d + t - 340, nullptr);
      if (!o) {
        std::printf("Warning:add3DJacobian ZubDrawObject should exist ? \n");
        o = makeObject(ZubObjTyp2DrawTyp(t), -1);
        addObject(o);
        addDrawObject(o);
        addDrawSurface(d, t, -1, o);
      }
      const int slot = zubSurfaceLinkSlot(t);
      if (found == 0 || slot < 0 || !srfVolLinks[slot]) continue;
      const int q = face == 0 ? triDeg : quaDeg;
      double* values = zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(
          degs, triDeg, quaDeg, solTypes, F, volTypes, 4, t, N, srfVolLinks[slot], &status);
      if (!values) continue;
      const int n = zub_SolTyp2NbrNod(zub_EntTyp2SolTyp(t, &status), q);
      ZubRefGrouping g = zubGroupByReference(obj, t, nbrVer, &status);
      const std::vector<double> gathered = gatherByReference(g.list, g.nbrRef, values, n, N);
      ZubDrawJacobian* record = new ZubDrawJacobian(0);
      ownedObjects.emplace_back(record);
      if (n > 0) attachData(record, o, getJacPal(), gathered.data(), (int)(gathered.size() / n), n);
      zub_FreeRefList(g.list);
      std::free(g.refs);
      std::free(values);
    }
    // Boundary faces of the volume elements, in the order of their links.
    for (int k = 0; k < 4; k++) {
      if (counts[k] <= 0 || !F[k]) continue;
      const int key = 4 * d + k - 16;
      ZubDrawObject* objects[2] = {srfTriObjects.value(key, nullptr),
                                   srfQuaObjects.value(key, nullptr)};
      for (int face = 0; face < 2; face++) {
        ZubDrawObject* o = objects[face];
        int M = 0;
        int* faceNodes = nullptr;
        int(*triples)[3] = nullptr;
        if (!o || !getSurfaceFromVolumeData(o, &M, &faceNodes, &triples)) continue;
        const int faceTyp = kFaceTypes[d - 1][face];
        double* values = zub_GetCreatedSurfaceSolutionFromVolumeSolution(
            degs[k], solTypes[k], F[k], faceTyp, M, triples, &status);
        const int n = zub_SolTyp2NbrNod(face == 0 ? SolTyp::Triangle : SolTyp::Quadrilateral,
                                        degs[k] > 0 ? degs[k] : 0);
        if (values && M > 0) {
          ZubDrawJacobian* record = jacobianObjects.value(o, nullptr);
          if (!record) {
            record = new ZubDrawJacobian(0);
            ownedObjects.emplace_back(record);
            addObject(record);
          }
          attachData(record, o, getJacPal(), values + n, M, n);
        }
        std::free(values);
        std::free(faceNodes);
        std::free(triples);
      }
    }
  }
  std::printf("  Jacobian extrema: [%15.7e %15.7e] \n", jacMin, jacMax);
  std::printf("  Jacobian minimal computed on %s: %d \n", ZubDrawTyp2Str(ZubObjTyp2DrawTyp(minTyp)),
              minElt);
}

void ZubMeshViewer::updateVolumeJacobian() {
  if (!obj) return;
  ZubInt_Status status = {};
  const QVector4D p = trackBall.getCutPlane();
  double plane[4] = {p.x(), p.y(), p.z(), p.w()};
  for (int d = 1; d <= 4; d++) {
    const ZubDegreeTables& tab = kZubDegreeTables[d - 1];
    for (int k = 0; k < 4; k++) {
      const int typ = tab.volTypes[k];
      int count = 0;
      zub_GetNumberOfEntities(obj, typ, &count, &status);
      if (count <= 0) continue;
      int cnt = 0, kind = 0, ite = 0, deg = 0, n = 0;
      double tim = 0;
      const double* F = zub_GetJacobiansArray(obj, typ, 1, &cnt, &kind, &ite, &tim, &deg, &n, &status);
      if (!F) continue;
      if (cnt != count) {
        std::printf("error\n");
        continue;
      }
      int nbrCut = 0;
      int* lstCut = nullptr;
      zub_GetVolumeMeshCutEntitiesByTypPar(obj, plane, typ, &nbrCut, &lstCut, &status);
      int nbrTri = 0, nbrQua = 0, triNodes = 0, quaNodes = 0;
      int *triNod = nullptr, *triPar = nullptr, *quaNod = nullptr, *quaPar = nullptr;
      if (nbrCut > 0)
        zub_GetAllSurfaceFacesFromVolumeByTyp(obj, typ, nbrCut, lstCut, &nbrTri, &triNod, &triPar,
                                              &triNodes, &nbrQua, &quaNod, &quaPar, &quaNodes,
                                              &status);
      struct Faces {
        int nbr, nodes;
        int **nod, **par;
        const QMap<int, ZubDrawObject*>* list;
        int faceTyp, faceSolTyp;
      } faces[2] = {{nbrTri, triNodes, &triNod, &triPar, &cutTriObjects, kFaceTypes[d - 1][0],
                     SolTyp::Triangle},
                    {nbrQua, quaNodes, &quaNod, &quaPar, &cutQuaObjects, kFaceTypes[d - 1][1],
                     SolTyp::Quadrilateral}};
      for (Faces& f : faces) {
        if (f.nbr <= 0 || !*f.par) continue;
        double* values = zub_GetCreatedSurfaceSolutionFromVolumeSolution(
            deg, tab.volSolTypes[k], F, f.faceTyp, f.nbr, (const int(*)[3]) * f.par, &status);
        const int w = zub_SolTyp2NbrNod(f.faceSolTyp, deg > 0 ? deg : 0);
        zub_RefList* list = nullptr;
        int* refs = nullptr;
        int nbrRef = 0;
        if (values)
          zub_SortSurfaceCutByRef(obj, typ, f.faceTyp, &list, &refs, f.nbr, f.nod, f.par, f.nodes,
                                  &nbrRef, &status);
        ZubDrawObject* o = f.list->value(4 * d + k - 16, nullptr);
        if (values && list && o && w > 0) {
          const std::vector<double> gathered = gatherByReference(list, nbrRef, values, w, f.nbr);
          ZubDrawJacobian* record = jacobianObjects.value(o, nullptr);
          if (!record) {
            record = new ZubDrawJacobian(0);
            ownedObjects.emplace_back(record);
          }
          attachData(record, o, getJacPal(), gathered.data(), (int)(gathered.size() / w), w);
        }
        zub_FreeRefList(list);
        std::free(refs);
        std::free(values);
      }
      std::free(lstCut);
      std::free(triNod);
      std::free(triPar);
      std::free(quaNod);
      std::free(quaPar);
    }
  }
}

void ZubMeshViewer::resetJacobian(zub_object* o) {
  std::printf("  Reset jacobian values \n");
  dropJacobian(o);
}

void ZubMeshViewer::dropJacobian(zub_object* o) {
  jacDim = -1;
  jacMin = std::numeric_limits<double>::infinity();
  jacMax = -std::numeric_limits<double>::infinity();
  if (!o) return;
  ZubInt_Status status = {};
  for (const ZubDegreeTables& tab : kZubDegreeTables) {
    for (int t : tab.volTypes) zub_SetJacobian(o, t, nullptr, &status);
    for (int t : tab.srfTypes) zub_SetJacobian(o, t, nullptr, &status);
  }
}

// The draw objects that carried the jacobian and the quality values are gone with the scene:
// the guards of the commands (jacobian mode, quality-computed flag), the extrema and the two
// display switches go back to "nothing computed", and the jacobian lists leave the mesh object,
// whose computation would otherwise skip the kinds that still hold one. The main window then
// empties its fields and unticks its display boxes.
void ZubMeshViewer::forgetAnalysis() {
  dropJacobian(obj);
  jacMode = 0;
  valMode = 0;
  ren.JacOn = false;
  ren.ValOn = false;
  qualDim = -1;
  qualMin = qualMean = std::numeric_limits<double>::infinity();
  qualMax = -std::numeric_limits<double>::infinity();
  qualValues = nullptr;
  QWidget* main = mainWindow();
  if (main && zubViewerShell().analysisReset) zubViewerShell().analysisReset(main);
}
