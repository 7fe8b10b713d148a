// Polygons and polyhedra, their fan triangulation and the numbering-quality measure.
#include "kmf_test_util.h"

#include <cmath>

namespace {

// Checks polygon and polyhedron reading, fan triangulation and a cache-hit percentage against
// small meshes with known answers. The fixture holds one open mesh handle, and the structure
// allocated from it belongs to the test. Tests first allocate the structure, then read the
// boundary or polyhedral tables, and only then query polygons or triangulate them. They free the
// structure themselves, and teardown closes the handle afterwards. The numbering measure needs
// neither file nor fixture.
class KmfPolygons : public KmfTest {
 protected:
  // Overwrites h_, so a test that loads a second mesh must close the first handle itself. A failed
  // open is recorded without stopping, and the zero handle then yields a null structure.
  KmfPolyhedralStructure* Load(const std::string& path) {
    int v, d;
    h_ = KmfOpenMesh(path.c_str(), KmfRead, &v, &d);
    EXPECT_NE(h_, 0);
    return KmfAllocatePolyhedralStructure(h_);
  }
  void TearDown() override {
    if (h_) KmfCloseMesh(h_);
    KmfTest::TearDown();
  }
  KmfHandle h_ = 0;
};

std::vector<int> Get(int (*getter)(const KmfPolyhedralStructure*, int, int*), const KmfPolyhedralStructure* s, int i) {
  std::vector<int> out(KmfMaxPolygonSize, -1);
  // The getter's return value is the number of entries it wrote, so shrinking to it drops the
  // unused -1 filler; a refused index gives an empty vector.
  out.resize((size_t)getter(s, i, out.data()));
  return out;
}

TEST_F(KmfPolygons, ReadsBoundaryAndInnerPolygonsAndPolyhedra) {
  KmfPolyhedralStructure* s = Load(DataPath("polygons_v2.mesh"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NmbBndHdr, 3);
  EXPECT_EQ(s->NmbVolHdr, 2);
  ASSERT_EQ(KmfReadBoundaryPolygons(s), 1);
  ASSERT_EQ(KmfReadPolyhedra(s), 1);
  EXPECT_EQ(s->BndHdrTab[2][1], 20);
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 1), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 2), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 3), (std::vector<int>{8, 9, 10, 11, 12}));  // runs to the end
  // Valid numbers run from 1 to the header count, here 3; the neighbours 0 and 4 yield a count of
  // 0.
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 0).size(), 0u);
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 4).size(), 0u);
  EXPECT_EQ(Get(KmfGetInnerPolygon, s, 3), (std::vector<int>{5, 6, 7, 8}));
  // A negative number selects the same polygon with its vertices in reverse order, and its
  // magnitude is range-checked too.
  EXPECT_EQ(Get(KmfGetInnerPolygon, s, -3), (std::vector<int>{8, 7, 6, 5}));
  EXPECT_EQ(Get(KmfGetInnerPolygon, s, -4).size(), 0u);
  EXPECT_EQ(Get(KmfGetPolyhedron, s, 1), (std::vector<int>{1, -2}));
  EXPECT_EQ(Get(KmfGetPolyhedron, s, 2), (std::vector<int>{2, 3}));
  EXPECT_EQ(s->VolHdrTab[2][1], 6);
  KmfFreePolyghedralStructure(s);
  KmfFreePolyghedralStructure(nullptr);
}

TEST_F(KmfPolygons, PartsWithoutAllTheirKeywordsAreAbsent) {
  // Inner polygons and faces but no polyhedron headers: no polyhedral part, and no boundary
  // part either, so no structure.
  EXPECT_EQ(Load(DataPath("inner_only_v2.mesh")), nullptr);
  KmfCloseMesh(h_);

  const std::string path = Path("b.mesh");
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nBoundaryPolygonHeaders\n1\n1 4\n"
                  "BoundaryPolygonVertices\n3\n7 8 9\n");
  KmfPolyhedralStructure* s = Load(path);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->NmbVolHdr, 0);
  EXPECT_EQ(s->VolHdrTab, nullptr);
  EXPECT_EQ(KmfReadBoundaryPolygons(s), 1);
  EXPECT_EQ(KmfReadPolyhedra(s), 0);
  EXPECT_EQ(Get(KmfGetPolyhedron, s, 1).size(), 0u);
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 1), (std::vector<int>{7, 8, 9}));
  KmfFreePolyghedralStructure(s);
  EXPECT_EQ(KmfAllocatePolyhedralStructure(0), nullptr);
}

TEST_F(KmfPolygons, LongPolygonsAreCutTo257Vertices) {
  std::string text = "MeshVersionFormatted 2\nDimension 3\nBoundaryPolygonHeaders\n1\n1 1\nBoundaryPolygonVertices\n300\n";
  // Each vertex equals its position, so finding 257 in the last slot proves that the first 257
  // entries were kept in order.
  for (int i = 1; i <= 300; i++) text += std::to_string(i) + "\n";
  const std::string path = Path("long.mesh");
  WriteText(path, text);
  KmfPolyhedralStructure* s = Load(path);
  ASSERT_EQ(KmfReadBoundaryPolygons(s), 1);
  const std::vector<int> p = Get(KmfGetBoundaryPolygon, s, 1);
  ASSERT_EQ(p.size(), 257u);
  EXPECT_EQ(p[256], 257);
  KmfFreePolyghedralStructure(s);
}

