// The draw-kind table: display name, nodes per entity and entity type of every code 0..84.
// Codes without a row are named "Unknown " and have neither node count nor entity type.
#include <cstdio>

#include "render/render.h"

namespace {

struct DrawKindRow {
  int code;
  const char* name;
  int nodes;  // -1: entities with a variable number of nodes (warned about)
  int entTyp;  // entity type code of the mesh object; 0 where the kind has none
};

// Names are kept byte for byte as they appear in state files and reports, oddities included
// ("Polyghedron ", the plural "CustomQuadrilaterals ").
const DrawKindRow kDrawKinds[] = {
    {0, "Vertex ", 1, 1},
    {1, "Corner ", 1, 2},
    {2, "Ridge ", 2, 4},
    {3, "Edge ", 2, 3},
    {4, "EdgeP2 ", 3, 12},
    {5, "EdgeP3 ", 4, 19},
    {6, "NormalAtVertex ", 0, 130},
    {7, "Triangle ", 3, 5},
    {8, "TriangleP2 ", 6, 13},
    {9, "TriangleP3 ", 10, 20},
    {10, "SceneCenter ", 0, 1},
    {11, "Quadrilateral ", 4, 7},
    {12, "QuadrilateralQ2 ", 9, 14},
    {13, "QuadrilateralQ3 ", 16, 21},
    {14, "Tetrahedron ", 4, 8},
    {15, "TetrahedronP2 ", 0, 15},
    {16, "TetrahedronP3 ", 0, 22},
    {17, "TetrahedronP4 ", 0, 29},
    {18, "Hexahedron ", 8, 11},
    {19, "HexahedronQ2 ", 0, 16},
    {20, "HexahedronQ3 ", 0, 23},
    {21, "HexahedronQ4 ", 0, 30},
    {22, "Prism ", 6, 10},
    {23, "PrismP2 ", 0, 18},
    {24, "PrismP3 ", 0, 25},
    {25, "PrismP4 ", 0, 32},
    {26, "Pyramid ", 5, 9},
    {27, "PyramidP2 ", 0, 17},
    {28, "PyramidP3 ", 0, 24},
    {29, "PyramidP4 ", 0, 31},
    {30, "CutPlane ", 0, 0},
    {31, "BoundingBox ", 0, 0},
    {32, "Solution ", 0, 0},
    {33, "Palette ", 4, 0},
    {34, "Patch ", 3, 6},
    {36, "EdgeP4 ", 5, 26},
    {37, "TriangleP4 ", 15, 27},
    {38, "QuadrilateralQ4 ", 25, 28},
    {40, "CutTriangle ", 3, 76},
    {41, "CutTriangleP2 ", 6, 78},
    {42, "CutTriangleP3 ", 10, 80},
    {43, "CutTriangleP4 ", 15, 82},
    {44, "CutQuadrilateral ", 4, 77},
    {45, "CutQuadrilateralQ2 ", 9, 79},
    {46, "CutQuadrilateralQ3 ", 16, 81},
    {47, "CutQuadrilateralQ4 ", 25, 83},
    {49, "UsrCutTriangle ", 3, 0},
    {50, "UsrCutTriangleP2 ", 6, 0},
    {51, "UsrCutTriangleP3 ", 10, 0},
    {52, "UsrCutTriangleP4 ", 15, 0},
    {53, "UsrCutQuadrilateral ", 4, 0},
    {54, "UsrCutQuadrilateralQ2 ", 9, 0},
    {55, "UsrCutQuadrilateralQ3 ", 16, 0},
    {56, "UsrCutQuadrilateralQ4 ", 25, 0},
    {57, "SrfTriangle ", 3, 92},
    {58, "SrfTriangleP2 ", 6, 94},
    {59, "SrfTriangleP3 ", 10, 96},
    {60, "SrfTriangleP4 ", 15, 98},
    {61, "SrfQuadrilateral ", 4, 93},
    {62, "SrfQuadrilateralQ2 ", 9, 95},
    {63, "SrfQuadrilateralQ3 ", 16, 97},
    {64, "SrfQuadrilateralQ4 ", 25, 99},
    {65, "VecTriangle ", 3, 131},
    {66, "Unknown ", 0, 132},
    {68, "CustomVertex ", 1, 0},
    {69, "CustomTriangle ", 3, 0},
    {70, "CustomTriangleP2 ", 6, 0},
    {71, "CustomTriangleP3 ", 10, 0},
    {72, "CustomTriangleP4 ", 15, 0},
    {73, "CustomQuadrilaterals ", 4, 0},
    {74, "CustomQuadrilateralsQ2 ", 9, 0},
    {75, "CustomQuadrilateralsQ3 ", 16, 0},
    {76, "CustomQuadrilateralsQ4 ", 25, 0},
    {77, "CustomEdges ", 2, 3},
    {78, "CustomEdgesP2 ", 3, 12},
    {79, "CustomEdgesP3 ", 4, 19},
    {80, "CustomEdgesP4 ", 5, 26},
    {81, "CustomPolygon ", -1, 0},
    {83, "Polygon ", -1, 133},
    {84, "Polyghedron ", -1, 134},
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

int ZubDraw2MshType(int kind) {
  const DrawKindRow* row = findKind(kind);
  if (!row || row->entTyp == 0) {
    std::printf("Warning: ZubDraw2MshType undefined for DrawType %s \n", ZubDrawTyp2Str(kind));
    return 0;
  }
  return row->entTyp;
}

bool ZubDrawTypIsVolumeFace(int kind) {
  return (kind >= 40 && kind <= 47) || (kind >= 49 && kind <= 64) || (kind >= 69 && kind <= 76);
}
