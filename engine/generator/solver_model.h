// The read-back of the model loaded in the solver library: its columns with
// their objective, linear and nonlinear entries, bounds, right-hand sides
// and row types, in workspace blocks (GeneratorState::solver_model_id) for
// the reports that show the generated model. RLSGENERATED releases them
// (RLS_SOLVER_MODEL).
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Reads the loaded model back. status 0; 1 a block cannot be had; 2 a
// library call failed (its status in PX_ERROR_CODE, its name in
// PX_ROUTINE_NAME). The blocks allocated before a failure stay registered.
void READ_SOLVER_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

}  // namespace tv
