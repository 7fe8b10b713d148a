// File commands answered by a dialog driver: what opens, what is written on disk, the default
// extensions, and the window-size dialog.
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>

#include <utility>
#include <vector>

#include "gui/bottom_bar.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"

#include "dialog_driver.h"
#include "viewer/zubmeshviewer.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"

using FileCommands = ZubMainWindowTest;

namespace {

// A window command as a user gives it: the entry of a menu of the menu bar, and, when a button
// is named, that button of the tool window the entry opens.
struct Command {
  const char* menu;
  const char* entry;
  QZubPushButton* ZubPanelControls::*button = nullptr;
};

// Gives the command to the window of `bar` and `controls` by mouse clicks: the menu's title and
// entry at their middles, then the button at its middle once its tool window shows. A dialog the
// command opens must be answered first. False when an entry or the button could not be clicked.
bool giveCommand(QMenuBar* bar, ZubPanelControls& controls, const Command& c)
{
  if (!chooseMenuItem(bar, c.menu, c.entry)) return false;
  if (!c.button) return true;
  QZubPushButton* button = controls.*c.button;
  if (!button || !QTest::qWaitFor([&] { return button->isVisible(); }, 20000)) return false;
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  return true;
}

}  // namespace

TEST_F(FileCommands, OutputNamesFollowTheSubstringRules)
{
  struct Case {
    QString chosen, mesh, solution;
  };
  const Case cases[] = {
      {"out", "out.meshb", "out.solb"},
      {"out.mesh", "out.mesh", "out.solb"},
      {"out.meshb", "out.meshb", "out.solb"},
      {"out.sol", "out.sol.meshb", "out.sol"},
      {"out.solb", "out.solb.meshb", "out.solb"},
      // The test is for a substring of the file's own name: a folder named run.meshes does
      // not stand for the extension, nor cut the field file's name.
      {"run.meshes/out", "run.meshes/out.meshb", "run.meshes/out.solb"},
      {"run.meshes/out.mesh", "run.meshes/out.mesh", "run.meshes/out.solb"},
      {"f.sol.d/out", "f.sol.d/out.meshb", "f.sol.d/out.solb"},
  };
  for (const Case& c : cases) {
    const QString mesh = zubMeshOutputName(c.chosen);
    EXPECT_EQ(mesh, c.mesh) << c.chosen.toStdString();
    EXPECT_EQ(zubSolutionNameOfMesh(mesh), c.solution) << c.chosen.toStdString();
  }
  EXPECT_EQ(zubSolutionOutputName("out.mesh"), "out.mesh.solb");
  EXPECT_EQ(zubSolutionOutputName("res.sol"), "res.sol");
  EXPECT_EQ(zubStateOutputName("view"), "view.state");
  EXPECT_EQ(zubStateOutputName("view.state.bak"), "view.state.bak");
  EXPECT_EQ(zubStateOutputName("runs.state.d/view"), "runs.state.d/view.state");
}

TEST_F(FileCommands, OpenMeshLoadsTheFirstChosenFile)
{
  TempFolder folder;
  const QString a = folder.write("a.mesh", smallMeshText());
  const QString b = folder.write("b.mesh", "MeshVersionFormatted 2\nDimension 3\nVertices\n1\n0 0 0 0\nEnd\n");
  auto w = makeWindow();
  QString title;
  answerFileDialog({a, b}, &title);
  const std::string out = captureStdout([&] { w->openMesh(); });
  EXPECT_EQ(title, "Select one mesh file to open");
  EXPECT_EQ(w->windowTitle(), "[1] a.mesh");
  ASSERT_NE(w->getWindow()->getObj(), nullptr);
  EXPECT_EQ(w->getWindow()->getObj()->nbrVer, 5);
  EXPECT_NE(out.find("\n  Loading mesh file " + a.toStdString() + "\n"), std::string::npos) << out;
  // The scene goes only once the file has been read, without a console line of its own.
  EXPECT_EQ(out.find("Clearing scene"), std::string::npos) << out;
  // Cancelled: nothing loads, the window renders again.
  answerFileDialog({});
  captureStdout([&] { w->openMesh(); });
  EXPECT_EQ(w->windowTitle(), "[1] a.mesh");
}

