// The formulation report: the generated model, as the solver library holds
// it, written back as model text ("MODEL:", one statement per row, the
// declarations of variable types, bounds, special sets and priorities,
// "END") that compiles again to the same model. The generate commands (GEN,
// @GEN) print it whole; SHOWNL prints the nonlinear rows alone.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

void FORMULATION_REPORT(std::int32_t* ws, TVKTYPE& env, bool nonlinear_only);

}  // namespace tv
