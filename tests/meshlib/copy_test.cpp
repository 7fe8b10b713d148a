// Deep copies of mesh objects and solutions, and meshes built from tessellation arrays.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using V = std::vector<int>;

// Builds the arrays that the meshes and solution records here own. The memory comes from malloc
// because it is released C-style, as with free(head->sol) below, so T has to be a plain type that
// can be assigned into raw storage. An empty vector still allocates one element, since malloc(0)
// may return null.
template <class T>
T *heap(std::vector<T> v) {
  T *a = static_cast<T *>(malloc(sizeof(T) * (v.empty() ? 1 : v.size())));
  for (size_t i = 0; i < v.size(); i++) a[i] = v[i];
  return a;
}

// Fills a table of count rows with `nodes` values each, plus an unused row 0 left at zero, because
// entities count from 1. Slot i holds first + i, so each value tells its own position: numbered(5,
// 4, 100) starts tetrahedron 1 at slot 4 with 104. The values are patterns to compare, not vertex
// numbers that exist in the mesh.
int *numbered(int count, int nodes, int first) {
  std::vector<int> v(size_t((count + 1) * nodes), 0);
  for (int i = nodes; i < (count + 1) * nodes; i++) v[size_t(i)] = first + i;
  return heap(v);
}

// A kind 2 record with 2 or 3 values per node depending on dim. The array includes row 0, and
// sol[i] = 0.25 * i is exact in binary, so copies can be compared with EXPECT_EQ.
zub_solution *vectorField(int dim, int nbrEnt, int nbrNod) {
  zub_solution *s = zub_allocsol();
  s->own = 1;
  s->dim = dim;
  s->kind = 2;
  s->nbrEnt = nbrEnt;
  s->nbrNod = nbrNod;
  s->deg = 2;
  s->ite = 4;
  s->tim = 1.5;
  strcpy(s->name, "velocity");
  const int n = (nbrEnt + 1) * nbrNod * (dim == 2 ? 2 : 3);
  s->sol = static_cast<double *>(malloc(sizeof(double) * size_t(n)));
  for (int i = 0; i < n; i++) s->sol[i] = 0.25 * i;
  return s;
}

