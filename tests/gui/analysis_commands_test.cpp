// The quality, jacobian and field-extrema commands of a main window and the two display check
// boxes, on tiny meshes whose values are computed by hand:
// - two tetrahedra: the corner one (0,0,0), e_x, e_y, e_z, whose six squared edge lengths sum
//   to 9 with 6 V = 1, and the same stretched to 2 along x (sum 18, 6 V = 2). With the
//   quality sqrt(3) / 36 * (sum of squared lengths)^(3/2) / (6 V), 1 for the regular
//   tetrahedron, they have 3 sqrt(3) / 4 and 3 sqrt(6) / 4;
// - two P2 triangles with legs of 2: a straight one, normalized jacobian 1 at every node, and
//   one whose first mid-side node is moved by (0, -1/4): det J = 4 + 2 xi over its mean 14/3,
//   so 6/7 at xi = 0 and 9/7 at xi = 1. The element minima are 1 and 6/7.
// Numbers reach the panels with six significant digits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "gui/qzubwidgets.h"
#include "dialog_driver.h"
#include "linked_windows.h"
#include "view_geometry.h"

using W = ZubMeshViewerWidget;

namespace {

const char* const kTwoTetrahedra =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
    "10 0 0 0\n12 0 0 0\n10 1 0 0\n10 0 1 0\n"
    "Tetrahedra\n2\n1 2 3 4 1\n5 6 7 8 2\nEnd\n";
const char* const kCornerTetrahedron =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
    "Tetrahedra\n1\n1 2 3 4 1\nEnd\n";
// A vertex field on the two tetrahedra: smallest -2.5 at vertex 2, largest 1234567.891 at 3.
const char* const kTetrahedraField =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n"
    "3\n-2.5\n1234567.891\n0\n1\n1\n1\n1\nEnd\n";

const char* const kTwoP2Triangles =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n12\n"
    "0 0 0\n2 0 0\n0 2 0\n1 0 0\n1 1 0\n0 1 0\n"
    "3 0 0\n5 0 0\n3 2 0\n4 -0.25 0\n4 1 0\n3 1 0\n"
    "TrianglesP2\n2\n1 2 3 4 5 6 1\n7 8 9 10 11 12 2\nEnd\n";
const char* const kStraightP2Triangle =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n"
    "0 0 0\n2 0 0\n0 2 0\n1 0 0\n1 1 0\n0 1 0\n"
    "TrianglesP2\n1\n1 2 3 4 5 6 1\nEnd\n";

const double kCorner = 3 * std::sqrt(3.0) / 4;
const double kStretched = 3 * std::sqrt(6.0) / 4;

QString shown(double v) { return QString("%1").arg(v); }

}  // namespace

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  void SetUp() override
  {
    LinkedWindowsTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }

  std::string write(const std::string& name, const char* text) const
  {
    const QString path = dir.path() + "/" + QString::fromStdString(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return path.toStdString();
  }
  // Loads a mesh (and the field file beside it, if any) into window k.
  void open(int k, const char* mesh, const char* field = nullptr)
  {
    const std::string name = "m" + std::to_string(counter++);
    if (field) write(name + ".sol", field);
    const std::string path = write(name + ".mesh", mesh);
    captureLinkedStdout([&] { w[k]->openMeshFile(QString::fromStdString(path)); });
  }
  // Runs a slot, returning the console text.
  std::string run(int k, const char* slot)
  {
    return captureLinkedStdout([&] { call(*w[k], slot); });
  }
  std::string run(int k, const char* slot, int state)
  {
    return captureLinkedStdout([&] { call(*w[k], slot, state); });
  }

  static ZubPanelControls& c(W& x) { return x; }
  static QMenuBar* bar(W& x) { return x.menuBar; }
  // A field's text, or "disabled" when it is not enabled.
  static QString field(QZubLineEdit* e) { return e->isEnabled() ? e->text() : "disabled"; }

  QTemporaryDir dir;
  int counter = 0;
};

