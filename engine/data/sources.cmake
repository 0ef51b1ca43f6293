# Sources of engine/data.
set(TARVO_DATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/output_ops.cpp
)
