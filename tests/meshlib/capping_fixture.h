// Small mesh objects built by hand for the capping, isosurface and conformal-capping tests.
#ifndef ZUB_TESTS_MESHLIB_CAPPING_FIXTURE_H
#define ZUB_TESTS_MESHLIB_CAPPING_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

using Pt = std::array<double, 3>;

// Owns a mesh object for one test.
struct CapMesh {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  CapMesh() {
    zub_NewInterface(&obj);
    obj->dim = 3;
  }
  ~CapMesh() { zub_FreeInterface(&obj); }

  void vertices(const std::vector<Pt> &pts) {
    const int n = (int)pts.size();
    obj->nbrVer = obj->maxVer = n;
    obj->verCrd = (double *)calloc(3 * (size_t)(n + 1), sizeof(double));
    obj->verRef = (int *)calloc((size_t)n + 1, sizeof(int));
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 3; c++) obj->verCrd[3 * (i + 1) + c] = pts[i][c];
  }
  // Rows of one type code (the kind's node count each); references default to 1.
  void elements(int typ, const std::vector<std::vector<int>> &rows, std::vector<int> refs = {}) {
    const ZubKind *k = zubKindOf(typ);
    ASSERT_NE(k, nullptr);
    const int n = (int)rows.size();
    int *idx = (int *)calloc((size_t)k->nbrNod * (n + 1), sizeof(int));
    int *ref = (int *)calloc((size_t)n + 1, sizeof(int));
    for (int e = 0; e < n; e++) {
      ASSERT_EQ((int)rows[e].size(), k->nbrNod);
      for (int j = 0; j < k->nbrNod; j++) idx[k->nbrNod * (e + 1) + j] = rows[e][j];
      ref[e + 1] = refs.empty() ? 1 : refs[e];
    }
    obj->*(k->idx) = idx;
    obj->*(k->ref) = ref;
    obj->*(k->nbr) = obj->*(k->max) = n;
  }
  // A vertex field of the given kind, one row of w values per vertex (row 0 zero).
  void vertexField(int kind, int w, const std::vector<std::vector<double>> &rows) {
    zub_solution *rec = zub_allocsol();
    rec->own = 1;
    rec->dim = 3;
    rec->kind = kind;
    rec->nbrEnt = (int)rows.size();
    rec->nbrNod = 1;
    rec->deg = 1;
    rec->ite = w;
    rec->sol = (double *)calloc((rows.size() + 1) * w, sizeof(double));
    for (size_t v = 0; v < rows.size(); v++)
      for (int c = 0; c < w; c++) rec->sol[(v + 1) * w + c] = rows[v][c];
    zub_solution **tail = &obj->verSol;
    while (*tail) tail = &(*tail)->next;
    *tail = rec;
  }
  Pt vertex(int i) const { return {obj->verCrd[3 * i], obj->verCrd[3 * i + 1], obj->verCrd[3 * i + 2]}; }

  // The grid [0, n]^3 of n^3 unit cells, each cell six tetrahedra (typ 8: the Kuhn split, the
  // six monotone paths from the cell's corner (0,0,0) to (1,1,1)), one hexahedron (11) or six
  // straight P2 tetrahedra (15). Vertex (i, j, k) is 1 + i + (n + 1)(j + (n + 1) k); for P2
  // tetrahedra the vertices are the points of the half-step grid, (i, j, k) at
  // (i/2, j/2, k/2) numbered alike on 2n + 1 points a side. References 1.
  void grid(int n, int typ) {
    const int h = typ == 15 ? 2 : 1, m = h * n + 1;
    std::vector<Pt> p;
    for (int k = 0; k < m; k++)
      for (int j = 0; j < m; j++)
        for (int i = 0; i < m; i++) p.push_back({(double)i / h, (double)j / h, (double)k / h});
    vertices(p);
    auto id = [&](int i, int j, int k) { return 1 + i + m * (j + m * k); };
    static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
    static const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    std::vector<std::vector<int>> rows;
    for (int k = 0; k < n; k++)
      for (int j = 0; j < n; j++)
        for (int i = 0; i < n; i++) {
          // Corner c of the cell (bits x = 1, y = 2, z = 4) in grid steps.
          auto corner = [&](int c, int *g) {
            g[0] = h * (i + (c & 1)), g[1] = h * (j + ((c >> 1) & 1)), g[2] = h * (k + ((c >> 2) & 1));
          };
          if (typ == 11) {
            std::vector<int> r;
            for (int c : {0, 1, 3, 2, 4, 5, 7, 6}) {
              int g[3];
              corner(c, g);
              r.push_back(id(g[0], g[1], g[2]));
            }
            rows.push_back(r);
            continue;
          }
          for (const auto &pa : path) {
            int g[4][3];
            const int cs[4] = {0, pa[0], pa[1], 7};
            for (int c = 0; c < 4; c++) corner(cs[c], g[c]);
            std::vector<int> r;
            for (auto &gc : g) r.push_back(id(gc[0], gc[1], gc[2]));
            if (typ == 15)
              for (auto &e : edge)
                r.push_back(id((g[e[0]][0] + g[e[1]][0]) / 2, (g[e[0]][1] + g[e[1]][1]) / 2,
                               (g[e[0]][2] + g[e[1]][2]) / 2));
            rows.push_back(r);
          }
        }
    elements(typ, rows);
  }

  // The unit cube with local hexahedron corner k (frame order: bottom 0..3 counter-clockwise,
  // top 4..7 above) at vertex number num[k].
  void cube(const std::array<int, 8> &num) {
    static const Pt corner[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::vector<Pt> p(8);
    for (int k = 0; k < 8; k++) p[num[k] - 1] = corner[k];
    vertices(p);
  }
};

inline Pt sub(const Pt &a, const Pt &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Pt cross(const Pt &a, const Pt &b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double dot(const Pt &a, const Pt &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Pt at(const double *crd, size_t point) { return {crd[3 * point], crd[3 * point + 1], crd[3 * point + 2]}; }
// Signed volume of a tetrahedron (positive for the frame orientation).
inline double tetVolume(const Pt &a, const Pt &b, const Pt &c, const Pt &d) {
  return dot(cross(sub(b, a), sub(c, a)), sub(d, a)) / 6;
}

// Standard output of a call.
template <class F>
std::string capCaptured(F f) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

#endif  // ZUB_TESTS_MESHLIB_CAPPING_FIXTURE_H