namespace {

// The three numbers of the quality line on the console; false without one.
bool qualityLine(const std::string& out, double* v)
{
  const size_t at = out.find("  Quality:    Min = ");
  if (at == std::string::npos) return false;
  char lo[64], hi[64], mean[64];
  if (std::sscanf(out.c_str() + at, "  Quality:    Min = %63[^,],    Max = %63[^,],    Mean = %63s",
                  lo, hi, mean) != 3)
    return false;
  v[0] = std::strtod(lo, nullptr);
  v[1] = std::strtod(hi, nullptr);
  v[2] = std::strtod(mean, nullptr);
  return true;
}

// Both quality commands write the same label, line and fields; only the full one draws the
// values and notes them as computed.
TEST_F(ZubMainWindowTest, QualityCommandsShowTheExtremaAndMean)
{
  struct Case {
    const char* slot;
    bool drawn;
  } cases[] = {{"launchQualityMinMax", false}, {"launchQuality", true}};
  for (const Case& k : cases) {
    open(0, kTwoTetrahedra);
    ZubPanelControls& p = c(*w[0]);
    EXPECT_EQ(field(p.qal1Min), "disabled");
    EXPECT_EQ(field(p.qal1n), "disabled");
    const std::string out = run(0, k.slot);
    double v[3];
    ASSERT_TRUE(qualityLine(out, v)) << out;
    EXPECT_NEAR(v[0], kCorner, 1e-12) << k.slot;
    EXPECT_NEAR(v[1], kStretched, 1e-12) << k.slot;
    EXPECT_NEAR(v[2], (kCorner + kStretched) / 2, 1e-12) << k.slot;
    EXPECT_EQ(p.qal1MinMaxLabel->text(),
              QString("Quality 1:   Min = %1,   Max = %2,   Mean = %3")
                  .arg(shown(kCorner), shown(kStretched), shown((kCorner + kStretched) / 2)));
    EXPECT_EQ(field(p.qal1Min), "1.29904");
    EXPECT_EQ(field(p.qal1Max), "1.83712");
    EXPECT_EQ(field(p.qal1n), "10");
    EXPECT_EQ(scene(0)->getRen().ValOn, k.drawn) << k.slot;
    EXPECT_EQ(scene(0)->getValMode(), k.drawn ? 1 : 0) << k.slot;
    EXPECT_EQ(out.find("Quality extrema:") != std::string::npos, k.drawn) << out;
    // The box follows the switch at the render's panel refresh.
    EXPECT_EQ(p.displayqal1Box->checkState(), k.drawn ? Qt::Checked : Qt::Unchecked) << k.slot;
  }
}

TEST_F(ZubMainWindowTest, QualityWithoutTetrahedraShowsNoExtrema)
{
  open(0, kStraightP2Triangle);
  const std::string out = run(0, "launchQualityMinMax");
  EXPECT_NE(out.find("  Quality:    Min = inf,    Max = -inf,    Mean = inf\n"), std::string::npos)
      << out;
  ZubPanelControls& p = c(*w[0]);
  EXPECT_EQ(p.qal1MinMaxLabel->text(), "Quality 1:   Min = inf,   Max = -inf,   Mean = inf");
  EXPECT_EQ(field(p.qal1Min), "inf");
  EXPECT_EQ(field(p.qal1Max), "-inf");
}

// Checking "Display Quality" computes only when the full quality was never computed.
TEST_F(ZubMainWindowTest, DisplayQualityComputesWhatIsMissing)
{
  open(0, kTwoTetrahedra);
  ZubPanelControls& p = c(*w[0]);
  run(0, "launchQualityMinMax");
  p.qal1Min->setText("typed");
  std::string out = captureLinkedStdout([&] { p.displayqal1Box->setCheckState(Qt::Checked); });
  EXPECT_NE(out.find("Quality extrema:"), std::string::npos) << out;
  EXPECT_EQ(scene(0)->getValMode(), 1);
  EXPECT_TRUE(scene(0)->getRen().ValOn);
  EXPECT_EQ(field(p.qal1Min), "1.29904");
  EXPECT_EQ(out.find("  Quality:"), std::string::npos) << "the console line is the commands'";

  out = captureLinkedStdout([&] { p.displayqal1Box->setCheckState(Qt::Unchecked); });
  EXPECT_FALSE(scene(0)->getRen().ValOn);
  out += captureLinkedStdout([&] { p.displayqal1Box->setCheckState(Qt::Checked); });
  EXPECT_EQ(out.find("Quality extrema:"), std::string::npos) << out;
  EXPECT_TRUE(scene(0)->getRen().ValOn);
}

// Minimal, minimal again, then exact: the second press recomputes nothing and leaves the
// fields, the exact one resets and shows the extrema over every node.
TEST_F(ZubMainWindowTest, JacobianCommandsComputeOnlyAnotherMode)
{
  open(0, kTwoP2Triangles);
  ZubPanelControls& p = c(*w[0]);
  struct Step {
    const char* slot;
    bool computes;
    const char* min;
    const char* max;
    int mode;
  } steps[] = {{"launchJacMinMax", true, "0.857143", "1", 2},
               {"launchJacMinMax", false, "typed", "typed", 2},
               {"launchJacobianFull", true, "0.857143", "1.28571", 1},
               {"launchJacobianFull", false, "typed", "typed", 1},
               {"launchJacMinMax", true, "0.857143", "1", 2}};
  EXPECT_EQ(p.jacFilLabel->text(), "Jacobian has not been computed yet");
  for (const Step& s : steps) {
    scene(0)->setRenJacOn(0);
    if (!s.computes) {
      p.jac1Min->setText("typed");
      p.jac1Max->setText("typed");
    }
    const std::string out = run(0, s.slot);
    if (s.computes) {
      EXPECT_EQ(out.rfind("  Reset jacobian values \n", 0), 0u) << out;
      EXPECT_NE(out.find("  Jacobian extrema: "), std::string::npos) << out;
    } else {
      EXPECT_EQ(out, "") << s.slot;
    }
    EXPECT_EQ(field(p.jac1Min), s.min) << s.slot;
    EXPECT_EQ(field(p.jac1Max), s.max) << s.slot;
    EXPECT_EQ(field(p.jacn), "10") << s.slot;
    EXPECT_TRUE(scene(0)->getRen().JacOn) << s.slot;
    EXPECT_EQ(scene(0)->getJacMode(), s.mode) << s.slot;
    // The result line no longer denies the range the fields now show.
    EXPECT_EQ(p.jacFilLabel->text(), "Press button Filter Jacobian") << s.slot;
  }
  EXPECT_NEAR(scene(0)->getJacMin(), 6.0 / 7, 1e-12);
  EXPECT_NEAR(scene(0)->getJacMax(), 1, 1e-12);
}

// "Display Jacobian" computes the minimal jacobian when none is stored; unchecking computes
// nothing and still rewrites the fields; a state no box delivers warns and keeps the switch.
TEST_F(ZubMainWindowTest, DisplayJacobianComputesTheMinimalOneWhenNoneIsStored)
{
  open(0, kTwoP2Triangles);
  ZubPanelControls& p = c(*w[0]);
  setGates(0, 0);
  std::string out = captureLinkedStdout([&] { p.displayJacBox->setCheckState(Qt::Checked); });
  EXPECT_NE(out.find("  Jacobian extrema: "), std::string::npos) << out;
  EXPECT_EQ(out.find("Reset jacobian"), std::string::npos) << "no reset before it";
  EXPECT_EQ(scene(0)->getJacMode(), 2);
  EXPECT_TRUE(scene(0)->getRen().JacOn);
  EXPECT_EQ(field(p.jac1Min), "0.857143");
  EXPECT_EQ(field(p.jac1Max), "1");
  EXPECT_EQ(p.jacFilLabel->text(), "Press button Filter Jacobian");

  p.jac1Min->setText("typed");
  out = captureLinkedStdout([&] { p.displayJacBox->setCheckState(Qt::Unchecked); });
  EXPECT_EQ(out, "");
  EXPECT_FALSE(scene(0)->getRen().JacOn);
  EXPECT_EQ(field(p.jac1Min), "0.857143");

  out = run(0, "setdisplayJac", 1);
  EXPECT_EQ(out, "%Warning: State Menu: unknown check box status: 1 \n");
  EXPECT_FALSE(scene(0)->getRen().JacOn);
  EXPECT_EQ(run(0, "setdisplayQal1", 1), "%Warning: State Menu: unknown check box status: 1 \n");
}

// With "Propagate Buttons" on, the middle window's box is copied to both others, each of which
// computes its own jacobian; with it off only the window itself changes. A state no box
// delivers unchecks the linked boxes.
TEST_F(ZubMainWindowTest, DisplayBoxesReachTheLinkedWindowsUnderTheButtonsGate)
{
  open(0, kTwoP2Triangles);
  open(1, kTwoP2Triangles);
  open(2, kStraightP2Triangle);
  setGates(0, 1);
  captureLinkedStdout([&] { c(*w[1]).displayJacBox->setCheckState(Qt::Checked); });
  EXPECT_EQ(scene(1)->getJacMode(), 2);
  for (int k : {0, 2}) {
    EXPECT_EQ(c(*w[k]).displayJacBox->checkState(), Qt::Unchecked) << k;
    EXPECT_EQ(scene(k)->getJacMode(), 0) << k;
  }
  captureLinkedStdout([&] { c(*w[1]).displayJacBox->setCheckState(Qt::Unchecked); });

  setGates(1, 0);
  captureLinkedStdout([&] { c(*w[1]).displayJacBox->setCheckState(Qt::Checked); });
  const char* minima[] = {"0.857143", "0.857143", "1"};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(c(*w[k]).displayJacBox->checkState(), Qt::Checked) << k;
    EXPECT_EQ(scene(k)->getJacMode(), 2) << k;
    EXPECT_TRUE(scene(k)->getRen().JacOn) << k;
    EXPECT_EQ(field(c(*w[k]).jac1Min), minima[k]) << k;
  }

