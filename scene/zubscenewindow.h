// ZubSceneWindow: the OpenGL scene of one main window. It keeps the registry of draw objects
// and their GPU buffer objects, uploads their geometry and fields, owns the window's shader
// programs (compiled on first use) and draws the scene pass by pass in render(). The mesh
// viewer derives from it and overrides the virtual hooks; the defaults here do nothing except
// where a comment says otherwise.
//
// Where two descriptions of the window name one member differently, these names are used:
//   registry of buffers      objectBuffers      (not bufHash)
//   registered objects       sceneObjects       (not lstObj; getLstObj returns a copy)
//   drawable objects         drawObjects        (not lstDraw)
//   scene palettes           scenePalette, sceneJacPalette, sceneValPalette (not pal, jacPal,
//                            valPal; getpal returns scenePalette)
//   identifier render        pickingOn, basePicking, pickArray (not pickingPass, nextPickId,
//                            pickRanges)
//   kind of the next pick    pickMode (int; not pickingMode); the record of pick targets
//                            is pickTargets (it would otherwise clash with pickMode)
//   picked objects           pickedStack        (not pickedObjects)
//   picking framebuffer      pickingFbo, pickingTexture, pickingDepthBuffer, pickingWidth,
//                            pickingHeight (not pickFbo, pickTex, pickDepth, pickWidth,
//                            pickHeight)
//   window number            windowIndex        (not windowNumber)
//   dimension of interaction navDim             (not viewDim)
//   objects hidden by key s  hiddenObjects      (not hiddenStack)
//   series being played      playAllOn          (not playingAllSol)
//   field switches           jacExist, valExist (not jac, val)
//   cut state                cutReady, planeCenter, cutStale (not cutEntitiesUpToDate,
//                            cutPlaneCenter, cutSolutionStale)
//   animation timer          animTimer          (not animationTimer)
//   surface and custom       p1SrfTriSha, p1CustomTriSha .. p4CustomTriSha,
//   programs                 q1CustomQuaSha .. q4CustomQuaSha (not srfP1TriSha,
//                            customP1TriSha, customQ1QuaSha)
//   multi-picking demand     multiPicking, multiPickedObjects, multiPickKinds (not
//                            multiPickingOn, multiPickedList, multiPickingFilter)
//   overlay up-to-date flags vecArrowsReady, metrixReady, normalsArrowsReady,
//                            verNormalsArrowsReady (not ...UpToDate)
//   draw-object pick state   picked / getPickedIds, multiPicked / getMultiPicked,
//                            hasPickedCrd, pickedCrd (not pickedIds, recordedIds,
//                            pickedCenterValid, pickedCenter)
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QStack>
#include <QSurfaceFormat>
#include <QTimer>
#include <QVector4D>
#include <QVector>

#include "render/render.h"
#include "scene/camera.h"
#include "scene/profiler.h"
#include "scene/text.h"
#include "scene/trackball.h"

class QOpenGLFunctions_4_0_Core;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;
struct zub_object;
struct fontHandler;
struct mtxHandler;
struct matrixHandler;
struct normalHandler;
struct vecArrowsHandler;

// The start-up banner; the application entry gives the real one, this library a plain default.
void printZubelHeader();

// Picking identifier of one RGBA8 pixel of the identifier framebuffer: blue bits 0-7, green
// 8-15, red 16-23, alpha 24-31. Computed in unsigned arithmetic: alpha 128 and above would
// overflow a signed shift.
int decode_id(int red, int green, int blue, int alpha);

// Degree of a field of npe values per entity on a draw object of `kind`; -1 when unknown.
int ZubSolDeg(int kind, int npe);
// Polynomial degree of the entities of a draw kind (0 for kinds without one).
int ZubDrawTyp2Deg(int kind);

// Name of a GL error code ("INVALID_ENUM", ...); "" for codes without one.
const char* zubGLErrorName(unsigned code);
// Name of an incomplete framebuffer status ("GL_FRAMEBUFFER_UNDEFINED", ...); "" for others.
const char* zubFramebufferStatusName(unsigned status);
// Reports an incomplete framebuffer on standard error: "ERROR: incomplete framebuffer", then
// the status name, or "unspecified error" for a status without one.
void zubReportIncompleteFramebuffer(unsigned status);
// Texts of the window labels: the cut-plane equation ("Eqn: ... = 0") of a, b, c, d and a
// palette tick value (five significant digits).
std::string zubPlaneEquationText(float a, float b, float c, float d);
std::string zubPaletteTickText(float value);

// Image formats of the screenshots.
enum class ZubImageFormat { Png, Bmp, Jpg };
// The file a screenshot named `name` goes to, and its format, both from the name's ending: PNG
// for a name ending in ".png", BMP for ".bmp", JPEG for ".jpg" or ".jpeg", any other name
// JPEG with ".jpg" appended (endings compared without case: "shot.PNG" is a PNG). A null name
// gives "screenshot_<now>.jpg".
std::string zubScreenshotPath(const char* name, long now, ZubImageFormat* format);
// Writes RGBA pixels (rows from the top of the picture down, `stride` bytes apart, negative to
// walk a bottom-up buffer) to `path` through a temporary file beside it renamed into place
// (zub_PlaceOutput), so a failed write leaves an existing file as it was and a link named
// `path` is replaced, not written through. JPEG at quality 100. False on failure, with the
// system's reason in `failure` when it is given.
bool zubWriteImage(const std::string& path, ZubImageFormat format, int width, int height,
                   const unsigned char* topRow, int stride, std::string* failure = nullptr);

class ZubSceneWindow : public OpenGLWindow {
  Q_OBJECT

 public:
  // Capacity of one field-name slot (name and terminating zero).
  static constexpr int kSolNameSize = 2048;

  struct PickTargets {
    bool pickEntities = true;
    bool pickCAD = false;
    bool further[8] = {false, false, false, false, false, false, false, false};
  };

  explicit ZubSceneWindow(QSurfaceFormat format);
  ZubSceneWindow();
  explicit ZubSceneWindow(bool exitOnOldGL);
  ZubSceneWindow(const char* text, bool exitOnOldGL);
  ~ZubSceneWindow() override;

  void iniZubSceneWindow(const char* text, bool exitOnOldGL);
  void welcome();
  void dumpGLInfo(bool extensions);
  void setDim(int d);
  int getDim() const { return dimSet ? dim : -1; }
  void unsetDim() { dimSet = false; }
  int getNavDim() const { return navDim; }

