// Integer programs: branch and cut through the integer backend, the next
// best solutions of a K-best sequence, the block-structured entry, the
// duals of the program with its integers fixed, and the MIP queries.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "analysis/analysis.h"
#include "analysis/lp_form.h"
#include "analysis/mip_form.h"
#include "analysis/row_code.h"
#include "code/evaluator.h"
#include "solve/answer_check.h"
#include "solve/nonlinear.h"
#include "solve/solve_paths.h"
#include "store/guard.h"
#include "store/params.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

// A hard iteration limit at or above this value is read as no limit at all.
constexpr std::int32_t NO_BRANCH_LIMIT = 2147483640;

// The parameter's default value.
double default_of(int number) {
  // A number that find_param does not know gives 0.0, so comparing a parameter with its default
  // stays defined.
  const ParameterInfo* def = find_param(number);
  return def != nullptr ? def->default_value : 0.0;
}

// The default is held as a double. It is cast here so that both sides are compared as the integers
// the search is given.
bool changed_int(const ParamMap& p, int number) { return int_param(p, number) != static_cast<int>(default_of(number)); }

// Limits that are not set become -1, negative gaps become 0, and tolerances that are not positive
// leave the value the settings object starts with. The form supplies the sense and the constant
// that the cutoff needs, so it must be built first.
backend::MipSettings mip_settings_of(const ParamMap& p, const MipForm& form, bool hurdle_set) {
  backend::MipSettings s;
  s.root_cuts = int_param(p, PX_PARAM_MIP_ROOT_CUTS);
  s.node_cuts = int_param(p, PX_PARAM_MIP_TREE_CUTS);
  constexpr int PROBING = backend::cuts::PLANT | backend::cuts::DISAGGREGATION | backend::cuts::COEFFICIENT;
  // Level 0 takes these three cut families out of both masks, whatever the cut parameters say.
  // This has to come before the masks are compared with their defaults below, so that a family
  // switched off here counts as changed when the default has it on.
  if (int_param(p, PX_PARAM_MIP_PROBING_LEVEL) == 0) {
    s.root_cuts &= ~PROBING;
    s.node_cuts &= ~PROBING;
  }
  // What the search takes over from CBC's own program: the cut generators
  // and strategy settings that a parameter set apart from the default.
  s.cuts_changed = (s.root_cuts ^ static_cast<int>(default_of(PX_PARAM_MIP_ROOT_CUTS))) |
                   (s.node_cuts ^ static_cast<int>(default_of(PX_PARAM_MIP_TREE_CUTS)));
  // A flag goes up when the value differs from the default; a parameter explicitly set to its
  // default leaves it down. The values themselves are copied below in either case.
  if (changed_int(p, PX_PARAM_MIP_HEURISTICS)) s.changed |= backend::changed::HEURISTICS;
  if (changed_int(p, PX_PARAM_MIP_NODE_SELECTION)) s.changed |= backend::changed::NODE_SELECTION;
  if (changed_int(p, PX_PARAM_MIP_STRONG_BRANCHING)) s.changed |= backend::changed::STRONG_BRANCHING;
  if (changed_int(p, PX_PARAM_MIP_ROOT_CUT_PASSES)) s.changed |= backend::changed::ROOT_PASSES;
  if (changed_int(p, PX_PARAM_MIP_TREE_CUT_PASSES)) s.changed |= backend::changed::TREE_PASSES;
  if (double_param(p, PX_PARAM_MIP_INTEGRALITY_TOLERANCE) != default_of(PX_PARAM_MIP_INTEGRALITY_TOLERANCE))
    s.changed |= backend::changed::INTEGER_TOLERANCE;
  s.heuristics = int_param(p, PX_PARAM_MIP_HEURISTICS);
  s.node_selection = int_param(p, PX_PARAM_MIP_NODE_SELECTION);
  s.strong_branching = int_param(p, PX_PARAM_MIP_STRONG_BRANCHING);
  s.root_passes = int_param(p, PX_PARAM_MIP_ROOT_CUT_PASSES);
  s.tree_passes = int_param(p, PX_PARAM_MIP_TREE_CUT_PASSES);
  const int t1 = int_param(p, PX_PARAM_MIP_TIME_LIMIT), t2 = int_param(p, PX_PARAM_ALL_TIME_LIMIT);
  // A negative limit means none, and the smaller of the limits that are set wins: 60 and 30 give
  // 30, -1 and 30 give 30, -1 and -1 give -1. Zero counts as a limit, not as unset.
  int t = t1 >= 0 ? t1 : -1;
  if (t2 >= 0) t = t < 0 ? t2 : std::min(t, t2);
  s.time_limit = t;
  const double iterations = double_param(p, PX_PARAM_MIP_ITERATION_LIMIT);
  s.iteration_limit = iterations >= 0 ? static_cast<std::int64_t>(iterations) : -1;
  const int branches = int_param(p, PX_PARAM_HARD_ITERATION_LIMIT);
  // Both a negative value and one in the "no limit" range end up as -1, so the backend sees a
  // single way of saying unlimited.
  s.node_limit = branches >= 0 && branches < NO_BRANCH_LIMIT ? branches : -1;
  s.relative_gap = std::max(0.0, double_param(p, PX_PARAM_MIP_REL_GAP));
  s.relative_gap_delay = std::max(0, int_param(p, PX_PARAM_MIP_TIME_TO_RELATIVE_GAP));
  s.absolute_gap = std::max(0.0, double_param(p, PX_PARAM_MIP_ABS_GAP));
  const double tol = double_param(p, PX_PARAM_MIP_INTEGRALITY_TOLERANCE);
  if (tol > 0) s.integer_tolerance = tol;
  // The inverse of MipRelay::model_value: the hurdle is given in the model's terms, the cutoff in
  // those of the minimisation without its constant. With sense -1, a constant of 10 and a hurdle
  // of 50 the cutoff is -(50 - 10) = -40.
  if (hurdle_set) s.cutoff = form.sense * (double_param(p, PX_PARAM_MIP_HURDLE) - form.obj_const);
  // Without an objective one feasible point is as good as another, so the search may stop at the
  // first. status_of reports such a result as feasible, not optimal.
  s.first_solution = !form.has_objective;
  const double ptol = double_param(p, PX_PARAM_PRIMAL_TOLERANCE), dtol = double_param(p, PX_PARAM_OPTIMALITY_TOLERANCE);
  if (ptol > 0) s.lp.primal_tolerance = ptol;
  if (dtol > 0) s.lp.dual_tolerance = dtol;
  return s;
}

