// PXsolveSP: the scenario tree, the deterministic equivalent solved by the
// library's own entry points, the expected-value figures, and the queries
// of the results per scenario.
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "stochastic/correlation.h"
#include "stochastic/deteq.h"
#include "store/guard.h"
#include "store/number_text.h"
#include "store/params.h"
#include "stochastic/stoc.h"

using namespace pelka;
using namespace pelka::stoc;

namespace pelka::stoc {
namespace {

// Solves a stochastic program by expanding its scenario tree into one large model, running that
// through the library's ordinary solve functions, and answering questions per scenario. Work is
// cached in the Result held by the core's StocData: prepare fills in tree, parametric model and
// deterministic equivalent (DE) as needed, and PXsolveSP drops that Result first. Scenario
// solution queries read the stored vectors and fail until a solve has set figures.solved. Single
// scenarios and the mean outcome take the same build and solve path with a one-path tree.
constexpr double INFINITE_FIGURE = 1e30;
constexpr std::int64_t SPLIT_SCENARIOS = 1000;  // scenarios from which a linear DE is split
// Scaled in PXgetStocCCPInfo by the size of the row's constant, with a floor of 1, so rows with
// large constants get a proportionally wider margin.
constexpr double CHANCE_TOLERANCE = 1e-6;

// The callbacks carry a model's id in their void* instead of a Model pointer, and this turns the
// id back into a handle that find_model can look up. A core that no longer exists then shows up as
// null instead of a dangling pointer.
pxModel handle_of_id(std::uint64_t id) { return reinterpret_cast<pxModel>(static_cast<std::uintptr_t>(id)); }

// The callbacks of a model of the solver (the deterministic equivalent)
// reach the core model's: its live figures first, then its callback with
// the core's handle.
int forward_progress(pxModel de_handle, int location, void* data) {
  // Both lookups may fail, and a missing model or callback returns 0, which lets the solve go on.
  Model* core = find_model(handle_of_id(reinterpret_cast<std::uintptr_t>(data)));
  Model* de = find_model(de_handle);
  if (core == nullptr || de == nullptr || core->callbacks.progress == nullptr) return 0;
  // Copied before the call, so that a callback asking the core for its progress sees the figures
  // of the DE being solved.
  core->live = de->live;
  return core->callbacks.progress(handle_of(*core), location, core->callbacks.progress_data);
}

int forward_log(pxModel, const char* text, void* data) {
  Model* core = find_model(handle_of_id(reinterpret_cast<std::uintptr_t>(data)));
  if (core == nullptr || core->callbacks.log == nullptr) return 0;
  return core->callbacks.log(handle_of(*core), text, core->callbacks.log_data);
}

// Tells the core's progress callback where the solve is; true to go on.
bool notify(Model& core, int location) {
  // Without a callback nothing can ask for a stop, so the answer is to go on. With one, a nonzero
  // return means stop.
  if (core.callbacks.progress == nullptr) return true;
  return core.callbacks.progress(handle_of(core), location, core.callbacks.progress_data) == 0;
}

// The statuses that count as having a usable point, not just a proven optimum. They decide whether
// solve_model reads values, whether a scenario's objective enters WS or EM, and whether PXsolveSP
// goes on to the expected-value figures.
bool primal_status(int status) {
  return status == PX_STATUS_OPTIMAL || status == PX_STATUS_BASIC_OPT || status == PX_STATUS_LOCAL_OPT ||
         status == PX_STATUS_FEASIBLE || status == PX_STATUS_NEAR_OPT;
}

// Codes of a solve that was cut short but may still hold a point. Callers treat them apart from
// real errors: results are read and kept, and the code is still passed on.
bool stop_code(int rc) { return rc == PXERR_ITERATION_LIMIT || rc == PXERR_TIME_LIMIT || rc == PXERR_USER_INTERRUPT; }

// Looks at the decision columns only, the first n_dec ones. Sets and semicontinuous variables
// count as integer too, because they also send the model to the MIP solver even when each column
// is of type 'C'.
bool has_integers(const Model& core, const ParamModel& pm) {
  for (std::int32_t j = 0; j < pm.n_dec; ++j)
    if (core.program.var_type[static_cast<std::size_t>(j)] != 'C') return true;
  return !core.side.set_type.empty() || !core.side.semicont_var.empty();
}

// What a solve of one model of the solver gave.
struct Outcome {
  int rc = 0;
  int status = PX_STATUS_UNKNOWN2;
  // Objective and infeasibility stay 0 when the status offers no point, so status has to be
  // checked before they are used.
  double objective = 0.0;
  double infeasibility = 0.0;
  int kind = 0;
  // Left empty when not asked for or when the read failed. An empty primal is the sign for "no
  // values" that PXsolveSP and the queries test.
  std::vector<double> primal, dual, reduced_cost;
  // True only when both the duals and the reduced costs were read.
  bool duals = false;
};

// Solves a model of the solver by its class through the library's entry
// points and reads what it gave.
Outcome solve_model(Model& sm, const Model& core, bool integer, bool want_values, bool want_duals,
                    bool barrier = false) {
  Outcome out;
  const pxModel h = handle_of(sm);
  // The method comes from the core's stochastic parameter, not from the model being solved. The
  // barrier request merely replaces a free choice, so a method the user set explicitly is kept.
  int method = int_param_of(core, PX_PARAM_SP_SOLVER_METHOD);
  if (barrier && method == PX_METHOD_FREE) method = PX_METHOD_BARRIER;
  const bool quadratic = sm.analysis.qc_nonz > 0 && !sm.analysis.any_nonlinear;
  const bool global = method == 7;
  // The order decides: a global solve takes precedence over integer, and integer over quadratic.
  // In the last branch only methods 0 to 3 are handed to PXoptimize, and other values become the
  // free choice.
  if (global) out.rc = PXsolveGOP(h, &out.status);
  else if (integer) out.rc = PXsolveMIP(h, &out.status);
  else if (quadratic) out.rc = PXoptimizeQP(h, &out.status);
  else out.rc = PXoptimize(h, method >= 0 && method <= 3 ? method : PX_METHOD_FREE, &out.status);
  // A hard error returns with no figures read. A time limit, iteration limit or interrupt falls
  // through, so that the best point found so far is still picked up.
  if (out.rc != 0 && !stop_code(out.rc)) return out;
  PXgetInfo(h, PX_IINFO_SOLVED_KIND, &out.kind);
  const bool mip_read = integer;
  if (mip_read) {
    PXgetInfo(h, PX_IINFO_MIP_STATUS, &out.status);
  } else if (global) {
    PXgetInfo(h, PX_IINFO_GOP_STATUS, &out.status);
  }
  // Without a usable status the status alone is returned, and objective and vectors keep their
  // defaults.
  if (!primal_status(out.status)) return out;
  if (mip_read) {
    double a = 0.0, b = 0.0;
    PXgetInfo(h, PX_DINFO_MIP_OBJ, &out.objective);
    PXgetInfo(h, PX_DINFO_MIP_PINFEAS, &a);
    PXgetInfo(h, PX_DINFO_MIP_INTPINFEAS, &b);
    // Two residuals are added into one figure: the rows' and bounds' infeasibility and the
    // distance from integrality. With 1e-7 and 2e-7 it reports 3e-7.
    out.infeasibility = a + b;
    if (want_values) {
      out.primal.resize(static_cast<std::size_t>(sm.program.n_vars));
      if (PXgetMIPSolution(h, &out.objective, out.primal.data()) != 0) out.primal.clear();
    }
    // The integer path ends here, before the duals are read, so out.duals stays false for integer
    // models whatever the caller asked for.
    return out;
  }
  PXgetInfo(h, global ? PX_DINFO_GOP_OBJ : PX_DINFO_POBJ, &out.objective);
  PXgetInfo(h, PX_DINFO_PINFEAS, &out.infeasibility);
  if (want_values) {
    out.primal.resize(static_cast<std::size_t>(sm.program.n_vars));
    if (PXgetPrimalSolution(h, out.primal.data()) != 0) out.primal.clear();
  }
  if (want_duals && !global) {
    out.dual.resize(sm.program.rows.size());
    out.reduced_cost.resize(static_cast<std::size_t>(sm.program.n_vars));
    // The second read runs only if the first succeeded, and duals is set only if both did, so a
    // caller never sees one vector without the other.
    out.duals = PXgetDualSolution(h, out.dual.data()) == 0 && PXgetReducedCosts(h, out.reduced_cost.data()) == 0;
  }
  return out;
}

// A model of the solver in the core's environment, with the core's
// parameters (and its callbacks forwarded when asked).
Model& solver_model(const Model& core, bool forward, bool single_thread) {
  // The new model is registered in the core's environment and belongs to whoever called this
  // function: scenario and mean models are deleted after their solve, the DE's id is kept in the
  // Result, and derived models go to the user.
  const Env* env = env_of(core);
  Model& sm = new_model(*env);
  sm.params = core.params;
  // Used inside the parallel scenario loop, where each thread already solves its own model. More
  // threads per model would multiply with the loop's.
  if (single_thread) sm.params[PX_PARAM_THREADS] = ParamValue{true, true, 1, 0.0};
  // The stochastic solver's limits bound the solves of its models (with the
  // model's own, whichever is tighter).
  auto tighten = [&](int param, double limit, bool is_int) {
    ParamValue& v = sm.params[param];
    const double now = is_int ? v.i : v.d;
    // A negative current value means no limit, so it is replaced like one that is too loose. With
    // a new limit of 60, a current -1 or 300 becomes 60, while 30 stays.
    if (!(now >= 0 && now <= limit)) {
      v.given = true;
      // The cap keeps the conversion within the range of int when the limit is very large.
      if (is_int) v.i = static_cast<int>(std::min(limit, 2147483000.0));
      else v.d = limit;
    }
  };
  const double seconds = double_param_of(core, PX_PARAM_SP_TIME_LIMIT);
  if (seconds > 0)
    for (const int p : {PX_PARAM_LP_TIME_LIMIT, PX_PARAM_MIP_TIME_LIMIT, PX_PARAM_GOP_TIME_LIMIT, PX_PARAM_ALL_TIME_LIMIT})
      tighten(p, std::ceil(seconds), true);
  const int iterations = int_param_of(core, PX_PARAM_SP_ITERATION_LIMIT);
  if (iterations > 0) {
    tighten(PX_PARAM_LP_ITERATION_LIMIT, iterations, true);
    tighten(PX_PARAM_NLP_ITERATION_LIMIT, iterations, true);
    // This limit is stored as a double, unlike the two before it, hence the false that makes
    // tighten read and write v.d.
    tighten(PX_PARAM_MIP_ITERATION_LIMIT, iterations, false);
  }
  if (forward) {
    // The core's id travels as the callback data, and forward_progress and forward_log look the
    // core up from it at each call.
    void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(core.id));
    sm.callbacks.progress = forward_progress;
    sm.callbacks.progress_data = data;
    // Installed only if the core has a log callback at this moment, while progress is always
    // forwarded and checks for a callback when it is called.
    sm.callbacks.log = core.callbacks.log != nullptr ? forward_log : nullptr;
    sm.callbacks.log_data = data;
  }
  // Copied even without forwarding, since the user's calculation function is part of the model's
  // mathematics and not mere reporting.
  sm.callbacks.usercalc = core.callbacks.usercalc;
  sm.callbacks.usercalc_data = core.callbacks.usercalc_data;
  return sm;
}

Tree path_tree(const Tree& tree, std::int64_t s, bool mean) { return path_tree_of(tree, s, mean); }

}  // namespace

