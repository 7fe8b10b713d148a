// The groups "Edges" and "Surfaces" of the Mesh Visualization panel: one kind of edge or
// surface element (degree 1 to 4), then one reference of it or all of them, hidden or shown
// through the visibility flags of the draw objects, or taken as the new centre of the scene.
// The two groups are one set of routines over a row each; they act on this window only.
// A hide made here lives in the draw objects alone: every rebuild of the scene shows all again.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstdint>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "meshlib/meshlib.h"
#include "render/zubtables.h"
#include "viewer/zubmeshviewer.h"

namespace {

using Controls = ZubPanelControls;

// One kind a group offers: its item text, the draw kind stored as item data and the mesh kind
// whose entities it draws. The position in the group's row is the slot of the viewer's
// reference list of that kind.
struct RefKind {
  const char* text;
  int drawKind;
  int entTyp;
};

struct RefGroup {
  QZubComboBox* Controls::*typBox;
  QZubComboBox* Controls::*refBox;
  QZubCheckBox* Controls::*hideBox;
  RefKind kinds[8];
  int nbrKinds;
  const char* unknownKind;
};

const RefGroup kSurfaces{&Controls::meshSrfTypBox,
                         &Controls::meshSrfRefBox,
                         &Controls::meshHideSrfBox,
                         {{"Triangle", kDrawTriangle, EntTyp::Triangle},
                          {"Triangle P2", kDrawP2Triangle, EntTyp::P2Triangle},
                          {"Triangle P3", kDrawP3Triangle, EntTyp::P3Triangle},
                          {"Triangle P4", kDrawP4Triangle, EntTyp::P4Triangle},
                          {"Quadrilateral", kDrawQuadrilateral, EntTyp::Quadrilateral},
                          {"Quadrilateral Q2", kDrawQ2Quadrilateral, EntTyp::Q2Quadrilateral},
                          {"Quadrilateral Q3", kDrawQ3Quadrilateral, EntTyp::Q3Quadrilateral},
                          {"Quadrilateral Q4", kDrawQ4Quadrilateral, EntTyp::Q4Quadrilateral}},
                         8,
                         "changemeshSrfTyp Typ %s not taken into account... \n"};

const RefGroup kEdges{&Controls::meshEdgTypBox,
                      &Controls::meshEdgRefBox,
                      &Controls::meshHideEdgBox,
                      {{"Edge", kDrawEdge, EntTyp::Edge},
                       {"Edge P2", kDrawP2Edge, EntTyp::P2Edge},
                       {"Edge P3", kDrawP3Edge, EntTyp::P3Edge},
                       {"Edge P4", kDrawP4Edge, EntTyp::P4Edge}},
                      4,
                      "changemeshEdgTyp Typ %s not taken into account... \n"};

const RefGroup& group(bool edges) { return edges ? kEdges : kSurfaces; }

// Item data of the current item of a combo; -1 without a combo or an item.
int currentData(const QZubComboBox* box)
{
  if (!box || box->currentIndex() < 0) return -1;
  const QVariant v = box->currentData();
  return v.isValid() ? v.toInt() : -1;
}

// Every draw object of a kind that the scene registered, in the registry's order.
QList<ZubDrawObject*> objectsOfKind(const ZubMeshViewer* viewer, int kind)
{
  return viewer->getLstObj().value(kind).values();
}

}  // namespace

void ZubMeshViewerWidget::fillRefKindBox(bool edges, zub_object* obj)
{
  const RefGroup& g = group(edges);
  QZubComboBox* box = this->*g.typBox;
  if (!box) return;
  box->clear();
  box->addItem("Type", -1);
  for (int k = 0; obj && k < g.nbrKinds; k++) {
    ZubInt_Status status = {};
    int n = 0;
    zub_GetNumberOfEntities(obj, g.kinds[k].entTyp, &n, &status);
    if (n > 0) box->addItem(g.kinds[k].text, g.kinds[k].drawKind);
  }
  if (box->count() == 2) {
    box->setCurrentIndex(1);
    changeRefKind(edges, box->currentIndex());
  }
}

