// The interactive modes of the entry point: one empty window, one linked window per mesh of
// -in (with -0: render once and end), and the error routine beside a window.
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/tool_frame.h"
#include "app/windows.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

int zubStartEmpty(const QSurfaceFormat &format) {
  if (!zubOpenGLAvailable(format)) return kExitFailed;
  auto *window = new ZubMeshViewerWidget(format, 1, 1);
  window->getWindow()->printTerm("Please use File > Open to open a mesh / solution");
  QApplication::exec();
  delete window;
  return kExitOk;
}

int zubErrorRoutine(const QSurfaceFormat &format) {
  if (zubOpenGLWorks(format)) {
    ZubMeshViewerWidget window(format, 1, 1);
    window.getWindow()->resize(800, 600);
    window.getWindow()->show();
    window.getWindow()->waitOpenGLinit();
    std::printf("\n  Check the input, unknown / missing parameters \n\n");
    printHelp();
    std::printf("\n  Thank you for using Zubel 4\n");
    std::fflush(stdout);
    // The window goes without its own farewell: the routine has said it.
    window.hide();
    return kExitUsage;
  }
  std::printf("\n  Check the input, unknown / missing parameters \n\n");
  printHelp();
  std::printf("\n  Thank you for using Zubel 4\n");
  std::fflush(stdout);
  return kExitUsage;
}

namespace {

// The state file of the run: the -state value (else the first mesh name) cut before the first
// ".mesh" or ".state" of its own name, whichever comes first, then ".state" (runs.mesh/v gives
// runs.mesh/v.state).
std::string stateFileName(const char *value, bool fromState) {
  std::string name = value;
  const size_t own = name.size() - std::strlen(zub_OwnFileName(value));
  size_t cut = name.find(".mesh", own);
  if (fromState) {
    const size_t s = name.find(".state", own);
    if (s < cut) cut = s;
  }
  if (cut != std::string::npos) name.resize(cut);
  return name + ".state";
}

bool readable(const std::string &name) {
  FILE *f = std::fopen(name.c_str(), "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Loads mesh and fields into a viewer; false when the mesh, or a field file the user named,
// could not be read (the viewer reports which).
bool loadMesh(ZubMeshViewer *viewer, const char *mesh, const char *sol) {
  zub_object *obj = viewer->displayMesh(mesh, sol, true);
  return obj && (!zubFieldsRequired(mesh, sol) || zubHasFields(obj));
}

}  // namespace

int zubModeInteractive(int argc, char **argv, const QSurfaceFormat &format) {
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int solOpt = zubOptionIndex(argc, argv, "-sol");
  const int stateAt = zubOptionIndex(argc, argv, "-state");
  const int solsAt = zubOptionIndex(argc, argv, "-sols");
  const bool once = zubOptionIndex(argc, argv, "-0") > 0;
  const int solAt = solOpt ? solOpt : inAt;
  for (int at : {inAt, solOpt, stateAt, solsAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckWords(argc, argv, {{"-in", kFileList}, {"-sol", kFileList}, {"-state", 1}, {"-sols", 1}, {"-0", 0}}) != 0)
    return kExitUsage;
  // Windows: the file names that follow -in up to the first option.
  int count = 0;
  while (2 + count < argc && isFileArgument(argv[2 + count])) count++;
  if (count < 1) count = 1;
  if (!zubOpenGLAvailable(format)) return kExitFailed;

  bool failed = false;
  std::vector<ZubMeshViewerWidget *> windows;
  auto *first = new ZubMeshViewerWidget(format, 1, count);
  windows.push_back(first);
  if (!first->openGLReady()) return kExitFailed;
  first->setWidgetNameFromFileName(QString::fromUtf8(argv[inAt]));
  ZubMeshViewer *scene = first->getWindow();
  // Linked windows take one view once all are loaded: until then each draws nothing, so the
  // first picture of a mesh is the shared one, not its own view of a moment.
  const bool linked = count > 1;
  scene->holdFrames(linked);
  const std::string state = stateAt ? stateFileName(argv[stateAt], true) : stateFileName(argv[inAt], false);
  if (!loadMesh(scene, argv[inAt], argv[solAt])) failed = true;
  // The state named after the mesh may be absent; one the user named may not.
  const bool stateFound = readable(state);
  if (!stateFound && stateAt) failed = true;
  // Linked windows take the state once they share one view: the shared box and centre reset
  // the view, which would otherwise replace the state's.
  if (!linked && (stateFound || stateAt)) scene->loadState(state.c_str(), true);
  scene->renderNow();
  std::printf("  Total time to initialize all and render %5.2f s \n", scene->getmyTimer().elapsed() / 1000.0);
  std::fflush(stdout);
  // A list that cannot be read fails the run.
  if (solsAt && !scene->readSolutionsFilesNames(argv[solsAt])) failed = true;
  for (int k = 2; k <= count; k++) {
    const int meshAt = inAt + k - 1, fieldAt = solAt + k - 1;
    if (meshAt >= argc || fieldAt >= argc) continue;
    auto *w = new ZubMeshViewerWidget(format, k, count);
    windows.push_back(w);
    if (!w->openGLReady()) return kExitFailed;
    w->setWidgetNameFromFileName(QString::fromUtf8(argv[meshAt]));
    scene = w->getWindow();
    scene->holdFrames(true);
    scene->updateContext();
    if (!loadMesh(scene, argv[meshAt], argv[fieldAt])) failed = true;
    scene->renderNow();
  }
  for (size_t i = 0; i + 1 < windows.size(); i++) windows[i]->LinkMeshViewerWidget(windows[i + 1]);
  if (count > 1 && scene->getPropBb()) {
    const bool changed = scene->setBoxFromAllViews();
    const double *b = scene->getbbox();
    if (changed) {
      std::printf(" \n");
      std::printf("  Set new bounding box:\n");
      std::printf("  x:[%lg %lg] y:[%lg %lg] z:[%lg %lg]\n", b[0], b[1], b[2], b[3], b[4], b[5]);
      double c[3] = {0.5 * (b[0] + b[1]), 0.5 * (b[2] + b[3]), 0.5 * (b[4] + b[5])};
      for (ZubMeshViewerWidget *w : windows) {
        w->getWindow()->initView();
        w->getWindow()->updateCenterScene(c);
      }
    }
  }
  if (linked)
    for (size_t k = 0; k < windows.size(); k++) {
      ZubMeshViewer *v = windows[k]->getWindow();
      v->updateContext();
      // A state the user named is looked for by the first window, which says when it is not.
      if (stateFound || (k == 0 && stateAt)) v->loadState(state.c_str(), true);
      v->renderNow();
    }
  // The windows were placed as they were built, before a state sized them: each now takes its
  // place in the row, side by side where they fit on the screen, spread over it otherwise, so
  // that no window lies wholly over another or at another's place.
  for (size_t k = 1; k < windows.size(); k++) windows[k]->placeBeside(windows[k - 1]);
  // Each window draws once, with the view it keeps.
  if (linked)
    for (ZubMeshViewerWidget *w : windows) w->getWindow()->holdFrames(false);
  std::fflush(stdout);
  if (once) {
    // A file of the series that cannot be read fails the run, as a field named on the line.
    if (solsAt && !first->getWindow()->playSeries()) failed = true;
    std::printf("\n  Thank you for using Zubel 4\n");
    std::fflush(stdout);
    scene->closeWindow();
    return failed ? kExitFailed : kExitOk;
  }
  QApplication::exec();
  return failed ? kExitFailed : kExitOk;
}

