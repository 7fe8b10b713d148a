// The Modify View panel driven through its controls in three linked main windows A, B and C;
// the view is read back from each scene window. Every propagation switch is shut: the panel's
// rotations, translations and field of view reach the linked windows whatever they say.
//
// A slot that renders refreshes the panels of the windows it renders: their boxes and edits
// then show the scene, not what the slot or the test wrote.
#include <gtest/gtest.h>

#include <QQuaternion>
#include <QVector3D>
#include <array>
#include <cmath>
#include <string>

#include "gui/qzubwidgets.h"
#include "gui/range_slider.h"
#include "linked_windows.h"

using W = ZubMeshViewerWidget;

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  void SetUp() override
  {
    LinkedWindowsTest::SetUp();
    setGates(0, 0);
    for (auto& x : w) x->getWindow()->setPropViews(0);
  }
  static ZubPanelControls& controls(W& x) { return x; }
  static const Quaternion& viewQuat(W& x) { return x.viewQuat; }
  static const double* transVal(W& x) { return x.transVal; }

  QQuaternion rotation(int k) { return scene(k)->gettrackBall().getRotation(); }
  QVector3D translation(int k) { return scene(k)->gettrackBall().getTranslation(); }
  void setRotationEverywhere(const QQuaternion& q)
  {
    for (int k = 0; k < 3; k++) scene(k)->settrackBallRotation(q);
  }
  static void type(QZubLineEdit* edit, const char* text)
  {
    edit->setText(text);
    ASSERT_TRUE(QMetaObject::invokeMethod(edit, "editingFinished"));
  }
  static void setAngles(W& x, double pitch, double yaw, double roll)
  {
    controls(x).Ang1Edi->setValue(pitch);
    controls(x).Ang2Edi->setValue(yaw);
    controls(x).Ang3Edi->setValue(roll);
  }
};

