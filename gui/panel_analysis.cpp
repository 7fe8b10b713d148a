// The analysis panels: Quality ("[%d] Quality", tetrahedron quality; only its min/max button
// and result line are shown, the other controls live hidden and are used through their
// members), Jacobian ("[%d] Jacobian", computation, display, range filter and print limit)
// and Specific Parameters ("[%d] Specific Parameters": metric scaling, default colour, four
// display switches and the two exports of the visible elements).
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;

// Puts the widgets in one row from left to right, with no stretch. The layout comes back without a
// parent, so the caller must pass it on: addLayout takes ownership, and the widgets get their
// parent once the whole layout is installed on a section box.
QHBoxLayout* hbox(std::initializer_list<QWidget*> widgets)
{
  auto* h = new QHBoxLayout;
  for (QWidget* w : widgets) h->addWidget(w, 0);
  return h;
}
}  // namespace

// Builds more controls than it places, since code elsewhere reaches the others through their
// members. Every member is therefore set here, even for a control that never enters a layout.
void ZubPanelBuilder::qalWidget(QWidget* panel)
{
  QGroupBox* box = section("Quality (tetrahedra)");
  label(&C::qal1FormulaLabel, "Quality 1: cst * (sum of lengths^2)^(3/2) / volume OR Metric");
  label(&C::qal1MinMaxLabel, "Press button Compute Quality 1");
  label(&C::qal1FilLabel, "Press button Filter Quality 1");
  button(&C::qal1Box, "qal1Box:%1", "Compute and Display Quality", 200, 40);
  button(&C::qal1MinMaxBox, "qal1MinMaxBox:%1", "Compute Quality Min/Max", 200, 40);
  check(&C::displayqal1Box, "cli:displayqal1Box:%1", "Display Quality", false);
  // check() was told to skip the panel font, so size and font are set by hand. The member can be
  // used already because check() stores it before returning.
  c.displayqal1Box->setFixedSize(120, 20);
  c.displayqal1Box->setFont(font);
  // edit() returns the widget it has stored, so the field can be disabled in the same statement.
  // Both bounds start at "0" and locked.
  edit(&C::qal1Min, "cli:qal1Min:%1", "0", 85, 20)->setEnabled(false);
  edit(&C::qal1Max, "cli:qal1Max:%1", "0", 85, 20)->setEnabled(false);
  button(&C::qal1FilBox, "qal1FilBox:%1", "Filter Quality 1", 150, 40);
  button(&C::qal1ShowBox, "qal1ShowBox:%1", "Show Elements Quality 1", 200, 40);
  edit(&C::qal1n, "cli:qal1n:%1", "10")->setEnabled(false);
  label(&C::qal1RangeLabel, "Select Range [Min - Max] to filter quality:");
  label(&C::qal1nLabel, "Number of elements to print the quality:");

  // Only the min/max button and its result line are placed. The other labels, buttons and
  // the check box stay parentless and hidden; the three edits stay hidden children of the
  // main window.
  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  g->addWidget(c.qal1MinMaxBox, 0, 1);
  v->addLayout(g, 0);
  v->addLayout(hbox({c.qal1MinMaxLabel}), 0);
  // The section gets its layout before frame() runs, because frame() fixes the panel's size from
  // its size hint and that hint has to count the contents.
  closeSection(box, v);
  frame(panel, {box}, 1, box);
  // Titles are printf patterns with %d, while object names use Qt's %1. For window index 2 the
  // title is "[2] Quality" and the button is named "qal1Box:2"; mixing up the two forms would
  // leave the index out.
  setTitle(panel, "[%d] Quality");
}

// Follows the same steps as the quality panel, but here each control created is also placed, so
// the layout gives all of them a parent inside the section.
void ZubPanelBuilder::jacWidget(QWidget* panel)
{
  QGroupBox* box = section("Jacobian");
  button(&C::jacMinMaxBox, "jacMinMaxBox:%1", "Compute Minimal Jacobian", 200, 40);
  button(&C::jacFullBox, "jacFullBox:%1", "Compute Exact Jacobian", 200, 40);
  check(&C::displayJacBox, "cli:displayJacBox:%1", "Display Jacobian", false);
  c.displayJacBox->setFixedSize(120, 20);
  c.displayJacBox->setFont(font);
  edit(&C::jac1Min, "cli:jac1Min:%1", "0", 85, 20)->setEnabled(false);
  edit(&C::jac1Max, "cli:jac1Max:%1", "0", 85, 20)->setEnabled(false);
  button(&C::jacFilBox, "jacFilBox:%1", "Filter Jacobian", 150, 40);
  button(&C::jacShowBox, "jacShowBox:%1", "Show Elements Jacobian", 200, 40);
  edit(&C::jacn, "cli:jacn:%1", "10")->setEnabled(false);
  label(&C::jacRangeLabel, "Select Range [Min - Max] to filter jacobian:");
  // This text is the state before any computation. The label is kept in its member so that the
  // result can replace it later.
  label(&C::jacFilLabel, "Jacobian has not been computed yet");
  label(&C::jacnLabel, "Number of elements to print the jacobian:");

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  g->addWidget(c.jacMinMaxBox, 0, 0);
  g->addWidget(c.jacFullBox, 0, 1);
  g->addWidget(c.displayJacBox, 1, 0);
  v->addLayout(g, 0);
  v->addLayout(hbox({c.jacRangeLabel}), 0);
  v->addLayout(hbox({c.jac1Min, c.jac1Max}), 0);
  v->addLayout(hbox({c.jacShowBox, c.jacFilBox}), 0);
  v->addLayout(hbox({c.jacFilLabel}), 0);
  v->addLayout(hbox({c.jacnLabel, c.jacn}), 0);
  closeSection(box, v);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Jacobian");
}

