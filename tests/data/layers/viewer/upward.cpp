// Below, then above (angle brackets, spaces after the hash).
#include "scene/zubscenewindow.h"
  #  include <gui/terminal.h>
