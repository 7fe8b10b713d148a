// Reference changes, vertex merges and the removal of invalid elements from the Mesh
// Modifications panel of three linked main windows: the mesh object of the window is read back
// (counts, node lists, references) and so is its scene (the triangle objects per reference);
// the other windows must stay as they were. Expected meshes are counted by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuaternion>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "gui/launchers.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "linked_windows.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "render/zubbufferobject.h"
#include "render/zubdrawclasses.h"

using W = ZubMeshViewerWidget;

class ZubMainWindowTest : public LinkedWindowsTest {
 protected:
  static ZubPanelControls& controls(W& x) { return x; }
  static int eltKind(W& x) { return x.eltchgRefTyp; }
  static int idsKind(W& x) { return x.idschgRefTyp; }
  static void fillTypeCombos(W& x, zub_object* obj) { x.setchgRefTypBox(obj); }
};

namespace {

std::string out(const std::function<void()>& run) { return captureLinkedStdout(run); }

// Ten vertices on a 4 x 3 grid of unit steps (row y = 2 holds only 9 and 10), eight triangles
// in four references, two edges:
//   9 10            T1 = 1 2 6 r1   T2 = 1 6 5 r1   T3 = 2 3 7 r2   T4 = 2 7 6 r2
//   5  6  7  8      T5 = 3 4 8 r3   T6 = 3 8 7 r3   T7 = 5 6 10 r4  T8 = 5 10 9 r4
//   1  2  3  4      E1 = 1 2 r5     E2 = 9 10 r6
const char* gridMesh()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n10\n"
         "0 0 0 1\n1 0 0 1\n2 0 0 1\n3 0 0 1\n0 1 0 1\n1 1 0 1\n2 1 0 1\n3 1 0 1\n"
         "0 2 0 1\n1 2 0 1\n"
         "Edges\n2\n1 2 5\n9 10 6\n"
         "Triangles\n8\n1 2 6 1\n1 6 5 1\n2 3 7 2\n2 7 6 2\n3 4 8 3\n3 8 7 3\n5 6 10 4\n"
         "5 10 9 4\nEnd\n";
}
// A vector field at the grid's vertices: vertex v moves by (0, 0, v).
const char* gridWarpField()
{
  return "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n10\n1 2\n"
         "0 0 1\n0 0 2\n0 0 3\n0 0 4\n0 0 5\n0 0 6\n0 0 7\n0 0 8\n0 0 9\n0 0 10\nEnd\n";
}

// One triangle and one tetrahedron.
const char* triangleAndTetrahedron()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n4\n0 0 0 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
         "Triangles\n1\n1 2 3 1\nTetrahedra\n1\n1 2 3 4 2\nEnd\n";
}

// Two triangles of reference 7 sharing no edge, and two triangles each with vertices of its
// own along their common side: 2 = 4 and 3 = 6 in place.
const char* twoPatches()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n0 0 0 0\n1 0 0 0\n0 1 0 0\n"
         "5 0 0 0\n6 0 0 0\n5 1 0 0\nTriangles\n2\n1 2 3 7\n4 5 6 7\nEnd\n";
}
const char* duplicatedSide()
{
  return "MeshVersionFormatted 2\nDimension 3\nVertices\n6\n0 0 0 0\n1 0 0 0\n0 1 0 0\n"
         "1 0 0 0\n1 1 0 0\n0 1 0 0\nTriangles\n2\n1 2 3 1\n4 5 6 2\nEnd\n";
}

// A folder of its own, which is also the working directory while it lives.
class Folder {
 public:
  Folder() : old(QDir::currentPath()) { QDir::setCurrent(dir.path()); }
  ~Folder() { QDir::setCurrent(old); }
  QString write(const QString& name, const char* text) const
  {
    QFile f(dir.path() + "/" + name);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
  }
  QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System); }

 private:
  QTemporaryDir dir;
  QString old;
};

// Elements of one type code as (nodes..., reference) rows, from the mesh object.
std::vector<std::vector<int>> rowsOf(zub_object* obj, int code)
{
  std::vector<std::vector<int>> rows;
  int n = 0, k = 0;
  ZubInt_Status status = {};
  const int* idx = (const int*)zub_GetIndicesArray(obj, code, &n, &k, &status);
  const int* ref = zub_GetReferenceArray(obj, code, &status);
  for (int e = 1; idx && e <= n; e++) {
    std::vector<int> row(idx + (size_t)e * k, idx + (size_t)(e + 1) * k);
    row.push_back(ref[e]);
    rows.push_back(row);
  }
  return rows;
}

int vertexCount(zub_object* obj)
{
  int n = 0;
  ZubInt_Status status = {};
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &n, &status);
  return n;
}

// The scene's per-reference objects of a draw kind: entities drawn per reference.
std::map<int, int> drawnPerRef(ZubMeshViewer* v, int kind)
{
  std::map<int, int> counts;
  const auto objects = v->getLstObj().value(kind);
  for (auto it = objects.begin(); it != objects.end(); ++it)
    if (it.key() != -1) counts[it.key()] += it.value()->getNbrEnt();
  return counts;
}

