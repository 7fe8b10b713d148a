/*
 * Probes the X server by opening and at once closing a connection, pausing 100 ms between tries,
 * until one succeeds or time runs out.
 */
#include "tests/common/wait_for_display.h"

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

void zubWaitForDisplay(double seconds) {
  const char* display = std::getenv("DISPLAY");
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!display || !*display || (platform && *platform && std::strcmp(platform, "xcb") != 0)) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (int attempt = 0;; ++attempt) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const int error = xcb_connection_has_error(c);
    // xcb_connect returns an object even on failure, so every attempt is disconnected, once its
    // error has been read.
    xcb_disconnect(c);
    if (!error) {
      if (attempt > 0) std::fprintf(stderr, "display %s answered after %d retries\n", display, attempt);
      return;
    }
    // Tested after the attempt, so 0 seconds still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}
