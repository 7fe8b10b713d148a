// The list-file screenshot modes: movie frames (meshes and fields of "zubel.movie" under one
// state file), state sequences (state files over a loaded mesh) and the image generator
// (mesh, field, state, image per line); their command-line modes; the vertex-merge launcher
// of the main window and the installation of the launchers in the main window's commands.
//
// A line whose mesh, or a field or state file it names, cannot be read gives no image (a
// picture of whatever the scene held before would pass for that line's), and so does an image
// line short of its four names and a line whose image name names a folder ("shots/"); the list
// goes on and the launcher ends with status 1. A name holds no blank: the names after those a
// line takes are left aside, and said, since "my pic.png" as an image gives the picture "my.jpg".
// A missing list file is told on the console, and in a message box only when a user asked
// from a window.
//
// An image never replaces an input of the run: the list file, or any file read so far (the
// line's own included; a one-name line takes its name for the image too): a mesh and the files
// its reader may open, the fields named or found beside it, the parameter file the viewer reads
// for it, a state file; under any of its names, a symbolic or a hard link. Such a line gives no
// image either. An image replaces what stands under its name, a link included, and never
// writes through a link (zubWriteImage).
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/tool_frame.h"
#include "app/windows.h"
#include "gui/launchers.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "viewer/zubmeshviewer.h"

