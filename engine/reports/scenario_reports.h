// The report of each scenario that ends the solution report of a stochastic
// model: its number, probability and objective, the random variables'
// outcomes and the decision variables' values in it, its chance-constrained
// sets and its rows. Every variable and row listed (and those the report
// leaves out of its lines only) also goes to the host as "name[k]".
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Statuses: 0 done; 1, 2, 3 a scenario load's (scenario_status); 4 stopped
// by the user or the time limit.
inline constexpr std::int32_t SCENARIO_REPORT_STOPPED = 4;

// SCENARIO_SOLUTIONS: every scenario's report under a progress box; the
// first failing report's status, or a library status of the scenario count.
// all: list every variable and row (else only nonzero variables and rows
// whose slack is 0); pattern: the solution report's name filter.
void SCENARIO_SOLUTIONS(std::int32_t* ws, TVKTYPE& env, bool all, std::string_view pattern, std::int32_t& status);

// SCENARIO_REPORT: scenario k (1-based) loaded and reported; it stays the
// current solution.
void SCENARIO_REPORT(std::int32_t* ws, TVKTYPE& env, std::int32_t k, bool all, std::string_view pattern,
                     std::int32_t& status);

}  // namespace tv
