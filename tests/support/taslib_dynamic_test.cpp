// Dynamic launches, growing ranges and the word masks of the scheduler.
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
#include <thread>
#include <utility>
#include <vector>

namespace {

// Calls in the order their procedure started, and the hit count of every index.
struct Log {
  std::mutex mutex;
  std::vector<std::pair<int, int>> calls;
  std::vector<int> threads;
  std::vector<int> hits;
};

void Record(int begin, int end, int thread, void *data) {
  Log *log = (Log *)data;
  {
    std::lock_guard<std::mutex> lock(log->mutex);
    log->calls.emplace_back(begin, end);
    log->threads.push_back(thread);
  }
  for (int i = begin; i <= end; i++) log->hits[i]++;  // own indices only
}

// The blocks of 1..n as the registration lays them out, computed here from the rule.
std::vector<std::pair<int, int>> ExpectedBlocks(int threads, int n) {
  std::vector<std::pair<int, int>> blocks;
  if (n < 128 * threads) return {{1, n}};
  const int size = n / (128 * threads);
  for (int begin = 1; begin <= n; begin += size) blocks.emplace_back(begin, begin + size - 1);
  blocks.back().second = n;
  return blocks;
}

TEST(TaslibDynamic, LaunchCallsEachBlockOnceWithItsBounds) {
  for (int threads : {1, 2, 3, 8}) {
    ParallelContext context = InitParallel(threads);
    ASSERT_NE(context, nullptr);
    for (int n : {threads, 1023, 128 * threads, 100003}) {
      const int id = NewType(context, n);
      const int other = NewType(context, n);
      ASSERT_GT(id, 0);
      Log log;
      log.hits.assign(n + 1, 0);
      const float busy = LaunchParallel(context, id, other, Record, &log);
      EXPECT_GE(busy, 0.0f);
      EXPECT_LE(busy, (float)threads);
      std::vector<std::pair<int, int>> calls = log.calls;
      std::sort(calls.begin(), calls.end());
      EXPECT_EQ(calls, ExpectedBlocks(threads, n)) << threads << " threads, n " << n;
      EXPECT_EQ(context->doneCount, context->types[id].blockCount);
      for (int i = 1; i <= n; i++) ASSERT_EQ(log.hits[i], 1) << i;
      for (int t : log.threads) EXPECT_TRUE(t >= 0 && t < threads);
      FreeType(context, id);
      FreeType(context, other);
    }
    StopParallel(context);
  }
}

TEST(TaslibDynamic, OneWorkerTakesBlocksInTableOrder) {
  ParallelContext context = InitParallel(1);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 128);  // 128 blocks of one index
  Log log;
  log.hits.assign(129, 0);
  // The worker asks 128 times holding a block; the launcher asks at least twice with none
  // busy (its first hand-out and its last scan): at most 128 / 130 on average.
  const float busy = LaunchParallel(context, id, 100, Record, &log);
  EXPECT_LE(busy, 128.0f / 130.0f + 1e-6f);
  EXPECT_GT(busy, 0.9f);
  ASSERT_EQ(log.calls.size(), 128u);
  for (int b = 0; b < 128; b++) EXPECT_EQ(log.calls[b], std::make_pair(b + 1, b + 1));
  StopParallel(context);
}

TEST(TaslibDynamic, SmallRangeIsOneCallOnOneWorker) {
  ParallelContext context = InitParallel(8);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 1023);
  Log log;
  log.hits.assign(1024, 0);
  LaunchParallel(context, id, 2, Record, &log);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0], std::make_pair(1, 1023));
  StopParallel(context);
}

