// Surface reconstruction (zub_CheckSurfMesh, nothing written) of generated meshes without any
// surface face. First an n^3 block of hexahedra, a block of 6 n^3 tetrahedra, and the two side
// by side in one mesh (apart, so that its faces are those of the two blocks), each with a vertex
// field, then with a field on every element instead (which the reconstruction carries to the
// added faces): a mesh of two kinds should cost no more than its parts alone, and the last
// column gives its time over the sum of theirs. Then the shapes around one busy vertex or edge,
// no field, each at sizes four times apart, whose time should grow four times too: a ball of
// tetrahedra all sharing its centre vertex, a cone of tetrahedra all sharing one edge, a fan of
// prisms all sharing its axis; the ball and the cone also with the other vertices numbered at
// random around the busy ones, and half a cone and half a fan around one edge. Last a box of
// about 2.3 million tetrahedra whose vertices are numbered at random, as a mesher numbers
// them, for its peak memory.
// Each case runs in a child process of its own, so that its peak resident memory is its own:
// the mesh alone, and the peak during the reconstruction. The cases take turns, so that what
// else runs on the machine weighs on all of them alike, and each gives the median of its times.
// One thread (the reconstruction has no other); times are processor time, which other work on
// the machine disturbs less than the wall clock.
// Usage: bench_meshlib_checksurf [n [repeats [case]]] (default 50 and 7; 64 gives 262,144
// hexahedra and 1,572,864 tetrahedra; a case name runs that case alone).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "bench/tet_grid.h"
#include "meshlib/meshlib.h"

