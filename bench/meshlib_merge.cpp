// Speed and peak memory of the vertex merge (zub_MergeVertices and the renumbering that
// follows) on the shapes that cost it most, each case in a process of its own so that the peak
// it reports is its own, on one thread and on the merge's own thread count:
//  - cloud: N vertices of which 10% repeat another vertex (exactly, or moved by less than the
//    box half-width), N / 3 triangles over them; beside it, in the same run, a single-threaded
//    hash grid written here numbers the vertices the same way (survivors numbered in order,
//    every vertex of a survivor's box given its number), whose numbering the merged triangles
//    must match;
//  - twice: a surface given twice, as a mesh appended to itself gives it (T triangles and every
//    side of them as an edge, then the same again under new vertex numbers), by the exact and
//    the box merge, at T / 4, T / 2 and T; once with its vertices numbered at random, as a
//    mesher leaves them; and once with two copies swapped halfway down each list, so that the
//    copies follow their originals entity by entity only up to there;
//  - fans: vertices each shared by 10^4 triangles (a disc of 10^4 sectors about its centre, with
//    its rim as edges), some T / 10^4 of them, given twice;
//  - kinds: a block of hexahedra beside a block of tetrahedra, their boundary as quadrilaterals
//    and triangles and a field at the tetrahedra, given twice.
// A line per case and thread count: counts before and after, seconds of the merge, the peak
// memory of the process during the merge (VmHWM, counted again from the start of the merge)
// and its memory before the merge. The merge reports every merged
// vertex on stdout: stdout goes to /dev/null while it runs and the figures go to stderr.
//   bench_meshlib_merge [vertices, default 10000000] [triangles T, default 2000000] [case] [threads]
// where case, when given and not empty, runs only the cases whose name begins with it, and
// threads, when given, runs them on that many threads only.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/tet_grid.h"
#include "meshlib/merge_internal.h"
#include "meshlib/meshlib.h"

namespace {

// Deterministic uniform numbers in [0, 1).
struct Lcg {
  unsigned long long s = 88172645463325252ULL;
  double next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return (double)(s >> 11) * (1.0 / 9007199254740992.0);
  }
};

// A field of /proc/self/status in MB.
double statusMB(const char *field) {
  FILE *f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t len = strlen(field);
  while (fgets(line, sizeof line, f))
    if (strncmp(line, field, len) == 0) kb = atof(line + len + 1);
  fclose(f);
  return kb / 1024;
}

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

// The node lists of one kind of an object, as the builders below fill them.
struct Rows {
  int npe;
  std::vector<int> idx, ref;  // 1-based like the object's (row 0 unused)
  explicit Rows(int nodes) : npe(nodes), idx((size_t)nodes, 0), ref(1, 0) {}
  int count() const { return (int)ref.size() - 1; }
  void add(std::initializer_list<int> nodes, int reference = 1) {
    idx.insert(idx.end(), nodes);
    ref.push_back(reference);
  }
};

