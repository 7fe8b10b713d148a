// The Preferences panel ("Preferences", the one title without window index): the user's
// lasting choices, in two collapsible sections, "General / Mesh / Solution" (what picking
// reports, wheel zoom, axis, metric ellipsoids, renumbering report, time display, text size)
// and "Propagate events on other windows" (the seven propagation switches). The controls
// show the preference keys of the settings store; this file owns the keys and their defaults.
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QSettings>
#include <QVariant>
#include <QWidget>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"
#include "gui/tool_box.h"

const ZubPreferenceKey kPreferenceKeys[kPreferenceCount] = {
    {"Sol Pref", 0},        {"Ang Pref", 0},        {"Scroll Pref", 1},
    {"Axis Pref", 0},       {"Met Pref", 0},        {"EllipsMet Pref", 0},
    {"Renum Info Pref", 0}, {"SizeText Pref", 3},   {"Ver Elt Pref", 0},
    {"Disp Time Pref", 0},  {"Prop Keys Pref", 1},  {"Prop Sol Pref", 1},
    {"Prop Views Pref", 1}, {"Prop Clip Pref", 1},  {"Prop Pick Pref", 0},
    {"Prop Cent Pref", 1},  {"Prop Bb Pref", 1},
};

ZubPreferences zubReadPreferences(QSettings& settings)
{
  ZubPreferences prefs;
  for (int i = 0; i < kPreferenceCount; i++)
    prefs.value[i] =
        settings.value(kPreferenceKeys[i].key, kPreferenceKeys[i].defaultValue).toInt();
  return prefs;
}

namespace {
using C = ZubPanelControls;

// One check box of the panel: its member, object name, text, section (0 or 1), grid row and
// the preference it shows.
struct PreferenceBox {
  QZubCheckBox* C::*member;
  const char* name;
  const char* text;
  int section, row;
  ZubPreference key;
};

// In creation order; the text-size combo comes between the two sections.
const PreferenceBox kBoxes[] = {
    {&C::solBox, "cli:solBox:%1", "Print Solution Info when picking", 0, 3, kPrefSol},
    {&C::angBox, "cli:angBox:%1", "Print Angles when picking", 0, 2, kPrefAng},
    {&C::scrollBox, "cli:scrollBox:%1", "Activate Scrolling Wheel", 0, 0, kPrefScroll},
    {&C::axisBox, "cli:axisBox:%1", "Display Orientation Axis", 0, 1, kPrefAxis},
    {&C::metBox, "cli:metBox:%1", "Show metric when picking", 0, 5, kPrefMet},
    {&C::ellipsMetPrefBox, "cli:ellipsMetPrefBox:%1", "Ellipsoids metrics", 0, 6, kPrefEllipsMet},
    {&C::renumInfoBox, "cli:renumInfoBox:%1", "Display renumbering qualities", 0, 7, kPrefRenumInfo},
    {&C::verEltBox, "cli:verEltBox:%1", "Print Vertices Crd when picking elts", 0, 4, kPrefVerElt},
    {&C::disTimeBox, "cli:disTimeBox:%1",
     "Display time in window instead of sol field index", 0, 8, kPrefDispTime},
    {&C::propKeysBox, "cli:propKeysBox:%1", "Propagate Buttons", 1, 0, kPrefPropKeys},
    {&C::propSolBox, "cli:propSolBox:%1", "Propagate Solution", 1, 3, kPrefPropSol},
    {&C::propViewsBox, "cli:propViewsBox:%1", "Propagate Views", 1, 1, kPrefPropViews},
    {&C::propClipBox, "cli:propClipBox:%1", "Propagate Clip Plane", 1, 2, kPrefPropClip},
    {&C::propPickBox, "cli:propPickBox:%1", "Propagate Picking", 1, 4, kPrefPropPick},
    {&C::propCentBox, "cli:propCentBox:%1", "Propagate Coordinates Center Scene", 1, 5, kPrefPropCent},
    {&C::propBbBox, "cli:propBbBox:%1", "Set same Bounding Box when several windows", 1, 6, kPrefPropBb},
};
constexpr int kFirstSectionBoxes = 9;
}  // namespace

void ZubPanelBuilder::preferences(QWidget* panel)
{
  QGroupBox* boxes[2];
  boxes[0] = new QGroupBox;
  auto makeBoxes = [&](int from, int to) {
    for (int i = from; i < to; i++) {
      auto* box = new QZubCheckBox(name(kBoxes[i].name), tr(kBoxes[i].text), nullptr);
      c.*kBoxes[i].member = box;
      box->setFont(font);
    }
  };
  makeBoxes(0, kFirstSectionBoxes);
  c.sizeTextBox = new QZubComboBox(name("sizeTextBox:%1"), owner);
  c.sizeTextBox->setFixedSize(175, 20);
  addItems(c.sizeTextBox, {{"Size Text", -1},
                           {"Size Text: 16", 0},
                           {"Size Text: 20", 1},
                           {"Size Text: 24", 2},
                           {"Size Text: 28", 3},
                           {"Size Text: 32", 4},
                           {"Size Text: 36", 5},
                           {"Size Text: 40", 6},
                           {"Size Text: 44", 7},
                           {"Size Text: 48", 8}});
  boxes[1] = new QGroupBox;
  makeBoxes(kFirstSectionBoxes, int(sizeof kBoxes / sizeof kBoxes[0]));

  QGridLayout* grids[2] = {new QGridLayout, new QGridLayout};
  for (const PreferenceBox& row : kBoxes)
    grids[row.section]->addWidget(c.*row.member, row.row, 0, Qt::AlignLeft);
  grids[0]->addWidget(c.sizeTextBox, 9, 0, Qt::AlignLeft);
  for (int s = 0; s < 2; s++) closeSection(boxes[s], grids[s]);

  auto* tool = new ZubTool;
  tool->AddWidgetTool(boxes[0], "General / Mesh / Solution", true);
  tool->AddWidgetTool(boxes[1], "Propagate events on other windows", true);
  panel->setLayout(tool->innerLayout);
  // The helper layout only carried the sections' inner layout, which the panel now owns.
  delete tool;
  panel->setWindowTitle("Preferences");
}

void ZubPanelBuilder::showPreferences(const ZubPreferences& prefs)
{
  for (const PreferenceBox& row : kBoxes)
    (c.*row.member)->setCheckState(prefs.value[row.key] != 0 ? Qt::Checked : Qt::Unchecked);
  // A row outside the list leaves the combo without a current item.
  c.sizeTextBox->setCurrentIndex(prefs.value[kPrefSizeText]);
}
