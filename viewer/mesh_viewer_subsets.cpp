// Chosen elements shown on their own as highlights: the outer faces of a set of volume
// elements (custom triangles and quadrilaterals with the displayed field, the jacobian and the
// element values), a set of polyhedra (tessellated custom polygons), a set of surface
// elements (surface objects) and a set of vertices (one custom-point object).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kmf/kmf.h"
#include "viewer/degree_tables.h"
#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

// Shows one set in place of the previous highlight, with all its faces filed under ref.
int ZubMeshViewer::showVolumeElements(int typ, int n, const int* ids, int ref) {
  return showVolumeFaces(typ, n, ids, ref, false);
}

// Works in two ways. Without allGroups the set replaces the earlier highlight and each face shape
// becomes one object under ref; with it, nothing earlier is cleared and the faces keep their own
// references, so calls for several volume kinds can add up. Returns n, the number of elements
// asked for, even when no face came out, and 0 when the input is refused.
int ZubMeshViewer::showVolumeFaces(int typ, int n, const int* ids, int ref, bool allGroups) {
  if (n < 1 || !obj || !ids) return 0;
  updateContext();
  ZubInt_Status status = {};
  int nT = 0, nQ = 0, npfT = 0, npfQ = 0;
  int *triNod = nullptr, *triPar = nullptr, *quaNod = nullptr, *quaPar = nullptr;
  zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(obj, typ, n, ids, &nT, &triNod, &triPar, &npfT, &nQ,
                                            &quaNod, &quaPar, &npfQ, &status);
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  const int d = zub_MshTyp2Deg(typ);
  const int s = zub_EntTyp2SolTyp(typ, &status);
  int count = 0;
  zub_GetNumberOfEntities(obj, typ, &count, &status);
  // Every group of a set keeps its own objects: one kind index per volume kind, one object
  // per reference of the faces.
  int k = 0;
  // Only the allGroups way looks up the kind's rank in the degree table; otherwise k stays 0,
  // which is what the keys built from c * 16 + d * 4 below count on.
  for (int i = 0; allGroups && d >= 1 && d <= 4 && i < 4; i++)
    if (kZubDegreeTables[d - 1].volTypes[i] == typ) k = i;
  if ((nT > 0 || nQ > 0) && !allGroups) {
    discardObjects([](ZubDrawObject* o) { return o->getTyp() >= 67 && o->getTyp() <= 82; });
    removeAllCustomObjects();
    renderNow();
  }
  // Row d - 1 is the degree, the column is the shape: degree 2 gives 13 for triangles and 14 for
  // quadrilaterals.
  static const int kFaceTypes[4][2] = {{5, 7}, {13, 14}, {20, 21}, {27, 28}};
  for (int shape = 0; shape < 2; shape++) {
    const int nS = shape == 0 ? nT : nQ;
    int* nodes = shape == 0 ? triNod : quaNod;
    int* par = shape == 0 ? triPar : quaPar;
    const int npf = shape == 0 ? npfT : npfQ;
    QMap<int, ZubDrawObject*>& table = shape == 0 ? customTriObjects : customQuaObjects;
    // A shape without faces must also lose what an earlier set left for this degree. The objects
    // are collected through their keys first, then discarded, and the keys go last, since the
    // table is the only way used here to find them.
    if (nS <= 0) {
      if (d >= 1 && d <= 4 && !allGroups) {
        std::vector<ZubDrawObject*> stale;
        for (int c = 0; c < nbrRefGroups; c++)
          if (ZubDrawObject* o = table.value(c * 16 + d * 4, nullptr)) stale.push_back(o);
        // The group object has the key of c = -1: for degree 2 it is -8, while c = 0 and c = 1
        // give 8 and 24.
        if (ZubDrawObject* o = table.value(d * 4 - 16, nullptr)) stale.push_back(o);
        discardObjects([&](ZubDrawObject* o) {
          for (ZubDrawObject* x : stale)
            if (x == o) return true;
          return false;
        });
        for (int c = 0; c < nbrRefGroups; c++) table.remove(c * 16 + d * 4);
        table.remove(d * 4 - 16);
      }
      continue;
    }
    // Tested before d - 1 indexes the face types; it skips the shape rather than returning, so the
    // arrays are still released at the end.
    if (d < 1 || d > 4) {
      std::printf("CustomSrf not defined for degree %d \n", d);
      continue;
    }
    const int faceTyp = kFaceTypes[d - 1][shape];
    zub_RefList* list = nullptr;
    int* refVal = nullptr;
    int nbrRef = 0;
    // The sort receives the addresses of nodes and par, so the steps below read these two locals
    // and go no further than sorted.kept faces.
    zub_SortSurfaceCutByRef(obj, typ, faceTyp, &list, &refVal, nS, &nodes, &par, npf, &nbrRef,
                            &status);
    const ZubFaceRefs sorted = zubFaceRefs(list, refVal, nbrRef);
    zub_FreeRefList(list);
    std::free(refVal);
    // One object for the whole set, filed under the reference argument; it stands for the
    // faces the sort kept (those naming existing vertices), not for every face taken.
    ZubFaceRefs one;
    // With 12 faces taken and 11 kept, counts holds 11 and dropped holds 1.
    one.refs = {ref};
    one.counts = {sorted.kept};
    one.dropped = {nS - sorted.kept};
    one.kept = sorted.kept;
    ZubFaceFamily f;
    f.kind = (shape == 0 ? kDrawCustomTriangle : kDrawCustomQuadrilateral) + d - 1;
    f.deg = d;
    f.k = k;
    f.table = &table;
    f.file = shape == 0 ? &ZubSceneWindow::addCustomDrawTriangle
                        : &ZubSceneWindow::addCustomDrawQuad;
    // A reference of -1 would share the group object's key.
    f.refC = [ref](int) { return ref >= 0 ? ref : ref - 2; };
    f.reuse = true;
    if (allGroups) f.refC = [](int j) { return j; };
    bool created = false;
    ZubDrawObject* group = buildFaceObjects(f, allGroups ? sorted : one, &created);
    if (!group || !crd) continue;
    const int(*links)[3] = (const int(*)[3])par;
    // Vertices are numbered from 1 and record 0 of crd is not one of them, hence crd + 1.
    attachData(group, nbrVer, (const double(*)[3])(crd + 1), sorted.kept, nodes, links, bbox);
    if (solExist) {
      std::vector<double> values;
      int npfValues = 0;
      if (faceField(nbrVer, s, count, faceTyp, shape == 0, d, sorted.kept, nodes, links, &values,
                    &npfValues, &status))
        attachFaceField(group, values, npfValues, true);
    }
    if (jacDim == 3) {
      int nbrEnt = 0, kind = 0, ite = 0, q = 0, nbrNod = 0;
      double tim = 0;
      double* J = zub_GetJacobiansArray(obj, typ, 1, &nbrEnt, &kind, &ite, &tim, &q, &nbrNod,
                                        &status);
      // The faces point to elements by number, so an array that does not hold one entry per
      // element of this type is not used.
      if (J && nbrEnt == count) {
        double* v = zub_GetCreatedSurfaceSolutionFromVolumeSolution(q, s, J, faceTyp, sorted.kept,
                                                                   links, &status);
        const int npfJ =
            zub_SolTyp2NbrNod(shape == 0 ? SolTyp::Triangle : SolTyp::Quadrilateral, q);
        if (v && npfJ > 0) {
          ZubDrawJacobian* carrier = jacobianObjects.value(group, nullptr);
          if (!carrier) {
            carrier = new ZubDrawJacobian(0);
            ownedObjects.emplace_back(carrier);
            addObject(carrier);
          }
          // Record 0 of v is skipped: with 3 values per face, the first face starts at v[3]. The
          // number per face follows the jacobian's own degree q, not the mesh degree d.
          attachData(carrier, group, getJacPal(), v + npfJ, sorted.kept, npfJ);
        }
        std::free(v);
      }
    }
    if (qualDim == 3) {
      if (valMode == 1) {
        const double* V = zub_GetValuesArrray(obj, typ, &status);
        if (V) {
          std::vector<double> values((size_t)sorted.kept);
          for (int i = 0; i < sorted.kept; i++) {
            // The second number of each link triple is the volume element behind the face, so face
            // 2 reads par[7]. A number outside 1 to count gives the value 0 instead of a read
            // beyond V.
            const int e = par[3 * i + 1];
            values[i] = e >= 1 && e <= count ? V[e] : 0.0;
          }
          ZubDrawValue* carrier = valueObjects.value(group, nullptr);
          if (!carrier) {
            carrier = new ZubDrawValue(0);
            ownedObjects.emplace_back(carrier);
            addObject(carrier);
          }
          attachData(carrier, group, getValPal(), values.data(), sorted.kept, 1);
        }
      } else {
        std::printf("showVolumeElements: print values, case %d not done yet \n ", valMode);
      }
    }
  }
  for (void* p : {(void*)triNod, (void*)triPar, (void*)quaNod, (void*)quaPar}) std::free(p);
  return n;
}

