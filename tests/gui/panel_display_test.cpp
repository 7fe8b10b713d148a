// Display switches, rendering modes and cut-off values driven through the panel controls of
// three linked main windows A, B and C; the options are read back from each scene window.
#include <gtest/gtest.h>

#include <QSurfaceFormat>
#include <memory>
#include <string>

#include <QMetaObject>
#include <QSettings>
#include <QSignalBlocker>
#include <cmath>
#include <cstdio>
#include <functional>

#include "gui/qzubwidgets.h"
#include "linked_windows.h"

using W = ZubMeshViewerWidget;
using Box = QZubCheckBox* ZubPanelControls::*;

namespace {
std::string captureStdout(const std::function<void()>& run) { return captureLinkedStdout(run); }
}  // namespace

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static QZubCheckBox* box(W& x, Box m) { return controls(x).*m; }
  static float* cutoff(W& x) { return x.cutoffVal; }
};

namespace {

// One switch: its control, the slot behind it (for states no box can deliver), the option as
// the scene window holds it, the gate it follows and the warning a bad state prints.
struct SwitchCase {
  const char* name;
  Box box;
  const char* slot;
  bool (*option)(const ZubMeshViewer&);
  int gate;  // 0 propKeys, 1 propSol, 2 none
  const char* warning;
};

const char* const kM2 = "%Warning:  Menu: unknown check box status: 1 \n";
const char* const kM1 = "%Warning: Menu: unknown check box status: 1 \n";
const char* const kSM = "%Warning: State Menu: unknown check box status: 1 \n";

#define OPT(field) [](const ZubMeshViewer& v) { return (bool)v.getRen().field; }
const SwitchCase kSwitches[] = {
    {"LineOn", &ZubPanelControls::LineOnBox, "setLineOn", OPT(LineOn), 0, kM2},
    {"LineOnState", &ZubPanelControls::LineOnStateBox, "setLineOnState", OPT(LineOn), 0, kSM},
    {"EdgeOn", &ZubPanelControls::EdgeOnBox, "setEdgeOn", OPT(EdgeOn), 0, kM1},
    {"EdgeOnState", &ZubPanelControls::EdgeOnStateBox, "setEdgeOnState", OPT(EdgeOn), 0, kSM},
    {"TessOn", &ZubPanelControls::TessOnBox, "setTessOn", OPT(TessOn), 0, kM2},
    {"TessOnState", &ZubPanelControls::TessOnStateBox, "setTessOnState", OPT(TessOn), 0, kSM},
    {"LineSurfOn", &ZubPanelControls::LineSurfOnBox, "setLineSurfOn", OPT(LineSurfOn), 0, kM2},
    {"LineSurfOnState", &ZubPanelControls::LineSurfOnStateBox, "setLineSurfOnState",
     OPT(LineSurfOn), 0, kSM},
    {"HideSurfOn", &ZubPanelControls::HideSurfOnBox, "setHideSurfOn", OPT(HideSurfOn), 0, kM2},
    {"HideSurfOnState", &ZubPanelControls::HideSurfOnStateBox, "setHideSurfOnState",
     OPT(HideSurfOn), 0, kSM},
    {"TransOn", &ZubPanelControls::TransOnBox, "setTransOn", OPT(TransOn), 0, kM2},
    {"TransOnState", &ZubPanelControls::TransOnStateBox, "setTransOnState", OPT(TransOn), 0,
     kSM},
    {"CutoffBelowOn", &ZubPanelControls::CutoffBelowOnBox, "setCutoffBelowOn",
     OPT(CutoffBelowOn), 0, kM2},
    {"CutoffBelowOnState", &ZubPanelControls::CutoffBelowOnStateBox, "setCutoffStateBelowOn",
     OPT(CutoffBelowOn), 0, kSM},
    {"CutoffAboveOn", &ZubPanelControls::CutoffAboveOnBox, "setCutoffAboveOn",
     OPT(CutoffAboveOn), 0, kM2},
    {"CutoffAboveOnState", &ZubPanelControls::CutoffAboveOnStateBox, "setCutoffStateAboveOn",
     OPT(CutoffAboveOn), 0, kSM},
    {"HideSolSurfOn", &ZubPanelControls::HideSolSurfOnBox, "setHideSolSurfOn",
     OPT(HideSolSurfOn), 0, kM2},
    {"HideSolSurfOnState", &ZubPanelControls::HideSolSurfOnStateBox, "setHideSolSurfStateOn",
     OPT(HideSolSurfOn), 0, kM2},
    {"HideSolVolOn", &ZubPanelControls::HideSolVolOnBox, "setHideSolVolOn", OPT(HideSolVolOn),
     0, kM2},
    {"HideSolVolOnState", &ZubPanelControls::HideSolVolOnStateBox, "setHideSolVolStateOn",
     OPT(HideSolVolOn), 0, kM2},
    {"CornerOn", &ZubPanelControls::CornerOnBox, "setCornerOn", OPT(CornerOn), 0, kM1},
    {"HideVolOn", &ZubPanelControls::HideVolOnBox, "setHideVolOn", OPT(HideVolOn), 0, kM2},
    {"AxisOn", &ZubPanelControls::AxisOnBox, "setAxisOn", OPT(AxisOn), 0, kM2},
    {"Bbox", &ZubPanelControls::BboxOnBox, "setBboxOn",
     [](const ZubMeshViewer& v) { return v.getShowBbox(); }, 0, kM2},
    {"DisPnt", &ZubPanelControls::DisPntBox, "setDisPntOn",
     [](const ZubMeshViewer& v) { return v.getDisPnt(); }, 0, kM2},
    {"NumPnt", &ZubPanelControls::NumPntBox, "setNumPntOn",
     [](const ZubMeshViewer& v) { return v.getNumPnt(); }, 0, kM2},
    {"TransDepth", &ZubPanelControls::TransDepthBox, "setTransDepthOn", OPT(TransDepthOn), 0,
     kM2},
    {"MetOn", &ZubPanelControls::MetOnBox, "setMetOn", OPT(MetOn), 0, kM2},
    {"ShowCut", &ZubPanelControls::ShowCutBox, "setShowCut", OPT(CutOn), 0, kSM},
    {"TextOn", &ZubPanelControls::TextOnBox, "setTextOn", OPT(TextOn), 0, kSM},
    {"UseCutPlane", &ZubPanelControls::UseCutPlaneBox, "setUseCutPlane",
     [](const ZubMeshViewer& v) { return v.getuseCutPlane(); }, 2, kSM},
};
#undef OPT

}  // namespace

