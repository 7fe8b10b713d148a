// Face buffers: straight triangles in the expanded layout and the patch faces (curved
// triangles, quadrilaterals of every degree), with the draw protocol they share.
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>
#include <vector>

#include "render/zubbufferclasses.h"
#include "render/zubdrawobject.h"

// --- shared protocol -------------------------------------------------------------------------

void ZubBufferObject::recordPicking(ZubDrawObject* obj, GLSLProgram& prog,
                                    QVector<QPair<int, ZubDrawObject*>>& picking,
                                    int& basePicking) {
  // The uniform is set before the loop advances basePicking, so the shader gets the number at
  // which this buffer starts. With basePicking 100 and a list of 3 entities, a null and 5
  // entities, the entries start at 100 and 103, and basePicking ends at 108 for the next buffer.
  prog.setUniform("BasePicking", basePicking);
  const int count = obj->getNbrObjects();
  ZubDrawObject** list = obj->getObjectsList();
  if (count > 0 && list) {
    for (int i = 0; i < count; i++) {
      if (!list[i]) continue;
      picking.append(qMakePair(basePicking, list[i]));
      basePicking += list[i]->getNbrEnt();
    }
  } else {
    picking.append(qMakePair(basePicking, obj));
    basePicking += obj->getNbrEnt();
  }
}

// The common draw sequence; the three callables supply what differs. textures(unit) binds extra
// textures and advances unit past them, draw() runs while the VAO is bound, and cleanup(unit) gets
// the final unit count. The early exits return 0 and leave picking and basePicking untouched, so a
// skipped buffer uses up no picking numbers.
template <typename Textures, typename Draw, typename Cleanup>
int ZubBufferObject::renderFaces(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
                                 GLSLProgram& prog, QVector<QPair<int, ZubDrawObject*>>& picking,
                                 int& basePicking, const ZubRenderOption& opt, Textures textures,
                                 Draw draw, Cleanup cleanup) {
  if (!core || !obj) return 0;
  // glIsVertexArray is true only for a name that has been bound in the current context, so a
  // handle unknown to it is not drawn. A buffer emptied by a bad index has nbrEnt 0 and stops here
  // too.
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return 0;
  setRef(obj->getRef());
  int unit = 0;
  activeAndBindTexturesPal(core, prog, unit);
  textures(unit);
  core->glBindVertexArray(vaoHandle);
  updateRefAndBind(obj, core, opt, prog, unit);
  recordPicking(obj, prog, picking, basePicking);
  draw();
  core->glBindVertexArray(0);
  cleanup(unit);
  obj->setNbrEnt(nbrEnt);
  return nbrEnt;
}

void ZubBufferObject::uploadPatches(QOpenGLFunctions_4_0_Core* core, int nv, const float* xyz,
                                    int ne, const int* idx, int npe) {
  // Unusable arguments leave the previous upload in place, whereas an out-of-range index further
  // down empties the buffer. The indices are zero-based.
  if (!core || nv <= 0 || ne <= 0 || !xyz || !idx) return;
  // Every element gets its own npe vertices, element after element: the shaders take the
  // element number from gl_VertexID / npe, which needs a draw without index buffer. (The
  // primitive number cannot serve: drivers restart it wherever they cut a large draw.)
  const size_t m = (size_t)npe * (size_t)ne;
  // For 2 elements of 6 nodes, m is 12 and the array holds 36 floats.
  std::vector<float> expanded(3 * m);
  for (size_t i = 0; i < m; i++) {
    const int v = idx[i];
    if (v < 0 || v >= nv) {  // a bad index must not read past the positions
      // Zero counts make renderFaces return early, so neither a partial nor an earlier mesh is
      // drawn.
      nbrVer = nbrEnt = 0;
      releaseBuffers(core);
      return;
    }
    for (int c = 0; c < 3; c++) expanded[3 * i + (size_t)c] = xyz[3 * (size_t)v + (size_t)c];
  }
  nbrVer = (int)m;
  nbrEnt = ne;
  releaseBuffers(core);
  core->glGenVertexArrays(1, &vaoHandle);
  core->glBindVertexArray(vaoHandle);
  core->glGenBuffers(1, vbo);
  core->glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  // 12 bytes are three floats. glBufferData copies the data, so expanded may go out of scope, and
  // glVertexAttribPointer records vbo[0] in the VAO, so the unbinding at the end does not detach
  // it.
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(12 * m), expanded.data(), GL_STATIC_DRAW);
  core->glEnableVertexAttribArray(0);
  core->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// --- patch faces -------------------------------------------------------------------------------

