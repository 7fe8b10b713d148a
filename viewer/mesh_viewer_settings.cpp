// The parameter file and the state files of a viewer: the files are read into records by
// viewer_tools (no window) and applied here; the state writer gathers the window's values and
// writes them through a temporary renamed over the target.
#include <QOpenGLFunctions_4_0_Core>
#include <QQuaternion>
#include <QString>
#include <QVector3D>
#include <QVector4D>
#include <algorithm>
#include <type_traits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "viewer/viewer_shell.h"
#include "viewer/viewer_tools.h"
#include "viewer/zubmeshviewer.h"

namespace {

// Five levels that go up, the last above the first: equal levels (0 0 0 0 0) give the field
// one colour and no isoline, which draws nothing of it.
bool levelsIncrease(const float* levels) {
  for (int i = 0; i < 4; i++)
    if (!(levels[i + 1] >= levels[i])) return false;
  return levels[4] > levels[0];
}

// The smallest 3-D view a state may ask for, as the main window's layout gives its row.
constexpr int kSmallestView = 160;

// The largest picture the current context can draw and pick in: the viewport's bound, and the
// texture and renderbuffer sizes of the picking target, which takes the window's size. 0 when
// no context is at hand.
void largestFramebuffer(QOpenGLFunctions_4_0_Core* gl, int* width, int* height) {
  *width = *height = 0;
  if (!gl) return;
  GLint viewport[2] = {0, 0}, texture = 0, renderbuffer = 0;
  gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  *width = std::min({(int)viewport[0], (int)texture, (int)renderbuffer});
  *height = std::min({(int)viewport[1], (int)texture, (int)renderbuffer});
}

}  // namespace

const char* ZubMeshViewer::getcmName() {
  const char* name = zubColormapName((int)cm);
  if (name) return name;
  std::printf("  unknown colormap ! \n");
  return "Unknown ";
}

