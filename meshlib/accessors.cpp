// Counts, arrays and single entities by type code, bounding boxes and the mesh summary.
#include "meshlib/kinds.h"
#include "meshlib/meshlib.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Answers queries on a zub_object by turning a type code into pointers to its members: zubKindOf
// finds the row of a kind, and that row names its count, index and reference fields. One shared
// body can therefore serve many public functions, which two macros stamp out. Entities are
// numbered from 1 and index the arrays directly, so row 0 is passed over. Refused input returns 2,
// or null from the array getters. The bounding boxes and the printed summary are built on the same
// lookups and read the object without changing it.
const char kNullObject[] = "NULL (ZubObject) parameter on input\n";

// The count field of a type code: vertices, normals and the stored kinds (not 0 or 6).
int zub_object::*countField(int typ) {
  if (typ == 1) return &zub_object::nbrVer;
  if (typ == 130) return &zub_object::nbrNor;
  const ZubKind *k = zubKindOf(typ);
  // Null means the code has no count. Callers must test for it before applying the result to an
  // object.
  return k ? k->nbr : nullptr;
}

// Shared body of the count getters and of zub_GetDimension. The value is written only once all
// three pointers have passed, so a refused call leaves *out as it was.
int getCount(zub_object *obj, int zub_object::*field, int *out, ZubInt_Status *status,
             const char *nullOut = "NULL (nbrEnt)   parameter on input\n") {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!out) {
    // Passed through "%s" so that a percent sign in the caller's text could not be read as a
    // format.
    setStatusMessage(status, "%s", nullOut);
    return 2;
  }
  if (!status) return 2;
  *out = obj->*field;
  return 0;
}

// The lookup is dereferenced before any test, so typ must be a code zubKindOf knows. The
// macro-made accessors pass fixed codes and zub_GetEntityData checks its code first.
int entityData(zub_object *obj, int typ, int i, int *nbrNod, int *nodes, int *ref,
               ZubInt_Status *status) {
  const ZubKind &k = *zubKindOf(typ);
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  const int count = obj->*k.nbr;
  // With a count of 0 every i is refused.
  if (i < 1 || i > count) {
    setStatusMessage(status, "Index-out-of-bound for %s %d, must be in [%d %d]\n", k.word, i, 1, count);
    return 2;
  }
  const int *idx = obj->*k.idx, *refs = obj->*k.ref;
  // Both arrays are required, even when the caller passes null for nodes or ref.
  if (!idx || !refs) {
    setStatusMessage(status, "%s arrays are wrongly allocated, cannot access %d\n", k.Word, i);
    return 2;
  }
  if (nbrNod) *nbrNod = k.nbrNod;
  // Row i starts at i * nbrNod: for a kind with three nodes, entity 2 is read from idx[6] to
  // idx[8]. The caller's buffer must hold nbrNod ints.
  if (nodes)
    for (int n = 0; n < k.nbrNod; n++) nodes[n] = idx[i * k.nbrNod + n];
  if (ref) *ref = refs[i];
  return 0;
}

// fmin/fmax semantics: a NaN bound is replaced, a NaN coordinate never wins.
void widen(double *bbox, const double *p) {
  // The box interleaves bounds as low, high for each axis, so y (c = 1) uses slots 2 and 3.
  for (int c = 0; c < 3; c++) {
    bbox[2 * c] = fmin(bbox[2 * c], p[c]);
    bbox[2 * c + 1] = fmax(bbox[2 * c + 1], p[c]);
  }
}

// Sets both bounds to the first point. Calling widen without this would mix whatever the caller's
// array held into the box.
void start(double *bbox, const double *p) {
  for (int c = 0; c < 3; c++) bbox[2 * c] = bbox[2 * c + 1] = p[c];
}

// Double coordinates win over single ones when both exist. v is not range-checked, so callers must
// validate it first; with no coordinates p stays unset and the result is false.
bool vertexPoint(const zub_object *obj, int v, double *p) {
  if (obj->verCrd) {
    for (int c = 0; c < 3; c++) p[c] = obj->verCrd[3 * v + c];
    return true;
  }
  if (obj->verCrdFlt) {
    for (int c = 0; c < 3; c++) p[c] = obj->verCrdFlt[3 * v + c];
    return true;
  }
  return false;
}