  // --- OpenGL set-up and programs ------------------------------------------------------------
  void render(QPainter* painter) override;
  void render() override;
  void initialize() override;
  void setGLfunc();
  QOpenGLFunctions_4_0_Core* getGLfunc() const { return glFunc; }
  // Makes this window's context current unless it already is: every upload and removal calls
  // it, so that with several windows GL work never lands in another window's context.
  void makeCurrentForGL();
  void iniOpenGLProgs();
  void prepareRender();
  void setCompilationOptions(GLSLProgram& prog);
  void compileDrawPkTriangles(int kind, int degree, GLSLProgram& prog, bool& compiled);
  void compileDrawQkQuadrilaterals(int kind, int degree, GLSLProgram& prog, bool& compiled);
  void compileDrawPkEdges(int kind, int degree, GLSLProgram& prog, bool& compiled);
  void resetShaderCompilation();
  void resetTextShaderCompilation();
  // Number of the window's programs currently compiled (each program object counts once).
  int compiledProgramCount() const;
  bool getAppleRenderer() const { return appleRenderer; }
  void toggleBackgroundColor();
  // Highlights every custom face object while an object of their sub-object lists has a
  // picked entity; leaves every flag alone in mini-mesh mode.
  void setHighLightAllCustom();
  bool getMiniMeshOn() const { return miniMeshOn; }
  void setMiniMeshOn(bool b) { miniMeshOn = b; }
  // The metric overlay is rebuilt at the next frame that draws it with MetOn set.
  void resetMetrixShaUpdate() { metrixReady = false; }
  bool getMetrixReady() const { return metrixReady; }

  // --- registry --------------------------------------------------------------------------------
  void addObject(ZubDrawObject* obj);
  void addSceneObject(ZubDrawObject* obj);
  void addDrawObject(ZubDrawObject* obj);
  void addPalette(ZubDrawPalette* pal);
  void addJacPalette(ZubDrawPalette* pal);
  void addValPalette(ZubDrawPalette* pal);
  void setMaxDegSol(int deg) { maxDegSol = deg; }
  void setMaxDegJac(int deg) { maxDegJac = deg; }
  int getMaxDegSol() const { return maxDegSol; }
  int getMaxDegJac() const { return maxDegJac; }
  void addDrawEdge(int deg, int k, int c, ZubDrawObject* obj);
  void addCutDrawTriangle(int deg, int k, int c, ZubDrawObject* obj);
  void addCutDrawQuad(int deg, int k, int c, ZubDrawObject* obj);
  void addUsrCutDrawTriangle(int deg, int k, int c, ZubDrawObject* obj);
  void addUsrCutDrawQuad(int deg, int k, int c, ZubDrawObject* obj);
  void addSrfDrawTriangle(int deg, int k, int c, ZubDrawObject* obj);
  void addSrfDrawQuad(int deg, int k, int c, ZubDrawObject* obj);
  void addCustomDrawTriangle(int deg, int k, int c, ZubDrawObject* obj);
  void addCustomDrawQuad(int deg, int k, int c, ZubDrawObject* obj);
  void addCustomDrawEdge(int deg, int k, int c, ZubDrawObject* obj);
  void addDrawPolygon(int deg, int k, int c, ZubDrawObject* obj);
  void addDrawSurface(int deg, int typ, int c, ZubDrawObject* obj);
  void removeObject(ZubDrawObject* obj);
  void removeAllCutObjects();
  void removeAllCustomObjects();
  void releaseRefVao();
  void needUpdateRefVao();
  void resetColmap();
  void resetVecArrowShaUpdate() { vecArrowsReady = false; }
  void resetVerNorArrowShaUpdate() { verNormalsArrowsReady = false; }
  void resetNormalsArrowShaUpdate() { normalsArrowsReady = false; }
  void resetVisible();
  void resetRefPicked();
  ZubDrawObject* getSceneObject(int kind, int ref);

  QHash<int, QMultiHash<int, ZubDrawObject*>> getLstObj() const { return sceneObjects; }
  const QHash<int, QMultiHash<int, ZubDrawObject*>>& getDrawObjects() const { return drawObjects; }
  ZubBufferObject* getBuffer(ZubDrawObject* obj) const { return objectBuffers.value(obj, nullptr); }
  bool isRegistered(ZubDrawObject* obj) const { return objectBuffers.contains(obj); }
  int registeredCount() const { return objectBuffers.size(); }
  const QMap<int, ZubDrawObject*>& getEdgeObjects() const { return edgeObjects; }
  const QMap<int, ZubDrawObject*>& getCutTriObjects() const { return cutTriObjects; }
  const QMap<int, ZubDrawObject*>& getCutQuaObjects() const { return cutQuaObjects; }
  const QMap<int, ZubDrawObject*>& getUsrCutTriObjects() const { return usrCutTriObjects; }
  const QMap<int, ZubDrawObject*>& getUsrCutQuaObjects() const { return usrCutQuaObjects; }
  const QMap<int, ZubDrawObject*>& getSrfTriObjects() const { return srfTriObjects; }
  const QMap<int, ZubDrawObject*>& getSrfQuaObjects() const { return srfQuaObjects; }
  const QMap<int, ZubDrawObject*>& getSurfaceObjects() const { return surfaceObjects; }
  const QMap<int, ZubDrawObject*>& getCustomTriObjects() const { return customTriObjects; }
  const QMap<int, ZubDrawObject*>& getCustomQuaObjects() const { return customQuaObjects; }
  const QMap<int, ZubDrawObject*>& getCustomEdgObjects() const { return customEdgObjects; }
  const QMap<int, ZubDrawObject*>& getPolygonObjects() const { return polygonObjects; }
  const QMap<ZubDrawObject*, ZubDrawSolution*>& getSolutionObjects() const { return solutionObjects; }
  const QMap<ZubDrawObject*, ZubDrawJacobian*>& getJacobianObjects() const { return jacobianObjects; }
  const QMap<ZubDrawObject*, ZubDrawValue*>& getValueObjects() const { return valueObjects; }
  QStack<ZubDrawObject*>& getHiddenObjects() { return hiddenObjects; }
  QStack<ZubDrawObject*>& getRefPickedObjects() { return refPickedObjects; }
  QStack<ZubDrawObject*>& getPickedStack() { return pickedStack; }

