// Reference changes of the Mesh Modifications panel: the element group gives listed entities of
// one kind a new reference, the patch group does the same for every entity carrying a listed
// reference, and "Group ref by connected components" numbers the surface patches. Each group
// can fill its list from the picks, print what it would change and change it. The edits act on
// the window's mesh object in memory only, and the scene is then rebuilt from it with the view
// kept; nothing is repeated in the linked windows.
//
// Ranges of a typed list give only what the mesh holds: entity numbers 1..count of the kind for
// the element group, references that entities of the kind carry for the patch group (without a
// chosen kind, the analysis bounds them by every kind of the mesh). The entries that name
// nothing the mesh holds (a number beyond it, text, a range outside it or running backwards)
// are left out of both the analysis and the update, and named on the console and in the
// terminal panel: the analysis counts exactly what the update changes.
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gui/main_window.h"
#include "gui/mesh_edit.h"
#include "gui/qzubwidgets.h"
#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "viewer/zubmeshviewer.h"

namespace {

using C = ZubPanelControls;

// The kinds of the two Type combos, in their order: item text and draw kind (the item data).
struct KindRow {
  const char* text;
  int drawKind;
};
const KindRow kKinds[] = {
    {"Vertex", kDrawVertex},
    {"Edge", kDrawEdge},
    {"Edge P2", kDrawP2Edge},
    {"Edge P3", kDrawP3Edge},
    {"Edge P4", kDrawP4Edge},
    {"Triangle", kDrawTriangle},
    {"Triangle P2", kDrawP2Triangle},
    {"Triangle P3", kDrawP3Triangle},
    {"Triangle P4", kDrawP4Triangle},
    {"Quadrilateral", kDrawQuadrilateral},
    {"Quadrilateral Q2", kDrawQ2Quadrilateral},
    {"Quadrilateral Q3", kDrawQ3Quadrilateral},
    {"Quadrilateral Q4", kDrawQ4Quadrilateral},
    {"Tetrahedron", kDrawTetrahedron},
    {"Tetrahedron P2", kDrawP2Tetrahedron},
    {"Tetrahedron P3", kDrawP3Tetrahedron},
    {"Tetrahedron P4", kDrawP4Tetrahedron},
    {"Prism", kDrawPrism},
    {"Prism P2", kDrawP2Prism},
    {"Prism P3", kDrawP3Prism},
    {"Prism P4", kDrawP4Prism},
    {"Pyramid", kDrawPyramid},
    {"Pyramid P2", kDrawP2Pyramid},
    {"Pyramid P3", kDrawP3Pyramid},
    {"Pyramid P4", kDrawP4Pyramid},
    {"Hexahedron", kDrawHexahedron},
    {"Hexahedron Q2", kDrawQ2Hexahedron},
    {"Hexahedron Q3", kDrawQ3Hexahedron},
    {"Hexahedron Q4", kDrawQ4Hexahedron},
    {"Polygon", kDrawPolygon},
    {"Polyhedron", kDrawPolyhedron},
};

// The two groups: their controls and whether they list references (patch group) or entity
// numbers (element group).
struct RefGroupRow {
  QZubComboBox* C::*type;
  QZubLineEdit* C::*num;
  QZubLineEdit* C::*out;
  bool byIds;
};
const RefGroupRow kEltGroup{&C::chgEltRefTypBox, &C::chgEltRefNum, &C::chgEltRefOut, false};
const RefGroupRow kIdsGroup{&C::chgIdsRefTypBox, &C::chgIdsRefNum, &C::chgIdsRefOut, true};

// Entities of a type code in the object: the mesh library's count, and for the polygon codes
// the boundary polygons or polyhedra of the polygon structure.
int entityCount(zub_object* obj, int code)
{
  if (!obj) return 0;
  if (code == EntTyp::BoundaryPolygon) return obj->polStr ? obj->polStr->NmbBndHdr : 0;
  if (code == EntTyp::Polyhedron) return obj->polStr ? obj->polStr->NmbVolHdr : 0;
  int n = 0;
  ZubInt_Status status = {};
  zub_GetNumberOfEntities(obj, code, &n, &status);
  return n;
}

// The distinct references of the entities of a type code, ascending (added to `into`).
void addReferences(zub_object* obj, int code, std::vector<int>* into)
{
  if (!obj || code == EntTyp::BoundaryPolygon || code == EntTyp::Polyhedron) return;
  ZubInt_Status status = {};
  const int n = entityCount(obj, code);
  const int* refs = n > 0 ? zub_GetReferenceArray(obj, code, &status) : nullptr;
  if (refs) into->insert(into->end(), refs + 1, refs + 1 + n);
}

void sortDistinct(std::vector<int>* v)
{
  std::sort(v->begin(), v->end());
  v->erase(std::unique(v->begin(), v->end()), v->end());
}

// Prints stdout at once: the console lines are the slots' messages, and tests read them.
void say(const char* text)
{
  std::fputs(text, stdout);
  std::fflush(stdout);
}

// The records of the entities of type code t grouped by reference (zub_GetListOfReferences,
// with the vertex count as bound); null when the type has no node lists.
zub_RefList* recordsOf(zub_object* obj, int t, int* count)
{
  *count = 0;
  ZubInt_Status status = {};
  int nbrVer = 0, nbrEnt = 0, nbrNod = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  int* idx = t == EntTyp::Vertex ? nullptr
                                 : (int*)zub_GetIndicesArray(obj, t, &nbrEnt, &nbrNod, &status);
  int* ref = idx ? zub_GetReferenceArray(obj, t, &status) : nullptr;
  if (!idx || !ref || nbrEnt <= 0 || nbrNod <= 0) return nullptr;
  int* values = nullptr;
  // Rows from 1: entity e starts at e * nbrNod, a product that needs 64 bits in a large mesh.
  zub_RefList* list = zub_GetListOfReferences(
      t, nbrVer, nbrEnt, idx + (size_t)nbrNod, idx + (size_t)nbrEnt * (size_t)nbrNod, ref + 1,
      ref + nbrEnt, count, &values, &status);
  std::free(values);
  return list;
}

}  // namespace

