// The current solution as every report, export and @ function reads it:
// values of tiny magnitude read as exactly zero, a satisfied row shows a
// non-negative slack or surplus, and dual prices exist only while dual
// computations are enabled. The values of the variables are the variable
// tables' current values (VT_VALUE); the solve keeps the reduced costs,
// row activities and dual prices in the solver region's blocks.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// x becomes 0 when CUTOFF is at least |x|; a NaN is left as it is.
void SNAP_TO_ZERO(const TVKTYPE& env, double& x);

// Bit 0 of flags: snap both values to zero.
void GET_VAR_SOLUTION(std::int32_t* ws, const TVKTYPE& env, std::int32_t variable, double& value, double& reduced_cost,
                      std::int32_t flags);
// The slack or surplus and the dual price of generated row `row` (1-based).
void GET_ROW_SOLUTION(std::int32_t* ws, const TVKTYPE& env, std::int32_t row, double& slack, double& dual,
                      std::int32_t flags);

// The ranges of the current solution (DUALCO 2): the current objective
// coefficient of engine variable v (GETVARRANGE) or right-hand side of
// generated row r (GETROWRANGE), and how far it may rise and fall before
// the optimal basis changes (1e30 or more: no limit). Result 0; 1 for a
// nonlinear variable or row (current 0); 2 when the variable or row is not
// part of the generated model or no ranges were fetched (increase and
// decrease 1e30, current untouched). Bit 0 of flags snaps to zero.
std::int32_t GETVARRANGE(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, std::int32_t flags, double& current,
                         double& increase, double& decrease);
std::int32_t GETROWRANGE(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, std::int32_t flags, double& current,
                         double& increase, double& decrease);
inline constexpr double RANGE_UNLIMITED = 1e30;
// The increase and decrease of GETROWRANGE alone, unsnapped: the library's
// constraint of row r, or -1 (both 1e30) when it has none or no ranges
// were fetched.
std::int32_t ROW_RANGE_BOUNDS(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, double& increase, double& decrease);

// True (bit 0) once a solve has ended without error (SOLUTION_LOADED).
bool solution_loaded(const TVKTYPE& env);

// The model-visible status of the last solve (@STATUS, output item -1).
std::int32_t STATUS_CODE(const TVKTYPE& env);

// a..z upper-cased; every other byte unchanged (no locale).
inline char UPPER_CHAR(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace tv
