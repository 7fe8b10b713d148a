// The CAD menu and the "Modify CAD" tool window on a real viewer: models written by the test
// with OpenCASCADE (a box [0, 2] x [-1, 1] x [0, 0.5] and a cylinder), opened through the menu
// with a dialog driver, then scaled, cut and saved through the panel's controls. Expected
// boxes come from the shapes' dimensions.
#include <BRep_Builder.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QImage>
#include <QLocale>
#include <QQuaternion>
#include <QTest>
#include <array>
#include <cmath>

#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Writes `shape` as STEP; whether it was written.
bool writeStep(const TopoDS_Shape& shape, const QString& name)
{
  IFSelect_ReturnStatus written = IFSelect_RetVoid;
  captureStdout([&] {
    STEPControl_Writer writer;
    writer.Transfer(shape, STEPControl_AsIs);
    written = writer.Write(name.toUtf8().constData());
  });
  return written == IFSelect_RetDone;
}

// The faces of a STEP file, read by OpenCASCADE's own reader; -1 when it cannot be read.
int stepFaces(const QString& name)
{
  int faces = -1;
  captureStdout([&] {
    STEPControl_Reader reader;
    if (reader.ReadFile(name.toUtf8().constData()) != IFSelect_RetDone || reader.TransferRoots() <= 0)
      return;
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(reader.OneShape(), TopAbs_FACE, map);
    faces = map.Extent();
  });
  return faces;
}

struct SeenDialog {
  QString title;
  QStringList filters;
  bool nonNative = false;
};

// Answers the next file dialog with `names` (cancels it when empty), recording what it shows.
void answerFileDialogSeeing(const QStringList& names, SeenDialog* seen)
{
  whenDialogShows([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; },
                  [=](QWidget* w) {
                    QFileDialog* d = qobject_cast<QFileDialog*>(w);
                    seen->title = d->windowTitle();
                    seen->filters = d->nameFilters();
                    seen->nonNative = d->testOption(QFileDialog::DontUseNativeDialog);
                    chooseFilesInDialog(d, names);
                  });
}

class CadCommands : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    folder.reset(new TempFolder);
    boxFile = folder->path("box.brep");
    BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0, -1, 0), 2, 2, 0.5).Shape(),
                     boxFile.toUtf8().constData());
    cylinderFile = folder->path("cylinder.brep");
    BRepTools::Write(BRepPrimAPI_MakeCylinder(1, 3).Shape(), cylinderFile.toUtf8().constData());
    w = makeWindow();
  }
  void TearDown() override
  {
    w.reset();
    folder.reset();
  }

  // Chooses an entry of the CAD menu by clicks on the shown window; what it prints.
  std::string choose(const QString& text)
  {
    if (!w->isVisible()) {
      w->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    bool chosen = false;
    const std::string out = captureStdout([&] { chosen = chooseMenuItem(menuBar(*w), "&CAD", text); });
    EXPECT_TRUE(chosen) << text.toStdString();
    return out;
  }
  // Runs a menu command of the CAD menu, its dialog answered with `names`.
  std::string menu(const QString& text, const QStringList& names, SeenDialog* seen = nullptr)
  {
    SeenDialog ignored;
    answerFileDialogSeeing(names, seen ? seen : &ignored);
    return choose(text);
  }
  // The CAD Manager's window, opened from the menu as a user opens it to type into it.
  QWidget* manager()
  {
    if (!cadWindow(*w)->isVisible()) choose("&CAD Manager");
    EXPECT_TRUE(QTest::qWaitForWindowExposed(cadWindow(*w)));
    return cadWindow(*w);
  }
  QLineEdit* edit(const char* name)
  {
    return cadWindow(*w)->findChild<QLineEdit*>(QString("cli:%1:1").arg(name));
  }
  std::array<QString, 6> boxTexts()
  {
    std::array<QString, 6> t;
    for (int i = 0; i < 6; i++) t[i] = edit(QString("CADbbox%1Edi").arg(i + 1).toUtf8())->text();
    return t;
  }
  // Types over the text of an edit of the CAD Manager as a user does (the text selected with
  // Ctrl+A and typed over, or deleted), and finishes the editing with Return unless `enter` is
  // false (the text then stays typed and not entered, until the focus leaves the edit).
  void type(const char* name, const QString& text, bool enter = true)
  {
    manager();
    QLineEdit* e = edit(name);
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, e->rect().center());
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
      QTest::keyClick(e, Qt::Key_Delete);
    else
      QTest::keyClicks(e, text);
    EXPECT_EQ(e->text(), text) << name;
    if (enter) QTest::keyClick(e, Qt::Key_Return);
  }
  // Clicks a button of the CAD Manager at its middle; what it prints.
  std::string click(const char* name)
  {
    QPushButton* button = manager()->findChild<QPushButton*>(name);
    EXPECT_NE(button, nullptr) << name;
    return captureStdout([&] {
      if (button) QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    });
  }
  std::array<double, 6> meshBox()
  {
    double b[6];
    ZubInt_Status status = {};
    zub_ComputeMeshBoundingBoxVertices(w->getWindow()->getObj(), b, &status);
    return {b[0], b[1], b[2], b[3], b[4], b[5]};
  }
  void expectMeshBox(const std::array<double, 6>& expected)
  {
    const std::array<double, 6> box = meshBox();
    for (int i = 0; i < 6; i++) EXPECT_NEAR(box[i], expected[i], 1e-9) << "entry " << i;
  }

  std::unique_ptr<TempFolder> folder;
  QString boxFile, cylinderFile;
  std::unique_ptr<W> w;
};

