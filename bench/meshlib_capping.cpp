// Capping of a generated mesh of 5,000,000 tetrahedra (a structured grid of cubes, six
// tetrahedra each) by an oblique plane: the selection and the conformal capping's selection (1
// thread and one per core, the only threaded steps), then the capping surface, the isosurface
// of a linear field and the conformal capping mesh on the calling thread, the last also along a
// layer of the grid's vertices and 1e-13 off it, the capping selection there, and the section
// of every kind in one call by planes and cylinders; then the curved capping of a grid of P2
// tetrahedra, and the section of every kind around a vertex shared by 10^4 tetrahedra. Figures
// in mesh elements per second (selection) and cut elements per second (the builders).
// Usage: bench_meshlib_capping [elements] [repeats]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "meshlib/meshlib.h"
#include "support/support.h"
#include "bench/tet_grid.h"

namespace {

// The grid of the benchmarks with seven references and the vertex field z attached for the
// isosurface.
void grid(zub_object *obj, int nx, int ny, int nz, int n) {
  zubBenchTetGrid(obj, nx, ny, nz, n, 7);
  zub_solution *f = zub_allocsol();
  f->own = 1;
  f->dim = 3;
  f->kind = 1;
  f->nbrEnt = obj->nbrVer;
  f->nbrNod = 1;
  f->deg = 1;
  f->sol = (double *)calloc((size_t)obj->nbrVer + 1, sizeof(double));
  for (int v = 1; v <= obj->nbrVer; v++) f->sol[v] = obj->verCrd[3 * (size_t)v + 2];
  obj->verSol = f;
}

template <class F>
double best(int repeats, F f) {
  double b = 1e30;
  for (int r = 0; r < repeats; r++) {
    const double t0 = zubBenchSeconds();
    f();
    const double t = zubBenchSeconds() - t0;
    if (t < b) b = t;
  }
  return b;
}

// The best time of the section of every kind by the level in one call
// (zub_GetSurfMeshConformalOfKinds), its triangle count into *nbrTri.
double bestOfKinds(int repeats, zub_object *obj, const ZubConformalLevel &level, int *nbrTri,
                   ZubInt_Status *status) {
  return best(repeats, [&] {
    zub_object *out = nullptr;
    int *triPar = nullptr;
    zub_NewInterface(&out);
    zub_GetSurfMeshConformalOfKinds(obj, &level, 0, out, &triPar, status);
    *nbrTri = out->nbrTri;
    zub_FreeInterface(&out);
    free(triPar);
  });
}

}  // namespace