namespace {

enum Shape {
  kHexahedra,
  kTetrahedra,
  kBoth,
  kStarBall,
  kShuffledStarBall,
  kEdgeCone,
  kShuffledEdgeCone,
  kPrismFan,
  kConeAndFan,
  kShuffledBox
};

// One scalar per vertex or per element: the x coordinate of the vertex or of the element's
// first node.
zub_solution *field(int nbrEnt, const int *idx, int nodes, const double *crd) {
  zub_solution *f = zub_allocsol();
  f->own = 1, f->dim = 3, f->kind = 1, f->nbrEnt = nbrEnt, f->nbrNod = 1, f->deg = 0;
  f->sol = (double *)calloc((size_t)nbrEnt + 1, sizeof(double));
  for (int e = 1; e <= nbrEnt; e++) f->sol[e] = crd[3 * (size_t)(idx ? idx[(size_t)nodes * e] : e)];
  return f;
}

struct Case {
  const char *name;
  Shape shape;
  int size;  // the blocks' n (0: the command line's), the star ball's bands, else the elements
  bool elementFields;
  // The column after the peak: 'p' this case's time over the sum of the two before it (its
  // parts), 'g' over the case before it (growth), else nothing.
  char ratio;
};

const Case kCases[] = {
    {"hexahedra, vertex field", kHexahedra, 0, false, 0},
    {"tetrahedra, vertex field", kTetrahedra, 0, false, 0},
    {"both, vertex field", kBoth, 0, false, 'p'},
    {"hexahedra, element field", kHexahedra, 0, true, 0},
    {"tetrahedra, element field", kTetrahedra, 0, true, 0},
    {"both, element field", kBoth, 0, true, 'p'},
    {"star ball 25 x 50", kStarBall, 25, false, 0},
    {"star ball 50 x 100", kStarBall, 50, false, 'g'},
    {"star ball 100 x 200", kStarBall, 100, false, 'g'},
    {"star ball 100 x 200, rim shuffled", kShuffledStarBall, 100, false, 0},
    {"edge cone 250,000", kEdgeCone, 250000, false, 0},
    {"edge cone 1,000,000", kEdgeCone, 1000000, false, 'g'},
    {"edge cone 1,000,000, rim shuffled", kShuffledEdgeCone, 1000000, false, 0},
    {"prism fan 200,000", kPrismFan, 200000, false, 0},
    {"prism fan 800,000", kPrismFan, 800000, false, 'g'},
    {"cone and fan 2 x 400,000", kConeAndFan, 400000, false, 0},
    {"shuffled box 73x73x72", kShuffledBox, 0, false, 0},
};

zub_object *mesh(const Case &c, int n) {
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  switch (c.shape) {
    case kStarBall:
    case kShuffledStarBall:
      zubBenchStarBall(obj, c.size, 2 * c.size);
      if (c.shape == kShuffledStarBall) zubBenchShuffleVertices(obj, 2, 39600);
      return obj;
    case kEdgeCone:
    case kShuffledEdgeCone:
      zubBenchAxisFan(obj, c.size, 0);
      if (c.shape == kShuffledEdgeCone) zubBenchShuffleVertices(obj, 3, 1000000);
      return obj;
    case kPrismFan:
      zubBenchAxisFan(obj, 0, c.size);
      return obj;
    case kConeAndFan:
      zubBenchAxisFan(obj, c.size, c.size);
      return obj;
    case kShuffledBox:
      zubBenchTetGrid(obj, 73, 73, 72, 6 * 73 * 73 * 72);
      zubBenchShuffleVertices(obj, 1, 2291000);
      return obj;
    default:
      break;
  }
  if (c.shape != kHexahedra) zubBenchTetGrid(obj, n, n, n, 6 * n * n * n);
  if (c.shape != kTetrahedra) zubBenchHexGrid(obj, n, n, n, c.shape == kBoth ? n + 2.0 : 0.0);
  if (!c.elementFields) {
    obj->verSol = field(obj->nbrVer, nullptr, 0, obj->verCrd);
  } else {
    if (obj->nbrTet) obj->tetSol = field(obj->nbrTet, obj->tetIdx, 4, obj->verCrd);
    if (obj->nbrHex) obj->hexSol = field(obj->nbrHex, obj->hexIdx, 8, obj->verCrd);
  }
  return obj;
}

double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

double peakMB() {
  struct rusage u;
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;
}

struct Figures {
  double seconds, meshMB, peakMB;
  int elements, faces;
};

// One reconstruction on a fresh mesh, in a child process.
Figures run(const Case &c, int n) {
  int pipeEnds[2];
  Figures f = {0, 0, 0, 0, 0};
  if (pipe(pipeEnds) != 0) return f;
  fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    Figures mine = {0, 0, 0, 0, 0};
    zub_object *obj = mesh(c, n);
    mine.meshMB = peakMB();
    mine.elements = obj->nbrTet + obj->nbrPyr + obj->nbrPri + obj->nbrHex;
    const int before = obj->nbrTri + obj->nbrQua;
    // The reconstruction's report goes to standard output: silence it.
    fflush(stdout);
    const int out = dup(1);
    if (!freopen("/dev/null", "w", stdout)) _exit(1);
    const double t0 = cpuSeconds();
    zub_CheckSurfMesh(obj, nullptr, nullptr, 0, 0);
    mine.seconds = cpuSeconds() - t0;
    fflush(stdout);
    dup2(out, 1);
    close(out);
    mine.faces = obj->nbrTri + obj->nbrQua - before;
    mine.peakMB = peakMB();
    zub_FreeInterface(&obj);
    if (write(pipeEnds[1], &mine, sizeof mine) != (ssize_t)sizeof mine) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  if (read(pipeEnds[0], &f, sizeof f) != (ssize_t)sizeof f) f = {0, 0, 0, 0, 0};
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return f;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.empty() ? 0 : v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 50;
  const int repeats = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  const char *only = argc > 3 ? argv[3] : nullptr;
  const int nbrCases = int(sizeof kCases / sizeof kCases[0]);
  printf("surface reconstruction, median of %d, one thread, processor time; blocks of %d hexahedra, %d tetrahedra\n",
         repeats, n * n * n, 6 * n * n * n);
  printf("  %-34s %9s %9s %9s %9s %9s %7s\n", "mesh", "elements", "time s", "faces", "mesh MB", "peak MB", "ratio");
  std::vector<std::vector<double>> times{size_t(nbrCases)};
  std::vector<Figures> last{size_t(nbrCases)};
  for (int r = 0; r < repeats; r++)
    for (int c = 0; c < nbrCases; c++) {
      if (only && strcmp(only, kCases[c].name) != 0) continue;
      last[size_t(c)] = run(kCases[c], n);
      times[size_t(c)].push_back(last[size_t(c)].seconds);
    }
  std::vector<double> med(static_cast<size_t>(nbrCases));
  for (int c = 0; c < nbrCases; c++) {
    if (times[size_t(c)].empty()) continue;
    const Figures &f = last[size_t(c)];
    med[size_t(c)] = median(times[size_t(c)]);
    printf("  %-34s %9d %9.4f %9d %9.1f %9.1f", kCases[c].name, f.elements, med[size_t(c)], f.faces, f.meshMB,
           f.peakMB);
    const double before = c > 0 ? med[size_t(c - 1)] : 0, parts = c > 1 ? before + med[size_t(c - 2)] : 0;
    if (kCases[c].ratio == 'p' && parts > 0)
      printf(" %7.2f\n", med[size_t(c)] / parts);
    else if (kCases[c].ratio == 'g' && before > 0)
      printf(" %7.2f\n", med[size_t(c)] / before);
    else
      printf("\n");
  }
  return 0;
}
