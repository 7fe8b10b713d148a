// Merging of coincident (or nearby) vertices and the renumbering of the object that follows.
//
// Which vertices merge, the numbers they take and the lines printed are those of the octree
// queries (nearest vertex at distance 0, or at most 10 vertices in the box of half-width tol,
// listed in the order the tree walk meets them). Most of those answers do not depend on the
// tree: the vertices at distance 0 of a vertex are the ones with the same coordinates, and a box
// holding one or two vertices has no order to keep. Those answers come from hash tables built
// and queried on several threads; the octree is built only when some box holds three vertices
// or more (their order, and which ten a crowded box keeps, are the walk's). Coordinates that
// are not finite send the whole merge through the octree.
//
// The exact mode merges vertices of identical coordinates only, at every scale: where two
// coordinates differ by less than about 1e-154, the square of their difference is 0 and the
// octree's nearest vertex at distance 0 may lie elsewhere (a mesh at 1e-300 became one vertex);
// such an answer is replaced by the vertices the octree holds at exactly that place.
//
// The renumbering that follows makes edges, triangles and quadrilaterals that came to join the
// same vertices one (and the corners, required vertices and lists that name them name each
// once): the merge of a mesh appended to itself gives back the mesh, not every side twice.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "kmf/kmf.h"
#include "meshlib/huge_pages.h"
#include "meshlib/kinds.h"
#include "meshlib/merge_internal.h"
#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

// The smallest positive normal float: a tolerance at most this asks for identical coordinates.
const double kExactTolerance = 1.1754943508222875e-38;

// Element kinds renumbered by a merge, degree by degree.
const int kMergedKinds[] = {3,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 16,
                            19, 20, 21, 22, 24, 25, 23, 26, 27, 28, 29, 31, 32, 30};

int componentsOf(int kind, int dim) {
  static const int byKind2[] = {0, 1, 2, 3, 4};
  static const int byKind3[] = {0, 1, 3, 6, 9};
  if (kind < 1 || kind > 4) return 0;
  return dim == 2 ? byKind2[kind] : byKind3[kind];
}

// The corners follow the new numbers; two corners that became one vertex give one corner, the
// first in the list, with its reference and its values in the fields at corners (a corner named
// twice would be counted, drawn and written twice).
void keepMergedCornersOnce(zub_object *obj, const int *oldToNew, int nbrNew) {
  if (!obj->corIdx) return;
  std::vector<char> seen((size_t)nbrNew + 1, 0);
  const int dim = obj->dim;
  int kept = 0;
  for (int c = 1; c <= obj->nbrCor; c++) {
    const int v = oldToNew[obj->corIdx[c]];
    if (v >= 1 && v <= nbrNew) {
      if (seen[(size_t)v]) continue;
      seen[(size_t)v] = 1;
    }
    kept++;
    obj->corIdx[kept] = v;
    if (obj->corRef) obj->corRef[kept] = obj->corRef[c];
    for (zub_solution *sol = obj->corSol; sol; sol = sol->next) {
      const size_t row = (size_t)(sol->nbrNod > 0 ? sol->nbrNod : 1) * (size_t)componentsOf(sol->kind, dim);
      if (sol->sol && row > 0 && c <= sol->nbrEnt)
        memmove(&sol->sol[(size_t)kept * row], &sol->sol[(size_t)c * row], sizeof(double) * row);
    }
  }
  for (zub_solution *sol = obj->corSol; sol; sol = sol->next)
    if (sol->nbrEnt == obj->nbrCor) sol->nbrEnt = kept;
  obj->nbrCor = kept;
}

// v set to n copies of value, its storage advised for huge pages first (written at random places).
template <class T>
void fill(std::vector<T> &v, size_t n, T value) {
  v.clear();
  v.reserve(n);
  zubHugePages(v.data(), n * sizeof(T));
  v.assign(n, value);
}

// Runs f(begin, end, chunk, thread) over [0, count) in chunks handed out in turn to `threads`
// threads (the caller's thread among them). Fewer threads run when some cannot be started.
template <class F>
void forChunks(long count, long chunk, int threads, const F &f) {
  const long chunks = (count + chunk - 1) / chunk;
  std::atomic<long> next{0};
  auto work = [&](int t) {
    for (long c; (c = next.fetch_add(1)) < chunks;) f(c * chunk, c + 1 < chunks ? (c + 1) * chunk : count, c, t);
  };
  std::vector<std::thread> pool;
  zub_BeginToleratedThreadStarts();
  for (int t = 1; t < threads && t < chunks; t++) {
    try {
      pool.emplace_back(work, t);
    } catch (...) {
      break;
    }
  }
  zub_EndToleratedThreadStarts();
  work(0);
  for (std::thread &th : pool) th.join();
}

uint64_t mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

int chooseThreads(int n, int threads) {
  if (threads > 0) return threads;
  if (n < 200000) return 1;
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : hw > 64 ? 64 : (int)hw;
}

// Moves the rows of the fields of one entity kind as the entities move: entity e goes to
// place[e] when that is positive (the kept ones in increasing order, so no row still to be
// read is written over; a negative place is that of the twin an entity went into); the count
// of a field over all n entities becomes kept.
void compactFields(zub_solution *head, int dim, int n, const std::vector<int> &place, int kept) {
  for (zub_solution *sol = head; sol; sol = sol->next) {
    const size_t row = (size_t)(sol->nbrNod > 0 ? sol->nbrNod : 1) * (size_t)componentsOf(sol->kind, dim);
    if (sol->sol && row > 0)
      for (int e = 1; e <= n && e <= sol->nbrEnt; e++)
        if (place[(size_t)e] > 0 && place[(size_t)e] != e)
          memmove(&sol->sol[(size_t)place[(size_t)e] * row], &sol->sol[(size_t)e * row], sizeof(double) * row);
    if (sol->nbrEnt == n) sol->nbrEnt = kept;
  }
}

