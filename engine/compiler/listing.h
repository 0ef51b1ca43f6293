// The compiled-code listing: one line per instruction of a range of
// compiled code, and the whole model's code by submodel.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Lists the instructions at positions first..last of the code block.
void LIST_ILIST(std::int32_t* ws, TVKTYPE& env, std::int32_t code_block, std::int32_t first, std::int32_t last);
// Lists the model's code: the expressions of the main model, then those of
// each submodel, and the procedures.
void LIST_MODEL_CODE(std::int32_t* ws, TVKTYPE& env);

}  // namespace tv
