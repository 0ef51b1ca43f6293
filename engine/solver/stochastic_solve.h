// The stochastic solve path of SOLVEIT: the library's stochastic solver on
// the model and its hand-over data (the generator loaded both), the sizes
// of its deterministic equivalent, the status and the expected-value
// figures, the re-solve when the wait-and-see model is unbounded, and the
// scenario solutions kept by the engine.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// True when the solve reached its end (the caller marks the solution
// complete and finishes); false when it ended early after its message.
bool SOLVE_STOCHASTIC(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
