// The callbacks that the engine registers with the solver library while a
// model is solved (the generator's PROGRESS_CB follows the loading): they keep the host responsive, carry the
// user's interrupt and the concurrent-solve stop into the library, and feed
// the host's status window. The user data is always the environment record.
//
// The library lets no exception through its calls, so a callback throws
// nothing: what the engine throws inside one (an internal stop) is kept,
// the callback asks the library to stop, and the caller passes it on once
// the library call has returned (rethrow_callback_failure).
#pragma once

#include <cstdint>

#include "pelka_constants.h"
#include "state/tvktype.h"

namespace tv {

// Solving: status, iterations and bounds to the status window; nonzero
// (minus the interrupt request, or -1 on a concurrent stop) stops the solve.
int SOLVE_PROGRESS_CB(pxModel model, int location, void* env);
// Solution queries and the dual recovery: pumps the host, returns STOP_CODE.
int INTERRUPT_CB(pxModel model, int location, void* env);
// The other cores of a concurrent solve: -1 once the first has finished.
int CONCURRENT_STOP_CB(pxModel model, int location, void* env);
// New integer and global solutions: nothing to do.
int NEW_SOLUTION_CB(pxModel model, void* env, double objective, const double* primal);

// @USER for the library during a solve: the user function's value of the
// count arguments into result; 0, or nonzero after a failure, which is kept
// and passed on once the library call has returned.
int USERCALC_RELAY(TVKTYPE& env, std::int32_t count, const double* values, double& result);

// Registers a progress callback (null removes it) on a model; the library's code.
int set_progress_callback(std::int64_t model, pxCallback callback, TVKTYPE& env);

// Passes on what a callback of the environment threw, once the library call
// has returned.
void rethrow_callback_failure(const TVKTYPE& env);

// CREATEPELKA: a new solver-library environment (the old one deleted).
// 1 on success, 0 when the library refuses one.
std::int32_t CREATEPELKA(TVKTYPE& env);

}  // namespace tv
