// Planted faults for the thread watch (thread_watch.cpp): tests that start threads in each of the
// ways the libraries do, and tests whose threads live only in child processes; with
// ZUB_PLANT_THREAD set, a thread started before main by a library loaded with the program
// (thread_watch_early.cpp, "before-main") or before the first test by a static initializer
// ("static-init"). Built twice, as a program labelled threads and as one that is not;
// tests/thread_watch_check.cmake runs chosen tests of each and says which runs must fail and
// with what report.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/support.h"

extern "C" int zubPlantedEarlyThread();

namespace {

// Calling the library keeps it loaded, and it has run by the time the program's own
// initialisation does.
[[maybe_unused]] const int earlyThread = zubPlantedEarlyThread();

// A static initializer of the program that starts a thread: after main's libraries, before the
// first test.
[[maybe_unused]] const bool staticThread = [] {
  const char *plant = std::getenv("ZUB_PLANT_THREAD");
  if (!plant || std::strcmp(plant, "static-init") != 0) return false;
  std::thread t([] {});
  t.join();
  return true;
}();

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

// A suite whose tear-down starts the threads, after its last test: run alone, after the last
// test of the program.
class PlantedLateSuite : public testing::Test {
 protected:
  static void TearDownTestSuite() {
    std::thread t([] {});
    t.join();
  }
};

TEST_F(PlantedLateSuite, StartsNoThreadItself) {
  EXPECT_EQ(4 + 4, 8);
}
