/*
 * Reads the run clock without changing it; a reset clock reads 0.
 */
#include "kernel/run_time.h"

#include "kernel/dates.h"

namespace tv {

double CLOCKGETRUNTIME(const TVKTYPE& env) {
  if (env.clock.elapsed != -1.0) return env.clock.elapsed;
  return STM_NOW(env) - env.clock.start;
}

}  // namespace tv