void ZubMeshViewerWidget::setchgRefTypBox(zub_object* obj)
{
  for (QZubComboBox* box : {chgEltRefTypBox, chgIdsRefTypBox}) {
    if (!box) continue;
    box->clear();
    box->addItem("Type", -1);
    if (!obj) continue;
    for (const KindRow& k : kKinds)
      if (entityCount(obj, ZubDraw2MshType(k.drawKind)) > 0) box->addItem(k.text, k.drawKind);
    box->setCurrentIndex(0);
  }
}

void ZubMeshViewerWidget::refChooseKind(const void* rowPtr)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  QZubComboBox* box = this->*row.type;
  if (!box) return;
  const int code = ZubDraw2MshType(box->currentData().toInt());
  std::fflush(stdout);
  (row.byIds ? idschgRefTyp : eltchgRefTyp) = code;
}

void ZubMeshViewerWidget::setEltchgRefTyp() { refChooseKind(&kEltGroup); }
void ZubMeshViewerWidget::setIdschgRefTyp() { refChooseKind(&kIdsGroup); }

void ZubMeshViewerWidget::refValid(const void* rowPtr)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  // The list keeps its commas: they separate its entries ("2,4" is 2 and 4; read as "2.4" it
  // would be no list at all).
  if (QZubLineEdit* edit = this->*row.out) edit->setText(edit->text().replace(',', '.'));
}

void ZubMeshViewerWidget::validEltchgRef() { refValid(&kEltGroup); }
void ZubMeshViewerWidget::validIdschgRef() { refValid(&kIdsGroup); }

std::vector<int> ZubMeshViewerWidget::refList(const void* rowPtr, int code, bool* refused,
                                              std::vector<std::string>* unknown)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  zub_object* obj = meshObject();
  const QByteArray text = (this->*row.num)->text().toUtf8();
  ZubListBound bound;
  std::vector<int> refs;
  if (row.byIds) {
    if (code > 0)
      addReferences(obj, code, &refs);
    else
      for (const KindRow& k : kKinds) addReferences(obj, ZubDraw2MshType(k.drawKind), &refs);
    sortDistinct(&refs);
    bound.values = &refs;
  } else if (code > 0) {
    // The editing functions change no reference of a polygon or polyhedron: none is counted.
    const bool editable = code != EntTyp::BoundaryPolygon && code != EntTyp::Polyhedron;
    bound.hi = editable ? entityCount(obj, code) : 0;
  } else {
    for (const KindRow& k : kKinds)
      bound.hi = std::max<long long>(bound.hi, entityCount(obj, ZubDraw2MshType(k.drawKind)));
  }
  return zubReadEntityList(text, bound, refused, unknown, meshViewer);
}