// The user flips the box of the middle window B: with its gate open every window takes the
// new state and shows it in the same box; with the gate shut only B changes. A state no box
// delivers prints the panel's warning and changes no window.
TEST_F(ZubMainWindowTest, SwitchBoxesSetTheOptionInEveryLinkedWindowWhenTheirGateIsOpen)
{
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.name);
    for (int open = 0; open < 2; open++) {
      setGates(open, open);
      // Start every window from the state opposite to the one B will receive.
      const bool target = !c.option(*scene(1));
      for (auto& x : w) {
        const QSignalBlocker block(box(*x, c.box));
        box(*x, c.box)->setCheckState(target ? Qt::Unchecked : Qt::Checked);
      }
      const bool before[3] = {c.option(*scene(0)), c.option(*scene(1)), c.option(*scene(2))};
      box(*w[1], c.box)->setCheckState(target ? Qt::Checked : Qt::Unchecked);
      EXPECT_EQ(c.option(*scene(1)), target);
      const bool reaches = open || c.gate == 2;
      // The bounding box, the plane display and the texts are also shown by boxes of the Cut
      // Plane panel, which the render of B sets and which propagate without a gate: the
      // option reaches every window, the box of this panel only under its own gate.
      const std::string name = c.name;
      const bool cutPanel = name == "Bbox" || name == "ShowCut" || name == "TextOn";
      for (int k : {0, 2}) {
        EXPECT_EQ(c.option(*scene(k)), reaches || cutPanel ? target : before[k])
            << "window " << k;
        if (reaches || !cutPanel) {
          EXPECT_EQ(box(*w[k], c.box)->checkState() == Qt::Checked, reaches ? target : !target)
              << "window " << k;
        }
      }
      // Put B back the way it was, propagating with the same rule.
      box(*w[1], c.box)->setCheckState(target ? Qt::Unchecked : Qt::Checked);
      EXPECT_EQ(c.option(*scene(1)), !target);
    }
    // A bad state: the warning, byte for byte, and no window changed.
    setGates(1, 1);
    const bool was[3] = {c.option(*scene(0)), c.option(*scene(1)), c.option(*scene(2))};
    EXPECT_EQ(captureStdout([&] { call(*w[1], c.slot, 1); }), c.warning);
    for (int k = 0; k < 3; k++) EXPECT_EQ(c.option(*scene(k)), was[k]) << "window " << k;
  }
}

