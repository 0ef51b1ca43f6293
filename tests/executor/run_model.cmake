# Runs one model through tvkc (which compiles it and runs its calculation
# sections) in a fresh working folder and compares what it prints with the
# expected output, trailing blanks ignored. Exit status 0 (compiled) and 1
# (a reported failure) both count as a run.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
execute_process(
  COMMAND ${TVKC} ${MODEL}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  WORKING_DIRECTORY ${WORKDIR})
if(NOT (status EQUAL 0 OR status EQUAL 1))
  message(FATAL_ERROR "tvkc exited with status ${status}\n${errors}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../support/compare_output.cmake)
compare_output("${actual}" ${EXPECTED} ${WORKDIR})
