// The value-range filters of the Quality, Jacobian and Solution panels, the export of the
// filtered mesh and the filtered-vertex display switch, driven through the panels of three
// linked main windows. The meshes are three tetrahedra (and a triangle) with hand-made fields;
// every expected selection is counted by hand from the values below.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QTemporaryDir>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "linked_windows.h"
#include "meshlib/meshlib.h"

using W = ZubMeshViewerWidget;

// Reaches the main window's private members (the class is its friend).
class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static QMenuBar* menuBar(W& x) { return x.menuBar; }
  static bool sol(W& x, bool show, zub_object* target = nullptr)
  {
    return x.showElementsSol(show, target);
  }
  static void qal(W& x, bool show) { x.showElementsQal(show); }
  static void jac(W& x, bool show) { x.showElementsJac(show); }

  // The solution filter's range and print counts, as typed.
  void typeSol(W& x, const char* lo, const char* hi, const char* n = "0", const char* nver = "0")
  {
    controls(x).solMin->setText(lo);
    controls(x).solMax->setText(hi);
    controls(x).soln->setText(n);
    controls(x).solnver->setText(nver);
  }
  // Opens name.mesh (with name.sol when `sol` is given) from the test's folder in window k.
  void open(int k, const char* name, const char* mesh, const char* sol = nullptr)
  {
    const QString base = dir.path() + "/" + name;
    write(base + ".mesh", mesh);
    if (sol) write(base + ".sol", sol);
    captureLinkedStdout([&] { w[k]->openMeshFile(base + ".mesh"); });
    ASSERT_GT(scene(k)->getObj()->nbrVer, 0);
  }
  static void write(const QString& path, const char* text)
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QString path(const char* name) const { return dir.path() + "/" + name; }
  // Filters > Solution as a user starts it: the window shown, the panel opened from the menu,
  // the extrema computed with the panel's button.
  void startSolutionFilter(W& x)
  {
    x.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&x));
    ZubPanelControls& c = controls(x);
    captureLinkedStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(x), "&Filters", "&Solution")); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.solMinMaxBox->isVisible(); }, 20000));
    captureLinkedStdout([&] { QTest::mouseClick(c.solMinMaxBox, Qt::LeftButton); });
  }

  QTemporaryDir dir;
};

namespace {

// Vertices 1 (0,0,0), 2 (1,0,0), 3 (0,1,0), 4 (0,0,1), 5 (1,1,1), 6 (2,0,0); tetrahedra
// T1 = 1 2 3 4 (reference 1), T2 = 2 3 4 5 and T3 = 2 6 5 3 (reference 2), which share the face
// 2 3 5; the triangle 1 2 3 (reference 10).
const char* const kMesh =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n1 1 1 0\n2 0 0 0\n"
    "Tetrahedra\n3\n1 2 3 4 1\n2 3 4 5 2\n2 6 5 3 2\n"
    "Triangles\n1\n1 2 3 10\nEnd\n";

// One value per tetrahedron: T1 = 1/6, T2 = 1/4, T3 = 1/3. The panels show the extremes as
// 0.166667 and 0.333333, which lie beyond both within the filter's tolerance.
const char* const kThirds =
    "MeshVersionFormatted 2\nDimension 3\nSolAtTetrahedra\n3\n1 1\n"
    "0.16666666666666666\n0.25\n0.33333333333333331\nEnd\n";

// Vectors at the vertices with lengths 5, 1, 3, 10, 7, 2 (components all below 5 at vertex 1).
// Element lengths: T1 [1, 10], T2 [1, 10], T3 [1, 7].
const char* const kVectors =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n6\n1 2\n"
    "3 4 0\n0 0 1\n1 2 2\n0 6 8\n2 3 6\n0 0 -2\nEnd\n";

// Scalar f = v - 1 at vertex v. Element ranges: T1 [0, 3], T2 [1, 4], T3 [1, 5].
const char* const kRamp =
    "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n6\n1 1\n0\n1\n2\n3\n4\n5\nEnd\n";

// Answers the next file dialog with `name`, or cancels it when the name is empty.
void answerSaveDialog(const QString& name)
{
  whenDialogShows([](QWidget* x) { return qobject_cast<QFileDialog*>(x) != nullptr; },
                  [=](QWidget* x) {
                    chooseFilesInDialog(qobject_cast<QFileDialog*>(x),
                                        name.isEmpty() ? QStringList() : QStringList{name});
                  });
}

std::string text(QLabel* label) { return label->text().toStdString(); }

// The numbers of the listing lines that start with `head`: word `word` of each (words split at
// blanks).
std::vector<int> listedNumbers(const std::string& out, const std::string& head, int word)
{
  std::vector<int> numbers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (!w.empty() && w[0] == head && (int)w.size() > word && w.size() > 3)
      numbers.push_back(std::stoi(w[(size_t)word]));
  }
  return numbers;
}

}  // namespace

