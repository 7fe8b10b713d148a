// Mini-mesh layers grown and shrunk on a small grid, reduction to the first layers, and the
// element-type keywords of the command line.
#include <string>

#include "tests/meshlib/edit_fixture.h"

namespace {

// 6 x 6 vertices, v(i, j) = 1 + i + 6 j; 5 x 5 quadrilaterals, q(i, j) = 1 + i + 5 j, each with
// its own number as reference and as the value of a quadrilateral field; one edge.
int v(int i, int j) { return 1 + i + 6 * j; }
int q(int i, int j) { return 1 + i + 5 * j; }

void grid(EditMesh &m) {
  std::vector<std::vector<double>> p;
  for (int j = 0; j < 6; j++)
    for (int i = 0; i < 6; i++) p.push_back({(double)i, (double)j, 0});
  m.vertices(p);
  std::vector<std::vector<int>> quads;
  std::vector<int> refs;
  std::vector<double> values;
  for (int j = 0; j < 5; j++)
    for (int i = 0; i < 5; i++) {
      quads.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1), v(i, j + 1)});
      refs.push_back(q(i, j));
      values.push_back(q(i, j));
    }
  m.quads(quads, refs);
  EditMesh::field(&m.obj->quaSol, 1, 1, 1, values);
  m.edges({{v(4, 4), v(5, 5)}}, {3});
}

// Numbers of the quadrilaterals q(i, j) with i in [i0, i1] and j in [j0, j1], ascending.
std::vector<int> block(int i0, int i1, int j0, int j1) {
  std::vector<int> r;
  for (int j = j0; j <= j1; j++)
    for (int i = i0; i <= i1; i++) r.push_back(q(i, j));
  return r;
}

std::vector<int> keptQuads(const zub_object *o) { return std::vector<int>(o->quaRef + 1, o->quaRef + 1 + o->nbrQua); }

TEST(EditMiniMesh, ReductionKeepsTheFirstLayers) {
  struct Case {
    const char *what;
    int typ, num, layers;
    std::vector<int> kept;
    int level;
  } cases[] = {
      {"vertex seed, its ball", 1, v(1, 1), 1, block(0, 1, 0, 1), 2},
      {"vertex seed, two rings", 1, v(1, 1), 2, block(0, 2, 0, 2), 3},
      {"quadrilateral seed, itself", 7, q(2, 2), 1, {q(2, 2)}, 1},
      {"quadrilateral seed, two rings", 7, q(2, 2), 2, block(1, 3, 1, 3), 2},
      // The code of an unknown keyword seeds nothing: every surface element goes.
      {"type without entities", -1, 1, 2, {}, 2},
  };
  for (const Case &c : cases) {
    EditMesh m;
    grid(m);
    ZubInt_Status st{};
    captured([&] { EXPECT_EQ(0, zub_ModifyObjectToMinimesh(m.obj, c.typ, c.num, c.layers, &st)); });
    EXPECT_EQ(c.kept, keptQuads(m.obj)) << c.what;
    EXPECT_EQ(c.level, m.obj->nbrMiniMeshLayers) << c.what;
    // Fields follow their elements; vertices and edges stay.
    ASSERT_EQ((int)c.kept.size(), m.obj->quaSol->nbrEnt) << c.what;
    for (size_t k = 0; k < c.kept.size(); k++) EXPECT_EQ(c.kept[k], m.obj->quaSol->sol[k + 1]) << c.what;
    EXPECT_EQ(36, m.obj->nbrVer);
    EXPECT_EQ(1, m.obj->nbrEdg);
  }
}

TEST(EditMiniMesh, LayersGrowAndShrinkOneRingAtATime) {
  EditMesh m;
  grid(m);
  ZubInt_Status st{};
  captured([&] { zub_ModifyObjectToMinimesh(m.obj, 1, v(1, 1), 2, &st); });
  const int *layer = m.obj->miniMeshLayer;
  EXPECT_EQ(1, layer[v(1, 1)]);
  EXPECT_EQ(2, layer[v(0, 0)]);
  EXPECT_EQ(2, layer[v(2, 2)]);
  EXPECT_EQ(3, layer[v(3, 3)]);
  EXPECT_EQ(3, layer[v(0, 3)]);
  EXPECT_EQ(0, layer[v(4, 4)]);

  EXPECT_EQ(0, zub_OneLessVisibleMiniMesh(m.obj));
  EXPECT_EQ(2, m.obj->nbrMiniMeshLayers);
  EXPECT_EQ(0, layer[v(3, 3)]);
  EXPECT_EQ(2, layer[v(2, 2)]);
  EXPECT_EQ(0, zub_OneLessVisibleMiniMesh(m.obj));
  EXPECT_EQ(1, m.obj->nbrMiniMeshLayers);
  EXPECT_EQ(0, layer[v(2, 2)]);
  EXPECT_EQ(1, layer[v(1, 1)]);
  EXPECT_EQ(0, zub_OneLessVisibleMiniMesh(m.obj));  // never below 1
  EXPECT_EQ(1, m.obj->nbrMiniMeshLayers);
  EXPECT_EQ(1, layer[v(1, 1)]);

  // Right after an initialisation nothing is seeded: one more layer takes every element's nodes.
  EditMesh g;
  grid(g);
  EXPECT_EQ(0, zub_InitializeMiniMesh(g.obj));
  EXPECT_EQ(0, g.obj->nbrMiniMeshLayers);
  EXPECT_EQ(0, zub_OneMoreVisibleMiniMesh(g.obj));
  for (int k = 1; k <= 36; k++) EXPECT_EQ(1, g.obj->miniMeshLayer[k]) << k;
  EXPECT_EQ(2, zub_InitializeMiniMesh(nullptr));
  EXPECT_EQ(2, zub_OneMoreVisibleMiniMesh(nullptr));
  EXPECT_EQ(2, zub_OneLessVisibleMiniMesh(nullptr));
}

