// Faces taken from the volume elements: the boundary faces that no surface element covers
// (drawn as surface-from-volume objects, with the links that tie the mesh's own surface
// elements to their volume faces), the faces handed back to their elements, the repair of the
// mesh object itself, and the all-faces view (the outer skin of each volume kind's block).
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "meshlib/surface_links.h"
#include "viewer/degree_tables.h"
#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

namespace {
// Created-face codes of the surfaces from volume elements, per degree (triangle,
// quadrilateral).
constexpr int kSrfFaceCodes[4][2] = {{92, 93}, {94, 95}, {96, 97}, {98, 99}};
}  // namespace

int ZubMeshViewer::setSurfaceFromVolume(int nbrVer, double (*crd)[3], ZubInt_Status* status) {
  if (!obj) return 0;
  std::printf("  Surface reconstruction in progress\n");
  const double t0 = myTimer.elapsed() / 1000.0;
  const int surfaces[8] = {EntTyp::Triangle,   EntTyp::Quadrilateral,   EntTyp::P2Triangle,
                           EntTyp::Q2Quadrilateral, EntTyp::P3Triangle, EntTyp::Q3Quadrilateral,
                           EntTyp::P4Triangle, EntTyp::Q4Quadrilateral};
  for (int i = 0; i < 8; i++) {
    int n = 0;
    zub_GetNumberOfEntities(obj, surfaces[i], &n, status);
    std::free(srfVolLinks[i]);
    srfVolLinks[i] = n > 0 ? (int(*)[6])std::calloc((size_t)n + 1, sizeof(int[6])) : nullptr;
  }
  int total = 0;
  for (int d = 1; d <= 4; d++) {
    const ZubDegreeTables& t = kZubDegreeTables[d - 1];
    int counts[4] = {0, 0, 0, 0}, sum = 0;
    for (int k = 0; k < 4; k++) {
      zub_GetNumberOfEntities(obj, t.volTypes[k], &counts[k], status);
      sum += counts[k];
    }
    if (sum <= 0) continue;
    int volTypes[4], volSolTypes[4], codes[2] = {kSrfFaceCodes[d - 1][0], kSrfFaceCodes[d - 1][1]};
    std::copy(t.volTypes, t.volTypes + 4, volTypes);
    std::copy(t.volSolTypes, t.volSolTypes + 4, volSolTypes);
    total += addSurfaceFromVolumeObjects(nbrVer, crd, counts, volTypes, volSolTypes, codes,
                                         srfVolLinks[2 * (d - 1)], srfVolLinks[2 * (d - 1) + 1],
                                         status);
  }
  std::printf("  Surface reconstruction done in %5.2f s\n", myTimer.elapsed() / 1000.0 - t0);
  return total;
}

