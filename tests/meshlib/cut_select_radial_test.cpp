// Radial-cut selection and the distance to an axis, with distances computed by hand.
#include <cmath>

#include "tests/meshlib/cut_fixture.h"

namespace {

TEST(CutRadialSelection, DistanceToTheAxisByHand) {
  // Distances by Pythagoras; far along the axis (1e8 and 1e9 from the centre, whose squares
  // 1e16 and 1e18 step by 2 and 128) they are still 5, and at 1e+-300 neither square overflows
  // nor vanishes.
  CutMesh m;
  m.vertices({{3, 4, 7}, {0, 0, 5}, {1, 1, 1}, {2, 0, 0}, {3, 4, 1e8}, {3, 4, -1e9}, {3e300, 4e300, 1e300},
              {3e-300, 4e-300, 0}, {0, 0, 1}});
  double z[3] = {0, 0, 1}, z2[3] = {0, 0, 2}, none[3] = {0, 0, 0}, o[3] = {0, 0, 0}, c[3] = {1, 1, 0};
  double far[3] = {0, 0, 1e9}, x[3] = {1, 0, 0};
  struct Case {
    int i;
    double *A, *C;
    double expected;
  } cases[] = {
      {1, z, o, 5},                 // sqrt(9 + 16)
      {2, z, o, 0},                 // on the axis
      {1, z, c, std::sqrt(4 + 9)},  // axis through (1,1)
      {3, none, o, std::sqrt(3)},   // no direction: distance to the point
      {4, z2, o, 2},                // no axial offset: the scale of A does not show
      {5, z, o, 5},                 // 1e8 along the axis
      {6, z, o, 5},                 // 1e9 the other way
      {1, z, far, 5},               // the centre 1e9 along it
      {7, z, o, 5e300},
      {8, z, o, 5e-300},
      {7, x, o, std::hypot(4e300, 1e300)},
      // A not of length 1 is taken as given: u - (u.A) A = (0, 0, 1 - 2 * 2).
      {9, z2, o, 3},
  };
  for (const auto &k : cases) EXPECT_DOUBLE_EQ(zub_ComputeRadialDistance(m.obj, k.i, k.A, k.C), k.expected) << k.i;
  std::string out = cutCaptured([&] { EXPECT_EQ(zub_ComputeRadialDistance(m.obj, 0, z, o), 0); });
  EXPECT_EQ(out, "zub_ComputeRadialDistance invalid index of vertex 0 \n");
}

TEST(CutRadialSelection, TheDistanceIsTheSameWhereverAlongAnOpenAxisTheVertexLies) {
  // The axis (3, 4, 12) / 13 through the origin and the vertices 5 across it (along (4, -3, 0)
  // / 5 times 5) at t from -1e9 to 1e9 along it: the distance is 5 within the rounding of the
  // vertex's coordinates (t 2^-53 each), which sqrt(|u|^2 - (A.u)^2) lost entirely.
  CutMesh m;
  const double a[3] = {3.0 / 13, 4.0 / 13, 12.0 / 13};
  std::vector<std::vector<double>> pts;
  const double ts[] = {0, 1, 1e3, 1e6, 1e8, -1e8, 1e9};
  for (double t : ts) pts.push_back({t * a[0] + 4, t * a[1] - 3, t * a[2]});
  m.vertices(pts);
  double A[3] = {a[0], a[1], a[2]}, C[3] = {0, 0, 0};
  for (size_t i = 0; i < pts.size(); i++)
    EXPECT_NEAR(zub_ComputeRadialDistance(m.obj, (int)i + 1, A, C), 5, 4e-16 * std::fabs(ts[i]) + 1e-14) << ts[i];
}

std::vector<int> radial(CutMesh &m, std::vector<double> A, std::vector<double> C, int typ, double R,
                        std::string *out = nullptr) {
  int nbr = -1, *lst = nullptr;
  std::string text = cutCaptured([&] {
    EXPECT_EQ(zub_GetVolumeMeshRadialEntitiesByTyp(m.obj, A.data(), C.data(), typ, &nbr, &lst, R, &m.status), 0);
  });
  if (out) *out = text;
  std::vector<int> v(lst, lst + (nbr > 0 ? nbr : 0));
  if (nbr == 0) {
    EXPECT_EQ(lst, nullptr);
  }
  free(lst);
  return v;
}

TEST(CutRadialSelection, CylinderAroundTheZAxis) {
  CutMesh m;
  // Hexahedron 1 spans x 0.5..1.5, y 0..1; hexahedron 2 spans x 2..3.
  std::vector<std::vector<double>> p;
  for (double x0 : {0.5, 2.0})
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) p.push_back({x0 + i, (double)j, (double)k});
  m.vertices(p);
  m.elements(11, {{1, 2, 4, 3, 5, 6, 8, 7}, {9, 10, 12, 11, 13, 14, 16, 15}});
  std::string out;
  EXPECT_EQ(radial(m, {0, 0, 1}, {0, 0, 0}, 11, 1.0, &out), std::vector<int>{1});
  EXPECT_EQ(out, "  Number of volume elements cut by the radial distance = 1 \n");
  EXPECT_EQ(radial(m, {0, 0, 1}, {0, 0, 0}, 11, 2.5), (std::vector<int>{2}));
  EXPECT_TRUE(radial(m, {0, 0, 1}, {0, 0, 0}, 11, 10, &out).empty());
  EXPECT_EQ(out, "") << "nothing cut, nothing printed";
}

