// A mesh loaded into a window that has shown another one must look exactly as it does in a
// fresh window: whatever the first load leaves behind (a tessellation level, a compiled program,
// a filed object, a buffer, a field display switched on) shows as a pixel that differs. Each
// sequence is run by the two loads a user has: the list modes' (the main window's Movie command,
// which runs zubel.movie with the window's viewer) and the File menu's Open Mesh File. The last
// picture of the sequence is compared, pixel for pixel, with the picture of a new window that
// opened only the last mesh, and so is the picture after each of the same display actions taken
// in both windows (keys typed into the view, a check box of the Solution panel clicked).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImage>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/windows.h"
#include "gui/main_window.h"
#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"
#include "tests/app/in_temporary_dir.h"
#include "tests/gui/dialog_driver.h"

namespace {

// A mesh of the test, built by meshText: the half annulus 0.5 <= r <= 1, 0 <= theta <= pi,
// cut into nTheta x nR cells, each a quadrilateral or two triangles of the given degree whose
// nodes lie on the circles, so that every element is curved. Elements keep nodes of their own.
// With `field` a field file of the same name holds two vertex fields, the vector (x, x, x) and
// the scalar x. Volume meshes are one tetrahedron of the given degree (1 or 2) with its four
// faces.
struct MeshSpec {
  const char* name;
  bool quads;
  int degree;
  int nTheta, nR;
  bool field;
  bool volume;
};

std::string number(double v) {
  char s[64];
  std::snprintf(s, sizeof s, "%.17g", v);
  return s;
}

// The field file of a mesh whose vertices have the abscissae xs: the vector (x, x, x) (shown
// first, and drawn by the vector arrows) and the scalar x at every vertex.
std::string fieldText(const std::vector<double>& xs) {
  std::string t = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" +
                  std::to_string(xs.size()) + "\n2 2 1\n";
  for (double x : xs) t += number(x) + " " + number(x) + " " + number(x) + " " + number(x) + "\n";
  return t + "End\n";
}

std::string volumeText(const MeshSpec& m, std::vector<double>& xs) {
  // Corners (0,0,0) (1,0,0) (0,1,0) (0,0,1); at degree 2 the mid-side nodes 5..10 of the sides
  // 1-2, 2-3, 3-1, 1-4, 2-4, 3-4, the first one pushed out to (0.5, -0.4, 0).
  std::string t = "MeshVersionFormatted 2\nDimension 3\nVertices\n";
  if (m.degree == 1) {
    t += "4\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n";
    xs = {0, 1, 0, 0};
    t += "Tetrahedra\n1\n1 2 3 4 2\nTriangles\n4\n1 3 2 1\n1 2 4 1\n2 3 4 1\n1 4 3 1\n";
  } else {
    t += "10\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
         "0.5 -0.4 0 0\n0.5 0.5 0 0\n0 0.5 0 0\n0 0 0.5 0\n0.5 0 0.5 0\n0 0.5 0.5 0\n";
    xs = {0, 1, 0, 0, 0.5, 0.5, 0, 0, 0.5, 0};
    t += "TetrahedraP2\n1\n1 2 3 4 5 6 7 8 9 10 2\n"
         "TrianglesP2\n4\n1 3 2 7 6 5 1\n1 2 4 5 9 8 1\n2 3 4 6 10 9 1\n1 4 3 8 10 7 1\n";
  }
  return t + "End\n";
}

std::string meshText(const MeshSpec& m, std::vector<double>& xs) {
  if (m.volume) return volumeText(m, xs);
  const int lattice = m.quads ? ZUB_LAT_QUA : ZUB_LAT_TRI;
  const int n = zub_LatticeSize(lattice, m.degree), w = zub_LatticeWidth(lattice);
  const int* rows = zub_LatticeRows(lattice, m.degree);
  const double d = m.degree;
  std::vector<double> ys;
  std::string elements;
  // One element over the parameter corners c0, c1, c2 (triangles) or c0 and its steps (quads).
  auto element = [&](double s0, double t0, double ds1, double dt1, double ds2, double dt2) {
    for (int i = 0; i < n; i++) {
      const int* r = rows + (size_t)w * i;
      double a, b;  // weights of the two sides from the first corner
      if (m.quads) {
        a = r[0] / d;
        b = r[1] / d;
      } else {
        a = r[1] / d;
        b = r[2] / d;
      }
      const double s = s0 + a * ds1 + b * ds2, t = t0 + a * dt1 + b * dt2;
      const double theta = M_PI * s, rho = 0.5 + 0.5 * t;
      xs.push_back(rho * std::cos(theta));
      ys.push_back(rho * std::sin(theta));
      elements += std::to_string(xs.size()) + " ";
    }
    elements += "1\n";
  };
  const double ds = 1.0 / m.nTheta, dt = 1.0 / m.nR;
  int count = 0;
  for (int i = 0; i < m.nTheta; i++)
    for (int j = 0; j < m.nR; j++) {
      const double s = i * ds, t = j * dt;
      if (m.quads) {
        element(s, t, ds, 0, 0, dt);
        count++;
      } else {
        element(s, t, ds, 0, 0, dt);
        element(s + ds, t + dt, -ds, 0, 0, -dt);
        count += 2;
      }
    }
  static const char* const kTriangles[] = {"Triangles", "TrianglesP2", "TrianglesP3", "TrianglesP4"};
  static const char* const kQuads[] = {"Quadrilaterals", "QuadrilateralsQ2", "QuadrilateralsQ3",
                                       "QuadrilateralsQ4"};
  std::string t = "MeshVersionFormatted 2\nDimension 3\nVertices\n" + std::to_string(xs.size()) + "\n";
  for (size_t i = 0; i < xs.size(); i++) t += number(xs[i]) + " " + number(ys[i]) + " 0 0\n";
  t += std::string(m.quads ? kQuads[m.degree - 1] : kTriangles[m.degree - 1]) + "\n" +
       std::to_string(count) + "\n" + elements;
  return t + "End\n";
}

// The meshes of the sequences. The large ones hold 100 curved elements or more (a window gives
// smaller ones a finer tessellation); the P1 and Q1 ones are on the same half annulus.
const MeshSpec kP1 = {"p1", false, 1, 16, 4, false, false};
const MeshSpec kP1Field = {"p1f", false, 1, 16, 4, true, false};
const MeshSpec kP2 = {"p2", false, 2, 16, 4, false, false};
const MeshSpec kP2Field = {"p2f", false, 2, 16, 4, true, false};
const MeshSpec kP2Small = {"p2s", false, 2, 4, 2, false, false};
const MeshSpec kP3 = {"p3", false, 3, 16, 4, false, false};
const MeshSpec kP3Field = {"p3f", false, 3, 16, 4, true, false};
const MeshSpec kP4 = {"p4", false, 4, 16, 4, false, false};
const MeshSpec kQ1 = {"q1", true, 1, 20, 5, false, false};
const MeshSpec kQ2 = {"q2", true, 2, 20, 5, false, false};
const MeshSpec kQ3Field = {"q3f", true, 3, 20, 5, true, false};
const MeshSpec kQ4 = {"q4", true, 4, 20, 5, false, false};
const MeshSpec kTet1 = {"tet1", false, 1, 0, 0, false, true};
const MeshSpec kTet2 = {"tet2", false, 2, 0, 0, false, true};
const MeshSpec kTet2Field = {"tet2f", false, 2, 0, 0, true, true};

// A display action of a user: a key typed into the 3-D view, or a click on a check box of a
// tool window, found by its object name, at its centre.
struct Action {
  const char* name;
  Qt::Key key;             // Qt::Key_unknown for a click
  const char* menu;        // the Tools item that shows the tool window
  const char* box;         // the check box clicked
};
const Action kFieldColours = {"m", Qt::Key_M, nullptr, nullptr};
const Action kIsolines = {"o", Qt::Key_O, nullptr, nullptr};
const Action kMinimalJacobian = {"j", Qt::Key_J, nullptr, nullptr};
const Action kVectorArrows = {"vector arrows", Qt::Key_unknown, "&Solution Visualization",
                              "cli:disVecArrows:1"};

// The actions taken after every sequence, in both windows, a picture after each: the field
// display, the minimal jacobian over it, the isolines and the vector arrows.
const Action kShownAfter[] = {kFieldColours, kMinimalJacobian, kIsolines, kVectorArrows};

struct Sequence {
  const char* name;
  std::vector<MeshSpec> meshes;
  // Taken in the sequence window after the first mesh, before the next one loads.
  std::vector<Action> shownFirst = {};
};

const Sequence kSequences[] = {
    {"P1TrianglesThenP2Triangles", {kP1, kP2}},
    {"P2TrianglesThenP1Triangles", {kP2, kP1}},
    {"P1ThenP2ThenP1Triangles", {kP1, kP2, kP1}},
    {"SmallP2ThenLargeP2Triangles", {kP2Small, kP2}},
    {"TrianglesThenQuadrilaterals", {kP1, kQ2}},
    {"QuadrilateralsThenTriangles", {kQ1, kP3}},
    {"DegreesOneToFour", {kP1, kP2, kP3, kP4}},
    {"DegreesFourToOneQuadrilaterals", {kQ4, kQ2, kQ1}},
    {"FieldThenNoField", {kP1Field, kP2}},
    {"NoFieldThenField", {kP1, kP3Field}},
    {"FieldOfDegreeOneThenThree", {kP1Field, kQ3Field}},
    {"FieldOfDegreeThreeThenTwo", {kP3Field, kP2Field}},
    {"SurfaceThenVolume", {kP2, kTet2Field}},
    {"VolumeThenSurface", {kTet1, kP4}},
    // A field display switched on goes with its field: the next mesh without one is not painted
    // black by the jacobian, nor does a later mesh with a field show it unasked.
    {"FieldShownThenNoField", {kP1Field, kP2}, {kFieldColours}},
    {"VolumeFieldShownThenVolumeWithoutField", {kTet2Field, kTet2}, {kFieldColours}},
    {"FieldIsolinesArrowsThenNoFieldThenField",
     {kTet2Field, kTet2, kP3Field},
     {kFieldColours, kIsolines, kVectorArrows}},
};

void writeFile(const std::string& name, const std::string& text) {
  FILE* f = std::fopen(name.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

std::unique_ptr<ZubMeshViewerWidget> newWindow() {
  std::unique_ptr<ZubMeshViewerWidget> w(new ZubMeshViewerWidget(zubSurfaceFormat(), 1, 1));
  EXPECT_TRUE(w->openGLReady());
  return w;
}

// The list modes' load: zubel.movie names every mesh of `meshes` (its field is found beside it),
// one picture each; the picture of the last line is `image`.
void loadByList(ZubMeshViewerWidget* w, const std::vector<MeshSpec>& meshes, const std::string& image) {
  std::string list;
  for (size_t i = 0; i < meshes.size(); i++) {
    const std::string mesh = std::string(meshes[i].name) + ".mesh";
    list += mesh + " " + mesh + " " + (i + 1 == meshes.size() ? image : "step" + std::to_string(i) + ".bmp") + "\n";
  }
  writeFile("zubel.movie", list);
  w->movie();
}

// The item of the window's menus whose text is `text`; null when there is none.
QAction* menuItem(ZubMeshViewerWidget* w, const char* text) {
  for (QAction* menu : w->findChild<QMenuBar*>()->actions())
    if (menu->menu())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
  return nullptr;
}

// The File menu's Open Mesh File, answered with each mesh in turn; then the window's picture.
void loadByMenu(ZubMeshViewerWidget* w, const std::vector<MeshSpec>& meshes, const std::string& image) {
  QAction* open = menuItem(w, "&Open Mesh File");
  ASSERT_TRUE(open);
  char cwd[4096];
  const std::string here = getcwd(cwd, sizeof cwd) ? cwd : ".";
  for (const MeshSpec& m : meshes) {
    const QString name = QString::fromStdString(here + "/" + m.name + ".mesh");
    whenDialogShows([](QWidget* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
                    [=](QWidget* d) { chooseFilesInDialog(qobject_cast<QFileDialog*>(d), {name}); });
    open->trigger();
    ASSERT_TRUE(w->getWindow()->getObj());
  }
  w->getWindow()->renderNow();
  ASSERT_TRUE(w->getWindow()->performScreenShot(image.c_str()));
}

// Takes the action in the window: the key typed into the view, or the tool window shown from
// the Tools menu, the check box clicked (a disabled one takes no click) and the tool window
// closed again.
void act(ZubMeshViewerWidget* w, const Action& a) {
  if (a.key != Qt::Key_unknown) {
    QTest::keyClick(w->getWindow(), a.key);
    return;
  }
  QAction* show = menuItem(w, a.menu);
  ASSERT_TRUE(show) << a.menu;
  show->trigger();
  QCheckBox* box = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (!box && top->isVisible()) box = top->findChild<QCheckBox*>(a.box);
  ASSERT_TRUE(box) << a.box;
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
  box->window()->hide();
}

// The window's pictures after each action of kShownAfter: `prefix`1.bmp, `prefix`2.bmp, ...
// (the pictures are compared pixel for pixel: an uncompressed form is written at once).
void shootAfterActions(ZubMeshViewerWidget* w, const std::string& prefix) {
  int i = 0;
  for (const Action& a : kShownAfter) {
    act(w, a);
    w->getWindow()->renderNow();
    ASSERT_TRUE(w->getWindow()->performScreenShot((prefix + std::to_string(++i) + ".bmp").c_str()));
  }
}

// Pixels of `a` that differ from the same pixel of `b`.
int differingPixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return n;
}

enum class Road { List, Menu };

// Names the case in failure messages.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

// The pictures of a fresh window that opened only `mesh` by `road`: as loaded, then after each
// action of kShownAfter. They depend on nothing else, so a process takes them once for each.
const std::vector<QImage>& freshPictures(const MeshSpec& mesh, Road road) {
  static std::map<std::pair<std::string, Road>, std::vector<QImage>> taken;
  std::vector<QImage>& pictures = taken[{mesh.name, road}];
  if (!pictures.empty()) return pictures;
  {
    auto fresh = newWindow();
    auto load = road == Road::List ? loadByList : loadByMenu;
    load(fresh.get(), {mesh}, "fresh.bmp");
    shootAfterActions(fresh.get(), "fresh");
  }
  pictures.emplace_back("fresh.bmp");
  for (size_t i = 1; i <= std::size(kShownAfter); i++)
    pictures.emplace_back(("fresh" + std::to_string(i) + ".bmp").c_str());
  return pictures;
}

class LoadSequence : public ::testing::TestWithParam<Sequence> {
 protected:
  void run(Road road) {
    InTemporaryDir here;
    const Sequence& s = GetParam();
    for (const MeshSpec& m : s.meshes) {
      std::vector<double> xs;
      writeFile(std::string(m.name) + ".mesh", meshText(m, xs));
      // The loads look for the field beside the mesh, under the same name.
      if (m.field) writeFile(std::string(m.name) + ".sol", fieldText(xs));
    }
    auto load = road == Road::List ? loadByList : loadByMenu;
    {
      auto w = newWindow();
      if (s.shownFirst.empty()) {
        load(w.get(), s.meshes, "sequence.bmp");
      } else {
        load(w.get(), {s.meshes.front()}, "first.bmp");
        for (const Action& a : s.shownFirst) act(w.get(), a);
        load(w.get(), {s.meshes.begin() + 1, s.meshes.end()}, "sequence.bmp");
      }
      shootAfterActions(w.get(), "sequence");
    }
    const std::vector<QImage>& fresh = freshPictures(s.meshes.back(), road);
    // The list's own picture (by the menu, the window's), then the window's after each action.
    ASSERT_EQ(fresh.size(), 1 + std::size(kShownAfter));
    for (size_t i = 0; i < fresh.size(); i++) {
      const std::string after = "sequence" + (i == 0 ? std::string() : std::to_string(i)) + ".bmp";
      const char* shown = i == 0 ? "as loaded" : kShownAfter[i - 1].name;
      const QImage sequence(after.c_str()), &alone = fresh[i];
      ASSERT_FALSE(alone.isNull()) << shown;
      ASSERT_EQ(sequence.size(), alone.size());
      // The mesh is on the picture: a blank window would match a blank window.
      QImage blank = alone.copy();
      blank.fill(alone.pixel(0, 0));
      EXPECT_GT(differingPixels(alone, blank), alone.width() * alone.height() / 50) << shown;
      EXPECT_EQ(differingPixels(sequence, alone), 0) << s.name << ", " << shown;
    }
  }
};

TEST_P(LoadSequence, ByTheListModesEqualsAFreshWindow) { run(Road::List); }

TEST_P(LoadSequence, ByTheFileMenuEqualsAFreshWindow) { run(Road::Menu); }

INSTANTIATE_TEST_SUITE_P(Sequences, LoadSequence, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The field keys over a mesh without a field show nothing: after "m" and "o", the minimal
// jacobian of "j" looks as in a window where only "j" was typed, in colour (the field display
// once painted the faces black over it).
TEST(FieldKeysOverNoField, LeaveTheJacobianAsItIs) {
  InTemporaryDir here;
  std::vector<double> xs;
  writeFile(std::string(kTet2.name) + ".mesh", meshText(kTet2, xs));
  const std::vector<std::vector<Action>> typed = {{kMinimalJacobian},
                                                  {kFieldColours, kIsolines, kMinimalJacobian}};
  std::vector<QImage> pictures;
  for (const std::vector<Action>& actions : typed) {
    auto w = newWindow();
    loadByMenu(w.get(), {kTet2}, "loaded.bmp");
    for (const Action& a : actions) act(w.get(), a);
    w->getWindow()->renderNow();
    ASSERT_TRUE(w->getWindow()->performScreenShot("shown.bmp"));
    pictures.emplace_back("shown.bmp");
  }
  EXPECT_EQ(differingPixels(pictures[1], pictures[0]), 0);
  int dark = 0;
  const QImage& p = pictures[1];
  for (int y = 0; y < p.height(); y++)
    for (int x = 0; x < p.width(); x++) {
      const QRgb c = p.pixel(x, y);
      dark += qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40 ? 1 : 0;
    }
  // The title and the palette's numbers are black (about 1.3 % of the picture); the faces of
  // the tetrahedron painted black would be above 10 %.
  EXPECT_LT(dark, p.width() * p.height() / 25);
}

}  // namespace
