// The coordinate warp and the reload of the Mesh Modifications panel, driven through its
// controls on window A of three linked main windows. Expected coordinates are worked by hand
// from the fixture's vector fields; every value is exact in binary, so they compare equal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "gui/bottom_bar.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "linked_windows.h"
#include "meshlib/meshlib.h"

using W = ZubMeshViewerWidget;

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static QWidget* modifMeshWindow(W& x) { return x.modifMeshWindow; }

  // Square (0,0) (1,0) (1,1) (0,1) cut into two triangles (references 1 and 2), two edges.
  static const char* meshText()
  {
    return "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n"
           "0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
           "Edges\n2\n1 2 5\n3 4 6\n"
           "Triangles\n2\n1 2 3 1\n1 3 4 2\nEnd\n";
  }
  // Four fields at the vertices: scalar, vector V, symmetric matrix, vector U, with
  // V = (1,0) (0,1) (-1,0.5) (0.25,-2) and U = (0.5,0.5) at every vertex.
  static const char* solText()
  {
    return "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n4 1 2 3 2\n"
           "7 1 0 1 0 1 0.5 0.5\n"
           "7 0 1 1 0 1 0.5 0.5\n"
           "7 -1 0.5 1 0 1 0.5 0.5\n"
           "7 0.25 -2 1 0 1 0.5 0.5\nEnd\n";
  }
  // The same fields with V doubled.
  static const char* solTextDoubled()
  {
    return "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n4 1 2 3 2\n"
           "7 2 0 1 0 1 0.5 0.5\n"
           "7 0 2 1 0 1 0.5 0.5\n"
           "7 -2 1 1 0 1 0.5 0.5\n"
           "7 0.5 -4 1 0 1 0.5 0.5\nEnd\n";
  }

  std::string write(const char* name, const char* text)
  {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path.toStdString();
  }
  // Loads the fixture into window k, with `param` as its parameter file when given.
  std::string load(int k, const char* param = nullptr)
  {
    const std::string mesh = write("square.mesh", meshText());
    const std::string sol = write("square.sol", solText());
    if (param) write("square.zubel", param);
    const std::string out =
        captureLinkedStdout([&] { scene(k)->displayMesh(mesh.c_str(), sol.c_str(), true); });
    EXPECT_NE(scene(k)->getObj(), nullptr);
    return out;
  }
  // The x, y of the four vertices of window k.
  std::vector<double> coordinates(int k)
  {
    const zub_object* o = scene(k)->getObj();
    std::vector<double> xy;
    for (int v = 1; v <= 4; v++) xy.insert(xy.end(), {o->verCrd[3 * v], o->verCrd[3 * v + 1]});
    return xy;
  }
  // Original coordinates plus s times V.
  static std::vector<double> warpedByV(double s)
  {
    const double xy[8] = {0, 0, 1, 0, 1, 1, 0, 1}, v[8] = {1, 0, 0, 1, -1, 0.5, 0.25, -2};
    std::vector<double> out;
    for (int i = 0; i < 8; i++) out.push_back(xy[i] + s * v[i]);
    return out;
  }
  // The extent of the box of the square warped by s times V, worked here from the vertices: its
  // largest side or its farthest coordinate, whichever is larger.
  static double extentByV(double s)
  {
    const std::vector<double> xy = warpedByV(s);
    double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY}, e = 0;
    for (size_t i = 0; i < xy.size(); i++) {
      lo[i % 2] = std::fmin(lo[i % 2], xy[i]), hi[i % 2] = std::fmax(hi[i % 2], xy[i]);
      e = std::fmax(e, std::fabs(xy[i]));
    }
    return std::fmax(e, std::fmax(hi[0] - lo[0], hi[1] - lo[1]));
  }
  // Why a factor s is refused.
  static std::string beyondByV(double s)
  {
    char why[200];
    std::snprintf(why, sizeof why,
                  "takes the mesh's box to %.4g (its largest side or farthest coordinate), beyond the 1.329e+36 "
                  "(2^120) the view draws",
                  extentByV(s));
    return why;
  }
  // The least factor whose extent reaches 2^120, by bisection.
  static double factorAtTheBound()
  {
    double lo = 1, hi = 1e300;
    for (;;) {
      const double mid = lo + (hi - lo) / 2;
      if (mid == lo || mid == hi) return hi;
      (extentByV(mid) < std::ldexp(1.0, 120) ? lo : hi) = mid;
    }
  }
  QZubCheckBox* warpBox(int k) { return controls(*w[k]).warpCrdBox; }
  // Selects the edit's text, deletes it and types `text`, as a user does (no Enter).
  static void typeOver(QZubLineEdit* edit, const char* text)
  {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  QZubLineEdit* scaleEdit(int k) { return controls(*w[k]).warpScaleEdi; }
  // Ticks or clears the box of window A as a user would, capturing the console.
  std::string tick(bool on)
  {
    return captureLinkedStdout(
        [&] { warpBox(0)->setCheckState(on ? Qt::Checked : Qt::Unchecked); });
  }

  QTemporaryDir dir;
};

