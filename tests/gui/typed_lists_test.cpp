// Lists and integers typed into the Mesh Modifications panel as a user types them (keys into
// the edits, mouse clicks on the buttons), on the small mesh of three triangles (references 7,
// 8, 7) and five vertices. The lists are read by the grammar -ref reads on the command line
// (tests/app/numeric_options_test.cpp): an empty place between commas refuses the list in both
// places, a word is named, a number the mesh does not hold is named and left out, never taken
// for another; a new reference or a target vertex that is no integer is refused, never read as
// 0. Each refusal is said on the console and in the terminal panel.
#include <QComboBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "gui_fixture.h"
#include "meshlib/meshlib.h"
#include "viewer/zubmeshviewer.h"

using C = ZubPanelControls;

class TypedLists : public ZubMainWindowTest {
 protected:
  // A shown window with the Mesh Modifications panel opened from the Tools menu.
  void SetUp() override
  {
    ZubMainWindowTest::SetUp();
    mesh = folder.write("m.mesh", smallMeshText());
    w = makeWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w->getWindow()));
    reload();
    bool opened = false;
    captureStdout([&] { opened = chooseMenuItem(menuBar(*w), "&Tools", "&Mesh Modifications"); });
    ASSERT_TRUE(opened);
  }
  void TearDown() override
  {
    w.reset();
    ZubMainWindowTest::TearDown();
  }
  // The mesh as written, before the next case.
  void reload()
  {
    captureStdout([&] { w->openMeshFile(mesh); });
  }
  C& c() { return controls(*w); }
  zub_object* obj() { return w->getWindow()->getObj(); }
  std::vector<int> triangleRefs()
  {
    std::vector<int> refs;
    for (int t = 1; t <= obj()->nbrTri; t++) refs.push_back(obj()->triRef[t]);
    return refs;
  }
  std::string terminal() { return w->getWindow()->getTerm()->toPlainText().toStdString(); }
  // Chooses a kind of a Type combo as a user does: a click opens it, the arrow keys walk to the
  // item, Return takes it.
  void chooseKind(QComboBox* box, const QString& text)
  {
    captureStdout([&] {
      QTest::mouseClick(box, Qt::LeftButton);
      for (int i = 0; i < box->count() && box->currentText() != text; i++) QTest::keyClick(box, Qt::Key_Down);
      QTest::keyClick(box, Qt::Key_Return);
    });
    ASSERT_EQ(box->currentText(), text);
  }
  std::string press(QPushButton* b)
  {
    return captureStdout([&] { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center()); });
  }

  TempFolder folder;
  QString mesh;
  std::unique_ptr<W> w;
};

