// Boundary extraction of a generated tetrahedral mesh: a grid of n^3 cubes, each cut into six
// tetrahedra around its main diagonal (translated copies, so neighbouring cubes split their
// shared sides alike and the boundary is exactly the 12 n^2 triangles of the outer sides).
// Usage: bench_meshlib_boundary [n] (default 94: 4,983,504 tetrahedra).
#include "meshlib/meshlib.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 94;
  if (n < 1 || n > 200) {
    fprintf(stderr, "n must lie in 1..200\n");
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

  ZubInt_Status status{};
  const int typ[4] = {8, 9, 10, 11};
  int nbrTri[4], nbrQua[4], triSiz = 0, quaSiz = 0;
  int *triNod[4] = {}, *triPar[4] = {}, *quaNod[4] = {}, *quaPar[4] = {};
  const auto start = std::chrono::steady_clock::now();
  const int rc = zub_GetSurfaceMeshFromVolumeMeshAllTyp(obj, typ, nbrTri, triNod, triPar, nullptr, &triSiz, nbrQua,
                                                        quaNod, quaPar, nullptr, &quaSiz, &status);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long long faces = 4LL * nbrTet;
  printf("boundary extraction: %d tetrahedra, %d vertices, %d boundary triangles (expected %d), status %d\n", nbrTet,
         nbrVer, nbrTri[0], 12 * n * n, rc);
  printf("  %.3f s, %.3g element faces/s, %.3g elements/s\n", s, double(faces) / s, double(nbrTet) / s);
  // FNV-1a over the triangles in their output order: equal sums, same surface file.
  uint64_t sum = 1469598103934665603ull;
  for (int i = 0; i < triSiz * nbrTri[0] && triNod[0]; i++)
    for (int b = 0; b < 4; b++) sum = (sum ^ ((unsigned(triNod[0][i]) >> (8 * b)) & 255u)) * 1099511628211ull;
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  printf("  checksum %016llx, peak resident %ld MB\n", (unsigned long long)sum, usage.ru_maxrss / 1024);
  for (int i = 0; i < 4; i++) free(triNod[i]), free(triPar[i]), free(quaNod[i]), free(quaPar[i]);
  zub_FreeInterface(&obj);
  return nbrTri[0] == 12 * n * n && rc == 0 ? 0 : 1;
}
