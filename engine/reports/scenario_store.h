// The scenario solution store: after a stochastic solve the solver library
// holds one solution per scenario. A load fetches scenario k's into the
// current solution (the variable values, reduced costs, row slacks and dual
// prices every report and query reads); the save loads every scenario once
// and keeps a copy of each in the workspace (state/stochastic_state.h), with
// the statistics of the random variables; a selection copies a stored
// scenario back as the current solution without asking the library.
// Scenario numbers are 1-based here, 0-based in the library's calls.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Statuses of the loads and the save.
namespace scenario_status {
inline constexpr std::int32_t OK = 0;
inline constexpr std::int32_t WORKSPACE = 1;  // message 0
inline constexpr std::int32_t LIBRARY = 2;    // message 191 (its code and routine set)
inline constexpr std::int32_t ROW_VALUE = 3;  // message 69 (the row in the first integer insert)
}  // namespace scenario_status

// LOAD_SCENARIO_SOLUTION: scenario k from the library into the current
// solution; parts (scenario_parts) tells what could not be had. Nothing but
// "no solution" and parts 3 while no stochastic solve has scenarios (status
// left as it came). At trace level above 1 the library also writes the
// scenario's solution file "\SPSOL" k ".TXT".
void LOAD_SCENARIO_SOLUTION(std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& parts, std::int32_t& status);

// SAVE_SCENARIO_SOLUTIONS: every scenario loaded and kept, the statistics of
// the random variables computed. A scenario whose outcomes could not be had
// stays out of the statistics, which then read "not available".
void SAVE_SCENARIO_SOLUTIONS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// The stochastic solve's store (the upward service store_scenarios): the
// save, then scenario 1 made the current solution.
void STORE_SCENARIOS(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// SELECT_SCENARIO_SOLUTION: stored scenario k made the current solution
// (and the selected one, which the solution report shows alone until a
// load replaces it); status 1 when k is not stored (nothing changed).
// parts: what its load could not fetch.
void SELECT_SCENARIO_SOLUTION(std::int32_t* ws, TVKTYPE& env, std::int32_t k, std::int32_t& parts, std::int32_t& status);

// The four scenario statistics of one variable's value (kind 1) or one
// row's slack (any other kind) over the scenarios: probability-weighted
// mean and standard deviation, minimum and maximum. Each scenario is loaded
// in turn (the last one stays current). A figure that a scenario without
// its outcome or its values would spoil reads minus the engine's infinity
// (not available). Without a stochastic solution: 0, 0, 1e307, -1e307.
struct ScenarioStatistics {
  double mean;
  double stddev;
  double min;
  double max;
};
void SCENARIO_STATS(std::int32_t* ws, TVKTYPE& env, std::int32_t kind, std::int32_t object, std::int32_t flags,
                    ScenarioStatistics& out, std::int32_t& status);

// The standard deviation from a weighted mean and second moment: never the
// root of the small negative that rounding can leave.
double scenario_stddev(double mean, double second_moment);

}  // namespace tv
