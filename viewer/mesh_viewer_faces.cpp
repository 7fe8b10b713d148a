// What the builders of faces derived from volume elements share: the per-reference and group
// objects of one family, the displayed field on such faces, and the removal of what the
// viewer made (removed from the scene first, deleted afterwards, with the field carriers and
// the arrays the objects hold).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

// Turns faces sorted by reference into draw objects and gives them their field values. The counts
// gathered per reference go to buildFaceObjects, which makes or reuses one group object and one
// object per reference, each covering a run of the shared face array. faceField then computes
// values for those same faces, and attachFaceField passes them to the group's carrier.
// ownedObjects owns the objects and heldArrays the lists they point to, so discardObjects has to
// release both in step.
ZubFaceRefs zubFaceRefs(const zub_RefList* list, const int* refs, int nbrRef) {
  ZubFaceRefs r;
  for (int i = 0; list && i < nbrRef; i++) {
    r.refs.push_back(refs ? refs[i] : list[i].ref);
    r.counts.push_back(list[i].nbrValid);
    r.dropped.push_back(list[i].nbrInvalid);
    r.kept += list[i].nbrValid;
  }
  return r;
}

// Gives each triangle its own three records of five doubles, position then two weights, hence 15
// per face. Rows may be longer than three nodes; stride steps over the rest.
std::vector<double> zubFlatTriangles(const double (*crd)[3], const int* nodes, int stride,
                                     int nbrFac) {
  // The third weight is implied as 1 minus the other two, so {0, 0} marks the third corner.
  static const double kWeights[3][2] = {{1, 0}, {0, 1}, {0, 0}};
  std::vector<double> flat;
  flat.reserve((size_t)15 * (nbrFac > 0 ? nbrFac : 0));
  for (int f = 0; f < nbrFac; f++)
    for (int c = 0; c < 3; c++) {
      const double* p = crd[nodes[(size_t)stride * f + c]];
      flat.insert(flat.end(), {p[0], p[1], p[2], kWeights[c][0], kWeights[c][1]});
    }
  return flat;
}

// With 2 cut planes, 3 capping planes and 4 isosurfaces the slot is max(12, 11) = 12; with 6 and 5
// it moves to max(12, 15) = 15.
int ZubMeshViewer::allFacesSlot() const {
  // Its usual slot, unless the capping planes and isosurfaces reach it.
  return std::max(nbrUsrCutPlanes + 10, nbrUsrCutPlanes + nbrUsrCapPlanes + nbrIsosurfaces + 2);
}

// Replaces both sets, four doubles per plane. The old arrays are freed before the copy, so cut and
// cap must not point into them. A count is set only after its copy, so a failed allocation leaves
// a null array with a count of 0.
void ZubMeshViewer::setUserPlanes(int nCut, const double* cut, int nCap, const double* cap) {
  std::free(usrCutPlanes);
  std::free(usrCapPlanes);
  usrCutPlanes = usrCapPlanes = nullptr;
  nbrUsrCutPlanes = nbrUsrCapPlanes = 0;
  if (nCut > 0 && cut && (usrCutPlanes = (double*)std::malloc(sizeof(double) * 4 * nCut))) {
    std::copy(cut, cut + 4 * nCut, usrCutPlanes);
    nbrUsrCutPlanes = nCut;
  }
  if (nCap > 0 && cap && (usrCapPlanes = (double*)std::malloc(sizeof(double) * 4 * nCap))) {
    std::copy(cap, cap + 4 * nCap, usrCapPlanes);
    nbrUsrCapPlanes = nCap;
  }
}

void ZubMeshViewer::setIsosurfaces(int n, const double* values) {
  std::free(isosurfaces);
  isosurfaces = nullptr;
  nbrIsosurfaces = 0;
  if (n > 0 && values && (isosurfaces = (double*)std::malloc(sizeof(double) * n))) {
    std::copy(values, values + n, isosurfaces);
    nbrIsosurfaces = n;
  }
}

