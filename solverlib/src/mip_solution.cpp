// Queries of an integer solution: values, slacks, the duals of the
// continuous program at the integer values, and the figures of the search.
#include <algorithm>

#include "guard.h"
#include "store.h"

using namespace pelka;

namespace pelka::api {
namespace {

Model* solved_model(pxModel handle, int& rc) {
  Model* m = find_model(handle);
  rc = m == nullptr ? PXERR_INVALID_HANDLE : (!m->loaded ? PXERR_NO_MODEL_LOADED : 0);
  if (rc == 0 && !m->solution.primal_available) rc = PXERR_NO_SOLUTION;
  return rc == 0 ? m : nullptr;
}

template <class T>
void copy_out(T* out, const std::vector<T>& v) {
  if (out != nullptr) std::copy(v.begin(), v.end(), out);
}

}  // namespace

int PXgetMIPSolution(pxModel handle, double* objective, double* primal) {
  int rc;
  Model* m = solved_model(handle, rc);
  if (m == nullptr) return rc;
  if (objective) *objective = m->solution.objective;
  copy_out(primal, m->solution.primal);
  return PXERR_NO_ERROR;
}

int PXgetMIPSlacks(pxModel handle, double* slacks) {
  int rc;
  Model* m = solved_model(handle, rc);
  if (m == nullptr) return rc;
  if (slacks == nullptr) return PXERR_INVALID_NULL;
  copy_out(slacks, m->solution.slack);
  return PXERR_NO_ERROR;
}

// The duals and reduced costs of the continuous program with the integer
// variables fixed at the solution. A nonlinear solution has no basis: every
// column and row status is 0.
int PXgetDualMIPsolution(pxModel handle, double* primal, double* dual, double* reduced_costs,
                         int* col_status, int* row_status) {
  int rc;
  Model* m = solved_model(handle, rc);
  if (m == nullptr) return rc;
  const Solution& s = m->solution;
  if ((dual != nullptr || reduced_costs != nullptr) && !s.dual_available) return PXERR_NO_SOLUTION;
  copy_out(primal, s.primal);
  copy_out(dual, s.dual);
  copy_out(reduced_costs, s.reduced_cost);
  if (col_status) std::fill(col_status, col_status + s.primal.size(), 0);
  if (row_status) std::fill(row_status, row_status + s.slack.size(), 0);
  return PXERR_NO_ERROR;
}

// The objective and bound of the search; the further figures are 0.
int PXgetCurrentMIPSolutionInfo(pxModel handle, double* objective, double* bound, double* const* more,
                                int n_more) {
  Model* m = find_model(handle);
  if (m == nullptr) return PXERR_INVALID_HANDLE;
  if (!m->loaded) return PXERR_NO_MODEL_LOADED;
  if (objective) *objective = m->solution.objective;
  if (bound) *bound = m->solution.bound;
  for (int k = 0; k < n_more; ++k)
    if (more[k] != nullptr) *more[k] = 0.0;
  return PXERR_NO_ERROR;
}

}  // namespace pelka::api

// The exports, each inside the guard (guard.h).
extern "C" int PXgetMIPSolution(pxModel h, double* objective, double* primal) {
  return guarded([&] { return api::PXgetMIPSolution(h, objective, primal); });
}
extern "C" int PXgetMIPSlacks(pxModel h, double* slacks) {
  return guarded([&] { return api::PXgetMIPSlacks(h, slacks); });
}
extern "C" int PXgetDualMIPsolution(pxModel h, double* primal, double* dual, double* rc, int* cs, int* rs) {
  return guarded([&] { return api::PXgetDualMIPsolution(h, primal, dual, rc, cs, rs); });
}
extern "C" int PXgetCurrentMIPSolutionInfo(pxModel h, double* o, double* b, double* f3, double* f4, double* f5,
                                           double* f6, double* f7, double* f8, double* f9, double* f10,
                                           double* f11, double* f12, double* f13, double* f14, double* f15,
                                           double* f16, double* f17, double* f18, double* f19, double* f20,
                                           double* f21, double* f22, double* f23, double* f24, double* f25) {
  return guarded([&] {
    double* const more[] = {f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25};
    return api::PXgetCurrentMIPSolutionInfo(h, o, b, more, 23);
  });
}
