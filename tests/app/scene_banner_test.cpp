// A scene window linked into the program greets with the program's own banner, not the
// stand-in its library carries for programs built without one. Like zubel4, this test calls
// the command line's printers itself, which brings them into the link.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "scene/zubscenewindow.h"

TEST(SceneBanner, WelcomePrintsTheProgramBanner) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "scene_banner_test";
  char *argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  ZubSceneWindow window;  // never shown: no OpenGL context, so welcome prints the banner alone
  testing::internal::CaptureStdout();
  window.welcome();
  const std::string out = testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  printZubelHeader();
  EXPECT_EQ(out, testing::internal::GetCapturedStdout());
  EXPECT_EQ(out.rfind(" \n ------------------------------------------------------------------- \n", 0), 0u) << out;
  EXPECT_NE(out.find("|         Zubel, Release 4                                          |\n"), std::string::npos) << out;
}