// Relays the search to the model's callbacks.
class MipRelay : public backend::MipObserver {
 public:
  // The form is held by reference and its objective is read whenever a solution arrives, so the
  // form must outlive the relay's use and keep its problem until the last search has ended.
  MipRelay(Model& m, const MipForm& form) : m_(m), form_(form) {}
  int progress(const backend::MipFigures& f) override {
    LiveFigures& live = m_.live;
    live.iterations = f.iterations;
    live.steps = f.nodes;
    live.active = f.active_nodes;
    live.has_bound = true;
    live.bound = model_value(f.bound);
    // Without a solution the objective keeps its former value; the status on the next line tells a
    // reader whether it means anything.
    if (f.has_solution) live.objective = model_value(f.objective);
    live.status = f.has_solution ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2;
    // The live figures are written before the callback runs, so PXgetCurrentMIPSolutionInfo called
    // from inside it reads the current ones. The callback's result is handed back to the search,
    // and a nonzero one asks it to stop.
    if (m_.callbacks.progress == nullptr) return 0;
    return m_.callbacks.progress(handle_of(m_), PX_CALLBACKLOC_SOLVING, m_.callbacks.progress_data);
  }
  bool wants_solutions() const override { return m_.callbacks.mip != nullptr; }
  // The incumbent's objective is taken at its values: a preprocessed
  // search counts its own.
  int new_solution(const backend::MipFigures&, const std::vector<double>& x) override {
    if (m_.callbacks.mip == nullptr) return 0;
    const std::vector<double>& c = form_.problem.lp.obj;
    double objective = 0.0;
    // The sum is in the minimising direction and without the constant; model_value turns it back
    // below. Both lengths bound the loop, so neither vector is read past its end.
    for (std::size_t j = 0; j < c.size() && j < x.size(); ++j) objective += c[j] * x[j];
    return m_.callbacks.mip(handle_of(m_), m_.callbacks.mip_data, model_value(objective), x.data());
  }

 private:
  double model_value(double v) const {
    // A value at or beyond INF stands for "no bound". It just takes the sign of the sense: adding
    // the constant would make it look like a real figure.
    if (!std::isfinite(v) || std::fabs(v) >= backend::INF) return form_.sense * v;
    return form_.sense * v + form_.obj_const;
  }
  Model& m_;
  const MipForm& form_;
};

// A number the solvers must not see.
bool has_bad_number(const backend::MipProblem& p) {
  auto bad = [](const std::vector<double>& v) {
    return std::any_of(v.begin(), v.end(), [](double d) { return std::isnan(d); });
  };
  // Row bounds may be infinite, for one-sided rows, so they are tested for NaN alone. Costs and
  // coefficients must be finite as well, which the tests below add.
  if (bad(p.lp.obj) || bad(p.lp.values) || bad(p.lp.row_lower) || bad(p.lp.row_upper)) return true;
  return std::any_of(p.lp.obj.begin(), p.lp.obj.end(), [](double d) { return !std::isfinite(d); }) ||
         std::any_of(p.lp.values.begin(), p.lp.values.end(), [](double d) { return !std::isfinite(d); });
}

// The rows' values at x: slacks, infeasibility and the objective.
void evaluate_rows(const Model& m, MipState& s) {
  // Works from the model's own rows and not from the reformulated problem, so the figures describe
  // what the caller stated. s.x must already hold a value for each of the model's variables.
  const Program& p = m.program;
  std::vector<double> stack;
  s.slack.assign(p.rows.size(), 0.0);
  s.row_infeasibility = 0.0;
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    double f = 0.0;
    if (row_value(m, p.rows[i], m.analysis.con[i], s.x.data(), stack, f) != 0) continue;
    const char type = p.row_type[i];
    // Rows are compared with zero, and the slack is positive on the feasible side. An 'L' row with
    // f = -2 has slack 2 and adds no infeasibility; a 'G' row with f = -2 has slack -2 and adds 2.
    // Rows of other types get a slack but add nothing to the infeasibility.
    s.slack[i] = type == 'G' ? f : -f;
    if (type == 'G') s.row_infeasibility += std::max(0.0, -f);
    else if (type == 'L') s.row_infeasibility += std::max(0.0, f);
    else if (type == 'E') s.row_infeasibility += std::fabs(f);
  }
  if (!p.objectives.empty()) {
    double f = 0.0;
    // If the objective row does not evaluate, the objective that the search reported stays in
    // place.
    if (row_value(m, p.objectives[0], m.analysis.obj[0], s.x.data(), stack, f) == 0) s.objective = f;
  }
  // Adds up the distances to the nearest whole number: 2.9 and 4.0 give 0.1. The model's own
  // variables are counted here, not the columns added by reformulation.
  s.integer_infeasibility = 0.0;
  for (std::size_t j = 0; j < s.x.size(); ++j)
    if (p.var_type[j] != 'C') s.integer_infeasibility += std::fabs(s.x[j] - std::round(s.x[j]));
}

// The status says what is known about the model, rc why the search ended. A stop by a limit sets
// rc and still reports a feasible status when there is a point. A failed search leaves rc at
// PXERR_NO_ERROR, which is what lets the loop in run_mip go on to its second setup.
int status_of(backend::MipOutcome o, bool has_solution, bool has_objective, int& rc) {
  using backend::MipOutcome;
  rc = PXERR_NO_ERROR;
  switch (o) {
    case MipOutcome::optimal: return has_objective ? PX_STATUS_OPTIMAL : PX_STATUS_FEASIBLE;
    case MipOutcome::infeasible: return PX_STATUS_INFEASIBLE;
    case MipOutcome::unbounded: return PX_STATUS_UNBOUNDED;
    case MipOutcome::node_limit:
    case MipOutcome::iteration_limit: rc = PXERR_ITERATION_LIMIT; break;
    case MipOutcome::time_limit: rc = PXERR_TIME_LIMIT; break;
    case MipOutcome::interrupted: rc = PXERR_USER_INTERRUPT; break;
    case MipOutcome::out_of_memory: rc = PXERR_OUT_OF_MEMORY; return PX_STATUS_UNKNOWN2;
    case MipOutcome::error: rc = PXERR_INTERNAL_ERROR; return PX_STATUS_UNKNOWN2;
    case MipOutcome::failed: return has_solution ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2;
  }
  // Reached by the limits and the interruption, whose rc is already set.
  return has_solution ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2;
}

