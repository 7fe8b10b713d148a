// Tables of the render layer: draw kinds, colormaps, reference colours, resource set-up.
#pragma once

// ---------------------------------------------------------------------------------------------
// Draw kinds. Every drawable set of entities carries one int code 0..84; any int is accepted.

// Display name of a draw kind, trailing blank included ("Triangle "); "Unknown " for codes
// without a name (negative ones and codes above 84 included). Static storage.
const char* ZubDrawTyp2Str(int kind);
// The draw kind of a name as ZubDrawTyp2Str gives it without its final blank (also "CustomEdge"
// .. "CustomEdgeP4", "Polygons", "Polyhedron"); -1 for any other name. Case-sensitive.
int ZubDrawStr2Typ(const char* name);
// Nodes per entity of a draw kind; 0 for kinds without a count. For the polygon kinds
// (81, 83, 84) prints a warning on standard output and returns -1.
int ZubDrawTyp2Siz(int kind);
// True for the kinds whose faces belong to volume elements and carry the element they came
// from: cut triangles and quadrilaterals (40-47), the same for user cut planes (49-56),
// surface faces taken from volume elements (57-64) and custom faces (69-76); false for any
// other int.
bool ZubDrawTypIsVolumeFace(int kind);

// Draw kinds by name. The numbers are the codes above; a code missing here (35, 39, 48, 67,
// 82) has no class.
enum ZubDrawKind : int {
  kDrawVertex = 0,
  kDrawCorner = 1,
  kDrawRidge = 2,
  kDrawEdge = 3,
  kDrawP2Edge = 4,
  kDrawP3Edge = 5,
  kDrawNormalAtVertex = 6,
  kDrawTriangle = 7,
  kDrawP2Triangle = 8,
  kDrawP3Triangle = 9,
  kDrawSceneCenter = 10,
  kDrawQuadrilateral = 11,
  kDrawQ2Quadrilateral = 12,
  kDrawQ3Quadrilateral = 13,
  kDrawTetrahedron = 14,
  kDrawP2Tetrahedron = 15,
  kDrawP3Tetrahedron = 16,
  kDrawP4Tetrahedron = 17,
  kDrawHexahedron = 18,
  kDrawQ2Hexahedron = 19,
  kDrawQ3Hexahedron = 20,
  kDrawQ4Hexahedron = 21,
  kDrawPrism = 22,
  kDrawP2Prism = 23,
  kDrawP3Prism = 24,
  kDrawP4Prism = 25,
  kDrawPyramid = 26,
  kDrawP2Pyramid = 27,
  kDrawP3Pyramid = 28,
  kDrawP4Pyramid = 29,
  kDrawCutPlane = 30,
  kDrawBoundingBox = 31,
  kDrawSolution = 32,
  kDrawPalette = 33,
  kDrawPatch = 34,
  kDrawP4Edge = 36,
  kDrawP4Triangle = 37,
  kDrawQ4Quadrilateral = 38,
  kDrawCutTriangle = 40,       // 40-43 degrees 1-4
  kDrawCutQuadrilateral = 44,  // 44-47
  kDrawUsrCutTriangle = 49,    // 49-52
  kDrawUsrCutQuadrilateral = 53,  // 53-56
  kDrawSrfTriangle = 57,       // 57-60
  kDrawSrfQuadrilateral = 61,  // 61-64
  kDrawVecTriangle = 65,
  kDrawVolTetrahedron = 66,
  kDrawCustomVertex = 68,
  kDrawCustomTriangle = 69,       // 69-72
  kDrawCustomQuadrilateral = 73,  // 73-76
  kDrawCustomEdge = 77,           // 77-80
  kDrawCustomPolygon = 81,
  kDrawPolygon = 83,
  kDrawPolyhedron = 84,
  kDrawKindCount = 85
};

// Entity type codes of the mesh object (EntTyp), with the face codes the viewer adds for the
// faces it derives from volume elements (three families of eight, each in the order P1
// triangle, Q1 quadrilateral, P2 triangle, Q2 quadrilateral, ..., Q4 quadrilateral).
namespace EntTyp {
enum : int {
  Any = 0,
  Vertex = 1,
  Corner = 2,
  Edge = 3,
  Ridge = 4,
  Triangle = 5,
  Quadrilateral = 7,
  Tetrahedron = 8,
  Pyramid = 9,
  Prism = 10,
  Hexahedron = 11,
  Patch = 6,  // CAD patches drawn as triangles; the mesh object keeps no array for them
  P2Edge = 12,
  P2Triangle = 13,
  Q2Quadrilateral = 14,
  P2Tetrahedron = 15,
  Q2Hexahedron = 16,
  P2Pyramid = 17,
  P2Prism = 18,
  P3Edge = 19,
  P3Triangle = 20,
  Q3Quadrilateral = 21,
  P3Tetrahedron = 22,
  Q3Hexahedron = 23,
  P3Pyramid = 24,
  P3Prism = 25,
  P4Edge = 26,
  P4Triangle = 27,
  Q4Quadrilateral = 28,
  P4Tetrahedron = 29,
  Q4Hexahedron = 30,
  P4Pyramid = 31,
  P4Prism = 32,
  CutFace = 76,     // 76-83 faces of the elements the cut plane crosses
  UsrCutFace = 84,  // 84-91 faces of the user planes, isosurfaces and the all-faces view
  SrfFace = 92,     // 92-99 faces of surfaces taken from volume elements
  Normal = 130,
  VecTriangle = 131,
  VolTetrahedron = 132,
  BoundaryPolygon = 133,
  Polyhedron = 134
};
}  // namespace EntTyp

// Field type codes (SolTyp): 100 fields at vertices, then one per element kind and degree
// (within a degree: edge, triangle, quadrilateral, tetrahedron, pyramid, prism, hexahedron).
namespace SolTyp {
enum : int {
  Vertex = 100,
  Corner = 101,
  Edge = 102,
  Triangle = 103,
  Quadrilateral = 104,
  Tetrahedron = 105,
  Pyramid = 106,
  Prism = 107,
  Hexahedron = 108,
  P2Edge = 109,
  P2Triangle = 110,
  Q2Quadrilateral = 111,
  P2Tetrahedron = 112,
  P2Pyramid = 113,
  P2Prism = 114,
  Q2Hexahedron = 115,
  P3Edge = 116,
  P3Tetrahedron = 119,
  P3Pyramid = 120,
  P3Prism = 121,
  Q3Hexahedron = 122,
  P4Edge = 123,
  P4Tetrahedron = 126,
  P4Pyramid = 127,
  P4Prism = 128,
  Q4Hexahedron = 129,
  BoundaryPolygon = 135,
  Polyhedron = 136
};
}  // namespace SolTyp

// The two numberings side by side. No function keeps state; unlisted inputs give -1, 0 or
// false with at most one line on standard output (the draw kind named by ZubDrawTyp2Str).
// Draw kind of an entity type code; -1, silently, for codes without one.
int ZubObjTyp2DrawTyp(int code);
// Entity type code of a draw kind; 0 and "Warning: ZubDraw2MshType undefined for DrawType
// <name> \n" for kinds without one.
int ZubDraw2MshType(int kind);
// Corner (degree-1) vertices of one element of a draw kind. The polygon kinds print "Warning
// ZubDrawTyp2SizP1 case not defined for type <name> \n" and give -1; kinds without elements
// and codes outside 0-84 print "Warning: unknown element size for element <name>" (no line
// end) and give 0.
int ZubDrawTyp2SizP1(int kind);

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
