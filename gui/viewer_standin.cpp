// Stand-in for the mesh viewer behind the shell's viewer calls (viewer_calls.h), used until
// the viewer library provides them. It does the least the shell needs and nothing more: it
// reads a mesh and its fields, records the mesh as a recent file of its main window, shows
// one vertex object and one object per reference of the degree-1 edges, triangles and
// quadrilaterals (the other kinds, the overlays, state files and mini-meshes are the
// viewer's), keeps the field bookkeeping of the scene and refills the bottom bar after each
// build. Terminal lines are appended as plain text.
#include <QCursor>
#include <QContextMenuEvent>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "gui/bottom_bar.h"
#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "gui/terminal.h"
#include "gui/viewer_calls.h"
#include "meshlib/meshlib.h"
#include "render/zubdrawclasses.h"
#include "scene/zubscenewindow.h"

namespace {

// Holds one mesh with the draw objects built from it, and answers the zubviewer calls, which cast
// the scene window back to this class. displayMesh empties the scene, loads the mesh and an
// optional solution, then lets displayObject build the vertices and one family of objects per
// element kind. The draw objects are given pointers into families, vertexIds and the mesh's
// coordinates, so they have to be released before any of these.
class StandInViewer : public ZubSceneWindow {
 public:
  explicit StandInViewer(QSurfaceFormat format) : ZubSceneWindow(format) {}
  ~StandInViewer() override
  {
    // Called explicitly because members are destroyed before the base class, and families and
    // vertexIds before owned: the objects have to leave the scene while all of these still exist.
    releaseObjects();
    if (obj) zub_FreeInterface(&obj);
  }

  ZubMeshViewerWidget* mainWindow() const
  {
    // Null without a bar, or when the bar's parent is another kind of widget; callers test for it.
    return bottom ? qobject_cast<ZubMeshViewerWidget*>(bottom->parentWidget()) : nullptr;
  }

  void releaseObjects()
  {
    for (auto& o : owned)
      if (isRegistered(o.get())) removeObject(o.get());
    // The objects are deleted after they have left the scene and before the node arrays they were
    // given.
    owned.clear();
    families.clear();
  }

  void freeScene()
  {
    updateContext();
    releaseObjects();
    pickedStack.clear();
    hiddenObjects.clear();
    refPickedObjects.clear();
    pickId = 0;
  }

  // One object per reference of one kind; the node lists of the kind are regrouped by
  // reference into one array that the objects borrow (entry offset on).
  void buildFamily(int kind, int entTyp, const double* box)
  {
    ZubInt_Status status;
    int nbrEnt = 0, nbrNod = 0;
    int* idx = (int*)zub_GetIndicesArray(obj, entTyp, &nbrEnt, &nbrNod, &status);
    int* ref = zub_GetReferenceArray(obj, entTyp, &status);
    if (!idx || !ref || nbrEnt <= 0) return;
    int nbrRef = 0;
    int* refs = nullptr;
    // Numbering starts at 1, so the first entity's nodes begin at idx[nbrNod] and the last one's
    // at idx[nbrEnt * nbrNod]. With 3 nodes and 10 entities these are idx[3] and idx[30].
    zub_RefList* list = ZubDrawObject::getListOfReferences(
        kind, obj->nbrVer, nbrEnt, &idx[nbrNod], &idx[nbrEnt * nbrNod], &ref[1], &ref[nbrEnt],
        &nbrRef, &refs);
    if (!list) return;
    // Growing families moves the inner vectors but not their heap blocks, so pointers handed out
    // for earlier kinds stay valid. This one is filled completely before data() is taken, because
    // push_back may move its block.
    families.emplace_back();
    std::vector<int>& family = families.back();
    for (int r = 0; r < nbrRef; r++)
      for (int k = 0; k < list[r].nbrValid; k++)
        for (int j = 0; j < nbrNod; j++) family.push_back(idx[list[r].valid[k] * nbrNod + j]);
    // Counts entities, not integers. With 3 nodes each and references of 4 and 6 entities, the
    // offsets are 0 and 4, and the second object's nodes start at integer 4 * 3 = 12.
    int offset = 0;
    for (int r = 0; r < nbrRef; r++) {
      const int count = list[r].nbrValid;
      if (count <= 0) continue;
      ZubDrawObject* o = CreateZubDrawObjectPtrFromTyp(kind, list[r].ref);
      // owned is what deletes the object; releaseObjects takes it out of the scene first.
      owned.emplace_back(o);
      addObject(o);
      addDrawObject(o);
      o->setIdxEnt(family.data());
      o->setOffset(offset);
      attachData(o, obj->nbrVer, (const double(*)[3])(obj->verCrd + 3), count,
                 family.data() + (size_t)offset * nbrNod, nullptr, box);
      o->setNbrEnt(count);
      offset += count;
    }
    zub_FreeRefList(list);
    std::free(refs);
  }

