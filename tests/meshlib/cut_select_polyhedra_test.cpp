// Plane cut of polyhedra kept in the polygon structure, on small polyhedral meshes drawn by
// hand: two unit cubes stacked along z, plus special cells.
#include <limits>

#include "tests/meshlib/cut_fixture.h"

namespace {

// Vertices 1..12: (i, j, k) for k = 0, 1, 2 at 1 + i + 2j + 4k.
void stackedCubes(CutMesh &m, std::vector<std::vector<int>> extraPolygons = {},
                  std::vector<std::vector<int>> extraCells = {}) {
  std::vector<std::vector<double>> p;
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) p.push_back({(double)i, (double)j, (double)k});
  m.vertices(p);
  // Polygons 1..11: bottom, the shared middle square, top, then four sides per cube.
  std::vector<std::vector<int>> polygons = {{1, 3, 4, 2}, {5, 6, 8, 7}, {9, 10, 12, 11}};
  for (int k = 0; k < 2; k++) {
    const int b = 4 * k;
    polygons.push_back({b + 1, b + 2, b + 6, b + 5});
    polygons.push_back({b + 2, b + 4, b + 8, b + 6});
    polygons.push_back({b + 4, b + 3, b + 7, b + 8});
    polygons.push_back({b + 3, b + 1, b + 5, b + 7});
  }
  std::vector<std::vector<int>> cells = {{1, 2, 4, 5, 6, 7}, {-2, 3, 8, 9, 10, 11}};
  polygons.insert(polygons.end(), extraPolygons.begin(), extraPolygons.end());
  cells.insert(cells.end(), extraCells.begin(), extraCells.end());
  m.polyhedra(polygons, cells);
}

std::vector<int> polyCut(CutMesh &m, std::vector<double> plane, int threads = 1) {
  int nbr = -1, *lst = nullptr;
  EXPECT_EQ(zub_GetPolygonVolumeMeshCutEntitiesThreads(m.obj, plane.data(), threads, &nbr, &lst, &m.status), 0);
  std::vector<int> v(lst, lst + (nbr > 0 ? nbr : 0));
  free(lst);
  return v;
}

TEST(CutPolyhedra, StackedCubesByHand) {
  CutMesh m;
  stackedCubes(m);
  struct Case {
    std::vector<double> plane;
    std::vector<int> expected;
  } cases[] = {
      {{0, 0, 1, -0.5}, {1}},
      {{0, 0, 1, -1.0}, {2}},  // the middle layer is on the plane: negative, cell 1 is not cut
      {{0, 0, 1, -1.5}, {2}},
      {{1, 0, 0, -0.5}, {1, 2}},
      {{0, 0, 1, -3.0}, {}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(polyCut(m, c.plane), c.expected);
    EXPECT_EQ(polyCut(m, c.plane, 2), c.expected) << "pool of two threads";
    int nbr = -1, *lst = nullptr;
    std::vector<double> plane = c.plane;
    EXPECT_EQ(zub_GetPolygonVolumeMeshCutEntities(m.obj, plane.data(), &nbr, &lst, &m.status), 0);
    EXPECT_EQ(std::vector<int>(lst, lst + nbr), c.expected);
    free(lst);
  }
}

TEST(CutPolyhedra, SpecialCells) {
  CutMesh m;
  // Polygon 12 names vertex 13 (beyond the 12 vertices); polygon 13 is the top square again.
  // Cell 3: no face (an empty list between cells). Cell 4: cube 1 with a bad extra face.
  // Cell 5: first face all above z = 0.5 (the middle square), last one below (the bottom).
  stackedCubes(m, {{1, 2, 13}, {9, 10, 12, 11}}, {{}, {1, 2, 4, 5, 6, 7, 12}, {2, 13, 1}});
  EXPECT_EQ(polyCut(m, {0, 0, 1, -0.5}), (std::vector<int>{1, 5}));
  EXPECT_EQ(polyCut(m, {0, 0, 1, -0.5}, 2), (std::vector<int>{1, 5}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(polyCut(m, {0, 0, nan, -0.5}).empty());
}

TEST(CutPolyhedra, LongFaceIsReadUpToTheGetterLimit) {
  CutMesh m;
  // One cell of one face with 300 vertices: the first 257 below z = 0.5, the rest above.
  std::vector<std::vector<double>> p;
  std::vector<int> face;
  for (int i = 0; i < 300; i++) {
    p.push_back({(double)i, 0, i < 257 ? 0.0 : 1.0});
    face.push_back(i + 1);
  }
  m.vertices(p);
  m.polyhedra({face}, {{1}});
  EXPECT_TRUE(polyCut(m, {0, 0, 1, -0.5}).empty()) << "vertices beyond 257 are not read";
  m.obj->verCrd[3 * 1 + 2] = 1.0;  // vertex 1 above: now both sides within the first 257
  EXPECT_EQ(polyCut(m, {0, 0, 1, -0.5}), std::vector<int>{1});
}

TEST(CutPolyhedra, MissingArgumentsAndNoPolyhedra) {
  CutMesh m;
  m.cubeAsHexahedron();
  double plane[4] = {0, 0, 1, -0.5};
  int nbr = 2, *lst = &nbr;
  EXPECT_EQ(zub_GetPolygonVolumeMeshCutEntities(m.obj, plane, &nbr, &lst, &m.status), 0);
  EXPECT_EQ(nbr, 0);
  EXPECT_EQ(lst, nullptr);
  ZubInt_Status st{};
  EXPECT_EQ(zub_GetPolygonVolumeMeshCutEntities(nullptr, plane, &nbr, &lst, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (ZubObject)    parameter on input\n");
  EXPECT_EQ(zub_GetPolygonVolumeMeshCutEntities(m.obj, plane, &nbr, nullptr, &st), 2);
  EXPECT_STREQ(st.msg, "NULL (lstCutEnt)    parameter on input\n");
  EXPECT_EQ(zub_GetPolygonVolumeMeshCutEntities(m.obj, plane, &nbr, &lst, nullptr), 2);
}

}  // namespace
