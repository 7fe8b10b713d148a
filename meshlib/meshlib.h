// The mesh library: one mesh in memory (zub_object), its type codes, accessors, solution
// lists, node numbering, element faces and edges, reference index, copies, and the readers
// and writers of mesh and solution files.
//
// Conventions shared by every call:
//  - Entity arrays are 1-based: entity i of a kind with n entries per entity occupies
//    entries i*n .. i*n+n-1; entity 0 stays empty.
//  - Calls return an int status: 0 on success, 2 on error with a one-line message in the
//    ZubInt_Status record. A null status record is never written.
//  - Arrays are allocated with the C allocator; the object owns what it points to, the
//    caller owns what the builders return.
#ifndef ZUB_MESHLIB_H
#define ZUB_MESHLIB_H

#include <cstddef>
#include <cstdint>

// ---- status record ----

struct ZubInt_Status {
  char msg[512];       // last message
  char fileName[512];  // name of the file a reader actually opened
};

// printf-style into status->msg, truncated to 511 characters; no-op for a null record.
void setStatusMessage(ZubInt_Status *status, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
// The same into status->fileName.
void setStatusFileName(ZubInt_Status *status, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// ---- int tuples, list parsers and the hybrid hash table ----

// One chunk of a growable int list. A list is referred to by its newest chunk; chunks are
// pushed in front, each holds its values in insertion order.
struct uti_Tuple {
  int count;         // values in this chunk, 0..1024
  int items[1025];   // full at 1024 values; the last slot is never used
  uti_Tuple *next;   // next older chunk
};
struct uti_RealTuple {
  int count;
  double items[1024];
  uti_RealTuple *next;
};

uti_Tuple *uti_NewTuple(void);
// Appends a value; returns the head to use from now on (a new chunk when head is null or
// full). On allocation failure the old head is returned unchanged and the value is lost.
uti_Tuple *uti_AddTuple(int value, uti_Tuple *head);
int uti_GetTupleSize(const uti_Tuple *head);
// New array of all values in insertion order, their number in *count; null when empty.
int *uti_GetTupleArray(const uti_Tuple *head, int *count);
uti_Tuple *uti_FreeTuple(uti_Tuple *head);  // returns null
uti_RealTuple *uti_NewRealTuple(void);
uti_RealTuple *uti_AddRealTuple(double value, uti_RealTuple *head);
int uti_GetRealTupleSize(const uti_RealTuple *head);
double *uti_GetRealTupleArray(const uti_RealTuple *head, int *count);
uti_RealTuple *uti_FreeRealTuple(uti_RealTuple *head);
// " %lg " per value, newest chunk first, each chunk in insertion order, then "\n".
void uti_PrintRealTuple(const uti_RealTuple *head);

// Splits *cursor at the first delimiter (overwritten with NUL); returns the token.
char *mystrsep(char **cursor, const char *delimiters);
// Ints separated by blanks or commas, with ranges such as "7-9", each piece standing for what
// uti_NextListPiece reads from it (for a piece the grammar does not read, its leading integer
// or a range to the integer one character after it). New array, its length in *count; null
// and 0 for a text without values. A list of more than UTI_MAX_LIST_VALUES values is refused
// (null, 0, a line on stderr).
enum { UTI_MAX_LIST_VALUES = 10000000 };
int *uti_String2Array(const char *text, int *count);
// One piece of such a list, the one grammar of the lists of numbers people type (entity
// numbers, references, vertices to merge; in the panels and on the command line): `length`
// characters of the text from `start`, standing for every integer from first to last (none
// when last < first). `exact`: the piece is written as the grammar asks, an integer (a whole
// number by zub_ReadWholeInt, the reader of every whole number people write: "7", "+7",
// "2.0", "1e3") within the int range, or two such integers joined by one mark that is no
// letter, digit or point (5-8, 2:4, -3--1, 1e1-2e1; "1.5" and "0x10" are no ranges: who wrote
// them meant one number, which is no integer). Otherwise first and last are what
// uti_String2Array takes from it: the leading integer (0 without one) and, when characters
// follow, the integer that starts one character later (0 without one), clamped to the int
// range; a caller that refuses what it cannot read refuses such a piece. An empty place of a
// list (a comma at its start or end, two commas with only blanks between: ",1", "1,2,",
// "1,,2") is a piece of length 0 at the closing comma (or at the end), first and last 0, never
// exact; uti_String2Array passes over it.
struct uti_ListPiece {
  int first, last;
  size_t start, length;
  bool exact;
};
// The next piece of text at or after *at, blanks and commas before it skipped (an empty place
// is a piece); *at moves past it. False, *at at the end, when none is left.
bool uti_NextListPiece(const char *text, size_t *at, uti_ListPiece *piece);
double *uti_String2RealArray(const char *text, int *count);

struct uti_HybridHashNode {
  signed char tag;          // the inserting caller's tag
  signed char matchLen;     // key ints that identify the entry
  unsigned char storedLen;  // key ints copied into the table
  int *key;                 // the entry's copy of its key, in a key pool
  uti_Tuple *tuple;         // payload owned by the entry
  uti_HybridHashNode *next; // next node of the bucket, or of the free list
};
struct uti_HashNodePool {
  uti_HybridHashNode *nodes;
  uti_HashNodePool *next;
};
struct uti_HashKeyPool {
  int nbrUsed;
  int nbrFree;
  int *keys;
  uti_HashKeyPool *next;
};
// Buckets are walked from 0 to size-1 and each chain through next: entries come out in
// ascending bucket order and, inside a bucket, newest first. Output files depend on this order
// and on the hash (4*k[0] + k[1] + ... masked by size-1), so neither may change.
struct uti_HybridHashTable {
  int size;           // buckets, a power of two
  int nbrNodePools;
  int nbrObjects;     // nodes in the buckets
  int keyCalls;       // key-pool growth counter
  int nodeCalls;      // node-pool growth counter
  uti_HashNodePool *nodePools;
  uti_HashKeyPool *keyPools;   // newest (current) first
  uti_HybridHashNode **buckets;
  uti_HybridHashNode *freeNodes;
};

// Tag filter of the finders and removals: a tag <= 0 (as a signed byte) passes every node.
uti_HybridHashTable *uti_NewHybridHashTable(int n, int chunk);
uti_HybridHashTable *uti_FreeHybridHashTable(uti_HybridHashTable *table);  // returns null
uti_HybridHashNode *uti_AddHybridHashTab(uti_HybridHashTable *table, int tag, int storedLen,
                                         int len, const int *key);
uti_HybridHashNode *uti_HybridHashTabFind(uti_HybridHashTable *table, int tag, int len,
                                          const int *key);
uti_HybridHashNode *uti_HybridHashTabFindStart(uti_HybridHashTable *table, int tag, int len,
                                               int offset, const int *key);
// Toggle: removes the entry matching key[offset..offset+len-1] (null returned), or inserts the
// block key[0..storedLen-1] keyed by those ints and returns the new node.
uti_HybridHashNode *uti_HybridHashTabFindAddRemove(uti_HybridHashTable *table, int tag,
                                                   int storedLen, int len, int offset,
                                                   const int *key);
int uti_HybridHashTabFindRemove(uti_HybridHashTable *table, int tag, int len, const int *key);
int uti_HybridHashFreeTyp(uti_HybridHashTable *table, int tag);
void uti_HybridHashTableStat(const uti_HybridHashTable *table);

// ---- solution record ----

// One field on the entities of one kind and degree, and one node of a solution list.
// Values: entity k (1..nbrEnt, row 0 empty), node m, component c at (k*nbrNod + m)*w + c,
// w = 1, dim, 3|6 (upper triangle row by row), 4|9 for kinds 1..4 in dimension 2|3.
struct zub_solution {
  int own;          // non-zero: releasing the record releases sol
  int dim;          // 2 or 3 (anything else counts as 3)
  int nbrEnt;
  int kind;         // SolKind: 1 scalar, 2 vector, 3 symmetric matrix, 4 matrix
  char name[2048];
  double *sol;
  int ite;
  int deg;
  int nbrNod;
  double tim;
  zub_solution *next;
};

zub_solution *zub_allocsol(void);
// New record, stored as prev->next when prev is not null (overwriting what was there: callers
// append by passing the tail they keep). Null when memory is exhausted.
zub_solution *zub_addsol(zub_solution *prev);
void zub_freesol(zub_solution *head);

// ---- the mesh object ----

// Read options: one int per keyword code (1 read, 0 skip). Allocated with malloc; kept by
// freeMeshObject, released by zub_FreeInterface.
enum { ZUB_NBR_KEYWORDS = 228 };
struct zub_optionsIO {
  int opt[ZUB_NBR_KEYWORDS];
};

struct KmfPolyhedralStructure;

#define ZUB_ELT_FIELDS(t) int *t##Idx; int *t##Ref; zub_solution *t##Sol; zub_solution *t##Jac;
#define ZUB_EDG_FIELDS(t) int *t##Idx; int *t##Ref; zub_solution *t##Sol;

struct zub_object {
  int dim;
  int iter;
  double time;
  int maxVer, maxCor, maxRid, maxEdg, maxTri, maxQua, maxTet, maxPyr, maxPri, maxHex;
  int nbrVer, nbrCor, nbrRid, nbrEdg, nbrTri, nbrQua, nbrTet, nbrPyr, nbrPri, nbrHex;
  int maxP2Edg, maxP2Tri, maxQ2Qua, maxP2Tet, maxQ2Hex, maxP2Pyr, maxP2Pri;
  int nbrP2Edg, nbrP2Tri, nbrQ2Qua, nbrP2Tet, nbrQ2Hex, nbrP2Pyr, nbrP2Pri;
  int maxP3Edg, maxP3Tri, maxQ3Qua, maxP3Tet, maxQ3Hex, maxP3Pyr, maxP3Pri;
  int nbrP3Edg, nbrP3Tri, nbrQ3Qua, nbrP3Tet, nbrQ3Hex, nbrP3Pyr, nbrP3Pri;
  int maxP4Edg, maxP4Tri, maxQ4Qua, maxP4Tet, maxQ4Hex, maxP4Pyr, maxP4Pri;
  int nbrP4Edg, nbrP4Tri, nbrQ4Qua, nbrP4Tet, nbrQ4Hex, nbrP4Pyr, nbrP4Pri;
  int maxNor, nbrNor, nbrNorAtVer;
  float *verCrdFlt;   // used only when verCrd is null
  float *norCrdFlt;   // used only when norCrd is null
  double *verCrd;     // 3 per vertex, also in 2-D (z = 0)
  double *norCrd;
  int *norAtVer;      // 2 per link: vertex, normal
  int *verRef;
  zub_solution *verSol;
  int *corIdx;
  int *corRef;
  zub_solution *corSol;
  int *ridIdx;
  int *ridRef;
  // Required vertices and edges (a vertex number, a degree-1 edge number each), tangents
  // (three doubles each, z = 0 in 2-D) and their links to vertices (vertex, tangent): lists a
  // mesh adapter reads, kept as read and written back; 1-based, slot 0 empty.
  int nbrReqVer, nbrReqEdg, nbrTan, nbrTanAtVer;
  int *reqVer;
  int *reqEdg;
  double *tanCrd;
  int *tanAtVer;
  ZUB_EDG_FIELDS(edg)
  ZUB_ELT_FIELDS(tri)
  ZUB_ELT_FIELDS(qua)
  ZUB_ELT_FIELDS(tet)
  ZUB_ELT_FIELDS(pyr)
  ZUB_ELT_FIELDS(pri)
  ZUB_ELT_FIELDS(hex)
  ZUB_EDG_FIELDS(p2Edg)
  ZUB_EDG_FIELDS(p3Edg)
  ZUB_EDG_FIELDS(p4Edg)
  ZUB_ELT_FIELDS(p2Tri)
  ZUB_ELT_FIELDS(p3Tri)
  ZUB_ELT_FIELDS(p4Tri)
  ZUB_ELT_FIELDS(q2Qua)
  ZUB_ELT_FIELDS(q3Qua)
  ZUB_ELT_FIELDS(q4Qua)
  ZUB_ELT_FIELDS(p2Tet)
  ZUB_ELT_FIELDS(p3Tet)
  ZUB_ELT_FIELDS(p4Tet)
  ZUB_ELT_FIELDS(q2Hex)
  ZUB_ELT_FIELDS(q3Hex)
  ZUB_ELT_FIELDS(q4Hex)
  ZUB_ELT_FIELDS(p2Pyr)
  ZUB_ELT_FIELDS(p3Pyr)
  ZUB_ELT_FIELDS(p4Pyr)
  ZUB_ELT_FIELDS(p2Pri)
  ZUB_ELT_FIELDS(p3Pri)
  ZUB_ELT_FIELDS(p4Pri)
  double *triVal, *p2TriVal, *p3TriVal, *p4TriVal;
  double *quaVal, *q2QuaVal, *q3QuaVal, *q4QuaVal;
  double *tetVal, *p2TetVal, *p3TetVal, *p4TetVal;
  double *pyrVal, *p2PyrVal, *p3PyrVal, *p4PyrVal;
  double *priVal, *p2PriVal, *p3PriVal, *p4PriVal;
  double *hexVal, *q2HexVal, *q3HexVal, *q4HexVal;
  uti_HybridHashTable *refHash;   // per-type reference sets, built on demand
  KmfPolyhedralStructure *polStr; // polygons and polyhedra, null when none
  zub_solution *bndPolSol;
  zub_solution *polyhSol;
  int nbrSrfVer;       // viewer's cached surface vertices (positions 0..nbrSrfVer-1)
  int *srfVer;
  int nbrMiniMeshLayers;
  int *miniMeshLayer;  // 1-based, one per vertex
  double *warpCrd;     // coordinates saved before a displacement was added
  zub_optionsIO *optIO;
};

#undef ZUB_ELT_FIELDS
#undef ZUB_EDG_FIELDS

int zub_NewInterface(zub_object **obj);
int initMeshObject(zub_object *obj);
// Releases the object's arrays and the record; *obj becomes null.
int zub_FreeInterface(zub_object **obj);
// Releases every array, list and side structure the object owns except the read options, and
// sets every count, capacity and dim to 0, so no count is left over a released array.
int freeMeshObject(zub_object *obj);
void *freeAndMalloc(size_t size, void *old);
// 1 when the n ints lie in 1..max, else -1.
int checkValidity(int n, int max, const int *nodes);
// 1 when the n ints lie in 1..max and are pairwise distinct, else -1.
int checkDuplicationValidity(int n, int max, const int *nodes);

// ---- type codes ----
//
// EntTyp: 0 any, 1 vertex, 2 corner, 3 edge, 4 ridge, 5 triangle, 7 quadrilateral,
// 8 tetrahedron, 9 pyramid, 10 prism, 11 hexahedron; 12-18, 19-25, 26-32 degrees 2-4 and
// 33-39, 41-47, 48-54, 55-61, 62-68, 69-75 degrees 5-10, each in the order edge, triangle,
// quadrilateral, tetrahedron, hexahedron, pyramid, prism; 40 reference; 130 normals;
// 133, 134 boundary polygons, polyhedra.
// SolTyp: 100 vertices, 101 corners, 102-108 degree 1 edge, triangle, quadrilateral,
// tetrahedron, pyramid, prism, hexahedron (hexahedron last), 109-115, 116-122, 123-129
// degrees 2-4, 135 boundary polygons, 136 polyhedra.

int zub_MshTyp2Siz(int typ, ZubInt_Status *status);
int zub_MshTyp2SizElt(int typ, ZubInt_Status *status);
int zub_Typ2NbrBezCoe(int typ, ZubInt_Status *status);
int zub_MshTyp2Deg(int typ);
int zub_Typ2Deg(int typ);
int zub_EntTyp2SolTyp(int typ, ZubInt_Status *status);
int zub_SolTyp2EntTyp(int solTyp, int deg);
int zub_SolTyp2NbrNod(int solTyp, int deg);
// Mesh-file keyword of an element type code of degree 1 to 4 ("TetrahedraP2"); null for any
// other code.
const char *zub_EntTypKeyword(int typ);
// Keyword under which the solution writer stores a field of degree deg of list solTyp: the
// plain keyword for degree 0 on vertices and degree-1 elements ("SolAtTetrahedra"), the
// high-order keyword of the list otherwise ("HOSolAtTetrahedraP1", "HOSolAtTetrahedraP2"), the
// polygon keywords for 135 and 136; null for a list no keyword stores (the corners).
const char *zub_FieldListKeyword(int solTyp, int deg);
int zub_GetSolSize(int dim, int kind, int n);
int zub_FieldTyp2Siz(int dim, int kind);
int zub_IsSolAtVertices(zub_object *obj, ZubInt_Status *status);
const char *zub_GetTypeString(int typ);
int zub_GetAnyType(void);
int zub_GetVertexType(void);
int zub_GetEdgeType(void);
int zub_GetTriangleType(void);
int zub_GetQuadrilateralType(void);
int zub_GetTetrahedronType(void);
int zub_GetPyramidType(void);
int zub_GetPrismType(void);
int zub_GetHexahedronType(void);
int zub_GetP2EdgeType(void);
int zub_GetP3EdgeType(void);
int zub_GetP4EdgeType(void);
int zub_GetP2TriangleType(void);
int zub_GetP3TriangleType(void);
int zub_GetP4TriangleType(void);
int zub_GetQ2QuadrilateralType(void);
int zub_GetQ3QuadrilateralType(void);
int zub_GetQ4QuadrilateralType(void);
int zub_GetP2TetrahedronType(void);
int zub_GetP3TetrahedronType(void);
int zub_GetP4TetrahedronType(void);
int zub_GetQ2HexahedronType(void);
int zub_GetQ3HexahedronType(void);
int zub_GetQ4HexahedronType(void);
int zub_GetP2PyramidType(void);
int zub_GetP3PyramidType(void);
int zub_GetP4PyramidType(void);
int zub_GetP2PrismType(void);
int zub_GetP3PrismType(void);
int zub_GetP4PrismType(void);
int zub_GeRefType(void);
int zub_GetNumberOfTypes(void);

// ---- counts, accessors, bounding boxes ----
//
// Argument checks run object first, then the out arguments, then the status record.

#define ZUB_COUNT_GETTER(name) int name(zub_object *obj, int *nbrEnt, ZubInt_Status *status);
ZUB_COUNT_GETTER(zub_GetNumberOfVertices)
ZUB_COUNT_GETTER(zub_GetNumberOfCorners)
ZUB_COUNT_GETTER(zub_GetNumberOfEdges)
ZUB_COUNT_GETTER(zub_GetNumberOfRidges)
ZUB_COUNT_GETTER(zub_GetNumberOfTriangles)
ZUB_COUNT_GETTER(zub_GetNumberOfQuadrilaterals)
ZUB_COUNT_GETTER(zub_GetNumberOfTetrahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfPyramids)
ZUB_COUNT_GETTER(zub_GetNumberOfPrisms)
ZUB_COUNT_GETTER(zub_GetNumberOfHexahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Edges)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Edges)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Edges)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Triangles)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Triangles)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Triangles)
ZUB_COUNT_GETTER(zub_GetNumberOfQ2Quadrilaterals)
ZUB_COUNT_GETTER(zub_GetNumberOfQ3Quadrilaterals)
ZUB_COUNT_GETTER(zub_GetNumberOfQ4Quadrilaterals)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Tetrahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Tetrahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Tetrahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfQ2Hexahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfQ3Hexahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfQ4Hexahedra)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Pyramids)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Pyramids)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Pyramids)
ZUB_COUNT_GETTER(zub_GetNumberOfP2Prisms)
ZUB_COUNT_GETTER(zub_GetNumberOfP3Prisms)
ZUB_COUNT_GETTER(zub_GetNumberOfP4Prisms)
ZUB_COUNT_GETTER(zub_GetNumberOfNormals)
#undef ZUB_COUNT_GETTER
int zub_GetDimension(zub_object *obj, int *dim, ZubInt_Status *status);

