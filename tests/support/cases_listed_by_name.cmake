# Fails when a test binary lists a parameterised case as raw bytes,
#   Test/Name  # GetParam() = 24-byte object <00-78 93-EB ...>
# which is what GoogleTest prints for a row type it cannot print: give the row type a
# `void PrintTo(const Row&, std::ostream*)` beside it that prints its name. The listing is also
# what ctest's test names are made from. Run as
#   cmake -P cases_listed_by_name.cmake TEST_BINARY...
if(CMAKE_ARGC LESS 4)
  message(FATAL_ERROR "no test binary given")
endif()
set(unreadable "")
set(binaries_seen 0)
math(EXPR last_argument "${CMAKE_ARGC} - 1")
foreach(index RANGE 3 ${last_argument})
  set(binary "${CMAKE_ARGV${index}}")
  execute_process(COMMAND "${binary}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${binary} --gtest_list_tests failed (${status}):\n${errors}")
  endif()
  math(EXPR binaries_seen "${binaries_seen} + 1")
  # Marks the cases shown as bytes, then drops every printed value (it may hold any character),
  # leaving lines of suite and test names only.
  string(REGEX REPLACE "# GetParam\\(\\) = [0-9]+-byte object <[^\n]*" "@bytes" listing "${listing}")
  string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
  string(REPLACE ";" "" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  get_filename_component(name "${binary}" NAME)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^ +([^ ]+) *@bytes$")
      string(APPEND unreadable "\n  ${name}: ${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
if(unreadable)
  message(FATAL_ERROR "cases listed as bytes, their row types need a PrintTo:${unreadable}")
endif()
message(STATUS "${binaries_seen} test binaries list every case by name")
