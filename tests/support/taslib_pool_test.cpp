// Thread pool, index ranges and static launches.
#include "support/support.h"

#include <gtest/gtest.h>

#include "run_within.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

// Both ends are inclusive and indices start at 1, so a range covers end - begin + 1 of them.
struct Call {
  int begin, end, thread;
};

// Each call writes its own slot (by thread) and marks its indices.
struct Record {
  std::vector<Call> calls;       // by thread index
  std::vector<int> hits;         // by index, 1..n
  // Counted apart from calls, because a second call on the same thread would overwrite its slot
  // there and go unnoticed.
  std::vector<int> callsPerThread;
};

// Runs on several workers at once without a lock. That holds only while thread numbers differ and
// ranges do not overlap, and the vectors must have their full size before the launch, since
// nothing here grows them.
void Mark(int begin, int end, int thread, void *data) {
  Record *record = (Record *)data;
  record->calls[thread] = Call{begin, end, thread};
  record->callsPerThread[thread]++;
  for (int i = begin; i <= end; i++) record->hits[i]++;
}

TEST(TaslibPool, InitParallelTakesOnlineProcessorsOrCapsAt1024) {
  const int cores = (int)sysconf(_SC_NPROCESSORS_ONLN);
  // Zero and negative requests both take the processor count, while 5000 is cut to 1024.
  struct Case {
    int asked, expected;
  } cases[] = {{0, cores}, {-3, cores}, {1, 1}, {3, 3}, {5000, 1024}};
  for (const Case &c : cases) {
#ifdef __SANITIZE_THREAD__
    if (c.asked > 1024) continue;  // 1024 threads under the race detector take most of a minute
#endif
    ParallelContext context = InitParallel(c.asked);
    ASSERT_NE(context, nullptr) << c.asked;
    EXPECT_EQ(context->threadCount, c.expected) << c.asked;
    // A quarter of the threads, rounded down but at least 1: 3 threads give 1, 1024 give 256.
    EXPECT_EQ(context->blocksPerRefill, c.expected < 4 ? 1 : c.expected / 4) << c.asked;
    StopParallel(context);
  }
  EXPECT_EQ(GetNumberOfCores(), cores);
}

TEST(TaslibPool, NewTypeLaysOutChunksAndBlocks) {
  // Hand-computed layouts: chunk size n / threads, last chunk to n; block size
  // n / (128 threads) when n >= 128 threads, else one block.
  struct Case {
    // For 8 threads the block threshold is 128 * 8 = 1024, so 1023 stays one block. With n =
    // 1000003 the block size is 1000003 / 1024 = 976; 1024 full blocks end at 999424, and block
    // 1025 takes the rest from 999425.
    int threads, n;
    int chunkSize, lastChunkBegin;
    int blockSize, blockCount, lastBlockBegin;
  } cases[] = {
      {8, 8, 1, 8, 8, 1, 1},
      {8, 1023, 127, 890, 1023, 1, 1},
      {8, 1024, 128, 897, 1, 1024, 1024},
      {8, 1000003, 125000, 875001, 976, 1025, 999425},
      {3, 10, 3, 7, 10, 1, 1},
      {1, 129, 129, 1, 1, 129, 129},
  };
  for (const Case &c : cases) {
    ParallelContext context = InitParallel(c.threads);
    ASSERT_NE(context, nullptr);
    const int id = NewType(context, c.n);
    // A fresh context hands out 1 first; 0 is the refusal value.
    ASSERT_EQ(id, 1);
    const TypeRecord &t = context->types[id];
    EXPECT_EQ(t.size, c.n);
    EXPECT_EQ(t.capacity, 2 * c.n);
    EXPECT_EQ(t.chunkCount, c.threads);
    EXPECT_EQ(t.chunkSize, c.chunkSize);
    for (int j = 0; j < c.threads; j++) {
      EXPECT_EQ(t.chunks[j].begin, j * c.chunkSize + 1);
      // The last chunk absorbs the remainder of the division: 10 indices on 3 threads split into
      // 1-3, 4-6 and 7-10.
      EXPECT_EQ(t.chunks[j].end, j == c.threads - 1 ? c.n : (j + 1) * c.chunkSize);
    }
    EXPECT_EQ(t.chunks[c.threads - 1].begin, c.lastChunkBegin) << c.n;
    EXPECT_EQ(t.blockSize, c.blockSize) << c.n;
    EXPECT_EQ(t.blockCount, c.blockCount) << c.n;
    EXPECT_EQ(t.blocks[c.blockCount - 1].begin, c.lastBlockBegin) << c.n;
    EXPECT_EQ(t.blocks[c.blockCount - 1].end, c.n) << c.n;
    // Each block must begin right after the previous one ends. Together with the final check on n
    // + 1, this proves that the blocks cover 1..n without gap or overlap.
    int expectBegin = 1;
    for (int j = 0; j < t.blockCount; j++) {
      EXPECT_EQ(t.blocks[j].begin, expectBegin);
      expectBegin = t.blocks[j].end + 1;
    }
    EXPECT_EQ(expectBegin, c.n + 1);
    StopParallel(context);
  }
}

