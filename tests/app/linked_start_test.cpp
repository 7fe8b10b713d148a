// Linked windows as `zubel4 -in a.mesh b.mesh` opens them: each window draws its mesh for the
// first time with the view the windows share (one box, one centre), not with a view of its own
// that the next frame would replace, and under a state file the state's view over that box.
// What a window shows is read from its drawing buffer as the event loop starts (the frame last
// drawn, not drawn again) and compared with the frame one more render draws and with the frame of a
// fresh window that draws only its mesh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QScreen>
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

// The frame the window drew last, as its drawing buffer holds it after the swap (what the
// window shows: the software rasteriser copies that buffer to the window and keeps it).
// Read from the window's own buffer, not from the display, where windows of other tests on the
// same display may lie over it.
QImage lastFrame(ZubMeshViewer *v) {
  v->updateContext();
  QOpenGLContext *context = v->getOpenGLContext();
  if (!context) return QImage();
  QOpenGLExtraFunctions *gl = context->extraFunctions();
  QImage frame(v->width(), v->height(), QImage::Format_RGBA8888);
  gl->glFinish();
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, context->defaultFramebufferObject());
  gl->glReadBuffer(GL_BACK);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl->glReadPixels(0, 0, frame.width(), frame.height(), GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
  return frame.mirrored().convertToFormat(QImage::Format_RGB32);
}

int differing(const QImage &a, const QImage &b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int j = 0; j < a.height(); j++)
    for (int i = 0; i < a.width(); i++) n += a.pixel(i, j) != b.pixel(i, j);
  return n;
}

int count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

std::vector<ZubMeshViewerWidget *> mainWindows() {
  std::vector<ZubMeshViewerWidget *> out;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *m = qobject_cast<ZubMeshViewerWidget *>(w)) out.push_back(m);
  return out;
}

struct Seen {
  QImage first;
  QRect frame;  // the main window on the screen
  int differ = -2;
  int lit = 0;  // pixels of the first frame that are not the background
};

// zubel4 with `words` (the mode of -in) until its two windows are linked and about to enter
// the event loop: what each shows then against one more render. The windows exist and are
// linked once the mode has loaded them all; nothing draws between the linking and the loop.
std::vector<Seen> firstFrames(std::vector<std::string> words, std::string *out, int *status) {
  const std::vector<ZubMeshViewerWidget *> before = mainWindows();
  std::vector<ZubMeshViewerWidget *> opened;
  std::vector<Seen> seen;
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
      const QImage first = lastFrame(v);
      v->renderNow();
      const QImage next = lastFrame(v);
      if (const char *keep = std::getenv("ZUB_TEST_IMAGES"))
        first.save(QString("%1/linked_first_%2.png").arg(keep).arg(v->getWindowIndex())),
            next.save(QString("%1/linked_next_%2.png").arg(keep).arg(v->getWindowIndex()));
      Seen s;
      s.differ = differing(first, next);
      for (int j = 0; j < first.height(); j++)
        for (int i = 0; i < first.width(); i++) s.lit += first.pixel(i, j) != first.pixel(0, 0);
      s.first = first;
      s.frame = w->frameGeometry();
      seen.push_back(s);
    }
    for (ZubMeshViewerWidget *w : opened) w->close();
    QCoreApplication::exit(0);
  });
  poll.start();
  const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
  QGuiApplication::setQuitOnLastWindowClosed(false);
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(&w[0]);
  testing::internal::CaptureStdout();
  *status = zubModeInteractive((int)argv.size(), argv.data(), zubSurfaceFormat());
  *out = testing::internal::GetCapturedStdout();
  QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
  for (ZubMeshViewerWidget *w : opened) delete w;
  return seen;
}

