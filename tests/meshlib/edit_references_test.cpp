// Single-entity references, reference editing by elements and by references, field scaling.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/meshlib/edit_fixture.h"

namespace {

// Fills the mesh with sixteen triangles on three vertices. Numbers count from 1, so t[15] is
// triangle 16: the references are 3 for triangles 1 to 10, 5 for 11 to 14 and 4 for 15 and 16.
// Triangle 16 alone is invalid, which lets the tests tell selection by reference from selection by
// number.
void fourteenTriangles(EditMesh &m) {
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  std::vector<std::vector<int>> t(16, {1, 2, 3});
  std::vector<int> r(10, 3);
  r.insert(r.end(), {5, 5, 5, 5, 4, 4});
  t[15] = {1, 2, 9};  // names a missing vertex, reference 4
  m.triangles(t, r);
}

TEST(EditReferences, OneRefAccessorsCheckKindAndRange) {
  EditMesh m;
  fourteenTriangles(m);
  EXPECT_EQ(0, zub_ModifyObjOneRef(m.obj, 5, 2, 42));
  EXPECT_EQ(42, zub_GetObjOneRef(m.obj, 5, 2));
  struct Case {
    int typ, i, result;
    const char *line;
  } cases[] = {
      {5, 0, 2, "zub_ModifyObjOneRef: Value 0 out of bound\n"},
      {5, 17, 2, "zub_ModifyObjOneRef: Value 17 out of bound\n"},
      {2, 1, 2, "zub_modifyObjRef: case not considered type = 2 \n"},
      {-1, 1, 2, ""},
  };
  // Valid numbers run from 1 to 16, so 0 and 17 sit just outside either end. Type 2 is refused
  // with a line, type -1 without one, and the result is 2 in each row.
  for (const Case &c : cases) {
    std::string out = captured([&] { EXPECT_EQ(c.result, zub_ModifyObjOneRef(m.obj, c.typ, c.i, 1)); });
    EXPECT_EQ(c.line, out);
  }
  EXPECT_EQ(2, zub_ModifyObjOneRef(nullptr, 5, 1, 1));
  EXPECT_EQ(2, zub_GetObjOneRef(nullptr, 5, 1));
  // Out of range is reported and refused instead of ending the program.
  std::string out = captured([&] { EXPECT_EQ(-1, zub_GetObjOneRef(m.obj, 5, 0)); });
  EXPECT_EQ("zub_GetObjOneRef: Type 5 Value 0 out of bound 16\n", out);
  out = captured([&] { EXPECT_EQ(-1, zub_GetObjOneRef(m.obj, 2, 1)); });
  EXPECT_EQ("zub_modifyObjRef: case not considered type = 2 \n", out);
}

TEST(EditReferences, ListedReferencesChangeValidElementsOnly) {
  EditMesh m;
  fourteenTriangles(m);
  const int listed[2] = {3, 5};
  std::string out = captured([&] { EXPECT_EQ(0, zub_ModifyObjIdsRefs(m.obj, 5, 2, listed, 7)); });
  // Ten triangles carry reference 3 and four carry 5, hence 14. Triangle 15 has reference 4, which
  // is not listed, and stays as it was.
  EXPECT_EQ(std::string("  Modify 14 elements of type ") + zub_GetTypeString(5) + " in reference 7", out);
  for (int e = 1; e <= 14; e++) EXPECT_EQ(7, m.obj->triRef[e]) << e;
  EXPECT_EQ(4, m.obj->triRef[15]);
  // The invalid element keeps its reference here...
  const int four[1] = {4};
  // Triangles 15 and 16 both carry reference 4, but 16 names vertex 9 in a mesh of three, so only
  // 15 becomes 8.
  out = captured([&] { zub_ModifyObjIdsRefs(m.obj, 5, 1, four, 8); });
  EXPECT_EQ(8, m.obj->triRef[15]);
  EXPECT_EQ(4, m.obj->triRef[16]);
  const int unused[1] = {99};
  out = captured([&] { EXPECT_EQ(0, zub_ModifyObjIdsRefs(m.obj, 5, 1, unused, 1)); });
  EXPECT_EQ("", out);
  // ...but not when named by number; numbers out of range are reported and skipped.
  const int ids[3] = {0, 16, 17};
  // The bad numbers 0 and 17 surround the good 16, so the call has to go on after the first
  // refusal and still return 0.
  out = captured([&] { EXPECT_EQ(0, zub_ModifyObjRefs(m.obj, 5, 3, ids, 9)); });
  EXPECT_EQ("zub_ModifyObjOneRef: Value 0 out of bound\nzub_ModifyObjOneRef: Value 17 out of bound\n", out);
  EXPECT_EQ(9, m.obj->triRef[16]);
  EXPECT_EQ(2, zub_ModifyObjRefs(m.obj, -1, 3, ids, 9));
  EXPECT_EQ(2, zub_ModifyObjIdsRefs(nullptr, 5, 1, unused, 1));
}

TEST(EditFieldScale, OperationsTransformEveryComponent) {
  struct Case {
    int op, dim;
    double value, factor, in, out;
    const char *line;
  } cases[] = {
      {0, 3, 0, 2, 5, 10, "  Scale solution at vertices 1 with value 2.000000 \n"},
      {1, 3, 1, 0, 5, 4, "  Subtract solution at vertices 1 with value 1.000000 \n"},
      {2, 3, 1, 2, 5, 8, "  Subtract and scale solution at vertices 1 with values 1.000000 and 2.000000\n"},
      {0, 2, 0, 0, 5, 0, "  Scale solution at vertices 1 with value 0.000000 \n"},
  };
  // The subtraction comes before the scaling: 5 with value 1 and factor 2 gives (5 - 1) * 2 = 8,
  // not 5 * 2 - 1 = 9.
  for (const Case &c : cases) {
    EditMesh m;
    m.obj->dim = c.dim;
    m.vertices({{0, 0, 0}, {1, 0, 0}});
    int w = c.dim;
    zub_solution *vec = EditMesh::field(&m.obj->verSol, 2, 1, w, std::vector<double>(2 * w, c.in));
    ZubInt_Status st{};
    int rc = -1;
    std::string out = captured([&] {
      rc = c.op == 0   ? zub_ScaleSolutionVertices(m.obj, 1, c.factor, &st)
           : c.op == 1 ? zub_SubtractSolutionVertices(m.obj, 1, c.value, &st)
                       : zub_SubtractScaleSolutionVertices(m.obj, 1, c.value, c.factor, &st);
    });
    EXPECT_EQ(0, rc);
    EXPECT_EQ(c.line, out);
    // The two vertices fill entries w to 3w - 1, which is 3 to 8 in 3-D; the w entries before them
    // belong to no vertex.
    for (int i = w; i < 3 * w; i++) EXPECT_EQ(c.out, vec->sol[i]) << c.op << " " << i;
  }
}

// The span of the finite components the operations change: every component of every node
// and vertex, nan and infinities passed over, row 0 (before vertex 1) left out.
TEST(EditFieldScale, RangeIsThatOfTheFiniteComponents) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  const struct {
    int dim;
    std::vector<double> values;  // 2 vertices, dim components each
    double lo, hi;
  } cases[] = {
      {3, {-7, 7, 1e300, 2, 3, -2}, -7, 1e300},
      {2, {nan, 5, -inf, 4}, 4, 5},
      {2, {nan, inf, -inf, nan}, inf, -inf},
      {3, {1e-300, 1e-300, 1e-300, -0.0, 1e-300, 1e-300}, -0.0, 1e-300},
  };
  for (const auto &c : cases) {
    EditMesh m;
    m.obj->dim = c.dim;
    m.vertices({{0, 0, 0}, {1, 0, 0}});
    zub_solution *vec = EditMesh::field(&m.obj->verSol, 2, 1, c.dim, c.values);
    // The value exceeds every expected maximum, so a scan that started at row 0 would return it as
    // hi.
    for (int k = 0; k < c.dim; k++) vec->sol[k] = 1e308;  // row 0 is no vertex
    double lo = 0, hi = 0;
    ZubInt_Status st{};
    EXPECT_EQ(0, zub_GetSolutionVerticesRange(m.obj, 1, &lo, &hi, &st));
    // With no finite component lo stays above hi, inf against -inf, which marks an empty range.
    // The comparison takes -0.0 and 0.0 as equal, so the sign of a zero is not checked.
    EXPECT_EQ(lo, c.lo);
    EXPECT_EQ(hi, c.hi);
  }
  double lo = 0, hi = 0;
  ZubInt_Status st{};
  EXPECT_EQ(2, zub_GetSolutionVerticesRange(nullptr, 1, &lo, &hi, &st));
}

TEST(EditFieldScale, MissingFieldIsRefused) {
  EditMesh m;
  m.vertices({{0, 0, 0}});
  zub_solution *s = EditMesh::field(&m.obj->verSol, 1, 1, 1, {3});
  ZubInt_Status st{};
  // The mesh has one vertex field, so 0 and 2 are the numbers on either side of the only good one.
  for (int k : {0, 2}) {
    std::string out = captured([&] { EXPECT_EQ(2, zub_ScaleSolutionVertices(m.obj, k, 2.0, &st)); });
    const std::string line = "Warning: the following solution type is unknown   0 \n";
    // Without this check a shorter output would make the unsigned difference below wrap and substr
    // throw. Only the end of the output is compared, so other text may come before it.
    ASSERT_GE(out.size(), line.size());
    EXPECT_EQ(line, out.substr(out.size() - line.size())) << k;
  }
  EXPECT_EQ(3.0, s->sol[1]);
  EXPECT_EQ(2, zub_ScaleSolutionVertices(nullptr, 1, 2.0, &st));
  EXPECT_STREQ("NULL (ZubObject) parameter on input\n", st.msg);
}

}  // namespace
