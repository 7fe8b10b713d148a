// The main window's builders of its tool windows: each runs the panel builder on the window
// createWidgets() made for it, with this window's controls, index and scene settings. The
// Preferences builder also reads the preference keys and applies them to the scene window,
// the controls not being wired yet.
#include "gui/main_window.h"
#include "gui/panel_builder.h"
#include "scene/zubscenewindow.h"

namespace {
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
}  // namespace

#define PANEL_BUILDER(builder, window)                                                  \
  void ZubMeshViewerWidget::builder()                                                   \
  {                                                                                     \
    ZubPanelBuilder(*this, this, windowIndex, sceneStart(getWindow())).builder(window); \
  }

PANEL_BUILDER(cutplane, cutPlaneWindow)
PANEL_BUILDER(stateWidget, stateWindow)
PANEL_BUILDER(meshWidget, meshWindow)
PANEL_BUILDER(viewWidget, viewWindow)
PANEL_BUILDER(solWidget, solWindow)
PANEL_BUILDER(qalWidget, qalWindow)
PANEL_BUILDER(jacWidget, jacWindow)
PANEL_BUILDER(specWidget, specWindow)
PANEL_BUILDER(modifMeshWidget, modifMeshWindow)
PANEL_BUILDER(modifSolWidget, modifSolWindow)
PANEL_BUILDER(solFilWidget, solFilWindow)
PANEL_BUILDER(plotLineWidget, plotLineWindow)
PANEL_BUILDER(helpStateWidget, helpStateWindow)
PANEL_BUILDER(helpshortcutsWidget, helpShortcutsWindow)
PANEL_BUILDER(allSolsWidgets, allSolsWindow)
PANEL_BUILDER(cadWidget, cadWindow)

#undef PANEL_BUILDER

void ZubMeshViewerWidget::preferences()
{
  ZubPanelBuilder builder(*this, this, windowIndex, sceneStart(getWindow()));
  builder.preferences(prefWindow);
  const ZubPreferences prefs = zubReadPreferences(settings);
  builder.showPreferences(prefs);

  // Applied here because the controls are not wired yet: showing a value runs no slot.
  ZubSceneWindow* scene = getWindow();
  const int* v = prefs.value;
  scene->setScrolling(v[kPrefScroll] != 0);
  scene->setRenAxisOn(v[kPrefAxis] != 0);
  scene->setEllipsoidsMetrixOn(v[kPrefEllipsMet] != 0);
  scene->setRenumInfo(v[kPrefRenumInfo] != 0);
  setSizeText(v[kPrefSizeText]);
  scene->resetTextShaderCompilation();
  scene->setDispTime(v[kPrefDispTime] != 0);
  scene->setPropKeys(v[kPrefPropKeys]);
  scene->setPropSol(v[kPrefPropSol]);
  scene->setPropViews(v[kPrefPropViews]);
  scene->setPropClip(v[kPrefPropClip]);
  scene->setPropPick(v[kPrefPropPick]);
  scene->setPropCent(v[kPrefPropCent]);
  scene->setPropBb(v[kPrefPropBb]);
}
