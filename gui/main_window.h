// ZubMeshViewerWidget: the main window of the interactive program. It stacks its menu bar, the
// 3-D scene of its own viewer (embedded through a window container), the terminal panel and
// the bottom bar; it owns seventeen tool windows, built hidden at construction and wired
// control by control; and it is the receiver of every menu, context-menu, tool-window and
// bottom-bar command. Main windows opened together form a doubly linked list (next = made
// later), mirrored by the list of their scene windows; closing a window takes it out of both.
//
// The class is spread over files named by concern: main_window.cpp (construction, size,
// title, window list, events), main_window_tools.cpp (tool windows and openers),
// main_window_menus.cpp (actions, menus, context menu, help), main_window_recent.cpp
// (recent files), main_window_files.cpp (file commands), main_window_utilities.cpp (utility
// and context commands), wiring.cpp (the panel wiring table), panel_*.cpp (the builders of
// the tool windows), main_window_shell.cpp (the calls of the viewer into its main window and
// bottom bar), main_window_cad.cpp (the CAD menu and the CAD panel's slots),
// main_window_display.cpp (display switches, rendering modes, cut-off values and sizes),
// main_window_preferences.cpp (preferences and propagation switches),
// main_window_overlay.cpp (overlays, arrows and normals), main_window_cutplane.cpp (the cut
// plane, the plane from three points and the Cut Plane panel's refresh), main_window_view.cpp
// (view and camera), main_window_field.cpp (field and component choice),
// main_window_palette.cpp (palette and colormap), main_window_matrix.cpp (matrix length and
// grey colour), main_window_plotline.cpp (plot over a line), main_window_filters.cpp (the
// value-range filters and the filtered mesh export), main_window_references.cpp (reference
// changes), main_window_merge.cpp (vertex merges and invalid elements), main_window_warp.cpp
// (coordinate warp and reload), main_window_visibility.cpp (edge and surface references
// hidden, shown, centred), main_window_player.cpp (the solutions player),
// main_window_analysis.cpp (the quality, jacobian and field-extrema commands),
// main_window_refresh.cpp (the State Manager and Solution panel refreshes) and
// main_window_slots.cpp (the panel slots not written yet). The batch launchers are reached
// through launchers.h.
#pragma once

#include <QQuaternion>
#include <QSettings>
#include <QString>
#include <QSurfaceFormat>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <vector>

#include "gui/bottom_bar.h"
#include "gui/euler_angles.h"
#include "gui/panel_controls.h"
#include "gui/terminal.h"

class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QGridLayout;
class QKeyEvent;
class QCloseEvent;
class QMenu;
class QMenuBar;
class QByteArray;
class ZubMeshViewer;
struct ZubInt_Status;
struct zub_object;

// One connection of the panel wiring: the control, its Qt signal and the main window's slot,
// both as plain signatures (without the codes of Qt's SIGNAL and SLOT macros), and the
// member name of the control.
// Output names of the save commands: the default extension is appended when its word occurs
// nowhere in the file's own name, the part after the last '/' (".mesh" -> ".meshb", ".sol" ->
// ".solb", ".state" -> ".state"); the field file of a mesh name is the name cut before the
// first ".mesh" of its own name, given ".solb" when ".sol" occurs nowhere in the rest of it.
QString zubMeshOutputName(const QString& name);
QString zubSolutionOutputName(const QString& name);
QString zubStateOutputName(const QString& name);
QString zubSolutionNameOfMesh(const QString& meshName);
// The report of a mesh write by the file commands: on the console the written name, or the
// status code and message of a failure, which the viewer's terminal panel then shows with the
// file and the reason.
void zubReportMeshWrite(ZubMeshViewer* viewer, const QByteArray& name, int result,
                        const ZubInt_Status& status);

// A check box's state as a flag for the switch slots: 1 checked, 0 unchecked, -1 for any other
// state, after printing `warning` (a format taking the state).
int zubCheckFlag(int state, const char* warning);

// Fills the viewer's table of calls into its main window, terminal panel and bottom bar (once;
// every main window's constructor calls it before it makes its viewer).
void zubInstallViewerShell();

struct ZubPanelConnection {
  QObject* sender;
  const char* signal;
  const char* slot;
  const char* control;
};

