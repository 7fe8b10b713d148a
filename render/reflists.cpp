// Reference lists of a set of draw-kind entities: the mesh library's grouping, with the node
// count taken from the draw kind instead of a mesh type code.
#include <cstddef>
#include <cstdlib>

#include "meshlib/meshlib.h"
#include "render/zubdrawobject.h"
#include "render/zubtables.h"

namespace {

// Mesh type code 0 ("any") has no node count: grouped under it, every entity counts as valid
// and the split by validity is left to the caller.
const int kAnyMeshType = 0;

const int* nodesOf(const int* first, const int* last, int n, int i) {
  const ptrdiff_t stride =
      n > 1 ? (reinterpret_cast<const char*>(last) - reinterpret_cast<const char*>(first)) / (n - 1)
            : 0;
  return reinterpret_cast<const int*>(reinterpret_cast<const char*>(first) + stride * i);
}

}  // namespace

// The records, valid and invalid arrays come from zub_GetListOfReferences (release them with
// zub_FreeRefList), refs from the tuple library (release it with free).
zub_RefList* ZubDrawObject::getListOfReferences(int typ, int nbrVer, int n, const int* firstNodes,
                                                const int* lastNodes, const int* firstRef,
                                                const int* lastRef, int* nbrRef, int** refs) {
  *nbrRef = 0;
  *refs = nullptr;
  if (n <= 0) return nullptr;
  ZubInt_Status status;
  zub_RefList* list = zub_GetListOfReferences(kAnyMeshType, nbrVer, n, firstNodes, lastNodes,
                                              firstRef, lastRef, nbrRef, refs, &status);
  if (!list) return nullptr;
  // Each record's valid array holds all its entities in input order: split it in place, the
  // invalid ones into an array of the same room, keeping the input order on both sides.
  for (int r = 0; r < *nbrRef; r++) {
    zub_RefList& rec = list[r];
    const int count = rec.nbrValid;
    std::free(rec.invalid);
    rec.invalid = static_cast<int*>(std::malloc(sizeof(int) * (size_t)(count > 0 ? count : 1)));
    if (!rec.invalid) {
      zub_FreeRefList(list);
      std::free(*refs);
      *refs = nullptr;
      *nbrRef = 0;
      return nullptr;
    }
    rec.nbrValid = 0;
    rec.nbrInvalid = 0;
    for (int k = 0; k < count; k++) {
      const int id = rec.valid[k];
      // The draw kind's node count, asked once per entity: the polygon kinds warn each time
      // and give -1, so none of their nodes is tested and they all count as valid.
      const int nbrNod = ZubDrawTyp2Siz(typ);
      if (checkValidity(nbrNod, nbrVer, nodesOf(firstNodes, lastNodes, n, id - 1)) == 1)
        rec.valid[rec.nbrValid++] = id;
      else
        rec.invalid[rec.nbrInvalid++] = id;
    }
  }
  return list;
}