// The palette flag of the Solution panel follows the solution gate, its State Manager twin
// the display gate; without a loaded field the windows have no palette, so the flag is read
// from the boxes the walk set.
TEST_F(ZubMainWindowTest, PaletteFlagBoxesFollowTheirOwnGates)
{
  struct Case {
    Box box;
    int keys, sol;
    bool reaches;
  } cases[] = {
      {&ZubPanelControls::UsePalBox, 0, 1, true},
      {&ZubPanelControls::UsePalBox, 1, 0, false},
      {&ZubPanelControls::UsePalStateBox, 1, 0, true},
      {&ZubPanelControls::UsePalStateBox, 0, 1, false},
  };
  for (const Case& c : cases) {
    setGates(c.keys, c.sol);
    for (auto& x : w) {
      const QSignalBlocker block(box(*x, c.box));
      box(*x, c.box)->setCheckState(Qt::Unchecked);
    }
    box(*w[1], c.box)->setCheckState(Qt::Checked);
    for (int k : {0, 2})
      EXPECT_EQ(box(*w[k], c.box)->checkState() == Qt::Checked, c.reaches)
          << "keys " << c.keys << " sol " << c.sol << " window " << k;
  }
}

// The palette display is propagated directly: the other windows' options change, their boxes
// are left to their own refresh; a bad state changes nothing anywhere.
TEST_F(ZubMainWindowTest, PaletteDisplayIsSetDirectlyInLinkedWindows)
{
  for (Box b : {&ZubPanelControls::PalOnBox, &ZubPanelControls::PalOnStateBox}) {
    for (int open = 0; open < 2; open++) {
      setGates(open, 0);
      for (auto& x : w) x->getWindow()->setRenPalOn(true);
      box(*w[2], b)->setCheckState(Qt::Checked);
      box(*w[2], b)->setCheckState(Qt::Unchecked);
      EXPECT_FALSE(scene(2)->getRen().PalOn);
      EXPECT_EQ(scene(0)->getRen().PalOn, !open);
      EXPECT_EQ(scene(1)->getRen().PalOn, !open);
    }
  }
  setGates(1, 1);
  for (auto& x : w) x->getWindow()->setRenPalOn(true);
  EXPECT_EQ(captureStdout([&] { call(*w[0], "setPalOn", 1); }), kM2);
  for (int k = 0; k < 3; k++) EXPECT_TRUE(scene(k)->getRen().PalOn);
}

