/*
 * Hands kernels a callback that checks env's stop code through its address, so env must outlive
 * it, and maps stop codes to run statuses.
 */
#include "executor/run_stops.h"

#include "executor/value_stack.h"

namespace tv {

KernelStop kernel_stop(TVKTYPE& env) {
  return KernelStop([](void* e) { return CHECK_STOP(*static_cast<TVKTYPE*>(e)) != STOP_NONE; }, &env);
}

std::int32_t STOP_RUN_STATUS(std::int32_t code) {
  switch (code) {
    case STOP_INTERRUPT: return run_status::INTERRUPTED;
    case STOP_TIME_LIMIT: return run_status::TIME_LIMIT;
    default: return run_status::SOLVER_STOP;
  }
}

}  // namespace tv
