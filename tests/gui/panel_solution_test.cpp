// Field, component, palette, colormap and isoline controls, and the report switches of the
// Preferences panel, driven through their controls in three linked main windows A, B and C;
// the state is read back from each scene window.
//
// The windows are never shown: a render draws nothing and refreshes no panel, so what the
// edits and combos show is what the slots wrote.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMetaObject>
#include <QSettings>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include "gui/qzubwidgets.h"
#include "linked_windows.h"
#include "render/render.h"

using W = ZubMeshViewerWidget;
using Edit = QZubLineEdit* ZubPanelControls::*;

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static const float* palArray(W& x) { return x.palArray; }

  // Writes a mesh and its field file into the folder and loads them into window k.
  void load(int k, const char* mesh, const char* fields)
  {
    const QString name = folder.path() + QString("/w%1.mesh").arg(k);
    writeFile(name, mesh);
    QString sol = name;
    sol.replace(".mesh", ".sol");
    writeFile(sol, fields);
    captureLinkedStdout([&] { w[k]->openMeshFile(name); });
    // What the panel refresh of the next render would do: the solution controls come alive.
    w[k]->setSolutionEnable();
    w[k]->setSolutionStateEnable();
    w[k]->setSolModifSolEnable();
  }
  void loadAll(const char* mesh, const char* fields)
  {
    for (int k = 0; k < 3; k++) load(k, mesh, fields);
  }
  static void writeFile(const QString& name, const char* text)
  {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  // A combo chosen by the user: the row becomes current, then `activated` runs its slot.
  static void choose(QComboBox* box, int row)
  {
    box->setCurrentIndex(row);
    ASSERT_TRUE(QMetaObject::invokeMethod(box, "activated", Q_ARG(int, row)));
  }
  // The items of a combo, joined by "|".
  static std::string items(QComboBox* box)
  {
    QStringList out;
    for (int i = 0; i < box->count(); i++) out << box->itemText(i);
    return out.join("|").toStdString();
  }
  // Text typed into an edit and confirmed.
  static void type(QZubLineEdit* edit, const char* text)
  {
    edit->setText(text);
    ASSERT_TRUE(QMetaObject::invokeMethod(edit, "editingFinished"));
  }
  static void typeLevels(W& x, const Edit (&edits)[5], const std::vector<const char*>& texts)
  {
    for (int i = 0; i < 5; i++) (controls(x).*edits[i])->setText(texts[i]);
  }
  // The texts of five level edits, joined by "|".
  static std::string levelTexts(W& x, const Edit (&edits)[5])
  {
    QStringList out;
    for (Edit e : edits) out << (controls(x).*e)->text();
    return out.join("|").toStdString();
  }
  const float* levels(int k) { return scene(k)->getpal()->getPal(); }
  bool forced(int k) { return scene(k)->getpal()->getIsForced(); }

  QTemporaryDir folder;
};

