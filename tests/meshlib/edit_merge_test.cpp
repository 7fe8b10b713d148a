// Vertex merging: exact and box modes, renumbering of elements, corners and vertex fields.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "meshlib/kinds.h"
#include "meshlib/merge_internal.h"
#include "tests/common/polygon_mesh.h"
#include "tests/meshlib/edit_fixture.h"

namespace {

// Ten vertices on a diagonal line; 4, 7 and 9 share the point (4, 4, 4).
void tenWithThreeCoincident(EditMesh &m) {
  std::vector<std::vector<double>> p;
  for (int i = 1; i <= 10; i++) p.push_back({(double)i, (double)i, (double)i});
  p[6] = p[3];
  p[8] = p[3];
  m.vertices(p);
}

TEST(EditMergeVertices, ExactModeKeepsLowestOfGroupAndRenumbersEverything) {
  EditMesh m;
  tenWithThreeCoincident(m);
  m.triangles({{3, 7, 8}, {9, 10, 1}}, {5, 6});
  m.obj->nbrCor = m.obj->maxCor = 2;
  m.obj->corIdx = EditMesh::refs({9, 10});
  m.obj->corRef = EditMesh::refs({0, 0});
  std::vector<double> values;
  for (int i = 1; i <= 10; i++) values.push_back(10.0 * i);
  EditMesh::field(&m.obj->verSol, 1, 1, 1, values);
  std::vector<double> vec;
  for (int i = 1; i <= 10; i++) vec.insert(vec.end(), {1.0 * i, 2.0 * i, 3.0 * i});
  EditMesh::field(&m.obj->verSol, 2, 1, 3, vec);

  std::string out = captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
  EXPECT_NE(std::string::npos, out.find(" cpu time to get nearest "));
  EXPECT_NE(std::string::npos, out.find("  Merge vertices: 2 vertices are removed \n \n"));

  ASSERT_EQ(8, m.obj->nbrVer);
  // Old vertices surviving in order: 1 2 3 4 5 6 8 10.
  const int survivor[9] = {0, 1, 2, 3, 4, 5, 6, 8, 10};
  for (int k = 1; k <= 8; k++) {
    double x = survivor[k];
    EXPECT_EQ(x, m.obj->verCrd[3 * k]) << k;
    EXPECT_EQ(x, m.obj->verCrd[3 * k + 2]) << k;
    EXPECT_EQ(100 + survivor[k], m.obj->verRef[k]) << k;
    EXPECT_EQ(10.0 * survivor[k], m.obj->verSol->sol[k]) << k;
    EXPECT_EQ(2.0 * survivor[k], m.obj->verSol->next->sol[3 * k + 1]) << k;
  }
  EXPECT_EQ(8, m.obj->verSol->nbrEnt);
  // (3, 7, 8) -> (3, 4, 7) and (9, 10, 1) -> (4, 8, 1).
  const int tri[6] = {3, 4, 7, 4, 8, 1};
  for (int j = 0; j < 6; j++) EXPECT_EQ(tri[j], m.obj->triIdx[3 + j]) << j;
  EXPECT_EQ(4, m.obj->corIdx[1]);
  EXPECT_EQ(8, m.obj->corIdx[2]);
}

// Corners that become one vertex are one corner: the first in the list stays, with its
// reference and its values in the fields at corners; the others follow the new numbers.
TEST(EditMergeVertices, CornersThatMergeAreOneCornerWithTheFirstOnesValues) {
  EditMesh m;
  tenWithThreeCoincident(m);  // 4, 7 and 9 share a point
  m.triangles({{1, 2, 3}}, {1});
  m.obj->nbrCor = m.obj->maxCor = 5;
  m.obj->corIdx = EditMesh::refs({7, 10, 4, 9, 2});
  m.obj->corRef = EditMesh::refs({71, 100, 41, 91, 21});
  EditMesh::field(&m.obj->corSol, 1, 1, 1, {7.5, 10.5, 4.5, 9.5, 2.5});
  captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
  // Survivors 1 2 3 4 5 6 8 10: old 7 and 9 are new 4, old 10 is new 8.
  ASSERT_EQ(3, m.obj->nbrCor);
  EXPECT_EQ(std::vector<int>(m.obj->corIdx + 1, m.obj->corIdx + 4), (std::vector<int>{4, 8, 2}));
  EXPECT_EQ(std::vector<int>(m.obj->corRef + 1, m.obj->corRef + 4), (std::vector<int>{71, 100, 21}));
  ASSERT_NE(m.obj->corSol, nullptr);
  EXPECT_EQ(3, m.obj->corSol->nbrEnt);
  EXPECT_EQ(std::vector<double>(m.obj->corSol->sol + 1, m.obj->corSol->sol + 4), (std::vector<double>{7.5, 10.5, 2.5}));
}

TEST(EditMergeVertices, DegenerateTriangleStaysAfterMerge) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
  m.triangles({{1, 2, 3}}, {1});
  captured([&] { zub_MergeVertices(m.obj, nullptr, 0.0); });
  ASSERT_EQ(1, m.obj->nbrTri);
  EXPECT_EQ(1, m.obj->triIdx[3]);
  EXPECT_EQ(2, m.obj->triIdx[4]);
  EXPECT_EQ(1, m.obj->triIdx[5]);
}

TEST(EditMergeVertices, NothingToMergeLeavesObjectAndWritesNoFile) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  m.triangles({{1, 2, 3}}, {1});
  std::string file = testing::TempDir() + "edit_merge_none.mesh";
  unlink(file.c_str());
  std::string out = captured([&] { zub_MergeVertices(m.obj, &file[0], 0.0); });
  EXPECT_NE(std::string::npos, out.find("  Merge vertices: No vertex removed \n"));
  EXPECT_EQ(3, m.obj->nbrVer);
  EXPECT_NE(0, access(file.c_str(), F_OK));
}

TEST(EditMergeVertices, MergedMeshIsWrittenWhenNamed) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.triangles({{1, 4, 3}}, {1});
  std::string file = testing::TempDir() + "edit_merge_written.mesh";
  unlink(file.c_str());
  std::string out = captured([&] { zub_MergeVertices(m.obj, &file[0], 0.0); });
  EXPECT_NE(std::string::npos, out.find("  %% Mesh written in "));
  EXPECT_EQ(0, access(file.c_str(), F_OK));
  EXPECT_EQ(3, m.obj->nbrVer);
  unlink(file.c_str());
}

// A name whose parent is a regular file cannot be written, whoever runs the test.
TEST(EditMergeVertices, FailedWriteGivesNonZeroAfterTheMerge) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  m.triangles({{1, 4, 3}}, {1});
  std::string parent = testing::TempDir() + "edit_merge_parent_file";
  FILE *f = fopen(parent.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fclose(f);
  std::string file = parent + "/out.mesh";
  int rc = 0;
  std::string out = captured([&] { rc = zub_MergeVertices(m.obj, &file[0], 0.0); });
  EXPECT_EQ(2, rc);
  EXPECT_NE(std::string::npos, out.find(" zub_WriteMeshLibKmf failed error   2 : ")) << out;
  EXPECT_EQ(3, m.obj->nbrVer);  // merged all the same
  unlink(parent.c_str());
}

// The smallest normal float is still the exact mode; anything above asks for the box.
TEST(EditMergeVertices, ToleranceChoosesBetweenExactAndBoxMode) {
  struct Case {
    double tol;
    int vertices;
  } cases[] = {{0.0, 2}, {-1.0, 2}, {1.1754943508222875e-38, 2}, {1e-30, 1}};
  for (const Case &c : cases) {
    EditMesh m;
    m.vertices({{0, 0, 0}, {1e-36, 0, 0}});
    captured([&] { zub_MergeVertices(m.obj, nullptr, c.tol); });
    EXPECT_EQ(c.vertices, m.obj->nbrVer) << c.tol;
  }
}

