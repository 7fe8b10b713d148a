// ZubBufferObject: the GPU side of one draw object. It owns every OpenGL name it creates
// (vertex array, vertex and element buffers, texture buffers of fields, colormap and
// reference colours) and gives them back through the release family; a name member holds 0
// while nothing is attached. The static builders turn mesh coordinates, node lists and field
// values into normalised single-precision arrays (no OpenGL involved).
#pragma once

#include <QPair>
#include <QVector4D>
#include <QVector>

#include "render/glslprogram.h"
#include "render/zubrenderoption.h"

class QOpenGLFunctions_4_0_Core;
class ZubDrawObject;
class ZubDrawPalette;

// The vertices used by some entities, renumbered from 0 in order of first use, normalised,
// with a 0-based index list. Owned by the caller (delete releases the arrays).
struct OpenGL_array {
  int nbrVer = 0;
  int nbrEnt = 0;
  int nbrNod = 0;
  int* idx = nullptr;
  float* xyz = nullptr;
  float* nor = nullptr;
  OpenGL_array() = default;
  OpenGL_array(const OpenGL_array&) = delete;
  OpenGL_array& operator=(const OpenGL_array&) = delete;
  ~OpenGL_array() {
    delete[] idx;
    delete[] xyz;
    delete[] nor;
  }
};

// Field values gathered per entity: nbrNod values per entity, entity after entity.
struct OpenGL_field_array {
  int nbrVal = 0;
  int nbrEnt = 0;
  int nbrNod = 0;
  int* idx = nullptr;
  float* val = nullptr;
  OpenGL_field_array() = default;
  OpenGL_field_array(const OpenGL_field_array&) = delete;
  OpenGL_field_array& operator=(const OpenGL_field_array&) = delete;
  ~OpenGL_field_array() {
    delete[] idx;
    delete[] val;
  }
};

class ZubBufferObject {
 public:
  ZubBufferObject();
  virtual ~ZubBufferObject();
  ZubBufferObject(const ZubBufferObject&) = delete;
  ZubBufferObject& operator=(const ZubBufferObject&) = delete;

  // A new buffer object of the class that holds the draw object's kind; null for a null
  // object or a kind without buffer class. The caller owns it.
  static ZubBufferObject* clone(ZubDrawObject* obj);

