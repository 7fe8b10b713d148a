// The window's write commands keep what the mesh holds beside its elements: polygons and
// polyhedra with their references, required vertices and edges, ridges, normals and tangents
// with their links, and the fields of the polygons, given through the real menu. The writes
// that build a new mesh (the solution filter's, those of the visible elements) keep the lists
// of what they write, renumbered as they renumber, and name the rest on one line; their files
// are read back and compared by the places their lists name.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gui/bottom_bar.h"
#include "gui/qzubwidgets.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "render/zubdrawobject.h"
#include "render/zubtables.h"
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

namespace {

// Two tetrahedra, T1 = 1 2 3 4 (reference 1) and T2 = 2 3 4 5 (reference 2), with a vertex
// field f(v) = v; the triangles 1 2 3 (reference 10) and 6 7 9 (reference 20), apart; the
// edges E1 = 6 7 and E3 = 7 9 (reference 6), E2 = 1 2 and E4 = 2 3 (reference 5); ridges E1, E2
// and E4, required edges E3 and E4; corners 1 and 6, required vertices 2, 7 and 5; normals
// (0 0 1) at vertices 1 and 6 and (1 0 0) at vertex 5, tangents (1 0 0) at vertex 2 and
// (0 1 0) at vertex 9; two boundary quadrilaterals stacked above T2 in the plane x = y, of
// vertices no element uses (but 4 and 5).
struct ListsMesh {
  polytest::PolyMesh lists;
  std::vector<std::vector<int>> triangles, tetrahedra;  // nodes, then the reference
};

ListsMesh listsMesh()
{
  ListsMesh m;
  polytest::PolyMesh& l = m.lists;
  l.xyz = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 3, 0, 0,
           4, 0, 0, 1, 1, 2, 4, 1, 0, 0, 0, 2, 1, 1, 3, 0, 0, 3};
  for (int v = 1; v <= 12; v++) {
    l.vertexRefs.push_back(v);
    l.vertexField.push_back(v);
  }
  l.corners = {1, 6};
  l.requiredVertices = {2, 7, 5};
  l.edges = {6, 7, 1, 2, 7, 9, 2, 3};
  l.edgeRefs = {6, 5, 6, 5};
  l.ridges = {1, 2, 4};
  l.requiredEdges = {3, 4};
  l.normals = {0, 0, 1, 1, 0, 0};
  l.normalLinks = {1, 1, 6, 1, 5, 2};
  l.tangents = {1, 0, 0, 0, 1, 0};
  l.tangentLinks = {2, 1, 9, 2};
  l.boundary.items = {{4, 5, 8, 10}, {10, 8, 11, 12}};
  l.boundary.refs = {31, 32};
  m.triangles = {{1, 2, 3, 10}, {6, 7, 9, 20}};
  m.tetrahedra = {{1, 2, 3, 4, 1}, {2, 3, 4, 5, 2}};
  return m;
}

// The text mesh file: the builder's lists, then the triangles and tetrahedra.
std::string listsMeshText(const ListsMesh& m)
{
  std::string text = polytest::meshText(m.lists, 2);
  text.resize(text.size() - std::string("End\n").size());
  auto block = [&](const char* keyword, const std::vector<std::vector<int>>& rows) {
    text += std::string(keyword) + "\n" + std::to_string(rows.size()) + "\n";
    for (const auto& row : rows) {
      for (size_t i = 0; i < row.size(); i++) text += (i ? " " : "") + std::to_string(row[i]);
      text += "\n";
    }
  };
  block("Triangles", m.triangles);
  block("Tetrahedra", m.tetrahedra);
  return text + "End\n";
}

// A written mesh read back with the project's reader; a record no mesh has when it cannot be.
ListsMesh readListsMesh(const QString& file)
{
  ListsMesh m;
  zub_object* o = nullptr;
  zub_NewInterface(&o);
  ZubInt_Status st{};
  if (zub_OpenMesh(o, file.toUtf8().constData(), &st) != 0) {
    m.lists.corners = {-1};
    zub_FreeInterface(&o);
    return m;
  }
  m.lists = polytest::fromObject(o);
  for (int t = 1; t <= o->nbrTri; t++)
    m.triangles.push_back({o->triIdx[3 * t], o->triIdx[3 * t + 1], o->triIdx[3 * t + 2], o->triRef[t]});
  for (int t = 1; t <= o->nbrTet; t++)
    m.tetrahedra.push_back(
        {o->tetIdx[4 * t], o->tetIdx[4 * t + 1], o->tetIdx[4 * t + 2], o->tetIdx[4 * t + 3], o->tetRef[t]});
  zub_FreeInterface(&o);
  return m;
}