  const std::string out = run(1, "setdisplayJac", 1);
  EXPECT_EQ(out.rfind("%Warning: State Menu: unknown check box status: 1 \n", 0), 0u) << out;
  for (int k : {0, 2}) {
    EXPECT_EQ(c(*w[k]).displayJacBox->checkState(), Qt::Unchecked) << k;
    EXPECT_FALSE(scene(k)->getRen().JacOn) << k;
  }

  // The quality box follows the same road.
  open(0, kTwoTetrahedra);
  open(1, kTwoTetrahedra);
  open(2, kCornerTetrahedron);
  captureLinkedStdout([&] { c(*w[0]).displayqal1Box->setCheckState(Qt::Checked); });
  const char* maxima[] = {"1.83712", "1.83712", "1.29904"};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(c(*w[k]).displayqal1Box->checkState(), Qt::Checked) << k;
    EXPECT_EQ(scene(k)->getValMode(), 1) << k;
    EXPECT_EQ(field(c(*w[k]).qal1Max), maxima[k]) << k;
  }
}

TEST_F(ZubMainWindowTest, SolutionExtremaOfTheDisplayedField)
{
  open(0, kTwoTetrahedra, kTetrahedraField);
  scene(0)->setRenSolOn(0);
  ZubPanelControls& p = c(*w[0]);
  const std::string out = run(0, "launchSolMinMax");
  char line[128];
  std::snprintf(line, sizeof line, "  Extrema Solution 1 : [%.17g, %.17g]  Min vertex 2, Max vertex 3\n",
                -2.5, 1234567.891);
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_EQ(scene(0)->getRen().SolOn, 1);
  EXPECT_EQ(field(p.solMin), "-2.5");
  EXPECT_EQ(field(p.solMax), "1.23457e+06");
  EXPECT_EQ(field(p.soln), "10");
  EXPECT_EQ(field(p.solnver), "10");

  // Without a field the extrema stay as the command set them.
  open(1, kTwoTetrahedra);
  run(1, "launchSolMinMax");
  EXPECT_EQ(scene(1)->getRen().SolOn, 1);
  EXPECT_EQ(field(c(*w[1]).solMin), "inf");
  EXPECT_EQ(field(c(*w[1]).solMax), "-inf");
}

