// Meshes opened through File > Open Mesh File with a parameter file beside them (the mesh name
// with ".zubel" for ".mesh"), each in a window of its own: a parameter file stays in force in
// the window that read it. A value the view cannot draw is named on one line with the file and
// the key, on the console and in the terminal panel, and is not applied: the window draws what a
// file without it draws. A value in range changes the picture.
#include <QImage>
#include <QTest>
#include <memory>
#include <string>

#include "gui/terminal.h"
#include "gui_fixture.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Fields of the unit cube (unitCubeText). Field 1, shown: the vertex number. Field 2, a vector
// that warps: (0, 0, x), which shears the cube (a translation would draw the same picture once
// the view is centred again).
const char* const kCubeFields =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n2 1 2\n"
    "1 0 0 0\n2 0 0 1\n3 0 0 1\n4 0 0 0\n5 0 0 0\n6 0 0 1\n7 0 0 1\n8 0 0 0\nEnd\n";

class ParameterFileWindow : public ZubMainWindowTest {
 protected:
  // A fresh shown window that opens <name>.mesh through the File menu and shows its field with
  // the key m, as a user does; its picture; and what it printed.
  struct Opened {
    QImage picture;
    std::string out;
    QString terminal;
  };
  Opened open(const std::string& name, const std::string& parameters)
  {
    const QString mesh = folder.write(QString::fromStdString(name + ".mesh"), unitCubeText());
    folder.write(QString::fromStdString(name + ".sol"), kCubeFields);
    if (!parameters.empty())
      folder.write(QString::fromStdString(name + ".zubel"), parameters.c_str());
    std::unique_ptr<W> w = makeWindow();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    Opened o;
    answerFileDialog({mesh});
    o.out = captureStdout([&] {
      EXPECT_TRUE(chooseMenuItem(menuBar(*w), "&File", "&Open Mesh File"));
      QTest::keyClick(w->getWindow(), Qt::Key_M);
    });
    EXPECT_EQ(w->windowTitle(), QString::fromStdString("[1] " + name + ".mesh"));
    const QString shot = folder.path("shot.png");
    captureStdout([&] { EXPECT_TRUE(w->getWindow()->performScreenShot(shot.toUtf8().constData())); });
    o.picture = QImage(shot);
    o.terminal = w->getTerm()->toPlainText();
    return o;
  }

  TempFolder folder;
};

}  // namespace

