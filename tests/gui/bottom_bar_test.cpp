// The bottom bar after a scene build (pick kinds, field rows, connections) and picking by
// number from its input line: the picks made, the console and terminal lines, the bounds.
#include <QImage>
#include <QLineEdit>
#include <QVector3D>
#include <QTest>
#include <cstring>

#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "scene/zubscenewindow.h"
#include "tests/common/polyhedral_cube.h"
#include "view_geometry.h"

namespace {

class BottomBar : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    ZubMessage::setNoUser(true);
    mesh = folder.write("m.mesh", smallMeshText());
    folder.write("m.sol", smallSolText());
    window = makeWindow();
    captureStdout([&] {
      window->openMeshFile(mesh);
      window->getWindow()->renderNow();
    });
    bar = window->getBottom();
  }
  void TearDown() override { ZubMessage::setNoUser(false); }

  QStringList rows(QComboBox* box)
  {
    QStringList out;
    for (int i = 0; i < box->count(); i++) out << box->itemText(i);
    return out;
  }
  void choosePickKind(const QString& row)
  {
    bar->getPickBox()->setCurrentIndex(bar->getPickBox()->findText(row));
  }
  // Types text into the input line and presses Return; returns the console output.
  std::string enter(const QString& text)
  {
    bar->getInputEdit()->setText(text);
    return captureStdout([&] { QTest::keyClick(bar->getInputEdit(), Qt::Key_Return); });
  }
  // The drawn object of a kind and reference; the vertex object whatever its reference (a
  // vertex pick gives it the vertex's).
  ZubDrawObject* object(int kind, int ref)
  {
    for (const auto& e : window->getWindow()->getPickArray())
      if (e.second->getTyp() == kind && (kind == 0 || e.second->getRef() == ref)) return e.second;
    return nullptr;
  }
  QString lastTerminalLine()
  {
    const QStringList lines = window->getTerm()->toPlainText().split('\n');
    return lines.last();
  }

  TempFolder folder;
  QString mesh;
  std::unique_ptr<W> window;
  ZubBottom* bar = nullptr;
};

}  // namespace

TEST_F(BottomBar, ListsFollowTheMesh)
{
  EXPECT_EQ(rows(bar->getPickBox()), QStringList({"Picking", "Vertex", "Edge", "Triangle"}));
  std::vector<int> data;
  for (int i = 0; i < bar->getPickBox()->count(); i++)
    data.push_back(bar->getPickBox()->itemData(i).toInt());
  EXPECT_EQ(data, (std::vector<int>{-1, 0, 3, 7}));
  EXPECT_EQ(rows(bar->getSolVerBox()),
            QStringList({"NoSolution at Vertices", "1 Scalar at Vertices ", "2 Vector at Vertices "}));
  EXPECT_EQ(rows(bar->getSolEltBox()),
            QStringList({"NoSolution at Elements", "1 Solution at Elements"}));
  EXPECT_EQ(rows(bar->getSelMenuBox()).size(), 7);
}

TEST_F(BottomBar, RebuildWithoutFieldsResetsAndDisconnectsTheFieldLists)
{
  const QString bare = folder.write("bare.mesh", smallMeshText());
  captureStdout([&] { window->openMeshFile(bare); });
  EXPECT_EQ(rows(bar->getSolVerBox()), QStringList({"NoSolution at Vertices"}));
  EXPECT_EQ(rows(bar->getSolEltBox()), QStringList({"NoSolution at Elements"}));
  EXPECT_FALSE(QObject::disconnect(bar->getSolVerBox(), SIGNAL(activated(int)), bar,
                                   SLOT(setVerSolution(int))));
  // The other controls keep exactly one connection each.
  EXPECT_TRUE(QObject::disconnect(bar->getInputEdit(), SIGNAL(returnPressed()), bar,
                                  SLOT(validRegExp())));
  EXPECT_FALSE(QObject::disconnect(bar->getInputEdit(), SIGNAL(returnPressed()), bar,
                                   SLOT(validRegExp())));
}

