// Solving: linear programs through the LP backend; the entry points of the
// other model classes say that the class is not supported yet.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "analysis/lp_form.h"
#include "analysis/qp_form.h"
#include "solve/answer_check.h"
#include "solve/nonlinear.h"
#include "solve/reductions.h"
#include "solve/solve_paths.h"
#include "store/guard.h"
#include "store/params.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

bool has_integers(const Program& p) {
  return std::any_of(p.var_type.begin(), p.var_type.end(), [](char t) { return t != 'C'; });
}

bool is_linear(const Analysis& a) {
  auto linear = [](const RowForm& f) { return f.kind == RowKind::linear; };
  return std::all_of(a.obj.begin(), a.obj.end(), linear) && std::all_of(a.con.begin(), a.con.end(), linear);
}

// Relays the backend's progress to the model's progress callback.
class CallbackObserver : public backend::LpObserver {
 public:
  CallbackObserver(Model& m, double sense, double obj_const) : m_(m), sense_(sense), obj_const_(obj_const) {}
  int progress(const backend::LpFigures& f) override {
    m_.live.iterations = f.iterations;
    m_.live.objective = sense_ * f.objective + obj_const_;
    m_.live.infeasibility = f.infeasibility;
    m_.live.status = PX_STATUS_UNKNOWN2;
    if (m_.callbacks.progress == nullptr) return 0;
    return m_.callbacks.progress(handle_of(m_), PX_CALLBACKLOC_SOLVING, m_.callbacks.progress_data);
  }

 private:
  Model& m_;
  double sense_, obj_const_;
};

backend::LpSettings settings_of(const ParamMap& params, int method) {
  backend::LpSettings s;
  switch (method) {
    case PX_METHOD_PRIMAL: s.method = backend::Method::primal; break;
    case PX_METHOD_DUAL: s.method = backend::Method::dual; break;
    case PX_METHOD_BARRIER: s.method = backend::Method::barrier; break;
    default: s.method = backend::Method::choice; break;
  }
  s.crossover = int_param(params, PX_PARAM_BARRIER_CROSSOVER) != 0;
  s.presolve = int_param(params, PX_PARAM_PRESOLVE) != 0;
  s.scaling = int_param(params, PX_PARAM_LP_SCALING) != 0;
  s.iteration_limit = int_param(params, PX_PARAM_LP_ITERATION_LIMIT);
  const int t1 = int_param(params, PX_PARAM_LP_TIME_LIMIT);
  const int t2 = int_param(params, PX_PARAM_ALL_TIME_LIMIT);
  int t = -1;
  if (t1 >= 0) t = t1;
  if (t2 >= 0) t = t < 0 ? t2 : std::min(t, t2);
  s.time_limit = t;
  const double ptol = double_param(params, PX_PARAM_PRIMAL_TOLERANCE);
  const double dtol = double_param(params, PX_PARAM_OPTIMALITY_TOLERANCE);
  if (ptol > 0) s.primal_tolerance = ptol;
  if (dtol > 0) s.dual_tolerance = dtol;
  return s;
}

int method_code(backend::Method m) {
  switch (m) {
    case backend::Method::primal: return PX_METHOD_PRIMAL;
    case backend::Method::barrier: return PX_METHOD_BARRIER;
    default: return PX_METHOD_DUAL;
  }
}

// A model without variables: every row is a constant that holds or not.
void solve_without_variables(Model& m) {
  Solution& s = m.solution;
  const Program& p = m.program;
  s = Solution{};
  s.status = PX_STATUS_BASIC_OPT;
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    double lo, up;
    row_bounds(p.row_type[i], m.analysis.con[i].constant, p.row_range.empty() ? 0.0 : p.row_range[i], lo, up);
    if (lo > 1e-9 || up < -1e-9) s.status = PX_STATUS_INFEASIBLE;
    s.slack.push_back(p.row_type[i] == 'G' ? -lo : up);
    s.dual.push_back(0.0);
  }
  s.objective = m.analysis.obj.empty() ? 0.0 : m.analysis.obj[0].constant;
  s.primal_available = s.dual_available = true;
}

