// The viewer object: construction and its defaults, the forwarding to the main window, the
// terminal panel and the bottom bar, the complete teardown of a scene, and the bookkeeping of
// everything the viewer creates.
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "cad/cad.h"
#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

namespace {
ZubViewerShell& shellTable() {
  static ZubViewerShell table;
  return table;
}
}  // namespace

const ZubViewerShell& zubViewerShell() { return shellTable(); }
void zubSetViewerShell(const ZubViewerShell& shell) { shellTable() = shell; }

ZubMeshViewer::ZubMeshViewer(QSurfaceFormat format, bool embedded) : ZubSceneWindow(format) {
  // Defaults this class gives to the scene window.
  containerWidget = nullptr;
  scrolling = true;
  propKeys = 1;
  propViews = 1;
  propClip = 1;
  propPick = 0;
  propCent = 1;
  propBb = 1;
  propSol = 1;
  vectorSolution = false;
  volumeObjects = false;
  initcrdPal();
  textSize = 24;
  renumInfo = false;
  dispTime = false;
  setIntervalAllSol(0);
  resize(800, 600);
  if (!embedded) {
    // A viewer of its own is the only window of its program.
    windowIndex = 1;
    windowCount = 1;
    show();
    waitOpenGLinit();
    int major = 0, minor = 0;
    const char* occRevision = "";
    zub_CadRevision(&major, &minor, &occRevision);
    if (windowIndex == 1)
      std::printf("  CAD Kernel         : EGADS LIBRARY %d.%d (%s)\n", major, minor, occRevision);
    std::printf("\n  Setting up the window scene %5.2f s \n", myTimer.elapsed() / 1000.0);
  }
  ithVerSol = ithEltSol = 1;
  nbrVerSol = nbrEltSol = 1;
  nbrRefGroups = 1;
  jacMode = 0;
  cutReady = false;
  vecComp = 0;
  modeVecArrow = 2;
  modeVerNormals = 1;
  modeAllNormals = 1;
  miniMeshOn = false;
  solTime = 0.0;
  solIteration = 0;
  resetPaletteParameters(1, 1);

  connect(this, SIGNAL(pickingDone(ZubDrawObject*)), this, SLOT(reportPicking(ZubDrawObject*)));
  connect(this, SIGNAL(eltpickingDone(ZubDrawObject*)), this, SLOT(setEltPicking(ZubDrawObject*)));
  connect(this, SIGNAL(edgpickingDone(ZubDrawObject*)), this, SLOT(setEdgPicking(ZubDrawObject*)));
  connect(this, SIGNAL(doCenterScene(ZubDrawObject*)), this, SLOT(centerScene(ZubDrawObject*)));
  connect(this, SIGNAL(showSceneCenter(void)), this, SLOT(performShowCenter(void)));
  connect(this, SIGNAL(computeMeshJacobian(void)), this, SLOT(keyJacobianFull()));
  connect(this, SIGNAL(computeMeshJacobianMinimal(void)), this, SLOT(keyJacobianMinimal()));
  connect(this, SIGNAL(showPlaneCenter()), this, SLOT(performShowPlaneCenter()));
}

ZubMeshViewer::~ZubMeshViewer() {
  term = nullptr;
  bottom = nullptr;
  // The scene window releases the GPU side of every registered object; the viewer releases
  // what it made itself, the mesh object first.
  if (obj) zub_FreeInterface(&obj);
  releaseCAD();
  for (int i = 0; i < 8; i++) {
    std::free(srfVolLinks[i]);
    zub_FreeRefList(srfRefLst[i]);
    std::free(srfRefVal[i]);
  }
  for (int i = 0; i < 4; i++) {
    zub_FreeRefList(edgRefLst[i]);
    std::free(edgRefVal[i]);
  }
  std::free(usrCutPlanes);
  std::free(usrCapPlanes);
  std::free(isolines);
  std::free(jacIsolines);
  std::free(isosurfaces);
  // qualValues belongs to the mesh object, released with it above.
  qualValues = nullptr;
  releaseOverlayRecords();
}

QWidget* ZubMeshViewer::mainWindow() const {
  const auto of = zubViewerShell().mainWindowOf;
  return bottom && of ? of(bottom) : nullptr;
}

void ZubMeshViewer::connectBottom() {
  if (bottom && zubViewerShell().connectButton) zubViewerShell().connectButton(bottom);
}

void ZubMeshViewer::setScene() {
  if (bottom && zubViewerShell().setSceneAndBoxes) zubViewerShell().setSceneAndBoxes(bottom, obj);
}

void ZubMeshViewer::replaceMeshObject(zub_object* next) {
  if (next == obj) return;
  if (obj) zub_FreeInterface(&obj);
  obj = next;
  meshEdits.clear();
  openSectionsSaid = false;
  nbrVerSol = obj ? zub_GetVerSolutionFieldMax(obj) : 0;
  nbrEltSol = obj ? zub_GetEltSolutionFieldMax(obj) : 0;
  setScene();
}

void ZubMeshViewer::resetWindow() {
  if (bottom && zubViewerShell().resetBottom) zubViewerShell().resetBottom(bottom);
}

void ZubMeshViewer::resizeWindow(int w, int h) {
  if (QWidget* main = mainWindow()) {
    if (zubViewerShell().setSize) zubViewerShell().setSize(main, w, h);
    return;
  }
  if (QWidget* container = parentWidget()) container->resize(w, h);
  resize(w, h);
}

