// The "Other Parameters" group of the Specific Parameters panel: the divisor of the metric and
// matrix fields before their overlays are built, and the grey of the grey rendering modes.
// Both act on this window alone and render it; neither is forwarded to the linked windows.
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

void ZubMeshViewerWidget::setlenMatrix(double value)
{
  meshViewer->setLenMatrix((float)value);
  // The ellipses and glyphs are rebuilt at the next render while the metrics are shown.
  meshViewer->resetMetrixShaUpdate();
  meshViewer->renderNow();
}

// One component of the grey (0 red, 1 green, 2 blue); every buffer rebuilds its colours.
static void setSignature(ZubMeshViewer* v, int component, double value)
{
  switch (component) {
    case 0:
      v->setRenRGBsignature0(value);
      break;
    case 1:
      v->setRenRGBsignature1(value);
      break;
    default:
      v->setRenRGBsignature2(value);
      break;
  }
  v->needUpdateRefVao();
  v->renderNow();
}

void ZubMeshViewerWidget::setRGBdefault0(double value) { setSignature(meshViewer, 0, value); }
void ZubMeshViewerWidget::setRGBdefault1(double value) { setSignature(meshViewer, 1, value); }
void ZubMeshViewerWidget::setRGBdefault2(double value) { setSignature(meshViewer, 2, value); }
