// Speed of two editing operations on large objects:
//  - vertex merge of N vertices of which 10% repeat another vertex (exactly, or moved by less
//    than the box half-width), with a triangle list to renumber; beside it, in the same run, a
//    single-threaded hash grid written here that numbers the vertices the same way (survivors
//    numbered in order, every vertex of a survivor's box given its number), whose numbering
//    the merged triangles must match;
//  - vertex merge of a surface given twice (about T triangles and their edges, each given again
//    under new vertex numbers), whose second copy merges wholly into the first;
//  - connected components of a triangulated grid of about T triangles cut into strips.
// The merge reports every merged vertex on stdout: stdout goes to /dev/null while it runs and
// the figures are printed on stderr.
//   bench_meshlib_edit [vertices, default 10000000] [triangles, default 5000000]
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/tet_grid.h"
#include "meshlib/meshlib.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Deterministic uniform numbers in [0, 1).
struct Lcg {
  unsigned long long s = 88172645463325252ULL;
  double next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return (double)(s >> 11) * (1.0 / 9007199254740992.0);
  }
};

// n vertices: the first 90% random in the unit cube, the rest copies of random earlier ones,
// moved by up to `jitter` per coordinate; n / 3 triangles over them.
void buildCloud(zub_object *o, int n, double jitter) {
  Lcg r;
  o->dim = 3;
  o->nbrVer = o->maxVer = n;
  o->verCrd = (double *)malloc(sizeof(double) * 3 * ((size_t)n + 1));
  o->verRef = (int *)calloc((size_t)n + 1, sizeof(int));
  const int unique = n - n / 10;
  for (int i = 1; i <= unique; i++)
    for (int c = 0; c < 3; c++) o->verCrd[3 * i + c] = r.next();
  for (int i = unique + 1; i <= n; i++) {
    const int src = 1 + (int)(r.next() * unique);
    for (int c = 0; c < 3; c++) o->verCrd[3 * i + c] = o->verCrd[3 * src + c] + jitter * (r.next() - 0.5);
  }
  const int nt = n / 3;
  o->nbrTri = o->maxTri = nt;
  o->triIdx = (int *)malloc(sizeof(int) * 3 * ((size_t)nt + 1));
  o->triRef = (int *)calloc((size_t)nt + 1, sizeof(int));
  for (int e = 1; e <= nt; e++)
    for (int k = 0; k < 3; k++) o->triIdx[3 * e + k] = 3 * (e - 1) + k + 1;
}

// A grid of m x m squares, two triangles each; every 100th row of squares is left out, so the
// surface falls into strips.
int buildStrips(zub_object *o, int m) {
  o->dim = 3;
  const int nv = (m + 1) * (m + 1);
  o->nbrVer = o->maxVer = nv;
  o->verCrd = (double *)malloc(sizeof(double) * 3 * ((size_t)nv + 1));
  o->verRef = (int *)calloc((size_t)nv + 1, sizeof(int));
  for (int j = 0; j <= m; j++)
    for (int i = 0; i <= m; i++) {
      double *p = &o->verCrd[3 * (1 + i + (m + 1) * j)];
      p[0] = i, p[1] = j, p[2] = 0;
    }
  o->triIdx = (int *)malloc(sizeof(int) * 3 * (2 * (size_t)m * m + 1));
  int nt = 0;
  for (int j = 0; j < m; j++) {
    if (j % 100 == 99) continue;
    for (int i = 0; i < m; i++) {
      const int a = 1 + i + (m + 1) * j, b = a + 1, c = a + m + 1, d = c + 1;
      int *t = &o->triIdx[3 * ++nt];
      t[0] = a, t[1] = b, t[2] = d;
      t = &o->triIdx[3 * ++nt];
      t[0] = a, t[1] = d, t[2] = c;
    }
  }
  o->nbrTri = o->maxTri = nt;
  o->triRef = (int *)calloc((size_t)nt + 1, sizeof(int));
  return nt;
}

