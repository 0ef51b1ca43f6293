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
file(READ ${EXPECTED} expected)
foreach(var actual expected)
  string(REGEX REPLACE "[ \t]+\n" "\n" ${var} "${${var}}")
  string(REGEX REPLACE "[ \t\n]+$" "" ${var} "${${var}}")
endforeach()
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.out "${actual}\n")
  execute_process(COMMAND diff -u ${EXPECTED} ${WORKDIR}/actual.out OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "transcript differs from ${EXPECTED}:\n${diff}")
endif()