void ZubMeshViewer::updateMenuWidgets() {
  QWidget* main = mainWindow();
  if (main && zubViewerShell().updateMenus) zubViewerShell().updateMenus(main);
  // Every road by which a mesh, a field or a display switch arrives (the menus, a recent
  // file, the command line, a linked window's copy of the options, a reload) ends in a
  // render: the field lists of the bar are brought into line with the view here, like the
  // panels.
  updateBottom();
}

void ZubMeshViewer::updateBottom() {
  const auto set = zubViewerShell().setFieldIndex;
  if (!bottom || !set) return;
  // The rows name the field the view draws: none while neither colours nor isolines are on,
  // nor while the scene holds no field to draw (a mesh without fields, or a current field
  // number past those of the mesh).
  const bool shown = fieldDisplayOn();
  const bool ver = shown && solLocation == 1 && ithVerSol >= 1 && ithVerSol <= nbrVerSol;
  const bool elt = shown && solLocation == 2 && ithEltSol >= 1 && ithEltSol <= nbrEltSol;
  set(bottom, 1, ver ? ithVerSol : 0);
  set(bottom, 2, elt ? ithEltSol : 0);
}

void ZubMeshViewer::showContextMenu() {
  QWidget* main = mainWindow();
  if (!main) return;
  QContextMenuEvent event(QContextMenuEvent::Mouse, main->mapFromGlobal(QCursor::pos()),
                          QCursor::pos());
  QCoreApplication::sendEvent(main, &event);
}

void ZubMeshViewer::deleteContextMenu() {
  QWidget* main = mainWindow();
  if (main && zubViewerShell().deleteContextMenu) zubViewerShell().deleteContextMenu(main);
}

// --- what the viewer makes ----------------------------------------------------------------------

ZubDrawObject* ZubMeshViewer::makeObject(int kind, int ref) {
  ZubDrawObject* o = CreateZubDrawObjectPtrFromTyp(kind, ref);
  if (o) ownedObjects.emplace_back(o);
  return o;
}

ZubDrawSolution* ZubMeshViewer::solutionCarrier(ZubDrawObject* group) {
  if (ZubDrawSolution* s = solutionObjects.value(group, nullptr)) return s;
  ZubDrawSolution* s = new ZubDrawSolution(0);
  ownedObjects.emplace_back(s);
  addObject(s);
  return s;
}

int* ZubMeshViewer::ownIndexArray(size_t n) {
  ownedIndexArrays.emplace_back(new int[n > 0 ? n : 1]());
  return ownedIndexArrays.back().get();
}

ZubDrawObject** ZubMeshViewer::ownObjectList(size_t n) {
  ownedObjectLists.emplace_back(new ZubDrawObject*[n > 0 ? n : 1]());
  return ownedObjectLists.back().get();
}

void ZubMeshViewer::freeScene() {
  unsetDim();
  updateContext();
  if (glFunc)
    for (ZubBufferObject* buf : objectBuffers)
      if (buf) buf->releaseAllBuffers(glFunc);
  for (int kind = 0; kind < kDrawKindCount; kind++) {
    auto it = sceneObjects.constFind(kind);
    if (it == sceneObjects.constEnd()) continue;
    const QList<ZubDrawObject*> objects = it.value().values();
    for (ZubDrawObject* o : objects) removeObject(o);
  }
  sceneObjects.clear();
  drawObjects.clear();
  objectBuffers.clear();
  hiddenObjects.clear();
  pickedStack.clear();
  refPickedObjects.clear();
  QMap<int, ZubDrawObject*>* lists[] = {&edgeObjects,      &usrCutTriObjects, &usrCutQuaObjects,
                                        &cutTriObjects,    &cutQuaObjects,    &srfTriObjects,
                                        &srfQuaObjects,    &surfaceObjects,   &customTriObjects,
                                        &customQuaObjects, &customEdgObjects, &polygonObjects};
  for (QMap<int, ZubDrawObject*>* l : lists) l->clear();
  solutionObjects.clear();
  pickId = 0;
  pickKind = -1;
  checkSurfOn = 0;
  disPnt = false;
  centerPickId = -1;
  centerPickKind = -1;
  solExist = false;
  sol = false;
  cutReady = false;
  cadSceneOn = false;
  // Single entities are picked again and turn cyan; whole objects no longer toggle.
  pickTargets.pickEntities = true;
  highlightPickedEntity = true;
  pickToggleHighLight = false;
  for (auto& links : srfVolLinks) {
    std::free(links);
    links = nullptr;
  }
  std::free(verSolNames);
  std::free(eltSolNames);
  verSolNames = eltSolNames = nullptr;
  nbrVerSolNames = nbrEltSolNames = 0;
  for (int i = 0; i < 8; i++) {
    zub_FreeRefList(srfRefLst[i]);
    std::free(srfRefVal[i]);
    srfRefLst[i] = nullptr;
    srfRefVal[i] = nullptr;
    nbrSrfRefLst[i] = 0;
  }
  for (int i = 0; i < 4; i++) {
    zub_FreeRefList(edgRefLst[i]);
    std::free(edgRefVal[i]);
    edgRefLst[i] = nullptr;
    edgRefVal[i] = nullptr;
    nbrEdgRefLst[i] = 0;
  }
  releaseRefVao();
  resetVerticesOnSurf();
  // Nothing in the scene points at what the viewer made any more.
  sceneCenterObj = planeCenterObj = planeObjCenterObj = nullptr;
  ownedObjects.clear();
  ownedIndexArrays.clear();
  ownedObjectLists.clear();
  heldArrays.clear();
  forgetAnalysis();
}
