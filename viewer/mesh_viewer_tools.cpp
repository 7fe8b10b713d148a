// The viewer's file and value tools: the batch extraction tools (static, no window needed),
// the mesh of the visible elements, per-element values on the faces of cut volume elements,
// the mesh summary of the terminal panel.
#include <QVector4D>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "kmf/kmf.h"
#include "viewer/viewer_tools.h"
#include "viewer/zubmeshviewer.h"

int ZubMeshViewer::ExtrSurf(zub_object* mesh, const char* datFile, const char* prefix) {
  return zubExtrSurf(mesh, datFile, prefix);
}

int ZubMeshViewer::ExtrNormalsFromEdgesAtVertices2D(zub_object* mesh, int nbrRef, const int* refs,
                                                    double dist, const char* outName) {
  return zubExtrNormalsFromEdgesAtVertices2D(mesh, nbrRef, refs, dist, outName);
}

int ZubMeshViewer::PlotOverLine(zub_object* mesh, const double* p1, const double* p2,
                                const char* name, ZubFileFailure* failure) {
  return zubPlotOverLine(mesh, p1, p2, name, failure);
}

int ZubMeshViewer::PlotOverLine2D(zub_object* mesh, const double* p1, const double* p2,
                                  const char* name, ZubFileFailure* failure) {
  return zubPlotOverLine2D(mesh, p1, p2, name, failure);
}

int ZubMeshViewer::PlotOverLine3D(zub_object* mesh, const double* p1, const double* p2,
                                  const char* name, ZubFileFailure* failure) {
  return zubPlotOverLine3D(mesh, p1, p2, name, failure);
}

int ZubMeshViewer::printMeshTermInfo(zub_object* mesh, ZubInt_Status*) {
  const std::string text = zubMeshSummaryText(mesh);
  printTerm(text.c_str());
  return 0;
}

// ---------------------------------------------------------------------------------------------

int ZubMeshViewer::zub_WriteVisibleElements(char const* name, ZubInt_Status* status) {
  return writeVisibleElements(name, false, status);
}

int ZubMeshViewer::zub_WriteVisibleElementsClean(char const* name, ZubInt_Status* status) {
  return writeVisibleElements(name, true, status);
}

