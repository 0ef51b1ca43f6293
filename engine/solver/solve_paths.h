// The solve paths: SOLVEIT solves the model that the generator loaded into
// the solver library by the method its content and the parameters call for,
// and reads status, objective, bound, values, slacks, reduced costs and
// duals back into the engine's solution cells and blocks.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

void SOLVEIT(std::int32_t* ws, TVKTYPE& env);

// One solve of `model` by MODEL_CLASS; the library's code (0 success).
// lp_method is passed to PXoptimize (0 the library's choice, 1 primal,
// 2 dual, 3 barrier; -1 for an integer model).
std::int32_t SOLVE_BY_CLASS(TVKTYPE& env, std::int64_t model, std::int32_t lp_method, std::int32_t& status);

// -1 when every variable held fixed respects its integrality and bounds;
// 0 after message 349 or 350.
std::int32_t PRESOLVE_CHECK(std::int32_t* ws, TVKTYPE& env);

// The model class the library solved (models with quadratic rows only):
// 0 or the library's code.
std::int32_t GET_SOLVE_INFO(TVKTYPE& env);

// The engine row behind a 0-based row of the solver library (-1 the
// objective); 0 when there is none (MAPSOLVERROW).
std::int32_t MAPSOLVERROW(std::int32_t* ws, const TVKTYPE& env, std::int32_t solver_row);

// The name of the method that returned first in a concurrent solve.
const char* concurrent_method_name(std::int32_t method, bool primal_two);

}  // namespace tv