namespace {

int countOf(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

const std::vector<double> kSquare = {0, 0, 1, 0, 1, 1, 0, 1};
const double kLargestDrawn = std::ldexp(1.0, 120);

TEST_F(ZubMainWindowTest, WarpMovesEveryVertexByTheScaledVectorAndUncheckingRestoresIt)
{
  load(0);
  load(1);
  scene(0)->setWarpField(2);
  scaleEdit(0)->setText("2");
  const std::string out = tick(true);
  EXPECT_NE(out.find("  Warp with vector field 2 with scaling 2.000000 \n"), std::string::npos);
  EXPECT_TRUE(scene(0)->getWarpOn());
  EXPECT_EQ(coordinates(0), warpedByV(2));
  // The third coordinate of a 2-D mesh is not touched.
  for (int v = 1; v <= 4; v++) EXPECT_EQ(scene(0)->getObj()->verCrd[3 * v + 2], 0.0);
  EXPECT_EQ(scene(1)->getWarpOn(), false) << "nothing reaches the linked windows";
  EXPECT_EQ(coordinates(1), kSquare);

  tick(false);
  EXPECT_FALSE(scene(0)->getWarpOn());
  EXPECT_EQ(coordinates(0), kSquare);
}

// A factor typed and entered while the mesh is shown warped is applied at once, from the
// unwarped coordinates; the edit reads a decimal comma as a point.
TEST_F(ZubMainWindowTest, FactorEnteredWhileWarpedIsAppliedAtOnce)
{
  load(0);
  scene(0)->setWarpField(2);
  tick(true);
  EXPECT_EQ(coordinates(0), warpedByV(1));
  typeOver(scaleEdit(0), "0,5");
  captureLinkedStdout([&] { QTest::keyClick(scaleEdit(0), Qt::Key_Return); });
  EXPECT_EQ(scaleEdit(0)->text(), "0.5");
  EXPECT_EQ(scene(0)->getWarpScale(), 0.5);
  EXPECT_EQ(coordinates(0), warpedByV(0.5));
  tick(false);
  EXPECT_EQ(coordinates(0), kSquare);
  // Entered while not warped: kept for the next apply, nothing moves.
  typeOver(scaleEdit(0), "2");
  captureLinkedStdout([&] { QTest::keyClick(scaleEdit(0), Qt::Key_Return); });
  EXPECT_EQ(coordinates(0), kSquare);
  tick(true);
  EXPECT_EQ(coordinates(0), warpedByV(2));
}

// Factors that are no finite numbers (nan, the infinities, a word, an empty field) or that take
// the mesh's box beyond what the view draws (2^120 for its largest side or its farthest
// coordinate: 1e300; 2e38, 1.2e38, 1e38 and 6e37, whose boxes are finite in single precision but
// emptied the view; the factor just past the bound), typed and entered with Return while the
// mesh is shown warped, or typed before Warp coordinates is ticked: each is refused, the factor
// before (0.5) stays in force and in the edit, the terminal panel and the console say so once,
// and every vertex stays where the factor 0.5 puts it. Factors within it are taken (1e-300, and
// the factor just short of the bound).
TEST_F(ZubMainWindowTest, FactorThatIsNoFiniteNumberOrTakesTheMeshBeyondTheViewIsRefused)
{
  load(0);
  scene(0)->setWarpField(2);
  typeOver(scaleEdit(0), "0.5");
  captureLinkedStdout([&] { QTest::keyClick(scaleEdit(0), Qt::Key_Return); });
  const double bound = factorAtTheBound();
  ASSERT_GE(extentByV(bound), kLargestDrawn);
  ASSERT_LT(extentByV(bound * (1 - 1e-6)), kLargestDrawn);
  const std::string past = QString::number(bound * (1 + 1e-6), 'g', 17).toStdString();
  const struct {
    std::string typed, why;
  } cases[] = {{"nan", "nan is not a finite number"},
               {"inf", "inf is not a finite number"},
               {"-inf", "-inf is not a finite number"},
               {"1e400", "1e400 is not a finite number"},
               {"NaN", "NaN is not a finite number"},
               {"half", "half is not a number"},
               {"", "an empty field is not a number"},
               {"1e300", "1e300 " + beyondByV(1e300)},
               {"-1e300", "-1e300 " + beyondByV(-1e300)},
               {"2e38", "2e38 " + beyondByV(2e38)},
               {"1.2e38", "1.2e38 " + beyondByV(1.2e38)},
               {"1e38", "1e38 " + beyondByV(1e38)},
               {"6e37", "6e37 " + beyondByV(6e37)},
               {past, past + " " + beyondByV(bound * (1 + 1e-6))}};
  for (const auto& c : cases) {
    for (bool warpedFirst : {true, false}) {
      SCOPED_TRACE(c.typed + (warpedFirst ? ", entered while warped" : ", then ticked"));
      tick(warpedFirst);
      w[0]->getTerm()->clear();
      typeOver(scaleEdit(0), c.typed.c_str());
      const std::string out = captureLinkedStdout([&] {
        QTest::keyClick(scaleEdit(0), Qt::Key_Return);
        if (!warpedFirst) warpBox(0)->setCheckState(Qt::Checked);
      });
      const std::string line = "Scale Factor Warp: " + c.why + ": 0.5 is kept";
      EXPECT_EQ(w[0]->getTerm()->toPlainText().toStdString(), line);
      EXPECT_EQ(countOf(out, "  " + line + "\n"), 1) << out;
      EXPECT_EQ(scene(0)->getWarpScale(), 0.5);
      EXPECT_EQ(scaleEdit(0)->text(), "0.5");
      EXPECT_TRUE(scene(0)->getWarpOn());
      EXPECT_EQ(coordinates(0), warpedByV(0.5));
      tick(false);
      EXPECT_EQ(coordinates(0), kSquare);
    }
  }
  for (double factor : {1e-300, bound * (1 - 1e-6)}) {
    typeOver(scaleEdit(0), QString::number(factor, 'g', 17).toLatin1().constData());
    captureLinkedStdout([&] { QTest::keyClick(scaleEdit(0), Qt::Key_Return); });
    EXPECT_EQ(scene(0)->getWarpScale(), factor);
    tick(true);
    EXPECT_EQ(coordinates(0), warpedByV(factor));
    tick(false);
  }
}

// Without the panel's factor (a batch mode, a parameter file's warp), the warp itself refuses
// a factor that takes the mesh's box beyond what the view draws, says so, and leaves the mesh as
// it was.
TEST_F(ZubMainWindowTest, TheWarpItselfRefusesAFactorBeyondTheView)
{
  for (double factor : {1e300, 1e38}) {
    load(0);
    w[0]->getTerm()->clear();
    bool warped = true;
    const std::string out = captureLinkedStdout([&] { warped = scene(0)->warpCoordinates(2, factor); });
    EXPECT_FALSE(warped);
    const std::string line = "Warp: the factor " + zubNumberText(factor) + " " + beyondByV(factor) +
                             ": the mesh is not warped";
    EXPECT_EQ(w[0]->getTerm()->toPlainText().toStdString(), line);
    EXPECT_EQ(countOf(out, "  " + line + "\n"), 1) << out;
    EXPECT_FALSE(scene(0)->getWarpOn());
    EXPECT_EQ(coordinates(0), kSquare);
  }
}

// What the view of window A shows once the X server holds the frame it drew: its own
// screenshot, waited for in the pixels of its X window. Empty when the screen never shows it.
QImage shownOnScreen(ZubMeshViewer* view, const QString& shot)
{
  bool drawn = false;
  captureLinkedStdout([&] { drawn = view->performScreenShot(shot.toUtf8().constData()); });
  if (!drawn) return QImage();
  const QImage frame = QImage(shot).convertToFormat(QImage::Format_RGB32);
  QScreen* screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
  QImage seen;
  if (!QTest::qWaitFor(
          [&] { return (seen = screen->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32)) == frame; },
          10000))
    return QImage();
  return seen;
}

int litPixels(const QImage& picture)
{
  int n = 0;
  for (int y = 0; y < picture.height(); y++)
    for (int x = 0; x < picture.width(); x++) n += picture.pixel(x, y) != picture.pixel(0, 0);
  return n;
}

// On the screen, factors typed into the panel around the largest box the view draws: one just
// short of it shows the mesh as a factor far from it does (1e20: both leave the square's own
// coordinates below the rounding of the warped ones, so the shape drawn is that of V), and
// those past it (the next one, 6e37 and 1e38, which emptied the view) leave that picture as it
// was, with their line.
TEST_F(ZubMainWindowTest, FactorsAroundTheLargestBoxShowTheMeshOnTheScreen)
{
  load(0);
  // The linked windows B and C are made at places that lie over A's right half: only A is
  // shown, so that its view's pixels on the screen are its own.
  w[1]->hide();
  w[2]->hide();
  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
  scene(0)->setWarpField(2);
  const QString shot = dir.path() + "/shot.png";
  auto enter = [&](double factor) {
    w[0]->getTerm()->clear();
    typeOver(scaleEdit(0), QString::number(factor, 'g', 17).toLatin1().constData());
    captureLinkedStdout([&] { QTest::keyClick(scaleEdit(0), Qt::Key_Return); });
  };
  enter(1e20);
  tick(true);
  const QImage far = shownOnScreen(scene(0), shot);
  ASSERT_FALSE(far.isNull()) << "the screen never showed the frame drawn";
  ASSERT_GT(litPixels(far), far.width() * far.height() / 20) << "the warped square is drawn";
  const double bound = factorAtTheBound();
  double inForce = 1e20;
  for (double factor : {bound * (1 - 1e-6), bound * (1 + 1e-6), 6e37, 1e38}) {
    SCOPED_TRACE(QString::number(factor, 'g', 17).toStdString());
    enter(factor);
    const bool taken = extentByV(factor) < kLargestDrawn;
    if (taken) inForce = factor;
    EXPECT_EQ(scene(0)->getWarpScale(), inForce);
    EXPECT_EQ(w[0]->getTerm()->toPlainText().isEmpty(), taken) << w[0]->getTerm()->toPlainText().toStdString();
    EXPECT_EQ(coordinates(0), warpedByV(inForce));
    const QImage now = shownOnScreen(scene(0), shot);
    EXPECT_EQ(litPixels(now), litPixels(far));
    EXPECT_TRUE(now == far) << "not the picture of the factor 1e20";
  }
}

// A factor typed while the mesh is shown warped waits for Enter, as the panel's other boxes wait
// for their buttons: leaving the box for another control (a click on the Type combo) changes
// nothing. The warp Enter applies builds the scene again over the same mesh, and the bottom
// bar keeps the kind the user picks by.
TEST_F(ZubMainWindowTest, TypedFactorWaitsForEnterAndTheWarpKeepsThePickKind)
{
  load(0);
  scene(0)->setWarpField(2);
  tick(true);
  ASSERT_EQ(coordinates(0), warpedByV(1));
  QZubComboBox* kinds = w[0]->getBottom()->getPickBox();
  kinds->setFocus();
  QTest::keyClick(kinds, Qt::Key_End);
  ASSERT_EQ(kinds->currentText(), "Triangle");
  const int triangles = w[0]->getBottom()->getPickKind();

  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w[0].get()));
  captureLinkedStdout([&] { ASSERT_TRUE(chooseMenuItem(w[0]->getMenuBar(), "&Tools", "&Mesh Modifications")); });
  QWidget* panel = modifMeshWindow(*w[0]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return scaleEdit(0)->isVisible(); }, 20000));
  panel->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
  typeInto(scaleEdit(0), "3");
  ASSERT_TRUE(QTest::qWaitFor([&] { return scaleEdit(0)->hasFocus(); }));
  QZubComboBox* type = controls(*w[0]).chgEltRefTypBox;
  bool left = false;
  const std::string out = captureLinkedStdout([&] {
    QTest::mouseClick(type, Qt::LeftButton, Qt::NoModifier, type->rect().center());
    left = QTest::qWaitFor([&] { return !scaleEdit(0)->hasFocus(); });
    // The click opened the combo's list: closed again without a choice.
    if (QWidget* list = QApplication::activePopupWidget()) QTest::keyClick(list, Qt::Key_Escape);
  });
  ASSERT_TRUE(left);
  EXPECT_EQ(out.find("Warp with"), std::string::npos) << out;
  EXPECT_EQ(coordinates(0), warpedByV(1));
  EXPECT_EQ(scaleEdit(0)->text(), "3");

  captureLinkedStdout([&] { QTest::keyClick(scaleEdit(0), Qt::Key_Return); });
  EXPECT_EQ(coordinates(0), warpedByV(3));
  EXPECT_EQ(kinds->currentText(), "Triangle");
  EXPECT_EQ(w[0]->getBottom()->getPickKind(), triangles);
}

