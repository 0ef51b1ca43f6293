// The quadratic objective of a model: its matrix for the LP backend, its
// value at a point, and the test of its convexity.
#pragma once

#include <vector>

#include "../../backends/lp_backend.h"
#include "store/store.h"

namespace pelka {

// Puts the objective's quadratic part into the LP (as a minimisation: the
// matrix of a maximised objective is negated).
void add_quadratic_objective(const Model& m, backend::LpProblem& lp);

// The value of the objective's quadratic part at x, in the model's sense.
double quadratic_objective(const Model& m, const std::vector<double>& x);

enum class Convexity { convex, not_convex, too_large };

// Whether the objective to be minimised (a maximised one negated) is
// convex: its matrix, block by block of variables that meet in a term, is
// positive semidefinite within a tolerance relative to the block's size
// (1e-6 of its Frobenius norm): the block shifted by that much has a
// Cholesky factor.
Convexity objective_convexity(const Model& m);

}  // namespace pelka
