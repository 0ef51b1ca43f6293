// The stop code that every long loop of the engine polls.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

enum StopCode : std::int32_t {
  STOP_NONE = 0,
  STOP_INTERRUPT = 1,
  STOP_TIME_LIMIT = 2,
  STOP_SOLVER = 3,
};

// The stop code: once set it stays (the host is not asked again); else 1 when
// the host reports a user interrupt, 2 when the time limit is reached.
std::int32_t CHECK_STOP(TVKTYPE& env);

// Records the stop that a solver-library status means (2023 interrupt, 2017
// time limit, 2016 solver stop) when no stop is set yet; returns the stop code.
std::int32_t SET_STOP_FROM_STATUS(TVKTYPE& env, std::int32_t status);

}  // namespace tv
