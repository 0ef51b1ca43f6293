# Sources of engine/command.
set(TARVO_COMMAND_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/apiset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hidden_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linktotarv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/set_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/small_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tolerances.cpp
)