void ZubMeshViewerWidget::refLeftOut(const void* rowPtr, int code,
                                     const std::vector<std::string>& unknown)
{
  if (unknown.empty()) return;
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  // The kind as its item reads, or any kind while none is chosen.
  QZubComboBox* box = this->*row.type;
  const QString kind = code > 0 && box ? box->currentText() : QString("entity");
  QString said = QString("Left out, no %1 of %2 in the mesh:")
                     .arg(kind, row.byIds ? "these references" : "these numbers");
  for (const std::string& piece : unknown) said += " " + QString::fromStdString(piece);
  say((said + "\n").toUtf8().constData());
  meshViewer->printTerm(said);
}

// The checks shared by the analysis and the update, in order; false after the first failure's
// message.
bool ZubMeshViewerWidget::refInputGiven(const void* rowPtr)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  if (!(this->*row.out) || !(this->*row.num)) return false;
  if ((this->*row.out)->text().isEmpty()) {
    say("No reference output given, please add an integer \n");
    return false;
  }
  if ((this->*row.num)->text().isEmpty()) {
    say("No index of elements given, please add some values \n");
    return false;
  }
  return true;
}

void ZubMeshViewerWidget::refAnalyse(const void* rowPtr)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  if (!refInputGiven(rowPtr)) return;
  int ref = 0;
  if (!typedInteger(this->*row.out, "New reference", "nothing is analysed", &ref)) return;
  const int code = row.byIds ? idschgRefTyp : eltchgRefTyp;
  bool refused = false;
  std::vector<std::string> unknown;
  const std::vector<int> list = refList(rowPtr, code, &refused, &unknown);
  if (refused) return;
  std::printf("%d values to change to ref %d \n", (int)list.size(), ref);
  std::printf("Values: ");
  for (int v : list) std::printf("%d ", v);
  std::printf("\n");
  std::fflush(stdout);
  refLeftOut(rowPtr, code, unknown);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::chgEltRefAnalyse() { refAnalyse(&kEltGroup); }
void ZubMeshViewerWidget::chgIdsRefAnalyse() { refAnalyse(&kIdsGroup); }

void ZubMeshViewerWidget::refUpdate(const void* rowPtr)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  if (!refInputGiven(rowPtr)) return;
  const int code = row.byIds ? idschgRefTyp : eltchgRefTyp;
  if (code == 0 || code == -1) {
    say("No reference type given, please select the type of element considered \n");
    return;
  }
  zub_object* obj = meshObject();
  if (!obj) return;
  int ref = 0;
  if (!typedInteger(this->*row.out, "New reference", "nothing is changed", &ref)) return;
  bool refused = false;
  std::vector<std::string> unknown;
  const std::vector<int> list = refList(rowPtr, code, &refused, &unknown);
  if (refused) return;
  refLeftOut(rowPtr, code, unknown);
  ZubViewKeeper view(meshViewer);
  if (row.byIds)
    zub_ModifyObjIdsRefs(obj, code, (int)list.size(), list.data(), ref);
  else
    zub_ModifyObjRefs(obj, code, (int)list.size(), list.data(), ref);
  // Noted for a later reload, which discards it: "references of 2 Triangle set to 9" or
  // "references 1 3 of Triangle set to 7".
  if (!list.empty()) {
    const QString kind = (this->*row.type) ? (this->*row.type)->currentText() : QString();
    QString what;
    if (row.byIds) {
      QString items;
      for (int v : list) items += (items.isEmpty() ? "" : " ") + QString::number(v);
      what = QString("references %1 of %2 set to %3").arg(items, kind).arg(ref);
    } else {
      what = QString("references of %1 %2 set to %3").arg(list.size()).arg(kind).arg(ref);
    }
    meshViewer->noteMeshEdit(what.toStdString());
  }
  std::fflush(stdout);
  meshViewer->reloadObject(obj, true);
  view.restore();
  // The patch group's new reference is listed at once in the mesh panel's reference combo.
  if (row.byIds && meshSrfTypBox) changemeshSrfTyp(meshSrfTypBox->currentIndex());
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::chgEltRefUpdate() { refUpdate(&kEltGroup); }
void ZubMeshViewerWidget::chgIdsRefUpdate() { refUpdate(&kIdsGroup); }