// The model's state after a search: its solution (integer values that are
// whole within the tolerance rounded), the rows and the objective there.
MipState state_of(const Model& m, const MipForm& form, const backend::MipResult& r,
                  const backend::MipSettings& settings, int& rc) {
  MipState s;
  s.solved = true;
  // A point that comes with an out-of-memory or error outcome is not taken over, even if the
  // backend marks one as present.
  s.has_solution = r.has_solution && r.outcome != backend::MipOutcome::out_of_memory &&
                   r.outcome != backend::MipOutcome::error;
  s.status = status_of(r.outcome, s.has_solution, form.has_objective, rc);
  s.branches = r.nodes;
  s.iterations = r.iterations;
  // The same rule as in MipRelay::model_value: an infinite bound takes the sign but not the
  // constant.
  s.bound = std::fabs(r.bound) >= backend::INF ? form.sense * r.bound : form.sense * r.bound + form.obj_const;
  if (s.has_solution) {
    s.full_x = r.x;
    // With a tolerance of 1e-6, 2.9999999 becomes 3 while 2.9 stays as it is. Values further off
    // are left alone so that the check of the answer still sees them.
    for (std::size_t j = 0; j < s.full_x.size(); ++j)
      if (form.problem.integer[j] != 0 && std::fabs(s.full_x[j] - std::round(s.full_x[j])) <= settings.integer_tolerance)
        s.full_x[j] = std::round(s.full_x[j]);
    // The model's variables are the first n_vars columns; those after them come from the
    // reformulation. full_x keeps them all, because fixed_integer_lp needs a value for each
    // column.
    s.x.assign(s.full_x.begin(), s.full_x.begin() + m.program.n_vars);
    s.objective = form.sense * r.objective + form.obj_const;
    evaluate_rows(m, s);
    // Runs after evaluate_rows, which may have replaced the objective by the value of the model's
    // own row, so that an optimal answer shows no gap between objective and bound.
    if (s.status == PX_STATUS_OPTIMAL) s.bound = s.objective;
  }
  return s;
}

// The LP of the program with its integer columns fixed at x's values (and
// the members of the special ordered sets that are 0 fixed at 0).
backend::LpProblem fixed_integer_lp(const backend::MipProblem& p, const std::vector<double>& x) {
  // Works on a copy, so the stored problem keeps its bounds and can be used again. x has to cover
  // the columns of the reformulated problem, which is why callers pass full_x and not x.
  backend::LpProblem lp = p.lp;
  for (std::size_t j = 0; j < x.size(); ++j)
    if (p.integer[j] != 0) lp.col_lower[j] = lp.col_upper[j] = std::round(x[j]);
  // Holding the zero members at 0 keeps the pattern of the set that the search chose; the LP knows
  // nothing of sets and could otherwise make too many members nonzero. Members that are not 0 keep
  // their range and can still move.
  for (const backend::SosSet& set : p.sos)
    for (std::int32_t j : set.cols)
      if (x[static_cast<std::size_t>(j)] == 0.0)
        lp.col_lower[static_cast<std::size_t>(j)] = lp.col_upper[static_cast<std::size_t>(j)] = 0.0;
  return lp;
}

// The check of a search's solution; when it does not pass, the
// continuous values are found again by the LP with the integers fixed
// (which gives them at the LP solver's accuracy) and checked once more.
AnswerCheck checked_solution(Model& m, const MipForm& form, const CheckTolerances& tol, MipState& s) {
  AnswerCheck c = check_integer(m, s.x, s.objective, tol);
  log_line(m, "MIP: " + c.text());
  if (c.passed) return c;
  backend::LpSettings settings;
  settings.method = backend::Method::dual;
  const std::unique_ptr<backend::LpBackend> clp = backend::make_clp_backend();
  // Here and when the LP is not solved to optimality, the first check is returned and s stays as
  // it was, so the result still describes s.
  if (clp == nullptr) return c;  // (nothing to find them again with)
  const backend::LpResult r = clp->solve(fixed_integer_lp(form.problem, s.full_x), settings, nullptr);
  if (r.outcome != backend::Outcome::optimal) return c;
  // The new values are tried on a copy, and s is replaced only after the second check passes. The
  // status, the node count and the other figures of the search carry over with the copy.
  MipState polished = s;
  polished.full_x = r.x;
  // The integers come from the search's point, not from the LP, so small deviations in the LP's
  // values cannot make them fractional again.
  for (std::size_t j = 0; j < polished.full_x.size(); ++j)
    if (form.problem.integer[j] != 0) polished.full_x[j] = std::round(s.full_x[j]);
  polished.x.assign(polished.full_x.begin(), polished.full_x.begin() + m.program.n_vars);
  evaluate_rows(m, polished);
  const AnswerCheck again = check_integer(m, polished.x, polished.objective, tol);
  log_line(m, "MIP: with the continuous values from the LP at the integer values: " + again.text());
  if (again.passed) {
    s = std::move(polished);
    return again;
  }
  return c;
}

bool binary_var(const Program& p, std::size_t j) {
  // A general integer variable whose bounds lie within 0 and 1 can take no other whole values, so
  // it counts as binary too.
  return p.var_type[j] == 'B' || (p.var_type[j] == 'I' && p.lower[j] >= 0.0 && p.upper[j] <= 1.0);
}

}  // namespace

bool has_integer_parts(const Model& m) {
  const Program& p = m.program;
  // Sets and semicontinuous variables count even when all variables are continuous, because they
  // too ask for a search over alternatives.
  return std::any_of(p.var_type.begin(), p.var_type.end(), [](char t) { return t != 'C'; }) ||
         !m.side.set_type.empty() || !m.side.semicont_var.empty();
}

