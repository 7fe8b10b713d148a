// Overlay passes of the render loop (vector arrows, vertex numbers, metric ellipses and matrix
// crosses, normals). Each compiles its program on need, and its records are made anew when it
// does; its update hooks run only when their up-to-date flag is clear and their switch is on,
// so a frame that only moves the view redraws the overlays from the records they have. None
// carries identifiers: the identifier render leaves them all out.
#include "scene/zubscenewindow.h"

void ZubSceneWindow::drawVecArrowsOverlay() {
  if (!showVecArrows || pickingOn) return;
  if (!vecArrowShaCompiled) {
    compileOnNeed(vecArrowSha, vecArrowShaCompiled, "VecArrowSha", false);
    if (!vecArrowShaCompiled) return;
    createVecArrowsRecord();
    vecArrowsReady = false;
  }
  if (!vecArrowsReady) {
    updateVecArrows();
    vecArrowsReady = true;
  }
  displayVecArrows(vecArrowSha);
}

void ZubSceneWindow::drawVertexOverlays() {
  if (!hasObjects(0) || pickingOn) return;
  prepareText();
  displayVerticesNumber(textSha);
  if (!metShaCompiled) {
    compileOnNeed(metSha, metShaCompiled, "MetSha", false);
    if (!metShaCompiled) return;
    createMetrixRecords();
    metrixReady = false;
  }
  if (!metrixReady && ren.MetOn) {
    updateMetrix();
    metrixReady = true;
  }
  displayVerticesMetrix(metSha);
  displayVerticesMatrices(metSha);
}

void ZubSceneWindow::drawNormalsOverlay() {
  if (!(ren.PickedNormalsOn || ren.DrawAllNormalsOn || ren.DrawVerNormalsOn) || pickingOn) return;
  if (!normalsShaCompiled) {
    compileOnNeed(normalsSha, normalsShaCompiled, "NormalsSha", false);
    if (!normalsShaCompiled) return;
    createNormalRecords();
    normalsArrowsReady = verNormalsArrowsReady = false;
  }
  if (!normalsArrowsReady && ren.DrawAllNormalsOn) {
    updateAllNormals();
    normalsArrowsReady = true;
  }
  if (!verNormalsArrowsReady && ren.DrawVerNormalsOn) {
    updateVerNormals();
    verNormalsArrowsReady = true;
  }
  displayNormals(normalsSha);
}
