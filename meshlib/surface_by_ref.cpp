// Boundary faces of each reference region of the volume elements of one degree, and the links of
// the existing surface faces to the volume faces they lie on. A face between two regions is a
// boundary face of both; within a region the elements of every kind of the degree count, so a
// face between two kinds is not. One face table serves a whole degree: every kind's search and
// the links of the field transfer read it, instead of each kind regrouping and rehashing the
// faces of all the others.
#include "meshlib/meshlib.h"
#include "meshlib/huge_pages.h"
#include "meshlib/region_faces.h"
#include "meshlib/surface_links.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

// The status of the entry points when they have nothing to do: 2 for a null object (message in
// the status) or status, 0 for a type of no degree 1..4; -1 when there is work.
int argumentsGiveWork(zub_object *obj, int deg, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  return deg < 1 || deg > 4 ? 0 : -1;
}

// The end of the program for an element whose faces cannot be listed: the surface
// reconstruction cannot go on with a type whose faces the tables do not know.
[[noreturn]] void noFaces(int e, int nbrValid, int nbrFac) {
  printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", e, nbrValid - 1, nbrFac);
  exit(1);
}

// Faces of element e, all their nodes.
int facesOrDie(zub_object *obj, int e, int typ, int nbrValid, int *nbrNodFac, int (*lst)[25],
               ZubInt_Status *status) {
  int nbrFac = 0;
  if (zub_GetEntityFaces(obj, e, typ, &nbrFac, nbrNodFac, lst, status)) noFaces(e, nbrValid, nbrFac);
  return nbrFac;
}

// a, b in ascending order, without a branch: the corners of consecutive faces come in no
// order a predictor could learn.
inline void order(int &a, int &b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  a = lo, b = hi;
}

// Sorted corners of a face list of n nodes into key (fourth 0 for a triangle); false for a
// list of no known size.
bool faceKey(const int *nodes, int n, int *key) {
  const int c = zubFaceCorners(n);
  if (c == 3) {
    key[0] = nodes[0], key[1] = nodes[1], key[2] = nodes[2], key[3] = 0;
    order(key[0], key[1]), order(key[1], key[2]), order(key[0], key[1]);
  } else if (c == 4) {
    key[0] = nodes[0], key[1] = nodes[1], key[2] = nodes[2], key[3] = nodes[3];
    order(key[0], key[1]), order(key[2], key[3]), order(key[0], key[2]), order(key[1], key[3]);
    order(key[1], key[2]);
  }
  return c != 0;
}

// The window of a face's smallest corner, [*first, *end); false when that corner is no vertex.
bool window(const ZubRegionFaces &t, const int *key, ZubRegionFace **first, ZubRegionFace **end) {
  if (key[0] < 1 || key[0] > t.nbrVer) return false;
  *first = t.slots + t.start[key[0]];
  *end = t.slots + t.start[key[0] + 1];
  return true;
}

bool sameCorners(const ZubRegionFace &e, const int *key) {
  return e.rest[0] == key[1] && e.rest[1] == key[2] && e.rest[2] == key[3];
}

// Windows of up to kScanSlots slots are read from their start: the faces around an ordinary
// vertex are a few dozen, and a short scan of neighbouring slots beats any hashing. A longer
// window (a vertex that many elements share and whose number is below its neighbours') is an
// open-addressed table of twice as many slots as element faces met there, so at most half
// full: a face starts at the slot its other corners hash to and runs on, wrapping, to the
// first free slot. Every region of one face hashes alike, so they all lie on one run.
constexpr uint32_t kScanSlots = 32;

uint64_t windowSlots(uint32_t facesMet) { return facesMet > kScanSlots ? 2 * uint64_t(facesMet) : facesMet; }

// The first slot of the run of a face in a window of n hashed slots.
size_t home(const int *key, size_t n) {
  uint64_t h = uint64_t(uint32_t(key[1])) * 0x9E3779B97F4A7C15ull;
  h ^= uint64_t(uint32_t(key[2])) * 0xC2B2AE3D27D4EB4Full;
  h ^= uint64_t(uint32_t(key[3])) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  return size_t((uint64_t(uint32_t(h >> 32)) * n) >> 32);
}