// Cuts a tree down to a single path with one outcome of probability 1 per stage, so that
// build_deteq can build one scenario or the mean problem as an ordinary tree. With mean set, s is
// not used and each value is the probability-weighted average over the stage's outcomes.
Tree path_tree_of(const Tree& tree, std::int64_t s, bool mean) {
  Tree t;
  t.single_stage = tree.single_stage;
  const std::size_t levels = tree.stages.size();
  t.stages.resize(levels);
  std::int64_t node = s;
  // Runs from the last stage back to the first because a scenario number is a mixed-radix number
  // whose last stage varies fastest. With outcome counts 1, 2 and 3, scenario 4 gives outcome 4 %
  // 3 = 1 in the last stage, then 4 / 3 = 1 gives 1 % 2 = 1 in the middle one, then 0 in the
  // first.
  for (std::size_t u = levels; u-- > 0;) {
    const StageOutcomes& so = tree.stages[u];
    StageOutcomes& one = t.stages[u];
    one.vars = so.vars;
    one.count = 1;
    one.prob = {1.0};
    const auto nv = so.vars.size();
    one.values.assign(nv, 0.0);
    if (mean) {
      for (std::int64_t o = 0; o < so.count; ++o)
        for (std::size_t e = 0; e < nv; ++e)
          one.values[e] += so.prob[static_cast<std::size_t>(o)] * so.values[static_cast<std::size_t>(o) * nv + e];
    } else {
      // In a single-stage tree the scenario number is itself the outcome's index, so it is neither
      // reduced nor divided.
      const std::int64_t o = tree.single_stage ? node : node % so.count;
      // Values lie outcome after outcome, nv per outcome, so outcome o starts at o * nv.
      std::copy_n(so.values.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(o) * nv),
                  nv, one.values.begin());
      if (!tree.single_stage) node /= so.count;
    }
  }
  // One node per level with probability 1 keeps the tree's own tables consistent with the single
  // path.
  t.nodes.assign(levels, 1);
  t.stride.assign(levels, 1);
  t.node_prob.assign(levels, {1.0});
  t.scenarios = 1;
  return t;
}