int zub_GetNumberOfEntities(zub_object *obj, int typ, int *nbrEnt, ZubInt_Status *status);
int zub_SetNumberOfEntities(zub_object *obj, int typ, int nbrEnt, ZubInt_Status *status);
// Node-index array of a kind (entity count and nodes per entity in the out arguments). For
// vertices verCrd (double) when set, else verCrdFlt (float); for normals norCrd / norCrdFlt.
void *zub_GetIndicesArray(zub_object *obj, int typ, int *nbrEnt, int *nbrNod, ZubInt_Status *status);
int *zub_GetReferenceArray(zub_object *obj, int typ, ZubInt_Status *status);

// Nodes and reference of entity i (1-based) of one kind; nodes needs room for the kind's count.
#define ZUB_ENTITY_ACCESSOR(name) \
  int name(zub_object *obj, int i, int *nbrNod, int *nodes, int *ref, ZubInt_Status *status);
ZUB_ENTITY_ACCESSOR(zub_GetEdgeData)
ZUB_ENTITY_ACCESSOR(zub_GetP2EdgeData)
ZUB_ENTITY_ACCESSOR(zub_GetP3EdgeData)
ZUB_ENTITY_ACCESSOR(zub_GetP4EdgeData)
ZUB_ENTITY_ACCESSOR(zub_GetTriangleData)
ZUB_ENTITY_ACCESSOR(zub_GetP2TriangleData)
ZUB_ENTITY_ACCESSOR(zub_GetP3TriangleData)
ZUB_ENTITY_ACCESSOR(zub_GetP4TriangleData)
ZUB_ENTITY_ACCESSOR(zub_GetQuadrilateralData)
ZUB_ENTITY_ACCESSOR(zub_GetQ2QuadrilateralData)
ZUB_ENTITY_ACCESSOR(zub_GetQ3QuadrilateralData)
ZUB_ENTITY_ACCESSOR(zub_GetQ4QuadrilateralData)
ZUB_ENTITY_ACCESSOR(zub_GetTetrahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetP2TetrahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetP3TetrahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetP4TetrahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetPyramidData)
ZUB_ENTITY_ACCESSOR(zub_GetP2PyramidData)
ZUB_ENTITY_ACCESSOR(zub_GetP3PyramidData)
ZUB_ENTITY_ACCESSOR(zub_GetP4PyramidData)
ZUB_ENTITY_ACCESSOR(zub_GetPrismData)
ZUB_ENTITY_ACCESSOR(zub_GetP2PrismData)
ZUB_ENTITY_ACCESSOR(zub_GetP3PrismData)
ZUB_ENTITY_ACCESSOR(zub_GetP4PrismData)
ZUB_ENTITY_ACCESSOR(zub_GetHexahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetQ2HexahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetQ3HexahedronData)
ZUB_ENTITY_ACCESSOR(zub_GetQ4HexahedronData)
#undef ZUB_ENTITY_ACCESSOR
int zub_GetEntityData(zub_object *obj, int typ, int i, int *nbrNod, int *nodes, int *ref,
                      ZubInt_Status *status);
int zub_VertexData(zub_object *obj, int i, int *nbrCrd, double *crd, int *ref, ZubInt_Status *status);
int zub_VertexDataList(zub_object *obj, int n, const int *lst, int *nbrCrd, double *crd, int *ref,
                       ZubInt_Status *status);

int zub_GetMaxReferenceId(zub_object *obj, int typ, int *maxRef, ZubInt_Status *status);
int maxReferenceOfArray(int n, const int *ref);
// Box (xmin, xmax, ymin, ymax, zmin, zmax) of the edges, triangles and quadrilaterals, or of
// all vertices when none is valid; with flag set the box is left as given.
int zub_ComputeMeshBoundingBox(zub_object *obj, double *bbox, int flag, ZubInt_Status *status);
int zub_ComputeMeshBoundingBoxVertices(zub_object *obj, double *bbox, ZubInt_Status *status);
int zub_PrintMeshInfo(zub_object *obj, ZubInt_Status *status);
// n in 15 characters with blank-separated groups of three digits; new 200-byte text (free).
char *printfThousand(int n);

// ---- solution lists ----
//
// One list per SolTyp (the tSol fields); one jacobian list and one per-element value array per
// element type of degree 1 to 4 other than the edges. The object owns all of them.

// Releases the vertex list, the 28 element lists and the polygon lists; jacobians, value arrays
// and the corner list stay. 1 for a null object.
int zub_FreeSolution(zub_object *obj);
// Exchanges the lists zub_FreeSolution releases (vertex, element and polygon fields) between
// two objects; nothing else of either changes. A caller holds the fields of one object aside
// in an empty one while a file is read onto it, and gives them back if the read fails. 1 for a
// null object.
int zub_SwapSolutions(zub_object *a, zub_object *b);
// Appends a record that uses solArray without owning it (entity types 1, 5, 7-11, 13-18, 20-25).
int zub_AttachSolution(zub_object *obj, int entTyp, int kind, int nbrEnt, int deg, int nbrNod,
                       double tim, int width, int ite, double *solArray, ZubInt_Status *status);
// The same with a record that owns solArray (malloc'ed): the caller gives the array up in
// every case, as one that is not attached (an error, or an object without entities of the
// kind) is released here.
int zub_AttachOwnedSolution(zub_object *obj, int entTyp, int kind, int nbrEnt, int deg, int nbrNod, double tim,
                            int width, int ite, double *solArray, ZubInt_Status *status);
// Fields of the i-th record (from 1) of a list.
int zub_getIthSolInfo(zub_solution *head, int i, int *nbrEnt, int *kind, int *ite, double *tim,
                      int *deg, int *nbrNod, double **sol, ZubInt_Status *status);
double *zub_GetSolutionsArray(zub_object *obj, int solTyp, int i, int *nbrEnt, int *kind, int *ite,
                              double *tim, int *deg, int *nbrNod, ZubInt_Status *status);
double *zub_GetJacobiansArray(zub_object *obj, int entTyp, int i, int *nbrEnt, int *kind, int *ite,
                              double *tim, int *deg, int *nbrNod, ZubInt_Status *status);
// As zub_GetSolutionsArray without the values (codes 100, 103, 105); size receives the
// components per node of the solution's kind.
int zub_GetSolutionsInfo(zub_object *obj, int solTyp, int i, int *nbrEnt, int *size, int *ite,
                         double *tim, int *deg, int *nbrNod, ZubInt_Status *status);
// Makes rec the jacobian list of entTyp. The list it replaces is released (unless it is rec):
// the object owns its jacobian lists, so callers detach one with zub_SetJacobian(obj, typ, NULL)
// and never release it themselves.
void zub_SetJacobian(zub_object *obj, int entTyp, zub_solution *rec, ZubInt_Status *status);
// Makes values (malloc'ed, one per element, 1-based) the value array of entTyp; the array it
// replaces is released (unless it is values).
void zub_SetValues(zub_object *obj, int entTyp, double *values, ZubInt_Status *status);
double *zub_GetValuesArrray(zub_object *obj, int entTyp, ZubInt_Status *status);
zub_solution *zub_GetSolutionByTyp(zub_object *obj, int solTyp);
int zub_GetNumberOfFields(zub_object *obj, int solTyp);
int zub_GetTotalSizeOfFields(zub_object *obj, int solTyp);
// Resizes the first n records of a list to nbrEnt entities (record k: nbrNod*comps[k] values
// per entity, leading values kept); returns the number of records resized.
int zub_reallocSolutionByTyp(zub_object *obj, int solTyp, int n, int nbrEnt, int nbrNod, const int *comps);
int zub_GetVerSolutionFieldMax(zub_object *obj);
void zub_SetVerSolutionFieldNames(zub_object *obj, char (*names)[2048]);
int zub_GetEltSolutionFieldMax(zub_object *obj);
void zub_SetEltSolutionFieldNames(zub_object *obj, char (*names)[2048]);
int zub_GetBdyEltSolutionFieldMax(zub_object *obj, int dim);
int zub_GetSolutionDegMax(zub_object *obj);
// Number of elements drawn through GPU tessellation.
int zub_SetTessLevelHO(zub_object *obj, ZubInt_Status *status);

// ---- derived solution arrays and reports ----
//
// Builders return a new malloc'ed array owned by the caller (row 0 never written, zero).
// The dimension is the object's, not the solution record's.

// One value per node of a vector field: mode 1, 2, 3 the x, y, z component (z of a 2-D vector
// is 0), any other mode the length.
double *zub_GetSolutionsNormArray(zub_object *obj, int mode, const double *sol, int nbrEnt, int nbrNod);
// Determinant of each node's matrix: kind 3 symmetric (upper triangle stored), else full.
double *zub_GetSolutionsDetArray(zub_object *obj, const double *sol, int nbrEnt, int nbrNod, int kind);
// Row r (1..n) of the result is row lst[r-1] of sol, w values a row.
double *zub_GetEntitySubArraySolution(const double *sol, int w, int n, const int *lst);
// A vertex field gathered at the nodes of elements with 1-based rows in eltNod (element k at
// k*nbrNodElt). Nodes naming no vertex are reported on stdout and left 0. Null for kinds
// outside 1..4.
double *zub_GetSolAtElementsFromSolAtVertices(zub_object *obj, const double *verSol, int nbrVer, int kind,
                                              const int *eltNod, int nbrNodElt, int nbrElt);
// The same for elements of the cut and capping code, whose rows are 0-based (element k at
// (k-1)*nbrNodElt).
double *zub_GetSolAtCreatedElementsFromSolAtVertices(zub_object *obj, const double *verSol, int nbrVer,
                                                     int kind, const int *eltNod, int nbrNodElt,
                                                     int nbrElt);
int zub_PrintSolutionInfo(zub_object *obj, ZubInt_Status *status);
int zub_PrintExtremaSolution(zub_object *obj, int mode, ZubInt_Status *status);
// Angle in degrees between -a and b (unit vectors): acos(-(a.b)) * 180 / pi, not clamped.
double zubAngle(const double *a, const double *b);

// ---- high-order node numbering ----
//
// One numbering of the nodes of every element kind and degree. A node is named by integer
// lattice coordinates (ints per row: edge 1, triangle 3, quadrilateral 2, tetrahedron 4,
// pyramid 3, prism 4, hexahedron 3). The rule: vertices in vertex order; then for each local
// edge (A,B) the points A + t(B-A)/d, t = 1..d-1; then (volume kinds) the face interiors,
// each numbered as a smaller element of the face's kind laid on the face frame; then the
// interior, numbered as a smaller element of the same kind shifted one step inwards (prism:
// interior layers from the outside in). The degree 1-4 rows are a file format: the mesh
// writer stores them as ordering keywords.

// Lattice kinds of the numbering rule, in the order of the ordering tables.
enum ZubLatticeKind {
  ZUB_LAT_EDG = 0,
  ZUB_LAT_TRI = 1,
  ZUB_LAT_QUA = 2,
  ZUB_LAT_TET = 3,
  ZUB_LAT_PYR = 4,
  ZUB_LAT_PRI = 5,
  ZUB_LAT_HEX = 6,
  ZUB_LAT_KINDS = 7
};
enum { ZUB_MAX_LATTICE_DEGREE = 10 };

