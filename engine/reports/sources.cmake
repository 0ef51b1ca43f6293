# Sources of engine/reports.
set(TARVO_REPORTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/look.cpp
)