  // Slots 0-8 (their order is kept; further operations follow them).
  virtual void printType();
  virtual void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, int nbrEnt,
                         const int* idx);
  virtual void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* xyz, float* nor,
                         int nbrEnt, const int* idx);
  virtual void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, double* ver);
  virtual void updateVao(QOpenGLFunctions_4_0_Core* core, int nbrVer, float* ver, int* polygon,
                         float (*nor)[3]);
  virtual int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog);
  virtual int render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
                     QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
                     ZubRenderOption opt);
  virtual void updateNormals(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, float* nor,
                             ZubRenderOption opt);
  virtual void releaseNorBuffers(QOpenGLFunctions_4_0_Core* core);
  // Every OpenGL name of the object, whatever its class (the owner calls it before delete).
  virtual void releaseAllBuffers(QOpenGLFunctions_4_0_Core* core);

  int getNbrEnt() const { return nbrEnt; }
  int getNbrVer() const { return nbrVer; }
  void setNbrVer(int n) { nbrVer = n; }
  void setNbrEnt(int n) { nbrEnt = n; }
  void setRef(int r) { ref = r; }
  void setSolDeg(int d) { solDeg = d; }
  void setJacDeg(int d) { jacDeg = d; }
  void setValDeg(int d) { valDeg = d; }
  void setPal(ZubDrawPalette* p) { pal = p; }
  void setPalJac(ZubDrawPalette* p) { palJac = p; }
  void setPalVal(ZubDrawPalette* p) { palVal = p; }

  void releaseBuffers(QOpenGLFunctions_4_0_Core* core);
  void releaseSolBuffers(QOpenGLFunctions_4_0_Core* core);
  void releaseJacBuffers(QOpenGLFunctions_4_0_Core* core);
  void releaseValBuffers(QOpenGLFunctions_4_0_Core* core);
  void releaseRefBuffers(QOpenGLFunctions_4_0_Core* core);
  void releaseColmapBuffers(QOpenGLFunctions_4_0_Core* core);

  // Texture buffers (one float per texel, read as GL_R32F).
  void updateTexture(QOpenGLFunctions_4_0_Core* core, int nSol, float* sol, int nJac, float* jac,
                     int nVal, float* val);
  void updateColmapTexture(QOpenGLFunctions_4_0_Core* core);
  void updateRefVao(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, ZubRenderOption opt);
  void updateRefAndBind(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, ZubRenderOption opt,
                        GLSLProgram& prog, int& unit);
  void activeAndBindTexturesPal(QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog, int& unit);

  // Bounding box and scaling.
  void copyBoundingBox(const double* b);
  void updateBoundingBox(int n, const double (*p)[3]);
  void updateBoundingBox(int n, const double (*p)[5]);
  void updateBoundingBox(int n, const float (*p)[3]);
  void updateBoundingBox(int n, const float (*p)[2]);
  void updateBoundingBox(const double* p);
  static void boundingBox2Scaling(double* box, double* s);

  // Geometry builders (s: centre and factor of the normalisation).
  static OpenGL_array* toOpenGL_array(const double* s, int nbrVer, const double (*ver)[3],
                                      int nbrEnt, const int* nodes, int nbrNod);
  static OpenGL_array* toOpenGL_array(const double* s, int nbrVer, const float (*ver)[3],
                                      int nbrEnt, const int* nodes, int nbrNod);
  static OpenGL_array* toOpenGL_array(const double* s, int nbrVer, const float (*ver)[3],
                                      const float (*nor)[3], int nbrEnt, const int* nodes,
                                      int nbrNod);
  static OpenGL_array* toOpenGL_array(const double* s, int nbrVer, const double (*ver)[3],
                                      int nbrEnt, int nbrSel, const int* nodes, int nbrNod,
                                      const int* sel);
  static OpenGL_array* toOpenGL_array(const double* s, int nbrVer, const float (*ver)[3],
                                      int nbrEnt, int nbrSel, const int* nodes, int nbrNod,
                                      const int* sel);
  static OpenGL_field_array* toOpenGL_array(const double* values, int nbrEnt, const int* pos,
                                            int nbrNod);
  static OpenGL_array* toOpenGL_array(const double* s, const double* box);
  static OpenGL_array* toOpenGL_array(const double* s, const double* box, QVector4D plane);
  static float* toOpenGL_array(const double* s, int n, const double (*p)[3]);
  static float* toOpenGL_array(const double* s, int n, const double* packed);
  static float* toOpenGL_array(const double* s, int n, const float (*p)[3]);
  static float* toOpenGL_array(const double* s, int n, const double (*p)[2]);
  static int* toOpenGL_array(int k, int n, const int (*rows)[3]);
  static int* toOpenGL_array(int k, int n, const int (*rows)[4]);
  static int* toOpenGL_array(int k, int n, const int (*rows)[2]);

  static void TriangleFaceInwardNormal(const float* a, const float* b, const float* c, float* n);
  static void TriangleFaceInwardNormal(int t, const double* a, const double* b, const double* c,
                                       float* n, float* packed);

  // Read by the scene window.
  double box[6];
  bool RefInit = false;

  // OpenGL names (0: nothing attached), for the class uploads and the tests.
  GLuint getVao() const { return vaoHandle; }
  GLuint getTexRef() const { return texRef; }
  GLuint getBufRef() const { return bufRef; }
  GLuint getBufSol() const { return bufSol; }
  GLuint getBufColmap() const { return bufColmap; }
  bool getSolInit() const { return SolInit; }
  bool getColmapInit() const { return ColmapInit; }

 protected:
  void baseMessage(const char* what);
  // The draw protocol shared by the face buffers: binds the palette and field textures, runs
  // `textures` (class textures, may advance the unit), binds the vertex array and the
  // reference colours, records the picking ranges, runs `draw`, unbinds, runs `cleanup`.
  // Returns the entities drawn (0 when the buffer holds nothing).
  template <typename Textures, typename Draw, typename Cleanup>
  int renderFaces(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
                  QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
                  const ZubRenderOption& opt, Textures textures, Draw draw, Cleanup cleanup);
  // Picking ranges of one draw call: one (first id, object) pair per non-null sub-object in
  // list order, or the object itself without a list; the counter advances by their counts.
  void recordPicking(ZubDrawObject* obj, GLSLProgram& prog,
                     QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking);
  // Patch upload from positions (3 floats per vertex) and npe 0-based indices per element:
  // the buffer holds npe vertices of its own per element, element after element, for a
  // non-indexed draw whose gl_VertexID / npe is the element number. An index outside the
  // positions leaves the buffer empty.
  void uploadPatches(QOpenGLFunctions_4_0_Core* core, int nbrVer, const float* xyz, int nbrEnt,
                     const int* idx, int npe);
  // The colormap of the first palette set among pal, palJac, palVal (rainbow without one).
  int currentColormap() const;
  void createColmap(QOpenGLFunctions_4_0_Core* core);

  int nbrVer = 0;
  int nbrEnt = 0;
  int ref = 0;
  int solDeg = 0;
  int jacDeg = 0;
  int valDeg = 0;
  GLuint vbo[5] = {0, 0, 0, 0, 0};
  GLuint vaoHandle = 0;
  GLuint texSol = 0, texJac = 0, texVal = 0, texRef = 0;
  GLuint bufSol = 0, bufJac = 0, bufVal = 0, bufRef = 0;
  GLuint texColmap = 0, bufColmap = 0;
  bool SolInit = false, JacInit = false, ValInit = false, ColmapInit = false;
  ZubDrawPalette* pal = nullptr;
  ZubDrawPalette* palJac = nullptr;
  ZubDrawPalette* palVal = nullptr;
};

// Helpers shared by the uploads: create a texture buffer (buffer + texture name) from n floats,
// leaving every texture unit bound as it was, and bind one on a texture unit. Release helpers
// delete only names OpenGL reports live.
void zubCreateTextureBuffer(QOpenGLFunctions_4_0_Core* core, GLuint& tex, GLuint& buf, int n,
                            const float* values);
void zubBindTextureBuffer(QOpenGLFunctions_4_0_Core* core, int unit, GLuint tex, GLuint buf);
bool zubReleaseTexture(QOpenGLFunctions_4_0_Core* core, GLuint& tex);
void zubReleaseBuffer(QOpenGLFunctions_4_0_Core* core, GLuint& buf);