// ---- what a mode leaves out ----
//
// The lines that say how many elements a mode leaves out choose the element kinds by family
// (a bit per lattice kind) and degree, over the library's one table of stored kinds.
enum : unsigned {
  ZUB_FAMILY_EDGES = 1u << ZUB_LAT_EDG,
  ZUB_FAMILY_TRIANGLES = 1u << ZUB_LAT_TRI,
  ZUB_FAMILY_QUADRILATERALS = 1u << ZUB_LAT_QUA,
  ZUB_FAMILY_TETRAHEDRA = 1u << ZUB_LAT_TET,
  ZUB_FAMILY_PYRAMIDS = 1u << ZUB_LAT_PYR,
  ZUB_FAMILY_PRISMS = 1u << ZUB_LAT_PRI,
  ZUB_FAMILY_HEXAHEDRA = 1u << ZUB_LAT_HEX,
  ZUB_FAMILY_SURFACES = ZUB_FAMILY_TRIANGLES | ZUB_FAMILY_QUADRILATERALS,
  ZUB_FAMILY_VOLUMES = ZUB_FAMILY_TETRAHEDRA | ZUB_FAMILY_PYRAMIDS | ZUB_FAMILY_PRISMS | ZUB_FAMILY_HEXAHEDRA
};
// Entities of the element kinds of the families (ZUB_FAMILY_ bits) whose degree lies from
// minDeg to maxDeg (1 to 4); 0 for a null object.
int zub_CountElementsOfKinds(const zub_object *obj, unsigned families, int minDeg, int maxDeg);
// The dimension a mesh is worked in where a tool works in the plane (the jacobian, the plot over
// a line, the normals of edges): its own, except for a mesh recorded in 3-D without volume
// elements whose vertices all lie in one plane z = constant (within 1e-12 of its extent, or
// within 8 DBL_EPSILON of the largest |z|, so that coordinates written with rounding still
// count, at every scale and offset), as Gmsh and meshio write planar meshes: that one is
// worked in 2-D. 0 for a null object; a 3-D mesh without
// vertices stays 3-D.
int zub_WorkingDimension(const zub_object *obj);
// The same kinds, those that have entities, as a line names them: "679 TetrahedraP2, 3
// HexahedraQ2" (type-code order, the mesh-file keywords) into text (size bytes, cut to fit;
// empty when there are none). Returns the entity total.
int zub_ListElementsOfKinds(const zub_object *obj, unsigned families, int minDeg, int maxDeg, char *text,
                            size_t size);

// Ints per lattice row of a kind; 0 for an unknown kind.
int zub_LatticeWidth(int kind);
// Nodes of a kind at degree deg >= 0 (closed form); 0 for an unknown kind or deg < 0.
int zub_LatticeSize(int kind, int deg);
// The numbering rule itself: writes zub_LatticeSize(kind,deg) rows of zub_LatticeWidth(kind)
// ints into rows (caller-sized) and returns the node count; -1 for an unknown kind or
// deg < 0. Any degree is accepted; degree 0 is the single node (0,...,0).
int zub_LatticeRule(int kind, int deg, int *rows);
// The rule's rows of degree 0..10, built once on first use (thread-safe) and constant for
// the rest of the run; null outside that range or for an unknown kind.
const int *zub_LatticeRows(int kind, int deg);
// The position table of a triangle or quadrilateral of degree 0..10 (see posTri / posQua),
// built once with the rows; null otherwise.
const int *zub_LatticePositions(int kind, int deg);

// Constant views of the tables above, indexed directly:
//   zubOrderingTables[kind][deg]  rows of a kind at degree deg (1..4; 0..10 answered)
//   zubLatticeTables[kind][deg]   the same, for the degrees 5..10
//   zubTriLattice[d], zubQuaLattice[d]    triangle / quadrilateral rows, d = 1..10 (slot 0 null)
//   zubTriPosition[d], zubQuaPosition[d]  node number at posTri / posQua of a lattice point,
//                                         d = 0..10 (slot 0 holds the single entry 0)
struct ZubLatticeKindTables {
  // Pointer to the 11 row tables (degrees 0..10) of a kind; null for an unknown kind.
  const int *const *operator[](int kind) const;
};
struct ZubLatticeDegreeTables {
  int kind;
  int positions;  // 0: rows, 1: position table
  const int *operator[](int deg) const;
};
extern const ZubLatticeKindTables zubOrderingTables;
extern const ZubLatticeKindTables zubLatticeTables;
extern const ZubLatticeDegreeTables zubTriLattice;
extern const ZubLatticeDegreeTables zubQuaLattice;
extern const ZubLatticeDegreeTables zubTriPosition;
extern const ZubLatticeDegreeTables zubQuaPosition;

// Index of triangle lattice point (i,j,k), i+j+k = deg, listed row by row (rows i = 0..deg,
// inside a row by increasing k). Invalid coefficients are reported on stderr, not clamped.
int posTri(int deg, int i, int j, int k);
// Index of quadrilateral lattice point (i,j), listed row by row: j + i*(deg+1).
int posQua(int deg, int i, int j);
// Rows of the degree 1-4 ordering table of an element type code; null with the message
// " zub_Typ2Ordering is undefined for Typ %d !\n" for any other code.
const int *zub_Typ2Ordering(int typ, ZubInt_Status *status);

// ---- element faces and edges ----
//
// Faces of the volume kinds, oriented outwards, in every degree 1 to 10:
//   tetrahedron (1,2,3) (3,2,0) (3,0,1) (1,0,2)      face i opposite vertex i
//   pyramid     (0,1,4) (1,2,4) (2,3,4) (0,4,3) (0,3,2,1)
//   prism       (0,2,1) (3,4,5) (0,1,4,3) (1,2,5,4) (0,3,5,2)
//   hexahedron  (0,3,2,1) (0,1,5,4) (0,4,7,3) (6,2,3,7) (6,5,1,2) (6,7,4,5)
// A face list holds every node of the face: entry n is the element node where node n of a
// triangle (quadrilateral) of the same degree lands when its corners are put on the frame.
// Edges of the surface and volume kinds, degrees 1 to 4: the two ends, then the edge's nodes
// from the first end; the pyramid's lateral edges start at the apex.

struct ZubFaceTableSet {
  // Local nodes of face iFac of a lattice kind (tetrahedron, pyramid, prism, hexahedron) at
  // degree 1..10; null (and *nbrNod 0) outside those.
  const int *operator()(int latKind, int deg, int iFac, int *nbrNod) const;
};
struct ZubEdgeTableSet {
  // Local nodes of edge iEdg of a lattice kind (triangle .. hexahedron) at degree 1..4.
  const int *operator()(int latKind, int deg, int iEdg, int *nbrNod) const;
};
extern const ZubFaceTableSet zubFaceTables;
extern const ZubEdgeTableSet zubEdgeTables;

// Local nodes of face iFac of a volume type of degree 1 to 10 (room for 121 entries).
int zub_GetIthEntityTypLocalId(int typ, int iFac, int *nbrNod, int *lstNod, ZubInt_Status *status);
// The same face of element iElt as global vertex numbers (degrees 1 to 4).
int zub_GetIthEntityFace(zub_object *obj, int iElt, int typ, int iFac, int *nbrNod, int *lstVer,
                         ZubInt_Status *status);
int zub_GetEntityFaces(zub_object *obj, int iElt, int typ, int *nbrFac, int *nbrNodFac,
                       int (*lstNodFac)[25], ZubInt_Status *status);
// Only the corners of each face (3 or 4, frame order), also for elements of degree 2 to 4.
int zub_GetP1EntityFaces(zub_object *obj, int iElt, int typ, int *nbrFac, int *nbrNodFac,
                         int (*lstNodFac)[4], ZubInt_Status *status);
int zub_GetEntityEdges(zub_object *obj, int iElt, int typ, int *nbrEdg, int (*lstEdg)[5],
                       ZubInt_Status *status);

// ---- surface fields from volume fields ----
//
// Records handed over by the cut, capping and boundary-extraction code:
//  - created faces, rows of 3 ints numbered from 0 (CutFacParent): volume element type code,
//    volume element number (from 1), local face number (or the element's reference for capping
//    faces); each created face lists its nodes in the order of the volume face list;
//  - existing surface elements, rows of 6 ints numbered from 1, row 0 empty (Srf2Vol): volume
//    element type, number, local face; then for a triangle, for each corner k of the volume
//    face (frame order) the index 0..2 of the surface corner at the same vertex; for a
//    quadrilateral the flags (0,1) when the volume face walked forwards from the surface's
//    corner 0 meets its corner 1 next, (1,0) otherwise, and the position r (0..3) in the
//    volume face's frame of the surface's corner 0.
// Results are new malloc'ed arrays of (faces + 1) rows of the face's node count (times ncomp in
// the vector forms), row 0 empty; surface degrees 0 to 10.
//
// The created-face forms take srfTyp as a triangle code (5, 13, 20, 27) or a quadrilateral code
// (7, 14, 21, 28): the shape of the faces, whatever their degree; deg is both the field's and
// the faces' degree, and at degree 0 a face gets its element's single value. Any other code, or
// a face list that does not fit, gives NULL after a message on the error stream.

double *zub_GetCreatedSurfaceSolutionFromVolumeSolution(int deg, int solTyp, const double *volSol, int srfTyp,
                                                        int nbrFac, const int (*parent)[3],
                                                        ZubInt_Status *status);
double *zub_GetCreatedSurfaceSolutionFromVolumeSolutionVec(int deg, int solTyp, int ncomp, const double *volSol,
                                                           int srfTyp, int nbrFac, const int (*parent)[3],
                                                           ZubInt_Status *status);
// A zero-filled result of the right shape; no value is filled in.
double *zub_GetCreatedSurfaceSolutionFromVolumeSolutionMultiDeg(int unused1, int deg, int unused3,
                                                                const double *unused4, int srfTyp, int nbrFac,
                                                                const int (*unused7)[3],
                                                                ZubInt_Status *unused8);
double *zub_GetSurfaceSolutionFromVolumeSolution(int deg, const int *solTyp, double *const *sol,
                                                 const int *volTyp, int nbrSol, int srfTyp, int nbrSrf,
                                                 const int (*srf2Vol)[6], ZubInt_Status *status);
double *zub_GetSurfaceSolutionFromVolumeSolutionVec(int deg, const int *solTyp, int ncomp, double *const *sol,
                                                    const int *volTyp, int nbrSol, int srfTyp, int nbrSrf,
                                                    const int (*srf2Vol)[6], ZubInt_Status *status);
double *zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(const int *solDeg, int triDeg, int quaDeg,
                                                         const int *solTyp, double *const *sol,
                                                         const int *volTyp, int nbrSol, int srfTyp, int nbrSrf,
                                                         const int (*srf2Vol)[6], ZubInt_Status *status);
// Position in the volume face list of node n of a degree-deg surface quadrilateral; -1 for an
// invalid orientation row.
int posQuaSrf2Vol(int n, int deg, const int *srf2VolRow);
// Degree elevation of the values of one face, in place (val has room for degree `to`, at most 10).
void zub_ElevateSolutionAtSurfaceElementDegree(int srfTyp, int from, int to, double *val);
void zub_ElevateSolutionAtTriangleDegree(int from, int to, double *val);
void zub_ElevateSolutionAtQuadrilateralDegree(int from, int to, double *val);

// ---- entity references ----
//
// The object's reference table (refHash), built on demand: for a type T, the type node (tag 40,
// key T) lists T's distinct references in order of first occurrence; the reference node
// (tag T, key r) lists the entities of T with reference r, ascending.

// One record of a reference list: one per distinct reference, in ascending order.
struct zub_RefList {
  int ref;         // 0 in lists made by zub_GetListOfReferencesCapping
  int nbrValid;
  int *valid;      // 1-based ids of the entities whose nodes are all in 1..maxVer
  int nbrInvalid;
  int *invalid;
};

int zub_HashEntitybyReference(zub_object *obj, int typ, ZubInt_Status *status);
// Rebuilds the sets of typ; *refs receives a new sorted array of its distinct references.
int zub_GetNumberOfEntitiesReferences(zub_object *obj, int typ, int *nbrRef, int **refs, ZubInt_Status *status);
// qsort comparator of ints, ascending.
int zub_cmp_idx(const void *a, const void *b);
// Groups nbrEnt strided entities by reference (stride = byte distance from first to last
// divided by nbrEnt-1). The list records its own length: release it with zub_FreeRefList only.
zub_RefList *zub_GetListOfReferences(int typ, int maxVer, int nbrEnt, const int *firstNodes, const int *lastNodes,
                                     const int *firstRef, const int *lastRef, int *nbrRef, int **refs,
                                     ZubInt_Status *status);
zub_RefList *zub_GetListOfReferencesCapping(int typ, int nbrEnt, const int *firstRef, const int *lastRef,
                                            int *nbrRef, int **refs);
void zub_FreeRefList(zub_RefList *list);
int zub_FreeSubMesh(void **first, void **second);

// ---- copies and objects from arrays ----

// Deep copy of src into dst (two different objects): CopyMod 0 everything the copy covers,
// CopyMod 1 without corners, triangles and quadrilaterals (their solution lists are still
// copied). Ridges, normals, jacobians, value arrays, polygons, iter and time are never copied
// (zub_CopySideLists copies the lists beside the elements).
// 2 when an array cannot be allocated (that kind is then left empty).
int zub_CopyZubObject(zub_object *src, zub_object *dst, int CopyMod);
// Deep copies into dst of the lists zub_CopyZubObject leaves out beside the elements: ridges
// (with their references), required vertices and edges, normals and tangents with their links
// to vertices (normals held in single precision only come as doubles), and the boundary
// polygons, inner polygons and polyhedra; dst's own lists of these kinds are released. The
// numbers are src's: they hold in dst while dst numbers its vertices and degree-1 edges as src.
// 0; 2 for a null or the same object, or when memory runs out (dst is then left as it was).
int zub_CopySideLists(const zub_object *src, zub_object *dst);
// Sets the vertex list and the 28 element solution lists of dst to copies of those of src.
int zub_CopyZubObjectAllSolutions(zub_object *src, zub_object *dst);
// A new list of copies of the records (each copy owns its new value array).
zub_solution *zub_CopySolutionZubObject(const zub_solution *head);
// Fills an empty object with the vertices, triangles and CAD-edge segments of a tessellation.
int zub_CreateTessMeshFromMultipleArrays(zub_object *obj, int nbrFac, int nbrCadEdg, double *const *facCrd,
                                         float *const *facNor, const int *facNbrVer, const int *facNbrTri,
                                         int *const *facTri, const int *facRef, const int *cadEdgNbrVer,
                                         double *const *cadEdgCrd, const int *cadEdgRef, ZubInt_Status *status);
// Two scalar vertex solutions u then v, scaled to each face's parameter range, put in front of
// the vertex solution list.
int zub_CreateTessSolutionFromMultipleArrays(zub_object *obj, int nbrFac, double *const *facPar,
                                             const double *facRange, const int *facNbrVer);
int zub_CreateTessSolutionFromArrays(zub_object *obj, const double *par, const double *range, int nbrVer);

