// The frame-rate counter of a scene window.
#include "scene/profiler.h"

#include <chrono>

double ZubProfiler::monotonicSeconds() {
  using namespace std::chrono;
  // A steady clock never runs backwards, so frame times cannot turn negative when the system time
  // is changed.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ZubProfiler::update() {
  if (!enabled) return;
  const double t = getTime();
  // -1 means no frame yet: the first call only sets the starting times.
  if (lastTime == -1) {
    lastTime = t;
    frameTime = 0;
    fps = 0;
    frames = 0;
    windowStart = t;
    return;
  }
  frameTime = t - lastTime;
  lastTime = t;
  totalTime += frameTime;
  frames++;
  const double elapsed = t - windowStart;
  if (elapsed >= period) {
    // An average over the window: 30 frames in 0.5 s give 60.
    fps = frames / elapsed;
    frames = 0;
    windowStart = t;
  }
}
