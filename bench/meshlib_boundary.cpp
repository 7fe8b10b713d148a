// Boundary extraction of a generated tetrahedral mesh: a grid of n^3 cubes, each cut into six
// tetrahedra around its main diagonal (translated copies, so neighbouring cubes split their
// shared sides alike and the boundary is exactly the 12 n^2 triangles of the outer sides).
// Beside it, in the same run, a sort-based extraction written here: every face as its sorted
// vertex triple, all faces sorted, the ones seen once kept; both must find the same faces.
// Usage: bench_meshlib_boundary [n [runs]] (default 94: 4,983,504 tetrahedra; 3 runs, medians).
#include "meshlib/meshlib.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Face = std::array<int, 3>;

Face sorted(int a, int b, int c) {
  if (a > b) std::swap(a, b);
  if (b > c) std::swap(b, c);
  if (a > b) std::swap(a, b);
  return {a, b, c};
}

// The reference: faces of the tetrahedra 1..nbrTet (4 indices each, 1-based rows), sorted,
// each kept when it is not equal to its neighbours.
std::vector<Face> sortBoundary(const int *tetIdx, int nbrTet) {
  static const int fac[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
  std::vector<Face> all;
  all.reserve(4 * size_t(nbrTet));
  for (int t = 1; t <= nbrTet; t++) {
    const int *v = tetIdx + 4 * size_t(t);
    for (int f = 0; f < 4; f++) all.push_back(sorted(v[fac[f][0]], v[fac[f][1]], v[fac[f][2]]));
  }
  std::sort(all.begin(), all.end());
  std::vector<Face> out;
  for (size_t i = 0; i < all.size();) {
    size_t j = i + 1;
    while (j < all.size() && all[j] == all[i]) j++;
    if (j - i == 1) out.push_back(all[i]);
    i = j;
  }
  return out;
}

// The same with each triple packed into one 64-bit word (21 bits a vertex), which sorts faster;
// empty when the vertex numbers do not fit.
std::vector<Face> sortBoundaryPacked(const int *tetIdx, int nbrTet, int nbrVer) {
  static const int fac[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
  if (nbrVer >= (1 << 21)) return {};
  std::vector<uint64_t> all;
  all.reserve(4 * size_t(nbrTet));
  for (int t = 1; t <= nbrTet; t++) {
    const int *v = tetIdx + 4 * size_t(t);
    for (int f = 0; f < 4; f++) {
      const Face k = sorted(v[fac[f][0]], v[fac[f][1]], v[fac[f][2]]);
      all.push_back(uint64_t(k[0]) << 42 | uint64_t(k[1]) << 21 | uint64_t(k[2]));
    }
  }
  std::sort(all.begin(), all.end());
  std::vector<Face> out;
  const uint64_t mask = (uint64_t(1) << 21) - 1;
  for (size_t i = 0; i < all.size();) {
    size_t j = i + 1;
    while (j < all.size() && all[j] == all[i]) j++;
    if (j - i == 1) out.push_back({int(all[i] >> 42), int(all[i] >> 21 & mask), int(all[i] & mask)});
    i = j;
  }
  return out;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 94;
  const int runs = argc > 2 ? atoi(argv[2]) : 3;
  if (n < 1 || n > 200 || runs < 1 || runs > 100) {
    fprintf(stderr, "n must lie in 1..200, runs in 1..100\n");
    return 1;
  }
  zub_object *obj = nullptr;
  if (zub_NewInterface(&obj)) return 1;
  const int m = n + 1;
  const int nbrVer = m * m * m, nbrTet = 6 * n * n * n;
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = nbrVer;
  obj->verCrd = static_cast<double *>(malloc(sizeof(double) * 3 * (size_t(nbrVer) + 1)));
  obj->verRef = static_cast<int *>(calloc(size_t(nbrVer) + 1, sizeof(int)));
  obj->nbrTet = obj->maxTet = nbrTet;
  obj->tetIdx = static_cast<int *>(malloc(sizeof(int) * 4 * (size_t(nbrTet) + 1)));
  obj->tetRef = static_cast<int *>(calloc(size_t(nbrTet) + 1, sizeof(int)));
  if (!obj->verCrd || !obj->verRef || !obj->tetIdx || !obj->tetRef) {
    fprintf(stderr, "out of memory\n");
    return 1;
  }
  auto id = [m](int i, int j, int k) { return 1 + i + m * (j + m * k); };
  for (int k = 0; k < m; k++)
    for (int j = 0; j < m; j++)
      for (int i = 0; i < m; i++) {
        double *x = obj->verCrd + 3 * size_t(id(i, j, k));
        x[0] = double(i) / n, x[1] = double(j) / n, x[2] = double(k) / n;
      }
  // Cube corners 1..8 as in the unit cube (1 origin, 7 opposite), six positive tetrahedra.
  const int tets[6][4] = {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}};
  const int off[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  int t = 0;
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++)
        for (const auto &tet : tets) {
          t++;
          for (int c = 0; c < 4; c++) {
            const int *o = off[tet[c]];
            obj->tetIdx[4 * size_t(t) + size_t(c)] = id(i + o[0], j + o[1], k + o[2]);
          }
          obj->tetRef[t] = 1;
        }

  double load[3] = {};
  if (getloadavg(load, 3) < 1) load[0] = -1;
  ZubInt_Status status{};
  const int typ[4] = {8, 9, 10, 11};
  std::vector<double> lib, ref, packed, ratio;
  bool ok = true;
  long libPeak = 0;
  for (int r = 0; r < runs && ok; r++) {
    int nbrTri[4], nbrQua[4], triSiz = 0, quaSiz = 0;
    int *triNod[4] = {}, *triPar[4] = {}, *quaNod[4] = {}, *quaPar[4] = {};
    auto start = std::chrono::steady_clock::now();
    const int rc = zub_GetSurfaceMeshFromVolumeMeshAllTyp(obj, typ, nbrTri, triNod, triPar, nullptr, &triSiz, nbrQua,
                                                          quaNod, quaPar, nullptr, &quaSiz, &status);
    lib.push_back(seconds(start));
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    if (r == 0) libPeak = usage.ru_maxrss / 1024;
    start = std::chrono::steady_clock::now();
    const std::vector<Face> expected = sortBoundary(obj->tetIdx, nbrTet);
    ref.push_back(seconds(start));
    start = std::chrono::steady_clock::now();
    const std::vector<Face> expectedPacked = sortBoundaryPacked(obj->tetIdx, nbrTet, nbrVer);
    packed.push_back(seconds(start));
    ratio.push_back(lib.back() / std::min(ref.back(), packed.back()));
    // FNV-1a over the triangles in their output order: equal sums, same surface file.
    uint64_t sum = 1469598103934665603ull;
    for (int i = 0; i < triSiz * nbrTri[0] && triNod[0]; i++)
      for (int b = 0; b < 4; b++) sum = (sum ^ ((unsigned(triNod[0][i]) >> (8 * b)) & 255u)) * 1099511628211ull;
    std::vector<Face> found;
    for (int i = 0; i < nbrTri[0] && triNod[0] && triSiz >= 3; i++) {
      const int *v = triNod[0] + size_t(triSiz) * i;
      found.push_back(sorted(v[0], v[1], v[2]));
    }
    std::sort(found.begin(), found.end());
    const bool same = found == expected && (expectedPacked.empty() || expectedPacked == expected);
    ok = same && nbrTri[0] == 12 * n * n && rc == 0;
    printf("run %d: library %.3f s, sort-based %.3f s (packed keys %.3f s); %d boundary triangles (expected %d), "
           "status %d, "
           "same faces as the sort: %s, checksum %016llx\n",
           r + 1, lib.back(), ref.back(), packed.back(), nbrTri[0], 12 * n * n, rc, same ? "yes" : "NO",
           (unsigned long long)sum);
    for (int i = 0; i < 4; i++) free(triNod[i]), free(triPar[i]), free(quaNod[i]), free(quaPar[i]);
  }
  const double s = median(lib), sr = median(ref), sp = median(packed);
  const long long faces = 4LL * nbrTet;
  printf("boundary extraction: %d tetrahedra, %d vertices, median of %d runs, load %.1f\n", nbrTet, nbrVer,
         int(lib.size()), load[0]);
  printf("  library    %.3f s, %.3g element faces/s, %.3g elements/s\n", s, double(faces) / s, double(nbrTet) / s);
  printf("  sort-based %.3f s (triples), %.3f s (packed 64-bit keys)\n", sr, sp);
  printf("  library / faster sort-based, median of the runs' ratios: %.2f (goal <= 1)\n", median(ratio));
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  printf("  peak resident %ld MB after the library's first run (mesh included), %ld MB in all\n", libPeak,
         usage.ru_maxrss / 1024);
  zub_FreeInterface(&obj);
  return ok ? 0 : 1;
}
