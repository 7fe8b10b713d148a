// Block dependencies: mask layout, recording, statistics and the exclusion they buy in a
// dynamic launch.
#include "support/support.h"

#include <gtest/gtest.h>

#include "run_within.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

TEST(TaslibDependencies, BucketsFollowTheTargetSizeAndThreadCount) {
  ParallelContext context = InitParallel(8);
  ASSERT_NE(context, nullptr);
  const int source = NewType(context, 1000003);
  const int target = NewType(context, 3000000);
  const int small = NewType(context, 4095);
  // 3,000,000 / (8 * 512) = 732 indices per bit; 3,000,000 / (32 * 732) = 128.07 -> 129 words.
  EXPECT_EQ(BeginDependency(context, source, target), 129);
  const TypeRecord &s = context->types[source];
  EXPECT_EQ(s.depStep, 732);
  EXPECT_EQ(s.depWords, 129);
  EXPECT_EQ(AddDependency(context, 977, 1), 1);  // block 1, bit 0
  EXPECT_EQ(AddDependency(context, 977, 1), 1);  // same bit: counted once
  EXPECT_EQ(AddDependency(context, 1952, 733), 2);  // block 1 still, bit 1
  EXPECT_EQ(s.blocks[1].depMask[0], 3u);
  EXPECT_EQ(s.blocks[0].depMask[0], 0u);
  EXPECT_EQ(AddDependency(context, 1, 3000000), 1);  // bit 4098: word 128, bit 2
  EXPECT_EQ(s.blocks[0].depMask[128], 4u);

  // Below 8 * 512 target indices a single bit stands for the whole target.
  EXPECT_EQ(BeginDependency(context, source, small), 1);
  EXPECT_EQ(s.depStep, 4095);
  EXPECT_EQ(s.blocks[1].depMask[0], 0u);  // new, empty masks
  EXPECT_EQ(AddDependency(context, 5, 4095), 1);
  EXPECT_EQ(AddDependency(context, 5000, 1), 1);
  const int b1 = GetBlkIdx(context, source, 5);
  const int b2 = GetBlkIdx(context, source, 5000);
  EXPECT_EQ(b1, 0);
  EXPECT_EQ(b2, 5);
  EXPECT_EQ(ChkBlkDep(context, source, b1, b2), 1);
  EXPECT_EQ(ChkBlkDep(context, source, b1, 3), 0);
  StopParallel(context);
}

TEST(TaslibDependencies, RefusalsChangeNothing) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int source = NewType(context, 512);  // blocks of 2
  const int target = NewType(context, 100);
  EXPECT_EQ(AddDependency(context, 1, 1), 0);  // no pair yet
  EXPECT_EQ(BeginDependency(nullptr, source, target), 0);
  EXPECT_EQ(BeginDependency(context, source, source), 0);
  EXPECT_EQ(BeginDependency(context, source, 7), 0);
  EXPECT_EQ(BeginDependency(context, 0, target), 0);
  EXPECT_EQ(AddDependency(context, 1, 1), 0);  // the refused pair has no masks
  ASSERT_EQ(BeginDependency(context, source, target), 1);
  struct Case {
    int i, j;
  } cases[] = {{0, 1}, {513, 1}, {1, 0}, {1, 101}, {-5, 1}};
  for (const Case &c : cases) EXPECT_EQ(AddDependency(context, c.i, c.j), 0) << c.i << " " << c.j;
  const TypeRecord &s = context->types[source];
  for (int b = 0; b < s.blockCount; b++) ASSERT_EQ(s.blocks[b].depCount, 0);
  EXPECT_EQ(AddDependency(nullptr, 1, 1), 0);

  float statistics[2] = {-7.0f, -7.0f};
  EXPECT_EQ(EndDependency(context, statistics), 0);  // nothing recorded
  EXPECT_EQ(statistics[0], -7.0f);
  EXPECT_EQ(statistics[1], 0.0f);
  EXPECT_EQ(EndDependency(context, nullptr), 0);
  EXPECT_EQ(EndDependency(nullptr, statistics), 0);

  EXPECT_EQ(GetBlkIdx(nullptr, source, 1), -1);
  EXPECT_EQ(GetBlkIdx(context, 9, 1), -1);
  EXPECT_EQ(ChkBlkDep(context, target, 0, 0), -1);  // no masks
  EXPECT_EQ(ChkBlkDep(context, source, 0, 256), -1);
  EXPECT_EQ(ChkBlkDep(context, source, -1, 0), -1);
  StopParallel(context);
}

