// The Edges and Surfaces groups of the Mesh Visualization panel on window A of three linked
// main windows: the kind and reference lists, hiding and showing references through the draw
// objects' flags (and on screen), and the scene centre moved onto a reference.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "gui/qzubwidgets.h"
#include "linked_windows.h"
#include "meshlib/meshlib.h"
#include "render/zubtables.h"

using W = ZubMeshViewerWidget;

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static void fillKinds(W& x)
  {
    x.setmeshSrfTypBox(x.meshObject());
    x.setmeshEdgTypBox(x.meshObject());
  }

  std::string write(const char* name, const char* text)
  {
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return path.toStdString();
  }
  void load(int k, const char* text)
  {
    const std::string mesh = write("m.mesh", text);
    captureLinkedStdout([&] { scene(k)->displayMesh(mesh.c_str(), "", true); });
    ASSERT_NE(scene(k)->getObj(), nullptr);
  }
  // Visibility flag of the draw object of a kind and reference in window k (-1 reference:
  // the object that draws the kind). Fails when there is no such object.
  bool visible(int k, int kind, int ref)
  {
    for (ZubDrawObject* o : scene(k)->getLstObj().value(kind).values())
      if (o->getRef() == ref) return o->getVisibility();
    ADD_FAILURE() << "no object of kind " << kind << " and reference " << ref;
    return false;
  }
  // Items of a combo: (text, data).
  static std::vector<std::pair<std::string, int>> items(QZubComboBox* box)
  {
    std::vector<std::pair<std::string, int>> out;
    for (int i = 0; i < box->count(); i++)
      out.push_back({box->itemText(i).toStdString(), box->itemData(i).toInt()});
    return out;
  }
  // Chooses the reference item `ref` as a user would (the combo's activated signal).
  static void chooseRef(QZubComboBox* box, int ref)
  {
    const int i = box->findData(ref);
    ASSERT_GE(i, 0) << ref;
    box->setCurrentIndex(i);
    emit box->activated(i);
  }
  ZubPanelControls& c(int k) { return controls(*w[k]); }

  QTemporaryDir dir;
};

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Square (0,0) (1,0) (1,1) (0,1): triangle 1 2 3 of reference 1 (lower right), triangle
// 1 3 4 of reference 2 (upper left), edge 1 2 of reference 5, edge 3 4 of reference 6.
const char* const kSquare =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n4\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n"
    "Edges\n2\n1 2 5\n3 4 6\nTriangles\n2\n1 2 3 1\n1 3 4 2\nEnd\n";

// The square with a quadrilateral 2 5 6 3 of reference 3 beside it.
const char* const kSquareAndQuad =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n0 0 1\n1 0 1\n1 1 1\n0 1 1\n2 0 1\n2 1 1\n"
    "Triangles\n2\n1 2 3 1\n1 3 4 2\nQuadrilaterals\n1\n2 5 6 3 3\nEnd\n";

// A P2 triangle (0,0) (2,0) (0,2) of reference 4, its side on the x axis bulging to (1,-1):
// the mean of its six nodes is (2/3, 1/2), of its corners alone (2/3, 2/3).
const char* const kP2Triangle =
    "MeshVersionFormatted 2\nDimension 2\nVertices\n6\n0 0 0\n2 0 0\n0 2 0\n1 -1 0\n1 1 0\n0 1 0\n"
    "TrianglesP2\n1\n1 2 3 4 5 6 4\nEnd\n";

TEST_F(ZubMainWindowTest, OpeningThePanelListsASingleKindAndItsReferences)
{
  load(0, kSquare);
  fillKinds(*w[0]);
  EXPECT_EQ(items(c(0).meshSrfTypBox), (Items{{"Type", -1}, {"Triangle", kDrawTriangle}}));
  EXPECT_EQ(c(0).meshSrfTypBox->currentIndex(), 1);
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"All Ref", -1}, {"1", 1}, {"2", 2}}));
  EXPECT_EQ(c(0).meshSrfRefBox->currentIndex(), 0);
  for (int i = 1; i < c(0).meshSrfRefBox->count(); i++) {
    const QIcon icon = c(0).meshSrfRefBox->itemIcon(i);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(20, 20).toImage().pixelColor(10, 10).alpha(), 255);
  }
  EXPECT_NE(c(0).meshSrfRefBox->itemIcon(1).pixmap(20, 20).toImage().pixel(10, 10),
            c(0).meshSrfRefBox->itemIcon(2).pixmap(20, 20).toImage().pixel(10, 10))
      << "each reference its own colour";
  EXPECT_EQ(items(c(0).meshEdgTypBox), (Items{{"Type", -1}, {"Edge", kDrawEdge}}));
  EXPECT_EQ(items(c(0).meshEdgRefBox), (Items{{"All Ref", -1}, {"5", 5}, {"6", 6}}));
}

