// GL error and framebuffer-status names, and the window's GL error report.
#include <QOpenGLFunctions_4_0_Core>
#include <cstdio>

#include "scene/zubscenewindow.h"

const char* zubGLErrorName(unsigned code) {
  switch (code) {
    case 0x0500: return "INVALID_ENUM";
    case 0x0501: return "INVALID_VALUE";
    case 0x0502: return "INVALID_OPERATION";
    case 0x0505: return "OUT_OF_MEMORY";
    case 0x0506: return "INVALID_FRAMEBUFFER_OPERATION";
    // Unlisted codes give an empty string, never null, so the result can go straight to a %s.
    default: return "";
  }
}

const char* zubFramebufferStatusName(unsigned status) {
  switch (status) {
    case GL_FRAMEBUFFER_UNDEFINED: return "GL_FRAMEBUFFER_UNDEFINED";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
      return "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER";
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER: return "GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "GL_FRAMEBUFFER_UNSUPPORTED";
    case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    case GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS:
      return "GL_FRAMEBUFFER_INCOMPLETE_LAYER_TARGETS";
    default: return "";
  }
}

// Expects a status already found to be incomplete: it tests nothing itself and prints the error
// line for any value.
void zubReportIncompleteFramebuffer(unsigned status) {
  const char* name = zubFramebufferStatusName(status);
  std::fprintf(stderr, "ERROR: incomplete framebuffer\n");
  // An empty name marks a status without a known name, so its first character decides which text
  // is printed.
  std::fprintf(stderr, "%s\n", *name ? name : "unspecified error");
  std::fflush(stderr);
}

// Needs the window's GL context to be current, since glGetError reads the state of the current
// context.
void ZubSceneWindow::_check_gl_error(const char* file, int line) {
  if (!glFunc) return;
  // Each glGetError call returns one recorded error and clears it, so the loop runs until none is
  // left; 0x0502 prints as GL_INVALID_OPERATION followed by the caller's file and line.
  for (GLenum e = glFunc->glGetError(); e != GL_NO_ERROR; e = glFunc->glGetError()) {
    std::fprintf(stderr, "GL_%s - %s:%d\n", zubGLErrorName(e), file ? file : "", line);
    std::fflush(stderr);
  }
}