// Bounds left as the extrema command shows them (six digits) stand for the full extremes, so
// the elements holding them pass; the same texts typed while no extremes are known keep their
// own values, which leave both extreme elements out.
TEST_F(ZubMainWindowTest, SixDigitBoundsOfTheExtremaKeepTheExtremeElements)
{
  open(0, "thirds", kMesh, kThirds);
  ZubMeshViewer* v = scene(0);
  ASSERT_EQ(v->getSolLocation(), 2);
  struct Case {
    bool extremaKnown;
    int found;
  };
  for (const Case& c : {Case{true, 3}, Case{false, 1}}) {
    SCOPED_TRACE(c.extremaKnown);
    v->setSolMinMax(INFINITY, -INFINITY);
    if (c.extremaKnown) captureLinkedStdout([&] { v->performSolutionMinMax(); });
    typeSol(*w[0], "0.166667", "0.333333");
    const std::string out = captureLinkedStdout([&] { sol(*w[0], false); });
    EXPECT_EQ(text(controls(*w[0]).solFilEltLabel),
              "Solution:   " + std::to_string(c.found) +
                  " elements whose solution is between [ 0.166667 , 0.333333 ]");
    EXPECT_NE(out.find("  " + std::to_string(c.found) + " elements whose solution is between ["),
              std::string::npos)
        << out;
  }
}

// Ranges over a field of vectors select by length, for the elements (the lengths of their
// vertices meet the range) and for the vertices alike.
TEST_F(ZubMainWindowTest, VectorFieldsAreFilteredByTheirLength)
{
  open(0, "vectors", kMesh, kVectors);
  ASSERT_EQ(scene(0)->getSolLocation(), 1);
  struct Case {
    const char *lo, *hi;
    std::vector<int> elements, vertices;
  };
  const Case cases[] = {
      {"8", "12", {1, 2}, {4}},          // largest lengths 10, 10 inside; T3 ends at 7
      {"4.5", "6", {1, 2, 3}, {1}},      // every element runs from below to above
      {"7.5", "9", {1, 2}, {}},          // T1 and T2 cross it, T3 stays below
      {"0.5", "1.5", {1, 2, 3}, {2}},    // every smallest length 1
      {"11", "12", {}, {}},              // above every element
      {"2", "3", {1, 2, 3}, {3, 6}},     // vertex lengths 3 and 2 at the bounds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lo) + " " + c.hi);
    typeSol(*w[0], c.lo, c.hi, "10", "10");
    const std::string out = captureLinkedStdout([&] { sol(*w[0], false); });
    EXPECT_EQ(listedNumbers(out, "Element", 2), c.elements) << out;
    EXPECT_EQ(listedNumbers(out, "Vertex", 1), c.vertices) << out;
  }
}

