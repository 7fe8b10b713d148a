// The matrix scaling and grey colour boxes and plot over line, driven in three linked main
// windows A, B and C.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QQuaternion>
#include <QSignalBlocker>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "gui/bottom_bar.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "linked_windows.h"
#include "tests/common/line_rows.h"

using W = ZubMeshViewerWidget;
using C = ZubPanelControls;

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public LinkedWindowsInDirTest {
 protected:
  static C& controls(W& x) { return x; }
};

namespace {

// The tetrahedron (0,0,0) (1,0,0) (0,1,0) (0,0,1) with the field x + 2y + 3z, and vertex 2
// moved to x = 0.1 for the 17-digit fill.
const char* kTet =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\nTetrahedra\n1\n1 2 3 4 2\nEnd\n";
const char* kTetSol =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n4\n1 1\n0\n1\n2\n3\nEnd\n";
const char* kTenthTet =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
    "0 0 0 0\n0.1 0.2 0.3 0\n0 1 0 0\n0 0 1 0\nTetrahedra\n1\n1 2 3 4 2\nEnd\n";

QString text(QZubLineEdit* e) { return e->text(); }

}  // namespace

// --- matrix scaling and grey colour ---------------------------------------------------------

namespace {

// The colour of the scene's pixel at (x, y) from the top left, read from a screenshot.
QColor pixelAt(ZubMeshViewer* v, const char* name, int x, int y)
{
  captureLinkedStdout([&] { v->performScreenShot(name); });
  const QImage image(name);
  if (image.isNull()) return QColor();
  return image.pixelColor(x * image.width() / v->width(), y * image.height() / v->height());
}

void expectColour(const QColor& c, int r, int g, int b)
{
  EXPECT_NEAR(c.red(), r, 1);
  EXPECT_NEAR(c.green(), g, 1);
  EXPECT_NEAR(c.blue(), b, 1);
}

}  // namespace

// In the grey face mode every face takes the three boxes' colour at once (0.85 grey is 217
// of 255); in the reference-colour mode the boxes change nothing; the linked windows keep
// their grey.
TEST_F(ZubMainWindowTest, GreyColourBoxesRepaintTheFacesOfTheirWindowOnly)
{
  setGates(1, 1);
  load(0, write("square.mesh", kUnitSquare));
  ZubMeshViewer* v = scene(0);
  v->setRenSha(3);
  v->setRenLineOn(false);
  C& c = controls(*w[0]);
  ASSERT_EQ(v->getFaceRendering(), 3);
  // Inside triangle 1 3 4, away from its sides.
  const int x = v->width() / 2 - 60, y = v->height() / 2 - 20;
  expectColour(pixelAt(v, "grey.png", x, y), 217, 217, 217);
  // Each box moved, so that each runs its slot whatever it showed.
  c.RGBBox1->setValue(0.5);
  c.RGBBox1->setValue(1);
  c.RGBBox2->setValue(0.5);
  c.RGBBox2->setValue(0);
  c.RGBBox3->setValue(0.5);
  c.RGBBox3->setValue(0);
  expectColour(pixelAt(v, "red.png", x, y), 255, 0, 0);
  for (int k = 1; k < 3; k++) {
    const ZubRenderOption r = scene(k)->getRen();
    EXPECT_DOUBLE_EQ(r.RGBsignature[0], 0.85);
    EXPECT_DOUBLE_EQ(r.RGBsignature[1], 0.85);
    EXPECT_DOUBLE_EQ(r.RGBsignature[2], 0.85);
  }

  v->setFaceRendering(2);
  v->needUpdateRefVao();
  const QColor ref = pixelAt(v, "ref.png", x, y);
  c.RGBBox2->setValue(0.75);
  EXPECT_EQ(pixelAt(v, "ref2.png", x, y), ref);
  EXPECT_DOUBLE_EQ(v->getRen().RGBsignature[1], 0.75);
}

