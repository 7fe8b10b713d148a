// The mesh object's lifecycle, the solution record and the type-code conversions.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Allocates with malloc because the mesh object takes the array over and releases it. Entities
// count from 1, so most lists passed in begin with filler for slot 0.
int *ints(std::initializer_list<int> v) {
  int *a = static_cast<int *>(malloc(sizeof(int) * v.size()));
  int i = 0;
  for (int x : v) a[i++] = x;
  return a;
}

// One double per entity, plus the unused slot 0. With own set, the values go when the record is
// freed, so the caller has only the record to hand over.
zub_solution *ownedScalar(int nbrEnt) {
  zub_solution *s = zub_allocsol();
  s->own = 1;
  s->nbrEnt = nbrEnt;
  s->kind = 1;
  s->nbrNod = 1;
  s->sol = static_cast<double *>(calloc(size_t(nbrEnt) + 1, sizeof(double)));
  return s;
}

TEST(MeshObject, NewObjectIsEmptyAndFreeInterfaceNullsThePointer) {
  zub_object *obj = nullptr;
  ASSERT_EQ(zub_NewInterface(&obj), 0);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->dim, 0);
  EXPECT_EQ(obj->nbrQ4Hex, 0);
  EXPECT_EQ(obj->verCrd, nullptr);
  EXPECT_EQ(obj->optIO, nullptr);
  EXPECT_EQ(zub_FreeInterface(&obj), 0);
  EXPECT_EQ(obj, nullptr);
  // The first call has set obj to null, so repeating it is reported with 2 and not a second
  // release. A null address gives the same code, while the two functions below answer null with 1.
  EXPECT_EQ(zub_FreeInterface(&obj), 2);
  EXPECT_EQ(zub_FreeInterface(nullptr), 2);
  EXPECT_EQ(initMeshObject(nullptr), 1);
  EXPECT_EQ(freeMeshObject(nullptr), 1);
}

// An object holding a little of everything it owns; the sanitizer build checks it all goes.
void fill(zub_object *obj) {
  obj->dim = 3;
  obj->iter = 7;
  obj->time = 2.5;
  obj->nbrVer = obj->maxVer = 4;
  // Three coordinates for slots 0 to 4. The triangle indices below follow the same pattern, with 3
  // * (3 + 1) = 12 entries.
  obj->verCrd = static_cast<double *>(calloc(15, sizeof(double)));
  obj->verRef = ints({0, 1, 1, 1, 1});
  obj->verSol = ownedScalar(4);
  obj->nbrTri = 3;
  obj->triIdx = ints({0, 0, 0, 1, 2, 3, 1, 2, 4, 2, 3, 4});
  obj->triRef = ints({0, 1, 1, 2});
  obj->triSol = ownedScalar(3);
  // A second record on the same list, so that freeing has to follow next and not stop at the head.
  obj->triSol->next = ownedScalar(3);
  obj->triJac = ownedScalar(3);
  obj->triVal = static_cast<double *>(calloc(4, sizeof(double)));
  obj->nbrP4Pri = 1;
  // A P4 prism has 75 nodes, and slot 0 takes as much room as the single prism.
  obj->p4PriIdx = static_cast<int *>(calloc(150, sizeof(int)));
  obj->p4PriRef = ints({0, 9});
  obj->bndPolSol = ownedScalar(1);
  obj->nbrCor = 1;
  obj->corIdx = ints({0, 1});
  obj->corRef = ints({0, 0});
  obj->corSol = ownedScalar(1);
  obj->nbrSrfVer = 2;
  // Unlike the entity arrays, this list has no filler slot: two entries for a count of two.
  obj->srfVer = ints({1, 2});
  obj->nbrMiniMeshLayers = 1;
  obj->miniMeshLayer = ints({0, 1, 0, 0, 0});
  obj->warpCrd = static_cast<double *>(calloc(15, sizeof(double)));
  obj->refHash = uti_NewHybridHashTable(16, 16);
  obj->optIO = static_cast<zub_optionsIO *>(malloc(sizeof(zub_optionsIO)));
  for (int &o : obj->optIO->opt) o = 1;
  // One option differs from the rest, so the test can tell the kept record from one reset to a
  // uniform value.
  obj->optIO->opt[5] = 0;
}

