# Sources of engine/data.
set(TARVO_DATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/output_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spreadsheet_targets.cpp
)