// A factor typed without Enter, then the box clicked: the warp takes the typed factor.
TEST_F(ZubMainWindowTest, FactorTypedThenBoxClickedWarpsByTheTypedFactor)
{
  load(0);
  scene(0)->setWarpField(2);
  typeOver(scaleEdit(0), "2");
  QZubCheckBox* box = warpBox(0);
  QStyleOptionButton option;
  option.initFrom(box);
  const QPoint at = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
  captureLinkedStdout([&] { QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, at); });
  ASSERT_EQ(box->checkState(), Qt::Checked);
  EXPECT_EQ(coordinates(0), warpedByV(2));
  EXPECT_EQ(scaleEdit(0)->text(), "2");
}

TEST_F(ZubMainWindowTest, FieldThatCannotWarpChangesNothing)
{
  struct Case {
    int field;
    const char* why;
  };
  for (const Case& c : {Case{1, "scalar"}, Case{3, "metric"}, Case{9, "missing"}}) {
    SCOPED_TRACE(c.why);
    scene(0)->setWarpField(0);
    load(0);
    scene(0)->setWarpField(c.field);
    const std::string out = tick(true);
    EXPECT_NE(out.find("  Warp with vector field " + std::to_string(c.field)), std::string::npos);
    EXPECT_FALSE(scene(0)->getWarpOn()) << "the flag is left as it was";
    EXPECT_EQ(scene(0)->getObj()->warpCrd, nullptr) << "nothing kept";
    EXPECT_EQ(coordinates(0), kSquare);
    tick(false);
  }
}

