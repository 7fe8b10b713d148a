// Planted faults for the thread watch (thread_watch.cpp): tests that start threads in each of the
// ways the libraries do, and tests whose threads live only in child processes. Built twice, as a
// program labelled threads and as one that is not; tests/thread_watch_check.cmake runs chosen
// tests of each and says which runs must fail and with what report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "support/support.h"

namespace {

// A thread started and joined inside a child process: only the child is multi-threaded.
int threadInChild() {
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    std::thread t([] {});
    t.join();
    _exit(0);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

}  // namespace

TEST(Planted, StartsNoThread) {
  EXPECT_EQ(1 + 1, 2);
}

TEST(Planted, StartsThreadInForkedChild) {
  EXPECT_EQ(threadInChild(), 0);
}

TEST(PlantedDeathTest, StartsThreadInDeathTestChild) {
  EXPECT_DEATH(
      {
        std::thread t([] {});
        t.join();
        std::abort();
      },
      "");
}

TEST(Planted, StartsStdThread) {
  int seen = 0;
  std::thread t([&seen] { seen = 1; });
  t.join();
  EXPECT_EQ(seen, 1);
}

TEST(Planted, StartsPoolThreads) {
  ParallelContext pool = InitParallel(2);
  ASSERT_NE(pool, nullptr);
  StopParallel(pool);
}

// After a thread start: the watch has reported it once already.
TEST(Planted, StartsNoThreadAfterOneDid) {
  EXPECT_EQ(2 + 2, 4);
}

// A suite whose set-up starts the threads, before any of its tests runs.
class PlantedSuite : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::thread t([] {});
    t.join();
  }
};

TEST_F(PlantedSuite, StartsNoThreadItself) {
  EXPECT_EQ(3 + 3, 6);
}
