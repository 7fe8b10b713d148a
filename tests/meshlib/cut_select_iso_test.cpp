// Isovalue-cut selection on vertex fields whose values are worked out by hand: a linear
// scalar field, vectors by their length, matrices by their determinant.
#include "tests/meshlib/cut_fixture.h"

namespace {

std::vector<int> isoSelect(CutMesh &m, int iSol, double iso, int threads = 1, int expectRc = 0) {
  int nbr = -1, *lst = nullptr;
  const int r = zub_GetVolumeIsosurfacesByTypThreads(m.obj, iSol, 8, threads, &nbr, &lst, &m.status, iso);
  EXPECT_EQ(r, expectRc) << m.status.msg;
  std::vector<int> out(lst, lst + (nbr > 0 ? nbr : 0));
  free(lst);
  return out;
}

// Value of a linear function at the eight cube vertices 1 + i + 2j + 4k.
std::vector<double> atCube(double (*f)(double, double, double)) {
  std::vector<double> v;
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) v.push_back(f(i, j, k));
  return v;
}

TEST(CutIsoSelection, LinearScalarFieldSelectsAsItsPlane) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  m.vertexField(1, 1, atCube([](double, double, double z) { return z; }));
  m.vertexField(1, 1, atCube([](double x, double y, double) { return x - y; }));
  struct Case {
    int field;
    double iso;
    std::vector<int> expected;
  } cases[] = {
      {1, 0.5, {1, 2, 3, 4, 5, 6}},
      {1, 1.0, {}},       // vertices at the isovalue count as below it
      {1, 0.0, {1, 2, 3, 4, 5, 6}},
      {2, 0.5, {1, 3, 4}},  // x - y > 0.5 only at vertices 2 and 6
      {2, 5.0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " iso " << c.iso);
    EXPECT_EQ(isoSelect(m, c.field, c.iso), c.expected);
    EXPECT_EQ(isoSelect(m, c.field, c.iso, 3), c.expected) << "pool of three threads";
    int nbr = -1, *lst = nullptr;
    EXPECT_EQ(zub_GetVolumeIsosurfacesByTypPar(m.obj, c.field, 8, &nbr, &lst, &m.status, c.iso), 0);
    EXPECT_EQ(std::vector<int>(lst, lst + nbr), c.expected);
    free(lst);
  }
}

TEST(CutIsoSelection, VectorsSelectByLengthAndMatricesByDeterminant) {
  CutMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}});
  // Lengths 0.5, 0.5, 0.5 and 2, every component positive.
  m.vertexField(2, 3, {0.3, 0.4, 0, 0.3, 0, 0.4, 0, 0.3, 0.4, 1.2, 1.6, 0});
  // Symmetric (a11 a12 a13 a22 a23 a33): I, 2I, I and [[2,1,0],[1,2,0],[0,0,1]], determinants
  // 1, 8, 1, 3.
  m.vertexField(3, 6, {1, 0, 0, 1, 0, 1, 2, 0, 0, 2, 0, 2, 1, 0, 0, 1, 0, 1, 2, 1, 0, 2, 0, 1});
  // Full 3x3 (row by row): determinants 1, -1 (a swap), 6 (diag(1,2,3)), 1.
  m.vertexField(4, 9, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3,
                       1, 0, 0, 0, 1, 0, 0, 0, 1});
  struct Case {
    int field;
    double iso;
    bool cut;
  } cases[] = {
      {1, 1.0, true},  {1, 2.0, false}, {1, 0.4, false},
      {2, 4.0, true},  {2, 8.0, false}, {2, 0.5, false},
      {3, 0.0, true},  {3, 5.0, true},  {3, 6.0, false}, {3, -2.0, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << c.field << " iso " << c.iso);
    EXPECT_EQ(isoSelect(m, c.field, c.iso), c.cut ? std::vector<int>{1} : std::vector<int>{});
  }
}

TEST(CutIsoSelection, MissingOrMismatchedFieldSelectsNothing) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  m.vertexField(1, 1, {0, 1, 0, 1, 0, 1, 0});  // seven values for eight vertices
  std::string out = cutCaptured([&] { EXPECT_TRUE(isoSelect(m, 1, 0.5, 1, 2).empty()); });
  EXPECT_EQ(out, "error invalid number of solution: 7 != 8 \n");
  EXPECT_TRUE(isoSelect(m, 2, 0.5, 1, 2).empty());
  EXPECT_STREQ(m.status.msg, "Invalid request to get a solution\n");

  int nbr = 3, *lst = nullptr;
  ZubInt_Status st{};
  EXPECT_EQ(zub_GetVolumeIsosurfacesByTypPar(m.obj, 1, 8, nullptr, &lst, &st, 0.5), 2);
  EXPECT_STREQ(st.msg, "NULL (nbrCutEnt)    parameter on input\n");
  EXPECT_EQ(zub_GetVolumeIsosurfacesByTypPar(m.obj, 1, 11, &nbr, &lst, &st, 0.5), 0) << "no hexahedra";
  EXPECT_EQ(nbr, 0);
  EXPECT_EQ(lst, nullptr);
}

}  // namespace