TEST(TaslibDynamic, ResizeTypeAppendsBlocksAndLaysOutChunks) {
  ParallelContext context = InitParallel(8);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 1000003);
  const TypeRecord &t = context->types[id];
  ASSERT_EQ(t.blockSize, 976);
  ASSERT_EQ(t.blockCount, 1025);
  EXPECT_EQ(t.capacity, 2000006);

  EXPECT_EQ(ResizeType(context, id, 1001000), id);
  EXPECT_EQ(t.size, 1001000);
  EXPECT_EQ(t.blockCount, 1027);
  EXPECT_EQ(t.blocks[1024].begin, 999425);  // the old last block keeps its end
  EXPECT_EQ(t.blocks[1024].end, 1000003);
  EXPECT_EQ(t.blocks[1025].begin, 1000004);
  EXPECT_EQ(t.blocks[1025].end, 1000979);
  EXPECT_EQ(t.blocks[1026].begin, 1000980);
  EXPECT_EQ(t.blocks[1026].end, 1001000);
  EXPECT_EQ(t.chunkSize, 125125);
  EXPECT_EQ(t.chunks[7].begin, 875876);
  EXPECT_EQ(t.chunks[7].end, 1001000);
  EXPECT_EQ(t.blockSize, 976);
  EXPECT_EQ(t.capacity, 2000006);

  struct Case {
    int type, size, expected;
  } cases[] = {{id, 1000002, 0}, {id, 2000007, 0}, {0, 1001000, 0}, {101, 1001000, 0},
               {id + 1, 1001000, 0}, {id, 2000006, id}};
  for (const Case &c : cases)
    EXPECT_EQ(ResizeType(context, c.type, c.size), c.expected) << c.type << " " << c.size;
  EXPECT_EQ(ResizeType(nullptr, id, 1001000), 0);
  EXPECT_EQ(t.size, 2000006);
  EXPECT_EQ(t.blocks[t.blockCount - 1].end, 2000006);
  StopParallel(context);
}

// Each resize by a few indices leaves a short block: far more blocks than the room reserved
// at registration. The tables must grow, and a launch must still cover every index once.
TEST(TaslibDynamic, ManySmallResizesOutgrowTheReservedRoom) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int n = 1000;  // 256 blocks of 3 indices and one of 1 (room for 514 records)
  const int id = NewType(context, n);
  int size = n;
  while (size + 5 <= 2 * n) {
    size += 5;
    ASSERT_EQ(ResizeType(context, id, size), id);
  }
  const TypeRecord &t = context->types[id];
  EXPECT_GT(t.blockCount, 2 * 334);
  int expectBegin = 1;
  for (int b = 0; b < t.blockCount; b++) {
    ASSERT_EQ(t.blocks[b].begin, expectBegin);
    ASSERT_LE(t.blocks[b].end - t.blocks[b].begin + 1, 3);
    expectBegin = t.blocks[b].end + 1;
  }
  EXPECT_EQ(expectBegin, size + 1);
  Log log;
  log.hits.assign(size + 1, 0);
  const int other = NewType(context, 10);
  LaunchParallel(context, id, other, Record, &log);
  for (int i = 1; i <= size; i++) ASSERT_EQ(log.hits[i], 1) << i;
  EXPECT_EQ((int)log.calls.size(), t.blockCount);
  StopParallel(context);
}

void Square(int begin, int end, int, void *data) {
  long *values = (long *)data;
  for (int i = begin; i <= end; i++) values[i] = (long)i * i;
}

TEST(TaslibDynamic, RepeatedLaunchesNeverLoseAWakeUp) {
  for (int threads : {2, 3, 8}) {
    RunWithin(60, [threads] {
      ParallelContext context = InitParallel(threads);
      ASSERT_NE(context, nullptr);
      const int n = 128 * threads * 3 + 7;
      const int id = NewType(context, n);
      const int other = NewType(context, n);
      std::vector<long> values(n + 1);
      for (int round = 0; round < 300; round++) {
        std::fill(values.begin(), values.end(), -1);
        // Alternate static and dynamic launches on the same workers.
        if (round % 3 == 0)
          ASSERT_EQ(LaunchParallel(context, id, 0, Square, values.data()), (float)threads);
        else
          ASSERT_GE(LaunchParallel(context, id, other, Square, values.data()), 0.0f);
        for (int i = 1; i <= n; i++) ASSERT_EQ(values[i], (long)i * i) << "round " << round;
      }
      StopParallel(context);
    });
  }
}

