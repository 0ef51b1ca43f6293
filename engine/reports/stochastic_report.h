// The solution report of a solved stochastic model: the statistics of the
// model and of its deterministic equivalent, the chance-constrained sets,
// the stage 0 solution, the fixed variables and parameters, the stage 0
// rows, the staging and random-variable distribution reports and the report
// of every scenario.
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// OUTSOL's builder for a stochastic model, with OUTSOL's arguments;
// chart_skip bit 0 leaves the ordinary variables out of the stage 0
// listing.
void STOCHASTIC_SOLUTION_REPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t show_all, std::string_view caption,
                                std::string_view pattern, std::int32_t warnings, std::int32_t chart_skip);

}  // namespace tv
