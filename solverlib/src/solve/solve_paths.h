// The solves that several entry points share: the LP solve (linear and
// convex quadratic programs) and the integer solve (the MIP solve itself,
// the next best solution, the block-structured entry and a linear solve of
// a model whose nonlinear rows linearise).
#pragma once

#include <string>

#include "solve/outcome.h"
#include "store/store.h"

namespace pelka {

// True when the model has integer variables, ordered or cardinality sets,
// or semicontinuous variables.
bool has_integer_parts(const Model& m);

// Builds the model's integer program and solves it; the solution goes to
// the model's MIP state (and its solution). A model that cannot be built
// (PXERR_NOT_SUPPORTED and the like) is left as it was.
int run_mip(Model& m, int* status);

// Runs one LP solve of the model (with its quadratic objective when
// `quadratic` is set); returns the library status of the call.
int solve_lp(Model& m, int method, int* status, bool quadratic = false);

}  // namespace pelka