// Mode combos choose by row; the title row has its own value. Propagation is direct, under
// propKeys for the display modes and propSol for the solution ones.
TEST_F(ZubMainWindowTest, ModeCombosMapRowsAndPropagateUnderTheirGate)
{
  using Read = int (*)(const ZubMeshViewer&);
  struct Case {
    const char* name;
    const char* slot;
    Read read;
    bool solGate;
    int rows[5];  // expected value per row, -1 past the last row
  } cases[] = {
      {"ShaMod", "setShaMod", [](const ZubMeshViewer& v) { return (int)v.getRen().ShaMod; },
       false, {0, 0, 1, 2, 3}},
      {"RenMod", "setRenMod", [](const ZubMeshViewer& v) { return v.getFaceRendering(); },
       false, {3, 0, 1, 2, 3}},
      {"RenEdgMod", "setRenEdgMod",
       [](const ZubMeshViewer& v) { return v.getEdgeRendering(); }, false, {3, 1, 2, 3, -1}},
      {"SolOn", "setSolOn", [](const ZubMeshViewer& v) { return v.getRen().SolOn; }, true,
       {0, 0, 1, 2, -1}},
      {"IsoOn", "setIsoOn", [](const ZubMeshViewer& v) { return v.getRen().IsoOn; }, true,
       {0, 0, 1, 2, -1}},
  };
  for (const Case& c : cases) {
    for (int row = 0; row < 5 && c.rows[row] >= 0; row++) {
      SCOPED_TRACE(std::string(c.name) + " row " + std::to_string(row));
      // Only the gate of this mode is open: the display modes see propKeys 1 with propSol 0
      // and the other way round, so a walk under the wrong gate shows.
      setGates(c.solGate ? 0 : 1, c.solGate ? 1 : 0);
      call(*w[1], c.slot, row);
      for (int k = 0; k < 3; k++) EXPECT_EQ(c.read(*scene(k)), c.rows[row]) << "window " << k;
    }
    // Gate shut: a different row changes B alone.
    setGates(c.solGate ? 1 : 0, c.solGate ? 0 : 1);
    const int before = c.read(*scene(0));
    call(*w[1], c.slot, 2);
    EXPECT_EQ(c.read(*scene(1)), c.rows[2]) << c.name;
    EXPECT_EQ(c.read(*scene(0)), before) << c.name;
    EXPECT_EQ(c.read(*scene(2)), before) << c.name;
  }
}

// Any edge mode shows the edges; the flag bit of the rendering words is kept.
TEST_F(ZubMainWindowTest, EdgeModeSwitchesEdgesOnAndKeepsTheFlagBit)
{
  setGates(0, 0);
  scene(0)->setRenEdgeOn(false);
  call(*w[0], "setRenEdgMod", 1);
  EXPECT_TRUE(scene(0)->getRen().EdgeOn);
  EXPECT_EQ(scene(0)->getRen().RenEdgMod, 1u * 2 + 1);
  call(*w[0], "setRenMod", 1);
  EXPECT_EQ(scene(0)->getRen().RenMod, 0u * 2 + 1);
}

// Spin boxes propagate by value: the linked windows' same box takes the value and their own
// slot runs with it.
TEST_F(ZubMainWindowTest, TessellationAndOpacityBoxesPropagateTheirValue)
{
  struct Case {
    QZubSpinBox* ZubPanelControls::*box;
    int value;
  } cases[] = {
      {&ZubPanelControls::TessLevelBox, 125},
      {&ZubPanelControls::TessLevelStateBox, 7},
      {&ZubPanelControls::OpacityValueBox, 50},
  };
  for (const Case& c : cases) {
    for (int open = 0; open < 2; open++) {
      setGates(open, 0);
      for (auto& x : w) {
        const QSignalBlocker block(controls(*x).*c.box);
        (controls(*x).*c.box)->setValue(3);
        x->getWindow()->setRenTessel(3);
        x->getWindow()->setRenOpacity(3);
      }
      (controls(*w[0]).*c.box)->setValue(c.value);
      const bool opacity = c.box == &ZubPanelControls::OpacityValueBox;
      for (int k = 0; k < 3; k++) {
        const bool reached = k == 0 || open;
        const ZubRenderOption r = scene(k)->getRen();
        if (opacity)
          EXPECT_FLOAT_EQ(r.Opacity, reached ? 0.5f : 0.03f) << "window " << k;
        else
          EXPECT_EQ(r.TessLevel, reached ? c.value : 3) << "window " << k;
        EXPECT_EQ((controls(*w[k]).*c.box)->value(), reached ? c.value : 3) << "window " << k;
      }
    }
  }
}

