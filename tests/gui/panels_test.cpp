// The seventeen tool windows as built: every stored control with its object name in window 3,
// text, fixed size, enabled state and placement; combo items with their data; spin-box and
// slider ranges; titles; the help lists; the preferences shown from a store; and the controls
// named by the panel wiring. Expected values are the panels' own tables, typed here again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "gui/panel_builder.h"
#include "gui/qzubwidgets.h"
#include "gui/range_slider.h"

namespace {
using C = ZubPanelControls;

// The values index the window array, the title table and the panel column of the rows, so the
// order here, the order of the titles and the meaning of each row must change together. PanelCount
// stays last: with 17 names before it starting at 0, it is 17 and sizes the arrays.
enum Panel {
  Pref, Cut, State, Mesh, View, Sol, Qal, Jac, Spec, ModifMesh, ModifSol, SolFil, PlotLine,
  HelpState, HelpShort, AllSols, Cad, PanelCount
};

// The seventeen windows of one main window, built in the main window's order.
struct Panels {
  // Plays the main window. It is declared first, so it is destroyed last, after the windows. The
  // three quality edits that are its children (qal1Min, qal1Max, qal1n) are deleted by it, which
  // is why the destructor leaves them alone.
  QWidget owner;
  // Raw pointers filled in by the builder. The record owns nothing: a control belongs to its Qt
  // parent once it has one, and otherwise to the destructor below.
  C c;
  // Deleting a window deletes every control laid out inside it. These pointers are released after
  // the destructor body has run, so the control record still points at live objects while the body
  // uses it.
  std::unique_ptr<QWidget> window[PanelCount];