TEST(MeshObject, FreeLeavesNoCountOverAReleasedArray) {
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  fill(obj);
  // The pointer is saved before the free, so the test can show that the same record stays attached
  // and not a new one.
  zub_optionsIO *options = obj->optIO;
  // Empties the object but leaves the object itself allocated, which is why its fields can be read
  // afterwards.
  EXPECT_EQ(freeMeshObject(obj), 0);
  EXPECT_EQ(obj->dim, 0);
  EXPECT_EQ(obj->triIdx, nullptr);
  EXPECT_EQ(obj->triRef, nullptr);
  EXPECT_EQ(obj->triSol, nullptr);
  EXPECT_EQ(obj->triJac, nullptr);
  EXPECT_EQ(obj->triVal, nullptr);
  EXPECT_EQ(obj->refHash, nullptr);
  EXPECT_EQ(obj->srfVer, nullptr);
  // Every count matches its (released) array.
  EXPECT_EQ(obj->nbrVer, 0);
  // A count left at 3 over a null triIdx would send the next loop over triangles into a null
  // pointer.
  EXPECT_EQ(obj->nbrTri, 0);
  EXPECT_EQ(obj->nbrP4Pri, 0);
  EXPECT_EQ(obj->nbrCor, 0);
  EXPECT_EQ(obj->nbrSrfVer, 0);
  EXPECT_EQ(obj->nbrMiniMeshLayers, 0);
  // The read options survive for the next read; iteration and time are not arrays.
  EXPECT_EQ(obj->optIO, options);
  EXPECT_EQ(obj->optIO->opt[5], 0);
  EXPECT_EQ(obj->iter, 7);
  // Freeing twice is harmless.
  EXPECT_EQ(freeMeshObject(obj), 0);
  // Releases the object itself and the options that the two calls before it kept.
  EXPECT_EQ(zub_FreeInterface(&obj), 0);
}

TEST(MeshObject, NodeListChecks) {
  // Nodes must lie in 1 to 10: 0 and 11 fail both checks, while the repeated 2 fails only the
  // second. Failure is -1, not 0, so neither result can be used directly as a truth value.
  const struct {
    int nodes[3];
    int valid, distinct;
  } cases[] = {
      {{1, 10, 5}, 1, 1}, {{0, 4, 5}, -1, -1}, {{1, 11, 2}, -1, -1},
      {{2, 7, 2}, 1, -1}, {{2, 7, 3}, 1, 1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(checkValidity(3, 10, c.nodes), c.valid);
    EXPECT_EQ(checkDuplicationValidity(3, 10, c.nodes), c.distinct);
  }
}

TEST(StatusRecord, TruncatesAt511AndIgnoresNull) {
  ZubInt_Status status{};
  std::string longText(600, 'x');
  setStatusMessage(&status, "%s", longText.c_str());
  // The 600 characters are cut so that the text and its terminating zero take 512 bytes.
  EXPECT_EQ(strlen(status.msg), 511u);
  setStatusFileName(&status, "%s.meshb", "cube");
  EXPECT_STREQ(status.fileName, "cube.meshb");
  setStatusMessage(nullptr, "ignored %d", 1);
}

TEST(SolutionRecord, AddFreeAndLayout) {
  zub_solution *r = zub_addsol(nullptr);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->next, nullptr);
  EXPECT_EQ(r->name[0], '\0');
  EXPECT_EQ(r->tim, 0.0);
  // Adding to r sets r->next without appending at the tail or freeing what was there. The second
  // call therefore drops old from the list, and the test has to free it separately.
  zub_solution *old = zub_addsol(r);
  zub_solution *replacement = zub_addsol(r);
  EXPECT_EQ(r->next, replacement);
  zub_freesol(old);
  // Records that do not own their values leave them to their owner.
  double *values = static_cast<double *>(malloc(24 * sizeof(double)));
  r->sol = values;
  r->own = 0;
  replacement->sol = values;
  // One call on the head covers the replacement linked behind it. Both point to the same values,
  // so releasing them here would also mean releasing them twice.
  zub_freesol(r);
  values[23] = 1.0;  // still the caller's
  // A vector field of 2 nodes on 3 entities in 3-D: (3+1)*2*3 values, last at (3*2+1)*3+2.
  EXPECT_EQ(zub_GetSolSize(3, 2, 2) * 4, 24);
  free(values);
  zub_freesol(nullptr);
}

