// The renumbering of the element lists after a vertex merge, and the entities it makes one.
//
// Every node list is renumbered through the merge's map, kind after kind. Entities of one kind
// whose node lists, read as sets, become equal are made one, of every kind and degree, by one
// rule: the entities the file gives with the same vertices (its own duplicates) stay as many as
// they were, and those the merge brings onto the same vertices are one per copy. Among the
// entities that come to name one set of vertices, those that named each former set are counted
// 1, 2, ... in the file's order; of those with the same count the first in the file stays, with
// its reference, its values in the fields of its kind, its jacobians and its per-element value,
// and the others go. A mesh merged with a copy of itself gives back the mesh, its own
// duplicates included, whatever the order of the entities in the file. Degenerate entities
// stay (the removal of invalid elements is another step), and an entity naming a vertex that
// does not exist is nobody's twin.
//
// What it costs. A kind given twice over (a mesh followed by a copy of itself) is read pair by
// pair, entity i beside entity i + n / 2, where no new vertex is two old vertices of one half: the
// rule then comes down to the pairs, but for the sets of the few pairs that differ (a copy with
// some entities moved), whose entities follow it one by one. Otherwise only an entity with a node
// that more than one old vertex has become (a joined vertex) can be another's twin, and only those
// are gathered, in one pass over the node lists, chunk by chunk: a chunk's entries are sorted in
// the cache by group and kept one piece after the other in one store, written as far as what is
// gathered. An entry holds the entity's place in its chunk, a few bits of a hash of its old nodes
// and its new nodes in ascending order but the smallest, which its group (a range of new numbers)
// and a few bits of the entry give. The groups are then matched on several threads, each group's
// table small enough to stay in cache, in the entities' order. The old node lists are read again
// only where two entities of one new set both hold an old vertex that lost its number and the
// hashes of their old nodes agree: two entities whose old vertices all kept their numbers name the
// same old set when they name the same new one, and one that holds a vertex that lost its number
// never names the old set of one that holds none.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "meshlib/huge_pages.h"
#include "meshlib/kinds.h"
#include "meshlib/merge_internal.h"
#include "meshlib/meshlib.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using zubmerge::BitSet;
using zubmerge::ForChunks;
using zubmerge::JoinedVertices;
using zubmerge::Mix;

// Element kinds renumbered by a merge, degree by degree.
const int kMergedKinds[] = {3,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 16,
                            19, 20, 21, 22, 24, 25, 23, 26, 27, 28, 29, 31, 32, 30};

// The most nodes of an entity (a Q4 hexahedron).
const int kMaxNodes = 125;

// What the merge did to each old vertex: kTouched, its new vertex is one that more than one old
// vertex has become (a joined vertex); kMoved too, its new vertex keeps the number of another
// old vertex (newToOld names another); kDeep too, another old vertex moved onto its new vertex
// as well. Old vertices that kept their numbers and their new vertices are one to one, and so
// are the moved ones that are not deep: a node's old vertex is its new vertex and whether it
// moved, unless it is deep. Vertex 0, and one naming no new vertex, is none of them.
//
// Where the owner of the merge's map lets it (numbers below 2^29), each value of the map becomes
// twice the number plus 1 where the vertex moved, with kTouched and kDeep in its two top bits:
// one read gives what an entity's node needs. Otherwise the codes are a byte each. `named`:
// every old vertex names a new one (the merge's own map always does).
struct MergedVertices {
  // Whether old vertex v keeps its number (newToOld[k] == v, k its new number), asked of the
  // vertices after b in increasing order. Where newToOld increases (the merge's own map), its
  // values are walked alongside the vertices: no read at the place of the new number, which lies
  // anywhere when the vertices are numbered at random.
  class Keeper {
   public:
    Keeper(const int *newToOld, int nbrNew, bool increasing, long b)
        : newToOld_(newToOld), nbrNew_(nbrNew), increasing_(increasing) {
      if (increasing) at_ = std::lower_bound(newToOld + 1, newToOld + nbrNew + 1, (int)(b + 1)) - newToOld;
    }
    bool operator()(long v, int k) {
      if (!increasing_) return newToOld_[k] == v;
      while (at_ <= nbrNew_ && newToOld_[at_] < v) at_++;
      return k == at_ && at_ <= nbrNew_ && newToOld_[at_] == v;
    }

   private:
    const int *newToOld_;
    long nbrNew_;
    bool increasing_;
    long at_ = 0;
  };
  static const uint32_t kTouched = 1, kMoved = 2, kDeep = 4;
  static const uint32_t kTouchedBit = uint32_t(1) << 30, kDeepBit = uint32_t(1) << 31;
  static const uint32_t kKey = kTouchedBit - 1;  // of a marked value: twice the number, plus moved
  int *marked = nullptr;
  std::unique_ptr<uint8_t[]> code;
  bool named = true;
  bool anyDeep = false;  // some old vertex is deep
  int formerVer;
  MergedVertices(const int *oldToNew, const int *newToOld, int formerVer, int nbrNew, int threads, int *ownMap,
                 const JoinedVertices *given)
      : formerVer(formerVer) {
    // The joined vertices, unless the merge found them as it numbered (its map names a new vertex
    // for every old one).
    std::unique_ptr<JoinedVertices> own;
    if (!given) {
      own.reset(new JoinedVertices(nbrNew));
      std::atomic<bool> unnamed{false};
      ForChunks(formerVer, 1 << 16, threads, [&](long b, long e, long, int) {
        bool out = false;
        Keeper keeps(newToOld, nbrNew, ownMap != nullptr, b);
        for (long v = b + 1; v <= e; v++) {
          const int k = oldToNew[v];
          out |= k < 1 || k > nbrNew;
          if (k < 1 || k > nbrNew || keeps(v, k)) continue;
          own->mark((size_t)k, threads);
        }
        if (out) unnamed = true;
      });
      named = !unnamed;
    }
    const BitSet &joined = given ? given->joined : own->joined, &deep = given ? given->deep : own->deep;
    if (ownMap && named && (uint32_t)nbrNew < kKey / 2 && ownMap[0] == 0)
      marked = ownMap;
    else
      code.reset(new uint8_t[(size_t)formerVer + 1]), code[0] = 0;
    std::atomic<bool> someDeep{false};
    ForChunks(formerVer, 1 << 16, threads, [&](long b, long e, long, int) {
      Keeper keeps(newToOld, nbrNew, ownMap != nullptr, b);
      uint32_t all = 0;
      for (long v = b + 1; v <= e; v++) {
        const int k = oldToNew[v];
        uint32_t c = 0;
        if (k >= 1 && k <= nbrNew && joined((size_t)k))
          c = keeps(v, k) ? kTouched : deep((size_t)k) ? kTouched | kMoved | kDeep : kTouched | kMoved;
        if (marked)
          marked[v] = (int)((uint32_t)k << 1 | (c & kMoved ? 1 : 0) | (c & kTouched ? kTouchedBit : 0) |
                            (c & kDeep ? kDeepBit : 0));
        else
          code[v] = (uint8_t)c;
        all |= c;
      }
      if (all & kDeep) someDeep = true;
    });
    anyDeep = someDeep;
  }
  // The map given back as it was.
  void unmark(int threads) {
    if (!marked) return;
    ForChunks(formerVer, 1 << 16, threads, [&](long b, long e, long, int) {
      for (long v = b + 1; v <= e; v++) marked[v] = (int)(((uint32_t)marked[v] & kKey) >> 1);
    });
  }
};

// f(integral_constant<int, 0>) ... f(integral_constant<int, N - 1>): loops over the nodes of a
// kind whose count is a constant, so that its nodes stay in registers.
template <class F, size_t... I>
inline void unrolled(const F &f, std::index_sequence<I...>) {
  (f(std::integral_constant<int, (int)I>()), ...);
}
template <int N, class F>
inline void unroll(const F &f) {
  unrolled(f, std::make_index_sequence<(size_t)N>());
}

// a and b in ascending order, without a branch (the order of new node numbers is anybody's).
inline void order2(uint32_t &a, uint32_t &b) {
  const uint32_t x = a, y = b;
  const bool swap = y < x;
  a = swap ? y : x;
  b = swap ? x : y;
}

// Sorting networks of the kinds whose entries hold their nodes.
template <int N>
struct Network;
template <>
struct Network<2> {
  static constexpr int size = 1;
  static constexpr int pairs[size][2] = {{0, 1}};
};
template <>
struct Network<3> {
  static constexpr int size = 3;
  static constexpr int pairs[size][2] = {{0, 1}, {1, 2}, {0, 1}};
};
template <>
struct Network<4> {
  static constexpr int size = 5;
  static constexpr int pairs[size][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2}};
};
template <>
struct Network<5> {
  static constexpr int size = 9;
  static constexpr int pairs[size][2] = {{0, 1}, {3, 4}, {2, 4}, {2, 3}, {0, 3}, {0, 2}, {1, 4}, {1, 3}, {1, 2}};
};
template <>
struct Network<6> {
  static constexpr int size = 12;
  static constexpr int pairs[size][2] = {{1, 2}, {4, 5}, {0, 2}, {3, 5}, {0, 1}, {3, 4},
                                         {1, 4}, {0, 3}, {2, 5}, {1, 3}, {2, 4}, {2, 3}};
};
template <>
struct Network<8> {
  static constexpr int size = 19;
  static constexpr int pairs[size][2] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6},
                                         {3, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7}, {2, 4}, {3, 5},
                                         {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6}};
};
template <int N>
inline void sortKey(uint32_t (&a)[N]) {
  unroll<Network<N>::size>([&](auto c) { order2(a[Network<N>::pairs[c][0]], a[Network<N>::pairs[c][1]]); });
}

