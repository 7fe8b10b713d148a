# Precompiled headers for the window libraries and the test programs.
# A unit of render/, scene/, viewer/ or gui/ parses 65,000-85,000 lines of Qt headers before its
# own code, a test unit 60,000 lines of GoogleTest (an OpenGL test both: 100,000 and more). That
# parsing was most of a build's time; with these it is done once per set of headers and build
# tree. Only system headers are precompiled, so editing a project header or source rebuilds
# exactly the units it did before.
#
# Off by default under a compiler launcher (ccache): ccache does not cache a unit that uses a
# precompiled header unless its sloppiness allows it, and cached units need no parsing anyway.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(zub_pch_default OFF)
else()
  set(zub_pch_default ON)
endif()
option(ZUB_PCH "Precompile the Qt and GoogleTest headers" ${zub_pch_default})

# The Qt headers that nearly every window unit reaches through the project's headers.
set(ZUB_PCH_QT_HEADERS
  <QObject> <QString> <QStringList> <QVector> <QMap> <QHash> <QVariant> <QSharedPointer>
  <QImage> <QPixmap> <QIcon> <QColor> <QFont> <QPalette> <QKeySequence>
  <QVector2D> <QVector3D> <QVector4D> <QMatrix4x4> <QQuaternion>
  <QSurfaceFormat> <QOpenGLContext> <QOpenGLFunctions> <QWindow>
  <QWidget> <QFrame>)
set(ZUB_PCH_TEST_HEADERS <gtest/gtest.h> <string> <vector> <cmath> <cstdio> <fstream> <sstream>
  <memory> <algorithm>)

# zub_precompile(<target> <kind>)
# Gives <target> the precompiled headers of <kind>:
#   qt       the Qt headers above (window libraries);
#   test     GoogleTest and the common standard headers (test programs);
#   gl_test  both (the OpenGL and main-window test programs and their helper libraries).
# The first target of a kind compiles the header; the others reuse it. All targets of a kind
# must be compiled with the same flags (the libraries with the build type's, the tests with
# ZUB_TEST_OPTIONS too); a unit whose flags differ would not be wrong, only parse the headers
# itself again (GCC silently ignores a precompiled header made with other flags).
function(zub_precompile target kind)
  if(NOT ZUB_PCH)
    return()
  endif()
  get_property(holder GLOBAL PROPERTY ZUB_PCH_HOLDER_${kind})
  if(holder)
    target_precompile_headers(${target} REUSE_FROM ${holder})
    return()
  endif()
  if(kind STREQUAL "qt")
    set(headers ${ZUB_PCH_QT_HEADERS})
  elseif(kind STREQUAL "test")
    set(headers ${ZUB_PCH_TEST_HEADERS})
  elseif(kind STREQUAL "gl_test")
    set(headers ${ZUB_PCH_TEST_HEADERS} ${ZUB_PCH_QT_HEADERS})
  else()
    message(FATAL_ERROR "zub_precompile: unknown kind ${kind}")
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
  set_property(GLOBAL PROPERTY ZUB_PCH_HOLDER_${kind} ${target})
endfunction()