// The lefts of a row of windows whose frames are `widths` wide (and `heights` high, their tops
// shared; none given: one height), on a screen area of `areaWidth` pixels from `areaLeft`, the
// first window's frame at `firstLeft` now. Windows that fit side by side from the first's left
// lie there, each just right of the one before; windows that fit from the area's left edge lie
// side by side from there. Otherwise the lefts spread from the left edge in even steps, the
// last where the widest window would end at the right edge: each window's left right of the
// one before, and its right edge right of those of the windows before it that are at least as
// high, so that no window lies wholly over another or at another's place (for 2 to 6 windows
// of 800 pixels on screens 1280 to 2560 wide). Where the windows cannot all lie wholly on the
// area so (one wider than it, or as wide: two of 1280 on 1280), their lefts share it out (a
// width of 1400 on 1280: 0, 427 and 853 for three), each window's left part on it, and each
// window that fits wholly on it wherever the windows after it still find their places (1400,
// 800 and 800 on 1280: 0, 240 and 480); a window then goes right of a frame before it that
// would hold it only where that keeps it so. One left per width, in order.
std::vector<int> zubRowPlaces(const std::vector<int>& widths, int firstLeft, int areaLeft,
                              int areaWidth, const std::vector<int>& heights = {});

class ZubMeshViewerWidget : public QWidget, private ZubPanelControls {
  Q_OBJECT

 public:
  // Number of entries of the recent-file list and of its menu actions.
  static constexpr int kMaxRecentFiles = 30;
  // Default size of the scene of a new window.
  static constexpr int kSceneWidth = 800;
  static constexpr int kSceneHeight = 600;

  ZubMeshViewerWidget(QSurfaceFormat format, int index, int count);
  // The tool windows have no parent (each is a top-level window of its own): they go here.
  ~ZubMeshViewerWidget() override;

  // The window's viewer (its scene window).
  ZubMeshViewer* getWindow() const { return meshViewer; }
  ZubTerm* getTerm() { return &terminal; }
  ZubBottom* getBottom() { return &bottomBar; }
  int getWindowIndex() const { return windowIndex; }
  ZubMeshViewerWidget* getPrevWidget() const { return prevWidget; }
  ZubMeshViewerWidget* getNextWidget() const { return nextWidget; }
  // False when the scene's OpenGL context could not be made: the window then draws nothing,
  // and a batch caller exits non-zero.
  bool openGLReady() const { return glReady; }
  // Writes a number's text into an edit with the cursor at its start, so that an edit narrower
  // than the text shows how it begins; an edit that has the focus keeps the cursor at the end,
  // where the user types on (nothing without the edit).
  static void showNumberText(QZubLineEdit* edit, const QString& text);
  // What a typed number may be (typedNumber below).
  enum class NumberRange { Finite, FiniteSingle, NotNaN, Translation };
  // Refreshes of the Cut-plane, State-manager and Solution panels from the scene, run by the
  // viewer at the start of every render, in this order.
  void ZubUpdateClipMenu();
  void ZubUpdateStateMenu();
  void ZubUpdateSolMenu();
  // The three refreshes in their order, refused while they already run in this window (a
  // slot they set off renders, and the render asks for them again).
  void refreshPanels();
  // The coordinate warp of the Mesh modification panel, as the viewer asks for it: applied
  // with the panel's field and scale, restored and applied again after new fields, and the
  // panel's check box ticked when a build finds a warp chosen but not applied.
  void applyCrdWarp();
  void resetAndApplyWarp();
  void setwarpVec();
  // Applies colormap item `index` of the colormap combos (item 0, the title, and item 1 both
  // give the first colormap); under propKeys in the linked windows as well. Renders nothing.
  void changecolormap(int index);
  // The enabled state of the solution controls of the Solution panel, of the State Manager and
  // of the Solution Modifications panel (when it exists): on while a field is loaded.
  void setSolutionEnable();
  void setSolutionStateEnable();
  void setSolModifSolEnable();
  // The field-kind items ("curSol", then "SOLVER" and "SOLELT" for the kinds present) and the
  // field items of the current kind, each combo cleared first; nothing is selected.
  void setcurSolBox(QZubComboBox* box);
  void setithSolBox(QZubComboBox* box);
  void setcurSolStateBox();
  void setithSolStateBox();
  // Enables the warp controls while a field is loaded (nothing without the panel).
  void setSolModifMeshEnable();
  // The scene was freed: the Quality and Jacobian panels' extrema fields back to "0" and
  // disabled, the quality line back to its first text.
  void resetAnalysisPanels();
  // Moves the window, keeping its top, to its place in the row of the linked windows that
  // `left` (the window before it) belongs to, on the screen `left` is on, by zubRowPlaces over
  // the frames of the whole row: just right of `left` when the row fits side by side, else
  // spread over the screen. Placing the second window of a row may move the first too (to the
  // screen's left edge); the windows after it are placed by their own calls, in order.
  void placeBeside(const ZubMeshViewerWidget* left);
  // The jacobian just computed into the Jacobian panel: its extrema in the fields, the count
  // field enabled, the label asking for the filter.
  void showJacobianExtrema();

