// The solver library's progress callback while the generated model is
// loaded: it feeds the host's status window with the library's loading
// figures and carries the user's interrupt request back to the library.
#pragma once

#include "pelka_constants.h"

namespace tv {

// Registered by the generator driver with the environment record as user
// data. Runs on the thread that loads the model; a nonzero result asks the
// library to stop.
int PROGRESS_CB(pxModel model, int location, void* env);

}  // namespace tv
