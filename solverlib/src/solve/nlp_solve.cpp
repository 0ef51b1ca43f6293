// Local solves of smooth nonlinear programs on the NLP backend, with
// multistart, and what the nonlinear solvers share: limits, options and the
// solution of a point.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "solve/nonlinear.h"
#include "store/params.h"

namespace pelka {

// Wall time since started, read from the steady clock, so a change of the system clock can't
// stretch or shrink a limit.
double SolveLimits::elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// Stays -1 when no limit is set and is floored at 0 otherwise, so an overrun is never mistaken for
// "no limit": with seconds = 10 and 12 elapsed the result is 0, not -2.
double SolveLimits::remaining() const { return seconds < 0 ? -1.0 : std::max(0.0, seconds - elapsed()); }

namespace {

// The smaller of two limits, each -1 when not set.
double smaller(double a, double b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

// Merges the limit of the solver class with the general ones; the tighter of two set limits wins,
// and -1 in the result means unlimited. A limit of 0 is a real limit, not an unset one.
SolveLimits limits_of(const ParamMap& params, SolverClass c) {
  SolveLimits l;
  double hard = int_param(params, PX_PARAM_HARD_ITERATION_LIMIT);
  // Values from 2147483640 up, next to the 32-bit maximum, count as no limit and become the -1
  // that smaller() skips.
  if (hard >= 2147483640.0) hard = -1;
  double own = -1, time = -1;
  switch (c) {
    case SolverClass::nlp:
      own = int_param(params, PX_PARAM_NLP_ITERATION_LIMIT);
      time = int_param(params, PX_PARAM_LP_TIME_LIMIT);
      break;
    case SolverClass::minlp:
      own = double_param(params, PX_PARAM_MIP_ITERATION_LIMIT);
      time = int_param(params, PX_PARAM_MIP_TIME_LIMIT);
      // For this class the hard limit caps nodes instead of iterations. It is cleared afterwards
      // so that it doesn't also cut the iteration limit below.
      l.nodes = hard < 0 ? -1 : static_cast<std::int64_t>(hard);
      hard = -1;
      break;
    case SolverClass::global:
      own = int_param(params, PX_PARAM_NLP_ITERATION_LIMIT);
      time = int_param(params, PX_PARAM_GOP_TIME_LIMIT);
      break;
  }
  // Any negative own limit is normalised to -1 first. An own limit of 500 with a hard limit of 200
  // gives 200; -1 with 200 also gives 200.
  const double it = smaller(own < 0 ? -1 : own, hard);
  l.iterations = it < 0 ? -1 : static_cast<std::int64_t>(it);
  l.seconds = smaller(time < 0 ? -1 : time,
                      int_param(params, PX_PARAM_ALL_TIME_LIMIT) < 0 ? -1.0 : int_param(params, PX_PARAM_ALL_TIME_LIMIT));
  return l;
}

NlpOptions nlp_options_of(const ParamMap& params) {
  NlpOptions o;
  switch (int_param(params, PX_PARAM_DERIVATIVES)) {
    case 1: o.method = DerivativeMethod::forward; break;
    case 0:
      // The differences parameter matters only when derivatives are numeric; 3 selects central
      // differences and every other value forward ones.
      o.method = int_param(params, PX_PARAM_DIFFERENCES) == 3 ? DerivativeMethod::central_differences
                                                              : DerivativeMethod::forward_differences;
      break;
    default: o.method = DerivativeMethod::reverse; break;
  }
  switch (int_param(params, PX_PARAM_SECOND_ORDER)) {
    case 1: o.hessian = HessianChoice::exact; break;
    case 2: o.hessian = HessianChoice::quasi_newton; break;
    default: o.hessian = HessianChoice::library; break;
  }
  return o;
}

backend::NlpSettings nlp_settings_of(const ParamMap& params) {
  backend::NlpSettings s;
  const double feas = double_param(params, PX_PARAM_NLP_FEASIBILITY_TOLERANCE);
  const double opt = double_param(params, PX_PARAM_NLP_OPTIMALITY_TOLERANCE);
  // A tolerance that is zero or negative leaves the backend's own default in place.
  if (feas > 0) s.constraint_tolerance = feas;
  // The solver gets a tenth of the requested tolerance and never more than 1e-7: 1e-4 and 1e-6
  // both give 1e-7, while 1e-8 gives 1e-9.
  if (opt > 0) s.tolerance = std::min(opt, 1e-6) * 1e-1;
  return s;
}

// Walks each row instruction by instruction instead of searching its words, since an operand word
// could happen to equal the opcode.
bool has_semidefinite_rows(const Model& m) {
  const Program& p = m.program;
  for (const RowCode& r : p.rows)
    for (std::int64_t pos = 0; pos < r.length;) {
      const std::int32_t* code = p.code.data() + r.start;
      if (code[pos] == PX_INS_EP_POSD) return true;
      // Steps over the opcode and its operands: two operand words move pos by 3. A negative width
      // counts as 0, so pos still advances and the loop ends.
      const int w = operand_words(code, pos, r.length);
      pos += 1 + std::max(w, 0);
    }
  return false;
}

// True when no objective or constraint is classed as nonlinear; linear forms pass too, and so does
// a model with no rows.
bool quadratic_only(const Analysis& a) {
  auto ok = [](const RowForm& f) { return f.kind != RowKind::nonlinear; };
  return std::all_of(a.obj.begin(), a.obj.end(), ok) && std::all_of(a.con.begin(), a.con.end(), ok);
}

// Fills s from the point x by evaluating the model again. lambda may be null when there are no
// multipliers; if it isn't, z_lower and z_upper must be valid too, with one entry per variable.
void store_point(Model& m, NlpProblem& nlp, const std::vector<double>& x, const double* lambda, const double* z_lower,
                 const double* z_upper, Solution& s) {
  const Program& p = m.program;
  s.primal = x;
  double obj = 0.0;
  if (nlp.objective_value(x.data(), obj) == 0) s.objective = obj;
  s.slack.resize(p.rows.size());
  for (std::size_t i = 0; i < p.rows.size(); ++i) {
    double f = 0.0;
    nlp.row_value(static_cast<std::int32_t>(i), x.data(), f);
    // The sign is chosen so that slack is positive on the satisfied side: f = 3 in a 'G' row gives
    // 3, and f = -3 in a row of another type also gives 3.
    s.slack[i] = p.row_type[i] == 'G' ? f : -f;
  }
  s.primal_infeasibility = std::max(0.0, nlp.infeasibility(x.data()));
  s.primal_available = true;
  // Duals and reduced costs are sized and zeroed even without multipliers, so readers can index
  // them; dual_available tells whether they mean anything.
  s.dual.assign(p.rows.size(), 0.0);
  s.reduced_cost.assign(x.size(), 0.0);
  if (lambda != nullptr) {
    for (std::size_t i = 0; i < p.rows.size(); ++i) s.dual[i] = -nlp.sense * lambda[i];
    // sense turns the multipliers back to the model's direction, as Relay does for the objective.
    // With sense 1, z_lower = 3 and z_upper = 0 give a reduced cost of 3; with sense -1 it is -3.
    for (std::size_t j = 0; j < x.size(); ++j) s.reduced_cost[j] = nlp.sense * (z_lower[j] - z_upper[j]);
    s.dual_available = true;
  }
  // No separate dual bound is computed for a local solve; the primal objective stands in.
  s.dual_objective = s.objective;
}

namespace {

// Copies each solver iterate into the model's live figures and hands back the result of
// report_progress. It holds a reference to the model, which must outlive it.
class Relay : public backend::NlpObserver {
 public:
  Relay(Model& m, double sense) : m_(m), sense_(sense) {}
  std::int64_t base = 0;  // iterations of the attempts before this one
  int progress(const backend::NlpIterate& f) override {
    m_.live.iterations = base + f.iteration;
    m_.live.objective = sense_ * f.objective;
    m_.live.infeasibility = f.infeasibility;
    return report_progress(m_);
  }

 private:
  Model& m_;
  double sense_;
};

// A start point of multistart attempt k >= 1: uniform in the box, a box of
// width max(10, 2|x0|) around the first start where a bound is missing.
void sample_start(const NlpProblem& nlp, std::mt19937_64& rng, std::vector<double>& x) {
  for (std::size_t j = 0; j < x.size(); ++j) {
    const double x0 = nlp.start_point[j];
    const double w = std::max(10.0, 2 * std::fabs(x0));
    double lo = nlp.x_lower[j], up = nlp.x_upper[j];
    const bool lo_inf = lo <= -backend::NLP_INF, up_inf = up >= backend::NLP_INF;
    // With x0 = 3, w is 10: a free variable is drawn from -7 to 13, one with only a lower bound of
    // 0 from 0 to 10. Two finite bounds are used as they are.
    if (lo_inf && up_inf) {
      lo = x0 - w;
      up = x0 + w;
    } else if (lo_inf) {
      lo = up - w;
    } else if (up_inf) {
      up = lo + w;
    }
    std::uniform_real_distribution<double> u(lo, up);
    // Variables not of type 'C' are rounded after the draw; rounding can step over a bound, so the
    // result is clamped to the real bounds.
    x[j] = nlp.var_type[j] == 'C' ? u(rng) : std::clamp(std::round(u(rng)), nlp.x_lower[j], nlp.x_upper[j]);
  }
}

// Only outcomes that cut a solve short have an error code. Others, such as infeasible or
// unbounded, give 0 and are reported through the solution status instead.
int rc_of(backend::NlpOutcome o) {
  switch (o) {
    case backend::NlpOutcome::iteration_limit: return PXERR_ITERATION_LIMIT;
    case backend::NlpOutcome::time_limit: return PXERR_TIME_LIMIT;
    case backend::NlpOutcome::interrupted: return PXERR_USER_INTERRUPT;
    default: return 0;
  }
}

bool stopped(backend::NlpOutcome o) { return rc_of(o) != 0; }

}  // namespace

// Builds nlp from the model and resets the error row and live figures. On false the failure is
// already recorded through fail_solve and rc is what the caller must return; test the bool, not
// rc.
bool prepare_nlp(Model& m, NlpProblem& nlp, int* status, int& rc) {
  m.error_row = -1;
  m.live = LiveFigures{};
  const EvalContext ctx = solve_context(m);
  rc = nlp.build(m, ctx, nlp_options_of(m.params));
  if (rc != 0) {
    m.error_row = nlp.error_row;
    // A numeric error is reported as a status with code 0, any other build error as its own code.
    rc = rc == PXERR_NUMERIC_ERROR ? fail_solve(m, status, 0, PX_STATUS_NUM_ERR)
                                   : fail_solve(m, status, rc, PX_STATUS_UNKNOWN2);
    return false;
  }
  // A user function needs the caller's usercalc.
  if (nlp.uses_user_function && ctx.usercalc == nullptr) {
    rc = fail_solve(m, status, PXERR_UNSUPPORTED_FUNCTION, PX_STATUS_UNKNOWN2);
    return false;
  }
  return true;
}

int solve_nlp(Model& m, int* status) {
  NlpProblem nlp;
  const SolveLimits limits = limits_of(m.params, SolverClass::nlp);  // preparing counts
  if (int rc = 0; !prepare_nlp(m, nlp, status, rc)) return rc;
  backend::NlpSettings settings = nlp_settings_of(m.params);
  // Zero or a negative setting still means one solve, from the model's own start point.
  const int attempts = std::max(1, int_param(m.params, PX_PARAM_MULTISTART));

  char line[200];
  std::snprintf(line, sizeof line, "NLP: %d variables, %d rows, %lld Jacobian nonzeros; %s Hessian%s%s", nlp.n(), nlp.m(),
                static_cast<long long>(nlp.jacobian_nonzeros()), nlp.hessian_nonzeros() >= 0 ? "exact" : "quasi-Newton",
                nlp.nonsmooth ? "; nonsmooth functions" : "", attempts > 1 ? "; multistart" : "");
  log_line(m, line);
  m.live.status = PX_STATUS_UNKNOWN2;
  // Gives the caller a chance to stop before the solver is created.
  if (report_progress(m) != 0) return fail_solve(m, status, PXERR_USER_INTERRUPT, PX_STATUS_UNKNOWN2);

  const std::unique_ptr<backend::NlpBackend> solver = backend::make_ipopt_backend();
  if (solver == nullptr) return solver_not_loaded(m, status);
  Relay relay(m, nlp.sense);
  // The fixed seed makes repeated solves draw the same sequence of random numbers.
  std::mt19937_64 rng(20261231);
  const std::vector<double> first_start = nlp.start_point;
  backend::NlpResult best;
  bool have_best = false, best_optimal = false;
  int best_attempt = 0;
  std::int32_t best_error_row = -1;
  int rc = 0;
  std::int64_t used = 0;
  backend::NlpOutcome last = backend::NlpOutcome::failed;
  for (int k = 0; k < attempts; ++k) {
    if (k > 0) sample_start(nlp, rng, nlp.start_point);
    // All attempts share one iteration budget: with a limit of 100 and 70 used, the next gets 30.
    // The floor at 0 keeps a spent budget from reading as -1, no limit.
    settings.iteration_limit = limits.iterations < 0 ? -1 : std::max<std::int64_t>(0, limits.iterations - used);
    settings.time_limit = limits.remaining();
    relay.base = used;
    m.live.steps = k;
    nlp.error_row = -1;
    backend::NlpResult r = solver->solve(nlp, settings, &relay);
    used += r.iterations;
    last = r.outcome;
    // Running out of memory or an internal error ends the whole solve at once, even if an earlier
    // attempt found a point.
    if (r.outcome == backend::NlpOutcome::out_of_memory)
      return fail_solve(m, status, PXERR_OUT_OF_MEMORY, PX_STATUS_UNKNOWN2);
    if (r.outcome == backend::NlpOutcome::error) return fail_solve(m, status, PXERR_INTERNAL_ERROR, PX_STATUS_UNKNOWN2);
    if (r.outcome == backend::NlpOutcome::evaluation_error && r.x.empty() && nlp.last_error == PXERR_UNSUPPORTED_FUNCTION)
      return fail_solve(m, status, PXERR_UNSUPPORTED_FUNCTION, PX_STATUS_UNKNOWN2);
    if (r.outcome == backend::NlpOutcome::evaluation_error) {
      // No usable point: the functions failed where the solver stood.
      if (!have_best) {
        best.outcome = r.outcome;
        best_error_row = nlp.error_row;
      }
      continue;
    }
    const bool optimal = r.outcome == backend::NlpOutcome::optimal;
    const bool feasible = !r.x.empty() && r.infeasibility <= settings.constraint_tolerance;
    bool better = false;
    if (!r.x.empty()) {
      // The first point is taken whatever its quality. After that an optimal one displaces a
      // non-optimal one regardless of objective, and between two optimal ones the new one must be
      // feasible and have the lower solver objective.
      if (!have_best) better = true;
      else if (optimal && !best_optimal) better = true;
      else if (optimal == best_optimal && feasible && r.objective < best.objective) better = true;
      else if (!best_optimal && !optimal && r.infeasibility < best.infeasibility) better = true;
    }
    if (better) {
      best = std::move(r);
      have_best = true;
      best_optimal = optimal;
      best_attempt = k;
    } else if (!have_best && k == 0) {
      best.outcome = r.outcome;
    }
    // A limit or interrupt ends multistart altogether, not just this attempt. The test comes after
    // the comparison, so the point reached when stopping can still be kept.
    if (stopped(last)) {
      rc = rc_of(last);
      break;
    }
  }
  // Without any point, the last attempt decides what is reported: a numeric error only if that
  // attempt failed in evaluation, an unknown status otherwise.
  if (!have_best && last != backend::NlpOutcome::evaluation_error) best.outcome = last;

  Solution s;
  s.solved_kind = PX_KIND_NLP;
  s.best_start = best_attempt;
  s.steps = attempts;
  if (have_best) {
    store_point(m, nlp, best.x, best.lambda.data(), best.z_lower.data(), best.z_upper.data(), s);
    const bool feasible = best.infeasibility <= settings.constraint_tolerance;
    switch (best.outcome) {
      case backend::NlpOutcome::optimal: s.status = PX_STATUS_LOCAL_OPT; break;
      case backend::NlpOutcome::infeasible: s.status = PX_STATUS_LCL_INFEAS; break;
      case backend::NlpOutcome::unbounded: s.status = PX_STATUS_UNBOUNDED; break;
      // Covers outcomes such as a limit reached: the point counts as feasible if it meets the
      // constraint tolerance given to the solver.
      default: s.status = feasible ? PX_STATUS_FEASIBLE : PX_STATUS_UNKNOWN2; break;
    }
    if (best_optimal) s.status = PX_STATUS_LOCAL_OPT;
  } else if (best.outcome == backend::NlpOutcome::evaluation_error) {
    s.status = PX_STATUS_NUM_ERR;
    m.error_row = best_error_row;
  } else {
    s.status = PX_STATUS_UNKNOWN2;
  }
  // After a limit or interrupt the solution is still stored, and rc carries the reason, so a
  // nonzero return doesn't mean there is no point.
  finish_solve(m, std::move(s), "NLP", used, status);
  return rc;
}

}  // namespace pelka
