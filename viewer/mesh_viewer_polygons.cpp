// Polygons and polyhedra drawn as the triangles of their tessellation, in three slots: the
// boundary polygons (slot 1, Polygon), the faces of the polyhedra the cut plane crosses (slot
// 2, Polyghedron) and the faces of polyhedra shown on request (slot 3, CustomPolygon); and
// their normals, re-uploaded when the polygon-normal option changes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "kmf/kmf.h"
#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

// Turns tessellated faces into drawn triangle groups and keeps their values and normals in step
// with them. addBoundaryPolygons and updatePolygonCutPlaneEntities have the mesh library
// tessellate their faces and pass the arrays to addTessellatedPolygon, which groups the triangles
// by reference, builds or reuses the slot's objects and attaches corners, parents and normals. It
// ends in attachPolygonField, which reads the member objects back to recover the same order, so
// index arrays and counts must be set before that call. updatePolygonNormal later finds the groups
// again through polygonObjects. The triangle order inside a group is what ties all the attached
// arrays together.
int ZubMeshViewer::addTessellatedPolygon(int kind, int slot, int n, int (*ver)[3],
                                         double (*crd)[3], int (*tags)[3], int (*parents)[3],
                                         double (*normals)[3]) {
  if (n <= 0 || !obj) return 0;
  if (kind != kDrawPolygon && kind != kDrawPolyhedron && kind != kDrawCustomPolygon) {
    std::printf(" Error addTessellatedPolygon: zubDrawTyp should be equal to %d or %d or %d\n",
                kDrawPolygon, kDrawPolyhedron, kDrawCustomPolygon);
    return 0;
  }
  // Normals are not required: without them the triangles below get zero vectors.
  if (!ver || !crd || !tags || !parents) return 0;
  updateContext();
  ZubInt_Status status = {};
  // Local corner numbers 3t + 1 .. 3t + 3: no triangle is ever left out.
  std::vector<int> local((size_t)3 * n), refs((size_t)n);
  for (int t = 0; t < n; t++) {
    for (int c = 0; c < 3; c++) local[3 * (size_t)t + c] = 3 * t + c + 1;
    // The third column of parents is the reference that decides which member object draws the
    // triangle.
    refs[t] = parents[t][2];
  }
  int nbrRef = 0, *refVal = nullptr;
  zub_RefList* list =
      zub_GetListOfReferences(EntTyp::Triangle, 3 * n, n, &local[0], &local[3 * (size_t)(n - 1)],
                              &refs[0], &refs[n - 1], &nbrRef, &refVal, &status);
  ZubFaceRefs r = zubFaceRefs(list, refVal, nbrRef);
  // Reuse the slot's objects by key, as their numbers of references may change from call to
  // call; a group object's list is replaced.
  ZubFaceFamily f;
  f.kind = kind;
  f.deg = 1;
  f.k = slot;
  f.table = &polygonObjects;
  f.file = &ZubSceneWindow::addDrawPolygon;
  f.refC = [](int j) { return j; };
  f.reuse = true;
  f.volSurf = kind == kDrawPolyhedron;
  bool created = false;
  ZubDrawObject* group = buildFaceObjects(f, r, &created);
  std::vector<int> pairs((size_t)2 * n);
  std::vector<double> corners((size_t)9 * n);
  std::vector<int> sides((size_t)3 * n);
  std::vector<float> nor((size_t)3 * n);
  int* shared = group ? holdIndexArray(group, (size_t)3 * n) : nullptr;
  const int nbrNormalRows = [&] {
    int m = 0;
    for (int t = 0; t < n; t++) m = std::max(m, parents[t][0]);
    return m;
  }();
  // o runs on across the references and is not reset for each one, so it is the triangle's place
  // in the whole group; each array below is filled at that place.
  int o = 0;
  for (int j = 0; list && j < nbrRef; j++)
    for (int i = 0; i < list[j].nbrValid; i++, o++) {
      // The list numbers triangles from 1 while the tessellation arrays start at 0: entry 3 gives
      // t = 2, whose corners are crd[6] to crd[8].
      const int t = list[j].valid[i] - 1;
      pairs[2 * (size_t)o] = parents[t][1];
      pairs[2 * (size_t)o + 1] = parents[t][2];
      for (int c = 0; c < 3; c++) {
        for (int k = 0; k < 3; k++) corners[9 * (size_t)o + 3 * c + k] = crd[3 * t + c][k];
        sides[3 * (size_t)o + c] = tags[t][c];
        if (shared) shared[3 * (size_t)o + c] = ver[t][c];
      }
      // Normals are stored per polygon from row 1, and the first column of parents names the row.
      // All triangles of one polygon therefore share a normal, and a row below 1 gives a zero
      // vector.
      const int row = parents[t][0];
      for (int k = 0; k < 3; k++)
        nor[3 * (size_t)o + k] =
            normals && row >= 1 && row <= nbrNormalRows ? (float)normals[row][k] : 0.0f;
    }
  // The list and its reference values are released before the test on group, so the early return
  // leaks neither.
  zub_FreeRefList(list);
  std::free(refVal);
  if (!group) return 0;
  ZubDrawObject** objs = group->getObjectsList();
  // Each member gets the same array for the whole group, not a slice of it; readers add the
  // member's offset to reach its own triangles.
  for (int j = 0; objs && j < group->getNbrObjects(); j++)
    if (objs[j]) objs[j]->setIdxEnt(shared);
  group->setNbrEnt(o);
  attachDataPolygons(group, 3 * o, (double(*)[3])corners.data(), (int(*)[3])sides.data(),
                     (const int(*)[2])pairs.data(), (float(*)[3])nor.data(), nullptr);

  // Has to come last: it compares the members' ranges with the entity count set above and reads
  // the vertices through the index arrays just handed out.
  attachPolygonField(group);
  return n;
}

