// Appending one mesh object to another: counts, shifted node numbers, references, fields
// matched by position and left out when they cannot cover the result, and failures that leave
// the receiving object as it was.
#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "meshlib/append_internal.h"
#include "tests/common/polygon_mesh.h"
#include "tests/meshlib/edit_fixture.h"

namespace {

// n vertices on the x axis at x = first, first + 1, ...
std::vector<std::vector<double>> line(int n, double first) {
  std::vector<std::vector<double>> p;
  for (int i = 0; i < n; i++) p.push_back({first + i, 0, 0});
  return p;
}

std::vector<int> triangle(const zub_object *o, int e) {
  return {o->triIdx[3 * e], o->triIdx[3 * e + 1], o->triIdx[3 * e + 2]};
}

TEST(EditAppend, NothingToAppendLeavesReceiverUnchanged) {
  EditMesh a, b;
  a.vertices(line(3, 0));
  a.triangles({{1, 2, 3}}, {4});
  b.triangles({{1, 2, 3}}, {7});  // elements but no vertex of its own
  EXPECT_EQ(2, zub_AddZubObjectToZubObject(a.obj, nullptr, 0));
  EXPECT_EQ(2, zub_AddZubObjectToZubObject(a.obj, nullptr, 1));
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
  EXPECT_EQ(3, a.obj->nbrVer);
  EXPECT_EQ(1, a.obj->nbrTri);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), triangle(a.obj, 1));
}

TEST(EditAppend, OwnVerticesFollowAndNodeNumbersMovePastThem) {
  EditMesh a, b;
  a.vertices(line(10, 0));
  a.triangles({{1, 2, 3}, {4, 5, 6}}, {1, 2});
  a.edges({{1, 2}}, {3});
  b.vertices(line(4, 100));
  b.triangles({{1, 2, 3}}, {7});
  b.quads({{1, 2, 3, 4}}, {8});
  b.edges({{3, 4}, {4, 1}}, {9, 9});
  b.obj->nbrCor = 1;
  b.obj->corIdx = EditMesh::rows({{2}}, 1);
  b.obj->corRef = EditMesh::refs({5});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));

  const zub_object *o = a.obj;
  ASSERT_EQ(14, o->nbrVer);
  for (int i = 1; i <= 4; i++) {
    EXPECT_EQ(100.0 + i - 1, o->verCrd[3 * (10 + i)]) << i;
    EXPECT_EQ(100 + i, o->verRef[10 + i]) << i;  // B's references, not renumbered
  }
  EXPECT_EQ(1.0, o->verCrd[3 * 2]);  // A's own vertices stay
  ASSERT_EQ(3, o->nbrTri);
  EXPECT_EQ(3, o->maxTri);
  EXPECT_EQ((std::vector<int>{4, 5, 6}), triangle(o, 2));
  EXPECT_EQ((std::vector<int>{11, 12, 13}), triangle(o, 3));
  EXPECT_EQ(7, o->triRef[3]);
  ASSERT_EQ(1, o->nbrQua);
  EXPECT_EQ(11, o->quaIdx[4]);
  EXPECT_EQ(14, o->quaIdx[7]);
  EXPECT_EQ(8, o->quaRef[1]);
  ASSERT_EQ(3, o->nbrEdg);
  EXPECT_EQ(13, o->edgIdx[4]);
  EXPECT_EQ(11, o->edgIdx[7]);
  EXPECT_EQ(9, o->edgRef[3]);
  ASSERT_EQ(1, o->nbrCor);
  EXPECT_EQ(12, o->corIdx[1]);
  EXPECT_EQ(5, o->corRef[1]);
  // B is only read.
  EXPECT_EQ(4, b.obj->nbrVer);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), triangle(b.obj, 1));

  // A second append of the same object shifts by the vertex count after the first.
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
  EXPECT_EQ(18, o->nbrVer);
  ASSERT_EQ(4, o->nbrTri);
  EXPECT_EQ((std::vector<int>{15, 16, 17}), triangle(o, 4));
  EXPECT_EQ(16, o->corIdx[2]);
}

