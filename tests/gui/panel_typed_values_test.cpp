// Values typed into the edits of the Solution panel and of the State Manager (palette levels,
// cut-offs), then another control of the same panel clicked, as a user does: the click renders,
// the render refreshes the panel from the scene, and the typed text must survive it so that the
// panel's apply button, clicked next, applies it. The windows are shown, so the refreshes run.
#include <QCheckBox>
#include <QStyleOptionButton>
#include <QTest>
#include <memory>
#include <string>

#include "gui/qzubwidgets.h"
#include "gui_fixture.h"
#include "render/zubdrawpalette.h"
#include "viewer/zubmeshviewer.h"

using C = ZubPanelControls;

class TypedValues : public ZubMainWindowTest {
 protected:
  // A shown window with the small mesh and its fields (the first: 1 to 5, so Pal Max shows 5),
  // the field displayed with "m" and the panel of menu entry `entry` opened by clicks.
  std::unique_ptr<W> shownWithField(const char* menuTitle, const char* entry)
  {
    const QString mesh = folder.write("m.mesh", smallMeshText());
    folder.write("m.sol", smallSolText());
    auto w = makeWindow();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    captureStdout([&] { w->openMeshFile(mesh); });
    QTest::keyClick(w->getWindow(), Qt::Key_M);
    bool opened = false;
    captureStdout([&] { opened = chooseMenuItem(menuBar(*w), menuTitle, entry); });
    EXPECT_TRUE(opened) << entry;
    return w;
  }

  TempFolder folder;
};

namespace {

struct TypedCase {
  const char* what;
  const char* menu;  // entry of the Tools or State menu that opens the panel
  QZubLineEdit* C::*edit;
  const char* typed;
  QZubCheckBox* C::*other;   // another control of the panel, clicked after typing
  QZubPushButton* C::*apply;  // the panel's apply button
  double (*applied)(ZubMeshViewer*);
  double expected;
};

double palMax(ZubMeshViewer* v) { return v->getpal()->getPal()[4]; }
double below(ZubMeshViewer* v) { return v->getRen().CutoffBelowVal; }
double above(ZubMeshViewer* v) { return v->getRen().CutoffAboveVal; }

const TypedCase kTypedCases[] = {
    {"Pal Max, Solution", "&Solution Visualization", &C::pal5Edi, "10", &C::HideSolSurfOnBox,
     &C::updPalBox, palMax, 10},
    {"CutoffBelow, Solution", "&Solution Visualization", &C::CutoffBelowEdi, "2",
     &C::CutoffBelowOnBox, &C::updCutOffBox, below, 2},
    {"Pal Max, State Manager", "&State Manager", &C::pal5StateEdi, "10",
     &C::HideSolSurfOnStateBox, &C::updPalStateBox, palMax, 10},
    {"CutoffAbove, State Manager", "&State Manager", &C::CutoffAboveStateEdi, "4",
     &C::CutoffAboveOnStateBox, &C::updCutOffStateBox, above, 4},
};

}  // namespace

TEST_F(TypedValues, ATypedValueSurvivesAClickOnTheSamePanelAndIsApplied)
{
  for (const TypedCase& c : kTypedCases) {
    SCOPED_TRACE(c.what);
    const char* menuTitle = std::string(c.menu) == "&State Manager" ? "&State" : "&Tools";
    auto w = shownWithField(menuTitle, c.menu);
    ZubMeshViewer* v = w->getWindow();
    C& controls = ZubMainWindowTest::controls(*w);
    QZubLineEdit* edit = controls.*c.edit;
    QZubCheckBox* other = controls.*c.other;
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible() && edit->isEnabled(); }, 20000));
    ASSERT_NE(edit->text(), c.typed);

    typeInto(edit, c.typed);
    const Qt::CheckState was = other->checkState();
    captureStdout([&] { QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, clickPoint(other)); });
    ASSERT_NE(other->checkState(), was) << "the click reached the check box";
    captureStdout([&] { v->renderNow(); });
    EXPECT_EQ(edit->text(), c.typed) << "kept through the refreshes";
    EXPECT_NE(c.applied(v), c.expected) << "not applied yet";

    QZubPushButton* apply = controls.*c.apply;
    captureStdout([&] { QTest::mouseClick(apply, Qt::LeftButton, Qt::NoModifier, apply->rect().center()); });
    EXPECT_EQ(c.applied(v), c.expected);
    captureStdout([&] { v->renderNow(); });
    EXPECT_EQ(edit->text(), c.typed) << "the value in force, shown by the refresh";
  }
}

// Once applied, an edit follows the scene again: Reset Palette brings the field's own levels
// back into the Pal Max edit.
TEST_F(TypedValues, AnAppliedLevelGivesTheEditBackToTheRefresh)
{
  auto w = shownWithField("&Tools", "&Solution Visualization");
  ZubMeshViewer* v = w->getWindow();
  C& controls = ZubMainWindowTest::controls(*w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return controls.pal5Edi->isVisible(); }, 20000));
  typeInto(controls.pal5Edi, "10");
  captureStdout([&] { QTest::mouseClick(controls.updPalBox, Qt::LeftButton); });
  ASSERT_EQ(palMax(v), 10);
  captureStdout([&] { QTest::mouseClick(controls.resetPalBox, Qt::LeftButton); });
  EXPECT_EQ(palMax(v), 5);
  EXPECT_EQ(controls.pal5Edi->text(), "5");
}
