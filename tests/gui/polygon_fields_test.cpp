// The fields of a mesh of boundary polygons, changed as a user changes them (the `m` and `>`
// keys in the scene, the bottom bar's field lists, State > Load): after each change the
// polygons show the field chosen, and the palette spans that field's range. The oracle of each
// picture is a fresh window on a field file that holds that field alone; beside it, the
// colours at points of known value are checked by hand (rainbow: lowest blue, highest red).
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <string>

#include "dialog_driver.h"
#include "gui/bottom_bar.h"
#include "gui/message_box.h"
#include "gui/qzubwidgets.h"
#include "gui_fixture.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Two unit squares side by side, [0, 1] x [0, 1] and [1, 2] x [0, 1], stored as boundary
// polygons of references 1 and 2.
const char* const kTwoPolygons =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n"
    "0 0 0\n1 0 0\n2 0 0\n0 1 0\n1 1 0\n2 1 0\n"
    "BoundaryPolygonHeaders\n2\n1 1\n5 2\nBoundaryPolygonVertices\n8\n1 2 5 4\n2 3 6 5\nEnd\n";
// At the vertices x and y; at the polygons 10 and 20.
const char* const kFieldsX = "SolAtVertices\n6\n1 1\n0\n1\n2\n0\n1\n2\n";
const char* const kFieldsY = "SolAtVertices\n6\n1 1\n0\n0\n0\n1\n1\n1\n";
const char* const kFieldsXY = "SolAtVertices\n6\n2 1 1\n0 0\n1 0\n2 0\n0 1\n1 1\n2 1\n";
const char* const kFieldPolygons = "SolAtBoundaryPolygons\n2\n1 1\n10\n20\n";

std::string solFile(const char* blocks)
{
  return std::string("MeshVersionFormatted 2\nDimension 2\n") + blocks + "End\n";
}

// Four points of the squares, in mesh coordinates: left and right at mid-height, low in the
// left square and high in the right one, clear of the shared side (an edge line).
const double kPoints[4][2] = {{0.1, 0.5}, {1.9, 0.5}, {0.9, 0.05}, {1.1, 0.95}};

struct Field {
  const char* name;
  double low, high;
  // The colour at each point, from its value's place in [low, high] worked out by hand:
  // 'l' the lowest colours (blue), 'h' the highest (red), 'm' the middle (green).
  char at[4];
};
// x at the points: 0.1, 1.9, 0.9, 1.1 of [0, 2]; y: 0.5, 0.5, 0.05, 0.95 of [0, 1]; the
// polygons: 10, 20, 10, 20.
const Field kX = {"x", 0, 2, {'l', 'h', 'm', 'm'}};
const Field kY = {"y", 0, 1, {'m', 'm', 'l', 'h'}};
const Field kPolygons = {"polygons", 10, 20, {'l', 'h', 'l', 'h'}};

char colourClass(QRgb p)
{
  if (qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 120) return 'l';
  if (qRed(p) > 200 && qBlue(p) < 80 && qGreen(p) < 120) return 'h';
  if (qGreen(p) > 200 && qRed(p) < 160 && qBlue(p) < 160) return 'm';
  return '?';
}

class PolygonFields : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    ZubMessage::setNoUser(true);
    mesh = folder.write("two.mesh", kTwoPolygons);
    folder.write("two.sol", solFile((std::string(kFieldsXY) + kFieldPolygons).c_str()).c_str());
  }
  void TearDown() override { ZubMessage::setNoUser(false); }

  std::unique_ptr<W> shownWindow(const QString& file)
  {
    std::unique_ptr<W> w = makeWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    // A mesh of dimension 2 is seen face on.
    captureStdout([&] {
      w->openMeshFile(file);
      w->getWindow()->renderNow();
    });
    return w;
  }
  QImage picture(W& w, const char* name)
  {
    const QString file = folder.path(name);
    bool ok = false;
    captureStdout([&] { ok = w.getWindow()->performScreenShot(file.toUtf8().constData()); });
    EXPECT_TRUE(ok);
    return QImage(file);
  }
  // A fresh window on a field file holding the one field.
  QImage alone(const Field& f, const char* blocks, bool elementField)
  {
    const std::string base = std::string("alone-") + f.name;
    const QString m = folder.write((base + ".mesh").c_str(), kTwoPolygons);
    folder.write((base + ".sol").c_str(), solFile(blocks).c_str());
    std::unique_ptr<W> w = shownWindow(m);
    captureStdout([&] { QTest::keyClick(w->getWindow(), 'm'); });
    EXPECT_EQ(w->getWindow()->getSolLocation(), elementField ? 2 : 1);
    return picture(*w, (base + ".png").c_str());
  }
  // The window shows f: the palette spans its range, the colours at the four points are those
  // of their values, and the picture is the one of the field alone.
  void expectShows(W& w, const Field& f, const QImage& oracle)
  {
    SCOPED_TRACE(f.name);
    const float* pal = w.getWindow()->getpal()->getPal();
    EXPECT_FLOAT_EQ(pal[0], (float)f.low);
    EXPECT_FLOAT_EQ(pal[4], (float)f.high);
    const QImage im = picture(w, "shown.png");
    // The squares, 2 by 1 units, lie centred; the drawn box is found from the picture: the
    // pixels below the palette bar that differ from the background corner.
    int x0 = im.width(), x1 = -1, y0 = im.height(), y1 = -1;
    const QRgb background = im.pixel(im.width() - 1, im.height() - 1);
    for (int y = im.height() / 4; y < im.height(); y++)
      for (int x = 0; x < im.width(); x++)
        if (im.pixel(x, y) != background) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GT(x1 - x0, 100);
    EXPECT_NEAR((double)(x1 - x0) / (y1 - y0), 2.0, 0.1);
    for (int k = 0; k < 4; k++) {
      const QPoint at((int)(x0 + kPoints[k][0] / 2 * (x1 - x0)),
                      (int)(y1 - kPoints[k][1] * (y1 - y0)));
      const QRgb c = im.pixel(at);
      EXPECT_EQ(colourClass(c), f.at[k]) << "point " << k << " " << std::hex << c;
    }
    EXPECT_TRUE(im == oracle) << "not the picture of the field alone";
  }
  // A row of a field list chosen from the keyboard, one key press a row, as a user steps to
  // it; every row passed shows its field on the way.
  static void choose(QComboBox* box, const char* row)
  {
    const int target = box->findText(row);
    ASSERT_GE(target, 0) << row;
    box->setFocus();
    while (box->currentIndex() != target) {
      const int before = box->currentIndex();
      captureStdout([&] { QTest::keyClick(box, before < target ? Qt::Key_Down : Qt::Key_Up); });
      ASSERT_NE(box->currentIndex(), before);
    }
  }
  void loadStateFromMenu(W& w, const char* name, const char* text)
  {
    const QString state = folder.write(name, text);
    answerFileDialog({state});
    captureStdout([&] { ASSERT_TRUE(chooseMenuItem(menuBar(w), "&State", "&Load State file")); });
  }

  TempFolder folder;
  QString mesh;
};