  void LinkMeshViewerWidget(ZubMeshViewerWidget* w);
  // The 3-D view becomes w x h pixels and the window grows or shrinks around it (down to the
  // layout's minimum of 160 pixels for the view's row).
  void setSize(int w, int h);
  void setWidgetNameFromFileName(const QString& name);

  // Recent files.
  void addRecentFile(const QString& name);
  void setCurrentFile(const QString& path);
  void updateRecentFileActions();
  static QString strippedName(const QString& path);
  QString currentFile() const { return curFile; }

  // The mesh-open sequence of the File menu, the recent files and drops, up to the load:
  // clears the scene, titles the window, loads mesh and fields. The callers reset the
  // shaders and render.
  void openMeshFile(const QString& name);

  // Tool windows and wiring.
  void clearWidgets();
  void createWidgets();
  void closeWidgets();
  void connectButton();
  void disconnectButton();
  // The rows of the panel wiring, with the controls as they stand now.
  std::vector<ZubPanelConnection> panelConnections() const;
  void openMenu(int menu);

  void createActions();
  void createMenus();
  void deletecontextMenu();
  QMenu* getContextMenu() const { return contextMenu; }
  QMenuBar* getMenuBar() const { return menuBar; }

  // Setting that holds the documentation address shown by Help > Link Website.
  static const char* kDocumentationKey;
  static const char* kDocumentationDefault;
  // The title of a window that shows no file.
  static const char* kNoFileTitle;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The 3-D view is a window of its own inside the container: the drags and drops over it
  // reach it, not this widget, and are handed to the two handlers above.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  void contextMenuRequest(QContextMenuEvent* event) { contextMenuEvent(event); }
  // The rotation q given to every linked window, each rendered.
  void propagateViewxyz(QQuaternion q);

  // File commands.
  void openMesh();
  void openSolution();
  void loadState();
  void saveImage();
  void saveMesh();
  void saveSol();
  void saveMeshSol();
  void writeState();
  void saveVisibleElements();
  void saveVisibleElementsClean();
  void setWindowSize();

  // Utility and context commands.
  void movie();
  void checkSurf();
  void seqState();
  void setBB();
  void setBBVisible();
  void miniMesh();
  void bigMesh();
  void discardUnpicked();
  void showVerticesNumbers();
  void drawPickedNormals();
  void saveCappingMesh();

 private slots:
  void openRecentFile();
  void showhelp();

  // Builders of the tool windows, in the order createWidgets() calls them.
  void preferences();
  void cutplane();
  void stateWidget();
  void meshWidget();
  void viewWidget();
  void solWidget();
  void qalWidget();
  void jacWidget();
  void specWidget();
  void modifMeshWidget();
  void modifSolWidget();
  void solFilWidget();
  void plotLineWidget();
  void helpStateWidget();
  void helpshortcutsWidget();
  void allSolsWidgets();
  void cadWidget();

  // Openers of the tool windows (openMenuState and openCADManager are panel actions).
  void openMenuPreferences();
  void openMenuCutplane();
  void openMenuView();
  void openMenuMesh();
  void openMenuSol();
  void openMenuModifMesh();
  void openMenuModifSol();
  void openMenuSpecial();
  void openMenuPlotLine();
  void openMenuHelpShortcuts();
  void openMenuHelpState();
  void openMenuAllSolutions();
  void openMenuQal();
  void openMenuJac();
  void openMenuFilSol();

