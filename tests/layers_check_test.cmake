# The layer check on a small tree (tests/data/layers) whose upward includes and links are known:
# it must fail and name exactly these, and nothing that runs down, stays in its folder, is a
# comment, lies outside the layers or is a link allowed by design.
#   cmake -DCHECK=<cmake/ZubLayers.cmake> -DFIXTURE=<tests/data/layers> -P layers_check_test.cmake
cmake_policy(VERSION 3.25)
set(expected
    "kmf/relative.h:4: includes ../meshlib/meshlib.h, of meshlib/, a layer above kmf/"
    "viewer/upward.cpp:3: includes gui/terminal.h, of gui/, a layer above viewer/"
    "target viewer (viewer/) links gui_widgets, of gui/, a layer above"
    "target gui (gui/) links zub_app, of app/, a layer above")

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DLINKS=${FIXTURE}/links.txt -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
string(REPLACE "\n" ";" lines "${out}")
list(FILTER lines INCLUDE REGEX "(: includes |^target )")
if(NOT lines STREQUAL expected)
  string(REPLACE ";" "\n" lines "${lines}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "reported:\n${lines}\nexpected:\n${expected}")
endif()
if(NOT out MATCHES "4 include\\(s\\) or link\\(s\\) run up a layer")
  message(FATAL_ERROR "no count of the faults:\n${out}")
endif()