// The npe ints of a node list in ascending order (the paths that read a node list again).
inline void sortNodes(int *a, int npe) {
  if (npe > 8) {
    std::sort(a, a + npe);
    return;
  }
  for (int i = 1; i < npe; i++)
    for (int j = i; j > 0 && a[j - 1] > a[j]; j--) std::swap(a[j - 1], a[j]);
}

// A hash of the npe numbers of a that does not depend on their order.
uint64_t setHash(const int *a, int npe) {
  uint64_t h = 0;
  for (int j = 0; j < npe; j++) h += Mix((uint64_t)(uint32_t)a[j] + 0x9e3779b97f4a7c15ULL);
  return Mix(h);
}

// A node's share of the hash of an entity's old nodes (a sum over its nodes, so that their order
// does not count).
inline uint64_t oldShare(int v) {
  const uint64_t x = (uint64_t)(uint32_t)v * 0x9e3779b97f4a7c15ULL;
  return x ^ x >> 29;
}

// One kind's node lists, the merge's map (`mask` clears the codes it may carry) and what the
// merge did.
struct KindNodes {
  int *idx;
  int n, npe;
  const int *oldToNew;
  bool marked;  // oldToNew's values carry codes
  int formerVer, nbrNew;
  const MergedVertices *merged;
  const int *newToOld;  // the old vertex whose number each new vertex keeps

  int *row(long e) const { return &idx[(size_t)e * (size_t)npe]; }
  // Whether the vertices of entities b + 1 .. e lie far apart (numbered at random, say): the
  // first node of one entity to the next of the first 32 jumps by more than 1024 on average.
  bool scattered(long b, long e) const {
    unsigned long jumps = 0;
    for (long i = b + 2; i <= e && i < b + 34; i++)
      jumps += (unsigned long)std::abs((long)row(i)[0] - (long)row(i - 1)[0]);
    return jumps > 32 * 1024;
  }
  int newOf(int v) const {
    return marked ? (int)(((uint32_t)oldToNew[v] & MergedVertices::kKey) >> 1) : oldToNew[v];
  }
  // Entity e's row renumbered (a node that names no vertex becomes 0, which names none either).
  void renumber(long e) const {
    for (int *r = row(e), *end = r + npe; r < end; r++) *r = (unsigned)*r - 1u < (unsigned)formerVer ? newOf(*r) : 0;
  }
  // The paths that read an entity's old nodes again.
  void sortedNewNodes(long e, int *key) const {
    const int *r = row(e);
    for (int q = 0; q < npe; q++) key[q] = newOf(r[q]);
    sortNodes(key, npe);
  }
  bool sameOldSet(long a, long b) const {
    int x[kMaxNodes], y[kMaxNodes];
    std::copy(row(a), row(a) + npe, x);
    std::copy(row(b), row(b) + npe, y);
    sortNodes(x, npe);
    sortNodes(y, npe);
    return std::equal(x, x + npe, y);
  }
};

// The smallest new node of an entry scrambled by a bijection of the numbers below 2^bits (an odd
// factor), so that groups, ranges of the scrambled number, hold alike whatever the numbering.
struct Scramble {
  uint64_t mask, factor;
  explicit Scramble(int bits) : mask((uint64_t(1) << bits) - 1), factor((0x9e3779b97f4a7c15ULL & mask) | 1) {}
  uint32_t operator()(uint32_t k) const { return (uint32_t)((k * factor) & mask); }
};

// An entry's word: the entity's place in its chunk (2^15 at most), a mark (set, on several
// threads, once the entity is matched and goes); then, for the kinds whose entries hold their
// nodes, a flag (one of its nodes is deep: its old nodes are read again where its class is
// asked), whether its smallest new node moved, and `low` bits of that node scrambled (the others
// are its group's); for the larger kinds, whether one of its old vertices lost its number and 14
// bits of the hash of its old nodes.
constexpr int kChunkBits = 15;
constexpr long kChunk = 1L << kChunkBits;
constexpr uint32_t kPlaceMask = (uint32_t)kChunk - 1;
constexpr uint32_t kMark = uint32_t(1) << kChunkBits;
constexpr uint32_t kDeepEntry = kMark << 1, kSmallestMoved = kMark << 2;
constexpr int kLowShift = kChunkBits + 3;
constexpr int kMaxLow = 32 - kLowShift;
constexpr uint32_t kLargeMoved = kDeepEntry;
constexpr int kOldShift = kChunkBits + 3;
// The bits of a word that say which new set an entry names, and which old one with them.
inline uint32_t setBits(uint32_t word) { return word >> kLowShift; }
inline uint32_t classBits(uint32_t word) { return word & ~(kPlaceMask | kMark); }

// A gathered entity: its word and, for kinds of H nodes (H > 0), its new nodes in ascending
// order but the smallest (which its group and word give), each twice its number plus 1 where
// its node moved; the larger kinds (H = 0) are grouped by the top bits of the hash of their new
// nodes, keep its low 32 bits, and read their nodes again where hashes meet.
template <int H>
struct Entry {
  uint32_t word;
  uint32_t rest[H - 1];
};
template <>
struct Entry<0> {
  uint32_t word;
  uint32_t tag;
};
// The slot hash of a set of new nodes: of what names it in an entry (a sum of products folded
// onto its low half).
constexpr uint64_t kOdd[8] = {0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL,
                              0xd6e8feb86659fd93ULL, 0xff51afd7ed558ccdULL, 0xc4ceb9fe1a85ec53ULL,
                              0x2545f4914f6cdd1dULL, 0x94d049bb133111ebULL};
template <int H>
inline uint32_t slotHash(const Entry<H> &x) {
  uint64_t h = (uint64_t)setBits(x.word) * kOdd[0];
  unroll<H - 1>([&](auto j) { h += (uint64_t)(x.rest[j] >> 1) * kOdd[j + 1]; });
  return (uint32_t)(h ^ h >> 32);
}
inline uint32_t slotHash(const Entry<0> &x) { return x.tag; }
template <int H>
inline bool sameSet(const Entry<H> &a, const Entry<H> &b) {
  uint32_t differ = setBits(a.word) ^ setBits(b.word);
  unroll<H - 1>([&](auto j) { differ |= (a.rest[j] ^ b.rest[j]) >> 1; });
  return differ == 0;
}
// Two entries of one set whose nodes are none deep: whether they name the same old set.
template <int H>
inline bool sameOld(const Entry<H> &a, const Entry<H> &b) {
  uint32_t differ = classBits(a.word) ^ classBits(b.word);
  unroll<H - 1>([&](auto j) { differ |= a.rest[j] ^ b.rest[j]; });
  return differ == 0;
}

// m items copied from the cache to memory that will not be read again before it has left the
// cache: written past the cache where the processor can, so that its lines are not read first.
template <class T>
inline void streamOut(T *to, const T *from, long m) {
  const size_t bytes = sizeof(T) * (size_t)m;
#if defined(__SSE2__)
  char *d = reinterpret_cast<char *>(to);
  const char *f = reinterpret_cast<const char *>(from);
  size_t i = 0;
  for (; i < bytes && (reinterpret_cast<uintptr_t>(d + i) & 15); i++) d[i] = f[i];
  for (; i + 16 <= bytes; i += 16)
    _mm_stream_si128(reinterpret_cast<__m128i *>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i *>(f + i)));
  for (; i < bytes; i++) d[i] = f[i];
  _mm_sfence();  // seen by the threads that read them once this one's work is joined
#else
  memcpy(to, from, bytes);
#endif
}

// Per item of a group, for the sets met more than once: the sets' former sets (classes) in a
// list from the first entity of the set (its head), and each class's place in the list of the
// entities that stay for the set (the head, then one per count beyond 1).
struct Node {
  int classNext;  // the next class of the set, -1 at its end
  int cur;        // of a class: the entity that stays for its last member
  int rankNext;   // of an entity that stays: the next that stays for the set, -1 at its end
  int tail;       // of a head: the last entity that stays for its set
};

