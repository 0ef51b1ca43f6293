# Sources of engine/solver.
set(TARVO_SOLVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/callbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debugger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/derived_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_statistics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ranges.cpp
  ${CMAKE_CURRENT_LIST_DIR}/result_summary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solve_driver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solve_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stochastic_solve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solve_stats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver_params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stored_solutions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vector_model.cpp
)
