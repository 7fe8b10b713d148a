/*
 * Holds the five levels of a colour range and the user iso values, checking both as they come in.
 * Constructors delegate to the default one, so palSrf starts as an empty range whichever is used,
 * and given levels then pass through copyLevels. After that palSrf follows pal only when
 * updatePalSrf is called, and resetPalette empties it again unless the palette is forced.
 */
#include "render/zubdrawpalette.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {
const int kPaletteKind = 33;

// The ends are inverted, so any finite value merged in by min and max replaces both.
void emptyRange(float* p) {
  p[0] = std::numeric_limits<float>::infinity();
  p[1] = p[2] = p[3] = 0.f;
  p[4] = -std::numeric_limits<float>::infinity();
}
}  // namespace

ZubDrawPalette::ZubDrawPalette() : ZubDrawObject(kPaletteKind, 0) { emptyRange(palSrf); }

ZubDrawPalette::ZubDrawPalette(colormap cm, int n) : ZubDrawPalette() {
  cmap = cm;
  nbrIso = n;
}

ZubDrawPalette::ZubDrawPalette(const float* levels, colormap cm, int n, bool force)
    : ZubDrawPalette(cm, n) {
  if (force)
    forcePaletteFromArray(levels);
  else
    setPaletteFromArray(levels);
}

ZubDrawPalette::ZubDrawPalette(colormap cm, int n, float* iso) : ZubDrawPalette() {
  cmap = cm;
  setUsrIso(n, iso);
}

ZubDrawPalette::ZubDrawPalette(const float* levels, int n, float* iso, colormap cm, bool force)
    : ZubDrawPalette() {
  cmap = cm;
  setUsrIso(n, iso);
  if (force)
    forcePaletteFromArray(levels);
  else
    setPaletteFromArray(levels);
}

void ZubDrawPalette::setUsrIso(int n, const float* iso) {
  if (n > kMaxUsrIso) {
    std::printf("  %%%% Warning: %d iso values given, only the first %d are kept\n", n,
                kMaxUsrIso);
    n = kMaxUsrIso;
  }
  // A null array with a positive count stores nothing, though a count above the limit has already
  // printed its warning.
  if (n < 0 || (n > 0 && !iso)) n = 0;
  nbrUsrIso = n;
  for (int i = 0; i < n; i++) usrIso[i] = iso[i];
}

void ZubDrawPalette::copyLevels(const float* a) {
  if (!a) {
    std::fprintf(stderr, " Please provide a palette\n");
    std::exit(1);
  }
  isSet = true;
  for (int i = 0; i < 5; i++) {
    pal[i] = a[i];
    // Equal neighbours pass: 0, 1, 1, 2, 3 is accepted, while 0, 2, 1, 3, 4 ends the program at i
    // = 1.
    if (i < 4 && a[i + 1] < a[i]) {
      std::fprintf(stderr, " Please provide a correct palette\n");
      std::exit(1);
    }
  }
}

// Leaves isForced as it was, so a palette forced earlier stays forced with the new levels.
void ZubDrawPalette::setPaletteFromArray(const float* a) { copyLevels(a); }

void ZubDrawPalette::forcePaletteFromArray(const float* a) {
  copyLevels(a);
  isForced = true;
}

void ZubDrawPalette::resetPalette() {
  if (isForced) return;
  isSet = false;
  for (float& p : pal) p = 0.f;
  emptyRange(palSrf);
}

void ZubDrawPalette::updatePalSrf() {
  for (int i = 0; i < 5; i++) palSrf[i] = pal[i];
}
