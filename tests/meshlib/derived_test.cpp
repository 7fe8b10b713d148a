// Derived solution arrays and the two solution reports; expected values by hand.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Ties a library object to the scope of a test, so a failed ASSERT or an early return still
// releases it. A copy would hold the same pointer and free it a second time, so tables of cases
// refer to holders by address.
struct Object {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  explicit Object(int dim) {
    zub_NewInterface(&obj);
    obj->dim = dim;
  }
  ~Object() { zub_FreeInterface(&obj); }
};

TEST(DerivedArrays, ComponentsAndLengthsOfVectors) {
  Object o3(3), o2(2);
  const double v3[] = {0, 0, 0, 3, 4, 12};  // row 0 empty, entity 1
  // Modes 0 and 4 both give the length, sqrt(9 + 16 + 144) = 13, while 1 to 3 pick one component.
  const struct { int mode; double expected; } cases[] = {{0, 13}, {4, 13}, {1, 3}, {2, 4}, {3, 12}};
  for (auto c : cases) {
    double *out = zub_GetSolutionsNormArray(o3.obj, c.mode, v3, 1, 1);
    EXPECT_EQ(out[1], c.expected) << c.mode;
    free(out);
  }
  // The row width follows the object's dimension: the first pair is the unused row 0, so entity 2
  // is (6, 8) with length 10.
  const double v2[] = {0, 0, 3, 4, 6, 8};  // two entities in 2-D
  double *out = zub_GetSolutionsNormArray(o2.obj, 0, v2, 2, 1);
  EXPECT_EQ(out[1], 5.0);
  EXPECT_EQ(out[2], 10.0);
  free(out);
  out = zub_GetSolutionsNormArray(o2.obj, 3, v2, 2, 1);
  EXPECT_EQ(out[2], 0.0) << "a 2-D vector has no z component to read";
  free(out);
}

TEST(DerivedArrays, Determinants) {
  Object o3(3), o2(2);
  // Kind 3 stores a symmetric matrix as its upper triangle row by row, 6 values in 3-D and 3 in
  // 2-D; kind 4 stores all 9 or 4. In 2-D the triple (2, 1, 2) gives 2 * 2 - 1 * 1 = 3.
  const struct { Object *o; int kind; double m[9]; double expected; } cases[] = {
      {&o3, 3, {1, 2, 3, 4, 5, 6}, -1},  // rows (1,2,3) (2,4,5) (3,5,6)
      {&o2, 3, {2, 1, 2}, 3},
      {&o3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 10}, -3},
      {&o2, 4, {1, 2, 3, 4}, -2},
  };
  for (const auto &c : cases) {
    // Room for two rows of the widest kind; entity 1 starts at offset s, after a zero row 0.
    double sol[18] = {};
    const int s = c.kind == 3 ? (c.o->obj->dim == 2 ? 3 : 6) : (c.o->obj->dim == 2 ? 4 : 9);
    for (int i = 0; i < s; i++) sol[s + i] = c.m[i];
    double *out = zub_GetSolutionsDetArray(c.o->obj, sol, 1, 1, c.kind);
    EXPECT_DOUBLE_EQ(out[1], c.expected) << c.kind << " " << c.o->obj->dim;
    free(out);
  }
}

TEST(DerivedArrays, SubArrayAndGathers) {
  const double sol[] = {0, 0, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51};
  const int lst[] = {5, 2};
  // The list holds 1-based entity numbers, and the result is numbered by position in it, again
  // after an empty row 0. Entity 5 starts at 5 * 2 = 10 in the source and lands at index 2.
  double *sub = zub_GetEntitySubArraySolution(sol, 2, 2, lst);
  EXPECT_EQ(sub[2], 50.0);
  EXPECT_EQ(sub[3], 51.0);
  EXPECT_EQ(sub[4], 20.0);
  free(sub);

  Object o(3);
  // A vector field (3 components) on 3 vertices.
  const double ver[] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const int rows[] = {9, 9, 3, 1, 2, 3};  // 1-based: element 1 is (3, 1)... read from its row
  // The value of component c at node k of element e sits at (e * 2 + k) * 3 + c. Node 0 of element
  // 1 is vertex 3, whose row starts at ver[9] = 7.
  double *g = zub_GetSolAtElementsFromSolAtVertices(o.obj, ver, 3, 2, rows, 2, 2);
  // Element 1 = row 1 = (3, 1); element 2 = row 2 = (2, 3).
  EXPECT_EQ(g[(1 * 2 + 0) * 3 + 0], 7.0);
  EXPECT_EQ(g[(1 * 2 + 1) * 3 + 2], 3.0);
  EXPECT_EQ(g[(2 * 2 + 0) * 3 + 1], 5.0);
  free(g);
  // This variant takes its connectivity without a row 0, hence the shifted pointer, but its result
  // still has one: element 1 begins at index 2.
  g = zub_GetSolAtCreatedElementsFromSolAtVertices(o.obj, ver, 3, 1, rows + 2, 2, 2);
  // Element 1 = first row (3, 1): scalar field reads the first component slot of each vertex.
  EXPECT_EQ(g[2], ver[3]);
  EXPECT_EQ(g[3], ver[1]);
  free(g);
  // The capture spans both calls, so the expected text also shows that the valid row, and the
  // out-of-range vertices in row 0 of both tables, print nothing.
  testing::internal::CaptureStdout();
  g = zub_GetSolAtElementsFromSolAtVertices(o.obj, ver, 3, 1, rows, 2, 1);  // row 1 = (3, 1)
  const int badRows[] = {0, 0, 9, 9};
  double *h = zub_GetSolAtElementsFromSolAtVertices(o.obj, ver, 3, 1, badRows, 2, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "error: impossible to get solution of index 0 of entity 1: invalid vertex 9 / 3 \n"
            "error: impossible to get solution of index 1 of entity 1: invalid vertex 9 / 3 \n");
  EXPECT_EQ(g[2], ver[3]);
  // An invalid vertex does not fail the call: its slot reads zero and the array must still be
  // freed.
  EXPECT_EQ(h[2], 0.0);
  free(g);
  free(h);
  EXPECT_EQ(zub_GetSolAtElementsFromSolAtVertices(o.obj, ver, 3, 7, rows, 2, 1), nullptr);
}