  // The index ends up in the object names and the titles. The start values give the scene the
  // controls are first set from, such as the field of view, the near and far planes, the arrow
  // sizes and whether a field is loaded.
  Panels(int index, const ZubPanelStart& start)
  {
    // All windows exist before the first build call, without a parent, so each is a separate
    // top-level widget that the unique_ptr alone deletes.
    for (auto& w : window) w.reset(new QWidget(nullptr));
    // The builder writes into the control record and is gone when the constructor ends. The
    // controls outlive it because the windows, the main window or the destructor hold them by
    // then.
    ZubPanelBuilder b(c, &owner, index, start);
    // Each call fills one window. The enum value must match the method, since the tests look a
    // control up in the window its row names: building the cut plane into the State slot would
    // fail the placement check of every row of both panels.
    b.preferences(window[Pref].get());
    b.cutplane(window[Cut].get());
    b.stateWidget(window[State].get());
    b.meshWidget(window[Mesh].get());
    // Leaves viewFarPlaneLabel built but not laid out. The near and far planes share one label and
    // one slider in the panel.
    b.viewWidget(window[View].get());
    // Leaves unifVecBox without a parent, so it appears in the list of unplaced controls.
    b.solWidget(window[Sol].get());
    b.qalWidget(window[Qal].get());
    // Fills 13 members but shows two, the button for the extrema and its result line. Of the other
    // 11, eight have no parent and are deleted by the destructor, and three edits are children of
    // the main window.
    b.jacWidget(window[Jac].get());
    b.specWidget(window[Spec].get());
    b.modifMeshWidget(window[ModifMesh].get());
    b.modifSolWidget(window[ModifSol].get());
    b.solFilWidget(window[SolFil].get());
    b.plotLineWidget(window[PlotLine].get());
    // The two help windows store no control in the record, so no row names them. Their test finds
    // the label through the children of the window instead.
    b.helpStateWidget(window[HelpState].get());
    b.helpshortcutsWidget(window[HelpShort].get());
    b.allSolsWidgets(window[AllSols].get());
    b.cadWidget(window[Cad].get());
  }
  // Runs before any member is destroyed, so the pointers are still valid. A parentless control
  // missing from the list would leak at the end of every test that builds the panels, since no Qt
  // parent deletes it.
  ~Panels()
  {
    // Controls that were never laid out belong to nobody but their member.
    for (QWidget* w : unplaced()) delete w;
  }
  // Must agree with the rows whose last column is false: there are 13 of them, and the ten here
  // are those without the three edits owned by the main window. When a panel starts or stops
  // showing a control, change the row and this list together.
  std::vector<QWidget*> unplaced() const
  {
    return {c.qal1FormulaLabel, c.qal1FilLabel, c.qal1Box, c.displayqal1Box, c.qal1FilBox,
            c.qal1ShowBox, c.qal1RangeLabel, c.qal1nLabel, c.viewFarPlaneLabel, c.unifVecBox};
  }
};

// One stored control: its member, window, object name in window 3 ("" for none), text (null:
// not checked), fixed size (0: natural; a negative width fixes the height alone), enabled
// state without a loaded field, and whether the window shows it.
struct Row {
  // A plain function pointer, not a widget pointer, because the table is built before any panel
  // exists. Each test passes its own control record and gets the widget of that build. The lambdas
  // capture nothing, which is what lets them convert to this type.
  QWidget* (*get)(const C&);
  // The exact spelling of the member. Besides labelling failures, it is compared with the names in
  // the expected sets of checked boxes and with the names read from the wiring source, so it can't
  // be a free description.
  const char* member;
  // The window the control is expected in. For a row that is not placed it says which window must
  // not contain the control.
  Panel panel;
  // Always compared, also when empty: an unnamed label must really have no object name. The index
  // follows a colon, an underscore or nothing, depending on the control, as in "cli:aEdi:3",
  // "defPlaneP1XEdi_3" and "mrgVerPicked1Edi3".
  const char* name;
  // Null and "" mean different things. Null skips the check, as for combo boxes, spin boxes and
  // sliders; "" demands an empty text, as for an edit that starts blank.
  const char* text;
  // Both numbers are in pixels. For example 75, 20 pins minimum and maximum to 75 by 20, while -1,
  // 20 pins the height to 20 and leaves the width unchecked. With 0, 0 no size is compared.
  int width, height;
  // The enabled value holds for a default start, where no solution is loaded. The state with a
  // loaded field has its own test, which does not read this column.
  bool enabled, placed;
};
// Expands to two initializers, the getter and the member's name as a string, so one mention fills
// the first two columns and they can't drift apart. The explicit return type turns each control
// class into a QWidget pointer. The macro stays defined because the placement table near the end
// uses it too.
#define M(m) [](const C& c) -> QWidget* { return c.m; }, #m

// clang-format off
const Row kRows[] = {
  // Preferences
  {M(solBox), Pref, "cli:solBox:3", "Print Solution Info when picking", 0, 0, true, true},
  {M(angBox), Pref, "cli:angBox:3", "Print Angles when picking", 0, 0, true, true},
  {M(scrollBox), Pref, "cli:scrollBox:3", "Activate Scrolling Wheel", 0, 0, true, true},
  {M(axisBox), Pref, "cli:axisBox:3", "Display Orientation Axis", 0, 0, true, true},
  {M(metBox), Pref, "cli:metBox:3", "Show metric when picking", 0, 0, true, true},
  {M(ellipsMetPrefBox), Pref, "cli:ellipsMetPrefBox:3", "Ellipsoids metrics", 0, 0, true, true},
  {M(renumInfoBox), Pref, "cli:renumInfoBox:3", "Display renumbering qualities", 0, 0, true, true},
  {M(verEltBox), Pref, "cli:verEltBox:3", "Print Vertices Crd when picking elts", 0, 0, true, true},
  {M(disTimeBox), Pref, "cli:disTimeBox:3", "Display time in window instead of sol field index", 0, 0, true, true},
  {M(sizeTextBox), Pref, "sizeTextBox:3", nullptr, 175, 20, true, true},
  {M(propKeysBox), Pref, "cli:propKeysBox:3", "Propagate Buttons", 0, 0, true, true},
  {M(propSolBox), Pref, "cli:propSolBox:3", "Propagate Solution", 0, 0, true, true},
  {M(propViewsBox), Pref, "cli:propViewsBox:3", "Propagate Views", 0, 0, true, true},
  {M(propClipBox), Pref, "cli:propClipBox:3", "Propagate Clip Plane", 0, 0, true, true},
  {M(propPickBox), Pref, "cli:propPickBox:3", "Propagate Picking", 0, 0, true, true},
  {M(propCentBox), Pref, "cli:propCentBox:3", "Propagate Coordinates Center Scene", 0, 0, true, true},
  {M(propBbBox), Pref, "cli:propBbBox:3", "Set same Bounding Box when several windows", 0, 0, true, true},
  // Cut plane
  {M(xyzBox), Cut, "cli:xyzBox:3", nullptr, 80, 20, true, true},
  {M(aLabel), Cut, "", "a ", 10, 20, true, true},
  {M(aEdi), Cut, "cli:aEdi:3", "0", 100, 20, true, true},
  {M(bLabel), Cut, "", "b ", 10, 20, true, true},
  {M(bEdi), Cut, "cli:bEdi:3", "0", 100, 20, true, true},
  {M(cLabel), Cut, "", "c ", 10, 20, true, true},
  {M(cEdi), Cut, "cli:cEdi:3", "0", 100, 20, true, true},
  {M(dLabel), Cut, "", "d ", 10, 20, true, true},
  {M(dEdi), Cut, "cli:dEdi:3", "0", 100, 20, true, true},
  {M(cutBox), Cut, "cli:cutBox:3", "Capping", 120, 20, true, true},
  {M(disbBox), Cut, "cli:disbBox:3", "Display Box", 120, 20, true, true},
  {M(distBox), Cut, "cli:distBox:3", "Display Text", 120, 20, true, true},
  {M(dispBox), Cut, "cli:dispBox:3", "Display Plane", 120, 20, true, true},
  {M(invBox), Cut, "cli:invBox:3", "Inverse Plane", 120, 20, true, true},
  {M(centpBox), Cut, "centpBox:3", "Center to Picked", 140, 40, true, true},
  {M(updBox), Cut, "updBox:3", "Update", 80, 40, true, true},
  {M(resBox), Cut, "resBox:3", "Reset", 80, 40, true, true},
  {M(defPlaneP1Label), Cut, "", "P1: X Y Z", 0, 0, true, true},
  {M(defPlaneP2Label), Cut, "", "P2: X Y Z", 0, 0, true, true},
  {M(defPlaneP3Label), Cut, "", "P3: X Y Z", 0, 0, true, true},
  {M(defPlaneP1XEdi), Cut, "defPlaneP1XEdi_3", "", 75, 20, true, true},
  {M(defPlaneP1YEdi), Cut, "defPlaneP1YEdi_3", "", 75, 20, true, true},
  {M(defPlaneP1ZEdi), Cut, "defPlaneP1ZEdi_3", "", 75, 20, true, true},
  {M(defPlaneP2XEdi), Cut, "defPlaneP2XEdi_3", "", 75, 20, true, true},
  {M(defPlaneP2YEdi), Cut, "defPlaneP2YEdi_3", "", 75, 20, true, true},
  {M(defPlaneP2ZEdi), Cut, "defPlaneP2ZEdi_3", "", 75, 20, true, true},
  {M(defPlaneP3XEdi), Cut, "defPlaneP3XEdi_3", "", 75, 20, true, true},
  {M(defPlaneP3YEdi), Cut, "defPlaneP3YEdi_3", "", 75, 20, true, true},
  {M(defPlaneP3ZEdi), Cut, "defPlaneP3ZEdi_3", "", 75, 20, true, true},
  {M(defPlaneP1FillBox), Cut, "defPlaneP1FillBox:3", "Fill Point 1 with picked", 150, 40, true, true},
  {M(defPlaneP2FillBox), Cut, "defPlaneP2FillBox:3", "Fill Point 2 with picked", 150, 40, true, true},
  {M(defPlaneP3FillBox), Cut, "defPlaneP3FillBox:3", "Fill Point 3 with picked", 150, 40, true, true},
  {M(defPlaneGenerateBox), Cut, "defPlaneGenerateBox:3", "Def plane from 3 pts", 150, 40, true, true},
  // State manager: clip planes
  {M(aStateLabel), State, "", "a", 0, 0, true, true},
  {M(bStateLabel), State, "", "b", 0, 0, true, true},
  {M(cStateLabel), State, "", "c", 0, 0, true, true},
  {M(dStateLabel), State, "", "d", 0, 0, true, true},
  {M(aStateEdi), State, "cli:aStateEdi:3", "0", 75, 20, true, true},
  {M(bStateEdi), State, "cli:bStateEdi:3", "0", 75, 20, true, true},
  {M(cStateEdi), State, "cli:cStateEdi:3", "0", 75, 20, true, true},
  {M(dStateEdi), State, "cli:dStateEdi:3", "0", 75, 20, true, true},
  {M(updClipStateBox), State, "updClipStateBox:3", "Update Cut", 0, 0, true, true},
  {M(UseCutPlaneBox), State, "state:UseCutPlaneBox:3", "UseCutPlane", 0, 0, true, true},
  {M(ShowCutBox), State, "state:ShowCutBox:3", "ShowCut", 0, 0, true, true},
  {M(CappingStateBox), State, "state:CappingStateBox:3", "Capping", 0, 0, true, true},
  // mesh
  {M(LineOnStateBox), State, "state:LineOnStateBox:3", "LineOn", 0, 0, true, true},
  {M(TessLevelStateLabel), State, "", "TessLevel", -1, 20, true, true},
  {M(TessLevelStateBox), State, "state:TessLevelStateBox:3", nullptr, 0, 0, true, true},
  {M(TessOnStateBox), State, "state:TessOnStateBox:3", "TessOn", 0, 0, true, true},
  {M(EdgeOnStateBox), State, "state:EdgeOnStateBox:3", "EdgeOn", 0, 0, true, true},
  {M(RenModStateBox), State, "RenModStateBox:3", nullptr, 175, 30, true, true},
  {M(RenEdgModStateBox), State, "RenEdgModStateBox:3", nullptr, 175, 30, true, true},
  // solution
  {M(SolOnStateBox), State, "SolOnStateBox:3", nullptr, 150, 20, false, true},
  {M(IsoOnStateBox), State, "IsoOnStateBox:3", nullptr, 150, 20, false, true},
  {M(PalOnStateBox), State, "state:PalOnStateBox:3", "PalOn", 0, 0, false, true},
  {M(UsePalStateBox), State, "state:UsePalStateBox:3", "UsePalette", 0, 0, false, true},
  {M(curSolStateBox), State, "curSolStateBox:3", nullptr, 175, 20, false, true},
  {M(ithSolStateBox), State, "ithSolStateBox:3", nullptr, 175, 20, false, true},
  {M(pal1StateLabel), State, "", "Pal Min", 0, 0, false, true},
  {M(pal2StateLabel), State, "", "Pal 2", 0, 0, false, true},
  {M(pal3StateLabel), State, "", "Pal 3", 0, 0, false, true},
  {M(pal4StateLabel), State, "", "Pal 4", 0, 0, false, true},
  {M(pal5StateLabel), State, "", "Pal Max", 0, 0, false, true},
  {M(pal1StateEdi), State, "cli:pal1StateEdi:3", "0", 75, 20, false, true},
  {M(pal2StateEdi), State, "cli:pal2StateEdi:3", "0", 75, 20, false, true},
  {M(pal3StateEdi), State, "cli:pal3StateEdi:3", "0", 75, 20, false, true},
  {M(pal4StateEdi), State, "cli:pal4StateEdi:3", "0", 75, 20, false, true},
  {M(pal5StateEdi), State, "cli:pal5StateEdi:3", "0", 75, 20, false, true},
  {M(updPalStateBox), State, "updPalStateBox:3", "Update Palette", 0, 0, false, true},
  {M(resetPalStateBox), State, "resetPalStateBox:3", "Reset Palette", 0, 0, false, true},
  {M(intPalStateBox), State, "intPalStateBox:3", "Interpolate Pal from Min/Max", 0, 0, false, true},
  {M(logPalStateBox), State, "logPalStateBox:3", "Set Log Palette", 0, 0, false, true},
  {M(colormapStateBox), State, "colormapStateBox:3", nullptr, 175, 20, false, true},
  {M(compVecStateBox), State, "compVecStateBox:3", nullptr, 175, 20, false, true},
  {M(IsoSizStateLabel), State, "", "IsoSiz", 0, 0, false, true},
  {M(IsoSizStateBox), State, "state:IsoSizStateBox:3", nullptr, 0, 0, false, true},
  {M(CutoffBelowOnStateBox), State, "state:CutoffBelowOnStateBox:3", "CutoffBelow", 0, 0, false, true},
  {M(CutoffBelowStateEdi), State, "cli:CutoffBelowStateEdi:3", "0", 75, 20, false, true},
  {M(CutoffAboveOnStateBox), State, "state:CutoffAboveOnStateBox:3", "CutoffAbove", 0, 0, false, true},
  {M(CutoffAboveStateEdi), State, "cli:CutoffAboveStateEdi:3", "0", 75, 20, false, true},
  {M(updCutOffStateBox), State, "updCutOffStateBox:3", "Update CutOff", 0, 0, false, true},
  {M(HideSolSurfOnStateBox), State, ":HideSolSurfOnStateBox:3", "Hide solutions on surfaces", 0, 0, false, true},
  {M(HideSolVolOnStateBox), State, ":HideSolVolOnStateBox:3", "Hide solutions on volumes", 0, 0, false, true},
  // other
  {M(TextOnBox), State, "state:TextOnBox:3", "TextOn", 0, 0, true, true},
  {M(LineSurfOnStateBox), State, "state:LineSurfOnStateBox:3", "LineSurfOn", 0, 0, true, true},
  {M(HideSurfOnStateBox), State, "state:HideSurfOnStateBox:3", "HideSurfOn", 0, 0, true, true},
  {M(TransOnStateBox), State, "state:TransOnStateBox:3", "TransOn", 0, 0, true, true},
  {M(ShaModStateBox), State, "ShaModStateBox:3", nullptr, 175, 30, true, true},
  {M(WireSizStateLabel), State, "", "WireSiz", 0, 0, true, true},
  {M(WireSizStateBox), State, "state:WireSizStateBox:3", nullptr, 0, 0, true, true},
  {M(loadFileStateBox), State, "loadFileStateBox:3", "Load State File", 0, 0, true, true},
  {M(genFileStateBox), State, "genFileStateBox:3", "Generate State File", 0, 0, true, true},
  // Mesh visualization
  {M(LineOnBox), Mesh, "mesh:LineOnBox:3", "Display elements (lines)", 0, 0, true, true},
  {M(EdgeOnBox), Mesh, "mesh:EdgeOnBox:3", "Display edges", 0, 0, true, true},
  {M(CornerOnBox), Mesh, "mesh:CornerOnBox:3", "Display corners and ridges", 0, 0, true, true},
  {M(HideSurfOnBox), Mesh, "mesh:HideSurfOnBox:3", "Hide surface elements", 0, 0, true, true},
  {M(LineSurfOnBox), Mesh, "mesh:LineSurfOnBox:3", "Display lines on surfaces", 0, 0, true, true},
  {M(TessOnBox), Mesh, "mesh:TessOnBox:3", "Display HO Tessellation", 0, 0, true, true},
  {M(TessLevelLabel), Mesh, "", "Level of tessellation", -1, 20, true, true},
  {M(TessLevelBox), Mesh, "mesh:TessLevelBox:3", nullptr, 0, 0, true, true},
  {M(OpacityValueLabel), Mesh, "", "Opacity percent", -1, 20, true, true},
  {M(OpacityValueBox), Mesh, "mesh:OpacityValueBox:3", nullptr, 0, 0, true, true},
  {M(TransOnBox), Mesh, ":TransOnBox:3", "Transparency", 0, 0, true, true},
  {M(TransDepthBox), Mesh, ":TransDepthBox:3", "Test depth", 0, 0, true, true},
  {M(AxisOnBox), Mesh, ":AxisOnBox:3", "Display axis", 0, 0, true, true},
  {M(DisPntBox), Mesh, ":DisPntBox:3", "Display all vertices (points)", 0, 0, true, true},
  {M(NumPntBox), Mesh, ":NumPntBox:3", "Display all vertices numbers", 0, 0, true, true},
  {M(HideVolOnBox), Mesh, ":HideVolOnBox:3", "Hide volume elements", 0, 0, true, true},
  {M(BboxOnBox), Mesh, ":BboxOnBox:3", "Display bounding box", 0, 0, true, true},
  {M(ShaModBox), Mesh, "ShaModBox:3", nullptr, 175, 30, true, true},
  {M(RenModBox), Mesh, "RenModBox:3", nullptr, 175, 30, true, true},
  {M(EdgRenModBox), Mesh, "EdgRenModBox:3", nullptr, 175, 30, true, true},
  {M(WireSizLabel), Mesh, "", "Size lines", 0, 0, true, true},
  {M(WireSizBox), Mesh, "mesh:WireSizBox:3", nullptr, 0, 0, true, true},
  {M(ShrinkSizLabel), Mesh, "", "Shrink", 0, 0, true, true},
  {M(ShrinkSizBox), Mesh, "mesh:ShrinkSizBox:3", nullptr, 0, 0, true, true},
  {M(ShrinkModBox), Mesh, "ShrinkModBox:3", nullptr, 200, 30, true, true},
  {M(meshEdgTypBox), Mesh, "meshEdgTypBox:3", nullptr, 150, 20, true, true},
  {M(meshEdgRefBox), Mesh, "meshEdgRefBox:3", nullptr, 100, 20, true, true},
  {M(meshHideEdgBox), Mesh, "mesh:meshHideEdgBox:3", "Hide", 0, 0, true, true},
  {M(meshCenterEdgBox), Mesh, "mesh:meshCenterEdgBox:3", "Center to ref", 0, 0, true, true},
  {M(meshSrfTypBox), Mesh, "meshSrfTypBox:3", nullptr, 150, 20, true, true},
  {M(meshSrfRefBox), Mesh, "meshSrfRefBox:3", nullptr, 100, 20, true, true},
  {M(meshHideSrfBox), Mesh, "mesh:meshHideSrfBox:3", "Hide", 0, 0, true, true},
  {M(meshCenterSrfBox), Mesh, "mesh:meshCenterSrfBox:3", "Center to ref", 0, 0, true, true},
  {M(drawAllNormalsBox), Mesh, "mesh:drawAllNormalsBox:3", "Draw surface normals", 0, 0, true, true},
  {M(modeAllNormalsBox), Mesh, "modeAllNormalsBox:3", nullptr, 175, 20, true, true},
  {M(AllNorArrowsSlider), Mesh, "", nullptr, 250, 30, true, true},
  {M(drawVerNormalsBox), Mesh, "mesh:drawVerNormalsBox:3", "Draw normals at vertices from file", 0, 0, true, true},
  {M(modeVerNormalsBox), Mesh, "modeVerNormalsBox:3", nullptr, 175, 20, true, true},
  {M(VerNorArrowsSlider), Mesh, "", nullptr, 250, 30, true, true},
  // Modify view
  {M(viewWindowSizeLabel), View, "", "WindowSize ", 0, 0, true, true},
  {M(viewCenterLabel), View, "", "Center ", 0, 0, true, true},
  {M(viewRotLabel), View, "", "Rotation ", 0, 0, true, true},
  {M(viewTransLabel), View, "", "Translation ", 0, 0, true, true},
  {M(viewNotesLabel), View, "", nullptr, 0, 0, true, true},
  {M(WindowSize1Edi), View, "cli:WindowSize1Edi:3", "", 75, 20, false, true},
  {M(WindowSize2Edi), View, "cli:WindowSize2Edi:3", "", 75, 20, false, true},
  {M(Rot1Edi), View, "cli:Rot1Edi:3", "", 75, 20, true, true},
  {M(Rot2Edi), View, "cli:Rot2Edi:3", "", 75, 20, true, true},
  {M(Rot3Edi), View, "cli:Rot3Edi:3", "", 75, 20, true, true},
  {M(Rot4Edi), View, "cli:Rot4Edi:3", "", 75, 20, true, true},
  {M(Ang1Edi), View, "state:Ang1Edi:3", nullptr, 75, 20, true, true},
  {M(Ang2Edi), View, "state:Ang2Edi:3", nullptr, 75, 20, true, true},
  {M(Ang3Edi), View, "state:Ang3Edi:3", nullptr, 75, 20, true, true},
  {M(Center1Edi), View, "cli:Center1Edi:3", "", 75, 20, true, true},
  {M(Center2Edi), View, "cli:Center2Edi:3", "", 75, 20, true, true},
  {M(Center3Edi), View, "cli:Center3Edi:3", "", 75, 20, true, true},
  {M(Trans1Edi), View, "cli:Trans1Edi:3", "", 75, 20, true, true},
  {M(Trans2Edi), View, "cli:Trans2Edi:3", "", 75, 20, true, true},
  {M(Trans3Edi), View, "cli:Trans3Edi:3", "", 75, 20, true, true},
  {M(updAnglesViewBox), View, "updAnglesViewBox:3", "Update from angles", 0, 0, true, true},
  {M(resetTransBox), View, "resetTransBox:3", "Reset translation", 0, 0, true, true},
  {M(viewAxisLabel), View, "", "Axis", 0, 0, true, true},
  {M(uAxisBox), View, "state:uAxisBox:3", nullptr, 75, 20, true, true},
  {M(vAxisBox), View, "state:vAxisBox:3", nullptr, 75, 20, true, true},
  {M(lenAxisBox), View, "state:lenAxisBox:3", nullptr, 75, 20, true, true},
  {M(viewx1), View, "viewx1:3", "Set View x +", 125, 30, true, true},
  {M(viewx2), View, "viewx2:3", "Set View x -", 125, 30, true, true},
  {M(viewy1), View, "viewy1:3", "Set View y +", 125, 30, true, true},
  {M(viewy2), View, "viewy2:3", "Set View y -", 125, 30, true, true},
  {M(viewz1), View, "viewz1:3", "Set View z +", 125, 30, true, true},
  {M(viewz2), View, "viewz2:3", "Set View z -", 125, 30, true, true},
  {M(viewNearFarLabel), View, "", "Near / Far Plane", 0, 0, true, true},
  {M(viewFarPlaneLabel), View, "", "Far Plane", 0, 0, true, false},
  {M(viewNearFarBlankLabel), View, "", " ", 0, 0, true, true},
  {M(viewNearFarSlider), View, "", nullptr, 0, 0, true, true},
  {M(viewFovyLabel), View, "", "Fovy (zoom)", 0, 0, true, true},
  {M(FovyBox), View, "state:FovyBox:3", nullptr, 0, 0, true, true},
  // Solution visualization
  {M(SolOnBox), Sol, "SolOnBox:3", nullptr, 150, 20, false, true},
  {M(IsoOnBox), Sol, "IsoOnBox:3", nullptr, 150, 20, false, true},
  {M(PalOnBox), Sol, ":PalOnBox:3", "PalOn", 0, 0, false, true},
  {M(UsePalBox), Sol, ":UsePalBox:3", "Save Palette", 0, 0, false, true},
  {M(CutoffAboveOnBox), Sol, ":CutoffAboveOnBox:3", "CutoffAbove", 0, 0, false, true},
  {M(CutoffBelowOnBox), Sol, ":CutoffBelowOnBox:3", "CutoffBelow", 0, 0, false, true},
  {M(CutoffBelowEdi), Sol, "cli:CutoffBelowEdi:3", "0", 75, 20, false, true},
  {M(CutoffAboveEdi), Sol, "cli:CutoffAboveEdi:3", "0", 75, 20, false, true},
  {M(updCutOffBox), Sol, "updCutOffBox:3", "Update CutOff", 0, 0, false, true},
  {M(unifVecBox), Sol, "unifVecBox:3", "Set Uniform Arrows", 0, 0, true, false},
  {M(ithSolBox), Sol, "ithSolBox:3", nullptr, 175, 20, false, true},
  {M(curSolBox), Sol, "curSolBox:3", nullptr, 175, 20, false, true},
  {M(pal1Label), Sol, "", "Pal Min", 0, 0, false, true},
  {M(pal1Edi), Sol, "cli:pal1Edi:3", "0", 75, 20, false, true},
  {M(pal2Label), Sol, "", "Pal 2", 0, 0, false, true},
  {M(pal2Edi), Sol, "cli:pal2Edi:3", "0", 75, 20, false, true},
  {M(pal3Label), Sol, "", "Pal 3", 0, 0, false, true},
  {M(pal3Edi), Sol, "cli:pal3Edi:3", "0", 75, 20, false, true},
  {M(pal4Label), Sol, "", "Pal 4", 0, 0, false, true},
  {M(pal4Edi), Sol, "cli:pal4Edi:3", "0", 75, 20, false, true},
  {M(pal5Label), Sol, "", "Pal Max", 0, 0, false, true},
  {M(pal5Edi), Sol, "cli:pal5Edi:3", "0", 75, 20, false, true},
  {M(IsoSizLabel), Sol, "", "IsoSiz", 0, 0, false, true},
  {M(IsoSizBox), Sol, ":IsoSizBox:3", nullptr, 0, 0, false, true},
  {M(nbrIsoLabel), Sol, "", "Subisolines", 0, 0, false, true},
  {M(nbrIsoBox), Sol, ":nbrIsoBox:3", nullptr, 0, 0, false, true},
  {M(colormapBox), Sol, "colormapBox:3", nullptr, 175, 20, false, true},
  {M(updPalBox), Sol, "updPalBox:3", "Update Palette", 0, 0, false, true},
  {M(intPalBox), Sol, "intPalBox:3", "Interpolate Pal from Min/Max", 0, 0, false, true},
  {M(resetPalBox), Sol, "resetPalBox:3", "Reset Palette", 0, 0, false, true},
  {M(logPalBox), Sol, "logPalBox:3", "Set Log Palette", 0, 0, false, true},
  {M(disVecArrows), Sol, "cli:disVecArrows:3", "Vector Arrows", 120, 20, false, true},
  {M(colorVecArrows), Sol, "cli:colorVecArrows:3", "Color Arrows", 120, 20, false, true},
  {M(modeVecArrowsBox), Sol, "modeVecArrowsBox:3", nullptr, 175, 20, false, true},
  {M(compVecBox), Sol, "compVecBox:3", nullptr, 175, 20, false, true},
  {M(VecArrowsSlider), Sol, "", nullptr, 250, 30, false, true},
  {M(MetOnBox), Sol, "mesh:MetOnBox:3", "Display all metrics", 0, 0, false, true},
  {M(ellipsMetBox), Sol, "cli:ellipsMetBox:3", "Ellipsoids metrics as preference", 0, 0, false, true},
  {M(HideSolSurfOnBox), Sol, ":HideSolSurfOnBox:3", "Hide solutions on surfaces", 0, 0, false, true},
  {M(HideSolVolOnBox), Sol, ":HideSolVolOnBox:3", "Hide solutions on volumes", 0, 0, false, true},
  // Quality: only the min/max button and its result line are shown
  {M(qal1FormulaLabel), Qal, "", "Quality 1: cst * (sum of lengths^2)^(3/2) / volume OR Metric", 0, 0, true, false},
  {M(qal1MinMaxLabel), Qal, "", "Press button Compute Quality 1", 0, 0, true, true},
  {M(qal1FilLabel), Qal, "", "Press button Filter Quality 1", 0, 0, true, false},
  {M(qal1Box), Qal, "qal1Box:3", "Compute and Display Quality", 200, 40, true, false},
  {M(qal1MinMaxBox), Qal, "qal1MinMaxBox:3", "Compute Quality Min/Max", 200, 40, true, true},
  {M(displayqal1Box), Qal, "cli:displayqal1Box:3", "Display Quality", 120, 20, true, false},
  {M(qal1Min), Qal, "cli:qal1Min:3", "0", 85, 20, false, false},
  {M(qal1Max), Qal, "cli:qal1Max:3", "0", 85, 20, false, false},
  {M(qal1FilBox), Qal, "qal1FilBox:3", "Filter Quality 1", 150, 40, true, false},
  {M(qal1ShowBox), Qal, "qal1ShowBox:3", "Show Elements Quality 1", 200, 40, true, false},
  {M(qal1n), Qal, "cli:qal1n:3", "10", 75, 20, false, false},
  {M(qal1RangeLabel), Qal, "", "Select Range [Min - Max] to filter quality:", 0, 0, true, false},
  {M(qal1nLabel), Qal, "", "Number of elements to print the quality:", 0, 0, true, false},
  // Jacobian
  {M(jacMinMaxBox), Jac, "jacMinMaxBox:3", "Compute Minimal Jacobian", 200, 40, true, true},
  {M(jacFullBox), Jac, "jacFullBox:3", "Compute Exact Jacobian", 200, 40, true, true},
  {M(displayJacBox), Jac, "cli:displayJacBox:3", "Display Jacobian", 120, 20, true, true},
  {M(jac1Min), Jac, "cli:jac1Min:3", "0", 85, 20, false, true},
  {M(jac1Max), Jac, "cli:jac1Max:3", "0", 85, 20, false, true},
  {M(jacFilBox), Jac, "jacFilBox:3", "Filter Jacobian", 150, 40, true, true},
  {M(jacShowBox), Jac, "jacShowBox:3", "Show Elements Jacobian", 200, 40, true, true},
  {M(jacn), Jac, "cli:jacn:3", "10", 75, 20, false, true},
  {M(jacRangeLabel), Jac, "", "Select Range [Min - Max] to filter jacobian:", 0, 0, true, true},
  {M(jacFilLabel), Jac, "", "Jacobian has not been computed yet", 0, 0, true, true},
  {M(jacnLabel), Jac, "", "Number of elements to print the jacobian:", 0, 0, true, true},
  // Specific parameters
  {M(lenMatrixBox), Spec, "state:lenMatrixBox:3", nullptr, 0, 0, true, true},
  {M(RGBBox1), Spec, "state:RGBBox1:3", nullptr, 0, 0, true, true},
  {M(RGBBox2), Spec, "state:RGBBox2:3", nullptr, 0, 0, true, true},
  {M(RGBBox3), Spec, "state:RGBBox3:3", nullptr, 0, 0, true, true},
  {M(lenMatrixLabel), Spec, "", "Scaling Metrix / Matrix", 0, 0, true, true},
  {M(RGBLabel), Spec, "", "Default RGB", 0, 0, true, true},
  {M(discardUnpickedBox), Spec, "cli:discardUnpickedBox:3", "Discard Unpicked", 0, 0, true, true},
  {M(ShowNumberBox), Spec, "cli:ShowNumberBox:3", "Show Vertices Numbers", 0, 0, true, true},
  {M(centerPlaneBox), Spec, "cli:centerPlaneBox:3", "Show Plane Centers", 0, 0, true, true},
  {M(polygonSmoothNorBox), Spec, "cli:polygonSmoothNorBox:3", "Polygon Smooth Normals", 0, 0, true, true},
  {M(saveVisibleElementsBox), Spec, "saveVisibleElementsBox:3", "Save visible elements mesh", 200, 40, true, true},
  {M(saveVisibleElementsCleanBox), Spec, "saveVisibleElementsCleanBox:3", "Save visible elements mesh (clean vertices)", 300, 40, true, true},
  // Mesh modifications: three object names are shared by the element and patch groups
  {M(modifRemoveInvalidBox), ModifMesh, "modifRemoveInvalidBox:3", "Remove invalid elements", 250, 40, true, true},
  {M(mergeVerticesBox), ModifMesh, "mergeVerticesBox:3", "Merge Duplicate Vertices", 200, 40, true, true},
  {M(chgRefConnectedBox), ModifMesh, "chgRefConnectedBox:3", "Group ref by connected components", 250, 40, true, true},
  {M(mrgVerPicked1Label), ModifMesh, "", "Merge Vertex", 0, 0, true, true},
  {M(mrgVerPicked2Label), ModifMesh, "", "Into Vertex", 0, 0, true, true},
  {M(mrgVerPicked1Edi), ModifMesh, "mrgVerPicked1Edi3", "", 125, 20, true, true},
  {M(mrgVerPicked2Edi), ModifMesh, "mrgVerPicked2Edi3", "", 125, 20, true, true},
  {M(mrgVerPicked1FillBox), ModifMesh, "mrgVerPicked1FillBox:3", "Fill vertex picked from", 200, 40, true, true},
  {M(mrgVerPicked2FillBox), ModifMesh, "mrgVerPicked2FillBox:3", "Fill vertex picked to", 200, 40, true, true},
  {M(mrgVerPickedUpdateBox), ModifMesh, "mrgVerPickedUpdateBox:3", "Update Mesh", 125, 40, true, true},
  {M(chgEltRefTypBox), ModifMesh, "Type3", nullptr, 150, 20, true, true},
  {M(chgEltRefFillBox), ModifMesh, "chgEltRefFillBox:3", "Fill with picked", 150, 40, true, true},
  {M(chgEltRefOut), ModifMesh, "chgRefOut_3", "", 75, 20, true, true},
  {M(chgEltRefNum), ModifMesh, "chgRefNum_3", "", 200, 20, true, true},
  {M(chgEltRefOutLabel), ModifMesh, "", "New reference", 0, 0, true, true},
  {M(chgEltRefNumLabel), ModifMesh, "", "Num Elements", 0, 0, true, true},
  {M(chgEltRefAnalyseBox), ModifMesh, "chgEltRefAnalyseBox:3", "Analyse changes", 150, 40, true, true},
  {M(chgEltRefUpdateBox), ModifMesh, "chgEltRefUpdateBox:3", "Update Mesh", 150, 40, true, true},
  {M(chgIdsRefTypBox), ModifMesh, "Type3", nullptr, 150, 20, true, true},
  {M(chgIdsRefFillBox), ModifMesh, "chgIdsRefFillBox:3", "Fill references with picked", 200, 40, true, true},
  {M(chgIdsRefOut), ModifMesh, "chgRefOut_3", "", 75, 20, true, true},
  {M(chgIdsRefNum), ModifMesh, "chgRefNum_3", "", 200, 20, true, true},
  {M(chgIdsRefOutLabel), ModifMesh, "", "New reference", 0, 0, true, true},
  {M(chgIdsRefNumLabel), ModifMesh, "", "List references", 0, 0, true, true},
  {M(chgIdsRefAnalyseBox), ModifMesh, "chgIdsRefAnalyseBox:3", "Analyse changes", 150, 40, true, true},
  {M(chgIdsRefUpdateBox), ModifMesh, "chgIdsRefUpdateBox:3", "Update Mesh", 150, 40, true, true},
  {M(warpCrdBox), ModifMesh, "cli:warpCrdBox:3", "Warp coordinates", 0, 0, false, true},
  {M(warpResetCrdBox), ModifMesh, "warpResetCrdBox:3", "Reset coordinates", 150, 40, false, true},
  {M(warpithSolBox), ModifMesh, "warpithSolBox:3", nullptr, 175, 20, false, true},
  {M(warpScaleLabel), ModifMesh, "", "Scale Factor Warp ", 0, 0, false, true},
  {M(warpScaleEdi), ModifMesh, "cli:warpScaleEdi:3", "1", 75, 20, false, true},
  // Solution modifications
  {M(ithSolModifSolBox), ModifSol, "ithSolModifSolBox:3", nullptr, 175, 20, false, true},
  {M(curSolModifSolBox), ModifSol, "curSolModifSolBox:3", nullptr, 175, 20, false, true},
  // Solution filter
  {M(solMinMaxBox), SolFil, "solMinMaxBox:3", "Compute Extrema Solution", 200, 40, true, true},
  {M(solMin), SolFil, "solMin:3", "0", 85, 20, false, true},
  {M(solMax), SolFil, "solMax:3", "0", 85, 20, false, true},
  {M(solFilBox), SolFil, "solFilBox:3", "Filter Solution", 150, 40, true, true},
  {M(solShowBox), SolFil, "solShowBox:3", "Show Elements Solution", 200, 40, true, true},
  {M(soln), SolFil, "soln:3", "10", 75, 20, false, true},
  {M(solnver), SolFil, "solnver:3", "10", 75, 20, false, true},
  {M(VerSolFilOnBox), SolFil, "VerSolFilOnBox:3", "Display vertices filtered", 0, 0, true, true},
  {M(genFilSolMeshBox), SolFil, "genFilSolMeshBox:3", "Write Mesh (filtered elements)", 0, 0, true, true},
  {M(solRangeLabel), SolFil, "", "Select Range [Min - Max] to filter solution:", 0, 0, true, true},
  {M(solFilEltLabel), SolFil, "", "Solution has not been computed yet", 0, 0, true, true},
  {M(solFilVerLabel), SolFil, "", "Solution has not been computed yet", 0, 0, true, true},
  {M(solnLabel), SolFil, "", "Number of elements to print the solution:", 0, 0, true, true},
  {M(solnverLabel), SolFil, "", "Number of vertices to print the solution:", 0, 0, true, true},
  // Plot over line
  {M(plotLineP1Label), PlotLine, "", "P1: X Y Z", 0, 0, true, true},
  {M(plotLineP2Label), PlotLine, "", "P2: X Y Z", 0, 0, true, true},
  {M(plotLineP1XEdi), PlotLine, "plotLineP1XEdi_3", "", 75, 20, true, true},
  {M(plotLineP1YEdi), PlotLine, "plotLineP1YEdi_3", "", 75, 20, true, true},
  {M(plotLineP1ZEdi), PlotLine, "plotLineP1ZEdi_3", "", 75, 20, true, true},
  {M(plotLineP2XEdi), PlotLine, "plotLineP2XEdi_3", "", 75, 20, true, true},
  {M(plotLineP2YEdi), PlotLine, "plotLineP2YEdi_3", "", 75, 20, true, true},
  {M(plotLineP2ZEdi), PlotLine, "plotLineP2ZEdi_3", "", 75, 20, true, true},
  {M(plotLineP1FillBox), PlotLine, "plotLineP1FillBox:3", "Fill Point 1 with picked", 150, 40, true, true},
  {M(plotLineP2FillBox), PlotLine, "plotLineP2FillBox:3", "Fill Point 2 with picked", 150, 40, true, true},
  {M(plotLineExtractBox), PlotLine, "plotLineExtractBox:3", "Plot Over Line", 150, 40, true, true},
  // Solutions player
  {M(allSolsLoadFilesBox), AllSols, "allSolsLoadFilesBox:3", "Load Files", 150, 40, true, true},
  {M(allSolsPrevBox), AllSols, "allSolsPrevBox:3", "Previous (F9)", 150, 40, true, true},
  {M(allSolsNextBox), AllSols, "allSolsNextBox:3", "Next (F10)", 150, 40, true, true},
  {M(allSolsGoTo1Box), AllSols, "allSolsGoTo1Box:3", "Go First", 150, 40, true, true},
  {M(allSolsPlayBox), AllSols, "allSolsPlayBox:3", "Play / Stop (F8)", 150, 40, true, true},
  {M(allSolsGoToiBox), AllSols, "allSolsGoToiBox:3", nullptr, 100, 40, true, true},
  {M(allSolsSlider), AllSols, "", nullptr, 200, 40, true, true},
  {M(allSolsIntervalBox), AllSols, "allSolsIntervalBox:3", nullptr, 175, 30, true, true},
  // CAD
  {M(CADscaleBox), Cad, "CADscaleBox:3", "Scale CAD", 0, 0, true, true},
  {M(CADSolidBoolBox), Cad, "CADSolidBoolBox:3", "Solid Body CAD", 0, 0, true, true},
  {M(CADshowSolidBox), Cad, "cli:CADshowSolidBox:3", "Show box CAD", 125, 20, true, true},
  {M(CADscalingLabel), Cad, "", "Scaling Factor ", 0, 0, true, true},
  {M(CADbboxLabel), Cad, "", "Box: x, y, z. Then, dx, dy, dz", 200, 20, true, true},
  {M(CADscalingEdi), Cad, "cli:CADscalingEdi:3", "1", 75, 20, true, true},
  {M(CADbbox1Edi), Cad, "cli:CADbbox1Edi:3", "0", 75, 20, true, true},
  {M(CADbbox2Edi), Cad, "cli:CADbbox2Edi:3", "0", 75, 20, true, true},
  {M(CADbbox3Edi), Cad, "cli:CADbbox3Edi:3", "0", 75, 20, true, true},
  {M(CADbbox4Edi), Cad, "cli:CADbbox4Edi:3", "0", 75, 20, true, true},
  {M(CADbbox5Edi), Cad, "cli:CADbbox5Edi:3", "0", 75, 20, true, true},
  {M(CADbbox6Edi), Cad, "cli:CADbbox6Edi:3", "0", 75, 20, true, true},
};
// clang-format on

QString textOf(QWidget* w)
{
  // QAbstractButton covers push buttons and check boxes alike, so one cast serves both. The three
  // classes are unrelated to each other, so the order of the tests does not matter.
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  // A marker that no row expects. A text given by mistake for a combo box or slider then fails
  // with a readable value instead of matching an empty string.
  return QString("<no text>");
}
}  // namespace

