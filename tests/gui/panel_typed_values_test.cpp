// Values typed into the edits of the panels as a user types them. Palette levels and cut-offs
// of the Solution panel and of the State Manager, then another control of the same panel
// clicked: the click renders, the render refreshes the panel from the scene, and the typed
// text must survive it so that the panel's apply button, clicked next, applies it. Then numbers
// a field cannot take (nan, inf, 1e400), in every panel field where a real number is typed:
// refused, the value before kept, and said; and rotations the view cannot turn by, refused or
// divided by their length. The windows are shown, so the refreshes run.
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QStyleOptionButton>
#include <QFile>
#include <QImage>
#include <QQuaternion>
#include <QVector3D>
#include <QElapsedTimer>
#include <QTest>
#include <array>
#include <limits>
#include <utility>
#include <vector>
#include <memory>
#include <string>

#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "gui_fixture.h"
#include "render/zubdrawpalette.h"
#include "scene/trackball.h"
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

  // shownWithField with the State Manager (of the State menu) or a panel of the Tools menu,
  // once `edit` of it can be typed into.
  std::unique_ptr<W> shownWithPanel(const char* entry, QZubLineEdit* ZubPanelControls::*edit)
  {
    auto w = shownWithField(std::string(entry) == "&State Manager" ? "&State" : "&Tools", entry);
    QZubLineEdit* e = controls(*w).*edit;
    EXPECT_TRUE(QTest::qWaitFor([&] { return e->isVisible() && e->isEnabled(); }, 20000)) << entry;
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
    auto w = shownWithPanel(c.menu, c.edit);
    ZubMeshViewer* v = w->getWindow();
    C& controls = ZubMainWindowTest::controls(*w);
    QZubLineEdit* edit = controls.*c.edit;
    QZubCheckBox* other = controls.*c.other;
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

namespace {

double palMin(ZubMeshViewer* v) { return v->getpal()->getPal()[0]; }

struct RefusedCase {
  const char* what;
  const char* menu;
  QZubLineEdit* C::*edit;
  const char* field;  // as the line names it
  QZubPushButton* C::*apply;
  double (*applied)(ZubMeshViewer*);
};

const RefusedCase kRefusedCases[] = {
    {"Pal Min, Solution", "&Solution Visualization", &C::pal1Edi, "Pal Min", &C::updPalBox, palMin},
    {"Pal Max, State Manager", "&State Manager", &C::pal5StateEdi, "Pal Max", &C::updPalStateBox,
     palMax},
    {"CutoffBelow, Solution", "&Solution Visualization", &C::CutoffBelowEdi, "CutoffBelow",
     &C::updCutOffBox, below},
};

}  // namespace

// Why a typed text is refused, as the line says it ("" when it is taken).
struct TypedText {
  const char* text;
  const char* why;
};

// The line of a refusal: "<field>: <text> <why>: <instead>", or "<field>: an empty field is
// not a number: <instead>".
QString refusal(const char* field, const TypedText& t, const QString& instead)
{
  const QString what = *t.text ? QString("%1 %2").arg(t.text, t.why) : QString(t.why);
  return QString("%1: %2: %3").arg(field, what, instead);
}

const char* const kEmpty = "an empty field is not a number";

// Levels and cut-offs that are no numbers the palette can hold (a word, an empty field, a
// number with two points; nan; inf, 1e400 and 1e39 for a level kept in single precision),
// typed and applied with the panel's button as a user does: each is refused and the value
// before kept, in the scene, in the edit and in the picture, with one line in the terminal
// panel naming the field, what was typed and the value kept. Either infinity is a cut-off
// (none), and is taken; so is a level within single precision.
TEST_F(TypedValues, ATextThatIsNoNumberTheFieldCanHoldIsRefusedAndTheValueBeforeKept)
{
  const std::vector<TypedText> words = {{"abc", "is not a number"},
                                        {"", kEmpty},
                                        {"1,234.5", "is not a number"},
                                        {"0x10", "is not a number"}};
  std::vector<TypedText> levels = {{"nan", "is not a finite number"},
                                   {"inf", "is not a finite number"},
                                   {"-inf", "is not a finite number"},
                                   {"1e400", "is not a finite number"},
                                   {"1e39", "is beyond single precision"},
                                   {"-1e300", "is beyond single precision"},
                                   {"3.3e38", ""}};
  std::vector<TypedText> cutoffs = {{"nan", "is not a number"}, {"NaN", "is not a number"}};
  levels.insert(levels.begin(), words.begin(), words.end());
  cutoffs.insert(cutoffs.begin(), words.begin(), words.end());
  for (const RefusedCase& c : kRefusedCases) {
    const bool cutoff = std::string(c.field) == "CutoffBelow";
    auto w = shownWithPanel(c.menu, c.edit);
    ZubMeshViewer* v = w->getWindow();
    C& controls = ZubMainWindowTest::controls(*w);
    QZubLineEdit* edit = controls.*c.edit;
    QZubPushButton* apply = controls.*c.apply;
    const double before = c.applied(v);
    const QString shown = edit->text();
    const QString shot = folder.path("shot.png");
    captureStdout([&] { v->performScreenShot(shot.toUtf8().constData()); });
    const QImage picture(shot);
    for (const TypedText& t : cutoff ? cutoffs : levels) {
      // A float is taken, at the end of the palette where the levels still ascend.
      const bool lowest = std::string(c.field) == "Pal Min";
      const char* typed = !*t.why && lowest ? "-3.3e38" : t.text;
      SCOPED_TRACE(std::string(c.what) + ": \"" + typed + "\"");
      w->getTerm()->clear();
      typeInto(edit, typed);
      const std::string out = captureStdout(
          [&] { QTest::mouseClick(apply, Qt::LeftButton, Qt::NoModifier, apply->rect().center()); });
      if (!*t.why) {
        EXPECT_EQ(c.applied(v), lowest ? (double)-3.3e38f : (double)3.3e38f);
        continue;
      }
      const QString line = refusal(c.field, t, shown + " is kept");
      const QString said = w->getTerm()->toPlainText();
      EXPECT_EQ(said, line);
      EXPECT_EQ(countOf(out, "  " + line.toStdString() + "\n"), 1) << out;
      EXPECT_EQ(c.applied(v), before);
      EXPECT_EQ(edit->text(), shown);
      captureStdout([&] { v->performScreenShot(shot.toUtf8().constData()); });
      EXPECT_TRUE(QImage(shot) == picture) << "the picture changed";
    }
  }
  // Either infinity is a cut-off.
  auto w = shownWithField("&Tools", "&Solution Visualization");
  ZubMeshViewer* v = w->getWindow();
  C& controls = ZubMainWindowTest::controls(*w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return controls.CutoffAboveEdi->isVisible(); }, 20000));
  typeInto(controls.CutoffAboveEdi, "-inf");
  captureStdout([&] { QTest::mouseClick(controls.updCutOffBox, Qt::LeftButton); });
  EXPECT_EQ(above(v), -std::numeric_limits<double>::infinity());
}

