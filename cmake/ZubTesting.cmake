include(CTest)
if(BUILD_TESTING)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# zub_add_gtest(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>])
# One GoogleTest executable; each TEST becomes its own CTest case so that ctest -j spreads
# them over the cores. Test data folders are reached through ZUB_TEST_DATA (tests/data).
function(zub_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  zub_precompile(${name} test)
  target_compile_definitions(${name} PRIVATE
    ZUB_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    ZUB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  zub_watch_threads(${name} "${ARG_LABELS}")
  if(ZUB_TEST_LABEL AND NOT ZUB_TEST_LABEL IN_LIST ARG_LABELS)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  if(ZUB_TEST_SHARDS)
    zub_add_test_shards(${name} "${ARG_LABELS}")
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  # Labels are set by a script that runs after the discovered tests are registered: passed
  # through gtest_discover_tests, a list of labels loses its separators.
  if(ARG_LABELS)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${script}"
         "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()

find_package(Threads REQUIRED)

# The folders whose test programs may carry the label threads: the ThreadSanitizer build of
# tools/check.sh compiles these folders, so a program labelled threads anywhere else would be
# left out of it. zub_add_gtest refuses the label elsewhere, and a ThreadSanitizer build of the
# labelled programs (ZUB_TEST_LABEL=threads) must comprise them all.
set(ZUB_THREADS_FOLDERS kmf support bezier meshlib)

# zub_watch_threads(<name> <labels>)
# Holds the window-free test program <name> (label procedural) to its label threads: it links the
# thread watch (tests/common/thread_watch.cpp) that matches its labels, which fails a test of an
# unlabelled program that starts a thread. A labelled program gets one more CTest case,
# <name>:threads_label, which runs it whole and fails when none of its tests started a thread
# (skipped where a library started threads before main); not in the sanitizer builds, whose
# programs skip some tests (the plain build checks the label).
function(zub_watch_threads name labels)
  if(NOT "procedural" IN_LIST labels)
    return()
  endif()
  if(NOT "threads" IN_LIST labels)
    target_link_libraries(${name} PRIVATE zub_thread_watch_unlabelled)
    return()
  endif()
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  if(NOT folder IN_LIST ZUB_THREADS_FOLDERS)
    message(FATAL_ERROR "${name} is labelled threads, but the ThreadSanitizer build compiles "
                        "only the folders ${ZUB_THREADS_FOLDERS}: add ${folder} to "
                        "ZUB_THREADS_FOLDERS (cmake/ZubTesting.cmake) and to that build's "
                        "components in tools/check.sh")
  endif()
  target_link_libraries(${name} PRIVATE zub_thread_watch_labelled)
  if(ZUB_SANITIZE OR ZUB_TSAN OR (ZUB_TEST_LABEL AND NOT ZUB_TEST_LABEL IN_LIST labels))
    return()
  endif()
  add_test(NAME ${name}:threads_label COMMAND ${name})
  # A watch made blind by a library that started threads before main says so; the case is then
  # skipped, not passed.
  set_tests_properties(${name}:threads_label PROPERTIES
    ENVIRONMENT ZUB_CHECK_THREADS_LABEL=1 LABELS "${labels}"
    SKIP_REGULAR_EXPRESSION "the label threads is not checked")
endfunction()

# zub_procedural_labels(<out> <name> <threaded names...>)
# The labels of the window-free test program <name>: procedural, and threads when its tests
# start threads (it is one of the names that follow), so that it also runs under ThreadSanitizer.
# The thread watch (zub_watch_threads) holds the names to the truth.
function(zub_procedural_labels out name)
  set(labels procedural)
  if(name IN_LIST ARGN)
    list(APPEND labels threads)
  endif()
  set(${out} ${labels} PARENT_SCOPE)
endfunction()

# With ZUB_TEST_LABEL set, only the test programs carrying that label are built and registered
# (the others are still defined, outside the default build). The ThreadSanitizer build uses it
# for the programs whose tests start threads (label threads): in the others it has nothing to
# watch.
set(ZUB_TEST_LABEL "" CACHE STRING "Build and run only the test programs with this label")
if(ZUB_TEST_LABEL STREQUAL "threads")
  foreach(folder IN LISTS ZUB_THREADS_FOLDERS)
    if(NOT folder IN_LIST ZUB_COMPONENTS)
      message(FATAL_ERROR "ZUB_TEST_LABEL=threads builds the programs that start threads, which "
                          "may lie in ${ZUB_THREADS_FOLDERS}: ZUB_COMPONENTS leaves out ${folder}")
    endif()
  endforeach()
endif()

# In a sanitizer build, starting and ending a test process costs 0.3-1 s of processor time
# (shadow memory, loading the instrumented libraries, the leak check at exit): more than most
# tests. With ZUB_TEST_SHARDS each program then runs as CTest cases of about ten tests each,
# every case a process running its share of the program's tests (GoogleTest's sharding); the
# output of a failing case names its failing tests. Off, every test is its own case.
option(ZUB_TEST_SHARDS "Run the test programs as processes of about ten tests, not one per test" OFF)
set(ZUB_TESTS_PER_SHARD 10)

# zub_add_test_shards(<name> <labels>)
# Right after linking, the program's number of tests goes into <name>.count
# (cmake/ZubCountTests.cmake); when CTest reads the test files, a script registers
# <name>/0 ... <name>/k-1 from that count. A program that could not list its tests is
# registered as one case, which then fails the way the program does.
function(zub_add_test_shards name labels)
  set(count_file "${CMAKE_CURRENT_BINARY_DIR}/${name}.count")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DOUTPUT=${count_file}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZubCountTests.cmake
    VERBATIM)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake")
  file(GENERATE OUTPUT "${script}" CONTENT "\
set(count 1)
if(EXISTS \"${count_file}\")
  file(READ \"${count_file}\" count)
  string(STRIP \"\${count}\" count)
endif()
math(EXPR shards \"(\${count} + ${ZUB_TESTS_PER_SHARD} - 1) / ${ZUB_TESTS_PER_SHARD}\")
if(shards LESS 1)
  set(shards 1)
endif()
math(EXPR last \"\${shards} - 1\")
foreach(i RANGE \${last})
  add_test(\"${name}/\${i}\" \"$<TARGET_FILE:${name}>\")
  set_tests_properties(\"${name}/\${i}\" PROPERTIES
    WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\"
    ENVIRONMENT \"GTEST_TOTAL_SHARDS=\${shards};GTEST_SHARD_INDEX=\${i}\"
    LABELS \"${labels}\")
endforeach()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# zub_add_gl_gtest(<name> [MAIN <library>] SOURCES <files...> LIBS <targets...>)
# One program of OpenGL tests (label gl), run in shards (below). MAIN is the library holding
# its main: zub_gl_test_main (the default) or, for the main-window tests, zub_gui_test_main.
# The calling folder has found Qt5's Test component.
function(zub_add_gl_gtest name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN zub_gl_test_main)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${ARG_MAIN} Qt5::Test GTest::gtest
                        Threads::Threads zub_test_display)
  zub_precompile(${name} gl_test)
  target_compile_definitions(${name} PRIVATE
    ZUB_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    ZUB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ZUB_TEST_LABEL AND NOT ZUB_TEST_LABEL STREQUAL "gl")
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  zub_add_gl_test_shards(${name} ${ARG_SOURCES})
endfunction()

# zub_add_gl_test_shards(<name> <sources...>)
# The OpenGL tests of one program run as a few CTest cases, each a process that runs every n-th
# test (GoogleTest's sharding), rather than one process per test: loading the OpenGL driver and
# making the first window and context of a process costs more than most tests. The number of
# processes follows the number of tests written in the sources, about six tests to a process.
function(zub_add_gl_test_shards name)
  set(count 0)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(STRINGS "${path}" tests REGEX "^(TEST|TEST_F|TEST_P)\\(")
    list(LENGTH tests n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + 5) / 6")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}/${i} COMMAND ${name})
    set_tests_properties(${name}/${i} PROPERTIES LABELS gl
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
  endforeach()
endfunction()