TEST_F(BottomBar, ChoosingAFieldSwitchesTheDisplayOn)
{
  ZubMeshViewer* scene = window->getWindow();
  ASSERT_EQ(scene->getRen().SolOn, 0);
  emit bar->getSolVerBox()->activated(2);
  EXPECT_EQ(scene->getRen().SolOn, 1);
  EXPECT_EQ(scene->getSolLocation(), 1);
  EXPECT_EQ(scene->getIthVerSol(), 2);
  EXPECT_EQ(bar->getSolVerBox()->currentIndex(), 2);
  // The element list's first row switches the whole display off.
  emit bar->getSolEltBox()->activated(0);
  EXPECT_EQ(scene->getRen().SolOn, 0);
}

TEST_F(BottomBar, NumberPicksTheEntityOfTheChosenKind)
{
  choosePickKind("Triangle");
  // Triangle 3 is the second of reference 7 (triangles 1 and 3): local index 1.
  std::string out = enter("3");
  ZubDrawObject* ref7 = object(7, 7);
  ASSERT_NE(ref7, nullptr);
  EXPECT_TRUE(ref7->isPicked(1));
  EXPECT_TRUE(ref7->hasPickedCrd);
  // The pick point is the mean of the nodes 2 (1,0), 5 (1.5,0.5), 3 (1,1).
  EXPECT_DOUBLE_EQ(ref7->pickedCrd[0], 3.5 / 3);
  EXPECT_DOUBLE_EQ(ref7->pickedCrd[1], 0.5);
  EXPECT_EQ(window->getWindow()->getPickedStack().top(), ref7);
  // Picking it again leaves it picked.
  enter("3");
  EXPECT_TRUE(ref7->isPicked(1));
  // Another triangle clears the first object's pick.
  enter("2");
  EXPECT_TRUE(object(7, 8)->isPicked(0));
  EXPECT_FALSE(ref7->isPicked(1));
  EXPECT_EQ(out.find("Out Of Bound"), std::string::npos);
}

TEST_F(BottomBar, VertexNumberTogglesItsPick)
{
  choosePickKind("Vertex");
  enter("5");
  ZubDrawObject* vertices = object(0, 0);
  ASSERT_NE(vertices, nullptr);
  EXPECT_TRUE(vertices->isPicked(4));
  EXPECT_EQ(vertices->getRef(), 5);
  EXPECT_EQ(vertices->pickedCrd[0], 1.5);
  enter("5");
  EXPECT_FALSE(vertices->isPicked(4));
}

// Said on the console, in a message box and in the terminal panel.
TEST_F(BottomBar, NumbersOutOfRangeAreReported)
{
  struct Case {
    const char* kind;
    const char* text;
    std::string console;
  };
  // The kind's name keeps its trailing blank: two blanks before the equals sign.
  const Case cases[] = {
      {"Triangle", "4", "Out Of Bound\nMax Number of Triangle  = 3 \n"},
      {"Vertex", "6", "Out Of Bound\nMax Number of Vertex  = 5 \n"},
      {"Edge", "2", "Out Of Bound\nMax Number of Edge  = 1 \n"},
      {"Vertex", "ver 0", "Out Of Bound\nMax Number of Vertex  = 5 \n"},
      {"Triangle", "ver 6", "Out Of Bound\nMax Number of Vertex  = 5 \n"},
  };
  for (const Case& c : cases) {
    choosePickKind(c.kind);
    const int boxes = ZubMessage::shownCount();
    const std::string out = enter(c.text);
    EXPECT_NE(out.find(c.console), std::string::npos) << c.text << ": " << out;
    EXPECT_EQ(ZubMessage::shownCount(), boxes + 1) << c.text;
    // The terminal panel says it too, without the console's trailing blank.
    const std::string said = c.console.substr(0, c.console.size() - 2);
    EXPECT_TRUE(window->getTerm()->toPlainText().endsWith(QString::fromStdString(said)))
        << c.text << ": " << window->getTerm()->toPlainText().toStdString();
  }
  // A number without a kind asks for one.
  choosePickKind("Picking");
  const std::string out = enter("2");
  EXPECT_NE(out.find("Please select a type of element for picking"), std::string::npos) << out;
}

