// The CAD kernel's revision as the start-up line prints it: the kernel's major and minor
// version and the geometry library under it.
#pragma once

#include "cad/cad.h"

inline void EG_revision(int* major, int* minor, const char** occRevision) {
  zub_CadRevision(major, minor, occRevision);
}
