// The model object tables as a whole: throwing a compiled or generated model
// away, and forgetting every table when the workspace is laid out anew.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Lays out an empty block table over the whole workspace and resets the
// model state: each set's data block is released while the old table is
// valid, then every model-table id is forgotten.
void INTMEM(std::int32_t* ws, TVKTYPE& env);

// Zeroes every model-table block id, count and capacity without releasing
// anything (INTMEM: every old id is void).
void reset_model_state(TVKTYPE& env);
// Releases each set's data block while the block table is still valid.
void release_set_data(TVKTYPE& env);

// Frees the heap arrays of the scalar model and of the convex-row lists.
void release_scalar_model(TVKTYPE& env);
void release_convex_rows(TVKTYPE& env);
// Releases the blocks of the read-back of the loaded solver model.
void RLS_SOLVER_MODEL(TVKTYPE& env);

// Releases the range blocks of the last solution.
void RLS_RANGES(TVKTYPE& env);

// Releases the generated model and keeps the compiled one; the generation
// copy of the model text goes with it, so the model is generated again.
void RLSGENERATED(std::int32_t* ws, TVKTYPE& env);
// Releases everything compiled and generated and leaves an empty compiled-code block.
void RLSCOMPANDGEN(std::int32_t* ws, TVKTYPE& env);

inline constexpr std::int32_t INITIAL_CODE_CAPACITY = 1000;

}  // namespace tv
