// The linear model loaded in the solver library written back as a model of
// the modelling language in vector form (VECTOR): sets of columns, rows and
// nonzeros, a data section that lists them, and generic statements that
// rebuild the objective, the constraints, the integer restrictions and the
// bounds from the data.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// -1 when the model was written, 0 otherwise (no library model, a model
// with quadratic or nonlinear parts, or a failure reported by message).
std::int32_t GEN_VECTOR_MODEL(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
