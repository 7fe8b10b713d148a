// Utility and context commands, the Help command's documentation address, the bottom bar's
// menu choice, and the commands that walk the linked windows (state loading, field choice).
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QSettings>

#include "dialog_driver.h"
#include "gui/launchers.h"
#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"
#ifdef ZUB_TEST_APP_LAUNCHERS
#include "app/app.h"
#endif

using Utilities = ZubMainWindowTest;

namespace {

// The program installs the command line's surface reconstruction and capping behind these
// commands; the gui library alone has neither. False in a build without the command line.
bool installAppLaunchers()
{
#ifdef ZUB_TEST_APP_LAUNCHERS
  ZubLaunchers launchers = {};
  launchers.launchCheckSurfMode = launchCheckSurfMode;
  launchers.launchCappingSave = launchCappingSave;
  zubSetLaunchers(launchers);
  return true;
#else
  return false;
#endif
}

}  // namespace

TEST_F(Utilities, DisplaySwitchesToggleAndSayTheirNewState)
{
  auto w = makeWindow();
  ZubMeshViewer* scene = w->getWindow();
  const bool discard = scene->getRen().DiscardUnPicked;
  const std::string first = captureStdout([&] { w->discardUnpicked(); });
  const std::string second = captureStdout([&] { w->discardUnpicked(); });
  EXPECT_EQ(first, discard ? " Set discard unpicked to false\n" : " Set discard unpicked to true\n");
  EXPECT_EQ(second, discard ? " Set discard unpicked to true\n" : " Set discard unpicked to false\n");
  EXPECT_EQ(scene->getRen().DiscardUnPicked, discard);

  const bool numbers = scene->getRen().ShowNumberOn;
  EXPECT_EQ(captureStdout([&] { w->showVerticesNumbers(); }),
            std::string(" Set show vertices numbers to ") + (numbers ? "0" : "1") + " \n");
  EXPECT_EQ(captureStdout([&] { w->showVerticesNumbers(); }),
            std::string(" Set show vertices numbers to ") + (numbers ? "1" : "0") + " \n");

  const bool normals = scene->getRen().PickedNormalsOn;
  EXPECT_EQ(captureStdout([&] { w->drawPickedNormals(); }), "");
  EXPECT_NE(scene->getRen().PickedNormalsOn, normals);
}

TEST_F(Utilities, MiniMeshEnablesTheWholeMeshEntryUntilBigMesh)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  auto w = makeWindow();
  captureStdout([&] {
    w->openMeshFile(mesh);
    w->getWindow()->renderNow();
  });
  ZubMeshViewer* scene = w->getWindow();
  // Triangle 2 picked by number, then the mini-mesh around it.
  ZubBottom* bar = w->getBottom();
  bar->getPickBox()->setCurrentIndex(bar->getPickBox()->findText("Triangle"));
  bar->getInputEdit()->setText("2");
  captureStdout([&] { emit bar->getInputEdit()->returnPressed(); });
  ASSERT_FALSE(scene->getPickedStack().isEmpty());
  scene->setPickId(2);
  EXPECT_FALSE(bigMeshAct(*w)->isEnabled());
  captureStdout([&] { w->miniMesh(); });
  EXPECT_TRUE(bigMeshAct(*w)->isEnabled());
  EXPECT_TRUE(scene->getMiniMeshOn());
  // The nodes of triangle 2 (1, 3, 4) are the first layer.
  zub_object* obj = scene->getObj();
  ASSERT_NE(obj->miniMeshLayer, nullptr);
  EXPECT_EQ(obj->nbrMiniMeshLayers, 1);
  const int layers[6] = {0, 1, 0, 1, 1, 0};
  for (int v = 1; v <= 5; v++) EXPECT_EQ(obj->miniMeshLayer[v], layers[v]) << v;
  captureStdout([&] { w->bigMesh(); });
  EXPECT_FALSE(bigMeshAct(*w)->isEnabled());
  EXPECT_FALSE(scene->getMiniMeshOn());
}

