// Main of the main-window tests: a Qt widget application with a 4.5 core default format,
// run under Xvfb. Each test case runs in its own process (ctest), and each process gets a
// settings store of its own: XDG_CONFIG_HOME points into a fresh temporary folder before
// the application exists, so no test sees another's recent files or preferences.
//
// Built with ZUB_TEST_PRIVATE_SCREEN, the program runs on an X screen of its own (1280 x 1024,
// no window manager, no other client): for the tests that type into a panel the user has
// brought to the front. The input focus is one for a whole X server, and the other test
// programs on the shared display take it as they open their dialogs and panels: a panel that
// lost it in the middle of a test ends the editing of the edit it held (editingFinished), as
// if the user had left it, and takes a value half typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/tool_box.h"
#include "render/render.h"
#include "tests/common/wait_for_display.h"
#ifdef ZUB_TEST_PRIVATE_SCREEN
#include "tests/common/private_screen.h"
#endif

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
#ifdef ZUB_TEST_PRIVATE_SCREEN
  std::unique_ptr<screentest::PrivateScreen> screen(new screentest::PrivateScreen(1280, 1024));
  if (!screen->ready()) {
    std::fprintf(stderr, "no X screen of 1280 x 1024 could be started\n");
    return 1;
  }
  setenv("DISPLAY", screen->display().c_str(), 1);
#endif
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  QSurfaceFormat::setDefaultFormat(format);
  zubWaitForDisplay();
  int rc = 0;
  {
    QApplication app(argc, argv);
    zubInitRenderResources();
    zubInitGuiResources();
    rc = RUN_ALL_TESTS();
  }
  return rc;
}
