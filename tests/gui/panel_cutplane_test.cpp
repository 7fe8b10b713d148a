// The cut plane of three linked main windows A, B and C, each showing one hexahedron filling
// [0,2] x [2,4] x [0,1], driven through the controls of the Cut Plane panel and the State
// Manager: the plane, its use, its centre, capping and the display switches are read back
// from every scene window. One case opens a curved sphere in window A instead and looks at its
// cap on screen.
#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegExp>
#include <QSignalBlocker>
#include <QStack>
#include <QTemporaryDir>
#include <QTest>
#include <QVector3D>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "dialog_driver.h"
#include "tests/common/p2_grid_mesh.h"
#include "gui/bottom_bar.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "linked_windows.h"
#include "render/render.h"

using W = ZubMeshViewerWidget;
using Edit = QZubLineEdit* ZubPanelControls::*;
using Box = QZubCheckBox* ZubPanelControls::*;

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  void SetUp() override
  {
    LinkedWindowsTest::SetUp();
    const QString mesh = dir.path() + "/hex.mesh";
    QFile f(mesh);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kHexahedron);
    f.close();
    captureLinkedStdout([&] {
      for (auto& x : w) {
        x->openMeshFile(mesh);
        x->getWindow()->renderNow();
      }
    });
    for (int k = 0; k < 3; k++) ASSERT_NE(scene(k)->getObj(), nullptr);
  }

  static ZubPanelControls& controls(W& x) { return x; }
  static QZubLineEdit* edit(W& x, Edit e) { return controls(x).*e; }
  static QZubCheckBox* box(W& x, Box b) { return controls(x).*b; }
  static const double* planeParam(W& x) { return x.planeParam; }

  // The plane of window k as its scene window holds it.
  std::array<double, 4> plane(int k)
  {
    std::array<double, 4> p;
    scene(k)->getClipPlane(p.data());
    return p;
  }
  QVector3D planeCentre(int k) { return scene(k)->gettrackBall().getPlanCenter(); }
  // Types the four coefficients into the Cut Plane edits (or the State Manager's).
  void type(W& x, const Edit* edits, const char* const text[4])
  {
    for (int i = 0; i < 4; i++) edit(x, edits[i])->setText(text[i]);
  }
  // Puts the plane of window k out of use with a known equation, its panel showing it.
  void setPlane(int k, double a, double b, double c, double d)
  {
    scene(k)->setClipPlane(a, b, c, d);
    scene(k)->setuseCutPlane(false);
    scene(k)->renderNow();
  }
  // Picks vertex n of window k through its bottom bar, as typing the number would.
  void pickVertex(int k, int n)
  {
    captureLinkedStdout([&] {
      ZubBottom* b = w[k]->getBottom();
      b->setPickKind(0);
      b->setEntityNumber(n);
      b->findElemFromNum();
    });
  }
  ZubDrawObject* vertexObject(int k)
  {
    for (const auto& e : scene(k)->getPickArray())
      if (e.second->getTyp() == kDrawVertex) return e.second;
    return nullptr;
  }
  static void click(QAbstractButton* b) { captureLinkedStdout([&] { b->click(); }); }

  // The user's road to a cap in window A: the mesh opened with File > Open Mesh File, its lines
  // and the plane's equation switched off ("l", "u"), Tools > Cut Plane Visualization, Capping
  // ticked, and the plane typed into the panel's edits and applied with Update.
  void capThroughThePanel(const QString& mesh, const char* const plane[4])
  {
    W& x = *w[0];
    x.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
    whenDialogShows([](QWidget* d) { return qobject_cast<QFileDialog*>(d) != nullptr; },
                    [=](QWidget* d) { chooseFilesInDialog(qobject_cast<QFileDialog*>(d), {mesh}); });
    captureLinkedStdout([&] { ASSERT_TRUE(chooseMenuItem(x.getMenuBar(), "&File", "&Open Mesh File")); });
    captureLinkedStdout([&] {
      QTest::keyClick(scene(0), Qt::Key_L);
      QTest::keyClick(scene(0), Qt::Key_U);
    });
    ASSERT_FALSE(scene(0)->getRen().LineOn);
    ASSERT_FALSE(scene(0)->getRen().TextOn);
    captureLinkedStdout([&] { ASSERT_TRUE(chooseMenuItem(x.getMenuBar(), "&Tools", "&Cut Plane Visualization")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit(x, kEdits[0])->isVisible(); }, 20000));
    QZubCheckBox* capping = controls(x).cutBox;
    captureLinkedStdout([&] {
      QTest::mouseClick(capping, Qt::LeftButton, Qt::NoModifier, QPoint(8, capping->height() / 2));
    });
    ASSERT_TRUE(scene(0)->getCapping());
    for (int k = 0; k < 4; k++) {
      QTest::keyClick(edit(x, kEdits[k]), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit(x, kEdits[k]), plane[k]);
    }
    update();
  }
  void update()
  {
    QPushButton* update = controls(*w[0]).updBox;
    captureLinkedStdout([&] { QTest::mouseClick(update, Qt::LeftButton, Qt::NoModifier, update->rect().center()); });
  }
  // Window A's picture, through its screenshot.
  QImage picture(const char* name)
  {
    const QString file = dir.path() + "/" + name;
    bool written = false;
    captureLinkedStdout([&] { written = scene(0)->performScreenShot(file.toUtf8().constData()); });
    EXPECT_TRUE(written);
    return QImage(file);
  }

  static constexpr Edit kEdits[4] = {&ZubPanelControls::aEdi, &ZubPanelControls::bEdi,
                                     &ZubPanelControls::cEdi, &ZubPanelControls::dEdi};
  static constexpr Edit kStateEdits[4] = {&ZubPanelControls::aStateEdi,
                                          &ZubPanelControls::bStateEdi,
                                          &ZubPanelControls::cStateEdi,
                                          &ZubPanelControls::dStateEdi};
  static constexpr Edit kPoints[9] = {
      &ZubPanelControls::defPlaneP1XEdi, &ZubPanelControls::defPlaneP1YEdi,
      &ZubPanelControls::defPlaneP1ZEdi, &ZubPanelControls::defPlaneP2XEdi,
      &ZubPanelControls::defPlaneP2YEdi, &ZubPanelControls::defPlaneP2ZEdi,
      &ZubPanelControls::defPlaneP3XEdi, &ZubPanelControls::defPlaneP3YEdi,
      &ZubPanelControls::defPlaneP3ZEdi};

  // Vertex 9 lies inside, off the element, with a coordinate that has no exact binary form.
  static constexpr const char* kHexahedron =
      "MeshVersionFormatted 2\nDimension 3\nVertices\n9\n"
      "0 2 0 0\n2 2 0 0\n2 4 0 0\n0 4 0 0\n0 2 1 0\n2 2 1 0\n2 4 1 0\n0 4 1 0\n"
      "0.1 2.5 0.25 0\n"
      "Hexahedra\n1\n1 2 3 4 5 6 7 8 1\nEnd\n";

  QTemporaryDir dir;
};