  // Panel actions: the slots behind the panel controls, the CAD menu, the State Manager and
  // CAD Manager openers, the reload command and the refreshes of the openers.
  void allSolsGoTo1();
  void allSolsLoadFiles();
  void allSolsNext();
  void allSolsPlay();
  void allSolsPrev();
  void changemeshEdgRef();
  void changemeshEdgTyp(const int);
  void changemeshSrfRef();
  void changemeshSrfTyp(const int);
  void chgEltRefAnalyse();
  void chgEltRefFillPicked();
  void chgEltRefUpdate();
  void chgIdsRefAnalyse();
  void chgIdsRefFillPicked();
  void chgIdsRefUpdate();
  void chgRefConnected();
  void defPlaneGenerate();
  void defPlaneP1FillPicked();
  void defPlaneP2FillPicked();
  void defPlaneP3FillPicked();
  void doCADshowBox(int);
  void doCADsolidBool();
  void filterJacSlot();
  void filterQalSlot();
  void filterSolSlot();
  void launchJacMinMax();
  void launchJacobianFull();
  void launchQuality();
  void launchQualityMinMax();
  void launchSolMinMax();
  void openCAD();
  void openCADManager();
  void openCADTess();
  void openMenuState();
  void plotLineExtract();
  void plotLineP1FillPicked();
  void plotLineP2FillPicked();
  void removeInvalidElements();
  void resetPal();
  void resetStatePal();
  void resetTrans();
  void resetWarpCrd();
  void resetWidgetClip();
  void saveModelCAD();
  void setAllNorArrowsSli(int);
  void setallSolsGoToi(const int);
  void setallSolsInterval(const int);
  void setallSolsSli(int);
  void setAng1(double);
  void setAng2(double);
  void setAng3(double);
  void setAngButton(int);
  void setAxisButton(int);
  void setAxisOn(int);
  void setBboxOn(int);
  void setCADbbox();
  void setCADscaling();
  void setCADscalingparam();
  void setCapping(bool);
  void setCenter();
  void setCenterPickedPlane();
  void setchgRefTypBox(zub_object* obj);
  void setcolormap(const int);
  void setColorVectorArrows(int);
  void setcompStateVec();
  void setcompVec();
  void setcompVecBox();
  void setcompVecStateBox();
  void setCornerOn(int);
  void setcurSol();
  void setcurSolModifSolBox();
  void setcurSolVisuBox();
  void setithSolVisuBox();
  void setithSolModifSolBox();
  void setCutoffAboveOn(int);
  void setCutoffBelowOn(int);
  void setCutoffStateAboveOn(int);
  void setCutoffStateBelowOn(int);
  void setCutoffStateVal();
  void setCutoffVal();
  void setDefaultPlanes(int);
  void setDiscardUnpicked(int);
  void setDisplayBox(int);
  void setdisplayJac(int);
  void setDisplayPlane(int);
  void setdisplayQal1(int);
  void setDisplayText(int);
  void setDisplayTime(int);
  void setDisplayVectorArrows(int);
  void setDisPntOn(int);
  void setDrawAllNormals(int);
  void setDrawVerNormals(int);
  void setEdgeOn(int);
  void setEdgeOnState(int);
  void setellipsMetButton(int);
  void setEltchgRefTyp();
  void setfarPlane(double);
  void setFovy(double);
  void setHideSolSurfOn(int);
  void setHideSolSurfStateOn(int);
  void setHideSolVolOn(int);
  void setHideSolVolStateOn(int);
  void setHideSurfOn(int);
  void setHideSurfOnState(int);
  void setHideVolOn(int);
  void setIdschgRefTyp();
  void setInterpolatePal();
  void setInterpolateStatePal();
  void setInversePlane(int);
  void setIsoOn(int);
  void setIsoSiz(double);
  void setIsoSizState(double);
  void setithAllSolBox();
  void setithSol(const int);
  void setlengthAxis(double);
  void setlenMatrix(double);
  void setLineOn(int);
  void setLineOnState(int);
  void setLineSurfOn(int);
  void setLineSurfOnState(int);
  void setlogPal();
  void setlogStatePal();
  void setmeshCenterEdg();
  void setmeshCenterSrf();
  void setmeshEdgTypBox(zub_object* obj);
  void setmeshHideEdgOn(int);
  void setmeshHideSrfOn(int);
  void setmeshSrfTypBox(zub_object* obj);
  void setMetButton(int);
  void setMetOn(int);
  void setModeAllNor(int);
  void setModeVec(int);
  void setModeVerNor(int);
  void setMrgVertices1FillPicked();
  void setMrgVertices2FillPicked();
  void setNbrIso(int);
  void setnearPlane(double);
  void setNumPntOn(int);
  void setOpacityValueOn(int);
  void setPalette();
  void setPalOn(int);
  void setParameters();
  void setPntSolFilOn(int);
  void setPolygonNormal(int);
  void setPropBbButton(int);
  void setPropCentButton(int);
  void setPropClipButton(int);
  void setPropKeysButton(int);
  void setPropPickButton(int);
  void setPropSolButton(int);
  void setPropViewsButton(int);
  void setRenEdgMod(const int);
  void setRenMod(const int);
  void setrenumButton(int);
  void setRGBdefault0(double);
  void setRGBdefault1(double);
  void setRGBdefault2(double);
  void setRot();
  void setScrollButton(int);
  void setShaMod(const int);
  void setShowCenterPlane();
  void setShowMetrix();
  void setShowCut(int);
  void setShowNumber(int);
  void setShrinkMod(const int);
  void setShrinkSiz(double);
  void setSizeText(const int);
  void setSolButton(int);
  void setSolOn(int);
  void setStatePalette();
  void setStateParameters();
  void setStateUpdateClip();
  void setTesselOn(int);
  void setTesselOnState(int);
  void setTessOn(int);
  void setTessOnState(int);
  void setTextOn(int);
  void setTrans();
  void setTransDepthOn(int);
  void setTransOn(int);
  void setTransOnState(int);
  void setuAxis(double);
  void setUnifVec();
  void setUpdateAnglesView();
  void setUpdateClip();
  void setUpdateCutOff();
  void setUpdatePal();
  void setUpdateStateCutOff();
  void setUpdateStatePal();
  void setUseCutPlane(int);
  void setUsePalette(int);
  void setUseStatePalette(int);
  void setvAxis(double);
  void setVecArrowsSli(int);
  void setVerEltButton(int);
  void setVerNorArrowsSli(int);
  void setviewx1();
  void setviewx2();
  void setviewy1();
  void setviewy2();
  void setviewz1();
  void setviewz2();
  void setwarpithSol();
  void setwarpithSolBox();
  void setWarpscalingparam();
  void setWindowSizeState();
  void setWireSiz(double);
  void setWireSizState(double);
  void showElementsJacSlot();
  void showElementsQalSlot();
  void showElementsSolSlot();
  void updateMesh();
  // Puts the cut plane back after a rebuild of the scene and rebuilds its cut or capping.
  void restoreCutPlane(const double plane[4]);
  void updateMrgVertices();
  void useMergeVertices();
  void useWarpCrd(int);
  void validdefPlane();
  void validEltchgRef();
  void validIdschgRef();
  void validMrgVertices();
  void validplotLine();
  void writeFilSolMesh();

