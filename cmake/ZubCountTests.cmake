# cmake -DPROGRAM=<test program> -DOUTPUT=<file> -P ZubCountTests.cmake
# Writes the number of tests the GoogleTest program runs (its --gtest_list_tests lines that name
# a test, not a suite) to OUTPUT; removes OUTPUT when the program cannot list them.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 120)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(WARNING "${PROGRAM} --gtest_list_tests ended with ${status}; its tests run as one case")
  return()
endif()
string(REGEX MATCHALL "\n  [^\n]+" tests "\n${listing}")
list(LENGTH tests count)
file(WRITE "${OUTPUT}" "${count}\n")