TEST_F(CadCommands, OpenCommandsLoadTheFirstChosenFileInTheirMode)
{
  struct Case {
    const char* action;
    int mode;
  };
  const Case cases[] = {{"&Open CAD File", 1}, {"&Open CAD File as Tessellation", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Whatever the window showed before (here the other model) is replaced.
    menu("&Open CAD File", {cylinderFile});
    SeenDialog seen;
    const std::string out = menu(c.action, {boxFile, cylinderFile}, &seen);
    EXPECT_EQ(seen.title, "Select one CAD file to open");
    EXPECT_EQ(seen.filters, QStringList({"CAD (*.iges *.igs *.step *.stp *.brep)",
                                         "All Files (*.*)"}));
    EXPECT_TRUE(seen.nonNative);
    const std::string path = boxFile.toStdString();
    const size_t loading = out.find("\n  Loading CAD file " + path + "\n");
    EXPECT_NE(loading, std::string::npos) << out;
    EXPECT_NE(out.find("  %% " + path + " OPENED\n", loading), std::string::npos) << out;
    // The defaults of the box's size (largest extent 2): side 0.05, sag 0.002.
    EXPECT_NE(out.find("angle = 15.000000,  relSide = 0.050000,  relSag = 0.002000"),
              std::string::npos)
        << out;
    EXPECT_EQ(countOf(out, "OPENED"), 1);
    EXPECT_EQ(w->windowTitle(), "[1] box.brep");
    EXPECT_EQ(w->getWindow()->getCADMode(), c.mode);
    expectMeshBox({0, 2, -1, 1, 0, 0.5});
  }
  // Cancelled: nothing is loaded.
  const std::string out = menu("&Open CAD File", {});
  EXPECT_EQ(out.find("Loading CAD file"), std::string::npos) << out;
  EXPECT_EQ(w->windowTitle(), "[1] box.brep");
  expectMeshBox({0, 2, -1, 1, 0, 0.5});
}

// A file that cannot be read as a model leaves the window as it was: untitled and without a
// model in a new window, the model, its title and its mesh after one was opened. The terminal
// panel says which file failed and why.
TEST_F(CadCommands, UnreadableFileLeavesTheWindowAsItWas)
{
  const QString native = folder->write("part.egads", "not for this kernel");
  const QString said = "CAD File " + native + " NOT OPENED\na file format the CAD reader does not read";
  std::string out = menu("&Open CAD File", {native});
  EXPECT_NE(out.find("EGADS: load Model failed \n"), std::string::npos) << out;
  EXPECT_EQ(w->windowTitle(), "Zubel 4");
  EXPECT_EQ(w->getWindow()->getCADModel(), nullptr);
  EXPECT_TRUE(w->getTerm()->toPlainText().endsWith(said)) << w->getTerm()->toPlainText().toStdString();

  menu("&Open CAD File", {boxFile});
  const egObject* model = w->getWindow()->getCADModel();
  ASSERT_NE(model, nullptr);
  out = menu("&Open CAD File as Tessellation", {native});
  EXPECT_NE(out.find("EGADS: load Model failed \n"), std::string::npos) << out;
  EXPECT_EQ(w->windowTitle(), "[1] box.brep");
  EXPECT_EQ(w->getWindow()->getCADModel(), model);
  EXPECT_EQ(w->getWindow()->getCADMode(), 1);
  expectMeshBox({0, 2, -1, 1, 0, 0.5});
  EXPECT_TRUE(w->getTerm()->toPlainText().endsWith(said)) << w->getTerm()->toPlainText().toStdString();
}

// A model without any shape in it (an empty compound) opens, replaces the window's mesh
// object and stops before a scene is built: the bottom bar must pick in the new object, not in
// the freed one (which the address sanitizer reports). As a user does it: the pick kind chosen
// with the keyboard, the model opened by the menu, a number typed and Return pressed.
TEST_F(CadCommands, AnEmptyModelLeavesTheBottomBarTheWindowsMesh)
{
  const QString emptyFile = folder->path("empty.brep");
  TopoDS_Compound nothing;
  BRep_Builder().MakeCompound(nothing);
  ASSERT_TRUE(BRepTools::Write(nothing, emptyFile.toUtf8().constData()));
  ZubMessage::setNoUser(true);
  menu("&Open CAD File as Tessellation", {boxFile});
  ZubBottom* bar = w->getBottom();
  QZubComboBox* kinds = bar->getPickBox();
  kinds->setFocus();
  QTest::keyClick(kinds, Qt::Key_End);
  ASSERT_EQ(kinds->currentText(), "Triangle");

  menu("&Open CAD File", {emptyFile});
  EXPECT_EQ(w->windowTitle(), "[1] empty.brep");
  EXPECT_EQ(bar->getObj(), w->getWindow()->getObj());
  EXPECT_EQ(kinds->count(), 1);
  QZubLineEdit* input = bar->getInputEdit();
  input->clear();
  QTest::keyClicks(input, "1");
  const std::string out = captureStdout([&] { QTest::keyClick(input, Qt::Key_Return); });
  EXPECT_NE(out.find("Please select a type of element for picking"), std::string::npos) << out;
  ZubMessage::setNoUser(false);
}

TEST_F(CadCommands, CadManagerFillsTheBoxEditsFromTheSceneBox)
{
  menu("&Open CAD File as Tessellation", {boxFile});
  ASSERT_FALSE(cadWindow(*w)->isVisible());
  choose("&CAD Manager");
  EXPECT_TRUE(cadWindow(*w)->isVisible());
  EXPECT_EQ(boxTexts(), (std::array<QString, 6>{"0", "-1", "0", "2", "2", "0.5"}));
  // Only the edits change: the box in use follows at the next reading of the edits.
  for (int i = 0; i < 6; i++) EXPECT_EQ(cadBox(*w)[i], 0.0);

  // Without its tool window the manager says so.
  QWidget* kept = cadWindow(*w);
  cadWindow(*w) = nullptr;
  const std::string out = choose("&CAD Manager");
  cadWindow(*w) = kept;
  EXPECT_EQ(out, "%Warning Widget CAD does not exist \n");
}

// Box texts longer than their fields (a corner at 0.1 and sides of 1/3 give 16 and 17 digits)
// are shown from their start, which says what the number is, not their tail ("...33333"):
// after the open, and through the refresh of a frame.
TEST_F(CadCommands, LongBoxTextsAreShownFromTheirStart)
{
  const QString thirds = folder->path("thirds.brep");
  BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(0.1, 0.7, -0.3), 1.0 / 3, 2.0 / 3, 0.1).Shape(),
                   thirds.toUtf8().constData());
  menu("&Open CAD File as Tessellation", {thirds});
  manager();
  for (bool rendered : {false, true}) {
    if (rendered) captureStdout([&] { QTest::keyClick(w->getWindow(), 'K'); });
    int longer = 0;
    for (const char* name : {"CADbbox1Edi", "CADbbox2Edi", "CADbbox3Edi", "CADbbox4Edi",
                             "CADbbox5Edi", "CADbbox6Edi"}) {
      SCOPED_TRACE(std::string(name) + (rendered ? ", after a frame" : ""));
      QLineEdit* e = edit(name);
      longer += e->fontMetrics().horizontalAdvance(e->text()) > e->contentsRect().width();
      EXPECT_EQ(e->cursorPosition(), 0) << e->text().toStdString();
    }
    EXPECT_GE(longer, 2) << "no text is longer than its field";
  }
}

