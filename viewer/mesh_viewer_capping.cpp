// Filled sections of the volume elements: the capping of the interactive cut plane (flat
// triangles on degree-1 elements, curved 6-node triangles and 9-node quadrilaterals on P2
// tetrahedra), the fixed capping planes of the parameter file and the isosurfaces of a vertex
// field. The sections come from the library's marching tetrahedra; each face is put in the
// order of its parent element's reference and carries the displayed field, transferred
// through its points' weights in the element. Faces of the mesh on the plane are given once,
// by a capped element on either side of them (OnPlaneFaces).
#include <QVector4D>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "meshlib/surface_links.h"
#include "viewer/degree_tables.h"
#include "viewer/derived_faces.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Degree-1 capping or isosurface triangles of one volume kind, in draw order.
struct CapTriangles {
  int n = 0;
  ZubFaceRefs refs;
  std::vector<double> records;  // 15 per face: (x, y, z, w0, w1) of its three corners
  std::vector<int> links;       // 3 per face: type, element, 1000
};

// Sorts the n triangles (points crd, weights wgt, parents par, rows from face 1) by the
// reference of their elements; wgt and par are rewritten in draw order.
CapTriangles sortCapTriangles(zub_object* obj, int typ, int n, const double* crd, double** wgt,
                              int** par, ZubInt_Status* status) {
  CapTriangles c;
  if (n <= 0) return c;
  zub_RefList* list = nullptr;
  int *refs = nullptr, *idx = nullptr, *draw = nullptr, nbrRef = 0;
  zub_SortSurfaceCappingByRef(obj, typ, EntTyp::Triangle, &list, &refs, n, &idx, &draw, par, wgt,
                              3, &nbrRef, status);
  c.refs = zubFaceRefs(list, refs, nbrRef);
  c.n = c.refs.kept;
  static const double kWeights[3][2] = {{1, 0}, {0, 1}, {0, 0}};
  for (int i = 0; idx && i < 3 * c.n; i++) {
    const double* p = crd + 3 * (3 + (size_t)idx[i]);
    c.records.insert(c.records.end(), {p[0], p[1], p[2], kWeights[i % 3][0], kWeights[i % 3][1]});
  }
  if (draw) c.links.assign(draw, draw + 3 * (size_t)c.n);
  zub_FreeRefList(list);
  std::free(refs);
  std::free(idx);
  std::free(draw);
  return c;
}

// One scalar per node of a field (values of nbrEnt rows of nbrNod nodes, rows from 1).
std::vector<double> scalarField(zub_object* obj, int vecComp, const double* F, int kind,
                                int nbrEnt, int nbrNod) {
  const size_t n = (size_t)(nbrEnt + 1) * nbrNod;
  if (kind == 1) return std::vector<double>(F, F + n);
  double* s = kind == 2 ? zub_GetSolutionsNormArray(obj, vecComp, F, nbrEnt, nbrNod)
                        : zub_GetSolutionsDetArray(obj, F, nbrEnt, nbrNod, kind);
  std::vector<double> out;
  if (s) out.assign(s, s + n);
  std::free(s);
  return out;
}

// The faces of the mesh lying on the plane that the window's caps would leave open or give
// twice. Such a face is given by the element on one side of it, as each cap takes its vertices
// on the plane: the flat cap by their exact signs (the element above when none is above 0, the
// one below when all are, both in part otherwise), the curved cap of P2 tetrahedra whole by the
// element below when all are above 0, else by the one above. Where the element that would give
// it is of a kind the window does not cap (P2 prisms, Q2 hexahedra, ... over P2 tetrahedra), a
// capped element on the other side gives it whole, once; an element that would give part of a
// face given whole is left out of its kind's cap (its section lies along that face only). When
// the interactive plane holds the whole mesh on the side the window keeps and runs along it,
// each face of the mesh on the plane is the boundary's and is given by its own element; a face
// of the boundary on a plane that crosses the mesh elsewhere is left as the caps give it.
//
// The element that would give a face lies across the plane by the exact signs, so it is in its
// kind's selection: the faces are found among the selected elements, and only where one of them
// wants a giver that no selection holds are the capped kinds' elements looked at. A face of the
// boundary lies in no selection: its elements are looked at only once one pass over the
// vertices has found the plane along the mesh, which leaves out every plane through the mesh
// (a pass over the elements each time the plane runs along a layer of vertices inside the mesh
// doubled the rebuild of a million P2 tetrahedra).
struct OnPlaneFaces {
  struct Faces {
    std::vector<int> elements, faces;  // given whole: element, local face
    std::vector<int> dropped;          // left out of the kind's cap, ascending
  };
  std::map<int, Faces> byType;
  // The curved cap's tolerance where the vertices were passed over for it, else -1.
  double onLevel = -1;

