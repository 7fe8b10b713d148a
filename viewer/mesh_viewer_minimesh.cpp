// Rebuilds that do not come from loading: the mini-mesh (the elements within a number of
// layers of a picked entity, grown and shrunk a layer at a time), the shrink (the whole scene
// rebuilt with the new setting, keeping the cut plane, its faces, the all-faces view and the
// hidden objects) and the visibility of the per-reference edge objects.
#include <QStack>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "viewer/degree_tables.h"
#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

void ZubMeshViewer::initializeMiniMesh() { zub_InitializeMiniMesh(obj); }

void ZubMeshViewer::oneMoreVisibleMiniMesh() {
  zub_OneMoreVisibleMiniMesh(obj);
  displayElementsMiniMesh();
}

void ZubMeshViewer::oneLessVisibleMiniMesh() {
  zub_OneLessVisibleMiniMesh(obj);
  displayElementsMiniMesh();
}

void ZubMeshViewer::displayElementsMiniMesh() {
  if (!obj) return;
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  freeScene();
  createCenterScene();
  CreateCutBBox();
  ZubDrawObject* vertices = makeObject(kDrawVertex, 0);
  addObject(vertices);
  if (crd) attachData(vertices, nbrVer, (const double(*)[3])(crd + 1), 0, nullptr, nullptr, nullptr);
  const int* layer = obj->miniMeshLayer;
  const int L = obj->nbrMiniMeshLayers;
  ZubInt_Status status = {};
  // Elements whose every node lies in layers 1 to L, grouped by reference.
  auto visible = [&](int typ, const std::function<void(int, const std::vector<int>&, int)>& show) {
    int count = 0, npe = 0;
    const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &count, &npe, &status);
    const int* refs = zub_GetReferenceArray(obj, typ, &status);
    if (!nodes || !refs || count <= 0 || !layer) return;
    int nbrRef = 0, *refVal = nullptr;
    zub_RefList* list = zub_GetListOfReferences(typ, nbrVer, count, nodes + npe,
                                                nodes + (size_t)npe * count, refs + 1,
                                                refs + count, &nbrRef, &refVal, &status);
    for (int r = 0; list && r < nbrRef; r++) {
      std::vector<int> kept;
      for (int i = 0; i < list[r].nbrValid; i++) {
        const int e = list[r].valid[i];
        bool in = true;
        for (int j = 0; in && j < npe; j++) {
          const int v = nodes[(size_t)npe * e + j];
          in = v >= 1 && v <= nbrVer && layer[v] >= 1 && layer[v] <= L;
        }
        if (in) kept.push_back(e);
      }
      show(typ, kept, refVal[r]);
    }
    zub_FreeRefList(list);
    std::free(refVal);
  };
  for (int d = 1; d <= 4; d++)
    for (int typ : kZubDegreeTables[d - 1].srfTypes)
      visible(typ, [this](int t, const std::vector<int>& kept, int ref) {
        showSurfaceElements(t, (int)kept.size(), kept.data(), ref);
      });
  // Volumes: every kind at once, so that each keeps its faces on screen.
  for (int d = 1; d <= 4; d++)
    for (int typ : kZubDegreeTables[d - 1].volTypes) {
      std::vector<int> all;
      visible(typ, [&all](int, const std::vector<int>& kept, int) {
        all.insert(all.end(), kept.begin(), kept.end());
      });
      showVolumeFaces(typ, (int)all.size(), all.data(), 0, true);
    }
  renderNow();
}

void ZubMeshViewer::updateShrink() {
  if (!obj || miniMeshOn) return;
  double plane[4];
  getClipPlane(plane);
  const bool checkDone = srfCheckDone;
  std::vector<int> refs, kinds;
  for (ZubDrawObject* o : hiddenObjects) {
    refs.push_back(o->getRef());
    kinds.push_back(o->getTyp());
  }
  if ((int)refs.size() != hiddenObjects.size()) {
    std::printf("Error when updating the shrink \n");
    return;
  }
  freeScene();
  srfCheckDone = checkDone;
  displayObject(obj, false);
  setClipPlane(plane[0], plane[1], plane[2], plane[3]);
  if (getuseCutPlane()) {
    if (getCapping())
      updateCappingPlaneEntities();
    else
      updateCutPlaneEntities();
  }
  if (allFacesOn) displayAllFacesVolumeObjects();
  for (size_t i = 0; i < refs.size(); i++) {
    ZubDrawObject* o = getSceneObject(kinds[i], refs[i]);
    if (!o) continue;
    hiddenObjects.push(o);
    o->setVisible(false);
  }
  if (!refs.empty()) {
    needUpdateRefVao();
    resetRefPicked();
    resetVerticesOnSurf();
  }
  renderNow();
}

void ZubMeshViewer::setedgesvisible() {
  ZubInt_Status status = {};
  for (int typ : {EntTyp::Edge, EntTyp::P2Edge, EntTyp::P3Edge, EntTyp::P4Edge}) {
    int n = 0;
    if (!obj || zub_GetNumberOfEntities(obj, typ, &n, &status) != 0 || n <= 0) continue;
    const int d = zub_MshTyp2Deg(typ);
    ZubDrawObject* group = edgeObjects.value(d * 4 + typ, nullptr);
    if (!group) continue;
    ZubDrawObject** list = group->getObjectsList();
    for (int j = 0; list && j < group->getNbrObjects(); j++)
      if (list[j]) list[j]->setVisible(ren.EdgeOn);
  }
  needUpdateRefVao();
}