// The box of vertices 1 .. n of a coordinate array, with widen's semantics written inline: this
// runs over every vertex of million-vertex meshes once per cut, where a call to fmin and fmax
// per coordinate costs more than the rest of the loop.
template <class T>
void boxOfCoordinates(const T *crd, int n, double *bbox) {
  double lo[3], hi[3];
  // Vertex 1 sits at crd[3] to crd[5] and is read unconditionally, so n must be at least 1.
  for (int c = 0; c < 3; c++) lo[c] = hi[c] = crd[3 + c];
  for (int v = 2; v <= n; v++) {
    const T *p = crd + 3 * v;
    for (int c = 0; c < 3; c++) {
      const double x = p[c];
      // lo[c] != lo[c] holds only for NaN, so a NaN bound gives way to the next x, while a NaN x
      // fails both comparisons and is passed over. Compiler options that assume NaN never occurs
      // would break this.
      lo[c] = (x < lo[c] || lo[c] != lo[c]) ? x : lo[c];
      hi[c] = (x > hi[c] || hi[c] != hi[c]) ? x : hi[c];
    }
  }
  for (int c = 0; c < 3; c++) {
    bbox[2 * c] = lo[c];
    bbox[2 * c + 1] = hi[c];
  }
}

// Leaves bbox untouched when there are no vertices or no coordinate array; callers that want zeros
// for an empty mesh write them beforehand.
void boxOfAllVertices(const zub_object *obj, double *bbox) {
  if (obj->nbrVer < 1) return;
  if (obj->verCrd)
    boxOfCoordinates(obj->verCrd, obj->nbrVer, bbox);
  else if (obj->verCrdFlt)
    boxOfCoordinates(obj->verCrdFlt, obj->nbrVer, bbox);
}

// Nonzero means refuse. A null status is refused too.
int checkBoxArguments(zub_object *obj, double *bbox, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!bbox) {
    setStatusMessage(status, "NULL (bbox)   parameter on input\n");
    return 2;
  }
  return status ? 0 : 2;
}

}  // namespace

// The field is bound at compile time as a pointer to member, so a misspelled name fails to build
// instead of failing at run time.
#define ZUB_COUNT_GETTER(name, field)                                  \
  int name(zub_object *obj, int *nbrEnt, ZubInt_Status *status) {      \
    return getCount(obj, &zub_object::field, nbrEnt, status);          \
  }
ZUB_COUNT_GETTER(zub_GetNumberOfVertices, nbrVer)
ZUB_COUNT_GETTER(zub_GetNumberOfCorners, nbrCor)
ZUB_COUNT_GETTER(zub_GetNumberOfEdges, nbrEdg)
ZUB_COUNT_GETTER(zub_GetNumberOfRidges, nbrRid)
ZUB_COUNT_GETTER(zub_GetNumberOfTriangles, nbrTri)
ZUB_COUNT_GETTER(zub_GetNumberOfQuadrilaterals, nbrQua)
ZUB_COUNT_GETTER(zub_GetNumberOfTetrahedra, nbrTet)
ZUB_COUNT_GETTER(zub_GetNumberOfPyramids, nbrPyr)
ZUB_COUNT_GETTER(zub_GetNumberOfPrisms, nbrPri)
ZUB_COUNT_GETTER(zub_GetNumberOfHexahedra, nbrHex)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Edges, nbrP2Edg)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Edges, nbrP3Edg)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Edges, nbrP4Edg)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Triangles, nbrP2Tri)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Triangles, nbrP3Tri)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Triangles, nbrP4Tri)
ZUB_COUNT_GETTER(zub_GetNumberOfQ2Quadrilaterals, nbrQ2Qua)
ZUB_COUNT_GETTER(zub_GetNumberOfQ3Quadrilaterals, nbrQ3Qua)
ZUB_COUNT_GETTER(zub_GetNumberOfQ4Quadrilaterals, nbrQ4Qua)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Tetrahedra, nbrP2Tet)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Tetrahedra, nbrP3Tet)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Tetrahedra, nbrP4Tet)
ZUB_COUNT_GETTER(zub_GetNumberOfQ2Hexahedra, nbrQ2Hex)
ZUB_COUNT_GETTER(zub_GetNumberOfQ3Hexahedra, nbrQ3Hex)
ZUB_COUNT_GETTER(zub_GetNumberOfQ4Hexahedra, nbrQ4Hex)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Pyramids, nbrP2Pyr)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Pyramids, nbrP3Pyr)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Pyramids, nbrP4Pyr)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Prisms, nbrP2Pri)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Prisms, nbrP3Pri)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Prisms, nbrP4Pri)
ZUB_COUNT_GETTER(zub_GetNumberOfNormals, nbrNor)
#undef ZUB_COUNT_GETTER