int run_mip(Model& m, int* status) {
  MipForm form;
  // On failure the function returns before any state is reset, so the result of an earlier solve
  // stays in the model.
  if (int rc = build_mip(m, form); rc != 0) {
    if (status) *status = PX_STATUS_UNKNOWN2;
    return rc;
  }
  {
    // The reset of m.mip would also empty the K-best store, so the store is moved out and back in.
    // PXgetNextBestMIPSol relies on this: it holds a reference to the store across this call and
    // adds to it afterwards.
    KBestStore kept = std::move(m.mip.kbest);
    m.mip = MipState{};
    m.mip.kbest = std::move(kept);
  }
  m.error_row = -1;
  m.solution = Solution{};
  // A bad number is reported through the status, with a return code of PXERR_NO_ERROR. Callers
  // have to look at both.
  if (has_bad_number(form.problem)) {
    m.solution.status = m.mip.status = PX_STATUS_NUM_ERR;
    if (status) *status = PX_STATUS_NUM_ERR;
    return PXERR_NO_ERROR;
  }
  if (const std::int32_t row = out_of_range_row(form.problem.lp, true); row != NO_ROW) {
    // Keeps the row that is out of range, so the caller can be told where the coefficient stands.
    m.error_row = row;
    m.solution.status = m.mip.status = PX_STATUS_UNKNOWN2;
    if (status) *status = PX_STATUS_UNKNOWN2;
    log_line(m, "MIP: a coefficient of 1e25 or more is beyond the solvers' range");
    return PXERR_COEFFICIENT_RANGE;
  }
  const bool hurdle = int_param(m.params, PX_PARAM_MIP_HURDLE_SET) != 0;
  backend::MipSettings settings = mip_settings_of(m.params, form, hurdle);
  m.live = LiveFigures{};
  MipRelay relay(m, form);
  // A first report with empty figures fills the live state and gives the caller a chance to stop
  // before any search starts.
  if (relay.progress(backend::MipFigures{}) != 0) {
    m.solution.status = m.mip.status = PX_STATUS_UNKNOWN2;
    if (status) *status = PX_STATUS_UNKNOWN2;
    return PXERR_USER_INTERRUPT;
  }
  log_line(m, "MIP: " + std::to_string(form.problem.lp.n_rows) + " rows, " + std::to_string(form.problem.lp.n_cols) +
                  " columns (" + std::to_string(form.added_cols) + " added by reformulation)");
  const std::unique_ptr<backend::MipBackend> cbc = backend::make_cbc_backend();
  if (cbc == nullptr) {
    m.mip.status = PX_STATUS_UNKNOWN2;
    return solver_not_loaded(m, status);
  }
  const CheckTolerances tolerances = check_tolerances(m.params);
  SolveLimits limits;
  // One limit covers both setups of the search. The second gets what the first left over, and is
  // not started when no time remains.
  limits.seconds = settings.time_limit;
  int rc = PXERR_NO_ERROR;
  MipState s;
  AnswerCheck check;
  // CBC's own program's strategy first; when its answer does not pass the
  // check (or it failed), the library's own setup of the search.
  for (const backend::MipStrategy strategy : {backend::MipStrategy::cbc_program, backend::MipStrategy::library}) {
    if (strategy == backend::MipStrategy::library) {
      if (limits.out_of_time()) break;
      settings.strategy = strategy;
      settings.time_limit = limits.remaining();
      log_line(m, "MIP: the library's own setup of the search solves again");
    }
    // While this flag is up, PXgetCurrentMIPSolutionInfo answers from the live figures; once it is
    // down, from the stored state. It surrounds just the search, since m.mip still holds the empty
    // state until the end of this function.
    m.mip.running = true;
    const backend::MipResult r = cbc->solve(form.problem, settings, &relay);
    m.mip.running = false;
    if (!r.setup.empty()) log_line(m, "MIP: " + r.setup);
    int attempt_rc = PXERR_NO_ERROR;
    MipState attempt = state_of(m, form, r, settings, attempt_rc);
    AnswerCheck attempt_check;
    // The check may also replace the continuous values in the attempt, so it has to run before the
    // attempt is compared or stored.
    if (attempt.has_solution) attempt_check = checked_solution(m, form, tolerances, attempt);
    const bool first = strategy == backend::MipStrategy::cbc_program;
    // The first attempt is kept in any case, so there is something to report. The second replaces
    // it when its own check passed, or when neither found a point; thus a second answer that fails
    // the check does not displace the first. The check and rc move along with the state they
    // belong to.
    if (first || attempt_check.passed || (!attempt.has_solution && !s.has_solution)) {
      s = std::move(attempt);
      check = attempt_check;
      rc = attempt_rc;
    }
    // An objective that overflows does so for every search.
    const bool retry = (s.has_solution && !check.passed && !check.overflow) ||
                       r.outcome == backend::MipOutcome::failed || r.outcome == backend::MipOutcome::error;
    // A stop by a limit or the caller ends the solve as it stands.
    if (!retry || attempt_rc != PXERR_NO_ERROR) break;
  }
  if (s.has_solution && check.overflow) {
    // The objective overflowed at the solution: a numerical error in the
    // objective row.
    s.has_solution = false;
    // rc is left alone here: as with bad numbers in the input, the numerical error is told by the
    // status.
    s.status = PX_STATUS_NUM_ERR;
    m.error_row = -1;
  } else if (s.has_solution && !check.passed) {
    // Nothing that failed the check is reported as a solution.
    log_line(m, "MIP: no answer passed the check against the model");
    s.has_solution = false;
    s.status = PX_STATUS_UNKNOWN2;
    // A code already set, such as that of a time limit, is kept, since it tells why the search
    // ended. The check's own code is used when there is no other.
    if (rc == PXERR_NO_ERROR) rc = PXERR_ANSWER_CHECK_FAILED;
  }
  // The problem is kept with the state because compute_mip_duals solves it again later with the
  // integers fixed. It can be moved out now, as the relay that reads its objective is no longer
  // called.
  s.problem = std::move(form.problem);
  s.sense = form.sense;
  s.obj_const = form.obj_const;
  // m.mip is overwritten by s below, so the store has to move into s first or the sequence of
  // solutions would be lost.
  s.kbest = std::move(m.mip.kbest);

  Solution& sol = m.solution;
  sol.status = s.status;
  // Without an accepted solution the general solution reports 0, and primal_available tells that
  // the values are not to be used.
  sol.objective = sol.dual_objective = s.has_solution ? s.objective : 0.0;
  sol.primal = s.x;
  sol.slack = s.slack;
  sol.primal_infeasibility = s.row_infeasibility;
  sol.primal_available = s.has_solution;
  // The search counts in 64 bits but this field has 32, so larger counts stop at the greatest
  // 32-bit value and do not wrap round.
  sol.simplex_iterations = static_cast<std::int32_t>(std::min<std::int64_t>(s.iterations, 2147483647));
  sol.solved_kind = PX_KIND_MILP;
  // s is emptied by this move, so everything below reads m.mip. It also comes before the final
  // callback, which can therefore already query the finished result.
  m.mip = std::move(s);
  m.live.status = m.mip.status;
  m.live.objective = m.mip.objective;
  m.live.bound = m.mip.bound;
  char figures[200];
  std::snprintf(figures, sizeof figures, "MIP: status %d after %lld branches, objective %.12g, bound %.12g",
                m.mip.status, static_cast<long long>(m.mip.branches), m.mip.objective, m.mip.bound);
  log_line(m, figures);
  if (status) *status = m.mip.status;
  if (m.callbacks.progress != nullptr)
    m.callbacks.progress(handle_of(m), PX_CALLBACKLOC_DONE, m.callbacks.progress_data);
  return rc;
}

