// Pipelines: running limit, dependencies, extra arguments and number limits.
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

// Counts procedures running at once and keeps the highest count seen.
struct Occupancy {
  std::atomic<int> running{0};
  std::atomic<int> highest{0};
  std::atomic<int> finished{0};
};

void Busy(void *data) {
  Occupancy *o = (Occupancy *)data;
  const int now = ++o->running;
  int seen = o->highest.load();
  while (now > seen && !o->highest.compare_exchange_weak(seen, now)) {
  }
  usleep(2000);
  --o->running;
  ++o->finished;
}

TEST(TaslibPipelines, NeverMoreRunningThanThreads) {
  for (int threads : {1, 2, 3}) {
    RunWithin(60, [threads] {
      ParallelContext context = InitParallel(threads);
      ASSERT_NE(context, nullptr);
      Occupancy o;
      const int count = 4 * threads + 2;
      for (int p = 1; p <= count; p++) ASSERT_EQ(LaunchPipeline(context, Busy, &o, 0, nullptr), p);
      WaitPipeline(context);
      EXPECT_EQ(o.finished.load(), count);  // all done and visible once the wait returns
      EXPECT_LE(o.highest.load(), threads);
      EXPECT_GE(o.highest.load(), 1);
      EXPECT_EQ(context->pipelinesUnfinished, 0);
      EXPECT_EQ(context->pipelinesRunning, 0);
      StopParallel(context);
    });
  }
}

// Each stage appends its number; a stage that starts before its dependency has returned
// finds the log too short.
struct Chain {
  std::mutex mutex;
  std::vector<int> log;
  std::atomic<int> early{0};
};

struct Stage {
  Chain *chain;
  int number;
  int after;  // the stage that must have returned first, 0 for none
};

void RunStage(void *data) {
  Stage *stage = (Stage *)data;
  {
    std::lock_guard<std::mutex> lock(stage->chain->mutex);
    bool found = stage->after == 0;
    for (int n : stage->chain->log) found = found || n == stage->after;
    if (!found) stage->chain->early++;
  }
  usleep(500);
  std::lock_guard<std::mutex> lock(stage->chain->mutex);
  stage->chain->log.push_back(stage->number);
}

TEST(TaslibPipelines, DependentStartsOnlyAfterItsDependencyReturned) {
  RunWithin(120, [] {
    ParallelContext context = InitParallel(4);
    ASSERT_NE(context, nullptr);
    for (int round = 0; round < 20; round++) {
      Chain chain;
      // Two interleaved chains: 1 <- 3 <- 5 ... and 2 <- 4 <- 6 ..., numbered per context.
      std::vector<Stage> stages(12);
      const int base = context->pipelineCount;
      for (int s = 0; s < 12; s++) {
        stages[s] = Stage{&chain, base + s + 1, s >= 2 ? base + s - 1 : 0};
        const int dependency = stages[s].after;
        ASSERT_EQ(LaunchPipeline(context, RunStage, &stages[s], s >= 2 ? 1 : 0, &dependency),
                  base + s + 1);
      }
      WaitPipeline(context);
      EXPECT_EQ(chain.early.load(), 0) << "round " << round;
      EXPECT_EQ(chain.log.size(), 12u);
    }
    StopParallel(context);
  });
}

void Nothing(void *) {}

TEST(TaslibPipelines, DependencyCountsAndNumbers) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(LaunchPipeline(nullptr, Nothing, nullptr, 0, nullptr), 0);
  ASSERT_EQ(LaunchPipeline(context, Nothing, nullptr, 0, nullptr), 1);
  WaitPipeline(context);
  std::vector<int> deps(101, 1);  // a finished dependency is met at once
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 101, deps.data()), 0);
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 100, deps.data()), 2);
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, -4, nullptr), 3);  // no dependency
  // A dependency on a number not launched before can never be met: refused, and the number
  // is not used up.
  struct Case {
    int dependency;
  } cases[] = {{4}, {99}, {0}, {-1}, {65536}};
  for (const Case &c : cases)
    EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 1, &c.dependency), 0) << c.dependency;
  const int dependency = 3;
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 1, &dependency), 4);
  RunWithin(30, [context] { WaitPipeline(context); });
  RunWithin(30, [context] { StopParallel(context); });
}

std::mutex argsMutex;
std::vector<std::vector<void *>> received;

void TakeOne(void *a) {
  std::lock_guard<std::mutex> lock(argsMutex);
  received.push_back({a});
}

void TakeTwenty(void *a1, void *a2, void *a3, void *a4, void *a5, void *a6, void *a7, void *a8,
                void *a9, void *a10, void *a11, void *a12, void *a13, void *a14, void *a15,
                void *a16, void *a17, void *a18, void *a19, void *a20) {
  std::lock_guard<std::mutex> lock(argsMutex);
  received.push_back(
      {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20});
}

void *P(long value) { return (void *)value; }

