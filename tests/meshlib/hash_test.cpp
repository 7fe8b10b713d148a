// Tuples, list parsers and the hybrid hash table: expected values worked out by hand from the
// hash 4*k[0] + k[1] + ... and the push-at-head bucket order.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> parseInts(const char *text) {
  int n = -1;
  int *a = uti_String2Array(text, &n);
  std::vector<int> v(a, a + (a ? n : 0));
  if (!a) {
    EXPECT_EQ(n, 0) << text;
  }
  free(a);
  return v;
}

TEST(IntListParser, ReadsValuesAndRanges) {
  using V = std::vector<int>;
  const struct {
    const char *text;
    V expected;
  } cases[] = {
      {"3-7", {3, 4, 5, 6, 7}},  {"2:4", {2, 3, 4}},   {"-3--1", {-3, -2, -1}},
      {"7-3", {}},               {"4x", {}},           {"abc", {0}},
      {"1,4 6-6", {1, 4, 6}},    {",, 5 ,,8,", {5, 8}}, {"", {}},
      {" , ,", {}},              {"12", {12}},
  };
  for (const auto &c : cases) EXPECT_EQ(parseInts(c.text), c.expected) << c.text;
}

// The pieces of a list as the one grammar of typed lists reads them: where each starts, its
// length, what it stands for and whether it is written as the grammar asks. What is not (a
// word, a number that is no integer or not decimal, a range joined by a letter, a piece of three
// integers, one beyond the int range)
// still gives what the permissive parser takes from it.
TEST(IntListParser, PiecesSayWhetherTheGrammarReadsThem) {
  struct Piece {
    size_t start, length;
    int first, last;
    bool exact;
  };
  const struct {
    const char *text;
    std::vector<Piece> pieces;
  } cases[] = {
      {"3-7", {{0, 3, 3, 7, true}}},
      // An empty place between commas is a piece of no character at its closing comma (or at
      // the end), which the grammar cannot read.
      {" 2:4,, -3--1 ", {{1, 3, 2, 4, true}, {5, 0, 0, 0, false}, {7, 5, -3, -1, true}}},
      {",1", {{0, 0, 0, 0, false}, {1, 1, 1, 1, true}}},
      {"1,2,", {{0, 1, 1, 1, true}, {2, 1, 2, 2, true}, {4, 0, 0, 0, false}}},
      {"1, ,2", {{0, 1, 1, 1, true}, {3, 0, 0, 0, false}, {4, 1, 2, 2, true}}},
      {"1 ,2, 3 , 4", {{0, 1, 1, 1, true}, {3, 1, 2, 2, true}, {6, 1, 3, 3, true}, {10, 1, 4, 4, true}}},
      {"+5 7-3 1_2 3/4", {{0, 2, 5, 5, true}, {3, 3, 7, 3, true}, {7, 3, 1, 2, true}, {11, 3, 3, 4, true}}},
      {"3x7", {{0, 3, 3, 7, false}}},
      {"2147483647 -2147483648", {{0, 10, 2147483647, 2147483647, true}, {11, 11, INT_MIN, INT_MIN, true}}},
      {"abc", {{0, 3, 0, 0, false}}},
      {"4x", {{0, 2, 4, 0, false}}},
      {"3-", {{0, 2, 3, 0, false}}},
      {"-", {{0, 1, 0, 0, false}}},
      {"1.5", {{0, 3, 1, 5, false}}},
      // Whole numbers written as people write them are read as those numbers, also as the
      // ends of a range; one that is no whole number (or underflows) is refused.
      {"1e3 2.0 1E+2 10e-1 1.", {{0, 3, 1000, 1000, true}, {4, 3, 2, 2, true}, {8, 4, 100, 100, true},
                                 {13, 5, 1, 1, true}, {19, 2, 1, 1, true}}},
      {"1e1-2e1 2.0:3.0 -1e0--2e-0", {{0, 7, 10, 20, true}, {8, 7, 2, 3, true}, {16, 10, -1, -2, true}}},
      {"1e-3 1e-400 2.5-3", {{0, 4, 1, -3, false}, {5, 6, 1, -400, false}, {12, 5, 2, 5, false}}},
      {"1-2-3", {{0, 5, 1, 2, false}}},
      {"2147483648", {{0, 10, INT_MAX, INT_MAX, false}}},
      {"1-2147483648", {{0, 12, 1, INT_MAX, false}}},
      {"\t5", {{0, 2, 5, 5, false}}},
      {"0x10", {{0, 4, 0, 10, false}}},
      {" ,, ", {{1, 0, 0, 0, false}, {2, 0, 0, 0, false}}},
      {"  ", {}},
      {"", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    size_t at = 0;
    std::vector<uti_ListPiece> got;
    for (uti_ListPiece p; uti_NextListPiece(c.text, &at, &p);) got.push_back(p);
    EXPECT_EQ(at, strlen(c.text));
    ASSERT_EQ(got.size(), c.pieces.size());
    for (size_t k = 0; k < got.size(); k++) {
      EXPECT_EQ(got[k].start, c.pieces[k].start) << k;
      EXPECT_EQ(got[k].length, c.pieces[k].length) << k;
      EXPECT_EQ(got[k].first, c.pieces[k].first) << k;
      EXPECT_EQ(got[k].last, c.pieces[k].last) << k;
      EXPECT_EQ(got[k].exact, c.pieces[k].exact) << k;
    }
  }
}

TEST(IntListParser, RefusesRangesTooLargeToHold) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(parseInts("1-2000000000"), std::vector<int>{});
  EXPECT_EQ(parseInts("1-5 1-10000000"), std::vector<int>{}) << "the cap counts the whole list";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("more than"), std::string::npos);
  // A range ending at INT_MAX that fits under the cap stops there instead of wrapping.
  std::vector<int> top = parseInts("2147483645-2147483647");
  EXPECT_EQ(top, (std::vector<int>{2147483645, 2147483646, 2147483647}));
}

