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
// -plotline on a square of 1M triangles or 500,000 quadrilaterals and a cube of 750,000
// tetrahedra (every element examined whatever the segment crosses), along a grid line (through
// a vertex or an edge of each element it meets), along a diagonal and across the grid; and on
// hostile shapes, where every element holds a point of the segment: a fan of 10^4 and 10^5
// triangles around one vertex the segment passes through, and as many tetrahedra around one
// edge the segment runs along.
// For each case, the extraction is timed in this process (the files read beforehand; the
// medians of `repeats` runs, wall and processor seconds, the latter steady on a loaded machine)
// and, for each zubel4 program named on the command line, the whole
// run "zubel4 -extr" (or -plotline) on the same files (reading included; the median of as
// many runs, the programs alternating), so a build of another branch can be set beside this
// one. The files are written to a temporary folder, removed at the end. The benchmark only
// calls what every version of the tool has, so it can be built against an older tree.
//   bench_viewer_extraction [-repeats R] [-only soup|sphere|plot] [zubel4 ...]
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

// The text files <name>.mesh and <name>.sol written again through the library as <name>.meshb
// and <name>.solb (binary, so the whole runs do not spend their time parsing text), the text
// ones removed.
bool toBinary(const std::string& name) {
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status st = {};
  const std::string mesh = name + ".mesh", sol = name + ".sol";
  const bool ok = zub_OpenMesh(obj, mesh.c_str(), &st) == 0 && zub_OpenSolution(obj, sol.c_str(), &st) == 0 &&
                  zub_WriteMesh(obj, (mesh + "b").c_str(), &st) == 0 &&
                  zub_WriteSolution(obj, (sol + "b").c_str(), -1, &st) == 0;
  if (!ok) std::printf("cannot write the %s: %s\n", name.c_str(), st.msg);
  zub_FreeInterface(&obj);
  std::remove(mesh.c_str());
  std::remove(sol.c_str());
  return ok;
}

// The latitude-longitude unit sphere: nlat - 1 rings of nlon vertices between the two poles,
// 2 nlon (nlat - 1) triangles, outward, reference 1, in the order of the grid or shuffled; the
// field x; as sphere.meshb and sphere.solb.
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
  return toBinary("sphere");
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

// Processor seconds of this process.
double processorSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + 1e-9 * t.tv_nsec;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The square [0, 1]^2 of n x n cells, two triangles each or one quadrilateral, with the field
// x + 2 y, as square.meshb and square.solb.
bool writeSquare(int n, bool quads) {
  FILE* m = std::fopen("square.mesh", "w");
  FILE* f = std::fopen("square.sol", "w");
  std::fprintf(m, "MeshVersionFormatted 2\nDimension 2\nVertices\n%d\n", (n + 1) * (n + 1));
  std::fprintf(f, "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n%d\n1 1\n", (n + 1) * (n + 1));
  for (int j = 0; j <= n; j++)
    for (int i = 0; i <= n; i++) {
      std::fprintf(m, "%.17g %.17g 0\n", (double)i / n, (double)j / n);
      std::fprintf(f, "%.17g\n", (double)i / n + 2.0 * j / n);
    }
  std::fprintf(m, quads ? "Quadrilaterals\n%d\n" : "Triangles\n%d\n", quads ? n * n : 2 * n * n);
  for (int j = 0; j < n; j++)
    for (int i = 0; i < n; i++) {
      const int a = 1 + i + (n + 1) * j, b = a + 1, c = a + n + 2, d = a + n + 1;
      if (quads)
        std::fprintf(m, "%d %d %d %d 1\n", a, b, c, d);
      else
        std::fprintf(m, "%d %d %d 1\n%d %d %d 1\n", a, b, c, a, c, d);
    }
  std::fprintf(m, "End\n");
  std::fprintf(f, "End\n");
  std::fclose(m);
  std::fclose(f);
  return toBinary("square");
}