TEST(TypeCodes, ConversionsOfEveryCode) {
  ZubInt_Status status{};
  // code, nodes, vertices, Bezier indices, degree, SolTyp (0 where refused)
  const struct { int typ, nodes, vertices, bezier, deg, solTyp; } rows[] = {
      {0, 0, 0, 0, 0, 0},        {1, 0, 0, 0, 0, 0},       {2, 1, 0, 0, 0, 101},
      {3, 2, 2, 2, 1, 102},      {4, 1, 0, 0, 0, 0},       {5, 3, 3, 3, 1, 103},
      {6, 0, 0, 0, 0, 0},        {7, 4, 4, 2, 1, 104},     {8, 4, 4, 4, 1, 105},
      {9, 5, 5, 3, 1, 106},      {10, 6, 6, 4, 1, 107},    {11, 8, 8, 3, 1, 108},
      {12, 3, 2, 2, 2, 109},     {13, 6, 3, 3, 2, 110},    {14, 9, 4, 2, 2, 111},
      {15, 10, 4, 4, 2, 112},    {16, 27, 8, 3, 2, 115},   {17, 14, 5, 3, 2, 113},
      {18, 18, 6, 4, 2, 114},    {19, 4, 2, 2, 3, 116},    {23, 64, 8, 3, 3, 122},
      {25, 40, 6, 4, 3, 121},    {26, 5, 2, 2, 4, 123},    {30, 125, 8, 3, 4, 129},
      {31, 55, 5, 3, 4, 127},    {32, 75, 6, 4, 4, 128},   {33, 6, 2, 0, 0, 0},
      {37, 216, 8, 0, 0, 0},     {39, 126, 6, 0, 0, 0},    {40, 0, 0, 0, 0, 0},
      {41, 7, 2, 0, 0, 0},       {48, 8, 2, 0, 0, 0},      {73, 1331, 8, 0, 0, 0},
      {75, 726, 6, 0, 0, 0},     {76, 0, 0, 0, 0, 0},      {130, 0, 0, 0, 0, 0},
      {133, 0, 0, 0, 0, 135},    {134, 0, 0, 0, 0, 136},
  };
  // The conversions cover different ranges of codes. Code 31 is known to all: 1 + 4 + 9 + 16 + 25
  // = 55 nodes, 5 vertices, degree 4. Code 33 still has its 6 nodes and 2 vertices but degree 0,
  // and 133 has only a solution code.
  for (const auto &r : rows) {
    SCOPED_TRACE(r.typ);
    EXPECT_EQ(zub_MshTyp2Siz(r.typ, &status), r.nodes);
    EXPECT_EQ(zub_MshTyp2SizElt(r.typ, &status), r.vertices);
    EXPECT_EQ(zub_Typ2NbrBezCoe(r.typ, &status), r.bezier);
    EXPECT_EQ(zub_Typ2Deg(r.typ), r.deg);
    EXPECT_EQ(zub_MshTyp2Deg(r.typ), r.deg);
    EXPECT_EQ(zub_EntTyp2SolTyp(r.typ, &status), r.solTyp);
  }
  // The same status serves four calls, each of which replaces the message with one naming its own
  // function.
  zub_MshTyp2Siz(1, &status);
  EXPECT_STREQ(status.msg, " zub_MshTyp2Siz is undefined for Typ 1 !\n");
  zub_MshTyp2SizElt(4, &status);
  EXPECT_STREQ(status.msg, " zub_MshTyp2SizElt is undefined for Typ 4 !\n");
  zub_Typ2NbrBezCoe(33, &status);
  EXPECT_STREQ(status.msg, " zub_Typ2NbrBezCoe is undefined for Typ 33 !\n");
  zub_EntTyp2SolTyp(130, &status);
  EXPECT_STREQ(status.msg, " zub_EntTyp2SolTyp is undefined for Typ 130 !\n");
  // A null status is allowed here: a known code still gives its count and an unknown one 0.
  // zub_Typ2Ordering differs, returning null without a status.
  EXPECT_EQ(zub_MshTyp2Siz(5, nullptr), 3);
  EXPECT_EQ(zub_MshTyp2Siz(6, nullptr), 0);
}

