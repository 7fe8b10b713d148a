// Loading a mesh: the mesh and field files read into a new mesh object, the parameter file,
// the three palettes, the scene, the view; and the rebuild of the scene from a mesh object
// already in memory.
#include <QString>
#include <cstdio>
#include <cstring>

#include "viewer/viewer_shell.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The tessellation level a mesh with few curved elements is drawn at.
constexpr int kRaisedTessLevel = 125;

// Levels a palette constructor accepts: five numbers, none below the one before it.
bool levelsIncrease(const float* levels) {
  for (int i = 0; i < 4; i++)
    if (!(levels[i + 1] >= levels[i])) return false;
  return true;
}

}  // namespace

ZubDrawPalette* ZubMeshViewer::makePalette(int palFlag, const float* levels, int nbrIso,
                                           float* iso, int nbrSubIso, const char* what) {
  // Decreasing levels would end the program in the palette constructor.
  if (palFlag && !levelsIncrease(levels)) {
    std::printf("  %%%% Warning: %s levels %g %g %g %g %g do not increase, ignored\n", what,
                levels[0], levels[1], levels[2], levels[3], levels[4]);
    palFlag = 0;
  }
  if (nbrIso > 0 && palFlag) return new ZubDrawPalette(levels, cm, nbrIso, iso != nullptr);
  if (nbrIso > 0) return new ZubDrawPalette(cm, nbrIso, iso);
  if (palFlag) return new ZubDrawPalette(levels, cm, nbrSubIso, true);
  return new ZubDrawPalette(cm, nbrSubIso);
}

void ZubMeshViewer::chooseTessLevel() {
  // A level the user set after the raise is the user's: it stays.
  if (tessLevelRaised && ren.TessLevel != kRaisedTessLevel) tessLevelRaised = false;
  ZubInt_Status status = {};
  // Fewer than 100 curved elements are drawn at the finest level; a larger mesh at that level
  // would make more triangles than the driver draws (whole parts of it go missing).
  if (windowCount == 1 && zub_SetTessLevelHO(obj, &status) < 100) {
    if (!tessLevelRaised) tessLevelBeforeRaise = ren.TessLevel;
    tessLevelRaised = true;
    ren.TessLevel = kRaisedTessLevel;
  } else if (tessLevelRaised) {
    ren.TessLevel = tessLevelBeforeRaise;
    tessLevelRaised = false;
  }
}