// Gives the group's triangles the displayed solution. It first rebuilds vertex and parent numbers
// per triangle from the members, then picks values by solLocation: 1 reads the vertex field, 2 the
// element field, and with other settings w stays 0 and a previous field is cleared.
void ZubMeshViewer::attachPolygonField(ZubDrawObject* group) {
  if (!obj || !group) return;
  // The triangles in the group's order, the members' ranges following each other: their
  // corners' vertices and the polygon (polyhedron) each comes from.
  std::vector<int> corners, parents;
  ZubDrawObject** objs = group->getObjectsList();
  for (int j = 0; objs && j < group->getNbrObjects(); j++) {
    ZubDrawObject* m = objs[j];
    if (!m) continue;
    const int* idx = m->getIdxEnt();
    const size_t first = (size_t)m->getOffset();
    // Grown to the end of this member's range, so members may come in any order of offset; places
    // no member covers stay 0.
    if (parents.size() < first + m->getNbrEnt()) {
      parents.resize(first + m->getNbrEnt(), 0);
      corners.resize(3 * (first + m->getNbrEnt()), 0);
    }
    for (int t = 0; t < m->getNbrEnt(); t++) {
      m->getPolygonParent(t, &parents[first + t]);
      for (int c = 0; c < 3; c++) corners[3 * (first + t) + c] = idx ? idx[3 * (first + t) + c] : 0;
    }
  }
  const int o = (int)parents.size();
  // The ranges must end exactly at the group's count, otherwise values would land on the wrong
  // triangles; nothing is attached then.
  if (o < 1 || o != group->getNbrEnt()) return;

  // Three values a triangle at its corners (vertex field), or the one value of its polygon or
  // polyhedron (element field).
  ZubInt_Status status = {};
  int nbrEnt = 0, fkind = 0, ite = 0, deg = 0, nbrNod = 0, nbrVer = 0;
  double tim = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &status);
  std::vector<double> values;
  int w = 0;
  if (solLocation == 1) {
    const double* F = zub_GetSolutionsArray(obj, SolTyp::Vertex, ithVerSol, &nbrEnt, &fkind, &ite,
                                            &tim, &deg, &nbrNod, &status);
    if (F && nbrEnt != nbrVer) {
      std::printf("error invalid number of solution: %d != %d \n", nbrEnt, nbrVer);
    } else if (F) {
      bool made = false;
      // made tells whether s is a new array to be freed here; when it is false, s must be left
      // alone.
      double* s = reduceField(const_cast<double*>(F), fkind, nbrEnt, nbrNod, &made);
      w = 3;
      // Row 0 is left as padding and triangle t fills row t + 1. With w = 3, corner 2 of the first
      // triangle goes to values[5], and the upload starts at values.data() + 3.
      values.assign((size_t)3 * (o + 1), 0.0);
      for (int t = 0; t < o; t++)
        for (int c = 0; c < 3; c++) {
          const int v = corners[3 * (size_t)t + c];
          // A vertex number outside the field takes 0, which also covers the 0 stored when a
          // member has no index array.
          values[3 * (size_t)(t + 1) + c] = v >= 1 && v <= nbrEnt ? s[v] : 0.0;
        }
      if (made) std::free(s);
    }
  } else if (solLocation == 2) {
    const int code = ZubDraw2MshType(group->getTyp());
    const double* F = code == 0 ? nullptr
                                : zub_GetSolutionsArray(obj, zub_EntTyp2SolTyp(code, &status),
                                                        ithEltSol, &nbrEnt, &fkind, &ite, &tim,
                                                        &deg, &nbrNod, &status);
    if (F && nbrEnt >= 1 && nbrNod >= 1) {
      bool made = false;
      double* s = reduceField(const_cast<double*>(F), fkind, nbrEnt, nbrNod, &made);
      // Parent numbers beyond the field's entities would read past its end: such a field is
      // not shown.
      const int most = *std::max_element(parents.begin(), parents.end());
      const int least = *std::min_element(parents.begin(), parents.end());
      if (least < 1 || most > nbrEnt) {
        std::printf("error invalid number of solution: %d entities for polygon %d \n", nbrEnt,
                    most);
      } else {
        w = 1;
        values.assign((size_t)o + 1, 0.0);
        // Element values come in records of nbrNod, numbered from 1, and the first value of the
        // parent's record colours the whole triangle: parent 4 with 3 nodes per record reads
        // s[12].
        for (int t = 0; t < o; t++) values[t + 1] = s[(size_t)nbrNod * parents[t]];
      }
      if (made) std::free(s);
    }
  }
  if (w > 0)
    attachData(solutionCarrier(group), group, getpal(), values.data() + w, o, w, true);
  else if (ZubDrawSolution* carrier = solutionObjects.value(group, nullptr))
    // A field these polygons have no values of: the colours of the previous one go.
    attachData(carrier, group, nullptr, nullptr, o, 0, true);
}