TEST_F(ZubMainWindowTest, SeveralKindsOrNoMeshLeaveTheReferenceListAlone)
{
  fillKinds(*w[0]);
  EXPECT_EQ(items(c(0).meshSrfTypBox), (Items{{"Type", -1}}));
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"Ref", -1}}));
  load(0, kSquareAndQuad);
  fillKinds(*w[0]);
  EXPECT_EQ(items(c(0).meshSrfTypBox), (Items{{"Type", -1},
                                              {"Triangle", kDrawTriangle},
                                              {"Quadrilateral", kDrawQuadrilateral}}));
  EXPECT_EQ(c(0).meshSrfTypBox->currentIndex(), 0);
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"Ref", -1}}));
  EXPECT_EQ(items(c(0).meshEdgTypBox), (Items{{"Type", -1}})) << "no edges";
  // Choosing a kind lists its references; "Type" or a mini-mesh change nothing.
  c(0).meshSrfTypBox->setCurrentIndex(2);
  emit c(0).meshSrfTypBox->activated(2);
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"All Ref", -1}, {"3", 3}}));
  c(0).meshSrfTypBox->setCurrentIndex(0);
  emit c(0).meshSrfTypBox->activated(0);
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"All Ref", -1}, {"3", 3}}));
  scene(0)->setMiniMeshOn(true);
  c(0).meshSrfTypBox->setCurrentIndex(1);
  emit c(0).meshSrfTypBox->activated(1);
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"All Ref", -1}, {"3", 3}}));
  scene(0)->setMiniMeshOn(false);
  // A kind the group does not draw is told and lists no reference.
  c(0).meshSrfTypBox->addItem("Edge", kDrawEdge);
  const int edge = c(0).meshSrfTypBox->count() - 1;
  c(0).meshSrfTypBox->setCurrentIndex(edge);
  EXPECT_EQ(captureLinkedStdout([&] { emit c(0).meshSrfTypBox->activated(edge); }),
            "changemeshSrfTyp Typ Edge  not taken into account... \n");
  EXPECT_EQ(items(c(0).meshSrfRefBox), (Items{{"All Ref", -1}}));
}

TEST_F(ZubMainWindowTest, HideBoxHidesOneReferenceOrTheWholeKindInThisWindowOnly)
{
  load(0, kSquare);
  load(1, kSquare);
  fillKinds(*w[0]);
  chooseRef(c(0).meshSrfRefBox, 2);
  c(0).meshHideSrfBox->setCheckState(Qt::Checked);
  EXPECT_FALSE(visible(0, kDrawTriangle, 2));
  EXPECT_TRUE(visible(0, kDrawTriangle, 1));
  EXPECT_TRUE(visible(0, kDrawTriangle, -1));
  EXPECT_TRUE(visible(1, kDrawTriangle, 2)) << "nothing reaches the linked windows";
  c(0).meshHideSrfBox->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(visible(0, kDrawTriangle, 2));

  chooseRef(c(0).meshSrfRefBox, -1);
  c(0).meshHideSrfBox->setCheckState(Qt::Checked);
  for (int ref : {-1, 1, 2}) EXPECT_FALSE(visible(0, kDrawTriangle, ref)) << ref;
  EXPECT_TRUE(visible(0, kDrawEdge, -1)) << "other kinds stay";
  c(0).meshHideSrfBox->setCheckState(Qt::Unchecked);
  for (int ref : {-1, 1, 2}) EXPECT_TRUE(visible(0, kDrawTriangle, ref)) << ref;

  EXPECT_EQ(captureLinkedStdout([&] { call(*w[0], "setmeshHideSrfOn", 1); }),
            "%Warning:  Menu: unknown check box status: 1 \n");
  EXPECT_FALSE(visible(0, kDrawTriangle, -1));
  EXPECT_EQ(c(0).meshHideSrfBox->checkState(), Qt::Unchecked);
}

TEST_F(ZubMainWindowTest, ChoosingAReferenceShowsItsStateInTheHideBox)
{
  load(0, kSquare);
  fillKinds(*w[0]);
  chooseRef(c(0).meshSrfRefBox, 2);
  c(0).meshHideSrfBox->setCheckState(Qt::Checked);
  chooseRef(c(0).meshSrfRefBox, 1);
  EXPECT_EQ(c(0).meshHideSrfBox->checkState(), Qt::Unchecked);
  EXPECT_FALSE(visible(0, kDrawTriangle, 2)) << "the other reference keeps its state";
  chooseRef(c(0).meshSrfRefBox, 2);
  EXPECT_EQ(c(0).meshHideSrfBox->checkState(), Qt::Checked);
  EXPECT_FALSE(visible(0, kDrawTriangle, 2));
  chooseRef(c(0).meshSrfRefBox, -1);
  EXPECT_EQ(c(0).meshHideSrfBox->checkState(), Qt::Checked) << "All Ref leaves the box";
  EXPECT_TRUE(visible(0, kDrawTriangle, 1));
}

