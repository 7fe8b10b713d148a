// ZubRenderOption: the display options of a scene window, a plain record copied into the
// buffer objects' colour builds. Only the fields the render layer reads are here so far; the
// scene window adds the rest of its display options.
#pragma once

#include "render/zubtables.h"

struct ZubRenderOption {
  // Rendering modes of faces and edges: 0 off, 1 back, 2 ref, 3 grey.
  int faceRendering = 3;
  int edgeRendering = 3;
  float opacity = 0.3f;  // in [0, 1]
  bool blackBackground = false;
  double surfaceColor[3] = {0.85, 0.85, 0.85};
  ZubRefColorOptions refColor = {0, nullptr};
  // Polygon normals: the normals the polygon objects store (true) or those of their corners.
  bool polygonNormal = true;
};
