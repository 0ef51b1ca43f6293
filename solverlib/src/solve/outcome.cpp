/*
 * Relays a solve's log lines and callback calls to the caller, and at its end gives the model's
 * solution, its live figures and the caller's status variable the same status.
 */
#include "solve/outcome.h"

#include <cstdio>
#include <utility>

#include "../../backends/backend_modules.h"

namespace pelka {

void log_line(const Model& m, const std::string& text) {
  if (m.callbacks.log != nullptr) m.callbacks.log(handle_of(m), (text + "\n").c_str(), m.callbacks.log_data);
}

int report_progress(Model& m) {
  if (m.callbacks.progress == nullptr) return 0;
  return m.callbacks.progress(handle_of(m), PX_CALLBACKLOC_SOLVING, m.callbacks.progress_data);
}

int report_incumbent(Model& m, pxSolutionCallback cb, void* data, double objective, const double* x) {
  // With no callback or no values, 0 lets the search go on.
  if (cb == nullptr || x == nullptr) return 0;
  return cb(handle_of(m), data, objective, x);
}

void finish_solve(Model& m, Solution&& s, const char* what, std::int64_t iterations, int* status) {
  char line[160];
  std::snprintf(line, sizeof line, "%s: status %d after %lld iterations, objective %.12g", what, s.status,
                static_cast<long long>(iterations), s.objective);
  log_line(m, line);
  m.live.status = s.status;
  m.live.objective = s.objective;
  m.live.iterations = iterations;
  if (status) *status = s.status;
  // The move comes after every read of s, since it may empty it.
  m.solution = std::move(s);
  // Called last, when the model already holds the new solution; the result is ignored, as nothing
  // is left to stop.
  if (m.callbacks.progress != nullptr)
    m.callbacks.progress(handle_of(m), PX_CALLBACKLOC_DONE, m.callbacks.progress_data);
}

int fail_solve(Model& m, int* status, int rc, std::int32_t solution_status) {
  // Discards any earlier solution; the live objective and iterations stay as they were.
  m.solution = Solution{};
  m.solution.status = m.live.status = solution_status;
  if (status) *status = solution_status;
  return rc;
}

int solver_not_loaded(Model& m, int* status) {
  module_not_loaded(m);
  return fail_solve(m, status, PXERR_SOLVER_NOT_LOADED, PX_STATUS_UNKNOWN2);
}

int module_not_loaded(const Model& m) {
  log_line(m, backend::module_failure());
  return PXERR_SOLVER_NOT_LOADED;
}

}  // namespace pelka
