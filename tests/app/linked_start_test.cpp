// Linked windows as `zubel4 -in a.mesh b.mesh c.mesh` opens them: each window draws its mesh
// for the first time with the view the windows share (one box, one centre), not with a view of
// its own that the next frame would replace, and under a state file the state's view over that
// box; the windows lie side by side where they fit on the screen, and none lies wholly over
// another or at another's place where they do not. What a window shows is read from its drawing
// buffer as the event loop starts (the frame last drawn, not drawn again) and compared with the
// frame one more render draws; then, on screens of their own from 1280 to 2560 pixels wide, from
// the X server: the place of each window, and the pixels each shows of its view from its first
// frame on and after the key K, against the picture a fresh viewer draws of its mesh alone with
// the same state and the shared box and centre. Each window is judged alone, under states that
// each hold one key of the view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/windows.h"
#include "gui/main_window.h"
#include "viewer/zubmeshviewer.h"
#include "tests/app/in_temporary_dir.h"
#include "tests/common/private_screen.h"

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

// A field on the vertices of that cube: each vertex's x, so that colours and isolines vary.
std::string cubeField(double x0) {
  std::string t = "MeshVersionFormatted 2\nDimension 3\nSolAtVertices\n8\n1 1\n";
  for (int k = 0; k < 2; k++)
    for (int j = 0; j < 2; j++)
      for (int i = 0; i < 2; i++) t += std::to_string(x0 + i) + "\n";
  return t + "End\n";
}

void writeFile(const std::string &name, const std::string &text) {
  FILE *f = std::fopen(name.c_str(), "w");
  ASSERT_TRUE(f);
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

// The frame the window drew last, as its drawing buffer holds it after the swap (what the
// window shows: the software rasteriser copies that buffer to the window and keeps it), its
// samples resolved as the swap resolves them for the screen. Read from the window's own buffer,
// not from the display, where windows of other tests on the same display may lie over it.
QImage lastFrame(ZubMeshViewer *v) {
  v->updateContext();
  QOpenGLContext *context = v->getOpenGLContext();
  if (!context) return QImage();
  QOpenGLExtraFunctions *gl = context->extraFunctions();
  const int w = v->width(), h = v->height();
  QImage frame(w, h, QImage::Format_RGBA8888);
  gl->glFinish();
  GLuint resolved = 0, colour = 0;
  gl->glGenFramebuffers(1, &resolved);
  gl->glGenRenderbuffers(1, &colour);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, colour);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
  gl->glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                colour);
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, context->defaultFramebufferObject());
  gl->glReadBuffer(GL_BACK);
  gl->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved);
  gl->glReadBuffer(GL_COLOR_ATTACHMENT0);
  gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, frame.bits());
  gl->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
  gl->glDeleteFramebuffers(1, &resolved);
  gl->glDeleteRenderbuffers(1, &colour);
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

// The pixels of `shown` that differ from `expected` (RGB, the X server's unused byte left out)
// within `part`, and how many of them are not the background (the first pixel) there.
struct Compared {
  int differ = 0, lit = 0;
};
Compared compare(const QImage &shown, const QImage &expected, const QRegion &part) {
  Compared c;
  if (shown.size() != expected.size() || shown.isNull()) return {-1, 0};
  const QRgb background = expected.pixel(0, 0) & 0xffffff;
  for (const QRect &r : part)
    for (int j = r.top(); j <= r.bottom(); j++)
      for (int i = r.left(); i <= r.right(); i++) {
        const QRgb e = expected.pixel(i, j) & 0xffffff;
        c.differ += (shown.pixel(i, j) & 0xffffff) != e;
        c.lit += e != background;
      }
  return c;
}

// What the X server holds of a main window: its place, and the part of its 3-D view on the
// screen that no window above it covers (in the view's own pixels).
struct OnScreen {
  QRect frame;
  QRegion open;
};
OnScreen onScreen(ZubMeshViewerWidget *w) {
  screentest::PrivateScreen &s = screentest::testScreen();
  const std::vector<screentest::TopWindow> tops = screentest::topWindows(s);
  const xcb_window_t top = (xcb_window_t)w->winId(), view = (xcb_window_t)w->getWindow()->winId();
  const QRect viewRect = screentest::placeOf(s.x(), s.root(), view);
  OnScreen o;
  for (size_t at = 0; at < tops.size(); at++) {
    if (tops[at].id != top) continue;
    o.frame = tops[at].frame;
    QRegion open = QRegion(viewRect) & QGuiApplication::primaryScreen()->geometry();
    for (size_t above = at + 1; above < tops.size(); above++) open -= tops[above].frame;
    o.open = open.translated(-viewRect.topLeft());
  }
  return o;
}
QImage screenPixels(ZubMeshViewer *v) {
  return screentest::pixelsOf(screentest::testScreen(), (xcb_window_t)v->winId(), v->size());
}