TEST(EditMergeVertices, BoxModeChainTakesMiddleVertexTwiceLastWins) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {0.6, 0, 0}, {1.2, 0, 0}});
  m.edges({{1, 2}, {2, 3}}, {1, 1});
  std::string out = captured([&] { zub_MergeVertices(m.obj, nullptr, 1.0); });
  EXPECT_NE(std::string::npos, out.find(" 1 points in box around vertex 1 \n"
                                        "  Merge vertex 2 into 1 (old numbering) -> 1 (new index) \n"));
  EXPECT_NE(std::string::npos, out.find(" 1 points in box around vertex 3 \n"
                                        "  Merge vertex 2 into 3 (old numbering) -> 2 (new index) \n"));
  EXPECT_NE(std::string::npos, out.find("  Merge vertices: 1 vertices are removed"));
  ASSERT_EQ(2, m.obj->nbrVer);
  EXPECT_EQ(0.0, m.obj->verCrd[3]);
  EXPECT_EQ(1.2, m.obj->verCrd[6]);
  const int edg[4] = {1, 2, 2, 2};
  for (int j = 0; j < 4; j++) EXPECT_EQ(edg[j], m.obj->edgIdx[2 + j]) << j;
}

// A few thousand vertices on a 12^3 grid, many of them repeated (exactly, or moved by less than
// the tolerance), numbered in random order; a triangle list over all of them. Each group of
// repeats must end as the number given at its lowest old vertex, groups numbered in order of
// that vertex: checked against an O(n^2) grouping by direct comparison of coordinates. The
// grid at 1e-300 and 1e-200, where the squares of its steps are 0, merges only the repeats
// (it became one vertex), by the merge's own route and by the octree's; at 1e300 the squares
// are infinite.
TEST(EditMergeVertices, GridWithRepeatsMatchesBruteForceGrouping) {
  struct Case {
    double tol, jitter, scale;
    bool octreeOnly;
  } cases[] = {{0.0, 0.0, 1.0, false},    {0.1, 0.04, 1.0, false},  {0.0, 0.0, 1.0, true},
               {0.1, 0.04, 1e-8, false},  {0.1, 0.04, 1e6, true},   {0.0, 0.0, 1e-300, false},
               {0.0, 0.0, 1e-300, true},  {0.0, 0.0, 1e-200, false}, {0.0, 0.0, 1e-200, true},
               {0.0, 0.0, 1e300, false},  {0.0, 0.0, 1e300, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "tol " << c.tol << " scale " << c.scale << " octree only " << c.octreeOnly);
    std::mt19937 rng(17);
    std::vector<std::vector<double>> p;
    for (int i = 0; i < 12 * 12 * 12; i++)
      p.push_back({c.scale * (1.0 + i % 12), c.scale * (1.0 + i / 12 % 12), c.scale * (1.0 + i / 144)});
    const int unique = (int)p.size();
    // Repeats stay few per point so that a tolerance box never holds more than its list of 10.
    std::vector<int> uses(unique, 1);
    std::uniform_real_distribution<double> shift(-c.jitter * c.scale, c.jitter * c.scale);
    while (p.size() < 3000) {
      int s = (int)(rng() % unique);
      if (uses[s] == 4) continue;
      uses[s]++;
      p.push_back({p[s][0] + shift(rng), p[s][1] + shift(rng), p[s][2] + shift(rng)});
    }
    std::shuffle(p.begin(), p.end(), rng);
    const int n = (int)p.size();
    std::vector<std::vector<int>> tri;
    for (int e = 0; e < n / 3; e++) tri.push_back({3 * e + 1, 3 * e + 2, 3 * e + 3});

    // Brute force: the group of i is its lowest vertex within the tolerance on every axis.
    std::vector<int> newOf(n + 1, 0), firstOf;
    for (int i = 1; i <= n; i++) {
      int rep = i;
      for (int j = 1; j < i && rep == i; j++) {
        bool near = true;
        for (int a = 0; a < 3; a++) near = near && std::fabs(p[i - 1][a] - p[j - 1][a]) <= c.tol * c.scale;
        if (near) rep = j;
      }
      if (rep == i) {
        firstOf.push_back(i);
        newOf[i] = (int)firstOf.size();
      } else {
        newOf[i] = newOf[rep];
      }
    }

    EditMesh m;
    m.vertices(p);
    std::vector<int> ref;
    for (int e = 0; e < n / 3; e++) ref.push_back(e);
    m.triangles(tri, ref);
    captured([&] { zubmerge::MergeVertices(m.obj, nullptr, c.tol * c.scale, c.octreeOnly, 0); });
    ASSERT_EQ((int)firstOf.size(), m.obj->nbrVer);
    for (int k = 1; k <= m.obj->nbrVer; k++)
      for (int a = 0; a < 3; a++) ASSERT_EQ(p[firstOf[k - 1] - 1][a], m.obj->verCrd[3 * k + a]) << k;
    for (int e = 0; e < n / 3; e++)
      for (int j = 0; j < 3; j++) ASSERT_EQ(newOf[tri[e][j]], m.obj->triIdx[3 * (e + 1) + j]) << e;
  }
}

// What a merge leaves: its console text without the timing line, the coordinates and the
// triangles.
struct MergeOutcome {
  std::string text;
  std::vector<double> crd;
  std::vector<int> tri;
};

MergeOutcome mergeThrough(const std::vector<std::vector<double>> &p, double tol, bool octreeOnly, int threads) {
  EditMesh m;
  m.vertices(p);
  const int n = (int)p.size();
  std::vector<std::vector<int>> tri;
  for (int e = 0; e < n / 3; e++) tri.push_back({n - 3 * e, 3 * e + 1, 2 + e % (n - 1)});
  m.triangles(tri, std::vector<int>(tri.size(), 1));
  MergeOutcome r;
  r.text = captured([&] { zubmerge::MergeVertices(m.obj, nullptr, tol, octreeOnly, threads); });
  const size_t t = r.text.find(" cpu time to get nearest ");
  if (t != std::string::npos) r.text.erase(t, r.text.find('\n', t) + 1 - t);
  r.crd.assign(m.obj->verCrd + 3, m.obj->verCrd + 3 * (m.obj->nbrVer + 1));
  r.tri.assign(m.obj->triIdx + 3, m.obj->triIdx + 3 * (m.obj->nbrTri + 1));
  return r;
}

