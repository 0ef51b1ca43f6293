/*
 * Keeps each quantity of the stored solutions in a block of its own, with solution k at position k
 * - 1, or at slice k - 1 for a vector. Storing sizes every block for one more solution and copies
 * the current one in; restoring copies a slice back over the current solution; the two readers
 * only look across the slices. All share the block ids and the count in the solver state, and the
 * first solution stored sets the slice widths.
 */
#include "solver/stored_solutions.h"

#include <algorithm>
#include <cstring>

#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/name_lookup.h"

namespace tv {

namespace {

// Rests on the numbering: the integer blocks stand before SS_OBJECTIVE, and one added after it
// would be allocated as doubles.
constexpr bool real_block(int b) { return b >= SS_OBJECTIVE; }

template <typename T>
T* block_of(std::int32_t* ws, const TVKTYPE& env, std::int32_t id) {
  return reinterpret_cast<T*>(block_words(ws, env, id));
}

// The vector of the current solution that a slice block mirrors, and its
// length (0 when the solution has none).
struct Current {
  std::int32_t id;
  std::int32_t count;
};

Current current_vector(const TVKTYPE& env, int b) {
  const SolverState& s = env.solver;
  const VariableTables& vt = env.compiler.tables.vars;
  switch (b) {
    case SS_VALUES: return {vt.real_id[VT_VALUE], vt.count};
    case SS_REDUCED_COSTS: return {s.reduced_cost_id, std::min(s.reduced_cost_count, vt.count)};
    case SS_ROW_VALUES: return {s.row_value_id, s.row_value_count};
    // The duals have no count of their own here and take that of the row values.
    default: return {s.row_dual_id, s.row_value_count};
  }
}

// Copies n doubles; a missing source reads as zeros.
void copy_or_zero(double* to, const double* from, std::int32_t available, std::int32_t n) {
  // With 3 available and n 5, three are copied and two zeroed; with 8 available only 5 are copied,
  // and a negative count copies none.
  const std::int32_t m = from != nullptr ? std::clamp(available, 0, n) : 0;
  if (m > 0) std::memcpy(to, from, static_cast<std::size_t>(m) * sizeof(double));
  std::fill(to + m, to + n, 0.0);
}

bool ensure_real_block(std::int32_t* ws, TVKTYPE& env, std::int32_t& id, std::int32_t n) {
  // An empty vector still gets a block of one element.
  std::int64_t size = std::max(n, 1);
  std::int32_t err = 0;
  SETBLK(BT_DOUBLE, size, ws, env, id, err);
  return err == 0;
}

}  // namespace

std::int32_t STOREMULTISOL(std::int32_t* ws, TVKTYPE& env) {
  SolverState& s = env.solver;
  const std::int32_t k = s.stored_solution_count;
  if (k < 1) return MEM_EXHAUSTED;
  // The first solution of a run fixes the shape of every slice.
  if (k == 1) {
    s.stored_vars = env.compiler.tables.vars.count;
    s.stored_rows = s.row_value_count;
  }
  const std::int64_t n = s.stored_vars, r = s.stored_rows;
  for (int b = 0; b < STORED_SOLUTION_BLOCKS; ++b) {
    // For k 3 with 10 variables and 4 rows the sizes are 30, 12 and, for the single figures, 3
    // elements. Nothing here carries the earlier slices over, so SETBLK must keep a block's
    // contents as it grows.
    std::int64_t size = b == SS_VALUES || b == SS_REDUCED_COSTS ? k * n : b >= SS_ROW_VALUES ? k * r : k;
    size = std::max<std::int64_t>(size, 1);
    std::int32_t err = 0;
    SETBLK(real_block(b) ? BT_DOUBLE : BT_INT, size, ws, env, s.stored_id[b], err);
    if (err != 0) {
      // The solution is not kept: no accessor reads its half-made slice.
      s.stored_solution_count = k - 1;
      return err;
    }
  }
  // Writing starts only once every block has its new size.
  const std::int32_t* ids = s.stored_id;
  block_of<std::int32_t>(ws, env, ids[SS_STATUS])[k - 1] = s.solution_status;
  block_of<std::int32_t>(ws, env, ids[SS_DUALCO])[k - 1] = icell(env, prm::DUALCO);
  block_of<std::int32_t>(ws, env, ids[SS_STEPS])[k - 1] = s.status_record[status_item::STEPS];
  block_of<std::int32_t>(ws, env, ids[SS_ITERATIONS])[k - 1] = s.status_record[status_item::ITERATIONS];
  block_of<double>(ws, env, ids[SS_OBJECTIVE])[k - 1] = s.objective;
  block_of<double>(ws, env, ids[SS_BOUND])[k - 1] = s.bound;
  block_of<double>(ws, env, ids[SS_INFEASIBILITY])[k - 1] = s.infeasibility;
  for (int b = SS_VALUES; b <= SS_DUALS; ++b) {
    const std::int64_t width = b <= SS_REDUCED_COSTS ? n : r;
    const Current c = current_vector(env, b);
    const double* from = c.id > 0 ? block_of<const double>(ws, env, c.id) : nullptr;
    // Solution 3 of width 10 fills elements 20 to 29; a vector without a block is stored as zeros.
    copy_or_zero(block_of<double>(ws, env, ids[b]) + (k - 1) * width, from, c.count, static_cast<std::int32_t>(width));
  }
  return 0;
}

std::int32_t RESTOREMULTISOL(std::int32_t* ws, TVKTYPE& env, std::int32_t k) {
  SolverState& s = env.solver;
  if (k < 1 || k > s.stored_solution_count) return 2;
  const std::int32_t* ids = s.stored_id;
  s.solution_status = block_of<std::int32_t>(ws, env, ids[SS_STATUS])[k - 1];
  // icell gives a reference, so this changes the parameter cell itself.
  icell(env, prm::DUALCO) = block_of<std::int32_t>(ws, env, ids[SS_DUALCO])[k - 1];
  s.objective = block_of<double>(ws, env, ids[SS_OBJECTIVE])[k - 1];
  s.infeasibility = block_of<double>(ws, env, ids[SS_INFEASIBILITY])[k - 1];
  s.bound = block_of<double>(ws, env, ids[SS_BOUND])[k - 1];
  s.status_record[status_item::ITERATIONS] = block_of<std::int32_t>(ws, env, ids[SS_ITERATIONS])[k - 1];
  s.status_record[status_item::STEPS] = block_of<std::int32_t>(ws, env, ids[SS_STEPS])[k - 1];
  s.status_values[status_item::INFEASIBILITY] = s.infeasibility;
  s.status_values[status_item::OBJECTIVE] = s.objective;
  s.status_values[status_item::BOUND] = s.bound;
  const std::int32_t n = s.stored_vars, r = s.stored_rows;
  // The variable values live in the variable tables, which keep their size;
  // the other vectors are the solver region's own blocks.
  if (!ensure_real_block(ws, env, s.reduced_cost_id, n) || !ensure_real_block(ws, env, s.row_value_id, r) ||
      !ensure_real_block(ws, env, s.row_dual_id, r))
    return 1;
  // Set before the copying, since current_vector takes its lengths from these counts; an old,
  // shorter count would cut the vectors.
  s.reduced_cost_count = n;
  s.row_value_count = r;
  for (int b = SS_VALUES; b <= SS_DUALS; ++b) {
    const std::int64_t width = b <= SS_REDUCED_COSTS ? n : r;
    const Current c = current_vector(env, b);
    if (c.id <= 0) continue;
    // The shorter length wins: with 10 stored values and 12 variables, the last two keep their
    // present values.
    const std::int32_t m = std::min<std::int32_t>(c.count, static_cast<std::int32_t>(width));
    if (m > 0)
      std::memcpy(block_of<double>(ws, env, c.id), block_of<const double>(ws, env, ids[b]) + (k - 1) * width,
                  static_cast<std::size_t>(m) * sizeof(double));
  }
  return 0;
}

void GETMULTIMIPOBJVALS(std::int32_t* ws, TVKTYPE& env, double* values) {
  const SolverState& s = env.solver;
  // The caller's array needs room for one double per stored solution.
  if (values == nullptr || s.stored_solution_count < 1) return;
  const double* objective = block_of<const double>(ws, env, s.stored_id[SS_OBJECTIVE]);
  std::copy(objective, objective + s.stored_solution_count, values);
}

std::int32_t GETMULTIMIPTRADEOFFS(std::int32_t* ws, TVKTYPE& env, std::string_view name, double* values) {
  const SolverState& s = env.solver;
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos || values == nullptr || s.stored_solution_count < 1) return 0;
  const NameRef ref = LOOKUP_NAME(ws, env, name.substr(first));
  // Indexes start at 1; one above stored_vars would read into the next solution's slice or past
  // the last one.
  if (ref.kind != NK_SCALAR || ref.index < 1 || ref.index > s.stored_vars) return 0;
  const double* stored = block_of<const double>(ws, env, s.stored_id[SS_VALUES]);
  // With 10 variables per slice, index 4 in the third solution (k 2) is element 2 * 10 + 4 - 1 =
  // 23.
  for (std::int32_t k = 0; k < s.stored_solution_count; ++k)
    values[k] = stored[static_cast<std::int64_t>(k) * s.stored_vars + ref.index - 1];
  return -1;
}

}  // namespace tv
