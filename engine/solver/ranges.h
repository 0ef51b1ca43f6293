// Range analysis of an optimal linear solution: how far each objective
// coefficient and each right-hand side may move before the optimal basis
// changes. The solve fetches the ranges from the solver library when dual
// computations include them (DUALCO 2); RANGE prints them; @RANGEU and
// @RANGED read single values (model/solution_values.h).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Fetches the ranges of the current solution into the solver region's four
// range blocks. status 0 fetched (or nothing to fetch: a quadratic model
// keeps every range unlimited); 1 a block could not be had; 3 a library
// query failed (its code and name stored for message 191, the blocks
// released).
void GET_RANGES(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// The range report on the output unit (message 237 when no ranges were
// fetched for the current model).
void DORANGE_REPORT(std::int32_t* ws, TVKTYPE& env);

// RANGE after its checks: the warning when the solution may be stale, then
// the report.
void RANGE_REPORT_CHECKED(std::int32_t* ws, TVKTYPE& env);

// One line of the report: a positive index is an engine variable, a
// negative one an engine row; the current value, the allowable increase and
// decrease; nonlinear shows NONLINEAR for the current value.
void RANGE_LINE(std::int32_t* ws, TVKTYPE& env, std::int32_t name_width, std::int32_t index, double current,
                double increase, double decrease, bool nonlinear);

}  // namespace tv
