// The generator's services around compilation: whether the model text must
// be compiled again, the reset of the compiled-model data before a new
// compilation, the fresh solver-library model of each compilation, and the
// trace listing of the sets.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// TRUE (-1) when the model text must be compiled again: the MREGEN rule
// (2 always; 1 also when the model reads outside data), no compile copy of
// the text, changed generation parameters, LOWMEM, or a changed text.
std::int32_t NEEDTOCOMPILE(std::int32_t* ws, TVKTYPE& env);

// The compiled-model data of an empty model: no sets, attributes, members,
// variables or rows; the first entries of the set lists start at 1. status:
// 0, or the memory manager's status.
void RESET_MODEL_DATA(std::int32_t* ws, TVKTYPE& env, std::int32_t& status);

// A fresh solver-library model: 0; 1 it could not be created; 3 the old one
// could not be deleted (library status in PX_ERROR_CODE); 2 or 3 from the
// solver log (its result + 1).
std::int32_t RECREATE_PX_MODEL(TVKTYPE& env);

// Trace listing of every set, its hash figures, members and attributes.
void DUMP_SETS(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
