// Entry point of zubel4: the signals that end a run, the Qt application on a platform that
// exists, the C locale, then the command line (which builds the one surface format of the run
// for its windows).
#include <QApplication>
#include <clocale>
#include <csignal>
#include <cstdlib>

#include "app/windows.h"
#include "support/support.h"

#ifdef ZUB_SANITIZER_BUILD
// Qt keeps the screens of its platform plugin until the process ends; those blocks are Qt's.
// OpenCASCADE (linked with the CAD display) keeps its process-wide tables the same way.
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libTK\n";
}
#endif

int main(int argc, char **argv) {
  // A write past the file-size limit (ulimit -f) fails, and says why ("File too large"): the
  // run ends with status 1 and leaves every output as it was, where SIGXFSZ would end the
  // program with no line and the write's temporaries left beside their targets.
  std::signal(SIGXFSZ, SIG_IGN);
  // A run ended from outside (SIGTERM at a scheduler's time limit, SIGINT, SIGHUP, SIGPIPE when
  // the reader of its output is gone) removes its temporaries, then ends as the signal ends it.
  zub_RemoveTemporariesOnEndingSignals();
  // An allocation that fails where no caller copes ends the run with status 1 and a line, its
  // temporaries removed, rather than aborting.
  zub_EndRunWhenMemoryRunsOut();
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
