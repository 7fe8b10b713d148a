#include <QtGlobal>

#include "render/render.h"

// Q_INIT_RESOURCE must be used outside any namespace.
static void initGlslResources() { Q_INIT_RESOURCE(glsl); }

void zubInitRenderResources() { initGlslResources(); }