TEST_F(BottomBar, VertexBallGoesToConsoleAndTerminal)
{
  choosePickKind("Triangle");
  const std::string out = enter("ver 3 9");
  const std::string expected =
      " Ball of Vertex           3:\n"
      "  ->  Triangle                 1 : [        1         2         3] \n"
      "  ->  Triangle                 2 : [        1         3         4] \n"
      "  ->  Triangle                 3 : [        2         5         3] \n";
  EXPECT_NE(out.find(expected), std::string::npos) << out;
  EXPECT_EQ(lastTerminalLine().toStdString(),
            "  ->  Triangle                 3 : [        2         5         3] ");
  // In a fixed-pitch font, so that the columns line up as on the console.
  EXPECT_TRUE(window->getTerm()->font().fixedPitch());
  EXPECT_EQ(window->getTerm()->font().pixelSize(), 13);
  // Every triangle holding vertex 3 is picked, and the vertex itself.
  EXPECT_EQ(object(7, 7)->getMultiPicked().size(), 2u);
  EXPECT_EQ(object(7, 7)->getPickedIds(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(object(7, 8)->isPicked(0));
  EXPECT_TRUE(object(0, 0)->isPicked(2));
  // The vertex kind has no node lists: the header alone.
  choosePickKind("Vertex");
  const std::string vertexOnly = enter("ver7");
  EXPECT_EQ(countOf(vertexOnly, "Out Of Bound\nMax Number of Vertex  = 5 \n"), 1);
  const std::string header = enter("ver 2");
  EXPECT_NE(header.find(" Ball of Vertex           2:\n"), std::string::npos);
  EXPECT_EQ(header.find("  ->  "), std::string::npos);
  // "1.5" is no vertex 1: said, and nothing picked.
  const std::string word = enter("ver 1.5");
  EXPECT_EQ(word, "  The list \"1.5\" cannot be read at \"1.5\": a list holds integers and ranges such as "
                  "1,2-10,150; no vertex is picked\n");
}

// The ball of vertex 2, with the kind Triangle, lights up both triangles around it, T1 and T3,
// which share one draw object (reference 7), and leaves T2 as it was. Their centroids are
// projected with the scene's own view: scene point (p - c) / L for the box centre c and the
// largest side L of the box [0, 1.5] x [0, 1].
TEST_F(BottomBar, VertexBallLightsUpEveryElementAroundTheVertex)
{
  ZubMeshViewer* v = window->getWindow();
  v->setRenSha(3);
  v->setRenLineOn(false);
  const double centroids[3][2] = {{2.0 / 3, 1.0 / 3}, {1.0 / 3, 2.0 / 3}, {3.5 / 3, 0.5}};
  auto cyanAt = [&](int t) {
    captureStdout([&] { v->performScreenShot("ball.png"); });
    const QImage image("ball.png");
    const QVector3D w((float)((centroids[t][0] - 0.75) / 1.5),
                      (float)((centroids[t][1] - 0.5) / 1.5), 0.f);
    const ZubRenderOption ren = v->getRen();
    const QVector3D q =
        w.project(ren.ModelViewMatrix, ren.ProjectionMatrix, QRect(0, 0, v->width(), v->height()));
    const QColor c = image.pixelColor((int)q.x() * image.width() / v->width(),
                                      (v->height() - 1 - (int)q.y()) * image.height() / v->height());
    return c.red() < 40 && c.green() > 200 && c.blue() > 200;
  };
  for (int t = 0; t < 3; t++) EXPECT_FALSE(cyanAt(t)) << "T" << t + 1;
  choosePickKind("Triangle");
  enter("ver 2");
  EXPECT_TRUE(cyanAt(0)) << "T1";
  EXPECT_FALSE(cyanAt(1)) << "T2";
  EXPECT_TRUE(cyanAt(2)) << "T3";
}

// An in-memory edit can leave an element naming a vertex the mesh does not have. Its lookup by
// number must refuse it before reading any coordinate; a node far out makes such a read leave
// the process's memory, one just past the end is caught by the address sanitizer. Curved
// volume elements are not checked by the reference grouping, so they need the check as much
// as triangles do.
TEST_F(BottomBar, ElementWithANodeOutsideTheMeshIsRefusedBeforeAnyRead)
{
  struct Case {
    const char* name;
    std::string mesh;
    int type;
    const char* kind;
    const char* warning;
  };
  const Case cases[] = {
      {"m.mesh", smallMeshText(), EntTyp::Triangle, "Triangle",
       "WARNING: no element 1 found of type Triangle for picking\n"},
      {"p2tet.mesh", p2TetrahedronText(), EntTyp::P2Tetrahedron, "Tetrahedron P2",
       "WARNING: no element 1 found of type TetrahedronP2 for picking\n"},
  };
  // Just past the last vertex (a read the address sanitizer reports), and far beyond it.
  for (const Case& c : cases)
    for (bool far : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (far ? " far" : " next"));
      captureStdout([&] { window->openMeshFile(folder.write(c.name, c.mesh.c_str())); });
      ZubMeshViewer* scene = window->getWindow();
      ZubInt_Status status = {};
      int nbrEnt = 0, nbrNod = 0;
      int* nodes = (int*)zub_GetIndicesArray(scene->getObj(), c.type, &nbrEnt, &nbrNod, &status);
      ASSERT_NE(nodes, nullptr);
      nodes[nbrNod + 1] = far ? 1 << 28 : scene->getObj()->nbrVer + 1;  // element 1, node 2
      choosePickKind(c.kind);
      scene->getPickedStack().clear();
      const std::string out = enter("1");
      EXPECT_NE(out.find(c.warning), std::string::npos) << out;
      EXPECT_TRUE(scene->getPickedStack().isEmpty());
    }
}

// The bar keeps the mesh object it picks in. A mesh file that opens but holds no vertex
// replaces the window's object and stops before a scene is built: the bar must be handed the
// new object there, not left with the freed one (which a number typed after it would read, as
// the address sanitizer reports). A file that cannot be read leaves the window's object and the
// bar as they were. Everything as a user does it: the pick kind chosen with the keyboard,
// File > Open Mesh File clicked, the number typed and Return pressed.
TEST_F(BottomBar, AfterAnOpenTheBarPicksInTheWindowsMesh)
{
  struct Case {
    const char* name;
    const char* text;
    bool opens;
    QStringList pickKinds;
    const char* console;  // of the number typed afterwards
  };
  const Case cases[] = {
      {"empty.mesh", "MeshVersionFormatted 2\nDimension 3\nEnd\n", true, {"Picking"},
       "Please select a type of element for picking"},
      {"words.mesh", "no mesh here\n", false, {"Picking", "Vertex", "Edge", "Triangle"}, ""},
  };
  ZubMeshViewer* scene = window->getWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    captureStdout([&] { window->openMeshFile(mesh); });
    QZubComboBox* kinds = bar->getPickBox();
    kinds->setFocus();
    QTest::keyClick(kinds, Qt::Key_Home);
    QTest::keyClick(kinds, Qt::Key_Down);
    ASSERT_EQ(kinds->currentText(), "Vertex");

    answerFileDialog({folder.write(c.name, c.text)});
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*window), "&File", "&Open Mesh File")); });
    EXPECT_EQ(bar->getObj(), scene->getObj());
    EXPECT_EQ(rows(kinds), c.pickKinds);
    EXPECT_EQ(rows(bar->getSolVerBox()).first(), "NoSolution at Vertices");

    QZubLineEdit* input = bar->getInputEdit();
    input->clear();
    QTest::keyClicks(input, "1");
    const std::string out = captureStdout([&] { QTest::keyClick(input, Qt::Key_Return); });
    if (*c.console) {
      EXPECT_NE(out.find(c.console), std::string::npos) << out;
    }
    // In the mesh kept after a failed open, vertex 1 is picked at its place.
    if (!c.opens) {
      ZubDrawObject* vertices = object(0, 0);
      ASSERT_NE(vertices, nullptr);
      EXPECT_TRUE(vertices->isPicked(0));
      EXPECT_EQ(vertices->pickedCrd[0], 0.0);
    }
  }
}

