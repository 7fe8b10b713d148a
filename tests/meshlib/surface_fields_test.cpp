// Volume fields placed on faces. Expected rows worked out by hand from the face lists and the
// corner correspondences (which element node sits at each surface node).
#include "meshlib/meshlib.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using D = std::vector<double>;

// Element e's node m holds 100*e + m.
std::vector<double> volumeField(int nbrElt, int nbrNod) {
  std::vector<double> v(size_t((nbrElt + 1) * nbrNod), 0.0);
  for (int e = 1; e <= nbrElt; e++)
    for (int m = 0; m < nbrNod; m++) v[size_t(e * nbrNod + m)] = 100 * e + m;
  return v;
}

D row(const double *a, int r, int n) { return D(a + r * n, a + (r + 1) * n); }

D plus(double base, std::vector<int> nodes) {
  D out;
  for (int n : nodes) out.push_back(base + n);
  return out;
}

TEST(CreatedFaces, TakeTheFaceListOfTheirParent) {
  ZubInt_Status status{};
  std::vector<double> field = volumeField(2, 10);  // P2 field on tetrahedra (SolTyp 105, degree 2)
  const int parent[2][3] = {{15, 2, 0}, {15, 1, 3}};
  double *out = zub_GetCreatedSurfaceSolutionFromVolumeSolution(2, 105, field.data(), 13, 2, parent, &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 6), plus(200, {1, 2, 3, 5, 9, 8}));
  EXPECT_EQ(row(out, 2, 6), plus(100, {1, 0, 2, 4, 6, 5}));
  free(out);
  // Two components per node.
  std::vector<double> vec(3 * 10 * 2);
  for (size_t i = 0; i < vec.size(); i++) vec[i] = double(i);
  out = zub_GetCreatedSurfaceSolutionFromVolumeSolutionVec(2, 105, 2, vec.data(), 13, 1, parent + 1, &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 12)[2], double((1 * 10 + 0) * 2));  // node 1 of the face is element node 0
  EXPECT_EQ(row(out, 1, 12)[3], double((1 * 10 + 0) * 2 + 1));
  free(out);
  // A degree-1 triangle face cannot take a degree-2 field's six values.
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetCreatedSurfaceSolutionFromVolumeSolution(2, 105, field.data(), 7, 2, parent, &status), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "zub_GetCreatedSurfaceSolutionFromVolumeSolution : incompatibility between surface (sizFac = 6) and "
            "volume entities (nbrNod = 9)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetCreatedSurfaceSolutionFromVolumeSolution(11, 105, field.data(), 13, 2, parent, &status), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "wrong degree in input\n");
  double *zeros = zub_GetCreatedSurfaceSolutionFromVolumeSolutionMultiDeg(0, 3, 0, nullptr, 21, 2, nullptr, nullptr);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(row(zeros, 2, 16), D(16, 0.0));
  free(zeros);
}

// One surface row per case: type, element, face, then the correspondence entries.
struct Boundary {
  std::vector<std::array<int, 6>> rows{{0, 0, 0, 0, 0, 0}};
  void add(std::array<int, 6> r) { rows.push_back(r); }
  const int (*data() const)[6] { return reinterpret_cast<const int (*)[6]>(rows.data()); }
  int size() const { return int(rows.size()) - 1; }
};