namespace {

const Edit kSolEdits[5] = {&ZubPanelControls::pal1Edi, &ZubPanelControls::pal2Edi,
                           &ZubPanelControls::pal3Edi, &ZubPanelControls::pal4Edi,
                           &ZubPanelControls::pal5Edi};
const Edit kStateEdits[5] = {&ZubPanelControls::pal1StateEdi, &ZubPanelControls::pal2StateEdi,
                             &ZubPanelControls::pal3StateEdi, &ZubPanelControls::pal4StateEdi,
                             &ZubPanelControls::pal5StateEdi};

// The two panels' palette controls.
struct Panel {
  const char* name;
  const Edit (&edits)[5];
  QZubPushButton* ZubPanelControls::*update;
  QZubPushButton* ZubPanelControls::*interpolate;
  QZubPushButton* ZubPanelControls::*log;
  QZubPushButton* ZubPanelControls::*reset;
};
const Panel kPanels[] = {
    {"Solution", kSolEdits, &ZubPanelControls::updPalBox, &ZubPanelControls::intPalBox,
     &ZubPanelControls::logPalBox, &ZubPanelControls::resetPalBox},
    {"State Manager", kStateEdits, &ZubPanelControls::updPalStateBox,
     &ZubPanelControls::intPalStateBox, &ZubPanelControls::logPalStateBox,
     &ZubPanelControls::resetPalStateBox},
};

// Three triangles in 3-D (vertices 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1), 5 (1.5,0.5)).
const char* const kMesh3D =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n5\n"
    "0 0 0 1\n1 0 0 2\n1 1 0 3\n0 1 0 4\n1.5 0.5 0 5\n"
    "Triangles\n3\n1 2 3 7\n1 3 4 8\n2 5 3 7\nEnd\n";
// The same in 2-D.
const char* const kMesh2D =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n5\n"
    "0 0 1\n1 0 2\n1 1 3\n0 1 4\n1.5 0.5 5\n"
    "Triangles\n3\n1 2 3 7\n1 3 4 8\n2 5 3 7\nEnd\n";
// Three scalar fields and one vector field at the vertices (field 1 ranges over 0 to 4, field 2
// over 0 to 40, field 3 over -4 to 0), one field at the triangles.
const char* const kFields3D =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n4 1 1 1 2\n"
    "0 0 0 1 0 0\n1 10 -1 2 0 0\n2 20 -2 3 0 0\n3 30 -3 4 0 0\n4 40 -4 5 0 0\n"
    "SolAtTriangles\n3\n1 1\n10\n20\n30\nEnd\n";
const char* const kFields2D =
    "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n5\n1 2\n"
    "1 0\n2 0\n3 0\n4 0\n5 0\nEnd\n";

}  // namespace

// --- palette edits and buttons ---------------------------------------------------------------

// Reading the edits applies nothing; decimal commas read as points, and a text that is no
// number (a comma taken for a point leaves two points; a word) keeps the level read before.
TEST_F(ZubMainWindowTest, PaletteEditsAreReadWithoutBeingApplied)
{
  loadAll(kMesh3D, kFields3D);
  const float before[5] = {levels(0)[0], levels(0)[1], levels(0)[2], levels(0)[3], levels(0)[4]};
  for (const Panel& p : kPanels) {
    SCOPED_TRACE(p.name);
    const float read[5] = {palArray(*w[0])[0], palArray(*w[0])[1], palArray(*w[0])[2],
                           palArray(*w[0])[3], palArray(*w[0])[4]};
    captureLinkedStdout([&] {
      typeLevels(*w[0], p.edits, {"1,5", "1,234.5", " 7 ", "abc", "-2e1"});
      type(controls(*w[0]).*p.edits[0], "1,5");
    });
    const float expected[5] = {1.5f, read[1], 7.f, read[3], -20.f};
    for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(palArray(*w[0])[i], expected[i]) << i;
    for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(levels(0)[i], before[i]) << i;
    EXPECT_FALSE(forced(0));
  }
}

// "Update Palette" sets the levels and the "Save Palette" flag here, and under propSol in the
// linked windows.
TEST_F(ZubMainWindowTest, UpdatePaletteReachesTheLinkedWindowsUnderTheSolutionGate)
{
  loadAll(kMesh3D, kFields3D);
  for (const Panel& p : kPanels) {
    for (int open = 0; open < 2; open++) {
      SCOPED_TRACE(std::string(p.name) + (open ? " gate open" : " gate shut"));
      // The display gate stays shut: with it open the panel refresh of the render hands the
      // State Manager's palette box on to the linked windows.
      setGates(0, open);
      float before[3][5];
      for (int k = 0; k < 3; k++) {
        scene(k)->setusePalette(false);
        const QSignalBlocker block(controls(*w[k]).UsePalBox);
        controls(*w[k]).UsePalBox->setCheckState(Qt::Unchecked);
        for (int i = 0; i < 5; i++) before[k][i] = levels(k)[i];
      }
      typeLevels(*w[1], p.edits, {"-1", "0", "3,5", "7", "9"});
      (controls(*w[1]).*p.update)->click();
      const float typed[5] = {-1.f, 0.f, 3.5f, 7.f, 9.f};
      for (int k = 0; k < 3; k++) {
        const bool reached = k == 1 || open;
        for (int i = 0; i < 5; i++)
          EXPECT_FLOAT_EQ(levels(k)[i], reached ? typed[i] : before[k][i])
              << "window " << k << " level " << i;
        EXPECT_EQ(forced(k), reached) << "window " << k;
      }
      // The linked windows' own edits are not written.
      EXPECT_NE((controls(*w[0]).*p.edits[2])->text(), "3,5");
    }
  }
}