// Clouds where the octree's answers hang on its tie rules: coincident clusters larger than the
// ten a box lists (which ten is the walk's), crowded boxes whose lines come in walk order,
// vertices exactly at the box bounds, -0 beside +0, tiny coordinates near the origin, and
// coordinates that are not numbers. The merge must give, line for line and number for number,
// what the octree queries alone give, whatever its thread count.
TEST(EditMergeVertices, HashRouteGivesTheOctreeAnswers) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Points on a coarse lattice, so that ties and exact bounds abound, repeated and shuffled.
  auto lattice = [&](int count, double step, double jitter, int copies) {
    std::vector<std::vector<double>> p;
    std::uniform_int_distribution<int> k(0, 7);
    std::uniform_real_distribution<double> shake(-jitter, jitter);
    for (int i = 0; i < count; i++) p.push_back({step * k(rng), step * k(rng), step * k(rng)});
    for (int c = 0; c < copies; c++) {
      const std::vector<double> &s = p[(size_t)(rng() % p.size())];
      p.push_back({s[0] + shake(rng), s[1] + shake(rng), s[2] + shake(rng)});
    }
    std::shuffle(p.begin(), p.end(), rng);
    return p;
  };
  auto spread = [&](int count, int copies, double jitter) {
    std::vector<std::vector<double>> p;
    std::uniform_real_distribution<double> shake(-jitter, jitter);
    for (int i = 0; i < count; i++) p.push_back({unit(rng), unit(rng), unit(rng)});
    for (int c = 0; c < copies; c++) {
      const std::vector<double> s = p[(size_t)(rng() % count)];
      p.push_back({s[0] + shake(rng), s[1] + shake(rng), s[2] + shake(rng)});
    }
    return p;
  };
  std::vector<std::vector<double>> origin = {{0, 0, 0}, {-0.0, 0, 0}, {0, -0.0, -0.0}, {1, 1, 1}, {-0.0, -0.0, -0.0},
                                             {1, 1, 1}, {0, 0, 1e-300}, {1e-300, 0, 0}, {0, 0, 0}};
  std::vector<std::vector<double>> signedZeros = {{0, 0, 0}, {-0.0, 0, 0}, {2, 0, 0}, {0, -0.0, 0}, {2, -0.0, 0}};
  std::vector<std::vector<double>> special = {{1, 2, 3}, {nan, 0, 0}, {1, 2, 3}, {inf, 0, 0}, {nan, 0, 0}, {1, 2, 3}};
  std::vector<std::vector<double>> cluster(15, std::vector<double>{0.5, 0.5, 0.5});
  for (int i = 0; i < 10; i++) cluster.push_back({unit(rng), unit(rng), unit(rng)});
  std::shuffle(cluster.begin(), cluster.end(), rng);

  struct Case {
    const char *name;
    std::vector<std::vector<double>> p;
    double tol;
  } cases[] = {
      {"lattice exact", lattice(3000, 0.25, 0.0, 1500), 0.0},
      {"lattice box at the bounds", lattice(300, 0.25, 0.0, 100), 0.25},
      {"lattice box jittered", lattice(2000, 0.25, 0.01, 2000), 0.02},
      {"spread box, crowded boxes over several chunks", spread(150000, 30000, 1e-4), 1e-4},
      {"spread exact over several chunks", spread(150000, 0, 0.0), 0.0},
      {"origin exact", origin, 0.0},
      {"origin box", origin, 1e-3},
      {"signed zeros exact", signedZeros, 0.0},
      {"not numbers exact", special, 0.0},
      {"an infinite coordinate in a later chunk, exact", spread(20000, 6000, 0.0), 0.0},
      {"not numbers box", special, 0.5},
      {"cluster of fifteen", cluster, 1e-9},
  };
  for (Case &c : cases) {
    if (std::string(c.name) == "spread exact over several chunks")
      for (int i = 0; i < 50000; i++) c.p.push_back(c.p[(size_t)(rng() % 150000)]);
    if (std::string(c.name) == "an infinite coordinate in a later chunk, exact") {
      c.p[19000] = {inf, 0.5, 0.5};
      c.p[25000] = c.p[19000];
    }
    const MergeOutcome want = mergeThrough(c.p, c.tol, true, 1);
    for (int threads : {1, 4}) {
      const MergeOutcome got = mergeThrough(c.p, c.tol, false, threads);
      EXPECT_EQ(want.text, got.text) << c.name << ", " << threads << " threads";
      EXPECT_EQ(want.tri, got.tri) << c.name << ", " << threads << " threads";
      ASSERT_EQ(want.crd.size(), got.crd.size()) << c.name;
      for (size_t k = 0; k < want.crd.size(); k++) {
        if (std::isnan(want.crd[k]) && std::isnan(got.crd[k])) continue;
        ASSERT_EQ(want.crd[k], got.crd[k]) << c.name << " " << k;
      }
    }
  }
}

TEST(EditMergeVertices, EmptyObjectReportsNoRemoval) {
  EditMesh m;
  std::string out = captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
  EXPECT_NE(std::string::npos, out.find("  Merge vertices: No vertex removed \n"));
}

TEST(EditMergeVertices, ModifyRefusesNullObject) {
  EXPECT_EQ(2, zub_ModifyObjectMergeVertices(nullptr, 0, nullptr, nullptr, nullptr, nullptr));
}

// The required vertices (each kept once), the vertices of the normal and tangent links and of
// the polygons follow the merged numbering: the mesh appended to itself merges back onto its
// first copy, every list of the second copy naming the first copy's vertices.
TEST(EditMergeVertices, RequiredVerticesLinksAndPolygonsFollowTheNewNumbers) {
  const polytest::PolyMesh cubes = polytest::twoCubes();
  const polytest::PolyMesh twice = polytest::appended(cubes, cubes);
  meshio_test::TempDir dir;
  polytest::writeFiles(dir.file("twice"), twice, 3, true);
  EditMesh m;
  ZubInt_Status st{};
  ASSERT_EQ(0, zub_OpenMesh(m.obj, dir.file("twice.meshb").c_str(), &st)) << st.msg;
  ASSERT_EQ(0, zub_OpenSolution(m.obj, dir.file("twice.solb").c_str(), &st)) << st.msg;
  captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
  std::vector<int> newNumber(25);
  for (int v = 1; v <= 24; v++) newNumber[(size_t)v] = v > 12 ? v - 12 : v;
  EXPECT_EQ(polytest::describe(polytest::renumbered(twice, newNumber)), polytest::describe(polytest::fromObject(m.obj)));
  EXPECT_EQ((std::vector<int>{1, 12, 6}), polytest::fromObject(m.obj).requiredVertices);
}

// Entities by the coordinates of their nodes, as sets (the order of a node list is not asked),
// each with its reference: what an independent reader of the output compares.
using Place = std::vector<double>;
std::vector<std::pair<std::vector<Place>, int>> byCoordinates(const zub_object *o, const int *idx, const int *ref,
                                                              int n, int npe) {
  std::vector<std::pair<std::vector<Place>, int>> out;
  for (int e = 1; e <= n; e++) {
    std::vector<Place> nodes;
    for (int j = 0; j < npe; j++) {
      const double *x = &o->verCrd[3 * (size_t)idx[(size_t)e * npe + j]];
      nodes.push_back({x[0], x[1], x[2]});
    }
    std::sort(nodes.begin(), nodes.end());
    out.push_back({nodes, ref ? ref[e] : 0});
  }
  return out;
}

// The merges through the writer and the reader: in both forms of the file, by an exact merge
// at scale 1 and by box merges at 1e-8 and 1e6 (tol: the box's half-width).
struct Scale {
  double scale, tol;
};
template <class F>
void atScalesAndForms(const F &f) {
  for (const Scale &sc : {Scale{1, 0}, Scale{1e-8, 1e-12}, Scale{1e6, 1e-4}})
    for (const char *form : {"mesh", "meshb"}) {
      SCOPED_TRACE(std::string(form) + " at scale " + std::to_string(sc.scale));
      f(sc, form);
    }
}

