// The window modes of a build without the Qt and OpenGL parts: each says it is not built and
// ends with status 1; the error routine prints its message without a window.
#include <cstdio>

#include "app/app.h"
#include "app/windows.h"

namespace {
int notBuilt() {
  std::printf("zubel4: this mode needs the viewer window, which this build does not contain.\n");
  std::fflush(stdout);
  return kExitFailed;
}
}  // namespace

QSurfaceFormat zubSurfaceFormat() { return QSurfaceFormat(); }
bool zubOpenGLAvailable(const QSurfaceFormat &) { return false; }
int zubStartEmpty(const QSurfaceFormat &) { return notBuilt(); }
int zubModeInteractive(int, char **, const QSurfaceFormat &) { return notBuilt(); }
int zubModeMovie(int, char **, const QSurfaceFormat &) { return notBuilt(); }
int zubModeSeq(int, char **, const QSurfaceFormat &) { return notBuilt(); }
int zubModeImages(int, char **, const QSurfaceFormat &) { return notBuilt(); }
int zubModeCAD(int, char **, const QSurfaceFormat &) { return notBuilt(); }
int zubModeDemo(const char *) { return notBuilt(); }
void zubPrepareWindows() {}
int zubErrorRoutine(const QSurfaceFormat &) {
  std::printf("\n  Check the input, unknown / missing parameters \n\n");
  printHelp();
  std::printf("\n  Thank you for using Zubel 4\n");
  std::fflush(stdout);
  return kExitUsage;
}
