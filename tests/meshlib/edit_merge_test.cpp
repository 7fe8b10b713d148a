// Vertex merging: exact and box modes, renumbering of elements, corners and vertex fields.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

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
// that vertex: checked against an O(n^2) grouping by direct comparison of coordinates.
TEST(EditMergeVertices, GridWithRepeatsMatchesBruteForceGrouping) {
  struct Case {
    double tol, jitter;
  } cases[] = {{0.0, 0.0}, {0.1, 0.04}};
  for (const Case &c : cases) {
    std::mt19937 rng(17);
    std::vector<std::vector<double>> p;
    for (int i = 0; i < 12 * 12 * 12; i++) p.push_back({1.0 + i % 12, 1.0 + i / 12 % 12, 1.0 + i / 144});
    const int unique = (int)p.size();
    // Repeats stay few per point so that a tolerance box never holds more than its list of 10.
    std::vector<int> uses(unique, 1);
    std::uniform_real_distribution<double> shift(-c.jitter, c.jitter);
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
        for (int a = 0; a < 3; a++) near = near && std::fabs(p[i - 1][a] - p[j - 1][a]) <= c.tol;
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
    captured([&] { zub_MergeVertices(m.obj, nullptr, c.tol); });
    ASSERT_EQ((int)firstOf.size(), m.obj->nbrVer) << c.tol;
    for (int k = 1; k <= m.obj->nbrVer; k++)
      for (int a = 0; a < 3; a++) ASSERT_EQ(p[firstOf[k - 1] - 1][a], m.obj->verCrd[3 * k + a]) << k;
    for (int e = 0; e < n / 3; e++)
      for (int j = 0; j < 3; j++) ASSERT_EQ(newOf[tri[e][j]], m.obj->triIdx[3 * (e + 1) + j]) << e;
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

}  // namespace