// The scaling box sets this window's divisor in single precision; the others keep 1.
TEST_F(ZubMainWindowTest, MatrixScalingIsSetInItsWindowOnly)
{
  setGates(1, 1);
  controls(*w[1]).lenMatrixBox->setValue(4.3);
  EXPECT_FLOAT_EQ(scene(1)->getLenMatrix(), 4.3f);
  EXPECT_FLOAT_EQ(scene(0)->getLenMatrix(), 1.0f);
  EXPECT_FLOAT_EQ(scene(2)->getLenMatrix(), 1.0f);
}

// --- plot over line -----------------------------------------------------------------------

// Return in any of the six fields turns the commas of all six into points; nothing else.
TEST_F(ZubMainWindowTest, ReturnNormalisesTheCommasOfAllSixFields)
{
  C& c = controls(*w[0]);
  QZubLineEdit* edits[6] = {c.plotLineP1XEdi, c.plotLineP1YEdi, c.plotLineP1ZEdi,
                            c.plotLineP2XEdi, c.plotLineP2YEdi, c.plotLineP2ZEdi};
  const char* typed[6] = {"1,5", "", "-2,25e1", "x,y,z", "3", "0,5"};
  const char* after[6] = {"1.5", "", "-2.25e1", "x.y.z", "3", "0.5"};
  for (int k = 0; k < 6; k++) edits[k]->setText(typed[k]);
  const std::string out = captureLinkedStdout([&] { QTest::keyClick(edits[4], Qt::Key_Return); });
  for (int k = 0; k < 6; k++) EXPECT_EQ(text(edits[k]), after[k]) << k;
  EXPECT_EQ(out, "");
  EXPECT_FALSE(QFile::exists("line.dat"));
}

// A picked vertex fills its point with the stored coordinates, in the shortest form that reads
// back as them, and names the vertex in the point's label; a picked triangle, or no pick,
// changes nothing.
TEST_F(ZubMainWindowTest, FillButtonsCopyThePickedVertex)
{
  load(0, write("tet.mesh", kTenthTet));
  C& c = controls(*w[0]);
  ZubBottom* bar = w[0]->getBottom();
  auto pick = [&](const char* kind, const char* number) {
    const int row = bar->getPickBox()->findText(kind);
    ASSERT_GE(row, 0) << kind;
    bar->getPickBox()->setCurrentIndex(row);
    bar->getInputEdit()->setText(number);
    captureLinkedStdout([&] { emit bar->getInputEdit()->returnPressed(); });
  };

  c.plotLineP1FillBox->click();
  EXPECT_EQ(c.plotLineP1Label->text(), "P1: X Y Z");
  EXPECT_EQ(text(c.plotLineP1XEdi), "");

  pick("Vertex", "2");
  ASSERT_FALSE(scene(0)->getPickedStack().isEmpty());
  c.plotLineP1FillBox->click();
  EXPECT_EQ(c.plotLineP1Label->text(), "2");
  // The coordinates as the file gives them, each of which reads back as the vertex's own.
  EXPECT_EQ(text(c.plotLineP1XEdi), "0.1");
  EXPECT_EQ(text(c.plotLineP1YEdi), "0.2");
  EXPECT_EQ(text(c.plotLineP1ZEdi), "0.3");
  EXPECT_EQ(c.plotLineP2Label->text(), "P2: X Y Z");

  pick("Tetrahedron", "1");
  c.plotLineP2FillBox->click();
  EXPECT_EQ(c.plotLineP2Label->text(), "P2: X Y Z");
  EXPECT_EQ(text(c.plotLineP2XEdi), "");
}