  // --- geometry upload ---------------------------------------------------------------------
  void attachData(ZubDrawObject* obj, int nbrVer, const double (*xyz)[3], int nbrEnt,
                  const int* idx, const int (*parents)[3], const double* bbox);
  void attachData(ZubDrawObject* obj, int nbrVer, const float (*xyz)[3], int nbrEnt,
                  const int* idx, const int (*parents)[3], const double* bbox);
  void attachData(ZubDrawObject* obj, double* xyz, double* bbox);
  void attachDataBoundingBox(ZubDrawObject* obj, double* box);
  void attachDataCutPlane(ZubDrawObject* obj, double* box, QVector4D plane);
  void attachData(ZubDrawObject* obj, zub_object* mesh, int nbrVer, double (*vertices)[5],
                  const int (*parents)[3], double* bbox);
  void attachDataSTL(ZubDrawObject* obj, int nbrVer, double (*xyz)[3], const int (*parents)[3],
                     double* bbox);
  void attachDataPolygons(ZubDrawObject* obj, int nbrVer, double (*xyz)[3], int (*sideFlags)[3],
                          const int (*polyParents)[2], float (*normals)[3], double* bbox);
  void updateVBO(ZubDrawObject* obj, double* bbox, int nbrVer, double (*xyz)[3],
                 const float (*normals)[3], int nbrEnt, const int* idx);
  // Coordinates and node lists given by their first and last rows in the caller's own arrays
  // (any stride); the second form uploads only the entities listed by ids (numbers from 1).
  void attachData(ZubDrawObject* obj, int nbrVer, const double* firstVer, const double* lastVer,
                  int nbrEnt, const int* firstIdx, const int* lastIdx, double* bbox);
  void attachData(ZubDrawObject* obj, int nbrVer, const double* firstVer, const double* lastVer,
                  int nbrEnt, const int* firstIdx, const int* lastIdx, int count, const int* ids);
  // The entities listed by ids (count of them, all nbrEnt when count is 0).
  void attachData(ZubDrawObject* obj, int nbrVer, const double (*xyz)[3], int nbrEnt, int count,
                  const int* idx, const int* ids);

  // --- field upload ------------------------------------------------------------------------
  void attachData(ZubDrawSolution* sol, ZubDrawObject* obj, ZubDrawPalette* palObj,
                  const double* values, int nbrEnt, int npe, bool updateSrf);
  void attachData(ZubDrawJacobian* jac, ZubDrawObject* obj, ZubDrawPalette* palObj,
                  const double* values, int nbrEnt, int npe);
  void attachData(ZubDrawValue* val, ZubDrawObject* obj, ZubDrawPalette* palObj,
                  const double* values, int nbrEnt, int npe);

  // --- drawing one object, scaling ---------------------------------------------------------
  void setUniformAndDrawObject(ZubDrawObject* obj, GLSLProgram& prog, bool tessellated);
  void setUniformVariables(GLSLProgram& prog);
  void setUniformVariables(GLSLProgram& prog, ZubDrawObject* obj);
  int drawObject(ZubDrawObject* obj, GLSLProgram& prog);
  void setUniformScaling(GLSLProgram& prog, const double* box);
  void updateScaling(const double* box);
  void updateScaling(bool recompute);
  void center(const double* c);
  void centerPlane(const double* c);
  const double* getScaling() const { return scaling; }
  double getBoxSize() const { return boxSize; }
  const double* getbbox() const { return bbox; }
  void setbbox(const double* b);
  const double* getSceneCenter() const { return sceneCenter; }
  const double* getPlaneCenter() const { return planeCenter; }

  // --- uniforms of the display options -----------------------------------------------------
  void setUniformVariables(ZubRenderOption o, GLSLProgram& program);
  void setPatchUniformVariables(ZubRenderOption o, GLSLProgram& program);
  void setEdgesUniformVariables(ZubRenderOption o, GLSLProgram& program, bool withTessLevel,
                                bool apple);
  void setRidgesUniformVariables(ZubRenderOption o, GLSLProgram& program);
  void setPointsUniformVariables(ZubRenderOption o, GLSLProgram& program);

