# Sources of engine/database.
set(TARVO_DATABASE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/db_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_export.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/database_link.cpp
)