// A list of degree-1 edge numbers (ridges, required edges) once the edges that went are their
// twins: each entry names the place of its edge (place as in compactFields), and two entries
// that came to name one edge through the merge are one, the first (entries that named one
// edge before stay as the file had them). refs (may be null) follow; a redirected entry takes
// its new edge's reference.
void followMergedEdges(int *list, int *refs, int *count, const std::vector<int> &place, int nbrEdg, int keptEdg,
                       const int *edgRef) {
  if (!list) return;
  std::vector<int> firstOld((size_t)keptEdg + 1, 0);
  int kept = 0;
  for (int r = 1; r <= *count; r++) {
    const int e = list[r];
    if (e < 1 || e > nbrEdg) {  // names no edge: left as it was, for the writer to judge
      kept++;
      list[kept] = e;
      if (refs) refs[kept] = refs[r];
      continue;
    }
    const int now = std::abs(place[(size_t)e]);
    if (firstOld[(size_t)now] != 0 && firstOld[(size_t)now] != e) continue;
    if (firstOld[(size_t)now] == 0) firstOld[(size_t)now] = e;
    kept++;
    list[kept] = now;
    if (refs) refs[kept] = place[(size_t)e] > 0 || !edgRef ? refs[r] : edgRef[now];
  }
  *count = kept;
}

// The most nodes of an edge, triangle or quadrilateral (a Q4 quadrilateral).
const int kMaxSideNodes = 25;

// The npe ints of a node list in ascending order.
void sortNodes(int *a, int npe) {
  for (int i = 1; i < npe; i++)
    for (int j = i; j > 0 && a[j - 1] > a[j]; j--) std::swap(a[j - 1], a[j]);
}

// Which new vertices more than one old vertex takes: bit k is set when an old vertex other
// than its survivor newToOld[k] takes the number k (a bit a vertex: the set stays in cache).
struct JoinedVertices {
  std::vector<std::atomic<uint64_t>> bits;
  JoinedVertices(const int *oldToNew, const int *newToOld, int formerVer, int nbrNew, int threads)
      : bits((size_t)nbrNew / 64 + 1) {
    // The survivors increase with their new numbers: a chunk of old vertices walks them from
    // the first at or after it, and every other vertex of the chunk is one that merged.
    forChunks(formerVer, 1 << 16, threads, [&](long b, long e, long, int) {
      long s = std::lower_bound(newToOld + 1, newToOld + nbrNew + 1, (int)(b + 1)) - newToOld;
      for (long v = b + 1; v <= e; v++) {
        if (s <= nbrNew && newToOld[s] == v) {
          s++;
          continue;
        }
        const int k = oldToNew[v];
        if (k >= 1 && k <= nbrNew) bits[(size_t)k >> 6].fetch_or(uint64_t(1) << (k & 63), std::memory_order_relaxed);
      }
    });
  }
  bool operator()(int k) const { return bits[(size_t)k >> 6].load(std::memory_order_relaxed) >> (k & 63) & 1; }
};

// The node lists of one kind renumbered through oldToNew, on several threads (a node that
// names no vertex becomes 0, which names none either).
void renumberNodes(int *idx, int n, int npe, const int *oldToNew, int formerVer, int threads) {
  forChunks((long)n * npe, 1 << 18, threads, [&](long b, long e, long, int) {
    for (long i = b + npe; i < e + npe; i++) {
      const int v = idx[i];
      idx[i] = v >= 1 && v <= formerVer ? oldToNew[v] : 0;
    }
  });
}