constexpr Edit ZubMainWindowTest::kEdits[4];
constexpr Edit ZubMainWindowTest::kStateEdits[4];
constexpr Edit ZubMainWindowTest::kPoints[9];

namespace {

const char* const kWarnCut = "%Warning: Cut Plane Menu: unknown check box status: 1 \n";

void expectPlane(const std::array<double, 4>& got, const std::array<double, 4>& want,
                 double tol, const char* what)
{
  for (int i = 0; i < 4; i++) EXPECT_NEAR(got[i], want[i], tol) << what << " coefficient " << i;
}

}  // namespace

// Finishing an edit reads all four edits of its panel: commas are decimal points, a text that
// is no number keeps the coefficient in use. The plane is handed over, not applied.
TEST_F(ZubMainWindowTest, CoefficientEditsReadCommasAndKeepTheCoefficientInUse)
{
  struct Case {
    const char* text;
    double a;  // expected a; the plane in use has a = 0.5
  } cases[] = {{"1,5", 1.5}, {"-2.25", -2.25}, {"1,000.5", 0.5}, {"", 0.5},
               {"abc", 0.5}, {"1e-3", 0.001}, {"0", 0}};
  for (const Edit* edits : {kEdits, kStateEdits})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      setPlane(1, 0.5, 0.25, 0, -1);
      const char* const text[4] = {c.text, "0,25", "", "-1"};
      type(*w[1], edits, text);
      emit edit(*w[1], edits[0])->editingFinished();
      EXPECT_EQ(planeParam(*w[1])[0], c.a);
      EXPECT_EQ(planeParam(*w[1])[1], 0.25);
      EXPECT_EQ(planeParam(*w[1])[2], 0);
      EXPECT_EQ(planeParam(*w[1])[3], -1);
      expectPlane(plane(1), {c.a, 0.25, 0, -1}, 1e-7, "B");
      EXPECT_FALSE(scene(1)->getuseCutPlane());
    }
}

