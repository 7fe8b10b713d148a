// Vertex merge and invalid elements of the Mesh Modifications panel: "Merge Duplicate Vertices"
// merges coincident vertices, the merge form merges listed vertices into one target vertex
// (its edits filled from the last pick or typed), and "Remove invalid elements" drops the
// elements that name a missing vertex or one vertex twice. The mesh object changes in memory
// and the scene is rebuilt from it every time; nothing is repeated in the linked windows.
//
// A merge renumbers the vertices: the coordinates kept from before a coordinate warp follow
// the new numbering inside the mesh library, so that resetting the warp afterwards puts every
// surviving vertex back where it was.
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/launchers.h"
#include "gui/main_window.h"
#include "gui/mesh_edit.h"
#include "gui/qzubwidgets.h"
#include "meshlib/meshlib.h"
#include "render/render.h"
#include "viewer/zubmeshviewer.h"

namespace {

void say(const char* text)
{
  std::fputs(text, stdout);
  std::fflush(stdout);
}

int vertexCount(zub_object* obj)
{
  int n = 0;
  ZubInt_Status status = {};
  if (obj) zub_GetNumberOfEntities(obj, EntTyp::Vertex, &n, &status);
  return n;
}

}  // namespace

void ZubMeshViewerWidget::useMergeVertices()
{
  zub_object* obj = meshObject();
  if (!obj) return;
  meshViewer->updateContext();
  ZubViewKeeper view(meshViewer);
  const int before = vertexCount(obj);
  zubLaunchers().launchMergeVertices(meshViewer, nullptr);
  const int after = vertexCount(meshViewer->getObj());
  if (after != before)
    meshViewer->noteMeshEdit(
        QString("duplicate vertices merged, %1 vertices left of %2").arg(after).arg(before).toStdString());
  std::fflush(stdout);
  // The draw objects still index the vertices of before the merge: build them again.
  meshViewer->reloadObject(meshViewer->getObj(), false);
  view.restore();
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::removeInvalidElements()
{
  zub_object* obj = meshObject();
  if (!obj) return;
  ZubInt_Status status = {};
  const int removed = zub_RemoveInvalidElements(obj, 1, &status);
  if (removed == 0)
    say("  No element removed \n");
  else
    meshViewer->noteMeshEdit(QString("%1 invalid elements removed").arg(removed).toStdString());
  std::fflush(stdout);
  meshViewer->reloadObject(obj, false);
  meshViewer->renderNow();
}

void ZubMeshViewerWidget::mergeFillPicked(QZubLineEdit* edit)
{
  QStack<ZubDrawObject*>& picks = meshViewer->getPickedStack();
  if (picks.isEmpty() || !edit) return;
  if (picks.size() > 1)
    say("  Warning: Fill picked to merge vertices : For now, only one vertex can be picked \n");
  ZubDrawObject* o = picks.top();
  if (o->getTyp() != kDrawVertex) {
    say("  Warning: element picked is not a vertex \n");
    return;
  }
  edit->setText(QString(" %1").arg((long long)o->idPicked() + 1));
}

void ZubMeshViewerWidget::setMrgVertices1FillPicked() { mergeFillPicked(mrgVerPicked1Edi); }
void ZubMeshViewerWidget::setMrgVertices2FillPicked() { mergeFillPicked(mrgVerPicked2Edi); }

void ZubMeshViewerWidget::validMrgVertices()
{
  // The list of vertices keeps its commas, which separate its entries.
  if (mrgVerPicked2Edi) mrgVerPicked2Edi->setText(mrgVerPicked2Edi->text().replace(',', '.'));
}

void ZubMeshViewerWidget::updateMrgVertices()
{
  zub_object* obj = meshObject();
  if (!obj || !mrgVerPicked1Edi || !mrgVerPicked2Edi) return;
  const int n = vertexCount(obj);
  ZubListBound bound;
  bound.hi = n;
  bool refused = false;
  std::vector<int> typed =
      zubReadEntityList(mrgVerPicked1Edi->text().toUtf8(), bound, &refused, nullptr, meshViewer);
  if (refused) return;
  // A number the mesh holds no vertex of is named and left out, as the reference lists do
  // (the merge line would name it among the merged ones).
  std::string leftOut;
  std::vector<int> held;
  for (int v : typed) {
    if (v >= 1 && v <= n)
      held.push_back(v);
    else
      leftOut += " " + std::to_string(v);
  }
  typed.swap(held);
  if (!leftOut.empty()) meshViewer->say("Left out, no vertex of these numbers in the mesh:" + leftOut);
  int target = 0;
  if (!typedInteger(mrgVerPicked2Edi, "Into Vertex", "nothing merged", &target)) return;

  // The distinct numbers other than the target, in a table whose walk gives the order of the
  // message.
  uti_HybridHashTable* set = uti_NewHybridHashTable(n + 1, n + 1);
  if (!set) return;
  for (int v : typed)
    if (v != target && !uti_HybridHashTabFind(set, 0, 1, &v)) uti_AddHybridHashTab(set, 1, 1, 1, &v);
  if (set->nbrObjects == 0) {
    say("  No valid vertex to merge \n");
    uti_FreeHybridHashTable(set);
    return;
  }
  // A target that names no vertex would send the merged vertices' elements to a missing vertex,
  // and the removal of invalid elements would then drop them all: refused.
  if (target < 1 || target > n) {
    std::printf("  Invalid vertex %d to merge into: the mesh has %d vertices, nothing merged \n",
                target, n);
    std::fflush(stdout);
    uti_FreeHybridHashTable(set);
    return;
  }
  std::printf(set->nbrObjects == 1 ? "  Merge vertex" : "  Merge vertices");
  for (int b = 0; b < set->size; b++)
    for (uti_HybridHashNode* node = set->buckets[b]; node; node = node->next)
      std::printf(" %d", node->key[0]);
  std::printf(" into vertex %d \n", target);
  std::fflush(stdout);

  auto merged = [&](int i) { return uti_HybridHashTabFind(set, 0, 1, &i) != nullptr; };
  // The target's new number: the survivors before it, itself included.
  int newTarget = 0;
  for (int i = 1; i <= target; i++)
    if (!merged(i)) newTarget++;
  std::vector<double> oldCrd(3 * ((size_t)n + 1), 0.0);
  std::vector<int> oldToNew((size_t)n + 1, 0), newToOld((size_t)n + 1, 0), oldRef((size_t)n + 1, 0);
  int kept = 0;
  for (int i = 1; i <= n; i++) {
    for (int k = 0; k < 3; k++) oldCrd[3 * (size_t)i + k] = obj->verCrd[3 * (size_t)i + k];
    oldRef[(size_t)i] = obj->verRef ? obj->verRef[i] : 0;
    if (merged(i)) {
      oldToNew[(size_t)i] = newTarget;
    } else {
      oldToNew[(size_t)i] = ++kept;
      newToOld[(size_t)kept] = i;
    }
  }
  uti_FreeHybridHashTable(set);

  ZubViewKeeper view(meshViewer);
  zub_ModifyObjectMergeVertices(obj, kept, oldCrd.data(), oldToNew.data(), newToOld.data(),
                                oldRef.data());
  meshViewer->noteMeshEdit(
      QString("%1 vertices merged into vertex %2").arg(n - kept).arg(target).toStdString());
  ZubInt_Status status = {};
  zub_RemoveInvalidElements(obj, 1, &status);
  std::fflush(stdout);
  meshViewer->reloadObject(obj, false);
  view.restore();
  meshViewer->renderNow();
}