// Two triangles whose shared side is given twice, as the edges 2 3 and 6 4 (vertices 6 and 4
// repeat 2 and 3), with a third edge, the ridges 2 1 3, the required edges 1 2 and a field at
// the edges. After the merge the side is one edge, the first with its reference and value, and
// each list names it once; through the writer and the reader, in both forms of the file, at
// scale 1 by an exact merge and at 1e-8 and 1e6 by a box merge of repeats moved by 0.4 of the
// box's half-width.
TEST(EditMergeVertices, EdgesThatMergeAreOneEdgeNamedOnceByEveryList) {
  atScalesAndForms([](const Scale &sc, const char *form) {
    meshio_test::TempDir dir;
    const std::string in = dir.file(std::string("two.") + form), out = dir.file(std::string("two.merge.") + form);
    auto at = [&](double x, double y, double moved) {
      return std::vector<double>{x * sc.scale + moved, y * sc.scale, 0};
    };
    const double off = 0.4 * sc.tol;
    {
      EditMesh m;
      m.vertices({at(0, 0, 0), at(1, 0, 0), at(0, 1, 0), at(0, 1, off), at(1, 1, 0), at(1, 0, -off)});
      m.triangles({{1, 2, 3}, {4, 6, 5}}, {1, 2});
      m.edges({{2, 3}, {6, 4}, {1, 2}}, {7, 8, 9});
      m.obj->nbrRid = m.obj->maxRid = 3;
      m.obj->ridIdx = EditMesh::refs({2, 1, 3});
      m.obj->ridRef = EditMesh::refs({8, 7, 9});
      m.obj->nbrReqEdg = 2;
      m.obj->reqEdg = EditMesh::refs({1, 2});
      ZubInt_Status st{};
      ASSERT_EQ(0, zub_WriteMeshLibKmf(m.obj, in.c_str(), &st)) << st.msg;
    }
    EditMesh m;
    ZubInt_Status st{};
    ASSERT_EQ(0, zub_OpenMesh(m.obj, in.c_str(), &st)) << st.msg;
    EditMesh::field(&m.obj->edgSol, 1, 1, 1, {1.5, 2.5, 3.5});
    std::string name = out;
    captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, &name[0], sc.tol)); });
    // In memory: the edges 2 3 (reference 7, value 1.5) and 1 2 (9, 3.5).
    ASSERT_EQ(2, m.obj->nbrEdg);
    EXPECT_EQ((std::vector<int>{2, 3, 1, 2}), std::vector<int>(m.obj->edgIdx + 2, m.obj->edgIdx + 6));
    EXPECT_EQ((std::vector<int>{7, 9}), std::vector<int>(m.obj->edgRef + 1, m.obj->edgRef + 3));
    EXPECT_EQ((std::vector<int>{1, 2}), std::vector<int>(m.obj->ridIdx + 1, m.obj->ridIdx + 1 + m.obj->nbrRid));
    EXPECT_EQ((std::vector<int>{7, 9}), std::vector<int>(m.obj->ridRef + 1, m.obj->ridRef + 1 + m.obj->nbrRid));
    EXPECT_EQ((std::vector<int>{1}), std::vector<int>(m.obj->reqEdg + 1, m.obj->reqEdg + 1 + m.obj->nbrReqEdg));
    ASSERT_NE(nullptr, m.obj->edgSol);
    EXPECT_EQ(2, m.obj->edgSol->nbrEnt);
    EXPECT_EQ((std::vector<double>{1.5, 3.5}), std::vector<double>(m.obj->edgSol->sol + 1, m.obj->edgSol->sol + 3));
    EXPECT_EQ(2, m.obj->nbrTri);
    // The file written, read back and compared by the coordinates of what each list names.
    EditMesh back;
    ASSERT_EQ(0, zub_OpenMesh(back.obj, out.c_str(), &st)) << st.msg;
    const zub_object *o = back.obj;
    ASSERT_EQ(4, o->nbrVer);
    const std::vector<std::pair<std::vector<Place>, int>> edges = {{{at(0, 1, 0), at(1, 0, 0)}, 7},
                                                                   {{at(0, 0, 0), at(1, 0, 0)}, 9}};
    EXPECT_EQ(edges, byCoordinates(o, o->edgIdx, o->edgRef, o->nbrEdg, 2));
    std::vector<int> named;
    for (int r = 1; r <= o->nbrRid; r++) named.push_back(o->ridIdx[r]);
    EXPECT_EQ((std::vector<int>{1, 2}), named);
    ASSERT_EQ(1, o->nbrReqEdg);
    EXPECT_EQ(1, o->reqEdg[1]);
    EXPECT_EQ(2, o->nbrTri);
  });
}

// Faces that the merge makes one are one, of each kind and degree: the first stays with its
// reference, its values and its jacobians; a face the file gives twice with the same vertex
// numbers stays twice (the file's own), and a P2 edge whose middle node lies elsewhere is
// another curve. A copy of the unit square (vertices 5-8 over 1-4, 10 over 9) holds the faces
// again, turned and reversed; the tetrahedra over both copies, on apexes 12 and 13 at one
// place, are one.
TEST(EditMergeVertices, FacesThatMergeAreOneFaceOfEachKindAndDegree) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
              {0.5, 0, 0}, {0.5, 0, 0}, {0.5, 0.1, 0}, {0, 0, 1}, {0, 0, 1}});
  m.triangles({{1, 2, 3}, {7, 6, 5}, {1, 2, 3}, {1, 3, 4}, {5, 7, 8}}, {1, 2, 3, 4, 5});
  EditMesh::field(&m.obj->triSol, 1, 1, 1, {10, 20, 30, 40, 50});
  EditMesh::field(&m.obj->triJac, 1, 1, 1, {-1, -2, -3, -4, -5});
  m.quads({{1, 2, 3, 4}, {6, 7, 8, 5}, {1, 2, 3, 4}}, {1, 2, 3});
  EditMesh::field(&m.obj->quaSol, 2, 1, 3, {1, 1, 1, 2, 2, 2, 3, 3, 3});
  m.obj->nbrP2Edg = m.obj->maxP2Edg = 3;
  m.obj->p2EdgIdx = EditMesh::rows({{1, 2, 9}, {6, 5, 10}, {1, 2, 11}}, 3);
  m.obj->p2EdgRef = EditMesh::refs({1, 2, 3});
  m.obj->nbrTet = m.obj->maxTet = 2;
  m.obj->tetIdx = EditMesh::rows({{1, 2, 3, 12}, {5, 6, 7, 13}}, 4);
  m.obj->tetRef = EditMesh::refs({1, 2});
  captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
  ASSERT_EQ(7, m.obj->nbrVer);  // 1 2 3 4 9 11 12
  EXPECT_EQ((std::vector<int>{1, 3, 4}), std::vector<int>(m.obj->triRef + 1, m.obj->triRef + 1 + m.obj->nbrTri));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2, 3, 1, 3, 4}), std::vector<int>(m.obj->triIdx + 3, m.obj->triIdx + 12));
  EXPECT_EQ(3, m.obj->triSol->nbrEnt);
  EXPECT_EQ((std::vector<double>{10, 30, 40}), std::vector<double>(m.obj->triSol->sol + 1, m.obj->triSol->sol + 4));
  EXPECT_EQ((std::vector<double>{-1, -3, -4}), std::vector<double>(m.obj->triJac->sol + 1, m.obj->triJac->sol + 4));
  EXPECT_EQ((std::vector<int>{1, 3}), std::vector<int>(m.obj->quaRef + 1, m.obj->quaRef + 1 + m.obj->nbrQua));
  EXPECT_EQ(2, m.obj->quaSol->nbrEnt);
  EXPECT_EQ((std::vector<double>{1, 1, 1, 3, 3, 3}), std::vector<double>(m.obj->quaSol->sol + 3, m.obj->quaSol->sol + 9));
  EXPECT_EQ((std::vector<int>{1, 3}), std::vector<int>(m.obj->p2EdgRef + 1, m.obj->p2EdgRef + 1 + m.obj->nbrP2Edg));
  EXPECT_EQ((std::vector<int>{1, 2, 5, 1, 2, 6}), std::vector<int>(m.obj->p2EdgIdx + 3, m.obj->p2EdgIdx + 9));
  ASSERT_EQ(1, m.obj->nbrTet);
  EXPECT_EQ(1, m.obj->tetRef[1]);
}