TEST(TaslibPool, NewTypeRefusesAndReusesIds) {
  ParallelContext context = InitParallel(8);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(NewType(context, 7), 0);  // fewer indices than threads
  EXPECT_EQ(NewType(nullptr, 100), 0);
  // Sizes run from 9 to 108, all at least the 8 threads, so none is refused for being too small
  // and the table fills with ids 1 to 100.
  for (int id = 1; id <= 100; id++) ASSERT_EQ(NewType(context, 8 + id), id);
  EXPECT_EQ(NewType(context, 50), 0);  // table full
  // With the table full, 7 becomes the only free id, so the next registration has to return it.
  FreeType(context, 7);
  EXPECT_EQ(context->types[7].size, 0);
  EXPECT_EQ(NewType(context, 50), 7);
  FreeType(context, 0);    // ignored
  FreeType(context, 101);  // ignored
  FreeType(nullptr, 3);
  FreeType(context, 9);
  FreeType(context, 9);  // already free: ignored
  StopParallel(context);  // releases the 99 still registered (checked by the leak checker)
  StopParallel(nullptr);
}

TEST(TaslibPool, StaticLaunchRunsChunkTOnWorkerTAndEachIndexOnce) {
  const int threadCounts[] = {1, 2, 3, 8};
  // The smallest size equals the largest thread count, so NewType accepts every pair. 1023 and
  // 1024 lie on either side of the block threshold for 8 threads.
  const int sizes[] = {8, 9, 1023, 1024, 100003};
  for (int threads : threadCounts) {
    ParallelContext context = InitParallel(threads);
    ASSERT_NE(context, nullptr);
    for (int n : sizes) {
      const int id = NewType(context, n);
      ASSERT_GT(id, 0);
      Record record;
      // Thread -1 matches no worker, so a slot that was never written fails the checks below.
      record.calls.assign(threads, Call{0, 0, -1});
      // One extra element because indices start at 1; element 0 must stay untouched.
      record.hits.assign(n + 1, 0);
      record.callsPerThread.assign(threads, 0);
      EXPECT_EQ(LaunchParallel(context, id, 0, Mark, &record), (float)threads);
      const int chunk = n / threads;
      for (int t = 0; t < threads; t++) {
        EXPECT_EQ(record.callsPerThread[t], 1);
        EXPECT_EQ(record.calls[t].thread, t);
        EXPECT_EQ(record.calls[t].begin, t * chunk + 1);
        EXPECT_EQ(record.calls[t].end, t == threads - 1 ? n : (t + 1) * chunk);
      }
      EXPECT_EQ(record.hits[0], 0);
      for (int i = 1; i <= n; i++) ASSERT_EQ(record.hits[i], 1) << "index " << i << " n " << n;
      FreeType(context, id);
    }
    StopParallel(context);
  }
}

int calls = 0;
// Atomic because several workers could call it at the same time.
void CountCall(int, int, int, void *) { __atomic_add_fetch(&calls, 1, __ATOMIC_RELAXED); }

TEST(TaslibPool, LaunchRefusesBadTypeIdsAndCallsNothing) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const int id = NewType(context, 10);
  ASSERT_EQ(id, 1);
  // Only id 1 is registered. The pairs cover ids outside 1..100 in either position, the same type
  // given twice, and ids in range that are not registered.
  struct Case {
    int type1, type2;
  } cases[] = {{0, 0}, {101, 0}, {1, -1}, {1, 101}, {1, 1}, {2, 0}, {5, 1}};
  calls = 0;
  for (const Case &c : cases)
    EXPECT_EQ(LaunchParallel(context, c.type1, c.type2, CountCall, nullptr), -1.0f)
        << c.type1 << " " << c.type2;
  EXPECT_EQ(LaunchParallel(nullptr, 1, 0, CountCall, nullptr), -1.0f);
  EXPECT_EQ(LaunchParallel(context, 1, 0, nullptr, nullptr), -1.0f);
  EXPECT_EQ(calls, 0);
  StopParallel(context);
}

// The launch must return only once every write of every call is visible to the caller; under
// ThreadSanitizer a missing happens-before edge shows as a race on the plain writes below.
void Fill(int begin, int end, int thread, void *data) {
  // The thread term is zero, so the result depends on the index alone and callers can compare with
  // 3 * i.
  int *values = (int *)data;
  for (int i = begin; i <= end; i++) values[i] = i * 3 + thread * 0;
}