// The inner levels: halves of sums for interpolation, geometric means for the log spacing,
// written into the panel's edits at six significant digits; the levels in force are the
// values shown.
TEST_F(ZubMainWindowTest, InterpolationAndLogSpacingWriteSixDigitLevels)
{
  loadAll(kMesh3D, kFields3D);
  setGates(0, 1);
  const char* const kFloor =
      "  %% WARNING: negative values for log. To avoid disaster, minimal set to 1.e-15\n";
  const struct Case {
    bool log;
    const char *min, *max;
    const char* shown;
    const char* out;
  } cases[] = {
      {false, "0", "1", "0|0.25|0.5|0.75|1", ""},
      {false, "-2", "3", "-2|-0.75|0.5|1.75|3", ""},
      {false, "0", "1234560", "0|308640|617280|925920|1.23456e+06", ""},
      {true, "1", "100", "1|3.16228|10|31.6228|100", ""},
      {true, "0.001", "1000", "0.001|0.0316228|1|31.6228|1000", ""},
      {true, "0", "100", "1e-15|1.77828e-11|3.16228e-07|0.00562341|100", kFloor},
      {true, "-5", "100", "1e-15|1.77828e-11|3.16228e-07|0.00562341|100", kFloor},
  };
  for (const Panel& p : kPanels) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.name) + " " + c.min + " .. " + c.max + (c.log ? " log" : ""));
      for (int k = 0; k < 3; k++) scene(k)->setRenLogSolOn(!c.log);
      typeLevels(*w[1], p.edits, {c.min, "7", "7", "7", c.max});
      const std::string out = captureLinkedStdout(
          [&] { (controls(*w[1]).*(c.log ? p.log : p.interpolate))->click(); });
      EXPECT_EQ(out, c.out);
      EXPECT_EQ(levelTexts(*w[1], p.edits), c.shown);
      for (int k = 0; k < 3; k++) {
        for (int i = 0; i < 5; i++)
          EXPECT_FLOAT_EQ(levels(k)[i], QString(c.shown).split('|')[i].toFloat()) << "window " << k << " " << i;
        EXPECT_TRUE(forced(k)) << "window " << k;
      }
      EXPECT_EQ(scene(1)->getRen().LogSolOn, c.log);
      // The flag of the spacing is the clicking window's alone.
      EXPECT_EQ(scene(0)->getRen().LogSolOn, !c.log);
    }
  }
}

// Interpolation starts from the minimum and maximum as typed; the levels in force afterwards
// are the six-digit values the edits show, not the typed ones.
TEST_F(ZubMainWindowTest, SpacedLevelsInForceAreTheShownValues)
{
  loadAll(kMesh3D, kFields3D);
  typeLevels(*w[0], kSolEdits, {"0.1234567", "0", "0", "0", "2.0000004"});
  controls(*w[0]).intPalBox->click();
  EXPECT_EQ(levelTexts(*w[0], kSolEdits),
            "0.123457|0.592593|1.06173|1.53086|2");
  EXPECT_FLOAT_EQ(levels(0)[0], 0.123457f);
  EXPECT_FLOAT_EQ(levels(0)[4], 2.f);
}

