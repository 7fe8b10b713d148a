// Grouping entities by reference: the object's index and per-call reference lists.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using V = std::vector<int>;

// Returns a malloc copy of the vector that outlives the argument; whoever receives it owns it. An
// empty vector copies nothing.
template <class T>
T *heap(std::vector<T> v) {
  T *a = static_cast<T *>(malloc(sizeof(T) * v.size()));
  for (size_t i = 0; i < v.size(); i++) a[i] = v[i];
  return a;
}

// Flattens a node's tuple into a vector. A null node is passed on as a null tuple, and the array
// that comes back is released here, so the tests can compare lookups without owning memory.
V payload(const uti_HybridHashNode *n) {
  int count = 0;
  int *a = uti_GetTupleArray(n ? n->tuple : nullptr, &count);
  V v(a, a + count);
  free(a);
  return v;
}

// Three triangles on four vertices. Numbering starts at 1, so entry 0 of both reference arrays and
// the first three ints of triIdx are padding. Vertex 3 carries reference 2; triangles 1, 2 and 3
// carry 7, 3 and 7.
struct Mesh {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  Mesh() {
    zub_NewInterface(&obj);
    obj->dim = 3;
    obj->nbrVer = 4;
    obj->verRef = heap<int>({0, 0, 0, 2, 0});
    obj->nbrTri = 3;
    obj->triIdx = heap<int>({0, 0, 0, 1, 2, 3, 1, 2, 4, 2, 3, 4});
    obj->triRef = heap<int>({0, 7, 3, 7});
  }
  ~Mesh() { zub_FreeInterface(&obj); }
};

TEST(ReferenceIndex, TypeAndReferenceNodes) {
  Mesh m;
  int nbrRef = -1, *refs = nullptr;
  // Type code 5 selects the triangles. Their references 7, 3, 7 come back sorted and without
  // duplicates as {3, 7}, in an array the caller must free.
  EXPECT_EQ(zub_GetNumberOfEntitiesReferences(m.obj, 5, &nbrRef, &refs, &m.status), 0);
  ASSERT_EQ(nbrRef, 2);
  EXPECT_EQ(V(refs, refs + 2), (V{3, 7}));
  free(refs);
  int seven = 7, three = 3, triangles = 5;
  EXPECT_EQ(payload(uti_HybridHashTabFind(m.obj->refHash, 5, 1, &seven)), (V{1, 3}));
  EXPECT_EQ(payload(uti_HybridHashTabFind(m.obj->refHash, 5, 1, &three)), (V{2}));
  // Under key 40 the index keeps the distinct references of a type. Here 7 comes before 3, as the
  // triangles carry them, unlike the sorted array returned by the call.
  EXPECT_EQ(payload(uti_HybridHashTabFind(m.obj->refHash, 40, 1, &triangles)), (V{7, 3}));
  EXPECT_EQ(m.obj->refHash->size, 2097152);

  // Unchanged data gives the same answer; changed references are seen by the next call.
  EXPECT_EQ(zub_GetNumberOfEntitiesReferences(m.obj, 5, &nbrRef, &refs, &m.status), 0);
  EXPECT_EQ(V(refs, refs + nbrRef), (V{3, 7}));
  free(refs);
  // The array is edited in place and nothing tells the object, so the next call has to notice by
  // itself. The triangles now carry 7, 9 and -1, and the negative reference is listed like the
  // others.
  m.obj->triRef[2] = 9;
  m.obj->triRef[3] = -1;
  EXPECT_EQ(zub_GetNumberOfEntitiesReferences(m.obj, 5, &nbrRef, &refs, &m.status), 0);
  EXPECT_EQ(V(refs, refs + nbrRef), (V{-1, 7, 9}));
  free(refs);
  EXPECT_EQ(uti_HybridHashTabFind(m.obj->refHash, 5, 1, &three), nullptr) << "old content discarded";
  EXPECT_EQ(payload(uti_HybridHashTabFind(m.obj->refHash, 5, 1, &seven)), (V{1}));
}

TEST(ReferenceIndex, EmptyTypesAndAllTypes) {
  Mesh m;
  // A non-null start value makes the later null check prove that the call writes refs even when
  // there is nothing to return.
  int nbrRef = -1, *refs = reinterpret_cast<int *>(&m);
  EXPECT_EQ(zub_GetNumberOfEntitiesReferences(m.obj, 8, &nbrRef, &refs, &m.status), 0);
  EXPECT_EQ(nbrRef, 0);
  EXPECT_EQ(refs, nullptr);
  EXPECT_EQ(m.obj->refHash, nullptr) << "nothing indexed for a type without entities";
  // Type 0 returns no list of its own but still fills the index, as the vertex lookups below show:
  // references 0 and 2, with vertex 3 under reference 2.
  EXPECT_EQ(zub_GetNumberOfEntitiesReferences(m.obj, 0, &nbrRef, &refs, &m.status), 0);
  EXPECT_EQ(nbrRef, 0);
  EXPECT_EQ(refs, nullptr);
  int vertices = 1, two = 2;
  EXPECT_EQ(payload(uti_HybridHashTabFind(m.obj->refHash, 40, 1, &vertices)), (V{0, 2}));
  EXPECT_EQ(payload(uti_HybridHashTabFind(m.obj->refHash, 1, 1, &two)), (V{3}));
  EXPECT_EQ(zub_HashEntitybyReference(nullptr, 0, &m.status), 2);
  EXPECT_STREQ(m.status.msg, "NULL (ZubObject) parameter on input\n");
  EXPECT_EQ(zub_HashEntitybyReference(m.obj, 0, nullptr), 2);
}