void ZubMeshViewer::ReadParameterFile(char* FilNam, int* Pal, float* usrPal, int* JacPal,
                                      float* usrJacPal, ZubRenderOption& options,
                                      bool printInfo) {
  // A box belongs to the load whose file gives it: a mesh read later with a file that gives
  // none, or with no file, takes its own box (a list of images drew every later mesh in the
  // box of one line's file).
  bboxFromFile = false;
  std::string name = zubParameterFileName(FilNam), text;
  if (!zubReadTextFile(name.c_str(), text)) {
    name = "default.zubel";
    if (!zubReadTextFile(name.c_str(), text)) {
      if (printInfo) {
        std::printf("  %%%% WARNING: NO PARAMETER FILE FOUND.");
        std::printf(" USE DEFAULT VALUES\n");
      }
      return;
    }
  }
  if (printInfo) std::printf("  %% %s OPENED\n", name.c_str());

  ZubParameterSettings s;
  for (int i = 0; i < nbrUsrCutPlanes; i++)
    s.cutPlanes.push_back({usrCutPlanes[4 * i], usrCutPlanes[4 * i + 1], usrCutPlanes[4 * i + 2],
                           usrCutPlanes[4 * i + 3]});
  for (int i = 0; i < nbrUsrCapPlanes; i++)
    s.capPlanes.push_back({usrCapPlanes[4 * i], usrCapPlanes[4 * i + 1], usrCapPlanes[4 * i + 2],
                           usrCapPlanes[4 * i + 3]});
  s.nbrSubIsolines = numberOfSubIsolines;
  s.nbrJacSubIsolines = numberOfJacSubIsolines;
  s.isolines.assign(isolines, isolines + nbrIsolines);
  s.jacIsolines.assign(jacIsolines, jacIsolines + nbrJacIsolines);
  s.isosurfaces.assign(isosurfaces, isosurfaces + nbrIsosurfaces);
  s.colormap = (int)cm;
  s.checkSurfOn = checkSurfOn;
  s.ithSolVer = ithVerSol;
  s.ithSolElt = ithEltSol;
  s.warpithSol = warpField;
  s.warpScale = warpScale;
  s.scrollOn = scrolling;
  std::memcpy(s.crdPal, crdPal, sizeof s.crdPal);
  std::memcpy(s.bbox, bbox, sizeof s.bbox);
  s.bboxFromFile = bboxFromFile;
  if (options.RefColor.nbrCol > 0 && options.RefColor.rgb)
    s.refColors.assign(options.RefColor.rgb, options.RefColor.rgb + 3 * options.RefColor.nbrCol);
  if (Pal) s.palFlag = *Pal;
  if (JacPal) s.jacPalFlag = *JacPal;
  if (usrPal) std::memcpy(s.pal, usrPal, sizeof s.pal);
  if (usrJacPal) std::memcpy(s.jacPal, usrJacPal, sizeof s.jacPal);

  ZubParameterFile file = zubParseParameterFile(text, s, name.c_str());
  std::fputs(file.console.c_str(), stdout);
  for (const std::string& note : zubParameterIntoRange(file, s))
    sayOfFile("Parameter", name.c_str(), note);
  std::fputs(zubApplyParameterFile(file, s).c_str(), stdout);

  auto planes = [](const std::vector<std::array<double, 4>>& from, int& n, double*& to) {
    std::free(to);
    to = nullptr;
    n = (int)from.size();
    if (n == 0) return;
    to = (double*)std::malloc(sizeof(double) * 4 * from.size());
    for (size_t i = 0; i < from.size(); i++) std::memcpy(to + 4 * i, from[i].data(), 4 * sizeof(double));
  };
  planes(s.cutPlanes, nbrUsrCutPlanes, usrCutPlanes);
  planes(s.capPlanes, nbrUsrCapPlanes, usrCapPlanes);
  auto list = [](const auto& from, int& n, auto*& to) {
    std::free(to);
    to = nullptr;
    n = (int)from.size();
    if (n == 0) return;
    to = (std::remove_reference_t<decltype(*to)>*)std::malloc(sizeof(*to) * from.size());
    std::copy(from.begin(), from.end(), to);
  };
  list(s.isolines, nbrIsolines, isolines);
  list(s.jacIsolines, nbrJacIsolines, jacIsolines);
  list(s.isosurfaces, nbrIsosurfaces, isosurfaces);
  numberOfSubIsolines = s.nbrSubIsolines;
  numberOfJacSubIsolines = s.nbrJacSubIsolines;
  cm = (colormap)s.colormap;
  checkSurfOn = s.checkSurfOn;
  ithVerSol = s.ithSolVer;
  ithEltSol = s.ithSolElt;
  warpField = s.warpithSol;
  warpScale = s.warpScale;
  scrolling = s.scrollOn;
  std::memcpy(crdPal, s.crdPal, sizeof crdPal);
  if (file.relayoutPalette) setcrdValPal();
  std::memcpy(bbox, s.bbox, sizeof bbox);
  bboxFromFile = s.bboxFromFile;
  if (bboxFromFile) bboxFile = name;
  if (file.hasRefColors) {
    // Copies of the display options (buffers, linked windows) keep the pointer: every array
    // handed out lives as long as the viewer.
    std::unique_ptr<int[]> rgb(new int[s.refColors.size() + 1]);
    std::copy(s.refColors.begin(), s.refColors.end(), rgb.get());
    options.RefColor = {(int)(s.refColors.size() / 3), rgb.get()};
    refColorArrays.push_back(std::move(rgb));
  }
  if (Pal) *Pal = s.palFlag;
  if (JacPal) *JacPal = s.jacPalFlag;
  if (usrPal) std::memcpy(usrPal, s.pal, sizeof s.pal);
  if (usrJacPal) std::memcpy(usrJacPal, s.jacPal, sizeof s.jacPal);

  QWidget* main = mainWindow();
  // The warp chosen by the file is shown in the panel here and applied by the scene build.
  if (warpField > 0 && main && zubViewerShell().setwarpithSolBox)
    zubViewerShell().setwarpithSolBox(main);
}

// ---------------------------------------------------------------------------------------------

