// Utility and context commands of the main window: the batch launchers run inside the window
// (movie frames, surface reconstruction, state sequences, capping, vertex merge), bounding
// boxes shared between windows, the mini-mesh around a picked entity and back, and three
// display switches.
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <cstdio>

#include "gui/launchers.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "scene/zubscenewindow.h"

namespace {

// Shared by the default entries of the table below, so a command whose launcher was not installed
// prints one line and returns instead of calling through a null pointer.
void unavailable(const char* mode)
{
  std::printf("  %s: not available in this build\n", mode);
  std::fflush(stdout);
}

// Holds a callable entry for each launcher from the start, which is why the window's commands call
// through it without a null test. The two entries that return an int give 1 here.
ZubLaunchers installed = {
    [](ZubMeshViewer*, const char*) { unavailable("movie mode"); },
    [](ZubMeshViewer*, const char*) { unavailable("state sequence mode"); },
    [](zub_object*, const char*, const char*) {
      unavailable("surface reconstruction mode");
      return 1;
    },
    [](const char*, double*, bool, const char*, const char*, zub_object*, ZubFileFailure*) {
      unavailable("capping save");
      return 1;
    },
    [](ZubMeshViewer*, const char*) { unavailable("vertex merge"); },
};

}  // namespace

// Merges the given launchers into the table: a null member leaves the entry in force. Passing only
// launchMovieMode set changes that one and keeps the other four, so several calls can each install
// a part.
void zubSetLaunchers(const ZubLaunchers& launchers)
{
  if (launchers.launchMovieMode) installed.launchMovieMode = launchers.launchMovieMode;
  if (launchers.launchSeqState) installed.launchSeqState = launchers.launchSeqState;
  if (launchers.launchCheckSurfMode) installed.launchCheckSurfMode = launchers.launchCheckSurfMode;
  if (launchers.launchCappingSave) installed.launchCappingSave = launchers.launchCappingSave;
  if (launchers.launchMergeVertices) installed.launchMergeVertices = launchers.launchMergeVertices;
}

// The reference is to the live table, so a later zubSetLaunchers shows through it.
const ZubLaunchers& zubLaunchers() { return installed; }

void ZubMeshViewerWidget::movie()
{
  meshViewer->updateContext();
  zubLaunchers().launchMovieMode(meshViewer, "zubel.state");
}

void ZubMeshViewerWidget::checkSurf()
{
  // The cut plane is read before the scene is cleared and put back once the mesh is displayed
  // again.
  meshViewer->updateContext();
  double plane[4];
  meshViewer->getClipPlane(plane);
  zubLaunchers().launchCheckSurfMode(meshObject(), nullptr, nullptr);
  std::printf("\n  Clearing scene [%d]\n", windowIndex);
  std::fflush(stdout);
  meshViewer->freeScene();
  std::printf("\n");
  std::fflush(stdout);
  meshViewer->displayObject(meshObject(), true);
  restoreCutPlane(plane);
  meshViewer->resetShaderCompilation();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::seqState()
{
  // The platform's own dialog where there is one; the launcher opens the chosen file's name
  // relative to the working directory.
  const QString name = QFileDialog::getOpenFileName(this, "Choose a sequence file name",
                                                    QDir::currentPath(), "Sequence (*.seq)");
  // A cancelled dialog gives an empty name and changes nothing.
  if (name.isEmpty()) return;
  // Kept in a local because constData points into it; it must live until the launcher returns.
  const QByteArray file = QFileInfo(name).fileName().toUtf8();
  meshViewer->updateContext();
  zubLaunchers().launchSeqState(meshViewer, file.constData());
}

void ZubMeshViewerWidget::setBB() { meshViewer->setBoxFromAllViews(); }

void ZubMeshViewerWidget::setBBVisible()
{
  meshViewer->setBBoxFromVisible();
  // The two walks start at the neighbours, so this window is not done twice. Each ends at a null
  // link, so the chain of windows must not be closed into a ring.
  for (ZubMeshViewerWidget* w = nextWidget; w; w = w->nextWidget)
    w->meshViewer->setBBoxFromVisible();
  for (ZubMeshViewerWidget* w = prevWidget; w; w = w->prevWidget)
    w->meshViewer->setBBoxFromVisible();
}

void ZubMeshViewerWidget::miniMesh()
{
  bigMeshAct->setEnabled(true);
  meshViewer->setMiniMeshOn(true);
  // What the pick was, noted before clearing the scene empties the stack and the pick id.
  const int pickId = meshViewer->getPickId();
  ZubDrawObject* picked =
      meshViewer->getPickedStack().isEmpty() ? nullptr : meshViewer->getPickedStack().top();
  // -1 stands for nothing found; the volume branch below tests for it.
  int local = -1, kind = -1, volTyp = -1, volId = -1, volFace = -1;
  if (picked) {
    local = picked->idPicked();
    kind = picked->getTyp();
    if (ZubDrawTypIsVolumeFace(kind)) picked->getVolumeTypAndId(local, &volTyp, &volId, &volFace);
  }
  meshViewer->freeScene();
  meshViewer->createCenterScene();
  meshViewer->initializeMiniMesh();
  zub_object* obj = meshObject();
  // After freeScene the picked pointer serves only for this null test; it is not dereferenced
  // again.
  if (!picked || !obj || !obj->miniMeshLayer) return;
  int typ = 0, element = 0;
  if (ZubDrawTypIsVolumeFace(kind)) {
    if (volTyp == -1 || volId == -1) {
      std::printf("error with a surface element deduced from volume\n");
      std::fflush(stdout);
      return;
    }
    // A picked face of a volume element seeds the whole element, not just the nodes of that face.
    typ = volTyp;
    element = volId;
  } else if (kind == 0) {
    // The picked vertex index counts from 0 and miniMeshLayer from 1: local 0 marks entry 1, and
    // local nbrVer - 1 marks the last entry, nbrVer. Here typ stays 0, so the element block below
    // is skipped.
    if (local >= 0 && local < obj->nbrVer) obj->miniMeshLayer[local + 1] = 1;
  } else {
    typ = ZubDraw2MshType(kind);
    element = pickId;
  }
  if (typ > 0) {
    ZubInt_Status status;
    int nbrEnt = 0, nbrNod = 0;
    const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &nbrEnt, &nbrNod, &status);
    if (nodes && element >= 1 && element <= nbrEnt)
      for (int j = 0; j < nbrNod; j++) {
        // Elements count from 1 and the array keeps an unused slot for element 0: with 3 nodes
        // each, element 5 has its nodes at 15, 16 and 17.
        const int v = nodes[element * nbrNod + j];
        if (v >= 1 && v <= obj->nbrVer) obj->miniMeshLayer[v] = 1;
      }
  }
  // The marked vertices are the first layer, so the count is set before the elements are displayed
  // from it.
  obj->nbrMiniMeshLayers = 1;
  meshViewer->displayElementsMiniMesh();
  meshViewer->renderNow();
  // A vertex pick marked a single vertex, so one more layer is added around it.
  if (kind == 0) meshViewer->oneMoreVisibleMiniMesh();
}