// Gathers the faces of the chosen polyhedra with the polyhedron each one came from, then
// tessellates them together. Returns what addTessellatedPolygon made, or 0 when no polyhedron
// could be used.
int ZubMeshViewer::showPolyhedraVolumeElements(int n, const int* ids) {
  if (!obj || !obj->polStr || n <= 0 || !ids) return 0;
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  if (!crd) return 0;
  updateContext();
  KmfPolyhedralStructure* pol = obj->polStr;
  std::vector<int> faces, owners;
  int fac[KmfMaxPolygonSize], vers[KmfMaxPolygonSize];
  for (int i = 0; i < n; i++) {
    const int nf = KmfGetPolyhedron(pol, ids[i], fac);
    // A polyhedron is taken whole or not at all: every vertex of its faces is checked before the
    // first face is stored, so one bad vertex number drops the polyhedron and the others still
    // show.
    bool valid = nf > 0;
    for (int f = 0; valid && f < nf; f++) {
      const int nv = KmfGetInnerPolygon(pol, fac[f], vers);
      for (int v = 0; v < nv; v++) valid = valid && vers[v] >= 1 && vers[v] <= nbrVer;
    }
    if (!valid) continue;
    for (int f = 0; f < nf; f++) {
      // faces and owners grow together, entry for entry; a face shared by two chosen polyhedra is
      // listed twice, once for each owner.
      faces.push_back(fac[f]);
      owners.push_back(ids[i]);
    }
  }
  if (faces.empty()) return 0;
  int nTri = 0, *ver = nullptr, *tags = nullptr, *par = nullptr;
  double *tcrd = nullptr, *nor = nullptr;
  zub_CreateTessellationPolygons(pol, 2, &crd[0][0], &nTri, &ver, &tcrd, &tags, &par, &nor,
                                 (int)faces.size(), faces.data(), owners.data());
  const int made = addTessellatedPolygon(kDrawCustomPolygon, 3, nTri, (int(*)[3])ver,
                                         (double(*)[3])tcrd, (int(*)[3])tags, (int(*)[3])par,
                                         (double(*)[3])nor);
  for (void* p : {(void*)ver, (void*)tags, (void*)par, (void*)tcrd, (void*)nor}) std::free(p);
  return made;
}