// A maximum of 1e-15 or less is refused with a warning: the levels stay as typed and applied,
// linear, with the "Save Palette" flag set; the log flag stays set.
TEST_F(ZubMainWindowTest, LogSpacingRefusesANonPositiveMaximum)
{
  loadAll(kMesh3D, kFields3D);
  // 1e-16 (not 1e-15, which single precision stores a little above 1e-15).
  for (const char* max : {"0", "1e-16", "-3"}) {
    SCOPED_TRACE(max);
    scene(2)->setusePalette(false);
    typeLevels(*w[2], kStateEdits, {"-9", "-8", "-7", "-6", max});
    const std::string out = captureLinkedStdout([&] { controls(*w[2]).logPalStateBox->click(); });
    EXPECT_EQ(out,
              "  %% WARNING: negative values found in the max of the palette. Palette not set as "
              "log to avoid disaster\n");
    EXPECT_EQ(levelTexts(*w[2], kStateEdits), std::string("-9|-8|-7|-6|") + max);
    const float typed[5] = {-9.f, -8.f, -7.f, -6.f, QString(max).toFloat()};
    for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(levels(2)[i], typed[i]) << i;
    EXPECT_TRUE(forced(2));
    EXPECT_TRUE(scene(2)->getRen().LogSolOn);
  }
}

// "Reset Palette" clears the flag and computes the levels from the field again, here and under
// propSol in the linked windows. After a reset a change of field gives levels of the new field;
// after an update the typed levels stay.
TEST_F(ZubMainWindowTest, ResetPaletteReturnsToTheLevelsOfTheField)
{
  loadAll(kMesh3D, kFields3D);
  setGates(1, 1);
  std::vector<float> ofField1(levels(0), levels(0) + 5);
  ASSERT_LT(ofField1[0], ofField1[4]);

  typeLevels(*w[0], kSolEdits, {"-1", "0", "1", "2", "3"});
  controls(*w[0]).updPalBox->click();
  controls(*w[1]).resetPalStateBox->click();
  for (int k = 0; k < 3; k++) {
    EXPECT_FALSE(forced(k)) << "window " << k;
    EXPECT_EQ(std::vector<float>(levels(k), levels(k) + 5), ofField1) << "window " << k;
  }

  // Field 2 (ten times field 1) after a reset: levels of field 2.
  call(*w[0], "setithSolVisuBox");
  choose(controls(*w[0]).ithSolBox, 2);
  ASSERT_EQ(scene(0)->getIthVerSol(), 2);
  EXPECT_FLOAT_EQ(levels(0)[4], 10 * ofField1[4]);
  choose(controls(*w[0]).ithSolBox, 1);

  // After an update, a change of field through the scene keeps the typed levels.
  setGates(0, 0);
  // Typed again: every render writes the scene's levels into the edits.
  typeLevels(*w[0], kSolEdits, {"-1", "0", "1", "2", "3"});
  controls(*w[0]).updPalBox->click();
  scene(0)->updateSolution(1);
  ASSERT_EQ(scene(0)->getIthVerSol(), 2);
  const float typed[5] = {-1.f, 0.f, 1.f, 2.f, 3.f};
  for (int i = 0; i < 5; i++) EXPECT_FLOAT_EQ(levels(0)[i], typed[i]) << i;

  // With the gate shut the reset stays in its window.
  controls(*w[1]).updPalBox->click();
  controls(*w[1]).resetPalBox->click();
  EXPECT_FALSE(forced(1));
  EXPECT_TRUE(forced(0));
}

// --- colormap ------------------------------------------------------------------------------

