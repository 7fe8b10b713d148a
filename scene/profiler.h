// ZubProfiler: the frame-rate counter of a scene window. It paces the spin animation and feeds
// the frame-rate label. A plain record: update() once per frame; fps is the mean rate over the
// last completed measuring window of `period` seconds (60 before the first start, 0 from a
// start until the first window completes). lastTime == -1 exactly means "stopped": the next
// update starts a new measuring window. Times are seconds read from a monotonic clock
// (replaceable for tests), so a change of the time of day cannot give negative frame times.
#pragma once

class ZubProfiler {
 public:
  using Clock = double (*)();

  ZubProfiler() = default;
  // Advances the counter by one frame; nothing while disabled.
  void update();
  double getFPS() const { return fps; }
  void setlastTime(double t) { lastTime = t; }
  // Seconds from the profiler's clock.
  double getTime() const { return clock(); }
  void setClock(Clock c) { clock = c; }
  static double monotonicSeconds();

  bool enabled = true;
  double frameTime = 0;
  double lastTime = -1;
  double totalTime = 0;
  double fps = 60;
  int frames = 0;
  double windowStart = 0;
  double period = 0.5;

 private:
  Clock clock = &ZubProfiler::monotonicSeconds;
};
