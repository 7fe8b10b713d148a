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

// Windows of up to kScanSlots slots are read from their start, one slot per element face met
// there: the faces around an ordinary vertex are a few dozen to a hundred or so, and a short
// scan of neighbouring slots costs less than any hashing, in half the memory. A longer window
// (a vertex that many elements share and whose number is below its neighbours') is an
// open-addressed table of twice as many slots as element faces met there, so at most half
// full, in blocks of kBlock slots. A face's run starts in the block that its other corners,
// less their last kBlockBits bits, hash to, at the slot the last bits of its third corner give
// there, goes round that block, then on through the following blocks, wrapping, to the first
// free slot. So the faces of neighbouring elements, whose corners most meshes number close
// together (around a busy edge: the edge's ends and the neighbours p, p + 1 of the rim), fill
// one block after the other instead of each a slot anywhere in a table of millions, and a full
// block sends only what it cannot hold on to the next. Every region of one face hashes alike,
// so they all lie on one run.
constexpr uint32_t kScanSlots = 128;
constexpr int kBlockBits = 3;
constexpr size_t kBlock = size_t(1) << kBlockBits;

uint64_t windowSlots(uint32_t facesMet) {
  return facesMet > kScanSlots ? (2 * uint64_t(facesMet) + kBlock - 1) & ~uint64_t(kBlock - 1) : facesMet;
}

// The block where the run of a face starts in a hashed window of the given number of blocks.
size_t homeBlock(const int *key, size_t blocks) {
  uint64_t h = uint64_t(uint32_t(key[1]) >> kBlockBits) * 0x9E3779B97F4A7C15ull;
  h ^= uint64_t(uint32_t(key[2]) >> kBlockBits) * 0xC2B2AE3D27D4EB4Full;
  h ^= uint64_t(uint32_t(key[3]) >> kBlockBits) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  return size_t((uint64_t(uint32_t(h >> 32)) * blocks) >> 32);
}

// The slot of its block where the run of a face starts: from its third corner, the largest of
// a triangle, which runs on along a fan of faces around a busy edge.
size_t homeSlot(const int *key) { return uint32_t(key[2]) & (kBlock - 1); }

// The first slot of the run of a face in a window of n hashed slots.
size_t home(const int *key, size_t n) { return (homeBlock(key, n >> kBlockBits) << kBlockBits) + homeSlot(key); }

// The hashed window [first, first + n), n a multiple of kBlock: calls f on the slots of the run
// that starts at slot from (home), in turn, until f returns true (that slot is returned; null
// when the window has been read round). Out of line: the ordinary windows are scanned in place.
template <class F>
__attribute__((noinline)) ZubRegionFace *probeRun(ZubRegionFace *first, size_t n, size_t from, F f) {
  const size_t blocks = n >> kBlockBits, o = from & (kBlock - 1);
  for (size_t b = from >> kBlockBits, left = blocks; left > 0; left--) {
    ZubRegionFace *block = first + (b << kBlockBits);
    for (size_t i = 0; i < kBlock; i++) {
      ZubRegionFace &s = block[(o + i) & (kBlock - 1)];
      if (f(s)) return &s;
    }
    if (++b == blocks) b = 0;
  }
  return nullptr;
}

// The slot of a face in region ref, or the free slot where it goes (count 0), in the window
// [first, first + n) where its run starts at slot from (home, for a hashed window).
ZubRegionFace *slotIn(ZubRegionFace *first, size_t n, size_t from, int ref, const int *key) {
  if (n > kScanSlots)
    return probeRun(first, n, from, [ref, key](const ZubRegionFace &s) {
      return s.count == 0 || (s.ref == ref && sameCorners(s, key));
    });
  for (ZubRegionFace *e = first, *end = first + n; e != end; e++)
    if (e->count == 0 || (e->ref == ref && sameCorners(*e, key))) return e;
  return nullptr;
}