  // The cut list of a kind without the elements left out; returns the new count.
  int keep(int typ, int* lst, int n) const {
    auto it = byType.find(typ);
    if (it == byType.end() || it->second.dropped.empty()) return n;
    const std::vector<int>& d = it->second.dropped;
    int m = 0;
    for (int i = 0; i < n; i++)
      if (!std::binary_search(d.begin(), d.end(), lst[i])) lst[m++] = lst[i];
    return m;
  }
  const Faces* of(int typ) const {
    auto it = byType.find(typ);
    return it == byType.end() || it->second.elements.empty() ? nullptr : &it->second;
  }
};

// The kinds the window's caps take: degree-1 ones, and P2 tetrahedra when curved (the
// interactive plane; the fixed capping planes cap degree-1 kinds only).
bool cappedKind(int typ, bool curved) {
  return (typ >= EntTyp::Tetrahedron && typ <= EntTyp::Hexahedron) || (curved && typ == EntTyp::P2Tetrahedron);
}

// What the first capped kind's selection gave of the vertices: their box and the largest
// plane value over them (known false where no kind was selected).
struct VertexPass {
  bool known = false;
  double box[6] = {0, 0, 0, 0, 0, 0};
  double highest = -INFINITY;
};

// The elements of each volume kind of the mesh that the plane crosses (the window's selection,
// by exact signs), by type; the kinds not capped only where some kind is, whose faces on the
// plane they may leave to it. The lists are the caller's to free. The first selection also
// gives *vertices, from its own pass over them.
std::map<int, std::pair<int, int*>> crossedElements(zub_object* obj, double* plane, bool curved, VertexPass* vertices) {
  std::map<int, std::pair<int, int*>> lists;
  ZubInt_Status status = {};
  bool anyCapped = false;
  for (int pass = 0; pass < 2; pass++)
    for (const ZubDegreeTables& t : kZubDegreeTables)
      for (int typ : t.volTypes) {
        if (cappedKind(typ, curved) != (pass == 0) || (pass == 1 && !anyCapped)) continue;
        int count = 0, nCut = 0, *lst = nullptr;
        zub_GetNumberOfEntities(obj, typ, &count, &status);
        if (count <= 0) continue;
        if (!vertices->known)
          vertices->known = zub_GetVolumeMeshCutEntitiesAndHighestByTyp(obj, plane, typ, 0, &nCut, &lst, &status,
                                                                       vertices->box, &vertices->highest) == 0;
        else
          zub_GetVolumeMeshCutEntitiesByTypPar(obj, plane, typ, &nCut, &lst, &status);
        anyCapped = true;
        lists[typ] = {nCut, lst};
      }
  return lists;
}