TEST(EditAppend, SharedVerticesKeepNodeNumbers) {
  EditMesh a, b;
  a.vertices(line(3, 0));
  b.triangles({{1, 2, 3}}, {7});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 1));
  EXPECT_EQ(3, a.obj->nbrVer);
  ASSERT_EQ(1, a.obj->nbrTri);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), triangle(a.obj, 1));
  EXPECT_EQ(7, a.obj->triRef[1]);
}

TEST(EditAppend, EmptyReceiverBecomesCopyWithItsFields) {
  EditMesh a, b;
  b.vertices(line(3, 5));
  b.triangles({{3, 2, 1}}, {6});
  strcpy(EditMesh::field(&b.obj->verSol, 1, 1, 1, {1, 2, 3})->name, "height");
  EditMesh::field(&b.obj->triSol, 2, 1, 3, {4, 5, 6});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
  ASSERT_EQ(3, a.obj->nbrVer);
  EXPECT_EQ(7.0, a.obj->verCrd[9]);
  EXPECT_EQ((std::vector<int>{3, 2, 1}), triangle(a.obj, 1));
  const zub_solution *s = a.obj->verSol;
  ASSERT_NE(nullptr, s);
  EXPECT_STREQ("height", s->name);
  EXPECT_EQ(3, s->nbrEnt);
  for (int v = 1; v <= 3; v++) EXPECT_EQ(v, s->sol[v]) << v;
  s = a.obj->triSol;
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, s->nbrEnt);
  EXPECT_EQ(2, s->kind);
  for (int c = 0; c < 3; c++) EXPECT_EQ(4.0 + c, s->sol[3 + c]) << c;
  EXPECT_NE(b.obj->triSol, a.obj->triSol);  // a copy: B keeps its own
}

TEST(EditAppend, HighOrderKindGrowsByItsOwnRowWidth) {
  EditMesh a, b;
  a.vertices(line(2, 0));
  b.vertices(line(64, 0));
  std::vector<int> row;
  for (int j = 1; j <= 64; j++) row.push_back(65 - j);
  b.obj->nbrQ3Hex = b.obj->maxQ3Hex = 2;
  b.obj->q3HexIdx = EditMesh::rows({row, row}, 64);
  b.obj->q3HexRef = EditMesh::refs({4, 5});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
  ASSERT_EQ(2, a.obj->nbrQ3Hex);
  EXPECT_EQ(2, a.obj->maxQ3Hex);
  for (int e = 1; e <= 2; e++)
    for (int j = 0; j < 64; j++) EXPECT_EQ(2 + 64 - j, a.obj->q3HexIdx[64 * e + j]) << e << " " << j;
  EXPECT_EQ(5, a.obj->q3HexRef[2]);
  EXPECT_EQ(nullptr, a.obj->triIdx);
  EXPECT_EQ(nullptr, a.obj->corIdx);
  EXPECT_EQ(nullptr, a.obj->q4HexIdx);
  EXPECT_EQ(0, a.obj->nbrHex + a.obj->nbrQ2Hex + a.obj->nbrQ4Hex + a.obj->nbrCor + a.obj->nbrEdg);
}

TEST(EditAppend, VertexFieldsMatchedByPosition) {
  EditMesh a, b;
  a.vertices(line(2, 0));
  b.vertices(line(3, 10));
  zub_solution *a1 = EditMesh::field(&a.obj->verSol, 1, 1, 1, {1, 2});
  strcpy(a1->name, "pressure");
  a1->ite = 4;
  zub_solution *a2 = EditMesh::field(&a.obj->verSol, 2, 1, 3, {1, 2, 3, 4, 5, 6});
  strcpy(a2->name, "velocity");
  EditMesh::field(&b.obj->verSol, 1, 1, 1, {10, 20, 30})->ite = 9;
  EditMesh::field(&b.obj->verSol, 2, 1, 3, {7, 8, 9, 10, 11, 12, 13, 14, 15});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));

  const zub_solution *s = a.obj->verSol;
  ASSERT_NE(nullptr, s);
  EXPECT_STREQ("pressure", s->name);
  EXPECT_EQ(5, s->nbrEnt);
  EXPECT_EQ(9, s->ite);  // iteration of B's field at the same position
  const double p[5] = {1, 2, 10, 20, 30};
  for (int v = 1; v <= 5; v++) EXPECT_EQ(p[v - 1], s->sol[v]) << v;
  s = s->next;
  ASSERT_NE(nullptr, s);
  EXPECT_STREQ("velocity", s->name);
  EXPECT_EQ(2, s->kind);
  for (int i = 0; i < 15; i++) EXPECT_EQ(i + 1.0, s->sol[3 + i]) << i;
  EXPECT_EQ(nullptr, s->next);
}

