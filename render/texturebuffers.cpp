// Texture buffers of a buffer object: field values, the colormap and one colour with opacity
// per entity, each read by the shaders as GL_R32F texels, and their binding to texture units.
#include <QOpenGLFunctions_4_0_Core>
#include <vector>

#include "render/zubbufferobject.h"
#include "render/zubdrawclasses.h"

void zubCreateTextureBuffer(QOpenGLFunctions_4_0_Core* core, GLuint& tex, GLuint& buf, int n,
                            const float* values) {
  core->glGenBuffers(1, &buf);
  core->glBindBuffer(GL_TEXTURE_BUFFER, buf);
  core->glBufferData(GL_TEXTURE_BUFFER, (GLsizeiptr)(4 * (size_t)n), values, GL_STATIC_DRAW);
  core->glGenTextures(1, &tex);
  // A generated name becomes a texture object only when first bound; bind it once so the
  // release family (which deletes live names only) recognises it. Then the active unit gets
  // back the texture it had: a draw makes its reference colours after binding its field
  // textures, and a field whose unit was emptied reads zeros.
  GLint previous = 0;
  core->glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &previous);
  core->glBindTexture(GL_TEXTURE_BUFFER, tex);
  core->glBindTexture(GL_TEXTURE_BUFFER, (GLuint)previous);
  core->glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

void zubBindTextureBuffer(QOpenGLFunctions_4_0_Core* core, int unit, GLuint tex, GLuint buf) {
  core->glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
  core->glBindTexture(GL_TEXTURE_BUFFER, tex);
  core->glTexBuffer(GL_TEXTURE_BUFFER, GL_R32F, buf);
}

int ZubBufferObject::currentColormap() const {
  const ZubDrawPalette* p = pal ? pal : palJac ? palJac : palVal;
  return p ? (int)p->getColormap() : (int)rainbow;
}

void ZubBufferObject::createColmap(QOpenGLFunctions_4_0_Core* core) {
  releaseColmapBuffers(core);
  const int c = currentColormap();
  zubCreateTextureBuffer(core, texColmap, bufColmap, 3 * colormapSizes[c], colormapTables[c]);
  ColmapInit = true;
}

void ZubBufferObject::updateTexture(QOpenGLFunctions_4_0_Core* core, int nSol, float* sol,
                                    int nJac, float* jac, int nVal, float* val) {
  if (!core) return;
  if (nSol > 0) releaseSolBuffers(core);
  if (nJac > 0) releaseJacBuffers(core);
  if (nVal > 0) releaseValBuffers(core);
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return;
  createColmap(core);
  if (sol && nSol > 0) {
    zubCreateTextureBuffer(core, texSol, bufSol, nSol, sol);
    SolInit = true;
  }
  if (jac && nJac > 0) {
    zubCreateTextureBuffer(core, texJac, bufJac, nJac, jac);
    JacInit = true;
  }
  if (val && nVal > 0) {
    zubCreateTextureBuffer(core, texVal, bufVal, nVal, val);
    ValInit = true;
  }
}

void ZubBufferObject::updateColmapTexture(QOpenGLFunctions_4_0_Core* core) {
  if (!core) return;
  releaseColmapBuffers(core);
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return;
  createColmap(core);
}

namespace {

bool isMeshEdgeKind(int kind) { return kind == 3 || kind == 4 || kind == 5 || kind == 36; }

void modeColour(const ZubDrawObject* s, const ZubRenderOption& opt, float c[3]) {
  const bool edge = isMeshEdgeKind(s->getTyp());
  const int mode = edge ? opt.getEdgeRendering() : opt.getFaceRendering();
  const float bg = opt.BlackBackgroundOn ? 0.f : 1.f;
  switch (mode) {
    case 0:
    case 1:
      c[0] = c[1] = c[2] = bg;
      if (mode == 0 && s->getVolSurf())
        for (int k = 0; k < 3; k++) c[k] = (float)opt.RGBsignature[k];
      if (edge)
        for (int k = 0; k < 3; k++) c[k] = 1.f - c[k];
      break;
    case 2:
      zubcolor_diffuseMaterial(s->getRef(), c, 1.0f, opt.RefColor);
      break;
    default:
      for (int k = 0; k < 3; k++) c[k] = (float)opt.RGBsignature[k];
      break;
  }
}

}  // namespace

