// The scene window's library: view state of a scene (trackball, camera, light, material) and
// the scene window itself.
#pragma once

#include "scene/camera.h"
#include "scene/trackball.h"
#include "scene/zubscenewindow.h"
