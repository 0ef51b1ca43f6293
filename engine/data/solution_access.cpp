/*
 * Picks one figure of the current solution by a form number, after checking that the run's
 * settings provide it. A caller must test the returned status first, because x is left untouched
 * on failure.
 */
#include "data/solution_access.h"

#include "data/model_facts.h"
#include "kernel/internal_stop.h"
#include "kernel/params.h"
#include "kernel/run_time.h"
#include "kernel/solution_values.h"

namespace tv {

namespace {

// The range of a variable that is no column of the solver's model.
constexpr double NO_RANGE = 1e30;

// Needs DUALCO at exactly 2 and no integer variables; a reduced cost or dual price needs only 1 or
// more.
bool ranges_on(const TVKTYPE& env) {
  return icell(env, prm::DUALCO) == 2 && env.generator.integer_var_count <= 0;
}

[[noreturn]] void ranges_missing() { not_built("the range values of a solution (range analysis)"); }

}  // namespace

std::int32_t variable_form_value(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, std::int32_t which, double& x) {
  double value = 0.0, cost = 0.0;
  GET_VAR_SOLUTION(ws, env, v, value, cost, -1);
  switch (which) {
    case 0: x = value; return SOLUTION_OK;
    case 1:
      if (icell(env, prm::DUALCO) < 1) return SOLUTION_DUALS_OFF;
      x = cost;
      return SOLUTION_OK;
    default:
      // Tested before the range settings, so a variable without a column answers 1e30 with
      // SOLUTION_OK even while range analysis is off.
      if (variable_column(ws, env, v) < 0) {
        x = NO_RANGE;
        return SOLUTION_OK;
      }
      if (!ranges_on(env)) return SOLUTION_RANGES_OFF;
      ranges_missing();
  }
}

std::int32_t row_form_value(std::int32_t* ws, const TVKTYPE& env, const RowGather& g, std::int32_t k,
                            std::int32_t which, bool substituted, double& x) {
  const auto i = static_cast<std::size_t>(k);
  switch (which) {
    case 0: x = g.slack[i]; return SOLUTION_OK;
    case 1:
      if (icell(env, prm::DUALCO) < 1) return SOLUTION_DUALS_OFF;
      x = g.dual[i];
      return SOLUTION_OK;
    default:
      // This test comes first, so a substituted row reports SOLUTION_SUBSTITUTED even when ranges
      // are off as well.
      if (substituted) return SOLUTION_SUBSTITUTED;
      if (!ranges_on(env)) return SOLUTION_RANGES_OFF;
      if (g.rows[i] != env.generator.objective_row) ranges_missing();
      x = which == 2 ? g.range_up[i] : g.range_down[i];
      SNAP_TO_ZERO(env, x);
      return SOLUTION_OK;
  }
  (void)ws;
}

double special_figure(const TVKTYPE& env, std::int32_t code) {
  switch (code) {
    case -1: return STATUS_CODE(env);
    case -2: return env.solver.status_record[status_item::ITERATIONS];
    case -3: return CLOCKGETRUNTIME(env);
    // Takes -4 and also every code not listed above, so an unknown code yields the bound and no
    // error.
    default: return env.solver.bound;
  }
}

}  // namespace tv
