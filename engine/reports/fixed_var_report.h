// The fixed-variable report: the variables that the structural analysis
// solved out of the generated model, each with its key row (the row that
// fixed it) and its value.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// FIXED_VAR_REPORT: nothing when no variable is fixed; otherwise a title, a
// column header and a line per fixed variable in solve order, on the output
// unit. A value in exponent form keeps its exponent: the lines may run four
// columns past the line width.
void FIXED_VAR_REPORT(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
