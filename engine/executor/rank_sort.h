// ATTR = @RANK( ..) and ATTR = @SORT( ..) of calculation sections.
#pragma once

#include <cstdint>

#include "executor/run_frame.h"

namespace tv {

// RANK or SORT with its `count` (object, order code) pairs; the target
// attribute is on top of the stack. A run status.
std::int32_t rank_sort_statement(RunFrame& f, std::int32_t op, std::int32_t count, const std::int32_t* pairs);

}  // namespace tv