// The slot of a face in region ref, or the free slot where it goes (count 0).
ZubRegionFace *slotOf(const ZubRegionFaces &t, int ref, const int *key) {
  ZubRegionFace *e = nullptr, *end = nullptr;
  if (!window(t, key, &e, &end)) return nullptr;
  const size_t n = size_t(end - e);
  return slotIn(e, n, n > kScanSlots ? home(key, n) : 0, ref, key);
}

// Calls f on the slot of every region that has the face.
template <class F>
void eachRegion(const ZubRegionFaces &t, const int *key, F f) {
  ZubRegionFace *e = nullptr, *end = nullptr;
  if (!window(t, key, &e, &end)) return;
  const size_t n = size_t(end - e);
  if (n > kScanSlots) {
    probeRun(e, n, home(key, n), [key, &f](ZubRegionFace &s) {
      if (s.count == 0) return true;
      if (sameCorners(s, key)) f(s);
      return false;
    });
    return;
  }
  for (; e != end && e->count != 0; e++)
    if (sameCorners(*e, key)) f(*e);
}

// The nodes of the faces of one kind's elements, read straight from its node lists: for each
// face, the element nodes it lists in the order zub_GetEntityFaces gives them (its corners
// first), so that the faces of millions of elements cost no call each.
struct FaceNodes {
  const int *idx = nullptr;
  int nbrNod = 0, nbrFac = 0;  // nbrFac -1: the kind's faces cannot be listed
  int nodes[6] = {}, corners[6] = {}, at[6][25] = {};

  void take(zub_object *obj, int typ, ZubInt_Status *status) {
    int nbrElt = 0;
    idx = static_cast<const int *>(zub_GetIndicesArray(obj, typ, &nbrElt, &nbrNod, status));
    for (nbrFac = 0; nbrFac < 6; nbrFac++) {
      int lst[121];
      if (zub_GetIthEntityTypLocalId(typ, nbrFac, &nodes[nbrFac], lst, status) != 0) break;
      if (nodes[nbrFac] > 25) break;  // a degree above 4: no face list of the search holds it
      corners[nbrFac] = zubFaceCorners(nodes[nbrFac]);
      for (int i = 0; i < nodes[nbrFac]; i++) at[nbrFac][i] = lst[i];
    }
    if (!idx || nbrFac == 0 || (nbrFac < 6 && nodes[nbrFac] > 25)) nbrFac = -1;
  }

  // The nodes of face f of element e into lst; their number.
  int list(int e, int f, int *lst) const {
    const int *n = idx + size_t(e) * size_t(nbrNod);
    for (int i = 0; i < nodes[f]; i++) lst[i] = n[at[f][i]];
    return nodes[f];
  }

  // The sorted corners of element e's faces into key (known[i] false for a face of no known
  // size); the number of faces. An element whose faces cannot be listed ends the program.
  int keys(int e, int nbrValid, int (*key)[4], bool *known) const {
    if (nbrFac < 0) noFaces(e, nbrValid, 0);
    const int *n = idx + size_t(e) * size_t(nbrNod);
    for (int i = 0; i < nbrFac; i++) {
      int lst[4];
      for (int c = 0; c < corners[i]; c++) lst[c] = n[at[i][c]];
      known[i] = faceKey(lst, corners[i], key[i]);
    }
    return nbrFac;
  }
};

// A growing array of ints, malloc'ed, handed over to its caller; failed once memory ran out.
struct Ints {
  int *at = nullptr;
  size_t size = 0, room = 0;
  bool failed = false;
  Ints() = default;
  Ints(const Ints &) = delete;
  Ints &operator=(const Ints &) = delete;
  ~Ints() { free(at); }
  void reserve(size_t n) {
    if (n <= room || failed) return;
    int *p = static_cast<int *>(realloc(at, n * sizeof(int)));
    if (!p) {
      failed = true;
      return;
    }
    at = p, room = n;
  }
  void push(int v) {
    if (size == room) reserve(room ? 2 * room : 1024);
    if (size < room) at[size++] = v;
  }
  // The array (null when empty), the object left empty.
  int *take() {
    int *p = size ? at : nullptr;
    if (!size) free(at);
    at = nullptr, size = room = 0;
    return p;
  }
};

