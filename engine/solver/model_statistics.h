// Model statistics: the STATS report of the generated model (sizes, integer
// and nonlinear counts, nonzeros and density, the extreme coefficients, the
// mix of senses, an estimate of the rows that can serve as generalized upper
// bounds and the columns with at most one entry), the scaling warning, and
// the figures of a generated model for the status window.
#pragma once

#include <cstdint>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// The generated model as the statistics read it back from the solver
// library, without the dummy row and column: per column its entries (value
// and signed row number, row 1 the objective, negative for a nonlinear
// entry); per row (1 the objective) the nonlinear flag, the right-hand side
// (row 1: the objective's constant) and the sense (above 0 less-or-equal, 0
// equality, below 0 greater-or-equal; the objective's above 0 when it is
// minimized).
struct StatsMatrix {
  std::vector<double> value;
  std::vector<std::int32_t> row;
  std::vector<std::int32_t> start;  // columns + 1 entries, 0-based
  std::vector<std::int32_t> nonlinear;
  std::vector<double> rhs;
  std::vector<std::int32_t> sense;
  std::int32_t columns() const { return static_cast<std::int32_t>(start.size()) - 1; }
  std::int32_t rows() const { return static_cast<std::int32_t>(rhs.size()); }
};

// Reads the loaded model back; the library's code (0 success).
int STATS_INTO_BLOCKS(TVKTYPE& env, StatsMatrix& m);

// STATS: message 104 for a model without rows and variables, else the report.
void STATS_CMD(std::int32_t* ws, TVKTYPE& env);
// Computes the figures and, with print, writes the report.
void STATS_REPORT(std::int32_t* ws, TVKTYPE& env, bool print, const StatsMatrix& m);

// The largest and smallest nonzero magnitude of the linear part (right-hand
// sides of the model's own rows included), with the engine row and variable
// where each occurs (variable 0 for a right-hand side, -1 when none). With
// warn set, message 205 when the model is poorly scaled (SCALEW).
struct Extremes {
  double largest = 0.0;
  std::int32_t largest_row = -1, largest_var = -1;
  double smallest = 0.0;
  std::int32_t smallest_row = -1, smallest_var = -1;
};
void MATRIX_EXTREMES(std::int32_t* ws, TVKTYPE& env, const StatsMatrix& m, bool warn, Extremes& e);

// Posts the eight figures of the loaded model to the status window; status 1
// when a query failed (routine in PX_ROUTINE_NAME).
void POST_MODEL_STATS(TVKTYPE& env, std::int32_t& status);

}  // namespace tv
