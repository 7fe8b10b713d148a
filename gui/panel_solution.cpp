// The three panels of the solution fields: Solution Visualization ("[%d] Solution
// Visualization": display and isoline modes, palette, field choice, colormap, isolines,
// cut-off, vector arrows and metrics, enabled only while a field is loaded), Solution
// Modifications ("[%d] Solution Modifications": the two field selectors) and the solution
// filter ("[%d] Solution": extrema, range, counts and print limits of the filtered entities).
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;

// Lines up finished widgets from left to right in list order. The result has no parent, so it must
// go to addLayout(), as the callers here do.
QHBoxLayout* hbox(std::initializer_list<QWidget*> widgets, bool tight)
{
  auto* h = new QHBoxLayout;
  // The tight form sets the gaps itself, while the other form keeps Qt's defaults; the combo rows
  // use the first and the button rows the second.
  if (tight) {
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(5);
  }
  for (QWidget* w : widgets) h->addWidget(w, 0);
  return h;
}
}  // namespace

// Works in three steps: create the controls into c, set their enabled state for the current field,
// then lay them out. The two boxes opened first stay empty until closeSection() is called with
// their layouts.
void ZubPanelBuilder::solWidget(QWidget* panel)
{
  // Created in this order, shown in the other.
  QGroupBox* vectorBox = section("Vector Visualization");
  QGroupBox* solutionBox = section("Solution Visualization");

  // The heading is paired with -1 at position 0, so "SolOn 2: Filled" stands at position 3 but is
  // paired with 2. The IsoOn list below is shifted in the same way.
  combo(&C::SolOnBox, "SolOnBox:%1", 150, 20,
        {{"SolOn", -1}, {"SolOn 0: Off", 0}, {"SolOn 1: Exact", 1}, {"SolOn 2: Filled", 2}});
  combo(&C::IsoOnBox, "IsoOnBox:%1", 150, 20,
        {{"IsoOn", -1}, {"IsoOn 0: Off", 0}, {"IsoOn 1: Colors", 1}, {"IsoOn 2: Black", 2}});
  check(&C::PalOnBox, ":PalOnBox:%1", "PalOn");
  check(&C::UsePalBox, ":UsePalBox:%1", "Save Palette");
  check(&C::CutoffAboveOnBox, ":CutoffAboveOnBox:%1", "CutoffAbove");
  check(&C::CutoffBelowOnBox, ":CutoffBelowOnBox:%1", "CutoffBelow");
  edit(&C::CutoffBelowEdi, "cli:CutoffBelowEdi:%1", "0");
  edit(&C::CutoffAboveEdi, "cli:CutoffAboveEdi:%1", "0");
  button(&C::updCutOffBox, "updCutOffBox:%1", "Update CutOff");
  // Made, kept and wired, never placed: a parentless button that is never shown.
  button(&C::unifVecBox, "unifVecBox:%1", "Set Uniform Arrows");
  // This combo and the next start with their heading alone; no field entries are added in this
  // method.
  combo(&C::ithSolBox, "ithSolBox:%1", 175, 20, {{"ithSol", -1}});
  combo(&C::curSolBox, "curSolBox:%1", 175, 20, {{"curSol", -1}});
  struct Level {
    // Label and edit are pointers to members, so the same row serves to create the pair here and
    // to find it again during layout.
    QLabel* C::*label;
    const char* text;
    QZubLineEdit* C::*edit;
    const char* name;
  };
  // The row index is also the grid column: "Pal Min" goes to column 0 and "Pal Max" to column 4.
  // The placement loop further down counts to 5 by itself, so its bound must change together with
  // this table.
  static const Level levels[] = {
      {&C::pal1Label, "Pal Min", &C::pal1Edi, "cli:pal1Edi:%1"},
      {&C::pal2Label, "Pal 2", &C::pal2Edi, "cli:pal2Edi:%1"},
      {&C::pal3Label, "Pal 3", &C::pal3Edi, "cli:pal3Edi:%1"},
      {&C::pal4Label, "Pal 4", &C::pal4Edi, "cli:pal4Edi:%1"},
      {&C::pal5Label, "Pal Max", &C::pal5Edi, "cli:pal5Edi:%1"},
  };
  for (const Level& l : levels) {
    label(l.label, l.text);
    edit(l.edit, l.name, "0");
  }
  label(&C::IsoSizLabel, "IsoSiz");
  c.IsoSizBox = new QZubDoubleSpinBox(name(":IsoSizBox:%1"));
  // Also caps what can be typed: without it Qt's double spin box would accept values up to 99.99.
  c.IsoSizBox->setRange(0.0, 2.0);
  c.IsoSizBox->setSingleStep(0.05);
  c.IsoSizBox->setFont(font);
  label(&C::nbrIsoLabel, "Subisolines");
  c.nbrIsoBox = new QZubSpinBox(name(":nbrIsoBox:%1"));
  // At least one: the spin box starts at 0 by default, and setting this range lifts the value to
  // 1.
  c.nbrIsoBox->setRange(1, 50);
  c.nbrIsoBox->setSingleStep(1);
  c.nbrIsoBox->setFont(font);
  // Fifteen maps numbered 0 to 14 after the heading, so "viridis" stands at position 7 but is
  // paired with 6. stateWidget repeats the same names and numbers, and a change to one list has to
  // be made in the other.
  combo(&C::colormapBox, "colormapBox:%1", 175, 20,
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
  button(&C::updPalBox, "updPalBox:%1", "Update Palette");
  button(&C::intPalBox, "intPalBox:%1", "Interpolate Pal from Min/Max");
  button(&C::resetPalBox, "resetPalBox:%1", "Reset Palette");
  button(&C::logPalBox, "logPalBox:%1", "Set Log Palette");
  // check() returns the new box, which lets the size be fixed in the same statement.
  check(&C::disVecArrows, "cli:disVecArrows:%1", "Vector Arrows")->setFixedSize(120, 20);
  check(&C::colorVecArrows, "cli:colorVecArrows:%1", "Color Arrows")->setFixedSize(120, 20);
  combo(&C::modeVecArrowsBox, "modeVecArrowsBox:%1", 175, 20,
        {{"Vector Arrows", -1},
         {"0: All Unit", 0},
         {"1: Scaled by norm", 1},
         {"2: Element size", 2}});
  combo(&C::compVecBox, "compVecBox:%1", 175, 20, {{"Vector Component", -1}});
  c.VecArrowsSlider = new QSlider(Qt::Horizontal);
  c.VecArrowsSlider->setFixedSize(250, 30);
  // Set before the value, since a QSlider starts with 0 to 99 and would cut a length of 100 to 99.
  c.VecArrowsSlider->setRange(1, 100);
  c.VecArrowsSlider->setValue(start.vecArrows);
  check(&C::MetOnBox, "mesh:MetOnBox:%1", "Display all metrics");
  check(&C::ellipsMetBox, "cli:ellipsMetBox:%1", "Ellipsoids metrics as preference");
  check(&C::HideSolSurfOnBox, ":HideSolSurfOnBox:%1", "Hide solutions on surfaces");
  check(&C::HideSolVolOnBox, ":HideSolVolOnBox:%1", "Hide solutions on volumes");

  // Placed after the last control is created, because it works on the members of c. The metric
  // boxes already exist by now, although their section is built further down.
  c.enableSolutionControls(start.solExist);

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(5);
  v->addLayout(hbox({c.SolOnBox, c.IsoOnBox, c.PalOnBox, c.UsePalBox}, true), 0);
  v->addLayout(hbox({c.curSolBox, c.ithSolBox}, true), 0);
  // Labels in row 0 and edits in row 1 share columns, which keeps each caption centred above its
  // value.
  auto* pal = new QGridLayout;
  for (int k = 0; k < 5; k++) {
    pal->addWidget(c.*levels[k].label, 0, k, Qt::AlignHCenter);
    pal->addWidget(c.*levels[k].edit, 1, k);
  }
  v->addLayout(pal, 0);
  v->addLayout(hbox({c.updPalBox, c.resetPalBox}, false), 0);
  v->addLayout(hbox({c.intPalBox, c.logPalBox}, false), 0);
  auto* iso = new QGridLayout;
  iso->addWidget(c.colormapBox, 0, 0);
  iso->addWidget(c.IsoSizLabel, 0, 1, Qt::AlignRight);
  iso->addWidget(c.IsoSizBox, 0, 2, Qt::AlignLeft);
  iso->addWidget(c.nbrIsoLabel, 0, 3, Qt::AlignRight);
  iso->addWidget(c.nbrIsoBox, 0, 4, Qt::AlignLeft);
  v->addLayout(iso, 0);
  // Each switch is followed by its own limit, below before above, and one button at the end serves
  // the row.
  v->addLayout(hbox({c.CutoffBelowOnBox, c.CutoffBelowEdi, c.CutoffAboveOnBox, c.CutoffAboveEdi,
                     c.updCutOffBox},
                    false),
               0);
  v->addLayout(hbox({c.HideSolSurfOnBox, c.HideSolVolOnBox}, false), 0);
  closeSection(solutionBox, v);

  auto* vec = new QGridLayout;
  vec->addWidget(c.disVecArrows, 0, 0, Qt::AlignLeft);
  vec->addWidget(c.modeVecArrowsBox, 0, 1, Qt::AlignLeft);
  vec->addWidget(c.colorVecArrows, 1, 0, Qt::AlignLeft);
  vec->addWidget(c.VecArrowsSlider, 2, 0, Qt::AlignLeft);
  vec->addWidget(c.compVecBox, 3, 0);
  closeSection(vectorBox, vec);

  QVBoxLayout* outer = outerLayout(20);
  // This order of adding decides what is seen: the solution box comes out on top although the
  // vector box was made first.
  outer->addWidget(solutionBox, 0);
  outer->addWidget(vectorBox, 0);
  outer->setAlignment(vectorBox, Qt::AlignTop);

  // The last section is opened only now, but it merely places boxes that were created above.
  QGroupBox* metricsBox = section("Metrics Visualization");
  auto* met = new QGridLayout;
  met->addWidget(c.MetOnBox, 0, 0);
  met->addWidget(c.ellipsMetBox, 0, 1);
  closeSection(metricsBox, met);
  outer->addWidget(metricsBox, 0);

  finish(panel, outer);
  setTitle(panel, "[%d] Solution Visualization");
}

void ZubPanelBuilder::modifSolWidget(QWidget* panel)
{
  combo(&C::ithSolModifSolBox, "ithSolModifSolBox:%1", 175, 20, {{"ithSol", -1}});
  combo(&C::curSolModifSolBox, "curSolModifSolBox:%1", 175, 20, {{"curSol", -1}});
  QVBoxLayout* outer = outerLayout(1);
  // Needs both selectors in c, so it cannot move above the two combo() calls.
  c.enableSolModifSolControls(start.solExist);
  QGroupBox* box = section("Values Modifications");
  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  // curSol goes on the left although it was created second.
  v->addLayout(hbox({c.curSolModifSolBox, c.ithSolModifSolBox}, true), 0);
  closeSection(box, v);
  outer->addWidget(box, 0);
  outer->setAlignment(box, Qt::AlignTop);
  finish(panel, outer);
  setTitle(panel, "[%d] Solution Modifications");
}

// Unlike the other two panels, this one makes no call that depends on start.solExist; the edits
// are disabled one by one as they are created.
void ZubPanelBuilder::solFilWidget(QWidget* panel)
{
  QGroupBox* box = section("Solution");
  button(&C::solMinMaxBox, "solMinMaxBox:%1", "Compute Extrema Solution", 200, 40);
  // Starts disabled showing "0", like the maximum below, and nothing in this method enables either
  // of them.
  edit(&C::solMin, "solMin:%1", "0", 85, 20)->setEnabled(false);
  edit(&C::solMax, "solMax:%1", "0", 85, 20)->setEnabled(false);
  button(&C::solFilBox, "solFilBox:%1", "Filter Solution", 150, 40);
  button(&C::solShowBox, "solShowBox:%1", "Show Elements Solution", 200, 40);
  // The two print limits start at "10" and are disabled too, whereas the buttons are left as
  // button() made them.
  edit(&C::soln, "soln:%1", "10")->setEnabled(false);
  edit(&C::solnver, "solnver:%1", "10")->setEnabled(false);
  check(&C::VerSolFilOnBox, "VerSolFilOnBox:%1", "Display vertices filtered");
  button(&C::genFilSolMeshBox, "genFilSolMeshBox:%1", "Write Mesh (filtered elements)");
  label(&C::solRangeLabel, "Select Range [Min - Max] to filter solution:");
  // Both result labels start with this same text, one for elements and one for vertices.
  label(&C::solFilEltLabel, "Solution has not been computed yet");
  label(&C::solFilVerLabel, "Solution has not been computed yet");
  label(&C::solnLabel, "Number of elements to print the solution:");
  label(&C::solnverLabel, "Number of vertices to print the solution:");

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  g->addWidget(c.solMinMaxBox, 0, 0);
  v->addLayout(g, 0);
  // One inner list per line of the panel, from top to bottom. The lists copy the pointers out of
  // c, so the table has to stay below the creation calls; a single entry gives a row with one
  // widget.
  const std::initializer_list<QWidget*> rows[] = {
      {c.solRangeLabel}, {c.solMin, c.solMax},        {c.solShowBox, c.solFilBox},
      {c.solFilEltLabel}, {c.solnLabel, c.soln},      {c.solFilVerLabel},
      {c.solnverLabel, c.solnver}, {c.VerSolFilOnBox}, {c.genFilSolMeshBox},
  };
  for (const auto& r : rows) v->addLayout(hbox(r, false), 0);
  closeSection(box, v);
  // Stands where the other two panels call outerLayout(), addWidget(), setAlignment() and finish()
  // one after the other.
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Solution");
}
