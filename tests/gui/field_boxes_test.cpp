// The field boxes of the bottom bar and the palette of the Solution panel say what the view
// draws, whatever brought the mesh or the field: the command line and a linked window's copy of
// the display switches, a Recent Files entry, the File menu, a reload, the `o` key over a mesh
// without a field, the solution filter's Show Elements Solution and a reference change. Every
// step is given as a user gives it: keys pressed in the scene, menu entries and buttons clicked,
// numbers typed. What the view draws is read from its picture: a field shows in colours
// (rainbow), the mesh without one in greys on a grey background.
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <string>

#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/qzubwidgets.h"
#include "gui_fixture.h"
#include "viewer/zubmeshviewer.h"

namespace {

constexpr const char* kNoVertexField = "NoSolution at Vertices";
constexpr const char* kFirstVertexField = "1 Scalar at Vertices ";

class FieldBoxes : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    ZubMessage::setNoUser(true);
    mesh = folder.write("m.mesh", smallMeshText());
    folder.write("m.sol", smallSolText());
    other = folder.write("other.mesh", smallMeshText());
    folder.write("other.sol", smallSolText());
    // The same mesh under a name of its own, without a field file of that name.
    bare = folder.write("bare.mesh", smallMeshText());
  }
  void TearDown() override { ZubMessage::setNoUser(false); }

  std::unique_ptr<W> shownWindow(int index = 1, int count = 1)
  {
    std::unique_ptr<W> w = makeWindow(index, count);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    return w;
  }
  static std::string vertexBox(W& w)
  {
    return w.getBottom()->getSolVerBox()->currentText().toStdString();
  }
  static std::string elementBox(W& w)
  {
    return w.getBottom()->getSolEltBox()->currentText().toStdString();
  }
  static void press(W& w, char key)
  {
    captureStdout([&] { QTest::keyClick(w.getWindow(), key); });
  }
  // Pixels of the view in clear colours: a drawn field (its faces and its palette bar). The
  // mesh without a field, its edges and the background are greys.
  int colouredPixels(W& w)
  {
    const QString name = folder.path("view.png");
    captureStdout([&] { w.getWindow()->performScreenShot(name.toUtf8().constData()); });
    const QImage image(name);
    if (getenv("KEEP")) image.save(QString("/tmp/fb_%1.png").arg(shot++));
    int n = 0;
    for (int y = 0; y < image.height(); y++)
      for (int x = 0; x < image.width(); x++) {
        const QColor c = image.pixelColor(x, y);
        const int hi = std::max({c.red(), c.green(), c.blue()});
        const int lo = std::min({c.red(), c.green(), c.blue()});
        n += hi - lo > 80;
      }
    return n;
  }
  // The boxes name a field exactly when the view draws one.
  void expectBoxesShowTheView(W& w, const std::string& vertex)
  {
    const int coloured = colouredPixels(w);
    EXPECT_EQ(vertexBox(w), vertex);
    EXPECT_EQ(elementBox(w), "NoSolution at Elements");
    if (vertex == kNoVertexField)
      EXPECT_EQ(coloured, 0);
    else
      EXPECT_GT(coloured, 1000);
  }
  // File > Open Mesh File, the dialog answered with `file`.
  void openByMenu(W& w, const QString& file)
  {
    answerFileDialog({file});
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(w), "&File", "&Open Mesh File")); });
  }
  // A window tool opened by clicking its entry in a menu of the menu bar.
  void openTool(W& w, const char* menuTitle, const char* entry)
  {
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(w), menuTitle, entry)); });
  }
  static void click(QWidget* button)
  {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 20000));
    captureStdout([&] { QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center()); });
  }
  // A row of a combo box chosen with one key, as a user does from the keyboard; `row` is the
  // text it must show then.
  static void choose(QComboBox* box, Qt::Key key, const char* row)
  {
    ASSERT_NE(box, nullptr);
    box->setFocus();
    captureStdout([&] { QTest::keyClick(box, key); });
    ASSERT_EQ(box->currentText().toStdString(), row);
  }
  static void type(QLineEdit* edit, const QString& text)
  {
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }

  TempFolder folder;
  QString mesh, other, bare;
  int shot = 0;
};

}  // namespace

// zubel4 -in m.mesh other.mesh -sol m.sol other.sol, then `m` in the first window: both windows
// draw their field, and both boxes say which.
TEST_F(FieldBoxes, LinkedWindowsOfTheCommandLineNameTheFieldTheyDraw)
{
  auto first = shownWindow(1, 2);
  auto second = shownWindow(2, 2);
  first->LinkMeshViewerWidget(second.get());
  captureStdout([&] {
    first->getWindow()->displayMesh(mesh.toUtf8().constData(), mesh.toUtf8().constData(), true);
    second->getWindow()->displayMesh(other.toUtf8().constData(), other.toUtf8().constData(), true);
  });
  expectBoxesShowTheView(*first, kNoVertexField);
  expectBoxesShowTheView(*second, kNoVertexField);
  press(*first, 'm');
  expectBoxesShowTheView(*first, kFirstVertexField);
  expectBoxesShowTheView(*second, kFirstVertexField);
  press(*first, 'm');
  press(*first, 'm');
  expectBoxesShowTheView(*second, kNoVertexField);
}

