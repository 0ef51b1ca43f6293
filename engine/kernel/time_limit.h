// The time-limit test of the run clock.
#pragma once

#include "state/tvktype.h"

namespace tv {

// False when TIMLIM is below 1; otherwise true when the run time truncated to
// whole seconds has reached TIMLIM.
bool TIMELIMIT_REACHED(TVKTYPE& env);

}  // namespace tv
