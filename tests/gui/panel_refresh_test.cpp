// The panels refreshed from the scene at every render (State Manager, Solution panel and their
// twins), driven in three linked main windows A, B and C; what the panels show is compared with
// the scene's own values.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QQuaternion>
#include <QSignalBlocker>
#include <QSlider>
#include <QTemporaryDir>
#include <string>

#include "gui/qzubwidgets.h"
#include "linked_windows.h"

using W = ZubMeshViewerWidget;
using C = ZubPanelControls;

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public LinkedWindowsInDirTest {
 protected:
  static C& controls(W& x) { return x; }
};

namespace {

QString text(QZubLineEdit* e) { return e->text(); }

}  // namespace

// --- the refresh --------------------------------------------------------------------------

namespace {

// One setting changed in the scene without its panel, and what the controls show after the
// next render.
struct ShownCase {
  const char* name;
  void (*change)(ZubMeshViewer&);
  void (*shows)(C&, ZubMeshViewer&);
};

const ShownCase kShown[] = {
    {"lines off, both twins",
     [](ZubMeshViewer& v) { v.setRenLineOn(false); },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(c.LineOnStateBox->checkState(), Qt::Unchecked);
       EXPECT_EQ(c.LineOnBox->checkState(), Qt::Unchecked);
     }},
    {"edges, transparency, cut-offs and hidden fields on",
     [](ZubMeshViewer& v) {
       v.setRenEdgeOn(true);
       v.setRenTransOn(true);
       v.setRenCutoffAboveOn(true);
       v.setHideSolVolOn(true);
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(c.EdgeOnStateBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.EdgeOnBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.TransOnStateBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.TransOnBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.CutoffAboveOnStateBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.CutoffAboveOnBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.HideSolVolOnStateBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.HideSolVolOnBox->checkState(), Qt::Checked);
     }},
    {"bounding box, vertex numbers and capping from the scene window",
     [](ZubMeshViewer& v) {
       v.setShowBbox(true);
       v.setNumPnt(true);
       v.setCapping(true);
     },
     [](C& c, ZubMeshViewer& v) {
       EXPECT_EQ(c.BboxOnBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.NumPntBox->checkState(), Qt::Checked);
       EXPECT_EQ(c.CappingStateBox->checkState(), Qt::Checked);
       EXPECT_TRUE(v.getCapping());
     }},
    // The boxes round and clamp what they show; the scene keeps its own value (a slot run
    // from the refresh would give it the shown one).
    {"a level above the box's 125 shows 125 and stays 127",
     [](ZubMeshViewer& v) { v.setRenTessel(127); },
     [](C& c, ZubMeshViewer& v) {
       EXPECT_EQ(c.TessLevelStateBox->value(), 125);
       EXPECT_EQ(c.TessLevelBox->value(), 125);
       EXPECT_EQ(v.getRen().TessLevel, 127);
     }},
    {"a line width of 0.123 shows 0.12 and stays 0.123",
     [](ZubMeshViewer& v) { v.setWireSiz(0.123f); },
     [](C& c, ZubMeshViewer& v) {
       EXPECT_DOUBLE_EQ(c.WireSizStateBox->value(), 0.12);
       EXPECT_DOUBLE_EQ(c.WireSizBox->value(), 0.12);
       EXPECT_FLOAT_EQ(v.getRen().WireSiz, 0.123f);
     }},
    {"widths of 5 and 4 show the boxes' 2 and stay",
     [](ZubMeshViewer& v) {
       v.setWireSiz(5);
       v.setIsoSiz(4);
     },
     [](C& c, ZubMeshViewer& v) {
       EXPECT_DOUBLE_EQ(c.WireSizStateBox->value(), 2);
       EXPECT_DOUBLE_EQ(c.WireSizBox->value(), 2);
       EXPECT_DOUBLE_EQ(c.IsoSizStateBox->value(), 2);
       EXPECT_DOUBLE_EQ(c.IsoSizBox->value(), 2);
       EXPECT_FLOAT_EQ(v.getRen().WireSiz, 5);
       EXPECT_FLOAT_EQ(v.getRen().IsoSiz, 4);
     }},
    {"opacity 0.3 shows 30", [](ZubMeshViewer& v) { v.setRenOpacity(30); },
     [](C& c, ZubMeshViewer&) { EXPECT_EQ(c.OpacityValueBox->value(), 30); }},
    {"opacity 0.299 shows 29, cut toward zero", [](ZubMeshViewer& v) { v.setRenOpacity(29.9); },
     [](C& c, ZubMeshViewer&) { EXPECT_EQ(c.OpacityValueBox->value(), 29); }},
    {"modes shown one row below their caption, edge modes at their own row",
     [](ZubMeshViewer& v) {
       v.setRenSolOn(2);
       v.setRenIsoOn(1);
       v.setRenSha(3);
       v.setFaceRendering(1);
       v.setEdgeRendering(1);
       v.setRenShrinkMod(1);
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(c.SolOnStateBox->currentText(), "SolOn 2: Filled");
       EXPECT_EQ(c.SolOnBox->currentText(), "SolOn 2: Filled");
       EXPECT_EQ(c.IsoOnStateBox->currentText(), "IsoOn 1: Colors");
       EXPECT_EQ(c.IsoOnBox->currentText(), "IsoOn 1: Colors");
       EXPECT_EQ(c.ShaModStateBox->currentText(), "3: No Shading");
       EXPECT_EQ(c.ShaModBox->currentText(), "3: No Shading");
       EXPECT_EQ(c.RenModStateBox->currentText(), "1: back color");
       EXPECT_EQ(c.RenModBox->currentText(), "Srf / Vol: back");
       EXPECT_EQ(c.RenEdgModStateBox->currentText(), "Edge: back");
       EXPECT_EQ(c.EdgRenModBox->currentText(), "Edge: back");
       EXPECT_EQ(c.ShrinkModBox->currentText(), "Shrink surface only");
     }},
    {"colormap and field of view",
     [](ZubMeshViewer& v) {
       v.setcm(2);
       v.setfov(30);
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(c.colormapStateBox->currentIndex(), 3);
       EXPECT_EQ(c.colormapBox->currentIndex(), 3);
       EXPECT_DOUBLE_EQ(c.FovyBox->value(), 30);
     }},
    {"plane coefficients with six significant digits",
     [](ZubMeshViewer& v) { v.setClipPlane(0.123456789, 0.25, -1, 2); },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(text(c.aStateEdi), "0.123457");
       EXPECT_EQ(text(c.bStateEdi), "0.25");
       EXPECT_EQ(text(c.cStateEdi), "-1");
       EXPECT_EQ(text(c.dStateEdi), "2");
     }},
    {"a quarter turn about z",
     [](ZubMeshViewer& v) {
       v.trackBallRef().setRotation(QQuaternion::fromAxisAndAngle(0, 0, 1, 90));
     },
     [](C& c, ZubMeshViewer& v) {
       // cos 45 = sin 45 = 0.70710678..., whose nearest float 0x3f3504f3 is
       // 0.707106769084930419921875: its shortest digits, which read back to it.
       EXPECT_EQ(text(c.Rot1Edi), "0.7071067690849304");
       EXPECT_EQ(text(c.Rot2Edi), "0");
       EXPECT_EQ(text(c.Rot3Edi), "0");
       EXPECT_EQ(text(c.Rot4Edi), "0.7071067690849304");
       EXPECT_EQ((float)text(c.Rot1Edi).toDouble(), v.gettrackBall().getRotation().scalar());
       // Yaw 90: the angle boxes show pitch, yaw, roll.
       EXPECT_DOUBLE_EQ(c.Ang1Edi->value(), 0);
       EXPECT_DOUBLE_EQ(c.Ang2Edi->value(), 90);
       EXPECT_DOUBLE_EQ(c.Ang3Edi->value(), 0);
     }},
    // 2 (w y - z x) = 2 (0.25 + 0.25) = 1: the pitch is exactly 90; both atan2 get (0, 0).
    {"a rotation at the pitch bound",
     [](ZubMeshViewer& v) {
       v.trackBallRef().setRotation(QQuaternion(0.5f, -0.5f, 0.5f, 0.5f));
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_DOUBLE_EQ(c.Ang1Edi->value(), 90);
       EXPECT_DOUBLE_EQ(c.Ang2Edi->value(), 0);
       EXPECT_DOUBLE_EQ(c.Ang3Edi->value(), 0);
     }},
    {"window size and the world centre of the square",
     [](ZubMeshViewer&) {},
     [](C& c, ZubMeshViewer& v) {
       EXPECT_EQ(text(c.WindowSize1Edi), QString::number(v.width()));
       EXPECT_EQ(text(c.WindowSize2Edi), QString::number(v.height()));
       EXPECT_EQ(text(c.Center1Edi), "0.5");
       EXPECT_EQ(text(c.Center2Edi), "0.5");
       EXPECT_EQ(text(c.Center3Edi), "0");
     }},
    {"matrix scaling and grey colour",
     [](ZubMeshViewer& v) {
       v.setLenMatrix(2.5f);
       v.setRenRGBsignature0(0.5);
       v.setRenRGBsignature2(0.25);
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_DOUBLE_EQ(c.lenMatrixBox->value(), 2.5);
       EXPECT_DOUBLE_EQ(c.RGBBox1->value(), 0.5);
       EXPECT_DOUBLE_EQ(c.RGBBox2->value(), 0.85);
       EXPECT_DOUBLE_EQ(c.RGBBox3->value(), 0.25);
     }},
    {"CAD box texts",
     [](ZubMeshViewer& v) {
       const double box[6] = {1, 2.5, -3, 4, 5, 1e-7};
       v.setCADBoundingBox(box);
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(text(c.CADbbox1Edi), "1");
       EXPECT_EQ(text(c.CADbbox2Edi), "2.5");
       EXPECT_EQ(text(c.CADbbox3Edi), "-3");
       EXPECT_EQ(text(c.CADbbox6Edi), "1e-07");
     }},
    {"arrow modes and sizes, filtered vertices",
     [](ZubMeshViewer& v) {
       v.setModeVecArrow(2);
       v.setModeVerNorArrow(1);
       v.setModeAllNorArrow(0);
       v.setVecArrowsSli(70);
       v.setAllNorArrowsSli(20);
       v.setShowVecArrows(true);
       v.setRenVerFilSolOn(false);
     },
     [](C& c, ZubMeshViewer&) {
       EXPECT_EQ(c.modeVecArrowsBox->currentText(), "2: Element size");
       EXPECT_EQ(c.modeVerNormalsBox->currentText(), "1: Element size");
       EXPECT_EQ(c.modeAllNormalsBox->currentText(), "0: All Unit");
       EXPECT_EQ(c.VecArrowsSlider->value(), 70);
       EXPECT_EQ(c.AllNorArrowsSlider->value(), 20);
       EXPECT_EQ(c.disVecArrows->checkState(), Qt::Checked);
       EXPECT_EQ(c.VerSolFilOnBox->checkState(), Qt::Unchecked);
     }},
};

}  // namespace

