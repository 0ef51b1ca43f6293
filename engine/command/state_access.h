// Numbered access to engine state (the host's LINKTOTARV).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// direction 1 sets the item from ivalue or dvalue; any other gets it. Returns 0.
int LINKTOTARV(std::int32_t* ws, TVKTYPE& env, int direction, int item, double& dvalue, std::int32_t& ivalue);

}  // namespace tv