// Items 0 ("ColorMap") and 1 ("rainbow") give colormap 0, item i colormap i - 1; the choice
// follows propKeys, not propSol.
TEST_F(ZubMainWindowTest, ColormapChoiceFollowsTheDisplayGate)
{
  loadAll(kMesh3D, kFields3D);
  const struct {
    int item, keys, sol;
    int colormap;
    bool reaches;
  } cases[] = {{5, 1, 0, 4, true}, {0, 1, 1, 0, true}, {15, 1, 1, 14, true},
               {1, 1, 0, 0, true}, {8, 0, 1, 7, false}, {3, 0, 0, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    for (int k = 0; k < 3; k++) scene(k)->setcm(9);
    setGates(c.keys, c.sol);
    choose(controls(*w[1]).colormapBox, c.item);
    for (int k = 0; k < 3; k++) {
      const int expected = k == 1 || c.reaches ? c.colormap : 9;
      EXPECT_EQ(scene(k)->getcm(), expected) << "window " << k;
      EXPECT_EQ((int)scene(k)->getpal()->getColormap(), expected) << "window " << k;
    }
  }
  // The State Manager's combo runs the same slot.
  setGates(1, 0);
  choose(controls(*w[2]).colormapStateBox, 7);
  for (int k = 0; k < 3; k++) EXPECT_EQ(scene(k)->getcm(), 6) << "window " << k;
}

// Without a mesh of vertices only the choice is kept: nothing reaches the linked windows.
TEST_F(ZubMainWindowTest, ColormapWithoutMeshIsStoredOnly)
{
  load(0, kMesh3D, kFields3D);
  load(2, kMesh3D, kFields3D);
  setGates(1, 1);
  choose(controls(*w[1]).colormapBox, 4);
  EXPECT_EQ(scene(1)->getcm(), 3);
  EXPECT_EQ(scene(1)->getpal(), nullptr);
  EXPECT_EQ(scene(0)->getcm(), 0);
  EXPECT_EQ(scene(2)->getcm(), 0);
  // A loaded window propagates to the others, the empty one included.
  choose(controls(*w[0]).colormapBox, 6);
  for (int k = 0; k < 3; k++) EXPECT_EQ(scene(k)->getcm(), 5) << "window " << k;
}

// A state file's colormap goes through the colormap choice of its window's main window: under
// propKeys the linked windows take it too.
TEST_F(ZubMainWindowTest, StateFileColormapFollowsTheDisplayGate)
{
  loadAll(kMesh3D, kFields3D);
  std::string name = folder.path().toStdString() + "/c.state";
  scene(1)->setcm(6);
  captureLinkedStdout([&] { scene(1)->writeState(&name[0], false); });
  for (int open = 0; open < 2; open++) {
    SCOPED_TRACE(open);
    for (int k = 0; k < 3; k++) scene(k)->setcm(2);
    setGates(open, 1 - open);
    captureLinkedStdout([&] { scene(1)->loadState(name.c_str(), false); });
    for (int k = 0; k < 3; k++) {
      const int expected = k == 1 || open ? 6 : 2;
      EXPECT_EQ(scene(k)->getcm(), expected) << "window " << k;
      EXPECT_EQ((int)scene(k)->getpal()->getColormap(), expected) << "window " << k;
    }
  }
}

// --- isolines ------------------------------------------------------------------------------

// Before any mesh the windows have no palette: the count reaches the linked boxes and nothing
// else. With meshes, every palette takes it under propKeys.
TEST_F(ZubMainWindowTest, IsolineCountPropagatesByValueWithOrWithoutPalette)
{
  setGates(1, 0);
  controls(*w[1]).nbrIsoBox->setValue(7);
  for (int k = 0; k < 3; k++) EXPECT_EQ(controls(*w[k]).nbrIsoBox->value(), 7) << "window " << k;

  loadAll(kMesh3D, kFields3D);
  for (int open = 0; open < 2; open++) {
    setGates(open, 1);
    for (int k = 0; k < 3; k++) scene(k)->getpal()->setNbrIso(3);
    // What the boxes show since the last render refreshed them.
    int shown[3];
    for (int k = 0; k < 3; k++) shown[k] = controls(*w[k]).nbrIsoBox->value();
    controls(*w[0]).nbrIsoBox->setValue(20 + open);
    for (int k = 0; k < 3; k++) {
      const bool reached = k == 0 || open;
      EXPECT_EQ(scene(k)->getpal()->getNbrIso(), reached ? 20 + open : 3) << "window " << k;
      EXPECT_EQ(controls(*w[k]).nbrIsoBox->value(), reached ? 20 + open : shown[k])
          << "window " << k;
    }
  }
}

// --- fields ----------------------------------------------------------------------------------

// The kind items list the kinds present; the field items name each field of the current kind
// by number, kind and name (a field without name is "at Vertices", with a trailing blank).
TEST_F(ZubMainWindowTest, FieldCombosListTheFieldsOfTheCurrentKind)
{
  load(0, kMesh3D, kFields3D);
  std::strcpy(scene(0)->getObj()->verSol->next->name, "Pressure");
  captureLinkedStdout([&] {
    call(*w[0], "setcurSolVisuBox");
    w[0]->setithSolStateBox();
    call(*w[0], "setcurSolModifSolBox");
  });
  const std::string kinds = "curSol|SOLVER|SOLELT";
  EXPECT_EQ(items(controls(*w[0]).curSolBox), kinds);
  EXPECT_EQ(items(controls(*w[0]).curSolModifSolBox), kinds);
  EXPECT_EQ(items(controls(*w[0]).ithSolStateBox),
            "ithSol|1 Scalar at Vertices |2 Scalar Pressure|3 Scalar at Vertices |"
            "4 Vector at Vertices ");
  EXPECT_EQ(controls(*w[0]).ithSolStateBox->itemData(0).toInt(), -1);
  EXPECT_EQ(controls(*w[0]).ithSolStateBox->itemData(4).toInt(), 3);
  // Nothing selected by a fill.
  EXPECT_EQ(controls(*w[0]).ithSolStateBox->currentIndex(), 0);

  scene(0)->setSolLocation(2);
  call(*w[0], "setithSolModifSolBox");
  EXPECT_EQ(items(controls(*w[0]).ithSolModifSolBox),
            "ithSol|1 Solution at Elements");

  // A window without fields at elements gets no "SOLELT".
  load(1, kMesh2D, kFields2D);
  w[1]->setcurSolStateBox();
  EXPECT_EQ(items(controls(*w[1]).curSolStateBox), "curSol|SOLVER");
}

// The kind by the chosen text, from any of the three combos; the title changes nothing. Under
// propSol the linked windows take the same kind.
TEST_F(ZubMainWindowTest, FieldKindChoiceTakesTheTextOfTheComboUsed)
{
  loadAll(kMesh3D, kFields3D);
  for (auto& x : w) {
    call(*x, "setcurSolVisuBox");
    x->setcurSolStateBox();
    call(*x, "setcurSolModifSolBox");
  }
  const struct {
    QZubComboBox* ZubPanelControls::*box;
    int row, keys, sol;
    int kind;
    bool reaches;
  } cases[] = {
      {&ZubPanelControls::curSolBox, 2, 0, 1, 2, true},
      {&ZubPanelControls::curSolStateBox, 1, 0, 1, 1, true},
      {&ZubPanelControls::curSolModifSolBox, 2, 1, 0, 2, false},
      {&ZubPanelControls::curSolStateBox, 0, 1, 1, 1, true},  // the title: kind as it was
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    for (int k = 0; k < 3; k++) scene(k)->setSolLocation(1);
    // The other combos show another row, so that reading the wrong one shows.
    for (auto b : {&ZubPanelControls::curSolBox, &ZubPanelControls::curSolStateBox,
                   &ZubPanelControls::curSolModifSolBox})
      (controls(*w[1]).*b)->setCurrentIndex(c.row == 2 ? 1 : 2);
    setGates(c.keys, c.sol);
    choose(controls(*w[1]).*c.box, c.row);
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(scene(k)->getSolLocation(), k == 1 || c.reaches ? c.kind : 1) << "window " << k;
  }
}

// The linked windows move by the same step, not to the same field; a step out of range keeps
// the field. The palette flag is cleared and a solution display that was off is switched on.
TEST_F(ZubMainWindowTest, FieldChoiceMovesTheLinkedWindowsByTheSameStep)
{
  loadAll(kMesh3D, kFields3D);
  for (auto& x : w) call(*x, "setithSolVisuBox");
  setGates(0, 1);
  scene(0)->updateSolution(0);  // A on field 1
  scene(1)->updateSolution(1);  // B on field 2
  scene(2)->updateSolution(3);  // C on field 4
  for (int k = 0; k < 3; k++) {
    scene(k)->setusePalette(true);
    scene(k)->setRenSolOn(0);
  }
  choose(controls(*w[1]).ithSolBox, 3);
  const int field[3] = {2, 3, 4};
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(scene(k)->getIthVerSol(), field[k]) << "window " << k;
    EXPECT_FALSE(forced(k)) << "window " << k;
    // setSolOn(2) under propSol: "SolOn 1: Exact" everywhere.
    EXPECT_EQ(scene(k)->getRen().SolOn, 1) << "window " << k;
  }

  // The title row: a step of minus the field, ignored; the flag is still cleared.
  setGates(0, 0);
  scene(1)->setusePalette(true);
  scene(1)->setRenSolOn(0);
  choose(controls(*w[1]).ithSolBox, 0);
  EXPECT_EQ(scene(1)->getIthVerSol(), 3);
  EXPECT_FALSE(forced(1));
  EXPECT_EQ(scene(1)->getRen().SolOn, 1);
}