// The cut-off edits: a decimal comma reads as a point, a word keeps the value before (0 at
// first), the pair is not ordered; "Update CutOff" applies them to the own window and, under
// propSol, to the linked ones.
TEST_F(ZubMainWindowTest, CutoffEditsParseAndApplyUnderTheSolutionGate)
{
  struct Case {
    const char *below, *above;
    float low, high;  // what the panel's edits give
    float stateLow, stateHigh;  // then the State Manager's, with the two texts swapped
  } cases[] = {{"1,5", "abc", 1.5f, 0.f, 1.5f, 1.5f},
               {"2", "1", 2.f, 1.f, 1.f, 2.f},
               {"-3e2", " 4.25 ", -300.f, 4.25f, 4.25f, -300.f}};
  for (const Case& c : cases) {
    controls(*w[0]).CutoffBelowEdi->setText(c.below);
    controls(*w[0]).CutoffAboveEdi->setText(c.above);
    captureLinkedStdout([&] { call(*w[0], "setCutoffVal"); });
    EXPECT_FLOAT_EQ(cutoff(*w[0])[0], c.low) << c.below;
    EXPECT_FLOAT_EQ(cutoff(*w[0])[1], c.high) << c.above;
    controls(*w[0]).CutoffBelowStateEdi->setText(c.above);
    controls(*w[0]).CutoffAboveStateEdi->setText(c.below);
    captureLinkedStdout([&] { call(*w[0], "setCutoffStateVal"); });
    EXPECT_FLOAT_EQ(cutoff(*w[0])[0], c.stateLow);
    EXPECT_FLOAT_EQ(cutoff(*w[0])[1], c.stateHigh);
  }
  // Parsing alone applies nothing.
  EXPECT_TRUE(std::isinf(scene(0)->getRen().CutoffBelowVal));

  setGates(1, 0);
  controls(*w[1]).CutoffBelowEdi->setText("0,25");
  controls(*w[1]).CutoffAboveEdi->setText("8");
  call(*w[1], "setUpdateCutOff");
  EXPECT_DOUBLE_EQ(scene(1)->getRen().CutoffBelowVal, 0.25);
  EXPECT_DOUBLE_EQ(scene(1)->getRen().CutoffAboveVal, 8.0);
  EXPECT_TRUE(std::isinf(scene(0)->getRen().CutoffBelowVal));
  EXPECT_TRUE(std::isinf(scene(2)->getRen().CutoffAboveVal));

  setGates(0, 1);
  controls(*w[1]).CutoffBelowStateEdi->setText("-1");
  controls(*w[1]).CutoffAboveStateEdi->setText("2,5");
  call(*w[1], "setUpdateStateCutOff");
  for (int k = 0; k < 3; k++) {
    EXPECT_DOUBLE_EQ(scene(k)->getRen().CutoffBelowVal, -1.0) << "window " << k;
    EXPECT_DOUBLE_EQ(scene(k)->getRen().CutoffAboveVal, 2.5) << "window " << k;
  }
  // The linked windows' own pair is not written.
  EXPECT_FLOAT_EQ(cutoff(*w[2])[0], 0.f);
  EXPECT_FLOAT_EQ(cutoff(*w[2])[1], 0.f);
}