TEST_F(FileCommands, SaveCommandsWriteTheNamedFiles)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  folder.write("m.sol", smallSolText());
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(mesh); });
  ASSERT_NE(w->getWindow()->getObj()->verSol, nullptr);

  answerFileDialog({folder.path("plain")});
  std::string out = captureStdout([&] { w->saveMesh(); });
  EXPECT_TRUE(QFileInfo::exists(folder.path("plain.meshb")));
  EXPECT_NE(out.find("  %% Mesh written in "), std::string::npos) << out;

  answerFileDialog({folder.path("fields")});
  out = captureStdout([&] { w->saveSol(); });
  EXPECT_TRUE(QFileInfo::exists(folder.path("fields.solb")));
  EXPECT_NE(out.find("  %% Solution written in "), std::string::npos) << out;

  answerFileDialog({folder.path("both.mesh")});
  captureStdout([&] { w->saveMeshSol(); });
  EXPECT_TRUE(QFileInfo::exists(folder.path("both.mesh")));
  EXPECT_TRUE(QFileInfo::exists(folder.path("both.solb")));

  // The written mesh reads back whole.
  zub_object* back = nullptr;
  zub_NewInterface(&back);
  ZubInt_Status status;
  ASSERT_EQ(zub_OpenMesh(back, folder.path("plain.meshb").toUtf8().constData(), &status), 0);
  EXPECT_EQ(back->nbrVer, 5);
  EXPECT_EQ(back->nbrTri, 3);
  EXPECT_EQ(back->nbrEdg, 1);
  zub_FreeInterface(&back);

  // A cancelled dialog writes nothing.
  answerFileDialog({});
  EXPECT_EQ(captureStdout([&] { w->saveMesh(); }), "");
}