ZubStateValues ZubMeshViewer::stateValues() {
  ZubStateValues v;
  v.windowSize[0] = width();
  v.windowSize[1] = height();
  std::memcpy(v.center, sceneCenter, sizeof v.center);
  const QQuaternion q = trackBall.getRotation();
  v.rotation[0] = q.scalar(), v.rotation[1] = q.x(), v.rotation[2] = q.y(), v.rotation[3] = q.z();
  const QVector3D t = trackBall.getTranslation();
  v.translation[0] = t.x(), v.translation[1] = t.y(), v.translation[2] = t.z();
  v.fovy = fov;
  const QVector4D p = trackBall.getCutPlane();
  v.cutPlane[0] = p.x(), v.cutPlane[1] = p.y(), v.cutPlane[2] = p.z(), v.cutPlane[3] = p.w();
  v.useCutPlane = useCutPlane;
  v.showCut = ren.CutOn;
  v.capping = capping;
  v.lineOn = ren.LineOn;
  v.tessOn = ren.TessOn;
  v.tessLevel = ren.TessLevel;
  v.edgeOn = ren.EdgeOn;
  v.renMod = (int)ren.RenMod;
  v.renEdgMod = (int)ren.RenEdgMod;
  v.solOn = ren.SolOn;
  v.isoOn = ren.IsoOn;
  v.palOn = ren.PalOn;
  v.hasPalette = scenePalette != nullptr;
  if (scenePalette) {
    v.usePalette = scenePalette->getIsForced();
    std::memcpy(v.palette, scenePalette->getPal(), sizeof v.palette);
  }
  v.curSol = solLocation;
  v.ithSol = solLocation == 1 ? ithVerSol : solLocation == 2 ? ithEltSol : 0;
  v.isoSiz = ren.IsoSiz;
  v.colormap = getcmName();
  v.vecComp = vecComp;
  v.textOn = ren.TextOn;
  v.lineSurfOn = ren.LineSurfOn;
  v.hideSurfOn = ren.HideSurfOn;
  v.hideSolSurfOn = ren.HideSolSurfOn;
  v.hideSolVolOn = ren.HideSolVolOn;
  v.cutoffBelowOn = ren.CutoffBelowOn;
  v.cutoffBelowVal = ren.CutoffBelowVal;
  v.cutoffAboveOn = ren.CutoffAboveOn;
  v.cutoffAboveVal = ren.CutoffAboveVal;
  v.transOn = ren.TransOn;
  v.shaMod = ren.ShaMod;
  v.wireSiz = ren.WireSiz;
  v.useBoundingBox = useBoundingBox;
  std::memcpy(v.bbox, bbox, sizeof v.bbox);
  for (ZubDrawObject* o : hiddenObjects)
    if (o) v.hidden.emplace_back(ZubDrawTyp2Str(o->getTyp()), o->getRef());
  return v;
}

void ZubMeshViewer::writeState(char* name, bool verbose) {
  int nbrVer = 0;
  ZubInt_Status status = {};
  if (!name || !obj || zub_GetNumberOfVertices(obj, &nbrVer, &status) != 0 || nbrVer < 1) return;
  renderNow();
  if (!std::strstr(zub_OwnFileName(name), ".state"))
    std::printf("  %%%% Warning The name should have '.state' as extension ! \n");
  if (verbose) std::printf("  writing %s file \n", name);
  const std::time_t now = std::time(nullptr);
  const std::string text = zubFormatStateFile(stateValues(), std::ctime(&now));
  ZubSafeOutput out(name);
  out.print("%s", text.c_str());
  if (!out.commit()) {
    std::printf("  ## ERROR: Zubel: cannot write the state file %s, the previous one is kept\n",
                name);
    reportFileFailure(ZubFileAction::Write, "State", name,
                      out.failure() ? std::strerror(out.failure()) : nullptr);
  }
}

ZubStateLimits ZubMeshViewer::windowSizeLimits() {
  updateContext();
  ZubStateLimits limits;
  largestFramebuffer(getGLfunc(), &limits.maxWidth, &limits.maxHeight);
  // The framebuffer counts device pixels, the window size logical ones.
  const double ratio = devicePixelRatio() > 0 ? devicePixelRatio() : 1;
  limits.maxWidth = (int)(limits.maxWidth / ratio);
  limits.maxHeight = (int)(limits.maxHeight / ratio);
  limits.width = width(), limits.height = height();
  // The layout's smallest row for the view, within what the framebuffer can hold.
  limits.minWidth = limits.maxWidth > 0 ? std::min(kSmallestView, limits.maxWidth) : kSmallestView;
  limits.minHeight = limits.maxHeight > 0 ? std::min(kSmallestView, limits.maxHeight) : kSmallestView;
  return limits;
}