int zub_GetDimension(zub_object *obj, int *dim, ZubInt_Status *status) {
  return getCount(obj, &zub_object::dim, dim, status, "NULL (dim)   parameter on input\n");
}

int zub_GetNumberOfEntities(zub_object *obj, int typ, int *nbrEnt, ZubInt_Status *status) {
  // Cleared before the checks, so a caller that ignores the return value still sees 0 after a
  // refusal.
  if (nbrEnt) *nbrEnt = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  // Code 0 is accepted as a kind with no entities, and here a null nbrEnt passes; for other codes
  // getCount refuses it.
  if (typ == 0) return 0;
  int zub_object::*field = countField(typ);
  if (!field) {
    setStatusMessage(status, "zub_GetNumberOfEntities is undefined for Typ %d !\n", typ);
    return 2;
  }
  return getCount(obj, field, nbrEnt, status);
}

int zub_SetNumberOfEntities(zub_object *obj, int typ, int nbrEnt, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  if (typ == 0) return 0;
  int zub_object::*field = countField(typ);
  if (!field) {
    setStatusMessage(status, "zub_SetNumberOfEntities is undefined for Typ %d !\n", typ);
    return 2;
  }
  // Only the count changes. The arrays keep their size, so the new count must not exceed the rows
  // they hold, since the loops here run up to it.
  obj->*field = nbrEnt;
  return 0;
}

// Returns the object's own array, not a copy, so the caller must not free it. A null result can
// also mean that the kind has no array; the counts are still filled in then.
void *zub_GetIndicesArray(zub_object *obj, int typ, int *nbrEnt, int *nbrNod, ZubInt_Status *status) {
  if (nbrEnt) *nbrEnt = 0;
  if (nbrNod) *nbrNod = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return nullptr;
  }
  if (!status || typ == 0) return nullptr;
  // Vertices and normals keep nodes at 1 although each of their rows holds three coordinates, so
  // nbrNod is not the row stride for them.
  int count = 0, nodes = 1;
  void *array = nullptr;
  if (typ == 1) {
    count = obj->nbrVer;
    // The caller gets an untyped pointer to doubles or, failing those, floats, and must find out
    // from the object which it is. The casts give both branches one type.
    array = obj->verCrd ? static_cast<void *>(obj->verCrd) : static_cast<void *>(obj->verCrdFlt);
  } else if (typ == 130) {
    count = obj->nbrNor;
    array = obj->norCrd ? static_cast<void *>(obj->norCrd) : static_cast<void *>(obj->norCrdFlt);
  } else if (const ZubKind *k = zubKindOf(typ)) {
    count = obj->*k->nbr;
    nodes = k->nbrNod;
    array = obj->*k->idx;
  } else {
    setStatusMessage(status, " zub_GetIndicesArray is undefined for Typ %d !\n", typ);
    return nullptr;
  }
  if (nbrEnt) *nbrEnt = count;
  if (nbrNod) *nbrNod = nodes;
  return array;
}

// Null covers bad arguments, code 0, an undefined code and a kind whose references are not
// allocated; a message is set here only for a null object or an undefined code.
int *zub_GetReferenceArray(zub_object *obj, int typ, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return nullptr;
  }
  if (!status || typ == 0) return nullptr;
  if (typ == 1) return obj->verRef;
  if (const ZubKind *k = zubKindOf(typ)) return obj->*k->ref;
  setStatusMessage(status, " zub_GetReferenceArray is undefined for Typ %d !\n", typ);
  return nullptr;
}

// Each typ must be a code in the kinds table, because entityData uses the lookup unchecked.
#define ZUB_ENTITY_ACCESSOR(name, typ)                                                         \
  int name(zub_object *obj, int i, int *nbrNod, int *nodes, int *ref, ZubInt_Status *status) { \
    return entityData(obj, typ, i, nbrNod, nodes, ref, status);                               \
  }