// The cube [0, n]^3 of 6 n^3 tetrahedra with the field x + 2 y + 3 z, as cube.meshb and
// cube.solb.
bool writeCube(int n) {
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  zubBenchTetGrid(obj, n, n, n, 6 * n * n * n);
  std::vector<double> field((size_t)obj->nbrVer + 1, 0);
  for (int v = 1; v <= obj->nbrVer; v++)
    field[v] = obj->verCrd[3 * v] + 2 * obj->verCrd[3 * v + 1] + 3 * obj->verCrd[3 * v + 2];
  ZubInt_Status st = {};
  const bool ok = zub_WriteMesh(obj, "cube.mesh", &st) == 0;
  FILE* f = std::fopen("cube.sol", "w");
  std::fprintf(f, "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n%d\n1 1\n", obj->nbrVer);
  for (int v = 1; v <= obj->nbrVer; v++) std::fprintf(f, "%.17g\n", field[v]);
  std::fprintf(f, "End\n");
  std::fclose(f);
  zub_FreeInterface(&obj);
  return ok && toBinary("cube");
}

// A fan of n elements around one vertex (2-D: triangles (0, 0), ring k, ring k + 1) or one edge
// (3-D: tetrahedra (0, 0, -1), (0, 0, 1), ring k, ring k + 1), the ring of radius 1 at z = 0;
// the field x + 2 y (+ 3 z); as fan.meshb and fan.solb.
bool writeFan(int n, int dim) {
  const double pi = std::acos(-1.0);
  const int hub = dim == 2 ? 1 : 2;
  FILE* m = std::fopen("fan.mesh", "w");
  FILE* f = std::fopen("fan.sol", "w");
  std::fprintf(m, "MeshVersionFormatted 2\nDimension %d\nVertices\n%d\n", dim, hub + n);
  std::fprintf(f, "MeshVersionFormatted 2\nDimension %d\nSolAtVertices\n%d\n1 1\n", dim, hub + n);
  auto vertex = [&](double x, double y, double z) {
    if (dim == 2)
      std::fprintf(m, "%.17g %.17g 0\n", x, y);
    else
      std::fprintf(m, "%.17g %.17g %.17g 0\n", x, y, z);
    std::fprintf(f, "%.17g\n", x + 2 * y + 3 * z);
  };
  if (dim == 2) {
    vertex(0, 0, 0);
  } else {
    vertex(0, 0, -1);
    vertex(0, 0, 1);
  }
  for (int k = 0; k < n; k++) vertex(std::cos(2 * pi * k / n), std::sin(2 * pi * k / n), 0);
  std::fprintf(m, dim == 2 ? "Triangles\n%d\n" : "Tetrahedra\n%d\n", n);
  for (int k = 0; k < n; k++) {
    const int a = hub + 1 + k, b = hub + 1 + (k + 1) % n;
    if (dim == 2)
      std::fprintf(m, "1 %d %d 1\n", a, b);
    else
      std::fprintf(m, "1 2 %d %d 1\n", a, b);
  }
  std::fprintf(m, "End\n");
  std::fprintf(f, "End\n");
  std::fclose(m);
  std::fclose(f);
  return toBinary("fan");
}