// The entities a merge brings onto the same vertices, of each kind and degree (kinds of 2 to 8
// nodes and one of 27), in any order in the file: A and A' name the same vertices (the file's
// own duplicates, A' turned), B and B' name a copy of those vertices, C a second copy. Among the
// copies of one former entity, counted in the file's order, the first of each count stays, with
// its reference, its value in the field of its kind and its per-element value: as many stay as
// the most copies of one former entity, whatever the order.
TEST(EditMergeVertices, EntitiesMadeOneStayOncePerCopyOfEachKindInAnyOrder) {
  const struct {
    std::vector<std::string> order, stays;
  } orders[] = {
      {{"A", "B"}, {"A"}},
      {{"B", "A"}, {"B"}},
      {{"A", "A'", "B"}, {"A", "A'"}},
      {{"B", "A", "A'"}, {"B", "A'"}},
      {{"A", "B", "A'"}, {"A", "A'"}},
      {{"A'", "B", "A"}, {"A'", "A"}},
      {{"A'", "A"}, {"A'", "A"}},
      {{"B", "B'", "A", "A'"}, {"B", "B'"}},
      {{"A", "B", "B'"}, {"A", "B'"}},
      {{"B", "C"}, {"B"}},
      {{"B", "C", "B'"}, {"B", "B'"}},
      {{"C", "B", "B'", "A"}, {"C", "B'"}},
  };
  for (int typ : {3, 5, 7, 8, 11, 13, 16}) {
    const ZubKind *kind = zubKindOf(typ);
    const int npe = kind->nbrNod;
    // Entity X over the copy `copy` of the npe points, turned by `turn`.
    auto rowOf = [npe](const std::string &x) {
      const int copy = x[0] - 'A', turn = x.size() > 1 ? 1 : 0;
      std::vector<int> r;
      for (int j = 0; j < npe; j++) r.push_back(copy * npe + 1 + (j + turn) % npe);
      return r;
    };
    for (const auto &o : orders) {
      std::string text = std::string(kind->word) + ":";
      for (const std::string &x : o.order) text += " " + x;
      SCOPED_TRACE(text);
      EditMesh m;
      std::vector<std::vector<double>> p;
      for (int copy = 0; copy < 3; copy++)
        for (int j = 0; j < npe; j++) p.push_back({(double)j, 0.5 * j * j, 1.0});
      m.vertices(p);
      std::vector<std::vector<int>> rows;
      std::vector<int> refs;
      std::vector<double> values;
      for (size_t e = 0; e < o.order.size(); e++) {
        rows.push_back(rowOf(o.order[e]));
        refs.push_back(1 + (int)e);
        values.push_back(10.0 * (1 + e));
      }
      const int n = (int)rows.size();
      m.obj->*kind->nbr = m.obj->*kind->max = n;
      m.obj->*kind->idx = EditMesh::rows(rows, npe);
      m.obj->*kind->ref = EditMesh::refs(refs);
      EditMesh::field(&(m.obj->*kind->sol), 1, 1, 1, values);
      if (kind->val) {
        double *val = (double *)calloc((size_t)n + 1, sizeof(double));
        for (int e = 1; e <= n; e++) val[e] = 1000.0 + e;
        m.obj->*kind->val = val;
      }
      captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
      ASSERT_EQ(npe, m.obj->nbrVer);
      // What stays, by hand: the entities named, in the file's order, over the first copy.
      std::vector<int> wantRefs, wantRows;
      std::vector<double> wantValues, wantVal;
      for (const std::string &x : o.stays) {
        const int at = 1 + (int)(std::find(o.order.begin(), o.order.end(), x) - o.order.begin());
        wantRefs.push_back(at);
        wantValues.push_back(10.0 * at);
        wantVal.push_back(1000.0 + at);
        std::vector<int> r = rowOf(x);
        for (int &v : r) v = (v - 1) % npe + 1;
        wantRows.insert(wantRows.end(), r.begin(), r.end());
      }
      const int kept = (int)o.stays.size();
      ASSERT_EQ(kept, m.obj->*kind->nbr);
      const int *idx = m.obj->*kind->idx, *ref = m.obj->*kind->ref;
      EXPECT_EQ(wantRows, std::vector<int>(idx + npe, idx + npe * (kept + 1)));
      EXPECT_EQ(wantRefs, std::vector<int>(ref + 1, ref + kept + 1));
      const zub_solution *sol = m.obj->*kind->sol;
      EXPECT_EQ(kept, sol->nbrEnt);
      EXPECT_EQ(wantValues, std::vector<double>(sol->sol + 1, sol->sol + kept + 1));
      if (kind->val) {
        EXPECT_EQ(wantVal, std::vector<double>(m.obj->*kind->val + 1, m.obj->*kind->val + kept + 1));
      }
    }
  }
}

// A mesh of the degree-1 kinds meeting, a hexahedron beside the six tetrahedra of the next cube
// with boundary faces of both as quadrilaterals and triangles and edges, a triangle given twice
// (turned, after another); then the same again as a mesh concatenated with itself gives it (the
// copy's vertices numbered backwards, the copy's fields other values). Merged, the mesh comes
// back: each element once with its reference in its order, the file's own duplicate twice, the
// fields at the triangles and at the tetrahedra those of the first copy. Through the writer and
// the reader in both forms of the file, by the exact merge at scale 1 and by the box merge of a
// copy moved by 0.4 of the box's half-width at 1e-8 and 1e6.
TEST(EditMergeVertices, MeshMergedWithItsCopyComesBackWithEveryKind) {
  // Vertex 1 + i + 3j + 6k at (i, j, k).
  auto id = [](int i, int j, int k) { return 1 + i + 3 * j + 6 * k; };
  const std::vector<std::vector<int>> hexes = {
      {id(0, 0, 0), id(1, 0, 0), id(1, 1, 0), id(0, 1, 0), id(0, 0, 1), id(1, 0, 1), id(1, 1, 1), id(0, 1, 1)}};
  // The cube [1, 2] x [0, 1]^2 cut along its diagonal from (1, 0, 0) to (2, 1, 1).
  std::vector<std::vector<int>> tets;
  const int step[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  const int paths[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto &path : paths) {
    int at[3] = {1, 0, 0};
    std::vector<int> t = {id(at[0], at[1], at[2])};
    for (int s = 0; s < 3; s++) {
      for (int c = 0; c < 3; c++) at[c] += step[path[s]][c];
      t.push_back(id(at[0], at[1], at[2]));
    }
    tets.push_back(t);
  }
  const std::vector<std::vector<int>> tris = {{id(2, 0, 0), id(2, 1, 0), id(2, 1, 1)},
                                              {id(2, 0, 0), id(2, 1, 1), id(2, 0, 1)},
                                              {id(2, 1, 0), id(2, 1, 1), id(2, 0, 0)}};
  const std::vector<std::vector<int>> quads = {{id(0, 0, 0), id(0, 1, 0), id(0, 1, 1), id(0, 0, 1)}};
  const std::vector<std::vector<int>> edges = {{id(0, 0, 0), id(1, 0, 0)}, {id(1, 0, 0), id(2, 0, 0)}};
  atScalesAndForms([&](const Scale &sc, const char *form) {
    EditMesh m;
    std::vector<std::vector<double>> p(24);
    for (int k = 0; k < 2; k++)
      for (int j = 0; j < 2; j++)
        for (int i = 0; i < 3; i++) {
          const int v = id(i, j, k);
          p[(size_t)v - 1] = {i * sc.scale, j * sc.scale, k * sc.scale};
          p[(size_t)(24 - v)] = {i * sc.scale + 0.4 * sc.tol, j * sc.scale, k * sc.scale};
        }
    m.vertices(p);
    // Each list, then its copy over the vertices numbered backwards; references 1, 2, ...
    auto twice = [](const std::vector<std::vector<int>> &rows, std::vector<int> *refs) {
      std::vector<std::vector<int>> all = rows;
      for (std::vector<int> r : rows) {
        for (int &v : r) v = 25 - v;
        all.push_back(r);
      }
      for (size_t e = 0; e < all.size(); e++) refs->push_back(1 + (int)(e % rows.size()));
      return all;
    };
    std::vector<int> hexRef, tetRef, triRef, quaRef, edgRef;
    const std::vector<std::vector<int>> hex2 = twice(hexes, &hexRef), tet2 = twice(tets, &tetRef),
                                        tri2 = twice(tris, &triRef), qua2 = twice(quads, &quaRef),
                                        edg2 = twice(edges, &edgRef);
    m.triangles(tri2, triRef);
    m.quads(qua2, quaRef);
    m.edges(edg2, edgRef);
    m.obj->nbrTet = m.obj->maxTet = (int)tet2.size();
    m.obj->tetIdx = EditMesh::rows(tet2, 4);
    m.obj->tetRef = EditMesh::refs(tetRef);
    m.obj->nbrHex = m.obj->maxHex = (int)hex2.size();
    m.obj->hexIdx = EditMesh::rows(hex2, 8);
    m.obj->hexRef = EditMesh::refs(hexRef);
    EditMesh::field(&m.obj->triSol, 1, 1, 1, {1, 2, 3, 101, 102, 103});
    EditMesh::field(&m.obj->tetSol, 1, 1, 1, {1, 2, 3, 4, 5, 6, 101, 102, 103, 104, 105, 106});
    meshio_test::TempDir dir;
    std::string name = dir.file(std::string("back.") + form);
    captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, &name[0], sc.tol)); });
    EXPECT_EQ((std::vector<double>{1, 2, 3}), std::vector<double>(m.obj->triSol->sol + 1, m.obj->triSol->sol + 4));
    EXPECT_EQ(3, m.obj->triSol->nbrEnt);
    EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6}),
              std::vector<double>(m.obj->tetSol->sol + 1, m.obj->tetSol->sol + 7));
    EXPECT_EQ(6, m.obj->tetSol->nbrEnt);
    EditMesh back;
    ZubInt_Status st{};
    ASSERT_EQ(0, zub_OpenMesh(back.obj, name.c_str(), &st)) << st.msg;
    const zub_object *o = back.obj;
    ASSERT_EQ(12, o->nbrVer);
    // The first copy, by the coordinates of its nodes.
    auto want = [&](const std::vector<std::vector<int>> &rows, int npe) {
      std::vector<std::pair<std::vector<Place>, int>> out;
      for (size_t e = 0; e < rows.size(); e++) {
        std::vector<Place> nodes;
        for (int j = 0; j < npe; j++) nodes.push_back(p[(size_t)rows[e][(size_t)j] - 1]);
        std::sort(nodes.begin(), nodes.end());
        out.push_back({nodes, 1 + (int)e});
      }
      return out;
    };
    EXPECT_EQ(want(hexes, 8), byCoordinates(o, o->hexIdx, o->hexRef, o->nbrHex, 8));
    EXPECT_EQ(want(tets, 4), byCoordinates(o, o->tetIdx, o->tetRef, o->nbrTet, 4));
    EXPECT_EQ(want(tris, 3), byCoordinates(o, o->triIdx, o->triRef, o->nbrTri, 3));
    EXPECT_EQ(want(quads, 4), byCoordinates(o, o->quaIdx, o->quaRef, o->nbrQua, 4));
    EXPECT_EQ(want(edges, 2), byCoordinates(o, o->edgIdx, o->edgRef, o->nbrEdg, 2));
  });
}