namespace {

// A model without a stated sense is minimised.
int sense_of(const Model& core) { return core.program.obj_sense.empty() ? PX_MIN : core.program.obj_sense[0]; }

// The objective of each scenario solved alone (fix: stage-0 values to hold
// its first-stage columns at, or null), in parallel; status per scenario.
struct ScenarioSolves {
  // Entry k of both vectors belongs to scenario first + k, not to scenario k. Skipped scenarios
  // keep PX_STATUS_UNKNOWN2 as their status.
  std::vector<double> objective;
  std::vector<int> status;
  bool interrupted = false;  // the caller's callback asked to stop
  bool stopped = false;      // not every scenario was solved
  int rc = 0;
};

ScenarioSolves solve_scenarios(Model& core, const StocData& d, const ParamModel& pm, bool integer,
                               const std::vector<double>* fix, std::int64_t first, std::int64_t last,
                               bool stop_at_failure) {
  const Tree& tree = d.result->tree;
  ScenarioSolves out;
  const auto n = static_cast<std::size_t>(last - first);
  out.objective.assign(n, 0.0);
  out.status.assign(n, PX_STATUS_UNKNOWN2);
  // Shared by all threads, therefore atomic. An OpenMP loop cannot be left with break, so stop
  // makes the remaining iterations fall through.
  std::atomic<bool> stop{false}, interrupted{false};
  std::atomic<int> error{0};
  const int threads = threads_of(core);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 16) if (last - first > 16)
  for (std::int64_t s = first; s < last; ++s) {
    if (stop.load(std::memory_order_relaxed)) continue;
    // Thread 0 asks the caller now and then whether to go on.
    if (omp_get_thread_num() == 0 && (s - first) % 64 == 0 && !notify(core, PX_CALLBACKLOC_SOLVING)) {
      interrupted = true;
      stop = true;
      continue;
    }
    Model& sm = solver_model(core, false, true);
    Layout layout;
    const Tree one = path_tree(tree, s, false);
    // A one-path tree gives a model with the core's decisions for this scenario alone. The layout
    // tells where build_deteq placed each core column.
    int rc = build_deteq(core, d.input, pm, one, sm, layout);
    if (rc == 0 && fix != nullptr)
      for (const std::int32_t j : layout.cols_of[0]) {
        // The values in fix are indexed by the core's column, the new model's bounds by its own,
        // and col_place leads from one to the other.
        const auto c = static_cast<std::size_t>(layout.col_place[static_cast<std::size_t>(j)]);
        double v = (*fix)[static_cast<std::size_t>(j)];
        // A MIP solution can come back as 2.9999999. Fixing an integer column at that value would
        // leave it without an integer in its bounds, so it is rounded to 3 first.
        if (sm.program.var_type[c] != 'C') v = std::round(v);
        sm.program.lower[c] = sm.program.upper[c] = v;
      }
    Outcome o;
    if (rc == 0) o = solve_model(sm, core, integer, false, false);
    else o.rc = rc;
    // Deleted before the result codes are examined, so that the early continue below leaves no
    // model behind.
    delete_model(sm.id);
    const auto k = static_cast<std::size_t>(s - first);
    if (o.rc != 0 && !stop_code(o.rc)) {
      error = o.rc;
      stop = true;
      continue;
    }
    out.status[k] = o.status;
    out.objective[k] = o.objective;
    // Used for EM, where one scenario without a solution already settles the figure and further
    // solves would be wasted.
    if (stop_at_failure && !primal_status(o.status)) stop = true;
  }
  out.stopped = stop.load();
  out.interrupted = interrupted.load();
  out.rc = error.load();
  return out;
}

// Folds basic and near optimal into plain optimal for the user. A local optimum or a merely
// feasible point keeps its own status.
int normal_status(int s) { return s == PX_STATUS_BASIC_OPT || s == PX_STATUS_NEAR_OPT ? PX_STATUS_OPTIMAL : s; }

// WS, and for two stages EM: the scenarios alone, and with the first stage
// fixed at the solution of the mean-outcome problem.
int expected_values(Model& core, StocData& d, const ParamModel& pm, bool integer) {
  Result& r = *d.result;
  Figures& f = r.figures;
  const Tree& tree = r.tree;
  // The value of a problem with no solution: +1e30 when minimising and -1e30 when maximising. Its
  // negative stands for an unbounded one.
  const double worst = sense_of(core) == PX_MAX ? -INFINITE_FIGURE : INFINITE_FIGURE;
  const std::size_t last = tree.stages.size() - 1;
  if (!notify(core, PX_CALLBACKLOC_SP_WS_START)) return PXERR_USER_INTERRUPT;
  ScenarioSolves ws = solve_scenarios(core, d, pm, integer, nullptr, 0, tree.scenarios, false);
  if (!notify(core, PX_CALLBACKLOC_SP_WS_END) || ws.interrupted) return PXERR_USER_INTERRUPT;
  if (ws.rc != 0) return 0;  // the figure stays unknown
  f.have_ws = true;
  f.ws = 0.0;
  // Sums in scenario order and stops at the first scenario without a solution, which then sets the
  // figure. Otherwise WS is the weighted mean: objectives 100 and 200 with probabilities 0.25 and
  // 0.75 give 175.
  for (std::size_t s = 0; s < ws.status.size(); ++s) {
    if (ws.status[s] == PX_STATUS_UNBOUNDED || ws.status[s] == PX_STATUS_INFORUNB) {
      f.ws = -worst;
      // This replaces the status of the DE itself, and PXsolveSP reports it. Recording the
      // scenario here also spares PXsolveSP the search in find_cause.
      f.status = PX_STATUS_UNBOUNDED;
      f.cause_scenario = static_cast<std::int64_t>(s);
      break;
    }
    if (!primal_status(ws.status[s])) {
      f.ws = worst;
      break;
    }
    f.ws += tree.node_prob[last][s] * ws.objective[s];
  }
  // Fixing the first stage and solving the rest scenario by scenario is right for two stages only.
  // With more, each scenario would be free to foresee its later stages.
  if (core.stoc.get()->input.n_stages != 2 || f.status == PX_STATUS_UNBOUNDED) return 0;
  // EM: the mean outcome's first stage, then every scenario with it.
  if (!notify(core, PX_CALLBACKLOC_SP_EM_START)) return PXERR_USER_INTERRUPT;
  // Solved outside the parallel loop, so it keeps the core's thread count.
  Model& mm = solver_model(core, false, false);
  Layout layout;
  const Tree mean = path_tree(tree, 0, true);
  int rc = build_deteq(core, d.input, pm, mean, mm, layout);
  Outcome o;
  if (rc == 0) o = solve_model(mm, core, integer, true, false);
  delete_model(mm.id);
  // EM counts as known from here on, at its worst value. If the mean problem or any scenario with
  // its first stage fixed has no solution, that worst value stands.
  f.have_em = true;
  f.em = worst;
  if (rc == 0 && o.rc == 0 && primal_status(o.status) && !o.primal.empty()) {
    // Sized for all decisions but filled for the first stage only, which is also the only part
    // solve_scenarios reads.
    std::vector<double> fix(static_cast<std::size_t>(pm.n_dec), 0.0);
    for (const std::int32_t j : layout.cols_of[0])
      fix[static_cast<std::size_t>(j)] = o.primal[static_cast<std::size_t>(layout.col_place[static_cast<std::size_t>(j)])];
    ScenarioSolves em = solve_scenarios(core, d, pm, integer, &fix, 0, tree.scenarios, true);
    if (em.interrupted) return PXERR_USER_INTERRUPT;
    if (em.rc != 0) {
      // A solver error says nothing about the value, so the figure is withdrawn instead of being
      // reported as infinite.
      f.have_em = false;
    } else if (std::all_of(em.status.begin(), em.status.end(), primal_status)) {
      f.em = 0.0;
      for (std::size_t s = 0; s < em.status.size(); ++s) f.em += tree.node_prob[last][s] * em.objective[s];
    }
  }
  if (!notify(core, PX_CALLBACKLOC_SP_EM_END)) return PXERR_USER_INTERRUPT;
  return 0;
}