class PanelsShowTheScene : public ZubMainWindowTest,
                           public testing::WithParamInterface<ShownCase> {};

// With the gates shut, a setting changed in window A's scene alone shows in A's panels after
// A's next render.
TEST_P(PanelsShowTheScene, AfterARender)
{
  const ShownCase& c = GetParam();
  setGates(0, 0);
  load(0, write("square.mesh", kUnitSquare));
  c.change(*scene(0));
  render(0);
  c.shows(controls(*w[0]), *scene(0));
}

INSTANTIATE_TEST_SUITE_P(Settings, PanelsShowTheScene, testing::ValuesIn(kShown),
                         [](const testing::TestParamInfo<ShownCase>& info) {
                           return std::to_string(info.index);
                         });

// A setting changed in A's scene without its panel: the refresh of A changes A's box, whose
// slot hands the state on to the same box of B and C under the display gate.
TEST_F(ZubMainWindowTest, RefreshedBoxesHandTheirStateOnUnderTheDisplayGate)
{
  for (int open = 0; open < 2; open++) {
    SCOPED_TRACE(open);
    setGates(open, open);
    for (int k = 0; k < 3; k++) render(k);
    ASSERT_TRUE(scene(1)->getRen().LineOn);
    scene(0)->setRenLineOn(false);
    render(0);
    for (int k = 0; k < 3; k++) {
      const bool expected = k == 0 || !open ? k != 0 : false;
      EXPECT_EQ(scene(k)->getRen().LineOn, expected) << "window " << k;
      EXPECT_EQ(controls(*w[k]).LineOnBox->isChecked(), expected) << "window " << k;
    }
    for (int k = 0; k < 3; k++) scene(k)->setRenLineOn(true);
    for (int k = 0; k < 3; k++) render(k);
  }
}

