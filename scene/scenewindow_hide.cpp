// Hiding and restoring picked surfaces (keys s and S): s hides the draw object picked last,
// together with the objects of other face kinds that hold a face of the same volume element
// (the cut face and the boundary face of one element go together); S shows again what the
// last s hid. Faces are tied to their element through the surface-to-volume records of their
// draw objects.
#include <cstdio>

#include "scene/keycommands.h"

namespace {

// The volume element (kind, number) that entity i of o belongs to; (-1, -1) without a record.
struct VolumeLink {
  int kind = -1, number = -1;
  bool valid() const { return kind != -1 && number != -1; }
  bool operator==(const VolumeLink& o) const { return kind == o.kind && number == o.number; }
};

VolumeLink linkOf(ZubDrawObject* o, int i) {
  VolumeLink l;
  int face = -1;
  o->getVolumeTypAndId(i, &l.kind, &l.number, &face);
  return l;
}

void reportUnlinkedFace() {
  std::printf("error with a surface element deduced from volume\n");
  std::fflush(stdout);
}

}  // namespace

ZubKeyOutcome ZubSceneKeyCommands::hidePickedSurface(ZubSceneWindow& w) {
  if (w.pickedStack.isEmpty()) return ZubKeyOutcome::None;
  ZubDrawObject* p = w.pickedStack.top();
  VolumeLink link;
  const bool face = p && ZubDrawTypIsVolumeFace(p->getTyp());
  if (face) {
    link = linkOf(p, p->idPicked());
    // Checked before anything is hidden: a face that cannot be traced to its element stays
    // visible and picked, instead of vanishing with nothing able to bring it back.
    if (!link.valid()) {
      reportUnlinkedFace();
      return ZubKeyOutcome::Error;
    }
  }
  w.pickedStack.pop();
  if (!p) return ZubKeyOutcome::None;
  p->setVisible(false);
  p->unPicked();
  w.hiddenObjects.push(p);
  if (face) {
    for (const auto& entry : w.pickArray) {
      ZubDrawObject* o = entry.second;
      if (!o || o->getTyp() == p->getTyp() || !ZubDrawTypIsVolumeFace(o->getTyp())) continue;
      // An object drawn twice in one frame is hidden once.
      if (!o->getVisibility()) continue;
      for (int j = 0; j < o->getNbrEnt(); j++) {
        if (!(linkOf(o, j) == link)) continue;
        o->setidPicked(j);
        o->setVisible(false);
        o->unPicked();
        w.hiddenObjects.push(o);
        break;
      }
    }
  }
  w.needUpdateRefVao();
  w.resetRefPicked();
  w.resetVerticesOnSurf();
  return ZubKeyOutcome::Render;
}

ZubKeyOutcome ZubSceneKeyCommands::restoreHiddenSurface(ZubSceneWindow& w) {
  if (w.hiddenObjects.isEmpty()) return ZubKeyOutcome::None;
  ZubDrawObject* last = w.hiddenObjects.top();
  const bool face = last && ZubDrawTypIsVolumeFace(last->getTyp());
  const VolumeLink link = face ? linkOf(last, last->idPicked()) : VolumeLink();
  if (face && link.valid()) {
    // Everything the s of that element hid, wherever it lies in the stack.
    QStack<ZubDrawObject*> kept;
    for (ZubDrawObject* o : w.hiddenObjects) {
      const bool same = o && ZubDrawTypIsVolumeFace(o->getTyp()) && linkOf(o, o->idPicked()) == link;
      if (same)
        o->setVisible(true);
      else
        kept.push(o);
    }
    w.hiddenObjects = kept;
  } else {
    // A face without its element record (hidden by a state file, say) still comes back, alone,
    // so that one S always undoes something.
    if (face) reportUnlinkedFace();
    w.hiddenObjects.pop();
    if (last) last->setVisible(true);
  }
  w.needUpdateRefVao();
  w.resetRefPicked();
  w.resetVerticesOnSurf();
  return ZubKeyOutcome::Render;
}
