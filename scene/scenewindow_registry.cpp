// The scene registry: draw objects, their buffer objects, the lookup tables the mesh viewer
// files objects in, and the operations that act on every buffer at once.
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <iostream>

#include "scene/zubscenewindow.h"

namespace {

// Removes `obj` from the multi-hash of its kind and reference; other objects filed under the
// same reference stay.
void eraseFiled(QHash<int, QMultiHash<int, ZubDrawObject*>>& table, ZubDrawObject* obj) {
  auto kind = table.find(obj->getTyp());
  if (kind == table.end()) return;
  QMultiHash<int, ZubDrawObject*>& inner = kind.value();
  // Entries with an equal key sit next to each other in a QMultiHash, so the walk starts at the
  // first entry for the reference and stops when the key changes. The erase invalidates the
  // iterator, hence the break: one call takes out at most one entry.
  for (auto it = inner.find(obj->getRef()); it != inner.end() && it.key() == obj->getRef(); ++it) {
    if (it.value() == obj) {
      inner.erase(it);
      break;
    }
  }
  // A kind with no objects left loses its entry, so a later lookup of that kind ends at the
  // table's end.
  if (inner.isEmpty()) table.erase(kind);
}

}  // namespace

void ZubSceneWindow::makeCurrentForGL() {
  QOpenGLContext* ctx = getOpenGLContext();
  if (!ctx) {
    updateContext();
    return;
  }
  // Being current is not enough: the context may be current on another surface, so the surface is
  // compared too. The switch is skipped when both already match.
  if (QOpenGLContext::currentContext() != ctx || ctx->surface() != this) ctx->makeCurrent(this);
}

void ZubSceneWindow::addObject(ZubDrawObject* obj) {
  if (!obj) return;
  if (objectBuffers.contains(obj)) {
    std::cout << " warning : addObject: object " << (void*)obj << " of type "
              << ZubDrawTyp2Str(obj->getTyp()) << " already in scene " << std::endl;
    return;
  }
  // The key in objectBuffers is what marks an object as registered: the check above and
  // removeObject both go by it. Without that check a second insert would file the object twice,
  // since a QMultiHash keeps duplicates.
  objectBuffers.insert(obj, ZubBufferObject::clone(obj));
  sceneObjects[obj->getTyp()].insert(obj->getRef(), obj);
}

// Files the object without creating a buffer object. As long as objectBuffers has no entry for it,
// removeObject only warns and leaves it filed. Nothing stops a repeated call from filing it twice.
void ZubSceneWindow::addSceneObject(ZubDrawObject* obj) {
  if (!obj) return;
  sceneObjects[obj->getTyp()].insert(obj->getRef(), obj);
  obj->setGLfunc(glFunc);
}

void ZubSceneWindow::addDrawObject(ZubDrawObject* obj) {
  if (!obj) return;
  drawObjects[obj->getTyp()].insert(obj->getRef(), obj);
}

// The pointer is set before addObject runs, so it changes even when the palette is already
// registered. The previous palette stays registered, and null just clears the pointer.
void ZubSceneWindow::addPalette(ZubDrawPalette* p) {
  scenePalette = p;
  addObject(p);
}

void ZubSceneWindow::addJacPalette(ZubDrawPalette* p) {
  sceneJacPalette = p;
  addObject(p);
}

void ZubSceneWindow::addValPalette(ZubDrawPalette* p) {
  sceneValPalette = p;
  addObject(p);
}

// The three numbers are packed into one key. For k from 0 to 3, deg * 4 + k covers the 16 values 4
// to 19, so neighbouring c never overlap: deg 2, k 1, c 3 gives 48 + 8 + 1 = 57. A k of 4 would
// run into the next degree. An object filed under a taken key replaces the earlier one in this
// table only.
void ZubSceneWindow::fileObject(QMap<int, ZubDrawObject*>& table, int deg, int k, int c,
                                bool anyC, ZubDrawObject* obj) {
  if (deg < 1 || deg > 4) return;
  // The lowest c accepted is -1, unless the caller's table takes any c.
  if (!anyC && c < -1) return;
  table.insert(c * 16 + deg * 4 + k, obj);
}