namespace {

struct LevelsCase {
  const char* what;
  const char* menu;
  std::vector<std::pair<QZubLineEdit* C::*, const char*>> typed;
  QZubPushButton* C::*button;
  const char* line;              // the refusal, or null when the levels are taken
  std::array<float, 5> applied;  // the palette after the click
};

}  // namespace

// Levels typed out of ascending order (Pal 2 above Pal 3, Pal Max under Pal 4), in either
// panel, applied with the panel's button as a user does, and a Pal Min above Pal Max spaced by
// Interpolate or Log Spacing: refused with one line naming the two levels, the palette in
// force kept in the scene, in the five edits and on the screen, and not forced on the field;
// an inner level out of order is no matter to the spacing, which keeps only the ends. Hand
// values: the field runs from 1 to 5, its levels 1, 2, 3, 4, 5; Interpolate from 1 to 9 gives
// 1, 3, 5, 7, 9.
TEST_F(TypedValues, LevelsOutOfAscendingOrderAreRefused)
{
  const char* const kept = "the levels must ascend: 1, 2, 3, 4, 5 are kept";
  const std::string pal2 = std::string("Pal 2: 6 is above Pal 3, 3: ") + kept;
  const std::string pal4 = std::string("Pal 4: 4 is above Pal Max, 3.5: ") + kept;
  const std::string ends = std::string("Pal Min: 9 is above Pal Max, 5: ") + kept;
  const std::array<float, 5> field = {1, 2, 3, 4, 5};
  const LevelsCase cases[] = {
      {"Pal 2 above Pal 3", "&Solution Visualization", {{&C::pal2Edi, "6"}}, &C::updPalBox, pal2.c_str(), field},
      {"Pal Max under Pal 4", "&Solution Visualization", {{&C::pal5Edi, "3.5"}}, &C::updPalBox, pal4.c_str(),
       field},
      {"Pal 2 above Pal 3, State Manager", "&State Manager", {{&C::pal2StateEdi, "6"}}, &C::updPalStateBox,
       pal2.c_str(), field},
      {"Pal Min above Pal Max, Interpolate", "&Solution Visualization", {{&C::pal1Edi, "9"}}, &C::intPalBox,
       ends.c_str(), field},
      {"Pal Min above Pal Max, Log Spacing", "&Solution Visualization", {{&C::pal1Edi, "9"}}, &C::logPalBox,
       ends.c_str(), field},
      {"Pal Min above Pal Max, State Manager", "&State Manager", {{&C::pal1StateEdi, "9"}}, &C::intPalStateBox,
       ends.c_str(), field},
      {"an inner level out of order, Interpolate", "&Solution Visualization",
       {{&C::pal3Edi, "90"}, {&C::pal5Edi, "9"}}, &C::intPalBox, nullptr, {1, 3, 5, 7, 9}},
  };
  for (const LevelsCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = shownWithPanel(c.menu, c.typed[0].first);
    ZubMeshViewer* v = w->getWindow();
    C& controls = ZubMainWindowTest::controls(*w);
    for (int i = 0; i < 5; i++) ASSERT_EQ(v->getpal()->getPal()[i], field[i]) << i;
    const QImage before = shownFrame(v);
    ASSERT_FALSE(before.isNull());
    w->getTerm()->clear();
    for (const auto& t : c.typed) typeInto(controls.*t.first, t.second);
    QZubPushButton* button = controls.*c.button;
    const std::string out = captureStdout(
        [&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
    for (int i = 0; i < 5; i++) EXPECT_EQ(v->getpal()->getPal()[i], c.applied[i]) << i;
    if (!c.line) {
      EXPECT_EQ(w->getTerm()->toPlainText(), "");
      EXPECT_TRUE(v->getpal()->getIsForced());
      continue;
    }
    EXPECT_EQ(w->getTerm()->toPlainText(), c.line);
    EXPECT_EQ(countOf(out, std::string("  ") + c.line + "\n"), 1) << out;
    EXPECT_FALSE(v->getpal()->getIsForced());
    const bool state = std::string(c.menu) == "&State Manager";
    QZubLineEdit* C::*const edits[2][5] = {
        {&C::pal1Edi, &C::pal2Edi, &C::pal3Edi, &C::pal4Edi, &C::pal5Edi},
        {&C::pal1StateEdi, &C::pal2StateEdi, &C::pal3StateEdi, &C::pal4StateEdi, &C::pal5StateEdi}};
    for (int i = 0; i < 5; i++) EXPECT_EQ((controls.*edits[state][i])->text(), QString::number(i + 1)) << i;
    EXPECT_TRUE(shownFrame(v) == before) << "the view changed";
  }
}

namespace {

// Whether the last line of the terminal lies wholly within its visible part, where the user
// reads it: its place in the laid-out document less the scroll offset.
bool lastLineInView(ZubTerm* term)
{
  const QTextBlock last = term->document()->lastBlock();
  QRectF r = term->document()->documentLayout()->blockBoundingRect(last);
  r.translate(0, -term->verticalScrollBar()->value());
  return QRectF(term->viewport()->rect()).contains(r);
}

}  // namespace

// Once a mesh and a field are opened the terminal panel holds more lines than it shows: the
// line of a refusal, the one the user must read, is scrolled into view, and so is each later
// one, as the terminal shows them on the screen.
TEST_F(TypedValues, TheTerminalScrollsEachRefusalIntoView)
{
  auto w = shownWithField("&Tools", "&Solution Visualization");
  C& controls = ZubMainWindowTest::controls(*w);
  ZubTerm* term = w->getTerm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return controls.pal1Edi->isVisible(); }, 20000));
  ASSERT_GE(term->document()->blockCount(), 3) << term->toPlainText().toStdString();
  for (const char* typed : {"abc", "", "nan"}) {
    SCOPED_TRACE(typed);
    typeInto(controls.pal1Edi, typed);
    captureStdout([&] { QTest::mouseClick(controls.updPalBox, Qt::LeftButton); });
    ASSERT_TRUE(term->document()->lastBlock().text().startsWith("Pal Min: "))
        << term->toPlainText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lastLineInView(term); }, 10000))
        << "scrolled to " << term->verticalScrollBar()->value() << " of "
        << term->verticalScrollBar()->maximum();
  }
  EXPECT_GT(term->verticalScrollBar()->maximum(), 0) << "every line fits without scrolling";
}

