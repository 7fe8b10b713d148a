// The temporaries of the writes and a signal that ends the program: each case runs in a child
// process, which the signal ends; the parent reads its status and the folder it leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "support/support.h"

namespace {

struct Folder {
  std::string path;
  Folder() {
    char name[] = "/tmp/zub-temporaries-XXXXXX";
    path = mkdtemp(name) ? name : "";
  }
  ~Folder() {
    if (!path.empty() && std::system(("rm -rf '" + path + "'").c_str()) != 0) std::perror("rm");
  }
  std::string at(const std::string &name) const { return path + "/" + name; }
  void write(const std::string &name, const std::string &text) const { std::ofstream(at(name)) << text; }
  std::string read(const std::string &name) const {
    std::ifstream f(at(name));
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::set<std::string> names() const {
    std::set<std::string> all;
    FILE *p = popen(("ls -1A '" + path + "'").c_str(), "r");
    char line[4096];
    while (p && std::fgets(line, sizeof line, p)) {
      std::string s = line;
      s.pop_back();
      all.insert(s);
    }
    if (p) pclose(p);
    return all;
  }
};

// A temporary for target in the folder, holding text; its name.
std::string makeTemporary(const Folder &f, const std::string &target, const std::string &text) {
  std::string name = f.at(target) + ".XXXXXX";
  const int fd = zub_MakeTemporary(&name[0]);
  if (fd < 0) _exit(90);
  if (::write(fd, text.data(), text.size()) != (ssize_t)text.size()) _exit(91);
  close(fd);
  return name;
}

// How the child ended: its signal, or 1000 + its exit status.
int ending(pid_t child) {
  int st = 0;
  if (waitpid(child, &st, 0) != child) return -1;
  return WIFSIGNALED(st) ? WTERMSIG(st) : WIFEXITED(st) ? 1000 + WEXITSTATUS(st) : -1;
}

// Three temporaries: one renamed over its target, one removed, one still waiting when the
// signal comes. The signal removes the last and ends the child with itself.
TEST(Temporaries, ASignalRemovesTheWaitingOnesAndEndsTheProgramWithItself) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(sig));
    Folder f;
    f.write("kept", "a file of an earlier run\n");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
      zub_RemoveTemporariesOnEndingSignals();
      const std::string placed = makeTemporary(f, "placed", "new\n");
      const std::string dropped = makeTemporary(f, "dropped", "dropped\n");
      makeTemporary(f, "kept", "would replace kept\n");
      if (zub_RenameTemporary(placed.c_str(), f.at("placed").c_str()) != 0) _exit(92);
      if (zub_RemoveTemporary(dropped.c_str()) != 0) _exit(93);
      raise(sig);
      _exit(94);
    }
    EXPECT_EQ(ending(child), sig);
    EXPECT_EQ(f.names(), (std::set<std::string>{"kept", "placed"}));
    EXPECT_EQ(f.read("kept"), "a file of an earlier run\n");
    EXPECT_EQ(f.read("placed"), "new\n");
  }
}

// A signal the program was started to ignore (nohup's hang-up) stays ignored: the program goes
// on, and its temporary with it.
TEST(Temporaries, ASignalIgnoredAtTheStartStaysIgnored) {
  Folder f;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    zub_RemoveTemporariesOnEndingSignals();
    const std::string t = makeTemporary(f, "out", "new\n");
    raise(SIGHUP);
    _exit(zub_RenameTemporary(t.c_str(), f.at("out").c_str()) == 0 ? 7 : 8);
  }
  EXPECT_EQ(ending(child), 1007);
  EXPECT_EQ(f.names(), std::set<std::string>{"out"});
}

// A thread that makes temporaries and renames them over one target, again and again, while the
// signal reaches the process (any thread) or that thread itself: whatever step the thread is
// in, the signal leaves the target and no temporary.
TEST(Temporaries, ASignalAmidStepsOfAnotherThreadLeavesNoTemporary) {
  for (bool toTheWorker : {false, true}) {
    SCOPED_TRACE(toTheWorker ? "to the thread that writes" : "to the process");
    Folder f;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
      zub_RemoveTemporariesOnEndingSignals();
      static std::atomic<long> renamed{0};
      std::thread worker([&] {
        for (;;) {
          const std::string t = makeTemporary(f, "out", "new\n");
          if (zub_RenameTemporary(t.c_str(), f.at("out").c_str()) != 0) _exit(95);
          renamed++;
        }
      });
      // Once the thread is well under way.
      while (renamed.load() < 200) sched_yield();
      if (toTheWorker)
        pthread_kill(worker.native_handle(), SIGTERM);
      else
        kill(getpid(), SIGTERM);
      worker.join();
      _exit(96);
    }
    EXPECT_EQ(ending(child), SIGTERM);
    EXPECT_EQ(f.names(), std::set<std::string>{"out"});
  }
}

// A run of steps taken as one: a signal that comes while the thread takes them waits for their
// end, and then finds every temporary of the run renamed.
TEST(Temporaries, ASignalWaitsForTheStepsTakenAsOne) {
  Folder f;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
    zub_RemoveTemporariesOnEndingSignals();
    const std::string a = makeTemporary(f, "a", "a\n"), b = makeTemporary(f, "b", "b\n");
    zub_BeginTemporarySteps();
    kill(getpid(), SIGTERM);
    if (zub_RenameTemporary(a.c_str(), f.at("a").c_str()) != 0) _exit(97);
    if (zub_RenameTemporary(b.c_str(), f.at("b").c_str()) != 0) _exit(98);
    zub_EndTemporarySteps();
    _exit(99);
  }
  EXPECT_EQ(ending(child), SIGTERM);
  EXPECT_EQ(f.names(), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(f.read("a"), "a\n");
}

// An allocation that fails on a thread where nothing catches it: the run ends with status 1 and
// its line, the waiting temporary removed; another uncaught exception still aborts.
TEST(Temporaries, AnAllocationNoOneCatchesEndsTheRunWithOne) {
  struct Case {
    bool outOfMemory;
    int ending;
    const char *said;
  };
  const Case cases[] = {{true, 1001, "  ## ERROR: the run is out of memory; the run ends\n"},
                        {false, SIGABRT, ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.outOfMemory ? "std::bad_alloc" : "another exception");
    Folder f;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      if (!freopen(f.at("said").c_str(), "w", stdout)) _exit(90);
      signal(SIGABRT, SIG_DFL);
      zub_EndRunWhenMemoryRunsOut();
      makeTemporary(f, "out", "new\n");
      std::thread worker([&] {
        if (c.outOfMemory) throw std::bad_alloc();
        throw std::runtime_error("not memory");
      });
      worker.join();
      _exit(95);
    }
    EXPECT_EQ(ending(child), c.ending);
    EXPECT_EQ(f.read("said"), c.said);
    // The abort leaves its temporary, as any crash does.
    EXPECT_EQ(f.names().size(), c.outOfMemory ? 1u : 2u);
    EXPECT_EQ(f.names().count("said"), 1u);
  }
}

}  // namespace
