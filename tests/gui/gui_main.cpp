// Main of the main-window tests: a Qt widget application with a 4.5 core default format,
// run under Xvfb. Each test case runs in its own process (ctest), and each process gets a
// settings store of its own: XDG_CONFIG_HOME points into a fresh temporary folder before
// the application exists, so no test sees another's recent files or preferences.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <cstdlib>

#include "gui/tool_box.h"
#include "render/render.h"
#include "tests/common/wait_for_display.h"

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QTemporaryDir config;
  setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  QSurfaceFormat::setDefaultFormat(format);
  zubWaitForDisplay();
  QApplication app(argc, argv);
  zubInitRenderResources();
  zubInitGuiResources();
  return RUN_ALL_TESTS();
}
