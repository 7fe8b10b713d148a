// Calls from a viewer into its main window, terminal panel and bottom bar. Those classes live in
// the gui library, which is built on top of this one, so the viewer knows them by name only and
// reaches them through this table; the gui library fills it once (zubSetViewerShell) before it
// makes its first window. An empty entry does nothing: a viewer without main window behaves the
// same as a program built without the gui library. Every entry runs synchronously on the main
// thread.
#pragma once

#include <QString>

class QWidget;
class ZubBottom;
class ZubTerm;
struct zub_object;

struct ZubViewerShell {
  // Bottom bar: connects its controls; takes a new mesh object and refills its lists;
  // disconnects its controls; sets the current index of its vertex-field list ("SolVer",
  // location 1) or element-field list ("SolElt", location 2) when it has that list (its first
  // row for an index the list does not hold).
  void (*connectButton)(ZubBottom* bottom) = nullptr;
  void (*setSceneAndBoxes)(ZubBottom* bottom, zub_object* obj) = nullptr;
  void (*resetBottom)(ZubBottom* bottom) = nullptr;
  void (*setFieldIndex)(ZubBottom* bottom, int location, int index) = nullptr;
  // Picks vertex `number` as if typed into the bar: pick kind vertex, pick number `number`,
  // then the bar's pick by number (findElemFromNum).
  void (*pickVertex)(ZubBottom* bottom, int number) = nullptr;
  // The main window that holds the bar: the bar's parent widget, null when it has none.
  QWidget* (*mainWindowOf)(ZubBottom* bottom) = nullptr;
  // Terminal panel: appends `text` as a new paragraph, shown exactly as written, in the
  // terminal's fixed-pitch 13-pixel font.
  void (*appendTerm)(ZubTerm* term, const QString& text) = nullptr;
  // Main window (the bottom bar's parent widget).
  void (*addRecentFile)(QWidget* main, const char* path) = nullptr;
  void (*setSize)(QWidget* main, int w, int h) = nullptr;
  // ZubUpdateClipMenu, ZubUpdateStateMenu and ZubUpdateSolMenu, in this order.
  void (*updateMenus)(QWidget* main) = nullptr;
  void (*deleteContextMenu)(QWidget* main) = nullptr;
  void (*applyCrdWarp)(QWidget* main) = nullptr;
  void (*resetAndApplyWarp)(QWidget* main) = nullptr;
  void (*setwarpVec)(QWidget* main) = nullptr;
  // The colormap combos' choice of item `index` (colormap index - 1, the first for 0).
  void (*changecolormap)(QWidget* main, int index) = nullptr;
  // Refills the warp panel's list of vector fields and its factor from the viewer.
  void (*setwarpithSolBox)(QWidget* main) = nullptr;
  // The scene was freed: the analysis fields of the Quality and Jacobian panels go back to
  // their state before any computation.
  void (*analysisReset)(QWidget* main) = nullptr;
  // A key computed the jacobian: its extrema go into the Jacobian panel.
  void (*jacobianShown)(QWidget* main) = nullptr;
};

const ZubViewerShell& zubViewerShell();
void zubSetViewerShell(const ZubViewerShell& shell);