  // Adds objects without releasing those of an earlier call, so the scene has to be emptied first,
  // as displayMesh does. The mesh passed has to be obj itself, because buildFamily reads obj.
  void displayObject(zub_object* mesh, bool verbose)
  {
    if (!mesh || mesh->nbrVer <= 0) {
      std::printf(" zub_displayObject : Mesh with no vertices\n");
      std::fflush(stdout);
      return;
    }
    updateContext();
    // Vertex 1 starts at index 3. Seeding the box from it rather than from zeros keeps the origin
    // out: x values 2 and 5 give 2 to 5, not 0 to 5.
    double box[6] = {mesh->verCrd[3], mesh->verCrd[3], mesh->verCrd[4],
                     mesh->verCrd[4], mesh->verCrd[5], mesh->verCrd[5]};
    for (int v = 1; v <= mesh->nbrVer; v++)
      for (int k = 0; k < 3; k++) {
        box[2 * k] = std::min(box[2 * k], mesh->verCrd[3 * v + k]);
        box[2 * k + 1] = std::max(box[2 * k + 1], mesh->verCrd[3 * v + k]);
      }
    setBoundingBox(box);
    if (verbose) {
      std::printf("  Bounding box: %g %g %g %g %g %g\n", box[0], box[1], box[2], box[3], box[4],
                  box[5]);
      std::fflush(stdout);
    }
    // Each vertex counts as an entity with one node, numbered from 1. The array is sized before
    // data() is passed on, since a resize may move it.
    vertexIds.resize((size_t)mesh->nbrVer);
    for (int v = 0; v < mesh->nbrVer; v++) vertexIds[(size_t)v] = v + 1;
    ZubDrawObject* vertices = CreateZubDrawObjectPtrFromTyp(0, 0);
    owned.emplace_back(vertices);
    addObject(vertices);
    vertices->setIdxEnt(vertexIds.data());
    vertices->setOffset(0);
    attachData(vertices, mesh->nbrVer, (const double(*)[3])(mesh->verCrd + 3), mesh->nbrVer,
               vertexIds.data(), nullptr, box);
    vertices->setNbrEnt(mesh->nbrVer);
    buildFamily(3, 3, box);
    buildFamily(7, 5, box);
    buildFamily(11, 7, box);
    nbrVerSol = zub_GetVerSolutionFieldMax(mesh);
    nbrEltSol = zub_GetEltSolutionFieldMax(mesh);
    if (bottom) {
      bottom->connectButton();
      bottom->setSceneAndBoxes(mesh);
    }
  }

  zub_object* displayMesh(const char* mesh, const char* solution, bool initialView)
  {
    updateContext();
    // Has to precede freeing the old mesh, because the draw objects were given pointers to its
    // coordinates.
    freeScene();
    if (obj) zub_FreeInterface(&obj);
    zub_NewInterface(&obj);
    ZubInt_Status status;
    if (obj && zub_OpenMesh(obj, mesh, &status) != 0) {
      std::printf("  zub_OpenMesh failed : %s\n", status.msg);
      freeMeshObject(obj);
    }
    if (ZubMeshViewerWidget* w = mainWindow()) w->addRecentFile(QString::fromUtf8(mesh));
    if (!obj || obj->nbrVer <= 0) {
      std::printf(" displayMesh : Mesh with no vertices\n");
      std::fflush(stdout);
      return obj;
    }
    // Opened before displayObject, which reads the field counts. A solution that fails to open
    // does not stop the mesh from being shown.
    if (solution && zub_OpenSolution(obj, solution, &status) == 0)
      std::printf("  %%%% %s OPENED\n", solution);
    displayObject(obj, true);
    if (initialView) {
      initView();
      initCutPlane();
    }
    renderNow();
    std::fflush(stdout);
    return obj;
  }

  // The step is relative to the current field of the displayed location; a field that does
  // not exist is refused. The bar's lists follow without emitting their signals.
  void updateSolution(int step) override
  {
    if (!obj || getMiniMeshOn()) return;
    int* ith = solLocation == 1 ? &ithVerSol : solLocation == 2 ? &ithEltSol : nullptr;
    const int n = solLocation == 1 ? nbrVerSol : nbrEltSol;
    // A step outside 1 to n changes nothing and does not wrap: at field 3 of 4, a step of 1
    // reaches 4 and the next is refused. Any solLocation other than 1 or 2 leaves ith null.
    if (!ith || *ith + step < 1 || *ith + step > n) return;
    *ith += step;
    if (bottom && bottom->getSolVerBox() && bottom->getSolEltBox()) {
      // Field numbers start at 1 and serve directly as list indices; the other location's list
      // goes to entry 0.
      bottom->getSolVerBox()->setCurrentIndex(solLocation == 1 ? *ith : 0);
      bottom->getSolEltBox()->setCurrentIndex(solLocation == 2 ? *ith : 0);
    }
  }

  void showContextMenu() override
  {
    if (ZubMeshViewerWidget* w = mainWindow()) {
      // The event lives on the stack, so it is valid only during the call.
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(0, 0), QCursor::pos());
      w->contextMenuRequest(&event);
    }
  }
  void deleteContextMenu() override
  {
    if (ZubMeshViewerWidget* w = mainWindow()) w->deletecontextMenu();
  }
  void resizeWindow(int w, int h) override
  {
    if (ZubMeshViewerWidget* m = mainWindow())
      m->setSize(w, h);
    else
      resize(w, h);
  }

