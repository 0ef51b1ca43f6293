// Convex quadratic programs with linear rows: the convexity test, then
// CLP with the quadratic objective.
#include <algorithm>

#include "analysis/qp_form.h"
#include "solve/nonlinear.h"
#include "solve/solve_paths.h"
#include "store/guard.h"
#include "store/store.h"

using namespace pelka;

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
  return solve_lp(*m, PX_METHOD_PRIMAL, status, true);
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXoptimizeQP(pxModel handle, int* status) {
  return guarded([&] { return api::PXoptimizeQP(handle, status); });
}
