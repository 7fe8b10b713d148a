// OpenGL set-up of the scene window and its shader programs: version check, function table,
// fixed state, compilation options, compile-on-first-use and the per-degree compile-and-draw
// operations of triangles, quadrilaterals and edges.
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "scene/zubscenewindow.h"

// Builds one table row from a member name. Token pasting derives the flag, so textSha gives
// &textSha, &textShaCompiled and "TextSha". A program listed here therefore needs a bool member of
// the same name with Compiled appended.
#define ZUB_PROGRAM(member, name) \
  { &ZubSceneWindow::member, &ZubSceneWindow::member##Compiled, name }

// The forty programs in declaration order. Several members share a catalogue name: they are
// separate program objects with flags of their own, so that the kind groups they serve never
// share one.
const ZubSceneWindow::ProgramSlot ZubSceneWindow::kProgramSlots[] = {
    ZUB_PROGRAM(textSha, "TextSha"),
    ZUB_PROGRAM(crnSha, "CrnSha"),
    ZUB_PROGRAM(ridSha, "RidSha"),
    ZUB_PROGRAM(edgSha, "EdgSha"),
    ZUB_PROGRAM(p2EdgSha, "P2EdgSha"),
    ZUB_PROGRAM(p3EdgSha, "P3EdgSha"),
    ZUB_PROGRAM(p4EdgSha, "P4EdgSha"),
    ZUB_PROGRAM(p1SrfTriSha, "P1TriSha"),
    ZUB_PROGRAM(p1TriSha, "P1TriSha"),
    ZUB_PROGRAM(q1QuaSha, "Q1QuaSha"),
    ZUB_PROGRAM(q2QuaSha, "Q2QuaSha"),
    ZUB_PROGRAM(q3QuaSha, "Q3QuaSha"),
    ZUB_PROGRAM(q4QuaSha, "Q4QuaSha"),
    ZUB_PROGRAM(tetSha, "TetSha"),
    ZUB_PROGRAM(pntSha, "PntSha"),
    ZUB_PROGRAM(scnSha, "ScnSha"),
    ZUB_PROGRAM(pntPickSha, "PntPickSha"),
    ZUB_PROGRAM(p2TriSha, "P2TriSha"),
    ZUB_PROGRAM(p3TriSha, "P3TriSha"),
    ZUB_PROGRAM(p4TriSha, "P4TriSha"),
    ZUB_PROGRAM(patSha, "PatSha"),
    ZUB_PROGRAM(clipSha, "ClipSha"),
    ZUB_PROGRAM(palSha, "PalSha"),
    ZUB_PROGRAM(metSha, "MetSha"),
    ZUB_PROGRAM(axisSha, "AxisSha"),
    ZUB_PROGRAM(vecTriSha, "VecTriSha"),
    ZUB_PROGRAM(cadBoxSha, "CADBoxSha"),
    ZUB_PROGRAM(p1CustomTriSha, "P1TriSha"),
    ZUB_PROGRAM(p2CustomTriSha, "P2TriSha"),
    ZUB_PROGRAM(p3CustomTriSha, "P3TriSha"),
    ZUB_PROGRAM(p4CustomTriSha, "P4TriSha"),
    ZUB_PROGRAM(q1CustomQuaSha, "Q1QuaSha"),
    ZUB_PROGRAM(q2CustomQuaSha, "Q2QuaSha"),
    ZUB_PROGRAM(q3CustomQuaSha, "Q3QuaSha"),
    ZUB_PROGRAM(q4CustomQuaSha, "Q4QuaSha"),
    ZUB_PROGRAM(polygonSha, "PolygonSha"),
    ZUB_PROGRAM(polyhedraSha, "PolyhedraSha"),
    ZUB_PROGRAM(normalsSha, "NormalsSha"),
    ZUB_PROGRAM(vecArrowSha, "VecArrowSha"),
    ZUB_PROGRAM(pntCustomSha, "PntCustomSha"),
};
#undef ZUB_PROGRAM
// Derived from the table itself, so the loops that reset, count or prepare programs stay in step
// when a row is added.
const int ZubSceneWindow::kProgramSlotCount =
    (int)(sizeof(kProgramSlots) / sizeof(kProgramSlots[0]));

void ZubSceneWindow::initialize() {
  QOpenGLContext* ctx = getOpenGLContext();
  if (!ctx) return;
  const QPair<int, int> version = ctx->format().version();
  // Pairs compare by major number, then minor: 3.3 is below 4.0 and refused, while 4.0 and 4.1
  // pass.
  if (version < qMakePair(4, 0)) {
    std::printf(" \n \n \n");
    std::printf(" ----------------------------------------------------------------------- \n");
    std::printf("|                                                                       |\n");
    std::printf("|  \33[31mYou cannot use zubel 4 on your host as openGL 4 is required, sorry !\33[0m |\n");
    std::printf("|  \33[31mThe openGL context is %d.%d\33[0m                                            |\n",
                version.first, version.second);
    std::printf("|                                                                       |\n");
    std::printf(" -----------------------------------------------------------------------  \n");
    std::printf(" \n \n \n");
    std::printf("  You can visit the project's pages \n");
    std::printf("  for more information. \n");
    std::printf(" \n\n");
    std::fflush(stdout);
    if (exitOnOldGL) std::exit(1);
    std::printf("  The window won't display anything !\n\n");
    std::fflush(stdout);
    welcomePending = false;
  }
  // Also reached with a context that is too old when exitOnOldGL is false. setGLfunc then leaves
  // glFunc null, and iniOpenGLProgs returns before it touches any flag or program.
  iniOpenGLProgs();
  renderNow();
}

// Clears the pointer first, so every failure path leaves glFunc null, which is the value the other
// methods test before they call OpenGL.
void ZubSceneWindow::setGLfunc() {
  glFunc = nullptr;
  QOpenGLContext* ctx = getOpenGLContext();
  if (!ctx) return;
  // A context older than 4.0 must not hand out a 4.0 table: its entry points would be missing.
  if (ctx->format().version() < qMakePair(4, 0)) return;
  glFunc = ctx->versionFunctions<QOpenGLFunctions_4_0_Core>();
  if (glFunc && !glFunc->initializeOpenGLFunctions()) glFunc = nullptr;
}

void ZubSceneWindow::prepareRender() {
  if (!glFunc) return;
  glFunc->glEnable(GL_MULTISAMPLE);
  glFunc->glEnable(GL_DEPTH_TEST);
  glFunc->glDepthMask(GL_TRUE);
  glFunc->glEnable(GL_BLEND);
  glFunc->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Pixel-store settings belong to the context and affect every later texture upload. Zero here
  // means rows are read from the start of the data, with no skipped part and no byte swapping.
  const GLenum zeroed[] = {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH,
                           GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS};
  for (GLenum e : zeroed) glFunc->glPixelStorei(e, 0);
  // Rows are taken as tightly packed. With the default alignment of 4, a row of 5 RGB texels (15
  // bytes) would be read as if it took 16, and each following row would shift.
  glFunc->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Lets the vertex shader set the size of a point through gl_PointSize; otherwise the fixed
  // glPointSize value applies.
  glFunc->glEnable(GL_PROGRAM_POINT_SIZE);
}

// Puts the window in its starting state for the current context: each program is marked as not
// compiled, so it is built at its first use, and the overlay records are marked out of date.
void ZubSceneWindow::iniOpenGLProgs() {
  setGLfunc();
  if (!glFunc) return;
  for (int i = 0; i < kProgramSlotCount; i++) this->*kProgramSlots[i].compiled = false;
  vecArrowsReady = metrixReady = normalsArrowsReady = verNormalsArrowsReady = false;
  // Has to come before any compilation, since compileOnNeed gives up on a program whose
  // checkGLfunc fails.
  for (int i = 0; i < kProgramSlotCount; i++) (this->*kProgramSlots[i].program).setGLfunc(glFunc);
  prepareRender();
  const char* vendor = (const char*)glFunc->glGetString(GL_VENDOR);
  // glGetString can return null, hence the test before the search. The flag is only raised here,
  // and it reaches the shaders through setCompilationOptions.
  if (vendor && std::strstr(vendor, "Apple")) appleRenderer = true;
}

// Writes through a reference into the program's own options. compileOnNeed calls this just before
// it compiles, so a value such as stl or pntSphere set on the program beforehand is overwritten.
void ZubSceneWindow::setCompilationOptions(GLSLProgram& prog) {
  ZubCompilationOption& o = prog.getOptions();
  o.sol = sol ? 1 : 0;
  o.jac = jacExist ? 1 : 0;
  o.val = valExist ? 1 : 0;
  o.deg = maxDegSol;
  o.jacDeg = maxDegJac;
  o.stl = 0;
  o.appleRenderer = appleRenderer;
  o.pntSphere = false;
}

// Leaves the flag false when the name is not in the catalogue or the program has no function
// table. Callers therefore test the flag afterwards and skip drawing, and the next call tries
// again.
void ZubSceneWindow::compileOnNeed(GLSLProgram& prog, bool& compiled, const char* progName,
                                   bool withSolExist) {
  if (compiled) return;
  const ZubShaderProgramDesc* desc = zubFindShaderProgram(progName);
  if (!desc || !prog.checkGLfunc()) return;
  setCompilationOptions(prog);
  zubCompileShaderProgram(prog, *desc, prog.getOptions());
  compiled = true;
  if (withSolExist) prog.setsolexist(solExist);
}

int ZubSceneWindow::compiledProgramCount() const {
  int n = 0;
  for (int i = 0; i < kProgramSlotCount; i++) n += this->*kProgramSlots[i].compiled ? 1 : 0;
  return n;
}

// Each program is rebuilt at its next use with the options of that moment. Programs not yet
// compiled are passed over.
void ZubSceneWindow::resetShaderCompilation() {
  for (int i = 0; i < kProgramSlotCount; i++) {
    const ProgramSlot& s = kProgramSlots[i];
    if (!(this->*s.compiled)) continue;
    this->*s.compiled = false;
    (this->*s.program).reset();
  }
}

void ZubSceneWindow::resetTextShaderCompilation() {
  if (!textShaCompiled) return;
  textShaCompiled = false;
  textSha.reset();
}

// A kind may be absent or present with an empty container; both count as having no objects.
// constFind looks the key up without inserting it.
bool ZubSceneWindow::hasObjects(int kind) const {
  auto it = sceneObjects.constFind(kind);
  return it != sceneObjects.constEnd() && !it.value().isEmpty();
}

QList<ZubDrawObject*> ZubSceneWindow::objectsOf(int kind) const {
  return sceneObjects.value(kind).values();
}

namespace {

// Indexed directly by degree, with slot 0 unused: degree 2 gives "P2TriSha". The range 1 to 4 must
// be checked before the lookup.
const char* const kTriangleNames[5] = {nullptr, "P1TriSha", "P2TriSha", "P3TriSha", "P4TriSha"};
const char* const kQuadNames[5] = {nullptr, "Q1QuaSha", "Q2QuaSha", "Q3QuaSha", "Q4QuaSha"};
const char* const kEdgeNames[5] = {nullptr, "EdgSha", "P2EdgSha", "P3EdgSha", "P4EdgSha"};

}  // namespace

void ZubSceneWindow::compileDrawPkTriangles(int kind, int degree, GLSLProgram& prog,
                                            bool& compiled) {
  setCompilationOptions(prog);
  if (!hasObjects(kind)) return;
  if (!compiled) {
    if (degree < 1 || degree > 4) {
      std::printf("compileDrawPkTriangles case degree %d not considered \n", degree);
      return;
    }
    compileOnNeed(prog, compiled, kTriangleNames[degree], true);
    if (!compiled) return;
  }
  // The test above looks at sceneObjects, but drawing walks drawObjects, so a program can be
  // compiled while nothing of its kind is drawn.
  const QList<ZubDrawObject*> objects = drawObjects.value(kind).values();
  for (ZubDrawObject* o : objects) setUniformAndDrawObject(o, prog, degree != 1);
}

void ZubSceneWindow::compileDrawQkQuadrilaterals(int kind, int degree, GLSLProgram& prog,
                                                 bool& compiled) {
  setCompilationOptions(prog);
  if (!hasObjects(kind)) return;
  if (!compiled) {
    if (degree < 1 || degree > 4) {
      std::printf("compileDrawQkQuadrilaterals case degree %d not considered \n", degree);
      return;
    }
    compileOnNeed(prog, compiled, kQuadNames[degree], true);
    if (!compiled) return;
  }
  const QList<ZubDrawObject*> objects = drawObjects.value(kind).values();
  // Passes true for every degree, 1 included, whereas the triangles pass false for degree 1.
  for (ZubDrawObject* o : objects) setUniformAndDrawObject(o, prog, true);
}

// Unlike the two face methods, it does not hand solExist to the program, and it checks each
// object's buffer and sets the uniforms itself.
void ZubSceneWindow::compileDrawPkEdges(int kind, int degree, GLSLProgram& prog, bool& compiled) {
  setCompilationOptions(prog);
  if (!hasObjects(kind)) return;
  if (!compiled) {
    if (degree < 1 || degree > 4) {
      std::printf("compileDrawPkEdges case degree %d not considered \n", degree);
      return;
    }
    compileOnNeed(prog, compiled, kEdgeNames[degree], false);
    if (!compiled) return;
  }
  const QList<ZubDrawObject*> objects = drawObjects.value(kind).values();
  for (ZubDrawObject* o : objects) {
    // One test covers an object without an entry and an entry holding a null buffer; either way
    // the object is reported and the others are still drawn.
    auto it = objectBuffers.constFind(o);
    if (it == objectBuffers.constEnd() || !it.value()) {
      std::cout << " warning : no attachData to object of type " << ZubDrawTyp2Str(o->getTyp())
                << " with ref " << o->getRef() << std::endl;
      continue;
    }
    if (it.value()->getNbrEnt() <= 0) continue;
    // Must precede the uniform calls, because glUniform acts on the program in use.
    prog.use();
    // The two flags exclude each other: degree 3 gives true and false, while degree 1 gives false
    // and the value of appleRenderer.
    setEdgesUniformVariables(ren, prog, degree != 1, appleRenderer && degree == 1);
    setUniformVariables(prog);
    setUniformVariables(prog, o);
    drawObject(o, prog);
  }
}

void ZubSceneWindow::setHighLightAllCustom() {
  // In mini-mesh mode the highlights belong to the mini-mesh: left as they are.
  if (miniMeshOn) return;
  // Custom faces light up as a whole while any of their sub-objects has a picked entity.
  int count = 0;
  // The count over all eight kinds must be finished before any highlight is set. One picked entity
  // under a kind 76 object also lights the objects of kind 69.
  for (int kind = 69; kind <= 76; kind++)
    for (ZubDrawObject* o : objectsOf(kind)) {
      ZubDrawObject** list = o ? o->getObjectsList() : nullptr;
      for (int i = 0; list && i < o->getNbrObjects(); i++)
        if (list[i] && !list[i]->getPickedIds().empty()) count++;
    }
  // Runs for a zero count too, which is how the highlight goes out once the last picked entity is
  // released.
  for (int kind = 69; kind <= 76; kind++)
    for (ZubDrawObject* o : objectsOf(kind))
      if (o) o->setHighLight(count > 0);
}
