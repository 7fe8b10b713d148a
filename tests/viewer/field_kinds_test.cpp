// Which field a file shows: vertex fields win over element fields, a vector is shown as the
// chosen component or its length, and a kind with invalid elements gets the field of its valid
// ones at every change, with the count of those left out.
#include "viewer_fixture.h"

namespace {

const std::string kHead = "MeshVersionFormatted 2\nDimension 2\n";
const std::string kVertexField = "SolAtVertices\n3\n1 1\n0\n1\n2\n";
const std::string kElementField = "SolAtTriangles\n1\n1 1\n3\n";

TEST_F(ViewerTest, AddedFilesShowVertexFieldsFirst) {
  const std::string mesh = write("tri.mesh", kHead + "Vertices\n3\n0 0 0\n1 0 0\n0 1 0\n"
                                                     "Triangles\n1\n1 2 3 1\nEnd\n");
  struct Case {
    std::string fields;
    int before, after;
  } cases[] = {{kVertexField + kElementField, 2, 1},
               {kElementField, 1, 2},
               {kVertexField, 2, 1},
               {"", 2, 2},  // nothing in the file: the kind stays
               {"", 1, 1}};
  load(mesh, "");
  for (const Case& c : cases) {
    viewer->solLocation = c.before;
    testing::internal::CaptureStdout();
    viewer->addSolution(write("f.sol", kHead + c.fields + "End\n").c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(viewer->solLocation, c.after) << c.fields;
  }
}

// The bubble of the fixture as the y component of a vector whose x component is 2 everywhere:
// component 2 shows the bubble (grey 85 at the centroid with the palette [0, 2]), component 1
// the constant 2 (black); the length, 2 or more at every node, black as well.
TEST_F(ViewerTest, VectorFieldsShowTheChosenComponent) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  const std::string sol = write("v.sol", kHead + "SolAtVertices\n6\n1 2\n2 0\n2 0\n2 0\n2 1\n2 1\n2 1\nEnd\n");
  struct Case {
    int vecComp, centroid;
  } cases[] = {{2, 85}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    viewer->vecComp = c.vecComp;
    load(mesh, sol);
    greyField(0.f, 2.f);
    renderFrame();
    const auto p = at(-1.0 / 3, -4.0 / 9, kP2TriangleBox);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(p[k], c.centroid, 4) << c.vecComp;
  }
}

// Four degree-1 triangles; the third is made to name vertex 99 once read (the reader refuses
// such files).
const char* const kFourTriangles =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n"
    "Triangles\n4\n1 2 3 1\n2 4 3 1\n2 4 3 2\n1 2 4 2\nEnd\n";

void breakThirdTriangle(TestViewer* viewer, zub_object* o) {
  ASSERT_NE(o, nullptr);
  o->triIdx[3 * 3 + 1] = 99;
  testing::internal::CaptureStdout();
  viewer->reloadObject(o, false);
  testing::internal::GetCapturedStdout();
}

// The library's gather of the vertex values says which node it could not read.
const std::string kGather =
    "error: impossible to get solution of index 1 of entity 3: invalid vertex 99 / 4 \n";
const std::string kFiltered = " Triangle : 1 topologically invalid entities are filtered !\n";

TEST_F(ViewerTest, FieldChangesCoverTheValidElementsAndCountTheOthers) {
  zub_object* o = nullptr;
  const std::string two = kHead + "SolAtVertices\n4\n2 1 1\n0 1\n1 1\n2 1\n3 1\nEnd\n";
  load(write("four.mesh", kFourTriangles), write("two.sol", two), &o);
  breakThirdTriangle(viewer.get(), o);
  ZubDrawObject* group = viewer->surfaceObjects.value(85 + 5 - 340, nullptr);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getNbrEnt(), 3);
  EXPECT_TRUE(viewer->solutionObjects.contains(group));
  for (int step : {+1, -1, 0}) {
    testing::internal::CaptureStdout();
    viewer->updateSolution(step);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), kGather + kFiltered) << step;
    EXPECT_TRUE(viewer->solutionObjects.contains(group));
  }
  // A step out of range changes nothing and says nothing.
  testing::internal::CaptureStdout();
  viewer->updateSolution(-1);
  viewer->ithVerSol = 3;
  viewer->updateSolution(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The vector lists: the same triangles with a vector field, the invalid one left out.
  viewer->ithVerSol = 1;
  load(write("four.mesh", kFourTriangles),
       write("vec.sol", kHead + "SolAtVertices\n4\n1 2\n1 0\n0 1\n1 1\n0 0\nEnd\n"), &o);
  breakThirdTriangle(viewer.get(), o);
  testing::internal::CaptureStdout();
  viewer->setVectorSolution();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "vector solution, use all the vector \n" + kGather + "STL: iord = 3, nbrent = 4 \n" +
                kFiltered);
  ZubDrawObject* vec = viewer->surfaceObjects.value(85 + 5 - 340, nullptr);
  ASSERT_NE(vec, nullptr);
  EXPECT_EQ(vec->getTyp(), kDrawVecTriangle);
  EXPECT_EQ(vec->getNbrEnt(), 3);
  ASSERT_EQ(vec->getNbrObjects(), 2);
  EXPECT_EQ(vec->getObjectsList()[0]->getNbrEnt(), 2);
  EXPECT_EQ(vec->getObjectsList()[1]->getNbrEnt(), 1);
  EXPECT_EQ(vec->getObjectsList()[1]->getOffset(), 2);
}

}  // namespace
