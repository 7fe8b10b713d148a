// Three small tool windows: Plot Over Line ("[%d] Plot Over Line": two end points and the
// extraction), the solutions player ("[%d] Non stationary solutions": load, step, jump and
// timed play through a series of solution files) and the CAD panel ("[%d] Modify CAD":
// scaling, the cutting box and the boolean with it).
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;
}

// Works in two passes over the same table: the first creates the controls, the second places them
// in the grid. The layout pass reads the control pointers back, so every control must be created
// before it starts.
void ZubPanelBuilder::plotLineWidget(QWidget* panel)
{
  QGroupBox* box = section("Plot Over Line");
  label(&C::plotLineP1Label, "P1: X Y Z");
  label(&C::plotLineP2Label, "P2: X Y Z");
  // One row of the panel, described by pointers to members of ZubPanelControls instead of by
  // widgets. The table can therefore be constant and exist before any widget does, and the same
  // loops serve both points.
  struct Point {
    QLabel* C::*label;
    QZubLineEdit* C::*edits[3];
    const char* names[3];
    QZubPushButton* C::*fill;
    const char* fillName;
    const char* fillText;
  };
  // The order here is the order on screen: the first entry takes grid row 1, the second row 2.
  static const Point points[] = {
      {&C::plotLineP1Label,
       {&C::plotLineP1XEdi, &C::plotLineP1YEdi, &C::plotLineP1ZEdi},
       {"plotLineP1XEdi_%1", "plotLineP1YEdi_%1", "plotLineP1ZEdi_%1"},
       &C::plotLineP1FillBox, "plotLineP1FillBox:%1", "Fill Point 1 with picked"},
      {&C::plotLineP2Label,
       {&C::plotLineP2XEdi, &C::plotLineP2YEdi, &C::plotLineP2ZEdi},
       {"plotLineP2XEdi_%1", "plotLineP2YEdi_%1", "plotLineP2ZEdi_%1"},
       &C::plotLineP2FillBox, "plotLineP2FillBox:%1", "Fill Point 2 with picked"},
  };
  for (const Point& p : points)
    for (int k = 0; k < 3; k++) edit(p.edits[k], p.names[k], nullptr, 75, kEditHeight);
  for (const Point& p : points) button(p.fill, p.fillName, p.fillText, 150, 40);
  // Kept out of the table because one extraction button serves both points.
  button(&C::plotLineExtractBox, "plotLineExtractBox:%1", "Plot Over Line", 150, 40);

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* g = new QGridLayout;
  // Rows are counted from 1, so point 1 lands in row 1 and point 2 in row 2. The extraction button
  // below is fixed at row 3, column 4, under the two fill buttons; a third point in the table
  // would land on that same row, and the button would have to move down.
  int row = 1;
  for (const Point& p : points) {
    for (int k = 0; k < 3; k++) g->addWidget(c.*p.edits[k], row, k + 1, Qt::AlignCenter);
    g->addWidget(c.*p.label, row, 0, Qt::AlignCenter);
    g->addWidget(c.*p.fill, row, 4, Qt::AlignCenter);
    row++;
  }
  g->addWidget(c.plotLineExtractBox, 3, 4, Qt::AlignCenter);
  v->addLayout(g, 0);
  box->setLayout(v);
  box->setFont(font);
  // The size is fixed, so the box does not grow with its contents: another row needs a larger
  // height here.
  box->setFixedSize(500, 145);
  box->setAlignment(Qt::AlignTop);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Plot Over Line");
}

// The interval items carry their pause in milliseconds, so that a slot reading an item's data
// finds the interval the item names (an item without data would read as 0 ms).
const ZubPanelBuilder::Item ZubPanelBuilder::kPlayerIntervals[7] = {
    {"Interval 0 sec", 0},      {"Interval 0.05 sec", 50},  {"Interval 0.10 sec", 100},
    {"Interval 0.20 sec", 200}, {"Interval 0.30 sec", 300}, {"Interval 0.50 sec", 500},
    {"Interval 1 sec", 1000},
};

