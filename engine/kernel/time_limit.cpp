/*
 * Tests the run clock against TIMLIM: a limit of 10 trips at 10.0 seconds, not at 9.99.
 */
#include "kernel/time_limit.h"

#include <cmath>

#include "kernel/params.h"
#include "kernel/run_time.h"

namespace tv {

bool TIMELIMIT_REACHED(TVKTYPE& env) {
  const std::int32_t limit = icell(env, prm::TIMLIM);
  if (limit < 1) return false;
  return std::trunc(CLOCKGETRUNTIME(env)) >= limit;
}

}  // namespace tv
