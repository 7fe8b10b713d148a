// Int tuples, list parsers and the hybrid hash table.
//
// The bucket of a key and the order of nodes inside a bucket are observable: callers walk the
// buckets to enumerate entries, and surfaces extracted that way are written to files in that
// order. The hash and the push-at-head insertion below must stay as they are.
#include "meshlib/meshlib.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/support.h"

// ---- tuples ----

namespace {

template <class Tuple>
Tuple *newChunk() {
  Tuple *t = static_cast<Tuple *>(malloc(sizeof(Tuple)));
  if (t) t->count = 0, t->next = nullptr;
  return t;
}

template <class Tuple, class Value>
Tuple *addValue(Value value, Tuple *head) {
  if (!head || head->count >= 1024) {
    Tuple *chunk = newChunk<Tuple>();
    if (!chunk) return head;
    chunk->next = head;
    head = chunk;
  }
  head->items[head->count++] = value;
  return head;
}

template <class Tuple>
int sizeOf(const Tuple *head) {
  int n = 0;
  for (; head; head = head->next) n += head->count;
  return n;
}

template <class Tuple, class Value>
Value *flatten(const Tuple *head, int *count) {
  const int n = sizeOf(head);
  if (count) *count = n;
  if (n == 0) return nullptr;
  Value *out = static_cast<Value *>(malloc(sizeof(Value) * size_t(n)));
  if (!out) {
    if (count) *count = 0;
    return nullptr;
  }
  // Chunks run newest first: fill from the end so the array reads in insertion order.
  int at = n;
  for (; head; head = head->next)
    for (int i = head->count - 1; i >= 0; i--) out[--at] = head->items[i];
  return out;
}

template <class Tuple>
Tuple *freeChain(Tuple *head) {
  while (head) {
    Tuple *next = head->next;
    free(head);
    head = next;
  }
  return nullptr;
}

}  // namespace

uti_Tuple *uti_NewTuple(void) { return newChunk<uti_Tuple>(); }
uti_Tuple *uti_AddTuple(int value, uti_Tuple *head) { return addValue(value, head); }
int uti_GetTupleSize(const uti_Tuple *head) { return sizeOf(head); }
int *uti_GetTupleArray(const uti_Tuple *head, int *count) { return flatten<uti_Tuple, int>(head, count); }
uti_Tuple *uti_FreeTuple(uti_Tuple *head) { return freeChain(head); }

uti_RealTuple *uti_NewRealTuple(void) { return newChunk<uti_RealTuple>(); }
uti_RealTuple *uti_AddRealTuple(double value, uti_RealTuple *head) { return addValue(value, head); }
int uti_GetRealTupleSize(const uti_RealTuple *head) { return sizeOf(head); }
double *uti_GetRealTupleArray(const uti_RealTuple *head, int *count) {
  return flatten<uti_RealTuple, double>(head, count);
}
uti_RealTuple *uti_FreeRealTuple(uti_RealTuple *head) { return freeChain(head); }

void uti_PrintRealTuple(const uti_RealTuple *head) {
  for (; head; head = head->next)
    for (int i = 0; i < head->count; i++) printf(" %lg ", head->items[i]);
  printf("\n");
}

// ---- parsers ----

char *mystrsep(char **cursor, const char *delimiters) {
  if (!cursor || !*cursor) return nullptr;
  char *token = *cursor;
  char *at = strpbrk(token, delimiters);
  if (at) {
    *at = '\0';
    *cursor = at + 1;
  } else {
    *cursor = nullptr;
  }
  return token;
}