// Entities b + 1 .. e of a kind: the entries of the candidates (those with a touched vertex),
// in order, with the group of each (`bits` bits); every row renumbered at once but those of the
// candidates whose old nodes may be read again (a deep node, or a larger kind's). Returns how
// many entries; cut[g + 1] counts those of group g. A node naming no old vertex reads the code
// of vertex 0, never set, and makes its entity nobody's twin. Marked: the map carries the codes;
// Named: every old vertex names a new one.
template <int H, bool Marked, bool Named>
long gatherChunk(const KindNodes &k, long b, long e, int bits, int low, const Scramble &scramble, Entry<H> *out,
                 uint32_t *group, uint16_t *cut) {
  const int npe = H > 0 ? H : k.npe;
  int *idx = k.idx;
  const int *oldToNew = k.oldToNew;
  const uint8_t *codes = k.merged->code.get();
  const unsigned formerVer = (unsigned)k.formerVer, nbrNew = (unsigned)k.nbrNew;
  const uint32_t lowMask = (uint32_t(1) << low) - 1;
  const bool scattered = k.scattered(b, e);
  long m = 0;
  for (long i = b + 1; i <= e; i++) {
    int *r = &idx[(size_t)i * (size_t)npe];
    // Where the vertices lie far apart, the new numbers of the entities to come are asked for
    // ahead. (A prefetch is written in the loop itself: in a lambda of its own, the compiler
    // takes it for a call without effect and drops it.)
    if (H > 0 && scattered && i + 16 <= e) {
      const int *ahead = r + 16 * npe;
#pragma GCC unroll 8
      for (int q = 0; q < H; q++) {
        const unsigned v = std::min((unsigned)ahead[q], formerVer);
        __builtin_prefetch(&oldToNew[v]);
        if (!Marked) __builtin_prefetch(&codes[v]);
      }
    }
    unsigned bad = 0, code = 0;
    uint64_t old = 0;
    int fresh[H > 0 ? H : kMaxNodes];  // the new row
    uint32_t key[H > 0 ? H : 1];       // twice each new node, plus 1 where it moved
    bool candidate, keep;              // keep: its old nodes, read again
    if constexpr (Marked && H > 0) {
      // A node naming no old vertex reads value 0 of the map: new number 0, sorted first.
      unroll<H>([&](auto q) {
        const unsigned v = (unsigned)r[q];
        const uint32_t w = (uint32_t)oldToNew[v - 1u < formerVer ? v : 0u];
        code |= w;
        key[q] = w & MergedVertices::kKey;
      });
      if (!(code & MergedVertices::kTouchedBit)) {
        unroll<H>([&](auto q) { r[q] = (int)(key[q] >> 1); });
        continue;
      }
      keep = code & MergedVertices::kDeepBit;
      if (!keep) unroll<H>([&](auto q) { r[q] = (int)(key[q] >> 1); });
      sortKey(key);
      candidate = key[0] >= 2;
      if (!candidate && keep) unroll<H>([&](auto q) { r[q] = (int)(k.newOf(r[q] - 1u < formerVer ? r[q] : 0)); });
    } else {
      auto node = [&](int q) {
        const int v = r[q];
        const bool in = (unsigned)v - 1u < formerVer;
        const unsigned from = in ? (unsigned)v : 0u;
        uint32_t c;
        int to;
        if (Marked) {
          c = (uint32_t)oldToNew[from];
          to = in ? (int)((c & MergedVertices::kKey) >> 1) : 0;
          c = (c & MergedVertices::kTouchedBit ? MergedVertices::kTouched : 0) | (c & 1 ? MergedVertices::kMoved : 0) |
              (c & MergedVertices::kDeepBit ? MergedVertices::kDeep : 0);
        } else {
          c = codes[from];
          to = in ? oldToNew[from] : 0;
          if (!Named) bad |= (unsigned)to - 1u >= nbrNew;
        }
        bad |= !in;
        code |= c;
        fresh[q] = to;
        if (H > 0)
          key[q] = (uint32_t)to << 1 | (c >> 1 & 1);
        else
          old += oldShare(v);
      };
      if constexpr (H > 0)
        unroll<H>(node);
      else
        for (int q = 0; q < npe; q++) node(q);
      candidate = !bad && (code & MergedVertices::kTouched);
      keep = candidate && (H == 0 || (code & MergedVertices::kDeep));
      if (!keep) {
        if constexpr (H > 0)
          unroll<H>([&](auto q) { r[q] = fresh[q]; });
        else
          std::copy(fresh, fresh + npe, r);
      }
      if constexpr (H > 0)
        if (candidate) sortKey(key);
    }
    if (!candidate) continue;
    Entry<H> &x = out[m];
    uint32_t g;
    if constexpr (H > 0) {
      unroll<H - 1>([&](auto q) { x.rest[q] = key[q + 1]; });
      const uint32_t s = scramble(key[0] >> 1);
      g = s >> low;
      x.word = (uint32_t)(i - b - 1) | (keep ? kDeepEntry : 0) | (key[0] & 1 ? kSmallestMoved : 0) |
               (s & lowMask) << kLowShift;
    } else {
      const uint64_t h = setHash(fresh, npe);
      x.tag = (uint32_t)h;
      g = (uint32_t)(h >> (64 - bits));
      x.word = (uint32_t)(i - b - 1) | (code & MergedVertices::kMoved ? kLargeMoved : 0) |
               (uint32_t)((old * 0xbf58476d1ce4e5b9ULL) >> (64 + kOldShift - 32)) << kOldShift;
    }
    group[m++] = g;
    cut[g + 1]++;
  }
  return m;
}

// Whether two items of one set name the same old set. For the kinds whose entries hold their
// nodes, an entry none of whose nodes is deep says it (its nodes' old vertices are their new ones
// with whether they moved), and one with a deep node never names the old set of one without;
// for the larger kinds, two entities whose old vertices all kept their numbers name the same,
// one that holds a vertex that lost its number never names the old set of one that holds none,
// and the old nodes say for two that both hold one, their hashes first.
template <int H>
inline bool sameClass(const KindNodes &k, const Entry<H> &a, uint32_t aEntity, const Entry<H> &b, uint32_t bEntity) {
  if constexpr (H > 0) {
    const uint32_t deep = a.word & kDeepEntry;
    if (deep != (b.word & kDeepEntry)) return false;
    return deep ? k.sameOldSet(aEntity, bEntity) : sameOld(a, b);
  } else {
    const uint32_t moved = a.word & kLargeMoved;
    if (moved != (b.word & kLargeMoved)) return false;
    return !moved || (a.word >> kOldShift == b.word >> kOldShift && k.sameOldSet(aEntity, bEntity));
  }
}

