// The scene window's library: view state of a scene (trackball, camera, light, material).
#pragma once

#include "scene/camera.h"
#include "scene/trackball.h"