// The console listing: the head carries the print count as typed (cut toward zero, commas as
// points), then one line per selected entity up to that count; no head for a count of 0, a
// negative count or text.
TEST_F(ZubMainWindowTest, ListingsFollowThePrintCounts)
{
  open(0, "thirds", kMesh, kThirds);
  const std::string t1 =
      " Element     Tetrahedron          1    ->    Solution 1 extrema: [  1.6666667e-01   "
      "1.6666667e-01] \n";
  const std::string t2 =
      " Element     Tetrahedron          2    ->    Solution 1 extrema: [  2.5000000e-01   "
      "2.5000000e-01] \n";
  const std::string t3 =
      " Element     Tetrahedron          3    ->    Solution 1 extrema: [  3.3333334e-01   "
      "3.3333334e-01] \n";
  struct Case {
    const char* count;
    std::string listing;
  };
  const Case cases[] = {
      {"2,9", " Here are 2 elements whose solution is between  [ 0 , 1 ] \n" + t1 + t2 + " \n"},
      {"7", " Here are 7 elements whose solution is between  [ 0 , 1 ] \n" + t1 + t2 + t3 + " \n"},
      {"0", ""},
      {"-2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    typeSol(*w[0], "0", "1", c.count);
    const std::string out = captureLinkedStdout([&] { sol(*w[0], false); });
    EXPECT_EQ(out, "  3 elements whose solution is between [0, 1]\n" + c.listing +
                       "  0 vertices whose solution is between [0, 1]\n");
  }
  // A count that is no number is refused as a bound is: nothing is filtered.
  typeSol(*w[0], "0", "1", "many");
  EXPECT_EQ(captureLinkedStdout([&] { sol(*w[0], false); }),
            "  Solution elements to print: many is not a number: nothing is filtered\n");
  // A decimal comma in a bound; a single value with no width when both bounds meet.
  typeSol(*w[0], "0,2", "0,3");
  captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_EQ(text(controls(*w[0]).solFilEltLabel),
            "Solution:   1 elements whose solution is between [ 0.2 , 0.3 ]");
  typeSol(*w[0], "0.25", "0.25");
  captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_EQ(text(controls(*w[0]).solFilEltLabel),
            "Solution:   1 elements whose solution is between [ 0.25 , 0.25 ]");
}

// NaN values are left out of an element's extremes; an element of NaN values only is never
// selected.
TEST_F(ZubMainWindowTest, NaNFieldValuesAreIgnored)
{
  open(0, "ramp", kMesh, kRamp);
  double* f = scene(0)->getObj()->verSol->sol;
  f[4] = NAN;  // T1 keeps 0, 1, 2; T2 1, 2, 4; T3 1, 2, 4, 5
  typeSol(*w[0], "2.5", "3.5", "10");
  std::string out = captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_EQ(listedNumbers(out, "Element", 2), (std::vector<int>{2, 3})) << out;
  EXPECT_NE(out.find("  0 vertices whose"), std::string::npos) << out;
  for (int v = 1; v <= 6; v++) f[v] = NAN;
  typeSol(*w[0], "-1e300", "1e300");
  out = captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_NE(out.find("  0 elements whose"), std::string::npos) << out;
}

namespace {

// Elements and their values against the range [2, 3]: one tetrahedron each, apart from the
// others, whose four vertices carry min, the middle twice, and max.
struct SpanCase {
  const char* what;
  double min, max;
  bool kept;
};
const SpanCase kSpans[] = {
    {"inside", 2.2, 2.8, true},
    {"over the lower bound", 1, 2.5, true},
    {"over the upper bound", 2.5, 4, true},
    {"over both bounds", 1, 4, true},
    {"below", 0, 1.5, false},
    {"above", 3.5, 5, false},
    {"ending on the lower bound", 1, 2, true},
    {"starting on the upper bound", 3, 6, true},
};

std::string spansMesh(std::string* field)
{
  const int n = (int)(sizeof kSpans / sizeof *kSpans);
  std::ostringstream mesh, sol;
  mesh << "MeshVersionFormatted 2\nDimension 3\nVertices\n" << 4 * n << "\n";
  sol << "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n" << 4 * n << "\n1 1\n";
  for (int k = 0; k < n; k++) {
    mesh << 2 * k << " 0 0 0\n" << 2 * k + 1 << " 0 0 0\n" << 2 * k << " 1 0 0\n" << 2 * k
         << " 0 1 0\n";
    const double mid = 0.5 * (kSpans[k].min + kSpans[k].max);
    sol << kSpans[k].min << "\n" << mid << "\n" << mid << "\n" << kSpans[k].max << "\n";
  }
  mesh << "Tetrahedra\n" << n << "\n";
  for (int k = 0; k < n; k++)
    mesh << 4 * k + 1 << " " << 4 * k + 2 << " " << 4 * k + 3 << " " << 4 * k + 4 << " 1\n";
  mesh << "End\n";
  sol << "End\n";
  *field = sol.str();
  return mesh.str();
}

// Selects the whole text of an edit and types `text` over it.
void typeOver(QLineEdit* edit, const char* text)
{
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

}  // namespace

// Filters > Solution as a user runs it: the extrema computed, the range and print count typed,
// Filter Solution clicked. An element is kept when its values meet the range, whether its
// minimum, its maximum or neither lies inside: the elements crossing the whole range too.
TEST_F(ZubMainWindowTest, SolutionFilterKeepsEveryElementWhoseValuesMeetTheRange)
{
  std::string field;
  const std::string mesh = spansMesh(&field);
  open(0, "spans", mesh.c_str(), field.c_str());
  ASSERT_NO_FATAL_FAILURE(startSolutionFilter(*w[0]));
  ZubPanelControls& c = controls(*w[0]);
  ASSERT_TRUE(c.solMin->isEnabled());
  typeOver(c.solMin, "2");
  typeOver(c.solMax, "3");
  typeOver(c.soln, "20");
  const std::string out = captureLinkedStdout([&] { QTest::mouseClick(c.solFilBox, Qt::LeftButton); });
  std::vector<int> expected;
  for (int k = 0; k < (int)(sizeof kSpans / sizeof *kSpans); k++)
    if (kSpans[k].kept) expected.push_back(k + 1);
  EXPECT_EQ(listedNumbers(out, "Element", 2), expected) << out;
  EXPECT_EQ(text(c.solFilEltLabel), "Solution:   " + std::to_string(expected.size()) +
                                        " elements whose solution is between [ 2 , 3 ]");
}

// The kept elements and vertices of the filtered export, read back from the file: T2 and T3
// (largest values 4 and 5 inside [3.5, 5]), corners at vertices 5 and 6, the triangle as it
// was and the six outer faces of T2 and T3 added.
TEST_F(ZubMainWindowTest, FilteredExportReadsBackAsTheKeptSubset)
{
  open(0, "ramp", kMesh, kRamp);
  typeSol(*w[0], "3.5", "5", "10", "10");
  answerSaveDialog(path("kept"));
  const std::string out = captureLinkedStdout([&] { call(*w[0], "writeFilSolMesh"); });
  EXPECT_NE(out.find("  %% Mesh written in " + path("kept.meshb").toStdString() + "\n"),
            std::string::npos)
      << out;
  // No listing from the export, only the two summary lines.
  EXPECT_EQ(out.find(" Here are "), std::string::npos) << out;
  EXPECT_NE(out.find("  2 elements whose solution is between [3.5, 5]\n"), std::string::npos);
  EXPECT_NE(out.find("  2 vertices whose solution is between [3.5, 5]\n"), std::string::npos);

  zub_object* back = nullptr;
  ASSERT_EQ(zub_NewInterface(&back), 0);
  ZubInt_Status status = {};
  ASSERT_EQ(zub_OpenMesh(back, path("kept.meshb").toUtf8().constData(), &status), 0)
      << status.msg;
  EXPECT_EQ(back->nbrVer, 6);
  ASSERT_EQ(back->nbrTet, 2);
  EXPECT_EQ(std::vector<int>(back->tetIdx + 4, back->tetIdx + 12),
            (std::vector<int>{2, 3, 4, 5, 2, 6, 5, 3}));
  ASSERT_EQ(back->nbrCor, 2);
  EXPECT_EQ(back->corIdx[1], 5);
  EXPECT_EQ(back->corIdx[2], 6);
  ASSERT_EQ(back->nbrTri, 7);
  std::set<std::set<int>> faces;
  for (int t = 1; t <= back->nbrTri; t++)
    faces.insert({back->triIdx[3 * t], back->triIdx[3 * t + 1], back->triIdx[3 * t + 2]});
  const std::set<std::set<int>> expected = {{1, 2, 3}, {2, 3, 4}, {2, 4, 5}, {3, 4, 5},
                                            {2, 5, 6}, {2, 3, 6}, {3, 5, 6}};
  EXPECT_EQ(faces, expected);
  zub_FreeInterface(&back);

  // The window's own mesh is left whole.
  EXPECT_EQ(scene(0)->getObj()->nbrTet, 3);
  EXPECT_EQ(scene(0)->getObj()->nbrCor, 0);
  EXPECT_EQ(scene(0)->getObj()->nbrTri, 1);

  // A folder that does not exist (the dialog may prefix its own folder to a name in one that
  // does not exist): the terminal panel names the file and says why.
  answerSaveDialog(path("no/such/kept"));
  captureLinkedStdout([&] { call(*w[0], "writeFilSolMesh"); });
  const QString terminal = w[0]->getTerm()->toPlainText();
  EXPECT_TRUE(terminal.contains("/no/such/kept.meshb NOT WRITTEN\nCannot open mesh file ") &&
              terminal.contains("/no/such/kept.meshb\nthe file cannot be created: No such file"))
      << terminal.toStdString();
}

// max below min: the filter's error, no file, no success line; the labels stay.
TEST_F(ZubMainWindowTest, FilteredExportWithAnEmptyRangeWritesNothing)
{
  open(0, "ramp", kMesh, kRamp);
  typeSol(*w[0], "5", "1");
  const std::string before = text(controls(*w[0]).solFilEltLabel);
  answerSaveDialog(path("none"));
  const std::string out = captureLinkedStdout([&] { call(*w[0], "writeFilSolMesh"); });
  EXPECT_NE(out.find("#ERROR min given 5.000000 is greater than max given 1.000000 \n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" Filtered mesh not written in "), std::string::npos) << out;
  EXPECT_EQ(out.find("Mesh written"), std::string::npos) << out;
  EXPECT_FALSE(QFileInfo::exists(path("none.meshb")));
  EXPECT_FALSE(QFileInfo::exists(path("none")));
  EXPECT_TRUE(w[0]->getTerm()->toPlainText().endsWith(
      "Mesh File " + path("none.meshb") + " NOT WRITTEN\nthe filter range is empty"))
      << w[0]->getTerm()->toPlainText().toStdString();
  EXPECT_EQ(text(controls(*w[0]).solFilEltLabel), before);
}

// The chosen name gets ".meshb" unless ".mesh" occurs in it; the form follows the name. A
// cancelled dialog does nothing.
TEST_F(ZubMainWindowTest, FilteredExportNamesTheFileAsTheSaveCommands)
{
  open(0, "ramp", kMesh, kRamp);
  typeSol(*w[0], "0", "5");
  struct Case {
    const char *answer, *file;
    bool text;
  };
  for (const Case& c : {Case{"out", "out.meshb", false}, Case{"out.mesh", "out.mesh", true},
                        Case{"b.meshb", "b.meshb", false}, Case{"a.mesh.old", "a.mesh.old", true}}) {
    SCOPED_TRACE(c.answer);
    answerSaveDialog(path(c.answer));
    captureLinkedStdout([&] { call(*w[0], "writeFilSolMesh"); });
    QFile f(path(c.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(20).startsWith("MeshVersionFormatted"), c.text);
  }
  answerSaveDialog("");
  EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], "writeFilSolMesh"); }), "");
}