// One kind's node lists renumbered, and the entities that go, each in `gone` (their rows not
// always renumbered), with for those in named (when given) the pairs (entity, the one it is one
// with) in *pairs. store: room for an entry of every entity of the kind. Returns how many go.
// Throws std::bad_alloc only before it changes a row; where room runs out later, every entity
// stays.
//
// The entities are gathered once, chunk by chunk: a chunk's entries are sorted by group in the
// cache and kept one piece after the other in the store; a group is then its pieces in the
// chunks, in the entities' order. Once matched, each chunk renumbers the rows it left.
template <int H>
long renumberTwins(const KindNodes &k, unsigned char *store, int threads, BitSet &gone, const BitSet *named,
                   std::vector<std::pair<int, int>> *pairs) {
  const long n = k.n;
  // Chunks of 2^15 entities (a group's pieces hold more of its entries), fewer where a chunk's
  // entries would not stay in the cache until they are put in their groups (384 kB at most),
  // or where the chunks would be too few to keep every thread busy.
  long chunk = kChunk;
  while (chunk > kChunk / 8 && (size_t)chunk * sizeof(Entry<H>) > ((size_t)384 << 10)) chunk /= 2;
  while (threads > 1 && chunk > kChunk / 4 && n / chunk < 8L * threads) chunk /= 2;
  const long chunks = (n + chunk - 1) / chunk;
  const int npe = H > 0 ? H : k.npe;
  // Groups of some 4096 entries when every entity is gathered (a group's items, table and
  // records stay in the cache of its thread), 64 to 1024 of them; more where the new numbers
  // are so many that an entry has no room for the low bits of its smallest.
  int bits = 6;
  while (bits < 10 && (n >> bits) > 4096) bits++;
  int numberBits = 1;
  while (numberBits < 31 && ((long)k.nbrNew >> numberBits) > 0) numberBits++;
  int low = 0;
  if (H > 0) {
    low = std::max(0, numberBits - bits);
    if (low > kMaxLow) low = kMaxLow, bits = numberBits - kMaxLow;
  }
  const Scramble scramble(numberBits);
  const long groups = 1L << bits;
  const size_t stride = (size_t)groups + 1;
  // The chunks' pieces one after the other in the store, as far as they gather.
  Entry<H> *region = reinterpret_cast<Entry<H> *>(store);
  std::atomic<long> filled{0};
  std::vector<Entry<H> *> pieces((size_t)chunks, nullptr);
  std::vector<uint16_t> at((size_t)chunks * stride, 0);  // group g of chunk c: [at[c][g], at[c][g + 1])
  // Whether chunk c left rows to renumber once matched (a larger kind's, or one with a deep node):
  // on one thread, the chunks that left none are not read again.
  std::vector<char> leftRows((size_t)chunks, 0);
  struct Scratch {
    std::vector<Entry<H>> entries;  // a chunk's
    std::vector<uint32_t> group;  // up to 17 bits: the groups of 2^30 new numbers or more
    std::vector<Entry<H>> items;       // a group's entries, side by side (on one thread, a chunk's first)
    std::vector<uint32_t> where, who;  // of a group's items: the place of its entry, its entity
    // Item + 1 of the head of each set met, 0 for an empty slot (at first the cursors of a
    // chunk's groups).
    std::vector<uint32_t> table;
    std::vector<Node> node;
    std::vector<std::pair<int, int>> pairs;
    long gone = 0;
  };
  std::vector<Scratch> scratch((size_t)std::max(1, threads));
  for (Scratch &s : scratch) {
    s.entries.resize((size_t)chunk);
    if (threads <= 1) s.items.resize((size_t)chunk);
    s.group.resize((size_t)chunk);
    s.table.reserve((size_t)groups);
  }
  // From here on nothing throws: a refused allocation leaves every entity in place.
  ForChunks(n, chunk, threads, [&](long b, long e, long c, int t) {
    Scratch &s = scratch[(size_t)t];
    uint16_t *cut = &at[(size_t)c * stride];
    auto gather = [&](auto marked, auto named) {
      return gatherChunk<H, decltype(marked)::value, decltype(named)::value>(k, b, e, bits, low, scramble,
                                                                             s.entries.data(), s.group.data(), cut);
    };
    const long m = k.merged->marked ? gather(std::true_type(), std::true_type())
                   : k.merged->named ? gather(std::false_type(), std::true_type())
                                     : gather(std::false_type(), std::false_type());
    if (m == 0) return;
    for (long g = 0; g < groups; g++) cut[g + 1] += cut[g];
    Entry<H> *piece = &region[(size_t)filled.fetch_add(m)];
    pieces[(size_t)c] = piece;
    s.table.assign(cut, cut + groups);  // the cursors of the groups, for now (room reserved)
    uint32_t *next = s.table.data();
    uint32_t words = 0;
    // One thread sorts them in the cache, then writes them out past it in one stream (several
    // share the bandwidth and the room: each sorts into its piece).
    Entry<H> *sorted = threads <= 1 ? s.items.data() : piece;
    for (long i = 0; i < m; i++) {
      words |= s.entries[(size_t)i].word;
      sorted[next[s.group[(size_t)i]]++] = s.entries[(size_t)i];
    }
    if (sorted != piece) streamOut(piece, sorted, m);
    leftRows[(size_t)c] = H == 0 || (words & kDeepEntry);
  });
  std::atomic<bool> refused{false};  // an allocation refused: every entity stays
  ForChunks(groups, 1, threads, [&](long g, long, long, int t) {
    if (refused) return;
    Scratch &s = scratch[(size_t)t];
    const long count = zubmerge::GroupCount(at.data(), chunks, stride, g);
    if (count < 2) return;
    const size_t size = zubmerge::TableSlots(count);
    try {
      s.items.resize((size_t)count);
      s.who.resize((size_t)count);
      if (threads > 1) s.where.resize((size_t)count);
      s.table.resize(size);
      if (s.node.size() < (size_t)count) s.node.resize((size_t)count);
    } catch (const std::bad_alloc &) {
      refused = true;
      return;
    }
    memset(s.table.data(), 0, sizeof(uint32_t) * size);
    uint32_t *where = s.where.data(), *who = s.who.data(), *table = s.table.data();
    Entry<H> *items = s.items.data();
    Node *node = s.node.data();
    // The group's entries, read from the pieces in the chunks' order (the entities'), side by
    // side: the pieces lie far apart, the table's probes then stay in the cache.
    for (long c = 0, i = 0; c < chunks; c++) {
      const uint16_t *cut = &at[(size_t)c * stride];
      if (c + 8 < chunks) __builtin_prefetch(&at[(size_t)(c + 8) * stride + g]);
      if (c + 4 < chunks && pieces[(size_t)c + 4]) {
        const uint16_t *ahead = &at[(size_t)(c + 4) * stride + g];
        __builtin_prefetch(&pieces[(size_t)c + 4][ahead[0]]);
        __builtin_prefetch(&pieces[(size_t)c + 4][ahead[1]]);
      }
      if (cut[g] == cut[g + 1]) continue;
      const uint32_t first = (uint32_t)(c * chunk + 1), base = (uint32_t)(pieces[(size_t)c] - region);
      for (uint32_t a = cut[g]; a < cut[g + 1]; a++, i++) {
        items[i] = region[base + a];
        who[i] = first + (items[i].word & kPlaceMask);
        if (threads > 1) where[i] = base + a;
      }
    }
    // Each item in turn: the first met with its new nodes is the head of its set and stays;
    // another finds the class of its former set among the set's, and goes when an entity of
    // another class with its count came before.
    int mine[kMaxNodes], theirs[kMaxNodes];
    const size_t mask = size - 1;
    for (long i = 0; i < count; i++) {
      const Entry<H> &x = items[i];
      size_t slot = slotHash(x) & mask;
      long head = -1;
      bool known = false;
      for (; table[slot]; slot = (slot + 1) & mask) {
        const long j = (long)table[slot] - 1;
        const Entry<H> &y = items[j];
        bool same;
        if constexpr (H > 0) {
          same = sameSet(x, y);
        } else {
          if (y.tag != x.tag) continue;
          if (!known) k.sortedNewNodes(who[i], mine), known = true;
          k.sortedNewNodes(who[j], theirs);
          same = std::equal(mine, mine + npe, theirs);
        }
        if (same) {
          head = j;
          break;
        }
      }
      if (head < 0) {
        table[slot] = (uint32_t)(i + 1);
        node[i] = Node{-1, (int)i, -1, (int)i};
        continue;
      }
      Node &nh = node[head];
      Node &nx = node[i];
      long cls = -1;  // the class of x among those of the set
      for (long h = head; h >= 0; h = node[h].classNext)
        if (sameClass(k, items[h], who[h], x, who[i])) {
          cls = h;
          break;
        }
      long stays = -1;  // the item x is one with, -1 when x stays
      if (cls < 0) {    // the first of another former set: one with the head
        nx = Node{nh.classNext, (int)head, -1, -1};
        nh.classNext = (int)i;
        stays = head;
      } else {
        Node &nc = node[cls];
        const int next = node[nc.cur].rankNext;
        if (next >= 0) {
          nc.cur = next;
          stays = next;
        } else {  // more of this former set than of any before: x stays too
          node[nh.tail].rankNext = (int)i;
          nh.tail = (int)i;
          nx.rankNext = -1;
          nc.cur = (int)i;
        }
      }
      if (stays < 0) continue;
      // One thread sets the entity's bit at once (the bits stay in its cache, its entry lies in
      // a piece far away); on several, the threads' groups share the words of the bits, and the
      // entry is marked in its piece.
      if (threads > 1)
        region[where[i]].word |= kMark;
      else
        gone.testAndSetAlone((size_t)who[i]);
      s.gone++;
      if (named && (*named)((size_t)who[i])) {
        try {
          s.pairs.push_back({(int)who[i], (int)who[stays]});
        } catch (const std::bad_alloc &) {
          refused = true;
          return;
        }
      }
    }
  });
  long total = 0;
  if (!refused) {
    try {
      for (Scratch &s : scratch) {
        total += s.gone;
        pairs->insert(pairs->end(), s.pairs.begin(), s.pairs.end());
      }
    } catch (const std::bad_alloc &) {
      refused = true;
    }
  }
  if (refused) total = 0, pairs->clear(), gone.clear();
  // Each chunk: the rows it left renumbered but for those that go, and, on several threads, those
  // that go in `gone` (gathered in the cache a word at a time).
  ForChunks(chunks, 1, threads, [&](long c, long, long, int) {
    const Entry<H> *piece = pieces[(size_t)c];
    if (!piece || (threads <= 1 && !leftRows[(size_t)c])) return;
    uint64_t bits[kChunk / 64 + 2] = {};
    const size_t first = (size_t)(c * chunk + 1);
    for (uint32_t i = 0, m = at[(size_t)c * stride + (size_t)groups]; i < m; i++) {
      const uint32_t word = piece[i].word;
      const size_t e = first + (word & kPlaceMask);
      const bool goes = threads > 1 ? total > 0 && (word & kMark) : gone(e);
      if (threads > 1 && goes) bits[(e >> 6) - (first >> 6)] |= uint64_t(1) << (e & 63);
      if (!goes && (H == 0 || (word & kDeepEntry))) k.renumber((long)e);
    }
    for (size_t w = 0; threads > 1 && w < (size_t)chunk / 64 + 2 && (first >> 6) + w < gone.words(); w++)
      gone.setWord((first >> 6) + w, bits[w]);
  });
  return total;
}

template <class F>
auto byNodes(int npe, const F &f) {
  switch (npe) {
    case 2: return f(Entry<2>());
    case 3: return f(Entry<3>());
    case 4: return f(Entry<4>());
    case 5: return f(Entry<5>());
    case 6: return f(Entry<6>());
    case 8: return f(Entry<8>());
    default: return f(Entry<0>());
  }
}

