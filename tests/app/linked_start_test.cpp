// Linked windows as `zubel4 -in a.mesh b.mesh` opens them: each window draws its mesh for the
// first time with the view the windows share (one box, one centre), not with a view of its own
// that the next frame would replace. What a window shows is read from its framebuffer as the
// event loop starts (the frame last drawn, not drawn again) and compared with the frame one
// more render draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/windows.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"
#include "tests/app/in_temporary_dir.h"

namespace {

// The closed surface of the unit cube moved by (x0, 0, 0): 8 vertices, 12 triangles.
std::string cubeSurface(double x0) {
  std::string t = "MeshVersionFormatted 2\nDimension 3\nVertices\n8\n";
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++)
        t += std::to_string(x0 + i) + " " + std::to_string(j) + " " + std::to_string(k) + " 0\n";
  // Vertex (i, j, k) is 1 + i + 2j + 4k; two triangles per face.
  const int faces[6][4] = {{1, 2, 4, 3}, {5, 7, 8, 6}, {1, 5, 6, 2},
                           {3, 4, 8, 7}, {1, 3, 7, 5}, {2, 6, 8, 4}};
  t += "Triangles\n12\n";
  for (int f = 0; f < 6; f++) {
    const int *q = faces[f];
    t += std::to_string(q[0]) + " " + std::to_string(q[1]) + " " + std::to_string(q[2]) + " " +
         std::to_string(f + 1) + "\n";
    t += std::to_string(q[0]) + " " + std::to_string(q[2]) + " " + std::to_string(q[3]) + " " +
         std::to_string(f + 1) + "\n";
  }
  return t + "End\n";
}

void writeFile(const std::string &name, const std::string &text) {
  FILE *f = std::fopen(name.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// The colour buffer of the frame the window drew last, bottom row first, RGBA.
std::vector<unsigned char> lastFrame(ZubMeshViewer *v) {
  v->updateContext();
  QOpenGLContext *context = v->getOpenGLContext();
  std::vector<unsigned char> pixels;
  if (!context) return pixels;
  QOpenGLExtraFunctions *gl = context->extraFunctions();
  const int w = v->width(), h = v->height();
  pixels.assign((size_t)w * h * 4, 0);
  gl->glFinish();
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, context->defaultFramebufferObject());
  gl->glReadBuffer(GL_BACK);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int differing(const std::vector<unsigned char> &a, const std::vector<unsigned char> &b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    n += !std::equal(a.begin() + i, a.begin() + i + 3, b.begin() + i) ? 1 : 0;
  return n;
}

std::vector<ZubMeshViewerWidget *> mainWindows() {
  std::vector<ZubMeshViewerWidget *> out;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *m = qobject_cast<ZubMeshViewerWidget *>(w)) out.push_back(m);
  return out;
}

TEST(LinkedStart, EachWindowFirstShowsTheSharedView) {
  InTemporaryDir here;
  writeFile("a.mesh", cubeSurface(0));
  writeFile("b.mesh", cubeSurface(2));
  const std::vector<ZubMeshViewerWidget *> before = mainWindows();
  std::vector<ZubMeshViewerWidget *> opened;
  struct Seen {
    int differ = -2;
    int lit = 0;  // pixels of the first frame that are not the background
  };
  std::vector<Seen> seen;
  // The windows exist and are linked once the mode has loaded them all and is about to enter
  // its event loop; nothing draws between the linking and the loop.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    std::vector<ZubMeshViewerWidget *> now;
    for (ZubMeshViewerWidget *w : mainWindows())
      if (std::find(before.begin(), before.end(), w) == before.end()) now.push_back(w);
    if (now.size() != 2) return;
    // The list of top-level widgets has no order: the first window is the one linked forward.
    if (now[1]->getWindow()->getNextWindow()) std::swap(now[0], now[1]);
    if (now[0]->getWindow()->getNextWindow() != now[1]->getWindow()) return;
    poll.stop();
    opened = now;
    for (ZubMeshViewerWidget *w : opened) {
      ZubMeshViewer *v = w->getWindow();
      const std::vector<unsigned char> first = lastFrame(v);
      v->renderNow();
      const std::vector<unsigned char> next = lastFrame(v);
      if (const char *keep = std::getenv("ZUB_TEST_IMAGES"))
        QImage(first.data(), v->width(), v->height(), QImage::Format_RGBA8888)
            .mirrored()
            .save(QString("%1/linked_first_%2.png").arg(keep).arg(v->getWindowIndex()));
      Seen s;
      s.differ = differing(first, next);
      for (size_t i = 0; i + 3 < first.size(); i += 4)
        s.lit += std::equal(first.begin() + i, first.begin() + i + 3, first.begin()) ? 0 : 1;
      seen.push_back(s);
    }
    for (ZubMeshViewerWidget *w : opened) w->close();
    QCoreApplication::exit(0);
  });
  poll.start();
  const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  std::string words[4] = {"zubel4", "-in", "a.mesh", "b.mesh"};
  char *argv[4];
  for (int i = 0; i < 4; i++) argv[i] = &words[i][0];
  testing::internal::CaptureStdout();
  const int status = zubModeInteractive(4, argv, zubSurfaceFormat());
  const std::string out = testing::internal::GetCapturedStdout();
  QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("  Set new bounding box:\n  x:[0 3] y:[0 1] z:[0 1]\n"), std::string::npos) << out;
  ASSERT_EQ(seen.size(), 2u) << out;
  for (size_t k = 0; k < seen.size(); k++) {
    EXPECT_EQ(seen[k].differ, 0) << "window " << k + 1;
    // The frame holds the cube, not only the background.
    EXPECT_GT(seen[k].lit, 1000) << "window " << k + 1;
  }
  for (ZubMeshViewerWidget *w : opened) delete w;
}

}  // namespace