  // --- display options and view matrices ---------------------------------------------------
  ZubRenderOption getRen() const { return ren; }
  void setRen(const ZubRenderOption& o) { ren = o; }
  void setMatrices();
  void setRenSolOn(int v) { ren.SolOn = v; }
  void setRenTransOn(bool v);
  void setRenTransDepthOn(bool v) { ren.TransDepthOn = v; }
  void setRenEdgeOn(bool v);
  void setRenTextOn(bool v) { ren.TextOn = v; }
  void setRenTessel(int v) { ren.TessLevel = (int8_t)(uint8_t)(v & 0xff); }
  void setRenAxisOn(bool v) { ren.AxisOn = v; }
  void setEllipsoidsMetrixOn(bool v) { ren.EllipsoidsMetrixOn = v; }
  void setDiscardUnpickedOn(bool v) { ren.DiscardUnPicked = v; }
  void setShowNumberOn(bool v) { ren.ShowNumberOn = v; }
  void setRenCutoffBelowVal(double v) { ren.CutoffBelowVal = v; }
  void setRenCutoffAboveVal(double v) { ren.CutoffAboveVal = v; }
  void setRenCutoffBelowOn(bool v) { ren.CutoffBelowOn = v; }
  void setRenCutoffAboveOn(bool v) { ren.CutoffAboveOn = v; }
  void setRenLineOn(bool v) { ren.LineOn = v; }
  void setRenTessOn(bool v) { ren.TessOn = v; }
  void setRenMetOn(bool v) { ren.MetOn = v; }
  void setRenJacOn(int v) { ren.JacOn = v != 0; }
  void setRenValOn(bool v) { ren.ValOn = v; }
  void setRenPalOn(bool v) { ren.PalOn = v; }
  void setRenCutOn(bool v) { ren.CutOn = v; }
  void setCADBox(bool v) { ren.CADBox = v; }
  void setRenSha(int v) { ren.ShaMod = (int8_t)(uint8_t)(v & 0xff); }
  void setRenIsoOn(int v) { ren.IsoOn = v; }
  void setRenLineSurfOn(bool v) { ren.LineSurfOn = v; }
  void setRenHideSurfOn(bool v) { ren.HideSurfOn = v; }
  void setRenHideVolOn(bool v) { ren.HideVolOn = v; }
  void setRenPickedNormalsOn(bool v) { ren.PickedNormalsOn = v; }
  void setRenLogSolOn(int v) { ren.LogSolOn = v != 0; }
  void setHideSolSurfOn(bool v) { ren.HideSolSurfOn = v; }
  void setHideSolVolOn(bool v) { ren.HideSolVolOn = v; }
  void setRenShrink(float v) { ren.Shrink = v; }
  void setRenShrinkMod(int v) {
    if (v >= 0 && v <= 2) ren.ShrinkMod = v;
  }
  void setWireSiz(float v) { ren.WireSiz = v; }
  void setIsoSiz(float v) { ren.IsoSiz = v; }
  void setRenOpacity(double percent);
  void setRenRGBsignature0(double v) { ren.RGBsignature[0] = v; }
  void setRenRGBsignature1(double v) { ren.RGBsignature[1] = v; }
  void setRenRGBsignature2(double v) { ren.RGBsignature[2] = v; }
  void setRenCornerOn(bool v) { ren.CornerOn = v; }
  void setRenVerFilSolOn(bool v) { ren.VerFilSolOn = v; }
  void setPolygonNormalOn(bool v) { ren.PolygonNormalOn = v; }
  void setDrawAllNormalsOn(bool v) { ren.DrawAllNormalsOn = v; }
  void setDrawVerNormalsOn(bool v) { ren.DrawVerNormalsOn = v; }
  void setBlackBackgroundOn(bool v) { ren.BlackBackgroundOn = v; }
  void setFaceRendering(int m) { ren.setFaceRendering(m); }
  void setEdgeRendering(int m) {
    ren.setEdgeRendering(m);
    ren.EdgeOn = true;
  }
  int getFaceRendering() const { return ren.getFaceRendering(); }
  int getEdgeRendering() const { return ren.getEdgeRendering(); }
  ZubDrawPalette* getpal() const { return scenePalette; }
  ZubDrawPalette* getJacPal() const { return sceneJacPalette; }
  ZubDrawPalette* getValPal() const { return sceneValPalette; }
  void setpalcm(colormap cm);
  bool getSolExist() const { return solExist; }
  bool getJacExist() const { return jacExist; }
  bool getValExist() const { return valExist; }
  bool getSol() const { return sol; }
  void setSol(bool b) { sol = b; }
  double getnearPlane() const { return nearPlane; }
  double getfarPlane() const { return farPlane; }
  double getfov() const { return fov; }
  // The ranges the zoom keys keep the field of view (degrees) in, and the tessellation keys
  // the tessellation level: a state file's values are brought into them.
  static constexpr double kFovMin = 1e-9, kFovMax = 179;
  static constexpr int kTessLevelMin = 1, kTessLevelMax = 125;
  void setnearPlane(double v) { nearPlane = v; }
  void setfarPlane(double v) { farPlane = v; }
  void setfov(double v) { fov = v; }
  // The view set from numbers: the centre (wSceneCenter and the trackball centre, through
  // center), the rotation (scalar first; stored in single precision exactly as given, not
  // normalised) and the translation. None renders.
  void settrackBallCenter(double* p) { center(p); }
  void settrackBallRotation(double* q) {
    trackBall.setRotation(QQuaternion((float)q[0], (float)q[1], (float)q[2], (float)q[3]));
  }
  void settrackBallRotation(QQuaternion q) { trackBall.setRotation(q); }
  void settrackBallTranslation(double* t) {
    trackBall.setTranslation(QVector3D((float)t[0], (float)t[1], (float)t[2]));
  }
  // Place (u, v) and length of the axis triad on the screen.
  float getuAxis() const { return axisU; }
  float getvAxis() const { return axisV; }
  float getlengthAxis() const { return axisLength; }
  void setuAxis(float v) { axisU = v; }
  void setvAxis(float v) { axisV = v; }
  void setlengthAxis(float v) { axisLength = v; }
  TrackBall gettrackBall() const { return trackBall; }
  TrackBall& trackBallRef() { return trackBall; }
  Camera& getCamera() { return camera; }
  bool getuseCutPlane() const { return useCutPlane; }
  void setuseCutPlane(bool b) { useCutPlane = b; }
  bool getCutReady() const { return cutReady; }
  void setCutReady(bool b) { cutReady = b; }
  bool getShowBbox() const { return showBbox; }
  void setShowBbox(bool b) { showBbox = b; }
  bool getDisPnt() const { return disPnt; }
  void setDisPnt(bool b) { disPnt = b; }
  bool getNumPnt() const { return numPnt; }
  void setNumPnt(bool b) { numPnt = b; }
  // What a vector field shows: 0 its length, 1, 2, 3 its x, y, z component.
  int getVecComp() const { return vecComp; }
  void setVecComp(int c) { vecComp = c; }
  int getSolLocation() const { return solLocation; }
  // Another kind of field shown: the arrows and metric glyphs drawn from the one before are made
  // again at the next frame.
  void setSolLocation(int l) {
    if (l != solLocation) vecArrowsReady = metrixReady = false;
    solLocation = l;
  }
  int getWindowIndex() const { return windowIndex; }
  void setWindowIndex(int i) { windowIndex = i; }
  int getFrameCount() const { return frameCount; }
  bool getWelcomePending() const { return welcomePending; }
  const char* getName() const { return name; }

  // --- view, cut plane, bounding box and linked windows --------------------------------------
  // Boxes are six doubles xmin, xmax, ymin, ymax, zmin, zmax in model units; planes a, b, c, d
  // of ax + by + cz + d = 0. None of these renders except setBoxFromAllViews and the two
  // propagations, which render every window they change.
  void initView();
  void initCutPlane();
  void getClipPlane(double* abcd) const;
  void setBoundingBox(const double* box);
  void updateBoundingBox(const double* box);
  void getBoundingBox(double* box) const;
  void setCADBoundingBox(const double* box);
  void getCADBoundingBox(double* box) const;
  void setCapping(bool b) { capping = b; }
  bool getCapping() const { return capping; }
  // Sets the play interval (milliseconds) and the interval of the play timer at once. The
  // timer never runs faster than one step per kMinPlayStepMs: a 0 ms timer would fire on every
  // pass of the event loop and keep a core busy (with no series, only re-rendering), so
  // "Interval 0" plays as fast as the files load, one step a frame at most.
  static constexpr int kMinPlayStepMs = 20;
  void setIntervalAllSol(int ms);
  int getIntervalAllSol() const { return intervalAllSol; }
  bool getPlayAllOn() const { return playAllOn; }
  const QTimer& getPlayTimer() const { return playTimer; }
  // Starts or stops the timed playing of the series of solution files.
  void allSolPlayAllSignal();
  // Gives the union of the boxes of all linked windows to every one of them and renders them;
  // true when some window's box differed from the union.
  bool setBoxFromAllViews();
  // This window's cut plane to the linked windows (when propClip is on): each recentres it on
  // its own box; the second form hands over this window's plane centre as well.
  void propagateClipPlane();
  void propagateClipPlaneWithoutModify();
  QElapsedTimer getmyTimer() const { return myTimer; }
  ZubProfiler& getProfiler() { return profiler; }
  // Stores the forced flag of the solution palette; nothing without one.
  void setusePalette(bool b);
  // Copies five levels (min, q1, mid, q3, max) into the solution palette and nothing else of
  // it (neither its forced flag nor its colormap); nothing without one.
  void setpal(const float* levels);
  // The container widget the main window embeds this window in (not Qt's parent window).
  using QWindow::setParent;
  void setParent(QWidget* w) { containerWidget = w; }
  QWidget* parentWidget() const { return containerWidget; }
  ZubSceneWindow* getPrevWindow() const { return prevWindow; }
  ZubSceneWindow* getNextWindow() const { return nextWindow; }
  void setPrevWindow(ZubSceneWindow* w) { prevWindow = w; }
  void setNextWindow(ZubSceneWindow* w) { nextWindow = w; }
  int getWindowCount() const { return windowCount; }
  void setWindowCount(int n) { windowCount = n; }
  int getPropClip() const { return propClip; }
  void setPropClip(int v) { propClip = v; }
  int getPropBb() const { return propBb; }
  void setPropBb(int v) { propBb = v; }
  void setPropKeys(int v) { propKeys = v; }
  void setPropSol(int v) { propSol = v; }
  void setPropViews(int v) { propViews = v; }
  void setPropPick(int v) { propPick = v; }
  void setPropCent(int v) { propCent = v; }
  void setScrolling(bool b) { scrolling = b; }
  void setRenumInfo(bool b) { renumInfo = b; }
  // Lengths of the surface-normal, vertex-normal and vector arrows, on the panels' 1 to 100.
  int getAllNorArrowsSli() const { return sizeAllNormals; }
  int getVerNorArrowsSli() const { return sizeVerNormals; }
  int getVecArrowsSli() const { return sizeVecArrow; }
  // The arrow overlays' switches, modes (vector arrows 0 unit, 1 by norm, 2 element size;
  // normals 0 unit, 1 element size) and lengths. None marks the overlay out of date.
  bool getShowVecArrows() const { return showVecArrows; }
  void setShowVecArrows(bool b) { showVecArrows = b; }
  bool getColorVecArrows() const { return colorVecArrows; }
  void setColorVecArrows(bool b) { colorVecArrows = b; }
  int getModeVecArrow() const { return modeVecArrow; }
  void setModeVecArrow(int m) { modeVecArrow = m; }
  void setVecArrowsSli(int v) { sizeVecArrow = v; }
  int getModeAllNorArrow() const { return modeAllNormals; }
  void setModeAllNorArrow(int m) { modeAllNormals = m; }
  void setAllNorArrowsSli(int v) { sizeAllNormals = v; }
  int getModeVerNorArrow() const { return modeVerNormals; }
  void setModeVerNorArrow(int m) { modeVerNormals = m; }
  void setVerNorArrowsSli(int v) { sizeVerNormals = v; }
  // Divisor of the metric and matrix fields of the overlays (lenMatrix, 1 by default).
  float getLenMatrix() const { return metScale; }
  void setLenMatrix(float v) { metScale = v; }
  // What the State Manager shows of the view: the world scene centre (three doubles into
  // `c`) and the forced flag of the solution palette (false without one).
  void getwSceneCenter(double* c) const {
    for (int k = 0; k < 3; k++) c[k] = sceneCenter[k];
  }
  bool getusePalette() const;
  // The windows linked to this one: its next chain, then its previous chain; itself never,
  // every other window once.
  QList<ZubSceneWindow*> linkedWindows() const;