// Every write command of the window, asked to write into a folder that does not exist: the
// console keeps its line, and the terminal panel names the file and says why, in the form of a
// failed open.
TEST_F(FileCommands, FailedWritesSayWhyInTheTerminal)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  folder.write("m.sol", smallSolText());
  auto w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  auto give = [&](const Command& c) { return giveCommand(menuBar(*w), controls(*w), c); };
  captureStdout([&] { w->openMeshFile(mesh); });
  const QString nowhere = folder.path("no/such/folder/");
  const QString missing = "No such file or directory";
  // The mesh library's reason names the file it could not make, as a mesh or a field file.
  auto library = [&](const QString& file) {
    return "Cannot open mesh file " + file + "\nthe file cannot be created: " + missing;
  };
  auto fieldLibrary = [&](const QString& file) {
    return "Cannot open solution file " + file + "\nthe file cannot be created: " + missing;
  };
  struct Report {
    const char* kind;
    QString file, reason;
  };
  // Each command as a user gives it: its menu entry, or the button of the Other Specific
  // Parameters tool window (the visible-element writes), clicked.
  using Button = QZubPushButton* ZubPanelControls::*;
  struct Case {
    Command command;
    QString chosen;
    std::vector<Report> reports;
    const char* console;
  } cases[] = {
      {{"&File", "&Write Mesh file"}, nowhere + "out",
       {{"Mesh", nowhere + "out.meshb", library(nowhere + "out.meshb")}}, " zub_WriteMesh failed error "},
      {{"&File", "&Write Solution file"}, nowhere + "out",
       {{"Solution", nowhere + "out.solb", fieldLibrary(nowhere + "out.solb")}},
       " zub_WriteSolution failed error "},
      {{"&File", "&Write Mesh and Solution files"}, nowhere + "both.mesh",
       {{"Mesh", nowhere + "both.mesh", library(nowhere + "both.mesh")},
        {"Solution", nowhere + "both.solb", fieldLibrary(nowhere + "both.solb")}},
       " zub_WriteSolution failed error "},
      {{"&Tools", "&Other Specific Parameters", Button(&ZubPanelControls::saveVisibleElementsBox)},
       nowhere + "visible",
       {{"Mesh", nowhere + "visible.meshb", library(nowhere + "visible.meshb")}},
       " zub_WriteMesh failed error "},
      {{"&Tools", "&Other Specific Parameters",
        Button(&ZubPanelControls::saveVisibleElementsCleanBox)},
       nowhere + "clean",
       {{"Mesh", nowhere + "clean.meshb", library(nowhere + "clean.meshb")}},
       " zub_WriteMesh failed error "},
      {{"&State", "&Write State file"}, nowhere + "view",
       {{"State", nowhere + "view.state", missing}},
       "  ## ERROR: Zubel: cannot write the state file "},
      // The picture goes to the name with the extension the scene gives it.
      {{"&File", "&Save Image (screenshot)"}, nowhere + "shot.png",
       {{"Image", nowhere + "shot.png", missing}}, ""},
      {{"&File", "&Save Image (screenshot)"}, nowhere + "shot",
       {{"Image", nowhere + "shot.jpg", missing}}, ""},
      // The ending says the form: a name that only holds ".png" is no picture's name.
      {{"&File", "&Save Image (screenshot)"}, nowhere + "run.png.mesh",
       {{"Image", nowhere + "run.png.mesh.jpg", missing}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command.entry) + " " + c.chosen.toStdString());
    w->getTerm()->clear();
    answerFileDialog({c.chosen});
    const std::string out = captureStdout([&] { ASSERT_TRUE(give(c.command)); });
    EXPECT_NE(out.find(c.console), std::string::npos) << out;
    const QString terminal = w->getTerm()->toPlainText();
    for (const Report& r : c.reports)
      EXPECT_TRUE(terminal.contains(QString("%1 File %2 NOT WRITTEN\n%3").arg(r.kind, r.file, r.reason)))
          << terminal.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST_F(FileCommands, SaveImageLeavesTheExtensionToTheScene)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(mesh); });
  answerFileDialog({folder.path("shot")});
  captureStdout([&] { w->saveImage(); });
  EXPECT_TRUE(QFileInfo::exists(folder.path("shot.jpg")));
  answerFileDialog({folder.path("shot.png")});
  captureStdout([&] { w->saveImage(); });
  EXPECT_TRUE(QFileInfo::exists(folder.path("shot.png")));
}

