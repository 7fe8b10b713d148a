// Reading speed of the mesh and solution readers: a 2-million-tetrahedron mesh (a grid of
// cubes, six tetrahedra each) with one scalar and one vector vertex field, in binary and text
// form, read through zub_OpenMesh + zub_OpenSolution. Prints MB/s next to `cat` of the same
// files, and the peak memory of the reading process relative to the bytes of the arrays the
// object holds afterwards. Then the mesh file alone, medians of five runs each taken side by
// side: zub_OpenMesh, `cat` and, where Python's meshio is installed (Debian's python3-meshio),
// meshio.read timed inside Python (the text file as the writer gives it, which meshio's text
// reader takes: version 2, and no ordering keyword after the degree-1 tetrahedra).
//   bench_meshlib_io [cubes per side, default 70] [scratch directory, default /tmp]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kmf/kmf.h"
#include "meshlib/meshlib.h"

namespace {

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double fileMB(const std::string &name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 ? st.st_size / 1e6 : 0;
}

// Builds the grid mesh and its two vertex fields.
void buildMesh(zub_object *o, int n) {
  int nv = (n + 1) * (n + 1) * (n + 1);
  int nt = 6 * n * n * n;
  o->dim = 3;
  o->nbrVer = nv;
  o->verCrd = (double *)malloc(sizeof(double) * 3 * (nv + 1));
  o->verRef = (int *)calloc(nv + 1, sizeof(int));
  auto id = [n](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
  for (int k = 0; k <= n; k++)
    for (int j = 0; j <= n; j++)
      for (int i = 0; i <= n; i++) {
        int v = id(i, j, k);
        o->verCrd[3 * v] = (double)i / n;
        o->verCrd[3 * v + 1] = (double)j / n;
        o->verCrd[3 * v + 2] = (double)k / n;
        o->verRef[v] = 1;
      }
  o->nbrTet = nt;
  o->tetIdx = (int *)malloc(sizeof(int) * 4 * (nt + 1));
  o->tetRef = (int *)calloc(nt + 1, sizeof(int));
  // The six tetrahedra of a cube around its diagonal from corner 0 to corner 6.
  static const int tets[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                 {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
  int t = 1;
  for (int k = 0; k < n; k++)
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++) {
        int c[8] = {id(i, j, k),         id(i + 1, j, k),         id(i + 1, j + 1, k),
                    id(i, j + 1, k),     id(i, j, k + 1),         id(i + 1, j, k + 1),
                    id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)};
        for (const auto &q : tets) {
          for (int m = 0; m < 4; m++) o->tetIdx[4 * t + m] = c[q[m]];
          o->tetRef[t++] = 2;
        }
      }
  zub_solution *s = zub_addsol(nullptr);
  s->own = 1, s->dim = 3, s->kind = 1, s->nbrEnt = nv, s->nbrNod = 1;
  s->sol = (double *)malloc(sizeof(double) * (nv + 1));
  zub_solution *v = zub_addsol(s);
  v->own = 1, v->dim = 3, v->kind = 2, v->nbrEnt = nv, v->nbrNod = 1;
  v->sol = (double *)malloc(sizeof(double) * 3 * (nv + 1));
  for (int i = 1; i <= nv; i++) {
    double *x = &o->verCrd[3 * i];
    s->sol[i] = x[0] * x[0] + x[1] - x[2];
    for (int c = 0; c < 3; c++) v->sol[3 * i + c] = x[c] * (c + 1);
  }
  o->verSol = s;
}

struct ReadResult {
  double seconds = 0;
  double peakMB = 0;
  double arraysMB = 0;
  int rc = -1;
};

// The reading itself, in a fresh process (see timedRead); the result goes to fd.
int readerMain(const std::string &mesh, const std::string &sol, int fd) {
  {
    zub_object *o = nullptr;
    zub_NewInterface(&o);
    ZubInt_Status st{};
    double t0 = now();
    int rc = zub_OpenMesh(o, mesh.c_str(), &st);
    if (rc == 0 && sol != "-") rc = zub_OpenSolution(o, sol.c_str(), &st);
    ReadResult r;
    r.seconds = now() - t0;
    r.rc = rc;
    double bytes = (o->nbrVer + 1.0) * (3 * 8 + 4) + (o->nbrTet + 1.0) * (4 * 4 + 4);
    for (zub_solution *s = o->verSol; s; s = s->next)
      bytes += (s->nbrEnt + 1.0) * s->nbrNod * (s->kind == 1 ? 1 : 3) * 8;
    r.arraysMB = bytes / 1e6;
    if (write(fd, &r, sizeof r) != (ssize_t)sizeof r) return 2;
    zub_FreeInterface(&o);
  }
  return 0;
}

// Reads in a freshly executed copy of this program, so that its peak resident size is the
// reading's own and not that of the process that built the mesh.
ReadResult timedRead(const char *self, const std::string &mesh, const std::string &sol) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    std::string f = std::to_string(fd[1]);
    execl(self, self, "--read", mesh.c_str(), sol.c_str(), f.c_str(), (char *)nullptr);
    _exit(3);
  }
  close(fd[1]);
  ReadResult r;
  if (read(fd[0], &r, sizeof r) != (ssize_t)sizeof r) r.rc = -2;
  close(fd[0]);
  int status = 0;
  struct rusage ru;
  wait4(pid, &status, 0, &ru);
  r.peakMB = ru.ru_maxrss / 1e3;  // kilobytes on Linux
  return r;
}

