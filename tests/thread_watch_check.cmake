# The thread watch (tests/common/thread_watch.cpp) on planted faults: chosen tests of the planted
# program (tests/common/thread_watch_planted.cpp), built unlabelled and labelled threads. Each
# case gives the tests run, whether the whole-program check is asked for, the thread planted
# outside the tests (ZUB_PLANT_THREAD: "before-main" by a library as it is loaded,
# "static-init" by a static initializer; empty for none), and the report the run must end with:
# PASS, or the tests GoogleTest lists as failed ("-" for none); then a text the output must hold
# (optional after PASS).
#   cmake -DUNLABELLED=<program> -DLABELLED=<program> -P thread_watch_check.cmake
cmake_policy(VERSION 3.25)

set(blind "started a thread before main, in a library loaded with it, so the threads of its tests cannot be told from that one and it watches nothing")
set(cases
  # Threads in child processes only: a forked child and a death-test child start one each.
  "UNLABELLED|Planted.StartsNoThread:Planted.StartsThreadInForkedChild:PlantedDeathTest.*|0||PASS"
  # std::thread (libstdc++) fails the test that started it, and only that one.
  "UNLABELLED|Planted.*|0||Planted.StartsStdThread|started a thread during Planted.StartsStdThread, but the program is not labelled threads"
  # The parallel-loop pool's threads (pthread_create in the support library).
  "UNLABELLED|Planted.StartsPoolThreads|0||Planted.StartsPoolThreads|started a thread during Planted.StartsPoolThreads"
  # A suite's set-up.
  "UNLABELLED|PlantedSuite.*|0||PlantedSuite.StartsNoThreadItself|started a thread before PlantedSuite.StartsNoThreadItself (in a suite's set-up)"
  # A static initializer of the program, before the first test; a suite's tear-down after the
  # last one.
  "UNLABELLED|Planted.StartsNoThread|0|static-init|-|started a thread before its first test, but the program is not labelled threads"
  "UNLABELLED|PlantedLateSuite.*|0||-|started a thread after its last test, but the program is not labelled threads"
  # A library that starts a thread before main blinds the watch: it says so and fails nothing,
  # the test that starts a thread included.
  "UNLABELLED|Planted.StartsNoThread:Planted.StartsStdThread|0|before-main|PASS|${blind}\n"
  # Labelled: one test at a time, as CTest runs them, passes whether it starts threads or not.
  "LABELLED|Planted.StartsStdThread|0||PASS"
  "LABELLED|Planted.StartsNoThread|0||PASS"
  # Labelled, whole-program check: threads only in children are none.
  "LABELLED|Planted.StartsNoThread:Planted.StartsThreadInForkedChild:PlantedDeathTest.*|1||-|is labelled threads, but none of its tests started a thread"
  "LABELLED|Planted.StartsPoolThreads|1||PASS"
  # Labelled and blind: the label is said not to be checked (CTest then skips the case).
  "LABELLED|Planted.StartsNoThread|1|before-main|PASS|${blind}: the label threads is not checked\n")

set(faults "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 which)
  list(GET fields 1 filter)
  list(GET fields 2 check)
  list(GET fields 3 plant)
  list(GET fields 4 want)
  set(text "")
  list(LENGTH fields n)
  if(n GREATER 5)
    list(GET fields 5 text)
    string(REPLACE "\\n" "\n" text "${text}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ZUB_CHECK_THREADS_LABEL=${check} ZUB_PLANT_THREAD=${plant}
                          ${${which}} --gtest_filter=${filter}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(where "${which} ${filter} (ZUB_CHECK_THREADS_LABEL=${check}, ZUB_PLANT_THREAD=${plant})")
  string(FIND "${out}" "${text}" at)
  if(want STREQUAL "PASS")
    if(NOT rc EQUAL 0 OR at EQUAL -1)
      string(APPEND faults "${where}: status ${rc}, should pass saying \"${text}\":\n${out}\n")
    endif()
    continue()
  endif()
  # The failed tests, from GoogleTest's closing list.
  string(REGEX MATCHALL "\\[  FAILED  \\] [A-Za-z]+\\.[A-Za-z]+\n" failed "${out}")
  list(TRANSFORM failed REPLACE "^\\[  FAILED  \\] ([A-Za-z.]+)\n$" "\\1")
  list(REMOVE_DUPLICATES failed)
  if(NOT failed)
    set(failed "-")
  endif()
  if(rc EQUAL 0 OR NOT failed STREQUAL want OR at EQUAL -1)
    string(APPEND faults "${where}: status ${rc}, failed tests ${failed}; expected a failure of "
                         "${want} saying \"${text}\":\n${out}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
list(LENGTH cases n)
message(STATUS "the watch gave the expected result in all ${n} planted cases")
