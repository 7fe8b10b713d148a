// Values of volume fields on capping faces.
#include "tests/meshlib/capping_fixture.h"

namespace {

// Faces given by hand: per face its parent (type, element) and the reference coordinates of
// its points; rows from 1 as the capping produces them.
struct Faces {
  // n counts the faces added and c holds the points per face, so face i has its weights from wgt[4
  // * c * i] and its parent from par[3 * i]. The constructor fills row 0 with zeros, since faces
  // are numbered from 1.
  int n = 0, c;
  std::vector<double> wgt;
  std::vector<int> par;
  explicit Faces(int pointsPerFace) : c(pointsPerFace), wgt(4 * pointsPerFace, 0.0), par(3, 0) {}
  // w must hold exactly c points of four coordinates; any other count would shift the weights of
  // each later face.
  void add(int typ, int e, const std::vector<std::array<double, 4>> &w) {
    n++;
    for (auto &r : w) wgt.insert(wgt.end(), r.begin(), r.end());
    par.insert(par.end(), {typ, e, 0});
  }
};

// Makes the call in its constructor and keeps the captured output in out for tests that check
// messages. It owns both result arrays and releases them with free, so an object must not be
// copied.
struct Values {
  double *tri = nullptr, *qua = nullptr;
  std::string out;
  Values(CapMesh &m, int nodesPerEnt, const std::vector<double> &values, int deg, int s, const Faces &t,
         const Faces &q) {
    // The zero return is expected here for every test, including those whose faces have unusable
    // parents.
    out = capCaptured([&] {
      EXPECT_EQ(zub_CreateSolutionCappingFromVolumeSolution(m.obj, nodesPerEnt, values.data(), deg, s, t.n,
                                                            t.wgt.data(), t.par.data(), &tri, q.n, q.wgt.data(),
                                                            q.par.data(), &qua, &m.status),
                0);
    });
  }
  ~Values() { free(tri); free(qua); }
};

}  // namespace

TEST(CappingFields, VertexFieldOnTetrahedraIsTheLinearInterpolation) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}});
  // Element 1 uses only vertex 5, whose value is 100, so taking the wrong parent shows up at once.
  m.elements(8, {{5, 5, 5, 5}, {4, 2, 1, 3}});
  std::vector<double> val = {0, 1, 2, 4, 8, 100};  // vertex v at index v
  Faces t(3), q(4);
  // Each point lies halfway to local vertex 3, giving 6, 3 and 2.5 with the local values below.
  t.add(8, 2, {{{0.5, 0, 0, 0.5}}, {{0, 0.5, 0, 0.5}}, {{0, 0, 0.5, 0.5}}});
  // Element 2 lists vertices 4, 2, 1, 3: local values 8, 2, 1, 4.
  const double local[4] = {8, 2, 1, 4};
  auto lin = [&](const double *w) { return w[0] * local[0] + w[1] * local[1] + w[2] * local[2] + w[3] * local[3]; };
  {
    Values v(m, 1, val, 1, 1, t, q);
    // Order 1 stores three values per triangle, so face 1 starts at index 3, after row 0.
    for (int k = 0; k < 3; k++) EXPECT_NEAR(v.tri[3 + k], lin(&t.wgt[4 * (3 + k)]), 1e-6) << k;
  }
  {
    Values v(m, 1, val, 1, 2, t, q);  // corners, then the midpoints of (0,1), (1,2), (2,0)
    // Face 1 starts at weight 12, that is 3 points times 4 coordinates. The six expected values
    // are 6, 3, 2.5, 4.5, 2.75 and 4.25.
    const double *w = &t.wgt[12];
    double p[3] = {lin(w), lin(w + 4), lin(w + 8)};
    const double expected[6] = {p[0], p[1], p[2], (p[0] + p[1]) / 2, (p[1] + p[2]) / 2, (p[2] + p[0]) / 2};
    for (int k = 0; k < 6; k++) EXPECT_NEAR(v.tri[6 + k], expected[k], 1e-6) << k;
  }
}

