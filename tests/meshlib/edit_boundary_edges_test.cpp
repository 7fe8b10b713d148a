// Boundary edge chains and corners of a degree-1 surface.
#include <unistd.h>

#include <map>
#include <set>
#include <string>

#include "tests/meshlib/edit_fixture.h"

namespace {

// Numbers the vertices row by row from 1, so the point (i, j) is vertex j * nx + i + 1. The
// element lists in the tests below rely on this: in grid(4, 4) the point (1, 1) is vertex 6, in
// grid(3, 3) the centre is vertex 5.
std::vector<std::vector<double>> grid(int nx, int ny) {
  std::vector<std::vector<double>> p;
  for (int j = 0; j < ny; j++)
    for (int i = 0; i < nx; i++) p.push_back({(double)i, (double)j, 0});
  return p;
}

// Rows are {first vertex, second vertex, reference} in stored order. Entities count from 1, so
// edge k has its vertices at 2 * k and 2 * k + 1. Neither rows nor ends are sorted, which lets
// callers check orientation and chain order as well.
std::vector<std::vector<int>> edgeRows(const zub_object *o) {
  std::vector<std::vector<int>> r;
  for (int k = 1; k <= o->nbrEdg; k++) r.push_back({o->edgIdx[2 * k], o->edgIdx[2 * k + 1], o->edgRef[k]});
  return r;
}

// Both meshes cover the same square. The diagonal 1-3 belongs to two triangles and so is no
// boundary, which leaves the same four edges. The comparison is exact, so it also pins the row the
// chain starts with, 4-1.
TEST(EditAddEdges, SingleSurfacesGiveOneOrientedChain) {
  struct Case {
    const char *what;
    bool quad;
  } cases[] = {{"one quadrilateral", true}, {"two triangles sharing 1-3", false}};
  for (const Case &c : cases) {
    EditMesh m;
    m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    if (c.quad)
      m.quads({{1, 2, 3, 4}}, {1});
    else
      m.triangles({{1, 2, 3}, {1, 3, 4}}, {1, 1});
    std::string out = captured([&] { EXPECT_EQ(0, zub_AddEdges(m.obj, nullptr)); });
    EXPECT_NE(std::string::npos, out.find(" 4 new edges will be added [1 refs]\n \n")) << c.what;
    std::vector<std::vector<int>> want = {{4, 1, 1}, {1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
    EXPECT_EQ(want, edgeRows(m.obj)) << c.what;
  }
}

// 4 x 4 vertices, the eight quadrilaterals around the missing centre one.
TEST(EditAddEdges, GridWithHoleGivesOuterAndInnerChains) {
  EditMesh m;
  m.vertices(grid(4, 4));
  std::vector<std::vector<int>> q;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      // The skipped cell has a = 4 * 1 + 1 + 1 = 6, that is vertices 6, 7, 11, 10. Its four sides
      // are then each used by one quadrilateral only and form the inner chain.
      if (i == 1 && j == 1) continue;
      int a = 4 * j + i + 1;
      q.push_back({a, a + 1, a + 5, a + 4});
    }
  m.quads(q, std::vector<int>(8, 1));
  // This edge lies on the outer boundary with another reference. It is removed and built anew, so
  // the 16 new edges are the 12 outer and 4 inner ones in full.
  m.edges({{1, 2}}, {9});
  std::string out = captured([&] { EXPECT_EQ(0, zub_AddEdges(m.obj, nullptr)); });
  EXPECT_NE(std::string::npos, out.find(" 1 existing edges will be removed \n"));
  EXPECT_NE(std::string::npos, out.find(" 16 new edges will be added [2 refs]\n"));
  auto rows = edgeRows(m.obj);
  ASSERT_EQ(16u, rows.size());
  std::map<int, std::vector<std::vector<int>>> chains;
  for (auto &r : rows) chains[r[2]].push_back(r);
  ASSERT_EQ(12u, chains[1].size());
  ASSERT_EQ(4u, chains[2].size());
  // Ends are compared as unordered pairs, since the direction of the inner chain is not fixed
  // here; the loop below checks that its rows are consistent.
  std::set<std::set<int>> hole, want = {{6, 7}, {7, 11}, {10, 11}, {6, 10}};
  for (auto &r : chains[2]) hole.insert({r[0], r[1]});
  EXPECT_EQ(want, hole);
  for (auto &ch : chains) {
    auto &c = ch.second;
    for (size_t k = 0; k < c.size(); k++)  // head to tail, and closed
      EXPECT_EQ(c[k][1], c[(k + 1) % c.size()][0]) << "chain " << ch.first << " row " << k;
  }
}

// Every side of this tetrahedron's surface belongs to two triangles, so there is no boundary to
// add. The existing edge must then survive with its reference 7, as nothing would replace it.
TEST(EditAddEdges, ClosedSurfaceKeepsItsEdges) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  m.triangles({{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {3, 1, 4}}, {1, 1, 1, 1});
  m.edges({{1, 2}}, {7});
  std::string out = captured([&] { EXPECT_EQ(0, zub_AddEdges(m.obj, nullptr)); });
  EXPECT_EQ(std::string::npos, out.find("edges will be"));
  EXPECT_EQ((std::vector<std::vector<int>>{{1, 2, 7}}), edgeRows(m.obj));
}

// Edge 1-2 is the only one shared, yet the reported count is 3. Vertices 1 and 2 each also end
// three sides that belong to a single triangle, and two warnings are expected.
TEST(EditAddEdges, ThreeTrianglesOnOneEdgeAreReportedNonManifold) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}});
  m.triangles({{1, 2, 3}, {1, 2, 4}, {1, 2, 5}}, {1, 1, 1});
  std::string out = captured([&] { zub_AddEdges(m.obj, nullptr); });
  EXPECT_NE(std::string::npos, out.find(" 3 non-manifold edges detected \n"));
  size_t warnings = 0;
  for (size_t p = out.find("WARNING: a vertex belongs to more than 2 edges !! \nContact Hotline \n");
       p != std::string::npos; p = out.find("WARNING: a vertex", p + 1))
    warnings++;
  EXPECT_EQ(2u, warnings);
}