// Undoes the mode miniMesh switched on, and displays the whole mesh again with the cut plane that
// was in force.
void ZubMeshViewerWidget::bigMesh()
{
  double plane[4];
  meshViewer->getClipPlane(plane);
  meshViewer->freeScene();
  bigMeshAct->setEnabled(false);
  meshViewer->setMiniMeshOn(false);
  meshViewer->displayObject(meshObject(), false);
  restoreCutPlane(plane);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::discardUnpicked()
{
  // The new state is the opposite of the one in the render options, so no copy is kept here that
  // could drift from them.
  const bool on = !meshViewer->getRen().DiscardUnPicked;
  meshViewer->setDiscardUnpickedOn(on);
  std::printf(on ? " Set discard unpicked to true\n" : " Set discard unpicked to false\n");
  std::fflush(stdout);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::showVerticesNumbers()
{
  const bool on = !meshViewer->getRen().ShowNumberOn;
  meshViewer->setShowNumberOn(on);
  std::printf(" Set show vertices numbers to %d \n", on ? 1 : 0);
  std::fflush(stdout);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::drawPickedNormals()
{
  meshViewer->setRenPickedNormalsOn(!meshViewer->getRen().PickedNormalsOn);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::saveCappingMesh()
{
  const QString name =
      askSaveName("Choose an output name (for mesh and solution files)",
                  "KMF Mesh/Solution (*.meshb *.mesh *.solb *.sol);;All Files (*.*)", false);
  // A cancelled dialog writes nothing and reports nothing.
  if (name.isEmpty()) return;
  const QByteArray meshName = zubMeshOutputName(name).toUtf8();
  double plane[4];
  meshViewer->getClipPlane(plane);
  // A file not written (nothing to cut, a folder that does not exist) is said in the terminal
  // panel too, as the window's other write commands do.
  ZubFileFailure failure;
  // The outcome travels in failure, which is handed on for reporting below; the launcher's return
  // code is not read.
  zubLaunchers().launchCappingSave(meshName.constData(), plane, false, nullptr, nullptr,
                                   meshObject(), &failure);
  meshViewer->reportFileFailure(failure);
}

// Called after the mesh is displayed again. It does not render, so checkSurf and bigMesh call
// renderNow after it.
void ZubMeshViewerWidget::restoreCutPlane(const double plane[4])
{
  meshViewer->setClipPlane(plane[0], plane[1], plane[2], plane[3]);
  // Setting the coefficients alone does not refresh the entities of the cut, so they are updated
  // here, for the capping or for the plain cut, and only while the cut plane is in use.
  if (meshViewer->getuseCutPlane()) {
    if (meshViewer->getCapping())
      meshViewer->updateCappingPlaneEntities();
    else
      meshViewer->updateCutPlaneEntities();
  }
}