namespace {

// The piece [text, stop) as a C string: a copy ending where the piece does, on the stack for
// the pieces people write.
struct PieceText {
  PieceText(const char *text, const char *stop) {
    const size_t n = (size_t)(stop - text);
    if (n < sizeof small) {
      memcpy(small, text, n);
      small[n] = '\0';
    } else {
      large.assign(text, n);
      word = large.c_str();
    }
  }
  PieceText(const PieceText &) = delete;
  PieceText &operator=(const PieceText &) = delete;
  char small[64];
  std::string large;
  const char *word = small;
};

// strtol, clamped to the int range (a list entry beyond it cannot name anything anyway), on the
// piece [text, stop): the digits it reads stop at the piece's end.
int readInt(const char *text, const char *stop, const char **end) {
  const PieceText piece(text, stop);
  char *after = nullptr;
  long v = strtol(piece.word, &after, 10);
  *end = text + (after - piece.word);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  return int(v);
}

// The text [text, stop) as the grammar reads an integer: the whole of it one whole number by the
// reader of every whole number people write (zub_ReadWholeInt: "7", "+7", "2.0", "1e3"),
// within the int range.
bool writtenInteger(const char *text, const char *stop, int *value) {
  return zub_ReadWholeInt(PieceText(text, stop).word, value) == 1;
}

}  // namespace

bool uti_NextListPiece(const char *text, size_t *at, uti_ListPiece *piece) {
  if (!text || !at || !piece) return false;
  // *at never passes the end: the text is read up to its NUL, never measured (a list of
  // millions of numbers is read in one pass).
  size_t begin = *at;
  // A comma with no piece since the list's start or the comma before it, or with none after it
  // up to the end, closes an empty place: a piece of no character, which the grammar cannot
  // read (a number was meant there and none is written).
  bool pieceBefore = begin > 0 && text[begin - 1] != ' ' && text[begin - 1] != ',';
  bool openComma = false;
  for (; text[begin] == ' ' || text[begin] == ','; begin++) {
    if (text[begin] != ',') continue;
    if (!pieceBefore) {
      *piece = uti_ListPiece{0, 0, begin, 0, false};
      *at = begin + 1;
      return true;
    }
    pieceBefore = false;
    openComma = true;
  }
  if (!text[begin]) {
    *at = begin;
    if (!openComma) return false;
    *piece = uti_ListPiece{0, 0, begin, 0, false};
    return true;
  }
  size_t stop = begin;
  while (text[stop] && text[stop] != ' ' && text[stop] != ',') stop++;
  *at = stop;
  const char *p = text + begin, *q = text + stop;
  piece->start = begin;
  piece->length = stop - begin;
  // What the grammar reads: one whole number, or two joined by a mark that is no letter, digit
  // or point (a piece such as 1.5 or 0x10 is one number that is no integer, not a range). The
  // mark is the first such character after the first one that is not the sign of an exponent:
  // any before it would leave no number in front of it.
  int first = 0, last = 0;
  piece->exact = writtenInteger(p, q, &first);
  last = first;
  if (!piece->exact) {
    const char *m = p + 1;
    for (; m < q; m++) {
      const unsigned char c = (unsigned char)*m;
      const bool exponentSign = (c == '+' || c == '-') && (m[-1] == 'e' || m[-1] == 'E');
      if (c < 128 && std::ispunct(c) && c != '.' && !exponentSign) break;
    }
    piece->exact = m + 1 < q && writtenInteger(p, m, &first) && writtenInteger(m + 1, q, &last);
  }
  if (piece->exact) {
    piece->first = first;
    piece->last = last;
    return true;
  }
  // Otherwise what the permissive parser reads (strtol skips leading white space and takes what
  // it can), for a caller that takes what it can.
  const char *end = nullptr;
  piece->first = piece->last = readInt(p, q, &end);
  if (end < q) piece->last = readInt(end + 1, q, &end);
  return true;
}