// A kind given twice over (entities, then copies of them over a copy of their vertices, as a
// mesh concatenated with itself gives it) and its neighbours: the copies turned, copies that
// keep some or all of the original's vertices (one former set with their original), an
// original over the copy's vertices, two copies swapped, an entity more, a vertex given three
// times; some entities degenerate. Merged on one thread and on four, what stays and its nodes
// against the rule worked out here entity by entity: the entities of one new vertex set
// counted per former set in the file's order, the first of each count staying.
TEST(EditMergeVertices, KindGivenTwiceAndItsNeighboursFollowTheRule) {
  std::mt19937 rng(11);
  auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
  const char *shapes[] = {"copy",          "copy keeping vertices", "original over the copy", "copies swapped",
                          "an entity more", "a vertex three times",  "copies moved",           "copy shuffled"};
  for (int typ : {3, 5, 7, 8, 11, 13, 16}) {
    const ZubKind *kind = zubKindOf(typ);
    const int npe = kind->nbrNod;
    for (int round = 0; round < 128; round++) {
      const int shape = round % 8, threads = round % 16 < 8 ? 1 : 4;
      SCOPED_TRACE(std::string(kind->word) + ", " + shapes[shape] + ", round " + std::to_string(round));
      // The original's vertices, then the copy's at the same places (then the first again).
      const int base = npe + 1 + pick(3);
      std::vector<std::vector<double>> p;
      for (int c = 0; c < 2; c++)
        for (int v = 0; v < base; v++) p.push_back({(double)v, (double)(v * v % 7), 0.5});
      if (shape == 5) p.push_back(p[0]);
      auto original = [&]() {
        std::vector<int> all((size_t)base);
        std::iota(all.begin(), all.end(), 1);
        std::shuffle(all.begin(), all.end(), rng);
        std::vector<int> r(all.begin(), all.begin() + npe);
        if (pick(6) == 0) r[1] = r[0];  // degenerate
        return r;
      };
      // A quarter of the rounds on one thread number the vertices at random among thousands more
      // that no entity names, as a mesh whose vertices lie far apart in its file does, and give
      // more entities.
      const bool far = threads == 1 && round % 64 >= 48;
      const int half = far ? 34 + pick(30) : shape == 6 ? 2 + pick(12) : shape == 7 ? 40 + pick(20) : 1 + pick(5);
      std::vector<std::vector<int>> rows;
      for (int e = 0; e < half; e++) rows.push_back(original());
      for (int e = 0; e < half; e++) {
        std::vector<int> r = rows[(size_t)e];
        const int turn = pick(npe);
        std::rotate(r.begin(), r.begin() + turn, r.end());
        const bool keepAll = shape == 1 && pick(3) == 0;
        for (int &v : r)
          if (!(shape == 1 && (keepAll || pick(3) == 0))) v += base;
        if (shape == 5)
          for (int &v : r)
            if (v == base + 1 && pick(2) == 0) v = 2 * base + 1;
        rows.push_back(r);
      }
      if (shape == 2)
        for (int &v : rows[(size_t)pick(half)]) v += base;
      if (shape == 3 && half >= 2) std::swap(rows[(size_t)half], rows[(size_t)half + 1 + pick(half - 1)]);
      // Some copies but the first moved among themselves, or one given again in another's place;
      // all of them but the first.
      if (shape == 6)
        for (int moves = 1 + pick(3); moves > 0; moves--) {
          const size_t a = (size_t)half + 1 + (size_t)pick(half - 1), b = (size_t)half + (size_t)pick(half);
          if (pick(3) == 0)
            rows[a] = rows[b];
          else
            std::swap(rows[a], rows[b]);
        }
      if (shape == 7) std::shuffle(rows.begin() + half + 1, rows.end(), rng);
      if (shape == 4) rows.push_back(pick(2) ? original() : rows[(size_t)pick(half)]);
      const int n = (int)rows.size();
      if (far) {
        for (int v = 0; v < 4000; v++) p.push_back({-1.0 - v, 0.25, 0.75});
        std::vector<int> to(p.size() + 1, 0);
        std::iota(to.begin() + 1, to.end(), 1);
        std::shuffle(to.begin() + 1, to.end(), rng);
        std::vector<std::vector<double>> moved(p.size());
        for (size_t v = 1; v <= p.size(); v++) moved[(size_t)to[v] - 1] = p[v - 1];
        p.swap(moved);
        for (std::vector<int> &r : rows)
          for (int &v : r) v = to[(size_t)v];
      }
      // The rule, by hand: the lowest vertex at each place keeps it, numbered in order (the
      // places differ in x).
      std::vector<int> newOf(p.size() + 1, 0);
      std::unordered_map<double, int> first;
      int reps = 0;
      for (size_t v = 1; v <= p.size(); v++) {
        const auto at = first.insert({p[v - 1][0], (int)v}).first;
        newOf[v] = at->second == (int)v ? ++reps : newOf[(size_t)at->second];
      }
      std::map<std::vector<int>, std::map<std::vector<int>, int>> counts;  // new set: former set: count
      std::set<std::pair<std::vector<int>, int>> taken;                     // (new set, count) met
      std::vector<int> wantRefs, wantRows;
      for (int e = 0; e < n; e++) {
        std::vector<int> fresh, former = rows[(size_t)e];
        for (int v : former) fresh.push_back(newOf[(size_t)v]);
        const std::vector<int> row = fresh;
        std::sort(fresh.begin(), fresh.end());
        std::sort(former.begin(), former.end());
        const int count = ++counts[fresh][former];
        if (!taken.insert({fresh, count}).second) continue;
        wantRefs.push_back(e + 1);
        wantRows.insert(wantRows.end(), row.begin(), row.end());
      }
      EditMesh m;
      m.vertices(p);
      std::vector<int> refs((size_t)n);
      std::iota(refs.begin(), refs.end(), 1);
      m.obj->*kind->nbr = m.obj->*kind->max = n;
      m.obj->*kind->idx = EditMesh::rows(rows, npe);
      m.obj->*kind->ref = EditMesh::refs(refs);
      captured([&] { EXPECT_EQ(0, zubmerge::MergeVertices(m.obj, nullptr, 0.0, false, threads)); });
      ASSERT_EQ(reps, m.obj->nbrVer);
      const int kept = m.obj->*kind->nbr;
      const int *idx = m.obj->*kind->idx, *ref = m.obj->*kind->ref;
      EXPECT_EQ(wantRefs, std::vector<int>(ref + 1, ref + kept + 1));
      EXPECT_EQ(wantRows, std::vector<int>(idx + npe, idx + npe * (kept + 1)));
    }
  }
}