namespace {

// One data row of "line.dat": distance from P1, the point, the field.
struct Row {
  double d, x, y, z, f;
};

std::vector<Row> readLine(const char* name)
{
  std::vector<Row> rows;
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly)) return rows;
  // Separator rows (empty) mark chain ends; they are the probe's business.
  for (const std::vector<double>& r : lineRows(f.readAll().toStdString()))
    if (r.size() >= 5) rows.push_back({r[0], r[1], r[2], r[3], r[4]});
  return rows;
}

}  // namespace

// The probe over a segment that crosses each mesh from outside to outside: the points where
// it crosses element sides, their distance from P1 and the linear field there, computed by
// hand. The files are the probe's own; "plotline.dat" is never written.
TEST_F(ZubMainWindowTest, PlotOverLineWritesTheCrossingsWithTheFieldThere)
{
  write("square.sol", kUnitSquareSol);
  write("tet.sol", kTetSol);
  const struct {
    const char* mesh;
    const char* p1[3];
    const char* p2[3];
    std::vector<Row> rows;
  } cases[] = {
      // y = 0.25 from x = -1 to 2 crosses x = 0, the diagonal y = x and x = 1; f = x + 2y.
      {"square.mesh",
       {"-1", "0.25", "0"},
       {"2", "0.25", "0"},
       {{1, 0, 0.25, 0, 0.5}, {1.25, 0.25, 0.25, 0, 0.75}, {2, 1, 0.25, 0, 1.5}}},
      // x = y = 0.1 from z = -1 to 2 enters at z = 0 and leaves through x + y + z = 1 at
      // z = 0.8; f = x + 2y + 3z.
      {"tet.mesh",
       {"0.1", "0.1", "-1"},
       {"0.1", "0.1", "2"},
       {{1, 0.1, 0.1, 0, 0.3}, {1.8, 0.1, 0.1, 0.8, 2.7}}},
  };
  write("square.mesh", kUnitSquare);
  write("tet.mesh", kTet);
  C& c = controls(*w[0]);
  QZubLineEdit* edits[6] = {c.plotLineP1XEdi, c.plotLineP1YEdi, c.plotLineP1ZEdi,
                            c.plotLineP2XEdi, c.plotLineP2YEdi, c.plotLineP2ZEdi};
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.mesh);
    QFile::remove("line.dat");
    load(0, dir.path() + "/" + cs.mesh);
    for (int k = 0; k < 3; k++) {
      edits[k]->setText(cs.p1[k]);
      edits[3 + k]->setText(cs.p2[k]);
    }
    const std::string out = captureLinkedStdout([&] { c.plotLineExtractBox->click(); });
    EXPECT_NE(out.find("  Output is not already implemented, a default name will be used \n"),
              std::string::npos)
        << out;
    const std::vector<Row> rows = readLine("line.dat");
    QFile file("line.dat");
    file.open(QIODevice::ReadOnly);
    ASSERT_EQ(rows.size(), cs.rows.size()) << file.readAll().constData();
    // The crossing parameter is single precision in three dimensions.
    for (size_t i = 0; i < rows.size(); i++) {
      EXPECT_NEAR(rows[i].d, cs.rows[i].d, 1e-6) << i;
      EXPECT_NEAR(rows[i].x, cs.rows[i].x, 1e-6) << i;
      EXPECT_NEAR(rows[i].y, cs.rows[i].y, 1e-6) << i;
      EXPECT_NEAR(rows[i].z, cs.rows[i].z, 1e-6) << i;
      EXPECT_NEAR(rows[i].f, cs.rows[i].f, 1e-6) << i;
    }
    EXPECT_TRUE(QFile::exists("edges.mesh"));
    EXPECT_FALSE(QFile::exists("plotline.dat"));
  }
}

