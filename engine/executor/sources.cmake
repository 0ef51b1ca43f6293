# Sources of engine/executor.
set(TARVO_EXECUTOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support.cpp
)
