// Grouping of entities by reference: the object's persistent index and per-call lists.
#include "meshlib/meshlib.h"

#include <algorithm>

#include <cstdlib>
#include <initializer_list>

namespace {

// Groups entities by reference value through hash tables whose nodes carry tuples of integers. The
// persistent index hangs on the object and is rebuilt type by type on request, with entity numbers
// from 1; the list builders use a table of their own, with positions from 0, and free it before
// returning. Distinct values are sorted before they are handed out, so callers see ascending
// references. Lists go back through zub_FreeRefList, while the array of values is freed separately
// by the caller.
const char kNullObject[] = "NULL (ZubObject) parameter on input\n";
const int kTypeTag = 40;  // tag of the type nodes; reference nodes carry their type code

// Rebuilds the content of type T in the object's table.
void hashEntityRefsByTyp(zub_object *obj, int typ, ZubInt_Status *status) {
  int n = 0;
  zub_GetNumberOfEntities(obj, typ, &n, status);
  const int *refs = zub_GetReferenceArray(obj, typ, status);
  if (!refs) return;
  uti_HybridHashTable *table = obj->refHash;
  // Two levels share the table: the type node holds the distinct references, and one node per
  // reference holds its entity numbers. References 7, 7, 2 give a type node with 7 and 2, node 7
  // with entities 1 and 2, and node 2 with entity 3.
  uti_HybridHashNode *typeNode = uti_HybridHashTabFind(table, kTypeTag, 1, &typ);
  if (typeNode) {
    // Both levels are emptied before refilling; otherwise the loop below would add the entities to
    // those of the previous build.
    typeNode->tuple = uti_FreeTuple(typeNode->tuple);
    uti_HybridHashFreeTyp(table, typ);
  } else {
    typeNode = uti_AddHybridHashTab(table, kTypeTag, 1, 1, &typ);
    if (!typeNode) return;  // the table could not grow (reported on stderr)
  }
  for (int i = 1; i <= n; i++) {
    uti_HybridHashNode *refNode = uti_HybridHashTabFind(table, typ, 1, &refs[i]);
    if (!refNode) {
      refNode = uti_AddHybridHashTab(table, typ, 1, 1, &refs[i]);
      if (!refNode) return;
      // Reached only when a reference is first met, which keeps the type node's tuple free of
      // duplicates.
      typeNode->tuple = uti_AddTuple(refs[i], typeNode->tuple);
    }
    refNode->tuple = uti_AddTuple(i, refNode->tuple);
  }
}

// Header record in front of every reference list: its nbrValid holds the number of records.
zub_RefList *newRefList(int nbrRec) {
  // Zeroed memory matters: records not yet filled have null arrays, so zub_FreeRefList can release
  // a half-built list.
  zub_RefList *block = static_cast<zub_RefList *>(calloc(size_t(nbrRec) + 1, sizeof(zub_RefList)));
  if (!block) return nullptr;
  block[0].nbrValid = nbrRec;
  return block + 1;
}

// Distance in bytes between consecutive entities, so the values may sit inside larger records: 5
// entities whose first and last are 64 bytes apart give 16. A single entity needs no step.
ptrdiff_t strideOf(const void *first, const void *last, int nbrEnt) {
  if (nbrEnt <= 1) return 0;
  return (static_cast<const char *>(last) - static_cast<const char *>(first)) / (nbrEnt - 1);
}

const int *at(const int *base, ptrdiff_t stride, int i) {
  return reinterpret_cast<const int *>(reinterpret_cast<const char *>(base) + stride * i);
}

// Steps shared by both list builders: one node per distinct reference (payload: the 0-based
// positions of its entities), the sorted distinct references in *refs.
uti_HybridHashTable *groupByReference(int typ, int nbrEnt, const int *firstRef, const int *lastRef, int *nbrRef,
                                      int **refs) {
  // One node per distinct reference: a small first pool (the table adds larger ones when a
  // mesh has many references), so that a large mesh does not touch a node per element.
  uti_HybridHashTable *table = uti_NewHybridHashTable(nbrEnt, std::min(nbrEnt, 1024));
  // The caller must have set *nbrRef to 0, since the loop only increments it.
  if (!table) return nullptr;
  const ptrdiff_t stride = strideOf(firstRef, lastRef, nbrEnt);
  uti_Tuple *distinct = nullptr;
  for (int i = 0; i < nbrEnt; i++) {
    const int r = *at(firstRef, stride, i);
    uti_HybridHashNode *node = uti_HybridHashTabFind(table, typ, 1, &r);
    if (!node) {
      node = uti_AddHybridHashTab(table, typ, 1, 1, &r);
      if (!node) {
        uti_FreeTuple(distinct);
        return uti_FreeHybridHashTable(table);
      }
      (*nbrRef)++;
      distinct = uti_AddTuple(r, distinct);
    }
    node->tuple = uti_AddTuple(i, node->tuple);
  }
  int n = 0;
  *refs = uti_GetTupleArray(distinct, &n);
  uti_FreeTuple(distinct);
  if (*refs) qsort(*refs, size_t(n), sizeof(int), zub_cmp_idx);
  return table;
}

}  // namespace

int zub_cmp_idx(const void *a, const void *b) {
  const int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
  // Comparing instead of subtracting avoids overflow for values of opposite sign and large
  // magnitude.
  return x < y ? -1 : x > y ? 1 : 0;
}

