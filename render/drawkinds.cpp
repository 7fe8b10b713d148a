// The draw-kind table: display name and nodes per entity of every code 0..84. Codes
// without a row are named "Unknown " and have no node count.
#include <cstdio>
#include <cstring>

#include "render/render.h"

namespace {

// The codes have gaps (35, 39, 48, 66, 67 and 82 have no row), so a row's position is not its code
// and lookups must compare the code field.
struct DrawKindRow {
  int code;
  const char* name;
  int nodes;  // -1: entities with a variable number of nodes (warned about)
};

// Names are kept byte for byte as they appear in state files and reports, oddities included
// ("Polyghedron ", the plural "CustomQuadrilaterals ").
const DrawKindRow kDrawKinds[] = {
    {0, "Vertex ", 1},
    {1, "Corner ", 1},
    {2, "Ridge ", 2},
    {3, "Edge ", 2},
    {4, "EdgeP2 ", 3},
    {5, "EdgeP3 ", 4},
    {6, "NormalAtVertex ", 0},
    {7, "Triangle ", 3},
    {8, "TriangleP2 ", 6},
    {9, "TriangleP3 ", 10},
    {10, "SceneCenter ", 0},
    {11, "Quadrilateral ", 4},
    {12, "QuadrilateralQ2 ", 9},
    {13, "QuadrilateralQ3 ", 16},
    {14, "Tetrahedron ", 4},
    {15, "TetrahedronP2 ", 0},
    {16, "TetrahedronP3 ", 0},
    {17, "TetrahedronP4 ", 0},
    {18, "Hexahedron ", 8},
    {19, "HexahedronQ2 ", 0},
    {20, "HexahedronQ3 ", 0},
    {21, "HexahedronQ4 ", 0},
    {22, "Prism ", 6},
    {23, "PrismP2 ", 0},
    {24, "PrismP3 ", 0},
    {25, "PrismP4 ", 0},
    {26, "Pyramid ", 5},
    {27, "PyramidP2 ", 0},
    {28, "PyramidP3 ", 0},
    {29, "PyramidP4 ", 0},
    {30, "CutPlane ", 0},
    {31, "BoundingBox ", 0},
    {32, "Solution ", 0},
    {33, "Palette ", 4},
    {34, "Patch ", 3},
    {36, "EdgeP4 ", 5},
    {37, "TriangleP4 ", 15},
    {38, "QuadrilateralQ4 ", 25},
    {40, "CutTriangle ", 3},
    {41, "CutTriangleP2 ", 6},
    {42, "CutTriangleP3 ", 10},
    {43, "CutTriangleP4 ", 15},
    {44, "CutQuadrilateral ", 4},
    {45, "CutQuadrilateralQ2 ", 9},
    {46, "CutQuadrilateralQ3 ", 16},
    {47, "CutQuadrilateralQ4 ", 25},
    {49, "UsrCutTriangle ", 3},
    {50, "UsrCutTriangleP2 ", 6},
    {51, "UsrCutTriangleP3 ", 10},
    {52, "UsrCutTriangleP4 ", 15},
    {53, "UsrCutQuadrilateral ", 4},
    {54, "UsrCutQuadrilateralQ2 ", 9},
    {55, "UsrCutQuadrilateralQ3 ", 16},
    {56, "UsrCutQuadrilateralQ4 ", 25},
    {57, "SrfTriangle ", 3},
    {58, "SrfTriangleP2 ", 6},
    {59, "SrfTriangleP3 ", 10},
    {60, "SrfTriangleP4 ", 15},
    {61, "SrfQuadrilateral ", 4},
    {62, "SrfQuadrilateralQ2 ", 9},
    {63, "SrfQuadrilateralQ3 ", 16},
    {64, "SrfQuadrilateralQ4 ", 25},
    {65, "VecTriangle ", 3},
    {68, "CustomVertex ", 1},
    {69, "CustomTriangle ", 3},
    {70, "CustomTriangleP2 ", 6},
    {71, "CustomTriangleP3 ", 10},
    {72, "CustomTriangleP4 ", 15},
    {73, "CustomQuadrilaterals ", 4},
    {74, "CustomQuadrilateralsQ2 ", 9},
    {75, "CustomQuadrilateralsQ3 ", 16},
    {76, "CustomQuadrilateralsQ4 ", 25},
    {77, "CustomEdges ", 2},
    {78, "CustomEdgesP2 ", 3},
    {79, "CustomEdgesP3 ", 4},
    {80, "CustomEdgesP4 ", 5},
    {81, "CustomPolygon ", -1},
    {83, "Polygon ", -1},
    {84, "Polyghedron ", -1},
};

// The result points into static storage and must not be freed. Callers have to handle null for
// codes without a row.
const DrawKindRow* findKind(int kind) {
  for (const DrawKindRow& row : kDrawKinds)
    if (row.code == kind) return &row;
  return nullptr;
}

}  // namespace

