# Sources of engine/kernel.
set(TARVO_KERNEL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/diversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fortran_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_parse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/object_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_library.cpp
)
