/*
 * Gathers the figures of a solve from the solver library into env.solver and into the status
 * record that goes to the host. The generated model's facts and the solve method decide which
 * library items are read. A figure that cannot be read becomes minus infinity, so a stale number
 * never passes for a result. GET_SOLVE_STATS fetches the status first, because a non-finite
 * objective may later replace it, and relays the record once it is filled. The interrupt and
 * concurrent-stop flags are cleared, raised and read here too.
 */
#include "solver/solve_stats.h"

#include <atomic>
#include <cmath>

#include "binding/binding.h"
#include "kernel/host.h"
#include "kernel/memory.h"
#include "kernel/params.h"

namespace tv {

namespace {
double not_available(const TVKTYPE& env) { return -env.constants.infinity; }

// Stochastic information items of the solver library.
constexpr std::int32_t SP_EV = 13201, SP_EVPI = 13202, SP_INFEASIBILITY = 13203, SP_STATUS = 13218, SP_CAUSE = 13286,
                       SP_EVMU = 13287, SP_WS = 13288, SP_EM = 13289;
constexpr double SP_FIGURE_LIMIT = 1e29;

// Zero counts as stochastic as well; only a negative value means a plain model. The value 1 is the
// two-stage case in stochastic_figures.
bool stochastic_model(const TVKTYPE& env) { return env.compiler.tables.stochastic >= 0; }

// The library writes into a local, and value changes only on success, so the caller's earlier
// content survives a failed call and the caller must test the code.
int stoc_double(std::int64_t model, std::int32_t item, double& value) {
  double v = 0.0;
  const int rc = PXGETSTOCINFO_F(model, item, 0, &v);
  if (rc == 0) value = v;
  return rc;
}

int stoc_int(std::int64_t model, std::int32_t item, std::int32_t& value) {
  std::int32_t v = 0;
  const int rc = PXGETSTOCINFO_F(model, item, 0, &v);
  if (rc == 0) value = v;
  return rc;
}

// EV (also the objective), and with SPEXPV the wait-and-see objective,
// EVPI and, for a two-stage model, EM and EVMU; a figure the library does
// not give, or of magnitude 1e29 or more, is not available.
void stochastic_figures(TVKTYPE& env) {
  SolverState& s = env.solver;
  StochasticData& d = env.generator.stochastic;
  const std::int64_t model = env.run.px_model;
  const double na = not_available(env);
  auto figure = [&](std::int32_t item, bool magnitude) {
    double x = 0.0;
    // The limit itself is already refused: 1e29 and -1e30 both become not available, while 9e28 is
    // kept.
    if (stoc_double(model, item, x) != 0 || std::fabs(x) >= SP_FIGURE_LIMIT) return na;
    return magnitude ? std::fabs(x) : x;
  };
  // The condition runs first and fills s.objective on success; on failure the old objective is
  // still there, so it is replaced in both cells.
  d.ev = s.objective = stoc_double(model, SP_EV, s.objective) == 0 ? s.objective : na;
  const bool expected = icell(env, prm::SPEXPV) > 0;
  const bool two_stage = env.compiler.tables.stochastic == 1;
  d.ws = expected ? figure(SP_WS, false) : na;
  // EVPI and EVMU are stored as magnitudes, so -3.5 becomes 3.5; WS and EM are objective values
  // and keep their sign.
  d.evpi = expected ? figure(SP_EVPI, true) : na;
  d.em = expected && two_stage ? figure(SP_EM, false) : na;
  d.evmu = expected && two_stage ? figure(SP_EVMU, true) : na;
  if (stoc_double(model, SP_INFEASIBILITY, s.infeasibility) != 0) s.infeasibility = na;
}
}  // namespace

bool has_integers(const TVKTYPE& env) { return env.generator.integer_var_count > 0; }
bool has_objective(const TVKTYPE& env) { return env.generator.objective_row > 0; }
bool has_nonlinear_vars(const TVKTYPE& env) { return env.generator.nonlinear_vars > 0; }
bool model_is_empty(const TVKTYPE& env) { return env.generator.explicit_vars < 1 && env.generator.explicit_rows < 1; }

// Rows are numbered from 1, hence the r - 1. The answer is 0 without an objective row, for a row
// beyond numcon, or when the type column has no block.
std::int32_t objective_type(std::int32_t* ws, const TVKTYPE& env) {
  const std::int32_t r = env.generator.objective_row;
  const GeneratedTables& g = env.generator.tables;
  if (r < 1 || r > g.numcon || g.row_int_id[RT_TYPE] <= 0) return 0;
  return block_words(ws, env, g.row_int_id[RT_TYPE])[r - 1];
}

int info_int(std::int64_t model, std::int32_t item, std::int32_t& value) {
  std::int32_t v = 0;
  const int rc = PXGETINFO_F(model, item, &v);
  if (rc == 0) value = v;
  return rc;
}

int info_double(std::int64_t model, std::int32_t item, double& value) {
  double v = 0.0;
  const int rc = PXGETINFO_F(model, item, &v);
  if (rc == 0) value = v;
  return rc;
}

void RESET_SOLVESTATS(TVKTYPE& env) {
  SolverState& s = env.solver;
  // Falls back to ENGINE_INFINITY while the environment's constant is not positive, since its
  // negation would then be no minus infinity.
  const double na = env.constants.infinity > 0.0 ? -env.constants.infinity : -ENGINE_INFINITY;
  s.objective = s.infeasibility = s.bound = na;
  for (int k = 0; k < STATUS_RECORD_REALS; ++k) s.status_values[k] = na;
  s.status_values[status_item::GEN_PROGRESS] = 0.0;
  // The four generation counts keep their values, so what the generator has counted outlives the
  // reset. The -1 entries must follow this loop, which would zero them.
  for (int k = 0; k < STATUS_RECORD_INTS; ++k)
    if (k != status_item::GEN_ROWS && k != status_item::GEN_VARS && k != status_item::GEN_COUNTER &&
        k != status_item::GEN_NONZEROS)
      s.status_record[k] = 0;
  s.status_record[status_item::STEPS] = -1;
  s.status_record[status_item::FURTHER] = -1;
  s.multistart_best_step = 0;
}

// An error code from the library returns early and leaves the status cell and record as they were;
// GET_SOLVE_STATS then writes the unknown status itself.
std::int32_t FETCH_SOLUTION_STATUS(TVKTYPE& env) {
  SolverState& s = env.solver;
  std::int32_t status = 0;
  if (model_is_empty(env)) {
    status = PX_STATUS_FEASIBLE;
  } else {
    if (stochastic_model(env)) {
      if (const int rc = stoc_int(env.run.px_model, SP_STATUS, status); rc != 0) return rc;
      // The scenario that made the model infeasible or unbounded (0: the
      // non-anticipativity rows).
      std::int32_t& cause = env.generator.stochastic.infeasible_scenario;
      cause = -1;
      if (status == PX_STATUS_UNBOUNDED || status == PX_STATUS_INFEASIBLE || status == PX_STATUS_LCL_INFEAS) {
        // No scenario is infeasible alone: the rows that link the
        // scenarios (non-anticipativity) are.
        std::int32_t k = 0;
        // The library counts scenarios from 0 and the engine from 1: k = 4 is stored as 5, which
        // leaves 0 free for the linking rows and -1 for no known cause.
        const int got = stoc_int(env.run.px_model, SP_CAUSE, k);
        if (got == 0) cause = k + 1;
        else if (got == PXERR_NO_SOLUTION && status == PX_STATUS_INFEASIBLE) cause = 0;
      }
    } else {
      const std::int32_t item = has_integers(env) ? PX_IINFO_MIP_STATUS : PX_IINFO_MODEL_STATUS;
      if (const int rc = info_int(env.run.px_model, item, status); rc != 0) return rc;
    }
    // Must stand before the next test, which turns loaded and unloaded into the same unknown
    // status; after it, a model that was never solved would be reported as locally infeasible.
    if (status == PX_STATUS_UNKNOWN2 && !has_integers(env) && env.generator.nonlinear_rows > 0 &&
        (s.solve_method == solve_method::CONTINUOUS || s.solve_method == solve_method::MULTISTART))
      status = PX_STATUS_LCL_INFEAS;
    if (status == PX_STATUS_UNLOADED || status == PX_STATUS_LOADED) status = PX_STATUS_UNKNOWN2;
    // Merged before the objective test, so that a basic optimum of a model without an objective
    // also ends as feasible.
    if (status == PX_STATUS_BASIC_OPT || status == PX_STATUS_NEAR_OPT) status = PX_STATUS_OPTIMAL;
    if (!has_objective(env) && (status == PX_STATUS_OPTIMAL || status == PX_STATUS_LOCAL_OPT))
      status = PX_STATUS_FEASIBLE;
  }
  s.solution_status = status;
  s.status_record[status_item::STATUS] = status;
  return 0;
}

void GET_SOLVE_STATS(TVKTYPE& env) {
  SolverState& s = env.solver;
  const std::int64_t model = env.run.px_model;
  const double na = not_available(env);
  if (FETCH_SOLUTION_STATUS(env) != 0) {
    s.solution_status = PX_STATUS_UNKNOWN2;
    s.status_record[status_item::STATUS] = s.solution_status;
  }
  const std::int32_t method = s.solve_method;
  const bool tree = method == solve_method::BRANCH_AND_BOUND || method == solve_method::BRANCH_AND_PRICE;
  if (model_is_empty(env)) {
    s.objective = 0.0;
    s.infeasibility = 0.0;
    s.bound = na;
  } else if (stochastic_model(env)) {
    stochastic_figures(env);
    // The bound is the deterministic equivalent's.
    const std::int32_t bound_item = method == solve_method::GLOBAL ? 11604 : tree ? PX_DINFO_MIP_BESTBOUND : 0;
    std::int32_t st = 0;
    const std::int32_t kind = env.compiler.tables.stochastic > 0 ? 1 : 2;
    const std::int64_t deteq = bound_item != 0 ? PXGETDETEQMODELPTR_F(model, kind, st) : 0;
    if (deteq == 0 || st != 0 || info_double(deteq, bound_item, s.bound) != 0) s.bound = na;
  } else {
    const std::int32_t obj_item = tree ? PX_DINFO_MIP_OBJ : method == solve_method::GLOBAL ? 11600 : PX_DINFO_POBJ;
    if (info_double(model, obj_item, s.objective) != 0) s.objective = na;
    const std::int32_t bound_item = method == solve_method::GLOBAL ? 11604 : tree ? PX_DINFO_MIP_BESTBOUND : 0;
    if (bound_item == 0 || info_double(model, bound_item, s.bound) != 0) s.bound = na;
    // With integers the total is the sum of the row and the integrality infeasibility, 1e-7 and
    // 2e-7 giving 3e-7; both must be readable, or the total is not available.
    if (has_integers(env)) {
      double a = 0.0, b = 0.0;
      if (info_double(model, PX_DINFO_MIP_PINFEAS, a) == 0 && info_double(model, PX_DINFO_MIP_INTPINFEAS, b) == 0)
        s.infeasibility = a + b;
      else s.infeasibility = na;
    } else if (info_double(model, PX_DINFO_PINFEAS, s.infeasibility) != 0) {
      s.infeasibility = na;
    }
  }
  // An objective that overflowed (no finite number) is no solution: the
  // solve ended in a numerical error in the objective row, whatever status
  // the solver gave.
  if (!std::isfinite(s.objective)) {
    // Only statuses that claim a solution are replaced; infeasible or unbounded, for instance,
    // stays as the solver gave it.
    const std::int32_t st = s.solution_status;
    if (st == PX_STATUS_OPTIMAL || st == PX_STATUS_LOCAL_OPT || st == PX_STATUS_FEASIBLE || st == PX_STATUS_CUTOFF) {
      s.solution_status = PX_STATUS_NUM_ERR;
      s.status_record[status_item::STATUS] = s.solution_status;
    }
  }
  s.status_values[status_item::INFEASIBILITY] = s.infeasibility;
  s.status_values[status_item::OBJECTIVE] = s.objective;
  s.status_values[status_item::BOUND] = s.bound;
  if (method == solve_method::GLOBAL || method == solve_method::MULTISTART || tree)
    s.status_values[status_item::BEST_BOUND] = s.objective;
  if (method == solve_method::MULTISTART) {
    std::int32_t step = 0;
    // The item counts from 0, so 2 is stored as step 3, and 0 is left to mean that the best step
    // is not known.
    s.multistart_best_step = info_int(model, 11238, step) == 0 ? step + 1 : 0;
  }
  // FINAL is up only during the relay, which marks this one record as final; all figures must be
  // in place before it.
  s.status_record[status_item::FINAL] = 1;
  s.status_record[status_item::COMPLETE] = 0;
  NZELKUPC_RELAY(env);
  s.status_record[status_item::FINAL] = 0;
}

void CLEAR_INTERRUPT_STATE(TVKTYPE& env) {
  const std::int32_t zero = 0;
  host().SETFEINTFLAG(&zero);
  env.solver.status_record[status_item::STATUS] = 0;
  // The cell is a plain integer that several threads touch, so each access in these three
  // functions goes through atomic_ref.
  std::atomic_ref<std::int32_t>(env.solver.concurrent_stop).store(0);
  env.host.stop_code = 0;
}

void RAISE_CONCURRENT_STOP(TVKTYPE& env) { std::atomic_ref<std::int32_t>(env.solver.concurrent_stop).store(1); }

bool concurrent_stop_raised(TVKTYPE& env) {
  return std::atomic_ref<std::int32_t>(env.solver.concurrent_stop).load() != 0;
}

}  // namespace tv
