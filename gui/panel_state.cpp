// The State Manager panel ("[%d] Options State Manager"): one control per option that a state
// file records, in four collapsible sections (clip plane, mesh, solution, other), and the two
// buttons that load and write state files. The Solution section is enabled only while a field
// is loaded.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"
#include "gui/tool_box.h"

namespace {
// A negative argument leaves that setting at Qt's default: row(0, 10) gives no margins and gaps of
// 10, while row(-1, -1) changes nothing.
QHBoxLayout* row(int margins, int spacing)
{
  auto* h = new QHBoxLayout;
  if (margins >= 0) h->setContentsMargins(margins, margins, margins, margins);
  if (spacing >= 0) h->setSpacing(spacing);
  return h;
}

// The common frame of the four sections: no margins and gaps of 5 between the rows stacked in it.
// The layout belongs to nobody until setLayout() gives it to a group box.
QVBoxLayout* column()
{
  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(5);
  return v;
}
}  // namespace

// Creates the controls of the four sections first, then builds one layout per section from the
// members of c, and finally hands the boxes to a ZubTool whose inner layout becomes that of the
// panel.
void ZubPanelBuilder::stateWidget(QWidget* panel)
{
  using C = ZubPanelControls;
  // Plain boxes without a title, because the heading of each section is passed to AddWidgetTool()
  // at the end.
  QGroupBox* clipBox = new QGroupBox;
  QGroupBox* meshBox = new QGroupBox;
  QGroupBox* solBox = new QGroupBox;
  QGroupBox* otherBox = new QGroupBox;

  // Clip Planes.
  static const char* const abcd[] = {"a", "b", "c", "d"};
  // This array, planeEdits, planeNames and abcd run in parallel: index 2 means "c" in each of
  // them. An entry inserted in one must be inserted at the same place in the others.
  QLabel* C::*const planeLabels[] = {&C::aStateLabel, &C::bStateLabel, &C::cStateLabel,
                                     &C::dStateLabel};
  QZubLineEdit* C::*const planeEdits[] = {&C::aStateEdi, &C::bStateEdi, &C::cStateEdi,
                                          &C::dStateEdi};
  static const char* const planeNames[] = {"cli:aStateEdi:%1", "cli:bStateEdi:%1",
                                           "cli:cStateEdi:%1", "cli:dStateEdi:%1"};
  // Two loops on purpose of order: the four labels are created before the first edit. The layout
  // block below pairs them up again by index.
  for (int k = 0; k < 4; k++) label(planeLabels[k], abcd[k]);
  for (int k = 0; k < 4; k++) edit(planeEdits[k], planeNames[k], "0");
  button(&C::updClipStateBox, "updClipStateBox:%1", "Update Cut");
  check(&C::UseCutPlaneBox, "state:UseCutPlaneBox:%1", "UseCutPlane");
  check(&C::ShowCutBox, "state:ShowCutBox:%1", "ShowCut");
  check(&C::CappingStateBox, "state:CappingStateBox:%1", "Capping");

  // Mesh.
  check(&C::LineOnStateBox, "state:LineOnStateBox:%1", "LineOn");
  c.TessLevelStateLabel = new QLabel(tr("TessLevel"));
  c.TessLevelStateLabel->setFont(font);
  c.TessLevelStateLabel->setFixedHeight(20);
  c.TessLevelStateBox = new QZubSpinBox(name("state:TessLevelStateBox:%1"));
  c.TessLevelStateBox->setFont(font);
  // Same limits as TessLevelBox in the Mesh Visualization panel, so a level that one accepts fits
  // the other. The default maximum of a Qt spin box, 99, would be too low.
  c.TessLevelStateBox->setRange(1, 125);
  check(&C::TessOnStateBox, "state:TessOnStateBox:%1", "TessOn");
  check(&C::EdgeOnStateBox, "state:EdgeOnStateBox:%1", "EdgeOn");
  // The texts differ from those of RenModBox in the Mesh Visualization panel, but the numbers mean
  // the same modes: 0 off, 1 back, 2 ref, 3 grey.
  combo(&C::RenModStateBox, "RenModStateBox:%1", 175, 30,
        {{"RenMod", -1},
         {"0: off color", 0},
         {"1: back color", 1},
         {"2: ref color", 2},
         {"3: grey color", 3}});
  // Starts at 1 after the heading, as in EdgRenModBox: there is no entry paired with 0.
  combo(&C::RenEdgModStateBox, "RenEdgModStateBox:%1", 175, 30,
        {{"Edge Rendering mode", -1}, {"Edge: back", 1}, {"Edge: ref", 2}, {"Edge: grey", 3}});

  // Solution.
  combo(&C::SolOnStateBox, "SolOnStateBox:%1", 150, 20,
        {{"SolOn", -1}, {"SolOn 0: Off", 0}, {"SolOn 1: Exact", 1}, {"SolOn 2: Filled", 2}});
  combo(&C::IsoOnStateBox, "IsoOnStateBox:%1", 150, 20,
        {{"IsoOn", -1}, {"IsoOn 0: Off", 0}, {"IsoOn 1: Colors", 1}, {"IsoOn 2: Black", 2}});
  check(&C::PalOnStateBox, "state:PalOnStateBox:%1", "PalOn");
  check(&C::UsePalStateBox, "state:UsePalStateBox:%1", "UsePalette");
  // The two field selectors get just their headings here, paired with -1.
  combo(&C::curSolStateBox, "curSolStateBox:%1", 175, 20, {{"curSol", -1}});
  combo(&C::ithSolStateBox, "ithSolStateBox:%1", 175, 20, {{"ithSol", -1}});
  // Parallel to the three arrays that follow: index 0 is "Pal Min" and index 4 is "Pal Max". The
  // loops over them count to 5.
  static const char* const palTexts[] = {"Pal Min", "Pal 2", "Pal 3", "Pal 4", "Pal Max"};
  QLabel* C::*const palLabels[] = {&C::pal1StateLabel, &C::pal2StateLabel, &C::pal3StateLabel,
                                   &C::pal4StateLabel, &C::pal5StateLabel};
  QZubLineEdit* C::*const palEdits[] = {&C::pal1StateEdi, &C::pal2StateEdi, &C::pal3StateEdi,
                                        &C::pal4StateEdi, &C::pal5StateEdi};
  static const char* const palNames[] = {"cli:pal1StateEdi:%1", "cli:pal2StateEdi:%1",
                                         "cli:pal3StateEdi:%1", "cli:pal4StateEdi:%1",
                                         "cli:pal5StateEdi:%1"};
  for (int k = 0; k < 5; k++) label(palLabels[k], palTexts[k]);
  for (int k = 0; k < 5; k++) edit(palEdits[k], palNames[k], "0");
  button(&C::updPalStateBox, "updPalStateBox:%1", "Update Palette");
  button(&C::resetPalStateBox, "resetPalStateBox:%1", "Reset Palette");
  button(&C::intPalStateBox, "intPalStateBox:%1", "Interpolate Pal from Min/Max");
  button(&C::logPalStateBox, "logPalStateBox:%1", "Set Log Palette");
  // Repeats the list of colormapBox in solWidget entry by entry. The numbers trail the positions
  // by one because of the heading: "jet" stands at position 8 but is paired with 7.
  combo(&C::colormapStateBox, "colormapStateBox:%1", 175, 20,
        {{"ColorMap", -1},
         {"rainbow", 0},
         {"grayscale", 1},
         {"coolwarm", 2},
         {"magma", 3},
         {"inferno", 4},
         {"plasma", 5},
         {"viridis", 6},
         {"jet", 7},
         {"cubehelixblue", 8},
         {"cubehelixbluerev", 9},
         {"rainbowdesaturated", 10},
         {"cfmap_tecplot", 11},
         {"nato1", 12},
         {"nato2", 13},
         {"murelwhite", 14}});
  combo(&C::compVecStateBox, "compVecStateBox:%1", 175, 20, {{"Vector Component", -1}});
  label(&C::IsoSizStateLabel, "IsoSiz");
  c.IsoSizStateBox = new QZubDoubleSpinBox(name("state:IsoSizStateBox:%1"));
  c.IsoSizStateBox->setFont(font);
  // The same bounds as IsoSizBox in the Solution Visualization panel; the integers are converted
  // to double.
  c.IsoSizStateBox->setRange(0, 2);
  c.IsoSizStateBox->setSingleStep(0.05);
  check(&C::CutoffBelowOnStateBox, "state:CutoffBelowOnStateBox:%1", "CutoffBelow");
  edit(&C::CutoffBelowStateEdi, "cli:CutoffBelowStateEdi:%1", "0");
  check(&C::CutoffAboveOnStateBox, "state:CutoffAboveOnStateBox:%1", "CutoffAbove");
  edit(&C::CutoffAboveStateEdi, "cli:CutoffAboveStateEdi:%1", "0");
  button(&C::updCutOffStateBox, "updCutOffStateBox:%1", "Update CutOff");
  check(&C::HideSolSurfOnStateBox, ":HideSolSurfOnStateBox:%1", "Hide solutions on surfaces");
  check(&C::HideSolVolOnStateBox, ":HideSolVolOnStateBox:%1", "Hide solutions on volumes");

  // Other.
  check(&C::TextOnBox, "state:TextOnBox:%1", "TextOn");
  check(&C::LineSurfOnStateBox, "state:LineSurfOnStateBox:%1", "LineSurfOn");
  check(&C::HideSurfOnStateBox, "state:HideSurfOnStateBox:%1", "HideSurfOn");
  check(&C::TransOnStateBox, "state:TransOnStateBox:%1", "TransOn");
  combo(&C::ShaModStateBox, "ShaModStateBox:%1", 175, 30,
        {{"ShaMod", -1},
         {"0: Usual Shading", 0},
         {"1: Phong Shading", 1},
         {"2: Toon Shading", 2},
         {"3: No Shading", 3}});
  // Carries the caption of the line size, which the Mesh Visualization panel calls "Size lines".
  label(&C::WireSizStateLabel, "WireSiz", true);
  c.WireSizStateBox = new QZubDoubleSpinBox(name("state:WireSizStateBox:%1"));
  c.WireSizStateBox->setFont(font);
  c.WireSizStateBox->setRange(0, 2);
  c.WireSizStateBox->setSingleStep(0.025);
  // The two file buttons are created with the "Other" controls and end up in the bottom row of
  // that section.
  button(&C::loadFileStateBox, "loadFileStateBox:%1", "Load State File");
  button(&C::genFileStateBox, "genFileStateBox:%1", "Generate State File");

  // Layout of the Clip Planes section.
  {
    QVBoxLayout* v = column();
    auto* grid = new QGridLayout;
    // Column k holds the label in row 0 and its edit in row 1, so the captions a to d sit above
    // the coefficients of the plane equation.
    for (int k = 0; k < 4; k++) {
      grid->addWidget(c.*planeLabels[k], 0, k, Qt::AlignHCenter);
      grid->addWidget(c.*planeEdits[k], 1, k);
    }
    // Column 4 is the first one free after the four edits; row 1 puts the button level with them
    // and leaves the cell above it empty.
    grid->addWidget(c.updClipStateBox, 1, 4);
    v->addLayout(grid, 0);
    QHBoxLayout* h = row(0, 10);
    h->addWidget(c.UseCutPlaneBox);
    h->addWidget(c.ShowCutBox);
    h->addWidget(c.CappingStateBox);
    v->addLayout(h, 0);
    // Gives the layout to the box and makes the box the parent of the widgets in it, including
    // those in nested layouts.
    clipBox->setLayout(v);
    clipBox->setFont(font);
  }
  // Mesh.
  {
    QVBoxLayout* v = column();
    auto* g1 = new QGridLayout;
    g1->setContentsMargins(0, 0, 0, 0);
    g1->addWidget(c.LineOnStateBox, 0, 0);
    g1->addWidget(c.TessLevelStateLabel, 0, 1, Qt::AlignRight);
    g1->addWidget(c.TessLevelStateBox, 0, 2, Qt::AlignLeft);
    g1->addWidget(c.TessOnStateBox, 0, 3);
    // Column 4 is skipped, so nothing stands between TessOn in column 3 and this box.
    g1->addWidget(c.EdgeOnStateBox, 0, 5);
    v->addLayout(g1, 0);
    // A second grid, so that the wide combos do not widen the columns of the switches above.
    auto* g2 = new QGridLayout;
    g2->addWidget(c.RenModStateBox, 0, 0);
    g2->addWidget(c.RenEdgModStateBox, 0, 1);
    v->addLayout(g2, 0);
    meshBox->setLayout(v);
    meshBox->setFont(font);
  }
  // Solution.
  {
    QVBoxLayout* v = column();
    QHBoxLayout* h1 = row(0, 5);
    // The list type is spelled out because the braces mix combo and check box pointers, from which
    // the loop could not deduce one common type.
    for (QWidget* w : std::initializer_list<QWidget*>{c.SolOnStateBox, c.IsoOnStateBox,
                                                      c.PalOnStateBox, c.UsePalStateBox})
      h1->addWidget(w);
    v->addLayout(h1, 0);
    QHBoxLayout* h2 = row(0, 5);
    h2->addWidget(c.curSolStateBox);
    h2->addWidget(c.ithSolStateBox);
    v->addLayout(h2, 0);
    auto* pal = new QGridLayout;
    // The same index picks label and edit, so each palette value stands under its caption.
    for (int k = 0; k < 5; k++) {
      pal->addWidget(c.*palLabels[k], 0, k, Qt::AlignHCenter);
      pal->addWidget(c.*palEdits[k], 1, k);
    }
    v->addLayout(pal, 0);
    // Here and in the rows below, the defaults of Qt are kept, while the combo rows above use no
    // margins and a gap of 5.
    QHBoxLayout* h4 = row(-1, -1);
    h4->addWidget(c.updPalStateBox);
    h4->addWidget(c.resetPalStateBox);
    v->addLayout(h4, 0);
    QHBoxLayout* h5 = row(-1, -1);
    h5->addWidget(c.intPalStateBox);
    h5->addWidget(c.logPalStateBox);
    v->addLayout(h5, 0);
    // The label leans right and the spin box left to stay together; the two combos have no
    // alignment and fill their cells.
    auto* g6 = new QGridLayout;
    g6->addWidget(c.colormapStateBox, 0, 0);
    g6->addWidget(c.compVecStateBox, 0, 1);
    g6->addWidget(c.IsoSizStateLabel, 0, 2, Qt::AlignRight);
    g6->addWidget(c.IsoSizStateBox, 0, 3, Qt::AlignLeft);
    v->addLayout(g6, 0);
    QHBoxLayout* h7 = row(-1, -1);
    // List order is screen order: switch and limit for below, switch and limit for above, then the
    // button.
    for (QWidget* w : std::initializer_list<QWidget*>{c.CutoffBelowOnStateBox,
                                                      c.CutoffBelowStateEdi,
                                                      c.CutoffAboveOnStateBox,
                                                      c.CutoffAboveStateEdi, c.updCutOffStateBox})
      h7->addWidget(w);
    v->addLayout(h7, 0);
    QHBoxLayout* h8 = row(-1, -1);
    h8->addWidget(c.HideSolSurfOnStateBox);
    h8->addWidget(c.HideSolVolOnStateBox);
    v->addLayout(h8, 0);
    solBox->setLayout(v);
    solBox->setFont(font);
  }
  // Other.
  {
    QVBoxLayout* v = column();
    auto* g1 = new QGridLayout;
    // Advances once per box, which puts the four switches in columns 0 to 3 of a single row.
    int col = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{c.TextOnBox, c.LineSurfOnStateBox,
                                                      c.HideSurfOnStateBox, c.TransOnStateBox})
      g1->addWidget(w, 0, col++, Qt::AlignLeft);
    v->addLayout(g1, 0);
    auto* g2 = new QGridLayout;
    g2->addWidget(c.ShaModStateBox, 0, 0);
    g2->addWidget(c.WireSizStateLabel, 0, 1, Qt::AlignRight);
    g2->addWidget(c.WireSizStateBox, 0, 2, Qt::AlignLeft);
    v->addLayout(g2, 0);
    QHBoxLayout* h = row(0, 10);
    h->addWidget(c.loadFileStateBox);
    h->addWidget(c.genFileStateBox);
    v->addLayout(h, 0);
    otherBox->setLayout(v);
    otherBox->setFont(font);
  }

  // Needs the solution controls in c, so it must stay below their creation; the layout blocks in
  // between do not matter to it.
  c.enableStateSolutionControls(start.solExist);

  auto* tool = new ZubTool;
  // The boxes are added in the order in which the sections are meant to appear, each with the
  // title that its group box lacks.
  tool->AddWidgetTool(clipBox, "Clip Planes (Equation ax + by + cz + d = 0)", true);
  tool->AddWidgetTool(meshBox, "Mesh", true);
  tool->AddWidgetTool(solBox, "Solution", true);
  tool->AddWidgetTool(otherBox, "Other", true);
  setTitle(panel, "[%d] Options State Manager");
  // Must come before the delete, since innerLayout is read from the tool object. The panel must
  // not have a layout yet, because QWidget::setLayout() does not replace an existing one.
  panel->setLayout(tool->innerLayout);
  // The helper layout only carried the sections' inner layout, which the panel now owns.
  delete tool;
}
