// The CAD display modes: the model of argv[2] tessellated and shown in a main window (-cad and
// -cadtess: tessellation; -cadfast: patches; -cadedges: triangles and edges). With -0 the run
// ends once the model is drawn; -cad and -cadtess with -out write the tessellation as a mesh
// and end; otherwise the window stays in the event loop.
#include <QApplication>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/tool_frame.h"
#include "app/windows.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"

namespace {

// The tessellation parameters after the CAD file, in the kernel's terms: the angle in degrees
// and the side 0 or more, the sag above 0 (a sag of 0 would refine without end). They reach the
// viewer in single precision, so each is checked as that float: 1e300 would become infinite
// and a sag of 1e-50 zero.
// The refusal says the range single precision gives: FLT_MAX as the digits that read back to
// it, and for the sag the least single-precision number above 0 (a smaller one that rounds up
// to it is taken too).
struct CadParameter {
  const char *name;
  ZubNumberRule rule;
  const char *range;
};
const CadParameter kCadParameters[3] = {
    {"the tessellation angle (argument 3)", kFiniteNonNegative,
     "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision)"},
    {"the tessellation side (argument 4)", kFiniteNonNegative,
     "a number from 0 to 3.4028234663852886e+38 (the largest number of single precision)"},
    {"the tessellation sag (argument 5)", kFinitePositive,
     "a number from 1.4012984643248171e-45 (the least number of single precision above 0) to "
     "3.4028234663852886e+38"}};

// How many tessellation parameters the line gives: the words from argument 3 on up to the
// first option of the mode ("-0", "-out") or other option name, at most three. 0 or 3 is a
// usable line; -1 after the refusal of a word (or of a line that gives one or two of them).
int cadParameters(int argc, char **argv) {
  int given = 0;
  while (given < 3 && 3 + given < argc) {
    const char *word = argv[3 + given];
    if (std::strcmp(word, "-0") == 0 || std::strcmp(word, "-out") == 0 || !isValueArgument(word)) break;
    given++;
  }
  if (given == 0) return 0;
  if (given < 3) {
    std::printf("Argument missing, please check your command \n"
                "  ERROR: the tessellation takes three numbers after the CAD file (angle, side and sag), "
                "and the line gives %d\n",
                given);
    std::fflush(stdout);
    return -1;
  }
  for (int k = 0; k < 3; k++) {
    const CadParameter &p = kCadParameters[k];
    double v = 0;
    const bool fits = zubIsNumber(argv[3 + k], &v) && std::isfinite(v) && std::fabs(v) <= FLT_MAX &&
                      zubNumberFits(p.rule, (double)(float)v);
    if (!fits) {
      std::printf("  ERROR: %s takes %s, not \"%s\"\n", p.name, p.range, argv[3 + k]);
      std::fflush(stdout);
      return -1;
    }
  }
  return 3;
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
  if (zubCheckFileValue(argc, argv, 2) != 0 || zubCheckOutputValue(argc, argv, outAt) != 0) return kExitUsage;
  // Arguments 3 to 5, when the line gives them, are the tessellation angle, side and sag (the
  // viewer takes them whenever it gets six arguments or more).
  const int given = cadParameters(argc, argv);
  if (given < 0) return kExitUsage;
  // After the file and its parameters only -0, and -out where the mode writes, are taken.
  std::vector<ZubOptionWords> words = {{"-0", 0}};
  if (tessellation) words.push_back({"-out", 1});
  if (zubCheckWords(argc, argv, words, 1 + given) != 0) return kExitUsage;
  const int cadArgc = given == 3 ? argc : 3;
  // The tessellation is written as -out, with ".meshb" unless its own name holds ".mesh"; it
  // never replaces the model it is made from.
  std::string out;
  if (outAt) {
    out = argv[outAt];
    if (!zubOwnNameHolds(out, ".mesh")) out += ".meshb";
    ZubRunFiles files;
    files.file(argv[2]);
    files.writes(zubMeshOutputNames(out));
    if (const int refused = files.refuse(); refused >= 0) return refused;
  }
  if (!zubOpenGLAvailable(format)) return kExitFailed;
  auto *w = new ZubMeshViewerWidget(format, 1, 1);
  if (!w->openGLReady()) return kExitFailed;
  w->setWidgetNameFromFileName(QString::fromUtf8(argv[2]));
  ZubMeshViewer *scene = w->getWindow();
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
    // A tessellation without some of the bodies is not the model's: the file keeps what it
    // held (each body left out was named as it was).
    const int leftOut = shown ? scene->getCADBodiesLeftOut() : 0;
    if (leftOut > 0)
      std::printf("  ## ERROR: %d of the model's bodies could not be tessellated: %s is not written\n", leftOut,
                  out.c_str());
    int rc = shown && leftOut == 0 ? kExitOk : kExitFailed;
    if (rc == kExitOk) {
      // Written as the batch modes write: in place with what an earlier run left beside it
      // taken away (its fields, the binary mesh of a text one), or not at all.
      zub_OpenOutputGroup();
      ZubInt_Status status = {};
      const int written = zub_WriteMesh(scene->getObj(), out.c_str(), &status);
      if (written != 0) {
        std::printf(" zub_WriteMesh failed error %3d : %s\n", written, status.msg);
        rc = kExitFailed;
      } else {
        zub_ReportOutput("  %%%% %s OPENED\n", status.fileName);
      }
      if (zub_CloseOutputGroup(rc == kExitOk, &status) != 0) {
        std::printf("  ## ERROR: %s", status.msg);
        rc = kExitFailed;
      }
    }
    farewell();
    scene->closeWindow();
    return rc;
  }
  if (!shown) return kExitFailed;
  return QApplication::exec();
}