int ZubMeshViewer::addSurfaceFromVolumeObjects(int nbrVer, double (*crd)[3], int* volCounts,
                                               int* volTypes, int* volSolTypes, int* faceCodes,
                                               int (*triLinks)[6], int (*quaLinks)[6],
                                               ZubInt_Status* status) {
  if (!obj || !crd) return 0;
  int nT[4] = {0, 0, 0, 0}, nQ[4] = {0, 0, 0, 0}, sizT = 0, sizQ = 0;
  int *tN[4] = {}, *tP[4] = {}, *qN[4] = {}, *qP[4] = {};
  zub_GetSurfaceMeshFromVolumeMeshAllTyp(obj, volTypes, nT, tN, tP, triLinks, &sizT, nQ, qN, qP,
                                         quaLinks, &sizQ, status);
  const int d = zub_MshTyp2Deg(volTypes[0]);
  int total = 0;
  for (int k = 0; k < 4; k++) {
    if (volCounts[k] > 0) {
      total += nT[k] + nQ[k];
      const int* refArr = zub_GetReferenceArray(obj, volTypes[k], status);
      for (int shape = 0; shape < 2; shape++) {
        const int n = shape == 0 ? nT[k] : nQ[k];
        int* nodes = shape == 0 ? tN[k] : qN[k];
        int* par = shape == 0 ? tP[k] : qP[k];
        const int npf = shape == 0 ? sizT : sizQ;
        if (n <= 0 || !nodes || !par || npf <= 0) continue;
        // Faces grouped by the reference of their element (every face is valid: its element
        // passed the node check when the faces were taken).
        std::vector<int> refs((size_t)n), local((size_t)n * npf);
        for (int f = 0; f < n; f++) {
          const int e = par[3 * f + 1];
          refs[f] = refArr && e >= 1 && e <= volCounts[k] ? refArr[e] : 0;
        }
        for (size_t i = 0; i < local.size(); i++) local[i] = (int)(i / npf) + 1;
        int nbrRef = 0, *refVal = nullptr;
        zub_RefList* list = zub_GetListOfReferences(
            faceCodes[shape], n, n, &local[0], &local[(size_t)(n - 1) * npf], &refs[0],
            &refs[n - 1], &nbrRef, &refVal, status);
        ZubFaceRefs r = zubFaceRefs(list, refVal, nbrRef);
        std::vector<int> sorted;
        std::vector<int> links;
        for (int j = 0; list && j < nbrRef; j++)
          for (int i = 0; i < list[j].nbrValid; i++) {
            const int f = list[j].valid[i] - 1;
            sorted.insert(sorted.end(), nodes + (size_t)npf * f, nodes + (size_t)npf * (f + 1));
            links.insert(links.end(), par + 3 * (size_t)f, par + 3 * (size_t)f + 3);
          }
        zub_FreeRefList(list);
        std::free(refVal);
        ZubFaceFamily fam;
        fam.kind = ZubObjTyp2DrawTyp(faceCodes[shape]);
        fam.deg = d;
        fam.k = k;
        fam.table = shape == 0 ? &srfTriObjects : &srfQuaObjects;
        fam.file = shape == 0 ? &ZubSceneWindow::addSrfDrawTriangle : &ZubSceneWindow::addSrfDrawQuad;
        fam.refC = [](int j) { return j; };
        fam.reuse = true;
        bool created = false;
        ZubDrawObject* group = buildFaceObjects(fam, r, &created);
        if (!group) continue;
        const int(*lk)[3] = (const int(*)[3])links.data();
        if (shape == 0 && d == 1) {
          std::vector<double> rec = zubFlatTriangles(crd, sorted.data(), npf, r.kept);
          attachData(group, obj, 3 * r.kept, (double(*)[5])rec.data(), lk, bbox);
        } else {
          attachData(group, nbrVer, (const double(*)[3])(crd + 1), r.kept, sorted.data(), lk, bbox);
        }
        std::vector<double> values;
        int npfValues = 0;
        // The field transfer takes the faces' shape as the mesh's own surface kind of the degree.
        if (faceField(nbrVer, volSolTypes[k], volCounts[k], kZubDegreeTables[d - 1].srfTypes[shape],
                      shape == 0, d, r.kept, sorted.data(), lk, &values, &npfValues, status))
          attachFaceField(group, values, npfValues, true);
      }
    }
    for (void* p : {(void*)tN[k], (void*)tP[k], (void*)qN[k], (void*)qP[k]}) std::free(p);
  }
  return total;
}