// Settles a program that the LP solver must not see: a number that is not
// finite gives a numeric error in the row that holds it (-1 the
// objective), a bound that no value can meet an infeasible program.
// Returns true when the solution is settled so.
bool settle_without_solver(Model& m, const backend::LpProblem& lp) {
  auto settle = [&](std::int32_t status, std::int32_t row) {
    m.solution = Solution{};
    m.solution.status = status;
    m.error_row = row;
    return true;
  };
  for (std::int32_t j = 0; j < lp.n_cols; ++j) {
    const auto c = static_cast<std::size_t>(j);
    if (!std::isfinite(lp.obj[c])) return settle(PX_STATUS_NUM_ERR, -1);
    for (std::int64_t k = lp.col_start[c]; k < lp.col_start[c + 1]; ++k)
      if (!std::isfinite(lp.values[static_cast<std::size_t>(k)]))
        return settle(PX_STATUS_NUM_ERR, lp.row_index[static_cast<std::size_t>(k)]);
  }
  for (std::int32_t i = 0; i < lp.n_rows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    if (!std::isfinite(m.analysis.con[r].constant)) return settle(PX_STATUS_NUM_ERR, i);
  }
  // A bound that is not a number counts as one that cannot be met.
  auto impossible = [](double lo, double up) { return !(lo < backend::INF && up > -backend::INF); };
  for (std::size_t i = 0; i < lp.row_lower.size(); ++i)
    if (impossible(lp.row_lower[i], lp.row_upper[i])) return settle(PX_STATUS_INFEASIBLE, -1);
  for (std::size_t j = 0; j < lp.col_lower.size(); ++j)
    if (impossible(lp.col_lower[j], lp.col_upper[j])) return settle(PX_STATUS_INFEASIBLE, -1);
  return false;
}

}  // namespace

backend::LpSettings lp_settings(const Model& m, int method) { return settings_of(m.params, method); }

const char* method_name(backend::Method m) {
  switch (m) {
    case backend::Method::primal: return "primal simplex";
    case backend::Method::dual: return "dual simplex";
    case backend::Method::barrier: return "barrier";
    default: return "the library's choice";
  }
}

namespace {

// The methods tried one after the other until an answer passes the check:
// the one asked for first, then the other simplex and the barrier, which
// start afresh without presolve.
std::vector<backend::Method> method_order(backend::Method asked) {
  using backend::Method;
  switch (asked) {
    case Method::primal: return {Method::primal, Method::dual, Method::barrier};
    case Method::barrier: return {Method::barrier, Method::dual, Method::primal};
    default: return {Method::dual, Method::primal, Method::barrier};
  }
}

}  // namespace

