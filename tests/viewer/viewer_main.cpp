// Main of the viewer tests: a Qt widget application (the terminal panel is a widget) with a
// 4.5 core default format and no multisampling, so pixels can be checked where the tests
// compute them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSurfaceFormat>

#include "render/render.h"
#include "tests/common/wait_for_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  QSurfaceFormat::setDefaultFormat(format);
  zubWaitForDisplay();
  QApplication app(argc, argv);
  zubInitRenderResources();
  return RUN_ALL_TESTS();
}
