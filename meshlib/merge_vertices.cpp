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
// The renumbering that follows (merge_twins.cpp for the elements) makes the entities that came
// to join the same vertices one (and the corners, required vertices and lists that name them
// name each once): the merge of a mesh appended to itself gives back the mesh, not every
// element twice.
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
#include "meshlib/merge_internal.h"
#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

using zubmerge::ForChunks;
using zubmerge::JoinedVertices;
using zubmerge::Mix;

// The smallest positive normal float: a tolerance at most this asks for identical coordinates.
const double kExactTolerance = 1.1754943508222875e-38;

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
      const size_t row = (size_t)(sol->nbrNod > 0 ? sol->nbrNod : 1) * (size_t)zubmerge::ComponentsOf(sol->kind, dim);
      if (sol->sol && row > 0 && c <= sol->nbrEnt)
        memmove(&sol->sol[(size_t)kept * row], &sol->sol[(size_t)c * row], sizeof(double) * row);
    }
  }
  for (zub_solution *sol = obj->corSol; sol; sol = sol->next)
    if (sol->nbrEnt == obj->nbrCor) sol->nbrEnt = kept;
  obj->nbrCor = kept;
}

// An array of n values of T left unset (the caller writes every value it reads first), its
// storage advised for huge pages before the first writes, which come on several threads;
// throws std::bad_alloc.
template <class T>
std::unique_ptr<T[]> unset(size_t n) {
  std::unique_ptr<T[]> a(new T[n]);
  zubHugePages(a.get(), n * sizeof(T));
  return a;
}