namespace {

// rc is set on both paths, and the pointer is null exactly when rc is nonzero, so callers may test
// either one.
Model* loaded_model(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  return rc == 0 ? m : nullptr;
}

bool has_quadratic(const Analysis& a) {
  auto quad = [](const RowForm& f) { return f.kind == RowKind::quadratic; };
  return std::any_of(a.obj.begin(), a.obj.end(), quad) || std::any_of(a.con.begin(), a.con.end(), quad);
}

// Appends the row that excludes the binary values of x: at least one
// binary takes the other value. All or nothing: room is made first.
int add_no_good_cut(Model& m, const std::vector<double>& x) {
  // With binaries at 1, 0, 1 the row is -x1 + x2 - x3 + 1 >= 0. The excluded point gives -1 + 0 -
  // 1 + 1 = -1 and violates it; changing any one value raises the sum to 0. Other variables are
  // not in the row, so points that differ only in those are excluded as well.
  Program& p = m.program;
  Analysis& a = m.analysis;
  std::vector<LinearTerm> terms;
  double ones = 0.0;
  for (std::size_t j = 0; j < static_cast<std::size_t>(p.n_vars); ++j) {
    if (!binary_var(p, j)) continue;
    // Compared with 0.5 and not with 1, so that a value slightly off a whole number still falls on
    // the right side.
    const bool one = x[j] > 0.5;
    terms.push_back({static_cast<std::int32_t>(j), one ? -1.0 : 1.0});
    if (one) ones += 1.0;
  }
  // Without a binary variable there is nothing the row could flip, and the model is left
  // untouched.
  if (terms.empty()) return PXERR_NOT_SUPPORTED;
  // sum over the zeros - sum over the ones + (ones - 1) >= 0
  std::vector<std::int32_t> code;
  // The code is postfix: each term pushes its coefficient and its variable and multiplies them,
  // and from the second term on a PLUS adds it to the sum so far. Two terms give num var * num var
  // * +, followed by the constant and a last PLUS.
  std::vector<double> numbers;
  const auto base = static_cast<std::int32_t>(p.numbers.size());
  for (std::size_t k = 0; k < terms.size(); ++k) {
    // The operand is the position the coefficient will have in the program's number table, so it
    // must be computed before the coefficient is appended to numbers below.
    code.insert(code.end(), {PX_INS_PUSHNUM, base + static_cast<std::int32_t>(numbers.size()), PX_INS_PUSHVAR,
                             terms[k].var, PX_INS_MULTIPLY});
    const double coef = terms[k].coef;  // packed: copied out, never bound by reference
    numbers.push_back(coef);
    if (k > 0) code.push_back(PX_INS_PLUS);
  }
  code.insert(code.end(), {PX_INS_PUSHNUM, base + static_cast<std::int32_t>(numbers.size()), PX_INS_PLUS});
  numbers.push_back(ones - 1.0);

  // Room is made in all the arrays before any of them changes. If memory runs out here, the model
  // still has its old rows, and the parallel arrays still agree in length.
  p.code.reserve(p.code.size() + code.size());
  p.numbers.reserve(p.numbers.size() + numbers.size());
  p.rows.reserve(p.rows.size() + 1);
  p.row_type.reserve(p.row_type.size() + 1);
  p.row_property.reserve(p.row_property.size() + 1);
  if (!p.row_range.empty()) p.row_range.reserve(p.row_range.size() + 1);
  a.con.reserve(a.con.size() + 1);
  a.lin.reserve(a.lin.size() + terms.size());
  // (the rows' spans reach so many terms: Analysis::fits)
  if (a.lin.size() + terms.size() >= std::size_t{1} << 32) throw std::bad_alloc();
  // Nothing below allocates.
  RowForm f;
  // The linear form is entered by hand, next to the code, so the model needs no new analysis. Both
  // must state the same row: the form is what build_mip's linear view rests on, the code is what
  // an evaluation runs.
  f.kind = RowKind::linear;
  f.constant = ones - 1.0;
  // The start of the span is the length of a.lin before the terms are appended, so this line must
  // stay ahead of the insert. The same goes for the row's code offset, taken from p.code before
  // its insert below.
  f.lin = {static_cast<std::int64_t>(a.lin.size()), static_cast<std::int64_t>(terms.size())};
  a.lin.insert(a.lin.end(), terms.begin(), terms.end());
  a.con.push_back(f);
  a.con_nonz += static_cast<std::int64_t>(terms.size());
  p.rows.push_back({static_cast<std::int64_t>(p.code.size()), static_cast<std::int32_t>(code.size())});
  p.code.insert(p.code.end(), code.begin(), code.end());
  p.numbers.insert(p.numbers.end(), numbers.begin(), numbers.end());
  p.row_type.push_back('G');
  // rows has already grown by one, so this holds just when the property array had an entry for
  // each earlier row. An array that is not kept in step is left as it is.
  if (p.row_property.size() + 1 == p.rows.size()) p.row_property.push_back(0);
  // An empty array means that no row has a range, and it stays empty. Otherwise the new row needs
  // its own entry to keep the positions aligned.
  if (!p.row_range.empty()) p.row_range.push_back(0.0);
  return PXERR_NO_ERROR;
}

// Detects blocks of rows that share no column, once the rows that touch a
// large part of the columns are set aside as linking rows (block 0). With
// `wanted` above 1 the blocks are merged into at most that many. Returns
// the number of blocks including the linking block, 1 when the rows do not
// fall apart.
std::int32_t detect_blocks(const Model& m, std::int32_t wanted, std::vector<std::int32_t>& row_block,
                           std::vector<std::int32_t>& col_block) {
  const Analysis& a = m.analysis;
  const auto n = static_cast<std::size_t>(m.program.n_vars);
  const std::size_t rows = a.con.size();
  // A union-find over the columns: each column starts as its own root, and a row that is not
  // linking joins all its columns. Columns that end with the same root belong to one block.
  std::vector<std::int32_t> parent(n);
  for (std::size_t j = 0; j < n; ++j) parent[j] = static_cast<std::int32_t>(j);
  auto find = [&](std::int32_t j) {
    while (parent[static_cast<std::size_t>(j)] != j) {
      // Each step points the column at its grandparent, which shortens the path for later lookups
      // without a second pass.
      parent[static_cast<std::size_t>(j)] = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(j)])];
      j = parent[static_cast<std::size_t>(j)];
    }
    return j;
  };
  // A row is linking when it has more than a quarter of the columns, and more than 2. With 40
  // columns the threshold is 10, so a row of 11 terms is set aside; with 6 columns 6 / 4 is 1, and
  // the floor of 2 applies.
  const std::int64_t linking = std::max<std::int64_t>(2, static_cast<std::int64_t>(n) / 4);
  std::vector<char> is_linking(rows, 0), used(n, 0);
  for (std::size_t i = 0; i < rows; ++i) {
    const RowForm& f = a.con[i];
    if (f.lin.count > linking) {
      is_linking[i] = 1;
      continue;
    }
    for (std::int64_t k = 0; k < f.lin.count; ++k) {
      const std::int32_t v = a.lin[f.lin.begin + k].var;
      // Linking rows are skipped before this point, so a column that occurs in those alone, or in
      // no row, stays unused and goes to block 0 below.
      used[static_cast<std::size_t>(v)] = 1;
      if (k > 0) parent[static_cast<std::size_t>(find(v))] = find(a.lin[f.lin.begin].var);
    }
  }
  // Number the components by first appearance; count their sizes.
  std::vector<std::int32_t> block_of_root(n, -1);
  std::vector<std::int64_t> size;
  col_block.assign(n, 0);
  for (std::size_t j = 0; j < n; ++j) {
    if (!used[j]) continue;
    const auto r = static_cast<std::size_t>(find(static_cast<std::int32_t>(j)));
    if (block_of_root[r] < 0) {
      block_of_root[r] = static_cast<std::int32_t>(size.size());
      size.push_back(0);
    }
    col_block[j] = block_of_root[r];
    ++size[static_cast<std::size_t>(block_of_root[r])];
  }
  const auto found = static_cast<std::int32_t>(size.size());
  // Merge into `wanted` groups, the largest first into the smallest group.
  std::vector<std::int32_t> group(size.size());
  std::int32_t groups = found;
  // Components are merged but not split: when no more than the wanted number are found, they stay
  // as they are, and the result may have fewer blocks than asked for.
  if (wanted > 1 && found > wanted) {
    std::vector<std::int32_t> order(size.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::int32_t>(k);
    std::sort(order.begin(), order.end(), [&](std::int32_t x, std::int32_t y) {
      return size[static_cast<std::size_t>(x)] > size[static_cast<std::size_t>(y)];
    });
    std::vector<std::int64_t> load(static_cast<std::size_t>(wanted), 0);
    for (std::int32_t b : order) {
      // min_element takes the first of equal loads. Sizes 5, 4 and 3 in two groups go to group 0,
      // group 1 and, as 4 is less than 5, group 1 again, which ends with loads of 5 and 7.
      const auto g = static_cast<std::size_t>(std::min_element(load.begin(), load.end()) - load.begin());
      group[static_cast<std::size_t>(b)] = static_cast<std::int32_t>(g);
      load[g] += size[static_cast<std::size_t>(b)];
    }
    groups = wanted;
  } else {
    for (std::size_t k = 0; k < group.size(); ++k) group[k] = static_cast<std::int32_t>(k);
  }
  // One group or none is no decomposition. Both outputs are still filled with zeros at full
  // length, so callers can store them without a special case.
  if (groups < 2) {
    row_block.assign(rows, 0);
    col_block.assign(n, 0);
    return 1;
  }
  // Groups are shifted up by one, because 0 is kept for the linking block.
  for (std::size_t j = 0; j < n; ++j) col_block[j] = used[j] ? 1 + group[static_cast<std::size_t>(col_block[j])] : 0;
  row_block.assign(rows, 0);
  for (std::size_t i = 0; i < rows; ++i) {
    const RowForm& f = a.con[i];
    if (is_linking[i] || f.lin.count == 0) continue;
    // The first column decides for the whole row, since the union above put all the columns of
    // such a row in one component.
    row_block[i] = col_block[static_cast<std::size_t>(a.lin[f.lin.begin].var)];
  }
  return groups + 1;
}

