// The window's mini-mesh grown as a user grows it: an element picked by number from the bottom
// bar, "&Mini Mesh" clicked in the context menu that a right click on the scene opens, "+" and
// "-" pressed on the scene. The faces the scene draws are compared with a brute force over
// vertex sets (the picked element's vertices, grown ring by ring by the vertices of every
// element holding one already reached; kept, the elements whose vertices are all reached),
// and the picture with that of a fresh window showing the -minimesh output of the same seed and
// level.
#include <QImage>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/bottom_bar.h"
#include "gui/qzubwidgets.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "scene/zubscenewindow.h"
#include "viewer/zubmeshviewer.h"
#ifdef ZUB_TEST_APP_MODES
#include "app/app.h"
#endif

namespace {

using Corners = std::vector<int>;

// An element kind of the fixtures: its faces as local corners (a pyramid's base 0-3 and apex
// 4, a hexahedron's quadrilaterals 0-3 and 4-7), its type code, its keyword in the mesh file,
// its row in the bottom bar's pick list and its -typ keyword.
struct Shape {
  std::vector<Corners> faces;
  int typ;
  const char* keyword;
  const char* pickRow;
  const char* typWord;
};
const Shape kPyramid = {{{0, 1, 2, 3}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}},
                        EntTyp::Pyramid, "Pyramids", "Pyramid", "Pyr"};
const Shape kHexahedron = {{{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}},
                           EntTyp::Hexahedron, "Hexahedra", "Hexahedron", "Hex"};

// A mesh of one volume kind with boundary quadrilaterals lying on some of its elements.
struct Fixture {
  const char* what;
  std::vector<std::array<double, 3>> points;
  const Shape* shape;
  std::vector<Corners> elements, quads;

  std::string text() const
  {
    std::string s = "MeshVersionFormatted 2\nDimension 3\nVertices\n" + std::to_string(points.size()) + "\n";
    for (const auto& p : points)
      s += std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]) + " 0\n";
    auto block = [&s](const char* keyword, const std::vector<Corners>& rows, int firstRef) {
      if (rows.empty()) return;
      s += std::string(keyword) + "\n" + std::to_string(rows.size()) + "\n";
      for (size_t e = 0; e < rows.size(); e++) {
        for (int v : rows[e]) s += std::to_string(v) + " ";
        s += std::to_string(firstRef + (int)e) + "\n";
      }
    };
    block(shape->keyword, elements, 1);
    block("Quadrilaterals", quads, 101);
    return s + "End\n";
  }
};

