// File commands answered by a dialog driver: what opens, what is written on disk, the default
// extensions, and the window-size dialog.
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QSettings>
#include <sys/stat.h>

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

void answerInputDialog(const QString& text, QString* shown)
{
  whenDialogShows([](QWidget* w) { return qobject_cast<QInputDialog*>(w) != nullptr; },
                  [=](QWidget* w) {
                    QInputDialog* d = qobject_cast<QInputDialog*>(w);
                    *shown = d->textValue();
                    if (text.isNull()) {
                      d->reject();
                      return;
                    }
                    d->setTextValue(text);
                    d->accept();
                  });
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
      // The test is for a substring: a folder named run.meshes takes no extension.
      {"run.meshes/out", "run.meshes/out", "run.solb"},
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
  EXPECT_NE(out.find("\n  Clearing scene \n"), std::string::npos);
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

TEST_F(FileCommands, FailedWriteReportsTheLibraryMessage)
{
  TempFolder folder;
  const QString mesh = folder.write("m.mesh", smallMeshText());
  auto w = makeWindow();
  captureStdout([&] { w->openMeshFile(mesh); });
  answerFileDialog({folder.path("no/such/folder/out")});
  const std::string out = captureStdout([&] { w->saveMesh(); });
  EXPECT_NE(out.find(" zub_WriteMesh failed error "), std::string::npos) << out;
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

TEST_F(FileCommands, WindowSizeDialogParsesTheFirstSizeItFinds)
{
  auto w = makeWindow();
  struct Case {
    QString text;
    QSize view;  // the size of the 3-D view afterwards
  };
  const Case cases[] = {
      {"1024 x 768", QSize(1024, 768)},
      {"700x500", QSize(700, 500)},
      {"size 640   x 480 px", QSize(640, 480)},
      {"1024 X 768", QSize(640, 480)},
      {"1024*768", QSize(640, 480)},
      {"", QSize(640, 480)},
  };
  for (const Case& c : cases) {
    QString shown;
    answerInputDialog(c.text, &shown);
    w->setWindowSize();
    EXPECT_EQ(w->getWindow()->size(), c.view) << c.text.toStdString();
    EXPECT_TRUE(shown.contains(" x ")) << shown.toStdString();
  }
  // The dialog shows the current size of the 3-D view.
  QString shown;
  answerInputDialog(QString(), &shown);
  w->setWindowSize();
  EXPECT_EQ(shown, QString("%1 x %2").arg(w->getWindow()->width()).arg(w->getWindow()->height()));
}

// A file that cannot be opened, of each kind, after a mesh with two vertex fields was opened:
// the terminal panel says which file failed and why, the title names what the window still
// shows (nothing after a failed mesh or model), the bottom bar offers only fields that are
// there, and Recent Files keeps only the mesh that did open.
TEST_F(FileCommands, FailedOpensSayWhyAndLeaveTheWindowTrue)
{
  TempFolder folder;
  const QString good = folder.write("a.mesh", smallMeshText());
  folder.write("a.sol", smallSolText());
  const QString fifo = folder.path("busy.state");
  ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
  struct Case {
    const char* slot;
    QString file;
    const char* kind;
    const char* reason;
    bool sceneGone;   // the failed file replaced the mesh
    int fieldItems;   // rows of the bottom bar's vertex-field list
  } cases[] = {
      {"openMesh", folder.write("notes.mesh", "just some words\n"), "Mesh",
       "no MeshVersionFormatted keyword", true, 1},
      {"openMesh", folder.write("empty.mesh", ""), "Mesh", "no MeshVersionFormatted keyword", true, 1},
      {"openSolution",
       folder.write("short.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n2\n1 1\n1\n2\nEnd\n"),
       "Solution", "Invalid number of solution  2 should be 5 for SolAtVertices", false, 1},
      {"openSolution",
       folder.write("type.sol", "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n5\n1 7\n1\n2\n3\n4\n5\nEnd\n"),
       "Solution", "Invalid type 7 of field 1 for SolAtVertices", false, 1},
      {"loadState", fifo, "State", "no readable file of that name", false, 3},
      {"openCAD", folder.write("damaged.step", "ISO-10303-21;\nHEADER;\nDATA;\n#1=CARTESIAN_POINT(\n"),
       "CAD", "the CAD reader found no model in the file", true, 1},
  };
  auto w = makeWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    captureStdout([&] { w->openMeshFile(good); });
    ASSERT_EQ(w->windowTitle(), "[1] a.mesh");
    ASSERT_EQ(w->getBottom()->getSolVerBox()->count(), 3);
    const QStringList recent = QSettings().value("recentFileList").toStringList();
    answerFileDialog({c.file});
    captureStdout([&] { ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), c.slot)); });
    const QString terminal = w->getTerm()->toPlainText();
    const QString said = QString("%1 File %2 NOT OPENED\n").arg(c.kind, c.file);
    const int at = terminal.lastIndexOf(said);
    ASSERT_GE(at, 0) << terminal.toStdString();
    EXPECT_TRUE(terminal.mid(at + said.size()).contains(c.reason)) << terminal.toStdString();
    EXPECT_EQ(w->windowTitle(), c.sceneGone ? "Zubel 4" : "[1] a.mesh");
    EXPECT_EQ(w->getBottom()->getSolVerBox()->count(), c.fieldItems);
    EXPECT_EQ(QSettings().value("recentFileList").toStringList(), recent);
  }
}