// curved: the window caps P2 tetrahedra (the interactive plane), or only degree-1 kinds (the
// fixed capping planes). crossed: every kind's selection.
OnPlaneFaces facesOnPlane(zub_object* obj, const double* plane, bool curved,
                          const std::map<int, std::pair<int, int*>>& crossed, const VertexPass& pass) {
  OnPlaneFaces out;
  ZubInt_Status status = {};
  auto capped = [curved](int typ) { return cappedKind(typ, curved); };
  // Where every kind is capped by one rule (all flat, or P2 tetrahedra alone) each face between
  // two elements is given once already: only a plane along the mesh is looked at, the
  // interactive one.
  bool uncapped = false, flat = false, p2 = false;
  for (const auto& kind : crossed) {
    uncapped = uncapped || !capped(kind.first);
    flat = flat || kind.first <= EntTyp::Hexahedron;
    p2 = p2 || (curved && kind.first == EntTyp::P2Tetrahedron);
  }
  int nbrVer = 0;
  zub_GetNumberOfVertices(obj, &nbrVer, &status);
  const bool meet = uncapped || (flat && p2);
  if (!(meet || curved) || crossed.empty() || nbrVer < 3 || (!obj->verCrd && !obj->verCrdFlt)) return out;
  // The plane as both caps take it, scaled by a power of two, and the curved cap's tolerance;
  // for the interactive plane, whether it holds the whole mesh on the side the window keeps,
  // touching it: both from the selection's own pass over the vertices. A plane with vertices
  // beyond it costs nothing more: faces between two elements of one rule are given once
  // already, and nothing else is looked at.
  double p[4], tol = 0;
  zub_ScalePlane(plane, p);
  bool touching = false;
  const double scale = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
  if (pass.known) {
    tol = zub_WindowCappingOnLevelOfBox(pass.box, scale);
    // The selection's values are the plane's as given; the scaled plane's differ from them by
    // its power of two only.
    const double factor = plane[0] != 0 ? p[0] / plane[0] : plane[1] != 0 ? p[1] / plane[1] : p[2] / plane[2];
    touching = curved && std::fabs(pass.highest * factor) <= tol;
  } else {
    tol = zub_WindowCappingOnLevel(obj, scale);
  }
  if (curved) out.onLevel = tol;
  if (!meet && !touching) return out;
  // Where a vertex lies: 'A' above the plane, 'B' below it (a value that is not a number too),
  // on it 'p' above 0 and 'n' not.
  auto where = [&](int v) {
    double x[3];
    zub_CapVertex(obj, v, x);
    const double f = ((p[0] * x[0] + p[1] * x[1]) + p[2] * x[2]) + p[3];
    return std::fabs(f) <= tol ? (f > 0 ? 'p' : 'n') : (f > tol ? 'A' : 'B');
  };
  // A kind's faces by their corners' local numbers.
  struct KindFaces {
    int local[6][4], corners[6], nbrFac = 0, nbrCorners = 0;
  };
  auto facesOf = [&status](int typ) {
    KindFaces k;
    for (int list[121], count = 0; k.nbrFac < 6; k.nbrFac++) {
      if (zub_GetIthEntityTypLocalId(typ, k.nbrFac, &count, list, &status) != 0) break;
      k.corners[k.nbrFac] = zubFaceCorners(count);
      for (int c = 0; c < k.corners[k.nbrFac]; c++) {
        k.local[k.nbrFac][c] = list[c];
        k.nbrCorners = std::max(k.nbrCorners, list[c] + 1);
      }
    }
    return k;
  };
  // A face of an element on the plane: its corners ascending (a triangle's fourth 0), the side
  // of the element's other corners, and the side whose element gives the face by its cap's rule
  // (below when all its corners are above 0, else above).
  struct Rec {
    std::array<int, 4> key;
    int typ, e, f, side, giving;
    bool mixed;  // its corners on both sides of 0
    bool operator<(const Rec& o) const { return key < o.key; }
  };
  auto facesOnIt = [&](int typ, const KindFaces& k, const int* el, int e, std::vector<Rec>* recs) {
    char w[8];
    int on = 0;
    for (int c = 0; c < k.nbrCorners; c++) {
      if (el[c] < 1 || el[c] > nbrVer) return;
      w[c] = where(el[c]);
      on += w[c] == 'p' || w[c] == 'n';
    }
    if (on < 3) return;
    for (int f = 0; f < k.nbrFac; f++) {
      const int nc = k.corners[f];
      int positive = 0;
      bool face = true;
      for (int c = 0; c < nc && face; c++) {
        face = w[k.local[f][c]] == 'p' || w[k.local[f][c]] == 'n';
        positive += w[k.local[f][c]] == 'p';
      }
      if (!face) continue;
      char side = 0;
      bool one = true;
      for (int c = 0; c < k.nbrCorners && one; c++) {
        bool ofFace = false;
        for (int q = 0; q < nc; q++) ofFace = ofFace || k.local[f][q] == c;
        if (ofFace) continue;
        one = (w[c] == 'A' || w[c] == 'B') && (side == 0 || side == w[c]);
        side = w[c];
      }
      if (!one || side == 0) continue;
      Rec r = {{0, 0, 0, 0}, typ, e, f, side == 'A' ? 1 : -1, positive == nc ? -1 : 1, positive > 0 && positive < nc};
      for (int c = 0; c < nc; c++) r.key[c] = el[k.local[f][c]];
      for (int i = 1; i < nc; i++)
        for (int j = i; j > 0 && r.key[j - 1] > r.key[j]; j--) std::swap(r.key[j - 1], r.key[j]);
      recs->push_back(r);
    }
  };
  // Three corners of a face, ascending: a triangle's own, or the four of a quadrilateral's.
  auto triples = [](const std::array<int, 4>& key, std::vector<std::array<int, 3>>* out) {
    if (!key[3]) {
      out->push_back({key[0], key[1], key[2]});
      return;
    }
    for (int skip = 0; skip < 4; skip++) {
      std::array<int, 3> t;
      for (int c = 0, i = 0; c < 4; c++)
        if (c != skip) t[i++] = key[c];
      out->push_back(t);
    }
  };
  // The interactive plane along the mesh, which lies below it: each face of the mesh on the plane
  // is the boundary's, the section of what the window keeps there. Where the cap's rule gives
  // it to the element above, which the mesh does not have, its own element gives it whole (a
  // block of tetrahedra cut along its top, the block kept, showed nothing there, while the side
  // beyond, which holds nothing, was capped). Its element lies across the plane by no exact
  // sign: the faces are found among every element with three corners on the plane.
  if (touching) {
    std::vector<char> on((size_t)nbrVer + 1, 0);
    for (int v = 1; v <= nbrVer; v++) {
      const char w = where(v);
      on[v] = w == 'p' || w == 'n';
    }
    std::vector<Rec> faces;
    for (const auto& kind : crossed) {
      int n = 0, stride = 0;
      const int* nodes = capped(kind.first) ? (const int*)zub_GetIndicesArray(obj, kind.first, &n, &stride, &status) : nullptr;
      if (!nodes) continue;
      const KindFaces k = facesOf(kind.first);
      for (int e = 1; e <= n; e++) {
        const int* el = nodes + (size_t)stride * e;
        int count = 0;
        for (int c = 0; c < k.nbrCorners; c++) count += el[c] >= 1 && el[c] <= nbrVer && on[el[c]];
        if (count >= 3) facesOnIt(kind.first, k, el, e, &faces);
      }
    }
    // The elements that give their face only in part or not at all.
    for (const Rec& r : faces) {
      if (r.side > 0 || r.giving < 0) continue;
      OnPlaneFaces::Faces& f = out.byType[r.typ];
      f.elements.push_back(r.e);
      f.faces.push_back(r.f);
      f.dropped.push_back(r.e);
    }
  }
  if (!meet) {
    for (auto& t : out.byType) std::sort(t.second.dropped.begin(), t.second.dropped.end());
    return out;
  }
  // The faces on the plane of the crossed elements: the elements that give a face by their
  // cap's rule are all among them.
  std::vector<Rec> recs;
  for (const auto& kind : crossed) {
    int n = 0, stride = 0;
    const int* nodes = (const int*)zub_GetIndicesArray(obj, kind.first, &n, &stride, &status);
    if (!nodes) continue;
    const KindFaces k = facesOf(kind.first);
    for (int i = 0; i < kind.second.first; i++) {
      const int e = kind.second.second[i];
      if (e >= 1 && e <= n) facesOnIt(kind.first, k, nodes + (size_t)stride * e, e, &recs);
    }
  }
  std::stable_sort(recs.begin(), recs.end());  // equal keys in type, then element order
  // A P2 tetrahedron gives its face whole, and a degree-1 element on the other side part of it:
  // that part is left out. Faces an uncapped element would give: their corners by three.
  std::vector<std::array<int, 3>> uncappedFaces;
  for (size_t a = 0, b = 0; a < recs.size(); a = b) {
    while (b < recs.size() && recs[b].key == recs[a].key) b++;
    bool whole = false;
    for (size_t i = a; i < b; i++) whole = whole || (curved && recs[i].typ == EntTyp::P2Tetrahedron && recs[i].side == recs[i].giving);
    for (size_t i = a; i < b; i++) {
      const Rec& r = recs[i];
      if (whole && r.mixed && r.typ <= EntTyp::Hexahedron) out.byType[r.typ].dropped.push_back(r.e);
      if (!capped(r.typ) && r.side == r.giving) triples(r.key, &uncappedFaces);
    }
  }
  // Capped elements wholly on the other side of those faces (across the plane by no exact sign,
  // so in no selection) give them whole, with the faces of other kinds that lie on them (two
  // triangles of tetrahedra on a hexahedron's quadrilateral).
  if (!uncappedFaces.empty()) {
    std::sort(uncappedFaces.begin(), uncappedFaces.end());
    std::vector<char> corner((size_t)nbrVer + 1, 0);
    for (const auto& t : uncappedFaces)
      for (int c : t) corner[c] = 1;
    std::vector<Rec> found;
    for (const ZubDegreeTables& t : kZubDegreeTables)
      for (int typ : t.volTypes) {
        if (!capped(typ) || !crossed.count(typ)) continue;
        int n = 0, stride = 0;
        const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &n, &stride, &status);
        if (!nodes || n <= 0) continue;
        const KindFaces k = facesOf(typ);
        for (int e = 1; e <= n; e++) {
          const int* el = nodes + (size_t)stride * e;
          int marked = 0;
          for (int c = 0; c < k.nbrCorners; c++) marked += el[c] >= 1 && el[c] <= nbrVer && corner[el[c]];
          if (marked >= 3) facesOnIt(typ, k, el, e, &found);
        }
      }
    std::vector<std::array<int, 3>> mine;
    for (const Rec& r : found) {
      if (r.side == r.giving) continue;  // it gives the face by its own rule
      mine.clear();
      triples(r.key, &mine);
      bool on = false;
      for (const auto& t : mine) on = on || std::binary_search(uncappedFaces.begin(), uncappedFaces.end(), t);
      if (!on) continue;
      OnPlaneFaces::Faces& f = out.byType[r.typ];
      f.elements.push_back(r.e);
      f.faces.push_back(r.f);
      f.dropped.push_back(r.e);
    }
  }
  for (auto& t : out.byType) std::sort(t.second.dropped.begin(), t.second.dropped.end());
  return out;
}