// Show Elements Solution leaves one custom-point object holding the selected vertices, however
// often it runs; Filter Solution makes none.
TEST_F(ZubMainWindowTest, ShownVerticesFormOneCustomPointObject)
{
  open(0, "ramp", kMesh, kRamp);
  auto points = [&] { return scene(0)->getLstObj().value(kDrawCustomVertex).values(); };
  typeSol(*w[0], "1", "1");
  captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_TRUE(points().isEmpty());
  typeSol(*w[0], "0", "2");
  captureLinkedStdout([&] { call(*w[0], "showElementsSolSlot"); });
  captureLinkedStdout([&] { call(*w[0], "showElementsSolSlot"); });
  ASSERT_EQ(points().size(), 1);
  EXPECT_EQ(points()[0]->getNbrEnt(), 3);
  EXPECT_EQ(points()[0]->getRef(), -1);
}

// Show Elements Solution over a range that holds no vertex draws no point: with the display of
// the filtered vertices on, the picture is the one with it off. A range that holds vertices 2
// and 3 of the same field (x + y) does draw them; the empty range run after it leaves none of
// them drawn. All through the panel, as a user runs it.
TEST_F(ZubMainWindowTest, AVertexRangeWithNoVertexDrawsNoPoint)
{
  const char* const sumXY =
      "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n6\n1 1\n0\n1\n1\n0\n2\n2\nEnd\n";
  open(0, "xy", kMesh, sumXY);
  ASSERT_NO_FATAL_FAILURE(startSolutionFilter(*w[0]));
  ZubPanelControls& c = controls(*w[0]);
  auto picture = [&](const char* name) {
    const QString file = path(name);
    captureLinkedStdout([&] { scene(0)->performScreenShot(file.toUtf8().constData()); });
    return QImage(file);
  };
  QZubCheckBox* display = c.VerSolFilOnBox;
  const QPoint box = clickPoint(display);
  struct Case {
    const char *lo, *hi;
    const char* label;
    bool drawn;
  };
  const Case cases[] = {
      {"0.7", "0.8", "Solution:   0 vertices whose solution is between [ 0.7 , 0.8 ]", false},
      {"0.9", "1.1", "Solution:   2 vertices whose solution is between [ 0.9 , 1.1 ]", true},
      {"0.7", "0.8", "Solution:   0 vertices whose solution is between [ 0.7 , 0.8 ]", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(&k - cases) + ": " + k.lo);
    typeOver(c.solMin, k.lo);
    typeOver(c.solMax, k.hi);
    captureLinkedStdout([&] { QTest::mouseClick(c.solShowBox, Qt::LeftButton); });
    EXPECT_EQ(text(c.solFilVerLabel), k.label);
    ASSERT_TRUE(scene(0)->getRen().VerFilSolOn);
    const QImage on = picture("on.png");
    captureLinkedStdout([&] { QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, box); });
    ASSERT_FALSE(scene(0)->getRen().VerFilSolOn);
    const QImage off = picture("off.png");
    captureLinkedStdout([&] { QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, box); });
    ASSERT_EQ(on.size(), off.size());
    EXPECT_EQ(on == off, !k.drawn);
  }
}

