# Sources of engine/generator.
set(TARVO_GENERATOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/set_generation.cpp
)