// Appends rows 1..m of b to a, which holds rows 0..n, `width` values a row (a reallocated);
// false, a as it was, when there is no memory for it.
template <class T>
bool appendRows(T** a, int n, const T* b, int m, int width) {
  if (m <= 0) return true;
  T* grown = (T*)std::realloc(*a, sizeof(T) * width * ((size_t)n + m + 1));
  if (!grown) return false;
  if (n == 0 && !*a) std::fill(grown, grown + width, T());
  std::copy(b + width, b + (size_t)width * (m + 1), grown + (size_t)width * (n + 1));
  *a = grown;
  return true;
}

// Appends to a kind's capping triangles (n rows from 1 of points, weights and parents, laid
// out as the kind's cap gives them) the faces on the plane its elements give whole.
void addFacesOnPlane(zub_object* obj, const double* plane, int typ, const OnPlaneFaces::Faces* f, int* n,
                     double** pts, double** wgt, int** par) {
  if (!f) return;
  ZubInt_Status status = {};
  int m = 0, *fPar = nullptr;
  double *fPts = nullptr, *fWgt = nullptr;
  const bool curved = typ == EntTyp::P2Tetrahedron;
  const int nbr = (int)f->elements.size();
  if ((curved ? zub_GetCappingFacesDegree2ByTyp : zub_GetCappingFacesByTyp)(
          obj, plane, typ, nbr, f->elements.data(), f->faces.data(), &m, &fPts, &fWgt, &fPar, &status) == 0) {
    const int points = curved ? 6 : 3;
    // The count grows once every array holds the rows (a longer array is harmless).
    if (appendRows(pts, *n, fPts, m, 3 * points) && appendRows(wgt, *n, fWgt, m, 4 * points) &&
        appendRows(par, *n, fPar, m, 3))
      *n += m;
  }
  for (void* p : {(void*)fPts, (void*)fWgt, (void*)fPar}) std::free(p);
}

}  // namespace

