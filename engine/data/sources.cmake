# Sources of engine/data.
set(TARVO_DATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/attr_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database_targets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/list_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_patterns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_facts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/set_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_targets.cpp
)
