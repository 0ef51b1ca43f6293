// The reader of the solver library's plain row syntax: an objective, rows of
// linear terms with a relation and a constant, END, then declarations of
// binary, general-integer and free variables and of simple bounds.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Reads one statement and appends its code. state: 1 before the first
// statement, carried from call to call. position: the compile-buffer position
// of the last token. status: 0 a statement was compiled; -1 the text ended; a
// compiler error code otherwise.
void PARSE_PLAIN_MODEL(std::int32_t* ws, TVKTYPE& env, std::int32_t& state, std::int32_t& position, std::int32_t& status);

}  // namespace tv