// The first scenario that alone is infeasible (or unbounded, as the
// deterministic equivalent was).
void find_cause(Model& core, StocData& d, const ParamModel& pm, bool integer) {
  Result& r = *d.result;
  const int want = r.figures.status;
  // Scenarios are solved in parallel by blocks and then scanned in order, so the lowest matching
  // number is found without solving far beyond it. With a match at 1500, the blocks 0 to 1023 and
  // 1024 to 2047 are solved, and k = 476 gives 1024 + 476.
  const std::int64_t chunk = 1024;
  for (std::int64_t first = 0; first < r.tree.scenarios; first += chunk) {
    const std::int64_t last = std::min(r.tree.scenarios, first + chunk);
    ScenarioSolves s = solve_scenarios(core, d, pm, integer, nullptr, first, last, false);
    for (std::size_t k = 0; k < s.status.size(); ++k) {
      const int st = s.status[k];
      // An infeasible DE is traced to an infeasible scenario, locally infeasible ones included.
      // For the other statuses an unbounded scenario, or one reported as infeasible or unbounded,
      // matches.
      const bool match = want == PX_STATUS_INFEASIBLE ? st == PX_STATUS_INFEASIBLE || st == PX_STATUS_LCL_INFEAS
                                                      : st == PX_STATUS_UNBOUNDED || st == PX_STATUS_INFORUNB;
      if (match) {
        r.figures.cause_scenario = first + static_cast<std::int64_t>(k);
        return;
      }
    }
    // Checked after the scan, so a match among the scenarios solved before the stop is still used.
    // If nothing matches, cause_scenario stays unset.
    if (s.interrupted || s.rc != 0) return;
  }
}

}  // namespace

// Builds the tree and the deterministic equivalent once for the data as it
// stands (PXsolveSP, the queries before a solve, PXgetDeteqModelPtr).
int prepare(Model& core, StocData& d, bool deteq, const ParamModel** pm_out) {
  // The steps depend on each other: stages before the tree, and tree and parametric model before
  // the DE. Each is skipped when its result is already there, which makes repeated calls cheap and
  // lets the queries see the same samples as the solve.
  if (int rc = ensure_stages(core, d); rc != 0) return rc;
  if (d.result == nullptr) {
    auto r = std::make_unique<Result>();
    if (int rc = build_tree(core, d.input, r->tree); rc != 0) return rc;
    r->tree_built = true;
    // Stored only after build_tree succeeded, so a failure leaves no half-filled Result for the
    // next call. The parametric model below follows the same rule.
    d.result = std::move(r);
  }
  Result& r = *d.result;
  if (r.param == nullptr) {
    auto pm = std::make_unique<ParamModel>();
    if (int rc = param_model(core, d.input, *pm); rc != 0) return rc;
    r.param = std::move(pm);
  }
  const ParamModel& pm = *r.param;
  if (deteq && !r.deteq_built) {
    if (!notify(core, PX_CALLBACKLOC_SP_GEN_START)) return PXERR_USER_INTERRUPT;
    // The DE forwards progress and log to the core's callbacks, unlike the scenario models, which
    // are solved silently.
    Model& de = solver_model(core, true, false);
    r.deteq_id = de.id;
    // A large linear DE is solved split by the barrier when the method is
    // the library's: the simplex's work on it grows with the square of its
    // scenarios, the barrier's on the split form in proportion.
    const bool split = !has_integers(core, pm) && d.input.chance.empty() &&
                       int_param_of(core, PX_PARAM_SP_SOLVER_METHOD) == PX_METHOD_FREE &&
                       r.tree.scenarios >= SPLIT_SCENARIOS;
    if (int rc = build_deteq(core, d.input, pm, r.tree, de, r.layout, split); rc != 0) return rc;
    // Tests what build_deteq recorded in the layout, not what was requested.
    if (r.layout.split) de.params[PX_PARAM_PRESOLVE] = ParamValue{true, true, 0, 0.0};
    // Chance sets make the DE an integer model even if the core is purely continuous. This flag
    // selects the solver and rules out duals.
    r.deteq_integer = has_integers(core, pm) || !d.input.chance.empty();
    // Set before the final notification, so an interrupt there leaves a finished DE that later
    // calls reuse.
    r.deteq_built = true;
    if (!notify(core, PX_CALLBACKLOC_SP_GEN_END)) return PXERR_USER_INTERRUPT;
  }
  // The pointer refers into d.result and is valid only until that Result is reset.
  if (pm_out != nullptr) *pm_out = &pm;
  return 0;
}

}  // namespace pelka::stoc

