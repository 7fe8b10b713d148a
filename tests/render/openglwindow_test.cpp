#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "render/render.h"

namespace {

// Records the order of hook calls; optionally renders from inside initialize().
class RecordingWindow : public OpenGLWindow {
 public:
  std::vector<std::string> calls;
  bool renderInsideInitialize = false;
  int renderInsideRender = 0;  // frames asked for by frames, as a slot run by a frame would
  bool swallowExpose = false;  // exposure without the frame the expose event would start
  void exposeEvent(QExposeEvent* event) override {
    if (!swallowExpose) OpenGLWindow::exposeEvent(event);
  }
  void initialize() override {
    calls.push_back("initialize");
    if (renderInsideInitialize) renderNow();
  }
  void render() override {
    calls.push_back("render");
    if (renderInsideRender > 0) {
      renderInsideRender--;
      renderNow();
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const std::string& c : calls) n += c == what;
    return n;
  }
};

// Shows the window exposed, its exposures drawing nothing: it has no context yet.
void showWithoutFrames(RecordingWindow& window) {
  window.swallowExpose = true;
  window.resize(64, 64);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
}

TEST(OpenGLWindow, HiddenWindowGetsNoContextAndNoFrame) {
  RecordingWindow window;
  window.resize(64, 64);
  window.renderNow();
  window.updateContext();
  window.renderNowNoSwap();
  EXPECT_EQ(window.getOpenGLContext(), nullptr);
  EXPECT_TRUE(window.calls.empty());
  EXPECT_FALSE(window.isOpenGLinitialised());
}

TEST(OpenGLWindow, FirstExposureInitialisesOnceThenRenders) {
  RecordingWindow window;
  QSignalSpy done(&window, SIGNAL(openGLinitDone()));
  window.resize(64, 64);
  window.show();
  ASSERT_TRUE(window.waitOpenGLinit(10000));
  ASSERT_NE(window.getOpenGLContext(), nullptr);
  EXPECT_GE(window.getOpenGLContext()->format().majorVersion(), 4);
  EXPECT_EQ(done.count(), 1);
  ASSERT_GE(window.calls.size(), 2u);
  EXPECT_EQ(window.calls[0], "initialize");
  EXPECT_EQ(window.calls[1], "render");
  EXPECT_EQ(window.count("initialize"), 1);
  const int frames = window.count("render");
  window.renderNow();
  EXPECT_EQ(window.count("render"), frames + 1);
  EXPECT_EQ(window.count("initialize"), 1);
  EXPECT_EQ(done.count(), 1);
  // Already initialised: returns at once.
  EXPECT_TRUE(window.waitOpenGLinit(0));
}

TEST(OpenGLWindow, SeveralRenderLaterCallsGiveOneFrame) {
  RecordingWindow window;
  window.resize(64, 64);
  window.show();
  ASSERT_TRUE(window.waitOpenGLinit(10000));
  // The window system may expose the window again at any time (more often on a loaded
  // machine); those frames are not the ones under test, so exposures draw nothing from here.
  window.swallowExpose = true;
  QCoreApplication::processEvents();
  const int frames = window.count("render");
  window.renderLater();
  window.renderLater();
  window.renderLater();
  EXPECT_EQ(window.count("render"), frames);  // nothing drawn before the event loop turns
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.count("render") > frames; }, 10000));
  EXPECT_EQ(window.count("render"), frames + 1);
  // Every request posted above has been delivered by now: the three calls made one frame,
  // and a later request still gets its own.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.count("render"), frames + 1);
  window.renderLater();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.count("render") > frames + 1; }, 10000));
  EXPECT_EQ(window.count("render"), frames + 2);
}

TEST(OpenGLWindow, RenderInsideInitializeGivesTwoFramesAndOneSignal) {
  RecordingWindow window;
  window.renderInsideInitialize = true;
  QSignalSpy done(&window, SIGNAL(openGLinitDone()));
  window.resize(64, 64);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 10000));
  // The expose event may already have run the first frame; if not, this call does.
  if (!window.isOpenGLinitialised()) window.renderNow();
  EXPECT_EQ(done.count(), 1);
  ASSERT_GE(window.calls.size(), 3u);
  EXPECT_EQ(window.calls[0], "initialize");
  EXPECT_EQ(window.calls[1], "render");
  EXPECT_EQ(window.calls[2], "render");
  EXPECT_EQ(window.count("initialize"), 1);
}

TEST(OpenGLWindow, UpdateContextInitialisesWithoutRendering) {
  RecordingWindow window;
  ASSERT_NO_FATAL_FAILURE(showWithoutFrames(window));
  ASSERT_FALSE(window.isOpenGLinitialised());
  window.updateContext();
  EXPECT_TRUE(window.isOpenGLinitialised());
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0], "initialize");
  EXPECT_EQ(QOpenGLContext::currentContext(), window.getOpenGLContext());
}

TEST(OpenGLWindow, WaitOnAWindowNeverShownTimesOut) {
  RecordingWindow window;
  EXPECT_FALSE(window.waitOpenGLinit(50));
  EXPECT_FALSE(window.isOpenGLinitialised());
}

TEST(OpenGLWindow, ContextThatCannotBeMadeCurrentIsReportedAndStopsTheWait) {
  RecordingWindow window;
  // A raster surface cannot take an OpenGL context: makeCurrent fails.
  window.setSurfaceType(QSurface::RasterSurface);
  window.resize(64, 64);
  testing::internal::CaptureStdout();
  window.show();
  const bool ok = window.waitOpenGLinit(10000);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(window.openGLFailed());
  EXPECT_NE(out.find("## ERROR: the OpenGL context could not be"), std::string::npos);
  EXPECT_TRUE(window.calls.empty());
  window.renderNow();
  EXPECT_TRUE(window.calls.empty());
}

// A frame asked for while the window draws one is that frame: one frame, drawn at once or, held,
// when the hold ends.
TEST(OpenGLWindow, RenderInsideRenderIsThatFrame) {
  RecordingWindow window;
  ASSERT_NO_FATAL_FAILURE(showWithoutFrames(window));
  window.updateContext();
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "held" : "not held");
    window.renderInsideRender = 1;
    window.holdFrames(held);
    window.calls.clear();
    window.renderNow();
    window.holdFrames(false);
    EXPECT_EQ(window.count("render"), 1);
  }
}

}  // namespace
