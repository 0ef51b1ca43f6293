// Mixed-integer nonlinear programs and integer quadratic programs on the
// MINLP backend, and the entry points that send integer and quadratic
// models with nonlinear parts to their solvers.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../../backends/minlp_backend.h"
#include "analysis/quadratic_forms.h"
#include "solve/answer_check.h"
#include "solve/nonlinear.h"
#include "store/params.h"

namespace pelka {
namespace {

class MinlpRelay : public backend::MinlpObserver {
 public:
  MinlpRelay(Model& m, double sense) : m_(m), sense_(sense) {}
  int progress(const backend::MinlpFigures& f) override {
    LiveFigures& l = m_.live;
    l.iterations = f.iterations;
    l.steps = f.nodes;
    l.has_bound = true;
    l.bound = sense_ * f.bound;
    if (f.has_solution) {
      l.objective = sense_ * f.objective;
      l.status = PX_STATUS_FEASIBLE;
      if (f.objective < best_ - 1e-12 * (1 + std::fabs(f.objective))) {
        best_ = f.objective;
        if (report_incumbent(m_, m_.callbacks.mip, m_.callbacks.mip_data, l.objective, f.x) != 0) return 1;
      }
    }
    return report_progress(m_);
  }

 private:
  Model& m_;
  double sense_;
  double best_ = 1e300;
};

bool has_integers(const Program& p) {
  return std::any_of(p.var_type.begin(), p.var_type.end(), [](char t) { return t != 'C'; });
}

bool quadratic_rows(const Analysis& a) {
  return std::any_of(a.con.begin(), a.con.end(), [](const RowForm& f) { return f.kind == RowKind::quadratic; });
}

}  // namespace

int solve_minlp(Model& m, int* status) {
  // The time limit counts from here: preparing the search takes its share.
  const SolveLimits limits = limits_of(m.params, SolverClass::minlp);
  NlpProblem nlp;
  if (int rc = 0; !prepare_nlp(m, nlp, status, rc)) return rc;
  const bool quadratic = quadratic_only(m.analysis);
  const bool convex = quadratic && convex_quadratic_model(m);
  backend::MinlpSettings settings;
  settings.nlp = nlp_settings_of(m.params);
  settings.iteration_limit = limits.iterations;
  settings.node_limit = limits.nodes;
  settings.time_limit = limits.remaining();  // what preparing the search left
  const double int_tol = double_param(m.params, PX_PARAM_MIP_INTEGRALITY_TOLERANCE);
  if (int_tol > 0) settings.integrality_tolerance = int_tol;
  settings.absolute_gap = std::max(0.0, double_param(m.params, PX_PARAM_MIP_ABS_GAP));
  const double rel_gap = double_param(m.params, PX_PARAM_MIP_REL_GAP);
  if (rel_gap > 0) settings.relative_gap = rel_gap;
  settings.node_selection = int_param(m.params, PX_PARAM_MIP_NODE_SELECTION);

  char line[200];
  std::snprintf(line, sizeof line, "MINLP: %d variables, %d rows; %s%s", nlp.n(), nlp.m(),
                quadratic ? "integer quadratic program" : "nonlinear rows", convex ? ", convex" : "");
  log_line(m, line);
  m.live.status = PX_STATUS_UNKNOWN2;
  if (report_progress(m) != 0) return fail_solve(m, status, PXERR_USER_INTERRUPT, PX_STATUS_UNKNOWN2);

  const std::unique_ptr<backend::MinlpBackend> bonmin = backend::make_bonmin_backend();
  const std::unique_ptr<backend::NlpBackend> ipopt = backend::make_ipopt_backend();
  if (bonmin == nullptr || ipopt == nullptr) return solver_not_loaded(m, status);
  MinlpRelay relay(m, nlp.sense);
  const backend::MinlpResult r = bonmin->solve(nlp, nlp.var_type, settings, &relay);
  using backend::MinlpOutcome;
  if (r.outcome == MinlpOutcome::out_of_memory) return fail_solve(m, status, PXERR_OUT_OF_MEMORY, PX_STATUS_UNKNOWN2);
  if (r.outcome == MinlpOutcome::error) return fail_solve(m, status, PXERR_INTERNAL_ERROR, PX_STATUS_UNKNOWN2);
  int rc = 0;
  Solution s;
  s.solved_kind = quadratic ? (convex ? PX_KIND_CONVEX_IQP : PX_KIND_IQP) : PX_KIND_MINLP;
  s.steps = r.nodes;
  s.bound = nlp.sense * r.bound;
  if (!r.x.empty()) {
    // The duals of the solution: the continuous program with the integer
    // variables fixed at their values.
    std::vector<double> x = r.x;
    for (std::size_t j = 0; j < x.size(); ++j)
      if (nlp.var_type[j] != 'C') x[j] = nlp.x_lower[j] = nlp.x_upper[j] = std::round(x[j]);
    nlp.start_point = x;
    backend::NlpSettings fixed = settings.nlp;
    fixed.time_limit = limits.after_search(10.0);
    backend::NlpResult d;
    if (fixed.time_limit > 0) d = ipopt->solve(nlp, fixed, nullptr);
    const bool duals = d.outcome == backend::NlpOutcome::optimal && !d.x.empty();
    double f0 = 0, f1 = 0;
    const bool better = duals && nlp.objective_value(x.data(), f0) == 0 && nlp.objective_value(d.x.data(), f1) == 0 &&
                        nlp.sense * f1 <= nlp.sense * f0 + 1e-9 * (1 + std::fabs(f0)) &&
                        d.infeasibility <= settings.nlp.constraint_tolerance;
    if (duals) store_point(m, nlp, better ? d.x : x, d.lambda.data(), d.z_lower.data(), d.z_upper.data(), s);
    else store_point(m, nlp, x, nullptr, nullptr, nullptr, s);
  }
  switch (r.outcome) {
    case MinlpOutcome::optimal:
      // The search is exact for convex quadratic programs; otherwise each
      // node was solved locally.
      s.status = convex ? PX_STATUS_OPTIMAL : PX_STATUS_LOCAL_OPT;
      if (convex) s.bound = s.objective;
      break;
    case MinlpOutcome::infeasible: s.status = convex ? PX_STATUS_INFEASIBLE : PX_STATUS_LCL_INFEAS; break;
    case MinlpOutcome::unbounded: s.status = PX_STATUS_UNBOUNDED; break;
    case MinlpOutcome::iteration_limit: rc = PXERR_ITERATION_LIMIT; break;
    case MinlpOutcome::time_limit: rc = PXERR_TIME_LIMIT; break;
    case MinlpOutcome::interrupted: rc = PXERR_USER_INTERRUPT; break;
    default: break;
  }
  if (rc != 0 || r.outcome == MinlpOutcome::failed) s.status = r.x.empty() ? PX_STATUS_UNKNOWN2 : PX_STATUS_FEASIBLE;
  finish_solve(m, std::move(s), "MINLP", r.iterations, status);
  publish_integer_solution(m);
  return rc;
}

}  // namespace pelka

