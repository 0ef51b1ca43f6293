/*
 * Fetches one variable's or one row's results from workspace blocks, with indices counted from 1.
 * Arrays that are absent or too short for the index give 0 for reduced costs, slacks and duals.
 * Bit 1 of flags asks for values within the cutoff to be returned as 0.
 */
#include "kernel/solution_values.h"

#include <cmath>

#include "kernel/memory.h"
#include "kernel/params.h"

namespace tv {

void SNAP_TO_ZERO(const TVKTYPE& env, double& x) {
  // The bound is inclusive: a value exactly at the cutoff becomes 0.
  if (dcell(env, prm::CUTOFF) >= std::fabs(x)) x = 0.0;
}

bool solution_loaded(const TVKTYPE& env) { return (env.solver.primal_available & 1) != 0; }

void GET_VAR_SOLUTION(std::int32_t* ws, const TVKTYPE& env, std::int32_t variable, double& value,
                      double& reduced_cost, std::int32_t flags) {
  const VariableTables& v = env.compiler.tables.vars;
  // variable must be a valid index here; the range test below covers just the reduced cost.
  value = reinterpret_cast<const double*>(block_words(ws, env, v.real_id[VT_VALUE]))[variable - 1];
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
  const std::int32_t type =
      g.row_int_id[RT_TYPE] > 0 && row >= 1 && row <= g.numcon ? block_words(ws, env, g.row_int_id[RT_TYPE])[row - 1]
                                                             : 1;
  if (solution_loaded(env)) {
    // Type 0 reports minus the magnitude, so 2.5 and -2.5 both give -2.5; type -1 flips the sign
    // and other types keep it. Without a type entry the row counts as type 1.
    if (type == 0 && slack != 0.0) slack = -std::fabs(slack);
    else if (type == -1) slack = -slack;
  }
  dual = 0.0;
  if (icell(env, prm::DUALCO) > 0 && stored && s.row_dual_id > 0) {
    dual = reinterpret_cast<const double*>(block_words(ws, env, s.row_dual_id))[row - 1];
    if ((flags & 1) != 0) SNAP_TO_ZERO(env, dual);
  }
}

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
    // Statuses 2 and 7, and those outside 1 to 11, end here.
    default: return 3;
  }
}

}  // namespace tv