TEST(CappingFields, VertexFieldsOnTheOtherKindsFollowTheirReferenceMaps) {
  // Vertex values 1, 2, 4, ... 2^(k) at local vertex k.
  struct Case { int typ; int nbrVer; std::array<double, 4> w; double expected; };
  // The meaning of w depends on the kind: x, y, z for the hexahedron and pyramid, but three
  // triangle weights and then the height for the prism. The prism case gives 0.75 * 1.5 + 0.25 *
  // 12 = 4.125.
  const Case cases[] = {
      {11, 8, {1, 0, 0, 0}, 2},                                   // hexahedron vertex 1
      {11, 8, {0.5, 0.5, 0.5, 0}, 255.0 / 8},                     // trilinear mean
      {11, 8, {0.25, 0, 0, 0}, 0.75 * 1 + 0.25 * 2},              // along edge 0-1
      {10, 6, {0.5, 0.5, 0, 0.25}, 0.75 * 1.5 + 0.25 * 12},       // prism: (1+2)/2 below, (8+16)/2 above
      {9, 5, {0.5, 0.5, 0, 0}, (1 + 2 + 4 + 8) / 4.0},            // pyramid base centre
      {9, 5, {0, 0, 1, 0}, 16},                                   // pyramid apex
  };
  for (const Case &c : cases) {
    CapMesh m;
    // All vertices may coincide because the expected values depend only on reference coordinates
    // and vertex values.
    std::vector<Pt> pts(c.nbrVer, Pt{0, 0, 0});
    m.vertices(pts);
    std::vector<int> row;
    std::vector<double> val = {0};
    for (int k = 0; k < c.nbrVer; k++) {
      row.push_back(k + 1);
      val.push_back(std::pow(2.0, k));
    }
    m.elements(c.typ, {row});
    Faces t(3), q(4);
    // One point repeated three times makes every node of the face carry the same expected value.
    t.add(c.typ, 1, {c.w, c.w, c.w});
    Values v(m, 1, val, 1, 1, t, q);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(v.tri[3 + k], c.expected, 1e-5) << c.typ;
  }
}

TEST(CappingFields, QuadrilateralFacesUseTheBilinearMapOfTheirPoints) {
  CapMesh m;
  m.vertices(std::vector<Pt>(8, Pt{0, 0, 0}));
  m.elements(11, {{1, 2, 3, 4, 5, 6, 7, 8}});
  // f = 1 + x + 2y + 4z on the unit cube, given at its vertices.
  std::vector<double> val = {0, 1, 2, 4, 3, 5, 6, 8, 7};
  Faces t(3), q(4);
  // The face is the slice z = 0.5 with its corners in cyclic order, so the 4z term adds 2
  // everywhere. The corners give 3, 4, 6, 5 and the centre 4.5.
  q.add(11, 1, {{{0, 0, 0.5, 0}}, {{1, 0, 0.5, 0}}, {{1, 1, 0.5, 0}}, {{0, 1, 0.5, 0}}});
  Values v(m, 1, val, 1, 2, t, q);  // nine nodes: corners, side midpoints, centre
  const double uv[9][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}, {0.5, 0.5}};
  for (int k = 0; k < 9; k++) EXPECT_NEAR(v.qua[9 + k], 1 + uv[k][0] + 2 * uv[k][1] + 2, 1e-5) << k;
}

TEST(CappingFields, DegreeTwoElementFieldReproducesAQuadratic) {
  CapMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.elements(8, {{1, 2, 3, 4}});
  // q(l) = l1^2 + 2 l2 l3 - l0 + 3 at the ten nodes (vertices, then the mid-edges (0,1) (1,2)
  // (2,0) (0,3) (1,3) (2,3)): Lagrange values of element 1 at indices 10..19.
  auto q = [](const double *l) { return l[1] * l[1] + 2 * l[2] * l[3] - l[0] + 3; };
  const int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  // Ten values per element with element 0 unused, hence 20 entries.
  std::vector<double> val(20, 0.0);
  for (int k = 0; k < 4; k++) {
    double l[4] = {0, 0, 0, 0};
    l[k] = 1;
    val[10 + k] = q(l);
  }
  // Mid-edge nodes follow the four vertices; edge (2,3) lands at index 19 with 2 * 0.25 + 3 = 3.5.
  for (int k = 0; k < 6; k++) {
    double l[4] = {0, 0, 0, 0};
    l[edge[k][0]] = l[edge[k][1]] = 0.5;
    val[14 + k] = q(l);
  }
  Faces t(3), f(4);
  t.add(8, 1, {{{0.5, 0, 0, 0.5}}, {{0, 0.5, 0, 0.5}}, {{0, 0, 0.5, 0.5}}});
  t.add(8, 1, {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 0, 1}}});  // points on parent vertices
  Values v(m, 10, val, 2, 2, t, f);
  const double bary[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}};
  for (int face = 1; face <= 2; face++)
    for (int p = 0; p < 6; p++) {
      double l[4] = {0, 0, 0, 0};
      // Combines the parent coordinates of the three corners by the node's triangle weights, which
      // gives the point where q is evaluated exactly.
      for (int r = 0; r < 4; r++)
        for (int k = 0; k < 3; k++) l[r] += bary[p][k] * t.wgt[(3 * face + k) * 4 + r];
      EXPECT_NEAR(v.tri[6 * face + p], q(l), 1e-5) << face << " node " << p;
    }
  // Index 12 is the first node of face 2, at parent vertex 0, where q is -1 + 3 = 2.
  EXPECT_NEAR(v.tri[12], val[10], 1e-6);  // a point on a parent vertex takes its Lagrange value
}

