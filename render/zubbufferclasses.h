// The buffer classes, one per GPU layout, and the kinds each one holds. Their uploads and
// draw calls override the slots of ZubBufferObject; the classes below only name themselves so
// far, the class uploads being added class by class.
#pragma once

#include "render/zubbufferobject.h"

#define ZUB_BUFFER_CLASSES(X) \
  X(ZubBufferPoint)           \
  X(ZubBufferLine)            \
  X(ZubBufferEdge)            \
  X(ZubBufferEdgeP2)          \
  X(ZubBufferEdgeP3)          \
  X(ZubBufferEdgeP4)          \
  X(ZubBufferTriangle)        \
  X(ZubBufferTriangleP2)      \
  X(ZubBufferTriangleP3)      \
  X(ZubBufferTriangleP4)      \
  X(ZubBufferQuad)            \
  X(ZubBufferQuadQ2)          \
  X(ZubBufferQuadQ3)          \
  X(ZubBufferQuadQ4)          \
  X(ZubBufferTetra)           \
  X(ZubBufferPatch)           \
  X(ZubBufferPalette)         \
  X(ZubBufferSolution)

#define ZUB_DECLARE_BUFFER_CLASS(name)  \
  class name : public ZubBufferObject { \
   public:                              \
    void printType() override;          \
  };
ZUB_BUFFER_CLASSES(ZUB_DECLARE_BUFFER_CLASS)
#undef ZUB_DECLARE_BUFFER_CLASS