// "Update" applies the edits as typed, puts the plane in use, rebuilds the cut surfaces and
// recentres the plane centre on the plane's section of the box; the render that follows shows
// the plane with six significant digits and keeps it so. With propClip the linked windows take
// the plane and recentre it on their own box.
TEST_F(ZubMainWindowTest, UpdateAppliesThePlaneAndTheRenderKeepsSixDigits)
{
  for (int prop = 0; prop < 2; prop++) {
    SCOPED_TRACE(prop);
    // The render after Update shows the plane in use in the State Manager, whose box hands
    // the use on to every linked window whatever propClip says; without propClip their cut
    // is built already, so that turning it on rebuilds nothing and their plane stays theirs.
    for (int k = 0; k < 3; k++) {
      setPlane(k, 0, 0, 1, -0.25);
      scene(k)->setPropClip(prop);
      scene(k)->setCutReady(k != 1 && prop == 0);
    }
    const char* const text[4] = {"0", "1,0", "0", "-2.123456789"};
    type(*w[1], kEdits, text);
    click(controls(*w[1]).updBox);
    EXPECT_TRUE(scene(1)->getuseCutPlane());
    EXPECT_TRUE(scene(1)->getCutReady());
    EXPECT_EQ(edit(*w[1], &ZubPanelControls::dEdi)->text(), "-2.12346");
    EXPECT_EQ(planeParam(*w[1])[3], -2.12346);
    EXPECT_EQ(plane(1)[3], (double)(float)-2.12346);
    // The section y = 2.12346 of the box: its centre.
    const QVector3D c = planeCentre(1);
    EXPECT_NEAR(c.x(), 1, 1e-6);
    EXPECT_NEAR(c.y(), 2.123456789, 1e-5);
    EXPECT_NEAR(c.z(), 0.5, 1e-6);
    for (int k : {0, 2}) {
      SCOPED_TRACE(k);
      EXPECT_TRUE(scene(k)->getuseCutPlane());
      EXPECT_TRUE(scene(k)->getCutReady());
      expectPlane(plane(k), prop ? std::array<double, 4>{0, 1, 0, -2.12346}
                                 : std::array<double, 4>{0, 0, 1, -0.25},
                  1e-6, "linked");
      if (prop) {
        EXPECT_NEAR(planeCentre(k).y(), 2.12346, 1e-5);
      }
    }
  }
}

// "Update Cut" of the State Manager reads its own four edits.
TEST_F(ZubMainWindowTest, UpdateCutAppliesTheStateManagerEdits)
{
  for (int k = 0; k < 3; k++) scene(k)->setPropClip(0);
  setPlane(0, 1, 0, 0, -1);
  const char* const text[4] = {"0", "0", "2", "-1"};
  type(*w[0], kStateEdits, text);
  click(controls(*w[0]).updClipStateBox);
  EXPECT_TRUE(scene(0)->getuseCutPlane());
  expectPlane(plane(0), {0, 0, 2, -1}, 0, "A");
  EXPECT_EQ(edit(*w[0], &ZubPanelControls::cEdi)->text(), "2");
  EXPECT_NEAR(planeCentre(0).z(), 0.5, 1e-6);
  EXPECT_NEAR(planeCentre(0).x(), 1, 1e-6);
}