namespace {

// Reduces a copy of the mesh to what the mini-mesh of `source` shows: the surface and volume
// elements it keeps (kept by the rule the view draws them by, in the copy's numbering, which is
// the source's); no corner, edge or ridge, as the view draws none. False, with the status
// message, when the kept elements cannot be found.
bool keepMiniMeshElements(zub_object* source, zub_object* copy, ZubInt_Status* status) {
  int* kept[ZUB_MINIMESH_TYPE_SLOTS];
  ZubInt_Status st = {};
  if (zub_GetMiniMeshKeptElements(source, kept, &st) != 0) {
    if (status) std::snprintf(status->msg, sizeof status->msg, "no mini-mesh elements to write\n");
    return false;
  }
  for (int typ = EntTyp::Corner; typ < ZUB_MINIMESH_TYPE_SLOTS; typ++) {
    if (typ == EntTyp::Patch) continue;
    int count = 0, npe = 0;
    int* nodes = (int*)zub_GetIndicesArray(copy, typ, &count, &npe, &st);
    int* refs = zub_GetReferenceArray(copy, typ, &st);
    int n = 0;
    for (int e = 1; kept[typ] && nodes && refs && e <= count; e++) {
      if (!kept[typ][e]) continue;
      n++;
      std::memmove(nodes + (size_t)npe * n, nodes + (size_t)npe * e, sizeof(int) * (size_t)npe);
      refs[n] = refs[e];
    }
    if (count > 0) zub_SetNumberOfEntities(copy, typ, n, &st);
  }
  zub_FreeMiniMeshKeptElements(kept);
  return true;
}

// A degree-1 edge by its nodes and reference, with a number: the one it is written under, or
// the one it had.
struct NumberedEdge {
  int a, b, ref, number;
};

bool sameEdgeBefore(const NumberedEdge& x, const NumberedEdge& y) {
  return std::tie(x.a, x.b, x.ref) < std::tie(y.a, y.b, y.ref);
}

// The number each degree-1 edge of `source` is written under (1-based, 0 for one not written),
// from the edges written (old nodes, reference, new number). The draw objects hold nodes, not
// edge numbers, so an edge is found by its nodes and reference; edges that repeat one another
// are paired in the order of their numbers, which the groups keep.
std::vector<int> writtenEdgeNumbers(zub_object* source, std::vector<NumberedEdge> written) {
  ZubInt_Status st = {};
  int count = 0, npe = 0;
  const int* nodes = (const int*)zub_GetIndicesArray(source, EntTyp::Edge, &count, &npe, &st);
  const int* refs = zub_GetReferenceArray(source, EntTyp::Edge, &st);
  std::vector<int> newNumber((size_t)std::max(count, 0) + 1, 0);
  if (!nodes || !refs || npe != 2) return newNumber;
  std::vector<NumberedEdge> old;
  old.reserve((size_t)count);
  for (int e = 1; e <= count; e++) old.push_back({nodes[2 * e], nodes[2 * e + 1], refs[e], e});
  auto byEdgeThenNumber = [](const NumberedEdge& x, const NumberedEdge& y) {
    return std::tie(x.a, x.b, x.ref, x.number) < std::tie(y.a, y.b, y.ref, y.number);
  };
  std::sort(old.begin(), old.end(), byEdgeThenNumber);
  std::sort(written.begin(), written.end(), byEdgeThenNumber);
  for (size_t i = 0, j = 0; i < old.size() && j < written.size();) {
    if (sameEdgeBefore(old[i], written[j]))
      i++;
    else if (sameEdgeBefore(written[j], old[i]))
      j++;
    else
      newNumber[(size_t)old[i++].number] = written[j++].number;
  }
  return newNumber;
}

// The references of a polygon slot's group whose objects are all hidden (one object per
// reference); none when the slot holds no group.
void addHiddenReferences(ZubDrawObject* group, std::set<int>* hidden, std::set<int>* shown) {
  ZubDrawObject** objs = group ? group->getObjectsList() : nullptr;
  for (int j = 0; objs && j < group->getNbrObjects(); j++)
    if (objs[j]) (objs[j]->getVisibility() ? shown : hidden)->insert(objs[j]->getRef());
}

// Keeps, in order, the items of one part of a polygon structure (count items, 1-based headers
// of first list position and reference, a 1-based list of `length` entries) that `keep` takes
// by number, each with its whole list (the getters' 257-entry cap plays no part), entries
// rewritten by `entry`. Returns the new number of each old item, 0 for one left out.
std::vector<int> keepPolygonItems(int* count, int (*hdr)[2], int* length, int* list,
                                  const std::function<bool(int)>& keep,
                                  const std::function<int(int)>& entry) {
  std::vector<int> renumbered((size_t)*count + 1, 0);
  int n = 0, at = 0;
  for (int i = 1; i <= *count; i++) {
    const int first = hdr[i][0], end = i < *count ? hdr[i + 1][0] : *length + 1;
    if (!keep(i)) continue;
    renumbered[i] = ++n;
    const int ref = hdr[i][1];
    hdr[n][0] = at + 1;
    hdr[n][1] = ref;
    for (int p = first; p < end; p++) list[++at] = entry(list[p]);
  }
  *count = n;
  *length = at;
  return renumbered;
}

// Leaves out of a polygon structure the boundary polygons and the polyhedra of hidden
// references, and the inner polygons that only left-out polyhedra named; the faces of the
// polyhedra kept are renumbered. Reads the headers before it rewrites them in place.
void keepVisiblePolygons(KmfPolyhedralStructure* pol, const std::set<int>& hiddenPolygons,
                         const std::set<int>& hiddenPolyhedra) {
  auto same = [](int v) { return v; };
  if (!hiddenPolygons.empty() && pol->BndHdrTab && pol->BndVerTab)
    keepPolygonItems(&pol->NmbBndHdr, pol->BndHdrTab, &pol->NmbBndVer, pol->BndVerTab,
                     [&](int i) { return !hiddenPolygons.count(pol->BndHdrTab[i][1]); }, same);
  if (hiddenPolyhedra.empty() || !pol->VolHdrTab || !pol->VolFacTab || !pol->InnHdrTab || !pol->InnVerTab)
    return;
  keepPolygonItems(&pol->NmbVolHdr, pol->VolHdrTab, &pol->NmbVolFac, pol->VolFacTab,
                   [&](int i) { return !hiddenPolyhedra.count(pol->VolHdrTab[i][1]); }, same);
  std::vector<bool> named((size_t)pol->NmbInnHdr + 1, false);
  for (int p = 1; p <= pol->NmbVolFac; p++) {
    const int f = std::abs(pol->VolFacTab[p]);
    if (f <= pol->NmbInnHdr) named[f] = true;
  }
  const std::vector<int> inner = keepPolygonItems(&pol->NmbInnHdr, pol->InnHdrTab, &pol->NmbInnVer,
                                                  pol->InnVerTab, [&](int i) { return named[i]; }, same);
  for (int p = 1; p <= pol->NmbVolFac; p++) {
    const int f = pol->VolFacTab[p], a = std::abs(f);
    if (a < (int)inner.size()) pol->VolFacTab[p] = f < 0 ? -inner[a] : inner[a];
  }
}

}  // namespace