TEST(TaslibDependencies, EndDependencyReportsFillAndSortsMostConstrainedFirst) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int source = NewType(context, 512);   // 256 blocks of 2 indices
  const int target = NewType(context, 2048);  // 2 indices per bit, 32 words, 1024 bits used
  ASSERT_EQ(BeginDependency(context, source, target), 32);
  EXPECT_EQ(AddDependency(context, 11, 2), 1);  // block 5: bit 0
  EXPECT_EQ(AddDependency(context, 12, 2), 1);
  EXPECT_EQ(AddDependency(context, 21, 1), 1);  // block 10: bits 0 and 1
  EXPECT_EQ(AddDependency(context, 21, 4), 2);
  EXPECT_EQ(AddDependency(context, 511, 2048), 1);  // block 255: bit 1023

  float statistics[2] = {0, 0};
  GetDependencyStats(context, source, target, statistics);
  EXPECT_FLOAT_EQ(statistics[0], 100.0f * 4 / (256.0f * 1024));
  EXPECT_FLOAT_EQ(statistics[1], 100.0f * 2 / 1024);
  EXPECT_EQ(context->types[source].blocks[5].begin, 11);  // not sorted

  EXPECT_EQ(EndDependency(context, statistics), 1);
  EXPECT_FLOAT_EQ(statistics[0], 100.0f * 4 / (256.0f * 1024));
  EXPECT_FLOAT_EQ(statistics[1], 0.1953125f);
  const TypeRecord &s = context->types[source];
  EXPECT_EQ(s.blocks[0].begin, 21);
  EXPECT_EQ(s.blocks[0].depCount, 2);
  EXPECT_EQ(s.blocks[1].depCount, 1);
  EXPECT_EQ(s.blocks[2].depCount, 1);
  EXPECT_EQ(s.blocks[3].depCount, 0);
  EXPECT_EQ(ChkBlkDep(context, source, 0, 0), 1);
  // Bits 0 and 1 against bit 0 (block of index 11) and bit 1023 (block of index 511).
  EXPECT_EQ(ChkBlkDep(context, source, 0, 1) + ChkBlkDep(context, source, 0, 2), 1);
  EXPECT_EQ(ChkBlkDep(context, source, 1, 2), 0);  // bit 0 against bit 1023
  EXPECT_EQ(ChkBlkDep(context, source, 3, 3), 0);

  // Empty masks give zero statistics from the inquiry.
  const int other = NewType(context, 600);
  ASSERT_GT(BeginDependency(context, other, target), 0);
  statistics[0] = statistics[1] = 5.0f;
  GetDependencyStats(context, other, target, statistics);
  EXPECT_EQ(statistics[0], 0.0f);
  EXPECT_EQ(statistics[1], 0.0f);
  StopParallel(context);
}

