// Construction, defaults, hooks with printing defaults, banner and driver report, dimension,
// and the palette bookkeeping of the scene (field names and palette-bar layout).
#include "scene/zubscenewindow.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

// The application entry links its own banner; a program built without it prints this one.
__attribute__((weak)) void printZubelHeader() {
  std::printf("\n  Zubel 4\n\n");
}

int decode_id(int red, int green, int blue, int alpha) {
  // Blue is the lowest byte, then green, red and alpha: (1, 2, 3, 0) gives 65536 + 512 + 3 =
  // 66051. The sum is built unsigned because an alpha of 128 or more reaches the sign bit; such an
  // id comes back negative.
  const unsigned id = (unsigned)(blue & 0xff) + ((unsigned)(green & 0xff) << 8) +
                      ((unsigned)(red & 0xff) << 16) + ((unsigned)(alpha & 0xff) << 24);
  return (int)id;
}

ZubSceneWindow::ZubSceneWindow(QSurfaceFormat format) {
  iniZubSceneWindow(nullptr, false);
  setFormat(format);
}

ZubSceneWindow::ZubSceneWindow() { iniZubSceneWindow(nullptr, false); }

ZubSceneWindow::ZubSceneWindow(bool exitOnOld) { iniZubSceneWindow(nullptr, exitOnOld); }

ZubSceneWindow::ZubSceneWindow(const char* text, bool exitOnOld) {
  iniZubSceneWindow(text, exitOnOld);
}

ZubSceneWindow::~ZubSceneWindow() {
  // The registry's buffer objects, the palettes made by field uploads, the picking
  // framebuffer and the owned texts go with the window; draw objects stay with their creator.
  releaseSceneGPU();
  for (ZubDrawPalette* p : ownPalettes) delete p;
  ownPalettes.clear();
  // These texts come from malloc and calloc, so they go back through free, not delete; free
  // accepts null for those never set.
  std::free(name);
  std::free(screenshotName);
  std::free(verSolNames);
  std::free(eltSolNames);
}

void ZubSceneWindow::releaseSceneGPU() {
  QOpenGLContext* ctx = getOpenGLContext();
  bool current = false;
  // GL names can be deleted only while their context is current. If it cannot be made current,
  // core stays null and the code below frees the C++ side alone.
  if (ctx && glFunc) current = ctx->makeCurrent(this);
  QOpenGLFunctions_4_0_Core* core = current ? glFunc : nullptr;
  for (auto it = objectBuffers.begin(); it != objectBuffers.end(); ++it) {
    ZubBufferObject* buf = it.value();
    if (!buf) continue;
    // The GL buffers must go first, since their names are lost once the object is deleted.
    if (core) buf->releaseAllBuffers(core);
    delete buf;
  }
  objectBuffers.clear();
  sceneObjects.clear();
  drawObjects.clear();
  if (core) {
    if (pickingFbo && core->glIsFramebuffer(pickingFbo)) core->glDeleteFramebuffers(1, &pickingFbo);
    if (pickingTexture && core->glIsTexture(pickingTexture)) core->glDeleteTextures(1, &pickingTexture);
    if (pickingDepthBuffer && core->glIsRenderbuffer(pickingDepthBuffer))
      core->glDeleteRenderbuffers(1, &pickingDepthBuffer);
    // The table holds pointers to members, so one loop handles each program slot of the window. A
    // program without an entry in kProgramSlots is not released here, and the compiled flag guards
    // slots that were never built.
    for (int i = 0; i < kProgramSlotCount; i++) {
      const ProgramSlot& s = kProgramSlots[i];
      if (this->*s.compiled) (this->*s.program).reset();
      this->*s.compiled = false;
    }
  }
  // Cleared even when nothing could be deleted, so a later call does not act on stale names.
  pickingFbo = pickingTexture = pickingDepthBuffer = 0;
  // The font handler's textures and buffers belong to this context; without it current they
  // cannot be deleted, only forgotten with the context itself.
  if (fontH) {
    releaseFontHandler(core, fontH);
    delete fontH;
    fontH = nullptr;
  }
}

