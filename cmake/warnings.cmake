# The one warning set of the project, and the sanitizer switch of the asan preset.
add_library(tarvo_warnings INTERFACE)
target_compile_options(tarvo_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)

option(TARVO_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(TARVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