void ZubMeshViewer::loadState(const char* name, bool verbose) {
  updateContext();
  resetVisible();
  const int cmBefore = (int)cm;
  if (verbose) std::printf("  Opening %s \n", name ? name : "");
  std::string text;
  if (!name || !zubReadTextFile(name, text)) {
    std::printf("error while loading %s \n", name ? name : "");
    reportFileFailure(ZubFileAction::Open, "State", name, "no readable file of that name");
    return;
  }
  const int nbrVerFields = obj ? zub_GetVerSolutionFieldMax(obj) : 0;
  const int nbrEltFields = obj ? zub_GetEltSolutionFieldMax(obj) : 0;
  ZubStateContext ctx;
  ctx.curSol = solLocation;
  ctx.nbrVerSol = nbrVerFields;
  ctx.nbrEltSol = nbrEltFields;
  ctx.hasPalette = scenePalette != nullptr;
  ctx.solScaled = solScaled;
  ctx.solShifted = solShifted;
  ZubStateFile f = zubParseStateFile(text, ctx);
  auto tell = [&](const std::string& what) { sayOfFile("State", name, what); };
  // Each read problem right after the token reader's own line about it.
  size_t printed = 0;
  for (const auto& note : f.readNotes) {
    std::fwrite(f.console.data() + printed, 1, note.first - printed, stdout);
    printed = note.first;
    tell(note.second);
  }
  std::fputs(f.console.c_str() + printed, stdout);
  if (f.keywordsRead == 0) tell("no state key could be read");
  ZubStateLimits limits = windowSizeLimits();
  limits.fovMin = kFovMin, limits.fovMax = kFovMax;
  limits.tessLevelMin = kTessLevelMin, limits.tessLevelMax = kTessLevelMax;
  limits.useBoundingBox = useBoundingBox;
  limits.paletteForced = scenePalette && scenePalette->getIsForced();
  for (const std::string& note : zubStateIntoRange(f, limits)) tell(note);

  // What the file set, in the order of its keywords' effects.
  if (f.hasWindowSize) {
    if (parentWidget())
      resizeWindow(f.windowSize[0], f.windowSize[1]);
    else
      resize(f.windowSize[0], f.windowSize[1]);
  }
  if (f.hasCenter) center(f.center);
  if (f.hasRotation)
    trackBall.setRotation(QQuaternion((float)f.rotation[0], (float)f.rotation[1],
                                      (float)f.rotation[2], (float)f.rotation[3]));
  if (f.hasTranslation)
    trackBall.setTranslation(
        QVector3D((float)f.translation[0], (float)f.translation[1], (float)f.translation[2]));
  if (f.hasCutPlane) updateClipPlane(f.cutPlane[0], f.cutPlane[1], f.cutPlane[2], f.cutPlane[3]);
  if (f.hasFovy) fov = f.fovy;
  if (f.hasCutoffBelowVal) ren.CutoffBelowVal = f.cutoffBelowVal;
  if (f.hasCutoffAboveVal) ren.CutoffAboveVal = f.cutoffAboveVal;
  if (f.hasWireSiz) ren.WireSiz = (float)f.wireSiz;
  if (f.hasIsoSiz) ren.IsoSiz = (float)f.isoSiz;
  bool* const switches[ZubStateFile::SwitchCount] = {
      &useCutPlane,      &capping,          &ren.CutOn,         &ren.PalOn,
      &ren.TextOn,       &ren.LineOn,       &ren.EdgeOn,        &ren.TessOn,
      &ren.LineSurfOn,   &ren.HideSurfOn,   &ren.HideSolSurfOn, &ren.HideSolVolOn,
      &ren.CutoffBelowOn, &ren.CutoffAboveOn, &ren.TransOn,     &useBoundingBox};
  for (int i = 0; i < ZubStateFile::SwitchCount; i++)
    if (f.switches[i] >= 0) *switches[i] = f.switches[i] == 1;
  if (f.hasUsePalette && scenePalette) scenePalette->setIsForced(f.usePalette);
  if (f.hasCurSol) solLocation = f.curSol;
  if (f.ithSolKind == 1) ithVerSol = f.ithSol;
  if (f.ithSolKind == 2) ithEltSol = f.ithSol;
  // A field display switched on over a mesh without a field would colour the faces from no
  // values (black): the state's switches then wait for a mesh that has one, and the console
  // says once which of them were left out. The mesh's fields decide, not what the scene draws
  // now: the cap a state asks for is built below, and over volume elements without boundary
  // faces it is the first thing drawn that takes a field.
  const bool hasField = nbrVerFields >= 1 || nbrEltFields >= 1;
  std::string notApplied;
  if (f.hasSolOn && f.solOn != 0 && !hasField)
    notApplied += " SolOn";
  else if (f.hasSolOn)
    ren.SolOn = f.solOn;
  if (f.hasIsoOn && f.isoOn != 0 && !hasField)
    notApplied += " IsoOn";
  else if (f.hasIsoOn)
    ren.IsoOn = f.isoOn;
  if (!notApplied.empty()) tell("no field to show, not applied:" + notApplied);
  if (f.hasVecComp) vecComp = f.vecComp;
  if (f.hasRenMod) ren.RenMod = (uint32_t)f.renMod;
  if (f.hasRenEdgMod) ren.RenEdgMod = (uint32_t)f.renEdgMod;
  if (f.hasTessLevel) ren.TessLevel = (int8_t)f.tessLevel;
  if (f.hasShaMod) ren.ShaMod = (int8_t)f.shaMod;
  if (f.hasColormap) cm = (colormap)f.colormap;

  // Scaling and subtraction belong to this file: a field already changed by an earlier file is
  // read again first, so the factor applies once.
  bool rescale = (f.hasScale || f.hasShift) && solLocation == 1 && obj;
  if (rescale && f.reloadBeforeScale) {
    // A field that cannot be read again keeps the values it had, already changed: the factor
    // is then not applied a second time.
    rescale = addSolution(getSolNam());
    if (rescale) solScaled = solShifted = false;
  }
  if (rescale) {
    ZubInt_Status status = {};
    const int i = ithVerSol;
    const bool valid = i >= 1 && i <= zub_GetVerSolutionFieldMax(obj);
    // A change that would take a value beyond what the view draws spoils the whole field: it
    // is refused, with its line, and the field stays as it is.
    double lo = 0, hi = 0;
    std::string refused;
    if (valid && zub_GetSolutionVerticesRange(obj, i, &lo, &hi, &status) == 0 &&
        !zubFieldChangeDrawable(f, lo, hi, &refused)) {
      tell(refused);
      rescale = false;
    }
  }
  if (rescale) {
    ZubInt_Status status = {};
    const int i = ithVerSol;
    const int n = zub_GetVerSolutionFieldMax(obj);
    const bool valid = i >= 1 && i <= n;
    if (f.hasScale && f.hasShift) {
      if (valid) {
        zub_SubtractScaleSolutionVertices(obj, i, f.shift, f.scale, &status);
        solScaled = solShifted = true;
      } else {
        std::printf("  Warning invalid field to subtract and scale, %d / %d fields \n", i, n);
      }
    } else if (f.hasScale) {
      if (valid) {
        zub_ScaleSolutionVertices(obj, i, f.scale, &status);
        solScaled = true;
      } else {
        std::printf("  Warning invalid field to scale, %d / %d fields \n", i, n);
      }
    } else {
      if (valid) {
        zub_SubtractSolutionVertices(obj, i, f.shift, &status);
        solShifted = true;
      } else {
        std::printf("  Warning invalid field to subtract, %d / %d fields \n", i, n);
      }
    }
  }
  if (!hasField) solLocation = 0;
  if (solLocation == 0) {
    if (nbrVerFields >= 1)
      solLocation = 1;
    else if (nbrEltFields >= 1)
      solLocation = 2;
  }
  if (ren.SolOn != 0 || ren.IsoOn != 0) {
    if (solExist) setSol(true);
    if (nbrEltFields >= 1 || nbrVerFields >= 1) updateBottom();
  }
  // A palette is forced only to five increasing levels of this file: others would stop the
  // program in the palette.
  if (scenePalette && scenePalette->getIsForced()) {
    int read = 0;
    for (bool r : f.paletteRead) read += r;
    float levels[5];
    for (int i = 0; i < 5; i++) levels[i] = (float)f.palette[i];
    if (read == 5 && levelsIncrease(levels))
      scenePalette->forcePaletteFromArray(levels);
    else if (read > 0)
      std::printf("  %%%% Warning: the palette of %s needs five increasing levels, the palette "
                  "is kept\n",
                  name);
  }
  if (useBoundingBox) {
    bool all = true;
    for (bool r : f.bboxRead) all = all && r;
    if (all) {
      std::memcpy(bbox, f.bbox, sizeof bbox);
      std::printf("  Bounding box in state file  x:[%lg %lg] y:[%lg %lg] z:[%lg %lg] \n", bbox[0],
                  bbox[1], bbox[2], bbox[3], bbox[4], bbox[5]);
    }
  }
  if (solExist)
    updateSolution(0);
  else if (useCutPlane) {
    if (capping)
      updateCappingPlaneEntities();
    else
      updateCutPlaneEntities();
  }
  // A colormap is shown only when it changes and there is a field to colour; it then goes
  // through the main window's colormap choice (item cm + 1), which also hands it to the linked
  // windows under their display gate. Otherwise the viewer keeps only the new index.
  if ((int)cm != cmBefore && solExist) {
    setpalcm(cm);
    if (sceneJacPalette) sceneJacPalette->setColormap(cm);
    resetColmap();
    QWidget* main = mainWindow();
    if (main && zubViewerShell().changecolormap) zubViewerShell().changecolormap(main, (int)cm + 1);
  }
  renderNow();
  for (const auto& h : f.hidden) {
    const int kind = ZubDrawStr2Typ(h.first.c_str());
    if (kind < 0) break;
    if (ZubDrawObject* o = getSceneObject(kind, h.second)) {
      hiddenObjects.push(o);
      o->setVisible(false);
    }
  }
  needUpdateRefVao();
  resetVerticesOnSurf();
  setedgesvisible();
}
