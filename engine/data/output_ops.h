// The output operations of a model's data sections, run after every solve.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Runs the pending output operations; status 0 when there are none.
void RUN_OUTPUT_OPS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

}  // namespace tv