// The entities of one kind (node lists in idx still as they were) that the merge makes another's
// twin: pairs (entity, the earlier entity it is one with, the first with its new node set).
// Only an entity with a node that the merge joined with another vertex can be another's twin,
// and its twin then holds the same new nodes: those entities alone are looked at. Their new
// node sets are hashed, split into groups by their hash and looked up group by group, each
// group's table small enough to stay in cache, the groups on several threads, each in the
// entities' order so that the first of a node set is the one that stays. Two entities whose
// node sets were equal before the merge are the file's own and are not twins. An entity
// naming a vertex that does not exist is nobody's twin.
std::vector<std::pair<int, int>> findTwins(const int *idx, int n, int npe, const int *oldToNew, int formerVer,
                                           const JoinedVertices &joined, int threads) {
  // An entry: the hash of the new node set, the entity, a hash of its old nodes that does not
  // depend on their order (different hashes: different old sets), and for the kinds of
  // degree 1 the sorted new nodes themselves (the others are read again when hashes meet).
  const int kHeld = 4;
  struct Entry {
    uint64_t hash;
    int entity;
    uint32_t oldHash;
    int key[kHeld];
  };
  auto oldHashOf = [&](const int *row) {
    uint32_t h = 0;
    for (int j = 0; j < npe; j++) h += (uint32_t)mix((uint64_t)(uint32_t)row[j]);
    return h;
  };
  if (npe > kMaxSideNodes) return {};
  const long chunk = 1 << 15;
  const long chunks = ((long)n + chunk - 1) / chunk;
  // Groups of some 4096 entries when every entity is gathered, 64 to 256 of them (more groups
  // scatter the entries over more streams than the caches follow).
  int kBits = 6;
  while (kBits < 8 && ((long)n >> kBits) > 4096) kBits++;
  const int kGroups = 1 << kBits;
  auto newKey = [&](int e, int *key) {
    const int *row = &idx[(size_t)e * npe];
    for (int j = 0; j < npe; j++) key[j] = oldToNew[row[j]];
    sortNodes(key, npe);
  };
  // The gathered entities of the chunk of entities (b, e], with their sorted new nodes and the
  // hash of these, for each(entity, row, key, hash).
  auto gather = [&](long b, long e, const auto &each) {
    int key[kMaxSideNodes];
    for (long i = b + 1; i <= e; i++) {
      const int *row = &idx[(size_t)i * npe];
      bool named = true, any = false;
      for (int j = 0; j < npe; j++) {
        const int v = row[j];
        named = v >= 1 && v <= formerVer;
        if (!named) break;
        key[j] = oldToNew[v];
        any = any || joined(key[j]);
      }
      if (!named || !any) continue;
      sortNodes(key, npe);
      uint64_t h = 0x9e3779b97f4a7c15ULL;
      for (int j = 0; j < npe; j++) h = mix(h + (uint32_t)key[j]);
      each((int)i, row, key, h);
    }
  };
  // Counted first, chunk by chunk and group by group, then placed: the entries of a group lie
  // together in the entities' order, in one array the size of what is gathered.
  std::vector<long> at((size_t)chunks * kGroups, 0), start(kGroups + 1, 0);
  forChunks(n, chunk, threads, [&](long b, long e, long c, int) {
    long *count = &at[(size_t)c * kGroups];
    gather(b, e, [&](int, const int *, const int *, uint64_t h) { count[h >> (64 - kBits)]++; });
  });
  long m = 0;
  for (int g = 0; g < kGroups; g++) {
    long total = 0;
    for (long c = 0; c < chunks; c++) {
      const long k = at[(size_t)c * kGroups + g];
      at[(size_t)c * kGroups + g] = start[g] + total;
      total += k;
    }
    start[g + 1] = start[g] + total;
    m += total;
  }
  std::vector<std::pair<int, int>> twins;
  if (m < 2) return twins;
  std::unique_ptr<Entry[]> order(new (std::nothrow) Entry[(size_t)m]);
  if (!order) return twins;
  zubHugePages(order.get(), sizeof(Entry) * (size_t)m);
  forChunks(n, chunk, threads, [&](long b, long e, long c, int) {
    long *next = &at[(size_t)c * kGroups];
    gather(b, e, [&](int i, const int *row, const int *key, uint64_t h) {
      Entry &x = order[(size_t)next[h >> (64 - kBits)]++];
      x.hash = h, x.entity = i, x.oldHash = oldHashOf(row);
      if (npe <= kHeld) std::copy(key, key + npe, x.key);
    });
  });
  std::vector<std::vector<std::pair<int, int>>> pairs(kGroups);
  forChunks(kGroups, 1, threads, [&](long grp, long, long, int) {
    const long count = start[grp + 1] - start[grp];
    if (count < 2) return;
    size_t size = 16;
    while (size < 2 * (size_t)count) size *= 2;
    std::vector<long> table(size, -1);  // the entry first met with a new node set
    int mine[kMaxSideNodes], first[kMaxSideNodes];
    std::vector<std::pair<int, int>> list;
    for (long k = start[grp]; k < start[grp + 1]; k++) {
      const Entry &x = order[k];
      size_t slot = (x.hash >> 8) & (size - 1);
      bool same = false, known = false;
      for (; table[slot] >= 0; slot = (slot + 1) & (size - 1)) {
        const Entry &t = order[table[slot]];
        if (t.hash != x.hash) continue;
        if (npe <= kHeld) {
          same = std::equal(x.key, x.key + npe, t.key);
        } else {
          if (!known) newKey(x.entity, mine), known = true;
          newKey(t.entity, first);
          same = std::equal(mine, mine + npe, first);
        }
        if (same) break;
      }
      if (!same) {
        table[slot] = k;
        continue;
      }
      const Entry &t = order[table[slot]];
      const int stays = t.entity;
      if (t.oldHash != x.oldHash) {
        list.push_back({x.entity, stays});
        continue;
      }
      std::copy(&idx[(size_t)stays * npe], &idx[(size_t)stays * npe] + npe, first);
      std::copy(&idx[(size_t)x.entity * npe], &idx[(size_t)x.entity * npe] + npe, mine);
      sortNodes(first, npe);
      sortNodes(mine, npe);
      if (!std::equal(mine, mine + npe, first)) list.push_back({x.entity, stays});
    }
    pairs[(size_t)grp] = std::move(list);
  });
  for (const auto &list : pairs) twins.insert(twins.end(), list.begin(), list.end());
  return twins;
}