  using ZubSceneWindow::ithEltSol;
  using ZubSceneWindow::ithVerSol;
  using ZubSceneWindow::nbrEltSol;
  using ZubSceneWindow::nbrVerSol;
  using ZubSceneWindow::propKeys;
  using ZubSceneWindow::propSol;

  zub_object* obj = nullptr;
  ZubTerm* term = nullptr;
  ZubBottom* bottom = nullptr;
  int pickId = 0;
  std::vector<std::unique_ptr<ZubDrawObject>> owned;
  std::vector<std::vector<int>> families;
  std::vector<int> vertexIds;
};

// The cast is unchecked, so it holds only for windows made by create below.
StandInViewer* of(ZubSceneWindow* w) { return static_cast<StandInViewer*>(w); }

}  // namespace

namespace zubviewer {

ZubSceneWindow* create(QSurfaceFormat format, bool embedded)
{
  StandInViewer* v = new StandInViewer(format);
  if (!embedded) {
    v->show();
    v->waitOpenGLinit();
  }
  return v;
}

void setTerm(ZubSceneWindow* viewer, ZubTerm* term) { of(viewer)->term = term; }
void setBottom(ZubSceneWindow* viewer, ZubBottom* bottom) { of(viewer)->bottom = bottom; }
zub_object* getObj(ZubSceneWindow* viewer) { return of(viewer)->obj; }
void freeScene(ZubSceneWindow* viewer) { of(viewer)->freeScene(); }

zub_object* displayMesh(ZubSceneWindow* viewer, const char* mesh, const char* solution,
                        bool initialView)
{
  return of(viewer)->displayMesh(mesh, solution, initialView);
}

void addSolution(ZubSceneWindow* viewer, const char* name)
{
  StandInViewer* v = of(viewer);
  if (!v->obj) return;
  ZubInt_Status status;
  if (zub_OpenSolution(v->obj, name, &status) != 0) {
    std::printf("  zub_OpenSolution failed error %3d : %s\n", 2, status.msg);
    std::fflush(stdout);
    return;
  }
  // Reached only when the file opened, so a failure leaves the counts and the bar alone. The
  // existing draw objects are not rebuilt.
  v->nbrVerSol = zub_GetVerSolutionFieldMax(v->obj);
  v->nbrEltSol = zub_GetEltSolutionFieldMax(v->obj);
  if (v->bottom) {
    v->bottom->connectButton();
    v->bottom->setSceneAndBoxes(v->obj);
  }
}

void displayObject(ZubSceneWindow* viewer, zub_object* obj, bool verbose)
{
  of(viewer)->displayObject(obj, verbose);
}

void loadState(ZubSceneWindow*, const char* name, bool verbose)
{
  if (verbose) std::printf("  Opening %s \n", name);
  std::fflush(stdout);
}

int writeVisibleElements(ZubSceneWindow* viewer, const char* name, bool, ZubInt_Status* status)
{
  return zub_WriteMesh(of(viewer)->obj, name, status);
}

void printTerm(ZubSceneWindow* viewer, const char* text)
{
  if (ZubTerm* t = of(viewer)->term) t->appendPlain(QString::fromUtf8(text));
}

int getPickId(ZubSceneWindow* viewer) { return of(viewer)->pickId; }
void setPickId(ZubSceneWindow* viewer, int id) { of(viewer)->pickId = id; }
void createCenterScene(ZubSceneWindow*) {}
void initializeMiniMesh(ZubSceneWindow* viewer)
{
  if (of(viewer)->obj) zub_InitializeMiniMesh(of(viewer)->obj);
}
void displayElementsMiniMesh(ZubSceneWindow*) {}
void setBBoxFromVisible(ZubSceneWindow*) {}
void showVolumeElements(ZubSceneWindow*, int, int, const int*, int) {}
void showPolyhedraVolumeElements(ZubSceneWindow*, int, const int*) {}
// The counters belong to the base class; StandInViewer's public using-declarations open them to
// these functions.
int nbrVerSol(ZubSceneWindow* viewer) { return of(viewer)->nbrVerSol; }
int nbrEltSol(ZubSceneWindow* viewer) { return of(viewer)->nbrEltSol; }
int ithVerSol(ZubSceneWindow* viewer) { return of(viewer)->ithVerSol; }
int ithEltSol(ZubSceneWindow* viewer) { return of(viewer)->ithEltSol; }
// Any nonzero value reads as on; the setters write 1 or 0.
bool propSol(ZubSceneWindow* viewer) { return of(viewer)->propSol != 0; }
bool propKeys(ZubSceneWindow* viewer) { return of(viewer)->propKeys != 0; }
void setPropSol(ZubSceneWindow* viewer, bool on) { of(viewer)->propSol = on ? 1 : 0; }
void setPropKeys(ZubSceneWindow* viewer, bool on) { of(viewer)->propKeys = on ? 1 : 0; }

}  // namespace zubviewer
