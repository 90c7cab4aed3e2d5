# Lists the fixture program's suites as the build does, runs them with CTest
# and checks how each one ended.
#   -D PROGRAM=<fixture> -D LISTER=<KeltoSuiteList.cmake> -D WORK=<empty folder> -D WATCH=<tools/watch-test>
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -D PROGRAM=${PROGRAM} -D OUT=${WORK}/suites.cmake -D PREFIX=fixture/
  -D LABELS=fixture -D TIMEOUT=90 -D WATCH=${WATCH} -D HUNG_AFTER=3 -D WORKING_DIRECTORY=${WORK} -P ${LISTER}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "listing the suites failed")
endif()
file(WRITE "${WORK}/CTestTestfile.cmake" "include([==[${WORK}/suites.cmake]==])\n")
execute_process(COMMAND ctest --test-dir ${WORK} --output-on-failure OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(expected "AllSkip:Skipped" "AllFail:Failed" "SkipAndFail:Failed" "PassAndSkip:Passed" "Small/Numbers:Passed"
  "Hangs:Failed")
set(wrong "")
foreach(case IN LISTS expected)
  string(REPLACE ":" ";" parts "${case}")
  list(GET parts 0 suite)
  list(GET parts 1 state)
  if(NOT out MATCHES "fixture/${suite} \\.+[* ]*${state}")
    string(APPEND wrong "fixture/${suite} should show ${state}\n")
  endif()
endforeach()
if(out MATCHES "StartedByAnotherChild")
  string(APPEND wrong "a suite named ...Child should not be listed\n")
endif()
if(NOT out MATCHES "out of 6\n")
  string(APPEND wrong "six suites should have run\n")
endif()
# The hung suite is told with its threads' backtraces before it is killed.
if(NOT out MATCHES "still runs after 3 s" OR NOT out MATCHES "waitsForAnAnswerThatNeverComes")
  string(APPEND wrong "fixture/Hangs should show the backtrace of its waiting thread\n")
endif()
if(wrong)
  message(FATAL_ERROR "${wrong}CTest said:\n${out}")
endif()