// The component by the chosen text; the title reads as the norm. Both combos, each its own
// slot; under propSol the linked windows take the code whatever their combos show. A 2-D mesh
// has no z item.
TEST_F(ZubMainWindowTest, ComponentChoiceSetsTheCodeInEveryLinkedWindow)
{
  loadAll(kMesh3D, kFields3D);
  for (auto& x : w) {
    call(*x, "setcompVecBox");
    call(*x, "setcompVecStateBox");
  }
  const std::string all = "Vector Component|Norm|X Component|Y Component|Z Component";
  EXPECT_EQ(items(controls(*w[0]).compVecBox), all);
  EXPECT_EQ(items(controls(*w[0]).compVecStateBox), all);
  const struct {
    QZubComboBox* ZubPanelControls::*box;
    int row, sol, code;
  } cases[] = {{&ZubPanelControls::compVecBox, 3, 1, 2},
               {&ZubPanelControls::compVecStateBox, 4, 1, 3},
               {&ZubPanelControls::compVecBox, 0, 1, 0},
               {&ZubPanelControls::compVecStateBox, 2, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    for (int k = 0; k < 3; k++) scene(k)->setVecComp(3 - c.code);
    setGates(1 - c.sol, c.sol);
    choose(controls(*w[2]).*c.box, c.row);
    for (int k = 0; k < 3; k++)
      EXPECT_EQ(scene(k)->getVecComp(), k == 2 || c.sol ? c.code : 3 - c.code) << "window " << k;
  }
  // A text that names no component: the message, and the code stays everywhere.
  setGates(0, 1);
  for (int k = 0; k < 3; k++) scene(k)->setVecComp(1);
  controls(*w[0]).compVecBox->addItem("Magnitude");
  const std::string out =
      captureLinkedStdout([&] { choose(controls(*w[0]).compVecBox, 5); });
  EXPECT_EQ(out, "Unknown component \n");
  for (int k = 0; k < 3; k++) EXPECT_EQ(scene(k)->getVecComp(), 1) << "window " << k;

  load(1, kMesh2D, kFields2D);
  call(*w[1], "setcompVecStateBox");
  EXPECT_EQ(items(controls(*w[1]).compVecStateBox),
            "Vector Component|Norm|X Component|Y Component");
}

// The warp field is the leading number of the chosen item, 0 for the title; nothing else.
TEST_F(ZubMainWindowTest, WarpFieldIsTheLeadingNumberOfTheItem)
{
  QZubComboBox* box = controls(*w[0]).warpithSolBox;
  box->clear();
  box->addItem("Vector to warp", -1);
  box->addItem("4 Vector at Vertices ", 3);
  box->addItem("12 Vector at Vertices ", 11);
  const int expected[3] = {0, 4, 12};
  for (int row : {1, 2, 0}) {
    choose(box, row);
    EXPECT_EQ(scene(0)->getWarpField(), expected[row]) << row;
  }
  EXPECT_EQ(scene(1)->getWarpField(), 0);
}

// The solution controls are enabled exactly while a field is loaded.
TEST_F(ZubMainWindowTest, SolutionControlsAreEnabledWhileAFieldIsLoaded)
{
  ZubPanelControls& c = controls(*w[0]);
  QWidget* const watched[] = {c.pal1Edi, c.colormapBox, c.nbrIsoBox, c.pal5StateEdi,
                              c.compVecStateBox, c.curSolModifSolBox};
  auto refresh = [&] {
    w[0]->setSolutionEnable();
    w[0]->setSolutionStateEnable();
    w[0]->setSolModifSolEnable();
  };
  for (QWidget* x : watched) x->setEnabled(true);
  refresh();
  for (QWidget* x : watched) EXPECT_FALSE(x->isEnabled()) << x->objectName().toStdString();
  load(0, kMesh3D, kFields3D);
  refresh();
  for (QWidget* x : watched) EXPECT_TRUE(x->isEnabled()) << x->objectName().toStdString();
}

// --- report switches of the Preferences panel --------------------------------------------------

// Each keeps its key (1 or 0) and takes the check state itself in this window only; a state no
// box delivers is reported, leaves the key and still sets the switch.
TEST_F(ZubMainWindowTest, ReportSwitchesStoreTheirKeyAndTakeTheCheckState)
{
  using Read = int (ZubMeshViewer::*)() const;
  const struct {
    const char* slot;
    const char* key;
    QZubCheckBox* ZubPanelControls::*box;
    Read read;
  } cases[] = {
      {"setSolButton", "Sol Pref", &ZubPanelControls::solBox, &ZubMeshViewer::getSolPref},
      {"setAngButton", "Ang Pref", &ZubPanelControls::angBox, &ZubMeshViewer::getAngPref},
      {"setMetButton", "Met Pref", &ZubPanelControls::metBox, &ZubMeshViewer::getMetPref},
      {"setVerEltButton", "Ver Elt Pref", &ZubPanelControls::verEltBox,
       &ZubMeshViewer::getVerEltPref},
  };
  QSettings settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    for (Qt::CheckState s : {Qt::Checked, Qt::Unchecked, Qt::Checked}) {
      (controls(*w[1]).*c.box)->setCheckState(s);
      EXPECT_EQ((scene(1)->*c.read)(), (int)s);
      EXPECT_EQ(settings.value(c.key).toInt(), s == Qt::Checked ? 1 : 0);
      EXPECT_EQ((scene(0)->*c.read)(), 0);
      EXPECT_EQ((scene(2)->*c.read)(), 0);
    }
    EXPECT_EQ(captureLinkedStdout([&] { call(*w[1], c.slot, 1); }),
              "%Warning: Pref Menu: unknown check box status: 1 \n");
    EXPECT_EQ((scene(1)->*c.read)(), 1);
    EXPECT_EQ(settings.value(c.key).toInt(), 1);
  }
}

// A window built later starts from the stored keys.
TEST_F(ZubMainWindowTest, ReportSwitchesStartFromTheStoredKeys)
{
  QSettings settings;
  settings.setValue("Sol Pref", 1);
  settings.setValue("Ang Pref", 0);
  settings.setValue("Met Pref", 1);
  settings.setValue("Ver Elt Pref", 1);
  std::unique_ptr<W> later;
  captureLinkedStdout([&] { later.reset(new W(QSurfaceFormat::defaultFormat(), 4, 4)); });
  const ZubMeshViewer* v = later->getWindow();
  EXPECT_EQ(v->getSolPref(), 1);
  EXPECT_EQ(v->getAngPref(), 0);
  EXPECT_EQ(v->getMetPref(), 1);
  EXPECT_EQ(v->getVerEltPref(), 1);
  EXPECT_TRUE(controls(*later).solBox->isChecked());
  captureLinkedStdout([&] { later->close(); });
  for (const char* key : {"Sol Pref", "Ang Pref", "Met Pref", "Ver Elt Pref"}) settings.remove(key);
}