 private:
  friend class ZubMainWindowTest;
  // The tool windows, each with the builder that fills it.
  struct ToolWindow {
    QWidget* ZubMeshViewerWidget::*window;
    void (ZubMeshViewerWidget::*build)();
  };
  static constexpr int kToolWindowCount = 17;
  static const ToolWindow kToolWindows[kToolWindowCount];
  friend class ZubBottom;

  // Lays the menu bar, the scene, the terminal and the bottom bar out at once at the window's
  // current size (setSize measures and sizes on the laid-out window).
  void layOutNow();
  // Moves the window, where it would reach past an edge of the screen it is on, back within it
  // (left and top edges first when it is larger than the screen).
  void keepOnScreen();

  struct ActionRow;
  // The named actions in menu order (main_window_menus.cpp).
  static const ActionRow* actionRows(int* count);
  // Shows a tool window (restored, raised, focused); false, with the opener's warning, when
  // the window does not exist.
  bool showTool(QWidget* window, const char* warningName);
  // Qt's own file dialogs with this window as parent and the working directory as start;
  // the first chosen name, empty when cancelled. `selected`: the filter is also the selected
  // filter.
  QString askOpenName(const char* title, const char* filter, bool selected);
  QString askSaveName(const char* title, const char* filter, bool selected);
  void saveVisible(bool clean);
  // The CAD open commands: display mode 1 (fast) or 0 (tessellation with u and v).
  void openCADFile(int mode);
  // The six box edits filled from the model's own box (corner, then extents), or from the
  // scene's bounding box without a model.
  void fillCADBoxEdits();
  // A value of the CAD box as its edits show it: the shortest digits that read back to it, so
  // that a box read back from the edits is the box shown.
  static QString cadBoxText(double value);
  // The CAD panel's factor read into cadScaling, and its box edits into cadBox and handed to
  // the scene window for its drawing; false when a value was refused (the one in force kept).
  bool readCADscaling();
  bool readCADbbox();
  zub_object* meshObject() const;
  // Puts back the coordinates kept before the warp (main_window_warp.cpp).
  void resetCrdWarp();
  // The warp factor of the panel's edit (decimal commas read as points) given to the viewer; a
  // factor that is not a finite number is refused, the factor before kept.
  void readWarpScale();
  // The Edges (edges true) or Surfaces group of the Mesh panel: kind list, reference list,
  // reference state, hiding and centring (main_window_visibility.cpp).
  void fillRefKindBox(bool edges, zub_object* obj);
  void changeRefKind(bool edges, int index);
  void showRefState(bool edges);
  void hideRef(bool edges, int state);
  void centerOnRef(bool edges);

