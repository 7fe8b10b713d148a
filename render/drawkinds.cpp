// The draw-kind table: display name and nodes per entity of every code 0..84. Codes
// without a row are named "Unknown " and have no node count.
#include <cstdio>

#include "render/render.h"

namespace {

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

const DrawKindRow* findKind(int kind) {
  for (const DrawKindRow& row : kDrawKinds)
    if (row.code == kind) return &row;
  return nullptr;
}

}  // namespace

const char* ZubDrawTyp2Str(int kind) {
  const DrawKindRow* row = findKind(kind);
  return row ? row->name : "Unknown ";
}

int ZubDrawTyp2Siz(int kind) {
  const DrawKindRow* row = findKind(kind);
  if (!row) return 0;
  if (row->nodes < 0)
    std::printf("Warning ZubDrawTyp2Siz case not defined for type %s \n", row->name);
  return row->nodes;
}

bool ZubDrawTypIsVolumeFace(int kind) {
  return (kind >= 40 && kind <= 47) || (kind >= 49 && kind <= 64) || (kind >= 69 && kind <= 76);
}
