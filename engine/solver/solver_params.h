// The engine's options and the model's side data handed to the solver
// library before a solve: the parameter push, the limits, the start point,
// the block structure and the branching priorities.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Sets every solver parameter from the parameter cells on the environment
// and the model; the first failure is reported (message 191).
void PUSH_SOLVER_PARAMS(std::int32_t* ws, TVKTYPE& env);
// The iteration and time limits; bit 0 of mode switches them off.
void PUSH_SOLVER_LIMITS(TVKTYPE& env, std::int32_t mode);
// The variables' current values as a start point (IPSTRT). A rejected
// start point is reported and never stops the solve: status 1 only when
// the workspace cannot hold the work blocks.
void LOAD_START_POINT(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);
// The rows' decomposition blocks. status 0; 1 workspace; 2 a library call
// failed (PX_ERROR_CODE, PX_ROUTINE_NAME).
void LOAD_BLOCK_STRUCTURE(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// The multistart count that the push passes (PX_PARAM_MULTISTART).
std::int32_t multistart_cell(const TVKTYPE& env);
// The cut masks of the push (PX_PARAM_MIP_ROOT_CUTS, PX_PARAM_MIP_TREE_CUTS).
std::int32_t cut_mask(const TVKTYPE& env, bool with_basis_cuts);

}  // namespace tv