namespace pelka {
namespace {

bool unsupported_side_data(const Model& m, int* status) {
  // Ordered and cardinality sets and semicontinuous variables are the
  // integer solver's; the nonlinear solvers do not take them.
  if (m.side.set_type.empty() && m.side.semicont_var.empty()) return false;
  if (status) *status = PX_STATUS_UNKNOWN2;
  return true;
}

}  // namespace

namespace {

// A program for the cone solver: semidefinite blocks, or quadratic rows
// that are all cones.
bool for_cone_solver(const Model& m) {
  return has_semidefinite_rows(m) || (quadratic_only(m.analysis) && quadratic_rows(m.analysis) && conic_model(m));
}

}  // namespace

// The answer of the integer nonlinear, cone or local solver that claims
// an optimum (or a local one) checked against the model: rows evaluated
// (within the tolerance of the nonlinear solvers' rows, 2506), bounds,
// integrality and the objective; its duals come from a local solve and are
// not checked. When it does not pass, no solution is reported.
int checked_answer(Model& m, int rc, const char* what, int* status) {
  Solution& s = m.solution;
  const bool claims = s.status == PX_STATUS_OPTIMAL || s.status == PX_STATUS_LOCAL_OPT;
  // The value of a semidefinite block's row is no feasibility measure.
  if (!claims || !s.primal_available || has_semidefinite_rows(m)) return rc;
  CheckTolerances tol = check_tolerances(m.params);
  const double rows = double_param(m.params, PX_PARAM_NLP_FEASIBILITY_TOLERANCE);
  if (rows > 0) tol.primal = std::max(tol.primal, 10 * rows);
  const AnswerCheck c = check_integer(m, s.primal, s.objective, tol);
  log_line(m, std::string(what) + ": " + c.text());
  if (c.passed) return rc;
  s.status = c.overflow ? PX_STATUS_NUM_ERR : PX_STATUS_UNKNOWN2;
  if (c.overflow) m.error_row = -1;
  s.primal_available = s.dual_available = false;
  if (m.mip.solved) {
    m.mip.status = s.status;
    m.mip.has_solution = m.mip.duals_available = false;
  }
  m.live.status = s.status;
  if (status) *status = s.status;
  log_line(m, std::string(what) + ": the answer did not pass the check against the model");
  return rc != PXERR_NO_ERROR || c.overflow ? rc : PXERR_ANSWER_CHECK_FAILED;
}

int solve_nonlinear_continuous(Model& m, int* status) {
  if (unsupported_side_data(m, status)) return PXERR_NOT_SUPPORTED;
  if (has_semidefinite_rows(m)) return solve_conic(m, status);
  return checked_answer(m, solve_nlp(m, status), "NLP", status);
}

int solve_nonlinear_integer(Model& m, int* status) {
  if (!has_integers(m.program)) return solve_nonlinear_continuous(m, status);
  if (unsupported_side_data(m, status)) return PXERR_NOT_SUPPORTED;
  if (for_cone_solver(m)) return checked_answer(m, solve_conic(m, status), "CONE", status);
  return checked_answer(m, solve_minlp(m, status), "MINLP", status);
}

int solve_quadratic(Model& m, int* status) {
  if (has_integers(m.program)) return solve_nonlinear_integer(m, status);
  if (unsupported_side_data(m, status)) return PXERR_NOT_SUPPORTED;
  if (for_cone_solver(m)) return checked_answer(m, solve_conic(m, status), "CONE", status);
  return checked_answer(m, solve_nlp(m, status), "NLP", status);
}

void publish_integer_solution(Model& m) {
  const Solution& s = m.solution;
  MipState& mip = m.mip;
  mip = MipState{};
  mip.solved = true;
  mip.status = s.status;
  mip.has_solution = s.primal_available;
  mip.objective = s.objective;
  mip.bound = s.bound;
  mip.branches = s.steps;
  mip.iterations = m.live.iterations;
  mip.row_infeasibility = s.primal_infeasibility;
  mip.x = s.primal;
  mip.full_x = s.primal;
  mip.slack = s.slack;
  // The duals of the continuous program at the integer values, found with
  // the solution; when that solve gave none, none are available. No basis:
  // a status by where each value and row activity lies.
  mip.duals_done = true;
  mip.duals_available = s.dual_available;
  if (!s.dual_available) return;
  mip.dual = s.dual;
  mip.reduced_cost = s.reduced_cost;
  const Program& p = m.program;
  mip.col_status.assign(s.primal.size(), PX_BASIS_BASIC);
  for (std::size_t j = 0; j < s.primal.size(); ++j) {
    const double tol = 1e-7 * (1 + std::fabs(s.primal[j]));
    if (std::fabs(s.primal[j] - p.lower[j]) <= tol) mip.col_status[j] = PX_BASIS_AT_LOWER;
    else if (std::fabs(s.primal[j] - p.upper[j]) <= tol) mip.col_status[j] = PX_BASIS_AT_UPPER;
  }
  mip.row_status.assign(s.slack.size(), PX_BASIS_BASIC);
  for (std::size_t i = 0; i < s.slack.size(); ++i)
    if (std::fabs(s.slack[i]) <= 1e-7) mip.row_status[i] = p.row_type[i] == 'G' ? PX_BASIS_AT_LOWER : PX_BASIS_AT_UPPER;
}

}  // namespace pelka