// A surface given twice, as a mesh appended to itself gives it: a grid of m x m squares, two
// triangles each, with every side of a square as an edge, then the same vertices, triangles
// and edges again under new numbers. Merged, every triangle and edge of the second copy is one
// with the first's: the most a merge can make one.
void buildTwice(zub_object *o, int m) {
  o->dim = 3;
  const int nv = (m + 1) * (m + 1), nt = 2 * m * m, ne = 2 * m * (m + 1);
  o->nbrVer = o->maxVer = 2 * nv;
  o->verCrd = (double *)malloc(sizeof(double) * 3 * (2 * (size_t)nv + 1));
  o->verRef = (int *)calloc(2 * (size_t)nv + 1, sizeof(int));
  for (int j = 0; j <= m; j++)
    for (int i = 0; i <= m; i++)
      for (int copy = 0; copy < 2; copy++) {
        double *p = &o->verCrd[3 * ((size_t)copy * nv + 1 + i + (m + 1) * j)];
        p[0] = i, p[1] = j, p[2] = 0;
      }
  o->nbrTri = o->maxTri = 2 * nt;
  o->triIdx = (int *)malloc(sizeof(int) * 3 * (2 * (size_t)nt + 1));
  o->triRef = (int *)calloc(2 * (size_t)nt + 1, sizeof(int));
  o->nbrEdg = o->maxEdg = 2 * ne;
  o->edgIdx = (int *)malloc(sizeof(int) * 2 * (2 * (size_t)ne + 1));
  o->edgRef = (int *)calloc(2 * (size_t)ne + 1, sizeof(int));
  int t = 0, e = 0;
  for (int copy = 0; copy < 2; copy++) {
    const int shift = copy * nv;
    for (int j = 0; j < m; j++)
      for (int i = 0; i < m; i++) {
        const int a = shift + 1 + i + (m + 1) * j, b = a + 1, c = a + m + 1, d = c + 1;
        int *r = &o->triIdx[3 * (size_t)++t];
        r[0] = a, r[1] = b, r[2] = d;
        r = &o->triIdx[3 * (size_t)++t];
        r[0] = a, r[1] = d, r[2] = c;
      }
    for (int j = 0; j <= m; j++)
      for (int i = 0; i <= m; i++) {
        const int a = shift + 1 + i + (m + 1) * j;
        if (i < m) o->edgIdx[2 * (size_t)++e] = a, o->edgIdx[2 * (size_t)e + 1] = a + 1;
        if (j < m) o->edgIdx[2 * (size_t)++e] = a, o->edgIdx[2 * (size_t)e + 1] = a + m + 1;
      }
  }
}

uint64_t mix(uint64_t x) {
  x ^= x >> 31;
  x *= 0x7fb5d329728ea185ULL;
  x ^= x >> 27;
  x *= 0x81dadef4bc2dd44dULL;
  return x ^ (x >> 33);
}

// The reference: one open-addressing table of cells (exact mode: of coordinates), each slot
// holding its key, filled and queried in vertex order on one thread. Returns the new number of
// every old vertex.
std::vector<int> hashGridNumbering(const double *crd, int n, double tol) {
  const bool exact = tol <= 1.1754943508222875e-38;
  const double h = 2 * tol;
  size_t size = 1;
  while (size < 2 * (size_t)n) size *= 2;
  const size_t mask = size - 1;
  struct Slot {
    uint64_t key[3];
    int first, last;
  };
  // Huge pages for its arrays, as the merge asks for its own.
  auto filled = [](auto &v, size_t count, auto value) {
    v.reserve(count);
    const uintptr_t a = ((uintptr_t)v.data() + 4095) & ~(uintptr_t)4095;
    const uintptr_t b = ((uintptr_t)v.data() + count * sizeof(value)) & ~(uintptr_t)4095;
    if (b > a) madvise((void *)a, b - a, MADV_HUGEPAGE);
    v.assign(count, value);
  };
  std::vector<Slot> table;
  std::vector<int> next, numberOf;
  filled(table, size, Slot{{0, 0, 0}, 0, 0});
  filled(next, (size_t)n + 1, 0);
  filled(numberOf, (size_t)n + 1, 0);
  auto keyOf = [&](const double *p, uint64_t k[3]) {
    for (int a = 0; a < 3; a++) {
      if (exact) {
        double x = p[a] + 0.0;
        memcpy(&k[a], &x, 8);
      } else {
        k[a] = (uint64_t)(int64_t)std::floor(p[a] / h);
      }
    }
  };
  auto find = [&](const uint64_t k[3]) -> Slot & {
    size_t s = mix(k[0] ^ mix(k[1] ^ mix(k[2]))) & mask;
    while (table[s].first && memcmp(table[s].key, k, sizeof(uint64_t) * 3)) s = (s + 1) & mask;
    return table[s];
  };
  // Cells first (chains in vertex order), then the numbering.
  for (int i = 1; i <= n; i++) {
    uint64_t k[3];
    keyOf(&crd[3 * (size_t)i], k);
    Slot &s = find(k);
    if (!s.first) {
      memcpy(s.key, k, sizeof k);
      s.first = i;
    } else {
      next[s.last] = i;
    }
    s.last = i;
  }
  int kept = 0;
  for (int i = 1; i <= n; i++) {
    const double *p = &crd[3 * (size_t)i];
    uint64_t k[3];
    if (exact) {
      keyOf(p, k);
      const int first = find(k).first;
      numberOf[i] = first == i ? ++kept : numberOf[first];
      continue;
    }
    if (numberOf[i]) continue;
    numberOf[i] = ++kept;
    const double lo[3] = {p[0] - tol, p[1] - tol, p[2] - tol}, hi[3] = {p[0] + tol, p[1] + tol, p[2] + tol};
    uint64_t c0[3], c1[3];
    keyOf(lo, c0), keyOf(hi, c1);
    for (k[0] = c0[0]; (int64_t)k[0] <= (int64_t)c1[0]; k[0]++)
      for (k[1] = c0[1]; (int64_t)k[1] <= (int64_t)c1[1]; k[1]++)
        for (k[2] = c0[2]; (int64_t)k[2] <= (int64_t)c1[2]; k[2]++)
          for (int j = find(k).first; j; j = next[j]) {
            const double *v = &crd[3 * (size_t)j];
            if (j != i && lo[0] <= v[0] && v[0] <= hi[0] && lo[1] <= v[1] && v[1] <= hi[1] && lo[2] <= v[2] &&
                v[2] <= hi[2])
              numberOf[j] = kept;
          }
  }
  return numberOf;
}

}  // namespace

