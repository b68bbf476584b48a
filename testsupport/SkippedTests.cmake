# Lists the tests that GoogleTest skipped, as each test binary wrote them into DIR
# (one file per binary, "Suite.Test: reason" per line). ctest counts the check as
# skipped when the list is not empty (its SKIP_REGULAR_EXPRESSION).
#   cmake -DDIR=build/skipped-tests -P testsupport/SkippedTests.cmake
file(GLOB files "${DIR}/*.txt")
set(count 0)
foreach(f IN LISTS files)
  get_filename_component(binary "${f}" NAME_WE)
  file(READ "${f}" text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "[^\n]" "" breaks "${text}")
  string(LENGTH "${breaks}" n)
  math(EXPR count "${count} + ${n} + 1")
  string(REPLACE "\n" "\n  " text "${text}")
  message("${binary}:\n  ${text}")
endforeach()
if(count GREATER 0)
  message("GoogleTest skipped ${count} test(s)")
else()
  message("No test was skipped")
endif()
