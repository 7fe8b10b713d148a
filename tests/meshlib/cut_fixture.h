// Small mesh objects built by hand for the cut, face and capping tests, and a structured
// tetrahedral grid generated in memory for the large selections.
#ifndef ZUB_TESTS_MESHLIB_CUT_FIXTURE_H
#define ZUB_TESTS_MESHLIB_CUT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kmf/kmf.h"
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

// Owns a mesh object for one test.
struct CutMesh {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  CutMesh() {
    zub_NewInterface(&obj);
    obj->dim = 3;
  }
  ~CutMesh() { zub_FreeInterface(&obj); }

  // Vertices 1..n from a list of points (row 0 zero).
  void vertices(const std::vector<std::vector<double>> &pts) {
    const int n = (int)pts.size();
    free(obj->verCrd);
    free(obj->verRef);
    obj->nbrVer = obj->maxVer = n;
    obj->verCrd = (double *)calloc(3 * (size_t)(n + 1), sizeof(double));
    obj->verRef = (int *)calloc((size_t)n + 1, sizeof(int));
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 3; c++) obj->verCrd[3 * (i + 1) + c] = pts[i][c];
  }
  int addVertex(double x, double y, double z) {
    const int n = obj->nbrVer + 1;
    obj->verCrd = (double *)realloc(obj->verCrd, 3 * sizeof(double) * (size_t)(n + 1));
    obj->verRef = (int *)realloc(obj->verRef, sizeof(int) * (size_t)(n + 1));
    if (n == 1) obj->verCrd[0] = obj->verCrd[1] = obj->verCrd[2] = 0, obj->verRef[0] = 0;
    obj->verCrd[3 * n] = x;
    obj->verCrd[3 * n + 1] = y;
    obj->verCrd[3 * n + 2] = z;
    obj->verRef[n] = 0;
    obj->nbrVer = obj->maxVer = n;
    return n;
  }
  // Element rows of one type code (rows of the kind's node count; references default 1).
  void elements(int typ, const std::vector<std::vector<int>> &rows, std::vector<int> refs = {}) {
    const ZubKind *k = zubKindOf(typ);
    ASSERT_NE(k, nullptr);
    const int n = (int)rows.size();
    free(obj->*(k->idx));
    free(obj->*(k->ref));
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

  // A vertex field of one kind (width w values per vertex), appended to the vertex list.
  zub_solution *vertexField(int kind, int w, const std::vector<double> &values) {
    zub_solution *tail = obj->verSol;
    while (tail && tail->next) tail = tail->next;
    zub_solution *rec = zub_addsol(tail);
    if (!obj->verSol) obj->verSol = rec;
    rec->own = 1;
    rec->dim = 3;
    rec->kind = kind;
    rec->nbrNod = 1;
    rec->nbrEnt = (int)values.size() / w;
    rec->sol = (double *)calloc(values.size() + w, sizeof(double));
    for (size_t i = 0; i < values.size(); i++) rec->sol[w + i] = values[i];
    return rec;
  }

  // Inner polygons (vertex lists) and polyhedra (signed polygon lists) as the object's
  // polygon structure, allocated as the reader allocates it.
  void polyhedra(const std::vector<std::vector<int>> &polygons, const std::vector<std::vector<int>> &cells) {
    KmfPolyhedralStructure *p = (KmfPolyhedralStructure *)calloc(1, sizeof(KmfPolyhedralStructure));
    auto fill = [](const std::vector<std::vector<int>> &items, int &nbrHdr, int (*&hdr)[2], int &nbrLst, int *&lst) {
      nbrHdr = (int)items.size();
      nbrLst = 0;
      for (const auto &it : items) nbrLst += (int)it.size();
      hdr = (int(*)[2])calloc((size_t)nbrHdr + 1, sizeof(int[2]));
      lst = (int *)calloc((size_t)nbrLst + 1, sizeof(int));
      int pos = 1;
      for (int k = 0; k < nbrHdr; k++) {
        hdr[k + 1][0] = pos;
        for (int v : items[k]) lst[pos++] = v;
      }
    };
    fill(polygons, p->NmbInnHdr, p->InnHdrTab, p->NmbInnVer, p->InnVerTab);
    fill(cells, p->NmbVolHdr, p->VolHdrTab, p->NmbVolFac, p->VolFacTab);
    obj->polStr = p;
  }

  // The unit cube [0,1]^3: vertices 1..8 at the corners, vertex 1 + i + 2j + 4k at (i, j, k).
  void cubeVertices() {
    std::vector<std::vector<double>> p;
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) p.push_back({(double)i, (double)j, (double)k});
    vertices(p);
  }
  // The cube as one hexahedron (frame order: bottom 0,1,2,3 counter-clockwise, top above).
  void cubeAsHexahedron(int ref = 1) {
    cubeVertices();
    elements(11, {{1, 2, 4, 3, 5, 6, 8, 7}}, {ref});
  }
  // The cube as six positively oriented tetrahedra around the diagonal 1-8 (Kuhn split: each
  // one a monotone path 1 -> 8 through one vertex of each intermediate layer).
  void cubeAsSixTetrahedra() {
    cubeVertices();
    elements(8, sixTets(1, 2, 3, 4, 5, 6, 7, 8));
  }
  // The six tetrahedra of the cube with corners c[i + 2j + 4k] at (i, j, k) (1-based ids).
  static std::vector<std::vector<int>> sixTets(int c0, int c1, int c2, int c3, int c4, int c5, int c6, int c7) {
    const int c[8] = {c0, c1, c2, c3, c4, c5, c6, c7};
    // Paths 0 -> a -> b -> 7 with a one step and b two steps along the axes (x = 1, y = 2, z = 4).
    static const int path[6][2] = {{1, 3}, {2, 3}, {1, 5}, {4, 5}, {2, 6}, {4, 6}};
    std::vector<std::vector<int>> t;
    for (auto &p : path) {
      std::vector<int> r = {c[0], c[p[0]], c[p[1]], c[7]};
      // Orientation: (a - 0) x (b - 0) . (7 - 0) must be positive; swap a and b otherwise.
      const int a = p[0], b = p[1];
      const int ax[3] = {a & 1, (a >> 1) & 1, (a >> 2) & 1}, bx[3] = {b & 1, (b >> 1) & 1, (b >> 2) & 1};
      const int cr[3] = {ax[1] * bx[2] - ax[2] * bx[1], ax[2] * bx[0] - ax[0] * bx[2], ax[0] * bx[1] - ax[1] * bx[0]};
      if (cr[0] + cr[1] + cr[2] < 0) std::swap(r[1], r[2]);
      t.push_back(r);
    }
    return t;
  }
};

