/*
 * Maps a kind code to a newly allocated draw object; null means an unlisted code, with a warning,
 * or a failed allocation, without.
 */
#include <cstdio>
#include <new>

#include "render/zubdrawclasses.h"

ZubDrawObject* CreateZubDrawObjectPtrFromTyp(int kind, int ref) {
  switch (kind) {
#define ZUB_FACTORY_CASE(name, base, code) \
  case code:                               \
    return new (std::nothrow) name(ref);
    ZUB_FACTORY_DRAW_CLASSES(ZUB_FACTORY_CASE)
#undef ZUB_FACTORY_CASE
    default:
      break;
  }
  std::printf("Warning no ZubDrawObject created !\n");
  return nullptr;
}
