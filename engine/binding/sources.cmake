# Sources of engine/binding.
set(TARVO_BINDING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/api_params.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_composite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_query.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binding_solve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/solver_files.cpp
)
