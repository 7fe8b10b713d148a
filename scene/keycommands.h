// Private header of the scene library: the key commands of a scene window, shared by the key
// table (scenewindow_keys.cpp) and the hiding of picked surfaces (scenewindow_hide.cpp).
#pragma once

#include "scene/zubscenewindow.h"

// What a command did in one window: nothing, something that asks for one render at the end,
// or an error that ends the key's run in that window without a render.
enum class ZubKeyOutcome { None, Render, Error };

// Which windows a command acts in: the one the key reached always; a linked window never
// (Own), always (All), or when its own switch of that name is on.
enum class ZubKeyClass { Own, All, Views, Clip, Keys, Pick };

struct ZubSceneKeyCommands {
  // One command: a Qt key code (0 for none) or the exact one-character text the key typed.
  struct Row {
    int key;
    const char* text;
    ZubKeyClass cls;
    ZubKeyOutcome (*run)(ZubSceneWindow& w, bool receiving);
  };
  // The commands: key codes first, then the texts in the order they are compared.
  static const Row* table(int* count);
  static bool allowed(const ZubSceneWindow& w, ZubKeyClass cls, bool receiving);
  // s: hides the object picked last with the face objects of other kinds that hold a face of
  // the same volume element. S: shows again what the last s hid.
  static ZubKeyOutcome hidePickedSurface(ZubSceneWindow& w);
  static ZubKeyOutcome restoreHiddenSurface(ZubSceneWindow& w);
  // j (minimal) and J (normalized): the jacobian display is switched on with the kind the key
  // names, and off by the key of the kind shown; a key of the other kind while one is shown
  // keeps the display on and asks for its kind.
  static ZubKeyOutcome jacobianKey(ZubSceneWindow& w, bool minimal);
};