int chooseThreads(int n, int threads) {
  if (threads > 0) return threads;
  if (n < 200000) return 1;
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : hw > 64 ? 64 : (int)hw;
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
                           const int *newToOld, const int *savedRef, int threads, int *ownMap,
                           unsigned char *store, std::unique_ptr<JoinedVertices> joined) {
  if (!obj) return 2;
  const int formerVer = obj->nbrVer;
  threads = chooseThreads(formerVer, threads);
  if (obj->verCrd && !savedCrd) {
    // The merge's own call: its survivors come in increasing order with newToOld[k] >= k, so
    // moving rows in increasing k never overwrites one still to be read; the arrays then
    // shrink to the survivors (a saved copy and fresh arrays would hold the coordinates twice
    // more while the elements are renumbered).
    double *crd = obj->verCrd;
    const size_t rows = (size_t)nbrNew + 1;
    // References made before anything moves: a refusal leaves the object as it was.
    const bool hadRefs = obj->verRef != nullptr;
    int *ref = hadRefs ? obj->verRef : (int *)calloc(rows, sizeof(int));
    if (!ref) return 2;
    for (int k = 1; k <= nbrNew; k++) {
      const int old = newToOld[k];
      if (old == k) continue;
      memcpy(&crd[3 * (size_t)k], &crd[3 * (size_t)old], sizeof(double) * 3);
      if (hadRefs) ref[k] = ref[old];
    }
    if (double *p = (double *)realloc(crd, sizeof(double) * 3 * rows)) obj->verCrd = p;
    if (hadRefs)
      if (int *p = (int *)realloc(ref, sizeof(int) * rows)) ref = p;
    obj->verRef = ref;
    obj->nbrVer = obj->maxVer = nbrNew;
    memset(obj->verCrd, 0, sizeof(double) * 3);
    obj->verRef[0] = 0;
  } else if (obj->verCrd) {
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
    ForChunks(nbrNew, 1 << 16, threads, [&](long b, long e, long, int) {
      for (long k = b + 1; k <= e; k++) {
        const int old = newToOld[k];
        memcpy(&crd[3 * (size_t)k], &savedCrd[3 * (size_t)old], sizeof(double) * 3);
        ref[k] = savedRef[old];
      }
    });
  }
  if (obj->verCrd) {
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
  zubmerge::RenumberElements(obj, oldToNew, newToOld, formerVer, nbrNew, threads, ownMap, store, std::move(joined));
  int dim = obj->dim;
  for (zub_solution *sol = obj->verSol; sol; sol = sol->next) {
    int w = zubmerge::ComponentsOf(sol->kind, dim);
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

uint64_t hashOf(uint64_t a, uint64_t b, uint64_t c) { return Mix(a + Mix(b + Mix(c + 0x9e3779b97f4a7c15ULL))); }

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
  std::unique_ptr<uint64_t[]> hash;  // per vertex, 1..n
  std::vector<long> start;            // kCount + 1 offsets into member
  std::unique_ptr<int[]> member;
  std::vector<long> tableStart, tableSize;
  // Slot: a vertex number in the low 32 bits (0 for an empty slot) and bits 26 to 57 of its
  // hash above, so that probing compares hashes without reading the vertex's own records.
  // A group's table is emptied by the thread that fills it (clear).
  std::unique_ptr<uint64_t[]> table;

  static uint64_t tagOf(uint64_t h) { return (h >> 26) & 0xffffffffu; }
  static uint64_t slotOf(uint64_t h, int vertex) { return tagOf(h) << 32 | (uint32_t)vertex; }
  static int vertexOf(uint64_t slot) { return (int)(uint32_t)slot; }
  static bool sameTag(uint64_t slot, uint64_t h) { return slot >> 32 == tagOf(h); }

  static int groupOf(uint64_t h) { return (int)(h >> (64 - kBits)); }

  void clear(long grp) { std::fill(&table[(size_t)tableStart[grp]], &table[(size_t)tableStart[grp + 1]], 0); }

  // Groups the vertices once hash[1..n] is set.
  void build(int n, int threads) {
    const long chunk = 1 << 16;
    const long chunks = (n + chunk - 1) / chunk;
    std::vector<long> counts((size_t)chunks * kCount, 0);
    ForChunks(n, chunk, threads, [&](long b, long e, long c, int) {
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
    member = unset<int>((size_t)n);
    table = unset<uint64_t>((size_t)tableStart[kCount]);
    ForChunks(n, chunk, threads, [&](long b, long e, long c, int) {
      long *at = &counts[(size_t)c * kCount];
      for (long i = b; i < e; i++) member[(size_t)at[groupOf(hash[i + 1])]++] = (int)(i + 1);
    });
  }
};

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
  g.hash = unset<uint64_t>((size_t)n + 1);
  ForChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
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
  const std::unique_ptr<int[]> next = unset<int>((size_t)n + 1);
  auto sameCell = [&](int j, const int64_t c[3]) {
    const double *q = &crd[3 * (size_t)j];
    int64_t d[3];
    cellOf(q[0], h, &d[0]), cellOf(q[1], h, &d[1]), cellOf(q[2], h, &d[2]);
    return d[0] == c[0] && d[1] == c[1] && d[2] == c[2];
  };
  ForChunks(Groups::kCount, 1, threads, [&](long grp, long, long, int) {
    g.clear(grp);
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
  ForChunks(n, BoxLists::kChunk, threads, [&](long b, long e, long chunk, int) {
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

// How the pairs are found where the exact mode has no numbering through the hash: boxes (box mode
// through the hash) or octree is used for each vertex.
struct Finder {
  OktHandle octree = 0;
  BoxLists *boxes = nullptr;
  size_t chunk = 0, at = 0;  // cursor in boxes
  // Vertex whose number i takes in the exact mode (i itself when none is found): one at the
  // coordinates of i, the same for every vertex there.
  int nearest(const double *crd, const double *p, int i) {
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
  ForChunks((long)boxes.chunks.size(), 1, threads, [&](long c, long, long, int t) {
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

// The lines of the box mode, one a merged vertex, gathered and written to stdout in blocks (a
// million printf calls cost more than the merge itself).
class Lines {
 public:
  ~Lines() { flush(); }
  Lines &add(const char *text) {
    const size_t n = strlen(text);
    if (used_ + n > sizeof buf_) flush();
    memcpy(buf_ + used_, text, n);
    used_ += n;
    return *this;
  }
  Lines &add(int v) {
    char digits[16];
    int n = 0;
    unsigned u = v < 0 ? 0u - (unsigned)v : (unsigned)v;
    do digits[n++] = (char)('0' + u % 10); while (u /= 10);
    if (v < 0) digits[n++] = '-';
    if (used_ + (size_t)n > sizeof buf_) flush();
    while (n > 0) buf_[used_++] = digits[--n];
    return *this;
  }
  void flush() {
    if (used_) fwrite(buf_, 1, used_, stdout);
    used_ = 0;
  }

 private:
  char buf_[1 << 16];
  size_t used_ = 0;
};

// The numbering of the exact mode through the hash route: the vertex that keeps its number is
// its place's representative (the lowest vertex with its coordinates, -0 equal to +0), the
// others take their representative's, and the numbers follow the survivors' order. Returns the
// number of new vertices; throws std::bad_alloc (oldToNew and newToOld then mean nothing).
//
// The vertices are gathered once, chunk by chunk, as hashes of their coordinates with their
// places in their chunks: a chunk's entries are sorted in the cache by the top bits of the hash
// (their group) and kept one piece after the other in store (room for n). Each group is then
// matched on its own, in the vertices' order, through a table small enough to stay in cache;
// coordinates are read only where hashes meet, those of the pairs asked for ahead, and where two
// places turn out to share a hash the numbering is made again comparing coordinates too. The
// representatives go back to the pieces, from which each chunk writes its own vertices'.
// Returns how many new numbers, or -1 where a coordinate is not a finite number (nothing numbered).
int numberExact(const double *crd, int n, int threads, int *oldToNew, int *newToOld, uint64_t *store,
                std::unique_ptr<JoinedVertices> &joined, bool byCoordinates = false) {
  constexpr int kPlaceBits = 13;
  constexpr long kChunk = 1L << kPlaceBits;
  constexpr uint64_t kPlace = (uint64_t)kChunk - 1;
  const long chunks = (n + kChunk - 1) / kChunk;
  // Groups of some 2048 vertices (the items, table and heads of one stay in its thread's
  // cache), 16 to 1024 of them.
  int bits = 4;
  while (bits < 10 && ((long)n >> bits) > 2048) bits++;
  const long groups = 1L << bits;
  const size_t stride = (size_t)groups + 1;
  std::atomic<long> filled{0};
  std::vector<uint64_t *> pieces((size_t)chunks, nullptr);
  std::vector<uint16_t> at((size_t)chunks * stride, 0);  // group g of chunk c: [at[c][g], at[c][g + 1])
  struct Scratch {
    std::vector<uint64_t> entries, hash;
    std::vector<int> vertex, head;
    std::vector<uint32_t> table;
  };
  std::vector<Scratch> scratch((size_t)std::max(1, threads));
  std::atomic<bool> refused{false}, infinite{false};
  ForChunks(n, kChunk, threads, [&](long b, long e, long c, int t) {
    if (refused) return;
    Scratch &s = scratch[(size_t)t];
    try {
      s.entries.resize((size_t)kChunk);
      s.table.reserve((size_t)groups);
    } catch (const std::bad_alloc &) {
      refused = true;
      return;
    }
    uint16_t *cut = &at[(size_t)c * stride];
    bool finite = true;
    for (long i = b + 1; i <= e; i++) {
      const double *p = &crd[3 * i];
      finite &= std::isfinite(p[0]) & std::isfinite(p[1]) & std::isfinite(p[2]);
      const uint64_t h = hashOf(bitsOf(p[0]), bitsOf(p[1]), bitsOf(p[2]));
      s.entries[(size_t)(i - b - 1)] = (h & ~kPlace) | (uint64_t)(i - b - 1);
      cut[(h >> (64 - bits)) + 1]++;
    }
    if (!finite) {
      infinite = true;
      return;
    }
    for (long g = 0; g < groups; g++) cut[g + 1] += cut[g];
    const long m = e - b;
    uint64_t *piece = &store[(size_t)filled.fetch_add(m)];
    pieces[(size_t)c] = piece;
    std::vector<uint32_t> &next = s.table;  // the cursors of the groups, for now
    next.assign(cut, cut + groups);
    for (long i = 0; i < m; i++) piece[next[s.entries[(size_t)i] >> (64 - bits)]++] = s.entries[(size_t)i];
  });
  if (refused) throw std::bad_alloc();
  if (infinite) return -1;
  ForChunks(groups, 1, threads, [&](long g, long, long, int t) {
    if (refused) return;
    Scratch &s = scratch[(size_t)t];
    const long count = zubmerge::GroupCount(at.data(), chunks, stride, g);
    const size_t size = zubmerge::TableSlots(count);
    try {
      s.hash.resize((size_t)count);
      s.vertex.resize((size_t)count);
      s.head.resize((size_t)count);
      s.table.assign(size, 0);
    } catch (const std::bad_alloc &) {
      refused = true;
      return;
    }
    for (long c = 0, to = 0; c < chunks; c++) {
      const uint16_t *cut = &at[(size_t)c * stride];
      // The pieces lie far apart: the reads of those to come are asked for ahead.
      if (c + 8 < chunks) {
        const uint16_t *ahead = &at[(size_t)(c + 8) * stride];
        __builtin_prefetch(&ahead[g]);
        if (c + 4 < chunks) __builtin_prefetch(&pieces[(size_t)c + 4][at[(size_t)(c + 4) * stride + g]]);
      }
      for (uint32_t k = cut[g]; k < cut[g + 1]; k++, to++) {
        s.hash[(size_t)to] = pieces[(size_t)c][k] & ~kPlace;
        s.vertex[(size_t)to] = (int)(c * kChunk + 1 + (long)(pieces[(size_t)c][k] & kPlace));
      }
    }
    // The first vertex met with each hash (and coordinates) is the head of its place, the others
    // its members.
    const size_t mask = size - 1;
    for (long i = 0; i < count; i++) {
      const uint64_t h = s.hash[(size_t)i];
      size_t slot = (size_t)(h >> kPlaceBits) & mask;
      long head = -1;
      for (; s.table[slot]; slot = (slot + 1) & mask) {
        const long j = (long)s.table[slot] - 1;
        if (s.hash[(size_t)j] != h) continue;
        if (byCoordinates) {
          const double *p = &crd[3 * (size_t)s.vertex[(size_t)i]], *q = &crd[3 * (size_t)s.vertex[(size_t)j]];
          if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) continue;
        }
        head = j;
        break;
      }
      if (head < 0) s.table[slot] = (uint32_t)(i + 1), head = i;
      s.head[(size_t)i] = (int)head;
    }
    // The representatives, told to the pieces in their places.
    for (long c = 0, from = 0; c < chunks; c++) {
      const uint16_t *cut = &at[(size_t)c * stride];
      for (uint32_t k = cut[g]; k < cut[g + 1]; k++, from++) {
        uint64_t &x = pieces[(size_t)c][k];
        x = (uint64_t)(uint32_t)s.vertex[(size_t)s.head[(size_t)from]] << 32 | (x & kPlace);
      }
    }
  });
  if (refused) throw std::bad_alloc();
  // The groups are matched: their room goes before the joined vertices take theirs.
  std::vector<uint16_t>().swap(at);
  std::vector<Scratch>().swap(scratch);
  // Each chunk's vertices: 0 for a representative, minus its representative for another; then
  // the new numbers of the representatives, counted chunk by chunk, and the others'.
  std::vector<int> first((size_t)chunks + 1, 0);  // the new numbers before each chunk's
  ForChunks(chunks, 1, threads, [&](long c, long, long, int) {
    const long b = c * kChunk;
    const uint64_t *piece = pieces[(size_t)c];
    int count = 0;
    for (long k = 0, m = std::min(kChunk, (long)n - b); k < m; k++) {
      const long i = b + 1 + (long)(piece[k] & kPlace);
      const int rep = (int)(piece[k] >> 32);
      oldToNew[i] = rep == i ? 0 : -rep;
      count += rep == i;
    }
    first[(size_t)c + 1] = count;
  });
  for (long c = 0; c < chunks; c++) first[(size_t)c + 1] += first[(size_t)c];
  ForChunks(n, kChunk, threads, [&](long b, long e, long c, int) {
    int k = first[(size_t)c];
    for (long i = b + 1; i <= e; i++)
      if (oldToNew[i] == 0) oldToNew[i] = ++k, newToOld[k] = (int)i;
  });
  std::atomic<bool> shared{false};  // two places with one hash
  joined.reset(new JoinedVertices(first[(size_t)chunks]));
  ForChunks(n, kChunk, threads, [&](long b, long e, long, int) {
    bool differ = false;
    for (long i = b + 1; i <= e; i++) {
      if (i + 16 <= e && oldToNew[i + 16] < 0) {
        __builtin_prefetch(&crd[3 * (size_t)-oldToNew[i + 16]]);
        __builtin_prefetch(&oldToNew[-oldToNew[i + 16]]);
      }
      if (oldToNew[i] >= 0) continue;
      const int rep = -oldToNew[i];
      const double *p = &crd[3 * i], *q = &crd[3 * (size_t)rep];
      differ |= p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
      oldToNew[i] = oldToNew[rep];
      joined->mark((size_t)oldToNew[i], threads);
    }
    if (differ) shared = true;
  });
  if (shared) return numberExact(crd, n, threads, oldToNew, newToOld, store, joined, true);
  return first[(size_t)chunks];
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
  // The exact numbering finds coordinates that are not finite itself, as it reads them.
  const bool okHash = !octreeOnly && (exact || hashable(obj->verCrd, n));
  Finder find;
  BoxLists boxes;
  int *oldToNew = nullptr, *newToOld = nullptr;
  int kept = -1;  // the exact mode's numbering through the hash, once given
  // The exact mode's gathering, then the renumbering's twins, in one store: the pages the first
  // wrote cost the second nothing.
  std::unique_ptr<unsigned char[]> store;
  std::unique_ptr<JoinedVertices> joined;  // found by the exact mode's numbering
  if (okHash) {
    try {
      if (exact) {
        oldToNew = (int *)malloc(sizeof(int) * ((size_t)n + 1));
        newToOld = (int *)malloc(sizeof(int) * ((size_t)n + 1));
        if (!oldToNew || !newToOld) throw std::bad_alloc();
        zubHugePages(oldToNew, sizeof(int) * ((size_t)n + 1));
        zubHugePages(newToOld, sizeof(int) * ((size_t)n + 1));
        oldToNew[0] = newToOld[0] = 0;
        const size_t bytes = std::max(sizeof(uint64_t) * (size_t)n, zubmerge::TwinStoreBytes(obj));
        store.reset(new unsigned char[bytes]);
        zubHugePages(store.get(), bytes);
        kept = numberExact(obj->verCrd, n, threads, oldToNew, newToOld, reinterpret_cast<uint64_t *>(store.get()),
                           joined);
        if (kept < 0) store.reset(), joined.reset();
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
      kept = -1;
      store.reset();
      joined.reset();
      find.boxes = nullptr;
    }
  }
  const bool numbered = kept >= 0;
  if (!numbered) {
    free(oldToNew), free(newToOld);
    oldToNew = (int *)calloc((size_t)(n + 1), sizeof(int));
    newToOld = (int *)calloc((size_t)(n + 1), sizeof(int));
    zubHugePages(oldToNew, sizeof(int) * ((size_t)n + 1));
    zubHugePages(newToOld, sizeof(int) * ((size_t)n + 1));
  }
  const bool hashed = numbered || find.boxes;
  if (!hashed) {
    if (!find.octree) find.octree = vertexOctree(obj, 1);
    start = GetWallClock();
  }
  // The exact mode through the octree: the new number given to each vertex the nearest-vertex
  // search names, 0 while it has none (that vertex may come later than the one that asks). In
  // the box mode the number a vertex was given is oldToNew's: a later assignment replaces an
  // earlier one, a vertex listed again in the box of a later vertex taking that vertex's number.
  const bool byNearest = exact && !numbered;
  int *table = byNearest ? (int *)calloc((size_t)(n + 1), sizeof(int)) : oldToNew;
  if (byNearest) zubHugePages(table, sizeof(int) * ((size_t)n + 1));
  if (!(hashed || find.octree) || !oldToNew || !newToOld || !table) {
    printf("  Merge vertices: not enough memory, no vertex removed \n");
    if (byNearest) free(table);
    OktFreeOctree(find.octree);
    free(oldToNew), free(newToOld);
    return 0;
  }
  int box[10];
  Lines lines;
  if (!numbered) kept = 0;
  for (int i = 1; !numbered && i <= n; i++) {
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
    int known = oldToNew[i];
    if (c <= 1) {  // an empty box only happens for coordinates that are not numbers
      if (!known) {
        oldToNew[i] = ++kept;
        newToOld[kept] = i;
      }
      continue;
    }
    if (known) continue;
    oldToNew[i] = ++kept;
    newToOld[kept] = i;
    lines.add(" ").add(c - 1).add(" points in box around vertex ").add(i).add(" \n");
    for (int j = 0; j < c; j++) {
      if (box[j] == i) continue;
      lines.add("  Merge vertex ").add(box[j]).add(" into ").add(i).add(" (old numbering) -> ").add(kept);
      lines.add(" (new index) \n");
      oldToNew[box[j]] = kept;
    }
  }
  lines.flush();
  // What found the pairs is done with: its memory goes before the object is renumbered.
  if (byNearest) free(table);
  OktFreeOctree(find.octree);
  std::vector<std::vector<int>>().swap(boxes.chunks);
  int removed = n - kept;
  int result = 0;
  printf(" cpu time to get nearest %lg (s) \n", GetWallClock() - start);
  if (removed == 0) {
    printf("  Merge vertices: No vertex removed \n");
  } else {
    printf("  Merge vertices: %d vertices are removed \n \n", removed);
    const int modified = zubmerge::ModifyObject(obj, kept, nullptr, oldToNew, newToOld, nullptr, threads, oldToNew,
                                                store.get(), std::move(joined));
    ZubInt_Status status;
    memset(&status, 0, sizeof status);
    if (modified != 0) {
      printf("  ## ERROR: the merged vertices do not fit in memory: nothing written\n");
      result = 2;
    } else if (file) {
      int code = zub_WriteMeshLibKmf(obj, file, &status);
      if (code) {
        printf(" zub_WriteMeshLibKmf failed error %3d : %s\n", code, status.msg);
        result = 2;
      } else
        zub_ReportOutput("  %%%% Mesh written in %s\n", status.fileName);
    }
    zub_PrintMeshInfo(obj, &status);
  }
  free(oldToNew), free(newToOld);
  return result;
}

int zub_MergeVertices(zub_object *obj, char *file, double tol) {
  return zubmerge::MergeVertices(obj, file, tol, false, 0);
}
