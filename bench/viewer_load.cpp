// Time from displayMesh to the first frame, and frames per second after it, for a volume mesh
// with its boundary surface and a scalar field at the vertices, through the viewer's own road:
//   P1   1,000,000 tetrahedra (55^3 cubes of six), boundary triangles
//   P2   200,000 P2 tetrahedra (32 x 32 x 33 cubes of six), boundary P2 triangles, the
//        mid-edge nodes moved off the straight edges so the elements are curved
//   P2E  1,000,000 P2 tetrahedra (55^3 cubes of six), boundary P2 triangles, a field with one
//        value per element in place of the vertex field; P2E1 the same with boundary triangles
//        of degree 1 (the faces take the element field through their links to the
//        tetrahedra); for both, also a field change (updateSolution) after the load
// Split: reading (mesh and field files, binary), conversion (Lagrange to Bezier of the drawn
// surface, the scene's own arrays), scene building with uploads (displayObject minus the
// conversion), first frame (programs compiled), then the mean of 20 frames. Window 1024 x 768.
//   bench_viewer_load [p1|p2|p2e|p2e1 ...]      (default p1 and p2; run under xvfb-run)
#include <QApplication>
#include <QOpenGLFunctions_4_0_Core>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl_format.h"
#include "bezier/bezier.h"
#include "tet_grid.h"
#include "viewer/zubmeshviewer.h"

namespace {

struct Grid {
  int nx, ny, nz, deg;
  int faceDeg = 0;            // degree of the boundary triangles, 0: the elements'
  bool elementField = false;  // one value per element in place of the vertex field
  int faces() const { return faceDeg ? faceDeg : deg; }
  // Node (i, j, k) on the grid of nodes, i in 0..deg*nx.
  int node(int i, int j, int k) const {
    return 1 + i + (deg * nx + 1) * (j + (deg * ny + 1) * k);
  }
};

// The boundary of the box of cubes as triangles of degree deg (corners, then mid-side nodes
// 1-2, 2-3, 3-1 for degree 2), reference = side + 1.
void boundaryTriangles(const Grid& g, std::vector<int>& tri, std::vector<int>& ref) {
  const int d = g.deg;
  const int n[3] = {d * g.nx, d * g.ny, d * g.nz};
  for (int axis = 0; axis < 3; axis++)
    for (int end = 0; end < 2; end++) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const int fixed = end ? n[axis] : 0;
      for (int b = 0; b < n[v]; b += d)
        for (int a = 0; a < n[u]; a += d) {
          auto nodeAt = [&](int da, int db) {
            int idx[3];
            idx[axis] = fixed;
            idx[u] = a + da;
            idx[v] = b + db;
            return g.node(idx[0], idx[1], idx[2]);
          };
          const int h = d == 2 ? 1 : 0;
          const int t1[6] = {nodeAt(0, 0), nodeAt(d, 0), nodeAt(d, d), nodeAt(h, 0),
                             nodeAt(d, h), nodeAt(h, h)};
          const int t2[6] = {nodeAt(0, 0), nodeAt(d, d), nodeAt(0, d), nodeAt(h, h),
                             nodeAt(h, d), nodeAt(0, h)};
          for (const int* t : {t1, t2}) {
            tri.insert(tri.end(), t, t + (g.faces() == 2 ? 6 : 3));
            ref.push_back(2 * axis + end + 1);
          }
        }
    }
}