  // --- pointer and keyboard input -------------------------------------------------------------
  // Qt's handlers run an event in this window and forward it to the linked windows; the
  // process* forms act on this window alone, the propagate* forms on the linked windows.
  // Presses and double clicks are forwarded when propPick is on, view and cut-plane drag
  // steps when propViews or propClip is on (the switches of the window the event reached); a
  // release ends the drags that forwarded presses started in linked windows; the wheel stays
  // here. Key commands run here, then in every linked window as its own switches allow; with
  // propKeys on the linked windows then take a copy of this window's display options.
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void processmousePressEvent(QMouseEvent* e);
  void propagatemousePressEvent(QMouseEvent* e);
  void processmouseMoveEvent(QMouseEvent* e);
  void processmouseReleaseEvent(QMouseEvent* e);
  void propagatemouseReleaseEvent(QMouseEvent* e);
  void processDoubleClickEvent(QMouseEvent* e);
  void propagateDoubleClickEvent(QMouseEvent* e);
  // receiving: true in the window the key reached, false in a linked window.
  void processkeyPressEvent(QKeyEvent* e, bool receiving);
  void propagatekeyPressEvent(QKeyEvent* e);
  int getPropKeys() const { return propKeys; }
  int getPropViews() const { return propViews; }
  int getPropPick() const { return propPick; }
  int getPropCent() const { return propCent; }
  int getPropSol() const { return propSol; }
  bool getScrolling() const { return scrolling; }
  // Displayed field list: 0 none, 1 fields at vertices, 2 fields at elements.
  int getCurSol() const { return curSol; }
  void setCurSol(int c) { curSol = c; }
  void setNbrVerSol(int n) { nbrVerSol = n; }
  void setNbrEltSol(int n) { nbrEltSol = n; }
  // Numbers of fields and the displayed field (1-based) of each list.
  int getNbrVerSol() const { return nbrVerSol; }
  int getNbrEltSol() const { return nbrEltSol; }
  int getIthVerSol() const { return ithVerSol; }
  int getIthEltSol() const { return ithEltSol; }
  bool getCutStale() const { return cutStale; }
  void setCutStale(bool b) { cutStale = b; }
  void setNavDim(int d) { navDim = d; }
  const QTimer& getAnimTimer() const { return animTimer; }
  // The point under window position (x, y), logical pixels, of a triangle or an edge given in
  // model coordinates, or of a triangle given in an object's GPU normalisation.
  QVector3D picked3Dcoordinates(int x, int y, QVector3D p0, QVector3D p1, QVector3D p2);
  QVector3D picked3Dcoordinates(int x, int y, QVector3D p0, QVector3D p1);
  QVector3D picked3Dcoordinates(int x, int y, ZubDrawObject* obj, QVector3D p0, QVector3D p1,
                                QVector3D p2);

