// The overlay options: the surface normals and the normals at vertices of the Mesh panel, the
// vector arrows of the Solution panel (its isoline count is with the palette slots), and the
// switches of the Specific Parameters panel (discard unpicked entities, vertex numbers,
// plane-centre markers, polygon smooth normals). The slots set switches and values of the scene window and mark overlays
// out of date; each window rebuilds a marked overlay at its next render while it is shown.
//
// A marked overlay is marked in every linked window whatever the propagation switches say;
// the values themselves reach the linked windows as each slot's comment tells.
#include <cstdio>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Controls = ZubPanelControls;

const char* const kWarnMenu = "%%Warning: Menu: unknown check box status: %d \n";
const char* const kWarnCut = "%%Warning: Cut Plane Menu: unknown check box status: %d \n";

// The switches that act on their own window only; the polygon normals also update the
// polygons, whatever the state.
struct OverlaySwitchRow {
  void (ZubSceneWindow::*set)(bool);
  bool polygons;
};
const OverlaySwitchRow kDiscardUnpicked{&ZubSceneWindow::setDiscardUnpickedOn, false};
const OverlaySwitchRow kShowNumber{&ZubSceneWindow::setShowNumberOn, false};
const OverlaySwitchRow kPolygonNormal{&ZubSceneWindow::setPolygonNormalOn, true};
const OverlaySwitchRow kDrawAllNormals{&ZubSceneWindow::setDrawAllNormalsOn, false};
const OverlaySwitchRow kDrawVerNormals{&ZubSceneWindow::setDrawVerNormalsOn, false};

// The three arrow overlays: the flag cleared to rebuild them, the length mode and the length
// factor.
struct ArrowRow {
  void (ZubSceneWindow::*mark)();
  void (ZubSceneWindow::*setMode)(int);
  void (ZubSceneWindow::*setSize)(int);
};
const ArrowRow kVecArrows{&ZubSceneWindow::resetVecArrowShaUpdate, &ZubSceneWindow::setModeVecArrow,
                          &ZubSceneWindow::setVecArrowsSli};
const ArrowRow kVerNormals{&ZubSceneWindow::resetVerNorArrowShaUpdate,
                           &ZubSceneWindow::setModeVerNorArrow,
                           &ZubSceneWindow::setVerNorArrowsSli};
const ArrowRow kAllNormals{&ZubSceneWindow::resetNormalsArrowShaUpdate,
                           &ZubSceneWindow::setModeAllNorArrow,
                           &ZubSceneWindow::setAllNorArrowsSli};

// The vector-arrow switches of the Solution panel: the box set in every linked window.
struct ArrowSwitchRow {
  QZubCheckBox* Controls::*box;
  void (ZubSceneWindow::*set)(bool);
};
const ArrowSwitchRow kShowArrows{&Controls::disVecArrows, &ZubSceneWindow::setShowVecArrows};
const ArrowSwitchRow kColourArrows{&Controls::colorVecArrows, &ZubSceneWindow::setColorVecArrows};

}  // namespace

// The viewers are taken into locals before the member calls through pointers: GCC's vptr
// check misreads `w->meshViewer->*f` and reports a valid window as a foreign object.
void ZubMeshViewerWidget::markArrows(const void* rowPtr)
{
  void (ZubSceneWindow::*mark)() = static_cast<const ArrowRow*>(rowPtr)->mark;
  (meshViewer->*mark)();
  forEachLinked([mark](ZubMeshViewerWidget* w) {
    ZubMeshViewer* v = w->meshViewer;
    (v->*mark)();
  });
}

void ZubMeshViewerWidget::resetVecArrowsCompil() { markArrows(&kVecArrows); }
void ZubMeshViewerWidget::resetVerNorArrowsCompil() { markArrows(&kVerNormals); }
void ZubMeshViewerWidget::resetNormalsArrowsCompil() { markArrows(&kAllNormals); }