// Tools > Set Window Size, chosen by mouse clicks and typed into by keys: the first "W x H" the
// text holds is taken when both are whole numbers; a text without one, or whose sides are no
// whole numbers of the int range ("1,5 x 2,5" is not 5 x 2), keeps the size and says so; a side
// of 0 is refused, one of a few pixels raised to the smallest view and one beyond the largest
// framebuffer cut to it, each side on its own by the rule of a state's window size, each with
// its line.
TEST_F(FileCommands, WindowSizeDialogTakesTheFirstSizeOfWholeNumbers)
{
  auto w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  auto typeSize = [&](const QString& text, QString* shown) {
    w->getTerm()->clear();
    typeIntoNextInputDialog(text, shown);
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&Tools", "&Set Window Size")); });
  };
  struct Case {
    QString text;
    QSize view;  // the size of the 3-D view afterwards
    QString line;  // in the terminal panel, "" for none
  };
  const Case cases[] = {
      {"1024 x 768", QSize(1024, 768), ""},
      {"700x500", QSize(700, 500), ""},
      {"size 640   x 480 px", QSize(640, 480), ""},
      {"1024 X 768", QSize(640, 480), "Window size: 1024 X 768 is not a width x height: 640 x 480 is kept"},
      {"1024*768", QSize(640, 480), "Window size: 1024*768 is not a width x height: 640 x 480 is kept"},
      {"", QSize(640, 480), "Window size: an empty field is not a width x height: 640 x 480 is kept"},
      {"abc", QSize(640, 480), "Window size: abc is not a width x height: 640 x 480 is kept"},
      {"99999999999 x 500", QSize(640, 480),
       "Window size: 99999999999 x 500 is not a width x height: 640 x 480 is kept"},
      {"1,5 x 2,5", QSize(640, 480), "Window size: 1,5 x 2,5 is not a width x height: 640 x 480 is kept"},
      {"1e39 x 1e39", QSize(640, 480), "Window size: 1e39 x 1e39 is not a width x height: 640 x 480 is kept"},
      {"700.5 x 500", QSize(640, 480), "Window size: 700.5 x 500 is not a width x height: 640 x 480 is kept"},
      {"700 x 500x600", QSize(640, 480), "Window size: 700 x 500x600 is not a width x height: 640 x 480 is kept"},
      {"0 x 0", QSize(640, 480), "Window size 0 0 cannot be drawn: the window keeps 640 480"},
      {"640 x 0", QSize(640, 480), "Window size 640 0 cannot be drawn: the window keeps 640 480"},
      {"-700 x 500", QSize(640, 480), "Window size -700 500 cannot be drawn: the window keeps 640 480"},
      {"700 x 1", QSize(700, 160), "Window size 700 1 is smaller than the smallest view (160 x 160): 700 160 used"},
      // A whole number is one in any decimal form.
      {"7e2 x 450.0", QSize(700, 450), ""},
      {"640 x 480", QSize(640, 480), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    QString shown;
    typeSize(c.text, &shown);
    EXPECT_EQ(w->getWindow()->size(), c.view);
    EXPECT_EQ(w->getTerm()->toPlainText(), c.line);
    EXPECT_TRUE(shown.contains(" x ")) << shown.toStdString();
  }
  // A side beyond the largest framebuffer of the context is cut to it; the other, when it is
  // below the smallest view, is raised to it all the same.
  const ZubStateLimits limits = w->getWindow()->windowSizeLimits();
  ASSERT_GT(limits.maxWidth, 0);
  QString shown;
  const struct {
    int height, used;
    const char* raised;  // after the framebuffer's size in the line
  } beyond[] = {{300, 300, ""}, {1, 160, " and smaller than the smallest view (160 x 160)"}};
  for (const auto& b : beyond) {
    typeSize(QString("%1 x %2").arg(limits.maxWidth + 1).arg(b.height), &shown);
    EXPECT_EQ(w->getTerm()->toPlainText(),
              QString("Window size %1 %2 is larger than the largest framebuffer of this OpenGL (%3 x %4)%5: %3 %6 used")
                  .arg(limits.maxWidth + 1)
                  .arg(b.height)
                  .arg(limits.maxWidth)
                  .arg(limits.maxHeight)
                  .arg(b.raised)
                  .arg(b.used));
    EXPECT_EQ(w->getWindow()->size(), QSize(limits.maxWidth, b.used));
  }
  // The next size is the size typed, whatever the one before was.
  typeSize("640 x 480", &shown);
  EXPECT_EQ(w->getWindow()->size(), QSize(640, 480));
  // The dialog shows the current size of the 3-D view.
  EXPECT_EQ(shown, QString("%1 x %2").arg(limits.maxWidth).arg(160));
}

// A file that cannot be opened, of each kind, after a mesh with two vertex fields was opened:
// the terminal panel says which file failed and why, and the window still shows the mesh: its
// title, the bottom bar's fields and Recent Files stay as they were.
TEST_F(FileCommands, FailedOpensSayWhyAndLeaveTheWindowTrue)
{
  TempFolder folder;
  const QString good = folder.write("a.mesh", smallMeshText());
  folder.write("a.sol", smallSolText());
  const QString fifo = folder.path("busy.state");
  ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
  const Command openMesh = {"&File", "&Open Mesh File"};
  const Command openSolution = {"&File", "&Open Solution File"};
  struct Case {
    Command command;
    QString file;
    const char* kind;
    const char* reason;
  } cases[] = {
      {openMesh, folder.write("notes.mesh", "just some words\n"), "Mesh",
       "no MeshVersionFormatted keyword"},
      {openMesh, folder.write("empty.mesh", ""), "Mesh", "no MeshVersionFormatted keyword"},
      {openSolution,
       folder.write("short.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n2\n1 1\n1\n2\nEnd\n"),
       "Solution", "Invalid number of solution  2 should be 5 for SolAtVertices"},
      {openSolution,
       folder.write("type.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n1 7\n1\n2\n3\n4\n5\nEnd\n"),
       "Solution", "Invalid type 7 of field 1 for SolAtVertices"},
      {{"&State", "&Load State file"}, fifo, "State", "no readable file of that name"},
      {{"&CAD", "&Open CAD File"}, folder.write("damaged.step", "ISO-10303-21;\nHEADER;\nDATA;\n#1=CARTESIAN_POINT(\n"),
       "CAD", "it does not end with END-ISO-10303-21;: the file is cut short"},
  };
  auto w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  auto give = [&](const Command& c) { return giveCommand(menuBar(*w), controls(*w), c); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    captureStdout([&] { w->openMeshFile(good); });
    ASSERT_EQ(w->windowTitle(), "[1] a.mesh");
    ASSERT_EQ(w->getBottom()->getSolVerBox()->count(), 3);
    const QStringList recent = QSettings().value("recentFileList").toStringList();
    answerFileDialog({c.file});
    bool given = false;
    const std::string out = captureStdout([&] { given = give(c.command); });
    ASSERT_TRUE(given);
    // Nothing was cleared, and the console does not say so.
    EXPECT_EQ(out.find("Clearing scene"), std::string::npos) << out;
    const QString terminal = w->getTerm()->toPlainText();
    const QString said = QString("%1 File %2 NOT OPENED\n").arg(c.kind, c.file);
    const int at = terminal.lastIndexOf(said);
    ASSERT_GE(at, 0) << terminal.toStdString();
    EXPECT_TRUE(terminal.mid(at + said.size()).contains(c.reason)) << terminal.toStdString();
    EXPECT_EQ(w->windowTitle(), "[1] a.mesh");
    EXPECT_EQ(w->getWindow()->getObj()->nbrVer, 5);
    EXPECT_EQ(w->getBottom()->getSolVerBox()->count(), 3);
    EXPECT_EQ(QSettings().value("recentFileList").toStringList(), recent);
  }
}

namespace {

// The window's picture, written to `file` and read back.
QImage pictureOf(W& w, const QString& file)
{
  bool ok = false;
  captureStdout([&] { ok = w.getWindow()->performScreenShot(file.toUtf8().constData()); });
  EXPECT_TRUE(ok) << file.toStdString();
  return QImage(file);
}

int differingPixels(const QImage& a, const QImage& b)
{
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); y++)
    for (int x = 0; x < a.width(); x++) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return n;
}

}  // namespace