TEST_F(BottomBar, ReferenceCommandHighlightsListedReferences)
{
  choosePickKind("Triangle");
  std::string out = enter("ref 7");
  EXPECT_EQ(out, " Reference 7 of type Triangle  highlighted in lighe blue \n");
  EXPECT_TRUE(object(7, 7)->getRefPicked());
  EXPECT_FALSE(object(7, 8)->getRefPicked());
  // The centre of the nodes of triangles 1 and 3, each node counted once per triangle.
  EXPECT_DOUBLE_EQ(object(7, 7)->pickedCrd[0], (0 + 1 + 1 + 1 + 1.5 + 1) / 6);
  // Removal of the word ignores case, finding it does not.
  out = enter("ref 7 REF 8");
  EXPECT_EQ(countOf(out, " highlighted in lighe blue "), 2);
  out = enter("Ref 8");
  EXPECT_EQ(out, "");
  EXPECT_FALSE(object(7, 8)->getRefPicked());
  out = enter("ref 1-6,9");
  EXPECT_EQ(out, "");
  // The list is read as the Mesh Modifications panel and -ref read theirs: "1.5" is no range
  // of references 1 to 5, nor "0x8" one of 0 to 8, and an empty place between commas is no
  // reference; each is said and nothing is highlighted.
  const struct {
    const char* typed;
    const char* said;
  } refused[] = {
      {"ref 1.5", "  The list \"1.5\" cannot be read at \"1.5\": a list holds integers and ranges such as "
                  "1,2-10,150; nothing is highlighted\n"},
      {"ref 0x8", "  The list \"0x8\" cannot be read at \"0x8\": a list holds integers and ranges such as "
                  "1,2-10,150; nothing is highlighted\n"},
      {"ref 7,,8", "  The list \"7,,8\" cannot be read at character 3, an empty place between commas: a list "
                   "holds integers and ranges such as 1,2-10,150; nothing is highlighted\n"},
  };
  for (const auto& c : refused) {
    out = enter(c.typed);
    EXPECT_EQ(out, c.said) << c.typed;
    EXPECT_FALSE(object(7, 7)->getRefPicked()) << c.typed;
    EXPECT_FALSE(object(7, 8)->getRefPicked()) << c.typed;
  }
  EXPECT_EQ(lastTerminalLine().toStdString(), std::string(refused[2].said).substr(2, std::strlen(refused[2].said) - 3));
}