// The seven propagation switches: the key keeps 1 or 0, every linked window takes the check
// state itself (0, 2, or what arrived), without the other windows' boxes or slots.
TEST_F(ZubMainWindowTest, PropagationSwitchesAreWrittenIntoEveryLinkedWindow)
{
  using Read = int (*)(const ZubMeshViewer&);
  struct Case {
    const char* slot;
    const char* key;
    Box box;
    Read read;
  } cases[] = {
      {"setPropKeysButton", "Prop Keys Pref", &ZubPanelControls::propKeysBox,
       [](const ZubMeshViewer& v) { return v.getPropKeys(); }},
      {"setPropSolButton", "Prop Sol Pref", &ZubPanelControls::propSolBox,
       [](const ZubMeshViewer& v) { return v.getPropSol(); }},
      {"setPropViewsButton", "Prop Views Pref", &ZubPanelControls::propViewsBox,
       [](const ZubMeshViewer& v) { return v.getPropViews(); }},
      {"setPropClipButton", "Prop Clip Pref", &ZubPanelControls::propClipBox,
       [](const ZubMeshViewer& v) { return v.getPropClip(); }},
      {"setPropPickButton", "Prop Pick Pref", &ZubPanelControls::propPickBox,
       [](const ZubMeshViewer& v) { return v.getPropPick(); }},
      {"setPropCentButton", "Prop Cent Pref", &ZubPanelControls::propCentBox,
       [](const ZubMeshViewer& v) { return v.getPropCent(); }},
      {"setPropBbButton", "Prop Bb Pref", &ZubPanelControls::propBbBox,
       [](const ZubMeshViewer& v) { return v.getPropBb(); }},
  };
  QSettings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Clicked in the middle window, then in the first.
    const struct {
      int from, state, key;
    } steps[] = {{1, Qt::Unchecked, 0}, {0, Qt::Checked, 1}};
    for (const auto& s : steps) {
      const bool shown = box(*w[2], c.box)->isChecked();
      call(*w[s.from], c.slot, s.state);
      for (int k = 0; k < 3; k++) EXPECT_EQ(c.read(*scene(k)), s.state) << "window " << k;
      EXPECT_EQ(settings.value(c.key).toInt(), s.key);
      EXPECT_EQ(box(*w[2], c.box)->isChecked(), shown);
    }
    EXPECT_EQ(captureStdout([&] { call(*w[2], c.slot, 1); }),
              "%Warning: Pref Menu: unknown check box status: 1 \n");
    EXPECT_EQ(settings.value(c.key).toInt(), 1);
    for (int k = 0; k < 3; k++) EXPECT_EQ(c.read(*scene(k)), 1) << "window " << k;
  }
}

// The text size by combo row: the heading gives 24, rows 1 to 9 give 12 + 4 x row, others
// leave the size with a message; the key takes the row in every case.
TEST_F(ZubMainWindowTest, TextSizeRowsGiveTheirPixelSize)
{
  QSettings settings;
  const struct {
    int row, size;
    const char* out;
  } cases[] = {{5, 32, ""}, {0, 24, ""}, {1, 16, ""}, {9, 48, ""},
               {10, 48, "unkwown setting size text \n"}, {3, 24, ""},
               {-1, 24, "unkwown setting size text \n"}};
  for (const auto& c : cases) {
    EXPECT_EQ(captureStdout([&] { call(*w[0], "setSizeText", c.row); }), c.out) << c.row;
    EXPECT_EQ(scene(0)->getTextSize(), c.size) << c.row;
    EXPECT_EQ(settings.value("SizeText Pref").toInt(), c.row);
  }
  // One window only.
  EXPECT_EQ(scene(1)->getTextSize(), scene(2)->getTextSize());
}

