#pragma once

#include "state/tvktype.h"

namespace tv {

// Resets the post-solve statistics: bounds to minus infinity, counters and
// flags to 0.
void RESET_SOLVESTATS(TVKTYPE& env);

}  // namespace tv
