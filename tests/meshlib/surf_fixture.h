// Small meshes built by hand for the boundary-surface and reconstruction tests.
#ifndef ZUB_TESTS_MESHLIB_SURF_FIXTURE_H
#define ZUB_TESTS_MESHLIB_SURF_FIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

using Rows = std::vector<std::vector<int>>;

// Owns a mesh object for one test.
struct SurfMesh {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  SurfMesh() {
    zub_NewInterface(&obj);
    obj->dim = 3;
  }
  ~SurfMesh() { zub_FreeInterface(&obj); }
  SurfMesh(const SurfMesh &) = delete;
  SurfMesh &operator=(const SurfMesh &) = delete;

  void vertices(const std::vector<std::array<double, 3>> &pts) {
    const int n = int(pts.size());
    free(obj->verCrd);
    free(obj->verRef);
    obj->nbrVer = obj->maxVer = n;
    obj->verCrd = static_cast<double *>(calloc(3 * size_t(n + 1), sizeof(double)));
    obj->verRef = static_cast<int *>(calloc(size_t(n + 1), sizeof(int)));
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 3; c++) obj->verCrd[3 * (i + 1) + c] = pts[size_t(i)][size_t(c)];
  }
  // Entities of one type code, 1-based; references default to 1.
  void elements(int typ, const Rows &rows, std::vector<int> refs = {}) {
    const ZubKind *k = zubKindOf(typ);
    ASSERT_NE(k, nullptr) << typ;
    if (refs.empty()) refs.assign(rows.size(), 1);
    const int n = int(rows.size());
    int *idx = static_cast<int *>(calloc(size_t(k->nbrNod) * size_t(n + 1), sizeof(int)));
    int *ref = static_cast<int *>(calloc(size_t(n + 1), sizeof(int)));
    for (int e = 0; e < n; e++) {
      ASSERT_EQ(int(rows[size_t(e)].size()), k->nbrNod) << "row " << e;
      for (int j = 0; j < k->nbrNod; j++) idx[(e + 1) * k->nbrNod + j] = rows[size_t(e)][size_t(j)];
      ref[e + 1] = refs[size_t(e)];
    }
    free(obj->*k->idx);
    free(obj->*k->ref);
    obj->*k->idx = idx;
    obj->*k->ref = ref;
    obj->*k->nbr = obj->*k->max = n;
  }
  const double *crd(int v) const { return obj->verCrd + 3 * v; }
};

// Srf2Vol rows for n surface faces, row 0 included, zeroed.
struct LinkRows {
  std::vector<std::array<int, 6>> rows;
  explicit LinkRows(int n) : rows(size_t(n) + 1, std::array<int, 6>{}) {}
  int (*data())[6] { return reinterpret_cast<int(*)[6]>(rows.data()); }
  const std::array<int, 6> &operator[](int i) const { return rows[size_t(i)]; }
};

// The unit cube [0,1]^3: vertex 1 at the origin, 2 (1,0,0), 3 (1,1,0), 4 (0,1,0), then 5..8 the
// same at z = 1.
inline std::vector<std::array<double, 3>> cubeVertices() {
  return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
}
// Six tetrahedra around the diagonal 1-7, each of positive volume (worked out by hand).
inline Rows cubeTetrahedra() {
  return {{1, 2, 3, 7}, {1, 3, 4, 7}, {1, 4, 8, 7}, {1, 8, 5, 7}, {1, 5, 6, 7}, {1, 6, 2, 7}};
}

inline std::vector<int> sortedCorners(const int *v, int c) {
  std::vector<int> s(v, v + c);
  std::sort(s.begin(), s.end());
  return s;
}

// Standard output of a call.
template <class F>
std::string stdoutOf(F f) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

#endif  // ZUB_TESTS_MESHLIB_SURF_FIXTURE_H