// The entities of one kind with a twin go: the one that stays keeps its reference, its values
// in the fields of its kind and its jacobians; the entities after them move down in order.
// Ridges and required edges then name the degree-1 edge that stays, once.
void dropTwins(zub_object *obj, const ZubKind *kind, const std::vector<std::pair<int, int>> &twins) {
  const int n = obj->*kind->nbr, npe = kind->nbrNod;
  int *idx = obj->*kind->idx;
  int *ref = obj->*kind->ref;
  // place[e]: the new number of a kept entity; minus the twin's for one that goes (the twin, the
  // first of its node set, comes before it and stays).
  std::vector<int> place;
  fill(place, (size_t)n + 1, 0);
  for (const auto &t : twins) place[(size_t)t.first] = -t.second;
  int kept = 0;
  for (int e = 1; e <= n; e++) {
    if (place[(size_t)e] < 0) {
      place[(size_t)e] = -place[(size_t)-place[(size_t)e]];
      continue;
    }
    place[(size_t)e] = ++kept;
    if (kept == e) continue;
    memcpy(&idx[(size_t)kept * npe], &idx[(size_t)e * npe], sizeof(int) * (size_t)npe);
    if (ref) ref[kept] = ref[e];
  }
  compactFields(obj->*kind->sol, obj->dim, n, place, kept);
  if (kind->jac) compactFields(obj->*kind->jac, obj->dim, n, place, kept);
  obj->*kind->nbr = kept;
  if (kind->typ == 3) {
    followMergedEdges(obj->ridIdx, obj->ridRef, &obj->nbrRid, place, n, kept, obj->edgRef);
    followMergedEdges(obj->reqEdg, nullptr, &obj->nbrReqEdg, place, n, kept, obj->edgRef);
  }
}

// Every node list renumbered through oldToNew, kind after kind. Edges, triangles and
// quadrilaterals of every degree that the merge makes one (their node lists, read as sets,
// become equal while they were not) are one: the first of them stays (findTwins, dropTwins).
// Entities that named the same nodes before the merge are the file's own and stay, as do
// degenerate ones (the removal of invalid elements is another step) and volume elements.
void renumberElements(zub_object *obj, const int *oldToNew, const int *newToOld, int formerVer, int nbrNew,
                      int threads) {
  std::unique_ptr<JoinedVertices> joined;
  for (int typ : kMergedKinds) {
    const ZubKind *kind = zubKindOf(typ);
    const int n = obj->*kind->nbr, npe = kind->nbrNod;
    int *idx = obj->*kind->idx;
    if (!idx || n < 1) continue;
    const bool side = kind->latKind == ZUB_LAT_EDG || kind->latKind == ZUB_LAT_TRI || kind->latKind == ZUB_LAT_QUA;
    std::vector<std::pair<int, int>> twins;
    if (side && n >= 2) {
      if (!joined) joined.reset(new JoinedVertices(oldToNew, newToOld, formerVer, nbrNew, threads));
      twins = findTwins(idx, n, npe, oldToNew, formerVer, *joined, threads);
    }
    renumberNodes(idx, n, npe, oldToNew, formerVer, threads);
    if (!twins.empty()) dropTwins(obj, kind, twins);
  }
}

}  // namespace

void zub_FollowVertices(zub_object *obj, const int *newNumber, int nbrVer) {
  if (!obj || !newNumber) return;
  auto renumbered = [&](int v) { return v >= 1 && v <= nbrVer ? newNumber[v] : 0; };
  // A required vertex stays required once: two that became one give one entry.
  if (obj->reqVer) {
    int top = 0;
    for (int r = 1; r <= obj->nbrReqVer; r++) top = std::max(top, renumbered(obj->reqVer[r]));
    std::vector<char> seen((size_t)top + 1, 0);
    int kept = 0;
    for (int r = 1; r <= obj->nbrReqVer; r++) {
      const int v = renumbered(obj->reqVer[r]);
      if (v <= 0 || seen[(size_t)v]) continue;
      seen[(size_t)v] = 1;
      obj->reqVer[++kept] = v;
    }
    obj->nbrReqVer = kept;
  }
  // The links of normals and tangents name their vertex first; a vertex keeps one normal and
  // one tangent, the first link that names it (two vertices that became one bring one each).
  auto links = [&](int *pairs, int *count) {
    int top = 0;
    for (int l = 1; pairs && l <= *count; l++) top = std::max(top, renumbered(pairs[2 * l]));
    std::vector<char> seen((size_t)top + 1, 0);
    int kept = 0;
    for (int l = 1; pairs && l <= *count; l++) {
      const int v = renumbered(pairs[2 * l]);
      if (v <= 0 || seen[(size_t)v]) continue;
      seen[(size_t)v] = 1;
      kept++;
      pairs[2 * kept] = v;
      pairs[2 * kept + 1] = pairs[2 * l + 1];
    }
    *count = kept;
  };
  links(obj->norAtVer, &obj->nbrNorAtVer);
  links(obj->tanAtVer, &obj->nbrTanAtVer);
}

int zub_ModifyObjectMergeVertices(zub_object *obj, int nbrNew, const double *savedCrd,
                                  const int *oldToNew, const int *newToOld, const int *savedRef) {
  return zubmerge::ModifyObject(obj, nbrNew, savedCrd, oldToNew, newToOld, savedRef, 0);
}