// The preset items pass through the centre of the box; the blank item keeps the plane and
// takes it out of use.
TEST_F(ZubMainWindowTest, PresetPlanesPassThroughTheCentreOfTheBox)
{
  for (int k = 0; k < 3; k++) scene(k)->setPropClip(0);
  struct Case {
    int index;
    const char* edits[4];
    QVector3D centre;
  } cases[] = {{1, {"1", "0", "0", "-1"}, {1, 3, 0.5}},
               {2, {"0", "1", "0", "-3"}, {1, 3, 0.5}},
               {3, {"0", "0", "1", "-0.5"}, {1, 3, 0.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    setPlane(2, 0.3, 0.3, 0.3, 7);
    scene(2)->setCutReady(false);
    captureLinkedStdout([&] { emit controls(*w[2]).xyzBox->activated(c.index); });
    for (int i = 0; i < 4; i++) EXPECT_EQ(edit(*w[2], kEdits[i])->text(), c.edits[i]) << i;
    EXPECT_TRUE(scene(2)->getuseCutPlane());
    EXPECT_TRUE(scene(2)->getCutReady());
    for (int i = 0; i < 4; i++) EXPECT_EQ(plane(2)[i], std::stod(c.edits[i])) << i;
    EXPECT_NEAR((planeCentre(2) - c.centre).length(), 0, 1e-6);
    // The blank item: the plane stays, out of use.
    captureLinkedStdout([&] { emit controls(*w[2]).xyzBox->activated(0); });
    EXPECT_FALSE(scene(2)->getuseCutPlane());
    for (int i = 0; i < 4; i++) EXPECT_EQ(edit(*w[2], kEdits[i])->text(), c.edits[i]) << i;
  }
}

// Reset shows the plane in use, takes it out of use and puts the preset combo on its blank.
TEST_F(ZubMainWindowTest, ResetTakesThePlaneOutOfUse)
{
  captureLinkedStdout([&] { emit controls(*w[0]).xyzBox->activated(2); });
  ASSERT_TRUE(scene(0)->getuseCutPlane());
  controls(*w[0]).xyzBox->setCurrentIndex(2);
  edit(*w[0], &ZubPanelControls::aEdi)->setText("5");
  click(controls(*w[0]).resBox);
  EXPECT_FALSE(scene(0)->getuseCutPlane());
  EXPECT_EQ(controls(*w[0]).xyzBox->currentIndex(), 0);
  expectPlane(plane(0), {0, 1, 0, -3}, 0, "A");
  EXPECT_EQ(edit(*w[0], &ZubPanelControls::aEdi)->text(), "0");
}

// Every change of "Inverse Plane" inverts the plane once. In use, the inverted plane is
// applied; out of use only the edits change, and "Update" applies them before any render.
TEST_F(ZubMainWindowTest, InversePlaneTurnsThePlaneOverOnEveryChange)
{
  for (int k = 0; k < 3; k++) scene(k)->setPropClip(0);
  QZubCheckBox* inv = box(*w[1], &ZubPanelControls::invBox);
  setPlane(1, 0, 0.5, 0, -1.5);
  scene(1)->setuseCutPlane(true);
  captureLinkedStdout([&] { inv->setCheckState(Qt::Checked); });
  expectPlane(plane(1), {0, -0.5, 0, 1.5}, 0, "inverted once");
  EXPECT_EQ(edit(*w[1], &ZubPanelControls::bEdi)->text(), "-0.5");
  captureLinkedStdout([&] { inv->setCheckState(Qt::Unchecked); });
  expectPlane(plane(1), {0, 0.5, 0, -1.5}, 0, "inverted twice");

  setPlane(1, 0, 0.5, 0, -1.5);
  captureLinkedStdout([&] { inv->setCheckState(Qt::Checked); });
  EXPECT_FALSE(scene(1)->getuseCutPlane());
  expectPlane(plane(1), {0, 0.5, 0, -1.5}, 0, "out of use");
  EXPECT_EQ(edit(*w[1], &ZubPanelControls::dEdi)->text(), "1.5");
  click(controls(*w[1]).updBox);
  expectPlane(plane(1), {0, -0.5, 0, 1.5}, 0, "updated");
  EXPECT_TRUE(scene(1)->getuseCutPlane());

  // A state no box delivers: the warning, the edits unchanged, the plane applied again.
  edit(*w[1], &ZubPanelControls::aEdi)->setText("0,25");
  EXPECT_EQ(captureLinkedStdout([&] { call(*w[1], "setInversePlane", 1); }), kWarnCut);
  expectPlane(plane(1), {0.25, -0.5, 0, 1.5}, 0, "bad state");
}

// The display switches reach every linked window whatever propKeys holds: the same box is
// ticked there and the option follows. A state no box delivers changes no window.
TEST_F(ZubMainWindowTest, DisplaySwitchesReachEveryLinkedWindowWithoutAGate)
{
  struct Case {
    const char* name;
    Box box;
    const char* slot;
    bool (*option)(const ZubMeshViewer&);
  } cases[] = {
      {"Display Box", &ZubPanelControls::disbBox, "setDisplayBox",
       [](const ZubMeshViewer& v) { return v.getShowBbox(); }},
      {"Display Plane", &ZubPanelControls::dispBox, "setDisplayPlane",
       [](const ZubMeshViewer& v) { return v.getRen().CutOn; }},
      {"Display Text", &ZubPanelControls::distBox, "setDisplayText",
       [](const ZubMeshViewer& v) { return v.getRen().TextOn; }},
  };
  setGates(0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool on : {true, false, true}) {
      captureLinkedStdout(
          [&] { box(*w[1], c.box)->setCheckState(on ? Qt::Checked : Qt::Unchecked); });
      for (int k = 0; k < 3; k++) {
        EXPECT_EQ(c.option(*scene(k)), on) << "window " << k;
        EXPECT_EQ(box(*w[k], c.box)->checkState(), on ? Qt::Checked : Qt::Unchecked) << k;
      }
    }
    EXPECT_EQ(captureLinkedStdout([&] { call(*w[1], c.slot, 1); }), kWarnCut);
    for (int k = 0; k < 3; k++) EXPECT_TRUE(c.option(*scene(k))) << "window " << k;
  }
}

// Capping from either panel changes every window whatever the propagation switches; each
// window applies its own edits. With propClip set each apply also hands its plane on, so the
// window used last (C) leaves its plane, which by then is B's, in all three.
TEST_F(ZubMainWindowTest, CappingChangesEveryWindowAndEachAppliesItsOwnPlane)
{
  for (int prop = 0; prop < 2; prop++)
    for (Box b : {&ZubPanelControls::CappingStateBox, &ZubPanelControls::cutBox}) {
      SCOPED_TRACE(testing::Message() << "propClip " << prop);
      for (int k = 0; k < 3; k++) {
        scene(k)->setPropClip(prop);
        scene(k)->setCapping(false);
        setPlane(k, 0, 0, 1, -0.25 * (k + 1));
        // B's render shows its plane in use in the State Manager, whose box hands the use on
        // to A and C before their own turn; a first build there would move their plane
        // through their plane centre, so their cut counts as built already.
        scene(k)->setCutReady(k != 1);
      }
      const bool on = !box(*w[1], b)->isChecked();
      click(box(*w[1], b));
      for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(scene(k)->getCapping(), on);
        EXPECT_TRUE(scene(k)->getuseCutPlane());
        EXPECT_TRUE(scene(k)->getCutReady());
        EXPECT_EQ(box(*w[k], &ZubPanelControls::cutBox)->isChecked(), on);
        expectPlane(plane(k), {0, 0, 1, prop ? -0.5 : -0.25 * (k + 1)}, 0, "plane");
      }
      if (on) click(box(*w[1], b));
    }
}