// obj given twice, as a mesh appended to itself: its vertices again after its own, and every
// list of the kinds the builders fill (edges, triangles, quadrilaterals, tetrahedra,
// hexahedra, with the fields at tetrahedra) again after its own over the new vertices.
void giveTwice(zub_object *o) {
  const int nv = o->nbrVer;
  o->verCrd = (double *)realloc(o->verCrd, sizeof(double) * 3 * (2 * (size_t)nv + 1));
  o->verRef = (int *)realloc(o->verRef, sizeof(int) * (2 * (size_t)nv + 1));
  memcpy(&o->verCrd[3 * ((size_t)nv + 1)], &o->verCrd[3], sizeof(double) * 3 * (size_t)nv);
  memcpy(&o->verRef[nv + 1], &o->verRef[1], sizeof(int) * (size_t)nv);
  o->nbrVer = o->maxVer = 2 * nv;
  struct Kind {
    int *zub_object::*idx;
    int *zub_object::*ref;
    int zub_object::*nbr;
    int zub_object::*max;
    int npe;
  } kinds[] = {{&zub_object::edgIdx, &zub_object::edgRef, &zub_object::nbrEdg, &zub_object::maxEdg, 2},
               {&zub_object::triIdx, &zub_object::triRef, &zub_object::nbrTri, &zub_object::maxTri, 3},
               {&zub_object::quaIdx, &zub_object::quaRef, &zub_object::nbrQua, &zub_object::maxQua, 4},
               {&zub_object::tetIdx, &zub_object::tetRef, &zub_object::nbrTet, &zub_object::maxTet, 4},
               {&zub_object::hexIdx, &zub_object::hexRef, &zub_object::nbrHex, &zub_object::maxHex, 8}};
  for (const Kind &k : kinds) {
    const size_t n = (size_t)(o->*k.nbr), npe = (size_t)k.npe;
    if (!(o->*k.idx) || n == 0) continue;
    int *idx = (int *)realloc(o->*k.idx, sizeof(int) * npe * (2 * n + 1));
    int *ref = (int *)realloc(o->*k.ref, sizeof(int) * (2 * n + 1));
    for (size_t i = npe; i < npe * (n + 1); i++) idx[i + npe * n] = idx[i] + nv;
    memcpy(&ref[n + 1], &ref[1], sizeof(int) * n);
    o->*k.idx = idx, o->*k.ref = ref;
    o->*k.nbr = o->*k.max = (int)(2 * n);
  }
  if (zub_solution *sol = o->tetSol) {
    const size_t n = (size_t)sol->nbrEnt;
    sol->sol = (double *)realloc(sol->sol, sizeof(double) * (2 * n + 1));
    memcpy(&sol->sol[n + 1], &sol->sol[1], sizeof(double) * n);
    sol->nbrEnt = (int)(2 * n);
  }
}

void setRows(zub_object *o, int *zub_object::*idx, int *zub_object::*ref, int zub_object::*nbr,
             int zub_object::*max, const Rows &r) {
  o->*idx = (int *)malloc(sizeof(int) * r.idx.size());
  o->*ref = (int *)malloc(sizeof(int) * r.ref.size());
  memcpy(o->*idx, r.idx.data(), sizeof(int) * r.idx.size());
  memcpy(o->*ref, r.ref.data(), sizeof(int) * r.ref.size());
  o->*nbr = o->*max = r.count();
}

// A grid of m x m unit squares, two triangles each, with every side of a square as an edge.
void buildGrid(zub_object *o, int m) {
  zubBenchGridVertices(o, m + 1, m + 1, 1, 1);
  Rows tri(3), edg(2);
  for (int j = 0; j <= m; j++)
    for (int i = 0; i <= m; i++) {
      const int a = 1 + i + (m + 1) * j, b = a + 1, c = a + m + 1, d = c + 1;
      if (i < m && j < m) tri.add({a, b, d}, 1), tri.add({a, d, c}, 2);
      if (i < m) edg.add({a, b});
      if (j < m) edg.add({a, c});
    }
  setRows(o, &zub_object::triIdx, &zub_object::triRef, &zub_object::nbrTri, &zub_object::maxTri, tri);
  setRows(o, &zub_object::edgIdx, &zub_object::edgRef, &zub_object::nbrEdg, &zub_object::maxEdg, edg);
}

// `discs` discs of `sectors` triangles about their centres, a row of them 3 apart along x,
// each rim as edges: every centre is shared by `sectors` triangles.
void buildFans(zub_object *o, int discs, int sectors) {
  const double pi = 3.14159265358979323846;
  const int per = 1 + sectors, nv = discs * per;
  o->dim = 3;
  o->nbrVer = o->maxVer = nv;
  o->verCrd = (double *)calloc(3 * ((size_t)nv + 1), sizeof(double));
  o->verRef = (int *)calloc((size_t)nv + 1, sizeof(int));
  Rows tri(3), edg(2);
  for (int d = 0; d < discs; d++) {
    const int centre = 1 + d * per;
    o->verCrd[3 * centre] = 3.0 * d;
    for (int s = 0; s < sectors; s++) {
      double *p = &o->verCrd[3 * (size_t)(centre + 1 + s)];
      p[0] = 3.0 * d + cos(2 * pi * s / sectors), p[1] = sin(2 * pi * s / sectors);
      const int a = centre + 1 + s, b = centre + 1 + (s + 1) % sectors;
      tri.add({centre, a, b}, 1 + d);
      edg.add({a, b}, 1 + d);
    }
  }
  setRows(o, &zub_object::triIdx, &zub_object::triRef, &zub_object::nbrTri, &zub_object::maxTri, tri);
  setRows(o, &zub_object::edgIdx, &zub_object::edgRef, &zub_object::nbrEdg, &zub_object::maxEdg, edg);
}