// The duals of the program with its integers fixed at their values (and
// the members of the special ordered sets that are 0 fixed at 0).
int compute_mip_duals(Model& m) {
  MipState& s = m.mip;
  // Fixing the integers turns the problem into a plain LP, which has duals where the integer
  // program has none. It needs the problem and full_x that run_mip stored; a solution published by
  // the nonlinear solvers carries its own duals and does not come here.
  const backend::LpProblem lp = fixed_integer_lp(s.problem, s.full_x);
  class Relay : public backend::LpObserver {
   public:
    explicit Relay(Model& m) : m_(m) {}
    int progress(const backend::LpFigures& f) override {
      // Just the iteration count is updated, so the objective, bound and status of the finished
      // search stay visible during this solve.
      m_.live.iterations = f.iterations;
      if (m_.callbacks.progress == nullptr) return 0;
      return m_.callbacks.progress(handle_of(m_), PX_CALLBACKLOC_SOLVING, m_.callbacks.progress_data);
    }

   private:
    Model& m_;
  } relay(m);
  backend::LpSettings settings;
  settings.method = backend::Method::dual;
  const std::unique_ptr<backend::LpBackend> clp = backend::make_clp_backend();
  if (clp == nullptr) return module_not_loaded(m);
  const backend::LpResult r = clp->solve(lp, settings, &relay);
  if (r.outcome == backend::Outcome::out_of_memory) return PXERR_OUT_OF_MEMORY;
  if (r.outcome == backend::Outcome::interrupted) return PXERR_USER_INTERRUPT;
  if (r.outcome != backend::Outcome::optimal) return PXERR_NO_SOLUTION;
  const auto n = static_cast<std::size_t>(m.program.n_vars);
  const std::size_t rows = m.program.rows.size();
  std::vector<double> dual(rows), rc(n);
  std::vector<int> col_status(n), row_status(rows);
  constexpr double TOL = 1e-7;
  // The lower bound is tested first, so a fixed column or an equality row reads as at lower. The
  // tolerance grows with the bound: at 100 it is 101e-7. Infinite bounds are ruled out before the
  // comparison.
  auto where = [](double v, double lo, double up) {
    if (lo > -backend::INF && std::fabs(v - lo) <= TOL * (1 + std::fabs(lo))) return PX_BASIS_AT_LOWER;
    if (up < backend::INF && std::fabs(v - up) <= TOL * (1 + std::fabs(up))) return PX_BASIS_AT_UPPER;
    return PX_BASIS_BASIC;
  };
  for (std::size_t j = 0; j < n; ++j) {
    // The LP minimises, so the sense turns the values back to the model's direction. The loops
    // cover the model's own columns and rows, which drops the columns added by reformulation.
    rc[j] = s.sense * r.reduced_cost[j];
    // lp has the integers fixed, so these statuses refer to the fixed bounds: an integer column
    // lies at its bound even when its value is inside the model's range.
    col_status[j] = where(r.x[j], lp.col_lower[j], lp.col_upper[j]);
  }
  for (std::size_t i = 0; i < rows; ++i) {
    dual[i] = s.sense * r.row_dual[i];
    row_status[i] = where(r.row_activity[i], lp.row_lower[i], lp.row_upper[i]);
  }
  // The state is written after everything has succeeded. An earlier return leaves duals_done
  // unset, and a later request solves again.
  s.dual = std::move(dual);
  s.reduced_cost = std::move(rc);
  s.col_status = std::move(col_status);
  s.row_status = std::move(row_status);
  s.duals_done = s.duals_available = true;
  return PXERR_NO_ERROR;
}