ZubDrawObject* objectOf(ZubMeshViewer* v, int kind, int ref)
{
  const auto objects = v->getLstObj().value(kind);
  return objects.contains(ref) ? objects.value(ref) : nullptr;
}

using Rows = std::vector<std::vector<int>>;

// The pick stack, oldest first.
void setPicks(ZubMeshViewer* v, std::initializer_list<ZubDrawObject*> picks)
{
  v->getPickedStack().clear();
  for (ZubDrawObject* o : picks) v->getPickedStack().push(o);
}

// Points uploaded for the scene's vertex object (it holds every vertex of the mesh).
int drawnVertices(ZubMeshViewer* v)
{
  int n = -1;
  for (ZubDrawObject* o : v->getLstObj().value(kDrawVertex))
    if (ZubBufferObject* b = v->getBuffer(o)) n = b->getNbrVer();
  return n;
}

}  // namespace

class MeshEditTest : public ZubMainWindowTest {
 protected:
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    folder.reset(new Folder);
  }
  void TearDown() override
  {
    ZubMainWindowTest::TearDown();
    folder.reset();
  }
  // Loads the same mesh into the three windows; returns window A's mesh object.
  zub_object* load(const char* mesh, const char* field = nullptr)
  {
    const QString name = folder->write("m.mesh", mesh);
    if (field) folder->write("m.sol", field);
    out([&] {
      for (auto& x : w) x->openMeshFile(name);
    });
    return scene(0)->getObj();
  }
  ZubPanelControls& a() { return controls(*w[0]); }
  // Opens window A's Mesh Modifications panel, which fills the Type combos from the mesh.
  void openPanel() { out([&] { call(*w[0], "openMenuModifMesh"); }); }
  // Chooses a kind in one of A's Type combos by its text, as the user would.
  std::string chooseKind(QZubComboBox* box, const QString& text)
  {
    const int i = box->findText(text);
    EXPECT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    return out([&] { emit box->activated(i); });
  }
  std::string click(QZubPushButton* b) { return out([&] { b->click(); }); }

  std::unique_ptr<Folder> folder;
};

TEST_F(MeshEditTest, TypeCombosListTheKindsTheMeshHolds)
{
  struct Case {
    const char* mesh;
    QStringList items;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {triangleAndTetrahedron(), {"Type", "Vertex", "Triangle", "Tetrahedron"}, {-1, 0, 7, 14}},
      {gridMesh(), {"Type", "Vertex", "Edge", "Triangle"}, {-1, 0, 3, 7}},
  };
  for (const Case& c : cases) {
    load(c.mesh);
    openPanel();
    for (QZubComboBox* box : {a().chgEltRefTypBox, a().chgIdsRefTypBox}) {
      QStringList items;
      std::vector<int> kinds;
      for (int i = 0; i < box->count(); i++) {
        items << box->itemText(i);
        kinds.push_back(box->itemData(i).toInt());
      }
      EXPECT_EQ(items, c.items);
      EXPECT_EQ(kinds, c.kinds);
      EXPECT_EQ(box->currentIndex(), 0);
    }
  }
  // Without a mesh only the title is left; the chosen kinds stay.
  out([&] { call(*w[0], "setEltchgRefTyp"); });
  fillTypeCombos(*w[0], nullptr);
  EXPECT_EQ(a().chgEltRefTypBox->count(), 1);
  EXPECT_EQ(a().chgIdsRefTypBox->count(), 1);
}

TEST_F(MeshEditTest, ChoosingTheTitleWarnsAndLeavesNoKind)
{
  load(gridMesh());
  openPanel();
  EXPECT_EQ(eltKind(*w[0]), -1);
  EXPECT_EQ(chooseKind(a().chgEltRefTypBox, "Triangle"), "");
  EXPECT_EQ(eltKind(*w[0]), EntTyp::Triangle);
  EXPECT_EQ(chooseKind(a().chgIdsRefTypBox, "Edge"), "");
  EXPECT_EQ(idsKind(*w[0]), EntTyp::Edge);
  EXPECT_EQ(chooseKind(a().chgEltRefTypBox, "Type"),
            "Warning: ZubDraw2MshType undefined for DrawType Unknown  \n");
  EXPECT_EQ(eltKind(*w[0]), 0);
  a().chgEltRefOut->setText("4");
  a().chgEltRefNum->setText("1");
  EXPECT_EQ(click(a().chgEltRefUpdateBox),
            "No reference type given, please select the type of element considered \n");
  EXPECT_EQ(rowsOf(scene(0)->getObj(), EntTyp::Triangle)[0][3], 1);
}

