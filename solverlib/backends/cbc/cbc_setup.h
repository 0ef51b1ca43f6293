// How the integer backend sets CBC up: the cut generators of a cut mask,
// the heuristics of a level and the search settings. Shared with the
// benchmark, which runs CBC directly with the very same settings.
#pragma once

#include <CbcModel.hpp>

#include "../mip_backend.h"

namespace pelka::backend {

// Adds the cut generators, heuristics and limits of `settings` to `model`
// (whose solver holds the problem and its integer columns).
void configure_cbc(CbcModel& model, const MipSettings& settings);

}  // namespace pelka::backend
