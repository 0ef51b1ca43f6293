// The stop code as the executor meets it: the stop that the numeric kernels'
// long loops ask, and the run status that a stop ends an interpreter with.
#pragma once

#include <cstdint>

#include "executor/kernels.h"
#include "kernel/stop_check.h"
#include "state/tvktype.h"

namespace tv {

// The stop that the long loops of the numeric kernels ask: CHECK_STOP of env.
KernelStop kernel_stop(TVKTYPE& env);

// The run status of an interpreter that a stop code ends (73, 90 or 109).
std::int32_t STOP_RUN_STATUS(std::int32_t code);

}  // namespace tv