// The six box fields follow the model, also through the panel refresh that every frame runs
// (here set off by the key K, which only renders): after an open, after opening another model
// over fields the user typed into, after a scaling. Solid Body then cuts by the model's box
// without anything typed.
TEST_F(CadCommands, BoxFieldsShowTheModelsBoxThroughEveryFrame)
{
  const QString otherFile = folder->path("other.brep");
  BRepTools::Write(BRepPrimAPI_MakeBox(gp_Pnt(1, 2, 3), 4, 5, 6).Shape(),
                   otherFile.toUtf8().constData());
  auto render = [&] { captureStdout([&] { QTest::keyClick(w->getWindow(), 'K'); }); };
  menu("&Open CAD File as Tessellation", {boxFile});
  choose("&CAD Manager");
  render();
  const std::array<QString, 6> box{"0", "-1", "0", "2", "2", "0.5"};
  EXPECT_EQ(boxTexts(), box);

  const std::string out = click("CADSolidBoolBox:1");
  EXPECT_EQ(out.find("FAILS"), std::string::npos) << out;
  expectMeshBox({0, 2, -1, 1, 0, 0.5});
  render();
  EXPECT_EQ(boxTexts(), box);

  // Typed and not entered: a frame leaves the text as typed. Another model then replaces it.
  QLineEdit* dx = edit("CADbbox4Edi");
  type("CADbbox4Edi", "1,5", false);
  render();
  EXPECT_EQ(dx->text(), "1,5");
  menu("&Open CAD File", {otherFile});
  render();
  EXPECT_EQ(boxTexts(), (std::array<QString, 6>{"1", "2", "3", "4", "5", "6"}));
  // The same file again.
  menu("&Open CAD File", {boxFile});
  render();
  EXPECT_EQ(boxTexts(), box);

  type("CADscalingEdi", "2", false);
  click("CADscaleBox:1");
  render();
  EXPECT_EQ(boxTexts(), (std::array<QString, 6>{"0", "-2", "0", "4", "4", "1"}));
}

// The box fields of curved models show the model's own box, not its tessellation's (whose chords
// lie inside the curves: y from 1.25018 on the sphere), in digits that read back, and Solid Body
// of the box as shown keeps the model whole: the saved STEP has the model's faces. The exact
// boxes: the sphere of centre (-1, 2, 0.25) and radius 0.75; the torus of centre (0.5, -1, 2),
// radii 2 and 0.5, axis z; the 2 x 2 x 1 box with a hole of radius 0.5 (7 faces).
TEST_F(CadCommands, SolidBodyOfTheShownBoxKeepsACurvedModelWhole)
{
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 1).Shape();
  const TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(1, 1, -1), gp_Dir(0, 0, 1)), 0.5, 3.0).Shape();
  const struct {
    const char* name;
    TopoDS_Shape shape;
    std::array<double, 6> exact;  // x, y, z, dx, dy, dz
    int faces;
    // The texts, where OpenCASCADE's box is the exact one.
    std::array<QString, 6> texts;
  } models[] = {
      {"sphere.step", BRepPrimAPI_MakeSphere(gp_Pnt(-1, 2, 0.25), 0.75).Shape(), {-1.75, 1.25, -0.5, 1.5, 1.5, 1.5}, 1,
       {"-1.75", "1.25", "-0.5", "1.5", "1.5", "1.5"}},
      {"torus.step", BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0.5, -1, 2), gp_Dir(0, 0, 1)), 2.0, 0.5).Shape(),
       {-2, -3.5, 1.5, 5, 5, 1}, 1, {}},
      {"hole.step", BRepAlgoAPI_Cut(box, hole).Shape(), {0, 0, 0, 2, 2, 1}, 7, {"0", "0", "0", "2", "2", "1"}},
  };
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    const QString file = folder->path(m.name);
    ASSERT_TRUE(writeStep(m.shape, file));
    menu("&Open CAD File as Tessellation", {file});
    manager();
    const std::array<QString, 6> texts = boxTexts();
    if (!m.texts[0].isEmpty()) {
      EXPECT_EQ(texts, m.texts);
    }
    // Each text the shortest that reads back; the box holds the model, and by no more than
    // OpenCASCADE's precision (1e-7) on a side.
    double b[6];
    for (int i = 0; i < 6; i++) {
      bool number = false;
      b[i] = texts[i].toDouble(&number);
      EXPECT_TRUE(number) << texts[i].toStdString();
      EXPECT_EQ(QString::number(b[i], 'g', QLocale::FloatingPointShortest), texts[i]);
    }
    for (int k = 0; k < 3; k++) {
      const double lo = m.exact[k], hi = m.exact[k] + m.exact[k + 3];
      EXPECT_LE(b[k], lo) << k;
      EXPECT_GE(b[k], lo - 2e-7) << k;
      EXPECT_GE(b[k] + b[k + 3], hi) << k;
      EXPECT_LE(b[k] + b[k + 3], hi + 2e-7) << k;
    }
    const std::string out = click("CADSolidBoolBox:1");
    EXPECT_EQ(out.find("FAILS"), std::string::npos) << out;
    EXPECT_EQ(boxTexts(), texts);
    const QString saved = folder->path(QString("cut_%1").arg(m.name).replace(".step", ".stp"));
    menu("&Save CAD Model", {saved});
    EXPECT_EQ(stepFaces(saved), m.faces);
  }
}

