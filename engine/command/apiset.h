// The APISET command, which edits the custom solver-parameter list
// (binding/api_params.h).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The APISET command: id, type and value from the command line or asked for;
// DEFAULT empties the list; no id lists it.
void APISET_DIALOG(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
