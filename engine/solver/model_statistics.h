// Model statistics: the STATS report of the generated model (sizes, integer
// and nonlinear counts, nonzeros and density, the extreme coefficients, the
// mix of senses, an estimate of the rows that can serve as generalized upper
// bounds and the columns with at most one entry), and the figures of a
// generated model for the status window.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// The figures of the generated model the statistics count, without the
// dummy row and column, read from the solver library row by row (no copy of
// the matrix is made). `removed`: how many of the heaviest rows leave no
// overlap of columns between the others (the rest can serve as generalized
// upper bounds).
struct ModelTally {
  std::int32_t rows = 0;  // the objective and the constraints
  std::int32_t columns = 0;
  std::int32_t objective_sense = 0;  // 1 minimized, -1 maximized, 0 none
  bool objective_nonlinear = false;
  double objective_constant = 0.0;
  std::int64_t nonzeros = 0;  // entries and right-hand sides (the objective's constant apart)
  std::int64_t constraint_nonzeros = 0, unit_entries = 0;
  std::int32_t singles = 0, nonlinear_vars = 0, nonlinear_rows = 0;  // nonlinear constraints
  std::int32_t less = 0, equal = 0, greater = 0;
  double largest = 0.0, smallest = 0.0;
  std::int32_t removed = 0;
};

// Counts the figures of the loaded model; the library's code (0 success).
int STATS_TALLY(TVKTYPE& env, ModelTally& t);

// STATS: message 104 for a model without rows and variables, else the report.
void STATS_CMD(std::int32_t* ws, TVKTYPE& env);
// Writes the report of the figures.
void STATS_REPORT(TVKTYPE& env, const ModelTally& t);

// Posts the eight figures of the loaded model to the status window; status 1
// when a query failed (routine in PX_ROUTINE_NAME).
void POST_MODEL_STATS(TVKTYPE& env, std::int32_t& status);

}  // namespace tv
