# compare_output(ACTUAL EXPECTED_FILE WORKDIR): fails with a diff unless the
# text equals the expected file, trailing blanks and blank lines at the end
# ignored; the actual text is kept as WORKDIR/actual.out.
function(compare_output actual expected_file workdir)
  file(READ ${expected_file} expected)
  foreach(var actual expected)
    string(REGEX REPLACE "[ \t]+\n" "\n" ${var} "${${var}}")
    string(REGEX REPLACE "[ \t\n]+$" "" ${var} "${${var}}")
  endforeach()
  if(NOT actual STREQUAL expected)
    file(WRITE ${workdir}/actual.out "${actual}\n")
    execute_process(COMMAND diff -u ${expected_file} ${workdir}/actual.out OUTPUT_VARIABLE diff)
    message(FATAL_ERROR "output differs from ${expected_file}:\n${diff}")
  endif()
endfunction()