// Nodes per entity of every pick kind, from the lattice sizes of the element of degree d:
// edge d + 1, triangle (d+1)(d+2)/2, quadrilateral (d+1)^2, tetrahedron (d+1)(d+2)(d+3)/6,
// prism (d+1)^2 (d+2)/2, pyramid (d+1)(d+2)(2d+3)/6, hexahedron (d+1)^3.
TEST(BottomBarKinds, PickKindsCountTheNodesOfTheirEntityType)
{
  struct Family {
    int kinds[4];  // degrees 1 to 4
    int (*nodes)(int d);
  };
  const Family families[] = {
      {{kDrawEdge, kDrawP2Edge, kDrawP3Edge, kDrawP4Edge}, [](int d) { return d + 1; }},
      {{kDrawTriangle, kDrawP2Triangle, kDrawP3Triangle, kDrawP4Triangle},
       [](int d) { return (d + 1) * (d + 2) / 2; }},
      {{kDrawQuadrilateral, kDrawQ2Quadrilateral, kDrawQ3Quadrilateral, kDrawQ4Quadrilateral},
       [](int d) { return (d + 1) * (d + 1); }},
      {{kDrawTetrahedron, kDrawP2Tetrahedron, kDrawP3Tetrahedron, kDrawP4Tetrahedron},
       [](int d) { return (d + 1) * (d + 2) * (d + 3) / 6; }},
      {{kDrawPrism, kDrawP2Prism, kDrawP3Prism, kDrawP4Prism},
       [](int d) { return (d + 1) * (d + 1) * (d + 2) / 2; }},
      {{kDrawPyramid, kDrawP2Pyramid, kDrawP3Pyramid, kDrawP4Pyramid},
       [](int d) { return (d + 1) * (d + 2) * (2 * d + 3) / 6; }},
      {{kDrawHexahedron, kDrawQ2Hexahedron, kDrawQ3Hexahedron, kDrawQ4Hexahedron},
       [](int d) { return (d + 1) * (d + 1) * (d + 1); }},
  };
  for (const Family& f : families)
    for (int d = 1; d <= 4; d++)
      EXPECT_EQ(ZubBottom::pickKindNodes(f.kinds[d - 1]), f.nodes(d)) << ZubDrawTyp2Str(f.kinds[d - 1]);
  EXPECT_EQ(ZubBottom::pickKindNodes(kDrawVertex), 1);
  // Kinds without node lists: silent, except the polygon kinds' table warning.
  EXPECT_EQ(captureStdout([] {
              for (int k : {-1, (int)kDrawCutPlane, (int)kDrawPalette, 85}) EXPECT_EQ(ZubBottom::pickKindNodes(k), 0);
            }),
            "");
  const std::string polygons = captureStdout([] {
    for (ZubDrawKind k : {kDrawCustomPolygon, kDrawPolygon, kDrawPolyhedron}) EXPECT_EQ(ZubBottom::pickKindNodes(k), 0);
  });
  EXPECT_EQ(countOf(polygons, "Warning ZubDrawTyp2Siz case not defined for type "), 3);
}