// A Solid Body or a Scale that fails says why in the terminal panel, and leaves the model, its
// tessellation and the box the user typed as they were.
TEST_F(CadCommands, AFailedCutOrScalingKeepsTheTypedBoxAndSaysWhy)
{
  menu("&Open CAD File as Tessellation", {boxFile});
  const egObject* model = w->getWindow()->getCADModel();
  const char* names[6] = {"CADbbox1Edi", "CADbbox2Edi", "CADbbox3Edi",
                          "CADbbox4Edi", "CADbbox5Edi", "CADbbox6Edi"};
  struct Case {
    std::array<QString, 6> box;
    const char* button;
    QString scaling;
    QString said;
  };
  const Case cases[] = {
      {{"100", "100", "100", "1", "1", "1"}, "CADSolidBoolBox:1", "", "CAD Solid Body FAILED\nthe box holds no part of the model"},
      {{"0", "-1", "0", "0", "2", "0.5"}, "CADSolidBoolBox:1", "",
       "CAD Solid Body FAILED\nthe box's extents dx, dy and dz must be numbers above 0"},
      {{"0.5", "-5", "-5", "-1", "10", "10"}, "CADSolidBoolBox:1", "",
       "CAD Solid Body FAILED\nthe box's extents dx, dy and dz must be numbers above 0"},
      {{"1", "0", "0", "1", "1", "1"}, "CADscaleBox:1", "0",
       "CAD Scaling FAILED\nthe factor gives no transform: it must be a number other than 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.toStdString());
    for (int i = 0; i < 6; i++) type(names[i], c.box[i]);
    if (!c.scaling.isEmpty()) type("CADscalingEdi", c.scaling);
    w->getTerm()->clear();
    click(c.button);
    EXPECT_EQ(w->getTerm()->toPlainText(), c.said);
    EXPECT_EQ(boxTexts(), c.box);
    EXPECT_EQ(w->getWindow()->getCADModel(), model);
    expectMeshBox({0, 2, -1, 1, 0, 0.5});
  }
}

// A text that is no finite number (nan, an infinity, one beyond double precision, a word, an
// empty field) typed into a field of the CAD Manager, then Scale or Solid Body clicked (the
// click takes the focus, which ends the editing) or Return pressed first: the text is refused
// with one line in the terminal panel and on the console naming the field, the edit shows the
// value in force again, and the model keeps its box, exact and tessellated (an emptied x field
// read as 0 cut the model at x = 0): a click after Return acts with the value in force, which
// changes nothing here.
TEST_F(CadCommands, ATextThatIsNoFiniteNumberIsRefusedAndTheValueInForceKept)
{
  menu("&Open CAD File as Tessellation", {boxFile});
  manager();
  const std::array<QString, 6> box{"0", "-1", "0", "2", "2", "0.5"};
  ASSERT_EQ(boxTexts(), box);
  const struct {
    const char* edit;
    const char* field;
    const char* button;
    QString kept;
  } fields[] = {
      {"CADscalingEdi", "CAD Scaling Factor", "CADscaleBox:1", "1"},
      {"CADbbox1Edi", "CAD Box x", "CADSolidBoolBox:1", "0"},
      {"CADbbox2Edi", "CAD Box y", "CADSolidBoolBox:1", "-1"},
      {"CADbbox3Edi", "CAD Box z", "CADSolidBoolBox:1", "0"},
      {"CADbbox4Edi", "CAD Box dx", "CADSolidBoolBox:1", "2"},
      {"CADbbox5Edi", "CAD Box dy", "CADSolidBoolBox:1", "2"},
      {"CADbbox6Edi", "CAD Box dz", "CADSolidBoolBox:1", "0.5"},
  };
  // Four texts per field, two clicked straight after typing, two entered first: an empty field
  // and a word each time, and two of the numbers that are not finite.
  const struct {
    const char *text, *why;
  } texts[] = {{"", "an empty field is not a number"}, {"0,5,", " is not a number"},
               {"nan", " is not a finite number"},     {"inf", " is not a finite number"},
               {"-inf", " is not a finite number"},    {"1e400", " is not a finite number"},
               {"-1e400", " is not a finite number"},  {"x", " is not a number"}};
  for (size_t i = 0; i < sizeof fields / sizeof fields[0]; i++)
    for (int k = 0; k < 4; k++) {
      const auto& f = fields[i];
      const bool enter = k % 2 == 1;
      const auto& t = texts[k < 2 ? k : 2 + (2 * i + k - 2) % 6];
      const QString text = t.text;
      SCOPED_TRACE(std::string(f.field) + ": \"" + t.text + "\"" + (enter ? ", Return" : ""));
      w->getTerm()->clear();
      std::string out = captureStdout([&] { type(f.edit, text, enter); });
      out += click(f.button);
      const QString line = QString("%1: %2%3: %4 is kept").arg(f.field, text, t.why, f.kept);
      const QString said = w->getTerm()->toPlainText();
      EXPECT_EQ(said.count(line), 1) << said.toStdString();
      EXPECT_FALSE(said.contains("FAILED")) << said.toStdString();
      EXPECT_EQ(countOf(out, "  " + line.toStdString() + "\n"), 1) << out;
      EXPECT_EQ(edit(f.edit)->text(), f.kept);
      EXPECT_EQ(boxTexts(), box);
      double exact[6];
      ASSERT_TRUE(w->getWindow()->getCADModelBox(exact));
      for (int k = 0; k < 6; k++) EXPECT_NEAR(exact[k], box[k].toDouble(), 1e-7) << k;
      expectMeshBox({0, 2, -1, 1, 0, 0.5});
    }
  // The factor in force is the one last taken, shown in its shortest form.
  type("CADscalingEdi", "2,5");
  w->getTerm()->clear();
  captureStdout([&] { type("CADscalingEdi", "nan"); });
  EXPECT_EQ(cadScaling(*w), 2.5);
  EXPECT_EQ(edit("CADscalingEdi")->text(), "2.5");
  EXPECT_EQ(w->getTerm()->toPlainText(), "CAD Scaling Factor: nan is not a finite number: 2.5 is kept");
}

// A value refused by the click that ends its typing leaves the action of that click undone.
// Scale CAD scaled the model by the factor in force at each refusal ("abc is not a number: 2 is
// kept", then the model twice as large: three refusals, eight times, and saved so), Solid Body
// cut it by the box in force and Show box CAD drew that box. After each refusal the line names
// the field, the edit shows the value in force, the model's exact box and its tessellation are
// those before, and so are the view's pixels on the screen; a click then acts with the value
// shown. Computed boxes: the box [0, 2] x [-1, 1] x [0, 0.5] scaled by 2 about the origin, then
// cut at x = 1.
TEST_F(CadCommands, ARefusedValueLeavesTheActionOfItsClickUndone)
{
  menu("&Open CAD File as Tessellation", {boxFile});
  manager();
  type("CADscalingEdi", "2");
  click("CADscaleBox:1");
  expectMeshBox({0, 4, -2, 2, 0, 1});
  // The box in force starts at x = 1: a cut by it keeps x >= 1.
  type("CADbbox1Edi", "1");
  ASSERT_EQ(cadBox(*w)[0], 1.0);
  QCheckBox* show = cadWindow(*w)->findChild<QCheckBox*>("cli:CADshowSolidBox:1");
  const struct {
    const char *edit, *field, *text, *why, *control, *kept;
  } cases[] = {
      {"CADscalingEdi", "CAD Scaling Factor", "abc", " is not a number", "CADscaleBox:1", "2"},
      {"CADscalingEdi", "CAD Scaling Factor", "", "an empty field is not a number", "CADscaleBox:1", "2"},
      {"CADscalingEdi", "CAD Scaling Factor", "1e400", " is not a finite number", "CADscaleBox:1", "2"},
      {"CADbbox4Edi", "CAD Box dx", "abc", " is not a number", "CADSolidBoolBox:1", "4"},
      {"CADbbox6Edi", "CAD Box dz", "", "an empty field is not a number", "CADSolidBoolBox:1", "1"},
      {"CADbbox2Edi", "CAD Box y", "nan", " is not a finite number", "show", "-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ": \"" + c.text + "\", then " + c.control);
    const QImage before = shownFrame(w->getWindow());
    ASSERT_FALSE(before.isNull());
    w->getTerm()->clear();
    std::string out = captureStdout([&] { type(c.edit, c.text, false); });
    if (std::string(c.control) == "show")
      out += captureStdout([&] { QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, clickPoint(show)); });
    else
      out += click(c.control);
    const QString line = QString("%1: %2%3: %4 is kept").arg(c.field, c.text, c.why, c.kept);
    EXPECT_EQ(w->getTerm()->toPlainText(), line);
    EXPECT_EQ(countOf(out, "  " + line.toStdString() + "\n"), 1) << out;
    EXPECT_EQ(out.find("Scaling CAD"), std::string::npos) << out;
    EXPECT_EQ(edit(c.edit)->text(), c.kept);
    double exact[6];
    ASSERT_TRUE(w->getWindow()->getCADModelBox(exact));
    const double box[6] = {0, -2, 0, 4, 4, 1};
    for (int k = 0; k < 6; k++) EXPECT_NEAR(exact[k], box[k], 1e-7) << k;
    expectMeshBox({0, 4, -2, 2, 0, 1});
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(w->getWindow()->getRen().CADBox);
    EXPECT_TRUE(shownFrame(w->getWindow()) == before) << "the view changed";
  }
  // The values shown act: the factor 2, then the cut at x = 1.
  click("CADscaleBox:1");
  expectMeshBox({0, 8, -4, 4, 0, 2});
  type("CADbbox1Edi", "1");
  type("CADbbox2Edi", "-4");
  type("CADbbox4Edi", "8");
  type("CADbbox5Edi", "8");
  type("CADbbox6Edi", "2");
  click("CADSolidBoolBox:1");
  expectMeshBox({1, 8, -4, 4, 0, 2});
}