int ZubMeshViewer::writeVisibleElements(char const* name, bool clean, ZubInt_Status* status) {
  zub_object* copy = nullptr;
  const int made = zub_NewInterface(&copy);
  if (made != 0) std::printf(" zub_NewInterface  status %d \n", made);
  if (!copy || !obj) {
    if (copy) zub_FreeInterface(&copy);
    if (status) std::snprintf(status->msg, sizeof status->msg, "no mesh to write\n");
    return 2;
  }
  ZubInt_Status st = {};
  zub_CopyZubObject(obj, copy, 0);
  if (zub_CopySideLists(obj, copy) != 0) {
    if (status)
      std::snprintf(status->msg, sizeof status->msg,
                    "not enough memory to copy the lists beside the elements\n");
    zub_FreeInterface(&copy);
    return 2;
  }
  int nbrVer = 0;
  zub_GetNumberOfVertices(copy, &nbrVer, &st);

  // Clean variant: new numbers in order of first use; 0 for a vertex not yet kept.
  std::vector<int> kept, newNumber(clean ? (size_t)nbrVer + 1 : 0, 0);
  auto map = [&](int v) {
    if (!clean || v < 1 || v > nbrVer) return v;
    if (!newNumber[v]) {
      kept.push_back(v);
      newNumber[v] = (int)kept.size();
    }
    return newNumber[v];
  };

  struct Kind {
    int typ, deg;
    bool edge;
  };
  static const Kind kKinds[] = {{5, 1, false},  {7, 1, false},  {13, 2, false}, {14, 2, false},
                                {20, 3, false}, {21, 3, false}, {27, 4, false}, {28, 4, false},
                                {3, 1, true},   {12, 2, true},  {19, 3, true},  {26, 4, true}};
  std::vector<int> rewritten;
  // The mini-mesh view draws the kept elements of its layers, not the scene's objects.
  if (miniMeshOn && !keepMiniMeshElements(obj, copy, status)) {
    zub_FreeInterface(&copy);
    return 2;
  }
  if (miniMeshOn) {
    // It draws no edge and no polygon: what names edges goes with them.
    copy->nbrRid = copy->nbrReqEdg = 0;
    KmfFreePolyghedralStructure(copy->polStr);
    copy->polStr = nullptr;
  }
  // Polygons and polyhedra of references hidden in the view go as the hidden surface elements
  // do; a reference counts as hidden when no object of it is visible (the crossed polyhedra and
  // those shown on request are two slots of one kind).
  if (copy->polStr) {
    std::set<int> hiddenPolygons, shownPolygons, hiddenPolyhedra, shownPolyhedra;
    addHiddenReferences(polygonObjects.value(-16 + 4 + 1, nullptr), &hiddenPolygons, &shownPolygons);
    for (int slot : {2, 3})
      addHiddenReferences(polygonObjects.value(-16 + 4 + slot, nullptr), &hiddenPolyhedra, &shownPolyhedra);
    for (int r : shownPolyhedra) hiddenPolyhedra.erase(r);
    keepVisiblePolygons(copy->polStr, hiddenPolygons, hiddenPolyhedra);
  }
  // The degree-1 edges written, while ridges or required edges name edges.
  const bool edgeLists = copy->nbrRid > 0 || copy->nbrReqEdg > 0;
  std::vector<NumberedEdge> writtenEdges;
  for (const Kind& k : kKinds) {
    if (miniMeshOn) break;
    if (k.edge) {
      int count = 0;
      zub_GetNumberOfEntities(obj, k.typ, &count, &st);
      if (count <= 0) continue;
    }
    ZubDrawObject* holder = k.edge ? edgeObjects.value(4 * k.deg + k.typ, nullptr)
                                   : surfaceObjects.value(-340 + 85 * k.deg + k.typ, nullptr);
    if (!holder) continue;
    int count = 0, npe = 0;
    int* nodes = (int*)zub_GetIndicesArray(copy, k.typ, &count, &npe, &st);
    int* refs = zub_GetReferenceArray(copy, k.typ, &st);
    if (npe != ZubDrawTyp2Siz(holder->getTyp())) continue;
    int n = 0;
    ZubDrawObject** groups = holder->getObjectsList();
    for (int g = 0; nodes && refs && groups && g < holder->getNbrObjects(); g++) {
      ZubDrawObject* o = groups[g];
      if (!o || !o->getVisibility()) continue;
      const int* idx = o->getIdxEnt() ? o->getIdxEnt() : holder->getIdxEnt();
      if (!idx) continue;
      // The copy's arrays never grow: the groups hold at most the kind's elements.
      for (int i = 0; i < o->getNbrEnt() && n < count; i++) {
        n++;
        const int* from = idx + (size_t)npe * ((size_t)o->getOffset() + i);
        for (int j = 0; j < npe; j++) nodes[(size_t)npe * n + j] = map(from[j]);
        refs[n] = o->getRef();
        if (k.typ == EntTyp::Edge && edgeLists) writtenEdges.push_back({from[0], from[1], o->getRef(), n});
      }
    }
    zub_SetNumberOfEntities(copy, k.typ, n, &st);
    rewritten.push_back(k.typ);
  }
  if (edgeLists && std::find(rewritten.begin(), rewritten.end(), (int)EntTyp::Edge) != rewritten.end()) {
    const std::vector<int> newEdge = writtenEdgeNumbers(obj, std::move(writtenEdges));
    zub_FollowEdges(copy, newEdge.data(), (int)newEdge.size() - 1);
  }

  if (clean) {
    // Every other kind keeps its elements: their vertices are kept too and renumbered, so no
    // element of the file names a vertex by its old number.
    for (int typ = 2; typ <= 32; typ++) {
      // Ridges name edges, not vertices; patches have no array.
      if (typ == 4 || typ == 6 ||
          std::find(rewritten.begin(), rewritten.end(), typ) != rewritten.end())
        continue;
      int count = 0, npe = 0;
      ZubInt_Status quiet = {};
      int* nodes = (int*)zub_GetIndicesArray(copy, typ, &count, &npe, &quiet);
      if (!nodes || count <= 0 || npe <= 0) continue;
      for (size_t i = (size_t)npe; i < (size_t)npe * ((size_t)count + 1); i++) nodes[i] = map(nodes[i]);
    }
    // So do the polygons (polyhedra name polygons, not vertices). The lists that only name
    // vertices keep those written.
    if (KmfPolyhedralStructure* pol = copy->polStr) {
      for (int i = 1; pol->BndVerTab && i <= pol->NmbBndVer; i++) pol->BndVerTab[i] = map(pol->BndVerTab[i]);
      for (int i = 1; pol->InnVerTab && i <= pol->NmbInnVer; i++) pol->InnVerTab[i] = map(pol->InnVerTab[i]);
    }
    zub_FollowVertices(copy, newNumber.data(), nbrVer);
    std::vector<double> crd;
    std::vector<float> crdFlt;
    std::vector<int> ref;
    if (copy->verCrd) crd.assign(copy->verCrd, copy->verCrd + 3 * ((size_t)nbrVer + 1));
    if (copy->verCrdFlt) crdFlt.assign(copy->verCrdFlt, copy->verCrdFlt + 3 * ((size_t)nbrVer + 1));
    if (copy->verRef) ref.assign(copy->verRef, copy->verRef + nbrVer + 1);
    for (size_t k = 1; k <= kept.size(); k++) {
      const int v = kept[k - 1];
      for (int c = 0; c < 3; c++) {
        if (copy->verCrd) copy->verCrd[3 * k + c] = crd[3 * (size_t)v + c];
        if (copy->verCrdFlt) copy->verCrdFlt[3 * k + c] = crdFlt[3 * (size_t)v + c];
      }
      if (copy->verRef) copy->verRef[k] = ref[v];
    }
    zub_SetNumberOfEntities(copy, 1, (int)kept.size(), &st);
  }
  // Edges not displayed are not written: the line says how many went, so that a mesh written
  // with the edges display off is not taken for one that had none.
  if (!miniMeshOn && !ren.EdgeOn) {
    int dropped = 0;
    for (const Kind& k : kKinds) {
      int count = 0;
      if (k.edge && zub_GetNumberOfEntities(obj, k.typ, &count, &st) == 0 && count > 0) dropped += count;
    }
    if (dropped > 0)
      say("Left out: " + std::to_string(dropped) + (dropped == 1 ? " edge" : " edges") +
          " (the edges are not displayed)");
  }
  const std::string leftOut =
      zubListsLeftOutText(obj, copy, miniMeshOn ? "the mini-mesh shows none" : "their references are hidden");
  if (!leftOut.empty()) say(leftOut);
  const int written = zub_WriteMesh(copy, name, status);
  zub_PrintMeshInfo(copy, &st);
  zub_FreeInterface(&copy);
  return written;
}

