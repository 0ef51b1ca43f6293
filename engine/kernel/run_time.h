// The run clock as the run-time queries read it.
#pragma once

#include "state/tvktype.h"

namespace tv {

// Seconds elapsed on the run clock: the frozen elapsed time when the clock is
// stopped (elapsed is not -1), else now minus the run's start.
double CLOCKGETRUNTIME(const TVKTYPE& env);

}  // namespace tv