TEST(TaslibPipelines, ExtraArgumentsArriveInOrder) {
  ParallelContext context = InitParallel(2);
  ASSERT_NE(context, nullptr);
  received.clear();
  EXPECT_EQ(LaunchPipelineMultiArg(context, 0, nullptr, (void *)TakeTwenty, 20, P(1), P(2), P(3),
                                   P(4), P(5), P(6), P(7), P(8), P(9), P(10), P(11), P(12), P(13),
                                   P(14), P(15), P(16), P(17), P(18), P(19), P(20)),
            1);
  WaitPipeline(context);
  ASSERT_EQ(received.size(), 1u);
  for (long a = 1; a <= 20; a++) EXPECT_EQ(received[0][a - 1], P(a));
  EXPECT_EQ(LaunchPipelineMultiArg(context, 0, nullptr, (void *)TakeOne, 21, P(1)), -1);
  EXPECT_EQ(context->pipelineCount, 1);
  EXPECT_EQ(LaunchPipelineMultiArg(context, 0, nullptr, (void *)TakeOne, 0), 2);
  const int first = 1;
  EXPECT_EQ(LaunchPipelineMultiArg(context, 1, &first, (void *)TakeOne, 1, P(77)), 3);
  WaitPipeline(context);
  ASSERT_EQ(received.size(), 3u);
  EXPECT_TRUE((received[1] == std::vector<void *>{nullptr} && received[2][0] == P(77)) ||
              (received[2] == std::vector<void *>{nullptr} && received[1][0] == P(77)));

  // The by-reference entry point forwards the same way.
  const int64_t handle = (int64_t)(intptr_t)context;
  const int none = 0, one = 1;
  EXPECT_EQ(launchpipeline_(&handle, &none, nullptr, (void *)TakeOne, &one, P(55)), 4);
  waitpipeline_(&handle);
  EXPECT_EQ(received.back()[0], P(55));
  StopParallel(context);
}

// A running pipeline may launch more pipelines on its own context.
struct Spawner {
  ParallelContext context;
  std::atomic<int> children{0};
};

void Child(void *data) { ((Spawner *)data)->children++; }

void Parent(void *data) {
  Spawner *s = (Spawner *)data;
  for (int i = 0; i < 5; i++) LaunchPipeline(s->context, Child, s, 0, nullptr);
}

TEST(TaslibPipelines, PipelinesLaunchPipelinesAndStopWaitsForAll) {
  RunWithin(60, [] {
    ParallelContext context = InitParallel(2);
    ASSERT_NE(context, nullptr);
    Spawner s{context};
    ASSERT_EQ(LaunchPipeline(context, Parent, &s, 0, nullptr), 1);
    WaitPipeline(context);
    EXPECT_EQ(s.children.load(), 5);
    EXPECT_EQ(context->pipelineCount, 6);
    Occupancy o;
    for (int p = 0; p < 6; p++) LaunchPipeline(context, Busy, &o, 0, nullptr);
    StopParallel(context);  // waits for the six
    EXPECT_EQ(o.finished.load(), 6);
  });
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUB_SKIP_RLIMIT 1
#endif

#ifndef ZUB_SKIP_RLIMIT
std::atomic<bool> release{false};
void HoldUntilReleased(void *) {
  while (!release) usleep(1000);
}
#endif

// With too little address space for more thread stacks, a launch whose thread cannot be
// created returns 0 and uses up no number; the pipelines already launched still finish.
TEST(TaslibPipelines, LaunchReportsAThreadThatCannotBeCreated) {
#ifdef ZUB_SKIP_RLIMIT
  GTEST_SKIP() << "sanitizers reserve address space of their own";
#else
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(30);
    ParallelContext context = InitParallel(1);
    if (!context) _exit(10);
    struct rlimit limit = {512u << 20, 512u << 20};  // room for a few dozen 8 MiB stacks
    setrlimit(RLIMIT_AS, &limit);
    int launched = 0, refused = 0;
    for (int p = 0; p < 200 && refused == 0; p++) {
      const int number = LaunchPipeline(context, HoldUntilReleased, nullptr, 0, nullptr);
      if (number == 0)
        refused = 1;
      else if (number != ++launched)
        _exit(11);
    }
    if (!refused) _exit(12);
    if (context->pipelineCount != launched) _exit(13);
    release = true;
    StopParallel(context);  // waits for every launched pipeline, and returns
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "hung or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

// Launching 65,535 real pipelines takes minutes of thread creation: the count of earlier
// launches is set directly, as if they had run and finished.
TEST(TaslibPipelines, NumbersRunOutAfter65535Launches) {
  ParallelContext context = InitParallel(4);
  ASSERT_NE(context, nullptr);
  context->pipelineCount = 65533;
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 0, nullptr), 65534);
  const int last = 65534;
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 1, &last), 65535);  // highest done bit
  EXPECT_EQ(LaunchPipeline(context, Nothing, nullptr, 0, nullptr), 0);
  EXPECT_EQ(LaunchPipelineMultiArg(context, 0, nullptr, (void *)TakeOne, 1, P(1)), 0);
  WaitPipeline(context);
  EXPECT_EQ(context->pipelineDone[2047], 0xC0000000u);  // bits 65534 and 65535
  StopParallel(context);
}

}  // namespace
