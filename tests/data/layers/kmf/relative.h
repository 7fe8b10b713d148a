// Reaches a folder above by a relative path.
#include <stdio.h>

#include "../meshlib/meshlib.h"