void ZubSceneWindow::addDrawEdge(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(edgeObjects, deg, k, c, false, obj);
}
void ZubSceneWindow::addCutDrawTriangle(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(cutTriObjects, deg, k, c, false, obj);
}
void ZubSceneWindow::addCutDrawQuad(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(cutQuaObjects, deg, k, c, false, obj);
}
void ZubSceneWindow::addUsrCutDrawTriangle(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(usrCutTriObjects, deg, k, c, true, obj);
}
void ZubSceneWindow::addUsrCutDrawQuad(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(usrCutQuaObjects, deg, k, c, true, obj);
}
void ZubSceneWindow::addSrfDrawTriangle(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(srfTriObjects, deg, k, c, false, obj);
}
void ZubSceneWindow::addSrfDrawQuad(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(srfQuaObjects, deg, k, c, false, obj);
}
void ZubSceneWindow::addCustomDrawTriangle(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(customTriObjects, deg, k, c, true, obj);
}
void ZubSceneWindow::addCustomDrawQuad(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(customQuaObjects, deg, k, c, true, obj);
}
void ZubSceneWindow::addCustomDrawEdge(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(customEdgObjects, deg, k, c, true, obj);
}
void ZubSceneWindow::addDrawPolygon(int deg, int k, int c, ZubDrawObject* obj) {
  fileObject(polygonObjects, deg, k, c, false, obj);
}

void ZubSceneWindow::addDrawSurface(int deg, int typ, int c, ZubDrawObject* obj) {
  if (deg < 1 || deg > 4 || c < -1) return;
  // Same packing with a wider last field: typ from 0 to 84 keeps keys apart, as deg * 85 + typ
  // then covers the 340 values 85 to 424. For c 2, deg 3, typ 7 the key is 680 + 255 + 7 = 942.
  surfaceObjects.insert(c * 340 + deg * 85 + typ, obj);
}

void ZubSceneWindow::removeObject(ZubDrawObject* obj) {
  if (!obj) return;
  auto it = objectBuffers.find(obj);
  if (it == objectBuffers.end()) {
    std::cout << " warning : removeObject: object " << (void*)obj << " of type "
              << ZubDrawTyp2Str(obj->getTyp()) << " is not present in the scene " << std::endl;
    return;
  }
  // GL names are deleted in whichever context is current, so this window's context has to be
  // current before the buffers are released.
  makeCurrentForGL();
  if (ZubBufferObject* buf = it.value()) {
    if (glFunc) buf->releaseAllBuffers(glFunc);
    delete buf;
  }
  objectBuffers.erase(it);
  eraseFiled(sceneObjects, obj);
  eraseFiled(drawObjects, obj);
  // A removed object leaves nothing behind that still points at it: the lookup tables, the
  // field maps, the picking and hiding stacks and the scene palettes forget it, so a caller
  // may delete it at once.
  QMap<int, ZubDrawObject*>* tables[] = {&edgeObjects,      &cutTriObjects,    &cutQuaObjects,
                                         &usrCutTriObjects, &usrCutQuaObjects, &srfTriObjects,
                                         &srfQuaObjects,    &surfaceObjects,   &customTriObjects,
                                         &customQuaObjects, &customEdgObjects, &polygonObjects};
  for (QMap<int, ZubDrawObject*>* t : tables) {
    for (auto e = t->begin(); e != t->end();) e = e.value() == obj ? t->erase(e) : e + 1;
  }
  // The object can be a key in these maps or the value stored under another key, so both are
  // searched.
  solutionObjects.remove(obj);
  jacobianObjects.remove(obj);
  valueObjects.remove(obj);
  for (auto e = solutionObjects.begin(); e != solutionObjects.end();)
    e = (ZubDrawObject*)e.value() == obj ? solutionObjects.erase(e) : e + 1;
  for (auto e = jacobianObjects.begin(); e != jacobianObjects.end();)
    e = (ZubDrawObject*)e.value() == obj ? jacobianObjects.erase(e) : e + 1;
  for (auto e = valueObjects.begin(); e != valueObjects.end();)
    e = (ZubDrawObject*)e.value() == obj ? valueObjects.erase(e) : e + 1;
  QStack<ZubDrawObject*>* stacks[] = {&pickedStack, &hiddenObjects, &refPickedObjects};
  for (QStack<ZubDrawObject*>* s : stacks) s->removeAll(obj);
  multiPickedObjects.removeAll(obj);
  // Running from the end, a removal shifts only entries that were already checked.
  for (int i = pickArray.size() - 1; i >= 0; i--)
    if (pickArray[i].second == obj) pickArray.remove(i);
  if ((ZubDrawObject*)scenePalette == obj) scenePalette = nullptr;
  if ((ZubDrawObject*)sceneJacPalette == obj) sceneJacPalette = nullptr;
  if ((ZubDrawObject*)sceneValPalette == obj) sceneValPalette = nullptr;
}