// The solution display is switched on by the refresh when the scene holds a field and the
// options ask for one (field, isolines or jacobian); otherwise the flag is left as it is.
TEST_F(ZubMainWindowTest, SolutionDisplayIsSwitchedOnWhenTheOptionsAskForAField)
{
  load(0, write("square.mesh", kUnitSquare));
  write("square.sol", kUnitSquareSol);
  load(1, dir.path() + "/square.mesh");
  const struct {
    int k, solOn, isoOn;
    bool jac, jacIso, expected;
  } cases[] = {
      {1, 1, 0, false, false, true},  {1, 2, 0, false, false, true},
      {1, 0, 2, false, false, true},  {1, 0, 0, true, false, true},
      {1, 0, 0, false, false, false},
      // Without a field nothing is switched on.
      {0, 1, 0, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.k << " " << c.solOn << " " << c.isoOn << " " << c.jac);
    ZubMeshViewer* v = scene(c.k);
    v->setSol(false);
    v->setRenSolOn(c.solOn);
    v->setRenIsoOn(c.isoOn);
    v->setRenJacOn(c.jac);
    ZubRenderOption r = v->getRen();
    r.JacIsoOn = c.jacIso;
    v->setRen(r);
    // Boxes that follow these options (the Cut Plane panel's jacobian box) run their slots,
    // which render, and a render sets the flag from the scene's fields: let them follow first.
    captureLinkedStdout([&] { w[c.k]->refreshPanels(); });
    v->setSol(false);
    // The refresh alone.
    captureLinkedStdout([&] { w[c.k]->refreshPanels(); });
    EXPECT_EQ(v->getSol(), c.expected);
    v->setRenJacOn(0);
  }
}

