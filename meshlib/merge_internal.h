// Private to the vertex merge: only meshlib/merge_vertices.cpp, meshlib/merge_twins.cpp and the
// merge tests and benchmark include this header. The merge finds its pairs through hash tables
// whenever that gives the answer of the octree walk; the octree route stays for the inputs where
// only the walk can say.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "meshlib/meshlib.h"
#include "support/support.h"

namespace zubmerge {

// Numbers 0..n, a bit each, set from several threads.
class BitSet {
 public:
  explicit BitSet(size_t n) : words_(n / 64 + 1) {}
  bool operator()(size_t i) const { return words_[i >> 6].load(std::memory_order_relaxed) >> (i & 63) & 1; }
  void set(size_t i) { words_[i >> 6].fetch_or(uint64_t(1) << (i & 63), std::memory_order_relaxed); }
  void reset(size_t i) { words_[i >> 6].fetch_and(~(uint64_t(1) << (i & 63)), std::memory_order_relaxed); }
  // Sets bit i; whether it was set before.
  bool testAndSet(size_t i) {
    const uint64_t bit = uint64_t(1) << (i & 63);
    return words_[i >> 6].fetch_or(bit, std::memory_order_relaxed) & bit;
  }
  // The same where no other thread writes the set.
  __attribute__((always_inline)) bool testAndSetAlone(size_t i) {
    const uint64_t bit = uint64_t(1) << (i & 63), w = words_[i >> 6].load(std::memory_order_relaxed);
    words_[i >> 6].store(w | bit, std::memory_order_relaxed);
    return w & bit;
  }
  // The bits of word w that are set in bits set too (one locked update for 64 numbers).
  void setWord(size_t w, uint64_t bits) {
    if (bits) words_[w].fetch_or(bits, std::memory_order_relaxed);
  }
  uint64_t word(size_t w) const { return words_[w].load(std::memory_order_relaxed); }
  size_t words() const { return words_.size(); }
  // Every bit unset (no other thread writing).
  void clear() {
    for (std::atomic<uint64_t> &w : words_) w.store(0, std::memory_order_relaxed);
  }
  // The first i in [from, end) whose bit is `value`, else end.
  size_t next(size_t from, size_t end, bool value) const {
    while (from < end) {
      const size_t w = from >> 6;
      uint64_t bits = words_[w].load(std::memory_order_relaxed);
      if (!value) bits = ~bits;
      bits &= ~uint64_t(0) << (from & 63);
      if (bits) return std::min(end, (w << 6) + (size_t)__builtin_ctzll(bits));
      from = (w + 1) << 6;
    }
    return end;
  }

 private:
  std::vector<std::atomic<uint64_t>> words_;
};

// The new vertices that more than one old vertex has become (joined), and those that more than
// one old vertex other than the one whose number they keep has become (deep).
struct JoinedVertices {
  BitSet joined, deep;
  explicit JoinedVertices(int nbrNew) : joined((size_t)nbrNew + 1), deep((size_t)nbrNew + 1) {}
  // New vertex k has become what an old vertex that does not keep its number was.
  void mark(size_t k, int threads) {
    if (threads > 1 ? joined.testAndSet(k) : joined.testAndSetAlone(k)) deep.set(k);
  }
};

// zub_MergeVertices with the route forced: octreeOnly set finds every pair through the octree
// queries, as the merge did before it had the hash route; otherwise the merge chooses.
// threads <= 0 lets the merge choose its thread count (one for small objects).
int MergeVertices(zub_object *obj, char *file, double tol, bool octreeOnly, int threads);

// zub_ModifyObjectMergeVertices on `threads` threads (<= 0: one for small objects, else the
// machine's); the merge passes its own count on. savedCrd and savedRef null (the merge's own
// call): the object's coordinates and references are moved down in place, which newToOld allows
// when it increases with newToOld[k] >= k, as the merge's does. ownMap, joined: as
// RenumberElements's.
int ModifyObject(zub_object *obj, int nbrNew, const double *savedCrd, const int *oldToNew, const int *newToOld,
                 const int *savedRef, int threads, int *ownMap = nullptr, unsigned char *store = nullptr,
                 std::unique_ptr<JoinedVertices> joined = nullptr);

// Every element list of obj renumbered through oldToNew (1-based, formerVer old vertices, nbrNew
// new ones; newToOld gives the old vertex whose number each new vertex keeps), and the entities
// of each kind that the renumbering makes one made one (merge_twins.cpp). ownMap: oldToNew
// itself where its owner (the merge, whose newToOld increases) lets the renumbering mark its
// values while it runs (they are given back as they were), else null. store: null, or TwinStoreBytes(obj) bytes or more that the
// renumbering may write (memory its caller has written already costs no new pages), used in
// place of its own. joined: null, or the joined vertices of a map that names a new vertex for
// every old one, found as it was made (let go of once read).
void RenumberElements(zub_object *obj, const int *oldToNew, const int *newToOld, int formerVer, int nbrNew,
                      int threads, int *ownMap = nullptr, unsigned char *store = nullptr,
                      std::unique_ptr<JoinedVertices> joined = nullptr);

// The bytes RenumberElements takes for the twins of obj's kinds as they are.
size_t TwinStoreBytes(const zub_object *obj);

// Values per node of a field of SolKind `kind` (1 scalar, 2 vector, 3 symmetric matrix, 4
// matrix) in dimension dim; 0 for another kind.
inline int ComponentsOf(int kind, int dim) {
  static const int byKind2[] = {0, 1, 2, 3, 4};
  static const int byKind3[] = {0, 1, 3, 6, 9};
  if (kind < 1 || kind > 4) return 0;
  return dim == 2 ? byKind2[kind] : byKind3[kind];
}

// Runs f(begin, end, chunk, thread) over [0, count) in chunks handed out in turn to `threads`
// threads (the caller's thread among them, thread 0). Fewer threads run when some cannot be
// started.
template <class F>
void ForChunks(long count, long chunk, int threads, const F &f) {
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

// The merge's gathering passes keep, for each chunk c of their items, where each of their groups
// begins among the chunk's: group g of chunk c is [at[c * stride + g], at[c * stride + g + 1]).
// The items of group g over every chunk.
inline long GroupCount(const uint16_t *at, long chunks, size_t stride, long g) {
  long count = 0;
  for (long c = 0; c < chunks; c++) count += at[(size_t)c * stride + g + 1] - at[(size_t)c * stride + g];
  return count;
}

// The slots of an open addressing table for count items: a power of two, twice count or more.
inline size_t TableSlots(long count) {
  size_t size = 16;
  while (size < 2 * (size_t)count) size *= 2;
  return size;
}

inline uint64_t Mix(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace zubmerge