TEST_F(Utilities, HelpShowsTheDocumentationAddressOfTheSettings)
{
  QSettings().setValue(W::kDocumentationKey, "https://docs.example.net/zubel?a=1&b=2");
  auto w = makeWindow();
  SeenBox seen;
  answerNextMessageBox(&seen);
  for (QAction* a : menuBar(*w)->actions())
    if (a->text() == "&Help") a->menu()->actions().first()->trigger();
  EXPECT_EQ(seen.text,
            "Documentation available at :<br/> <a href=\"https://docs.example.net/zubel?a=1&amp;b=2\">"
            "https://docs.example.net/zubel?a=1&amp;b=2</a>");
  EXPECT_EQ(seen.format, Qt::RichText);
  EXPECT_TRUE(seen.hasPixmap);
  EXPECT_EQ(seen.buttons, QStringList({"Continue"}));
}

TEST_F(Utilities, LaunchersNobodyProvidesSayTheModeIsMissing)
{
  auto w = makeWindow();
  EXPECT_EQ(captureStdout([&] { w->movie(); }), "  movie mode: not available in this build\n");
}

TEST_F(Utilities, BottomBarMenuOpensAToolWindowAndReturnsToItsPrompt)
{
  auto w = makeWindow();
  ZubBottom* bar = w->getBottom();
  QComboBox* menu = bar->getSelMenuBox();
  menu->setCurrentIndex(2);
  std::string out = captureStdout([&] { emit menu->activated(2); });
  bool viewShown = false;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->windowTitle() == "[1] Modify View" && t->isVisible()) viewShown = true;
  // Before any scene build the bar is not connected: nothing happens.
  EXPECT_FALSE(viewShown);
  EXPECT_EQ(menu->currentIndex(), 2);
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  captureStdout([&] { w->openMeshFile(mesh); });
  menu->setCurrentIndex(2);
  captureStdout([&] { emit menu->activated(2); });
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->windowTitle() == "[1] Modify View" && t->isVisible()) viewShown = true;
  EXPECT_TRUE(viewShown);
  EXPECT_EQ(menu->currentIndex(), 0);
  out = captureStdout([&] { emit menu->activated(0); });
  EXPECT_EQ(out, "%% Warning: Unknown menu to open \n");
}

TEST_F(Utilities, StateLoadingAndFieldChoiceWalkTheLinkedWindows)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  folder.write("m.sol", smallSolText());
  std::unique_ptr<W> w[3];
  for (int k = 0; k < 3; k++) w[k] = makeWindow(k + 1, 3);
  w[0]->LinkMeshViewerWidget(w[1].get());
  w[1]->LinkMeshViewerWidget(w[2].get());
  for (int k = 0; k < 3; k++) captureStdout([&] { w[k]->openMeshFile(mesh); });

  // Keys propagation off: the state goes to the middle window only.
  const QString state = folder.write("v.state", "");
  w[1]->getWindow()->setPropKeys(false);
  answerFileDialog({state});
  std::string out = captureStdout([&] { w[1]->loadState(); });
  EXPECT_EQ(countOf(out, "  Opening " + state.toStdString()), 1) << out;
  w[1]->getWindow()->setPropKeys(true);
  answerFileDialog({state});
  out = captureStdout([&] { w[1]->loadState(); });
  EXPECT_EQ(countOf(out, "\n  Loading state file " + state.toStdString() + "\n"), 1) << out;
  EXPECT_EQ(countOf(out, "  Opening " + state.toStdString()), 3) << out;

  // Solution propagation on in the middle window: field 2 everywhere.
  w[1]->getWindow()->setPropSol(true);
  emit w[1]->getBottom()->getSolVerBox()->activated(2);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(w[k]->getWindow()->getIthVerSol(), 2) << k;
    EXPECT_EQ(w[k]->getWindow()->getRen().SolOn, 1) << k;
  }
}

