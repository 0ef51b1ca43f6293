#include "callable/incumbent.h"

#include <algorithm>

#include "kernel/memory.h"
#include "solver/solve_stats.h"

namespace tv::callable {

void SAVE_INCUMBENT(TVKTYPE& env, pxModel model, double objective, const double* primal) {
  env.solver.incumbent_objective = objective;
  std::int32_t* ws = workspace(env);
  const VariableTables& vt = env.compiler.tables.vars;
  const GeneratorState& gen = env.generator;
  if (ws == nullptr || primal == nullptr || vt.real_id[VT_VALUE] <= 0 || gen.var_order_id <= 0) return;
  std::int32_t cols = 0;
  if (info_int(reinterpret_cast<std::int64_t>(model), PX_IINFO_NUM_VARS, cols) != 0) return;
  // Columns to variables as the solution is read back after the solve: the
  // columns of the model's own variables, in the generator's order.
  auto* held = reinterpret_cast<double*>(block_words(ws, env, vt.real_id[VT_VALUE]));
  const std::int32_t* order = block_words(ws, env, gen.var_order_id);
  const std::int32_t columns = std::min(cols, gen.explicit_vars);
  for (std::int32_t j = 1; j <= columns; ++j) {
    const std::int32_t v = order[gen.tables.nfixed + j - 1];
    if (v >= 1 && v <= vt.count) held[v - 1] = primal[j - 1];
  }
}

int NEWSOLUTION_CB(pxModel model, void* data, double objective, const double* primal) {
  TVKTYPE& env = *static_cast<TVKTYPE*>(data);
  try {
    SAVE_INCUMBENT(env, model, objective, primal);
  } catch (...) {
    // The values stay as they were; the solve goes on.
  }
  if (env.host.stop_code != 0) return -1;
  return -env.solver.status_record[status_item::INTERRUPT];
}

}  // namespace tv::callable