namespace {

// The displayed field on the degree-1 capping triangles of one kind (weights and parents in
// draw order): rows from face 1 of *npf values; false when nothing is carried.
bool cappingField(zub_object* obj, int location, int ithVer, int ithElt, int vecComp,
                  int volSolTyp, int volCount, int nT, const double* wgt, const int* par,
                  std::vector<double>* values, int* npf, ZubInt_Status* status) {
  values->clear();
  *npf = 0;
  if (nT <= 0 || location < 1 || location > 2) return false;
  int nbrEnt = 0, kind = 0, ite = 0, deg = 0, nbrNod = 0, nbrVer = 0;
  double tim = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, status);
  const double* F =
      zub_GetSolutionsArray(obj, location == 1 ? SolTyp::Vertex : volSolTyp,
                            location == 1 ? ithVer : ithElt, &nbrEnt, &kind, &ite, &tim, &deg,
                            &nbrNod, status);
  if (!F || kind < 1 || kind > 4) return false;
  // The transfer reads vertex values through the elements' vertices and element values by
  // element: a field of another length would be read past its end.
  if (nbrEnt != (location == 1 ? nbrVer : volCount)) {
    std::printf("error\n");
    return false;
  }
  const int q = location == 1 ? 1 : deg;
  std::vector<double> s = scalarField(obj, vecComp, F, kind, nbrEnt, nbrNod);
  if (s.empty()) return false;
  double *tri = nullptr, *qua = nullptr;
  zub_CreateSolutionCappingFromVolumeSolution(obj, nbrNod, s.data(), q, q, nT, wgt, par, &tri, 0,
                                              nullptr, nullptr, &qua, status);
  std::free(qua);
  if (!tri) return false;
  *npf = (q + 1) * (q + 2) / 2;
  values->assign(tri, tri + (size_t)(nT + 1) * *npf);
  std::free(tri);
  return true;
}

}  // namespace

