// Stand-in of the CAD kernel's revision query. The program links no CAD kernel yet: the
// revision it reports says so. The CAD code replaces this header's body when it links one.
#pragma once

inline void EG_revision(int* major, int* minor, const char** occRevision) {
  *major = 0;
  *minor = 0;
  *occRevision = "no CAD kernel linked";
}
