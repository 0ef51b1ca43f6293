# Sources of engine/compiler.
set(TARVO_COMPILER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/char_readers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_syntax.cpp
)