// Index 3 is tied to the table, whose object names end in 3. The default start has no field
// loaded, which is the condition the enabled column is written for.
TEST(ToolPanels, EveryControlHasItsNameTextSizeStateAndPlace)
{
  Panels p(3, ZubPanelStart());
  for (const Row& r : kRows) {
    // Adds the member name to every failure inside the loop. Without it a mismatch would show only
    // the two values, the same for hundreds of rows.
    SCOPED_TRACE(r.member);
    QWidget* w = r.get(p.c);
    // An assertion rather than an expectation, as the next lines dereference the pointer. One
    // control that was not built ends the whole test here.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString(r.name));
    if (r.text) {
      EXPECT_EQ(textOf(w), QString(r.text));
    }
    // A fixed size in Qt is an equal minimum and maximum, so both are compared. Checking only one
    // would accept a control that can still grow or shrink.
    if (r.width > 0) {
      EXPECT_EQ(w->minimumSize(), QSize(r.width, r.height));
      EXPECT_EQ(w->maximumSize(), QSize(r.width, r.height));
    } else if (r.width < 0) {
      // Reached with the width of -1 used by the labels of the tessellation level and the opacity.
      // Only the height is pinned, so the width may follow the text and the font.
      EXPECT_EQ(w->minimumHeight(), r.height);
      EXPECT_EQ(w->maximumHeight(), r.height);
    }
    // Qt reports a child of a disabled parent as disabled too. A row that expects true therefore
    // also requires every parent up to the window to be enabled.
    EXPECT_EQ(w->isEnabled(), r.enabled);
    QWidget* window = p.window[r.panel].get();
    // Looks through all levels, so group boxes between the window and the control don't matter.
    // Comparing with the flag works both ways: a hidden control that suddenly gets laid out fails
    // just like a shown one that goes missing.
    EXPECT_EQ(window->isAncestorOf(w), r.placed);
    // Applies to the preference boxes as well. Building alone does not tick them; that happens in
    // showPreferences, which this test does not call.
    if (auto* box = qobject_cast<QCheckBox*>(w)) {
      EXPECT_EQ(box->checkState(), Qt::Unchecked);
    }
    // A control no panel shows is either parentless or a child of the main window; none is
    // visible.
    if (!r.placed) {
      // Either parent keeps the control out of the panel, but they decide who deletes it: a
      // parentless one needs the destructor of Panels, a child of the main window does not.
      EXPECT_TRUE(w->parentWidget() == nullptr || w->parentWidget() == &p.owner);
      EXPECT_FALSE(w->isVisible());
    }
  }
  // The controls that stay out of their panels: parentless, except the three quality edits,
  // which stay with the main window.
  for (QWidget* w : {static_cast<QWidget*>(p.c.qal1Min), static_cast<QWidget*>(p.c.qal1Max),
                     static_cast<QWidget*>(p.c.qal1n)})
    EXPECT_EQ(w->parentWidget(), &p.owner);
  // These two come from panels other than the quality one and are checked by name, since the loop
  // above accepts the main window as a parent as well. If either gained a parent, its ownership
  // would have changed.
  EXPECT_EQ(p.c.unifVecBox->parentWidget(), nullptr);
  EXPECT_EQ(p.c.viewFarPlaneLabel->parentWidget(), nullptr);
}