LpAttempt attempt_lp(Model& m, const backend::LpProblem& lp, const backend::LpSettings& settings, bool quadratic) {
  const Program& p = m.program;
  const Analysis& a = m.analysis;
  const double sense = !p.obj_sense.empty() && p.obj_sense[0] == PX_MAX ? -1.0 : 1.0;
  const double obj_const = a.obj.empty() ? 0.0 : a.obj[0].constant;
  LpAttempt out;
  m.live.method = method_code(settings.method);
  CallbackObserver observer(m, sense, obj_const);
  Solution& s = out.solution;
  log_line(m, "LP: " + std::to_string(lp.n_rows) + " rows, " + std::to_string(lp.n_cols) + " columns, " +
                  std::to_string(lp.values.size()) + " nonzeros; method " + method_name(settings.method));
  const std::unique_ptr<backend::LpBackend> clp = backend::make_clp_backend();
  if (clp == nullptr) {
    s.status = PX_STATUS_UNKNOWN2;
    out.rc = module_not_loaded(m);
    out.final = true;
    return out;
  }
  const backend::LpResult r = clp->solve(lp, settings, &observer);

  using backend::Outcome;
  if (r.outcome == Outcome::out_of_memory || r.outcome == Outcome::error) {
    s.status = PX_STATUS_UNKNOWN2;
    out.rc = r.outcome == Outcome::out_of_memory ? PXERR_OUT_OF_MEMORY : PXERR_INTERNAL_ERROR;
    out.final = true;
    return out;
  }
  switch (r.outcome) {
    case Outcome::optimal: s.status = r.basic ? PX_STATUS_BASIC_OPT : PX_STATUS_OPTIMAL; break;
    case Outcome::infeasible: s.status = PX_STATUS_INFEASIBLE; break;
    case Outcome::unbounded: s.status = PX_STATUS_UNBOUNDED; break;
    case Outcome::infeasible_or_unbounded: s.status = PX_STATUS_INFORUNB; break;
    case Outcome::iteration_limit:
    case Outcome::time_limit:
    case Outcome::interrupted:
      s.status = r.primal_feasible ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2;
      out.rc = r.outcome == Outcome::iteration_limit ? PXERR_ITERATION_LIMIT
               : r.outcome == Outcome::time_limit    ? PXERR_TIME_LIMIT
                                                     : PXERR_USER_INTERRUPT;
      out.final = true;
      break;
    case Outcome::failed:
    case Outcome::out_of_memory:
    case Outcome::error: s.status = PX_STATUS_UNKNOWN2; break;
  }
  out.optimal = r.outcome == Outcome::optimal;
  // Infeasible and unbounded verdicts stand as the solver gave them.
  if (r.outcome == Outcome::infeasible || r.outcome == Outcome::unbounded || r.outcome == Outcome::infeasible_or_unbounded)
    out.final = true;
  out.iterations = r.iterations;
  s.method_used = method_code(r.method_used);
  s.barrier_iterations = static_cast<std::int32_t>(r.barrier_iterations);
  s.simplex_iterations = static_cast<std::int32_t>(r.iterations);
  s.primal_infeasibility = r.primal_infeasibility;
  s.dual_infeasibility = r.dual_infeasibility;
  s.primal = r.x;
  s.col_status = r.col_status;
  s.row_status = r.row_status;
  s.reduced_cost.resize(r.reduced_cost.size());
  for (std::size_t j = 0; j < r.reduced_cost.size(); ++j) s.reduced_cost[j] = sense * r.reduced_cost[j];
  s.dual.resize(r.row_dual.size());
  for (std::size_t i = 0; i < r.row_dual.size(); ++i) s.dual[i] = sense * r.row_dual[i];
  s.slack.resize(r.row_activity.size());
  for (std::size_t i = 0; i < r.row_activity.size(); ++i) {
    const double rhs = row_rhs(a.con[i]);
    s.slack[i] = p.row_type[i] == 'G' ? r.row_activity[i] - rhs : rhs - r.row_activity[i];
  }
  double obj = obj_const;
  for (std::size_t j = 0; j < s.primal.size(); ++j) obj += sense * lp.obj[j] * s.primal[j];
  if (quadratic) obj += quadratic_objective(m, s.primal);
  s.solved_kind = quadratic ? PX_KIND_CONVEX_QP : PX_KIND_LP;
  s.objective = obj;
  s.dual_objective = obj;  // equal at an optimum; only read after one
  s.primal_available = !s.primal.empty();
  s.dual_available = out.optimal;
  return out;
}

bool settle_lp(Model& m, const backend::LpProblem& lp, int* status, int& rc) {
  rc = PXERR_NO_ERROR;
  bool settled = settle_without_solver(m, lp);
  // A finite row coefficient beyond the solvers' reach is refused (a large
  // objective goes to CLP scaled down).
  if (const std::int32_t row = settled ? NO_ROW : out_of_range_row(lp, false); row != NO_ROW) {
    m.solution = Solution{};
    m.solution.status = PX_STATUS_UNKNOWN2;
    m.error_row = row;
    if (status) *status = PX_STATUS_UNKNOWN2;
    rc = PXERR_COEFFICIENT_RANGE;
    return true;
  }
  if (!settled && m.program.n_vars == 0) {
    solve_without_variables(m);
    settled = true;
  }
  if (settled && status) *status = m.solution.status;
  return settled;
}

bool better_unchecked(const LpAttempt& a, const LpAttempt& kept) {
  if (!a.checked) return false;
  if (!kept.checked) return true;
  return a.check.primal_feasible && !kept.check.primal_feasible;
}

bool check_attempt(Model& m, LpAttempt& a) {
  if (!a.optimal) return false;
  a.check = check_continuous(m, a.solution, check_tolerances(m.params));
  a.checked = true;
  log_line(m, std::string(a.solution.solved_kind == PX_KIND_LP ? "LP" : "QP") + ": " + a.check.text());
  return a.check.passed;
}

int finish_attempt(Model& m, LpAttempt&& a, const char* what, int* status) {
  const int rc = a.rc;
  finish_solve(m, std::move(a.solution), what, a.iterations, status);
  return rc;
}

