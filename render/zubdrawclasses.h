// One class per drawable kind. The classes add no behaviour: each fixes its kind code and its
// base. The table below is the single source of both the class declarations and the factory.
#pragma once

#include "render/zubdrawobject.h"
#include "render/zubdrawpalette.h"

// X(class, base, kind): the classes the factory builds for their kind code.
#define ZUB_FACTORY_DRAW_CLASSES(X)                                 \
  X(ZubDrawPoint, ZubDrawObject, 0)                                 \
  X(ZubDrawCorner, ZubDrawObject, 1)                                \
  X(ZubDrawRidge, ZubDrawObject, 2)                                 \
  X(ZubDrawEdge, ZubDrawObjectWithList, 3)                          \
  X(ZubDrawEdgeP2, ZubDrawObjectWithList, 4)                        \
  X(ZubDrawEdgeP3, ZubDrawObjectWithList, 5)                        \
  X(ZubDrawEdgeP4, ZubDrawObjectWithList, 36)                       \
  X(ZubDrawTriangle, ZubDrawObjectWithPalette, 7)                   \
  X(ZubDrawTriangleP2, ZubDrawObjectWithPalette, 8)                 \
  X(ZubDrawTriangleP3, ZubDrawObjectWithPalette, 9)                 \
  X(ZubDrawTriangleP4, ZubDrawObjectWithPalette, 37)                \
  X(ZubDrawSceneCenter, ZubDrawObject, 10)                          \
  X(ZubDrawQuad, ZubDrawObjectWithPalette, 11)                      \
  X(ZubDrawQuadQ2, ZubDrawObjectWithPalette, 12)                    \
  X(ZubDrawQuadQ3, ZubDrawObjectWithPalette, 13)                    \
  X(ZubDrawQuadQ4, ZubDrawObjectWithPalette, 38)                    \
  X(ZubDrawCutPlane, ZubDrawObject, 30)                             \
  X(ZubDrawBoundingBox, ZubDrawObject, 31)                          \
  X(ZubDrawSolution, ZubDrawObject, 32)                             \
  X(ZubDrawPatch, ZubDrawObjectWithList, 34)                        \
  X(ZubDrawCutTriangle, ZubDrawObjectWithPalette, 40)               \
  X(ZubDrawCutTriangleP2, ZubDrawObjectWithPalette, 41)             \
  X(ZubDrawCutTriangleP3, ZubDrawObjectWithPalette, 42)             \
  X(ZubDrawCutTriangleP4, ZubDrawObjectWithPalette, 43)             \
  X(ZubDrawCutQuad, ZubDrawObjectWithPalette, 44)                   \
  X(ZubDrawCutQuadQ2, ZubDrawObjectWithPalette, 45)                 \
  X(ZubDrawCutQuadQ3, ZubDrawObjectWithPalette, 46)                 \
  X(ZubDrawCutQuadQ4, ZubDrawObjectWithPalette, 47)                 \
  X(ZubDrawUsrCutTriangle, ZubDrawObjectWithPalette, 49)            \
  X(ZubDrawUsrCutTriangleP2, ZubDrawObjectWithPalette, 50)          \
  X(ZubDrawUsrCutTriangleP3, ZubDrawObjectWithPalette, 51)          \
  X(ZubDrawUsrCutTriangleP4, ZubDrawObjectWithPalette, 52)          \
  X(ZubDrawUsrCutQuad, ZubDrawObjectWithPalette, 53)                \
  X(ZubDrawUsrCutQuadQ2, ZubDrawObjectWithPalette, 54)              \
  X(ZubDrawUsrCutQuadQ3, ZubDrawObjectWithPalette, 55)              \
  X(ZubDrawUsrCutQuadQ4, ZubDrawObjectWithPalette, 56)              \
  X(ZubDrawSrfTriangle, ZubDrawObjectWithPalette, 57)               \
  X(ZubDrawSrfTriangleP2, ZubDrawObjectWithPalette, 58)             \
  X(ZubDrawSrfTriangleP3, ZubDrawObjectWithPalette, 59)             \
  X(ZubDrawSrfTriangleP4, ZubDrawObjectWithPalette, 60)             \
  X(ZubDrawSrfQuad, ZubDrawObjectWithPalette, 61)                   \
  X(ZubDrawSrfQuadQ2, ZubDrawObjectWithPalette, 62)                 \
  X(ZubDrawSrfQuadQ3, ZubDrawObjectWithPalette, 63)                 \
  X(ZubDrawSrfQuadQ4, ZubDrawObjectWithPalette, 64)                 \
  X(ZubDrawVecTriangle, ZubDrawObjectWithPalette, 65)               \
  X(ZubDrawVolTetrahedron, ZubDrawObjectWithPalette, 66)            \
  X(ZubDrawCustomPoint, ZubDrawObject, 68)                          \
  X(ZubDrawCustomTriangle, ZubDrawObjectWithPalette, 69)            \
  X(ZubDrawCustomTriangleP2, ZubDrawObjectWithPalette, 70)          \
  X(ZubDrawCustomTriangleP3, ZubDrawObjectWithPalette, 71)          \
  X(ZubDrawCustomTriangleP4, ZubDrawObjectWithPalette, 72)          \
  X(ZubDrawCustomQuadrilateral, ZubDrawObjectWithPalette, 73)       \
  X(ZubDrawCustomQuadrilateralQ2, ZubDrawObjectWithPalette, 74)     \
  X(ZubDrawCustomQuadrilateralQ3, ZubDrawObjectWithPalette, 75)     \
  X(ZubDrawCustomQuadrilateralQ4, ZubDrawObjectWithPalette, 76)     \
  X(ZubDrawCustomEdge, ZubDrawObjectWithPalette, 77)                \
  X(ZubDrawCustomEdgeP2, ZubDrawObjectWithPalette, 78)              \
  X(ZubDrawCustomEdgeP3, ZubDrawObjectWithPalette, 79)              \
  X(ZubDrawCustomEdgeP4, ZubDrawObjectWithPalette, 80)              \
  X(ZubDrawCustomPolygon, ZubDrawObjectWithPalette, 81)             \
  X(ZubDrawPolygon, ZubDrawObjectWithPalette, 83)                   \
  X(ZubDrawPolyhedra, ZubDrawObjectWithPalette, 84)

