// The tool windows as a main window builds them: seventeen hidden, titled windows with every
// control the wiring names, the Preferences panel showing the stored preferences and the
// scene window already holding them before anything is wired.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSurfaceFormat>
#include <QWidget>
#include <memory>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

// A friend of the main window: reads its tool windows and controls.
class ZubMainWindowTest : public ::testing::Test {
 protected:
  using W = ZubMeshViewerWidget;
  static std::vector<QWidget*> windows(const W& w)
  {
    return {w.prefWindow,      w.cutPlaneWindow,  w.stateWindow,         w.meshWindow,
            w.viewWindow,      w.solWindow,       w.qalWindow,           w.jacWindow,
            w.specWindow,      w.modifMeshWindow, w.modifSolWindow,      w.solFilWindow,
            w.plotLineWindow,  w.helpStateWindow, w.helpShortcutsWindow, w.allSolsWindow,
            w.cadWindow};
  }
  static QCheckBox* box(const W& w, QZubCheckBox* ZubPanelControls::*m)
  {
    return static_cast<const ZubPanelControls&>(w).*m;
  }
  static QComboBox* sizeText(const W& w) { return w.sizeTextBox; }
};

TEST_F(ZubMainWindowTest, BuildsSeventeenHiddenTitledWindowsWithEveryWiredControl)
{
  W w(QSurfaceFormat::defaultFormat(), 2, 2);
  static const char* const titles[] = {
      "Preferences",                      "[2] Cut Plane Visualization",
      "[2] Options State Manager",        "[2] Mesh Visualization",
      "[2] Modify View",                  "[2] Solution Visualization",
      "[2] Quality",                      "[2] Jacobian",
      "[2] Specific Parameters",          "[2] Mesh Modifications",
      "[2] Solution Modifications",       "[2] Solution",
      "[2] Plot Over Line",               "[2] Help Keywords State Manager",
      "[2] Shortcuts List",               "[2] Non stationary solutions",
      "[2] Modify CAD"};
  const std::vector<QWidget*> panels = windows(w);
  ASSERT_EQ(panels.size(), 17u);
  for (size_t i = 0; i < panels.size(); i++) {
    ASSERT_NE(panels[i], nullptr) << titles[i];
    EXPECT_EQ(panels[i]->windowTitle(), QString(titles[i]));
    EXPECT_EQ(panels[i]->parentWidget(), nullptr) << titles[i];
    EXPECT_FALSE(panels[i]->isVisible()) << titles[i];
  }
  for (const ZubPanelConnection& row : w.panelConnections()) {
    ASSERT_NE(row.sender, nullptr) << row.control;
    EXPECT_TRUE(row.sender->objectName().isEmpty() ||
                row.sender->objectName().endsWith("2"))
        << row.control;
  }
}

TEST_F(ZubMainWindowTest, PreferencesAreShownAndAppliedBeforeAnythingIsWired)
{
  {
    QSettings store;
    store.setValue("Prop Pick Pref", 1);
    store.setValue("Prop Clip Pref", 0);
    store.setValue("Scroll Pref", 0);
    store.setValue("SizeText Pref", 6);
  }
  W w(QSurfaceFormat::defaultFormat(), 1, 1);
  EXPECT_EQ(box(w, &ZubPanelControls::propPickBox)->checkState(), Qt::Checked);
  EXPECT_EQ(box(w, &ZubPanelControls::propClipBox)->checkState(), Qt::Unchecked);
  EXPECT_EQ(box(w, &ZubPanelControls::scrollBox)->checkState(), Qt::Unchecked);
  EXPECT_EQ(box(w, &ZubPanelControls::propBbBox)->checkState(), Qt::Checked);
  EXPECT_EQ(box(w, &ZubPanelControls::solBox)->checkState(), Qt::Unchecked);
  EXPECT_EQ(sizeText(w)->currentText(), QString("Size Text: 36"));
  // The scene window holds the stored switches, not its own starting values.
  EXPECT_EQ(w.getWindow()->getPropClip(), 0);
  EXPECT_EQ(w.getWindow()->getPropBb(), 1);
  // Showing the values ran no slot: the store holds what it held.
  QSettings store;
  EXPECT_EQ(store.value("Prop Pick Pref").toInt(), 1);
  EXPECT_FALSE(store.contains("Sol Pref"));
  EXPECT_FALSE(store.contains("Prop Keys Pref"));
}
