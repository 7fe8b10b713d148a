// Appending one mesh object to another: counts, shifted node numbers, references and vertex
// fields matched by position.
#include <climits>
#include <cstring>
#include <string>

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

TEST(EditAppend, EmptyReceiverBecomesCopyWithoutFields) {
  EditMesh a, b;
  b.vertices(line(3, 5));
  b.triangles({{3, 2, 1}}, {6});
  EditMesh::field(&b.obj->verSol, 1, 1, 1, {1, 2, 3});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
  ASSERT_EQ(3, a.obj->nbrVer);
  EXPECT_EQ(7.0, a.obj->verCrd[9]);
  EXPECT_EQ((std::vector<int>{3, 2, 1}), triangle(a.obj, 1));
  EXPECT_EQ(nullptr, a.obj->verSol);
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
  EditMesh::field(&b.obj->verSol, 1, 1, 1, {-1, -1, -1});  // a third field A lacks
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

TEST(EditAppend, FieldsBMissesOrMismatchesReadZero) {
  EditMesh a, b;
  a.vertices(line(2, 0));
  b.vertices(line(1, 10));
  EditMesh::field(&a.obj->verSol, 1, 1, 1, {1, 2})->ite = 3;
  EditMesh::field(&a.obj->verSol, 1, 1, 1, {5, 6});
  EditMesh::field(&b.obj->verSol, 2, 1, 3, {7, 8, 9});  // a vector against A's scalar
  std::string out = captured([&] { EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0)); });
  EXPECT_NE(std::string::npos, out.find("vertex solution 1 of the appended mesh does not match"));
  const zub_solution *s = a.obj->verSol;
  EXPECT_EQ(3, s->ite);
  EXPECT_EQ(2.0, s->sol[2]);
  EXPECT_EQ(0.0, s->sol[3]);
  EXPECT_EQ(6.0, s->next->sol[2]);
  EXPECT_EQ(0.0, s->next->sol[3]);

  // B with one field against A's three: the list query reports the position it cannot reach
  // when B's list ends two or more records before it.
  EditMesh c, d;
  c.vertices(line(1, 0));
  d.vertices(line(1, 10));
  for (double x : {1.0, 2.0, 3.0}) EditMesh::field(&c.obj->verSol, 1, 1, 1, {x});
  EditMesh::field(&d.obj->verSol, 1, 1, 1, {9});
  out = captured([&] { EXPECT_EQ(0, zub_AddZubObjectToZubObject(c.obj, d.obj, 0)); });
  EXPECT_EQ(" warning : unsucessfully attempting to access to solution 3\n", out);
  const double want[3][2] = {{1, 9}, {2, 0}, {3, 0}};
  s = c.obj->verSol;
  for (int f = 0; f < 3; f++, s = s->next) {
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(want[f][0], s->sol[1]) << f;
    EXPECT_EQ(want[f][1], s->sol[2]) << f;
  }
}

TEST(EditAppend, SharedVerticesKeepFieldValuesAndElementFieldsKeepTheirRange) {
  EditMesh a, b;
  a.vertices(line(3, 0));
  a.triangles({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 1, 1, 1, 1});
  EditMesh::field(&a.obj->verSol, 1, 1, 1, {4, 5, 6});
  EditMesh::field(&a.obj->triSol, 1, 1, 1, {1, 2, 3, 4, 5});
  b.triangles({{3, 2, 1}, {3, 2, 1}, {3, 2, 1}}, {2, 2, 2});
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 1));
  EXPECT_EQ(8, a.obj->nbrTri);
  EXPECT_EQ(5, a.obj->triSol->nbrEnt);
  EXPECT_EQ(5.0, a.obj->triSol->sol[5]);
  ASSERT_EQ(3, a.obj->verSol->nbrEnt);
  for (int v = 1; v <= 3; v++) EXPECT_EQ(3.0 + v, a.obj->verSol->sol[v]);
}

TEST(EditAppend, SinglePrecisionReceiverKeepsItsCoordinates) {
  EditMesh a, b;
  a.obj->nbrVer = a.obj->maxVer = 2;
  a.obj->verCrdFlt = (float *)calloc(9, sizeof(float));
  a.obj->verCrdFlt[3] = 1.5f;
  a.obj->verCrdFlt[7] = 2.5f;
  b.vertices(line(1, 9));
  EXPECT_EQ(0, zub_AddZubObjectToZubObject(a.obj, b.obj, 0));
  ASSERT_NE(nullptr, a.obj->verCrd);
  EXPECT_EQ(1.5, a.obj->verCrd[3]);
  EXPECT_EQ(2.5, a.obj->verCrd[7]);
  EXPECT_EQ(9.0, a.obj->verCrd[9]);
  EXPECT_EQ(0, a.obj->verRef[1]);
  EXPECT_EQ(101, a.obj->verRef[3]);
}

// A count that cannot be grown to (its sum with A's count leaves the int range) fails before
// any array is touched: the kinds before it stay appended, its count and the later kinds don't.
TEST(EditAppend, FailedGrowthStopsWithKindLine) {
  struct Case {
    int zub_object::*count;
    const char *line;
    int trianglesAfter, edgesAfter;
  } cases[] = {
      {&zub_object::nbrQua, "Allocation failed for quadrilateral-arrays, size 32768 Mb\n", 2, 1},
      {&zub_object::nbrCor, "Allocation failed for corners-arrays, size 8192 Mb\n", 2, 1},
      {&zub_object::nbrQ4Hex, "Allocation failed for hex-arrays, size 1.024e+06 Mb\n", 2, 2},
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
    std::string out = captured([&] { EXPECT_EQ(2, zub_AddZubObjectToZubObject(a.obj, b.obj, 0)); });
    EXPECT_EQ(c.line, out);
    EXPECT_EQ(c.trianglesAfter, a.obj->nbrTri);
    EXPECT_EQ(c.edgesAfter, a.obj->nbrEdg);
    EXPECT_EQ(1, a.obj->*c.count);  // the failing kind keeps its former count
    EXPECT_EQ(6, a.obj->nbrVer);
    b.obj->*c.count = 0;
  }
}

}  // namespace