// The pixels the X server shows of a window's view within `part` against `expected`, read
// until they are those or `deadline` passes: what the program sent may reach the server a moment
// later, and a window that shows another picture never shows the expected one.
Compared waitShown(ZubMeshViewer *v, const QImage &expected, const QRegion &part,
                   std::chrono::steady_clock::time_point deadline) {
  Compared c;
  do {
    QCoreApplication::processEvents();
    c = compare(screenPixels(v), expected, part);
  } while (c.differ != 0 && std::chrono::steady_clock::now() < deadline);
  const char *keep = std::getenv("ZUB_TEST_IMAGES");
  if (keep && c.differ != 0) {
    static int n = 0;
    screenPixels(v).save(QString("%1/shown_%2.png").arg(keep).arg(n));
    expected.save(QString("%1/shown_expected_%2.png").arg(keep).arg(n++));
  }
  return c;
}

struct Seen {
  QImage first;
  QRect frame;  // the main window on the screen, as the X server holds it
  int differ = -2;
  int lit = 0;  // pixels of the first frame that are not the background
  // On the screen, where no other window covers the view, against the fresh viewer's picture
  // (or the window's own first frame): from the first frame on (nothing drawn again), and after
  // the key K. `lit` counts the picture's pixels there that are not the background.
  Compared shown{-2, 0}, afterK{-2, 0};
};