ZUB_ENTITY_ACCESSOR(zub_GetEdgeData, 3)
ZUB_ENTITY_ACCESSOR(zub_GetP2EdgeData, 12)
ZUB_ENTITY_ACCESSOR(zub_GetP3EdgeData, 19)
ZUB_ENTITY_ACCESSOR(zub_GetP4EdgeData, 26)
ZUB_ENTITY_ACCESSOR(zub_GetTriangleData, 5)
ZUB_ENTITY_ACCESSOR(zub_GetP2TriangleData, 13)
ZUB_ENTITY_ACCESSOR(zub_GetP3TriangleData, 20)
ZUB_ENTITY_ACCESSOR(zub_GetP4TriangleData, 27)
ZUB_ENTITY_ACCESSOR(zub_GetQuadrilateralData, 7)
ZUB_ENTITY_ACCESSOR(zub_GetQ2QuadrilateralData, 14)
ZUB_ENTITY_ACCESSOR(zub_GetQ3QuadrilateralData, 21)
ZUB_ENTITY_ACCESSOR(zub_GetQ4QuadrilateralData, 28)
ZUB_ENTITY_ACCESSOR(zub_GetTetrahedronData, 8)
ZUB_ENTITY_ACCESSOR(zub_GetP2TetrahedronData, 15)
ZUB_ENTITY_ACCESSOR(zub_GetP3TetrahedronData, 22)
ZUB_ENTITY_ACCESSOR(zub_GetP4TetrahedronData, 29)
ZUB_ENTITY_ACCESSOR(zub_GetPyramidData, 9)
ZUB_ENTITY_ACCESSOR(zub_GetP2PyramidData, 17)
ZUB_ENTITY_ACCESSOR(zub_GetP3PyramidData, 24)
ZUB_ENTITY_ACCESSOR(zub_GetP4PyramidData, 31)
ZUB_ENTITY_ACCESSOR(zub_GetPrismData, 10)
ZUB_ENTITY_ACCESSOR(zub_GetP2PrismData, 18)
ZUB_ENTITY_ACCESSOR(zub_GetP3PrismData, 25)
ZUB_ENTITY_ACCESSOR(zub_GetP4PrismData, 32)
ZUB_ENTITY_ACCESSOR(zub_GetHexahedronData, 11)
ZUB_ENTITY_ACCESSOR(zub_GetQ2HexahedronData, 16)
ZUB_ENTITY_ACCESSOR(zub_GetQ3HexahedronData, 23)
ZUB_ENTITY_ACCESSOR(zub_GetQ4HexahedronData, 30)
#undef ZUB_ENTITY_ACCESSOR

int zub_GetEntityData(zub_object *obj, int typ, int i, int *nbrNod, int *nodes, int *ref,
                      ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  if (typ == 0) return 0;
  // Indexed by the type code itself. Slots 0 and 3 are fillers that the test below never reaches.
  static const char *const refused[] = {nullptr, "Vertex", "Corner", nullptr, "Ridge"};
  if (typ == 1 || typ == 2 || typ == 4) {
    setStatusMessage(status, "%s type is not allowed for generic function Zub_GetEntityData \n",
                     refused[typ]);
    return 2;
  }
  // This test must come before entityData, which would dereference the null lookup.
  if (!zubKindOf(typ)) {
    setStatusMessage(status, "zub_GetEntityData is undefined for Typ %d !\n", typ);
    return 2;
  }
  return entityData(obj, typ, i, nbrNod, nodes, ref, status);
}

namespace {

// Expects obj, crd and ref to be non-null; both callers pass local storage for the outputs.
int vertexData(zub_object *obj, int i, double *crd, int *ref, ZubInt_Status *status) {
  if (i < 1 || i > obj->nbrVer) {
    setStatusMessage(status, "Index-out-of-bound for vertex %d, must be in [%d %d]\n", i, 1, obj->nbrVer);
    return 2;
  }
  // Needs the double array and the references. Single-precision coordinates alone are not enough
  // here, unlike in vertexPoint.
  if (!obj->verCrd || !obj->verRef) {
    setStatusMessage(status, "Vertex arrays are wrongly allocated, cannot access %d\n", i);
    return 2;
  }
  for (int c = 0; c < 3; c++) crd[c] = obj->verCrd[3 * i + c];
  *ref = obj->verRef[i];
  return 0;
}

}  // namespace

int zub_VertexData(zub_object *obj, int i, int *nbrCrd, double *crd, int *ref, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  int r = 0;
  double p[3];
  // Reading into locals first leaves the caller's outputs untouched on failure and lets each of
  // them be null.
  if (vertexData(obj, i, p, &r, status)) return 2;
  if (nbrCrd) *nbrCrd = 3;
  if (crd)
    for (int c = 0; c < 3; c++) crd[c] = p[c];
  if (ref) *ref = r;
  return 0;
}