TEST(RealListParser, ReadsEveryToken) {
  int n = 0;
  double *a = uti_String2RealArray("1.5,2e3 -4", &n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(a[0], 1.5);
  EXPECT_EQ(a[1], 2000.0);
  EXPECT_EQ(a[2], -4.0);
  free(a);
  EXPECT_EQ(uti_String2RealArray(" ,", &n), nullptr);
  EXPECT_EQ(n, 0);
}

TEST(Tuples, ChunksOf1024AndFlattenInInsertionOrder) {
  uti_Tuple *t = nullptr;
  for (int i = 0; i < 1024; i++) t = uti_AddTuple(i, t);
  EXPECT_EQ(t->next, nullptr);
  t = uti_AddTuple(1024, t);
  ASSERT_NE(t->next, nullptr);
  EXPECT_EQ(t->count, 1);
  for (int i = 1025; i < 2500; i++) t = uti_AddTuple(i, t);
  int n = 0;
  int *a = uti_GetTupleArray(t, &n);
  ASSERT_EQ(n, 2500);
  for (int i = 0; i < 2500; i++) ASSERT_EQ(a[i], i);
  free(a);
  EXPECT_EQ(uti_FreeTuple(t), nullptr);

  uti_RealTuple *r = nullptr;
  for (int i = 0; i < 2500; i++) r = uti_AddRealTuple(0.5 * i, r);
  EXPECT_EQ(uti_GetRealTupleSize(r), 2500);
  double *d = uti_GetRealTupleArray(r, &n);
  for (int i = 0; i < 2500; i++) ASSERT_EQ(d[i], 0.5 * i);
  free(d);
  uti_FreeRealTuple(r);
  EXPECT_EQ(uti_GetTupleArray(nullptr, &n), nullptr);
  EXPECT_EQ(n, 0);
}

TEST(Tuples, PrintsNewestChunkFirst) {
  uti_RealTuple *r = nullptr;
  for (int i = 0; i < 1026; i++) r = uti_AddRealTuple(i, r);
  testing::internal::CaptureStdout();
  uti_PrintRealTuple(r);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(0, 12), " 1024  1025 ");
  EXPECT_EQ(out.substr(12, 8), " 0  1  2");
  EXPECT_EQ(out.substr(out.size() - 7), " 1023 \n");
  uti_FreeRealTuple(r);
  testing::internal::CaptureStdout();
  uti_PrintRealTuple(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
}

TEST(StringSplit, EmptyTokensBetweenDelimitersAndNullEnd) {
  char text[] = "a,,b";
  char *cursor = text;
  EXPECT_STREQ(mystrsep(&cursor, ","), "a");
  EXPECT_STREQ(mystrsep(&cursor, ","), "");
  EXPECT_STREQ(mystrsep(&cursor, ","), "b");
  EXPECT_EQ(cursor, nullptr);
  EXPECT_EQ(mystrsep(&cursor, ","), nullptr);
}

TEST(HybridHashTable, SizesBucketsAndPools) {
  EXPECT_EQ(uti_NewHybridHashTable(0, 0), nullptr);
  const struct { int n, size; } sizes[] = {{1, 1}, {1000, 512}, {1024, 1024}, {3000000, 2097152}};
  for (auto c : sizes) {
    uti_HybridHashTable *t = uti_NewHybridHashTable(c.n, 10);
    EXPECT_EQ(t->size, c.size) << c.n;
    uti_FreeHybridHashTable(t);
  }
  uti_HybridHashTable *t = uti_NewHybridHashTable(1000, 0);
  int freeNodes = 0;
  for (uti_HybridHashNode *n = t->freeNodes; n; n = n->next) freeNodes++;
  EXPECT_EQ(freeNodes, 1001);
  EXPECT_EQ(t->keyPools->nbrFree, 1000);
  for (int k = 1; k <= 1000; k++) uti_AddHybridHashTab(t, 1, 1, 1, &k);
  EXPECT_EQ(t->keyCalls, 1);
  int k = 1001;
  uti_AddHybridHashTab(t, 1, 1, 1, &k);  // 1,001st: new key pool, last free node
  EXPECT_EQ(t->keyCalls, 2);
  EXPECT_EQ(t->keyPools->nbrFree + t->keyPools->nbrUsed, 200000);
  EXPECT_EQ(t->nodeCalls, 1);
  k = 1002;
  uti_AddHybridHashTab(t, 1, 1, 1, &k);  // 1,002nd: new node pool
  EXPECT_EQ(t->nodeCalls, 2);
  EXPECT_EQ(t->nbrNodePools, 2);
  EXPECT_EQ(t->nbrObjects, 1002);
  for (k = 1; k <= 1002; k++) ASSERT_NE(uti_HybridHashTabFind(t, 0, 1, &k), nullptr) << k;
  uti_FreeHybridHashTable(t);
}

// Keys inserted in order, read back by walking the buckets as callers do.
std::vector<int> enumerate(const uti_HybridHashTable *t) {
  std::vector<int> out;
  for (int b = 0; b < t->size; b++)
    for (const uti_HybridHashNode *n = t->buckets[b]; n; n = n->next) out.push_back(n->key[0]);
  return out;
}

TEST(HybridHashTable, BucketOrderFollowsTheHash) {
  uti_HybridHashTable *t = uti_NewHybridHashTable(8, 10);
  for (int k : {3, 1, 2}) uti_AddHybridHashTab(t, 0, 1, 1, &k);
  // 4*3 = 12 -> bucket 4, 4*1 -> 4, 4*2 = 8 -> 0: bucket 0 holds 2, bucket 4 holds 1 then 3.
  EXPECT_EQ(t->buckets[4]->key[0], 1);
  EXPECT_EQ(t->buckets[0]->key[0], 2);
  EXPECT_EQ(enumerate(t), (std::vector<int>{2, 1, 3}));
  // Two-int keys: 4*k0 + k1, masked; negative sums wrap into range.
  int key[2] = {-1, 2};  // -2 & 7 = 6
  uti_AddHybridHashTab(t, 0, 2, 2, key);
  ASSERT_NE(t->buckets[6], nullptr);
  EXPECT_EQ(t->buckets[6]->key[1], 2);
  uti_FreeHybridHashTable(t);
}

TEST(HybridHashTable, NewestEqualEntryFirstAndTagFilter) {
  uti_HybridHashTable *t = uti_NewHybridHashTable(16, 10);
  int k = 9;
  uti_HybridHashNode *a = uti_AddHybridHashTab(t, 5, 1, 1, &k);
  uti_HybridHashNode *b = uti_AddHybridHashTab(t, 7, 1, 1, &k);
  EXPECT_NE(a, b);
  EXPECT_EQ(uti_HybridHashTabFind(t, 0, 1, &k), b);
  EXPECT_EQ(uti_HybridHashTabFind(t, 5, 1, &k), a);
  EXPECT_EQ(uti_HybridHashTabFind(t, -3, 1, &k), b);
  EXPECT_EQ(uti_HybridHashTabFind(t, 200, 1, &k), b) << "200 reads as a negative byte";
  EXPECT_EQ(uti_HybridHashTabFind(t, 6, 1, &k), nullptr);
  // A longer request with the same leading int does not match a one-int key.
  int longer[2] = {9, 0};
  EXPECT_EQ(uti_HybridHashTabFind(t, 0, 2, longer), nullptr);
  EXPECT_EQ(uti_HybridHashTabFindRemove(t, 0, 1, &k), 1);
  EXPECT_EQ(uti_HybridHashTabFind(t, 0, 1, &k), a);
  // Removing a node behind a node of another tag keeps that node findable.
  int k2 = 9 + 4 * 16;  // same bucket as 9 (4*73 = 292, 292 & 15 = 4 = 36 & 15)
  uti_AddHybridHashTab(t, 3, 1, 1, &k2);
  EXPECT_EQ(uti_HybridHashTabFindRemove(t, 5, 1, &k), 1);
  EXPECT_NE(uti_HybridHashTabFind(t, 3, 1, &k2), nullptr);
  EXPECT_EQ(t->nbrObjects, 1);
  EXPECT_EQ(uti_HybridHashTabFindRemove(t, 0, 1, &k), 0);
  uti_FreeHybridHashTable(t);
}

TEST(HybridHashTable, RemovalByTagIsExact) {
  uti_HybridHashTable *t = uti_NewHybridHashTable(16, 10);
  for (int k = 0; k < 6; k++) uti_AddHybridHashTab(t, k % 3, 1, 1, &k);  // tags 0,1,2,0,1,2
  int one = 1;
  uti_HybridHashNode *n = uti_HybridHashTabFind(t, 1, 1, &one);
  n->tuple = uti_AddTuple(42, n->tuple);  // payload released with the node
  EXPECT_EQ(uti_HybridHashFreeTyp(t, 0), 2);
  EXPECT_EQ(uti_HybridHashFreeTyp(t, 1), 2);
  EXPECT_EQ(t->nbrObjects, 2);
  int k = 2;
  EXPECT_NE(uti_HybridHashTabFind(t, 2, 1, &k), nullptr);
  EXPECT_EQ(uti_HybridHashFreeTyp(nullptr, 0), 0);
  uti_FreeHybridHashTable(t);
}

TEST(HybridHashTable, ToggleKeepsFacesMetAnOddNumberOfTimes) {
  uti_HybridHashTable *t = uti_NewHybridHashTable(64, 10);
  // Blocks of (element, local face) followed by the sorted face vertices.
  int f1[5] = {1, 0, 2, 5, 9};
  int f2[5] = {2, 3, 2, 5, 9};  // the same face seen from element 2
  int f3[5] = {1, 1, 2, 5, 7};
  uti_HybridHashNode *n1 = uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, f1);
  ASSERT_NE(n1, nullptr);
  EXPECT_NE(uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, f3), nullptr);
  EXPECT_EQ(uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, f2), nullptr);
  EXPECT_EQ(t->nbrObjects, 1);
  int verts[3] = {2, 5, 7};
  uti_HybridHashNode *left = uti_HybridHashTabFindStart(t, 0, 3, 2, verts);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->key[0], 1);
  EXPECT_EQ(left->key[1], 1);
  // The freed node is reused by the next insertion.
  EXPECT_EQ(uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, f2), n1);
  // Nodes inserted with offset 0 are found by FindStart with offset 0.
  int plain[2] = {4, 4};
  uti_AddHybridHashTab(t, 0, 2, 2, plain);
  EXPECT_NE(uti_HybridHashTabFindStart(t, 0, 2, 0, plain), nullptr);
  // A short stored block is never read past its end.
  EXPECT_EQ(uti_HybridHashTabFindStart(t, 0, 2, 3, plain), nullptr);
  uti_FreeHybridHashTable(t);
}