// The display box sets the flag of its window and, with propagation on, of the linked windows
// through their boxes; a state no box delivers warns and unchecks the others.
TEST_F(ZubMainWindowTest, FilteredVertexDisplayFollowsTheBoxInTheLinkedWindows)
{
  auto flag = [&](int k) { return scene(k)->getRen().VerFilSolOn; };
  for (int k = 0; k < 3; k++) EXPECT_TRUE(flag(k));
  setGates(0, 0);
  controls(*w[1]).VerSolFilOnBox->setCheckState(Qt::Checked);
  controls(*w[1]).VerSolFilOnBox->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(flag(1));
  EXPECT_TRUE(flag(0));
  EXPECT_TRUE(flag(2));
  // A's box shows A's own flag, as the panel refresh of every render sets it.
  EXPECT_EQ(controls(*w[0]).VerSolFilOnBox->checkState(), Qt::Checked);

  setGates(1, 0);
  controls(*w[1]).VerSolFilOnBox->setCheckState(Qt::Checked);
  for (int k = 0; k < 3; k++) {
    EXPECT_TRUE(flag(k)) << k;
    EXPECT_EQ(controls(*w[k]).VerSolFilOnBox->checkState(), Qt::Checked) << k;
  }
  controls(*w[1]).VerSolFilOnBox->setCheckState(Qt::Unchecked);
  for (int k = 0; k < 3; k++) EXPECT_FALSE(flag(k)) << k;

  // A state no box delivers leaves the flag; with propagation on the linked boxes are
  // unchecked, and their own propagation reaches back to this window's box.
  controls(*w[0]).VerSolFilOnBox->setCheckState(Qt::Checked);
  setGates(0, 0);
  std::string out = captureLinkedStdout([&] { call(*w[0], "setPntSolFilOn", 1); });
  EXPECT_EQ(out, "%Warning: Menu: unknown check box status: 1 \n");
  EXPECT_TRUE(flag(0));
  EXPECT_EQ(controls(*w[2]).VerSolFilOnBox->checkState(), Qt::Checked);
  setGates(1, 0);
  out = captureLinkedStdout([&] { call(*w[0], "setPntSolFilOn", 1); });
  EXPECT_EQ(out, "%Warning: Menu: unknown check box status: 1 \n");
  for (int k = 0; k < 3; k++) {
    EXPECT_FALSE(flag(k)) << k;
    EXPECT_EQ(controls(*w[k]).VerSolFilOnBox->checkState(), Qt::Unchecked) << k;
  }
}

