// The sections that the solution report of a stochastic model adds: the
// staging report (the stage of every random variable, decision variable
// and row), the chance-constrained sets report (how each set fares over the
// scenarios) and the random-variable distribution report (each random
// variable's sample mean and standard deviation over the scenarios, and its
// distribution).
#pragma once

#include <cstdint>
#include <string>

#include "state/tvktype.h"

namespace tv {

// Prints only for a model with stages.
void STAGING_REPORT(std::int32_t* ws, TVKTYPE& env);
// Prints its table when the model has chance-constrained sets; ends with a
// blank line in every case.
void CCP_SETS_REPORT(std::int32_t* ws, TVKTYPE& env);
// Needs the scenario store to be filled.
void RV_DISTRIBUTION_REPORT(std::int32_t* ws, TVKTYPE& env);
// The distribution report's text of random variable j (1-based among the
// random variables): mean, standard deviation, the distribution.
std::string RV_DISTRIBUTION_TEXT(std::int32_t* ws, TVKTYPE& env, std::int32_t j);

// The 8-character name of a parametric distribution kind (2..27), as the
// report shows it; empty for another kind.
std::string distribution_display_name(std::int32_t kind);

}  // namespace tv