// Results are packed from 0 in list order: for the list {5, 9}, vertex 9 lands in crd[3] to crd[5]
// and ref[1]. Unlike in zub_VertexData, crd and ref must be non-null when n is positive.
int zub_VertexDataList(zub_object *obj, int n, const int *lst, int *nbrCrd, double *crd, int *ref,
                       ZubInt_Status *status) {
  if (nbrCrd) *nbrCrd = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  for (int k = 0; k < n; k++) {
    double p[3];
    int r = 0;
    // The first bad number ends the call, but earlier results stay. *nbrCrd then tells how many
    // doubles were written: 6 if the third entry fails.
    if (vertexData(obj, lst[k], p, &r, status)) return 2;
    for (int c = 0; c < 3; c++) crd[3 * k + c] = p[c];
    ref[k] = r;
    if (nbrCrd) *nbrCrd += 3;
  }
  return 0;
}

int maxReferenceOfArray(int n, const int *ref) {
  if (!ref || n < 1) return 0;
  // Starting from the first reference rather than 0 lets an array of only negative references
  // return its true maximum.
  int m = ref[1];
  for (int i = 2; i <= n; i++)
    if (ref[i] > m) m = ref[i];
  return m;
}

int zub_GetMaxReferenceId(zub_object *obj, int typ, int *maxRef, ZubInt_Status *status) {
  if (maxRef) *maxRef = 0;
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  // The floor is 0, so a mesh with only negative references reports 0.
  int m = 0;
  // Code 0 sweeps the codes up to zub_GetNumberOfTypes(), while another code makes a single pass.
  // An undefined code therefore yields 0 with success.
  const int first = typ == 0 ? 0 : typ, last = typ == 0 ? zub_GetNumberOfTypes() : typ;
  for (int t = first; t <= last; t++) {
    // Codes without a count answer 0 and leave their message; the sweep ignores both.
    ZubInt_Status quiet{};
    int count = 0;
    zub_GetNumberOfEntities(obj, t, &count, &quiet);
    if (count <= 0) continue;
    const int *refs = zub_GetReferenceArray(obj, t, &quiet);
    if (refs) {
      const int r = maxReferenceOfArray(count, refs);
      if (r > m) m = r;
    }
  }
  if (maxRef) *maxRef = m;
  return 0;
}

int zub_ComputeMeshBoundingBox(zub_object *obj, double *bbox, int flag, ZubInt_Status *status) {
  if (checkBoxArguments(obj, bbox, status)) return 2;
  // A nonzero flag leaves bbox as the caller filled it and still returns success.
  if (flag) {
    printf("  Use bounding box given in default.zubel file \n");
    return 0;
  }
  if (obj->nbrVer <= 0) {
    for (int c = 0; c < 6; c++) bbox[c] = 0.0;
    return 0;
  }
  // Volume elements are not visited: their boundary faces, when present, carry the box.
  static const int surfaceCodes[] = {3, 5, 7, 12, 13, 14, 19, 20, 21, 26, 27, 28};
  bool any = false;
  for (int typ : surfaceCodes) {
    const ZubKind &k = *zubKindOf(typ);
    const int count = obj->*k.nbr;
    const int *idx = obj->*k.idx;
    if (!idx) continue;
    for (int e = 1; e <= count; e++) {
      const int *nodes = idx + e * k.nbrNod;
      // A rejected element is skipped whole, before its node numbers index the coordinates, since
      // vertexPoint does not check them.
      if (checkValidity(k.nbrNod, obj->nbrVer, nodes) != 1) continue;
      for (int n = 0; n < k.nbrNod; n++) {
        double p[3];
        if (!vertexPoint(obj, nodes[n], p)) continue;
        // The first usable point starts the box and later ones only widen it.
        if (!any)
          start(bbox, p);
        else
          widen(bbox, p);
        any = true;
      }
    }
  }
  // Reached when no edge or face contributed, as in a mesh of tetrahedra alone. Otherwise vertices
  // that no accepted edge or face uses do not affect the box.
  if (!any) boxOfAllVertices(obj, bbox);
  return 0;
}

// Takes in vertices that no element uses, so this box can be larger than the one from
// zub_ComputeMeshBoundingBox.
int zub_ComputeMeshBoundingBoxVertices(zub_object *obj, double *bbox, ZubInt_Status *status) {
  if (checkBoxArguments(obj, bbox, status)) return 2;
  if (obj->nbrVer <= 0) {
    for (int c = 0; c < 6; c++) bbox[c] = 0.0;
    return 0;
  }
  boxOfAllVertices(obj, bbox);
  return 0;
}