int finish_overflow(Model& m, LpAttempt&& a, const char* what, int* status) {
  // The objective at the solver's point overflowed: a numerical error in
  // the objective row, not an answer.
  Solution s;
  s.status = PX_STATUS_NUM_ERR;
  s.solved_kind = a.solution.solved_kind;
  m.error_row = -1;
  finish_solve(m, std::move(s), what, a.iterations, status);
  return PXERR_NO_ERROR;
}

int finish_unchecked(Model& m, LpAttempt&& a, const char* what, int* status) {
  // The values stay readable; the status says what can be said of them.
  Solution& s = a.solution;
  const bool feasible = a.checked && a.check.primal_feasible && std::isfinite(s.objective);
  s.status = feasible ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2;
  s.dual_available = false;
  s.col_status.clear();
  s.row_status.clear();
  log_line(m, std::string(what) + ": no answer passed the check against the model");
  finish_solve(m, std::move(a.solution), what, a.iterations, status);
  return PXERR_ANSWER_CHECK_FAILED;
}

// Runs the LP solve of the model: each method in turn until an answer
// passes the check; returns the library status of the call.
int solve_lp(Model& m, int method, int* status) {
  const Program& p = m.program;
  m.error_row = -1;
  backend::LpProblem lp = build_lp(m);
  if (int rc = 0; settle_lp(m, lp, status, rc)) return rc;
  backend::LpSettings settings = settings_of(m.params, method);
  // The presolve runs where it can find something; on a program without a
  // candidate of any of its reductions it would only copy the program.
  if (settings.presolve && first_reduction(lp) == nullptr) {
    settings.presolve = false;
    log_line(m, "LP: nothing for the presolve to reduce; solved without it");
  }
  m.live = LiveFigures{};
  m.live.method = method_code(settings.method);
  // The solution is filled aside and taken over whole, so that a failure
  // on the way never leaves half of one.
  m.solution = Solution{};
  {
    const Analysis& a = m.analysis;
    CallbackObserver observer(m, p.obj_sense.empty() || p.obj_sense[0] != PX_MAX ? 1.0 : -1.0,
                              a.obj.empty() ? 0.0 : a.obj[0].constant);
    if (observer.progress(backend::LpFigures{}) != 0) {
      m.solution.status = PX_STATUS_UNKNOWN2;
      if (status) *status = m.solution.status;
      return PXERR_USER_INTERRUPT;
    }
  }
  SolveLimits limits;
  limits.seconds = settings.time_limit;
  const std::vector<backend::Method> order = method_order(settings.method);
  LpAttempt kept;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) {
      if (limits.out_of_time()) break;
      settings.method = order[k];
      settings.presolve = false;
      settings.time_limit = limits.remaining();
      log_line(m, std::string(kept.checked ? "LP: no answer passed the check yet" : "LP: no optimum yet") + "; the " +
                      method_name(order[k]) + " solves again");
    }
    LpAttempt a = attempt_lp(m, lp, settings, false);
    if (a.final || check_attempt(m, a)) return finish_attempt(m, std::move(a), "LP", status);
    if (a.checked && a.check.overflow) return finish_overflow(m, std::move(a), "LP", status);
    if (k == 0 || better_unchecked(a, kept)) kept = std::move(a);
  }
  // No method claimed an optimum: the first one's end stands.
  if (!kept.checked) return finish_attempt(m, std::move(kept), "LP", status);
  return finish_unchecked(m, std::move(kept), "LP", status);
}

}  // namespace pelka

namespace pelka::api {

int PXoptimize(pxModel handle, int method, int* status) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  if (method < PX_METHOD_FREE || method > PX_METHOD_BARRIER) return PXERR_INVALID_INPUT;
  if (has_integers(m->program)) {
    if (status) *status = PX_STATUS_UNKNOWN2;
    return PXERR_NOT_SUPPORTED;
  }
  if (!is_linear(m->analysis)) {
    // Rows that linearise make an integer program of their own; the other
    // nonlinear models go to the nonlinear solvers.
    if (const int rc = run_mip(*m, status); rc != PXERR_NOT_SUPPORTED) return rc;
    return solve_nonlinear_continuous(*m, status);
  }
  return solve_lp(*m, method, status);
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXoptimize(pxModel handle, int method, int* status) {
  return guarded([&] { return api::PXoptimize(handle, method, status); });
}
extern "C" int PXsolveGOP(pxModel handle, int* status) {
  return guarded([&] { return api::PXsolveGOP(handle, status); });
}
