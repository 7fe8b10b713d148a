// The CAD display modes: the model of argv[2] tessellated and shown in a main window (-cad and
// -cadtess: tessellation; -cadfast: patches; -cadedges: triangles and edges). With -0 the run
// ends once the model is drawn; -cad and -cadtess with -out write the tessellation as a mesh
// and end; otherwise the window stays in the event loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/windows.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

namespace {

// True when text is a whole number in the C locale.
bool isNumber(const char *text) {
  if (!text || !*text) return false;
  char *end = nullptr;
  std::strtod(text, &end);
  return end && *end == '\0';
}

void farewell() {
  std::printf("\n  Thank you for using Zubel 4\n");
  std::fflush(stdout);
}

}  // namespace

int zubModeCAD(int argc, char **argv, const QSurfaceFormat &format) {
  const bool tessellation = std::strcmp(argv[1], "-cad") == 0 || std::strcmp(argv[1], "-cadtess") == 0;
  const int mode = tessellation ? 0 : std::strcmp(argv[1], "-cadfast") == 0 ? 1 : 2;
  const bool once = zubOptionIndex(argc, argv, "-0") > 0;
  const int outAt = tessellation ? zubOptionIndex(argc, argv, "-out") : 0;
  if (!isFileArgument(argv[2])) {
    std::printf("Argument missing, please check your command \n");
    std::fflush(stdout);
    return kExitUsage;
  }
  if (zubCheckFileValue(argc, argv, outAt) != 0) return kExitUsage;
  if (!zubOpenGLAvailable(format)) return kExitFailed;
  auto *w = new ZubMeshViewerWidget(format, 1, 1);
  if (!w->openGLReady()) return kExitFailed;
  w->setWidgetNameFromFileName(QString::fromUtf8(argv[2]));
  ZubMeshViewer *scene = w->getWindow();
  // Arguments 3 to 5 are the tessellation angle, side and sag only when all three are numbers
  // (an option in their place would give a tessellation of zero sizes).
  const int cadArgc = argc >= 6 && isNumber(argv[3]) && isNumber(argv[4]) && isNumber(argv[5]) ? argc : 3;
  scene->displayFileCAD(cadArgc, argv, mode, true);
  // A model read whose tessellation was refused (it would pass the memory left) is a failure
  // too: nothing was shown, and nothing is written.
  const bool shown = scene->getCADModel() != nullptr && !scene->getCADTessRefused();
  if (once) {
    farewell();
    scene->closeWindow();
    return shown ? kExitOk : kExitFailed;
  }
  if (outAt) {
    int rc = shown ? kExitOk : kExitFailed;
    if (shown) {
      std::string out = argv[outAt];
      if (out.find(".mesh") == std::string::npos) out += ".meshb";
      ZubInt_Status status = {};
      const int written = zub_WriteMesh(scene->getObj(), out.c_str(), &status);
      if (written != 0) {
        std::printf(" zub_WriteMesh failed error %3d : %s\n", written, status.msg);
        rc = kExitFailed;
      } else {
        std::printf("  %%%% %s OPENED\n", status.fileName);
      }
    }
    farewell();
    scene->closeWindow();
    return rc;
  }
  if (!shown) return kExitFailed;
  return QApplication::exec();
}
