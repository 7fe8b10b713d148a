// Extrema of the fields: one line per vertex field with the first vertex reaching each
// extremum, the displayed field's extrema recorded; element fields scanned over the volume
// kinds only, at single precision.
#include <cmath>

#include "viewer_fixture.h"

namespace {

// Nine vertices, one triangle to show. Three vertex fields, by vertex:
//   scalar s     vector (x, y)   symmetric matrix (xx, xy, yy) -> determinant xx yy - xy^2
//   1: 3         (3, 4)  |5|     (1, 0, 1)    1
//   2: 1         (0, 1)  |1|     (1, 3, 1)   -8
//   3: 4         (6, 8)  |10|    (2, 0, 3)    6
//   4: 0         (0, 0)  |0|     (1, 2, 1)   -3
//   5: 5         (1, 0)  |1|     (4, 0, 4)   16
//   6: 9         (0, 2)  |2|     (0, 0, 0)    0
//   7: 2         (5, 12) |13|    (1, 1, 1)    0
//   8: 6         (0, 3)  |3|     (3, 3, 3)    0
//   9: 0         (13, 0) |13|    (-1, 0, 1)  -1
const char* const kNineVertices =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n9\n"
    "0 0 0\n1 0 0\n2 0 0\n0 1 0\n1 1 0\n2 1 0\n0 2 0\n1 2 0\n2 2 0\n"
    "Triangles\n1\n1 2 4 1\nEnd\n";
const char* const kThreeFields =
    "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n9\n3 1 2 3\n"
    "3 3 4 1 0 1\n1 0 1 1 3 1\n4 6 8 2 0 3\n0 0 0 1 2 1\n5 1 0 4 0 4\n"
    "9 0 2 0 0 0\n2 5 12 1 1 1\n6 0 3 3 3 3\n0 13 0 -1 0 1\nEnd\n";

TEST_F(ViewerTest, VertexFieldExtremaNameTheirFirstVertices) {
  load(write("nine.mesh", kNineVertices), write("three.sol", kThreeFields));
  ASSERT_EQ(viewer->solLocation, 1);
  struct Case {
    int vecComp;
    const char* vectorLine;  // the second field's line
  } cases[] = {{0, "  Extrema Solution 2 : [0, 13]  Min vertex 4, Max vertex 7\n"},
               {1, "  Extrema Solution 2 : [0, 13]  Min vertex 2, Max vertex 9\n"},
               {2, "  Extrema Solution 2 : [0, 12]  Min vertex 4, Max vertex 7\n"}};
  for (const Case& c : cases) {
    viewer->vecComp = c.vecComp;
    viewer->ithVerSol = 3;
    viewer->setSolMinMax(INFINITY, -INFINITY);
    testing::internal::CaptureStdout();
    viewer->performSolutionMinMax();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("  Extrema Solution 1 : [0, 9]  Min vertex 4, Max vertex 6\n") +
                  c.vectorLine + "  Extrema Solution 3 : [-8, 16]  Min vertex 2, Max vertex 5\n")
        << c.vecComp;
    EXPECT_EQ(viewer->getSolMin(), -8) << "the displayed field's extrema are kept";
    EXPECT_EQ(viewer->getSolMax(), 16);
  }
}

// Two tetrahedra and one boundary triangle; the element fields are read per case.
const char* const kTwoTetrahedra =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n1 1 1 0\n"
    "Tetrahedra\n2\n1 2 3 4 1\n2 3 4 5 2\n"
    "Triangles\n1\n1 2 3 1\nEnd\n";

TEST_F(ViewerTest, ElementFieldExtremaComeFromVolumeKindsInSinglePrecision) {
  const std::string mesh = write("tets.mesh", kTwoTetrahedra);
  struct Case {
    const char* field;
    const char* out;
    double lo, hi;
  } cases[] = {
      // 0.1 and 0.7 rounded to float and printed back in full
      {"SolAtTetrahedra\n2\n1 1\n0.1\n0.7\n",
       "  Extrema Solution 1 : [0.10000000149011612, 0.69999998807907104]\n", 0.1f, 0.7f},
      // a degree-1 field: the extremes over the nodes of both elements
      {"HOSolAtTetrahedraP1\n2\n1 1\n1 4\n0.5 -0.25 2 1\n3 4 5 6\n",
       "  Extrema Solution 1 : [-0.25, 6]\n", -0.25, 6},
      {"SolAtTetrahedra\n2\n1 2\n1 0 0\n0 1 0\n",
       "case not scalar for elements not implemented yet \n", INFINITY, -INFINITY},
      // surface fields are not scanned
      {"SolAtTriangles\n1\n1 1\n5\n", "  Extrema Solution 1 : [inf, -inf]\n", INFINITY, -INFINITY},
  };
  for (const Case& c : cases) {
    const std::string out = load(mesh, write("e.sol", std::string("MeshVersionFormatted 2\nDimension 3\n") + c.field + "End\n"));
    ASSERT_EQ(viewer->solLocation, 2) << c.field << out;
    viewer->setSolMinMax(INFINITY, -INFINITY);
    testing::internal::CaptureStdout();
    viewer->performSolutionMinMax();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(viewer->getSolMin(), c.lo) << c.field;
    EXPECT_EQ(viewer->getSolMax(), c.hi) << c.field;
  }
}

}  // namespace