int zubmerge::ModifyObject(zub_object *obj, int nbrNew, const double *savedCrd, const int *oldToNew,
                           const int *newToOld, const int *savedRef, int threads) {
  if (!obj) return 2;
  const int formerVer = obj->nbrVer;
  threads = chooseThreads(formerVer, threads);
  if (obj->verCrd) {
    double *crd = (double *)freeAndMalloc(sizeof(double) * 3 * (size_t)(nbrNew + 1), obj->verCrd);
    int *ref = (int *)freeAndMalloc(sizeof(int) * (size_t)(nbrNew + 1), obj->verRef);
    obj->verCrd = crd;
    obj->verRef = ref;
    if (!crd || !ref) {
      obj->nbrVer = obj->maxVer = 0;
      return 2;
    }
    obj->nbrVer = obj->maxVer = nbrNew;
    memset(crd, 0, sizeof(double) * 3);
    ref[0] = 0;
    // Fresh arrays, from saved ones: written on several threads, over huge pages (the faults
    // of a fresh array cost more than the copy).
    zubHugePages(crd, sizeof(double) * 3 * ((size_t)nbrNew + 1));
    zubHugePages(ref, sizeof(int) * ((size_t)nbrNew + 1));
    forChunks(nbrNew, 1 << 16, threads, [&](long b, long e, long, int) {
      for (long k = b + 1; k <= e; k++) {
        const int old = newToOld[k];
        memcpy(&crd[3 * (size_t)k], &savedCrd[3 * (size_t)old], sizeof(double) * 3);
        ref[k] = savedRef[old];
      }
    });
    // The coordinates kept from before a warp are numbered like the vertices: they follow, or
    // resetting the warp would put the survivors at other vertices' places.
    // newToOld[k] >= k, so moving in increasing k never overwrites a row still to be read.
    if (obj->warpCrd)
      for (int k = 1; k <= nbrNew; k++)
        memmove(&obj->warpCrd[3 * (size_t)k], &obj->warpCrd[3 * (size_t)newToOld[k]],
                sizeof(double) * 3);
  }
  keepMergedCornersOnce(obj, oldToNew, nbrNew);
  zub_FollowVertices(obj, oldToNew, formerVer);
  if (KmfPolyhedralStructure *pol = obj->polStr) {
    for (int i = 1; pol->BndVerTab && i <= pol->NmbBndVer; i++) pol->BndVerTab[i] = oldToNew[pol->BndVerTab[i]];
    for (int i = 1; pol->InnVerTab && i <= pol->NmbInnVer; i++) pol->InnVerTab[i] = oldToNew[pol->InnVerTab[i]];
  }
  renumberElements(obj, oldToNew, newToOld, formerVer, nbrNew, threads);
  int dim = obj->dim;
  for (zub_solution *sol = obj->verSol; sol; sol = sol->next) {
    int w = componentsOf(sol->kind, dim);
    if (w == 0) {
      printf("Warning: the following solution type is unknown   %d \n", sol->kind);
      continue;  // values of an unknown layout cannot be moved: the field is left as it was
    }
    int nod = sol->nbrNod > 0 ? sol->nbrNod : 1;
    size_t row = (size_t)nod * w;
    sol->nbrEnt = nbrNew;
    if (!sol->sol) continue;
    // newToOld[k] >= k, so moving in increasing k never overwrites a row still to be read.
    for (int k = 1; k <= nbrNew; k++)
      memmove(&sol->sol[k * row], &sol->sol[newToOld[k] * row], sizeof(double) * row);
  }
  return 0;
}

namespace {

uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c) { return mix(a + mix(b + mix(c + 0x9e3779b97f4a7c15ULL))); }

// The bits of a coordinate, -0 read as +0.
uint64_t bitsOf(double x) {
  x += 0.0;
  uint64_t b;
  memcpy(&b, &x, sizeof b);
  return b;
}

// Vertices 1..n grouped by the top bits of their hash, ascending within a group, and one open
// addressing table per group (a power of two at least twice the group) in one array.
struct Groups {
  static const int kBits = 6;
  static const int kCount = 1 << kBits;
  std::vector<uint64_t> hash;  // per vertex, 1..n
  std::vector<long> start;     // kCount + 1 offsets into member
  std::vector<int> member;
  std::vector<long> tableStart, tableSize;
  // Slot: a vertex number in the low 32 bits (0 for an empty slot) and bits 26 to 57 of its
  // hash above, so that probing compares hashes without reading the vertex's own records.
  std::vector<uint64_t> table;

  static uint64_t tagOf(uint64_t h) { return (h >> 26) & 0xffffffffu; }
  static uint64_t slotOf(uint64_t h, int vertex) { return tagOf(h) << 32 | (uint32_t)vertex; }
  static int vertexOf(uint64_t slot) { return (int)(uint32_t)slot; }
  static bool sameTag(uint64_t slot, uint64_t h) { return slot >> 32 == tagOf(h); }

  static int groupOf(uint64_t h) { return (int)(h >> (64 - kBits)); }

  // Groups the vertices once hash[1..n] is set.
  void build(int n, int threads) {
    const long chunk = 1 << 16;
    const long chunks = (n + chunk - 1) / chunk;
    std::vector<long> counts((size_t)chunks * kCount, 0);
    forChunks(n, chunk, threads, [&](long b, long e, long c, int) {
      long *cnt = &counts[(size_t)c * kCount];
      for (long i = b; i < e; i++) cnt[groupOf(hash[i + 1])]++;
    });
    start.assign(kCount + 1, 0);
    tableStart.assign(kCount + 1, 0);
    tableSize.assign(kCount, 0);
    for (int g = 0; g < kCount; g++) {
      long total = 0;
      for (long c = 0; c < chunks; c++) {
        long k = counts[(size_t)c * kCount + g];
        counts[(size_t)c * kCount + g] = start[g] + total;
        total += k;
      }
      start[g + 1] = start[g] + total;
      long size = 16;
      while (size < 2 * total) size *= 2;
      tableSize[g] = size;
      tableStart[g + 1] = tableStart[g] + size;
    }
    fill(member, (size_t)n, 0);
    fill(table, (size_t)tableStart[kCount], (uint64_t)0);
    forChunks(n, chunk, threads, [&](long b, long e, long c, int) {
      long *at = &counts[(size_t)c * kCount];
      for (long i = b; i < e; i++) member[(size_t)at[groupOf(hash[i + 1])]++] = (int)(i + 1);
    });
  }
};

