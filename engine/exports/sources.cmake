# Sources of engine/exports.
set(TARVO_EXPORTS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/exports.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fill_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
)
# Linked into the engine library alone (the callable build takes these
# services from its host).
set(TARVO_EXPORTS_DESKTOP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/desktop_services.cpp
)
