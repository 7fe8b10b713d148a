// The buffer classes, one per GPU layout, and the kinds each one holds. Their uploads and
// draw calls override the slots of ZubBufferObject; the classes below only name themselves so
// far, the class uploads being added class by class.
#pragma once

#include "render/zubbufferobject.h"

// Every buffer class, for the kind table of clone().
#define ZUB_BUFFER_CLASSES(X) \
  ZUB_PLAIN_BUFFER_CLASSES(X) \
  X(ZubBufferPoint)           \
  X(ZubBufferLine)            \
  X(ZubBufferPalette)         \
  X(ZubBufferTetra)           \
  X(ZubBufferPatch)           \
  ZUB_EDGE_CLASSES(X)         \
  X(ZubBufferTriangle)        \
  ZUB_PATCH_FACE_CLASSES(X)

// Classes whose uploads and draws are still the base's.
#define ZUB_PLAIN_BUFFER_CLASSES(X) X(ZubBufferSolution)

// Edges of degree 1 to 4: segments, then patches of 3, 4 and 5 control points.
#define ZUB_EDGE_CLASSES(X) \
  X(ZubBufferEdge)          \
  X(ZubBufferEdgeP2)        \
  X(ZubBufferEdgeP3)        \
  X(ZubBufferEdgeP4)

// Curved triangles and all quadrilaterals, drawn as patches of npe control points.
#define ZUB_PATCH_FACE_CLASSES(X) \
  X(ZubBufferTriangleP2)          \
  X(ZubBufferTriangleP3)          \
  X(ZubBufferTriangleP4)          \
  X(ZubBufferQuad)                \
  X(ZubBufferQuadQ2)              \
  X(ZubBufferQuadQ3)              \
  X(ZubBufferQuadQ4)

#define ZUB_DECLARE_BUFFER_CLASS(name)  \
  class name : public ZubBufferObject { \
   public:                              \
    void printType() override;          \
  };
ZUB_PLAIN_BUFFER_CLASSES(ZUB_DECLARE_BUFFER_CLASS)
#undef ZUB_DECLARE_BUFFER_CLASS

#define ZUB_DECLARE_PATCH_FACE_CLASS(name)                                                    \
  class name : public ZubBufferObject {                                                       \
   public:                                                                                    \
    static const int kControlPoints;                                                          \
    void printType() override;                                                                \
    void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, int nbrEnt,       \
                   const int* idx) override;                                                  \
    int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,        \
               QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,                \
               ZubRenderOption opt) override;                                                 \
    using ZubBufferObject::render;                                                            \
    using ZubBufferObject::updateVao;                                                         \
  };
ZUB_PATCH_FACE_CLASSES(ZUB_DECLARE_PATCH_FACE_CLASS)
ZUB_EDGE_CLASSES(ZUB_DECLARE_PATCH_FACE_CLASS)
#undef ZUB_DECLARE_PATCH_FACE_CLASS

// Points and straight segments: the plain upload and the plain draw, no picking ranges.
#define ZUB_DECLARE_PLAIN_DRAW_CLASS(name)                                                    \
  class name : public ZubBufferObject {                                                       \
   public:                                                                                    \
    void printType() override;                                                                \
    void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, int nbrEnt,       \
                   const int* idx) override;                                                  \
    int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog)        \
        override;                                                                             \
    using ZubBufferObject::render;                                                            \
    using ZubBufferObject::updateVao;                                                         \
  };
ZUB_DECLARE_PLAIN_DRAW_CLASS(ZubBufferPoint)
ZUB_DECLARE_PLAIN_DRAW_CLASS(ZubBufferLine)
// The colour bar: one quadrilateral in normalised device coordinates and its colormap.
ZUB_DECLARE_PLAIN_DRAW_CLASS(ZubBufferPalette)
#undef ZUB_DECLARE_PLAIN_DRAW_CLASS

// Volume tetrahedra sent whole, one patch of 4 vertices each.
class ZubBufferTetra : public ZubBufferObject {
 public:
  void printType() override;
  void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, int nbrEnt,
                 const int* idx) override;
  int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
             QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
             ZubRenderOption opt) override;
  using ZubBufferObject::render;
  using ZubBufferObject::updateVao;
};

// Triangulated CAD faces with a normal per vertex, drawn face by face.
class ZubBufferPatch : public ZubBufferObject {
 public:
  void printType() override;
  void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, float* nor,
                 int nbrEnt, const int* idx) override;
  int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
             QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
             ZubRenderOption opt) override;
  using ZubBufferObject::render;
  using ZubBufferObject::updateVao;
};

// Straight triangles in the expanded layout (three vertices per triangle, each with its
// barycentric pair), with a normal per triangle and, for polygons, side flags.
class ZubBufferTriangle : public ZubBufferObject {
 public:
  void printType() override;
  void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, int nbrEnt,
                 const int* idx) override;
  void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, double* ver) override;
  void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* ver, int* polygon,
                 float (*nor)[3]) override;
  int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
             QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
             ZubRenderOption opt) override;
  void updateNormals(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, float* nor,
                     ZubRenderOption opt) override;
  void releaseNorBuffers(QOpenGLFunctions_4_0_Core* core) override;
  void releaseAllBuffers(QOpenGLFunctions_4_0_Core* core) override;
  using ZubBufferObject::render;
  using ZubBufferObject::updateVao;

  GLuint getBufNor() const { return bufNor; }
  GLuint getBufPolygon() const { return bufPolygon; }

 private:
  void uploadExpanded(QOpenGLFunctions_4_0_Core* core, int n, const float* ver, const float* nor);

  GLuint bufNor = 0;
  GLuint texNor = 0;
  bool NorInit = false;
  bool NorOn = false;
  GLuint bufPolygon = 0;
  GLuint texPolygon = 0;
  bool PolygonInit = false;
  bool PolygonOn = false;
};
