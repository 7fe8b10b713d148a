// The key commands of a scene window: one table of (key code or typed text, class, action),
// walked once per key press. A command runs in the window the key reached, then in every
// linked window whose switches allow its class; with propKeys on, the linked windows then
// take a copy of the receiving window's display options. Keys are told apart by their Qt key
// code (Table of the special keys, first) or by the exact text they typed; the modifier state
// is never read, so Shift acts only through the upper-case text it produces.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "scene/keycommands.h"

namespace {

using Outcome = ZubKeyOutcome;
using Class = ZubKeyClass;

Outcome flip(bool& b) {
  b = !b;
  return Outcome::Render;
}

// True from a quit request until an event loop runs again: presses of q that were queued behind
// the first neither print the farewell again nor ask again.
bool quitPending = false;

}  // namespace

ZubKeyOutcome ZubSceneKeyCommands::jacobianKey(ZubSceneWindow& w, bool minimal) {
  // jacMode: 1 normalized, 2 minimal attached.
  const bool otherShown = w.ren.JacOn && w.jacMode == (minimal ? 1 : 2);
  if (!otherShown) w.ren.JacOn = !w.ren.JacOn;
  if (w.ren.JacOn) {
    if (minimal)
      emit w.computeMeshJacobianMinimal();
    else
      emit w.computeMeshJacobian();
  }
  return Outcome::Render;
}

bool ZubSceneKeyCommands::allowed(const ZubSceneWindow& w, ZubKeyClass cls, bool receiving) {
  if (receiving) return true;
  switch (cls) {
    case Class::Own: return false;
    case Class::All: return true;
    case Class::Views: return w.propViews != 0;
    case Class::Clip: return w.propClip != 0;
    case Class::Keys: return w.propKeys != 0;
    case Class::Pick: return w.propPick != 0;
  }
  return false;
}