// Tessellates the boundary polygons without a face list and returns the number of triangles, or 0
// when the mesh has no polygon structure or no coordinates.
int ZubMeshViewer::addBoundaryPolygons(int, double (*crd)[3], ZubInt_Status*) {
  if (!obj || !obj->polStr || !crd) return 0;
  int nTri = 0, *ver = nullptr, *tags = nullptr, *par = nullptr;
  double *tcrd = nullptr, *nor = nullptr;
  zub_CreateTessellationPolygons(obj->polStr, 1, &crd[0][0], &nTri, &ver, &tcrd, &tags, &par, &nor,
                                 0, nullptr, nullptr);
  const int made = addTessellatedPolygon(kDrawPolygon, 1, nTri, (int(*)[3])ver, (double(*)[3])tcrd,
                                         (int(*)[3])tags, (int(*)[3])par, (double(*)[3])nor);
  // The triangle data has been copied into other arrays by now, so the tessellation can be
  // released whether or not objects were made.
  for (void* p : {(void*)ver, (void*)tags, (void*)par, (void*)tcrd, (void*)nor}) std::free(p);
  return made;
}

// Rebuilds slot 2 for the current clip plane: removes the old faces, asks for the crossed
// polyhedra, collects their faces with the owner of each, then tessellates that list. Without a
// crossed polyhedron the slot stays empty.
void ZubMeshViewer::updatePolygonCutPlaneEntities() {
  if (!obj) return;
  // The faces of the previous plane go whatever this one crosses.
  discardObjects([](ZubDrawObject* o) { return o->getTyp() == kDrawPolyhedron; });
  for (auto it = polygonObjects.begin(); it != polygonObjects.end();)
    it = it.value() && it.value()->getTyp() == kDrawPolyhedron ? polygonObjects.erase(it) : it + 1;
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  KmfPolyhedralStructure* pol = obj->polStr;
  if (!pol || pol->NmbVolHdr <= 0 || nbrVer <= 0 || !crd) return;
  double plane[4];
  getClipPlane(plane);
  ZubInt_Status status = {};
  int nCut = 0, *lst = nullptr;
  zub_GetPolygonVolumeMeshCutEntities(obj, plane, &nCut, &lst, &status);
  std::vector<int> faces, owners;
  // A face two crossed polyhedra share is drawn once, with the first of them: two copies of one
  // polygon, tessellated from either side, would fight in depth.
  std::vector<bool> taken((size_t)pol->NmbInnHdr + 1, false);
  int fac[KmfMaxPolygonSize], vers[KmfMaxPolygonSize];
  for (int i = 0; i < nCut; i++) {
    const int p = lst[i];
    const int nf = KmfGetPolyhedron(pol, p, fac);
    // All faces of a polyhedron are checked before any is collected. One vertex number out of
    // range drops the whole polyhedron, and since its faces are not yet marked as taken, a valid
    // neighbour can still draw the shared ones.
    bool valid = nf > 0;
    for (int f = 0; valid && f < nf; f++) {
      const int nv = KmfGetInnerPolygon(pol, fac[f], vers);
      for (int v = 0; v < nv; v++) valid = valid && vers[v] >= 1 && vers[v] <= nbrVer;
    }
    if (!valid) continue;
    for (int f = 0; f < nf; f++) {
      // Face numbers carry a sign, which is dropped only for the look-up: 7 and -7 are the same
      // entry of taken, but the signed number is what goes to the tessellation.
      const int inner = std::abs(fac[f]);
      if (inner <= pol->NmbInnHdr && taken[inner]) continue;
      // Numbers above NmbInnHdr have no entry in taken, so they are collected without the check
      // for duplicates.
      if (inner <= pol->NmbInnHdr) taken[inner] = true;
      faces.push_back(fac[f]);
      // faces and owners grow together: entry i of one belongs to entry i of the other.
      owners.push_back(p);
    }
  }
  std::free(lst);
  if (faces.empty()) return;
  int nTri = 0, *ver = nullptr, *tags = nullptr, *par = nullptr;
  double *tcrd = nullptr, *nor = nullptr;
  zub_CreateTessellationPolygons(pol, 2, &crd[0][0], &nTri, &ver, &tcrd, &tags, &par, &nor,
                                 (int)faces.size(), faces.data(), owners.data());
  addTessellatedPolygon(kDrawPolyhedron, 2, nTri, (int(*)[3])ver, (double(*)[3])tcrd,
                        (int(*)[3])tags, (int(*)[3])par, (double(*)[3])nor);
  for (void* p : {(void*)ver, (void*)tags, (void*)par, (void*)tcrd, (void*)nor}) std::free(p);
}