// A factor reads with a comma as a point and keeps what was typed; a word or an empty field
// keeps the factor before and shows it.
TEST_F(CadCommands, FactorTextsReadWithACommaAsPoint)
{
  struct Case {
    const char* text;
    double factor;
    const char* shown;
  };
  const Case cases[] = {{"2,5", 2.5, "2,5"}, {"3", 3, "3"},   {"1e-1", 0.1, "1e-1"},
                        {"two", 0.1, "0.1"}, {"", 0.1, "0.1"}, {" 4 ", 4, " 4 "}};
  for (const Case& c : cases) {
    type("CADscalingEdi", c.text);
    EXPECT_EQ(cadScaling(*w), c.factor) << c.text;
    EXPECT_EQ(edit("CADscalingEdi")->text(), c.shown) << c.text;
  }
}

TEST_F(CadCommands, ScaleCadScalesAboutTheOriginAndRefillsTheBox)
{
  // Without a model the viewer says so, and the factor is still read and printed.
  type("CADscalingEdi", "2,5", false);
  std::string out = click("CADscaleBox:1");
  EXPECT_EQ(out, "\n Scaling CAD with factor 2.5 \n \nNo CAD model found \n");

  menu("&Open CAD File as Tessellation", {boxFile});
  type("CADscalingEdi", "2,5", false);
  out = click("CADscaleBox:1");
  EXPECT_EQ(out.rfind("\n Scaling CAD with factor 2.5 \n \n", 0), 0u) << out;
  EXPECT_EQ(cadScaling(*w), 2.5);
  EXPECT_EQ(edit("CADscalingEdi")->text(), "2,5");
  // A pure scaling by 2.5 about the origin: every bound times 2.5, the corner not moved.
  expectMeshBox({0, 5, -2.5, 2.5, 0, 1.25});
  EXPECT_EQ(boxTexts(), (std::array<QString, 6>{"0", "-2.5", "0", "5", "5", "1.25"}));
  EXPECT_EQ(w->getWindow()->getCADMode(), 0);
}