// An empty field stops the plot with the warning and a line naming the field, on the console
// and in the terminal panel; a comma not yet turned into a point by Return is no number:
// refused, nothing plotted.
TEST_F(ZubMainWindowTest, PlotOverLineReadsTheFieldsAsTheyStand)
{
  write("tet.sol", kTetSol);
  load(0, write("tet.mesh", kTet));
  C& c = controls(*w[0]);
  QZubLineEdit* edits[6] = {c.plotLineP1XEdi, c.plotLineP1YEdi, c.plotLineP1ZEdi,
                            c.plotLineP2XEdi, c.plotLineP2YEdi, c.plotLineP2ZEdi};
  const char* values[6] = {"0,1", "0.1", "-1", "0.1", "0.1", ""};
  for (int k = 0; k < 6; k++) edits[k]->setText(values[k]);
  EXPECT_EQ(captureLinkedStdout([&] { c.plotLineExtractBox->click(); }),
            "  %% WARNING: one field (P1 or P2) is empty \n"
            "  P2 Z: an empty field is not a number: nothing is extracted\n");
  EXPECT_TRUE(
      w[0]->getTerm()->toPlainText().endsWith("P2 Z: an empty field is not a number: nothing is extracted"));
  EXPECT_FALSE(QFile::exists("line.dat"));

  edits[5]->setText("2");
  EXPECT_EQ(captureLinkedStdout([&] { c.plotLineExtractBox->click(); }),
            "  P1 X: 0,1 is not a number: nothing is extracted\n");
  EXPECT_FALSE(QFile::exists("line.dat"));

  edits[0]->setText("0");
  const std::string out = captureLinkedStdout([&] { c.plotLineExtractBox->click(); });
  EXPECT_EQ(out.find("  Point P1 0.000000 0.100000 -1.000000 \n"), 0u) << out;
  EXPECT_NE(out.find("  Point P2 0.100000 0.100000 2.000000 \n"), std::string::npos) << out;
  EXPECT_TRUE(QFile::exists("line.dat"));
}

namespace {

// One degree-2 tetrahedron on the corners of kTet, its mid-side nodes halfway: the plot
// crosses none of it.
const char* kP2Tet =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n10\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0.5 0 0 0\n0.5 0.5 0 0\n0 0.5 0 0\n0 0 0.5 0\n"
    "0.5 0 0.5 0\n0 0.5 0.5 0\nTetrahedraP2\n1\n1 2 3 4 5 6 7 8 9 10 3\nEnd\n";

}  // namespace

class PlotOverLinePanel : public ZubMainWindowTest {
 protected:
  // Opens the panel from the Utilities menu, types the segment x = y = 0.1 from z = -1 to 2
  // into its six edits and clicks its button, as a user does; the console of the run.
  std::string plotFromThePanel()
  {
    const char* typed[6] = {"0.1", "0.1", "-1", "0.1", "0.1", "2"};
    return plotFromThePanel(typed);
  }
  // The same with the six texts given (P1 x, y, z, then P2).
  std::string plotFromThePanel(const char* const typed[6])
  {
    C& c = controls(*w[0]);
    if (!w[0]->isVisible()) {
      w[0]->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
    }
    captureLinkedStdout([&] {
      EXPECT_TRUE(
          chooseMenuItem(w[0]->findChild<QMenuBar*>(), "&Utilities", "&Plot Over Line Menu"));
    });
    QZubLineEdit* edits[6] = {c.plotLineP1XEdi, c.plotLineP1YEdi, c.plotLineP1ZEdi,
                              c.plotLineP2XEdi, c.plotLineP2YEdi, c.plotLineP2ZEdi};
    for (int k = 0; k < 6; k++) {
      edits[k]->clear();
      QTest::keyClicks(edits[k], typed[k]);
    }
    return captureLinkedStdout([&] { QTest::mouseClick(c.plotLineExtractBox, Qt::LeftButton); });
  }
};

// A working folder of its own for one case: made inside the test's folder and made current.
// However the case ends, even by a failed assertion, write permission comes back to it and the
// test's folder becomes the working folder again, so that no later case or test runs in a
// folder that is gone or read-only.
class CaseFolder {
 public:
  CaseFolder(const QString& home, const QString& name) : home(home), work(home + "/" + name)
  {
    made = QDir().mkdir(work) && QDir::setCurrent(work);
  }
  ~CaseFolder()
  {
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir::setCurrent(home);
  }
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;
  const QString home, work;
  bool made = false;
};