void ZubBufferObject::updateRefVao(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
                                   ZubRenderOption opt) {
  if (!core || !obj || RefInit) return;
  if (!vaoHandle || !core->glIsVertexArray(vaoHandle) || nbrEnt <= 0) return;
  const int N = obj->getNbrEnt() > 0 ? obj->getNbrEnt() : 0;
  // Entities no listed object covers stay zero: hidden.
  std::vector<float> colours(4 * (size_t)N, 0.f);
  // An object without a sub-object list stands for itself.
  ZubDrawObject* self[1] = {obj};
  int count = obj->getNbrObjects();
  ZubDrawObject** list = obj->getObjectsList();
  if (count <= 0 || !list) {
    count = 1;
    list = self;
  }
  int base = 0;
  for (int i = 0; i < count && base < N; i++) {
    ZubDrawObject* s = list[i];
    if (!s) continue;
    float c[3];
    modeColour(s, opt, c);
    if (s->getRefPicked()) c[0] = 0.f, c[1] = 1.f, c[2] = 1.f;
    const float alpha = s->getVisibility() ? opt.Opacity : 0.f;
    // Colour writes stay inside the object's block even when the listed counts exceed it.
    const int n = s->getNbrEnt() < N - base ? s->getNbrEnt() : N - base;
    for (int k = 0; k < n; k++) {
      float* t = &colours[4 * (size_t)(base + k)];
      t[0] = c[0], t[1] = c[1], t[2] = c[2], t[3] = alpha;
    }
    // Every entry of the picked list, not only the last pick: multiple selections and the
    // vertex ball light up all their entities.
    for (int k : s->getPickedIds())
      if (k >= 0 && k < n) {
        float* t = &colours[4 * (size_t)(base + k)];
        t[0] = 0.f, t[1] = 1.f, t[2] = 1.f;
      }
    base += n;
  }
  const int kind = obj->getTyp();
  const bool userCut = kind >= 49 && kind <= 56;
  if (!texRef || !core->glIsTexture(texRef) || userCut || !bufRef) {
    zubReleaseTexture(core, texRef);
    zubReleaseBuffer(core, bufRef);
    texRef = bufRef = 0;
    zubCreateTextureBuffer(core, texRef, bufRef, 4 * N, colours.data());
  } else {
    core->glBindBuffer(GL_TEXTURE_BUFFER, bufRef);
    core->glBufferSubData(GL_TEXTURE_BUFFER, 0, (GLsizeiptr)(colours.size() * sizeof(float)),
                          colours.data());
    core->glBindBuffer(GL_TEXTURE_BUFFER, 0);
  }
  RefInit = true;
}

void ZubBufferObject::updateRefAndBind(ZubDrawObject* obj, QOpenGLFunctions_4_0_Core* core,
                                       ZubRenderOption opt, GLSLProgram& prog, int& unit) {
  if (!core) return;
  updateRefVao(obj, core, opt);
  zubBindTextureBuffer(core, unit, texRef, bufRef);
  prog.setUniform("texref", unit);
  unit += 1;
}

void ZubBufferObject::activeAndBindTexturesPal(QOpenGLFunctions_4_0_Core* core, GLSLProgram& prog,
                                               int& unit) {
  if (!core) return;
  const bool anyPalette = pal || palJac || palVal;
  if (anyPalette) {
    zubBindTextureBuffer(core, unit, texColmap, bufColmap);
    prog.setUniform("colmap", unit);
    prog.setUniform("colmapsiz", colormapSizes[currentColormap()]);
    core->glBindBuffer(GL_TEXTURE_BUFFER, 0);
    unit += 1;
  }
  // An object without a field palette shows no field, whatever the switches say: a program
  // compiled without a field would otherwise paint the faces black.
  if (!pal) {
    prog.setUniform("SolOn", 0);
    prog.setUniform("IsoOn", 0);
  }
  if (prog.getsolexist()) {
    // The programs compiled with a field declare its samplers: give them a placeholder.
    const float zero = 0.f;
    if (!SolInit) {
      zubCreateTextureBuffer(core, texSol, bufSol, 1, &zero);
      SolInit = true;
    }
    if (!ColmapInit) {
      zubCreateTextureBuffer(core, texColmap, bufColmap, 1, &zero);
      ColmapInit = true;
    }
    if (!palJac) {
      prog.setUniform("JacOn", 0);
      prog.setUniform("JacIsoOn", 0);
    }
    if (!palVal) prog.setUniform("ValOn", 0);
    if (!anyPalette) {
      zubBindTextureBuffer(core, unit, texColmap, bufColmap);
      unit += 1;
    }
    if (!pal) {
      zubBindTextureBuffer(core, unit, texSol, bufSol);
      unit += 1;
    }
  }
  if (pal) {
    zubBindTextureBuffer(core, unit, texSol, bufSol);
    prog.setUniform("Palette", 5, pal->getPal());
    prog.setUniform("tex", unit);
    prog.setUniform("solDeg", solDeg);
    prog.setUniform("nbrIso", pal->getNbrIso());
    prog.setUniform("NbrUsrIso", pal->getNbrUsrIso());
    prog.setUniform("UsrIso", pal->getNbrUsrIso(), pal->getUsrIso());
    unit += 1;
  }
  if (palJac) {
    zubBindTextureBuffer(core, unit, texJac, bufJac);
    prog.setUniform("JacPalette", 5, palJac->getPal());
    prog.setUniform("texjac", unit);
    prog.setUniform("jacDeg", jacDeg);
    prog.setUniform("nbrJacIso", palJac->getNbrIso());
    prog.setUniform("nbrUsrJacIso", palJac->getNbrUsrIso());
    prog.setUniform("UsrJacIso", 9, palJac->getUsrIso());
    unit += 1;
  }
  if (palVal) {
    zubBindTextureBuffer(core, unit, texVal, bufVal);
    prog.setUniform("ValPalette", 5, palVal->getPal());
    prog.setUniform("texval", unit);
    prog.setUniform("valDeg", valDeg);
    unit += 1;
  }
}
