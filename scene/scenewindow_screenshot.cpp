// Screenshots: the frame just drawn is read back and written as PNG, BMP or JPEG (quality
// 100), chosen by the file name. Files are written through a temporary file beside the name
// and renamed over it, as every output of the program is (zub_PlaceOutput): a failed write
// never truncates an image that was already there, and a link of that name is replaced by the
// picture, never written through into the file it points to.
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QOpenGLFunctions_4_0_Core>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <vector>

#include "meshlib/meshlib.h"
#include "scene/zubscenewindow.h"
#include "support/support.h"

namespace {

struct Sink {
  FILE* file;
  bool ok;
  int error;  // errno of the failed write
};

void writeTo(void* context, void* data, int size) {
  Sink* s = (Sink*)context;
  if (s->ok && std::fwrite(data, 1, (size_t)size, s->file) != (size_t)size) {
    s->ok = false;
    s->error = errno;
  }
}

// The system's reason for a failed step (past ulimit -f, "File too large").
std::string reason(int error) { return std::strerror(error ? error : EIO); }

const char* formatName(ZubImageFormat f) {
  switch (f) {
    case ZubImageFormat::Png: return "png";
    case ZubImageFormat::Bmp: return "bmp";
    default: return "jpg";
  }
}

}  // namespace

std::string zubScreenshotPath(const char* name, long now, ZubImageFormat* format) {
  std::string path = name ? std::string(name) : "screenshot_" + std::to_string(now) + ".jpg";
  // The ending alone says the form: run.png.mesh is no picture's name, and gets its own ending
  // instead of the picture being written over it. Endings are compared without case: shot.PNG
  // is a PNG, as a camera or another program names it.
  auto endsWith = [&](const char* end) {
    const size_t n = std::strlen(end);
    return path.size() >= n && strncasecmp(path.c_str() + path.size() - n, end, n) == 0;
  };
  if (endsWith(".png")) {
    *format = ZubImageFormat::Png;
  } else if (endsWith(".bmp")) {
    *format = ZubImageFormat::Bmp;
  } else {
    *format = ZubImageFormat::Jpg;
    if (!endsWith(".jpg") && !endsWith(".jpeg")) path += ".jpg";
  }
  return path;
}

bool zubWriteImage(const std::string& path, ZubImageFormat format, int width, int height,
                   const unsigned char* topRow, int stride, std::string* failure) {
  auto fail = [&](const std::string& why) {
    if (failure) *failure = why;
    return false;
  };
  if (width <= 0 || height <= 0 || !topRow) return fail("nothing was drawn");
  std::string temporary = path + ".XXXXXX";
  // Listed, so that a signal that ends the run removes it.
  const int fd = zub_MakeTemporary(&temporary[0]);
  if (fd < 0) return fail(reason(errno));
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    close(fd);
    zub_RemoveTemporary(temporary.c_str());
    return fail(reason(error));
  }
  Sink sink{file, true, 0};
  int written = 0;
  if (format == ZubImageFormat::Png) {
    written = stbi_write_png_to_func(&writeTo, &sink, width, height, 4, topRow, stride);
  } else {
    // BMP and JPEG take rows top down without a stride: one straight copy.
    std::vector<unsigned char> rows((size_t)width * height * 4);
    for (int i = 0; i < height; i++)
      std::memcpy(&rows[(size_t)i * width * 4], topRow + (ptrdiff_t)i * stride, (size_t)width * 4);
    if (format == ZubImageFormat::Bmp)
      written = stbi_write_bmp_to_func(&writeTo, &sink, width, height, 4, rows.data());
    else
      written = stbi_write_jpg_to_func(&writeTo, &sink, width, height, 4, rows.data(), 100);
  }
  // The last of the picture leaves the buffer at the close: it can fail as a write does.
  errno = 0;
  const bool flushed = std::fflush(file) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (!written || !sink.ok || !flushed || !closed) {
    zub_RemoveTemporary(temporary.c_str());
    if (!sink.ok) return fail(reason(sink.error));
    if (!written) return fail("the image could not be encoded");
    return fail(reason(flushed ? closeError : flushError));
  }
  if (!zub_PlaceOutput(temporary.c_str(), path.c_str())) return fail(reason(errno));
  return true;
}

bool ZubSceneWindow::screenShot(const char* name) {
  const double ratio = pixelRatio();
  pickingWidth = (int)(width() * ratio);
  pickingHeight = (int)(height() * ratio);
  ZubImageFormat format;
  const std::string path = zubScreenshotPath(name, (long)std::time(nullptr), &format);
  bool ok = false;
  lastScreenshotFailure = "nothing was drawn";
  if (glFunc && pickingWidth > 0 && pickingHeight > 0) {
    const size_t rowBytes = (size_t)pickingWidth * 4;
    std::vector<unsigned char> pixels(rowBytes * pickingHeight);
    glFunc->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFunc->glReadPixels(0, 0, pickingWidth, pickingHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixels.data());
    // GL rows run from the bottom: the top of the picture is the last row read.
    const unsigned char* top = pixels.data() + rowBytes * (pickingHeight - 1);
    ok = zubWriteImage(path, format, pickingWidth, pickingHeight, top, -(int)rowBytes,
                       &lastScreenshotFailure);
  }
  if (!ok) {
    std::fprintf(stderr, "ERROR: could not write %s screenshot file %s\n", formatName(format),
                 path.c_str());
    std::fflush(stderr);
    return false;
  }
  lastScreenshotFailure.clear();
  std::printf("\n  Screen shot done in file : %s \n", path.c_str());
  std::fflush(stdout);
  return true;
}

void ZubSceneWindow::takePendingScreenshot() {
  // The identifier render draws into the picking target, not the picture.
  if (!screenshotPending || pickingOn) return;
  lastScreenshotOk = screenShot(screenshotName);
  screenshotPending = false;
}

bool ZubSceneWindow::performScreenShot(const char* newName) {
  renderNow();
  if (newName) {
    const size_t n = std::strlen(newName) + 1;
    char* copy = (char*)std::malloc(n);
    if (!copy) return false;
    std::memcpy(copy, newName, n);
    std::free(screenshotName);
    screenshotName = copy;
  }
  screenshotPending = true;
  lastScreenshotOk = false;
  renderNow();
  // A window that is not exposed draws nothing: the picture is still pending, not written.
  if (screenshotPending) lastScreenshotFailure = "the window is not shown: nothing was drawn";
  return !screenshotPending && lastScreenshotOk;
}
