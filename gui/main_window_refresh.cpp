// The refresh of the State Manager and Solution panels (and of the twin controls other panels
// hold for the same settings) from the scene window, run by the viewer at the start of every
// render after the cut-plane panel's refresh, and the opener of the State Manager.
//
// Palette levels and cut-offs the user has typed and not applied keep their text.
//
// The refreshes are readers: signals are not blocked (but for the player's slider brought to the
// file in force, and a spin box given a value it cannot show), so a check box, spin box or
// slider whose shown value changes runs its slot as a user change would (apply, render, hand on
// to the linked windows by the slot's rule); combo boxes and texts run nothing, being wired
// through activated and editingFinished. The only scene changes of their own are the solution
// display switched on when the options ask for a field, and the cut plane re-read from the
// six-digit texts just written.
//
// A slot run from here renders, and a render starts the refreshes again. The three refreshes
// of one window therefore run under one flag: a refresh asked for while they run (by such a
// slot, or by a slider re-range that loads a field file) is refused, and the running one goes
// on to bring the remaining controls into line itself.
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

namespace {

using C = ZubPanelControls;

// What a refresh reads, taken once at its start.
struct Source {
  ZubRenderOption ren;
  const ZubMeshViewer* viewer;
  bool ellipsMet;
};

// A check box and the value it shows.
struct CheckRow {
  QZubCheckBox* C::*box;
  bool (*shows)(const Source&);
};

#define REN(field) [](const Source& s) { return (bool)s.ren.field; }
#define VIEW(getter) [](const Source& s) { return (bool)s.viewer->getter(); }

// The State Manager's check boxes and their twins, State Manager box first.
const CheckRow kStateChecks[] = {
    {&C::LineOnStateBox, REN(LineOn)},
    {&C::LineOnBox, REN(LineOn)},
    {&C::EdgeOnStateBox, REN(EdgeOn)},
    {&C::EdgeOnBox, REN(EdgeOn)},
    {&C::CornerOnBox, REN(CornerOn)},
    {&C::PalOnStateBox, REN(PalOn)},
    {&C::TextOnBox, REN(TextOn)},
    {&C::TessOnStateBox, REN(TessOn)},
    {&C::TessOnBox, REN(TessOn)},
    {&C::LineSurfOnStateBox, REN(LineSurfOn)},
    {&C::LineSurfOnBox, REN(LineSurfOn)},
    {&C::HideSurfOnStateBox, REN(HideSurfOn)},
    {&C::HideSurfOnBox, REN(HideSurfOn)},
    {&C::MetOnBox, REN(MetOn)},
    {&C::ellipsMetBox, [](const Source& s) { return s.ellipsMet; }},
    {&C::HideVolOnBox, REN(HideVolOn)},
    {&C::BboxOnBox, VIEW(getShowBbox)},
    {&C::AxisOnBox, REN(AxisOn)},
    {&C::NumPntBox, VIEW(getNumPnt)},
    {&C::DisPntBox, VIEW(getDisPnt)},
    {&C::CutoffAboveOnStateBox, REN(CutoffAboveOn)},
    {&C::CutoffBelowOnStateBox, REN(CutoffBelowOn)},
    {&C::HideSolSurfOnStateBox, REN(HideSolSurfOn)},
    {&C::HideSolVolOnStateBox, REN(HideSolVolOn)},
    {&C::TransOnStateBox, REN(TransOn)},
    {&C::TransOnBox, REN(TransOn)},
    {&C::TransDepthBox, REN(TransDepthOn)},
    {&C::UseCutPlaneBox, VIEW(getuseCutPlane)},
    // Wired through clicked, which a change by code does not emit: no slot runs.
    {&C::CappingStateBox, VIEW(getCapping)},
    {&C::ShowCutBox, REN(CutOn)},
};

// The Solution panel's check boxes.
const CheckRow kSolChecks[] = {
    {&C::PalOnBox, REN(PalOn)},
    {&C::CutoffAboveOnBox, REN(CutoffAboveOn)},
    {&C::CutoffBelowOnBox, REN(CutoffBelowOn)},
    {&C::HideSolSurfOnBox, REN(HideSolSurfOn)},
    {&C::HideSolVolOnBox, REN(HideSolVolOn)},
};

#undef REN
#undef VIEW

void setCheck(QZubCheckBox* box, bool on)
{
  if (box) box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void setChecks(C& c, const Source& s, const CheckRow* rows, int n)
{
  for (int i = 0; i < n; i++) setCheck(c.*rows[i].box, rows[i].shows(s));
}

// Numbers as the panels show them: six significant digits ('g'), inf and -inf as such.
QString number(double v) { return ZubMeshViewerWidget::tr("%1").arg(v, 0, 'g', -1); }
QString number(int v) { return ZubMeshViewerWidget::tr("%1").arg(v); }
// The view's centre, rotation and translation in the shortest digits that read back to the
// same value: the edits are read again whenever one of them loses the focus, and six digits
// would move the view each time.
QString exactNumber(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// The edits show numbers of up to 17 digits in fields about ten characters wide: each is shown
// from its start (showNumberText).
void setText(QZubLineEdit* edit, const QString& text)
{
  ZubMeshViewerWidget::showNumberText(edit, text);
}
// Without a field the palette levels belong to no field: the boxes show the texts they were
// built with, as in a window that never had one, not those of a field shown earlier.
void showBuiltPaletteTexts(std::initializer_list<QZubLineEdit*> edits)
{
  for (QZubLineEdit* edit : edits) setText(edit, QStringLiteral("0"));
}
// An edit whose text the user has typed and not yet seen applied (Qt's modified flag, which
// typing sets and setText clears) keeps that text: a refresh set off by a click on another
// control of the panel must not replace it before the apply button reads it.
void setUntypedText(QZubLineEdit* edit, const QString& text)
{
  if (edit && !edit->isModified()) ZubMeshViewerWidget::showNumberText(edit, text);
}
void setIndex(QComboBox* box, int index)
{
  if (box) box->setCurrentIndex(index);
}
// A value the box cannot show (outside its range, or finer than its decimals) is shown as near
// as the box can, without its slot: the slot would write the box's value over the one in force,
// and only the first of two equal settings would be changed (a state's line width 5 in a box of
// range 0 to 2 would be drawn at 2 once, at 5 the next time). A value the box holds to single
// precision, as the options store it, runs the slot as a user's change would.
void setValue(QZubDoubleSpinBox* box, double v)
{
  if (!box) return;
  const double scale = std::pow(10.0, box->decimals());
  const double shown = std::round(v * scale) / scale;
  const bool holds = v >= box->minimum() && v <= box->maximum() &&
                     std::fabs(shown - v) <= 1e-6 * std::max(1.0, std::fabs(v));
  const QSignalBlocker quiet(holds ? nullptr : box);
  box->setValue(v);
}
void setValue(QZubSpinBox* box, int v)
{
  if (!box) return;
  const QSignalBlocker quiet(v >= box->minimum() && v <= box->maximum() ? nullptr : box);
  box->setValue(v);
}
void setValue(QSlider* slider, int v)
{
  if (slider) slider->setValue(v);
}

// The current field kind and number in a kind list ("SOLVER", "SOLELT", found by exact text;
// -1 when missing) and a field list (item k is field k); other kinds leave both as they are.
void showCurrentField(const ZubMeshViewer* v, QComboBox* kinds, QComboBox* fields)
{
  const int kind = v->getSolLocation();
  if (kind != 1 && kind != 2) return;
  setIndex(kinds, kinds ? kinds->findText(kind == 1 ? "SOLVER" : "SOLELT") : -1);
  setIndex(fields, kind == 1 ? v->getIthVerSol() : v->getIthEltSol());
}

}  // namespace

void ZubMeshViewerWidget::refreshPanels()
{
  if (refreshing) return;
  refreshing = true;
  ZubUpdateClipMenu();
  ZubUpdateStateMenu();
  ZubUpdateSolMenu();
  refreshing = false;
}

void ZubMeshViewerWidget::ZubUpdateStateMenu()
{
  if (!stateWindow) return;
  ZubMeshViewer* v = meshViewer;
  setSolutionStateEnable();
  const Source s{v->getRen(), v, settings.value("EllipsMet Pref", 0).toInt() != 0};
  const ZubRenderOption& r = s.ren;
  v->updateContext();

  // The plane takes the six-digit values its texts show.
  double plane[4] = {0, 0, 0, 0};
  v->getClipPlane(plane);
  QZubLineEdit* const planeEdits[4] = {aStateEdi, bStateEdi, cStateEdi, dStateEdi};
  for (int k = 0; k < 4; k++) setText(planeEdits[k], number(plane[k]));
  setStateParameters();

  if (v->getSolExist() && (r.SolOn != 0 || r.IsoOn != 0 || r.JacOn || r.JacIsoOn) &&
      !v->getSol()) {
    v->resetShaderCompilation();
    v->setSol(true);
  }

  setChecks(*this, s, kStateChecks, (int)(sizeof kStateChecks / sizeof *kStateChecks));

  setValue(TessLevelStateBox, (int)r.TessLevel);
  setValue(TessLevelBox, (int)r.TessLevel);
  // The percentage is formed in single precision and cut toward zero (0.299 shows 29).
  setValue(OpacityValueBox, (int)(100.0f * r.Opacity));
  setCheck(drawAllNormalsBox, r.DrawAllNormalsOn);
  setCheck(drawVerNormalsBox, r.DrawVerNormalsOn);
  setIndex(compVecStateBox, v->getVecComp() + 1);

  if (v->getpal() && v->getSolExist()) {
    const float* pal = v->getpal()->getPal();
    QZubLineEdit* const palEdits[5] = {pal1StateEdi, pal2StateEdi, pal3StateEdi, pal4StateEdi,
                                       pal5StateEdi};
    for (int k = 0; k < 5; k++) setUntypedText(palEdits[k], number((double)pal[k]));
    setStatePalette();
    setUntypedText(CutoffBelowStateEdi, number(r.CutoffBelowVal));
    setUntypedText(CutoffAboveStateEdi, number(r.CutoffAboveVal));
    setCutoffStateVal();
    setCheck(UsePalStateBox, v->getusePalette());
  } else if (!v->getSolExist()) {
    showBuiltPaletteTexts({pal1StateEdi, pal2StateEdi, pal3StateEdi, pal4StateEdi, pal5StateEdi});
  }

  showCurrentField(v, curSolStateBox, ithSolStateBox);

  setIndex(SolOnStateBox, r.SolOn + 1);
  setIndex(IsoOnStateBox, r.IsoOn + 1);
  setIndex(ShaModStateBox, r.ShaMod + 1);
  setIndex(ShaModBox, r.ShaMod + 1);
  setIndex(RenModStateBox, r.getFaceRendering() + 1);
  setIndex(RenModBox, r.getFaceRendering() + 1);
  // The edge modes start at 1: the row is the mode itself.
  setIndex(EdgRenModBox, r.getEdgeRendering());
  setIndex(RenEdgModStateBox, r.getEdgeRendering());
  setValue(WireSizStateBox, (double)r.WireSiz);
  setValue(WireSizBox, (double)r.WireSiz);
  setValue(ShrinkSizBox, (double)r.Shrink);
  setIndex(ShrinkModBox, r.ShrinkMod + 1);
  setValue(IsoSizStateBox, (double)r.IsoSiz);
  setIndex(colormapStateBox, v->getcm() + 1);
  setValue(FovyBox, v->getfov());

  setText(WindowSize1Edi, number(v->width()));
  setText(WindowSize2Edi, number(v->height()));
  double centre[3];
  v->getwSceneCenter(centre);
  setText(Center1Edi, exactNumber(centre[0]));
  setText(Center2Edi, exactNumber(centre[1]));
  setText(Center3Edi, exactNumber(centre[2]));
  const TrackBall ball = v->gettrackBall();
  const QQuaternion q = ball.getRotation();
  // The four rotation edits are taken together (setRot): one typed and not yet taken keeps
  // its text while the user types the others.
  setUntypedText(Rot1Edi, exactNumber((double)q.scalar()));
  setUntypedText(Rot2Edi, exactNumber((double)q.x()));
  setUntypedText(Rot3Edi, exactNumber((double)q.y()));
  setUntypedText(Rot4Edi, exactNumber((double)q.z()));
  viewQuat = {(double)q.scalar(), (double)q.x(), (double)q.y(), (double)q.z()};
  viewAngles = ToEulerAngles(viewQuat);
  const double degrees = 180.0 / 3.141592653589793;
  setValue(Ang1Edi, viewAngles.pitch * degrees);
  setValue(Ang2Edi, viewAngles.yaw * degrees);
  setValue(Ang3Edi, viewAngles.roll * degrees);
  const QVector3D t = ball.getTranslation();
  setText(Trans1Edi, exactNumber((double)t.x()));
  setText(Trans2Edi, exactNumber((double)t.y()));
  setText(Trans3Edi, exactNumber((double)t.z()));

  setValue(uAxisBox, (double)v->getuAxis());
  setValue(vAxisBox, (double)v->getvAxis());
  setValue(lenAxisBox, (double)v->getlengthAxis());
  setValue(lenMatrixBox, (double)v->getLenMatrix());
  setValue(RGBBox1, r.RGBsignature[0]);
  setValue(RGBBox2, r.RGBsignature[1]);
  setValue(RGBBox3, r.RGBsignature[2]);

  double cad[6];
  v->getCADBoundingBox(cad);
  QZubLineEdit* const cadEdits[6] = {CADbbox1Edi, CADbbox2Edi, CADbbox3Edi,
                                     CADbbox4Edi, CADbbox5Edi, CADbbox6Edi};
  for (int k = 0; k < 6; k++) setUntypedText(cadEdits[k], cadBoxText(cad[k]));
  setCheck(CADshowSolidBox, r.CADBox);
}

void ZubMeshViewerWidget::ZubUpdateSolMenu()
{
  if (!solWindow) return;
  ZubMeshViewer* v = meshViewer;
  const bool solExist = v->getSolExist();
  setSolutionEnable();
  const Source s{v->getRen(), v, false};
  const ZubRenderOption& r = s.ren;
  v->updateContext();

  setChecks(*this, s, kSolChecks, (int)(sizeof kSolChecks / sizeof *kSolChecks));

  // Written only: unlike the State Manager, nothing is read back.
  if (v->getpal() && solExist) {
    const float* pal = v->getpal()->getPal();
    QZubLineEdit* const palEdits[5] = {pal1Edi, pal2Edi, pal3Edi, pal4Edi, pal5Edi};
    for (int k = 0; k < 5; k++) setUntypedText(palEdits[k], number((double)pal[k]));
    setUntypedText(CutoffBelowEdi, number(r.CutoffBelowVal));
    setUntypedText(CutoffAboveEdi, number(r.CutoffAboveVal));
    setValue(nbrIsoBox, v->getpal()->getNbrIso());
    setCheck(UsePalBox, v->getusePalette());
  } else if (!solExist) {
    showBuiltPaletteTexts({pal1Edi, pal2Edi, pal3Edi, pal4Edi, pal5Edi});
  }

  showCurrentField(v, curSolBox, ithSolBox);
  if (modifSolWindow) showCurrentField(v, curSolModifSolBox, ithSolModifSolBox);

  setIndex(compVecBox, v->getVecComp() + 1);
  setIndex(modeVecArrowsBox, v->getModeVecArrow() + 1);
  setIndex(modeVerNormalsBox, v->getModeVerNorArrow() + 1);
  setIndex(modeAllNormalsBox, v->getModeAllNorArrow() + 1);
  setValue(VecArrowsSlider, v->getVecArrowsSli());
  setValue(VerNorArrowsSlider, v->getVerNorArrowsSli());
  setValue(AllNorArrowsSlider, v->getAllNorArrowsSli());

  if (allSolsWindow) {
    // The count is -1 until a list is read: only a series of files re-ranges the slider.
    const int n = v->getNbrSolFiles();
    if (n > 0 && allSolsSlider) allSolsSlider->setRange(0, n - 1);
    const int p = v->getISolFile();
    if (p >= 0) setIndex(allSolsGoToiBox, p + 1);
    // The slider shows the file in force, as the number box does. Moved without its signal:
    // the file is loaded already, reading it again would load it twice.
    if (n > 0 && p >= 0 && allSolsSlider) {
      const QSignalBlocker quiet(allSolsSlider);
      allSolsSlider->setValue(p);
    }
  }
  if (solFilWindow) setCheck(VerSolFilOnBox, r.VerFilSolOn);

  setCheck(disVecArrows, v->getShowVecArrows());
  setCheck(colorVecArrows, v->getColorVecArrows());

  setIndex(SolOnBox, r.SolOn + 1);
  setIndex(IsoOnBox, r.IsoOn + 1);
  setValue(IsoSizBox, (double)r.IsoSiz);
  setIndex(colormapBox, v->getcm() + 1);

  setSolModifMeshEnable();
  setSolModifSolEnable();
}

void ZubMeshViewerWidget::openMenuState()
{
  if (!showTool(stateWindow, "State")) return;
  setcurSolStateBox();
  setithSolStateBox();
  setcompVecStateBox();
  // The render runs the refreshes, which select the right rows of the lists just refilled.
  meshViewer->renderNow();
  stateWindow->showNormal();
  stateWindow->setVisible(true);
  stateWindow->raise();
  stateWindow->setFocus();
}