// "Center to Picked" moves the plane, its normal kept, through the picked vertex; the plane
// centre stays there and, with propClip, the linked windows take plane and centre. A pick the
// mesh does not hold is refused and the plane stays.
TEST_F(ZubMainWindowTest, CenterToPickedMovesThePlaneThroughThePick)
{
  // Every window has built its cut once (a first build places the plane through the window's
  // own plane centre before the propagated centre arrives).
  for (int k = 0; k < 3; k++) {
    scene(k)->setPropClip(0);
    click(controls(*w[k]).updBox);
  }
  for (int k = 0; k < 3; k++) {
    scene(k)->setPropClip(1);
    setPlane(k, 0, 0, 1, -0.75);
  }
  // Nothing picked: nothing happens.
  click(controls(*w[0]).centpBox);
  EXPECT_FALSE(scene(0)->getuseCutPlane());

  pickVertex(0, 9);  // (0.1, 2.5, 0.25), its point stored by the pick
  click(controls(*w[0]).centpBox);
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(scene(k)->getuseCutPlane());
    expectPlane(plane(k), {0, 0, 1, -0.25}, 0, "plane");
    EXPECT_NEAR((planeCentre(k) - QVector3D(0.1f, 2.5f, 0.25f)).length(), 0, 1e-6);
  }

  // Without a stored point the mean of the entity's vertices is taken, here vertex 6.
  ZubDrawObject* v = vertexObject(0);
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(scene(0)->getPickedStack().top(), v);
  v->hasPickedCrd = false;
  scene(0)->setPickId(6);
  click(controls(*w[0]).centpBox);
  expectPlane(plane(0), {0, 0, 1, -1}, 0, "vertex 6");
  EXPECT_NEAR((planeCentre(0) - QVector3D(2, 2, 1)).length(), 0, 1e-6);

  // A picked number beyond the vertices gives no point: refused, nothing moves anywhere.
  v->hasPickedCrd = false;
  scene(0)->setPickId(10);
  EXPECT_EQ(captureLinkedStdout([&] { controls(*w[0]).centpBox->click(); }),
            "  %% WARNING: the picked entity is not in the mesh, the plane is not moved \n");
  for (int k = 0; k < 3; k++) {
    expectPlane(plane(k), {0, 0, 1, -1}, 0, "refused");
    EXPECT_NEAR((planeCentre(k) - QVector3D(2, 2, 1)).length(), 0, 1e-6) << k;
  }
}