// ---- mesh and solution files ----
//
// Readers and writers of the mesh-file format (text .mesh/.sol, binary .meshb/.solb) and the
// dispatch by file name. Readers distrust the file: line counts are checked against the file
// size, every block read is checked, and node numbers must name existing vertices; a damaged
// file gives status 2 and a message naming the file and the keyword. Writers write a temporary
// next to the target and rename it only when everything was written, so a failed write
// reports status 2 and leaves an existing file untouched.

typedef int64_t KmfHandle;  // as in kmf/kmf.h

// Outputs replaced together. Every writer (these, the CGNS writer, the viewer's data files)
// finishes a file under a temporary name beside its target and hands both to
// zub_PlaceOutput: outside a group the temporary is renamed over the target at once (1; 0 with
// errno set and the temporary removed when the rename fails). While the calling thread has a
// group open the complete temporary waits instead (1), and a target placed twice keeps its
// last version. zub_CommitOutputGroup replaces every waiting target, or none: a target that is
// a directory, or a rename that fails, puts back the targets already replaced (through a hard
// link kept beside each while the group is replaced; where the file system has none, that
// target cannot be put back) and removes the waiting temporaries; 0, or 2 with a message
// naming the target and the reason in status (its name in status->fileName). The group stays
// open. zub_DiscardOutputGroup removes the waiting temporaries, leaving every target as it
// was. zub_CloseOutputGroup ends one opening: with commit 0 it discards what waits; with
// commit 1 the last closing commits (0 or 2 as the commit). Groups do not nest: an inner
// opening only counts.
// zub_RetireOutput names an output of the run that the run does not write this time (the field
// file beside a mesh written without fields), so that no file of an earlier run is left beside
// the new ones: a regular file there is removed, at once outside a group, else by the commit in
// the same step as the replacements (and put back with them when one fails). 1 when such a
// file is there, 0 when there is none (anything else there, a directory, is left alone). The
// last call for a target decides: a later zub_PlaceOutput of it writes it after all.
// zub_ReportOutput is the console line that says what became of an output ("  %% Mesh written
// in ..."), formatted as by printf: printed at once outside a group; inside one it waits with
// the files, and the commit that puts them in place prints the waiting lines in their order,
// while a discard or a failed commit drops them, so that no line tells of a file written or
// removed that was not.
// zub_PlaceOutputOf places as zub_PlaceOutput does and says what the file is: the mesh and
// field writers of the mesh-file format place their files as ZUB_OUTPUT_MESH and
// ZUB_OUTPUT_FIELDS. Inside a group the commit then takes away, in the same step, what an
// earlier run left where a reader would take it for the run's own (zub_OutputCompanions): for
// each mesh written, the field files its readers look for when the group writes none of them
// ("  %% Solution file <name> removed: this run writes no fields beside <mesh>"), and for a
// mesh or field file written in the text form the binary file of its name ("  %% <Mesh|Solution>
// file <name>b removed: readers would take it before <name>, written by this run"); each line
// comes after the waiting ones, printed with them. A name the group writes or retires itself
// is left to it. Outside a group the file is placed and nothing else is touched.
enum { ZUB_OUTPUT_FILE = 0, ZUB_OUTPUT_MESH = 1, ZUB_OUTPUT_FIELDS = 2 };
void zub_OpenOutputGroup(void);
void zub_ReportOutput(const char *format, ...) __attribute__((format(printf, 1, 2)));
int zub_PlaceOutput(const char *temporary, const char *target);
int zub_PlaceOutputOf(const char *temporary, const char *target, int kind);
int zub_RetireOutput(const char *target);
int zub_CommitOutputGroup(ZubInt_Status *status);
void zub_DiscardOutputGroup(void);
int zub_CloseOutputGroup(int commit, ZubInt_Status *status);
// The names the commit of a group may take away beside an output `name` of that kind
// (ZUB_OUTPUT_MESH or ZUB_OUTPUT_FIELDS; none for another kind), in this order: the binary
// file of a name that ends in ".mesh" or ".sol" (the name with "b" appended), then, for a mesh,
// the field files its readers open (zub_FieldFilesOfMesh). Up to three names of fewer than
// 1,024 bytes in names; returns their number (0 for a null name or one that does not fit). A
// run declares them among its outputs before it reads anything, so that none is an input.
int zub_OutputCompanions(const char *name, int kind, char names[3][1024]);
// The field files the readers take for a mesh named mesh (zub_OpenSolution given the mesh's
// name), in their order: the mesh's name cut before the first ".mesh" of its own name, alone
// when what is left of the own name holds ".sol", else with ".solb" and with ".sol" appended.
// Returns their number, 1 or 2, with the names in names (0 for a null name or one that does
// not fit in 1,024 bytes).
int zub_FieldFilesOfMesh(const char *mesh, char names[2][1024]);

// The name rules of the system look at a file's own name, the last component of its path:
// zub_OwnFileName is what follows the last '/' of path (all of path when it holds none; null
// for null). A folder's name never makes a file CGNS, text or binary, nor cuts its base name.
const char *zub_OwnFileName(const char *path);
// 1 when the own name of name holds ".cgns" or ".hdf" (case-sensitive), the names the dispatch
// sends to the CGNS readers; 0 otherwise, and for null.
int zub_IsCgnsName(const char *name);

// Dispatch. Names whose own name holds ".cgns" or ".hdf" go to the CGNS readers (no guard);
// other reads run under the read-crash guard. Writers are never guarded.
int zub_OpenMesh(zub_object *obj, const char *MshFile, ZubInt_Status *status);
int zub_OpenSolution(zub_object *obj, const char *SolFile, ZubInt_Status *status);
int zub_WriteMesh(zub_object *obj, const char *MshFile, ZubInt_Status *status);
int zub_WriteSolution(zub_object *obj, const char *SolFile, int solDeg, ZubInt_Status *status);
int zub_WriteSolutionFromArray(const char *SolFile, int dim, int typeCount, int *types,
                               int keyword, int lineCount, int headerSelector, int degree,
                               int nodes, double *values, ZubInt_Status *status);
// CGNS entry points of the dispatch; they fail with status 2 while no CGNS reader is built in.
// The mesh reader replaces the whole content of the object and leaves it empty on failure.
int zub_OpenMeshCGNS(zub_object *obj, const char *MshFile, ZubInt_Status *status);
int zub_OpenSolutionCGNS(zub_object *obj, const char *SolFile, ZubInt_Status *status);

// Mesh reader. Tries the name, then (names without ".mesh") name.meshb and name.mesh; the
// name opened goes to status->fileName. Replaces the whole content of the object on success;
// a file that cannot be opened leaves it untouched; a damaged file leaves it empty.
int zub_OpenMeshLibKmf(zub_object *obj, const char *MshFile, ZubInt_Status *status);
// New read options, every keyword on (malloc'ed; the object keeps it in optIO).
zub_optionsIO *zub_initOptionsIO(void);
// Sets every count and capacity of the object to 0 (arrays untouched).
void zub_ZeroMeshCounts(zub_object *obj);
// 1 when the headers of a polygon structure point into their lists and every vertex and face
// number names an existing vertex or inner polygon; null is valid.
int zub_CheckPolyhedralStructure(const KmfPolyhedralStructure *pol, int nbrVer);
// The same check naming the first faulty keyword (Kmf code of its headers or list), 0 if none.
int zub_FindPolyhedralFault(const KmfPolyhedralStructure *pol, int nbrVer);

// Customer variant of the mesh reader: vertex coordinates (and, in 3-D version-1 files, one
// normal per vertex) in single precision, only vertices, normals and elements, no read options.
// zub_OpenMeshKavra runs it under the read-crash guard.
int zub_OpenMeshLibKmfKavra(zub_object *obj, const char *MshFile, ZubInt_Status *status);
int zub_OpenMeshKavra(zub_object *obj, const char *MshFile, ZubInt_Status *status);
// Reads lines verRange[0..1] of Vertices, triRange[0..1] of Triangles (renumbered onto the
// vertex range) and optionally norRange[0..1] of Normals from a 3-D file the caller has open.
int zub_OpenSubMeshLibKmfV1(zub_object *obj, KmfHandle h, int *verRange, int *triRange,
                            int *norRange, ZubInt_Status *status);

// Read-crash guard. Handlers: banner (and signal line) on stderr, farewell on stdout, exit 1.
void sigILLErr(int sig);
void sigFPEErr(int sig);
void sigBUSErr(int sig);
void sigSEGVErr(int sig);
void sigQUITErr(int sig);
void readMshErr(int sig);
void readSolErr(int sig);
// Installs handlers[0..4] for SIGILL, SIGFPE, SIGBUS, SIGSEGV, SIGQUIT (on an alternate
// signal stack); zub_RemoveReadGuard sets the five back to their default action. Both do
// nothing in sanitizer and fuzz builds (ZUB_SANITIZER_BUILD), where zub_ReadGuardActive is 0.
void zub_InstallReadGuard(void (*const handlers[5])(int));
void zub_RemoveReadGuard(void);
int zub_ReadGuardActive(void);

// Mesh writer: version 3 binary, version 2 text, each element keyword followed by its ordering
// keyword.
int zub_WriteMeshLibKmf(zub_object *obj, const char *MshFile, ZubInt_Status *status);
// Text mesh of independent degree-1 tetrahedra (4 points of crd per tetrahedron).
int zub_WriteMeshLibKmf3DOfDeg1FromCrd(const char *MshFile, int *nbTet, double (**crd)[3]);

// Node positions of high-order fields.
int factorial(int n);
int coordinatesPerNode(int kwd);
// Uniform node coordinates of a node-positions keyword's kind at degree 1..4 (malloc'ed).
double *uniformNodesPositions(int kwd, int p);
double zub_UniformShapeFunctionEvaluation(int kwd, int p, int c, double *x);
// Replaces the values of every field of the list (one keyword's records) by the values at the
// program's uniform nodes; leaves them unchanged with a console message when it cannot.
void zub_ConvertHOSolutionInZubelBasis(KmfHandle file, int kwd, zub_solution *fields);

// Solution reader: the object must hold its mesh. Tries the name (cut before ".mesh"), then
// (names without ".sol") with ".solb" and ".sol" appended. The fields reach the object only
// when the whole file has been read: a failure (2) leaves the object as it was.
int zub_OpenSolutionLibKmf(zub_object *obj, const char *solutionName, ZubInt_Status *status);
// Field names from ReferenceStrings; textForm drops the separator blank of text files.
int zub_ReadSolutionsStrings(KmfHandle h, zub_object *obj, int textForm = 0);
int zub_AttachSolutionName(zub_object *obj, int kwd, int index, const char *name);

// Solution writer. solDeg: -2 vertex fields, -1 every field, 0 the degree-0 fields, d >= 1
// the fields of degree d.
int zub_WriteSolutionLibKmf(zub_object *obj, const char *solutionFile, int solDeg,
                            ZubInt_Status *status);
int zub_WriteSolutionLibKmfFromArray(const char *solutionFile, int dim, int typeCount,
                                     int *types, int keyword, int lineCount, int headerSelector,
                                     int degree, int nodes, double *values,
                                     ZubInt_Status *status);
int zub_WriteSolutionsStrings(KmfHandle h, zub_object *obj);
int zub_CountNumberOfFieldNames(zub_object *obj);
void zub_GetSolutionFieldNamesAndKwd(zub_object *obj, char (*names)[2048], int *kwds,
                                     int *positions);

// Polygon tessellation. One polygon (mode 1 boundary, mode 2 inner, index signed) into at most
// 255 triangles and their side flags (1: the side lies on the polygon); returns the count.
int zub_TessellatePolygon(KmfPolyhedralStructure *pol, double *crd, int mode, int index,
                          int (*tri)[3], int (*flags)[3]);
// Every polygon of a mode, or the nList listed ones (mode 2 with their polyhedra in parents),
// into new arrays owned by the caller: 3 vertices, 3x3 coordinates, 3 flags and a parent
// record per triangle, one normal per polygon (from 1). Always 0.
int zub_CreateTessellationPolygons(KmfPolyhedralStructure *pol, int mode, double *crd, int *nTri,
                                   int **triVer, double **triCrd, int **triFlags,
                                   int **triParent, double **polNormals, int nList, int *list,
                                   int *parents);
// Console report of the numbering quality of the degree-1 elements, with a renumbering advice
// below 50.
int zub_EvaluateRenumbering(zub_object *obj, ZubInt_Status *status);
// Fills an empty object with a triangle mesh from 0-based arrays; normals are handed over.
int zub_CreateTessMeshFromArrays(zub_object *obj, int ref, double *crd, float *normals, int nbVer,
                                 int *tri, int nbTri, ZubInt_Status *status);

// ---- high-order evaluation, jacobians, quality ----
//
// Bezier control values of degree d live in flat arrays indexed by lattice position. The
// position functions report a bad multi-index on stderr and return their formula's value.
int posEdg(int d, int i);
int posHex(int d, int i, int j, int k);           // i slowest, k fastest
int posTet(int d, int i, int j, int k, int l);    // blocks by i, rows by j descending, k ascending
int posPri(int d, int i, int j, int k, int l);    // layers by l, triangle order inside
int posPyr(int d, int i, int j, int k);           // layers by k, i and j descending; apex last
// Prism space with triangle degree degijk and vertical degree degl.
int posMultiDegPri(int degijk, int degl, int i, int j, int k, int l);

// Reference coordinates of the nodes of a kind (5, 7, 8, 9, 10, 11) at degree 0..10, in node
// order: a malloc'ed array of nodes x *width doubles (barycentric for simplices, prism: three
// barycentric and the height). Bad input prints a message and ends the program (exit 1).
double *GetCrdNodByTyp(int typ, int deg, int *width);
// Degree-1 basis functions of a kind (7..11) at one reference point, in vertex order (malloc'ed).
double *GetBasisFunctionsFromCrdNod(int typ, const double *crd, int *count);

// Product-rule tables of the jacobian determinant of one element family and degree, built from
// their loop rule at first use (thread-safe) and constant afterwards. Multi-index components
// are signed bytes; rows of terms: combination, [third difference,] target multi-index.
enum ZubJacobianFamily { ZUB_JAC_TRI = 0, ZUB_JAC_QUA, ZUB_JAC_TET, ZUB_JAC_PRI, ZUB_JAC_HEX };
struct JacobianTermTable {
  int family, degree, components;  // components per multi-index
  int diffPairCount, pairComboCount, termCount, termWidth;
  const signed char *diffPairs;    // rows of 2 x components: A then B, the vector P(A) - P(B)
  const int *pairCombos;           // rows of 2 diffPairs indices
  const int *terms;
  const double *weights;
  const int *nodeMap;              // element node holding the control point at each position
  const int *lattices[12];         // node lattices of degrees 1..10 of the kind (0, 11 null)
};
// Null for a family and degree without a table (triangle, tetrahedron 2-4; others 1-4).
const JacobianTermTable *zub_GetJacobianTermTable(int family, int p);
// Inverse of the pyramid lattice of degree 1..4: node at each posPyr position; null otherwise.
const int *zub_GetPyramidNodeMap(int p);

// Accumulate (add) the Bernstein coefficients of the jacobian of one element into coef, from
// its Bezier control points (3 doubles per node, node order). The planar ones use x and y only.
void zub_ComputeTriangleControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                            const int *pairCombos, int termCount, const int *terms,
                                            const double *weights, const int *nodeMap);
void zub_ComputeQuadControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                        const int *pairCombos, int termCount, const int *terms,
                                        const double *weights, const int *nodeMap);
void zub_ComputeTetraControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                         const int *pairCombos, int termCount, const int *terms,
                                         const double *weights, const int *nodeMap);