void ZubMeshViewer::updateCappingPlaneEntities() {
  if (!obj || miniMeshOn) return;
  cutReady = true;
  updateContext();
  double plane[4];
  getClipPlane(plane);
  discardObjects([](ZubDrawObject* o) { return o->getTyp() >= 39 && o->getTyp() <= 48; });
  removeAllCutObjects();
  ZubInt_Status status = {};
  VertexPass pass;
  std::map<int, std::pair<int, int*>> crossed = crossedElements(obj, plane, true, &pass);
  const OnPlaneFaces onPlane = facesOnPlane(obj, plane, true, crossed, pass);
  // Degree 1: flat triangles. The library gives a quadrilateral section as two triangles.
  for (int k = 0; k < 4; k++) {
    const int typ = kZubDegreeTables[0].volTypes[k];
    int count = 0;
    zub_GetNumberOfEntities(obj, typ, &count, &status);
    if (count <= 0) continue;
    int nCut = crossed[typ].first, *lst = crossed[typ].second;
    crossed[typ].second = nullptr;  // freed with the kind's arrays
    nCut = onPlane.keep(typ, lst, nCut);
    int nT = 0, nQ = 0, *tP = nullptr, *qP = nullptr;
    double *tC = nullptr, *tW = nullptr, *qC = nullptr, *qW = nullptr;
    if (nCut > 0)
      zub_GetSurfaceMeshFromCappingVolumeByTyp(obj, plane, typ, nCut, lst, &nT, &tC, &tW, &tP, &nQ,
                                               &qC, &qW, &qP, &status);
    addFacesOnPlane(obj, plane, typ, onPlane.of(typ), &nT, &tC, &tW, &tP);
    if (nT > 0) {
      CapTriangles c = sortCapTriangles(obj, typ, nT, tC, &tW, &tP, &status);
      if ((int)c.refs.refs.size() > nbrRefGroups) nbrRefGroups = (int)c.refs.refs.size();
      std::vector<double> values;
      int npf = 0;
      const bool field = cappingField(obj, solLocation, ithVerSol, ithEltSol, vecComp,
                                      kZubDegreeTables[0].volSolTypes[k], count, c.n, tW, tP,
                                      &values, &npf, &status);
      ZubFaceFamily f;
      f.kind = kDrawCutTriangle;
      f.deg = 1;
      f.k = k;
      f.table = &cutTriObjects;
      f.file = &ZubSceneWindow::addCutDrawTriangle;
      f.refC = [](int j) { return j; };
      bool created = false;
      ZubDrawObject* group = buildFaceObjects(f, c.refs, &created);
      if (group) {
        attachData(group, obj, 3 * c.n, (double(*)[5])c.records.data(),
                   (const int(*)[3])c.links.data(), bbox);
        if (field) attachFaceField(group, values, npf, false);
      }
    }
    for (void* p : {(void*)lst, (void*)tP, (void*)qP, (void*)tC, (void*)tW, (void*)qC, (void*)qW})
      std::free(p);
  }
  // Degrees 2 to 4: curved capping of P2 tetrahedra; the other kinds stay open.
  std::string open;
  for (int d = 2; d <= 4; d++) {
    for (int k = 0; k < 4; k++) {
      const int typ = kZubDegreeTables[d - 1].volTypes[k];
      int count = 0;
      zub_GetNumberOfEntities(obj, typ, &count, &status);
      if (count <= 0) continue;
      if (typ != EntTyp::P2Tetrahedron) {
        std::printf("Capping not done for element %s of degree > 1 \n", zub_GetTypeString(typ));
        open += (open.empty() ? "" : ", ") + std::to_string(count) + " " + zub_EntTypKeyword(typ);
        continue;
      }
      int nCut = crossed[typ].first, *lst = crossed[typ].second;
      crossed[typ].second = nullptr;  // freed with the kind's arrays
      nCut = onPlane.keep(typ, lst, nCut);
      int n[2] = {0, 0}, *par[2] = {nullptr, nullptr};
      double *pts[2] = {nullptr, nullptr}, *wgt[2] = {nullptr, nullptr};
      if (nCut > 0)
        zub_GetSurfaceMeshFromCappingDegree2VolumeOnLevel(obj, plane, typ, nCut, lst, &n[0], &pts[0],
                                                          &wgt[0], &par[0], &n[1], &pts[1], &wgt[1],
                                                          &par[1], &status, onPlane.onLevel);
      addFacesOnPlane(obj, plane, typ, onPlane.of(typ), &n[0], &pts[0], &wgt[0], &par[0]);
      const int* refArr = zub_GetReferenceArray(obj, typ, &status);
      for (int shape = 0; shape < 2; shape++) {
        const int nF = n[shape];
        if (nF <= 0 || !pts[shape] || !par[shape]) continue;
        const int c = shape == 0 ? 6 : 9;
        // Faces in ascending order of their element's reference, stable.
        std::vector<int> ref((size_t)nF + 1, 0);
        for (int f = 1; f <= nF; f++) {
          const int e = par[shape][3 * f + 1];
          ref[f] = refArr && e >= 1 && e <= count ? refArr[e] : 0;
        }
        std::vector<int> order((size_t)nF);
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return ref[a] < ref[b]; });
        ZubFaceRefs r;
        for (int f : order) {
          if (r.refs.empty() || r.refs.back() != ref[f]) {
            r.refs.push_back(ref[f]);
            r.counts.push_back(0);
            r.dropped.push_back(0);
          }
          r.counts.back()++;
          r.kept++;
        }
        std::vector<double> points;  // draw order, from face 1 on
        std::vector<int> links, nodes;
        for (int f : order) {
          points.insert(points.end(), pts[shape] + 3 * (size_t)c * f,
                        pts[shape] + 3 * (size_t)c * (f + 1));
          links.insert(links.end(), {par[shape][3 * f], par[shape][3 * f + 1], 1000});
        }
        nodes.resize((size_t)nF * c);
        std::iota(nodes.begin(), nodes.end(), 1);
        ZubFaceFamily fam;
        fam.kind = kZubCutKinds[1][shape];
        fam.deg = 2;
        fam.k = k;
        fam.table = shape == 0 ? &cutTriObjects : &cutQuaObjects;
        fam.file =
            shape == 0 ? &ZubSceneWindow::addCutDrawTriangle : &ZubSceneWindow::addCutDrawQuad;
        fam.refC = [](int j) { return j; };
        fam.volSurf = false;
        bool created = false;
        ZubDrawObject* group = buildFaceObjects(fam, r, &created);
        if (group)
          attachData(group, nF * c, (const double(*)[3])points.data(), nF, nodes.data(),
                     (const int(*)[3])links.data(), bbox);
      }
      for (void* p : {(void*)lst, (void*)par[0], (void*)par[1], (void*)pts[0], (void*)pts[1],
                      (void*)wgt[0], (void*)wgt[1]})
        std::free(p);
    }
  }
  for (auto& kind : crossed) std::free(kind.second.second);  // the kinds not capped
  // Polyhedra get no cap: those the plane crosses are drawn whole, as the cut view draws them,
  // so that no cell shows hollow (its boundary polygons clipped, its inner walls seen).
  if (obj->polStr) updatePolygonCutPlaneEntities();
  if (!open.empty() && !openSectionsSaid) {
    openSectionsSaid = true;
    printTerm(QString::fromStdString("Capping: the sections of " + open +
                                     " are left open (the window caps degree-1 elements and "
                                     "P2 tetrahedra)"));
  }
  needUpdateRefVao();
}

