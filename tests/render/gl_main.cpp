// Main of the OpenGL tests: a Qt GUI application with a 4.5 core default format and no
// multisampling, so pixels can be checked exactly where the tests compute them.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSurfaceFormat>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
// With the widgets module linked, QTest's key and mouse helpers reach the application through
// qApp as a QApplication: it must be one.
using TestApplication = QApplication;
#else
using TestApplication = QGuiApplication;
#endif

#include "render/render.h"
#include "tests/common/wait_for_display.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  // Listing the tests (test discovery) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setSamples(0);
  QSurfaceFormat::setDefaultFormat(format);
  zubWaitForDisplay();
  TestApplication app(argc, argv);
  zubInitRenderResources();
  return RUN_ALL_TESTS();
}
