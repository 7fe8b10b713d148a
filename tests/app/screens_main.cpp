// Main of the linked-window tests on X screens of their own: the program starts an Xvfb server
// of the size ZUB_TEST_SCREEN names ("1920x1080"; 1280x1024 without it), with no window manager,
// and runs its widget application there, so that the pixels and places the X server holds of
// its windows are its own, whatever the other tests show on the shared display. CTest runs it
// once per screen size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/windows.h"
#include "tests/common/private_screen.h"

namespace {
std::unique_ptr<screentest::PrivateScreen> screen;
}

screentest::PrivateScreen &screentest::testScreen() { return *screen; }

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  int width = 1280, height = 1024;
  if (const char *size = std::getenv("ZUB_TEST_SCREEN")) std::sscanf(size, "%dx%d", &width, &height);
  screen.reset(new screentest::PrivateScreen(width, height));
  if (!screen->ready()) {
    std::fprintf(stderr, "no X screen of %d x %d could be started\n", width, height);
    return 1;
  }
  setenv("DISPLAY", screen->display().c_str(), 1);
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  int rc = 0;
  {
    QApplication app(argc, argv);
    zubPrepareWindows();
    rc = RUN_ALL_TESTS();
  }
  screen.reset();
  return rc;
}
