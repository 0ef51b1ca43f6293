// The instruction code of rows that a model keeps no code of: a linear row
// is written out from its analysis, when the code is asked for (the
// instruction query, the MPI writer).
#pragma once

#include <cstdint>
#include <vector>

#include "store/store.h"

namespace pelka {

// Appends sum coef_k x_k + constant: PUSHNUM, PUSHVAR, MULTIPLY per term,
// PLUS between terms, and the constant (when it is not 0, or the row has no
// term) with a PLUS last.
void emit_linear(std::vector<std::int32_t>& code, std::vector<double>& numbers, const LinearTerm* terms,
                 std::int64_t count, double constant);

// The program of the model with the code of every row: the model's own
// when every row keeps its code, else `whole`, filled with it (the
// constants of the code kept come first, so that code stays as it is).
const Program& program_with_code(const Model& m, Program& whole);

// The code words and constants of that program.
void program_code_size(const Model& m, std::int64_t& words, std::int64_t& numbers);

// The value at x of a row (its constant included): its code run, or its
// linear form summed when it keeps no code. Returns 0 or the evaluation's
// error (PXERR_NUMERIC_ERROR for a value out of range).
int row_value(const Model& m, const RowCode& code, const RowForm& form, const double* x, std::vector<double>& stack,
              double& value);

}  // namespace pelka
