// Picking by colour identifiers: the scene is rendered once more into a single-sample RGBA8
// framebuffer in which every fragment carries the identifier of its entity, and the pixel
// under the cursor is read back and decoded.
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>

#include "scene/zubscenewindow.h"

bool ZubSceneWindow::initPickingFrameBuffer() {
  const double ratio = pixelRatio();
  pickingWidth = (int)(width() * ratio);
  pickingHeight = (int)(height() * ratio);
  if (!glFunc) return false;
  QOpenGLFunctions_4_0_Core* gl = glFunc;
  if (pickingFbo && gl->glIsFramebuffer(pickingFbo)) gl->glDeleteFramebuffers(1, &pickingFbo);
  if (pickingTexture && gl->glIsTexture(pickingTexture)) gl->glDeleteTextures(1, &pickingTexture);
  if (pickingDepthBuffer && gl->glIsRenderbuffer(pickingDepthBuffer))
    gl->glDeleteRenderbuffers(1, &pickingDepthBuffer);
  pickingFbo = pickingTexture = pickingDepthBuffer = 0;
  gl->glGenFramebuffers(1, &pickingFbo);
  gl->glGenTextures(1, &pickingTexture);
  gl->glBindTexture(GL_TEXTURE_2D, pickingTexture);
  // A sized RGBA8 single-sample target: every identifier byte is read back exactly.
  gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pickingWidth, pickingHeight, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, pickingFbo);
  gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pickingTexture,
                             0);
  gl->glGenRenderbuffers(1, &pickingDepthBuffer);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, pickingDepthBuffer);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, pickingWidth, pickingHeight);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                pickingDepthBuffer);
  const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
  gl->glDrawBuffers(1, &drawBuffer);
  const GLenum status = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER);
  const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) zubReportIncompleteFramebuffer(status);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void ZubSceneWindow::hideCustomEdges() {
  for (int deg = 1; deg <= 4; deg++) {
    for (int key : {4 * deg, 4 * deg - 16}) {
      ZubDrawObject* o = customEdgObjects.value(key, nullptr);
      if (o) o->setVisible(false);
    }
  }
}

