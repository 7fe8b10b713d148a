// The surface format every window and context of the drawing benchmarks asks for (OpenGL 4.5
// core with a depth buffer), made the default before the application and its windows exist.
#ifndef ZUB_BENCH_GL_FORMAT_H
#define ZUB_BENCH_GL_FORMAT_H

#include <QSurfaceFormat>

inline QSurfaceFormat zubBenchUseGL45() {
  QSurfaceFormat format;
  format.setVersion(4, 5);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
  return format;
}

#endif
