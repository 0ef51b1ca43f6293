# Sources of engine/generator.
set(TARVO_GENERATOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/set_hash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thread_count.cpp
)
