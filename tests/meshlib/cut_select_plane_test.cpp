// Plane-cut selection. Expected lists are worked out by hand from the vertex coordinates, or
// by brute force over the generated grid.
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "tests/meshlib/cut_fixture.h"
#include "support/support.h"

namespace {

std::vector<int> select(CutMesh &m, std::vector<double> plane, int typ, int threads = 0, int *rc = nullptr) {
  int nbr = -1, *lst = nullptr;
  const int r = threads ? zub_GetVolumeMeshCutEntitiesByTypThreads(m.obj, plane.data(), typ, threads, &nbr, &lst,
                                                                    &m.status)
                        : zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane.data(), typ, &nbr, &lst, &m.status);
  if (rc) *rc = r;
  EXPECT_EQ(r, 0) << m.status.msg;
  std::vector<int> out(lst, lst + (nbr > 0 ? nbr : 0));
  free(lst);
  return out;
}

TEST(CutPlaneSelection, SelectsUnitCubeElementsByHand) {
  struct Case {
    const char *what;
    bool hexahedron;
    std::vector<double> plane;
    std::vector<int> expected;
  } cases[] = {
      {"z = 0.5 cuts every tetrahedron of the cube", false, {0, 0, 1, -0.5}, {1, 2, 3, 4, 5, 6}},
      // x - y > 0.5 only at (1,0,0) = vertex 2 and (1,0,1) = vertex 6: tetrahedra 1, 3, 4 hold one.
      {"x - y = 0.5 cuts the tetrahedra holding vertex 2 or 6", false, {1, -1, 0, -0.5}, {1, 3, 4}},
      // Vertices on z = 0 count as negative, those on z = 1 positive: still both signs.
      {"z = 0 through the bottom face", false, {0, 0, 1, 0}, {1, 2, 3, 4, 5, 6}},
      {"z = 1 touching the top: on-plane is negative", false, {0, 0, 1, -1}, {}},
      {"constant plane cuts nothing", false, {0, 0, 0, 3}, {}},
      {"z = 0.5 cuts the hexahedron", true, {0, 0, 1, -0.5}, {1}},
      {"x = 2 misses the hexahedron", true, {1, 0, 0, -2}, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    CutMesh m;
    if (c.hexahedron)
      m.cubeAsHexahedron();
    else
      m.cubeAsSixTetrahedra();
    const int typ = c.hexahedron ? 11 : 8;
    EXPECT_EQ(select(m, c.plane, typ), c.expected);
    EXPECT_EQ(select(m, c.plane, typ, 2), c.expected) << "pool of two threads";
  }
}

TEST(CutPlaneSelection, VertexOnThePlaneCountsAsNegative) {
  // One tetrahedron per row; plane z = 0.
  struct Case {
    std::vector<double> z;
    bool cut;
  } cases[] = {
      {{0, 1, 1, 1}, true},     // on the plane and positive
      {{0, 0, 0, 0}, false},    // all on the plane
      {{0, -1, -1, -1}, false}, // on the plane and negative
      {{-1, 1, 1, 1}, true},
  };
  for (const auto &c : cases) {
    CutMesh m;
    m.vertices({{0, 0, c.z[0]}, {1, 0, c.z[1]}, {0, 1, c.z[2]}, {0, 0, c.z[3] + 0.0}});
    m.elements(8, {{1, 2, 3, 4}});
    EXPECT_EQ(select(m, {0, 0, 1, 0}, 8), c.cut ? std::vector<int>{1} : std::vector<int>{});
  }
}

TEST(CutPlaneSelection, NotANumberPlaneCutsNothing) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(select(m, {nan, 0, 1, -0.5}, 8).empty());
}

TEST(CutPlaneSelection, LeavesOutElementsNamingMissingVertices) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  // Element 2 names vertex 0, element 4 vertex 9 (8 vertices): both are skipped on either way.
  auto rows = CutMesh::sixTets(1, 2, 3, 4, 5, 6, 7, 8);
  rows[1][2] = 0;
  rows[3][0] = 9;
  m.elements(8, rows);
  EXPECT_EQ(select(m, {0, 0, 1, -0.5}, 8), (std::vector<int>{1, 3, 5, 6}));
  EXPECT_EQ(select(m, {0, 0, 1, -0.5}, 8, 3), (std::vector<int>{1, 3, 5, 6}));
}

TEST(CutPlaneSelection, HighOrderNodeOnTheOtherSideCuts) {
  // P2 tetrahedron: vertices below z = 0.5, the mid-edge node of edge (0,1) lifted above it.
  CutMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0.4}, {0.5, 0, 0.9}, {0.5, 0.5, 0},
              {0, 0.5, 0}, {0, 0, 0.2}, {0.5, 0, 0.2}, {0, 0.5, 0.2}});
  m.elements(15, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}});
  EXPECT_EQ(select(m, {0, 0, 1, -0.5}, 15), std::vector<int>{1});
  m.obj->verCrd[3 * 5 + 2] = 0.1;  // the node back below: nothing cut
  EXPECT_TRUE(select(m, {0, 0, 1, -0.5}, 15).empty());
}