// Meant for construction: several pointers below are set to null without being freed, so running
// it on a window already in use would lose what they own. name and screenshotName are freed first
// and must already hold null or a malloc result.
void ZubSceneWindow::iniZubSceneWindow(const char* text, bool exitOnOld) {
  myTimer.start();
  const double inf = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; i++) {
    // An inverted, infinite box is the neutral start for growing: the first finite box given to
    // updateBoundingBox replaces both bounds. With 2 to 5 on x, 2 is below +inf and 5 above -inf,
    // so the box becomes 2 to 5.
    bbox[2 * i] = inf;
    bbox[2 * i + 1] = -inf;
  }
  boxSize = 1;
  useBoundingBox = checkSurf = false;
  scaling[0] = scaling[1] = scaling[2] = 0;
  scaling[3] = 1;
  std::free(name);
  name = nullptr;
  // The window keeps its own copy, so the caller's string may go away. Without a text, or if the
  // allocation fails, name stays null.
  if (text) {
    const size_t n = std::strlen(text) + 1;
    name = (char*)std::malloc(n);
    if (name) std::memcpy(name, text, n);
  }
  for (int i = 0; i < 3; i++) sceneCenter[i] = planeCenter[i] = 0;
  dim = navDim = 3;
  dimSet = false;
  solTime = 0;
  solIteration = 0;
  solLocation = 0;
  nbrVerSol = ithVerSol = nbrEltSol = ithEltSol = 1;
  jacMode = vecComp = valMode = 0;
  sol = solExist = jacExist = valExist = capping = false;
  disPnt = numPnt = showVecTri = showVolTet = false;
  vectorSolution = volumeObjects = false;
  animateOn = playAllOn = cutReady = cutStale = false;
  renumInfo = dispTime = warpOn = solScaled = solShifted = scrolling = false;
  maxDegSol = 0;
  maxDegJac = 2;
  fov = 30;
  pickingOn = false;
  basePicking = 0;
  pickMode = 1;
  pickingFbo = pickingTexture = pickingDepthBuffer = 0;
  pickingWidth = pickingHeight = 0;
  nearPlane = 1;
  farPlane = 5;
  axisU = 0.9f;
  axisV = -0.85f;
  axisLength = 0.1f;
  metScale = 1.0f;
  sizeVecArrow = sizeVerNormals = sizeAllNormals = 50;
  multiPicking = false;
  mousePos = QPoint(0, 0);
  multiPickedObjects.clear();
  glFunc = nullptr;
  exitOnOldGL = exitOnOld;
  welcomePending = true;
  useCutPlane = showBbox = showVecArrows = colorVecArrows = screenshotPending = false;
  std::free(screenshotName);
  screenshotName = nullptr;
  scenePalette = sceneJacPalette = sceneValPalette = nullptr;
  fontH = nullptr;
  mtxH = mtxH3d = nullptr;
  matrixH = nullptr;
  allNormalsH = verNormalsH = pickedNormalsH = nullptr;
  vecArrowsH = nullptr;
  frameCount = 0;
}

void ZubSceneWindow::welcome() {
  printZubelHeader();
  dumpGLInfo(false);
}