// Never returns null, so the result can go straight into a %s, as the warnings below do. The name
// ends with a blank, which ZubDrawStr2Typ expects to be removed.
const char* ZubDrawTyp2Str(int kind) {
  const DrawKindRow* row = findKind(kind);
  return row ? row->name : "Unknown ";
}

// Exact, case-sensitive reverse lookup. The table is tried before the aliases; a null or unmatched
// name gives -1, which is not a draw kind.
int ZubDrawStr2Typ(const char* name) {
  if (!name) return -1;
  // Names read back from state files: the table's names without their blank, and a few
  // spellings older files carry.
  static const struct {
    const char* name;
    int code;
  } kAliases[] = {{"CustomEdge", 77}, {"CustomEdgeP2", 78}, {"CustomEdgeP3", 79},
                  {"CustomEdgeP4", 80}, {"Polygons", 83},   {"Polyhedron", 84}};
  const size_t n = std::strlen(name);
  // The table name must be exactly one character longer than the input and agree on its n
  // characters. "Edge" has n = 4 and matches "Edge " (length 5), giving 3, while "EdgeP2 " fails
  // on length.
  for (const DrawKindRow& row : kDrawKinds)
    if (std::strlen(row.name) == n + 1 && std::strncmp(row.name, name, n) == 0) return row.code;
  // The table spells these differently, so they cannot match above: "CustomEdge" fails against
  // "CustomEdges " on length and is resolved to 77 here.
  for (const auto& a : kAliases)
    if (std::strcmp(a.name, name) == 0) return a.code;
  return -1;
}

// Counts all nodes, not only corners: a degree 2 triangle gives 6 here and 3 from
// ZubDrawTyp2SizP1. A result of 0 means either no row or a row that stores 0, and -1 a variable
// number, so test the result before using it as a size or divisor.
int ZubDrawTyp2Siz(int kind) {
  const DrawKindRow* row = findKind(kind);
  if (!row) return 0;
  if (row->nodes < 0)
    std::printf("Warning ZubDrawTyp2Siz case not defined for type %s \n", row->name);
  return row->nodes;
}

// The ranges follow the literal codes of the name table: Cut, then UsrCut and Srf, then the Custom
// triangles and quadrilaterals. VecTriangle (65), CustomVertex (68) and the CustomEdges rows from
// 77 fall outside. Renumbering the table means changing these bounds too.
bool ZubDrawTypIsVolumeFace(int kind) {
  return (kind >= 40 && kind <= 47) || (kind >= 49 && kind <= 64) || (kind >= 69 && kind <= 76);
}

// ---------------------------------------------------------------------------------------------
// Entity type codes and draw kinds.