// File > Open of a mesh that has no vertex: the terminal says so after its OPENED line, and the
// view draws nothing of the mesh before, the cut-plane equation (switched on with F1) included:
// the picture is that of a new window that opened only the empty mesh.
TEST_F(FileCommands, AMeshWithoutVerticesSaysSoAndLeavesNoTextOfTheOneBefore)
{
  TempFolder folder;
  const QString tet = folder.write("tet.mesh", tetrahedronText());
  const QString none =
      folder.write("none.mesh", "MeshVersionFormatted 2\nDimension 3\nVertices\n0\nEnd\n");
  const Command openMesh = {"&File", "&Open Mesh File"};
  auto w = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  auto give = [&](W& x, const QString& file) {
    answerFileDialog({file});
    bool given = false;
    captureStdout([&] { given = giveCommand(menuBar(x), controls(x), openMesh); });
    return given;
  };
  ASSERT_TRUE(give(*w, tet));
  captureStdout([&] { QTest::keyClick(w->getWindow(), Qt::Key_F1); });
  ASSERT_TRUE(w->getWindow()->getuseCutPlane());
  ASSERT_TRUE(give(*w, none));
  EXPECT_TRUE(w->getTerm()->toPlainText().endsWith(
      "Mesh File " + none + " OPENED\nMesh File " + none + " has no vertices: nothing to draw"))
      << w->getTerm()->toPlainText().toStdString();
  auto fresh = makeWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh->getWindow()));
  ASSERT_TRUE(give(*fresh, none));
  EXPECT_EQ(differingPixels(pictureOf(*w, folder.path("after.png")),
                            pictureOf(*fresh, folder.path("fresh.png"))),
            0);
}