// m is set even when the result is PXERR_NO_SOLUTION. PXgetNextBestMIPSol uses that to hand back
// the status of the solve that found nothing.
int solution_of(pxModel handle, Model*& m) {
  int rc;
  m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (!m->mip.solved || !m->mip.has_solution) return PXERR_NO_SOLUTION;
  return PXERR_NO_ERROR;
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXsolveMIP(pxModel handle, int* status) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  // Quadratic parts, and nonlinear rows that do not linearise, belong to
  // the nonlinear solvers.
  if (has_quadratic(m->analysis)) return solve_nonlinear_integer(*m, status);
  // A fresh solve starts a new sequence, so solutions from an earlier one must not stay numbered
  // in front of it.
  m->mip.kbest.clear();
  rc = run_mip(*m, status);
  // Whether nonlinear rows can be linearised is found out by trying: run_mip passes on the refusal
  // of build_mip, and the nonlinear solver takes over. A refusal for a model without nonlinear
  // rows goes back to the caller.
  if (rc == PXERR_NOT_SUPPORTED && m->analysis.any_nonlinear) return solve_nonlinear_integer(*m, status);
  // A feasible point from a search that stopped at a limit is stored too, so the first entry need
  // not be optimal.
  if (m->mip.has_solution && (m->mip.status == PX_STATUS_OPTIMAL || m->mip.status == PX_STATUS_FEASIBLE))
    m->mip.kbest.add(m->mip.objective, m->mip.x);
  return rc;
}

int PXgetNextBestMIPSol(pxModel handle, int* status) {
  Model* m = nullptr;
  if (int rc = solution_of(handle, m); rc != 0) {
    if (m != nullptr && status) *status = m->mip.status;
    return rc;
  }
  KBestStore& store = m->mip.kbest;
  // The store can be empty although there is a solution: PXsolveMipBnp clears it without adding
  // one, and publish_integer_solution resets the whole state. The current solution then becomes
  // the first of the sequence.
  if (store.count() == 0) store.add(m->mip.objective, m->mip.x);
  // The row becomes part of the model and stays there after this call. The rows of earlier calls
  // therefore remain in force, and the search cannot come back to binary values excluded before.
  if (int rc = add_no_good_cut(*m, store.at(store.count())->x); rc != 0) return rc;
  const int rc = run_mip(*m, status);
  if (m->mip.has_solution && (m->mip.status == PX_STATUS_OPTIMAL || m->mip.status == PX_STATUS_FEASIBLE))
    store.add(m->mip.objective, m->mip.x);
  return rc;
}

int PXgetKBestMIPSolution(pxModel handle, int k, double* objective, double* primal) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  const KBestSolution* s = m->mip.kbest.at(k);
  if (s == nullptr) return PXERR_INVALID_INDEX;
  if (objective) *objective = s->objective;
  put(primal, s->x);
  return PXERR_NO_ERROR;
}

