// Entity lookup by kind and number: the bar's (pick kind, entity number) pair becomes a pick
// on screen, with the draw-object operations of a mouse pick, a 3-D point for the pick and the
// viewer's picking report. Volume elements and polyhedra are first shown as custom surface
// objects so that they can be picked.
#include <QMatrix4x4>
#include <QVector4D>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gui/bottom_bar.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "kmf/kmf.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The codes are the draw kinds of kPickRows in bottom_bar.cpp. Degree-4 edges and faces (36, 37,
// 38) lie outside the runs of the lower degrees, while volumes of all degrees fill 14 to 29
// without a gap.
bool isEdgeKind(int k) { return k == 3 || k == 4 || k == 5 || k == 36; }
bool isFaceKind(int k) { return (k >= 7 && k <= 9) || k == 37 || (k >= 11 && k <= 13) || k == 38; }
bool isVolumeKind(int k) { return k >= 14 && k <= 29; }
bool isElementKind(int k) { return isEdgeKind(k) || isFaceKind(k) || isVolumeKind(k); }

// Count of the entities of a pick kind in the mesh object; false for a kind outside the table.
bool countOf(zub_object* obj, int kind, int* count)
{
  *count = 0;
  // Polygons and polyhedra are counted from their own header counts. A mesh without polStr still
  // returns true with a count of 0: the kind is known, there are just none.
  if (kind == 83 || kind == 84) {
    if (obj && obj->polStr) *count = kind == 83 ? obj->polStr->NmbBndHdr : obj->polStr->NmbVolHdr;
    return true;
  }
  // Kind -1, the "Picking" row, ends here, so a number entered with no kind chosen is never looked
  // up.
  if (kind != 0 && !isElementKind(kind)) return false;
  ZubInt_Status status;
  if (obj) zub_GetNumberOfEntities(obj, kind == 0 ? 1 : ZubDraw2MshType(kind), count, &status);
  return true;
}

// Window position of a model point through the scene's projection and model-view matrices.
void windowPosition(ZubSceneWindow* w, const double* p, int* x, int* y)
{
  const ZubRenderOption ren = w->getRen();
  QVector4D q = ren.ProjectionMatrix * ren.ModelViewMatrix *
                QVector4D((float)p[0], (float)p[1], (float)p[2], 1.f);
  // The perspective divide brings x and y to -1..1 for points in view; it is skipped at w = 0,
  // where it has no result. Window rows count downwards, hence the flip below: in a window 600
  // high, y = 0.5 gives 600 - 0.75 * 600 = 150.
  if (q.w() != 0.f) q /= q.w();
  *x = (int)((q.x() + 1.f) / 2.f * (float)w->width());
  *y = (int)((float)w->height() - (q.y() + 1.f) / 2.f * (float)w->height());
}

void popPicked(ZubSceneWindow* w)
{
  if (!w->getPickedStack().isEmpty()) w->getPickedStack().pop();
}

}  // namespace

void ZubBottom::outOfBound(int kind, int count, bool withBox)
{
  std::printf("Out Of Bound\nMax Number of %s = %d \n", ZubDrawTyp2Str(kind), count);
  std::fflush(stdout);
  const QString text = QString("Out Of Bound\nMax Number of %1 = %2").arg(ZubDrawTyp2Str(kind)).arg(count);
  if (ZubMeshViewer* w = scene()) w->printTerm(text);
  if (withBox) ZubMessage box(text, QMessageBox::Warning, Qt::PlainText);
}

// Entity numbers start at 1: with 12 tetrahedra, 12 passes while 0 and 13 give 0. An unknown kind
// gives 0 as well, so callers run countOf again to tell the two cases apart.
int ZubBottom::geoCheckBound(zub_object* obj, int number, int kind)
{
  int count = 0;
  if (!countOf(obj, kind, &count)) {
    std::printf("geoCheckBound: case not considered type = %s \n", ZubDrawTyp2Str(kind));
    std::fflush(stdout);
    return 0;
  }
  return obj && number >= 1 && number <= count ? 1 : 0;
}