TEST(CutPlaneSelection, EmptyResultsAndMissingArguments) {
  CutMesh m;
  m.cubeAsSixTetrahedra();
  double plane[4] = {0, 0, 1, -0.5};
  int nbr = 7, *lst = (int *)&nbr;
  // A type without elements.
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane, 11, &nbr, &lst, &m.status), 0);
  EXPECT_EQ(nbr, 0);
  EXPECT_EQ(lst, nullptr);
  // Nothing cut: null on the serial way, an allocation on the pool way.
  double far[4] = {0, 0, 1, -5};
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypThreads(m.obj, far, 8, 1, &nbr, &lst, &m.status), 0);
  EXPECT_EQ(lst, nullptr);
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypThreads(m.obj, far, 8, 2, &nbr, &lst, &m.status), 0);
  EXPECT_EQ(nbr, 0);
  EXPECT_NE(lst, nullptr);
  free(lst);

  struct Case {
    zub_object *obj;
    int *nbr;
    int **lst;
    const char *msg;
  } cases[] = {
      {nullptr, &nbr, &lst, "NULL (ZubObject)    parameter on input\n"},
      {m.obj, nullptr, &lst, "NULL (nbrCutEnt)    parameter on input\n"},
      {m.obj, &nbr, nullptr, "NULL (lstCutEnt)    parameter on input\n"},
  };
  for (const auto &c : cases) {
    ZubInt_Status st{};
    nbr = 5;
    EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(c.obj, plane, 8, c.nbr, c.lst, &st), 2);
    EXPECT_STREQ(st.msg, c.msg);
    if (c.nbr) {
      EXPECT_EQ(nbr, 5) << "outputs are reset only once every check has passed";
    }
  }
  EXPECT_EQ(zub_GetVolumeMeshCutEntitiesByTypPar(m.obj, plane, 8, &nbr, &lst, nullptr), 2);
}

// The threshold: 1,000,000 tetrahedra run on the pool, 999,999 on the calling thread, and
// both agree with a brute-force test of every element written here.
TEST(CutPlaneSelection, PoolAndSerialWaysGiveTheSameListOnAMillionElements) {
  CutMesh m;
  structuredTetrahedra(m, 60, 60, 47, 1000000);  // 1,015,200 generated, the first 1,000,000 kept
  const std::vector<double> plane = {1, 2, 3, -151.3};
  std::vector<int> expected;
  for (int e = 1; e <= 1000000; e++) {
    int pos = 0;
    for (int c = 0; c < 4; c++) {
      const double *x = &m.obj->verCrd[3 * m.obj->tetIdx[4 * e + c]];
      pos += (x[0] + 2 * x[1] + 3 * x[2] - 151.3) > 0;
    }
    if (pos > 0 && pos < 4) expected.push_back(e);
  }
  ASSERT_GT(expected.size(), 1000u);
  const std::vector<int> pooled = select(m, plane, 8);
  EXPECT_TRUE(pooled == expected);
  m.obj->nbrTet = 999999;
  std::vector<int> serial = select(m, plane, 8);
  if (expected.back() == 1000000) expected.pop_back();
  EXPECT_TRUE(serial == expected);
  m.obj->nbrTet = 1000000;
}

// A pool with more threads than the mesh has vertices cannot register the vertex range: the
// signs must still be made (here on the calling thread) before the elements are tested.
TEST(CutPlaneSelection, FewerVerticesThanThreadsStillGetSigns) {
  CutMesh m;
  m.vertices({{0, 0, 0}, {0, 0, 1}});
  const int n = 64;
  std::vector<std::vector<int>> rows(n, {1, 2, 1, 2});
  m.elements(8, rows);
  std::vector<int> all;
  for (int e = 1; e <= n; e++) all.push_back(e);
  EXPECT_EQ(select(m, {0, 0, 1, -0.5}, 8, 8), all);
  EXPECT_EQ(select(m, {0, 0, 1, -1.5}, 8, 8), std::vector<int>{});
}