// The scheduler driven by hand, as one worker that always comes back for more: with 8 workers
// a refill picks 2 blocks and hands out the later one first.
TEST(TaslibDynamic, RefillsHandOutTheLastPickedBlockFirst) {
  ParallelContext context = InitParallel(8);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 8 * 128);  // 1024 blocks of one index
  TypeRecord *type = &context->types[id];
  const int target = NewType(context, 8 * 512);
  ASSERT_EQ(BeginDependency(context, id, target), 128);  // one bit per target index
  // Blocks 4 and 5 (indices 5, 6) share bit 0: they cannot be picked together.
  ASSERT_EQ(AddDependency(context, 5, 1), 1);
  ASSERT_EQ(AddDependency(context, 6, 1), 1);

  pthread_mutex_lock(&context->launchMutex);
  context->curType = type;
  context->pendingHead = &type->blocks[0];
  context->readyCount = 0;
  context->scheduleCalls = context->busySum = 0.0f;
  for (int i = 0; i < type->blockCount; i++) {
    type->blocks[i].prev = i > 0 ? &type->blocks[i - 1] : nullptr;
    type->blocks[i].next = i + 1 < type->blockCount ? &type->blocks[i + 1] : nullptr;
  }
  ClearWords(type->depWords, type->runningMask);
  std::vector<int> order;
  for (int k = 0; k < 8; k++) {
    BlockRecord *block = NextBlock(context, 0);
    ASSERT_NE(block, nullptr);
    order.push_back(block->begin);
    context->threads[0].block = block;
  }
  // Refills {1, 2}, {3, 4}, {5, 7} (6 shares the bit of 5, which is in progress), then
  // {6, 8} once 5 has finished.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 4, 3, 7, 5, 8, 6}));
  EXPECT_EQ(context->scheduleCalls, 8.0f);
  EXPECT_EQ(context->busySum, 7.0f);  // worker 0 busy from the second call on
  context->threads[0].block = nullptr;
  pthread_mutex_unlock(&context->launchMutex);
  StopParallel(context);
}

// Wake-ups that nobody asked for (a condition wait may end without a signal) are provoked on
// every condition of the pool while launches run: no block may run twice or out of turn.
TEST(TaslibDynamic, SpuriousWakeUpsNeverRunABlockTwice) {
  RunWithin(120, [] {
    ParallelContext context = InitParallel(3);
    ASSERT_NE(context, nullptr);
    std::atomic<bool> stop{false};
    std::thread noise([&] {
      while (!stop) {
        for (int i = 0; i < 3; i++) pthread_cond_broadcast(&context->threads[i].cond);
        pthread_cond_broadcast(&context->launchCond);
        std::this_thread::yield();
      }
    });
    const int n = 128 * 3 * 2;
    const int id = NewType(context, n);
    const int other = NewType(context, n);
    for (int round = 0; round < 300; round++) {
      Log log;
      log.hits.assign(n + 1, 0);
      LaunchParallel(context, id, round % 2 ? other : 0, Record, &log);
      ASSERT_EQ(log.calls.size(), round % 2 ? (size_t)context->types[id].blockCount : 3u);
      for (int i = 1; i <= n; i++) ASSERT_EQ(log.hits[i], 1) << "round " << round;
    }
    stop = true;
    noise.join();
    StopParallel(context);
  });
}

TEST(TaslibDynamic, WordMasksAddressBitsLowFirst) {
  uint32_t words[3] = {0, 0, 0};
  struct Case {
    int bit, word;
    uint32_t value;
  } cases[] = {{0, 0, 1u}, {31, 0, 0x80000001u}, {32, 1, 1u}, {69, 2, 1u << 5}};
  for (const Case &c : cases) {
    EXPECT_EQ(SetBit(words, c.bit), 0) << c.bit;
    EXPECT_EQ(words[c.word], c.value) << c.bit;
    EXPECT_NE(SetBit(words, c.bit), 0) << c.bit;  // already set
  }
  uint32_t a[2] = {0x0F, 0x100};
  uint32_t b[2] = {0xF0, 0x100};
  EXPECT_EQ(WordsOverlap(1, a, b), 0);
  EXPECT_EQ(WordsOverlap(2, a, b), 1);
  EXPECT_EQ(WordsOverlap(0, a, a), 0);
  AddWords(2, a, b);
  EXPECT_EQ(b[0], 0xFFu);
  EXPECT_EQ(b[1], 0x100u);
  SubWords(2, a, b);
  EXPECT_EQ(b[0], 0xF0u);
  EXPECT_EQ(b[1], 0u);
  ClearWords(3, words);
  EXPECT_EQ(words[0] | words[1] | words[2], 0u);
}

}  // namespace