// The hashed window [first, first + n): calls f on the slots of the face's run, from the slot
// its other corners hash to, wrapping, until f returns true (that slot is returned; null when
// the window has been read round). Out of line: the ordinary windows are scanned in place.
template <class F>
__attribute__((noinline)) ZubRegionFace *probeRun(ZubRegionFace *first, size_t n, const int *key, F f) {
  for (size_t i = home(key, n), left = n; left > 0; left--) {
    if (f(first[i])) return first + i;
    if (++i == n) i = 0;
  }
  return nullptr;
}

// The slot of a face in region ref, or the free slot where it goes (count 0).
ZubRegionFace *slotOf(const ZubRegionFaces &t, int ref, const int *key) {
  ZubRegionFace *e = nullptr, *end = nullptr;
  if (!window(t, key, &e, &end)) return nullptr;
  if (size_t(end - e) > kScanSlots)
    return probeRun(e, size_t(end - e), key, [ref, key](const ZubRegionFace &s) {
      return s.count == 0 || (s.ref == ref && sameCorners(s, key));
    });
  for (; e != end && e->count != 0; e++)
    if (e->ref == ref && sameCorners(*e, key)) return e;
  return e != end ? e : nullptr;
}

// Calls f on the slot of every region that has the face.
template <class F>
void eachRegion(const ZubRegionFaces &t, const int *key, F f) {
  ZubRegionFace *e = nullptr, *end = nullptr;
  if (!window(t, key, &e, &end)) return;
  if (size_t(end - e) > kScanSlots) {
    probeRun(e, size_t(end - e), key, [key, &f](ZubRegionFace &s) {
      if (s.count == 0) return true;
      if (sameCorners(s, key)) f(s);
      return false;
    });
    return;
  }
  for (; e != end && e->count != 0; e++)
    if (sameCorners(*e, key)) f(*e);
}

// Calls f(k, r, e, i, key) for every face i of every valid element e of the table's kinds (kind
// position k, reference position r), kind by kind, reference by reference, element by element
// (ascending), face by face; key holds the face's sorted corners.
template <class F>
void eachFace(zub_object *obj, const ZubRegionFaces &t, ZubInt_Status *status, F f) {
  int lst[6][4], nbrNodFac[6];
  for (int k = 0; k < t.nbrKinds; k++) {
    const ZubKindRegions &g = t.kinds[k];
    for (int r = 0; r < g.nbrRef; r++) {
      const zub_RefList &rec = g.list[r];
      for (int v = 0; v < rec.nbrValid; v++) {
        const int e = rec.valid[v];
        int nbrFac = 0;
        if (zub_GetP1EntityFaces(obj, e, g.typ, &nbrFac, nbrNodFac, lst, status)) noFaces(e, rec.nbrValid, nbrFac);
        for (int i = 0; i < nbrFac; i++) {
          int key[4];
          if (faceKey(lst[i], nbrNodFac[i], key)) f(k, r, e, i, key);
        }
      }
    }
  }
}

// Groups the elements of typ by reference: true when there is a region.
bool group(zub_object *obj, int typ, int nbrVer, ZubKindRegions *g, ZubInt_Status *status) {
  g->typ = typ;
  int nbrElt = 0, nbrNod = 0;
  const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, typ, &nbrElt, &nbrNod, status));
  const int *ref = zub_GetReferenceArray(obj, typ, status);
  if (nbrVer <= 0 || nbrElt <= 0 || !idx || !ref) return false;
  g->list = zub_GetListOfReferences(typ, nbrVer, nbrElt, idx + nbrNod, idx + size_t(nbrElt) * size_t(nbrNod),
                                    ref + 1, ref + nbrElt, &g->nbrRef, &g->refs, status);
  if (!g->list) {
    g->release();
    return false;
  }
  for (int r = 0; r < g->nbrRef; r++) g->nbrInvalid += g->list[r].nbrInvalid;
  return true;
}

}  // namespace

void ZubKindRegions::release() {
  zub_FreeRefList(list);
  free(refs);
  list = nullptr, refs = nullptr;
  nbrRef = nbrInvalid = 0;
}

void ZubRegionFaces::release() {
  for (ZubKindRegions &k : kinds) k.release();
  free(start);
  free(slots);
  start = nullptr, slots = nullptr;
  deg = nbrKinds = nbrVer = 0;
  built = false;
}

void ZubKindFaces::release() {
  for (int r = 0; r < nbrRef; r++) {
    if (triNod) free(triNod[r]);
    if (triPar) free(triPar[r]);
    if (quaNod) free(quaNod[r]);
    if (quaPar) free(quaPar[r]);
  }
  free(triNod), free(triPar), free(quaNod), free(quaPar), free(nbrTri), free(nbrQua), free(refs);
  forget();
}