// The room the entries of a kind of npe nodes take, an entity each.
size_t entryBytes(int npe, long n) {
  return byNodes(npe, [&](auto e) { return sizeof(e) * (size_t)n; });
}

template <int H>
long renumberTwinsOf(Entry<H>, const KindNodes &k, unsigned char *store, int threads, BitSet &gone,
                     const BitSet *named, std::vector<std::pair<int, int>> *pairs) {
  return renumberTwins<H>(k, store, threads, gone, named, pairs);
}

long renumberTwinsOfKind(const KindNodes &k, unsigned char *store, int threads, BitSet &gone, const BitSet *named,
                         std::vector<std::pair<int, int>> *pairs) {
  return byNodes(k.npe, [&](auto e) { return renumberTwinsOf(e, k, store, threads, gone, named, pairs); });
}

// The rows of a per-entity array (row values a row, entity e at row e, entities 1..n) moved
// down over the entities in gone, in order. Returns how many rows stay.
template <class T>
long dropRows(T *a, size_t row, long n, const BitSet &gone) {
  size_t to = 1, e = 1;
  const size_t end = (size_t)n + 1;
  while (e < end) {
    const size_t stop = gone.next(e, end, true);
    if (a && to != e && stop > e) memmove(&a[to * row], &a[e * row], sizeof(T) * row * (stop - e));
    to += stop - e;
    e = gone.next(stop, end, false);
  }
  return (long)to - 1;
}

// The rows of a list of fields at the entities of one kind moved as the entities go; a field
// over the first entities only loses the rows among them.
void dropFieldRows(zub_solution *head, int dim, long n, const BitSet &gone) {
  for (zub_solution *sol = head; sol; sol = sol->next) {
    const size_t row = (size_t)(sol->nbrNod > 0 ? sol->nbrNod : 1) * (size_t)zubmerge::ComponentsOf(sol->kind, dim);
    const long over = std::min(n, (long)sol->nbrEnt);
    if (over < 1 || row == 0) continue;
    const long kept = dropRows(sol->sol, row, over, gone);
    sol->nbrEnt -= (int)(over - kept);
  }
}

// An array shrunk to what stays (kept as it is when the system cannot shrink it).
template <class T>
void shrink(T *zub_object::*member, zub_object *obj, size_t count) {
  if (!(obj->*member)) return;
  if (T *p = (T *)realloc(obj->*member, sizeof(T) * count)) obj->*member = p;
}

// The new numbers of the edges once those in gone went: an edge that stays, its place among
// those that stay; one that went, minus the place of the edge it is one with (pairs: the edges
// that went among those asked for, with the one each is one with, which stays). Its room is
// taken before the edges are looked at, so that nothing is refused once they are.
class EdgePlaces {
 public:
  EdgePlaces(const BitSet &gone) : gone_(gone), before_(gone.words() + 1, 0) {}
  void count(std::vector<std::pair<int, int>> pairs) {
    pairs_ = std::move(pairs);
    for (size_t w = 0; w < gone_.words(); w++) before_[w + 1] = before_[w] + __builtin_popcountll(gone_.word(w));
    std::sort(pairs_.begin(), pairs_.end());
  }
  int operator()(int e) const {
    if (!gone_((size_t)e)) return e - wentBelow(e);
    const auto p = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(e, 0));
    return -(p->second - wentBelow(p->second));
  }

 private:
  // The edges below e that went.
  int wentBelow(int e) const {
    const size_t w = (size_t)e >> 6;
    return before_[w] + __builtin_popcountll(gone_.word(w) & ((uint64_t(1) << (e & 63)) - 1));
  }
  const BitSet &gone_;
  std::vector<std::pair<int, int>> pairs_;
  std::vector<int> before_;
};

// Room for followMergedEdges over a list of `count` entries, taken before the lists change.
struct ListRoom {
  std::vector<std::pair<int, int>> byEdge;  // (new edge, entry)
  std::vector<char> drop;
  explicit ListRoom(int count) : drop((size_t)count + 1, 0) { byEdge.reserve((size_t)count); }
};

// A list of degree-1 edge numbers (ridges, required edges) once the edges that went are their
// twins: each entry names the place of its edge, and two entries that came to name one edge
// through the merge are one, the first (entries that named one edge before stay as the file had
// them). refs (may be null) follow; a redirected entry takes its new edge's reference.
void followMergedEdges(int *list, int *refs, int *count, const EdgePlaces &place, int nbrEdg, const int *edgRef,
                       ListRoom &room) {
  if (!list) return;
  room.byEdge.clear();
  std::fill(room.drop.begin(), room.drop.begin() + *count + 1, 0);
  for (int r = 1; r <= *count; r++)
    if (list[r] >= 1 && list[r] <= nbrEdg) room.byEdge.push_back({std::abs(place(list[r])), r});
  // Entries for one new edge in the list's order: those that named another old edge than the
  // first go.
  std::sort(room.byEdge.begin(), room.byEdge.end());
  for (size_t a = 0, b; a < room.byEdge.size(); a = b) {
    const int first = list[room.byEdge[a].second];
    for (b = a + 1; b < room.byEdge.size() && room.byEdge[b].first == room.byEdge[a].first; b++)
      room.drop[(size_t)room.byEdge[b].second] = list[room.byEdge[b].second] != first;
  }
  int kept = 0;
  for (int r = 1; r <= *count; r++) {
    if (room.drop[(size_t)r]) continue;
    const int e = list[r];
    kept++;
    if (e < 1 || e > nbrEdg) {  // names no edge: left as it was, for the writer to judge
      list[kept] = e;
      if (refs) refs[kept] = refs[r];
      continue;
    }
    const int at = place(e), now = std::abs(at);
    list[kept] = now;
    if (refs) refs[kept] = at > 0 || !edgRef ? refs[r] : edgRef[now];
  }
  *count = kept;
}

// The edges a list of edge numbers names, in named.
void nameEdges(const int *list, int count, long nbrEdg, BitSet &named) {
  for (int r = 1; list && r <= count; r++)
    if (list[r] >= 1 && list[r] <= nbrEdg) named.set((size_t)list[r]);
}


// Where one thread reads the pairs of a kind whose vertices lie far apart, what each half names
// is marked in the map's own values, on the line the value came in: in bits that are free while
// no vertex is deep and the new numbers stay below 2^28.
constexpr uint32_t kFirstMark = uint32_t(1) << 29, kSecondMark = MergedVertices::kDeepBit;
constexpr uint32_t kMarkedKey = MergedVertices::kKey & ~kFirstMark;

// Entity e's nodes in key, each twice its new number plus 1 where it moved, in the row's
// order; false where a node names no vertex. Mask: the bits of a marked value that are the key.
template <int H, bool Marked, uint32_t Mask = MergedVertices::kKey>
__attribute__((always_inline)) inline bool pairKey(const KindNodes &k, long e, uint32_t *key) {
  const int npe = H > 0 ? H : k.npe;
  const int *r = k.row(e);
  const unsigned formerVer = (unsigned)k.formerVer, nbrNew = (unsigned)k.nbrNew;
  unsigned bad = 0;
  auto node = [&](int q) {
    const unsigned v = (unsigned)r[q];
    const bool in = v - 1u < formerVer;
    const unsigned from = in ? v : 0u;
    uint32_t to, moved;
    if (Marked) {
      const uint32_t w = (uint32_t)k.oldToNew[from];
      to = (w & Mask) >> 1, moved = w & 1;
    } else {
      to = (uint32_t)k.oldToNew[from], moved = (k.merged->code[from] & MergedVertices::kMoved) != 0;
    }
    bad |= !in | (to - 1u >= nbrNew);
    key[q] = to << 1 | moved;
  };
  if constexpr (H > 0)
    unroll<H>(node);
  else
    for (int q = 0; q < npe; q++) node(q);
  return !bad;
}

// An entity's npe keys (as pairKey gives them) in ascending order: its new set and its old one.
template <int H>
inline void sortKeys(uint32_t *key, int npe) {
  if constexpr (H > 0)
    sortKey(*reinterpret_cast<uint32_t(*)[H]>(key));
  else
    std::sort(key, key + npe);
}

// Whether the keys a and c of two entities (as pairKey gives them) name one new set, in the rows'
// order or else sorted (a copy gives its nodes in its original's order: sorting is then
// spared); oldDiffer then nonzero where their old sets differ.
template <int H>
inline bool sameNewSet(uint32_t *a, uint32_t *c, int npe, uint32_t &oldDiffer) {
  uint32_t newDiffer = 0;
  oldDiffer = 0;
  for (int q = 0; q < npe; q++) newDiffer |= (a[q] ^ c[q]) >> 1, oldDiffer |= a[q] ^ c[q];
  if (!newDiffer) return true;
  sortKeys<H>(a, npe);
  sortKeys<H>(c, npe);
  newDiffer = oldDiffer = 0;
  for (int q = 0; q < npe; q++) newDiffer |= (a[q] ^ c[q]) >> 1, oldDiffer |= a[q] ^ c[q];
  return !newDiffer;
}