namespace pelka::api {
namespace {

int PXsolveSP(pxModel handle, int* status) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (status == nullptr) return PXERR_INVALID_NULL;
  *status = PX_STATUS_UNKNOWN2;
  // A negative count marks a model for which no stochastic data has been loaded, whereas 0 passes.
  if (d->input.n_params < 0) return PXERR_STOC_NO_DATA;
  d->result.reset();  // every solve samples and builds afresh
  const ParamModel* pmp = nullptr;
  if (int rc = prepare(*m, *d, true, &pmp); rc != 0) return rc;
  const ParamModel& pm = *pmp;
  Result& r = *d->result;
  Model* de = find_model(reinterpret_cast<pxModel>(static_cast<std::uintptr_t>(r.deteq_id)));
  if (de == nullptr) return PXERR_INTERNAL_ERROR;
  // Duals are requested only when the DE is continuous, and the barrier is preferred only when the
  // DE was split.
  Outcome o = solve_model(*de, *m, r.deteq_integer, true, !r.deteq_integer, r.layout.split);
  // On a hard error the new Result stays but is not marked solved, so the scenario queries answer
  // PXERR_NO_SOLUTION.
  if (o.rc != 0 && !stop_code(o.rc)) return o.rc;
  if (r.layout.split) {
    const std::int32_t n_dec = decision_count(*m, d->input);
    // The split form has its own columns, so its values are brought to the compact arrangement
    // before they are stored. The last argument tells reduced costs from plain values.
    if (!o.primal.empty()) o.primal = compact_values(r.layout, r.tree, n_dec, o.primal, false);
    if (o.duals) o.reduced_cost = compact_values(r.layout, r.tree, n_dec, o.reduced_cost, true);
  }
  Figures& f = r.figures;
  f.solved = true;
  f.status = normal_status(o.status);
  f.ev = o.objective;
  f.infeasibility = o.infeasibility;
  r.primal = std::move(o.primal);
  r.dual = std::move(o.dual);
  r.reduced_cost = std::move(o.reduced_cost);
  r.duals = o.duals;
  // The core's previous solution is cleared as soon as new results exist. Status and objective are
  // filled in at the end, because expected_values may still change the status.
  m->solution = Solution{};
  m->solution.solved_kind = o.kind;
  int rc = o.rc;
  const bool solved = primal_status(f.status) && !r.primal.empty();
  // Runs only after a complete solve with a usable point. A DE stopped by a limit skips WS and EM,
  // as does a single-stage tree.
  if (rc == 0 && solved && int_param_of(*m, PX_PARAM_SP_EXPECTED_VALUES) >= 1 && !r.tree.single_stage)
    rc = expected_values(*m, *d, pm, r.deteq_integer);
  if (rc == 0 && (f.status == PX_STATUS_INFEASIBLE || f.status == PX_STATUS_UNBOUNDED || f.status == PX_STATUS_INFORUNB) &&
      f.cause_scenario < 0)
    find_cause(*m, *d, pm, r.deteq_integer);
  m->solution.status = f.status;
  m->solution.objective = f.ev;
  *status = f.status;
  // May be a stop code even though status and figures have been stored, so a caller can still
  // query the point found before the limit or interrupt.
  return rc;
}

// The results of a solve, for the queries per scenario.
int solved_result(pxModel handle, int scenario, Model*& m, Result*& r) {
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (d->result == nullptr || !d->result->figures.solved) return PXERR_NO_SOLUTION;
  // Points into the core's stochastic data. The next PXsolveSP resets it, so it must not be kept
  // beyond the current call.
  r = d->result.get();
  if (scenario < 0 || scenario >= r->tree.scenarios) return PXERR_INVALID_INDEX;
  return 0;
}

// The results of a solve that kept its duals, for a scenario's duals or
// reduced costs into out.
int solved_duals(pxModel handle, int scenario, const double* out, Model*& m, Result*& r) {
  if (int rc = solved_result(handle, scenario, m, r); rc != 0) return rc;
  // False after an integer or global solve and when one of the two reads failed. This is reported
  // ahead of a null output pointer.
  if (!r->duals) return PXERR_NO_SOLUTION;
  return out == nullptr ? PXERR_INVALID_NULL : 0;
}

// A figure of the DE per unit of the probability of the scenario's node in
// the stage of row or column k (the first stage when the tree has one); 0
// at a node that cannot happen.
double per_node_probability(const Result& r, int scenario, const std::vector<std::int32_t>& stage_final, std::size_t k,
                            double figure) {
  const std::int32_t t = r.tree.single_stage ? 0 : stage_final[k];
  // The DE weights each node's costs by its probability, so its duals carry that factor. A figure
  // of 0.5 at a node of probability 0.25 comes out as 2.
  const double p = r.tree.node_prob[static_cast<std::size_t>(t)][static_cast<std::size_t>(r.tree.node_of(scenario, t))];
  return p > 0 ? figure / p : 0.0;
}

int PXgetStocParOutcomes(pxModel handle, int scenario, double* values, double* probability) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (d->input.n_params < 0) return PXERR_STOC_NO_DATA;
  // Works before any solve, since only the tree and the parametric model are needed. After a solve
  // the cached tree is used, so the outcomes are those of that solve.
  if (int rc = prepare(*m, *d, false, nullptr); rc != 0) return rc;
  const Tree& tree = d->result->tree;
  if (scenario < 0 || scenario >= tree.scenarios) return PXERR_INVALID_INDEX;
  if (values != nullptr) path_values(d->input, tree, scenario, values);
  // The last stage has one node per scenario, so its node probability is the scenario's.
  if (probability != nullptr) *probability = tree.node_prob.back()[static_cast<std::size_t>(scenario)];
  return 0;
}

// The decision values of a scenario, and its random variables' outcomes.
void scenario_point(const Model& m, const Result& r, std::int64_t s, std::vector<double>& x) {
  const Input& in = m.stoc.get()->input;
  const std::int32_t n_dec = decision_count(m, in);
  // Decisions fill the first n_dec places and the random outcomes follow, which is the arrangement
  // row_at and the solution file rely on. The caller must have checked that r.primal is not empty.
  x.assign(static_cast<std::size_t>(n_dec + std::max(in.n_params, 0)), 0.0);
  for (std::int32_t j = 0; j < n_dec; ++j)
    x[static_cast<std::size_t>(j)] = r.primal[static_cast<std::size_t>(deteq_column(r.layout, r.tree, in, j, s))];
  path_values(in, r.tree, s, x.data() + n_dec);
}

double row_at(const ParamRow& row, const std::vector<double>& x, std::int32_t n_dec) {
  const double* w = x.data() + n_dec;
  // Both the constant and the coefficients can depend on the random outcomes w, so they are
  // evaluated afresh for each scenario. A constant of 3 and a coefficient of 2 at x = 4 give 11.
  double v = row.constant(w);
  for (const ParamRow::Term& t : row.x) v += row.coefficient(t, w) * x[static_cast<std::size_t>(t.var)];
  // The quadratic coefficient is used as it stands, with no factor of one half: 2 * x * x at x = 3
  // adds 18.
  for (const QuadTerm& q : row.q) v += q.coef * x[static_cast<std::size_t>(q.var1)] * x[static_cast<std::size_t>(q.var2)];
  return v;
}

int PXgetScenarioPrimalSolution(pxModel handle, int scenario, double* primal, double* objective) {
  Model* m;
  Result* r;
  if (int rc = solved_result(handle, scenario, m, r); rc != 0) return rc;
  if (r->primal.empty()) return PXERR_NO_SOLUTION;
  std::vector<double> x;
  scenario_point(*m, *r, scenario, x);
  const Input& in = m->stoc.get()->input;
  const std::int32_t n_dec = decision_count(*m, in);
  // Each output may be null, and then only the other is filled. Random variables are left out, so
  // primal needs n_dec places.
  if (primal != nullptr) std::copy_n(x.begin(), n_dec, primal);
  // Evaluated from the scenario's own data and not read from the DE, whose objective is the
  // expected value over the scenarios.
  if (objective != nullptr) *objective = row_at(r->param->objective, x, n_dec);
  return 0;
}

// Duals or reduced costs of a scenario: the DE's at its node, per unit of
// the node's probability.
int PXgetScenarioDualSolution(pxModel handle, int scenario, double* dual) {
  Model* m;
  Result* r;
  if (int rc = solved_duals(handle, scenario, dual, m, r); rc != 0) return rc;
  const Input& in = m->stoc.get()->input;
  for (std::size_t i = 0; i < m->program.rows.size(); ++i) {
    // Scenarios that share a node in the row's stage lead to the same row of the DE, and so get
    // the same dual.
    const auto row = static_cast<std::size_t>(deteq_row(r->layout, r->tree, in, static_cast<std::int32_t>(i), scenario));
    dual[i] = per_node_probability(*r, scenario, in.row_stage_final, i, r->dual[row]);
  }
  return 0;
}

