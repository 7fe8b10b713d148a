// The read-crash guard: while a mesh-file reader runs, a fatal signal ends the program with a
// message that blames the data instead of a bare crash report.
//
// The handlers run in signal context, so they only call write() with fixed strings and end
// with _exit(1); stdio is never touched there (its locks may be held by the faulting code).
// They run on an alternate signal stack so that a fault caused by a stack overflow is still
// reported. In sanitizer and fuzz builds (ZUB_SANITIZER_BUILD) the guard does nothing at all:
// those tools must see the real fault, and resetting the signals to their default action
// would remove their own handlers.
#include "meshlib/meshlib.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

const char kMeshBanner[] = "\n  ## ERROR WHILE READING MESH DATA. PLEASE CHECK YOUR DATA\n";
const char kSolBanner[] = "\n  ## ERROR WHILE READING SOLUTION DATA. PLEASE CHECK YOUR DATA\n";
const char kFarewell[] = "  Thank you for using Zubel 4\n";

void writeAll(int fd, const char *text, size_t len) {
  while (len > 0) {
    ssize_t n = write(fd, text, len);
    if (n <= 0) return;
    text += n;
    len -= (size_t)n;
  }
}

template <size_t N>
void writeText(int fd, const char (&text)[N]) {
  writeAll(fd, text, N - 1);
}

// Banner and optional signal line on stderr, farewell on stdout, status 1.
template <size_t B, size_t L>
[[noreturn]] void reportAndExit(const char (&banner)[B], const char (&line)[L]) {
  writeText(STDERR_FILENO, banner);
  if (L > 1) writeText(STDERR_FILENO, line);
  writeText(STDOUT_FILENO, kFarewell);
  _exit(1);
}

#ifndef ZUB_SANITIZER_BUILD
const int kGuardedSignals[] = {SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGQUIT};

// One alternate stack for the whole process; the guard is never nested (one read at a time
// on the main thread).
alignas(16) char guardStack[1 << 16];
stack_t previousStack;
bool stackInstalled = false;
#endif

}  // namespace

void sigILLErr(int) { reportAndExit(kMeshBanner, "  ## Illegal instruction\n"); }
void sigFPEErr(int) {
  reportAndExit(kMeshBanner,
                "  ## Invalid operation, maybe some arithmetic error that occurred like division by "
                "zero, floating point error\n");
}
void sigBUSErr(int) {
  reportAndExit(kMeshBanner,
                "  ## Bus error, memory referenced does not exist i.e de-referencing a memory "
                "location out of memory space\n");
}
void sigSEGVErr(int) { reportAndExit(kMeshBanner, "  ## Segmentation violation\n"); }
void sigQUITErr(int) { reportAndExit(kMeshBanner, "  ## SIGQUIT\n"); }
void readMshErr(int) { reportAndExit(kMeshBanner, ""); }
void readSolErr(int) { reportAndExit(kSolBanner, ""); }

void zub_InstallReadGuard(void (*const handlers[5])(int)) {
#ifdef ZUB_SANITIZER_BUILD
  (void)handlers;
#else
  stack_t stack;
  memset(&stack, 0, sizeof stack);
  stack.ss_sp = guardStack;
  stack.ss_size = sizeof guardStack;
  stack.ss_flags = 0;
  stackInstalled = sigaltstack(&stack, &previousStack) == 0;
  for (int i = 0; i < 5; i++) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = handlers[i];
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_ONSTACK;
    sigaction(kGuardedSignals[i], &action, nullptr);
  }
#endif
}

void zub_RemoveReadGuard(void) {
#ifndef ZUB_SANITIZER_BUILD
  for (int signo : kGuardedSignals) {
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, nullptr);
  }
  if (stackInstalled) {
    // Give back the stack that was in force before (usually none).
    sigaltstack(&previousStack, nullptr);
    stackInstalled = false;
  }
#endif
}

int zub_ReadGuardActive(void) {
#ifdef ZUB_SANITIZER_BUILD
  return 0;
#else
  return 1;
#endif
}