// A block of k x k x k cubes as tetrahedra (six a cube, a field of one value each) and beside it
// along x the same block as hexahedra; the outer faces of the tetrahedra as triangles and those
// of the hexahedra as quadrilaterals.
void buildKinds(zub_object *o, int k) {
  zubBenchTetGrid(o, k, k, k, 6 * k * k * k);
  const int tetVer = o->nbrVer;
  zubBenchHexGrid(o, k, k, k, k + 1.0);
  const int v = k + 1;
  auto at = [&](int first, int i, int j, int l) { return first + 1 + i + v * (j + v * l); };
  Rows tri(3), qua(4);
  // The six sides of a block, each as (fixed axis, its value); the other two axes span it.
  for (int axis = 0; axis < 3; axis++)
    for (int side : {0, k})
      for (int s = 0; s < k; s++)
        for (int t = 0; t < k; t++) {
          int p[4][3];
          const int st[4][2] = {{s, t}, {s + 1, t}, {s + 1, t + 1}, {s, t + 1}};
          for (int c = 0; c < 4; c++) {
            p[c][axis] = side, p[c][(axis + 1) % 3] = st[c][0], p[c][(axis + 2) % 3] = st[c][1];
          }
          int a[4], h[4];
          for (int c = 0; c < 4; c++)
            a[c] = at(0, p[c][0], p[c][1], p[c][2]), h[c] = at(tetVer, p[c][0], p[c][1], p[c][2]);
          tri.add({a[0], a[1], a[2]}, 1 + axis), tri.add({a[0], a[2], a[3]}, 1 + axis);
          qua.add({h[0], h[1], h[2], h[3]}, 4 + axis);
        }
  setRows(o, &zub_object::triIdx, &zub_object::triRef, &zub_object::nbrTri, &zub_object::maxTri, tri);
  setRows(o, &zub_object::quaIdx, &zub_object::quaRef, &zub_object::nbrQua, &zub_object::maxQua, qua);
  const int nt = o->nbrTet;
  zub_solution *sol = zub_allocsol();
  sol->own = 1, sol->dim = 3, sol->kind = 1, sol->nbrNod = 1, sol->nbrEnt = nt;
  sol->sol = (double *)malloc(sizeof(double) * ((size_t)nt + 1));
  for (int e = 0; e <= nt; e++) sol->sol[e] = e;
  o->tetSol = sol;
}

// Two entities swapped in the copy's half of each kind, halfway down it.
void swapHalfway(zub_object *o) {
  auto swapRows = [](int *idx, int n, int npe) {
    if (!idx || n < 8) return;
    const size_t a = (size_t)(n / 2 + n / 4), b = a + 1;
    for (int j = 0; j < npe; j++) std::swap(idx[npe * a + (size_t)j], idx[npe * b + (size_t)j]);
  };
  swapRows(o->edgIdx, o->nbrEdg, 2);
  swapRows(o->triIdx, o->nbrTri, 3);
}

struct Case {
  std::string name;
  double tol;
  std::function<void(zub_object *)> build;
  bool checked;  // the numbering compared with the hash grid's
};