void ZubSceneWindow::dumpGLInfo(bool extensions) {
  // glFunc is null from construction until it is set elsewhere, so an early call prints nothing.
  // The queries below need the window's context to be current.
  if (!glFunc) return;
  const char* renderer = (const char*)glFunc->glGetString(GL_RENDERER);
  const char* vendor = (const char*)glFunc->glGetString(GL_VENDOR);
  const char* version = (const char*)glFunc->glGetString(GL_VERSION);
  const char* glsl = (const char*)glFunc->glGetString(GL_SHADING_LANGUAGE_VERSION);
  GLint major = 0, minor = 0;
  glFunc->glGetIntegerv(GL_MAJOR_VERSION, &major);
  glFunc->glGetIntegerv(GL_MINOR_VERSION, &minor);
  QOpenGLContext* ctx = getOpenGLContext();
  if (!ctx) return;
  // glGetString may return null, which %s must not receive, so an empty string takes its place.
  std::printf("  GL   Vendor        : %s\n", vendor ? vendor : "");
  std::printf("  GL   Renderer      : %s\n", renderer ? renderer : "");
  std::printf("  GL   Version       : %s\n", version ? version : "");
  std::printf("  GL   Version       : %d.%d\n", major, minor);
  std::printf("  GLSL Version       : %s\n", glsl ? glsl : "");
  std::printf("  Depth buffer       : %d bits\n", ctx->format().depthBufferSize());
  std::printf("  Retina pixel ratio : %3.1f \n", devicePixelRatio());
  if (extensions) {
    GLint n = 0;
    glFunc->glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    auto* f = ctx->versionFunctions<QOpenGLFunctions_4_0_Core>();
    // A core profile gives the extensions one at a time by index. The test on f skips the list
    // when the 4.0 functions are not available.
    for (GLint i = 0; i < n && f; i++) {
      const char* e = (const char*)f->glGetStringi(GL_EXTENSIONS, (GLuint)i);
      std::printf("%s\n", e ? e : "");
    }
  }
  std::fflush(stdout);
}

void ZubSceneWindow::setDim(int d) {
  // The first call sets both dimensions, even below the default 3. Later calls can only raise dim
  // and leave navDim alone: 2 followed by 3 gives dim 3 with navDim still 2, and a further 2
  // changes nothing.
  if (!dimSet) {
    dim = navDim = d;
    dimSet = true;
  } else if (d > dim) {
    dim = d;
  }
}

void ZubSceneWindow::updateSolution(int) {
  std::printf("virtual function updateSolution is called !!! \n");
  std::fflush(stdout);
}

void ZubSceneWindow::resizeWindow(int, int) {
  std::printf("virtual function resizeWindow is called !!! \n");
  std::fflush(stdout);
}

// --- palettes of the scene -------------------------------------------------------------------

void ZubSceneWindow::resetPaletteParameters(int nbrVer, int nbrElt) {
  // Drops all earlier names, so the setters must be called again after this. Names are numbered
  // from 1, hence one slot more than the count: 3 fields take 4 slots. A negative count is taken
  // as 0.
  std::free(verSolNames);
  std::free(eltSolNames);
  verSolNames = eltSolNames = nullptr;
  nbrVerSolNames = nbrVer < 0 ? 0 : nbrVer;
  nbrEltSolNames = nbrElt < 0 ? 0 : nbrElt;
  // calloc makes every slot an empty string, slot 0 included.
  verSolNames = (char*)std::calloc((size_t)nbrVerSolNames + 1, kSolNameSize);
  eltSolNames = (char*)std::calloc((size_t)nbrEltSolNames + 1, kSolNameSize);
  // With a count of 0 the range check in copyName refuses each index, so a failed allocation makes
  // the setters return false.
  if (!verSolNames) nbrVerSolNames = 0;
  if (!eltSolNames) nbrEltSolNames = 0;
}

static bool copyName(char* table, int count, int i, const char* text) {
  if (!table || !text || i < 1 || i > count) return false;
  char* slot = table + (size_t)i * ZubSceneWindow::kSolNameSize;
  // A longer text is cut to kSolNameSize - 1 bytes. strncpy adds no terminator when the text fills
  // the space, so the last byte is set by hand.
  std::strncpy(slot, text, ZubSceneWindow::kSolNameSize - 1);
  slot[ZubSceneWindow::kSolNameSize - 1] = '\0';
  return true;
}

