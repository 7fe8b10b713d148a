// Main of the in-process window tests of the command line: a widget application on the test's
// display with its own settings store, prepared as zubel4 prepares its windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/windows.h"
#include "tests/common/wait_for_display.h"

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  zubWaitForDisplay();
  QApplication app(argc, argv);
  zubPrepareWindows();
  return RUN_ALL_TESTS();
}