int PXgetScenarioReducedCost(pxModel handle, int scenario, double* reduced_costs) {
  Model* m;
  Result* r;
  if (int rc = solved_duals(handle, scenario, reduced_costs, m, r); rc != 0) return rc;
  const Input& in = m->stoc.get()->input;
  // Covers decision columns only, so the caller's array needs no room for the random variables.
  for (std::int32_t j = 0; j < decision_count(*m, in); ++j) {
    const auto col = static_cast<std::size_t>(deteq_column(r->layout, r->tree, in, j, scenario));
    reduced_costs[j] =
        per_node_probability(*r, scenario, in.var_stage_final, static_cast<std::size_t>(j), r->reduced_cost[col]);
  }
  return 0;
}

std::string name_or(const std::vector<std::string>& names, std::size_t k, const char* prefix) {
  // Missing or empty names become the prefix with a number counted from 1, so index 0 with "C"
  // gives "C1".
  return k < names.size() && !names[k].empty() ? names[k] : prefix + std::to_string(k + 1);
}

int PXwriteScenarioSolutionFile(pxModel handle, int scenario, const char* file) {
  Model* m;
  Result* r;
  if (int rc = solved_result(handle, scenario, m, r); rc != 0) return rc;
  if (file == nullptr) return PXERR_INVALID_NULL;
  if (r->primal.empty()) return PXERR_NO_SOLUTION;
  std::vector<double> x;
  scenario_point(*m, *r, scenario, x);
  const Input& in = m->stoc.get()->input;
  const std::int32_t n_dec = decision_count(*m, in);
  const ParamModel& pm = *r->param;
  // The whole text is put together before the file is opened, so an exception on the way does not
  // leave an existing file truncated. The scenario is printed counting from 1, though the argument
  // counts from 0.
  std::string text = "SCENARIO " + std::to_string(scenario + 1) + " OF " + std::to_string(r->tree.scenarios) + "\n";
  text += "PROBABILITY " + number_text(r->tree.node_prob.back()[static_cast<std::size_t>(scenario)]) + "\n";
  text += "OBJECTIVE " + number_text(row_at(pm.objective, x, n_dec)) + "\n";
  text += "RANDOM VARIABLES\n";
  for (std::int32_t k = 0; k < in.n_params; ++k)
    text += "  " + name_or(m->names.vars, static_cast<std::size_t>(n_dec + k), "C") + " " +
            number_text(x[static_cast<std::size_t>(n_dec + k)]) + "\n";
  text += "VARIABLES\n";
  for (std::int32_t j = 0; j < n_dec; ++j)
    text += "  " + name_or(m->names.vars, static_cast<std::size_t>(j), "C") + " " + number_text(x[static_cast<std::size_t>(j)]) + "\n";
  text += "ROWS\n";
  for (std::size_t i = 0; i < pm.rows.size(); ++i) text += "  " + name_or(m->names.rows, i, "R") + " " + number_text(row_at(pm.rows[i], x, n_dec)) + "\n";
  std::FILE* f = std::fopen(file, "w");
  if (f == nullptr) return PXERR_UNABLE_TO_OPEN_FILE;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first in the condition so that the file is closed even after a short write. Its
  // own result matters as well, since buffered data may fail to reach the disk only at that point.
  return std::fclose(f) == 0 && ok ? 0 : PXERR_UNABLE_TO_OPEN_FILE;
}

int PXgetStocCCPInfo(pxModel handle, int query, int scenario, int set, void* result) {
  Model* m;
  Result* r;
  if (int rc = solved_result(handle, scenario, m, r); rc != 0) return rc;
  if (result == nullptr) return PXERR_INVALID_NULL;
  const Input& in = m->stoc.get()->input;
  if (set < 0 || set >= static_cast<int>(in.chance.size())) return PXERR_INVALID_INDEX;
  if (query != PX_ISINFO_CCP_VIOLATED && query != PX_DSINFO_CCP_VIOLATION) return PXERR_NOT_SUPPORTED;
  if (r->primal.empty()) return PXERR_NO_SOLUTION;
  std::vector<double> x;
  scenario_point(*m, *r, scenario, x);
  const ParamModel& pm = *r->param;
  const std::int32_t n_dec = decision_count(*m, in);
  int violated = 0;
  double violation = 0.0;
  for (const std::int32_t i : in.chance[static_cast<std::size_t>(set)].rows) {
    // The row's value includes its constant, so each row is compared with 0. For x - 100 <= 0 at x
    // = 103, v is 3 and so is the violation.
    const double v = row_at(pm.rows[static_cast<std::size_t>(i)], x, n_dec);
    double over = 0.0;
    switch (m->program.row_type[static_cast<std::size_t>(i)]) {
      case 'L': over = std::max(v, 0.0); break;
      case 'G': over = std::max(-v, 0.0); break;
      case 'E': over = std::fabs(v); break;
      default: break;
    }
    // Only violations beyond the tolerance are counted: with a constant of -100 the margin is 1e-6
    // * 100 = 1e-4. The sum below takes smaller ones too, so it can be positive while the count is
    // 0.
    if (over > CHANCE_TOLERANCE * std::max(1.0, std::fabs(pm.rows[static_cast<std::size_t>(i)].c0))) ++violated;
    violation += over;
  }
  // The type behind result depends on the query: an int for the count and a double for the total.
  if (query == PX_ISINFO_CCP_VIOLATED) *static_cast<int*>(result) = violated;
  else *static_cast<double*>(result) = violation;
  return 0;
}