namespace {

::testing::AssertionResult near(const QQuaternion& q, double w, double x, double y, double z,
                                double tol)
{
  const double d[4] = {q.scalar() - w, q.x() - x, q.y() - y, q.z() - z};
  for (double e : d)
    if (!(std::fabs(e) <= tol))
      return ::testing::AssertionFailure()
             << "(" << q.scalar() << ", " << q.x() << ", " << q.y() << ", " << q.z()
             << ") instead of (" << w << ", " << x << ", " << y << ", " << z << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace

// Each button puts its rotation into every window. The render that follows refreshes the
// panels of each window from its trackball: the quaternion held in double is the trackball's
// single-precision rotation, and the angle boxes show the angles of that rotation, worked out
// by hand from the roll, pitch and yaw formulas. At pitch +-90 (x + and x -) both atan2 calls
// see (0, 0): yaw and roll show 0, not the button's own 90 and -90. Yaw and roll are compared
// modulo 360, as the sign of a zero decides between 180 and -180.
TEST_F(ZubMainWindowTest, AxisViewButtonsSetTheirRotationInEveryWindow)
{
  const double h = std::sqrt(0.5);
  const struct {
    const char* name;
    QZubPushButton* ZubPanelControls::*button;
    double pitch, yaw, roll;
    double q[4];
  } cases[] = {
      {"x +", &ZubPanelControls::viewx1, 90, 0, 0, {0.5, -0.5, 0.5, 0.5}},
      {"x -", &ZubPanelControls::viewx2, -90, 0, 0, {0.5, -0.5, -0.5, -0.5}},
      {"y +", &ZubPanelControls::viewy1, 0, 0, -90, {h, -h, 0, 0}},
      {"y -", &ZubPanelControls::viewy2, 0, 180, 90, {0, 0, -h, -h}},
      {"z +", &ZubPanelControls::viewz1, 0, 180, 180, {0, 0, -1, 0}},
      {"z -", &ZubPanelControls::viewz2, 0, 0, 0, {1, 0, 0, 0}},
  };
  const auto sameAngle = [](double a, double b) {
    const double d = std::remainder(a - b, 360.0);
    return std::fabs(d) <= 0.01;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setRotationEverywhere(QQuaternion(0.1f, 0.2f, 0.3f, 0.4f));
    setAngles(*w[0], 1, 2, 3);
    (controls(*w[1]).*c.button)->click();
    for (int k = 0; k < 3; k++) {
      SCOPED_TRACE(k);
      const QQuaternion r = rotation(k);
      EXPECT_TRUE(near(r, c.q[0], c.q[1], c.q[2], c.q[3], 1e-7));
      const Quaternion& v = viewQuat(*w[k]);
      EXPECT_EQ(v.w, (double)r.scalar());
      EXPECT_EQ(v.x, (double)r.x());
      EXPECT_EQ(v.y, (double)r.y());
      EXPECT_EQ(v.z, (double)r.z());
      const double pitch = controls(*w[k]).Ang1Edi->value();
      const double yaw = controls(*w[k]).Ang2Edi->value();
      const double roll = controls(*w[k]).Ang3Edi->value();
      EXPECT_NEAR(pitch, c.pitch, 0.01);
      EXPECT_TRUE(sameAngle(yaw, c.yaw)) << yaw;
      EXPECT_TRUE(sameAngle(roll, c.roll)) << roll;
    }
  }
// "Set View x +" looks along +x: the rotation takes +x to the camera's -z (into the screen)
  // and +z to the screen's up, y.
  (controls(*w[2]).viewx1)->click();
  const QVector3D intoScreen = rotation(2).rotatedVector(QVector3D(1, 0, 0));
  const QVector3D up = rotation(2).rotatedVector(QVector3D(0, 0, 1));
  EXPECT_NEAR(intoScreen.z(), -1, 1e-6);
  EXPECT_NEAR(up.y(), 1, 1e-6);
}

// "Update from angles" composes the rotations about x (roll), y (pitch) and z (yaw), roll
// first; checked against Qt's own quaternions about the axes.
TEST_F(ZubMainWindowTest, UpdateFromAnglesComposesRollPitchYaw)
{
  const struct {
    double pitch, yaw, roll;
  } cases[] = {{90, 0, 0}, {30, 45, 60}, {12.34, -56.78, 170.5}, {-89.99, 359.99, -360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pitch) + " " + std::to_string(c.yaw) + " " +
                 std::to_string(c.roll));
    setRotationEverywhere(QQuaternion());
    setAngles(*w[2], c.pitch, c.yaw, c.roll);
    // Setting the boxes moves nothing.
    EXPECT_TRUE(near(rotation(2), 1, 0, 0, 0, 0));
    controls(*w[2]).updAnglesViewBox->click();
    const QQuaternion expected = QQuaternion::fromAxisAndAngle(0, 0, 1, (float)c.yaw) *
                                 QQuaternion::fromAxisAndAngle(0, 1, 0, (float)c.pitch) *
                                 QQuaternion::fromAxisAndAngle(1, 0, 0, (float)c.roll);
    for (int k = 0; k < 3; k++)
      EXPECT_TRUE(near(rotation(k), expected.scalar(), expected.x(), expected.y(), expected.z(),
                       2e-6))
          << "window " << k;
  }
  // Pitch 90 alone looks along +x with y up.
  setAngles(*w[0], 90, 0, 0);
  controls(*w[0]).updAnglesViewBox->click();
  EXPECT_TRUE(near(rotation(1), std::sqrt(0.5), 0, std::sqrt(0.5), 0, 1e-7));
}

// An angle box changed by hand keeps its value and the other two, and leaves the view.
TEST_F(ZubMainWindowTest, AngleBoxesAloneLeaveTheView)
{
  setRotationEverywhere(QQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
  setAngles(*w[1], 10, 20, 30);
  controls(*w[1]).Ang2Edi->setValue(-123.45);
  controls(*w[1]).Ang3Edi->setValue(0.07);
  EXPECT_EQ(controls(*w[1]).Ang1Edi->value(), 10);
  EXPECT_EQ(controls(*w[1]).Ang2Edi->value(), -123.45);
  EXPECT_EQ(controls(*w[1]).Ang3Edi->value(), 0.07);
  for (int k = 0; k < 3; k++) EXPECT_TRUE(near(rotation(k), 0.5, 0.5, 0.5, 0.5, 0));
}

// A typed rotation is taken at length 1, divided by its length, in this window only; the zero
// quaternion is refused and the rotation in force (here one of length 0.25) kept. Decimal
// commas read as points, other texts as 0. 1/sqrt(3) = 0.57735026918962576.
TEST_F(ZubMainWindowTest, TypedRotationIsTakenAtLengthOneInItsWindow)
{
  const double third = 0.57735026918962576;
  const struct {
    const char* text[4];
    double q[4];
  } cases[] = {{{"0", "0", "0", "0"}, {0.25, 0, 0, 0}},
               {{"2", "0", "0", "0"}, {1, 0, 0, 0}},
               {{"0,5", " 0.5 ", "-0,5", "0"}, {(float)third, (float)third, -(float)third, 0}},
               // A component that is no number keeps the whole rotation.
               {{"0,5", " 0.5 ", "-0,5", "abc"}, {0.25, 0, 0, 0}},
               {{"1", "1", "1", "1"}, {0.5, 0.5, 0.5, 0.5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text[0]);
    setRotationEverywhere(QQuaternion(0.25f, 0, 0, 0));
    ZubPanelControls& p = controls(*w[1]);
    QZubLineEdit* const edits[4] = {p.Rot1Edi, p.Rot2Edi, p.Rot3Edi, p.Rot4Edi};
    for (int i = 0; i < 4; i++) edits[i]->setText(c.text[i]);
    type(edits[3], c.text[3]);
    EXPECT_TRUE(near(rotation(1), c.q[0], c.q[1], c.q[2], c.q[3], 0));
    EXPECT_TRUE(near(rotation(0), 0.25, 0, 0, 0, 0));
    EXPECT_TRUE(near(rotation(2), 0.25, 0, 0, 0, 0));
  }
}

// The centre from its edits, in this window only.
TEST_F(ZubMainWindowTest, CentreComesFromItsEditsInItsWindow)
{
  ZubPanelControls& p = controls(*w[0]);
  p.Center1Edi->setText("1,5");
  p.Center2Edi->setText("-2e-3");
  type(p.Center3Edi, "x");
  const double* c = scene(0)->getSceneCenter();
  EXPECT_EQ(c[0], 1.5);
  EXPECT_EQ(c[1], -2e-3);
  EXPECT_EQ(c[2], 0);
  for (int k : {1, 2})
    for (int i = 0; i < 3; i++) EXPECT_EQ(scene(k)->getSceneCenter()[i], 0) << k;
}

// The translation reaches every linked window; "Reset translation" sets 0 everywhere and keeps
// the centre the edits show.
TEST_F(ZubMainWindowTest, TranslationReachesEveryWindowAndResetsToZero)
{
  ZubPanelControls& p = controls(*w[1]);
  p.Trans1Edi->setText("2,5");
  p.Trans2Edi->setText("1,000.5");
  type(p.Trans3Edi, "-3");
  for (int k = 0; k < 3; k++) EXPECT_EQ(translation(k), QVector3D(2.5f, 0.f, -3.f)) << k;
  EXPECT_EQ(transVal(*w[1])[0], 2.5);
  EXPECT_EQ(transVal(*w[0])[0], 0);  // the linked windows' own values stay

  scene(1)->settrackBallCenter(std::array<double, 3>{0.25, 0.5, 0.75}.data());
  p.Center1Edi->setText("0.25");
  p.Center2Edi->setText("0.5");
  p.Center3Edi->setText("0.75");
  p.resetTransBox->click();
  for (int k = 0; k < 3; k++) EXPECT_EQ(translation(k), QVector3D(0, 0, 0)) << k;
  // The slot writes "0." and renders; the render's refresh shows the translation it holds.
  EXPECT_EQ(p.Trans1Edi->text(), "0");
  EXPECT_EQ(scene(1)->getSceneCenter()[0], 0.25);
  EXPECT_EQ(scene(1)->getSceneCenter()[2], 0.75);
}

// 40 typed into B's box: every window has a field of view of 40 and a step of 4, and each
// window's slot ran once (each box changed once).
TEST_F(ZubMainWindowTest, FieldOfViewReachesEveryWindowThroughItsBox)
{
  int changes[3] = {0, 0, 0};
  QMetaObject::Connection counters[3];
  for (int k = 0; k < 3; k++)
    counters[k] = QObject::connect(controls(*w[k]).FovyBox,
                                   QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                                   [&changes, k](double) { changes[k]++; });
  controls(*w[1]).FovyBox->setValue(40);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(scene(k)->getfov(), 40) << k;
    EXPECT_EQ(controls(*w[k]).FovyBox->value(), 40) << k;
    EXPECT_DOUBLE_EQ(controls(*w[k]).FovyBox->singleStep(), 4) << k;
    EXPECT_EQ(changes[k], 1) << k;
  }
  controls(*w[0]).FovyBox->setValue(12.5);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(scene(k)->getfov(), 12.5) << k;
    EXPECT_DOUBLE_EQ(controls(*w[k]).FovyBox->singleStep(), 1.25) << k;
  }
  for (auto& c : counters) QObject::disconnect(c);
}

// The slider's handles stand at square roots of the distances; its own window only.
TEST_F(ZubMainWindowTest, NearFarSliderSquaresItsHandles)
{
  DoubleRangeSlider* s = controls(*w[0]).viewNearFarSlider;
  s->setLowerValue(s->GetMinimun());
  EXPECT_NEAR(scene(0)->getnearPlane(), 0.1, 1e-15);
  s->setLowerValue(2);
  EXPECT_EQ(scene(0)->getnearPlane(), 4);
  s->setUpperValue(3);
  EXPECT_EQ(scene(0)->getfarPlane(), 9);
  for (int k : {1, 2}) {
    EXPECT_EQ(scene(k)->getnearPlane(), 1) << k;
    EXPECT_EQ(scene(k)->getfarPlane(), 5) << k;
  }
}

// The triad's place and length, in single precision, in this window only.
TEST_F(ZubMainWindowTest, AxisBoxesPlaceTheTriad)
{
  controls(*w[2]).uAxisBox->setValue(0.5);
  controls(*w[2]).vAxisBox->setValue(-0.25);
  controls(*w[2]).lenAxisBox->setValue(1.35);
  EXPECT_EQ(scene(2)->getuAxis(), 0.5f);
  EXPECT_EQ(scene(2)->getvAxis(), -0.25f);
  EXPECT_EQ(scene(2)->getlengthAxis(), 1.35f);
  EXPECT_EQ(scene(1)->getuAxis(), 0.9f);
  EXPECT_EQ(scene(1)->getvAxis(), -0.85f);
  EXPECT_EQ(scene(1)->getlengthAxis(), 0.1f);
}