// The plane through three points: the normal of P1 -> P2 -> P3 by the right-hand rule, made
// of unit length, applied in this window only. Points that span no plane are refused.
TEST_F(ZubMainWindowTest, PlaneFromThreePoints)
{
  struct Case {
    const char* p[9];
    bool applied;
    std::array<double, 4> plane;  // as shown after the render: six significant digits
  } cases[] = {
      {{"0", "0", "0", "1", "0", "0", "0", "1", "0"}, true, {0, 0, 1, 0}},
      {{"0", "0", "0", "0", "1", "0", "1", "0", "0"}, true, {0, 0, -1, 0}},
      {{"1", "1", "1", "2", "1", "1", "1", "2", "1"}, true, {0, 0, 1, -1}},
      {{"0", "0", "0", "2", "0", "0", "0", "3", "0"}, true, {0, 0, 1, 0}},
      // u = (3, 4, 0), v = (0, 0, 5): n = (20, -15, 0) / 25, d = -(0.8 - 1.2).
      {{"1", "2", "3", "4", "6", "3", "1", "2", "8"}, true, {0.8, -0.6, 0, 0.4}},
      // u = (1, 0, 0), v = (0, 1, 1): n = (0, -1, 1) / sqrt 2.
      {{"0", "0", "0", "1", "0", "0", "0", "1", "1"}, true, {0, -0.707107, 0.707107, 0}},
      // Collinear, coincident, and a cross product of length 1e-11.
      {{"0", "0", "0", "1", "1", "1", "2", "2", "2"}, false, {}},
      {{"1", "2", "3", "1", "2", "3", "0", "5", "1"}, false, {}},
      {{"0", "0", "0", "1", "0", "0", "0", "1e-11", "0"}, false, {}},
  };
  for (int k = 0; k < 3; k++) scene(k)->setPropClip(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p[0] << " " << c.p[1] << " " << c.p[2] << " / "
                                    << c.p[3] << " " << c.p[4] << " " << c.p[5] << " / "
                                    << c.p[6] << " " << c.p[7] << " " << c.p[8]);
    for (int k = 0; k < 3; k++) setPlane(k, 1, 0, 0, -1);
    scene(1)->setCutReady(false);
    for (int i = 0; i < 9; i++) edit(*w[1], kPoints[i])->setText(c.p[i]);
    const std::string out =
        captureLinkedStdout([&] { controls(*w[1]).defPlaneGenerateBox->click(); });
    if (c.applied) {
      EXPECT_EQ(out, "");
      expectPlane(plane(1), c.plane, 1e-7, "B");
      EXPECT_TRUE(scene(1)->getuseCutPlane());
      EXPECT_TRUE(scene(1)->getCutReady());
    } else {
      const std::string line =
          "Def plane from 3 pts: the three points (P1, P2, P3) define no plane: the plane is left as it is";
      EXPECT_EQ(out, "  " + line + "\n");
      EXPECT_TRUE(w[1]->getTerm()->toPlainText().endsWith(QString::fromStdString(line)));
      expectPlane(plane(1), {1, 0, 0, -1}, 0, "B");
      EXPECT_FALSE(scene(1)->getuseCutPlane());
    }
    // The plane stays B's own; the render after it shows B's plane in use in the State
    // Manager, whose box hands the use (not the plane) on to every linked window.
    for (int k : {0, 2}) {
      expectPlane(plane(k), {1, 0, 0, -1}, 0, "linked");
      EXPECT_EQ(scene(k)->getuseCutPlane(), c.applied);
    }
  }
}

// An empty coordinate is reported, and named as every refused field is, and changes nothing. A decimal comma is no number until
// Return in any of the nine edits turns the commas of all nine into points: refused, with the
// plane left as it is.
TEST_F(ZubMainWindowTest, PlaneFromThreePointsReadsItsEditsAsTyped)
{
  const char* const p[9] = {"0", "0", "1,5", "1", "0", "1,5", "0", "1", "1,5"};
  for (int empty = 0; empty < 9; empty++) {
    setPlane(0, 1, 0, 0, -1);
    for (int i = 0; i < 9; i++) edit(*w[0], kPoints[i])->setText(i == empty ? "" : p[i]);
    static const char* const names[9] = {"P1 X", "P1 Y", "P1 Z", "P2 X", "P2 Y", "P2 Z", "P3 X", "P3 Y", "P3 Z"};
    const std::string named = std::string(names[empty]) + ": an empty field is not a number: the plane is left as it is";
    EXPECT_EQ(captureLinkedStdout([&] { controls(*w[0]).defPlaneGenerateBox->click(); }),
              "  %% WARNING: one field (P1 or P2 or P3) is empty \n  " + named + "\n")
        << empty;
    EXPECT_TRUE(w[0]->getTerm()->toPlainText().endsWith(QString::fromStdString(named)));
    expectPlane(plane(0), {1, 0, 0, -1}, 0, "empty");
    EXPECT_FALSE(scene(0)->getuseCutPlane());
  }
  for (int i = 0; i < 9; i++) edit(*w[0], kPoints[i])->setText(p[i]);
  EXPECT_EQ(captureLinkedStdout([&] { controls(*w[0]).defPlaneGenerateBox->click(); }),
            "  P1 Z: 1,5 is not a number: the plane is left as it is\n");
  expectPlane(plane(0), {1, 0, 0, -1}, 0, "commas refused");
  EXPECT_FALSE(scene(0)->getuseCutPlane());
  // The plane the points give once the commas are points, from one of the same normal in use.
  for (int i = 0; i < 9; i++) edit(*w[0], kPoints[i])->setText(QString(p[i]).replace("1,5", "0"));
  click(controls(*w[0]).defPlaneGenerateBox);
  expectPlane(plane(0), {0, 0, 1, 0}, 0, "z = 0");
  for (int i = 0; i < 9; i++) edit(*w[0], kPoints[i])->setText(p[i]);
  emit edit(*w[0], kPoints[4])->returnPressed();
  for (int i = 0; i < 9; i++)
    EXPECT_EQ(edit(*w[0], kPoints[i])->text(), QString(p[i]).replace(",", ".")) << i;
  click(controls(*w[0]).defPlaneGenerateBox);
  expectPlane(plane(0), {0, 0, 1, -1.5}, 0, "after Return");
}