int *uti_String2Array(const char *text, int *count) {
  if (count) *count = 0;
  if (!text || !*text) return nullptr;
  uti_Tuple *list = nullptr;
  long long total = 0;
  bool refused = false;
  size_t at = 0;
  for (uti_ListPiece piece; uti_NextListPiece(text, &at, &piece);) {
    const int first = piece.first, last = piece.last;
    if (piece.length == 0 || last < first) continue;  // an empty place gives nothing
    // A range such as 1-2000000000 would take gigabytes: refuse the whole list instead.
    total += (long long)last - first + 1;
    if (total > UTI_MAX_LIST_VALUES) {
      fprintf(stderr, "uti_String2Array: the list \"%s\" holds more than %d values, ignored\n",
              text, int(UTI_MAX_LIST_VALUES));
      refused = true;
      break;
    }
    for (long long v = first; v <= last; v++) list = uti_AddTuple(int(v), list);
  }
  int *out = refused ? nullptr : uti_GetTupleArray(list, count);
  uti_FreeTuple(list);
  return out;
}

double *uti_String2RealArray(const char *text, int *count) {
  if (count) *count = 0;
  if (!text || !*text) return nullptr;
  char *copy = strdup(text);
  if (!copy) return nullptr;
  uti_RealTuple *list = nullptr;
  char *cursor = copy;
  while (char *token = mystrsep(&cursor, " ,")) {
    if (!*token) continue;
    list = uti_AddRealTuple(strtod(token, nullptr), list);
  }
  double *out = uti_GetRealTupleArray(list, count);
  uti_FreeRealTuple(list);
  free(copy);
  return out;
}

// ---- hybrid hash table ----

