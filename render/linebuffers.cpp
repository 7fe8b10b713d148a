// Points, straight segments and mesh edges (straight or curved).
#include <QOpenGLFunctions_4_0_Core>

#include "render/zubbufferclasses.h"
#include "render/zubdrawobject.h"

namespace {

// Vertex buffer with attribute 0 (3 packed floats) in vbo[0] of a freshly bound vertex array.
void uploadPositions(QOpenGLFunctions_4_0_Core* core, GLuint vbo, int n, const float* xyz) {
  // The attribute pointer call below records whichever buffer is bound to GL_ARRAY_BUFFER, so this
  // bind has to precede it.
  core->glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // 12 bytes per vertex, three 4-byte floats: 4 vertices take 48 bytes.
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(12 * (size_t)n), xyz, GL_STATIC_DRAW);
  core->glEnableVertexAttribArray(0);
  core->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace

// --- points ----------------------------------------------------------------------------------

void ZubBufferPoint::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int, const int*) {
  // Unusable input returns before anything is released or changed, so the previous points stay in
  // place.
  if (nv <= 0 || !xyz || !core) return;
  nbrVer = nv;
  nbrEnt = nv;  // one entity per point
  releaseBuffers(core);
  core->glGenVertexArrays(1, &vaoHandle);
  core->glBindVertexArray(vaoHandle);
  core->glGenBuffers(1, vbo);
  uploadPositions(core, vbo[0], nv, xyz);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The program parameter is unused, so the caller must have put the right program in use.
int ZubBufferPoint::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram&) {
  if (!core || !obj || !obj->getVisibility()) return 0;
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return 0;
  setRef(obj->getRef());
  core->glBindVertexArray(vaoHandle);
  core->glDrawArrays(GL_POINTS, 0, nbrEnt);
  core->glBindVertexArray(0);
  obj->setNbrEnt(nbrEnt);
  return nbrEnt;
}

// --- straight segments -------------------------------------------------------------------------

void ZubBufferLine::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int ne,
                              const int* idx) {
  // Zero counts are accepted: an outline that vanishes replaces the old one.
  if (!core || !xyz) return;
  if (ne > 0 && !idx) return;
  nbrVer = nv > 0 ? nv : 0;
  nbrEnt = ne > 0 ? ne : 0;
  releaseBuffers(core);
  core->glGenVertexArrays(1, &vaoHandle);
  core->glBindVertexArray(vaoHandle);
  core->glGenBuffers(2, vbo);
  uploadPositions(core, vbo[0], nbrVer, xyz);
  core->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, vbo[1]);
  // 8 bytes per segment, two 4-byte indices: 3 segments take 24 bytes.
  core->glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)(8 * (size_t)nbrEnt), idx, GL_STATIC_DRAW);
  // The element buffer binding belongs to the vertex array, so the array is unbound first; the
  // other way round would strip its indices.
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
  core->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Unlike the points, an empty buffer is not turned away: with nbrEnt = 0 the draw call emits
// nothing and obj still has its count set to 0.
int ZubBufferLine::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram&) {
  if (!core || !obj || !obj->getVisibility()) return 0;
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle)) return 0;
  setRef(obj->getRef());
  core->glBindVertexArray(vaoHandle);
  // The count is in indices, not segments; the null pointer means offset 0 in the element buffer
  // held by the vertex array.
  core->glDrawElements(GL_LINES, 2 * nbrEnt, GL_UNSIGNED_INT, nullptr);
  core->glBindVertexArray(0);
  obj->setNbrEnt(nbrEnt);
  return nbrEnt;
}

// --- mesh edges ----------------------------------------------------------------------------------

