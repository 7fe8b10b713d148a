// -extr on two kinds of surfaces.
// - The chain walk on surfaces cut into many open chains: N x N separate triangles (no vertex
//   shared, as in a triangle soup), each standing upright over a cell of a unit grid, all cut
//   by the plane z = 0.5, so every triangle is a chain of one segment: 10,000, 40,000 and
//   160,000 chains. The triangles are numbered in a shuffled order, so chain ends that are near
//   each other are far apart in point number.
// - The cost of a plane on a large closed surface: a latitude-longitude unit sphere of 1M and
//   2M triangles with the field x, cut by 1, 12 and 48 planes of several directions, with its
//   triangles in the order of the grid and shuffled (no two triangles of a run of numbers lie
//   near each other, the worst order for anything that groups triangles by number).
// For each case, the extraction is timed in this process (the files read beforehand; the
// median of `repeats` runs) and, for each zubel4 program named on the command line, the whole
// run "zubel4 -extr" on the same files (reading included; the median of as many runs, the
// programs alternating), so a build of another branch can be set beside this one. The files
// are written to a temporary folder, removed at the end. The benchmark only calls what every
// version of the tool has, so it can be built against an older tree.
//   bench_viewer_extraction [-repeats R] [-only soup|sphere] [zubel4 ...]
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The latitude-longitude unit sphere: nlat - 1 rings of nlon vertices between the two poles,
// 2 nlon (nlat - 1) triangles, outward, reference 1, in the order of the grid or shuffled; the
// field x; the files sphere.meshb and sphere.solb written through the library (binary, so the
// whole runs do not spend their time parsing text).
bool writeSphere(int nlat, int nlon, bool shuffled) {
  const int nbrVer = 2 + (nlat - 1) * nlon;
  std::vector<std::array<int, 3>> tris;
  auto ring = [&](int i, int j) { return 2 + (i - 1) * nlon + (j % nlon); };  // i = 1 .. nlat - 1
  for (int j = 0; j < nlon; j++) tris.push_back({1, ring(1, j), ring(1, j + 1)});
  for (int i = 1; i < nlat - 1; i++)
    for (int j = 0; j < nlon; j++) {
      tris.push_back({ring(i, j), ring(i + 1, j), ring(i + 1, j + 1)});
      tris.push_back({ring(i, j), ring(i + 1, j + 1), ring(i, j + 1)});
    }
  for (int j = 0; j < nlon; j++) tris.push_back({nbrVer, ring(nlat - 1, j + 1), ring(nlat - 1, j)});
  if (shuffled) {
    unsigned s = 987654321u;
    for (size_t i = tris.size() - 1; i > 0; i--) {
      s = s * 1103515245u + 12345u;
      std::swap(tris[i], tris[(s >> 4) % (unsigned)(i + 1)]);
    }
  }
  FILE* m = std::fopen("sphere.mesh", "w");
  FILE* f = std::fopen("sphere.sol", "w");
  std::fprintf(m, "MeshVersionFormatted 2\nDimension 3\nVertices\n%d\n", nbrVer);
  std::fprintf(f, "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n%d\n1 1\n", nbrVer);
  const double pi = std::acos(-1.0);
  auto vertex = [&](double theta, double phi) {
    const double x = std::sin(theta) * std::cos(phi), y = std::sin(theta) * std::sin(phi), z = std::cos(theta);
    std::fprintf(m, "%.17g %.17g %.17g 0\n", x, y, z);
    std::fprintf(f, "%.17g\n", x);
  };
  vertex(0, 0);
  for (int i = 1; i < nlat; i++)
    for (int j = 0; j < nlon; j++) vertex(pi * i / nlat, 2 * pi * j / nlon);
  vertex(pi, 0);
  std::fprintf(m, "Triangles\n%d\n", (int)tris.size());
  for (const auto& t : tris) std::fprintf(m, "%d %d %d 1\n", t[0], t[1], t[2]);
  std::fprintf(m, "End\n");
  std::fprintf(f, "End\n");
  std::fclose(m);
  std::fclose(f);
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status st = {};
  const bool ok = zub_OpenMesh(obj, "sphere.mesh", &st) == 0 && zub_OpenSolution(obj, "sphere.sol", &st) == 0 &&
                  zub_WriteMesh(obj, "sphere.meshb", &st) == 0 && zub_WriteSolution(obj, "sphere.solb", -1, &st) == 0;
  if (!ok) std::printf("cannot write the sphere: %s\n", st.msg);
  zub_FreeInterface(&obj);
  std::remove("sphere.mesh");
  std::remove("sphere.sol");
  return ok;
}

