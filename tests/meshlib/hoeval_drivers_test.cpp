// Normalized jacobian of single elements with hand-computed values, and the walkers and element
// loops over whole mesh objects (serial and parallel give the same values).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "meshlib/meshlib.h"

namespace {

// Vertex array with the empty slot 0, from a flat list of points.
std::vector<double> vertices(const std::vector<double> &pts) {
  // Three zeros occupy slot 0, so vertex i starts at crd[3 * i] and node numbers count from 1.
  std::vector<double> crd(3, 0.0);
  crd.insert(crd.end(), pts.begin(), pts.end());
  return crd;
}
// Node list 1..n, one-based to match the empty slot 0 of vertices(): an element whose points were
// listed in order refers to them unchanged.
std::vector<int> iota(int n) {
  std::vector<int> v(n);
  for (int i = 0; i < n; i++) v[i] = i + 1;
  return v;
}
// Straight P2 triangle (x0, x1, x2 2-D corners) with its edge nodes at the midpoints.
std::vector<double> p2Triangle(const double (*c)[2]) {
  std::vector<double> pts;
  // Each row names the two corners averaged for a node. A repeated corner gives the corner itself,
  // 0.5 * (c + c), so the three corners come first, followed by the midpoints of edges 0-1, 1-2
  // and 2-0.
  const int e[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {1, 2}, {2, 0}};
  // The inner loop appends z = 0 after the second coordinate, giving the three doubles per point
  // that vertices() needs.
  for (auto &ed : e)
    for (int k = 0; k < 2; k++) pts.push_back(0.5 * (c[ed[0]][k] + c[ed[1]][k])), k == 1 ? pts.push_back(0.0) : void();
  return pts;
}

TEST(HoevalNormalizedJacobian, StraightScaledAndMirroredP2TrianglesGiveOne) {
  // The third triangle is the first with two corners exchanged. Its jacobian is negative, and
  // dividing by an equally negative mean still yields 1.
  const double cases[3][3][2] = {{{0, 0}, {1, 0}, {0, 1}}, {{1, 1}, {7, 2}, {3, 9}}, {{0, 0}, {0, 1}, {1, 0}}};
  for (const auto &c : cases) {
    std::vector<double> crd = vertices(p2Triangle(c));
    std::vector<int> nodes = iota(6);
    double out[6];
    zub_ComputeP2TriNormalizedJacobian(crd.data(), nodes.data(), out);
    for (double v : out) EXPECT_NEAR(v, 1.0, 1e-13);
  }
}

// J is linear in xi, so its Bernstein coefficients on the degree-2 lattice equal its values at the
// lattice nodes, and one formula gives all six expected numbers.
TEST(HoevalNormalizedJacobian, CurvedP2TriangleHasTheKnownPolynomial) {
  // Edge node of edge 0-1 lifted by delta: y = eta + 4 delta xi (1 - xi - eta), x = xi, so
  // J = 1 - 4 delta xi, mean 1 - 4 delta / 3; xi is the weight of vertex 1.
  const double delta = 0.1;
  const double c[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  std::vector<double> pts = p2Triangle(c);
  // Index 3 * 3 + 1 is the y coordinate of node 3, the midpoint of edge 0-1. The slot-0 offset
  // does not apply yet because vertices() runs afterwards.
  pts[3 * 3 + 1] += delta;
  std::vector<double> crd = vertices(pts);
  std::vector<int> nodes = iota(6);
  double out[6];
  zub_ComputeP2TriNormalizedJacobian(crd.data(), nodes.data(), out);
  const double xi[6] = {0, 1, 0, 0.5, 0.5, 0};  // nodes (2,0,0) (0,2,0) (0,0,2) (1,1,0) (0,1,1) (1,0,1)
  const double mean = 1 - 4 * delta / 3;
  double mn = 1e9;
  for (int k = 0; k < 6; k++) {
    EXPECT_NEAR(out[k], (1 - 4 * delta * xi[k]) / mean, 1e-13) << k;
    mn = std::fmin(mn, out[k]);
  }
  // The smallest value is at vertex 1, where xi = 1: 1 - 0.4 = 0.6, divided by the mean 0.8667,
  // about 0.692.
  EXPECT_NEAR(mn, 0.6 / mean, 1e-13);
}

TEST(HoevalNormalizedJacobian, TrapezoidPyramidAndBoxHexahedron) {
  {  // Q1 trapezoid (0,0) (2,0) (1,1) (0,1): J = 2 - v, mean 1.5.
    // The horizontal width shrinks from 2 at v = 0 to 1 at v = 1. The first two samples therefore
    // expect 2 / 1.5 and the last two 1 / 1.5.
    std::vector<double> crd = vertices({0, 0, 0, 2, 0, 0, 1, 1, 0, 0, 1, 0});
    std::vector<int> nodes = iota(4);
    double out[4];
    zub_ComputeQ1QuadNormalizedJacobian(crd.data(), nodes.data(), out);
    const double want[4] = {2 / 1.5, 2 / 1.5, 1 / 1.5, 1 / 1.5};
    for (int k = 0; k < 4; k++) EXPECT_NEAR(out[k], want[k], 1e-14) << k;
  }
  {  // Reference pyramid: (1 - z)^2 at the 14 nodes of the degree-2 lattice.
    std::vector<double> crd = vertices({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1});
    std::vector<int> nodes = iota(5);
    double out[14];
    zub_ComputeP1PyrNormalizedJacobian(crd.data(), nodes.data(), out);
    // Heights come from the library's own lattice rows, three integers per node with the layer
    // last, so the test does not assume a sample order. Layers 0, 1 and 2 give z = 0, 0.5 and 1,
    // hence 1, 0.25 and 0.
    const int *rows = zub_LatticeRows(ZUB_LAT_PYR, 2);
    for (int k = 0; k < 14; k++) {
      const double z = rows[3 * k + 2] / 2.0;
      EXPECT_NEAR(out[k], (1 - z) * (1 - z), 1e-14) << k;
    }
  }
  {  // Box and its mirror image: 1 everywhere (division by the signed mean).
    std::vector<double> box = {0, 0, 0, 2, 0, 0, 2, 3, 0, 0, 3, 0, 0, 0, 5, 2, 0, 5, 2, 3, 5, 0, 3, 5};
    // The second pass negates the box in place, so the plain box has to be tested first.
    for (int mirror = 0; mirror < 2; mirror++) {
      if (mirror)
        for (double &x : box) x = -x;  // point reflection in 3-D: negative jacobian
      std::vector<double> crd = vertices(box);
      std::vector<int> nodes = iota(8);
      double out[27];
      zub_ComputeQ1HexaNormalizedJacobian(crd.data(), nodes.data(), out);
      for (double v : out) EXPECT_NEAR(v, 1.0, 1e-13);
    }
  }
  {  // A collapsed element: all zero, no scaling.
    // All eight corners coincide, which makes both the jacobian and its mean zero. The exact
    // comparison with 0.0 would also fail on a NaN from 0 / 0.
    std::vector<double> crd = vertices(std::vector<double>(24, 1.5));
    std::vector<int> nodes = iota(8);
    double out[27];
    zub_ComputeQ1HexaNormalizedJacobian(crd.data(), nodes.data(), out);
    for (double v : out) EXPECT_EQ(v, 0.0);
  }
}

// Straight elements of every high-order kind and degree: nodes at the reference positions
// (an affine image), which must give 1 at every sample.
TEST(HoevalNormalizedJacobian, StraightElementsOfEveryKindAndDegreeGiveOne) {
  // lat and deg choose the reference nodes, and nsamp is the number of values fn has to write. For
  // example, the degree-2 hexahedron has a jacobian of degree 3 * 2 - 1 = 5 per direction, so 6 *
  // 6 * 6 = 216 samples. typ only labels failure messages.
  struct Case {
    int typ, lat, deg, nsamp;
    void (*fn)(const double *, const int *, double *);
  } cases[] = {
      {14, ZUB_LAT_QUA, 2, 16, zub_ComputeQ2QuadNormalizedJacobian},
      {15, ZUB_LAT_TET, 2, 20, zub_ComputeP2TetraNormalizedJacobian},
      {16, ZUB_LAT_HEX, 2, 216, zub_ComputeQ2HexaNormalizedJacobian},
      {18, ZUB_LAT_PRI, 2, 126, zub_ComputeP2PrismNormalizedJacobian},
      {10, ZUB_LAT_PRI, 1, 18, zub_ComputeP1PrismNormalizedJacobian},
      {20, ZUB_LAT_TRI, 3, 15, zub_ComputeP3TriNormalizedJacobian},
      {21, ZUB_LAT_QUA, 3, 36, zub_ComputeQ3QuadNormalizedJacobian},
      {22, ZUB_LAT_TET, 3, 84, zub_ComputeP3TetraNormalizedJacobian},
      {23, ZUB_LAT_HEX, 3, 729, zub_ComputeQ3HexaNormalizedJacobian},
      {25, ZUB_LAT_PRI, 3, 405, zub_ComputeP3PrismNormalizedJacobian},
      {27, ZUB_LAT_TRI, 4, 28, zub_ComputeP4TriNormalizedJacobian},
      {28, ZUB_LAT_QUA, 4, 64, zub_ComputeQ4QuadNormalizedJacobian},
      {29, ZUB_LAT_TET, 4, 220, zub_ComputeP4TetraNormalizedJacobian},
      {32, ZUB_LAT_PRI, 4, 726, zub_ComputeP4PrismNormalizedJacobian},
      {30, ZUB_LAT_HEX, 4, 1331, zub_ComputeQ4HexaNormalizedJacobian},
  };
  // An affine map with determinant -7.5 (mirrors too) applied to the reference coordinates.
  const double A[3][3] = {{2, 0.5, 0}, {0, -1.5, 0.25}, {0.1, 0, 2.5}};
  for (const Case &c : cases) {
    int w = 0;
    const int base = c.lat == ZUB_LAT_TRI ? 5 : c.lat == ZUB_LAT_QUA ? 7 : c.lat == ZUB_LAT_TET ? 8 : c.lat == ZUB_LAT_PRI ? 10 : 11;
    // w receives the number of doubles per node, which differs between lattices and serves as the
    // row stride below. The array is released with free() once the points are copied.
    double *ref = GetCrdNodByTyp(base, c.deg, &w);
    const int n = zub_LatticeSize(c.lat, c.deg);
    std::vector<double> pts;
    for (int k = 0; k < n; k++) {
      // Unset coordinates stay 0 for surface lattices. The third row of A still gives them z = 0.1
      // * r[0], so these elements lie tilted out of the xy plane.
      double r[3] = {0, 0, 0};
      // Triangle, prism and tetrahedron rows are read from their second value on; quadrilateral
      // and hexahedron rows are used whole. A prism takes its height from the fourth value.
      if (c.lat == ZUB_LAT_TRI || c.lat == ZUB_LAT_PRI) r[0] = ref[k * w + 1], r[1] = ref[k * w + 2];
      else if (c.lat == ZUB_LAT_TET) r[0] = ref[k * w + 1], r[1] = ref[k * w + 2], r[2] = ref[k * w + 3];
      else for (int i = 0; i < w; i++) r[i] = ref[k * w + i];
      if (c.lat == ZUB_LAT_PRI) r[2] = ref[k * w + 3];
      for (int i = 0; i < 3; i++) pts.push_back(A[i][0] * r[0] + A[i][1] * r[1] + A[i][2] * r[2]);
    }
    free(ref);
    std::vector<double> crd = vertices(pts);
    std::vector<int> nodes = iota(n);
    // One extra entry holds a marker that must survive the call, so a function writing one sample
    // too many is noticed.
    std::vector<double> out(c.nsamp + 1, -42.0);
    c.fn(crd.data(), nodes.data(), out.data());
    for (int k = 0; k < c.nsamp; k++) ASSERT_NEAR(out[k], 1.0, 1e-11) << "type " << c.typ << " sample " << k;
    EXPECT_EQ(out[c.nsamp], -42.0) << "type " << c.typ << " wrote past its samples";
  }
}

// ---- walkers on mesh objects ----

struct ObjectFixture {
  zub_object *obj = nullptr;
  ObjectFixture() { zub_NewInterface(&obj); }
  ~ObjectFixture() { zub_FreeInterface(&obj); }
  void setVertices(const std::vector<double> &pts) {
    // pts holds whole triples without slot 0. The allocation adds three doubles for that slot,
    // zeroes them and copies the points behind it.
    obj->nbrVer = obj->maxVer = (int)pts.size() / 3;
    obj->verCrd = (double *)malloc(sizeof(double) * (pts.size() + 3));
    memset(obj->verCrd, 0, 3 * sizeof(double));
    memcpy(obj->verCrd + 3, pts.data(), pts.size() * sizeof(double));
  }
  // count elements of npe nodes, all sharing the node list given.
  int *elements(int count, const std::vector<int> &nodes) {
    // Row 0 is allocated but never filled; the nodes of element e start at e * npe. The caller
    // hands the malloc'ed array to the object.
    int *idx = (int *)malloc(sizeof(int) * ((size_t)count + 1) * nodes.size());
    for (int e = 1; e <= count; e++) memcpy(idx + e * nodes.size(), nodes.data(), nodes.size() * sizeof(int));
    return idx;
  }
};

TEST(HoevalJacobianDrivers, StraightTetrahedraGetOneAndASecondCallCreatesNothing) {
  ObjectFixture f;
  f.setVertices({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
  f.obj->dim = 3;
  f.obj->nbrTet = f.obj->maxTet = 2;
  f.obj->tetIdx = f.elements(2, {1, 2, 3, 4});
  // Row 2 starts at 2 * 4 = 8. Exchanging its entries 1 and 2 gives nodes 1, 3, 2, 4, hence a
  // negative volume.
  f.obj->tetIdx[8 + 1] = 3, f.obj->tetIdx[8 + 2] = 2;  // second one inverted
  // A start value that is no valid degree proves that the call stores 0 itself.
  int maxDeg = -5;
  EXPECT_EQ(zub_ComputeJacobian3D(f.obj, &maxDeg), 1);
  EXPECT_EQ(maxDeg, 0);
  ASSERT_NE(f.obj->tetJac, nullptr);
  EXPECT_EQ(f.obj->tetJac->deg, 0);
  EXPECT_EQ(f.obj->tetJac->nbrNod, 1);
  EXPECT_EQ(f.obj->tetJac->dim, 3);
  EXPECT_EQ(f.obj->tetJac->sol[1], 1.0);
  EXPECT_EQ(f.obj->tetJac->sol[2], 1.0);
  // The jacobian field from the first call is still attached, so nothing is created and the count
  // is 0.
  EXPECT_EQ(zub_ComputeJacobian3D(f.obj, &maxDeg), 0);
  maxDeg = 77;
  EXPECT_EQ(zub_ComputeJacobian3D(nullptr, &maxDeg), -1);  // failure, distinct from any count
  EXPECT_EQ(maxDeg, 77);
}

TEST(HoevalJacobianDrivers, PlanarObjectWithTwoKindsAndItsMinimum) {
  ObjectFixture f;
  // A curved P2 triangle (vertices 1-6) and a straight Q3 square (vertices 7-22).
  const double delta = 0.1;
  std::vector<double> pts = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, delta, 0, 0.5, 0.5, 0, 0, 0.5, 0};
  int w = 0;
  double *ref = GetCrdNodByTyp(7, 3, &w);
  // The square's 16 nodes follow the triangle's six, so its node numbers start at 7.
  for (int k = 0; k < 16; k++) pts.insert(pts.end(), {3 * ref[2 * k], 3 * ref[2 * k + 1], 0});
  free(ref);
  f.setVertices(pts);
  f.obj->dim = 2;
  f.obj->nbrP2Tri = 1;
  f.obj->p2TriIdx = f.elements(1, {1, 2, 3, 4, 5, 6});
  std::vector<int> q(16);
  for (int k = 0; k < 16; k++) q[k] = 7 + k;
  f.obj->nbrQ3Qua = 1;
  f.obj->q3QuaIdx = f.elements(1, q);
  int maxDeg = 0;
  EXPECT_EQ(zub_ComputeJacobian2D(f.obj, &maxDeg), 2);
  // The largest degree over both kinds is reported: 2 * (2 - 1) = 2 for the triangle and 2 * 3 - 1
  // = 5 for the square, which has 6 * 6 = 36 samples.
  EXPECT_EQ(maxDeg, 5);
  EXPECT_EQ(f.obj->p2TriJac->nbrNod, 6);
  EXPECT_EQ(f.obj->q3QuaJac->nbrNod, 36);
  EXPECT_EQ(f.obj->q3QuaJac->dim, 2);
  // Solutions also keep an empty block 0, so the samples of element 1 start at index 36.
  for (int k = 0; k < 36; k++) EXPECT_NEAR(f.obj->q3QuaJac->sol[36 + k], 1.0, 1e-12);
  // The min/max walker below has to create both fields anew, so the full ones are cleared first.
  // The assertion after these calls checks this for the triangle.
  zub_SetJacobian(f.obj, 13, nullptr, nullptr);
  zub_SetJacobian(f.obj, 21, nullptr, nullptr);
  ZubInt_Status st;
  zub_SetJacobian(f.obj, 13, nullptr, &st);
  zub_SetJacobian(f.obj, 21, nullptr, &st);
  ASSERT_EQ(f.obj->p2TriJac, nullptr);
  EXPECT_EQ(zub_ComputeJacobian2DMinMax(f.obj, &maxDeg), 2);
  EXPECT_EQ(f.obj->p2TriJac->nbrNod, 1);
  EXPECT_EQ(f.obj->p2TriJac->deg, 0);
  EXPECT_NEAR(f.obj->p2TriJac->sol[1], 0.6 / (1 - 4 * delta / 3), 1e-13);
  EXPECT_NEAR(f.obj->q3QuaJac->sol[1], 1.0, 1e-12);
}

TEST(HoevalJacobianDrivers, DegreeFourVolumesAreProjectedWithAWarning) {
  ObjectFixture f;
  int w = 0;
  double *ref = GetCrdNodByTyp(11, 4, &w);
  std::vector<double> pts(ref, ref + 125 * 3);
  free(ref);
  f.setVertices(pts);
  f.obj->dim = 3;
  f.obj->nbrQ4Hex = 1;
  f.obj->q4HexIdx = f.elements(1, iota(125));
  int maxDeg = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_ComputeJacobian3D(f.obj, &maxDeg), 1);
  const std::string out = testing::internal::GetCapturedStdout();
  // The whole captured text is compared, so any additional output fails the test as well.
  EXPECT_EQ(out, std::string("  Warning: Jacobian of ") + zub_GetTypeString(30) +
                     "(degree 11) is projected onto a solution of degree 10\n");
  // The exact degree is 3 * 4 - 1 = 11, but the field is stored at degree 10 with 11 * 11 * 11 =
  // 1331 values. maxDeg reports the stored degree, while zub_GetJacobianDegree reports the exact
  // one.
  EXPECT_EQ(maxDeg, 10);
  EXPECT_EQ(f.obj->q4HexJac->deg, 10);
  EXPECT_EQ(f.obj->q4HexJac->nbrNod, 1331);
  for (int k = 0; k < 1331; k++) ASSERT_NEAR(f.obj->q4HexJac->sol[1331 + k], 1.0, 1e-11);
  EXPECT_EQ(zub_GetJacobianDegree(30), 11);
  testing::internal::CaptureStdout();
  EXPECT_EQ(zub_GetJacobianDegree(12), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(": no jacobian for this type of entity !"), std::string::npos);
}

TEST(HoevalJacobianDrivers, ParallelLoopGivesTheSerialValuesOnAMillionElements) {
  // 1,000,000 P2 triangles over a few vertex sets, each a different curved triangle.
  const int count = 1000000;
  std::vector<double> crd(3, 0.0);
  // Element e uses vertex set e % 7. Element 9, for instance, takes set 2 and nodes 13 to 18.
  const int variants = 7;
  for (int v = 0; v < variants; v++) {
    const double d = 0.02 * v;
    const double pts[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0.5, d, 0, 0.5 + d, 0.5, 0, 0, 0.5 - d, 0};
    crd.insert(crd.end(), pts, pts + 18);
  }
  std::vector<int> idx((size_t)(count + 1) * 6);
  for (int e = 1; e <= count; e++)
    for (int k = 0; k < 6; k++) idx[(size_t)e * 6 + k] = 6 * (e % variants) + k + 1;
  for (int minimum = 0; minimum < 2; minimum++) {
    // The minimum loop shares the launch code; a smaller range keeps the sanitizer run short.
    const int m = minimum ? 200000 : count;
    // The minimum loop stores one value per element, the full loop six; both include slot 0. That
    // makes 200,001 and 6,000,006 entries.
    const size_t n = minimum ? m + 1 : (size_t)(m + 1) * 6;
    // Both arrays start at zero, so entries the loops leave alone, such as slot 0, compare equal.
    std::vector<double> serial(n, 0.0), parallel(n, 0.0);
    // The last argument is the thread count: 1 for the reference run, 3 for the run compared with
    // it.
    EXPECT_EQ(zub_ComputeJacobianByTypThreads(nullptr, crd.data(), 13, m, idx.data(), 6, serial.data(), minimum, 1), 0);
    EXPECT_EQ(zub_ComputeJacobianByTypThreads(nullptr, crd.data(), 13, m, idx.data(), 6, parallel.data(), minimum, 3), 0);
    // Equality is exact, without tolerance: an element's value must not depend on how the range is
    // divided among threads.
    EXPECT_TRUE(serial == parallel) << "minimum " << minimum;
    // Two untouched zero arrays would also be equal; a nonzero last entry shows that the loop
    // reached the final element.
    EXPECT_NE(serial[n - 1], 0.0);
  }
}

}  // namespace
