#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Stores the model-syntax flag (0 the modelling language, 1 the solver
// library's plain row syntax). The first switch to 1 in a run also sets the
// TERSEO working cell to 0 and the DUALCO working cell to 2.
void SET_MODEL_SYNTAX(TVKTYPE& env, std::int32_t value);

}  // namespace tv
