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