// The faces of one valid element of a table's kinds: kind position k, reference position r,
// element e, its faces' sorted corners (known[i] false for a face of no known size), and the
// window [first[i], first[i] + n[i]) of each face, where its run starts at slot from[i].
struct ElementFaces {
  int k, r, e, nbrFac;
  int key[6][4];
  bool known[6];
  ZubRegionFace *first[6];
  size_t n[6], from[6];
};

// The valid elements of the kind positions of a table whose windows are laid out, kind by
// kind, reference by reference, element by element (ascending), each with its faces' keys and
// where they go. The faces are read kRing elements before they are handed out, and the slot
// where the run of each starts is asked for then: in a mesh numbered at random, and around a
// vertex many elements share, that slot lies anywhere in a large table, and waiting for it
// face after face would cost more than all the rest of the search.
class FaceStream {
 public:
  FaceStream(zub_object *obj, const ZubRegionFaces &t, ZubInt_Status *status) : t_(t) {
    for (int k = 0; k < t.nbrKinds; k++)
      if (t.kinds[k].list) kinds_[k].take(obj, t.kinds[k].typ, status);
  }

  // The next element, valid until the next call; null past the last.
  const ElementFaces *next() {
    while (!done_ && filled_ < kRing) {
      if (read(ring_[(head_ + filled_) % kRing]))
        filled_++;
      else
        done_ = true;
    }
    if (filled_ == 0) return nullptr;
    const ElementFaces *out = &ring_[head_];
    head_ = (head_ + 1) % kRing, filled_--;
    return out;
  }

 private:
  static constexpr int kRing = 8;

  bool read(ElementFaces &out) {
    for (; k_ < t_.nbrKinds; k_++, r_ = 0, v_ = 0) {
      const ZubKindRegions &g = t_.kinds[k_];
      for (; r_ < g.nbrRef; r_++, v_ = 0) {
        const zub_RefList &rec = g.list[r_];
        if (v_ >= rec.nbrValid) continue;
        out.k = k_, out.r = r_, out.e = rec.valid[v_++];
        out.nbrFac = kinds_[k_].keys(out.e, rec.nbrValid, out.key, out.known);
        for (int i = 0; i < out.nbrFac; i++) {
          const int *key = out.key[i];
          if (!out.known[i] || key[0] < 1 || key[0] > t_.nbrVer) {
            out.known[i] = false;
            continue;
          }
          out.first[i] = t_.slots + t_.start[key[0]];
          out.n[i] = t_.start[key[0] + 1] - t_.start[key[0]];
          out.from[i] = out.n[i] > kScanSlots ? home(key, out.n[i]) : 0;
          __builtin_prefetch(out.first[i] + out.from[i], 1);
        }
        return true;
      }
    }
    return false;
  }