int ZubMeshViewer::getSurfaceFromVolumeData(ZubDrawObject* o, int* nbrFac, int** nodes,
                                            int (**parents)[3]) {
  if (!o || !obj) return 0;
  int *typ = nullptr, *id = nullptr, *fac = nullptr;
  o->getSurfaceToVolumeArrays(&typ, &id, &fac);
  if (!typ || !id || !fac) return 0;
  const int n = o->getNbrEnt();
  int s = ZubDrawTyp2Siz(o->getTyp());
  if (s <= 0) return 0;
  *nbrFac = n;
  *nodes = (int*)std::calloc((size_t)(n > 0 ? n : 1) * s, sizeof(int));
  *parents = (int(*)[3])std::calloc((size_t)(n > 0 ? n : 1), sizeof(int[3]));
  ZubInt_Status status = {};
  for (int j = 0; j < n; j++) {
    int row[128];
    int got = 0;
    if (zub_GetIthEntityFace(obj, id[j], typ[j], fac[j], &got, row, &status) == 0)
      for (int i = 0; i < s && i < got; i++) (*nodes)[(size_t)j * s + i] = row[i];
    (*parents)[j][0] = typ[j];
    (*parents)[j][1] = id[j];
    (*parents)[j][2] = fac[j];
  }
  return 1;
}

namespace {

// A surface element waiting for its volume element, by its sorted corners (a triangle's fourth
// 0): its link array and row, and its degree.
struct WaitingFace {
  std::array<int, 4> key;
  int (*links)[6];
  const int* corners;  // its corners in its own order
  int row, deg;
  bool operator<(const WaitingFace& o) const { return key < o.key; }
};

// Fields 3 to 5 of the row of a surface element on face `face` (corners in the volume's order)
// of its volume element, as the mesh library writes them.
void orientLink(int* row, const int* face, const int* srf, int corners) {
  if (corners == 3)
    zubTriangleLink(row, face, srf);
  else
    zubQuadrilateralLink(row, face, srf);
}

}  // namespace