namespace {

struct EdgeLayout {
  int indices;    // per edge
  bool patches;   // curved: drawn as GL_PATCHES of `indices` control points
};

// Draws one edge buffer for a single object or for a group whose sub-objects lie one after another
// in it. basePicking moves on by each object's edge count, and picking records where each range
// starts.
int drawEdges(ZubBufferObject& buffer, ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
              GLSLProgram& prog, QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
              const ZubRenderOption& opt, GLuint vao, int count, EdgeLayout layout) {
  if (!core || !obj) return 0;
  if (!vao || !core->glIsVertexArray(vao) || count <= 0) return 0;
  buffer.setRef(obj->getRef());
  const int n = obj->getNbrObjects();
  ZubDrawObject** list = obj->getObjectsList();
  int unit = 0;
  buffer.updateRefAndBind(obj, core, opt, prog, unit);
  core->glBindVertexArray(vao);
  int drawn = count;
  if (n > 0 && list) {
    prog.setUniform("BasePicking", basePicking);
    // sum is the position of the current sub-object's first edge. With sub-objects of 4, 6 and 5
    // edges and basePicking = 100, the ranges start at 100, 104 and 110 and basePicking ends at
    // 115; edge 2 picked in the second gives id = 2 + 4 = 6.
    int sum = 0, hits = 0, id = 0;
    for (int i = 0; i < n; i++) {
      ZubDrawObject* s = list[i];
      if (!s) continue;
      prog.setUniform("NbrHighLight", 0);
      // The first picked id of the sub-object, if any (at most one is kept per object).
      for (int k = 0; k < s->getNbrEnt(); k++)
        if (s->isPicked(k)) {
          hits++;
          id = k + sum;
          break;
        }
      picking.append(qMakePair(basePicking, s));
      basePicking += s->getNbrEnt();
      sum += s->getNbrEnt();
    }
    // Highlighting needs exactly one sub-object with a picked edge; with two or more, none is
    // highlighted.
    if (hits == 1) {
      prog.setUniform("NbrHighLight", 1);
      prog.setUniform("IdHighlight", 1, std::vector<int>{id});
    }
    // Sub-object counts never make the draw read past the buffer's indices.
    drawn = sum < count ? sum : count;
  } else {
    prog.setUniform("NbrHighLight", 0);
    for (int k = 0; k < obj->getNbrEnt(); k++)
      if (obj->isPicked(k)) {
        prog.setUniform("NbrHighLight", 1);
        prog.setUniform("IdHighlight", 1, std::vector<int>{k});
        break;
      }
    prog.setUniform("BasePicking", basePicking);
    picking.append(qMakePair(basePicking, obj));
    basePicking += obj->getNbrEnt();
  }
  // Non-indexed: the vertex stage numbers the edges from gl_VertexID.
  if (layout.patches) {
    // Each patch consumes layout.indices vertices: 10 edges with 3 control points draw 30.
    core->glPatchParameteri(GL_PATCH_VERTICES, layout.indices);
    core->glDrawArrays(GL_PATCHES, 0, layout.indices * drawn);
  } else {
    core->glDrawArrays(GL_LINES, 0, 2 * drawn);
  }
  core->glBindVertexArray(0);
  // Stores the buffer's full count, even when the sub-objects covered fewer edges.
  obj->setNbrEnt(count);
  return count;
}

}  // namespace

// k feeds kControlPoints, the upload and the draw, so the three cannot disagree.
#define ZUB_DEFINE_EDGE_CLASS(name, k, curved)                                                  \
  const int name::kControlPoints = k;                                                           \
  void name::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int ne,              \
                       const int* idx) {                                                        \
    uploadPatches(core, nv, xyz, ne, idx, k);                                                    \
  }                                                                                             \
  int name::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,       \
                   QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,               \
                   ZubRenderOption opt) {                                                       \
    return drawEdges(*this, obj, core, prog, picking, basePicking, opt, vaoHandle, nbrEnt,       \
                     EdgeLayout{k, curved});                                                    \
  }

// A curve of degree p has p + 1 control points, hence 3, 4 and 5 below; the straight edge has 2
// and is drawn as GL_LINES.
ZUB_DEFINE_EDGE_CLASS(ZubBufferEdge, 2, false)
ZUB_DEFINE_EDGE_CLASS(ZubBufferEdgeP2, 3, true)
ZUB_DEFINE_EDGE_CLASS(ZubBufferEdgeP3, 4, true)
ZUB_DEFINE_EDGE_CLASS(ZubBufferEdgeP4, 5, true)
#undef ZUB_DEFINE_EDGE_CLASS