void zub_ComputePrismControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                         const int *pairCombos, int termCount, const int *terms,
                                         const double *weights, const int *nodeMap);
void zub_ComputeHexaControlCoefficients(int p, double *coef, const double *ctrl, const signed char *diffPairs,
                                        const int *pairCombos, int termCount, const int *terms,
                                        const double *weights, const int *nodeMap);

// Value of a Bernstein polynomial of degree n at a reference point (de Casteljau). The simplex
// and prism forms end the program when the barycentric weights do not sum to 1 within 1e-4.
double zub_EvaluateJacOnQuadrilateral(const double *coef, int n, double u, double v);
double zub_EvaluateJacOnHexahedron(const double *coef, int n, double u, double v, double w);
double zub_EvaluateJacOnTriangle(const double *coef, int n, double u, double v, double w);
double zub_EvaluateJacOnTetrahedron(const double *coef, int n, double u, double v, double w, double t);
double zub_EvaluateJacOnPrism(const double *coef, int n, double u1, double u2, double u3, double t);

// Pyramid control values as those of a hexahedron of the same degree collapsed onto the apex.
void zub_Pyr2Hex(int p, int ncomp, const double *pyr, const int *pyrNodeMap, double *hex, const int *hexNodeMap);
// Prism jacobian coefficients: triangle degree 3p-2 raised to 3p-1 (out: posPri order).
void zub_JacPriDegUniformization(int p, const double *in, double *out);

// Normalized jacobian of one element: the determinant divided by the signed mean of its
// Bernstein coefficients (pyramids: three times it), sampled at the lattice nodes of the
// jacobian degree capped at 10. crd: vertex coordinates (3 per vertex, from 1); nodes: the
// element's node list; out: one value per sample.
#define ZUB_NJ(name) void name(const double *crd, const int *nodes, double *out);
ZUB_NJ(zub_ComputeQ1QuadNormalizedJacobian) ZUB_NJ(zub_ComputeP1PrismNormalizedJacobian)
ZUB_NJ(zub_ComputeP1PyrNormalizedJacobian) ZUB_NJ(zub_ComputeQ1HexaNormalizedJacobian)
ZUB_NJ(zub_ComputeP2TriNormalizedJacobian) ZUB_NJ(zub_ComputeQ2QuadNormalizedJacobian)
ZUB_NJ(zub_ComputeP2TetraNormalizedJacobian) ZUB_NJ(zub_ComputeP2PrismNormalizedJacobian)
ZUB_NJ(zub_ComputeP2PyrNormalizedJacobian) ZUB_NJ(zub_ComputeQ2HexaNormalizedJacobian)
ZUB_NJ(zub_ComputeP3TriNormalizedJacobian) ZUB_NJ(zub_ComputeQ3QuadNormalizedJacobian)
ZUB_NJ(zub_ComputeP3TetraNormalizedJacobian) ZUB_NJ(zub_ComputeP3PrismNormalizedJacobian)
ZUB_NJ(zub_ComputeP3PyrNormalizedJacobian) ZUB_NJ(zub_ComputeQ3HexaNormalizedJacobian)
ZUB_NJ(zub_ComputeP4TriNormalizedJacobian) ZUB_NJ(zub_ComputeQ4QuadNormalizedJacobian)
ZUB_NJ(zub_ComputeP4TetraNormalizedJacobian) ZUB_NJ(zub_ComputeP4PrismNormalizedJacobian)
ZUB_NJ(zub_ComputeP4PyrNormalizedJacobian) ZUB_NJ(zub_ComputeQ4HexaNormalizedJacobian)
#undef ZUB_NJ

// Jacobian degree of an element type code (5, 7-11, 13-18, 20-25, 27-32); -1 with a message
// for any other code. The stored field takes it capped at 10.
int zub_GetJacobianDegree(int typ);
// Walkers: for every element type of the dimension with elements and no jacobian yet, create,
// fill and attach its jacobian field (all nodal values, or one minimum per element for the
// MinMax forms). Return the number of fields created (0 or more), -1 for a null object; *maxDeg
// receives the largest stored degree of the types with elements.
int zub_ComputeJacobian2D(zub_object *obj, int *maxDeg);
int zub_ComputeJacobian3D(zub_object *obj, int *maxDeg);
int zub_ComputeJacobian2DMinMax(zub_object *obj, int *maxDeg);
int zub_ComputeJacobian3DMinMax(zub_object *obj, int *maxDeg);
// Element loops: serial below 1,000,000 elements, else over a pool of one worker per core.
// values: (count + 1) x N (full) or count + 1 (minimum) doubles, element e at e x N (e).
void zub_ComputeJacobianByTyp(zub_object *obj, double *crd, int typ, int count, int *idx, int N, double *values);
void zub_ComputeJacobianMinByTyp(zub_object *obj, double *crd, int typ, int count, int *idx, int N, double *values);
// The same with an explicit thread count (1: serial) regardless of the element count.
// Return 0, or -1 when the pool could not be used (the values are then computed serially).
int zub_ComputeJacobianByTypThreads(zub_object *obj, double *crd, int typ, int count, int *idx, int N,
                                    double *values, int minimum, int threads);

// Quality of degree-1 tetrahedra: 1 for the regular one, growing as the shape degrades, 0 when
// the volume term is not above 1e-12. Whole mesh: Euclidean, or in the first vertex metric
// field (symmetric matrix); the array (count + 1 doubles) is returned and set in the object.
double zub_ComputeQualityTet_1(const double *crd);
double zub_ComputeQualityTet_met(const double *crd, const double *met);
void zub_ComputeQualityTet(zub_object *obj, double **quality);

// Single-precision Bezier subdivision of an edge (2 halves), triangle (3 around a point or 4
// from three edge points) and quadrilateral (4): malloc'ed results, sub-element after
// sub-element in the parent's layout; degree <= 0 prints "no subdivision" and gives null.
void zub_SubdivideEdge(const float *c, float **out, int d, float s, float t);
void zub_SubdivideTriangle3(const float *c, float **out, int d, float u, float v, float w);
void zub_SubdivideTriangle4(const float *c, float **out, int d, float u, float v, float w);
void zub_SubdivideTriangle(int count, const float *c, float **out, int d, float u, float v, float w);
void zub_SubdivideQuad(const float *c, float **out, int d, float u, float v);
// Crossing of a Bezier edge of degree d (3(d+1) control values) with the plane a x + b y + c z
// + e = 0 by repeated halving: count, point (malloc'ed on first use) and the parameter record
// (interval start, end, local parameter: t = p0 + p2 (p1 - p0)). 0, or 2 when both halves of
// the curve change side.
int zub_EvaluateInterEdge(const double *ctrl, int d, const double *plane, int *count, double **point,
                          double *param);
// Widen range (minimum, maximum) to the values one element's Bezier field takes between its
// nodes, by subdivision down to depth levels where sub-elements leave the range.
void zub_RefineSolutionBoundsOnEdge(const float *c, int d, float s, float t, float *range, int depth);
void zub_RefineSolutionBoundsOnTriangle(int nbrSub, const float *c, int d, float u, float v, float w, float *range,
                                        int depth);
void zub_RefineSolutionBoundsOnQuad(const float *c, int d, float u, float v, float *range, int depth);
// Value of a scalar Bezier field (control values in node order, degree 0..10; the triangle
// degree 1 only) at reference coordinates; bad degree or simplex weights end the program.
const int *zubLatticeToNode(int kind, int d);  // node at each lattice position (ZubLatticeKind)
double zub_EvaluateValueOnEdge(const float *values, int d, double t);
double zub_EvaluateValueOnQuadrilateral(const float *values, int d, double u, double v);
double zub_EvaluateValueOnHexahedra(const float *values, int d, double u, double v, double w);
double zub_EvaluateValueOnTriangle(const float *values, int d, double u, double v, double w);
double zub_EvaluateValueOnTetrahedra(const float *values, int d, double u, double v, double w, double t);
double zub_EvaluateValueOnPrism(const float *values, int d, double u1, double u2, double u3, double t);
double zub_EvaluateValueOnPyramid(const float *values, int d, double u, double v, double w);

// ---- mesh editing and analytic fields ----
//
// In-place edits of a mesh object. Progress and warnings go to standard output; the int
// result is 0 for success and 2 for an error unless a routine says otherwise.

// Orders two ints ascending in place.
void sortTwo(int *a, int *b);

// Merges vertices at the same place (tolerance at most 2^-126) or within a box of half-width
// tol, renumbering elements, corners and vertex fields (elements made one are one, as
// zub_ModifyObjectMergeVertices says); writes the object to file when it is not null and
// something merged. 0, or 2 when that write failed (the merge itself stays done).
int zub_MergeVertices(zub_object *obj, char *file, double tol);
// Rebuilds the vertex arrays from the saved ones (new vertex k takes old newToOld[k]) and maps
// every corner and element node, required vertex (each kept once), vertex of a normal or
// tangent link and vertex of a polygon through oldToNew; the coordinates kept from before a
// warp (warpCrd) are renumbered the same way. newToOld must increase (the survivors keep their
// order). Elements of any kind brought onto one node set are one per copy: those of each former
// set are counted in order, the first of each count stays with its reference, field values,
// jacobians and per-element value, the others go (those after them move down); ridges and
// required edges name the edge that stays, once each. Entities held twice before stay as many
// as they were, in any order; so do elements that become degenerate. 0, or 2 for a null
// object.
int zub_ModifyObjectMergeVertices(zub_object *obj, int nbrNew, const double *savedCrd,
                                  const int *oldToNew, const int *newToOld, const int *savedRef);

// The ridges and required edges after the degree-1 edges were renumbered: an entry naming edge e
// (1..nbrEdg) takes newNumber[e], and goes, keeping the order of the others, when that is 0 or
// e lies outside the range; the references of the ridges follow. Nothing for a null object or
// table.
void zub_FollowEdges(zub_object *obj, const int *newNumber, int nbrEdg);
// The same for the lists that name vertices, after the vertices were renumbered: required
// vertices (each kept once: two that became one give one entry) and the vertices of the normal
// and tangent links take newNumber[v] (v in 1..nbrVer); an entry whose vertex gets 0 or lies
// outside the range goes.
void zub_FollowVertices(zub_object *obj, const int *newNumber, int nbrVer);

// Removes entities naming a missing vertex or one vertex twice, compacting references and
// element fields; with msg set, at most ten lines per type then " ... ". Returns the count
// removed (not a status).
int zub_RemoveInvalidElements(zub_object *obj, int msg, ZubInt_Status *status);
int zub_RemoveInvalidElementsByTyp(zub_object *obj, int typ, int msg, ZubInt_Status *status);

// Boundary edges of the degree-1 surface as chains, one reference per chain, replacing the
// edges (a line gives the number of triangles and quadrilaterals of degree 2 to 4, which take
// no part; the ridges and required edges go with the edges they name, and a line says so); corners where three or more surface references meet, replacing the corners. A file
// named is written after the change. 0; 2 when the edges cannot be chained or memory runs
// out (nothing written), or when the named file could not be written.
int zub_AddEdges(zub_object *obj, char *file);
int zub_AddCorners(zub_object *obj, char *file);

// Turns the object by angle (radians) about the axis (used as given) through centre; its
// normals and tangents, and the vector and matrix fields of a 3-D mesh, at the vertices, at the
// corners and elements of every kind and degree (every node) and at the polygons, turn with it: v becomes R v, a symmetric or full matrix M
// becomes R M R^T (directions: only the rotation applies). Those of a 2-D mesh stay, with one
// line each on stdout.
int zub_RotateObject(zub_object *obj, const double axis[3], const double centre[3], double angle);
// The same turn by an angle in degrees, its cosine and sine taken as zub_CosSinOfDegrees gives
// them: exact at every multiple of 90 degrees, so copies turned by quarter turns land on the
// very coordinates of the vertices they meet.
int zub_RotateObjectByDegrees(zub_object *obj, const double axis[3], const double centre[3], double degrees);
// Cosine and sine of an angle in degrees: exactly 0 and +-1 at multiples of 90, within an ulp
// of the true values elsewhere (the angle is reduced in degrees, not in radians).
void zub_CosSinOfDegrees(double degrees, double *c, double *s);

// Reference of entity i of a kind (vertices, edges, elements of degrees 1 to 4). Modify: 0, or
// 2 (with a line for a number out of range or a kind without references). Get: the reference,
// 2 for a null object or kind -1, -1 with a line for a kind without references or a number out
// of range.
int zub_ModifyObjOneRef(zub_object *obj, int typ, int i, int ref);
int zub_GetObjOneRef(zub_object *obj, int typ, int i);
// New reference for listed element numbers, or for every valid element carrying a listed
// reference. 0, or 2 for a null object or kind -1.
int zub_ModifyObjRefs(zub_object *obj, int typ, int n, const int *ids, int ref);
int zub_ModifyObjIdsRefs(zub_object *obj, int typ, int n, const int *refs, int ref);

// Vertex field k (from 1): v -> factor * v, v - value, (v - value) * factor. 0, or 2 for a null
// object or a missing field (or one of unknown kind).
int zub_ScaleSolutionVertices(zub_object *obj, int k, double factor, ZubInt_Status *status);
int zub_SubtractSolutionVertices(zub_object *obj, int k, double value, ZubInt_Status *status);
int zub_SubtractScaleSolutionVertices(zub_object *obj, int k, double value, double factor,
                                      ZubInt_Status *status);
// The smallest and the largest finite component of vertex field k, over the values the three
// above change (+inf and -inf when none is finite). 0, or 2 as above.
int zub_GetSolutionVerticesRange(zub_object *obj, int k, double *lo, double *hi, ZubInt_Status *status);

// Appends B to A in place (B is only read). sharedVertices 0: B's vertices follow A's and B's
// node numbers move past A's former vertex count (nothing done when B has no vertex); else B
// already numbers A's vertices and no vertex is added. Corners and elements of every kind and
// degree go after A's, references unchanged. Ridges and required edges follow, their edge
// numbers moved past A's degree-1 edges; required vertices; normals and tangents, their links
// moved past A's vertices and vectors; boundary polygons, inner polygons and polyhedra, B's
// face numbers moved past A's inner polygons. With appended vertices A takes the larger of the
// two dimensions.
// Fields (sharedVertices 0): each list, at the vertices, at the corners and elements of each
// kind and degree and at the boundary polygons and polyhedra, is matched by position within each keyword the list is written under (a
// degree-1 element list holds a plain and a high-order one): A's i-th field of a keyword is
// extended with the values of B's i-th of the same keyword for the entities B adds; where A had
// no entity of the list, B's fields are taken whole;
// a vector field of a 2-D mesh in a 3-D result gets z = 0. A field that would lack values for
// some entity of the result (B lacks one of A's fields or has one A lacks, a different kind,
// degree or node count, a matrix of a 2-D mesh in a 3-D result, a field shorter than its
// entities) is left out of A, and described in leftOut (size bytes, cut to fit; empty when
// nothing was left out) as the entries of one line: "SolAtVertices field 1 (none in b.mesh)",
// with receiving and appended naming A and B (null: "the receiving mesh", "the appended mesh").
// With sharedVertices set the fields stay as they are (the caller derives those of the added
// faces), but for those of the polygons B adds.
// Everything is allocated before A changes. 0; 2 for a null B, or when memory runs out (a line
// on stdout names the arrays; A is left as it was).
// receivingNone and appendedNone, when given, say why A or B holds no field (its field file
// cannot be read, and why) in place of "none in <name>".
int zub_AppendObject(zub_object *A, zub_object *B, int sharedVertices, const char *receiving,
                     const char *appended, char *leftOut, size_t size,
                     const char *receivingNone = nullptr, const char *appendedNone = nullptr);