// Writes the mesh and the field of one case; returns false on failure.
bool writeCase(const Grid& g, const std::string& mesh, const std::string& sol) {
  zub_object* obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status status = {};
  const int d = g.deg;
  const int vx = d * g.nx + 1, vy = d * g.ny + 1, vz = d * g.nz + 1;
  const int nbrVer = vx * vy * vz;
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = nbrVer;
  obj->verCrd = (double*)calloc(3 * ((size_t)nbrVer + 1), sizeof(double));
  obj->verRef = (int*)calloc((size_t)nbrVer + 1, sizeof(int));
  for (int k = 0; k < vz; k++)
    for (int j = 0; j < vy; j++)
      for (int i = 0; i < vx; i++) {
        const size_t v = g.node(i, j, k);
        const double x = (double)i / d, y = (double)j / d, z = (double)k / d;
        // Mid-edge nodes (an odd index) leave the straight edges.
        const double bend = (i % 2 || j % 2 || k % 2) && d == 2 ? 0.15 : 0.0;
        obj->verCrd[3 * v] = x + bend * std::sin(y);
        obj->verCrd[3 * v + 1] = y + bend * std::sin(z);
        obj->verCrd[3 * v + 2] = z + bend * std::sin(x);
      }
  // Tetrahedra: the Kuhn split of each cube; degree 2 adds the node at the middle of each edge
  // in the program's edge order of the tetrahedron.
  const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
  const size_t nbrTet = 6 * (size_t)g.nx * g.ny * g.nz;
  const int npe = d == 2 ? 10 : 4;
  int* idx = (int*)calloc((size_t)npe * (nbrTet + 1), sizeof(int));
  int* ref = (int*)calloc(nbrTet + 1, sizeof(int));
  size_t e = 1;
  for (int k = 0; k < g.nz; k++)
    for (int j = 0; j < g.ny; j++)
      for (int i = 0; i < g.nx; i++)
        for (const auto& p : path) {
          const int c[4] = {0, p[0], p[1], 7};
          int at[10][3];
          for (int q = 0; q < 4; q++)
            for (int a = 0; a < 3; a++) at[q][a] = d * (corner[c[q]][a] + (a == 0 ? i : a == 1 ? j : k));
          if (d == 2)
            for (int ed = 0; ed < 6; ed++) {
              int n = 0;
              const int* l = zubEdgeTables(ZUB_LAT_TET, 2, ed, &n);
              for (int a = 0; a < 3; a++) at[l[2]][a] = (at[l[0]][a] + at[l[1]][a]) / 2;
            }
          for (int q = 0; q < npe; q++) idx[npe * e + q] = g.node(at[q][0], at[q][1], at[q][2]);
          ref[e] = 1;
          e++;
        }
  std::vector<int> tri, triRef;
  boundaryTriangles(g, tri, triRef);
  const size_t nbrTri = triRef.size();
  const int tpe = g.faces() == 2 ? 6 : 3;
  int* tIdx = (int*)calloc((size_t)tpe * (nbrTri + 1), sizeof(int));
  int* tRef = (int*)calloc(nbrTri + 1, sizeof(int));
  std::memcpy(tIdx + tpe, tri.data(), sizeof(int) * tri.size());
  std::memcpy(tRef + 1, triRef.data(), sizeof(int) * nbrTri);
  if (d == 2) {
    obj->p2TetIdx = idx;
    obj->p2TetRef = ref;
    obj->nbrP2Tet = obj->maxP2Tet = (int)nbrTet;
  } else {
    obj->tetIdx = idx;
    obj->tetRef = ref;
    obj->nbrTet = obj->maxTet = (int)nbrTet;
  }
  if (g.faces() == 2) {
    obj->p2TriIdx = tIdx;
    obj->p2TriRef = tRef;
    obj->nbrP2Tri = obj->maxP2Tri = (int)nbrTri;
  } else {
    obj->triIdx = tIdx;
    obj->triRef = tRef;
    obj->nbrTri = obj->maxTri = (int)nbrTri;
  }
  std::vector<double> field((size_t)nbrVer + 1, 0.0);
  for (int v = 1; v <= nbrVer; v++) {
    const double* p = obj->verCrd + 3 * (size_t)v;
    field[v] = std::sin(0.3 * p[0]) * std::cos(0.2 * p[1]) + 0.05 * p[2];
  }
  std::vector<double> perElement(nbrTet + 1, 0.0);
  for (size_t i = 1; i <= nbrTet; i++) perElement[i] = std::sin(0.001 * (double)i);
  bool ok = zub_WriteMesh(obj, mesh.c_str(), &status) == 0;
  if (g.elementField) {
    // One value per element, written as text.
    FILE* f = std::fopen(sol.c_str(), "w");
    ok = ok && f;
    if (f) {
      std::fprintf(f, "MeshVersionFormatted 2\nDimension 3\n%s\n%zu\n1 1\n%s", d == 2 ? "HOSolAtTetrahedraP2" : "SolAtTetrahedra",
                   nbrTet, d == 2 ? "0 1\n" : "");
      for (size_t i = 1; i <= nbrTet; i++) std::fprintf(f, "%.17g\n", perElement[i]);
      std::fprintf(f, "End\n");
      std::fclose(f);
    }
  } else {
    ok = ok && zub_AttachSolution(obj, 1, 1, nbrVer, 0, 1, 0.0, 1, 0, field.data(), &status) == 0;
    ok = ok && zub_WriteSolution(obj, sol.c_str(), -2, &status) == 0;
  }
  if (!ok) std::fprintf(stderr, "writing the case failed: %s\n", status.msg);
  zub_FreeInterface(&obj);
  return ok;
}

