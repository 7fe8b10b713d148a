// Pointer input of a scene window: presses pick entities or start a drag of the view or of the
// cut plane, moves drive the drag, releases end it, double clicks pick, the wheel changes the
// field of view; presses, double clicks and accepted drag steps reach the linked windows as
// their switches say.
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "scene/zubscenewindow.h"

void ZubSceneWindow::mousePressEvent(QMouseEvent* e) {
  processmousePressEvent(e);
  propagatemousePressEvent(e);
}

void ZubSceneWindow::mouseMoveEvent(QMouseEvent* e) { processmouseMoveEvent(e); }

void ZubSceneWindow::mouseReleaseEvent(QMouseEvent* e) {
  processmouseReleaseEvent(e);
  propagatemouseReleaseEvent(e);
}

void ZubSceneWindow::mouseDoubleClickEvent(QMouseEvent* e) {
  processDoubleClickEvent(e);
  propagateDoubleClickEvent(e);
}

void ZubSceneWindow::processmousePressEvent(QMouseEvent* e) {
  const int x = e->x(), y = e->y();
  updateContext();
  const Qt::KeyboardModifiers mods = e->modifiers();
  const Qt::MouseButtons buttons = e->buttons();
  const bool left = buttons & Qt::LeftButton;
  const bool middleOnly = (buttons & Qt::MiddleButton) && !left;
  int id = 0;
  ZubDrawObject* picked = nullptr;
  // Flips the highlight of the picked object as a whole where the scene asks for it.
  auto toggle = [&]() {
    if (picked && pickToggleHighLight) {
      picked->setHighLight(!picked->getHighLight());
      renderNow();
    }
  };
  // After an edge pick the stack holds edges: an entity or multi pick starts it afresh.
  auto entityMode = [&]() {
    if (pickMode != 1) pickedStack.clear();
    pickMode = 1;
  };
  auto elementPick = [&]() {
    pickMode = 1;
    performPicking(x, y, id, 1);
    if (id != 0) picked = setEltPickedItem(x, y, id);
    if (picked) emit eltpickingDone(picked);
  };

  if (mods == Qt::NoModifier) {
    if (buttons & Qt::RightButton) showContextMenu();
    if (left) deleteContextMenu();
    trackBall.mousePress(e->localPos(), useCutPlane);
    renderNow();
  } else if (mods & Qt::ShiftModifier) {
    if (left) {
      entityMode();
      performPicking(x, y, id, 1);
      picked = setPickedItem(x, y, id);
      toggle();
      if (picked) emit pickingDone(picked);
    } else if (middleOnly) {
      elementPick();
    }
  } else if (mods & Qt::AltModifier) {
    if (left) {
      pickMode = 3;
      performPicking(x, y, id, 3);
      picked = setEdgesPickedItem(x, y, id);
      toggle();
      if (picked) emit pickingDone(picked);
    } else if (middleOnly) {
      elementPick();
    }
  } else if (mods & Qt::MetaModifier) {
    showContextMenu();
  } else if (mods & Qt::ControlModifier) {
    entityMode();
    performPicking(x, y, id, 1);
    picked = setMultiPickedItem(x, y, id);
    // Where picks mark whole objects (a CAD model's patches), a multi pick marks its object
    // like the other picks: without it the pick would leave nothing on screen.
    toggle();
    if (picked) emit pickingDone(picked);
  }
}

void ZubSceneWindow::propagatemousePressEvent(QMouseEvent* e) {
  if (!propPick) return;
  for (ZubSceneWindow* w : linkedWindows()) {
    w->processmousePressEvent(e);
    w->renderNow();
  }
}