// Element fields follow their elements as the vertex fields follow the vertices: A's values,
// then B's for the elements B adds; a kind A has no element of takes B's fields whole; a kind B
// adds nothing to keeps A's fields as they were.
TEST(EditAppend, ElementFieldsFollowTheirElements) {
  EditMesh a, b;
  a.vertices(line(4, 0));
  b.vertices(line(8, 10));
  a.obj->nbrTet = a.obj->maxTet = 1;
  a.obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}}, 4);
  a.obj->tetRef = EditMesh::refs({1});
  a.triangles({{1, 2, 3}, {2, 3, 4}}, {1, 1});
  EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.5});
  zub_solution *ho = EditMesh::field(&a.obj->tetSol, 1, 4, 1, {1, 2, 3, 4});  // degree 1, one value a node
  ho->deg = 1;
  EditMesh::field(&a.obj->triSol, 1, 1, 1, {8, 9});
  b.obj->nbrTet = b.obj->maxTet = 2;
  b.obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}, {5, 6, 7, 8}}, 4);
  b.obj->tetRef = EditMesh::refs({2, 2});
  b.obj->nbrHex = b.obj->maxHex = 1;
  b.obj->hexIdx = EditMesh::rows({{1, 2, 3, 4, 5, 6, 7, 8}}, 8);
  b.obj->hexRef = EditMesh::refs({3});
  EditMesh::field(&b.obj->tetSol, 1, 1, 1, {0.25, 0.75});
  EditMesh::field(&b.obj->tetSol, 1, 4, 1, {5, 6, 7, 8, 9, 10, 11, 12})->deg = 1;
  EditMesh::field(&b.obj->hexSol, 2, 1, 3, {1, 0, -1});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));

  ASSERT_EQ(3, a.obj->nbrTet);
  EXPECT_EQ((std::vector<int>{9, 10, 11, 12}), std::vector<int>(a.obj->tetIdx + 12, a.obj->tetIdx + 16));
  const zub_solution *s = a.obj->tetSol;
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(3, s->nbrEnt);
  EXPECT_EQ((std::vector<double>{0.5, 0.25, 0.75}), std::vector<double>(s->sol + 1, s->sol + 4));
  s = s->next;
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, s->deg);
  EXPECT_EQ(4, s->nbrNod);
  EXPECT_EQ(3, s->nbrEnt);
  for (int k = 0; k < 12; k++) EXPECT_EQ(k + 1.0, s->sol[4 + k]) << k;
  EXPECT_EQ(nullptr, s->next);
  s = a.obj->hexSol;
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, s->nbrEnt);
  EXPECT_EQ((std::vector<double>{1, 0, -1}), std::vector<double>(s->sol + 3, s->sol + 6));
  s = a.obj->triSol;  // B adds no triangle
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(2, s->nbrEnt);
  EXPECT_EQ(9.0, s->sol[2]);
}