// Works in three steps: check the number, find the draw object and the local index that stand for
// the entity, then record the pick and emit pickingDone. Draw objects that do not match are
// un-picked on the way. A volume or polyhedron needs its surface object to exist already, which is
// what addVolElemFromNum asks the viewer for.
void ZubBottom::findElemFromNum()
{
  zub_object* obj = getObj();
  if (!obj) {
    std::printf("findElemFromNum: no object found \n");
    std::fflush(stdout);
    return;
  }
  ZubMeshViewer* w = scene();
  if (!w) return;
  const int kind = pickKind;
  const int number = entityNumber;
  // Edges are switched on and rendered before the pick array is read below, so the array is the
  // one that follows that render.
  if (isEdgeKind(kind)) {
    w->setRenEdgeOn(true);
    w->renderNow();
  }
  QVector<QPair<int, ZubDrawObject*>> picks = w->getPickArray();
  w->needUpdateRefVao();
  setFocus();
  if (!geoCheckBound(obj, number, kind)) {
    int count = 0;
    if (!countOf(obj, kind, &count)) {
      std::printf("findElemFromNum: case not considered type = %d \n", kind);
      count = 0;
    }
    outOfBound(kind, count, true);
    return;
  }
  if (kind == 0) {
    // Draw objects index from 0, mesh arrays from 1: vertex 7 is local index 6, and its
    // coordinates are verCrd[21] to verCrd[23].
    const int local = number - 1;
    ZubDrawObject* found = nullptr;
    for (const auto& entry : picks) {
      if (entry.second->getTyp() == 0)
        found = entry.second;
      else
        entry.second->unPicked();
    }
    if (!found) {
      std::printf("Warning: objPick (vertex) has not been found \n");
      std::fflush(stdout);
      return;
    }
    // A vertex works as a toggle: asking for one that is already picked takes the other branch and
    // un-picks it. pickingDone is emitted in both cases.
    if (!found->isPicked(local)) {
      found->addPicked(local);
      w->getPickedStack().push(found);
      found->recordPicked(0, 0, local);
      found->hasPickedCrd = true;
      for (int c = 0; c < 3; c++) found->pickedCrd[c] = obj->verCrd[3 * number + c];
      found->setRef(obj->verRef ? obj->verRef[number] : 0);
    } else {
      found->unPicked();
      popPicked(w);
    }
    found->setVisible(true);
    w->needUpdateRefVao();
    emit w->pickingDone(found);
    return;
  }

  double point[3] = {0, 0, 0};
  int ref = 0, local = -1;
  ZubDrawObject* found = nullptr;
  if (kind == 83) {
    std::vector<int> list(KmfMaxPolygonSize);
    // The point is the mean of the polygon's vertices; dividing each term by n means an empty
    // polygon never divides by zero.
    const int n = KmfGetBoundaryPolygon(obj->polStr, number, list.data());
    for (int i = 0; i < n; i++)
      for (int c = 0; c < 3; c++) point[c] += obj->verCrd[3 * list[(size_t)i] + c] / n;
    ref = obj->polStr->BndHdrTab[number][1];
    // Boundary polygons are drawn as triangles, grouped in one object per reference. The local
    // index is therefore that of the first triangle whose parent is this polygon, not the polygon
    // number.
    for (const auto& entry : picks) {
      ZubDrawObject* o = entry.second;
      if (o->getTyp() == 83 && o->getRef() == ref) {
        found = o;
        local = -1;
        for (int t = 0; t < o->getNbrEnt(); t++) {
          int parent = 0;
          o->getPolygonParent(t, &parent);
          if (parent == number) {
            local = t;
            break;
          }
        }
      } else {
        o->unPicked();
      }
    }
    // A polygon none of whose triangles lies in the object of its reference cannot be
    // picked: nothing is.
    if (found && local < 0) found = nullptr;
  } else if (kind == 84) {
    // The array taken at the top may predate the polyhedron's surface object, so it is read again
    // after a render.
    w->renderNow();
    picks = w->getPickArray();
    std::vector<int> faces(KmfMaxPolygonSize), verts(KmfMaxPolygonSize);
    const int nbrFac = KmfGetPolyhedron(obj->polStr, number, faces.data());
    std::vector<int> distinct;
    std::vector<std::vector<int>> faceVerts;
    int total = 0;
    for (int f = 0; f < nbrFac; f++) {
      const int n = KmfGetInnerPolygon(obj->polStr, faces[(size_t)f], verts.data());
      faceVerts.emplace_back(verts.begin(), verts.begin() + n);
      total += n;
    }
    // The faces' vertex counts add up to an upper bound on the distinct vertices: a cube has 6 * 4
    // = 24 entries for 8 vertices. The size is kept at 1 or more.
    uti_HybridHashTable* seen = uti_NewHybridHashTable(total, total > 0 ? total : 1);
    for (const std::vector<int>& fv : faceVerts)
      for (int v : fv)
        if (seen && !uti_HybridHashTabFind(seen, 0, 1, &v)) {
          uti_AddHybridHashTab(seen, 0, 1, 1, &v);
          distinct.push_back(v);
        }
    uti_FreeHybridHashTable(seen);
    // Each vertex counts once. Averaging the face lists directly would pull the point towards
    // vertices shared by more faces: a square pyramid's apex would count four times, a base corner
    // three.
    for (int v : distinct)
      for (int c = 0; c < 3; c++) point[c] += obj->verCrd[3 * v + c] / (double)distinct.size();
    ref = obj->polStr->VolHdrTab[number][1];
    for (const auto& entry : picks) {
      ZubDrawObject* o = entry.second;
      if (o->getTyp() == 81 && o->getRef() == ref) {
        found = o;
        local = 0;
      } else {
        o->unPicked();
      }
    }
  } else {
    const int typ = ZubDraw2MshType(kind);
    ZubInt_Status status;
    int nbrEnt = 0, nbrNod = 0;
    const int* nodes = (const int*)zub_GetIndicesArray(obj, typ, &nbrEnt, &nbrNod, &status);
    const int* refs = zub_GetReferenceArray(obj, typ, &status);
    if (!nodes || !refs || nbrNod <= 0) return;
    ref = refs[number];
    int nbrRef = 0;
    int* refValues = nullptr;
    // Elements are grouped by reference, and the rank within the group serves as the local index
    // of an edge or face. If reference 5 holds elements 2, 4 and 9, element 9 has position 2.
    // Element 1 starts at nodes[nbrNod], since slot 0 of the arrays is not an element.
    zub_RefList* list = ZubDrawObject::getListOfReferences(
        kind, obj->nbrVer, nbrEnt, &nodes[nbrNod], &nodes[(size_t)nbrEnt * nbrNod], &refs[1],
        &refs[nbrEnt], &nbrRef, &refValues);
    int position = -1;
    for (int r = 0; list && r < nbrRef && position < 0; r++)
      if (list[r].ref == ref)
        for (int k = 0; k < list[r].nbrValid; k++)
          if (list[r].valid[k] == number) {
            position = k;
            break;
          }
    // Only the position is needed from here on, so both allocations are released before the early
    // return below.
    zub_FreeRefList(list);
    std::free(refValues);
    // The element's own node count (not the draw kind's, which is 0 for curved volumes, whose
    // nodes the grouping therefore never checks). An in-memory edit can leave a node number
    // outside the mesh: such an element has no place to be shown at and is refused like an
    // invalid one, its coordinates read only once every node is known to exist.
    const int* element = &nodes[(size_t)number * nbrNod];
    for (int j = 0; j < nbrNod && position >= 0; j++)
      if (element[j] < 1 || element[j] > obj->nbrVer) position = -1;
    if (position < 0) {
      std::printf("WARNING: no element %d found of type %sfor picking\n", number,
                  ZubDrawTyp2Str(kind));
      std::fflush(stdout);
      return;
    }
    for (int j = 0; j < nbrNod; j++)
      for (int c = 0; c < 3; c++) point[c] += obj->verCrd[3 * element[j] + c] / nbrNod;
    // A volume is picked through its surface object, as index 0, whatever its rank among the
    // elements of its reference. The array is read again for the same reason as for polyhedra.
    if (isVolumeKind(kind)) {
      w->renderNow();
      picks = w->getPickArray();
      local = 0;
    } else {
      local = position;
    }
    for (const auto& entry : picks) {
      ZubDrawObject* o = entry.second;
      // Volumes match on the surface kinds 69 to 76, edges and faces on their own draw kind. The
      // reference must agree too.
      const bool match = isVolumeKind(kind) ? o->getTyp() >= 69 && o->getTyp() <= 76
                                            : o->getTyp() == kind;
      if (match && o->getRef() == ref)
        found = o;
      else
        o->unPicked();
    }
  }

  if (!found) {
    std::printf("Warning: objPick has not been found \n");
    std::fflush(stdout);
    return;
  }
  int x = 0, y = 0;
  windowPosition(w, point, &x, &y);
  // Unlike a vertex, a volume asked for again is not toggled off: the old pick is dropped first so
  // that the next block records it afresh with the new point. Edges, faces and polygons already
  // picked keep their record.
  if (isVolumeKind(kind) && found->isPicked(local)) {
    found->unPicked();
    popPicked(w);
  }
  if (!found->isPicked(local)) {
    found->addPicked(local);
    w->getPickedStack().push(found);
    found->recordPicked(x, y, local);
    found->hasPickedCrd = true;
    for (int c = 0; c < 3; c++) found->pickedCrd[c] = point[c];
  }
  found->setVisible(true);
  w->needUpdateRefVao();
  found->setHighLight(true);
  emit w->pickingDone(found);
}

