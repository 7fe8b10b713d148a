/*
 * Chooses the buffer class for a draw object, gives the virtual slots printing fallbacks, and
 * deletes the OpenGL names a buffer object holds. clone turns the draw object's kind into an
 * enumerator through a table, then into a new instance. The enum, the printType bodies and the
 * switch in clone all expand from ZUB_BUFFER_CLASSES, so they stay in step. The release methods
 * need the owning context to be current. They share one colormap texture, so releasing one field
 * also drops the colormap used by the others.
 */
#include "render/zubbufferobject.h"

#include <QOpenGLFunctions_4_0_Core>
#include <cmath>
#include <cstdio>
#include <limits>

#include "render/zubbufferclasses.h"
#include "render/zubdrawobject.h"

ZubBufferObject::ZubBufferObject() {
  // Each axis starts as low = +inf and high = -inf, an inverted box. A finite coordinate is below
  // the first and above the second, so merging the first point by min and max sets both ends.
  // Starting from 0 would wrongly pull the origin into the box.
  const double inf = std::numeric_limits<double>::infinity();
  for (int k = 0; k < 3; k++) {
    box[2 * k] = inf;
    box[2 * k + 1] = -inf;
  }
}

ZubBufferObject::~ZubBufferObject() = default;

// --- class of each kind ------------------------------------------------------------------

#define ZUB_DEFINE_PRINT_TYPE(name) \
  void name::printType() { std::printf(#name "\n"); }
ZUB_BUFFER_CLASSES(ZUB_DEFINE_PRINT_TYPE)
#undef ZUB_DEFINE_PRINT_TYPE

namespace {

// kNone comes first and stands for a kind without buffer class.
enum BufferClass {
  kNone,
#define ZUB_BUFFER_ENUM(name) k##name,
  ZUB_BUFFER_CLASSES(ZUB_BUFFER_ENUM)
#undef ZUB_BUFFER_ENUM
};

struct KindRow {
  BufferClass cls;
  // A shorter row needs its -1: C++ fills the rest of the array with 0, which would otherwise read
  // as kind 0. The triangle row uses all nine places and ends at the array bound, so a tenth kind
  // there needs a larger array.
  int kinds[9];  // terminated by -1
};

const KindRow kKindClasses[] = {
    {kZubBufferPoint, {0, 1, 10, 68, -1}},
    {kZubBufferEdge, {2, 3, 77, -1}},
    {kZubBufferEdgeP2, {4, 78, -1}},
    {kZubBufferEdgeP3, {5, 79, -1}},
    {kZubBufferEdgeP4, {36, 80, -1}},
    {kZubBufferTriangle, {7, 40, 49, 57, 65, 69, 81, 83, 84}},
    {kZubBufferTriangleP2, {8, 41, 50, 58, 70, -1}},
    {kZubBufferTriangleP3, {9, 42, 51, 59, 71, -1}},
    {kZubBufferTriangleP4, {37, 43, 52, 60, 72, -1}},
    {kZubBufferQuad, {11, 44, 53, 61, 73, -1}},
    {kZubBufferQuadQ2, {12, 45, 54, 62, 74, -1}},
    {kZubBufferQuadQ3, {13, 46, 55, 63, 75, -1}},
    {kZubBufferQuadQ4, {38, 47, 56, 64, 76, -1}},
    {kZubBufferTetra, {66, -1}},
    {kZubBufferSolution, {32, -1}},
    {kZubBufferPatch, {34, -1}},
    {kZubBufferLine, {30, 31, -1}},
    {kZubBufferPalette, {33, -1}},
};

// Rows are scanned in order and the first match wins: kind 58 passes the point, edge and triangle
// rows and stops at kZubBufferTriangleP2.
BufferClass classOfKind(int kind) {
  for (const KindRow& row : kKindClasses)
    for (int k : row.kinds) {
      // Leaves this row only; the search goes on with the next one. A negative kind never matches,
      // since this test comes before the comparison.
      if (k < 0) break;
      if (k == kind) return row.cls;
    }
  return kNone;
}

}  // namespace

ZubBufferObject* ZubBufferObject::clone(ZubDrawObject* obj) {
  if (!obj) return nullptr;
  switch (classOfKind(obj->getTyp())) {
#define ZUB_BUFFER_NEW(name) \
  case k##name:              \
    return new name;
    ZUB_BUFFER_CLASSES(ZUB_BUFFER_NEW)
#undef ZUB_BUFFER_NEW
    case kNone:
      break;
  }
  return nullptr;
}

// --- base behaviour of the slots -----------------------------------------------------------

void ZubBufferObject::baseMessage(const char* what) {
  std::printf(" Virtual function %s called !!!! \n", what);
}

void ZubBufferObject::printType() { std::printf("No type \n"); }

void ZubBufferObject::updateVao(QOpenGLFunctions_4_0_Core*, int, float*, int, const int*) {
  baseMessage("updateVao");
}
void ZubBufferObject::updateVao(QOpenGLFunctions_4_0_Core*, int, float*, float*, int, const int*) {
  baseMessage("updateVao");
}
void ZubBufferObject::updateVao(QOpenGLFunctions_4_0_Core*, int, double*) {
  baseMessage("updateVao");
}
void ZubBufferObject::updateVao(QOpenGLFunctions_4_0_Core*, int, float*, int*, float (*)[3]) {
  baseMessage("updateVao");
}
int ZubBufferObject::render(ZubDrawObject*, QOpenGLFunctions_4_0_Core*, GLSLProgram&) {
  baseMessage("render");
  return 0;
}
// picking and basePicking stay untouched, so the ids of objects drawn afterwards do not shift.
int ZubBufferObject::render(ZubDrawObject*, QOpenGLFunctions_4_0_Core*, GLSLProgram&,
                            QVector<QPair<int, ZubDrawObject*>>&, int&, ZubRenderOption) {
  baseMessage("render");
  return 0;
}
void ZubBufferObject::updateNormals(ZubDrawObject*, QOpenGLFunctions_4_0_Core*, float*,
                                    ZubRenderOption) {
  baseMessage("updateNormals");
}
void ZubBufferObject::releaseNorBuffers(QOpenGLFunctions_4_0_Core*) {
  baseMessage("releaseNorBuffers");
}

// --- release family --------------------------------------------------------------------------

bool zubReleaseTexture(QOpenGLFunctions_4_0_Core* core, GLuint& tex) {
  // True means that a live texture was really deleted; the callers clear their Init flag on that
  // answer.
  if (!core || !tex || !core->glIsTexture(tex)) return false;
  core->glDeleteTextures(1, &tex);
  tex = 0;
  return true;
}

void zubReleaseBuffer(QOpenGLFunctions_4_0_Core* core, GLuint& buf) {
  if (!core || !buf || !core->glIsBuffer(buf)) return;
  core->glDeleteBuffers(1, &buf);
  buf = 0;
}

// A name that is not live any more (deleted elsewhere) is forgotten too: a later object may
// get the same number, and a second release must never delete that one.
static void forget(GLuint& name) { name = 0; }

void ZubBufferObject::releaseBuffers(QOpenGLFunctions_4_0_Core* core) {
  // Without a context the names are kept, so a later call with one can still delete them.
  if (!core) return;
  // The vertex array goes first: OpenGL keeps a deleted buffer's storage while a vertex array that
  // is not bound still refers to it.
  if (vaoHandle && core->glIsVertexArray(vaoHandle)) core->glDeleteVertexArrays(1, &vaoHandle);
  forget(vaoHandle);
  for (GLuint& b : vbo) {
    zubReleaseBuffer(core, b);
    forget(b);
  }
}

void ZubBufferObject::releaseSolBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  if (zubReleaseTexture(core, texSol)) SolInit = false;
  if (zubReleaseTexture(core, texColmap)) ColmapInit = false;
  zubReleaseBuffer(core, bufSol);
  zubReleaseBuffer(core, bufColmap);
  forget(texSol), forget(texColmap), forget(bufSol), forget(bufColmap);
}

void ZubBufferObject::releaseJacBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  if (zubReleaseTexture(core, texJac)) JacInit = false;
  if (zubReleaseTexture(core, texColmap)) ColmapInit = false;
  zubReleaseBuffer(core, bufJac);
  zubReleaseBuffer(core, bufColmap);
  forget(texJac), forget(texColmap), forget(bufJac), forget(bufColmap);
}

