// Surface reconstruction (zub_CheckSurfMesh, nothing written) of generated meshes without any
// surface face: an n^3 block of hexahedra, a block of 6 n^3 tetrahedra, and the two side by
// side in one mesh (apart, so that its faces are those of the two blocks), each with a vertex
// field, then with a field on every element instead (which the reconstruction carries to the
// added faces). A mesh of two kinds should cost no more than its parts alone: the last column
// gives its time over the sum of theirs. Each case runs in a child process of its own, so that
// its peak resident memory is its own: the mesh alone, and the peak during the reconstruction;
// the cases take turns, each keeping its best time. Then a ball of tetrahedra all sharing its
// centre vertex (no field), a vertex shared by every element, at three sizes each four times
// the last: the time should grow about four times too.
// One thread (the reconstruction has no other); times are processor time, which other work on
// the machine disturbs less than the wall clock. Usage: bench_meshlib_checksurf [n [repeats]]
// (default 50 and 3; 64 gives 262,144 hexahedra and 1,572,864 tetrahedra).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "bench/tet_grid.h"
#include "meshlib/meshlib.h"

namespace {

enum Blocks { kHexahedra = 1, kTetrahedra = 2, kBoth = 3, kStarBall = 4 };

// The star balls: latitude bands and longitude cells.
const int kStar[3][2] = {{25, 50}, {50, 100}, {100, 200}};

// One scalar per vertex or per element: the x coordinate of the vertex or of the element's
// first node.
zub_solution *field(int nbrEnt, const int *idx, int nodes, const double *crd) {
  zub_solution *f = zub_allocsol();
  f->own = 1, f->dim = 3, f->kind = 1, f->nbrEnt = nbrEnt, f->nbrNod = 1, f->deg = 0;
  f->sol = (double *)calloc((size_t)nbrEnt + 1, sizeof(double));
  for (int e = 1; e <= nbrEnt; e++) f->sol[e] = crd[3 * (size_t)(idx ? idx[(size_t)nodes * e] : e)];
  return f;
}

// Case n of blocks kStarBall is star ball n.
zub_object *mesh(int n, int blocks, bool elementFields) {
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  if (blocks == kStarBall) {
    zubBenchStarBall(obj, kStar[n][0], kStar[n][1]);
    return obj;
  }
  if (blocks & kTetrahedra) zubBenchTetGrid(obj, n, n, n, 6 * n * n * n);
  if (blocks & kHexahedra) zubBenchHexGrid(obj, n, n, n, blocks & kTetrahedra ? n + 2.0 : 0.0);
  if (!elementFields) {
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
  int faces;
};

// One reconstruction on a fresh mesh, in a child process.
Figures run(int n, int blocks, bool elementFields) {
  int pipeEnds[2];
  Figures f = {0, 0, 0, 0};
  if (pipe(pipeEnds) != 0) return f;
  fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    Figures mine = {0, 0, 0, 0};
    zub_object *obj = mesh(n, blocks, elementFields);
    mine.meshMB = peakMB();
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
  if (read(pipeEnds[0], &f, sizeof f) != (ssize_t)sizeof f) f = {0, 0, 0, 0};
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return f;
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 50;
  const int repeats = argc > 2 ? atoi(argv[2]) : 3;
  printf("surface reconstruction, best of %d, one thread, processor time; %d hexahedra, %d tetrahedra\n", repeats, n * n * n,
         6 * n * n * n);
  printf("  %-10s %-24s %9s %9s %12s %9s %13s\n", "fields", "mesh", "time s", "faces", "mesh MB", "peak MB",
         "both / parts");
  // The cases take turns, so that what else runs on the machine weighs on all of them alike;
  // each keeps its best time.
  const int blocksOf[3] = {kHexahedra, kTetrahedra, kBoth};
  Figures best[2][3], star[3];
  for (int r = 0; r < repeats; r++) {
    for (int fields = 0; fields < 2; fields++)
      for (int b = 0; b < 3; b++) {
        const Figures f = run(n, blocksOf[b], fields == 1);
        if (r == 0 || f.seconds < best[fields][b].seconds) best[fields][b] = f;
      }
    for (int b = 0; b < 3; b++) {
      const Figures f = run(b, kStarBall, false);
      if (r == 0 || f.seconds < star[b].seconds) star[b] = f;
    }
  }
  for (int fields = 0; fields < 2; fields++)
    for (int b = 0; b < 3; b++) {
      const Figures &f = best[fields][b];
      const char *name = b == 0 ? "hexahedra" : b == 1 ? "tetrahedra" : "both side by side";
      printf("  %-10s %-24s %9.3f %9d %12.1f %9.1f", fields ? "elements" : "vertices", name, f.seconds, f.faces,
             f.meshMB, f.peakMB);
      if (b == 2)
        printf(" %13.2f\n", f.seconds / (best[fields][0].seconds + best[fields][1].seconds));
      else
        printf("\n");
    }
  printf("  %-35s %9s %9s %12s %9s %13s\n", "star ball (one centre vertex)", "time s", "faces", "mesh MB", "peak MB",
         "time / last");
  for (int b = 0; b < 3; b++) {
    const Figures &f = star[b];
    printf("  %6d tetrahedra, %3d x %3d cells %9.3f %9d %12.1f %9.1f", 2 * kStar[b][1] * (kStar[b][0] - 1),
           kStar[b][0], kStar[b][1], f.seconds, f.faces, f.meshMB, f.peakMB);
    if (b > 0)
      printf(" %13.2f\n", f.seconds / star[b - 1].seconds);
    else
      printf("\n");
  }
  return 0;
}
