# Runs a program once for an output test and compares what it prints with the
# expected file (compare_output.cmake: trailing blanks and final blank lines
# ignored).
#   PROGRAM    the program; ARGS its arguments, separated by '|'
#   INPUT      a file given as standard input (optional)
#   EXPECTED   the expected output; WORKDIR a fresh working folder
#   DATADIR    a folder whose files are copied into WORKDIR first (optional)
#   STATUSES   exit statuses that count as a run, separated by '|' (default 0)
#   SHOW_EXIT  when set, "exit N" is appended to the output before comparing
#   MASK_TIMES when set, the run time of a result summary ("Elapsed runtime
#              seconds:" and its figure) reads "<seconds>", since it varies
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
if(DATADIR)
  file(GLOB data ${DATADIR}/*)
  if(data)
    file(COPY ${data} DESTINATION ${WORKDIR})
  endif()
endif()
string(REPLACE "|" ";" args "${ARGS}")
if(NOT STATUSES)
  set(STATUSES 0)
endif()
string(REPLACE "|" ";" statuses "${STATUSES}")
if(INPUT)
  set(input INPUT_FILE ${INPUT})
endif()
execute_process(
  COMMAND ${PROGRAM} ${args}
  ${input}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  WORKING_DIRECTORY ${WORKDIR})
if(NOT status IN_LIST statuses)
  message(FATAL_ERROR "${PROGRAM} exited with status ${status}\n${errors}")
endif()
if(SHOW_EXIT)
  set(actual "${actual}exit ${status}\n")
endif()
if(MASK_TIMES)
  string(REGEX REPLACE "(Elapsed runtime seconds:) +[0-9]+\\.[0-9][0-9]" "\\1 <seconds>" actual "${actual}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/compare_output.cmake)
compare_output("${actual}" ${EXPECTED} ${WORKDIR})