// What a mesh tells of places, whatever it numbers its vertices and edges by: every vertex
// named by its coordinates; the vertices, the edges and the elements as sorted lists (a write
// may renumber them), the lists beside the elements in their order, each edge they name by its
// two places and reference, each link by its place and the vector it names.
std::string byPlace(const ListsMesh& m)
{
  const polytest::PolyMesh& l = m.lists;
  auto place = [&](int v) {
    if (v < 1 || v > l.vertices()) return std::string("(no vertex ") + std::to_string(v) + ")";
    char b[96];
    const double* c = &l.xyz[3 * (size_t)(v - 1)];
    std::snprintf(b, sizeof b, "(%g %g %g)", c[0], c[1], c[2]);
    return std::string(b);
  };
  auto edge = [&](int e) {
    if (e < 1 || e > (int)l.edgeRefs.size()) return std::string("(no edge ") + std::to_string(e) + ")";
    return place(l.edges[2 * (size_t)e - 2]) + "-" + place(l.edges[2 * (size_t)e - 1]) + " r" +
           std::to_string(l.edgeRefs[(size_t)e - 1]);
  };
  auto vector = [](const std::vector<double>& v, int i) {
    if (i < 1 || 3 * (size_t)i > v.size()) return std::string("(no vector)");
    char b[96];
    std::snprintf(b, sizeof b, "<%g %g %g>", v[3 * (size_t)i - 3], v[3 * (size_t)i - 2], v[3 * (size_t)i - 1]);
    return std::string(b);
  };
  auto sorted = [](std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    std::string s;
    for (const std::string& i : items) s += " " + i;
    return s;
  };
  auto elements = [&](const std::vector<std::vector<int>>& rows) {
    std::vector<std::string> items;
    for (const auto& row : rows) {
      std::vector<std::string> corners;
      for (size_t i = 0; i + 1 < row.size(); i++) corners.push_back(place(row[i]));
      items.push_back("[" + sorted(corners) + " ] r" + std::to_string(row.back()));
    }
    return sorted(items);
  };
  std::string d;
  std::vector<std::string> vertices, edges;
  for (int v = 1; v <= l.vertices(); v++) vertices.push_back(place(v) + " r" + std::to_string(l.vertexRefs[(size_t)v - 1]));
  for (int e = 1; e <= (int)l.edgeRefs.size(); e++) edges.push_back(edge(e));
  d += "vertices" + sorted(vertices) + "\n";
  d += "edges" + sorted(edges) + "\n";
  d += "corners";
  for (int v : l.corners) d += " " + place(v);
  d += "\nrequired vertices";
  for (int v : l.requiredVertices) d += " " + place(v);
  d += "\nridges";
  for (int e : l.ridges) d += " " + edge(e);
  d += "\nrequired edges";
  for (int e : l.requiredEdges) d += " " + edge(e);
  d += "\nnormals";
  for (int i = 1; 3 * (size_t)i <= l.normals.size(); i++) d += " " + vector(l.normals, i);
  d += "\nnormal links";
  for (size_t i = 0; i + 1 < l.normalLinks.size(); i += 2)
    d += " " + place(l.normalLinks[i]) + vector(l.normals, l.normalLinks[i + 1]);
  d += "\ntangents";
  for (int i = 1; 3 * (size_t)i <= l.tangents.size(); i++) d += " " + vector(l.tangents, i);
  d += "\ntangent links";
  for (size_t i = 0; i + 1 < l.tangentLinks.size(); i += 2)
    d += " " + place(l.tangentLinks[i]) + vector(l.tangents, l.tangentLinks[i + 1]);
  d += "\nboundary polygons";
  for (size_t p = 0; p < l.boundary.items.size(); p++) {
    d += " [";
    for (int v : l.boundary.items[p]) d += " " + place(v);
    d += " ] r" + std::to_string(l.boundary.refs[p]);
  }
  d += "\ninner polygons " + std::to_string(l.inner.items.size()) + ", polyhedra " +
       std::to_string(l.polyhedra.items.size());
  d += "\ntriangles" + elements(m.triangles) + "\ntetrahedra" + elements(m.tetrahedra) + "\n";
  return d;
}