TEST_F(ZubMainWindowTest, ApplyingWhileWarpedDoesNotAddTheWarpTwice)
{
  load(0);
  scene(0)->setWarpField(2);
  captureLinkedStdout([&] {
    w[0]->applyCrdWarp();
    w[0]->applyCrdWarp();
  });
  EXPECT_EQ(coordinates(0), warpedByV(1));
  // A field file loaded while warped: restored, then warped by the new values.
  const std::string sol = write("doubled.sol", solTextDoubled());
  captureLinkedStdout([&] { scene(0)->addSolution(sol.c_str()); });
  EXPECT_TRUE(scene(0)->getWarpOn());
  EXPECT_EQ(coordinates(0), warpedByV(2));
}

TEST_F(ZubMainWindowTest, NoWarpWithoutAFieldOrAMesh)
{
  // No mesh: the box does nothing, not even a message.
  EXPECT_EQ(tick(true), "");
  tick(false);
  load(0);
  // Field 0: nothing happens and nothing is printed.
  EXPECT_EQ(tick(true), "");
  EXPECT_EQ(coordinates(0), kSquare);
  EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], "useWarpCrd", 1); }),
            "%Warning: Menu: unknown check box status: 1 \n");
}

TEST_F(ZubMainWindowTest, VectorListOffersTheVectorFieldsAndShowsTheChosenOneAndFactor)
{
  load(0);
  scene(0)->setWarpField(4);
  scene(0)->setWarpScale(0.25);
  call(*w[0], "setwarpithSolBox");
  QZubComboBox* box = controls(*w[0]).warpithSolBox;
  ASSERT_EQ(box->count(), 3);
  const char* texts[3] = {"Vector to warp", "2 Vector at Vertices ", "4 Vector at Vertices "};
  const int data[3] = {-1, 1, 3};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(box->itemText(i), texts[i]);
    EXPECT_EQ(box->itemData(i).toInt(), data[i]);
  }
  EXPECT_EQ(box->currentIndex(), 2);
  EXPECT_EQ(scaleEdit(0)->text(), "0.25");
  // A field number no item carries leaves the title current.
  scene(0)->setWarpField(3);
  call(*w[0], "setwarpithSolBox");
  EXPECT_EQ(box->currentIndex(), 0);
}