// Returns malloc'ed text that the caller must free, or null when allocation fails.
char *printfThousand(int n) {
  char *text = static_cast<char *>(malloc(200));
  if (!text) return nullptr;
  // Each branch is at least 15 characters wide, so printed counts line up. Lower groups are
  // zero-padded: 12005 ends in "12 005" and 1234567 in "1 234 567". Negative numbers take this
  // first branch and are not grouped.
  if (n < 1000)
    snprintf(text, 200, "%15d", n);
  else if (n <= 999999)
    snprintf(text, 200, "%11d %03d", n / 1000, n % 1000);
  else if (n <= 999999999)
    snprintf(text, 200, "%7d %03d %03d", n / 1000000, (n / 1000) % 1000, n % 1000);
  else
    snprintf(text, 200, "%3d %03d %03d %03d", n / 1000000000, (n / 1000000) % 1000, (n / 1000) % 1000,
             n % 1000);
  return text;
}

namespace {

void printCountLine(const char *label, int count) {
  char *text = printfThousand(count);
  if (!text) return;
  // The label is padded to 19 characters; a longer one would push its number out of the column.
  printf("  Number Of %-19s%s \n", label, text);
  free(text);
}

}  // namespace

int zub_PrintMeshInfo(zub_object *obj, ZubInt_Status *status) {
  if (!obj) {
    setStatusMessage(status, kNullObject);
    return 2;
  }
  if (!status) return 2;
  int dim = 0;
  zub_GetDimension(obj, &dim, status);
  printf("  Dimension %d  \n", dim);
  // A dimension of 0 counts as failure, though the dimension line has already been printed and no
  // message is set for it here.
  if (dim == 0) return 2;
  // Prisms before hexahedra before pyramids: the order users know from earlier versions.
  static const struct {
    // The code handed to zub_GetNumberOfEntities. The order of the rows is the order of printing
    // and need not follow the codes.
    int typ;
    const char *label;
  } lines[] = {
      {1, "Vertices"},         {2, "Corners"},          {130, "Normals"},
      {3, "Edges"},            {4, "Ridges"},           {12, "P2-Edges"},
      {19, "P3-Edges"},        {26, "P4-Edges"},        {5, "Triangles"},
      {13, "P2-Triangles"},    {20, "P3-Triangles"},    {27, "P4-Triangles"},
      {7, "Quadrilaterals"},   {14, "Q2-Quadrilaterals"}, {21, "Q3-Quadrilaterals"},
      {28, "Q4-Quadrilaterals"}, {8, "Tetrahedra"},     {15, "P2-Tetrahedra"},
      {22, "P3-Tetrahedra"},   {29, "P4-Tetrahedra"},   {10, "Prisms"},
      {18, "P2-Prisms"},       {25, "P3-Prisms"},       {32, "P4-Prisms"},
      {11, "Hexahedra"},       {16, "Q2-Hexahedra"},    {23, "Q3-Hexahedra"},
      {30, "Q4-Hexahedra"},    {9, "Pyramids"},         {17, "P2-Pyramids"},
      {24, "P3-Pyramids"},     {31, "P4-Pyramids"},
  };
  for (const auto &line : lines) {
    int count = 0;
    // Kinds with no entities are left out of the summary.
    if (zub_GetNumberOfEntities(obj, line.typ, &count, status) == 0 && count > 0)
      printCountLine(line.label, count);
  }
  int nbrBnd = 0, nbrInn = 0, nbrVol = 0;
  // The polygon counts are used only when the call returns nonzero, and zeros among them are not
  // printed.
  if (zub_PolygonCounts(obj, &nbrBnd, &nbrInn, &nbrVol)) {
    if (nbrBnd) printCountLine("Boundary-Polygons", nbrBnd);
    if (nbrInn) printCountLine("Inner-Polygons", nbrInn);
    if (nbrVol) printCountLine("Polyhedra", nbrVol);
  }
  // These three counts are read straight from the object's fields, without a type code.
  if (obj->nbrReqVer > 0) printCountLine("Required-Vertices", obj->nbrReqVer);
  if (obj->nbrReqEdg > 0) printCountLine("Required-Edges", obj->nbrReqEdg);
  if (obj->nbrTan > 0) printCountLine("Tangents", obj->nbrTan);
  printf("\n");
  return 0;
}