// zub_AppendObject that prints the fields left out as "  Fields left out: ..." on stdout.
int zub_AddZubObjectToZubObject(zub_object *A, zub_object *B, int sharedVertices);

// Replaces the references of the triangles and quadrilaterals of each degree 1 to 4 by the
// number of their connected component (elements joined through shared edges; each degree
// numbered from 1, components in the order of their first element, triangles before
// quadrilaterals); prints the component count of each degree that has elements. The 1D form
// does the same for the edges of one degree, joined through shared end vertices; edges naming
// a missing vertex or one vertex twice keep their reference and join no other. 0, or 2 for a
// null object or status record (or when memory runs out).
int zub_SetRefAsConnectedComponents(zub_object *obj, ZubInt_Status *status);
int zub_SetRefAsConnectedComponents2D(zub_object *obj, int deg, ZubInt_Status *status);
int zub_SetRefAsConnectedComponents1D(zub_object *obj, int deg, ZubInt_Status *status);
// n on stdout with a comma between groups of three digits ("1,234,567", "-1,005").
void printfcomma(int n);
void printfcomma2(int n);  // the same for n >= 0

// Walk order of the vertices (from 0; coordinates crd, 3 a vertex) of polylines given as edges
// (3 ints each: two vertices from 1, a second vertex <= 0 for none, one unread int). Starts at
// the end nearest to point, follows each polyline and jumps to the unused end nearest to where
// it stopped; closed loops are walked (from vertex 0) only when there is no end. Outputs, new
// malloc'ed arrays owned by the caller: BallVer (2 edge numbers per vertex, -1 for none), order
// (vertex at each position) and positions (position of each vertex), nbrVer + 1 entries each,
// -1 where nothing was placed; the ends (vertices on fewer than two edges, a vertex on none
// included, which the walk places on its own) as (vertex, use count) pairs. Always 0; nothing
// is allocated when nbrVer or nbrEdg is 0 or less.
int zub_RenumberListVerticesEdgesFromPoint(const double point[3], int nbrVer, const double *crd, int nbrEdg,
                                           const int *edges, int **BallVer, int **order, int **positions,
                                           int *nbrEnd, int **endList);

// Mini-mesh layers (miniMeshLayer, one per vertex: 0 outside, k joined in ring k; the level
// nbrMiniMeshLayers is the outermost ring). The array is sized for the vertex count at its
// initialisation. Initialize: all 0, level 0. OneMore: every surface or volume element with a
// node of the current level gives its unset nodes the next level. OneLess: above level 1, the
// outermost ring returns to 0. All three: 2 for a null object (OneMore also before any
// initialisation), else 0.
int zub_InitializeMiniMesh(zub_object *obj);
int zub_OneMoreVisibleMiniMesh(zub_object *obj);
int zub_OneLessVisibleMiniMesh(zub_object *obj);
// The elements of the mini-mesh that the object's layers and level describe, one rule for the
// batch reduction and the window's view. Ring k + 1 holds the elements sharing a node with ring
// k; a volume element is kept when all its nodes lie in layers 1..level and one lies in layers
// 1..level - 1 (at level 1 every element made of layer-1 nodes); a surface element on the same
// terms, or when all its nodes lie in layers 1..level and its corners are those of a face of a
// kept volume element. An element whose nodes all lie in the layers without touching an inner
// one is not kept. kept is indexed by type code (ZUB_MINIMESH_TYPE_SLOTS entries): for each
// surface and volume kind of degree 1 to 4 that has elements, kept[typ] becomes a new array of
// count + 1 ints, 1-based by element (entry 0 unused), 1 for a kept element and 0 for another;
// every other entry is null. The caller releases them with zub_FreeMiniMeshKeptElements. 0;
// 2 for a null kept or object, an object without layer array or when memory runs out (then
// every entry is null).
enum { ZUB_MINIMESH_TYPE_SLOTS = 33 };  // type codes 0 to 32: every kind of degree 1 to 4
int zub_GetMiniMeshKeptElements(zub_object *obj, int *kept[ZUB_MINIMESH_TYPE_SLOTS], ZubInt_Status *status);
// Frees every array of kept and sets the entries to null; nothing for a null kept.
void zub_FreeMiniMeshKeptElements(int *kept[ZUB_MINIMESH_TYPE_SLOTS]);
// Keeps the first nbrLayers rings of surface and volume elements about entity num of type typ
// (a vertex's first ring is its ball; another entity is its own first ring), as
// zub_GetMiniMeshKeptElements chooses them; the others are removed with their fields. With
// nbrLayers 1 and an element seed, the elements made of the seed's nodes stay. Vertices,
// corners, edges and ridges stay.
// A type without entities seeds nothing. 0; 2 for a null object or an entity number outside
// the entities of its type (then nothing changes), or when memory runs out (then the layers
// are set and no element is removed).
int zub_ModifyObjectToMinimesh(zub_object *obj, int typ, int num, int nbrLayers, ZubInt_Status *status);
// Type code of a command-line keyword ("Ver", "Tri", "EdgP4", "HexQ3", ...; case-sensitive),
// or -1 after printing the unknown keyword and the list of keywords.
int zub_GetTypFromCommandLine(const char *word);
// Keyword i (from 0, in the order of comparison) of that table, with its type code in *typ
// (when typ is not null); null for i outside the table. For messages in the user's words.
const char *zub_GetCommandLineTypKeyword(int i, int *typ);

// Analytic test fields (L a length scale, not 0). Mode: cos(2 pi x/L) cos(2 pi y/L)
// cos(2 pi z/L). GaussRad, GaussRad1: exp(-r^2/L^2), r from the origin, from (1, 0, 0).
// SolQ1: x+y+z+xy+xz+yz+xyz; SolQ2: SolQ1 + x^2 y^2 z^2; SolP1: x+y+z; SolP2: x+y+z+xy+xz+yz
// +x^2+y^2+z^2. PlaneWave: cos(2 pi x/L). SolLos: sin(50 t) for -pi/50 < t <= 2 pi/50, else
// 0.1 sin(50 t), t = (x-0.4)(y-0.4)(z-0.4), printing t. Test: cos(2 pi x/L) exp(-r^2/L^2), r
// from (0.5, 0.5, 0).
double zub_AnalyticalMode(double x, double y, double z, double L);
double zub_AnalyticalGaussRad(double x, double y, double z, double L);
double zub_AnalyticalGaussRad1(double x, double y, double z, double L);
double zub_AnalyticalSolQ1(double x, double y, double z);
double zub_AnalyticalSolQ2(double x, double y, double z);
double zub_AnalyticalSolP1(double x, double y, double z);
double zub_AnalyticalSolP2(double x, double y, double z);
double zub_AnalyticalPlaneWave(double x, double L);
double zub_AnalyticalSolLos(double x, double y, double z);
double zub_AnalyticalTest(double x, double y, double z, double L);
// The Test field at the vertices (keyword and degree are only printed), put in front of the
// vertex fields and written with them to name. 0; 2 for a null object, or when the write
// failed ("Error while writing the solution d \n" on stdout; the field stays on the object).
int zub_CreateAnalyticalSolutionAtVertices(zub_object *obj, const char *name, const char *keyword, int deg,
                                           double L, ZubInt_Status *status);
// Keyword i (0 to 9) of the analytic functions above, in that order ("Mode" to "Test"); null
// for any other i. *takesLength (when given) is 1 for the functions of a length scale L.
const char *zub_GetAnalyticalKeyword(int i, int *takesLength);
// The function of keyword (one of those ten, case-sensitive) at the vertices with length L (not
// 0 for the functions that take it), a field named by the keyword put in front of the vertex
// fields and written with them to name; the lines of the vertex generator, without the degree.
// 0; 2 for a null object or an unknown keyword (nothing added, a message in status), or when
// the write failed (as above).
int zub_CreateAnalyticalFieldAtVertices(zub_object *obj, const char *name, const char *keyword, double L,
                                        ZubInt_Status *status);
// The function of keyword at the nodes of a field of degree deg (0 to 10) on every triangle and
// quadrilateral kind of degrees 1 to 4, the element taken straight-sided through its corners;
// each kind with elements gets a scalar field named by the keyword after its fields. 0; 2 for
// a null object, an unknown keyword or a degree out of range (nothing added).
int zub_CreateAnalyticalSolutionFromMesh(zub_object *obj, const char *name, const char *keyword, int deg,
                                         double L, ZubInt_Status *status);

// ---- cut selections and faces of cut elements ----
//
// A cut selection lists, ascending, the 1-based numbers of the elements of one type whose
// nodes (high-order nodes included) lie on both sides of a function: each vertex gets +1 when
// the function is > 0 and -1 otherwise (0 and NaN included). Elements naming a vertex outside
// 1..nbrVer are left out. The list is malloc'ed and the caller's; null when nothing is cut on
// the serial way, possibly a zero-length allocation on the pool way: free any non-null list.
// From 1,000,000 elements (polyhedra) of the type the test runs on a Taslib pool of one thread
// per core created for the call; both ways give the same list. A pool that cannot be set up
// (no threads, fewer vertices or elements than threads, memory) falls back to the calling
// thread. A failed launch ends the program (exit 1) with a message on stdout.

// The bound of the |value| of a vertex that the sections take as lying on their plane (or
// cylinder): 1e-10 of the mesh's largest extent, times `scale` (the length of the plane's
// normal; 1 for a distance); 0 for a mesh without vertices. Such a vertex is one section point
// for all elements around it.
//
// The figure: meshers leave the vertices of a symmetry plane off it by the rounding of their
// geometry kernels, which is far more than the rounding of the coordinates written (16
// significant digits): Gmsh puts the middle layer of a box [-1, 1]^3 at x = -2.75e-12, 1.4e-12
// of the extent and some twelve thousand steps of double precision. 1e-10 takes such layers with
// a margin of seventy. It is a bound, not the tolerance of a vertex: cells far thinner than it
// are meshed (the first cells of a boundary layer at a high Reynolds number are 1e-11 of a far
// field's extent), and their vertex layers must stay apart. The conformal sections judge each
// vertex within the bound against the cells at it: it lies on the level when its value is within
// 1e-8 of the thinnest of them, measured across the level and by its reach in them along the
// level's normal (times `scale`), and never beyond the bound. Offsets of single-precision size, such as a
// plane 2e-8 off a unit sphere's layer, are planes of their own: their written sections are
// conforming all the same, made of thin faces.
double zub_CutOnLevelTolerance(zub_object *obj, double scale);

// The plane a x + b y + c z + d = 0 (in: 4 doubles) scaled by the power of two that brings the
// largest of |a|, |b|, |c| into [1, 2), into out (may be in). A power of two changes no digit of
// the plane's values at the vertices, so every choice made on them stays as it was; what it
// mends is a plane written with coefficients near the ends of double precision (1e200 or
// 1e-170), whose normal's length, or its values times the tolerances, would overflow or vanish.
// A plane whose normal is zero or not finite is copied as it is.
void zub_ScalePlane(const double *in, double *out);

// What the loop procedures of a selection read and write (one per call, shared by the pool).
struct CutParallelData {
  zub_object *obj;
  double a, b, c, d;    // the plane (plane selection only)
  int typ;              // element type code
  double onLevel;       // the capping selection: |value| up to which a vertex lies on the plane
  signed char *signs;   // nbrVer + 1 signs, slot 0 = 0
  int *counters;        // one per pool thread
  int **lists;          // one per pool thread, room for the thread's chunk
  double (*highest)[7]; // null, or one per pool thread: the box of the vertices it signed (lowest
                        // x, y, z, highest x, y, z) and their largest plane value
};
typedef CutParallelData CutLoopArgs;

// Plane a x + b y + c z + d = 0 (plane: 4 doubles). 0, or 2 for a null argument.
int zub_GetVolumeMeshCutEntitiesByTypPar(zub_object *obj, double *plane, int typ, int *nbrCutEnt,
                                         int **lstCutEnt, ZubInt_Status *status);
// The same with an explicit thread count (<= 1: the serial way) whatever the element count.
int zub_GetVolumeMeshCutEntitiesByTypThreads(zub_object *obj, double *plane, int typ, int threads,
                                             int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status);
// Either of the two above (threads 0: as the element count asks) that also gives, from its own
// pass over the vertices, their box (xmin, xmax, ymin, ymax, zmin, zmax: a coordinate that is not
// a number never counts, NaN where no vertex has one) and their largest plane value (-Infinity
// for none): the window's caps take their tolerance from the box, so the selection saves them a
// pass of their own.
int zub_GetVolumeMeshCutEntitiesAndHighestByTyp(zub_object *obj, double *plane, int typ, int threads,
                                                int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status,
                                                double box[6], double *highest);
// The elements the conformal capping by a plane needs (zub_GetSurfMeshCappingConformalByTyp):
// those with vertices on both sides of it, and those with vertices near it (within the bound
// zub_CutOnLevelTolerance, where the capping judges them against the cells at them) that may
// give a face: a vertex that may lie above it with one that may lie on or below it, or three
// that may lie on it with another that may lie on or below, "above" being the side the normal
// points to once its first non-zero coefficient is made positive. An element below that only
// touches the plane exactly is left out. Every element with a near vertex and a vertex across
// the plane from it is listed, so the capping sees every edge the plane crosses at a near
// vertex. The list is the same for the plane and its negative. Lists, pool and status as the
// cut selections'.
int zub_GetVolumeMeshCappingEntitiesByTyp(zub_object *obj, const double *plane, int typ, int *nbrCutEnt,
                                          int **lstCutEnt, ZubInt_Status *status);
int zub_GetVolumeMeshCappingEntitiesByTypThreads(zub_object *obj, const double *plane, int typ, int threads,
                                                 int *nbrCutEnt, int **lstCutEnt, ZubInt_Status *status);
// Loop procedures of the pool (argument: a CutParallelData).
void SetSignsPar(int begin, int end, int thread, void *argument);
void CountAndSetLstCutPar(int begin, int end, int thread, void *argument);
void CountAndSetPolygonLstCutPar(int begin, int end, int thread, void *argument);

// Isovalue of vertex field iSol (from 1): value - iso, the value being the norm of a vector
// and the determinant of a matrix. 2 for a null argument, a missing field, or a field whose
// count is not the vertex count (then also a line on stdout and nothing selected).
int zub_GetVolumeIsosurfacesByTypPar(zub_object *obj, int iSol, int typ, int *nbrCutEnt, int **lstCutEnt,
                                     ZubInt_Status *status, double iso);
int zub_GetVolumeIsosurfacesByTypThreads(zub_object *obj, int iSol, int typ, int threads, int *nbrCutEnt,
                                         int **lstCutEnt, ZubInt_Status *status, double iso);

// Cylinder of radius R around the axis through C along A (A used as given: unit for a true
// distance). Serial; prints the count when something is cut.
int zub_GetVolumeMeshRadialEntitiesByTyp(zub_object *obj, double *A, double *C, int typ, int *nbrCutEnt,
                                         int **lstCutEnt, double R, ZubInt_Status *status);
// The elements the conformal radial surface needs: the capping selection's rule over the
// distance less R (outside the cylinder above, inside below), a vertex near it when the
// distance is within zub_CutOnLevelTolerance of R. A wall of the mesh at the distance asked then
// gives its faces whether the rounding of its vertices' distances puts them a hair in or out.
// Serial; prints the count as the plain radial selection does. Lists and status as the cut
// selections'.
int zub_GetVolumeMeshRadialCappingEntitiesByTyp(zub_object *obj, double *A, double *C, int typ, int *nbrCutEnt,
                                                int **lstCutEnt, double R, ZubInt_Status *status);