// Three triangles meeting only at vertex 1: the walk comes to an edge it cannot leave; it must
// stop with the error instead of finding that edge again forever, and leave the object alone.
TEST(EditAddEdges, WalkThatCannotPlaceAllEdgesStopsWithError) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}, {0, 1, 1}, {0, 0, 1}});
  m.triangles({{1, 2, 3}, {1, 4, 5}, {1, 6, 7}}, {1, 1, 1});
  // Edge 2-3 is itself a boundary side, so a successful run would replace it. Finding it with
  // reference 7 afterwards shows that the old edges are not dropped before the walk has succeeded.
  m.edges({{2, 3}}, {7});
  int rc = -1;
  std::string out = captured([&] { rc = zub_AddEdges(m.obj, nullptr); });
  EXPECT_EQ(2, rc);
  EXPECT_NE(std::string::npos, out.find("  Error in the number of edges 5 != 9 \n"));
  EXPECT_EQ((std::vector<std::vector<int>>{{2, 3, 7}}), edgeRows(m.obj));
}

// Ridges and required edges hold edge numbers. Once the diagonal 1-3 is replaced, number 1 belongs
// to a different edge, so keeping these lists would mark the wrong one. The required edge is
// listed twice and the message counts both entries.
TEST(EditAddEdges, ReplacedEdgesDropTheRidgesAndRequiredEdgesThatNamedThem) {
  EditMesh m;
  m.vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  m.quads({{1, 2, 3, 4}}, {1});
  m.edges({{1, 3}}, {7});
  m.obj->nbrRid = m.obj->maxRid = 1;
  m.obj->ridIdx = EditMesh::refs({1});
  m.obj->ridRef = EditMesh::refs({1});
  m.obj->nbrReqEdg = 2;
  m.obj->reqEdg = EditMesh::refs({1, 1});
  m.obj->nbrReqVer = 1;
  m.obj->reqVer = EditMesh::refs({3});
  const std::string out = captured([&] { zub_AddEdges(m.obj, nullptr); });
  EXPECT_EQ(0, m.obj->nbrRid);
  EXPECT_EQ(0, m.obj->nbrReqEdg);
  EXPECT_NE(std::string::npos, out.find("  Left out with the edges they name, which are replaced: 1 ridge, 2 required edges\n"))
      << out;
  // The vertices stay, and what names them.
  ASSERT_EQ(1, m.obj->nbrReqVer);
  EXPECT_EQ(3, m.obj->reqVer[1]);
}

