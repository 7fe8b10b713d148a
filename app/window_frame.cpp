// What every window mode starts from: the one surface format of the run, the test that an
// OpenGL context can be had at all (made before any window, so that a machine without a
// display ends at once instead of waiting on a window that never shows), the resources of
// the windows, and the demonstration scenes' mode.
#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "app/windows.h"
#include "gui/tool_box.h"
#include "render/render.h"
#include "viewer/zubmeshviewer.h"

QSurfaceFormat zubSurfaceFormat() {
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(16);
  return format;
}

namespace {

// The context test without its message.
bool openGLContextWorks(const QSurfaceFormat &format, int *major, int *minor) {
  *major = *minor = 0;
  // Qt's offscreen platform (chosen when there is no display) shows no window: nothing would
  // ever be drawn, even where it can make a context.
  if (QGuiApplication::platformName() == "offscreen") return false;
  QOpenGLContext context;
  context.setFormat(format);
  if (!context.create()) return false;
  *major = context.format().majorVersion();
  *minor = context.format().minorVersion();
  return *major >= 4;
}

}  // namespace

bool zubOpenGLWorks(const QSurfaceFormat &format) {
  int major = 0, minor = 0;
  return openGLContextWorks(format, &major, &minor);
}

bool zubOpenGLAvailable(const QSurfaceFormat &format) {
  int major = 0, minor = 0;
  if (openGLContextWorks(format, &major, &minor)) return true;
  if (major > 0)
    std::printf("  ## ERROR: OpenGL %d.%d found; this mode needs OpenGL 4 or later\n", major, minor);
  else
    std::printf("  ## ERROR: no OpenGL context can be made (no display?); this mode needs a display "
                "with OpenGL 4\n");
  std::fflush(stdout);
  return false;
}

void zubPrepareWindows() {
  zubInitRenderResources();
  zubInitGuiResources();
  zubInstallWindowLaunchers();
}

int zubModeDemo(const char *name) {
  const QSurfaceFormat format = zubSurfaceFormat();
  if (!zubOpenGLAvailable(format)) return kExitFailed;
  ZubMeshViewer *viewer = nullptr;
  if (std::strcmp(name, "-poly") == 0)
    viewer = windowPolygons();
  else
    viewer = windowDemo(std::strcmp(name, "-demofull") == 0);
  const int rc = QApplication::exec();
  delete viewer;
  return rc;
}