int main(int argc, char **argv) {
  const int n = argc > 1 ? atoi(argv[1]) : 5000000;
  const int repeats = argc > 2 ? atoi(argv[2]) : 3;
  int side = 1;
  while (6.0 * side * side * side < n) side++;
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  grid(obj, side, side, side, n);
  ZubInt_Status status;
  double plane[4] = {1, 2, 3, -3.0 * side - 0.37};
  const int cores = GetNumberOfCores();
  printf("capping, %d tetrahedra, %d vertices, %d cores\n", obj->nbrTet, obj->nbrVer, cores);

  int nbrCut = 0, *lst = nullptr;
  for (int threads : {1, cores}) {
    const double t = best(repeats, [&] {
      free(lst);
      lst = nullptr;
      zub_GetVolumeMeshCutEntitiesByTypThreads(obj, plane, 8, threads, &nbrCut, &lst, &status);
    });
    printf("  selection   %2d thread%s: %8.4f s  %10.3e elements/s  (%d cut)\n", threads, threads > 1 ? "s" : " ",
           t, obj->nbrTet / t, nbrCut);
  }

  // The selection of the conformal capping, which also takes the elements touching the plane.
  for (int threads : {1, cores}) {
    int nbrNeeded = 0, *needed = nullptr;
    const double t = best(repeats, [&] {
      free(needed);
      needed = nullptr;
      zub_GetVolumeMeshCappingEntitiesByTypThreads(obj, plane, 8, threads, &nbrNeeded, &needed, &status);
    });
    printf("  capping selection %2d thread%s: %8.4f s  %10.3e elements/s  (%d listed)\n", threads,
           threads > 1 ? "s" : " ", t, obj->nbrTet / t, nbrNeeded);
    free(needed);
  }

  int nbrTri = 0;
  const double tCap = best(repeats, [&] {
    int nq = 0, *par = nullptr, *parQ = nullptr;
    double *crd = nullptr, *wgt = nullptr, *crdQ = nullptr, *wgtQ = nullptr;
    zub_GetSurfaceMeshFromCappingVolumeByTyp(obj, plane, 8, nbrCut, lst, &nbrTri, &crd, &wgt, &par, &nq, &crdQ, &wgtQ,
                                             &parQ, &status);
    free(crd); free(wgt); free(par); free(crdQ); free(wgtQ); free(parQ);
  });
  printf("  capping      1 thread : %8.4f s  %10.3e cut elements/s  (%d triangles)\n", tCap, nbrCut / tCap, nbrTri);

  // The best time of the conformal capping mesh of the n listed elements by plane p.
  auto conformal = [&](double *p, int n, const int *cut) {
    return best(repeats, [&] {
      zub_object *out = nullptr;
      int *triPar = nullptr, *quaPar = nullptr;
      zub_NewInterface(&out);
      zub_GetSurfMeshCappingConformalByTyp(obj, p, 8, n, cut, out, &triPar, &quaPar, &status);
      nbrTri = out->nbrTri;
      zub_FreeInterface(&out);
      free(triPar);
      free(quaPar);
    });
  };
  const double tConf = conformal(plane, nbrCut, lst);
  printf("  conformal    1 thread : %8.4f s  %10.3e cut elements/s  (%d triangles)\n", tConf, nbrCut / tConf, nbrTri);

  // The conformal capping along a layer of grid vertices, z = side / 2: every section point is
  // a mesh vertex and the section faces are faces of the mesh.
  double layer[4] = {0, 0, 1, -(double)(side / 2)};
  int nbrLayer = 0, *lstLayer = nullptr;
  zub_GetVolumeMeshCutEntitiesByTypThreads(obj, layer, 8, cores, &nbrLayer, &lstLayer, &status);
  const double tLayer = conformal(layer, nbrLayer, lstLayer);
  printf("  conformal on a vertex layer: %8.4f s  %10.3e cut elements/s  (%d triangles)\n", tLayer,
         nbrLayer / tLayer, nbrTri);
  free(lstLayer);

  // The same layer with the plane 1e-13 off it: every vertex of the layer is near the plane and
  // judged against the cells at it.
  double nearLayer[4] = {0, 0, 1, -(double)(side / 2) - 1e-13};
  zub_GetVolumeMeshCutEntitiesByTypThreads(obj, nearLayer, 8, cores, &nbrLayer, &lstLayer, &status);
  const double tNear = conformal(nearLayer, nbrLayer, lstLayer);
  printf("  conformal 1e-13 off a vertex layer: %8.4f s  %10.3e cut elements/s  (%d triangles)\n", tNear,
         nbrLayer / tNear, nbrTri);
  free(lstLayer);
  for (double *p : {layer, nearLayer})
    for (int threads : {1, cores}) {
      int nbrNeeded = 0, *needed = nullptr;
      const double t = best(repeats, [&] {
        free(needed);
        needed = nullptr;
        zub_GetVolumeMeshCappingEntitiesByTypThreads(obj, p, 8, threads, &nbrNeeded, &needed, &status);
      });
      printf("  capping selection %s %2d thread%s: %8.4f s  %10.3e elements/s  (%d listed)\n",
             p == layer ? "on a layer   " : "1e-13 off it ", threads, threads > 1 ? "s" : " ", t, obj->nbrTet / t,
             nbrNeeded);
      free(needed);
    }

  // The section of every kind in one call, as the batch modes make it (selection, share and
  // pieces): by the oblique plane, on the layer and 1e-13 off it; by a cylinder around the
  // grid's vertical middle line through no vertex, through a ring of them (radius side / 4, a
  // whole number) and 1e-13 off that ring.
  auto ofKinds = [&](const ZubConformalLevel &level) { return bestOfKinds(repeats, obj, level, &nbrTri, &status); };
  for (double *p : {plane, layer, nearLayer}) {
    ZubConformalLevel level{};
    for (int c = 0; c < 4; c++) level.plane[c] = p[c];
    const double t = ofKinds(level);
    printf("  every kind, plane %s: %8.4f s  %10.3e elements/s  (%d triangles)\n",
           p == plane ? "oblique        " : p == layer ? "on a layer     " : "1e-13 off it   ", t, obj->nbrTet / t,
           nbrTri);
  }
  const double radii[3] = {side / 4 + 0.37, (double)(side / 4), side / 4 + 1e-13};
  for (double R : radii) {
    ZubConformalLevel level{};
    level.radial = 1;
    level.A[2] = 1;
    level.C[0] = level.C[1] = side / 2;
    level.R = R;
    double t = 0;
    zubBenchQuietly([&] { t = ofKinds(level); });
    printf("  every kind, cylinder %s: %8.4f s  %10.3e elements/s  (%d triangles)\n",
           R == radii[0] ? "off the vertices" : R == radii[1] ? "through a ring  " : "1e-13 off it    ", t,
           obj->nbrTet / t, nbrTri);
  }

  // Isosurface of the field z at the grid's mid height.
  free(lst);
  lst = nullptr;
  zub_GetVolumeIsosurfacesByTypThreads(obj, 1, 8, cores, &nbrCut, &lst, &status, side / 2 + 0.37);
  const double tIso = best(repeats, [&] {
    int *par = nullptr;
    double *crd = nullptr, *wgt = nullptr;
    zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(obj, 1, 8, nbrCut, lst, &nbrTri, side / 2 + 0.37, &crd, &wgt, &par,
                                                 &status);
    free(crd); free(wgt); free(par);
  });
  printf("  isosurface   1 thread : %8.4f s  %10.3e cut elements/s  (%d triangles)\n", tIso, nbrCut / tIso, nbrTri);
  free(lst);
  zub_FreeInterface(&obj);

  // Curved capping of a grid of P2 tetrahedra of about a tenth as many elements, by the
  // oblique plane, along a layer of its vertices and a hair (1e-9) off that layer.
  int p2Side = 1;
  while (60.0 * p2Side * p2Side * p2Side < n) p2Side++;
  zub_NewInterface(&obj);
  zubBenchP2TetGrid(obj, p2Side, p2Side, p2Side);
  printf("curved capping, %d P2 tetrahedra\n", obj->nbrP2Tet);
  double p2Oblique[4] = {1, 2, 3, -3.0 * p2Side - 0.37};
  double p2Layer[4] = {0, 0, 1, -(double)(p2Side / 2)};
  double p2Near[4] = {0, 0, 1, -(double)(p2Side / 2) - 1e-9};
  const struct {
    const char *what;
    double *plane;
  } p2Planes[] = {{"oblique       ", p2Oblique}, {"on a layer    ", p2Layer}, {"1e-9 off it   ", p2Near}};
  for (const auto &c : p2Planes) {
    int nCut = 0, *cut = nullptr, faces = 0;
    zub_GetVolumeMeshCutEntitiesByTypThreads(obj, c.plane, 15, cores, &nCut, &cut, &status);
    const double t = best(repeats, [&] {
      int nt = 0, nq = 0, *par = nullptr, *parQ = nullptr;
      double *crd = nullptr, *wgt = nullptr, *crdQ = nullptr, *wgtQ = nullptr;
      zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(obj, c.plane, 15, nCut, cut, &nt, &crd, &wgt, &par, &nq, &crdQ,
                                                      &wgtQ, &parQ, &status);
      faces = nt + nq;
      free(crd); free(wgt); free(par); free(crdQ); free(wgtQ); free(parQ);
    });
    printf("  %s 1 thread : %8.4f s  %10.3e cut elements/s  (%d faces)\n", c.what, t, nCut / t, faces);
    free(cut);
  }
  zub_FreeInterface(&obj);

  // A vertex shared by 10^4 tetrahedra: the fan around the axis from the apex (0, 0, 0) to
  // (0, 0, -1) over a ring of 10^4 points of radius 1 at z = -1, cut in one call by the plane
  // x = 0 through the apex and by x = 1e-13 beside it, and by the cylinder of radius 1/2 around
  // the z axis.
  const int fan = 10000;
  zub_NewInterface(&obj);
  obj->dim = 3;
  obj->nbrVer = obj->maxVer = fan + 2;
  obj->verCrd = (double *)calloc(3 * ((size_t)fan + 3), sizeof(double));
  obj->verRef = (int *)calloc((size_t)fan + 3, sizeof(int));
  obj->verCrd[3 * 2 + 2] = -1;  // vertex 1 the apex, 2 the centre below it
  for (int i = 0; i < fan; i++) {
    double *x = obj->verCrd + 3 * (size_t)(i + 3);
    x[0] = cos(2 * M_PI * i / fan), x[1] = sin(2 * M_PI * i / fan), x[2] = -1;
  }
  obj->nbrTet = obj->maxTet = fan;
  obj->tetIdx = (int *)calloc(4 * ((size_t)fan + 1), sizeof(int));
  obj->tetRef = (int *)calloc((size_t)fan + 1, sizeof(int));
  for (int e = 1; e <= fan; e++) {
    int *t = obj->tetIdx + 4 * (size_t)e;
    t[0] = 1, t[1] = 2, t[2] = 3 + (e - 1), t[3] = 3 + e % fan;
    obj->tetRef[e] = 1;
  }
  printf("a vertex shared by %d tetrahedra\n", fan);
  const int fanRepeats = 10 * repeats;
  for (double x0 : {0.0, 1e-13}) {
    ZubConformalLevel level{};
    level.plane[0] = 1;
    level.plane[3] = -x0;
    const double t = bestOfKinds(fanRepeats, obj, level, &nbrTri, &status);
    printf("  every kind, plane x = %-6g: %8.5f s  %10.3e elements/s  (%d triangles)\n", x0, t, fan / t, nbrTri);
  }
  {
    ZubConformalLevel level{};
    level.radial = 1;
    level.A[2] = 1;
    level.R = 0.5;
    double t = 0;
    zubBenchQuietly([&] { t = bestOfKinds(fanRepeats, obj, level, &nbrTri, &status); });
    printf("  every kind, cylinder r = 1/2: %8.5f s  %10.3e elements/s  (%d triangles)\n", t, fan / t, nbrTri);
  }
  zub_FreeInterface(&obj);
  return 0;
}