int main(int argc, char **argv) {
  const int nVer = argc > 1 ? atoi(argv[1]) : 10000000;
  const int nTri = argc > 2 ? atoi(argv[2]) : 5000000;

  struct Mode {
    const char *name;
    double tol, jitter;
  } modes[] = {{"exact", 0.0, 0.0}, {"box 1e-7", 1e-7, 1e-7}};
  for (const Mode &md : modes) {
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    buildCloud(o, nVer, md.jitter);
    double t0 = now();
    const std::vector<int> ref = hashGridNumbering(o->verCrd, nVer, md.tol);
    const double dtRef = now() - t0;
    t0 = now();
    zubBenchQuietly([&] { zub_MergeVertices(o, nullptr, md.tol); });
    const double dt = now() - t0;
    bool same = o->nbrVer == *std::max_element(ref.begin(), ref.end());
    for (long k = 3; same && k < 3 * ((long)o->nbrTri + 1); k++) same = o->triIdx[k] == ref[(size_t)k - 2];
    fprintf(stderr,
            "merge %-9s %d vertices -> %d in %.2f s: %.2f million vertices/s; hash grid %.2f s, ratio %.2f; "
            "%s numbering\n",
            md.name, nVer, o->nbrVer, dt, nVer / dt / 1e6, dtRef, dt / dtRef, same ? "same" : "DIFFERENT");
    zub_FreeInterface(&o);
  }

  {
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    const int m = (int)std::sqrt(nTri / 4.0);
    buildTwice(o, m);
    const int nv = o->nbrVer, nt = o->nbrTri, ne = o->nbrEdg;
    const double t0 = now();
    zubBenchQuietly([&] { zub_MergeVertices(o, nullptr, 0.0); });
    const double dt = now() - t0;
    fprintf(stderr, "merge twice     %d vertices, %d triangles, %d edges -> %d, %d, %d in %.2f s\n", nv, nt, ne,
            o->nbrVer, o->nbrTri, o->nbrEdg, dt);
    zub_FreeInterface(&o);
  }

  zub_object *o = nullptr;
  zub_NewInterface(&o);
  const int m = (int)std::sqrt(nTri / 2.0);
  const int nt = buildStrips(o, m);
  ZubInt_Status st{};
  double t0 = now();
  zubBenchQuietly([&] { zub_SetRefAsConnectedComponents2D(o, 1, &st); });
  const double dt = now() - t0;
  int maxRef = 0;
  for (int e = 1; e <= nt; e++)
    if (o->triRef[e] > maxRef) maxRef = o->triRef[e];
  fprintf(stderr, "components %d triangles -> %d components in %.2f s: %.2f million triangles/s\n", nt, maxRef, dt,
          nt / dt / 1e6);
  zub_FreeInterface(&o);
  return 0;
}
