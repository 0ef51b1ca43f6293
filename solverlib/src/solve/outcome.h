// What every solve shares around its end: the lines of the model's log, the
// relay of progress and incumbents to the caller's callbacks, and the
// taking over of the solution.
#pragma once

#include <cstdint>
#include <string>

#include "store/store.h"

namespace pelka {

// Hands a line to the model's log function, when one is registered.
void log_line(const Model& m, const std::string& text);

// Relays a solver's figures to the model's progress callback; nonzero asks
// the solver to stop.
int report_progress(Model& m);
// Hands a new incumbent (objective in the model's sense, its values) to a
// solution callback; nonzero asks the search to stop.
int report_incumbent(Model& m, pxSolutionCallback cb, void* data, double objective, const double* x);

// Takes over the solution of a finished solve: the log line, the live
// figures, the status and the callback's last call.
void finish_solve(Model& m, Solution&& s, const char* what, std::int64_t iterations, int* status);

// The model's solution after a solve that could not start.
int fail_solve(Model& m, int* status, int rc, std::int32_t solution_status);

// A solve whose solver module could not be loaded: the reason in the log,
// PXERR_SOLVER_NOT_LOADED.
int solver_not_loaded(Model& m, int* status);

// A step of a query or a solve (its solution left as it is) whose solver
// module could not be loaded: the reason in the log,
// PXERR_SOLVER_NOT_LOADED.
int module_not_loaded(const Model& m);

}  // namespace pelka
