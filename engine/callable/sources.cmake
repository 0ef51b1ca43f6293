# Sources of engine/callable: linked into the callable build alone
# (engine/callable/library.cmake), never into the engine library.
set(TARVO_CALLABLE_SOURCES)
set(TARVO_CALLABLE_BUILD_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/callable_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/incumbent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/callable_exports.cpp
)