  // A real number typed into a panel edit (main_window_numbers.cpp), read as the panels read
  // numbers: the edit's text without the blanks around it, every "," first read as "." when
  // `commas`, by the decimal grammar of zub_ReadDecimal. A text that is no number (a word, an
  // empty field, "1.234.5") is refused, and so is one that reads as a number out of `range`:
  // Finite takes finite numbers, FiniteSingle those finite in single precision too (not
  // 1e39), Translation those below 2^24 in size (zubTranslationDrawable), NotNaN also either
  // infinity (a cut-off). A refusal returns false, after one line on the console and in the
  // terminal panel naming the field, the text, why ("an empty field is not a number", "<text>
  // is not a number", "<text> is not a finite number", "<text> is beyond single precision",
  // for a translation "<text> reaches " + kZubTranslationBound) and what is done instead. The
  // first form keeps `kept`: *value gets it, the edit shows it again (its start in sight), and
  // the line ends "<kept> is kept"; the second leaves *value and the edit alone and ends the
  // line with `instead`.
  bool typedNumber(QZubLineEdit* edit, const char* field, double kept, double* value,
                   NumberRange range = NumberRange::Finite, bool commas = true);
  bool typedNumber(QZubLineEdit* edit, const char* field, const char* instead, double* value,
                   NumberRange range = NumberRange::Finite, bool commas = true);
  // Whether the slot running ends the editing of a line edit because the focus went to one of
  // `readers`: controls whose own slots read that edit, next in the same click. Such a slot
  // reads with refusalsLeftToReader set: a text refused is then neither said nor replaced by
  // the value kept (the value in force stays), so that the control's slot refuses it once and
  // leaves its action undone, rather than acting with the value shown again.
  bool editingEndsIn(std::initializer_list<const QWidget*> readers) const;
  bool refusalsLeftToReader = false;
  // An integer typed into a panel edit (a reference, a vertex number): the edit's text without
  // the blanks around it, a whole number by the one reader of them (zub_ReadWholeInt: "7", "+7",
  // "1e3", "2.0") within the int range. Anything else ("abc", "1.5", "0x10", "7 8", an empty
  // field) is refused: false after one line on the console and in the terminal panel, "<field>:
  // <text> is not an integer: <instead>" ("an empty field is not an integer").
  bool typedInteger(QZubLineEdit* edit, const char* field, const char* instead, int* value);

  // The walks shared by families of panel slots (main_window_display.cpp): the linked
  // windows (previous chain, then next chain, nearest first); a check box of the switch form
  // given by its row, with an extra step run before the render; a mode combo by its row; the
  // tessellation level through one of its two spin boxes; the cut-off pair applied.
  void forEachLinked(const std::function<void(ZubMeshViewerWidget*)>& f);
  void runSwitch(const void* row, void (*extra)(ZubMeshViewerWidget*), int state);
  void runMode(const void* row, int index);
  void runTessLevel(QZubSpinBox* ZubPanelControls::*box, int level);
  void applyCutoff();
  // The two cut-offs of a panel read into cutoffVal; false when one was refused.
  bool readCutoffs(QZubLineEdit* below, QZubLineEdit* above);
  // The value-range filters of the Quality, Jacobian and Solution panels
  // (main_window_filters.cpp); `show` displays the selection. The solution filter prunes
  // `target`, a copy of the mesh object, when one is given; false when it refused its range
  // (max below min, or an edit without a finite number) and changed nothing.
  void showElementsQal(bool show);
  void showElementsJac(bool show);
  bool showElementsSol(bool show, zub_object* target);
  // The range of a filter as its two edits hold it (an extremum itself when its edit shows it
  // at six digits; the fields named "<what> Min" and "<what> Max"), and a print count (cut
  // toward zero, 0 below 1, clamped to the int range); false, said, for a text that is no
  // finite number.
  bool filterRange(const char* what, QZubLineEdit* minEdit, QZubLineEdit* maxEdit,
                   double fullMin, double fullMax, double* lo, double* hi);
  bool filterCount(QZubLineEdit* edit, const char* field, int* count);
  // A size spin box: 0 line width, 1 isoline width, 2 shrink factor.
  void runSize(int which, QZubDoubleSpinBox* ZubPanelControls::*box, double value);
  // One of the seven propagation switches of the Preferences panel, by its row
  // (main_window_preferences.cpp).
  void runPropagationSwitch(const void* row, int state);
  // One of the four report switches of the Preferences panel, by its row.
  void runReportPreference(const void* row, int state);
  // The palette edits of one panel, by its row (main_window_palette.cpp): read into
  // palArray (false when a level was refused); the levels of palArray checked to ascend
  // (with endsOnly, Pal Min against Pal Max), refused with one line and the palette in force
  // taken back into palArray and the edits when they do not; palArray written into them;
  // palArray applied here and under propSol in the linked windows (applyLevels; applyPalette
  // reads and checks first, and applies nothing on a refusal); the inner levels spaced evenly
  // or logarithmically, written and applied.
  bool readPalette(const void* row);
  bool levelsAscend(const void* row, bool endsOnly);
  void writePalette(const void* row);
  void applyPalette(const void* row);
  void applyLevels();
  void spacePalette(const void* row, bool logarithmic);
  // A palette level or cut-off the user typed keeps its text through the panel refreshes
  // until it is applied or reset; these hand the edits of both panels back to the refresh.
  void releaseTypedPalette();
  void releaseTypedCutoffs();
  // The component items of a component combo; the component chosen in one
  // (main_window_field.cpp).
  void fillComponentBox(QZubComboBox* box);
  void chooseComponent(QZubComboBox* box);
  // The Modify View panel (main_window_view.cpp): the angle boxes written back with box
  // `which` set to `value`; the rotation of pitch, yaw and roll in degrees given to this and
  // every linked window; an axis view by its row.
  void showAngles(int which, double value);
  void rotateFromAngles(double pitch, double yaw, double roll);
  void setAxisView(const void* view);

