#include <QtGlobal>

#include "render/render.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void initRenderResources() {
  Q_INIT_RESOURCE(glsl);
  Q_INIT_RESOURCE(fonts);
}

void zubInitRenderResources() { initRenderResources(); }