// Exact mode: rep[i] = the lowest vertex with the coordinates of i (-0 equal to +0).
void representatives(const double *crd, int n, int threads, Groups &g, std::vector<int> &rep) {
  fill(g.hash, (size_t)n + 1, (uint64_t)0);
  fill(rep, (size_t)n + 1, 0);
  forChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
    for (long i = b + 1; i <= e; i++) {
      const double *p = &crd[3 * i];
      g.hash[i] = hashOf(bitsOf(p[0]), bitsOf(p[1]), bitsOf(p[2]));
    }
  });
  g.build(n, threads);
  forChunks(Groups::kCount, 1, threads, [&](long grp, long, long, int) {
    uint64_t *table = &g.table[(size_t)g.tableStart[grp]];
    const uint64_t mask = (uint64_t)g.tableSize[grp] - 1;
    for (long k = g.start[grp]; k < g.start[grp + 1]; k++) {
      const int i = g.member[(size_t)k];
      const uint64_t h = g.hash[i];
      const double *p = &crd[3 * (size_t)i];
      uint64_t slot = h & mask;
      int found = 0;
      for (uint64_t e; (e = table[slot]) != 0; slot = (slot + 1) & mask) {
        if (!Groups::sameTag(e, h)) continue;
        const int j = Groups::vertexOf(e);
        const double *q = &crd[3 * (size_t)j];
        if (g.hash[j] == h && q[0] == p[0] && q[1] == p[1] && q[2] == p[2]) {
          found = j;
          break;
        }
      }
      if (!found) table[slot] = Groups::slotOf(h, found = i);
      rep[i] = found;
    }
  });
}

// Box mode: vertex lists of the boxes holding more than their own vertex, per chunk of 2^16
// vertices in vertex order, as records (vertex, count, count numbers). A count of 11 stands
// for a box holding more than the 10 a query lists.
struct BoxLists {
  static const long kChunk = 1 << 16;
  std::vector<std::vector<int>> chunks;
  std::atomic<int> crowded{0};  // some box holds 3 vertices or more
  std::atomic<int> failed{0};   // a cell coordinate out of range
};

// Cell coordinate of x along one axis, false when it does not fit.
inline bool cellOf(double x, double h, int64_t *c) {
  const double q = std::floor(x / h);
  const bool fits = std::fabs(q) < 0x1p62;
  *c = fits ? (int64_t)q : 0;
  return fits;
}

bool boxLists(const double *crd, int n, double tol, int threads, BoxLists &out) {
  // Cells four times the box width: most boxes stay within one cell along an axis.
  const double h = 8 * tol;
  if (!std::isfinite(h)) return false;
  Groups g;
  fill(g.hash, (size_t)n + 1, (uint64_t)0);
  forChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
    for (long i = b + 1; i <= e; i++) {
      const double *p = &crd[3 * i];
      int64_t c[3];
      if (!cellOf(p[0], h, &c[0]) || !cellOf(p[1], h, &c[1]) || !cellOf(p[2], h, &c[2])) {
        out.failed = 1;
        c[0] = c[1] = c[2] = 0;
      }
      g.hash[i] = hashOf((uint64_t)c[0], (uint64_t)c[1], (uint64_t)c[2]);
    }
  });
  if (out.failed) return false;
  g.build(n, threads);
  // One chain per cell from the table slot through next[], in increasing vertex order.
  std::vector<int> next;
  fill(next, (size_t)n + 1, 0);
  auto sameCell = [&](int j, const int64_t c[3]) {
    const double *q = &crd[3 * (size_t)j];
    int64_t d[3];
    cellOf(q[0], h, &d[0]), cellOf(q[1], h, &d[1]), cellOf(q[2], h, &d[2]);
    return d[0] == c[0] && d[1] == c[1] && d[2] == c[2];
  };
  forChunks(Groups::kCount, 1, threads, [&](long grp, long, long, int) {
    uint64_t *table = &g.table[(size_t)g.tableStart[grp]];
    const uint64_t mask = (uint64_t)g.tableSize[grp] - 1;
    for (long k = g.start[grp + 1] - 1; k >= g.start[grp]; k--) {
      const int i = g.member[(size_t)k];
      const uint64_t hi = g.hash[i];
      const double *p = &crd[3 * (size_t)i];
      int64_t c[3];
      cellOf(p[0], h, &c[0]), cellOf(p[1], h, &c[1]), cellOf(p[2], h, &c[2]);
      uint64_t slot = hi & mask;
      for (uint64_t e; (e = table[slot]) != 0; slot = (slot + 1) & mask)
        if (Groups::sameTag(e, hi) && g.hash[Groups::vertexOf(e)] == hi && sameCell(Groups::vertexOf(e), c)) break;
      next[i] = Groups::vertexOf(table[slot]);
      table[slot] = Groups::slotOf(hi, i);
    }
  });
  const long nChunks = (n + BoxLists::kChunk - 1) / BoxLists::kChunk;
  out.chunks.assign((size_t)nChunks, std::vector<int>());
  forChunks(n, BoxLists::kChunk, threads, [&](long b, long e, long chunk, int) {
    std::vector<int> &rec = out.chunks[(size_t)chunk];
    int list[11];
    for (long i = b + 1; i <= e; i++) {
      const double *p = &crd[3 * i];
      const double lo[3] = {p[0] - tol, p[1] - tol, p[2] - tol};
      const double hi[3] = {p[0] + tol, p[1] + tol, p[2] + tol};
      int64_t c0[3], c1[3];
      bool ok = true;
      for (int a = 0; a < 3; a++) ok = ok && cellOf(lo[a], h, &c0[a]) && cellOf(hi[a], h, &c1[a]);
      if (!ok) {
        out.failed = 1;
        return;
      }
      int count = 0;
      int64_t c[3];
      for (c[0] = c0[0]; c[0] <= c1[0]; c[0]++)
        for (c[1] = c0[1]; c[1] <= c1[1]; c[1]++)
          for (c[2] = c0[2]; c[2] <= c1[2]; c[2]++) {
            const uint64_t hc = hashOf((uint64_t)c[0], (uint64_t)c[1], (uint64_t)c[2]);
            const int grp = Groups::groupOf(hc);
            const uint64_t *table = &g.table[(size_t)g.tableStart[grp]];
            const uint64_t mask = (uint64_t)g.tableSize[grp] - 1;
            int head = 0;
            for (uint64_t slot = hc & mask; table[slot]; slot = (slot + 1) & mask) {
              if (!Groups::sameTag(table[slot], hc)) continue;
              const int j = Groups::vertexOf(table[slot]);
              if (g.hash[j] == hc && sameCell(j, c)) {
                head = j;
                break;
              }
            }
            // The test of the octree's box query: bounds included.
            for (int j = head; j && count < 11; j = next[(size_t)j]) {
              const double *v = &crd[3 * (size_t)j];
              if (v[0] > hi[0] || lo[0] > v[0] || v[1] > hi[1] || lo[1] > v[1] || v[2] > hi[2] || lo[2] > v[2])
                continue;
              list[count++] = j;
            }
          }
      if (count < 2) continue;
      if (count > 2) out.crowded = 1;
      rec.push_back((int)i);
      rec.push_back(count);
      rec.insert(rec.end(), list, list + count);
    }
  });
  return !out.failed;
}