TEST_F(ZubMainWindowTest, WarpControlsAreEnabledOnlyWithAField)
{
  w[0]->setSolModifMeshEnable();
  EXPECT_FALSE(warpBox(0)->isEnabled());
  EXPECT_FALSE(scaleEdit(0)->isEnabled());
  load(0);
  w[0]->setSolModifMeshEnable();
  EXPECT_TRUE(warpBox(0)->isEnabled());
  EXPECT_TRUE(scaleEdit(0)->isEnabled());
  EXPECT_TRUE(controls(*w[0]).warpResetCrdBox->isEnabled());
}

TEST_F(ZubMainWindowTest, ParameterFileWarpIsAppliedAtLoad)
{
  // "warpvec" numbers the fields from 1: 2 is V, 1 the scalar field.
  load(0, "warpvec 2 2\n");
  EXPECT_EQ(warpBox(0)->checkState(), Qt::Checked);
  EXPECT_TRUE(scene(0)->getWarpOn());
  EXPECT_EQ(coordinates(0), warpedByV(2));

  const std::string out = load(1, "warpvec 1 2\n");
  EXPECT_NE(out.find("  Warp with vector field 1 with scaling 2.000000 \n"), std::string::npos);
  EXPECT_EQ(warpBox(1)->checkState(), Qt::Checked);
  EXPECT_FALSE(scene(1)->getWarpOn());
  EXPECT_EQ(coordinates(1), kSquare);
}