// The checks of both groups, in order; the analysis prints the list, ranges given only up to
// the entities or references the mesh holds, and names the entries that name nothing of it.
TEST_F(MeshEditTest, AnalysisChecksItsEditsAndPrintsTheList)
{
  load(gridMesh());
  openPanel();
  chooseKind(a().chgEltRefTypBox, "Triangle");
  chooseKind(a().chgIdsRefTypBox, "Triangle");
  struct Case {
    bool byIds;
    const char* list;
    const char* ref;
    const char* expected;
  };
  const Case cases[] = {
      {false, "", "", "No reference output given, please add an integer \n"},
      {false, "1", "", "No reference output given, please add an integer \n"},
      {false, "", "4", "No index of elements given, please add some values \n"},
      {true, "", "4", "No index of elements given, please add some values \n"},
      {false, "1-3 7", "4", "4 values to change to ref 4 \nValues: 1 2 3 7 \n"},
      {false, "4, 9 9", "0",
       "1 values to change to ref 0 \nValues: 4 \n"
       "Left out, no Triangle of these numbers in the mesh: 9 9\n"},
      // A new reference that is no integer is refused, never read as 0.
      {false, "4", "x", "  New reference: x is not an integer: nothing is analysed\n"},
      {false, "4", "1.5", "  New reference: 1.5 is not an integer: nothing is analysed\n"},
      // A comma with no number before it stands where one was meant: the list is refused.
      {false, " , ", "1",
       "  The list \" , \" cannot be read at character 2, an empty place between commas: a list "
       "holds integers and ranges such as 1,2-10,150; nothing is done \n"},
      {false, "6-3 3- abc -2", "1",
       "0 values to change to ref 1 \nValues: \n"
       "Left out, no Triangle of these numbers in the mesh: 6-3 3- abc -2\n"},
      // Eight triangles: a range reaches no further.
      {false, "1-2000000000", "5", "8 values to change to ref 5 \nValues: 1 2 3 4 5 6 7 8 \n"},
      {false, "0-3 7:7", "5", "4 values to change to ref 5 \nValues: 1 2 3 7 \n"},
      // A number that is no integer is no range (2.4 is not 2 to 4), nor is a piece with more
      // than two integers or one beyond the int range.
      {false, "2.4 1e3 1-2-3 2147483648 5", "5",
       "1 values to change to ref 5 \nValues: 5 \n"
       "Left out, no Triangle of these numbers in the mesh: 2.4 1e3 1-2-3 2147483648\n"},
      // Triangle references 1 to 4: a range lists those it covers, a single one beyond is
      // left out.
      {true, "2-2000000000 9", "5",
       "3 values to change to ref 5 \nValues: 2 3 4 \n"
       "Left out, no Triangle of these references in the mesh: 9\n"},
  };
  for (const Case& c : cases) {
    QZubLineEdit* num = c.byIds ? a().chgIdsRefNum : a().chgEltRefNum;
    QZubLineEdit* ref = c.byIds ? a().chgIdsRefOut : a().chgEltRefOut;
    num->setText(c.list);
    ref->setText(c.ref);
    EXPECT_EQ(click(c.byIds ? a().chgIdsRefAnalyseBox : a().chgEltRefAnalyseBox), c.expected)
        << c.list;
  }
  EXPECT_EQ(rowsOf(scene(0)->getObj(), EntTyp::Triangle)[0][3], 1) << "the analysis changes nothing";
}

// Return in either edit of a group writes points for commas in the number it holds, and
// leaves the list as typed: its commas separate its entries, "2,4" reading as 2 and 4.
TEST_F(MeshEditTest, ReturnKeepsTheCommasOfTheLists)
{
  load(gridMesh());
  openPanel();
  struct Case {
    QZubLineEdit* num;
    QZubLineEdit* ref;
    QZubLineEdit* pressed;
  };
  const Case cases[] = {{a().chgEltRefNum, a().chgEltRefOut, a().chgEltRefNum},
                        {a().chgIdsRefNum, a().chgIdsRefOut, a().chgIdsRefOut},
                        {a().mrgVerPicked1Edi, a().mrgVerPicked2Edi, a().mrgVerPicked2Edi}};
  for (const Case& c : cases) {
    c.num->setText("2,4 5");
    c.ref->setText("1,5");
    out([&] { QTest::keyClick(c.pressed, Qt::Key_Return); });
    EXPECT_EQ(c.num->text(), "2,4 5");
    EXPECT_EQ(c.ref->text(), "1.5");
  }
  chooseKind(a().chgEltRefTypBox, "Triangle");
  a().chgEltRefNum->setText("2,4");
  a().chgEltRefOut->setText("3");
  out([&] { QTest::keyClick(a().chgEltRefNum, Qt::Key_Return); });
  EXPECT_EQ(click(a().chgEltRefAnalyseBox), "2 values to change to ref 3 \nValues: 2 4 \n");
}

// The element group: listed triangles take the new reference in the mesh object and in the
// scene, numbers out of range are left out and named, and the linked windows keep their mesh.
TEST_F(MeshEditTest, ElementGroupChangesListedEntities)
{
  zub_object* obj = load(gridMesh());
  openPanel();
  chooseKind(a().chgEltRefTypBox, "Triangle");
  a().chgEltRefNum->setText("1-3 7 12");
  a().chgEltRefOut->setText("9");
  const std::string said = click(a().chgEltRefUpdateBox);
  EXPECT_NE(said.find("Left out, no Triangle of these numbers in the mesh: 12\n"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("out of bound"), std::string::npos) << said;
  std::vector<int> refs;
  for (const auto& row : rowsOf(obj, EntTyp::Triangle)) refs.push_back(row[3]);
  EXPECT_EQ(refs, (std::vector<int>{9, 9, 9, 2, 3, 3, 9, 4}));
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{2, 1}, {3, 2}, {4, 1}, {9, 4}}));
  for (int k : {1, 2})
    EXPECT_EQ(drawnPerRef(scene(k), kDrawTriangle),
              (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));

  // A range beyond the entities names each entity once; the edges keep theirs.
  a().chgEltRefNum->setText("1-2000000000");
  a().chgEltRefOut->setText("6");
  click(a().chgEltRefUpdateBox);
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{6, 8}}));
  EXPECT_EQ(drawnPerRef(scene(0), kDrawEdge), (std::map<int, int>{{5, 1}, {6, 1}}));
}

