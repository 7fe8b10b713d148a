// The Mesh Modifications panel ("[%d] Mesh Modifications"): removal of invalid elements,
// merging of duplicate vertices and of one vertex into another, references by connected
// components, reference changes by element numbers and by patch references, and warping of
// the coordinates by a vector field (enabled only while a field is loaded). The element and
// patch groups share three object names; their members tell them apart.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;

// The two reference-change groups, alike but for their members and texts.
struct RefGroup {
  const char* title;
  // The pointers to members let one loop create the controls of both groups and a second loop
  // place them, with c holding the actual widgets.
  QZubComboBox* C::*type;
  QZubPushButton* C::*fill;
  const char* fillName;
  const char* fillText;
  // Differs per group because the texts do: 150 for "Fill with picked", 200 for the longer "Fill
  // references with picked".
  int fillWidth;
  QZubLineEdit* C::*out;
  QZubLineEdit* C::*num;
  QLabel* C::*outLabel;
  QLabel* C::*numLabel;
  // The caption of the num field is the one label text that varies; the caption of the out field
  // is "New reference" in both groups.
  const char* numText;
  QZubPushButton* C::*analyse;
  const char* analyseName;
  QZubPushButton* C::*update;
  const char* updateName;
};
// modifMeshWidget walks this table twice, first to create and then to place, so a further row gets
// its controls and its section without other changes there.
const RefGroup kRefGroups[] = {
    {"By Element References Modifications", &C::chgEltRefTypBox, &C::chgEltRefFillBox,
     "chgEltRefFillBox:%1", "Fill with picked", 150, &C::chgEltRefOut, &C::chgEltRefNum,
     &C::chgEltRefOutLabel, &C::chgEltRefNumLabel, "Num Elements", &C::chgEltRefAnalyseBox,
     "chgEltRefAnalyseBox:%1", &C::chgEltRefUpdateBox, "chgEltRefUpdateBox:%1"},
    {"By Patch References Modifications", &C::chgIdsRefTypBox, &C::chgIdsRefFillBox,
     "chgIdsRefFillBox:%1", "Fill references with picked", 200, &C::chgIdsRefOut,
     &C::chgIdsRefNum, &C::chgIdsRefOutLabel, &C::chgIdsRefNumLabel, "List references",
     &C::chgIdsRefAnalyseBox, "chgIdsRefAnalyseBox:%1", &C::chgIdsRefUpdateBox,
     "chgIdsRefUpdateBox:%1"},
};

// A grid cell: widget, row, column, alignment.
struct Cell {
  QWidget* widget;
  int row, column;
  Qt::Alignment alignment;
};

// The layout returned has no parent until addLayout() takes it over, and the widgets get theirs
// when the enclosing layout is installed on a widget.
QGridLayout* grid(std::initializer_list<Cell> cells)
{
  auto* g = new QGridLayout;
  for (const Cell& cell : cells) g->addWidget(cell.widget, cell.row, cell.column, cell.alignment);
  return g;
}
}  // namespace