// The counts of the deterministic equivalent.
int deteq_count(const Model& de, int item, int& out) {
  const Program& p = de.program;
  const Analysis& a = de.analysis;
  auto rows_of_kind = [&](RowKind k) {
    return static_cast<int>(std::count_if(a.con.begin(), a.con.end(), [&](const RowForm& f) { return f.kind == k; }));
  };
  auto nonlinear_vars = [&](bool integer) {
    // Marks each variable once, however many objectives and rows it appears in, so the result
    // counts variables and not occurrences.
    std::vector<bool> mark(static_cast<std::size_t>(p.n_vars), false);
    auto take = [&](const RowForm& f) {
      const SmallSpan quad = a.quad_of(f), nl = a.nl_of(f);
      for (std::int64_t k = 0; k < quad.count; ++k) {
        const QuadTerm& q = a.quad[static_cast<std::size_t>(quad.begin + k)];
        mark[static_cast<std::size_t>(q.var1)] = mark[static_cast<std::size_t>(q.var2)] = true;
      }
      for (std::int64_t k = 0; k < nl.count; ++k) mark[static_cast<std::size_t>(a.nl[static_cast<std::size_t>(nl.begin + k)])] = true;
    };
    for (const RowForm& f : a.obj) take(f);
    for (const RowForm& f : a.con) take(f);
    int n = 0;
    for (std::size_t j = 0; j < mark.size(); ++j)
      if (mark[j] && (p.var_type[j] != 'C') == integer) ++n;
    return n;
  };
  auto nonlinear_nonzeros = [&](const RowForm& f) {
    std::vector<std::int32_t> v;
    const SmallSpan quad = a.quad_of(f), nl = a.nl_of(f);
    for (std::int64_t k = 0; k < quad.count; ++k) {
      const QuadTerm& q = a.quad[static_cast<std::size_t>(quad.begin + k)];
      v.push_back(q.var1);
      v.push_back(q.var2);
    }
    for (std::int64_t k = 0; k < nl.count; ++k) v.push_back(a.nl[static_cast<std::size_t>(nl.begin + k)]);
    // Sorting brings repeats together for unique. A row with x1*x1, x1*x2 and a nonlinear use of
    // x2 collects 1, 1, 1, 2, 2 and counts 2.
    std::sort(v.begin(), v.end());
    return static_cast<int>(std::unique(v.begin(), v.end()) - v.begin());
  };
  auto nonzeros_of_kind = [&](RowKind k) {
    int n = 0;
    // Adds up row by row, so a variable used in two rows counts twice here, unlike in
    // nonlinear_vars.
    for (const RowForm& f : a.con)
      if (f.kind == k) n += nonlinear_nonzeros(f);
    return n;
  };
  // Each count answers to two item codes.
  switch (item) {
    case 13234: case 13312: out = p.n_vars; return 0;
    case 13236: case 13313: out = static_cast<int>(p.rows.size()); return 0;
    case 13260: case 13320: out = static_cast<int>(std::count(p.var_type.begin(), p.var_type.end(), 'B')); return 0;
    case 13261: case 13321: out = static_cast<int>(std::count(p.var_type.begin(), p.var_type.end(), 'I')); return 0;
    case 13292: case 13327: out = nonlinear_vars(false); return 0;
    case 13256: case 13318: out = nonlinear_vars(true); return 0;
    case 13293: case 13326: out = rows_of_kind(RowKind::nonlinear); return 0;
    case 13252: case 13314: out = rows_of_kind(RowKind::quadratic); return 0;
    case 13259: case 13319: out = static_cast<int>(a.con_nonz); return 0;
    // A model without an objective row reports 0 instead of reading a first entry that does not
    // exist.
    case 13329: case 13328: out = a.obj.empty() ? 0 : a.obj[0].lin.count; return 0;
    case 13263: case 13323: out = nonzeros_of_kind(RowKind::nonlinear); return 0;
    case 13264: case 13324: out = nonzeros_of_kind(RowKind::quadratic); return 0;
    case 13265: case 13325: out = a.obj.empty() ? 0 : nonlinear_nonzeros(a.obj[0]); return 0;
    default: return PXERR_NOT_SUPPORTED;
  }
}

int PXgetStocInfo(pxModel handle, int item, int, void* result) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  if (result == nullptr) return PXERR_INVALID_NULL;
  const Input& in = d->input;
  auto put_int = [&](std::int64_t v) {
    *static_cast<int*>(result) = static_cast<int>(v);
    return 0;
  };
  auto put_double = [&](double v) {
    *static_cast<double*>(result) = v;
    return 0;
  };
  switch (item) {
    case PX_DSINFO_NUM_SCENARIOS:
      // Once a tree exists its own number of scenarios is reported. Before that, the number is
      // worked out from the input without sampling. It is returned as a double.
      return put_double(d->result != nullptr ? static_cast<double>(d->result->tree.scenarios) : scenario_count(*m, in));
    case PX_ISINFO_NUM_STAGES: return put_int(in.n_stages);
    case PX_ISINFO_NUM_RANDOM: return put_int(std::max(in.n_params, 0));
    default: break;
  }
  const Result* r = d->result.get();
  // The four named figures are kept out of this range test, so that their codes reach the switches
  // below instead of being taken for counts of the DE.
  if (item >= 13234 && item <= 13329 && item != PX_ISINFO_CAUSE_SCENARIO && item != PX_DSINFO_EVMU &&
      item != PX_DSINFO_WS && item != PX_DSINFO_EM) {
    // The counts need a built DE but not a solve, so they are also available after
    // PXgetDeteqModelPtr.
    const Model* de = r != nullptr && r->deteq_built ? find_model(reinterpret_cast<pxModel>(static_cast<std::uintptr_t>(r->deteq_id))) : nullptr;
    if (de == nullptr) return PXERR_NO_SOLUTION;
    int v = 0;
    if (int rc = deteq_count(*de, item, v); rc != 0) return rc;
    return put_int(v);
  }
  if (r == nullptr || !r->figures.solved) {
    // Separates a known figure that merely awaits a solve from an item that does not exist.
    switch (item) {
      case PX_DSINFO_EV: case PX_DSINFO_EVPI: case PX_DSINFO_PINFEAS: case PX_ISINFO_STATUS:
      case PX_ISINFO_CAUSE_SCENARIO: case PX_DSINFO_EVMU: case PX_DSINFO_WS: case PX_DSINFO_EM:
        return PXERR_NO_SOLUTION;
      default: return PXERR_NOT_SUPPORTED;
    }
  }
  const Figures& f = r->figures;
  switch (item) {
    case PX_DSINFO_EV: return put_double(f.ev);
    case PX_DSINFO_PINFEAS: return put_double(f.infeasibility);
    case PX_ISINFO_STATUS: return put_int(f.status);
    case PX_ISINFO_CAUSE_SCENARIO:
      // No cause recorded is an error and not an index of -1.
      return f.cause_scenario < 0 ? PXERR_NO_SOLUTION : put_int(f.cause_scenario);
    case PX_DSINFO_WS: return f.have_ws ? put_double(f.ws) : PXERR_NO_SOLUTION;
    case PX_DSINFO_EM: return f.have_em ? put_double(f.em) : PXERR_NO_SOLUTION;
    case PX_DSINFO_EVPI:
      if (!f.have_ws) return PXERR_NO_SOLUTION;
      // An infinite WS gives an infinite figure instead of a difference with 1e30. Otherwise the
      // distance is taken without sign, so it serves both senses: EV -110 and WS -115 give 5.
      return put_double(std::fabs(f.ws) >= INFINITE_FIGURE ? INFINITE_FIGURE : std::fabs(f.ev - f.ws));
    case PX_DSINFO_EVMU:
      if (!f.have_em) return PXERR_NO_SOLUTION;
      return put_double(std::fabs(f.em) >= INFINITE_FIGURE ? INFINITE_FIGURE : std::fabs(f.em - f.ev));
    default: return PXERR_NOT_SUPPORTED;
  }
}