// Curved volume elements picked by number: the element is shown as faces and picked at the
// mean of all its nodes; its vertex ball lists every node; "ref" finds no object of a volume
// kind (volumes are drawn as faces) and highlights nothing.
TEST_F(BottomBar, CurvedVolumeElementsPickedByNumber)
{
  struct Case {
    const char* name;
    std::string mesh;
    const char* kind;
    int nodes;
    int ref;
    int vertex;  // a corner of the element
    double centre[3];
  };
  const Case cases[] = {
      {"p2tet.mesh", p2TetrahedronText(), "Tetrahedron P2", 10, 3, 2, {0.25, 0.21, 0.25}},
      {"q2hex.mesh", q2HexahedronText(), "Hexahedron Q2", 27, 1, 3, {0.5, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    captureStdout([&] { window->openMeshFile(folder.write(c.name, c.mesh.c_str())); });
    ASSERT_NE(bar->getPickBox()->findText(c.kind), -1);
    choosePickKind(c.kind);
    std::string out = enter("1");
    EXPECT_EQ(out.find("Out Of Bound"), std::string::npos) << out;
    EXPECT_EQ(out.find("has not been found"), std::string::npos) << out;
    ZubMeshViewer* scene = window->getWindow();
    ASSERT_FALSE(scene->getPickedStack().isEmpty());
    ZubDrawObject* picked = scene->getPickedStack().top();
    EXPECT_GE(picked->getTyp(), kDrawCustomTriangle);
    EXPECT_LE(picked->getTyp(), kDrawCustomQuadrilateral + 3);
    EXPECT_EQ(picked->getRef(), c.ref);
    ASSERT_TRUE(picked->hasPickedCrd);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(picked->pickedCrd[k], c.centre[k], 1e-12) << k;

    out = enter(QString("ver %1").arg(c.vertex));
    const size_t open = out.find("1 : [");
    ASSERT_NE(open, std::string::npos) << out;
    const size_t close = out.find(']', open);
    const QStringList numbers =
        QString::fromStdString(out.substr(open + 5, close - open - 5)).split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(numbers.size(), c.nodes);
    EXPECT_TRUE(numbers.contains(QString::number(c.vertex)));

    out = enter(QString("ref %1").arg(c.ref));
    EXPECT_EQ(out.find("highlighted"), std::string::npos) << out;
  }
}

// Boundary polygons and polyhedra by number: the six faces of the unit cube are boundary
// polygons of reference 3 and form two polyhedra of references 7 and 8 (the second with the
// faces reversed). Vertex (i, j, k) is 1 + i + 2 j + 4 k.
TEST_F(BottomBar, PolygonsAndPolyhedraPickedByNumber)
{
  // Boundary polygon 7 (reference 3) has three vertices on one line: it gives no triangle.
  const std::string mesh = twoPolyhedralCubes({1, 2, 2});
  captureStdout([&] { window->openMeshFile(folder.write("poly.mesh", mesh.c_str())); });
  ZubMeshViewer* scene = window->getWindow();
  struct Case {
    const char* kind;
    const char* number;
    int pickedKind;  // 0: refused
    int ref;
    double centre[3];
    const char* console;
  };
  // Polygon 2 is the face z = 1; polyhedron 2 is the cube (each vertex counted once).
  const Case cases[] = {
      {"Polygon", "2", kDrawPolygon, 3, {0.5, 0.5, 1}, ""},
      {"Polyhedron", "2", kDrawCustomPolygon, 8, {0.5, 0.5, 0.5}, ""},
      {"Polygon", "8", 0, 0, {}, "Out Of Bound\nMax Number of Polygon  = 7 \n"},
      {"Polygon", "7", 0, 0, {}, "Warning: objPick has not been found \n"},
      {"Polyhedron", "3", 0, 0, {}, "Out Of Bound\nMax Number of Polyghedron  = 2 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.number);
    ASSERT_NE(bar->getPickBox()->findText(c.kind), -1);
    choosePickKind(c.kind);
    scene->getPickedStack().clear();
    const std::string out = enter(c.number);
    if (!c.pickedKind) {
      EXPECT_NE(out.find(c.console), std::string::npos) << out;
      EXPECT_TRUE(scene->getPickedStack().isEmpty());
      continue;
    }
    EXPECT_EQ(out.find("has not been found"), std::string::npos) << out;
    ASSERT_FALSE(scene->getPickedStack().isEmpty()) << out;
    ZubDrawObject* picked = scene->getPickedStack().top();
    EXPECT_EQ(picked->getTyp(), c.pickedKind);
    EXPECT_EQ(picked->getRef(), c.ref);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(picked->pickedCrd[k], c.centre[k], 1e-12) << k;
  }
}

namespace {

// Pixels of the view's picture: those of the vector arrows (black, the face being plain grey or
// coloured) and those of the metric glyphs (the metric program's red, 120 40 40).
struct OverlayPixels {
  int arrows = 0, glyphs = 0;
};
OverlayPixels overlayPixels(ZubMeshViewer* v, const QString& shot)
{
  const QImage image = viewPicture(v, shot, [](const std::function<void()>& f) { captureStdout(f); });
  OverlayPixels n;
  n.arrows = pixelsWhere(image, [](const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; });
  n.glyphs = pixelsWhere(image, [](const QColor& c) {
    return std::abs(c.red() - 120) <= 12 && std::abs(c.green() - 40) <= 12 && std::abs(c.blue() - 40) <= 12;
  });
  return n;
}

}  // namespace

// Three vertex fields, a scalar, a vector (0.3, 0.3, 0) and an isotropic metric, chosen one
// after the other in the bottom bar with its keys, the vector arrows on and "Display all
// metrics" ticked by a click while the scalar is shown: the arrows are drawn only while the
// vector field is shown, the glyphs only while the metric is, each from the field shown.
TEST_F(BottomBar, VectorArrowsAndMetricGlyphsFollowTheFieldShown)
{
  folder.write("three.sol",
               "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n3 1 2 3\n"
               "1 0.3 0.3 0 100 0 100 0 0 100\n2 0.3 0.3 0 100 0 100 0 0 100\n"
               "3 0.3 0.3 0 100 0 100 0 0 100\n4 0.3 0.3 0 100 0 100 0 0 100\n"
               "5 0.3 0.3 0 100 0 100 0 0 100\nEnd\n");
  captureStdout([&] { window->openMeshFile(folder.write("three.mesh", smallMeshText())); });
  ZubMeshViewer* scene = window->getWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene));
  scene->setRenSha(3);
  scene->setRenLineOn(false);
  scene->setRenPalOn(false);
  scene->setShowVecArrows(true);
  QComboBox* fields = bar->getSolVerBox();
  ASSERT_EQ(fields->count(), 4);
  auto choose = [&](int row) {
    // Each arrow key that moves the row activates it, as a user steps through the box.
    captureStdout([&] {
      while (fields->currentIndex() != row)
        QTest::keyClick(fields, fields->currentIndex() < row ? Qt::Key_Down : Qt::Key_Up);
    });
    ASSERT_EQ(scene->getIthVerSol(), row);
  };
  const QString shot = folder.path("overlays.png");
  choose(2);
  OverlayPixels seen = overlayPixels(scene, shot);
  EXPECT_GT(seen.arrows, 100) << "vector";
  EXPECT_EQ(seen.glyphs, 0) << "vector";
  choose(1);
  seen = overlayPixels(scene, shot);
  EXPECT_EQ(seen.arrows, 0) << "scalar";
  // "Display all metrics" ticked while the scalar is shown.
  captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*window), "&Tools", "&Solution Visualization")); });
  QZubCheckBox* metrics = controls(*window).MetOnBox;
  ASSERT_TRUE(QTest::qWaitFor([&] { return metrics->isVisible(); }, 20000));
  captureStdout([&] { QTest::mouseClick(metrics, Qt::LeftButton, Qt::NoModifier, clickPoint(metrics)); });
  ASSERT_TRUE(scene->getRen().MetOn);
  seen = overlayPixels(scene, shot);
  EXPECT_EQ(seen.glyphs, 0) << "scalar, metrics ticked";
  choose(3);
  seen = overlayPixels(scene, shot);
  EXPECT_GT(seen.glyphs, 100) << "metric";
  EXPECT_EQ(seen.arrows, 0) << "metric";
  choose(2);
  seen = overlayPixels(scene, shot);
  EXPECT_EQ(seen.glyphs, 0) << "vector again";
  EXPECT_GT(seen.arrows, 100) << "vector again";
}

