// Convex quadratic programs with linear rows: the convexity test, then
// CLP's barrier with the quadratic objective and, when its answer does not
// pass the check against the model, the interior point of the NLP solver
// on the same program. The engine's solve and pxsolve both come here.
#include <algorithm>
#include <cmath>

#include "analysis/lp_form.h"
#include "analysis/qp_form.h"
#include "solve/lp_tools.h"
#include "solve/nonlinear.h"
#include "solve/solve_paths.h"
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

// The NLP solver's tolerances for a convex QP: tight enough that its
// answer passes the check.
constexpr double QP_TOLERANCE = 1e-10;
constexpr double QP_ROW_TOLERANCE = 1e-9;

class QpRelay : public backend::NlpObserver {
 public:
  explicit QpRelay(Model& m) : m_(m) {}
  int progress(const backend::NlpIterate& f) override {
    m_.live.iterations = f.iteration;
    m_.live.infeasibility = f.infeasibility;
    return report_progress(m_);
  }

 private:
  Model& m_;
};

// The convex QP on the NLP solver: its local optimum is the optimum.
LpAttempt attempt_interior(Model& m, double seconds) {
  LpAttempt out;
  out.solution.solved_kind = PX_KIND_CONVEX_QP;
  NlpProblem nlp;
  int status = 0, rc = 0;
  if (!prepare_nlp(m, nlp, &status, rc)) {
    out.rc = rc;
    out.final = rc != 0;
    out.solution = m.solution;
    return out;
  }
  backend::NlpSettings settings = nlp_settings_of(m.params);
  settings.tolerance = std::min(settings.tolerance, QP_TOLERANCE);
  settings.constraint_tolerance = std::min(settings.constraint_tolerance, QP_ROW_TOLERANCE);
  settings.time_limit = seconds;
  settings.convex_qp = true;
  const SolveLimits limits = limits_of(m.params, SolverClass::nlp);
  settings.iteration_limit = limits.iterations;
  log_line(m, "QP: the interior point of the NLP solver solves the convex QP");
  const std::unique_ptr<backend::NlpBackend> ipopt = backend::make_ipopt_backend();
  if (ipopt == nullptr) {
    out.rc = solver_not_loaded(m, &status);
    out.final = true;
    out.solution = m.solution;
    return out;
  }
  QpRelay relay(m);
  const backend::NlpResult r = ipopt->solve(nlp, settings, &relay);
  out.iterations = r.iterations;
  using backend::NlpOutcome;
  switch (r.outcome) {
    case NlpOutcome::out_of_memory:
      out.rc = PXERR_OUT_OF_MEMORY;
      out.final = true;
      break;
    case NlpOutcome::error:
      out.rc = PXERR_INTERNAL_ERROR;
      out.final = true;
      break;
    case NlpOutcome::iteration_limit:
      out.rc = PXERR_ITERATION_LIMIT;
      out.final = true;
      break;
    case NlpOutcome::time_limit:
      out.rc = PXERR_TIME_LIMIT;
      out.final = true;
      break;
    case NlpOutcome::interrupted:
      out.rc = PXERR_USER_INTERRUPT;
      out.final = true;
      break;
    default: break;
  }
  Solution& s = out.solution;
  s.status = PX_STATUS_UNKNOWN2;
  if (!r.x.empty()) {
    store_point(m, nlp, r.x, r.lambda.data(), r.z_lower.data(), r.z_upper.data(), s);
    if (r.outcome == NlpOutcome::optimal) {
      s.status = PX_STATUS_OPTIMAL;
      out.optimal = true;
    } else if (r.infeasibility <= settings.constraint_tolerance) {
      s.status = PX_STATUS_FEASIBLE;
    }
  }
  s.solved_kind = PX_KIND_CONVEX_QP;
  s.simplex_iterations = static_cast<std::int32_t>(std::min<std::int64_t>(r.iterations, 2147483647));
  s.barrier_iterations = s.simplex_iterations;
  s.method_used = PX_METHOD_BARRIER;
  if (!out.optimal) s.dual_available = false;
  return out;
}

// The convex QP: CLP's barrier, then the NLP solver's interior point.
int solve_convex_qp(Model& m, int* status) {
  m.error_row = -1;
  backend::LpProblem lp = build_lp(m);
  add_quadratic_objective(m, lp);
  if (int rc = 0; settle_lp(m, lp, status, rc)) return rc;
  backend::LpSettings settings = lp_settings(m, PX_METHOD_BARRIER);
  SolveLimits limits;
  limits.seconds = settings.time_limit;
  m.live = LiveFigures{};
  m.solution = Solution{};
  if (report_progress(m) != 0) return fail_solve(m, status, PXERR_USER_INTERRUPT, PX_STATUS_UNKNOWN2);
  LpAttempt barrier = attempt_lp(m, lp, settings, true);
  if (barrier.final || check_attempt(m, barrier)) return finish_attempt(m, std::move(barrier), "QP", status);
  if (barrier.checked && barrier.check.overflow) return finish_overflow(m, std::move(barrier), "QP", status);
  if (limits.out_of_time()) return finish_unchecked(m, std::move(barrier), "QP", status);
  LpAttempt interior = attempt_interior(m, limits.remaining());
  if (interior.final || check_attempt(m, interior)) return finish_attempt(m, std::move(interior), "QP", status);
  LpAttempt& kept = better_unchecked(interior, barrier) ? interior : barrier;
  if (!kept.checked) return finish_attempt(m, std::move(kept), "QP", status);
  return finish_unchecked(m, std::move(kept), "QP", status);
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXoptimizeQP(pxModel handle, int* status) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  const Analysis& a = m->analysis;
  const bool linear_rows = std::all_of(a.con.begin(), a.con.end(),
                                       [](const RowForm& f) { return f.kind == RowKind::linear; });
  const bool objective_ok = a.obj.empty() || a.obj[0].kind != RowKind::nonlinear;
  // Quadratic rows, integer variables and other nonlinear parts belong to
  // the nonlinear solvers.
  if (!linear_rows || !objective_ok || has_integer_parts(*m)) return solve_quadratic(*m, status);
  switch (objective_convexity(*m)) {
    case Convexity::convex: break;
    case Convexity::not_convex:
      m->solution = Solution{};
      m->solution.status = PX_STATUS_UNKNOWN2;
      m->solution.solved_kind = PX_KIND_QP;
      if (status) *status = PX_STATUS_UNKNOWN2;
      log_line(*m, "QP: the objective is not convex");
      return PXERR_NOT_CONVEX;
    case Convexity::too_large:
      if (status) *status = PX_STATUS_UNKNOWN2;
      return PXERR_NOT_SUPPORTED;
  }
  return solve_convex_qp(*m, status);
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXoptimizeQP(pxModel handle, int* status) {
  return guarded([&] { return api::PXoptimizeQP(handle, status); });
}