// A new mesh frees the scene that carried the jacobian and the quality: the panels forget
// the old extrema and the commands and display boxes compute again for the new mesh.
TEST_F(ZubMainWindowTest, ReloadForgetsTheJacobianAndTheQuality)
{
  open(0, kTwoP2Triangles);
  ZubPanelControls& p = c(*w[0]);
  run(0, "launchJacMinMax");
  ASSERT_EQ(field(p.jac1Min), "0.857143");
  ASSERT_EQ(p.displayJacBox->checkState(), Qt::Checked);
  open(0, kStraightP2Triangle);
  EXPECT_EQ(scene(0)->getJacMode(), 0);
  EXPECT_FALSE(scene(0)->getRen().JacOn);
  EXPECT_EQ(p.displayJacBox->checkState(), Qt::Unchecked);
  EXPECT_EQ(field(p.jac1Min), "disabled");
  EXPECT_EQ(p.jac1Min->text(), "0");
  EXPECT_EQ(field(p.jac1Max), "disabled");
  EXPECT_EQ(field(p.jacn), "disabled");
  EXPECT_EQ(p.jacFilLabel->text(), "Jacobian has not been computed yet");
  const std::string out = run(0, "launchJacMinMax");
  EXPECT_NE(out.find("  Jacobian extrema: "), std::string::npos) << out;
  EXPECT_EQ(field(p.jac1Min), "1");
  EXPECT_EQ(field(p.jac1Max), "1");

  open(0, kTwoTetrahedra);
  run(0, "launchQuality");
  ASSERT_EQ(field(p.qal1Max), "1.83712");
  open(0, kCornerTetrahedron);
  EXPECT_EQ(scene(0)->getValMode(), 0);
  EXPECT_FALSE(scene(0)->getRen().ValOn);
  EXPECT_EQ(p.displayqal1Box->checkState(), Qt::Unchecked);
  EXPECT_EQ(p.qal1MinMaxLabel->text(), "Press button Compute Quality 1");
  EXPECT_EQ(field(p.qal1Max), "disabled");
  EXPECT_EQ(scene(0)->getQualMax(), -std::numeric_limits<double>::infinity());
  setGates(0, 0);
  captureLinkedStdout([&] { p.displayqal1Box->setCheckState(Qt::Checked); });
  EXPECT_EQ(scene(0)->getValMode(), 1);
  EXPECT_EQ(field(p.qal1Min), "1.29904");
  EXPECT_EQ(field(p.qal1Max), "1.29904");
}

}  // namespace