TEST(TaslibDependencies, UpdatesNeverWriteOutsideTheMasks) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int source = NewType(context, 512);  // 256 blocks of 2, capacity 1024
  const int target = NewType(context, 100);  // one bit for 1..100, capacity 200
  ASSERT_EQ(BeginDependency(context, source, target), 1);
  EXPECT_EQ(UpdateDependency(context, source, target, 3, 150), 1);  // bit 1, reserve word part
  EXPECT_EQ(context->types[source].blocks[1].depMask[0], 2u);
  // Source indices above the registered blocks (up to the capacity) have no block yet.
  EXPECT_EQ(UpdateDependency(context, source, target, 900, 1), 0);
  EXPECT_EQ(UpdateDependency(context, source, target, 1025, 1), 0);
  EXPECT_EQ(UpdateDependency(context, source, target, 1, 201), 0);
  EXPECT_EQ(UpdateDependency(context, source, source, 1, 1), 0);
  EXPECT_EQ(UpdateDependency(nullptr, source, target, 1, 1), 0);
  // The fast variants skip pairs that fall outside the tables.
  const int sources[] = {0, -3, 5, 100000};
  const int targets[] = {1, 0, 1000000};
  AddDependencyFast(context, 4, sources, 3, targets);
  UpdateDependencyFast(context, source, 4, sources, 0, 3, targets);
  EXPECT_EQ(context->types[source].blocks[2].depCount, 1);  // index 5 with target 1

  // After growing the source, its new blocks get masks of their own.
  ASSERT_EQ(ResizeType(context, source, 1000), source);
  EXPECT_EQ(UpdateDependency(context, source, target, 900, 1), 1);
  const int newBlock = GetBlkIdx(context, source, 900);
  EXPECT_EQ(context->types[source].blocks[newBlock].begin, 899);
  EXPECT_EQ(ChkBlkDep(context, source, newBlock, 2), 1);
  StopParallel(context);
}

// The bit of a pair goes to the block that runs the source index, also when a resize has
// left a short block behind (positions no longer follow from the block size) and after the
// end of a definition has sorted the table.
TEST(TaslibDependencies, PairsReachTheBlockThatRunsTheIndex) {
  ParallelContext context = InitParallel(1);
  ASSERT_NE(context, nullptr);
  const int source = NewType(context, 300);  // 150 blocks of 2: ..., [299, 300]
  const int target = NewType(context, 50);
  ASSERT_EQ(ResizeType(context, source, 301), source);  // [301, 301]
  ASSERT_EQ(ResizeType(context, source, 304), source);  // [302, 303], [304, 304]
  const TypeRecord &s = context->types[source];
  ASSERT_EQ(s.blockCount, 153);
  ASSERT_EQ(BeginDependency(context, source, target), 1);
  EXPECT_EQ(AddDependency(context, 304, 1), 1);
  EXPECT_EQ(s.blocks[152].depCount, 1);  // [304, 304], not [302, 303] at position 303 / 2
  EXPECT_EQ(s.blocks[151].depCount, 0);
  EXPECT_EQ(AddDependency(context, 302, 1), 1);
  float statistics[2];
  ASSERT_EQ(EndDependency(context, statistics), 1);
  // Sorted: the two constrained blocks first. A later update still finds index 100's block.
  EXPECT_EQ(UpdateDependency(context, source, target, 100, 1), 1);
  for (int b = 0; b < s.blockCount; b++) {
    const bool holds100 = s.blocks[b].begin <= 100 && 100 <= s.blocks[b].end;
    const bool constrained = holds100 || s.blocks[b].begin == 302 || s.blocks[b].begin == 304;
    EXPECT_EQ(s.blocks[b].depCount, constrained ? 1 : 0) << s.blocks[b].begin;
  }
  // A resize to the same size after the sort changes no block.
  ASSERT_EQ(ResizeType(context, source, 304), source);
  std::vector<int> hits(305, 0);
  for (int b = 0; b < s.blockCount; b++)
    for (int i = s.blocks[b].begin; i <= s.blocks[b].end; i++) hits[i]++;
  for (int i = 1; i <= 304; i++) EXPECT_EQ(hits[i], 1) << i;
  StopParallel(context);
}

// Source index i touches a few target indices near 2i; each block, while it runs, marks the
// buckets of everything it touches in an occupancy table. Two blocks sharing a bucket at the
// same time would find a non-zero count.
struct Exclusion {
  int depStep = 1;
  std::vector<std::vector<int>> touches;  // by source index
  std::vector<std::atomic<int>> occupancy;  // by bucket
  std::atomic<int> violations{0};
  std::atomic<int> running{0};
  std::atomic<int> maxRunning{0};
  std::vector<int> hits;
  std::mutex orderMutex;
  std::vector<int> order;
  explicit Exclusion(size_t buckets) : occupancy(buckets) {}
};

