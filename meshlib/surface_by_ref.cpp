// Boundary faces of each reference region of the volume elements of one degree, and the links of
// the existing surface faces to the volume faces they lie on. A face between two regions is a
// boundary face of both; within a region the elements of every kind of the degree count, so a
// face between two kinds is not. One face table serves a whole degree: every kind's search and
// the links of the field transfer read it, instead of each kind regrouping and rehashing the
// faces of all the others.
#include "meshlib/meshlib.h"
#include "meshlib/region_faces.h"
#include "meshlib/surface_links.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kNullObject[] = "NULL (ZubObject) parameter on input\n";
const uint32_t kBlockSize = 1u << 16;  // entries per block; ZubRegionFaces::entry splits at 16 bits

// Faces of element e; a failure ends the program, as the surface reconstruction cannot go on
// with a type whose faces the tables do not know.
int facesOrDie(zub_object *obj, int e, int typ, int nbrValid, int *nbrNodFac, int (*lst)[25],
               ZubInt_Status *status) {
  int nbrFac = 0;
  if (zub_GetEntityFaces(obj, e, typ, &nbrFac, nbrNodFac, lst, status)) {
    printf("  .... problem id entity with iEnt %d [0-%d] nbrFac %d \n", e, nbrValid - 1, nbrFac);
    exit(1);
  }
  return nbrFac;
}

// Sorted corners of a face list of n nodes into key (fourth 0 for a triangle); false for a
// list of no known size.
bool faceKey(const int *nodes, int n, int *key) {
  const int c = zubFaceCorners(n);
  if (!c) return false;
  key[3] = 0;
  for (int k = 0; k < c; k++) key[k] = nodes[k];
  zubSortCorners(c, key);
  return true;
}

// Slot of a key: the corners mixed in 64 bits; the reference takes no part, so that every
// region's copy of a face lies in one probe run.
uint32_t home(const int *key, uint32_t mask) {
  uint64_t h = uint32_t(key[0]);
  for (int k = 1; k < 4; k++) h = h * 0x9E3779B97F4A7C15ull + uint32_t(key[k]);
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return uint32_t(h) & mask;
}

bool sameCorners(const ZubRegionFace &e, const int *key) {
  return e.key[0] == key[0] && e.key[1] == key[1] && e.key[2] == key[2] && e.key[3] == key[3];
}

// Slots for capacity entries (a power of two), the entries placed again; false when memory
// runs out (the table as it was).
bool resize(ZubRegionFaces *t, uint32_t capacity) {
  uint32_t *slots = static_cast<uint32_t *>(calloc(capacity, sizeof(uint32_t)));
  if (!slots) return false;
  const uint32_t mask = capacity - 1;
  for (uint32_t i = 0; i < t->used; i++) {
    uint32_t s = home(t->entry(i).key, mask);
    while (slots[s]) s = (s + 1) & mask;
    slots[s] = i + 1;
  }
  free(t->slots);
  t->slots = slots;
  t->mask = mask;
  return true;
}

// The entry of a face in region ref, added with count 0 when absent (*added set); null when
// memory runs out.
ZubRegionFace *findOrAdd(ZubRegionFaces *t, int ref, const int *key, bool *added) {
  *added = false;
  uint32_t s = home(key, t->mask);
  for (; t->slots[s]; s = (s + 1) & t->mask) {
    ZubRegionFace &e = t->entry(t->slots[s] - 1);
    if (e.ref == ref && sameCorners(e, key)) return &e;
  }
  // Half full at most, so that probe runs stay short.
  if (t->used >= t->mask / 2) {
    if (t->mask >= 0x7fffffffu || !resize(t, 2 * (t->mask + 1))) return nullptr;
    s = home(key, t->mask);
    while (t->slots[s]) s = (s + 1) & t->mask;
  }
  if (t->used % kBlockSize == 0) {
    void *grown = realloc(t->blocks, sizeof(ZubRegionFace *) * (size_t(t->nbrBlocks) + 1));
    if (!grown) return nullptr;
    t->blocks = static_cast<ZubRegionFace **>(grown);
    t->blocks[t->nbrBlocks] = static_cast<ZubRegionFace *>(malloc(sizeof(ZubRegionFace) * kBlockSize));
    if (!t->blocks[t->nbrBlocks]) return nullptr;
    t->nbrBlocks++;
  }
  ZubRegionFace &e = t->entry(t->used);
  memcpy(e.key, key, sizeof e.key);
  e.ref = ref;
  e.count = 0;
  t->slots[s] = ++t->used;
  *added = true;
  return &e;
}

const ZubRegionFace *find(const ZubRegionFaces &t, int ref, const int *key) {
  for (uint32_t s = home(key, t.mask); t.slots[s]; s = (s + 1) & t.mask) {
    const ZubRegionFace &e = t.entry(t.slots[s] - 1);
    if (e.ref == ref && sameCorners(e, key)) return &e;
  }
  return nullptr;
}