// |u - (A.u) A|, u = vertex i - C: the distance to the axis when |A| = 1, to C when A = 0,
// without the loss of sqrt(|u|^2 - (A.u)^2) far along the axis, so a section does not depend on
// where along its axis the centre or the mesh lies. 0 with a line on stdout for a vertex out of
// range.
double zub_ComputeRadialDistance(zub_object *obj, int i, double *A, double *C);

// Polyhedra of the object's polygon structure cut by the plane; a polyhedron is cut when the
// vertices of its faces take both signs. The serial list has room for every polyhedron.
int zub_GetPolygonVolumeMeshCutEntities(zub_object *obj, double *plane, int *nbrCutEnt, int **lstCutEnt,
                                        ZubInt_Status *status);
int zub_GetPolygonVolumeMeshCutEntitiesThreads(zub_object *obj, double *plane, int threads, int *nbrCutEnt,
                                               int **lstCutEnt, ZubInt_Status *status);

// Older serial selections. ByTyp: node number 0 reads sign slot 0 and counts as negative,
// other numbers out of range skip the element. ByTypAndRef: per reference of the type (as
// zub_GetListOfReferences gives them) a count and an exact-size list. All kinds of one degree
// 1..4: tetrahedra, pyramids, prisms, hexahedra, with each entry's type code.
int zub_GetVolumeMeshCutEntitiesByTyp(zub_object *obj, double *plane, int typ, int *nbrCutEnt, int **lstCutEnt,
                                      ZubInt_Status *status);
int zub_GetVolumeMeshCutEntitiesByTypAndRef(zub_object *obj, double *plane, int typ, int *nbrRef, int **refs,
                                            int **nbrCutEnt, int ***lstCutEnt, ZubInt_Status *status);
int zub_GetVolumeMeshCutEntities(zub_object *obj, double *plane, int deg, int *nbrCutEnt, int **lstCutEnt,
                                 int **lstCutTyp, ZubInt_Status *status);

// Older capping of the degree-1 elements of one kind: the crossings of the plane with the cut
// edges (CrdInt, 3 doubles per point, from 0) and per element one polygon of k + 3 point
// numbers into list k (k = 0..3), by the number of corners on the smaller side.
int zub_CappingByTyp(zub_object *obj, double *plane, int typ, int *nbrPoint, double **CrdInt,
                     int **nbrCapElt, int ***lstCapElt, ZubInt_Status *status);

// Faces of listed elements of one type: node lists as zub_GetEntityFaces gives them, 0-based
// rows, and per face (type, element, local face). Without the shared ones (a face met twice
// or more among the listed elements is dropped), or all of them. Arrays malloc'ed, null for a
// kind without faces; nbrCutEnt = 0 leaves the array outputs untouched.
int zub_GetSurfaceMeshFromCutPlaneVolumeByTyp(zub_object *obj, int typ, int nbrCutEnt, const int *lstCutEnt,
                                              int *nbrTri, int **triNod, int **triPar, int *nbrNodTri,
                                              int *nbrQua, int **quaNod, int **quaPar, int *nbrNodQua,
                                              ZubInt_Status *status);
int zub_GetAllSurfaceFacesFromVolumeByTyp(zub_object *obj, int typ, int nbrCutEnt, const int *lstCutEnt,
                                          int *nbrTri, int **triNod, int **triPar, int *nbrNodTri,
                                          int *nbrQua, int **quaNod, int **quaPar, int *nbrNodQua,
                                          ZubInt_Status *status);
// As the first, over a list mixing types (lstCutTyp[i] the type of entry i).
int zub_GetSurfaceMeshFromCutPlaneVolume(zub_object *obj, int nbrCutEnt, const int *lstCutEnt,
                                         const int *lstCutTyp, int *nbrTri, int **triNod, int **triPar,
                                         int *nbrNodTri, int *nbrQua, int **quaNod, int **quaPar,
                                         int *nbrNodQua, ZubInt_Status *status);
// Ascending order in place (face keys).
void sortThree(int *a, int *b, int *c);
void sortFour(int *a, int *b, int *c, int *d);

// Regrouping by the reference of the parent element, references ascending, stable inside one.
// Cut faces (rows from 0) are rewritten in place; faces naming a vertex out of range are
// dropped and listed as invalid. Capping faces (rows from 1, c points per face): parents and
// reference coordinates rewritten in place, plus a point-index array and draw records
// (type, element, 1000). Release the records with zub_FreeRefList.
int zub_SortSurfaceCutByRef(zub_object *obj, int volTyp, int srfTyp, zub_RefList **refList, int **refs,
                            int nbrFac, int **facNod, int **facPar, int nbrNodFac, int *nbrRef,
                            ZubInt_Status *status);
int zub_SortSurfaceCappingByRef(zub_object *obj, int volTyp, int srfTyp, zub_RefList **refList, int **refs,
                                int nbrFac, int **pointIdx, int **drawPar, int **parCutTriFac,
                                double **wgtCutTriFac, int c, int *nbrRef, ZubInt_Status *status);

// ---- boundary surfaces and surface reconstruction ----
//
// Faces are matched by their sorted corner vertex numbers; high-order nodes take no part.
// Srf2Vol rows (6 ints, row n for surface element n of a kind, row 0 empty) as described with
// the surface fields above; rows of faces that no volume face matches keep what the caller put
// there (zeros). New-face node lists are those of zub_GetEntityFaces (corners first, the
// face's orientation in its element); parents are CutFacParent triples (type, element, local
// face from 0). Every array returned is malloc'ed and the caller's.

// Boundary of the volume elements of the four type codes typ[0..3] (one degree; typ[0] fixes
// the surface types): a corner set met an odd number of times is a boundary face. Per type
// index: new triangles and quadrilaterals for boundary faces no surface element covers (their
// elements must name existing vertices), in the face table's bucket order; triNod[t] and the
// node-list size are written only when there are some, triPar[t] always (null when none).
// Existing surface elements of the degree get their rows. Prints the creation line. 0, or 2 for
// a null argument or when the face table cannot be allocated.
int zub_GetSurfaceMeshFromVolumeMeshAllTyp(zub_object *obj, const int *typ, int *nbrTri, int **triNod,
                                           int **triPar, int (*tri2Vol)[6], int *triSiz, int *nbrQua,
                                           int **quaNod, int **quaPar, int (*qua2Vol)[6], int *quaSiz,
                                           ZubInt_Status *status);

// Boundary surface by occurrence count: as zub_GetSurfaceMeshFromVolumeMeshAllTyp, but a face
// is a boundary face only when its corners occur exactly once, new faces come in element
// order, then local face order, and no node check is made. The four-type form writes every
// slot; the one-type form works on one volume type (one output of each), the degree form on
// the four volume types of degree deg (1..4) and writes only fields 0..2 of the rows and an
// empty line after the creation line. Node-list sizes end as the node count per new face, 0
// when there is none. 0, or 2 for a null argument or a table that cannot be allocated.
int zub_GetSurfaceMeshFromVolumeMeshAllTypNonConformal(zub_object *obj, const int *typ, int *nbrTri, int **triNod,
                                                       int **triPar, int (*tri2Vol)[6], int *triSiz, int *nbrQua,
                                                       int **quaNod, int **quaPar, int (*qua2Vol)[6], int *quaSiz,
                                                       ZubInt_Status *status);
int zub_GetSurfaceMeshFromVolumeMeshByTypNonConformal(zub_object *obj, int typ, int *nbrTri, int **triNod,
                                                      int **triPar, int (*tri2Vol)[6], int *triSiz, int *nbrQua,
                                                      int **quaNod, int **quaPar, int (*qua2Vol)[6], int *quaSiz,
                                                      ZubInt_Status *status);
int zub_GetSurfaceMeshFromVolumeMesh(zub_object *obj, int deg, int *nbrTri, int **triNod, int **triPar,
                                     int (*tri2Vol)[6], int *triSiz, int *nbrQua, int **quaNod, int **quaPar,
                                     int (*qua2Vol)[6], int *quaSiz, ZubInt_Status *status);

// Boundary faces of each reference region of one volume type (degree 1..4): per reference
// (ascending) the faces of the type's valid elements of that reference that no other valid
// element of the reference, of any volume kind of the degree, shares and no surface face of the
// degree covers, element by element and face by face, with parents; the rows of the surface
// faces lying on a face of the region (several elements: the last one visited). nbrInvalid
// receives the number of elements naming a missing vertex (left out). Outputs per reference
// are arrays of nbrRef entries; *triSiz / *quaSiz end as the node count per face of the last
// reference (0 when it has none of that kind). An element whose faces cannot be listed (a
// type without faces) prints a line and ends the program (exit 1). 0, or 2 for a null
// argument or when memory runs out.
int zub_GetSurfaceMeshFromVolumeMeshByTypAndRef(zub_object *obj, int typ, int *nbrRef, int *nbrInvalid, int **refs,
                                                int **nbrTri, int ***triNod, int ***triPar, int (*tri2Vol)[6],
                                                int *triSiz, int **nbrQua, int ***quaNod, int ***quaPar,
                                                int (*qua2Vol)[6], int *quaSiz, ZubInt_Status *status);
// Only the rows, each from the first element of the region (ascending numbers) having the face;
// a later reference overwrites an earlier one.
int zub_SetSurface2VolumeByTypAndRef(zub_object *obj, int typ, int (*tri2Vol)[6], int (*qua2Vol)[6],
                                     ZubInt_Status *status);

// The missing faces of the four volume kinds of one degree (counts and type codes in the order
// tetrahedra, pyramids, prisms, hexahedra), by kind, then reference, then element and local
// face, written as that degree's triangles and quadrilaterals of temp (fresh arrays, node
// numbers of obj, the reference of the region). Fills the rows of the existing surface faces.
// Returns the number of faces added, or 2 for a degree outside 1..4.
int addSurfaceMeshFromVolumeObjects(zub_object *obj, const int *counts, const int *types, int (*tri2vol)[6],
                                    int (*qua2vol)[6], zub_object *temp, int verbose, ZubInt_Status *status);

// Surface fields of degree g (the degree of types[0]) from the volume element fields: for
// each field number i up to the largest field count of the kinds with elements, one triangle
// and one quadrilateral field (dimension 3, one row per face of the degree, old and new) replace
// the object's lists of that degree; face t takes at each node the value of the i-th field of
// the volume element its row names (rows filled here as zub_SetSurface2VolumeByTypAndRef of
// each kind in turn fills them), at the same point whatever the face's rotation or
// orientation. Rows absent (null) skip that kind. Always 0; nothing happens when no volume kind
// has fields.
int addSurfaceSolFromVolumeObjects(zub_object *obj, const int *counts, const int *types, const int *solTypes,
                                   int (*tri2Vol)[6], int (*qua2Vol)[6], ZubInt_Status *status);
// The missing faces of the four volume kinds of one degree with the values of every field of
// their kind, leaving the object as it is: node lists (nodes of the degree per face) and
// references from index 0 (one spare entry), and values kind by kind, reference by reference,
// field by field, face by face, node by node, component fastest (each field at its own
// degree); kinds[f-1] the kind of field f (F + 1 entries). Fills the rows of the existing
// surface faces. Returns the number of faces; every array is the caller's.
int addSurfaceMeshSolFromVolumeObjects(zub_object *obj, const int *counts, const int *types, const int *solTypes,
                                       int (*tri2Vol)[6], int (*qua2Vol)[6], int F, int **kinds, int *nbrTri,
                                       int **triNod, int **triRef, double **triVal, int *nbrQua, int **quaNod,
                                       int **quaRef, double **quaVal, ZubInt_Status *status);

// Completes the boundary surface of obj in place: for each degree 1..4 with volume elements,
// the boundary faces of each reference region that no surface face of that degree covers are
// appended as triangles and quadrilaterals of the degree with the region's reference (kinds
// in the order tetrahedra, pyramids, prisms, hexahedra, then references ascending); then the
// surface fields of those degrees are rebuilt from the volume element fields. write == 1
// writes the mesh to meshOut and, when solOut is given, every field to solOut (results on
// stdout). verbose prints the counts of added faces and the mesh and field summaries. 0, also
// when a step of the reconstruction failed (reported on stdout); 2 for a null object or when
// a requested write of the mesh or of the fields failed.
int zub_CheckSurfMesh(zub_object *obj, const char *meshOut, const char *solOut, int write, int verbose);

// Number of distinct vertex pairs joined by an edge of a degree-1 volume element (types 8 to
// 11; higher degrees are not looked at). 0, or 2 for a null argument.
int zub_GetNumberOfVolumeEdges(zub_object *obj, int *nbrEdg, ZubInt_Status *status);
// Installs vertices, triangles and quadrilaterals (1-based arrays, row 0 included) into obj, in
// three independent groups applied when their count is positive and their arrays are given:
// the group's former arrays and fields are released and the given arrays COPIED, so the caller
// keeps and releases its own (the vertex references become null). 0, or 2 for a null
// argument or when a copy cannot be allocated.
int zub_SetSurfaceMeshPointers(zub_object *obj, int nbrVer, int nbrTri, int nbrQua, const double *verCrd,
                               const int *triIdx, const int *triRef, const int *quaIdx, const int *quaRef,
                               ZubInt_Status *status);
// Lists the faces of every degree-1 volume element and keeps nothing. 0, or 2 for a null argument.
int zub_GetSurfaceFromVolume(zub_object *obj, ZubInt_Status *status);

// Entities of a type carrying a reference, ascending, from the object's reference table (filled
// for the type by zub_GetNumberOfEntitiesReferences; before that nothing is found): a new
// array or null, its length in *nbrEnt. Always 0.
int zub_GetEntititesFromReference(zub_object *obj, int reference, int typ, int *nbrEnt, int **lst,
                                  ZubInt_Status *status);
// Compact sub-mesh of the triangles, edges or quadrilaterals of one reference: local vertices
// numbered by first appearance (entities ascending, their vertices in order), coordinates
// transform[3] * (x - transform[0..2]) as floats (array sized for every vertex of the mesh),
// connectivity in local numbers from 0 (sized for every entity of the kind), and the global
// numbers of the entities kept. Entities naming a missing vertex are left out. Triangles and
// edges come from the reference table: 2 (no message) when none is listed; quadrilaterals
// from a scan: 0 with counts 0. 0 also when the mesh has no entity of the kind (nothing
// allocated); 2 for a null argument.
int zub_GetSubMeshTriangles(zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrTri,
                            float **crd, int **tri, int **lst, ZubInt_Status *status);
int zub_GetSubMeshEdges(zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrEdg,
                        float **crd, int **edg, int **lst, ZubInt_Status *status);
int zub_GetSubMeshQuadrilaterals(zub_object *obj, int reference, const double *transform, int *nbrVer, int *nbrQua,
                                 float **crd, int **qua, int **lst, ZubInt_Status *status);
// Per tetrahedron reference (ascending) prints its tetrahedron count, the statistics of the
// face table, its distinct vertices and the faces bounding its region. 0, or 2 for a null
// argument.
int zub_SplitFromTetRef(zub_object *obj, ZubInt_Status *status);

// ---- capping and isosurfaces ----
//
// Sections of the degree-1 volume kinds (8 tetrahedron, 9 pyramid, 10 prism, 11 hexahedron) by
// a plane, an isovalue or a cylinder, built on a split into tetrahedra that depends only on
// global vertex numbers: every quadrilateral face is cut along the diagonal through its
// smallest vertex number, so neighbours agree on shared faces. Parent rows are 3 ints per face
// (type code, element number, element reference), rows from 1, row 0 empty.