// Coordinates the hash route answers as the octree would: finite ones.
bool hashable(const double *crd, int n) {
  for (long k = 3; k < 3 * ((long)n + 1); k++)
    if (!std::isfinite(crd[k])) return false;
  return true;
}

OktHandle vertexOctree(zub_object *obj, int threads) {
  return OktNewOctree(obj->nbrVer, &obj->verCrd[3], &obj->verCrd[6], 0, NULL, NULL, 0, NULL, NULL, 0, NULL,
                      NULL, 0, NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, 0, NULL, NULL, 1, threads);
}

// How the pairs are found: at most one of rep (exact mode through the hash), boxes (box mode
// through the hash) or octree is used for each vertex.
struct Finder {
  OktHandle octree = 0;
  const std::vector<int> *rep = nullptr;
  BoxLists *boxes = nullptr;
  size_t chunk = 0, at = 0;  // cursor in boxes
  // Vertex whose number i takes in the exact mode (i itself when none is found): one at the
  // coordinates of i, the same for every vertex there.
  int nearest(const double *crd, const double *p, int i) {
    if (rep) return (*rep)[(size_t)i];
    double dist = 0.0;
    int r = OktGetNearest(octree, 1, p, &dist, NULL, NULL, kExactTolerance, 0);
    if (r < 1) return i;  // not found (coordinates that are not numbers): the vertex stands alone
    const double *q = &crd[3 * (size_t)r];
    if (q[0] == p[0] && q[1] == p[1] && q[2] == p[2]) return r;
    // A distance whose square is 0 though the places differ: the lowest of the vertices the
    // box of no width around p lists, which every vertex at p is given alike.
    int list[10];
    const int c = OktGetBoundingBox(octree, 1, 10, list, p, p, 0);
    int lowest = 0;
    for (int k = 0; k < c; k++)
      if (lowest == 0 || list[k] < lowest) lowest = list[k];
    return lowest >= 1 ? lowest : i;
  }
  // The list of the box around vertex i, its count returned.
  int box(const double *p, int i, double tol, int list[10]) {
    if (!boxes) {
      double lo[3] = {p[0] - tol, p[1] - tol, p[2] - tol};
      double hi[3] = {p[0] + tol, p[1] + tol, p[2] + tol};
      return OktGetBoundingBox(octree, 1, 10, list, lo, hi, 0);
    }
    const size_t c = (size_t)(i - 1) / BoxLists::kChunk;
    if (c != chunk) chunk = c, at = 0;
    const std::vector<int> &rec = boxes->chunks[c];
    if (at < rec.size() && rec[at] == i) {
      const int count = rec[at + 1];
      memcpy(list, &rec[at + 2], sizeof(int) * (size_t)count);
      at += 2 + (size_t)count;
      return count;
    }
    list[0] = i;
    return 1;
  }
};

// Replaces the lists of the boxes holding three vertices or more by the octree's.
void listsInWalkOrder(const double *crd, double tol, int threads, OktHandle octree, BoxLists &boxes) {
  forChunks((long)boxes.chunks.size(), 1, threads, [&](long c, long, long, int t) {
    std::vector<int> &rec = boxes.chunks[(size_t)c];
    std::vector<int> out;
    out.reserve(rec.size());
    for (size_t at = 0; at < rec.size(); at += 2 + (size_t)rec[at + 1]) {
      const int i = rec[at], count = rec[at + 1];
      if (count < 3) {
        out.insert(out.end(), rec.begin() + (long)at, rec.begin() + (long)at + 2 + count);
        continue;
      }
      const double *p = &crd[3 * (size_t)i];
      double lo[3] = {p[0] - tol, p[1] - tol, p[2] - tol};
      double hi[3] = {p[0] + tol, p[1] + tol, p[2] + tol};
      int list[10];
      const int k = OktGetBoundingBox(octree, 1, 10, list, lo, hi, t);
      out.push_back(i);
      out.push_back(k);
      out.insert(out.end(), list, list + k);
    }
    rec.swap(out);
  });
}

}  // namespace