// Of the pairs pass, on one thread: the pairs whose new sets differ (i of the first half), and
// for the seconds that go among the named, (entity, the one it is one with).
struct PairsFound {
  std::vector<long> differ;
  std::vector<std::pair<int, int>> pairs;
};

// The pairs (i, i + half) of i in b + 1 .. e. The second of a pair goes (in gone, counted in
// goes) where their new sets agree and their old ones differ; a pair whose new sets differ is
// kept in out.differ. False at a node that names no vertex or where more than one pair in 16
// differs (then the kind is no copy). What each half names goes to seenFirst and seenSecond (a
// byte for each key), or, InMap, to the marks of the map, and each row is then written as its
// keys (in the row's order) but that of a second that goes, *done the last pair written.
template <int H, bool Marked, bool InMap>
bool pairChunk(const KindNodes &k, long b, long e, long half, int threads, BitSet &gone, const BitSet *named,
               uint8_t *seenFirst, uint8_t *seenSecond, PairsFound &out, long &goes, long &done) {
  const int npe = H > 0 ? H : k.npe;
  const long most = (e - b) / 16 + 16;
  constexpr uint32_t mask = InMap ? kMarkedKey : MergedVertices::kKey;
  int *map = k.merged->marked;
  long differ = 0;
  uint32_t a[H > 0 ? H : kMaxNodes], c[H > 0 ? H : kMaxNodes], sa[InMap ? (H > 0 ? H : kMaxNodes) : 1],
      sc[InMap ? (H > 0 ? H : kMaxNodes) : 1];
  for (long i = b + 1; i <= e; i++) {
    const long j = i + half;
    if constexpr (InMap && H > 0) {
      // The values of the pairs to come asked for ahead, to be written.
      if (i + 16 <= e) {
        const int *ahead[2] = {k.row(i + 16), k.row(j + 16)};
        for (const int *r : ahead) {
#pragma GCC unroll 8
          for (int q = 0; q < H; q++) __builtin_prefetch(&map[std::min((unsigned)r[q], (unsigned)k.formerVer)], 1);
        }
      }
    }
    if (!pairKey<H, Marked, mask>(k, i, a) || !pairKey<H, Marked, mask>(k, j, c)) return false;
    int *ri = k.row(i), *rj = k.row(j);
    if constexpr (InMap) {
      for (int q = 0; q < npe; q++) {
        map[ri[q]] = (int)((uint32_t)map[ri[q]] | kFirstMark);
        map[rj[q]] = (int)((uint32_t)map[rj[q]] | kSecondMark);
      }
      std::copy(a, a + npe, sa);
      std::copy(c, c + npe, sc);
    } else {
      // (Several threads may store the same byte: each store is whole, relaxed.)
      for (int q = 0; q < npe; q++) {
        __atomic_store_n(&seenFirst[a[q]], 1, __ATOMIC_RELAXED);
        __atomic_store_n(&seenSecond[c[q]], 1, __ATOMIC_RELAXED);
      }
    }
    uint32_t oldDiffer;
    const bool same = __builtin_expect(sameNewSet<H>(a, c, npe, oldDiffer), 1);
    if (!same && ++differ > most) return false;
    if constexpr (InMap) {
      for (int q = 0; q < npe; q++) ri[q] = (int)sa[q];
      if (!same || !oldDiffer)
        for (int q = 0; q < npe; q++) rj[q] = (int)sc[q];
      done = i;
    }
    if (!same) {
      out.differ.push_back(i);
      continue;
    }
    if (!oldDiffer) continue;
    if (threads > 1)
      gone.set((size_t)j);
    else
      gone.testAndSetAlone((size_t)j);
    goes++;
    if (named && (*named)((size_t)j)) out.pairs.push_back({(int)j, (int)i});
  }
  return true;
}

// The rows the pairs pass wrote as their keys given back their old vertices: a key's old vertex
// is the one whose number its new vertex keeps, or the one that moved onto it (movedFrom, found
// here).
void restoreRows(const KindNodes &k, int *movedFrom, const std::vector<long> &done, long chunk, long half,
                 const BitSet &gone) {
  for (long v = 1; v <= k.formerVer; v++) {
    const uint32_t w = (uint32_t)k.oldToNew[v];
    if (w & 1) movedFrom[(w & MergedVertices::kKey) >> 1] = (int)v;
  }
  auto restore = [&](long e) {
    for (int *r = k.row(e), *end = r + k.npe; r < end; r++) {
      const uint32_t key = (uint32_t)*r;
      *r = key & 1 ? movedFrom[key >> 1] : k.newToOld[key >> 1];
    }
  };
  for (size_t c = 0; c < done.size(); c++)
    for (long i = (long)c * chunk + 1; i <= done[c]; i++) {
      restore(i);
      if (!gone((size_t)(i + half))) restore(i + half);
    }
}

// Entity e's keys (as pairKey gives them) in ascending order: its new set and its old one;
// written: its row holds them.
template <int H, bool Marked>
void sortedKeys(const KindNodes &k, long e, uint32_t *key, bool written = false) {
  if (written)
    std::copy(k.row(e), k.row(e) + k.npe, key);
  else
    pairKey<H, Marked>(k, e, key);
  sortKeys<H>(key, k.npe);
}

// The entities whose new sets are those of the pairs that differ, each with its sorted keys,
// and what the rule makes of them. Written: the rows of the pairs hold their keys.
template <int H, bool Marked, bool Written>
class DifferingSets {
 public:
  DifferingSets(const KindNodes &k, long half) : k_(k), half_(half), npe_(k.npe) {}

  // The entities of the pairs that differ, their sets, and the smallest new vertex of each set
  // in smallest.
  void add(const std::vector<long> &differ, BitSet &smallest) {
    uint32_t key[kMaxNodes];
    for (long i : differ)
      for (long e : {i, i + half_}) {
        sortedKeys<H, Marked>(k_, e, key, Written);
        long s = setOf(key);
        const bool fresh = s < 0;
        if (fresh) s = (long)sets_.size();
        member(s, e, key);
        if (!fresh) continue;
        sets_.push_back(members_.size() - 1);
        if (2 * sets_.size() <= table_.size()) {
          place(sets_.size() - 1);
          continue;
        }
        table_.assign(zubmerge::TableSlots(2 * (long)sets_.size()), 0);
        for (size_t t = 0; t < sets_.size(); t++) place(t);
      }
    for (size_t s = 0; s < sets_.size(); s++) smallest.set(setNodes(s)[0] >> 1);
  }
  // The set of the pairs that differ whose new vertices the sorted keys name, or -1.
  long setOf(const uint32_t *sorted) const {
    if (table_.empty()) return -1;
    const size_t mask = table_.size() - 1;
    for (size_t slot = hashOf(sorted) & mask; table_[slot]; slot = (slot + 1) & mask)
      if (sameNew(setNodes(table_[slot] - 1), sorted)) return (long)table_[slot] - 1;
    return -1;
  }
  // An entity i of the first half whose pair agrees, found in set s (sorted: its keys), and its
  // second, whose old set is i's unless it went.
  void addPair(long i, long s, const uint32_t *sorted, const BitSet &gone) {
    member(s, i, sorted);
    const long j = i + half_;
    if (!gone((size_t)j)) {
      member(s, j, sorted);
      return;
    }
    uint32_t key[kMaxNodes];
    sortedKeys<H, Marked>(k_, j, key);
    member(s, j, key);
  }
  // The rule over each set's entities in the file's order: (entity, the one it is one with, or
  // -1 where it stays).
  std::vector<std::pair<int, int>> decide() {
    std::sort(members_.begin(), members_.end(), [](const Member &x, const Member &y) {
      return x.set != y.set ? x.set < y.set : x.entity < y.entity;
    });
    std::vector<std::pair<int, int>> out;
    out.reserve(members_.size());
    std::vector<std::pair<size_t, long>> classes;  // (keys of its first, how many so far)
    std::vector<int> keepers;                      // the entities that stay, by count
    for (size_t a = 0, b; a < members_.size(); a = b) {
      classes.clear();
      keepers.clear();
      for (b = a; b < members_.size() && members_[b].set == members_[a].set; b++) {
        const Member &x = members_[b];
        const uint32_t *mine = &keys_[x.keys];
        size_t c = 0;
        while (c < classes.size() && !std::equal(mine, mine + npe_, &keys_[classes[c].first])) c++;
        if (c == classes.size()) classes.push_back({x.keys, 0});
        const long count = ++classes[c].second;
        if (count > (long)keepers.size()) {
          keepers.push_back(x.entity);
          out.push_back({x.entity, -1});
        } else {
          out.push_back({x.entity, keepers[(size_t)count - 1]});
        }
      }
    }
    return out;
  }