int zub_HashEntitybyReference(zub_object *obj, int typ, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  if (!obj->refHash) {
    // Created once and kept on the object; later calls replace the content of a type inside it.
    obj->refHash = uti_NewHybridHashTable(3000000, 3000000);
    if (!obj->refHash) return 0;
  }
  if (typ != 0) {
    hashEntityRefsByTyp(obj, typ, status);
    return 0;
  }
  for (int t = 0; t <= zub_GetNumberOfTypes(); t++) {
    int n = 0;
    zub_GetNumberOfEntities(obj, t, &n, status);
    if (n > 0) hashEntityRefsByTyp(obj, t, status);
  }
  return 0;
}

// The index is rebuilt on each call that finds entities, so the answer follows the current
// references. Type 0 only refreshes the index and returns no count or list. The caller frees
// *refs.
int zub_GetNumberOfEntitiesReferences(zub_object *obj, int typ, int *nbrRef, int **refs, ZubInt_Status *status) {
  if (nbrRef) *nbrRef = 0;
  if (refs) *refs = nullptr;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  if (typ != 0) {
    int n = 0;
    zub_GetNumberOfEntities(obj, typ, &n, status);
    if (n <= 0) return 0;
  }
  zub_HashEntitybyReference(obj, typ, status);
  if (typ == 0 || !obj->refHash) return 0;
  uti_HybridHashNode *typeNode = uti_HybridHashTabFind(obj->refHash, kTypeTag, 1, &typ);
  if (!typeNode) return 0;
  int n = 0;
  int *list = uti_GetTupleArray(typeNode->tuple, &n);
  if (list) qsort(list, size_t(n), sizeof(int), zub_cmp_idx);
  if (refs)
    *refs = list;
  else
    free(list);
  if (nbrRef) *nbrRef = list ? n : 0;
  return 0;
}

// Returns one record per distinct reference, in the order of *refs, or null with *nbrRef 0 and
// *refs null when there is no entity or memory runs out.
zub_RefList *zub_GetListOfReferences(int typ, int maxVer, int nbrEnt, const int *firstNodes, const int *lastNodes,
                                     const int *firstRef, const int *lastRef, int *nbrRef, int **refs,
                                     ZubInt_Status *status) {
  *nbrRef = 0;
  *refs = nullptr;
  if (nbrEnt <= 0) return nullptr;
  uti_HybridHashTable *table = groupByReference(typ, nbrEnt, firstRef, lastRef, nbrRef, refs);
  if (!table) {
    *nbrRef = 0;
    free(*refs);
    *refs = nullptr;
    return nullptr;
  }
  const int nbrNod = zub_MshTyp2Siz(typ, status);
  const ptrdiff_t stride = strideOf(firstNodes, lastNodes, nbrEnt);
  zub_RefList *list = newRefList(*nbrRef);
  for (int j = 0; list && j < *nbrRef; j++) {
    zub_RefList &rec = list[j];
    rec.ref = (*refs)[j];
    const uti_HybridHashNode *node = uti_HybridHashTabFind(table, typ, 1, &rec.ref);
    int count = 0;
    int *ids = uti_GetTupleArray(node->tuple, &count);
    // Either array may have to take the whole group, so both get its full size. At least one slot
    // is requested because malloc(0) may return null, which would look like a failure.
    rec.valid = static_cast<int *>(malloc(sizeof(int) * size_t(count ? count : 1)));
    rec.invalid = static_cast<int *>(malloc(sizeof(int) * size_t(count ? count : 1)));
    if (!rec.valid || !rec.invalid) {
      free(ids);
      zub_FreeRefList(list);
      list = nullptr;
      break;
    }
    for (int k = 0; k < count; k++) {
      const int i = ids[k];
      // Positions become entity numbers here: position 0 is stored as 1.
      if (checkValidity(nbrNod, maxVer, at(firstNodes, stride, i)) == 1)
        rec.valid[rec.nbrValid++] = i + 1;
      else
        rec.invalid[rec.nbrInvalid++] = i + 1;
    }
    free(ids);
  }
  uti_FreeHybridHashTable(table);
  if (!list) {
    *nbrRef = 0;
    free(*refs);
    *refs = nullptr;
  }
  return list;
}

// Counts entities per reference without looking at their nodes. Only nbrValid is filled: ref stays
// 0 and both arrays null, so the value of record j is read from (*refs)[j].
zub_RefList *zub_GetListOfReferencesCapping(int typ, int nbrEnt, const int *firstRef, const int *lastRef,
                                            int *nbrRef, int **refs) {
  *nbrRef = 0;
  *refs = nullptr;
  if (nbrEnt <= 0) return nullptr;
  uti_HybridHashTable *table = groupByReference(typ, nbrEnt, firstRef, lastRef, nbrRef, refs);
  zub_RefList *list = table ? newRefList(*nbrRef) : nullptr;
  for (int j = 0; list && j < *nbrRef; j++) {
    const uti_HybridHashNode *node = uti_HybridHashTabFind(table, typ, 1, &(*refs)[j]);
    list[j].nbrValid = uti_GetTupleSize(node->tuple);
  }
  uti_FreeHybridHashTable(table);
  if (!list) {
    *nbrRef = 0;
    free(*refs);
    *refs = nullptr;
  }
  return list;
}

void zub_FreeRefList(zub_RefList *list) {
  if (!list) return;
  // Steps back to the header record, which is the address calloc returned and holds the record
  // count; a pointer to another record of the list would not do.
  zub_RefList *block = list - 1;
  for (int j = 0; j < block[0].nbrValid; j++) {
    free(list[j].valid);
    free(list[j].invalid);
  }
  free(block);
}

// Either address may be null. Each freed pointer is reset, so a repeated call does nothing.
int zub_FreeSubMesh(void **first, void **second) {
  for (void **p : {first, second})
    if (p) {
      free(*p);
      *p = nullptr;
    }
  return 0;
}