TEST(HybridHashTable, RemovedKeyBlocksAreReusedWithoutTouchingLiveOnes) {
  uti_HybridHashTable *t = uti_NewHybridHashTable(64, 100);
  int a[5] = {1, 0, 2, 5, 9}, b[5] = {2, 1, 3, 6, 8}, c[5] = {3, 2, 1, 4, 7};
  uti_HybridHashNode *na = uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, a);
  uti_HybridHashNode *nb = uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, b);
  ASSERT_TRUE(na && nb);
  const int used = t->keyPools->nbrUsed;
  int *blockA = na->key;
  // Toggling a away and c in: c takes a's node and key block, no fresh key memory, b intact.
  EXPECT_EQ(uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, a), nullptr);
  uti_HybridHashNode *nc = uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, c);
  EXPECT_EQ(nc, na);
  EXPECT_EQ(nc->key, blockA);
  EXPECT_EQ(t->keyPools->nbrUsed, used);
  EXPECT_EQ(std::vector<int>(nc->key, nc->key + 5), std::vector<int>(c, c + 5));
  EXPECT_EQ(std::vector<int>(nb->key, nb->key + 5), std::vector<int>(b, b + 5));
  EXPECT_EQ(uti_HybridHashTabFindStart(t, 0, 3, 2, a + 2), nullptr);
  // A longer block than the freed one gets fresh memory; a shorter one fits in the freed one.
  EXPECT_EQ(uti_HybridHashTabFindAddRemove(t, 0, 5, 3, 2, c), nullptr);
  int longer[7] = {4, 0, 1, 2, 3, 4, 5};
  uti_HybridHashNode *nl = uti_AddHybridHashTab(t, 0, 7, 7, longer);
  EXPECT_NE(nl->key, blockA);
  EXPECT_EQ(t->keyPools->nbrUsed, used + 7);
  EXPECT_EQ(uti_HybridHashTabFindRemove(t, 0, 7, longer), 1);
  int shorter[3] = {9, 8, 7};
  uti_HybridHashNode *ns = uti_AddHybridHashTab(t, 0, 3, 3, shorter);
  EXPECT_EQ(ns->key, nl->key);
  EXPECT_EQ(t->keyPools->nbrUsed, used + 7);
  EXPECT_EQ(uti_HybridHashTabFind(t, 0, 3, shorter), ns);
  EXPECT_EQ(uti_HybridHashTabFind(t, 0, 7, longer), nullptr);
  EXPECT_EQ(std::vector<int>(nb->key, nb->key + 5), std::vector<int>(b, b + 5));
  uti_FreeHybridHashTable(t);
}