// Entries of a list, but those at the given positions (from 1).
template <class T>
std::vector<T> without(const std::vector<T>& list, std::vector<size_t> positions, size_t width = 1)
{
  std::vector<T> kept;
  for (size_t i = 0; i < list.size(); i++)
    if (std::find(positions.begin(), positions.end(), i / width + 1) == positions.end()) kept.push_back(list[i]);
  return kept;
}

// The mesh without the given vertices, which no list or element of it may name: the others
// keep their order and every number follows.
ListsMesh withoutVertices(ListsMesh m, const std::vector<int>& gone)
{
  std::vector<int> number((size_t)m.lists.vertices() + 1, 0);
  for (int v = 1, k = 0; v <= m.lists.vertices(); v++)
    if (std::find(gone.begin(), gone.end(), v) == gone.end()) number[(size_t)v] = ++k;
  m.lists = polytest::renumbered(m.lists, number);
  for (auto* rows : {&m.triangles, &m.tetrahedra})
    for (auto& row : *rows)
      for (size_t i = 0; i + 1 < row.size(); i++) row[i] = number[(size_t)row[i]];
  return m;
}

// Selects the item of `data` with the arrow keys, as a user steps through a combo box (each
// step that changes the item activates it). False when no item holds it.
bool stepTo(QComboBox* box, int data)
{
  const int row = box->findData(data);
  if (row < 0) return false;
  while (box->currentIndex() != row) {
    const int before = box->currentIndex();
    QTest::keyClick(box, box->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    if (box->currentIndex() == before) return false;
  }
  return true;
}

}  // namespace

class NewMeshWrites : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    w = makeWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  }
  // The mesh and its field file, opened in the window.
  void open(const ListsMesh& m)
  {
    meshio_test::writeFile(folder.path("in.mesh").toStdString(), listsMeshText(m));
    meshio_test::writeFile(folder.path("in.sol").toStdString(), polytest::fieldText(m.lists, 2));
    captureStdout([&] { w->openMeshFile(folder.path("in.mesh")); });
    ASSERT_NE(w->getWindow()->getObj(), nullptr);
    ASSERT_EQ(w->getWindow()->getObj()->nbrReqVer, (int)m.lists.requiredVertices.size());
  }
  // A button of a tool window, clicked where it shows once the menu entry opened the window.
  void clickToolButton(const char* menu, const char* entry, QPushButton* button)
  {
    ASSERT_TRUE(chooseMenuItem(menuBar(*w), menu, entry));
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 20000));
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  }
  // Writes through one of the window's writes of a new mesh: the output's console and the
  // terminal's new text.
  std::pair<std::string, QString> write(const QString& file, const std::function<void()>& command)
  {
    w->getTerm()->clear();
    answerFileDialog({file});
    std::string out = captureStdout(command);
    EXPECT_TRUE(QFileInfo::exists(file)) << out;
    return {out, w->getTerm()->toPlainText()};
  }

  TempFolder folder;
  std::unique_ptr<W> w;
};