// The array starts out filled with nulls and has at least one entry, even for n of 0. It lives
// until the holder's entry in heldArrays is erased, so the caller must not free it. The deleter is
// named because shared_ptr<void> could not otherwise release an array.
ZubDrawObject** ZubMeshViewer::holdObjectList(const ZubDrawObject* holder, size_t n) {
  std::shared_ptr<void> a(new ZubDrawObject*[n > 0 ? n : 1](),
                          std::default_delete<ZubDrawObject*[]>());
  heldArrays[holder].push_back(a);
  return static_cast<ZubDrawObject**>(a.get());
}

int* ZubMeshViewer::holdIndexArray(const ZubDrawObject* holder, size_t n) {
  std::shared_ptr<void> a(new int[n > 0 ? n : 1](), std::default_delete<int[]>());
  heldArrays[holder].push_back(a);
  return static_cast<int*>(a.get());
}

void ZubMeshViewer::discardObjects(const std::function<bool(ZubDrawObject*)>& which) {
  std::unordered_set<ZubDrawObject*> gone;
  for (const auto& o : ownedObjects)
    if (which(o.get())) gone.insert(o.get());
  if (gone.empty()) return;
  // The carriers of their fields go with them; the tables forget them at the removal.
  std::vector<ZubDrawObject*> carriers;
  // Carriers are looked up while the tables still know the objects, since the removal below drops
  // those links.
  for (ZubDrawObject* o : gone) {
    if (ZubDrawObject* s = solutionObjects.value(o, nullptr)) carriers.push_back(s);
    if (ZubDrawObject* s = jacobianObjects.value(o, nullptr)) carriers.push_back(s);
    if (ZubDrawObject* s = valueObjects.value(o, nullptr)) carriers.push_back(s);
  }
  for (const auto& o : ownedObjects)
    if (std::find(carriers.begin(), carriers.end(), o.get()) != carriers.end())
      gone.insert(o.get());
  // Order matters: objects leave the scene while they and their lists still exist, then the lists
  // go, and erasing from ownedObjects deletes the objects last.
  for (ZubDrawObject* o : gone)
    if (isRegistered(o)) removeObject(o);
  for (ZubDrawObject* o : gone) heldArrays.erase(o);
  ownedObjects.erase(std::remove_if(ownedObjects.begin(), ownedObjects.end(),
                                    [&](const std::unique_ptr<ZubDrawObject>& o) {
                                      return gone.count(o.get()) > 0;
                                    }),
                     ownedObjects.end());
}

ZubDrawObject* ZubMeshViewer::buildFaceObjects(const ZubFaceFamily& f, const ZubFaceRefs& r,
                                               bool* created) {
  const int nbrRef = (int)r.refs.size();
  // With deg 1 to 4 and k 0 to 3, base takes sixteen different values, 4 to 19, so c * 16 + base
  // stays unique per family and c. For deg 2, k 1 and c 3 the key is 48 + 9 = 57. Reuse finds an
  // object only if f.file stored it in f.table under this key.
  const int base = f.deg * 4 + f.k;
  ZubDrawObject* group = f.reuse ? f.table->value(f.groupC * 16 + base, nullptr) : nullptr;
  *created = group == nullptr;
  if (!group) {
    group = makeObject(f.kind, -1);
    if (!group) return nullptr;
    addObject(group);
    addDrawObject(group);
    (this->*f.file)(f.deg, f.k, f.groupC, group);
  }
  // A rebuild hands the group a new list: the previous one goes.
  heldArrays.erase(group);
  ZubDrawObject** list = holdObjectList(group, (size_t)nbrRef);
  int offset = 0;
  for (int j = 0; j < nbrRef; j++) {
    const int c = f.refC(j);
    ZubDrawObject* o = f.reuse ? f.table->value(c * 16 + base, nullptr) : nullptr;
    if (!o) {
      o = makeObject(f.kind, r.refs[j]);
      if (!o) continue;
      // Unlike the group, these objects are not passed to addDrawObject; the group reaches them
      // through its list.
      addObject(o);
      (this->*f.file)(f.deg, f.k, c, o);
    }
    // Set on reused objects too, since a rebuild can change every count. Counts 4, 3 and 5 give
    // offsets 0, 4 and 7.
    o->setRef(r.refs[j]);
    o->setOffset(offset);
    o->setNbrEnt(r.counts[j]);
    o->setVisible(true);
    o->setVolSurf(f.volSurf);
    list[j] = o;
    offset += r.counts[j];
  }
  group->setObjectsList(nbrRef, list);
  group->setVisible(true);
  group->setVolSurf(f.volSurf);
  return group;
}