// Rebuilds the scaled corner positions of each slot's triangles from the mesh and passes them to
// the buffer, which updates the normals.
void ZubMeshViewer::updatePolygonNormal() {
  if (!obj) return;
  std::vector<double> widened;
  int nbrVer = 0;
  double(*crd)[3] = zubMeshCoordinates(obj, &widened, &nbrVer);
  for (int slot = 1; slot <= 3; slot++) {
    // The keys are -11, -10 and -9 for slots 1, 2 and 3; a slot that was never filled is skipped.
    ZubDrawObject* group = polygonObjects.value(-16 + 4 + slot, nullptr);
    if (!group) continue;
    ZubBufferObject* buf = getBuffer(group);
    if (!buf) {
      std::cout << " warning : attachData: object " << (void*)group << " of type "
                << ZubDrawTyp2Str(group->getTyp()) << " is not present in the scene " << std::endl;
      return;
    }
    double s[4];
    ZubBufferObject::boundingBox2Scaling(buf->box, s);
    std::vector<float> pos;
    ZubDrawObject** objs = group->getObjectsList();
    for (int j = 0; objs && j < group->getNbrObjects(); j++) {
      ZubDrawObject* o = objs[j];
      if (!o || !o->getIdxEnt()) continue;
      for (int t = 0; t < o->getNbrEnt(); t++)
        for (int c = 0; c < 3; c++) {
          const int v = o->getIdxEnt()[3 * (size_t)(o->getOffset() + t) + c];
          // The subtraction is done in double before narrowing to float, which keeps digits for a
          // small mesh far from the origin. With s[0] = 10 and s[3] = 0.5, an x of 14 becomes 2. A
          // bad vertex number still adds zeros, so each triangle keeps its nine floats.
          for (int k = 0; k < 3; k++)
            pos.push_back(v >= 1 && v <= nbrVer && crd ? (float)((crd[v][k] - s[k]) * s[3]) : 0.f);
        }
    }
    // The context must be current before the buffer makes its GL calls through glFunc.
    makeCurrentForGL();
    buf->updateNormals(group, glFunc, pos.data(), ren);
  }
}