void ZubMeshViewerWidget::runOverlaySwitch(const void* rowPtr, int state)
{
  const OverlaySwitchRow& row = *static_cast<const OverlaySwitchRow*>(rowPtr);
  const int flag = zubCheckFlag(state, kWarnMenu);
  if (flag >= 0) (meshViewer->*row.set)(flag == 1);
  if (row.polygons) meshViewer->updatePolygonNormal();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setDiscardUnpicked(int state) { runOverlaySwitch(&kDiscardUnpicked, state); }
void ZubMeshViewerWidget::setShowNumber(int state) { runOverlaySwitch(&kShowNumber, state); }
void ZubMeshViewerWidget::setPolygonNormal(int state) { runOverlaySwitch(&kPolygonNormal, state); }
void ZubMeshViewerWidget::setDrawAllNormals(int state) { runOverlaySwitch(&kDrawAllNormals, state); }
void ZubMeshViewerWidget::setDrawVerNormals(int state) { runOverlaySwitch(&kDrawVerNormals, state); }

// No gate: the same box of every linked window takes the state. A state no box delivers
// prints the warning and passes nothing on.
void ZubMeshViewerWidget::runArrowSwitch(const void* rowPtr, int state)
{
  const ArrowSwitchRow& row = *static_cast<const ArrowSwitchRow*>(rowPtr);
  const int flag = zubCheckFlag(state, kWarnCut);
  if (flag >= 0) (meshViewer->*row.set)(flag == 1);
  resetVecArrowsCompil();
  meshViewer->renderNow();
  if (flag < 0) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    QZubCheckBox* box = static_cast<Controls&>(*w).*row.box;
    if (box) box->setCheckState(flag ? Qt::Checked : Qt::Unchecked);
    w->meshViewer->renderNow();
  });
}

void ZubMeshViewerWidget::setDisplayVectorArrows(int state) { runArrowSwitch(&kShowArrows, state); }
void ZubMeshViewerWidget::setColorVectorArrows(int state) { runArrowSwitch(&kColourArrows, state); }

// The heading and the first item both give mode 0. Direct propagation under propSol: the
// linked windows' combos follow at their own render.
void ZubMeshViewerWidget::runArrowMode(const void* rowPtr, int index)
{
  const ArrowRow& row = *static_cast<const ArrowRow*>(rowPtr);
  const int mode = index <= 0 ? 0 : index - 1;
  (meshViewer->*row.setMode)(mode);
  markArrows(rowPtr);
  meshViewer->renderNow();
  if (!meshViewer->getPropSol()) return;
  forEachLinked([&](ZubMeshViewerWidget* w) {
    ZubMeshViewer* v = w->meshViewer;
    (v->*row.setMode)(mode);
    v->renderNow();
  });
}

void ZubMeshViewerWidget::setModeVec(int index) { runArrowMode(&kVecArrows, index); }
void ZubMeshViewerWidget::setModeVerNor(int index) { runArrowMode(&kVerNormals, index); }
void ZubMeshViewerWidget::setModeAllNor(int index) { runArrowMode(&kAllNormals, index); }

// The length factors stay in their own window.
void ZubMeshViewerWidget::runArrowSize(const void* rowPtr, int size)
{
  const ArrowRow& row = *static_cast<const ArrowRow*>(rowPtr);
  markArrows(rowPtr);
  (meshViewer->*row.setSize)(size);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setVecArrowsSli(int size) { runArrowSize(&kVecArrows, size); }
void ZubMeshViewerWidget::setVerNorArrowsSli(int size) { runArrowSize(&kVerNormals, size); }
void ZubMeshViewerWidget::setAllNorArrowsSli(int size) { runArrowSize(&kAllNormals, size); }

// Every call flips the markers of each window it reaches; the linked boxes are left alone.
void ZubMeshViewerWidget::setShowCenterPlane()
{
  meshViewer->performShowPlaneCenter();
  if (!meshViewer->getPropKeys()) return;
  forEachLinked([](ZubMeshViewerWidget* w) { w->meshViewer->performShowPlaneCenter(); });
}

void ZubMeshViewerWidget::setShowMetrix()
{
  std::printf(" setShowMetrix \n");
  std::fflush(stdout);
  meshViewer->renderNow();
}