TEST(ReferenceLists, ValidAndInvalidElementsPerReference) {
  // Records of an array that holds nodes and reference together (stride 4 ints).
  const int records[][4] = {{3, 11, 4, 5}, {1, 2, 3, 0}, {4, 5, 6, 5}, {1, 1, 1, -2}, {7, 8, 9, 5}};
  ZubInt_Status status{};
  int nbrRef = 0, *refs = nullptr;
  // Only the first and last addresses are passed, so the stride follows from them and the count:
  // records[4] starts 16 ints after records[0], and 16 / (5 - 1) = 4.
  zub_RefList *list = zub_GetListOfReferences(5, 10, 5, records[0], records[4], &records[0][3], &records[4][3],
                                              &nbrRef, &refs, &status);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(nbrRef, 3);
  EXPECT_EQ(V(refs, refs + 3), (V{-2, 0, 5}));
  EXPECT_EQ(list[2].ref, 5);
  // Records 1, 3 and 5 carry reference 5. Record 1 names node 11, above the limit of 10, so it
  // goes to the invalid list.
  EXPECT_EQ(V(list[2].valid, list[2].valid + list[2].nbrValid), (V{3, 5}));
  EXPECT_EQ(V(list[2].invalid, list[2].invalid + list[2].nbrInvalid), (V{1}));
  // Reference -2 belongs to record 4, whose nodes are 1 1 1; repeated nodes still count as valid.
  EXPECT_EQ(list[0].nbrValid, 1);
  EXPECT_EQ(list[1].nbrInvalid, 0);
  zub_FreeRefList(list);
  free(refs);

  // One entity: stride 0.
  list = zub_GetListOfReferences(5, 10, 1, records[1], records[1], &records[1][3], &records[1][3], &nbrRef, &refs,
                                 &status);
  ASSERT_EQ(nbrRef, 1);
  EXPECT_EQ(list[0].nbrValid, 1);
  // Entities are numbered from 1 within the call, so the second row of the table is entity 1 here.
  EXPECT_EQ(list[0].valid[0], 1);
  zub_FreeRefList(list);
  free(refs);
  // A record whose only entity is invalid (nothing in valid) is released as well.
  list = zub_GetListOfReferences(5, 10, 1, records[0], records[0], &records[0][3], &records[0][3], &nbrRef, &refs,
                                 &status);
  EXPECT_EQ(list[0].nbrValid, 0);
  zub_FreeRefList(list);
  free(refs);

  EXPECT_EQ(zub_GetListOfReferences(5, 10, 0, nullptr, nullptr, nullptr, nullptr, &nbrRef, &refs, &status), nullptr);
  EXPECT_EQ(nbrRef, 0);
  EXPECT_EQ(refs, nullptr);
  zub_FreeRefList(nullptr);
}

TEST(ReferenceLists, CappingListsCountOnly) {
  const int refArray[] = {4, 4, 1};
  int nbrRef = 0, *refs = nullptr;
  zub_RefList *list = zub_GetListOfReferencesCapping(5, 3, &refArray[0], &refArray[2], &nbrRef, &refs);
  ASSERT_EQ(nbrRef, 2);
  EXPECT_EQ(V(refs, refs + 2), (V{1, 4}));
  EXPECT_EQ(list[0].nbrValid, 1);
  EXPECT_EQ(list[1].nbrValid, 2);
  // The ref field stays 0 although refs[0] is 1, so for capping lists the reference must be read
  // from refs at the same index.
  EXPECT_EQ(list[0].ref, 0);
  EXPECT_EQ(list[1].valid, nullptr);
  zub_FreeRefList(list);
  free(refs);
}

TEST(ReferenceLists, FreeSubMeshClearsBothPointers) {
  void *a = malloc(8), *b = nullptr;
  EXPECT_EQ(zub_FreeSubMesh(&a, &b), 0);
  EXPECT_EQ(a, nullptr);
  // A null address is accepted in either call position shown, and so is the address of a pointer
  // that is already null.
  EXPECT_EQ(zub_FreeSubMesh(nullptr, &a), 0);
  const int three = 3, five = 5;
  EXPECT_EQ(zub_cmp_idx(&three, &five), -1);
  EXPECT_EQ(zub_cmp_idx(&five, &three), 1);
  EXPECT_EQ(zub_cmp_idx(&five, &five), 0);
}

}  // namespace