// ---------------------------------------------------------------------------------------------

void ZubMeshViewer::updateVolumeValues() {
  if (!obj) return;
  const QVector4D p = trackBall.getCutPlane();
  double plane[4] = {p.x(), p.y(), p.z(), p.w()};
  ZubInt_Status st = {};
  // Per degree: volume types and their field types (tetrahedra, pyramids, prisms, hexahedra),
  // face types and face field types (triangles, quadrilaterals).
  static const int kVol[4][4] = {{8, 9, 10, 11}, {15, 17, 18, 16}, {22, 24, 25, 23}, {29, 31, 32, 30}};
  static const int kVolSol[4][4] = {
      {105, 106, 107, 108}, {112, 113, 114, 115}, {119, 120, 121, 122}, {126, 127, 128, 129}};
  static const int kFace[4][2] = {{5, 7}, {13, 14}, {20, 21}, {27, 28}};
  static const int kFaceSol[4][2] = {{103, 104}, {110, 111}, {117, 118}, {124, 125}};
  for (int d = 1; d <= 4; d++)
    for (int k = 0; k < 4; k++) {
      const int T = kVol[d - 1][k];
      int count = 0;
      if (zub_GetNumberOfEntities(obj, T, &count, &st) != 0 || count <= 0) continue;
      // Only kinds that hold values have anything to show.
      const double* values = zub_GetValuesArrray(obj, T, &st);
      if (!values) continue;
      int nbrCut = 0;
      int* cut = nullptr;
      zub_GetVolumeMeshCutEntitiesByTypPar(obj, plane, T, &nbrCut, &cut, &st);
      if (nbrCut <= 0) {
        std::free(cut);
        continue;
      }
      int nbrFac[2] = {0, 0}, nodPerFac[2] = {0, 0};
      int* facNod[2] = {nullptr, nullptr};
      int* facPar[2] = {nullptr, nullptr};
      zub_GetAllSurfaceFacesFromVolumeByTyp(obj, T, nbrCut, cut, &nbrFac[0], &facNod[0], &facPar[0],
                                            &nodPerFac[0], &nbrFac[1], &facNod[1], &facPar[1],
                                            &nodPerFac[1], &st);
      for (int f = 0; f < 2; f++) {
        const int F = kFace[d - 1][f], S = kFaceSol[d - 1][f];
        if (nbrFac[f] <= 0 || !facNod[f] || !facPar[f]) continue;
        double* perFace = zub_GetCreatedSurfaceSolutionFromVolumeSolution(
            0, kVolSol[d - 1][k], values, F, nbrFac[f], (const int(*)[3])facPar[f], &st);
        const int w = zub_SolTyp2NbrNod(S, 0);
        zub_RefList* refList = nullptr;
        int* refs = nullptr;
        int nbrRef = 0;
        zub_SortSurfaceCutByRef(obj, T, F, &refList, &refs, nbrFac[f], &facNod[f], &facPar[f],
                                nodPerFac[f], &nbrRef, &st);
        QMap<int, ZubDrawObject*>& list = f == 0 ? cutTriObjects : cutQuaObjects;
        ZubDrawObject* target = list.value(-16 + 4 * d + k, nullptr);
        if (perFace && refList && target) {
          std::vector<double> flat;
          for (int r = 0; r < nbrRef; r++) {
            const int n = refList[r].nbrValid;
            double* rows = zub_GetEntitySubArraySolution(perFace, w, n, refList[r].valid);
            if (rows) flat.insert(flat.end(), rows + w, rows + (size_t)w * (n + 1));
            std::free(rows);
          }
          ZubDrawValue* value = valueObjects.value(target, nullptr);
          if (!value) {
            value = new ZubDrawValue(0);
            ownedObjects.emplace_back(value);
          }
          attachData(value, target, sceneValPalette, flat.data(), (int)(flat.size() / (w ? w : 1)),
                     w);
        }
        std::free(perFace);
        std::free(refs);
        zub_FreeRefList(refList);
      }
      for (int f = 0; f < 2; f++) std::free(facNod[f]), std::free(facPar[f]);
      std::free(cut);
    }
}
