/*
 * Reads the solution figures out of workspace blocks and brings them into the form that reports
 * show. Variables and rows are numbered from 1 in the engine, while the range blocks follow the
 * solver's 0-based columns and constraints, so the range functions first map the number through
 * SOLVER_COLUMN or SOLVER_ROW. A block id that is not positive means that the block is absent, and
 * most figures then fall back to a default. Bit 0 of the flags selects snapping throughout.
 */
#include "model/solution_values.h"

#include <cmath>

#include "binding/binding.h"
#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_maps.h"

namespace tv {

void SNAP_TO_ZERO(const TVKTYPE& env, double& x) {
  if (dcell(env, prm::CUTOFF) >= std::fabs(x)) x = 0.0;
}

bool solution_loaded(const TVKTYPE& env) { return (env.solver.primal_available & 1) != 0; }

// The variable must be at least 1, because the value is read without a range test; the reduced
// cost has one and falls back to 0.
void GET_VAR_SOLUTION(std::int32_t* ws, const TVKTYPE& env, std::int32_t variable, double& value, double& reduced_cost,
                      std::int32_t flags) {
  const VariableTables& v = env.compiler.tables.vars;
  value = reinterpret_cast<const double*>(block_words(ws, env, v.real_id[VT_VALUE]))[variable - 1];
  // The marker for a variable without a value must not reach a report as a number.
  if (value == VAR_VALUE_UNSET) value = 0.0;
  const SolverState& s = env.solver;
  reduced_cost = s.reduced_cost_id > 0 && variable >= 1 && variable <= s.reduced_cost_count
                     ? reinterpret_cast<const double*>(block_words(ws, env, s.reduced_cost_id))[variable - 1]
                     : 0.0;
  if ((flags & 1) != 0) {
    SNAP_TO_ZERO(env, value);
    SNAP_TO_ZERO(env, reduced_cost);
  }
}

void GET_ROW_SOLUTION(std::int32_t* ws, const TVKTYPE& env, std::int32_t row, double& slack, double& dual,
                      std::int32_t flags) {
  const SolverState& s = env.solver;
  const bool stored = s.row_value_id > 0 && row >= 1 && row <= s.row_value_count;
  slack = stored ? reinterpret_cast<const double*>(block_words(ws, env, s.row_value_id))[row - 1] : 0.0;
  if ((flags & 1) != 0) SNAP_TO_ZERO(env, slack);
  const GeneratedTables& g = env.generator.tables;
  // Without a type table, or for a row outside it, type 1 is assumed, which leaves the sign of the
  // slack alone.
  const std::int32_t type = g.row_int_id[RT_TYPE] > 0 && row >= 1 && row <= g.numcon
                                ? block_words(ws, env, g.row_int_id[RT_TYPE])[row - 1]
                                : 1;
  if (solution_loaded(env)) {
    // For type 0 any deviation shows as negative, on whichever side it lies: 2.5 and -2.5 both
    // become -2.5. The test for zero avoids a negative zero. For type -1 the sign is turned, so -3
    // shows as 3.
    if (type == 0 && slack != 0.0) slack = -std::fabs(slack);
    else if (type == -1) slack = -slack;
  }
  dual = 0.0;
  // The dual price relies on the row test made for the slack, so it too is read only up to
  // row_value_count.
  if (icell(env, prm::DUALCO) > 0 && stored && s.row_dual_id > 0) {
    dual = reinterpret_cast<const double*>(block_words(ws, env, s.row_dual_id))[row - 1];
    if ((flags & 1) != 0) SNAP_TO_ZERO(env, dual);
  }
}

namespace {

double range_entry(std::int32_t* ws, const TVKTYPE& env, std::int32_t id, std::int32_t k) {
  return reinterpret_cast<const double*>(block_words(ws, env, id))[k];
}

// Null when the block does not exist, which callers must test.
const double* read_back(std::int32_t* ws, const TVKTYPE& env, SolverModelBlock b) {
  const std::int32_t id = env.generator.solver_model_id[b];
  return id > 0 ? reinterpret_cast<const double*>(block_words(ws, env, id)) : nullptr;
}

// Passes the result code through, so that each exit of the range functions can snap and return in
// one step.
std::int32_t snapped(const TVKTYPE& env, std::int32_t flags, std::int32_t result, double& current, double& increase,
                     double& decrease) {
  if ((flags & 1) != 0) {
    SNAP_TO_ZERO(env, current);
    SNAP_TO_ZERO(env, increase);
    SNAP_TO_ZERO(env, decrease);
  }
  return result;
}

}  // namespace

std::int32_t GETVARRANGE(std::int32_t* ws, const TVKTYPE& env, std::int32_t v, std::int32_t flags, double& current,
                         double& increase, double& decrease) {
  const SolverState& s = env.solver;
  // Set before any test, so the early return with 2 leaves both limits unlimited.
  increase = decrease = RANGE_UNLIMITED;
  const std::int32_t j = SOLVER_COLUMN(ws, env, v);
  if (j < 0 || j >= s.range_columns || s.range_cost_inc_id <= 0 || s.range_cost_dec_id <= 0) return 2;
  increase = range_entry(ws, env, s.range_cost_inc_id, j);
  decrease = range_entry(ws, env, s.range_cost_dec_id, j);
  const std::int32_t nl_id = env.generator.solver_model_id[SMB_NONLINEAR_VARS];
  // A nonlinear column has no single coefficient to show, so current is 0, but the fetched limits
  // are still handed out.
  if (nl_id > 0 && block_words(ws, env, nl_id)[j] != 0) {
    current = 0.0;
    return snapped(env, flags, 1, current, increase, decrease);
  }
  const double* objective = read_back(ws, env, SMB_OBJECTIVE);
  current = objective != nullptr ? objective[j] : 0.0;
  return snapped(env, flags, 0, current, increase, decrease);
}

// Returns the 0-based constraint index rather than a flag, so GETROWRANGE can use it for its own
// lookups.
std::int32_t ROW_RANGE_BOUNDS(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, double& increase, double& decrease) {
  const SolverState& s = env.solver;
  increase = decrease = RANGE_UNLIMITED;
  const std::int32_t i = SOLVER_ROW(ws, env, r);
  if (i < 0 || i >= s.range_rows || s.range_rhs_inc_id <= 0 || s.range_rhs_dec_id <= 0) return -1;
  increase = range_entry(ws, env, s.range_rhs_inc_id, i);
  decrease = range_entry(ws, env, s.range_rhs_dec_id, i);
  return i;
}

std::int32_t GETROWRANGE(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, std::int32_t flags, double& current,
                         double& increase, double& decrease) {
  const std::int32_t i = ROW_RANGE_BOUNDS(ws, env, r, increase, decrease);
  if (i < 0) return 2;
  char type = ' ', nonlinear = 0;
  double rhs = 0.0;
  // If the query fails, the row is treated as linear and the code goes on to the stored right-hand
  // side.
  if (PXGETCONSTRAINTDATAI_F(env.run.px_model, i, &type, &nonlinear, rhs) == 0 && nonlinear != 0) {
    current = 0.0;
    return snapped(env, flags, 1, current, increase, decrease);
  }
  const double* rhs_block = read_back(ws, env, SMB_RHS);
  // The block is read one place further on than the constraint index: constraint 0 has its
  // right-hand side in element 1. The value from the query serves only when the block is absent.
  current = rhs_block != nullptr ? rhs_block[i + 1] : rhs;
  return snapped(env, flags, 0, current, increase, decrease);
}

// Solution statuses not listed, such as 2 and 7, all read as 3.
std::int32_t STATUS_CODE(const TVKTYPE& env) {
  switch (env.solver.solution_status) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 2;
    case 5: return 4;
    case 6: return 5;
    case 8: return 6;
    case 9: return 7;
    case 10: return 8;
    case 11: return 9;
    default: return 3;
  }
}

}  // namespace tv