// A 2-D mesh appended to a 3-D one, and the reverse, gives a 3-D mesh; the 2-D mesh's vertices
// lie at z = 0 and its vectors in that plane.
TEST(EditAppend, TheLargerDimensionWinsAndPlanarVectorsGetZeroZ) {
  for (bool planarFirst : {true, false}) {
    SCOPED_TRACE(planarFirst);
    EditMesh flat, solid;
    flat.obj->dim = 2;
    flat.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    flat.triangles({{1, 2, 3}}, {1});
    zub_solution *v2 = EditMesh::field(&flat.obj->verSol, 2, 1, 2, {1, 2, 3, 4, 5, 6});
    v2->dim = 2;
    EditMesh::field(&flat.obj->triSol, 1, 1, 1, {7})->dim = 2;
    solid.vertices({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 2}});
    solid.obj->nbrTet = solid.obj->maxTet = 1;
    solid.obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}}, 4);
    solid.obj->tetRef = EditMesh::refs({1});
    EditMesh::field(&solid.obj->verSol, 2, 1, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
    EditMesh &a = planarFirst ? flat : solid;
    EditMesh &b = planarFirst ? solid : flat;
    EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
    EXPECT_EQ(3, a.obj->dim);
    ASSERT_EQ(7, a.obj->nbrVer);
    const int flatFirst = planarFirst ? 1 : 5;  // first vertex of the planar mesh in the result
    for (int v = 0; v < 3; v++) EXPECT_EQ(0.0, a.obj->verCrd[3 * (flatFirst + v) + 2]) << v;
    EXPECT_EQ(2.0, a.obj->verCrd[3 * (planarFirst ? 7 : 4) + 2]);
    const zub_solution *s = a.obj->verSol;
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(3, s->dim);
    for (int v = 0; v < 3; v++) {
      const double *vec = &s->sol[3 * (flatFirst + v)];
      EXPECT_EQ((std::vector<double>{2.0 * v + 1, 2.0 * v + 2, 0}), std::vector<double>(vec, vec + 3)) << v;
    }
    EXPECT_EQ(7.0, a.obj->triSol->sol[1]);
  }
}