bool ZubSceneWindow::setVerSolName(int i, const char* text) {
  return copyName(verSolNames, nbrVerSolNames, i, text);
}

bool ZubSceneWindow::setEltSolName(int i, const char* text) {
  return copyName(eltSolNames, nbrEltSolNames, i, text);
}

void ZubSceneWindow::initcrdPal() {
  const float corners[4][3] = {{-0.9f, 0.95f, 0.f}, {-0.9f, 0.85f, 0.f}, {0.9f, 0.85f, 0.f},
                               {0.9f, 0.95f, 0.f}};
  // These match what setcrdValPal computes for the bar above: the ends lie 0.05 outside it, the
  // row is 0.85 - 0.075 = 0.775, and the inner labels are at 0.95 * 10 / 19 = 0.5.
  const float labels[5][2] = {{-0.95f, 0.775f}, {-0.5f, 0.775f}, {0.f, 0.775f}, {0.5f, 0.775f},
                              {0.95f, 0.775f}};
  std::memcpy(crdPal, corners, sizeof crdPal);
  std::memcpy(crdValPal, labels, sizeof crdValPal);
  for (int i = 0; i < 4; i++) idxPal[i] = i + 1;
}

// Moves only the corners. The labels keep their old places until setcrdValPal is called.
void ZubSceneWindow::setcrdPal(const float c[4][3]) { std::memcpy(crdPal, c, sizeof crdPal); }

void ZubSceneWindow::setcrdValPal() {
  // The weights 10/19 and 9/19 put the middle labels between their end label and the centre,
  // nearer the end; the arithmetic is double, each stored value a float.
  const double w1 = 10.0 / 19.0, w2 = 9.0 / 19.0;
  // Taking the extremes makes the result independent of the order in which the corners were given.
  float xmin = crdPal[0][0], xmax = crdPal[0][0], ymin = crdPal[0][1], ymax = crdPal[0][1];
  for (int i = 1; i < 4; i++) {
    xmin = std::min(xmin, crdPal[i][0]);
    xmax = std::max(xmax, crdPal[i][0]);
    ymin = std::min(ymin, crdPal[i][1]);
    ymax = std::max(ymax, crdPal[i][1]);
  }
  // A square bar counts as horizontal.
  const bool vertical = ymax - ymin > xmax - xmin;
  const int along = vertical ? 1 : 0, across = vertical ? 0 : 1;
  if (!vertical) {
    crdValPal[0][0] = (float)(xmin - 0.05);
    crdValPal[4][0] = (float)(xmax + 0.05);
  } else {
    // On a vertical bar label 0 is at the top and label 4 at the bottom. For y from -0.8 to 0.8
    // they get 0.75 and -0.8, which puts the middle label at -0.025.
    crdValPal[0][1] = (float)(ymax - 0.05);
    crdValPal[4][1] = ymin;
  }
  // The order matters: the middle label needs both ends, and labels 3 and 1 need the middle one.
  crdValPal[2][along] = (float)(0.5 * (crdValPal[0][along] + crdValPal[4][along]));
  crdValPal[3][along] = (float)(w1 * crdValPal[4][along] + w2 * crdValPal[2][along]);
  crdValPal[1][along] = (float)(w1 * crdValPal[0][along] + w2 * crdValPal[2][along]);
  float side;
  // Labels go on the side facing the window's centre: below a bar in the upper half, left of one
  // in the right half. A bar that crosses the centre line takes the second choice, above or to the
  // right.
  if (!vertical)
    side = ymin >= 0 ? (float)(ymin - 0.075) : (float)(ymax + 0.025);
  else
    side = xmin >= 0 ? (float)(xmin - 0.025) : (float)(xmax + 0.025);
  for (int i = 0; i < 5; i++) crdValPal[i][across] = side;
}

void ZubSceneWindow::setpalcm(colormap cm) {
  // Without a solution palette there is nothing to recolour.
  if (scenePalette) scenePalette->setColormap(cm);
}