namespace {

bool readable(const char *name) {
  FILE *f = std::fopen(name, "r");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// The viewer a launcher works with: the caller's, or a stand-alone one of its own.
struct LauncherViewer {
  std::unique_ptr<ZubMeshViewer> own;
  ZubMeshViewer *viewer;
  explicit LauncherViewer(ZubMeshViewer *given) : viewer(given) {
    if (!viewer) {
      own.reset(new ZubMeshViewer(zubSurfaceFormat(), false));
      viewer = own.get();
    }
  }
  double now() const { return viewer->getmyTimer().elapsed() / 1000.0; }
};

// The viewer's frames held for the time of a list: a line's loads, state and the render before
// its shot still make the window current and apply everything, but the only frame drawn is the
// one the screenshot reads back. Each of the others would cost as much as the picture itself
// and show nothing: every frame clears and draws the whole scene from the state at hand. (Not
// before the list is open: a message box about a missing list lets the window repaint.)
struct HeldFrames {
  ZubMeshViewer *viewer;
  bool wasHeld;
  explicit HeldFrames(ZubMeshViewer *v) : viewer(v), wasHeld(v->framesHeld()) {
    v->holdFrames(true);
  }
  ~HeldFrames() { viewer->holdFrames(wasHeld); }
  HeldFrames(const HeldFrames &) = delete;
  HeldFrames &operator=(const HeldFrames &) = delete;
};

void line(const std::string &text) { std::cout << text << std::endl; }

// The files a list run has read or is about to read, compared as files (ZubRunFiles): a picture
// that would reach one of them by another name is caught as well.
class RunInputs {
 public:
  // A mesh as the viewer reads it: the files its reader may open, and its parameter file, or
  // "default.zubel" when it has none.
  void mesh(const std::string &name) {
    files.mesh(name, false);
    const std::string own = zubParameterFileName(name.c_str());
    files.file(readable(own.c_str()) ? own : "default.zubel");
  }
  // Fields named, or found beside a mesh of that name.
  void fields(const std::string &name) { files.fields(name); }
  // A file read as it is named: a list or state file.
  void file(const std::string &name) { files.file(name); }
  // True, after the line that says so, when the picture of image would replace an input.
  bool overwrittenBy(const std::string &image) const {
    ZubImageFormat format;
    const std::string path = zubScreenshotPath(image.c_str(), 0, &format);
    const std::string input = files.inputAt(path);
    if (input.empty()) return false;
    std::printf("  ## ERROR: the image %s would overwrite %s, an input of the run: no image written\n", path.c_str(),
                input.c_str());
    std::fflush(stdout);
    return true;
  }

 private:
  ZubRunFiles files;
};

void tellMissing(bool askUser, const char *boxText) {
  if (!askUser) return;
  ZubMessage box(boxText, QMessageBox::Warning, Qt::PlainText);
}

// The mesh and its fields of one line; false when the mesh, or a field file other than the
// mesh's own, could not be read (the viewer then holds no field).
bool loadMesh(ZubMeshViewer *v, const std::string &mesh, const std::string &sol) {
  zub_object *obj = v->displayMesh(mesh.c_str(), sol.c_str(), true);
  return obj && (!zubFieldsRequired(mesh, sol) || zubHasFields(obj));
}

// A state file of a line; a missing one is reported by the viewer. False when it is missing
// and required.
bool loadState(ZubMeshViewer *v, const std::string &state, bool required) {
  if (readable(state.c_str()) || required) v->loadState(state.c_str(), true);
  return readable(state.c_str()) || !required;
}

// An image-list line of one to three names: what is missing, named after the list file and
// the line's number (from 1).
void shortImageLine(const char *listFile, int lineNumber, size_t count) {
  static const char *const kNames[4] = {"mesh", "field", "state", "image"};
  std::string missing;
  for (size_t k = count; k < 4; k++)
    missing += std::string(missing.empty() ? "" : k == 3 ? " and " : ", ") + kNames[k];
  std::printf("  ## ERROR: %s line %d: no %s name (a line names a mesh, a field, a state and an "
              "image), no image written\n",
              listFile, lineNumber, missing.c_str());
  std::fflush(stdout);
}

// A line of more names than its list takes: their number, what a line names and the names left
// aside, after the list file and the line's number (from 1). The line is drawn from the names
// it takes.
void surplusNames(const char *listFile, int lineNumber, const std::vector<std::string> &names, size_t takes,
                  const char *what) {
  std::string rest;
  for (size_t k = takes; k < names.size(); k++) rest += (rest.empty() ? "" : " ") + names[k];
  std::printf("  %%%% %s line %d: %zu names, and a line names %s (a name holds no blank): \"%s\" is left aside\n",
              listFile, lineNumber, names.size(), what, rest.c_str());
  std::fflush(stdout);
}

// False, after the line that says so, when the image name of a line names a folder: the picture
// would be the hidden file ".jpg" in it.
bool imageNamesFile(const char *listFile, int lineNumber, const std::string &image) {
  if (zubNamesFile(image)) return true;
  std::printf("  ## ERROR: %s line %d: the image name \"%s\" names a folder, not a file, no image written\n",
              listFile, lineNumber, image.c_str());
  std::fflush(stdout);
  return false;
}

void noImage(const std::string &image) {
  std::printf("  ## ERROR: no image written for %s\n", image.c_str());
  std::fflush(stdout);
}

// Renders and writes the line's image; false when the write failed, after the screenshot's own
// line and one that gives the reason (a read-only folder, "File too large" past ulimit -f).
bool shoot(ZubMeshViewer *v, const std::string &image) {
  v->renderNow();
  if (v->performScreenShot(image.c_str())) return true;
  ZubImageFormat format;
  const std::string path = zubScreenshotPath(image.c_str(), 0, &format);
  std::printf("  ## ERROR: the image %s cannot be written: %s\n", path.c_str(), v->getLastScreenShotFailure().c_str());
  std::fflush(stdout);
  return false;
}

}  // namespace

int launchMovieMode(ZubMeshViewer *viewer, const char *stateFile, bool stateRequired, bool askUser) {
  LauncherViewer lv(viewer);
  ZubMeshViewer *v = lv.viewer;
  const double start = lv.now();
  line("  Launching movie frames generator");
  line("");
  FILE *list = std::fopen("zubel.movie", "r");
  if (!list) {
    line("  no file zubel.movie found ");
    line("  Please specify your sequence of meshes and solution in a file named \"zubel.movie\" ");
    tellMissing(askUser, "Please specify your sequence of meshes and solution in a file named \"zubel.movie\" ");
    return kExitFailed;
  }
  int status = kExitOk;
  std::vector<std::string> names;
  HeldFrames held(v);
  RunInputs inputs;
  inputs.file("zubel.movie");
  inputs.file(stateFile);
  int lineNumber = 0;
  while (zubReadListLine(list, &names)) {
    lineNumber++;
    if (names.empty()) continue;
    if (names.size() > 3)
      surplusNames("zubel.movie", lineNumber, names, 3, "a mesh, and a field and an image when it gives them");
    const std::string &mesh = names[0];
    const std::string &sol = names.size() > 1 ? names[1] : names[0];
    const std::string &image = names.size() > 2 ? names[2] : sol;
    inputs.mesh(mesh);
    inputs.fields(sol);
    if (!imageNamesFile("zubel.movie", lineNumber, image) || inputs.overwrittenBy(image)) {
      status = kExitFailed;
      continue;
    }
    v->freeScene();
    bool ok = loadMesh(v, mesh, sol);
    ok = loadState(v, stateFile, stateRequired) && ok;
    v->applyCrdWarp();
    if (!ok) {
      noImage(image);
      status = kExitFailed;
    } else if (!shoot(v, image)) {
      status = kExitFailed;
    }
  }
  std::fclose(list);
  std::printf("  Total time to launch the movie mode %5.2f s \n", lv.now() - start);
  std::fflush(stdout);
  return status;
}

int launchSeqState(ZubMeshViewer *viewer, const char *listFile, bool askUser,
                   const std::vector<std::string> &loaded) {
  LauncherViewer lv(viewer);
  ZubMeshViewer *v = lv.viewer;
  const double start = lv.now();
  line(std::string("  opening ") + listFile + " file ");
  FILE *list = std::fopen(listFile, "r");
  line("  Launching the sequence state generator");
  line("");
  if (!list) {
    line(std::string("  no file ") + listFile + " found ");
    tellMissing(askUser, "Please specify your sequence of state in a file named \"zubel.seq\" ");
    return kExitFailed;
  }
  int status = kExitOk;
  std::vector<std::string> names;
  HeldFrames held(v);
  RunInputs inputs;
  inputs.file(listFile);
  // A window that holds no mesh names none.
  if (loaded.size() > 0 && !loaded[0].empty()) inputs.mesh(loaded[0]);
  if (loaded.size() > 1 && !loaded[1].empty()) inputs.fields(loaded[1]);
  int lineNumber = 0;
  while (zubReadListLine(list, &names)) {
    lineNumber++;
    if (names.empty()) continue;
    if (names.size() > 2) surplusNames(listFile, lineNumber, names, 2, "a state, and an image when it gives one");
    const std::string &state = names[0];
    const std::string &image = names.size() > 1 ? names[1] : names[0];
    inputs.file(state);
    if (!imageNamesFile(listFile, lineNumber, image) || inputs.overwrittenBy(image)) {
      status = kExitFailed;
      continue;
    }
    // Each state draws the field as it reads, not as an earlier state's ScaleSol or SubSol
    // left it.
    if (v->fieldChangedByState()) v->addSolution(v->getSolNam());
    if (!loadState(v, state, true)) {
      noImage(image);
      status = kExitFailed;
      continue;
    }
    v->updateContext();
    if (!shoot(v, image)) status = kExitFailed;
  }
  std::fclose(list);
  std::printf("  Total time to launch the sequence mode %5.2f s \n", lv.now() - start);
  std::fflush(stdout);
  return status;
}

int launchImages(ZubMeshViewer *viewer, const char *listFile) {
  LauncherViewer lv(viewer);
  ZubMeshViewer *v = lv.viewer;
  const double start = lv.now();
  line(std::string("  opening ") + listFile + " file ");
  FILE *list = std::fopen(listFile, "r");
  line("  Launching the images generator");
  line("");
  if (!list) {
    line(std::string("  no file ") + listFile + " found ");
    return kExitFailed;
  }
  // A name read from a line holds no blank, so the first line differs from these.
  std::string prevMesh = " ", prevSol = " ", prevState = " ";
  int status = kExitOk;
  std::vector<std::string> names;
  HeldFrames held(v);
  RunInputs inputs;
  inputs.file(listFile);
  int lineNumber = 0;
  while (zubReadListLine(list, &names)) {
    lineNumber++;
    if (names.empty()) continue;
    if (names.size() < 4) {
      // Nothing of it is loaded: the next line is compared with the last one done.
      shortImageLine(listFile, lineNumber, names.size());
      status = kExitFailed;
      continue;
    }
    if (names.size() > 4) surplusNames(listFile, lineNumber, names, 4, "a mesh, a field, a state and an image");
    const std::string &mesh = names[0], &sol = names[1], &state = names[2], &image = names[3];
    inputs.mesh(mesh);
    inputs.fields(sol);
    inputs.file(state);
    if (!imageNamesFile(listFile, lineNumber, image) || inputs.overwrittenBy(image)) {
      // Nothing of it is loaded, as for a short line.
      status = kExitFailed;
      continue;
    }
    bool ok = true;
    if (mesh != prevMesh) {
      v->freeScene();
      ok = loadMesh(v, mesh, sol);
      ok = loadState(v, state, true) && ok;
      v->applyCrdWarp();
    } else {
      // A state's ScaleSol or SubSol changes the field in memory: a line under another state
      // reads its field again, as it reads, and a new field takes the line's state again.
      const bool changed = v->fieldChangedByState();
      const bool newField = sol != prevSol, newState = state != prevState;
      if (newField || (newState && changed)) {
        // The fields of the mesh are replaced; a file that fails keeps the previous ones and
        // gives no image.
        ok = v->addSolution(sol.c_str()) && zubHasFields(v->getObj());
      }
      if (newState || (newField && changed)) ok = loadState(v, state, true) && ok;
    }
    if (!ok) {
      noImage(image);
      status = kExitFailed;
      // What failed is loaded again by the next line that names it.
      prevMesh = prevSol = prevState = " ";
      continue;
    }
    if (!shoot(v, image)) status = kExitFailed;
    prevMesh = mesh;
    prevSol = sol;
    prevState = state;
  }
  std::fclose(list);
  std::printf("  Total time to launch the images generator %5.2f s \n", lv.now() - start);
  std::fflush(stdout);
  return status;
}

void launchMergeVertices(ZubMeshViewer *viewer, const char *outName) {
  if (!viewer) return;
  zub_MergeVertices(viewer->getObj(), const_cast<char *>(outName), 0.0);
  viewer->updateSolution(0);
}

void zubInstallWindowLaunchers() {
  ZubLaunchers launchers = {};
  launchers.launchMovieMode = [](ZubMeshViewer *v, const char *state) { launchMovieMode(v, state, false, true); };
  launchers.launchSeqState = [](ZubMeshViewer *v, const char *list) {
    launchSeqState(v, list, true, v ? std::vector<std::string>{v->getMshNam(), v->getSolNam()} : std::vector<std::string>{});
  };
  launchers.launchCheckSurfMode = launchCheckSurfMode;
  launchers.launchCappingSave = launchCappingSave;
  launchers.launchMergeVertices = launchMergeVertices;
  zubSetLaunchers(launchers);
}

namespace {

// A main window for a list mode (number 1 of 1); null, after the reason, when it cannot draw.
ZubMeshViewerWidget *listWindow(const QSurfaceFormat &format) {
  if (!zubOpenGLAvailable(format)) return nullptr;
  ZubMessage::setNoUser(true);
  auto *w = new ZubMeshViewerWidget(format, 1, 1);
  if (!w->openGLReady()) return nullptr;
  return w;
}

}  // namespace

int zubModeMovie(int argc, char **argv, const QSurfaceFormat &format) {
  const int stateAt = zubOptionIndex(argc, argv, "-state");
  if (zubCheckFileValue(argc, argv, stateAt) != 0 || zubCheckWords(argc, argv, {{"-state", 1}}) != 0)
    return kExitUsage;
  std::string state = "zubel.state";
  if (stateAt) {
    // Cut in the file's own name, never in a folder's, as the -in mode's state name is.
    state = argv[stateAt];
    const size_t own = state.size() - std::strlen(zub_OwnFileName(argv[stateAt]));
    size_t cut = state.find(".mesh", own);
    const size_t s = state.find(".state", own);
    if (s < cut) cut = s;
    if (cut != std::string::npos) state.resize(cut);
    state += ".state";
  }
  ZubMeshViewerWidget *w = listWindow(format);
  if (!w) return kExitFailed;
  const int rc = launchMovieMode(w->getWindow(), state.c_str(), stateAt > 0, false);
  line("  Thank you for using the movie mode of Zubel 4");
  return rc;
}

int zubModeSeq(int argc, char **argv, const QSurfaceFormat &format) {
  const int inAt = zubOptionIndex(argc, argv, "-in");
  const int solAt = zubOptionIndex(argc, argv, "-sol");
  const int seqAt = zubOptionIndex(argc, argv, "-nameseq");
  if (!inAt) {
    line("  ERROR: -in is missing");
    return kExitUsage;
  }
  for (int at : {inAt, solAt, seqAt})
    if (zubCheckFileValue(argc, argv, at) != 0) return kExitUsage;
  if (zubCheckWords(argc, argv, {{"-in", 1}, {"-sol", 1}, {"-nameseq", 1}}) != 0) return kExitUsage;
  ZubMeshViewerWidget *w = listWindow(format);
  if (!w) return kExitFailed;
  const std::string mesh = argv[inAt], sol = solAt ? argv[solAt] : mesh;
  w->setWidgetNameFromFileName(QString::fromUtf8(mesh.c_str()));
  int rc = loadMesh(w->getWindow(), mesh, sol) ? kExitOk : kExitFailed;
  if (rc == kExitOk) rc = launchSeqState(w->getWindow(), seqAt ? argv[seqAt] : "zubel.seq", false, {mesh, sol});
  line("  Thank you for using the state sequences mode of Zubel 4");
  return rc;
}

int zubModeImages(int argc, char **argv, const QSurfaceFormat &format) {
  const int listAt = zubOptionIndex(argc, argv, "-images");
  if (zubCheckFileValue(argc, argv, listAt) != 0 || zubCheckWords(argc, argv, {{"-images", 1}}) != 0)
    return kExitUsage;
  ZubMeshViewerWidget *w = listWindow(format);
  if (!w) return kExitFailed;
  w->setWidgetNameFromFileName(QString::fromUtf8(argv[listAt]));
  const int rc = launchImages(w->getWindow(), argv[listAt]);
  line("  Thank you for using the images generator mode of Zubel 4");
  return rc;
}