// The object the copy tests start from. It mixes kinds that a copy carries over with some it
// leaves out (ridges, normals, tetJac, refHash, iter, time), so both outcomes can be checked.
struct Source {
  zub_object *obj = nullptr;
  Source() {
    zub_NewInterface(&obj);
    obj->dim = 3;
    obj->iter = 9;
    obj->time = 3.0;
    obj->nbrVer = 3;
    obj->verCrd = heap<double>({0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    obj->verRef = heap<int>({0, 1, 2, 3});
    obj->nbrCor = 1, obj->corIdx = heap<int>({0, 2}), obj->corRef = heap<int>({0, 5});
    obj->nbrRid = 1, obj->ridIdx = heap<int>({0, 1}), obj->ridRef = heap<int>({0, 1});
    obj->nbrP2Tri = 12, obj->p2TriIdx = numbered(12, 6, 0), obj->p2TriRef = numbered(12, 1, 0);
    obj->nbrTet = 5, obj->tetIdx = numbered(5, 4, 100), obj->tetRef = numbered(5, 1, 7);
    obj->nbrQ4Hex = 1, obj->q4HexIdx = numbered(1, 125, 1000), obj->q4HexRef = numbered(1, 1, 0);
    obj->nbrNor = 1, obj->norCrd = heap<double>({0, 0, 0, 0, 0, 1});
    obj->p2TriSol = vectorField(3, 12, 6);
    // A 2-D record behind a 3-D one makes the array size differ within one list, so a copy that
    // reused the first record's width would be caught.
    obj->p2TriSol->next = vectorField(2, 12, 6);
    obj->tetJac = vectorField(3, 5, 1);
    obj->refHash = uti_NewHybridHashTable(8, 8);
  }
  ~Source() { zub_FreeInterface(&obj); }
};

// Compares from row 1 on, so row 0 is not part of the contract. A failed ASSERT returns only from
// this helper; the calling test goes on.
void expectSameKind(const int *a, const int *b, int count, int nodes) {
  ASSERT_NE(b, nullptr);
  for (int i = nodes; i < (count + 1) * nodes; i++) ASSERT_EQ(a[i], b[i]) << i;
}

TEST(ObjectCopy, CopyModeZeroKeepsEveryCopiedKind) {
  Source s;
  zub_object *dst = nullptr;
  zub_NewInterface(&dst);
  ASSERT_EQ(zub_CopyZubObject(s.obj, dst, 0), 0);
  EXPECT_EQ(dst->dim, 3);
  EXPECT_EQ(dst->nbrVer, 3);
  // Slot 11 is z of vertex 3, the last value of the array: 3 * 3 + 2.
  EXPECT_EQ(dst->verCrd[11], 9.0);
  EXPECT_EQ(dst->verRef[3], 3);
  EXPECT_EQ(dst->nbrCor, 1);
  EXPECT_EQ(dst->corRef[1], 5);
  EXPECT_EQ(dst->nbrP2Tri, 12);
  expectSameKind(s.obj->p2TriIdx, dst->p2TriIdx, 12, 6);
  expectSameKind(s.obj->p2TriRef, dst->p2TriRef, 12, 1);
  EXPECT_EQ(dst->nbrTet, 5);
  expectSameKind(s.obj->tetIdx, dst->tetIdx, 5, 4);
  expectSameKind(s.obj->q4HexIdx, dst->q4HexIdx, 1, 125);
  EXPECT_NE(dst->p2TriIdx, s.obj->p2TriIdx) << "a deep copy";
  // Never copied.
  EXPECT_EQ(dst->nbrRid, 0);
  EXPECT_EQ(dst->ridIdx, nullptr);
  EXPECT_EQ(dst->nbrNor, 0);
  EXPECT_EQ(dst->tetJac, nullptr);
  EXPECT_EQ(dst->refHash, nullptr);
  EXPECT_EQ(dst->iter, 0);
  EXPECT_EQ(dst->time, 0.0);
  // The solution list, record by record.
  ASSERT_NE(dst->p2TriSol, nullptr);
  ASSERT_NE(dst->p2TriSol->next, nullptr);
  EXPECT_EQ(dst->p2TriSol->next->next, nullptr);
  EXPECT_STREQ(dst->p2TriSol->name, "velocity");
  // The last slot shows that the whole array was copied, row 0 included: 13 * 6 * 3 - 1 = 233,
  // holding 58.25. The 2-D record below ends at slot 155 with 38.75.
  EXPECT_EQ(dst->p2TriSol->sol[(12 + 1) * 6 * 3 - 1], 0.25 * ((12 + 1) * 6 * 3 - 1));
  EXPECT_EQ(dst->p2TriSol->next->sol[(12 + 1) * 6 * 2 - 1], 0.25 * ((12 + 1) * 6 * 2 - 1)) << "2 values per node in 2-D";
  EXPECT_EQ(dst->p2TriSol->tim, 1.5);
  EXPECT_EQ(dst->p2TriSol->deg, 2);
  // Releasing the source leaves the copy intact (the sanitizer build checks the reads).
  Source *again = new Source;
  zub_CopyZubObject(again->obj, dst, 0);  // copying over an object releases what it held
  // The source has to go before the next read; if the copy shared tetIdx, that read would touch
  // freed memory.
  delete again;
  EXPECT_EQ(dst->tetIdx[4], 104);
  zub_FreeInterface(&dst);
}

// Mode 1 leaves out the P2 triangles yet keeps p2TriSol, so the destination can hold a field whose
// elements are absent. Volume elements are still copied.
TEST(ObjectCopy, CopyModeOneDropsCornersAndSurfaceElementsButNotTheirFields) {
  Source s;
  zub_object *dst = nullptr;
  zub_NewInterface(&dst);
  ASSERT_EQ(zub_CopyZubObject(s.obj, dst, 1), 0);
  EXPECT_EQ(dst->nbrTet, 5);
  EXPECT_EQ(dst->nbrP2Tri, 0);
  EXPECT_EQ(dst->p2TriIdx, nullptr);
  EXPECT_EQ(dst->nbrCor, 0);
  EXPECT_NE(dst->p2TriSol, nullptr);
  zub_FreeInterface(&dst);
}

TEST(ObjectCopy, RefusedArgumentsLeaveTheDestination) {
  Source s;
  zub_object *dst = nullptr;
  zub_NewInterface(&dst);
  // A marker with no triangle array behind it; it is set back to 0 before the object is released.
  dst->nbrTri = 77;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_CopyZubObject(s.obj, dst, 2), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "zub_CopyZubObject: unknown CopyMod 2 \n");
  testing::internal::CaptureStdout();
  // A null source and a copy onto itself return the same code as an unknown mode, but print
  // nothing.
  EXPECT_EQ(zub_CopyZubObject(nullptr, dst, 0), 2);
  EXPECT_EQ(zub_CopyZubObject(dst, dst, 0), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(dst->nbrTri, 77);
  dst->nbrTri = 0;
  zub_FreeInterface(&dst);
}

TEST(SolutionCopy, ListsOfEveryKind) {
  EXPECT_EQ(zub_CopySolutionZubObject(nullptr), nullptr);
  // Scalar, symmetric matrix and matrix in 3-D: 1, 6 and 9 values per node.
  zub_solution *head = vectorField(3, 2, 1);
  const int kinds[3] = {1, 3, 4}, widths[3] = {1, 6, 9};
  for (int k = 0; k < 3; k++) {
    head->kind = kinds[k];
    // The array is replaced along with the kind, since its length follows from the width: 3 rows
    // (row 0 and two entities) of 1, 6 or 9 values. With sol[i] = i + 1 the last value equals that
    // length: 3, 18 or 27.
    free(head->sol);
    head->sol = static_cast<double *>(malloc(sizeof(double) * size_t(3 * widths[k])));
    for (int i = 0; i < 3 * widths[k]; i++) head->sol[i] = i + 1;
    zub_solution *copy = zub_CopySolutionZubObject(head);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->sol[3 * widths[k] - 1], double(3 * widths[k])) << kinds[k];
    zub_freesol(copy);
  }
  // A record borrowing its array: the copy owns its own array.
  head->own = 0;
  double *borrowed = head->sol;
  zub_solution *copy = zub_CopySolutionZubObject(head);
  EXPECT_EQ(copy->own, 1);
  EXPECT_NE(copy->sol, borrowed);
  zub_freesol(copy);
  // Ownership is restored so that the final zub_freesol(head) treats the array as the record's own
  // again.
  head->own = 1;
  // An unknown kind is reported and left out.
  head->next = vectorField(3, 2, 1);
  head->kind = 7;
  testing::internal::CaptureStdout();
  copy = zub_CopySolutionZubObject(head);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: the following solution type is unknown   7 \n");
  ASSERT_NE(copy, nullptr);
  // The copy starts at the second source record, so skipping a bad head must still leave a
  // properly linked list.
  EXPECT_EQ(copy->kind, 2);
  EXPECT_EQ(copy->next, nullptr);
  zub_freesol(copy);
  zub_freesol(head);
}

// Vertices are numbered through the faces and then the CAD edges: 3 + 4 + 3 = 10. Coordinates come
// in from row 0, whereas the normals have an unused row 0, hence 12 and 15 floats for 3 and 4
// vertices.
TEST(Tessellation, FacesAndCadEdgesBecomeVerticesTrianglesAndSegments) {
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status status{};
  std::vector<double> crd0 = {0, 0, 0, 1, 0, 0, 0, 1, 0}, crd1 = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
  std::vector<float> nor0(12, 0.f), nor1(15, 0.f);
  nor0[3 * 1 + 2] = 1.f;  // face 0, vertex 1
  nor1[3 * 4 + 0] = -1.f;  // face 1, vertex 4
  std::vector<int> tri0 = {1, 2, 3}, tri1 = {1, 2, 3, 1, 3, 4};
  std::vector<double> edge = {0, 0, 2, 1, 0, 2, 2, 0, 2};
  double *facCrd[2] = {crd0.data(), crd1.data()};
  float *facNor[2] = {nor0.data(), nor1.data()};
  int facNbrVer[2] = {3, 4}, facNbrTri[2] = {1, 2}, facRef[2] = {10, 20};
  int *facTri[2] = {tri0.data(), tri1.data()};
  int cadNbrVer[1] = {3}, cadRef[1] = {6};
  double *cadCrd[1] = {edge.data()};
  ASSERT_EQ(zub_CreateTessMeshFromMultipleArrays(obj, 2, 1, facCrd, facNor, facNbrVer, facNbrTri, facTri, facRef,
                                                 cadNbrVer, cadCrd, cadRef, &status),
            0);
  EXPECT_EQ(obj->dim, 3);
  ASSERT_EQ(obj->nbrVer, 10);
  // Vertices carry the 1-based position of their face or CAD edge, while triangles and segments
  // carry the references passed in (10, 20 and 6).
  EXPECT_EQ(V(obj->verRef + 1, obj->verRef + 11), (V{1, 1, 1, 2, 2, 2, 2, 1, 1, 1}));
  EXPECT_EQ(obj->verCrd[3 * 6 + 0], 1.0);  // vertex 6 = face 1 vertex 3 = (1,1,1)
  EXPECT_EQ(obj->verCrd[3 * 10 + 0], 2.0);
  EXPECT_EQ(obj->norCrdFlt[3 * 1 + 2], 1.f);
  EXPECT_EQ(obj->norCrdFlt[3 * 7 + 0], -1.f);
  EXPECT_EQ(obj->nbrNor, 0);
  ASSERT_EQ(obj->nbrTri, 3);
  // Each face's local numbers are shifted by the vertices before it: face 1 adds 3, so (1, 3, 4)
  // becomes (4, 6, 7).
  EXPECT_EQ(V(obj->triIdx + 3, obj->triIdx + 12), (V{1, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(V(obj->triRef + 1, obj->triRef + 4), (V{10, 20, 20}));
  ASSERT_EQ(obj->nbrEdg, 2);
  // A CAD edge of 3 points gives 2 segments, which start after the 7 face vertices.
  EXPECT_EQ(V(obj->edgIdx + 2, obj->edgIdx + 6), (V{8, 9, 9, 10}));
  EXPECT_EQ(V(obj->edgRef + 1, obj->edgRef + 3), (V{6, 6}));

  // u and v of the face vertices, scaled to each face's range.
  std::vector<double> par0 = {0, 0, 1, 0, 0.5, 2}, par1 = {2, 2, 3, 2, 3, 4, 2.5, 3};
  double *facPar[2] = {par0.data(), par1.data()};
  // Four numbers per face: u min, u max, v min, v max. Vertex 7 has (2.5, 3) in the ranges 2..3
  // and 2..4, so both scaled values are 0.5.
  const double ranges[8] = {0, 1, 0, 4, 2, 3, 2, 4};
  ASSERT_EQ(zub_CreateTessSolutionFromMultipleArrays(obj, 2, facPar, ranges, facNbrVer), 0);
  const zub_solution *u = obj->verSol, *v = u->next;
  ASSERT_NE(v, nullptr);
  // Only the 7 face vertices get parameters; the 3 CAD edge points have none, so nbrEnt is smaller
  // than nbrVer.
  EXPECT_EQ(u->nbrEnt, 7);
  EXPECT_EQ(u->ite, -1);
  EXPECT_EQ(u->deg, 1);
  EXPECT_EQ(u->sol[3], 0.5);
  EXPECT_EQ(v->sol[3], 0.5);
  EXPECT_EQ(u->sol[7], 0.5);
  EXPECT_EQ(v->sol[7], 0.5);
  EXPECT_EQ(u->sol[5], 1.0);
  EXPECT_EQ(u->sol[4], 0.0);
  zub_FreeInterface(&obj);

  zub_NewInterface(&obj);
  // The single-face form, with (u, v) pairs and the same range layout. Vertex 2 gives (2 - 1) / 2
  // and (7 - 5) / 4, both 0.5. The object has no vertices of its own here; the count comes from
  // the last argument.
  const double par[4] = {1, 5, 2, 7}, range[4] = {1, 3, 5, 9};
  ASSERT_EQ(zub_CreateTessSolutionFromArrays(obj, par, range, 2), 0);
  EXPECT_EQ(obj->verSol->sol[2], 0.5);
  EXPECT_EQ(obj->verSol->next->sol[2], 0.5);
  EXPECT_EQ(obj->verSol->next->sol[1], 0.0);
  zub_FreeInterface(&obj);
}

}  // namespace