void ZubKindFaces::forget() {
  nbrRef = triSiz = quaSiz = 0;
  refs = nbrTri = nbrQua = nullptr;
  triNod = triPar = quaNod = quaPar = nullptr;
}

bool zubIsDegreeKindList(const int *types) {
  const int d = zub_MshTyp2Deg(types[0]);
  return d >= 1 && d <= 4 && std::equal(types, types + 4, zubVolumeTypesOfDegree[d]);
}

int zubBuildRegionFaces(zub_object *obj, const int *types, int nbrTypes, ZubRegionFaces *faces,
                        ZubInt_Status *status) {
  faces->release();
  faces->deg = zub_MshTyp2Deg(types[0]);
  faces->nbrKinds = nbrTypes;
  zub_GetNumberOfVertices(obj, &faces->nbrVer, status);
  for (int k = 0; k < nbrTypes; k++) group(obj, types[k], faces->nbrVer, &faces->kinds[k], status);
  const int nbrVer = faces->nbrVer > 0 ? faces->nbrVer : 0;
  // Windows from the number of element faces whose smallest corner each vertex is.
  uint32_t *start = static_cast<uint32_t *>(calloc(size_t(nbrVer) + 2, sizeof(uint32_t)));
  faces->start = start;
  bool tooMany = false;
  if (start)
    eachFace(obj, *faces, status, [&](int, int, int, int, const int *key) {
      if (start[key[0] + 1] == UINT32_MAX) tooMany = true;
      start[key[0] + 1]++;
    });
  uint64_t all = 0;
  for (int v = 1; start && v <= nbrVer + 1; v++) {
    all += windowSlots(start[v]);
    if (all >= UINT32_MAX) tooMany = true;
    start[v] = uint32_t(all);
  }
  if (start && !tooMany) {
    faces->slots = static_cast<ZubRegionFace *>(calloc(all ? all : 1, sizeof(ZubRegionFace)));
    zubHugePages(faces->slots, all * sizeof(ZubRegionFace));
  }
  if (!faces->slots) {
    faces->release();
    setStatusMessage(status, "Cannot allocate the face table of %llu faces\n", (unsigned long long)all);
    return 2;
  }
  eachFace(obj, *faces, status, [faces](int k, int r, int e, int f, const int *key) {
    ZubRegionFace *slot = slotOf(*faces, faces->kinds[k].refs[r], key);
    if (slot->count == 0) {
      slot->rest[0] = key[1], slot->rest[1] = key[2], slot->rest[2] = key[3];
      slot->ref = faces->kinds[k].refs[r];
    }
    // Kinds come in order: the first element of a later kind takes the face over.
    if (slot->count++ == 0 || slot->kindFace >> 3 < k) slot->elt = e, slot->kindFace = 8 * k + f;
  });
  faces->built = true;
  return 0;
}

void zubMarkSurfaceFaces(zub_object *obj, ZubRegionFaces *faces, ZubInt_Status *status) {
  if (!faces->built) return;
  for (int s = 0; s < 2; s++) {
    int nbrSrf = 0, nbrNod = 0;
    const int *idx = static_cast<const int *>(
        zub_GetIndicesArray(obj, zubSurfaceTypesOfDegree[faces->deg][s], &nbrSrf, &nbrNod, status));
    if (!idx) continue;
    for (int j = 1; j <= nbrSrf; j++) {
      int key[4];
      faceKey(idx + size_t(j) * size_t(nbrNod), s == 0 ? 3 : 4, key);
      eachRegion(*faces, key, [j](ZubRegionFace &e) { e.count = -j; });
    }
  }
}

