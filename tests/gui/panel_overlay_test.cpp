// The overlay options of three linked main windows A, B and C driven through their controls:
// the switches of the Specific Parameters and Mesh panels, the vector-arrow switches, the
// length modes and factors of the arrows, the plane-centre markers and the isoline count; each
// scene window's switches and values are read back.
#include <QComboBox>
#include <QFile>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <string>

#include "gui/qzubwidgets.h"
#include "linked_windows.h"

using W = ZubMeshViewerWidget;
using Box = QZubCheckBox* ZubPanelControls::*;

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static QZubCheckBox* box(W& x, Box b) { return controls(x).*b; }

  // Loads the same small surface mesh into every window, so each has a palette.
  void loadMeshes()
  {
    const QString mesh = dir.path() + "/tri.mesh";
    QFile f(mesh);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MeshVersionFormatted 2\nDimension 3\nVertices\n3\n0 0 0 0\n1 0 0 0\n0 1 0 0\n"
            "Triangles\n1\n1 2 3 1\nEnd\n");
    f.close();
    captureLinkedStdout([&] {
      for (auto& x : w) x->openMeshFile(mesh);
    });
    for (int k = 0; k < 3; k++) ASSERT_NE(scene(k)->getpal(), nullptr);
  }

  QTemporaryDir dir;
};

namespace {

const char* const kWarnMenu = "%Warning: Menu: unknown check box status: 1 \n";
const char* const kWarnCut = "%Warning: Cut Plane Menu: unknown check box status: 1 \n";

}  // namespace

// The switches that act on their own window only, from their boxes; a state no box delivers
// prints the warning and leaves the switch.
TEST_F(ZubMainWindowTest, PlainSwitchesActOnTheirOwnWindowOnly)
{
  struct Case {
    const char* name;
    Box box;
    const char* slot;
    bool (*option)(const ZubMeshViewer&);
  } cases[] = {
      {"discard", &ZubPanelControls::discardUnpickedBox, "setDiscardUnpicked",
       [](const ZubMeshViewer& v) { return v.getRen().DiscardUnPicked; }},
      {"numbers", &ZubPanelControls::ShowNumberBox, "setShowNumber",
       [](const ZubMeshViewer& v) { return v.getRen().ShowNumberOn; }},
      {"polygon normals", &ZubPanelControls::polygonSmoothNorBox, "setPolygonNormal",
       [](const ZubMeshViewer& v) { return v.getRen().PolygonNormalOn; }},
      {"surface normals", &ZubPanelControls::drawAllNormalsBox, "setDrawAllNormals",
       [](const ZubMeshViewer& v) { return v.getRen().DrawAllNormalsOn; }},
      {"vertex normals", &ZubPanelControls::drawVerNormalsBox, "setDrawVerNormals",
       [](const ZubMeshViewer& v) { return v.getRen().DrawVerNormalsOn; }},
  };
  setGates(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {true, false, true}) {
      const bool others[2] = {c.option(*scene(0)), c.option(*scene(2))};
      captureLinkedStdout(
          [&] { box(*w[1], c.box)->setCheckState(on ? Qt::Checked : Qt::Unchecked); });
      EXPECT_EQ(c.option(*scene(1)), on);
      EXPECT_EQ(c.option(*scene(0)), others[0]);
      EXPECT_EQ(c.option(*scene(2)), others[1]);
    }
    EXPECT_EQ(captureLinkedStdout([&] { call(*w[1], c.slot, 1); }), kWarnMenu);
    EXPECT_TRUE(c.option(*scene(1)));
  }
}

// The vector-arrow boxes tick the same box of every linked window whatever the propagation
// switches. A state no box delivers changes no window.
TEST_F(ZubMainWindowTest, VectorArrowSwitchesReachEveryWindowWithoutAGate)
{
  struct Case {
    const char* name;
    Box box;
    const char* slot;
    bool (*option)(const ZubMeshViewer&);
  } cases[] = {
      {"show", &ZubPanelControls::disVecArrows, "setDisplayVectorArrows",
       [](const ZubMeshViewer& v) { return v.getShowVecArrows(); }},
      {"colour", &ZubPanelControls::colorVecArrows, "setColorVectorArrows",
       [](const ZubMeshViewer& v) { return v.getColorVecArrows(); }},
  };
  setGates(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {true, false}) {
      captureLinkedStdout(
          [&] { box(*w[0], c.box)->setCheckState(on ? Qt::Checked : Qt::Unchecked); });
      for (int k = 0; k < 3; k++) {
        EXPECT_EQ(c.option(*scene(k)), on) << "window " << k;
        EXPECT_EQ(box(*w[k], c.box)->isChecked(), on) << "window " << k;
      }
    }
    captureLinkedStdout([&] { box(*w[0], c.box)->setCheckState(Qt::Checked); });
    EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], c.slot, 1); }), kWarnCut);
    for (int k = 0; k < 3; k++) EXPECT_TRUE(c.option(*scene(k))) << "window " << k;
  }
}