TEST(TypeCodes, SolutionCodesSelectKindAndDegree) {
  const int triangles[] = {5, 13, 20, 27, 34, 42, 49, 56, 63, 70};
  const int edges[] = {3, 12, 19, 26, 33, 41, 48, 55, 62, 69};
  // The solution code selects only the kind, and the degree comes from the second argument. Code
  // 123 belongs to the P4 edge, yet with degree 1 it gives 3, the P1 edge.
  for (int d = 1; d <= 10; d++) {
    EXPECT_EQ(zub_SolTyp2EntTyp(103, d), triangles[d - 1]);
    EXPECT_EQ(zub_SolTyp2EntTyp(124, d), triangles[d - 1]);
    EXPECT_EQ(zub_SolTyp2EntTyp(123, d), edges[d - 1]);
  }
  EXPECT_EQ(zub_SolTyp2EntTyp(108, 3), 23);
  EXPECT_EQ(zub_SolTyp2EntTyp(106, 2), 17);
  EXPECT_EQ(zub_SolTyp2EntTyp(107, 4), 32);
  // Degrees outside 1 to 10 and the vertex code 101, which has no element, give 0.
  EXPECT_EQ(zub_SolTyp2EntTyp(108, 11), 0);
  EXPECT_EQ(zub_SolTyp2EntTyp(101, 1), 0);
  EXPECT_EQ(zub_SolTyp2EntTyp(103, 0), 0);
  // Node counts: p = d + 1; checked against the closed forms by hand.
  const struct { int solTyp, deg, nodes; } counts[] = {
      {106, 2, 14}, {107, 3, 40}, {100, 1, 0}, {102, 0, 1}, {110, 10, 66},
      {111, 3, 16}, {112, 4, 35}, {113, 5, 91}, {115, 6, 343}, {129, 2, 27},
  };
  // For p = d + 1, a degree 10 triangle has 11 * 12 / 2 = 66 nodes, a degree 3 prism 10 * 4 = 40
  // and a degree 6 hexahedron 7 * 7 * 7 = 343. Degree 0 counts as one node, and the unknown code
  // 100 as none.
  for (auto c : counts) EXPECT_EQ(zub_SolTyp2NbrNod(c.solTyp, c.deg), c.nodes) << c.solTyp << " " << c.deg;
}

TEST(TypeCodes, ComponentsPerNodeAndNames) {
  // The arguments are dimension, kind and nodes. Kind 3 has 3 components in 2-D and 6 in 3-D, so
  // four nodes take 12 and 24 values. Kind 5 is unknown and gives 0.
  EXPECT_EQ(zub_GetSolSize(2, 3, 4), 12);
  EXPECT_EQ(zub_GetSolSize(3, 3, 4), 24);
  EXPECT_EQ(zub_GetSolSize(3, 5, 4), 0);
  // A vector in dimension 7 gets three components, so a dimension that is neither 2 nor 3 is
  // counted here like 3.
  EXPECT_EQ(zub_GetSolSize(7, 2, 1), 3);
  EXPECT_EQ(zub_FieldTyp2Siz(2, 4), 4);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_FieldTyp2Siz(3, 9), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: the following solution type is unknown   9 \n");
  EXPECT_STREQ(zub_GetTypeString(14), " Q2 Quadrilateral ");
  // Names are padded with blanks to a fixed width of 18, so trimming one would change the layout
  // of printed columns.
  EXPECT_EQ(strlen(zub_GetTypeString(14)), 18u);
  EXPECT_STREQ(zub_GetTypeString(0), " Any       type   ");
  EXPECT_STREQ(zub_GetTypeString(40), " Reference        ");
  // Code 41 has a node count but no name, and -1 must be caught before any table lookup.
  for (int typ : {4, 6, 41, 130, -1}) EXPECT_STREQ(zub_GetTypeString(typ), "unknown type");
  EXPECT_EQ(zub_GetQ4HexahedronType(), 30);
  EXPECT_EQ(zub_GetP2PyramidType(), 17);
  EXPECT_EQ(zub_GetNumberOfTypes(), 40);
}

TEST(TypeCodes, SolutionsAtVertices) {
  zub_object *obj = nullptr;
  zub_NewInterface(&obj);
  ZubInt_Status status{};
  EXPECT_EQ(zub_IsSolAtVertices(obj, &status), 0);
  // An empty record is enough, as the answer depends on the pointer being set and not on any
  // values.
  obj->verSol = zub_allocsol();
  EXPECT_EQ(zub_IsSolAtVertices(obj, &status), 1);
  // A null status gives 2 even though the object is valid and has a solution, so a caller must not
  // read every nonzero result as yes.
  EXPECT_EQ(zub_IsSolAtVertices(obj, nullptr), 2);
  EXPECT_EQ(zub_IsSolAtVertices(nullptr, &status), 2);
  EXPECT_STREQ(status.msg, "NULL (ZubObject) parameter on input\n");
  zub_FreeInterface(&obj);
}

}  // namespace