// Edges given twice over (a path of edges, then its copy over a copy of its vertices) with
// ridges and required edges naming both halves: every list names the edges that stay, each
// entry for a copy the edge it became one with and that edge's reference; two entries that
// came to name one edge are one, the first.
TEST(EditMergeVertices, ListsFollowTheEdgesOfAPathGivenTwice) {
  EditMesh m;
  std::vector<std::vector<double>> p;
  for (int copy = 0; copy < 2; copy++)
    for (int v = 0; v < 4; v++) p.push_back({(double)v, (double)(v % 2), 0});
  m.vertices(p);
  // Edges 1-3 over vertices 1-4, then 4-6 over 5-8 (the copy of edge 1 turned).
  m.edges({{1, 2}, {2, 3}, {3, 4}, {6, 5}, {6, 7}, {7, 8}}, {11, 12, 13, 14, 15, 16});
  m.obj->nbrRid = m.obj->maxRid = 4;
  m.obj->ridIdx = EditMesh::refs({4, 1, 6, 2});
  m.obj->ridRef = EditMesh::refs({40, 10, 60, 20});
  m.obj->nbrReqEdg = 3;
  m.obj->reqEdg = EditMesh::refs({5, 3, 2});
  captured([&] { EXPECT_EQ(0, zubmerge::MergeVertices(m.obj, nullptr, 0.0, false, 1)); });
  ASSERT_EQ(4, m.obj->nbrVer);
  ASSERT_EQ(3, m.obj->nbrEdg);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 3, 3, 4}), std::vector<int>(m.obj->edgIdx + 2, m.obj->edgIdx + 8));
  EXPECT_EQ((std::vector<int>{11, 12, 13}), std::vector<int>(m.obj->edgRef + 1, m.obj->edgRef + 4));
  // Ridges 4, 1, 6, 2 name edges 1, 1, 3, 2: the second entry for edge 1 goes; the copies'
  // entries take their edges' references.
  EXPECT_EQ((std::vector<int>{1, 3, 2}), std::vector<int>(m.obj->ridIdx + 1, m.obj->ridIdx + 1 + m.obj->nbrRid));
  EXPECT_EQ((std::vector<int>{11, 13, 20}), std::vector<int>(m.obj->ridRef + 1, m.obj->ridRef + 1 + m.obj->nbrRid));
  // Required 5, 3, 2 name edges 2, 3, 2: the last goes.
  EXPECT_EQ((std::vector<int>{2, 3}), std::vector<int>(m.obj->reqEdg + 1, m.obj->reqEdg + 1 + m.obj->nbrReqEdg));
}

// A surface given twice (a grid of 190 x 190 squares, then the same again under new vertex
// numbers, its triangles turned the other way), merged on one thread and on four: the first
// copy comes back, each triangle and edge once with its own reference, in its order.
TEST(EditMergeVertices, SurfaceGivenTwiceMergesBackOnAnyThreadCount) {
  const int m = 190, nv = (m + 1) * (m + 1);
  std::vector<std::vector<double>> p;
  std::vector<std::vector<int>> tri, edg;
  std::vector<int> triRef, edgRef;
  for (int copy = 0; copy < 2; copy++)
    for (int j = 0; j <= m; j++)
      for (int i = 0; i <= m; i++) p.push_back({(double)i, (double)j, 0});
  for (int copy = 0; copy < 2; copy++) {
    const int s = copy * nv;
    for (int j = 0; j < m; j++)
      for (int i = 0; i < m; i++) {
        const int a = s + 1 + i + (m + 1) * j, b = a + 1, c = a + m + 1, d = c + 1;
        tri.push_back(copy ? std::vector<int>{d, b, a} : std::vector<int>{a, b, d});
        tri.push_back(copy ? std::vector<int>{c, d, a} : std::vector<int>{a, d, c});
      }
    for (int j = 0; j <= m; j++)
      for (int i = 0; i <= m; i++) {
        const int a = s + 1 + i + (m + 1) * j;
        if (i < m) edg.push_back({a, a + 1}), edgRef.push_back((int)edgRef.size() + 1);
        if (j < m) edg.push_back({a + m + 1, a}), edgRef.push_back((int)edgRef.size() + 1);
      }
  }
  for (size_t t = 0; t < tri.size(); t++) triRef.push_back((int)t + 1);
  const size_t halfTri = tri.size() / 2, halfEdg = edg.size() / 2;
  // Also with the vertices numbered at random, as a mesher leaves them: the same entities come
  // back, read through their coordinates, in their order.
  std::vector<int> order(p.size() + 1);
  for (size_t v = 0; v < order.size(); v++) order[v] = (int)v;
  std::shuffle(order.begin() + 1, order.end(), std::mt19937(7));
  const std::pair<bool, int> runs[] = {{false, 1}, {false, 4}, {true, 4}};  // (shuffled, threads)
  for (const auto &run : runs) {
    const bool shuffled = run.first;
    const int threads = run.second;
    SCOPED_TRACE(std::to_string(threads) + (shuffled ? " threads, shuffled" : " threads"));
    auto renumbered = [&](std::vector<std::vector<int>> rows) {
      for (auto &r : rows)
        for (int &v : r) v = shuffled ? order[(size_t)v] : v;
      return rows;
    };
    std::vector<std::vector<double>> q(p.size());
    for (size_t v = 1; v <= p.size(); v++) q[(size_t)(shuffled ? order[v] : (int)v) - 1] = p[v - 1];
    EditMesh mesh;
    mesh.vertices(q);
    mesh.triangles(renumbered(tri), triRef);
    mesh.edges(renumbered(edg), edgRef);
    captured([&] { EXPECT_EQ(0, zubmerge::MergeVertices(mesh.obj, nullptr, 0.0, false, threads)); });
    ASSERT_EQ(nv, mesh.obj->nbrVer);
    ASSERT_EQ((int)halfTri, mesh.obj->nbrTri);
    ASSERT_EQ((int)halfEdg, mesh.obj->nbrEdg);
    auto same = [&](const std::vector<int> &given, const int *row) {
      for (size_t j = 0; j < given.size(); j++) {
        const double *c = &mesh.obj->verCrd[3 * (size_t)row[j]];
        const std::vector<double> &want = p[(size_t)given[j] - 1];
        if (c[0] != want[0] || c[1] != want[1] || c[2] != want[2]) return false;
      }
      return true;
    };
    for (size_t t = 0; t < halfTri; t++) {
      const int *row = &mesh.obj->triIdx[3 * (t + 1)];
      if (!shuffled) {
        EXPECT_EQ(tri[t], std::vector<int>(row, row + 3)) << t;
      }
      EXPECT_TRUE(same(tri[t], row)) << t;
      EXPECT_EQ((int)t + 1, mesh.obj->triRef[t + 1]) << t;
    }
    for (size_t e = 0; e < halfEdg; e++) {
      const int *row = &mesh.obj->edgIdx[2 * (e + 1)];
      if (!shuffled) {
        EXPECT_EQ(edg[e], std::vector<int>(row, row + 2)) << e;
      }
      EXPECT_TRUE(same(edg[e], row)) << e;
      EXPECT_EQ((int)e + 1, mesh.obj->edgRef[e + 1]) << e;
    }
  }
}

