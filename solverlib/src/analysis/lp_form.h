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

// The right-hand side of a linear row.
inline double row_rhs(const RowForm& form) { return form.constant == 0.0 ? 0.0 : -form.constant; }

}  // namespace pelka