// Position (0..n-1) of the smallest of the first n values; the first one on ties; 0 for n <= 1.
int indexOfSmallest(int n, const int *values);
// a when a < b, else b (b on ties and when either is not a number).
double minOfTwo(double a, double b);

// Tetrahedra of each split case, as local positions of the turned element.
extern const int pyramidTets[2][2][4];
extern const int prismTets[2][3][4];
extern const int hexahedronTetCount[8];
extern const int hexahedronTets[8][6][4];
// Turn an element so that its smallest vertex number (pyramid: of the base) comes first.
void reorderPyramid(const int *in, int *out);
void reorderPrism(const int *in, int *out);
void reorderHexahedron(const int *in, int *out);
// Split case of a turned element: pyramid and prism 0 or 1; the hexahedron array may be turned
// further about its diagonal 0-6 and receives 1 to 3 equally valid cases (callers take the first).
int pyramidSplitCase(const int *v);
int prismSplitCase(const int *v);
void hexahedronSplitCase(int *v, int *count, int *cases);
// Tetrahedra (global vertex numbers) of one degree-1 element of type 8..11 given its vertex
// numbers in local order: 1, 2, 3, 5 or 6 rows; 0 for another type.
int zub_SplitElementIntoTetrahedra(int typ, const int *ver, int (*tet)[4]);

// Coordinates of vertex i (the double array, else the single-precision one).
inline void zub_CapVertex(const zub_object *obj, int i, double x[3]) {
  for (int c = 0; c < 3; c++)
    x[c] = obj->verCrd ? obj->verCrd[3 * (size_t)i + c] : obj->verCrdFlt ? obj->verCrdFlt[3 * (size_t)i + c] : 0;
}

// Section of one tetrahedron by the zero level of the linear function with values f at its
// vertices (f > 0 positive, anything else negative). Writes 0, 3 or 4 points with their
// interpolated reference coordinates (the parameter is narrowed to float) and returns the count.
int zub_MarchTetrahedron(const double f[4], const double crd[4][3], const double wgt[4][4], double pts[4][3],
                         double w[4][4]);
// The same for a plane (a, b, c, d), the face turned towards the positive side. At most one face:
// a triangle (*nbrTri 1) or a quadrilateral (*nbrQua 1) in new arrays of 3 (4) points and their
// reference coordinates, which the caller frees. 2 for a null object or status.
int zub_Cappingtet(zub_object *obj, const double *plane, const double crd[4][3], const double wgt[4][4],
                   int *nbrTri, double **triCrd, double **triWgt, int *nbrQua, double **quaCrd,
                   double **quaWgt, ZubInt_Status *status);
// The same for vertex values minus an isovalue, faces in marching order (never turned).
int zub_Isosurfacetet(zub_object *obj, const double crd[4][3], const double val[4], const double wgt[4][4],
                      int *nbrTri, double **triCrd, double isoValue, double **triWgt, int *nbrQua,
                      double **quaCrd, double **quaWgt, ZubInt_Status *status);
// Capping surface of the listed elements of one type: triangles only (a quadrilateral section
// gives two). Triangle t (1..T) holds points 3t..3t+2: coordinates at (3t+k)*3, reference
// coordinates in its element at (3t+k)*4 (tetrahedron: barycentric; pyramid, hexahedron:
// xi, eta, zeta, 0; prism: barycentric, height). The quadrilateral outputs hold only row 0.
// The plane is scaled first (zub_ScalePlane) and each tetrahedron marched with the thresholds of
// zub_Cappingtet taken as parts of its own values' range and of its quadrilateral's longest side,
// so a mesh and its plane cut alike at any scale.
// New arrays, the caller's; 2 for a null object, status, plane or list, or nbrCutEnt 0.
// Elements whose number or vertex numbers lie outside the mesh add nothing (a line on stdout).
int zub_GetSurfaceMeshFromCappingVolumeByTyp(zub_object *obj, const double *plane, int typ, int nbrCutEnt,
                                             const int *lstCutEnt, int *nbrCutTriFac, double **crdCutTriFac,
                                             double **wgtCutTriFac, int **parCutTriFac, int *nbrCutQuaFac,
                                             double **crdCutQuaFac, double **wgtCutQuaFac, int **parCutQuaFac,
                                             ZubInt_Status *status);
// Isosurface of vertex field iSol (from 1; vectors by their norm, matrices by their
// determinant), laid out as the capping. 2 also for a missing field or one without a value per
// vertex (no arrays then).
int zub_GetSurfaceMeshIsosurfacesFromVolumeByTyp(zub_object *obj, int iSol, int typ, int nbrCutEnt,
                                                 const int *lstCutEnt, int *nbrCutTriFac, double isoValue,
                                                 double **crdCutTriFac, double **wgtCutTriFac,
                                                 int **parCutTriFac, ZubInt_Status *status);
// Shared pass of the two above: plane (capping) or 1-based vertex values minus isoValue.
int zub_CappingByLevel(zub_object *obj, int typ, int nbrCutEnt, const int *lstCutEnt, const double *plane,
                       const double *verVal, double isoValue, int *nbrCutTriFac, double **crdCutTriFac,
                       double **wgtCutTriFac, int **parCutTriFac, ZubInt_Status *status);

// Conformal section as a new mesh in out (emptied first; dimension 3): one vertex per cut source
// edge (split diagonals included; the corners of a section polygon at one place to the bit are
// one), a source vertex on the level standing for all its cut edges with its position and
// values; only the points the triangles use are written, numbered in the order their edges are
// first met. A vertex lies on the level when its value is 0, or within the bound of
// zub_CutOnLevelTolerance and within 1e-8 of the least, over the listed elements at it, of an
// element's range of values (its thickness across the level) and of the vertex's reach along
// the level's normal to the opposite faces of the element's tetrahedra, times the normal's
// length: each vertex is
// judged once, against the cells at it. A quadrilateral section of a tetrahedron with two
// corners that are one point is a triangle; points apart stay apart, however near (joined in
// one tetrahedron and not in its neighbour, they would crack the section). Tolerances follow
// lengths of the mesh and the plane is scaled first (zub_ScalePlane), so a mesh and its plane
// give the same section at any scale. Triangles face the positive side of the equation as given, with the element's
// reference (none where a tetrahedron only touches the level); a face of the mesh on the level
// is given once, by an element on the side the plane's normal points to when its first
// non-zero coefficient is made positive, or else by one on the other (a boundary face; for the
// cylinder both elements of a face can lie on one side). Source vertex fields are
// interpolated; for the plane also the edges where it crosses the source's boundary triangles
// and quadrilaterals, with their references (an edge of them on the level once, from the same
// side). A plane and its negative give one section when the list comes from
// zub_GetVolumeMeshCappingEntitiesByTyp. *triPar receives a new array of parent rows, *quaPar a
// one-row array (no quadrilaterals). 2 for a null source, status, plane (axis) or list, or
// nbrCutEnt 0 (out untouched).
struct ZubConformalLevel {
  int radial;        // 0: plane; 1: distance to the axis through C along A, minus R
  double plane[4];
  double A[3], C[3], R;
};
// What the sections of several element kinds by one level share, when a section is built kind
// by kind and the pieces joined: the side of each vertex, judged against the cells of every
// kind at it, and the side that gives each face of the mesh on the level, both decided over the
// cut elements of every kind before any piece is built (a tetrahedron under a prism gives its
// face on the level to the prism); the faces given and the boundary edges traced, which a later
// piece does not give or trace again. Made by zub_NewConformalShare for one source and level from
// the lists of every kind (typs[k], nbrCutEnt[k], lstCutEnt[k] for k below nbrKinds; a kind
// with no list is passed over), then handed to zub_GetSurfMeshConformalByLevel with the same
// source and level for each kind; released with zub_FreeConformalShare (null is ignored). 0,
// or 2 with a message for a null argument or no memory (*share null then).
struct ZubConformalShare;
int zub_NewConformalShare(zub_object *src, const ZubConformalLevel *level, int nbrKinds, const int *typs,
                          const int *nbrCutEnt, const int *const *lstCutEnt, ZubConformalShare **share,
                          ZubInt_Status *status);
void zub_FreeConformalShare(ZubConformalShare *share);
// share: null for a section of this list alone (its faces on the level decided among its own
// elements), else made as above; the call adds the boundary edges it traces to it.
int zub_GetSurfMeshConformalByLevel(zub_object *src, const ZubConformalLevel *level, ZubConformalShare *share,
                                    int typ, int nbrCutEnt, const int *lstCutEnt, zub_object *out, int **triPar,
                                    int **quaPar, ZubInt_Status *status);
// The section by level of every degree-1 volume kind of src, as one mesh in out (emptied
// first; dimension 3), the one call the batch sections make: per kind, in the order
// tetrahedra, pyramids, prisms, hexahedra, the elements it needs (the capping selections above,
// the radial one with its console line), one share of them all, and one piece per kind
// (zub_GetSurfMeshConformalByLevel), its triangle references replaced by the numbers of its
// connected components when `connected` is not 0 (with the component counts on stdout); the
// pieces appended in that order (zub_AddZubObjectToZubObject: a point where two kinds meet is
// written once per kind, and each face and boundary edge once). *triPar receives a new array of
// rows (type, element, reference) for triangles 1..out->nbrTri, row 0 zero, the caller's to
// free. 0, also when nothing is cut (out then without triangles); 2 with a message for a null
// argument, or when memory runs out or a piece fails (out emptied, *triPar null).
int zub_GetSurfMeshConformalOfKinds(zub_object *src, const ZubConformalLevel *level, int connected, zub_object *out,
                                    int **triPar, ZubInt_Status *status);
int zub_GetSurfMeshCappingConformalByTyp(zub_object *src, const double *plane, int typ, int nbrCutEnt,
                                         const int *lstCutEnt, zub_object *out, int **triPar, int **quaPar,
                                         ZubInt_Status *status);
// Triangles turned by the axis direction A; no edges.
int zub_GetSurfMeshRadialConformalByTyp(zub_object *src, const double *A, const double *C, double R, int typ,
                                        int nbrCutEnt, const int *lstCutEnt, zub_object *out, int **triPar,
                                        int **quaPar, ZubInt_Status *status);

// Curved capping of degree-2 tetrahedra (type 15 only; another type gives 2 with a message):
// per cut element one 6-node triangle (corners, then the mid-side nodes of sides 01, 12, 20) or
// one 9-node quadrilateral (corners, mid-side nodes of 01, 12, 23, 30, then the centre, half the
// mid-side nodes less a quarter of the corners: the serendipity element's middle), points 6t..
// or 9t.. of rows from 1; weight arrays allocated and zero. A corner vertex on the plane (within
// 1e-6 of the mesh's extent, times the normal's length: the cap is drawn in single precision) is
// the crossing of its cut edges. Arguments as the capping above.
int zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp(zub_object *obj, const double *plane, int typ, int nbrCutEnt,
                                                    const int *lstCutEnt, int *nbrCutTriFac, double **crdCutTriFac,
                                                    double **wgtCutTriFac, int **parCutTriFac, int *nbrCutQuaFac,
                                                    double **crdCutQuaFac, double **wgtCutQuaFac,
                                                    int **parCutQuaFac, ZubInt_Status *status);
// The same with the tolerance of a vertex on the plane given, as zub_WindowCappingOnLevel or
// zub_WindowCappingOnLevelOfBox gives it for the plane scaled by zub_ScalePlane (a negative onLevel:
// taken here): a caller that has passed over the vertices for it saves the cap that pass.
int zub_GetSurfaceMeshFromCappingDegree2VolumeOnLevel(zub_object *obj, const double *plane, int typ, int nbrCutEnt,
                                                      const int *lstCutEnt, int *nbrCutTriFac, double **crdCutTriFac,
                                                      double **wgtCutTriFac, int **parCutTriFac, int *nbrCutQuaFac,
                                                      double **crdCutQuaFac, double **wgtCutQuaFac,
                                                      int **parCutQuaFac, ZubInt_Status *status, double onLevel);
// |value| up to which a vertex lies on a plane of normal length `scale` in the window's caps:
// a millionth of the mesh's extent times the length (the cap is drawn in single precision);
// 0 for a mesh without vertices.
double zub_WindowCappingOnLevel(zub_object *obj, double scale);
// zub_WindowCappingOnLevel's tolerance for a box of the vertices as the plane selection gives it.
double zub_WindowCappingOnLevelOfBox(const double box[6], double scale);
// The faces of the mesh on a plane that elements give whole to the window's cap, where the
// element beyond the face, of a kind the window does not cap, gives none:
// face lstFac[i] (local number, as zub_GetIthEntityTypLocalId numbers them) of element
// lstElt[i], turned towards the positive side of the plane, with parent rows (type, element,
// reference), rows from 1. Degree-1 kinds (8 to 11): triangles (a quadrilateral face as two)
// laid out as zub_GetSurfaceMeshFromCappingVolumeByTyp gives them, each point with its reference
// coordinates in the element. P2 tetrahedra (15): 6-node triangles, corners then the nodes of
// sides 01, 12, 20, laid out as zub_GetSurfaceMeshFromCappingDegree2VolumeByTyp gives them
// (weights zero). An element or face the mesh does not have gives nothing. New arrays, the
// caller's; 2 with a message for a null argument, another type or no memory (outputs null).
int zub_GetCappingFacesByTyp(zub_object *obj, const double *plane, int typ, int nbrFac, const int *lstElt,
                             const int *lstFac, int *nbrTri, double **crdTri, double **wgtTri, int **parTri,
                             ZubInt_Status *status);
int zub_GetCappingFacesDegree2ByTyp(zub_object *obj, const double *plane, int typ, int nbrFac, const int *lstElt,
                                    const int *lstFac, int *nbrTri, double **crdTri, double **wgtTri,
                                    int **parTri, ZubInt_Status *status);
// Crossing of a Bezier edge of degree d (control points in edge node order: ends, then inner
// nodes from the first end) with the plane: count, point (written when the count is positive)
// and parameter from 0 at the first end. The bisection's result (0, or 2 when both halves cross);
// 2 with the status set, and a count of 0, for a degree outside 1..10.
int zub_Cappingcurve(zub_object *obj, const double *plane, int d, const double *ctrl, int *count, double *point,
                     double *param, ZubInt_Status *status);

// Values of a volume field on capping faces at the nodes of a degree-sampleDeg lattice laid over
// each face (triangles (s+1)(s+2)/2 values, quadrilaterals (s+1)^2, rows from 1 in new arrays).
// values: a field on the parent kind when nodesPerEnt is the kind's node count at degree deg
// (element e at e*nodesPerEnt), else one value per vertex (1-based; deg 0 or 1). Faces whose
// parent or vertices lie outside the mesh, and fields of degree above 10, keep 0 (a line on
// stdout); a parent type other than 8..11 ends the program. Returns 0.
int zub_CreateSolutionCappingFromVolumeSolution(zub_object *obj, int nodesPerEnt, const double *values, int deg,
                                                int sampleDeg, int nbrCutTriFac, const double *wgtCutTriFac,
                                                const int *parCutTriFac, double **triValues, int nbrCutQuaFac,
                                                const double *wgtCutQuaFac, const int *parCutQuaFac,
                                                double **quaValues, ZubInt_Status *status);

#endif  // ZUB_MESHLIB_H
