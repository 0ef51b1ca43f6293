# The one warning set of the project, and the sanitizer switches of the asan
# and tsan presets.
add_library(tarvo_warnings INTERFACE)
target_compile_options(tarvo_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
# Warnings are errors: the build stays warning-free.
option(TARVO_WERROR "Treat the project's warnings as errors" ON)
if(TARVO_WERROR)
  target_compile_options(tarvo_warnings INTERFACE -Werror)
endif()

option(TARVO_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(TARVO_SANITIZE)
  # Any report of the undefined-behaviour sanitizer ends the program, so
  # that the test run fails on it. The solver library packs its term records
  # to four bytes on purpose (the terms of large models are the bulk of its
  # memory); x86-64 reads them unaligned at no cost, so the alignment check
  # stays off.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=alignment -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
endif()

option(TARVO_SANITIZE_THREAD "Build with the thread sanitizer" OFF)
if(TARVO_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