// The wheel works for every state but unchecked; the axis keeps its option on a bad state.
// Neither reaches the linked windows.
TEST_F(ZubMainWindowTest, OptionBoxesStoreTheirKeyAndActOnTheirWindow)
{
  QSettings settings;
  call(*w[1], "setScrollButton", Qt::Unchecked);
  EXPECT_FALSE(scene(1)->getScrolling());
  EXPECT_EQ(settings.value("Scroll Pref").toInt(), 0);
  EXPECT_EQ(captureStdout([&] { call(*w[1], "setScrollButton", 1); }),
            "%Warning: Pref Menu: unknown check box status: 1 \n");
  EXPECT_TRUE(scene(1)->getScrolling());
  EXPECT_EQ(settings.value("Scroll Pref").toInt(), 0);

  // With the display gate open, the refresh after the render would hand the Mesh panel's
  // axis box on to the linked windows: shut it to see what the preference slot alone does.
  setGates(0, 0);
  const bool axisOthers = scene(0)->getRen().AxisOn;
  call(*w[1], "setAxisButton", Qt::Checked);
  EXPECT_TRUE(scene(1)->getRen().AxisOn);
  EXPECT_EQ(settings.value("Axis Pref").toInt(), 1);
  call(*w[1], "setAxisButton", 1);
  EXPECT_TRUE(scene(1)->getRen().AxisOn);
  EXPECT_EQ(scene(0)->getRen().AxisOn, axisOthers);
  EXPECT_EQ(scene(2)->getRen().AxisOn, axisOthers);

  // Both Ellipsoids boxes: the key and the option; a bad state prints both warnings.
  call(*w[1], "setellipsMetButton", Qt::Checked);
  EXPECT_TRUE(scene(1)->getRen().EllipsoidsMetrixOn);
  EXPECT_EQ(settings.value("EllipsMet Pref").toInt(), 1);
  EXPECT_EQ(captureStdout([&] { call(*w[1], "setellipsMetButton", 3); }),
            "%Warning: Pref Menu: unknown check box status: 3 \n"
            "%Warning: Menu: unknown check box status: 3 \n");
  EXPECT_TRUE(scene(1)->getRen().EllipsoidsMetrixOn);
}

// The size boxes hand on the stored value through the linked windows' same box; the linked
// windows follow only with the gate of the window used open.
TEST_F(ZubMainWindowTest, SizeBoxesPropagateTheirValueUnderTheDisplayGate)
{
  using Read = float (*)(const ZubMeshViewer&);
  struct Case {
    QZubDoubleSpinBox* ZubPanelControls::*box;
    Read read;
    double value;
  } cases[] = {
      {&ZubPanelControls::WireSizBox, [](const ZubMeshViewer& v) { return v.getRen().WireSiz; },
       0.5},
      {&ZubPanelControls::WireSizStateBox,
       [](const ZubMeshViewer& v) { return v.getRen().WireSiz; }, 1.25},
      {&ZubPanelControls::IsoSizBox, [](const ZubMeshViewer& v) { return v.getRen().IsoSiz; },
       0.35},
      {&ZubPanelControls::IsoSizStateBox,
       [](const ZubMeshViewer& v) { return v.getRen().IsoSiz; }, 1.5},
      {&ZubPanelControls::ShrinkSizBox, [](const ZubMeshViewer& v) { return v.getRen().Shrink; },
       0.65},
  };
  for (const Case& c : cases) {
    for (int open = 0; open < 2; open++) {
      // Only the first window's gate decides.
      setGates(1, 1);
      scene(0)->setPropKeys(open);
      for (auto& x : w) {
        const QSignalBlocker block(controls(*x).*c.box);
        (controls(*x).*c.box)->setValue(0.1);
        x->getWindow()->setWireSiz(0.1f);
        x->getWindow()->setIsoSiz(0.1f);
        x->getWindow()->setRenShrink(0.1f);
      }
      (controls(*w[0]).*c.box)->setValue(c.value);
      for (int k = 0; k < 3; k++) {
        const bool reached = k == 0 || open;
        EXPECT_FLOAT_EQ(c.read(*scene(k)), reached ? (float)c.value : 0.1f)
            << c.value << " window " << k;
        EXPECT_DOUBLE_EQ((controls(*w[k]).*c.box)->value(), reached ? c.value : 0.1)
            << c.value << " window " << k;
      }
    }
  }
}

// Shrink mode by row: rows 1 to 3 give 0 to 2, the heading keeps the mode.
TEST_F(ZubMainWindowTest, ShrinkModeRowsGiveTheirMode)
{
  const struct {
    int row, mode;
  } cases[] = {{3, 2}, {0, 2}, {1, 0}, {2, 1}, {-1, 1}, {4, 1}, {-2, 1}};
  for (const auto& c : cases) {
    call(*w[0], "setShrinkMod", c.row);
    EXPECT_EQ(scene(0)->getRen().ShrinkMod, c.mode) << c.row;
  }
}
