// The thread starts the program's own pools cope with when they fail: a count per thread, read
// by the entry point when a start fails (app/thread_starts.cpp).
#include "support/support.h"

namespace {

// Constant-initialised: the count is there before any constructor runs, for a library that
// starts a thread as it is loaded.
thread_local int tolerated = 0;

}  // namespace

void zub_BeginToleratedThreadStarts(void) { tolerated++; }

void zub_EndToleratedThreadStarts(void) {
  if (tolerated > 0) tolerated--;
}

int zub_ThreadStartsTolerated(void) { return tolerated > 0 ? 1 : 0; }
