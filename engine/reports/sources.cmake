# Sources of engine/reports.
set(TARVO_REPORTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/fixed_var_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formulation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formulation_stochastic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/queries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_formulation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_reports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenario_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solution_lines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stochastic_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stochastic_sections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solution_report.cpp
)