// The plot run where its files cannot be written: the console keeps its "Error opening
// file!", and the terminal panel names the file and gives the system's reason. Each run in a
// working folder of its own: one that is gone, one with a folder where line.dat goes, one with
// a folder where edges.mesh goes (line.dat is then written).
TEST_F(PlotOverLinePanel, FilesNotWrittenAreNamedInTheTerminalWithTheReason)
{
  write("tet.sol", kTetSol);
  load(0, write("tet.mesh", kTet));
  const struct {
    const char* what;
    const char* folderInTheWay;  // made in the working folder, null for none
    bool gone;
    QString report;
    const char* written;  // the file written all the same, null for none
  } cases[] = {
      {"a working folder that is gone", nullptr, true,
       "Data File line.dat NOT WRITTEN\nNo such file or directory", nullptr},
      {"a folder where line.dat goes", "line.dat", false,
       "Data File line.dat NOT WRITTEN\nIs a directory", nullptr},
      {"a folder where edges.mesh goes", "edges.mesh", false,
       "Mesh File edges.mesh NOT WRITTEN\nIs a directory", "line.dat"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaseFolder folder(dir.path(), "run" + QString::number(n++));
    ASSERT_TRUE(folder.made);
    if (c.folderInTheWay) {
      ASSERT_TRUE(QDir().mkpath(QString(c.folderInTheWay) + "/kept"));
    }
    if (c.gone) {
      ASSERT_TRUE(QDir().rmdir(folder.work));
    }
    w[0]->getTerm()->clear();
    const std::string out = plotFromThePanel();
    EXPECT_NE(out.find("Error opening file!\n"), std::string::npos) << out;
    const QString terminal = w[0]->getTerm()->toPlainText();
    EXPECT_EQ(terminal.count(c.report), 1) << terminal.toStdString();
    EXPECT_EQ(terminal.count("NOT WRITTEN"), 1) << terminal.toStdString();
    EXPECT_EQ(QFileInfo(folder.work + "/line.dat").isFile(), c.written != nullptr);
  }
}

// The same in a read-only working folder, with the reason the system gives. The superuser
// writes into such a folder all the same, so the case cannot fail for it: skipped then.
TEST_F(PlotOverLinePanel, ReadOnlyWorkingFolderIsNamedInTheTerminal)
{
  write("tet.sol", kTetSol);
  load(0, write("tet.mesh", kTet));
  CaseFolder folder(dir.path(), "run");
  ASSERT_TRUE(folder.made);
  ASSERT_TRUE(QFile::setPermissions(folder.work, QFile::ReadOwner | QFile::ExeOwner));
  if (access(".", W_OK) == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
  w[0]->getTerm()->clear();
  const std::string out = plotFromThePanel();
  EXPECT_NE(out.find("Error opening file!\n"), std::string::npos) << out;
  const QString terminal = w[0]->getTerm()->toPlainText();
  EXPECT_EQ(terminal.count("Data File line.dat NOT WRITTEN\nPermission denied"), 1)
      << terminal.toStdString();
  EXPECT_EQ(terminal.count("NOT WRITTEN"), 1) << terminal.toStdString();
  EXPECT_FALSE(QFileInfo(folder.work + "/line.dat").exists());
}

// A plot that writes nothing because the mesh holds none of the elements it crosses says so in
// the terminal panel, with the line the batch mode prints (the console has it too); a plot over
// elements it crosses says nothing of the kind, nor of a file not written.
TEST_F(PlotOverLinePanel, ElementsLeftOutAreCountedInTheTerminal)
{
  write("tet.sol", kTetSol);
  const struct {
    const char* mesh;
    const char* text;
    const char* line;  // null for none
  } cases[] = {
      {"p2.mesh", kP2Tet,
       "1 elements left out: in 3-D the plot over a line crosses degree-1 tetrahedra only"},
      {"tet.mesh", kTet, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mesh);
    QFile::remove("line.dat");
    QFile::remove("edges.mesh");
    load(0, write(c.mesh, c.text));
    w[0]->getTerm()->clear();
    const std::string out = plotFromThePanel();
    const QString terminal = w[0]->getTerm()->toPlainText();
    EXPECT_FALSE(terminal.contains("NOT WRITTEN")) << terminal.toStdString();
    if (c.line) {
      const std::string after = "  Number of intersected vertices 0 \n  " + std::string(c.line) + "\n";
      EXPECT_NE(out.find(after), std::string::npos) << out;
      EXPECT_EQ(terminal.count(c.line), 1) << terminal.toStdString();
      EXPECT_FALSE(QFile::exists("edges.mesh"));
    } else {
      EXPECT_EQ(out.find("left out"), std::string::npos) << out;
      EXPECT_FALSE(terminal.contains("left out")) << terminal.toStdString();
      EXPECT_TRUE(QFile::exists("edges.mesh"));
    }
  }
}

// A far end typed into the panel, on either side and as either point: the tetrahedron's one
// crossing, computed from the end inside it, with the field x + 2y + 3z there (from (0.1, 0.2,
// 0.3) along x the segment leaves through x + y + z = 1 at x = 0.5, or through x = 0). Two ends
// both far on a slanting line: refused, and the terminal panel says why.
TEST_F(PlotOverLinePanel, AFarEndGivesTheCrossingNearTheMesh)
{
  write("tet.sol", kTetSol);
  load(0, write("tet.mesh", kTet));
  for (const char* far : {"1e4", "1e15", "1e30", "1e300", "-1e4", "-1e15", "-1e30", "-1e300"})
    for (bool farFirst : {true, false}) {
      SCOPED_TRACE(std::string(far) + (farFirst ? " as P1" : " as P2"));
      QFile::remove("line.dat");
      const char* typed[6] = {far, "0.2", "0.3", "0.1", "0.2", "0.3"};
      if (!farFirst) {
        const char* swapped[6] = {"0.1", "0.2", "0.3", far, "0.2", "0.3"};
        std::copy(swapped, swapped + 6, typed);
      }
      plotFromThePanel(typed);
      const std::vector<Row> rows = readLine("line.dat");
      ASSERT_EQ(rows.size(), 1u);
      const double farX = std::strtod(far, nullptr), x = farX > 0 ? 0.5 : 0;
      const double d = farFirst ? std::fabs(farX - x) : std::fabs(x - 0.1);
      EXPECT_NEAR(rows[0].d, d, 1e-15 * d);
      EXPECT_NEAR(rows[0].x, x, 1e-15);
      EXPECT_NEAR(rows[0].y, 0.2, 1e-15);
      EXPECT_NEAR(rows[0].z, 0.3, 1e-15);
      EXPECT_NEAR(rows[0].f, x + 2 * 0.2 + 3 * 0.3, 1e-14);
    }
  w[0]->getTerm()->clear();
  QFile::remove("line.dat");
  const char* slanting[6] = {"-1e15", "-1e14", "0.3", "1e15", "1e14", "0.3"};
  const std::string out = plotFromThePanel(slanting);
  EXPECT_NE(out.find("  ## ERROR: the segment P1-P2 passes the mesh too far from both its ends"), std::string::npos)
      << out;
  const QString terminal = w[0]->getTerm()->toPlainText();
  EXPECT_EQ(terminal.count("the segment P1-P2 passes the mesh too far from both its ends to place its crossings in "
                           "the elements"),
            1)
      << terminal.toStdString();
  EXPECT_FALSE(QFile::exists("line.dat"));
}
