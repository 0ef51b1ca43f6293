# Sources of engine/generator.
set(TARVO_GENERATOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/set_generation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/model_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_scalarizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/row_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scalar_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/structural_analyzer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixed_reduction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transversal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/root_solver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/generate_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scalar_listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posd_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_callback.cpp
)
