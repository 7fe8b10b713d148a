// Holds a window-free test program to its label threads. The ThreadSanitizer build runs only
// the programs so labelled, so a program that starts threads without the label would never be
// watched by it; one labelled in vain costs that build for nothing.
//
// cmake/ZubTesting.cmake compiles this file twice, with ZUB_LABELLED_THREADS 1 and 0, and links
// into every procedural test program the copy that matches its labels. Nothing here is called:
// a global test environment and a listener register themselves at start-up.
// - Not labelled: a test during which the process starts a thread fails and says so (also a
//   thread started by a suite's set-up fails the suite's first test), and so does the
//   program when a thread was started before its first test or after its last.
// - Labelled, run whole with ZUB_CHECK_THREADS_LABEL=1 (the CTest case <program>:threads_label):
//   the program fails when none of its tests started a thread. A process that runs one test or a
//   share of them cannot tell, so this is checked only then.
//
// The sign is glibc's __libc_single_threaded: true until the process's first pthread_create,
// false from then on (glibc does not set it back when the threads end). Every thread passes
// there: the parallel-loop pool, std::thread (libstdc++ calls pthread_create), and under ASan and
// TSan too, whose own pthread_create does its bookkeeping and then calls glibc's. That is why
// nothing is interposed here: the sanitizers intercept pthread_create themselves, and a second
// definition would have to find and call theirs. A fork gives a new process with its own copy of
// the flag: death-test children, and children a test forks itself, never count, whatever they
// run.
//
// The flag is first taken by a constructor that runs before the rest of the program's own
// initialisation. The libraries the program is linked with are initialised before it, and one
// of them may start threads as it is loaded (a threaded BLAS does): the flag is then already
// false, and no thread a test starts can be told from those. The watch says so in one line
// ("... so it watches nothing") and checks nothing, rather than failing every unlabelled program
// before its first test and passing every labelled one unchecked; the <program>:threads_label
// case then counts as skipped (cmake/ZubTesting.cmake). A thread started after that constructor
// and before the first test (a static initializer, a global set-up) is reported as started
// before the first test. The planted faults of tests/thread_watch_check.cmake show each case.
#include <gtest/gtest.h>

#include <errno.h>
#include <sys/single_threaded.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef ZUB_LABELLED_THREADS
#error "compile with ZUB_LABELLED_THREADS 0 or 1 (cmake/ZubTesting.cmake)"
#endif

namespace {

constexpr bool kLabelled = ZUB_LABELLED_THREADS != 0;

// Set once a thread start has been reported, so that one start fails one test, not every test
// that follows it in the same process.
bool reported = false;

// The process had started a thread before the program's own initialisation: the watch is
// blind. Set by takeFlagFirst.
bool threadsBeforeMain = false;

// 101 is the first priority a program may use: the constructor runs before the program's
// other constructors and static initializers, after those of the libraries it is linked with.
__attribute__((constructor(101))) void takeFlagFirst() {
  threadsBeforeMain = !__libc_single_threaded;
}

bool startedThreads() {
  return !threadsBeforeMain && !__libc_single_threaded;
}

// The one line of a blind watch, printed when the tests start.
void sayBlind() {
  std::printf("thread watch: %s started a thread before main, in a library loaded with it, so the threads of "
              "its tests cannot be told from that one and it watches nothing%s\n",
              program_invocation_short_name, kLabelled ? ": the label threads is not checked" : "");
  std::fflush(stdout);
}

std::string unlabelledReport(const std::string &when) {
  return std::string(program_invocation_short_name) + " started a thread " + when +
         ", but the program is not labelled threads: name it among the threaded programs of its "
         "folder's CMakeLists.txt, so that the ThreadSanitizer build runs it";
}

class ThreadListener : public testing::EmptyTestEventListener {
  bool startedBefore = false;
  void OnTestStart(const testing::TestInfo &) override { startedBefore = startedThreads(); }
  void OnTestEnd(const testing::TestInfo &test) override {
    if (kLabelled || reported || !startedThreads()) return;
    reported = true;
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    ADD_FAILURE() << unlabelledReport(startedBefore ? "before " + name + " (in a suite's set-up)"
                                                    : "during " + name);
  }
};

class ThreadEnvironment : public testing::Environment {
  void SetUp() override {
    if (threadsBeforeMain) sayBlind();
    if (kLabelled || !startedThreads()) return;
    reported = true;
    ADD_FAILURE() << unlabelledReport("before its first test");
  }
  void TearDown() override {
    if (!kLabelled) {
      if (!reported && startedThreads()) {
        reported = true;
        ADD_FAILURE() << unlabelledReport("after its last test");
      }
      return;
    }
    const char *check = std::getenv("ZUB_CHECK_THREADS_LABEL");
    if (check && *check && std::string(check) != "0" && !threadsBeforeMain && !startedThreads())
      ADD_FAILURE() << program_invocation_short_name
                    << " is labelled threads, but none of its tests started a thread: take it out "
                       "of the threaded programs of its folder's CMakeLists.txt";
  }
};

// The listener goes after GoogleTest's printer: end events reach the listeners last to first, so
// a failure added here is in the test's result before the printer reports it.
[[maybe_unused]] const bool registered = [] {
  testing::AddGlobalTestEnvironment(new ThreadEnvironment);
  testing::UnitTest::GetInstance()->listeners().Append(new ThreadListener);
  return true;
}();

}  // namespace
