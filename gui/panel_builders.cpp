// The main window's builders of its tool windows: each runs the panel builder on the window
// createWidgets() made for it, with this window's controls, index and scene settings. The
// Preferences builder also reads the preference keys and applies them to the scene window,
// the controls not being wired yet.
#include "gui/main_window.h"
#include "gui/panel_builder.h"
#include "viewer/zubmeshviewer.h"

namespace {
// Copies the settings at the moment of the call, so a later change in the scene does not reach a
// panel already built. The scene is dereferenced without a check and must exist by then.
ZubPanelStart sceneStart(const ZubSceneWindow* scene)
{
  ZubPanelStart start;
  start.nearPlane = scene->getnearPlane();
  start.farPlane = scene->getfarPlane();
  start.fov = scene->getfov();
  start.allNorArrows = scene->getAllNorArrowsSli();
  start.verNorArrows = scene->getVerNorArrowsSli();
  start.vecArrows = scene->getVecArrowsSli();
  start.solExist = scene->getSolExist();
  return start;
}

// Reads the scene afresh for each panel. The builder keeps a reference to the controls, not a
// copy, so it must not outlive them; the widgets it makes stay after it is gone.
ZubPanelBuilder builderFor(ZubPanelControls& controls, QWidget* mainWindow, int index,
                           const ZubSceneWindow* scene)
{
  return ZubPanelBuilder(controls, mainWindow, index, sceneStart(scene));
}
}  // namespace

// The main window is passed twice, first as the set of control members to fill, then as the parent
// widget. The temporary builder lives until the end of the statement, as in the slots below.
void ZubMeshViewerWidget::cutplane()
{
  builderFor(*this, this, windowIndex, getWindow()).cutplane(cutPlaneWindow);
}

void ZubMeshViewerWidget::stateWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).stateWidget(stateWindow);
}

void ZubMeshViewerWidget::meshWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).meshWidget(meshWindow);
}

void ZubMeshViewerWidget::viewWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).viewWidget(viewWindow);
}

void ZubMeshViewerWidget::solWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).solWidget(solWindow);
}

void ZubMeshViewerWidget::qalWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).qalWidget(qalWindow);
}

// Meant for a window that has no layout yet. A second run would point the members at new controls
// while Qt kept the first layout on the window.
void ZubMeshViewerWidget::jacWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).jacWidget(jacWindow);
}

void ZubMeshViewerWidget::specWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).specWidget(specWindow);
}

void ZubMeshViewerWidget::modifMeshWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).modifMeshWidget(modifMeshWindow);
}

void ZubMeshViewerWidget::modifSolWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).modifSolWidget(modifSolWindow);
}

void ZubMeshViewerWidget::solFilWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).solFilWidget(solFilWindow);
}

void ZubMeshViewerWidget::plotLineWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).plotLineWidget(plotLineWindow);
}

void ZubMeshViewerWidget::helpStateWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).helpStateWidget(helpStateWindow);
}

void ZubMeshViewerWidget::helpshortcutsWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).helpshortcutsWidget(helpShortcutsWindow);
}

void ZubMeshViewerWidget::allSolsWidgets()
{
  builderFor(*this, this, windowIndex, getWindow()).allSolsWidgets(allSolsWindow);
}

void ZubMeshViewerWidget::cadWidget()
{
  builderFor(*this, this, windowIndex, getWindow()).cadWidget(cadWindow);
}


// The builder is a named variable here because two calls need it: the controls must exist before
// the stored values can be shown in them.
void ZubMeshViewerWidget::preferences()
{
  ZubPanelBuilder builder = builderFor(*this, this, windowIndex, getWindow());
  builder.preferences(prefWindow);
  const ZubPreferences prefs = zubReadPreferences(settings);
  builder.showPreferences(prefs);

  // Applied here because the controls are not wired yet: showing a value runs no slot.
  ZubSceneWindow* scene = getWindow();
  // Indexed by ZubPreference. A missing key has already been given its default, so each entry
  // holds a value.
  const int* v = prefs.value;
  // Switches are compared with 0, so any other stored number turns them on: 2 counts as 1, and a
  // text that is no integer was read as 0 and means off.
  scene->setScrolling(v[kPrefScroll] != 0);
  scene->setRenAxisOn(v[kPrefAxis] != 0);
  scene->setEllipsoidsMetrixOn(v[kPrefEllipsMet] != 0);
  scene->setRenumInfo(v[kPrefRenumInfo] != 0);
  // Takes the row of the text-size combo box, not a size in pixels. The reset on the next line
  // comes after it, so that it follows the new choice.
  setSizeText(v[kPrefSizeText]);
  scene->resetTextShaderCompilation();
  scene->setDispTime(v[kPrefDispTime] != 0);
  // Four plain ints in a row: swapped arguments would still compile, so keep this order when
  // adding a preference.
  getWindow()->setPreferences(v[kPrefSol], v[kPrefAng], v[kPrefMet], v[kPrefVerElt]);
  scene->setPropKeys(v[kPrefPropKeys]);
  scene->setPropSol(v[kPrefPropSol]);
  scene->setPropViews(v[kPrefPropViews]);
  scene->setPropClip(v[kPrefPropClip]);
  scene->setPropPick(v[kPrefPropPick]);
  scene->setPropCent(v[kPrefPropCent]);
  scene->setPropBb(v[kPrefPropBb]);
}
