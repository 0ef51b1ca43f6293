// Whether a linear program holds anything a presolve could reduce. CLP's
// presolve copies and scans the whole program, and on a program where it
// finds nothing it only costs time; the library runs it only where this
// scan finds a candidate of one of its reductions.
#pragma once

#include "../../backends/lp_backend.h"

namespace pelka {

// The first candidate of a reduction found in the program, in words ("a
// column singleton", "duplicate rows", ...), or nullptr when there is none.
// Conservative: a candidate need not give a reduction, but a program
// without one gives the presolve nothing to remove, fix or tighten.
const char* first_reduction(const backend::LpProblem& lp);

}  // namespace pelka
