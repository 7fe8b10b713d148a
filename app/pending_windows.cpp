// The modes that need the main window on the mesh viewer, which the main window does not hold
// yet: each says so and ends with status 1 (after the test for an OpenGL context, so that a
// machine without a display is told that first); the error routine prints without a window.
#include <cstdio>

#include "app/app.h"
#include "app/windows.h"

namespace {
int pending(const QSurfaceFormat &format) {
  if (!zubOpenGLAvailable(format)) return kExitFailed;
  std::printf("zubel4: this mode needs the main window on the mesh viewer, which is not built yet.\n");
  std::fflush(stdout);
  return kExitFailed;
}
}  // namespace

int zubStartEmpty(const QSurfaceFormat &format) { return pending(format); }
int zubModeInteractive(int, char **, const QSurfaceFormat &format) { return pending(format); }
int zubModeMovie(int, char **, const QSurfaceFormat &format) { return pending(format); }
int zubModeSeq(int, char **, const QSurfaceFormat &format) { return pending(format); }
int zubModeImages(int, char **, const QSurfaceFormat &format) { return pending(format); }
int zubModeCAD(int argc, char **argv, const QSurfaceFormat &format) {
  if (argc < 3 || !isFileArgument(argv[2])) {
    std::printf("Argument missing, please check your command \n");
    std::fflush(stdout);
    return kExitUsage;
  }
  return pending(format);
}
void zubInstallWindowLaunchers() {}
int zubErrorRoutine(const QSurfaceFormat &) {
  std::printf("\n  Check the input, unknown / missing parameters \n\n");
  printHelp();
  std::printf("\n  Thank you for using Zubel 4\n");
  std::fflush(stdout);
  return kExitUsage;
}