TEST_F(ZubMainWindowTest, ReloadReadsTheFilesAgainAndKeepsTheCutPlane)
{
  load(0);
  scene(0)->setWarpField(2);
  tick(true);
  scene(0)->setClipPlane(0.0, 1.0, 0.0, -0.5);
  double before[4];
  scene(0)->getClipPlane(before);
  // The file changes on disk: vertex 3 moves to (2, 2).
  std::string text = meshText();
  text.replace(text.find("1 1 1\n"), 6, "2 2 1\n");
  write("square.mesh", text.c_str());
  const std::string out = captureLinkedStdout([&] { call(*w[0], "updateMesh"); });
  EXPECT_NE(out.find("\n  Re-Loading mesh file: "), std::string::npos);
  // The new file's coordinates, unwarped: the box was ticked already, so the reload's build
  // does not apply the warp again.
  std::vector<double> expected = kSquare;
  expected[4] = expected[5] = 2;
  EXPECT_EQ(coordinates(0), expected);
  EXPECT_FALSE(scene(0)->getWarpOn());
  EXPECT_EQ(warpBox(0)->checkState(), Qt::Checked);
  double after[4];
  scene(0)->getClipPlane(after);
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(after[i], before[i]);
}

TEST_F(ZubMainWindowTest, ResetCoordinatesReloadsTheFileUnwarpedAndClearsTheBox)
{
  load(0);
  scene(0)->setWarpField(2);
  tick(true);
  captureLinkedStdout([&] { call(*w[0], "resetWarpCrd"); });
  EXPECT_EQ(coordinates(0), kSquare);
  EXPECT_FALSE(scene(0)->getWarpOn());
  EXPECT_EQ(warpBox(0)->checkState(), Qt::Unchecked);
  // Again with the box clear: the reload's build ticks it and warps, the reset undoes both.
  captureLinkedStdout([&] { call(*w[0], "resetWarpCrd"); });
  EXPECT_EQ(coordinates(0), kSquare);
  EXPECT_FALSE(scene(0)->getWarpOn());
  EXPECT_EQ(warpBox(0)->checkState(), Qt::Unchecked);
}

