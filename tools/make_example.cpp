// Writes the example that zubel4 opens when tools/run.sh is given no file: an annulus of
// curved degree-3 triangles (inner radius 0.35, outer radius 1, two rings of eight cells,
// each cell split into two triangles) with the analytic field cos(pi x) cos(pi y) at every
// node, through the project's own mesh and field writers.
//
//   zub_make_example <directory>   writes <directory>/annulus_p3.meshb, annulus_p3.solb and
//                                  annulus_p3.state (the view file that shows the field)
//
// Every node lies on the polar lattice r = 0.35 + 0.65 I / 6, theta = 2 pi J / 24 (I = 0..6,
// J = 0..23): the nodes of a triangle are its lattice points in the program's numbering of
// degree-3 triangles, so the sides on the two circles are arcs and the others follow the
// lattice.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

const int kRings = 2, kSectors = 8, kDeg = 3;
const double kInner = 0.35, kOuter = 1.0;
const double kPi = 3.141592653589793;

int fail(const char *what, const ZubInt_Status &status) {
  std::fprintf(stderr, "zub_make_example: %s: %s", what, status.msg);
  return 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zub_make_example <directory>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const int radial = kDeg * kRings, angular = kDeg * kSectors;
  // Corner lattice points of the triangles, two per cell, counter-clockwise.
  std::vector<std::array<std::pair<int, int>, 3>> triangles;
  for (int i = 0; i < kRings; i++)
    for (int j = 0; j < kSectors; j++) {
      const std::pair<int, int> a{kDeg * i, kDeg * j}, b{kDeg * (i + 1), kDeg * j},
          c{kDeg * (i + 1), kDeg * (j + 1)}, d{kDeg * i, kDeg * (j + 1)};
      triangles.push_back({a, b, c});
      triangles.push_back({a, c, d});
    }
  const int *rows = zub_LatticeRows(ZUB_LAT_TRI, kDeg);
  const int nodes = zub_LatticeSize(ZUB_LAT_TRI, kDeg);
  std::map<std::pair<int, int>, int> number;  // lattice point -> vertex number (from 1)
  std::vector<double> crd(3, 0.0);            // slot 0 unused
  std::vector<int> idx(nodes, 0);
  for (const auto &t : triangles)
    for (int k = 0; k < nodes; k++) {
      const int *w = rows + 3 * k;
      int I = 0, J = 0;
      for (int c = 0; c < 3; c++) {
        I += w[c] * t[c].first;
        J += w[c] * t[c].second;
      }
      const std::pair<int, int> p{I / kDeg, (J / kDeg) % angular};
      auto found = number.find(p);
      if (found == number.end()) {
        found = number.emplace(p, (int)number.size() + 1).first;
        const double r = kInner + (kOuter - kInner) * p.first / radial;
        const double theta = 2 * kPi * p.second / angular;
        crd.insert(crd.end(), {r * std::cos(theta), r * std::sin(theta), 0.0});
      }
      idx.push_back(found->second);
    }

  zub_object *obj = nullptr;
  ZubInt_Status status = {};
  if (zub_NewInterface(&obj) != 0) return fail("no mesh object", status);
  const int nbrVer = (int)number.size(), nbrTri = (int)triangles.size();
  obj->dim = 2;
  obj->nbrVer = nbrVer;
  obj->verCrd = (double *)std::malloc(sizeof(double) * crd.size());
  obj->verRef = (int *)std::calloc((size_t)nbrVer + 1, sizeof(int));
  obj->nbrP3Tri = nbrTri;
  obj->p3TriIdx = (int *)std::malloc(sizeof(int) * idx.size());
  obj->p3TriRef = (int *)std::malloc(sizeof(int) * ((size_t)nbrTri + 1));
  zub_solution *field = zub_addsol(nullptr);
  double *values = (double *)std::calloc((size_t)nbrVer + 1, sizeof(double));
  if (!obj->verCrd || !obj->verRef || !obj->p3TriIdx || !obj->p3TriRef || !field || !values) {
    std::fprintf(stderr, "zub_make_example: out of memory\n");
    return 1;
  }
  for (size_t i = 0; i < crd.size(); i++) obj->verCrd[i] = crd[i];
  for (size_t i = 0; i < idx.size(); i++) obj->p3TriIdx[i] = idx[i];
  for (int i = 0; i <= nbrTri; i++) obj->p3TriRef[i] = 1;
  for (int i = 1; i <= nbrVer; i++)
    values[i] = zub_AnalyticalMode(obj->verCrd[3 * i], obj->verCrd[3 * i + 1], 0.0, 2.0);
  field->own = 1;
  field->dim = 2;
  field->nbrEnt = nbrVer;
  field->kind = 1;
  field->nbrNod = 1;
  field->sol = values;
  obj->verSol = field;

  const std::string mesh = dir + "/annulus_p3.meshb", sol = dir + "/annulus_p3.solb";
  if (zub_WriteMesh(obj, mesh.c_str(), &status) != 0) return fail(mesh.c_str(), status);
  if (zub_WriteSolution(obj, sol.c_str(), -2, &status) != 0) return fail(sol.c_str(), status);
  zub_FreeInterface(&obj);
  // The viewer loads the state file named after the mesh: the field is shown at once.
  const std::string state = dir + "/annulus_p3.state";
  FILE *f = std::fopen(state.c_str(), "w");
  if (!f || std::fputs("SolOn 1\n", f) < 0 || std::fclose(f) != 0) {
    std::fprintf(stderr, "zub_make_example: cannot write %s\n", state.c_str());
    return 1;
  }
  return 0;
}