// While a field is shown, a mesh with a field of its own chosen in File > Recent Files: the new
// field is drawn and named.
TEST_F(FieldBoxes, ARecentFileNamesTheFieldItDraws)
{
  auto w = shownWindow();
  w->addRecentFile(other);
  captureStdout([&] { w->openMeshFile(mesh); });
  press(*w, 'm');
  expectBoxesShowTheView(*w, kFirstVertexField);
  QMenu* recent = recentFilesMenu(*w);
  QAction* entry = recentFileActs(*w)[1];
  ASSERT_EQ(entry->data().toString(), other);
  // The sub-menu opened from the File menu by a click on its entry, then its entry clicked.
  whenDialogShows([&](QWidget* m) { return m == recent; },
                  [&](QWidget*) {
                    QTest::mouseClick(recent, Qt::LeftButton, Qt::NoModifier,
                                      recent->actionGeometry(entry).center());
                  });
  captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(*w), "&File", "Recent Files...")); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "[1] other.mesh"; }, 20000));
  expectBoxesShowTheView(*w, kFirstVertexField);
}

// Isolines asked for over a mesh without a field (opened after one with a field): nothing is
// drawn, and the box keeps its text.
TEST_F(FieldBoxes, IsolinesOverAMeshWithoutAFieldLeaveTheBoxItsText)
{
  auto w = shownWindow();
  openByMenu(*w, mesh);
  openByMenu(*w, bare);
  for (int k = 0; k < 3; k++) {
    press(*w, 'o');
    expectBoxesShowTheView(*w, kNoVertexField);
  }
}

// A mesh without a field opened by the menu after one whose field was shown: no field is drawn
// or named, and the Solution panel, greyed, shows the palette texts of a window that never had
// a field, not the levels of the field gone.
TEST_F(FieldBoxes, AFieldlessOpenClearsTheBoxesAndTheSolutionPalette)
{
  auto w = shownWindow();
  openByMenu(*w, mesh);
  press(*w, 'm');
  openTool(*w, "&Tools", "&Solution Visualization");
  ZubPanelControls& c = controls(*w);
  ASSERT_NE(c.pal1Edi, nullptr);
  // The small mesh's first field runs from 1 to 5.
  EXPECT_EQ(c.pal1Edi->text(), "1");
  EXPECT_EQ(c.pal5Edi->text(), "5");
  expectBoxesShowTheView(*w, kFirstVertexField);
  openByMenu(*w, bare);
  expectBoxesShowTheView(*w, kNoVertexField);
  for (QZubLineEdit* edit : {c.pal1Edi, c.pal2Edi, c.pal3Edi, c.pal4Edi, c.pal5Edi}) {
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->text(), "0");
  }
}

// Right click > Update (reload) Mesh keeps the display: a shown field is drawn and named again.
TEST_F(FieldBoxes, AReloadNamesTheFieldItDraws)
{
  auto w = shownWindow();
  openByMenu(*w, mesh);
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "field shown" : "no field shown");
    if (shown) press(*w, 'm');
    bool chosen = false;
    captureStdout([&] { chosen = chooseContextMenuItem(w->getWindow(), "&Update (reload) Mesh"); });
    ASSERT_TRUE(chosen);
    expectBoxesShowTheView(*w, shown ? kFirstVertexField : kNoVertexField);
  }
}

// The field switched on in the Solution Visualization panel ("SolOn 1: Exact" chosen with the
// keyboard), then Filters > Solution, a range typed, Show Elements Solution clicked: the
// elements shown carry the field's colours, and the box names the field.
TEST_F(FieldBoxes, ShowElementsSolutionNamesTheFieldItDraws)
{
  // The tetrahedron of the fixtures with its four faces, so that the mesh shows before the
  // filter.
  const QString tet = folder.write(
      "tet.mesh", "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n"
                  "0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\nTetrahedra\n1\n1 2 3 4 2\n"
                  "Triangles\n4\n1 3 2 1\n1 2 4 1\n1 4 3 1\n2 3 4 1\nEnd\n");
  folder.write("tet.sol", tetrahedronSolText());
  auto w = shownWindow();
  openByMenu(*w, tet);
  expectBoxesShowTheView(*w, kNoVertexField);
  openTool(*w, "&Tools", "&Solution Visualization");
  ZubPanelControls& c = controls(*w);
  ASSERT_NE(c.SolOnBox, nullptr);
  ASSERT_EQ(c.SolOnBox->currentText(), "SolOn 0: Off");
  choose(c.SolOnBox, Qt::Key_Down, "SolOn 1: Exact");
  expectBoxesShowTheView(*w, kFirstVertexField);
  openTool(*w, "&Filters", "&Solution");
  type(c.solMin, "0");
  type(c.solMax, "1");
  click(c.solShowBox);
  expectBoxesShowTheView(*w, kFirstVertexField);
}

// Mesh Modifications: triangle 1 given reference 9 and Update Mesh clicked while no field is
// shown: nothing is drawn in colour, and no field is named.
TEST_F(FieldBoxes, AReferenceChangeWithoutAFieldShownNamesNone)
{
  auto w = shownWindow();
  openByMenu(*w, mesh);
  openTool(*w, "&Tools", "&Mesh Modifications");
  ZubPanelControls& c = controls(*w);
  choose(c.chgEltRefTypBox, Qt::Key_End, "Triangle");
  type(c.chgEltRefNum, "1");
  type(c.chgEltRefOut, "9");
  click(c.chgEltRefUpdateBox);
  EXPECT_EQ(w->getWindow()->getObj()->triRef[1], 9);
  expectBoxesShowTheView(*w, kNoVertexField);
}