// A field that would lack values somewhere is left out and named in one line; the mesh and the
// fields that cover it are appended all the same.
TEST(EditAppend, FieldsThatCannotCoverTheResultAreLeftOutAndNamed) {
  // Each case starts from A and B of three vertices in 2-D, A with a scalar vertex field; with
  // `tetrahedra` both get a tetrahedron and B the same vertex field, so only what `fill` adds
  // stands in the way.
  struct Case {
    const char *label;
    bool tetrahedra;
    std::function<void(EditMesh &, EditMesh &)> fill;
    const char *line;
    int vertexFields, tetrahedronFields;  // left in A
  };
  const Case cases[] = {
      {"vertex field missing in B", false, [](EditMesh &, EditMesh &) {},
       "  Fields left out: SolAtVertices field 1 (none in the appended mesh)\n", 0, 0},
      {"vertex field only in B", false,
       [](EditMesh &a, EditMesh &b) {
         zub_freesol(a.obj->verSol);
         a.obj->verSol = nullptr;
         strcpy(EditMesh::field(&b.obj->verSol, 1, 1, 1, {7, 8, 9})->name, "pressure");
       },
       "  Fields left out: SolAtVertices field 1 \"pressure\" of the appended mesh (none in the receiving mesh)\n",
       0, 0},
      {"vertex fields of two kinds", false,
       [](EditMesh &, EditMesh &b) { EditMesh::field(&b.obj->verSol, 2, 1, 3, {7, 8, 9, 7, 8, 9, 7, 8, 9}); },
       "  Fields left out: SolAtVertices field 1 (its kind, degree or node count differs in the appended mesh)\n", 0,
       0},
      {"element field missing in B", true,
       [](EditMesh &a, EditMesh &) { EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.5}); },
       "  Fields left out: SolAtTetrahedra field 1 (none in the appended mesh)\n", 1, 0},
      {"element fields of two keywords, the first of each matched", true,
       [](EditMesh &a, EditMesh &b) {
         EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.5});
         EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.25});
         EditMesh::field(&b.obj->tetSol, 1, 4, 1, {1, 2, 3, 4})->deg = 1;
         EditMesh::field(&b.obj->tetSol, 1, 1, 1, {0.75});
       },
       "  Fields left out: SolAtTetrahedra field 2 (none in the appended mesh), HOSolAtTetrahedraP1 field 1 of the "
       "appended mesh (none in the receiving mesh)\n",
       1, 1},
      {"element fields of one keyword and two kinds", true,
       [](EditMesh &a, EditMesh &b) {
         EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.5});
         EditMesh::field(&b.obj->tetSol, 2, 1, 3, {1, 2, 3});
       },
       "  Fields left out: SolAtTetrahedra field 1 (its kind, degree or node count differs in the appended mesh)\n",
       1, 0},
      {"element field shorter than its elements", true,
       [](EditMesh &a, EditMesh &b) {
         b.obj->nbrTet = 2;
         free(b.obj->tetIdx);
         b.obj->tetIdx = EditMesh::rows({{1, 2, 3, 1}, {1, 2, 3, 1}}, 4);
         free(b.obj->tetRef);
         b.obj->tetRef = EditMesh::refs({1, 1});
         EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.5});
         EditMesh::field(&b.obj->tetSol, 1, 1, 1, {0.5});
       },
       "  Fields left out: SolAtTetrahedra field 1 (values for 1 of the 2 elements in the appended mesh)\n", 1, 0},
      {"matrix of a 2-D mesh in a 3-D result", false,
       [](EditMesh &a, EditMesh &b) {
         EditMesh::field(&a.obj->verSol, 3, 1, 3, std::vector<double>(9, 2.0));
         b.obj->dim = 3;
         EditMesh::field(&b.obj->verSol, 1, 1, 1, {7, 8, 9});
         EditMesh::field(&b.obj->verSol, 3, 1, 6, std::vector<double>(18, 1.0));
       },
       "  Fields left out: SolAtVertices field 2 (the receiving mesh is 2-D and the result 3-D)\n", 1, 0},
      {"two lists, each with a field left out", true,
       [](EditMesh &a, EditMesh &b) {
         EditMesh::field(&a.obj->verSol, 2, 1, 2, std::vector<double>(6, 1.0));
         EditMesh::field(&b.obj->tetSol, 1, 1, 1, {0.5});
       },
       "  Fields left out: SolAtVertices field 2 (none in the appended mesh), SolAtTetrahedra field 1 of the "
       "appended mesh (none in the receiving mesh)\n",
       1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EditMesh a, b;
    a.obj->dim = b.obj->dim = 2;
    a.vertices(line(3, 0));
    b.vertices(line(3, 10));
    EditMesh::field(&a.obj->verSol, 1, 1, 1, {1, 2, 3});
    if (c.tetrahedra) {
      EditMesh::field(&b.obj->verSol, 1, 1, 1, {7, 8, 9});
      for (EditMesh *m : {&a, &b}) {
        m->obj->nbrTet = m->obj->maxTet = 1;
        m->obj->tetIdx = EditMesh::rows({{1, 2, 3, 1}}, 4);
        m->obj->tetRef = EditMesh::refs({1});
      }
    }
    c.fill(a, b);
    const int tets = a.obj->nbrTet + b.obj->nbrTet;
    const std::string out = captured([&] { EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0)); });
    EXPECT_EQ(c.line, out);
    EXPECT_EQ(6, a.obj->nbrVer);
    EXPECT_EQ(tets, a.obj->nbrTet);
    // What stays covers every entity of the result.
    int n = 0;
    for (const zub_solution *s = a.obj->verSol; s; s = s->next, n++) EXPECT_EQ(6, s->nbrEnt);
    EXPECT_EQ(c.vertexFields, n);
    n = 0;
    for (const zub_solution *s = a.obj->tetSol; s; s = s->next, n++) EXPECT_EQ(tets, s->nbrEnt);
    EXPECT_EQ(c.tetrahedronFields, n);
  }
}

// Fields are matched within their keyword: A's high-order field, after a plain one B lacks,
// goes on with B's high-order field.
TEST(EditAppend, FieldsAreMatchedWithinTheirKeyword) {
  EditMesh a, b;
  a.vertices(line(4, 0));
  b.vertices(line(4, 10));
  for (EditMesh *m : {&a, &b}) {
    m->obj->nbrTet = m->obj->maxTet = 1;
    m->obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}}, 4);
    m->obj->tetRef = EditMesh::refs({1});
  }
  EditMesh::field(&a.obj->tetSol, 1, 1, 1, {0.5});
  EditMesh::field(&a.obj->tetSol, 1, 4, 1, {1, 2, 3, 4})->deg = 1;
  EditMesh::field(&b.obj->tetSol, 1, 4, 1, {5, 6, 7, 8})->deg = 1;
  char left[256];
  EXPECT_EQ(0, zub_AppendObject(a.obj, b.obj, 0, "a.mesh", "b.mesh", left, sizeof left));
  EXPECT_STREQ("SolAtTetrahedra field 1 (none in b.mesh)", left);
  const zub_solution *s = a.obj->tetSol;
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(1, s->deg);
  EXPECT_EQ(2, s->nbrEnt);
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}), std::vector<double>(s->sol + 4, s->sol + 12));
  EXPECT_EQ(nullptr, s->next);
}

