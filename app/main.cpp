// Entry point of zubel4: the Qt application on a platform that exists, the C locale, then the
// command line (which builds the one surface format of the run for its windows).
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include "app/windows.h"

#ifdef ZUB_SANITIZER_BUILD
// Qt keeps the screens of its platform plugin until the process ends; those blocks are Qt's.
// OpenCASCADE (linked with the CAD display) keeps its process-wide tables the same way.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libTK\n";
}
#endif

int main(int argc, char **argv) {
  // Without a display Qt's default platform aborts the program; the batch modes need none, and
  // the window modes find out that no OpenGL context can be had and end with status 1.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The application may have set the locale from the environment; numbers are read and
  // written in the C locale.
  std::setlocale(LC_ALL, "C");
  return zubRunCommandLine(argc, argv);
}