void ZubMeshViewerWidget::changeRefKind(bool edges, int index)
{
  const RefGroup& g = group(edges);
  QZubComboBox* typBox = this->*g.typBox;
  QZubComboBox* refBox = this->*g.refBox;
  if (meshViewer->getMiniMeshOn() || index == 0 || !typBox || !refBox) return;
  const int kind = typBox->itemData(index).isValid() ? typBox->itemData(index).toInt() : -1;
  const zub_RefList* list = nullptr;
  int count = 0;
  int slot = -1;
  for (int k = 0; k < g.nbrKinds; k++)
    if (g.kinds[k].drawKind == kind) slot = k;
  if (slot < 0) {
    std::printf(g.unknownKind, ZubDrawTyp2Str(kind));
  } else if (edges) {
    list = meshViewer->getEdgRefLst(slot);
    count = meshViewer->getNbrEdgRefLst(slot);
  } else {
    list = meshViewer->getSrfRefLst(slot);
    count = meshViewer->getNbrSrfRefLst(slot);
  }
  refBox->clear();
  refBox->addItem("All Ref", -1);
  refBox->setCurrentIndex(0);
  const ZubRefColorOptions colours = meshViewer->getRen().RefColor;
  QPixmap swatch(20, 20);
  for (int r = 0; list && r < count; r++) {
    float rgb[3] = {0, 0, 0};
    zubcolor_diffuseMaterial(list[r].ref, rgb, 1.0f, colours);
    swatch.fill(QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0));
    refBox->addItem(QIcon(swatch), QString::number(list[r].ref), list[r].ref);
  }
}

void ZubMeshViewerWidget::showRefState(bool edges)
{
  const RefGroup& g = group(edges);
  const int ref = currentData(this->*g.refBox);
  QZubCheckBox* hide = this->*g.hideBox;
  if (ref == -1 || !hide) return;
  for (ZubDrawObject* o : objectsOfKind(meshViewer, currentData(this->*g.typBox)))
    if (o && o->getRef() == ref) {
      hide->setCheckState(o->getVisibility() ? Qt::Unchecked : Qt::Checked);
      return;
    }
}

void ZubMeshViewerWidget::hideRef(bool edges, int state)
{
  const RefGroup& g = group(edges);
  bool visible = false;
  Qt::CheckState shown = Qt::Unchecked;
  if (state == 2) {
    shown = Qt::Checked;
  } else if (state == 0) {
    visible = true;
  } else {
    std::printf("%%Warning:  Menu: unknown check box status: %d \n", state);
  }
  const ZubRenderOption ren = meshViewer->getRen();
  const int ref = currentData(this->*g.refBox);
  const QList<ZubDrawObject*> objects = objectsOfKind(meshViewer, currentData(this->*g.typBox));
  for (ZubDrawObject* o : objects)
    if (o && o->getRef() == ref) {
      o->setVisible(visible);
      meshViewer->needUpdateRefVao();
    }
  if (ref == -1) {
    for (ZubDrawObject* o : objects)
      if (o && o->getRef() != -1) o->setVisible(visible);
    meshViewer->needUpdateRefVao();
  }
  // Showing an edge reference while the edges are off switches the edge display on, which
  // shows every edge reference; the "Display edges" box is left as it is.
  if (edges && visible && !ren.EdgeOn) meshViewer->setRenEdgeOn(true);
  if (QZubCheckBox* hide = this->*g.hideBox) hide->setCheckState(shown);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::centerOnRef(bool edges)
{
  const RefGroup& g = group(edges);
  const int ref = currentData(this->*g.refBox);
  if (ref < 0) return;
  const int kind = currentData(this->*g.typBox);
  const int n = ZubDrawTyp2Siz(kind);
  zub_object* obj = meshObject();
  double p[3] = {0, 0, 0};
  for (ZubDrawObject* o : objectsOfKind(meshViewer, kind)) {
    if (!o || o->getRef() != ref || !obj || !obj->verCrd || n <= 0) continue;
    const int N = o->getNbrEnt();
    const int* idx = o->getIdxEnt();
    if (N <= 0 || !idx) continue;
    // The count of node slots in 64 bits: N x n overflows an int for huge references.
    const double nodeSlots = (double)((int64_t)N * n);
    for (int64_t i = 0; i < N; i++)
      for (int j = 0; j < n; j++) {
        const int v = idx[(o->getOffset() + i) * n + j];
        if (v < 1 || v > obj->nbrVer) continue;
        for (int c = 0; c < 3; c++) p[c] += obj->verCrd[3 * (int64_t)v + c] / nodeSlots;
      }
  }
  meshViewer->updateCenterScene(p);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::setmeshSrfTypBox(zub_object* obj) { fillRefKindBox(false, obj); }
void ZubMeshViewerWidget::setmeshEdgTypBox(zub_object* obj) { fillRefKindBox(true, obj); }
void ZubMeshViewerWidget::changemeshSrfTyp(const int index) { changeRefKind(false, index); }
void ZubMeshViewerWidget::changemeshEdgTyp(const int index) { changeRefKind(true, index); }
void ZubMeshViewerWidget::changemeshSrfRef() { showRefState(false); }
void ZubMeshViewerWidget::changemeshEdgRef() { showRefState(true); }
void ZubMeshViewerWidget::setmeshHideSrfOn(int state) { hideRef(false, state); }
void ZubMeshViewerWidget::setmeshHideEdgOn(int state) { hideRef(true, state); }
void ZubMeshViewerWidget::setmeshCenterSrf() { centerOnRef(false); }
void ZubMeshViewerWidget::setmeshCenterEdg() { centerOnRef(true); }
