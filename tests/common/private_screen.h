// A virtual X screen of a chosen size for one test program, with no window manager and no other
// client than that program, and what the X server holds of the windows there: their places,
// their titles and their pixels. The windows of the other tests, which share the test display,
// can then neither cover a window whose pixels are read nor change where a window is placed.
#ifndef ZUB_TESTS_COMMON_PRIVATE_SCREEN_H
#define ZUB_TESTS_COMMON_PRIVATE_SCREEN_H

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <QRegion>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace screentest {

// An Xvfb server of `width` x `height` (24 bits), with a connection to it; ended with the
// object. Its display number is taken from a range far above those people and test runs give
// their servers (:0, :1, :99, xvfb-run's), the next one tried when a server holds it.
class PrivateScreen {
 public:
  PrivateScreen(int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int attempt = 0; attempt < 40 && !connection; attempt++) {
      const int number = 3000 + (int)((getpid() * 37 + attempt * 101) % 20000);
      const std::string display = ":" + std::to_string(number);
      pid = fork();
      if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-noreset",
               "-nolisten", "tcp", (char *)nullptr);
        _exit(127);
      }
      // Up once it takes connections; a server that ends at once found the number taken.
      for (int wait = 0; wait < 300; wait++) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
          pid = -1;
          break;
        }
        // A connection made before a server that found the number taken has ended reaches the
        // server holding it: the server is ours only where its lock names our child.
        xcb_connection_t *x = xcb_connect(display.c_str(), nullptr);
        if (!xcb_connection_has_error(x) && lockHolder(number) == pid) {
          connection = x;
          name = display;
          break;
        }
        xcb_disconnect(x);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!connection && pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
      }
    }
  }
  ~PrivateScreen() {
    if (connection) xcb_disconnect(connection);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  bool ready() const { return connection != nullptr; }
  const std::string &display() const { return name; }
  xcb_connection_t *x() const { return connection; }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

 private:
  // The process the X server's lock file of display `number` names (its first word), -1 for none.
  static pid_t lockHolder(int number) {
    std::FILE *lock = std::fopen(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), "r");
    if (!lock) return -1;
    long holder = -1;
    if (std::fscanf(lock, "%ld", &holder) != 1) holder = -1;
    std::fclose(lock);
    return (pid_t)holder;
  }
  pid_t pid = -1;
  std::string name;
  xcb_connection_t *connection = nullptr;
};

// A top-level window as the X server holds it: its title, its place on the root window, and
// its largest child (the 3-D view of a main window) in root coordinates.
struct TopWindow {
  xcb_window_t id = 0;
  std::string title;
  QRect frame;
  xcb_window_t view = 0;
  QRect viewRect;
};

inline QRect placeOf(xcb_connection_t *c, xcb_window_t root, xcb_window_t w) {
  xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  xcb_translate_coordinates_reply_t *t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr);
  QRect r;
  if (g && t) r = QRect(t->dst_x, t->dst_y, g->width, g->height);
  std::free(g);
  std::free(t);
  return r;
}

inline bool viewable(xcb_connection_t *c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t *a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(a);
  return v;
}

inline std::string titleOf(xcb_connection_t *c, xcb_window_t w) {
  xcb_get_property_reply_t *p = xcb_get_property_reply(
      c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
  std::string t;
  if (p) t.assign((const char *)xcb_get_property_value(p), (size_t)xcb_get_property_value_length(p));
  std::free(p);
  return t;
}

inline std::vector<xcb_window_t> childrenOf(xcb_connection_t *c, xcb_window_t w) {
  std::vector<xcb_window_t> out;
  xcb_query_tree_reply_t *q = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
  if (q) {
    const xcb_window_t *ch = xcb_query_tree_children(q);
    out.assign(ch, ch + xcb_query_tree_children_length(q));
  }
  std::free(q);
  return out;
}

// The screen the test program runs on (screens_main.cpp).
PrivateScreen &testScreen();

// The viewable top-level windows, bottom of the stack first (the server's order).
inline std::vector<TopWindow> topWindows(const PrivateScreen &s) {
  std::vector<TopWindow> out;
  for (xcb_window_t w : childrenOf(s.x(), s.root())) {
    if (!viewable(s.x(), w)) continue;
    TopWindow t;
    t.id = w;
    t.title = titleOf(s.x(), w);
    t.frame = placeOf(s.x(), s.root(), w);
    for (xcb_window_t child : childrenOf(s.x(), w)) {
      if (!viewable(s.x(), child)) continue;
      const QRect r = placeOf(s.x(), s.root(), child);
      if ((long)r.width() * r.height() > (long)t.viewRect.width() * t.viewRect.height()) t.view = child, t.viewRect = r;
    }
    out.push_back(t);
  }
  return out;
}

// The pixels of a window as the X server holds them (its part on the screen; the rest, beyond
// the screen's edges, black), as RGB32.
inline QImage pixelsOf(const PrivateScreen &s, xcb_window_t w, QSize size) {
  xcb_get_geometry_reply_t *rootGeometry =
      xcb_get_geometry_reply(s.x(), xcb_get_geometry(s.x(), s.root()), nullptr);
  if (!rootGeometry) return QImage();
  const QRect screen(0, 0, rootGeometry->width, rootGeometry->height);
  std::free(rootGeometry);
  // The server reads a window only where it lies on the screen.
  const QRect place = placeOf(s.x(), s.root(), w);
  const QRect part = QRect(place.topLeft(), size).intersected(screen).translated(-place.topLeft());
  QImage out(size, QImage::Format_RGB32);
  out.fill(Qt::black);
  if (part.isEmpty()) return out;
  xcb_get_image_reply_t *im = xcb_get_image_reply(
      s.x(),
      xcb_get_image(s.x(), XCB_IMAGE_FORMAT_Z_PIXMAP, w, (int16_t)part.left(), (int16_t)part.top(),
                    (uint16_t)part.width(), (uint16_t)part.height(), ~0u),
      nullptr);
  // Depth 24 in 32-bit pixels, blue first in memory: the layout of QImage::Format_RGB32.
  if (!im || xcb_get_image_data_length(im) < 4 * part.width() * part.height()) {
    std::free(im);
    return QImage();
  }
  const QImage read(xcb_get_image_data(im), part.width(), part.height(), 4 * part.width(),
                    QImage::Format_RGB32);
  for (int j = 0; j < part.height(); j++)
    std::memcpy(out.scanLine(part.top() + j) + 4 * part.left(), read.constScanLine(j), 4 * (size_t)part.width());
  std::free(im);
  return out;
}

}  // namespace screentest

#endif
