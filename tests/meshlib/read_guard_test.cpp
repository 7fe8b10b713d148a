// The read-crash guard, always in a child process: a fatal signal during a guarded read ends
// the program with the banner on stderr, the farewell on stdout and status 1.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <functional>
#include <thread>

#include "meshio_fixtures.h"
#include "meshlib/meshlib.h"

using namespace meshio_test;

namespace {

struct ChildResult {
  bool exited = false;
  int code = -1;
  std::string out, err;
};

// Runs fn in a forked child whose stdout and stderr go to files; the child exits with 0 when
// fn returns.
ChildResult runInChild(const std::function<void()> &fn) {
  TempDir dir;
  std::string out = dir.file("out"), err = dir.file("err");
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(99);
    fn();
    fflush(stdout);
    _exit(0);
  }
  ChildResult r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.exited = WIFEXITED(status);
  r.code = r.exited ? WEXITSTATUS(status) : -1;
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

const char kMeshBanner[] = "\n  ## ERROR WHILE READING MESH DATA. PLEASE CHECK YOUR DATA\n";
const char kSolBanner[] = "\n  ## ERROR WHILE READING SOLUTION DATA. PLEASE CHECK YOUR DATA\n";
const char kFarewell[] = "  Thank you for using Zubel 4\n";

class ReadGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zub_ReadGuardActive()) GTEST_SKIP() << "the guard is off in sanitizer builds";
  }
};

TEST_F(ReadGuard, EachHandlerWritesItsLines) {
  struct Case {
    void (*handler)(int);
    int signo;
    std::string err;
  };
  const Case cases[] = {
      {sigILLErr, SIGILL, std::string(kMeshBanner) + "  ## Illegal instruction\n"},
      {sigFPEErr, SIGFPE,
       std::string(kMeshBanner) +
           "  ## Invalid operation, maybe some arithmetic error that occurred like division by "
           "zero, floating point error\n"},
      {sigBUSErr, SIGBUS,
       std::string(kMeshBanner) +
           "  ## Bus error, memory referenced does not exist i.e de-referencing a memory "
           "location out of memory space\n"},
      {sigSEGVErr, SIGSEGV, std::string(kMeshBanner) + "  ## Segmentation violation\n"},
      {sigQUITErr, SIGQUIT, std::string(kMeshBanner) + "  ## SIGQUIT\n"},
      {readMshErr, SIGSEGV, kMeshBanner},
      {readSolErr, SIGBUS, kSolBanner},
  };
  for (const Case &c : cases) {
    ChildResult r = runInChild([&] {
      void (*const handlers[5])(int) = {c.handler, c.handler, c.handler, c.handler, c.handler};
      zub_InstallReadGuard(handlers);
      printf("buffered ");  // stdio output is not flushed by the handler: it may be mid-write
      raise(c.signo);
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, kFarewell);
  }
}

__attribute__((noinline)) int recurse(int depth) {
  volatile char pad[4096];
  pad[0] = (char)depth;
  if (depth > (1 << 30)) return 0;  // never reached: the stack ends long before
  return recurse(depth + 1) + pad[0];
}

TEST_F(ReadGuard, StackOverflowIsReportedFromTheAlternateStack) {
  ChildResult r = runInChild([] {
    void (*const handlers[5])(int) = {sigILLErr, sigFPEErr, sigBUSErr, sigSEGVErr, sigQUITErr};
    zub_InstallReadGuard(handlers);
    recurse(0);
  });
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, std::string(kMeshBanner) + "  ## Segmentation violation\n");
}

// A signal that arrives while zub_OpenMesh (or zub_OpenSolution) is inside the reader. The
// readers open only regular files, so nothing makes them wait for a signal; instead the reader
// runs again and again on a missing file while a second thread waits until it sees the guard's
// SIGQUIT handler in place, then the handler it saw is run as the signal would run it.
ChildResult signalDuringRead(const char *name, bool solution) {
  TempDir dir;
  std::string missing = dir.file(name);
  return runInChild([&] {
    std::atomic<void (*)(int)> seen{nullptr};
    std::thread t([&seen] {
      for (;;) {
        struct sigaction cur;
        sigaction(SIGQUIT, nullptr, &cur);
        if (cur.sa_handler != SIG_DFL && cur.sa_handler != SIG_IGN) {
          seen = cur.sa_handler;
          return;
        }
      }
    });
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    o->dim = 3;
    ZubInt_Status st{};
    while (!seen.load()) {
      if (solution)
        zub_OpenSolution(o, missing.c_str(), &st);
      else
        zub_OpenMesh(o, missing.c_str(), &st);
    }
    t.join();
    seen.load()(SIGQUIT);
  });
}

TEST_F(ReadGuard, SignalDuringMeshReadEndsWithMeshBanner) {
  ChildResult r = signalDuringRead("missing.mesh", false);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, std::string(kMeshBanner) + "  ## SIGQUIT\n");
  EXPECT_EQ(r.out, kFarewell);
}

TEST_F(ReadGuard, SignalDuringSolutionReadEndsWithSolutionBanner) {
  ChildResult r = signalDuringRead("missing.sol", true);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, kSolBanner);
  EXPECT_EQ(r.out, kFarewell);
}

void customHandler(int) {}

bool isDefault(int signo) {
  struct sigaction cur;
  sigaction(signo, nullptr, &cur);
  return cur.sa_handler == SIG_DFL;
}

TEST_F(ReadGuard, SignalsHaveTheirDefaultActionAfterARead) {
  ChildResult r = runInChild([] {
    for (int s : {SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGQUIT}) signal(s, customHandler);
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    ZubInt_Status st{};
    zub_OpenMesh(o, "/nonexistent/cube.mesh", &st);
    for (int s : {SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGQUIT})
      if (!isDefault(s)) _exit(10 + s);
    signal(SIGSEGV, customHandler);
    zub_OpenSolution(o, "/nonexistent/cube.sol", &st);
    if (!isDefault(SIGSEGV)) _exit(50);
    // CGNS names are read unguarded: a handler of the caller stays.
    signal(SIGSEGV, customHandler);
    zub_OpenMesh(o, "/nonexistent/cube.cgns", &st);
    if (isDefault(SIGSEGV)) _exit(60);
    zub_FreeInterface(&o);
  });
  EXPECT_EQ(r.code, 0);
}

}  // namespace