int zubMissingFacesOfKind(zub_object *obj, const ZubRegionFaces &faces, int k, ZubKindFaces *out,
                          int (*tri2Vol)[6], int (*qua2Vol)[6], ZubInt_Status *status) {
  out->release();
  const ZubKindRegions &g = faces.kinds[k];
  if (!faces.built || !g.list) return 0;
  const int n = g.nbrRef;
  out->refs = static_cast<int *>(malloc(sizeof(int) * size_t(n)));
  out->nbrTri = static_cast<int *>(calloc(size_t(n), sizeof(int)));
  out->nbrQua = static_cast<int *>(calloc(size_t(n), sizeof(int)));
  out->triNod = static_cast<int **>(calloc(size_t(n), sizeof(int *)));
  out->triPar = static_cast<int **>(calloc(size_t(n), sizeof(int *)));
  out->quaNod = static_cast<int **>(calloc(size_t(n), sizeof(int *)));
  out->quaPar = static_cast<int **>(calloc(size_t(n), sizeof(int *)));
  if (!out->refs || !out->nbrTri || !out->nbrQua || !out->triNod || !out->triPar || !out->quaNod || !out->quaPar) {
    out->release();
    setStatusMessage(status, "Cannot allocate the per-reference outputs\n");
    return 2;
  }
  out->nbrRef = n;
  memcpy(out->refs, g.refs, sizeof(int) * size_t(n));
  // The surface faces the links are taken from; the table gives their numbers.
  const int *srfIdx[2] = {nullptr, nullptr};
  int srfNod[2] = {0, 0};
  for (int s = 0; s < 2; s++) {
    int nbrSrf = 0;
    srfIdx[s] = static_cast<const int *>(
        zub_GetIndicesArray(obj, zubSurfaceTypesOfDegree[faces.deg][s], &nbrSrf, &srfNod[s], status));
  }
  int lst[6][25], nbrNodFac[6];
  for (int r = 0; r < n; r++) {
    const zub_RefList &rec = g.list[r];
    uti_Tuple *nod[2] = {nullptr, nullptr}, *par[2] = {nullptr, nullptr};
    int count[2] = {0, 0};
    for (int v = 0; v < rec.nbrValid; v++) {
      const int e = rec.valid[v];
      const int nbrFac = facesOrDie(obj, e, g.typ, rec.nbrValid, nbrNodFac, lst, status);
      for (int f = 0; f < nbrFac; f++) {
        int key[4];
        if (!faceKey(lst[f], nbrNodFac[f], key)) continue;
        const int s = key[3] == 0 ? 0 : 1;
        const ZubRegionFace *entry = slotOf(faces, g.refs[r], key);
        if (!entry || entry->count == 0) continue;
        if (entry->count == 1) {
          count[s]++;
          for (int i = 0; i < nbrNodFac[f]; i++) nod[s] = uti_AddTuple(lst[f][i], nod[s]);
          par[s] = uti_AddTuple(f, uti_AddTuple(e, uti_AddTuple(g.typ, par[s])));
        } else if (entry->count < 0) {
          int(*rows)[6] = s == 0 ? tri2Vol : qua2Vol;
          if (!rows || !srfIdx[s]) continue;
          const int j = -entry->count;
          int *row = rows[j];
          row[0] = g.typ, row[1] = e, row[2] = f;
          const int *srf = srfIdx[s] + size_t(j) * size_t(srfNod[s]);
          if (s == 0)
            zubTriangleLink(row, lst[f], srf);
          else
            zubQuadrilateralLink(row, lst[f], srf);
        }
      }
    }
    int len = 0, parLen = 0;
    out->nbrTri[r] = count[0];
    out->triNod[r] = uti_GetTupleArray(nod[0], &len);
    out->triPar[r] = uti_GetTupleArray(par[0], &parLen);
    out->triSiz = count[0] ? len / count[0] : 0;
    if (parLen != 3 * count[0]) printf("error with triangular faces link array\n");
    out->nbrQua[r] = count[1];
    out->quaNod[r] = uti_GetTupleArray(nod[1], &len);
    out->quaPar[r] = uti_GetTupleArray(par[1], &parLen);
    out->quaSiz = count[1] ? len / count[1] : 0;
    if (parLen != 3 * count[1]) printf("error with quadrilateral faces link array\n");
    for (int s = 0; s < 2; s++) uti_FreeTuple(nod[s]), uti_FreeTuple(par[s]);
  }
  return 0;
}

