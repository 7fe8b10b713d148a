// State files loaded into main windows whose scene has no field, or whose colormap the file
// leaves as it is: the field display and the colormap follow the file only where there is a
// field to show, and a colormap reaches the linked windows only when it changed. A state's
// window size is the size of the 3-D view.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTest>
#include <algorithm>
#include <string>

#include "dialog_driver.h"
#include "gui/terminal.h"
#include "linked_windows.h"
#include "view_geometry.h"

namespace {

// Field shown, isolines on, a forced palette over [0, 3] and the jet colormap.
const char* const kFieldState =
    "SolOn 1\nIsoOn 1\nCurSol 1\nIthSol 1\nUsePalette 1\nPalette 0 0.75 1.5 2.25 3\nColormap jet\n";

int count(const std::string& text, const std::string& line)
{
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) n++;
  return n;
}

bool black(QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; }
bool grey(QRgb p)
{
  const int lo = std::min({qRed(p), qGreen(p), qBlue(p)}), hi = std::max({qRed(p), qGreen(p), qBlue(p)});
  return hi - lo < 20;
}

class StateLoadTest : public LinkedWindowsInDirTest {
 protected:
  // The picture of window k's view.
  QImage picture(int k)
  {
    const QString shot = dir.path() + "/shot.png";
    bool ok = false;
    captureLinkedStdout([&] { ok = scene(k)->performScreenShot(shot.toUtf8().constData()); });
    EXPECT_TRUE(ok);
    return QImage(shot);
  }
  // State > Load in window k, the file chosen in its dialog.
  std::string loadStateFromMenu(int k, const QString& state)
  {
    answerFileDialog(state);
    return captureLinkedStdout([&] { w[k]->loadState(); });
  }
  static void answerFileDialog(const QString& name)
  {
    whenDialogShows([](QWidget* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
                    [=](QWidget* d) { chooseFilesInDialog(qobject_cast<QFileDialog*>(d), {name}); });
  }
  // The window's picture at two points inside the unit square, one in each triangle (the
  // square is centred: triangle 1 lies right of and below the centre on screen).
  std::pair<QRgb, QRgb> insideSquare(int k)
  {
    const QImage image = picture(k);
    const int cx = image.width() / 2, cy = image.height() / 2;
    return {image.pixel(cx + 20, cy + 20), image.pixel(cx - 20, cy - 20)};
  }
};

// The state of a window that showed a field, loaded onto a mesh without one: the faces keep
// their grey, the console and the terminal panel say once what was left out, the same happens
// after the mesh is opened again, and a mesh with a field then shows it under the same state.
TEST_F(StateLoadTest, FieldDisplayOfAStateNeedsAField)
{
  const QString bare = write("bare.mesh", kUnitSquare);
  const QString state = write("field.state", kFieldState);
  setGates(0, 0);  // the file goes to this window only
  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
  const std::string line =
      "  %% " + state.toStdString() + ": no field to show, not applied: SolOn IsoOn\n";
  const QString said = "State File " + state + ": no field to show, not applied: SolOn IsoOn";
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round == 0 ? "first open" : "opened again");
    load(0, bare);
    scene(0)->setRenLineOn(false);
    w[0]->getTerm()->clear();
    const std::string out = loadStateFromMenu(0, state);
    EXPECT_EQ(count(out, line), 1) << out;
    EXPECT_EQ(w[0]->getTerm()->toPlainText().count(said), 1) << w[0]->getTerm()->toPlainText().toStdString();
    EXPECT_EQ(scene(0)->getRen().SolOn, 0);
    const auto [a, b] = insideSquare(0);
    EXPECT_FALSE(black(a));
    EXPECT_FALSE(black(b));
    EXPECT_TRUE(grey(a) && grey(b));
  }
  write("field.sol", kUnitSquareSol);
  load(0, write("field.mesh", kUnitSquare));
  scene(0)->setRenLineOn(false);
  w[0]->getTerm()->clear();
  const std::string out = loadStateFromMenu(0, state);
  EXPECT_EQ(out.find("not applied"), std::string::npos) << out;
  EXPECT_FALSE(w[0]->getTerm()->toPlainText().contains("not applied"));
  EXPECT_EQ(scene(0)->getRen().SolOn, 1);
  const auto [a, b] = insideSquare(0);
  EXPECT_FALSE(black(a) || grey(a));
  EXPECT_FALSE(black(b) || grey(b));
}