// Compares the control record with the table in both directions. A member added to the record
// without a row changes the count and fails, as does a member that the builder never sets.
TEST(ToolPanels, EveryControlMemberIsSetAndListedOnce)
{
  Panels p(3, ZubPanelStart());
  // The control record holds nothing but pointers: walk it as such.
  static_assert(sizeof(C) % sizeof(void*) == 0, "the control record holds pointers only");
  // The number of members, taken from the size of the record. On a platform with 8-byte pointers,
  // a record of 800 bytes would hold 100 of them.
  const size_t count = sizeof(C) / sizeof(void*);
  void* pointers[sizeof(C) / sizeof(void*)];
  // Copies the bytes instead of casting the record to an array, which C++ does not allow for a
  // struct of differently typed pointers. The comparison below needs the QWidget part to start at
  // the control's own address; a control class with another base in front could break that.
  std::memcpy(pointers, &p.c, sizeof(C));
  QSet<void*> listed;
  // The set keeps one entry per address, so its size counts distinct controls. Two members
  // pointing at the same widget would make it smaller than the number of members.
  for (const Row& r : kRows) listed.insert(r.get(p.c));
  EXPECT_EQ(size_t(listed.size()), count);
  for (size_t i = 0; i < count; i++) {
    // The index is the position in the record's declaration, starting at 0. There is no name to
    // print here, so count down the members to find the one that failed.
    EXPECT_NE(pointers[i], nullptr) << "member " << i;
    EXPECT_TRUE(listed.contains(pointers[i])) << "member " << i;
  }
}