// A view as the program saves it (w): turned, moved, zoomed, a window size of its own.
const char *const kView =
    "#### Generated by Zubel 4 - Thu Dec 17 06:58:43 2026\n \n"
    "WindowSize\n640 480\nRotation\n0.906308 0.243999 0.243999 0.243999\n"
    "Translation\n0.1 -0.05 0\nFovy\n25\nCutPlaneEquation\n1 0 0 -1.5\n"
    "UseCutPlane\n0\nShowCut\n1\nCapping\n0\nLineOn\n1\nTessOn\n0\nTessLevel\n4\nEdgeOn\n0\n"
    "RenMod\n7\nRenEdgMod\n7\nSolOn\n0\nIsoOn\n0\nPalOn\n1\nUsePalette\n0\n"
    "Palette\n0.000000 0.000000 0.000000 0.000000 0.000000\n"
    "CurSol\n0\nithSol\n0\nIsoSiz\n0.750000\nColormap\nrainbow\nVecComp\n0\nTextOn\n1\n"
    "LineSurfOn\n1\nHideSurfOn\n0\nHideSolSurfOn\n0\nHideSolVolOn\n0\n"
    "CutoffBelowOn\n0\nCutoffBelowVal\n-inf\nCutoffAboveOn\n0\nCutoffAboveVal\ninf\n"
    "TransOn\n0\nShaMod\n0\nWireSiz\n0.250000\nNumberOfHiddenRefObjects\n0\n";
// What the two windows share, given to one window by its state: the box of both cubes, and its
// centre as the centre of the view.
const char *const kSharedBox =
    "UseBoundingBox\n1\nBoundingBox\n0 3 0 1 0 1\nCenter\n1.5 0.5 0.5\n";

// The frame a fresh window of its own shows of `mesh` under `state`.
QImage soloFrame(const char *mesh, const char *state) {
  ZubMeshViewerWidget solo(zubSurfaceFormat(), 1, 1);
  ZubMeshViewer *v = solo.getWindow();
  testing::internal::CaptureStdout();
  v->displayMesh(mesh, mesh, true);
  v->loadState(state, true);
  v->renderNow();
  testing::internal::GetCapturedStdout();
  const QImage frame = lastFrame(v);
  solo.close();
  return frame;
}

// Each window's first frame is the one more render draws, shows its cube, and, under a state
// file (-state, or the one named after the first mesh), is the view of the state over the box
// and centre the windows share: the frame a fresh window draws of the same mesh with the same
// state and that box and centre.
TEST(LinkedStart, EachWindowFirstShowsTheSharedView) {
  const struct {
    const char *what;
    std::vector<std::string> words;
    const char *stateFile;  // written with kView, or none
  } cases[] = {
      {"no state", {"zubel4", "-in", "a.mesh", "b.mesh"}, nullptr},
      {"-state", {"zubel4", "-in", "a.mesh", "b.mesh", "-state", "v"}, "v.state"},
      {"state beside the first mesh", {"zubel4", "-in", "a.mesh", "b.mesh"}, "a.state"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    InTemporaryDir here;
    writeFile("a.mesh", cubeSurface(0));
    writeFile("b.mesh", cubeSurface(2));
    if (c.stateFile) writeFile(c.stateFile, kView);
    std::string out;
    int status = -1;
    const std::vector<Seen> seen = firstFrames(c.words, &out, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("  Set new bounding box:\n  x:[0 3] y:[0 1] z:[0 1]\n"), std::string::npos)
        << out;
    if (c.stateFile) {
      EXPECT_EQ(count(out, std::string("  Opening ") + c.stateFile + " \n"), 2) << out;
    }
    ASSERT_EQ(seen.size(), 2u) << out;
    for (size_t k = 0; k < seen.size(); k++) {
      EXPECT_EQ(seen[k].differ, 0) << "window " << k + 1;
      // The frame holds the cube, not only the background.
      EXPECT_GT(seen[k].lit, 1000) << "window " << k + 1;
      // The window lies on the screen (1280 wide under the test's display): the second is not
      // placed at x = 800 when it is wider than 480.
      EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(seen[k].frame))
          << "window " << k + 1;
    }
    // Two windows that fit side by side on the screen lie side by side, the second just right
    // of the first: the state's 640 wide fit twice in the test's 1280, the 800 of no state do not.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect &a = seen[0].frame, &b = seen[1].frame;
    const bool fit = a.width() + b.width() <= area.width();
    if (area.width() >= 1280) {
      EXPECT_EQ(fit, c.stateFile != nullptr) << a.width() << " + " << b.width();
    }
    if (fit) {
      EXPECT_EQ(b.left(), a.right() + 1);
      EXPECT_FALSE(a.intersects(b));
    }
    if (!c.stateFile) continue;
    writeFile("solo.state", std::string(kView) + kSharedBox);
    const char *meshes[2] = {"a.mesh", "b.mesh"};
    for (size_t k = 0; k < seen.size(); k++)
      EXPECT_EQ(differing(seen[k].first, soloFrame(meshes[k], "solo.state")), 0) << "window " << k + 1;
  }
}

}  // namespace