namespace {

// What a typed list comes to: taken (the numbers it names), refused whole (an empty place, or a
// word in the merge list) or taken with pieces named as left out.
enum class Outcome { Taken, EmptyPlace, Word };

struct ListCase {
  const char* typed;
  Outcome outcome;
  std::vector<int> triangles;  // the triangles the element group changes (Taken, Word)
  const char* leftOut;         // the pieces the element group names (Word, or absent numbers)
  std::vector<int> merged;     // the vertices the merge list merges into vertex 5 (Taken)
  const char* mergeLeftOut = nullptr;  // the merge list's words for leftOut, when they differ
};

const ListCase kListCases[] = {
    {"1,2-10,150", Outcome::Taken, {1, 2, 3}, "150", {1, 2, 3, 4}},
    {" 1", Outcome::Taken, {1}, nullptr, {1}},
    {"3 ,1", Outcome::Taken, {1, 3}, nullptr, {1, 3}},
    {"1, 2", Outcome::Taken, {1, 2}, nullptr, {1, 2}},
    {"+2", Outcome::Taken, {2}, nullptr, {2}},
    {"1:2", Outcome::Taken, {1, 2}, nullptr, {1, 2}},
    {"1,,2", Outcome::EmptyPlace, {}, nullptr, {}},
    {",1", Outcome::EmptyPlace, {}, nullptr, {}},
    {"1,2,", Outcome::EmptyPlace, {}, nullptr, {}},
    {"1, ,2", Outcome::EmptyPlace, {}, nullptr, {}},
    {",", Outcome::EmptyPlace, {}, nullptr, {}},
    {"1,0x10", Outcome::Word, {1}, "0x10", {}},
    {"2 1.5", Outcome::Word, {2}, "1.5", {}},
    // Whole numbers in any notation are the numbers they write; 1e-400, which reads as 0 in
    // double precision, is none.
    {"2.0", Outcome::Taken, {2}, nullptr, {2}},
    {"10e-1", Outcome::Taken, {1}, nullptr, {1}},
    // The element group names a piece as typed, the merge list the number it reads.
    {"1e3", Outcome::Taken, {}, "1e3", {}, "1000"},
    {"1e-400", Outcome::Word, {}, "1e-400", {}},
    {"5-", Outcome::Word, {}, "5-", {}},
    {"1-2-3", Outcome::Word, {}, "1-2-3", {}},
    {"99999999999999999999", Outcome::Word, {}, "99999999999999999999", {}},
};

// Where the empty place of each refused list stands: its comma, counted from 1.
std::string emptyPlaceLine(const std::string& typed)
{
  size_t at = 0;
  bool piece = false;
  for (size_t k = 0; k <= typed.size(); k++) {
    const char ch = k < typed.size() ? typed[k] : ',';
    if (ch == ',') {
      if (!piece) {
        at = k;
        break;
      }
      piece = false;
    } else if (ch != ' ') {
      piece = true;
    }
  }
  return "The list \"" + typed + "\" cannot be read at character " + std::to_string(at + 1) +
         ", an empty place between commas: a list holds integers and ranges such as 1,2-10,150; nothing "
         "is done";
}

}  // namespace

TEST_F(TypedLists, ElementAndMergeListsReadByTheGrammarOfMinusRef)
{
  for (const ListCase& lc : kListCases) {
    SCOPED_TRACE(lc.typed);
    // The element group: the listed triangles get reference 9.
    reload();
    chooseKind(c().chgEltRefTypBox, "Triangle");
    typeInto(c().chgEltRefNum, lc.typed);
    typeInto(c().chgEltRefOut, "9");
    const std::string said = press(c().chgEltRefUpdateBox);
    std::vector<int> refs = {7, 8, 7};
    for (int t : lc.triangles) refs[(size_t)t - 1] = 9;
    EXPECT_EQ(triangleRefs(), refs);
    if (lc.outcome == Outcome::EmptyPlace) {
      const std::string line = emptyPlaceLine(lc.typed);
      EXPECT_NE(said.find("  " + line), std::string::npos) << said;
      EXPECT_NE(terminal().find(line), std::string::npos) << terminal();
    }
    if (lc.leftOut) {
      const std::string line = std::string("Left out, no Triangle of these numbers in the mesh: ") + lc.leftOut;
      EXPECT_NE(said.find(line + "\n"), std::string::npos) << said;
    }

    // The merge list: the listed vertices merge into vertex 5, or nothing when refused.
    reload();
    typeInto(c().mrgVerPicked1Edi, lc.typed);
    typeInto(c().mrgVerPicked2Edi, "5");
    const std::string merged = press(c().mrgVerPickedUpdateBox);
    EXPECT_EQ(obj()->nbrVer, 5 - (int)lc.merged.size()) << merged;
    if (lc.outcome == Outcome::EmptyPlace) {
      EXPECT_NE(merged.find("  " + emptyPlaceLine(lc.typed)), std::string::npos) << merged;
    }
    if (lc.outcome == Outcome::Word) {
      const std::string line = std::string("The list \"") + lc.typed + "\" cannot be read at \"" + lc.leftOut + "\"";
      EXPECT_NE(merged.find(line), std::string::npos) << merged;
      EXPECT_NE(terminal().find(line), std::string::npos) << terminal();
    }
    // A vertex the mesh does not hold is named as left out, never among the merged ones.
    if (lc.outcome == Outcome::Taken && lc.leftOut) {
      const std::string leftOut = lc.mergeLeftOut ? lc.mergeLeftOut : lc.leftOut;
      EXPECT_NE(merged.find("  Left out, no vertex of these numbers in the mesh: " + leftOut), std::string::npos)
          << merged;
      EXPECT_EQ(merged.find(" " + leftOut + " into vertex"), std::string::npos) << merged;
    }
  }
}

