// The read-back of the model loaded in the solver library: its columns with
// their objective, linear and nonlinear entries, bounds, right-hand sides
// and row types, in workspace blocks (GeneratorState::solver_model_id) for
// the reports that show the generated model. RLSGENERATED releases them
// (RLS_SOLVER_MODEL).
//
// The generator does not read the model back: the read-back costs as much
// memory as the library's own copy of the matrix and is needed only by the
// reports that show the generated model column by column. Whoever reads the
// blocks (or the empty-column count) calls SOLVER_MODEL_READ_BACK first.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Reads the loaded model back. status 0; 1 a block cannot be had; 2 a
// library call failed (its status in PX_ERROR_CODE, its name in
// PX_ROUTINE_NAME). The blocks allocated before a failure stay registered.
void READ_SOLVER_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// The read-back of the model the generator loaded, made now when it is due
// (once per loaded model), with the count of the explicit variables whose
// column is empty (GeneratorState::empty_columns). status as
// READ_SOLVER_MODEL; 0 at once when nothing is due.
void SOLVER_MODEL_READ_BACK(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

}  // namespace tv