// Asks the viewer to show one volume element or polyhedron as a surface that findElemFromNum can
// then pick; nothing is picked here.
void ZubBottom::addVolElemFromNum()
{
  zub_object* obj = getObj();
  if (!obj) {
    std::printf("addVolElemFromNum: no object found \n");
    std::fflush(stdout);
    return;
  }
  ZubMeshViewer* w = scene();
  if (!w) return;
  setFocus();
  const int kind = pickKind;
  const int number = entityNumber;
  if (!geoCheckBound(obj, number, kind)) {
    int count = 0;
    if (!countOf(obj, kind, &count))
      std::printf("addVolElemFromNum: case not considered type = %s \n", ZubDrawTyp2Str(kind));
    // Without the box, the message goes only to the console and the terminal panel.
    outOfBound(kind, count, false);
    return;
  }
  if (isVolumeKind(kind)) {
    const int typ = ZubDraw2MshType(kind);
    ZubInt_Status status;
    const int* refs = zub_GetReferenceArray(obj, typ, &status);
    // The viewer takes a list of numbers, here a list of one. An element type without a reference
    // array is shown with reference 0.
    w->showVolumeElements(typ, 1, &number, refs ? refs[number] : 0);
  } else if (kind == 84) {
    w->showPolyhedraVolumeElements(1, &number);
  } else {
    // Vertices, edges, faces and boundary polygons within bounds end up here, as they have no
    // volume to show.
    ZubMessage box("The case of Volumes is not implemented yet", QMessageBox::Warning,
                   Qt::PlainText);
    std::printf("case not done yet \n");
    std::fflush(stdout);
  }
}