// A P2 tetrahedron with its four faces as P2 triangles and a field of one value at the
// element, chosen in the bottom bar's element list with its keys: the faces show it (coloured,
// not grey) and the palette spans it.
TEST_F(BottomBar, ElementFieldOfTheTetrahedronColoursItsFaces)
{
  std::string mesh = p2TetrahedronText();
  mesh.replace(mesh.find("End\n"), 4,
               "TrianglesP2\n4\n1 3 2 7 6 5 3\n1 2 4 5 9 8 3\n2 3 4 6 10 9 3\n1 4 3 8 10 7 3\nEnd\n");
  folder.write("tet.sol", "MeshVersionFormatted 2\nDimension 3\nHOSolAtTetrahedraP2\n1\n1 1\n0 1\n0.625\nEnd\n");
  captureStdout([&] { window->openMeshFile(folder.write("tet.mesh", mesh.c_str())); });
  ZubMeshViewer* scene = window->getWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene));
  scene->setRenLineOn(false);
  scene->setRenPalOn(false);
  QComboBox* fields = bar->getSolEltBox();
  ASSERT_EQ(fields->count(), 2);
  captureStdout([&] { QTest::keyClick(fields, Qt::Key_Down); });
  ASSERT_EQ(scene->getSolLocation(), 2);
  ASSERT_EQ(scene->getRen().SolOn, 1);
  EXPECT_FLOAT_EQ(scene->getpal()->getPal()[0], 0.625f);
  EXPECT_FLOAT_EQ(scene->getpal()->getPal()[4], 0.625f);
  const QImage image =
      viewPicture(scene, folder.path("tet.png"), [](const std::function<void()>& f) { captureStdout(f); });
  EXPECT_GT(pixelsWhere(image, notGrey), 1000);
}