TEST(HybridHashTable, NullArgumentsAnswerNothing) {
  int k = 1;
  EXPECT_EQ(uti_AddHybridHashTab(nullptr, 0, 1, 1, &k), nullptr);
  EXPECT_EQ(uti_HybridHashTabFind(nullptr, 0, 1, &k), nullptr);
  uti_HybridHashTable *t = uti_NewHybridHashTable(4, 4);
  EXPECT_EQ(uti_AddHybridHashTab(t, 0, 1, 1, nullptr), nullptr);
  EXPECT_EQ(uti_HybridHashTabFindAddRemove(t, 0, 1, 1, 0, nullptr), nullptr);
  EXPECT_EQ(uti_HybridHashTabFindRemove(t, 0, 1, nullptr), 0);
  uti_FreeHybridHashTable(t);
  EXPECT_EQ(uti_FreeHybridHashTable(nullptr), nullptr);
  testing::internal::CaptureStdout();
  uti_HybridHashTableStat(nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(HybridHashTable, StatisticsCountCollisionsPerBucket) {
  uti_HybridHashTable *t = uti_NewHybridHashTable(8, 10);
  for (int k : {0, 2, 4, 1}) uti_AddHybridHashTab(t, 0, 1, 1, &k);  // buckets 0, 0, 0, 4
  testing::internal::CaptureStdout();
  uti_HybridHashTableStat(t);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "    Number of objects    4 Table size 8\n"
            "    Number of collisions 2\n"
            "    Number of empty box  6\n"
            "    Maximum number of collisons for a key 2\n"
            "    Mean    number of collisons for a key 2.00\n");
  uti_FreeHybridHashTable(t);
  t = uti_NewHybridHashTable(8, 10);
  int k = 3;
  uti_AddHybridHashTab(t, 0, 1, 1, &k);
  testing::internal::CaptureStdout();
  uti_HybridHashTableStat(t);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("nan\n"), std::string::npos) << out;
  uti_FreeHybridHashTable(t);
}

}  // namespace
