#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"