// The quality filter reads the viewer's tetrahedron qualities: values in range pass, NaN never,
// and Show asks for the faces of the selection with the first one's reference.
TEST_F(ZubMainWindowTest, QualityFilterSelectsTetrahedraByTheirQuality)
{
  open(0, "ramp", kMesh, kRamp);
  ZubMeshViewer* v = scene(0);
  // Nothing computed: nothing selected.
  controls(*w[0]).qal1Min->setText("-1e300");
  controls(*w[0]).qal1Max->setText("1e300");
  captureLinkedStdout([&] { qal(*w[0], false); });
  EXPECT_EQ(text(controls(*w[0]).qal1FilLabel),
            "Quality 1:   0 elements whose quality is between [ -1e+300 , 1e+300 ]");

  captureLinkedStdout([&] { v->performQualityMinMax(); });
  // Bounds as the command shows its extremes keep every tetrahedron.
  char lo[32], hi[32];
  std::snprintf(lo, sizeof lo, "%.6g", v->getQualMin());
  std::snprintf(hi, sizeof hi, "%.6g", v->getQualMax());
  controls(*w[0]).qal1Min->setText(lo);
  controls(*w[0]).qal1Max->setText(hi);
  captureLinkedStdout([&] { qal(*w[0], false); });
  EXPECT_EQ(text(controls(*w[0]).qal1FilLabel).substr(0, 15), "Quality 1:   3 ");

  double* q = const_cast<double*>(v->getQualValues());
  q[1] = 0.5;
  q[2] = NAN;
  q[3] = 0.4;
  controls(*w[0]).qal1Min->setText("0.4");
  controls(*w[0]).qal1Max->setText("0.5");
  controls(*w[0]).qal1n->setText("5");
  const std::string out = captureLinkedStdout([&] { qal(*w[0], false); });
  EXPECT_EQ(out,
            " \nHere are 5 elements whose quality is between  [ 0.4 , 0.5 ] \n"
            "Element            1    ->    Quality    0.5\n"
            "Element            3    ->    Quality    0.40000000000000002\n");
  EXPECT_EQ(text(controls(*w[0]).qal1FilLabel),
            "Quality 1:   2 elements whose quality is between [ 0.4 , 0.5 ]");
  controls(*w[0]).qal1n->setText("0");
  captureLinkedStdout([&] { qal(*w[0], true); });
  bool shown = false;
  for (ZubDrawObject* o : v->getCustomTriObjects()) shown = shown || (o && o->getRef() == 1);
  EXPECT_TRUE(shown);
}

