// The object's polygon structure, as far as the object model needs it (counts and release).
#include "kmf/kmf.h"
#include "meshlib/kinds.h"

bool zub_PolygonCounts(const zub_object *obj, int *nbrBnd, int *nbrInn, int *nbrVol) {
  *nbrBnd = *nbrInn = *nbrVol = 0;
  if (!obj || !obj->polStr) return false;
  *nbrBnd = obj->polStr->NmbBndHdr;
  *nbrInn = obj->polStr->NmbInnHdr;
  *nbrVol = obj->polStr->NmbVolHdr;
  return true;
}

void zub_ReleasePolygons(zub_object *obj) {
  KmfFreePolyghedralStructure(obj->polStr);
  obj->polStr = nullptr;
}