TEST(CutRadialSelection, OnTheCylinderAndOnTheAxisCountInside) {
  struct Case {
    const char *what;
    std::vector<std::vector<double>> pts;
    std::vector<double> A;
    bool cut;
  } cases[] = {
      {"one vertex exactly at R, the others inside", {{1, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 1}}, {0, 0, 1}, false},
      {"one vertex beyond R", {{1.5, 0, 0}, {0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 1}}, {0, 0, 1}, true},
      {"vertices on the axis far along it", {{0, 0, 1e8}, {0, 0, 2e8}, {0, 0, 3e8}, {0, 0.5, 1e8}}, {0, 0, 1}, false},
      {"one vertex beyond R far along the axis",
       {{1.5, 0, 1e9}, {0, 0, 1e9}, {0.5, 0, 1e9}, {0, 0.5, 1e9 + 1}},
       {0, 0, 1},
       true},
      {"no direction: a sphere of radius R", {{0, 0, 0.5}, {0, 0, 2}, {0, 0.1, 0}, {0.1, 0, 0}}, {0, 0, 0}, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CutMesh m;
    m.vertices(c.pts);
    m.elements(8, {{1, 2, 3, 4}});
    EXPECT_EQ(radial(m, c.A, {0, 0, 0}, 8, 1.0), c.cut ? std::vector<int>{1} : std::vector<int>{});
  }
}

TEST(CutRadialSelection, MissingArgumentsAndEmptyTypes) {
  CutMesh m;
  m.cubeAsHexahedron();
  double A[3] = {0, 0, 1}, C[3] = {0, 0, 0};
  int nbr = 4, *lst = nullptr;
  ZubInt_Status st{};
  EXPECT_EQ(zub_GetVolumeMeshRadialEntitiesByTyp(nullptr, A, C, 11, &nbr, &lst, 1, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (ZubObject)    parameter on input\n");
  EXPECT_EQ(zub_GetVolumeMeshRadialEntitiesByTyp(m.obj, A, C, 11, &nbr, nullptr, 1, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (lstCutEnt)    parameter on input\n");
  EXPECT_EQ(nbr, 4);
  EXPECT_TRUE(radial(m, {0, 0, 1}, {0, 0, 0}, 8, 1.0).empty()) << "no tetrahedra";
}

}  // namespace