namespace {

struct IntegerCase {
  const char* typed;
  bool taken;
  int value;
};

const IntegerCase kIntegerCases[] = {
    {"abc", false, 0},     {"1.5", false, 0}, {"0x10", false, 0}, {"2,4", false, 0},
    {"7 8", false, 0},     {"99999999999", false, 0}, {"2147483648", false, 0},
    {"1e3", true, 1000},   {" 4 ", true, 4},  {"+3", true, 3},    {"-4", true, -4},
    {"2.0", true, 2},      {"2147483647", true, 2147483647},
};

}  // namespace

// The new reference of both reference groups and the target of the merge: a word, a number
// that is not whole and one beyond the int range are refused with the typed text named, the
// mesh left as it was; whole numbers are taken as written.
TEST_F(TypedLists, NewReferenceAndTargetVertexTakeIntegersOnly)
{
  for (const IntegerCase& ic : kIntegerCases) {
    SCOPED_TRACE(ic.typed);
    const std::string text = QString(ic.typed).trimmed().toStdString();
    struct Group {
      QComboBox* type;
      QLineEdit *num, *out;
      QPushButton *analyse, *update;
      const char* list;
    } groups[] = {
        {c().chgEltRefTypBox, c().chgEltRefNum, c().chgEltRefOut, c().chgEltRefAnalyseBox, c().chgEltRefUpdateBox, "1"},
        {c().chgIdsRefTypBox, c().chgIdsRefNum, c().chgIdsRefOut, c().chgIdsRefAnalyseBox, c().chgIdsRefUpdateBox, "7"},
    };
    for (const Group& g : groups) {
      reload();
      chooseKind(g.type, "Triangle");
      typeInto(g.num, g.list);
      typeInto(g.out, ic.typed);
      const std::string analysed = press(g.analyse);
      const std::string said = press(g.update);
      if (ic.taken) {
        EXPECT_NE(analysed.find("to change to ref " + std::to_string(ic.value) + " \n"), std::string::npos) << analysed;
        EXPECT_EQ(triangleRefs()[0], ic.value);
      } else {
        EXPECT_EQ(analysed, "  New reference: " + text + " is not an integer: nothing is analysed\n");
        EXPECT_EQ(said, "  New reference: " + text + " is not an integer: nothing is changed\n");
        EXPECT_NE(terminal().find("New reference: " + text + " is not an integer: nothing is changed"),
                  std::string::npos);
        EXPECT_EQ(triangleRefs(), (std::vector<int>{7, 8, 7}));
      }
    }
    reload();
    typeInto(c().mrgVerPicked1Edi, "1");
    typeInto(c().mrgVerPicked2Edi, ic.typed);
    const std::string merged = press(c().mrgVerPickedUpdateBox);
    if (ic.taken) {
      const std::string v = std::to_string(ic.value);
      const bool held = ic.value >= 2 && ic.value <= 5;
      EXPECT_EQ(merged.rfind(held ? "  Merge vertex 1 into vertex " + v + " \n" : "  Invalid vertex " + v + " to merge into", 0),
                0u)
          << merged;
      EXPECT_EQ(obj()->nbrVer, held ? 4 : 5);
    } else {
      EXPECT_EQ(merged, "  Into Vertex: " + text + " is not an integer: nothing merged\n");
      EXPECT_EQ(obj()->nbrVer, 5);
    }
  }
  // An empty field is refused by name.
  reload();
  typeInto(c().mrgVerPicked1Edi, "1");
  typeInto(c().mrgVerPicked2Edi, "");
  EXPECT_EQ(press(c().mrgVerPickedUpdateBox), "  Into Vertex: an empty field is not an integer: nothing merged\n");
}