// A window showing a mesh with its fields (the field display switched on with "m") and a change
// made in memory only (triangle 2 given reference 9 in the Mesh Modifications panel) is asked
// to open files that cannot be read: a text file and an empty file as a mesh, a field file of
// the wrong count and a truncated one. Each is refused; the picture stays as it was, pixel for
// pixel; the mesh and fields written afterwards hold the change and the values of a.sol.
TEST_F(FileCommands, FailedOpensKeepWhatIsShownAndTheChangesInMemory)
{
  TempFolder folder;
  const QString mesh = folder.write("a.mesh", smallMeshText());
  folder.write("a.sol", smallSolText());
  auto w = makeWindow();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  auto give = [&](const Command& c) { return giveCommand(menuBar(*w), controls(*w), c); };
  const Command openMesh = {"&File", "&Open Mesh File"};
  answerFileDialog({mesh});
  captureStdout([&] { ASSERT_TRUE(give(openMesh)); });
  QTest::keyClick(w->getWindow(), Qt::Key_M);
  ASSERT_EQ(w->getWindow()->getRen().SolOn, 1);

  // Typed and clicked as a user does: the kind chosen by typing its first letters into the
  // combo, the triangle and its new reference typed, then Update Mesh.
  captureStdout([&] { ASSERT_TRUE(give({"&Tools", "&Mesh Modifications"})); });
  ZubPanelControls& c = controls(*w);
  captureStdout([&] {
    QTest::keyClicks(c.chgEltRefTypBox, "Tri");
    QTest::keyClicks(c.chgEltRefNum, "2");
    QTest::keyClicks(c.chgEltRefOut, "9");
    QTest::mouseClick(c.chgEltRefUpdateBox, Qt::LeftButton);
  });
  ASSERT_EQ(c.chgEltRefTypBox->currentText(), "Triangle");
  ASSERT_EQ(w->getWindow()->getObj()->triRef[2], 9);
  const QImage before = pictureOf(*w, folder.path("before.png"));

  const Command openSolution = {"&File", "&Open Solution File"};
  struct Case {
    Command command;
    QString file;
    const char* kind;
  } cases[] = {
      {openMesh, folder.write("notes.mesh", "just some words\n"), "Mesh"},
      {openMesh, folder.write("empty.mesh", ""), "Mesh"},
      {openSolution,
       folder.write("count.sol",
                    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n4\n1 1\n1\n2\n3\n4\nEnd\n"),
       "Solution"},
      {openSolution,
       folder.write("truncated.sol",
                    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n2 1 2\n1 0 0 0\n2 1"),
       "Solution"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file.toStdString());
    answerFileDialog({k.file});
    captureStdout([&] { ASSERT_TRUE(give(k.command)); });
    EXPECT_TRUE(w->getTerm()->toPlainText().contains(
        QString("%1 File %2 NOT OPENED").arg(k.kind, k.file)));
    EXPECT_EQ(differingPixels(pictureOf(*w, folder.path("after.png")), before), 0);
    EXPECT_EQ(w->getWindow()->getRen().SolOn, 1);
  }

  // Written and read back: the new reference, and the fields of a.sol.
  answerFileDialog({folder.path("out.mesh")});
  captureStdout([&] { ASSERT_TRUE(give({"&File", "&Write Mesh and Solution files"})); });
  zub_object* back = nullptr;
  zub_NewInterface(&back);
  ZubInt_Status status = {};
  ASSERT_EQ(zub_OpenMesh(back, folder.path("out.mesh").toUtf8().constData(), &status), 0);
  EXPECT_EQ(std::vector<int>(back->triRef + 1, back->triRef + 4), (std::vector<int>{7, 9, 7}));
  ASSERT_EQ(zub_OpenSolution(back, folder.path("out.solb").toUtf8().constData(), &status), 0);
  int n = 0, kind = 0, ite = 0, deg = 0, nodes = 0;
  double tim = 0;
  const double* first =
      zub_GetSolutionsArray(back, SolTyp::Vertex, 1, &n, &kind, &ite, &tim, &deg, &nodes, &status);
  ASSERT_TRUE(first);
  ASSERT_EQ(n, 5);
  for (int v = 1; v <= 5; v++) EXPECT_EQ(first[v], v) << v;
  const double* second =
      zub_GetSolutionsArray(back, SolTyp::Vertex, 2, &n, &kind, &ite, &tim, &deg, &nodes, &status);
  ASSERT_TRUE(second);
  EXPECT_EQ(std::vector<double>(second + 3, second + 18),
            (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0}));
  const double* onTriangles =
      zub_GetSolutionsArray(back, SolTyp::Triangle, 1, &n, &kind, &ite, &tim, &deg, &nodes, &status);
  ASSERT_TRUE(onTriangles);
  EXPECT_EQ(std::vector<double>(onTriangles + 1, onTriangles + 4), (std::vector<double>{10, 20, 30}));
  zub_FreeInterface(&back);
}

namespace {

// The unit square of two triangles: four vertices, where the fields of smallSolText hold five.
const char* squareMeshText()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
         "0 0 0 1\n1 0 0 1\n1 1 0 1\n0 1 0 1\nTriangles\n2\n1 2 3 1\n1 3 4 1\nEnd\n";
}

// Opens entry `name` of File > Recent Files... by clicks: the menu, the sub-menu, the entry.
bool chooseRecentFile(QMenuBar* bar, QMenu* recent, const QString& name)
{
  if (!chooseMenuItem(bar, "&File", "Recent Files...")) return false;
  if (!QTest::qWaitFor([&] { return recent->isVisible(); }, 20000)) return false;
  for (QAction* a : recent->actions()) {
    if (!a->isVisible() || a->data().toString() != name) continue;
    QTest::mouseClick(recent, Qt::LeftButton, Qt::NoModifier, recent->actionGeometry(a).center());
    return true;
  }
  return false;
}

}  // namespace

