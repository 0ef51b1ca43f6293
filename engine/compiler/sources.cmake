# Sources of engine/compiler.
set(TARVO_COMPILER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/char_readers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compile_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compile_errmsg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compiler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/expression_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/getsym.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_syntax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_text_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sets_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statement_actions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_storage.cpp
)
