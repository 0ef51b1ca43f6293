# Sources of engine/exports.
set(TARVO_EXPORTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/exports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fill_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
)