// Copies the node lists of the chosen elements into an array of their own and shows them as one
// object under ref inside a group. Returns n, which also counts the numbers passed over.
int ZubMeshViewer::showSurfaceElements(int typ, int n, const int* ids, int ref) {
  if (n < 1 || !obj || !ids) return 0;
  updateContext();
  // The first four types are triangles and the last four quadrilaterals, each by rising degree, so
  // i % 4 is the step from the base kind: type 14 sits at i = 5 and gives kDrawSrfQuadrilateral +
  // 1.
  static const int kTypes[8] = {5, 13, 20, 27, 7, 14, 21, 28};
  int kind = -1;
  for (int i = 0; i < 8; i++)
    if (kTypes[i] == typ) kind = (i < 4 ? kDrawSrfTriangle : kDrawSrfQuadrilateral) + i % 4;
  if (kind < 0) {
    std::printf("showSurfaceElements: unknown surface type: %s \n",
                ZubDrawTyp2Str(ZubObjTyp2DrawTyp(typ)));
    return 0;
  }
  ZubInt_Status status = {};
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  int count = 0, npe = 0;
  const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &count, &npe, &status);
  if (!nodes || !crd) return 0;
  ZubDrawObject* perRef = makeObject(kind, ref);
  ZubDrawObject* group = makeObject(kind, -1);
  if (!perRef || !group) return 0;
  addObject(perRef);
  // Numbers that name no element of the type are passed over.
  int* copy = holdIndexArray(group, (size_t)n * npe);
  std::vector<int> links;
  int kept = 0;
  for (int i = 0; i < n; i++) {
    if (ids[i] < 1 || ids[i] > count) continue;
    // Elements are numbered from 1 in nodes but packed from 0 in copy. With three nodes each and
    // ids 4, 0, 6, element 4 fills copy[0] to copy[2], 0 is skipped and element 6 fills copy[3] to
    // copy[5].
    for (int j = 0; j < npe; j++) copy[(size_t)npe * kept + j] = nodes[(size_t)npe * ids[i] + j];
    links.insert(links.end(), {typ, ids[i], 0});
    kept++;
  }
  // Keeps at least one triple, so links.data() points to real storage even when no number was
  // valid.
  links.resize((size_t)3 * (kept > 0 ? kept : 1));
  perRef->setRef(ref);
  perRef->setOffset(0);
  perRef->setNbrEnt(kept);
  // The object reads its nodes from the array held for the group, so the two must stay together.
  perRef->setIdxEnt(copy);
  perRef->setVisible(true);
  perRef->setVolSurf(false);
  addObject(group);
  addDrawObject(group);
  ZubDrawObject** list = holdObjectList(group, 1);
  list[0] = perRef;
  group->setObjectsList(1, list);
  group->setVisible(true);
  group->setVolSurf(false);
  attachData(group, nbrVer, (const double(*)[3])(crd + 1), kept, copy,
             (const int(*)[3])links.data(), bbox);
  addDrawSurface(zub_MshTyp2Deg(typ), typ, -1, group);
  return n;
}

// Replaces the highlighted vertices with the given ones and returns their object, or null when the
// selection is empty, which is also how a highlight is cleared.
ZubDrawObject* ZubMeshViewer::showFilteredVertices(int count, const int* ids) {
  updateContext();
  // Objects of this kind made elsewhere leave the scene only; the viewer's own are deleted.
  for (ZubDrawObject* o : getLstObj().value(kDrawCustomVertex).values()) removeObject(o);
  discardObjects([](ZubDrawObject* o) { return o->getTyp() == kDrawCustomVertex; });
  // No object for an empty selection: a point object of no entity draws every vertex.
  if (count <= 0 || !ids) return nullptr;
  ZubDrawObject* points = makeObject(kDrawCustomVertex, -1);
  if (!points) return nullptr;
  addObject(points);
  addDrawObject(points);
  points->setVisible(true);
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = obj ? zubMeshCoordinates(obj, &widened, &nbrVer) : nullptr;
  // Without a mesh crd is null and nbrVer 0; the test keeps crd + 1 from being formed on a null
  // pointer.
  attachData(points, nbrVer, crd ? (const double(*)[3])(crd + 1) : nullptr, count, ids, nullptr,
             getbbox());
  return points;
}
