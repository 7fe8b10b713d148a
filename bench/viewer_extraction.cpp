// The chain walk of -extr on surfaces cut into many open chains: N x N separate triangles
// (no vertex shared, as in a triangle soup), each standing upright over a cell of a unit grid,
// all cut by the plane z = 0.5, so every triangle is a chain of one segment: 10,000, 40,000
// and 160,000 chains. The triangles are numbered in a shuffled order, so chain ends that are
// near each other are far apart in point number. For each size, the extraction is timed in
// this process (the files read beforehand) and, for each zubel4 program named on the command
// line, the whole run "zubel4 -extr" on the same files (reading included), so a build of
// another branch can be set beside this one. The files are written to a temporary folder,
// removed at the end.
//   bench_viewer_extraction [zubel4 ...]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tet_grid.h"
#include "viewer/viewer_tools.h"

namespace {

// The N x N triangles, their field (x) and the parameter file, in folder dir.
void writeFiles(const std::string& dir, int n) {
  const int count = n * n;
  std::vector<int> order((size_t)count);
  for (int i = 0; i < count; i++) order[i] = i;
  unsigned s = 12345;
  for (int i = count - 1; i > 0; i--) {
    s = s * 1103515245u + 12345u;
    std::swap(order[i], order[(s >> 8) % (unsigned)(i + 1)]);
  }
  FILE* m = std::fopen((dir + "/soup.mesh").c_str(), "w");
  FILE* f = std::fopen((dir + "/soup.sol").c_str(), "w");
  std::fprintf(m, "MeshVersionFormatted 2\nDimension 3\nVertices\n%d\n", 3 * count);
  std::fprintf(f, "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n%d\n1 1\n", 3 * count);
  for (int k : order) {
    const double x = k % n, y = k / n;
    const double v[3][3] = {{x, y, 0}, {x + 0.5, y, 0}, {x, y + 0.25, 1}};
    for (const auto& p : v) {
      std::fprintf(m, "%g %g %g 1\n", p[0], p[1], p[2]);
      std::fprintf(f, "%g\n", p[0]);
    }
  }
  std::fprintf(m, "Triangles\n%d\n", count);
  for (int t = 0; t < count; t++) std::fprintf(m, "%d %d %d 1\n", 3 * t + 1, 3 * t + 2, 3 * t + 3);
  std::fprintf(m, "End\n");
  std::fprintf(f, "End\n");
  std::fclose(m);
  std::fclose(f);
  FILE* d = std::fopen((dir + "/cut.dat").c_str(), "w");
  std::fprintf(d, "CutPlaneEquation 1 0 0 1 -0.5\nReference 1 1 1\n");
  std::fclose(d);
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/zub_bench_extr_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string dir = pattern;
  // The programs by their full names: the runs are made in the temporary folder.
  std::vector<std::string> programs;
  for (int b = 1; b < argc; b++) {
    char* full = realpath(argv[b], nullptr);
    programs.push_back(full ? full : argv[b]);
    std::free(full);
  }
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return 1;
  std::printf("  %-8s %10s", "chains", "this (s)");
  for (const std::string& p : programs) std::printf("  %s (s)", p.c_str());
  std::printf("\n");
  for (int n : {100, 200, 400}) {
    writeFiles(dir, n);
    zub_object* obj = nullptr;
    zub_NewInterface(&obj);
    ZubInt_Status st = {};
    if (zub_OpenMesh(obj, "soup.mesh", &st) != 0 || zub_OpenSolution(obj, "soup.sol", &st) != 0) {
      std::printf("cannot read the generated mesh: %s\n", st.msg);
      return 1;
    }
    // The tool's own lines go to a file: only the figures are shown.
    std::fflush(stdout);
    const int saved = dup(1);
    if (!std::freopen("tool.txt", "w", stdout)) return 1;
    const double t0 = zubBenchSeconds();
    const int rc = zubExtrSurf(obj, "cut.dat", "sol");
    const double t = zubBenchSeconds() - t0;
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    zub_FreeInterface(&obj);
    std::printf("  %-8d %10.3f", n * n, t);
    if (rc != 0) std::printf(" (failed)");
    for (const std::string& p : programs) {
      const std::string cmd = p + " -extr -in soup.mesh -dat cut.dat > run.txt 2>&1";
      const double r0 = zubBenchSeconds();
      const int status = std::system(cmd.c_str());
      std::printf("  %10.3f%s", zubBenchSeconds() - r0, status == 0 ? "" : " (failed)");
    }
    std::printf("\n");
    std::fflush(stdout);
  }
  if (chdir(here) != 0) return 1;
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