int PXgetCorrelationMatrix(pxModel handle, int flag, int type, int* n, int* i, int* j, double* r) {
  Model* m;
  StocData* d;
  if (int rc = data_of(handle, m, d); rc != 0) return rc;
  const Input& in = d->input;
  if (!in.has_correlation) return PXERR_NOT_SUPPORTED;
  const Correlation& c = in.correlation;
  if (n != nullptr) *n = static_cast<int>(c.r.size());
  put(i, c.i);
  put(j, c.j);
  // With r null the call ends here, so a caller can ask for the size and the index pairs without
  // causing any sampling.
  if (r == nullptr) return 0;
  if (flag == 0) {
    put(r, c.r);
    return 0;
  }
  // Measured on the samples of the tree.
  if (type == -1) type = c.type;
  if (type < PX_CORR_PEARSON || type > PX_CORR_SPEARMAN) return PXERR_INVALID_INPUT;
  if (int rc = prepare(*m, *d, false, nullptr); rc != 0) return rc;
  const Tree& tree = d->result->tree;
  for (std::size_t k = 0; k < c.r.size(); ++k) {
    // The stage is taken from the first variable of the pair. Both variables must be among the
    // sampled ones of that stage for the positions below to be valid.
    const StageOutcomes& st = tree.stages[static_cast<std::size_t>(in.rv_stage[static_cast<std::size_t>(c.i[k])])];
    const std::int64_t a = std::find(st.sampled.begin(), st.sampled.end(), c.i[k]) - st.sampled.begin();
    const std::int64_t b = std::find(st.sampled.begin(), st.sampled.end(), c.j[k]) - st.sampled.begin();
    // The samples of a stage are interleaved, one value per variable in turn. With sampled
    // variables 4, 7 and 9, variable 7 starts at offset 1 and is read at 1, 4, 7 and so on.
    const auto stride = static_cast<std::int64_t>(st.sampled.size());
    r[k] = measure_correlation(type, st.samples.data() + a, st.samples.data() + b, st.sample_size, stride);
  }
  return 0;
}

// A new model (the caller's) of the DE or of one scenario, named after the
// core: the DE compact, whatever layout the solve takes.
pxModel derived_model(pxModel handle, int* status, const std::function<int(Model&, StocData&, Model&)>& build) {
  int local = 0;
  // Lets the rest of the function write a status without testing for null each time.
  int& st = status != nullptr ? *status : local;
  Model* m;
  StocData* d;
  st = data_of(handle, m, d);
  if (st != 0) return nullptr;
  if (d->input.n_params < 0) {
    st = PXERR_STOC_NO_DATA;
    return nullptr;
  }
  if ((st = prepare(*m, *d, false, nullptr)) != 0) return nullptr;
  Model& out = solver_model(*m, false, false);
  // Everything but the user's calculation function is dropped, so solving the derived model does
  // not call the core's progress or log callbacks. The parameters, with the stochastic limits
  // applied, are kept.
  out.callbacks = CallbackSet{};
  out.callbacks.usercalc = m->callbacks.usercalc;
  out.callbacks.usercalc_data = m->callbacks.usercalc_data;
  if ((st = build(*m, *d, out)) != 0) {
    // On failure the half-built model is removed here, because the caller gets null and would have
    // no handle to delete it with.
    delete_model(out.id);
    return nullptr;
  }
  return handle_of(out);
}

pxModel PXgetDeteqModel(pxModel handle, int kind, int* status) {
  if (kind != 1 && kind != 2) {
    // An invalid handle is reported ahead of a bad kind. Both valid kinds lead to the same model.
    if (status != nullptr) *status = find_model(handle) == nullptr ? PXERR_INVALID_HANDLE : PXERR_INVALID_INPUT;
    return nullptr;
  }
  return derived_model(handle, status, [](Model& m, StocData& d, Model& out) {
    // A throwaway layout, since the new model is handed over and its solution is not mapped back
    // to scenarios here.
    Layout layout;
    return build_deteq(m, d.input, *d.result->param, d.result->tree, out, layout, false, true);
  });
}

pxModel PXgetScenarioModel(pxModel handle, int scenario, int* status) {
  return derived_model(handle, status, [&](Model& m, StocData& d, Model& out) {
    // Checked inside the builder because the number of scenarios is certain only once prepare has
    // built the tree. derived_model then deletes the empty model.
    if (scenario < 0 || scenario >= d.result->tree.scenarios) return PXERR_INVALID_INDEX;
    // The scenario's rows all hold: its chance sets do not apply to it alone.
    Input plain = d.input;
    // Cleared in a copy, so the core's own input keeps its chance sets for later solves.
    plain.chance.clear();
    Layout layout;
    return build_deteq(m, plain, *d.result->param, path_tree(d.result->tree, scenario, false), out, layout, false, true);
  });
}

pxModel PXgetDeteqModelPtr(pxModel handle, int kind, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  Model* m;
  StocData* d;
  st = data_of(handle, m, d);
  if (st != 0) return nullptr;
  if (kind != 1 && kind != 2) {
    st = PXERR_INVALID_INPUT;
    return nullptr;
  }
  if (d->input.n_params < 0) {
    st = PXERR_STOC_NO_DATA;
    return nullptr;
  }
  // Builds the DE if there is none yet, without solving it.
  st = prepare(*m, *d, true, nullptr);
  if (st != 0) return nullptr;
  // Returns the DE that the Result refers to and not a new model, so it may be in split form and
  // it forwards to the core's callbacks. The next PXsolveSP builds another one, after which this
  // handle no longer stands for the current DE.
  return reinterpret_cast<pxModel>(static_cast<std::uintptr_t>(d->result->deteq_id));
}

}  // namespace
}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXsolveSP(pxModel h, int* status) {
  return guarded([&] { return api::PXsolveSP(h, status); });
}
extern "C" int PXgetStocInfo(pxModel h, int item, int index, void* result) {
  return guarded([&] { return api::PXgetStocInfo(h, item, index, result); });
}
extern "C" int PXgetStocParOutcomes(pxModel h, int scenario, double* values, double* probability) {
  return guarded([&] { return api::PXgetStocParOutcomes(h, scenario, values, probability); });
}
extern "C" int PXgetStocCCPInfo(pxModel h, int query, int scenario, int set, void* result) {
  return guarded([&] { return api::PXgetStocCCPInfo(h, query, scenario, set, result); });
}
extern "C" int PXgetScenarioPrimalSolution(pxModel h, int scenario, double* primal, double* objective) {
  return guarded([&] { return api::PXgetScenarioPrimalSolution(h, scenario, primal, objective); });
}
extern "C" int PXgetScenarioDualSolution(pxModel h, int scenario, double* dual) {
  return guarded([&] { return api::PXgetScenarioDualSolution(h, scenario, dual); });
}
extern "C" int PXgetScenarioReducedCost(pxModel h, int scenario, double* reduced_costs) {
  return guarded([&] { return api::PXgetScenarioReducedCost(h, scenario, reduced_costs); });
}
extern "C" int PXwriteScenarioSolutionFile(pxModel h, int scenario, const char* file) {
  return guarded([&] { return api::PXwriteScenarioSolutionFile(h, scenario, file); });
}
extern "C" int PXgetCorrelationMatrix(pxModel h, int flag, int type, int* n, int* i, int* j, double* r) {
  return guarded([&] { return api::PXgetCorrelationMatrix(h, flag, type, n, i, j, r); });
}
// Functions that return a model have no return code of their own, so the guard is given the status
// pointer as well.
extern "C" pxModel PXgetDeteqModel(pxModel h, int kind, int* status) {
  return guarded_create(status, [&] { return api::PXgetDeteqModel(h, kind, status); });
}
extern "C" pxModel PXgetScenarioModel(pxModel h, int scenario, int* status) {
  return guarded_create(status, [&] { return api::PXgetScenarioModel(h, scenario, status); });
}
extern "C" pxModel PXgetDeteqModelPtr(pxModel h, int kind, int* status) {
  return guarded_create(status, [&] { return api::PXgetDeteqModelPtr(h, kind, status); });
}
