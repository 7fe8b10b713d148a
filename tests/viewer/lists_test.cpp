// Scene building through displayMesh: the draw objects made per kind, degree and reference,
// invalid entities left out, what a failed load leaves, ownership across reloads, and the
// context uploads and removals make current.
#include <QOpenGLContext>

#include "viewer_fixture.h"

namespace {

// Six vertices on two rows (1 2 3 at y = 0, 4 5 6 at y = 1) and three mid-side nodes of the
// P2 triangle (1 2 4): 7 on 1-2, 8 on 2-4, 9 on 4-1. Triangles of references 7, 2, 7, 5 in
// this order; one quadrilateral; two edges; two corners; one ridge naming edge 2.
const char* const kListsMesh =
    "MeshVersionFormatted 2\nDimension 2\n"
    "Vertices\n9\n0 0 0\n1 0 0\n2 0 0\n0 1 0\n1 1 0\n2 1 0\n0.5 0 0\n0.5 0.5 0\n0 0.5 0\n"
    "Triangles\n4\n1 2 4 7\n2 5 4 2\n2 3 5 7\n3 6 5 5\n"
    "TrianglesP2\n1\n1 2 4 7 8 9 6\n"
    "Quadrilaterals\n1\n1 2 5 4 3\n"
    "Edges\n2\n1 2 1\n4 5 4\n"
    "Corners\n2\n1\n3\n"
    "Ridges\n1\n2\n"
    "End\n";

struct RefCase {
  int ref, offset, count;
};

void expectReferences(ZubDrawObject* group, const std::vector<RefCase>& cases) {
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->getRef(), -1);
  ASSERT_EQ(group->getNbrObjects(), (int)cases.size());
  for (size_t i = 0; i < cases.size(); i++) {
    ZubDrawObject* o = group->getObjectsList()[i];
    EXPECT_EQ(o->getTyp(), group->getTyp());
    EXPECT_EQ(o->getRef(), cases[i].ref) << i;
    EXPECT_EQ(o->getOffset(), cases[i].offset) << i;
    EXPECT_EQ(o->getNbrEnt(), cases[i].count) << i;
  }
}

TEST_F(ViewerTest, OneGroupPerKindAndDegreeAndOneObjectPerReference) {
  const std::string out = load(write("lists.mesh", kListsMesh), "");
  // Surface groups by key 85 * degree + type - 340.
  struct GroupCase {
    int key, kind, entities;
    std::vector<RefCase> refs;
  } groups[] = {{85 + 5 - 340, kDrawTriangle, 4, {{2, 0, 1}, {5, 1, 1}, {7, 2, 2}}},
                {2 * 85 + 13 - 340, kDrawP2Triangle, 1, {{6, 0, 1}}},
                {85 + 7 - 340, kDrawQuadrilateral, 1, {{3, 0, 1}}}};
  for (const GroupCase& g : groups) {
    ZubDrawObject* group = viewer->surfaceObjects.value(g.key, nullptr);
    ASSERT_NE(group, nullptr) << g.key << out;
    EXPECT_EQ(group->getTyp(), g.kind);
    EXPECT_EQ(group->getNbrEnt(), g.entities);
    EXPECT_TRUE(viewer->isRegistered(group));
    expectReferences(group, g.refs);
  }
  // The two triangles of reference 7 keep the mesh's order in the shared index array.
  ZubDrawObject* tri7 = viewer->surfaceObjects.value(85 + 5 - 340)->getObjectsList()[2];
  const int* idx = tri7->getIdxEnt();
  EXPECT_EQ(std::vector<int>(idx + 6, idx + 12), (std::vector<int>{1, 2, 4, 2, 3, 5}));
  // Edges: key degree * 4 + type in group 0; per-reference objects hidden while edges are off.
  ZubDrawObject* edges = viewer->edgeObjects.value(1 * 4 + 3, nullptr);
  expectReferences(edges, {{1, 0, 1}, {4, 1, 1}});
  EXPECT_TRUE(edges->getVisibility());
  EXPECT_FALSE(edges->getObjectsList()[0]->getVisibility());
  // Corners: only the group is registered; ridges: a registered object per reference drawn
  // between the two vertices of the edge each ridge names.
  const auto registered = viewer->getLstObj();
  ASSERT_EQ(registered.value(kDrawCorner).size(), 1);
  ZubDrawObject* corners = registered.value(kDrawCorner).value(-1, nullptr);
  ASSERT_NE(corners, nullptr);
  EXPECT_EQ(corners->getNbrEnt(), 2);
  EXPECT_TRUE(viewer->getDrawObjects().value(kDrawCorner).contains(-1));
  ASSERT_EQ(registered.value(kDrawRidge).size(), 2);
  for (ZubDrawObject* o : registered.value(kDrawRidge)) {
    if (o->getRef() == -1) {
      EXPECT_EQ(o->getNbrEnt(), 1);
      continue;
    }
    ASSERT_NE(o->getIdxEnt(), nullptr);
    EXPECT_EQ(o->getIdxEnt()[0], 4);
    EXPECT_EQ(o->getIdxEnt()[1], 5);
  }
  // The reference lists the picking report reads.
  EXPECT_EQ(viewer->getNbrSrfRefLst(0), 3);
  EXPECT_EQ(viewer->getNbrSrfRefLst(1), 1);
  EXPECT_EQ(viewer->getNbrSrfRefLst(4), 1);
  EXPECT_EQ(viewer->getNbrEdgRefLst(0), 2);
  // The vertices, the three markers, the box and plane frames.
  EXPECT_NE(viewer->getSceneObject(kDrawVertex, 0), nullptr);
  EXPECT_NE(viewer->getSceneCenterObj(), nullptr);
  EXPECT_FALSE(viewer->getSceneCenterObj()->getVisibility());
  EXPECT_NE(viewer->getSceneObject(kDrawBoundingBox, 0), nullptr);
  EXPECT_NE(viewer->getSceneObject(kDrawCutPlane, 0), nullptr);
  EXPECT_TRUE(inOrder(out, {"  Number of references list created        Triangle          3 [        2,         7]\n",
                            "  Number of references list created      TriangleP2          1 [        6,         6] \n",
                            "  Number of references list created   Quadrilateral          1 [        3,         3] \n",
                            "  Number of references list created            Edge          2 [        1,         4] \n"}));
  EXPECT_EQ(out.find("No surface entities found"), std::string::npos);
  EXPECT_TRUE(everyRegisteredObjectOwned());
}