namespace {

// What a field's value gives in the scene, to compare before and after a refused number.
std::vector<double> clipPlane(ZubMeshViewer* v)
{
  std::vector<double> p(4);
  v->getClipPlane(p.data());
  return p;
}
std::vector<double> viewCentre(ZubMeshViewer* v)
{
  const QVector3D c = v->gettrackBall().getCenter();
  return {c.x(), c.y(), c.z()};
}
std::vector<double> nothing(ZubMeshViewer*) { return {}; }

struct FieldCase {
  const char *menu, *entry;
  QZubLineEdit* C::*edit;
  QZubPushButton* C::*enable;  // a button that makes the edit usable first, or null
  QZubPushButton* C::*apply;   // the button that takes the value, or null for Return
  std::string line;            // what is done instead; " is kept": the value shown is kept
  const char* field;
  std::vector<double> (*state)(ZubMeshViewer*);
  const char* absent;  // console text the action would print had it run, or null
  const char* emptyWarning;  // the console's line for an empty field, when the panel has one
};

}  // namespace

// The other panel fields where a real number is typed, each with its own road (Return, or the
// panel's button): a text that is no number (a word, "1e", an empty field) or a number that is
// not finite is refused with one line naming the field and what is done instead, and the
// scene is as it was (the plane, the view's centre), or the action does not run (the filter,
// the plot over a line, the plane from three points).
TEST_F(TypedValues, EveryFieldWhereANumberIsTypedRefusesATextThatIsNoFiniteNumber)
{
  const char* const pointsEmpty = "  %% WARNING: one field (P1 or P2 or P3) is empty \n";
  const char* const plotEmpty = "  %% WARNING: one field (P1 or P2) is empty \n";
  const FieldCase cases[] = {
      {"&Tools", "&Cut Plane Visualization", &C::aEdi, nullptr, &C::updBox, " is kept",
       "Cut plane a", clipPlane, nullptr, nullptr},
      {"&Tools", "&Cut Plane Visualization", &C::dEdi, nullptr, nullptr, " is kept",
       "Cut plane d", clipPlane, nullptr, nullptr},
      {"&Tools", "&Cut Plane Visualization", &C::defPlaneP1XEdi, nullptr, &C::defPlaneGenerateBox,
       "the plane is left as it is", "P1 X", clipPlane, nullptr, pointsEmpty},
      {"&State", "&State Manager", &C::bStateEdi, nullptr, nullptr, " is kept", "Cut plane b",
       clipPlane, nullptr, nullptr},
      {"&Tools", "&Modify View", &C::Center1Edi, nullptr, nullptr, " is kept", "Center 1",
       viewCentre, nullptr, nullptr},
      {"&Filters", "&Solution", &C::solMin, &C::solMinMaxBox, &C::solFilBox,
       "nothing is filtered", "Solution Min", nothing, "elements whose solution is between",
       nullptr},
      {"&Filters", "&Solution", &C::solMax, &C::solMinMaxBox, &C::solFilBox,
       "nothing is filtered", "Solution Max", nothing, "elements whose solution is between",
       nullptr},
      {"&Utilities", "&Plot Over Line Menu", &C::plotLineP1XEdi, nullptr, &C::plotLineExtractBox,
       "nothing is extracted", "P1 X", nothing, "  Point P1 ", plotEmpty},
  };
  for (const FieldCase& c : cases) {
    auto w = shownWithField(c.menu, c.entry);
    ZubMeshViewer* v = w->getWindow();
    C& controls = ZubMainWindowTest::controls(*w);
    QZubLineEdit* edit = controls.*c.edit;
    if (c.enable)
      captureStdout([&] { QTest::mouseClick(controls.*c.enable, Qt::LeftButton); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible() && edit->isEnabled(); }, 20000))
        << c.field;
    // Every other coordinate of the plot and of the plane has a number (P1 (x, 0.5, 0.5),
    // P2 (1, 0.5, 0.5), P3 (0.5, 1, 0.5)), so that only the refused one stops the action.
    const std::pair<QZubLineEdit*, const char*> others[] = {
        {controls.plotLineP1YEdi, "0.5"}, {controls.plotLineP1ZEdi, "0.5"},
        {controls.plotLineP2XEdi, "1"},   {controls.plotLineP2YEdi, "0.5"},
        {controls.plotLineP2ZEdi, "0.5"}, {controls.defPlaneP1YEdi, "0.5"},
        {controls.defPlaneP1ZEdi, "0.5"}, {controls.defPlaneP2XEdi, "1"},
        {controls.defPlaneP2YEdi, "0.5"}, {controls.defPlaneP2ZEdi, "0.5"},
        {controls.defPlaneP3XEdi, "0.5"}, {controls.defPlaneP3YEdi, "1"},
        {controls.defPlaneP3ZEdi, "0.5"}};
    for (const auto& o : others)
      if (o.first && o.first->text().isEmpty()) o.first->setText(o.second);
    const TypedText texts[] = {{"nan", "is not a finite number"},
                               {"-inf", "is not a finite number"},
                               {"1e400", "is not a finite number"},
                               {"abc", "is not a number"},
                               {"1e", "is not a number"},
                               {"", kEmpty}};
    for (const TypedText& t : texts) {
      SCOPED_TRACE(std::string(c.field) + ": \"" + t.text + "\"");
      const std::vector<double> before = c.state(v);
      const QString shown = edit->text();
      w->getTerm()->clear();
      typeInto(edit, t.text);
      const std::string out = captureStdout([&] {
        if (c.apply)
          QTest::mouseClick(controls.*c.apply, Qt::LeftButton);
        else
          QTest::keyClick(edit, Qt::Key_Return);
      });
      const std::string tail = c.line == " is kept" ? shown.toStdString() + " is kept" : c.line;
      const QString said = w->getTerm()->toPlainText();
      // The two point panels also give their old warning of an empty field on the console.
      if (!*t.text && c.emptyWarning) {
        EXPECT_EQ(countOf(out, c.emptyWarning), 1) << out;
      }
      EXPECT_EQ(said, refusal(c.field, t, QString::fromStdString(tail)));
      EXPECT_EQ(c.state(v), before);
      if (c.absent) {
        EXPECT_EQ(out.find(c.absent), std::string::npos) << out;
      }
      if (c.line == " is kept") {
        EXPECT_EQ(edit->text(), shown);
      }
    }
  }
}

