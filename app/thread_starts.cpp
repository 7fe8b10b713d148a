// A thread that cannot be started ends the run with status 1 and a line. A library that starts
// a thread and waits for it (Qt's D-Bus connection and event reader, the OpenGL driver's
// rendering threads) waits forever, or crashes, when the start fails, past the memory a run is
// given (ulimit -v) or the threads it may have: every start of the process passes here, in this
// program's own definition of pthread_create, which hands it to the system's (the next
// definition in the lookup order) and, when the system refuses it for want of resources, says
// so, removes the temporaries of the writes under way and ends the program; nothing else is
// waited for, since the thread that asks may hold a library's lock. The program's own pools cope
// with a refused start (zub_BeginToleratedThreadStarts) and are left to do so.
//
// The sanitizers intercept pthread_create themselves: their builds keep the system's behaviour.
#ifndef ZUB_SANITIZER_BUILD

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "support/support.h"

namespace {

using ThreadCreate = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);

ThreadCreate systemThreadCreate() {
  static const ThreadCreate next = (ThreadCreate)dlsym(RTLD_NEXT, "pthread_create");
  return next;
}

[[noreturn]] void endRun(int error) {
  std::fflush(stdout);
  std::printf("  ## ERROR: a thread of the run cannot be started: %s; the run ends\n", std::strerror(error));
  std::fflush(stdout);
  zub_RemoveTemporaries();
  _exit(1);
}

}  // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*start)(void *), void *arg) {
  const ThreadCreate next = systemThreadCreate();
  const int rc = next ? next(thread, attr, start, arg) : ENOSYS;
  // EAGAIN is the system's want of resources (memory for the stack, the limit of threads); a
  // refused attribute is the caller's to handle.
  if (rc == EAGAIN && !zub_ThreadStartsTolerated()) endRun(rc);
  return rc;
}

#endif