int ZubMeshViewer::capPlaneObjects(double* box, double* plane, int slot, int* volCounts,
                                   int* volTypes, int* volSolTypes, int* usrCutTypes,
                                   bool update, ZubInt_Status* status) {
  if (!obj) return 0;
  int total = 0;
  // These planes cap degree-1 kinds only: their faces on the plane against any other kind.
  VertexPass pass;
  std::map<int, std::pair<int, int*>> crossed = crossedElements(obj, plane, false, &pass);
  const OnPlaneFaces onPlane = facesOnPlane(obj, plane, false, crossed, pass);
  for (int k = 0; k < 4; k++) {
    if (volCounts[k] <= 0) continue;
    int count = 0;
    zub_GetNumberOfEntities(obj, volTypes[k], &count, status);
    int nCut = crossed[volTypes[k]].first, *lst = crossed[volTypes[k]].second;
    crossed[volTypes[k]].second = nullptr;  // freed with the kind's arrays
    nCut = onPlane.keep(volTypes[k], lst, nCut);
    int nT = 0, nQ = 0, *tP = nullptr, *qP = nullptr;
    double *tC = nullptr, *tW = nullptr, *qC = nullptr, *qW = nullptr;
    if (nCut > 0)
      zub_GetSurfaceMeshFromCappingVolumeByTyp(obj, plane, volTypes[k], nCut, lst, &nT, &tC, &tW,
                                               &tP, &nQ, &qC, &qW, &qP, status);
    addFacesOnPlane(obj, plane, volTypes[k], onPlane.of(volTypes[k]), &nT, &tC, &tW, &tP);
    if (nT > 0) {
      CapTriangles c = sortCapTriangles(obj, volTypes[k], nT, tC, &tW, &tP, status);
      std::vector<double> values;
      int npf = 0;
      const bool field = cappingField(obj, solLocation, ithVerSol, ithEltSol, vecComp,
                                      volSolTypes[k], count, c.n, tW, tP, &values, &npf, status);
      ZubFaceFamily f;
      f.kind = ZubObjTyp2DrawTyp(usrCutTypes[0]);
      f.deg = 1;
      f.k = k;
      f.table = &usrCutTriObjects;
      f.file = &ZubSceneWindow::addUsrCutDrawTriangle;
      f.groupC = -1 - slot;
      f.refC = [this, slot](int j) { return userListGroup(slot, j); };
      f.reuse = true;
      bool created = false;
      ZubDrawObject* group = buildFaceObjects(f, c.refs, &created);
      // A field change keeps the geometry of the group object it finds.
      if (group && (!update || created))
        attachData(group, obj, 3 * c.n, (double(*)[5])c.records.data(),
                   (const int(*)[3])c.links.data(), box);
      if (group && field) attachFaceField(group, values, npf, true);
      total += c.n;
    }
    for (void* p : {(void*)lst, (void*)tP, (void*)qP, (void*)tC, (void*)tW, (void*)qC, (void*)qW})
      std::free(p);
  }
  for (auto& kind : crossed) std::free(kind.second.second);  // the kinds these planes do not cap
  return total;
}

