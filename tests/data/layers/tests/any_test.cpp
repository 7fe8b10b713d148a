// Not a layer: tests may include any folder.
#include "app/app.h"
