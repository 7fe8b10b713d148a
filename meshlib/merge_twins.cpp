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
// What it costs. Only an entity with a node that more than one old vertex has become (a joined
// vertex) can be another's twin, and only those are gathered, in one pass, chunk by chunk: a
// chunk's entries (the entity and its sorted new nodes) are sorted in the cache by the top bits
// of the hash of those nodes and kept one after the other in one store, written as far as what
// is gathered. The groups are then matched on several threads, each group's table small enough
// to stay in cache, in the entities' order. The old node lists are read only where two entities
// with the same new set both hold an old vertex that lost its number: two entities whose old
// vertices all kept theirs name the same old set when they name the same new one, and one that
// holds a vertex that lost its number never names the old set of one that holds none.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "meshlib/huge_pages.h"
#include "meshlib/kinds.h"
#include "meshlib/merge_internal.h"
#include "meshlib/meshlib.h"

namespace {

using zubmerge::ForChunks;
using zubmerge::Mix;

// Element kinds renumbered by a merge, degree by degree.
const int kMergedKinds[] = {3,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 18, 16,
                            19, 20, 21, 22, 24, 25, 23, 26, 27, 28, 29, 31, 32, 30};

// The most nodes of an entity (a Q4 hexahedron).
const int kMaxNodes = 125;

// Numbers 0..n, a bit each, set from several threads.
class BitSet {
 public:
  explicit BitSet(size_t n) : words_(n / 64 + 1) {}
  bool operator()(size_t i) const { return words_[i >> 6].load(std::memory_order_relaxed) >> (i & 63) & 1; }
  void set(size_t i) { words_[i >> 6].fetch_or(uint64_t(1) << (i & 63), std::memory_order_relaxed); }
  // The bits of word w that are set in bits set too (one locked update for 64 numbers).
  void setWord(size_t w, uint64_t bits) {
    if (bits) words_[w].fetch_or(bits, std::memory_order_relaxed);
  }
  uint64_t word(size_t w) const { return words_[w].load(std::memory_order_relaxed); }
  size_t words() const { return words_.size(); }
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

// What the merge did to the vertices: `joined`, by new number, the vertices more than one old
// vertex has become; `moved`, by old number, the old vertices whose new vertex keeps the
// number of another (newToOld names another old vertex). Old vertices that kept their numbers
// and their new vertices are one to one.
struct MergedVertices {
  BitSet joined, moved;
  MergedVertices(const int *oldToNew, const int *newToOld, int formerVer, int nbrNew, int threads)
      : joined((size_t)nbrNew + 1), moved((size_t)formerVer + 1) {
    ForChunks(formerVer, 1 << 16, threads, [&](long b, long e, long, int) {
      uint64_t bits = 0;  // of the word of moved that holds v
      for (long v = b + 1; v <= e; v++) {
        const int k = oldToNew[v];
        if (k >= 1 && k <= nbrNew && newToOld[k] != v) {
          bits |= uint64_t(1) << (v & 63);
          joined.set((size_t)k);
        }
        if ((v & 63) == 63 || v == e) moved.setWord((size_t)v >> 6, bits), bits = 0;
      }
    });
  }
};

// The npe ints of a node list in ascending order (the smallest kinds without a branch).
inline void order2(int &a, int &b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  a = lo, b = hi;
}
inline void sortNodes(int *a, int npe) {
  if (npe == 2) return order2(a[0], a[1]);
  if (npe == 3) return order2(a[0], a[1]), order2(a[1], a[2]), order2(a[0], a[1]);
  if (npe == 4)
    return order2(a[0], a[1]), order2(a[2], a[3]), order2(a[0], a[2]), order2(a[1], a[3]), order2(a[1], a[2]);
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

// One kind's node lists, still as they were, and the merge's map.
struct KindNodes {
  const int *idx;
  int n, npe;
  const int *oldToNew;
  int formerVer, nbrNew;
  const MergedVertices *merged;

  const int *row(long e) const { return &idx[(size_t)e * (size_t)npe]; }
  // The new nodes of entity e in key, in its order (nodes: npe, a constant where the caller
  // can); false when one of its nodes names no vertex. *joined: one of them is joined; *moved:
  // one of its old vertices lost its number.
  inline bool newNodes(long e, int nodes, int *key, bool *joined, bool *moved) const {
    const int *r = &idx[(size_t)e * (size_t)nodes];
    bool ok = true, j = false, m = false;
    for (int q = 0; q < nodes; q++) {
      const int v = r[q];
      ok &= (unsigned)v - 1u < (unsigned)formerVer;
      const int k = ok ? oldToNew[v] : 0;
      ok &= (unsigned)k - 1u < (unsigned)nbrNew;
      key[q] = k;
      j |= ok && merged->joined((size_t)k);
      m |= ok && merged->moved((size_t)v);
    }
    *joined = j, *moved = m;
    return ok;
  }
  void sortedNewNodes(long e, int *key) const {
    const int *r = row(e);
    for (int q = 0; q < npe; q++) key[q] = oldToNew[r[q]];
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

// A gathered entity: its number with kMovedBit set when one of its old vertices lost its
// number, and for kinds of H nodes (H > 0) its new nodes in ascending order, whose hash the
// matching computes again; the larger kinds (H = 0) keep the low 32 bits of the hash instead
// and read their nodes again where hashes meet.
template <int H>
struct Entry {
  uint32_t entity;
  int key[H];
};
template <>
struct Entry<0> {
  uint32_t entity;
  uint32_t tag;
};
const uint32_t kMovedBit = 0x80000000u;

// The hash of a new node set: of the sorted nodes for the kinds whose entries hold them (a sum
// of products, whose top bits pick the group and whose high half folded onto the low one gives
// the slot), else one that does not depend on their order (nothing to sort).
template <int H>
inline uint64_t keyHash(const int *key, int npe) {
  if (H == 0) return setHash(key, npe);
  static const uint64_t odd[8] = {0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL, 0x165667b19e3779f9ULL,
                                  0xd6e8feb86659fd93ULL, 0xff51afd7ed558ccdULL, 0xc4ceb9fe1a85ec53ULL,
                                  0x2545f4914f6cdd1dULL, 0x94d049bb133111ebULL};
  uint64_t h = 0;
  for (int j = 0; j < H; j++) h += (uint64_t)(uint32_t)key[j] * odd[j];
  return h ^ h >> 32;
}

template <int H>
inline void setKey(Entry<H> &x, const int *key, uint64_t) {
  for (int j = 0; j < H; j++) x.key[j] = key[j];
}
inline void setKey(Entry<0> &x, const int *, uint64_t h) { x.tag = (uint32_t)h; }
template <int H>
inline uint32_t tagOf(const Entry<H> &x) {
  return (uint32_t)keyHash<H>(x.key, H);
}
inline uint32_t tagOf(const Entry<0> &x) { return x.tag; }
template <int H>
inline bool sameKey(const Entry<H> &a, const Entry<H> &b) {
  bool same = true;
  for (int j = 0; j < H; j++) same &= a.key[j] == b.key[j];
  return same;
}

// Per entry of a group, for the sets met more than once: the sets' former sets (classes) in a
// list from the first entity of the set (its head), and each class's place in the list of the
// entities that stay for the set (the head, then one per count beyond 1).
struct Node {
  int classNext;  // the next class of the set, -1 at its end
  int cur;        // of a class: the entity that stays for its last member
  int rankNext;   // of an entity that stays: the next that stays for the set, -1 at its end
  int tail;       // of a head: the last entity that stays for its set
};

// The entities of one kind that go, each in `gone`, and for those in named (when given) the
// pairs (entity, the one it is one with) in *pairs. store: room for an entry of every entity
// of the kind. Returns how many go; throws std::bad_alloc when it has no room to look (gone
// then means nothing).
//
// The entities are gathered once, chunk by chunk: a chunk's entries are sorted by group in the
// cache and kept one piece after the other in the store; a group is then its pieces in the
// chunks, in the entities' order.
template <int H>
long findTwins(const KindNodes &k, unsigned char *store, int threads, BitSet &gone, const BitSet *named,
               std::vector<std::pair<int, int>> *pairs) {
  // Chunks of 8192 entities: their entries and the groups' cuts in them take little room on
  // each thread, and a cut fits in 16 bits.
  constexpr long chunk = 1 << 13;
  const long n = k.n, chunks = (n + chunk - 1) / chunk;
  const int npe = H > 0 ? H : k.npe;
  // Groups of some 4096 entries when every entity is gathered (a group's entries, table and
  // records stay in the cache of its thread), 64 to 1024 of them.
  int bits = 6;
  while (bits < 10 && (n >> bits) > 4096) bits++;
  const long groups = 1L << bits;
  const size_t stride = (size_t)groups + 1;
  // The chunks' pieces one after the other in the store, as far as they gather.
  Entry<H> *region = reinterpret_cast<Entry<H> *>(store);
  std::atomic<long> filled{0};
  std::vector<Entry<H> *> pieces((size_t)chunks, nullptr);
  std::vector<uint16_t> at((size_t)chunks * stride, 0);  // group g of chunk c: [at[c][g], at[c][g + 1])
  struct Scratch {
    std::vector<Entry<H>> entries;  // a chunk's, then a group's
    std::vector<uint16_t> group;
    std::vector<uint32_t> table;  // entry + 1 of the head of each set met, 0 for an empty slot
    std::vector<Node> node;
    std::vector<int> headOf, movers, need;
    std::vector<uint64_t> oldHash;
    std::vector<char> goes;  // per entry of a group: it goes
    std::vector<std::pair<int, int>> pairs;
    long gone = 0;
  };
  std::vector<Scratch> scratch((size_t)std::max(1, threads));
  std::atomic<bool> refused{false};  // an allocation of a worker refused
  ForChunks(n, chunk, threads, [&](long b, long e, long c, int t) {
    if (refused) return;
    Scratch &s = scratch[(size_t)t];
    uint16_t *cut = &at[(size_t)c * stride];
    try {
      s.entries.resize((size_t)chunk);
      s.group.resize((size_t)chunk);
      s.table.reserve((size_t)groups);
    } catch (const std::bad_alloc &) {
      refused = true;
      return;
    }
    long m = 0;
    int key[kMaxNodes];
    for (long i = b + 1; i <= e; i++) {
      bool joined, moved;
      if (!k.newNodes(i, npe, key, &joined, &moved) || !joined) continue;
      if (H > 0) sortNodes(key, H);
      const uint64_t h = keyHash<H>(key, npe);
      Entry<H> &x = s.entries[(size_t)m];
      x.entity = (uint32_t)i | (moved ? kMovedBit : 0);
      setKey(x, key, h);
      s.group[(size_t)m++] = (uint16_t)(h >> (64 - bits));
      cut[(h >> (64 - bits)) + 1]++;
    }
    if (m == 0) return;
    for (long g = 0; g < groups; g++) cut[g + 1] += cut[g];
    Entry<H> *piece = &region[(size_t)filled.fetch_add(m)];
    pieces[(size_t)c] = piece;
    std::vector<uint32_t> &next = s.table;  // the cursors of the groups, for now
    next.assign(cut, cut + groups);
    for (long i = 0; i < m; i++) piece[next[s.group[(size_t)i]]++] = s.entries[(size_t)i];
  });
  if (refused) throw std::bad_alloc();
  ForChunks(groups, 1, threads, [&](long g, long, long, int t) {
    if (refused) return;
    Scratch &s = scratch[(size_t)t];
    long count = 0;
    for (long c = 0; c < chunks; c++) count += at[(size_t)c * stride + g + 1] - at[(size_t)c * stride + g];
    if (count < 2) {  // nothing goes: a lone entry's mark, read as "it goes" below, is cleared
      for (long c = 0; count == 1 && c < chunks; c++)
        if (at[(size_t)c * stride + g + 1] > at[(size_t)c * stride + g])
          pieces[(size_t)c][at[(size_t)c * stride + g]].entity &= ~kMovedBit;
      return;
    }
    size_t size = 16;
    while (size < 2 * (size_t)count) size *= 2;
    try {
      s.entries.resize((size_t)count);
      s.table.assign(size, 0);
      if (s.node.size() < (size_t)count) s.node.resize((size_t)count), s.oldHash.resize((size_t)count);
      s.headOf.resize((size_t)count);
      s.movers.assign((size_t)count, 0);
      s.goes.assign((size_t)count, 0);
      s.need.reserve((size_t)count);
    } catch (const std::bad_alloc &) {
      refused = true;
      return;
    }
    Entry<H> *E = s.entries.data();
    for (long c = 0, to = 0; c < chunks; c++) {
      const uint16_t *cut = &at[(size_t)c * stride];
      // The pieces lie far apart: the reads of those to come are asked for ahead.
      if (c + 4 < chunks) {
        const uint16_t *ahead = &at[(size_t)(c + 4) * stride];
        if (pieces[(size_t)c + 4]) __builtin_prefetch(&pieces[(size_t)c + 4][ahead[g]]);
      }
      for (const Entry<H> *x = &pieces[(size_t)c][cut[g]], *end = &pieces[(size_t)c][cut[g + 1]]; x < end; x++)
        E[to++] = *x;
    }
    auto entity = [&](long i) { return (long)(E[i].entity & ~kMovedBit); };
    auto moved = [&](long i) { return (E[i].entity & kMovedBit) != 0; };
    // The set of each entry: the entry met first with its new nodes (its head), -1 for a head;
    // and the entries with a moved vertex each set holds (counted at its head).
    int mine[kMaxNodes], theirs[kMaxNodes];
    for (long i = 0; i < count; i++) {
      const Entry<H> &x = E[i];
      size_t slot = tagOf(x) & (size - 1);
      long head = -1;
      bool known = false;
      for (; s.table[slot]; slot = (slot + 1) & (size - 1)) {
        const long j = (long)s.table[slot] - 1;
        bool same;
        if constexpr (H > 0) {
          same = sameKey(x, E[j]);
        } else {
          if (E[j].tag != x.tag) continue;
          if (!known) k.sortedNewNodes(entity(i), mine), known = true;
          k.sortedNewNodes(entity(j), theirs);
          same = std::equal(mine, mine + npe, theirs);
        }
        if (same) {
          head = j;
          break;
        }
      }
      if (head < 0) s.table[slot] = (uint32_t)(i + 1);
      s.headOf[(size_t)i] = (int)head;
      s.movers[(size_t)(head < 0 ? i : head)] += moved(i);
    }
    // The hashes of the old nodes where two entries of a set hold moved vertices, the rows
    // asked for ahead (they lie far apart in the node lists).
    s.need.clear();
    for (long i = 0; i < count; i++) {
      const int h = s.headOf[(size_t)i] < 0 ? (int)i : s.headOf[(size_t)i];
      if (moved(i) && s.movers[(size_t)h] >= 2) s.need.push_back((int)i);
    }
    for (size_t q = 0; q < s.need.size(); q++) {
      if (q + 8 < s.need.size()) __builtin_prefetch(k.row(entity(s.need[q + 8])));
      s.oldHash[(size_t)s.need[q]] = setHash(k.row(entity(s.need[q])), npe);
    }
    for (long i = 0; i < count; i++) {
      const long head = s.headOf[(size_t)i];
      if (head < 0) continue;  // the first of its set stays
      Node &nh = s.node[(size_t)head];
      if (s.movers[(size_t)head] >= 0) {  // met again: the head's record starts
        s.movers[(size_t)head] = -1;
        nh = Node{-1, (int)head, -1, (int)head};
      }
      Node &nx = s.node[(size_t)i];
      // The class of x among those of the set: old vertices that all kept their numbers name
      // one old set; otherwise the old nodes say, their hashes first.
      long cls = -1;
      for (long c = head; c >= 0; c = s.node[(size_t)c].classNext) {
        if (moved(c) != moved(i)) continue;
        if (!moved(i) || (s.oldHash[(size_t)c] == s.oldHash[(size_t)i] && k.sameOldSet(entity(c), entity(i)))) {
          cls = c;
          break;
        }
      }
      long stays = -1;  // the entity x is one with, -1 when x stays
      if (cls < 0) {    // the first of another former set: one with the head
        nx = Node{nh.classNext, (int)head, -1, -1};
        nh.classNext = (int)i;
        stays = head;
      } else {
        Node &nc = s.node[(size_t)cls];
        const int next = s.node[(size_t)nc.cur].rankNext;
        if (next >= 0) {
          nc.cur = next;
          stays = next;
        } else {  // more of this former set than of any before: x stays too
          s.node[(size_t)nh.tail].rankNext = (int)i;
          nh.tail = (int)i;
          nx.rankNext = -1;
          nc.cur = (int)i;
        }
      }
      if (stays < 0) continue;
      s.goes[(size_t)i] = 1;
      s.gone++;
      if (named && (*named)((size_t)entity(i))) {
        try {
          s.pairs.push_back({(int)entity(i), (int)entity(stays)});
        } catch (const std::bad_alloc &) {
          refused = true;
          return;
        }
      }
    }
    // What goes, told to the pieces (where kMovedBit now says it goes): each chunk then sets its
    // own entities in `gone`.
    for (long c = 0, from = 0; c < chunks; c++) {
      const uint16_t *cut = &at[(size_t)c * stride];
      for (Entry<H> *x = &pieces[(size_t)c][cut[g]], *end = &pieces[(size_t)c][cut[g + 1]]; x < end; x++)
        x->entity = (x->entity & ~kMovedBit) | (s.goes[(size_t)from++] ? kMovedBit : 0);
    }
  });
  if (refused) throw std::bad_alloc();
  ForChunks(chunks, 1, threads, [&](long c, long, long, int) {
    // The chunk's entities c chunk + 1 .. (c + 1) chunk, gathered in the cache a word at a time.
    uint64_t bits[chunk / 64 + 2] = {};
    const size_t first = (size_t)(c * chunk + 1) >> 6;
    const Entry<H> *piece = pieces[(size_t)c];
    for (uint32_t i = 0, m = at[(size_t)c * stride + (size_t)groups]; i < m; i++)
      if (piece[i].entity & kMovedBit) {
        const size_t e = piece[i].entity & ~kMovedBit;
        bits[(e >> 6) - first] |= uint64_t(1) << (e & 63);
      }
    for (size_t w = 0; w < chunk / 64 + 2 && first + w < gone.words(); w++) gone.setWord(first + w, bits[w]);
  });
  long total = 0;
  for (Scratch &s : scratch) {
    total += s.gone;
    pairs->insert(pairs->end(), s.pairs.begin(), s.pairs.end());
  }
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
long findTwinsOf(Entry<H>, const KindNodes &k, unsigned char *store, int threads, BitSet &gone, const BitSet *named,
                 std::vector<std::pair<int, int>> *pairs) {
  return findTwins<H>(k, store, threads, gone, named, pairs);
}

long findTwinsOfKind(const KindNodes &k, unsigned char *store, int threads, BitSet &gone, const BitSet *named,
                     std::vector<std::pair<int, int>> *pairs) {
  return byNodes(k.npe, [&](auto e) { return findTwinsOf(e, k, store, threads, gone, named, pairs); });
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
// that went among those asked for, with the one each is one with, which stays).
class EdgePlaces {
 public:
  EdgePlaces(const BitSet &gone, std::vector<std::pair<int, int>> pairs) : gone_(gone), pairs_(std::move(pairs)) {
    before_.assign(gone.words() + 1, 0);
    for (size_t w = 0; w < gone.words(); w++) before_[w + 1] = before_[w] + __builtin_popcountll(gone.word(w));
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

// One kind renumbered, and its twins gone. Where there is no room to look for twins (an
// allocation refused), every entity of the kind stays.
void renumberKind(zub_object *obj, const ZubKind *kind, const int *oldToNew, int formerVer, int nbrNew,
                  const MergedVertices *merged, unsigned char *store, int threads) {
  const long n = obj->*kind->nbr;
  const int npe = kind->nbrNod;
  int *idx = obj->*kind->idx;
  // The ridges and required edges follow the edges that stay.
  const bool lists = kind->typ == 3 && (obj->ridIdx || obj->reqEdg);
  std::vector<std::pair<int, int>> pairs;
  std::unique_ptr<BitSet> gone, named;
  std::unique_ptr<EdgePlaces> place;
  std::unique_ptr<ListRoom> room;
  long went = 0;
  if (merged && store && n >= 2) {
    try {
      gone.reset(new BitSet((size_t)n + 1));
      if (lists) {
        named.reset(new BitSet((size_t)n + 1));
        nameEdges(obj->ridIdx, obj->nbrRid, n, *named);
        nameEdges(obj->reqEdg, obj->nbrReqEdg, n, *named);
      }
      const KindNodes k{idx, (int)n, npe, oldToNew, formerVer, nbrNew, merged};
      went = findTwinsOfKind(k, store, threads, *gone, named.get(), &pairs);
      if (went > 0 && lists) {
        place.reset(new EdgePlaces(*gone, std::move(pairs)));
        room.reset(new ListRoom(std::max(obj->nbrRid, obj->nbrReqEdg)));
      }
    } catch (const std::bad_alloc &) {
      went = 0;
    }
  }
  // The rows of the entities that stay, run by run (a node that names no vertex becomes 0, which
  // names none either).
  ForChunks(n, 1 << 16, threads, [&](long b, long e, long, int) {
    for (size_t i = (size_t)b + 1, end = (size_t)e + 1; i < end;) {
      const size_t stop = went > 0 ? gone->next(i, end, true) : end;
      int *r = &idx[i * (size_t)npe], *last = &idx[stop * (size_t)npe];
      for (; r < last; r++) *r = (unsigned)*r - 1u < (unsigned)formerVer ? oldToNew[*r] : 0;
      i = went > 0 ? gone->next(stop, end, false) : end;
    }
  });
  if (went <= 0) return;
  const long kept = dropRows(idx, (size_t)npe, n, *gone);
  dropRows(obj->*kind->ref, 1, n, *gone);
  dropFieldRows(obj->*kind->sol, obj->dim, n, *gone);
  if (kind->jac) dropFieldRows(obj->*kind->jac, obj->dim, n, *gone);
  if (kind->val) dropRows(obj->*kind->val, 1, n, *gone);
  obj->*kind->nbr = obj->*kind->max = (int)kept;
  shrink(kind->idx, obj, (size_t)npe * ((size_t)kept + 1));
  shrink(kind->ref, obj, (size_t)kept + 1);
  if (lists) {
    followMergedEdges(obj->ridIdx, obj->ridRef, &obj->nbrRid, *place, (int)n, obj->edgRef, *room);
    followMergedEdges(obj->reqEdg, nullptr, &obj->nbrReqEdg, *place, (int)n, obj->edgRef, *room);
  }
}

}  // namespace

void zubmerge::RenumberElements(zub_object *obj, const int *oldToNew, const int *newToOld, int formerVer, int nbrNew,
                                int threads) {
  // The kinds from the one whose entries take least room to the one whose take most: each kind
  // that loses twins shrinks before the next is looked at, and one store, the size of the
  // largest kind's entries, serves them all (its huge pages are those a kind's entries fill,
  // written again by the next kind).
  std::vector<std::pair<size_t, int>> kinds;  // (room, type)
  for (int typ : kMergedKinds) {
    const ZubKind *kind = zubKindOf(typ);
    if (obj->*kind->idx && obj->*kind->nbr >= 1) kinds.push_back({entryBytes(kind->nbrNod, obj->*kind->nbr), typ});
  }
  std::stable_sort(kinds.begin(), kinds.end(),
                   [](const std::pair<size_t, int> &a, const std::pair<size_t, int> &b) { return a.first < b.first; });
  const size_t bytes = kinds.empty() ? 0 : kinds.back().first;
  std::unique_ptr<MergedVertices> merged;
  std::unique_ptr<unsigned char[]> store;
  if (bytes > 0) {
    try {
      merged.reset(new MergedVertices(oldToNew, newToOld, formerVer, nbrNew, threads));
      store.reset(new unsigned char[bytes]);
      zubHugePages(store.get(), bytes);
    } catch (const std::bad_alloc &) {  // no room to look: every entity stays
      merged.reset();
    }
  }
  for (const auto &k : kinds)
    renumberKind(obj, zubKindOf(k.second), oldToNew, formerVer, nbrNew, merged.get(), store.get(), threads);
}