void ZubSceneWindow::performPicking(int x, int y, int& id, int mode) {
  id = 0;
  updateContext();
  if (!initPickingFrameBuffer()) return;
  if (mode == 2) {
    std::printf("performpicking isoline\n");
    return;
  }
  if (mode != 1 && mode != 3) return;
  // A window that is not exposed renders nothing: its identifier texture was never written.
  if (!isExposed()) return;
  QOpenGLFunctions_4_0_Core* gl = glFunc;
  hideCustomEdges();
  gl->glBindFramebuffer(GL_FRAMEBUFFER, pickingFbo);
  // Blending would mix the identifier colours with the cleared background: an identifier
  // below 2^24 is written with alpha 0.
  gl->glDisable(GL_BLEND);
  gl->glEnable(GL_DEPTH_TEST);
  gl->glDepthMask(GL_TRUE);
  pickingOn = true;
  renderNowNoSwap();
  pickingOn = false;
  // The loop may have run before the context existed; the framebuffer must still be ours.
  gl->glBindFramebuffer(GL_FRAMEBUFFER, pickingFbo);
  const double ratio = pixelRatio();
  const int px = (int)(x * ratio), py = (int)(y * ratio);
  unsigned char pixel[4] = {0, 0, 0, 0};
  // Window row py counted from the top is GL row pickingHeight - 1 - py from the bottom;
  // pickingHeight - py would read one row too high and, for the top row, outside the target.
  // A position outside the window (a press seen during a drag) hits nothing.
  if (px >= 0 && py >= 0 && px < pickingWidth && py < pickingHeight)
    gl->glReadPixels(px, pickingHeight - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl->glEnable(GL_BLEND);
  gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (ren.TransOn && !ren.TransDepthOn && ren.getFaceRendering() != 0)
    gl->glDisable(GL_DEPTH_TEST);
  else
    gl->glEnable(GL_DEPTH_TEST);
  id = decode_id(pixel[0], pixel[1], pixel[2], pixel[3]);
}

namespace {

// Local index of identifier id in an entry's range [base, base + n - 1], or -1.
int localIndex(const QPair<int, ZubDrawObject*>& entry, int id) {
  const ZubDrawObject* o = entry.second;
  if (!o) return -1;
  const int base = entry.first;
  const int n = o->getNbrEnt();
  return id >= base && id <= base + n - 1 ? id - base : -1;
}

bool isCustomEdgeKind(int kind) { return kind >= 77 && kind <= 80; }

bool isEdgeKind(int kind) {
  return kind == 3 || kind == 4 || kind == 5 || kind == 36 || isCustomEdgeKind(kind);
}

}  // namespace

void ZubSceneWindow::unpickNotHolding(ZubDrawObject* o) {
  o->unPicked();
  o->setHighLight(false);
}

bool ZubSceneWindow::pickOne(ZubDrawObject* o, int x, int y, int local) {
  if (o->isPicked(local)) {
    o->unPicked();
    if (!pickedStack.isEmpty()) pickedStack.pop();
    return false;
  }
  pickedStack.clear();
  o->unPicked();
  if (highlightPickedEntity) o->addPicked(local);
  pickedStack.push(o);
  o->recordPicked(x, y, local);
  o->hasPickedCrd = false;
  return true;
}

void ZubSceneWindow::endPickingItem() {
  needUpdateRefVao();
  resetRefPicked();
}

ZubDrawObject* ZubSceneWindow::setPickedItem(int x, int y, int id) {
  ZubDrawObject* result = nullptr;
  for (const auto& entry : pickArray) {
    ZubDrawObject* o = entry.second;
    if (!o) continue;
    const int local = localIndex(entry, id);
    if (local < 0)
      unpickNotHolding(o);
    else if (pickOne(o, x, y, local))
      result = o;
  }
  endPickingItem();
  return result;
}

ZubDrawObject* ZubSceneWindow::setMultiPickedItem(int x, int y, int id) {
  ZubDrawObject* result = nullptr;
  for (const auto& entry : pickArray) {
    ZubDrawObject* o = entry.second;
    const int local = localIndex(entry, id);
    if (local < 0) continue;
    // A selected entity sits at the same position of both lists; without highlighting the
    // picked list stays empty, so nothing is ever found selected.
    int pos = -1;
    if (o->isMultiPicked(local, &pos) && pos < (int)o->getPickedIds().size()) {
      for (int i = 0; i < pickedStack.size(); i++)
        if (pickedStack[i] && pickedStack[i]->getTyp() == o->getTyp()) {
          pickedStack.remove(i);
          break;
        }
      o->removeMultiPicked(pos);
      continue;
    }
    if (highlightPickedEntity) o->appendPicked(local);
    pickedStack.push(o);
    o->recordMultiPicked(x, y, local);
    o->hasPickedCrd = false;
    result = o;
  }
  endPickingItem();
  return result;
}

ZubDrawObject* ZubSceneWindow::setEdgesPickedItem(int x, int y, int id) {
  ZubDrawObject* result = nullptr;
  bool onEdge = false;
  for (const auto& entry : pickArray) {
    ZubDrawObject* o = entry.second;
    if (!o) continue;
    const int local = localIndex(entry, id);
    if (local >= 0 && isEdgeKind(o->getTyp())) {
      onEdge = true;
      if (pickOne(o, x, y, local)) result = o;
    } else {
      unpickNotHolding(o);
    }
  }
  if (onEdge) {
    endPickingItem();
    return result;
  }
  // Not on an edge: the object hit is reported so that its nearest edge can be shown as a
  // custom edge; the handlers run before the walk goes on and may change pickArray.
  ZubDrawObject* hit = nullptr;
  const QVector<QPair<int, ZubDrawObject*>> entries = pickArray;
  for (const auto& entry : entries) {
    ZubDrawObject* o = entry.second;
    if (!o) continue;
    const int local = localIndex(entry, id);
    if (local < 0) {
      unpickNotHolding(o);
      continue;
    }
    if (o->isPicked(local)) {
      o->unPicked();
      if (!pickedStack.isEmpty()) pickedStack.pop();
      continue;
    }
    pickedStack.clear();
    o->unPicked();
    o->recordPicked(x, y, local);
    o->hasPickedCrd = false;
    hit = o;
    emit edgpickingDone(o);
    break;
  }
  if (hit) {
    const QVector<QPair<int, ZubDrawObject*>> after = pickArray;
    for (const auto& entry : after) {
      ZubDrawObject* o = entry.second;
      if (!o) continue;
      if (isCustomEdgeKind(o->getTyp())) {
        o->addPicked(0);
        pickedStack.push(o);
        o->recordPicked(x, y, 0);
        o->hasPickedCrd = true;
        result = o;
      } else {
        unpickNotHolding(o);
      }
    }
  }
  endPickingItem();
  return result;
}

ZubDrawObject* ZubSceneWindow::setEltPickedItem(int x, int y, int id) {
  ZubDrawObject* result = nullptr;
  for (const auto& entry : pickArray) {
    ZubDrawObject* o = entry.second;
    const int local = localIndex(entry, id);
    if (local < 0 || o->isPicked(local)) continue;
    pickedStack.clear();
    o->unPicked();
    o->recordPicked(x, y, local);
    o->hasPickedCrd = false;
    result = o;
  }
  endPickingItem();
  return result;
}