 private:
  struct Member {
    uint32_t set;
    int entity;
    size_t keys;  // where its sorted keys begin in keys_
  };
  void member(long s, long e, const uint32_t *sorted) {
    members_.push_back({(uint32_t)s, (int)e, keys_.size()});
    keys_.insert(keys_.end(), sorted, sorted + npe_);
  }
  const uint32_t *setNodes(size_t s) const { return &keys_[members_[sets_[s]].keys]; }
  bool sameNew(const uint32_t *a, const uint32_t *b) const {
    uint32_t d = 0;
    for (int q = 0; q < npe_; q++) d |= (a[q] ^ b[q]) >> 1;
    return d == 0;
  }
  uint64_t hashOf(const uint32_t *sorted) const {
    uint64_t h = 0;
    for (int q = 0; q < npe_; q++) h = Mix(h + (sorted[q] >> 1) + 0x9e3779b97f4a7c15ULL);
    return h;
  }
  void place(size_t s) {
    const size_t mask = table_.size() - 1;
    size_t slot = hashOf(setNodes(s)) & mask;
    while (table_[slot]) slot = (slot + 1) & mask;
    table_[slot] = (uint32_t)s + 1;
  }

  const KindNodes &k_;
  long half_;
  int npe_;
  std::vector<Member> members_;
  std::vector<uint32_t> keys_;
  std::vector<size_t> sets_;     // the member that first names each set
  std::vector<uint32_t> table_;  // set + 1 by the hash of its new nodes, 0 for an empty slot
};

// renumberHalves past its first pair.
template <int H, bool Marked, bool InMap>
long pairsOfHalves(const KindNodes &k, unsigned char *store, size_t seenBytes, int threads, BitSet &gone,
                   const BitSet *named, std::vector<std::pair<int, int>> *pairs) {
  const long n = k.n, half = n / 2;
  const int npe = H > 0 ? H : k.npe;
  const long chunk = 1 << 14, chunks = (half + chunk - 1) / chunk;
  std::vector<PairsFound> found;
  std::vector<long> done;  // InMap: of each chunk, the last pair written
  try {
    found.resize((size_t)std::max(1, threads));
    if (InMap) done.resize((size_t)chunks);
  } catch (const std::bad_alloc &) {
    return -1;
  }
  for (size_t c = 0; c < done.size(); c++) done[c] = (long)c * chunk;
  uint8_t *seenFirst = store, *seenSecond = store + seenBytes / 2;
  if (!InMap) memset(store, 0, seenBytes);
  std::atomic<bool> failed{false};
  std::atomic<long> went{0};
  ForChunks(half, chunk, threads, [&](long b, long e, long c, int t) {
    if (failed) return;
    long goes = 0, unused = 0;
    try {
      if (!pairChunk<H, Marked, InMap>(k, b, e, half, threads, gone, named, seenFirst, seenSecond, found[(size_t)t],
                                       goes, InMap ? done[(size_t)c] : unused))
        failed = true;
    } catch (const std::bad_alloc &) {
      failed = true;
    }
    went += goes;
  });
  // A new vertex named through both its old vertices in one half (several threads may each have
  // named one) makes the pairs say nothing.
  if (InMap) {
    // The marks of the vertex whose number each new vertex keeps (a byte each, in the store),
    // then each that moved beside them; the marks cleared.
    int *map = k.merged->marked;
    uint8_t *keeper = store, both = 0;
    auto marks = [](uint32_t w) { return (uint8_t)((w >> 29 & 1) | (w >> 30 & 2)); };
    for (long v = 1; v <= k.formerVer; v++) {
      const uint32_t w = (uint32_t)map[v];
      if (!(w & 1)) keeper[(w & kMarkedKey) >> 1] = marks(w);
    }
    for (long v = 1; v <= k.formerVer; v++) {
      const uint32_t w = (uint32_t)map[v];
      if (w & 1) both |= keeper[(w & kMarkedKey) >> 1] & marks(w);
      map[v] = (int)(w & ~(kFirstMark | kSecondMark));
    }
    if (both) failed = true;
  } else if (!failed) {
    uint8_t both = 0;
    for (size_t v = 2; v < seenBytes / 2; v += 2)
      both |= (seenFirst[v] & seenFirst[v + 1]) | (seenSecond[v] & seenSecond[v + 1]);
    failed = both != 0;
  }
  // The pairs that differ: their sets, and the smallest new vertex of each.
  std::vector<long> differ;
  std::unique_ptr<DifferingSets<H, Marked, InMap>> sets;
  std::unique_ptr<BitSet> smallest;
  if (!failed) {
    try {
      for (const PairsFound &f : found) {
        differ.insert(differ.end(), f.differ.begin(), f.differ.end());
        pairs->insert(pairs->end(), f.pairs.begin(), f.pairs.end());
      }
      if (!differ.empty()) {
        std::sort(differ.begin(), differ.end());
        sets.reset(new DifferingSets<H, Marked, InMap>(k, half));
        smallest.reset(new BitSet((size_t)k.nbrNew + 1));
        sets->add(differ, *smallest);
      }
    } catch (const std::bad_alloc &) {
      failed = true;
    }
  }
  if (failed) {
    if (InMap) restoreRows(k, reinterpret_cast<int *>(store), done, chunk, half, gone);
    gone.clear();
    pairs->clear();
    return -1;
  }
  // Every row that may stay renumbered; the entities of the first half whose pairs agree and
  // whose new sets are those of pairs that differ, met on the way.
  struct Met {
    std::vector<std::pair<long, long>> at;  // (entity, set)
    std::vector<uint32_t> keys;             // their sorted keys, one after the other
  };
  std::vector<Met> met((size_t)std::max(1, threads));
  std::atomic<bool> refused{false};
  if (!sets) {
    ForChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
      for (long i = b + 1; i <= e; i++) {
        if (i > half && gone((size_t)i)) continue;
        if (InMap)
          for (int *r = k.row(i), *end = r + npe; r < end; r++) *r = (int)((uint32_t)*r >> 1);
        else
          k.renumber(i);
      }
    });
    return went;
  }
  ForChunks(n, 1 << 16, threads, [&](long b, long e, long, int t) {
    uint32_t key[H > 0 ? H : kMaxNodes];
    for (long i = b + 1; i <= e; i++) {
      if (i > half && gone((size_t)i)) continue;
      int *r = k.row(i);
      if (InMap)
        std::copy(r, r + npe, key);
      else
        pairKey<H, Marked>(k, i, key);
      uint32_t least = key[0];
      for (int q = 0; q < npe; q++) r[q] = (int)(key[q] >> 1), least = std::min(least, key[q]);
      if (i > half || !(*smallest)(least >> 1)) continue;
      sortKeys<H>(key, npe);
      const long s = sets->setOf(key);
      if (s < 0 || std::binary_search(differ.begin(), differ.end(), i)) continue;
      try {
        met[(size_t)t].at.push_back({i, s});
        met[(size_t)t].keys.insert(met[(size_t)t].keys.end(), key, key + npe);
      } catch (const std::bad_alloc &) {
        refused = true;
      }
    }
  });
  // The rule over the entities of those sets; a second that went and stays now is renumbered.
  std::vector<std::pair<int, int>> decided, kept;
  try {
    if (refused) throw std::bad_alloc();
    for (const Met &m : met)
      for (size_t a = 0; a < m.at.size(); a++) sets->addPair(m.at[a].first, m.at[a].second, &m.keys[a * npe], gone);
    decided = sets->decide();
    std::vector<int> ruled;
    for (const auto &d : decided) ruled.push_back(d.first);
    std::sort(ruled.begin(), ruled.end());
    for (const auto &p : *pairs)
      if (!std::binary_search(ruled.begin(), ruled.end(), p.first)) kept.push_back(p);
    for (const auto &d : decided)
      if (d.second >= 0 && named && (*named)((size_t)d.first)) kept.push_back(d);
  } catch (const std::bad_alloc &) {
    // No room to follow the rule: every entity stays.
    ForChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
      for (long i = std::max(b, half) + 1; i <= e; i++)
        if (gone((size_t)i)) k.renumber(i);
    });
    gone.clear();
    pairs->clear();
    return 0;
  }
  pairs->swap(kept);
  long total = went;
  for (const auto &d : decided) {
    const size_t e = (size_t)d.first;
    const bool was = gone(e), goes = d.second >= 0;
    if (was == goes) continue;
    if (goes) {
      gone.set(e);
      total++;
    } else {
      gone.reset(e);
      k.renumber((long)e);
      total--;
    }
  }
  return total;
}

