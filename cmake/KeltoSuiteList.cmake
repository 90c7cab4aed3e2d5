# Run at build time (cmake -P): lists the test suites of a GoogleTest program
# and writes one CTest test a suite, which runs the suite's tests in one
# process. Suites whose names end in "Child" are left out.
#   -D PROGRAM=<test program> -D OUT=<file to write> -D PREFIX=<name prefix>
#   -D LABELS=<labels> -D TIMEOUT=<seconds> -D WORKING_DIRECTORY=<folder>
#   -D WATCH=<tools/watch-test> -D HUNG_AFTER=<seconds> (given: each suite runs under the watch)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${errors}")
endif()
# A suite's line starts in the first column and ends its name with a full
# stop; its tests' lines are indented.
string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\." lines "${listed}")
# A suite whose every test skipped itself shows as skipped: the output ends
# with no test passed and the skipped ones listed (a failure would follow
# that list).
set(skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]+\n)+$")
set(text "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n?(.*)\\.$" "\\1" suite "${line}")
  # A suite named ...Child runs only as the child process of another test,
  # which starts it with what it needs; alone it would skip every test.
  if(suite MATCHES "Child$")
    continue()
  endif()
  set(name "${PREFIX}${suite}")
  set(watch "")
  if(WATCH)
    set(watch "[==[${WATCH}]==] ${HUNG_AFTER} ")
  endif()
  string(APPEND text "add_test([==[${name}]==] ${watch}[==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n")
  string(APPEND text "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
    " TIMEOUT ${TIMEOUT} LABELS [==[${LABELS}]==] SKIP_REGULAR_EXPRESSION [==[${skipped}]==])\n")
endforeach()
file(WRITE "${OUT}" "${text}")
