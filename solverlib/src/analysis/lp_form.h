// The linear program of a model whose rows are all linear.
#pragma once

#include "../../backends/lp_backend.h"
#include "store/store.h"

namespace pelka {

// The row bounds of a linear row f(x) = a x + c of the given type: the
// right-hand side is -c; an MPS range widens the row as MPS does.
void row_bounds(char type, double constant, double range, double& lower, double& upper);

// The LP of the model as a minimisation (a maximised objective is negated).
backend::LpProblem build_lp(const Model& model);

// The solvers' reach: a coefficient of this size or more stops CLP (an
// assertion) or leaves it without an answer.
inline constexpr double LARGEST_COEFFICIENT = 1e25;
inline constexpr std::int32_t NO_ROW = -2;

// The first row (-1 the objective, when `objective` is set) holding a
// coefficient beyond the solvers' reach, or NO_ROW.
std::int32_t out_of_range_row(const backend::LpProblem& lp, bool objective);

// The right-hand side of a linear row.
inline double row_rhs(const RowForm& form) { return form.constant == 0.0 ? 0.0 : -form.constant; }

}  // namespace pelka