// The list of the report, typed and clicked as a user does on eight triangles: a range beyond
// the mesh, 0, a range running backwards and a word. Analyse counts only the two triangles the
// update changes and names the three other entries; Update changes those two, refuses nothing
// in the mesh library and names the same entries; the terminal panel shows both reports.
TEST_F(MeshEditTest, EntriesNamingNothingAreNamedAndLeftOutOfAnalysisAndUpdate)
{
  zub_object* obj = load(gridMesh());
  openPanel();
  chooseKind(a().chgEltRefTypBox, "Triangle");
  QTest::keyClicks(a().chgEltRefNum, "7-2000,0,5-3,abc");
  QTest::keyClicks(a().chgEltRefOut, "9");
  const char* leftOut = "Left out, no Triangle of these numbers in the mesh: 0 5-3 abc";
  auto press = [&](QZubPushButton* b) {
    return out([&] { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); });
  };
  EXPECT_EQ(press(a().chgEltRefAnalyseBox),
            std::string("2 values to change to ref 9 \nValues: 7 8 \n") + leftOut + "\n");
  EXPECT_EQ(w[0]->getTerm()->toPlainText().count(leftOut), 1);
  const std::string said = press(a().chgEltRefUpdateBox);
  EXPECT_NE(said.find(leftOut), std::string::npos) << said;
  EXPECT_EQ(said.find("out of bound"), std::string::npos) << said;
  EXPECT_EQ(w[0]->getTerm()->toPlainText().count(leftOut), 2);
  std::vector<int> refs;
  for (const auto& row : rowsOf(obj, EntTyp::Triangle)) refs.push_back(row[3]);
  EXPECT_EQ(refs, (std::vector<int>{1, 1, 2, 2, 3, 3, 9, 9}));
}

// The patch group: every triangle of a listed reference takes the new one.
TEST_F(MeshEditTest, PatchGroupChangesWholeReferences)
{
  zub_object* obj = load(gridMesh());
  openPanel();
  chooseKind(a().chgIdsRefTypBox, "Triangle");
  a().chgIdsRefNum->setText("1 3");
  a().chgIdsRefOut->setText("7");
  const std::string said = click(a().chgIdsRefUpdateBox);
  EXPECT_NE(said.find("  Modify 4 elements of type "), std::string::npos) << said;
  EXPECT_NE(said.find(" in reference 7"), std::string::npos) << said;
  std::vector<int> refs;
  for (const auto& row : rowsOf(obj, EntTyp::Triangle)) refs.push_back(row[3]);
  EXPECT_EQ(refs, (std::vector<int>{7, 7, 2, 2, 7, 7, 4, 4}));
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{2, 2}, {4, 2}, {7, 4}}));
  // A range of references covers the ones present, however far it reaches.
  a().chgIdsRefNum->setText("-5-2000000000");
  a().chgIdsRefOut->setText("1");
  click(a().chgIdsRefUpdateBox);
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{1, 8}}));
}

// The view is carried across the rebuild in a temporary file of the update's own: a file named
// "tmpchgref.state" in the working directory, or a dangling link of that name, is neither read,
// written, followed nor removed, and no file is left behind. The hidden reference comes back
// hidden (a bare rebuild shows every object again).
TEST_F(MeshEditTest, UpdatesKeepTheViewWithoutTouchingTheWorkingDirectory)
{
  for (bool link : {false, true}) {
    SCOPED_TRACE(link ? "link" : "file");
    folder.reset();
    folder.reset(new Folder);
    if (link)
      QFile::link(QDir::current().filePath("victim.txt"), "tmpchgref.state");
    else
      folder->write("tmpchgref.state", "Rotation 0 0 0 1\n");
    load(gridMesh());
    const QStringList before = folder->entries();
    openPanel();
    ZubMeshViewer* v = scene(0);
    ZubDrawObject* ref4 = objectOf(v, kDrawTriangle, 4);
    ASSERT_NE(ref4, nullptr);
    ref4->setVisible(false);
    v->getHiddenObjects().push(ref4);
    v->setuseCutPlane(true);
    out([&] { v->updateClipPlane(1, 0, 0, -0.5); });
    chooseKind(a().chgEltRefTypBox, "Triangle");
    a().chgEltRefNum->setText("1");
    a().chgEltRefOut->setText("2");
    click(a().chgEltRefUpdateBox);
    chooseKind(a().chgIdsRefTypBox, "Triangle");
    a().chgIdsRefNum->setText("2");
    a().chgIdsRefOut->setText("3");
    click(a().chgIdsRefUpdateBox);
    a().mrgVerPicked1Edi->setText("9");
    a().mrgVerPicked2Edi->setText("10");
    click(a().mrgVerPickedUpdateBox);

    // T1 to 2, then references 2 to 3; merging 9 into 10 drops T8.
    EXPECT_EQ(drawnPerRef(v, kDrawTriangle), (std::map<int, int>{{1, 1}, {3, 5}, {4, 1}}));
    // The rebuilt object may take the freed one's address: it is told apart by what it
    // draws (above), not by its pointer.
    ZubDrawObject* hidden = objectOf(v, kDrawTriangle, 4);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->getVisibility());
    EXPECT_TRUE(objectOf(v, kDrawTriangle, 3)->getVisibility());
    EXPECT_TRUE(v->getuseCutPlane());
    double plane[4];
    v->getClipPlane(plane);
    EXPECT_NEAR(plane[0], 1, 1e-6);
    EXPECT_NEAR(plane[3], -0.5, 1e-6);
    EXPECT_EQ(folder->entries(), before);
    const QFileInfo name(QDir::current().filePath("tmpchgref.state"));
    if (link) {
      EXPECT_TRUE(name.isSymLink());
      EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("victim.txt")));
    } else {
      QFile f(name.filePath());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_EQ(f.readAll(), "Rotation 0 0 0 1\n");
    }
  }
}