// The Jacobian panel's buttons clicked one kind after the other: the picture is the second
// kind's as a fresh window clicking only its button shows it; the palette spans that kind's
// values, not both kinds' (the exact jacobian of the curved triangle reaches 9/7, the minimal
// one 1).
TEST_F(ZubMainWindowTest, JacobianPanelShowsTheKindClickedAfterTheOther)
{
  struct Button {
    const char* name;
    QZubPushButton* ZubPanelControls::*button;
  };
  const Button full = {"exact", &ZubPanelControls::jacFullBox}, minimal = {"minimal", &ZubPanelControls::jacMinMaxBox};
  auto picture = [&](std::vector<Button> clicks) {
    open(0, kTwoP2Triangles);
    w[0]->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w[0].get()));
    captureLinkedStdout([&] { ASSERT_TRUE(chooseMenuItem(bar(*w[0]), "&Filters", "&Jacobian")); });
    for (const Button& b : clicks) {
      QZubPushButton* button = c(*w[0]).*b.button;
      EXPECT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 20000)) << b.name;
      captureLinkedStdout([&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
    }
    return viewPicture(scene(0), dir.path() + "/shot" + QString::number(counter) + ".png",
                       [](const std::function<void()>& f) { captureLinkedStdout(f); });
  };
  const QImage minimalAlone = picture({minimal});
  const QImage fullAlone = picture({full});
  ASSERT_FALSE(minimalAlone.isNull());
  EXPECT_GT(pixelsWhere(minimalAlone, notGrey), 2000);
  int differ = 0;
  for (int y = 0; y < minimalAlone.height(); y++)
    for (int x = 0; x < minimalAlone.width(); x++) differ += minimalAlone.pixel(x, y) != fullAlone.pixel(x, y);
  EXPECT_GT(differ, 500) << "the two kinds look alike";
  const struct {
    std::vector<Button> clicks;
    const QImage* alone;
    int mode;
  } cases[] = {{{full, minimal}, &minimalAlone, 2}, {{minimal, full}, &fullAlone, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.clicks[0].name) + " then " + k.clicks[1].name);
    const QImage after = picture(k.clicks);
    EXPECT_EQ(scene(0)->getJacMode(), k.mode);
    int differing = 0;
    for (int y = 0; y < after.height(); y++)
      for (int x = 0; x < after.width(); x++) differing += after.pixel(x, y) != k.alone->pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

