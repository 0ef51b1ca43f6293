// The two setups of the integer search on CBC.
#pragma once

#include <CbcModel.hpp>

#include "../mip_backend.h"

namespace pelka::backend {

// The library's own setup: adds the cut generators, heuristics and limits
// of `settings` to `model` (whose solver holds the problem and its integer
// columns).
void configure_cbc(CbcModel& model, const MipSettings& settings);

// The library's own setup of the whole search (no preprocessing). Throws
// what CBC throws.
MipResult solve_own(const MipProblem& p, const MipSettings& settings, MipObserver* observer);

// The search as CBC's own program runs it at its defaults (its solver
// driver), with the settings that a parameter changed mapped onto the
// driver's options; a search started from a callback inside one takes the
// library's own setup. Throws what CBC throws.
MipResult solve_with_driver(const MipProblem& p, const MipSettings& settings, MipObserver* observer);

}  // namespace pelka::backend