void ZubSceneWindow::removeKindRange(int first, int last) {
  for (int kind = first; kind <= last; kind++) {
    auto it = sceneObjects.constFind(kind);
    if (it == sceneObjects.constEnd()) continue;
    // The list is a copy because removeObject erases from the very hash being listed, and drops it
    // with its last object, which leaves the iterator invalid. Both ends of the range are
    // included.
    const QList<ZubDrawObject*> objects = it.value().values();
    for (ZubDrawObject* o : objects) removeObject(o);
  }
}

void ZubSceneWindow::removeAllCutObjects() {
  removeKindRange(39, 48);
  cutTriObjects.clear();
  cutQuaObjects.clear();
}

void ZubSceneWindow::removeAllCustomObjects() {
  removeKindRange(67, 82);
  customTriObjects.clear();
  customQuaObjects.clear();
  customEdgObjects.clear();
}

void ZubSceneWindow::applyDepthState() {
  if (!glFunc) return;
  glFunc->glDepthMask(GL_TRUE);
  // Depth testing goes off only for transparency without its depth option, and only when the face
  // rendering mode is not 0.
  if (ren.TransOn && !ren.TransDepthOn && ren.getFaceRendering() != 0)
    glFunc->glDisable(GL_DEPTH_TEST);
  else
    glFunc->glEnable(GL_DEPTH_TEST);
}

void ZubSceneWindow::releaseRefVao() {
  updateContext();
  for (ZubBufferObject* buf : objectBuffers)
    if (buf && glFunc) buf->releaseRefBuffers(glFunc);
  applyDepthState();
}

void ZubSceneWindow::needUpdateRefVao() {
  updateContext();
  // Only the flag is reset here; releaseRefVao is the one that releases the buffers.
  for (ZubBufferObject* buf : objectBuffers)
    if (buf) buf->RefInit = false;
  applyDepthState();
}

void ZubSceneWindow::resetColmap() {
  updateContext();
  if (!glFunc) return;
  for (ZubBufferObject* buf : objectBuffers)
    if (buf) buf->updateColmapTexture(glFunc);
}

void ZubSceneWindow::resetVisible() {
  // The pointers are followed here, which relies on removeObject having taken deleted objects off
  // this stack.
  for (ZubDrawObject* o : hiddenObjects)
    if (o) o->setVisible(true);
  hiddenObjects.clear();
}

void ZubSceneWindow::resetRefPicked() {
  for (ZubDrawObject* o : refPickedObjects)
    if (o) o->setRefPicked(false);
  refPickedObjects.clear();
}

ZubDrawObject* ZubSceneWindow::getSceneObject(int kind, int ref) {
  auto it = sceneObjects.constFind(kind);
  if (it == sceneObjects.constEnd()) return nullptr;
  // When several objects share the kind and reference, the most recently filed one is returned.
  return it.value().value(ref, nullptr);
}