TEST_F(MeshEditTest, ConnectedComponentsNumberThePatches)
{
  zub_object* obj = load(twoPatches());
  openPanel();
  const std::string said = click(a().chgRefConnectedBox);
  EXPECT_NE(said.find("\n  2 connected components found \n"), std::string::npos) << said;
  EXPECT_EQ(rowsOf(obj, EntTyp::Triangle), (Rows{{1, 2, 3, 1}, {4, 5, 6, 2}}));
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{1, 1}, {2, 1}}));
}

// Fill with picked: each pick of an object stands for its own entry of the object's pick list,
// mapped to the entity number through the object's reference; faces of volume elements give
// the element.
TEST_F(MeshEditTest, FillWithPickedWritesEntityNumbersAndReferences)
{
  load(gridMesh());
  openPanel();
  ZubMeshViewer* v = scene(0);
  ZubDrawObject* ref3 = objectOf(v, kDrawTriangle, 3);  // triangles 5 and 6
  ZubDrawObject* ref4 = objectOf(v, kDrawTriangle, 4);  // triangles 7 and 8
  ASSERT_TRUE(ref3 && ref4);
  // Picks: triangle 6, triangle 7, triangle 5, in this order.
  ref3->appendPicked(1);
  ref4->appendPicked(0);
  ref3->appendPicked(0);
  ref3->setidPicked(0);
  ref4->setidPicked(0);
  setPicks(v, {ref3, ref4, ref3});
  out([&] { call(*w[0], "chgEltRefFillPicked"); });
  EXPECT_EQ(a().chgEltRefNum->text(), " 6 7 5");
  EXPECT_EQ(a().chgEltRefTypBox->currentText(), "Triangle");
  EXPECT_EQ(eltKind(*w[0]), EntTyp::Triangle);
  out([&] { call(*w[0], "chgIdsRefFillPicked"); });
  EXPECT_EQ(a().chgIdsRefNum->text(), " 3 4 3");
  EXPECT_EQ(idsKind(*w[0]), EntTyp::Triangle);

  // A pick list shorter than the stack leaves the extra entries out.
  setPicks(v, {ref4, ref4});
  out([&] { call(*w[0], "chgEltRefFillPicked"); });
  EXPECT_EQ(a().chgEltRefNum->text(), " 7");

  // After an edge pick, and with nothing picked, nothing is filled.
  a().chgEltRefNum->setText("kept");
  a().chgIdsRefNum->setText("kept");
  v->setPickMode(3);
  out([&] {
    call(*w[0], "chgEltRefFillPicked");
    call(*w[0], "chgIdsRefFillPicked");
  });
  v->setPickMode(1);
  v->getPickedStack().clear();
  out([&] {
    call(*w[0], "chgEltRefFillPicked");
    call(*w[0], "chgIdsRefFillPicked");
  });
  EXPECT_EQ(a().chgEltRefNum->text(), "kept");
  EXPECT_EQ(a().chgIdsRefNum->text(), "kept");
  v->getPickedStack().clear();
}