// The parameter file of n planes: normals spread over the directions, offsets within the
// sphere (the first twelve the same whatever n).
void writePlanes(const char* name, int n) {
  FILE* d = std::fopen(name, "w");
  std::fprintf(d, "CutPlaneEquation %d\n", n);
  for (int k = 0; k < n; k++) {
    const double a = std::cos(0.7 * k + 0.1), b = std::sin(0.7 * k + 0.1), c = 0.5 * std::cos(1.3 * k);
    std::fprintf(d, "%.6f %.6f %.6f %.6f\n", a, b, c, -0.06 * (k % 12 - 5.5));
  }
  std::fprintf(d, "Reference %d\n", n);
  for (int k = 0; k < n; k++) std::fprintf(d, "1 1\n");
  std::fclose(d);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The extraction of mesh/fields by dat in this process (the tool's lines to a file) and the
// whole runs of each program, medians of `repeats`; one line of figures.
void timeCase(const char* label, const char* mesh, const char* fields, const char* dat,
              const std::vector<std::string>& programs, int repeats) {
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status st = {};
  if (zub_OpenMesh(obj, mesh, &st) != 0 || zub_OpenSolution(obj, fields, &st) != 0) {
    std::printf("cannot read the generated mesh: %s\n", st.msg);
    std::exit(1);
  }
  std::vector<double> inProcess;
  std::vector<std::vector<double>> runs(programs.size());
  int rc = 0;
  for (int r = 0; r < repeats; r++) {
    // The tool's own lines go to a file: only the figures are shown.
    std::fflush(stdout);
    const int saved = dup(1);
    if (!std::freopen("tool.txt", "w", stdout)) std::exit(1);
    const double t0 = zubBenchSeconds();
    rc |= zubExtrSurf(obj, dat, "sol");
    inProcess.push_back(zubBenchSeconds() - t0);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    for (size_t p = 0; p < programs.size(); p++) {
      const std::string cmd = programs[p] + " -extr -in " + mesh + " -sol " + fields + " -dat " + dat +
                              " > run.txt 2>&1";
      const double r0 = zubBenchSeconds();
      const int status = std::system(cmd.c_str());
      runs[p].push_back(status == 0 ? zubBenchSeconds() - r0 : NAN);
    }
  }
  zub_FreeInterface(&obj);
  std::printf("  %-22s %10.4f%s", label, median(inProcess), rc != 0 ? " (failed)" : "");
  for (const auto& r : runs) std::printf("  %10.3f", median(r));
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/zub_bench_extr_XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::string dir = pattern;
  int repeats = 1;
  std::string only;
  // The programs by their full names: the runs are made in the temporary folder.
  std::vector<std::string> programs;
  for (int b = 1; b < argc; b++) {
    if (std::strcmp(argv[b], "-repeats") == 0 && b + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++b]));
      continue;
    }
    if (std::strcmp(argv[b], "-only") == 0 && b + 1 < argc) {
      only = argv[++b];
      continue;
    }
    char* full = realpath(argv[b], nullptr);
    programs.push_back(full ? full : argv[b]);
    std::free(full);
  }
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return 1;
  std::printf("  %-22s %10s", "case", "this (s)");
  for (const std::string& p : programs) std::printf("  %s (s)", p.c_str());
  std::printf("\n");
  if (only.empty() || only == "soup") {
    FILE* d = std::fopen("cut.dat", "w");
    std::fprintf(d, "CutPlaneEquation 1 0 0 1 -0.5\nReference 1 1 1\n");
    std::fclose(d);
    for (int n : {100, 200, 400}) {
      writeFiles(dir, n);
      const std::string label = "soup, " + std::to_string(n * n) + " chains";
      timeCase(label.c_str(), "soup.mesh", "soup.sol", "cut.dat", programs, repeats);
    }
  }
  if (only.empty() || only == "sphere") {
    writePlanes("one.dat", 1);
    writePlanes("twelve.dat", 12);
    writePlanes("many.dat", 48);
    const struct {
      int nlat, nlon;
      const char* size;
    } spheres[] = {{500, 1000, "1M"}, {707, 1414, "2M"}};
    for (const auto& s : spheres)
      for (bool shuffled : {false, true}) {
        if (!writeSphere(s.nlat, s.nlon, shuffled)) return 1;
        for (const char* dat : {"one.dat", "twelve.dat", "many.dat"}) {
          const std::string label = std::string("sphere ") + s.size + (shuffled ? " shuf" : " grid") + ", " +
                                    (dat[0] == 'o' ? "1 plane" : dat[0] == 't' ? "12 planes" : "48 planes");
          timeCase(label.c_str(), "sphere.meshb", "sphere.solb", dat, programs, repeats);
        }
      }
  }
  if (chdir(here) != 0) return 1;
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