// Surface reconstruction inside the window: the four faces of a lone tetrahedron join the
// mesh object, the scene is rebuilt with them and the cut plane stays where it was.
TEST_F(Utilities, SurfaceReconstructionAddsTheFacesAndKeepsThePlane)
{
  if (!installAppLaunchers()) GTEST_SKIP() << "built without the command line's library";
  TempFolder folder;
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(folder.write("t.mesh", tetrahedronText())); });
  ZubMeshViewer* viewer = w->getWindow();
  ASSERT_EQ(viewer->getObj()->nbrTri, 0);
  EXPECT_EQ(w->getBottom()->getPickBox()->findText("Triangle"), -1);
  viewer->setClipPlane(1, 0, 0, -0.25);
  const std::string out = captureStdout([&] { w->checkSurf(); });
  EXPECT_NE(out.find("  Launching Surface Reconstruction Mode"), std::string::npos) << out;
  EXPECT_NE(out.find("\n  Clearing scene [1]\n\n"), std::string::npos) << out;
  EXPECT_EQ(viewer->getObj()->nbrTri, 4);
  EXPECT_NE(w->getBottom()->getPickBox()->findText("Triangle"), -1);
  double plane[4];
  viewer->getClipPlane(plane);
  EXPECT_DOUBLE_EQ(plane[0], 1);
  EXPECT_DOUBLE_EQ(plane[3], -0.25);
}

// The capping of the loaded mesh at the plane in force goes to the chosen name, ".meshb"
// added, with its field beside it; the scene is left alone.
TEST_F(Utilities, CappingMeshIsWrittenAtThePlaneInForce)
{
  if (!installAppLaunchers()) GTEST_SKIP() << "built without the command line's library";
  TempFolder folder;
  folder.write("t.sol", tetrahedronSolText());
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(folder.write("t.mesh", tetrahedronText())); });
  ZubMeshViewer* viewer = w->getWindow();
  viewer->setClipPlane(1, 0, 0, -0.25);
  double plane[4];
  viewer->getClipPlane(plane);
  QString title;
  answerFileDialog({folder.path("cap")}, &title);
  const std::string out = captureStdout([&] { w->saveCappingMesh(); });
  EXPECT_EQ(title, "Choose an output name (for mesh and solution files)");
  EXPECT_NE(out.find("  CutPlane plane parameters: "), std::string::npos) << out;
  ASSERT_TRUE(QFileInfo::exists(folder.path("cap.meshb")));
  EXPECT_TRUE(QFileInfo::exists(folder.path("cap.solb")));
  // The plane x = 1/4 meets the tetrahedron in the triangle (1/4, 0, 0) (1/4, 3/4, 0)
  // (1/4, 0, 3/4).
  zub_object* cap = nullptr;
  zub_NewInterface(&cap);
  ZubInt_Status status;
  ASSERT_EQ(zub_OpenMesh(cap, folder.path("cap.meshb").toUtf8().constData(), &status), 0);
  EXPECT_EQ(cap->nbrTri, 1);
  ASSERT_EQ(cap->nbrVer, 3);
  for (int v = 1; v <= 3; v++) EXPECT_NEAR(cap->verCrd[3 * v], -plane[3] / plane[0], 1e-12);
  zub_FreeInterface(&cap);
  EXPECT_EQ(viewer->getObj()->nbrTri, 0);
  // A cancelled dialog writes nothing.
  answerFileDialog({});
  EXPECT_EQ(captureStdout([&] { w->saveCappingMesh(); }), "");
}