namespace {

struct ObjRow {
  int code;
  int kind;
};
const ObjRow kObjToDraw[] = {
    {EntTyp::Vertex, kDrawVertex},
    {EntTyp::Corner, kDrawCorner},
    {EntTyp::Edge, kDrawEdge},
    {EntTyp::Ridge, kDrawRidge},
    {EntTyp::Triangle, kDrawTriangle},
    {EntTyp::Quadrilateral, kDrawQuadrilateral},
    {EntTyp::Tetrahedron, kDrawTetrahedron},
    {EntTyp::Pyramid, kDrawPyramid},
    {EntTyp::Prism, kDrawPrism},
    {EntTyp::Hexahedron, kDrawHexahedron},
    {EntTyp::P2Edge, kDrawP2Edge},
    {EntTyp::P2Triangle, kDrawP2Triangle},
    {EntTyp::Q2Quadrilateral, kDrawQ2Quadrilateral},
    {EntTyp::P2Tetrahedron, kDrawP2Tetrahedron},
    {EntTyp::Q2Hexahedron, kDrawQ2Hexahedron},
    {EntTyp::P2Pyramid, kDrawP2Pyramid},
    {EntTyp::P2Prism, kDrawP2Prism},
    {EntTyp::P3Edge, kDrawP3Edge},
    {EntTyp::P3Triangle, kDrawP3Triangle},
    {EntTyp::Q3Quadrilateral, kDrawQ3Quadrilateral},
    {EntTyp::P3Tetrahedron, kDrawP3Tetrahedron},
    {EntTyp::Q3Hexahedron, kDrawQ3Hexahedron},
    {EntTyp::P3Pyramid, kDrawP3Pyramid},
    {EntTyp::P3Prism, kDrawP3Prism},
    {EntTyp::P4Edge, kDrawP4Edge},
    {EntTyp::P4Triangle, kDrawP4Triangle},
    {EntTyp::Q4Quadrilateral, kDrawQ4Quadrilateral},
    {EntTyp::P4Tetrahedron, kDrawP4Tetrahedron},
    {EntTyp::Q4Hexahedron, kDrawQ4Hexahedron},
    {EntTyp::P4Pyramid, kDrawP4Pyramid},
    {EntTyp::P4Prism, kDrawP4Prism},
    {EntTyp::Normal, kDrawNormalAtVertex},
    {EntTyp::VecTriangle, kDrawVecTriangle},
    {EntTyp::VolTetrahedron, kDrawVolTetrahedron},
};

// Within each family of eight face codes: triangle, quadrilateral, alternately, degree 1 to 4.
int faceFamilyKind(int position, int firstTriangle, int firstQuadrilateral) {
  // Each pair of positions raises the degree by one. Position 5 is odd and gives
  // firstQuadrilateral + 2, the degree 3 quadrilateral; position 6 gives firstTriangle + 3, the
  // degree 4 triangle. This relies on the four degrees of a shape having consecutive kinds.
  return (position % 2 == 0 ? firstTriangle : firstQuadrilateral) + position / 2;
}

// Per draw kind: its entity type code (0: none) and its corner count (kNoSize: kinds without
// elements, kPolygonSize: kinds whose elements have a variable number of corners).
constexpr int kNoSize = -2;
// Both markers are negative so they cannot collide with a real corner count. ZubDrawTyp2SizP1
// turns this one into -1 and kNoSize into 0, each with a warning.
constexpr int kPolygonSize = -1;
struct DrawRow {
  int code;
  int sizP1;
};

DrawRow drawRow(int kind) {
  // Both bounds are inclusive. A range may span at most four kinds, the size of codes; entries not
  // listed are zero. One sizP1 serves the whole range because the corner count does not change
  // with the degree.
  struct Range {
    int first, last;
    int codes[4];  // entity type code of each kind of the range, in order
    int sizP1;
  };
  // Degree 4 edges, triangles and quadrilaterals need ranges of their own because their kinds do
  // not follow degree 3: in the name table EdgeP3 is 5 and EdgeP4 is 36. A range across such a gap
  // would swallow unrelated kinds and read past codes.
  static const Range kRanges[] = {
      {kDrawVertex, kDrawVertex, {EntTyp::Vertex}, 1},
      {kDrawCorner, kDrawCorner, {EntTyp::Corner}, 1},
      {kDrawRidge, kDrawRidge, {EntTyp::Ridge}, 2},
      {kDrawEdge, kDrawP3Edge, {EntTyp::Edge, EntTyp::P2Edge, EntTyp::P3Edge}, 2},
      {kDrawP4Edge, kDrawP4Edge, {EntTyp::P4Edge}, 2},
      {kDrawNormalAtVertex, kDrawNormalAtVertex, {EntTyp::Normal}, kNoSize},
      {kDrawTriangle, kDrawP3Triangle, {EntTyp::Triangle, EntTyp::P2Triangle, EntTyp::P3Triangle}, 3},
      {kDrawP4Triangle, kDrawP4Triangle, {EntTyp::P4Triangle}, 3},
      {kDrawSceneCenter, kDrawSceneCenter, {EntTyp::Vertex}, kNoSize},
      {kDrawQuadrilateral, kDrawQ3Quadrilateral,
       {EntTyp::Quadrilateral, EntTyp::Q2Quadrilateral, EntTyp::Q3Quadrilateral}, 4},
      {kDrawQ4Quadrilateral, kDrawQ4Quadrilateral, {EntTyp::Q4Quadrilateral}, 4},
      {kDrawTetrahedron, kDrawP4Tetrahedron,
       {EntTyp::Tetrahedron, EntTyp::P2Tetrahedron, EntTyp::P3Tetrahedron, EntTyp::P4Tetrahedron}, 4},
      {kDrawHexahedron, kDrawQ4Hexahedron,
       {EntTyp::Hexahedron, EntTyp::Q2Hexahedron, EntTyp::Q3Hexahedron, EntTyp::Q4Hexahedron}, 8},
      {kDrawPrism, kDrawP4Prism, {EntTyp::Prism, EntTyp::P2Prism, EntTyp::P3Prism, EntTyp::P4Prism}, 6},
      {kDrawPyramid, kDrawP4Pyramid,
       {EntTyp::Pyramid, EntTyp::P2Pyramid, EntTyp::P3Pyramid, EntTyp::P4Pyramid}, 5},
      {kDrawPalette, kDrawPalette, {0}, 4},
      {kDrawPatch, kDrawPatch, {EntTyp::Patch}, 3},
      {kDrawCutTriangle, kDrawCutTriangle + 3,
       {EntTyp::CutFace, EntTyp::CutFace + 2, EntTyp::CutFace + 4, EntTyp::CutFace + 6}, 3},
      {kDrawCutQuadrilateral, kDrawCutQuadrilateral + 3,
       {EntTyp::CutFace + 1, EntTyp::CutFace + 3, EntTyp::CutFace + 5, EntTyp::CutFace + 7}, 4},
      {kDrawUsrCutTriangle, kDrawUsrCutTriangle + 3, {0, 0, 0, 0}, 3},
      {kDrawUsrCutQuadrilateral, kDrawUsrCutQuadrilateral + 3, {0, 0, 0, 0}, 4},
      {kDrawSrfTriangle, kDrawSrfTriangle + 3,
       {EntTyp::SrfFace, EntTyp::SrfFace + 2, EntTyp::SrfFace + 4, EntTyp::SrfFace + 6}, 3},
      {kDrawSrfQuadrilateral, kDrawSrfQuadrilateral + 3,
       {EntTyp::SrfFace + 1, EntTyp::SrfFace + 3, EntTyp::SrfFace + 5, EntTyp::SrfFace + 7}, 4},
      {kDrawVecTriangle, kDrawVecTriangle, {EntTyp::VecTriangle}, 3},
      {kDrawVolTetrahedron, kDrawVolTetrahedron, {EntTyp::VolTetrahedron}, kNoSize},
      {kDrawCustomVertex, kDrawCustomVertex, {0}, 1},
      {kDrawCustomTriangle, kDrawCustomTriangle + 3, {0, 0, 0, 0}, 3},
      {kDrawCustomQuadrilateral, kDrawCustomQuadrilateral + 3, {0, 0, 0, 0}, 4},
      {kDrawCustomEdge, kDrawCustomEdge + 3, {EntTyp::Edge, EntTyp::P2Edge, EntTyp::P3Edge, EntTyp::P4Edge}, 2},
      {kDrawCustomPolygon, kDrawCustomPolygon, {0}, kPolygonSize},
      {kDrawPolygon, kDrawPolygon, {EntTyp::BoundaryPolygon}, kPolygonSize},
      {kDrawPolyhedron, kDrawPolyhedron, {EntTyp::Polyhedron}, kPolygonSize},
  };
  // The offset from first selects the code: the second kind of the tetrahedron range has index 1
  // and yields EntTyp::P2Tetrahedron with 4 corners. The first hit wins, so ranges must not
  // overlap.
  for (const Range& r : kRanges)
    if (kind >= r.first && kind <= r.last) return {r.codes[kind - r.first], r.sizP1};
  return {0, kNoSize};  // CutPlane, BoundingBox, Solution, the kinds without a class, others
}

}  // namespace