// With a field: palette levels in six digits, the default cut-offs as -inf and inf in both
// panels, the field controls enabled. Without one they are disabled and keep their texts.
TEST_F(ZubMainWindowTest, FieldTextsFollowTheScenePaletteAndCutoffs)
{
  write("square.sol", kUnitSquareSol);
  load(0, write("square.mesh", kUnitSquare));
  ASSERT_TRUE(scene(0)->getSolExist());
  ASSERT_NE(scene(0)->getpal(), nullptr);
  C& c = controls(*w[0]);
  EXPECT_EQ(text(c.CutoffBelowStateEdi), "-inf");
  EXPECT_EQ(text(c.CutoffAboveStateEdi), "inf");
  EXPECT_EQ(text(c.CutoffBelowEdi), "-inf");
  EXPECT_EQ(text(c.CutoffAboveEdi), "inf");
  float levels[5] = {0.1f, 0.2f, 0.123456789f, 3.5f, 1e6f};
  for (int k = 0; k < 5; k++) scene(0)->getpal()->getPal()[k] = levels[k];
  scene(0)->setusePalette(true);
  render(0);
  const char* shown[5] = {"0.1", "0.2", "0.123457", "3.5", "1e+06"};
  QZubLineEdit* state[5] = {c.pal1StateEdi, c.pal2StateEdi, c.pal3StateEdi, c.pal4StateEdi,
                            c.pal5StateEdi};
  QZubLineEdit* sol[5] = {c.pal1Edi, c.pal2Edi, c.pal3Edi, c.pal4Edi, c.pal5Edi};
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(text(state[k]), shown[k]) << k;
    EXPECT_EQ(text(sol[k]), shown[k]) << k;
  }
  EXPECT_EQ(c.UsePalStateBox->checkState(), Qt::Checked);
  EXPECT_EQ(c.UsePalBox->checkState(), Qt::Checked);
  EXPECT_TRUE(c.SolOnBox->isEnabled());
  EXPECT_TRUE(c.SolOnStateBox->isEnabled());

  // Window B has no field: disabled controls, texts as built, modes still shown.
  C& b = controls(*w[1]);
  setGates(0, 0);
  scene(1)->setRenSolOn(2);
  render(1);
  EXPECT_FALSE(b.SolOnBox->isEnabled());
  EXPECT_FALSE(b.pal1StateEdi->isEnabled());
  EXPECT_EQ(text(b.pal1StateEdi), "0");
  EXPECT_EQ(text(b.CutoffBelowStateEdi), "0");
  EXPECT_EQ(b.SolOnBox->currentText(), "SolOn 2: Filled");
}

