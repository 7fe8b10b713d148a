// Parallel-loop library benchmark: static and dynamic launches of a memory-bound and a
// compute-bound body against the serial loop, for 1..p threads, and Hilbert renumbering.
//   bench_support_taslib [indices (1e8)] [max threads (online processors)] [points (1e7)]
// Each figure is the best of three runs.
#include "support/support.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct Arrays {
  const float *x;
  float *y;
  double *sums;  // one padded slot per thread
};

const int sumStride = 8;  // 64 bytes between the threads' sums

void MemoryBody(int begin, int end, int, void *data) {
  const Arrays *a = (const Arrays *)data;
  for (int i = begin; i <= end; i++) a->y[i] = 2.0f * a->x[i] + 1.0f;
}

void ComputeBody(int begin, int end, int thread, void *data) {
  const Arrays *a = (const Arrays *)data;
  double sum = 0.0;
  for (int i = begin; i <= end; i++) {
    double v = (double)i;
    for (int k = 0; k < 6; k++) v = std::sqrt(v + k);
    sum += v;
  }
  a->sums[thread * sumStride] += sum;
}

template <typename Run> double Best(Run run) {
  double best = 1e30;
  for (int r = 0; r < 3; r++) {
    const double start = GetWallClock();
    run();
    const double elapsed = GetWallClock() - start;
    if (elapsed < best) best = elapsed;
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? (int)atof(argv[1]) : 100000000;
  const int cores = GetNumberOfCores();
  const int maxThreads = argc > 2 ? atoi(argv[2]) : (cores > 0 ? cores : 1);
  const int points = argc > 3 ? (int)atof(argv[3]) : 10000000;

  std::vector<float> x((size_t)n + 1), y((size_t)n + 1);
  for (int i = 0; i <= n; i++) x[i] = (float)(i % 1000);
  std::vector<double> sums((size_t)TaslibMaxThreads * sumStride, 0.0);
  Arrays arrays{x.data(), y.data(), sums.data()};

  struct Body {
    const char *name;
    ParallelLoopProcedure procedure;
  } bodies[] = {{"memory", MemoryBody}, {"compute", ComputeBody}};

  // Speed-ups mean little on a machine that is busy with other work: say how busy it was.
  double load[1] = {-1.0};
  getloadavg(load, 1);
  printf("indices %d, online processors %d, load average %.1f\n", n, cores, load[0]);
  printf("%-8s %-8s %7s %10s %8s %10s\n", "body", "launch", "threads", "seconds", "speed-up",
         "efficiency");
  for (const Body &body : bodies) {
    const double serial = Best([&] { body.procedure(1, n, 0, &arrays); });
    printf("%-8s %-8s %7d %10.4f %8.2f %10.2f\n", body.name, "serial", 1, serial, 1.0, 1.0);
    for (int threads = 1; threads <= maxThreads; threads++) {
      ParallelContext context = InitParallel(threads);
      if (!context) {
        fprintf(stderr, "no pool of %d threads\n", threads);
        return 1;
      }
      const int type = NewType(context, n);
      const int other = NewType(context, threads);
      for (int dynamic = 0; dynamic <= 1; dynamic++) {
        const double t = Best([&] {
          LaunchParallel(context, type, dynamic ? other : 0, body.procedure, &arrays);
        });
        printf("%-8s %-8s %7d %10.4f %8.2f %10.2f\n", body.name, dynamic ? "dynamic" : "static",
               threads, t, serial / t, serial / t / threads);
      }
      StopParallel(context);
    }
  }

  // Hilbert renumbering of random points in the unit cube, on all threads.
  std::vector<double> coordinates(3 * ((size_t)points + 1));
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (double &c : coordinates) c = unit(random);
  std::vector<RenumberingRecord> records((size_t)points + 1);
  const double box[6] = {0, 0, 0, 1, 1, 1};
  ParallelContext context = InitParallel(maxThreads);
  double best = 1e30;
  for (int r = 0; r < 3; r++) {
    const double start = GetWallClock();
    if (!HilbertRenumbering(context, points, box, coordinates.data(), records.data())) {
      fprintf(stderr, "renumbering failed\n");
      return 1;
    }
    const double elapsed = GetWallClock() - start;
    if (elapsed < best) best = elapsed;
    FreeType(context, r + 1);
  }
  printf("hilbert  %d points, %d threads: %.3f s, %.3g points/s\n", points, maxThreads, best,
         points / best);
  StopParallel(context);
  double total = 0.0;
  for (double s : sums) total += s;
  printf("(checksum %.6g)\n", total + y[n]);
  return 0;
}