TEST_F(KmfPolygons, DamagedHeaderPositionsNeverReachOutsideTheList) {
  // Positions 0, beyond the list and decreasing: each polygon comes back empty, never read
  // outside the vertex list.
  const std::string path = Path("bad.mesh");
  // A polygon ends just before the next header's position. With three vertices, polygon 2 would
  // span 3 to 1 and is empty, while polygon 3 spans 2 to 98 and is clipped to 2 to 3, giving 8 and
  // 9.
  WriteText(path, "MeshVersionFormatted 2\nDimension 3\nBoundaryPolygonHeaders\n4\n0 1\n3 1\n2 1\n99 1\n"
                  "BoundaryPolygonVertices\n3\n7 8 9\n");
  KmfPolyhedralStructure* s = Load(path);
  ASSERT_EQ(KmfReadBoundaryPolygons(s), 1);
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 1).size(), 0u);
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 2).size(), 0u);  // ends before it starts
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 3), (std::vector<int>{8, 9}));
  EXPECT_EQ(Get(KmfGetBoundaryPolygon, s, 4).size(), 0u);
  KmfFreePolyghedralStructure(s);
}

TEST_F(KmfPolygons, FanTriangulationFlagsThePolygonSides) {
  KmfPolyhedralStructure* s = Load(DataPath("polygons_v2.mesh"));
  ASSERT_EQ(KmfReadBoundaryPolygons(s), 1);
  ASSERT_EQ(KmfReadPolyhedra(s), 1);
  // A fan over n vertices makes n - 2 triangles, so the 257-vertex limit needs 255 rows.
  int tri[255][3], flags[255][3];
  ASSERT_EQ(KmfTessellatePolygon(s, 1, 2, tri, flags), 2);  // quadrilateral 4 5 6 7
  // Flag m describes the edge opposite vertex m: 1 for a polygon side, 0 for a fan diagonal. In 4
  // 5 6, edge 4-6 lies opposite 5, hence (1, 0, 1).
  const int et[2][3] = {{4, 5, 6}, {4, 6, 7}}, ef[2][3] = {{1, 0, 1}, {1, 1, 0}};
  for (int k = 0; k < 2; k++)
    for (int m = 0; m < 3; m++) {
      EXPECT_EQ(tri[k][m], et[k][m]);
      EXPECT_EQ(flags[k][m], ef[k][m]);
    }
  ASSERT_EQ(KmfTessellatePolygon(s, 1, 1, tri, flags), 1);
  EXPECT_EQ(flags[0][0] + flags[0][1] + flags[0][2], 3);
  ASSERT_EQ(KmfTessellatePolygon(s, 1, 3, tri, flags), 3);  // pentagon: middle triangle (1, 0, 0)
  EXPECT_EQ(flags[1][0], 1);
  EXPECT_EQ(flags[1][1], 0);
  EXPECT_EQ(flags[1][2], 0);
  ASSERT_EQ(KmfTessellatePolygon(s, 2, -3, tri, flags), 2);  // reversed inner polygon 8 7 6 5
  EXPECT_EQ(tri[1][0], 8);
  EXPECT_EQ(tri[1][2], 5);
  testing::internal::CaptureStdout();
  EXPECT_EQ(KmfTessellatePolygon(s, 3, 1, tri, flags), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "  Warning in KmfTessellatePolygon: unknown mode 3 \n");
  KmfFreePolyghedralStructure(s);
}

TEST(KmfEvaluateNumbering, CountsHitsOfA256EntryCache) {
  const int tris[3][3] = {{1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
  // Of nine references, 2 and 3 hit in the second row and 3 and 4 in the third: 4 / 9 is 44.4
  // percent.
  EXPECT_NEAR(KmfEvaluateNumbering(3, 3, tris[0], tris[2]), 400.0 / 9.0, 1e-4);
  const int one[4] = {10, 11, 12, 13};
  EXPECT_EQ(KmfEvaluateNumbering(1, 4, one, one), 0.0f);
  const int evict[4][1] = {{5}, {261}, {5}, {5}};  // 5 and 261 share slot 5: one hit, the last
  EXPECT_EQ(KmfEvaluateNumbering(4, 1, evict[0], evict[3]), 25.0f);
  EXPECT_EQ(KmfEvaluateNumbering(0, 3, tris[0], tris[2]), 0.0f);
  EXPECT_EQ(KmfEvaluateNumbering(3, 0, tris[0], tris[2]), 0.0f);
  EXPECT_EQ(KmfEvaluateNumbering(3, 3, tris[2], tris[0]), 0.0f);
  EXPECT_EQ(KmfEvaluateNumbering(3, 3, nullptr, tris[0]), 0.0f);
  const int negative[2][1] = {{-1}, {-1}};  // low 8 bits, not a negative remainder
  // Both entries map to slot 255, so the first misses and the second hits.
  EXPECT_EQ(KmfEvaluateNumbering(2, 1, negative[0], negative[1]), 50.0f);
}

}  // namespace
