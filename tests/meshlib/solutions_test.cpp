// Solution lists of a mesh object: selection by code, the walk to the i-th record, names,
// attaching caller arrays, jacobians and value arrays.
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Builds one heap record with a single value per entity. Entities count from 1, so the array has
// nbrEnt + 1 doubles and the first value goes to sol[1]. Setting own to 1 marks the array as
// belonging to the record, unlike the attached arrays tested at the end.
zub_solution *scalar(const char *name, int nbrEnt, int deg = 0, double first = 0) {
  zub_solution *s = zub_allocsol();
  s->own = 1;
  s->dim = 3;
  s->kind = 1;
  s->nbrEnt = nbrEnt;
  s->nbrNod = 1;
  s->deg = deg;
  strcpy(s->name, name);
  s->sol = static_cast<double *>(calloc(size_t(nbrEnt) + 1, sizeof(double)));
  s->sol[1] = first;
  return s;
}

// head -> a -> b -> ... built from names.
zub_solution *list(std::initializer_list<const char *> names, int nbrEnt = 2) {
  zub_solution *head = nullptr, *tail = nullptr;
  // Each record gets the next value, so the i-th record of a list holds i in sol[1] and a test can
  // tell which one it reached.
  double v = 1;
  for (const char *n : names) {
    zub_solution *s = scalar(n, nbrEnt, 0, v++);
    if (tail)
      tail->next = s;
    else
      head = s;
    tail = s;
  }
  return head;
}

// Owns a three-dimensional object for one test. Lists hung on its fields are left to
// zub_FreeInterface, so a test must not also free them.
struct Object {
  zub_object *obj = nullptr;
  ZubInt_Status status{};
  Object() {
    zub_NewInterface(&obj);
    obj->dim = 3;
  }
  ~Object() {
    obj->polStr = nullptr;  // a stand-in pointer in some tests, never a real structure
    zub_FreeInterface(&obj);
  }
};

// Uses the function's own address as a non-null pointer. It may only be compared with null, never
// dereferenced.
KmfPolyhedralStructure *standIn() { return reinterpret_cast<KmfPolyhedralStructure *>(&standIn); }

TEST(SolutionLists, FreeSolutionKeepsJacobiansAndValues) {
  Object o;
  o.obj->verSol = list({"v"});
  o.obj->p3PriSol = list({"p"});
  o.obj->bndPolSol = list({"b"});
  o.obj->p4TriJac = list({"j1"});
  o.obj->p2PriJac = list({"j2"});
  o.obj->corSol = list({"c"});
  EXPECT_EQ(zub_FreeSolution(o.obj), 0);
  EXPECT_EQ(o.obj->verSol, nullptr);
  EXPECT_EQ(o.obj->p3PriSol, nullptr);
  EXPECT_NE(o.obj->bndPolSol, nullptr) << "polygon lists only go with the polygon structure";
  EXPECT_NE(o.obj->p4TriJac, nullptr);
  EXPECT_NE(o.obj->p2PriJac, nullptr);
  EXPECT_NE(o.obj->corSol, nullptr);
  // A non-null polStr is what lets the second call release bndPolSol, which the first call left in
  // place.
  o.obj->polStr = standIn();
  EXPECT_EQ(zub_FreeSolution(o.obj), 0);
  EXPECT_EQ(o.obj->bndPolSol, nullptr);
  // A null object gives 1 here, whereas the null checks of other functions in these tests give 2.
  EXPECT_EQ(zub_FreeSolution(nullptr), 1);
}

TEST(SolutionLists, IthRecordWalk) {
  Object o;
  o.obj->verSol = list({"a", "b", "c"});
  int nbrEnt, kind, ite = -9, deg, nod;
  double tim;
  // Record numbers start at 1 and the list has three. Asking for 4, just past the end, fails
  // without printing, while 5 and 0 also print a warning; all three set the same status message.
  const struct { int i; bool found; const char *printed; } cases[] = {
      {3, true, ""},
      {1, true, ""},
      {4, false, ""},
      {5, false, " warning : unsucessfully attempting to access to solution 5\n"},
      {0, false, " warning : unsucessfully attempting to access to solution 0\n"},
  };
  for (const auto &c : cases) {
    // Cleared for each case, so a message left by an earlier failure cannot satisfy the check
    // below.
    o.status.msg[0] = '\0';
    testing::internal::CaptureStdout();
    double *sol = zub_GetSolutionsArray(o.obj, 100, c.i, &nbrEnt, &kind, &ite, &tim, &deg, &nod, &o.status);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.i;
    if (c.found) {
      ASSERT_NE(sol, nullptr);
      EXPECT_EQ(sol[1], double(c.i)) << "record " << c.i << " holds value " << c.i;
      EXPECT_EQ(nbrEnt, 2);
      EXPECT_EQ(nod, 1);
    } else {
      EXPECT_EQ(sol, nullptr);
      EXPECT_STREQ(o.status.msg, "Invalid request to get a solution\n");
      EXPECT_EQ(nbrEnt, 0) << "outputs cleared on entry";
    }
  }
  zub_solution *none = nullptr;
  // An empty list is refused with 2, and the null output pointers are not a problem on that path.
  EXPECT_EQ(zub_getIthSolInfo(none, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &o.status), 2);
}