TEST_F(ParameterFileWindow, AValueTheViewCannotDrawIsNamedAndNotApplied)
{
  const struct {
    std::string parameters;
    std::string note;  // after "<file>: ", "" for none
    std::string same;  // the parameter file drawing the same picture, "" for none at all
  } cases[] = {
      {"BoundingBox nan 1 0 1 0 1\n",
       "BoundingBox nan 1 0 1 0 1 cannot be drawn: the bounding box is kept", ""},
      {"boundingbox\n0 1 0 inf 0 1\n",
       "BoundingBox 0 1 0 inf 0 1 cannot be drawn: the bounding box is kept", ""},
      {"BoundingBox -1e300 1e300 0 1 0 1\n",
       "BoundingBox -1e+300 1e+300 0 1 0 1 cannot be drawn: the bounding box is kept", ""},
      // Finite in single precision, but 1 / 9e37 is not a normal float: the view drew nothing.
      {"BoundingBox 0 9e37 0 1 0 1\n", "BoundingBox 0 9e+37 0 1 0 1 cannot be drawn: the bounding box is kept",
       ""},
      {"BoundingBox 1 0 0 1 0 1\n",
       "BoundingBox 1 0 0 1 0 1 has a minimum above its maximum: the bounding box is kept", ""},
      {"BoundingBox 0 1 0 1 2 -2\n",
       "BoundingBox 0 1 0 1 2 -2 has a minimum above its maximum: the bounding box is kept", ""},
      {"BoundingBox 0 0 0 0 0 0\n", "BoundingBox 0 0 0 0 0 0 has no size: the bounding box is kept",
       ""},
      {"BoundingBox 0.5 0.5 0.5 0.5 0.5 0.5\n",
       "BoundingBox 0.5 0.5 0.5 0.5 0.5 0.5 has no size: the bounding box is kept", ""},
      {"Palette 1 2.75 4.5 6.25 inf\n",
       "Palette 1 2.75 4.5 6.25 inf has a level that is not a finite number: the levels are not "
       "used",
       ""},
      {"Palette nan 2.75 4.5 6.25 8\n",
       "Palette nan 2.75 4.5 6.25 8 has a level that is not a finite number: the levels are not "
       "used",
       ""},
      {"CoordPalette -0.9 0.95 -0.9 nan 0.9 0.85 0.9 0.95\n",
       "CoordPalette -0.9 0.95 -0.9 nan 0.9 0.85 0.9 0.95 cannot be drawn: the palette bar stays "
       "where it is",
       ""},
      {"CutPlaneEquation 1 1 nan 0 -0.5\n",
       "CutPlaneEquation 1 nan 0 -0.5 is not a plane: the plane is left out", ""},
      // The warp field is taken, the scale in force (1) kept.
      {"WarpVec 2 nan\n", "WarpVec scale: nan is not a finite number: 1 is kept", "WarpVec 2 1\n"},
      {"WarpVec 2 -inf\n", "WarpVec scale: -inf is not a finite number: 1 is kept", "WarpVec 2 1\n"},
      // A factor that takes the mesh's box beyond what the view draws: the warp refuses it, and
      // the mesh is drawn unwarped (1e38 and 3e38, sides whose reciprocals are no normal
      // floats, emptied the view).
      {"WarpVec 2 1e38\n", "", ""},
      {"WarpVec 2 3e38\n", "", ""},
      // In range: taken, and seen.
      {"BoundingBox 0 4 0 1 0 1\n", "", "-"},
      {"BoundingBox 0 1e36 0 1 0 1\n", "", "-"},
      // Flat in two directions: a box still (a line's).
      {"BoundingBox 0 4 0.5 0.5 0.5 0.5\n", "", "-"},
      {"Palette 1 1.5 2 2.5 3\n", "", "-"},
      {"CoordPalette -0.9 0.75 -0.9 0.65 0.9 0.65 0.9 0.75\n", "", "-"},
      {"WarpVec 2 0.5\n", "", "-"},
  };
  const QImage plain = open("plain", "").picture;
  ASSERT_FALSE(plain.isNull());
  const QImage warped = open("warped", "WarpVec 2 1\n").picture;
  ASSERT_FALSE(warped == plain) << "the warp shows";
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.parameters);
    const std::string name = "case" + std::to_string(i);
    const Opened o = open(name, c.parameters);
    const std::string file = folder.path(QString::fromStdString(name + ".zubel")).toStdString();
    EXPECT_EQ(countOf(o.out, "  %% " + file + ": "), c.note.empty() ? 0 : 1) << o.out;
    EXPECT_EQ(o.terminal.count("Parameter File "), c.note.empty() ? 0 : 1)
        << o.terminal.toStdString();
    if (!c.note.empty()) {
      EXPECT_EQ(countOf(o.out, "  %% " + file + ": " + c.note + "\n"), 1) << o.out;
      EXPECT_EQ(o.terminal.count(QString::fromStdString("Parameter File " + file + ": " + c.note)),
                1)
          << o.terminal.toStdString();
    }
    if (c.same == "-") {
      EXPECT_FALSE(o.picture == plain || o.picture == warped) << "the key changes nothing here";
    } else {
      EXPECT_TRUE(o.picture == (c.same.empty() ? plain : warped))
          << "not the picture of the file without the value";
    }
  }
}

// The box a mesh's parameter file gives belongs to that mesh's load: the console names the file
// that gave it, and a mesh opened after it in the same window, with a parameter file that gives
// no box or with none, is drawn in its own box, as in a fresh window. A list value that ends
// early is named with the file read.
TEST_F(ParameterFileWindow, ABoxFromAParameterFileServesTheLoadThatReadItAndNamesIt)
{
  const QString boxed = folder.write("boxed.mesh", unitCubeText());
  folder.write("boxed.zubel", "BoundingBox 0 4 0 1 0 1\n");
  const QString empty = folder.write("empty.mesh", unitCubeText());
  folder.write("empty.zubel", "palette 0 1\n");
  const QString none = folder.write("none.mesh", unitCubeText());
  const QString shot = folder.path("shot.png");
  auto picture = [&](W& w) {
    captureStdout([&] { EXPECT_TRUE(w.getWindow()->performScreenShot(shot.toUtf8().constData())); });
    return QImage(shot);
  };
  // The cube alone, in a fresh window.
  std::unique_ptr<W> fresh = makeWindow();
  fresh->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh->getWindow()));
  captureStdout([&] { fresh->openMeshFile(none); });
  const QImage own = picture(*fresh);
  fresh.reset();

  std::unique_ptr<W> w = makeWindow();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  std::string out = captureStdout([&] { w->openMeshFile(boxed); });
  const std::string file = folder.path("boxed.zubel").toStdString();
  EXPECT_EQ(countOf(out, "  Use bounding box given in " + file + " file \n"), 1) << out;
  EXPECT_EQ(countOf(out, "default.zubel"), 0) << out;
  const QImage inBox = picture(*w);
  ASSERT_FALSE(inBox == own) << "the box changes nothing";
  for (const QString& next : {empty, none}) {
    SCOPED_TRACE(next.toStdString());
    out = captureStdout([&] { w->openMeshFile(next); });
    EXPECT_EQ(countOf(out, "Use bounding box given"), 0) << out;
    EXPECT_TRUE(picture(*w) == own) << "drawn in the box of the file before";
    const std::string missing =
        "Warning: missing value for keyword palette in " + folder.path("empty.zubel").toStdString() + " \n";
    EXPECT_EQ(countOf(out, missing), next == empty ? 1 : 0) << out;
  }
}