TEST_F(ViewerTest, InvalidEntitiesAreLeftOutAndReported) {
  zub_object* o = nullptr;
  load(write("lists.mesh", kListsMesh), "", &o);
  ASSERT_NE(o, nullptr);
  o->p2TriIdx[6 * 1 + 4] = 0;  // node 8 of the P2 triangle
  o->triIdx[3 * 2 + 1] = 99;   // the second triangle (reference 2)
  testing::internal::CaptureStdout();
  viewer->reloadObject(o, true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(inOrder(out, {" Triangle : 1 topologically invalid entities are filtered !\n",
                            " INVALID Triangle          2 : [        2        99         4] \n",
                            " TriangleP2 : 1 topologically invalid entities are filtered !\n",
                            " INVALID TriangleP2          1 : [        1         2         4  ;         7         0         9] \n"}));
  // A reference whose entities are all invalid keeps its object, with nothing in it.
  expectReferences(viewer->surfaceObjects.value(85 + 5 - 340), {{2, 0, 0}, {5, 0, 1}, {7, 1, 2}});
  expectReferences(viewer->surfaceObjects.value(2 * 85 + 13 - 340), {{6, 0, 0}});
}

// A mesh file that cannot be read leaves the scene, the mesh object and its names as they were.
TEST_F(ViewerTest, FailedLoadKeepsTheSceneAndReportsFailure) {
  const std::string mesh = write("tri.mesh", kP2TriangleMesh);
  zub_object* first = nullptr;
  load(mesh, "", &first);
  ASSERT_NE(first, nullptr);
  const int registered = viewer->registeredCount(), owned = viewer->ownedObjectCount();
  const int vertices = first->nbrVer;
  ASSERT_GT(registered, 0);
  struct Case {
    std::string name, text;
  } cases[] = {{"missing.mesh", ""},
               {"broken.mesh", "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n0 0 0\n"},
               {"badnode.mesh", "MeshVersionFormatted 2\nDimension 2\nVertices\n3\n0 0 0\n1 0 0\n0 1 0\n"
                                "Triangles\n1\n1 2 7 0\nEnd\n"}};
  for (const Case& c : cases) {
    const std::string path = c.text.empty() ? dir.path().toStdString() + "/" + c.name
                                            : write(c.name, c.text);
    zub_object* o = viewer->getObj();
    const std::string out = load(path, "", &o);
    EXPECT_EQ(o, nullptr) << c.name;
    EXPECT_NE(out.find(" zub_OpenMesh failed error"), std::string::npos) << out;
    EXPECT_EQ(viewer->registeredCount(), registered) << c.name;
    EXPECT_EQ(viewer->ownedObjectCount(), owned) << c.name;
    EXPECT_TRUE(everyRegisteredObjectOwned()) << c.name;
    ASSERT_EQ(viewer->getObj(), first);
    EXPECT_EQ(viewer->getObj()->nbrVer, vertices) << c.name;
    EXPECT_STREQ(viewer->getMshNam(), mesh.c_str()) << "names change on success only";
  }
}

TEST_F(ViewerTest, TenReloadsKeepTheSameObjectsAndOwnEveryOne) {
  const std::string mesh = write("lists.mesh", kListsMesh);
  const std::string sol = write("tri.sol", kP2BubbleField);
  load(mesh, sol);
  const int owned = viewer->ownedObjectCount(), registered = viewer->registeredCount();
  ASSERT_GT(owned, 20);
  for (int i = 0; i < 10; i++) {
    load(mesh, sol);
    EXPECT_EQ(viewer->ownedObjectCount(), owned) << i;
    EXPECT_EQ(viewer->registeredCount(), registered) << i;
  }
  EXPECT_TRUE(everyRegisteredObjectOwned());
  viewer->freeScene();
  EXPECT_EQ(viewer->ownedObjectCount(), 0);
  EXPECT_EQ(viewer->registeredCount(), 0);
  EXPECT_EQ(viewer->getPickId(), 0);
  viewer->freeScene();  // twice in a row is harmless
}

TEST_F(ViewerTest, UploadsAndRemovalsMakeTheirWindowsContextCurrent) {
  const std::string mesh = write("lists.mesh", kListsMesh);
  load(mesh, "");
  std::unique_ptr<TestViewer> other;
  testing::internal::CaptureStdout();
  other.reset(new TestViewer(QSurfaceFormat::defaultFormat(), false));
  other->displayMesh(mesh.c_str(), "", true);
  testing::internal::GetCapturedStdout();
  QOpenGLContext* mine = viewer->getOpenGLContext();
  ASSERT_NE(mine, other->getOpenGLContext());
  double p[3] = {0.5, 0.5, 0};
  other->updateContext();
  viewer->attachData(viewer->getSceneCenterObj(), p, nullptr);
  EXPECT_EQ(QOpenGLContext::currentContext(), mine);
  other->updateContext();
  ZubDrawObject* group = viewer->surfaceObjects.value(85 + 5 - 340);
  viewer->removeObject(group);
  EXPECT_EQ(QOpenGLContext::currentContext(), mine);
  other->updateContext();
  viewer->freeScene();
  EXPECT_EQ(QOpenGLContext::currentContext(), mine);
  testing::internal::CaptureStdout();
  other.reset();
  testing::internal::GetCapturedStdout();
}

// A vertex field one value short of the vertices: no list gets a field. The degree-1 triangles
// say "error" every time; the other surfaces give both counts, once before their references
// and once for each; a field change says "error" first, then the counts per reference.
TEST_F(ViewerTest, FieldCountMismatchesAreToldPerListAndPerReference) {
  const std::string nine = "SolAtVertices\n9\n1 1\n1\n2\n3\n4\n5\n6\n7\n8\n9\n";
  zub_object* o = nullptr;
  load(write("lists.mesh", kListsMesh),
       write("nine.sol", "MeshVersionFormatted 2\nDimension 2\n" + nine + "End\n"), &o);
  ASSERT_NE(o, nullptr);
  ASSERT_NE(o->verSol, nullptr);
  o->verSol->nbrEnt = 8;
  const std::string counts = "error invalid number of solution: 8 != 9 \n";
  const std::string error = "error\n";
  testing::internal::CaptureStdout();
  viewer->reloadObject(o, false);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            error + error + error + error +  // triangles: before the 3 references, then each
                counts + counts +            // the P2 triangle's one reference
                counts + counts);            // the quadrilateral's
  EXPECT_FALSE(viewer->solutionObjects.contains(viewer->surfaceObjects.value(85 + 5 - 340)));
  testing::internal::CaptureStdout();
  viewer->updateSolution(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            error + counts + counts + counts + error + counts + error + counts);
}

}  // namespace