// zubel4 with `words` (the mode of -in) until its `count` windows are linked, their frames
// released and the event loop running: what each shows then against one more render, and on
// the screen against `expected` (the fresh pictures, one per window; none given: the frame the
// window drew first, which one more render draws again where it was right).
std::vector<Seen> firstFrames(std::vector<std::string> words, size_t count,
                              const std::vector<QImage> &expected, std::string *out, int *status) {
  const std::vector<ZubMeshViewerWidget *> before = mainWindows();
  std::vector<ZubMeshViewerWidget *> opened;
  std::vector<Seen> seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    std::vector<ZubMeshViewerWidget *> now;
    for (ZubMeshViewerWidget *w : mainWindows())
      if (std::find(before.begin(), before.end(), w) == before.end()) now.push_back(w);
    if (now.size() != count) return;
    // The list of top-level widgets has no order: the windows in their row, by their index.
    std::sort(now.begin(), now.end(), [](ZubMeshViewerWidget *a, ZubMeshViewerWidget *b) {
      return a->getWindowIndex() < b->getWindowIndex();
    });
    for (size_t k = 0; k + 1 < now.size(); k++)
      if (now[k]->getWindow()->getNextWindow() != now[k + 1]->getWindow()) return;
    for (ZubMeshViewerWidget *w : now)
      if (w->getWindow()->framesHeld()) return;
    poll.stop();
    opened = now;
    std::vector<OnScreen> places;
    for (ZubMeshViewerWidget *w : opened) places.push_back(onScreen(w));
    seen.resize(opened.size());
    // Without fresh pictures, each window's own first frame, read before anything draws again,
    // is what its screen must show.
    std::vector<QImage> shows = expected;
    for (size_t k = shows.size(); k < opened.size(); k++)
      shows.push_back(lastFrame(opened[k]->getWindow()));
    // What the screen shows of each window's first frame, before anything draws again.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (size_t k = 0; k < opened.size(); k++)
      seen[k].shown = waitShown(opened[k]->getWindow(), shows[k], places[k].open, deadline);
    for (size_t k = 0; k < opened.size(); k++) {
      ZubMeshViewer *v = opened[k]->getWindow();
      const QImage first = lastFrame(v);
      // One more frame, as the key K draws it.
      v->renderNow();
      const QImage next = lastFrame(v);
      if (const char *keep = std::getenv("ZUB_TEST_IMAGES"))
        first.save(QString("%1/linked_first_%2.png").arg(keep).arg(v->getWindowIndex())),
            next.save(QString("%1/linked_next_%2.png").arg(keep).arg(v->getWindowIndex())),
            screenPixels(v).save(QString("%1/linked_screen_%2.png").arg(keep).arg(v->getWindowIndex()));
      Seen &s = seen[k];
      s.differ = differing(first, next);
      for (int j = 0; j < first.height(); j++)
        for (int i = 0; i < first.width(); i++) s.lit += first.pixel(i, j) != first.pixel(0, 0);
      s.first = first;
      s.frame = places[k].frame;
    }
    // The key K, typed in the first window, draws every linked window again.
    QTest::keyClick(opened[0]->getWindow(), 'K');
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (size_t k = 0; k < opened.size(); k++)
      seen[k].afterK = waitShown(opened[k]->getWindow(), shows[k], places[k].open, deadline);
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
// The box of `count` cubes at x = 0, 2, 4 ... and its centre as the centre of the view: what
// the windows share, given to one window by its state.
std::string sharedBox(size_t count) {
  const double right = 2.0 * (double)count - 1;
  return "UseBoundingBox\n1\nBoundingBox\n0 " + std::to_string(right) + " 0 1 0 1\nCenter\n" +
         std::to_string(right / 2) + " 0.5 0.5\n";
}
const char *const kSharedBoxLine = "  Set new bounding box:\n  x:[0 5] y:[0 1] z:[0 1]\n";

// The meshes of `count` windows in the working directory, cubes at x = 0, 2, 4 ..., each with its
// field beside it where `fields`: their names.
std::vector<std::string> writeCubes(size_t count, bool fields = false) {
  std::vector<std::string> names;
  for (size_t k = 0; k < count; k++) {
    const std::string name(1, (char)('a' + k));
    writeFile(name + ".mesh", cubeSurface(2.0 * (double)k));
    if (fields) writeFile(name + ".sol", cubeField(2.0 * (double)k));
    names.push_back(name + ".mesh");
  }
  return names;
}

// The places of a row of windows on a screen area: each on the screen (a window wider than it,
// its left edge), each left right of the one before; side by side, each just right of the one
// before, when their widths add up to no more than the screen's; otherwise the first at the
// left edge, the last at the right where it fits there, and no window wholly over another or
// at another's place.
void expectRowPlaces(const std::vector<QRect> &frames, const QRect &area) {
  int total = 0;
  for (const QRect &f : frames) total += f.width();
  for (size_t k = 0; k < frames.size(); k++) {
    SCOPED_TRACE("window " + std::to_string(k + 1));
    if (frames[k].width() <= area.width()) {
      EXPECT_TRUE(area.contains(frames[k])) << frames[k].left() << " " << frames[k].width();
    } else {
      EXPECT_TRUE(area.contains(frames[k].topLeft())) << frames[k].left() << " " << frames[k].width();
    }
    if (k > 0) {
      EXPECT_GT(frames[k].left(), frames[k - 1].left());
    }
    if (k > 0 && total <= area.width()) {
      EXPECT_EQ(frames[k].left(), frames[k - 1].right() + 1);
      EXPECT_EQ(frames[k].top(), frames[k - 1].top());
    }
    for (size_t j = 0; j < frames.size(); j++) {
      if (j == k) continue;
      EXPECT_FALSE(frames[j].contains(frames[k])) << "under window " << j + 1;
      EXPECT_NE(frames[j].topLeft(), frames[k].topLeft()) << "at the place of window " << j + 1;
    }
  }
  if (total > area.width() && !frames.empty()) {
    EXPECT_EQ(frames.front().left(), area.left());
    if (frames.back().width() <= area.width()) {
      EXPECT_EQ(frames.back().right(), area.right());
    }
  }
}

// The frame a fresh viewer of its own (no main window, no panels) shows of `mesh` under
// `state`: the view alone, of the linked windows' size.
QImage soloFrame(const char *mesh, const char *state) {
  testing::internal::CaptureStdout();
  std::unique_ptr<ZubMeshViewer> v(new ZubMeshViewer(zubSurfaceFormat(), false));
  v->resize(ZubMeshViewerWidget::kSceneWidth, ZubMeshViewerWidget::kSceneHeight);
  v->displayMesh(mesh, mesh, true);
  v->loadState(state, true);
  v->renderNow();
  testing::internal::GetCapturedStdout();
  const QImage frame = lastFrame(v.get());
  v->close();
  return frame;
}

// The pictures fresh viewers draw, each of one of `meshes` alone, under the state text `state`
// over the box and centre the windows of those meshes share.
std::vector<QImage> freshPictures(const std::vector<std::string> &meshes,
                                  const std::string &state) {
  writeFile("fresh.state", state + sharedBox(meshes.size()));
  std::vector<QImage> pictures;
  for (const std::string &mesh : meshes)
    pictures.push_back(soloFrame(mesh.c_str(), "fresh.state"));
  return pictures;
}

// What each window shows on the screen, alone: from its first frame on and after the key K, the
// fresh viewer's picture where no other window covers its view, and there its own mesh, not
// only the background.
void expectEachShown(const std::vector<Seen> &seen, int lit) {
  for (size_t k = 0; k < seen.size(); k++) {
    SCOPED_TRACE("window " + std::to_string(k + 1));
    EXPECT_EQ(seen[k].shown.differ, 0) << "of " << seen[k].shown.lit << " lit";
    EXPECT_GT(seen[k].shown.lit, lit);
    EXPECT_EQ(seen[k].afterK.differ, 0);
  }
}

// Each window's first frame is the one more render draws, shows its cube, and, under a state
// file (-state, or the one named after the first mesh), is the view of the state over the box
// and centre the windows share: the frame a fresh viewer draws of the same mesh with the same
// state and that box and centre, in its buffer and on the screen. The three windows lie in a row
// on the test's screen, whatever its size: side by side where they fit, else spread over it with
// none wholly over another.
TEST(LinkedStart, EachWindowFirstShowsTheSharedView) {
  const struct {
    const char *what;
    std::vector<std::string> words;
    const char *stateFile;  // written with kView, or none
  } cases[] = {
      {"no state", {"zubel4", "-in", "a.mesh", "b.mesh", "c.mesh"}, nullptr},
      {"-state", {"zubel4", "-in", "a.mesh", "b.mesh", "c.mesh", "-state", "v"}, "v.state"},
      {"state beside the first mesh", {"zubel4", "-in", "a.mesh", "b.mesh", "c.mesh"}, "a.state"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    InTemporaryDir here;
    const std::vector<std::string> meshes = writeCubes(3);
    const std::vector<QImage> fresh = freshPictures(meshes, c.stateFile ? kView : "");
    if (c.stateFile) writeFile(c.stateFile, kView);
    std::string out;
    int status = -1;
    const std::vector<Seen> seen = firstFrames(c.words, 3, fresh, &out, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find(kSharedBoxLine), std::string::npos) << out;
    if (c.stateFile) {
      EXPECT_EQ(count(out, std::string("  Opening ") + c.stateFile + " \n"), 3) << out;
    }
    ASSERT_EQ(seen.size(), 3u) << out;
    std::vector<QRect> frames;
    for (size_t k = 0; k < seen.size(); k++) {
      SCOPED_TRACE("window " + std::to_string(k + 1));
      EXPECT_EQ(seen[k].differ, 0);
      // The frame holds the cube, not only the background.
      EXPECT_GT(seen[k].lit, 1000);
      EXPECT_EQ(differing(seen[k].first, fresh[k]), 0);
      frames.push_back(seen[k].frame);
    }
    // On the narrower screens the windows spread over one another, and the part of a view in
    // sight may hold no cube: the states of one key below judge each on a screen where it does.
    expectEachShown(seen, -1);
    expectRowPlaces(frames, QGuiApplication::primaryScreen()->availableGeometry());
  }
}

// Six windows, more than fit side by side on any of these screens, with the state that keeps
// their size, with one that changes it and with one wider than the screen: they spread over the
// screen, none wholly over another or at another's place (the wide ones each with its left part
// on the screen, not all at its left edge), and each shows on the screen, from its first frame
// on, the frame one more render draws.
TEST(LinkedStart, SixWindowsSpreadOverTheScreenAndEachShowsItsView) {
  const int wide = QGuiApplication::primaryScreen()->availableGeometry().width() + 120;
  for (const std::string &size : {std::string("800 600"), std::string("640 480"),
                                 std::to_string(wide) + " 300"}) {
    SCOPED_TRACE(size);
    InTemporaryDir here;
    const std::vector<std::string> meshes = writeCubes(6);
    std::string view = kView;
    view.replace(view.find("640 480"), 7, size);
    writeFile("v.state", view);
    std::vector<std::string> words = {"zubel4", "-in"};
    words.insert(words.end(), meshes.begin(), meshes.end());
    words.insert(words.end(), {"-state", "v"});
    std::string out;
    int status = -1;
    const std::vector<Seen> seen = firstFrames(words, 6, {}, &out, &status);
    EXPECT_EQ(status, 0) << out;
    ASSERT_EQ(seen.size(), 6u) << out;
    std::vector<QRect> frames;
    for (size_t k = 0; k < seen.size(); k++) {
      SCOPED_TRACE("window " + std::to_string(k + 1));
      EXPECT_EQ(seen[k].differ, 0);
      frames.push_back(seen[k].frame);
    }
    // Of windows wider than the screen, or of six on a narrow one, a strip of each view's left
    // is in sight, where the shared view may hold no cube.
    expectEachShown(seen, -1);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GT(6 * frames[0].width(), area.width()) << "the six fit side by side";
    expectRowPlaces(frames, area);
  }
}

// States that each hold one key of the view, over cubes with a field where the key shows one
// (the keys of the camera and the window size are those of the view above).
// `eachWay`: one state for each way the panels that every window's first frame brings into
// line with the state hand a change on to the linked windows, as the user's click would: the
// setter called in each (PalOn), the same check box set in each (CutoffBelowOn), the same spin
// box (IsoSiz), and the cut-plane panel's box (Capping).
const struct {
  const char *state;
  bool fields, eachWay;
} kOneKeyStates[] = {
    {"PalOn\n0\n", false, false},
    {"SolOn\n1\nPalOn\n0\n", true, true},
    {"SolOn\n1\n", true, false},
    {"IsoOn\n1\nIsoSiz\n2\n", true, true},
    {"SolOn\n1\nColormap\njet\n", true, false},
    {"SolOn\n1\nCutoffBelowOn\n1\nCutoffBelowVal\n2.5\n", true, true},
    {"SolOn\n1\nHideSolSurfOn\n1\n", true, false},
    {"SolOn\n1\nUsePalette\n1\nPalette\n0 1 2 3 4\n", true, false},
    {"SolOn\n1\nTextOn\n0\n", true, false},
    {"LineOn\n0\n", false, false},
    {"TransOn\n1\n", false, false},
    {"ShaMod\n1\n", false, false},
    {"RenMod\n5\n", false, false},
    {"WireSiz\n2\n", false, false},
    {"UseCutPlane\n1\nCutPlaneEquation\n0 1 0 -0.5\n", false, false},
    {"UseCutPlane\n1\nShowCut\n0\nCutPlaneEquation\n0 1 0 -0.5\n", false, false},
    {"UseCutPlane\n1\nCapping\n1\nCutPlaneEquation\n0 1 0 -0.5\n", false, true},
};

// `count` linked windows under each of those states (only one for each way, `all` false): each
// window, judged alone on the screen, shows from its first frame on what a fresh viewer draws
// of its mesh with that state.
void expectEveryKeyShown(size_t count, bool all) {
  for (const auto &key : kOneKeyStates) {
    if (!all && !key.eachWay) continue;
    SCOPED_TRACE(key.state);
    InTemporaryDir here;
    const std::vector<std::string> meshes = writeCubes(count, key.fields);
    writeFile("v.state", key.state);
    const std::vector<QImage> fresh = freshPictures(meshes, key.state);
    std::vector<std::string> words = {"zubel4", "-in"};
    words.insert(words.end(), meshes.begin(), meshes.end());
    words.insert(words.end(), {"-state", "v"});
    std::string out;
    int status = -1;
    const std::vector<Seen> seen = firstFrames(words, count, fresh, &out, &status);
    EXPECT_EQ(status, 0) << out;
    ASSERT_EQ(seen.size(), count) << out;
    for (size_t k = 0; k < seen.size(); k++) {
      EXPECT_EQ(seen[k].differ, 0) << "window " << k + 1;
    }
    expectEachShown(seen, 1000);
  }
}

TEST(LinkedStartKeys, TwoWindowsEachShowTheirViewUnderEveryKeyOfAState) {
  expectEveryKeyShown(2, true);
}
TEST(LinkedStartKeys, ThreeWindowsEachShowTheirViewUnderAKeyOfEachWayHandedOn) {
  expectEveryKeyShown(3, false);
}

}  // namespace