// Returns true only with nFaces + 1 rows of *npf values, row 0 being a filler because faces are
// numbered from 1. Location 2 takes the field of the parent volume elements, location 1 that of
// the vertices; any other value gives no field.
bool ZubMeshViewer::faceField(int nbrVer, int volSolTyp, int volCount, int srfTyp,
                              bool triangle, int deg, int nFaces, const int* nodes,
                              const int (*parents)[3], std::vector<double>* values, int* npf,
                              ZubInt_Status* status) {
  values->clear();
  *npf = 0;
  if (nFaces <= 0) return false;
  int nbrEnt = 0, kind = 0, ite = 0, q = 0, nbrNod = 0;
  double tim = 0;
  double* out = nullptr;
  if (solLocation == 2) {
    double* F = zub_GetSolutionsArray(obj, volSolTyp, ithEltSol, &nbrEnt, &kind, &ite, &tim, &q,
                                      &nbrNod, status);
    if (!F) return false;
    // The field is indexed by volume element, so a different count means it does not match this
    // mesh.
    if (nbrEnt != volCount) {
      std::printf("error\n");
      return false;
    }
    bool made = false;
    double* s = reduceField(F, kind, nbrEnt, nbrNod, &made);
    out = zub_GetCreatedSurfaceSolutionFromVolumeSolution(q, volSolTyp, s, srfTyp, nFaces,
                                                          parents, status);
    // made tells whether reduceField allocated a new array. If not, s is the mesh's own F and must
    // not be freed.
    if (made) std::free(s);
    *npf = zub_SolTyp2NbrNod(triangle ? SolTyp::Triangle : SolTyp::Quadrilateral, q);
  } else if (solLocation == 1) {
    double* F = zub_GetSolutionsArray(obj, SolTyp::Vertex, ithVerSol, &nbrEnt, &kind, &ite, &tim,
                                      &q, &nbrNod, status);
    if (!F) return false;
    if (nbrEnt != nbrVer) {
      std::printf("error\n");
      return false;
    }
    *npf = triangle ? (deg + 1) * (deg + 2) / 2 : (deg + 1) * (deg + 1);
    // The node count follows the degree: for deg 2, a triangle has 3 * 4 / 2 = 6 nodes and a
    // quadrilateral 3 * 3 = 9.
    double* E =
        zub_GetSolAtCreatedElementsFromSolAtVertices(obj, F, nbrEnt, kind, nodes, *npf, nFaces);
    bool made = false;
    out = reduceField(E, kind, nFaces, *npf, &made);
    // E belongs to this function. When nothing new was made, out is E itself and is freed once at
    // the end.
    if (made) std::free(E);
  } else {
    return false;
  }
  if (!out || *npf <= 0) {
    std::free(out);
    return false;
  }
  values->assign(out, out + (size_t)(nFaces + 1) * *npf);
  std::free(out);
  return true;
}

void ZubMeshViewer::attachFaceField(ZubDrawObject* group, const std::vector<double>& values,
                                    int npf, bool refresh) {
  if (!group || npf <= 0 || values.size() < (size_t)npf) return;
  // Undoes the filler row: 33 values at 3 per face are 11 rows, so n is 10, and the data passed on
  // starts at row 1.
  const int n = (int)(values.size() / npf) - 1;
  attachData(solutionCarrier(group), group, getpal(), values.data() + npf, n, npf, refresh);
}

// The result points either into the mesh or into widened, so it must not be freed, and widened
// must outlive it unchanged.
double (*zubMeshCoordinates(zub_object* obj, std::vector<double>* widened, int* nbrVer))[3] {
  ZubInt_Status status = {};
  *nbrVer = 0;
  if (!obj) return nullptr;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, nbrVer, &status);
  if (obj->verCrd) return (double(*)[3])obj->verCrd;
  if (!obj->verCrdFlt) return nullptr;
  widened->assign(3 * ((size_t)*nbrVer + 1), 0.0);
  // Starts at 3 because vertex 0 is a filler, left at zero.
  for (size_t i = 3; i < widened->size(); i++) (*widened)[i] = obj->verCrdFlt[i];
  return (double(*)[3])widened->data();
}