  // The two reference-change groups of the Mesh Modifications panel, by their row, and the
  // fill of a merge edit from the last pick (main_window_references.cpp,
  // main_window_merge.cpp).
  void refChooseKind(const void* group);
  void refValid(const void* group);
  bool refInputGiven(const void* group);
  // The numbers (or references) of a group's list that name something of the mesh; the other
  // entries of the list go to *unknown as typed, and refLeftOut says them on the console and
  // in the terminal panel.
  std::vector<int> refList(const void* group, int code, bool* refused,
                           std::vector<std::string>* unknown);
  void refLeftOut(const void* group, int code, const std::vector<std::string>& unknown);
  void refAnalyse(const void* group);
  void refUpdate(const void* group);
  int refPickedKind();
  void refSelectKind(const void* group, int kind);
  void mergeFillPicked(QZubLineEdit* edit);
  // The cut plane (main_window_cutplane.cpp): the four coefficient edits of a panel read
  // into planeParam and given to the scene window; the plane applied as a row says (which
  // edits, recentred or not, marker moved or not, which propagation); a display switch of the
  // Cut Plane panel by its row; a point of the three-point plane filled from the pick.
  bool readPlaneEdits(const void* edits);
  void applyPlane(const void* row);
  void UpdateClipWithoutModif();
  void runClipDisplay(const void* row, int state);
  void fillPlanePoint(int row);
  // The overlays (main_window_overlay.cpp): an arrow overlay marked out of date in this and
  // every linked window; a plain switch, a vector-arrow switch, a length mode and a length
  // factor by their rows.
  void resetVecArrowsCompil();
  void resetVerNorArrowsCompil();
  void resetNormalsArrowsCompil();
  void markArrows(const void* row);
  void runOverlaySwitch(const void* row, int state);
  void runArrowSwitch(const void* row, int state);
  void runArrowMode(const void* row, int index);
  void runArrowSize(const void* row, int size);

  // The analysis commands (main_window_analysis.cpp): the quality extrema into the label, the
  // console and the fields; a jacobian command of mode 1 (exact) or 2 (minimal); a display
  // check box of the Quality or Jacobian panel by its row.
  void showQualityExtrema();
  void runJacobianCommand(int mode);
  void runAnalysisDisplay(const void* row, int state);

  int windowIndex = 1;
  // The window's mesh viewer, embedded in sceneContainer.
  ZubMeshViewer* meshViewer = nullptr;
  ZubTerm terminal;
  ZubBottom bottomBar;
  ZubMeshViewerWidget* prevWidget = nullptr;
  ZubMeshViewerWidget* nextWidget = nullptr;
  QSettings settings;
  bool glReady = false;
  // Set by the first closeEvent: a window closed again (close() on a hidden window still
  // delivers the event) neither unlinks nor says farewell twice.
  bool closed = false;
  // Set while refreshPanels runs.
  bool refreshing = false;
  // The Euler angles (radians) of viewQuat as the State Manager refresh last read them.
  RollPitchYaw viewAngles = {0, 0, 0};