// The player's slider is re-ranged to the series inside the render; a slot that renders from
// there (loading a field file, as the player does) asks for the refreshes again while they
// run. That nested refresh is refused: a box shows the change only after the next render.
TEST_F(ZubMainWindowTest, ARefreshAskedForWhileOneRunsIsRefused)
{
  write("list.txt", "a.sol\nb.sol\nc.sol\n");
  captureLinkedStdout([&] { scene(0)->readSolutionsFilesNames("list.txt"); });
  ASSERT_EQ(scene(0)->getNbrSolFiles(), 3);
  C& c = controls(*w[0]);
  QSlider* slider = c.allSolsSlider;
  {
    const QSignalBlocker block(slider);
    slider->setValue(50);
  }
  setGates(0, 0);
  int nested = 0;
  bool shownInside = false;
  const QMetaObject::Connection link = QObject::connect(slider, &QSlider::valueChanged, [&](int) {
    nested++;
    scene(0)->setRenLineOn(false);
    scene(0)->renderNow();
    shownInside = c.LineOnBox->isChecked();
  });
  render(0);
  EXPECT_EQ(slider->minimum(), 0);
  EXPECT_EQ(slider->maximum(), 2);
  EXPECT_EQ(slider->value(), 2);
  EXPECT_EQ(nested, 1);
  EXPECT_TRUE(shownInside);
  EXPECT_TRUE(c.LineOnBox->isChecked());
  render(0);
  EXPECT_FALSE(c.LineOnBox->isChecked());
  EXPECT_EQ(nested, 1);
  QObject::disconnect(link);
}

// Opening the State Manager renders, so the panel shows the scene as it is, then shows it.
TEST_F(ZubMainWindowTest, OpeningTheStateManagerShowsItRefreshed)
{
  setGates(0, 0);
  scene(0)->setRenEdgeOn(true);
  C& c = controls(*w[0]);
  ASSERT_FALSE(c.EdgeOnStateBox->isChecked());
  call(*w[0], "openMenuState");
  EXPECT_TRUE(c.EdgeOnStateBox->isChecked());
  EXPECT_TRUE(c.EdgeOnStateBox->window()->isVisible());
}