namespace {

struct UndoneCase {
  const char* what;
  const char* menu;
  QZubLineEdit* C::*edit;
  const char* typed;
  QZubPushButton* C::*button;
  const char* line;
};

}  // namespace

// A coefficient or a level refused when the panel's apply button is clicked leaves the click's
// action undone: Update did put the plane in use (kept coefficients and all) and Update
// Palette forced the levels on the field. The plane stays out of use, the palette the field's
// own, and the view on the screen as it was.
TEST_F(TypedValues, ARefusedValueLeavesItsApplyButtonUndone)
{
  const UndoneCase cases[] = {
      {"Cut plane a, Update", "&Cut Plane Visualization", &C::aEdi, "abc", &C::updBox,
       "Cut plane a: abc is not a number: 1 is kept"},
      {"Cut plane b, State Manager", "&State Manager", &C::bStateEdi, "", &C::updClipStateBox,
       "Cut plane b: an empty field is not a number: 0 is kept"},
      {"Pal Min, Update Palette", "&Solution Visualization", &C::pal1Edi, "abc", &C::updPalBox,
       "Pal Min: abc is not a number: 1 is kept"},
      {"Pal 3, State Manager", "&State Manager", &C::pal3StateEdi, "nan", &C::updPalStateBox,
       "Pal 3: nan is not a finite number: 3 is kept"},
  };
  for (const UndoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = shownWithPanel(c.menu, c.edit);
    ZubMeshViewer* v = w->getWindow();
    C& controls = ZubMainWindowTest::controls(*w);
    QZubLineEdit* edit = controls.*c.edit;
    ASSERT_FALSE(v->getuseCutPlane());
    ASSERT_FALSE(v->getpal()->getIsForced());
    const std::vector<double> plane = clipPlane(v);
    const QImage before = shownFrame(v);
    w->getTerm()->clear();
    typeInto(edit, c.typed);
    QZubPushButton* button = controls.*c.button;
    captureStdout([&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
    EXPECT_EQ(w->getTerm()->toPlainText().toStdString(), c.line);
    EXPECT_FALSE(v->getuseCutPlane());
    EXPECT_EQ(clipPlane(v), plane);
    EXPECT_FALSE(v->getpal()->getIsForced());
    EXPECT_TRUE(shownFrame(v) == before) << "the view changed";
  }
}

namespace {

// The nine coordinate edits of the plane through three points.
QZubLineEdit* C::*const kPointEdits[9] = {&C::defPlaneP1XEdi, &C::defPlaneP1YEdi, &C::defPlaneP1ZEdi,
                                          &C::defPlaneP2XEdi, &C::defPlaneP2YEdi, &C::defPlaneP2ZEdi,
                                          &C::defPlaneP3XEdi, &C::defPlaneP3YEdi, &C::defPlaneP3ZEdi};

}  // namespace

// "Def plane from 3 pts" after the nine coordinates are typed as a user types them: points that
// span a plane give it whatever their spacing s (1e-12 to 1e6) and their distance from the
// origin: a right triangle of legs s, and one whose third point lies 1e-6 s off the line of the
// others, both in z = z0, give the plane z = z0 (normal (0, 0, 1), by the right-hand rule).
// Points that do not are refused with one line on the console and in the terminal panel, and
// the plane stays as it was, out of use: three points on a line, a third point 1e-12 s off it,
// and, at z0 = 3, points 1e-12 apart 1e-6 s off a line (the rounding of the typed coordinates,
// 4e-16 of 3, is more than that offset of 1e-18). (A bound of 1e-10 on the cross product
// itself refused the right triangles from s = 1e-5 down and took every triple from s = 1e5 on.)
TEST_F(TypedValues, APlaneFromThreePointsIsJudgedByThePointsOwnLengths)
{
  auto w = shownWithField("&Tools", "&Cut Plane Visualization");
  ZubMeshViewer* v = w->getWindow();
  C& controls = ZubMainWindowTest::controls(*w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return (controls.*kPointEdits[0])->isVisible(); }, 20000));
  const std::string refused =
      "Def plane from 3 pts: the three points (P1, P2, P3) define no plane: the plane is left as it is";
  // The third point's place: (a s, b s) from the first, the second at (s, 0).
  const struct {
    const char* what;
    double a, b;
    bool spans, spansFar, spansFarAndClose;  // about the origin; about (1, 2, 3); there at 1e-12
  } shapes[] = {{"a right triangle", 0, 1, true, true, true},
                {"1e-6 s off the line", 1, 1e-6, true, true, false},
                {"1e-12 s off the line", 1, 1e-12, false, false, false},
                {"on the line", 2, 0, false, false, false}};
  const struct {
    double x, y, z;
    std::vector<double> spacings;
  } origins[] = {{0, 0, 0, {1e-12, 1e-9, 1e-6, 1e-3, 1, 1e3, 1e6}}, {1, 2, 3, {1e-12, 1e-3, 1, 1e3}}};
  for (const auto& o : origins)
    for (double s : o.spacings)
      for (const auto& shape : shapes) {
        const bool spans = o.z == 0 ? shape.spans : s > 1e-12 ? shape.spansFar : shape.spansFarAndClose;
        char what[160];
        snprintf(what, sizeof what, "%s, s = %g, P1 = (%g, %g, %g)", shape.what, s, o.x, o.y, o.z);
        SCOPED_TRACE(what);
        const double p[9] = {o.x, o.y, o.z, o.x + s, o.y, o.z, o.x + shape.a * s, o.y + shape.b * s, o.z};
        for (int k = 0; k < 9; k++) {
          char text[40];
          snprintf(text, sizeof text, "%.17g", p[k]);
          QZubLineEdit* edit = controls.*kPointEdits[k];
          if (edit->text() != text) typeInto(edit, text);
        }
        v->setuseCutPlane(false);
        v->setClipPlane(1, 0, 0, -0.5);
        w->getTerm()->clear();
        QZubPushButton* button = controls.defPlaneGenerateBox;
        const std::string out = captureStdout(
            [&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
        if (spans) {
          EXPECT_EQ(w->getTerm()->toPlainText(), "");
          EXPECT_TRUE(v->getuseCutPlane());
          EXPECT_EQ(clipPlane(v), (std::vector<double>{0, 0, 1, -o.z}));
        } else {
          EXPECT_EQ(w->getTerm()->toPlainText(), QString::fromStdString(refused));
          EXPECT_EQ(countOf(out, "  " + refused + "\n"), 1) << out;
          EXPECT_FALSE(v->getuseCutPlane());
          EXPECT_EQ(clipPlane(v), (std::vector<double>{1, 0, 0, -0.5}));
        }
      }
}

namespace {

// Presses the left button at `from` in the 3-D view, moves to `to` and releases there: a mouse
// turn. The trackball takes a move only once its clock is 10 ms past the press, and Qt passes
// on a move to the place the last one reached only once (a move sent again at once was lost,
// and so was the turn): the move is sent once that clock is past. A press the window lost to a
// pointer event of the X server in between (a window mapped under the pointer ends the drag)
// is made again after half a second without a turn; false when the view has not turned within
// 5 s (a view that does not turn).
bool turnView(ZubMeshViewer* v, QPoint from, QPoint to)
{
  const QQuaternion before = v->gettrackBall().getRotation();
  QElapsedTimer pressed;
  qint64 pressedAt = 0;
  bool moved = false;
  const bool turned = QTest::qWaitFor(
      [&] {
        if (v->gettrackBall().getRotation() != before) return true;
        if (!pressed.isValid() || pressed.elapsed() > 500) {
          if (pressed.isValid()) QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, to);
          QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, from);
          pressed.start();
          pressedAt = TrackBall::monotonicMs();
          moved = false;
        }
        if (!moved && TrackBall::monotonicMs() > pressedAt + 10) {
          QTest::mouseMove(v, to);
          moved = true;
        }
        return v->gettrackBall().getRotation() != before;
      },
      5000);
  QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, to);
  return turned;
}

}  // namespace