  const ZubRegionFaces &t_;
  int k_ = 0, r_ = 0, v_ = 0;
  FaceNodes kinds_[5];
  ElementFaces ring_[kRing];
  int head_ = 0, filled_ = 0;
  bool done_ = false;
};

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
  for (uint16_t *&o : own) free(o), o = nullptr;
  free(lookUp);
  free(start);
  free(slots);
  lookUp = nullptr, start = nullptr, slots = nullptr;
  noted = false;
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
  // The smallest corner of every face is all the counting needs.
  for (int k = 0; start && k < nbrTypes; k++) {
    const ZubKindRegions &g = faces->kinds[k];
    if (!g.list) continue;
    FaceNodes kind;
    kind.take(obj, g.typ, status);
    for (int r = 0; r < g.nbrRef; r++)
      for (int v = 0; v < g.list[r].nbrValid; v++) {
        const int e = g.list[r].valid[v];
        if (kind.nbrFac < 0) noFaces(e, g.list[r].nbrValid, 0);
        const int *nodes = kind.idx + size_t(e) * size_t(kind.nbrNod);
        for (int f = 0; f < kind.nbrFac; f++) {
          if (kind.corners[f] == 0) continue;
          int low = nodes[kind.at[f][0]];
          for (int c = 1; c < kind.corners[f]; c++) low = std::min(low, nodes[kind.at[f][c]]);
          uint32_t &met = start[low + 1];
          if (met == UINT32_MAX) tooMany = true;
          met++;
        }
      }
  }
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
  FaceStream fill(obj, *faces, status);
  while (const ElementFaces *el = fill.next()) {
    const int k = el->k, ref = faces->kinds[k].refs[el->r];
    for (int f = 0; f < el->nbrFac; f++) {
      if (!el->known[f]) continue;
      const int *key = el->key[f];
      ZubRegionFace *slot = slotIn(el->first[f], el->n[f], el->from[f], ref, key);
      if (slot->count == 0) {
        slot->rest[0] = key[1], slot->rest[1] = key[2], slot->rest[2] = key[3];
        slot->ref = ref;
      }
      // Kinds come in order: the first element of a later kind takes the face over.
      if (slot->count++ == 0 || slot->kindFace >> 3 < k) slot->elt = el->e, slot->kindFace = 8 * k + f;
    }
  }
  faces->built = true;
  return 0;
}