// The run of `tool` on mesh/fields in this process (the tool's lines to a file) and the whole
// runs "program <args>" of each program, medians of `repeats`; one line of figures.
void timeRuns(const char* label, const char* mesh, const char* fields, const std::function<int(zub_object*)>& tool,
              const std::string& args, const std::vector<std::string>& programs, int repeats) {
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status st = {};
  if (zub_OpenMesh(obj, mesh, &st) != 0 || zub_OpenSolution(obj, fields, &st) != 0) {
    std::printf("cannot read the generated mesh: %s\n", st.msg);
    std::exit(1);
  }
  std::vector<double> inProcess, processor;
  std::vector<std::vector<double>> runs(programs.size());
  int rc = 0;
  for (int r = 0; r < repeats; r++) {
    // The tool's own lines go to a file: only the figures are shown.
    std::fflush(stdout);
    const int saved = dup(1);
    if (!std::freopen("tool.txt", "w", stdout)) std::exit(1);
    const double t0 = zubBenchSeconds(), c0 = processorSeconds();
    rc |= tool(obj);
    processor.push_back(processorSeconds() - c0);
    inProcess.push_back(zubBenchSeconds() - t0);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    for (size_t p = 0; p < programs.size(); p++) {
      const std::string cmd = programs[p] + " " + args + " > run.txt 2>&1";
      const double r0 = zubBenchSeconds();
      const int status = std::system(cmd.c_str());
      runs[p].push_back(status == 0 ? zubBenchSeconds() - r0 : NAN);
    }
  }
  zub_FreeInterface(&obj);
  std::printf("  %-26s %10.4f %10.4f%s", label, median(inProcess), median(processor), rc != 0 ? " (failed)" : "");
  for (const auto& r : runs) std::printf("  %10.3f", median(r));
  std::printf("\n");
  std::fflush(stdout);
}

// The extraction of mesh/fields by the planes of dat.
void timeCase(const char* label, const char* mesh, const char* fields, const char* dat,
              const std::vector<std::string>& programs, int repeats) {
  timeRuns(label, mesh, fields, [&](zub_object* obj) { return zubExtrSurf(obj, dat, "sol"); },
           std::string("-extr -in ") + mesh + " -sol " + fields + " -dat " + dat, programs, repeats);
}

// The plot over the segment p1-p2 of mesh/fields.
void timePlot(const std::string& label, const char* mesh, const char* fields, const std::array<double, 6>& s,
              const std::vector<std::string>& programs, int repeats) {
  char points[256];
  std::snprintf(points, sizeof points, " -p1 %.17g %.17g %.17g -p2 %.17g %.17g %.17g", s[0], s[1], s[2], s[3], s[4],
                s[5]);
  timeRuns(label.c_str(), mesh, fields, [&](zub_object* obj) { return zubPlotOverLine(obj, &s[0], &s[3], nullptr); },
           std::string("-plotline -in ") + mesh + " -sol " + fields + points, programs, repeats);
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
  std::printf("  %-26s %10s %10s", "case", "this (s)", "cpu (s)");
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
  if (only.empty() || only == "plot") {
    for (bool quads : {false, true}) {
      if (!writeSquare(707, quads)) return 1;
      const std::string kind = quads ? "square 500k quads" : "square 1M tri";
      timePlot(kind + ", grid line", "square.meshb", "square.solb", {-0.1, 0.5, 0, 1.1, 0.5, 0}, programs, repeats);
      timePlot(kind + ", diagonal", "square.meshb", "square.solb", {0, 0, 0, 1, 1, 0}, programs, repeats);
      timePlot(kind + ", across", "square.meshb", "square.solb", {-0.1, 0.31, 0, 1.1, 0.73, 0}, programs, repeats);
    }
    if (!writeCube(50)) return 1;
    timePlot("cube 750k tet, grid line", "cube.meshb", "cube.solb", {-1, 25, 25, 51, 25, 25}, programs, repeats);
    timePlot("cube 750k tet, diagonal", "cube.meshb", "cube.solb", {0, 0, 0, 50, 50, 50}, programs, repeats);
    timePlot("cube 750k tet, across", "cube.meshb", "cube.solb", {-1, 12.3, 20.7, 51, 31.1, 27.9}, programs, repeats);
    for (int n : {10000, 100000}) {
      const std::string count = n == 10000 ? "10k" : "100k";
      if (!writeFan(n, 2)) return 1;
      timePlot("fan " + count + " tri, centre", "fan.meshb", "fan.solb", {-2, 0, 0, 2, 0, 0}, programs, repeats);
      if (!writeFan(n, 3)) return 1;
      timePlot("fan " + count + " tet, edge", "fan.meshb", "fan.solb", {0, 0, -2, 0, 0, 2}, programs, repeats);
    }
  }
  if (chdir(here) != 0) return 1;
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
