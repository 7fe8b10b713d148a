// Panel actions whose behaviour is not written yet: each slot is declared with the signature
// the panel wiring connects and does nothing, so every control is wired and inert until its
// action is written. A slot moves out of this file when it gets its body.
#include "gui/main_window.h"

void ZubMeshViewerWidget::allSolsGoTo1() {}
void ZubMeshViewerWidget::allSolsLoadFiles() {}
void ZubMeshViewerWidget::allSolsNext() {}
void ZubMeshViewerWidget::allSolsPlay() {}
void ZubMeshViewerWidget::allSolsPrev() {}
void ZubMeshViewerWidget::launchJacMinMax() {}
void ZubMeshViewerWidget::launchJacobianFull() {}
void ZubMeshViewerWidget::launchQuality() {}
void ZubMeshViewerWidget::launchQualityMinMax() {}
void ZubMeshViewerWidget::launchSolMinMax() {}
void ZubMeshViewerWidget::openMenuState() {}
void ZubMeshViewerWidget::setallSolsGoToi(const int) {}
void ZubMeshViewerWidget::setallSolsInterval(const int) {}
void ZubMeshViewerWidget::setallSolsSli(int) {}
void ZubMeshViewerWidget::setdisplayJac(int) {}
void ZubMeshViewerWidget::setdisplayQal1(int) {}
void ZubMeshViewerWidget::setithAllSolBox() {}
void ZubMeshViewerWidget::ZubUpdateStateMenu() {}
void ZubMeshViewerWidget::ZubUpdateSolMenu() {}
