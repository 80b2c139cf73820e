# Runs an example host and checks that it succeeds and prints what it should:
#   cmake -DPROGRAM=... [-DARGUMENT=...] -DEXPECTED=file -P run_example.cmake
# Each line of EXPECTED is a line the output must hold exactly, or, after "re:", a regular
# expression that one line of the output must match.
execute_process(COMMAND ${PROGRAM} ${ARGUMENT} RESULT_VARIABLE status OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} exited with ${status}:\n${output}${errors}")
endif()
file(STRINGS ${EXPECTED} expected_lines ENCODING UTF-8)
set(missing "")
foreach(line IN LISTS expected_lines)
  if(line MATCHES "^re:(.*)$")
    set(pattern "${CMAKE_MATCH_1}")
    if(NOT "\n${output}" MATCHES "\n${pattern}\n")
      string(APPEND missing "  a line matching ${pattern}\n")
    endif()
  else()
    string(FIND "\n${output}" "\n${line}\n" at)
    if(at EQUAL -1)
      string(APPEND missing "  ${line}\n")
    endif()
  endif()
endforeach()
if(NOT missing STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} ${ARGUMENT} printed:\n${output}without:\n${missing}")
endif()