void ZubBufferObject::releaseValBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  if (zubReleaseTexture(core, texVal)) ValInit = false;
  if (zubReleaseTexture(core, texColmap)) ColmapInit = false;
  zubReleaseBuffer(core, bufVal);
  zubReleaseBuffer(core, bufColmap);
  forget(texVal), forget(texColmap), forget(bufVal), forget(bufColmap);
}

void ZubBufferObject::releaseRefBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  zubReleaseTexture(core, texRef);
  zubReleaseBuffer(core, bufRef);
  forget(texRef), forget(bufRef);
  // Cleared whether or not a live texture was found, unlike the flags of the field releases.
  RefInit = false;
}

void ZubBufferObject::releaseColmapBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  if (zubReleaseTexture(core, texColmap)) ColmapInit = false;
  zubReleaseBuffer(core, bufColmap);
  forget(texColmap), forget(bufColmap);
}

// The colormap goes with the solution here; the later calls find its names at 0 and skip them.
// Only names declared in the base are covered, so a derived class holding others must override
// this.
void ZubBufferObject::releaseAllBuffers(QOpenGLFunctions_4_0_Core* core) {
  releaseBuffers(core);
  releaseSolBuffers(core);
  releaseJacBuffers(core);
  releaseRefBuffers(core);
  releaseValBuffers(core);
  releaseColmapBuffers(core);
}