  // --- on-screen text, labels, screenshots, GL checks ---------------------------------------
  // One window label: text, face, position in logical window pixels (origin top left, y
  // down), the anchor that says which point of the text lies there, and the size of the text
  // against the glyphs' own.
  struct WindowLabel {
    std::string text;
    Font font;
    float x, y, anchorX, anchorY;
    float scale = 1.f;
  };
  // The labels the current state shows, in drawing order: frame rate, axis letters, palette
  // ticks, title, cut-plane equation. Once the glyphs are made (prepareText), a row of palette
  // ticks is fitted to its bar and the window (fitPaletteRow).
  QVector<WindowLabel> windowLabels() const;
  // A row of `n` palette tick labels, left to right, with the widths of their texts and how
  // far their glyphs reach above the baseline at scale 1 (measureText, textRise), beside a bar
  // whose edges lie at rows barTop and barBottom (pixels, y down) in a window `windowWidth`
  // wide. The glyphs have one pixel size whatever the window's, so in a small window the row
  // can run into the bar and into itself: labels below the bar are moved down (above it, up)
  // to leave kPaletteBarGap pixels between bar and text, and all are shrunk alike, when they
  // must be, so that kPaletteLabelGap pixels separate two neighbours and none leaves the
  // window. Labels that are clear already keep their place and size.
  static void fitPaletteRow(WindowLabel* row, int n, const float* widths, float rise,
                            float barTop, float barBottom, float windowWidth);
  // At least one blank row of pixels between bar and text (with the default text size, views
  // 580 pixels high or more keep the labels where they were), and about half a digit between
  // two labels.
  static constexpr float kPaletteBarGap = 1.5f, kPaletteLabelGap = 6.f;
  // Baseline to baseline of two lines of window labels, in units of the text size.
  static constexpr float kLabelLineStep = 1.25f;
  // The title line: time, field name, jacobian or quality.
  std::string titleText() const;
  // True when a palette bar is drawn (and so its tick labels).
  bool paletteShown() const;
  // The field display or its isolines are on over a scene that holds a field. Switched on
  // over none (a key, a linked window's switches), they show nothing and leave the jacobian
  // and quality displays their palette and title.
  bool fieldDisplayOn() const { return solExist && (ren.SolOn != 0 || ren.IsoOn != 0); }
  // Compiles the text program when its flag is clear, with a new font handler at textSize
  // (the one it replaces is released with its GL objects).
  void prepareText();
  fontHandler* getTextFont() const { return fontH; }
  int getTextSize() const { return textSize; }
  void setTextSize(int n) { textSize = n; }
  // Renders, then renders again writing the picture to `name` (null: the last name given, or
  // an automatic one). True when the file was written.
  bool performScreenShot(const char* name);
  // Reads back the frame being drawn and writes it; called by the render loop at the end of a
  // frame with a screenshot pending. True when the file was written.
  bool screenShot(const char* name);
  bool getScreenShotPending() const { return screenshotPending; }
  void setScreenShotPending(bool b) { screenshotPending = b; }
  const char* getScreenShotName() const { return screenshotName; }
  bool getLastScreenShotOk() const { return lastScreenshotOk; }
  // Why the last picture was not written; empty after one that was.
  const std::string& getLastScreenShotFailure() const { return lastScreenshotFailure; }
  // Prints every pending GL error as "GL_<name> - file:line" on standard error.
  void _check_gl_error(const char* file, int line);
  int checkForOpenGLError(const char*, int) { return 0; }
  bool isGLfunc() const { return glFunc != nullptr; }
  bool getAnimateOn() const { return animateOn; }
  void setAnimateOn(bool b) { animateOn = b; }
  void setDispTime(bool b) { dispTime = b; }
  void setSolTime(double t, int iteration) {
    solTime = t;
    solIteration = iteration;
  }

  // --- picking -------------------------------------------------------------------------------
  // Identifiers: entity i of an object whose pickArray entry has base b carries b + i; 0 is
  // the background. The item functions take the window position (logical pixels, origin top
  // left) and the identifier performPicking read there; each walks every entry of pickArray,
  // so ranges that overlap are all treated, and ends by marking the reference colours for
  // rebuilding and clearing the whole-reference highlights.
  bool initPickingFrameBuffer();
  // id = identifier under (x, y) after an identifier render (modes 1 and 3); 0 for the
  // background, for mode 2 (isolines, only announced) and when the framebuffer cannot be made.
  void performPicking(int x, int y, int& id, int mode);
  // One entity: a second pick of the same entity unpicks it (and pops the stack); returns the
  // object whose entity became picked, else null.
  ZubDrawObject* setPickedItem(int x, int y, int id);
  // Adds the entity to the multiple selection of its object, or removes it when selected;
  // returns the object that gained an entity, else null.
  ZubDrawObject* setMultiPickedItem(int x, int y, int id);
  // Edge picking: an edge object under the cursor is picked as by setPickedItem; otherwise
  // the object hit is recorded and reported by edgpickingDone (whose handlers may add a custom
  // edge), then the custom edges become the picked objects. Returns the picked edge or custom
  // edge object, else null.
  ZubDrawObject* setEdgesPickedItem(int x, int y, int id);
  // Records the hit element (for the nearest-vertex query); no highlight, no stack change
  // beyond emptying it. Returns the element object, else null.
  ZubDrawObject* setEltPickedItem(int x, int y, int id);
  void hideCustomEdges();
  bool getPickToggleHighLight() const { return pickToggleHighLight; }
  void setPickToggleHighLight(bool b) { pickToggleHighLight = b; }

  // --- multi-picking demand ---------------------------------------------------------------
  // filter: draw kind -> may be selected. A demand collects whole objects, each toggled by
  // addMultiPicking, until stopMultiPicking.
  void startMultiPicking(QMap<int, bool> filter);
  void addMultiPicking(int id, int x, int y);
  void stopMultiPicking();
  // References of the selected objects, in selection order (their highlight is switched off).
  QList<int> getMultiPickingList();
  // Runs a whole demand in a nested event loop ended by the base's multiPickingDone() (the
  // Return key) and returns the selection.
  QList<ZubDrawObject*> getPickedItems(QMap<int, bool> filter);
  bool getMultiPickingOn() const { return multiPicking; }
  const QList<ZubDrawObject*>& getMultiPickedList() const { return multiPickedObjects; }
  QVector<QPair<int, ZubDrawObject*>> getPickArray() const { return pickArray; }
  bool getPickingOn() const { return pickingOn; }
  int getPickMode() const { return pickMode; }
  void setPickMode(int m) { pickMode = m; }
  void setHighlightPickedEntity(bool b) { highlightPickedEntity = b; }

  // --- palettes of the scene ---------------------------------------------------------------
  void resetPaletteParameters(int nbrVer, int nbrElt);
  void initcrdPal();
  void setcrdValPal();
  char* getVerSolNames() { return verSolNames; }
  char* getEltSolNames() { return eltSolNames; }
  // Copies `text` into slot i of a name table, cut to kSolNameSize - 1 characters; false when
  // the table or the slot does not exist.
  bool setVerSolName(int i, const char* text);
  bool setEltSolName(int i, const char* text);
  const float (*getcrdPal() const)[3] { return crdPal; }
  const int* getidxPal() const { return idxPal; }
  const float (*getcrdValPal() const)[2] { return crdValPal; }
  void setcrdPal(const float c[4][3]);