// A state file's colormap goes through the main window's colormap choice, and so to the linked
// windows under Propagate Buttons, only when it changes the colormap of a scene with a field.
TEST_F(StateLoadTest, StateColormapReachesLinkedWindowsOnlyWhenItChangesAField)
{
  write("field.sol", kUnitSquareSol);
  const QString withField = write("field.mesh", kUnitSquare), bare = write("bare.mesh", kUnitSquare);
  load(1, withField);
  setGates(1, 0);
  struct Case {
    const char* what;
    const QString& mesh;
    const char* state;
    int linkedAfter;  // colormap index of window B after window A read the file
  } cases[] = {
      {"same colormap over a field", withField, "Colormap rainbow\n", 5},
      {"new colormap without a field", bare, "Colormap jet\n", 5},
      {"new colormap over a field", withField, "Colormap jet\n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(0, c.mesh);
    scene(0)->setcm(0);
    scene(1)->setcm(5);
    const QString state = write("cm.state", c.state);
    captureLinkedStdout([&] { scene(0)->loadState(state.toUtf8().constData(), true); });
    EXPECT_EQ(scene(1)->getcm(), c.linkedAfter);
    EXPECT_EQ(scene(0)->getcm(), QString(c.state).contains("jet") ? 7 : 0);
  }
}

// State > Load, chosen and answered as a user does, of states that ask for a window size: the
// 3-D view is exactly that size, the first time and when the same size is asked again, and it
// leaves the terminal's first line visible below it.
TEST_F(StateLoadTest, WindowSizeOfAStateIsTheSizeOfTheView)
{
  const QString mesh = write("square.mesh", kUnitSquare);
  const QString small = write("small.state", "WindowSize 600 400\n");
  const QString wide = write("wide.state", "WindowSize\n900 500\n");
  setGates(0, 0);
  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
  load(0, mesh);
  const struct {
    const QString& state;
    QSize view;
  } cases[] = {{small, {600, 400}}, {small, {600, 400}}, {wide, {900, 500}}, {small, {600, 400}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state.toStdString());
    answerFileDialog(c.state);
    captureLinkedStdout([&] {
      ASSERT_TRUE(chooseMenuItem(w[0]->findChild<QMenuBar*>(), "&State", "&Load State file"));
    });
    expectViewOfSize(*w[0], c.view, dir.path() + "/view.png", captureLinkedStdout);
  }
}

// A curved triangle of degree 2 with the field x + y: its sides show the tessellation level.
const char* const kCurvedTriangle =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
    "0 0 0 1\n1 0 0 1\n0 1 0 1\n0.5 -0.2 0 1\n0.6 0.6 0 1\n-0.2 0.5 0 1\n"
    "TrianglesP2\n1\n1 2 3 4 5 6 1\nEnd\n";
const char* const kCurvedTriangleSol =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n6\n1 1\n"
    "0\n1\n1\n0.3\n1.2\n0.3\nEnd\n";

// The largest framebuffer side the window's context gives, queried here on its own.
QSize largestFramebuffer(ZubMeshViewer* v)
{
  v->updateContext();
  QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
  GLint viewport[2] = {0, 0}, texture = 0, renderbuffer = 0;
  gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  return QSize(std::min({viewport[0], texture, renderbuffer}),
               std::min({viewport[1], texture, renderbuffer}));
}

// State > Load of files whose values the view cannot draw, or that cannot be read whole, over a
// view that an earlier file set to 400 x 300: the console and the terminal panel name the file,
// the key (or word) and the value used or what was done, on the console right after the token
// reader's own line where there is one, and the picture is the one of a file that asks for
// that value or holds what could be read (or, for a value dropped, of the earlier file alone).
// A file from which no key can be read says so; one whose keys are all right says nothing.
TEST_F(StateLoadTest, ValuesTheViewCannotDrawAreNamedAndBroughtIntoRange)
{
  const QString base = write("base.state", "WindowSize 400 300\nSolOn 1\nLineOn 1\nTessOn 1\n"
                                           "TessLevel 4\nFovy 30\n");
  write("curved.sol", kCurvedTriangleSol);
  setGates(0, 0);
  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
  load(0, write("curved.mesh", kCurvedTriangle));
  const QSize most = largestFramebuffer(scene(0));
  ASSERT_GT(most.width(), 400);
  std::string noise;
  unsigned x = 7;
  for (int i = 0; i < 2000; i++) {
    x = x * 1103515245u + 12345u;
    noise.push_back((char)(x >> 16));
  }
  const std::string wide = std::to_string(most.width() + 1000);
  const std::string skipped = ": the key is skipped, the setting is kept; reading goes on";
  const struct {
    std::string bad, note, same;
    QSize size;
    std::string readerLine = "";  // the token reader's line the note follows
  } cases[] = {
      {"WindowSize 0 0\n", "WindowSize 0 0 cannot be drawn: the window keeps 400 300", "",
       {400, 300}},
      {"WindowSize -5 300\n", "WindowSize -5 300 cannot be drawn: the window keeps 400 300", "",
       {400, 300}},
      {"WindowSize " + wide + " 200\n",
       "WindowSize " + wide + " 200 is larger than the largest framebuffer of this OpenGL (" +
           std::to_string(most.width()) + " x " + std::to_string(most.height()) + "): " +
           std::to_string(most.width()) + " 200 used",
       "WindowSize " + std::to_string(most.width()) + " 200\n", {most.width(), 200}},
      {"Fovy 0\n", "Fovy 0 is outside 1e-09 ... 179: 1e-09 used", "Fovy 1e-9\n", {400, 300}},
      {"Fovy 500\n", "Fovy 500 is outside 1e-09 ... 179: 179 used", "Fovy 179\n", {400, 300}},
      {"TessLevel 200\n", "TessLevel 200 is outside 1 ... 125: 125 used", "TessLevel 125\n", {400, 300}},
      {"TessLevel 300\n", "TessLevel 300 is outside 1 ... 125: 125 used", "TessLevel 125\n", {400, 300}},
      {"Rotation\nnan 0 0 0\n", "Rotation nan 0 0 0 is not a rotation: the rotation is kept", "", {400, 300}},
      {"WireSiz\n-3\n", "WireSiz -3 is not a line width: the line width is kept", "", {400, 300}},
      // Lines wider than the window draw every face black, isolines every face in their colour.
      {"WireSiz\n1e6\n", "WireSiz 1e+06 is wider than the window (400 pixels): the line width is kept",
       "", {400, 300}},
      {"WireSiz\n3e38\n", "WireSiz 3e+38 is wider than the window (400 pixels): the line width is kept",
       "", {400, 300}},
      {"IsoSiz\n1e6\n", "IsoSiz 1e+06 is wider than the window (400 pixels): the isoline width is kept",
       "", {400, 300}},
      {"WindowSize 300 200\nWireSiz\n350\n",
       "WireSiz 350 is wider than the window (300 pixels): the line width is kept",
       "WindowSize 300 200\n", {300, 200}},
      {"WireSiz\n2.5\n", "", "WireSiz\n2.5\n", {400, 300}},
      // A view of a few pixels shows nothing of the mesh.
      {"WindowSize 1 1\n", "WindowSize 1 1 is smaller than the smallest view (160 x 160): 160 160 used",
       "WindowSize 160 160\n", {160, 160}},
      {"WindowSize 640 20\n", "WindowSize 640 20 is smaller than the smallest view (160 x 160): 640 160 used",
       "WindowSize 640 160\n", {640, 160}},
      {"ScaleSol\nnan\n", "ScaleSol nan is not a finite number: not applied", "", {400, 300}},
      {"SubSol\ninf\nScaleSol\n1\n", "SubSol inf is not a finite number: not applied", "", {400, 300}},
      {"SubSol\n1e308\n",
       "SubSol 1e+308 would take the field's values 0 ... 1.2 to -1e+308 ... -1e+308, beyond single "
       "precision: not applied",
       "", {400, 300}},
      {"TessLevel 0\n", "TessLevel 0 is outside 1 ... 125: 1 used", "TessLevel 1\n", {400, 300}},
      {noise, "no state key could be read", "", {400, 300}},
      {"Window", "no state key could be read", "", {400, 300}},
      {"WindowSize\n64", "windowsize: MISSING INTEGER VALUE" + skipped, "", {400, 300},
       "  ## ERROR: Zubel: windowsize: MISSING INTEGER VALUE \n"},
      {"WindowSize\n640 abc\nFovy\n20\n", "windowsize: ERROR WHILE READING INTEGER VALUE(abc)" + skipped,
       "Fovy 20\n", {400, 300}, "  ## ERROR: Zubel: windowsize: ERROR WHILE READING INTEGER VALUE(abc)\n"},
      {"WindowSize\n320 240\nF", "the file is cut at the word \"F\" (no line end after it): the word is skipped",
       "WindowSize 320 240\n", {320, 240}},
      {"Foo\n3\nWindowSize\n320 240\n", "unknown key \"Foo\": skipped, with its values up to the next key",
       "WindowSize 320 240\n", {320, 240}},
      {"Fovy\nx\nWindowSize\n320 240\n",
       "fovy: ERROR WHILE READING DOUBLE VALUE(x): the setting is kept; reading stops here, the keys after "
       "it are not read",
       "", {400, 300}, "  ## ERROR: Zubel: fovy: ERROR WHILE READING DOUBLE VALUE(x)\n"},
      // All right: the writer's header, a comment, keys in any case.
      {"#### Generated by Zubel 4 - Thu Dec 17 06:58:43 2026\n \n# a view\nwindowsize\n320 240\nFOVY\n20\n",
       "", "WindowSize 320 240\nFovy 20\n", {320, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    const QString bad = write("bad.state", c.bad.c_str());
    loadStateFromMenu(0, base);
    w[0]->getTerm()->clear();
    const std::string out = loadStateFromMenu(0, bad);
    const QString terminal = w[0]->getTerm()->toPlainText();
    if (c.note.empty()) {
      EXPECT_EQ(count(out, "  %% "), 0) << out;
      EXPECT_EQ(count(out, "## ERROR"), 0) << out;
      EXPECT_FALSE(terminal.contains("State File")) << terminal.toStdString();
    } else {
      EXPECT_EQ(count(out, c.readerLine + "  %% " + bad.toStdString() + ": " + c.note + "\n"), 1) << out;
      EXPECT_EQ(count(out, "  %% "), 1) << out;
      EXPECT_EQ(terminal.count("State File " + bad + ": " + QString::fromStdString(c.note)), 1)
          << terminal.toStdString();
    }
    const QImage drawn = picture(0);
    EXPECT_EQ(drawn.size(), c.size);
    loadStateFromMenu(0, base);
    if (!c.same.empty()) {
      const std::string quiet = loadStateFromMenu(0, write("same.state", c.same.c_str()));
      EXPECT_EQ(count(quiet, "  %% "), 0) << quiet;
    }
    EXPECT_TRUE(picture(0) == drawn) << "not the picture of the value used or of what was read";
  }
  // The tessellation level used is one the curved sides are drawn with.
  loadStateFromMenu(0, base);
  loadStateFromMenu(0, write("level.state", "TessLevel 200\n"));
  EXPECT_EQ(scene(0)->getRen().TessLevel, 125);
  const QImage one = picture(0);
  int drawnPixels = 0;
  for (int j = 0; j < one.height(); j++)
    for (int i = 0; i < one.width(); i++) drawnPixels += one.pixel(i, j) != one.pixel(0, 0);
  EXPECT_GT(drawnPixels, 1000);
}

// A forced palette whose five levels are equal (0 0 0 0 0, as the writer puts down for no
// palette) colours the field with one colour: it is refused as levels that go down are, the
// palette in force kept, and the picture is the one before.
TEST_F(StateLoadTest, AForcedPaletteOfEqualLevelsIsRefused)
{
  const QString base = write("base.state", "WindowSize 400 300\nSolOn 1\nFovy 30\n");
  write("curved.sol", kCurvedTriangleSol);
  setGates(0, 0);
  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
  load(0, write("curved.mesh", kCurvedTriangle));
  loadStateFromMenu(0, base);
  const QImage before = picture(0);
  const std::vector<float> levels(scene(0)->getpal()->getPal(), scene(0)->getpal()->getPal() + 5);
  for (const char* palette : {"0 0 0 0 0", "0.5 0.5 0.5 0.5 0.5", "1 0.8 0.6 0.4 0.2"}) {
    SCOPED_TRACE(palette);
    const QString flat = write("flat.state", (std::string("UsePalette\n1\nPalette\n") + palette + "\n").c_str());
    const std::string out = loadStateFromMenu(0, flat);
    EXPECT_EQ(count(out, "  %% Warning: the palette of " + flat.toStdString() +
                             " needs five increasing levels, the palette is kept\n"),
              1)
        << out;
    EXPECT_EQ(std::vector<float>(scene(0)->getpal()->getPal(), scene(0)->getpal()->getPal() + 5), levels);
    EXPECT_TRUE(picture(0) == before);
    loadStateFromMenu(0, base);
  }
}

}  // namespace
