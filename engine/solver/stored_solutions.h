// Stored alternative solutions: the K-best loop of the solve driver keeps
// each solution it finds, with the figures the reports need, so that any of
// them can be made the current solution again (by the driver after the loop,
// and by the host's solution selector).
#pragma once

#include <cstdint>
#include <string_view>

#include "state/tvktype.h"

namespace tv {

// Stores the current solution as number K (stored_solution_count, already
// raised by the caller). 0 stored; else the block allocator's status (2
// workspace exhausted), with K lowered again.
std::int32_t STOREMULTISOL(std::int32_t* ws, TVKTYPE& env);

// Makes stored solution k current: 0 done; 2 when k lies outside 1..K
// (nothing changed); 1 when a solution block cannot be had (the figures are
// back, the vectors not).
std::int32_t RESTOREMULTISOL(std::int32_t* ws, TVKTYPE& env, std::int32_t k);

// The objective of each stored solution into values[0..K-1].
void GETMULTIMIPOBJVALS(std::int32_t* ws, TVKTYPE& env, double* values);

// The value of the scalar variable named in each stored solution into
// values[0..K-1]: -1 when the name is a scalar's, else 0 (nothing filled).
std::int32_t GETMULTIMIPTRADEOFFS(std::int32_t* ws, TVKTYPE& env, std::string_view name, double* values);

}  // namespace tv