int PXsolveMipBnp(pxModel handle, int n_blocks, int* status) {
  int rc;
  Model* m = loaded_model(handle, rc);
  if (m == nullptr) return rc;
  if (has_quadratic(m->analysis) || m->analysis.any_nonlinear) {
    if (status) *status = PX_STATUS_UNKNOWN2;
    return PXERR_NOT_SUPPORTED;
  }
  // Blocks: the user's structure (1), or found from the rows (-1, 0: as
  // many as fall apart; above 1: merged into that many). The blocks are
  // kept for PXgetBlockStructure; the program is then solved whole.
  if (n_blocks != 1 || m->side.n_blocks <= 1) {
    std::vector<std::int32_t> rows, cols;
    const std::int32_t found = detect_blocks(*m, n_blocks > 1 ? n_blocks : 0, rows, cols);
    m->side.n_blocks = found;
    m->side.row_block = std::move(rows);
    m->side.col_block = std::move(cols);
    m->side.block_type = 0;
  }
  // Cleared but not refilled here; PXgetNextBestMIPSol adds the current solution itself when it
  // finds the store empty.
  m->mip.kbest.clear();
  return run_mip(*m, status);
}

int PXgetMIPSolution(pxModel handle, double* objective, double* primal) {
  Model* m = nullptr;
  if (int rc = solution_of(handle, m); rc != 0) return rc;
  if (objective) *objective = m->mip.objective;
  put(primal, m->mip.x);
  return PXERR_NO_ERROR;
}

int PXgetMIPSlacks(pxModel handle, double* slacks) {
  Model* m = nullptr;
  if (int rc = solution_of(handle, m); rc != 0) return rc;
  if (slacks == nullptr) return PXERR_INVALID_NULL;
  put(slacks, m->mip.slack);
  return PXERR_NO_ERROR;
}

int PXgetDualMIPsolution(pxModel handle, double* primal, double* dual, double* reduced_costs, int* col_status,
                         int* row_status) {
  Model* m = nullptr;
  if (int rc = solution_of(handle, m); rc != 0) return rc;
  // The duals cost an extra LP, so they are computed at the first request and kept.
  // publish_integer_solution sets duals_done itself, which keeps this LP away from a state that
  // holds no stored problem.
  if (!m->mip.duals_done)
    if (int rc = compute_mip_duals(*m); rc != 0) return rc;
  if (!m->mip.duals_available) return PXERR_NO_SOLUTION;
  put(primal, m->mip.x);
  put(dual, m->mip.dual);
  put(reduced_costs, m->mip.reduced_cost);
  put(col_status, m->mip.col_status);
  put(row_status, m->mip.row_status);
  return PXERR_NO_ERROR;
}

int PXgetCurrentMIPSolutionInfo(pxModel handle, const std::array<double*, 25>& out) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  const MipState& s = m->mip;
  const LiveFigures& live = m->live;
  // Unlike the other queries this one also answers during a search, when it is called from a
  // callback, and after a solve that found no solution. It refuses only when neither has taken
  // place.
  if (!s.running && !s.solved) return PXERR_NO_SOLUTION;
  double f[25] = {};
  if (s.running) {
    // The infeasibilities are not known during a search and stay 0. After it they are filled, and
    // the number of active nodes stays 0 instead.
    f[0] = live.objective;
    f[1] = live.bound;
    f[2] = static_cast<double>(live.steps);
    f[3] = static_cast<double>(live.iterations);
    f[4] = static_cast<double>(live.active);
  } else {
    f[0] = s.has_solution ? s.objective : 0.0;
    f[1] = s.bound;
    f[2] = static_cast<double>(s.branches);
    f[3] = static_cast<double>(s.iterations);
    f[5] = s.row_infeasibility;
    f[6] = s.integer_infeasibility;
  }
  // The relative gap between objective and bound: 100 and 98 give 0.02. The floor of 1e-10
  // prevents a division by zero when the objective is 0. The positions after this one are returned
  // as 0.
  f[7] = std::fabs(f[0] - f[1]) / std::max(1e-10, std::fabs(f[0]));
  // A caller passes null for figures it does not want, and those are skipped.
  for (std::size_t k = 0; k < out.size(); ++k)
    if (out[k] != nullptr) *out[k] = f[k];
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXsolveMIP(pxModel handle, int* status) {
  // The qualified name picks the function in pelka::api; the export has the same name, and without
  // the qualifier the call would not be told apart from it.
  return guarded([&] { return api::PXsolveMIP(handle, status); });
}
extern "C" int PXsolveMipBnp(pxModel handle, int n_blocks, const char*, int* status) {
  // The string argument belongs to the exported signature alone and is not passed on.
  return guarded([&] { return api::PXsolveMipBnp(handle, n_blocks, status); });
}
extern "C" int PXgetNextBestMIPSol(pxModel handle, int* status) {
  return guarded([&] { return api::PXgetNextBestMIPSol(handle, status); });
}
extern "C" int PXgetKBestMIPSolution(pxModel handle, int k, double* objective, double* primal) {
  return guarded([&] { return api::PXgetKBestMIPSolution(handle, k, objective, primal); });
}
extern "C" int PXgetMIPSolution(pxModel handle, double* objective, double* primal) {
  return guarded([&] { return api::PXgetMIPSolution(handle, objective, primal); });
}
extern "C" int PXgetMIPSlacks(pxModel handle, double* slacks) {
  return guarded([&] { return api::PXgetMIPSlacks(handle, slacks); });
}
extern "C" int PXgetDualMIPsolution(pxModel handle, double* primal, double* dual, double* reduced_costs,
                                    int* col_status, int* row_status) {
  return guarded([&] { return api::PXgetDualMIPsolution(handle, primal, dual, reduced_costs, col_status, row_status); });
}
extern "C" int PXgetCurrentMIPSolutionInfo(pxModel h, double* f1, double* f2, double* f3, double* f4, double* f5,
                                           double* f6, double* f7, double* f8, double* f9, double* f10, double* f11,
                                           double* f12, double* f13, double* f14, double* f15, double* f16, double* f17,
                                           double* f18, double* f19, double* f20, double* f21, double* f22, double* f23,
                                           double* f24, double* f25) {
  return guarded([&] {
    // The order of the pointers fixes their meaning: f1 becomes out[0], the objective, f2 the
    // bound, and f8 the relative gap.
    return api::PXgetCurrentMIPSolutionInfo(h, {f1,  f2,  f3,  f4,  f5,  f6,  f7,  f8,  f9,  f10, f11, f12, f13,
                                                f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25});
  });
}