namespace {

const int kPoolStep = 100000;

// 4*k[0] + k[1] + ... + k[len-1], wrapping in 32 bits (done unsigned to stay defined).
unsigned hashIntKey(int len, const int *k) {
  unsigned h = 4u * unsigned(k[0]);
  for (int i = 1; i < len; i++) h += unsigned(k[i]);
  return h;
}

bool sameIntKey(const uti_HybridHashNode *node, int len, int offset, const int *key) {
  if (node->matchLen != len) return false;
  // A node whose stored block does not reach the compared ints cannot match (and is not read).
  if (int(node->storedLen) < offset + len) return false;
  for (int i = 0; i < len; i++)
    if (node->key[offset + i] != key[i]) return false;
  return true;
}

bool tagPasses(signed char filter, const uti_HybridHashNode *node) {
  return filter <= 0 || node->tag == filter;
}

bool newNodePool(uti_HybridHashTable *t, int c) {
  uti_HashNodePool *pool = static_cast<uti_HashNodePool *>(malloc(sizeof(uti_HashNodePool)));
  if (!pool) return false;
  pool->nodes = static_cast<uti_HybridHashNode *>(calloc(size_t(c) + 1, sizeof(uti_HybridHashNode)));
  if (!pool->nodes) {
    free(pool);
    return false;
  }
  for (int i = 0; i < c; i++) pool->nodes[i].next = &pool->nodes[i + 1];
  pool->nodes[c].next = nullptr;
  pool->next = t->nodePools;
  t->nodePools = pool;
  t->freeNodes = pool->nodes;
  t->nbrNodePools++;
  return true;
}

bool newKeyPool(uti_HybridHashTable *t, int c) {
  uti_HashKeyPool *pool = static_cast<uti_HashKeyPool *>(malloc(sizeof(uti_HashKeyPool)));
  if (!pool) return false;
  pool->keys = static_cast<int *>(malloc(sizeof(int) * (size_t(c) + 1)));
  if (!pool->keys) {
    free(pool);
    return false;
  }
  pool->nbrUsed = 0;
  pool->nbrFree = c;
  pool->next = t->keyPools;
  t->keyPools = pool;
  return true;
}

void fullTable(int calls) {
  fprintf(stderr, "  ## HASHTABLE FATAL ERROR: FULL HASH TABLE NCALL %d SIZE %d \n", calls,
          calls * kPoolStep);
}

// Inserts block[0..storedLen-1] keyed by block[offset..offset+len-1].
uti_HybridHashNode *insert(uti_HybridHashTable *t, signed char tag, int storedLen, int len,
                           int offset, const int *block) {
  const unsigned bucket = hashIntKey(len, block + offset) & unsigned(t->size - 1);
  if (!t->freeNodes) {
    // Doubling counters make the pools grow geometrically: 200,000, 400,000, ...
    if (t->nodeCalls > INT_MAX / 2 / kPoolStep) {
      fullTable(t->nodeCalls);
      return nullptr;
    }
    t->nodeCalls *= 2;
    if (!newNodePool(t, t->nodeCalls * kPoolStep)) {
      fullTable(t->nodeCalls);
      return nullptr;
    }
  }
  // A node of the free list keeps the key block of its removed entry: reused when it is large
  // enough, so that a table of toggled keys touches no fresh memory for them.
  uti_HybridHashNode *node = t->freeNodes;
  const bool reuse = node->key && int(node->storedLen) >= storedLen;
  if (!reuse && t->keyPools->nbrFree < storedLen) {
    if (t->keyCalls > INT_MAX / 2 / kPoolStep) {
      fullTable(t->keyCalls);
      return nullptr;
    }
    t->keyCalls *= 2;
    if (!newKeyPool(t, t->keyCalls * kPoolStep)) {
      fullTable(t->keyCalls);
      return nullptr;
    }
  }
  t->freeNodes = node->next;
  node->tag = tag;
  node->matchLen = static_cast<signed char>(len);
  node->storedLen = static_cast<unsigned char>(storedLen);
  if (!reuse) {
    uti_HashKeyPool *pool = t->keyPools;
    node->key = pool->keys + pool->nbrUsed;
    pool->nbrUsed += storedLen;
    pool->nbrFree -= storedLen;
  }
  memmove(node->key, block, sizeof(int) * size_t(storedLen));
  node->tuple = nullptr;
  node->next = t->buckets[bucket];
  t->buckets[bucket] = node;
  t->nbrObjects++;
  return node;
}

// Finds the newest matching node; *prevOut receives its predecessor in the bucket.
uti_HybridHashNode *lookup(const uti_HybridHashTable *t, signed char tag, int len, int offset,
                           const int *wanted, uti_HybridHashNode **prevOut, unsigned *bucketOut) {
  const unsigned bucket = hashIntKey(len, wanted) & unsigned(t->size - 1);
  uti_HybridHashNode *prev = nullptr;
  for (uti_HybridHashNode *n = t->buckets[bucket]; n; prev = n, n = n->next)
    if (tagPasses(tag, n) && sameIntKey(n, len, offset, wanted)) {
      if (prevOut) *prevOut = prev;
      if (bucketOut) *bucketOut = bucket;
      return n;
    }
  return nullptr;
}

void unlinkNode(uti_HybridHashTable *t, unsigned bucket, uti_HybridHashNode *prev,
                uti_HybridHashNode *node) {
  node->tuple = uti_FreeTuple(node->tuple);
  t->nbrObjects--;
  if (prev)
    prev->next = node->next;
  else
    t->buckets[bucket] = node->next;
  node->next = t->freeNodes;
  t->freeNodes = node;
}

}  // namespace

uti_HybridHashTable *uti_NewHybridHashTable(int n, int chunk) {
  if (n <= 0) return nullptr;
  int size = 1;
  while (size <= n / 2) size *= 2;  // the largest power of two not above n
  if (chunk <= 0) chunk = 1000;
  uti_HybridHashTable *t = static_cast<uti_HybridHashTable *>(calloc(1, sizeof(uti_HybridHashTable)));
  if (!t) return nullptr;
  t->size = size;
  t->keyCalls = 1;
  t->nodeCalls = 1;
  t->buckets = static_cast<uti_HybridHashNode **>(calloc(size_t(size), sizeof(uti_HybridHashNode *)));
  if (!t->buckets || !newNodePool(t, chunk) || !newKeyPool(t, chunk)) return uti_FreeHybridHashTable(t);
  return t;
}