// Uses an index of two digits, so a title or name that pads, cuts or assumes one digit shows up.
TEST(ToolPanels, TitlesCarryTheWindowIndexWithoutPadding)
{
  // Indexed by Panel, so the lines must stay in enum order. Preferences is the one title without
  // an index. A new panel without a line here leaves a null at the end of the array, which
  // compares as an empty title.
  static const char* const titles[PanelCount] = {
      "Preferences",
      "[12] Cut Plane Visualization",
      "[12] Options State Manager",
      "[12] Mesh Visualization",
      "[12] Modify View",
      "[12] Solution Visualization",
      "[12] Quality",
      "[12] Jacobian",
      "[12] Specific Parameters",
      "[12] Mesh Modifications",
      "[12] Solution Modifications",
      "[12] Solution",
      "[12] Plot Over Line",
      "[12] Help Keywords State Manager",
      "[12] Shortcuts List",
      "[12] Non stationary solutions",
      "[12] Modify CAD",
  };
  Panels p(12, ZubPanelStart());
  for (int i = 0; i < PanelCount; i++) {
    EXPECT_EQ(p.window[i]->windowTitle(), QString(titles[i]));
    // Panels keep the size they were built with: fixed at once, or by their layout's
    // constraint (the sectioned panels, whose sections can fold).
    const bool fixedNow = p.window[i]->minimumSize() == p.window[i]->maximumSize();
    // Every window needs a layout for this line, also the help windows. A layout with this
    // constraint applies the fixed size when it is activated, so before the window is shown the
    // minimum and maximum may still differ.
    const bool fixedByLayout = p.window[i]->layout()->sizeConstraint() == QLayout::SetFixedSize;
    // Only Preferences and the state manager may rely on their layout. Any other panel has to be
    // fixed already when its build call returns, even if its layout has the same constraint.
    EXPECT_TRUE(fixedNow || (fixedByLayout && (i == Pref || i == State))) << titles[i];
    // Building must not open anything. The panels stay hidden until some other code shows them.
    EXPECT_FALSE(p.window[i]->isVisible());
  }
  // Index 12 ends every kind of pattern.
  EXPECT_EQ(p.c.propBbBox->objectName(), QString("cli:propBbBox:12"));
  // No prefix before the member name here, unlike the line above. The prefix is part of the
  // expected name and differs from control to control, so copy it exactly when adding a case.
  EXPECT_EQ(p.c.sizeTextBox->objectName(), QString("sizeTextBox:12"));
  EXPECT_EQ(p.c.defPlaneP2YEdi->objectName(), QString("defPlaneP2YEdi_12"));
  EXPECT_EQ(p.c.TessLevelBox->objectName(), QString("mesh:TessLevelBox:12"));
  // The index follows directly, with no separator, so for index 12 the digits read "112" only in
  // appearance: "mrgVerPicked1Edi" ends the fixed part.
  EXPECT_EQ(p.c.mrgVerPicked1Edi->objectName(), QString("mrgVerPicked1Edi12"));
  // The element and patch groups both use this name for their type box. A lookup by object name
  // can return either one, so the tests reach them through their members.
  EXPECT_EQ(p.c.chgIdsRefTypBox->objectName(), QString("Type12"));
  EXPECT_EQ(p.c.solnver->objectName(), QString("solnver:12"));
  EXPECT_EQ(p.c.plotLineP1XEdi->objectName(), QString("plotLineP1XEdi_12"));
  EXPECT_EQ(p.c.CADbbox1Edi->objectName(), QString("cli:CADbbox1Edi:12"));
}

