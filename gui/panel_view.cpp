// The Modify View panel ("[%d] Modify View"): window size (shown only), scene centre, rotation
// as a quaternion and as three angles, translation, the six axis views, the near and far
// planes on a two-handle slider that works on the square roots of the distances, the field of
// view and the placement and length of the orientation axis, with a notes line.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"
#include "gui/range_slider.h"

namespace {
using C = ZubPanelControls;

// The lines are broken by hand with \n, so an edit of the text may mean moving the breaks. The
// adjacent literals are joined with nothing between them; each needs its own trailing space.
const char kViewNotes[] =
    "Notes: Center are the scene coordinates in real world, Rotation is a Quaternion, angles "
    "can be modifed in degrees \n and then use the button Update from angles, near/far planes "
    "can be changed to avoid z-fighting (very small \n elements),  Axis (button a) are "
    "parameters to translate the axis (u,v) and their length";

// A spin box of the panel: member, object name, range, step.
struct Spin {
  // Says which pointer of ZubPanelControls receives the new spin box.
  QZubDoubleSpinBox* C::*member;
  const char* name;
  // min and max limit typed values as well as the arrows; step is the change for one arrow click.
  double min, max, step;
};
}  // namespace

// Creates all controls first, then places them in four blocks from top to bottom: the main grid,
// the near and far planes, the axis settings and the notes. The starting planes and field of view
// are read from start, which must be filled in before this runs.
void ZubPanelBuilder::viewWidget(QWidget* panel)
{
  QGroupBox* box = section("View");
  label(&C::viewWindowSizeLabel, "WindowSize ", true);
  label(&C::viewCenterLabel, "Center ", true);
  label(&C::viewRotLabel, "Rotation ", true);
  label(&C::viewTransLabel, "Translation ", true);
  label(&C::viewNotesLabel, kViewNotes);

  // edit returns the new line edit, so it can be disabled in the same statement. A disabled edit
  // refuses typing but still shows text set from code.
  edit(&C::WindowSize1Edi, "cli:WindowSize1Edi:%1")->setEnabled(false);
  edit(&C::WindowSize2Edi, "cli:WindowSize2Edi:%1")->setEnabled(false);
  // Edits and names are matched by index, here and in the centre and translation arrays below.
  QZubLineEdit* C::*const rotEdits[] = {&C::Rot1Edi, &C::Rot2Edi, &C::Rot3Edi, &C::Rot4Edi};
  static const char* const rotNames[] = {"cli:Rot1Edi:%1", "cli:Rot2Edi:%1", "cli:Rot3Edi:%1",
                                         "cli:Rot4Edi:%1"};
  for (int k = 0; k < 4; k++) edit(rotEdits[k], rotNames[k]);

  // Creates one spin box per entry and stores it in the entry's member. The box inside the loop
  // hides the group box of the same name, so the settings here do not touch the section.
  auto makeSpins = [&](std::initializer_list<Spin> spins) {
    for (const Spin& s : spins) {
      auto* box = new QZubDoubleSpinBox(name(s.name));
      c.*s.member = box;
      box->setFont(font);
      box->setRange(s.min, s.max);
      box->setSingleStep(s.step);
      box->setDecimals(2);
      box->setFixedSize(75, 20);
    }
  };
  // A full turn either way, in steps of 10 degrees.
  makeSpins({{&C::Ang1Edi, "state:Ang1Edi:%1", -360, 360, 10},
             {&C::Ang2Edi, "state:Ang2Edi:%1", -360, 360, 10},
             {&C::Ang3Edi, "state:Ang3Edi:%1", -360, 360, 10}});

  QZubLineEdit* C::*const centerEdits[] = {&C::Center1Edi, &C::Center2Edi, &C::Center3Edi};
  static const char* const centerNames[] = {"cli:Center1Edi:%1", "cli:Center2Edi:%1",
                                            "cli:Center3Edi:%1"};
  QZubLineEdit* C::*const transEdits[] = {&C::Trans1Edi, &C::Trans2Edi, &C::Trans3Edi};
  static const char* const transNames[] = {"cli:Trans1Edi:%1", "cli:Trans2Edi:%1",
                                           "cli:Trans3Edi:%1"};
  for (int k = 0; k < 3; k++) edit(centerEdits[k], centerNames[k]);
  for (int k = 0; k < 3; k++) edit(transEdits[k], transNames[k]);
  button(&C::updAnglesViewBox, "updAnglesViewBox:%1", "Update from angles");
  button(&C::resetTransBox, "resetTransBox:%1", "Reset translation");

  label(&C::viewAxisLabel, "Axis");
  // Steps of 0.05 just fit the two decimals set in makeSpins; a finer step would be rounded away.
  makeSpins({{&C::uAxisBox, "state:uAxisBox:%1", -1, 1, 0.1},
             {&C::vAxisBox, "state:vAxisBox:%1", -1, 1, 0.05},
             {&C::lenAxisBox, "state:lenAxisBox:%1", 0, 2, 0.05}});

  struct View {
    QZubPushButton* C::*member;
    const char* name;
    const char* text;
  };
  // The order matters to the placement loop below: plus and minus of one axis must be neighbours,
  // with the axes in the order x, y, z.
  static const View views[] = {
      {&C::viewx1, "viewx1:%1", "Set View x +"}, {&C::viewx2, "viewx2:%1", "Set View x -"},
      {&C::viewy1, "viewy1:%1", "Set View y +"}, {&C::viewy2, "viewy2:%1", "Set View y -"},
      {&C::viewz1, "viewz1:%1", "Set View z +"}, {&C::viewz2, "viewz2:%1", "Set View z -"},
  };
  for (const View& v : views) button(v.member, v.name, v.text, 125, 30);

  label(&C::viewNearFarLabel, "Near / Far Plane");
  // Made and kept, never placed: a parentless label that is never shown.
  label(&C::viewFarPlaneLabel, "Far Plane");
  label(&C::viewNearFarBlankLabel, " ");

  // The slider works on the square roots of the distances (the slots square them back).
  c.viewNearFarSlider = new DoubleRangeSlider(nullptr);
  // The handles run from about 0.316 to 6.332, which squares back to 0.1 and 40.1. Roots give
  // short distances more of the travel: distance 10 sits at 3.162, about 47% of the way, where a
  // linear scale would put it near 25%.
  c.viewNearFarSlider->SetMinimum(std::sqrt(0.1));
  c.viewNearFarSlider->SetMaximum(std::sqrt(40.1));
  // Start distances need the same root as the limits: a far plane at 25 puts the upper handle at
  // 5. They must not be negative, or the root is not a number.
  c.viewNearFarSlider->setLowerValue(std::sqrt(start.nearPlane));
  c.viewNearFarSlider->SetUpperValue(std::sqrt(start.farPlane));

  label(&C::viewFovyLabel, "Fovy (zoom)", true);
  c.FovyBox = new QZubDoubleSpinBox(name("state:FovyBox:%1"));
  c.FovyBox->setFont(font);
  // The range leaves out 0 and 180, where a perspective view breaks down.
  c.FovyBox->setRange(0.000000001, 179);
  // The tiny minimum needs these decimals: with the default of two it would round to 0.
  // setDecimals applies the range again at the new precision, so it may follow setRange.
  c.FovyBox->setDecimals(10);
  // One click moves a tenth of the starting field of view, for example 4 for a start of 40. The
  // step stays the same when the value changes later.
  c.FovyBox->setSingleStep(0.1 * start.fov);

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(5);
  auto* a = new QGridLayout;
  a->addWidget(c.viewWindowSizeLabel, 0, 0);
  a->addWidget(c.viewCenterLabel, 1, 0);
  a->addWidget(c.viewRotLabel, 2, 0);
  a->addWidget(c.viewTransLabel, 4, 0);
  a->addWidget(c.viewFovyLabel, 5, 0);
  a->addWidget(c.FovyBox, 5, 1, Qt::AlignCenter);
  a->addWidget(c.WindowSize1Edi, 0, 1, Qt::AlignCenter);
  a->addWidget(c.WindowSize2Edi, 0, 2, Qt::AlignCenter);
  for (int k = 0; k < 3; k++) a->addWidget(c.*centerEdits[k], 1, k + 1, Qt::AlignCenter);
  for (int k = 0; k < 4; k++) a->addWidget(c.*rotEdits[k], 2, k + 1, Qt::AlignCenter);
  // The angles fill row 3, under the quaternion and without a label of their own. They need only
  // three columns, which leaves column 4 for their update button; the translation row does the
  // same with its reset button.
  a->addWidget(c.Ang1Edi, 3, 1, Qt::AlignCenter);
  a->addWidget(c.Ang2Edi, 3, 2, Qt::AlignCenter);
  a->addWidget(c.Ang3Edi, 3, 3, Qt::AlignCenter);
  a->addWidget(c.updAnglesViewBox, 3, 4, Qt::AlignCenter);
  for (int k = 0; k < 3; k++) a->addWidget(c.*transEdits[k], 4, k + 1, Qt::AlignCenter);
  a->addWidget(c.resetTransBox, 4, 4, Qt::AlignCenter);
  // Each axis gets a column, with plus above minus: k = 3 (y minus) goes to row 7, column 2.
  for (int k = 0; k < 6; k++)
    a->addWidget(c.*views[k].member, 6 + k % 2, 1 + k / 2, Qt::AlignCenter);
  v->addLayout(a, 0);

  // A grid of its own, so the slider's width does not stretch the columns of the number fields
  // above.
  auto* b = new QGridLayout;
  b->addWidget(c.viewNearFarLabel, 0, 0);
  b->addWidget(c.viewNearFarSlider, 0, 1);
  b->addWidget(c.viewNearFarBlankLabel, 0, 2);
  v->addLayout(b, 0);

  auto* axis = new QGridLayout;
  axis->addWidget(c.viewAxisLabel, 0, 0);
  axis->addWidget(c.uAxisBox, 0, 1, Qt::AlignCenter);
  axis->addWidget(c.vAxisBox, 0, 2, Qt::AlignCenter);
  axis->addWidget(c.lenAxisBox, 0, 3, Qt::AlignCenter);
  v->addLayout(axis, 0);

  auto* notes = new QHBoxLayout;
  notes->setContentsMargins(0, 0, 0, 0);
  notes->setSpacing(5);
  notes->addWidget(c.viewNotesLabel, 0);
  v->addLayout(notes, 0);

  closeSection(box, v);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Modify View");
}
