/*
 * Collects the solution values of the generated rows that belong to one row object. GATHER_ROWS
 * scans the generated rows in number order, keeps those whose name entry matches, and pushes one
 * element per kept row onto five parallel vectors, so one index means the same row in each. The
 * lookups of object, dimension and substitution test the row number and the table's id before they
 * read, and answer 0 or false otherwise.
 */
#include "model/row_gather.h"

#include <new>

#include "kernel/memory.h"
#include "kernel/params.h"
#include "model/model_tables.h"
#include "model/solution_values.h"

namespace tv {

namespace {

constexpr std::int32_t INDEX_COMPONENT_LIMIT = 32;
constexpr double OBJECTIVE_RANGE = 1e30;

}  // namespace

std::int32_t row_object_of(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  const CompiledTables& c = env.compiler.tables;
  if (r < 1 || r > c.row_count || c.row_name_id <= 0) return 0;
  return int_entry(ws, env, c.row_name_id, r);
}

std::int32_t row_dimension(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  const CompiledTables& c = env.compiler.tables;
  if (r < 1 || r > c.row_count || c.row_subscript_start_id <= 0) return 0;
  // Row r's subscripts run from its start to the next row's, two words a component: starts 5 and 9
  // give 2. The last row needs entry row_count + 1.
  return (int_entry(ws, env, c.row_subscript_start_id, r + 1) - int_entry(ws, env, c.row_subscript_start_id, r)) / 2;
}

bool row_substituted(std::int32_t* ws, const TVKTYPE& env, std::int32_t r) {
  const GeneratedTables& g = env.generator.tables;
  if (g.nfixed <= 0 || g.row_int_id[RT_POSITION] <= 0 || r < 1 || r > g.numcon) return false;
  // Positions up to nfixed mark substituted rows: with nfixed 3, position 3 is one and 4 is not.
  return int_entry(ws, env, g.row_int_id[RT_POSITION], r) <= g.nfixed;
}

void row_ranges(std::int32_t* ws, const TVKTYPE& env, std::int32_t r, double& up, double& down) {
  up = down = 0.0;
  if (r == env.generator.objective_row) {
    up = down = OBJECTIVE_RANGE;
    return;
  }
  const SolverState& s = env.solver;
  if (s.range_rhs_inc_id <= 0 || s.range_rhs_dec_id <= 0) return;
  ROW_RANGE_BOUNDS(ws, env, r, up, down);
  SNAP_TO_ZERO(env, up);
  SNAP_TO_ZERO(env, down);
}

std::int32_t GATHER_ROWS(std::int32_t* ws, const TVKTYPE& env, std::int32_t object, RowGather& out) {
  out = RowGather{};
  if (object < 1 || object > env.compiler.tables.names[NK_ROW].count) return GATHER_BAD_OBJECT;
  const std::int32_t n = env.compiler.tables.row_count;
  const bool duals = icell(env, prm::DUALCO) > 0;
  bool substituted = false;
  try {
    for (std::int32_t r = 1; r <= n; ++r) {
      if (row_object_of(ws, env, r) != object) continue;
      // Tested on the first matching row alone, so out is still empty on this return.
      if (out.rows.empty() && row_dimension(ws, env, r) > INDEX_COMPONENT_LIMIT) return GATHER_TOO_MANY_INDICES;
      double slack = 0.0, dual = 0.0;
      GET_ROW_SOLUTION(ws, env, r, slack, dual, -1);
      double up = 0.0, down = 0.0;
      if (row_substituted(ws, env, r)) {
        substituted = true;
      } else if (!duals) {
        dual = 0.0;
      } else {
        row_ranges(ws, env, r, up, down);
      }
      out.rows.push_back(r);
      out.slack.push_back(slack);
      out.dual.push_back(dual);
      out.range_up.push_back(up);
      out.range_down.push_back(down);
    }
  } catch (const std::bad_alloc&) {
    // A failed push can leave the vectors with unequal lengths, so all are emptied together.
    out = RowGather{};
    return GATHER_NO_MEMORY;
  }
  return substituted ? GATHER_SUBSTITUTED : GATHER_OK;
}

}  // namespace tv
