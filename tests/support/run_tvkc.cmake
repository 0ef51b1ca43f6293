# Runs the compiler's developer tool on one model in a fresh working folder
# holding copies of the model folder's data files; compares what it prints
# (the messages, then the listing) with the expected output, trailing blanks
# ignored. Exit status 0 (compiled) and 1 (a reported failure) both pass.
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
file(GLOB data ${SOURCEDIR}/data/*)
if(data)
  file(COPY ${data} DESTINATION ${WORKDIR})
endif()
execute_process(
  COMMAND ${TVKC} ${MODEL} --list
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  WORKING_DIRECTORY ${WORKDIR})
if(NOT status EQUAL 0 AND NOT status EQUAL 1)
  message(FATAL_ERROR "tvkc exited with status ${status}\n${errors}")
endif()
set(actual "${actual}exit ${status}\n")
file(READ ${EXPECTED} expected)
foreach(var actual expected)
  string(REGEX REPLACE "[ \t]+\n" "\n" ${var} "${${var}}")
  string(REGEX REPLACE "[ \t\n]+$" "" ${var} "${${var}}")
endforeach()
if(NOT actual STREQUAL expected)
  file(WRITE ${WORKDIR}/actual.out "${actual}\n")
  execute_process(COMMAND diff -u ${EXPECTED} ${WORKDIR}/actual.out OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "output differs from ${EXPECTED}:\n${diff}")
endif()
