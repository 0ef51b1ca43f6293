# Runs one transcript: the script on tarvo's standard input, in a fresh working
# folder holding copies of the transcript folder's data files; compares the
# output with the expected transcript, trailing blanks ignored.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(GLOB data ${SOURCEDIR}/data/*)
if(data)
  file(COPY ${data} DESTINATION ${WORKDIR})
endif()
execute_process(
  COMMAND ${TARVO}
  INPUT_FILE ${SCRIPT}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  WORKING_DIRECTORY ${WORKDIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarvo exited with status ${status}\n${errors}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/compare_output.cmake)
compare_output("${actual}" ${EXPECTED} ${WORKDIR})