// Creates the player's buttons from a table, then the two combo boxes and the slider, and arranges
// them in two grids stacked in one column. Each grid sizes its own columns, so the wide slider
// does not stretch the buttons above it.
void ZubPanelBuilder::allSolsWidgets(QWidget* panel)
{
  QGroupBox* box = section("Non stationary solutions");
  // As with the points above, a member pointer says where the new button belongs. A null icon
  // means a button with text only.
  struct Button {
    QZubPushButton* C::*member;
    const char* name;
    const char* text;
    const char* icon;
  };
  // The keys in the captions are plain text. No shortcut is set in this method, so a caption has
  // to be changed together with the key binding it describes.
  static const Button buttons[] = {
      {&C::allSolsLoadFilesBox, "allSolsLoadFilesBox:%1", "Load Files", nullptr},
      {&C::allSolsPrevBox, "allSolsPrevBox:%1", "Previous (F9)",
       ":/images/media-seek-backward-32.ico"},
      {&C::allSolsNextBox, "allSolsNextBox:%1", "Next (F10)", ":/images/media-seek-forward-32.ico"},
      {&C::allSolsGoTo1Box, "allSolsGoTo1Box:%1", "Go First", nullptr},
      {&C::allSolsPlayBox, "allSolsPlayBox:%1", "Play / Stop (F8)", ":/images/media-play-32.ico"},
  };
  for (const Button& b : buttons) {
    // this-> is required: the local variable named button is already in scope in its own
    // initializer and hides the method of the same name.
    QZubPushButton* button = this->button(b.member, b.name, b.text, 150, 40);
    // Load Files and Go First have no icon and are skipped. The paths start with ":/", so the
    // images come from the Qt resources built into the program, not from disk.
    if (b.icon) button->setIcon(QIcon(QPixmap(QString::fromLatin1(b.icon))));
  }
  // The caption's data -1 is no file of the series.
  combo(&C::allSolsGoToiBox, "allSolsGoToiBox:%1", 100, 40, {{"Number", -1}});
  // A plain QSlider, not one of the named wrappers: it gets no object name here and is reached
  // through its pointer.
  c.allSolsSlider = new QSlider(Qt::Horizontal);
  c.allSolsSlider->setFixedSize(200, 40);
  // The range goes in before the value, because setValue clamps to the range in force at that
  // moment.
  c.allSolsSlider->setRange(0, 100);
  c.allSolsSlider->setValue(1);
  combo(&C::allSolsIntervalBox, "allSolsIntervalBox:%1", 175, 30, {});
  // Adding the first item to an empty combo box selects it, so the player starts at "Interval 0
  // sec". The index is not the pause: index 3 carries 200 ms and index 5 carries 500 ms, so read
  // the item's data.
  for (const Item& item : kPlayerIntervals)
    c.allSolsIntervalBox->addItem(QString::fromLatin1(item.text), QVariant(item.data));

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* g1 = new QGridLayout;
  g1->addWidget(c.allSolsLoadFilesBox, 0, 0, Qt::AlignCenter);
  g1->addWidget(c.allSolsIntervalBox, 0, 1, Qt::AlignCenter);
  g1->addWidget(c.allSolsPrevBox, 1, 0, Qt::AlignCenter);
  g1->addWidget(c.allSolsPlayBox, 1, 1, Qt::AlignCenter);
  g1->addWidget(c.allSolsNextBox, 1, 2, Qt::AlignCenter);
  v->addLayout(g1, 0);
  auto* g2 = new QGridLayout;
  g2->addWidget(c.allSolsGoTo1Box, 0, 0, Qt::AlignCenter);
  g2->addWidget(c.allSolsGoToiBox, 0, 1, Qt::AlignCenter);
  g2->addWidget(c.allSolsSlider, 0, 2, Qt::AlignLeft);
  v->addLayout(g2, 0);
  // Installing the outer layout also makes box the parent of the widgets in the nested grids. The
  // slider, created without a parent, is owned and deleted by box from here on.
  box->setLayout(v);
  box->setFont(font);
  box->setFixedSize(500, 180);
  box->setAlignment(Qt::AlignTop);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Non stationary solutions");
}

// Stacks three grids: the scaling row, the row with the boolean button and its check box, and the
// six numbers of the cutting box.
void ZubPanelBuilder::cadWidget(QWidget* panel)
{
  QGroupBox* box = section("CAD");
  button(&C::CADscaleBox, "CADscaleBox:%1", "Scale CAD");
  button(&C::CADSolidBoolBox, "CADSolidBoolBox:%1", "Solid Body CAD");
  check(&C::CADshowSolidBox, "cli:CADshowSolidBox:%1", "Show box CAD", false);
  c.CADshowSolidBox->setFixedSize(125, 20);
  c.CADshowSolidBox->setFont(font);
  label(&C::CADscalingLabel, "Scaling Factor ", true);
  label(&C::CADbboxLabel, "Box: x, y, z. Then, dx, dy, dz");
  c.CADbboxLabel->setFixedSize(200, 20);
  c.CADbboxLabel->setFont(font);
  // Starts at 1, the factor that leaves sizes unchanged.
  edit(&C::CADscalingEdi, "cli:CADscalingEdi:%1", "1");
  // x, y, z of the box corner, then its extents dx, dy, dz.
  QZubLineEdit* C::*const boxEdits[] = {&C::CADbbox1Edi, &C::CADbbox2Edi, &C::CADbbox3Edi,
                                        &C::CADbbox4Edi, &C::CADbbox5Edi, &C::CADbbox6Edi};
  // Paired with boxEdits by index, so both arrays must keep the same order and length.
  static const char* const boxNames[] = {"cli:CADbbox1Edi:%1", "cli:CADbbox2Edi:%1",
                                         "cli:CADbbox3Edi:%1", "cli:CADbbox4Edi:%1",
                                         "cli:CADbbox5Edi:%1", "cli:CADbbox6Edi:%1"};
  // All six start at 0, which describes a box with no extent until the user enters one.
  for (int k = 0; k < 6; k++) edit(boxEdits[k], boxNames[k], "0");

  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  auto* g1 = new QGridLayout;
  g1->addWidget(c.CADscalingLabel, 0, 0);
  g1->addWidget(c.CADscalingEdi, 0, 1);
  g1->addWidget(c.CADscaleBox, 0, 2);
  v->addLayout(g1, 0);
  auto* g2 = new QGridLayout;
  g2->addWidget(c.CADbboxLabel, 0, 0);
  g2->addWidget(c.CADSolidBoolBox, 0, 1);
  g2->addWidget(c.CADshowSolidBox, 0, 2);
  v->addLayout(g2, 0);
  auto* g3 = new QGridLayout;
  // Three to a row: k = 1 (y) goes to row 0, column 1, and k = 4 (dy) to row 1, column 1, so each
  // extent stands under its coordinate.
  for (int k = 0; k < 6; k++) g3->addWidget(c.*boxEdits[k], k / 3, k % 3);
  v->addLayout(g3, 0);
  closeSection(box, v);
  frame(panel, {box}, 1, box);
  setTitle(panel, "[%d] Modify CAD");
}
