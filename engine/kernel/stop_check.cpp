/*
 * Keeps one stop code in env that the first cause sets and later causes do not replace, whether
 * found by polling or taken from a solver status.
 */
#include "kernel/stop_check.h"

#include "kernel/host.h"
#include "kernel/time_limit.h"
#include "pelka_constants.h"

namespace tv {

std::int32_t CHECK_STOP(TVKTYPE& env) {
  std::int32_t& code = env.host.stop_code;
  if (code > STOP_NONE) return code;
  std::int32_t interrupted = 0;
  host().USERINTERRUPT(&env.host.host_handle, &interrupted);
  if (interrupted != 0) {
    code = STOP_INTERRUPT;
    return code;
  }
  // Asked after the interrupt, which therefore wins when both hold.
  if (TIMELIMIT_REACHED(env)) {
    code = STOP_TIME_LIMIT;
    return code;
  }
  return code;
}

std::int32_t SET_STOP_FROM_STATUS(TVKTYPE& env, std::int32_t status) {
  std::int32_t& code = env.host.stop_code;
  // Other nonzero statuses leave the code as it was.
  if (code < 1 && status != 0) {
    if (status == PXERR_ITERATION_LIMIT) code = STOP_SOLVER;
    else if (status == PXERR_TIME_LIMIT) code = STOP_TIME_LIMIT;
    else if (status == PXERR_USER_INTERRUPT) code = STOP_INTERRUPT;
  }
  return code;
}

}  // namespace tv