  // --- the hooks of the mesh viewer ---------------------------------------------------------
  virtual void oneMoreVisibleMiniMesh() {}
  virtual void oneLessVisibleMiniMesh() {}
  virtual void updateShrink() {}
  virtual void resetVerticesOnSurf() {}
  virtual void setClipPlane(double*, double*) {}
  virtual void setClipPlane(double, double, double, double) {}
  virtual void updateClipPlane(double, double, double, double) {}
  virtual void centerPlaneObj(double*, double*) {}
  virtual void setCenterPlanePicked(double*) {}
  virtual void displayVerticesNumber(GLSLProgram) {}
  virtual void displayVertexPicked(GLSLProgram) {}
  virtual void displayVerticesMetrix(GLSLProgram) {}
  virtual void displayVerticesMatrices(GLSLProgram) {}
  virtual void writeState(char*, bool) {}
  virtual void displayAxis(GLSLProgram) {}
  virtual void displayNormals(GLSLProgram) {}
  virtual void displayVecArrows(GLSLProgram) {}
  virtual void updateVecArrows() {}
  virtual void updateMetrix() {}
  virtual void updateAllNormals() {}
  virtual void updateVerNormals() {}
  virtual void updateMatrices() {}
  virtual void showBoxCAD(GLSLProgram) {}
  virtual void updateCutPlaneEntities() {}
  virtual void updateCappingPlaneEntities() {}
  virtual void displayAllFacesVolumeObjects() {}
  virtual void allSolPlayAll() {}
  virtual void allSolsPrev() {}
  virtual void allSolsNext() {}
  virtual void updateBottom() {}
  virtual void updateMenuWidgets() {}
  virtual void callkelfin() {}
  virtual void centerScene(double*, double*) {}
  virtual void updateSolution(int);
  virtual void resizeWindow(int, int);
  virtual void setedgesvisible() {}
  virtual void setVectorSolution() {}
  virtual void setVolumeObjects() {}
  virtual void showContextMenu() {}
  virtual void deleteContextMenu() {}
  virtual void updatePolygonNormal() {}
  // The window labels of a frame (none in the identifier render).
  virtual void displayWindowLabels();
  // Overlay records (their types belong to the overlays): made anew each time the overlay's
  // program is compiled, before the overlay's update hooks run again. An override releases
  // the records it replaces, with their GL objects.
  virtual void createVecArrowsRecord() {}
  virtual void createMetrixRecords() {}
  virtual void createNormalRecords() {}

 signals:
  void multiPickingDone(QList<ZubDrawObject*>);
  void pickingDone(ZubDrawObject*);
  void eltpickingDone(ZubDrawObject*);
  void edgpickingDone(ZubDrawObject*);
  void doCenterScene(ZubDrawObject*);
  void showSceneCenter();
  void computeMeshJacobian();
  void computeMeshJacobianMinimal();
  void showPlaneCenter();

 public slots:
  void animate();
  virtual void animateSolPlayAll() {}

 protected:
  // The key commands (a table walked by processkeyPressEvent) act on the window's members.
  friend struct ZubSceneKeyCommands;
  // One entry of the program table: member, its compiled flag, catalogue name.
  struct ProgramSlot {
    GLSLProgram ZubSceneWindow::*program;
    bool ZubSceneWindow::*compiled;
    const char* name;
  };
  static const ProgramSlot kProgramSlots[];
  static const int kProgramSlotCount;

  // Compiles `prog` under catalogue name `name` when its flag is clear (window options, then
  // the catalogue's own, solexist where asked).
  void compileOnNeed(GLSLProgram& prog, bool& compiled, const char* name, bool withSolExist);
  bool hasObjects(int kind) const;
  QList<ZubDrawObject*> objectsOf(int kind) const;
  double pixelRatio() const;
  QVector4D cutPlaneUniform() const;
  void setClip(bool on);
  void drawWireObject(int kind, int refColor);
  void drawPointPass(int kind, GLSLProgram& prog, bool& compiled, const char* name,
                     const QVector3D& kd, bool recordPicking);
  void drawPerObjectPass(int kind, GLSLProgram& prog, bool ridges);
  void applyDepthState();
  void fileObject(QMap<int, ZubDrawObject*>& table, int deg, int k, int c, bool anyC,
                  ZubDrawObject* obj);
  void removeKindRange(int first, int last);
  ZubBufferObject* findBuffer(ZubDrawObject* obj, const char* what);
  ZubBufferObject* resetBuffer(ZubDrawObject* obj, int nbrEnt);
  void storeParents(ZubDrawObject* obj, const int (*parents)[3]);
  template <typename Point>
  void uploadElements(ZubDrawObject* obj, int nbrVer, const Point* xyz, int nbrEnt,
                      const int* idx, const int (*parents)[3], const double* bbox,
                      bool testCount);
  void releaseSceneGPU();
  // Overlay passes of the render loop: compile on need (making the records), update what is
  // out of date and switched on, draw.
  void drawVecArrowsOverlay();
  void drawVertexOverlays();
  void drawNormalsOverlay();
  // End of a frame: the pending screenshot (not in the identifier render).
  void takePendingScreenshot();
  // A frame with a screenshot pending is read back: drawn even while frames are held.
  bool frameReadBack() const override { return screenshotPending; }
  // Picking steps shared by the item functions: an object whose range misses the identifier
  // loses its picked entity and highlight; pickOne toggles entity local of an object whose
  // range holds it (true when it became picked); endPickingItem closes every item function.
  void unpickNotHolding(ZubDrawObject* o);
  bool pickOne(ZubDrawObject* o, int x, int y, int local);
  void endPickingItem();
  // Window image of a point in scene units through the current model-view and projection:
  // logical pixels, x to the right, y up from the bottom edge, window depth (0 to 1) as z.
  QVector3D projectToWindow(const QVector3D& w) const;

