// The rows of the @POSD statements: after the scalarizer has generated the
// model's rows, each statement appends one semidefinite-block row (EP_POSD)
// to the scalar model, and a square matrix one symmetry row per pair of
// off-diagonal elements.
#pragma once

#include <cstdint>

#include "generator/model_view.h"
#include "state/tvktype.h"

namespace tv {

// The shape of the matrix attribute a: 0 not usable, 1 square (dense),
// 2 lower triangular, 3 upper triangular.
std::int32_t POSD_SHAPE(const ModelView& view, std::int32_t attribute);

// Appends the rows of every @POSD statement. status 0; 1 the heap is short
// (message 175); 2 an argument that is no usable matrix of variables
// (message 362). The rows already appended stay on a failure.
void GENERATE_POSD_ROWS(std::int32_t* ws, TVKTYPE& env, const ModelView& view, std::int32_t& status);

}  // namespace tv