TEST_F(CadCommands, BoxEditsSetTheDrawnBoxAndTheCut)
{
  menu("&Open CAD File", {boxFile});
  const char* names[6] = {"CADbbox1Edi", "CADbbox2Edi", "CADbbox3Edi",
                          "CADbbox4Edi", "CADbbox5Edi", "CADbbox6Edi"};
  const QString texts[6] = {"0,5", "-5", "-5", "100", "100", "x"};
  manager();
  captureStdout([&] {
    for (int i = 0; i < 6; i++) type(names[i], texts[i]);
  });
  // A word keeps the side in force, the model's 0.5, and the edit shows it.
  const double expected[6] = {0.5, -5, -5, 100, 100, 0.5};
  EXPECT_EQ(edit("CADbbox6Edi")->text(), "0.5");
  double drawn[6];
  w->getWindow()->getCADBoundingBox(drawn);
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(cadBox(*w)[i], expected[i]) << i;
    EXPECT_EQ(drawn[i], expected[i]) << i;
  }

  // The show box reads the edits first, then switches the drawing.
  QCheckBox* show = cadWindow(*w)->findChild<QCheckBox*>("cli:CADshowSolidBox:1");
  type("CADbbox6Edi", "100", false);
  captureStdout([&] { QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, clickPoint(show)); });
  EXPECT_TRUE(w->getWindow()->getRen().CADBox);
  EXPECT_EQ(cadBox(*w)[5], 100.0);
  captureStdout([&] { QTest::mouseClick(show, Qt::LeftButton, Qt::NoModifier, clickPoint(show)); });
  EXPECT_FALSE(w->getWindow()->getRen().CADBox);
  const std::string odd = captureStdout([&] { QMetaObject::invokeMethod(w.get(), "doCADshowBox", Q_ARG(int, 1)); });
  EXPECT_EQ(odd, "%Warning: Cut Plane Menu: unknown check box status: 1 \n");
  EXPECT_FALSE(w->getWindow()->getRen().CADBox);

  // The cut keeps the part of the model with x >= 0.5.
  type("CADbbox1Edi", "0.5", false);
  click("CADSolidBoolBox:1");
  expectMeshBox({0.5, 2, -1, 1, 0, 0.5});
  EXPECT_EQ(w->getWindow()->getCADMode(), 1);
}