// "Reset coordinates" reads the file again, as the reload does: the changes made in the panel
// since the file was read (a reference change, a grouping by connected components) are gone,
// and the terminal panel says that the file was read again and lists what was discarded. With
// nothing changed, it says only that the file was read again.
TEST_F(ZubMainWindowTest, ResetCoordinatesSaysTheFileWasReadAgainAndWhatWasDiscarded)
{
  const std::string mesh = write("square.mesh", meshText());
  write("square.sol", solText());
  captureLinkedStdout([&] { w[0]->openMeshFile(QString::fromStdString(mesh)); });
  captureLinkedStdout([&] { call(*w[0], "openMenuModifMesh"); });
  ZubPanelControls& c = controls(*w[0]);
  auto press = [&](QZubPushButton* b) {
    captureLinkedStdout(
        [&] { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); });
  };
  QTest::keyClicks(c.chgEltRefTypBox, "Tri");
  ASSERT_EQ(c.chgEltRefTypBox->currentText(), "Triangle");
  QTest::keyClicks(c.chgEltRefNum, "2");
  QTest::keyClicks(c.chgEltRefOut, "7");
  press(c.chgEltRefUpdateBox);
  ASSERT_EQ(scene(0)->getObj()->triRef[2], 7);
  press(c.chgRefConnectedBox);

  w[0]->getTerm()->clear();
  press(c.warpResetCrdBox);
  const QString read = QString("Reset coordinates: Mesh File %1 read again").arg(QString::fromStdString(mesh));
  const QString terminal = w[0]->getTerm()->toPlainText();
  EXPECT_TRUE(terminal.endsWith(read +
                                "\nDiscarded with it:\n  references of 1 Triangle set to 7"
                                "\n  references grouped by connected components"))
      << terminal.toStdString();
  EXPECT_EQ(scene(0)->getObj()->triRef[1], 1);
  EXPECT_EQ(scene(0)->getObj()->triRef[2], 2);

  w[0]->getTerm()->clear();
  press(c.warpResetCrdBox);
  EXPECT_TRUE(w[0]->getTerm()->toPlainText().endsWith(read)) << w[0]->getTerm()->toPlainText().toStdString();
  EXPECT_FALSE(w[0]->getTerm()->toPlainText().contains("Discarded"));
}

}  // namespace