TEST(SolutionLists, CodesServedByEachAccessor) {
  Object o;
  o.obj->edgSol = list({"e1", "e2"});
  o.obj->verSol = list({"v"});
  o.obj->tetSol = list({"t"});
  int n, k, it, d, nod, size;
  double tim;
  // The edge list exists, yet this accessor does not serve code 102, while zub_GetNumberOfFields
  // does. Each accessor accepts its own set of codes, so support in one says nothing about
  // another.
  EXPECT_EQ(zub_GetSolutionsArray(o.obj, 102, 1, &n, &k, &it, &tim, &d, &nod, &o.status), nullptr);
  EXPECT_STREQ(o.status.msg, " zub_GetSolutionArray is undefined for Typ 102 !\n");
  // Emptied first so that the next check shows code 0 returning null without writing a message.
  o.status.msg[0] = '\0';
  EXPECT_EQ(zub_GetSolutionsArray(o.obj, 0, 1, &n, &k, &it, &tim, &d, &nod, &o.status), nullptr);
  EXPECT_STREQ(o.status.msg, "");
  EXPECT_EQ(zub_GetNumberOfFields(o.obj, 102), 2);
  EXPECT_EQ(zub_GetSolutionByTyp(o.obj, 105), o.obj->tetSol);
  testing::internal::CaptureStdout();
  // The vertex list holds one record, but code 100 is not handled here, so 0 does not mean that
  // there are no vertex fields.
  EXPECT_EQ(zub_GetNumberOfFields(o.obj, 100), 0);
  EXPECT_EQ(zub_GetSolutionByTyp(o.obj, 135), nullptr);
  // Neither warning ends with a newline, so the two calls print one joined string.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: zub_GetNumberOfFields: case not consideredWarning: zub_GetSolutionByTyp: case not considered");
  EXPECT_EQ(zub_GetSolutionsInfo(o.obj, 105, 1, &n, &size, &it, &tim, &d, &nod, &o.status), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(size, 1);
  EXPECT_EQ(zub_GetSolutionsInfo(o.obj, 104, 1, &n, &size, &it, &tim, &d, &nod, &o.status), 2);
  EXPECT_STREQ(o.status.msg, " zub_GetSolutionInfo is undefined for Typ 104 !\n");
  EXPECT_EQ(zub_GetSolutionsArray(nullptr, 100, 1, &n, &k, &it, &tim, &d, &nod, &o.status), nullptr);
  EXPECT_STREQ(o.status.msg, "NULL (ZubObject) parameter on input\n");
  // Two vector fields and one metric in 3-D: 3 + 3 + 6 components per node.
  o.obj->triSol = list({"u", "w", "m"});
  o.obj->triSol->kind = 2;
  o.obj->triSol->next->kind = 2;
  o.obj->triSol->next->next->kind = 3;
  // Every record in the list is added up; a metric counts 6 because a symmetric 3 by 3 matrix has
  // six distinct entries.
  EXPECT_EQ(zub_GetTotalSizeOfFields(o.obj, 103), 12);
}

TEST(SolutionLists, JacobiansAndValueArrays) {
  Object o;
  ZubInt_Status &st = o.status;
  zub_SetJacobian(o.obj, 27, list({"first"}), &st);
  zub_solution *second = list({"second"});
  zub_SetJacobian(o.obj, 27, second, &st);  // the first list is released (leak check)
  EXPECT_EQ(o.obj->p4TriJac, second);
  // Replacing a list releases the old one, so the same pointer has to be recognised; otherwise the
  // list just stored would be freed.
  zub_SetJacobian(o.obj, 27, second, &st);  // setting the same list again keeps it
  EXPECT_EQ(o.obj->p4TriJac, second);
  int n, k, it, d, nod;
  double tim;
  EXPECT_EQ(zub_GetJacobiansArray(o.obj, 27, 1, &n, &k, &it, &tim, &d, &nod, &st), second->sol);
  EXPECT_EQ(zub_GetJacobiansArray(o.obj, 1, 1, &n, &k, &it, &tim, &d, &nod, &st), nullptr);
  // A refused code leaves the argument alone: second still belongs to the slot of code 27 only.
  zub_SetJacobian(o.obj, 12, second, &st);
  EXPECT_STREQ(st.msg, " zub_SetJacobian is undefined for Typ 12 !\n");
  EXPECT_EQ(zub_GetJacobiansArray(o.obj, 3, 1, &n, &k, &it, &tim, &d, &nod, &st), nullptr);
  EXPECT_STREQ(st.msg, " zub_GetJacobiansArray is undefined for Typ 3 !\n");

  zub_SetValues(o.obj, 5, static_cast<double *>(calloc(3, sizeof(double))), &st);
  zub_SetValues(o.obj, 5, static_cast<double *>(calloc(3, sizeof(double))), &st);
  EXPECT_NE(o.obj->triVal, nullptr);
  // Triangle values can be stored but not read back through this getter, which does serve code 8.
  EXPECT_EQ(zub_GetValuesArrray(o.obj, 5, &st), nullptr);
  EXPECT_STREQ(st.msg, " zub_GetValuesArrray is undefined for Typ 5 !\n");
  double *tet = static_cast<double *>(calloc(3, sizeof(double)));
  zub_SetValues(o.obj, 8, tet, &st);
  EXPECT_EQ(zub_GetValuesArrray(o.obj, 8, &st), tet);
  zub_SetValues(o.obj, 3, tet, &st);
  EXPECT_STREQ(st.msg, " zub_SetValues is undefined for Typ 3 !\n");
}

TEST(SolutionLists, NameTables) {
  Object o;
  o.obj->verSol = list({"pressure", "velocity"});
  o.obj->triSol = list({"a", "b"});
  o.obj->tetSol = list({"c", "d", "e"});
  o.obj->bndPolSol = list({"p1", "p2", "p3", "p4"});
  EXPECT_EQ(zub_GetVerSolutionFieldMax(o.obj), 2);
  // The result is the longest element list, not the sum: two triangle and three tetrahedron fields
  // give 3. The four polygon fields count only once polStr is set.
  EXPECT_EQ(zub_GetEltSolutionFieldMax(o.obj), 3);
  o.obj->polStr = standIn();
  EXPECT_EQ(zub_GetEltSolutionFieldMax(o.obj), 4);
  // Row 0 is unused, so four fields need five rows. The zeroed memory makes a row that was not
  // written read as an empty string.
  char (*names)[2048] = static_cast<char (*)[2048]>(calloc(5, 2048));
  zub_SetEltSolutionFieldNames(o.obj, names);
  EXPECT_STREQ(names[1], "a");
  EXPECT_STREQ(names[2], "b");
  // The triangle names fill rows 1 and 2 first, and the tetrahedron list only adds its third name,
  // so c and d do not replace a and b.
  EXPECT_STREQ(names[3], "e");
  EXPECT_STREQ(names[4], "") << "polygon solutions are never named";
  strcpy(names[1], "old");
  zub_SetVerSolutionFieldNames(o.obj, names);
  EXPECT_STREQ(names[1], "pressure");
  EXPECT_STREQ(names[2], "velocity");
  free(names);
  zub_SetEltSolutionFieldNames(o.obj, nullptr);
  // Dimension 3 counts the two triangle fields and not the three tetrahedron ones.
  EXPECT_EQ(zub_GetBdyEltSolutionFieldMax(o.obj, 3), 2);
  EXPECT_EQ(zub_GetBdyEltSolutionFieldMax(o.obj, 2), 0);
  EXPECT_EQ(zub_GetBdyEltSolutionFieldMax(o.obj, 4), 0);
}

TEST(SolutionLists, DegreeMaximumAndTessellationCount) {
  Object o;
  o.obj->verSol = list({"v"});
  o.obj->verSol->deg = 6;
  // The vertex field of degree 6 is ignored; only element lists are searched, and below the
  // maximum 5 comes from the second record of its list.
  EXPECT_EQ(zub_GetSolutionDegMax(o.obj), 0);
  o.obj->q3HexSol = list({"h", "g"});
  o.obj->q3HexSol->next->deg = 5;
  EXPECT_EQ(zub_GetSolutionDegMax(o.obj), 5);

  o.obj->nbrTri = 10;
  o.obj->nbrTet = 20;
  o.obj->nbrEdg = 5;
  // Plain triangles, tetrahedra and edges add nothing to the count. The later steps add 1
  // hexahedron, 3 P2 edges, 4 quadrilaterals and 2 P4 pyramids, which makes 10.
  EXPECT_EQ(zub_SetTessLevelHO(o.obj, &o.status), 0);
  o.obj->nbrHex = 1;
  EXPECT_EQ(zub_SetTessLevelHO(o.obj, &o.status), 1);
  o.obj->nbrP2Edg = 3;
  o.obj->nbrQua = 4;
  o.obj->nbrP4Pyr = 2;
  EXPECT_EQ(zub_SetTessLevelHO(o.obj, &o.status), 10);
  // The counts have no element arrays behind them, so they go back to zero before the object is
  // released.
  o.obj->nbrTri = o.obj->nbrTet = o.obj->nbrEdg = o.obj->nbrHex = 0;
  o.obj->nbrP2Edg = o.obj->nbrQua = o.obj->nbrP4Pyr = 0;
  EXPECT_EQ(zub_SetTessLevelHO(nullptr, &o.status), 2);
}

TEST(SolutionLists, ResizeKeepsLeadingValues) {
  Object o;
  o.obj->triSol = list({"a", "b"}, 4);
  const int comps[2] = {1, 1};
  // With 0 as the third argument nothing is resized. With 1 only the first record shrinks, from 4
  // entities to 2, and keeps its value in sol[1]; the second stays at 4.
  EXPECT_EQ(zub_reallocSolutionByTyp(o.obj, 103, 0, 2, 1, comps), 0);
  EXPECT_EQ(o.obj->triSol->nbrEnt, 4);
  EXPECT_EQ(zub_reallocSolutionByTyp(o.obj, 103, 1, 2, 1, comps), 1);
  EXPECT_EQ(o.obj->triSol->nbrEnt, 2);
  EXPECT_EQ(o.obj->triSol->sol[1], 1.0);
  EXPECT_EQ(o.obj->triSol->next->nbrEnt, 4);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_reallocSolutionByTyp(o.obj, 100, 1, 2, 1, comps), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: zub_reallocSolutionByTyp: case not considered");
}

TEST(SolutionLists, AttachAppendsAWithoutOwningTheArray) {
  Object o;
  o.obj->nbrTri = 2;
  o.obj->nbrP4Tri = 2;
  o.obj->triSol = list({"existing"});
  // Two entities plus the unused row 0, each row holding 3 components at 3 nodes.
  double values[(2 + 1) * 3 * 3] = {};
  ZubInt_Status &st = o.status;
  // kind 2 (vector) in 3-D, 3 nodes: width 9.
  EXPECT_EQ(zub_AttachSolution(o.obj, 5, 2, 2, 1, 3, 0.5, 8, 4, values, &st), 2);
  EXPECT_STREQ(st.msg, " Invalid solutions size (width) \n");
  // The width 9 is right this time, but 3 entities are announced for an object with 2 triangles.
  EXPECT_EQ(zub_AttachSolution(o.obj, 5, 2, 3, 1, 3, 0.5, 9, 4, values, &st), 2);
  EXPECT_STREQ(st.msg, " Invalid solutions size (height) \n");
  // Code 27 is refused although nbrP4Tri matches the announced 2 entities.
  EXPECT_EQ(zub_AttachSolution(o.obj, 27, 2, 2, 1, 3, 0.5, 9, 4, values, &st), 2);
  EXPECT_STREQ(st.msg, "solution creation not implemented \n");
  EXPECT_EQ(zub_AttachSolution(o.obj, 5, 2, 2, 1, 3, 0.5, 9, 4, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (solArray) parameter on input\n");
  EXPECT_EQ(zub_AttachSolution(o.obj, 8, 2, 2, 1, 3, 0.5, 9, 4, values, &st), 0) << "no tetrahedra: nothing";
  EXPECT_EQ(o.obj->tetSol, nullptr);
  EXPECT_EQ(zub_AttachSolution(o.obj, 5, 2, 2, 1, 3, 0.5, 9, 4, values, &st), 0);
  zub_solution *added = o.obj->triSol->next;
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(o.obj->triSol->name, "existing");
  EXPECT_EQ(added->sol, values);
  // The array lives on the stack of this test, so own must be 0 to keep the object's release from
  // freeing it.
  EXPECT_EQ(added->own, 0);
  EXPECT_EQ(added->dim, 3);
  EXPECT_EQ(added->ite, 4);
  EXPECT_EQ(added->tim, 0.5);
  EXPECT_EQ(added->nbrNod, 3);
  // Vertex fields go to the vertex list.
  o.obj->nbrVer = 2;
  double ver[3] = {};
  // With no list yet, the new record becomes the head. The array has 3 doubles for 2 vertices
  // because entry 0 is unused.
  EXPECT_EQ(zub_AttachSolution(o.obj, 1, 1, 2, 0, 1, 0, 1, 0, ver, &st), 0);
  ASSERT_NE(o.obj->verSol, nullptr);
  EXPECT_EQ(o.obj->verSol->sol, ver);
}

}  // namespace