zub_object* ZubMeshViewer::displayMesh(const char* meshFile, const char* solFile,
                                       bool resetView) {
  ZubInt_Status status = {};
  auto now = [this]() { return myTimer.elapsed() / 1000.0; };
  updateContext();
  // The file is read into a mesh object of its own: what the window shows, with every change
  // made to it in memory, goes only once the new mesh has been read.
  zub_object* next = nullptr;
  const int created = zub_NewInterface(&next);
  const double t0 = now();
  if (created != 0) {
    std::printf(" zub_NewInterface  status %d \n", created);
    std::printf("  Total time to render %5.2f s \n", now() - t0);
    return nullptr;
  }
  const int opened = zub_OpenMesh(next, meshFile, &status);
  std::printf("  Open mesh done in    %5.2f s \n", now() - t0);
  if (opened != 0) {
    // Nothing half-read is shown and nothing shown is lost: the window says why and keeps its
    // scene; the file does not join the recent files. A viewer that held no mesh object yet
    // keeps the empty one.
    std::printf(" zub_OpenMesh failed error %3d : %s\n", opened, status.msg);
    freeMeshObject(next);
    if (obj)
      zub_FreeInterface(&next);
    else
      replaceMeshObject(next);
    reportFileFailure(ZubFileAction::Open, "Mesh", meshFile, status.msg);
    renderNow();
    std::printf("  Total time to render %5.2f s \n", now() - t0);
    return nullptr;
  }
  // Fields shown from this very file before: a reload that cannot read them again says so.
  const bool reloadedWithFields =
      obj && mshNam == meshFile &&
      (zub_GetVerSolutionFieldMax(obj) > 0 || zub_GetEltSolutionFieldMax(obj) > 0);
  freeScene();
  replaceMeshObject(next);
  warpOn = false;
  // New fields: nothing of an earlier state file's scaling is on them.
  solScaled = solShifted = false;
  QWidget* main = mainWindow();
  if (main && zubViewerShell().addRecentFile) zubViewerShell().addRecentFile(main, meshFile);
  std::printf("  %%%% %s OPENED\n", status.fileName);
  const QString openedName = QString::fromUtf8(status.fileName);
  printTerm("Mesh File " + openedName + " OPENED");
  mshNam = meshFile;
  zub_PrintMeshInfo(obj, &status);
  chooseTessLevel();
  int nbrVer = 0;
  zub_GetNumberOfEntities(obj, EntTyp::Vertex, &nbrVer, &status);
  if (nbrVer < 1) {
    dropFieldDisplays();
    // Nothing to cut: the plane of the mesh before would only leave its equation drawn over
    // the empty view.
    useCutPlane = false;
    std::printf(" displayMesh : Mesh with no vertices\n");
    printTerm("Mesh File " + openedName + " has no vertices: nothing to draw");
    std::printf("  Total time to render %5.2f s \n", now() - t0);
    return obj;
  }
  const double t2 = now();
  // The reader names the field file once it has found one.
  status.fileName[0] = '\0';
  const int solOpened = zub_OpenSolution(obj, solFile, &status);
  // A reload reads the fields this mesh asked for, read or not, never those of a mesh before.
  solNam = solFile;
  if (solOpened != 0) {
    std::printf("  zub_OpenSolution failed error %3d : %s", solOpened, status.msg);
    // No field file beside a mesh is common and goes unsaid; a field file that was found and
    // could not be read, one named apart from the mesh, or fields that a reload loses are
    // reported with the reason.
    const bool found = status.fileName[0] != '\0';
    const bool named = solFile[0] != '\0' && std::strcmp(solFile, meshFile) != 0;
    if (found || named || reloadedWithFields)
      reportFileFailure(ZubFileAction::Open, "Solution", found ? status.fileName : solFile,
                        status.msg);
  } else {
    std::printf("  Open solution in     %5.2f s \n", now() - t2);
    std::printf("  %%%% %s OPENED\n", status.fileName);
    printTerm(QString::asprintf("Sol. File %s OPENED", status.fileName));
    solTime = obj->time;
    solIteration = obj->iter;
  }
  if (zub_GetVerSolutionFieldMax(obj) < 1 && zub_GetEltSolutionFieldMax(obj) < 1)
    dropFieldDisplays();
  zub_PrintExtremaSolution(obj, vecComp, &status);
  zub_PrintSolutionInfo(obj, &status);
  setMaxDegSol(zub_GetSolutionDegMax(obj));

  int palFlag = 0, jacPalFlag = 0;
  float pal5[5] = {0, 0, 0, 0, 0}, jacPal5[5] = {0, 0, 0, 0, 0};
  ReadParameterFile(const_cast<char*>(meshFile), &palFlag, pal5, &jacPalFlag, jacPal5, ren, true);
  solPalette.reset(makePalette(palFlag, pal5, nbrIsolines, isolines, numberOfSubIsolines, "palette"));
  jacPalette.reset(makePalette(jacPalFlag, jacPal5, nbrJacIsolines, jacIsolines,
                               numberOfJacSubIsolines, "jacobian palette"));
  valPalette.reset(new ZubDrawPalette(cm, 0));
  scenePalette = solPalette.get();
  sceneJacPalette = jacPalette.get();
  sceneValPalette = valPalette.get();

  displayObject(obj, true);
  if (resetView) {
    initView();
    initCutPlane();
    useCutPlane = false;
    double c[3] = {0.5 * (bbox[0] + bbox[1]), 0.5 * (bbox[2] + bbox[3]), 0.5 * (bbox[4] + bbox[5])};
    updateCenterScene(c);
  }
  renderNow();
  std::printf("  Total time to render %5.2f s \n", now() - t0);
  return obj;
}

void ZubMeshViewer::reloadObject(zub_object* object, bool verbose) {
  if (verbose) std::printf("\n  Clearing scene \n");
  freeScene();
  if (verbose) std::printf("\n");
  displayObject(object, verbose);
  renderNow();
  resetShaderCompilation();
  renderNow();
}