TEST(DerivedArrays, Angles) {
  const double x[] = {1, 0, 0}, mx[] = {-1, 0, 0}, y[] = {0, 1, 0};
  // The result is 180 degrees minus the usual angle between the vectors: equal directions give
  // 180, opposite ones 0.
  EXPECT_DOUBLE_EQ(zubAngle(x, x), 180.0);
  EXPECT_DOUBLE_EQ(zubAngle(x, mx), 0.0);
  EXPECT_DOUBLE_EQ(zubAngle(x, y), 90.0);
  // Lengths are not divided out, so inputs must be unit vectors; here the dot product is 2,
  // outside the domain of an arc cosine.
  const double big[] = {2, 0, 0};
  EXPECT_TRUE(std::isnan(zubAngle(x, big)));
}

// Builds a one-node record whose values start with the unused row 0. Nothing checks nbrEnt against
// the number of values, so the caller must supply nbrEnt + 1 full rows.
zub_solution *record(int kind, int nbrEnt, int deg, const char *name, std::initializer_list<double> v) {
  zub_solution *s = zub_allocsol();
  s->own = 1;
  s->kind = kind;
  s->nbrEnt = nbrEnt;
  s->nbrNod = 1;
  s->deg = deg;
  strcpy(s->name, name);
  s->sol = static_cast<double *>(calloc(v.size(), sizeof(double)));
  int i = 0;
  for (double x : v) s->sol[i++] = x;
  return s;
}

TEST(SolutionReports, Summary) {
  Object o(3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_PrintSolutionInfo(o.obj, &o.status), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Degree 0 is reported as isoparametric, and a record with no entities is still listed.
  o.obj->verSol = record(1, 0, 0, "", {0});
  testing::internal::CaptureStdout();
  zub_PrintSolutionInfo(o.obj, &o.status);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Isoparametric SolAtVertices\n\n");
  o.obj->time = 0.25;
  o.obj->iter = 12;
  // Set in a different order from the expected report, which lists edges before quadrilaterals and
  // prisms.
  o.obj->q2QuaSol = record(1, 0, 3, "", {0});
  o.obj->edgSol = record(1, 0, 1, "", {0});
  o.obj->p4PriSol = record(1, 0, 10, "", {0});
  testing::internal::CaptureStdout();
  zub_PrintSolutionInfo(o.obj, &o.status);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  Time:              0.25\n"
            "  Iteration:           12\n"
            "  Isoparametric SolAtVertices\n"
            "  Degree of SolAtEdgesP1                     1 \n"
            "  Degree of SolAtQuadrilateralsQ2            3 \n"
            "  Degree of SolAtPrismsP4                   10 \n"
            "\n");
  EXPECT_EQ(zub_PrintSolutionInfo(nullptr, &o.status), 2);
  EXPECT_STREQ(o.status.msg, "NULL (ZubObject) parameter on input\n");
}

TEST(SolutionReports, RangesOfVertexFields) {
  Object o(2);
  o.obj->nbrVer = 3;
  o.obj->verSol = record(1, 3, 0, "pressure", {0, -2, 5, 1});
  o.obj->verSol->next = record(2, 3, 0, "", {0, 0, 3, 4, 0, 0, -1, 0});  // lengths 5, 0, 1
  // Row 0 has determinant 0, so a minimum of 1 shows that it is left out of the range.
  o.obj->verSol->next->next = record(3, 2, 0, "metric", {0, 0, 0, 2, 1, 2, 1, 0, 1});  // dets 3, 1
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_PrintExtremaSolution(o.obj, 0, &o.status), 0);
  char expected[512];
  snprintf(expected, sizeof expected,
           "error\n  Scalar %2d: [%17g, %17g]  pressure\n  Vector %2d: [%17g, %17g]\n  Metric %2d: [%17g, %17g]  metric\n",
           1, -2.0, 5.0, 2, 0.0, 5.0, 3, 1.0, 3.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
  Object empty(3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_PrintExtremaSolution(empty.obj, 0, &empty.status), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
