// The palette bar, volume tetrahedra and CAD patches.
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>
#include <vector>

#include "render/zubbufferclasses.h"
#include "render/zubdrawobject.h"

// --- palette bar -------------------------------------------------------------------------------

void ZubBufferPalette::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int ne,
                                 const int* idx) {
  // A refused call leaves the buffers and counts of the previous upload as they were.
  if (!core || nv <= 0 || ne <= 0 || !xyz || !idx) return;
  // Each bar element is sent as four vertices, the number render multiplies nbrEnt by. The upload
  // has to precede updateTexture, which creates the colormap only when the vertex array is live
  // and nbrEnt is positive.
  uploadPatches(core, nv, xyz, ne, idx, 4);
  // No field values: only the colormap of the palette is rebuilt.
  updateTexture(core, 0, nullptr, 0, nullptr, 0, nullptr);
}

int ZubBufferPalette::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
                             GLSLProgram& prog) {
  // The bar needs pal itself, even though currentColormap would fall back to another palette or to
  // rainbow.
  if (!core || !obj || !obj->getVisibility() || !pal) return 0;
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return 0;
  setRef(obj->getRef());
  // Unit 0 is fixed here, since the colormap is the sole texture the bar binds.
  zubBindTextureBuffer(core, 0, texColmap, bufColmap);
  prog.setUniform("colmap", 0);
  // The size counts colours, not texels: createColmap uploads three floats per colour and each one
  // is a separate GL_R32F texel.
  prog.setUniform("colmapsiz", colormapSizes[currentColormap()]);
  core->glBindVertexArray(vaoHandle);
  // A lines-adjacency primitive takes exactly four vertices, so the geometry stage receives a
  // whole quadrilateral at once.
  core->glDrawArrays(GL_LINES_ADJACENCY, 0, 4 * nbrEnt);
  core->glBindVertexArray(0);
  core->glActiveTexture(GL_TEXTURE0);
  core->glBindTexture(GL_TEXTURE_BUFFER, 0);
  obj->setNbrEnt(nbrEnt);
  return nbrEnt;
}

// --- volume tetrahedra ---------------------------------------------------------------------------

void ZubBufferTetra::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, int ne,
                               const int* idx) {
  std::printf("updateVao Tetra \n");
  uploadPatches(core, nv, xyz, ne, idx, 4);
}

int ZubBufferTetra::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
                           QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
                           ZubRenderOption opt) {
  std::printf("render Tetra \n");
  if (!core || !obj || !obj->getVisibility()) return 0;
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return 0;
  setRef(obj->getRef());
  int unit = 0;
  // unit is passed by reference and moves on with each texture bound. With only pal set, the
  // colormap takes unit 0, the field unit 1 and texref unit 2, which leaves unit at 3 for the
  // cleanup loop.
  activeAndBindTexturesPal(core, prog, unit);
  updateRefAndBind(obj, core, opt, prog, unit);
  core->glBindVertexArray(vaoHandle);
  recordPicking(obj, prog, picking, basePicking);
  // The patch size is context state, not part of the vertex array, so it is set before the draw in
  // case another draw used a different size.
  core->glPatchParameteri(GL_PATCH_VERTICES, 4);
  core->glDrawArrays(GL_PATCHES, 0, 4 * nbrEnt);
  core->glBindVertexArray(0);
  // Empties exactly the units counted above, so that no texture buffer stays bound for the next
  // draw.
  for (int i = 0; i < unit; i++) {
    core->glActiveTexture(GL_TEXTURE0 + (GLenum)i);
    core->glBindTexture(GL_TEXTURE_BUFFER, 0);
  }
  obj->setNbrEnt(nbrEnt);
  return nbrEnt;
}

// --- CAD patches ----------------------------------------------------------------------------------

