# Project-wide compile flags.
# -ffp-contract=off: the conversion kernels and the jacobians are checked bit for bit, so no
# fused multiply-adds may be formed behind the source's back (clang contracts by default).
# No -ffast-math and no -march=native for the same reason.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-strict-overflow)
endif()

# lld links the test programs, each carrying the libraries and their debug information, several
# times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" ZUB_HAVE_LLD)
if(ZUB_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(ZUB_TSAN "Build with ThreadSanitizer (the parallel-loop tests)" OFF)
if(ZUB_SANITIZE OR ZUB_FUZZ OR ZUB_TSAN)
  # Code that installs its own crash handlers leaves the signals to the sanitizer in these builds.
  add_compile_definitions(ZUB_SANITIZER_BUILD=1)
  # GCC links every library named with --as-needed, but for -fsanitize builds: a program would
  # then load all of OpenCASCADE's and their image libraries (137 libraries for zubel4, 91
  # needed), resolving their symbols at every start, which the batch tests make hundreds of
  # times. The sanitizer runtimes are linked as needed or not by the driver itself.
  add_link_options(-Wl,--as-needed)
endif()
if(ZUB_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(ZUB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZUB_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZUB_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # Instrument every library for coverage; only the fuzz targets link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The repository root is the include root: #include "kmf/kmf.h".
include_directories(${PROJECT_SOURCE_DIR})