// Fields that no longer fit their mesh, reached by every road that loads a mesh with its fields,
// each in a window of its own: File > Open Mesh File, Recent Files, Update (reload) Mesh from
// the context menu after the mesh changed on disk or after the field file has gone. The mesh
// loads without them and the terminal panel names the field file and the reason. A mesh with no
// field file beside it says nothing of fields.
TEST_F(FileCommands, FieldsThatCannotBeReadSayWhyOnEveryRoad)
{
  TempFolder folder;
  const QString other = folder.write("other.mesh", squareMeshText());
  const QString otherSol = folder.write("other.sol", smallSolText());
  const QString bare = folder.write("bare.mesh", squareMeshText());
  const QString count = "Invalid number of solution  5 should be 4 for SolAtVertices";
  struct Road {
    const char* what;
    std::function<bool(W&)> give;
    QString title, file, reason;  // file empty: nothing may be said
  };
  auto openFromMenu = [](const QString& mesh) {
    return [mesh](W& w) {
      answerFileDialog({mesh});
      return chooseMenuItem(menuBar(w), "&File", "&Open Mesh File");
    };
  };
  // The mesh e2 shown with its fields, then `change` made on disk, then the reload.
  auto reloadAfter = [&](std::function<void()> change) {
    return [&folder, change](W& w) {
      const QString e2 = folder.write("e2.mesh", smallMeshText());
      folder.write("e2.sol", smallSolText());
      w.openMeshFile(e2);
      if (!w.getWindow()->getSolExist()) return false;
      change();
      return chooseContextMenuItem(w.getWindow(), "&Update (reload) Mesh");
    };
  };
  const Road roads[] = {
      {"open", openFromMenu(other), "[1] other.mesh", otherSol, count},
      {"open, no field file", openFromMenu(bare), "[1] bare.mesh", "", ""},
      {"recent files",
       [&](W& w) {
         w.addRecentFile(other);
         return chooseRecentFile(menuBar(w), recentFilesMenu(w), other);
       },
       "[1] other.mesh", otherSol, count},
      {"reload of a changed mesh",
       reloadAfter([&] { folder.write("e2.mesh", squareMeshText()); }), "[1] e2.mesh",
       folder.path("e2.sol"), count},
      {"reload without the field file",
       reloadAfter([&] { QFile::remove(folder.path("e2.sol")); }), "[1] e2.mesh",
       folder.path("e2.mesh"), "Cannot open solution file " + folder.path("e2") + ", " + folder.path("e2") + ".solb or " +
           folder.path("e2") + ".sol"},
  };
  for (const Road& r : roads) {
    SCOPED_TRACE(r.what);
    auto w = makeWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    bool given = false;
    captureStdout([&] { given = r.give(*w); });
    ASSERT_TRUE(given);
    EXPECT_EQ(w->windowTitle(), r.title);
    EXPECT_FALSE(w->getWindow()->getSolExist());
    const QString terminal = w->getTerm()->toPlainText();
    if (r.file.isEmpty())
      EXPECT_FALSE(terminal.contains("NOT OPENED")) << terminal.toStdString();
    else
      EXPECT_TRUE(terminal.contains(QString("Solution File %1 NOT OPENED\n%2").arg(r.file, r.reason)))
          << terminal.toStdString();
  }
}