TEST(EditMiniMesh, HighOrderElementNeedsItsInnerNodesInRange) {
  for (int layers : {1, 2}) {
    EditMesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}});
    m.triangles({{1, 2, 3}}, {1});
    m.obj->nbrP2Tri = m.obj->maxP2Tri = 1;
    m.obj->p2TriIdx = EditMesh::rows({{1, 2, 3, 4, 5, 6}}, 6);
    m.obj->p2TriRef = EditMesh::refs({2});
    ZubInt_Status st{};
    captured([&] { zub_ModifyObjectToMinimesh(m.obj, 5, 1, layers, &st); });
    EXPECT_EQ(1, m.obj->nbrTri);
    // Seeded by the triangle alone, nodes 4 to 6 carry no layer; the next ring gives them one.
    EXPECT_EQ(layers == 2 ? 1 : 0, m.obj->nbrP2Tri) << layers;
  }
}

TEST(EditMiniMesh, SeedOutOfRangeIsRefused) {
  struct Case {
    int typ, num;
    const char *msg;
  } cases[] = {
      {7, 0, "Entity 0 out of range: type 7 has entities 1 to 25\n"},
      {7, 26, "Entity 26 out of range: type 7 has entities 1 to 25\n"},
      {1, 37, "Entity 37 out of range: type 1 has entities 1 to 36\n"},
  };
  for (const Case &c : cases) {
    EditMesh m;
    grid(m);
    ZubInt_Status st{};
    std::string out = captured([&] { EXPECT_EQ(2, zub_ModifyObjectToMinimesh(m.obj, c.typ, c.num, 1, &st)); });
    EXPECT_STREQ(c.msg, st.msg);
    EXPECT_EQ(std::string("  ") + c.msg, out);
    EXPECT_EQ(25, m.obj->nbrQua);
    EXPECT_EQ(nullptr, m.obj->miniMeshLayer);
  }
  ZubInt_Status st{};
  EXPECT_EQ(2, zub_ModifyObjectToMinimesh(nullptr, 1, 1, 1, &st));
  EXPECT_STREQ("NULL (ZubObject) parameter on input\n", st.msg);
}

TEST(EditMiniMesh, TypeKeywords) {
  struct Case {
    const char *word;
    int typ;
  } cases[] = {
      {"Ver", 1},    {"Cor", 2},    {"Edg", 3},    {"EdgP2", 12}, {"EdgP3", 19}, {"EdgP4", 26}, {"Rdg", 4},
      {"Nor", 130},  {"Tri", 5},    {"TriP2", 13}, {"TriP3", 20}, {"TriP4", 27}, {"Qua", 7},    {"QuaQ2", 14},
      {"QuaQ3", 21}, {"QuaQ4", 28}, {"Tet", 8},    {"TetP2", 15}, {"TetP3", 22}, {"TetP4", 29}, {"Pyr", 9},
      {"PyrP2", 17}, {"PyrP3", 24}, {"PyrP4", 31}, {"Pri", 10},   {"PriP2", 18}, {"PriP3", 25}, {"PriP4", 32},
      {"Hex", 11},   {"HexQ2", 16}, {"HexQ3", 23}, {"HexQ4", 30},
  };
  for (const Case &c : cases) {
    std::string out = captured([&] { EXPECT_EQ(c.typ, zub_GetTypFromCommandLine(c.word)) << c.word; });
    EXPECT_EQ("", out) << c.word;
  }
  const std::string help =
      "  Types are Ver, Cor, Edg, EdgP2, EdgP3, EgpP4, Rdg, Nor, Tri, TriP2, TriP3, TriP4, Qua, QuaQ2, QuaQ3, QuaQ4,"
      " Tet, TetP2, TetP3, TetP4, Pyr, PyrP2, PyrP3, PyrP4, Pri, PriP2, PriP3, PriP4, Hex, HexQ2, HexQ3, HexQ4 \n";
  // The help line's spelling "EgpP4" is not a keyword; neither is a keyword in another case;
  // a keyword carrying format directives is printed as it is.
  for (const char *word : {"EgpP4", "tri", "", "%s%n%d"}) {
    std::string out = captured([&] { EXPECT_EQ(-1, zub_GetTypFromCommandLine(word)); });
    EXPECT_EQ(std::string("% Unknown type ") + word + " \n" + help, out);
  }
}

}  // namespace