TEST(TaslibPool, RepeatedLaunchesNeverLoseAWakeUp) {
  for (int threads : {1, 2, 3, 8}) {
    RunWithin(60, [threads] {
      ParallelContext context = InitParallel(threads);
      // A fatal assertion returns from the enclosing function, here the lambda and not the test.
      ASSERT_NE(context, nullptr);
      // 997 leaves a remainder for 2, 3 and 8 threads, so the last chunk is longer than the others
      // there.
      const int n = 997;
      const int id = NewType(context, n);
      std::vector<int> values(n + 1);
      for (int round = 0; round < 2000; round++) {
        // Without the refill, values left by the previous round would hide a chunk that did not
        // run.
        std::fill(values.begin(), values.end(), -1);
        ASSERT_EQ(LaunchParallel(context, id, 0, Fill, values.data()), (float)threads);
        for (int i = 1; i <= n; i++) ASSERT_EQ(values[i], 3 * i) << "round " << round;
      }
      StopParallel(context);
    });
  }
}

TEST(TaslibPool, ManyPoolsStartAndStop) {
  RunWithin(60, [] {
#ifdef __SANITIZE_THREAD__
    const int rounds = 50;
#else
    const int rounds = 200;
#endif
    for (int round = 0; round < rounds; round++) {
      // Thread counts cycle from 1 to 8.
      ParallelContext context = InitParallel(1 + round % 8);
      ASSERT_NE(context, nullptr);
      StopParallel(context);
    }
  });
}

TEST(TaslibPool, MemClearSharesBytesAndRefusesShortBlocks) {
  ParallelContext context = InitParallel(4);
  ASSERT_NE(context, nullptr);
  unsigned char bytes[12];
  memset(bytes, 0xAB, sizeof bytes);
  // The cleared range is bytes 1 to 10, which leaves a guard byte at each end to reveal a write
  // outside it.
  EXPECT_EQ(ParallelMemClear(context, bytes + 1, 10), 1);
  EXPECT_EQ(context->clearShare, 2);
  // shares 2, 2, 2 and 4 (the last one takes the remainder); nothing outside.
  EXPECT_EQ(bytes[0], 0xAB);
  for (int i = 1; i <= 10; i++) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[11], 0xAB);
  // Three shares of 2 come before the last thread, so it starts at offset 6 and clears the
  // remaining 4 bytes.
  EXPECT_EQ(context->threads[3].clearAddress, bytes + 1 + 6);

  memset(bytes, 0xAB, sizeof bytes);
  // Three bytes cannot give each of 4 threads one, so the call returns 0 and writes nothing.
  EXPECT_EQ(ParallelMemClear(context, bytes, 3), 0);
  for (unsigned char b : bytes) EXPECT_EQ(b, 0xAB);
  EXPECT_EQ(ParallelMemClear(context, nullptr, 100), 0);
  EXPECT_EQ(ParallelMemClear(nullptr, bytes, 10), 0);

  // A launch after a clear still runs chunks (the command is set anew each time).
  const int id = NewType(context, 40);
  std::vector<int> values(41, -1);
  EXPECT_EQ(LaunchParallel(context, id, 0, Fill, values.data()), 4.0f);
  for (int i = 1; i <= 40; i++) EXPECT_EQ(values[i], 3 * i);
  StopParallel(context);
}

TEST(TaslibPool, WaitPipelineReturnsOnIdleAndNullContexts) {
  WaitPipeline(nullptr);
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  const double start = GetWallClock();
  WaitPipeline(context);
  const double elapsed = GetWallClock() - start;
  // Even an idle pool makes the call take a moment; it does not return at once.
  EXPECT_GE(elapsed, 0.0009);
  EXPECT_LT(elapsed, 1.0);
  StopParallel(context);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUB_SKIP_RLIMIT 1
#endif

// With too little address space for 1024 thread stacks, thread creation fails part-way: the
// pool must come back empty-handed instead of waiting for workers that never started.
TEST(TaslibPool, InitParallelGivesUpWhenAThreadCannotStart) {
#ifdef ZUB_SKIP_RLIMIT
  GTEST_SKIP() << "sanitizers reserve address space of their own";
#else
  // The address space limit applies to the process that sets it, so a child takes it and the test
  // runner keeps its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGALRM ends the child by default, so a hang becomes a death by signal, which WIFEXITED
    // below reports as false.
    alarm(30);
    struct rlimit limit = {512u << 20, 512u << 20};  // 512 MiB: room for a few dozen stacks
    setrlimit(RLIMIT_AS, &limit);
    ParallelContext context = InitParallel(1024);
    // The result travels as the exit status, since a failed expectation in the child would not
    // reach the parent. _exit also skips the exit handlers and buffered output inherited from the
    // parent.
    _exit(context == nullptr ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the pool hung or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
