# Sources of engine/executor.
set(TARVO_EXECUTOR_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/continuous_kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/discrete_kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/distributions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exec_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/integrate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/neighbour_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/normal_kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/queue_kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/special_functions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stop_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/user_function.cpp
)