void ZubMeshViewer::linkSurfacesForElementField() {
  if (!obj || solLocation != 2) return;
  ZubInt_Status status = {};
  int counts[4][4] = {}, nbrVer = 0;
  bool fields = false;
  for (int d = 0; d < 4; d++)
    for (int k = 0; k < 4; k++) {
      const ZubDegreeTables& t = kZubDegreeTables[d];
      zub_GetNumberOfEntities(obj, t.volTypes[k], &counts[d][k], &status);
      fields = fields || (counts[d][k] > 0 && zub_GetNumberOfFields(obj, t.volSolTypes[k]) > 0);
    }
  if (!fields) return;
  zub_GetNumberOfVertices(obj, &nbrVer, &status);
  // The link arrays the reconstruction made are kept; the missing ones are made, and filled
  // from the volume kinds of their own degree as the mesh library links them.
  for (int d = 0; d < 4; d++) {
    const ZubDegreeTables& t = kZubDegreeTables[d];
    int(*made[2])[6] = {nullptr, nullptr};
    for (int shape = 0; shape < 2; shape++) {
      const int slot = zubSurfaceLinkSlot(t.srfTypes[shape]);
      int n = 0;
      zub_GetNumberOfEntities(obj, t.srfTypes[shape], &n, &status);
      if (n <= 0 || srfVolLinks[slot]) continue;
      made[shape] = srfVolLinks[slot] = (int(*)[6])std::calloc((size_t)n + 1, sizeof(int[6]));
    }
    if (!made[0] && !made[1]) continue;
    for (int k = 0; k < 4; k++)
      if (counts[d][k] > 0)
        zub_SetSurface2VolumeByTypAndRef(obj, t.volTypes[k], made[0], made[1], &status);
  }
  // A surface element still without its volume element bounds one of another degree (degree-1
  // triangles given as the boundary of P2 tetrahedra): it is linked to that element, found by
  // its corners, so that it shows the element's value whatever their degrees. Later kinds and
  // elements overwrite earlier ones, as the library's links do.
  std::vector<WaitingFace> waiting;
  for (int d = 0; d < 4; d++)
    for (int shape = 0; shape < 2; shape++) {
      const int typ = kZubDegreeTables[d].srfTypes[shape];
      int(*links)[6] = srfVolLinks[zubSurfaceLinkSlot(typ)];
      int n = 0, stride = 0;
      const int* nodes = links ? (const int*)zub_GetIndicesArray(obj, typ, &n, &stride, &status) : nullptr;
      const int corners = shape == 0 ? 3 : 4;
      for (int j = 1; nodes && j <= n; j++) {
        if (links[j][0] != 0) continue;
        WaitingFace w = {{0, 0, 0, 0}, links, nodes + (size_t)stride * j, j, d + 1};
        bool valid = true;
        for (int c = 0; c < corners; c++) {
          w.key[c] = w.corners[c];
          valid = valid && w.key[c] >= 1 && w.key[c] <= nbrVer;
        }
        std::sort(w.key.begin(), w.key.begin() + corners);
        if (valid) waiting.push_back(w);
      }
    }
  if (waiting.empty()) return;
  std::sort(waiting.begin(), waiting.end());
  // The corners of the waiting faces: a face with another corner is looked up no further.
  std::vector<char> corner((size_t)nbrVer + 1, 0);
  for (const WaitingFace& w : waiting)
    for (int c : w.key) corner[c] = 1;
  for (int d = 0; d < 4; d++)
    for (int k = 0; k < 4; k++) {
      const int typ = kZubDegreeTables[d].volTypes[k];
      int n = 0, stride = 0;
      const int* nodes = counts[d][k] > 0 ? (const int*)zub_GetIndicesArray(obj, typ, &n, &stride, &status) : nullptr;
      if (!nodes) continue;
      // The corners of the kind's faces, as the element lists them.
      int local[6][4], nbrCorners[6], nbrFac = 0;
      for (int list[121], count = 0; nbrFac < 6; nbrFac++) {
        if (zub_GetIthEntityTypLocalId(typ, nbrFac, &count, list, &status) != 0) break;
        nbrCorners[nbrFac] = zubFaceCorners(count);
        std::copy(list, list + nbrCorners[nbrFac], local[nbrFac]);
      }
      for (int e = 1; e <= n; e++) {
        const int* element = nodes + (size_t)stride * e;
        for (int f = 0; f < nbrFac; f++) {
          const int c = nbrCorners[f];
          WaitingFace probe = {{0, 0, 0, 0}, nullptr, nullptr, 0, 0};
          int face[4] = {0, 0, 0, 0};
          bool waits = true;
          for (int i = 0; i < c && waits; i++) {
            face[i] = probe.key[i] = element[local[f][i]];
            waits = face[i] >= 1 && face[i] <= nbrVer && corner[face[i]];
          }
          if (!waits) continue;
          std::sort(probe.key.begin(), probe.key.begin() + c);
          auto range = std::equal_range(waiting.begin(), waiting.end(), probe);
          for (auto it = range.first; it != range.second; ++it) {
            if (it->deg == d + 1) continue;  // its own degree's links are the library's
            int* row = it->links[it->row];
            row[0] = typ, row[1] = e, row[2] = f;
            orientLink(row, face, it->corners, c);
          }
        }
      }
    }
}

void ZubMeshViewer::launchSurfaceReconstruction() {
  if (!obj) return;
  updateContext();
  double plane[4];
  getClipPlane(plane);
  std::printf("  Launching Surface Reconstruction Mode. This may take a while\n \n");
  const clock_t t0 = std::clock();
  zub_CheckSurfMesh(obj, nullptr, nullptr, 0, 1);
  std::printf("  Total time to reconstruct the surface and add it %5.2f s \n",
              (double)(std::clock() - t0) / 1000000.0);
  std::printf("\n  Clearing scene [%d]\n", windowIndex);
  freeScene();
  std::printf("\n");
  displayObject(obj, true);
  setClipPlane(plane[0], plane[1], plane[2], plane[3]);
  if (getuseCutPlane()) {
    if (getCapping())
      updateCappingPlaneEntities();
    else
      updateCutPlaneEntities();
  }
  resetShaderCompilation();
  renderNow();
}

