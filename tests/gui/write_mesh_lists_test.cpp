// The window's write commands keep what the mesh holds beside its elements: polygons and
// polyhedra with their references, required vertices and edges, ridges, normals and tangents
// with their links, and the fields of the polygons, given through the real menu.
#include <QFileInfo>
#include <QTest>

#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"
#include "viewer/zubmeshviewer.h"
#include "tests/common/polygon_mesh.h"

using WriteMeshLists = ZubMainWindowTest;

TEST_F(WriteMeshLists, WriteCommandsOfTheFileMenuKeepThePolygonsAndTheLists)
{
  TempFolder folder;
  const polytest::PolyMesh cubes = polytest::twoCubes();
  polytest::writeFiles(folder.path("cubes").toStdString(), cubes, 3, true);
  auto w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  captureStdout([&] { w->openMeshFile(folder.path("cubes.meshb")); });
  ASSERT_NE(w->getWindow()->getObj(), nullptr);
  ASSERT_NE(w->getWindow()->getObj()->polStr, nullptr);

  // The mesh alone, in the binary form.
  answerFileDialog({folder.path("plain")});
  captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&File", "&Write Mesh file")); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(folder.path("plain.meshb")); }, 20000));
  polytest::PolyMesh meshOnly = cubes;
  meshOnly.vertexField.clear();
  meshOnly.boundaryScalar.clear();
  meshOnly.boundaryVector.clear();
  meshOnly.polyhedronField.clear();
  EXPECT_EQ(polytest::describe(meshOnly),
            polytest::describe(polytest::readBack(folder.path("plain.meshb").toStdString())));

  // Mesh and fields, the mesh in the text form: the field file matches the mesh beside it.
  answerFileDialog({folder.path("both.mesh")});
  captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&File", "&Write Mesh and Solution files")); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(folder.path("both.solb")); }, 20000));
  EXPECT_EQ(polytest::describe(cubes), polytest::describe(polytest::readBack(folder.path("both.mesh").toStdString(),
                                                                             folder.path("both.solb").toStdString())));
}