class TypedRotation : public TypedValues {
 protected:
  // A shown window with the unit cube and its Modify View panel opened from the menu.
  std::unique_ptr<W> shownWithView()
  {
    const QString mesh = folder.write("cube.mesh", unitCubeText());
    auto w = makeWindow();
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    captureStdout([&] { w->openMeshFile(mesh); });
    bool opened = false;
    captureStdout([&] { opened = chooseMenuItem(menuBar(*w), "&Tools", "&Modify View"); });
    EXPECT_TRUE(opened);
    C& c = controls(*w);
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.Rot4Edi->isVisible(); }, 20000));
    // The panel in front, as a user clicks into it: a click into an edit then moves the focus,
    // and the edit left ends its editing.
    QWidget* panel = c.Rot1Edi->window();
    panel->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
    return w;
  }
  // The four rotation edits typed as a user types them, one after the other, and Return in
  // the last; what the console showed.
  std::string typeRotation(W& w, const std::array<const char*, 4>& texts)
  {
    C& c = controls(w);
    QZubLineEdit* const edits[4] = {c.Rot1Edi, c.Rot2Edi, c.Rot3Edi, c.Rot4Edi};
    return captureStdout([&] {
      for (int i = 0; i < 4; i++) typeInto(edits[i], texts[i]);
      QTest::keyClick(edits[3], Qt::Key_Return);
    });
  }
  QImage picture(W& w)
  {
    const QString shot = folder.path("view.png");
    QFile::remove(shot);
    bool written = false;
    captureStdout([&] { written = w.getWindow()->performScreenShot(shot.toUtf8().constData()); });
    EXPECT_TRUE(written) << w.getWindow()->getLastScreenShotFailure();
    return QImage(shot);
  }
};