namespace {
// One combo box: its member, its items (text, int data) and the current row after building.
struct ComboRow {
  // Returns the concrete class, not QWidget, because the test needs the item functions of a combo
  // box. A member that is no combo box would not compile here.
  QComboBox* (*get)(const C&);
  const char* member;
  // In row order. The number is the item's data and is not the row: the caption usually takes row
  // 0 with data -1, so "SolOn 1: Exact" sits in row 2 and carries 1. Code that reads a choice must
  // use the data and code that selects a row must use the index.
  std::vector<std::pair<const char*, int>> items;
};
// The counterpart of M for combo boxes, again giving the getter and the name from one mention.
#define CB(m) [](const C& c) -> QComboBox* { return c.m; }, #m
// Shared by the state manager and the solution panel, so both lists must stay identical. The data
// is the row minus one: "nato2" is in row 14 and carries 13.
const std::vector<std::pair<const char*, int>> kColormaps = {
    {"ColorMap", -1},      {"rainbow", 0},        {"grayscale", 1},
    {"coolwarm", 2},       {"magma", 3},          {"inferno", 4},
    {"plasma", 5},         {"viridis", 6},        {"jet", 7},
    {"cubehelixblue", 8},  {"cubehelixbluerev", 9}, {"rainbowdesaturated", 10},
    {"cfmap_tecplot", 11}, {"nato1", 12},         {"nato2", 13},
    {"murelwhite", 14}};
// Has no caption of its own, because the two boxes that offer these modes open with different
// ones, "ShaMod" and "Shading".
const std::vector<std::pair<const char*, int>> kShading = {
    {"0: Usual Shading", 0}, {"1: Phong Shading", 1}, {"2: Toon Shading", 2}, {"3: No Shading", 3}};
// Used for both normals boxes, the computed list and the one from the file. The caption is the
// same in both, so it is part of the list.
const std::vector<std::pair<const char*, int>> kNormals = {
    {"Normals Arrows", -1}, {"0: All Unit", 0}, {"1: Element size", 1}};

// Takes the list by value, so the shared constant is left as it is. With "Shading" and the four
// modes it gives five rows, and "0: Usual Shading" moves to row 1 while keeping its data 0.
std::vector<std::pair<const char*, int>> withCaption(const char* caption,
                                                     std::vector<std::pair<const char*, int>> rest)
{
  rest.insert(rest.begin(), {caption, -1});
  return rest;
}

const std::vector<ComboRow>& comboRows()
{
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and the two calls in the test see the same table.
  static const std::vector<ComboRow> rows = {
      {CB(sizeTextBox),
       {{"Size Text", -1}, {"Size Text: 16", 0}, {"Size Text: 20", 1}, {"Size Text: 24", 2},
        {"Size Text: 28", 3}, {"Size Text: 32", 4}, {"Size Text: 36", 5}, {"Size Text: 40", 6},
        {"Size Text: 44", 7}, {"Size Text: 48", 8}}},
      {CB(xyzBox), {{" ", -1}, {"x = -d", 0}, {"y = -d", 1}, {"z = -d", 2}}},
      {CB(RenModStateBox),
       {{"RenMod", -1}, {"0: off color", 0}, {"1: back color", 1}, {"2: ref color", 2},
        {"3: grey color", 3}}},
      {CB(RenEdgModStateBox),
       {{"Edge Rendering mode", -1}, {"Edge: back", 1}, {"Edge: ref", 2}, {"Edge: grey", 3}}},
      {CB(SolOnStateBox),
       {{"SolOn", -1}, {"SolOn 0: Off", 0}, {"SolOn 1: Exact", 1}, {"SolOn 2: Filled", 2}}},
      {CB(IsoOnStateBox),
       {{"IsoOn", -1}, {"IsoOn 0: Off", 0}, {"IsoOn 1: Colors", 1}, {"IsoOn 2: Black", 2}}},
      {CB(curSolStateBox), {{"curSol", -1}}},
      {CB(ithSolStateBox), {{"ithSol", -1}}},
      {CB(colormapStateBox), kColormaps},
      {CB(compVecStateBox), {{"Vector Component", -1}}},
      {CB(ShaModStateBox), withCaption("ShaMod", kShading)},
      {CB(ShaModBox), withCaption("Shading", kShading)},
      {CB(RenModBox),
       {{"Surface / Volume Rendering mode", -1}, {"Srf / Vol: off", 0}, {"Srf / Vol: back", 1},
        {"Srf / Vol: ref", 2}, {"Srf / Vol: grey", 3}}},
      {CB(EdgRenModBox),
       {{"Edge Rendering mode", -1}, {"Edge: back", 1}, {"Edge: ref", 2}, {"Edge: grey", 3}}},
      {CB(ShrinkModBox),
       {{"Shrink mode", -1}, {"Shrink surface and volume", 0}, {"Shrink surface only", 1},
        {"Shrink volume only", 2}}},
      {CB(meshEdgTypBox), {{"Type", -1}}},
      {CB(meshEdgRefBox), {{"Ref", -1}}},
      {CB(meshSrfTypBox), {{"Type", -1}}},
      {CB(meshSrfRefBox), {{"Ref", -1}}},
      {CB(modeAllNormalsBox), kNormals},
      {CB(modeVerNormalsBox), kNormals},
      {CB(SolOnBox),
       {{"SolOn", -1}, {"SolOn 0: Off", 0}, {"SolOn 1: Exact", 1}, {"SolOn 2: Filled", 2}}},
      {CB(IsoOnBox),
       {{"IsoOn", -1}, {"IsoOn 0: Off", 0}, {"IsoOn 1: Colors", 1}, {"IsoOn 2: Black", 2}}},
      {CB(ithSolBox), {{"ithSol", -1}}},
      {CB(curSolBox), {{"curSol", -1}}},
      {CB(colormapBox), kColormaps},
      {CB(modeVecArrowsBox),
       {{"Vector Arrows", -1}, {"0: All Unit", 0}, {"1: Scaled by norm", 1},
        {"2: Element size", 2}}},
      {CB(compVecBox), {{"Vector Component", -1}}},
      {CB(chgEltRefTypBox), {{"Type", -1}}},
      {CB(chgIdsRefTypBox), {{"Type", -1}}},
      {CB(warpithSolBox), {{"Vector to warp", -1}}},
      {CB(ithSolModifSolBox), {{"ithSol", -1}}},
      {CB(curSolModifSolBox), {{"curSol", -1}}},
      {CB(allSolsGoToiBox), {{"Number", -1}}},
      // The player's intervals carry their pause in milliseconds.
      {CB(allSolsIntervalBox),
       {{"Interval 0 sec", 0}, {"Interval 0.05 sec", 50}, {"Interval 0.10 sec", 100},
        {"Interval 0.20 sec", 200}, {"Interval 0.30 sec", 300}, {"Interval 0.50 sec", 500},
        {"Interval 1 sec", 1000}}},
  };
  return rows;
}
}  // namespace

// Compares each list row by row, both the visible text and the number behind it, as the two can go
// wrong separately.
TEST(ToolPanels, ComboBoxesHoldTheirItemsAndShowTheFirst)
{
  Panels p(3, ZubPanelStart());
  for (const ComboRow& r : comboRows()) {
    SCOPED_TRACE(r.member);
    QComboBox* box = r.get(p.c);
    // Stops the test on a wrong count, since the loop runs to the box's own count and would
    // otherwise read past the end of the expected items.
    ASSERT_EQ(box->count(), int(r.items.size()));
    for (int i = 0; i < box->count(); i++) {
      EXPECT_EQ(box->itemText(i), QString(r.items[i].first)) << i;
      // Checked besides the value because toInt also converts a text such as "3". The type must be
      // an integer for the comparison in the next line to mean what it says.
      EXPECT_EQ(box->itemData(i).type(), QVariant::Int) << i;
      EXPECT_EQ(box->itemData(i).toInt(), r.items[i].second) << i;
    }
    // The text-size row comes from the store, not from the builder.
    if (box != p.c.sizeTextBox) {
      // Row 0 is the caption for most boxes, so nothing is chosen yet. The interval box has no
      // caption, and its row 0 is a real choice, a pause of 0 milliseconds.
      EXPECT_EQ(box->currentIndex(), 0);
    }
  }
  // Every combo box of the panels is in the table.
  int combos = 0;
  // Finds the combo boxes by their run-time class in the table of all controls and adds one for
  // each. A new combo box that gets a row there but no item list makes the two counts differ.
  for (const Row& r : kRows) combos += qobject_cast<QComboBox*>(r.get(p.c)) != nullptr;
  EXPECT_EQ(combos, int(comboRows().size()));
}

// Sets start values on purpose inside, above and below the ranges, to show which are taken over
// and which are moved to a limit.
TEST(ToolPanels, SpinBoxesAndSlidersStartInTheirRanges)
{
  struct Spin {
    QAbstractSpinBox* (*get)(const C&);
    const char* member;
    // Stored as double for both kinds of box. The integer rows hold whole numbers only, so
    // converting them back to int below loses nothing.
    double min, max, step, value;
    int decimals;  // -1 for an integer box
  };
#define SP(m) [](const C& c) -> QAbstractSpinBox* { return c.m; }, #m
  // Every value is what a start at 0 gives within the range: 0 where the range contains it, as for
  // the angles from -360 to 360, and otherwise the minimum, as 1 for the tessellation level and
  // 0.1 for the matrix length. The field of view needs its 10 decimals, because Qt rounds the
  // limits to the box's decimals and 1e-9 would become 0 with two.
  const Spin spins[] = {
      {SP(TessLevelStateBox), 1, 125, 1, 1, -1},
      {SP(IsoSizStateBox), 0, 2, 0.05, 0, 2},
      {SP(WireSizStateBox), 0, 2, 0.025, 0, 2},
      {SP(TessLevelBox), 1, 125, 1, 1, -1},
      {SP(OpacityValueBox), 1, 100, 1, 1, -1},
      {SP(WireSizBox), 0, 2, 0.025, 0, 2},
      {SP(ShrinkSizBox), 0, 1, 0.05, 0, 2},
      {SP(Ang1Edi), -360, 360, 10, 0, 2},
      {SP(Ang2Edi), -360, 360, 10, 0, 2},
      {SP(Ang3Edi), -360, 360, 10, 0, 2},
      {SP(uAxisBox), -1, 1, 0.1, 0, 2},
      {SP(vAxisBox), -1, 1, 0.05, 0, 2},
      {SP(lenAxisBox), 0, 2, 0.05, 0, 2},
      // One tenth of a 40-degree field of view; a zero raised into the range.
      {SP(FovyBox), 1e-9, 179, 4, 1e-9, 10},
      {SP(IsoSizBox), 0, 2, 0.05, 0, 2},
      {SP(nbrIsoBox), 1, 50, 1, 1, -1},
      {SP(lenMatrixBox), 0.1, 100, 0.1, 0.1, 2},
      {SP(RGBBox1), 0, 1, 0.01, 0, 2},
      {SP(RGBBox2), 0, 1, 0.01, 0, 2},
      {SP(RGBBox3), 0, 1, 0.01, 0, 2},
  };
#undef SP
  ZubPanelStart start;
  // Sets the step of the field-of-view box to 4 and leaves its value alone, which stays at the
  // bottom of the range in the table above.
  start.fov = 40;
  // The slider works on square roots of the distances, so 4 gives a handle at exactly 2.
  start.nearPlane = 4;      // handle at 2
  // The root of 50 is about 7.07, which is more than the top of 6.33, so the handle stops at the
  // top.
  start.farPlane = 50;      // beyond the top: handle at sqrt(40.1)
  start.allNorArrows = 7;
  // Runs into the upper limit of 100, while the 7 above lies inside the range and must come
  // through unchanged.
  start.verNorArrows = 300; // shown at the top of the range
  start.vecArrows = 0;      // shown at the bottom
  // Built after all start values are set, since the panels read them during construction. Changing
  // the start record afterwards would not be a test of the builder.
  Panels p(3, start);
  for (const Spin& s : spins) {
    SCOPED_TRACE(s.member);
    QAbstractSpinBox* box = s.get(p.c);
    // The run-time class decides the branch, and the decimals column must agree with it. An
    // integer box listed with 2 decimals fails in the other branch, and a double box listed with
    // -1 fails on the next line.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) {
      ASSERT_GE(s.decimals, 0);
      EXPECT_DOUBLE_EQ(d->minimum(), s.min);
      EXPECT_DOUBLE_EQ(d->maximum(), s.max);
      // The step is compared as a double and need not fit the shown decimals: the wire size steps
      // by 0.025 in a box that shows two.
      EXPECT_DOUBLE_EQ(d->singleStep(), s.step);
      EXPECT_DOUBLE_EQ(d->value(), s.value);
      EXPECT_EQ(d->decimals(), s.decimals);
    } else {
      auto* i = qobject_cast<QSpinBox*>(box);
      // Stops if the control is neither of the two kinds, before its integer functions are called.
      ASSERT_NE(i, nullptr);
      ASSERT_EQ(s.decimals, -1);
      EXPECT_EQ(i->minimum(), int(s.min));
      EXPECT_EQ(i->maximum(), int(s.max));
      EXPECT_EQ(i->singleStep(), int(s.step));
      EXPECT_EQ(i->value(), int(s.value));
    }
  }
  // Holds the widget itself rather than a getter, because this table is made after the panels
  // exist.
  struct Slider {
    QSlider* slider;
    int min, max, value;
  };
  // The three arrow sliders run from 1 to 100 and show 7, 100 and 1 for the starts of 7, 300 and
  // 0. The player's slider begins at 0 instead, yet starts at 1, and takes nothing from the start
  // values set above.
  for (const Slider& s : {Slider{p.c.AllNorArrowsSlider, 1, 100, 7},
                          Slider{p.c.VerNorArrowsSlider, 1, 100, 100},
                          Slider{p.c.VecArrowsSlider, 1, 100, 1},
                          Slider{p.c.allSolsSlider, 0, 100, 1}}) {
    EXPECT_EQ(s.slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(s.slider->minimum(), s.min);
    EXPECT_EQ(s.slider->maximum(), s.max);
    EXPECT_EQ(s.slider->value(), s.value);
  }
  // A class of the program itself with two handles, so the functions of QSlider used above don't
  // apply.
  DoubleRangeSlider* nearFar = p.c.viewNearFarSlider;
  // The limits are the roots of 0.1 and 40.1. The small tolerance allows for a last-digit
  // difference in the computed roots, where an exact comparison could fail.
  EXPECT_NEAR(nearFar->GetMinimun(), 0.31622776601683794, 1e-12);
  EXPECT_NEAR(nearFar->GetMaximun(), 6.3324560795950535, 1e-12);
  EXPECT_NEAR(nearFar->GetLowerValue(), 2.0, 1e-12);
  // Equal to the maximum above, which shows the far plane of 50 was limited rather than the range
  // widened to include it.
  EXPECT_NEAR(nearFar->GetUpperValue(), 6.3324560795950535, 1e-12);
}