// Two unit cubes stacked along z, each split into six pyramids around its centre: corner
// (i, j, k) is vertex 1 + i + 2 j + 4 k, the centres are 13 and 14. Pyramid 1 stands on the side
// y = 0 of the lower cube; the upper cube's top, facing the camera, is pyramid 10. The outer
// sides are boundary quadrilaterals.
Fixture stackedPyramids()
{
  Fixture f = {"pyramids of two stacked cubes", {}, &kPyramid, {}, {}};
  for (int k = 0; k < 3; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) f.points.push_back({(double)i, (double)j, (double)k});
  f.points.push_back({0.5, 0.5, 0.5});
  f.points.push_back({0.5, 0.5, 1.5});
  // The sides of a unit cube, each seen from outside counterclockwise: y-, y+, z-, z+, x-, x+.
  const int sides[6][4][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
                              {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                              {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
  for (int c = 0; c < 2; c++)
    for (int s = 0; s < 6; s++) {
      Corners q;
      for (const auto& p : sides[s]) q.push_back(1 + p[0] + 2 * p[1] + 4 * (p[2] + c));
      Corners pyramid = q;
      pyramid.push_back(13 + c);
      f.elements.push_back(pyramid);
      // The side between the cubes is no boundary.
      if (!(c == 0 && s == 3) && !(c == 1 && s == 2)) f.quads.push_back(q);
    }
  return f;
}

// The square [0, 3]^2 with the square [1, 2]^2 inside it and the band between them in four
// quadrilaterals, extruded to z = 1 as five hexahedra: the inner one, then the band's on the
// sides y = 0, x = 3, y = 3 and x = 0. The band's hexahedra 2 and 4 share no vertex.
Fixture hexahedraAroundAHexahedron()
{
  Fixture f = {"hexahedra around a hexahedron", {}, &kHexahedron, {}, {}};
  const double square[8][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {1, 1}, {2, 1}, {2, 2}, {1, 2}};
  for (int z = 0; z < 2; z++)
    for (const auto& p : square) f.points.push_back({p[0], p[1], (double)z});
  const Corners cells[5] = {{5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
  for (Corners c : cells) {
    for (int j = 0; j < 4; j++) c.push_back(c[j] + 8);
    f.elements.push_back(c);
  }
  return f;
}

Corners sorted(Corners c)
{
  std::sort(c.begin(), c.end());
  return c;
}

// What the window should draw at `level` rings about element `seed` (from 1), by brute force:
// the outer faces of the elements kept (the faces of its elements found once among them),
// counted per element, and the boundary quadrilaterals (numbers from 1) kept.
struct Drawn {
  std::map<std::pair<int, int>, int> faces;  // (type code, element number) -> its faces drawn
  std::set<std::pair<int, int>> quads;       // (type code, quadrilateral number)
};

// The vertices `level` rings about element `seed` reach: its own, then level - 1 times the
// vertices of every element or boundary quadrilateral holding one reached.
std::set<int> reachedAbout(const Fixture& f, int seed, int level)
{
  std::set<int> reached(f.elements[(size_t)seed - 1].begin(), f.elements[(size_t)seed - 1].end());
  for (int k = 1; k < level; k++) {
    std::set<int> next = reached;
    for (const auto* rows : {&f.elements, &f.quads})
      for (const Corners& e : *rows)
        if (std::any_of(e.begin(), e.end(), [&](int v) { return reached.count(v) > 0; })) next.insert(e.begin(), e.end());
    reached = next;
  }
  return reached;
}

// The rows (numbers from 1) whose vertices are all reached.
std::set<int> keptOf(const std::vector<Corners>& rows, const std::set<int>& reached)
{
  std::set<int> kept;
  for (size_t e = 0; e < rows.size(); e++)
    if (std::all_of(rows[e].begin(), rows[e].end(), [&](int v) { return reached.count(v) > 0; })) kept.insert((int)e + 1);
  return kept;
}

std::set<int> ringsAbout(const Fixture& f, int seed, int level) { return keptOf(f.elements, reachedAbout(f, seed, level)); }

Drawn expected(const Fixture& f, int seed, int level)
{
  const std::set<int> ring = ringsAbout(f, seed, level);
  std::map<Corners, std::vector<int>> owners;
  for (int r : ring)
    for (const Corners& face : f.shape->faces) {
      Corners c;
      for (int j : face) c.push_back(f.elements[r - 1][j]);
      owners[sorted(c)].push_back(r);
    }
  Drawn d;
  for (const auto& o : owners)
    if (o.second.size() == 1) d.faces[{f.shape->typ, o.second[0]}]++;
  for (int q : keptOf(f.quads, reachedAbout(f, seed, level))) d.quads.insert({EntTyp::Quadrilateral, q});
  return d;
}

// What the scene draws: the faces of volume elements (custom triangles and quadrilaterals) by
// the element each comes from, and the surface elements, read from the links of the visible
// draw objects the scene holds.
Drawn drawn(ZubMeshViewer* scene)
{
  Drawn d;
  std::set<ZubDrawObject*> seen;
  for (const auto& byRef : scene->getLstObj())
    for (ZubDrawObject* group : byRef) {
      if (!group || !seen.insert(group).second || !group->getVisibility() || group->getNbrObjects() == 0) continue;
      const int kind = group->getTyp();
      const bool face = kind >= kDrawCustomTriangle && kind < kDrawCustomQuadrilateral + 4;
      const bool surface = kind >= kDrawSrfTriangle && kind < kDrawSrfQuadrilateral + 4;
      if (!face && !surface) continue;
      for (int r = 0; r < group->getNbrObjects(); r++) {
        ZubDrawObject* o = group->getObjectsList()[r];
        if (!o || !o->getVisibility()) continue;
        for (int i = o->getOffset(); i < o->getOffset() + o->getNbrEnt(); i++) {
          int typ = 0, id = 0, fac = 0;
          group->getVolumeTypAndId(i, &typ, &id, &fac);
          if (face) d.faces[{typ, id}]++;
          if (surface) d.quads.insert({typ, id});
        }
      }
    }
  return d;
}

std::string print(const Drawn& d)
{
  std::string s = "faces by element (type/number:faces):";
  for (const auto& f : d.faces)
    s += " " + std::to_string(f.first.first) + "/" + std::to_string(f.first.second) + ":" + std::to_string(f.second);
  s += "\nsurface elements (type/number):";
  for (const auto& q : d.quads) s += " " + std::to_string(q.first) + "/" + std::to_string(q.second);
  return s;
}

class MiniMeshWindow : public ZubMainWindowTest {
 protected:
  // Opens the mesh in the window, picks element `number` from the bottom bar, starts the
  // mini-mesh from the context menu and presses the keys on the scene.
  void grow(W& w, const QString& mesh, const char* pickRow, int number, const std::string& keys)
  {
    captureStdout([&] { w.openMeshFile(mesh); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ZubBottom* bar = w.getBottom();
    const int row = bar->getPickBox()->findText(pickRow);
    ASSERT_GE(row, 0) << pickRow;
    bar->getPickBox()->setCurrentIndex(row);
    bar->getInputEdit()->setText(QString::number(number));
    captureStdout([&] { QTest::keyClick(bar->getInputEdit(), Qt::Key_Return); });
    ZubMeshViewer* scene = w.getWindow();
    ASSERT_FALSE(scene->getPickedStack().isEmpty());
    // The right button opens the context menu; its entry is clicked where it shows.
    bool chosen = false;
    captureStdout([&] { chosen = chooseContextMenuItem(scene, "&Mini Mesh"); });
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(scene->getMiniMeshOn());
    for (char key : keys) captureStdout([&] { QTest::keyClick(scene, key); });
  }

  QImage picture(ZubMeshViewer* scene, const QString& name)
  {
    bool ok = false;
    captureStdout([&] { ok = scene->performScreenShot(name.toUtf8().constData()); });
    EXPECT_TRUE(ok);
    return QImage(name);
  }
};

struct Case {
  Fixture fixture;
  int seed;
  std::string keys;  // pressed on the scene after the start
  int level;         // the rings they leave
  // The surface of the rings reaches the mesh's box on every side: a window that opens the
  // -minimesh output frames the box of its surface, the mini-mesh view the box of the mesh.
  bool wholeBox;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.fixture.what << ", keys \"" << c.keys << "\""; }

// Level 1 is the picked element; "+" adds a ring, "-" takes the outer one off. Two rings about
// pyramid 1 reach every vertex of the two cubes, so they keep the upper cube's pyramids on its
// sides y = 1 and z = 2 too, though these share no vertex with pyramid 1; two rings about
// hexahedron 2 keep hexahedron 4 in the same way.
const Case kCases[] = {
    {stackedPyramids(), 1, "", 1, false},
    {stackedPyramids(), 1, "+", 2, true},
    {stackedPyramids(), 1, "++-", 2, true},
    {hexahedraAroundAHexahedron(), 2, "+", 2, true},
    {hexahedraAroundAHexahedron(), 2, "++", 3, true},
};

class MiniMeshRings : public MiniMeshWindow, public ::testing::WithParamInterface<Case> {};

TEST_P(MiniMeshRings, DrawsTheVertexSharingRingsAsTheBatchModeKeepsThem)
{
  const Case& c = GetParam();
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", c.fixture.text().c_str());
  auto w = makeWindow();
  grow(*w, mesh, c.fixture.shape->pickRow, c.seed, c.keys);
  ZubMeshViewer* scene = w->getWindow();
  EXPECT_EQ(scene->getObj()->nbrMiniMeshLayers, c.level);
  EXPECT_EQ(print(drawn(scene)), print(expected(c.fixture, c.seed, c.level)));

#ifdef ZUB_TEST_APP_MODES
  // The -minimesh output of the same seed and level, opened in a fresh window, looks the same
  // (every vertex stays in it), but for the last shade of a few pixels of the mesh lines, which
  // are drawn from the faces in another order.
  if (!c.wholeBox) return;
  const QImage grown = picture(scene, folder.path("grown.png"));
  w->hide();
  std::vector<std::string> args = {"zubel4", "-minimesh", "-in", mesh.toStdString(), "-typ", c.fixture.shape->typWord,
                                   "-num", std::to_string(c.seed), "-lvl", std::to_string(c.level),
                                   "-out", folder.path("o").toStdString(), "-ascii"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  int rc = -1;
  captureStdout([&] { rc = zub_modeMinimesh((int)argv.size(), argv.data(), nullptr); });
  ASSERT_EQ(rc, 0);
  auto fresh = makeWindow();
  captureStdout([&] { fresh->openMeshFile(folder.path("o.mesh")); });
  fresh->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
  const QImage output = picture(fresh->getWindow(), folder.path("output.png"));
  ASSERT_EQ(grown.size(), output.size());
  int differing = 0;
  for (int y = 0; y < grown.height(); y++)
    for (int x = 0; x < grown.width(); x++) {
      const QRgb a = grown.pixel(x, y), b = output.pixel(x, y);
      const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      differing += most > 8 ? 1 : 0;
    }
  EXPECT_EQ(differing, 0);
#endif
}

INSTANTIATE_TEST_SUITE_P(Window, MiniMeshRings, ::testing::ValuesIn(kCases));

// Elements as their corners' coordinates, each list sorted: a file's elements compare with
// the fixture's whatever the numbering of the vertices.
using Shapes = std::multiset<std::vector<std::array<double, 3>>>;

Shapes shapesOf(zub_object* obj, int typ)
{
  Shapes out;
  int n = 0, npe = 0;
  ZubInt_Status status = {};
  const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &n, &npe, &status);
  for (int e = 1; nodes && e <= n; e++) {
    std::vector<std::array<double, 3>> c;
    for (int j = 0; j < npe; j++) {
      const int v = nodes[(size_t)npe * e + j];
      c.push_back({obj->verCrd[3 * v], obj->verCrd[3 * v + 1], obj->verCrd[3 * v + 2]});
    }
    std::sort(c.begin(), c.end());
    out.insert(c);
  }
  return out;
}

Shapes shapesOf(const Fixture& f, const std::vector<Corners>& rows, const std::set<int>& which)
{
  Shapes out;
  for (int e : which) {
    std::vector<std::array<double, 3>> c;
    for (int v : rows[(size_t)e - 1]) c.push_back(f.points[(size_t)v - 1]);
    std::sort(c.begin(), c.end());
    out.insert(c);
  }
  return out;
}

// Save Visible Elements, both buttons, clicked while the mini-mesh of two rings about pyramid 10
// (the upper cube's top) is shown: the file holds the pyramids and boundary quadrilaterals the
// view shows (counted by brute force: the upper cube's), all vertices in the first form, only
// those of the written elements in the clean one.
TEST_F(MiniMeshWindow, SaveVisibleElementsWritesTheShownMiniMesh)
{
  const Fixture f = stackedPyramids();
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", f.text().c_str());
  auto w = makeWindow();
  grow(*w, mesh, f.shape->pickRow, 10, "+");
  const std::set<int> ring = ringsAbout(f, 10, 2);
  ASSERT_LT(ring.size(), f.elements.size());
  std::set<int> quads;
  for (const auto& q : expected(f, 10, 2).quads) quads.insert(q.second);
  ASSERT_FALSE(quads.empty());
  captureStdout(
      [&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&Tools", "&Other Specific Parameters")); });
  struct Button {
    const char* name;
    QZubPushButton* ZubPanelControls::*button;
    bool clean;
  };
  const Button buttons[] = {{"plain", &ZubPanelControls::saveVisibleElementsBox, false},
                            {"clean", &ZubPanelControls::saveVisibleElementsCleanBox, true}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.name);
    QZubPushButton* button = controls(*w).*b.button;
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 20000));
    const QString out = folder.path(QString(b.name) + ".mesh");
    answerFileDialog({out});
    captureStdout([&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
    zub_object* back = nullptr;
    ASSERT_EQ(zub_NewInterface(&back), 0);
    ZubInt_Status status = {};
    ASSERT_EQ(zub_OpenMesh(back, out.toUtf8().constData(), &status), 0) << status.msg;
    EXPECT_EQ(shapesOf(back, EntTyp::Pyramid), shapesOf(f, f.elements, ring));
    EXPECT_EQ(shapesOf(back, EntTyp::Quadrilateral), shapesOf(f, f.quads, quads));
    std::set<int> used;
    for (int e : ring) used.insert(f.elements[(size_t)e - 1].begin(), f.elements[(size_t)e - 1].end());
    EXPECT_EQ(back->nbrVer, b.clean ? (int)used.size() : (int)f.points.size());
    zub_FreeInterface(&back);
  }
  EXPECT_TRUE(w->getWindow()->getMiniMeshOn()) << "the view is left as it was";
}

}  // namespace