// The solution filter's write keeps every list beside the elements (no vertex is renumbered):
// T2 (largest value 5 in [4.5, 6]) with the faces the write adds, the vertices 5 and 6 of the
// range as its corners, the ridges, required lists, normals, tangents and polygons as they
// were. An edge naming one vertex twice goes with the filter's clean-up, and the ridge naming
// it goes too: the console and the terminal say so, once.
TEST_F(NewMeshWrites, SolutionFilterWriteKeepsTheListsBesideTheElements)
{
  ListsMesh withLoop = listsMesh();
  withLoop.lists.edges.insert(withLoop.lists.edges.end(), {3, 3});
  withLoop.lists.edgeRefs.push_back(5);
  withLoop.lists.ridges.push_back(5);
  struct Case {
    const char* file;
    ListsMesh mesh;
    std::string leftOut;  // the line, without its indentation
  };
  const Case cases[] = {
      {"kept.mesh", listsMesh(), ""},
      {"loop.mesh", withLoop, "Left out: 1 ridge (their edges are not written)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_NO_FATAL_FAILURE(open(c.mesh));
    ZubPanelControls& p = controls(*w);
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&Filters", "&Solution")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.solMinMaxBox->isVisible(); }, 20000));
    captureStdout([&] { QTest::mouseClick(p.solMinMaxBox, Qt::LeftButton); });
    ASSERT_TRUE(p.solMin->isEnabled());
    typeInto(p.solMin, "4.5");
    typeInto(p.solMax, "6");
    const QString file = folder.path(c.file);
    const auto said = write(file, [&] { QTest::mouseClick(p.genFilSolMeshBox, Qt::LeftButton); });
    const ListsMesh back = readListsMesh(file);

    ListsMesh expected = listsMesh();
    expected.lists.corners = {5, 6};
    expected.tetrahedra = {{2, 3, 4, 5, 2}};
    // The added faces of T2 by their corners; their references are the surface search's.
    std::vector<std::vector<int>> faces;
    for (std::vector<int> t : back.triangles) {
      t.pop_back();
      std::sort(t.begin(), t.end());
      faces.push_back(t);
    }
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(faces, (std::vector<std::vector<int>>{{1, 2, 3}, {2, 3, 4}, {2, 3, 5}, {2, 4, 5}, {3, 4, 5}, {6, 7, 9}}));
    expected.triangles = back.triangles;
    EXPECT_EQ(byPlace(expected), byPlace(back));

    const std::string line = c.leftOut.empty() ? "Left out" : "  " + c.leftOut + "\n";
    EXPECT_EQ(countOf(said.first, line), c.leftOut.empty() ? 0 : 1) << said.first;
    EXPECT_EQ(said.second.count(QString::fromStdString(c.leftOut.empty() ? "Left out" : c.leftOut)),
              c.leftOut.empty() ? 0 : 1)
        << said.second.toStdString();
  }
}

// The writes of the visible elements: while the edges are not displayed none is written, nor
// what names them; displayed, they are written group by group (reference 5, then 6), so the
// ridges and required edges take their edges' new numbers; with the edges of reference 6 and
// the triangle of reference 20 hidden through the Mesh Visualization panel,
// the lists naming hidden edges lose those entries, and the clean form, which drops vertices 7
// and 9 (only the hidden elements use them), the required vertex and the tangent link there.
// Corners, polygons and tetrahedra keep their vertices. Each loss is named once, by why.
TEST_F(NewMeshWrites, VisibleElementWritesKeepTheListsOfWhatTheyWrite)
{
  ASSERT_NO_FATAL_FAILURE(open(listsMesh()));
  ZubPanelControls& p = controls(*w);
  using Button = QZubPushButton* ZubPanelControls::*;
  struct Hidden {
    QZubComboBox* ZubPanelControls::*refs;
    QZubCheckBox* ZubPanelControls::*hide;
    int kind, ref;
  };
  auto save = [&](Button button, const QString& file) {
    return write(file, [&] {
      clickToolButton("&Tools", "&Other Specific Parameters", p.*button);
    });
  };

  // The edges are not displayed at first: none is written, nor the ridges and required edges.
  auto said = save(&ZubPanelControls::saveVisibleElementsBox, folder.path("noedges.mesh"));
  ListsMesh noEdges = listsMesh();
  noEdges.lists.edges.clear();
  noEdges.lists.edgeRefs.clear();
  noEdges.lists.ridges.clear();
  noEdges.lists.requiredEdges.clear();
  EXPECT_EQ(byPlace(noEdges), byPlace(readListsMesh(folder.path("noedges.mesh"))));
  const std::string none = "Left out: 3 ridges, 2 required edges (their edges are not written)";
  EXPECT_EQ(countOf(said.first, "  " + none + "\n"), 1) << said.first;
  EXPECT_EQ(said.second.count(QString::fromStdString(none)), 1) << said.second.toStdString();

  // Everything shown: every list whole, the ridges and required edges renumbered.
  captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&Tools", "&Mesh Visualization")); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.EdgeOnBox->isVisible(); }, 20000));
  ASSERT_EQ(p.EdgeOnBox->checkState(), Qt::Unchecked);
  captureStdout([&] { QTest::mouseClick(p.EdgeOnBox, Qt::LeftButton, Qt::NoModifier, clickPoint(p.EdgeOnBox)); });
  ASSERT_TRUE(w->getWindow()->getRen().EdgeOn);
  said = save(&ZubPanelControls::saveVisibleElementsBox, folder.path("all.mesh"));
  EXPECT_EQ(byPlace(listsMesh()), byPlace(readListsMesh(folder.path("all.mesh"))));
  EXPECT_EQ(countOf(said.first, "Left out"), 0) << said.first;
  EXPECT_FALSE(said.second.contains("Left out")) << said.second.toStdString();

  // The edges of reference 6 and the triangle of reference 20 hidden.
  for (const Hidden& h : {Hidden{&ZubPanelControls::meshEdgRefBox, &ZubPanelControls::meshHideEdgBox, kDrawEdge, 6},
                          Hidden{&ZubPanelControls::meshSrfRefBox, &ZubPanelControls::meshHideSrfBox, kDrawTriangle, 20}}) {
    captureStdout([&] { ASSERT_TRUE(stepTo(p.*h.refs, h.ref)); });
    QZubCheckBox* box = p.*h.hide;
    ASSERT_EQ(box->checkState(), Qt::Unchecked);
    captureStdout([&] { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, clickPoint(box)); });
    for (ZubDrawObject* o : w->getWindow()->getLstObj().value(h.kind).values())
      if (o->getRef() == h.ref) {
        EXPECT_FALSE(o->getVisibility()) << h.ref;
      }
  }

  ListsMesh shown = listsMesh();
  shown.lists.edges = {1, 2, 2, 3};
  shown.lists.edgeRefs = {5, 5};
  shown.lists.ridges = {1, 2};
  shown.lists.requiredEdges = {2};
  shown.triangles = {{1, 2, 3, 10}};
  ListsMesh clean = shown;
  clean.lists.requiredVertices = {2, 5};
  clean.lists.tangentLinks = {2, 1};
  clean = withoutVertices(clean, {7, 9});
  struct Case {
    const char* file;
    Button button;
    ListsMesh expected;
    std::string leftOut;
  };
  const Case cases[] = {
      {"shown.mesh", &ZubPanelControls::saveVisibleElementsBox, shown,
       "Left out: 1 ridge, 1 required edge (their edges are not written)"},
      {"clean.mesh", &ZubPanelControls::saveVisibleElementsCleanBox, clean,
       "Left out: 1 ridge, 1 required edge (their edges are not written), 1 required vertex, 1 tangent link "
       "(their vertices are not written)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    said = save(c.button, folder.path(c.file));
    EXPECT_EQ(byPlace(c.expected), byPlace(readListsMesh(folder.path(c.file))));
    EXPECT_EQ(countOf(said.first, "  " + c.leftOut + "\n"), 1) << said.first;
    EXPECT_EQ(countOf(said.first, "Left out"), 1) << said.first;
    EXPECT_EQ(said.second.count(QString::fromStdString(c.leftOut)), 1) << said.second.toStdString();
  }
  // The window's own mesh is left whole.
  EXPECT_EQ(byPlace(listsMesh()), byPlace([&] {
              ListsMesh own;
              own.lists = polytest::fromObject(w->getWindow()->getObj());
              own.lists.vertexField.clear();
              own.triangles = listsMesh().triangles;
              own.tetrahedra = listsMesh().tetrahedra;
              return own;
            }()));
}

// While the mini-mesh is shown, the write of the visible elements writes what it shows, which
// holds no edge and no polygon: the ridges, required edges and polygons are named; the lists
// at the vertices stay whole with every vertex.
TEST_F(NewMeshWrites, MiniMeshWriteNamesTheEdgeListsAndPolygons)
{
  ASSERT_NO_FATAL_FAILURE(open(listsMesh()));
  ZubBottom* bar = w->getBottom();
  captureStdout([&] { ASSERT_TRUE(stepTo(bar->getPickBox(), kDrawTetrahedron)); });
  QTest::mouseClick(bar->getInputEdit(), Qt::LeftButton, Qt::NoModifier, bar->getInputEdit()->rect().center());
  QTest::keyClicks(bar->getInputEdit(), "1");
  captureStdout([&] { QTest::keyClick(bar->getInputEdit(), Qt::Key_Return); });
  ZubMeshViewer* scene = w->getWindow();
  ASSERT_FALSE(scene->getPickedStack().isEmpty());
  bool chosen = false;
  captureStdout([&] { chosen = chooseContextMenuItem(scene, "&Mini Mesh"); });
  ASSERT_TRUE(chosen);
  ASSERT_TRUE(scene->getMiniMeshOn());

  const QString file = folder.path("mini.mesh");
  const auto said = write(file, [&] {
    clickToolButton("&Tools", "&Other Specific Parameters", controls(*w).saveVisibleElementsBox);
  });
  const ListsMesh back = readListsMesh(file);
  ListsMesh expected = listsMesh();
  expected.lists.corners.clear();
  expected.lists.edges.clear();
  expected.lists.edgeRefs.clear();
  expected.lists.ridges.clear();
  expected.lists.requiredEdges.clear();
  expected.lists.boundary = {};
  // Which elements the mini-mesh keeps is its own rule, tested with it.
  expected.triangles = back.triangles;
  expected.tetrahedra = back.tetrahedra;
  EXPECT_FALSE(back.tetrahedra.empty());
  EXPECT_EQ(byPlace(expected), byPlace(back));
  const std::string line =
      "Left out: 3 ridges, 2 required edges (their edges are not written), 2 boundary polygons (the mini-mesh "
      "shows none)";
  EXPECT_EQ(countOf(said.first, "  " + line + "\n"), 1) << said.first;
  EXPECT_EQ(said.second.count(QString::fromStdString(line)), 1) << said.second.toStdString();
}

// The two polyhedral cubes, the boundary polygon of reference 3 and polyhedron 2 (reference 8)
// each picked by number in the bottom bar and hidden with the key s: the writes of the visible
// elements, in both forms of the file, hold the other polygons and polyhedron 1 with its
// faces, and leave out the hidden ones with the inner polygons only polyhedron 2 named; the
// console and the terminal say so once. (A mesh without surface elements shows its edges:
// they are written with what names them.)
TEST_F(NewMeshWrites, VisibleElementWritesLeaveOutThePolygonsOfHiddenReferences)
{
  const polytest::PolyMesh cubes = polytest::twoCubes();
  polytest::writeFiles(folder.path("cubes").toStdString(), cubes, 2, false);
  captureStdout([&] { w->openMeshFile(folder.path("cubes.mesh")); });
  ZubMeshViewer* scene = w->getWindow();
  ASSERT_NE(scene->getObj(), nullptr);
  ZubBottom* bar = w->getBottom();
  const struct {
    int kind;
    const char* number;
    int ref;
  } hidden[] = {{kDrawPolygon, "3", 3}, {kDrawPolyhedron, "2", 8}};
  for (const auto& h : hidden) {
    SCOPED_TRACE(h.number);
    captureStdout([&] { ASSERT_TRUE(stepTo(bar->getPickBox(), h.kind)); });
    QLineEdit* input = bar->getInputEdit();
    QTest::mouseClick(input, Qt::LeftButton, Qt::NoModifier, input->rect().center());
    input->clear();
    QTest::keyClicks(input, h.number);
    captureStdout([&] { QTest::keyClick(input, Qt::Key_Return); });
    ASSERT_FALSE(scene->getPickedStack().isEmpty());
    ZubDrawObject* picked = scene->getPickedStack().top();
    ASSERT_EQ(picked->getRef(), h.ref);
    captureStdout([&] { QTest::keyClick(scene, 's'); });
    EXPECT_FALSE(picked->getVisibility());
  }

  polytest::PolyMesh expected = cubes;
  expected.vertexField.clear();
  expected.boundaryScalar.clear();
  expected.boundaryVector.clear();
  expected.polyhedronField.clear();
  expected.boundary.items.erase(expected.boundary.items.begin() + 2);
  expected.boundary.refs.erase(expected.boundary.refs.begin() + 2);
  expected.inner.items.resize(6);
  expected.inner.refs.resize(6);
  expected.polyhedra.items.resize(1);
  expected.polyhedra.refs.resize(1);
  const std::string line =
      "Left out: 1 boundary polygon, 5 inner polygons, 1 polyhedron (their references are hidden)";
  for (const char* file : {"visible.mesh", "visible.meshb"}) {
    SCOPED_TRACE(file);
    const auto said = write(folder.path(file), [&] {
      clickToolButton("&Tools", "&Other Specific Parameters", controls(*w).saveVisibleElementsBox);
    });
    EXPECT_EQ(polytest::describe(expected), polytest::describe(polytest::readBack(folder.path(file).toStdString())));
    EXPECT_EQ(countOf(said.first, "  " + line + "\n"), 1) << said.first;
    EXPECT_EQ(said.second.count(QString::fromStdString(line)), 1) << said.second.toStdString();
  }
  // The window's own mesh keeps them all.
  EXPECT_EQ(scene->getObj()->polStr->NmbBndHdr, 10);
  EXPECT_EQ(scene->getObj()->polStr->NmbVolHdr, 2);
}