// The fill buttons take the picked vertex: its number in the row's label, its coordinates in
// the shortest form that reads back as them (0.1, not 0.10000000000000001). Anything but a
// recorded vertex on top of the picks fills nothing.
TEST_F(ZubMainWindowTest, FillButtonsTakeThePickedVertex)
{
  QPushButton* fill[3] = {controls(*w[1]).defPlaneP1FillBox, controls(*w[1]).defPlaneP2FillBox,
                          controls(*w[1]).defPlaneP3FillBox};
  QLabel* label[3] = {controls(*w[1]).defPlaneP1Label, controls(*w[1]).defPlaneP2Label,
                      controls(*w[1]).defPlaneP3Label};
  const QString initial[3] = {"P1: X Y Z", "P2: X Y Z", "P3: X Y Z"};
  auto unchanged = [&](const char* what) {
    for (int r = 0; r < 3; r++) {
      EXPECT_EQ(label[r]->text(), initial[r]) << what;
      for (int i = 0; i < 3; i++) EXPECT_EQ(edit(*w[1], kPoints[3 * r + i])->text(), "") << what;
    }
  };
  for (int r = 0; r < 3; r++) click(fill[r]);
  unchanged("nothing picked");

  pickVertex(1, 9);
  ZubDrawObject* v = vertexObject(1);
  ASSERT_NE(v, nullptr);
  // A vertex object with no vertex recorded, then another kind of object, on top.
  v->setidPicked(-1);
  for (int r = 0; r < 3; r++) click(fill[r]);
  unchanged("no vertex recorded");
  v->setidPicked(8);
  ZubDrawObject* other = nullptr;
  for (const auto& kind : scene(1)->getLstObj())
    for (ZubDrawObject* o : kind)
      if (o && o->getTyp() != kDrawVertex) other = o;
  ASSERT_NE(other, nullptr);
  scene(1)->getPickedStack().push(other);
  for (int r = 0; r < 3; r++) click(fill[r]);
  unchanged("an element on top");
  scene(1)->getPickedStack().pop();

  click(fill[1]);
  EXPECT_EQ(label[1]->text(), "9");
  EXPECT_EQ(edit(*w[1], kPoints[3])->text(), "0.1");
  EXPECT_EQ(edit(*w[1], kPoints[4])->text(), "2.5");
  EXPECT_EQ(edit(*w[1], kPoints[5])->text(), "0.25");
  EXPECT_EQ(label[0]->text(), initial[0]);
  EXPECT_EQ(edit(*w[1], kPoints[0])->text(), "");
}

