// A watchdog for tests of threaded code.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

// Runs body on a thread of its own and ends the program when it does not finish in time:
// a lost wake-up shows as a hang, which must fail the test instead of stalling the suite.
inline void RunWithin(int seconds, const std::function<void()> &body) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread runner([&] {
    body();
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    finished.notify_one();
  });
  std::unique_lock<std::mutex> lock(mutex);
  if (!finished.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; })) {
    fprintf(stderr, "hang: not finished within %d s\n", seconds);
    std::_Exit(3);
  }
  lock.unlock();
  runner.join();
}
