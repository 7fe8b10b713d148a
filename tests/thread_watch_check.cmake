# The thread watch (tests/common/thread_watch.cpp) on planted faults: chosen tests of the planted
# program (tests/common/thread_watch_planted.cpp), built unlabelled and labelled threads. Each
# case gives the tests run, whether the whole-program check is asked for, and the report the run
# must end with: PASS, or the tests GoogleTest lists as failed ("-" for none) and a text the
# output must hold.
#   cmake -DUNLABELLED=<program> -DLABELLED=<program> -P thread_watch_check.cmake
cmake_policy(VERSION 3.25)

set(cases
  # Threads in child processes only: a forked child and a death-test child start one each.
  "UNLABELLED|Planted.StartsNoThread:Planted.StartsThreadInForkedChild:PlantedDeathTest.*|0|PASS"
  # std::thread (libstdc++) fails the test that started it, and only that one.
  "UNLABELLED|Planted.*|0|Planted.StartsStdThread|started a thread during Planted.StartsStdThread, but the program is not labelled threads"
  # The parallel-loop pool's threads (pthread_create in the support library).
  "UNLABELLED|Planted.StartsPoolThreads|0|Planted.StartsPoolThreads|started a thread during Planted.StartsPoolThreads"
  # A suite's set-up.
  "UNLABELLED|PlantedSuite.*|0|PlantedSuite.StartsNoThreadItself|started a thread before PlantedSuite.StartsNoThreadItself (in a suite's set-up)"
  # Labelled: one test at a time, as CTest runs them, passes whether it starts threads or not.
  "LABELLED|Planted.StartsStdThread|0|PASS"
  "LABELLED|Planted.StartsNoThread|0|PASS"
  # Labelled, whole-program check: threads only in children are none.
  "LABELLED|Planted.StartsNoThread:Planted.StartsThreadInForkedChild:PlantedDeathTest.*|1|-|is labelled threads, but none of its tests started a thread"
  "LABELLED|Planted.StartsPoolThreads|1|PASS")

set(faults "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 which)
  list(GET fields 1 filter)
  list(GET fields 2 check)
  list(GET fields 3 want)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ZUB_CHECK_THREADS_LABEL=${check}
                          ${${which}} --gtest_filter=${filter}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(where "${which} ${filter} (ZUB_CHECK_THREADS_LABEL=${check})")
  if(want STREQUAL "PASS")
    if(NOT rc EQUAL 0)
      string(APPEND faults "${where}: failed, should pass:\n${out}\n")
    endif()
    continue()
  endif()
  list(GET fields 4 text)
  # The failed tests, from GoogleTest's closing list.
  string(REGEX MATCHALL "\\[  FAILED  \\] [A-Za-z]+\\.[A-Za-z]+\n" failed "${out}")
  list(TRANSFORM failed REPLACE "^\\[  FAILED  \\] ([A-Za-z.]+)\n$" "\\1")
  list(REMOVE_DUPLICATES failed)
  if(NOT failed)
    set(failed "-")
  endif()
  string(FIND "${out}" "${text}" at)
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
