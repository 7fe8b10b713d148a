// Private to the mesh library: the huge-page advice for large arrays written at random places.
#ifndef ZUB_MESHLIB_HUGE_PAGES_H
#define ZUB_MESHLIB_HUGE_PAGES_H

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

// Asks for huge pages over the whole pages of an array of 2 MB or more before its first writes:
// a fault per 4 kB page otherwise costs more than the writes themselves. Advice only; a refusal
// changes nothing.
inline void zubHugePages(const void *p, size_t bytes) {
  if (!p || bytes < ((size_t)1 << 21)) return;
  const uintptr_t a = ((uintptr_t)p + 4095) & ~(uintptr_t)4095, b = ((uintptr_t)p + bytes) & ~(uintptr_t)4095;
  if (b > a) madvise((void *)a, b - a, MADV_HUGEPAGE);
}

#endif  // ZUB_MESHLIB_HUGE_PAGES_H