// Exact pairs are tried first, then the three face families; an unknown code gives -1 without a
// warning. This is not a strict inverse of ZubDraw2MshType: the scene centre kind gives
// EntTyp::Vertex, but that code maps back to kDrawVertex.
int ZubObjTyp2DrawTyp(int code) {
  for (const ObjRow& row : kObjToDraw)
    if (row.code == code) return row.kind;
  // Example: EntTyp::CutFace + 3 has the odd position 3 and gives kDrawCutQuadrilateral + 1, the
  // degree 2 cut quadrilateral.
  if (code >= EntTyp::CutFace && code < EntTyp::CutFace + 8)
    return faceFamilyKind(code - EntTyp::CutFace, kDrawCutTriangle, kDrawCutQuadrilateral);
  if (code >= EntTyp::UsrCutFace && code < EntTyp::UsrCutFace + 8)
    return faceFamilyKind(code - EntTyp::UsrCutFace, kDrawUsrCutTriangle, kDrawUsrCutQuadrilateral);
  if (code >= EntTyp::SrfFace && code < EntTyp::SrfFace + 8)
    return faceFamilyKind(code - EntTyp::SrfFace, kDrawSrfTriangle, kDrawSrfQuadrilateral);
  return -1;
}

int ZubDraw2MshType(int kind) {
  const int code = drawRow(kind).code;
  // Zero covers kinds absent from the ranges as well as kinds listed with code 0, such as the
  // palette and the custom faces. The caller still receives it and must treat it as no type.
  if (code == 0)
    std::printf("Warning: ZubDraw2MshType undefined for DrawType %s \n", ZubDrawTyp2Str(kind));
  return code;
}

// Callers that multiply by the result must first handle 0 (no elements) and -1 (variable number of
// corners).
int ZubDrawTyp2SizP1(int kind) {
  const int siz = drawRow(kind).sizP1;
  if (siz == kPolygonSize) {
    std::printf("Warning ZubDrawTyp2SizP1 case not defined for type %s \n", ZubDrawTyp2Str(kind));
    return -1;
  }
  if (siz == kNoSize) {
    std::printf("Warning: unknown element size for element %s", ZubDrawTyp2Str(kind));
    return 0;
  }
  return siz;
}