// Two entities that differ only in one node, a vertex that kept its number in one and a later
// copy of it, which lost its number, in the other: the second goes, whatever the other nodes
// (none joined, so that only that node tells the former sets apart). The kept vertex sits on
// either side of the places where the vertices are taken 2^16 and 2^13 at a time, or is the
// last that keeps its number; the two entities sit on either side of the place where the
// entities are taken 2^13 at a time on several threads.
TEST(EditMergeVertices, EntitiesApartOnlyByAVertexThatLostItsNumberAreOne) {
  const int nv = 2 * 65536 + 8;  // then the copy
  std::vector<std::vector<double>> p;
  for (int v = 1; v <= nv + 1; v++) p.push_back({(double)(v % 512), (double)(v / 512), 0});
  const int filler = 8191;
  for (int kept : {1, 8193, 65536, 65537, 131073, nv})
    for (bool copyFirst : {false, true})
      for (double tol : {0.0, 0.25})
        for (int threads : {1, 4}) {
          SCOPED_TRACE("kept vertex " + std::to_string(kept) + (copyFirst ? ", copy first" : "") + ", tol " +
                       std::to_string(tol) + ", " + std::to_string(threads) + " threads");
          EditMesh m;
          p.back() = p[(size_t)kept - 1];
          m.vertices(p);
          const int copy = nv + 1;
          std::vector<const ZubKind *> kinds;
          for (int typ : {3, 5, 7, 8, 11, 13, 16}) {
            const ZubKind *kind = zubKindOf(typ);
            const int npe = kind->nbrNod;
            const int n = filler + 2;
            int *idx = (int *)calloc((size_t)npe * (n + 1), sizeof(int)), *ref = (int *)calloc(n + 1, sizeof(int));
            for (int f = 0; f < filler; f++)
              for (int j = 0; j < npe; j++) idx[npe * (f + 1) + j] = 200 + f + j;
            for (int j = 1; j < npe; j++) idx[npe * (filler + 1) + j] = idx[npe * (filler + 2) + j] = 10 + j;
            idx[npe * (filler + 1)] = copyFirst ? copy : kept;
            idx[npe * (filler + 2)] = copyFirst ? kept : copy;
            for (int e = 1; e <= n; e++) ref[e] = e;
            m.obj->*kind->nbr = m.obj->*kind->max = n;
            m.obj->*kind->idx = idx;
            m.obj->*kind->ref = ref;
            kinds.push_back(kind);
          }
          captured([&] { EXPECT_EQ(0, zubmerge::MergeVertices(m.obj, nullptr, tol, false, threads)); });
          ASSERT_EQ(nv, m.obj->nbrVer);
          for (const ZubKind *kind : kinds) {
            SCOPED_TRACE(kind->word);
            const int npe = kind->nbrNod;
            EXPECT_EQ(filler + 1, m.obj->*kind->nbr);
            if (m.obj->*kind->nbr != filler + 1) continue;
            const int *idx = m.obj->*kind->idx, *ref = m.obj->*kind->ref;
            for (int f = 0; f < filler; f += filler - 1)
              for (int j = 0; j < npe; j++) EXPECT_EQ(200 + f + j, idx[npe * (f + 1) + j]) << f;
            std::vector<int> want = {kept};
            for (int j = 1; j < npe; j++) want.push_back(10 + j);
            EXPECT_EQ(want, std::vector<int>(idx + npe * (filler + 1), idx + npe * (filler + 2)));
            EXPECT_EQ(filler + 1, ref[filler + 1]);
          }
        }
}

// The merge of listed vertices into one (the Mesh Modifications panel's) goes through the same
// renumbering: two edges that come to join the same vertices are one.
TEST(EditMergeVertices, RenumberingByHandKeepsMergedEdgesOnce) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  m.edges({{1, 2}, {1, 3}, {2, 4}}, {5, 6, 7});
  // Vertex 3 into vertex 2: old 1 2 4 survive as 1 2 3.
  const double saved[15] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  const int oldToNew[5] = {0, 1, 2, 2, 3}, newToOld[5] = {0, 1, 2, 4, 0}, savedRef[5] = {0, 1, 2, 3, 4};
  EXPECT_EQ(0, zub_ModifyObjectMergeVertices(m.obj, 3, saved, oldToNew, newToOld, savedRef));
  ASSERT_EQ(2, m.obj->nbrEdg);
  EXPECT_EQ((std::vector<int>{1, 2, 2, 3}), std::vector<int>(m.obj->edgIdx + 2, m.obj->edgIdx + 6));
  EXPECT_EQ((std::vector<int>{5, 7}), std::vector<int>(m.obj->edgRef + 1, m.obj->edgRef + 3));
  // A target that names no vertex: the edges of the vertices sent there take its number as
  // given and are nobody's twins.
  EditMesh far;
  far.vertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  far.edges({{1, 3}, {1, 4}, {2, 3}}, {5, 6, 7});
  const int toFar[5] = {0, 1, 2, 1000, 1000}, fromFar[5] = {0, 1, 2, 0, 0};
  EXPECT_EQ(0, zub_ModifyObjectMergeVertices(far.obj, 2, saved, toFar, fromFar, savedRef));
  ASSERT_EQ(3, far.obj->nbrEdg);
  EXPECT_EQ((std::vector<int>{1, 1000, 1, 1000, 2, 1000}), std::vector<int>(far.obj->edgIdx + 2, far.obj->edgIdx + 8));
}

}  // namespace

// The coordinates kept from before a warp follow the merge's renumbering: the unwarped place of
// new vertex k is the one of its old vertex.
TEST(EditMergeVertices, SavedUnwarpedCoordinatesFollowTheNewNumbering) {
  EditMesh m;
  tenWithThreeCoincident(m);
  m.triangles({{3, 7, 8}}, {1});
  m.obj->warpCrd = (double *)malloc(sizeof(double) * 3 * 11);
  for (int i = 0; i <= 10; i++)
    for (int c = 0; c < 3; c++) m.obj->warpCrd[3 * i + c] = -100.0 * i - c;
  captured([&] { EXPECT_EQ(0, zub_MergeVertices(m.obj, nullptr, 0.0)); });
  ASSERT_EQ(8, m.obj->nbrVer);
  const int survivor[9] = {0, 1, 2, 3, 4, 5, 6, 8, 10};
  for (int k = 1; k <= 8; k++)
    for (int c = 0; c < 3; c++)
      EXPECT_EQ(-100.0 * survivor[k] - c, m.obj->warpCrd[3 * k + c]) << k << " " << c;
}