double timedCat(const std::string &a, const std::string &b) {
  std::string cmd = "cat '" + a + "' '" + b + "' > /dev/null";
  double t0 = now();
  if (system(cmd.c_str()) != 0) return 0;
  return now() - t0;
}

// meshio.read of the file timed inside Python, in seconds; a negative value when Python or
// meshio is missing or the read fails.
double timedMeshio(const std::string &mesh) {
  const std::string cmd = "/usr/bin/python3 -c 'import sys, time, meshio\n"
                          "t = time.perf_counter(); meshio.read(sys.argv[1]); print(time.perf_counter() - t)' '" +
                          mesh + "' 2>/dev/null";
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  double s = -1;
  if (fscanf(p, "%lf", &s) != 1) s = -1;
  return pclose(p) == 0 ? s : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 5 && std::string(argv[1]) == "--read") return readerMain(argv[2], argv[3], atoi(argv[4]));
  int n = argc > 1 ? atoi(argv[1]) : 70;
  std::string dir = argc > 2 ? argv[2] : "/tmp";
  std::string base = dir + "/bench_meshlib_io_" + std::to_string(getpid());
  zub_object *o = nullptr;
  zub_NewInterface(&o);
  buildMesh(o, n);
  printf("mesh: %d vertices, %d tetrahedra, fields: 1 scalar + 1 vector at vertices\n", o->nbrVer,
         o->nbrTet);
  ZubInt_Status st{};
  for (const char *form : {"binary", "text"}) {
    bool bin = form[0] == 'b';
    std::string mesh = base + (bin ? ".meshb" : ".mesh");
    std::string sol = base + (bin ? ".solb" : ".sol");
    double t0 = now();
    if (zub_WriteMesh(o, mesh.c_str(), &st) || zub_WriteSolution(o, sol.c_str(), -1, &st)) {
      printf("write failed: %s", st.msg);
      return 1;
    }
    double tw = now() - t0;
    double mb = fileMB(mesh) + fileMB(sol);
    timedCat(mesh, sol);  // warm the page cache for both
    double tc = timedCat(mesh, sol);
    ReadResult r = timedRead(argv[0], mesh, sol);
    if (r.rc != 0) {
      printf("read failed (%d)\n", r.rc);
      return 1;
    }
    printf("%-6s %8.1f MB  write %7.1f MB/s  read %7.1f MB/s (%.2f s)  cat %8.1f MB/s  "
           "peak %7.1f MB = %.2f x arrays (%.1f MB)\n",
           form, mb, mb / tw, mb / r.seconds, r.seconds, mb / tc, r.peakMB,
           r.peakMB / r.arraysMB, r.arraysMB);
    std::vector<double> own, cat, py;
    for (int rep = 0; rep < 5; rep++) {
      own.push_back(timedRead(argv[0], mesh, "-").seconds);
      cat.push_back(timedCat(mesh, "/dev/null"));
      py.push_back(timedMeshio(mesh));
    }
    const double m = median(own), c = median(cat), q = median(py);
    printf("%-6s mesh %6.1f MB  zub_OpenMesh %.3f s  cat %.3f s (%.2fx)  ", form, fileMB(mesh), m, c, m / c);
    if (q > 0)
      printf("meshio.read %.3f s (%.2fx faster)\n", q, q / m);
    else
      printf("meshio.read not available\n");
    remove(mesh.c_str());
    remove(sol.c_str());
  }
  zub_FreeInterface(&o);
  return 0;
}