void zubMarkSurfaceFaces(zub_object *obj, ZubRegionFaces *faces, ZubInt_Status *status) {
  if (!faces->built) return;
  faces->noted = true;
  for (int k = 0; k < faces->nbrKinds; k++) {
    int nbrElt = 0, nbrNod = 0;
    if (!faces->kinds[k].list || !zub_GetIndicesArray(obj, faces->kinds[k].typ, &nbrElt, &nbrNod, status)) continue;
    faces->own[k] = static_cast<uint16_t *>(calloc(size_t(nbrElt) + 1, sizeof(uint16_t)));
    if (!faces->own[k]) faces->noted = false;
  }
  for (int s = 0; s < 2; s++) {
    int nbrSrf = 0, nbrNod = 0;
    const int *idx = static_cast<const int *>(
        zub_GetIndicesArray(obj, zubSurfaceTypesOfDegree[faces->deg][s], &nbrSrf, &nbrNod, status));
    if (!idx) continue;
    for (int j = 1; j <= nbrSrf; j++) {
      int key[4];
      faceKey(idx + size_t(j) * size_t(nbrNod), s == 0 ? 3 : 4, key);
      eachRegion(*faces, key, [faces, key, j](ZubRegionFace &e) {
        // The element that alone has the face in its region links it; two or more leave the
        // choice to the search, which visits them all in turn.
        if (e.count == 1 && faces->noted) faces->own[e.kindFace >> 3][e.elt] |= uint16_t(0x100u << (e.kindFace & 7));
        if (e.count > 1 && faces->noted) {
          if (!faces->lookUp) faces->lookUp = static_cast<uint8_t *>(calloc(size_t(faces->nbrVer) + 2, 1));
          if (faces->lookUp)
            faces->lookUp[key[0]] = 1;
          else
            faces->noted = false;
        }
        e.count = -j;
      });
    }
  }
  if (!faces->noted) {
    for (uint16_t *&o : faces->own) free(o), o = nullptr;
    return;
  }
  // The faces counted once, from one pass over the table in memory order.
  for (const ZubRegionFace *e = faces->slots, *end = e + faces->start[faces->nbrVer + 1]; e != end; e++)
    if (e->count == 1) faces->own[e->kindFace >> 3][e->elt] |= uint16_t(1u << (e->kindFace & 7));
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
  // Faces are looked up in the table only where the marking noted nothing: for the surface
  // faces an element alone has (to read their number), in the windows where several have one,
  // and everywhere when nothing was noted.
  const uint16_t *own = faces.noted ? faces.own[k] : nullptr;
  FaceNodes kind;
  kind.take(obj, g.typ, status);
  bool room = true;
  for (int r = 0; r < n && room; r++) {
    const zub_RefList &rec = g.list[r];
    Ints nod[2], par[2];
    int count[2] = {0, 0}, nodes[2] = {0, 0};
    if (own && !faces.lookUp && kind.nbrFac > 0) {
      // The missing faces are known: their arrays take them without growing.
      size_t met[2] = {0, 0};
      for (int v = 0; v < rec.nbrValid; v++)
        for (uint32_t f = 0, bits = own[rec.valid[v]] & 0x3fu; bits; f++, bits >>= 1)
          if (bits & 1u) met[kind.corners[f] == 3 ? 0 : 1]++;
      for (int s = 0; s < 2; s++) {
        for (int f = 0; f < kind.nbrFac; f++)
          if ((kind.corners[f] == 3) == (s == 0)) nod[s].reserve(met[s] * size_t(kind.nodes[f]));
        par[s].reserve(3 * met[s]);
      }
    }
    for (int v = 0; v < rec.nbrValid; v++) {
      const int e = rec.valid[v];
      // Bit f: a missing face; 8 + f: a surface face; 16 + f: to be looked up (key[f]).
      uint32_t look = own ? own[e] : 0;
      int key[6][4];
      bool known[6];
      if (!own || faces.lookUp) {
        const int nbrFac = kind.keys(e, rec.nbrValid, key, known);
        for (int f = 0; f < nbrFac; f++)
          if (known[f] && (!own || faces.lookUp[key[f][0]])) look = (look & ~(0x101u << f)) | 0x10000u << f;
      }
      if (look == 0) continue;
      if (kind.nbrFac < 0) noFaces(e, rec.nbrValid, 0);
      for (int f = 0; f < kind.nbrFac; f++) {
        if (!(look & (0x10101u << f))) continue;
        int lst[25];
        const int nbrNodFac = kind.list(e, f, lst), s = kind.corners[f] == 3 ? 0 : 1;
        int found = 1;
        if (!(look & (1u << f))) {
          int mine[4];
          const bool keyed = look & (0x10000u << f);
          if (!keyed && !faceKey(lst, nbrNodFac, mine)) continue;
          const ZubRegionFace *entry = slotOf(faces, g.refs[r], keyed ? key[f] : mine);
          if (!entry) continue;
          found = entry->count;
        }
        if (found == 1) {
          count[s]++, nodes[s] = nbrNodFac;
          for (int i = 0; i < nbrNodFac; i++) nod[s].push(lst[i]);
          par[s].push(g.typ), par[s].push(e), par[s].push(f);
        } else if (found < 0) {
          int(*rows)[6] = s == 0 ? tri2Vol : qua2Vol;
          if (!rows || !srfIdx[s]) continue;
          const int j = -found;
          int *row = rows[j];
          row[0] = g.typ, row[1] = e, row[2] = f;
          const int *srf = srfIdx[s] + size_t(j) * size_t(srfNod[s]);
          if (s == 0)
            zubTriangleLink(row, lst, srf);
          else
            zubQuadrilateralLink(row, lst, srf);
        }
      }
    }
    const char *const kBadLinks[2] = {"error with triangular faces link array\n",
                                      "error with quadrilateral faces link array\n"};
    for (int s = 0; s < 2; s++) {
      if (nod[s].failed || par[s].failed) {
        printf("%s", kBadLinks[s]);
        room = false;
      }
      (s == 0 ? out->nbrTri : out->nbrQua)[r] = count[s];
      (s == 0 ? out->triNod : out->quaNod)[r] = nod[s].take();
      (s == 0 ? out->triPar : out->quaPar)[r] = par[s].take();
      (s == 0 ? out->triSiz : out->quaSiz) = nodes[s];
    }
  }
  if (!room) {
    out->release();
    setStatusMessage(status, "Cannot allocate the per-reference outputs\n");
    return 2;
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
