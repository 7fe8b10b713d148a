// Entry point of zubel4: the Qt application on a platform that exists, the C locale, the one
// surface format of the run, then the command line.
#include <QApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <cstdlib>

#include "app/app.h"

#ifdef ZUB_SANITIZER_BUILD
// Qt keeps the screens of its platform plugin until the process ends; those blocks are Qt's.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\n";
}
#endif

int main(int argc, char **argv) {
  // Without a display Qt's default platform aborts the program; the batch modes need none.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // The application may have set the locale from the environment; numbers are read and
  // written in the C locale.
  std::setlocale(LC_ALL, "C");
  // Every window of the run gets a copy of this format.
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(16);
  return zubRunCommandLine(argc, argv);
}
