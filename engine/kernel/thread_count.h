#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Number of OpenMP threads for the engine's parallel regions, from NTHRDS:
// 0 the processor count (not clamped); -1 the value of OMP_NUM_THREADS (1 when
// it cannot be read); any other value as it is; the last two clamped to 1..32.
std::int32_t THREAD_COUNT(const TVKTYPE& env);

}  // namespace tv
