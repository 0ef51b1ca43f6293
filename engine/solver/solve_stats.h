// The figures of a solve: the status record that the host's status window
// follows, and the post-solve figures (status, objective, bound,
// infeasibility) gathered from the solver library.
#pragma once

#include <cstdint>

#include "state/tvktype.h"

namespace tv {

// Every figure unknown: reals at minus infinity, the counters at 0, the steps
// and the further figure at -1.
void RESET_SOLVESTATS(TVKTYPE& env);

// Reads the solution status into the environment's status cell (normalised)
// and status element 1; returns the library's error code.
std::int32_t FETCH_SOLUTION_STATUS(TVKTYPE& env);

// Gathers status, objective, bound and infeasibility after a solve and
// sends them to the host as final figures.
void GET_SOLVE_STATS(TVKTYPE& env);

// Clears the host's interrupt flag, status element 1, the concurrent stop
// and STOP_CODE.
void CLEAR_INTERRUPT_STATE(TVKTYPE& env);
// The concurrent-stop flag: written once (0 to 1) by the first core that
// finishes, read by the callbacks of every other core.
void RAISE_CONCURRENT_STOP(TVKTYPE& env);
bool concurrent_stop_raised(TVKTYPE& env);

// Facts of the generated model that the solve paths and figures read.
bool has_integers(const TVKTYPE& env);
bool has_objective(const TVKTYPE& env);
bool has_nonlinear_vars(const TVKTYPE& env);
bool model_is_empty(const TVKTYPE& env);
// The objective row's type code (-2 minimize, 2 maximize; 0 without one).
std::int32_t objective_type(std::int32_t* ws, const TVKTYPE& env);

// An integer or a double information item of the model; the code of the call.
int info_int(std::int64_t model, std::int32_t item, std::int32_t& value);
int info_double(std::int64_t model, std::int32_t item, double& value);

}  // namespace tv
