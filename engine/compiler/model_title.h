// The model title that a TITLE statement gives.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Stores the title in the title block (replacing an earlier title); an empty
// text releases it. status: that of SETBLK; on failure the title length stays.
void SET_MODEL_TITLE(std::int32_t* ws, TVKTYPE& env, std::string_view text, std::int32_t& status);

}  // namespace tv