// Picks made by real clicks in the scene the viewer builds from the grid's four triangle
// references, each click naming the per-reference object under the cursor. The grid is seen
// along -z without rotation: its box [0, 3] x [0, 2] centred on c = (1.5, 1), its largest side
// 3 scaled to 2/3, so a mesh point p lies at s = 2 (p - c) / 9 and lands at window column
// (s.x / (2 tan 15 deg a) + 1) W / 2 and row (from the bottom) (s.y / (2 tan 15 deg) + 1) H / 2
// for a view of W x H pixels and a = W / H. Clicks go to triangle centroids.
TEST_F(MeshEditTest, FillWithPickedTakesTheTrianglesClickedInTheScene)
{
  zub_object* obj = load(gridMesh());
  openPanel();
  ZubMeshViewer* v = scene(0);
  v->trackBallRef().setRotation(QQuaternion());
  out([&] { v->renderNow(); });
  auto clickAt = [&](double x, double y, Qt::KeyboardModifier modifier) {
    const double W = v->width(), H = v->height(), f = 1.0 / (2.0 * std::tan(15.0 * M_PI / 180.0));
    const double sx = 2.0 * (x - 1.5) / 9.0, sy = 2.0 * (y - 1.0) / 9.0;
    const QPoint at((int)std::floor((sx * f * H / W + 1.0) * 0.5 * W),
                    (int)std::floor(H - (sy * f + 1.0) * 0.5 * H));
    out([&] { QTest::mouseClick(v, Qt::LeftButton, modifier, at); });
  };
  // T6 (3 8 7) by a Shift click, then T7 (5 6 10) and T5 (3 4 8) added by Control clicks.
  clickAt(7.0 / 3, 2.0 / 3, Qt::ShiftModifier);
  clickAt(2.0 / 3, 4.0 / 3, Qt::ControlModifier);
  clickAt(8.0 / 3, 1.0 / 3, Qt::ControlModifier);
  // What the fill reads: per-reference objects, none listing sub-objects of its own.
  ASSERT_EQ(v->getPickedStack().size(), 3);
  for (ZubDrawObject* o : v->getPickedStack()) {
    EXPECT_EQ(o->getNbrObjects(), 0);
    EXPECT_NE(o->getRef(), -1);
  }
  click(a().chgEltRefFillBox);
  EXPECT_EQ(a().chgEltRefNum->text(), " 6 7 5");
  EXPECT_EQ(a().chgEltRefTypBox->currentText(), "Triangle");
  EXPECT_EQ(eltKind(*w[0]), EntTyp::Triangle);
  click(a().chgIdsRefFillBox);
  EXPECT_EQ(a().chgIdsRefNum->text(), " 3 4 3");

  // The filled list changes what was clicked.
  a().chgEltRefOut->setText("9");
  click(a().chgEltRefUpdateBox);
  EXPECT_EQ(rowsOf(obj, EntTyp::Triangle),
            (Rows{{1, 2, 6, 1}, {1, 6, 5, 1}, {2, 3, 7, 2}, {2, 7, 6, 2}, {3, 4, 8, 9},
                  {3, 8, 7, 9}, {5, 6, 10, 9}, {5, 10, 9, 4}}));

  // In the rebuilt scene a single Shift click on T4 (2 7 6) gives that triangle alone.
  v->trackBallRef().setRotation(QQuaternion());
  out([&] { v->renderNow(); });
  clickAt(4.0 / 3, 2.0 / 3, Qt::ShiftModifier);
  click(a().chgEltRefFillBox);
  EXPECT_EQ(a().chgEltRefNum->text(), " 4");
  click(a().chgIdsRefFillBox);
  EXPECT_EQ(a().chgIdsRefNum->text(), " 2");
}

TEST_F(MeshEditTest, FillWithPickedFaceOfVolumeGivesTheElement)
{
  load(triangleAndTetrahedron());
  openPanel();
  ZubMeshViewer* v = scene(0);
  // A cut face object of three faces: from tetrahedra 1 and 2, and from nothing.
  std::unique_ptr<ZubDrawObject> cut(CreateZubDrawObjectPtrFromTyp(kDrawCutTriangle, 2));
  cut->setNbrEnt(3);
  const int links[3][3] = {{EntTyp::Tetrahedron, 1, 3}, {EntTyp::Tetrahedron, 2, 0}, {-1, -1, -1}};
  cut->setSurfaceToVolumeArrays(links);
  cut->setidPicked(0);
  setPicks(v, {cut.get()});
  out([&] { call(*w[0], "chgEltRefFillPicked"); });
  EXPECT_EQ(a().chgEltRefNum->text(), " 1");
  EXPECT_EQ(a().chgEltRefTypBox->currentText(), "Tetrahedron");
  EXPECT_EQ(eltKind(*w[0]), EntTyp::Tetrahedron);

  // Two faces picked in the one object: each pick gives its own element.
  cut->appendPicked(1);
  cut->appendPicked(0);
  setPicks(v, {cut.get(), cut.get()});
  out([&] { call(*w[0], "chgEltRefFillPicked"); });
  EXPECT_EQ(a().chgEltRefNum->text(), " 2 1");

  cut->appendPicked(2);
  setPicks(v, {cut.get(), cut.get(), cut.get()});
  a().chgEltRefNum->setText("kept");
  EXPECT_EQ(out([&] { call(*w[0], "chgEltRefFillPicked"); }),
            "error with a surface element deduced from volume\n");
  EXPECT_EQ(a().chgEltRefNum->text(), "kept");
  v->getPickedStack().clear();
}