// Everything of A that an append can change, as text: a failed append must leave it the same.
std::string describe(const zub_object *o) {
  std::string d = "dim " + std::to_string(o->dim) + " vertices " + std::to_string(o->nbrVer) + ":";
  for (int v = 1; v <= o->nbrVer; v++) {
    for (int c = 0; c < 3; c++) d += " " + std::to_string(o->verCrd ? o->verCrd[3 * v + c] : -1.0);
    d += " r" + std::to_string(o->verRef ? o->verRef[v] : -1);
  }
  const struct {
    const char *name;
    int zub_object::*nbr;
    int *zub_object::*idx;
    int *zub_object::*ref;
    int nodes;
    zub_solution *zub_object::*sol;
  } kinds[] = {{"tri", &zub_object::nbrTri, &zub_object::triIdx, &zub_object::triRef, 3, &zub_object::triSol},
               {"tet", &zub_object::nbrTet, &zub_object::tetIdx, &zub_object::tetRef, 4, &zub_object::tetSol},
               {"edg", &zub_object::nbrEdg, &zub_object::edgIdx, &zub_object::edgRef, 2, &zub_object::edgSol}};
  auto fields = [&d](const char *name, const zub_solution *s) {
    for (; s; s = s->next) {
      d += std::string("\n") + name + " field kind " + std::to_string(s->kind) + " dim " + std::to_string(s->dim) +
           " ent " + std::to_string(s->nbrEnt) + " nod " + std::to_string(s->nbrNod) + ":";
      const int w = zub_FieldTyp2Siz(s->dim, s->kind);
      for (int i = s->nbrNod * w; i < (s->nbrEnt + 1) * s->nbrNod * w; i++) d += " " + std::to_string(s->sol[i]);
    }
  };
  fields("vertex", o->verSol);
  for (const auto &k : kinds) {
    d += std::string("\n") + k.name + " " + std::to_string(o->*k.nbr) + ":";
    for (int e = 1; e <= o->*k.nbr; e++) {
      for (int j = 0; j < k.nodes; j++) d += " " + std::to_string((o->*k.idx)[k.nodes * e + j]);
      d += " r" + std::to_string((o->*k.ref)[e]);
    }
    fields(k.name, o->*k.sol);
  }
  return d;
}

// An allocation that fails at any point of the append leaves A as it was: not 3-D with fields
// 2-D wide, not with some kinds appended. The seam fails the k-th allocation of the call, for
// every k until the append needs fewer; then the append is whole.
TEST(EditAppend, FailedAllocationAnywhereLeavesTheReceiverAsItWas) {
  EditMesh a, b;
  a.obj->dim = 2;
  a.vertices(line(3, 0));
  a.triangles({{1, 2, 3}}, {1});
  EditMesh::field(&a.obj->verSol, 2, 1, 2, {1, 0, 0, 1, 1, 1})->dim = 2;
  EditMesh::field(&a.obj->triSol, 1, 1, 1, {4})->dim = 2;
  b.vertices(line(4, 10));
  b.triangles({{1, 2, 3}}, {2});
  b.edges({{1, 2}}, {3});
  b.obj->nbrTet = b.obj->maxTet = 1;
  b.obj->tetIdx = EditMesh::rows({{1, 2, 3, 4}}, 4);
  b.obj->tetRef = EditMesh::refs({5});
  EditMesh::field(&b.obj->verSol, 2, 1, 3, std::vector<double>(12, 2.0));
  EditMesh::field(&b.obj->triSol, 1, 1, 1, {6});
  EditMesh::field(&b.obj->tetSol, 1, 1, 1, {7});
  const std::string before = describe(a.obj);
  int failed = 0;
  for (int k = 1;; k++) {
    zubAppendFailingAllocation = k;
    int rc = -1;
    const std::string out = captured([&] { rc = zub_AppendObject(a.obj, b.obj, 0, nullptr, nullptr, nullptr, 0); });
    zubAppendFailingAllocation = 0;
    if (rc == 0) break;
    SCOPED_TRACE(k);
    failed++;
    EXPECT_EQ(2, rc);
    EXPECT_EQ(before, describe(a.obj));
    ASSERT_LT(k, 100) << "the append never succeeds";
  }
  // Fields of the vertices, triangles and tetrahedra, the vertex arrays, the arrays of the
  // triangles, edges and tetrahedra.
  EXPECT_EQ(failed, 3 + 2 + 6);
  EXPECT_EQ(3, a.obj->dim);
  EXPECT_EQ(7, a.obj->nbrVer);
  EXPECT_EQ(2, a.obj->nbrTri);
  EXPECT_EQ(1, a.obj->nbrEdg);
  EXPECT_EQ(1, a.obj->nbrTet);
  EXPECT_EQ((std::vector<double>{1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 2, 2}),
            std::vector<double>(a.obj->verSol->sol + 3, a.obj->verSol->sol + 15));
}