TEST_F(PolygonFields, ThePolygonsShowEachFieldChosen)
{
  const QImage x = alone(kX, kFieldsX, false), y = alone(kY, kFieldsY, false),
               polygons = alone(kPolygons, kFieldPolygons, true);
  std::unique_ptr<W> w = shownWindow(mesh);
  ZubMeshViewer* v = w->getWindow();
  captureStdout([&] { QTest::keyClick(v, 'm'); });
  expectShows(*w, kX, x);
  captureStdout([&] { QTest::keyClick(v, '>'); });
  expectShows(*w, kY, y);

  ZubBottom* bar = w->getBottom();
  choose(bar->getSolVerBox(), "1 Scalar at Vertices ");
  expectShows(*w, kX, x);
  choose(bar->getSolEltBox(), "1 Solution at Elements");
  expectShows(*w, kPolygons, polygons);
  choose(bar->getSolVerBox(), "2 Scalar at Vertices ");
  expectShows(*w, kY, y);

  loadStateFromMenu(*w, "x.state", "SolOn 1\nCurSol 1\nIthSol 1\n");
  expectShows(*w, kX, x);
  loadStateFromMenu(*w, "polygons.state", "SolOn 1\nCurSol 2\nIthSol 1\n");
  expectShows(*w, kPolygons, polygons);
  loadStateFromMenu(*w, "y.state", "SolOn 1\nCurSol 1\nIthSol 2\n");
  expectShows(*w, kY, y);
}

}  // namespace

namespace {

// One polygon, the square [0, 3] x [0, 3], with fields of other ranges than the two squares'.
const char* const kOnePolygon =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 0\n3 0 0\n3 3 0\n0 3 0\n"
    "BoundaryPolygonHeaders\n1\n1 7\nBoundaryPolygonVertices\n4\n1 2 3 4\nEnd\n";
const char* const kOneFields =
    "SolAtVertices\n4\n1 1\n100\n300\n200\n400\nSolAtBoundaryPolygons\n1\n1 1\n-5\n";

// A window that showed the fields of another polygon mesh, at the vertices and at the
// polygons, then opens the two squares: each field it shows is drawn as a fresh window draws
// it, the palette spanning that field's range.
TEST_F(PolygonFields, AWindowThatShowedAnotherMeshShowsWhatAFreshOneShows)
{
  const QImage x = alone(kX, kFieldsX, false), polygons = alone(kPolygons, kFieldPolygons, true);
  const QString other = folder.write("one.mesh", kOnePolygon);
  folder.write("one.sol", solFile(kOneFields).c_str());
  std::unique_ptr<W> w = shownWindow(other);
  ZubMeshViewer* v = w->getWindow();
  ZubBottom* bar = w->getBottom();
  captureStdout([&] { QTest::keyClick(v, 'm'); });
  ASSERT_EQ(v->getSolLocation(), 1);
  choose(bar->getSolEltBox(), "1 Solution at Elements");
  ASSERT_EQ(v->getSolLocation(), 2);
  captureStdout([&] {
    w->openMeshFile(mesh);
    v->renderNow();
  });
  // The field display stays on, with the first field at the vertices.
  ASSERT_EQ(v->getSolLocation(), 1);
  expectShows(*w, kX, x);
  choose(bar->getSolEltBox(), "1 Solution at Elements");
  expectShows(*w, kPolygons, polygons);
}

}  // namespace