// The jacobian filter walks the volume kinds once a three-dimensional jacobian is stored, with
// a tolerance of 1e-4 of each bound; its summary line and label agree.
TEST_F(ZubMainWindowTest, JacobianFilterSelectsByTheSmallestNodalValue)
{
  open(0, "ramp", kMesh, kRamp);
  ZubMeshViewer* v = scene(0);
  controls(*w[0]).jac1Min->setText("1");
  controls(*w[0]).jac1Max->setText("1");
  EXPECT_EQ(captureLinkedStdout([&] { jac(*w[0], false); }),
            "  0 elements whose jacobian is between [1, 1]\n"
            " \nHere are 10 elements whose jacobian is between  [ 1 , 1 ] \n");

  captureLinkedStdout([&] { v->performJacobianMinMax(); });
  ASSERT_EQ(v->getJacDim(), 3);
  zub_solution* s = v->getObj()->tetJac;
  ASSERT_NE(s, nullptr);
  const double values[3] = {1.00005, 0.9998, 1.0};  // within 1e-4 of 1, outside, exact
  for (int e = 1; e <= 3; e++)
    for (int j = 0; j < s->nbrNod; j++) s->sol[s->nbrNod * e + j] = values[e - 1];
  controls(*w[0]).jacn->setText("0");
  const std::string out = captureLinkedStdout([&] { jac(*w[0], false); });
  EXPECT_EQ(out, "  2 elements whose jacobian is between [1, 1]\n");
  EXPECT_EQ(text(controls(*w[0]).jacFilLabel),
            "Jacobian:   2 elements whose jacobian is between [ 1 , 1 ]");
  controls(*w[0]).jacn->setText("1");
  EXPECT_NE(captureLinkedStdout([&] { jac(*w[0], false); })
                .find("Element     Tetrahedron          1    ->    Jacobian    1.0000499486923218\n"),
            std::string::npos);
}

namespace {

// A tetrahedron (vertices 1-4) and a hexahedron (vertices 5-12, the unit cube moved by 2 along
// x) with one value each: 1 on the tetrahedron, 2 on the hexahedron.
const char* const kTetAndHex =
    "MeshVersionFormatted 2\nDimension 3\nVertices\n12\n"
    "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
    "2 0 0 0\n3 0 0 0\n3 1 0 0\n2 1 0 0\n2 0 1 0\n3 0 1 0\n3 1 1 0\n2 1 1 0\n"
    "Tetrahedra\n1\n1 2 3 4 1\nHexahedra\n1\n5 6 7 8 9 10 11 12 2\nEnd\n";
const char* const kTetAndHexValues =
    "MeshVersionFormatted 2\nDimension 3\nSolAtTetrahedra\n1\n1 1\n1\n"
    "SolAtHexahedra\n1\n1 1\n2\nEnd\n";

// The unit square of two triangles with a vertex field 0, 1, 2, 3.
const char* const kSquare =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
    "Triangles\n2\n1 2 3 1\n1 3 4 1\nEnd\n";
const char* const kSquareValues =
    "MeshVersionFormatted 2\nDimension 2\nSolAtVertices\n4\n1 1\n0\n1\n2\n3\nEnd\n";

// One P2 triangle (vertices, then the nodes of the edges 1-2, 2-3, 3-1).
const char* const kP2Triangle =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n"
    "0 0 0\n1 0 0\n0 1 0\n0.5 0 0\n0.5 0.5 0\n0 0.5 0\nTrianglesP2\n1\n1 2 3 4 5 6 1\nEnd\n";

}  // namespace