void zubLinkSurfaceFaces(zub_object *obj, const ZubRegionFaces &faces, int (*tri2Vol)[6], int (*qua2Vol)[6],
                         ZubInt_Status *status) {
  if (!faces.built) return;
  int lst[6][25], nbrNodFac[6];
  for (int s = 0; s < 2; s++) {
    int(*rows)[6] = s == 0 ? tri2Vol : qua2Vol;
    int nbrSrf = 0, nbrNod = 0;
    const int *idx = static_cast<const int *>(
        zub_GetIndicesArray(obj, zubSurfaceTypesOfDegree[faces.deg][s], &nbrSrf, &nbrNod, status));
    if (!idx || !rows) continue;
    for (int j = 1; j <= nbrSrf; j++) {
      const int *srf = idx + size_t(j) * size_t(nbrNod);
      int key[4];
      faceKey(srf, s == 0 ? 3 : 4, key);
      // The kinds' links in turn, each from its highest region, the last kind's staying.
      const ZubRegionFace *best = nullptr;
      eachRegion(faces, key, [&best](const ZubRegionFace &e) {
        if (!best || e.kindFace >> 3 > best->kindFace >> 3 ||
            (e.kindFace >> 3 == best->kindFace >> 3 && e.ref > best->ref))
          best = &e;
      });
      if (!best) continue;
      const ZubKindRegions &g = faces.kinds[best->kindFace >> 3];
      const int e = best->elt, f = best->kindFace & 7;
      // The element's faces were listed when the table was built.
      int nbrFac = 0;
      if (zub_GetEntityFaces(obj, e, g.typ, &nbrFac, nbrNodFac, lst, status) || f >= nbrFac) continue;
      int *row = rows[j];
      row[0] = g.typ, row[1] = e, row[2] = f;
      if (s == 0)
        zubTriangleLink(row, lst[f], srf);
      else
        zubQuadrilateralLink(row, lst[f], srf);
    }
  }
}

int zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(zub_object *obj, int typ, int *nbrRef, int *nbrInvalid, int **refs,
                                                int **nbrTri, int ***triNod, int ***triPar, int (*tri2Vol)[6],
                                                int *triSiz, int **nbrQua, int ***quaNod, int ***quaPar,
                                                int (*qua2Vol)[6], int *quaSiz, ZubInt_Status *status) {
  if (nbrTri) *nbrTri = nullptr;
  if (nbrQua) *nbrQua = nullptr;
  if (nbrRef) *nbrRef = 0;
  const int deg = zub_MshTyp2Deg(typ), rc0 = argumentsGiveWork(obj, deg, status);
  if (rc0 >= 0) return rc0;
  // The type first, then the other volume kinds of its degree, whose elements share its regions.
  int types[5] = {typ}, n = 1;
  for (int t : zubVolumeTypesOfDegree[deg])
    if (t != typ) types[n++] = t;
  ZubRegionFaces faces;
  int rc = zubBuildRegionFaces(obj, types, n, &faces, status);
  if (rc != 0 || !faces.kinds[0].list) return rc;
  *nbrInvalid = faces.kinds[0].nbrInvalid;
  zubMarkSurfaceFaces(obj, &faces, status);
  ZubKindFaces out;
  rc = zubMissingFacesOfKind(obj, faces, 0, &out, tri2Vol, qua2Vol, status);
  if (rc != 0) return rc;
  *nbrRef = out.nbrRef;
  *refs = out.refs;
  *nbrTri = out.nbrTri, *triNod = out.triNod, *triPar = out.triPar, *triSiz = out.triSiz;
  *nbrQua = out.nbrQua, *quaNod = out.quaNod, *quaPar = out.quaPar, *quaSiz = out.quaSiz;
  out.forget();  // handed over
  return 0;
}

int zubMissingFacesAlone(zub_object *obj, int typ, ZubKindFaces *out, int *nbrInvalid, int (*tri2Vol)[6],
                         int (*qua2Vol)[6], ZubInt_Status *status) {
  out->release();
  return zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(obj, typ, &out->nbrRef, nbrInvalid, &out->refs, &out->nbrTri,
                                                     &out->triNod, &out->triPar, tri2Vol, &out->triSiz, &out->nbrQua,
                                                     &out->quaNod, &out->quaPar, qua2Vol, &out->quaSiz, status);
}

int zub_SetSurface2VolumeByTypAndRef(zub_object *obj, int typ, int (*tri2Vol)[6], int (*qua2Vol)[6],
                                     ZubInt_Status *status) {
  const int rc0 = argumentsGiveWork(obj, zub_MshTyp2Deg(typ), status);
  if (rc0 >= 0) return rc0;
  ZubRegionFaces faces;
  const int rc = zubBuildRegionFaces(obj, &typ, 1, &faces, status);
  if (rc != 0) return rc;
  zubLinkSurfaceFaces(obj, faces, tri2Vol, qua2Vol, status);
  return 0;
}
