// Normalized jacobians per second: 1,000,000 P2 tetrahedra and 200,000 Q2 hexahedra, curved by
// a smooth displacement, on 1 thread and on every core, beside the machine's load and the
// tetrahedra's targets (1,000,000 elements/s on one core, efficiency 0.7 on every core). The checksum of
// the values' bits shows that a faster build computes the same values.
// Usage: bench_meshlib_jacobian [tetrahedra] [hexahedra]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "meshlib/meshlib.h"
#include "support/support.h"

namespace {

// count elements of one kind, each its own copy of the reference element shifted along x and
// bent, so that no two elements share a jacobian.
void makeElements(int base, int deg, int count, std::vector<double> &crd, std::vector<int> &idx, int &npe) {
  int w = 0;
  double *ref = GetCrdNodByTyp(base, deg, &w);
  const int lat = base == 8 ? ZUB_LAT_TET : ZUB_LAT_HEX;
  npe = zub_LatticeSize(lat, deg);
  crd.assign(3 + (size_t)count * npe * 3, 0.0);
  idx.assign((size_t)(count + 1) * npe, 0);
  for (int e = 1; e <= count; e++)
    for (int k = 0; k < npe; k++) {
      const double *r = ref + k * w + (base == 8 ? 1 : 0);
      const int v = (e - 1) * npe + k + 1;
      const double x = r[0] + e, y = r[1], z = r[2];
      crd[3 * (size_t)v] = x;
      crd[3 * (size_t)v + 1] = y + 0.05 * std::sin(x * 3 + e);
      crd[3 * (size_t)v + 2] = z + 0.05 * std::cos(y * 2);
      idx[(size_t)e * npe + k] = v;
    }
  free(ref);
}

void run(const char *name, int typ, int base, int deg, int count, int N, bool target) {
  std::vector<double> crd, values((size_t)(count + 1) * N);
  std::vector<int> idx;
  int npe = 0;
  makeElements(base, deg, count, crd, idx, npe);
  const int cores = GetNumberOfCores();
  double single = 0;
  for (int threads : {1, cores}) {
    const auto t0 = std::chrono::steady_clock::now();
    zub_ComputeJacobianByTypThreads(nullptr, crd.data(), typ, count, idx.data(), N, values.data(), 0, threads);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double rate = count / s;
    if (threads == 1) single = rate;
    uint64_t sum = 1469598103934665603ull;  // FNV-1a over the bytes of every value
    for (size_t i = (size_t)N; i < values.size(); i++) {
      unsigned char b[sizeof(double)];
      std::memcpy(b, &values[i], sizeof b);
      for (unsigned char c : b) sum = (sum ^ c) * 1099511628211ull;
    }
    printf("%-16s %8d elements %3d threads %10.3f s %12.0f elements/s  efficiency %.2f  checksum %016llx\n", name,
           count, threads, s, rate, rate / single / threads, (unsigned long long)sum);
  }
  if (target) printf("%-16s target: 1000000 elements/s on 1 thread, efficiency 0.70 on %d threads\n", name, cores);
}

}  // namespace

int main(int argc, char **argv) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3)
    printf("load average %.2f %.2f %.2f on %d cores\n", load[0], load[1], load[2], GetNumberOfCores());
  const int tets = argc > 1 ? atoi(argv[1]) : 1000000;
  const int hexes = argc > 2 ? atoi(argv[2]) : 200000;
  run("P2 tetrahedra", 15, 8, 2, tets, 20, true);
  run("Q2 hexahedra", 16, 11, 2, hexes, 216, false);
  return 0;
}