// A window whose mesh holds no field: Write Solution writes no file, Write Mesh and Solution
// writes the mesh alone, and the terminal panel says why for both.
TEST_F(FileCommands, FieldWritesWithoutFieldsWriteNothingAndSaySo)
{
  TempFolder folder;
  const QString bare = folder.write("bare.mesh", smallMeshText());
  auto w = makeWindow();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
  captureStdout([&] { w->openMeshFile(bare); });
  auto give = [&](const Command& c) { return giveCommand(menuBar(*w), controls(*w), c); };
  answerFileDialog({folder.path("fields")});
  std::string out = captureStdout([&] { ASSERT_TRUE(give({"&File", "&Write Solution file"})); });
  EXPECT_FALSE(QFileInfo::exists(folder.path("fields.solb")));
  EXPECT_EQ(out.find("Solution written"), std::string::npos) << out;
  answerFileDialog({folder.path("pair.mesh")});
  captureStdout([&] { ASSERT_TRUE(give({"&File", "&Write Mesh and Solution files"})); });
  EXPECT_TRUE(QFileInfo::exists(folder.path("pair.mesh")));
  EXPECT_FALSE(QFileInfo::exists(folder.path("pair.solb")));
  const QString terminal = w->getTerm()->toPlainText();
  for (const char* name : {"fields.solb", "pair.solb"})
    EXPECT_TRUE(terminal.contains(
        QString("Solution File %1 NOT WRITTEN\nthe mesh holds no field to write").arg(folder.path(name))))
        << name << "\n"
        << terminal.toStdString();
}