// Only vertex 5 touches all four references. Vertices 2, 4, 6 and 8 touch two each and do not
// become corners. The new corner gets reference 0.
TEST(EditAddCorners, CentreOfFourReferencesBecomesCorner) {
  EditMesh m;
  m.vertices(grid(3, 3));
  m.quads({{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}}, {1, 2, 3, 4});
  std::string out = captured([&] { EXPECT_EQ(0, zub_AddCorners(m.obj, nullptr)); });
  EXPECT_NE(std::string::npos, out.find("  1 corners added \n"));
  ASSERT_EQ(1, m.obj->nbrCor);
  EXPECT_EQ(5, m.obj->corIdx[1]);
  EXPECT_EQ(0, m.obj->corRef[1]);
}

// Former corners go even when no new one takes their place, unlike the edges of a closed surface,
// which stay when there is no boundary.
TEST(EditAddCorners, OneReferenceRemovesFormerCorners) {
  EditMesh m;
  m.vertices(grid(3, 3));
  m.quads({{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}}, {1, 1, 1, 1});
  m.obj->nbrCor = m.obj->maxCor = 2;
  m.obj->corIdx = EditMesh::refs({1, 9});
  m.obj->corRef = EditMesh::refs({0, 0});
  std::string out = captured([&] { zub_AddCorners(m.obj, nullptr); });
  EXPECT_NE(std::string::npos, out.find("  2 existing corners are removed \n"));
  EXPECT_NE(std::string::npos, out.find("  0 corners added \n"));
  EXPECT_EQ(0, m.obj->nbrCor);
}

// Both additions write the named file after the change; a file that cannot be written (its
// parent is a regular file, which fails for root too) gives 2, a written one 0.
TEST(EditAddEdgesAndCorners, WriteResultIsTheStatus) {
  std::string parent = testing::TempDir() + "edit_edges_parent_file";
  FILE *f = fopen(parent.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fclose(f);
  struct Case {
    const char *what;
    std::string file;
    int want;
  } cases[] = {{"unwritable", parent + "/out.mesh", 2},
               {"writable", testing::TempDir() + "edit_edges_written.mesh", 0}};
  for (const Case &c : cases)
    for (int corners = 0; corners < 2; corners++) {
      // A new mesh for each run, because both additions change the object they are given.
      EditMesh m;
      m.vertices(grid(3, 3));
      m.quads({{1, 2, 5, 4}, {2, 3, 6, 5}, {4, 5, 8, 7}, {5, 6, 9, 8}}, {1, 2, 3, 4});
      // The calls take a writable char pointer, so each run passes its own copy of the name.
      std::string file = c.file;
      // The edge and corner runs share one path. Without this removal, a file left from an earlier
      // run could satisfy the existence check below.
      unlink(file.c_str());
      int rc = -1;
      std::string out = captured([&] { rc = corners ? zub_AddCorners(m.obj, &file[0]) : zub_AddEdges(m.obj, &file[0]); });
      EXPECT_EQ(c.want, rc) << c.what << " corners " << corners;
      // The search is for literal text, not a format, so the output has to contain both percent
      // signs.
      EXPECT_EQ(c.want == 0, out.find("  %% Mesh written in ") != std::string::npos) << out;
      EXPECT_EQ(c.want != 0, out.find(" zub_WriteMeshLibKmf failed error ") != std::string::npos) << out;
      EXPECT_EQ(c.want == 0, access(file.c_str(), F_OK) == 0);
      unlink(file.c_str());
    }
  unlink(parent.c_str());
}

TEST(EditSortTwo, OrdersAscending) {
  int cases[][2] = {{1, 2}, {2, 1}, {3, 3}, {-4, 7}, {7, -4}};
  for (auto &c : cases) {
    int a = c[0], b = c[1];
    // Works in place through the pointers; the untouched pair in c gives the expected order,
    // including for equal and negative values.
    sortTwo(&a, &b);
    EXPECT_EQ(std::min(c[0], c[1]), a);
    EXPECT_EQ(std::max(c[0], c[1]), b);
  }
}

}  // namespace