int ZubMeshViewer::addCapPlaneObjects(double* box, double* plane, int slot, int, int* volCounts,
                                      int* volTypes, int* volSolTypes, int* usrCutTypes, int*,
                                      ZubInt_Status* status) {
  return capPlaneObjects(box, plane, slot, volCounts, volTypes, volSolTypes, usrCutTypes, false,
                         status);
}

int ZubMeshViewer::updateCapPlaneObjects(double* box, double* plane, int slot, int,
                                         int* volCounts, int* volTypes, int* volSolTypes,
                                         int* usrCutTypes, int*, ZubInt_Status* status) {
  return capPlaneObjects(box, plane, slot, volCounts, volTypes, volSolTypes, usrCutTypes, true,
                         status);
}

int ZubMeshViewer::updateIsosurfacesObjects(double* box, double isovalue, int slot, int,
                                            int* volCounts, int* volTypes, int* usrCutTypes, int*,
                                            ZubInt_Status* status) {
  if (!obj) return 0;
  int total = 0;
  for (int k = 0; k < 4; k++) {
    if (volCounts[k] <= 0) continue;
    const double t0 = myTimer.elapsed() / 1000.0;
    int nSel = 0, *lst = nullptr;
    zub_GetVolumeIsosurfacesByTypPar(obj, ithVerSol, volTypes[k], &nSel, &lst, status, isovalue);
    const double t1 = myTimer.elapsed() / 1000.0;
    std::printf("zub_GetVolumeIsosurfacesByTypPar done in %5.2f s\n", t1 - t0);
    int nT = 0, *tP = nullptr;
    double *tC = nullptr, *tW = nullptr;
    if (nSel > 0)
      zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(obj, ithVerSol, volTypes[k], nSel, lst, &nT,
                                                   isovalue, &tC, &tW, &tP, status);
    std::printf("zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp done in %5.2f s\n",
                myTimer.elapsed() / 1000.0 - t1);
    if (nT > 0) {
      CapTriangles c = sortCapTriangles(obj, volTypes[k], nT, tC, &tW, &tP, status);
      ZubFaceFamily f;
      f.kind = ZubObjTyp2DrawTyp(usrCutTypes[0]);
      f.deg = 1;
      f.k = k;
      f.table = &usrCutTriObjects;
      f.file = &ZubSceneWindow::addUsrCutDrawTriangle;
      f.groupC = -1 - slot;
      f.refC = [this, slot](int j) { return userListGroup(slot, j); };
      f.reuse = true;
      bool created = false;
      ZubDrawObject* group = buildFaceObjects(f, c.refs, &created);
      if (group && created) {
        char* n = printfThousand(c.n);
        std::printf("Isosurface %15.7e: %s triangles \n", isovalue, n ? n : "");
        std::free(n);
        attachData(group, obj, 3 * c.n, (double(*)[5])c.records.data(),
                   (const int(*)[3])c.links.data(), box);
        // One flat colour: the isovalue on every triangle.
        std::vector<double> values((size_t)c.n + 1, isovalue);
        attachFaceField(group, values, 1, true);
      }
      total += c.n;
    }
    for (void* p : {(void*)lst, (void*)tP, (void*)tC, (void*)tW}) std::free(p);
  }
  return total;
}