// The jacobian and value carriers share kind 32 with the solution and are built directly.
#define ZUB_DIRECT_DRAW_CLASSES(X)      \
  X(ZubDrawJacobian, ZubDrawObject, 32) \
  X(ZubDrawValue, ZubDrawObject, 32)

// Makes a complete class from one table row. X(ZubDrawEdgeP2, ZubDrawObjectWithList, 4) becomes a
// class derived from ZubDrawObjectWithList, and ZubDrawEdgeP2(7) calls ZubDrawObjectWithList(4,
// 7): kind 4, reference 7. Callers pass only the reference, so an object cannot be built with a
// kind that disagrees with its row. The base named in a row must therefore offer a constructor
// taking kind and reference, in that order. The constructor is explicit so that a plain int never
// turns silently into a draw object. The closing semicolon is part of the macro because the tables
// put nothing between rows.
#define ZUB_DECLARE_DRAW_CLASS(name, base, kind) \
  class name : public base {                     \
   public:                                       \
    explicit name(int ref) : base(kind, ref) {}  \
  };
// A kind added to the table also needs an entry in kKindClasses, or ZubBufferObject::clone returns
// null for its objects. Do not compute a kind from a degree: cut triangles run 40 to 43, but plain
// triangles are 7, 8, 9 and then 37. The base matters too: custom edges (77 to 80) derive from the
// palette base, while plain edges (3, 4, 5, 36) derive from the list base. Kind 32 does not
// identify a class, as three classes carry it, so test the real type before casting such an
// object.
ZUB_FACTORY_DRAW_CLASSES(ZUB_DECLARE_DRAW_CLASS)
ZUB_DIRECT_DRAW_CLASSES(ZUB_DECLARE_DRAW_CLASS)
#undef ZUB_DECLARE_DRAW_CLASS

// A new draw object of the class built for `kind` (owned by the caller), constructed with
// `ref`; null with a warning on standard output for kinds that have no factory class.
ZubDrawObject* CreateZubDrawObjectPtrFromTyp(int kind, int ref);