// A count that cannot be grown to (its sum with A's count leaves the int range) fails with the
// line of its kind, before A changes.
TEST(EditAppend, UngrowableCountFailsWithKindLine) {
  struct Case {
    int zub_object::*count;
    const char *line;
  } cases[] = {
      {&zub_object::nbrQua, "Allocation failed for quadrilateral-arrays, size 32768 Mb\n"},
      {&zub_object::nbrCor, "Allocation failed for corners-arrays, size 8192 Mb\n"},
      {&zub_object::nbrQ4Hex, "Allocation failed for hex-arrays, size 1.024e+06 Mb\n"},
  };
  for (const Case &c : cases) {
    EditMesh a, b;
    a.vertices(line(3, 0));
    a.triangles({{1, 2, 3}}, {1});
    a.edges({{1, 2}}, {1});
    a.quads({{1, 2, 3, 1}}, {1});
    a.obj->nbrCor = 1;
    a.obj->corIdx = EditMesh::rows({{1}}, 1);
    a.obj->corRef = EditMesh::refs({1});
    a.obj->nbrQ4Hex = 1;
    a.obj->q4HexIdx = (int *)calloc(250, sizeof(int));
    a.obj->q4HexRef = (int *)calloc(2, sizeof(int));
    b.vertices(line(3, 0));
    b.triangles({{1, 2, 3}}, {2});
    b.edges({{2, 3}}, {2});
    // The huge count is never read: growth fails first. A placeholder array stands behind it.
    b.obj->*c.count = INT_MAX;
    int *&idx = c.count == &zub_object::nbrQua ? b.obj->quaIdx
                : c.count == &zub_object::nbrCor ? b.obj->corIdx
                                                 : b.obj->q4HexIdx;
    idx = (int *)calloc(1, sizeof(int));
    const std::string before = describe(a.obj);
    std::string out = captured([&] { EXPECT_EQ(2, zub_AddZubObjectToZubObject(a.obj, b.obj, 0)); });
    EXPECT_EQ(c.line, out);
    EXPECT_EQ(before, describe(a.obj));
    EXPECT_EQ(1, a.obj->*c.count);
    b.obj->*c.count = 0;
  }
}

// A polygon mesh read from its text form into an object of the test.
struct PolygonObject {
  EditMesh m;
  explicit PolygonObject(const polytest::PolyMesh &p) {
    meshio_test::TempDir dir;
    polytest::writeFiles(dir.file("p"), p, 2, false);
    ZubInt_Status st{};
    EXPECT_EQ(0, zub_OpenMesh(m.obj, dir.file("p.mesh").c_str(), &st)) << st.msg;
    EXPECT_EQ(0, zub_OpenSolution(m.obj, dir.file("p.sol").c_str(), &st)) << st.msg;
  }
};