// Every volume kind is walked, tetrahedra before hexahedra: both count, both are listed, and
// Show asks for each kind in turn, so the hexahedron's faces are the ones left on screen.
TEST_F(ZubMainWindowTest, SolutionFilterWalksEveryVolumeKindInOrder)
{
  open(0, "mixed", kTetAndHex, kTetAndHexValues);
  typeSol(*w[0], "0", "3", "5");
  const std::string out = captureLinkedStdout([&] { sol(*w[0], true); });
  EXPECT_NE(out.find("  2 elements whose solution is between [0, 3]\n"
                     " Here are 5 elements whose solution is between  [ 0 , 3 ] \n"
                     " Element     Tetrahedron          1    ->    Solution 1 extrema: "
                     "[  1.0000000e+00   1.0000000e+00] \n"
                     " Element      Hexahedron          1    ->    Solution 1 extrema: "
                     "[  2.0000000e+00   2.0000000e+00] \n \n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(scene(0)->getCustomTriObjects().isEmpty());
  EXPECT_FALSE(scene(0)->getCustomQuaObjects().isEmpty());
  // A range between the two values selects nothing, one reaching up from 2 the hexahedron.
  typeSol(*w[0], "1.5", "1.9");
  EXPECT_NE(captureLinkedStdout([&] { sol(*w[0], false); }).find("  0 elements whose"),
            std::string::npos);
  typeSol(*w[0], "2", "2.000001");
  EXPECT_NE(captureLinkedStdout([&] { sol(*w[0], false); }).find("  1 elements whose"),
            std::string::npos);
}

// Without volume elements no element is selected, while the vertices still are; a vertex field
// shorter than the vertex count is read as far as it goes, after "error".
TEST_F(ZubMainWindowTest, SurfaceMeshesFilterTheirVerticesOnly)
{
  open(0, "square", kSquare, kSquareValues);
  typeSol(*w[0], "1", "2", "10", "10");
  std::string out = captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_NE(out.find("  0 elements whose solution is between [1, 2]\n"), std::string::npos)
      << out;
  EXPECT_EQ(listedNumbers(out, "Vertex", 1), (std::vector<int>{2, 3}));
  EXPECT_EQ(text(controls(*w[0]).solFilVerLabel),
            "Solution:   2 vertices whose solution is between [ 1 , 2 ]");
  scene(0)->getObj()->verSol->nbrEnt = 2;
  out = captureLinkedStdout([&] { sol(*w[0], false); });
  EXPECT_NE(out.find("error\n"), std::string::npos) << out;
  EXPECT_EQ(listedNumbers(out, "Vertex", 1), (std::vector<int>{2}));
}

// A two-dimensional jacobian walks the surface kinds; a curved element's value is the lower
// bound of its field over the element. For control values 1 at the vertices and -1 at the edge
// nodes the field, 1 - 4 (l1 l2 + l2 l3 + l3 l1) in barycentric coordinates, stays within
// [-1/3, 1], and the bound the control values give is their smallest, -1.
TEST_F(ZubMainWindowTest, SurfaceJacobianFilterTakesTheLowerBoundOfTheElement)
{
  open(0, "p2", kP2Triangle);
  ZubMeshViewer* v = scene(0);
  captureLinkedStdout([&] { v->performJacobianMinMax(); });
  ASSERT_EQ(v->getJacDim(), 2);
  zub_solution* rec = zub_allocsol();
  rec->own = 1;
  rec->dim = 2;
  rec->nbrEnt = 1;
  rec->kind = 1;
  rec->deg = 2;
  rec->nbrNod = 6;
  rec->sol = (double*)calloc(12, sizeof(double));
  for (int j = 0; j < 6; j++) rec->sol[6 + j] = j < 3 ? 1 : -1;
  ZubInt_Status status = {};
  zub_SetJacobian(v->getObj(), EntTyp::P2Triangle, rec, &status);
  controls(*w[0]).jacn->setText("0");
  struct Case {
    const char *lo, *hi;
    int found;
  };
  for (const Case& c : {Case{"-1", "-0.9", 1}, Case{"-0.36", "-0.3", 0}}) {
    controls(*w[0]).jac1Min->setText(c.lo);
    controls(*w[0]).jac1Max->setText(c.hi);
    const std::string out = captureLinkedStdout([&] { jac(*w[0], false); });
    EXPECT_EQ(out.substr(0, 4), "  " + std::to_string(c.found) + " ") << c.lo << "\n" << out;
  }
  // Show draws the selected triangle itself: a surface mesh has no volume faces to show.
  controls(*w[0]).jac1Min->setText("-1");
  controls(*w[0]).jac1Max->setText("-1");
  captureLinkedStdout([&] { jac(*w[0], true); });
  int shown = 0;
  for (ZubDrawObject* o : v->getLstObj().value(kDrawSrfTriangle + 1).values())
    if (o->getRef() == -1) shown += o->getObjectsList()[0]->getNbrEnt();
  EXPECT_EQ(shown, 1);
}
