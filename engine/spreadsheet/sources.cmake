# Sources of engine/spreadsheet.
set(TARVO_SPREADSHEET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/sheet_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheet_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sheet_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workbook_link.cpp
)