const ZubSceneKeyCommands::Row* ZubSceneKeyCommands::table(int* count) {
  // Fields shown through the programs need them compiled with the solution option.
  static Outcome (*const prepareSolution)(ZubSceneWindow&) = [](ZubSceneWindow& w) {
    if (w.solExist && !w.sol) {
      w.resetShaderCompilation();
      w.sol = true;
    }
    return Outcome::None;
  };
  static Outcome (*const stepField)(ZubSceneWindow&, int) = [](ZubSceneWindow& w, int step) {
    prepareSolution(w);
    // The palette follows the next field instead of keeping its levels.
    if (w.scenePalette) w.scenePalette->setIsForced(false);
    w.updateSolution(step);
    return Outcome::Render;
  };
  static Outcome (*const moveView)(ZubSceneWindow&, QVector3D) = [](ZubSceneWindow& w,
                                                                     QVector3D dir) {
    const float s = (float)(w.fov * 0.001);
    w.trackBall.setTranslation(w.trackBall.getTranslation() + s * dir);
    return Outcome::Render;
  };
  // F2 gives the mouse to the cut plane; the next F2 takes it back and rebuilds the cut
  // elements (F4: the capping surfaces).
  static Outcome (*const modifyPlane)(ZubSceneWindow&, bool, bool) = [](ZubSceneWindow& w,
                                                                        bool receiving,
                                                                        bool withCapping) {
    if (!w.useCutPlane || w.navDim != 3) return Outcome::None;
    if (w.trackBall.mode == 2) {
      w.trackBall.mode = 1;
      w.setCapping(withCapping);
      if (withCapping)
        w.updateCappingPlaneEntities();
      else
        w.updateCutPlaneEntities();
      if (receiving) {
        if (!withCapping) w.renderNow();
        w.trackBall.setVelocity(0);
      }
    } else {
      w.trackBall.mode = 2;
    }
    return Outcome::Render;
  };
  static Outcome (*const setShrink)(ZubSceneWindow&, float) = [](ZubSceneWindow& w, float v) {
    w.ren.Shrink = v;
    // The factor reaches the geometry only through a rebuild of the draw objects.
    w.updateShrink();
    return Outcome::Render;
  };

  static Outcome (*const quit)(ZubSceneWindow&, bool) = [](ZubSceneWindow& w, bool) {
    if (quitPending) return Outcome::None;
    std::printf("\n  Thank you for using Zubel 4\n");
    std::fflush(stdout);
    w.closeWindow();
    // The program ends when control is back in the event loop; nothing exits here.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return Outcome::None;
    // Key events already queued may still be delivered before the loop returns; the flag
    // drops at the next pass of an event loop.
    quitPending = true;
    QTimer::singleShot(0, app, [] { quitPending = false; });
    QCoreApplication::quit();
    return Outcome::None;
  };

  static const Row rows[] = {
      // --- special keys, by key code ---------------------------------------------------------
      {Qt::Key_Space, nullptr, Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.screenshotPending = true;
         return Outcome::Render;
       }},
      {Qt::Key_Q, nullptr, Class::Own, quit},
      {Qt::Key_Escape, nullptr, Class::Own, quit},
      {Qt::Key_Return, nullptr, Class::All,
       [](ZubSceneWindow& w, bool) {
         if (w.multiPicking) {
           w.stopMultiPicking();
           w.getMultiPickingList();
           emit w.OpenGLWindow::multiPickingDone();
         }
         return Outcome::Render;
       }},
      {Qt::Key_Left, nullptr, Class::Views,
       [](ZubSceneWindow& w, bool) { return moveView(w, QVector3D(1, 0, 0)); }},
      {Qt::Key_Right, nullptr, Class::Views,
       [](ZubSceneWindow& w, bool) { return moveView(w, QVector3D(-1, 0, 0)); }},
      {Qt::Key_Up, nullptr, Class::Views,
       [](ZubSceneWindow& w, bool) { return moveView(w, QVector3D(0, -1, 0)); }},
      {Qt::Key_Down, nullptr, Class::Views,
       [](ZubSceneWindow& w, bool) { return moveView(w, QVector3D(0, 1, 0)); }},
      {Qt::Key_F1, nullptr, Class::Own,
       [](ZubSceneWindow& w, bool) {
         if (w.navDim != 3) return Outcome::None;
         w.useCutPlane = !w.useCutPlane;
         if (w.useCutPlane)
           w.trackBall.setVelocity(0);
         else if (w.trackBall.mode == 2)
           w.trackBall.setPlanVelocity(0);
         if (!w.cutReady) {
           w.updateCutPlaneEntities();
           w.cutReady = true;
         } else if (w.cutStale) {
           w.updateCutPlaneEntities();
           w.cutStale = false;
         }
         return Outcome::Render;
       }},
      {Qt::Key_F2, nullptr, Class::Clip,
       [](ZubSceneWindow& w, bool r) { return modifyPlane(w, r, false); }},
      {Qt::Key_F3, nullptr, Class::Clip,
       [](ZubSceneWindow& w, bool) {
         if (w.navDim != 3) return Outcome::None;
         if (w.useCutPlane) {
           const double d = -(w.bbox[0] + w.bbox[1]) / 2;
           w.trackBall.setCutPlane(QVector4D(1.f, 0.f, 0.f, (float)d));
           w.trackBall.setPlanTranslation(QVector3D(0.f, 0.f, 0.f));
           w.trackBall.setPlanRotation(QQuaternion(1.f, 0.f, 0.f, 0.f));
           w.trackBall.setPlanVelocity(0);
           w.trackBall.setVelocity(0);
           w.trackBall.setPlanCenter(QVector3D(0.f, 0.f, 0.f));
           w.updateCutPlaneEntities();
         }
         return Outcome::Render;
       }},
      {Qt::Key_F4, nullptr, Class::Clip,
       [](ZubSceneWindow& w, bool r) { return modifyPlane(w, r, true); }},
      {Qt::Key_F5, nullptr, Class::Own,
       [](ZubSceneWindow& w, bool) { return setShrink(w, w.ren.Shrink >= 1 ? 0.95f : 1.f); }},
      {Qt::Key_F6, nullptr, Class::Own,
       [](ZubSceneWindow& w, bool) {
         const float v = (float)((double)w.ren.Shrink - 0.05);
         return setShrink(w, v < 0.1 ? 0.1f : v);
       }},
      {Qt::Key_F7, nullptr, Class::Own,
       [](ZubSceneWindow& w, bool) {
         const float v = (float)((double)w.ren.Shrink + 0.05);
         return setShrink(w, v > 1 ? 1.f : v);
       }},
      {Qt::Key_F8, nullptr, Class::All,
       [](ZubSceneWindow& w, bool) {
         w.allSolPlayAllSignal();
         return Outcome::Render;
       }},
      {Qt::Key_F9, nullptr, Class::All,
       [](ZubSceneWindow& w, bool) {
         w.allSolsPrev();
         return Outcome::Render;
       }},
      {Qt::Key_F10, nullptr, Class::All,
       [](ZubSceneWindow& w, bool) {
         w.allSolsNext();
         return Outcome::Render;
       }},
      {Qt::Key_F12, nullptr, Class::All,
       [](ZubSceneWindow& w, bool) {
         w.displayAllFacesVolumeObjects();
         return Outcome::Render;
       }},

      // --- display keys that linked windows follow with propKeys on ----------------------------
      {0, "+", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         if (w.miniMeshOn) {
           w.oneMoreVisibleMiniMesh();
         } else {
           w.ren.WireSiz = (float)((double)w.ren.WireSiz + 0.025);
           w.ren.PointSize = (float)((double)w.ren.PointSize + 0.25);
         }
         return Outcome::Render;
       }},
      {0, "-", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         if (w.miniMeshOn) {
           w.oneLessVisibleMiniMesh();
         } else {
           // A size that is not a number becomes 0 (the comparison is false for it).
           const float s = (float)((double)w.ren.WireSiz - 0.025);
           const float p = (float)((double)w.ren.PointSize - 0.25);
           w.ren.WireSiz = s > 0 ? s : 0.f;
           w.ren.PointSize = p > 0 ? p : 0.f;
         }
         return Outcome::Render;
       }},
      {0, ">", Class::Keys, [](ZubSceneWindow& w, bool) { return stepField(w, 1); }},
      {0, "<", Class::Keys, [](ZubSceneWindow& w, bool) { return stepField(w, -1); }},
      {0, "a", Class::Keys, [](ZubSceneWindow& w, bool) { return flip(w.ren.AxisOn); }},
      {0, "A", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         w.animateOn = !w.animateOn;
         if (w.animateOn) {
           w.profiler.update();
           QObject::connect(&w.animTimer, &QTimer::timeout, &w, &ZubSceneWindow::animate,
                            Qt::UniqueConnection);
           // Interval 0: a spin step whenever the event loop has nothing else to do.
           w.animTimer.start(0);
         } else {
           QObject::disconnect(&w.animTimer, &QTimer::timeout, &w, &ZubSceneWindow::animate);
           // A 0 ms timer left running without a receiver keeps a core busy for nothing.
           w.animTimer.stop();
           w.profiler.setlastTime(-1);
         }
         return Outcome::Render;
       }},
      {0, "b", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         w.ren.BlackBackgroundOn = !w.ren.BlackBackgroundOn;
         w.needUpdateRefVao();
         return Outcome::Render;
       }},
      {0, "c", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         emit w.showSceneCenter();
         return Outcome::None;
       }},
      {0, "C", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         if (!w.useCutPlane || w.navDim != 3) return Outcome::None;
         if (w.trackBall.mode == 1) {
           w.capping = !w.capping;
           if (w.capping)
             w.updateCappingPlaneEntities();
           else
             w.updateCutPlaneEntities();
           w.trackBall.setVelocity(0);
         }
         return Outcome::Render;
       }},
      {0, "f", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         w.ren.setFaceRendering((w.ren.getFaceRendering() + 1) % 4);
         w.needUpdateRefVao();
         w.resetRefPicked();
         return Outcome::Render;
       }},
      {0, "F", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         w.ren.EdgeOn = true;
         w.ren.setEdgeRendering(std::max(1, (w.ren.getEdgeRendering() + 1) % 4));
         w.needUpdateRefVao();
         w.resetRefPicked();
         return Outcome::Render;
       }},
      {0, "i", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         w.initView();
         return Outcome::Render;
       }},
      {0, "j", Class::Keys, [](ZubSceneWindow& w, bool) { return ZubSceneKeyCommands::jacobianKey(w, true); }},
      {0, "J", Class::Keys, [](ZubSceneWindow& w, bool) { return ZubSceneKeyCommands::jacobianKey(w, false); }},
      {0, "g", Class::Keys, [](ZubSceneWindow& w, bool) { return flip(w.ren.CornerOn); }},
      {0, "G", Class::Keys, [](ZubSceneWindow&, bool) { return Outcome::None; }},
      {0, "k", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         w.navDim = w.navDim == 2 ? 3 : 2;
         return Outcome::Render;
       }},
      {0, "K", Class::Keys, [](ZubSceneWindow&, bool) { return Outcome::Render; }},
      {0, "n", Class::Keys,
       [](ZubSceneWindow& w, bool) {
         if (w.curSol == 1 && w.nbrEltSol >= 1)
           w.curSol = 2;
         else if (w.curSol == 2 && w.nbrVerSol >= 1)
           w.curSol = 1;
         else
           return Outcome::None;
         w.updateSolution(0);
         return Outcome::Render;
       }},

      // --- keys of the receiving window only -------------------------------------------------
      {0, "B", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.showBbox); }},
      {0, "D", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.disPnt); }},
      {0, "e", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.setRenTransOn(!w.ren.TransOn);
         return Outcome::Render;
       }},
      {0, "E", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.ren.EdgeOn = !w.ren.EdgeOn;
         w.setedgesvisible();
         return Outcome::Render;
       }},
      {0, "l", Class::Own,
       [](ZubSceneWindow& w, bool) {
         return w.ren.TessOn ? Outcome::None : flip(w.ren.LineOn);
       }},
      {0, "L", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.ren.TessOn); }},
      {0, "m", Class::Own,
       [](ZubSceneWindow& w, bool) {
         prepareSolution(w);
         w.ren.SolOn = (w.ren.SolOn + 1) % 3;
         w.updateBottom();
         return Outcome::Render;
       }},
      {0, "M", Class::Own,
       [](ZubSceneWindow& w, bool) {
         prepareSolution(w);
         if (!w.sol) return Outcome::None;
         w.ren.MetOn = !w.ren.MetOn;
         w.resetMetrixShaUpdate();
         return Outcome::Render;
       }},
      {0, "N", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.ren.CheckInOut); }},
      {0, "o", Class::Own,
       [](ZubSceneWindow& w, bool) {
         prepareSolution(w);
         w.ren.IsoOn = (w.ren.IsoOn + 1) % 3;
         w.updateBottom();
         return Outcome::Render;
       }},
      {0, "p", Class::Own,
       [](ZubSceneWindow& w, bool) {
         prepareSolution(w);
         if (!w.sol || (w.ren.IsoOn == 0 && w.ren.SolOn == 0)) return Outcome::None;
         return flip(w.ren.PalOn);
       }},
      {0, "P", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.numPnt); }},
      {0, "r", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.ren.ShaMod = (int8_t)((w.ren.ShaMod + 1) % 4);
         return Outcome::Render;
       }},
      {0, "t", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.ren.TessLevel = (int8_t)std::min(w.ren.TessLevel + 1, ZubSceneWindow::kTessLevelMax);
         return Outcome::Render;
       }},
      {0, "T", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.ren.TessLevel = (int8_t)std::max(w.ren.TessLevel - 1, ZubSceneWindow::kTessLevelMin);
         return Outcome::Render;
       }},
      {0, "u", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.ren.TextOn); }},
      {0, "U", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.ren.CutOn); }},
      {0, "v", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.ren.HideVolOn); }},
      {0, "V", Class::Own,
       [](ZubSceneWindow& w, bool) {
         if (w.pickedStack.isEmpty() || !w.pickedStack.top()) return Outcome::None;
         ZubDrawObject* p = w.pickedStack.top();
         // The viewer answers at once: it stores the centre in the object and renders.
         emit w.doCenterScene(p);
         if (w.propCent) {
           for (ZubSceneWindow* v : w.linkedWindows()) {
             v->centerScene(p->pickedCrd, nullptr);
             v->renderNow();
           }
         }
         return Outcome::None;
       }},
      {0, "Y", Class::Own, [](ZubSceneWindow& w, bool) { return flip(w.ren.LineSurfOn); }},
      {0, "w", Class::Own,
       [](ZubSceneWindow& w, bool) {
         char state[] = "zubel.state";
         w.writeState(state, true);
         return Outcome::None;
       }},

      // --- picked surfaces, in every window whose propPick is on --------------------------------
      {0, "s", Class::Pick, [](ZubSceneWindow& w, bool) { return hidePickedSurface(w); }},
      {0, "S", Class::Pick, [](ZubSceneWindow& w, bool) { return restoreHiddenSurface(w); }},

      // --- zoom of the receiving window --------------------------------------------------------
      {0, "z", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.fov = std::max(0.9 * w.fov, ZubSceneWindow::kFovMin);
         return Outcome::Render;
       }},
      {0, "Z", Class::Own,
       [](ZubSceneWindow& w, bool) {
         w.fov = std::min(1.1 * w.fov, ZubSceneWindow::kFovMax);
         return Outcome::Render;
       }},
  };
  *count = (int)(sizeof rows / sizeof rows[0]);
  return rows;
}

