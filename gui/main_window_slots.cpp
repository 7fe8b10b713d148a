// Panel actions whose behaviour is not written yet: each slot is declared with the signature
// the panel wiring connects and does nothing, so every control is wired and inert until its
// action is written. A slot moves out of this file when it gets its body.
#include "gui/main_window.h"

void ZubMeshViewerWidget::allSolsGoTo1() {}
void ZubMeshViewerWidget::allSolsLoadFiles() {}
void ZubMeshViewerWidget::allSolsNext() {}
void ZubMeshViewerWidget::allSolsPlay() {}
void ZubMeshViewerWidget::allSolsPrev() {}
void ZubMeshViewerWidget::defPlaneGenerate() {}
void ZubMeshViewerWidget::defPlaneP1FillPicked() {}
void ZubMeshViewerWidget::defPlaneP2FillPicked() {}
void ZubMeshViewerWidget::defPlaneP3FillPicked() {}
void ZubMeshViewerWidget::launchJacMinMax() {}
void ZubMeshViewerWidget::launchJacobianFull() {}
void ZubMeshViewerWidget::launchQuality() {}
void ZubMeshViewerWidget::launchQualityMinMax() {}
void ZubMeshViewerWidget::launchSolMinMax() {}
void ZubMeshViewerWidget::openMenuState() {}
void ZubMeshViewerWidget::plotLineExtract() {}
void ZubMeshViewerWidget::plotLineP1FillPicked() {}
void ZubMeshViewerWidget::plotLineP2FillPicked() {}
void ZubMeshViewerWidget::resetWidgetClip() {}
void ZubMeshViewerWidget::setAllNorArrowsSli(int) {}
void ZubMeshViewerWidget::setallSolsGoToi(const int) {}
void ZubMeshViewerWidget::setallSolsInterval(const int) {}
void ZubMeshViewerWidget::setallSolsSli(int) {}
void ZubMeshViewerWidget::setCapping(bool) {}
void ZubMeshViewerWidget::setCenterPickedPlane() {}
void ZubMeshViewerWidget::setColorVectorArrows(int) {}
void ZubMeshViewerWidget::setDefaultPlanes(int) {}
void ZubMeshViewerWidget::setDiscardUnpicked(int) {}
void ZubMeshViewerWidget::setDisplayBox(int) {}
void ZubMeshViewerWidget::setdisplayJac(int) {}
void ZubMeshViewerWidget::setDisplayPlane(int) {}
void ZubMeshViewerWidget::setdisplayQal1(int) {}
void ZubMeshViewerWidget::setDisplayText(int) {}
void ZubMeshViewerWidget::setDisplayVectorArrows(int) {}
void ZubMeshViewerWidget::setDrawAllNormals(int) {}
void ZubMeshViewerWidget::setDrawVerNormals(int) {}
void ZubMeshViewerWidget::setInversePlane(int) {}
void ZubMeshViewerWidget::setithAllSolBox() {}
void ZubMeshViewerWidget::setlenMatrix(double) {}
void ZubMeshViewerWidget::setModeAllNor(int) {}
void ZubMeshViewerWidget::setModeVec(int) {}
void ZubMeshViewerWidget::setModeVerNor(int) {}
void ZubMeshViewerWidget::setParameters() {}
void ZubMeshViewerWidget::setPolygonNormal(int) {}
void ZubMeshViewerWidget::setRGBdefault0(double) {}
void ZubMeshViewerWidget::setRGBdefault1(double) {}
void ZubMeshViewerWidget::setRGBdefault2(double) {}
void ZubMeshViewerWidget::setShowCenterPlane() {}
void ZubMeshViewerWidget::setShowNumber(int) {}
void ZubMeshViewerWidget::setStateParameters() {}
void ZubMeshViewerWidget::setStateUpdateClip() {}
void ZubMeshViewerWidget::setUpdateClip() {}
void ZubMeshViewerWidget::setVecArrowsSli(int) {}
void ZubMeshViewerWidget::setVerNorArrowsSli(int) {}
void ZubMeshViewerWidget::validdefPlane() {}
void ZubMeshViewerWidget::validplotLine() {}
void ZubMeshViewerWidget::ZubUpdateClipMenu() {}
void ZubMeshViewerWidget::ZubUpdateStateMenu() {}
void ZubMeshViewerWidget::ZubUpdateSolMenu() {}