void ZubSceneWindow::processmouseMoveEvent(QMouseEvent* e) {
  const QPointF p = e->localPos();
  const int buttons = (int)e->buttons();
  bool viewChanged = false, planeChanged = false;
  QVector3D shift(0.f, 0.f, 0.f);
  if (useCutPlane && trackBall.mode == 2)
    trackBall.planMove(p, buttons, fov, navDim, boxSize, &shift, &planeChanged);
  else
    trackBall.mouseMove(p, buttons, fov, navDim, &viewChanged);
  if (trackBall.isTracking()) renderNow();

  if (viewChanged && propViews) {
    // Each window copies its neighbour on the side the walk comes from, so the whole chain
    // ends with this window's view.
    QList<ZubSceneWindow*> seen;
    for (ZubSceneWindow* w = nextWindow; w && w != this && !seen.contains(w);
         w = w->nextWindow) {
      seen.append(w);
      const ZubSceneWindow* from = w->prevWindow ? w->prevWindow : this;
      w->trackBall.setRotation(from->trackBall.getRotation());
      w->trackBall.setTranslation(from->trackBall.getTranslation());
      w->renderNow();
    }
    for (ZubSceneWindow* w = prevWindow; w && w != this && !seen.contains(w);
         w = w->prevWindow) {
      seen.append(w);
      const ZubSceneWindow* from = w->nextWindow ? w->nextWindow : this;
      w->trackBall.setRotation(from->trackBall.getRotation());
      w->trackBall.setTranslation(from->trackBall.getTranslation());
      w->renderNow();
    }
  }

  if (planeChanged && propClip) {
    // The equation as this window's render of the step left it (rotation and centre folded
    // in); each linked window moves its plane by the same fraction of its own scene size.
    double abcd[4];
    getClipPlane(abcd);
    for (ZubSceneWindow* w : linkedWindows()) {
      const QVector3D d = (float)w->boxSize * shift;
      w->trackBall.setPlanTranslation(w->trackBall.getPlanTranslation() + d);
      w->trackBall.setPlanCenter(w->trackBall.getPlanCenter() + d);
      w->setClipPlane(abcd[0], abcd[1], abcd[2], abcd[3]);
      w->renderNow();
    }
  }
}

void ZubSceneWindow::processmouseReleaseEvent(QMouseEvent*) {
  trackBall.mouseRelease(useCutPlane);
  renderNow();
}

void ZubSceneWindow::propagatemouseReleaseEvent(QMouseEvent* e) {
  // A forwarded press started a drag in the linked window; only a release ends it, and the
  // release always comes here (the window that had the press keeps the pointer). Windows
  // without a drag are left alone, whatever propPick says now.
  for (ZubSceneWindow* w : linkedWindows()) {
    if (!w->trackBall.isTracking()) continue;
    w->processmouseReleaseEvent(e);
  }
}

void ZubSceneWindow::processDoubleClickEvent(QMouseEvent* e) {
  const int x = e->x(), y = e->y();
  updateContext();
  pickMode = 1;
  int id = 0;
  performPicking(x, y, id, 1);
  ZubDrawObject* picked = setPickedItem(x, y, id);
  if (picked && pickToggleHighLight) {
    picked->setHighLight(!picked->getHighLight());
    renderNow();
  }
  if (picked) emit pickingDone(picked);
}

void ZubSceneWindow::propagateDoubleClickEvent(QMouseEvent* e) {
  if (!propPick) return;
  for (ZubSceneWindow* w : linkedWindows()) {
    w->processDoubleClickEvent(e);
    w->renderNow();
  }
}

void ZubSceneWindow::wheelEvent(QWheelEvent* e) {
  // An X11 wheel reports only the angle delta; touch pads report pixels. Either gives the
  // direction, with the same factor per event.
  QPoint delta = e->pixelDelta();
  if (delta.isNull()) delta = e->angleDelta();
  const double before = fov;
  if (scrolling && !delta.isNull()) {
    if (delta.y() > 0)
      fov = std::max(0.9 * fov, 1e-9);
    else
      fov = std::min(1.1 * fov, 179.0);
  }
  e->accept();
  if (fov != before) renderNow();
}