void runCase(const char* name, const Grid& g, const QTemporaryDir& dir) {
  const std::string mesh = dir.path().toStdString() + "/" + name + ".meshb";
  const std::string sol = dir.path().toStdString() + "/" + name + (g.elementField ? ".sol" : ".solb");
  if (!writeCase(g, mesh, sol)) return;

  // Reading alone, on an object of its own.
  zub_object* probe = nullptr;
  zub_NewInterface(&probe);
  ZubInt_Status status = {};
  double t = zubBenchSeconds();
  zub_OpenMesh(probe, mesh.c_str(), &status);
  zub_OpenSolution(probe, sol.c_str(), &status);
  const double tRead = zubBenchSeconds() - t;
  int nbrTet = probe->nbrTet + probe->nbrP2Tet, nbrTri = probe->nbrTri + probe->nbrP2Tri;

  // Conversion alone: the drawn surface's nodes, normalised as the scene does, then Bezier.
  double tConvert = 0;
  if (g.faces() == 2) {
    std::vector<float> xyz(3 * (size_t)probe->nbrVer);
    for (size_t i = 0; i < xyz.size(); i++) xyz[i] = (float)probe->verCrd[3 + i];
    std::vector<int> nodes(probe->p2TriIdx + 6, probe->p2TriIdx + 6 * ((size_t)nbrTri + 1));
    for (int& n : nodes) n -= 1;
    t = zubBenchSeconds();
    LagrangeToBezier(probe->nbrVer, 2, xyz.data(), 3, nbrTri, nodes.data(), 6);
    std::vector<float> values((size_t)probe->nbrVer, 1.0f);
    LagrangeToBezier(probe->nbrVer, 2, values.data(), 1, nbrTri, nodes.data(), 6);
    tConvert = zubBenchSeconds() - t;
  }
  zub_FreeInterface(&probe);

  ZubMeshViewer viewer(QSurfaceFormat::defaultFormat(), false);
  viewer.resize(1024, 768);
  viewer.updateContext();
  QOpenGLFunctions_4_0_Core* gl = viewer.getGLfunc();
  std::fflush(stdout);
  t = zubBenchSeconds();
  viewer.displayMesh(mesh.c_str(), sol.c_str(), true);
  gl->glFinish();
  const double tFirst = zubBenchSeconds() - t;

  viewer.freeScene();
  // The field at the elements shown: the faces' links to the elements are made with the scene.
  if (g.elementField) viewer.setSolLocation(2);
  t = zubBenchSeconds();
  viewer.displayObject(viewer.getObj(), false);
  gl->glFinish();
  const double tBuild = zubBenchSeconds() - t;
  viewer.resetShaderCompilation();
  t = zubBenchSeconds();
  viewer.renderNow();
  gl->glFinish();
  const double tFirstFrame = zubBenchSeconds() - t;
  const int frames = 20;
  t = zubBenchSeconds();
  for (int i = 0; i < frames; i++) {
    viewer.renderNow();
    gl->glFinish();
  }
  const double perFrame = (zubBenchSeconds() - t) / frames;
  t = zubBenchSeconds();
  viewer.updateSolution(0);
  gl->glFinish();
  const double tField = zubBenchSeconds() - t;
  std::printf("\n%s: %d tetrahedra, %d boundary triangles, %d vertices\n", name, nbrTet, nbrTri,
              viewer.getObj()->nbrVer);
  std::printf("  displayMesh to first frame  %8.3f s\n", tFirst);
  std::printf("    reading                   %8.3f s\n", tRead);
  std::printf("    conversion                %8.3f s\n", tConvert);
  std::printf("    scene building, uploads   %8.3f s\n", tBuild - tConvert);
  std::printf("    first frame, the rest     %8.3f s   (programs compiled cold)\n",
              tFirst - tRead - tBuild);
  std::printf("  a frame with programs compiled again %8.3f s\n", tFirstFrame);
  std::printf("  frames after it             %8.1f per second (%.4f s each)\n", 1.0 / perFrame,
              perFrame);
  std::printf("  field change (updateSolution) %6.3f s\n", tField);
}

}  // namespace

int main(int argc, char** argv) {
  zubBenchUseGL45();
  QApplication app(argc, argv);
  zubInitRenderResources();
  QTemporaryDir dir;
  std::vector<std::string> cases;
  for (int i = 1; i < argc; i++) cases.push_back(argv[i]);
  if (cases.empty()) cases = {"p1", "p2"};
  for (const std::string& c : cases) {
    if (c == "p1") runCase("p1", Grid{55, 55, 55, 1}, dir);
    if (c == "p2") runCase("p2", Grid{32, 32, 33, 2}, dir);
    if (c == "p2e") runCase("p2e", Grid{55, 55, 55, 2, 0, true}, dir);
    if (c == "p2e1") runCase("p2e1", Grid{55, 55, 55, 2, 1, true}, dir);
  }
  return 0;
}