uti_HybridHashTable *uti_FreeHybridHashTable(uti_HybridHashTable *t) {
  if (!t) return nullptr;
  if (t->buckets)
    for (int b = 0; b < t->size; b++)
      for (uti_HybridHashNode *n = t->buckets[b]; n; n = n->next) n->tuple = uti_FreeTuple(n->tuple);
  while (uti_HashNodePool *p = t->nodePools) {
    t->nodePools = p->next;
    free(p->nodes);
    free(p);
  }
  while (uti_HashKeyPool *p = t->keyPools) {
    t->keyPools = p->next;
    free(p->keys);
    free(p);
  }
  free(t->buckets);
  free(t);
  return nullptr;
}

uti_HybridHashNode *uti_AddHybridHashTab(uti_HybridHashTable *t, int tag, int storedLen, int len,
                                         const int *key) {
  if (!t || !key) return nullptr;
  return insert(t, static_cast<signed char>(tag), storedLen, len, 0, key);
}

uti_HybridHashNode *uti_HybridHashTabFind(uti_HybridHashTable *t, int tag, int len, const int *key) {
  if (!t || !key) return nullptr;
  return lookup(t, static_cast<signed char>(tag), len, 0, key, nullptr, nullptr);
}

uti_HybridHashNode *uti_HybridHashTabFindStart(uti_HybridHashTable *t, int tag, int len, int offset,
                                               const int *key) {
  if (!t || !key) return nullptr;
  return lookup(t, static_cast<signed char>(tag), len, offset, key, nullptr, nullptr);
}

uti_HybridHashNode *uti_HybridHashTabFindAddRemove(uti_HybridHashTable *t, int tag, int storedLen,
                                                   int len, int offset, const int *key) {
  if (!t || !key) return nullptr;
  uti_HybridHashNode *prev = nullptr;
  unsigned bucket = 0;
  uti_HybridHashNode *node =
      lookup(t, static_cast<signed char>(tag), len, offset, key + offset, &prev, &bucket);
  if (node) {
    unlinkNode(t, bucket, prev, node);
    return nullptr;
  }
  return insert(t, static_cast<signed char>(tag), storedLen, len, offset, key);
}

int uti_HybridHashTabFindRemove(uti_HybridHashTable *t, int tag, int len, const int *key) {
  if (!t || !key) return 0;
  uti_HybridHashNode *prev = nullptr;
  unsigned bucket = 0;
  uti_HybridHashNode *node = lookup(t, static_cast<signed char>(tag), len, 0, key, &prev, &bucket);
  if (!node) return 0;
  unlinkNode(t, bucket, prev, node);
  return 1;
}

int uti_HybridHashFreeTyp(uti_HybridHashTable *t, int tag) {
  if (!t) return 0;
  const signed char wanted = static_cast<signed char>(tag);
  int removed = 0;
  for (int b = 0; b < t->size; b++) {
    uti_HybridHashNode *prev = nullptr;
    for (uti_HybridHashNode *n = t->buckets[b]; n;) {
      uti_HybridHashNode *next = n->next;
      if (n->tag == wanted) {
        unlinkNode(t, unsigned(b), prev, n);
        removed++;
      } else {
        prev = n;
      }
      n = next;
    }
  }
  return removed;
}

void uti_HybridHashTableStat(const uti_HybridHashTable *t) {
  if (!t) return;
  int nodes = 0, collisions = 0, empty = 0, maxCollisions = 0, buckets = 0;
  for (int b = 0; b < t->size; b++) {
    int len = 0;
    for (const uti_HybridHashNode *n = t->buckets[b]; n; n = n->next) len++;
    nodes += len;
    if (len == 0) empty++;
    const int c = len > 1 ? len - 1 : 0;
    collisions += c;
    if (c > maxCollisions) maxCollisions = c;
    if (c > 0) buckets++;
  }
  printf("    Number of objects    %d Table size %d\n", nodes, t->size);
  printf("    Number of collisions %d\n", collisions);
  printf("    Number of empty box  %d\n", empty);
  printf("    Maximum number of collisons for a key %d\n", maxCollisions);
  printf("    Mean    number of collisons for a key %2.2lf\n", double(collisions) / double(buckets));
}
