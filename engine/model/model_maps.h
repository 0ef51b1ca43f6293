// The maps between the engine's variables and generated rows and the
// columns and rows of the model loaded in the solver library, read from the
// generator's variable order and row map. Library indices are 0-based; the
// dummy row, when the model has one, is the library's first row and stands
// for no engine row.
#pragma once

#include <cstdint>
#include <vector>

#include "state/tvktype.h"

namespace tv {

// The library column of engine variable v; -1 when v is no column (a data
// variable, a variable solved out, or no generated model).
std::int32_t SOLVER_COLUMN(std::int32_t* ws, const TVKTYPE& env, std::int32_t v);

// The engine variable of library column j (MAPSOLVERVAR); 0 for a column
// that stands for no variable of the model.
std::int32_t MAPSOLVERVAR(std::int32_t* ws, const TVKTYPE& env, std::int32_t column);

inline constexpr std::int32_t SOLVER_ROW_OBJECTIVE = -1;
inline constexpr std::int32_t SOLVER_ROW_NONE = -2;
// The library constraint behind generated row r; SOLVER_ROW_OBJECTIVE for
// the objective, SOLVER_ROW_NONE for a row the library does not hold.
std::int32_t SOLVER_ROW(std::int32_t* ws, const TVKTYPE& env, std::int32_t r);

// The engine row of each of the library's first n constraints (0 for the
// dummy row and any row that stands for none).
std::vector<std::int32_t> ENGINE_ROWS(std::int32_t* ws, const TVKTYPE& env, std::int32_t n);

}  // namespace tv