  QWidget *prefWindow = nullptr, *cutPlaneWindow = nullptr, *viewWindow = nullptr,
          *meshWindow = nullptr, *stateWindow = nullptr, *solWindow = nullptr,
          *qalWindow = nullptr, *jacWindow = nullptr, *specWindow = nullptr,
          *solFilWindow = nullptr, *modifMeshWindow = nullptr, *modifSolWindow = nullptr,
          *plotLineWindow = nullptr, *helpStateWindow = nullptr, *helpShortcutsWindow = nullptr,
          *allSolsWindow = nullptr;
  QWidget* sceneContainer = nullptr;
  QGridLayout* gridLayout = nullptr;
  QMenu* contextMenu = nullptr;

  QMenuBar* menuBar = nullptr;
  QMenu *fileMenu = nullptr, *cadMenu = nullptr, *toolsMenu = nullptr, *stateMenu = nullptr,
        *utilitiesMenu = nullptr, *filtersMenu = nullptr, *helpMenu = nullptr;
  QMenu* recentFilesMenu = nullptr;
  QAction* recentFileActs[kMaxRecentFiles] = {};
  QWidget* cadWindow = nullptr;
  QString curFile;

  // Data of the panel actions reset with the controls: the mesh window's references of the
  // chosen kind, and the element kinds chosen in the two reference-change groups (-1: none).
  int nbrRefMeshKind = 0;
  int* lstRefMeshKind = nullptr;
  int eltchgRefTyp = -1;
  int idschgRefTyp = -1;
  // The lower and upper cut-off values read from the edits of either panel.
  float cutoffVal[2] = {0.f, 0.f};
  // The five palette levels (min, q1, mid, q3, max) last read from either panel's edits.
  float palArray[5] = {0.f, 0.f, 0.f, 0.f, 0.f};
  // The view values last read from the centre, rotation (w, x, y, z) and translation edits,
  // and the last rotation computed from angles.
  double centerVal[3] = {0, 0, 0};
  double rotVal[4] = {0, 0, 0, 0};
  double transVal[3] = {0, 0, 0};
  Quaternion viewQuat = {1, 0, 0, 0};
  // The cut plane a, b, c, d as last read from the coefficient edits of either panel.
  double planeParam[4] = {0, 0, 0, 0};
  // The CAD panel's values as last read from its edits: the scaling factor, and the box
  // (lowest corner x, y, z, then extents dx, dy, dz).
  double cadScaling = 1.0;
  double cadBox[6] = {0, 0, 0, 0, 0, 0};

  // The named actions, each called after the slot it triggers.
  QAction *openMeshAct = nullptr, *openSolutionAct = nullptr, *saveImageAct = nullptr,
          *saveMeshAct = nullptr, *saveSolAct = nullptr, *saveMeshSolAct = nullptr,
          *openMenuPreferencesAct = nullptr;
  QAction *openCADAct = nullptr, *openCADTessAct = nullptr, *openCADManagerAct = nullptr,
          *saveModelCADAct = nullptr;
  QAction *setWindowSizeAct = nullptr, *openMenuCutplaneAct = nullptr,
          *openMenuViewAct = nullptr, *openMenuMeshAct = nullptr, *openMenuSolAct = nullptr,
          *openMenuModifMeshAct = nullptr, *openMenuModifSolAct = nullptr,
          *openMenuSpecialAct = nullptr;
  QAction *loadStateAct = nullptr, *openMenuStateAct = nullptr, *writeStateAct = nullptr;
  QAction *movieAct = nullptr, *checkSurfAct = nullptr, *seqStateAct = nullptr,
          *openMenuPlotLineAct = nullptr, *openMenuAllSolutionsAct = nullptr,
          *setBBAct = nullptr, *setBBVisibleAct = nullptr;
  QAction *openMenuQalAct = nullptr, *openMenuJacAct = nullptr, *openMenuFilSolAct = nullptr;
  QAction *showhelpAct = nullptr, *openMenuHelpShortcutsAct = nullptr,
          *openMenuHelpStateAct = nullptr;
  QAction *miniMeshAct = nullptr, *bigMeshAct = nullptr, *discardUnpickedAct = nullptr,
          *showVerticesNumbersAct = nullptr, *updateMeshAct = nullptr,
          *drawPickedNormalsAct = nullptr, *saveCappingMeshAct = nullptr;
};