// The keys J (exact) and j (minimal) pressed on the scene, one after the other: the second key
// shows its own kind, in the picture and in the Jacobian panel's fields, as a fresh window that
// took only that key does; the key of the kind shown switches the display off.
TEST_F(ZubMainWindowTest, JacobianKeyAfterTheOtherShowsItsKind)
{
  auto pressed = [&](const char* keys) {
    open(0, kTwoP2Triangles);
    w[0]->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w[0].get()));
    scene(0)->setRenLineOn(false);
    captureLinkedStdout([&] {
      for (const char* k = keys; *k; k++) QTest::keyClick(scene(0), *k);
    });
    return viewPicture(scene(0), dir.path() + "/keys" + QString::number(counter) + ".png",
                       [](const std::function<void()>& f) { captureLinkedStdout(f); });
  };
  const struct {
    const char *keys, *alone;
    int mode;                 // 0: nothing shown
    const char *min, *max;    // the panel's fields: exact 6/7 ... 9/7, minima 6/7 ... 1
  } cases[] = {
      {"J", "J", 1, "0.857143", "1.28571"},  {"j", "j", 2, "0.857143", "1"},
      {"Jj", "j", 2, "0.857143", "1"},       {"jJ", "J", 1, "0.857143", "1.28571"},
      {"JjJ", "J", 1, "0.857143", "1.28571"}, {"Jjj", "", 0, nullptr, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.keys);
    const QImage alone = pressed(k.alone);
    const QImage after = pressed(k.keys);
    ZubPanelControls& p = c(*w[0]);
    EXPECT_EQ(scene(0)->getRen().JacOn, k.mode != 0);
    EXPECT_EQ(p.displayJacBox->checkState(), k.mode != 0 ? Qt::Checked : Qt::Unchecked);
    int differing = 0;
    for (int y = 0; y < after.height(); y++)
      for (int x = 0; x < after.width(); x++) differing += after.pixel(x, y) != alone.pixel(x, y);
    EXPECT_EQ(differing, 0);
    if (k.mode == 0) {
      EXPECT_EQ(pixelsWhere(after, notGrey), 0);
      continue;
    }
    EXPECT_EQ(scene(0)->getJacMode(), k.mode);
    EXPECT_GT(pixelsWhere(after, notGrey), 2000);
    EXPECT_EQ(field(p.jac1Min), k.min);
    EXPECT_EQ(field(p.jac1Max), k.max);
  }
}

// A curved surface in 3-D has no volume element to take the jacobian of: each key press says
// so once, on the console and in the terminal, and leaves the display off.
TEST_F(ZubMainWindowTest, JacobianKeyOnASurfaceIn3DSaysOnceItNeedsVolumeElements)
{
  open(0, "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
          "0 0 0 0\n2 0 0 0\n0 2 0 0\n1 0 0.3 0\n1 1 0 0\n0 1 0 0\n"
          "TrianglesP2\n1\n1 2 3 4 5 6 1\nEnd\n");
  w[0]->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w[0].get()));
  const std::string line = "The jacobian of a 3-D mesh is computed on volume elements: this mesh has none";
  for (const char* keys : {"J", "j", "J"}) {
    SCOPED_TRACE(keys);
    w[0]->getTerm()->clear();
    const std::string out = captureLinkedStdout([&] { QTest::keyClick(scene(0), keys[0]); });
    const std::string said = "  %% " + line + "\n";
    EXPECT_EQ(out.find(said), out.rfind(said)) << out;
    EXPECT_NE(out.find(said), std::string::npos) << out;
    EXPECT_EQ(w[0]->getTerm()->toPlainText().count(QString::fromStdString(line)), 1);
    EXPECT_FALSE(scene(0)->getRen().JacOn);
    EXPECT_EQ(c(*w[0]).displayJacBox->checkState(), Qt::Unchecked);
  }
}