// The merge form: the set of listed vertices (the target left out) in the table's order, the
// renumbering, the elements made invalid removed, the scene rebuilt.
TEST_F(MeshEditTest, MergeListedVerticesIntoTarget)
{
  struct Case {
    const char* source;
    const char* target;
    const char* said;
    int vertices;
    Rows triangles, edges;
    std::map<int, int> drawn;
  };
  const Case cases[] = {
      // Old 1 2 4 8 9 10 become 1 to 6; 3 5 6 7 become 2. Keys hash to bucket 4k mod 8.
      {"3 5-7", "2", "  Merge vertices 6 7 5 3 into vertex 2 \n", 6,
       {{2, 3, 4, 3}, {2, 6, 5, 4}}, {{1, 2, 5}, {5, 6, 6}}, {{3, 1}, {4, 1}}},
      // The target's new number counts the survivors up to it: old 5 becomes 4. The two
      // triangles of the first cell come to lie over each other: they are one, the first.
      {"2", "5", "  Merge vertex 2 into vertex 5 \n", 9,
       {{1, 4, 5, 1}, {4, 2, 6, 2}, {4, 6, 5, 2}, {2, 3, 7, 3}, {2, 7, 6, 3}, {4, 5, 9, 4}, {4, 9, 8, 4}},
       {{1, 4, 5}, {8, 9, 6}}, {{1, 1}, {2, 2}, {3, 2}, {4, 2}}},
      // A range goes no further than the vertices: all but 1 and 2 merge into 2.
      {"3-2000000000", "2", "  Merge vertices 10 8 6 4 9 7 5 3 into vertex 2 \n", 2, {},
       {{1, 2, 5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    zub_object* obj = load(gridMesh());
    openPanel();
    a().mrgVerPicked1Edi->setText(c.source);
    a().mrgVerPicked2Edi->setText(c.target);
    const std::string said = click(a().mrgVerPickedUpdateBox);
    EXPECT_EQ(said.substr(0, said.find('\n') + 1), c.said);
    EXPECT_EQ(vertexCount(obj), c.vertices);
    EXPECT_EQ(rowsOf(obj, EntTyp::Triangle), c.triangles);
    EXPECT_EQ(rowsOf(obj, EntTyp::Edge), c.edges);
    EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), c.drawn);
    EXPECT_EQ(drawnVertices(scene(0)), c.vertices);
    EXPECT_EQ(vertexCount(scene(1)->getObj()), 10) << "the linked windows keep their mesh";
  }
}

// Nothing changes when the list names no vertex but the target, holds a piece the list grammar
// cannot read or an empty place (named on the line), or the target names no vertex or is no
// integer (an empty target is none).
TEST_F(MeshEditTest, MergeRefusesEmptySetsAndMissingTargets)
{
  struct Case {
    const char* source;
    const char* target;
    const char* said;
  };
  const Case cases[] = {
      {"2", "2", "  No valid vertex to merge \n"},
      {" , ", "2",
       "  The list \" , \" cannot be read at character 2, an empty place between commas: a list holds "
       "integers and ranges such as 1,2-10,150; nothing is done \n"},
      {"7x", "2", "  The list \"7x\" cannot be read at \"7x\": a list holds integers and ranges such as "
                  "1,2-10,150; nothing is done \n"},
      {"3 5.5", "2", "  The list \"3 5.5\" cannot be read at \"5.5\": a list holds integers and ranges such "
                     "as 1,2-10,150; nothing is done \n"},
      {"3", "", "  Into Vertex: an empty field is not an integer: nothing merged\n"},
      {"3", "abc", "  Into Vertex: abc is not an integer: nothing merged\n"},
      {"3", "11", "  Invalid vertex 11 to merge into: the mesh has 10 vertices, nothing merged \n"},
  };
  zub_object* obj = load(gridMesh());
  openPanel();
  for (const Case& c : cases) {
    a().mrgVerPicked1Edi->setText(c.source);
    a().mrgVerPicked2Edi->setText(c.target);
    EXPECT_EQ(click(a().mrgVerPickedUpdateBox), c.said) << c.source;
    EXPECT_EQ(vertexCount(obj), 10);
    EXPECT_EQ(rowsOf(obj, EntTyp::Triangle).size(), 8u);
  }
  // A source beyond the vertices is named as left out, never as merged, and changes nothing.
  a().mrgVerPicked1Edi->setText("12");
  a().mrgVerPicked2Edi->setText(" 2");
  const std::string said = click(a().mrgVerPickedUpdateBox);
  EXPECT_EQ(said, "  Left out, no vertex of these numbers in the mesh: 12\n  No valid vertex to merge \n");
  EXPECT_EQ(vertexCount(obj), 10);
  EXPECT_EQ(rowsOf(obj, EntTyp::Triangle).size(), 8u);
}

// A merge while the coordinates are warped: resetting the warp afterwards puts each surviving
// vertex back at its own place.
TEST_F(MeshEditTest, MergeWhileWarpedKeepsTheUnwarpedCoordinates)
{
  zub_object* obj = load(gridMesh(), gridWarpField());
  openPanel();
  out([&] { ASSERT_TRUE(scene(0)->warpCoordinates(1, 1.0)); });
  ASSERT_EQ(obj->verCrd[3 * 4 + 2], 4.0);
  a().mrgVerPicked1Edi->setText("3 5-7");
  a().mrgVerPicked2Edi->setText("2");
  click(a().mrgVerPickedUpdateBox);
  // Survivors: old 1 2 4 8 9 10, still warped by their own vector.
  const double x[] = {0, 0, 1, 3, 3, 0, 1}, y[] = {0, 0, 0, 0, 1, 2, 2}, z[] = {0, 1, 2, 4, 8, 9, 10};
  ASSERT_EQ(vertexCount(obj), 6);
  for (int k = 1; k <= 6; k++) EXPECT_EQ(obj->verCrd[3 * k + 2], z[k]) << k;
  out([&] { ASSERT_TRUE(scene(0)->restoreCoordinates()); });
  for (int k = 1; k <= 6; k++) {
    EXPECT_EQ(obj->verCrd[3 * k], x[k]) << k;
    EXPECT_EQ(obj->verCrd[3 * k + 1], y[k]) << k;
    EXPECT_EQ(obj->verCrd[3 * k + 2], 0.0) << k;
  }
}

// The fill buttons of the merge form take the last pick when it is a vertex.
TEST_F(MeshEditTest, MergeFillTakesTheLastPickedVertex)
{
  load(gridMesh());
  openPanel();
  ZubMeshViewer* v = scene(0);
  ZubDrawObject* vertices = nullptr;
  for (ZubDrawObject* o : v->getLstObj().value(kDrawVertex)) vertices = o;
  ZubDrawObject* triangles = objectOf(v, kDrawTriangle, 1);
  ASSERT_TRUE(vertices && triangles);
  struct Case {
    QVector<ZubDrawObject*> picks;
    int id;
    const char* slot;
    QZubLineEdit* edit;
    const char* said;
    const char* text;
  };
  const char* several =
      "  Warning: Fill picked to merge vertices : For now, only one vertex can be picked \n";
  const Case cases[] = {
      {{vertices}, 0, "setMrgVertices2FillPicked", a().mrgVerPicked2Edi, "", " 1"},
      {{vertices}, 6, "setMrgVertices1FillPicked", a().mrgVerPicked1Edi, "", " 7"},
      {{triangles, vertices}, 9, "setMrgVertices1FillPicked", a().mrgVerPicked1Edi, several, " 10"},
      {{vertices, triangles}, 0, "setMrgVertices1FillPicked", a().mrgVerPicked1Edi,
       "  Warning: Fill picked to merge vertices : For now, only one vertex can be picked \n"
       "  Warning: element picked is not a vertex \n",
       " 10"},
      {{}, 0, "setMrgVertices2FillPicked", a().mrgVerPicked2Edi, "", " 1"},
  };
  for (const Case& c : cases) {
    vertices->setidPicked(c.id);
    v->getPickedStack().clear();
    for (ZubDrawObject* o : c.picks) v->getPickedStack().push(o);
    EXPECT_EQ(out([&] { call(*w[0], c.slot); }), c.said) << c.slot << c.id;
    EXPECT_EQ(c.edit->text(), c.text);
  }
  v->getPickedStack().clear();
  // The filled target reads as its number.
  a().mrgVerPicked1Edi->setText("3");
  click(a().mrgVerPickedUpdateBox);
  EXPECT_EQ(vertexCount(scene(0)->getObj()), 9);
}

TEST_F(MeshEditTest, MergeDuplicatesRebuildsTheScene)
{
  ZubLaunchers launchers = {};
  launchers.launchMergeVertices = [](ZubMeshViewer* v, const char* file) {
    zub_MergeVertices(v->getObj(), const_cast<char*>(file), 0.0);
    v->updateSolution(0);
  };
  zubSetLaunchers(launchers);
  zub_object* obj = load(duplicatedSide());
  openPanel();
  click(a().mergeVerticesBox);
  EXPECT_EQ(vertexCount(obj), 4);
  EXPECT_EQ(rowsOf(obj, EntTyp::Triangle), (Rows{{1, 2, 3, 1}, {2, 4, 3, 2}}));
  EXPECT_EQ(drawnVertices(scene(0)), 4) << "the vertex object is built again";
  EXPECT_EQ(vertexCount(scene(1)->getObj()), 6);
}

// Invalid elements go with their reference's draw object; without any, the scene is built
// again all the same.
TEST_F(MeshEditTest, RemoveInvalidElementsRebuildsTheScene)
{
  zub_object* obj = load(gridMesh());
  openPanel();
  EXPECT_EQ(click(a().modifRemoveInvalidBox), "  No element removed \n");
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
  int n = 0, k = 0;
  ZubInt_Status status = {};
  int* idx = (int*)zub_GetIndicesArray(obj, EntTyp::Triangle, &n, &k, &status);
  idx[3 * 3 + 1] = idx[3 * 3];  // triangle 3 names vertex 2 twice
  idx[3 * 8 + 2] = 11;          // triangle 8 names a vertex the mesh does not have
  const std::string said = click(a().modifRemoveInvalidBox);
  EXPECT_NE(said.find("] is invalid and removed\n"), std::string::npos) << said;
  EXPECT_EQ(rowsOf(obj, EntTyp::Triangle).size(), 6u);
  EXPECT_EQ(drawnPerRef(scene(0), kDrawTriangle), (std::map<int, int>{{1, 2}, {2, 1}, {3, 2}, {4, 1}}));
}
