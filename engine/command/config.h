// The configuration file TARVO.CNF.
#pragma once

#include <cstdint>
#include <string_view>

#include "kernel/tvktype.h"

namespace tv {

// Searches for the configuration file (TARVO64_15_CNF_FILE, TARVO64_15_HOME,
// the working directory dir2, the start-up directory dir1) and reads it.
// found: the last candidate tried existed; status: its status (0 read, 1 error).
void GETCONFIG(TVKTYPE& env, std::string_view dir1, std::string_view dir2, std::int32_t& found,
               std::int32_t& status);

}  // namespace tv