TEST_F(CadCommands, SaveModelReportsOnlyWhatHappened)
{
  SeenDialog seen;
  // No model: refused by the viewer, nothing written and no save line.
  std::string out = menu("&Save CAD Model", {folder->path("none.egads")}, &seen);
  EXPECT_EQ(seen.title, "Choose an output file name");
  EXPECT_EQ(seen.filters,
            QStringList({"stp File (*.stp)", "All Files (*.*)"}));
  EXPECT_TRUE(seen.nonNative);
  EXPECT_EQ(out, "No CAD model found \n");
  EXPECT_FALSE(QFileInfo::exists(folder->path("none.egads")));

  menu("&Open CAD File as Tessellation", {boxFile});
  struct Case {
    const char* name;
    std::string console;
    bool written;
    const char* reason;  // shown in the terminal; null when the model was written
  };
  // The native format of the replaced kernel has no writer here: a failure, and no save
  // line after it. A failure is also shown in the terminal panel, with its reason; a success
  // names the file written, on the console as a mesh write does and in the terminal.
  const Case cases[] = {
      {"out.stp", "  %% CAD model written in " + folder->path("out.stp").toStdString() + "\n",
       true, nullptr},
      {"out.egads", " EG_saveModel FAILS \n", false,
       "a file format the CAD writer does not write (STEP, IGES or BREP by its extension)"},
      {"no/such/folder/out.stp", " EG_saveModel FAILS \n", false, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const QString name = folder->path(c.name);
    w->getTerm()->clear();
    out = menu("&Save CAD Model", {name});
    EXPECT_EQ(out, c.console) << c.name;
    EXPECT_EQ(QFileInfo(name).size() > 0, c.written) << c.name;
    const QString terminal = w->getTerm()->toPlainText();
    if (c.reason)
      EXPECT_EQ(terminal, "CAD File " + name + " NOT WRITTEN\n" + c.reason) << c.name;
    else
      EXPECT_EQ(terminal, "CAD File " + name + " WRITTEN") << c.name;
  }
  // The written model reads back with the box's bounds.
  menu("&Open CAD File", {folder->path("out.stp")});
  expectMeshBox({0, 2, -1, 1, 0, 0.5});
  // Cancelled: nothing printed.
  EXPECT_EQ(menu("&Save CAD Model", {}), "");
}

// A save the CAD writer refuses (a model with no shape in it, as IGES) is no system error: the
// terminal names no system reason, neither one left by an earlier call (here the failed save
// into a missing folder just before it) nor one left by the files the writer looks for.
TEST_F(CadCommands, AFailedSaveNamesNoReasonOfAnEarlierCall)
{
  const QString emptyFile = folder->path("empty.brep");
  TopoDS_Compound nothing;
  BRep_Builder().MakeCompound(nothing);
  ASSERT_TRUE(BRepTools::Write(nothing, emptyFile.toUtf8().constData()));
  menu("&Open CAD File", {emptyFile});
  ASSERT_NE(w->getWindow()->getCADModel(), nullptr);
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {{"no/such/folder/out.stp", "No such file or directory"},
                        {"out.igs", "the CAD writer failed"}};
  for (const Case& c : cases) {
    const QString name = folder->path(c.name);
    w->getTerm()->clear();
    EXPECT_EQ(menu("&Save CAD Model", {name}), " EG_saveModel FAILS \n") << c.name;
    EXPECT_FALSE(QFileInfo::exists(name)) << c.name;
    EXPECT_EQ(w->getTerm()->toPlainText().toStdString(),
              ("CAD File " + name + " NOT WRITTEN\n" + c.reason).toStdString());
  }
}

// A CAD window as `zubel4 -cad part.step 15 0.5 0.01` makes it: a new main window whose viewer
// opens the model at once, no scene having been built or freed before. The box [0, 2] x
// [-1, 1] x [0, 0.5], written as STEP, is seen along -z without rotation: its top face z = 0.5
// faces the camera, tessellated with sides of at most 0.5.
//
// Positions come from the default view, computed here: the camera 2 from the box centre c with
// a 30 degree vertical field, the box's largest side L = 2 scaled to 2/3. A model point p lies
// at s = (p - c) / 3 in the scene and lands at column (s.x / ((2 - s.z) tan 15 deg a) + 1) W / 2
// and row (from the bottom) (s.y / ((2 - s.z) tan 15 deg) + 1) H / 2, for a view of W x H
// pixels and a = W / H. Which triangle lies under a point is found from the mesh object by
// brute force, not by the picking.
class CadPicking : public CadCommands {
 protected:
  struct Point {
    double x, y, z;
  };
  ZubMeshViewer* scene() { return w->getWindow(); }
  // Opens the model in `mode` as the command line does, in a new window.
  void openAsCommandLine(int mode)
  {
    w = makeWindow();
    const QString step = folder->path("part.step");
    IFSelect_ReturnStatus written = IFSelect_RetVoid;
    captureStdout([&] {
      STEPControl_Writer writer;
      writer.Transfer(BRepPrimAPI_MakeBox(gp_Pnt(0, -1, 0), 2, 2, 0.5).Shape(), STEPControl_AsIs);
      written = writer.Write(step.toUtf8().constData());
    });
    ASSERT_EQ(written, IFSelect_RetDone);
    std::string words[6] = {"zubel4", "-cad", step.toStdString(), "15", "0.5", "0.01"};
    char* argv[6];
    for (int i = 0; i < 6; i++) argv[i] = &words[i][0];
    captureStdout([&] { scene()->displayFileCAD(6, argv, mode, true); });
    ASSERT_NE(scene()->getCADModel(), nullptr);
    scene()->trackBallRef().setRotation(QQuaternion());
    scene()->renderNow();
  }
  // Window position of p, from the top left, in pixels (pixel (i, j) covers [i, i + 1) x
  // [j, j + 1)).
  QPointF place(const Point& p)
  {
    const double W = scene()->width(), H = scene()->height();
    const double s[3] = {(p.x - 1) / 3, p.y / 3, (p.z - 0.25) / 3};
    const double f = 1.0 / ((2.0 - s[2]) * std::tan(15.0 * M_PI / 180.0));
    return QPointF((s[0] * f * H / W + 1.0) * 0.5 * W, H - (s[1] * f + 1.0) * 0.5 * H);
  }
  Point corner(int t, int k)
  {
    const zub_object* o = scene()->getObj();
    const double* c = &o->verCrd[3 * o->triIdx[3 * t + k]];
    return {c[0], c[1], c[2]};
  }
  // The triangle of the top face whose projection along z holds (x, y), or 0.
  int topTriangleAt(double x, double y)
  {
    const zub_object* o = scene()->getObj();
    for (int t = 1; t <= o->nbrTri; t++) {
      const Point a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
      if (std::fabs(a.z - 0.5) + std::fabs(b.z - 0.5) + std::fabs(c.z - 0.5) > 1e-9) continue;
      auto side = [&](const Point& p, const Point& q) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
      };
      const double d[3] = {side(a, b), side(b, c), side(c, a)};
      if ((d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0)) return t;
    }
    return 0;
  }
  QPoint centroid(int t)
  {
    const Point a = corner(t, 0), b = corner(t, 1), c = corner(t, 2);
    const QPointF g = place({(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, 0.5});
    return QPoint((int)std::floor(g.x()), (int)std::floor(g.y()));
  }
  QImage frame()
  {
    const QString name = folder->path("frame.png");
    captureStdout([&] { scene()->performScreenShot(name.toUtf8().constData()); });
    const QImage image(name);
    EXPECT_EQ(image.size(), QSize(scene()->width(), scene()->height()));
    return image;
  }
  static bool isCyan(const QColor& c) { return c.red() < 40 && c.green() > 200 && c.blue() > 200; }
  // Of the pixels inside triangle t's image, 2 pixels or more from its sides: 1 when most are
  // cyan (a picked triangle also carries the numbers of its vertices, drawn over it), 0 when
  // none is, else -1.
  int cyan(int t)
  {
    const QImage image = frame();
    QPointF v[3];
    for (int k = 0; k < 3; k++) v[k] = place(corner(t, k));
    // Counter-clockwise on the screen, so that inside is to the left of each side.
    const double area = (v[1].x() - v[0].x()) * (v[2].y() - v[0].y()) -
                        (v[1].y() - v[0].y()) * (v[2].x() - v[0].x());
    if (area > 0) std::swap(v[1], v[2]);
    int inner = 0, lit = 0;
    for (int j = 0; j < image.height(); j++)
      for (int i = 0; i < image.width(); i++) {
        const QPointF q(i + 0.5, j + 0.5);
        bool in = true;
        for (int k = 0; k < 3 && in; k++) {
          const QPointF a = v[k], b = v[(k + 1) % 3];
          const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
          const double d = ((b.x() - a.x()) * (q.y() - a.y()) - (b.y() - a.y()) * (q.x() - a.x())) / len;
          in = d <= -2.0;
        }
        if (!in) continue;
        inner++;
        lit += isCyan(image.pixelColor(i, j));
      }
    EXPECT_GT(inner, 100) << "triangle " << t;
    return lit == 0 ? 0 : lit > 0.75 * inner ? 1 : -1;
  }
  void click(int t, Qt::KeyboardModifiers modifiers, bool twice = false)
  {
    captureStdout([&] {
      if (twice)
        QTest::mouseDClick(scene(), Qt::LeftButton, modifiers, centroid(t));
      else
        QTest::mouseClick(scene(), Qt::LeftButton, modifiers, centroid(t));
    });
  }
  // Triangle t picked by its number from the bottom bar's input line.
  void pickByNumber(int t)
  {
    ZubBottom* bar = w->getBottom();
    bar->getPickBox()->setCurrentIndex(bar->getPickBox()->findText("Triangle"));
    bar->getInputEdit()->setText(QString::number(t));
    captureStdout([&] { QTest::keyClick(bar->getInputEdit(), Qt::Key_Return); });
  }
};

TEST_F(CadPicking, ClicksTurnTheTriangleUnderTheCursorCyan)
{
  for (int mode : {0, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    openAsCommandLine(mode);
    // Two triangles of the top face far apart.
    const int a = topTriangleAt(0.4, -0.6), b = topTriangleAt(1.6, 0.6);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(cyan(a), 0);
    EXPECT_EQ(cyan(b), 0);
    click(a, Qt::ShiftModifier);
    EXPECT_EQ(cyan(a), 1);
    EXPECT_EQ(cyan(b), 0);
    // A second Shift click releases it; a double click picks as a Shift click does.
    click(a, Qt::ShiftModifier);
    EXPECT_EQ(cyan(a), 0);
    click(b, Qt::NoModifier, true);
    EXPECT_EQ(cyan(b), 1);
    EXPECT_EQ(cyan(a), 0);
    // Control adds to the selection.
    click(a, Qt::ControlModifier);
    EXPECT_EQ(cyan(a), 1);
    EXPECT_EQ(cyan(b), 1);
    // Picked by number from the bottom bar, then another one by a Shift click: the new one
    // turns cyan in its place.
    pickByNumber(a);
    EXPECT_EQ(cyan(a), 1);
    EXPECT_EQ(cyan(b), 0);
    click(b, Qt::ShiftModifier);
    EXPECT_EQ(cyan(b), 1);
    EXPECT_EQ(cyan(a), 0);
  }
}

// In the fast display mode every pick marks the whole face under the cursor, every triangle of
// it alike, and no triangle turns cyan: a Shift click, a double click and a Control click (which
// adds to the picks) alike. The same gesture again releases the face.
TEST_F(CadPicking, FastModePicksToggleTheWholeFace)
{
  openAsCommandLine(1);
  const int a = topTriangleAt(0.4, -0.6), b = topTriangleAt(1.6, 0.6);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  const QPoint pa = centroid(a), pb = centroid(b);
  const QImage before = frame();
  struct Gesture {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool twice;
  };
  const Gesture gestures[] = {{"Shift click", Qt::ShiftModifier, false},
                              {"double click", Qt::NoModifier, true},
                              {"Control click", Qt::ControlModifier, false}};
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    click(a, g.modifiers, g.twice);
    const QImage after = frame();
    for (const QPoint& p : {pa, pb}) {
      EXPECT_FALSE(isCyan(after.pixelColor(p)));
      EXPECT_NE(after.pixelColor(p), before.pixelColor(p));
    }
    EXPECT_EQ(after.pixelColor(pa), after.pixelColor(pb));
    click(a, g.modifiers, g.twice);
    const QImage again = frame();
    for (const QPoint& p : {pa, pb}) EXPECT_EQ(again.pixelColor(p), before.pixelColor(p));
  }
}

}  // namespace