// The draw kind whose item the fill tools select: the kind of the first pick, or for a face of
// a volume element the kind of that element.
int ZubMeshViewerWidget::refPickedKind()
{
  ZubDrawObject* first = meshViewer->getPickedStack().first();
  int kind = first->getTyp();
  if (ZubDrawTypIsVolumeFace(kind)) {
    int typ = -1, elt = -1, face = -1;
    first->getVolumeTypAndId(first->idPicked(), &typ, &elt, &face);
    kind = ZubObjTyp2DrawTyp(typ);
  }
  return kind;
}

void ZubMeshViewerWidget::refSelectKind(const void* rowPtr, int kind)
{
  const RefGroupRow& row = *static_cast<const RefGroupRow*>(rowPtr);
  QZubComboBox* box = this->*row.type;
  if (!box) return;
  for (int i = 0; i < box->count(); i++)
    if (box->itemData(i).toInt() == kind) {
      box->setCurrentIndex(i);
      refChooseKind(rowPtr);
      return;
    }
}

void ZubMeshViewerWidget::chgEltRefFillPicked()
{
  QStack<ZubDrawObject*>& picks = meshViewer->getPickedStack();
  zub_object* obj = meshObject();
  if (picks.isEmpty() || meshViewer->getPickMode() == 3 || !obj) return;
  refSelectKind(&kEltGroup, refPickedKind());

  // Each entry of the stack is one pick; the k-th entry of an object stands for the k-th index
  // of its pick list (a single pick: its last index). An entry whose index or element list
  // cannot be found is left out.
  QString text;
  std::map<ZubDrawObject*, int> seen;
  std::map<int, std::pair<zub_RefList*, int>> records;  // by type code
  for (ZubDrawObject* o : picks) {
    const int position = seen[o]++;
    int id = o->idPicked();
    if (picks.size() > 1) {
      const std::vector<int>& ids = o->getPickedIds();
      if (position >= (int)ids.size()) continue;
      id = ids[(size_t)position];
    }
    if (id < 0) continue;
    long long number = -1;
    if (ZubDrawTypIsVolumeFace(o->getTyp())) {
      int typ = -1, elt = -1, face = -1;
      o->getVolumeTypAndId(id, &typ, &elt, &face);
      if (typ == -1 || elt == -1) {
        say("error with a surface element deduced from volume\n");
        for (auto& r : records) zub_FreeRefList(r.second.first);
        return;
      }
      number = elt;
    } else if (o->getTyp() == kDrawVertex) {
      // The vertex object holds every vertex in numbering order.
      number = (long long)id + 1;
    } else {
      const int t = ZubDraw2MshType(o->getTyp());
      auto found = records.find(t);
      if (found == records.end()) {
        int count = 0;
        zub_RefList* list = recordsOf(obj, t, &count);
        found = records.emplace(t, std::make_pair(list, count)).first;
      }
      const zub_RefList* list = found->second.first;
      const int nbrRef = list ? found->second.second : 0;
      // Entity i of the picked object is the i-th valid element of its reference's record.
      const int r = zubPickedRefList(o, list, nbrRef);
      if (r >= 0 && id < list[r].nbrValid) number = list[r].valid[id];
    }
    if (number < 0) continue;
    text += QString(" %1").arg(number);
  }
  for (auto& r : records) zub_FreeRefList(r.second.first);
  std::fflush(stdout);
  if (chgEltRefNum) chgEltRefNum->setText(text);
}

void ZubMeshViewerWidget::chgIdsRefFillPicked()
{
  QStack<ZubDrawObject*>& picks = meshViewer->getPickedStack();
  if (picks.isEmpty() || meshViewer->getPickMode() == 3) return;
  refSelectKind(&kIdsGroup, refPickedKind());
  QString text;
  for (ZubDrawObject* o : picks) text += QString(" %1").arg(o->getRef());
  std::fflush(stdout);
  if (chgIdsRefNum) chgIdsRefNum->setText(text);
}

void ZubMeshViewerWidget::chgRefConnected()
{
  zub_object* obj = meshObject();
  if (!obj) return;
  ZubInt_Status status = {};
  zub_SetRefAsConnectedComponents(obj, &status);
  meshViewer->noteMeshEdit("references grouped by connected components");
  std::fflush(stdout);
  meshViewer->reloadObject(obj, true);
}
