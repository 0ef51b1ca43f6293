// New incumbents of integer and global solves in the callable build.
#pragma once

#include "pelka_constants.h"
#include "state/tvktype.h"

namespace tv::callable {

// Keeps the incumbent's objective and copies its values into the values of
// the model's variables, so that a host asking in the middle of the solve
// sees them.
void SAVE_INCUMBENT(TVKTYPE& env, pxModel model, double objective, const double* primal);

// The solver library's callback of a new incumbent (user data: the record):
// SAVE_INCUMBENT, then minus the host's interrupt request, or -1 when the
// engine's own stop is asked.
int NEWSOLUTION_CB(pxModel model, void* env, double objective, const double* primal);

}  // namespace tv::callable
