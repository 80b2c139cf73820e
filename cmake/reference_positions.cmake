# Runs the planets' reference generator and writes its output to OUTPUT (MODE write) or checks
# that OUTPUT holds it already (MODE check).
#   cmake -DGENERATOR=<reference_ephemeris> -DOUTPUT=<reference_positions.h> -DMODE=check -P ...
execute_process(COMMAND ${GENERATOR} OUTPUT_VARIABLE generated ERROR_VARIABLE progress
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed (${status}):\n${progress}")
endif()
if(MODE STREQUAL "write")
  file(WRITE ${OUTPUT} "${generated}")
  message(STATUS "wrote ${OUTPUT}")
else()
  file(READ ${OUTPUT} committed)
  if(NOT committed STREQUAL generated)
    # The working folder: the build tree's, when CTest runs it.
    set(written ${CMAKE_CURRENT_BINARY_DIR}/reference_positions.h.generated)
    file(WRITE ${written} "${generated}")
    message(FATAL_ERROR "${OUTPUT} is not what ${GENERATOR} writes; see ${written}")
  endif()
endif()
