// The enabled state of the controls that act on a loaded solution field, one table per panel.
// The panel builders call these once, the panel refreshes each time the scene changes.
#include <QLabel>
#include <QSlider>
#include <QWidget>
#include <initializer_list>

#include "gui/panel_controls.h"
#include "gui/qzubwidgets.h"

namespace {
using C = ZubPanelControls;
// Reads one control's member.
struct Control {
  // Plain function pointer, so a table entry is just an address and holds no state. It returns the
  // common base class because the members have different pointer types, and a pointer to member of
  // type QLabel* or QZubCheckBox* cannot be converted to one of type QWidget*.
  QWidget* (*get)(const C&);
};

// The lambda captures nothing, which is what lets it convert to the function pointer. Its return
// converts the member to QWidget*, so each control class used in a table must be a complete type
// here; the forward declarations of the controls header are not enough.
#define CONTROL(m) Control{[](const C& c) -> QWidget* { return c.m; }}

// Reads each pointer at the time of the call, so controls rebuilt since the last call are picked
// up. There is no null check: each listed control must have been created first.
void enable(const C& c, std::initializer_list<Control> controls, bool on)
{
  for (const Control& k : controls) k.get(c)->setEnabled(on);
}
}  // namespace

// Labels are listed beside their edits so that the caption greys out with its field.
void ZubPanelControls::enableSolutionControls(bool on)
{
  enable(*this,
         {CONTROL(pal1Label),        CONTROL(pal1Edi),          CONTROL(pal2Label),
          CONTROL(pal2Edi),          CONTROL(pal3Label),        CONTROL(pal3Edi),
          CONTROL(pal4Label),        CONTROL(pal4Edi),          CONTROL(pal5Label),
          CONTROL(pal5Edi),          CONTROL(SolOnBox),         CONTROL(IsoOnBox),
          CONTROL(PalOnBox),         CONTROL(UsePalBox),        CONTROL(updPalBox),
          CONTROL(intPalBox),        CONTROL(logPalBox),        CONTROL(resetPalBox),
          CONTROL(curSolBox),        CONTROL(ithSolBox),        CONTROL(colormapBox),
          CONTROL(IsoSizLabel),      CONTROL(IsoSizBox),        CONTROL(nbrIsoLabel),
          CONTROL(nbrIsoBox),        CONTROL(CutoffBelowOnBox), CONTROL(CutoffBelowEdi),
          CONTROL(CutoffAboveOnBox), CONTROL(CutoffAboveEdi),   CONTROL(updCutOffBox),
          CONTROL(disVecArrows),     CONTROL(colorVecArrows),   CONTROL(modeVecArrowsBox),
          CONTROL(compVecBox),       CONTROL(VecArrowsSlider),  CONTROL(HideSolSurfOnBox),
          CONTROL(HideSolVolOnBox),  CONTROL(MetOnBox),         CONTROL(ellipsMetBox)},
         on);
}

// Eight fewer than the solution panel's 39, which gives 31: the State Manager has no counterpart
// for the isoline count and its label, the four vector arrow controls and the two metric boxes.
void ZubPanelControls::enableStateSolutionControls(bool on)
{
  enable(*this,
         {CONTROL(SolOnStateBox),         CONTROL(IsoOnStateBox),
          CONTROL(PalOnStateBox),         CONTROL(UsePalStateBox),
          CONTROL(curSolStateBox),        CONTROL(ithSolStateBox),
          CONTROL(pal1StateLabel),        CONTROL(pal2StateLabel),
          CONTROL(pal3StateLabel),        CONTROL(pal4StateLabel),
          CONTROL(pal5StateLabel),        CONTROL(pal1StateEdi),
          CONTROL(pal2StateEdi),          CONTROL(pal3StateEdi),
          CONTROL(pal4StateEdi),          CONTROL(pal5StateEdi),
          CONTROL(updPalStateBox),        CONTROL(resetPalStateBox),
          CONTROL(intPalStateBox),        CONTROL(logPalStateBox),
          CONTROL(colormapStateBox),      CONTROL(compVecStateBox),
          CONTROL(IsoSizStateLabel),      CONTROL(IsoSizStateBox),
          CONTROL(CutoffBelowOnStateBox), CONTROL(CutoffBelowStateEdi),
          CONTROL(CutoffAboveOnStateBox), CONTROL(CutoffAboveStateEdi),
          CONTROL(updCutOffStateBox),     CONTROL(HideSolSurfOnStateBox),
          CONTROL(HideSolVolOnStateBox)},
         on);
}

// The vertex merging and reference groups of the same panel are left out of the table, so they
// keep their enabled state whatever is passed here.
void ZubPanelControls::enableSolModifMeshControls(bool on)
{
  enable(*this,
         {CONTROL(warpCrdBox), CONTROL(warpithSolBox), CONTROL(warpResetCrdBox),
          CONTROL(warpScaleLabel), CONTROL(warpScaleEdi)},
         on);
}

void ZubPanelControls::enableSolModifSolControls(bool on)
{
  enable(*this, {CONTROL(curSolModifSolBox), CONTROL(ithSolModifSolBox)}, on);
}

#undef CONTROL