void Occupy(int begin, int end, int, void *data) {
  Exclusion *x = (Exclusion *)data;
  {
    std::lock_guard<std::mutex> lock(x->orderMutex);
    x->order.push_back(begin);
  }
  const int now = ++x->running;
  int seen = x->maxRunning.load();
  while (now > seen && !x->maxRunning.compare_exchange_weak(seen, now)) {
  }
  std::vector<int> buckets;
  for (int i = begin; i <= end; i++)
    for (int j : x->touches[i]) buckets.push_back((j - 1) / x->depStep);
  std::sort(buckets.begin(), buckets.end());
  buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
  for (int b : buckets)
    if (x->occupancy[b]++ != 0) x->violations++;
  for (int i = begin; i <= end; i++) x->hits[i]++;
  std::this_thread::yield();
  for (int b : buckets) x->occupancy[b]--;
  --x->running;
}

TEST(TaslibDependencies, BlocksSharingABitNeverRunTogether) {
  for (int threads : {3, 8}) {
    RunWithin(120, [threads] {
      ParallelContext context = InitParallel(threads);
      ASSERT_NE(context, nullptr);
      const int n = 128 * threads * 4;  // blocks of 4 indices
      const int m = 512 * threads * 2;  // 2 target indices per bit
      const int source = NewType(context, n);
      const int target = NewType(context, m);
      ASSERT_GT(BeginDependency(context, source, target), 0);
      Exclusion x((size_t)m);
      x.depStep = 2;
      ASSERT_EQ(context->types[source].depStep, 2);
      x.touches.resize(n + 1);
      std::mt19937 random(threads);
      for (int i = 1; i <= n; i++)
        for (int k = 0; k < 3; k++) {
          const int j = std::min(m, std::max(1, 2 * i + (int)(random() % 41) - 20));
          x.touches[i].push_back(j);
          ASSERT_GT(AddDependency(context, i, j), 0);
        }
      float statistics[2];
      ASSERT_EQ(EndDependency(context, statistics), 1);
      for (int round = 0; round < 50; round++) {
        x.hits.assign(n + 1, 0);
        const float busy = LaunchParallel(context, source, target, Occupy, &x);
        ASSERT_GE(busy, 0.0f);
        ASSERT_LE(busy, (float)threads);
        ASSERT_EQ(x.violations.load(), 0) << "round " << round;
        for (int i = 1; i <= n; i++) ASSERT_EQ(x.hits[i], 1) << i;
      }
      StopParallel(context);
    });
  }
}

TEST(TaslibDependencies, OneCommonBitRunsBlocksOneAtATimeInListOrder) {
  RunWithin(60, [] {
    ParallelContext context = InitParallel(8);
    ASSERT_NE(context, nullptr);
    const int n = 8 * 128 * 2;  // 1024 blocks of 2
    const int source = NewType(context, n);
    const int target = NewType(context, 50);
    ASSERT_EQ(BeginDependency(context, source, target), 1);
    Exclusion x(1);
    x.depStep = 50;
    x.touches.resize(n + 1);
    for (int i = 1; i <= n; i++) {
      x.touches[i].push_back(1 + i % 50);
      ASSERT_EQ(AddDependency(context, i, 1 + i % 50), 1);
    }
    for (int round = 0; round < 5; round++) {
      x.hits.assign(n + 1, 0);
      x.order.clear();
      x.maxRunning = 0;
      LaunchParallel(context, source, target, Occupy, &x);
      EXPECT_EQ(x.violations.load(), 0);
      EXPECT_EQ(x.maxRunning.load(), 1);
      ASSERT_EQ(x.order.size(), 1024u);
      for (int b = 0; b < 1024; b++) ASSERT_EQ(x.order[b], 2 * b + 1);  // table order
    }
    StopParallel(context);
  });
}

}  // namespace