// Checks the defaults of the start record through the controls they set. The near and far planes
// come back by squaring the handles: 1.0 gives 1 and about 2.236 gives 5.
TEST(ToolPanels, DefaultSceneStartsTheNearFarHandlesAtTheRootsOfOneAndFive)
{
  Panels p(1, ZubPanelStart());
  EXPECT_NEAR(p.c.viewNearFarSlider->GetLowerValue(), 1.0, 1e-12);
  EXPECT_NEAR(p.c.viewNearFarSlider->GetUpperValue(), 2.2360679774997898, 1e-12);
  // One tenth of the default field of view, so the default is 30 degrees. With the 40 of the test
  // before, the same rule gives 4.
  EXPECT_DOUBLE_EQ(p.c.FovyBox->singleStep(), 3.0);
  // The default lies in the middle of the range and is not limited, unlike two of the three values
  // in the test before.
  EXPECT_EQ(p.c.AllNorArrowsSlider->value(), 50);
  EXPECT_EQ(p.c.VecArrowsSlider->value(), 50);
}

// The counterpart of the enabled column in the table. The solution controls disabled there must
// all come on, and the output edits must stay off, since their numbers are filled in by the
// program.
TEST(ToolPanels, WithALoadedFieldOnlyTheComputedRangeAndSizeEditsStayDisabled)
{
  ZubPanelStart start;
  // The only start value changed here, so any difference in enabled state from the first test
  // comes from this flag.
  start.solExist = true;
  Panels p(2, start);
  // Compared by address, so it must be filled from the same build that is checked below. The three
  // quality edits belong here although no panel shows them. An edit for a computed result that is
  // added to a panel needs an entry here and false in its row.
  const QSet<QWidget*> disabled = {p.c.WindowSize1Edi, p.c.WindowSize2Edi, p.c.qal1Min,
                                   p.c.qal1Max,        p.c.qal1n,          p.c.jac1Min,
                                   p.c.jac1Max,        p.c.jacn,           p.c.solMin,
                                   p.c.solMax,         p.c.soln,           p.c.solnver};
  for (const Row& r : kRows) {
    QWidget* w = r.get(p.c);
    // Runs over every control rather than the solution ones alone, so a control that is wrongly
    // switched off by the flag is caught as well.
    EXPECT_EQ(w->isEnabled(), !disabled.contains(w)) << r.member;
  }
}

// Pins the help texts by length, number of entries and both ends, and then checks that the window
// shows exactly the text the builder returns.
TEST(ToolPanels, HelpListsHoldEveryEntryAsBullets)
{
  struct Help {
    Panel panel;
    QString text;
    // The length counts all characters, tags and entities included. Changing one letter count in
    // an entry, or adding an entry, means changing these numbers too.
    int length, bullets;
    // Looked for in the text as displayed, not in the markup, so they are written with plain
    // characters such as "/" and without tags.
    const char *first, *last;
  };
  // The texts come from static functions, so they can be read without building a panel. The
  // windows built below must show the same strings.
  const Help helps[] = {
      {HelpState, ZubPanelBuilder::helpStateText(), 2590, 38,
       "WindowSize: 2 integers, size of the window", "NumberOfHiddenRefObjects (s/S)"},
      {HelpShort, ZubPanelBuilder::helpShortcutsText(), 1710, 47, "Arrows: translate view",
       "F9/F10: go to previous/next solution file"},
  };
  Panels p(2, ZubPanelStart());
  for (const Help& h : helps) {
    SCOPED_TRACE(h.length);
    EXPECT_EQ(h.text.size(), h.length);
    // Counting opening and closing tags separately finds an entry that was never closed, which
    // would still display and so go unnoticed.
    EXPECT_EQ(h.text.count("<li>"), h.bullets);
    EXPECT_EQ(h.text.count("</li>"), h.bullets);
    const QList<QLabel*> labels = p.window[h.panel]->findChildren<QLabel*>();
    // One label holds the whole list, with no separate heading. The assertion also guards the
    // first element, which is read next.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), h.text);
    // With this setting Qt decides from the content whether to treat the text as markup. The list
    // tags make it do so; as plain text the tags themselves would be shown.
    EXPECT_EQ(labels[0]->textFormat(), Qt::AutoText);
    // Without wrapping, the longest entry sets the width of the label and every entry stays on one
    // line.
    EXPECT_FALSE(labels[0]->wordWrap());
    // As shown: no markup, one line per entry, the entities resolved.
    QTextDocument shown;
    // Parses the text with Qt's own rich-text reader, so the checks see the words a user would
    // read.
    shown.setHtml(h.text);
    const QString plain = shown.toPlainText();
    // A "<" by itself is allowed, because the shortcut list names that key. Only together with
    // "li>" does it mean that a tag was left in the visible text.
    EXPECT_FALSE(plain.contains('<') && plain.contains("li>"));
    EXPECT_TRUE(plain.contains(h.first));
    EXPECT_TRUE(plain.contains(h.last));
  }
  EXPECT_TRUE(helps[0].text.startsWith("Keyword (keyboard button if any): type, description<ul>"));
  // An exact piece of the markup, with its leading space and its double closing bracket. Tidying
  // either one up in the builder fails here and also changes the length.
  EXPECT_TRUE(helps[0].text.contains("<li> Fovy (z/Z)): 1 real, zoom</li>"));
  EXPECT_TRUE(helps[1].text.startsWith("<ul><li>Arrows"));
  QTextDocument shortcuts;
  shortcuts.setHtml(helps[1].text);
  // The keys appear as "</>", which a reader would take for markup if it were written that way in
  // the source text. Finding it after parsing shows that it is stored as entities and displayed as
  // characters.
  EXPECT_TRUE(shortcuts.toPlainText().contains("</>: display previous/next solution"));
}

// Three of the player's buttons carry an icon and two have text only, and both cases are checked.
TEST(ToolPanels, PlayerButtonsShowTheirIcons)
{
  Panels p(1, ZubPanelStart());
  struct Icon {
    QAbstractButton* button;
    bool shown;
  };
  for (const Icon& i : {Icon{p.c.allSolsLoadFilesBox, false}, Icon{p.c.allSolsPrevBox, true},
                        Icon{p.c.allSolsNextBox, true}, Icon{p.c.allSolsGoTo1Box, false},
                        Icon{p.c.allSolsPlayBox, true}}) {
    SCOPED_TRACE(i.button->text().toStdString());
    // One comparison covers both cases: an icon missing from a button that should have one, and an
    // icon on a text-only button.
    EXPECT_EQ(!i.button->icon().isNull(), i.shown);
    if (i.shown) {
      // An icon made from a file name need not be null when its image can't be loaded. Asking for
      // a pixmap of 32 by 32 makes Qt load it, so a missing or unreadable image is found here.
      EXPECT_FALSE(i.button->icon().pixmap(32, 32).isNull());
    }
  }
}

// Follows the whole path of a preference: values in a settings file, read into a record, then
// shown in the boxes. Each case builds fresh panels, so a box ticked by one case can't carry over
// to the next.
TEST(ToolPanels, PreferencesShowTheStoredValuesOrTheirDefaults)
{
  // The settings files live here and are removed with the directory when the test ends, so the
  // user's own settings are neither read nor changed.
  QTemporaryDir dir;
  struct Case {
    const char* what;
    // Only the keys to be written. Each key left out must come back with its default, so the empty
    // list tests all defaults at once.
    std::vector<std::pair<const char*, QVariant>> stored;
    // The row of the text-size box, not the data of its item, which is one less. Row -1 means that
    // no row is selected.
    int sizeRow;
    const char* sizeText;
  };
  // The stored size is used as the row: 6 selects "Size Text: 36", 0 the caption, and 12 lies
  // beyond the last row 9 and leaves the box empty. A text that is no number reads as 0 and does
  // not fall back to the default, so "on" for the buttons preference unticks a box that is ticked
  // by default.
  const Case cases[] = {
      {"empty store", {}, 3, "Size Text: 24"},
      {"stored values",
       {{"Sol Pref", 5}, {"Scroll Pref", 0}, {"Prop Pick Pref", 1}, {"SizeText Pref", 6}},
       6,
       "Size Text: 36"},
      {"texts that are no numbers", {{"Sol Pref", "yes"}, {"Prop Keys Pref", "on"}, {"SizeText Pref", 0}},
       0,
       "Size Text"},
      {"text size out of the list", {{"SizeText Pref", 12}}, -1, ""},
  };
  // Checked boxes per case, as the stored values and the defaults give them.
  const QSet<QString> checkedByCase[] = {
      {"scrollBox", "propKeysBox", "propSolBox", "propViewsBox", "propClipBox", "propCentBox",
       "propBbBox"},
      {"solBox", "propKeysBox", "propSolBox", "propViewsBox", "propClipBox", "propPickBox",
       "propCentBox", "propBbBox"},
      {"scrollBox", "propSolBox", "propViewsBox", "propClipBox", "propCentBox", "propBbBox"},
      {"scrollBox", "propKeysBox", "propSolBox", "propViewsBox", "propClipBox", "propCentBox",
       "propBbBox"},
  };
  // Ties three things together: the case, its set of checked boxes and its file name. The two
  // tables must therefore keep the same order and length.
  int k = 0;
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    // A file of its own for each case. With a shared one, keys written by an earlier case would
    // still be there and hide the defaults.
    QSettings settings(dir.path() + QString("/prefs%1.ini").arg(k), QSettings::IniFormat);
    for (const auto& kv : cs.stored) settings.setValue(kv.first, kv.second);
    Panels p(1, ZubPanelStart());
    // Reading and showing are separate steps with a plain record between them, so the store is not
    // touched while the boxes are being set.
    const ZubPreferences prefs = zubReadPreferences(settings);
    // A second builder on the controls that already exist. It builds no window here and only sets
    // their state, so it can run with the default start values.
    ZubPanelBuilder(p.c, &p.owner, 1).showPreferences(prefs);
    for (const Row& r : kRows) {
      if (r.panel != Pref) continue;
      auto* box = qobject_cast<QCheckBox*>(r.get(p.c));
      // Skips the text-size box, the one preference that is no check box. It is compared after the
      // loop.
      if (!box) continue;
      EXPECT_EQ(box->checkState(),
                checkedByCase[k].contains(r.member) ? Qt::Checked : Qt::Unchecked)
          << r.member;
    }
    // Row and text are both checked, since with row -1 the text must be empty too and not the one
    // shown before.
    EXPECT_EQ(p.c.sizeTextBox->currentIndex(), cs.sizeRow);
    EXPECT_EQ(p.c.sizeTextBox->currentText(), QString(cs.sizeText));
    // Reading stores nothing.
    EXPECT_EQ(settings.allKeys().size(), int(cs.stored.size()));
    k++;
  }
  // A stored 5 is kept as such (it counts as on).
  QSettings five(dir.path() + "/five.ini", QSettings::IniFormat);
  five.setValue("Sol Pref", 5);
  // The record keeps the number as stored and does not reduce it to 0 or 1. The boxes treat any
  // such value as on, as the second case above shows.
  EXPECT_EQ(zubReadPreferences(five).value[kPrefSol], 5);
  // The key for the size is missing in this file, so the default row 3 comes back, the one for
  // "Size Text: 24".
  EXPECT_EQ(zubReadPreferences(five).value[kPrefSizeText], 3);
}