void ZubBufferPatch::updateVao(QOpenGLFunctions_4_0_Core* core, int nv, float* xyz, float* nor,
                               int ne, const int* idx) {
  if (!core || nv <= 0 || ne <= 0 || !xyz || !idx || !nor) return;
  // Three vertices of their own per triangle (position and normal), triangle after triangle:
  // the shaders number the triangles from gl_VertexID / 3 of the non-indexed draw.
  const size_t m = 3 * (size_t)ne;
  // Six floats per vertex: position, then normal. Two triangles sharing an edge (nv 4, ne 2) give
  // m = 6 and 36 floats, because shared vertices are repeated.
  std::vector<float> interleaved(6 * m);
  for (size_t i = 0; i < m; i++) {
    const int v = idx[i];
    // One bad index drops the whole upload, and the zero nbrEnt makes render return 0 until a
    // valid upload arrives.
    if (v < 0 || v >= nv) {  // a bad index must not read past the positions
      nbrVer = nbrEnt = 0;
      releaseBuffers(core);
      return;
    }
    for (int c = 0; c < 3; c++) {
      interleaved[6 * i + (size_t)c] = xyz[3 * (size_t)v + (size_t)c];
      interleaved[6 * i + 3 + (size_t)c] = nor[3 * (size_t)v + (size_t)c];
    }
  }
  // nbrVer counts the repeated vertices, not the nv positions passed in.
  nbrVer = (int)m;
  nbrEnt = ne;
  // The old names are released before new ones overwrite the handles, otherwise their GPU memory
  // could no longer be freed.
  releaseBuffers(core);
  core->glGenVertexArrays(1, &vaoHandle);
  core->glBindVertexArray(vaoHandle);
  core->glGenBuffers(1, vbo);
  core->glBindBuffer(GL_ARRAY_BUFFER, vbo[0]);
  core->glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
  core->glEnableVertexAttribArray(0);
  // The stride of 24 bytes is six floats; the normal starts at byte 12, after the three position
  // floats. The vertex array records vbo[0] as the source, so render binds the array alone.
  core->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, nullptr);
  core->glEnableVertexAttribArray(1);
  core->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, (const void*)12);
  core->glBindVertexArray(0);
  core->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

int ZubBufferPatch::render(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
                           QVector<QPair<int, ZubDrawObject*>>& picking, int& basePicking,
                           ZubRenderOption) {
  if (!core || !obj || !obj->getVisibility()) return 0;
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return 0;
  setRef(obj->getRef());
  const int n = obj->getNbrObjects();
  ZubDrawObject** list = obj->getObjectsList();
  core->glBindVertexArray(vaoHandle);
  if (n > 0 && list) {
    for (int i = 0; i < n; i++) {
      prog.use();
      ZubDrawObject* face = list[i];
      // A skipped face takes no identifiers: basePicking stays where it is and no picking entry is
      // added.
      if (!face || !face->getVisibility()) continue;
      // A face's range is clamped to the triangles the buffer holds.
      const int first = face->getOffset();
      int count = face->getNbrEnt();
      if (first < 0 || first >= nbrEnt) continue;
      // With nbrEnt 10, a face starting at 8 with 5 triangles is cut to 2.
      if (count > nbrEnt - first) count = nbrEnt - first;
      prog.setUniform("offset", first);
      prog.setUniform("HighLightAll", face->getHighLight());
      // The shader's triangle number counts from the buffer's start: the face's first
      // triangle must get the face's first identifier.
      prog.setUniform("BasePicking", basePicking - first);
      // The entry is stored before basePicking moves, so it holds the face's first identifier.
      // With basePicking 100 and first 8 the uniform is 92, and triangle 8 gets 92 + 8 = 100.
      picking.append(qMakePair(basePicking, face));
      core->glDrawArrays(GL_TRIANGLES, 3 * first, 3 * count);
      // The face reserves identifiers for its full count, even when fewer triangles were drawn.
      basePicking += face->getNbrEnt();
    }
  } else {
    // Without a face list the object stands for the whole buffer, which starts at triangle 0, so
    // the base needs no shift.
    prog.setUniform("BasePicking", basePicking);
    picking.append(qMakePair(basePicking, obj));
    basePicking += obj->getNbrEnt();
    core->glDrawArrays(GL_TRIANGLES, 0, 3 * nbrEnt);
  }
  core->glBindVertexArray(0);
  // The count reported is that of the buffer, whether or not some faces were hidden.
  obj->setNbrEnt(nbrEnt);
  return nbrEnt;
}