// The capping selection on a pool of four threads and on the calling thread, over a grid of
// 6 x 6 x 6 cubes whose middle layer z = 3 is left a rounding off in turns (1e-13 up and down, or
// on it): the same list for planes through the layer, 1e-13 and 1e-9 off it either way, and
// an oblique one; and every element that the plain selection finds cut is in it.
TEST(CutPlaneSelection, TheCappingSelectionListsAlikeOnAPoolAndOnTheCallingThread) {
  CutMesh m;
  structuredTetrahedra(m, 6, 6, 6);
  for (int v = 1; v <= m.obj->nbrVer; v++) {
    double &z = m.obj->verCrd[3 * v + 2];
    if (z == 3) z += v % 3 == 0 ? 0 : (v % 3 == 1 ? 1e-13 : -1e-13);
  }
  const std::vector<std::vector<double>> planes = {{0, 0, 1, -3},         {0, 0, 1, -3 - 1e-13}, {0, 0, 1, -3 + 1e-13},
                                                   {0, 0, -1, 3 + 1e-9},  {0, 0, 1, -3 + 1e-9},  {1, 2, 3, -18.37},
                                                   {0, 0, 1, -3 - 5e-11}};
  for (const auto &plane : planes) {
    SCOPED_TRACE(testing::Message() << plane[2] << " z + " << plane[3]);
    std::vector<int> lists[2];
    for (int w = 0; w < 2; w++) {
      int nbr = -1, *lst = nullptr;
      ASSERT_EQ(zub_GetVolumeMeshCappingEntitiesByTypThreads(m.obj, plane.data(), 8, w ? 4 : 1, &nbr, &lst, &m.status),
                0);
      lists[w].assign(lst, lst + nbr);
      free(lst);
    }
    EXPECT_EQ(lists[0], lists[1]);
    ASSERT_FALSE(lists[0].empty());
    for (int e : select(m, plane, 8)) EXPECT_TRUE(std::binary_search(lists[0].begin(), lists[0].end(), e)) << e;
  }
}

}  // namespace

// The selection that also gives the box of the vertices and their largest plane value, on pools
// of 2, 3 and 8 workers against the calling thread and brute force: a chain of 996 tetrahedra over
// 1,000 vertices whose largest value and box corners lie in different workers' ranges, with
// coordinates that are not numbers, in both precisions; more workers than elements works on
// the calling thread. The lists are the plain selection's.
TEST(CutPlaneSelection, TheSelectionsBoxAndLargestValueAreTheSameOnEveryPool) {
  const double nan = std::nan("");
  std::vector<std::vector<double>> pts;
  for (int i = 0; i < 1000; i++) pts.push_back({std::fmod(i * 0.37, 5.0), -2.0 + i % 7, (i * 13 % 101) * 0.01});
  pts[3] = {nan, 1, 1};
  pts[998] = {9.5, -7, nan};
  std::vector<std::vector<int>> rows;
  for (int v = 1; v + 3 <= 1000 - 1; v++) rows.push_back({v, v + 1, v + 2, v + 3});
  std::vector<double> plane = {0.5, -1, 2, -0.25};
  double highest = -INFINITY, lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const auto &x : pts) {
    const double f = ((plane[0] * x[0] + plane[1] * x[1]) + plane[2] * x[2]) + plane[3];
    if (f > highest) highest = f;
    for (int c = 0; c < 3; c++) {
      if (x[c] < lo[c]) lo[c] = x[c];
      if (x[c] > hi[c]) hi[c] = x[c];
    }
  }
  for (bool single : {false, true}) {
    CutMesh m;
    m.vertices(pts);
    m.elements(8, rows);
    if (single) {
      const int n = (int)pts.size();
      m.obj->verCrdFlt = (float *)calloc(3 * (size_t)(n + 1), sizeof(float));
      for (int i = 3; i < 3 * (n + 1); i++) m.obj->verCrdFlt[i] = (float)m.obj->verCrd[i];
      free(m.obj->verCrd);
      m.obj->verCrd = nullptr;
    }
    const std::vector<int> plain = select(m, plane, 8, 1);
    ASSERT_GT(plain.size(), 10u);
    double serialBox[6], serial = 0;
    for (int threads : {1, 2, 3, 8, 2000}) {
      SCOPED_TRACE(std::to_string(threads) + (single ? " workers, single precision" : " workers"));
      double box[6], high = 0;
      int nCut = -1, *lst = nullptr;
      ASSERT_EQ(zub_GetVolumeMeshCutEntitiesAndHighestByTyp(m.obj, plane.data(), 8, threads, &nCut, &lst, &m.status,
                                                            box, &high),
                0);
      EXPECT_EQ(std::vector<int>(lst, lst + nCut), plain);
      free(lst);
      if (threads == 1) {
        std::copy(box, box + 6, serialBox);
        serial = high;
        if (!single) {
          EXPECT_EQ(high, highest);
          for (int c = 0; c < 3; c++) {
            EXPECT_EQ(box[2 * c], lo[c]);
            EXPECT_EQ(box[2 * c + 1], hi[c]);
          }
        }
      }
      EXPECT_EQ(high, serial);
      for (int k = 0; k < 6; k++) EXPECT_EQ(box[k], serialBox[k]);
    }
  }
}