TEST(BoundaryFaces, TrianglesFollowTheCornerPermutation) {
  ZubInt_Status status{};
  std::vector<double> field = volumeField(1, 10);
  double *sol[1] = {field.data()};
  const int solTyp[1] = {105}, volTyp[1] = {15};
  Boundary b;
  b.add({15, 1, 0, 0, 1, 2});
  // Surface corner 0 is volume face corner 1 (element vertex 2), corner 1 is face corner 2
  // (vertex 3), corner 2 is face corner 0 (vertex 1): the mid-edge nodes follow.
  b.add({15, 1, 0, 2, 0, 1});
  double *out = zub_GetSurfaceSolutionFromVolumeSolution(2, solTyp, sol, volTyp, 1, 13, b.size(), b.data(), &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 6), plus(100, {1, 2, 3, 5, 9, 8}));
  EXPECT_EQ(row(out, 2, 6), plus(100, {2, 3, 1, 9, 8, 5}));
  free(out);
  // A degree-0 field: one value per face, the element's, whatever the permutation.
  std::vector<double> perElement = {0, 7.5};
  double *one[1] = {perElement.data()};
  out = zub_GetSurfaceSolutionFromVolumeSolution(0, solTyp, one, volTyp, 1, 5, b.size(), b.data(), &status);
  EXPECT_EQ(out[1], 7.5);
  EXPECT_EQ(out[2], 7.5);
  free(out);
}

TEST(BoundaryFaces, QuadrilateralOrientationRows) {
  // Face 0 of a Q2 hexahedron is 0 3 2 1 11 10 9 8 20.
  const struct { std::array<int, 3> abr; std::vector<int> nodes; } cases[] = {
      {{0, 1, 0}, {0, 3, 2, 1, 11, 10, 9, 8, 20}},
      {{1, 0, 0}, {0, 1, 2, 3, 8, 9, 10, 11, 20}},   // i and j swap roles
      {{0, 1, 1}, {3, 2, 1, 0, 10, 9, 8, 11, 20}},   // surface corner 0 on face corner 1
  };
  ZubInt_Status status{};
  std::vector<double> field = volumeField(1, 27);
  double *sol[1] = {field.data()};
  const int solTyp[1] = {108}, volTyp[1] = {16};
  for (const auto &c : cases) {
    Boundary b;
    b.add({16, 1, 0, c.abr[0], c.abr[1], c.abr[2]});
    double *out = zub_GetSurfaceSolutionFromVolumeSolution(2, solTyp, sol, volTyp, 1, 14, 1, b.data(), &status);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(row(out, 1, 9), plus(100, c.nodes)) << c.abr[0] << c.abr[1] << c.abr[2];
    free(out);
  }
  Boundary bad;
  bad.add({16, 1, 0, 1, 1, 0});
  testing::internal::CaptureStdout();
  double *out = zub_GetSurfaceSolutionFromVolumeSolution(1, solTyp, sol, volTyp, 1, 7, 1, bad.data(), &status);
  std::string printed = testing::internal::GetCapturedStdout();
  std::string expected;
  for (int i = 0; i < 4; i++) expected += "Srf2Vol[iSrf] 1 1 0  \n";
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(row(out, 1, 4), D(4, 0.0));
  free(out);
  EXPECT_EQ(posQuaSrf2Vol(0, 2, bad.rows[1].data()), -1);
}

TEST(BoundaryFaces, LaterFieldsWinAndUncoveredFacesAreZero) {
  ZubInt_Status status{};
  std::vector<double> a = {0, 1}, c = {0, 2}, h = {0, 5};
  double *sol[3] = {a.data(), c.data(), h.data()};
  const int solTyp[3] = {105, 105, 108}, volTyp[3] = {8, 8, 11};
  Boundary b;
  b.add({8, 1, 2, 0, 1, 2});
  b.add({10, 1, 0, 0, 1, 2});  // a prism face: no field on prisms
  b.add({10, 1, 1, 0, 1, 2});
  testing::internal::CaptureStdout();
  double *out = zub_GetSurfaceSolutionFromVolumeSolution(0, solTyp, sol, volTyp, 3, 5, b.size(), b.data(), &status);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n%% Warning: For 2 surfaces, no volume found, values set to zero \n \n");
  EXPECT_EQ(out[1], 2.0);
  EXPECT_EQ(out[2], 0.0);
  EXPECT_EQ(out[3], 0.0);
  free(out);
  testing::internal::CaptureStderr();
  EXPECT_EQ(zub_GetSurfaceSolutionFromVolumeSolution(11, solTyp, sol, volTyp, 3, 5, 1, b.data(), &status), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "wrong degree in input\n");
}