TEST_F(ZubMainWindowTest, ShowingAnEdgeReferenceSwitchesTheEdgeDisplayOn)
{
  load(0, kSquare);
  scene(0)->setRenEdgeOn(false);
  ASSERT_FALSE(visible(0, kDrawEdge, 5));
  fillKinds(*w[0]);
  chooseRef(c(0).meshEdgRefBox, 5);
  c(0).meshHideEdgBox->setCheckState(Qt::Checked);
  EXPECT_FALSE(scene(0)->getRen().EdgeOn);
  c(0).meshHideEdgBox->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(scene(0)->getRen().EdgeOn);
  EXPECT_TRUE(visible(0, kDrawEdge, 5));
  EXPECT_TRUE(visible(0, kDrawEdge, 6)) << "every edge reference is drawn again";
  // The render that follows brings the display box of the Mesh panel in line with the scene.
  EXPECT_EQ(c(0).EdgeOnBox->checkState(), Qt::Checked);
}

TEST_F(ZubMainWindowTest, CentreMovesToTheMeanOfTheReferenceNodes)
{
  struct Case {
    const char* name;
    const char* mesh;
    bool edges;
    int ref;
    double x, y;
  };
  const Case cases[] = {
      {"triangle", kSquare, false, 1, 2.0 / 3, 1.0 / 3},
      {"edge", kSquare, true, 6, 0.5, 1},
      {"P2 triangle, mid-side nodes included", kP2Triangle, false, 4, 2.0 / 3, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    load(0, k.mesh);
    fillKinds(*w[0]);
    chooseRef(k.edges ? c(0).meshEdgRefBox : c(0).meshSrfRefBox, k.ref);
    call(*w[0], k.edges ? "setmeshCenterEdg" : "setmeshCenterSrf");
    const double* centre = scene(0)->getSceneCenter();
    EXPECT_NEAR(centre[0], k.x, 1e-12);
    EXPECT_NEAR(centre[1], k.y, 1e-12);
    EXPECT_EQ(centre[2], 0);
  }
}

TEST_F(ZubMainWindowTest, CentreWithAllReferencesStaysAndWithoutAKindGoesToTheOrigin)
{
  load(0, kSquare);
  fillKinds(*w[0]);
  const double before[2] = {scene(0)->getSceneCenter()[0], scene(0)->getSceneCenter()[1]};
  ASSERT_EQ(before[0], 0.5);
  call(*w[0], "setmeshCenterSrf");
  EXPECT_EQ(scene(0)->getSceneCenter()[0], before[0]);
  EXPECT_EQ(scene(0)->getSceneCenter()[1], before[1]);
  chooseRef(c(0).meshSrfRefBox, 1);
  c(0).meshSrfTypBox->setCurrentIndex(0);
  call(*w[0], "setmeshCenterSrf");
  EXPECT_EQ(scene(0)->getSceneCenter()[0], 0);
  EXPECT_EQ(scene(0)->getSceneCenter()[1], 0);
}

// On screen: the hidden reference leaves the background where it was drawn, the other stays.
TEST_F(ZubMainWindowTest, HiddenReferenceIsNotDrawn)
{
  load(0, kSquare);
  scene(0)->setRenLineOn(false);
  w[0]->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(scene(0)));
  fillKinds(*w[0]);
  const QString shot = dir.path() + "/shot.png";
  auto picture = [&] {
    bool ok = false;
    captureLinkedStdout([&] { ok = scene(0)->performScreenShot(shot.toUtf8().constData()); });
    EXPECT_TRUE(ok);
    return QImage(shot);
  };
  // The square is centred in the window: reference 1 lies below the diagonal through the
  // centre (to the right and down on screen), reference 2 above it; the left border is
  // background.
  QImage image = picture();
  ASSERT_FALSE(image.isNull());
  const int cx = image.width() / 2, cy = image.height() / 2;
  const QRgb background = image.pixel(3, cy);
  const QPoint ref1(cx + 30, cy + 30), ref2(cx - 30, cy - 30);
  ASSERT_NE(image.pixel(ref1), background);
  ASSERT_NE(image.pixel(ref2), background);
  chooseRef(c(0).meshSrfRefBox, 2);
  c(0).meshHideSrfBox->setCheckState(Qt::Checked);
  image = picture();
  EXPECT_EQ(image.pixel(ref2), background);
  EXPECT_NE(image.pixel(ref1), background);
  c(0).meshHideSrfBox->setCheckState(Qt::Unchecked);
  image = picture();
  EXPECT_NE(image.pixel(ref2), background);
}

}  // namespace