// A kind given twice over, as a mesh followed by a copy of itself gives it: entity i + n / 2
// comes to the vertices of entity i, for nearly every i of the first half. Where, beside that,
// no new vertex is two old vertices of one half (two entities of one half that come to one set
// then named one set before), the entities of a set whose pairs all agree are one former set in
// each half, as many in both, and the rule comes down to pairs: entity i + n / 2 goes where its
// old vertices are others than entity i's (the first of each count is in the first half) and
// stays where they are the same (one former set, whose entities all stay). The sets of the few
// pairs that differ (a copy with some entities moved) are looked for among the pairs that agree
// as the rows are renumbered, and follow the rule entity by entity.
//
// With no deep vertex, an old vertex is its new vertex and whether it moved (a joined vertex is
// the old vertex that kept its number and the one that moved onto it): an entity's nodes as
// twice the new number plus 1 where it moved, in ascending order, say its new set and its old
// one. Returns how many go (in gone, and the pairs of those in named), every row that stays
// renumbered; or -1, nothing changed, where the kind is not given so (an entity naming a vertex
// that does not exist included). It reads the pairs once, gives up within a chunk of pairs
// where the kind is no copy (or after the pass, where a half joins itself), and renumbers the
// rows that stay. Where room runs out once a row changed, every entity stays. store: room for
// storeBytes bytes, 4 for each new vertex or more: the bytes of what each half names, or, where
// one thread marks the map, the marks of the vertices that kept their numbers and the old
// vertices the rows are given back from.
template <int H>
long renumberHalves(const KindNodes &k, unsigned char *store, size_t storeBytes, int threads, BitSet &gone,
                    const BitSet *named, std::vector<std::pair<int, int>> *pairs) {
  const long n = k.n, half = n / 2;
  const MergedVertices &merged = *k.merged;
  const size_t seenBytes = 4 * ((size_t)k.nbrNew + 1);
  if (n < 2 || n % 2 || merged.anyDeep || storeBytes < seenBytes) return -1;
  // Where the vertices lie far apart, a byte for each key and a second read of the map to
  // renumber miss the cache more often than the groups do. There one thread marks what each half
  // names in the map's own values (on the line the value came in) and writes each row as its
  // keys as it reads it, given back where the kind proves no copy; several threads take the
  // groups, and so does a map whose values have no room for the marks.
  const bool inMap = k.scattered(0, half);
  if (inMap && (threads > 1 || !merged.marked || k.nbrNew >= (1 << 28))) return -1;
  // The first pair, before any room is taken: most kinds are not given twice.
  {
    uint32_t a[H > 0 ? H : kMaxNodes], c[H > 0 ? H : kMaxNodes];
    const bool ok = merged.marked ? pairKey<H, true>(k, 1, a) && pairKey<H, true>(k, 1 + half, c)
                                  : pairKey<H, false>(k, 1, a) && pairKey<H, false>(k, 1 + half, c);
    uint32_t oldDiffer;
    if (!ok || !sameNewSet<H>(a, c, k.npe, oldDiffer)) return -1;
  }
  if (inMap) return pairsOfHalves<H, true, true>(k, store, seenBytes, threads, gone, named, pairs);
  return merged.marked ? pairsOfHalves<H, true, false>(k, store, seenBytes, threads, gone, named, pairs)
                       : pairsOfHalves<H, false, false>(k, store, seenBytes, threads, gone, named, pairs);
}

template <int H>
long renumberHalvesOf(Entry<H>, const KindNodes &k, unsigned char *store, size_t storeBytes, int threads,
                      BitSet &gone, const BitSet *named, std::vector<std::pair<int, int>> *pairs) {
  return renumberHalves<H>(k, store, storeBytes, threads, gone, named, pairs);
}

long renumberHalvesOfKind(const KindNodes &k, unsigned char *store, size_t storeBytes, int threads, BitSet &gone,
                          const BitSet *named, std::vector<std::pair<int, int>> *pairs) {
  return byNodes(k.npe, [&](auto e) { return renumberHalvesOf(e, k, store, storeBytes, threads, gone, named, pairs); });
}

// One kind renumbered, and its twins gone. Where there is no room to look for twins (an
// allocation refused), every entity of the kind stays.
void renumberKind(zub_object *obj, const ZubKind *kind, const int *oldToNew, const int *newToOld, int formerVer,
                  int nbrNew, const MergedVertices *merged, unsigned char *store, size_t storeBytes, int threads) {
  const long n = obj->*kind->nbr;
  const int npe = kind->nbrNod;
  const KindNodes k{obj->*kind->idx, (int)n, npe, oldToNew, merged && merged->marked, formerVer, nbrNew, merged,
                    newToOld};
  // The ridges and required edges follow the edges that stay.
  const bool lists = kind->typ == 3 && (obj->ridIdx || obj->reqEdg);
  std::vector<std::pair<int, int>> pairs;
  std::unique_ptr<BitSet> gone, named;
  std::unique_ptr<EdgePlaces> place;
  std::unique_ptr<ListRoom> room;
  bool looked = false;
  long went = 0;
  if (merged && store && n >= 2) {
    try {
      gone.reset(new BitSet((size_t)n + 1));
      if (lists) {
        named.reset(new BitSet((size_t)n + 1));
        nameEdges(obj->ridIdx, obj->nbrRid, n, *named);
        nameEdges(obj->reqEdg, obj->nbrReqEdg, n, *named);
        place.reset(new EdgePlaces(*gone));
        room.reset(new ListRoom(std::max(obj->nbrRid, obj->nbrReqEdg)));
      }
      went = renumberHalvesOfKind(k, store, storeBytes, threads, *gone, named.get(), &pairs);
      if (went < 0) went = renumberTwinsOfKind(k, store, threads, *gone, named.get(), &pairs);
      looked = true;
    } catch (const std::bad_alloc &) {
      went = 0;
    }
  }
  if (!looked)
    ForChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
      for (long i = b + 1; i <= e; i++) k.renumber(i);
    });
  if (went <= 0) return;
  int *idx = obj->*kind->idx;
  const long kept = dropRows(idx, (size_t)npe, n, *gone);
  dropRows(obj->*kind->ref, 1, n, *gone);
  dropFieldRows(obj->*kind->sol, obj->dim, n, *gone);
  if (kind->jac) dropFieldRows(obj->*kind->jac, obj->dim, n, *gone);
  if (kind->val) dropRows(obj->*kind->val, 1, n, *gone);
  obj->*kind->nbr = obj->*kind->max = (int)kept;
  shrink(kind->idx, obj, (size_t)npe * ((size_t)kept + 1));
  shrink(kind->ref, obj, (size_t)kept + 1);
  if (lists) {
    place->count(std::move(pairs));
    followMergedEdges(obj->ridIdx, obj->ridRef, &obj->nbrRid, *place, (int)n, obj->edgRef, *room);
    followMergedEdges(obj->reqEdg, nullptr, &obj->nbrReqEdg, *place, (int)n, obj->edgRef, *room);
  }
}

// The kinds of obj with entities, from the one whose entries take least room to the one whose
// take most, with that room.
std::vector<std::pair<size_t, int>> kindsByRoom(const zub_object *obj) {
  std::vector<std::pair<size_t, int>> kinds;  // (room, type)
  for (int typ : kMergedKinds) {
    const ZubKind *kind = zubKindOf(typ);
    if (obj->*kind->idx && obj->*kind->nbr >= 1) kinds.push_back({entryBytes(kind->nbrNod, obj->*kind->nbr), typ});
  }
  std::stable_sort(kinds.begin(), kinds.end(),
                   [](const std::pair<size_t, int> &a, const std::pair<size_t, int> &b) { return a.first < b.first; });
  return kinds;
}

// The store's bytes: the largest kind's entries, and room for what each half of a kind given
// twice names (4 bytes for each vertex).
size_t storeBytes(const std::vector<std::pair<size_t, int>> &kinds, int nbrVer) {
  return kinds.empty() ? 0 : std::max(kinds.back().first, 4 * ((size_t)std::max(0, nbrVer) + 1));
}

}  // namespace

size_t zubmerge::TwinStoreBytes(const zub_object *obj) { return storeBytes(kindsByRoom(obj), obj->nbrVer); }

void zubmerge::RenumberElements(zub_object *obj, const int *oldToNew, const int *newToOld, int formerVer, int nbrNew,
                                int threads, int *ownMap, unsigned char *given,
                                std::unique_ptr<JoinedVertices> joined) {
  // The kinds from the one whose entries take least room to the one whose take most: each kind
  // that loses twins shrinks before the next is looked at, and one store, the size of the
  // largest kind's entries, serves them all (its huge pages are those a kind's entries fill,
  // written again by the next kind).
  const std::vector<std::pair<size_t, int>> kinds = kindsByRoom(obj);
  const size_t bytes = storeBytes(kinds, formerVer);
  std::unique_ptr<MergedVertices> merged;
  std::unique_ptr<unsigned char[]> own;
  unsigned char *store = given;
  if (bytes > 0 && formerVer >= 1) {
    try {
      if (!store) {
        own.reset(new unsigned char[bytes]);
        zubHugePages(own.get(), bytes);
        store = own.get();
      }
      merged.reset(new MergedVertices(oldToNew, newToOld, formerVer, nbrNew, threads, ownMap, joined.get()));
    } catch (const std::bad_alloc &) {  // no room to look: every entity stays
      merged.reset();
    }
  }
  joined.reset();  // read: its room goes before the kinds are looked at
  for (const auto &k : kinds)
    renumberKind(obj, zubKindOf(k.second), oldToNew, newToOld, formerVer, nbrNew, merged.get(), store, bytes, threads);
  if (merged) merged->unmark(threads);
}