#define ZUB_DEFINE_PATCH_FACE_CLASS(name, npe)                                                  \
  const int name::kControlPoints = npe;                                                         \
  void name::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int ne,              \
                       const int* idx) {                                                        \
    uploadPatches(core, nv, xyz, ne, idx, npe);                                                  \
  }                                                                                             \
  int name::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,       \
                   QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,               \
                   ZubRenderOption opt) {                                                       \
    return renderFaces(                                                                         \
        obj, core, prog, picking, basePicking, opt, [](int&) {},                                 \
        [&]() {                                                                                 \
          core->glPatchParameteri(GL_PATCH_VERTICES, npe);                                      \
          core->glDrawArrays(GL_PATCHES, 0, npe * nbrEnt);                                      \
        },                                                                                      \
        [&](int used) {                                                                         \
          for (int i = 0; i < used; i++) {                                                      \
            core->glActiveTexture(GL_TEXTURE0 + (GLenum)i);                                     \
            core->glBindTexture(GL_TEXTURE_BUFFER, 0);                                          \
          }                                                                                     \
        });                                                                                     \
  }

// npe is at once the stride of idx, the patch size and the factor in the draw count, so the three
// cannot drift apart: 3 elements of 9 nodes upload 27 vertices and draw as 3 patches. After the
// draw, the buffer texture binding is cleared on every unit below the final unit count.
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferTriangleP2, 6)
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferTriangleP3, 10)
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferTriangleP4, 15)
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferQuad, 4)
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferQuadQ2, 9)
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferQuadQ3, 16)
ZUB_DEFINE_PATCH_FACE_CLASS(ZubBufferQuadQ4, 25)
#undef ZUB_DEFINE_PATCH_FACE_CLASS

// --- straight triangles ------------------------------------------------------------------------

void ZubBufferTriangle::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int ne,
                                  const int* idx) {
  if (!core || nv <= 0 || ne <= 0 || !xyz || !idx) return;
  // Each vertex becomes five doubles, its position and two barycentric coordinates, so a triangle
  // takes 15. Vertices are not shared, since one vertex may need different barycentric values in
  // neighbouring triangles.
  std::vector<double> flat(15 * (size_t)ne);
  for (int i = 0; i < 3 * ne; i++) {
    const int k = i % 3;
    for (int c = 0; c < 3; c++) flat[5 * (size_t)i + c] = xyz[3 * (size_t)idx[i] + c];
    // The corners get (1, 0), (0, 1) and (0, 0); the third coordinate is one minus the other two.
    // Vertex i = 4 has k = 1, starts at flat[20] and gets (0, 1).
    flat[5 * (size_t)i + 3] = k == 0 ? 1.0 : 0.0;
    flat[5 * (size_t)i + 4] = k == 1 ? 1.0 : 0.0;
  }
  updateVao(core, 3 * ne, flat.data());
}

// Takes n expanded vertices of five doubles. One call per triangle computes its normal in double
// precision and also writes its 15 values to floats. The normal pointer is already advanced to
// triangle t, but floats is passed from its start because the callee adds that offset itself.
void ZubBufferTriangle::updateVao(QOpenGLFunctions_4_0_Core* core, int n, double* ver) {
  if (!core || n <= 0 || !ver) return;
  const int nt = n / 3;
  std::vector<float> floats(15 * (size_t)nt), normals(3 * (size_t)nt);
  for (int t = 0; t < nt; t++) {
    const double* a = ver + 15 * (size_t)t;
    TriangleFaceInwardNormal(t, a, a + 5, a + 10, &normals[3 * (size_t)t], floats.data());
  }
  uploadExpanded(core, n, floats.data(), normals.data());
}

// Both expanded overloads end here. ver holds five floats per vertex and nor three floats per
// triangle. nbrEnt rounds down, so n = 7 gives 2 triangles and 6 uploaded vertices.
void ZubBufferTriangle::uploadExpanded(QOpenGLFunctions_4_0_Core* core, int n, const float* ver,
                                       const float* nor) {
  nbrVer = n;
  nbrEnt = n / 3;
  releaseBuffers(core);
  NorOn = true;
  core->glGenVertexArrays(1, &vaoHandle);
  core->glBindVertexArray(vaoHandle);
  core->glGenBuffers(1, vbo);
  // The old normals must go first, or their handles would be overwritten and lost. This call also
  // clears NorInit, so the flag is set again only after the new texture is created.
  releaseNorBuffers(core);
  zubCreateTextureBuffer(core, texNor, bufNor, 3 * nbrEnt, nor);
  NorInit = true;
  core->glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  // Only complete triangles reach the GPU.
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(20 * 3 * (size_t)nbrEnt), ver, GL_STATIC_DRAW);
  core->glEnableVertexAttribArray(0);
  core->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
  core->glEnableVertexAttribArray(1);
  // The stride of 20 bytes is five floats; the barycentric pair starts at byte 12, after the
  // position.
  core->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, (const void*)12);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ZubBufferTriangle::updateVao(QOpenGLFunctions_4_0_Core* core, int n, float* ver,
                                  int* polygon, float (*nor)[3]) {
  // ver is already in the five-float layout, polygon holds one flag per vertex and nor one normal
  // per triangle.
  if (!core || n <= 0 || !ver || !polygon) return;
  // Normals are optional: without them each triangle gets its face normal.
  std::vector<float> faceNormals;
  if (!nor) {
    faceNormals.resize(3 * (size_t)(n / 3));
    for (int t = 0; t < n / 3; t++) {
      const float* a = ver + 15 * (size_t)t;
      TriangleFaceInwardNormal(a, a + 5, a + 10, &faceNormals[3 * (size_t)t]);
    }
  }
  // This has to run before the flags are sized, because it sets nbrEnt.
  uploadExpanded(core, n, ver, nor ? &nor[0][0] : faceNormals.data());
  PolygonOn = true;
  std::vector<unsigned char> flags(3 * (size_t)nbrEnt);
  // Only the low byte of each flag survives, to fit the one-byte GL_R8UI texels: 257 is stored as
  // 1 and 256 as 0.
  for (size_t i = 0; i < flags.size(); i++) flags[i] = (unsigned char)(polygon[i] & 0xff);
  zubReleaseTexture(core, texPolygon);
  zubReleaseBuffer(core, bufPolygon);
  texPolygon = bufPolygon = 0;
  core->glGenBuffers(1, &bufPolygon);
  core->glBindBuffer(GL_TEXTURE_BUFFER, bufPolygon);
  core->glBufferData(GL_TEXTURE_BUFFER, (GLsizeiptr)flags.size(), flags.data(), GL_STATIC_DRAW);
  core->glGenTextures(1, &texPolygon);
  // The first bind turns the generated name into a buffer texture; render connects it to
  // bufPolygon with glTexBuffer.
  core->glBindTexture(GL_TEXTURE_BUFFER, texPolygon);
  core->glBindTexture(GL_TEXTURE_BUFFER, 0);
  core->glBindBuffer(GL_TEXTURE_BUFFER, 0);
  PolygonInit = true;
}