// Creates the spin boxes from a table and the other controls one by one, then places them in rows.
// The spin boxes get a range and a step here but no value from the scene settings.
void ZubPanelBuilder::specWidget(QWidget* panel)
{
  QGroupBox* box = section("Other Parameters");
  struct Spin {
    // A pointer to member names the slot to fill without tying the row to one window's controls.
    QZubDoubleSpinBox* C::*member;
    const char* name;
    double min, max, step;
  };
  // The table is shared by all windows and built once. That works because it holds only patterns
  // and member pointers; the window's index and controls come in inside the loop.
  static const Spin spins[] = {
      {&C::lenMatrixBox, "state:lenMatrixBox:%1", 0.1, 100.0, 0.1},
      {&C::RGBBox1, "state:RGBBox1:%1", 0.0, 1.0, 0.01},
      {&C::RGBBox2, "state:RGBBox2:%1", 0.0, 1.0, 0.01},
      {&C::RGBBox3, "state:RGBBox3:%1", 0.0, 1.0, 0.01},
  };
  for (const Spin& s : spins) {
    auto* spin = new QZubDoubleSpinBox(name(s.name));
    // The dot binds tighter than .*, so this reads c.*(s.member): the slot is taken from the row,
    // then applied to this window's controls.
    c.*s.member = spin;
    spin->setFont(font);
    // Qt moves a value outside the range to the nearest bound, so a spin box standing at 0 goes to
    // 0.1 for lenMatrixBox and stays at 0 for the three colour components.
    spin->setRange(s.min, s.max);
    spin->setSingleStep(s.step);
  }
  label(&C::lenMatrixLabel, "Scaling Metrix / Matrix", true);
  label(&C::RGBLabel, "Default RGB", true);
  check(&C::discardUnpickedBox, "cli:discardUnpickedBox:%1", "Discard Unpicked");
  check(&C::ShowNumberBox, "cli:ShowNumberBox:%1", "Show Vertices Numbers");
  check(&C::centerPlaneBox, "cli:centerPlaneBox:%1", "Show Plane Centers");
  check(&C::polygonSmoothNorBox, "cli:polygonSmoothNorBox:%1", "Polygon Smooth Normals");
  button(&C::saveVisibleElementsBox, "saveVisibleElementsBox:%1", "Save visible elements mesh",
         200, 40);
  button(&C::saveVisibleElementsCleanBox, "saveVisibleElementsCleanBox:%1",
         "Save visible elements mesh (clean vertices)", 300, 40);

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  // Each call makes a separate one-row grid, so columns do not line up from one row to the next.
  auto addGrid = [&](std::initializer_list<QWidget*> cells, int alignSecond = 0) {
    auto* g = new QGridLayout;
    int col = 0;
    for (QWidget* w : cells) {
      // Only column 1 can be left-aligned, and only on request. In the first row the label fills
      // its cell while the spin box keeps its own width at the left; with alignSecond at 0 each
      // cell is filled.
      g->addWidget(w, 0, col, col == 1 && alignSecond ? Qt::AlignLeft : Qt::Alignment());
      col++;
    }
    v->addLayout(g, 0);
  };
  addGrid({c.lenMatrixLabel, c.lenMatrixBox}, 1);
  addGrid({c.discardUnpickedBox, c.ShowNumberBox});
  addGrid({c.RGBLabel, c.RGBBox1, c.RGBBox2, c.RGBBox3});
  addGrid({c.centerPlaneBox});
  addGrid({c.polygonSmoothNorBox});
  // These two buttons share one grid on two rows, which addGrid cannot do because it writes to row
  // 0 only.
  auto* save = new QGridLayout;
  save->addWidget(c.saveVisibleElementsBox, 0, 0);
  save->addWidget(c.saveVisibleElementsCleanBox, 1, 0);
  v->addLayout(save, 0);
  closeSection(box, v);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Specific Parameters");
}