TEST(BoundaryFaces, FieldsOfTheirOwnDegreeAreRaisedToTheSurfaceDegree) {
  ZubInt_Status status{};
  // A P1 tetrahedron field (nodes 100..103) shown on a P2 surface triangle, and a missing array.
  std::vector<double> p1 = volumeField(1, 4);
  double *sol[2] = {p1.data(), nullptr};
  const int solDeg[2] = {1, 2}, solTyp[2] = {105, 105}, volTyp[2] = {8, 15};
  Boundary b;
  b.add({8, 1, 3, 0, 1, 2});  // face 3 = (1, 0, 2)
  b.add({15, 1, 0, 0, 1, 2});
  double *out = zub_GetSurfaceSolutionFromVolumeSolutionMultiDeg(solDeg, 2, 2, solTyp, sol, volTyp, 2, 13,
                                                                 b.size(), b.data(), &status);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(row(out, 1, 6), (D{101, 100, 102, 100.5, 101, 101.5}));
  EXPECT_EQ(row(out, 2, 6), D(6, 0.0));
  free(out);
}

TEST(DegreeElevation, TrianglesAndQuadrilaterals) {
  double t[6] = {1, 2, 4};
  zub_ElevateSolutionAtTriangleDegree(1, 2, t);
  EXPECT_EQ(D(t, t + 6), (D{1, 2, 4, 1.5, 3, 2.5}));
  double q[9] = {1, 2, 4, 8};
  zub_ElevateSolutionAtQuadrilateralDegree(1, 2, q);
  EXPECT_DOUBLE_EQ(q[8], 15.0 / 4);
  EXPECT_DOUBLE_EQ(q[4], 1.5);
  double z[121] = {3};
  zub_ElevateSolutionAtSurfaceElementDegree(28, 0, 4, z);
  EXPECT_EQ(D(z, z + 25), D(25, 3.0));
  double keep[3] = {1, 2, 3};
  zub_ElevateSolutionAtSurfaceElementDegree(3, 1, 2, keep);  // not a surface type
  zub_ElevateSolutionAtSurfaceElementDegree(5, 2, 1, keep);  // nothing to raise
  EXPECT_EQ(D(keep, keep + 3), (D{1, 2, 3}));
}

TEST(DegreeElevation, LinearDataStayLinear) {
  // f = 3 + 2x - 5y on the reference triangle (vertex weights a0, a1, a2; x = a1/d, y = a2/d)
  // and on the unit square (x = i/d, y = j/d).
  for (int from = 1; from < 10; from++)
    for (int to = from + 1; to <= 10; to++) {
      double t[66], q[121];
      const int *tri = zubTriLattice[from], *qua = zubQuaLattice[from];
      for (int n = 0; n < (from + 1) * (from + 2) / 2; n++)
        t[n] = 3 + 2.0 * tri[3 * n + 1] / from - 5.0 * tri[3 * n + 2] / from;
      for (int n = 0; n < (from + 1) * (from + 1); n++) q[n] = 3 + 2.0 * qua[2 * n] / from - 5.0 * qua[2 * n + 1] / from;
      zub_ElevateSolutionAtTriangleDegree(from, to, t);
      zub_ElevateSolutionAtQuadrilateralDegree(from, to, q);
      tri = zubTriLattice[to], qua = zubQuaLattice[to];
      for (int n = 0; n < (to + 1) * (to + 2) / 2; n++)
        ASSERT_NEAR(t[n], 3 + 2.0 * tri[3 * n + 1] / to - 5.0 * tri[3 * n + 2] / to, 1e-12) << from << "->" << to;
      for (int n = 0; n < (to + 1) * (to + 1); n++)
        ASSERT_NEAR(q[n], 3 + 2.0 * qua[2 * n] / to - 5.0 * qua[2 * n + 1] / to, 1e-12) << from << "->" << to;
    }
}

}  // namespace