int ZubBufferTriangle::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
                              GLSLProgram& prog, QVector<QPair<int, ZubDrawObject*>>& picking,
                              int& basePicking, ZubRenderOption opt) {
  return renderFaces(
      obj, core, prog, picking, basePicking, opt,
      [&](int& unit) {
        // NorOn asks for normals and NorInit says that their buffer exists. Without the buffer a
        // message is printed, no unit is consumed and the triangles are still drawn. Incrementing
        // unit after each texture keeps normals and polygon flags on separate units.
        if (NorOn) {
          if (!NorInit) {
            std::printf("care NorInit not defined \n");
          } else {
            core->glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
            core->glBindTexture(GL_TEXTURE_BUFFER, texNor);
            core->glTexBuffer(GL_TEXTURE_BUFFER, GL_R32F, bufNor);
            prog.setUniform("normal", unit);
            unit++;
          }
        }
        if (PolygonOn) {
          if (!PolygonInit) {
            std::printf("care PolygonInit not defined \n");
          } else {
            core->glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
            core->glBindTexture(GL_TEXTURE_BUFFER, texPolygon);
            core->glTexBuffer(GL_TEXTURE_BUFFER, GL_R8UI, bufPolygon);
            prog.setUniform("polygon", unit);
            unit++;
          }
        }
      },
      [&]() { core->glDrawArrays(GL_TRIANGLES, 0, 3 * nbrEnt); }, [](int) {});
}

// Rewrites the normals in place and leaves the positions alone. With PolygonNormalOn the object's
// stored normals are used and nor is ignored. Otherwise nor holds not normals but the three corner
// positions of each triangle, nine floats, from which face normals are computed; triangle 2 starts
// at nor[18].
void ZubBufferTriangle::updateNormals(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
                                      float* nor, ZubRenderOption opt) {
  if (!core || !obj || !NorInit) return;
  // Never write past the normal buffer made by the last upload.
  int m = obj->getNbrEnt();
  if (m > nbrEnt) m = nbrEnt;
  if (m <= 0) return;
  std::vector<float> computed;
  const float* source = nullptr;
  if (opt.PolygonNormalOn) {
    float(*stored)[3] = nullptr;
    obj->getNormals(&stored);
    if (stored) source = &stored[0][0];
  } else if (nor) {
    computed.resize(3 * (size_t)m);
    for (int t = 0; t < m; t++)
      TriangleFaceInwardNormal(nor + 9 * (size_t)t, nor + 9 * (size_t)t + 3,
                               nor + 9 * (size_t)t + 6, &computed[3 * (size_t)t]);
    source = computed.data();
  }
  // Without a source the normals of the last upload stay in effect.
  if (!source) return;
  core->glBindBuffer(GL_TEXTURE_BUFFER, bufNor);
  core->glBufferSubData(GL_TEXTURE_BUFFER, 0, (GLsizeiptr)(12 * (size_t)m), source);
}

// NorInit goes false while NorOn keeps its value, so render can tell that normals are wanted but
// not available.
void ZubBufferTriangle::releaseNorBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  zubReleaseTexture(core, texNor);
  zubReleaseBuffer(core, bufNor);
  texNor = bufNor = 0;
  NorInit = false;
}

// The normal and polygon textures are held by this class, so they are released here in addition to
// what the base class frees.
void ZubBufferTriangle::releaseAllBuffers(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  ZubBufferObject::releaseAllBuffers(core);
  releaseNorBuffers(core);
  zubReleaseTexture(core, texPolygon);
  zubReleaseBuffer(core, bufPolygon);
  texPolygon = bufPolygon = 0;
  PolygonInit = false;
}
