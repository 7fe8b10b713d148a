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
  ZubInt_Status status = {};
  // The elements the mini-mesh keeps, by the rule of the batch reduction, grouped by reference.
  int* kept[ZUB_MINIMESH_TYPE_SLOTS];
  zub_GetMiniMeshKeptElements(obj, kept, &status);
  auto visible = [&](int typ, const std::function<void(int, const std::vector<int>&, int)>& show) {
    int count = 0, npe = 0;
    const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &count, &npe, &status);
    const int* refs = zub_GetReferenceArray(obj, typ, &status);
    if (!nodes || !refs || count <= 0 || !kept[typ]) return;
    int nbrRef = 0, *refVal = nullptr;
    zub_RefList* list = zub_GetListOfReferences(typ, nbrVer, count, nodes + npe,
                                                nodes + (size_t)npe * count, refs + 1,
                                                refs + count, &nbrRef, &refVal, &status);
    for (int r = 0; list && r < nbrRef; r++) {
      std::vector<int> shown;
      for (int i = 0; i < list[r].nbrValid; i++)
        if (kept[typ][list[r].valid[i]]) shown.push_back(list[r].valid[i]);
      show(typ, shown, refVal[r]);
    }
    zub_FreeRefList(list);
    std::free(refVal);
  };
  for (int d = 1; d <= 4; d++)
    for (int typ : kZubDegreeTables[d - 1].srfTypes)
      visible(typ, [this](int t, const std::vector<int>& shown, int ref) {
        showSurfaceElements(t, (int)shown.size(), shown.data(), ref);
      });
  // Volumes: every kind at once, so that each keeps its faces on screen.
  for (int d = 1; d <= 4; d++)
    for (int typ : kZubDegreeTables[d - 1].volTypes) {
      std::vector<int> all;
      visible(typ, [&all](int, const std::vector<int>& shown, int) {
        all.insert(all.end(), shown.begin(), shown.end());
      });
      showVolumeFaces(typ, (int)all.size(), all.data(), 0, true);
    }
  zub_FreeMiniMeshKeptElements(kept);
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
