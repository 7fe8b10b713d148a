// The object's polygon structure, as far as the object model needs it (counts and release).
#include "meshlib/kinds.h"

bool zub_PolygonCounts(const zub_object *obj, int *nbrBnd, int *nbrInn, int *nbrVol) {
  *nbrBnd = *nbrInn = *nbrVol = 0;
  return obj && obj->polStr;
}

void zub_ReleasePolygons(zub_object *obj) { (void)obj; }
