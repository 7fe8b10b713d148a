// ZubDrawPalette: five levels [min, q1, mid, q3, max] of a field, its colormap, the number
// of isolines per interval and optional user iso values. A draw object of kind 33: the
// scene draws it as the colour bar.
#pragma once

#include "render/zubtables.h"
#include "render/zubdrawobject.h"

class ZubDrawPalette : public ZubDrawObject {
 public:
  // Capacity of the user iso values: the size of the shaders' uniform array.
  static constexpr int kMaxUsrIso = 100;

  ZubDrawPalette();
  ZubDrawPalette(colormap cm, int nbrIso);
  ZubDrawPalette(const float* levels, colormap cm, int nbrIso, bool force);
  ZubDrawPalette(colormap cm, int n, float* iso);
  ZubDrawPalette(const float* levels, int n, float* iso, colormap cm, bool force);

  // Copies a non-decreasing five-level array; a null or decreasing array ends the program.
  void setPaletteFromArray(const float* a);
  void forcePaletteFromArray(const float* a);
  void resetPalette();
  void updatePalSrf();
  // Stores at most kMaxUsrIso values; more are cut (with a warning) so the shaders' array
  // is never overrun.
  void setUsrIso(int n, const float* iso);

  bool getIsSet() const { return isSet; }
  bool getIsForced() const { return isForced; }
  // A forced palette keeps its levels when a new field is attached (resetPalette skips it).
  void setIsForced(bool b) { isForced = b; }
  const float* getPal() const { return pal; }
  float* getPal() { return pal; }
  const float* getPalSrf() const { return palSrf; }
  colormap getColormap() const { return cmap; }
  void setColormap(colormap c) { cmap = c; }
  int getNbrIso() const { return nbrIso; }
  void setNbrIso(int n) { nbrIso = n; }
  int getNbrUsrIso() const { return nbrUsrIso; }
  float* getUsrIso() { return usrIso; }

 private:
  void copyLevels(const float* a);

  bool isSet = false;
  bool isForced = false;
  float pal[5] = {0, 0, 0, 0, 0};
  float palSrf[5];
  colormap cmap = coolwarm;
  int nbrIso = 9;
  int nbrUsrIso = 0;
  float usrIso[kMaxUsrIso] = {0};
};
