// The HELP texts.
#pragma once

#include <cstdint>

#include "kernel/tvktype.h"

namespace tv {

// Prints the help for a command code (0: the general text) on SCREEN_UNIT and
// again on OUTPUT_UNIT when it differs.
void HELP_FOR_CODE(std::int32_t* ws, TVKTYPE& env, int code);

}  // namespace tv
