// The temporaries of the writes, and their removal when a signal ends the program (see
// support.h).
//
// A handler may run on any thread, at any point of any other. What it reads is a plain list of
// names, changed only inside steps; it waits until no step is underway and then walks the list,
// which nothing changes any more: a step that begins once a handler has looked waits for the
// program to end instead. The thread that takes a step blocks the ending signals meanwhile, so
// no handler runs on it in the middle of its own step (and waits for it forever).
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <mutex>
#include <new>

#include "support/support.h"

namespace {

// The signals that end a run from outside: a scheduler's time limit, a terminal's interrupt and
// hang-up, and the reader of its output gone (zubel4 ... | head).
const int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

// The names of the temporaries that exist: malloc'd texts, changed under the lock and inside a
// step only. Never released: a handler may read them up to the end of the program.
char **names = nullptr;
size_t count = 0, capacity = 0;
std::mutex lock;

std::atomic<int> stepsUnderway{0};
std::atomic<bool> ending{false};
thread_local int depth = 0;
thread_local sigset_t maskBefore;

// A step on the temporaries of the thread, nested steps counting as one.
struct Step {
  Step() { zub_BeginTemporarySteps(); }
  ~Step() { zub_EndTemporarySteps(); }
  Step(const Step &) = delete;
  Step &operator=(const Step &) = delete;
};

bool list(const char *name) {
  std::lock_guard<std::mutex> hold(lock);
  if (count == capacity) {
    const size_t grown = capacity ? 2 * capacity : 64;
    char **more = (char **)realloc(names, grown * sizeof *names);
    if (!more) return false;
    names = more;
    capacity = grown;
  }
  char *copy = strdup(name);
  if (!copy) return false;
  names[count++] = copy;
  return true;
}

void unlist(const char *name) {
  std::lock_guard<std::mutex> hold(lock);
  for (size_t i = count; i-- > 0;)
    if (strcmp(names[i], name) == 0) {
      free(names[i]);
      names[i] = names[--count];
      return;
    }
}

extern "C" void endRun(int signal) {
  zub_RemoveTemporaries();
  // The default action, once this handler returns (the signal is blocked until then), ends the
  // program with the status the signal gives.
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

}  // namespace

void zub_BeginTemporarySteps(void) {
  if (depth > 0) {
    depth++;
    return;
  }
  // The signals are blocked before the step is counted: a handler that came between the two on
  // this thread would take a step for its own that was never counted and wait for ever.
  const sigset_t set = endingSignals();
  pthread_sigmask(SIG_BLOCK, &set, &maskBefore);
  depth = 1;
  stepsUnderway.fetch_add(1);
  if (ending.load()) {
    // A handler has looked at the list, or is waiting to: it ends the program once it has
    // removed what it holds, and nothing may be made or renamed after it.
    stepsUnderway.fetch_sub(1);
    for (;;) pause();
  }
}

void zub_EndTemporarySteps(void) {
  if (depth <= 0 || --depth > 0) return;
  stepsUnderway.fetch_sub(1);
  pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
}

int zub_MakeTemporary(char *pattern) {
  if (!pattern) {
    errno = EINVAL;
    return -1;
  }
  Step step;
  const int fd = mkstemp(pattern);
  if (fd < 0) return -1;
  if (!list(pattern)) {
    close(fd);
    unlink(pattern);
    errno = ENOMEM;
    return -1;
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  return fd;
}

int zub_RenameTemporary(const char *temporary, const char *target) {
  if (!temporary || !target) {
    errno = EINVAL;
    return -1;
  }
  Step step;
  if (std::rename(temporary, target) != 0) return -1;
  unlist(temporary);
  return 0;
}

int zub_RemoveTemporary(const char *temporary) {
  if (!temporary) return 0;
  Step step;
  const int rc = unlink(temporary);
  const int error = errno;
  unlist(temporary);
  errno = error;
  return rc;
}

void zub_RemoveTemporaries(void) {
  const int error = errno;
  ending.store(true);
  // A run that ends from within a step of its own (an allocation refused while outputs are
  // replaced, the terminate handler called without unwinding) would wait for itself: the
  // ending signals are blocked inside a step, so only the thread's own end of a run gets here.
  if (depth > 0) {
    depth = 0;
    stepsUnderway.fetch_sub(1);
  }
  while (stepsUnderway.load() != 0) {
    const struct timespec millisecond = {0, 1000000};
    nanosleep(&millisecond, nullptr);
  }
  for (size_t i = 0; i < count; i++) unlink(names[i]);
  errno = error;
}

void zub_RemoveTemporariesOnEndingSignals(void) {
  for (int s : kEndingSignals) {
    struct sigaction before = {};
    // A signal the program was started to ignore (nohup's hang-up) stays ignored.
    if (sigaction(s, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction act = {};
    act.sa_handler = endRun;
    act.sa_mask = endingSignals();
    sigaction(s, &act, nullptr);
  }
}

namespace {

std::terminate_handler terminateBefore = nullptr;

// The line is written with write(2): the allocator has just failed, and stdio may need it.
[[noreturn]] void endRunOrTerminate() {
  if (const std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
      static const char line[] = "  ## ERROR: the run is out of memory; the run ends\n";
      std::fflush(stdout);
      if (::write(STDOUT_FILENO, line, sizeof line - 1) < 0) {
        // Nothing left to tell it with.
      }
      zub_RemoveTemporaries();
      _exit(1);
    } catch (...) {
    }
  }
  if (terminateBefore) terminateBefore();
  abort();
}

}  // namespace

void zub_EndRunWhenMemoryRunsOut(void) {
  const std::terminate_handler before = std::set_terminate(endRunOrTerminate);
  if (before != endRunOrTerminate) terminateBefore = before;
}