// The polygons, the polyhedra, the lists beside the elements and the fields of the polygons of
// the appended mesh come after the receiver's, numbered past its vertices, edges, normals,
// tangents and inner polygons; also when the receiver has no polygon or list of its own.
TEST(EditAppend, PolygonsAndTheListsBesideTheElementsFollowTheReceiversOwn) {
  const polytest::PolyMesh cubes = polytest::twoCubes();
  polytest::PolyMesh bare = cubes;  // the vertices and their field only
  bare.corners.clear();
  bare.requiredVertices.clear();
  bare.edges.clear();
  bare.edgeRefs.clear();
  bare.ridges.clear();
  bare.requiredEdges.clear();
  bare.normals.clear();
  bare.normalLinks.clear();
  bare.tangents.clear();
  bare.tangentLinks.clear();
  bare.boundary = bare.inner = bare.polyhedra = {};
  bare.boundaryScalar.clear();
  bare.boundaryVector.clear();
  bare.polyhedronField.clear();
  const struct {
    const char *label;
    polytest::PolyMesh a, b;
  } cases[] = {{"both", cubes, cubes}, {"receiver bare", bare, cubes}, {"appended bare", cubes, bare}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    PolygonObject a(c.a), b(c.b);
    char left[512];
    ASSERT_EQ(0, zub_AppendObject(a.m.obj, b.m.obj, 0, "a.mesh", "b.mesh", left, sizeof left));
    // A side without polygons adds none, and so no value to their fields: the other side's
    // cover them all.
    const polytest::PolyMesh expected = polytest::appended(c.a, c.b);
    EXPECT_EQ(polytest::describe(expected), polytest::describe(polytest::fromObject(a.m.obj)));
    EXPECT_STREQ("", left);
    EXPECT_EQ(a.m.obj->polStr ? a.m.obj->polStr->NmbBndHdr : 0, (int)expected.boundary.items.size());
  }
}

// A polygon field that one side lacks is left out, never written short; why the side lacks it
// is the caller's word when it gives one.
TEST(EditAppend, PolygonFieldsOneSideLacksAreLeftOutWithTheCallersReason) {
  polytest::PolyMesh cubes = polytest::twoCubes(), without = cubes;
  without.boundaryScalar.clear();
  without.boundaryVector.clear();
  without.vertexField.clear();
  PolygonObject a(cubes), b(without);
  char left[512];
  ASSERT_EQ(0, zub_AppendObject(a.m.obj, b.m.obj, 0, "a.mesh", "b.mesh", left, sizeof left, nullptr,
                                "the field file of b.mesh cannot be read: why"));
  EXPECT_STREQ("SolAtVertices field 1 (the field file of b.mesh cannot be read: why), "
               "SolAtBoundaryPolygons field 1 (the field file of b.mesh cannot be read: why), "
               "SolAtBoundaryPolygons field 2 (the field file of b.mesh cannot be read: why)",
               left);
  EXPECT_EQ(nullptr, a.m.obj->verSol);
  EXPECT_EQ(nullptr, a.m.obj->bndPolSol);
  ASSERT_NE(nullptr, a.m.obj->polyhSol);
  EXPECT_EQ(4, a.m.obj->polyhSol->nbrEnt);
}

// Everything the append of a polygon mesh makes is made before the receiver changes: a failure
// of any allocation leaves it as it was.
TEST(EditAppend, PolygonMeshFailingAtAnyAllocationStaysAsItWas) {
  const polytest::PolyMesh cubes = polytest::twoCubes();
  PolygonObject a(cubes), b(cubes);
  const std::string before = polytest::describe(polytest::fromObject(a.m.obj));
  int k = 1;
  for (;; k++) {
    zubAppendFailingAllocation = k;
    int rc = -1;
    captured([&] { rc = zub_AppendObject(a.m.obj, b.m.obj, 0, nullptr, nullptr, nullptr, 0); });
    zubAppendFailingAllocation = 0;
    if (rc == 0) break;
    SCOPED_TRACE(k);
    EXPECT_EQ(2, rc);
    EXPECT_EQ(before, polytest::describe(polytest::fromObject(a.m.obj)));
    ASSERT_LT(k, 200) << "the append never succeeds";
  }
  EXPECT_GT(k, 12);  // the fields, the vertices, the lists and the polygon parts each allocate
  EXPECT_EQ(polytest::describe(polytest::appended(cubes, cubes)), polytest::describe(polytest::fromObject(a.m.obj)));
}

}  // namespace
