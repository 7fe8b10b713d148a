// Removal of invalid entities: validity rule, compaction of references and fields, messages.
#include <string>

#include "tests/meshlib/edit_fixture.h"

namespace {

// Ten vertices numbered 1 to 10 in a line along x. A triangle built on them has no area, yet {1,
// 2, 3} counts as valid below: the tests exercise a rule on node numbers, not on shape.
std::vector<std::vector<double>> tenVertices() {
  std::vector<std::vector<double>> p;
  for (int i = 1; i <= 10; i++) p.push_back({(double)i, 0, 0});
  return p;
}

TEST(EditRemoveInvalid, ValidMeshLosesNothingAndPrintsNothing) {
  EditMesh m;
  m.vertices(tenVertices());
  m.triangles({{1, 2, 3}, {4, 5, 6}}, {1, 2});
  // Vertex 10 is the last one, so this edge checks that the upper bound is included.
  m.edges({{1, 10}}, {3});
  ZubInt_Status st{};
  std::string out = captured([&] { EXPECT_EQ(0, zub_RemoveInvalidElements(m.obj, 1, &st)); });
  EXPECT_EQ("", out);
  EXPECT_EQ(2, m.obj->nbrTri);
  EXPECT_EQ(1, m.obj->nbrEdg);
}

TEST(EditRemoveInvalid, RepeatedNodeTriangleRemovedWithItsLine) {
  EditMesh m;
  m.vertices(tenVertices());
  m.triangles({{1, 2, 3}, {3, 3, 5}}, {1, 2});
  ZubInt_Status st{};
  std::string out = captured([&] { EXPECT_EQ(1, zub_RemoveInvalidElements(m.obj, 1, &st)); });
  // "  ", the padded display name, the number and the nodes in 9 columns.
  EXPECT_EQ(std::string("  ") + " Triangle         " + " " + "        2" + " : [" + "        3" + " " +
                "        3" + " " + "        5" + "] is invalid and removed\n",
            out);
  EXPECT_EQ(1, m.obj->nbrTri);
}

// Survivors 1, 3, 5 move to 1, 2, 3 with their references and their field values.
TEST(EditRemoveInvalid, SurvivorsKeepOrderReferencesAndFieldValues) {
  EditMesh m;
  m.vertices(tenVertices());
  // Triangle 2 names vertex 0 and triangle 4 repeats vertex 2, so these two go.
  m.triangles({{1, 2, 3}, {0, 2, 3}, {2, 3, 4}, {2, 2, 4}, {3, 4, 5}}, {11, 12, 13, 14, 15});
  EditMesh::field(&m.obj->triSol, 1, 1, 1, {1, 2, 3, 4, 5});
  EditMesh::field(&m.obj->triSol, 2, 3, 3, std::vector<double>(45, 0.0));
  zub_solution *vec = m.obj->triSol->next;
  // Each value names its element and slot, as 503 for slot 3 of element 5, so a row moved in part
  // or taken from the wrong element shows up. An element has 3 nodes of 3 components, hence 9
  // values.
  for (int e = 1; e <= 5; e++)
    for (int j = 0; j < 9; j++) vec->sol[9 * e + j] = 100 * e + j;
  ZubInt_Status st{};
  std::string out = captured([&] { EXPECT_EQ(2, zub_RemoveInvalidElements(m.obj, 0, &st)); });
  EXPECT_EQ("", out);
  ASSERT_EQ(3, m.obj->nbrTri);
  const int kept[4] = {0, 1, 3, 5};
  const int nodes[4][3] = {{0, 0, 0}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
  // Triangle 5 ends at place 3, for example: its reference 15, its nodes 3, 4, 5 and its nine
  // values 500 to 508 must all arrive in row 3.
  for (int k = 1; k <= 3; k++) {
    EXPECT_EQ(10 + kept[k], m.obj->triRef[k]);
    for (int j = 0; j < 3; j++) EXPECT_EQ(nodes[k][j], m.obj->triIdx[3 * k + j]);
    EXPECT_EQ((double)kept[k], m.obj->triSol->sol[k]);
    for (int j = 0; j < 9; j++) EXPECT_EQ(100.0 * kept[k] + j, vec->sol[9 * k + j]);
  }
  EXPECT_EQ(3, m.obj->triSol->nbrEnt);
  EXPECT_EQ(3, vec->nbrEnt);
}

TEST(EditRemoveInvalid, EntitiesOutsideTheVertexRangeAreRemoved) {
  struct Case {
    const char *what;
    int typ;
  } cases[] = {{"corner 0", 2}, {"edge to 11", 3}, {"edge to 0", 3}, {"P2 triangle mid node = corner", 13}};
  // Each case holds one good entity and one bad, so one is removed and one remains.
  for (const Case &c : cases) {
    EditMesh m;
    m.vertices(tenVertices());
    std::string what = c.what;
    if (c.typ == 2) {
      m.obj->nbrCor = m.obj->maxCor = 2;
      // Corner 1 names vertex 0 and goes; corner 2 moves to place 1 with its vertex 4, reference 2
      // and value 8.
      m.obj->corIdx = EditMesh::refs({0, 4});
      m.obj->corRef = EditMesh::refs({1, 2});
      EditMesh::field(&m.obj->corSol, 1, 1, 1, {7, 8});
    } else if (c.typ == 3) {
      m.edges({{1, 2}, {what == "edge to 0" ? 0 : 11, 3}}, {1, 2});
    } else {
      m.obj->nbrP2Tri = m.obj->maxP2Tri = 2;
      // All nodes of the second triangle are in range; it is invalid because its last node repeats
      // its first corner, so the check for repeats must cover the mid nodes too.
      m.obj->p2TriIdx = EditMesh::rows({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 7, 8, 1}}, 6);
      m.obj->p2TriRef = EditMesh::refs({1, 2});
    }
    ZubInt_Status st{};
    captured([&] { EXPECT_EQ(1, zub_RemoveInvalidElements(m.obj, 1, &st)) << what; });
    int n = -1;
    zub_GetNumberOfEntities(m.obj, c.typ, &n, &st);
    EXPECT_EQ(1, n) << what;
    if (c.typ == 2) {
      EXPECT_EQ(4, m.obj->corIdx[1]);
      EXPECT_EQ(2, m.obj->corRef[1]);
      EXPECT_EQ(8.0, m.obj->corSol->sol[1]);
    }
  }
}

TEST(EditRemoveInvalid, TwelveInvalidTetrahedraPrintTenLinesThenEllipsis) {
  EditMesh m;
  m.vertices(tenVertices());
  std::vector<std::vector<int>> tets(12, {1, 2, 3, 3});
  m.obj->nbrTet = m.obj->maxTet = 12;
  m.obj->tetIdx = EditMesh::rows(tets, 4);
  m.obj->tetRef = EditMesh::refs(std::vector<int>(12, 1));
  ZubInt_Status st{};
  // All twelve are counted and removed though only ten are printed.
  std::string out = captured([&] { EXPECT_EQ(12, zub_RemoveInvalidElements(m.obj, 1, &st)); });
  size_t lines = 0;
  for (size_t p = out.find("is invalid and removed"); p != std::string::npos; p = out.find("is invalid and removed", p + 1))
    lines++;
  EXPECT_EQ(10u, lines);
  EXPECT_EQ(" ... \n", out.substr(out.size() - 6));
  EXPECT_EQ(0, m.obj->nbrTet);
}

// Ridges hold edge numbers: a ridge follows its edge down, and goes when its edge goes.
TEST(EditRemoveInvalid, RidgesFollowRenumberedEdges) {
  EditMesh m;
  m.vertices(tenVertices());
  m.edges({{1, 2}, {2, 2}, {3, 4}}, {1, 2, 3});
  m.obj->nbrRid = m.obj->maxRid = 2;
  m.obj->ridIdx = EditMesh::refs({3, 2});
  m.obj->ridRef = EditMesh::refs({30, 20});
  ZubInt_Status st{};
  // Edge 2 goes and edge 3 becomes 2, so the ridge on 3 now holds 2 and the ridge on 2 disappears.
  captured([&] { zub_RemoveInvalidElements(m.obj, 0, &st); });
  ASSERT_EQ(1, m.obj->nbrRid);
  EXPECT_EQ(2, m.obj->ridIdx[1]);
  EXPECT_EQ(30, m.obj->ridRef[1]);
}

// Required edges follow their edge as the ridges do, or go with it.
TEST(EditRemoveInvalid, RequiredEdgesFollowRenumberedEdges) {
  EditMesh m;
  m.vertices(tenVertices());
  m.edges({{1, 2}, {2, 2}, {3, 4}, {5, 5}, {6, 7}}, {1, 2, 3, 4, 5});
  m.obj->nbrReqEdg = 4;
  m.obj->reqEdg = EditMesh::refs({5, 2, 1, 4});
  ZubInt_Status st{};
  captured([&] { zub_RemoveInvalidElements(m.obj, 0, &st); });
  EXPECT_EQ(3, m.obj->nbrEdg);
  // Edges 2 and 4 go, so 1, 3, 5 become 1, 2, 3. The list 5, 2, 1, 4 turns into 3, 1: it keeps its
  // own order and is not sorted.
  EXPECT_EQ((std::vector<int>{3, 1}), std::vector<int>(m.obj->reqEdg + 1, m.obj->reqEdg + 1 + m.obj->nbrReqEdg));
}

TEST(EditRemoveInvalid, NullObjectRemovesNothing) {
  ZubInt_Status st{};
  // The result is a count of removed entities, so a null object gives 0, as a valid mesh does.
  EXPECT_EQ(0, zub_RemoveInvalidElements(nullptr, 1, &st));
}

}  // namespace
