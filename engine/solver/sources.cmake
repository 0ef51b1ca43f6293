# Sources of engine/solver.
set(TARVO_SOLVER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/solve_stats.cpp
)