void ZubMeshViewer::displayAllFacesVolumeObjects() {
  allFacesOn = true;
  if (!obj) return;
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  if (nbrVer < 1 || !crd) return;
  updateContext();
  ZubInt_Status status = {};
  for (int d = 1; d <= 4; d++) {
    const ZubDegreeTables& t = kZubDegreeTables[d - 1];
    int counts[4] = {0, 0, 0, 0}, sum = 0;
    for (int k = 0; k < 4; k++) {
      zub_GetNumberOfEntities(obj, t.volTypes[k], &counts[k], &status);
      sum += counts[k];
    }
    if (sum <= 0) continue;
    int volTypes[4], volSolTypes[4], usr[2], srf[2];
    std::copy(t.volTypes, t.volTypes + 4, volTypes);
    std::copy(t.volSolTypes, t.volSolTypes + 4, volSolTypes);
    std::copy(t.usrCutTypes, t.usrCutTypes + 2, usr);
    std::copy(t.srfTypes, t.srfTypes + 2, srf);
    updateAllFacesVolumeObjects(nbrVer, crd, bbox, allFacesSlot(), d, counts, volTypes,
                                volSolTypes, usr, srf, &status);
  }
}

int ZubMeshViewer::allFacesOfKind(int nbrVer, double (*crd)[3], double* box, int slot, int deg,
                                  int k, int volCount, int volTyp, int volSolTyp,
                                  const int* faceCodes, const int* srfTypes,
                                  ZubInt_Status* status) {
  int n = 0;
  zub_GetNumberOfEntities(obj, volTyp, &n, status);
  if (n <= 0) return 0;
  std::vector<int> all((size_t)n);
  for (int i = 0; i < n; i++) all[i] = i + 1;
  int nT = 0, nQ = 0, npfT = 0, npfQ = 0;
  int *triNod = nullptr, *triPar = nullptr, *quaNod = nullptr, *quaPar = nullptr;
  zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(obj, volTyp, n, all.data(), &nT, &triNod, &triPar,
                                            &npfT, &nQ, &quaNod, &quaPar, &npfQ, status);
  int kept = 0;
  for (int shape = 0; shape < 2; shape++) {
    const int nf = shape == 0 ? nT : nQ;
    if (nf <= 0) continue;
    ZubFaceFamily f;
    f.kind = ZubObjTyp2DrawTyp(faceCodes[shape]);
    f.deg = deg;
    f.k = k;
    f.table = shape == 0 ? &usrCutTriObjects : &usrCutQuaObjects;
    f.file = shape == 0 ? &ZubSceneWindow::addUsrCutDrawTriangle : &ZubSceneWindow::addUsrCutDrawQuad;
    f.groupC = -1 - slot;
    f.refC = [this, slot](int j) { return userListGroup(slot, j); };
    f.reuse = true;
    // The group holds the faces the reference sort kept, not all the faces taken.
    kept += buildCutShape(volTyp, volSolTyp, volCount, srfTypes[shape], shape == 0, f, nbrVer, crd,
                          box, nf, shape == 0 ? triNod : quaNod, shape == 0 ? triPar : quaPar,
                          shape == 0 ? npfT : npfQ, false, "UserPlane", false, true, status);
  }
  for (void* p : {(void*)triNod, (void*)triPar, (void*)quaNod, (void*)quaPar}) std::free(p);
  return kept;
}

int ZubMeshViewer::updateAllFacesVolumeObjects(int nbrVer, double (*crd)[3], double* box,
                                               int slot, int deg, int* volCounts, int* volTypes,
                                               int* volSolTypes, int* usrCutTypes, int* srfTypes,
                                               ZubInt_Status* status) {
  if (!obj || !crd) return 0;
  for (int k = 0; k < 4; k++)
    if (volCounts[k] > 0)
      allFacesOfKind(nbrVer, crd, box, slot, deg, k, volCounts[k], volTypes[k], volSolTypes[k],
                     usrCutTypes, srfTypes, status);
  return 0;
}