// A structured grid of nx x ny x nz unit cubes, each split into six tetrahedra, with the
// first nbrTet of them kept (all when nbrTet <= 0). Cube (i, j, k), i fastest, owns tetrahedra
// 6 (i + nx (j + ny k)) + 1 .. + 6. Vertex (i, j, k) is 1 + i + (nx + 1)(j + (ny + 1) k).
inline void structuredTetrahedra(CutMesh &m, int nx, int ny, int nz, int nbrTet = 0) {
  const int vx = nx + 1, vy = ny + 1, vz = nz + 1;
  const int nbrVer = vx * vy * vz;
  zub_object *obj = m.obj;
  obj->nbrVer = obj->maxVer = nbrVer;
  obj->verCrd = (double *)calloc(3 * (size_t)(nbrVer + 1), sizeof(double));
  obj->verRef = (int *)calloc((size_t)nbrVer + 1, sizeof(int));
  for (int k = 0; k < vz; k++)
    for (int j = 0; j < vy; j++)
      for (int i = 0; i < vx; i++) {
        const size_t v = 1 + i + (size_t)vx * (j + (size_t)vy * k);
        obj->verCrd[3 * v] = i;
        obj->verCrd[3 * v + 1] = j;
        obj->verCrd[3 * v + 2] = k;
      }
  const int all = 6 * nx * ny * nz;
  const int n = nbrTet > 0 && nbrTet < all ? nbrTet : all;
  obj->tetIdx = (int *)calloc(4 * (size_t)(all + 1), sizeof(int));
  obj->tetRef = (int *)calloc((size_t)all + 1, sizeof(int));
  size_t e = 1;
  const auto tets = CutMesh::sixTets(0, 1, vx, vx + 1, vx * vy, vx * vy + 1, vx * vy + vx, vx * vy + vx + 1);
  for (int k = 0; k < nz; k++)
    for (int j = 0; j < ny; j++)
      for (int i = 0; i < nx; i++) {
        const int base = 1 + i + vx * (j + vy * k);
        for (const auto &t : tets) {
          for (int c = 0; c < 4; c++) obj->tetIdx[4 * e + c] = base + t[c];
          obj->tetRef[e] = 1;
          e++;
        }
      }
  obj->nbrTet = obj->maxTet = n;
}

// Standard output of a call.
template <class F>
std::string cutCaptured(F f) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

#endif  // ZUB_TESTS_MESHLIB_CUT_FIXTURE_H