TEST(CappingFields, DegreeZeroFieldGivesOneValuePerFace) {
  CapMesh m;
  m.vertices(std::vector<Pt>(4, Pt{0, 0, 0}));
  m.elements(8, {{1, 2, 3, 4}, {1, 2, 3, 4}});
  Faces t(3), q(4);
  // Face 1 names element 2 and face 2 names element 1, so the results come out swapped if values
  // are read by face number instead of parent.
  t.add(8, 2, {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}});
  t.add(8, 1, {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}});
  Values v(m, 1, {0, 7.5, -2.25}, 0, 0, t, q);
  EXPECT_DOUBLE_EQ(v.tri[1], -2.25);
  EXPECT_DOUBLE_EQ(v.tri[2], 7.5);
}

TEST(CappingFields, NoFacesGivesRowZeroOnly) {
  CapMesh m;
  Faces t(3), q(4);
  Values v(m, 1, {0}, 1, 1, t, q);
  // Both arrays must exist even without faces.
  EXPECT_NE(v.tri, nullptr);
  EXPECT_NE(v.qua, nullptr);
}

TEST(CappingFields, ParentsOutsideTheMeshAreReportedNotRead) {
  CapMesh m;
  m.vertices(std::vector<Pt>(4, Pt{0, 0, 0}));
  m.elements(8, {{1, 2, 3, 4}, {1, 2, 3, 40}});
  std::vector<double> val = {0, 1, 1, 1, 1};
  Faces t(3), q(4);
  const std::vector<std::array<double, 4>> w = {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}};
  t.add(8, 3, w);        // no element 3
  t.add(8, 2, w);        // vertex 40 of a 4-vertex mesh
  t.add(8, 1, w);        // a sound face
  Values v(m, 1, val, 1, 1, t, q);
  // Indices 3 to 8 belong to the two rejected faces and stay zero; the sound face after them still
  // gets its values at 9 to 11.
  for (int k = 0; k < 6; k++) EXPECT_EQ(v.tri[3 + k], 0) << k;
  for (int k = 0; k < 3; k++) EXPECT_NEAR(v.tri[9 + k], 1, 1e-7);
  EXPECT_NE(v.out.find("element 3 of type 8"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("element 2 of type 8 names a vertex"), std::string::npos) << v.out;
  // A field degree beyond the 1331-value buffer: no values, no overflow.
  Values big(m, 2000, std::vector<double>(5000, 1.0), 12, 1, t, q);
  // The degree applies to the whole field, so the sound third face also stays zero.
  for (int k = 0; k < 9; k++) EXPECT_EQ(big.tri[3 + k], 0);
  EXPECT_NE(big.out.find("above 10"), std::string::npos);
}

TEST(CappingFieldsDeathTest, AParentThatIsNotAVolumeKindEndsTheProgram) {
  // This style runs the death test in a freshly started process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CapMesh m;
  m.vertices(std::vector<Pt>(4, Pt{0, 0, 0}));
  m.elements(8, {{1, 2, 3, 4}});
  Faces t(3), q(4);
  t.add(5, 1, {{{1, 0, 0, 0}}, {{0, 1, 0, 0}}, {{0, 0, 1, 0}}});
  // The constructor runs in the child process, so its exit with code 1 leaves the test run alive.
  EXPECT_EXIT(Values(m, 1, {0, 1, 1, 1, 1}, 1, 1, t, q), testing::ExitedWithCode(1),
              "");
}
