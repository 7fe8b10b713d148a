// The Cut Plane panel ("[%d] Cut Plane Visualization"): the plane a x + b y + c z + d = 0 of
// the window's scene as four coefficients with a preset combo, Update and Reset, the capping
// and display switches, centring on the picked entity, and a plane through three points.
// Every control sits in one group box of fixed size, on two grids.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;
}

void ZubPanelBuilder::cutplane(QWidget* panel)
{
  QGroupBox* box = section("Cut Planes (Equation ax + by + cz + d = 0)");
  auto* g1 = new QGridLayout;
  auto* g2 = new QGridLayout;

  c.xyzBox = new QZubComboBox(name("cli:xyzBox:%1"), owner);
  c.xyzBox->setFixedSize(80, 20);
  addItems(c.xyzBox, {{" ", -1}, {"x = -d", 0}, {"y = -d", 1}, {"z = -d", 2}});
  g1->addWidget(c.xyzBox, 0, 1);

  // The coefficient rows: label, edit.
  struct Coefficient {
    QLabel* C::*label;
    QZubLineEdit* C::*edit;
    const char* text;
    const char* name;
  };
  static const Coefficient coefficients[] = {
      {&C::aLabel, &C::aEdi, "a ", "cli:aEdi:%1"},
      {&C::bLabel, &C::bEdi, "b ", "cli:bEdi:%1"},
      {&C::cLabel, &C::cEdi, "c ", "cli:cEdi:%1"},
      {&C::dLabel, &C::dEdi, "d ", "cli:dEdi:%1"},
  };
  int row = 2;
  for (const Coefficient& k : coefficients) {
    QLabel* label = c.*k.label = new QLabel(k.text);
    label->setFixedSize(10, 20);
    QZubLineEdit* edit = c.*k.edit = new QZubLineEdit(name(k.name), owner);
    edit->setFixedSize(100, 20);
    edit->setText("0");
    g1->addWidget(label, row, 0);
    g1->addWidget(edit, row, 1);
    row++;
  }

  struct Switch {
    QZubCheckBox* C::*member;
    const char* name;
    const char* text;
    int row;
  };
  static const Switch switches[] = {
      {&C::cutBox, "cli:cutBox:%1", "Capping", 5},
      {&C::disbBox, "cli:disbBox:%1", "Display Box", 1},
      {&C::distBox, "cli:distBox:%1", "Display Text", 2},
      {&C::dispBox, "cli:dispBox:%1", "Display Plane", 3},
      {&C::invBox, "cli:invBox:%1", "Inverse Plane", 4},
  };
  for (const Switch& s : switches) {
    QZubCheckBox* box = c.*s.member = new QZubCheckBox(name(s.name), tr(s.text), nullptr);
    box->setFixedSize(120, 20);
    box->setFont(font);
    g1->addWidget(box, s.row, 3);
  }

  struct Button {
    QZubPushButton* C::*member;
    const char* name;
    const char* text;
    int width, row;
  };
  static const Button buttons[] = {
      {&C::centpBox, "centpBox:%1", "Center to Picked", 140, 0},
      {&C::updBox, "updBox:%1", "Update", 80, 2},
      {&C::resBox, "resBox:%1", "Reset", 80, 4},
  };
  for (const Button& b : buttons) {
    QZubPushButton* button = c.*b.member = new QZubPushButton(name(b.name), b.text, nullptr);
    button->setFixedSize(b.width, 40);
    g1->addWidget(button, b.row, 5, Qt::AlignCenter);
  }

  // The three points: a label, X, Y and Z edits and a fill button per row.
  struct Point {
    QLabel* C::*label;
    const char* text;
    QZubLineEdit* C::*edits[3];
    const char* names[3];
  };
  static const Point points[] = {
      {&C::defPlaneP1Label, "P1: X Y Z",
       {&C::defPlaneP1XEdi, &C::defPlaneP1YEdi,
        &C::defPlaneP1ZEdi},
       {"defPlaneP1XEdi_%1", "defPlaneP1YEdi_%1", "defPlaneP1ZEdi_%1"}},
      {&C::defPlaneP2Label, "P2: X Y Z",
       {&C::defPlaneP2XEdi, &C::defPlaneP2YEdi,
        &C::defPlaneP2ZEdi},
       {"defPlaneP2XEdi_%1", "defPlaneP2YEdi_%1", "defPlaneP2ZEdi_%1"}},
      {&C::defPlaneP3Label, "P3: X Y Z",
       {&C::defPlaneP3XEdi, &C::defPlaneP3YEdi,
        &C::defPlaneP3ZEdi},
       {"defPlaneP3XEdi_%1", "defPlaneP3YEdi_%1", "defPlaneP3ZEdi_%1"}},
  };
  static const Button pointButtons[] = {
      {&C::defPlaneP1FillBox, "defPlaneP1FillBox:%1", "Fill Point 1 with picked", 150, 0},
      {&C::defPlaneP2FillBox, "defPlaneP2FillBox:%1", "Fill Point 2 with picked", 150, 1},
      {&C::defPlaneP3FillBox, "defPlaneP3FillBox:%1", "Fill Point 3 with picked", 150, 2},
      {&C::defPlaneGenerateBox, "defPlaneGenerateBox:%1", "Def plane from 3 pts", 150, 3},
  };
  for (int p = 0; p < 3; p++) {
    QLabel* label = c.*points[p].label = new QLabel(points[p].text);
    g2->addWidget(label, p, 0);
  }
  for (int p = 0; p < 3; p++)
    for (int k = 0; k < 3; k++)
      g2->addWidget(edit(points[p].edits[k], points[p].names[k], nullptr, 75, kEditHeight), p,
                    k + 1);
  for (const Button& b : pointButtons) {
    QZubPushButton* button = c.*b.member = new QZubPushButton(name(b.name), b.text, nullptr);
    button->setFixedSize(b.width, 40);
    g2->addWidget(button, b.row, 4);
  }

  auto* inner = new QVBoxLayout;
  inner->setContentsMargins(0, 0, 0, 0);
  inner->addLayout(g1, 0);
  inner->addLayout(g2, 0);
  box->setLayout(inner);
  box->setFont(font);
  // 300 pixels are too short for the two grids: the point rows, 40-pixel buttons each, would
  // overlap and the last button be cut at the bottom. The box grows in height to what they
  // need, and keeps its width.
  box->setFixedSize(QSize(500, 300).expandedTo(box->minimumSizeHint()));
  box->setAlignment(Qt::AlignTop);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Cut Plane Visualization");
}