// Calls f on the entry of every region that has the face.
template <class F>
void eachRegion(const ZubRegionFaces &t, const int *key, F f) {
  for (uint32_t s = home(key, t.mask); t.slots[s]; s = (s + 1) & t.mask) {
    ZubRegionFace &e = t.entry(t.slots[s] - 1);
    if (sameCorners(e, key)) f(e);
  }
}

// Groups the elements of typ by reference: true when there is a region.
bool group(zub_object *obj, int typ, int nbrVer, ZubKindRegions *g, ZubInt_Status *status) {
  g->typ = typ;
  int nbrElt = 0, nbrNod = 0;
  const int *idx = static_cast<const int *>(zub_GetIndicesArray(obj, typ, &nbrElt, &nbrNod, status));
  const int *ref = zub_GetReferenceArray(obj, typ, status);
  if (nbrVer <= 0 || nbrElt <= 0 || !idx || !ref) return false;
  g->list = zub_GetListOfReferences(typ, nbrVer, nbrElt, idx + nbrNod, idx + nbrElt * nbrNod, ref + 1,
                                    ref + nbrElt, &g->nbrRef, &g->refs, status);
  if (!g->list) {
    g->release();
    return false;
  }
  for (int r = 0; r < g->nbrRef; r++) g->nbrInvalid += g->list[r].nbrInvalid;
  return true;
}

// Position of reference ref among the kind's regions, or -1.
int regionOf(const ZubKindRegions &g, int ref) {
  const int *begin = g.refs, *end = begin + g.nbrRef, *at = std::lower_bound(begin, end, ref);
  return at != end && *at == ref ? int(at - begin) : -1;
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
  for (int b = 0; b < nbrBlocks; b++) free(blocks[b]);
  free(blocks);
  free(slots);
  blocks = nullptr, slots = nullptr;
  nbrBlocks = 0, mask = 0, used = 0;
  deg = nbrKinds = 0;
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
  int nbrVer = 0, lst[6][25], nbrNodFac[6];
  zub_GetNumberOfVertices(obj, &nbrVer, status);
  // Twice the faces of all elements is room for all of them apart; a conforming mesh holds
  // about half as many, so the slots are rarely placed again.
  long long all = 0;
  for (int k = 0; k < nbrTypes; k++) {
    ZubKindRegions &g = faces->kinds[k];
    if (!group(obj, types[k], nbrVer, &g, status)) continue;
    for (int r = 0; r < g.nbrRef; r++)
      if (g.list[r].nbrValid > 0) {
        const int perElement = facesOrDie(obj, g.list[r].valid[0], g.typ, g.list[r].nbrValid, nbrNodFac, lst, status);
        all += (long long)perElement * g.list[r].nbrValid;
      }
  }
  uint32_t capacity = 1024;
  while (capacity < all && capacity < (1u << 31)) capacity *= 2;
  if (!resize(faces, capacity)) {
    faces->release();
    setStatusMessage(status, "Cannot allocate the face table of %lld faces\n", all);
    return 2;
  }
  for (int k = 0; k < nbrTypes; k++) {
    const ZubKindRegions &g = faces->kinds[k];
    for (int r = 0; r < g.nbrRef; r++) {
      const zub_RefList &rec = g.list[r];
      for (int v = 0; v < rec.nbrValid; v++) {
        const int e = rec.valid[v];
        const int nbrFac = facesOrDie(obj, e, g.typ, rec.nbrValid, nbrNodFac, lst, status);
        for (int f = 0; f < nbrFac; f++) {
          int key[4];
          if (!faceKey(lst[f], nbrNodFac[f], key)) continue;
          bool added = false;
          ZubRegionFace *entry = findOrAdd(faces, g.refs[r], key, &added);
          if (!entry) {
            faces->release();
            setStatusMessage(status, "Cannot allocate the face table of %lld faces\n", all);
            return 2;
          }
          entry->count++;
          // Kinds come in order: the first element of a later kind takes the face over.
          if (added || entry->kindFace >> 3 < k) entry->elt = e, entry->kindFace = 8 * k + f;
        }
      }
    }
  }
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
        const ZubRegionFace *entry = find(faces, g.refs[r], key);
        if (!entry) continue;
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
      const int at = regionOf(g, best->ref);
      const int nbrFac = facesOrDie(obj, e, g.typ, at >= 0 ? g.list[at].nbrValid : 0, nbrNodFac, lst, status);
      if (f >= nbrFac) continue;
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
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  const int deg = zub_MshTyp2Deg(typ);
  if (deg < 1 || deg > 4) return 0;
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
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  const int deg = zub_MshTyp2Deg(typ);
  if (deg < 1 || deg > 4) return 0;
  ZubRegionFaces faces;
  const int rc = zubBuildRegionFaces(obj, &typ, 1, &faces, status);
  if (rc != 0) return rc;
  zubLinkSurfaceFaces(obj, faces, tri2Vol, qua2Vol, status);
  return 0;
}