// A length mode maps its row (the heading and the first item both give 0) and reaches the
// linked windows directly under propSol.
TEST_F(ZubMainWindowTest, LengthModesMapRowsAndFollowTheSolutionGate)
{
  using Get = int (*)(const ZubMeshViewer&);
  struct Case {
    const char* name;
    QZubComboBox* ZubPanelControls::*combo;
    Get mode;
    int overlay;  // 0 vector arrows, 1 vertex normals, 2 surface normals
    int rows[4];  // expected mode per row, -1 past the last row
  } cases[] = {
      {"vector arrows", &ZubPanelControls::modeVecArrowsBox,
       [](const ZubMeshViewer& v) { return v.getModeVecArrow(); }, 0, {0, 0, 1, 2}},
      {"vertex normals", &ZubPanelControls::modeVerNormalsBox,
       [](const ZubMeshViewer& v) { return v.getModeVerNorArrow(); }, 1, {0, 0, 1, -1}},
      {"surface normals", &ZubPanelControls::modeAllNormalsBox,
       [](const ZubMeshViewer& v) { return v.getModeAllNorArrow(); }, 2, {0, 0, 1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int sol = 0; sol < 2; sol++) {
      setGates(1, sol);
      for (int row = 3; row >= 0; row--) {
        if (c.rows[row] < 0) continue;
        SCOPED_TRACE(testing::Message() << "propSol " << sol << " row " << row);
        for (int k = 0; k < 3; k++) {
          scene(k)->setModeVecArrow(7);
          scene(k)->setModeVerNorArrow(7);
          scene(k)->setModeAllNorArrow(7);
        }
        QComboBox* combo = controls(*w[1]).*c.combo;
        captureLinkedStdout([&] { emit combo->activated(row); });
        EXPECT_EQ(c.mode(*scene(1)), c.rows[row]);
        for (int k : {0, 2}) EXPECT_EQ(c.mode(*scene(k)), sol ? c.rows[row] : 7) << k;
      }
    }
  }
}

// Slider values stay in their own window.
TEST_F(ZubMainWindowTest, LengthFactorsStayInTheirOwnWindow)
{
  using Get = int (*)(const ZubMeshViewer&);
  struct Case {
    const char* name;
    QSlider* ZubPanelControls::*slider;
    Get size;
  } cases[] = {
      {"vector arrows", &ZubPanelControls::VecArrowsSlider,
       [](const ZubMeshViewer& v) { return v.getVecArrowsSli(); }},
      {"vertex normals", &ZubPanelControls::VerNorArrowsSlider,
       [](const ZubMeshViewer& v) { return v.getVerNorArrowsSli(); }},
      {"surface normals", &ZubPanelControls::AllNorArrowsSlider,
       [](const ZubMeshViewer& v) { return v.getAllNorArrowsSli(); }},
  };
  setGates(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int others[2] = {c.size(*scene(0)), c.size(*scene(1))};
    captureLinkedStdout([&] { (controls(*w[2]).*c.slider)->setValue(17); });
    EXPECT_EQ(c.size(*scene(2)), 17);
    EXPECT_EQ(c.size(*scene(0)), others[0]);
    EXPECT_EQ(c.size(*scene(1)), others[1]);
  }
}

// Each change of "Show Plane Centers" flips the markers of its window and, under propKeys,
// of every linked window; the linked boxes are left alone.
TEST_F(ZubMainWindowTest, PlaneCentreMarkersFlipInEveryWindowReached)
{
  loadMeshes();
  auto shown = [&](int k) { return scene(k)->getPlaneCenterObj()->getVisibility(); };
  for (int k = 0; k < 3; k++) ASSERT_NE(scene(k)->getPlaneCenterObj(), nullptr);
  // Markers shown in A only.
  scene(0)->getPlaneCenterObj()->setVisible(true);
  scene(1)->getPlaneCenterObj()->setVisible(false);
  scene(2)->getPlaneCenterObj()->setVisible(false);
  QZubCheckBox* a = box(*w[0], &ZubPanelControls::centerPlaneBox);
  struct Step {
    int keys;
    Qt::CheckState state;
    bool after[3];
  } steps[] = {
      {1, Qt::Checked, {false, true, true}},
      {1, Qt::Unchecked, {true, false, false}},
      {0, Qt::Checked, {false, false, false}},
  };
  for (const Step& s : steps) {
    setGates(s.keys, 1);
    captureLinkedStdout([&] { a->setCheckState(s.state); });
    for (int k = 0; k < 3; k++) EXPECT_EQ(shown(k), s.after[k]) << "window " << k;
    EXPECT_FALSE(box(*w[1], &ZubPanelControls::centerPlaneBox)->isChecked());
  }
}

// The isoline count: set in this window's palette and, under propKeys, in every linked
// window's palette and box. A window without a mesh has no palette and is left alone.
TEST_F(ZubMainWindowTest, IsolineCountReachesTheLinkedPalettesUnderTheDisplayGate)
{
  // No mesh yet: no palette anywhere, the boxes still follow.
  setGates(1, 1);
  captureLinkedStdout([&] { controls(*w[0]).nbrIsoBox->setValue(5); });
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(scene(k)->getpal(), nullptr);
    EXPECT_EQ(controls(*w[k]).nbrIsoBox->value(), 5) << k;
  }

  loadMeshes();
  for (int keys = 0; keys < 2; keys++) {
    SCOPED_TRACE(keys);
    setGates(keys, 1);
    for (int k = 0; k < 3; k++) scene(k)->getpal()->setNbrIso(9);
    const int n = 12 + keys;
    captureLinkedStdout([&] { controls(*w[0]).nbrIsoBox->setValue(n); });
    EXPECT_EQ(scene(0)->getpal()->getNbrIso(), n);
    for (int k : {1, 2}) {
      EXPECT_EQ(scene(k)->getpal()->getNbrIso(), keys ? n : 9) << k;
      if (keys) {
        EXPECT_EQ(controls(*w[k]).nbrIsoBox->value(), n) << k;
      }
    }
  }
}

TEST_F(ZubMainWindowTest, ShowMetrixOnlyTellsTheConsole)
{
  EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], "setShowMetrix"); }), " setShowMetrix \n");
}