void ZubSceneWindow::keyPressEvent(QKeyEvent* e) {
  processkeyPressEvent(e, true);
  propagatekeyPressEvent(e);
}

void ZubSceneWindow::processkeyPressEvent(QKeyEvent* e, bool receiving) {
  updateContext();
  int count = 0;
  const ZubSceneKeyCommands::Row* rows = ZubSceneKeyCommands::table(&count);
  bool render = false;
  // Special keys by code, then typed texts; a key matches at most one row of either kind.
  for (int i = 0; i < count; i++) {
    const ZubSceneKeyCommands::Row& row = rows[i];
    if (!row.key || row.key != e->key()) continue;
    if (!ZubSceneKeyCommands::allowed(*this, row.cls, receiving)) continue;
    render = row.run(*this, receiving) == ZubKeyOutcome::Render;
    break;
  }
  const QString text = e->text();
  for (int i = 0; i < count && text.size() == 1; i++) {
    const ZubSceneKeyCommands::Row& row = rows[i];
    if (!row.text || text != QLatin1String(row.text)) continue;
    if (ZubSceneKeyCommands::allowed(*this, row.cls, receiving)) {
      const ZubKeyOutcome done = row.run(*this, receiving);
      if (done == ZubKeyOutcome::Error) return;
      render = render || done == ZubKeyOutcome::Render;
    }
    break;
  }
  if (render) renderNow();
}

void ZubSceneWindow::propagatekeyPressEvent(QKeyEvent* e) {
  const ZubRenderOption copy = ren;
  const QList<ZubSceneWindow*> others = linkedWindows();
  for (ZubSceneWindow* w : others) w->processkeyPressEvent(e, false);
  if (!propKeys) return;
  for (ZubSceneWindow* w : others) {
    w->setRen(copy);
    w->renderNow();
  }
}
