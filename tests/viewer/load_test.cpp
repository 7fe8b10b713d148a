// Loading through displayMesh: the console report, the failure road, reloads.
#include "viewer_fixture.h"

namespace {

TEST_F(ViewerTest, LoadReportsEachStepInOrder) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  const std::string sol = write("tri.sol", kP2BubbleField);
  zub_object* o = nullptr;
  // Timings differ from run to run, so they are masked as T before the report is compared with
  // fixed strings.
  const std::string out = maskTimes(load(mesh, sol, &o));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o, viewer->getObj());
  // The reference line gives the count, then the lowest and highest reference: the single
  // reference 7 reads 1 [7, 7], where references 2, 5 and 7 would read 3 [2, 7].
  EXPECT_TRUE(inOrder(out, {"  Open mesh done in    T s \n",
                            "  %% " + mesh + " OPENED\n",
                            "  Open solution in     T s \n",
                            "  %% " + sol + " OPENED\n",
                            "  x:[-1 1] y:[-1.25 1] z:[0 0]\n",
                            "  Number of references list created      TriangleP2          1 [        7,         7] \n",
                            "\n  Add Objects done in  T s \n",
                            "  Total time to render T s \n"}));
  // A failed load leaves the mesh name as it was, so finding the new path here also confirms that
  // the load succeeded.
  EXPECT_STREQ(viewer->getMshNam(), mesh.c_str());
  EXPECT_STREQ(viewer->getSolNam(), sol.c_str());
}

}  // namespace
