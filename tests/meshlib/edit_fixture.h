// Small mesh objects built by hand for the editing tests.
#ifndef ZUB_TESTS_MESHLIB_EDIT_FIXTURE_H
#define ZUB_TESTS_MESHLIB_EDIT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"

// Owns a mesh object for one test.
struct EditMesh {
  zub_object *obj = nullptr;
  EditMesh() { zub_NewInterface(&obj); obj->dim = 3; }
  ~EditMesh() { zub_FreeInterface(&obj); }

  // Vertices from a list of points (1-based arrays, row 0 zero); references 100 + number.
  void vertices(const std::vector<std::vector<double>> &pts) {
    int n = (int)pts.size();
    obj->nbrVer = obj->maxVer = n;
    obj->verCrd = (double *)calloc(3 * (n + 1), sizeof(double));
    obj->verRef = (int *)calloc(n + 1, sizeof(int));
    for (int i = 0; i < n; i++) {
      for (int c = 0; c < 3; c++) obj->verCrd[3 * (i + 1) + c] = pts[i][c];
      obj->verRef[i + 1] = 100 + i + 1;
    }
  }
  // Element rows of one kind, stored through the generic accessor's arrays.
  static int *rows(const std::vector<std::vector<int>> &r, int k) {
    int *a = (int *)calloc(k * (r.size() + 1), sizeof(int));
    for (size_t e = 0; e < r.size(); e++)
      for (int j = 0; j < k; j++) a[k * (e + 1) + j] = r[e][j];
    return a;
  }
  static int *refs(const std::vector<int> &r) {
    int *a = (int *)calloc(r.size() + 1, sizeof(int));
    for (size_t e = 0; e < r.size(); e++) a[e + 1] = r[e];
    return a;
  }
  void triangles(const std::vector<std::vector<int>> &r, const std::vector<int> &ref) {
    obj->nbrTri = obj->maxTri = (int)r.size();
    obj->triIdx = rows(r, 3);
    obj->triRef = refs(ref);
  }
  void quads(const std::vector<std::vector<int>> &r, const std::vector<int> &ref) {
    obj->nbrQua = obj->maxQua = (int)r.size();
    obj->quaIdx = rows(r, 4);
    obj->quaRef = refs(ref);
  }
  void edges(const std::vector<std::vector<int>> &r, const std::vector<int> &ref) {
    obj->nbrEdg = obj->maxEdg = (int)r.size();
    obj->edgIdx = rows(r, 2);
    obj->edgRef = refs(ref);
  }
  // A field record appended to a list; values given for entities 1..n, row 0 zero.
  static zub_solution *field(zub_solution **head, int kind, int nbrNod, int w, const std::vector<double> &v) {
    zub_solution *tail = *head;
    while (tail && tail->next) tail = tail->next;
    zub_solution *rec = zub_addsol(tail);
    if (!*head) *head = rec;
    rec->own = 1;
    rec->dim = 3;
    rec->kind = kind;
    rec->nbrNod = nbrNod;
    rec->deg = 0;
    rec->nbrEnt = (int)v.size() / (nbrNod * w);
    rec->sol = (double *)calloc(v.size() + nbrNod * w, sizeof(double));
    for (size_t i = 0; i < v.size(); i++) rec->sol[nbrNod * w + i] = v[i];
    return rec;
  }
};

// Standard output of a call.
template <class F>
std::string captured(F f) {
  fflush(stdout);
  testing::internal::CaptureStdout();
  f();
  fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

#endif