// Runs one case in a child process and prints its line.
void run(const Case &c, int threads, int nVer) {
  fflush(stderr);
  const pid_t pid = fork();
  if (pid != 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    return;
  }
  zub_object *o = nullptr;
  zub_NewInterface(&o);
  c.build(o);
  const int nv = o->nbrVer, ne = o->nbrEdg, nt = o->nbrTri, nq = o->nbrQua, ntet = o->nbrTet, nh = o->nbrHex;
  std::vector<int> ref;
  double dtRef = 0;
  if (c.checked) {
    const double t0 = zubBenchSeconds();
    ref = hashGridNumbering(o->verCrd, nVer, c.tol);
    dtRef = zubBenchSeconds() - t0;
  }
  // The peak from here on is the merge's (the hash grid's tables are gone): the kernel starts
  // the count again at what the process holds.
  if (FILE *f = fopen("/proc/self/clear_refs", "w")) {
    fputs("5", f);
    fclose(f);
  }
  const double before = statusMB("VmRSS:");
  const double t0 = zubBenchSeconds();
  zubBenchQuietly([&] { zubmerge::MergeVertices(o, nullptr, c.tol, false, threads); });
  const double dt = zubBenchSeconds() - t0;
  const double peak = statusMB("VmHWM:");
  fprintf(stderr, "merge %-14s threads %2d  vertices %9d -> %9d", c.name.c_str(), threads, nv, o->nbrVer);
  if (ne) fprintf(stderr, "  edges %d -> %d", ne, o->nbrEdg);
  if (nt) fprintf(stderr, "  triangles %d -> %d", nt, o->nbrTri);
  if (nq) fprintf(stderr, "  quads %d -> %d", nq, o->nbrQua);
  if (ntet) fprintf(stderr, "  tets %d -> %d", ntet, o->nbrTet);
  if (nh) fprintf(stderr, "  hexes %d -> %d", nh, o->nbrHex);
  fprintf(stderr, "\n      %-14s %6.3f s  peak %7.1f MB  (%.1f MB before the merge)", "", dt, peak, before);
  if (c.checked) {
    bool same = o->nbrVer == *std::max_element(ref.begin(), ref.end());
    for (long k = 3; same && k < 3 * ((long)o->nbrTri + 1); k++) same = o->triIdx[k] == ref[(size_t)k - 2];
    fprintf(stderr, "  hash grid %.2f s, ratio %.2f, %s numbering", dtRef, dt / dtRef, same ? "same" : "DIFFERENT");
  }
  fprintf(stderr, "\n");
  fflush(stderr);
  _exit(0);
}

}  // namespace

int main(int argc, char **argv) {
  const int nVer = argc > 1 ? atoi(argv[1]) : 10000000;
  const int nTri = argc > 2 ? atoi(argv[2]) : 2000000;
  const std::string only = argc > 3 ? argv[3] : "";
  const int onlyThreads = argc > 4 ? atoi(argv[4]) : 0;
  std::vector<Case> cases = {
      {"cloud exact", 0.0, [&](zub_object *o) { buildCloud(o, nVer, 0.0); }, true},
      {"cloud box", 1e-7, [&](zub_object *o) { buildCloud(o, nVer, 1e-7); }, true},
  };
  for (int part : {4, 2, 1}) {
    const int m = (int)std::sqrt(nTri / part / 2.0);
    const std::string size = std::to_string(2 * m * m / 1000) + "k";
    auto twice = [m](zub_object *o) {
      buildGrid(o, m);
      giveTwice(o);
    };
    cases.push_back({"twice " + size, 0.0, twice, false});
    if (part == 1) {
      cases.push_back({"twice box " + size, 0.25, twice, false});
      cases.push_back({"twice shuffled", 0.0,
                       [twice](zub_object *o) {
                         twice(o);
                         zubBenchShuffleVertices(o, 1, 7);
                       },
                       false});
      cases.push_back({"twice swapped", 0.0,
                       [twice](zub_object *o) {
                         twice(o);
                         swapHalfway(o);
                       },
                       false});
    }
  }
  const int sectors = 10000, discs = std::max(1, nTri / sectors);
  cases.push_back({"fans", 0.0, [=](zub_object *o) {
                     buildFans(o, discs, sectors);
                     giveTwice(o);
                   },
                   false});
  const int k = std::max(2, (int)std::cbrt(nTri / 7.0));
  cases.push_back({"kinds", 0.0, [=](zub_object *o) {
                     buildKinds(o, k);
                     giveTwice(o);
                   },
                   false});
  const int machine = (int)std::thread::hardware_concurrency();
  for (const Case &c : cases) {
    if (c.name.compare(0, only.size(), only) != 0) continue;
    if (onlyThreads > 0) {
      run(c, onlyThreads, nVer);
      continue;
    }
    for (int threads : {1, machine > 1 ? machine : 1}) run(c, threads, nVer);
  }
  return 0;
}