  PickTargets pickTargets;
  ZubSceneWindow* prevWindow = nullptr;
  ZubSceneWindow* nextWindow = nullptr;
  bool appleRenderer = false;
  double solTime = 0;
  int solIteration = 0;
  int solLocation = 0;
  int nbrVerSol = 1, ithVerSol = 1, nbrEltSol = 1, ithEltSol = 1;
  int jacMode = 0, vecComp = 0, valMode = 0;
  int modeVecArrow = 0, modeVerNormals = 0, modeAllNormals = 0;
  int sizeVecArrow = 50, sizeVerNormals = 50, sizeAllNormals = 50;
  int windowIndex = 0;
  int windowCount = 0;
  int nbrRefGroups = 1;
  bool animateOn = false;
  bool playAllOn = false;
  int intervalAllSol = 0;
  bool cutReady = false;
  bool cutStale = false;
  float axisU = 0.9f, axisV = -0.85f, axisLength = 0.1f;
  float metScale = 1.0f;
  int textSize = 0;
  bool renumInfo = false, dispTime = false;
  bool warpOn = false;
  int warpField = 0;
  double warpScale = 1.0;
  bool solScaled = false, solShifted = false;
  double solScale = 1.0, solShift = 1.0;
  bool scrolling = false;
  int curSol = 0;
  int propKeys = 0, propViews = 0, propClip = 0, propPick = 0, propCent = 0, propBb = 0,
      propSol = 0;
  int pickMode = 1;
  char* verSolNames = nullptr;
  char* eltSolNames = nullptr;
  int nbrVerSolNames = 0, nbrEltSolNames = 0;  // slots 1..n of the two tables
  float crdPal[4][3] = {};
  int idxPal[4] = {};
  float crdValPal[5][2] = {};
  bool vectorSolution = false;
  bool volumeObjects = false;
  QStack<ZubDrawObject*> pickedStack;
  QStack<ZubDrawObject*> hiddenObjects;
  QStack<ZubDrawObject*> refPickedObjects;
  QWidget* containerWidget = nullptr;
  QElapsedTimer myTimer;
  QTimer animTimer;
  QTimer playTimer;
  ZubProfiler profiler;
  Camera camera;
  TrackBall trackBall;
  ZubDrawPalette* scenePalette = nullptr;
  ZubDrawPalette* sceneJacPalette = nullptr;
  ZubDrawPalette* sceneValPalette = nullptr;
  QMap<int, ZubDrawObject*> edgeObjects, cutTriObjects, cutQuaObjects, usrCutTriObjects,
      usrCutQuaObjects, srfTriObjects, srfQuaObjects, surfaceObjects, customTriObjects,
      customQuaObjects, customEdgObjects, polygonObjects;
  QMap<ZubDrawObject*, ZubDrawSolution*> solutionObjects;
  QMap<ZubDrawObject*, ZubDrawJacobian*> jacobianObjects;
  QMap<ZubDrawObject*, ZubDrawValue*> valueObjects;
  QHash<int, QMultiHash<int, ZubDrawObject*>> sceneObjects;
  QHash<int, QMultiHash<int, ZubDrawObject*>> drawObjects;
  char* name = nullptr;
  ZubRenderOption ren;
  int dim = 3;
  int navDim = 3;
  bool dimSet = false;
  bool disPnt = false, numPnt = false;
  bool showVecTri = false, showVolTet = false;
  bool sol = false;
  bool solExist = false;
  bool jacExist = false;
  bool valExist = false;
  bool capping = false;
  int maxDegSol = 0, maxDegJac = 2;
  double fov = 30;
  bool pickingOn = false;
  // True while the render loop has GL_CLIP_DISTANCE0 on. Outside that window the programs get
  // a cut plane that removes nothing: some drivers (llvmpipe among them) clip by a written
  // gl_ClipDistance even while the distance is disabled.
  bool clipActive = false;
  int basePicking = 0;
  QVector<QPair<int, ZubDrawObject*>> pickArray;
  // On from the start: a scene that is not a mesh scene (a CAD model shown at once in a new
  // window) highlights its picks too; only the CAD display of whole faces turns it off.
  bool highlightPickedEntity = true;
  bool pickToggleHighLight = false;
  bool miniMeshOn = false;
  double sceneCenter[3] = {0, 0, 0};
  double planeCenter[3] = {0, 0, 0};
  bool multiPicking = false;
  QPoint mousePos;
  QList<ZubDrawObject*> multiPickedObjects;
  QMap<int, bool> multiPickKinds;
  bool useBoundingBox = false;
  bool checkSurf = false;
  double bbox[6];
  double cadBox[6] = {0, 0, 0, 0, 0, 0};
  double boxSize = 1;
  double scaling[4] = {0, 0, 0, 1};
  double nearPlane = 1, farPlane = 5;
  QHash<ZubDrawObject*, ZubBufferObject*> objectBuffers;
  // Palettes a field upload created for objects that came without one: the window made them,
  // so the window deletes them.
  QList<ZubDrawPalette*> ownPalettes;
  ZubDrawPalette* fieldPalette(ZubDrawPalette* palObj, const float* levels);

  // The programs, in declaration order, each with its compiled flag.
  GLSLProgram textSha, crnSha, ridSha, edgSha, p2EdgSha, p3EdgSha, p4EdgSha, p1SrfTriSha,
      p1TriSha, q1QuaSha, q2QuaSha, q3QuaSha, q4QuaSha, tetSha, pntSha, scnSha, pntPickSha,
      p2TriSha, p3TriSha, p4TriSha, patSha, clipSha, palSha, metSha, axisSha, vecTriSha,
      cadBoxSha, p1CustomTriSha, p2CustomTriSha, p3CustomTriSha, p4CustomTriSha,
      q1CustomQuaSha, q2CustomQuaSha, q3CustomQuaSha, q4CustomQuaSha, polygonSha, polyhedraSha,
      normalsSha, vecArrowSha, pntCustomSha;
  bool textShaCompiled = false, crnShaCompiled = false, ridShaCompiled = false,
       edgShaCompiled = false, p2EdgShaCompiled = false, p3EdgShaCompiled = false,
       p4EdgShaCompiled = false, p1SrfTriShaCompiled = false, p1TriShaCompiled = false,
       q1QuaShaCompiled = false, q2QuaShaCompiled = false, q3QuaShaCompiled = false,
       q4QuaShaCompiled = false, tetShaCompiled = false, pntShaCompiled = false,
       scnShaCompiled = false, pntPickShaCompiled = false, p2TriShaCompiled = false,
       p3TriShaCompiled = false, p4TriShaCompiled = false, patShaCompiled = false,
       clipShaCompiled = false, palShaCompiled = false, metShaCompiled = false,
       axisShaCompiled = false, vecTriShaCompiled = false, cadBoxShaCompiled = false,
       p1CustomTriShaCompiled = false, p2CustomTriShaCompiled = false,
       p3CustomTriShaCompiled = false, p4CustomTriShaCompiled = false,
       q1CustomQuaShaCompiled = false, q2CustomQuaShaCompiled = false,
       q3CustomQuaShaCompiled = false, q4CustomQuaShaCompiled = false,
       polygonShaCompiled = false, polyhedraShaCompiled = false, normalsShaCompiled = false;
  bool vecArrowsReady = false, metrixReady = false, normalsArrowsReady = false,
       verNormalsArrowsReady = false;
  bool vecArrowShaCompiled = false, pntCustomShaCompiled = false;

  int frameCount = 0;
  unsigned pickingFbo = 0, pickingTexture = 0, pickingDepthBuffer = 0;
  int pickingWidth = 0, pickingHeight = 0;
  QOpenGLFunctions_4_0_Core* glFunc = nullptr;
  fontHandler* fontH = nullptr;
  mtxHandler* mtxH = nullptr;
  mtxHandler* mtxH3d = nullptr;
  matrixHandler* matrixH = nullptr;
  normalHandler* allNormalsH = nullptr;
  normalHandler* verNormalsH = nullptr;
  normalHandler* pickedNormalsH = nullptr;
  vecArrowsHandler* vecArrowsH = nullptr;
  bool exitOnOldGL = false;
  bool welcomePending = true;
  bool useCutPlane = false;
  bool showBbox = false;
  bool showVecArrows = false, colorVecArrows = false;
  bool screenshotPending = false;
  char* screenshotName = nullptr;
  bool lastScreenshotOk = false;
  std::string lastScreenshotFailure;
};