// Rotations the view cannot turn: a component that is not finite in single precision, or the
// zero quaternion. Each is refused with one line, the rotation in force is kept (the picture
// too), and a mouse turn then turns the view as it turns a fresh window's.
TEST_F(TypedRotation, ARefusedRotationKeepsTheViewTurningWithTheMouse)
{
  auto w = shownWithView();
  ZubMeshViewer* v = w->getWindow();
  const QQuaternion before = v->gettrackBall().getRotation();
  const QString shown = controls(*w).Rot1Edi->text();
  const QImage first = picture(*w);
  const struct {
    std::array<const char*, 4> texts;
    const char* line;
  } cases[] = {
      {{"0", "0", "0", "0"}, "Rotation 0 0 0 0 is not a rotation: the rotation is kept"},
      {{"0", "0,0", "-0", "0e5"}, "Rotation 0 0 -0 0 is not a rotation: the rotation is kept"},
      {{"1", "nan", "0", "0"}, "Rotation 2: nan is not a finite number: the rotation is kept"},
      {{"1", "0", "1e39", "0"}, "Rotation 3: 1e39 is beyond single precision: the rotation is kept"},
      {{"1", "zero", "0", "0"}, "Rotation 2: zero is not a number: the rotation is kept"},
      {{"1", "0", "0", ""}, "Rotation 4: an empty field is not a number: the rotation is kept"},
      {{"0", "0", "0", "-1e400"}, "Rotation 4: -1e400 is not a finite number: the rotation is kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    w->getTerm()->clear();
    const std::string out = typeRotation(*w, c.texts);
    EXPECT_EQ(w->getTerm()->toPlainText(), c.line);
    EXPECT_EQ(countOf(out, std::string("  ") + c.line + "\n"), 1) << out;
    EXPECT_EQ(v->gettrackBall().getRotation(), before);
    EXPECT_EQ(controls(*w).Rot1Edi->text(), shown);
    EXPECT_TRUE(picture(*w) == first) << "the picture changed";
  }
  auto fresh = shownWithView();
  ASSERT_TRUE(picture(*fresh) == first);
  const QPoint from(v->width() / 2, v->height() / 2), to = from + QPoint(60, -40);
  ASSERT_TRUE(turnView(fresh->getWindow(), from, to));
  const QImage turned = picture(*fresh);
  ASSERT_FALSE(turned == first);
  EXPECT_TRUE(turnView(v, from, to)) << "the view does not turn";
  EXPECT_TRUE(picture(*w) == turned);
}

// A rotation of another length than 1 is divided by it, with one line, and draws the picture
// of its unit form typed into a fresh window (which gives no line); one within 1e-5 of length 1
// is taken as typed.
TEST_F(TypedRotation, ARotationOfAnotherLengthIsDividedByIt)
{
  const struct {
    std::array<const char*, 4> typed, unit;
    const char* line;
  } cases[] = {
      {{"0", "3", "0", "4"}, {"0", "0.6", "0", "0.8"},
       "Rotation 0 3 0 4 is not of length 1: 0 0.6000000238418579 0 0.800000011920929 used"},
      {{"0,02", "0", "-0,02", "0"}, {"0.70710678", "0", "-0.70710678", "0"},
       "Rotation 0.02 0 -0.02 0 is not of length 1: 0.7071067690849304 0 -0.7071067690849304 0 "
       "used"},
      {{"1.000005", "0", "0", "0.00001"}, {"1.000005", "0", "0", "0.00001"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed[1]);
    auto w = shownWithView();
    const QImage first = picture(*w);
    w->getTerm()->clear();
    const std::string out = typeRotation(*w, c.typed);
    const QImage drawn = picture(*w);
    if (*c.line) {
      EXPECT_EQ(w->getTerm()->toPlainText(), c.line);
      EXPECT_EQ(countOf(out, std::string("  ") + c.line + "\n"), 1) << out;
      EXPECT_FALSE(drawn == first) << "the rotation changes nothing in this picture";
    } else {
      EXPECT_EQ(w->getTerm()->toPlainText(), "");
      EXPECT_EQ(w->getWindow()->gettrackBall().getRotation(), QQuaternion(1.000005f, 0, 0, 0.00001f))
          << "taken as typed";
    }
    w.reset();
    auto unit = shownWithView();
    unit->getTerm()->clear();
    typeRotation(*unit, c.unit);
    EXPECT_EQ(unit->getTerm()->toPlainText(), "");
    EXPECT_TRUE(picture(*unit) == drawn) << "not the picture of the unit rotation";
  }
}

// A main window closed while an edit of its panel holds the focus: the editing ends as the
// panel goes, and the edit's slot must not run on a window half deleted (it rendered, and the
// render's refresh reached panels already gone).
TEST_F(TypedRotation, AWindowDeletedWhileAPanelEditHoldsTheFocusGoesQuietly)
{
  for (QZubLineEdit* C::*edit : {&C::Center1Edi, &C::Rot2Edi, &C::Trans3Edi}) {
    auto w = shownWithView();
    QZubLineEdit* e = controls(*w).*edit;
    typeInto(e, "2");
    ASSERT_TRUE(e->hasFocus());
    const std::string out = captureStdout([&] { w.reset(); });
    EXPECT_EQ(out, "");
  }
}

// The view keeps its centre and translation in single precision: a centre beyond it (1e39,
// 1e300) is refused as "beyond single precision", and a translation from 2^24 sizes of the mesh
// on, where floats lie more than the scene's size apart (4e7, 1e30, 1e300, -3.5e38), with that
// bound: the value in force kept and shown, the picture as it was. A translation below 2^24
// (16777215, exact in single precision) is taken and shown as typed.
TEST_F(TypedRotation, ACentreOrTranslationBeyondSinglePrecisionIsRefused)
{
  auto w = shownWithView();
  ZubMeshViewer* v = w->getWindow();
  C& c = controls(*w);
  const QImage first = picture(*w);
  const char* const single = "is beyond single precision";
  const char* const bound = "reaches 2^24 = 16777216 sizes of the mesh (the largest side of its box)";
  const struct {
    QZubLineEdit* edit;
    const char *field, *typed;
    bool taken;
    const char* why;
  } cases[] = {
      {c.Center2Edi, "Center 2", "1e39", false, single},
      {c.Center2Edi, "Center 2", "1e300", false, single},
      {c.Trans2Edi, "Translation 2", "4e7", false, bound},
      {c.Trans1Edi, "Translation 1", "1e30", false, bound},
      {c.Trans2Edi, "Translation 2", "1e300", false, bound},
      {c.Trans1Edi, "Translation 1", "-3.5e38", false, bound},
      {c.Trans3Edi, "Translation 3", "16777216", false, bound},
      {c.Trans1Edi, "Translation 1", "16777215", true, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.typed);
    const QVector3D centre = v->gettrackBall().getCenter(), shift = v->gettrackBall().getTranslation();
    const QString shown = k.edit->text();
    w->getTerm()->clear();
    captureStdout([&] {
      typeInto(k.edit, k.typed);
      QTest::keyClick(k.edit, Qt::Key_Return);
    });
    if (k.taken) {
      EXPECT_EQ(w->getTerm()->toPlainText(), "");
      EXPECT_EQ(v->gettrackBall().getTranslation().x(), 16777215.f);
      EXPECT_EQ(k.edit->text(), k.typed);
      continue;
    }
    EXPECT_EQ(w->getTerm()->toPlainText(),
              QString("%1: %2 %3: %4 is kept").arg(k.field, k.typed, k.why, shown));
    EXPECT_EQ(k.edit->text(), shown);
    EXPECT_EQ(v->gettrackBall().getCenter(), centre);
    EXPECT_EQ(v->gettrackBall().getTranslation(), shift);
    EXPECT_TRUE(picture(*w) == first) << "the picture changed";
  }
}