// Creates the controls first, then sets the enabled state of the warp group, and at the end lays
// out the sections from the pointers held in c.
void ZubPanelBuilder::modifMeshWidget(QWidget* panel)
{
  button(&C::modifRemoveInvalidBox, "modifRemoveInvalidBox:%1", "Remove invalid elements", 250, 40);
  button(&C::mergeVerticesBox, "mergeVerticesBox:%1", "Merge Duplicate Vertices", 200, 40);
  button(&C::chgRefConnectedBox, "chgRefConnectedBox:%1", "Group ref by connected components",
         250, 40);
  label(&C::mrgVerPicked1Label, "Merge Vertex", true);
  label(&C::mrgVerPicked2Label, "Into Vertex", true);
  // No starting text is passed for the two vertex fields, whereas the warp scale below starts at
  // "1".
  edit(&C::mrgVerPicked1Edi, "mrgVerPicked1Edi%1", nullptr, 125, 20);
  edit(&C::mrgVerPicked2Edi, "mrgVerPicked2Edi%1", nullptr, 125, 20);
  button(&C::mrgVerPicked1FillBox, "mrgVerPicked1FillBox:%1", "Fill vertex picked from", 200, 40);
  button(&C::mrgVerPicked2FillBox, "mrgVerPicked2FillBox:%1", "Fill vertex picked to", 200, 40);
  button(&C::mrgVerPickedUpdateBox, "mrgVerPickedUpdateBox:%1", "Update Mesh", 125, 40);
  for (const RefGroup& g : kRefGroups) {
    // Both passes use the same object name, as they do for the two edits below, so a search by
    // that name cannot tell the groups apart; go through g.type, g.out and g.num instead.
    combo(g.type, "Type%1", 150, 20, {{"Type", -1}});
    button(g.fill, g.fillName, g.fillText, g.fillWidth, 40);
    edit(g.out, "chgRefOut_%1", nullptr, 75, kEditHeight);
    edit(g.num, "chgRefNum_%1", nullptr, 200, kEditHeight);
    label(g.outLabel, "New reference", true);
    label(g.numLabel, g.numText, true);
    button(g.analyse, g.analyseName, "Analyse changes", 150, 40);
    button(g.update, g.updateName, "Update Mesh", 150, 40);
  }
  check(&C::warpCrdBox, "cli:warpCrdBox:%1", "Warp coordinates");
  button(&C::warpResetCrdBox, "warpResetCrdBox:%1", "Reset coordinates", 150, 40);
  combo(&C::warpithSolBox, "warpithSolBox:%1", 175, 20, {{"Vector to warp", -1}});
  label(&C::warpScaleLabel, "Scale Factor Warp ");
  edit(&C::warpScaleEdi, "cli:warpScaleEdi:%1", "1");

  // Works on controls held in c, so it has to follow the creation of the warp group.
  c.enableSolModifMeshControls(start.solExist);

  QVBoxLayout* outer = outerLayout(1);
  // Builds one titled section from finished grids, stacks them in the order given and appends the
  // box to outer, so the order of the calls is the order on screen.
  auto addSection = [&](const char* title, std::initializer_list<QGridLayout*> grids,
                        int spacing) {
    QGroupBox* box = section(title);
    auto* v = new QVBoxLayout;
    v->setContentsMargins(0, 0, 0, 0);
    // A negative spacing means that Qt's own default stays in force; of the calls below, just the
    // deformation section passes a real value, 5.
    if (spacing >= 0) v->setSpacing(spacing);
    for (QGridLayout* g : grids) v->addLayout(g, 0);
    closeSection(box, v);
    outer->addWidget(box, 0);
    // Handed back for a caller that still has to align the box; the other calls ignore it.
    return box;
  };
  const Qt::Alignment none = {};
  addSection("Clean Mesh", {grid({{c.modifRemoveInvalidBox, 0, 0, none}})}, -1);
  // Two grids rather than one, so that the wide centred buttons do not stretch the label column of
  // the vertex fields.
  addSection("Merge Modifications",
             {grid({{c.mergeVerticesBox, 0, 0, Qt::AlignCenter},
                    {c.chgRefConnectedBox, 1, 0, Qt::AlignCenter}}),
              grid({{c.mrgVerPicked1Label, 0, 0, none},
                    {c.mrgVerPicked2Label, 1, 0, none},
                    {c.mrgVerPicked1Edi, 0, 1, none},
                    {c.mrgVerPicked2Edi, 1, 1, none},
                    {c.mrgVerPicked1FillBox, 0, 2, none},
                    {c.mrgVerPicked2FillBox, 1, 2, none},
                    {c.mrgVerPickedUpdateBox, 2, 2, none}})},
             -1);
  // Grid row 2 stays empty between the number list in row 1 and the new reference in row 3.
  for (const RefGroup& g : kRefGroups)
    addSection(g.title,
               {grid({{c.*g.type, 0, 0, none},
                      {c.*g.fill, 0, 1, none},
                      {c.*g.numLabel, 1, 0, Qt::AlignRight},
                      {c.*g.num, 1, 1, none},
                      {c.*g.outLabel, 3, 0, Qt::AlignRight},
                      {c.*g.out, 3, 1, none},
                      {c.*g.analyse, 4, 0, none},
                      {c.*g.update, 4, 1, none}})},
               -1);
  QGroupBox* warp = addSection(
      "Mesh Deformations",
      {grid({{c.warpCrdBox, 0, 0, none}, {c.warpithSolBox, 0, 1, none}}),
       grid({{c.warpResetCrdBox, 0, 0, none},
             {c.warpScaleLabel, 0, 1, Qt::AlignRight},
             {c.warpScaleEdi, 0, 2, none}})},
      5);
  // Possible at this point because addSection() has already put the box into outer; the lookup
  // would fail before that.
  outer->setAlignment(warp, Qt::AlignTop);
  finish(panel, outer);
  setTitle(panel, "[%d] Mesh Modifications");
}
