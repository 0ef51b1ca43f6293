#include "command/tolerances.h"

#include <algorithm>

#include "kernel/params.h"

namespace tv {

int RETTOLS(TVKTYPE& env, const ToleranceArrays& out) {
  PARAMS_FROM_CELLS(env);
  for (int p = 1; p <= PARAM_COUNT; ++p) {
    const ParamDef& d = PARAM_DEFS[p];
    const int k = p - 1;
    out.kind[k] = static_cast<std::int32_t>(d.type);
    out.cur_d[k] = env.params.dvalue[p];
    out.def_d[k] = d.ddef;
    out.min_d[k] = d.dmin;
    out.max_d[k] = d.dmax;
    out.cur_i[k] = env.params.ivalue[p];
    out.def_i[k] = d.idef;
    out.min_i[k] = d.imin;
    out.max_i[k] = d.imax;
  }
  return PARAM_COUNT;
}

void RECTOLS(TVKTYPE& env, int count, const double* cur_d, const std::int32_t* cur_i) {
  const int n = std::min(count, PARAM_COUNT);
  for (int p = 1; p <= n; ++p) {
    env.params.dvalue[p] = cur_d[p - 1];
    env.params.ivalue[p] = cur_i[p - 1];
  }
  PARAMS_TO_CELLS(env);
}

}  // namespace tv
