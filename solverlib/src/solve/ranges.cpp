// Range analysis: how far each objective coefficient and each right-hand
// side may move before the optimal basis changes. A linear model is ranged
// on the basis its solve ended at (or a basis found again when the solve
// left none); a nonlinear one on its linearisation at the solution. A
// quadratic model gets no ranges: every one is unlimited (1e30).
#include <algorithm>
#include <cmath>

#include "solve/lp_tools.h"
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

namespace pelka {
namespace {

bool solved(const Solution& s) {
  return s.primal_available &&
         (s.status == PX_STATUS_OPTIMAL || s.status == PX_STATUS_BASIC_OPT || s.status == PX_STATUS_LOCAL_OPT);
}

double ours(double v) { return v >= backend::INF ? PX_INFINITY : v; }

// Fills the solution's ranges once; the kind: 0 none computed (all
// unlimited), 1 of the linear model, 2 of the linearisation.
int compute_ranges(Model& m) {
  Solution& s = m.solution;
  if (s.ranges_known) return PXERR_NO_ERROR;
  const auto n = static_cast<std::size_t>(m.program.n_vars);
  const std::size_t rows = m.program.rows.size();
  const ModelForm form = model_form(m);
  if (has_integers(m)) return PXERR_NOT_SUPPORTED;
  if (form == ModelForm::quadratic) {
    s.obj_decrease.assign(n, PX_INFINITY);
    s.obj_increase.assign(n, PX_INFINITY);
    s.rhs_decrease.assign(rows, PX_INFINITY);
    s.rhs_increase.assign(rows, PX_INFINITY);
    s.range_kind = 0;
    s.ranges_known = true;
    return PXERR_NO_ERROR;
  }
  if (!solved(s) || s.primal.size() != n) return PXERR_NO_SOLUTION;
  backend::LpProblem lp;
  if (int rc = linearised_lp(m, s.primal.data(), lp); rc != 0) return rc;
  const bool linear = form == ModelForm::linear;
  const backend::LpSettings settings = lp_settings(m, PX_METHOD_PRIMAL);
  const std::unique_ptr<backend::LpBackend> clp = backend::make_clp_backend();
  if (clp == nullptr) return module_not_loaded(m);
  backend::LpRanges r;
  static const std::vector<std::uint8_t> none;
  backend::Outcome outcome = clp->ranges(lp, settings, linear ? s.col_status : none, linear ? s.row_status : none, r);
  if (outcome == backend::Outcome::failed && linear && !s.col_status.empty())
    outcome = clp->ranges(lp, settings, none, none, r);  // the basis did not hold: find one again
  if (outcome == backend::Outcome::out_of_memory) return PXERR_OUT_OF_MEMORY;
  if (outcome == backend::Outcome::error) return PXERR_INTERNAL_ERROR;
  if (outcome != backend::Outcome::optimal) return PXERR_NO_SOLUTION;
  // The program is a minimisation: a maximised objective's increase is its
  // decrease there.
  const bool max = !m.program.obj_sense.empty() && m.program.obj_sense[0] == PX_MAX;
  s.obj_decrease.resize(n);
  s.obj_increase.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    s.obj_decrease[j] = ours(max ? r.cost_increase[j] : r.cost_decrease[j]);
    s.obj_increase[j] = ours(max ? r.cost_decrease[j] : r.cost_increase[j]);
  }
  s.rhs_decrease.resize(rows);
  s.rhs_increase.resize(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    s.rhs_decrease[i] = ours(r.rhs_decrease[i]);
    s.rhs_increase[i] = ours(r.rhs_increase[i]);
  }
  s.range_kind = linear ? 1 : 2;
  s.ranges_known = true;
  log_line(m, linear ? "Ranges of the optimal basis" : "Ranges of the linearisation at the solution");
  return PXERR_NO_ERROR;
}

Model* ranged_model(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  if (rc == 0) rc = compute_ranges(*m);
  return rc == 0 ? m : nullptr;
}

}  // namespace
}  // namespace pelka

namespace pelka::api {

int PXgetObjectiveRanges(pxModel handle, double* decrease, double* increase) {
  int rc;
  Model* m = ranged_model(handle, rc);
  if (m == nullptr) return rc;
  put(decrease, m->solution.obj_decrease);
  put(increase, m->solution.obj_increase);
  return PXERR_NO_ERROR;
}

int PXgetConstraintRanges(pxModel handle, double* decrease, double* increase) {
  int rc;
  Model* m = ranged_model(handle, rc);
  if (m == nullptr) return rc;
  put(decrease, m->solution.rhs_decrease);
  put(increase, m->solution.rhs_increase);
  return PXERR_NO_ERROR;
}

int PXgetNLPRanges(pxModel handle, int* kind, double* rhs_dec, double* rhs_inc, double* obj_dec, double* obj_inc,
                   double* c_dec, double* c_inc) {
  if (c_dec != nullptr || c_inc != nullptr)
    return find_model(handle) == nullptr ? PXERR_INVALID_HANDLE : PXERR_INVALID_INPUT;
  int rc;
  Model* m = ranged_model(handle, rc);
  if (m == nullptr) return rc;
  if (kind != nullptr) *kind = m->solution.range_kind;
  put(rhs_dec, m->solution.rhs_decrease);
  put(rhs_inc, m->solution.rhs_increase);
  put(obj_dec, m->solution.obj_decrease);
  put(obj_inc, m->solution.obj_increase);
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXgetObjectiveRanges(pxModel handle, double* decrease, double* increase) {
  return guarded([&] { return api::PXgetObjectiveRanges(handle, decrease, increase); });
}
extern "C" int PXgetConstraintRanges(pxModel handle, double* decrease, double* increase) {
  return guarded([&] { return api::PXgetConstraintRanges(handle, decrease, increase); });
}
extern "C" int PXgetNLPRanges(pxModel handle, int* kind, double* a_dec, double* a_inc, double* b_dec, double* b_inc,
                              double* c_dec, double* c_inc) {
  return guarded([&] { return api::PXgetNLPRanges(handle, kind, a_dec, a_inc, b_dec, b_inc, c_dec, c_inc); });
}
