// The model debugger (DEBUG, @DEBUG): for an infeasible model the rows and
// variable bounds that together make it infeasible, for an unbounded one
// the variables that make it unbounded, each set split into its sufficient
// members (dropping any one of them repairs the model) and the necessary
// ones.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// from_model: called by a calculation section's @DEBUG, which passes the
// submodels to generate (count 0: the whole model); the command passes
// false and no submodels.
void DODEBUG(std::int32_t* ws, TVKTYPE& env, bool from_model, const std::int32_t* submodels, std::int32_t count);

}  // namespace tv