int zubmerge::MergeVertices(zub_object *obj, char *file, double tol, bool octreeOnly, int threads) {
  int n = obj->nbrVer;
  if (n <= 0 || !obj->verCrd) {
    printf(" cpu time to get nearest %lg (s) \n", 0.0);
    printf("  Merge vertices: No vertex removed \n");
    return 0;
  }
  threads = chooseThreads(n, threads);
  const bool exact = tol <= kExactTolerance;
  double start = GetWallClock();
  Finder find;
  std::vector<int> rep;
  BoxLists boxes;
  if (!octreeOnly && hashable(obj->verCrd, n)) {
    try {
      Groups g;
      if (exact) {
        representatives(obj->verCrd, n, threads, g, rep);
        find.rep = &rep;
      } else if (boxLists(obj->verCrd, n, tol, threads, boxes)) {
        find.boxes = &boxes;
        if (boxes.crowded) {
          find.octree = vertexOctree(obj, threads);
          if (find.octree)
            listsInWalkOrder(obj->verCrd, tol, threads, find.octree, boxes);
          else
            find.boxes = nullptr;  // the octree route reports the shortage
        }
      }
    } catch (const std::bad_alloc &) {
      find.rep = nullptr;
      find.boxes = nullptr;
    }
  }
  const bool hashed = find.rep || find.boxes;
  if (!hashed) {
    start = GetWallClock();
    if (!find.octree) find.octree = vertexOctree(obj, 1);
  }
  double *savedCrd = (double *)calloc((size_t)(n + 1) * 3, sizeof(double));
  int *savedRef = (int *)calloc((size_t)(n + 1), sizeof(int));
  int *oldToNew = (int *)calloc((size_t)(n + 1), sizeof(int));
  int *newToOld = (int *)calloc((size_t)(n + 1), sizeof(int));
  if (!hashed) start = GetWallClock();
  // New number given to each old vertex, 0 while it has none. A later assignment replaces an
  // earlier one: a vertex listed again in the box of a later vertex takes that vertex's number.
  int *table = (int *)calloc((size_t)(n + 1), sizeof(int));
  zubHugePages(savedCrd, sizeof(double) * 3 * ((size_t)n + 1));
  zubHugePages(savedRef, sizeof(int) * ((size_t)n + 1));
  zubHugePages(oldToNew, sizeof(int) * ((size_t)n + 1));
  zubHugePages(newToOld, sizeof(int) * ((size_t)n + 1));
  zubHugePages(table, sizeof(int) * ((size_t)n + 1));
  if (!(hashed || find.octree) || !savedCrd || !savedRef || !oldToNew || !newToOld || !table) {
    printf("  Merge vertices: not enough memory, no vertex removed \n");
    free(table);
    OktFreeOctree(find.octree);
    free(savedCrd), free(savedRef), free(oldToNew), free(newToOld);
    return 0;
  }
  memcpy(savedCrd, obj->verCrd, sizeof(double) * 3 * ((size_t)n + 1));
  memset(savedCrd, 0, sizeof(double) * 3);
  if (obj->verRef) memcpy(&savedRef[1], &obj->verRef[1], sizeof(int) * (size_t)n);
  int kept = 0;
  int box[10];
  for (int i = 1; i <= n; i++) {
    const double *p = &obj->verCrd[3 * i];
    if (exact) {
      int r = find.nearest(obj->verCrd, p, i);
      int known = table[r];
      if (!known) {
        table[r] = ++kept;
        oldToNew[i] = kept;
        newToOld[kept] = i;
      } else {
        oldToNew[i] = known;
      }
      continue;
    }
    int c = find.box(p, i, tol, box);
    int known = table[i];
    if (c <= 1) {  // an empty box only happens for coordinates that are not numbers
      if (!known) {
        table[i] = ++kept;
        oldToNew[i] = kept;
        newToOld[kept] = i;
      } else {
        oldToNew[i] = known;
      }
      continue;
    }
    if (known) {
      oldToNew[i] = known;
      continue;
    }
    table[i] = ++kept;
    oldToNew[i] = kept;
    newToOld[kept] = i;
    printf(" %d points in box around vertex %d \n", c - 1, i);
    for (int j = 0; j < c; j++) {
      if (box[j] == i) continue;
      printf("  Merge vertex %d into %d (old numbering) -> %d (new index) \n", box[j], i, kept);
      oldToNew[box[j]] = kept;
      table[box[j]] = kept;
    }
  }
  int removed = n - kept;
  int result = 0;
  printf(" cpu time to get nearest %lg (s) \n", GetWallClock() - start);
  if (removed == 0) {
    printf("  Merge vertices: No vertex removed \n");
  } else {
    printf("  Merge vertices: %d vertices are removed \n \n", removed);
    zubmerge::ModifyObject(obj, kept, savedCrd, oldToNew, newToOld, savedRef, threads);
    ZubInt_Status status;
    memset(&status, 0, sizeof status);
    if (file) {
      int code = zub_WriteMeshLibKmf(obj, file, &status);
      if (code) {
        printf(" zub_WriteMeshLibKmf failed error %3d : %s\n", code, status.msg);
        result = 2;
      } else
        zub_ReportOutput("  %%%% Mesh written in %s\n", status.fileName);
    }
    zub_PrintMeshInfo(obj, &status);
  }
  free(table);
  OktFreeOctree(find.octree);
  free(savedCrd), free(savedRef), free(oldToNew), free(newToOld);
  return result;
}

int zub_MergeVertices(zub_object *obj, char *file, double tol) {
  return zubmerge::MergeVertices(obj, file, tol, false, 0);
}
