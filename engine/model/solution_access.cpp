/*
 * Turns a numeric form code into one figure of a variable or row, and reports through a status why
 * a figure is not available. The list functions call the single-value functions for each entry and
 * stop at the first failure; rows are first collected by GATHER_ROWS, whose own status is
 * translated. A failing status leaves the output value unwritten, so callers must test the status
 * before they use it.
 */
#include "model/solution_access.h"

#include "kernel/internal_stop.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "model/model_maps.h"
#include "model/solution_values.h"

namespace tv {

namespace {

bool ranges_on(const TVKTYPE& env) { return icell(env, prm::DUALCO) == 2 && env.generator.integer_var_count <= 0; }

// GATHER_SUBSTITUTED falls to the default and counts as success, since slacks and dual prices can
// still be read; row_object_values passes that fact on for the ranges.
std::int32_t from_gather(std::int32_t status) {
  switch (status) {
    case GATHER_BAD_OBJECT: return SOLUTION_BAD_OBJECT;
    case GATHER_NO_MEMORY: return SOLUTION_NO_MEMORY;
    case GATHER_TOO_MANY_INDICES: return SOLUTION_TOO_MANY_INDICES;
    default: return SOLUTION_OK;
  }
}

}  // namespace

std::int32_t variable_form_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, std::int32_t which, double& x) {
  double value = 0.0, cost = 0.0;
  // Flags -1 has bit 0 set, so both figures come back snapped to zero.
  if (v > 0) GET_VAR_SOLUTION(ws, env, v, value, cost, -1);
  switch (which) {
    case 0: x = value; return SOLUTION_OK;
    case 1:
      if (icell(env, prm::DUALCO) < 1) return SOLUTION_DUALS_OFF;
      x = cost;
      return SOLUTION_OK;
    default: {
      // Tested before ranges_on, so a variable without a solver column reads 1e30 even while
      // ranges are off.
      if (v <= 0 || SOLVER_COLUMN(ws, env, v) < 0) {
        x = RANGE_UNLIMITED;
        return SOLUTION_OK;
      }
      if (!ranges_on(env)) return SOLUTION_RANGES_OFF;
      double current = 0.0, increase = RANGE_UNLIMITED, decrease = RANGE_UNLIMITED;
      // The result can be ignored: when no ranges exist, GETVARRANGE sets both limits to 1e30.
      GETVARRANGE(ws, env, v, -1, current, increase, decrease);
      x = which == 2 ? increase : decrease;
      return SOLUTION_OK;
    }
  }
}

// There is no test of k, which must lie in 0..g.count() - 1. Only the ranges are snapped here;
// slack and dual price go out as the gathering holds them.
std::int32_t row_form_value(std::int32_t*, const TVKTYPE& env, const RowGather& g, std::int32_t k, std::int32_t which,
                            bool substituted, double& x) {
  const auto i = static_cast<std::size_t>(k);
  switch (which) {
    case 0: x = g.slack[i]; return SOLUTION_OK;
    case 1:
      if (icell(env, prm::DUALCO) < 1) return SOLUTION_DUALS_OFF;
      x = g.dual[i];
      return SOLUTION_OK;
    default:
      if (substituted) return SOLUTION_SUBSTITUTED;
      if (!ranges_on(env)) return SOLUTION_RANGES_OFF;
      x = which == 2 ? g.range_up[i] : g.range_down[i];
      SNAP_TO_ZERO(env, x);
      return SOLUTION_OK;
  }
}

// On a failure, out keeps the values read before the failing variable.
std::int32_t variable_form_values(std::int32_t* ws, const TVKTYPE& env, std::span<const std::int32_t> variables,
                                  std::int32_t which, std::vector<double>& out) {
  out.clear();
  out.reserve(variables.size());
  for (const std::int32_t v : variables) {
    double x = 0.0;
    if (const std::int32_t st = variable_form_value(ws, env, v, which, x); st != SOLUTION_OK) return st;
    out.push_back(x);
  }
  return SOLUTION_OK;
}

// The output is cleared before the gathering, so a failed gathering leaves it empty.
std::int32_t row_object_values(std::int32_t* ws, const TVKTYPE& env, std::int32_t object, std::int32_t which,
                               std::vector<double>& out) {
  out.clear();
  RowGather g;
  const std::int32_t gs = GATHER_ROWS(ws, env, object, g);
  if (const std::int32_t st = from_gather(gs); st != SOLUTION_OK) return st;
  out.reserve(static_cast<std::size_t>(g.count()));
  for (std::int32_t k = 0; k < g.count(); ++k) {
    double x = 0.0;
    if (const std::int32_t st = row_form_value(ws, env, g, k, which, gs == GATHER_SUBSTITUTED, x); st != SOLUTION_OK)
      return st;
    out.push_back(x);
  }
  return SOLUTION_OK;
}

double special_figure(const TVKTYPE& env, std::int32_t code) {
  const SolverState& s = env.solver;
  switch (code) {
    case -1: return STATUS_CODE(env);
    case -2: return s.status_record[status_item::ITERATIONS];
    case -3: return CLOCKGETRUNTIME(env);
    case -4:
      // A bound above minus infinity goes out first; without one, the objective stands in when the
      // solution status is 1. Failing both, the unset bound itself is returned.
      if (s.bound > -env.constants.infinity) return s.bound;
      if (s.solution_status == 1 && s.objective > -env.constants.infinity) return s.objective;
      return s.bound;
    default: internal_stop("BAD SPECIAL OUTPUT CODE");
  }
}

}  // namespace tv
