// The builders of the seventeen tool windows of a main window. ZubPanelBuilder fills an empty
// top-level widget with one panel's controls: it creates, names, sizes, fills and lays them
// out, stores each in its ZubPanelControls member and titles the window; it connects nothing
// and shows nothing (the main window wires and opens the panels). The main window's builder
// slots (preferences(), cutplane(), ..., cadWidget()) run it with their own controls, the main
// window as parent of the line edits, combo boxes and group boxes, their window index and the
// scene values a few panels start from.
//
// Object names are the patterns of each panel with "%1" replaced by the window index in plain
// decimal; titles are "[%d] " and the panel's name, except "Preferences".
#pragma once

#include <QFont>
#include <QString>
#include <initializer_list>

#include "gui/panel_controls.h"

class QComboBox;
class QLabel;
class QGroupBox;
class QSettings;
class QWidget;

// The scene window's settings that panels start from, read once when they are built.
struct ZubPanelStart {
  double nearPlane = 1.0;   // near clipping distance
  double farPlane = 5.0;    // far clipping distance
  double fov = 30.0;        // vertical field of view, degrees
  int allNorArrows = 50;    // length of the surface-normal arrows, 1 to 100
  int verNorArrows = 50;    // length of the vertex-normal arrows, 1 to 100
  int vecArrows = 50;       // length divisor of the vector arrows, 1 to 100
  bool solExist = false;    // a solution field is loaded
};

// The preference keys of the settings store, in the order the Preferences panel reads them,
// with their defaults. Values are ints: 1 or 0 for a switch, the combo row for the text size.
enum ZubPreference {
  kPrefSol, kPrefAng, kPrefScroll, kPrefAxis, kPrefMet, kPrefEllipsMet, kPrefRenumInfo,
  kPrefSizeText, kPrefVerElt, kPrefDispTime, kPrefPropKeys, kPrefPropSol, kPrefPropViews,
  kPrefPropClip, kPrefPropPick, kPrefPropCent, kPrefPropBb, kPreferenceCount
};
struct ZubPreferenceKey {
  const char* key;
  int defaultValue;
};
extern const ZubPreferenceKey kPreferenceKeys[kPreferenceCount];

// The values read from the store, indexed by ZubPreference. A key that is missing or
// unreadable gives its default; a stored text that is not an integer gives 0.
struct ZubPreferences {
  int value[kPreferenceCount];
};
ZubPreferences zubReadPreferences(QSettings& settings);

class ZubPanelBuilder {
 public:
  // `mainWindow` parents the controls that a panel creates with a parent (line edits, combo
  // boxes, group boxes, the help labels) until their layouts move them into the panel.
  ZubPanelBuilder(ZubPanelControls& controls, QWidget* mainWindow, int windowIndex,
                  const ZubPanelStart& start = ZubPanelStart());

  // Each fills `panel`, an empty parentless widget without layout. The order of creation is
  // the main window's: these first three, then meshWidget ... cadWidget.
  void preferences(QWidget* panel);
  // Shows stored preferences in the Preferences panel's controls (check states and text-size
  // row); sets nothing else and runs no slot, the controls not being wired yet.
  void showPreferences(const ZubPreferences& prefs);
  void cutplane(QWidget* panel);
  void stateWidget(QWidget* panel);
  void meshWidget(QWidget* panel);
  void viewWidget(QWidget* panel);
  void solWidget(QWidget* panel);
  void qalWidget(QWidget* panel);
  void jacWidget(QWidget* panel);
  void specWidget(QWidget* panel);
  void modifMeshWidget(QWidget* panel);
  void modifSolWidget(QWidget* panel);
  void solFilWidget(QWidget* panel);
  void plotLineWidget(QWidget* panel);
  void helpStateWidget(QWidget* panel);
  void helpshortcutsWidget(QWidget* panel);
  void allSolsWidgets(QWidget* panel);
  void cadWidget(QWidget* panel);

  // The texts of the two help lists (rich text, one bullet per entry).
  static QString helpStateText();
  static QString helpShortcutsText();

  // One combo-box item: its text and its int data.
  struct Item {
    const char* text;
    int data;
  };
  // The items of the player's interval box: text and pause in milliseconds.
  static const Item kPlayerIntervals[7];

  // The height of the panels' line edits. Edits 15 pixels high cut the descenders of their
  // text, so the short ones are as high as all others.
  static constexpr int kEditHeight = 20;

 private:
  // The main window's translation of a control text (no translator is installed, so the text
  // itself).
  static QString tr(const char* text);
  QString name(const char* pattern) const;
  void setTitle(QWidget* panel, const char* pattern) const;
  QGroupBox* section(const char* title) const;
  // Gives a section its layout, the panel font, the top title alignment and a style that
  // draws its title whole.
  void closeSection(QGroupBox* box, class QLayout* layout) const;
  // The common frame: sections stacked in a fixed-size vertical layout (margins 5, top
  // alignment); `alignTop` is the section aligned to the top within it, if any.
  void frame(QWidget* panel, std::initializer_list<QGroupBox*> sections, int spacing,
             QGroupBox* alignTop) const;
  // The two halves of the frame for panels that interleave them: the outer layout, then its
  // fixed size constraint, installation on the panel and the panel's fixed size.
  static class QVBoxLayout* outerLayout(int spacing);
  static void finish(QWidget* panel, class QVBoxLayout* outer);
  static void addItems(QComboBox* box, std::initializer_list<Item> items);

  // Makers of the named wrappers, each stored in its member as soon as it exists. Check boxes
  // (text through tr, no parent) get the panel font when `withFont`; line edits and combo
  // boxes are parented by the main window; push buttons have no parent; a zero width or
  // height leaves the size the widget has.
  QZubCheckBox* check(QZubCheckBox* ZubPanelControls::*member, const char* pattern,
                      const char* text, bool withFont = true);
  QZubLineEdit* edit(QZubLineEdit* ZubPanelControls::*member, const char* pattern,
                     const char* text = nullptr, int width = 0, int height = 0);
  QZubPushButton* button(QZubPushButton* ZubPanelControls::*member, const char* pattern,
                         const char* text, int width = 0, int height = 0);
  QZubComboBox* combo(QZubComboBox* ZubPanelControls::*member, const char* pattern, int width,
                      int height, std::initializer_list<Item> items);
  // A label without parent; `withFont` gives it the panel font.
  QLabel* label(QLabel* ZubPanelControls::*member, const char* text, bool withFont = false);

  ZubPanelControls& c;
  QWidget* owner;
  int index;
  ZubPanelStart start;
  QFont font;
};
