// The render layer of zubel4: the OpenGL window base, shader programs and their catalogue,
// draw kinds, colormaps and reference colours. Classes have their own headers, included here.
#pragma once

#include "render/zubtables.h"
#include "render/glslprogram.h"
#include "render/openglwindow.h"
#include "render/shadercatalogue.h"
#include "render/zubdrawclasses.h"
#include "render/zubbufferclasses.h"