// Reads the wiring as text instead of running it, and compares the names used there with the table
// in this file.
TEST(ToolPanels, EveryControlOfThePanelWiringExists)
{
  // The wiring names its controls by member: every one must be built.
  QFile wiring(QString(ZUB_SOURCE_DIR) + "/gui/wiring.cpp");
  // Needs the source tree at the path compiled into the test. If the file is gone or was moved,
  // the test stops here rather than passing with nothing to check.
  ASSERT_TRUE(wiring.open(QIODevice::ReadOnly | QIODevice::Text));
  const QString source = QString::fromUtf8(wiring.readAll());
  // Takes the first argument of each line that begins with ROW, so "  ROW(solBox, ..." yields
  // "solBox". The multiline option lets the caret match at every line. A macro definition or a
  // commented-out row starts with other characters and is passed over.
  QRegularExpression row("^\\s*ROW\\((\\w+),", QRegularExpression::MultilineOption);
  Panels p(1, ZubPanelStart());
  // Holds names, not addresses, because the source gives nothing but names. Only members that
  // really point to a control are entered.
  QSet<QString> built;
  for (const Row& r : kRows)
    if (r.get(p.c)) built.insert(r.member);
  int rows = 0;
  // Counts the matches as it goes, including those whose member is unknown, so the total describes
  // the source and not the success of the check.
  for (auto it = row.globalMatch(source); it.hasNext(); rows++) {
    const QString member = it.next().captured(1);
    EXPECT_TRUE(built.contains(member)) << member.toStdString();
  }
  // Guards against a check that has become empty: if the layout of the rows changed and the
  // pattern matched nothing, the loop would pass without looking at a single name.
  EXPECT_GT(rows, 200);
}

namespace {
// The section (group box) that holds a widget, and its cell when a grid holds it ((-1, -1)
// in a box row).
QString sectionOf(QWidget* w)
{
  // Looks at the direct parent only. Layouts don't count as parents of a widget, so a control in a
  // nested layout still finds its group box here.
  auto* box = qobject_cast<QGroupBox*>(w->parentWidget());
  // A group box without a title gives an empty string, which the table uses for Preferences and
  // the state manager. The marker keeps that case apart from having no group box at all.
  return box ? box->title() : QString("<no section>");
}

std::pair<int, int> cellOf(QWidget* w)
{
  // The search starts at the parent widget and includes nested layouts, since a group box may hold
  // several grids. The widget must have a parent, so this can't be called for a control that was
  // left out of its panel.
  for (QGridLayout* grid : w->parentWidget()->findChildren<QGridLayout*>()) {
    // Finds direct items only and gives -1 when the widget sits in another grid, so the loop moves
    // on to the next one.
    const int i = grid->indexOf(w);
    if (i < 0) continue;
    int row, column, rowSpan, columnSpan;
    // The spans are required by the call and then ignored. For a control that covers several
    // cells, the result is its top left cell.
    grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
    return {row, column};
  }
  // No grid holds the widget. That is the expected answer for controls in a plain row, such as
  // ithSolBox.
  return {-1, -1};
}
}  // namespace

// Checks a selection of controls from the panels, enough to notice a grid that has shifted by a
// row or column.
TEST(ToolPanels, ControlsSitInTheirSectionsAndCells)
{
  struct Place {
    QWidget* (*get)(const C&);
    const char* member;
    // The title of the group box, where "" means a box without one. It must match in full, so a
    // reworded title has to be changed in each of its lines.
    const char* section;
    // Counted from 0 within the grid that holds the control. A section with two grids can use the
    // same cell twice, so a cell is only unique together with its grid.
    int row, column;
  };
  // clang-format off
  const Place places[] = {
    {M(sizeTextBox), "", 9, 0},
    {M(propBbBox), "", 6, 0},
    {M(solBox), "", 3, 0},
    {M(xyzBox), "Cut Planes (Equation ax + by + cz + d = 0)", 0, 1},
    {M(centpBox), "Cut Planes (Equation ax + by + cz + d = 0)", 0, 5},
    {M(cutBox), "Cut Planes (Equation ax + by + cz + d = 0)", 5, 3},
    {M(defPlaneP3ZEdi), "Cut Planes (Equation ax + by + cz + d = 0)", 2, 3},
    {M(defPlaneGenerateBox), "Cut Planes (Equation ax + by + cz + d = 0)", 3, 4},
    {M(updClipStateBox), "", 1, 4},
    {M(EdgeOnStateBox), "", 0, 5},
    {M(CappingStateBox), "", -1, -1},
    {M(IsoSizStateBox), "", 0, 3},
    {M(RenModBox), "Surfaces", 0, 1},
    {M(EdgRenModBox), "Edges", 0, 1},
    {M(meshCenterEdgBox), "Edges", 1, 2},
    {M(OpacityValueLabel), "Mesh", 0, 3},
    {M(VerNorArrowsSlider), "Normals Visualization", 3, 0},
    {M(Ang2Edi), "View", 3, 2},
    {M(FovyBox), "View", 5, 1},
    {M(viewz2), "View", 7, 3},
    {M(viewNearFarBlankLabel), "View", 0, 2},
    {M(nbrIsoBox), "Solution Visualization", 0, 4},
    {M(ithSolBox), "Solution Visualization", -1, -1},
    {M(VecArrowsSlider), "Vector Visualization", 2, 0},
    {M(compVecBox), "Vector Visualization", 3, 0},
    {M(ellipsMetBox), "Metrics Visualization", 0, 1},
    {M(qal1MinMaxBox), "Quality (tetrahedra)", 0, 1},
    {M(displayJacBox), "Jacobian", 1, 0},
    {M(jacFilBox), "Jacobian", -1, -1},
    {M(RGBBox3), "Other Parameters", 0, 3},
    {M(saveVisibleElementsCleanBox), "Other Parameters", 1, 0},
    {M(mrgVerPickedUpdateBox), "Merge Modifications", 2, 2},
    {M(chgEltRefOut), "By Element References Modifications", 3, 1},
    {M(chgIdsRefNum), "By Patch References Modifications", 1, 1},
    {M(warpScaleEdi), "Mesh Deformations", 0, 2},
    {M(curSolModifSolBox), "Values Modifications", -1, -1},
    {M(solMinMaxBox), "Solution", 0, 0},
    {M(plotLineP1Label), "Plot Over Line", 1, 0},
    {M(plotLineExtractBox), "Plot Over Line", 3, 4},
    {M(allSolsNextBox), "Non stationary solutions", 1, 2},
    {M(allSolsSlider), "Non stationary solutions", 0, 2},
    {M(CADshowSolidBox), "CAD", 0, 2},
    {M(CADbbox6Edi), "CAD", 1, 2},
  };
  // clang-format on
  Panels p(3, ZubPanelStart());
  for (const Place& pl : places) {
    SCOPED_TRACE(pl.member);
    QWidget* w = pl.get(p.c);
    EXPECT_EQ(sectionOf(w), QString(pl.section));
    // Compares row and column as a pair, so one failure covers both. Controls outside a grid are
    // expected at (-1, -1).
    EXPECT_EQ(cellOf(w), std::make_pair(pl.row, pl.column));
  }
  // Sections of the solution panel, top to bottom, 20 pixels apart.
  auto* outer = qobject_cast<QVBoxLayout*>(p.window[Sol]->layout());
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->spacing(), 20);
  // Exactly three, so that each position read in the loop below exists. A spacer or a new section
  // between them would fail here first.
  ASSERT_EQ(outer->count(), 3);
  const char* const order[] = {"Solution Visualization", "Vector Visualization",
                               "Metrics Visualization"};
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(qobject_cast<QGroupBox*>(outer->itemAt(i)->widget())->title(), QString(order[i]));
  // The fixed group boxes.
  // The cut-plane box keeps its width and is at least as high as asked, higher where its two
  // grids need it.
  QGroupBox* cutBox = qobject_cast<QGroupBox*>(p.c.xyzBox->parentWidget());
  // Equal limits mean a fixed size. The height itself is not pinned to a number, as it depends on
  // what the contents need with the current font.
  EXPECT_EQ(cutBox->minimumSize(), cutBox->maximumSize());
  // Valid although the window was never shown, because setting a fixed size in Qt resizes the
  // widget at once.
  EXPECT_EQ(cutBox->width(), 500);
  EXPECT_GE(cutBox->height(), 300);
  // The hint is the least height the layout can work with. A box fixed below it would squeeze or
  // cut the controls in its rows, and with a fixed size the user could not enlarge it.
  EXPECT_GE(cutBox->height(), cutBox->minimumSizeHint().height());
  EXPECT_EQ(qobject_cast<QGroupBox*>(p.c.plotLineExtractBox->parentWidget())->minimumSize(),
            QSize(500, 145));
  EXPECT_EQ(qobject_cast<QGroupBox*>(p.c.allSolsSlider->parentWidget())->minimumSize(),
            QSize(500, 180));
}
