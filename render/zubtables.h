// Tables of the render layer: draw kinds, colormaps, reference colours, resource set-up.
#pragma once

// ---------------------------------------------------------------------------------------------
// Draw kinds. Every drawable set of entities carries one int code 0..84; any int is accepted.

// Display name of a draw kind, trailing blank included ("Triangle "); "Unknown " for codes
// without a name (negative ones and codes above 84 included). Static storage.
const char* ZubDrawTyp2Str(int kind);
// Nodes per entity of a draw kind; 0 for kinds without a count. For the polygon kinds
// (81, 83, 84) prints a warning on standard output and returns -1.
int ZubDrawTyp2Siz(int kind);
// Entity type code (EntTyp) of the entities of a draw kind: a triangle kind gives 5, its P2
// twin 13, the cut and surface kinds the codes of the faces they came from. Kinds without one
// (negative codes included) print a warning on standard output and give 0.
int ZubDraw2MshType(int kind);
// True for the kinds whose faces belong to volume elements and carry the element they came
// from: cut triangles and quadrilaterals (40-47), the same for user cut planes (49-56),
// surface faces taken from volume elements (57-64) and custom faces (69-76); false for any
// other int.
bool ZubDrawTypIsVolumeFace(int kind);

// ---------------------------------------------------------------------------------------------
// Colormaps: fifteen constant tables of RGB triples, entry 0 at the low end of the range.
enum colormap {
  rainbow = 0,
  grayscale,
  coolwarm,
  magma,
  inferno,
  plasma,
  viridis,
  jet,
  cubehelixblue,
  cubehelixbluerev,
  rainbowdesaturated,
  cfmap_tecplot,
  nato1,
  nato2,
  murelwhite
};
constexpr int kZubColormapCount = 15;
extern const int colormapSizes[kZubColormapCount];
// colormapTables[c] holds colormapSizes[c] entries of three floats (red, green, blue).
extern const float* const colormapTables[kZubColormapCount];

// ---------------------------------------------------------------------------------------------
// Reference colours.
struct ZubRefColorOptions {
  int nbrCol;      // number of user colours; 0 or less selects the built-in table of 39
  const int* rgb;  // nbrCol triples of red, green, blue in 0..255 (borrowed)
};

// Colour of reference `ref` into rgb[0..2] (0..1). Built-in colours are blended toward white
// by `factor` (1 keeps the colour, 0 gives white); user colours are used as they are.
void zubcolor_diffuseMaterial(int ref, float* rgb, float factor, ZubRefColorOptions opt);

// ---------------------------------------------------------------------------------------------
// The embedded GLSL sources live in the resource tree under ":/glsl/", the two text faces at
// ":/fonts/montserrat-regular.ttf" and ":/fonts/montserrat-semibold.ttf". A static library's
// resources must be registered once by the program before the first compile or font load.
void zubInitRenderResources();
