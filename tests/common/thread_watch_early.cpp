// A library that starts a thread as it is loaded, as a threaded BLAS does, for the planted
// faults of the thread watch (tests/thread_watch_check.cmake): only when ZUB_PLANT_THREAD is
// "before-main", so that the planted programs linked with it run as usual otherwise.
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

bool started = false;

__attribute__((constructor)) void startThreadOnLoad() {
  const char *plant = std::getenv("ZUB_PLANT_THREAD");
  if (!plant || std::strcmp(plant, "before-main") != 0) return;
  std::thread t([] {});
  t.join();
  started = true;
}

}  // namespace

// Whether the library started its thread; a program that calls it keeps the library loaded.
extern "C" int zubPlantedEarlyThread() {
  return started ? 1 : 0;
}