// The road of a user who meets a cracked cap without typing a number. Gmsh's sphere of P2
// tetrahedra, whose seam holds a layer of vertices on y = 0, squeezed along +y so that its box's
// middle lies 2.23515e-8 above that layer (as Gmsh's rounding left the box of a user's sphere),
// is opened with File > Open Mesh File in window A; its lines and the plane's equation are
// switched off ("l", "u"); in Tools > Cut Plane Visualization Capping is ticked, the plane
// y = 0 typed and applied with Update, and the picture taken. Then the preset "y = -d" puts
// a = 0, b = 1 and the box's middle into the edits, and Update applies it: the cap is drawn as
// that of y = 0, the same picture pixel for pixel, with no crack through which the sphere's
// dark inside shows.
TEST_F(ZubMainWindowTest, CappingThroughTheBoxMiddleAHairOffALayerLeavesNoCrack)
{
  QFile in(QString(ZUB_TEST_DATA) + "/viewer/sphere_p2.mesh");
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QStringList lines = QString(in.readAll()).split('\n');
  const int first = lines.indexOf(QRegExp(" *Vertices *")) + 2;
  ASSERT_GT(first, 1);
  const int n = lines[first - 1].trimmed().toInt();
  double lo = 0, hi = 0;
  for (int k = first; k < first + n; k++) {
    const double y = lines[k].simplified().split(' ')[1].toDouble();
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  const double squeeze = (-lo + 2 * 2.23515e-8) / hi;
  for (int k = first; k < first + n; k++) {
    QStringList v = lines[k].simplified().split(' ');
    if (v[1].toDouble() > 0) v[1] = QString::number(v[1].toDouble() * squeeze, 'g', 17);
    lines[k] = v.join(' ');
  }
  const QString mesh = dir.path() + "/sphere.mesh";
  QFile out(mesh);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(lines.join('\n').toUtf8());
  out.close();

  const char* const layer[4] = {"0", "1", "0", "0"};
  ASSERT_NO_FATAL_FAILURE(capThroughThePanel(mesh, layer));
  W& x = *w[0];
  const double* box = scene(0)->getbbox();
  ASSERT_NEAR(0.5 * (box[2] + box[3]), 2.23515e-8, 1e-14);
  ASSERT_EQ(plane(0), (std::array<double, 4>{0, 1, 0, 0}));
  const QImage onLayer = picture("layer.png");

  QZubComboBox* preset = controls(x).xyzBox;
  preset->setFocus();
  captureLinkedStdout([&] {
    QTest::keyClick(preset, Qt::Key_Down);
    QTest::keyClick(preset, Qt::Key_Down);
  });
  ASSERT_EQ(preset->currentText(), "y = -d");
  EXPECT_EQ(edit(x, kEdits[3])->text(), "-2.23515e-08");
  update();
  EXPECT_EQ(plane(0), (std::array<double, 4>{0, 1, 0, (double)(float)-2.23515e-8}));
  const QImage nearLayer = picture("near.png");
  ASSERT_FALSE(onLayer.isNull());
  ASSERT_EQ(nearLayer.size(), onLayer.size());
  int differing = 0;
  for (int py = 0; py < onLayer.height(); py++)
    for (int px = 0; px < onLayer.width(); px++) differing += onLayer.pixel(px, py) != nearLayer.pixel(px, py);
  EXPECT_EQ(differing, 0);
}

// The road of a user who meets the cracked cap of a curved wall. Half a hollow cylinder,
// 0.5 <= r <= 1, 0 <= theta <= pi, -1 <= z <= 1, of 2 x 2 x 2 cells of P2 tetrahedra with every
// node on the cylinder (the arcs along theta curved, and a layer of vertices on z = 0), is
// opened in window A and capped through the Cut Plane panel by a = 0, b = 0, c = 1, d = -0.001,
// a millimetre above the layer: the elements along the arcs cut that plane in thin strips that
// bend by more than their width. The picture holds the white background and the grey cap, and
// nothing darker: no face of the cap turned over (drawn as its back, dark) beside the walls;
// and it is the picture of the cap of the layer itself, which has no such strip, but for the
// pixels along the outline.
TEST_F(ZubMainWindowTest, CappingAHairAboveALayerAlongCurvedWallsTurnsNoFaceOver)
{
  const QString mesh = dir.path() + "/cylinder.mesh";
  QFile out(mesh);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(p2GridMesh(2, [](int, std::array<double, 3> p) {
              const double r = 0.5 + 0.5 * p[0], t = M_PI * p[1];
              return std::array<double, 3>{r * std::cos(t), r * std::sin(t), 2 * p[2] - 1};
            }).c_str());
  out.close();
  const char* const above[4] = {"0", "0", "1", "-0.001"};
  ASSERT_NO_FATAL_FAILURE(capThroughThePanel(mesh, above));
  ASSERT_EQ(plane(0), (std::array<double, 4>{0, 0, 1, (double)(float)-0.001}));
  const QImage near = picture("near.png");
  const char* const onLayer[4] = {"0", "0", "1", "0"};
  for (int k = 0; k < 4; k++) {
    QTest::keyClick(edit(*w[0], kEdits[k]), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit(*w[0], kEdits[k]), onLayer[k]);
  }
  update();
  ASSERT_EQ(plane(0), (std::array<double, 4>{0, 0, 1, 0}));
  const QImage layer = picture("layer.png");
  ASSERT_FALSE(layer.isNull());
  ASSERT_EQ(near.size(), layer.size());
  // The plane a millimetre up moves the cap's outline by a fraction of a pixel: the two pictures
  // may differ next to the layer's outline only (within two pixels of a pixel on its other side).
  const QColor background = layer.pixelColor(0, 0);
  auto differ = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) > 16 || std::abs(a.green() - b.green()) > 16 ||
           std::abs(a.blue() - b.blue()) > 16;
  };
  auto nearOutline = [&](int px, int py) {
    bool cap = false, empty = false;
    for (int y = std::max(0, py - 2); y <= std::min(layer.height() - 1, py + 2); y++)
      for (int x = std::max(0, px - 2); x <= std::min(layer.width() - 1, px + 2); x++)
        (differ(layer.pixelColor(x, y), background) ? cap : empty) = true;
    return cap && empty;
  };
  int dark = 0, differing = 0, capPixels = 0;
  for (int py = 0; py < near.height(); py++)
    for (int px = 0; px < near.width(); px++) {
      const QColor a = near.pixelColor(px, py);
      dark += std::max({a.red(), a.green(), a.blue()}) < 100;
      capPixels += differ(a, background);
      differing += differ(a, layer.pixelColor(px, py)) && !nearOutline(px, py);
    }
  EXPECT_GT(capPixels, 10000);
  EXPECT_EQ(dark, 0);
  EXPECT_EQ(differing, 0);
}