// The capping saved as a user saves it (the context menu's entry clicked, the name typed into
// the file dialog), at the plane x + d = 0 with capping on: a capping that writes nothing, or
// not its field file (then neither file is put in place), names the file and the reason in the
// terminal panel, in the form of the window's other write commands; the console keeps the batch
// mode's lines; a capping written whole says nothing of the kind.
TEST_F(Utilities, CappingNotWrittenSaysWhyInTheTerminal)
{
  if (!installAppLaunchers()) GTEST_SKIP() << "built without the command line's library";
  TempFolder folder;
  folder.write("t.sol", tetrahedronSolText());
  const QString tet = folder.write("t.mesh", tetrahedronText());
  const QString p2 = folder.write("p2.mesh", p2TetrahedronText());
  // A folder where the field file of "fields" goes.
  ASSERT_TRUE(QDir(folder.path("")).mkdir("fields.solb"));
  const QString nowhere = folder.path("no/such/folder/");
  const QString none = folder.path("none.meshb"), p2cap = folder.path("p2cap.meshb");
  struct Case {
    const char* what;
    QString mesh;
    double d;
    QString chosen;
    QString report;       // in the terminal, empty for none
    std::string console;  // a line of the console
  } cases[] = {
      {"written whole", tet, -0.25, folder.path("cap"), "", "  %% Solution written in "},
      {"a folder that does not exist", tet, -0.25, nowhere + "cap",
       "Mesh File " + nowhere + "cap.meshb NOT WRITTEN\nCannot open mesh file " + nowhere +
           "cap.meshb\nthe file cannot be created: No such file or directory",
       " zub_WriteMeshLibKmf failed error "},
      // The section and its fields replace their targets together: neither is written.
      {"a folder where the field file goes", tet, -0.25, folder.path("fields"),
       "Solution File " + folder.path("fields.solb") + " NOT WRITTEN\ncannot replace " +
           folder.path("fields.solb") + ": Is a directory; no output of the run was replaced",
       "  ## ERROR: cannot replace " + folder.path("fields.solb").toStdString() +
           ": Is a directory; no output of the run was replaced\n"},
      {"a plane that cuts nothing", tet, -2, folder.path("none"),
       "Mesh File " + none + " NOT WRITTEN\nthe plane cuts no degree-1 volume element",
       "  No file written: the plane cuts no degree-1 volume element\n"},
      {"no degree-1 volume element", p2, -0.25, folder.path("p2cap"),
       "Mesh File " + p2cap + " NOT WRITTEN\nthe capping mode cuts degree-1 volume elements only " +
           "and the mesh has none (left out: 1 TetrahedraP2)",
       "  No file written: the capping mode cuts degree-1 volume elements only and the mesh has "
       "none (left out: 1 TetrahedraP2)\n"},
  };
  auto w = makeWindow();
  w->show();
  ZubMeshViewer* viewer = w->getWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    captureStdout([&] { w->openMeshFile(c.mesh); });
    viewer->setClipPlane(1, 0, 0, c.d);
    viewer->setuseCutPlane(true);
    viewer->setCapping(true);
    w->getTerm()->clear();
    answerFileDialog({c.chosen});
    bool chosen = false;
    const std::string out =
        captureStdout([&] { chosen = chooseContextMenuItem(viewer, "&Save Capping Mesh"); });
    ASSERT_TRUE(chosen);
    EXPECT_NE(out.find(c.console), std::string::npos) << out;
    const QString terminal = w->getTerm()->toPlainText();
    if (c.report.isEmpty())
      EXPECT_FALSE(terminal.contains("NOT WRITTEN")) << terminal.toStdString();
    else
      EXPECT_EQ(terminal.count(c.report), 1) << terminal.toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(folder.path("cap.solb")));
  EXPECT_FALSE(QFileInfo::exists(folder.path("fields.meshb")));
  for (const QString& name : {nowhere, none, p2cap}) EXPECT_FALSE(QFileInfo::exists(name));
}

// Capping switched on in the window ("C" with the cut plane on, F1) over a mesh whose section
// the window leaves open: the terminal names the elements once for the mesh, not at every
// rebuild of the capping; a mesh whose elements are all capped (a P2 tetrahedron) gets no such
// line, and a mesh opened again is told again.
TEST_F(Utilities, CappingSaysOnceWhichSectionsStayOpen)
{
  TempFolder folder;
  const std::string hexText = q2HexahedronText();
  const QString hex = folder.write("hex.mesh", hexText.c_str());
  const QString p2 = folder.write("p2.mesh", p2TetrahedronText());
  const QString said = "Capping: the sections of 1 HexahedraQ2 are left open (the window caps "
                       "degree-1 elements and P2 tetrahedra)";
  auto w = makeWindow();
  ZubMeshViewer* viewer = w->getWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
  // Keys of the view as typed: 'C' a character, F1 and F3 by their codes.
  auto keys = [&](std::initializer_list<int> list) {
    captureStdout([&] {
      for (int key : list)
        if (key < 128)
          QTest::keyClick(viewer, (char)key);
        else
          QTest::keyClick(viewer, (Qt::Key)key);
    });
  };
  struct Case {
    const QString* mesh;
    int times;
  };
  for (const Case& c : {Case{&hex, 1}, Case{&p2, 0}, Case{&hex, 1}}) {
    SCOPED_TRACE(c.mesh->toStdString());
    captureStdout([&] { w->openMeshFile(*c.mesh); });
    w->getTerm()->clear();
    keys({Qt::Key_F1, 'C'});
    ASSERT_TRUE(viewer->getCapping());
    // Off, on, and the plane moved: the capping is built three more times.
    keys({'C', 'C', Qt::Key_F3});
    ASSERT_TRUE(viewer->getCapping());
    EXPECT_EQ(w->getTerm()->toPlainText().count(said), c.times) << w->getTerm()->toPlainText().toStdString();
    keys({'C', Qt::Key_F1});
  }
}

namespace {
ZubMeshViewer* seqViewer = nullptr;
QStringList seqNames;
}  // namespace

// The state-sequence command hands the launcher the chosen file's name without its folder
// (the launcher opens it in the working directory); a cancelled dialog runs nothing.
TEST_F(Utilities, StateSequenceGetsTheBareFileName)
{
  TempFolder folder;
  QDir().mkdir(folder.path("other"));
  folder.write("here.seq", "a.state\n");
  folder.write("other/there.seq", "b.state\n");
  auto w = makeWindow();
  ZubLaunchers launchers = {};
  launchers.launchSeqState = [](ZubMeshViewer* v, const char* name) {
    seqViewer = v;
    seqNames << QString::fromUtf8(name);
  };
  zubSetLaunchers(launchers);
  struct Case {
    QStringList answer;
    QStringList names;
  };
  const Case cases[] = {{{folder.path("here.seq")}, {"here.seq"}},
                        {{folder.path("other/there.seq")}, {"there.seq"}},
                        {{}, {}}};
  for (const Case& c : cases) {
    seqNames.clear();
    seqViewer = nullptr;
    QString title;
    answerFileDialog(c.answer, &title);
    w->seqState();
    EXPECT_EQ(title, "Choose a sequence file name");
    EXPECT_EQ(seqNames, c.names);
    EXPECT_EQ(seqViewer, c.names.isEmpty() ? nullptr : w->getWindow());
  }
}

// The visible-element exports write under the chosen name, ".meshb" added when ".mesh" is
// missing.
TEST_F(Utilities, VisibleElementsAreWrittenUnderTheChosenName)
{
  TempFolder folder;
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(folder.write("m.mesh", smallMeshText())); });
  struct Case {
    const char* answer;
    const char* file;
    void (W::*command)();
  };
  const Case cases[] = {{"vis", "vis.meshb", &W::saveVisibleElements},
                        {"clean.mesh", "clean.mesh", &W::saveVisibleElementsClean}};
  for (const Case& c : cases) {
    answerFileDialog({folder.path(c.answer)});
    const std::string out = captureStdout([&] { (w.get()->*c.command)(); });
    EXPECT_NE(out.find("  %% Mesh written in "), std::string::npos) << out;
    ASSERT_TRUE(QFileInfo::exists(folder.path(c.file))) << c.file;
    zub_object* back = nullptr;
    zub_NewInterface(&back);
    ZubInt_Status status;
    EXPECT_EQ(zub_OpenMesh(back, folder.path(c.file).toUtf8().constData(), &status), 0);
    EXPECT_EQ(back->nbrTri, 3);
    zub_FreeInterface(&back);
  }
}
